/*
 * Sends the two picked dates, start before end, to one of two payment reports; the report for a
 * single class also takes the class code, while the one for every employee gets just the second
 * class box.
 */
#include "employees/frmEmployeesPayments.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"

#include <QLineEdit>

using namespace forms;

frmEmployeesPayments::frmEmployeesPayments() : EmployeeReportWindow(QStringLiteral("Employees' Payments"), true) {}

void frmEmployeesPayments::Print()
{
    // The class boxes go as they stand; the period is not checked.
    const QString start = pickedDate(0), end = pickedDate(1);
    if (allEmployees())
        printReport(QStringLiteral("EmployeesPayments_All.rpt"), {start, end, Text(txtClass(1)), Address1},
                    QStringLiteral("Employees Payments"));
    else
        printReport(QStringLiteral("EmployeesPayments.rpt"),
                    {start, end, Text(txtClass(0)), Text(txtClass(1)), Address1},
                    QStringLiteral("Employees Payments"));
}
