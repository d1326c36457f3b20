#pragma once
// Update Employees' Department: an employee account's department, looked up
// by code (or picked from the department list) and saved.

#include "employees/clsSearchDepartment.h"
#include "platform/forms/Form.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

class frmUpdateDepartment : public forms::Form {
    Q_OBJECT
public:
    frmUpdateDepartment();

    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdAccount{this, "cmdAccount"};
    forms::CtlArray<QLineEdit> txtDepartment{this, "txtDepartment"};
    forms::Ctl<QPushButton> cmdDepartment{this, "cmdDepartment"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    void build() override;
    void Form_Activate() override;

private:
    void txtAccount_Validate(bool &Cancel);
    void txtDepartment_Validate(bool &Cancel);
    void Save();
    std::unique_ptr<clsSearchDepartment> m_search;
};
