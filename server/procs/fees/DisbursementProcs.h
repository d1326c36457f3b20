#pragma once
// Doctors' fee disbursement: card and check lists, posting and unposting.

#include "server/ProcRegistry.h"

namespace srv {
void registerDisbursementProcs();
}
