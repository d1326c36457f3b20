#pragma once
// Writing new rows.
// Its members are rows of the member index (ProcedureMembers.h); they run
// on ProcedureRecordset.

#include "dataaccess/ProcedureClass.h"

class clsInsertProcedures : public WritingProcedureClass {
public:
    clsInsertProcedures() : WritingProcedureClass("clsInsertProcedures", &ProcedureRecordset) {}
};

// The program-wide instance, created on first use.
clsInsertProcedures &InsertProcedures();
