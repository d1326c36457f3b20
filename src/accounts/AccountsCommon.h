#pragma once
// Small rules shared by the receivable-account windows: masked date boxes,
// today's date, the account-code test and the commands' quoting.

#include <QDate>
#include <QString>

class QLineEdit;
class clsPatient;

namespace accounts {

// The empty masked date box, as the windows send and compare it.
inline const QString EmptyDateMask = QStringLiteral("  /  /    ");

// Makes a text box a masked date box ("##/##/####", blank prompt).
void setupDateBox(QLineEdit *box);
// The box holds no digit (its trimmed text is "/  /").
bool IsBlankDate(const QLineEdit *box);
// The box's date, or an invalid date when it holds none or no valid one.
QDate BoxDate(const QLineEdit *box);
// "mm/dd/yyyy" of the box's date, "" when blank or not a date.
QString BoxDateText(const QLineEdit *box);
// Puts a date into a box ("mm/dd/yyyy"); an invalid date empties it.
void setBoxDate(QLineEdit *box, const QDate &date);

// Today as the program counts it: the day of CurDate (the server's date at
// start-up), else the workstation's.
QDate Today();

// A code longer than four characters whose first six characters form a
// number stands for a patient's own account and is taken without look-up.
bool IsAccountTakenAsTyped(const QString &code);

// The company account box pair: a code typed (or a browse asked for) is
// looked up with `search`; found, both boxes take the company's code and
// name; not found, both are emptied, "Account Code does not exist..." is
// shown and false returned. A blank code without a browse empties the name.
bool LookUpCompanyAccount(QLineEdit *code, QLineEdit *name, const QString &search, bool browse);

// '<text>' with apostrophes doubled.
QString Quoted(const QString &text);

} // namespace accounts
