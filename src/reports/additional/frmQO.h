#pragma once
// The aging-data posting window (client "KQF", quality objectives): a
// company account's receivable balance and its five aging classes as of a
// report date, fetched from the ledger, correctable, and posted with the
// date they were sent into the posted-summary log. An earlier posting of
// the same date and account is replaced after a question. It prints nothing.

#include "platform/forms/Form.h"

#include "platform/runtime/Currency.h"

#include <array>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmQO : public forms::Form {
    Q_OBJECT
public:
    frmQO();

    forms::CtlArray<QLabel> Label1{this, "Label1"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QPushButton> cmdGenerate{this, "cmdGenerate"};
    forms::Ctl<QGroupBox> fraDetails{this, "fraDetails"};
    forms::Ctl<QLineEdit> txtAmount{this, "txtAmount"};
    forms::Ctl<QLineEdit> txtCurrent{this, "txtCurrent"};
    forms::Ctl<QLineEdit> txt31To60{this, "txt31To60"};
    forms::Ctl<QLineEdit> txt61To90{this, "txt61To90"};
    forms::Ctl<QLineEdit> txt91To120{this, "txt91To120"};
    forms::Ctl<QLineEdit> txtOver120{this, "txtOver120"};
    forms::Ctl<QPushButton> cmdPost{this, "cmdPost"};

    // The five aging boxes, current first.
    std::array<QLineEdit *, 5> AgingBoxes() const;
    // Their amounts added exactly (a text that is no number counts 0).
    Currency AgingSum() const;

protected:
    void build() override;
    void Form_Load() override;

private:
    void ClearAll();
    void cmdGenerate_Click();
    void cmdPost_Click();
};
