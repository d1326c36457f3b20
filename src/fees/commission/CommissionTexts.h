#pragma once
// The exam kinds of the commission run and the texts its numbers and times
// are written in; the item lists of the commission-paid window. No windows.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace commission {

struct ExamKind {
    const char *entry;      // the list's text
    const char *code;       // stored with a run as its revenue centre
    int searchType;         // what the selection and tagging receive
    const char *department; // titles the reports
};

// "X-Ray (XR)", "Ultrasound (US)", "CT-Scan (CT)", in list order.
const ExamKind *examKinds();
constexpr int ExamKindCount = 3;
// The kind of list index INDEX (the first for an index outside the list).
const ExamKind &examKind(int index);
// "X-RAY", "ULTRASOUND", "CT-SCAN" for a stored code (trimmed, any case);
// "" for any other code.
QString departmentOf(const QString &code);

// A control number: ten digits, leading zeros.
QString controlNumberText(qint64 number);
constexpr qint64 LastControlNumber = 9999999999LL;
// The counter's text as a number: digits only (blanks around allowed), at
// most ten; nothing for an empty text or anything else.
std::optional<qint64> parseControlNumber(const QString &text);

// "mm/dd/yyyy" as the commands and the reports take dates.
QString dateText(const QDate &date);
// The run time as stored: two-digit hours 01-12, minutes, a blank and am
// or pm in lower case ("09:05 pm").
QString runTimeText(const QTime &time);
// The default period: the whole previous calendar month of TODAY.
QDate defaultStart(const QDate &today);
QDate defaultEnd(const QDate &today);

// The code search's list of a revenue code's items in the commission-paid
// window (trimmed, any case); 21, other revenue, for a code outside the nine.
int itemListOf(const QString &revenueCode);

// The report period check: start not after end, neither after today.
bool periodIsValid(const QDate &start, const QDate &end, const QDate &today);

} // namespace commission
