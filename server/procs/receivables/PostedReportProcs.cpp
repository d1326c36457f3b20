// The rows of the posted-transaction, refund-voucher, employees' medicine and
// transaction-by-revenue reports. Every amount is a ledger line or a sum of
// ledger lines; periods are whole days (ReportDays.h).

#include "server/procs/receivables/PostedReportProcs.h"

#include "server/procs/rules/ReportDays.h"
#include "server/procs/receivables/VoucherFigures.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QDateTime>

#include <algorithm>
#include <map>
#include <tuple>

namespace srv {

using namespace store;

namespace {

const QString kPatientName = fullNameSql(u"m");

// A stored date as text that sorts as the date does, whatever the engine
// handed back.
QString sortKey(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    return str(v);
}

// The line tables a patient type reads: "I" in-patients, "O" out-patients,
// anything else both.
QList<bool> visitKinds(const QString &patientType)
{
    if (patientType.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0)
        return {true};
    if (patientType.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0)
        return {false};
    return {true, false};
}

struct Period {
    QString from, before;
};

Period period(const ProcContext &ctx, const QVariantList &a)
{
    const QDate start = store::requiredDay(ctx, a, 0, QStringLiteral("start date"));
    const QDate end = store::requiredDay(ctx, a, 1, QStringLiteral("end date"));
    return {reportdays::dayStart(start), reportdays::dayAfter(end)};
}

// Billing..sp_ZEVA_LoadSections '<revenue code>': the sections of the
// department, by section code.
void loadSections(ProcContext &ctx, const QVariantList &a)
{
    ResultSet rows = ctx.query(QStringLiteral("SELECT coalesce(s.SectionName, '') AS SectionName "
                                              "FROM Build_File__tbCoSection s WHERE s.RevenueID = ? "
                                              "ORDER BY s.SectionID"),
                               {trimmed(a, 0)});
    rows.columns = {QStringLiteral("SectionName")};
    ctx.addResult(std::move(rows));
}

// Billing..sp_ZEVA_RepPostedTransactions '<start>', '<end>', '<department>',
// '<user>', '<patient type I/O/A>', '<section letter>': every ledger line
// posted from the start day through the whole end day, of the department
// (revenue code), the posting user and the section (the first letter of the
// section name of the line's exam) when given; the amount as posted and
// its signed figure (NetAmount), whose sum is the period's net.
void repPostedTransactions(ProcContext &ctx, const QVariantList &a)
{
    const Period p = period(ctx, a);
    const QString department = trimmed(a, 2);
    const QString user = trimmed(a, 3);
    const QString section = trimmed(a, 5).left(1);

    ResultSet out;
    out.columns = {QStringLiteral("PatientType"), QStringLiteral("TransDate"),   QStringLiteral("IDNum"),
                   QStringLiteral("HospNum"),     QStringLiteral("PatientName"), QStringLiteral("RefNum"),
                   QStringLiteral("RevenueID"),   QStringLiteral("Revenue"),     QStringLiteral("ItemID"),
                   QStringLiteral("Description"), QStringLiteral("Quantity"),    QStringLiteral("Amount"),
                   QStringLiteral("DrCr"),        QStringLiteral("UserID"),      QStringLiteral("LineID"),
                   QStringLiteral("NetAmount")};
    std::vector<QVariantList> rows;
    for (bool inPatient : visitKinds(trimmed(a, 4))) {
        QString where = QStringLiteral("l.TransDate >= ? AND l.TransDate < ?");
        QVariantList params{p.from, p.before};
        if (!department.isEmpty()) {
            where += QStringLiteral(" AND l.RevenueID = ?");
            params << department;
        }
        if (!user.isEmpty()) {
            where += QStringLiteral(" AND l.UserID = ?");
            params << user;
        }
        if (!section.isEmpty()) {
            where += QStringLiteral(
                " AND EXISTS (SELECT 1 FROM Build_File__tbCoExam e JOIN Build_File__tbCoSection s "
                "ON s.SectionID = e.SectionID AND s.RevenueID = e.RevenueID "
                "WHERE e.RevenueID = l.RevenueID AND e.ItemID = l.ItemID AND upper(substr(s.SectionName, 1, 1)) = ?)");
            params << section.toUpper();
        }
        const ResultSet lines = ctx.query(
            QStringLiteral("SELECT l.TransDate, l.IDNum, l.HospNum, %1, l.RefNum, l.RevenueID, "
                           "coalesce(r.Revenue, l.RevenueID), l.ItemID, l.Description, l.Quantity, l.Amount, l.DrCr, "
                           "l.UserID, l.LineID, l.NetAmount FROM %2 l "
                           "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = l.HospNum "
                           "LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                           "WHERE %3 ORDER BY l.TransDate, l.LineID")
                .arg(kPatientName, periodLineTable(ctx, inPatient, p.from), where),
            params);
        for (const auto &l : lines.rows) {
            QVariantList row{inPatient ? QStringLiteral("I") : QStringLiteral("O")};
            for (int i = 0; i < 15; ++i)
                row << (i == 10 || i == 14 ? moneyValue(moneyFromColumn(l.at(i))) : l.at(i).toVariant());
            rows.push_back(std::move(row));
        }
    }
    // Both kinds of visit in the order they were posted.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QVariantList &x, const QVariantList &y) { return sortKey(x.at(1)) < sortKey(y.at(1)); });
    out.rows = std::move(rows);
    ctx.addResult(std::move(out));
}

// Billing..sp_ZEVA_RepRefundVoucherSummary '<start>', '<end>', '<user>',
// '<patient type I/O/A>', '<refund type letter>': the refund vouchers issued
// from the start day through the whole end day, of the issuing user and the
// refund type when given. A voucher's refund is its refund lines ('R'), the
// tax withheld its 'W' lines, the net what it paid out; a voucher whose
// lines were taken back to 0 is left out.
void repRefundVoucherSummary(ProcContext &ctx, const QVariantList &a)
{
    const Period p = period(ctx, a);
    const QString user = trimmed(a, 2);
    const QList<bool> kinds = visitKinds(trimmed(a, 3));
    const QString type = trimmed(a, 4).left(1);

    QString where = QStringLiteral("v.TransDate >= ? AND v.TransDate < ?");
    QVariantList params{p.from, p.before};
    if (!user.isEmpty()) {
        where += QStringLiteral(" AND v.UserID = ?");
        params << user;
    }
    if (!type.isEmpty()) {
        where += QStringLiteral(" AND v.RefundType = ?");
        params << type;
    }
    const ResultSet vouchers = ctx.query(
        QStringLiteral("SELECT v.VoucherNum, v.TransDate, v.IDNum, v.HospNum, %1, v.AccountNum, "
                       "coalesce(c.Company, ''), v.RefundType, coalesce(v.Recipient, ''), v.UserID "
                       "FROM Billing__tbBillRefundVoucher v "
                       "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = v.HospNum "
                       "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = v.AccountNum "
                       "WHERE %2 ORDER BY v.TransDate, v.VoucherNum")
            .arg(kPatientName, where),
        params);

    ResultSet out;
    out.columns = refundListColumns({QStringLiteral("UserID"), QStringLiteral("PatientType")});
    QList<RefundRow> rows;
    for (const auto &v : vouchers.rows) {
        const QString idNum = str(v.at(2)).trimmed();
        const bool inPatient = isInPatientNumber(idNum);
        if (!kinds.contains(inPatient))
            continue;
        QVariantList row;
        for (int i = 0; i < 10; ++i)
            row << v.at(i);
        row << (inPatient ? QStringLiteral("I") : QStringLiteral("O"));
        rows.push_back({str(v.at(0)).trimmed(), idNum, std::move(row)});
    }
    appendRefundRows(ctx, std::move(rows), out);
    ctx.addResult(std::move(out));
}

// Billing..sp_ZEVA_RepEmployeesMeds '<account>', '<year>': the medicines
// (hospital lines of the drug departments, revenue group '2') charged to
// visits of the employees' benefit accounts (business class "S" exactly),
// one row per account, visit and month of discharge (of posting while the
// patient is in); the one account and the visits discharged in the year
// when given.
void repEmployeesMeds(ProcContext &ctx, const QVariantList &a)
{
    const QString account = trimmed(a, 0);
    const QString yearText = trimmed(a, 1);
    int year = 0;
    if (!yearText.isEmpty()) {
        bool ok = false;
        year = yearText.toInt(&ok);
        if (!ok || year < 1900 || year > 9999)
            fail(ctx, QStringLiteral("'%1' is not a year").arg(yearText));
    }
    ResultSet out;
    out.columns = {QStringLiteral("AccountNum"), QStringLiteral("Company"),   QStringLiteral("IDNum"),
                   QStringLiteral("HospNum"),    QStringLiteral("PatientName"), QStringLiteral("PatientType"),
                   QStringLiteral("DcrDate"),    QStringLiteral("Year"),      QStringLiteral("Month"),
                   QStringLiteral("Medicines")};
    QString companies = QStringLiteral("SELECT c.AccountNum, c.Company, c.Class FROM Build_File__tbCoCompany c WHERE ");
    QVariantList cparams;
    if (account.isEmpty()) {
        companies += QStringLiteral("c.Class = ?");
        cparams << QStringLiteral("S");
    } else {
        companies += QStringLiteral("c.AccountNum = ?");
        cparams << account;
    }
    const ResultSet accounts = ctx.query(companies + QStringLiteral(" ORDER BY c.Company, c.AccountNum"), cparams);
    for (const auto &c : accounts.rows) {
        // The benefit accounts are class "S" as written; a lower-case class is another.
        if (str(c.at(2)).trimmed() != QLatin1String("S"))
            continue;
        const QString code = str(c.at(0)).trimmed();
        std::vector<QVariantList> rows;
        for (bool inPatient : {true, false}) {
            QString where = QStringLiteral("p.AccountNum = ? AND l.LGRP = 'H' AND r.MedicareType = '2'");
            QVariantList params{code};
            if (year) {
                where += QStringLiteral(" AND p.dcrdate >= ? AND p.dcrdate < ?");
                params << reportdays::dayStart(QDate(year, 1, 1)) << reportdays::dayStart(QDate(year + 1, 1, 1));
            }
            const ResultSet lines = ctx.query(
                QStringLiteral("SELECT p.IDNum, p.HospNum, %1, p.dcrdate, l.TransDate, l.NetAmount FROM %2 p "
                               "JOIN %3 l ON l.IDNum = p.IDNum "
                               "JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                               "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
                               "WHERE %4")
                    .arg(kPatientName, visitTable(inPatient), allLinesTable(ctx, inPatient), where),
                params);
            // Summed per visit and month.
            std::map<std::pair<QString, QString>, std::pair<QVariantList, Money>> sums;
            for (const auto &l : lines.rows) {
                const QVariant when = l.at(3).isNull() ? l.at(4) : l.at(3);
                const QString month = sortKey(when).left(7);
                const QDate day = reportdays::dayOf(when);
                auto &slot = sums[{str(l.at(0)).trimmed(), month}];
                if (slot.first.isEmpty())
                    slot.first = {code,
                                  str(c.at(1)),
                                  str(l.at(0)).trimmed(),
                                  l.at(1),
                                  l.at(2),
                                  inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                                  l.at(3),
                                  day.year(),
                                  day.month()};
                slot.second += moneyFromColumn(l.at(5));
            }
            for (auto &[key, slot] : sums) {
                QVariantList row = slot.first;
                row << moneyValue(slot.second);
                rows.push_back(std::move(row));
            }
        }
        std::stable_sort(rows.begin(), rows.end(), [](const QVariantList &x, const QVariantList &y) {
            const QString nx = str(x.at(4)).toUpper(), ny = str(y.at(4)).toUpper();
            if (nx != ny)
                return nx < ny;
            if (str(x.at(2)) != str(y.at(2)))
                return str(x.at(2)) < str(y.at(2));
            return x.at(7).toInt() * 100 + x.at(8).toInt() < y.at(7).toInt() * 100 + y.at(8).toInt();
        });
        for (QVariantList &r : rows)
            out.rows.push_back(std::move(r));
    }
    ctx.addResult(std::move(out));
}

// The report's group of a ledger group letter, numbered in the report's
// order; what no group names is an adjustment or a tax.
QString groupName(const QString &lgrp)
{
    static const struct {
        char16_t letter;
        const char *name;
    } groups[] = {{u'H', "1 HOSPITAL CHARGES"}, {u'I', "1 HOSPITAL CHARGES"}, {u'K', "1 HOSPITAL CHARGES"},
                  {u'F', "2 PROFESSIONAL FEES"}, {u'V', "2 PROFESSIONAL FEES"}, {u'M', "3 MEDICARE"},
                  {u'S', "4 PAYMENTS"},          {u'D', "5 DISCOUNTS"},         {u'R', "7 REFUNDS"}};
    const QString g = lgrp.trimmed().toUpper();
    for (const auto &group : groups)
        if (g.size() == 1 && g.at(0) == QChar(group.letter))
            return QString::fromLatin1(group.name);
    return QStringLiteral("6 ADJUSTMENTS AND TAXES");
}

// Billing..sp_ZEVA_RepTransactionByRevenue '<start>', '<end>', '<self-pay
// Y/N>', '<company>', '<class>': the ledger lines posted from the start day
// through the whole end day on visits of the self-pay account ("Y"), of the
// company, of the companies of the business class, or of every account;
// summed by the visit's account, visit, revenue code and ledger group
// (NetAmount: what each adds to what is owed).
void repTransactionByRevenue(ProcContext &ctx, const QVariantList &a)
{
    const Period p = period(ctx, a);
    const bool selfPay = trimmed(a, 2).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    const QString company = trimmed(a, 3);
    const QString klass = trimmed(a, 4);

    ResultSet out;
    out.columns = {QStringLiteral("AccountNum"), QStringLiteral("Company"),   QStringLiteral("ClassCode"),
                   QStringLiteral("IDNum"),      QStringLiteral("PatientName"), QStringLiteral("PatientType"),
                   QStringLiteral("RevenueID"),  QStringLiteral("Revenue"),   QStringLiteral("GroupName"),
                   QStringLiteral("Amount")};
    QString where = QStringLiteral("l.TransDate >= ? AND l.TransDate < ?");
    QVariantList filter;
    if (selfPay) {
        where += QStringLiteral(" AND p.AccountNum = ?");
        filter << QStringLiteral("PERSONAL");
    } else if (!company.isEmpty()) {
        where += QStringLiteral(" AND p.AccountNum = ?");
        filter << company;
    } else if (!klass.isEmpty()) {
        where += QStringLiteral(" AND c.Class = ?");
        filter << klass;
    }
    struct Key {
        QString account, idNum, revenue, group;
        bool operator<(const Key &o) const
        {
            return std::tie(account, idNum, revenue, group) < std::tie(o.account, o.idNum, o.revenue, o.group);
        }
    };
    std::map<Key, std::pair<QVariantList, Money>> sums;
    for (bool inPatient : {true, false}) {
        const ResultSet lines = ctx.query(
            QStringLiteral("SELECT p.AccountNum, coalesce(c.Company, p.AccountNum), coalesce(c.Class, ''), l.IDNum, %1, "
                           "l.RevenueID, coalesce(r.Revenue, l.RevenueID), l.LGRP, l.DrCr, l.NetAmount "
                           "FROM %2 l JOIN %3 p ON p.IDNum = l.IDNum "
                           "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
                           "LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                           "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
                           "WHERE %4")
                .arg(kPatientName, periodLineTable(ctx, inPatient, p.from), visitTable(inPatient), where),
            QVariantList{p.from, p.before} + filter);
        for (const auto &l : lines.rows) {
            const QString group = groupName(str(l.at(7)));
            Key k{str(l.at(0)).trimmed().toUpper(), str(l.at(3)).trimmed(), str(l.at(5)).trimmed().toUpper(), group};
            auto &slot = sums[k];
            if (slot.first.isEmpty())
                slot.first = {str(l.at(0)).trimmed(), l.at(1), l.at(2), str(l.at(3)).trimmed(), l.at(4),
                              inPatient ? QStringLiteral("I") : QStringLiteral("O"), str(l.at(5)).trimmed(), l.at(6),
                              group};
            slot.second += moneyFromColumn(l.at(9));
        }
    }
    for (auto &[k, slot] : sums) {
        QVariantList row = slot.first;
        row << moneyValue(slot.second);
        out.rows.push_back(std::move(row));
    }
    ctx.addResult(std::move(out));
}

} // namespace

void registerPostedReportProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadSections"), 1, 1, loadSections, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_RepPostedTransactions"), 6, 6, repPostedTransactions,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_RepRefundVoucherSummary"), 5, 5, repRefundVoucherSummary,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_RepEmployeesMeds"), 2, 2, repEmployeesMeds, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_RepTransactionByRevenue"), 5, 5, repTransactionByRevenue,
                      ProcAccess::ReadOnly);
}

} // namespace srv
