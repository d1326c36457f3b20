// The commission run's writes: the user's working table of fully paid
// admissions, the tagging of the period's exam lines of those admissions,
// the run's record and the last commission number. Each is one step of the
// caller's transaction; a refused step changes nothing.

#include "server/procs/dataaccess/DataAccessProcs.h"
#include "server/procs/rules/ReportDays.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/ProcArgs.h"

#include <QDate>

namespace srv::dataaccess {

namespace {

using lookup::intArg;
using lookup::textArg;

// A commission number: digits only, written with ten digits.
QString commissionNumber(const ProcContext &ctx, const QVariantList &args, int i)
{
    const QString text = textArg(args, i).trimmed();
    bool digits = !text.isEmpty() && text.size() <= 10;
    for (const QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        store::fail(ctx, QStringLiteral("'%1' is no commission number").arg(text));
    return text.rightJustified(10, QLatin1Char('0'));
}

QString revenueOf(long long type)
{
    switch (type) {
    case 1: return QStringLiteral("XR");
    case 2: return QStringLiteral("US");
    case 3: return QStringLiteral("CT");
    }
    throw SqlError(QStringLiteral("unknown search type '%1'").arg(type));
}

void insertCommission(ProcContext &ctx, const QVariantList &args)
{
    const QString number = commissionNumber(ctx, args, 0);
    const QVariant start = store::date(ctx, args, 1, QStringLiteral("start date"));
    const QVariant end = store::date(ctx, args, 2, QStringLiteral("ending date"));
    const QVariant run = store::date(ctx, args, 3, QStringLiteral("run date"));
    if (start.isNull() || end.isNull() || run.isNull())
        store::fail(ctx, QStringLiteral("the period and the run date are needed"));
    if (store::scalar(ctx, QStringLiteral("SELECT count(*) FROM Billing__tbZevaExamCommission WHERE CommissionNum = ?"),
                      {number})
            .toLongLong() > 0)
        store::fail(ctx, QStringLiteral("commission run %1 is already recorded").arg(number));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaExamCommission (CommissionNum, StartDate, EndingDate, Rundate, "
                            "runtime, RevenueID) VALUES (?, ?, ?, ?, ?, ?)"),
             {number, start, end, run, textArg(args, 4).trimmed(), textArg(args, 5).trimmed().toUpper()});
}

void addFullyPaid(ProcContext &ctx, const QVariantList &args)
{
    const QString emp = store::userArg(ctx, args, 1);
    const QString idNum = textArg(args, 0).trimmed();
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaReceivableVelmor (IDNum, EmployeeID) SELECT ?, ? "
                            "WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZevaReceivableVelmor "
                            "WHERE EmployeeID = ? AND IDNum = ?)"),
             {idNum, emp, emp, idNum});
}

void clearFullyPaid(ProcContext &ctx, const QVariantList &args)
{
    const QString emp = store::userArg(ctx, args, 0);
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaReceivableVelmor WHERE EmployeeID = ?"), {emp});
}

// The counter only moves forward: a number not after the stored one (a run
// that another workstation finished first) is refused.
void updateLastCommissionNumber(ProcContext &ctx, const QVariantList &args)
{
    const QString number = commissionNumber(ctx, args, 0);
    if (ctx.exec(QStringLiteral("UPDATE Billing__tbZevaLastCommissionNum SET LastCommissionNum = ? "
                                "WHERE coalesce(LastCommissionNum, '') < ?"),
                 {number, number}) != 1)
        store::fail(ctx, QStringLiteral("commission number %1 is not after the last one").arg(number));
}

// The period's untagged exam lines of the user's fully paid admissions.
// Refused when another run tagged some of them since they were selected.
void tagTransactions(ProcContext &ctx, const QVariantList &args)
{
    const QVariant start = store::date(ctx, args, 0, QStringLiteral("start date"));
    const QVariant end = store::date(ctx, args, 1, QStringLiteral("ending date"));
    if (start.isNull() || end.isNull())
        store::fail(ctx, QStringLiteral("both dates are needed"));
    const QString number = commissionNumber(ctx, args, 2);
    const QString revenue = revenueOf(intArg(args, 3, QStringLiteral("search type")));
    const QString emp = store::userArg(ctx, args, 4);
    const QString after = reportdays::dayOf(end.toString()).addDays(1).toString(Qt::ISODate);
    // Every admission the run found fully paid had exam lines left to tag
    // when it was selected. One with none left now was taken by a run of
    // another workstation that committed first: this run would be recorded
    // with nothing tagged, so it is refused whole.
    // An exam line moved to the archive with its settled visit is tagged there.
    const QString untagged = QStringLiteral(
        "IDNum = w.IDNum AND RevenueID = ? AND TransDate >= ? AND TransDate < ? AND coalesce(CommissionNum, '') = ''");
    const QVariantList period{revenue, start.toString().left(10), after};
    const store::LineQuery in = store::linesAcrossArchive(store::lineKind(true), untagged, period, QStringLiteral("LineID"));
    const store::LineQuery out = store::linesAcrossArchive(store::lineKind(false), untagged, period, QStringLiteral("LineID"));
    const ResultSet taken = ctx.query(
        QStringLiteral("SELECT w.IDNum FROM Billing__tbZevaReceivableVelmor w WHERE w.EmployeeID = ? "
                       "AND NOT EXISTS (SELECT 1 FROM %1 a) AND NOT EXISTS (SELECT 1 FROM %2 b) ORDER BY w.IDNum")
            .arg(in.sql, out.sql),
        QVariantList{emp} + in.params + out.params);
    if (!taken.rows.empty()) {
        QStringList admissions;
        for (const auto &r : taken.rows)
            admissions << r.at(0).toString().trimmed();
        store::fail(ctx, QStringLiteral("the exams of admission %1 were given a commission meanwhile by another "
                                              "run (another workstation); this run was not recorded. Process the "
                                              "period again.")
                                   .arg(admissions.join(QStringLiteral(", "))));
    }
    for (const bool inPatient : {true, false})
        store::stampLines(ctx, store::lineKind(inPatient), QStringLiteral("CommissionNum = ?"), {number},
                          QStringLiteral("RevenueID = ? AND TransDate >= ? AND TransDate < ? AND "
                                         "coalesce(CommissionNum, '') = '' AND IDNum IN "
                                         "(SELECT IDNum FROM Billing__tbZevaReceivableVelmor WHERE EmployeeID = ?)"),
                          {revenue, start.toString().left(10), after, emp});
}

} // namespace

void registerCommissionProcedures()
{
    const auto write = [](const char *name, int args, ProcFn fn) {
        registerProcedure(QStringLiteral("Billing"), QString::fromLatin1(name), args, args, std::move(fn),
                          ProcAccess::Writes);
    };
    write("sp_Zeva_Insert_Commission", 6, insertCommission);
    write("sp_zeva_insert_to_tbzevaReceivableVelmor", 2, addFullyPaid);
    write("sp_Zeva_Delete_tbZevaReceivableVelmor", 1, clearFullyPaid);
    write("sp_Zeva_Update_LastCommissionNum", 1, updateLastCommissionNumber);
    write("sp_Zeva_Tag_Transactions_To_Be_Given_Commission", 5, tagTransactions);
}

} // namespace srv::dataaccess
