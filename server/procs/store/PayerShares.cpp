// What each payer of a visit owes and what its open statements ask of it,
// read from the visit's lines, its stored split and its statements.

#include "server/procs/store/PayerShares.h"
#include "server/procs/store/LineReads.h"
#include "server/procs/store/LineTables.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"

#include <algorithm>

namespace srv {

namespace {

using namespace srv::store;

// The details of a visit's statements not cancelled (and stamps without
// their header): the visit's number binds the one "?".
QString openDetailsSql()
{
    return QStringLiteral("FROM Billing__tbZevaInvoiceDetail d LEFT JOIN Billing__tbZevaInvoiceMaster m "
                          "ON m.InvoiceNumber = d.InvoiceNumber WHERE d.IDNum = ? AND coalesce(m.Status, '') <> 'C'");
}

// The payer's company: its name and business class.
void readCompany(ProcContext &ctx, store::PayerShare &p)
{
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT Company, Class FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {p.account});
    if (r.rows.empty())
        return;
    p.company = str(r.rows.front().at(0));
    p.businessClass = str(r.rows.front().at(1)).trimmed();
}

} // namespace

store::PayerStatement store::newestOpenStatement(ProcContext &ctx, const QString &idNum, const QString &account)
{
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT m.InvoiceNumber, m.InvoiceDate FROM Billing__tbZevaInvoiceDetail d "
                       "JOIN Billing__tbZevaInvoiceMaster m ON m.InvoiceNumber = d.InvoiceNumber "
                       "WHERE d.IDNum = ? AND d.AccountNum = ? AND coalesce(m.Status, '') <> 'C' "
                       "ORDER BY m.InvoiceDate DESC, m.InvoiceNumber DESC LIMIT 1"),
        {idNum, account});
    if (r.rows.empty())
        return {};
    return {r.rows.front().at(0), r.rows.front().at(1)};
}

namespace {

// The live half's narrowing that leaves out line WITHOUTLINE (0: none).
QString withoutLineSql(qint64 withoutLine)
{
    return withoutLine != 0 ? QStringLiteral(" AND LineID <> ?") : QString();
}
QVariantList withoutLineParams(qint64 withoutLine)
{
    return withoutLine != 0 ? QVariantList{withoutLine} : QVariantList();
}

// The payers of a visit with their balances: a secondary payer owes its
// stored hospital-bill and fee shares less the credits posted under its
// account; the primary owes the rest, so the rows always add up to the
// visit's balance. Without a stored split the visit's own account is the one
// primary row.
//
// Leaves out line WITHOUTLINE (0: none) of the visit's table.
QList<PayerShare> sharesOf(ProcContext &ctx, const Visit &visit, const QString &before, qint64 withoutLine)
{
    QList<PayerShare> out;
    if (!visit.found)
        return out;
    // The visit's figures, and the credits per payer.
    PayerShare whole;
    QHash<QString, PayerShare> credits; // upper-cased account -> its credits
    // Lines purging or a closing transfer moved to the archive are still the
    // visit's: the credits a secondary payer settled its share with among them.
    QString part = QStringLiteral("SELECT BillPart, LGRP, coalesce(AccountNum, '') AS AccountNum, NetAmount FROM %1 "
                                  "WHERE IDNum = ?");
    if (!before.isEmpty())
        part += QStringLiteral(" AND TransDate < ?");
    QVariantList params{visit.idNum};
    if (!before.isEmpty())
        params << before;
    const LineQuery q = acrossArchive(part, lineKind(visit.inPatient), params, withoutLineSql(withoutLine),
                                      withoutLineParams(withoutLine));
    const ResultSet lines = ctx.query(q.sql, q.params);
    for (const auto &r : lines.rows) {
        const bool fee = r.at(0).toString() == QLatin1String("P");
        const QString lgrp = r.at(1).toString().trimmed().toUpper();
        const Money net = moneyFromColumn(r.at(3));
        (fee ? whole.fee : whole.hosp) += net;
        if (lgrp == QLatin1String("H") || lgrp == QLatin1String("I")) {
            whole.billedHosp += net;
        } else if (lgrp == QLatin1String("F")) {
            whole.billedFee += net;
        } else {
            // A credit counts for the payer it was posted under and in the
            // visit's whole, which the primary keeps less the secondaries'.
            auto credit = [&](PayerShare &c) {
                (lgrp == QLatin1String("M") ? c.medicare : c.payments) -= net;
                if (!fee)
                    (lgrp == QLatin1String("M") ? c.medicareHosp : c.paymentsHosp) -= net;
                if (lgrp == QLatin1String("S"))
                    c.settled -= net;
            };
            PayerShare &c = credits[r.at(2).toString().trimmed().toUpper()];
            (fee ? c.fee : c.hosp) += net;
            credit(c);
            credit(whole);
        }
    }

    QList<PayerShare> secondaries;
    QString primary;
    const ResultSet split = ctx.query(
        QStringLiteral("SELECT PrimaryAccount, Account1, HospBill1, ProfFee1, Account2, HospBill2, ProfFee2, "
                       "Account3, HospBill3, ProfFee3, Account4, HospBill4, ProfFee4, Account5, HospBill5, ProfFee5 "
                       "FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = ?"),
        {visit.idNum});
    if (!split.rows.empty()) {
        const auto &r = split.rows.front();
        if (!str(r.at(0)).trimmed().isEmpty())
            primary = str(r.at(0)).trimmed();
        for (int i = 0; i < 5; ++i) {
            const QString account = str(r.at(1 + i * 3)).trimmed();
            if (account.isEmpty())
                continue;
            PayerShare p = credits.value(account.toUpper());
            p.account = account;
            p.slot = i + 1;
            p.billedHosp = moneyFromColumn(r.at(2 + i * 3));
            p.billedFee = moneyFromColumn(r.at(3 + i * 3));
            p.hosp += p.billedHosp;
            p.fee += p.billedFee;
            secondaries << p;
        }
    }
    PayerShare first = whole;
    first.primary = true;
    first.account = primary.isEmpty() ? visitAccount(ctx, visit) : primary;
    for (const PayerShare &p : secondaries) {
        first.hosp -= p.hosp;
        first.fee -= p.fee;
        first.billedHosp -= p.billedHosp;
        first.billedFee -= p.billedFee;
        first.medicare -= p.medicare;
        first.payments -= p.payments;
        first.medicareHosp -= p.medicareHosp;
        first.paymentsHosp -= p.paymentsHosp;
        first.settled -= p.settled;
    }
    out << first << secondaries;
    for (PayerShare &p : out)
        readCompany(ctx, p);
    return out;
}

} // namespace

QList<store::PayerShare> store::payerShares(ProcContext &ctx, const Visit &visit, const QString &before)
{
    return sharesOf(ctx, visit, before, 0);
}

QSet<QString> store::splitVisits(ProcContext &ctx)
{
    const ProcContext::Query q = splitVisitsQuery();
    return splitVisitsOf(ctx.query(q.first, q.second));
}

ProcContext::Query store::splitVisitsQuery()
{
    return {QStringLiteral("SELECT IDNum FROM Billing__tbZevaMultipleCompanyMaster"), {}};
}

QSet<QString> store::splitVisitsOf(const ResultSet &read)
{
    QSet<QString> out;
    for (const auto &r : read.rows)
        out.insert(str(r.at(0)).trimmed());
    return out;
}

QString store::splitVisitSql(QStringView alias, bool without)
{
    // The split visits are few: a list of them lets the engine look each
    // visit up by its key instead of testing every visit of a period.
    if (!without)
        return QStringLiteral("%1.IDNum IN (SELECT mc.IDNum FROM Billing__tbZevaMultipleCompanyMaster mc)").arg(alias);
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM Billing__tbZevaMultipleCompanyMaster mc WHERE mc.IDNum = %1.IDNum)")
        .arg(alias);
}

QHash<QString, QList<QVariantList>> store::splitVisitLines(ProcContext &ctx, bool inPatient, const QString &columns,
                                                           const QString &condition, const QVariantList &params)
{
    const LineQuery q = acrossArchive(QStringLiteral("SELECT l.IDNum, %2 FROM %1 l WHERE %3 AND %4")
                                          .arg(QStringLiteral("%1"), columns, condition, splitVisitSql(u"l")),
                                      lineKind(inPatient), params);
    QHash<QString, QList<QVariantList>> byVisit;
    for (const QVariantList &row : ctx.query(q.sql, q.params).rows)
        byVisit[str(row.at(0)).trimmed()].append(row.mid(1));
    return byVisit;
}

store::Visit store::listedVisit(const QVariant &idNum, bool inPatient, const QVariant &hospNum, const QVariant &account)
{
    Visit visit;
    visit.found = true;
    visit.inPatient = inPatient;
    visit.idNum = str(idNum).trimmed();
    visit.hospNum = str(hospNum);
    visit.accountNum = str(account).trimmed();
    return visit;
}

QList<store::PayerShare> store::payersOf(ProcContext &ctx, const Visit &visit, const QString &before,
                                         const QString &code, const QString &classCode)
{
    QList<PayerShare> out;
    for (const PayerShare &s : payerShares(ctx, visit, before)) {
        if (!code.isEmpty() && s.account.compare(code, Qt::CaseInsensitive) != 0)
            continue;
        if (!classCode.isEmpty() && s.businessClass.compare(classCode.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        out << s;
    }
    return out;
}

QString store::openStatementCountSql()
{
    return QStringLiteral("(SELECT count(*) %1)").arg(openDetailsSql());
}

QHash<QString, store::StatementClaim> store::statementClaims(ProcContext &ctx, const Visit &visit, qint64 withoutLine)
{
    QHash<QString, StatementClaim> out;
    if (!visit.found)
        return out;
    const ResultSet open = ctx.query(
        QStringLiteral("SELECT d.InvoiceNumber, coalesce(d.AccountNum, ''), d.Amount, m.InvoiceDate %1 "
                       "ORDER BY d.InvoiceNumber")
            .arg(openDetailsSql()),
        {visit.idNum});
    if (open.rows.empty())
        return out;
    for (const auto &r : open.rows) {
        const QString account = str(r.at(1)).trimmed();
        StatementClaim &c = out[account.toUpper()];
        c.account = account;
        c.statement = str(r.at(0)).trimmed();
        c.open += moneyFromColumn(r.at(2));
        // A stamp without its header has no date: nothing settled it. Lines
        // moved to the archive are still the visit's.
        if (!r.at(3).isNull()) {
            const QString settled = QStringLiteral("SELECT NetAmount FROM %1 WHERE IDNum = ? AND AccountNum = ? "
                                                   "AND LGRP NOT IN ('H', 'I', 'F') AND TransDate >= ?");
            const LineQuery q = acrossArchive(settled, lineKind(visit.inPatient), {visit.idNum, r.at(1), r.at(3)},
                                              withoutLineSql(withoutLine), withoutLineParams(withoutLine));
            c.open += moneyFromColumn(
                scalar(ctx, QStringLiteral("SELECT coalesce(sum(NetAmount), 0) FROM (%1) s").arg(q.sql), q.params));
        }
    }
    for (const PayerShare &p : sharesOf(ctx, visit, QString(), withoutLine)) {
        const auto it = out.find(p.account.trimmed().toUpper());
        if (it != out.end())
            it->owed += p.hosp + p.fee;
    }
    return out;
}

void store::requireOpenStatementsOwed(ProcContext &ctx, const QString &procedure, const Visit &visit,
                                      const QHash<QString, StatementClaim> &before)
{
    const QHash<QString, StatementClaim> after = statementClaims(ctx, visit);
    QList<StatementClaim> claims = after.values();
    std::sort(claims.begin(), claims.end(),
              [](const StatementClaim &x, const StatementClaim &y) { return x.statement < y.statement; });
    for (const StatementClaim &c : claims) {
        const auto was = before.constFind(c.account.toUpper());
        if (c.beyond() <= Money(0) || (was != before.cend() && c.beyond() <= was->beyond()))
            continue;
        fail(procedure, QStringLiteral("admission '%1' is on open statement '%2' of %3 for %4, which it would "
                                       "then owe %5; cancel that statement first")
                            .arg(visit.idNum.trimmed(), c.statement, c.account, moneyFixed(c.open, 2, true),
                                 moneyFixed(c.owed, 2, true)));
    }
}

} // namespace srv
