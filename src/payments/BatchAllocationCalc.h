#pragma once
// The arithmetic and the postings of the batch allocation of a company
// receipt over an invoice's patients, of the doctors' fee split of one
// patient, and of a deposit applied to doctors' fees. No widgets: the windows
// hand their cells over as texts and write the results back.

#include "platform/runtime/Currency.h"

#include <QString>
#include <QStringList>
#include <vector>
#include "platform/runtime/ProcCall.h"

namespace db {
class Connection;
class Recordset;
}

namespace payments {

// AMOUNT x PERCENT / 100, exact, to the cent with halves to the even cent.
inline Currency PercentOf(Currency amount, Currency percent)
{
    return Currency::percentOf(amount, percent);
}
// An amount less a discount and a withholding tax: the discount is D% of
// it, the tax W% of it, or of what the discount leaves when the tax is net
// of discount; the payment is what remains, to the cent. A hospital bill of
// the batch and a doctor's fee of the fee split are split so.
struct DeductionSplit {
    Currency discount, tax, payment;
};
Currency TaxOf(Currency amount, Currency discount, Currency taxPercent, bool netOfDiscount);
DeductionSplit SplitDeductions(Currency amount, Currency discountPercent, Currency taxPercent, bool netOfDiscount);
// The number at the start of a text as plain number text ("10", "12.5"); "0"
// when it starts with none.
QString PercentText(const QString &text);
// Plain decimal text without grouping ("1500", "1234.5", "-50").
QString PlainAmount(Currency c);

// One patient row of the batch grid, as its cells hold it (columns 1 to 13).
struct BatchRow {
    QString idNum, name, hb, pf, dPct, wPct, hbPay, hbDisc, hbTax, hbBal, pfPay, pfDisc, pfTax;
    bool listed() const { return !idNum.trimmed().isEmpty(); }
};

struct BatchTotals {
    Currency hb, cp, cd, wt, hbBal, pf, fp, fd, tax66, pfBal;
};

struct BatchHeader {
    QString employeeCode, companyId, receipt, account;
    QString patientType = QStringLiteral("A"); // of the fee posting: "A", "I" or "O"
};

class BatchAllocationCalc {
public:
    // The grid's rows as loaded from the patient list
    // (ZEVA_LoadBatchPatientListDetails): each hospital bill to be paid
    // whole, no discount or tax yet, the fees as their split stands.
    static std::vector<BatchRow> ListedRows(db::Recordset &list);
    // "Apply": the header's D% and W% over every row's hospital bill.
    static void Apply(std::vector<BatchRow> &rows, const QString &discountText, const QString &wtaxText,
                      bool netOfDiscount);
    // Recomputes each row's discount and tax where its own percentages differ
    // from the header's, and its balance; returns the ten totals.
    static BatchTotals GetTotal(std::vector<BatchRow> &rows, const QString &discountText, const QString &wtaxText,
                                bool netOfDiscount);
    // The refusal of a posting ("" when the entries may be posted).
    static QString Validate(const std::vector<BatchRow> &rows, const BatchTotals &totals, Currency unallocated);
    // Every command of the posting in order: per row "CP" + "AI" and its
    // receivable update, "CD" + "AI", "WT" + "AI"; then the fee posting.
    static ProcCalls Commands(const std::vector<BatchRow> &rows, const BatchHeader &header);
    // Sends the commands as one transaction; a failure undoes all of them
    // and throws its error.
    static void Post(db::Connection &c, const std::vector<BatchRow> &rows, const BatchHeader &header);
};

// One doctor row of the fee split (columns 1 to 9).
struct ProfRow {
    QString code, name, fee, dPct, wPct, pay, disc, tax, bal;
};

struct ProfTotals {
    Currency pay, disc, tax;
};

class ProfSplitCalc {
public:
    // Discount from D%, tax from W% (kept when W% is 0), balance; the totals.
    static ProfTotals GetTotalDeduction(std::vector<ProfRow> &rows, bool netOfDiscount);
    // The header's percentages over every doctor; payment = what is left.
    static ProfTotals Apply(std::vector<ProfRow> &rows, const QString &discountText, const QString &wtaxText,
                            bool netOfDiscount);
    // One message per row whose payment, discount and tax pass its fee.
    static QStringList CheckDeductions(const std::vector<ProfRow> &rows);
    static ProcCall SaveCommand(const QString &employeeCode, const QString &idNum, const ProfRow &row,
                               bool netOfDiscount);
};

// One doctor of a deposit application: code and the payment typed.
struct DepositLine {
    QString code, name, balance, payment;
};

class DepositCalc {
public:
    // The refusal of an application ("" when it may be posted): a missing
    // document number, a payment that is no number, negative or above the
    // doctor's balance, or payments that together pass the deposit.
    static QString Check(const std::vector<DepositLine> &lines, Currency deposit, const QString &docNum);
    // Two sp_ZEVA_SaveCharges commands ("AF" and "FP") per paid doctor.
    static ProcCalls Commands(const std::vector<DepositLine> &lines, const QString &idNum, const QString &hospNum,
                                const QString &accountNum, const QString &docNum, const QString &employeeCode);
    static Currency Total(const std::vector<DepositLine> &lines);
};

} // namespace payments
