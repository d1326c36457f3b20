#pragma once
// What each payer of a visit owes: the one rule every report, statement and
// procedure that shows a payer's figure reads (docs/data-model.md, payers'
// shares). Without a stored split the visit's account owes the whole
// balance; with one, a secondary payer owes its stored hospital-bill and fee
// shares less the credits posted under its account, and the primary owes
// the rest, so the payers' figures always add up to the visit's balance.

#include "server/procs/shell/ShellStore.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace srv::shell {

struct PayerShare {
    bool primary = false;
    QString account, company;
    QString businessClass; // of the company, read with its name
    // What the payer owes: the hospital-bill and the fee part.
    Money hosp = 0, fee = 0;
    // How it comes about: the payer's part of the charges ('H', 'I' / 'F'
    // lines), the Medicare deductions and the other credits counted against
    // it (both as positive amounts), so hosp + fee = billedHosp + billedFee
    // - medicare - payments.
    Money billedHosp = 0, billedFee = 0, medicare = 0, payments = 0;
    // Of those credits, the hospital-bill part (lines not of 'P'), and of
    // the payments the settlements ('S' lines).
    Money medicareHosp = 0, paymentsHosp = 0, settled = 0;
    Money balance() const { return hosp + fee; }
};

// Primary first; the rows add up to the visit's balance. As of a moment:
// with BEFORE (a stored date-time, exclusive) only the lines posted before
// it count; the stored shares always do.
QList<PayerShare> payerShares(ProcContext &ctx, const Visit &visit, const QString &before = QString());

// The visits that have a stored split, read once for a report: a report
// lists such a visit once per payer from payerShares, every other visit
// whole under its own account.
QSet<QString> splitVisits(ProcContext &ctx);

// SQL that keeps the visits (IDNum of the row aliased ALIAS) with a stored
// split, or with WITHOUT those without one.
QString splitVisitSql(QStringView alias = u"p", bool without = false);

// A visit as a report's row names it (found: the row was read from the
// visit table).
Visit listedVisit(const QVariant &idNum, bool inPatient, const QVariant &hospNum = QVariant(),
                  const QVariant &account = QVariant());

// The payer rows of a visit that a report by payer lists: the payers whose
// account is CODE, or whose company is of business class CLASSCODE (either
// empty: any).
QList<PayerShare> payersOf(ProcContext &ctx, const Visit &visit, const QString &before, const QString &code,
                           const QString &classCode = QString());

// The newest statement not cancelled that bills ACCOUNT for the visit: its
// number and date (both null when there is none).
struct PayerStatement {
    QVariant number, date;
};
PayerStatement newestOpenStatement(ProcContext &ctx, const QString &idNum, const QString &account);

// Called after a change of the visit's payers (its account, its split) with
// the shares from before it: refuses the change when it takes from a payer
// what an open statement bills it, naming the statement. So the amounts of a
// visit on open statements never exceed what its payers owe.
void requireOpenStatementsOwed(ProcContext &ctx, const QString &procedure, const Visit &visit,
                               const QList<PayerShare> &before);

} // namespace srv::shell
