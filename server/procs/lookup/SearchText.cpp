#include "server/procs/lookup/SearchText.h"

#include "server/Server.h"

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
        if (d == static_cast<double>(static_cast<long long>(d)))
            return static_cast<long long>(d);
        throw SqlError(QStringLiteral("%1 must be a whole number").arg(what));
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    if (!ok)
        throw SqlError(QStringLiteral("%1 must be a whole number, not '%2'").arg(what, t));
    return n;
}

NameKey splitName(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    NameKey k;
    k.last = parts.value(0).trimmed();
    k.first = parts.value(1).trimmed();
    // A middle name typed with further commas keeps them.
    if (parts.size() > 2)
        k.middle = parts.mid(2).join(QLatin1Char(',')).trimmed();
    return k;
}

void addEquals(QStringList &where, QVariantList &params, const QString &column,
               const QVariant &value)
{
    where << QStringLiteral("%1 = ?").arg(column);
    params << value;
}

} // namespace srv::lookup
