// User rights: the flag row per user and program, and the user search of the
// user-settings window.

#include "server/procs/store/ProcArgs.h"
#include "server/procs/shell/ShellProcs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv::shell {

using namespace srv::store;

namespace {

// Flag columns in the order the save procedure takes them.
const QStringList &flagColumns()
{
    // The order is a contract with saveUserSettings, which pairs flag number i + 1 with entry i.
    // It needs exactly 32 entries, and moving one would store a right under another column's name.
    static const QStringList cols = {
        QStringLiteral("Verify"),         QStringLiteral("Reports"),          QStringLiteral("BuildFile"),
        QStringLiteral("Discharge"),      QStringLiteral("Consolidate"),      QStringLiteral("PartitionAccount"),
        QStringLiteral("UpdateAccount"),  QStringLiteral("SOA"),              QStringLiteral("UpdateBill"),
        QStringLiteral("AdjustBill"),     QStringLiteral("ClearanceSlip"),    QStringLiteral("ClearanceOverride"),
        QStringLiteral("HPBS"),           QStringLiteral("RevokeHBPS"),       QStringLiteral("PaymentRequest"),
        QStringLiteral("ComputeDiscount"), QStringLiteral("ORCancellation"),  QStringLiteral("Refund"),
        QStringLiteral("ComputerizedOR"), QStringLiteral("ManualOR"),         QStringLiteral("TemporaryOR"),
        QStringLiteral("MasterFile"),     QStringLiteral("PatientLedger"),    QStringLiteral("Allocation"),
        QStringLiteral("Blocklist"),      QStringLiteral("ManualAR"),         QStringLiteral("CIFile"),
        QStringLiteral("RecomputeBill"),  QStringLiteral("Flag29"),           QStringLiteral("Flag30"),
        QStringLiteral("Flag31"),         QStringLiteral("OpenLateCharge")};
    return cols;
}

// spBilling_SaveUserSettings '<UserID>',f1,...,f28,'<FormType>', f29,f30,f31,f32
void saveUserSettings(ProcContext &ctx, const QVariantList &a)
{
    // Rights belong to a user on file.
    const QString userId = userArg(ctx, a, 0);
    // The 28 flags at positions 1 to 28 push the form type to position 29.
    const QString formType = trimmed(a, 29);
    // The form type is half of the row's key, so one user can hold separate flag rows for 1, 2 and
    // 3.
    if (formType != QLatin1String("1") && formType != QLatin1String("2") && formType != QLatin1String("3"))
        fail(ctx, QStringLiteral("form type '%1' is not 1, 2 or 3").arg(text(a, 29)));

    // Values bind by position, so this list must keep the order of the INSERT's columns: UserID,
    // FormType, then the flags.
    QVariantList values{userId, formType};
    QStringList placeholders{QStringLiteral("?"), QStringLiteral("?")};
    QStringList updates;
    for (int i = 0; i < 32; ++i) {
        // For example, i = 27 reads position 28, i = 28 skips to 30, and i = 31 reads the last
        // one, 33.
        const int pos = i < 28 ? i + 1 : i + 2; // the form type sits between flags 28 and 29
        values << flag(ctx, a, pos, QStringLiteral("flag %1 (%2)").arg(i + 1).arg(flagColumns().at(i)));
        placeholders << QStringLiteral("?");
        // Column names cannot be bound as parameters, so they are put into the SQL text; they come
        // from flagColumns, not from the caller.
        updates << QStringLiteral("%1 = excluded.%1").arg(flagColumns().at(i));
    }
    // The first save for a user and form type inserts a row; later ones overwrite all 32 flags
    // with the values just sent (excluded). The conflict target needs a unique index on the two
    // key columns.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbFinancialUserSettings (UserID, FormType, %1) VALUES (%2) "
                            "ON CONFLICT (UserID, FormType) DO UPDATE SET %3")
                 .arg(flagColumns().join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")),
                      updates.join(QStringLiteral(", "))),
             values);
}

// spBilling_SearchFinancialUsers '<department code>','<code or last-name prefix>'
// Users of that program (or of every program, '00'); an exact code first,
// then last names that begin with the text.
void searchFinancialUsers(ProcContext &ctx, const QVariantList &a)
{
    const QString dept = trimmed(a, 0);
    const QString search = trimmed(a, 1);
    ResultSet out;
    out.columns = {QStringLiteral("EmployeeID"), QStringLiteral("employeename"), QStringLiteral("Position")};
    // An empty text would equal every last name's zero-length prefix and list the whole program,
    // so it gets the headings without rows.
    if (search.isEmpty()) {
        ctx.addResult(out);
        return;
    }
    // The prefix is cut to the length of the search text, so 'cru' compares 3 letters and finds
    // 'Cruz'. Unlike with LIKE, a % or _ in the text has no special meaning. A NULL isActive
    // counts as active.
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT employeeid, Position, CASE WHEN employeeid = ? THEN 0 ELSE 1 END AS exact "
                       "FROM password__tbpasswordmain "
                       "WHERE (departmentid = ? OR departmentid = '00') AND coalesce(isActive, 1) <> 0 "
                       "AND (employeeid = ? OR upper(substr(lastname, 1, ?)) = upper(?)) "
                       "ORDER BY exact, lastname, firstname, employeeid"),
        {search, dept, search, search.size(), search});
    // The exact column serves only the sort and is not copied out.
    for (const auto &row : r.rows) {
        const QString id = row.at(0).toString();
        out.rows.push_back({id, employeeName(ctx, id), row.at(1)});
    }
    ctx.addResult(out);
}

} // namespace

void registerRightsProcedures()
{
    // 34 values are the user, 32 flags and the form type.
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("spBilling_SaveUserSettings"), 34, 34,
                      saveUserSettings, ProcAccess::Writes);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("spBilling_SearchFinancialUsers"), 2, 2,
                      searchFinancialUsers, ProcAccess::ReadOnly);
}

} // namespace srv::shell
