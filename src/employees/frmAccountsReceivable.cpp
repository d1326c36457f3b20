/*
 * Prints what employees owe as of one picked day, using one report file for every employee and
 * another for a single class; the class code goes only to the latter.
 */
#include "employees/frmAccountsReceivable.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"

#include <QLineEdit>

using namespace forms;

frmAccountsReceivable::frmAccountsReceivable()
    : EmployeeReportWindow(QStringLiteral("Accounts Receivable Report"), false)
{
}

void frmAccountsReceivable::Print()
{
    const QString asOf = pickedDate(0);
    if (allEmployees())
        printReport(QStringLiteral("Employees_All.rpt"), {asOf, Text(txtClass(1)), Address1},
                    QStringLiteral("Employees"));
    else
        printReport(QStringLiteral("Employees.rpt"), {asOf, Text(txtClass(0)), Text(txtClass(1)), Address1},
                    QStringLiteral("Employees"));
}
