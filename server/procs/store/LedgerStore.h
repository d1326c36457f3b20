#pragma once
// The ledger store every procedure shares, by concern: the visits
// (Visits.h), reading lines (LineReads.h), writing lines (LineWrites.h),
// figures (Figures.h) and the receivable record (Receivable.h), beside the
// argument readers (ProcArgs.h) and the query helpers (Queries.h). The
// names of the line tables are the store's own (LineTables.h).

#include "server/procs/store/Figures.h"
#include "server/procs/store/LineReads.h"
#include "server/procs/store/LineWrites.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"
#include "server/procs/store/Receivable.h"
#include "server/procs/store/Visits.h"
