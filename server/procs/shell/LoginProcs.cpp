// The login log: one row per run of the program, open (LogOutDate NULL)
// from start-up to exit.

#include "server/procs/shell/ShellArgs.h"
#include "server/procs/shell/ShellProcs.h"

namespace srv::shell {

namespace {

// The user's current login: the newest open row.
QVariant openRow(ProcContext &ctx, const QString &employeeId)
{
    return scalar(ctx,
                  QStringLiteral("SELECT rowid FROM Billing__tbBilling_UserLogin "
                                 "WHERE EmployeeID = ? AND LogOutDate IS NULL "
                                 "ORDER BY logsequence DESC, rowid DESC LIMIT 1"),
                  {employeeId});
}

// SP_Billing_UserLogin '<seq>','<Emp>', '<remarks>', '<login date>', '<workstation>'
void userLogin(ProcContext &ctx, const QVariantList &a)
{
    const QString proc = QStringLiteral("Billing..SP_Billing_UserLogin");
    const QString emp = trimmed(a, 1);
    if (emp.isEmpty())
        fail(proc, QStringLiteral("the employee code is empty"));

    // The caller proposes Max + 1 read earlier; another workstation may have
    // taken it meanwhile, so a taken or missing number becomes the next free one.
    QVariant seq;
    if (const auto n = parseInteger(a.value(0)); n && *n > 0) {
        const QVariant taken = scalar(
            ctx, QStringLiteral("SELECT 1 FROM Billing__tbBilling_UserLogin WHERE logsequence = ?"), {*n});
        if (taken.isNull())
            seq = *n;
    } else if (!trimmed(a, 0).isEmpty()) {
        fail(proc, QStringLiteral("login sequence '%1' is not a number").arg(text(a, 0)));
    }
    if (seq.isNull())
        seq = scalar(ctx, QStringLiteral("SELECT ifnull(max(logsequence), 0) + 1 FROM Billing__tbBilling_UserLogin"));

    // The workstation's date text; a form we cannot read takes the server's time.
    const auto parsed = parseDate(a.value(3));
    const QVariant loginDate = parsed && !parsed->isNull() ? *parsed : QVariant(ctx.now());

    ctx.exec(QStringLiteral("INSERT INTO Billing__tbBilling_UserLogin "
                            "(logsequence, EmployeeID, Remarks, LoginDate, LogOutDate, Workstation) "
                            "VALUES (?, ?, ?, ?, NULL, ?)"),
             {seq, emp, text(a, 2), loginDate, text(a, 4)});
    ResultSet r = oneRow({QStringLiteral("LogSequence")}, {seq});
    ctx.addResult(r);
}

// SP_Billing_UserLogin_Update '<Emp>': closes the user's open login.
void userLoginUpdate(ProcContext &ctx, const QVariantList &a)
{
    const QString emp = trimmed(a, 0);
    const QVariant row = openRow(ctx, emp);
    if (row.isNull())
        return;
    ctx.exec(QStringLiteral("UPDATE Billing__tbBilling_UserLogin SET LogOutDate = ? WHERE rowid = ?"),
             {ctx.now(), row});
}

// sp_Billing_UpdateLogRemarks '<Emp>', '<whole remarks text>'
void updateLogRemarks(ProcContext &ctx, const QVariantList &a)
{
    const QString emp = trimmed(a, 0);
    const QVariant row = openRow(ctx, emp);
    if (row.isNull())
        return;
    ctx.exec(QStringLiteral("UPDATE Billing__tbBilling_UserLogin SET Remarks = ? WHERE rowid = ?"),
             {text(a, 1), row});
}

} // namespace

void registerLoginProcedures()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("SP_Billing_UserLogin"), 5, 5, userLogin);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("SP_Billing_UserLogin_Update"), 1, 1,
                      userLoginUpdate);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Billing_UpdateLogRemarks"), 2, 2,
                      updateLogRemarks);
}

} // namespace srv::shell
