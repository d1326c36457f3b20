#pragma once
// Charge entry and correction for one admission or consultation: up to 15
// charge lines typed through a text box floating over the grid, posted
// together by Save.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <array>

class FlexGrid;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmTransactionEntry : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString FormType MEMBER FormType)

public:
    frmTransactionEntry();

    // Hand-over values, read when the window loads.
    QString HospNum;
    QString AdmissionNumber;
    // "Transaction Entry" or "Transaction Correction Entry"; forgotten when
    // the window unloads, so an opening that sets none is an entry.
    QString FormType;

    // Worked out at every load.
    bool isAllowManual = false;
    QString RateClass; // "A".."H": the exam rate the pickers price at
    QString LastDocNum;

    // Grid columns of a charge line.
    enum Column {
        colRevenueID = 1,
        colItemID = 2,
        colDocNum = 3,
        colDescription = 4,
        colPrice = 5,
        colQuantity = 6,
        colAmount = 7,
        colWithItems = 8,
        colOpenPrice = 9,
        colInInventory = 10,
        colLocationID = 11,
        colDrCr = 12,
        colLGRP = 13,
        colARCode = 14,
        colARAdjustCode = 15,
        colAccountNum = 16,
    };
    static constexpr int LastLine = 15;
    static constexpr int ColumnCount = 17;

    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtRoom{this, "txtRoom"};
    forms::Ctl<QLineEdit> txtOriginalRoom{this, "txtOriginalRoom"};
    forms::Ctl<QPushButton> cmdSearch{this, "cmdSearch"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QLineEdit> txtCompanyName{this, "txtCompanyName"};
    forms::Ctl<QPushButton> cmdSearchAccount{this, "cmdSearchAccount"};
    forms::Ctl<FlexGrid> grdRevenueEntry{this, "grdRevenueEntry"};
    forms::Ctl<QLineEdit> txtRevenueEntry{this, "txtRevenueEntry"};
    forms::Ctl<QLineEdit> txtGross{this, "txtGross"};
    forms::Ctl<QCheckBox> chkManualOR{this, "chkManualOR"};
    forms::Ctl<QGroupBox> fraORDate{this, "fraORDate"};
    forms::Ctl<QDateEdit> dtpORDate{this, "dtpORDate"};
    forms::Ctl<QCheckBox> chkARDisburse{this, "chkARDisburse"};
    forms::Ctl<QGroupBox> fraManualOR{this, "fraManualOR"};
    forms::Ctl<QDateEdit> dtpManualOR{this, "dtpManualOR"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

    // Posting: the amount check, then all lines, their VAT lines and the
    // receivable refresh in one transaction. False: nothing was posted and
    // the user was told why.
    bool CheckLineAmounts();
    virtual bool SaveChargeLines();
    // Deletes the posted fees of the doctors listed on the grid: every
    // doctor's payments are checked first (a paid one stops it all), then all
    // are deleted in one transaction. True when a fee line was deleted;
    // DeletedDoctors then says which doctors lost how many lines.
    bool DeleteDoctorCharges();
    QString DeletedDoctors;

    // Pays part of the hospital bill with loyalty points: the redeemable bill,
    // the redemption dialog, then the credit line, the redemption record and
    // the receivable refresh in one transaction. True when points were posted.
    bool RedeemLoyaltyPoints(const QString &LoyaltyCode);
    // The bill amount points may pay and, for the patients' card, the other
    // discounts of the visit (either 0 when the visit has no bill).
    void LoadLoyaltyBill(Currency &BillAmount, Currency &OtherDiscounts, const QString &LoyaltyCode);

    // The next posting reference number (nothing in this window uses it).
    QString GetNewRefNum();

    // Exam pickers of the Item Code column.
    bool PickLineExam(QString &SearchText);
    bool IsExamOnOtherLine(int Row, const QString &Section, const QString &Code);
    static bool IsExamSection(const QString &RevenueID);

    // Whether the window posts corrections (amounts negated).
    bool isCorrection() const { return m_correction; }

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool &Cancel) override;

    // The salary-deduction entry is a window of this kind: it builds on these.
    // Window.
    void LoadAdmission();
    void LoadConsultation();
    void LoadPatientNames();
    void txtAccount_Validate(bool &Cancel);
    void txtOriginalRoom_Validate(bool &Cancel);
    void cmdSearchAccount_Click();
    void cmdOptions_Click(int Index);
    QString patientType() const;

    // Line editor.
    void SetupChargeGrid();
    void OpenEditor();
    void CloseEditor();
    void MoveOn();
    void MoveToNextCell();
    bool HasQuantity();
    void ComputeLineAmount();
    void ComputeChargeTotal();
    void SearchLineItem(const QString &Text, bool IsDoctor, const QString &DeptCode);
    bool PickLineDoctor(const QString &SearchText);
    bool PickLineCompany(const QString &SearchText);
    void txtRevenueEntry_KeyPress(int &KeyAscii);
    void EnterOnColumn();
    virtual bool acceptTypedAmount(int col);
    virtual void EnterRevenueCode();
    void EnterDocNum();
    // Correction: which posted line of CODE is cancelled, picked from a list
    // when more than one stands (empty: the newest). False when the clerk
    // closed the list without a pick.
    bool PickPostedLine(const QString &code, QString &refNum, QString &itemId);
    void EnterQuantity();
    void GridUserMove();
    void setCell(int col, const QString &text);
    QString cell(int col) const;
    QString cell(int row, int col) const;
    void moveTo(int row, int col);

    bool m_correction = false;
    bool m_editorOpen = false;
    bool m_codeMove = false;
    bool m_firstActivate = false;
    std::array<bool, ColumnCount> ColumnLocked{};
    std::array<bool, ColumnCount> ColumnSearch{};
    std::array<int, ColumnCount> ColumnFilter{};
    // Quantity of the posted charge each line corrects.
    std::array<Currency, LastLine + 1> m_postedQuantity{};
};
