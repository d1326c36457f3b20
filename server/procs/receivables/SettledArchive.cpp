#include "server/procs/receivables/SettledArchive.h"

#include "server/procs/receivables/ReportDays.h"
#include "server/procs/shell/ShellArgs.h"
#include "server/procs/shell/ShellStore.h"

namespace srv {

using namespace shell;
using namespace reportdays;

namespace {

const char *const kLineColumns =
    "LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, ARCode, "
    "AccountNum, RoomID, TransDate, UserID, TransCode, PostingGroup, Remarks, PackageCode, DisbursementType, "
    "DisbursementDate, ORDate, WithholdingTax, WithholdingRate, VatDivisor, DocPostingDate, DocNumber, "
    "CommissionNum, ShareNum, ConsolidatedFrom";

} // namespace

ArchivedVisits archiveSettledVisits(ProcContext &ctx, bool inPatient, const QDate &from, const QDate &to,
                                    bool receivablesOnly)
{
    const QString visits = shell::visitTable(inPatient);
    const QString lines = lineTable(inPatient);
    const QString receivable =
        receivablesOnly ? QStringLiteral(" AND EXISTS (SELECT 1 FROM Billing__tbZevaMaster m WHERE m.IDNum = p.IDNum)")
                        : QString();
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT p.IDNum FROM %1 p WHERE p.dcrdate >= ? AND p.dcrdate < ?%2 ORDER BY p.IDNum")
            .arg(visits, receivable),
        {from.isValid() ? dayStart(from) : QStringLiteral("0001-01-01 00:00:00.000"), dayAfter(to)});
    const QString columns = QString::fromLatin1(kLineColumns);
    ArchivedVisits moved;
    for (const auto &v : r.rows) {
        const QString idNum = str(v.at(0));
        const ResultSet sums = ctx.query(
            QStringLiteral("SELECT count(l.LineID) AS Lines, coalesce(sum(l.NetAmount), 0) AS Net, "
                           "coalesce(max(CASE WHEN l.TransDate >= ? THEN 1 ELSE 0 END), 0) AS Later FROM %1 l WHERE l.IDNum = ?")
                .arg(lines),
            {dayAfter(to), idNum});
        const auto &t = sums.rows.front();
        if (t.at(0).toInt() == 0 || moneyFromColumn(t.at(1)) != 0 || t.at(2).toInt() != 0)
            continue;
        ctx.exec(QStringLiteral("INSERT INTO %1Old (%2) SELECT %2 FROM %1 WHERE IDNum = ?").arg(lines, columns), {idNum});
        ctx.exec(QStringLiteral("DELETE FROM %1 WHERE IDNum = ?").arg(lines), {idNum});
        ++moved.visits;
        moved.lines += t.at(0).toInt();
    }
    return moved;
}

} // namespace srv
