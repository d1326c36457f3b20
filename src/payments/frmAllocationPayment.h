#pragma once
// Allocation of one official receipt to one admission or consultation: the
// hospital bill (payment, discount, withholding tax) and the doctors' fees,
// one grid line per doctor typed through a text box floating over the grid.
// Mode "P" allocates, "A" corrects an earlier allocation. Save checks every
// entry first and posts everything in one transaction.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <array>
#include <optional>

class FlexGrid;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace payments {
struct AllocationInput;
}

class frmAllocationPayment : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString AccountNum MEMBER AccountNum)
    Q_PROPERTY(QString CompanyID MEMBER CompanyID)
    Q_PROPERTY(QString PxName MEMBER PxName)
    Q_PROPERTY(QString AdmDate MEMBER AdmDate)
    Q_PROPERTY(QString Remittance MEMBER Remittance)
    Q_PROPERTY(QString CheckNum MEMBER CheckNum)
    Q_PROPERTY(QString DocNum MEMBER DocNum)
    Q_PROPERTY(QString FormType MEMBER FormType)
    Q_PROPERTY(QString CollectorID MEMBER CollectorID)
    Q_PROPERTY(QString PaymentDate MEMBER PaymentDate)

public:
    frmAllocationPayment();

    // Hand-over values: set by the receipt picker before every opening.
    QString AdmissionNumber;
    QString HospNum;
    QString AccountNum; // payer account of the receipt
    QString CompanyID;  // payer of the hospital-bill payment
    QString PxName;
    QString AdmDate;
    QString Remittance; // what is left of the receipt to allocate
    QString CheckNum;
    QString DocNum; // official-receipt number
    QString FormType; // "P" allocation, "A" adjustment/correction
    QString CollectorID; // kept, not used here
    QString PaymentDate; // kept, not used here

    // Worked out at every load.
    Currency HospitalBillBalance;
    // Hospital bill plus doctors' fees of the account; lowered by each fee
    // line a save posts.
    Currency AccountBalance;

    // Fee grid columns.
    enum Column {
        colCode = 1,
        colDescription = 2,
        colTax = 3,
        colDiscount = 4,
        colAmount = 5,
        colGross = 6,
        colUnused = 7,
        colVatDivisor = 8,
    };
    static constexpr int ColumnCount = 9;
    static constexpr int InitialRows = 16; // header and 15 lines

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::Ctl<QLineEdit> txtAdmDate{this, "txtAdmDate"};
    forms::Ctl<QLineEdit> txtPaymentCode{this, "txtPaymentCode"};
    forms::Ctl<QLineEdit> txtRemittance{this, "txtRemittance"};
    forms::Ctl<QLineEdit> txtHospBill{this, "txtHospBill"};
    forms::Ctl<QLineEdit> txtProfFee{this, "txtProfFee"};
    forms::Ctl<QLineEdit> txtDocNum{this, "txtDocNum"};
    forms::Ctl<QLineEdit> txtCheckNum{this, "txtCheckNum"};
    forms::Ctl<QLabel> lblModeOfPayment{this, "lblModeOfPayment"};
    forms::Ctl<QLineEdit> txtModeOfPayment{this, "txtModeOfPayment"};
    forms::Ctl<QLineEdit> txtPaymentFor{this, "txtPaymentFor"};
    forms::Ctl<QCheckBox> chkVAT{this, "chkVAT"};
    forms::CtlArray<QLineEdit> txtRemarks{this, "txtRemarks"};
    forms::Ctl<QPushButton> cmdRemark{this, "cmdRemark"};
    forms::Ctl<QLabel> lblORDate{this, "lblORDate"};
    forms::Ctl<QDateEdit> dtpORDate{this, "dtpORDate"};
    forms::Ctl<QGroupBox> fmeHospital{this, "fmeHospital"};
    // 3 Amount (gross), 0 Net Amount, 1 Discount, 2 Withholding Tax.
    forms::CtlArray<QLineEdit> txtAmount{this, "txtAmount"};
    forms::Ctl<QGroupBox> fmeProfFee{this, "fmeProfFee"};
    forms::Ctl<FlexGrid> grdRevenueEntry{this, "grdRevenueEntry"};
    forms::Ctl<QLineEdit> txtRevenueEntry{this, "txtRevenueEntry"};
    forms::Ctl<QPushButton> cmdExclude{this, "cmdExclude"};
    forms::Ctl<QRadioButton> optOB{this, "optOB"};
    forms::Ctl<QRadioButton> optAR{this, "optAR"};
    forms::Ctl<QLabel> lblPostingDate{this, "lblPostingDate"};
    forms::Ctl<QDateEdit> dtpPostingDate{this, "dtpPostingDate"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"}; // 0 Save, 1 Cancel

    // The two checks a save runs before it posts: false after the user was
    // told why (nothing is posted then).
    bool CheckFeeLines();
    // The hospital bill's Amount must have been worked into its Net Amount
    // and tax (Enter, or leaving the box): false after telling the user.
    bool CheckHospitalBill();
    // What the screen holds, as the posting takes it.
    payments::AllocationInput ReadEntries();

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    // Load.
    void LoadAccountBalances();
    void InitializeGrid();
    void LoadFeeLines();
    void LoadReceiptDates();

    // The floating entry box.
    void EnterCell();
    bool PlaceEntry();
    void LeaveCell();
    void GridRowColChange();
    void MoveToNextCell();
    void ValidateCode(const QString &code);
    bool LookupDoctor(const QString &code);
    bool BlankRow(int row);
    void txtRevenueEntry_KeyDown(int &KeyCode);
    void txtRevenueEntry_KeyPress(int &KeyAscii);
    void cmdExclude_Click();

    // Hospital-bill boxes and the rate.
    void txtAmount_Validate(int Index, bool &Cancel);
    void txtAmount_Enter(int Index);
    void chkVAT_Click();
    void txtPaymentFor_Enter();
    void ComputeHospitalBill();

    void cmdOptions_Click(int Index);
    void SaveAllocation();

    QString cell(int row, int col);
    void setCell(int row, int col, const QString &text);
    void moveTo(int row, int col);
    void appendRow();

    // The Amount last split into Net Amount and tax; empty when none was.
    std::optional<Currency> m_appliedGross;
    void NoteAppliedGross();

    bool m_editorOpen = false;
    bool m_moving = false;
    std::array<bool, ColumnCount> ColumnLocked{};
    std::array<bool, ColumnCount> ColumnLookup{};
    std::array<int, ColumnCount> ColumnFilter{};
};
