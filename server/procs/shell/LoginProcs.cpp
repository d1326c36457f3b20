// The login log: one row per run of the program, open (LogOutDate NULL)
// from start-up to exit. Rows are known by their sequence number, which the
// login procedure keeps unique.

#include "server/procs/store/ProcArgs.h"
#include "server/procs/shell/ShellProcs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv::shell {

using namespace srv::store;

namespace {

// Changes the user's current login, the open row with the highest sequence,
// in one statement.
void updateOpenRow(ProcContext &ctx, const QString &employeeId, const QString &column,
                   const QVariant &value)
{
    ctx.exec(QStringLiteral("UPDATE Billing__tbBilling_UserLogin SET %1 = ? "
                            "WHERE EmployeeID = ? AND LogOutDate IS NULL AND logsequence = "
                            "(SELECT max(logsequence) FROM Billing__tbBilling_UserLogin "
                            "WHERE EmployeeID = ? AND LogOutDate IS NULL)")
                 .arg(column),
             {value, employeeId, employeeId});
}

// SP_Billing_UserLogin '<seq>','<Emp>', '<remarks>', '<login date>', '<workstation>'
void userLogin(ProcContext &ctx, const QVariantList &a)
{
    const QString emp = userArg(ctx, a, 1);

    // The caller proposes Max + 1 read earlier; another workstation may have
    // taken it meanwhile, so a taken or missing number becomes the next free one.
    QVariant seq;
    if (const auto n = parseInteger(a.value(0)); n && *n > 0) {
        const QVariant taken = scalar(
            ctx, QStringLiteral("SELECT 1 FROM Billing__tbBilling_UserLogin WHERE logsequence = ?"), {*n});
        if (taken.isNull())
            seq = *n;
    } else if (!trimmed(a, 0).isEmpty()) {
        fail(ctx, QStringLiteral("login sequence '%1' is not a number").arg(text(a, 0)));
    }

    // The workstation's date text; a form we cannot read takes the server's time.
    const auto parsed = parseDate(a.value(3));
    const QVariant loginDate = parsed && !parsed->isNull() ? *parsed : QVariant(ctx.now());

    const QVariantList values{emp, text(a, 2), loginDate, text(a, 4)};
    if (seq.isNull()) {
        seq = ctx.query(QStringLiteral("INSERT INTO Billing__tbBilling_UserLogin "
                                       "(logsequence, EmployeeID, Remarks, LoginDate, Workstation) "
                                       "SELECT coalesce(max(logsequence), 0) + 1, ?, ?, ?, ? "
                                       "FROM Billing__tbBilling_UserLogin RETURNING logsequence"),
                        values)
                  .rows.front()
                  .front();
    } else {
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbBilling_UserLogin "
                                "(logsequence, EmployeeID, Remarks, LoginDate, Workstation) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 QVariantList{seq} + values);
    }
    ResultSet r = oneRow({QStringLiteral("LogSequence")}, {seq});
    ctx.addResult(r);
}

// SP_Billing_UserLogin_Update '<Emp>': closes the user's open login.
void userLoginUpdate(ProcContext &ctx, const QVariantList &a)
{
    updateOpenRow(ctx, trimmed(a, 0), QStringLiteral("LogOutDate"), ctx.now());
}

// sp_Billing_UpdateLogRemarks '<Emp>', '<whole remarks text>'
void updateLogRemarks(ProcContext &ctx, const QVariantList &a)
{
    updateOpenRow(ctx, trimmed(a, 0), QStringLiteral("Remarks"), text(a, 1));
}

} // namespace

void registerLoginProcedures()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("SP_Billing_UserLogin"), 5, 5, userLogin, ProcAccess::Writes);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("SP_Billing_UserLogin_Update"), 1, 1,
                      userLoginUpdate, ProcAccess::Writes);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Billing_UpdateLogRemarks"), 2, 2,
                      updateLogRemarks, ProcAccess::Writes);
}

} // namespace srv::shell
