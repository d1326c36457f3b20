#pragma once
// Date and month helpers that report and entry windows use to work out ages
// and to preset a period. Dates travel as "MM/DD/YYYY" texts.

#include <QDate>
#include <QString>
#include <cstdint>

namespace db {
class Connection;
}

// Days from the birth date to the date of reckoning divided by 365, rounded
// down (negative when the birth date is later); 0 unless both are dates.
std::int16_t ComputeAge(const QString &birthDate, const QString &atDate);
// "" for a month outside 1..12; "29"/"28" for February by the calendar;
// "30" for April, June, September, November; "31" otherwise.
QString DaysInMonth(std::int16_t month, std::int16_t year);
// The month before `month` as two digits ("12" for January).
QString PreviousMonthText(std::int16_t month);
// The year of the month before `month`, counted from `today` (the
// workstation's date unless given): the year before for January.
QString PreviousMonthYear(std::int16_t month, const QDate &today = QDate::currentDate());
// The same day one month later, "M/DD/YYYY" ("01/31/2023" -> "2/28/2023",
// "12/15/2022" -> "01/15/2023"). The text must be "MM/DD/YYYY" with month
// 01..12 and day 01..31, else std::invalid_argument is thrown.
QString AddOneMonth(const QString &dateText);

// --- Selected patient and account checks ------------------------------------

#include <QStringList>

// The two-line message shown when no patient row is selected.
inline const QString SelectPatientMessage =
    QStringLiteral("Please select patient's record from the grid!\r\nNote: Be sure you have searched records");

// The part of GetSelectedPatient that reads the search list's selected row:
// cell 0 "Hosp #", 1 "Adm #", 6 "Disc. Date", 8 "Acct #". Empties the
// selected-patient variables, then fills them; false (variables left empty)
// when the row has fewer than 9 cells.
bool CopySelectedPatientRow(const QStringList &cells);

// Whether the admission (numeric number) or consultation is flagged as
// having several paying accounts; false when it is not on file.
bool IsMultipleAccount(const QString &IDNum);
// Whether an invoice number exists for the admission and payer account.
bool IsInvoiced(const QString &IDNum, const QString &AccountNum);
// The invoice the visit is on for the account ("" when none).
QString InvoiceNumberOf(const QString &IDNum, const QString &AccountNum);
// Whether the company account's status is exactly "A".
bool IsAccountActive(const QString &AccountNum);

// An account code's row as the account look-up gives it
// (Billing..sp_Zeva_GetAccountName '<code>': a payer account, a business
// class or a patient as account holder): the one reading of it that the
// report windows, the invoices, the ledgers and the receipt correction
// share. Texts as sent ("" for NULL or a column the row lacks); FOUND is
// false, and every text empty, when the code names none. PROCEDURE is the
// name as the calling window has always spelled it.
struct AccountRecord {
    bool found = false;
    QString accountNum, status, company, address, officer, position;
};
AccountRecord LookUpAccount(db::Connection &connection, const QString &code,
                            const QString &procedure = QStringLiteral("Billing..sp_Zeva_GetAccountName"));
// Whether the admission has at least one pending department request.
bool HasPendingRequests(const QString &IDNum);
// Age class 0..5 of a date counted to `today`: 0 for no date or a future
// date, then below 30, 60, 90, 120 days 1..4, and 5 from 120 days on.
std::int16_t AgingBucket(const QString &DateText, const QDate &today = QDate::currentDate());
// "12345B" (digit first, "B" last) or "T" followed by a number.
bool IsOutPatientNumber(const QString &IDNum);
