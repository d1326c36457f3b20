#pragma once
// What each payer of a visit owes: the one rule every report, statement and
// procedure that shows a payer's figure reads (docs/data-model.md, payers'
// shares). Without a stored split the visit's account owes the whole
// balance; with one, a secondary payer owes its stored hospital-bill and fee
// shares less the credits posted under its account, and the primary owes
// the rest, so the payers' figures always add up to the visit's balance.

#include "server/procs/store/Visits.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace srv::store {

struct PayerShare {
    bool primary = false;
    int slot = 0; // where the stored split names it: 0 the primary, 1 to 5 Account1 to Account5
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

// Whose line a line of a visit is (PAYERS as payerShares gives them): a
// credit (not 'H', 'I', 'F') posted under a secondary's account is that
// secondary's, every other line the primary's; so the lines of each payer
// add up to its share, the stored shares aside.
inline QString linePayer(const QList<PayerShare> &payers, const QString &lgrp, const QString &account)
{
    if (payers.isEmpty())
        return QString();
    const QString group = lgrp.trimmed().toUpper();
    if (group != QLatin1String("H") && group != QLatin1String("I") && group != QLatin1String("F"))
        for (const PayerShare &p : payers)
            if (!p.primary && p.account.trimmed().compare(account.trimmed(), Qt::CaseInsensitive) == 0)
                return p.account.trimmed();
    return payers.front().account.trimmed();
}

// The visits that have a stored split, read once for a report: a report
// lists such a visit once per payer from payerShares, every other visit
// whole under its own account.
QSet<QString> splitVisits(ProcContext &ctx);
// The same read as one of several sent together (ProcContext::queryAll),
// and the visits its rows name.
ProcContext::Query splitVisitsQuery();
QSet<QString> splitVisitsOf(const ResultSet &read);

// SQL that keeps the visits (IDNum of the row aliased ALIAS) with a stored
// split, or with WITHOUT those without one.
QString splitVisitSql(QStringView alias = u"p", bool without = false);

// The lines of the split visits of one kind that meet CONDITION (on the
// line alias l, PARAMS bound), those moved to the archive included, read in
// one query for a whole report: per visit (its trimmed number) the COLUMNS
// (on l) of each of its lines.
QHash<QString, QList<QVariantList>> splitVisitLines(ProcContext &ctx, bool inPatient, const QString &columns,
                                                    const QString &condition, const QVariantList &params);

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

// What the open statements of a visit (and stamps without their header) ask
// each billed account for beyond what it owes now: per account (upper-cased),
// the amounts billed less what the account settled on the visit since each
// statement (its lines of every group but 'H', 'I', 'F' posted under it from
// the statement's date on), less its payer share (0 when below or no longer
// a payer). Empty when the visit is on no open statement.
struct StatementClaim {
    QString account, statement; // as billed; the newest statement of it
    Money open = 0, owed = 0;
    Money beyond() const { return open - (owed > Money(0) ? owed : Money(0)); }
};
//
// With WITHOUTLINE, the claims as they stood before that line of the visit's
// table was written: the guarded insert reads them after writing it, and
// only when the visit is on an open statement.
QHash<QString, StatementClaim> statementClaims(ProcContext &ctx, const Visit &visit, qint64 withoutLine = 0);

// SQL counting the open statements of a visit (and stamps without their
// header), for a column of a read made anyway; the visit's number binds its
// one "?".
QString openStatementCountSql();

// Called after a save that may lower what a visit's payers owe (a change of
// its account or split, a move of its lines, any line posted) with the
// claims from before it: refuses the save, naming the statement, when it
// leaves an open statement asking a payer for more than it owes and for more
// beyond it than before. A settlement under the billed account lowers what
// is asked as much as what is owed, so it passes; anything else that takes
// from a billed payer waits until the statement is cancelled. PROCEDURE
// (may be empty) opens the message.
void requireOpenStatementsOwed(ProcContext &ctx, const QString &procedure, const Visit &visit,
                               const QHash<QString, StatementClaim> &before);

} // namespace srv::store
