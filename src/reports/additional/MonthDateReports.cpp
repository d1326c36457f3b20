/*
 * Turns a selector text, a picked date and the user's data into a ready report run by looking the
 * selector up in one of two constant tables. monthCase widens the date to its whole month and
 * searches monthRows, while dateCase searches dateRows with the picked day alone. Both go through
 * caseOf, which calls the functions of the matching row to fill the parameters, commands and
 * subreports. Nothing is run here: the caller gets a Case to run, or nothing. maintenanceOf is a
 * separate lookup for selectors that stand for maintenance work instead of a report.
 */
#include "reports/additional/MonthDateReports.h"

#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/DayEnd.h"
#include "platform/runtime/ProcCall.h"

#include <functional>

using reportkit::Mdy;
using reportkit::ReportRun;
using reportkit::ExportOffer;

namespace monthdate {

namespace {

using Values = std::function<QVariantList(const Inputs &, const QString &start, const QString &end)>;
using Commands = std::function<ProcCalls(const Inputs &, const QString &start, const QString &end)>;

// The tables fill this struct by position, so the order of the fields is part of each entry. A new
// field belongs at the end with a default value; put in the middle, it would shift the values of
// the rows that are already written.
struct Row {
    const char *selector;
    const char *templateName;
    Values values;
    const char *caption;
    bool groupTree = false;
    // Only tells the caller that the names are wanted. The row's own values function has to add
    // them through withCollectors, so the two must be set together.
    bool collectors = false;
    // Null when the report needs no filling first. caseOf tests it before the call, because
    // calling an empty std::function throws.
    Commands commands = nullptr;
    QList<reportkit::Subreport> (*subreports)(const Inputs &, const QString &, const QString &) = nullptr;
    // caseOf turns this round into closesWindow, so a row that leaves it out closes the window.
    bool keepsWindow = false;
};

// A check box as the report's 16-bit flag.
QVariant flag(bool on) { return QVariant::fromValue<qint16>(on ? 1 : 0); }

// Adds exactly five values whatever the list holds, since value() gives an empty string past its
// end. That keeps the parameter count steady on a lookup made before the names are loaded: three
// values in give eight out, two give seven.
QVariantList withCollectors(QVariantList v, const Inputs &in)
{
    for (int i = 0; i < 5; ++i)
        v << in.collectors.value(i);
    return v;
}

// The first day is ignored and only the month's end is sent, so for any picked day in March these
// reports get the last day of March.
QVariantList yearEnd(const Inputs &in, const QString &, const QString &end)
{
    return {in.userCode, end, flag(in.cutOff), flag(in.pf), in.company, in.address};
}
// Not the order of yearEnd: here the end date comes before the user code and there is no pf flag.
// Parameters go by position, so the two lists cannot be merged.
QVariantList doctorsAging(const Inputs &in, const QString &, const QString &end)
{
    return {end, in.userCode, flag(in.cutOff), in.company, in.address};
}
QVariantList seAd(const Inputs &in, const QString &s, const QString &e) { return {s, e, in.address}; }
// The personal accounts owing 5,000.00 and up: this window has no amount box
// (the period window's defaults to the same figure), so the report's own
// lower limit is sent, as the period window sends its box.
QVariantList fiveThousandUp(const Inputs &in, const QString &s, const QString &e)
{
    return {s, e, in.address, Currency(5000).toString()};
}

// The list is built once, on the first call, and the reference stays valid until the program ends.
// The functions in it capture nothing, so no input of an earlier call lingers in a row. Selectors
// must be written in upper case, because caseOf raises only the incoming text and a row in mixed
// case would never match.
const QList<Row> &monthRows()
{
    static const QList<Row> rows = {
        {"SUMMARY OF MONTHLY EXTENSION - OUT PATIENT", "MonthlyExtension.rpt",
         [](const Inputs &, const QString &s, const QString &e) {
             return QVariantList{s, e, QStringLiteral("O"), QStringLiteral("Summary of Monthly Extension - Out Patient")};
         },
         "Summary of Monthly Extension - Out Patient"},
        {"SUMMARY OF MONTHLY EXTENSION - IN PATIENT", "MonthlyExtension.rpt",
         [](const Inputs &, const QString &s, const QString &e) {
             return QVariantList{s, e, QStringLiteral("I"), QStringLiteral("Summary of Monthly Extension - In Patient")};
         },
         "Summary of Monthly Extension - In Patient"},
        {"MONTHLY PERFORMANCE COLLECTION REPORT", "PerformanceCollection.rpt",
         [](const Inputs &in, const QString &s, const QString &e) { return withCollectors({s, e, in.address}, in); },
         "Monthly Performance Collection Report", false, true},
        {"AGING ANALYSIS - COMPUTATION", "AgingComputation.rpt",
         [](const Inputs &in, const QString &, const QString &e) { return QVariantList{in.address, e}; },
         "Aging Analysis - Computation", false, false, nullptr,
         [](const Inputs &in, const QString &s, const QString &e) {
             // Each subreport carries its own parameter list under its name. These two also take
             // the first day of the month, which the main report does not get.
             return QList<reportkit::Subreport>{{QStringLiteral("Company"), {s, e, in.address}},
                                                {QStringLiteral("Classification"), {s, e}}};
         }},
        {"AGING ANALYSIS - DETAILED", "Aging.rpt", seAd, "Aging Analysis - Detailed", true},
        {"PERSONAL ACCOUNTS WITH BALANCES", "MonthlyPersonalAccountsWithBalances.rpt", seAd,
         "Personal Accounts With Balances", true},
        {"PERSONAL ACCOUNTS ( 5,000.00 UP)", "MonthlyPersonalAccounts5TUp.rpt", fiveThousandUp,
         "Personal Accounts With Balances"},
        // The working data is the user's own: two clerks printing different
        // months at once do not read each other's rows.
        {"COMPARATIVE CREDIT AND COLLECTION REPORT", "ReportCreditAndCollectionComparative.rpt",
         [](const Inputs &in, const QString &s, const QString &e) {
             // The same three values go to the filling procedure below. Change them in both
             // places, or the report would ask for a different range or user than the one just
             // filled.
             return QVariantList{s, DayEndText(e), in.userCode};
         },
         "Comparative Credit and Collection Report", false, false,
         [](const Inputs &in, const QString &s, const QString &e) {
             return ProcCalls{ProcCall(QStringLiteral("BILLING..sp_Zeva_Load_CreditAndCollectionComparative"),
                                       {s, DayEndText(e), in.userCode})};
         },
         nullptr, true},
        {"TOTAL DISCHARGES PER COMPANY", "TotalDischargesPerCompany.rpt",
         [](const Inputs &in, const QString &, const QString &e) {
             // The bounds reach the rows as text, but this report takes real dates, so the end is
             // parsed back. The third value is the first day of the same month: picking 15 March
             // 2024 sends 31 March and 1 March. If the text cannot be parsed, both dates are sent
             // as null dates.
             const QDate end = ParseDateInForm(e, DateForm::Full).value_or(QDate());
             return QVariantList{end, in.company, end.isValid() ? QDate(end.year(), end.month(), 1) : QDate()};
         },
         "Total Discharges Per Company"},
        {"YEAR-END COMPARATIVE REPORT", "YearEndComparativeReport.rpt", yearEnd, "Year-End Comparative Report"},
        {"YEAR-END COMPARATIVE REPORT CALENDAR YEAR", "YearEndComparativeReport_Calendar.rpt", yearEnd,
         "Year-End Comparative Report Calendar"},
        {"FISCAL AGING REPORT - BREAKDOWN", "ARSummaryReport.rpt",
         [](const Inputs &in, const QString &, const QString &e) {
             return QVariantList{in.userCode, e, QString(), flag(in.cutOff), in.company, in.address};
         },
         "FISCAL AGING REPORT - BREAKDOWN", false, false,
         [](const Inputs &in, const QString &, const QString &e) {
             // The procedure gets the cut-off as a plain int of 1 or 0, whereas the report and its
             // subreport get it as the 16-bit value made by flag.
             return ProcCalls{ProcCall(QStringLiteral("Billing..ZEVA_GenerateARSummaryReport"),
                                         {e, in.userCode, in.cutOff ? 1 : 0})};
         },
         [](const Inputs &in, const QString &, const QString &e) {
             return QList<reportkit::Subreport>{
                 {QStringLiteral("Breakdown"), {in.userCode, e, QString(), flag(in.cutOff)}}};
         }},
        {"DOC AGING FISCAL SUMMARY", "SummarizedYearEndComparativeReportDoctor.rpt", doctorsAging,
         "Year-End Comparative Report", true},
        {"DOC AGING FISCAL SUMMARY COMPANY", "SummarizedYearEndComparativeReportDoctor_ByCompany.rpt", doctorsAging,
         "Year-End Comparative Report", true},
        {"DOC AGING FISCAL DETAILED", "YearEndComparativeReportDoctor.rpt", doctorsAging, "Year-End Comparative Report",
         true},
    };
    return rows;
}

// In this table the picked day arrives in the place of the start, and the end is empty. A new row
// here must not read its third argument.
QVariantList dateAd(const Inputs &in, const QString &d, const QString &) { return {d, in.address}; }
QVariantList dateOnly(const Inputs &, const QString &d, const QString &) { return {d}; }

// One selector, PERSONAL ACCOUNTS WITH BALANCES, stands in both tables with different templates.
// That works because each lookup searches a single table, so the tables cannot simply be joined.
const QList<Row> &dateRows()
{
    static const QList<Row> rows = {
        {"PERSONAL ACCOUNTS WITH BALANCES", "PersonalAccountsWithBalances.rpt", dateAd, "Personal Accounts With Balances"},
        {"BREAKDOWN OF DAILY COLLECTION", "BreakdownOfDailyCollection.rpt",
         [](const Inputs &in, const QString &d, const QString &) { return withCollectors({d, in.address}, in); },
         "Breakdown of Daily Collection", false, true},
        {"LIST OF POSTED TRANSACTIONS", "ListOfPostedTransactions.rpt", dateAd, "List of Posted Transactions"},
        {"PAYMENT SUMMARY REPORT", "PaymentSummaryReport.rpt", dateAd, "Payment Summary Report"},
        {"DAILY COLLECTION REPORT", "DailyCollection.rpt", dateAd, "Daily Collection Report", true},
        {"BREAKDOWN ANALYSIS", "BreakdownAnalysis.rpt", dateAd, "Breakdown Analysis"},
        {"LIST OF ZERO ACCOUNTS (FOR PURGING)", "ListOfZeroAccounts.rpt", dateAd, "List of Zero Accounts(For Purging)"},
        {"QA PART 1", "ZevaQAPart1.rpt", dateOnly, "QA PART 1"},
        {"QA PART 2", "ZevaQAPart2.rpt", dateOnly, "QA PART 2"},
        {"QA AGING", "QA_SummaryOfAccountAging.rpt",
         [](const Inputs &in, const QString &d, const QString &) { return QVariantList{d, in.company, in.address}; },
         "QA Aging"},
    };
    return rows;
}

// Compares the whole upper-cased text and takes the first match, so a second row with the same
// selector in one table would never be reached. Blanks count and are not trimmed: "PERSONAL
// ACCOUNTS ( 5,000.00 UP)" matches only with the blank after its bracket.
std::optional<Case> caseOf(const QList<Row> &rows, const Inputs &in, const QString &start, const QString &end)
{
    const QString selector = in.reportType.toUpper();
    for (const Row &r : rows) {
        if (selector != QLatin1String(r.selector))
            continue;
        Case c;
        // Set on every lookup of such a row, even when the names are already in the inputs, so a
        // caller must not repeat the lookup until this turns false.
        c.needsCollectors = r.collectors;
        ReportRun &run = c.run;
        run.templateName = QString::fromLatin1(r.templateName);
        run.params = r.values(in, start, end);
        if (r.commands)
            run.commands = r.commands(in, start, end);
        if (r.subreports)
            run.subreports = r.subreports(in, start, end);
        run.caption = QString::fromLatin1(r.caption);
        run.groupTree = r.groupTree;
        run.closesWindow = !r.keepsWindow;
        run.exportOffer = ExportOffer::ClientKQF;
        return c;
    }
    return std::nullopt;
}

} // namespace

// Goes to the first of the next month and one day back, which leaves month lengths and leap years
// to QDate: 10 February 2024 gives 1 February, then 1 March, then 29 February. An invalid picked
// date gives two invalid bounds.
void MonthBounds(const QDate &picked, QDate &start, QDate &end)
{
    start = QDate(picked.year(), picked.month(), 1);
    end = start.addMonths(1).addDays(-1);
}

std::optional<Case> monthCase(const Inputs &in)
{
    QDate start, end;
    MonthBounds(in.picked, start, end);
    return caseOf(monthRows(), in, Mdy(start), Mdy(end));
}

// None covers ordinary reports and unknown texts alike. Only a dateCase lookup can tell those two
// apart.
Maintenance maintenanceOf(const QString &reportType)
{
    const QString s = reportType.toUpper();
    if (s == QLatin1String("ASSESS RENTALS"))
        return Maintenance::AssessRentals;
    if (s == QLatin1String("PURGING"))
        return Maintenance::Purging;
    if (s == QLatin1String("RECOMPUTE AR - IN PATIENT"))
        return Maintenance::RecomputeIn;
    if (s == QLatin1String("RECOMPUTE AR - OUT PATIENT"))
        return Maintenance::RecomputeOut;
    return Maintenance::None;
}

std::optional<Case> dateCase(const Inputs &in)
{
    return caseOf(dateRows(), in, Mdy(in.picked), QString());
}

} // namespace monthdate
