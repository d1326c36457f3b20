#include "server/procs/store/ProcArgs.h"
#include "server/procs/rules/ReportDays.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace srv::store {

void fail(const QString &procedure, const QString &problem)
{
    // Outside the engine (no label) the engine's own label is added anyway.
    if (procedure.isEmpty())
        throw SqlError(problem);
    throw SqlError(procedure + ": " + problem);
}

void fail(const ProcContext &ctx, const QString &problem)
{
    fail(ctx.procedure(), problem);
}

QString text(const QVariantList &args, int i)
{
    if (i < 0 || i >= args.size() || args.at(i).isNull())
        return QString();
    const QVariant &v = args.at(i);
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QString trimmed(const QVariantList &args, int i)
{
    return text(args, i).trimmed();
}

bool isNull(const QVariantList &args, int i)
{
    return i < 0 || i >= args.size() || args.at(i).isNull();
}

MoneyParsed parseMoney(const QVariant &value)
{
    if (value.isNull())
        return {MoneyRead::Ok, 0};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return moneyFromValue(value.toLongLong());
    case QMetaType::Double:
        return moneyFromDouble(value.toDouble(), false);
    default:
        break;
    }
    const QString s = value.toString();
    if (s.trimmed().isEmpty())
        return {MoneyRead::Ok, 0};
    return parseMoneyText(s, false);
}

Money money(const QString &procedure, const QVariantList &args, int i, const QString &what)
{
    const QVariant v = i < args.size() ? args.at(i) : QVariant();
    const MoneyParsed m = parseMoney(v);
    if (!m.ok())
        fail(procedure, moneyProblem(m.status, what, text(args, i)));
    return m.value;
}

Money money(const ProcContext &ctx, const QVariantList &args, int i, const QString &what)
{
    return money(ctx.procedure(), args, i, what);
}

bool isWholeCents(Money amount)
{
    return amount % (kMoneyScale / 100) == 0;
}

QString shownAmount(Money amount)
{
    if (isWholeCents(amount))
        return moneyFixed(amount, 2, true);
    QString text = moneyFixed(amount, 4, true);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

void requireWholeCents(const QString &procedure, Money amount, const QString &what)
{
    if (!isWholeCents(amount))
        fail(procedure, QStringLiteral("the %1 %2 is finer than a cent").arg(what, shownAmount(amount)));
}

void requireWholeCents(const ProcContext &ctx, Money amount, const QString &what)
{
    requireWholeCents(ctx.procedure(), amount, what);
}

Money moneyFromColumn(const QVariant &v)
{
    if (v.isNull())
        return 0;
    const MoneyParsed m = moneyFromValue(v);
    if (!m.ok())
        throw SqlError(moneyProblem(m.status, QStringLiteral("A stored amount"), v.toString()));
    return m.value;
}

std::optional<QVariant> parseDate(const QVariant &value)
{
    if (value.isNull())
        return QVariant();
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid() || dt.date().year() < 1753 || dt.date().year() > 9999)
            return std::nullopt;
        return QVariant(dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    }
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return QVariant();

    static const QRegularExpression us(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})"
        "(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,7}))?)?\\s*([AaPp][Mm])?)?$"));
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})"
        "(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,7}))?)?\\s*([AaPp][Mm])?)?$"));
    int y = 0, mo = 0, d = 0;
    QRegularExpressionMatch m = us.match(s);
    if (m.hasMatch()) {
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            y += y < 50 ? 2000 : 1900;
    } else {
        m = iso.match(s);
        if (!m.hasMatch())
            return std::nullopt;
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
    }
    const QDate dateOnly(y, mo, d);
    if (!dateOnly.isValid() || y < 1753 || y > 9999) // the server's date-time range
        return std::nullopt;
    int h = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int mi = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int sec = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    QString frac = m.captured(7);
    const QString ampm = m.captured(8).toUpper();
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12)
            return std::nullopt;
        if (ampm == QLatin1String("PM") && h != 12)
            h += 12;
        else if (ampm == QLatin1String("AM") && h == 12)
            h = 0;
    }
    while (frac.size() < 3)
        frac += QLatin1Char('0');
    const int ms = frac.left(3).toInt();
    const QTime t(h, mi, sec, ms);
    if (!t.isValid())
        return std::nullopt;
    return QVariant(QDateTime(dateOnly, t).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
}

QVariant date(const QString &procedure, const QVariantList &args, int i, const QString &what)
{
    const QVariant v = i < args.size() ? args.at(i) : QVariant();
    const auto d = parseDate(v);
    if (!d)
        fail(procedure, QStringLiteral("%1 '%2' is not a date from 1753-01-01 to 9999-12-31").arg(what, v.toString()));
    return *d;
}

QDate requiredDay(const QString &procedure, const QVariantList &args, int i, const QString &what)
{
    const QVariant d = date(procedure, args, i, what);
    if (d.isNull())
        fail(procedure, QStringLiteral("no %1").arg(what));
    return reportdays::dayOf(d);
}

QVariant date(const ProcContext &ctx, const QVariantList &args, int i, const QString &what)
{
    return date(ctx.procedure(), args, i, what);
}

QDate requiredDay(const ProcContext &ctx, const QVariantList &args, int i, const QString &what)
{
    return requiredDay(ctx.procedure(), args, i, what);
}

std::optional<qint64> parseInteger(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (std::floor(d) != d || !std::isfinite(d))
            return std::nullopt;
        return qint64(d);
    }
    bool ok = false;
    const qint64 n = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

int flag(const QString &procedure, const QVariantList &args, int i, const QString &what)
{
    const QVariant v = i < args.size() ? args.at(i) : QVariant();
    const auto n = parseInteger(v);
    if (!n || (*n != 0 && *n != 1))
        fail(procedure, QStringLiteral("%1 '%2' is not 0 or 1").arg(what, v.toString()));
    return int(*n);
}

int flag(const ProcContext &ctx, const QVariantList &args, int i, const QString &what)
{
    return flag(ctx.procedure(), args, i, what);
}

QString patientType(const QString &procedure, const QString &value, const QString &blank)
{
    const QString type = value.trimmed().toUpper();
    if (type.isEmpty() && !blank.isEmpty())
        return blank;
    if (type != QLatin1String("I") && type != QLatin1String("O") && type != QLatin1String("A"))
        fail(procedure, QStringLiteral("patient type '%1' is not I, O or A").arg(type));
    return type;
}

QString patientType(const ProcContext &ctx, const QString &value, const QString &blank)
{
    return patientType(ctx.procedure(), value, blank);
}

} // namespace srv::store
