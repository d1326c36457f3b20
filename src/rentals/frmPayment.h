#pragma once
// "Post Payment": the lines of one rental assessment; an official receipt
// allocated to an open line, or an unpaid line revoked. The "28" rental line
// and its "WT" withholding go together. The main window's command shows
// either the Allocate or the Revoke button.

#include "platform/forms/Form.h"
#include "platform/runtime/ProcCall.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class ctlGrid;

class frmPayment : public forms::Form {
    Q_OBJECT
public:
    frmPayment() = default;

    forms::Ctl<QLineEdit> txtAssessmentNum{this, "txtAssessmentNum"};
    forms::Ctl<QLineEdit> txtOccupant{this, "txtOccupant"};
    forms::Ctl<ctlGrid> grdCharges{this, "grdCharges"};
    forms::Ctl<QLineEdit> txtRevenueID{this, "txtRevenueID"};
    forms::Ctl<QPushButton> cmdSearchRevenue{this, "cmdSearchRevenue"};
    forms::Ctl<QLineEdit> txtRevenueName{this, "txtRevenueName"};
    forms::Ctl<QLineEdit> txtRevenueAmount{this, "txtRevenueAmount"};
    forms::Ctl<QLineEdit> txtORNumber{this, "txtORNumber"};
    forms::Ctl<QLineEdit> txtORAmount{this, "txtORAmount"};
    forms::Ctl<QPushButton> cmdSave{this, "cmdSave"};
    forms::Ctl<QPushButton> cmdRevoke{this, "cmdRevoke"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void ClearAll();
    void ClearGridCharges();
    void InitializeGrid();
    void LoadGridData();
    void LoadORAmount();
    // Copies grid row ROW into the revenue boxes.
    void ChooseRow(int row);
    void cmdSave_Click();
    void cmdRevoke_Click();
    void cmdSearchRevenue_Click();

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    // The grid row of the chosen revenue code, or 0.
    int chosenRow() const;
    // The receipt's amount, or nothing when it is not on file.
    std::optional<QString> receiptAmount(const QString &receipt);
    // Runs an update; the number of lines it changed.
    long long update(const Statement &statement);
    void reset();
};
