#pragma once
// Makes the ledger windows known to the registry by name: the ledger, the
// certification, the statement options and viewing, the department picker,
// the summary of unpaid bills and the statement in Ludo's format.
void registerLedgerForms();
