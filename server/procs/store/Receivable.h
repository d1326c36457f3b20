#pragma once
// The receivable record of a visit: its cached figures and its entry.
#include "server/procs/store/Visits.h"

namespace srv::store {

// Recomputes the receivable record's cached figures from the lines and stamps
// the update with the user (refused unless on file; WITHOUTUSER where the
// procedure's call carries none); STATUS '0'/'1'/'2' is stored, anything else leaves it. No
// receivable record: nothing happens.
void refreshReceivable(ProcContext &ctx, const QString &idNum, const QVariant &status,
                       const QString &employeeId, bool withoutUser = false);

struct ReceivableEntry {
    QString hospNum, idNum, accountNum, age, userId;
    QVariant dcrDate, billingDate, dueDate, admissionDate;
    QString guarantorName, guarantorAddress, guarantorEmployer, guarantorTelNum, employerAddress;
    bool full = false; // the 18-value form carries the credit values
    Money creditLimit = 0, card = 0, check = 0, loa = 0;
};
void saveReceivableEntry(ProcContext &ctx, const ReceivableEntry &e);

} // namespace srv::store
