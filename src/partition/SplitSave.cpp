/*
 * Turns a filled SplitSave into stored procedure calls and runs them on the caller's connection.
 * The split goes first, then the fee lines, then the recompute and the receivable refresh, which
 * work on what the earlier calls stored. No transaction is opened here, so the caller has to hold
 * one around the whole sequence.
 */
#include "partition/SplitSave.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QSet>

namespace partition {

QString splitAmountText(Currency c) { return FormatAmountText(c.toText(4), 1); }

ProcCall splitCommand(const SplitSave &s)
{
    // Arguments are positional and grouped by kind, not by payer: admission, six accounts, six
    // totals, employee, six hospital amounts, six fees, 26 in all.
    ProcCall call(QStringLiteral("Billing..sp_ZEVA_MultipleCompany"), {s.admission});
    for (const SplitSlot &slot : s.payers)
        call.arg(slot.account);
    for (const SplitSlot &slot : s.payers)
        call.arg(ProcArg::amount(slot.total, 2));
    call.arg(s.employee);
    for (const SplitSlot &slot : s.payers)
        call.arg(ProcArg::amount(slot.hospital, 2));
    for (const SplitSlot &slot : s.payers)
        call.arg(ProcArg::amount(slot.fee, 2));
    return call;
}

void saveSplit(db::Connection &c, const SplitSave &s)
{
    c.execute(splitCommand(s));
    const QString &primary = s.payers[0].account;
    QSet<QString> kept;
    ProcCalls feeCalls;
    for (const FeeMove &m : s.moves) {
        // The key must have the same form as the entries of loaded, trimmed and upper-cased, or a
        // fee still carried would be zeroed first.
        kept.insert(m.account.trimmed().toUpper() + QLatin1Char('\n') + m.doctor.trimmed().toUpper());
        ProcCall call(s.withRevenue ? QStringLiteral("Billing..sp_ZEVA_UpdateAccountProfessionalFees_HQT")
                                    : QStringLiteral("Billing..sp_ZEVA_UpdateAccountProfessionalFees"),
                      {s.admission, m.doctor.trimmed(), m.account, primary, m.amount, s.employee});
        if (s.withRevenue)
            call.arg(m.revenueId);
        feeCalls << call;
    }
    // These zero calls run at once, while the calls in feeCalls wait until the loop is done. If
    // doctor D moves from account A to B, A's line is set to 0 before B's is written.
    for (const QString &line : s.loaded) {
        if (kept.contains(line))
            continue;
        c.execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateAccountProfessionalFees"),
                           {s.admission, line.section(QLatin1Char('\n'), 1), line.section(QLatin1Char('\n'), 0, 0),
                            primary, 0, s.employee}));
    }
    for (const ProcCall &call : std::as_const(feeCalls))
        c.execute(call);
    const bool inPatient = db::isInPatientNumber(s.admission);
    c.execute(ProcCall(inPatient ? QStringLiteral("Billing..sp_Zeva_RecomputeInpatient")
                                 : QStringLiteral("Billing..sp_Zeva_RecomputeOutpatient"),
                       {s.admission}));
    c.execute(ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"), {s.admission, s.status, s.employee},
                       QStringLiteral(",")));
}

} // namespace partition
