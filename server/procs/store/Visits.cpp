/*
 * Finds the visit behind an admission number and answers questions about it: whose it is, which
 * account pays, and whether the patient counts as senior. The form of the number decides between
 * the in-patient and out-patient tables, and that choice travels on in the Visit for later
 * queries. A lookup is built by visitQuery, run, and read by visitFrom; requireVisit adds the
 * refusals. The name helpers return SQL fragments, which queries place over a table alias.
 */
#include "server/procs/store/Visits.h"

#include "server/procs/rules/ReportDays.h"

#include <QDate>

namespace srv::store {

QString visitTable(bool inPatient)
{
    return inPatient ? QStringLiteral("Patient_Data__tbPatient") : QStringLiteral("Patient_Data__tbOutPatient");
}

namespace {

// One part of a name: blank when missing, without blanks at either end.
QString namePart(QStringView alias, const char *column)
{
    // Without coalesce one NULL part would make the whole joined name NULL, since || with NULL
    // gives NULL.
    return QStringLiteral("trim(coalesce(%1.%2, ''))").arg(alias, QLatin1String(column));
}

} // namespace

QString fullNameSql(QStringView alias)
{
    // The outer trim removes the blank left at the end when there is no middle name.
    return QStringLiteral("trim(%1 || ', ' || %2 || ' ' || %3)")
        .arg(namePart(alias, "LastName"), namePart(alias, "FirstName"), namePart(alias, "MiddleName"));
}

QString lastFirstSql(QStringView alias)
{
    return QStringLiteral("trim(%1 || ', ' || %2)").arg(namePart(alias, "LastName"), namePart(alias, "FirstName"));
}

QString doctorTitleSql(QStringView alias) { return QStringLiteral("('DR. ' || %1)").arg(lastFirstSql(alias)); }

namespace {

QString nameOf(ProcContext &ctx, const QString &table, const QString &key, const QString &value)
{
    // Table and key are spliced into the statement and must be fixed names from the code, as in
    // the two callers below; the value is bound. No row gives an empty name.
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT %1 FROM %2 n WHERE n.%3 = ?").arg(fullNameSql(u"n"), table, key), {value});
    return r.rows.empty() ? QString() : r.rows.front().value(0).toString();
}

} // namespace

QString patientFullName(ProcContext &ctx, const QString &hospNum)
{
    return nameOf(ctx, QStringLiteral("Patient_Data__tbMaster"), QStringLiteral("HospNum"), hospNum);
}

QString doctorFullName(ProcContext &ctx, const QString &doctorId)
{
    return nameOf(ctx, QStringLiteral("Build_File__tbCoDoctor"), QStringLiteral("DoctorID"), doctorId);
}

namespace {

constexpr int kSeniorAge = 60;

int yearsBetween(const QDate &birth, const QDate &today)
{
    // The difference in years is one too high until this year's birthday. Born 08/20/1966, a
    // person has 60 - 1 = 59 years on 08/19/2026 and 60 a day later.
    int years = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

} // namespace

// Tries the evidence in turn and stops at the first that holds: the mark on the visit, a senior
// citizen number on the patient's master record, then the age from the birth date. Missing data
// counts as not senior.
bool countsAsSenior(ProcContext &ctx, const Visit &visit)
{
    if (!visit.found)
        return false;
    // The mark of an in-patient is kept in a second table, that of an out-patient on the visit's
    // own row.
    const QVariant mark = scalar(
        ctx,
        visit.inPatient ? QStringLiteral("SELECT SeniorCitizen FROM Patient_Data__tbPatient2 WHERE IDNum = ?")
                        : QStringLiteral("SELECT SeniorCitizen FROM Patient_Data__tbOutPatient WHERE IDNum = ?"),
        {visit.idNum});
    // A missing row, NULL or unreadable mark becomes 0 and leaves the decision to the master
    // record.
    if (parseInteger(mark).value_or(0) != 0)
        return true;
    const ResultSet m = ctx.query(
        QStringLiteral("SELECT SeniorCitizenID, BirthDate FROM Patient_Data__tbMaster WHERE HospNum = ?"),
        {visit.hospNum});
    if (m.rows.empty())
        return false;
    if (!m.rows.front().at(0).toString().trimmed().isEmpty())
        return true;
    const auto birth = parseDate(m.rows.front().at(1));
    // Two cases end here: a birth date that cannot be read and one that is blank.
    if (!birth || birth->isNull())
        return false;
    const QDate born = reportdays::dayOf(birth->toString());
    const QDate today = reportdays::dayOf(ctx.now());
    return born.isValid() && today.isValid() && yearsBetween(born, today) >= kSeniorAge;
}

// Both statements must return number, hospital number and account in this order, because visitFrom
// reads them by position.
ProcContext::Query visitQuery(const QString &idNum)
{
    return {isInPatientNumber(idNum)
                ? QStringLiteral("SELECT IDNum, HospNum, AccountNum FROM Patient_Data__tbPatient WHERE IDNum = ?")
                : QStringLiteral("SELECT IDNum, hospnum, accountnum FROM Patient_Data__tbOutPatient WHERE IDNum = ?"),
            {idNum}};
}

// Needs the same number that visitQuery was given, since the in-patient choice is derived from it
// again. Without a row the result keeps the number as asked and is not marked found.
Visit visitFrom(const QString &idNum, const ResultSet &r)
{
    Visit v;
    v.idNum = idNum;
    v.inPatient = isInPatientNumber(idNum);
    if (r.rows.empty())
        return v;
    v.found = true;
    // The number as stored replaces the one asked for.
    v.idNum = r.rows.front().at(0).toString();
    v.hospNum = r.rows.front().at(1).toString();
    v.accountNum = r.rows.front().at(2).toString();
    return v;
}

Visit findVisit(ProcContext &ctx, const QString &idNum)
{
    const ProcContext::Query q = visitQuery(idNum);
    return visitFrom(idNum, ctx.query(q.first, q.second));
}

void refuseMissingVisit(const QString &procedure, const QString &idNum, const Visit &visit)
{
    if (idNum.isEmpty())
        fail(procedure, QStringLiteral("the admission number is empty"));
    if (!visit.found)
        fail(procedure, QStringLiteral("Unknown admission number '%1'").arg(idNum));
}

Visit requireVisit(ProcContext &ctx, const QString &procedure, const QString &idNum)
{
    // Tested ahead of the lookup to spare a query; refuseMissingVisit repeats it for callers that
    // ran the lookup themselves.
    if (idNum.isEmpty())
        fail(procedure, QStringLiteral("the admission number is empty"));
    const Visit visit = findVisit(ctx, idNum);
    refuseMissingVisit(procedure, idNum, visit);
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
    // A SELECT without FROM returns one row even when both subqueries find nothing, so front() is
    // valid. The receivable record's account comes first, then the one on the visit's table.
    for (const QVariant &a : r.rows.front()) {
        const QString account = str(a).trimmed();
        if (!account.isEmpty())
            return account;
    }
    // Reached when both stored accounts are NULL or blank; the account the caller read earlier is
    // then the last resort.
    return visit.accountNum.trimmed();
}

} // namespace srv::store
