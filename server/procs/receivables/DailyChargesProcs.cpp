// The charges posted day by day to the receivable accounts, for the daily
// charges reports, and the period's income per visit and payer.

#include "server/procs/receivables/DailyChargesProcs.h"

#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <algorithm>
#include <map>
#include <vector>

namespace srv {

using namespace store;

namespace {

// Billing..sp_Zeva_RepDailyCharges '<start>', '<end>', '<account>', '<class>', '<I|O|A>'
// One row per charge line (hospital charges, interest and doctors' fees,
// corrections included with their sign) posted in the period to a
// receivable visit, for the payer the line is charged to (the visit's
// account when the line names none): that payer only when an account is
// given, the payers of that business class when a class is given, every
// payer when neither. Amount is what the line adds to the bill; it is split
// into its hospital and its professional-fee part. Read-only.
void repDailyCharges(ProcContext &ctx, const QVariantList &args)
{
    const QVariant start = date(ctx, args, 0, QStringLiteral("start date"));
    const QVariant end = date(ctx, args, 1, QStringLiteral("end date"));
    if (start.isNull() || end.isNull())
        fail(ctx, QStringLiteral("no report period"));
    const QString account = trimmed(args, 2);
    const QString businessClass = trimmed(args, 3);
    const QString patientType = store::patientType(ctx, text(args, 4));

    ResultSet out;
    out.columns = {QStringLiteral("TransDate"),   QStringLiteral("IDNum"),       QStringLiteral("HospNum"),
                   QStringLiteral("PatientName"), QStringLiteral("PatientType"), QStringLiteral("AccountNum"),
                   QStringLiteral("Company"),     QStringLiteral("Class"),       QStringLiteral("RefNum"),
                   QStringLiteral("RevenueID"),   QStringLiteral("Department"),  QStringLiteral("ItemID"),
                   QStringLiteral("Description"), QStringLiteral("Quantity"),    QStringLiteral("HospitalCharges"),
                   QStringLiteral("ProfFee"),     QStringLiteral("Amount")};
    std::vector<std::pair<QString, QVariantList>> rows;
    for (const bool inPatient : {true, false}) {
        if ((inPatient && patientType == QLatin1String("O")) || (!inPatient && patientType == QLatin1String("I")))
            continue;
        const QString visits = store::visitTable(inPatient);
        // The period's lines through the posting-date index, then each
        // line's visit, payer and patient by their keys.
        QString sql = QStringLiteral(
            "SELECT v.TransDate, v.IDNum, v.HospNum, "
            "%3 AS PatientName, "
            "v.Payer, c.Company, c.Class, v.RefNum, v.RevenueID, r.Revenue, v.ItemID, v.Description, v.Quantity, "
            "v.BillPart, v.NetAmount, v.LineID "
            "FROM (SELECT l.LineID, l.TransDate, l.IDNum, l.HospNum, l.RefNum, l.RevenueID, l.ItemID, l.Description, "
            "l.Quantity, l.BillPart, l.NetAmount, coalesce(nullif(l.AccountNum, ''), z.AccountNum, p.AccountNum) AS Payer "
            "FROM %2 l JOIN Billing__tbZevaMaster z ON z.IDNum = l.IDNum JOIN %1 p ON p.IDNum = l.IDNum "
            "WHERE l.TransDate >= ? AND l.TransDate < ? AND l.LGRP IN ('H', 'I', 'F')) AS v "
            "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = v.Payer "
            "LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = v.RevenueID "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = v.HospNum WHERE 1 = 1")
                          .arg(visits, periodLineTable(ctx, inPatient, reportdays::dayStart(reportdays::dayOf(start))),
                               fullNameSql(u"m"));
        QVariantList params{reportdays::dayStart(reportdays::dayOf(start)), reportdays::dayAfter(reportdays::dayOf(end))};
        if (!account.isEmpty()) {
            sql += QStringLiteral(" AND v.Payer = ?");
            params << account;
        }
        if (!businessClass.isEmpty()) {
            sql += QStringLiteral(" AND c.Class = ?");
            params << businessClass;
        }
        const ResultSet r = ctx.query(sql, params);
        for (const auto &v : r.rows) {
            const Money net = moneyFromColumn(v.at(14));
            const bool fee = str(v.at(13)) == QLatin1String("P");
            // A line posted without a quantity shows none.
            const QVariant quantity = v.at(12).isNull() ? QVariant() : moneyValue(moneyFromColumn(v.at(12)));
            QVariantList row{v.at(0),     str(v.at(1)),  str(v.at(2)),  str(v.at(3)),
                             inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                             str(v.at(4)), str(v.at(5)), str(v.at(6)),  str(v.at(7)),
                             str(v.at(8)), str(v.at(9)), str(v.at(10)), str(v.at(11)),
                             quantity, moneyValue(fee ? Money() : net),
                             moneyValue(fee ? net : Money()), moneyValue(net)};
            // Payer, patient, visit, then the lines as posted.
            const QString key = str(v.at(5)).toUpper() + QChar(1) + str(v.at(4)).toUpper() + QChar(1)
                                + str(v.at(3)).toUpper() + QChar(1) + str(v.at(1)) + QChar(1) + str(v.at(0)) + QChar(1)
                                + QStringLiteral("%1").arg(v.at(15).toLongLong(), 12, 10, QLatin1Char('0'));
            rows.emplace_back(key, std::move(row));
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    for (auto &r : rows)
        out.rows.push_back(std::move(r.second));
    ctx.addResult(std::move(out));
}

// Billing..sp_Zeva_RepIncomeAll '<start>', '<end>', '<I|O|A>', '<code>', '<C|B|>'
// The income of the period per visit and payer: the charge lines (hospital
// charges, interest and doctors' fees, corrections with their sign) posted
// in the period to any visit, under the payer each line is charged to (the
// line's account, else the visit's), the archived lines of the period with
// the live ones. Kind "C" keeps the payer CODE, "B" the payers of business
// class CODE, blank every payer. Hospital is the lines other than the
// doctors' fees, Fees the doctors' fee lines. Read-only.
void repIncomeAll(ProcContext &ctx, const QVariantList &args)
{
    const QDate first = store::requiredDay(ctx, args, 0, QStringLiteral("start date"));
    const QDate last = store::requiredDay(ctx, args, 1, QStringLiteral("end date"));
    const QString patientType = store::patientType(ctx, text(args, 2));
    const QString code = trimmed(args, 3);
    const QString kind = trimmed(args, 4).toUpper();
    if (!kind.isEmpty() && kind != QLatin1String("C") && kind != QLatin1String("B"))
        fail(ctx, QStringLiteral("kind '%1' is not C (company) or B (business class)").arg(kind));

    ResultSet out;
    out.columns = {QStringLiteral("PatientType"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                   QStringLiteral("Class"),       QStringLiteral("IDNum"),      QStringLiteral("HospNum"),
                   QStringLiteral("AdmDate"),     QStringLiteral("DcrDate"),    QStringLiteral("LastName"),
                   QStringLiteral("FirstName"),   QStringLiteral("MiddleName"), QStringLiteral("Hospital"),
                   QStringLiteral("Fees")};
    struct Income {
        QVariantList row; // the columns before the figures
        Money hospital = 0, fees = 0;
    };
    std::map<QString, Income> visits; // by patient type, visit, payer
    const QString from = reportdays::dayStart(first);
    for (const bool inPatient : {true, false}) {
        if ((inPatient && patientType == QLatin1String("O")) || (!inPatient && patientType == QLatin1String("I")))
            continue;
        // The period's lines through the posting-date index, then each
        // line's visit, payer and patient by their keys.
        const QString sql = QStringLiteral(
            "SELECT v.IDNum, v.Payer, coalesce(c.Company, v.Payer), c.Class, p.HospNum, p.AdmDate, p.DcrDate, "
            "m.LastName, m.FirstName, m.MiddleName, v.LGRP, v.NetAmount "
            "FROM (SELECT l.IDNum, l.LGRP, l.NetAmount, "
            "CASE WHEN coalesce(l.AccountNum, '') = '' THEN a.AccountNum ELSE l.AccountNum END AS Payer "
            "FROM %2 l LEFT JOIN %1 a ON a.IDNum = l.IDNum "
            "WHERE l.TransDate >= ? AND l.TransDate < ? AND l.LGRP IN ('H', 'I', 'F')) AS v "
            "LEFT JOIN %1 p ON p.IDNum = v.IDNum "
            "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = v.Payer "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum")
                                .arg(visitTable(inPatient), periodLineTable(ctx, inPatient, from));
        const QString type = inPatient ? QStringLiteral("I") : QStringLiteral("O");
        for (const auto &v : ctx.query(sql, {from, reportdays::dayAfter(last)}).rows) {
            const QString payer = str(v.at(1));
            if (kind == QLatin1String("C") && payer != code)
                continue;
            if (kind == QLatin1String("B") && str(v.at(3)) != code)
                continue;
            Income &in = visits[type + QChar(1) + str(v.at(0)) + QChar(1) + payer];
            if (in.row.isEmpty())
                in.row = {type, v.at(1), v.at(2), v.at(3), v.at(0), v.at(4), v.at(5), v.at(6), v.at(7), v.at(8), v.at(9)};
            const Money net = moneyFromColumn(v.at(11));
            (str(v.at(10)).toUpper() == QLatin1String("F") ? in.fees : in.hospital) += net;
        }
    }
    for (auto &[key, in] : visits) {
        in.row << moneyValue(in.hospital) << moneyValue(in.fees);
        out.rows.push_back(std::move(in.row));
    }
    ctx.addResult(std::move(out));
}

} // namespace

void registerDailyChargesProcs()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Zeva_RepDailyCharges"), 5, 5, repDailyCharges,
                      ProcAccess::ReadOnly);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Zeva_RepIncomeAll"), 5, 5, repIncomeAll,
                      ProcAccess::ReadOnly);
}

} // namespace srv
