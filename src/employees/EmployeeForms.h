#pragma once
// Makes the employees' windows (salary deduction, payroll batch, department
// update) known to the window registry by class name.
void registerEmployeeForms();
