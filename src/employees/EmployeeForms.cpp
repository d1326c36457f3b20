/*
 * Registers the employees' windows, one call per form class, so registerEmployeeForms() has to run
 * before one of them is asked for by class name; a new window needs its header above and its own
 * call below.
 */
#include "employees/EmployeeForms.h"

#include "employees/frmARSearcher.h"
#include "employees/frmAccountsReceivable.h"
#include "employees/frmEmployeesPayments.h"
#include "employees/frmSalaryDeduction.h"
#include "employees/frmSalaryDeductionEntry.h"
#include "employees/frmSalaryDeductionMD.h"
#include "employees/frmUpdateDepartment.h"

void registerEmployeeForms()
{
    forms::registerForm<frmSalaryDeductionEntry>();
    forms::registerForm<frmSalaryDedCancellation>();
    forms::registerForm<frmSalaryDeduction>();
    forms::registerForm<frmSalaryDeductionMD>();
    forms::registerForm<frmUpdateDepartment>();
    forms::registerForm<frmARSearcher>();
    forms::registerForm<frmEmployeesPayments>();
    forms::registerForm<frmAccountsReceivable>();
}
