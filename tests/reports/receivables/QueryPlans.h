#pragma once
// What the embedded server runs for a command, and the plan lines of it that
// read a line, visit, receivable or patient table whole: receivable reports
// must reach the large tables through an index.

#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "tests/support/TestLooks.h"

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

// Runs COMMAND on the shared connection (the embedded server) and returns,
// for every SELECT it sent that scans a large table whole, the scans and
// the statement; empty when every one went through an index.
inline QStringList fullScansOf(const QString &command)
{
    sqlite3 *db = SharedConnectionPtr()->session().handle();
    Captured c;
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, capture, &c);
    {
        // The test's own command: a call as it writes it, or a template's
        // query run outside the report engine.
        testsupport::query(*SharedConnectionPtr(), command);
    }
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    QStringList failures;
    for (const QString &sql : std::as_const(c.sql))
        if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            if (const QStringList scans = fullScans(db, sql); !scans.isEmpty())
                failures << scans.join(QLatin1String("; ")) + QLatin1String("\n    ") + sql;
    return failures;
}

// The same for every SELECT sent while RUN runs (a report laid out, a
// window's OK), with the scans of MOREALIASES too; with INSERTS, every
// INSERT ... SELECT as well.
template <class Run>
QStringList fullScansWhile(Run run, const QString &moreAliases = QString(), bool inserts = false)
{
    sqlite3 *db = SharedConnectionPtr()->session().handle();
    Captured c;
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, capture, &c);
    run();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    QStringList failures;
    for (const QString &sql : std::as_const(c.sql))
        if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            || (inserts && sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)
                && sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)))
            if (const QStringList scans = fullScans(db, sql, moreAliases); !scans.isEmpty())
                failures << scans.join(QLatin1String("; ")) + QLatin1String("\n    ") + sql;
    return failures;
}

} // namespace receivablefixture
