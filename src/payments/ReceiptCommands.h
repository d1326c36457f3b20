#pragma once
// The command of the receipt-amount correction (the lump-sum window), built
// in one place for the window and the operation-sequence test.

#include "platform/runtime/Currency.h"

#include <QString>
#include "platform/runtime/ProcCall.h"

namespace payments {

// Sets receipt REFNUM's amount to AMOUNT (sp_ZEVA_UpdateLumpsum).
ProcCall lumpsumUpdateCommand(const QString &refNum, Currency amount);

} // namespace payments
