#pragma once
// Changing rows.
// Its members are rows of the member index (ProcedureMembers.h); they run
// on ProcedureRecordset.

#include "dataaccess/ProcedureClass.h"

class clsUpdateProcedures : public WritingProcedureClass {
public:
    clsUpdateProcedures() : WritingProcedureClass("clsUpdateProcedures", &ProcedureRecordset) {}
};

// The program-wide instance, created on first use.
clsUpdateProcedures &UpdateProcedures();
