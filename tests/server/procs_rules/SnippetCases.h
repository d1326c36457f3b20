#pragma once

// Columns source (QString), rule (QString, empty when portable), line (int).
void addSnippetRows();
// Columns file (QString), source (QString), rule (QString, empty when allowed), line (int).
void addMechanicRows();
// The house's rules by their mechanism: columns as addMechanicRows.
void addMechanismRows();
