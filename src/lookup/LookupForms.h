#pragma once
// Makes the list window (frmUtilities) known to the registry by name.
void registerLookupForms();
