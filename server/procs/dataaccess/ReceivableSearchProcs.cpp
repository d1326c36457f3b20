// The admission, discharge and receivable searches of the procedure
// classes: admission lists of billing and receivables, a patient's
// confinements, the consultations of a day, an account's receivables, an
// admission's receivable summary, details, other payers and room stays, the
// in-patients' account status, discharge notices and the Medicare
// under-payment. Each only reads, and every figure is summed from the
// visit's lines when it is read. Each list starts from a key, a day or a
// name through an index.

#include "server/procs/dataaccess/DataAccessProcs.h"
#include "server/procs/rules/ReportDays.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/ProcArgs.h"

#include <QDate>

namespace srv::dataaccess {

namespace {

using lookup::textArg;

// Σ NetAmount of the visit ID's lines (both line tables: a consolidated
// consultation's lines sit in the admission's; and their archives) meeting
// CONDITION.
QString visitSum(const QString &id, const QString &condition = {})
{
    // Each table with its archive, where housekeeping keeps a settled
    // visit's lines.
    const QString where = QStringLiteral("l.IDNum = %1%2")
                              .arg(id, condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
    // ID is spliced in as a column expression such as z.IDNum, not bound, so the sum becomes a
    // correlated subquery of whatever select carries it and adds no parameter. That is why callers
    // can place it before their WHERE without upsetting the order of their ? marks. The outer
    // brackets matter too: callers write a minus in front, and it has to cover both line tables,
    // not just the first.
    return QStringLiteral("(%1 + %2)").arg(store::sumAcrossArchiveQuery(store::lineKind(true), QStringLiteral("l.NetAmount"), where, {}).sql,
                                          store::sumAcrossArchiveQuery(store::lineKind(false), QStringLiteral("l.NetAmount"), where, {}).sql);
}

// The five figures of the ledger, in the order the summaries show them.
QString visitFigures(const QString &id)
{
    // Deductions and payments are summed with a minus in front, so lines that lower the balance,
    // being stored negative, show as positive figures. Balance sums the lines as stored, with no
    // condition. For lines H 1000, F 500, M -300 and a payment of -200 the row reads 1000, 500,
    // 300, 200 and a Balance of 1000, which is 1000 + 500 - 300 - 200.
    return visitSum(id, QStringLiteral("l.LGRP IN ('H','I')")) + QStringLiteral(" AS HospitalBill, ") +
           visitSum(id, QStringLiteral("l.LGRP = 'F'")) + QStringLiteral(" AS ProfFee, -") +
           visitSum(id, QStringLiteral("l.LGRP = 'M'")) + QStringLiteral(" AS Medicare, -") +
           visitSum(id, QStringLiteral("l.LGRP NOT IN ('H','I','F','M')")) + QStringLiteral(" AS TotalPayment, ") +
           visitSum(id) + QStringLiteral(" AS Balance");
}
// Must keep the names and order of visitFigures: addRows puts these names on the result by
// position, so a figure moved in one place only would appear under another's heading.
const QStringList kFigureColumns = {"HospitalBill", "ProfFee", "Medicare", "TotalPayment", "Balance"};

// "LAST, FIRST MIDDLE" of the master-file row aliased m.
const QString kPatientName = store::fullNameSql(u"m");

// A day argument as the ISO bounds [day, next day).
std::pair<QString, QString> dayBounds(const ProcContext &ctx, const QVariantList &args, int i, const QString &what)
{
    // The day is cut to its first ten characters to drop a time of day, and the upper bound is the
    // next calendar day, to be compared with <. For 2024-01-31 the pair is 2024-01-31 and
    // 2024-02-01, so a row stamped 2024-01-31 23:59 still falls inside without wrapping the column
    // in a function, which could keep an index from being used.
    const QVariant d = store::date(ctx, args, i, what);
    // A missing day has to stop here, since the bounds below would otherwise be built from an
    // empty text.
    if (d.isNull())
        store::fail(ctx, QStringLiteral("a %1 is needed").arg(what));
    // Ten characters are the yyyy-MM-dd part. The bounds are compared as text elsewhere, which
    // gives the right order only while both keep this form.
    const QString from = d.toString().left(10);
    return {from, reportdays::dayOf(from).addDays(1).toString(Qt::ISODate)};
}

// Runs SQL and hands its rows on as one result set of the procedure. COLUMNS must list the
// select's columns in the same order, because only the names are replaced and the values stay
// where the query put them.
void addRows(ProcContext &ctx, const QString &sql, const QVariantList &params, const QStringList &columns)
{
    ResultSet r = ctx.query(sql, params);
    // The list's own spelling is set over the names the database reports, so callers see the same
    // names however the database writes the case of an unquoted alias.
    r.columns = columns;
    ctx.addResult(std::move(r));
}

// In-patient ('1', 'I'), out-patient ('2', 'O') or both ('', '3', 'A').
enum class Kind { In, Out, Both };
// The text is trimmed and upper-cased first, so ' i ' and '1' both mean in-patients. An empty
// argument means both kinds, while an unknown one is refused rather than widened to both.
Kind kindArg(const ProcContext &ctx, const QVariantList &args, int i)
{
    const QString t = textArg(args, i).trimmed().toUpper();
    if (t == u"1" || t == u"I")
        return Kind::In;
    if (t == u"2" || t == u"O")
        return Kind::Out;
    if (t.isEmpty() || t == u"3" || t == u"A")
        return Kind::Both;
    // No Kind is returned after this call, so the function depends on store::fail leaving it by an
    // exception.
    store::fail(ctx, QStringLiteral("unknown table type '%1' (1 in-patients, 2 out-patients, 3 both)").arg(t));
}

// Who a list looks for: a text starting with a digit is a hospital number,
// anything else the beginning of a last name.
struct Who {
    // whoOf fills either this or name.last, never both. Whether it is empty decides the whole
    // shape of the query: whoFrom picks the driving table by it and whoCondition adds the number's
    // term by it.
    QString hospNum;
    lookup::NameKey name;
    // Callers test this before building SQL, because a search with no term at all would leave a
    // bare WHERE or match every visit.
    bool empty() const { return hospNum.isEmpty() && name.last.isEmpty() && name.first.isEmpty() && name.middle.isEmpty(); }
};
// SECOND and THIRD are kept even when the first text is a number, so '1234' with 'MARIA' looks for
// hospital number 1234 and a first name beginning with MARIA. 'SANTOS' with 'MARIA' gives a last
// and a first name and leaves hospNum empty.
Who whoOf(const QString &first, const QString &second, const QString &third = {})
{
    Who w;
    const QString s = first.trimmed();
    // The emptiness test has to come first, as at(0) may not be called on an empty string.
    if (!s.isEmpty() && s.at(0).isDigit())
        w.hospNum = s;
    else
        w.name.last = s;
    w.name.first = second.trimmed();
    w.name.middle = third.trimmed();
    return w;
}

// WHERE terms for WHO on the visit alias a and the master alias m.
QString whoCondition(const Who &w, QVariantList &params, const QString &hospColumn)
{
    // Each term that takes a value appends it to PARAMS as it is written, so the values stand in
    // the order of the ? marks. A caller joining several selects has to call this once for each,
    // in the order the selects appear in the final SQL, even though the text of the condition is
    // the same.
    QStringList where;
    if (!w.hospNum.isEmpty())
        lookup::addEquals(where, params, hospColumn, w.hospNum);
    lookup::addPrefix(where, params, QStringLiteral("m.LastName"), w.name.last);
    lookup::addPrefix(where, params, QStringLiteral("m.FirstName"), w.name.first);
    lookup::addPrefix(where, params, QStringLiteral("m.MiddleName"), w.name.middle);
    return where.join(QStringLiteral(" AND "));
}

// A name search drives from the master file's name index, a number search
// from the visit table's hospital-number index.
QString whoFrom(const Who &w, const QString &table, const QString &hospColumn)
{
    // Both forms use the aliases a and m, so the select and the conditions need not know which was
    // chosen. The name search can use an inner join because its conditions are on m anyway; the
    // number search uses a left join, which keeps a visit whose patient has no master row and
    // shows it without a name.
    return w.hospNum.isEmpty()
               ? QStringLiteral("Patient_Data__tbMaster m JOIN %1 a ON %2 = m.HospNum").arg(table, hospColumn)
               : QStringLiteral("%1 a LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = %2").arg(table, hospColumn);
}

// Matches the select list of admissionSelect by position. Callers that pass an extra column append
// its name at the end, where EXTRA is placed.
const QStringList kAdmissionColumns = {"HospNum", "IDNum",      "PatientName", "PatientType", "AdmDate",
                                       "DcrDate", "BillingDate", "AccountNum", "Company",     "RoomID"};

// One visit table's rows (alias a) with the master file (m); EXTRA adds
// columns.
QString admissionSelect(const QString &type, const QString &room, const QString &from, const QString &where,
                        const QString &extra = {})
{
    // All six texts go into one arg call, which fills the places in a single pass, so a percent
    // sign and digit inside an inserted piece is not taken for a place of its own. TYPE is put
    // between quotes as a literal, while ROOM is an SQL expression: a.RoomID for admissions, and
    // for consultations a constant that brings its own quotes. The company is left-joined so that
    // a visit with no account, or an unknown one, still appears.
    return QStringLiteral("SELECT a.HospNum AS HospNum, a.IDNum AS IDNum, %1 AS PatientName, '%2' AS PatientType, "
                          "a.AdmDate AS AdmDate, a.dcrdate AS DcrDate, a.BillingDate AS BillingDate, "
                          "a.AccountNum AS AccountNum, c.Company AS Company, %3 AS RoomID%4 FROM %5 "
                          "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = a.AccountNum WHERE %6")
        .arg(kPatientName, type, room, extra, from, where);
}

// The admission lists of billing: visits of the patient or the name.
void billingAdmissions(ProcContext &ctx, const QVariantList &args)
{
    // Read before the empty check, so an unknown table type is refused even when there is nothing
    // to look for.
    const Kind kind = kindArg(ctx, args, 2);
    const Who w = whoOf(textArg(args, 0), textArg(args, 1));
    if (w.empty()) {
        // Nothing to look for: an empty list, never the whole hospital.
        ResultSet none;
        // The columns are set on the empty result too, so the caller gets the same headings
        // whether or not anything was found.
        none.columns = kAdmissionColumns;
        ctx.addResult(std::move(none));
        return;
    }
    // Shared by both halves below. With both kinds asked for and a last name SAN, the list ends as
    // the in-patient half's value followed by the out-patient half's, matching the order of the
    // two selects in the UNION ALL.
    QVariantList params;
    QStringList parts;
    // Testing for 'not the other kind' lets Kind::Both pass this and the next test, so PARTS holds
    // one select or two but is never empty.
    if (kind != Kind::Out) {
        const QString where = whoCondition(w, params, QStringLiteral("a.HospNum"));
        parts << admissionSelect(QStringLiteral("I"), QStringLiteral("a.RoomID"),
                                 whoFrom(w, QStringLiteral("Patient_Data__tbPatient"), QStringLiteral("a.HospNum")),
                                 where);
    }
    if (kind != Kind::In) {
        const QString where = whoCondition(w, params, QStringLiteral("a.HospNum"));
        parts << admissionSelect(QStringLiteral("O"), QStringLiteral("'OPD'"),
                                 whoFrom(w, QStringLiteral("Patient_Data__tbOutPatient"), QStringLiteral("a.HospNum")),
                                 where);
    }
    // The sort is put outside the union so that admissions and consultations of one patient are
    // mixed by date. IDNum comes last to settle the order of visits with the same date.
    addRows(ctx,
            QStringLiteral("SELECT %1 FROM (%2) AS v ORDER BY PatientName, HospNum, AdmDate DESC, IDNum DESC")
                .arg(kAdmissionColumns.join(QStringLiteral(", ")), parts.join(QStringLiteral(" UNION ALL "))),
            params, kAdmissionColumns);
}

// Has to follow the select list in listReceivables. The admission date is named AdmissionDate
// here, not AdmDate as in the admission lists, because it comes from the receivable record.
const QStringList kReceivableColumns = {"HospNum", "IDNum",      "PatientName", "PatientType", "AdmissionDate",
                                        "DcrDate", "BillingDate", "AccountNum", "Company",     "AccountStatus",
                                        "Balance"};

// Receivable visits (tbZevaMaster, alias z) of FROM meeting WHERE.
void listReceivables(ProcContext &ctx, const QString &from, const QString &where, const QVariantList &params,
                     const QString &order = QStringLiteral("PatientName, HospNum, AdmissionDate DESC, IDNum DESC"))
{
    // The inner select builds the rows and names them, so ORDER, which is put outside, has to use
    // the result's names such as AdmissionDate and not z.AdmissionDate. FROM must supply the
    // aliases z and m. WHERE may hold ? marks, and PARAMS only needs to match those, since the
    // balance subquery that stands before them binds nothing.
    addRows(ctx,
            QStringLiteral("SELECT %1 FROM (SELECT z.HospNum AS HospNum, z.IDNum AS IDNum, %2 AS PatientName, "
                           "z.PatientType AS PatientType, z.AdmissionDate AS AdmissionDate, z.DcrDate AS DcrDate, "
                           "z.BillingDate AS BillingDate, z.AccountNum AS AccountNum, c.Company AS Company, "
                           "z.AccountStatus AS AccountStatus, %3 AS Balance FROM %4 "
                           "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = z.AccountNum WHERE %5) AS v "
                           "ORDER BY %6")
                .arg(kReceivableColumns.join(QStringLiteral(", ")), kPatientName, visitSum(QStringLiteral("z.IDNum")),
                     from, where, order),
            params, kReceivableColumns);
}

QString kindCondition(Kind kind)
{
    // The text begins with AND and so can only follow a condition that is already there.
    // Kind::Both gives an empty text, which leaves the patient type open.
    switch (kind) {
    case Kind::In: return QStringLiteral(" AND z.PatientType = 'I'");
    case Kind::Out: return QStringLiteral(" AND z.PatientType = 'O'");
    case Kind::Both: break;
    }
    return {};
}

// The admission lists of receivables: registered receivable visits of the
// patient or the name, with their balance.
void receivableAdmissions(ProcContext &ctx, const QVariantList &args)
{
    // An unknown type is refused here before the search text is looked at, as in
    // billingAdmissions.
    const Kind kind = kindArg(ctx, args, 2);
    const Who w = whoOf(textArg(args, 0), textArg(args, 1));
    if (w.empty()) {
        ResultSet none;
        none.columns = kReceivableColumns;
        ctx.addResult(std::move(none));
        return;
    }
    QVariantList params;
    // The kind is added after the search terms, and it needs at least one of them before its
    // leading AND. The empty check above sees to that. It binds no value, so PARAMS is left as
    // whoCondition filled it.
    const QString where = whoCondition(w, params, QStringLiteral("z.HospNum")) + kindCondition(kind);
    // The same choice as whoFrom makes, written out because this table uses the alias z instead of
    // a.
    const QString from = w.hospNum.isEmpty()
                             ? QStringLiteral("Patient_Data__tbMaster m JOIN Billing__tbZevaMaster z ON z.HospNum = m.HospNum")
                             : QStringLiteral("Billing__tbZevaMaster z LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = z.HospNum");
    listReceivables(ctx, from, where, params);
}

// For searches that start from the receivable table by number, admission or account. The left join
// keeps a receivable whose patient is not in the master file.
const QString kReceivableFrom =
    QStringLiteral("Billing__tbZevaMaster z LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = z.HospNum");

// Search types of the admission receivables: 1 the patient's (hospital
// number), 2 one admission, 3 by name (last, first, middle), 99 how many
// records the patient's admission has.
void admissionReceivables(ProcContext &ctx, const QVariantList &args)
{
    // The type comes last and decides what the three texts before it mean: the first is a hospital
    // number for types 1 and 99 but a last name for type 3, and the second is the admission for
    // types 2 and 99 but a first name for type 3.
    const QString type = textArg(args, 3).trimmed();
    const QString c1 = textArg(args, 0).trimmed(), c2 = textArg(args, 1).trimmed(), c3 = textArg(args, 2).trimmed();
    if (type == u"99") {
        // Here the admission is bound first and the hospital number second, the reverse of the
        // argument order, to match the condition. The answer is a single RecCount row and not a
        // list, with 0 in place of a null.
        const QVariant n = store::scalar(
            ctx, QStringLiteral("SELECT count(*) FROM Billing__tbZevaMaster WHERE IDNum = ? AND HospNum = ?"), {c2, c1});
        ctx.addResult(store::oneRow({QStringLiteral("RecCount")}, {n.isNull() ? QVariant(0) : n}));
    } else if (type == u"1") {
        listReceivables(ctx, kReceivableFrom, QStringLiteral("z.HospNum = ?"), {c1},
                        QStringLiteral("AdmissionDate DESC, IDNum DESC"));
    } else if (type == u"2") {
        listReceivables(ctx, kReceivableFrom, QStringLiteral("z.IDNum = ?"), {c2});
    } else if (type == u"3") {
        // The name is set directly and not through whoOf, so a last name starting with a digit is
        // still searched as a name. hospNum stays empty, and whoCondition therefore never uses the
        // hospital column passed below.
        Who w;
        w.name = {c1, c2, c3};
        // Unlike the admission lists, which answer an empty search with an empty list, this type
        // refuses it.
        if (w.empty())
            store::fail(ctx, QStringLiteral("a name to look for is needed"));
        QVariantList params;
        const QString where = whoCondition(w, params, QStringLiteral("z.HospNum"));
        listReceivables(ctx,
                        QStringLiteral("Patient_Data__tbMaster m JOIN Billing__tbZevaMaster z ON z.HospNum = m.HospNum"),
                        where, params);
    } else {
        store::fail(ctx, QStringLiteral("unknown search type '%1'").arg(type));
    }
}

// A patient's receivable confinements, newest first.
void receivableConfinements(ProcContext &ctx, const QVariantList &args)
{
    // Gives the same list and order as type 1 of admissionReceivables, with the hospital number as
    // the only argument.
    listReceivables(ctx, kReceivableFrom, QStringLiteral("z.HospNum = ?"), {textArg(args, 0).trimmed()},
                    QStringLiteral("AdmissionDate DESC, IDNum DESC"));
}

// A patient's admissions and consultations, newest first, with their balance.
void billingConfinements(ProcContext &ctx, const QVariantList &args)
{
    const QString hosp = textArg(args, 0).trimmed();
    // A copy is extended, as the shared list is used by billingAdmissions, whose rows have no
    // balance.
    QStringList columns = kAdmissionColumns;
    columns << QStringLiteral("Balance");
    // Begins with a comma because admissionSelect sets EXTRA directly behind its last column.
    const QString balance = QStringLiteral(", ") + visitSum(QStringLiteral("a.IDNum")) + QStringLiteral(" AS Balance");
    const QString in = admissionSelect(QStringLiteral("I"), QStringLiteral("a.RoomID"),
                                       QStringLiteral("Patient_Data__tbPatient a LEFT JOIN Patient_Data__tbMaster m "
                                                      "ON m.HospNum = a.HospNum"),
                                       QStringLiteral("a.HospNum = ?"), balance);
    const QString out = admissionSelect(QStringLiteral("O"), QStringLiteral("'OPD'"),
                                        QStringLiteral("Patient_Data__tbOutPatient a LEFT JOIN Patient_Data__tbMaster m "
                                                       "ON m.HospNum = a.HospNum"),
                                        QStringLiteral("a.HospNum = ?"), balance);
    // The hospital number is bound twice, once for each half of the union. The balance subqueries
    // in the select lists take no parameters.
    addRows(ctx,
            QStringLiteral("SELECT %1 FROM (%2 UNION ALL %3) AS v ORDER BY AdmDate DESC, IDNum DESC")
                .arg(columns.join(QStringLiteral(", ")), in, out),
            {hosp, hosp}, columns);
}

// The consultations admitted on a day.
void outpatientsOfDay(ProcContext &ctx, const QVariantList &args)
{
    // The two bounds go to the half-open test on AdmDate below, so a consultation at midnight
    // belongs to the day that begins then and not to the one before.
    const auto [from, to] = dayBounds(ctx, args, 0, QStringLiteral("date"));
    QStringList columns = kAdmissionColumns;
    columns << QStringLiteral("Balance");
    const QString select = admissionSelect(QStringLiteral("O"), QStringLiteral("'OPD'"),
                                           QStringLiteral("Patient_Data__tbOutPatient a LEFT JOIN Patient_Data__tbMaster m "
                                                          "ON m.HospNum = a.HospNum"),
                                           QStringLiteral("a.AdmDate >= ? AND a.AdmDate < ?"),
                                           QStringLiteral(", ") + visitSum(QStringLiteral("a.IDNum")) +
                                               QStringLiteral(" AS Balance"));
    addRows(ctx,
            QStringLiteral("SELECT %1 FROM (%2) AS v ORDER BY AdmDate, IDNum").arg(columns.join(QStringLiteral(", ")), select),
            {from, to}, columns);
}

// An account's receivable visits discharged in a period (from the first day
// to the end of the last).
void receivablesOfAccount(ProcContext &ctx, const QVariantList &args)
{
    const QString account = textArg(args, 0).trimmed();
    if (account.isEmpty())
        store::fail(ctx, QStringLiteral("an account number is needed"));
    // Only the lower bound of the start date and the upper bound of the ending date are kept,
    // which together span the period with its last day whole. For 2024-03-01 to 2024-03-31 the
    // visits run from 2024-03-01 up to but not including 2024-04-01.
    const QString from = dayBounds(ctx, args, 1, QStringLiteral("start date")).first;
    const QString to = dayBounds(ctx, args, 2, QStringLiteral("ending date")).second;
    // ISO dates compare as text in date order. Start and end on 2024-03-05 give 2024-03-05 and
    // 2024-03-06 and pass; an ending date of 2024-03-04 gives 2024-03-05 as the upper bound, equal
    // to the start, and is refused. This is why the test is >= and not >.
    if (from >= to)
        store::fail(ctx, QStringLiteral("the start date is after the ending date"));
    const Kind kind = kindArg(ctx, args, 3);
    // A visit with no discharge date meets neither date comparison, so patients still admitted
    // stay out of this list.
    listReceivables(ctx, kReceivableFrom,
                    QStringLiteral("z.AccountNum = ? AND z.DcrDate >= ? AND z.DcrDate < ?") + kindCondition(kind),
                    {account, from, to}, QStringLiteral("DcrDate, PatientName, IDNum"));
}

// The receivable record of an admission with the ledger's figures. The
// visit's number decides its table; the hospital and account numbers, when
// given, must be the record's.
void receivableSummary(ProcContext &ctx, const QVariantList &args)
{
    // Each optional number adds its condition and its value together, which keeps the ? marks and
    // PARAMS in step. A number that does not belong to the record gives no row rather than an
    // error.
    QStringList where{QStringLiteral("z.IDNum = ?")};
    QVariantList params{textArg(args, 0).trimmed()};
    if (!textArg(args, 1).trimmed().isEmpty()) {
        where << QStringLiteral("z.HospNum = ?");
        params << textArg(args, 1).trimmed();
    }
    if (!textArg(args, 2).trimmed().isEmpty()) {
        where << QStringLiteral("z.AccountNum = ?");
        params << textArg(args, 2).trimmed();
    }
    QStringList columns = {"IDNum",      "HospNum",     "PatientName", "PatientType", "AccountNum",
                           "Company",    "AdmissionDate", "DcrDate",   "BillingDate", "DueDate",
                           "CreditLimit", "AccountStatus", "LastUpdateAR", "ARClerk"};
    // The figures go behind the record's own columns, in the place where the select below puts
    // visitFigures.
    columns += kFigureColumns;
    addRows(ctx,
            QStringLiteral("SELECT z.IDNum AS IDNum, z.HospNum AS HospNum, %1 AS PatientName, z.PatientType AS PatientType, "
                           "z.AccountNum AS AccountNum, c.Company AS Company, z.AdmissionDate AS AdmissionDate, "
                           "z.DcrDate AS DcrDate, z.BillingDate AS BillingDate, z.DueDate AS DueDate, "
                           "z.CreditLimit AS CreditLimit, z.AccountStatus AS AccountStatus, "
                           "z.LastUpdateAR AS LastUpdateAR, z.ARClerk AS ARClerk, %2 FROM %3 "
                           "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = z.AccountNum WHERE %4")
                .arg(kPatientName, visitFigures(QStringLiteral("z.IDNum")), kReceivableFrom,
                     where.join(QStringLiteral(" AND "))),
            params, columns);
}

// The visit's lines charged to an account: '' every line; the visit's own
// account also takes the lines that name no account.
void receivableDetails(ProcContext &ctx, const QVariantList &args)
{
    const QString visit = textArg(args, 0).trimmed();
    const QString account = textArg(args, 1).trimmed();
    const QStringList columns = {"IDNum", "RefNum", "RevenueID", "ItemID",    "Description", "Quantity",
                                 "Amount", "NetAmount", "DrCr", "LGRP", "TransDate", "AccountNum"};
    QStringList parts;
    QVariantList params;
    // One pass for each line table, and each appends its own values: the visit alone, or the visit
    // and the account twice. With an account given, the finished union binds six values.
    for (const bool inPatient : {true, false}) {
        QString where = QStringLiteral("l.IDNum = ?");
        params << visit;
        if (!account.isEmpty()) {
            where += QStringLiteral(" AND (l.AccountNum = ? OR (coalesce(l.AccountNum, '') = '' AND ? IN "
                                    "(SELECT p.AccountNum FROM Patient_Data__tbPatient p WHERE p.IDNum = l.IDNum "
                                    "UNION ALL SELECT o.accountnum FROM Patient_Data__tbOutPatient o WHERE o.IDNum = l.IDNum)))");
            // Bound twice because the condition asks two things of it: whether the line names this
            // account, and, for a line naming none, whether this is the account on the visit's own
            // row.
            params << account << account;
        }
        // LineID is selected only so that the outer query can sort lines of the same time by it;
        // it is not among the columns returned. The halves are joined with UNION ALL, since a
        // plain UNION would merge lines that look alike and lose charges.
        parts << QStringLiteral("SELECT l.IDNum AS IDNum, l.RefNum AS RefNum, l.RevenueID AS RevenueID, "
                                "l.ItemID AS ItemID, l.Description AS Description, l.Quantity AS Quantity, "
                                "l.Amount AS Amount, l.NetAmount AS NetAmount, l.DrCr AS DrCr, l.LGRP AS LGRP, "
                                "l.TransDate AS TransDate, l.AccountNum AS AccountNum, l.LineID AS LineID FROM %1 l WHERE %2")
                     .arg(store::allLinesTable(ctx, inPatient), where);
    }
    addRows(ctx,
            QStringLiteral("SELECT %1 FROM (%2) AS v ORDER BY TransDate, LineID")
                .arg(columns.join(QStringLiteral(", ")), parts.join(QStringLiteral(" UNION ALL "))),
            params, columns);
}

// The payers of the visit other than the current one: its own account, the
// accounts of its partition and those its lines were charged to or paid by.
void otherReceivableAccounts(ProcContext &ctx, const QVariantList &args)
{
    const QString visit = textArg(args, 0).trimmed();
    const QString current = textArg(args, 1).trimmed();
    // The visit may be an admission or a consultation, so both visit tables and both line tables
    // are asked; a source that does not hold it simply adds no rows.
    QStringList sources = {
        QStringLiteral("SELECT p.AccountNum AS AccountNum FROM Patient_Data__tbPatient p WHERE p.IDNum = ?"),
        QStringLiteral("SELECT o.accountnum AS AccountNum FROM Patient_Data__tbOutPatient o WHERE o.IDNum = ?"),
        QStringLiteral("SELECT l.AccountNum AS AccountNum FROM %1 l WHERE l.IDNum = ?").arg(store::allLinesTable(ctx, true)),
        QStringLiteral("SELECT l.AccountNum AS AccountNum FROM %1 l WHERE l.IDNum = ?").arg(store::allLinesTable(ctx, false))};
    QVariantList params{visit, visit, visit, visit};
    // The slots are column names, which cannot be bound as parameters, so they are put into the
    // text from this fixed list. Each adds one select and one more visit value, giving ten selects
    // and ten values.
    for (const char *slot : {"PrimaryAccount", "Account1", "Account2", "Account3", "Account4", "Account5"}) {
        sources << QStringLiteral("SELECT %1 AS AccountNum FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = ?")
                       .arg(QLatin1String(slot));
        params << visit;
    }
    // Has to be added after the loop, as its mark stands in the outer WHERE, behind those of all
    // the sources.
    params << current;
    // UNION already drops repeated accounts across the sources. The outer condition then removes
    // null and blank ones, which empty partition slots and lines without an account would bring
    // in, and the current payer. An account with no company row is still listed, without a name.
    addRows(ctx,
            QStringLiteral("SELECT DISTINCT a.AccountNum AS AccountNum, c.Company AS Company FROM (%1) AS a "
                           "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = a.AccountNum "
                           "WHERE coalesce(a.AccountNum, '') <> '' AND a.AccountNum <> ? ORDER BY a.AccountNum")
                .arg(sources.join(QStringLiteral(" UNION "))),
            params, {QStringLiteral("AccountNum"), QStringLiteral("Company")});
}

// Patients still admitted with the ledger's figures and their credit line.
void inpatientAccountStatus(ProcContext &ctx, const QVariantList &)
{
    // CreditLine falls back to 0 in the query, so a patient without a second patient row shows 0
    // and not a null. The figures follow it in the order of visitFigures.
    QStringList columns = {"IDNum", "HospNum", "PatientName", "RoomID", "AdmDate", "AccountNum", "Company", "CreditLine"};
    columns += kFigureColumns;
    addRows(ctx,
            QStringLiteral("SELECT %1 FROM (SELECT a.IDNum AS IDNum, a.HospNum AS HospNum, %2 AS PatientName, "
                           "a.RoomID AS RoomID, a.AdmDate AS AdmDate, a.AccountNum AS AccountNum, c.Company AS Company, "
                           "coalesce(p2.CreditLine, 0) AS CreditLine, %3 FROM Patient_Data__tbPatient a "
                           "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = a.HospNum "
                           "LEFT JOIN Patient_Data__tbPatient2 p2 ON p2.IDNum = a.IDNum "
                           "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = a.AccountNum "
                           "WHERE a.dcrdate IS NULL) AS v ORDER BY RoomID, PatientName, IDNum")
                .arg(columns.join(QStringLiteral(", ")), kPatientName, visitFigures(QStringLiteral("a.IDNum"))),
            {}, columns);
}

// The admission's room stays from its room lines: a new stay begins where
// the room changes.
void roomTransfers(ProcContext &ctx, const QVariantList &args)
{
    // The order by date and then by line is what makes the grouping below work, since it only
    // compares each line with the one before.
    const ResultSet lines = ctx.query(
        QStringLiteral("SELECT RoomID, TransDate, NetAmount FROM %1 l WHERE IDNum = ? "
                       "AND RevenueID = 'RM' ORDER BY TransDate, LineID")
            .arg(store::allLinesTable(ctx, true)),
        {textArg(args, 0).trimmed()});
    ResultSet r;
    r.columns = {"RoomID", "StartDate", "EndDate", "Days", "Amount"};
    QString room;
    Money amount;
    // Each room line counts as one day of the stay it belongs to. Lines for rooms 101, 101 and 202
    // at 1000, 1000 and 1500 give 101 with 2 days and 2000, then 202 with 1 day and 1500. A later
    // return to 101 opens a third stay and is not added to the first.
    for (const auto &line : lines.rows) {
        const QString lineRoom = line.at(0).toString().trimmed();
        if (r.rows.empty() || lineRoom.compare(room, Qt::CaseInsensitive) != 0) {
            // The amount is gathered in Money and written to the row only when its stay ends, so
            // it has to be stored before the new row is pushed and the sum reset.
            if (!r.rows.empty())
                r.rows.back()[4] = store::moneyValue(amount);
            r.rows.push_back({lineRoom, line.at(1), line.at(1), 0, QVariant()});
            room = lineRoom;
            amount = Money();
        }
        // Taken after the push, so it refers to the stay this line belongs to, whether just opened
        // or carried on. The end date moves to each line in turn and ends as the date of the
        // stay's last line.
        const RowRef stay = r.rows.back();
        stay[2] = line.at(1);
        stay[3] = stay[3].toInt() + 1;
        amount += store::moneyFromColumn(line.at(2));
    }
    // No change of room follows the last stay, so its amount is written here. With no room lines
    // at all there is no row to write to, and the result keeps its headings only.
    if (!r.rows.empty())
        r.rows.back()[4] = store::moneyValue(amount);
    ctx.addResult(std::move(r));
}

// A template: %1 stays open until a caller puts in the patient's name expression, and the caller
// adds its own WHERE. The inner join to the patient table limits it to notices whose number is an
// admission's.
const QString kNoticeSelect = QStringLiteral(
    "SELECT n.idnum AS IDNum, a.HospNum AS HospNum, %1 AS PatientName, a.RoomID AS RoomID, a.AdmDate AS AdmDate, "
    "n.BillingClerk AS BillingClerk, n.NoticeDate AS NoticeDate, n.Status AS Status "
    "FROM Station__tbNurseDischargeNotice n JOIN Patient_Data__tbPatient a ON a.IDNum = n.idnum "
    "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = a.HospNum");
const QStringList kNoticeColumns = {"IDNum", "HospNum", "PatientName", "RoomID", "AdmDate", "BillingClerk",
                                    "NoticeDate", "Status"};

// Looks the notice up whether or not the patient has been discharged, unlike the list below.
void dischargeNotice(ProcContext &ctx, const QVariantList &args)
{
    addRows(ctx, kNoticeSelect.arg(kPatientName) + QStringLiteral(" WHERE n.idnum = ?"), {textArg(args, 0).trimmed()},
            kNoticeColumns);
}

// The notices of patients not yet discharged, oldest first.
void dischargeNotices(ProcContext &ctx, const QVariantList &)
{
    addRows(ctx,
            QStringLiteral("SELECT %1 FROM (%2 WHERE a.dcrdate IS NULL) AS v ORDER BY NoticeDate, IDNum")
                .arg(kNoticeColumns.join(QStringLiteral(", ")), kNoticeSelect.arg(kPatientName)),
            {}, kNoticeColumns);
}

// What PhilHealth still owes: its deductions less its payments (the
// settlement lines of an account of type 'P'), never below 0. Type 1 the
// hospital bill, 2 the doctors' fees, 3 both. No row for an unknown visit.
void medicareUnderpayment(ProcContext &ctx, const QVariantList &args)
{
    const QString visit = textArg(args, 0).trimmed();
    const QString type = textArg(args, 1).trimmed();
    // Stays empty for type 3, so both sums then take lines of either part. It is added to the
    // deductions and to the payments alike, which keeps the two comparable.
    QString part;
    if (type == u"1")
        part = QStringLiteral(" AND l.BillPart = 'H'");
    else if (type == u"2")
        part = QStringLiteral(" AND l.BillPart = 'P'");
    else if (type != u"3")
        store::fail(ctx, QStringLiteral("unknown search type '%1' (1 hospital bill, 2 doctors' fees, 3 both)").arg(type));
    // The minus signs turn the negative stored lines into positive amounts. Only one of the two
    // selects is expected to meet the visit's number, and a visit that is on file gives a row even
    // when it has no such lines, which is how it is told from an unknown one.
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT -%1 AS deducted, -%2 AS paid FROM Patient_Data__tbPatient v WHERE v.IDNum = ? "
                       "UNION ALL SELECT -%1 AS deducted, -%2 AS paid FROM Patient_Data__tbOutPatient v WHERE v.IDNum = ?")
            .arg(visitSum(QStringLiteral("v.IDNum"), QStringLiteral("l.LGRP = 'M'") + part),
                 visitSum(QStringLiteral("v.IDNum"),
                          QStringLiteral("l.LGRP = 'S' AND l.AccountNum IN (SELECT c.AccountNum FROM "
                                         "Build_File__tbCoCompany c WHERE c.AccountType = 'P')") +
                              part)),
        {visit, visit});
    ResultSet out;
    out.columns = {QStringLiteral("medicareunderpayment")};
    if (!r.rows.empty()) {
        // Deductions of 5000 with payments of 3200 give 1800. With payments of 5200 the difference
        // is -200 and 0 is returned.
        const Money owed = store::moneyFromColumn(r.rows.front().at(0)) - store::moneyFromColumn(r.rows.front().at(1));
        out.rows.push_back({store::moneyValue(owed > Money() ? owed : Money())});
    }
    ctx.addResult(std::move(out));
}

} // namespace

// Ties the procedure names callers use to the functions above. The number beside each name is its
// argument count, and the functions read arguments by position, so a change to one has to be made
// in the other.
void registerReceivableSearchProcedures()
{
    // Registers under ReadOnly, so a function passed here may only query. One that writes needs
    // the other access value.
    const auto read = [](const char *name, int args, ProcFn fn) {
        registerProcedure(QStringLiteral("Billing"), QString::fromLatin1(name), args, args, std::move(fn),
                          ProcAccess::ReadOnly);
    };
    read("sp_Zeva_Search_Other_Receivable_Accounts", 2, otherReceivableAccounts);
    read("sp_Zeva_Load_Outpatients_Specific_Date", 1, outpatientsOfDay);
    read("sp_Zeva_Search_Receivables_Specific_Company", 4, receivablesOfAccount);
    read("sp_Zeva_Search_Admission_Receivables", 4, admissionReceivables);
    read("sp_Zeva_Search_tbZevaReceivable", 4, receivableSummary);
    read("sp_Zeva_Search_Receivable_Details", 3, receivableDetails);
    read("sp_Billing_Show_Inpatient_Account_Status", 0, inpatientAccountStatus);
    read("sp_billing_searchroomtransfer", 1, roomTransfers);
    read("sp_Billing_SearchAllAdmissions", 3, billingAdmissions);
    read("sp_Zeva_SearchAllAdmissions", 3, receivableAdmissions);
    read("sp_zeva_show_list_of_confinements", 1, receivableConfinements);
    read("sp_billing_show_list_of_confinements", 1, billingConfinements);
    read("sp_billing_searchinpatientdischargenotice", 1, dischargeNotice);
    read("sp_billing_load_discharge_notices", 0, dischargeNotices);
    read("sp_zeva_compute_medicare_underpayment", 2, medicareUnderpayment);
}

} // namespace srv::dataaccess
