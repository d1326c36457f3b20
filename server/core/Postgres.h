#pragma once
// The server on PostgreSQL: the same session interface as the embedded one,
// over libpq. Chosen by the connection setting (see docs/server.md).

#include "server/Server.h"

namespace srv {

// True when SETTING names a PostgreSQL database: a "postgresql://" (or
// "postgres://") address or a libpq keyword string ("host=... dbname=...").
// Anything else is a database file of the embedded server.
bool isPostgresSetting(const QString &setting);

// SETTING as it may be shown (a caption, a log, the connection string):
// a password given as a keyword or in the address is replaced by "***".
QString settingWithoutPassword(const QString &setting);

// Whether the database SETTING names holds this program's schema (true) or
// nothing at all (false), read without changing anything in it: no schema
// made, none brought up to date. Throws SqlError when it cannot connect,
// and with the session's own refusal when it holds another application's
// tables.
bool postgresHoldsOurs(const QString &setting);

// Throws SqlError unless the database SETTING names holds this program's
// schema: an empty one is refused, saying how it is made the program's
// (only zevaadmin create, or copy into it, does that), as is another
// application's (postgresHoldsOurs). Changes nothing.
void requirePostgresOurs(const QString &setting);

// Connects, creating the schema when the database is new.
std::unique_ptr<Session> openPostgres(const QString &setting);

// The exchanges SESSION has had so far that waited for the PostgreSQL
// server's answer (PQexec, a prepare, an execute, a pipeline's sync; the
// connection's own set-up not counted); 0 on the embedded server. For
// benches and tests.
long long roundTrips(const Session &session);

} // namespace srv
