#pragma once
// The user's rights: the flag row of this program in
// Billing..tbFinancialUserSettings turned into enabled and disabled controls
// of the main window and the patient ledger.

#include <QHash>
#include <QString>
#include <memory>

class Statement;

namespace db {
class Connection;
}

// What the shell reads of the logged-in user. The default reads the login
// component's CurrentUser (before start-up has made it: the login variables
// and the shared connection); tests put their own in place.
class ShellUser {
public:
    virtual ~ShellUser();
    virtual QString employeename() const;
    virtual QString ServerName() const;
    virtual QString employeecode() const;
    virtual bool CheckUserSettings() const;
    virtual db::Connection &SQLCONNECTION() const;
};

ShellUser &shellUser();
// Installs `user` (nullptr: the default) and returns the one before.
std::shared_ptr<ShellUser> setShellUser(std::shared_ptr<ShellUser> user);

// Form type of this program's rights row.
inline const QString RightsFormType = QStringLiteral("3");

// The flags of the user's rights row of form type `FormType`, by column
// (NULL reads as false); empty when there is no row. Database errors reach
// the caller as db::Error.
QHash<QString, bool> ReadUserRights(const QString &UserID, const QString &FormType);

// The main window's menus and toolbar buttons by the one enable rule of the
// commands (rights, window present), and the ledger's late-charge box when
// the ledger is open. With no row: every item a right governs is disabled.
// Database errors reach the caller as db::Error.
void ApplyUserRights(const QString &UserID, const QString &FormType);

// The patient ledger's rights buttons (cmdOptions) and late-charge box.
// Always reads the row of form type "3".
void ApplyLedgerRights(const QString &UserID, const QString &FormType);

// Disables every control both procedures set (used when the rights cannot
// be read: no right is granted on a failed read).
void DisableAllRights();

// The text of the rights query.
Statement RightsQuery(const QString &UserID, const QString &FormType);
