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

// Called after a change of the visit's payers (its account, its split) with
// the shares from before it: refuses the change when it takes from a payer
// what an open statement bills it, naming the statement. So the amounts of a
// visit on open statements never exceed what its payers owe.
void requireOpenStatementsOwed(ProcContext &ctx, const QString &procedure, const Visit &visit,
                               const QList<PayerShare> &before);

} // namespace srv::shell
