#pragma once
// Amount rules of charge posting that need no window.

#include "platform/runtime/Currency.h"

#include <QString>

// The VAT contained in a doctor's gross fee at the procedures' rate
// (db::vatDivisor()), to the cent, so that the net fee plus the VAT give the
// gross back: 1000.00 -> 107.14 (net 892.86).
Currency DoctorVat(Currency gross);

// Revenue codes whose lines are doctors' fees followed by a VAT line.
bool IsDoctorVatCode(const QString &RevenueID);

// The number a text starts with, 0 when it starts with none ("" is 0).
Currency LeadingAmount(const QString &text);
