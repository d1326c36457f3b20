#pragma once
// A visit's figures as the ledger window shows them (the ledger's own
// procedure), for tests that check a save moved them by exactly its sums.

#include "platform/db/SharedConnection.h"
#include "platform/runtime/Currency.h"

#include <QString>

namespace testsupport {

struct LedgerFigures {
    bool found = false;
    Currency hospitalBill, profFee, medicare, totalPayment;
    Currency balance() const { return hospitalBill + profFee - medicare - totalPayment; }
};

// The figures of one visit; `found` is false when the ledger has none.
LedgerFigures ledgerFigures(const QString &idNum);

} // namespace testsupport
