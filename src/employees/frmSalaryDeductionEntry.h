#pragma once
// Salary deduction of one admission: up to 15 "SF"/"SD" lines typed through
// a text box floating over the grid, or (cancellation) the negation of lines
// posted earlier. Save posts every line in one transaction. The same window
// in the modes "Transaction Entry" / "Transaction Correction Entry" is the
// unopened correction copy (frmSalaryDedCancellation).

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <array>

class FlexGrid;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSalaryDeductionEntry : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString FormType MEMBER FormType)

public:
    frmSalaryDeductionEntry();

    // Hand-over values, read when the window loads.
    QString HospNum;
    QString AdmissionNumber;
    // "Salary Deduction Entry" or "Salary Deduction Cancellation".
    QString FormType;

    QString LastDocNum;
    QString RateClass; // "A".."H": the price column of the item lists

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
    };
    static constexpr int LastLine = 15;
    static constexpr int ColumnCount = 16;

    forms::CtlArray<QLabel> Label2{this, "Label2"};
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtRoom{this, "txtRoom"};
    forms::Ctl<QLineEdit> txtOriginalRoom{this, "txtOriginalRoom"};
    forms::Ctl<QPushButton> cmdSearch{this, "cmdSearch"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QDateEdit> dtpReportDate{this, "dtpReportDate"};
    forms::Ctl<FlexGrid> grdRevenueEntry{this, "grdRevenueEntry"};
    forms::Ctl<QLineEdit> txtRevenueEntry{this, "txtRevenueEntry"};
    forms::Ctl<QLineEdit> txtGross{this, "txtGross"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

    void MoveToNextColumn();
    static bool IsExamDepartment(const QString &Code);
    void ComputeTotal();
    void ComputeLineAmount();
    // False: a line was refused with a message and the cursor is on it.
    bool ValidateEntries();
    // Every line in one transaction. False: nothing was posted and the
    // user was told why.
    bool SaveDeductions();

    // Item lookups of the Item Code column.
    void LookupItemCode(const QString &Code, bool IsPLine);
    bool SearchDoctor(const QString &Code);
    bool SearchExamItem(QString &Code);
    bool IsItemSelected(int Row, const QString &DeptCode, const QString &ItemCode);

    bool isCancellation() const { return m_cancel; }
    // The unopened copy of the window is its mode "Transaction Entry" /
    // "Transaction Correction Entry": any revenue code, posted through the
    // charge procedure without a transaction date.
    bool isCorrectionCopy() const { return m_copy; }

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void LoadAdmission();
    void LoadConsultation();
    void LoadPatientName();
    void SetupGrid();
    void txtOriginalRoom_Validate(bool &Cancel);
    void cmdOptions_Click(int Index);
    QString patientType() const;

    void OpenEditor();
    void CloseEditor();
    void MoveOn();
    void GridUserMove();
    void txtRevenueEntry_KeyPress(int &KeyAscii);
    void EnterOnColumn();
    void EnterRevenueCode();
    void EnterDocNum();
    void EnterQuantity();
    bool acceptTypedAmount(int col);
    void goTo(int col);
    QString cell(int col) const;
    QString cell(int row, int col) const;
    void setCell(int col, const QString &text);
    void moveTo(int row, int col);

    bool m_cancel = false;
    bool m_copy = false;
    bool m_editorOpen = false;
    bool m_codeMove = false;
    bool m_firstActivate = false;
    std::array<bool, ColumnCount> ColumnLocked{};
    std::array<bool, ColumnCount> ColumnLookup{};
    std::array<int, ColumnCount> ColumnFilter{};
    // What stands of the posted line each cancellation line negates.
    std::array<double, LastLine + 1> m_postedQuantity{};
    std::array<Currency, LastLine + 1> m_postedAmount{};
    QString m_lastWithItems;
    QString m_lastRevenueID;
};

