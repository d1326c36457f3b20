/*
 * Turns the arguments of a look-up call into plain values and the pieces of a WHERE clause.
 * Arguments are read by position, and a typed name can be split into its parts. The condition
 * builders then append SQL text to one list and values to another. Placeholders are matched by
 * position, so both lists must grow in the same order.
 */
#include "server/procs/lookup/SearchText.h"

#include "server/Server.h"
#include "server/core/Sqlite.h"

#include <cstring>
#include <string>
#include <vector>

namespace srv::lookup {

QString textArg(const QVariantList &args, int index)
{
    if (index < 0 || index >= args.size() || args.at(index).isNull())
        return QString();
    return args.at(index).toString();
}

long long intArg(const QVariantList &args, int index, const QString &what)
{
    if (index < 0 || index >= args.size() || args.at(index).isNull())
        return 0;
    const QVariant &v = args.at(index);
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // The round trip through an integer drops any fraction: 3.0 comes back equal and gives 3,
        // while 3.5 comes back as 3 and is refused.
        if (d == static_cast<double>(static_cast<long long>(d)))
            return static_cast<long long>(d);
        throw SqlError(QStringLiteral("%1 must be a whole number").arg(what));
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // Text must be an integer as written: " 42 " gives 42, but "12.0" is refused although the
    // double 12.0 passes. A number too large for 64 bits fails here too.
    const long long n = t.toLongLong(&ok);
    if (!ok)
        throw SqlError(QStringLiteral("%1 must be a whole number, not '%2'").arg(what, t));
    return n;
}

NameKey splitName(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    NameKey k;
    // value() yields an empty string past the end, so "CRUZ" alone leaves the first name empty.
    k.last = parts.value(0).trimmed();
    k.first = parts.value(1).trimmed();
    // A middle name typed with further commas keeps them.
    if (parts.size() > 2)
        k.middle = parts.mid(2).join(QLatin1Char(',')).trimmed();
    return k;
}

static int firstWildcard(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            return i;
    }
    return -1;
}

bool hasWildcard(const QString &text)
{
    return firstWildcard(text) >= 0;
}

void addPrefix(QStringList &where, QVariantList &params, const QString &column,
               const QString &prefix)
{
    if (prefix.isEmpty())
        return;
    // Only the text before the first pattern character can bound a key range. "SM%TH" gives the
    // range from "SM" plus LIKE "SM%TH%"; "%TH" has no head and gives the LIKE alone.
    const int w = firstWildcard(prefix);
    const QString head = w < 0 ? prefix : prefix.left(w);
    if (!head.isEmpty()) {
        // Every text that begins with HEAD sorts at or after HEAD and before
        // HEAD followed by the highest character under the column's collation.
        where << QStringLiteral("%1 >= ?").arg(column) << QStringLiteral("%1 < ?").arg(column);
        params << head << QVariant(head + QChar(0xFFFF));
    }
    if (w >= 0) {
        where << QStringLiteral("%1 LIKE ?").arg(column);
        params << QVariant(prefix + QLatin1Char('%'));
    }
}

void addEquals(QStringList &where, QVariantList &params, const QString &column,
               const QVariant &value)
{
    where << QStringLiteral("%1 = ?").arg(column);
    params << value;
}

ResultSet queryShared(ProcContext &ctx, const QString &sql, const QVariantList &params)
{
    // The session keeps the statement prepared and shares repeated texts.
    return ctx.query(sql, params);
}

} // namespace srv::lookup
