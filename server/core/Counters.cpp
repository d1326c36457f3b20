/*
 * Draws the next number of a series by raising a counter column and reading the new value back in
 * the same statement.
 */
#include "server/core/Counters.h"

#include <QRegularExpression>

namespace srv {

long long nextCounter(ProcContext &ctx, const QString &table, const QString &column, long long step)
{
    // Both names go into the SQL as text, which parameters cannot carry, so only plain identifiers
    // pass.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!name.match(table).hasMatch() || !name.match(column).hasMatch())
        throw SqlError(QStringLiteral("Invalid counter name '%1.%2'.").arg(table, column));
    // A NULL counter counts as 0: with a step of 5 it becomes 5.
    const ResultSet r = ctx.query(
        QStringLiteral("UPDATE %1 SET %2 = coalesce(%2, 0) + ? RETURNING %2").arg(table, column), {step});
    if (!r.rows.empty())
        return r.rows.front().front().toLongLong();
    ctx.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {step});
    return step;
}

} // namespace srv
