#pragma once
// The server/schema/*.sql files, embedded at build time (generated source).

#include <vector>

namespace srv {

struct SchemaFile {
    const char *name; // "Billing.sql"
    const char *sql;
};

// The files as the engines run them and record them (their checksums are
// of this text): each "{LineFigures}" line replaced by the line tables'
// generated columns, srv::linesign::lineFiguresSql() (core/LineSign.h).
const std::vector<SchemaFile> &embeddedSchema();

// The files as written, placeholders and all (the generated source).
const std::vector<SchemaFile> &schemaSources();

} // namespace srv
