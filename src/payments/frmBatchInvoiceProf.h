#pragma once
// Professional Fee: one admission's doctors' fees split into payment,
// discount and withholding tax during a batch allocation. Save stores the
// split on the server and hands the three totals back to its opener;
// Cancel (also the close box and Esc) hands back the stored split's totals.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <optional>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

class ctlGrid;
namespace payments {
struct ProfRow;
}

class frmBatchInvoiceProf : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString IDNum MEMBER IDNum)
public:
    frmBatchInvoiceProf();

    QString IDNum;
    // The split's totals as the window hands them back when it closes (Save,
    // Cancel or the close box: the stored split's); unset while it is open.
    struct Answer {
        Currency pay, disc, tax;
    };
    std::optional<Answer> HandedBack;

    enum { ColCode = 1, ColName, ColFee, ColDPct, ColWPct, ColPay, ColDisc, ColTax, ColBal, ColCount };

    forms::Ctl<QLabel> lblIDNum{this, "lblIDNum"};
    forms::Ctl<QLabel> lblPxName{this, "lblPxName"};
    forms::Ctl<QLineEdit> txtDiscount{this, "txtDiscount"};
    forms::Ctl<QLineEdit> txtWtax{this, "txtWtax"};
    forms::Ctl<QCheckBox> chkNetAmount{this, "chkNetAmount"};
    forms::Ctl<QPushButton> cmdApply{this, "cmdApply"};
    forms::Ctl<ctlGrid> grdProf{this, "grdProf"};
    forms::Ctl<QLabel> lblTotalDeduction{this, "lblTotalDeduction"};
    forms::Ctl<QLabel> lblDiscount{this, "lblDiscount"};
    forms::Ctl<QLabel> lblWTax{this, "lblWTax"};
    forms::Ctl<QPushButton> cmdSave{this, "cmdSave"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void InitGrid();
    void LoadList();
    void GetTotalDeduction();

protected:
    void build() override;
    void Form_Load() override;
    void Form_KeyPress(int &KeyAscii) override;
    void Form_QueryUnload(bool &Cancel, forms::UnloadMode mode) override;

private:
    bool CheckDeductions();
    std::vector<payments::ProfRow> ReadRows();
    void WriteRows(const std::vector<payments::ProfRow> &rows);
    void ShowTotals(Currency pay, Currency disc, Currency tax);
    void HandBack();
    void cmdApply_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void RecomputeOnCell();
    bool m_closing = false;
};
