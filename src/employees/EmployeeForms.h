#pragma once
// Makes the employees' windows (salary deduction, payroll batch, department
// update, employees' reports) known to the window registry by class name.
void registerEmployeeForms();
