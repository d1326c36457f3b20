/*
 * Recognises in-patient visit numbers by refusing the first character outside ASCII 0 to 9.
 */
#include "server/procs/rules/VisitNumbers.h"

namespace srv::visits {

bool isInPatientNumber(const QString &idNum)
{
    // The loop alone would accept an empty text.
    if (idNum.isEmpty())
        return false;
    for (const QChar c : idNum)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace srv::visits
