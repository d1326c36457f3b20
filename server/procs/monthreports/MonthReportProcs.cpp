// The month window's procedures.
//
// Year-end aging: every receivable visit discharged up to the ending date
// with its open balance, placed whole in one of five year columns counted
// back from the ending date: by fiscal year (Year0 = the twelve months
// ending on the ending date, Year1 the twelve before, ...) or by calendar
// year (Year0 = the ending date's year); Year4 holds that year and every
// older one. A visit with a stored split is one row per payer, under the
// payer, with the payer's share (payerShares). The doctors' forms give each
// doctor's fee balance per visit (a doctor's figure, not a payer's).
//
// The comparative credit and collection rows and the fiscal aging
// breakdown are kept per user: a run deletes the user's rows and writes
// them again inside the call's transaction, so two workstations printing at
// once never read or replace each other's rows.

#include "server/procs/monthreports/MonthReportProcs.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QDate>
#include <map>

namespace srv {

namespace {

using namespace srv::store;
using reportdays::dayAfter;
using reportdays::dayOf;
using reportdays::dayStart;

constexpr int kYears = 5;

struct YearEndArgs {
    QDate end;
    bool fiscal = true;
    bool cutOff = true;
    bool hospitalOnly = false; // leave the doctors' fees out
    bool perDoctor = false;    // one row per visit and doctor, fees only
};

// The year column of a discharge on day D: 0 to 4.
int yearOf(const YearEndArgs &a, const QDate &d)
{
    int k = 0;
    if (a.fiscal) {
        while (k < kYears - 1 && d <= a.end.addYears(-(k + 1)))
            ++k;
    } else {
        k = std::min(kYears - 1, std::max(0, a.end.year() - d.year()));
    }
    return k;
}

QString yearLabel(const YearEndArgs &a, int k)
{
    if (!a.fiscal)
        return k < kYears - 1 ? QString::number(a.end.year() - k)
                              : QStringLiteral("%1 & prior").arg(a.end.year() - k);
    const QString fmt = QStringLiteral("MM/dd/yy");
    const QDate last = a.end.addYears(-k);
    if (k == kYears - 1)
        return last.toString(fmt) + QStringLiteral(" & prior");
    return a.end.addYears(-(k + 1)).addDays(1).toString(fmt) + QLatin1Char('-') + last.toString(fmt);
}

struct YearEndRow {
    QString idNum, hospNum, name, type, account, company, klass, classification, doctorId, doctorName;
    QVariant dcrDate;
    int year = 0;
    Money balance = 0;
};

std::vector<YearEndRow> yearEndRows(ProcContext &ctx, const YearEndArgs &a)
{
    const QString lineEnd = a.cutOff ? dayAfter(a.end) : reportdays::noEnd();
    QString part;
    if (a.perDoctor)
        part = QStringLiteral("AND l.BillPart = 'P' ");
    else if (a.hospitalOnly)
        part = QStringLiteral("AND l.BillPart = 'H' ");
    std::vector<YearEndRow> rows;
    const QSet<QString> partitioned = a.perDoctor ? QSet<QString>() : splitVisits(ctx);
    // The business classes' names, read once, for the payers of split visits.
    QHash<QString, QString> classifications;
    if (!partitioned.isEmpty())
        for (const auto &v : ctx.query(QStringLiteral("SELECT Code, Classification FROM Build_File__tbCoBusinessClass")).rows)
            classifications.insert(str(v.at(0)).trimmed().toUpper(), str(v.at(1)));
    const auto classificationOf = [&](const QString &code) { return classifications.value(code.trimmed().toUpper()); };
    for (const bool inPatient : {true, false}) {
        // Visits by discharge date (indexed), their lines by visit.
        // The lines housekeeping moved to the archive are still the visit's.
        const ResultSet r = readVisitSums(
            ctx, inPatient,
            {QStringLiteral(
                "SELECT p.IDNum AS IDNum, p.HospNum AS HospNum, p.dcrdate AS DcrDate, p.AccountNum AS AccountNum, "
                "c.Company AS Company, c.Class AS Class, b.Classification AS Classification, "
                "%7 AS PatientName, %2 AS DoctorID, "
                "%3 AS DoctorName, sum(l.NetAmount) AS Balance "
                "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                "LEFT JOIN {lines} l ON l.IDNum = p.IDNum AND l.TransDate < ? %5"
                "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
                "LEFT JOIN Build_File__tbCoBusinessClass b ON b.Code = c.Class "
                "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
                "%4"
                "WHERE p.dcrdate < ? "
                "GROUP BY p.IDNum, p.HospNum, p.dcrdate, p.AccountNum, c.Company, c.Class, b.Classification, "
                "m.LastName, m.FirstName, m.MiddleName%6")
                .arg(visitTable(inPatient),
                     a.perDoctor ? QStringLiteral("l.ItemID") : QStringLiteral("''"),
                     a.perDoctor ? fullNameSql(u"d") : QStringLiteral("''"),
                     a.perDoctor ? QStringLiteral("LEFT JOIN Build_File__tbCoDoctor d ON d.DoctorID = l.ItemID ")
                                 : QString(),
                     part,
                     a.perDoctor ? QStringLiteral(", l.ItemID, d.LastName, d.FirstName, d.MiddleName") : QString(),
                     fullNameSql(u"m")),
            {lineEnd, dayAfter(a.end)}, {0, 8}, {10}});
        for (const auto &v : r.rows) {
            YearEndRow row;
            row.balance = moneyFromColumn(v.at(10));
            // A split visit's payers may owe something even when the visit does not.
            if (row.balance == 0 && !partitioned.contains(str(v.at(0)).trimmed()))
                continue;
            row.idNum = str(v.at(0)).trimmed();
            row.hospNum = str(v.at(1)).trimmed();
            row.dcrDate = v.at(2);
            row.year = yearOf(a, dayOf(v.at(2)));
            row.account = str(v.at(3)).trimmed();
            row.company = str(v.at(4));
            row.klass = str(v.at(5));
            row.classification = str(v.at(6));
            row.name = str(v.at(7));
            row.type = inPatient ? QStringLiteral("I") : QStringLiteral("O");
            row.doctorId = str(v.at(8)).trimmed();
            row.doctorName = str(v.at(9));
            if (!a.perDoctor && partitioned.contains(row.idNum)) {
                const Visit visit = listedVisit(row.idNum, inPatient, row.hospNum, row.account);
                for (const PayerShare &s : payerShares(ctx, visit, a.cutOff ? lineEnd : QString())) {
                    YearEndRow payer = row;
                    payer.balance = a.hospitalOnly ? s.hosp : s.balance();
                    if (payer.balance == 0)
                        continue;
                    payer.account = s.account.trimmed();
                    payer.company = s.company;
                    payer.klass = s.businessClass;
                    payer.classification = classificationOf(payer.klass);
                    rows.push_back(std::move(payer));
                }
                continue;
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

YearEndArgs yearEndArgs(const ProcContext &ctx, const QVariantList &args)
{
    YearEndArgs a;
    a.end = store::requiredDay(ctx, args, 0, QStringLiteral("ending date"));
    const QString basis = trimmed(args, 1).toUpper();
    if (basis != QLatin1String("F") && basis != QLatin1String("C"))
        fail(ctx, QStringLiteral("year basis '%1' is not F (fiscal) or C (calendar)").arg(basis));
    a.fiscal = basis == QLatin1String("F");
    a.cutOff = flag(ctx, args, 2, QStringLiteral("cut-off flag")) != 0;
    a.hospitalOnly = args.size() > 3 && flag(ctx, args, 3, QStringLiteral("PF flag")) != 0;
    const QString form = trimmed(args, 4).toUpper();
    if (!form.isEmpty() && form != QLatin1String("V") && form != QLatin1String("D"))
        fail(ctx, QStringLiteral("form '%1' is not V (visits) or D (doctors)").arg(form));
    a.perDoctor = form == QLatin1String("D");
    return a;
}

const QStringList &yearColumns()
{
    static const QStringList c = {QStringLiteral("Year0"), QStringLiteral("Year1"), QStringLiteral("Year2"),
                                  QStringLiteral("Year3"), QStringLiteral("Year4")};
    return c;
}
const QStringList &labelColumns()
{
    static const QStringList c = {QStringLiteral("Label0"), QStringLiteral("Label1"), QStringLiteral("Label2"),
                                  QStringLiteral("Label3"), QStringLiteral("Label4")};
    return c;
}

// The row's values after its keys: year number, the five year amounts (its
// balance in its own year, 0 elsewhere), balance, the five labels.
QVariantList yearValues(const YearEndArgs &a, const YearEndRow &r)
{
    QVariantList v{r.year};
    for (int k = 0; k < kYears; ++k)
        v << moneyValue(k == r.year ? r.balance : Money());
    v << moneyValue(r.balance);
    for (int k = 0; k < kYears; ++k)
        v << yearLabel(a, k);
    return v;
}

// sp_Zeva_RepYearEndAging '<ending date>', 'F'|'C', <cut-off 0/1>[, <exclude PF 0/1>[, 'V'|'D']]
// (read-only): the rows described at the top, by patient type.
void repYearEndAging(ProcContext &ctx, const QVariantList &args)
{
    const YearEndArgs a = yearEndArgs(ctx, args);
    ResultSet out;
    out.columns = {QStringLiteral("IDNum"),   QStringLiteral("HospNum"),        QStringLiteral("PatientName"),
                   QStringLiteral("PatientType"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                   QStringLiteral("Class"),   QStringLiteral("Classification"), QStringLiteral("DcrDate"),
                   QStringLiteral("DoctorID"), QStringLiteral("DoctorName"),    QStringLiteral("YearNo")};
    out.columns << yearColumns() << QStringLiteral("Balance") << labelColumns();
    for (const YearEndRow &r : yearEndRows(ctx, a)) {
        QVariantList v{r.idNum, r.hospNum, r.name, r.type, r.account, r.company, r.klass, r.classification,
                       r.dcrDate, r.doctorId, r.doctorName};
        v << yearValues(a, r);
        out.rows.push_back(std::move(v));
    }
    ctx.addResult(std::move(out));
}

// ZEVA_GenerateARSummaryReport '<ending date>', '<Emp>', <cut-off 0/1>
// Replaces the user's rows of tbZevaWorkARSummary with the fiscal year-end
// rows (hospital bill and fees) as of the ending date.
void generateARSummary(ProcContext &ctx, const QVariantList &args)
{
    YearEndArgs a;
    a.end = store::requiredDay(ctx, args, 0, QStringLiteral("ending date"));
    const QString user = userArg(ctx, args, 1);
    a.cutOff = flag(ctx, args, 2, QStringLiteral("cut-off flag")) != 0;
    const std::vector<YearEndRow> rows = yearEndRows(ctx, a);
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkARSummary WHERE EmployeeID = ?"), {user});
    // Many rows a statement: a year-end run covers every open receivable.
    const QString insert = QStringLiteral(
        "INSERT INTO Billing__tbZevaWorkARSummary (EmployeeID, ReportDate, CutOff, IDNum, HospNum, PatientName, "
        "PatientType, AccountNum, Company, Class, Classification, DcrDate, YearNo, Year0, Year1, Year2, Year3, "
        "Year4, Balance, Label0, Label1, Label2, Label3, Label4) VALUES ");
    const QString one = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    constexpr size_t kBatch = 200;
    for (size_t from = 0; from < rows.size(); from += kBatch) {
        QStringList tuples;
        QVariantList values;
        for (size_t i = from; i < std::min(rows.size(), from + kBatch); ++i) {
            const YearEndRow &r = rows[i];
            values << user << dayStart(a.end) << (a.cutOff ? 1 : 0) << r.idNum << r.hospNum << r.name << r.type
                   << r.account << r.company << r.klass << r.classification << r.dcrDate << yearValues(a, r);
            tuples << one;
        }
        ctx.exec(insert + tuples.join(QStringLiteral(", ")), values);
    }
}

// sp_Zeva_Load_CreditAndCollectionComparative '<start>', '<end>', '<Emp>'
// Replaces the user's rows of tbZevaWorkCreditCollection: per payer account
// of the receivable visits, the credit extended (charges: hospital bill,
// interest and doctors' fees, 'H' 'I' 'F') and the collections (payment
// lines 'S', as a positive amount) posted from the start to the end of the
// end day, beside the same figures of the period of as many months just
// before it. Accounts with nothing in either period are left out.
void loadCreditAndCollection(ProcContext &ctx, const QVariantList &args)
{
    const QDate start = store::requiredDay(ctx, args, 0, QStringLiteral("start date"));
    const QDate end = store::requiredDay(ctx, args, 1, QStringLiteral("end date"));
    const QString user = userArg(ctx, args, 2);
    if (start > end)
        fail(ctx, QStringLiteral("the start date is after the end date"));
    const int months = (end.year() * 12 + end.month()) - (start.year() * 12 + start.month()) + 1;
    const QDate priorStart = start.addMonths(-months);

    struct Figures {
        Money credit = 0, collection = 0, priorCredit = 0, priorCollection = 0;
    };
    std::map<QString, Figures> byAccount;
    for (const bool inPatient : {true, false}) {
        // Lines by posting date (indexed), each period apart.
        for (const bool prior : {false, true}) {
            const ResultSet r = ctx.query(
                QStringLiteral("SELECT p.AccountNum AS AccountNum, "
                               "sum(CASE WHEN l.LGRP = 'S' THEN 0 ELSE l.NetAmount END) AS Credit, "
                               "sum(CASE WHEN l.LGRP = 'S' THEN l.NetAmount ELSE 0 END) AS Collection "
                               "FROM %2 l JOIN Billing__tbZevaMaster z ON z.IDNum = l.IDNum "
                               "JOIN %1 p ON p.IDNum = l.IDNum "
                               "WHERE l.TransDate >= ? AND l.TransDate < ? AND l.LGRP IN ('H', 'I', 'F', 'S') "
                               "GROUP BY p.AccountNum")
                    .arg(visitTable(inPatient),
                         periodLineTable(ctx, inPatient, dayStart(prior ? priorStart : start))),
                prior ? QVariantList{dayStart(priorStart), dayStart(start)}
                      : QVariantList{dayStart(start), dayAfter(end)});
            for (const auto &v : r.rows) {
                Figures &f = byAccount[str(v.at(0)).trimmed().toUpper()];
                const Money credit = moneyFromColumn(v.at(1));
                const Money collection = -moneyFromColumn(v.at(2));
                if (prior) {
                    f.priorCredit += credit;
                    f.priorCollection += collection;
                } else {
                    f.credit += credit;
                    f.collection += collection;
                }
            }
        }
    }
    // The companies read once, not once an account.
    std::map<QString, QVariantList> companies;
    const ResultSet c = ctx.query(
        QStringLiteral("SELECT c.AccountNum AS AccountNum, c.Company AS Company, c.Class AS Class, "
                       "b.Classification AS Classification FROM Build_File__tbCoCompany c "
                       "LEFT JOIN Build_File__tbCoBusinessClass b ON b.Code = c.Class"));
    for (const auto &v : c.rows)
        companies.emplace(str(v.at(0)).trimmed().toUpper(), v);
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkCreditCollection WHERE EmployeeID = ?"), {user});
    for (const auto &[account, f] : byAccount) {
        if (f.credit == 0 && f.collection == 0 && f.priorCredit == 0 && f.priorCollection == 0)
            continue;
        const auto known = companies.find(account);
        const QVariantList co = known == companies.end() ? QVariantList{account, QVariant(), QVariant(), QVariant()}
                                                         : known->second;
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkCreditCollection (EmployeeID, PeriodStart, PeriodEnd, "
                                "PriorStart, PriorEnd, AccountNum, Company, Class, Classification, Credit, Collection, "
                                "PriorCredit, PriorCollection) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {user, dayStart(start), dayStart(end), dayStart(priorStart), dayStart(start.addDays(-1)),
                  str(co.at(0)).trimmed(), co.at(1), co.at(2), co.at(3), moneyValue(f.credit),
                  moneyValue(f.collection), moneyValue(f.priorCredit), moneyValue(f.priorCollection)});
    }
}

} // namespace

void registerMonthReportProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_Zeva_RepYearEndAging"), 3, 5, repYearEndAging, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("ZEVA_GenerateARSummaryReport"), 3, 3, generateARSummary, ProcAccess::Writes);
    // The user code is required and on file: the rows are the user's own.
    registerProcedure(db, QStringLiteral("sp_Zeva_Load_CreditAndCollectionComparative"), 2, 3,
                      loadCreditAndCollection, ProcAccess::Writes);
}

} // namespace srv
