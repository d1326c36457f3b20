/*
 * Turns a charge slip or a loyalty redemption into stored procedure calls and sends them in order
 * on the caller's connection. For a slip, each line is posted in turn, a doctor's fee is followed
 * by its VAT line, and the receivable record is refreshed last, when the lines are in. A
 * redemption posts a credit line, records the points used and then refreshes the same record.
 * Neither function opens a transaction, so the caller must hold one for the commands to succeed or
 * fail together.
 */
#include "charges/ChargePosting.h"

#include "app/ChargeSlipNumber.h"
#include "charges/ModCharges.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/ProcCall.h"

namespace charges {

QString visitType(const QString &idNum)
{
    return db::patientTypeOf(idNum);
}

void postChargeSlip(db::Connection &c, const ChargeSlip &slip)
{
    const bool entry = !slip.correction;
    const QString type = visitType(slip.admission);
    // The call spaced as the system always sent it.
    const QString wide = QStringLiteral(" ,  ");
    // These separators become part of the command text, so the gap() calls below must keep their
    // places among the arguments.
    const QString after = QStringLiteral(",  ");
    const QString tight = QStringLiteral(",");
    QString chargeSlip;
    for (const ChargeLine &line : slip.lines) {
        QString docNum = line.docNum.trimmed();
        if (docNum.isEmpty()) {
            // The number is drawn only when the first line without one turns up, and later such
            // lines share it. Lines numbered 12, blank, blank draw once; a slip whose lines are
            // all numbered draws nothing.
            if (chargeSlip.isEmpty())
                chargeSlip = DrawChargeSlipNumber(0, c);
            docNum = chargeSlip;
        }
        // An entry as the grid shows it ('1500.00'); a correction takes it
        // back exactly ('-1200').
        const Currency amount = line.amount;
        const ProcArg amountSent = entry ? ProcArg::amountText(amount, 2) : ProcArg::exactText(-amount);
        c.execute(ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveCharges  "), {type, slip.admission})
                      .gap(wide)
                      .arg(slip.hospNum)
                      .arg(docNum)
                      .arg(line.revenueId)
                      .gap(wide)
                      .arg(line.itemId)
                      .arg(line.quantity)
                      .arg(amountSent)
                      .gap(after)
                      .arg(slip.employee)
                      .arg(slip.room)
                      .gap(after)
                      .arg(line.drCr)
                      .arg(line.arCode)
                      .arg(QString())
                      .gap(after)
                      .arg(line.account)
                      .gap(tight)
                      .arg(QString())
                      .gap(tight)
                      .arg(QString())
                      .gap(tight)
                      .arg(line.disbursementType)
                      .arg(line.disbursementDate)
                      .arg(line.orDate));
        // Corrections send no VAT line from here, only the negated amount. For an entered fee of
        // 1000.00 a second line of 107.14 follows, computed from the same amount that was just
        // posted.
        if (entry && IsDoctorVatCode(line.revenueId)) {
            const Currency vat = DoctorVat(amount);
            // A VAT of zero or more gets a leading blank where a minus sign would stand: " 107.14"
            // against "-107.14".
            const QString vatText = vat >= Currency() ? QStringLiteral(" ") + vat.toText(2) : vat.toText(2);
            c.execute(ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveDoctor_Vat  "), {type, slip.admission})
                          .gap(wide)
                          .arg(slip.hospNum)
                          .arg(QString())
                          .arg(QStringLiteral("VT"))
                          .gap(wide)
                          .arg(line.itemId)
                          .arg(QStringLiteral("1"))
                          .arg(vatText)
                          .gap(after)
                          .arg(slip.employee)
                          .arg(QString())
                          .gap(after)
                          .arg(QStringLiteral("P"))
                          .arg(QString())
                          .arg(QString()));
        }
    }
    // Sent once per slip, after the loop, so the refresh sees every line posted above.
    c.execute(ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"),
                       {slip.admission, slip.status, slip.employee}, QStringLiteral(",")));
}

void redeemLoyaltyPoints(db::Connection &c, const LoyaltyRedemption &r)
{
    const QString type = visitType(r.idNum);
    // The redemption is posted as one credit ("C") of quantity 1. The holder fills the item place
    // only for "DL"; with other codes that place is empty.
    c.execute(ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveCharges"),
                       {type, r.idNum, r.hospNum, QString(), r.code,
                        r.code == QLatin1String("DL") ? r.holder : QString(), QStringLiteral("1"),
                        ProcArg::amountText(r.amount), r.employee, r.room, QStringLiteral("C"), QString()})
                  .gap(QStringLiteral(","))
                  .arg(QString()));
    // Only "JQ" deducts from the card; any other code goes to the doctors' redemption call.
    if (r.code == QLatin1String("JQ"))
        c.execute(ProcCall(QStringLiteral("BILLING..spCash_Insert_CardTransaction_Deduct"),
                           {r.hospNum, r.idNum, r.employee, r.idNum, r.holder})
                      .gap(QStringLiteral(","))
                      .arg(ProcArg::amount(r.amount, 2)));
    else
        c.execute(ProcCall(QStringLiteral("BILLING..spDoctors_LoyaltyRedeem"),
                           {r.holder, r.idNum, type, QString(), QString(), ProcArg::amount(r.amount, 2),
                            ProcArg::amount(Currency(), 2)}));
    // The receivable record's figures follow the ledger.
    c.execute(ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"), {r.idNum, ProcArg::null(), r.employee}));
}

} // namespace charges
