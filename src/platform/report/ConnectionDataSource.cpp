#include "platform/report/DataSource.h"

#include "platform/db/Connection.h"
#include "platform/report/Error.h"

namespace report {

DataTable ConnectionDataSource::query(const QString &command)
{
    try {
        db::Recordset rs = m_connection.execute(db::HandWritten(command));
        // A procedure may answer with several row sets; the report reads the
        // first one that has columns.
        while (rs.fieldCount() == 0 && rs.nextRecordset()) {
        }
        // The rows are taken over as they are, not copied.
        srv::ResultSet set = rs.takeCurrentSet();
        DataTable t;
        t.columns = std::move(set.columns);
        if (t.columns.isEmpty())
            return t;
        t.rows = std::move(set.rows);
        return t;
    } catch (const db::Error &e) {
        throw Error(QStringLiteral("The report's data command failed: %1").arg(e.message()));
    } catch (const srv::SqlError &e) {
        throw Error(QStringLiteral("The report's data command failed: %1").arg(e.message()));
    }
}

QStringList ConnectionDataSource::heldColumns(const QString &location)
{
    try {
        // The first row only: the table's indexes are not needed to find one.
        db::Recordset rs = m_connection.execute(db::HandWritten(QStringLiteral("SELECT TOP 1 * FROM ") + location));
        if (rs.eof())
            return {};
        return rs.takeCurrentSet().columns;
    } catch (const db::Error &) {
        return {};
    } catch (const srv::SqlError &) {
        return {};
    }
}

} // namespace report
