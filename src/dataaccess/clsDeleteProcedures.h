#pragma once
// Removing rows.
// Its members are rows of the member index (ProcedureMembers.h); they run
// on ProcedureRecordset.

#include "dataaccess/ProcedureClass.h"

class clsDeleteProcedures : public WritingProcedureClass {
public:
    clsDeleteProcedures() : WritingProcedureClass("clsDeleteProcedures", &ProcedureRecordset) {}
};

// The program-wide instance, created on first use.
clsDeleteProcedures &DeleteProcedures();
