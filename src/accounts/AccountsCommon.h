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

// All digits: an in-patient admission number.
bool IsAdmissionNumber(const QString &idNum);
// A code longer than four characters whose first six characters form a
// number stands for a patient's own account and is taken without look-up.
bool IsAccountTakenAsTyped(const QString &code);

// '<text>' with apostrophes doubled.
QString Quoted(const QString &text);

// "Town, Province" of an address.
QString TownProvince(const QString &town, const QString &province);

} // namespace accounts
