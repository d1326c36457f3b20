#pragma once
// The commands of interest charging, built in one place: the unpaid-bills
// window stages the account's visits, the interest window lists them with
// their interest and charges the rows marked. The windows and the
// operation-sequence test send exactly these texts.

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include "platform/runtime/ProcCall.h"

namespace collections {

// Stages the account's visits discharged from START to the end of END for
// EMPLOYEE (ZEVA_InsertUnpaidBills).
ProcCall stageUnpaidBillsCommand(const QString &account, const QString &employee, const QDate &start, const QDate &end);

// The staged visits with their interest at RATE percent (ZEVA_LoadUnpaidBills).
ProcCall unpaidBillsCommand(const QString &employee, Currency rate);

// Charges one listed visit its INTEREST on BALANCE, posted under POSTING
// (ZEVA_ChargeInterestUnpaid): the exact values the list gave.
ProcCall chargeInterestCommand(const QString &hospNum, const QString &idNum, Currency interest, const QString &employee,
                              const QDate &posting, Currency rate, Currency balance);

} // namespace collections
