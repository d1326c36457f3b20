#include "app/ModZEVA.h"

#include "app/ModFunctionsBasic.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

std::int16_t ComputeAge(const QString &birthDate, const QString &atDate)
{
    const auto born = ParseDateText(birthDate);
    const auto at = ParseDateText(atDate);
    if (!born || !at)
        return 0;
    const qint64 days = born->daysTo(*at);
    const qint64 years = static_cast<qint64>(std::floor(double(days) / 365.0));
    return static_cast<std::int16_t>(years);
}

QString DaysInMonth(std::int16_t month, std::int16_t year)
{
    if (month < 1 || month > 12)
        return QString();
    if (month == 2) {
        const QString text = Format(QVariant(int(month)), QStringLiteral("00")) + QStringLiteral("/29/")
            + VariantToText(QVariant(int(year)));
        return IsDate(text) ? QStringLiteral("29") : QStringLiteral("28");
    }
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return QStringLiteral("30");
    return QStringLiteral("31");
}

QString PreviousMonthText(std::int16_t month)
{
    if (month == 1)
        return QStringLiteral("12");
    return Format(QVariant(int(month) - 1), QStringLiteral("00"));
}

QString PreviousMonthYear(std::int16_t month, const QDate &today)
{
    const int year = today.year();
    return QString::number(month == 1 ? year - 1 : year);
}

QString AddOneMonth(const QString &dateText)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const auto m = form.match(dateText);
    if (!m.hasMatch())
        throw std::invalid_argument("AddOneMonth: \"" + dateText.toStdString() + "\" is not MM/DD/YYYY");
    const QString monthText = m.captured(1);
    QString day = m.captured(2);
    const QString yearText = m.captured(3);
    const int monthNumber = monthText.toInt();
    const int dayNumber = day.toInt();
    if (monthNumber < 1 || monthNumber > 12 || dayNumber < 1 || dayNumber > 31)
        throw std::invalid_argument("AddOneMonth: \"" + dateText.toStdString() + "\" is not MM/DD/YYYY");

    if (monthText == QLatin1String("01") && dayNumber >= 29) {
        // The last day of February; centuries follow the calendar too.
        const int year = TextToInteger(yearText);
        day = QDate::isLeapYear(year) ? QStringLiteral("29") : QStringLiteral("28");
    } else if ((monthText == QLatin1String("03") || monthText == QLatin1String("05") || monthText == QLatin1String("08")
                || monthText == QLatin1String("10")) && day == QLatin1String("31")) {
        day = QStringLiteral("30");
    }
    QString month = Format(QVariant(Format(QVariant(monthText), QStringLiteral("00")).toInt() + 1), QStringLiteral("##"));
    QString year = yearText;
    if (month == QLatin1String("13")) {
        month = QStringLiteral("01");
        year = Format(QVariant(TextToInteger(yearText) + 1), QStringLiteral("####"));
    }
    return month + QLatin1Char('/') + day + QLatin1Char('/') + year;
}
