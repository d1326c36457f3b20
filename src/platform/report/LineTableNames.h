#pragma once
// The ledger's live line tables as templates name them. Housekeeping moves
// settled visits' lines to the table of the same name with "Old" after it;
// the report engine reads a declared line table with its archive
// (LineSources.h).

#include <QString>

namespace report {

// Whether LOCATION names a live ledger line table (by its object name,
// wherever it is located).
bool isLiveLineTable(const QString &location);
// The live line table a query's text names itself rather than through a
// declared table's placeholder (which alone is read with its archive), or
// empty: a template loading with one is refused.
QString lineTableNamedIn(const QString &command);

} // namespace report
