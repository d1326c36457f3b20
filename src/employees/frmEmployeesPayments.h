#pragma once
// Employees' Payments: the payments on the employees' accounts of one
// business class, or of every employee, over a period.

#include "employees/EmployeeReportWindow.h"

class frmEmployeesPayments : public EmployeeReportWindow {
    Q_OBJECT
public:
    frmEmployeesPayments();

protected:
    void Print() override;
};
