#pragma once
// The stand-in for the hospital's user administration: the users of a
// database and their passwords (Argon2id hashes, as the log-in checks them).

#include <QString>

class QTextStream;

namespace admin {

// Writes the users of DATABASE (code, name, position, department, active,
// may open the user settings, whether a password is set) and whether the
// user-settings password and each supervisor code are set. Returns 0, or 1 with the reason on ERR.
int listUsers(const QString &database, QTextStream &out, QTextStream &err);

// Stores PASSWORD for user WHO, for the user-settings window when WHO is
// "settings", or a supervisor code ("commission", "maintenance",
// "package"; stored upper-cased, as its box reads it). An empty password is
// refused. Returns 0, or 1 with the reason
// on ERR (nothing is changed then).
int setPassword(const QString &database, const QString &who, const QString &password, QTextStream &out,
                QTextStream &err);

// Reads a new password: from a terminal without echo, asked twice (they
// must agree), or else the first line of standard input. False with the
// reason on ERR when there is none.
bool readNewPassword(const QString &who, QString &password, QTextStream &err);

} // namespace admin
