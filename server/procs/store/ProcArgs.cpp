/*
 * Turns the loosely typed arguments of a procedure call into text, amounts, dates, whole numbers
 * and codes, or refuses the call with an SqlError. The parse functions report failure in their
 * result and throw nothing themselves; the readers built on them add the procedure's name and the
 * argument's label and go through fail. Forms taking a context just pass its procedure name on.
 * Blank input is settled per kind: an amount reads as 0, a date as a null QVariant, and a flag is
 * refused.
 */
#include "server/procs/store/ProcArgs.h"
#include "server/procs/rules/ReportDays.h"

#include <QDate>
#include <QDateTime>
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
    // Fifteen significant digits hide the binary noise of a double, so 0.1 reads as "0.1" and not
    // as a longer tail. From 1e15 upward the 'g' format switches to an exponent.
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
    // Numbers are converted from their own type; other types go through their text. The status in
    // the result, not the value, tells whether the amount could be read, so callers test ok()
    // first.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return moneyFromValue(Cell(value.toLongLong()));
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
    // An index past the end becomes a null QVariant and so reads as 0, as an explicit NULL does.
    // The index must not be negative, since just the upper end is tested.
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
    // Money counts ten-thousandths, so one cent is 100 units: 150.05 is 1500500 and leaves 0,
    // while 150.005 is 1500050 and leaves 50. A negative amount leaves a negative remainder, which
    // also differs from 0.
    return amount % (kMoneyScale / 100) == 0;
}

QString shownAmount(Money amount)
{
    if (isWholeCents(amount))
        return moneyFixed(amount, 2, true);
    // Four decimals show the whole value, then the padding goes: "10,000.0050" becomes
    // "10,000.005". The loop stops within the decimals, because an amount that is not whole cents
    // has a digit other than 0 in the third or fourth place.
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

namespace {

// A cell or a variant: both read alike.
template <typename Value>
Money storedAmount(const Value &v)
{
    if (v.isNull())
        return 0;
    // No procedure name is at hand here, so the error carries the problem alone.
    const MoneyParsed m = moneyFromValue(v);
    if (!m.ok())
        throw SqlError(moneyProblem(m.status, QStringLiteral("A stored amount"), v.toString()));
    return m.value;
}

} // namespace

Money moneyFromColumn(const QVariant &v)
{
    return storedAmount(v);
}

Money moneyFromColumn(const Cell &c)
{
    return storedAmount(c);
}

// Three outcomes must be kept apart: nullopt for something that is no date, a null QVariant for no
// date given, and the storage text otherwise. Testing just the optional would let "no date" pass
// as a date.
std::optional<QVariant> parseDate(const QVariant &value)
{
    if (value.isNull())
        return QVariant();
    static const QString stored = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    // A bare QDate converts to midnight of that day. Typed dates skip the text parser, so the
    // server's range is checked here.
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid() || !reportdays::inServerRange(dt.date()))
            return std::nullopt;
        return QVariant(dt.toString(stored));
    }
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return QVariant();
    const std::optional<QDateTime> at = reportdays::typedInstant(s);
    if (!at)
        return std::nullopt;
    return QVariant(at->toString(stored));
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
    // Unreadable text was already refused by date(), so null here means the argument was blank,
    // NULL or missing.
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

// NULL, blank, fractional and unreadable values all give nullopt; the caller decides what that
// means. flag refuses it, while countsAsSenior takes it as 0.
std::optional<qint64> parseInteger(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Infinity equals its own floor, so it needs the isfinite test; NaN already fails the
        // comparison, being unequal to itself.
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
    // A missing argument is refused too, as it parses to nullopt. The double 1.0 and the text " 1
    // " both pass as 1.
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
    // With an empty BLANK a blank type falls through to the check below and is refused. BLANK
    // itself is returned as given, without that check.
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
