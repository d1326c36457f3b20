#pragma once
// Salary deduction of one admission: charge entry's line editor limited to
// the "SF"/"SD" codes, or (cancellation) the negation of lines posted
// earlier, never more than stands of them. Save posts every line through
// the salary-deduction procedure in one transaction. In the modes
// "Transaction Entry" / "Transaction Correction Entry" the window is the
// unopened correction copy (frmSalaryDedCancellation): any revenue code,
// each line sent to the charge procedure with the same values, undated.

#include "charges/frmTransactionEntry.h"

#include <QString>
#include <array>

class QLabel;

class frmSalaryDeductionEntry : public frmTransactionEntry {
    Q_OBJECT
public:
    // HospNum, AdmissionNumber and FormType ("Salary Deduction Entry" or
    // "Salary Deduction Cancellation") are charge entry's properties.

    forms::CtlArray<QLabel> Label2{this, "Label2"};
    forms::Ctl<QDateEdit> dtpReportDate{this, "dtpReportDate"};

    static bool IsExamDepartment(const QString &Code);
    // Every line in one transaction. False: nothing was posted and the
    // user was told why.
    bool SaveDeductions();

    bool isCancellation() const { return isCorrection(); }
    bool isCorrectionCopy() const { return m_copy; }

protected:
    // The correction copy whatever its mode is called.
    explicit frmSalaryDeductionEntry(bool alwaysCopy) : m_alwaysCopy(alwaysCopy) {}
    void build() override;
    void Form_Load() override;
    bool SaveChargeLines() override;
    void EnterRevenueCode() override;
    bool acceptTypedAmount(int col) override;

public:
    frmSalaryDeductionEntry() = default;

private:
    bool m_alwaysCopy = false;
    bool m_copy = false;
    // What stands of the posted line each cancellation line negates.
    std::array<Currency, LastLine + 1> m_postedAmount{};
};

// The unopened correction copy of the window: any revenue code the revenue
// check accepts, each line sent with the salary deduction's values to the
// charge procedure without a transaction date (all lines in one
// transaction); "Transaction Correction Entry" negates posted lines (with
// their adjustment code), any other mode ("TRANSACTION ENTRY", or none,
// since nothing opens it) posts the amounts as entered.
class frmSalaryDedCancellation : public frmSalaryDeductionEntry {
    Q_OBJECT
public:
    frmSalaryDedCancellation() : frmSalaryDeductionEntry(true) {}
};
