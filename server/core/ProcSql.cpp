#include "server/core/ProcSql.h"

#include "server/ProcRegistry.h"
#include "server/core/Sqlite.h"

#include <cstring>
#include <string>
#include <vector>

namespace srv {

namespace {

int firstWildcard(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            return i;
    }
    return -1;
}

} // namespace

bool hasLikeWildcard(const QString &text)
{
    return firstWildcard(text) >= 0;
}

void addLike(QStringList &where, QVariantList &params, const QString &column,
             const QString &pattern)
{
    if (pattern.isEmpty())
        return;
    where << QStringLiteral("tsql_like(%1, ?)").arg(column);
    params << pattern;
}

void addPrefix(QStringList &where, QVariantList &params, const QString &column,
               const QString &prefix)
{
    if (prefix.isEmpty())
        return;
    const int w = firstWildcard(prefix);
    const QString head = w < 0 ? prefix : prefix.left(w);
    if (!head.isEmpty()) {
        // Every text that begins with HEAD sorts at or after HEAD and before
        // HEAD followed by the highest character under the column's collation.
        where << QStringLiteral("%1 >= ?").arg(column) << QStringLiteral("%1 < ?").arg(column);
        params << head << QVariant(head + QChar(0xFFFF));
    }
    if (w >= 0)
        addLike(where, params, column, prefix + QLatin1Char('%'));
}

// The default for every context: one statement prepared for the call.
ResultSet ProcContext::queryShared(const QString &sql, const QVariantList &params)
{
    sqlite3 *conn = db();
    sq::Stmt stmt(conn, sql);
    sqlite3_stmt *s = stmt.get();
    if (params.size() != sqlite3_bind_parameter_count(s))
        throw SqlError(QStringLiteral("The statement takes %1 parameters, %2 given")
                           .arg(sqlite3_bind_parameter_count(s))
                           .arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        sq::bind(s, i + 1, params.at(i));
    ResultSet rows;
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i)
        rows.columns << QString::fromUtf8(sqlite3_column_name(s, i));
    // The previous row's text cells as UTF-8; the buffers keep their capacity.
    std::vector<std::string> lastText(static_cast<size_t>(n));
    std::vector<char> lastIsText(static_cast<size_t>(n), 0);
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            sq::fail(conn, rc);
        QVariantList row;
        row.reserve(n);
        const QVariantList *above = rows.rows.empty() ? nullptr : &rows.rows.back();
        for (int i = 0; i < n; ++i) {
            if (sqlite3_column_type(s, i) != SQLITE_TEXT) {
                lastIsText[size_t(i)] = 0;
                row << sq::column(s, i);
                continue;
            }
            const char *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
            const size_t len = size_t(sqlite3_column_bytes(s, i));
            std::string &prev = lastText[size_t(i)];
            if (above && lastIsText[size_t(i)] && prev.size() == len
                && std::memcmp(prev.data(), t, len) == 0) {
                row << above->at(i);
                continue;
            }
            row << QVariant(QString::fromUtf8(t, qsizetype(len)));
            prev.assign(t, len);
            lastIsText[size_t(i)] = 1;
        }
        rows.rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace srv
