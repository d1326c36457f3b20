/*
 * Turns a refund entry into a numbered voucher and its charge lines. FillRefundFigures settles the
 * amounts and the final refund type first, because RefundChargeLines picks its lines from that
 * type. IssueRefundVoucher then draws the number, saves the voucher, advances the counter and
 * posts each line, all through the command builders and inside one transaction. The voucher number
 * ties the saved record, its lines and any specification together.
 */
#include "collections/RefundVoucherIssue.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/ProcCall.h"

namespace collections {


RefundCounterMissing::RefundCounterMissing()
    : std::runtime_error("Refund Voucher Number table is not initialized.")
{
}

const QString RefundTooMuch =
    QStringLiteral("Total of Payment and WithHolding Tax cannot be greater than Refund Amount.");

// Both checks come before the first assignment, so a refused entry leaves v unchanged. For type C
// with amount 1000, payment 800 and tax 200, the sum just fits; v ends as type D with refundAmount
// 800, payment 800 and withholdingTax 200.
QString FillRefundFigures(RefundVoucherEntry &v, Currency amount, Currency payment, Currency tax)
{
    if (amount <= Currency())
        return QStringLiteral("Amount is required.");
    if (payment < Currency() || tax < Currency() || payment + tax > amount)
        return RefundTooMuch;
    v.refundAmount = amount;
    v.withholdingTax = tax;
    v.payment = payment;
    if (tax > Currency()) {
        v.refundAmount = amount - tax;
        if (v.refundType == QLatin1String("C"))
            v.refundType = QStringLiteral("D");
    }
    return QString();
}

// An empty result tells RefundChargeLines to add no cancelling line.
QString RefundChargeCode(const QString &refundType)
{
    if (refundType == QLatin1String("E"))
        return QStringLiteral("CA");
    if (refundType == QLatin1String("F"))
        return QStringLiteral("MT");
    if (refundType == QLatin1String("G"))
        return QStringLiteral("DX");
    if (refundType == QLatin1String("H"))
        return QStringLiteral("SP");
    return QString();
}

QList<RefundChargeLine> RefundChargeLines(const RefundVoucherEntry &v)
{
    const QString type = v.refundType;
    const bool withTax = type == QLatin1String("D");
    QList<RefundChargeLine> lines;
    // Type D adds the tax back, since FillRefundFigures took it off: 800 + 200 posts a refund line
    // of 1000, matched by FP 800 and WD 200.
    lines << RefundChargeLine{type == QLatin1String("B") ? QStringLiteral("99") : QStringLiteral("RV"), QString(),
                              withTax ? v.refundAmount + v.withholdingTax : v.refundAmount, QStringLiteral("D")};
    if (type == QLatin1String("C") || withTax) {
        lines << RefundChargeLine{QStringLiteral("FP"), v.doctorCode, v.payment, QStringLiteral("P")};
        if (withTax)
            lines << RefundChargeLine{QStringLiteral("WD"), v.doctorCode, v.withholdingTax, QStringLiteral("P")};
    }
    const QString code = RefundChargeCode(type);
    // The cancelled charge has the opposite sign of the refund line, so a type E refund of 500
    // posts RV 500 and CA -500. The final true marks it for a specification record as well.
    if (!code.isEmpty())
        lines << RefundChargeLine{code, QString(), -v.refundAmount, QStringLiteral("D"), true};
    return lines;
}

// Eight is a minimum width: a counter above 99999999 gives a longer number, not a cut one.
QString VoucherNumber(qint64 counter)
{
    return QStringLiteral("R") + QStringLiteral("%1").arg(counter, 8, 10, QLatin1Char('0'));
}

ProcCall SaveRefundVoucherCommand(const RefundVoucherEntry &v)
{
    // The call as always sent, a blank after its last value.
    return ProcCall(QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher"),
                    {v.voucherNum, v.idNum, v.hospNum, v.refundAmount, v.refundType, v.doctorCode, v.accountNum,
                     v.withholdingTax, v.recipient, v.relationship, v.userCode})
        .tail(QStringLiteral(" "));
}

// Arguments go by position, so the empty strings hold places and must stay where they are.
ProcCall RefundChargeLineCommand(const RefundVoucherEntry &v, const RefundChargeLine &line)
{
    const QString wide = QStringLiteral(" ,  ");
    return ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveCharges  "),
                    {db::patientTypeOf(v.idNum), v.idNum})
        .gap(wide)
        .arg(v.hospNum)
        .arg(v.voucherNum)
        .arg(line.revenueId)
        .gap(wide)
        .arg(line.doctorCode)
        .arg(QStringLiteral("1"))
        .arg(line.amount)
        .arg(v.userCode)
        .arg(QString())
        .gap(QStringLiteral(",  "))
        .arg(line.letter)
        .arg(QString())
        .arg(QString())
        .arg(v.accountNum);
}

// The amount is that of the line, hence negative for a cancelled charge.
ProcCall RefundSpecificationCommand(const RefundVoucherEntry &v, const RefundChargeLine &line)
{
    return ProcCall(QStringLiteral("Billing..spZeva_SaveSpecialProcedureSpecification"),
                    {v.idNum, v.voucherNum, v.description.toUpper(), line.revenueId, line.amount, QString()},
                    QStringLiteral(","));
}

// The entry is a copy, so the caller's own voucherNum stays as it was and the new number reaches
// it only as the return value.
QString IssueRefundVoucher(db::Connection &conn, RefundVoucherEntry v)
{
    conn.transaction([&] {
        db::Recordset rs = conn.execute(NextRefundVoucherNumberSql);
        // Throwing inside the transaction body abandons the issue before anything is written.
        if (rs.eof())
            throw RefundCounterMissing();
        // Rounding to a whole number first makes the division by Scale exact.
        qint64 next = qint64(Currency::fromVariant(rs.value(QStringLiteral("RVNum"))).roundedHalfEven(0).raw()
                             / Currency::Scale);
        // A number already on file (a counter set back) is skipped: its lines
        // must never mix with another voucher's.
        while (!conn.execute(ProcCall(QStringLiteral("Billing..sp_Billing_Search_Refund_Voucher"), {VoucherNumber(next)}))
                    .eof())
            ++next;
        v.voucherNum = VoucherNumber(next);
        conn.execute(SaveRefundVoucherCommand(v));
        // Stores the number just used, not the next one, because the query adds 1 when it reads.
        // With LastRVNum 122 and R00000123 already on file, 124 is issued and stored, and the next
        // draw starts at 125.
        conn.execute(Statement("UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = ?", {next}));
        for (const RefundChargeLine &line : RefundChargeLines(v)) {
            conn.execute(RefundChargeLineCommand(v, line));
            // Only the cancelling line of types E to H carries this flag.
            if (line.withDescription)
                conn.execute(RefundSpecificationCommand(v, line));
        }
    });
    return v.voucherNum;
}

} // namespace collections
