#pragma once
// Makes the receivable-account windows known by class name, so the main
// window's commands and the ledger can open them.
void registerAccountsForms();
// The master-file windows (patients, companies, collectors, section heads,
// co-makers, the heads of credit).
void registerMasterFileForms();
