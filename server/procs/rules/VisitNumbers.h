#pragma once
// What a visit number says of its visit, read the same by the procedures and
// the windows (the windows through platform/db/ServerRules.h).

#include <QString>

namespace srv::visits {

// The in-patient test of a visit number: all ASCII digits, at least one
// ("10023" an admission; "10023B", "T5", " 10023", "1.5" and "" are not).
// The number is taken as it stands: a caller trims what it read first.
bool isInPatientNumber(const QString &idNum);

} // namespace srv::visits
