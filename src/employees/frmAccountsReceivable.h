#pragma once
// Accounts Receivable Report of the employees: what the employees' accounts
// of one business class, or of every employee, owe as of a day.

#include "employees/EmployeeReportWindow.h"

class frmAccountsReceivable : public EmployeeReportWindow {
    Q_OBJECT
public:
    frmAccountsReceivable();

protected:
    void Print() override;
};
