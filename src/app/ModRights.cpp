/*
 * Reads one row of yes/no columns for a user and enables or disables the controls those columns
 * govern. The row comes over the connection of the current ShellUser, which setShellUser can
 * replace. ApplyUserRights turns the row into a hash by column name for the main window, while
 * ApplyLedgerRights reads its columns straight into the ledger's buttons. A missing row or column
 * grants nothing, and DisableAllRights uses that same path by passing an empty hash and a null
 * row.
 */
#include "app/ModRights.h"

#include "app/AppGlobals.h"
#include "app/TopServices.h"
#include "platform/components/registry/Components.h"
#include "platform/db/Connection.h"
#include "platform/runtime/ProcCall.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/Numeric.h"

#include <QAction>
#include <QCheckBox>

using namespace forms;

// --- the logged-in user -------------------------------------------------------

// The login component's CurrentUser once start-up has created it; before
// that the login variables and the shared connection.
ShellUser::~ShellUser() = default;
QString ShellUser::employeename() const { return CurrentUser ? CurrentUser->employeename : QString(); }
QString ShellUser::ServerName() const { return CurrentUser ? CurrentUser->ServerName : QString(); }
QString ShellUser::employeecode() const { return CurrentUser ? CurrentUser->employeecode : EmployeeCode; }
bool ShellUser::CheckUserSettings() const { return CurrentUser && CurrentUser->CheckUserSettings; }
db::Connection &ShellUser::SQLCONNECTION() const
{
    // The login component can exist before its connection does, so both are tested before the
    // shared connection is used instead.
    if (CurrentUser && CurrentUser->SQLCONNECTION)
        return *CurrentUser->SQLCONNECTION;
    return SharedConnection();
}

namespace {

// Holds the one current user. It starts with a default object and setShellUser never stores null,
// so shellUser can dereference it without a test.
std::shared_ptr<ShellUser> &userSlot()
{
    static std::shared_ptr<ShellUser> user = std::make_shared<ShellUser>();
    return user;
}

// Ties one rights column to the ledger buttons it governs; one column may govern several, as
// "UpdateBill" does with buttons 3 and 14.
struct LedgerRight {
    const char *column;
    QList<int> buttons; // cmdOptions indexes
};

const QList<LedgerRight> &ledgerRights()
{
    static const QList<LedgerRight> rights = {
        {"RecomputeBill", {10}}, {"SOA", {0}},          {"UpdateBill", {3, 14}},
        {"Reports", {4}},        {"AdjustBill", {8}},   {"PartitionAccount", {11}},
    };
    return rights;
}

// A flag column read as a Boolean; NULL grants nothing.
bool flagOf(const db::Recordset &rs, const char *column)
{
    return FlagValue(rs.value(QString::fromLatin1(column)));
}

// A null row gives an empty hash, and looking up a name that is not in it yields false, so "no
// row" and "no right" come out the same.
QHash<QString, bool> rightsOf(const db::Recordset *row)
{
    QHash<QString, bool> out;
    if (!row)
        return out;
    for (int i = 0; i < row->fieldCount(); ++i) {
        const QString name = row->fieldName(i);
        out.insert(name, flagOf(*row, name.toLatin1().constData()));
    }
    return out;
}

void setMainRights(const QHash<QString, bool> &rights)
{
    if (forms::Form *m = forms::form(QStringLiteral("frmMain")); m && m->isLoaded())
        top::ApplyCommandStates(*m, rights);
}

// Gives null for a ledger that exists but is not loaded, so callers need only the one test.
forms::Form *loadedLedger()
{
    forms::Form *ledger = forms::form(QStringLiteral("frmPatientsLedger"));
    return ledger && ledger->isLoaded() ? ledger : nullptr;
}

void setLateCharges(forms::Form *ledger, bool on)
{
    if (!ledger)
        return;
    if (auto *chk = qobject_cast<QWidget *>(ledger->control(QStringLiteral("chkLateCharges"))))
        setEnabled(chk, on);
}

// Sets each button both ways, so a right withdrawn since the last call is taken away again. A null
// row turns everything off. The ledger itself must not be null.
void setLedgerRights(forms::Form *ledger, const db::Recordset *row)
{
    for (const LedgerRight &r : ledgerRights()) {
        const bool on = row && flagOf(*row, r.column);
        for (int i : r.buttons)
            if (auto *w = qobject_cast<QWidget *>(ledger->control(elementName(QStringLiteral("cmdOptions"), i))))
                setEnabled(w, on);
    }
    setLateCharges(ledger, row && flagOf(*row, "OpenLateCharge"));
}

} // namespace

// The reference stays good only while that user is installed or otherwise owned, so fetch it anew
// after setShellUser instead of keeping it.
ShellUser &shellUser() { return *userSlot(); }

std::shared_ptr<ShellUser> setShellUser(std::shared_ptr<ShellUser> user)
{
    // This copy keeps the replaced user alive for the caller, who can hand it back later to
    // restore it.
    auto old = userSlot();
    userSlot() = user ? std::move(user) : std::make_shared<ShellUser>();
    return old;
}

Statement RightsQuery(const QString &UserID, const QString &FormType)
{
    // The two values fill the question marks in order: user first, then form type.
    return Statement("Select * From BILLING..tbFinancialUserSettings WHERE UserID = ? and FormType = ?", {UserID, FormType});
}

QHash<QString, bool> ReadUserRights(const QString &UserID, const QString &FormType)
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(RightsQuery(UserID, FormType));
    return rightsOf(rs.eof() ? nullptr : &rs);
}

void ApplyUserRights(const QString &UserID, const QString &FormType)
{
    const QHash<QString, bool> rights = ReadUserRights(UserID, FormType);
    // A main window not loaded yet applies the rights when it is activated.
    setMainRights(rights);
    // A ledger that is not open sets its own rights when it is activated;
    // loading it here unseen would run its load without an admission.
    setLateCharges(loadedLedger(), rights.value(QStringLiteral("OpenLateCharge")));
}

void ApplyLedgerRights(const QString &UserID, const QString &FormType)
{
    Q_UNUSED(FormType) // the ledger always reads this program's row
    db::Recordset rs = shellUser().SQLCONNECTION().execute(RightsQuery(UserID, RightsFormType));
    forms::Form *ledger = forms::form(QStringLiteral("frmPatientsLedger"));
    if (!ledger)
        return;
    setLedgerRights(ledger, rs.eof() ? nullptr : &rs);
}

void DisableAllRights()
{
    setMainRights({});
    if (forms::Form *ledger = loadedLedger())
        setLedgerRights(ledger, nullptr);
}
