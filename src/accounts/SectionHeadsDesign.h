#pragma once
// The one design of the collectors' and section heads' windows: the list,
// three fields and the active flag, saved through an upsert by code.

#include "platform/forms/Form.h"
#include "platform/runtime/ProcCall.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

class FlexGrid;

class SectionHeadsDesign : public forms::Form {
    Q_OBJECT
public:
    forms::Ctl<QLineEdit> txtCode{this, "txtCode"};
    forms::Ctl<QLineEdit> txtName{this, "txtName"};
    forms::Ctl<QLineEdit> txtTitle{this, "txtTitle"};
    forms::Ctl<QCheckBox> chkStatus{this, "chkStatus"};
    forms::Ctl<FlexGrid> grdSection{this, "grdSection"};
    forms::Ctl<QPushButton> cmdAdd{this, "cmdAdd"};
    forms::Ctl<QPushButton> cmdSave{this, "cmdSave"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void LoadSectionHeads();
    void ClearText();

protected:
    struct Design {
        QString title;
        QString listFrame;
        QString thirdLabel;
        db::Literal listQuery;
        db::Literal duplicateQuery; // ?: the code
        QString saveCommand;    // procedure name
    };
    explicit SectionHeadsDesign(Design design);

    void build() override;
    void Form_Load() override;

private:
    void grdSection_DblClick();
    void txtCode_Validate(bool &Cancel);
    void cmdSave_Click();

    Design m_design;
};
