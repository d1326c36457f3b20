/*
 * Small helpers between procedures and the tables: they flatten NULL and missing rows into empty
 * values, build one-row results, and throw a ledger refusal without a procedure name.
 */
#include "server/procs/store/Queries.h"

namespace srv::store {

QString str(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString str(const Cell &c)
{
    // Other cells go through a variant, so a NULL one ends as empty text.
    return c.isText() ? c.toString() : str(c.toVariant());
}

QVariant scalar(ProcContext &ctx, const QString &sql, const QVariantList &params)
{
    const ResultSet r = ctx.query(sql, params);
    // A NULL in the column and a missing row look the same to the caller.
    if (r.rows.empty() || r.rows.front().isEmpty())
        return QVariant();
    return r.rows.front().front();
}

ResultSet oneRow(const QStringList &columns, const QVariantList &values)
{
    ResultSet r;
    r.columns = columns;
    r.rows.push_back(values);
    return r;
}

QVariant moneyValue(Money m)
{
    return moneyStored(m);
}

void refuseLine(const QString &problem)
{
    throw SqlError(problem);
}

} // namespace srv::store
