#pragma once
// Login component: the login dialog, the user's identity and the program's
// one database connection. Passwords are checked against the Argon2id hashes
// of password..tbpasswordmain and are never kept, logged or passed on.

#include "platform/db/Connection.h"

#include <QString>
#include <functional>
#include <memory>

class clsCurrentUser {
public:
    virtual ~clsCurrentUser() = default;

    // The database the login opens. Set by the program before ShowMain.
    QString DatabaseFile;
    // Department code of the program the user logs into ("7" here); users
    // of department "00" may log into every program.
    QString PasswordDeptCode;

    // Opens the database and shows the modal login dialog; returns when it
    // closes. Connected tells whether the user logged in. A database that
    // cannot be opened throws db::Error.
    virtual void ShowMain();

    // Checks a user code and password; on success fills the identity,
    // shares the connection (SharedConnectionPtr()) and sets Connected.
    // On failure `why` gets the text to show. Needs the opened database.
    // Failures are logged per user code (password..tbLoginAttempt); after 5
    // in a row the code is refused for a minute, doubling with each further
    // failure (at most an hour). An unknown code takes as long as a known one.
    bool Login(const QString &userCode, const QString &password, QString *why = nullptr);

    // Opens DatabaseFile (done by ShowMain; tests may call it directly). A
    // database without users throws db::Error saying how to recover.
    void openDatabase();

    bool Connected = false;
    QString employeecode;
    QString employeename; // "FIRST M. LAST"
    QString Position;
    QString UserId;
    QString ServerName; // the database the user is logged into
    bool CheckUserSettings = false;
    std::shared_ptr<db::Connection> SQLCONNECTION;

    // The report log-on password: the embedded server needs none, so none is
    // ever held.
    QString serverpassword() const { return QString(); }

    // How ShowMain asks for the login: the window frmLogin unless a test sets
    // its own (which calls Login itself). Returns the old one; an empty
    // function restores the window.
    using LoginDialog = std::function<void(clsCurrentUser &)>;
    static LoginDialog setLoginDialog(LoginDialog dialog);

private:
    // The user's identity from the checked row; shares the connection.
    bool connect(const db::Recordset &row);
    // One row of the log-in log: F failed, L refused while locked, S success.
    void logAttempt(const QString &code, const QString &outcome);
    std::shared_ptr<db::Connection> m_pending; // opened, not yet logged in
};
