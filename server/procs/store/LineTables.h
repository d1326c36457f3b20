#pragma once
// Where a ledger line lives: the store's own. The live line tables and
// their archives are named here and nowhere else a procedure can include
// (the include floors keep the procedure areas out of this header, and it
// includes nothing of the store): a writer reaches a table through the one
// guarded insert, the one mover and stampLines (LineWrites.h), a reader
// through the readers across the archive (LineReads.h), so a housekeeping
// move can never change what a procedure reads.

#include <QString>

namespace srv::store {

// The live line table of a kind: in-patient or out-patient lines.
QString lineTable(bool inPatient);
// Its archive, where housekeeping moves a settled visit's lines.
QString archiveLineTable(bool inPatient);
// Hands the live tables to the engine's watch (server/core/LineWatch.h),
// which lets a statement read them only where lineTable() spelled them.
void watchLineTables();

} // namespace srv::store
