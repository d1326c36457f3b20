/*
 * Turns date texts into Qt values. Stored ISO texts are cut to a fixed length and parsed strictly,
 * while typed texts go through regular expressions and are then checked for range. What cannot be
 * read comes back as an invalid date from the stored readers and as nullopt from the typed ones.
 */
#include "server/procs/rules/ReportDays.h"

#include <QRegularExpression>
#include <QTime>

namespace srv::reportdays {

QDate dayOf(const QVariant &iso)
{
    // The first ten characters are the date, so a stored date and time works as well.
    return QDate::fromString(iso.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime instantOf(const QVariant &iso)
{
    // Nineteen characters end at the seconds; a date without a time gives an invalid result.
    return QDateTime::fromString(iso.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QDateTime> typedInstant(const QString &text)
{
    static const QRegularExpression us(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})"
        "(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,7}))?)?\\s*([AaPp][Mm])?)?$"));
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})"
        "(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,7}))?)?\\s*([AaPp][Mm])?)?$"));
    int y = 0, mo = 0, d = 0;
    QRegularExpressionMatch m = us.match(text);
    if (m.hasMatch()) {
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).toInt();
        // 49 becomes 2049 and 50 becomes 1950; four digits stay as typed.
        if (m.captured(3).size() == 2)
            y += y < 50 ? 2000 : 1900;
    } else {
        m = iso.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
    }
    // The pattern lets 2/30 through; QDate makes it invalid and the range test refuses it.
    const QDate day(y, mo, d);
    if (!inServerRange(day))
        return std::nullopt;
    int h = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int mi = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int sec = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    QString frac = m.captured(7);
    const QString ampm = m.captured(8).toUpper();
    // With AM or PM the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12, 3 PM becomes 15.
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12)
            return std::nullopt;
        if (ampm == QLatin1String("PM") && h != 12)
            h += 12;
        else if (ampm == QLatin1String("AM") && h == 12)
            h = 0;
    }
    // Padding on the right keeps the value: ".5" becomes "500", 500 ms.
    while (frac.size() < 3)
        frac += QLatin1Char('0');
    const QTime t(h, mi, sec, frac.left(3).toInt());
    if (!t.isValid())
        return std::nullopt;
    return QDateTime(day, t);
}

std::optional<PartialDay> partialDay(const QString &text)
{
    PartialDay k;
    if (text.isEmpty())
        return k;
    static const QRegularExpression form(QStringLiteral("^(\\d{4})?(?:\\.(\\d{1,2})(?:\\.(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    k.year = m.captured(1).toInt();
    k.month = m.captured(2).toInt();
    k.day = m.captured(3).toInt();
    // hasCaptured tells a typed "00", which is refused, from a part left out, which stays 0.
    if ((m.hasCaptured(2) && (k.month < 1 || k.month > 12)) || (m.hasCaptured(3) && (k.day < 1 || k.day > 31)))
        return std::nullopt;
    return k;
}

} // namespace srv::reportdays
