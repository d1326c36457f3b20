#pragma once
// Changing rows.
// Its members are rows of the member index (ProcedureMembers.h); they run
// on ProcedureRecordset.

#include "dataaccess/ProcedureClass.h"

class clsUpdateProcedures : public WritingProcedureClass {
public:
    clsUpdateProcedures() : WritingProcedureClass("clsUpdateProcedures", &ProcedureRecordset) {}

    // Advances the endorsement or refund-voucher counter (the member
    // "Last_Endorsement_Number" or "Last_Refund_Voucher_Number") and returns
    // the number drawn, both in one transaction: the advance takes the
    // write lock first, so two workstations never draw the same number.
    // Inside a caller's transaction it is a step of that one.
    double TakeNextNumber(const QString &counter);
};

// The program-wide instance, created on first use.
clsUpdateProcedures &UpdateProcedures();
