#include "server/core/ProcSql.h"

#include "server/ProcRegistry.h"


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

// The session keeps every statement prepared and lets a text cell equal to the
// one above share its string, so the shared form is the plain query.
ResultSet ProcContext::queryShared(const QString &sql, const QVariantList &params)
{
    return query(sql, params);
}

std::vector<ResultSet> ProcContext::queryAll(const std::vector<Query> &queries, const EachResult &each)
{
    std::vector<ResultSet> sets;
    sets.reserve(queries.size());
    for (const Query &q : queries) {
        sets.push_back(query(q.first, q.second));
        if (each)
            each(sets.size() - 1, sets.back());
    }
    return sets;
}

std::vector<long long> ProcContext::execAll(const std::vector<Query> &statements)
{
    std::vector<long long> changes;
    changes.reserve(statements.size());
    for (const Query &q : statements)
        changes.push_back(exec(q.first, q.second));
    return changes;
}

} // namespace srv
