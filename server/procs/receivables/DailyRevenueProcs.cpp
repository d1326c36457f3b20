// The daily income reports: the ledger lines of a period by revenue code.

#include "server/procs/receivables/DailyRevenueProcs.h"

#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace srv {

using namespace store;

namespace {

struct Line {
    QString key;
    QString visit;
    QVariantList row;
};

// Billing..sp_Zeva_RepDailyRevenueCharges '<start>', '<revenue|ALL>', '<I|O|A|D>', '<end>', '<Y|N>'[, '<G|N>']
//
// One row per ledger line posted from the first day to the end of the last
// (whole days), of every visit, for one revenue code or all ("ALL" or
// blank): the charges (hospital charges, interest and doctors' fees,
// corrections with their sign); with 'N' (net) also the discounts of the
// period (under their own codes); with 'Y' also the tax withheld ('W'
// lines) on the visits listed (every visit with "ALL"). Patient type "I"
// reads the in-patient lines, "O" the out-patient ones, "A", "D" or blank
// both.
//
// Each line's figures are exact (as posted): the report rounds what it
// prints once, a total from the exact sum of its lines, as every other
// report. Net = Gross - Discount - WTax. Read-only.
void repDailyRevenueCharges(ProcContext &ctx, const QVariantList &args)
{
    const QDate first = store::requiredDay(ctx, args, 0, QStringLiteral("report date"));
    QString revenue = trimmed(args, 1);
    if (revenue.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
        revenue.clear();
    QString patientType = trimmed(args, 2).toUpper();
    if (patientType.isEmpty() || patientType == QLatin1String("D"))
        patientType = QStringLiteral("A");
    if (patientType != QLatin1String("I") && patientType != QLatin1String("O") && patientType != QLatin1String("A"))
        fail(ctx, QStringLiteral("patient type '%1' is not I, O, A or D").arg(patientType));
    const QDate last = store::requiredDay(ctx, args, 3, QStringLiteral("ending date"));
    const QString wtax = trimmed(args, 4).toUpper();
    if (!wtax.isEmpty() && wtax != QLatin1String("Y") && wtax != QLatin1String("N"))
        fail(ctx, QStringLiteral("withholding tax '%1' is not Y or N").arg(wtax));
    const QString amounts = args.size() > 5 ? trimmed(args, 5).toUpper() : QStringLiteral("N");
    if (amounts != QLatin1String("G") && amounts != QLatin1String("N"))
        fail(ctx, QStringLiteral("amounts '%1' are not G (gross) or N (net)").arg(amounts));
    const bool net = amounts == QLatin1String("N");
    const bool withTax = wtax == QLatin1String("Y");

    ResultSet out;
    out.columns = {QStringLiteral("TransDate"),   QStringLiteral("IDNum"),       QStringLiteral("HospNum"),
                   QStringLiteral("PatientName"), QStringLiteral("PatientType"), QStringLiteral("RefNum"),
                   QStringLiteral("RevenueID"),   QStringLiteral("Department"),  QStringLiteral("ItemID"),
                   QStringLiteral("Description"), QStringLiteral("Quantity"),    QStringLiteral("TransCode"),
                   QStringLiteral("Kind"),        QStringLiteral("Gross"),       QStringLiteral("Discount"),
                   QStringLiteral("WTax"),        QStringLiteral("Net")};
    const QVariantList period{reportdays::dayStart(first), reportdays::dayAfter(last)};
    std::vector<Line> lines;
    QSet<QString> visits;

    // The lines of one table and groups: through the revenue index when a
    // code is given, else through the posting-date index.
    const auto read = [&](bool inPatient, const QString &groups, bool byRevenue) {
        QString sql = QStringLiteral(
            "SELECT l.LineID, l.TransDate, l.IDNum, l.HospNum, "
            "%3 AS PatientName, "
            "l.RefNum, l.RevenueID, r.Revenue, l.ItemID, l.Description, l.Quantity, l.TransCode, l.LGRP, l.NetAmount "
            "FROM %1 l LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = l.HospNum "
            "WHERE l.TransDate >= ? AND l.TransDate < ? AND l.LGRP IN (%2)")
                          .arg(periodLineTable(ctx, inPatient, period.front()), groups, fullNameSql(u"m"));
        QVariantList params = period;
        if (byRevenue) {
            sql += QStringLiteral(" AND l.RevenueID = ?");
            params << revenue;
        }
        std::vector<Line> got;
        for (const auto &v : ctx.query(sql, params).rows) {
            const Money amount = moneyFromColumn(v.at(13));
            const QString group = str(v.at(12)).toUpper();
            const QString kind = group == QLatin1String("D")   ? QStringLiteral("D")
                                 : group == QLatin1String("W") ? QStringLiteral("W")
                                                                : QStringLiteral("C");
            // Exact: the report rounds each figure it prints once, a total
            // from the exact sum of its lines.
            Money gross, discount, tax;
            if (kind == QLatin1String("C"))
                gross = amount;
            else if (kind == QLatin1String("D"))
                discount = -amount;
            else
                tax = -amount;
            // A line posted without a quantity shows none.
            const QVariant quantity = v.at(10).isNull() ? QVariant() : moneyValue(moneyFromColumn(v.at(10)));
            Line line;
            line.visit = str(v.at(2));
            line.row = {v.at(1),      line.visit,   str(v.at(3)), str(v.at(4)),
                        inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                        str(v.at(5)), str(v.at(6)), str(v.at(7)), str(v.at(8)), str(v.at(9)), quantity,
                        str(v.at(11)), kind,        moneyValue(gross), moneyValue(discount), moneyValue(tax),
                        moneyValue(gross - discount - tax)};
            line.key = str(v.at(6)).toUpper() + QChar(1) + str(v.at(1)) + QChar(1)
                       + QStringLiteral("%1").arg(v.at(0).toLongLong(), 12, 10, QLatin1Char('0'));
            got.push_back(std::move(line));
        }
        return got;
    };

    for (const bool inPatient : {true, false}) {
        if ((inPatient && patientType == QLatin1String("O")) || (!inPatient && patientType == QLatin1String("I")))
            continue;
        const QString groups = net ? QStringLiteral("'H', 'I', 'F', 'D'") : QStringLiteral("'H', 'I', 'F'");
        for (Line &l : read(inPatient, groups, !revenue.isEmpty())) {
            if (l.row.at(12).toString() == QLatin1String("C"))
                visits.insert(l.visit);
            lines.push_back(std::move(l));
        }
        if (withTax)
            for (Line &l : read(inPatient, QStringLiteral("'W'"), false))
                if (revenue.isEmpty() || visits.contains(l.visit))
                    lines.push_back(std::move(l));
    }
    // Revenue code, then the lines as posted (in-patients first on a tie).
    std::stable_sort(lines.begin(), lines.end(), [](const Line &x, const Line &y) { return x.key < y.key; });
    for (Line &l : lines)
        out.rows.push_back(std::move(l.row));
    ctx.addResult(std::move(out));
}

} // namespace

void registerDailyRevenueProcs()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Zeva_RepDailyRevenueCharges"), 5, 6,
                      repDailyRevenueCharges, ProcAccess::ReadOnly);
}

} // namespace srv
