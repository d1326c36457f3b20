/*
 * Finds columns by name and answers commands from tables held in memory, noting each command
 * before the lookup so that a failed one is kept too.
 */
#include "platform/report/DataSource.h"

#include "platform/report/Error.h"

namespace report {

int DataTable::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void MemoryDataSource::add(const QString &key, DataTable table)
{
    m_tables.emplace_back(key, std::move(table));
}

DataTable MemoryDataSource::query(const QString &command)
{
    m_commands << command;
    // Keys are tried in the order added, so a longer key must be added before a shorter one it
    // contains.
    for (const auto &[key, table] : m_tables)
        if (command.contains(key, Qt::CaseInsensitive))
            return table;
    throw Error(QStringLiteral("No data for the command: %1").arg(command));
}

} // namespace report
