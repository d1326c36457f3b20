#pragma once
// Makes the search windows known to the registry by name: the search list,
// the patient picker, the master-file search and the patient name list
// (forms::form("frmSearcher") ...).
void registerSearchForms();
