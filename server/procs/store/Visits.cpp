#include "server/procs/store/Visits.h"


namespace srv::store {

QString visitTable(bool inPatient)
{
    return inPatient ? QStringLiteral("Patient_Data__tbPatient") : QStringLiteral("Patient_Data__tbOutPatient");
}

QString fullNameSql(QStringView alias)
{
    return QStringLiteral("trim(coalesce(%1.LastName, '') || ', ' || coalesce(%1.FirstName, '') || ' ' || "
                          "coalesce(%1.MiddleName, ''))")
        .arg(alias);
}

Visit findVisit(ProcContext &ctx, const QString &idNum)
{
    Visit v;
    v.idNum = idNum;
    v.inPatient = isInPatientNumber(idNum);
    const QString sql = v.inPatient
        ? QStringLiteral("SELECT IDNum, HospNum, AccountNum FROM Patient_Data__tbPatient WHERE IDNum = ?")
        : QStringLiteral("SELECT IDNum, hospnum, accountnum FROM Patient_Data__tbOutPatient WHERE IDNum = ?");
    const ResultSet r = ctx.query(sql, {idNum});
    if (r.rows.empty())
        return v;
    v.found = true;
    v.idNum = r.rows.front().at(0).toString();
    v.hospNum = r.rows.front().at(1).toString();
    v.accountNum = r.rows.front().at(2).toString();
    return v;
}

Visit requireVisit(ProcContext &ctx, const QString &procedure, const QString &idNum)
{
    if (idNum.isEmpty())
        fail(procedure, QStringLiteral("the admission number is empty"));
    const Visit visit = findVisit(ctx, idNum);
    if (!visit.found)
        fail(procedure, QStringLiteral("Unknown admission number '%1'").arg(idNum));
    return visit;
}

Visit requireVisit(ProcContext &ctx, const QString &idNum)
{
    return requireVisit(ctx, ctx.procedure(), idNum);
}

QString visitAccount(ProcContext &ctx, const Visit &visit)
{
    // Read as the stores stand now, never from VISIT: a caller holds the
    // visit as it read it, and a change of account since (the payer change
    // checks its statements after its own write) must count, with or
    // without a receivable record.
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT (SELECT AccountNum FROM Billing__tbZevaMaster WHERE IDNum = ?), "
                       "(SELECT AccountNum FROM %1 WHERE IDNum = ?)")
            .arg(visitTable(visit.inPatient)),
        {visit.idNum, visit.idNum});
    for (const QVariant &a : r.rows.front()) {
        const QString account = str(a).trimmed();
        if (!account.isEmpty())
            return account;
    }
    return visit.accountNum.trimmed();
}

} // namespace srv::store
