#pragma once
// The users' passwords as the log-in checks them: Argon2id hashes (libsodium
// crypto_pwhash_str), never the clear text. The demo builder and the
// administrator's tool store them here, on either engine.

#include <QString>

namespace srv {

class Session;

// How much work a stored hash costs to check. Interactive is what the
// program stores; Minimal (libsodium's least) is for test fixtures only, where
// hundreds of sign-ins would otherwise spend most of the test time hashing.
enum class HashCost { Interactive, Minimal };

// Argon2id (libsodium crypto_pwhash_str, interactive limits unless told).
QString hashPassword(const QString &password, HashCost cost = HashCost::Interactive);
bool passwordMatches(const QString &hash, const QString &password);

// Who the user-settings password belongs to, where a user code would go.
inline const QString SettingsPasswordOwner = QStringLiteral("settings");

// The supervisor codes, each kept beside the user-settings password in the
// settings row: the commission run, the maintenance runs, package editing.
inline const QString CommissionCodeOwner = QStringLiteral("commission");
inline const QString MaintenanceCodeOwner = QStringLiteral("maintenance");
inline const QString PackageCodeOwner = QStringLiteral("package");
bool isSupervisorCode(const QString &who);

// The one rule of a supervisor code, for the tool that stores it and the
// boxes that compare it: a box holds at most SupervisorCodeLength
// characters, and the code is what it holds, trimmed and upper-cased.
// What no box can type (empty once trimmed, a control character, longer
// than the box) gives an empty answer and the reason in WHY.
inline constexpr int SupervisorCodeLength = 40;
QString supervisorCode(const QString &typed, QString *why = nullptr);

// What is hashed for WHO: a supervisor code as the boxes compare it
// (supervisorCode; a code no box can type throws SqlError saying why), a
// password as typed.
QString storedForm(const QString &who, const QString &password);

// The statement that stores a hash (first parameter) for a user code,
// SettingsPasswordOwner or a supervisor code (second parameter), returning a
// row when it did; plain SQL both engines run.
QString passwordUpdateSql(const QString &who);

// Stores the hash of PASSWORD for WHO through SESSION; throws SqlError when
// there is no such user.
void storePassword(Session &session, const QString &who, const QString &password,
                   HashCost cost = HashCost::Interactive);

} // namespace srv
