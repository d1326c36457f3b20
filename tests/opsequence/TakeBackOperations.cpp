// A discount or an interest charge taken back, and then the move it held:
// an unconsolidation the admission's own discount or interest held, or a
// consolidation both visits' interest of one run held. What is taken back
// charged nothing, so the move goes on (or is refused for a reason of its
// own, and the take-back with it, as one save).

#include "tests/opsequence/Operations.h"

namespace opseq::ops {

QString takeBack(World &w, const QString &idNum, const QString &hospNum, const QString &ref, const QString &code,
                 const QString &lgrp, Currency standing)
{
    const QString type = patientType(idNum);
    if (lgrp == QLatin1String("I"))
        return QStringLiteral("Billing..sp_ZEVA_SaveCharges %1, %2, %3, %4, 'IN', '', '1', %5, %6, '', 'D', ''")
            .arg(q(type), q(idNum), q(hospNum), q(ref), (-standing).toString(), q(w.emp));
    return QStringLiteral("Billing..sp_ZEVA_SaveCharges_Discount %1, %2, %3, %4, %5, '', '-1', '%6', %7, '', 'C', '', ''")
        .arg(q(type), q(idNum), q(hospNum), q(ref), q(code), (-standing).toString(), q(w.emp));
}

namespace {

// An admission holding a consultation, with a discount (the type's own
// lines) or interest standing on it: IDNum, HospNum, reference, code, group,
// what stands.
QStringList chooseTakeBackUnconsolidation(World &w)
{
    const QStringList r = w.anyRow(w.query(QStringLiteral(
        "select l.IDNum, max(l.HospNum), l.RefNum, l.RevenueID, min(l.LGRP), sum(l.NetAmount) "
        "from Billing..tbbilldailybill l join Patient_Data..tbPatient p on p.IDNum = l.IDNum "
        "where coalesce(p.OPDIdnum, '') <> '' and coalesce(l.ConsolidatedFrom, '') = '' and coalesce(l.RefNum, '') <> '' "
        "and ((l.PostingGroup = 'DC' and l.LGRP = 'D' and l.RevenueID <> 'FD') or l.LGRP = 'I') "
        "group by l.IDNum, l.RefNum, l.RevenueID having sum(l.NetAmount) <> 0")));
    return r;
}

void sendTakeBackUnconsolidation(World &w, const QStringList &a)
{
    sendInOneTransaction(
        w,
        {takeBack(w, a[0], a[1], a[2], a[3], a[4], Currency::fromVariant(a[5])),
         QStringLiteral("Billing..sp_BILLING_UnConsolidate %1, %2, %3").arg(q(a[0]), q(a[1]), q(w.emp))},
        "nothing to take back");
}

// An admission and a consultation of its patient it could take in, both
// charged interest under one reference: IDNum, consultation, HospNum, the
// reference, the consultation's interest under it, its balance.
QStringList chooseTakeBackConsolidation(World &w)
{
    return w.anyRow(w.query(QStringLiteral(
        "select p.IDNum, o.IDNum, p.HospNum, c.RefNum, "
        "(select sum(l.NetAmount) from Billing..tbbillopdailyout l where l.IDNum = o.IDNum and l.LGRP = 'I' "
        "and l.RefNum = c.RefNum) "
        "from Patient_Data..tbPatient p join Patient_Data..tbOutPatient o on o.HospNum = p.HospNum "
        "join Billing..tbZevaInterestCharged c on c.IDNum = o.IDNum "
        "join Billing..tbZevaInterestCharged a on a.IDNum = p.IDNum and a.RefNum = c.RefNum "
        "where coalesce(p.OPDIdnum, '') = '' and not exists "
        "(select 1 from Patient_Data..tbPatient x where x.OPDIdnum = o.IDNum)")));
}

void sendTakeBackConsolidation(World &w, const QStringList &a)
{
    QStringList commands;
    const Currency standing = Currency::fromVariant(a[4]);
    if (!standing.isZero())
        commands << takeBack(w, a[1], a[2], a[3], QStringLiteral("IN"), QStringLiteral("I"), standing);
    const Currency balance = sumOf(w, a[1], QString()) - standing;
    commands << QStringLiteral("Billing..sp_BILLING_Consolidate %1, %2, %3, %4, %5")
                    .arg(q(a[0]), q(a[1]), q(a[2]), q(balance.toString()), q(w.emp));
    sendInOneTransaction(w, commands, "nothing to consolidate");
}

} // namespace

std::vector<Operation> takeBackOperations()
{
    return {
        {QStringLiteral("takeBackThenUnconsolidate"), 3, chooseTakeBackUnconsolidation, sendTakeBackUnconsolidation},
        {QStringLiteral("takeBackThenConsolidate"), 3, chooseTakeBackConsolidation, sendTakeBackConsolidation},
    };
}

} // namespace opseq::ops
