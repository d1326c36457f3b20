#pragma once
// What the employees' saves share: a value quoted for a command text, and
// the commands of one save sent in one transaction.

#include <QString>
#include "platform/runtime/ProcCall.h"

#include <QStringList>

namespace employees {

// 'value' with its apostrophes doubled.
QString quoted(const QString &value);

// The signed-in user's employee code.
QString employeeCode();

// Sends every command in one transaction under the hourglass. On a failure
// the transaction is rolled back, NOTHINGDONE is shown with the server's
// reason, and false is returned: nothing of the save stays.
bool postInOneTransaction(const ProcCalls &commands, const QString &nothingDone);

} // namespace employees
