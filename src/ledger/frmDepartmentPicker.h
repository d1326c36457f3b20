#pragma once
// The department picker of the department statements: a modal list of the
// hospital's departments (the revenue codes of hospital charges), narrowed
// by a search text, from which one is chosen.

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;
class FlexGrid;

class frmDepartmentPicker : public forms::Form {
    Q_OBJECT
public:
    frmDepartmentPicker();

    QString SearchText;
    // Set by "&Select"; both empty when the window was closed without a choice.
    QString ChosenCode, ChosenName;

    forms::Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    forms::Ctl<FlexGrid> grdDepartments{this, "grdDepartments"};
    forms::Ctl<QPushButton> cmdSelect{this, "cmdSelect"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void FillList();
    void cmdSelect_Click();

protected:
    void build() override;
    void Form_Load() override;
};

// A new picker for each use: Search shows the list modally and says whether
// a department was chosen; Code and Name then hold it.
class DepartmentPicker {
public:
    bool Search(const QString &searchText);
    QString Code() const { return m_code; }
    QString Name() const { return m_name; }

private:
    QString m_code, m_name;
};
