// Interest on an account's unpaid bills: the user's bills are staged, listed
// with the interest at a rate, and the marked ones charged. The interest is
// computed here only (simpleInterest), so the list, the printed list and the
// posting agree to the cent; a posting must carry exactly what the list showed.

#include "server/procs/collections/InterestCharge.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/PostingWindow.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;
using srv::collections::daysPast;
using srv::collections::simpleInterest;
using srv::reportdays::dayOf;

// What the account owes on the visit: its payer share, else the balance.
Money accountBalance(ProcContext &ctx, const Visit &visit, const QString &account)
{
    for (const PayerShare &s : payerShares(ctx, visit))
        if (s.account.trimmed().compare(account, Qt::CaseInsensitive) == 0)
            return s.hosp + s.fee;
    return visitFigures(ctx, visit).balance;
}

struct StagedBill {
    bool found = false;
    QString hospNum, idNum, name, account, include;
    Money balance = 0;
    Money base = 0;     // the balance less the interest already charged
    QDate from, asOf;   // the days the interest covers
    Money interest = 0;
};

// Where a visit's next interest starts: the later of the due date (the
// discharge date when the record has none) and how far its interest was
// charged. A charge recorded in tbZevaInterestCharged covered the days up
// to the staging day of its run, whatever date its line was posted under;
// one that was taken back (its lines net to nothing) covered none. A line
// charged before charges were recorded counts up to its own date. The
// visit's interest lines are read wherever they lie: housekeeping moves a
// settled visit's lines to the archive, and they still charged those days.
QDate interestStart(ProcContext &ctx, const Visit &visit, const QVariant &dcrDate)
{
    QDate from = dayOf(scalar(ctx, QStringLiteral("SELECT DueDate FROM Billing__tbZevaMaster WHERE IDNum = ?"),
                              {visit.idNum}));
    if (!from.isValid())
        from = dayOf(dcrDate);
    const LineQuery lines = visitLines(visit, QStringLiteral(" AND LGRP = 'I'"),
                                       QStringLiteral("IDNum, RefNum, NetAmount, TransDate"));
    const ResultSet charges = ctx.query(
        QStringLiteral("SELECT coalesce(l.RefNum, '') AS RefNum, sum(l.NetAmount) AS Charged, max(l.TransDate) AS LastLine, "
                       "max(c.ChargedThrough) AS ChargedThrough FROM %1 l "
                       "LEFT JOIN Billing__tbZevaInterestCharged c ON c.IDNum = l.IDNum AND c.RefNum = l.RefNum "
                       "GROUP BY coalesce(l.RefNum, '')")
            .arg(lines.sql),
        lines.params);
    for (const auto &row : charges.rows) {
        // A charge taken back charged nothing, recorded or not.
        if (moneyFromColumn(row.at(1)) <= 0)
            continue;
        const QDate covered = dayOf(row.at(3).isNull() ? row.at(2) : row.at(3));
        if (covered.isValid() && (!from.isValid() || covered > from))
            from = covered;
    }
    return from;
}

// The interest of one staged bill at the rate, up to the day the bills were
// staged: on the balance less the interest already charged, from where the
// visit's interest starts.
void computeInterest(ProcContext &ctx, StagedBill &bill, const QVariant &dcrDate, Money rate, const QDate &asOf)
{
    Visit visit;
    visit.idNum = bill.idNum;
    visit.inPatient = isInPatientNumber(bill.idNum);
    const Money already = sumAcrossArchive(ctx, lineKind(visit.inPatient), QStringLiteral("l.NetAmount"),
                                           QStringLiteral("l.IDNum = ? AND l.LGRP = 'I'"), {bill.idNum});
    bill.base = bill.balance - already;
    bill.from = interestStart(ctx, visit, dcrDate);
    bill.asOf = asOf;
    bill.interest = simpleInterest(bill.base, rate, daysPast(bill.from, asOf));
}

QList<StagedBill> stagedBills(ProcContext &ctx, const QString &emp, Money rate, const QString &idNum = QString())
{
    QString sql = QStringLiteral("SELECT HospNum, IDNum, PxName, AccountNum, Amount, Include, DcrDate "
                                 "FROM Billing__tbZevaWorkUnpaidBills WHERE EmployeeID = ?");
    QVariantList params{emp};
    if (!idNum.isEmpty()) {
        sql += QStringLiteral(" AND IDNum = ?");
        params << idNum;
    }
    const ResultSet r = ctx.query(sql + QStringLiteral(" ORDER BY PxName, IDNum"), params);
    QDate asOf = dayOf(
        scalar(ctx, QStringLiteral("SELECT AsOfDate FROM Billing__tbZevaWorkUnpaidBillsRun WHERE EmployeeID = ?"), {emp}));
    if (!asOf.isValid())
        asOf = dayOf(ctx.now());
    QList<StagedBill> out;
    for (const auto &row : r.rows) {
        StagedBill b;
        b.found = true;
        b.hospNum = str(row.at(0));
        b.idNum = str(row.at(1));
        b.name = str(row.at(2));
        b.account = str(row.at(3));
        b.balance = moneyFromColumn(row.at(4));
        b.include = str(row.at(5));
        computeInterest(ctx, b, row.at(6), rate, asOf);
        out << b;
    }
    return out;
}

// ZEVA_InsertUnpaidBills '<account>', '<Emp>', '<start>', '<end>': replaces
// the user's staged bills by the account's receivable visits discharged in
// the period on which the account still has something to pay.
void insertUnpaidBills(ProcContext &ctx, const QVariantList &a)
{
    const QString account = trimmed(a, 0);
    const QString emp = trimmed(a, 1);
    if (account.isEmpty())
        fail(ctx, QStringLiteral("the account is empty"));
    if (emp.isEmpty())
        fail(ctx, QStringLiteral("no user"));
    const QVariant start = date(ctx, a, 2, QStringLiteral("start date"));
    const QVariant end = date(ctx, a, 3, QStringLiteral("end date"));
    if (start.isNull() || end.isNull())
        fail(ctx, QStringLiteral("the discharge period needs both dates"));
    // Whole days: the window's "23:59:59.99" would leave out a discharge
    // stamped in the last milliseconds of the end day.
    const QString from = reportdays::dayStart(dayOf(start));
    const QString before = reportdays::dayAfter(dayOf(end));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkUnpaidBills WHERE EmployeeID = ?"), {emp});
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkUnpaidBillsRun (EmployeeID, AccountNum, AsOfDate) "
                            "VALUES (?, ?, ?) ON CONFLICT (EmployeeID) DO UPDATE SET "
                            "AccountNum = excluded.AccountNum, AsOfDate = excluded.AsOfDate"),
             {emp, account, ctx.now()});

    const ResultSet visits = ctx.query(
        QStringLiteral("SELECT z.IDNum, z.HospNum, z.DcrDate, z.AccountNum, %1 AS PxName "
                       "FROM Billing__tbZevaMaster z LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = z.HospNum "
                       "WHERE z.AccountNum = ? AND z.DcrDate >= ? AND z.DcrDate < ? ORDER BY z.DcrDate, z.IDNum")
            .arg(fullNameSql(u"m")),
        {account, from, before});
    for (const auto &v : visits.rows) {
        const Visit visit = findVisit(ctx, str(v.at(0)).trimmed());
        if (!visit.found)
            continue;
        const Money owed = accountBalance(ctx, visit, account);
        if (owed <= 0)
            continue;
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkUnpaidBills (EmployeeID, AccountNum, HospNum, IDNum, "
                                "PxName, DcrDate, Amount, Include) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {emp, str(v.at(3)), str(v.at(1)), visit.idNum, str(v.at(4)), v.at(2), moneyValue(owed), QString()});
    }
}

// ZEVA_LoadUnpaidBills '<Emp>', <rate in percent>: the user's staged bills
// with the interest at the rate.
void loadUnpaidBills(ProcContext &ctx, const QVariantList &a)
{
    const Money rate = money(ctx, a, 1, QStringLiteral("interest rate"));
    ResultSet out;
    out.columns = {QStringLiteral("HospNum"), QStringLiteral("IDNum"),    QStringLiteral("PxName"),
                   QStringLiteral("Amount"),  QStringLiteral("Interest"), QStringLiteral("Include")};
    for (const StagedBill &b : stagedBills(ctx, trimmed(a, 0), rate))
        out.rows.push_back({b.hospNum, b.idNum, b.name, moneyValue(b.balance), moneyValue(b.interest), b.include});
    ctx.addResult(out);
}

// ZEVA_ChargeInterestUnpaid '<HospNum>', '<IDNum>' , <interest>, '<Emp>',
//   '<posting date>', <rate>, <balance>: one 'IN' line for a staged bill,
// under "INT" + the posting date, dated that day, and the days it covered
// recorded. The interest and balance must be those the list gives now; a
// bill is charged once per posting date, never on a date after today.
void chargeInterestUnpaid(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 1);
    QString emp = trimmed(a, 3);
    const Money interest = money(ctx, a, 2, QStringLiteral("interest"));
    const Money rate = money(ctx, a, 5, QStringLiteral("interest rate"));
    const Money balance = money(ctx, a, 6, QStringLiteral("balance"));
    const QVariant posted = date(ctx, a, 4, QStringLiteral("posting date"));
    if (posted.isNull())
        fail(ctx, QStringLiteral("the posting date is empty"));
    // A line dated ahead would stand in the ledger before its day came.
    const QDate day = dayOf(posted);
    const QDate today = dayOf(ctx.now());
    if (day > today)
        fail(ctx, QStringLiteral("the posting date %1 is after today (%2); interest is posted on or before the day "
                                  "it is charged")
                       .arg(day.toString(QStringLiteral("MM/dd/yyyy")), today.toString(QStringLiteral("MM/dd/yyyy"))));
    emp = requireUser(ctx, emp);
    if (interest <= 0)
        fail(ctx, QStringLiteral("the interest must be above 0, not %1").arg(moneyText(interest)));
    const QList<StagedBill> staged = stagedBills(ctx, emp, rate, idNum);
    if (staged.isEmpty())
        fail(ctx, QStringLiteral("admission '%1' is not among the unpaid bills loaded by %2").arg(idNum, emp));
    const StagedBill &bill = staged.front();
    if (bill.balance != balance || bill.interest != interest)
        fail(ctx, QStringLiteral("admission '%1' has a balance of %2 and an interest of %3 at %4%, not %5 and %6; "
                                  "load the list again")
                       .arg(idNum, moneyText(bill.balance), moneyText(bill.interest), moneyText(rate),
                            moneyText(balance), moneyText(interest)));

    const Visit visit = requireVisit(ctx, bill.idNum);
    requirePostingDate(ctx, visit, posted, QStringLiteral("posting date"));
    // One charge per visit and posting date: one that stands under the
    // date's reference, wherever its lines lie. A charge taken back (its
    // lines net to nothing) charged nothing and does not hold the date.
    const QString refNum = QStringLiteral("INT") + day.toString(QStringLiteral("yyyyMMdd"));
    if (sumAcrossArchive(ctx, lineKind(visit.inPatient), QStringLiteral("l.NetAmount"),
                         QStringLiteral("l.IDNum = ? AND l.RefNum = ? AND l.RevenueID = 'IN'"), {visit.idNum, refNum})
        > 0)
        fail(ctx, QStringLiteral("interest was already charged to admission '%1' on %2")
                       .arg(visit.idNum, day.toString(QStringLiteral("MM/dd/yyyy"))));
    // A line dated before the days it covers would show in an aging of a
    // day on which nothing of it was owed yet (the same reason as the
    // refusal of a date after today).
    const QString mdy = QStringLiteral("MM/dd/yyyy");
    if (bill.from.isValid() && day <= bill.from)
        fail(ctx, QStringLiteral("the posting date %1 is before %2, the first day this interest covers (%2 to %3); "
                                  "interest is posted on or after the first day it is charged for")
                       .arg(day.toString(mdy), bill.from.addDays(1).toString(mdy), bill.asOf.toString(mdy)));

    const QString revenueId = QStringLiteral("IN");
    const RevenueCode rev = findRevenueCode(ctx, revenueId);
    LedgerLine line = visitLine(ctx, visit, revenueId, QString(), QStringLiteral("D"), rev);
    if (!trimmed(a, 0).isEmpty())
        line.hospNum = trimmed(a, 0);
    line.refNum = refNum;
    line.lgrp = QStringLiteral("I");
    line.amount = interest;
    line.accountNum = bill.account.isEmpty() ? visitAccount(ctx, visit) : bill.account;
    line.userId = emp;
    line.transDate = posted;
    // How far this charge went: the next run starts there, not at the line's
    // date. It takes the place of the record of a charge taken back under the
    // same reference (which covered no day). Written before the line, which
    // the guarded insert holds to what its record says was charged.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaInterestCharged (IDNum, RefNum, ChargedFrom, ChargedThrough, Rate, "
                            "Base, Interest, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                            "ON CONFLICT (IDNum, RefNum) DO UPDATE SET ChargedFrom = excluded.ChargedFrom, "
                            "ChargedThrough = excluded.ChargedThrough, Rate = excluded.Rate, Base = excluded.Base, "
                            "Interest = excluded.Interest, UserID = excluded.UserID, TransDate = excluded.TransDate"),
             {visit.idNum, refNum, bill.from.isValid() ? QVariant(reportdays::dayStart(bill.from)) : QVariant(),
              reportdays::dayStart(bill.asOf), moneyValue(rate), moneyValue(bill.base), moneyValue(interest), emp,
              ctx.now()});
    insertLine(ctx, visit.inPatient, line);
    refreshReceivable(ctx, visit.idNum, QVariant(), emp);
}

} // namespace

void registerInterestProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("ZEVA_InsertUnpaidBills"), 4, 4, insertUnpaidBills, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("ZEVA_LoadUnpaidBills"), 2, 2, loadUnpaidBills, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("ZEVA_ChargeInterestUnpaid"), 7, 7, chargeInterestUnpaid, ProcAccess::Writes);
}

} // namespace srv
