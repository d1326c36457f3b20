/*
 * Turns the loosely typed values of a procedure call into text, money, dates, integers and flags,
 * and shapes money and small results for the way back. The parse functions report unreadable input
 * as nullopt, while money, date and flag wrap them and throw through fail, naming the procedure
 * and the argument. Money is held as a whole number of 1/10000 units, so sums stay exact, and
 * dates become one fixed text form. An absent trailing argument is treated like NULL throughout.
 */
#include "server/procs/shell/ShellArgs.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace srv::shell {

void fail(const QString &procedure, const QString &problem)
{
    // This must not return: money, date and flag dereference their optional right after calling
    // it.
    throw SqlError(procedure + ": " + problem);
}

QString text(const QVariantList &args, int i)
{
    if (i < 0 || i >= args.size() || args.at(i).isNull())
        return QString();
    const QVariant &v = args.at(i);
    // Fifteen significant digits hide binary noise, so a sum of 0.1 and 0.2 reads as 0.3.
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
    // An empty string is not NULL here, though text gives an empty string for both.
    return i < 0 || i >= args.size() || args.at(i).isNull();
}

std::optional<Money> parseMoney(const QVariant &value)
{
    // NULL and blank text count as zero, not as errors.
    if (value.isNull())
        return Money(0);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qint64 n = value.toLongLong();
        // The range is tested before multiplying, because signed overflow would be undefined.
        if (n > std::numeric_limits<qint64>::max() / kMoneyScale
            || n < std::numeric_limits<qint64>::min() / kMoneyScale)
            return std::nullopt;
        return n * kMoneyScale;
    }
    case QMetaType::Double: {
        const double d = value.toDouble();
        // 9.0e14 times 10000 is 9.0e18, just below the qint64 limit of about 9.22e18. NaN would
        // pass the size comparison, hence the separate finite test.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e14)
            return std::nullopt;
        // Through the shortest decimal text, so 107.1432 stays 1071432.
        return parseMoney(QString::number(d, 'g', 15));
    }
    default:
        break;
    }

    QString s = value.toString().trimmed();
    if (s.isEmpty())
        return Money(0);
    bool negative = false;
    // The sign comes off first so the patterns below see only unsigned text; it is put back at the
    // end. A lone sign is refused.
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.at(0) == QLatin1Char('-');
        s = s.mid(1).trimmed();
        if (s.isEmpty())
            return std::nullopt;
    }
    // Scientific notation of a double turned into text.
    static const QRegularExpression sci(QStringLiteral("^[0-9]*\\.?[0-9]+[eE][-+]?[0-9]+$"));
    if (sci.match(s).hasMatch()) {
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        auto m = parseMoney(QVariant(negative ? -d : d));
        return m;
    }
    // Digits with optional thousands separators, then optional decimals.
    static const QRegularExpression num(
        QStringLiteral("^(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\\.([0-9]*))?$"));
    const auto match = num.match(s);
    // '1,234.5', '.5' and '5.' pass and '12,34' does not. The pattern also accepts a bare point,
    // so that is refused here.
    if (!match.hasMatch() || s == QLatin1String(".") || s.isEmpty())
        return std::nullopt;
    const int dot = s.indexOf(QLatin1Char('.'));
    QString whole = (dot < 0 ? s : s.left(dot));
    whole.remove(QLatin1Char(','));
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    // Fourteen digits plus four decimals make at most 18 digits, which fits a qint64. Leading
    // zeros count towards the limit.
    if (whole.size() > 14)
        return std::nullopt;
    qint64 units = whole.isEmpty() ? 0 : whole.toLongLong();
    bool roundUp = false;
    // The fifth decimal decides the rounding, and later ones are ignored. As the sign is applied
    // last, halves go away from zero: 1.00005 gives 10001 units and -1.00005 gives -10001.
    if (frac.size() > 4) {
        roundUp = frac.at(4) >= QLatin1Char('5');
        frac = frac.left(4);
    }
    // Padding gives the digits their place value: '.5' becomes 5000 units, not 5.
    while (frac.size() < 4)
        frac += QLatin1Char('0');
    Money m = units * kMoneyScale + frac.toLongLong() + (roundUp ? 1 : 0);
    return negative ? -m : m;
}

Money money(const QString &procedure, const QVariantList &args, int i, const QString &what)
{
    // A missing argument yields 0, so a caller that must tell it from a real zero has to test for
    // it first.
    const QVariant v = i < args.size() ? args.at(i) : QVariant();
    const auto m = parseMoney(v);
    if (!m)
        fail(procedure, QStringLiteral("%1 '%2' is not an amount").arg(what, v.toString()));
    return *m;
}

QVariant moneyValue(Money m)
{
    // Whole amounts leave as integers and others as doubles: 50000 units give 5, 12500 give 1.25.
    if (m % kMoneyScale == 0)
        return QVariant(qlonglong(m / kMoneyScale));
    return QVariant(double(m) / double(kMoneyScale));
}

Money moneyFromColumn(const QVariant &v)
{
    if (v.isNull())
        return 0;
    // Unlike money, stored text that does not parse reads as 0 and raises no error.
    const auto m = parseMoney(v);
    return m ? *m : 0;
}

QString moneyText(Money m)
{
    const bool negative = m < 0;
    // Adding 1 before negating keeps the smallest qint64 from overflowing; -25000 becomes 24999 +
    // 1.
    const quint64 a = negative ? quint64(-(m + 1)) + 1 : quint64(m);
    QString s = QString::number(a / kMoneyScale);
    quint64 frac = a % kMoneyScale;
    if (frac) {
        // Leading zeros must stay and trailing ones go: 10005 units print as 1.0005, 12500 as
        // 1.25.
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + s : s;
}

std::optional<QVariant> parseDate(const QVariant &value)
{
    // There are three outcomes: a null QVariant for no date, nullopt for an unreadable one,
    // otherwise the fixed text form.
    if (value.isNull())
        return QVariant();
    if (value.typeId() == QMetaType::QDateTime)
        return QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    if (value.typeId() == QMetaType::QDate)
        return QVariant(value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"));
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return QVariant();

    // Both patterns put the time in groups 4 to 8, so the code after the date part serves either.
    // Slashed dates are read month first.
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
        // Two-digit years split at 50: 49 is 2049 and 50 is 1950.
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
    // The patterns check only digit counts; QDate refuses days such as 2/30.
    const QDate dateOnly(y, mo, d);
    if (!dateOnly.isValid())
        return std::nullopt;
    int h = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int mi = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int sec = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    QString frac = m.captured(7);
    const QString ampm = m.captured(8).toUpper();
    // With AM or PM the hour must be 1 to 12. 12:30 AM becomes 00:30, 12:30 PM stays, and 1:30 PM
    // becomes 13:30.
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12)
            return std::nullopt;
        if (ampm == QLatin1String("PM") && h != 12)
            h += 12;
        else if (ampm == QLatin1String("AM") && h == 12)
            h = 0;
    }
    // The digits are a decimal fraction, so '.5' is 500 ms. Beyond three they are cut, not
    // rounded, so nothing carries into the seconds.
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
        fail(procedure, QStringLiteral("%1 '%2' is not a date").arg(what, v.toString()));
    return *d;
}

std::optional<qint64> parseInteger(const QVariant &value)
{
    // NULL and blank text give nullopt here, not zero as in parseMoney.
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // 3.0 passes and 3.5 does not. Infinity equals its own floor, so it needs the finite test.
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
    // A NULL or missing flag is refused, not taken as 0.
    if (!n || (*n != 0 && *n != 1))
        fail(procedure, QStringLiteral("%1 '%2' is not 0 or 1").arg(what, v.toString()));
    return int(*n);
}

ResultSet oneRow(const QStringList &columns, const QVariantList &values)
{
    ResultSet r;
    r.columns = columns;
    // The values must follow the order of the columns; their counts are not compared.
    r.rows.push_back(values);
    return r;
}

QVariant scalar(ProcContext &ctx, const QString &sql, const QVariantList &params)
{
    const ResultSet r = ctx.query(sql, params);
    // No row and a NULL first column look the same to the caller, so an existence test should
    // select a constant, as in SELECT 1.
    if (r.rows.empty() || r.rows.front().isEmpty())
        return QVariant();
    return r.rows.front().front();
}

} // namespace srv::shell
