#pragma once
// Amount rules of charge posting that need no window.

#include "platform/runtime/Currency.h"

#include <QString>

// The VAT contained in a doctor's gross fee: the server's VAT rule
// (db::vatContained, fee x 12 / 112 to the cent, half to even): 1000.00 ->
// 107.14, 750.00 -> 80.36.
Currency DoctorVat(Currency gross);

// Revenue codes whose lines are doctors' fees followed by a VAT line.
bool IsDoctorVatCode(const QString &RevenueID);

// The number a text starts with, 0 when it starts with none ("" is 0).
Currency LeadingAmount(const QString &text);
