#include "server/procs/store/LineWrites.h"

#include "server/procs/store/LineTables.h"

namespace srv::store {

RevenueCode findRevenueCode(ProcContext &ctx, const QString &revenueId)
{
    RevenueCode rc;
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT DrCr, LGRP, ItemName FROM Build_File__tbCoRevenueCode WHERE RevenueID = ?"),
        {revenueId});
    if (r.rows.empty())
        return rc;
    rc.found = true;
    rc.drCr = r.rows.front().at(0).toString().trimmed().toUpper();
    rc.lgrp = r.rows.front().at(1).toString().trimmed().toUpper();
    rc.itemName = r.rows.front().at(2).toString();
    return rc;
}

QString defaultLgrp(const QString &drCr)
{
    if (drCr == QLatin1String("P"))
        return QStringLiteral("F");
    if (drCr == QLatin1String("C"))
        return QStringLiteral("A");
    return QStringLiteral("H");
}

QString lineDescription(ProcContext &ctx, const QString &revenueId, const QString &itemId,
                        const QString &drCr, const RevenueCode &rev)
{
    if (!itemId.isEmpty()) {
        if (drCr == QLatin1String("P")) {
            const ResultSet d = ctx.query(
                QStringLiteral("SELECT LastName, FirstName FROM Build_File__tbCoDoctor WHERE DoctorID = ?"),
                {itemId});
            if (!d.rows.empty()) {
                // Doctors' lines read "DR. LAST, FIRST" on ledgers and statements.
                const auto &row = d.rows.front();
                QString name = QStringLiteral("DR. ") + row.at(0).toString().trimmed();
                const QString first = row.at(1).toString().trimmed();
                if (!first.isEmpty())
                    name += QStringLiteral(", ") + first;
                return name;
            }
        }
        const QVariant exam = scalar(
            ctx, QStringLiteral("SELECT Description FROM Build_File__tbCoExam WHERE RevenueID = ? AND ItemID = ?"),
            {revenueId, itemId});
        if (!exam.isNull())
            return exam.toString();
    }
    return rev.itemName;
}

LedgerLine visitLine(ProcContext &ctx, const Visit &visit, const QString &revenueId, const QString &itemId,
                     const QString &drCr, const RevenueCode &rev)
{
    LedgerLine line;
    line.idNum = visit.idNum;
    line.hospNum = visit.hospNum;
    line.revenueId = revenueId;
    line.itemId = itemId;
    line.drCr = drCr;
    line.description = lineDescription(ctx, revenueId, itemId, drCr, rev);
    return line;
}

long long stampLines(ProcContext &ctx, LineKind kind, const QString &set, const QVariantList &setParams,
                     const QString &where, const QVariantList &whereParams)
{
    const bool inPatient = kind == LineKind::InPatient;
    long long n = 0;
    for (const QString &table : {lineTable(inPatient), archiveLineTable(inPatient)})
        n += ctx.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, set, where), setParams + whereParams);
    return n;
}

long long removeLiveLines(ProcContext &ctx, LineKind kind, const QString &where, const QVariantList &params)
{
    return ctx.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(lineTable(kind == LineKind::InPatient), where), params);
}

} // namespace srv::store
