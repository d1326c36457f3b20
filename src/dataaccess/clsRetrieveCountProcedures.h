#pragma once
// Counting; there is no program-wide instance, a user makes its own.
// Its members are rows of the member index (ProcedureMembers.h); they run
// on ProcedureRecordset.

#include "dataaccess/ProcedureClass.h"

class clsRetrieveCountProcedures : public ProcedureClass {
public:
    clsRetrieveCountProcedures() : ProcedureClass("clsRetrieveCountProcedures", &ProcedureRecordset) {}
};
