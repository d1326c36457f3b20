/*
 * Turns the text cells of the batch allocation, fee split and deposit grids into exact Currency
 * figures, checks them, and builds the stored-procedure calls that post them. For a batch,
 * ListedRows fills the rows, Apply spreads the header's percentages, GetTotal refreshes balances
 * and totals, Validate judges both, and Commands and Post send the result. The rows are the shared
 * state: calculated figures go back into them as text and later steps read that text again, so
 * GetTotal has to run after the last edit and before Validate. The fee split and the deposit also
 * compute and check before their commands are built.
 */
#include "payments/BatchAllocationCalc.h"

#include "payments/AllocationCalc.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

namespace payments {

namespace {

// The one reading of a cell as an amount here, so the figure that is compared and the figure that
// is posted agree.
Currency cur(const QString &text)
{
    return TextToCurrency(text);
}

} // namespace

QString PercentText(const QString &text)
{
    return Currency::fromDecimal(::LeadingNumber(text)).toString();
}

QString PlainAmount(Currency c)
{
    return c.toString();
}

// With netOfDiscount the discount comes off the base first: 1,000.00 less a 100.00 discount at 2%
// gives 18.00 (2% of 900.00), otherwise 20.00.
Currency TaxOf(Currency amount, Currency discount, Currency taxPercent, bool netOfDiscount)
{
    return Currency::percentOf(netOfDiscount ? amount - discount : amount, taxPercent);
}

DeductionSplit SplitDeductions(Currency amount, Currency discountPercent, Currency taxPercent, bool netOfDiscount)
{
    DeductionSplit s;
    // The discount has to be known first, because TaxOf may take its base from it. 1,000.00 at 10%
    // and 2%, net of discount, gives 100.00, 18.00 and a payment of 882.00.
    s.discount = Currency::percentOf(amount, discountPercent);
    s.tax = TaxOf(amount, s.discount, taxPercent, netOfDiscount);
    s.payment = (amount - (s.discount + s.tax)).roundedHalfEven(2);
    return s;
}

// --- batch allocation ---------------------------------------------------------------

std::vector<BatchRow> BatchAllocationCalc::ListedRows(db::Recordset &rs)
{
    std::vector<BatchRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        BatchRow b;
        b.idNum = rs.text(QStringLiteral("IDNum"));
        b.name = rs.text(QStringLiteral("PxName"));
        const Currency hb = Currency::fromVariant(rs.value(QStringLiteral("HospFee")));
        b.hb = AmountText(hb);
        b.pf = AmountText(Currency::fromVariant(rs.value(QStringLiteral("MedFee"))));
        // Zero percentages keep a loaded row free of deductions: when the header shows 10,
        // GetTotal finds that 0 differs from it and recomputes the discount as 0% of the bill.
        b.dPct = b.wPct = b.hbDisc = b.hbTax = b.hbBal = QStringLiteral("0.00");
        b.hbPay = AmountText(hb);
        b.pfPay = AmountText(Currency::fromVariant(rs.value(QStringLiteral("FP"))));
        b.pfDisc = AmountText(Currency::fromVariant(rs.value(QStringLiteral("FD"))));
        b.pfTax = AmountText(Currency::fromVariant(rs.value(QStringLiteral("ProfTax"))));
        rows.push_back(b);
    }
    return rows;
}

// Overwrites the hospital payment, discount and tax of each row, including figures typed by hand.
// The fee cells and the balance cell are left alone; GetTotal brings the balance up to date
// afterwards.
void BatchAllocationCalc::Apply(std::vector<BatchRow> &rows, const QString &discountText, const QString &wtaxText,
                                bool netOfDiscount)
{
    const Currency dr = cur(discountText), wr = cur(wtaxText);
    for (BatchRow &r : rows) {
        r.dPct = PercentText(discountText);
        r.wPct = PercentText(wtaxText);
        const DeductionSplit split = SplitDeductions(cur(r.hb), dr, wr, netOfDiscount);
        r.hbDisc = AmountText(split.discount);
        r.hbTax = AmountText(split.tax);
        r.hbPay = AmountText(split.payment);
    }
}

// Works on the rows in place and leaves the payment as typed, so a changed percentage shows up in
// the balance. With a bill of 1,000.00, a payment of 880.00, a tax of 20.00 and a row D% set to 5
// against the header's 10, the discount becomes 50.00 and the balance 50.00.
BatchTotals BatchAllocationCalc::GetTotal(std::vector<BatchRow> &rows, const QString &discountText,
                                          const QString &wtaxText, bool netOfDiscount)
{
    BatchTotals t;
    const Currency headerD = cur(discountText), headerW = cur(wtaxText);
    for (BatchRow &r : rows) {
        // Each cell read once; the row's figures stay exact until shown.
        const Currency d = cur(r.dPct), w = cur(r.wPct), hb = cur(r.hb), pay = cur(r.hbPay);
        Currency disc = cur(r.hbDisc), tax = cur(r.hbTax);
        // An equal percentage leaves the cell alone, so a discount typed as an amount survives as
        // long as the row's D% matches the header's.
        if (d != headerD) {
            disc = Currency::percentOf(hb, d);
            r.hbDisc = AmountText(disc);
        }
        if (w != headerW) {
            tax = TaxOf(hb, disc, w, netOfDiscount);
            r.hbTax = AmountText(tax);
        }
        // Comes after both recomputations, so it uses the discount and tax now in the cells. It
        // can go negative, which Validate then refuses as too much deduction.
        r.hbBal = AmountText(hb - (pay + disc + tax));
        t.hb += hb;
        t.cp += pay;
        t.cd += disc;
        t.wt += tax;
        t.pf += cur(r.pf);
        t.fp += cur(r.pfPay);
        t.fd += cur(r.pfDisc);
        t.tax66 += cur(r.pfTax);
    }
    t.hbBal = t.hb - (t.cp + t.cd + t.wt);
    t.pfBal = t.pf - (t.fp + t.fd + t.tax66);
    return t;
}

// Stops at the first fault and returns its message. The totals are taken as given, so they must
// come from GetTotal over these same rows.
QString BatchAllocationCalc::Validate(const std::vector<BatchRow> &rows, const BatchTotals &totals,
                                      Currency unallocated)
{
    bool any = false;
    for (const BatchRow &r : rows) {
        any = any || r.listed();
        // The texts are tested before any arithmetic, so the comparisons further down work on
        // cells already accepted as amounts.
        for (const auto &[cell, box] : {std::pair{&r.hbPay, "HB Payment"}, std::pair{&r.hbDisc, "HB Disc"},
                                        std::pair{&r.hbTax, "HB WTax"}, std::pair{&r.pfPay, "PF Payment"},
                                        std::pair{&r.pfDisc, "PF Disc"}, std::pair{&r.pfTax, "PF WTax"}})
            if (const Currency::Typed t = Currency::fromTyped(*cell, QLatin1String(box)); !t.ok())
                return QStringLiteral("Please check your entries for patient ") + r.idNum.trimmed()
                    + QStringLiteral(" - ") + r.name + QStringLiteral(". ") + t.message;
        for (const QString *cell : {&r.hbPay, &r.hbDisc, &r.hbTax, &r.pfPay, &r.pfDisc, &r.pfTax})
            if (cur(*cell) < Currency())
                return QStringLiteral("Negative amounts are not allowed for patient ") + r.idNum.trimmed()
                    + QStringLiteral(" - ") + r.name + QStringLiteral(". Can't Proceed with the saving process.");
        // Payment, discount and tax together may equal the bill but not pass it: 900.00 + 80.00 +
        // 20.00 is accepted against 1,000.00, one cent more is refused.
        if (cur(r.hbPay) + cur(r.hbDisc) + cur(r.hbTax) > cur(r.hb))
            return QStringLiteral("Total Deduction is greater than the Hospital Bill Charges for patient ") + r.idNum
                + QStringLiteral(" - ") + r.name + QStringLiteral(". Can't Proceed with the saving process.");
        if (cur(r.pfPay) + cur(r.pfDisc) + cur(r.pfTax) > cur(r.pf))
            return QStringLiteral("Total Prof. Deduction is greater than the Professional Fee for patient ") + r.idNum
                + QStringLiteral("-") + r.name + QStringLiteral(". Can't Proceed with the saving process.");
    }
    if (!any)
        return QStringLiteral("There is no patient on the list. Nothing was allocated.");
    // Payments alone use up the receipt; discounts and taxes lower a row's balance without drawing
    // on the unallocated amount.
    if (totals.fp + totals.cp > unallocated)
        return QStringLiteral("Total Payment is greater than the UnAllocated Amount. Please check your entries.");
    return QString();
}

ProcCalls BatchAllocationCalc::Commands(const std::vector<BatchRow> &rows, const BatchHeader &h)
{
    ProcCalls out;
    for (const BatchRow &r : rows) {
        if (!r.listed())
            continue;
        const QString adm = r.idNum.trimmed();
        const QString type = db::patientTypeOf(adm);
        const Currency invoice = cur(r.hb) + cur(r.pf);
        // A figure that is not negative gets a leading space where the minus sign would stand:
        // 1500 goes as " 1500", -50 as "-50".
        const QString balance = invoice < Currency() ? PlainAmount(invoice) : QStringLiteral(" ") + PlainAmount(invoice);
        // Holds the fixed positions of the save command in one place; the calls below vary patient
        // number, kind, amount, code and payer. The texts count by position, so an added or
        // dropped item shifts those after it.
        const auto post = [&](const QString &idNum, const QString &kind, Currency amount, const QString &code,
                              const QString &payer) {
            out << AllocationCalc::saveCommand({type, idNum, QString(), kind, PlainAmount(amount), h.employeeCode,
                                                QStringLiteral("C"), code, QStringLiteral("H"), QStringLiteral("P"),
                                                QStringLiteral("AR"), payer, h.receipt.trimmed(), balance, h.account,
                                                QString(), QString()},
                                               {});
        };
        const Currency pay = cur(r.hbPay), disc = cur(r.hbDisc), tax = cur(r.hbTax);
        // A zero payment posts nothing, the receivable update included; the discount and the tax
        // are guarded by the same test.
        if (pay != Currency()) {
            post(adm, QStringLiteral("CP"), pay, QStringLiteral("HM801"), h.companyId.trimmed());
            // The counter entry repeats the amount without a patient number, so the two calls must
            // stay paired.
            post(QString(), QStringLiteral("AI"), pay, QStringLiteral("HM801"), h.companyId.trimmed());
            out << ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"), {adm, ProcArg::null()})
                       .gap(QStringLiteral(" ,"))
                       .arg(h.employeeCode);
        }
        if (disc != Currency()) {
            post(adm, QStringLiteral("CD"), disc, QString(), QString());
            post(QString(), QStringLiteral("AI"), disc, QString(), QString());
        }
        if (tax != Currency()) {
            post(adm, QStringLiteral("WT"), tax, QString(), QString());
            post(QString(), QStringLiteral("AI"), tax, QString(), QString());
        }
    }
    // Sent once for the whole receipt, after the last row, and carries no amounts from the grid.
    out << ProcCall(QStringLiteral("Billing..BatchAllocationSaveProf"),
                    {h.employeeCode, h.receipt.trimmed(), h.patientType});
    return out;
}

// Does not run Validate itself; the caller does that first and posts when the message is empty.
void BatchAllocationCalc::Post(db::Connection &c, const std::vector<BatchRow> &rows, const BatchHeader &header)
{
    const ProcCalls all = Commands(rows, header);
    c.transaction([&] {
        for (const ProcCall &command : all)
            c.execute(command);
    });
}

// --- doctors' fee split -------------------------------------------------------------

ProfTotals ProfSplitCalc::GetTotalDeduction(std::vector<ProfRow> &rows, bool netOfDiscount)
{
    ProfTotals t;
    for (ProfRow &r : rows) {
        // The payment is read and not recomputed, so a typed payment moves the balance: a fee of
        // 2,000.00 at 10% with 1,700.00 paid and no tax leaves 100.00.
        const Currency d = cur(r.dPct), w = cur(r.wPct), fee = cur(r.fee), pay = cur(r.pay);
        const Currency disc = Currency::percentOf(fee, d);
        Currency tax = cur(r.tax);
        r.disc = AmountText(disc);
        // At 0% the tax cell is kept, which lets a tax be typed as an amount. The discount has no
        // such exception: 0% there writes 0.00.
        if (w != Currency()) {
            tax = TaxOf(fee, disc, w, netOfDiscount);
            r.tax = AmountText(tax);
        }
        t.pay += pay;
        t.disc += disc;
        t.tax += tax;
        r.bal = AmountText(fee - (pay + disc + tax));
    }
    return t;
}

ProfTotals ProfSplitCalc::Apply(std::vector<ProfRow> &rows, const QString &discountText, const QString &wtaxText,
                                bool netOfDiscount)
{
    const Currency p = cur(discountText), w = cur(wtaxText);
    for (ProfRow &r : rows) {
        r.dPct = PercentText(discountText);
        r.wPct = PercentText(wtaxText);
        const DeductionSplit split = SplitDeductions(cur(r.fee), p, w, netOfDiscount);
        r.disc = AmountText(split.discount);
        r.tax = AmountText(split.tax);
        r.pay = AmountText(split.payment);
    }
    // The second pass reads the cells just written and fills the balance cell, which the loop
    // above leaves alone.
    return GetTotalDeduction(rows, netOfDiscount);
}

// Unlike Validate it goes on after a fault, so the user sees all faulty doctors at once; within a
// row the first kind of fault found is the one reported.
QStringList ProfSplitCalc::CheckDeductions(const std::vector<ProfRow> &rows)
{
    QStringList out;
    for (const ProfRow &r : rows) {
        const auto typed = [&](const QString &cell, const char *box) {
            return Currency::fromTyped(cell, QLatin1String(box)).message;
        };
        QStringList refused{typed(r.pay, "Payment"), typed(r.disc, "Discount"), typed(r.tax, "WTax")};
        refused.removeAll(QString());
        if (!refused.isEmpty())
            out << QStringLiteral("Please check your entries for doctor ") + r.name + QStringLiteral(". ")
                    + refused.join(QLatin1Char(' '));
        else if (cur(r.pay) < Currency() || cur(r.disc) < Currency() || cur(r.tax) < Currency())
            out << QStringLiteral("Please check your entries for doctor ") + r.name
                    + QStringLiteral(". Negative amounts are not allowed.");
        else if (cur(r.pay) + cur(r.disc) + cur(r.tax) > cur(r.fee))
            out << QStringLiteral("Please check your entries for doctor ") + r.name
                    + QStringLiteral(". Total deduction is greater than the professional fee.");
    }
    return out;
}

ProcCall ProfSplitCalc::SaveCommand(const QString &employeeCode, const QString &idNum, const ProfRow &r,
                                   bool netOfDiscount)
{
    return ProcCall(QStringLiteral("Billing..ZEVA_BatchUpdateProfDeduction"),
                    {employeeCode, idNum.trimmed(), r.code, cur(r.pay), cur(r.disc), cur(r.tax), cur(r.dPct),
                     cur(r.wPct), netOfDiscount ? 1 : 0});
}

// --- deposit applied to doctors' fees --------------------------------------------------

Currency DepositCalc::Total(const std::vector<DepositLine> &lines)
{
    Currency sum;
    // A payment without a doctor code is left out, as Check and Commands leave it out too, so the
    // total matches what is posted.
    for (const DepositLine &l : lines)
        if (!l.code.trimmed().isEmpty())
            sum += cur(l.payment);
    return sum;
}

QString DepositCalc::Check(const std::vector<DepositLine> &lines, Currency deposit, const QString &docNum)
{
    if (docNum.trimmed().isEmpty())
        return QStringLiteral("Please enter the document number.");
    for (const DepositLine &l : lines) {
        if (l.code.trimmed().isEmpty())
            continue;
        const QString p = l.payment.trimmed();
        if (const Currency::Typed t = Currency::fromTyped(p, QStringLiteral("Payment")); !t.ok())
            return QStringLiteral("The payment for doctor ") + l.name + QStringLiteral(" is not an amount. ")
                + t.message;
        if (cur(p) < Currency())
            return QStringLiteral("The payment for doctor ") + l.name + QStringLiteral(" may not be negative.");
        if (cur(p) > cur(l.balance))
            return QStringLiteral("The payment for doctor ") + l.name + QStringLiteral(" (") + AmountText(cur(p))
                + QStringLiteral(") is greater than the doctor's balance of ") + AmountText(cur(l.balance))
                + QStringLiteral(".");
    }
    // Each doctor can be within balance and the sum still too high: 600.00 and 500.00 may pass
    // singly but are refused against a deposit of 1,000.00.
    const Currency total = Total(lines);
    if (total > deposit)
        return QStringLiteral("The payments total ") + AmountText(total)
            + QStringLiteral(", more than the deposit of ") + AmountText(deposit) + QStringLiteral(".");
    return QString();
}

ProcCalls DepositCalc::Commands(const std::vector<DepositLine> &lines, const QString &idNum,
                                  const QString &hospNum, const QString &accountNum, const QString &docNum,
                                  const QString &employeeCode)
{
    ProcCalls out;
    const QString type = db::patientTypeOf(idNum);
    for (const DepositLine &l : lines) {
        const Currency amount = cur(l.payment);
        if (l.code.trimmed().isEmpty() || amount == Currency())
            continue;
        // Both commands carry the same amount: first AF without a doctor code, then FP with it.
        for (const bool first : {true, false})
            out << ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveCharges"),
                            {type, idNum, hospNum, docNum, first ? QStringLiteral("AF") : QStringLiteral("FP"),
                             first ? QString() : l.code, QStringLiteral("1"), amount, employeeCode, QString(),
                             first ? QStringLiteral("D") : QStringLiteral("P"), QString(), QString(), accountNum},
                            QStringLiteral(","));
    }
    return out;
}

} // namespace payments
