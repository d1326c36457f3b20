#pragma once
// What the embedded server plans for the statements a report or procedure
// sends: the statements are caught as they run, then each is planned again
// and a whole-table scan of a large table is reported.

#include <QRegularExpression>
#include <QStringList>
#include <sqlite3.h>

namespace receivablefixture {

struct Captured {
    QStringList sql;
};

inline int capture(unsigned type, void *ctx, void *p, void *)
{
    if (type == SQLITE_TRACE_STMT)
        if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p)))
            static_cast<Captured *>(ctx)->sql << QString::fromUtf8(sql);
    return 0;
}

// Plan lines that scan a line, visit, receivable or patient table whole
// (also under the aliases the statements give them, plus MOREALIASES,
// e.g. "o|d").
inline QStringList fullScans(sqlite3 *db, const QString &sql, const QString &moreAliases = QString())
{
    const QRegularExpression large(
        QStringLiteral("^SCAN (Billing__tbbilldailybill|Billing__tbbillopdailyout|Patient_Data__tbPatient|"
                       "Patient_Data__tbOutPatient|Billing__tbZevaMaster|Patient_Data__tbMaster|p|l|z|m%1)\\b")
            .arg(moreAliases.isEmpty() ? QString() : QLatin1Char('|') + moreAliases));
    const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("cannot plan: ") + sql};
    QStringList scans;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        if (large.match(detail).hasMatch())
            scans << detail;
    }
    sqlite3_finalize(st);
    return scans;
}

} // namespace receivablefixture
