#pragma once
// The demo hospital: code files, users, patients, visits and their ledger in
// every state the windows and reports show. Follows docs/data-model.md.

#include <QDate>
#include <QList>
#include <QString>

#include "server/core/Passwords.h"

class QTextStream;
struct sqlite3;

namespace srv {
class Session;
}

namespace demo {

struct DemoOptions {
    quint32 seed = 20240630;
    int patients = 300;
    // The demo's "today": visits, receipts and invoices lie before it.
    // Invalid means 30 June 2024, so the content never depends on the clock.
    QDate today;
};

struct DemoUser {
    QString employeeId;
    QString lastName;
    QString firstName;
    QString middleName;
    QString position;
    QString departmentId;
    bool canEditUserSettings = false;
};

struct Credential {
    QString who;      // employee code, or "settings" for the user-settings password
    QString password;
};

// The users fillDemoData creates (their rights depend on the position).
QList<DemoUser> demoUsers();

// Fills a database that holds the schema and no data, in one transaction.
// The same options give the same rows, except password hashes: users get a
// hash that matches no password until setPassword or assignRandomPasswords.
void fillDemoData(sqlite3 *db, const DemoOptions &options = {});
void fillDemoData(srv::Session &session, const DemoOptions &options = {});

// The passwords' hashes are the server's (server/core/Passwords.h); the
// names stay here for the demo's callers.
using srv::HashCost;
using srv::hashPassword;
using srv::passwordMatches;

// Stores the hash of PASSWORD for a user ("settings" = the user-settings
// password; "commission", "maintenance", "package" = a supervisor code).
void setPassword(sqlite3 *db, const QString &who, const QString &password,
                 HashCost cost = HashCost::Interactive);

// Gives every demo user, the user-settings window and each supervisor code a
// random password (libsodium randombytes) and stores only the hashes;
// returns the clear texts so the caller can show them once.
QList<Credential> assignRandomPasswords(sqlite3 *db);

// Creates FILE with the schema and the demo content when it does not exist,
// and writes the new passwords to OUT. An existing file is left alone.
// Returns true when the file was created. The file is built under a
// temporary name beside it and renamed when complete; it and the folders
// made for it are readable by the owner only.
bool createDemoDatabase(const QString &file, QTextStream &out);

// Creates FOLDER and its missing parents readable by the owner only (0700).
void makePrivateFolder(const QString &folder);

} // namespace demo
