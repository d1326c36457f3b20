// Patient searches: the admission lists of the resident search list and the
// patient picker, the master-file name list and the admission office's
// duplicate search.

#include "server/ProcRegistry.h"
#include "server/procs/lookup/LookupProcs.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/rules/ReportDays.h"

#include <QDate>

#include <algorithm>
#include <utility>

namespace srv::lookup {

namespace {

enum class Visits { In, Out, Both };

// Result columns of the admission lists, in the order the search list reads them.
const QStringList kAdmissionColumns = {
    QStringLiteral("HospNum"),   QStringLiteral("IDNum"),      QStringLiteral("LastName"),
    QStringLiteral("FirstName"), QStringLiteral("MiddleName"), QStringLiteral("AdmDate"),
    QStringLiteral("dcrDate"),   QStringLiteral("BillingDate"), QStringLiteral("AccountNum"),
    QStringLiteral("PatientType"), QStringLiteral("Company")};

struct Criteria {
    NameKey name;
    QString hospNum;
    QString idNum;
    bool empty() const
    {
        return name.last.isEmpty() && name.first.isEmpty() && name.middle.isEmpty()
            && hospNum.isEmpty() && idNum.isEmpty();
    }
    bool byName() const
    {
        return !name.last.isEmpty() || !name.first.isEmpty() || !name.middle.isEmpty();
    }
};

// One SELECT over one visit table; the admission's own numbers win over the
// master file's, so an admission whose patient is missing still lists.
QString visitSelect(const QString &table, const QString &type, const Criteria &c,
                    QVariantList &params)
{
    QStringList where;
    if (!c.idNum.isEmpty())
        addEquals(where, params, QStringLiteral("a.IDNum"), c.idNum);
    if (!c.hospNum.isEmpty())
        addEquals(where, params, QStringLiteral("a.HospNum"), c.hospNum);
    addPrefix(where, params, QStringLiteral("m.LastName"), c.name.last);
    addPrefix(where, params, QStringLiteral("m.FirstName"), c.name.first);
    addPrefix(where, params, QStringLiteral("m.MiddleName"), c.name.middle);

    // A name search drives from the master file's name index; number
    // searches drive from the visit table's keys.
    const QString from = c.byName()
        ? QStringLiteral("Patient_Data__tbMaster m JOIN %1 a ON a.HospNum = m.HospNum").arg(table)
        : QStringLiteral("%1 a LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = a.HospNum").arg(table);
    // The payer's name beside its account code (the list's last column).
    return QStringLiteral(
               "SELECT a.HospNum AS HospNum, a.IDNum AS IDNum, m.LastName AS LastName, "
               "m.FirstName AS FirstName, m.MiddleName AS MiddleName, a.AdmDate AS AdmDate, "
               "a.DcrDate AS dcrDate, a.BillingDate AS BillingDate, a.AccountNum AS AccountNum, "
               "'%1' AS PatientType, c.Company AS Company FROM %2 "
               "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = a.AccountNum WHERE %3")
        .arg(type, from, where.join(QStringLiteral(" AND ")));
}

ResultSet loadVisits(ProcContext &ctx, Visits which, const Criteria &c, const QStringList &columns,
                     const QString &selectList)
{
    if (c.empty()) {
        // Nothing to look for: an empty list, never the whole hospital.
        ResultSet empty;
        empty.columns = columns;
        return empty;
    }
    QVariantList params;
    QStringList parts;
    if (which != Visits::Out)
        parts << visitSelect(QStringLiteral("Patient_Data__tbPatient"), QStringLiteral("IN"), c, params);
    if (which != Visits::In)
        parts << visitSelect(QStringLiteral("Patient_Data__tbOutPatient"), QStringLiteral("OUT"), c, params);
    const QString sql = QStringLiteral("SELECT %1 FROM (%2) AS v ORDER BY LastName, FirstName, "
                                       "MiddleName, HospNum, AdmDate DESC, IDNum DESC")
                            .arg(selectList, parts.join(QStringLiteral(" UNION ALL ")));
    // Name searches can list thousands of visits; number searches a handful.
    ResultSet rows = c.byName() ? queryShared(ctx, sql, params) : ctx.query(sql, params);
    rows.columns = columns;
    return rows;
}

Criteria criteriaNHA(const QVariantList &args)
{
    Criteria c;
    c.name = splitName(textArg(args, 0));
    c.hospNum = textArg(args, 1).trimmed();
    c.idNum = textArg(args, 2).trimmed();
    return c;
}

void registerAdmissionList(const QString &name, Visits which)
{
    registerProcedure(QStringLiteral("Billing"), name, 0, 3,
                      [which](ProcContext &ctx, const QVariantList &args) {
                          ctx.addResult(loadVisits(ctx, which, criteriaNHA(args), kAdmissionColumns,
                                                   kAdmissionColumns.join(QStringLiteral(", "))));
                      },
                      ProcAccess::ReadOnly);
}

// The picker binds this result to its grid by position: hospital number
// first, payer account eighth, admission or consultation number ninth.
const QStringList kConsultationColumns = {
    QStringLiteral("HospNum"),  QStringLiteral("LastName"),    QStringLiteral("FirstName"),
    QStringLiteral("MiddleName"), QStringLiteral("AdmDate"),   QStringLiteral("DcrDate"),
    QStringLiteral("PatientType"), QStringLiteral("AccountNum"), QStringLiteral("IDNum"),
    QStringLiteral("BillingDate")};

void loadAllConsultations(ProcContext &ctx, const QVariantList &args)
{
    const QString s = textArg(args, 0).trimmed();
    Criteria c;
    // A text that starts with a digit is a hospital number; anything else a name.
    if (!s.isEmpty() && s.at(0).isDigit())
        c.hospNum = s;
    else
        c.name = splitName(s);
    ctx.addResult(loadVisits(ctx, Visits::Both, c, kConsultationColumns,
                             QStringLiteral("HospNum, LastName, FirstName, MiddleName, AdmDate, "
                                            "dcrDate, PatientType, AccountNum, IDNum, BillingDate")));
}

// The patient name list: one row per master-file patient.
void loadMasterFile(ProcContext &ctx, const QVariantList &args)
{
    const QStringList columns = {QStringLiteral("HospNum"),    QStringLiteral("LastName"),
                                 QStringLiteral("FirstName"),  QStringLiteral("MiddleName"),
                                 QStringLiteral("BirthDate"),  QStringLiteral("AccountNum")};
    const Criteria c = criteriaNHA(args);
    ResultSet rows;
    rows.columns = columns;
    if (c.empty()) {
        ctx.addResult(std::move(rows));
        return;
    }
    QStringList where;
    QVariantList params;
    addPrefix(where, params, QStringLiteral("m.LastName"), c.name.last);
    addPrefix(where, params, QStringLiteral("m.FirstName"), c.name.first);
    addPrefix(where, params, QStringLiteral("m.MiddleName"), c.name.middle);
    if (!c.hospNum.isEmpty())
        addEquals(where, params, QStringLiteral("m.HospNum"), c.hospNum);
    if (!c.idNum.isEmpty()) {
        where << QStringLiteral(
            "m.HospNum IN (SELECT HospNum FROM Patient_Data__tbPatient WHERE IDNum = ? "
            "UNION ALL SELECT HospNum FROM Patient_Data__tbOutPatient WHERE IDNum = ?)");
        params << c.idNum << c.idNum;
    }
    // The master file's account, else the account of the patient's latest visit.
    const QString sql = QStringLiteral(
        "SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.BirthDate, "
        "coalesce(nullif(trim(m.AccountNum), ''), "
        "(SELECT AccountNum FROM (SELECT AccountNum, AdmDate FROM Patient_Data__tbPatient p "
        "WHERE p.HospNum = m.HospNum UNION ALL SELECT AccountNum, AdmDate FROM "
        "Patient_Data__tbOutPatient o WHERE o.HospNum = m.HospNum) AS v ORDER BY AdmDate DESC LIMIT 1)) "
        "AS AccountNum "
        "FROM Patient_Data__tbMaster m WHERE %1 ORDER BY m.LastName, m.FirstName, m.MiddleName, "
        "m.HospNum")
                            .arg(where.join(QStringLiteral(" AND ")));
    rows = queryShared(ctx, sql, params);
    rows.columns = columns;
    ctx.addResult(std::move(rows));
}

// The last date-time there is: every date sorts at or before it, a text
// that is no date after it (the TSQLDATE collation).
const QString kLastDate = reportdays::noEnd();

// The partial birth date typed: a range of birth dates, or a month or day of any year.
reportdays::PartialDay birthKey(const QString &text)
{
    const QString t = text.trimmed();
    const std::optional<reportdays::PartialDay> k = reportdays::partialDay(t);
    if (!k)
        throw SqlError(QStringLiteral("invalid birth date '%1'").arg(t));
    return *k;
}

void masterPatientSearch(ProcContext &ctx, const QVariantList &args)
{
    const QStringList columns = {QStringLiteral("LastName"),  QStringLiteral("FirstName"),
                                 QStringLiteral("MiddleName"), QStringLiteral("HospNum"),
                                 QStringLiteral("Sex"),        QStringLiteral("BirthDate"),
                                 QStringLiteral("Age"),        QStringLiteral("Address")};
    const QString last = textArg(args, 0).trimmed();
    const QString first = textArg(args, 1).trimmed();
    const QString middle = textArg(args, 2).trimmed();
    const QString sex = textArg(args, 3).trimmed();
    const QString hospNum = textArg(args, 4).trimmed();
    const reportdays::PartialDay birth = birthKey(textArg(args, 5));
    long long ageFrom = intArg(args, 6, QStringLiteral("age from"));
    long long ageTo = intArg(args, 7, QStringLiteral("age to"));
    if (ageFrom < 0 || ageTo < 0)
        throw SqlError(QStringLiteral("an age cannot be negative"));
    if (ageFrom > ageTo)
        std::swap(ageFrom, ageTo);
    const bool byAge = ageTo > 0;

    QStringList where;
    QVariantList params;
    if (!hospNum.isEmpty()) {
        // A hospital number names one patient; the other criteria do not narrow it.
        addEquals(where, params, QStringLiteral("m.HospNum"), hospNum);
    } else {
        addPrefix(where, params, QStringLiteral("m.LastName"), last);
        addPrefix(where, params, QStringLiteral("m.FirstName"), first);
        addPrefix(where, params, QStringLiteral("m.MiddleName"), middle);
        if (!sex.isEmpty())
            addEquals(where, params, QStringLiteral("m.Sex"), sex);
        if (birth.year > 0) {
            // The year, month or day typed is a range of birth dates.
            const QDate from(birth.year, birth.month > 0 ? birth.month : 1, birth.day > 0 ? birth.day : 1);
            if (!from.isValid()) {
                // No one is born on a day the calendar does not have.
                ResultSet none;
                none.columns = columns;
                ctx.addResult(std::move(none));
                return;
            }
            const QDate next = birth.day > 0 ? from.addDays(1)
                : birth.month > 0            ? from.addMonths(1)
                                             : from.addYears(1);
            where << QStringLiteral("m.BirthDate >= ? AND m.BirthDate < ?");
            params << reportdays::dayStart(from) << reportdays::dayStart(next);
        } else {
            // A month or day in any year; a birth date that is no date never matches.
            if (birth.month > 0) {
                where << QStringLiteral("CASE WHEN m.BirthDate <= ? THEN datepart('month', m.BirthDate) END = ?");
                params << kLastDate << birth.month;
            }
            if (birth.day > 0) {
                where << QStringLiteral("CASE WHEN m.BirthDate <= ? THEN datepart('day', m.BirthDate) END = ?");
                params << kLastDate << birth.day;
            }
        }
    }
    ResultSet rows;
    rows.columns = columns;
    if (where.isEmpty() && !(byAge && hospNum.isEmpty())) {
        ctx.addResult(std::move(rows));
        return;
    }
    // Age in whole years on the server's date, from the birth date when it is
    // a date; the stored age otherwise.
    const QDate today = reportdays::dayOf(ctx.now());
    if (byAge && hospNum.isEmpty()) {
        // The ages asked are a range of birth dates (a day wider on each side;
        // the exact age is checked below), or a stored age when the birth
        // date is no date: both found by index, not by reading every patient.
        where << QStringLiteral("(m.BirthDate >= ? AND m.BirthDate < ? OR m.Age BETWEEN ? AND ?)");
        const QDate first(1753, 1, 1); // the server's first date
        const auto bornBy = [&](long long age) {
            return age >= today.year() - first.year() ? first : std::max(first, today.addYears(-int(age)));
        };
        params << reportdays::dayStart(bornBy(ageTo + 1)) << reportdays::dayAfter(bornBy(ageFrom).addDays(1))
               << ageFrom << ageTo;
    }
    if (where.isEmpty())
        where << QStringLiteral("1 = 1");
    const QString ageExpr = QStringLiteral(
        "CASE WHEN m.BirthDate <= ? THEN ? - datepart('year', m.BirthDate) - "
        "CASE WHEN ? < datepart('month', m.BirthDate) * 100 + datepart('day', m.BirthDate) "
        "THEN 1 ELSE 0 END ELSE m.Age END");
    QVariantList all;
    all << kLastDate << today.year() << today.month() * 100 + today.day();
    all += params;
    QString sql = QStringLiteral(
        "SELECT LastName, FirstName, MiddleName, HospNum, Sex, BirthDate, Age, Address FROM ("
        "SELECT m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName, "
        "m.HospNum AS HospNum, m.Sex AS Sex, m.BirthDate AS BirthDate, %1 AS Age, "
        "ltrim(coalesce(' ' || nullif(trim(m.Housestreet), ''), '') || "
        "coalesce(' ' || nullif(trim(m.Barangay), ''), '') || "
        "coalesce(' ' || nullif(trim(m.Town), ''), '') || "
        "coalesce(' ' || nullif(trim(m.Province), ''), '')) AS Address "
        "FROM Patient_Data__tbMaster m WHERE %2) AS p")
                      .arg(ageExpr, where.join(QStringLiteral(" AND ")));
    if (byAge && hospNum.isEmpty()) {
        sql += QStringLiteral(" WHERE Age BETWEEN ? AND ?");
        all << ageFrom << ageTo;
    }
    sql += QStringLiteral(" ORDER BY LastName, FirstName, MiddleName, HospNum");
    rows = queryShared(ctx, sql, all);
    rows.columns = columns;
    ctx.addResult(std::move(rows));
}

} // namespace

void registerPatientSearchProcedures()
{
    registerAdmissionList(QStringLiteral("sp_ZEVA_LoadInPatients"), Visits::In);
    registerAdmissionList(QStringLiteral("sp_ZEVA_LoadOutPatients"), Visits::Out);
    registerAdmissionList(QStringLiteral("sp_ZEVA_LoadAllAdmissions"), Visits::Both);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_ZEVA_Load_AllConsultationsInAndOut"),
                      0, 1, loadAllConsultations, ProcAccess::ReadOnly);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_ZEVA_LoadMasterFile"), 0, 3,
                      loadMasterFile, ProcAccess::ReadOnly);
    registerProcedure(QStringLiteral("Patient_Data"), QStringLiteral("sp_Adm_MasterPatientSearch"),
                      0, 8, masterPatientSearch, ProcAccess::ReadOnly);
}

} // namespace srv::lookup
