/*
 * Works out ages, month lengths and shifted dates from texts, and answers questions about patients
 * and payer accounts. The date functions use only their arguments, with today's date as a default
 * for some. The account checks each send one query on the shared connection, apart from
 * LookUpAccount, which takes its connection from the caller. CopySelectedPatientRow is the link to
 * the windows: it puts the chosen list row into global variables that other code reads.
 */
#include "app/ModZEVA.h"

#include "platform/db/ServerRules.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFunctions.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

std::int16_t ComputeAge(const QString &birthDate, const QString &atDate)
{
    const auto born = ParseDateText(birthDate);
    const auto at = ParseDateText(atDate);
    if (!born || !at)
        return 0;
    // Leap days are not allowed for: someone born 01/01/2000 counts as 20 after 7300 days, on
    // 12/27/2019. For later birth dates the added 364 rounds away from zero, so -1 day gives -1
    // and -366 days give -2.
    const qint64 days = born->daysTo(*at);
    // Whole years of 365 days, rounded down (a birth date after the day
    // gives a negative age), in whole numbers.
    const qint64 years = days >= 0 ? days / 365 : -((-days + 364) / 365);
    return static_cast<std::int16_t>(years);
}

QString DaysInMonth(std::int16_t month, std::int16_t year)
{
    if (month < 1 || month > 12)
        return QString();
    // Tries the 29th as a date and lets the calendar decide: "02/29/2024" exists and gives "29",
    // "02/29/2023" does not and gives "28".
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
    // January has to be caught here, since subtracting 1 would give "00"; March gives "02".
    if (month == 1)
        return QStringLiteral("12");
    return Format(QVariant(int(month) - 1), QStringLiteral("00"));
}

QString PreviousMonthYear(std::int16_t month, const QDate &today)
{
    // Only the year of today is used; whether to step back depends on the month argument, not on
    // today's month.
    const int year = today.year();
    return QString::number(month == 1 ? year - 1 : year);
}

// Moves the month on by one and shortens the day where the next month has fewer days. The text is
// checked first because the later steps rely on its fixed two-digit month and day.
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
    // The pattern checks only the count of digits, so "13/45/2023" gets this far and is refused
    // here.
    if (monthNumber < 1 || monthNumber > 12 || dayNumber < 1 || dayNumber > 31)
        throw std::invalid_argument("AddOneMonth: \"" + dateText.toStdString() + "\" is not MM/DD/YYYY");

    // Only a January date can overshoot the end of February: "01/30/2024" becomes day 29,
    // "01/30/2023" day 28.
    if (monthText == QLatin1String("01") && dayNumber >= 29) {
        // The last day of February; centuries follow the calendar too.
        const int year = TextToInteger(yearText);
        day = QDate::isLeapYear(year) ? QStringLiteral("29") : QStringLiteral("28");
    } else if ((monthText == QLatin1String("03") || monthText == QLatin1String("05") || monthText == QLatin1String("08")
                || monthText == QLatin1String("10")) && day == QLatin1String("31")) {
        // April, June, September and November follow these months and have no 31st, so
        // "03/31/2023" ends as "4/30/2023".
        day = QStringLiteral("30");
    }
    // The "##" format drops the leading zero, so "02" becomes "3". December gives "13", which the
    // next test turns into "01" of the following year.
    QString month = Format(QVariant(Format(QVariant(monthText), QStringLiteral("00")).toInt() + 1), QStringLiteral("##"));
    QString year = yearText;
    if (month == QLatin1String("13")) {
        month = QStringLiteral("01");
        year = Format(QVariant(TextToInteger(yearText) + 1), QStringLiteral("####"));
    }
    return month + QLatin1Char('/') + day + QLatin1Char('/') + year;
}

// --- Selected patient and account checks ------------------------------------

#include "app/AppGlobals.h"
#include "platform/db/SharedConnection.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

bool CopySelectedPatientRow(const QStringList &cells)
{
    // Emptied before the length check, so a row that is too short cannot leave the previous
    // patient's numbers behind.
    SelectedHospNum.clear();
    SelectedIDNum.clear();
    SelectedDischargeDate.clear();
    SelectedAccountNum.clear();
    if (cells.size() < 9)
        return false;
    const QString discharge = cells[6];
    SelectedIsDischarged = !discharge.trimmed().isEmpty();
    SelectedHospNum = cells[0];
    SelectedIDNum = cells[1];
    SelectedAccountNum = cells[8];
    const auto date = ParseDateText(discharge);
    // A discharge text that does not parse as a date is kept as typed, so a patient marked
    // discharged still has a text to show.
    SelectedDischargeDate = date ? DateText(*date) : discharge.trimmed();
    return true;
}

bool IsMultipleAccount(const QString &IDNum)
{
    // Admissions and consultations sit in separate tables, and the form of the number alone
    // decides which one is asked.
    db::Recordset rs = SharedConnection().execute(
        db::isInPatientNumber(IDNum)
            ? Statement("Select ISNULL( isMultiple, 0) as isMultiple FROM PATIENT_DATA..tbPatient WHERE IDNum = ?", {IDNum})
            : Statement("Select ISNULL( isMultiple, 0) as isMultiple FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?",
                        {IDNum}));
    if (rs.eof())
        return false;
    return rs.value(QStringLiteral("isMultiple")).toInt() != 0;
}

bool IsInvoiced(const QString &IDNum, const QString &AccountNum)
{
    return !InvoiceNumberOf(IDNum, AccountNum).isEmpty();
}

QString InvoiceNumberOf(const QString &IDNum, const QString &AccountNum)
{
    db::Recordset rs = SharedConnection().execute(Statement("Select Billing.dbo.fnGetInvoiceNum( ?,?) as InvoiceNum", {IDNum, AccountNum}));
    // A NULL invoice number reads as none.
    return rs.eof() ? QString() : rs.text(QStringLiteral("InvoiceNum")).trimmed();
}

bool IsAccountActive(const QString &AccountNum)
{
    // An account that is not found has an empty status and so counts as not active. The comparison
    // is exact: "a" or "A " does not match.
    return LookUpAccount(SharedConnection(), AccountNum).status == QLatin1String("A");
}

// Reads only the first row the procedure returns. Test the found member to tell an unknown code
// from an account whose texts are blank.
AccountRecord LookUpAccount(db::Connection &connection, const QString &code, const QString &procedure)
{
    db::Recordset rs = connection.execute(ProcCall(procedure, {code}));
    AccountRecord a;
    if (rs.eof())
        return a;
    a.found = true;
    // Asks whether the column exists before reading it, so a procedure that returns fewer columns
    // leaves those texts empty.
    const auto field = [&rs](const char *name) {
        const QString column = QString::fromLatin1(name);
        return rs.hasField(column) ? rs.text(column) : QString();
    };
    a.accountNum = field("AccountNum");
    a.status = field("Status");
    a.company = field("Company");
    a.address = field("Address");
    a.officer = field("Officer");
    a.position = field("Position");
    return a;
}

bool HasPendingRequests(const QString &IDNum)
{
    db::Recordset rs =
        SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_BILLING_RepListOfPendingRequest"), {IDNum}));
    return rs.recordCount() > 0;
}

std::int16_t AgingBucket(const QString &DateText, const QDate &today)
{
    const auto date = ParseDateText(DateText.trimmed());
    // A text that is not a date is passed on as a null date, which lands in class 0.
    return std::int16_t(db::agingClass(date ? *date : QDate(), today));
}

bool IsOutPatientNumber(const QString &IDNum)
{
    if (IsBlank(IDNum))
        return false;
    // Only the first and last characters are tested. The limit of 128 is needed because isDigit
    // also accepts digits of other scripts.
    if (IDNum.endsWith(QLatin1Char('B')) && IDNum.at(0).isDigit() && IDNum.at(0).unicode() < 128)
        return true;
    if (IDNum.startsWith(QLatin1Char('T')))
        return IsNumeric(IDNum.mid(1));
    // The program's own consultation numbers: "P" and the digits the
    // admission office returned.
    if (IDNum.startsWith(QLatin1Char('P')) && IDNum.size() > 1) {
        for (int i = 1; i < IDNum.size(); ++i)
            if (IDNum.at(i) < QLatin1Char('0') || IDNum.at(i) > QLatin1Char('9'))
                return false;
        return true;
    }
    return false;
}
