#pragma once
// Reading: code look-ups, counters, searches.
// Its members are rows of the member index (ProcedureMembers.h); they run
// on SearchRecordset.

#include "dataaccess/ProcedureClass.h"

class clsSearchProcedures : public ProcedureClass {
public:
    clsSearchProcedures() : ProcedureClass("clsSearchProcedures", &SearchRecordset) {}
};

// The program-wide instance, created on first use.
clsSearchProcedures &SearchProcedures();
