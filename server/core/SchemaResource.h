#pragma once
// The server/schema/*.sql files, embedded at build time (generated source).

#include <vector>

namespace srv {

struct SchemaFile {
    const char *name; // "Billing.sql"
    const char *sql;
};

const std::vector<SchemaFile> &embeddedSchema();

} // namespace srv
