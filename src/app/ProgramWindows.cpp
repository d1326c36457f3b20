#include "app/ProgramWindows.h"

#include "app/frmMain.h"
#include "ledger/frmPatientsLedger.h"
#include "lookup/search/frmSearcher.h"

void registerProgramWindows()
{
    registerMainWindows();
    registerSearchForms();
    registerLedgerForms();
}
