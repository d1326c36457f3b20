#include "platform/report/DataSource.h"

#include "platform/db/Connection.h"
#include "platform/report/Error.h"

namespace report {

DataTable ConnectionDataSource::query(const QString &command)
{
    try {
        db::Recordset rs = m_connection.execute(command);
        // A procedure may answer with several row sets; the report reads the
        // first one that has columns.
        while (rs.fieldCount() == 0 && rs.nextRecordset()) {
        }
        DataTable t;
        const int n = rs.fieldCount();
        for (int i = 0; i < n; ++i)
            t.columns << rs.fieldName(i);
        if (n == 0)
            return t;
        t.rows.reserve(size_t(std::max(0L, rs.recordCount())));
        for (; !rs.eof(); rs.moveNext()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << rs.value(i);
            t.rows.push_back(std::move(row));
        }
        return t;
    } catch (const db::Error &e) {
        throw Error(QStringLiteral("The report's data command failed: %1").arg(e.message()));
    } catch (const srv::SqlError &e) {
        throw Error(QStringLiteral("The report's data command failed: %1").arg(e.message()));
    }
}

} // namespace report
