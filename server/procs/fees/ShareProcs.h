#pragma once
// ER and OB share statements: the lines a statement numbers, its record, the
// statements listed for a reprint, and the business-class name they print.

namespace srv {
void registerShareProcs();
}
