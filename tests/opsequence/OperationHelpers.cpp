// What the clerk's operations share: quoting, dates, the readers of the
// state their choosers ask.

#include "tests/opsequence/Operations.h"

#include "platform/runtime/TextFunctions.h"

#include <stdexcept>

namespace opseq::ops {

QString q(const QString &s) { return QLatin1Char('\'') + SqlQuote(s) + QLatin1Char('\''); }
QString mdy(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
QString patientType(const QString &idNum)
{
    for (const QChar ch : idNum.trimmed())
        if (!ch.isDigit())
            return QStringLiteral("O");
    return QStringLiteral("I");
}

const QStringList kCompanies = {QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003"),
                                QStringLiteral("C005"), QStringLiteral("H001"), QStringLiteral("H003"),
                                QStringLiteral("H004")};
const QStringList kAccounts = kCompanies + QStringList{QStringLiteral("PERSONAL")};

// Both line tables as one, for the readers.
// The archives too: a settled visit's lines moved there are still its own,
// and what a receipt paid there is still paid.
const QString kLines = [] {
    QStringList parts;
    for (const char *table : {"tbbilldailybill", "tbbilldailybillOld", "tbbillopdailyout", "tbbillopdailyoutOld"})
        parts << QStringLiteral("select IDNum, RefNum, RevenueID, ItemID, NetAmount, Amount, LGRP, DrCr, AccountNum "
                                "from Billing..%1")
                     .arg(QLatin1String(table));
    return QLatin1Char('(') + parts.join(QStringLiteral(" union all ")) + QLatin1Char(')');
}();

// A receivable visit: IDNum, HospNum, AccountNum.
QStringList anyVisit(World &w, const QString &where)
{
    return w.anyRow(w.query(QStringLiteral("select IDNum, HospNum, AccountNum from Billing..tbZevaMaster")
                            + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where)));
}

Currency sumOf(World &w, const QString &idNum, const QString &filter)
{
    return Currency::fromVariant(w.one(QStringLiteral("select coalesce(sum(NetAmount), 0) from ") + kLines
                                       + QStringLiteral(" l where IDNum = ") + q(idNum)
                                       + (filter.isEmpty() ? QString() : QStringLiteral(" and ") + filter)));
}

// A month as From and To: half the time one of the demo's own months (from
// its first line on), else this month, where the run's own postings are.
QStringList anyMonth(World &w)
{
    const QDate today = w.today();
    QDate start = QDate::fromString(w.one(QStringLiteral("select min(TransDate) from Billing..tbbilldailybill")).left(10),
                                    QStringLiteral("yyyy-MM-dd"));
    if (!start.isValid())
        start = today.addYears(-3);
    const int months = (today.year() - start.year()) * 12 + today.month() - start.month();
    const QDate first = w.chance(50) ? QDate(start.year(), start.month(), 1).addMonths(w.below(std::min(months, 12) + 1))
                                     : QDate(today.year(), today.month(), 1).addMonths(w.chance(60) ? 0 : -w.below(months + 1));
    const QDate last = first.addMonths(1).addDays(-1);
    return {mdy(first), mdy(last < today ? last : today)};
}

// What the windows do after a save: the receivable record follows the ledger.
QString refreshCommand(World &w, const QString &idNum)
{
    return QStringLiteral("Billing..spZeva_UpdateReceivableInfo ") + q(idNum) + QStringLiteral(", NULL, ") + q(w.emp);
}

void refresh(World &w, const QString &idNum) { w.c.execute(db::HandWritten(refreshCommand(w, idNum))); }

// A consultation its patient's admission could take in by consolidation:
// IDNum, HospNum, AccountNum.
const QString kMergeable = QStringLiteral(
    "select o.IDNum, o.HospNum, o.AccountNum from Patient_Data..tbOutPatient o where exists "
    "(select 1 from Patient_Data..tbPatient p where p.HospNum = o.HospNum and coalesce(p.OPDIdnum, '') = '') "
    "and not exists (select 1 from Patient_Data..tbPatient x where x.OPDIdnum = o.IDNum)");

// A receivable visit, or now and then a consultation a consolidation could
// take in, so that what is saved beside its lines is there to move.
QStringList visitOrMergeable(World &w)
{
    if (w.chance(35)) {
        const QStringList r = w.anyRow(w.query(kMergeable));
        if (!r.isEmpty())
            return r;
    }
    return anyVisit(w);
}

// A doctor with a fee still open on the visit: ItemID, RevenueID, the fee.
QStringList doctorWithFee(World &w, const QString &idNum)
{
    return w.anyRow(w.query(QStringLiteral("select x.ItemID, max(x.RevenueID), sum(x.NetAmount) from (select ItemID, "
                                           "RevenueID, NetAmount from %1 l where l.IDNum = %2 and l.DrCr = 'P' and "
                                           "coalesce(l.ItemID, '') <> '') x group by x.ItemID having sum(x.NetAmount) > 0")
                                .arg(kLines, q(idNum))));
}

// Part of AMOUNT in whole cents: 1 to 100 percent of it.
Currency partOf(World &w, Currency amount)
{
    return Currency::fromRaw((std::max(amount, Currency()).raw() / 100) * (1 + w.below(100)) / 100 * 100);
}

// The month of a day as the database gives it, as From and To.
QStringList monthOf(World &w, const QString &day)
{
    const QDate d = QDate::fromString(day.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return anyMonth(w);
    const QDate first(d.year(), d.month(), 1);
    const QDate last = std::min(first.addMonths(1).addDays(-1), w.today());
    return {mdy(first), mdy(last)};
}

QDate dayOf(const QString &mdyText) { return QDate::fromString(mdyText, QStringLiteral("MM/dd/yyyy")); }

void sendInOneTransaction(World &w, const ProcCalls &calls, const char *nothing)
{
    if (calls.isEmpty())
        throw std::runtime_error(nothing);
    w.c.transaction([&] {
        for (const ProcCall &call : calls)
            w.c.execute(call);
    });
}

void sendInOneTransaction(World &w, const QStringList &commands, const char *nothing)
{
    if (commands.isEmpty())
        throw std::runtime_error(nothing);
    w.c.transaction([&] {
        for (const QString &command : commands)
            w.c.execute(db::HandWritten(command));
    });
}

} // namespace opseq::ops
