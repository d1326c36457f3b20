#pragma once
// What each payer of a visit owes, shared by the ledger's payer rows and the
// summarized statements.

#include "server/procs/shell/ShellStore.h"

#include <QList>

namespace srv::shell {

struct PayerShare {
    bool primary = false;
    QString account, company;
    Money hosp = 0, fee = 0;
};
// Primary first; the rows add up to the visit's balance.
QList<PayerShare> payerShares(ProcContext &ctx, const Visit &visit);

} // namespace srv::shell
