#pragma once
// The credit-and-collection figures uploaded for the quality-objective
// report, per company account: beginning balance, receivables, collections
// and the ending balance the three make. Read-only; a double-click opens the
// (empty) item window. Nothing opens this window.

#include "platform/forms/Form.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class frmUploadCCReport : public forms::Form {
    Q_OBJECT
public:
    frmUploadCCReport();

    forms::Ctl<QTreeWidget> lvwMain{this, "lvwMain"};
    forms::Ctl<QPushButton> cmdReload{this, "cmdReload"};
    forms::Ctl<QPushButton> cmdGetData{this, "cmdGetData"};
    forms::Ctl<QPushButton> cmdPost{this, "cmdPost"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};
    forms::Ctl<QDateEdit> DTPicker1{this, "DTPicker1"};
    forms::Ctl<QCheckBox> chkStep1{this, "chkStep1"};
    forms::Ctl<QCheckBox> Check1{this, "Check1"};
    forms::Ctl<QCheckBox> Check2{this, "Check2"};
    forms::Ctl<QCheckBox> Check3{this, "Check3"};
    forms::Ctl<QLabel> picLoading{this, "picLoading"};

    // Empties the list and fills it from the list procedure.
    void LoadList();

protected:
    void build() override;
    void Form_Load() override;
};

// The item window: four boxes, no buttons; closed from its title bar.
class frmUpdateCCReportItem : public forms::Form {
    Q_OBJECT
public:
    frmUpdateCCReportItem();

    forms::Ctl<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QLineEdit> txtBeginningBalance{this, "txtBeginningBalance"};
    forms::Ctl<QLineEdit> txtAR{this, "txtAR"};
    forms::Ctl<QLineEdit> txtCollection{this, "txtCollection"};

protected:
    void build() override;
};
