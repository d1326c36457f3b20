#pragma once
// The list of the paying companies of one admission. The caller sets
// SearchCaption, Criteria and Query, shows it modally and reads Valid and
// ResultCode, which change only by Select and Cancel (closing the window any
// other way counts as Cancel).

#include "platform/db/Command.h"
#include "platform/forms/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

class frmSearchCompany : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString SearchCaption MEMBER SearchCaption)
    Q_PROPERTY(QString Query MEMBER Query)
    Q_PROPERTY(QString Criteria MEMBER Criteria)
public:
    frmSearchCompany();

    QString SearchCaption;
    // SQL text of the list; every "##" becomes Criteria as a quoted value.
    QString Query;
    QString Criteria;
    QString ResultCode;
    bool Valid = false;

    // Query with every "##" replaced by Criteria, quoted for SQL.
    static db::Command expandQuery(const QString &query, const QString &criteria);

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QLabel> lblHospital{this, "lblHospital"};
    forms::Ctl<QLineEdit> txtSearchStr{this, "txtSearchStr"};
    forms::Ctl<QTreeWidget> lvwDispWindow{this, "lvwDispWindow"};
    forms::Ctl<QPushButton> cmdSelect{this, "cmdSelect"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void Form_Unload(bool &Cancel) override;

private:
    void FillList();
    void cmdSelect_Click();
    void cmdCancel_Click();

    bool m_typing = false;
    bool m_selected = false;
};
