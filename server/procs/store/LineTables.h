#pragma once
// Where a ledger line lives: the store's own. The live line tables and
// their archives are named here and nowhere else a procedure can include
// (the include floors keep the procedure areas out of this header): a
// writer reaches a table through the one guarded insert and the one mover,
// a reader through the readers across the archive (LineReads.h), so a
// housekeeping move can never change what a procedure reads.

#include "server/procs/store/LineReads.h"

namespace srv::store {

// The live line table of a kind: in-patient or out-patient lines.
QString lineTable(bool inPatient);
// Its archive, where housekeeping moves a settled visit's lines.
QString archiveLineTable(bool inPatient);

// The readers of LineReads.h on a table named outright, for the store's
// own rules (the guarded insert, the mover, the payers' shares).
LineQuery acrossArchive(const QString &part, const QString &table, const QVariantList &params,
                        const QString &liveOnly = QString(), const QVariantList &liveParams = QVariantList());
LineQuery linesAcrossArchive(const QString &table, const QString &condition, const QVariantList &params,
                             const QString &columns = QString());
LineQuery sumAcrossArchiveQuery(const QString &table, const QString &expression, const QString &condition,
                                const QVariantList &params);
Money sumAcrossArchive(ProcContext &ctx, const QString &table, const QString &expression, const QString &condition,
                       const QVariantList &params);

} // namespace srv::store
