/*
 * Holds the fixed table of exam kinds and the conversions between dates, times, control numbers
 * and their texts. Nothing here changes state or touches a window, so the functions can be called
 * in any order.
 */
#include "fees/commission/CommissionTexts.h"

#include "app/ModZEVA.h"

namespace commission {

namespace {
const ExamKind kKinds[ExamKindCount] = {
    {"X-Ray (XR)", "XR", 1, "X-RAY"},
    {"Ultrasound (US)", "US", 2, "ULTRASOUND"},
    {"CT-Scan (CT)", "CT", 3, "CT-SCAN"},
};
} // namespace

const ExamKind *examKinds() { return kKinds; }

// An index of -1, as a list without a selection gives, also lands on entry 0, so the reference is
// valid for any argument.
const ExamKind &examKind(int index) { return kKinds[index >= 0 && index < ExamKindCount ? index : 0]; }

QString departmentOf(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    for (const ExamKind &k : kKinds)
        if (c == QLatin1String(k.code))
            return QString::fromLatin1(k.department);
    return QString();
}

// 7 becomes "0000000007"; a longer number is not cut.
QString controlNumberText(qint64 number) { return QString::number(number).rightJustified(10, QLatin1Char('0')); }

std::optional<qint64> parseControlNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Ten digits at most stay far below the 64-bit limit, so this cannot overflow.
    return t.toLongLong();
}

QString dateText(const QDate &date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

QString runTimeText(const QTime &time)
{
    // Hours 0 and 12 both show as 12: 00:05 gives "12:05 am" and 13:05 gives "01:05 pm".
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QDate defaultStart(const QDate &today)
{
    const auto m = std::int16_t(today.month());
    return QDate(PreviousMonthYear(m, today).toInt(), PreviousMonthText(m).toInt(), 1);
}

QDate defaultEnd(const QDate &today)
{
    const auto m = std::int16_t(today.month());
    const QString month = PreviousMonthText(m);
    // The day count is asked for today's year. In January the month before is December, whose 31
    // days do not depend on the year.
    return QDate(PreviousMonthYear(m, today).toInt(), month.toInt(),
                 DaysInMonth(std::int16_t(month.toInt()), std::int16_t(today.year())).toInt());
}

int itemListOf(const QString &revenueCode)
{
    static const struct {
        const char *code;
        int list;
    } lists[] = {{"HS", 17}, {"LB", 18}, {"PT", 23}, {"US", 27}, {"XR", 29},
                 {"CT", 14}, {"NU", 20}, {"PA", 25}, {"AU", 12}};
    const QString c = revenueCode.trimmed().toUpper();
    for (const auto &l : lists)
        if (c == QLatin1String(l.code))
            return l.list;
    return 21;
}

bool periodIsValid(const QDate &start, const QDate &end, const QDate &today)
{
    return start.isValid() && end.isValid() && start <= end && end <= today && start <= today;
}

} // namespace commission
