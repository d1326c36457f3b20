#pragma once
// The commands of the payroll deduction batch, built in one place for its
// window and the operation-sequence test: the staging of the employees'
// unpaid accounts, the list, and the save (each account's hospital-bill
// deduction, each doctor's deduction staged, then posted).

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include "platform/runtime/ProcCall.h"

namespace employees {

// Stages the employees' unpaid accounts of a payroll period for EMPLOYEE
// (sp_ZEVA_ShowEmployeesUnpaidAccount_Ver2), and lists them (ZEVA_LoadForSalaryDeduction).
ProcCall stageUnpaidAccountsCommand(const QDate &period, const QString &businessClass, const QString &employee);
ProcCall unpaidAccountsCommand(const QString &employee);
// A visit's doctors with what can be deducted (ZEVA_LoadProfSalaryDeduction).
ProcCall doctorsOfVisitCommand(const QString &idNum, const QString &employee);

// The batch's document: "PR", the period's day (yyyyMMdd), "-" and the
// payroll day ("15" or "30").
QString payrollReference(const QDate &period, const QString &payrollDay);

// Every command of the save in order: per visit its hospital-bill deduction
// ("SD" under the reference), per visit and doctor the doctor's deduction
// staged, then the posting of the staged doctors' deductions. Nothing when
// nothing is deducted.
ProcCalls payrollCommands(const QList<QPair<QString, Currency>> &hospital,
                            const QMap<QString, QList<QPair<QString, Currency>>> &doctors, const QString &reference,
                            const QString &employee);

} // namespace employees
