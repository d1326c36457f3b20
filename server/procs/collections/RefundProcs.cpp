// Refund vouchers: the voucher record and the doctor's withholding rate. The
// money of a voucher is its ledger lines (RefNum = the voucher number), posted
// by the program through sp_ZEVA_SaveCharges in the voucher's transaction.

#include "server/procs/store/RefundLines.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

// sp_Billing_Save_Refund_Voucher '<VoucherNum>', '<IDNum>', '<HospNum>',
//   <RefundAmount>, '<RefundType>', '<DoctorID>', '<AccountNum>',
//   <WithHoldingTax>, '<Recipient>', '<Relationship>', '<Emp>'
// A new number stores the voucher; a number already stored keeps its amount,
// type, tax and doctor (they are posted) and takes only the recipient fields.
void saveRefundVoucher(ProcContext &ctx, const QVariantList &a)
{
    const QString number = trimmed(a, 0).toUpper();
    if (!isVoucherNumber(number))
        fail(ctx, QStringLiteral("voucher number '%1' is not R followed by eight digits").arg(text(a, 0)));
    const QString recipient = trimmed(a, 8);
    const QString relationship = trimmed(a, 9);
    const QString emp = userArg(ctx, a, 10);
    if (!scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbBillRefundVoucher WHERE VoucherNum = ?"), {number})
             .isNull()) {
        ctx.exec(QStringLiteral("UPDATE Billing__tbBillRefundVoucher SET Recipient = ?, Relationship = ? "
                                "WHERE VoucherNum = ?"),
                 {recipient, relationship, number});
        return;
    }

    const Visit visit = requireVisit(ctx, trimmed(a, 1));
    const Money amount = money(ctx, a, 3, QStringLiteral("refund amount"));
    const Money tax = money(ctx, a, 7, QStringLiteral("withholding tax"));
    const QString type = trimmed(a, 4).toUpper();
    if (type.size() != 1 || type.at(0) < QLatin1Char('A') || type.at(0) > QLatin1Char('H'))
        fail(ctx, QStringLiteral("refund type '%1' is not a letter A to H").arg(text(a, 4)));
    // The voucher pays money out: whole cents, as its lines are posted.
    requireWholeCents(ctx, amount, QStringLiteral("refund amount"));
    requireWholeCents(ctx, tax, QStringLiteral("withholding tax"));
    if (amount <= 0)
        fail(ctx, QStringLiteral("the refund amount must be above 0, not %1").arg(moneyText(amount)));
    if (tax < 0)
        fail(ctx, QStringLiteral("the withholding tax must not be negative, not %1").arg(moneyText(tax)));
    const bool doctorType = QStringLiteral("CDFG").contains(type);
    if (tax > 0 && !doctorType)
        fail(ctx, QStringLiteral("a refund of type %1 withholds no tax").arg(type));
    if (type == QLatin1String("D") && tax == 0)
        fail(ctx, QStringLiteral("a refund of type D carries the doctor's withholding tax"));
    if (type == QLatin1String("C") && tax > 0)
        fail(ctx, QStringLiteral("a professional-fee refund with withholding tax is of type D"));
    const QString doctor = trimmed(a, 5);
    if (doctorType && !doctor.isEmpty()
        && scalar(ctx, QStringLiteral("SELECT 1 FROM Build_File__tbCoDoctor WHERE DoctorID = ?"), {doctor}).isNull())
        fail(ctx, QStringLiteral("doctor '%1' is not on file").arg(doctor));
    if ((type == QLatin1String("C") || type == QLatin1String("D")) && doctor.isEmpty())
        fail(ctx, QStringLiteral("a professional-fee refund needs the doctor"));

    QString hospNum = trimmed(a, 2);
    if (hospNum.isEmpty())
        hospNum = visit.hospNum;
    QString account = trimmed(a, 6);
    if (account.isEmpty())
        account = visitAccount(ctx, visit);
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, "
                            "RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, "
                            "TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {number, visit.idNum, hospNum, moneyValue(amount), type, doctor, account, moneyValue(tax), recipient,
              relationship, emp, ctx.now()});
}

// sp_Billing_Search_Refund_Voucher '<VoucherNum>': the voucher, with the
// doctor's name as the window shows it; no row when the number is unknown.
void searchRefundVoucher(ProcContext &ctx, const QVariantList &a)
{
    ResultSet r = ctx.query(
        QStringLiteral("SELECT v.VoucherNum AS VoucherNum, v.IDNum AS IDNum, v.HospNum AS HospNum, "
                       "v.RefundAmount AS RefundAmount, v.RefundType AS RefundType, "
                       "coalesce(v.DoctorCode, '') AS DoctorCode, v.AccountNum AS AccountNum, "
                       "coalesce(v.WithholdingTax, 0) AS WithholdingTax, coalesce(v.Recipient, '') AS Recipient, "
                       "coalesce(v.Relationship, '') AS Relationship, "
                       "CASE WHEN d.DoctorID IS NULL THEN '' ELSE %1 END AS DoctorName "
                       "FROM Billing__tbBillRefundVoucher v "
                       "LEFT JOIN Build_File__tbCoDoctor d ON d.DoctorID = v.DoctorCode "
                       "WHERE v.VoucherNum = ?")
            .arg(doctorTitleSql(u"d")),
        {trimmed(a, 0)});
    ctx.addResult(r);
}

// spZeva_SearchDoctorWithHolding '<doctor>': WithHoldTax, the doctor's
// withholding rate as a fraction (tax = rate x amount). Doctor files keep it
// either way (0.10 or 10): a stored rate above 1 is a percent. No row for an
// unknown doctor or one without a rate.
void searchDoctorWithHolding(ProcContext &ctx, const QVariantList &a)
{
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT WithHoldTax FROM Build_File__tbCoDoctor WHERE DoctorID = ? AND WithHoldTax IS NOT NULL"),
        {trimmed(a, 0)});
    ResultSet out;
    out.columns = {QStringLiteral("WithHoldTax")};
    if (!r.rows.empty()) {
        const Money stored = moneyFromColumn(r.rows.front().at(0));
        out.rows.push_back({moneyValue(stored > kMoneyScale ? stored / 100 : stored)});
    }
    ctx.addResult(out);
}

} // namespace

void registerRefundProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_Billing_Save_Refund_Voucher"), 11, 11, saveRefundVoucher, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Billing_Search_Refund_Voucher"), 1, 1, searchRefundVoucher,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("spZeva_SearchDoctorWithHolding"), 1, 1, searchDoctorWithHolding,
                      ProcAccess::ReadOnly);
}

} // namespace srv
