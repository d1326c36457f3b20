#pragma once
// A search list: the caller sets SearchCaption, Criteria and Query (every
// "##" stands for the search text), shows it modally and reads Valid, then
// ResultCode (second column) and Description (first column) of the row
// chosen. Every keystroke in the search box fills the list anew.

#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class FlexGrid;

class frmARSearcher : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString SearchCaption MEMBER SearchCaption)
    Q_PROPERTY(QString Query MEMBER Query)
    Q_PROPERTY(QString Criteria MEMBER Criteria)
public:
    frmARSearcher();

    QString SearchCaption;
    QString Query;
    QString Criteria;
    bool Valid = false;
    QString ResultCode;
    QString Description;

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QLabel> lblHospital{this, "lblHospital"};
    forms::Ctl<QLineEdit> txtSearchStr{this, "txtSearchStr"};
    forms::Ctl<QGroupBox> fraDispWinFrame{this, "fraDispWinFrame"};
    forms::Ctl<FlexGrid> grdDispWindow{this, "grdDispWindow"};
    forms::Ctl<QPushButton> cmdSelect{this, "cmdSelect"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void FillList(const QString &SearchText);

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void Form_KeyPress(int &KeyAscii) override;
    void Form_Unload(bool &Cancel) override;

private:
    void cmdSelect_Click();
    bool m_typed = false;
    bool m_selected = false;
    bool m_filling = false;
};
