#include "lookup/search/SearchForms.h"

#include "lookup/search/frmLookUp.h"
#include "lookup/search/frmMasterSearch.h"
#include "lookup/search/frmPatientList.h"
#include "lookup/search/frmSearcher.h"

void registerSearchForms()
{
    forms::registerForm<frmSearcher>();
    forms::registerForm<frmLookUp>();
    forms::registerForm<frmMasterSearch>();
    forms::registerForm<frmPatientList>();
}
