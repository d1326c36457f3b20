#pragma once
// The arithmetic and the posting plan of allocating one official receipt to a
// visit: withholding tax and VAT, the checks against the remittance, and the
// sp_ZEVA_SaveAllocatedCharges commands in the order they are sent. No
// widgets: the allocation window fills an AllocationInput from its boxes.

#include "platform/runtime/Currency.h"
#include "platform/runtime/ProcCall.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

namespace payments {

// What an amount is divided by to be net of VAT (1.12 at 12%): the rate the
// procedures use (db::vatDivisor()).
Currency VatDivisor();
// The VAT box's caption on both payment windows, "With 12% VAT", by the
// same rate.
QString VatCaption();

// Withholding tax of an amount at a rate in percent, net of VAT when asked
// (amount / 1.12 x rate / 100): Currency::percentOf, exact and rounded once.
Currency WithholdingTax(Currency amount, Currency ratePercent, bool vat);

// Hospital bill from the gross amount: the tax and the net (gross - tax).
struct BillSplit {
    Currency tax;
    Currency net;
};
BillSplit SplitGross(Currency gross, Currency ratePercent, bool vat);

// One doctors'-fee line of the grid, texts as they stand in the cells.
struct AllocationFeeLine {
    QString code;        // column 1, doctor code
    QString description; // column 2
    QString tax;         // column 3, withholding tax
    QString discount;    // column 4
    QString amount;      // column 5, posted fee payment
    QString gross;       // column 6, gross fee as loaded
    QString vatDivisor;  // column 8, "1.12" or "0"
};

// Recomputes columns 3, 5 and 8 of a loaded line (one with a gross amount)
// for the rate and the VAT option; lines typed by hand keep columns 3 and 5.
void ApplyRate(AllocationFeeLine &line, const QString &rateText, bool vat);

struct AllocationInput {
    QString formType = QStringLiteral("P"); // "P" allocation, "A" adjustment
    QString clientName;
    QString admissionNumber, hospNum, companyId, docNum, account, remarks, employeeCode;
    QString rate;        // withholding-tax percent (txtPaymentFor)
    bool vat = false;    // chkVAT
    bool feeOptionAR = true; // optAR (else optOB)
    QString postingDate; // "MM/dd/yyyy"
    Currency accountBalance;
    QString remittance;  // what is still to be allocated of the receipt
    QString net, discount, tax; // hospital-bill boxes
    std::vector<AllocationFeeLine> lines;
};

// Why a save is refused; ok() when it may post.
struct AllocationRefusal {
    QString message;
    QString title;
    int row = -1;     // grid row (1-based) to put the entry on, -1 none
    bool netBox = false; // the Net Amount box takes the focus
    bool ok() const { return message.isEmpty(); }
};

class AllocationCalc {
public:
    // Every check of a save, before anything is posted: amounts that are no
    // number, negative fee lines, and (mode "P") the fee lines plus the
    // hospital-bill net against the remittance together.
    static AllocationRefusal check(const AllocationInput &in);

    // The commands of the save in order; the balance after the fee lines
    // comes back in balanceAfter.
    static ProcCalls commands(const AllocationInput &in, Currency *balanceAfter = nullptr);

    // Runs every check, then sends every command of the save as one
    // transaction. A refusal comes back and nothing is sent; a failing
    // command undoes the whole save and throws its error.
    static AllocationRefusal post(db::Connection &c, const AllocationInput &in, Currency *balanceAfter = nullptr);

    // Positions 17 to 19 of a save command, sent as bare numbers.
    struct SaveFigures {
        Currency tax, rate, vatDivisor;
    };
    // The 20-position command text: TEXTS are positions 1 to 16 and 20, each
    // quoted; FIGURES are positions 17 to 19.
    static ProcCall saveCommand(const QStringList &texts, const SaveFigures &figures);

    // "0.00" text of an amount (plain, two decimals, halves to even).
    static QString centsText(Currency c);
};

} // namespace payments
