// Housekeeping changes no figure (docs/data-model.md, section 22): the
// transfer of old transactions, the closing transfers and purging move
// settled visits' lines to the archive, where they are still their visits'.
// So every figure a payer is shown as of a past day or today is the same
// before and after such a step. Taken around the housekeeping steps only:
// a snapshot before the step, compared after it.

#include "tests/opsequence/OpSequence.h"

#include "platform/runtime/TextFunctions.h"

#include <QSet>

#include <algorithm>

namespace opseq {

namespace {

QString q(const QString &s) { return QLatin1Char('\'') + SqlQuote(s) + QLatin1Char('\''); }
Currency money(const QVariant &v) { return Currency::fromVariant(v.isNull() ? QVariant(0) : v); }
QString mdy(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// The days a snapshot was taken as of, kept with it.
const QString kDays = QStringLiteral(" days");

// The lines of a kind, live and archived, as the test reads them itself:
// COLUMNS of each half.
QString bothHalves(const char *table,
                   const QString &columns = QStringLiteral("IDNum, NetAmount, TransDate"))
{
    return QStringLiteral("(select %2 from %1 union all select %2 from %1Old)").arg(QLatin1String(table), columns);
}

// The days the figures are taken as of: today, and the discharge days of
// settled receivable visits (what housekeeping may move), at most six of
// them spread over the span: on its discharge day a visit settled later
// still owed. Housekeeping changes no line, so a step's before and after
// take the same days.
QList<QDate> asOfDays(World &w)
{
    QList<QDate> settled;
    for (const auto &[visits, table] : {std::pair{"Patient_Data..tbPatient", "Billing..tbbilldailybill"},
                                        std::pair{"Patient_Data..tbOutPatient", "Billing..tbbillopdailyout"}}) {
        const srv::ResultSet r = w.query(
            QStringLiteral("select distinct p.dcrdate from %1 p join Billing..tbZevaMaster z on z.IDNum = p.IDNum "
                           "where p.dcrdate is not null and (select sum(l.NetAmount) from %2 l where l.IDNum = p.IDNum) = 0")
                .arg(QLatin1String(visits), bothHalves(table)));
        for (const auto &row : r.rows)
            if (const QDate d = QDate::fromString(row.at(0).toString().left(10), Qt::ISODate); d.isValid() && !settled.contains(d))
                settled << d;
    }
    std::sort(settled.begin(), settled.end());
    QList<QDate> days;
    constexpr int kMost = 6;
    for (int i = 0; i < kMost && i < settled.size(); ++i) {
        const QDate d = settled.at(settled.size() <= kMost ? i : i * (settled.size() - 1) / (kMost - 1));
        if (!days.contains(d))
            days << d;
    }
    if (!days.contains(w.today()))
        days << w.today();
    return days;
}

// The payers: every receivable visit's account and every payer of a split.
QStringList payers(World &w)
{
    QSet<QString> all;
    const srv::ResultSet r = w.query(QStringLiteral(
        "select AccountNum from Billing..tbZevaMaster union select PrimaryAccount from Billing..tbZevaMultipleCompanyMaster "
        "union select Account1 from Billing..tbZevaMultipleCompanyMaster union select Account2 from "
        "Billing..tbZevaMultipleCompanyMaster union select Account3 from Billing..tbZevaMultipleCompanyMaster"));
    for (const auto &row : r.rows)
        if (const QString a = row.at(0).toString().trimmed(); !a.isEmpty())
            all.insert(a.toUpper());
    QStringList out(all.begin(), all.end());
    out.sort();
    return out;
}

// Adds the VALUE column of each row of SET under "WHAT DAY PAYER [VISIT]".
void addRows(QMap<QString, Currency> &f, const QString &what, const QDate &day, const srv::ResultSet &set,
             const QString &value, const QString &payer = QString())
{
    const int v = int(set.columns.indexOf(value));
    const int account = int(set.columns.indexOf(QStringLiteral("AccountNum")));
    const int visit = int(set.columns.indexOf(QStringLiteral("IDNum")));
    if (v < 0) {
        f[what + QStringLiteral(": no column ") + value] = Currency();
        return;
    }
    for (const auto &row : set.rows) {
        const QString who = account >= 0 ? row.at(account).toString().trimmed().toUpper() : payer;
        QString key = QStringLiteral("%1 as of %2, %3").arg(what, mdy(day), who);
        if (visit >= 0 && !row.at(visit).toString().trimmed().isEmpty())
            key += QStringLiteral(", visit ") + row.at(visit).toString().trimmed();
        f[key] += money(row.at(v));
    }
}

} // namespace

bool isHousekeeping(const QString &operation)
{
    return operation == QLatin1String("closingOrPurging") || operation == QLatin1String("transferOld");
}

QMap<QString, QString> housekeepingFigures(World &w, const QList<QDate> &given)
{
    const QList<QDate> days = given.isEmpty() ? asOfDays(w) : given;
    QMap<QString, Currency> f;
    const QStringList accounts = payers(w);
    QSet<QString> companies;
    for (const auto &row : w.query(QStringLiteral("select AccountNum from Build_File..tbCoCompany")).rows)
        companies.insert(row.at(0).toString().trimmed().toUpper());
    for (const QDate &day : days) {
        const QString end = q(mdy(day) + QStringLiteral(" 23:59:59.99"));
        // The aging with cut-off, per payer and visit.
        addRows(f, QStringLiteral("aging"), day,
                w.query(QStringLiteral("Billing..sp_Zeva_RepAging '01/01/1900', %1, '', '', 1, 1").arg(end)),
                QStringLiteral("Balance"));
        // The summary of accounts: before the day, its payments, its end.
        const srv::ResultSet summary = w.query(QStringLiteral("Billing..sp_Zeva_RepSummaryOfAccounts ") + q(mdy(day))
                                               + QStringLiteral(", ''"));
        for (const char *column : {"BeginningBalance", "Payments", "Balance"})
            addRows(f, QStringLiteral("summary of accounts ") + QLatin1String(column), day, summary,
                    QString::fromLatin1(column));
        // The account ledger of the day's month, every payer.
        addRows(f, QStringLiteral("account ledger"), day,
                w.query(QStringLiteral("Billing..sp_Zeva_RepAccountLedger %1, %2, '', '', 'A'")
                            .arg(q(mdy(QDate(day.year(), day.month(), 1))), q(mdy(day)))),
                QStringLiteral("Net"));
        // Every payment up to the day, by the account it paid: a period
        // report, reading the period's lines wherever they now lie.
        addRows(f, QStringLiteral("payments by period"), day,
                w.query(QStringLiteral("Billing..sp_Zeva_RepPaymentsByPeriod '01/01/1900', %1, '', 'A'").arg(q(mdy(day)))),
                QStringLiteral("Amount"));
        for (const QString &payer : accounts) {
            addRows(f, QStringLiteral("movement"), day,
                    w.query(QStringLiteral("Billing..sp_Zeva_RepReceivableMovement %1, '01/01/1900', %2, '2'")
                                .arg(q(payer), q(mdy(day)))),
                    QStringLiteral("Balance"), payer);
            if (!companies.contains(payer))
                continue;
            const srv::ResultSet balance =
                w.query(QStringLiteral("Billing..ZEVA_GetCompanyBalanceSOA %1, %2").arg(end, q(payer)));
            for (const char *column : {"balance", "AgeCurrent", "Age30Day", "Age60Day", "Age90Day", "Age120Day"})
                addRows(f, QStringLiteral("company balance ") + QLatin1String(column), day, balance,
                        QString::fromLatin1(column), payer);
        }
        // What each visit not split among payers owed its account at the
        // day's end, read from its lines here: the aging's rows are its
        // figures (worked apart from the procedures above).
        for (const auto &[visits, table] : {std::pair{"Patient_Data..tbPatient", "Billing..tbbilldailybill"},
                                            std::pair{"Patient_Data..tbOutPatient", "Billing..tbbillopdailyout"}}) {
            const srv::ResultSet owed = w.query(
                QStringLiteral("select p.IDNum, p.AccountNum, sum(l.NetAmount) from %1 p "
                               "join Billing..tbZevaMaster z on z.IDNum = p.IDNum join %2 l on l.IDNum = p.IDNum "
                               "where p.dcrdate < %3 and l.TransDate < %3 and p.IDNum not in "
                               "(select IDNum from Billing..tbZevaMultipleCompanyMaster) "
                               "group by p.IDNum, p.AccountNum")
                    .arg(QLatin1String(visits), bothHalves(table), q(iso(day.addDays(1)))));
            for (const auto &row : owed.rows)
                if (const Currency c = money(row.at(2)); c != Currency())
                    f[QStringLiteral("lines as of %1, %2, visit %3")
                          .arg(mdy(day), row.at(1).toString().trimmed().toUpper(), row.at(0).toString().trimmed())] = c;
            // What each receivable visit's payment lines up to the day's end
            // paid, by paying account (the line's, else the visit's): the
            // payments by period's rows, worked apart from it.
            const srv::ResultSet paid = w.query(
                QStringLiteral("select x.IDNum, x.Payer, sum(x.NetAmount) from (select p.IDNum, upper(case when "
                               "coalesce(l.AccountNum, '') = '' then p.AccountNum else l.AccountNum end) as Payer, "
                               "l.NetAmount from %1 p join %2 l on l.IDNum = p.IDNum where l.LGRP = 'S' and "
                               "l.TransDate < %3 and exists (select 1 from Billing..tbZevaMaster z "
                               "where z.IDNum = p.IDNum)) x group by x.IDNum, x.Payer")
                    .arg(QLatin1String(visits), bothHalves(table, QStringLiteral("IDNum, AccountNum, LGRP, NetAmount, TransDate")), q(iso(day.addDays(1)))));
            for (const auto &row : paid.rows)
                f[QStringLiteral("paid as of %1, %2, visit %3")
                      .arg(mdy(day), row.at(1).toString().trimmed(), row.at(0).toString().trimmed())] -= money(row.at(2));
        }
    }
    // The statement of account of every receivable visit: its lines wherever
    // they lie, each with its running balance. A settled visit's lines net
    // to nothing, so how many it lists is what a move would change.
    for (const auto &row : w.query(QStringLiteral("select IDNum from Billing..tbZevaMaster")).rows) {
        const QString visit = row.at(0).toString().trimmed();
        const srv::ResultSet soa = w.query(QStringLiteral("Billing..sp_ZEVA_RepStatementOfAccountViewing ") + q(visit));
        f[QStringLiteral("statement of account, visit %1, lines").arg(visit)] = Currency(int(soa.rows.size()));
        addRows(f, QStringLiteral("statement of account, visit ") + visit, w.today(), soa, QStringLiteral("Amount"));
    }
    QMap<QString, QString> out;
    for (auto it = f.cbegin(); it != f.cend(); ++it)
        out.insert(it.key(), it.value().toString());
    QStringList shown;
    for (const QDate &d : days)
        shown << iso(d);
    out.insert(kDays, shown.join(QLatin1Char(' ')));
    return out;
}

QStringList housekeepingChangesNoFigure(World &w)
{
    if (!w.figuresBefore)
        return {};
    const QMap<QString, QString> before = *w.figuresBefore;
    w.figuresBefore.reset();
    QList<QDate> days;
    for (const QString &d : before.value(kDays).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        days << QDate::fromString(d, Qt::ISODate);
    const QMap<QString, QString> after = housekeepingFigures(w, days);
    QStringList out;
    QSet<QString> keys;
    for (const QString &k : before.keys())
        keys.insert(k);
    for (const QString &k : after.keys())
        keys.insert(k);
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    const auto shown = [](const QMap<QString, QString> &m, const QString &k) {
        return m.contains(k) ? m.value(k) : QStringLiteral("none");
    };
    for (const QString &k : sorted)
        if (shown(before, k) != shown(after, k))
            out << QStringLiteral("%1: %2 before the step, %3 after").arg(k, shown(before, k), shown(after, k));
    // The aging shows each visit (not split) at what its lines say.
    for (const QString &k : after.keys()) {
        if (!k.startsWith(QLatin1String("lines ")))
            continue;
        const QString aging = QStringLiteral("aging ") + k.mid(6);
        if (after.value(aging) != after.value(k))
            out << QStringLiteral("%1: the aging shows %2, its lines %3").arg(aging.mid(6), shown(after, aging), after.value(k));
    }
    // The payments by period show what each visit's payment lines paid.
    const QString paid = QStringLiteral("paid "), report = QStringLiteral("payments by period ");
    QSet<QString> payments;
    for (const QString &k : after.keys())
        if (k.startsWith(paid))
            payments.insert(k.mid(paid.size()));
        else if (k.startsWith(report))
            payments.insert(k.mid(report.size()));
    QStringList sortedPayments(payments.begin(), payments.end());
    sortedPayments.sort();
    const auto amount = [&](const QString &k) { return Currency::fromVariant(after.value(k, QStringLiteral("0"))); };
    for (const QString &k : sortedPayments)
        if (amount(paid + k) != amount(report + k))
            out << QStringLiteral("%1: the payments by period show %2, its payment lines %3")
                       .arg(k, amount(report + k).toString(), amount(paid + k).toString());
    // The summary of accounts shows each account that pays for no split
    // visit at what its visits' lines say (a split's payers are shown their
    // shares, which the lines alone do not tell).
    QSet<QString> splitPayers;
    for (const auto &row : w.query(QStringLiteral(
             "select PrimaryAccount, Account1, Account2, Account3 from Billing..tbZevaMultipleCompanyMaster")).rows)
        for (const QVariant &a : row)
            splitPayers.insert(a.toString().trimmed().toUpper());
    QMap<QString, Currency> byAccount; // "as of D, ACCOUNT" -> what the lines say
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.key().startsWith(QLatin1String("lines ")))
            byAccount[it.key().mid(6).section(QStringLiteral(", visit "), 0, 0)] += Currency::fromVariant(it.value());
    const QString summary = QStringLiteral("summary of accounts Balance ");
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!it.key().startsWith(summary))
            continue;
        const QString k = it.key().mid(summary.size());
        if (splitPayers.contains(k.section(QStringLiteral(", "), -1)))
            continue;
        if (Currency::fromVariant(it.value()) != byAccount.value(k))
            out << QStringLiteral("%1: the summary of accounts shows %2, its visits' lines %3")
                       .arg(k, it.value(), byAccount.value(k).toString());
    }
    return out;
}

} // namespace opseq
