#include "server/procs/receivables/AdditionalReportProcs.h"

#include "server/procs/store/PayerShares.h"
#include "server/procs/rules/AgingBuckets.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/PostingWindow.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <algorithm>

namespace srv {

using namespace store;
using reportdays::dayAfter;
using reportdays::dayOf;
using reportdays::dayStart;
using store::requiredDay;

namespace {

// ---- receivable movement ------------------------------------------------------

// The sums of one visit's lines, by ledger group, of the parts counted.
// A line falls in exactly one of charges, fees, Medicare and payments, so
// HospitalBill + ProfFee - Medicare - Payments = Balance on every row.
const char *const kMovementSums =
    "coalesce(sum(CASE WHEN l.LGRP IN ('H', 'I') AND %1 THEN l.NetAmount ELSE 0 END), 0) AS HospitalBill, "
    "coalesce(sum(CASE WHEN l.LGRP = 'F' AND %1 THEN l.NetAmount ELSE 0 END), 0) AS ProfFee, "
    "coalesce(sum(CASE WHEN l.LGRP = 'M' AND %1 THEN -l.NetAmount ELSE 0 END), 0) AS Medicare, "
    "coalesce(sum(CASE WHEN l.LGRP NOT IN ('H', 'I', 'F', 'M') AND %1 THEN -l.NetAmount ELSE 0 END), 0) AS Payments, "
    "coalesce(sum(CASE WHEN %1 THEN l.NetAmount ELSE 0 END), 0) AS Balance, "
    // PhilHealth's side, both parts whatever the type: its deductions and
    // what an account of type 'P' paid.
    "coalesce(sum(CASE WHEN l.LGRP = 'M' THEN -l.NetAmount ELSE 0 END), 0) AS Deducted, "
    "coalesce(sum(CASE WHEN l.LGRP = 'S' AND l.AccountNum IN (SELECT c.AccountNum FROM Build_File__tbCoCompany c "
    "WHERE c.AccountType = 'P') THEN -l.NetAmount ELSE 0 END), 0) AS PhicPaid";

// sp_Zeva_RepReceivableMovement '<account>', '<start>', '<end>', '<type>'
// The receivable visits of the account discharged from the start day to the
// end of the end day, each with the sums of its lines posted up to the end
// of the end day. Types 1-3 count the doctors' fees, 4-6 the hospital bill
// alone; 1 and 4 list the debit balances (unpaid bills), 3 and 6 the credit
// balances (overpayments), 2 and 5 both; 7 lists the visits PhilHealth
// underpaid: its deductions less its payments, when above 0. By patient
// name and visit. A visit with a stored split is listed for the account's
// share alone (payerShares), wherever the account is one of its payers;
// PhilHealth's figures are the visit's own.
void repReceivableMovement(ProcContext &ctx, const QVariantList &args)
{
    const QString account = trimmed(args, 0);
    const QDate first = requiredDay(ctx, args, 1, QStringLiteral("start date"));
    const QDate last = requiredDay(ctx, args, 2, QStringLiteral("end date"));
    const QString type = trimmed(args, 3);
    if (type.size() != 1 || type.at(0) < QLatin1Char('1') || type.at(0) > QLatin1Char('7'))
        fail(ctx, QStringLiteral("movement type '%1' is not 1 to 7").arg(type));
    const int t = type.toInt();
    const bool withFees = t <= 3 || t == 7;
    const QString part = withFees ? QStringLiteral("1 = 1") : QStringLiteral("l.BillPart = 'H'");

    ResultSet out;
    out.columns = {QStringLiteral("IDNum"),        QStringLiteral("HospNum"),  QStringLiteral("PatientName"),
                   QStringLiteral("PatientType"),  QStringLiteral("AdmDate"),  QStringLiteral("DcrDate"),
                   QStringLiteral("AccountNum"),   QStringLiteral("Company"),  QStringLiteral("HospitalBill"),
                   QStringLiteral("ProfFee"),      QStringLiteral("Medicare"), QStringLiteral("Payments"),
                   QStringLiteral("Balance"),      QStringLiteral("PhicPaid"), QStringLiteral("Underpayment")};
    if (account.isEmpty()) {
        ctx.addResult(std::move(out));
        return;
    }
    const QVariant company =
        scalar(ctx, QStringLiteral("SELECT Company FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account});
    struct Row {
        QString name, idNum;
        QVariantList values;
    };
    std::vector<Row> rows;
    auto add = [&](const RowView &v, bool inPatient, const QString &payer, const QVariant &payerCompany,
                   Money hospital, Money fee, Money medicare, Money payments, Money balance) {
        const Money deducted = moneyFromColumn(v.at(10));
        const Money phicPaid = moneyFromColumn(v.at(11));
        const Money under = deducted - phicPaid > Money(0) ? deducted - phicPaid : Money(0);
        const bool listed = t == 7            ? under > Money(0)
                            : t == 1 || t == 4 ? balance > Money(0)
                            : t == 3 || t == 6 ? balance < Money(0)
                                               : balance != Money(0);
        if (!listed)
            return;
        Row row;
        row.idNum = str(v.at(0)).trimmed();
        row.name = str(v.at(4)).toUpper();
        row.values = {row.idNum,
                      str(v.at(1)),
                      str(v.at(4)),
                      inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                      v.at(2),
                      v.at(3),
                      payer,
                      str(payerCompany),
                      moneyValue(hospital),
                      moneyValue(fee),
                      moneyValue(medicare),
                      moneyValue(payments),
                      moneyValue(balance),
                      moneyValue(phicPaid),
                      moneyValue(under)};
        rows.push_back(std::move(row));
    };
    for (const bool inPatient : {true, false}) {
        const QString visits = visitTable(inPatient);
        // The visits through the (AccountNum, dcrdate) index, their lines
        // through the line table's visit index; PhilHealth's list takes
        // every visit of the account whole, the others leave the visits
        // with a stored split to their payers' shares below.
        const QString sql = QStringLiteral(
            "SELECT v.IDNum, v.HospNum, v.AdmDate, v.DcrDate, "
            "%3 "
            "AS PatientName, v.HospitalBill, v.ProfFee, v.Medicare, v.Payments, v.Balance, v.Deducted, v.PhicPaid "
            "FROM (SELECT p.IDNum AS IDNum, p.HospNum AS HospNum, p.AdmDate AS AdmDate, p.dcrdate AS DcrDate, %2 "
            "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
            "LEFT JOIN {lines} l ON l.IDNum = p.IDNum AND l.TransDate < ? "
            "WHERE %4 AND p.dcrdate >= ? AND p.dcrdate < ? "
            "GROUP BY p.IDNum, p.HospNum, p.AdmDate, p.dcrdate) AS v "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = v.HospNum");
        const QString sums = QString::fromLatin1(kMovementSums).arg(part);
        // The figures are sums of the visit's lines, those housekeeping moved
        // to the archive included.
        const QList<int> figures{5, 6, 7, 8, 9, 10, 11};
        const ResultSet r = readVisitSums(
            ctx, inPatient,
            {sql.arg(visits, sums, fullNameSql(u"m"),
                     t == 7 ? QStringLiteral("p.AccountNum = ?")
                            : QStringLiteral("p.AccountNum = ? AND ") + splitVisitSql(u"p", true)),
             {dayAfter(last), account, dayStart(first), dayAfter(last)},
             {0},
             figures});
        for (const auto &v : r.rows)
            add(v, inPatient, account, company, moneyFromColumn(v.at(5)), moneyFromColumn(v.at(6)),
                moneyFromColumn(v.at(7)), moneyFromColumn(v.at(8)), moneyFromColumn(v.at(9)));
        if (t == 7)
            continue;
        const ResultSet split = readVisitSums(ctx, inPatient,
                                              {sql.arg(visits, sums, fullNameSql(u"m"), splitVisitSql(u"p")),
                                               {dayAfter(last), dayStart(first), dayAfter(last)},
                                               {0},
                                               figures});
        for (const auto &v : split.rows) {
            const Visit visit = listedVisit(v.at(0), inPatient, v.at(1));
            for (const PayerShare &s : payersOf(ctx, visit, dayAfter(last), account)) {
                if (withFees)
                    add(v, inPatient, s.account, company, s.billedHosp, s.billedFee, s.medicare, s.payments,
                        s.balance());
                else
                    add(v, inPatient, s.account, company, s.billedHosp, 0, s.medicareHosp, s.paymentsHosp, s.hosp);
            }
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) {
        return x.name != y.name ? x.name < y.name : x.idNum < y.idNum;
    });
    for (Row &r : rows)
        out.rows.push_back(std::move(r.values));
    ctx.addResult(std::move(out));
}

// ---- posted aging summaries ----------------------------------------------------

// ZEVA_GetCompanyBalanceSOA '<as of>', '<account>'
// The company's receivable balance as of the day's end: every receivable
// visit of the account discharged by then, the lines posted by then, each
// visit's balance placed whole in its aging class counted from discharge
// (so the classes add up to the balance); of a visit with a stored split,
// the account's share (payerShares). No row for an unknown account.
void companyBalance(ProcContext &ctx, const QVariantList &args)
{
    const QDate asOf = requiredDay(ctx, args, 0, QStringLiteral("as-of date"));
    const QString account = trimmed(args, 1);
    ResultSet out;
    out.columns = {QStringLiteral("balance"), QStringLiteral("AgeCurrent"), QStringLiteral("Age30Day"),
                   QStringLiteral("Age60Day"), QStringLiteral("Age90Day"), QStringLiteral("Age120Day")};
    if (account.isEmpty()
        || scalar(ctx, QStringLiteral("SELECT 1 FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account}).isNull()) {
        ctx.addResult(std::move(out));
        return;
    }
    std::array<Money, aging::BucketCount> classes{};
    Money balance = 0;
    for (const bool inPatient : {true, false}) {
        const QString visits = visitTable(inPatient);
        auto add = [&](Money b, const QVariant &dcrDate) {
            const auto parts = aging::spread(b, aging::bucketOf(dayOf(dcrDate), asOf));
            for (size_t i = 0; i < classes.size(); ++i)
                classes[i] += parts[i];
            balance += b;
        };
        const ResultSet r = readVisitSums(
            ctx, inPatient,
            {QStringLiteral("SELECT p.IDNum, p.dcrdate, coalesce(sum(l.NetAmount), 0) "
                            "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                            "LEFT JOIN {lines} l ON l.IDNum = p.IDNum AND l.TransDate < ? "
                            "WHERE p.AccountNum = ? AND p.dcrdate < ? AND %2 GROUP BY p.IDNum, p.dcrdate")
                 .arg(visits, splitVisitSql(u"p", true)),
             {dayAfter(asOf), account, dayAfter(asOf)},
             {0},
             {2}});
        for (const auto &v : r.rows)
            add(moneyFromColumn(v.at(2)), v.at(1));
        const ResultSet split = ctx.query(
            QStringLiteral("SELECT p.IDNum, p.dcrdate FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                           "WHERE p.dcrdate < ? AND %2")
                .arg(visits, splitVisitSql(u"p")),
            {dayAfter(asOf)});
        for (const auto &v : split.rows) {
            const Visit visit = listedVisit(v.at(0), inPatient);
            for (const PayerShare &s : payersOf(ctx, visit, dayAfter(asOf), account))
                add(s.balance(), v.at(1));
        }
    }
    QVariantList row{moneyValue(balance)};
    for (const Money m : classes)
        row << moneyValue(m);
    out.rows.push_back(std::move(row));
    ctx.addResult(std::move(out));
}

// ZEVA_LoadPostedSummaryLog '<report date>', '<account>': the figures posted
// for that report date and account, with who posted them and when.
void loadPostedSummary(ProcContext &ctx, const QVariantList &args)
{
    const QDate day = requiredDay(ctx, args, 0, QStringLiteral("report date"));
    ResultSet r = ctx.query(
            QStringLiteral("SELECT ReportDate, AccountNum, SendDate, Total, AgeCurrent, Age30Day, Age60Day, Age90Day, "
                           "Age120Day, UserID, UserName, TransDate FROM Billing__tbZevaPostedSummaryLog "
                           "WHERE ReportDate = ? AND AccountNum = ?"),
            {dayStart(day), trimmed(args, 1)});
    r.columns = {QStringLiteral("ReportDate"), QStringLiteral("AccountNum"), QStringLiteral("SendDate"),
                 QStringLiteral("Total"),      QStringLiteral("AgeCurrent"), QStringLiteral("Age30Day"),
                 QStringLiteral("Age60Day"),   QStringLiteral("Age90Day"),   QStringLiteral("Age120Day"),
                 QStringLiteral("UserID"),     QStringLiteral("UserName"),   QStringLiteral("TransDate")};
    ctx.addResult(std::move(r));
}

// ZEVA_SavePostedSummaryLog '<report date>', '<account>', '<send date>', total,
//   '<Emp>', current, 31-60, 61-90, 91-120, over 120, '<replaces: time>', '<replaces: user>'
// Posts (or replaces) the figures of one report date and company account.
// The save names the posting it replaces: its time and user as the clerk
// was shown them, or '' and '' for none. When the posting there now is
// another (a second clerk posted or replaced it meanwhile) nothing is saved
// and the other clerk is named: one clerk's figures never silently replace
// another's. Writers are serialised, so the check holds to the write.
// Refused as well: no account or one that is no company, no report or send
// date, no user, an amount that is none or finer than a cent, and classes
// that do not add up to the total.
void savePostedSummary(ProcContext &ctx, const QVariantList &args)
{
    const QDate day = requiredDay(ctx, args, 0, QStringLiteral("report date"));
    const QString account = trimmed(args, 1);
    if (account.isEmpty())
        fail(ctx, QStringLiteral("no account"));
    if (scalar(ctx, QStringLiteral("SELECT 1 FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account}).isNull())
        fail(ctx, QStringLiteral("account '%1' is no company").arg(account));
    const QDate sent = requiredDay(ctx, args, 2, QStringLiteral("send date"));
    requirePostingDate(ctx, day, QStringLiteral("report date"));
    requirePostingDate(ctx, sent, QStringLiteral("send date"));
    const Money total = money(ctx, args, 3, QStringLiteral("total"));
    requireWholeCents(ctx, total, QStringLiteral("total"));
    const QString emp = userArg(ctx, args, 4);
    std::array<Money, aging::BucketCount> classes{};
    Money sum = 0;
    for (int i = 0; i < aging::BucketCount; ++i) {
        classes[size_t(i)] = money(ctx, args, 5 + i, QStringLiteral("aging class %1").arg(i + 1));
        requireWholeCents(ctx, classes[size_t(i)], QStringLiteral("aging class %1").arg(i + 1));
        sum += classes[size_t(i)];
    }
    if (sum != total)
        fail(ctx, QStringLiteral("the aging classes (%1) do not add up to the total (%2)")
                       .arg(moneyText(sum), moneyText(total)));
    const QVariant replacesAt = date(ctx, args, 10, QStringLiteral("time of the posting replaced"));
    const QString replacesBy = trimmed(args, 11);
    const ResultSet current = ctx.query(QStringLiteral("SELECT TransDate, UserID, UserName FROM Billing__tbZevaPostedSummaryLog "
                                                   "WHERE ReportDate = ? AND AccountNum = ?"),
                                    {dayStart(day), account});
    const QString what = QStringLiteral("the figures of %1 for %2").arg(account, day.toString(QStringLiteral("MM/dd/yyyy")));
    if (current.rows.empty()) {
        if (!replacesAt.isNull())
            fail(ctx, QStringLiteral("%1 posted %2 by %3 were taken away meanwhile; load them again. Nothing was saved")
                           .arg(what, str(replacesAt).left(19), replacesBy));
    } else {
        const auto &row = current.rows.front();
        const auto at = parseDate(row.at(0));
        const QString by = str(row.at(1)).trimmed();
        if (replacesAt.isNull() || !at || *at != replacesAt || by.compare(replacesBy, Qt::CaseInsensitive) != 0) {
            const QString name = str(row.at(2)).trimmed();
            fail(ctx, QStringLiteral("%1 were posted meanwhile by %2 on %3; load them again. Nothing was saved")
                           .arg(what, name.isEmpty() ? by : QStringLiteral("%1 (%2)").arg(name, by),
                                at ? str(*at).left(19) : str(row.at(0))));
        }
    }
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaPostedSummaryLog WHERE ReportDate = ? AND AccountNum = ?"),
             {dayStart(day), account});
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaPostedSummaryLog (ReportDate, AccountNum, SendDate, Total, "
                            "AgeCurrent, Age30Day, Age60Day, Age90Day, Age120Day, UserID, UserName, TransDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {dayStart(day), account, dayStart(sent), moneyValue(total), moneyValue(classes[0]),
              moneyValue(classes[1]), moneyValue(classes[2]), moneyValue(classes[3]), moneyValue(classes[4]), emp,
              employeeName(ctx, emp), ctx.now()});
}

// ---- credit-and-collection upload ------------------------------------------------

// sp_Zeva_Search_Upload_Data_For_tbZevaCreditAndCollectionReportForQMS_Main:
// the uploaded figures of the newest month, by account name and account.
void uploadedCreditAndCollection(ProcContext &ctx, const QVariantList &)
{
    ResultSet r = ctx.query(QStringLiteral(
        "SELECT AccountName, AccountNum, Class, BeginningBalance, AR, Collection "
        "FROM Billing__tbZevaCreditAndCollectionReportForQMS "
        "WHERE ReportMonth = (SELECT max(ReportMonth) FROM Billing__tbZevaCreditAndCollectionReportForQMS) "
        "ORDER BY AccountName, AccountNum"));
    r.columns = {QStringLiteral("AccountName"),      QStringLiteral("AccountNum"), QStringLiteral("Class"),
                 QStringLiteral("BeginningBalance"), QStringLiteral("AR"),         QStringLiteral("Collection")};
    ctx.addResult(std::move(r));
}

} // namespace

void registerAdditionalReportProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_Zeva_RepReceivableMovement"), 4, 4, repReceivableMovement,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("ZEVA_GetCompanyBalanceSOA"), 2, 2, companyBalance, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("ZEVA_LoadPostedSummaryLog"), 2, 2, loadPostedSummary, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("ZEVA_SavePostedSummaryLog"), 12, 12, savePostedSummary, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Zeva_Search_Upload_Data_For_tbZevaCreditAndCollectionReportForQMS_Main"),
                      0, 0, uploadedCreditAndCollection, ProcAccess::ReadOnly);
}

} // namespace srv
