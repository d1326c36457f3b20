/*
 * Puts an open flag in front of one db::Recordset and checks it before each read or move. A caller
 * opens, reads through the forwarding methods and closes again, since a second open before that
 * throws. The two accessor functions hand out the same two objects to the whole program, so what
 * one caller leaves open, the next one meets.
 */
#include "dataaccess/SharedRecordset.h"

#include "platform/db/SharedConnection.h"

void SharedRecordset::open(const db::Command &command)
{
    if (m_open)
        throw db::Error(QStringLiteral("Operation is not allowed when the object is open."));
    // The result goes into a local first: if execute throws, or brings no row set, m_rows and
    // m_open stay as they were.
    db::Recordset rows = SharedConnection().execute(command);
    if (!rows.currentSet())
        return;
    m_rows = std::move(rows);
    m_open = true;
}

void SharedRecordset::openEmpty()
{
    if (m_open)
        throw db::Error(QStringLiteral("Operation is not allowed when the object is open."));
    // Holds one result set without rows, so reads pass requireOpen.
    m_rows = db::Recordset(std::vector<srv::ResultSet>{srv::ResultSet()});
    m_open = true;
}

void SharedRecordset::close()
{
    m_rows = db::Recordset();
    m_open = false;
}

void SharedRecordset::requireOpen() const
{
    if (!m_open)
        throw db::Error(QStringLiteral("Operation is not allowed when the object is closed."));
}

long SharedRecordset::recordCount() const
{
    requireOpen();
    return m_rows.recordCount();
}

bool SharedRecordset::eof() const
{
    requireOpen();
    return m_rows.eof();
}

void SharedRecordset::moveFirst()
{
    requireOpen();
    m_rows.moveFirst();
}

void SharedRecordset::moveNext()
{
    requireOpen();
    m_rows.moveNext();
}

QVariant SharedRecordset::value(const QString &column) const
{
    requireOpen();
    return m_rows.value(column);
}

QString SharedRecordset::text(const QString &column) const
{
    requireOpen();
    return m_rows.text(column);
}

const db::Recordset &SharedRecordset::rows() const
{
    requireOpen();
    return m_rows;
}

SharedRecordset &SearchRecordset()
{
    static SharedRecordset rs;
    return rs;
}

SharedRecordset &ProcedureRecordset()
{
    static SharedRecordset rs;
    return rs;
}

// Callers may still hold the shared object, so releasing it closes it
// rather than destroying it: the next user finds it closed, as new.
void ReleaseSearchRecordset()
{
    SearchRecordset().close();
}
