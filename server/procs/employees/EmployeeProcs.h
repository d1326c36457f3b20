#pragma once
// Procedures of the employees' accounts: salary-deduction lines, the payroll
// batch with its doctors' fee deductions, the employee's department and the
// employees' reports.

namespace srv {
void registerEmployeeProcs();
// The employees' payment and receivable reports (read-only).
void registerEmployeeReportProcs();
}
