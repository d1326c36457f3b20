#pragma once
// The server's rules the layers above the platform use, reached through it:
// what names a PostgreSQL database and how it is shown, the aging classes,
// what a visit number says, the VAT rate.
// Each is the server's own function; this only hands it on.

#include "server/core/Money.h"

#include <QDate>
#include <QString>

#include <functional>

namespace srv {
class Session;
}

namespace db {

// Between the pieces of a housekeeping run, and after its last (END): the
// run's log copied into the database outside its pieces, a stop breaking
// it off (false then); see server/core/PieceLog.h.
bool tidyLog(srv::Session &session, bool end, const std::function<bool()> &stop);

// True when SETTING names a PostgreSQL database rather than a database file.
bool isPostgresSetting(const QString &setting);

// SETTING as it may be shown: a PostgreSQL password replaced by "***".
QString settingWithoutPassword(const QString &setting);

// Throws Error unless a PostgreSQL database SETTING names holds this
// program's schema: the program does not make its tables in an empty one
// (zevaadmin create or copy does) nor in another application's. A file is
// judged by the server as it opens it. Changes nothing.
void requireProgramDatabase(const QString &setting);

// The aging class as the ledger windows number it: 1 current to 5 for 120
// days on; 0 for no date or a date after ASOF.
int agingClass(const QDate &agesFrom, const QDate &asOf);

// True when IDNUM is an in-patient admission's number (all digits) by the
// procedures' own test; any other form is an out-patient consultation's.
// Blanks around a number read from a box do not count.
bool isInPatientNumber(const QString &idNum);
// The patient type a visit's number files it under: "I" or "O".
QString patientTypeOf(const QString &idNum);

// The VAT rate in percent (12), and what an amount that contains the VAT is
// divided by to take it out (1.12).
int vatPercent();
srv::Money vatDivisor();
// The VAT an amount (a doctor's fee) contains, to the cent: srv::vat::contained.
srv::Money vatContained(srv::Money amount);

// True when PASSWORD is the one whose Argon2id hash is HASH, as the log-in
// stores it; false for an empty or foreign hash, or when the check cannot
// run.
bool passwordMatches(const QString &hash, const QString &password);

// A supervisor code as its box compares it: trimmed, upper-cased; empty
// for what no box can type (the reason in WHY). The boxes hold at most
// supervisorCodeLength() characters.
QString supervisorCode(const QString &typed, QString *why = nullptr);
int supervisorCodeLength();

// The Argon2id hash of PASSWORD as the users' hashes are stored; empty when
// it cannot be made.
QString hashPassword(const QString &password);

} // namespace db
