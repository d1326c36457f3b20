#pragma once
// Procedures of the employees' accounts: salary-deduction lines, the payroll
// batch with its doctors' fee deductions, and the employee's department.

namespace srv {
void registerEmployeeProcs();
}
