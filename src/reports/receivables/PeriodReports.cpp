/*
 * Turns a report type and the inputs of a period window into a PeriodCase: the template, its
 * values, the filling commands, the caption and how the window behaves. The knowledge sits in one
 * static table, whose rows hold small functions that run once a row is found and the inputs are
 * known. periodCase finds the row and evaluates it; dayCase starts from that result and narrows it
 * to a single day for the two kinds that loop over days. The transfer functions stand apart from
 * the table and build the commands of the housekeeping move. Commands are only built here, and
 * sending them is left to the caller.
 */
#include "reports/receivables/PeriodReports.h"

#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/ProcCall.h"

#include <functional>

using reportkit::Mdy;
using reportkit::MdyEnd;

namespace periodreports {

namespace {

using Chooser = std::function<QString(const PeriodInputs &)>;
using Values = std::function<QVariantList(const PeriodInputs &)>;
using Fill = std::function<ProcCalls(const PeriodInputs &)>;

// One report of the table. Rows are written by position, so the order of the members is part of
// every row, and a new member belongs at the end with a default. The last two have defaults and
// may be left out, but a row with a fill must also write closesWindow, as the per-patient
// schedules do with false.
struct Row {
    // rowOf raises only the key it looks for, so a single lower-case letter in here would make the
    // row unreachable.
    const char *selector; // upper case
    Kind kind;
    // Null for the Transfer and Forward rows, which open no template of their own.
    Chooser chooser;
    // Null for those rows too, and for the DayLoop and ProofLoop rows, whose values depend on the
    // day and come from dayCase.
    Values values;
    bool groupTree;
    const char *caption; // nullptr: the selector as passed
    bool closesWindow = false;
    // Commands that prepare the report's data; null when the template needs no filling first.
    Fill fill = nullptr;
};

Chooser fixed(const char *name)
{
    // The lambda keeps the pointer, not the text, and lives in a static table. NAME must therefore
    // be a string literal or something else that lasts as long as the program.
    return [name](const PeriodInputs &) { return QString::fromLatin1(name); };
}
// Picks ON when the test holds, OFF otherwise.
Chooser pick(bool PeriodInputs::*flag, const char *on, const char *off)
{
    // FLAG is a pointer to member, so the choice is made on the inputs of each call and not when
    // the table is built. In the first row withProf true gives "AccountsReceivable_WithPF.rpt",
    // false "AccountsReceivable.rpt".
    return [=](const PeriodInputs &in) { return QString::fromLatin1(in.*flag ? on : off); };
}

// The period goes to the reports as text, both ends as plain days: 31 January 2024 becomes
// "01/31/2024", without a time.
QString S(const PeriodInputs &in) { return Mdy(in.start); }
QString E(const PeriodInputs &in) { return Mdy(in.end); }

// The common value lists.
QVariantList seCoAd(const PeriodInputs &in) { return {S(in), E(in), in.company, in.address}; }
QVariantList seAd(const PeriodInputs &in) { return {S(in), E(in), in.address}; }
QVariantList seName(const PeriodInputs &in) { return {S(in), E(in), in.userName}; }
QVariantList se(const PeriodInputs &in) { return {S(in), E(in)}; }
// These lists carry no names, only positions. This one puts the dates last where the others begin
// with them, so exchanging one list for another in a row changes the meaning of the values even
// when the count stays the same.
QVariantList opdBatch(const PeriodInputs &in) { return {in.address, in.tin, in.contact, S(in), E(in)}; }
QVariantList commission(const PeriodInputs &in) { return {S(in), E(in), in.company, in.address, in.userName}; }

QVariantList perPatient(const PeriodInputs &in)
{
    // The user code here is the one schedule() sends as the last argument of the filling command,
    // so the report asks for the rows that were filled for the same user. Change one and the other
    // has to follow.
    return {S(in), E(in), Mdy(in.cutOff), in.userCode, in.company, in.address};
}

// The working table of the per-patient schedule, filled for the user.
Fill schedule(const char *proc)
{
    // PROC is kept as a pointer, as in fixed(). The dates are handed to ProcCall as dates, not as
    // the Mdy text the report's values use. For a start A, end B, cut-off C and user U the
    // separators give A, B,C,U: gap replaces the plain comma once, and the arguments after it
    // return to it.
    return [proc](const PeriodInputs &in) {
        // Spaced as the system always sent it: ", " after the start only.
        return ProcCalls{ProcCall(QString::fromLatin1(proc), {}, QStringLiteral(","))
                               .arg(in.start)
                               .gap(QStringLiteral(", "))
                               .arg(in.end)
                               .arg(in.cutOff)
                               .arg(in.userCode)};
    };
}

// The rows in the order of the menu groups, built on the first call and unchanged afterwards, so
// the pointers rowOf hands out stay good for the life of the program.
const QList<Row> &table()
{
    // The two per-patient schedules print the same template; what sets them apart is the caption
    // and the procedure that fills the working table. Only the unallocated collections and the
    // monthly census close their window.
    static const QList<Row> rows = {
        // Receivable summaries.
        {"SUMMARY REPORT - ACCOUNTS RECEIVABLE", Kind::Report,
         pick(&PeriodInputs::withProf, "AccountsReceivable_WithPF.rpt", "AccountsReceivable.rpt"),
         [](const PeriodInputs &in) {
             // fromValue fixes the variant's type at a 16-bit integer, whatever type the input
             // has; without it the variant would take the type of allAccounts itself.
             return QVariantList{S(in), E(in), in.address, in.classFilter, in.accountFilter,
                                 QVariant::fromValue<qint16>(in.allAccounts)};
         },
         true, "Summary Report - Accounts Receivable"},
        {"ACCOUNTS RECEIVABLE - BY CLASSIFICATION", Kind::Report, fixed("AccountsReceivableByClassification.rpt"), seAd,
         true, nullptr},
        {"ACCOUNT RECEIVABLE REPORT - SUMMARY", Kind::Report,
         pick(&PeriodInputs::byClass, "AccountReceivableReportByBC.rpt", "AccountReceivableReport.rpt"),
         [](const PeriodInputs &in) { return QVariantList{S(in), E(in), in.company, in.address, QString()}; }, true,
         nullptr},
        {"ACCOUNT RECEIVABLE REPORT - SUMMARY (VERSION 2)", Kind::Report, fixed("AccountReceivableSummaryVer2.rpt"),
         seCoAd, true, nullptr},
        {"ACCOUNT RECEIVABLE REPORT - DETAILED (VERSION 2)", Kind::Report, fixed("AccountReceivableDetailVer2.rpt"),
         seCoAd, true, nullptr},
        {"MEDICARE BALANCES REPORT", Kind::Report,
         pick(&PeriodInputs::cutOffOn, "MedicareBalances_CutOff.rpt", "MedicareBalances.rpt"), seName, false, nullptr},
        {"MULTIPLE COMPANY PATIENTS REPORT", Kind::Report, fixed("MultipleCompany.rpt"), seName, false, nullptr},

        // Schedules, aging and personal balances.
        {"SCHEDULE - BY YEAR", Kind::Report,
         [](const PeriodInputs &in) {
             // One client has a template of its own, and the values are the same for both. The
             // comparison is exact and minds upper and lower case, so any other spelling gets the
             // common template.
             return in.client == QLatin1String("TNX") ? QStringLiteral("ReceivableSchedule_TNX.rpt")
                                                      : QStringLiteral("ReceivableSchedule.rpt");
         },
         seCoAd, false, "Schedule of Accounts Receivable - By Year"},
        {"SCHEDULE - BY MONTH(DETAILED)", Kind::Report, fixed("ReceivableSchedule_MonthlyDetailed.rpt"), seCoAd, false,
         "Schedule of Accounts Receivable - By Month ( Detailed )"},
        {"SCHEDULE - BY MONTH(SUMMARY)", Kind::Report, fixed("ReceivableSchedule_Monthly.rpt"), seCoAd, false,
         "Schedule of Accounts Receivable - By Month ( Summary )"},
        {"SCHEDULE - PER PATIENT", Kind::Report, fixed("ReceivableSchedule_Patient.rpt"), perPatient, true,
         "Schedule of Accounts Receivable - Per Patient", false,
         schedule("BILLING..sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current")},
        {"SCHEDULE - PER PATIENT DISC", Kind::Report, fixed("ReceivableSchedule_Patient.rpt"), perPatient, true,
         "Schedule of Accounts Receivable - Per Patient Discharged", false,
         schedule("Billing..sp_ZEVA_Load_ReceivableSchedule_Cutoff_CurrentDischarged")},
        {"AGING REPORT", Kind::Report,
         pick(&PeriodInputs::detailed, "SummaryOfAccountsAgingDetails.rpt", "SummaryOfAccountsAgingSummary.rpt"),
         [](const PeriodInputs &in) {
             // The start of the period is not passed at all. The end goes twice, as the day and as
             // its last moment: "01/31/2024" and "01/31/2024 23:59:59.99".
             return QVariantList{E(in), MdyEnd(in.end), QString(), in.company, in.address};
         },
         true, nullptr},
        {"PERSONAL ACCOUNTS WITH BALANCES", Kind::Report, fixed("MonthlyPersonalAccountsWithBalances.rpt"), seAd, true,
         "Personal Accounts With Balances"},
        {"PERSONAL ACCOUNTS ( 5,000.00 UP)", Kind::Report,
         pick(&PeriodInputs::cutOffOn, "MonthlyPersonalAccounts5TUp_CutOff.rpt", "MonthlyPersonalAccounts5TUp.rpt"),
         [](const PeriodInputs &in) { return QVariantList{S(in), E(in), in.address, in.amount}; }, false,
         "Individual Accounts With Balances"},
        {"OVERALL STATEMENT OF ACCOUNTS", Kind::Report,
         pick(&PeriodInputs::cutOffOn, "OverAllStatementOfAccountAll_CutOff.rpt", "OverAllStatementOfAccountAll.rpt"),
         [](const PeriodInputs &in) {
             return QVariantList{QString(), S(in), E(in), QStringLiteral("J"), in.address, in.userName};
         },
         false, nullptr},

        // Discharges and out-patient statement batches.
        {"RECEIVABLE DISCHARGES", Kind::DayLoop,
         pick(&PeriodInputs::cutOffOn, "ReceivableDischarges_CutOff.rpt", "ReceivableDischarges.rpt"), nullptr, false,
         nullptr},
        {"RECEIVABLE DISCHARGES - KQF", Kind::ProofLoop, fixed("ReceivableDischarges_KQFProoflist.rpt"), nullptr, false,
         nullptr},
        {"RECEIVABLE DISCHARGES SUMMARY", Kind::Report,
         pick(&PeriodInputs::cutOffOn, "ReceivableDischargesSummaryrpt_CutOff.rpt", "ReceivableDischargesSummaryrpt.rpt"),
         [](const PeriodInputs &in) { return QVariantList{S(in), E(in), in.userName, in.financeOfficer}; }, false,
         nullptr},
        {"DETAILED OPD SOA", Kind::Report, fixed("OPDSOA_BatchDetailed.rpt"), opdBatch, true, nullptr},
        {"SUMMARIZED OPD SOA", Kind::Report, fixed("OPDSOA_BatchSummary.rpt"), opdBatch, true, nullptr},

        // Collections, payments, discounts and census.
        {"SCHEDULE OF COLLECTION", Kind::Report, fixed("ScheduleOfCollection.rpt"), seAd, false, "Schedule of Collection"},
        {"UNALLOCATED COLLECTIONS", Kind::Report, fixed("UnallocatedPayments.rpt"), se, true,
         "List of Unallocated Payments", true},
        {"UNALLOCATED LUMPSUM PAYMENTS", Kind::Report, fixed("UnAllocatedCashLumpSum.rpt"), seCoAd, false, nullptr},
        {"DOUBTFUL ACCOUNT PAYMENTS", Kind::Report, fixed("DoubtfulPayments.rpt"), se, false, nullptr},
        {"BAD DEBT ACCOUNT PAYMENTS", Kind::Report, fixed("BadDebtPayments.rpt"), se, false, nullptr},
        {"SCHEDULE OF DISCOUNT", Kind::Report, fixed("ScheduleofDiscounts.rpt"),
         [](const PeriodInputs &in) { return QVariantList{S(in), E(in), QStringLiteral("ALL"), in.company, in.address}; },
         false, "Schedule of Discounts Report"},
        {"SUMMARY OF DISCOUNT", Kind::Report, fixed("SummaryofDiscounts.rpt"),
         [](const PeriodInputs &in) { return QVariantList{S(in), E(in), QStringLiteral("ALL"), in.company, in.address}; },
         false, "Summary of Discounts Report"},
        {"SENIOR DISCOUNT REPORT", Kind::Report, fixed("SeniorCitizenRptAccount.rpt"),
         [](const PeriodInputs &in) { return QVariantList{S(in), QString(), E(in)}; }, false,
         "Senior Citizen Discount Report"},
        {"SPECIAL PROCEDURES REPORT", Kind::Report, fixed("SpecialProcedures.rpt"), seName, false, nullptr},
        {"MONTHLY CENSUS", Kind::Report, fixed("MonthlyCensus.rpt"), seAd, false, "Monthly Census", true},

        // Commissions, referral postings, rentals and fringe benefits.
        {"DOCTORS COMMISSION - LABORATORY", Kind::Report, fixed("LabDoctorsCommisionPaid.rpt"), commission, false,
         nullptr},
        {"DOCTORS COMMISSION - PHYSICAL THERAPY", Kind::Report, fixed("PTDoctorsCommisionPaid.rpt"), commission, false,
         nullptr},
        // The summary is captioned as what it is.
        {"POSTED TRANSACTION SUMMARY", Kind::Report, fixed("DoctorsPostedReferralSummary.rpt"), seCoAd, true,
         "Doctors Referral Discount Summary Report"},
        {"POSTED TRANSACTION DETAILED", Kind::Report, fixed("DoctorsPostedReferralDetailed.rpt"), seCoAd, true,
         "Doctors Referral Discount Detailed Report"},
        {"RENTALS", Kind::Report, pick(&PeriodInputs::detailed, "RentalDetailed.rpt", "RentalSummary.rpt"), seCoAd, false,
         nullptr},
        {"MONTHLY RENTALS", Kind::Report, fixed("RentalMonthlyReport.rpt"), seCoAd, false, nullptr},
        {"KQF RENTALS", Kind::Report,
         pick(&PeriodInputs::detailed, "OPDSOA_AssessDetailedRentals.rpt", "OPDSOA_AssessSummaryRentals.rpt"),
         [](const PeriodInputs &in) {
             // The first five values are those of opdBatch in the same order, followed by the
             // company and the footer.
             return QVariantList{in.address, in.tin, in.contact, S(in), E(in), in.company, in.footer};
         },
         true, nullptr},
        {"FRINGE BENEFIT", Kind::Report,
         pick(&PeriodInputs::detailed, "FringeBenefitDetails.rpt", "FringeBenefitSummary.rpt"), seCoAd, false, nullptr},

        // Maintenance, and the report another window prints.
        {"TRANSFER OLD TRANSACTIONS", Kind::Transfer, nullptr, nullptr, false, nullptr},
        {"BREAKDOWN ANALYSIS", Kind::Forward, nullptr, nullptr, false, nullptr},
    };
    return rows;
}

// Finds the row of a report type, or nullptr when there is none. Letter case does not matter, but
// blanks and punctuation do: "Schedule - By Month(Detailed)" is found, while the same text with a
// blank before the parenthesis is not. The first match wins, so a second row with the same
// selector would never be reached.
const Row *rowOf(const QString &reportType)
{
    const QString key = reportType.toUpper();
    for (const Row &r : table())
        if (key == QLatin1String(r.selector))
            return &r;
    return nullptr;
}

// Evaluates a row for these inputs. What the row does not set stays at the defaults of PeriodCase.
PeriodCase fromRow(const Row &r, const PeriodInputs &in)
{
    PeriodCase c;
    c.kind = r.kind;
    // An empty std::function throws when called, so chooser, values and fill are each tested
    // before they are used.
    if (r.chooser)
        c.templateName = r.chooser(in);
    if (r.values)
        c.params = r.values(in);
    if (r.fill)
        c.fill = r.fill(in);
    c.groupTree = r.groupTree;
    // A row without a caption shows the report type in the caller's own spelling, not the
    // upper-case selector: "Aging Report" stays "Aging Report".
    c.caption = r.caption ? QString::fromLatin1(r.caption) : in.reportType;
    c.closesWindow = r.closesWindow;
    // A forwarded report has neither template nor values here; the caller gets the name of the
    // window to open instead.
    if (r.kind == Kind::Forward)
        c.forwardTo = QStringLiteral("frmReportDate");
    // These two kinds have no template, so there is nothing an export could be offered for. The
    // other kinds keep the offer PeriodCase starts with.
    if (r.kind == Kind::Transfer || r.kind == Kind::Forward)
        c.exportOffer = reportkit::ExportOffer::None;
    return c;
}

} // namespace

PeriodCase periodCase(const PeriodInputs &in)
{
    // An unknown type is no error at this point: the answer is a PeriodCase at its defaults, and
    // it is up to the caller to notice that.
    const Row *r = rowOf(in.reportType);
    return r ? fromRow(*r, in) : PeriodCase{};
}

// The case for one day of a loop over the period; the caller asks again for each day. It is meant
// for the DayLoop and ProofLoop kinds: another kind would keep the values of the whole period,
// whatever DAY is.
PeriodCase dayCase(const PeriodInputs &in, const QDate &day)
{
    // Kind and template still come from the table, so a choice such as the cut-off template of the
    // discharges holds for each day as well.
    PeriodCase c = periodCase(in);
    const QString d = Mdy(day);
    // Replaces whatever caption the row gave with the type as passed.
    c.caption = in.reportType;
    c.groupTree = false;
    if (c.kind == Kind::DayLoop) {
        // The day is both start and end, so 5 March 2024 gives "03/05/2024" twice and the report
        // covers that day alone.
        c.params = {d, d};
    } else if (c.kind == Kind::ProofLoop) {
        c.params = {d, d, in.userCode};
        // Each subreport gets its own values and inherits none from the main report, so the day is
        // repeated for both. SUMMARY also takes the user code, ADJUSTMENT the dates alone.
        c.subreports = {{QStringLiteral("SUMMARY"), {d, d, in.userCode}}, {QStringLiteral("ADJUSTMENT"), {d, d}}};
        // The command carries the same day and user as the values above, so what is filled is what
        // this day's report asks for. It has to run again for each day, before that day's report
        // opens.
        c.fill = {ProcCall(QStringLiteral("Billing..DichargeProoflist_DumpData"), {d, d})
                      .gap(QStringLiteral(","))
                      .arg(in.userCode)};
        // Its own question, once per day, in the tabular form.
        c.exportOffer = reportkit::ExportOffer::EveryClientFile;
    }
    return c;
}

// The move as two commands, in-patients first, each with the dates alone. transferPiece calls the
// same two procedures with a limit on the visits.
ProcCalls transferCommands(const QDate &from, const QDate &to)
{
    return {ProcCall(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient"), {Mdy(from), Mdy(to)}),
            ProcCall(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient"), {Mdy(from), Mdy(to)})};
}

// One piece of the move. With the first three arguments bound, what is left is the signature of a
// PieceCommand, so the in-patient and the out-patient move can each be handed to MoveInPieces.
// AFTER must be the answer of the same procedure for the same dates.
ProcCall transferPiece(bool inPatient, const QDate &from, const QDate &to, qint64 visits, const QString &after)
{
    const QString procedure = inPatient ? QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient")
                                        : QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient");
    // The first piece leaves the last argument out instead of sending an empty one. With 32 visits
    // the first call carries from, to, 32; if it answers "K17" as its `Next`, the following call
    // carries from, to, its own number of visits and "K17".
    if (after.isEmpty())
        return ProcCall(procedure, {Mdy(from), Mdy(to), qlonglong(visits)});
    return ProcCall(procedure, {Mdy(from), Mdy(to), qlonglong(visits), after});
}

// The report types in the spelling the callers pass. In upper case each one equals a selector of
// table(); an entry without a row there would lead periodCase to a default case. The spelling is
// visible to the user, because it becomes the caption where the row has none and in every case
// built by dayCase.
const QList<Opener> &openers()
{
    static const QList<Opener> list = {
        {QStringLiteral("Summary Report - Accounts Receivable"), true},
        {QStringLiteral("Accounts Receivable - By Classification"), true},
        {QStringLiteral("Account Receivable Report - Summary"), true},
        {QStringLiteral("Account Receivable Report - Summary (Version 2)"), true},
        {QStringLiteral("Account Receivable Report - Detailed (Version 2)"), true},
        {QStringLiteral("Medicare Balances Report"), true},
        {QStringLiteral("Multiple Company Patients Report"), true},
        {QStringLiteral("Schedule - By Year"), true},
        {QStringLiteral("Schedule - By Month(Detailed)"), true},
        {QStringLiteral("Schedule - By Month(Summary)"), true},
        {QStringLiteral("SCHEDULE - PER PATIENT"), true},
        {QStringLiteral("SCHEDULE - PER PATIENT DISC"), true},
        {QStringLiteral("Aging Report"), true},
        {QStringLiteral("Personal Accounts With Balances"), true},
        {QStringLiteral("Personal Accounts ( 5,000.00 Up)"), true},
        {QStringLiteral("Overall Statement of Accounts"), true},
        {QStringLiteral("Receivable Discharges"), true},
        {QStringLiteral("Receivable Discharges - KQF"), false},
        {QStringLiteral("Receivable Discharges Summary"), false},
        {QStringLiteral("Detailed OPD SOA"), false},
        {QStringLiteral("Summarized OPD SOA"), false},
        {QStringLiteral("Schedule of Collection"), true},
        {QStringLiteral("Unallocated Collections"), true},
        {QStringLiteral("UnAllocated Lumpsum Payments"), true},
        {QStringLiteral("Doubtful Account Payments"), true},
        {QStringLiteral("Bad Debt Account Payments"), true},
        {QStringLiteral("Schedule of Discount"), true},
        {QStringLiteral("Summary of Discount"), true},
        {QStringLiteral("SENIOR DISCOUNT REPORT"), true},
        {QStringLiteral("Special Procedures Report"), false},
        {QStringLiteral("Monthly Census"), true},
        {QStringLiteral("Doctors Commission - Laboratory"), true},
        {QStringLiteral("Doctors Commission - Physical Therapy"), true},
        {QStringLiteral("POSTED TRANSACTION SUMMARY"), true},
        {QStringLiteral("POSTED TRANSACTION DETAILED"), true},
        {QStringLiteral("Rentals"), false},
        {QStringLiteral("Monthly Rentals"), false},
        {QStringLiteral("KQF Rentals"), false},
        {QStringLiteral("Fringe Benefit"), false},
        {QStringLiteral("Transfer Old Transactions"), true},
        {QStringLiteral("Breakdown Analysis"), true},
    };
    return list;
}

} // namespace periodreports
