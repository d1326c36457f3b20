#pragma once
// Where a report's rows come from: a command text in, one table of rows out,
// columns found by name in any letter case.

#include <QStringList>
#include "server/Rows.h"
#include <QVariantList>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

namespace report {

struct DataTable {
    QStringList columns;
    srv::Rows rows;
    int column(const QString &name) const; // -1 when absent
};

class DataSource {
public:
    virtual ~DataSource() = default;
    // Runs one data command; throws report::Error when it fails.
    virtual DataTable query(const QString &command) = 0;
    // The columns of the table at LOCATION when it holds a row; none when it
    // holds none or cannot be read (rows in memory have no archive).
    virtual QStringList heldColumns(const QString &location)
    {
        (void)location;
        return {};
    }
};

// Rows held in memory, for tests and previews: the first table whose key
// occurs in the command (any letter case) answers it. Every command is kept.
class MemoryDataSource : public DataSource {
public:
    void add(const QString &key, DataTable table);
    DataTable query(const QString &command) override;
    const QStringList &commands() const { return m_commands; }

private:
    std::vector<std::pair<QString, DataTable>> m_tables;
    QStringList m_commands;
};

// The program's shared database connection.
class ConnectionDataSource : public DataSource {
public:
    explicit ConnectionDataSource(db::Connection &connection) : m_connection(connection) {}
    DataTable query(const QString &command) override;
    QStringList heldColumns(const QString &location) override;

private:
    db::Connection &m_connection;
};

} // namespace report
