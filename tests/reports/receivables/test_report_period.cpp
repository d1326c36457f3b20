// The report-period window: its table of reports (selector x client x
// options -> template, values, caption, group tree, closing, export offer),
// the window's reading of its controls, the day loops, the per-patient
// schedule, the amount of the personal accounts, the hand-over of
// "Breakdown Analysis", the openers, and the transfer of old transactions
// behind its password.

#include "ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "program/commands/MainCommands.h"
#include "reports/additional/frmTransferPassword.h"
#include "tests/support/TimedClicks.h"
#include "tests/support/LastReport.h"
#include "tests/support/SupervisorCode.h"
#include "reports/receivables/PeriodReports.h"
#include "reports/receivables/ReceivableForms.h"
#include "reports/receivables/frmReportPeriod.h"
#include "tests/support/TestLooks.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>

using testsupport::LastReport;

using namespace forms;
using namespace receivablefixture;
using namespace periodreports;

namespace {

// The window's questions are compared with these word for word: ScriptedUi records the text of a
// message, so a reworded question in the program has to be changed here too.
const QString kExport = QStringLiteral("Do you wish to export the report?");
const QString kExportFile = QStringLiteral("Do you want to export the file?");
const QString kDirect = QStringLiteral("Do you want to directly print the detailed receivable discharges?");
// S, E and K are the start, end and cut-off dates of baseInputs written as month/day/year text.
// They are kept apart from the QDate values there, so a change to one place must be made in the
// other or the table's expected values stop matching.
const QString S = QStringLiteral("01/01/2024");
const QString E = QStringLiteral("06/30/2024");
const QString K = QStringLiteral("03/31/2024");
// These four double as expected values and as inputs: baseInputs puts them into the company,
// address, tin and contact fields, and the table rows name them in the order each template takes
// them. Being distinct texts, two swapped values show as a difference.
const QString Co = QStringLiteral("ST. LUKE'S HOSPITAL");
const QString Ad = QStringLiteral("12 Rizal Avenue, Quezon City");
const QString Tin = QStringLiteral("000-123-456");
const QString Tel = QStringLiteral("(02) 8888-0000");
const QString Fo = QStringLiteral("LUIS TAN");
const QString Name = QStringLiteral("Rosa L. Bautista");

// Builds the window's reading without a window, so the table of reports can be tested by itself.
// The option letters are searched for one by one and their order does not matter: "C" turns on the
// cut-off and leaves the report detailed, "" leaves the fees, class and cut-off options off. The
// account filters and the all-accounts flag keep their defaults, which the summary rows expect to
// come out as two empty values and a 1.
PeriodInputs baseInputs(const QString &reportType, const QString &client, const QString &options)
{
    PeriodInputs in;
    in.reportType = reportType;
    in.client = client;
    in.start = QDate(2024, 1, 1);
    in.end = QDate(2024, 6, 30);
    in.cutOff = QDate(2024, 3, 31);
    in.footer = QDate(2024, 7, 15);
    in.withProf = options.contains(QLatin1Char('P'));
    in.byClass = options.contains(QLatin1Char('B'));
    in.cutOffOn = options.contains(QLatin1Char('C'));
    // The one inverted letter: S takes the detailed reading away, so a row with no letters asks
    // for the detailed template.
    in.detailed = !options.contains(QLatin1Char('S'));
    // Reappears as the fourth value of the "personal 5T up" rows, already without grouping commas.
    // How typed text becomes such an amount is tested through the window in personalAmount.
    in.amount = QStringLiteral("5000");
    in.company = Co;
    in.address = Ad;
    in.tin = Tin;
    in.contact = Tel;
    in.financeOfficer = Fo;
    in.userCode = QStringLiteral("E100");
    in.userName = Name;
    return in;
}

// Turns the values into text so that a whole list can be compared in one step. The type of a value
// is lost on the way: the text "1" and the number 1 look alike, which is why dispatch checks two
// types separately. A QDate comes out in ISO form, 2024-07-15, while dates passed on as text keep
// their slashes.
QStringList texts(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << v.toString();
    return out;
}

// Every report the day loops open, with how it was shown.
struct Shown {
    // The file is the bare template name without its folder, since the folder is a temporary one.
    // The values hold just the first parameter of the report, which is the day being printed.
    QString file, caption;
    QStringList values;
};

} // namespace

// The report-date window as far as the hand-over needs it.
class ReportDateStandIn : public Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    // A property of this name, not just a member, so that it can be reached by name through a
    // plain Form reference, as the script in breakdownAnalysisReachesItsWindow does with
    // w.property("ReportType").
    QString ReportType;

protected:
    void build() override { setClientSize(1000, 1000); }
};

// Qt Test runs the private slots in the order they are declared, with init and cleanup around each
// data row. The slots up to everyOpenerHasItsCase work on the table of reports alone; the later
// ones drive windows through ScriptedUi and ModalScript, which stand in for the clerk's answers
// and for windows that would otherwise wait for one.
class TestReportPeriod : public QObject {
    Q_OBJECT

    Database m_db;

    // Shows the window for one selector with the fixed period the expected values are written for.
    // A test that needs another period sets the date boxes again afterwards.
    frmReportPeriod &open(const QString &reportType)
    {
        auto &f = get<frmReportPeriod>();
        // Must come before the window is shown: loading copies the selector into the two title
        // labels and decides from it whether the cut-off box appears.
        f.ReportType = reportType;
        showActive(f);
        // Loading sets the date boxes to today, so the fixed dates go in after showing; set
        // earlier they would be overwritten. Box 0 is the start, 1 the end and 2 the cut-off.
        f.dtpPeriod(0)->setDate(QDate(2024, 1, 1));
        f.dtpPeriod(1)->setDate(QDate(2024, 6, 30));
        f.dtpPeriod(2)->setDate(QDate(2024, 3, 31));
        return f;
    }

private slots:
    void initTestCase() { registerReceivableForms(); }

    // Runs before every data row, not just once per test, so a row may change globals, windows and
    // tables freely. The globals set below come after programGlobals, so these values hold
    // whatever that call assigned.
    void init()
    {
        resetForms();
        m_db.fresh();
        programGlobals(QStringLiteral("ZZZ"));
        TinNo = Tin;
        ContactNo = Tel;
        FinanceOfficer = Fo;
        // The program holds a hash of the maintenance code, not the code itself. Tests that type
        // "TORVEK" rely on this value; transferPassword replaces it for rows with another code or
        // none.
        MaintenancePassword = testsupport::supervisorCodeHash(QStringLiteral("TORVEK"));
    }

    // Qt Test calls this after a failed row as well, so the next init finds the database closed.
    void cleanup() { closeDatabase(); }

    // The table: selector x client x options -> everything the report gets.
    void dispatch_data()
    {
        // The streamed values of a row must follow the order and the types of these columns, or Qt
        // Test stops at the row. The tree, closes and exportAsked flags are the last three values
        // of a row, in that order.
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("options"); // P fees, B by class, C cut-off, S summary
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("exportAsked");

        const QStringList seCoAd{S, E, Co, Ad};
        // Address, two empty filters and the all-accounts flag follow the period. The flag is at
        // index 5, the position dispatch looks at when it checks the type.
        const QStringList ar{S, E, Ad, "", "", "1"};
        // The return type is spelled out because a plain auto would drop the reference, and the
        // columns streamed after the call must land in the row Qt Test keeps.
        auto row = [](const char *tag) -> QTestData & { return QTest::newRow(tag); };
        // Receivable summaries.
        row("summary") << "Summary Report - Accounts Receivable" << "ZZZ" << "" << "AccountsReceivable.rpt" << ar
                       << "Summary Report - Accounts Receivable" << true << false << false;
        // The P letter changes the template and leaves the values alone. The client code changes
        // the last flag: in this table the KQF rows expect the export question and the rows of
        // other clients do not.
        row("summary with fees, KQF") << "Summary Report - Accounts Receivable" << "KQF" << "P"
                                      << "AccountsReceivable_WithPF.rpt" << ar << "Summary Report - Accounts Receivable"
                                      << true << false << true;
        row("by classification") << "Accounts Receivable - By Classification" << "ZZZ" << ""
                                 << "AccountsReceivableByClassification.rpt" << QStringList{S, E, Ad}
                                 << "Accounts Receivable - By Classification" << true << false << false;
        row("report summary") << "Account Receivable Report - Summary" << "ZZZ" << "" << "AccountReceivableReport.rpt"
                              << QStringList{S, E, Co, Ad, ""} << "Account Receivable Report - Summary" << true << false
                              << false;
        // Grouping by class is a matter of the template: caption and values are the same as in the
        // row above, down to the empty fifth value.
        row("report summary by class") << "Account Receivable Report - Summary" << "ZZZ" << "B"
                                       << "AccountReceivableReportByBC.rpt" << QStringList{S, E, Co, Ad, ""}
                                       << "Account Receivable Report - Summary" << true << false << false;
        row("summary version 2") << "Account Receivable Report - Summary (Version 2)" << "KQF" << ""
                                 << "AccountReceivableSummaryVer2.rpt" << seCoAd
                                 << "Account Receivable Report - Summary (Version 2)" << true << false << true;
        row("detailed version 2") << "Account Receivable Report - Detailed (Version 2)" << "ZZZ" << ""
                                  << "AccountReceivableDetailVer2.rpt" << seCoAd
                                  << "Account Receivable Report - Detailed (Version 2)" << true << false << false;
        // The cut-off letter selects another template, while the values stay those of the plain
        // report in the next row: period and user name.
        row("medicare, cut-off") << "Medicare Balances Report" << "ZZZ" << "C" << "MedicareBalances_CutOff.rpt"
                                 << QStringList{S, E, Name} << "Medicare Balances Report" << false << false << false;
        row("medicare") << "Medicare Balances Report" << "ZZZ" << "" << "MedicareBalances.rpt" << QStringList{S, E, Name}
                        << "Medicare Balances Report" << false << false << false;
        row("multiple company") << "Multiple Company Patients Report" << "ZZZ" << "" << "MultipleCompany.rpt"
                                << QStringList{S, E, Name} << "Multiple Company Patients Report" << false << false
                                << false;
        // Schedules, aging and personal balances.
        row("by year") << "Schedule - By Year" << "ZZZ" << "" << "ReceivableSchedule.rpt" << seCoAd
                       << "Schedule of Accounts Receivable - By Year" << false << false << false;
        row("by year TNX") << "Schedule - By Year" << "TNX" << "" << "ReceivableSchedule_TNX.rpt" << seCoAd
                           << "Schedule of Accounts Receivable - By Year" << false << false << false;
        // The client code is compared with its letter case: "tnx" falls back to the general
        // template that ZZZ gets, and only "TNX" gets its own.
        row("by year tnx is not TNX") << "Schedule - By Year" << "tnx" << "" << "ReceivableSchedule.rpt" << seCoAd
                                      << "Schedule of Accounts Receivable - By Year" << false << false << false;
        // The caption is not derived from the selector: the selector has no space before or inside
        // its bracket, the caption has both. Both texts are compared exactly.
        row("by month detailed") << "Schedule - By Month(Detailed)" << "ZZZ" << ""
                                 << "ReceivableSchedule_MonthlyDetailed.rpt" << seCoAd
                                 << "Schedule of Accounts Receivable - By Month ( Detailed )" << false << false << false;
        row("by month summary") << "Schedule - By Month(Summary)" << "KQF" << "" << "ReceivableSchedule_Monthly.rpt"
                                << seCoAd << "Schedule of Accounts Receivable - By Month ( Summary )" << false << false
                                << true;
        // The user code stands among the values because the report reads a table filled for that
        // user beforehand; perPatientFill checks the command that does it. The cut-off date comes
        // between the period and the code.
        const QStringList pp{S, E, K, "E100", Co, Ad};
        row("per patient") << "SCHEDULE - PER PATIENT" << "ZZZ" << "" << "ReceivableSchedule_Patient.rpt" << pp
                           << "Schedule of Accounts Receivable - Per Patient" << true << false << false;
        // The selector is in mixed case here and in capitals in perPatientFill, and both have to
        // find their case. This differs from the cut-off option at loading, where loadRules
        // expects capitals to be a different text.
        row("per patient discharged") << "Schedule - Per Patient Disc" << "ZZZ" << "" << "ReceivableSchedule_Patient.rpt"
                                      << pp << "Schedule of Accounts Receivable - Per Patient Discharged" << true
                                      << false << false;
        // The aging report looks back from one date, so the start of the period is not passed. The
        // end goes in twice: as the day, 06/30/2024, and as that day's last moment, 06/30/2024
        // 23:59:59.99, so that lines posted during the day fall inside.
        const QStringList aging{E, E + " 23:59:59.99", "", Co, Ad};
        row("aging detailed") << "Aging Report" << "ZZZ" << "" << "SummaryOfAccountsAgingDetails.rpt" << aging
                              << "Aging Report" << true << false << false;
        row("aging summary") << "Aging Report" << "KQF" << "S" << "SummaryOfAccountsAgingSummary.rpt" << aging
                             << "Aging Report" << true << false << true;
        row("personal with balances") << "Personal Accounts With Balances" << "ZZZ" << ""
                                      << "MonthlyPersonalAccountsWithBalances.rpt" << QStringList{S, E, Ad}
                                      << "Personal Accounts With Balances" << true << false << false;
        // The typed amount is the fourth value, and the caption speaks of individual accounts
        // although the selector says personal. personalAmount follows the same case through the
        // window and reads the amount from index 3.
        row("personal 5T up") << "Personal Accounts ( 5,000.00 Up)" << "ZZZ" << "" << "MonthlyPersonalAccounts5TUp.rpt"
                              << QStringList{S, E, Ad, "5000"} << "Individual Accounts With Balances" << false << false
                              << false;
        row("personal 5T up, cut-off") << "Personal Accounts ( 5,000.00 Up)" << "ZZZ" << "C"
                                       << "MonthlyPersonalAccounts5TUp_CutOff.rpt" << QStringList{S, E, Ad, "5000"}
                                       << "Individual Accounts With Balances" << false << false << false;
        // An empty first value moves the period to the second and third places. Here too the
        // cut-off letter of the next row changes the template only.
        const QStringList overall{"", S, E, "J", Ad, Name};
        row("overall") << "Overall Statement of Accounts" << "ZZZ" << "" << "OverAllStatementOfAccountAll.rpt" << overall
                       << "Overall Statement of Accounts" << false << false << false;
        row("overall, cut-off") << "Overall Statement of Accounts" << "ZZZ" << "C"
                                << "OverAllStatementOfAccountAll_CutOff.rpt" << overall << "Overall Statement of Accounts"
                                << false << false << false;
        // Discharges and out-patient statement batches (single reports).
        row("discharges summary, cut-off") << "Receivable Discharges Summary" << "ZZZ" << "C"
                                           << "ReceivableDischargesSummaryrpt_CutOff.rpt" << QStringList{S, E, Name, Fo}
                                           << "Receivable Discharges Summary" << false << false << false;
        // Period, user name and finance officer, the same four values as with the cut-off. The
        // template names are matched as the files are called, including the "rpt" before the
        // extension.
        row("discharges summary") << "Receivable Discharges Summary" << "ZZZ" << ""
                                  << "ReceivableDischargesSummaryrpt.rpt" << QStringList{S, E, Name, Fo}
                                  << "Receivable Discharges Summary" << false << false << false;
        // Unlike most lists here this one starts with the letterhead, address, TIN and telephone,
        // and ends with the period.
        const QStringList batch{Ad, Tin, Tel, S, E};
        row("opd soa detailed") << "Detailed OPD SOA" << "KQF" << "" << "OPDSOA_BatchDetailed.rpt" << batch
                                << "Detailed OPD SOA" << true << false << true;
        row("opd soa summarized") << "Summarized OPD SOA" << "ZZZ" << "" << "OPDSOA_BatchSummary.rpt" << batch
                                  << "Summarized OPD SOA" << true << false << false;
        // Collections, payments, discounts and census.
        row("schedule of collection") << "Schedule of Collection" << "ZZZ" << "" << "ScheduleOfCollection.rpt"
                                      << QStringList{S, E, Ad} << "Schedule of Collection" << false << false << false;
        // One of the two rows whose report closes the window afterwards; the other is "monthly
        // census". The caption also differs from the selector.
        row("unallocated collections") << "Unallocated Collections" << "KQF" << "" << "UnallocatedPayments.rpt"
                                       << QStringList{S, E} << "List of Unallocated Payments" << true << true << true;
        row("lump sums") << "UnAllocated Lumpsum Payments" << "ZZZ" << "" << "UnAllocatedCashLumpSum.rpt" << seCoAd
                         << "UnAllocated Lumpsum Payments" << false << false << false;
        row("doubtful") << "Doubtful Account Payments" << "ZZZ" << "" << "DoubtfulPayments.rpt" << QStringList{S, E}
                        << "Doubtful Account Payments" << false << false << false;
        row("bad debt") << "Bad Debt Account Payments" << "ZZZ" << "" << "BadDebtPayments.rpt" << QStringList{S, E}
                        << "Bad Debt Account Payments" << false << false << false;
        // The third value is the fixed text "ALL" in both discount reports. Detailed and
        // summarised discounts are separate selectors, not one selector read with the S letter.
        row("schedule of discount") << "Schedule of Discount" << "ZZZ" << "" << "ScheduleofDiscounts.rpt"
                                    << QStringList{S, E, "ALL", Co, Ad} << "Schedule of Discounts Report" << false
                                    << false << false;
        row("summary of discount") << "Summary of Discount" << "ZZZ" << "" << "SummaryofDiscounts.rpt"
                                   << QStringList{S, E, "ALL", Co, Ad} << "Summary of Discounts Report" << false << false
                                   << false;
        // The empty value sits between start and end, so the end date is the third value here and
        // not the second as in the neighbouring rows. Dropping it would shift the end date into
        // the wrong parameter.
        row("senior") << "SENIOR DISCOUNT REPORT" << "ZZZ" << "" << "SeniorCitizenRptAccount.rpt" << QStringList{S, "", E}
                      << "Senior Citizen Discount Report" << false << false << false;
        row("special procedures") << "Special Procedures Report" << "ZZZ" << "" << "SpecialProcedures.rpt"
                                  << QStringList{S, E, Name} << "Special Procedures Report" << false << false << false;
        row("monthly census") << "Monthly Census" << "ZZZ" << "" << "MonthlyCensus.rpt" << QStringList{S, E, Ad}
                              << "Monthly Census" << false << true << false;
        // Commissions, referral postings, rentals and fringe benefits.
        const QStringList comm{S, E, Co, Ad, Name};
        // Both commission reports share this list, which is the usual period and letterhead with
        // the user's name added at the end.
        row("lab commission") << "Doctors Commission - Laboratory" << "ZZZ" << "" << "LabDoctorsCommisionPaid.rpt" << comm
                              << "Doctors Commission - Laboratory" << false << false << false;
        row("pt commission") << "Doctors Commission - Physical Therapy" << "ZZZ" << "" << "PTDoctorsCommisionPaid.rpt"
                             << comm << "Doctors Commission - Physical Therapy" << false << false << false;
        // The posted referral reports show a caption of their own, unrelated to the selector's
        // words, and open with the group tree.
        row("posted summary names itself") << "POSTED TRANSACTION SUMMARY" << "ZZZ" << ""
                                           << "DoctorsPostedReferralSummary.rpt" << seCoAd
                                           << "Doctors Referral Discount Summary Report" << true << false << false;
        row("posted detailed") << "POSTED TRANSACTION DETAILED" << "ZZZ" << "" << "DoctorsPostedReferralDetailed.rpt"
                               << seCoAd << "Doctors Referral Discount Detailed Report" << true << false << false;
        row("rentals detailed") << "Rentals" << "ZZZ" << "" << "RentalDetailed.rpt" << seCoAd << "Rentals" << false
                                << false << false;
        row("rentals summary") << "Rentals" << "ZZZ" << "S" << "RentalSummary.rpt" << seCoAd << "Rentals" << false
                               << false << false;
        // The S letter is given on purpose: this selector has a single template, so the choice
        // between detailed and summary must have no effect, in contrast to the two "Rentals" rows
        // before it.
        row("monthly rentals ignore the frame") << "Monthly Rentals" << "ZZZ" << "S" << "RentalMonthlyReport.rpt"
                                                << seCoAd << "Monthly Rentals" << false << false << false;
        // The last value is the footer date of baseInputs. It appears in ISO form because it
        // travels as a QDate and texts() writes it out; a date already turned into text would show
        // slashes like S and E.
        const QStringList kqf{Ad, Tin, Tel, S, E, Co, "2024-07-15"};
        row("KQF rentals detailed") << "KQF Rentals" << "KQF" << "" << "OPDSOA_AssessDetailedRentals.rpt" << kqf
                                    << "KQF Rentals" << true << false << true;
        row("KQF rentals summary") << "KQF Rentals" << "KQF" << "S" << "OPDSOA_AssessSummaryRentals.rpt" << kqf
                                   << "KQF Rentals" << true << false << true;
        row("fringe detailed") << "Fringe Benefit" << "ZZZ" << "" << "FringeBenefitDetails.rpt" << seCoAd
                               << "Fringe Benefit" << false << false << false;
        row("fringe summary") << "Fringe Benefit" << "ZZZ" << "S" << "FringeBenefitSummary.rpt" << seCoAd
                              << "Fringe Benefit" << false << false << false;
    }
    // Checks each row against periodCase directly, with no window, no database command and no
    // template file. A mistake in the table thus shows here by its row tag, before the window
    // tests that depend on the same cases.
    void dispatch()
    {
        QFETCH(QString, reportType);
        QFETCH(QString, client);
        QFETCH(QString, options);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        QFETCH(bool, tree);
        QFETCH(bool, closes);
        QFETCH(bool, exportAsked);
        const PeriodCase c = periodCase(baseInputs(reportType, client, options));
        QCOMPARE(c.kind, Kind::Report);
        QCOMPARE(c.templateName, file);
        QCOMPARE(texts(c.params), values);
        QCOMPARE(c.caption, caption);
        QCOMPARE(c.groupTree, tree);
        QCOMPARE(c.closesWindow, closes);
        // The case carries a rule for the export question, not a yes or no. OffersExport applies
        // the rule to the client, which is the answer the window needs before it asks.
        QCOMPARE(reportkit::OffersExport(c.exportOffer, client), exportAsked);
        // The all-accounts flag is a 16-bit number, the footer date a date.
        if (reportType == QLatin1String("Summary Report - Accounts Receivable"))
            QCOMPARE(c.params.at(5).metaType(), QMetaType::fromType<qint16>());
        // Comparing texts alone would accept the string "2024-07-15" in this place, so the type is
        // checked as well.
        if (reportType == QLatin1String("KQF Rentals"))
            QCOMPARE(c.params.at(6).metaType(), QMetaType::fromType<QDate>());
    }

    // The day loops: one report a day with the day twice; the proof list
    // fills its table first and carries its two subreports.
    void dayLoops()
    {
        // For a day loop periodCase only says that there is a loop. What a single report gets
        // comes from dayCase, called with the day, so the two are checked one after the other.
        PeriodInputs in = baseInputs(QStringLiteral("Receivable Discharges"), QStringLiteral("KQF"), QStringLiteral("C"));
        const PeriodCase loop = periodCase(in);
        QCOMPARE(loop.kind, Kind::DayLoop);
        // The leap day, passed both as the start and as the end of the report. It also shows the
        // month/day/year form with two digits each.
        const PeriodCase day = dayCase(in, QDate(2024, 2, 29));
        QCOMPARE(day.templateName, QStringLiteral("ReceivableDischarges_CutOff.rpt"));
        QCOMPARE(texts(day.params), (QStringList{"02/29/2024", "02/29/2024"}));
        QCOMPARE(day.caption, QStringLiteral("Receivable Discharges"));
        QVERIFY(!day.groupTree);
        QVERIFY(reportkit::OffersExport(day.exportOffer, QStringLiteral("KQF")));
        // The same inputs with the cut-off turned off: dayCase reads the option itself and does
        // not depend on the earlier periodCase call.
        in.cutOffOn = false;
        QCOMPARE(dayCase(in, QDate(2024, 2, 29)).templateName, QStringLiteral("ReceivableDischarges.rpt"));

        in = baseInputs(QStringLiteral("Receivable Discharges - KQF"), QStringLiteral("KQF"), QString());
        // A selector with the client's name in it has its own kind of loop, because its table has
        // to be filled before each day's report is opened.
        QCOMPARE(periodCase(in).kind, Kind::ProofLoop);
        const PeriodCase proof = dayCase(in, QDate(2024, 3, 1));
        QCOMPARE(proof.templateName, QStringLiteral("ReceivableDischarges_KQFProoflist.rpt"));
        QCOMPARE(texts(proof.params), (QStringList{"03/01/2024", "03/01/2024", "E100"}));
        // The command is compared as a whole, with the procedure's spelling and the uneven spaces
        // after the commas. The day stands twice and the user code follows, matching the three
        // values the report itself gets.
        QCOMPARE(texts(proof.fill), QStringList{"Billing..DichargeProoflist_DumpData '03/01/2024', '03/01/2024','E100'"});
        QCOMPARE(proof.subreports.size(), 2);
        QCOMPARE(proof.subreports.at(0).name, QStringLiteral("SUMMARY"));
        QCOMPARE(texts(proof.subreports.at(0).params), (QStringList{"03/01/2024", "03/01/2024", "E100"}));
        // The second subreport takes the day twice and no user code, unlike SUMMARY. Subreport
        // values are matched by position, so each list is checked for itself.
        QCOMPARE(proof.subreports.at(1).name, QStringLiteral("ADJUSTMENT"));
        QCOMPARE(texts(proof.subreports.at(1).params), (QStringList{"03/01/2024", "03/01/2024"}));
        // The rule itself is compared here, not its answer for one client as in dispatch.
        QCOMPARE(proof.exportOffer, reportkit::ExportOffer::EveryClientFile);
    }

    // The per-patient schedules fill the user's table with the exact text first.
    void perPatientFill()
    {
        // The third date is the cut-off, so the order is start, end, cut-off, user code. The
        // report's own list in the table begins with the same four values, which ties what is
        // printed to what was filled.
        const PeriodCase c = periodCase(baseInputs(QStringLiteral("SCHEDULE - PER PATIENT"), "ZZZ", QString()));
        QCOMPARE(texts(c.fill), QStringList{"BILLING..sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current '01/01/2024', "
                                     "'06/30/2024','03/31/2024','E100'"});
        // The variant for discharged patients calls another procedure with the same arguments;
        // apart from the selector, the inputs are equal.
        const PeriodCase d = periodCase(baseInputs(QStringLiteral("SCHEDULE - PER PATIENT DISC"), "ZZZ", QString()));
        QCOMPARE(texts(d.fill), QStringList{"Billing..sp_ZEVA_Load_ReceivableSchedule_Cutoff_CurrentDischarged '01/01/2024', "
                                     "'06/30/2024','03/31/2024','E100'"});
    }

    // Every selector an opener passes has a case; an unknown one has none.
    void everyOpenerHasItsCase()
    {
        // Goes through the openers themselves rather than a list kept here, so a new opener
        // without a case fails without this test being touched. A template name is asked for only
        // where the kind is Report, since loops and hand-overs do not print from this case.
        for (const Opener &o : openers()) {
            const PeriodCase c = periodCase(baseInputs(o.reportType, QStringLiteral("ZZZ"), QString()));
            QVERIFY2(c.kind != Kind::None, qPrintable(o.reportType));
            if (c.kind == Kind::Report)
                QVERIFY2(c.templateName.endsWith(QLatin1String(".rpt")), qPrintable(o.reportType));
        }
        // An unknown selector must give the kind None and not some default report.
        QCOMPARE(periodCase(baseInputs(QStringLiteral("No Such Report"), "ZZZ", QString())).kind, Kind::None);
        // The kind Forward names another window instead of a template;
        // breakdownAnalysisReachesItsWindow follows the hand-over through the button.
        const PeriodCase b = periodCase(baseInputs(QStringLiteral("Breakdown Analysis"), "ZZZ", QString()));
        QCOMPARE(b.kind, Kind::Forward);
        QCOMPARE(b.forwardTo, QStringLiteral("frmReportDate"));
    }

    // The main window's commands show the window as its openers say, and
    // the selector is stored before the window loads: the title shows it.
    void commandsOpenWithTheirTitle()
    {
        // Compares every opener with every variant of the command table that shows this window.
        // The counter is there because a mismatch of names would skip all of them and the test
        // would pass without having opened anything.
        int seen = 0;
        for (const Opener &o : openers()) {
            for (const commands::Command &c : commands::CommandTable()) {
                for (const commands::Variant &v : c.variants) {
                    if (v.target != QLatin1String("frmReportPeriod"))
                        continue;
                    // A variant belongs to the opener when one of its steps stores the opener's
                    // selector in ReportType. Several commands may match the same opener, and each
                    // is then run.
                    bool ours = false;
                    for (const commands::Step &s : v.steps)
                        ours = ours || (s.name == QLatin1String("ReportType") && s.value.toString() == o.reportType);
                    if (!ours)
                        continue;
                    ++seen;
                    // The proof list passes the detailed discharges' selector, without waiting.
                    if (c.name != QLatin1String("mnuProoflist"))
                        QCOMPARE(v.show == commands::ShowMode::Modal, o.modal);
                    // The previous run may have left the window loaded with another selector;
                    // without the reset its old title could be read for this one.
                    resetForms();
                    QString title;
                    ModalScript modal;
                    // The script must be in place before the command runs, as a modal window keeps
                    // RunVariant from returning until it is closed. It reads the title and then
                    // unloads the window for that reason.
                    modal.on(QStringLiteral("frmReportPeriod"), [&](Form &w) {
                        title = Caption(static_cast<frmReportPeriod &>(w).Label2(0));
                        w.unload();
                    });
                    commands::RunVariant(v);
                    // A window shown without waiting is still open when RunVariant returns, so its
                    // title is read here. A modal one has been unloaded by the script and left its
                    // title behind. Either way the title is set once.
                    auto &f = get<frmReportPeriod>();
                    if (f.isLoaded()) {
                        title = Caption(f.Label2(0));
                        f.unload();
                    }
                    QCOMPARE(title, o.reportType);
                }
            }
        }
        // A lower bound, so commands can be added without a change here while an emptied or
        // renamed command table is noticed.
        QVERIFY(seen >= 30);
    }

    // Loading: dates of today, title as passed, the cut-off option for five types.
    void loadRules_data()
    {
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<bool>("cutOff");
        QTest::newRow("discharges") << "Receivable Discharges" << true;
        QTest::newRow("overall") << "Overall Statement of Accounts" << true;
        QTest::newRow("medicare") << "Medicare Balances Report" << true;
        // The selector is compared with its letter case for this option: the same words in
        // capitals do not bring up the cut-off box.
        QTest::newRow("upper case is another text") << "MEDICARE BALANCES REPORT" << false;
        QTest::newRow("collection") << "Schedule of Collection" << false;
    }
    void loadRules()
    {
        QFETCH(QString, reportType);
        QFETCH(bool, cutOff);
        auto &f = get<frmReportPeriod>();
        f.ReportType = reportType;
        // Loads directly instead of going through open(), whose fixed dates would hide that the
        // boxes start at today.
        f.load();
        QCOMPARE(Caption(f.Label2(0)), reportType);
        QCOMPARE(Caption(f.Label2(1)), reportType);
        QCOMPARE(Visible(f.chkCutOff), cutOff);
        // Where the box is offered it also starts ticked. dayLoopWindow relies on this: it never
        // touches the box and still expects the cut-off template.
        QCOMPARE(Value(f.chkCutOff), cutOff ? 1 : 0);
        QCOMPARE(f.dtpPeriod(0)->date(), QDate::currentDate());
        QCOMPARE(f.dtpFooter->date(), QDate::currentDate());
        QVERIFY(!Visible(f.fraCompany));
        QVERIFY(!Visible(f.fraBC));
    }

    // The account choice as the summary report reads it.
    void accountChoice_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("klass");
        QTest::addColumn<int>("all");
        // The all-accounts flag drops to 0 for the company option alone. A chosen class leaves the
        // flag at 1 and narrows the report through the class filter instead.
        QTest::newRow("none chosen") << "" << "" << "" << "" << 1;
        QTest::newRow("company") << "optCompany" << "C001" << "C001" << "" << 0;
        // The flag follows the option and not the code: with the box left empty the account filter
        // is empty, yet the flag is 0, which tells this case apart from "none chosen".
        QTest::newRow("company without a code") << "optCompany" << "" << "" << "" << 0;
        QTest::newRow("business class") << "optBusinessClass" << "CORP" << "" << "CORP" << 1;
        // The personal accounts are asked for with the fixed account word PERSONAL, with nothing
        // typed in a box, and the flag stays 1.
        QTest::newRow("personal") << "optPersonal" << "" << "PERSONAL" << "" << 1;
        QTest::newRow("all") << "optAll" << "" << "" << "" << 1;
    }
    void accountChoice()
    {
        QFETCH(QString, option);
        QFETCH(QString, code);
        QFETCH(QString, account);
        QFETCH(QString, klass);
        QFETCH(int, all);
        auto &f = open(QStringLiteral("Summary Report - Accounts Receivable"));
        if (!option.isEmpty())
            setValue(qobject_cast<QRadioButton *>(f.control(option)), 1);
        // Box 3 belongs to the class frame, box 0 to the company frame. The option is set first
        // because changing it empties the boxes, which would wipe out a code typed earlier. The
        // events are suppressed so that the code's own check does not run and this test sees only
        // the reading.
        setText(f.txtAccount(option == QLatin1String("optBusinessClass") ? 3 : 0), code, Events::Suppress);
        const PeriodInputs in = f.inputs();
        QCOMPARE(in.accountFilter, account);
        QCOMPARE(in.classFilter, klass);
        QCOMPARE(int(in.allAccounts), all);
    }

    // Changing the option empties the four boxes and shows the right frame;
    // a numeric code passes as typed, an unknown one is refused and kept focused.
    void accountBoxes()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Summary Report - Accounts Receivable"));
        // The account choice lies to the right of the window as it opens. The window is widened to
        // the same width that tabStaysInSight uses, so the boxes can take the focus and Tab leaves
        // them in the normal way.
        f.resize(9315, f.height());
        setValue(f.optCompany, 1);
        QVERIFY(Visible(f.fraCompany));
        QVERIFY(!Visible(f.fraBC));
        // A numeric code is taken without a message, and the neighbouring box keeps its text.
        // "KEPT" is put there to show that leaving the box does not clear it in the accepted case.
        setText(f.txtAccount(0), QStringLiteral("12345"));
        setText(f.txtAccount(1), QStringLiteral("KEPT"));
        SetFocus(f.txtAccount(0));
        f.sendTab();
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("12345"));
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("KEPT"));
        QVERIFY(ui.texts().isEmpty());
        // A code with letters is looked up when the box is left. Not being found, it brings one
        // message and empties both the code and the box beside it, so no description remains for a
        // refused code.
        setText(f.txtAccount(0), QStringLiteral("ZZTOP"));
        SetFocus(f.txtAccount(0));
        f.sendTab();
        QCOMPARE(ui.texts(), QStringList{"Account Code does not exist..."});
        QCOMPARE(Text(f.txtAccount(0)), QString());
        QCOMPARE(Text(f.txtAccount(1)), QString());
        // Gives the change of option something to clear; after the refusal above all the boxes
        // checked so far are already empty.
        setText(f.txtAccount(1), QStringLiteral("X"));
        setValue(f.optBusinessClass, 1);
        QVERIFY(Visible(f.fraBC));
        QVERIFY(!Visible(f.fraCompany));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Text(f.txtAccount(i)), QString());
    }

    // Tab walks the controls the clerk sees: the account choice right of
    // the narrow window is reached only once the summary report widens it.
    void tabStaysInSight_data()
    {
        QTest::addColumn<int>("width"); // twips; 0: as the window opens
        QTest::addColumn<bool>("reached");
        QTest::newRow("narrow window") << 0 << false;
        QTest::newRow("widened for the summary") << 9315 << true;
    }
    void tabStaysInSight()
    {
        QFETCH(int, width);
        QFETCH(bool, reached);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Summary Report - Accounts Receivable"));
        if (width > 0)
            f.resize(width, f.height());
        // Starts from the end date, a control that is in sight at either width.
        SetFocus(f.dtpPeriod(1));
        QSet<QString> visited;
        // Names are gathered in a set, so neither the order of the controls nor a second visit
        // after the tab order wraps round matters. Twelve steps have to be enough to reach the
        // account choice when it is in sight.
        for (int i = 0; i < 12; ++i) {
            f.sendTab();
            if (QWidget *w = QApplication::focusWidget())
                visited << w->objectName();
        }
        // One control of the account choice and the fees box must agree with the width: both
        // reached or both left out. A focus on a control outside the window would leave the clerk
        // typing into something unseen.
        QCOMPARE(visited.contains(QStringLiteral("optBusinessClass")), reached);
        QCOMPARE(visited.contains(QStringLiteral("chkWithProf")), reached);
    }

    // The summary of the personal accounts reads the amount as typed:
    // "10,000" is ten thousand; words are refused and nothing prints.
    void personalAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("passed"); // empty: refused
        QTest::newRow("preset") << "5,000.00" << "5000";
        // The comma groups digits and is not a decimal sign: "10,000" has to arrive as 10000, not
        // as 10.
        QTest::newRow("grouped") << "10,000" << "10000";
        QTest::newRow("plain") << "250.5" << "250.5";
        // An empty box counts as the amount 0 and the report prints. Only text that is no number
        // is refused, as in the next row.
        QTest::newRow("blank") << "" << "0";
        QTest::newRow("words") << "ten" << "";
    }
    void personalAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, passed);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Personal Accounts ( 5,000.00 Up)"));
        // Makes sure the amount can be read as a control in use before the text is set; the events
        // are suppressed below so that the text arrives exactly as the row gives it.
        setVisible(f.txtAmount, true);
        setText(f.txtAmount, typed, Events::Suppress);
        // The cut-off would select the other template of this selector,
        // MonthlyPersonalAccounts5TUp_CutOff.rpt.
        setValue(f.chkCutOff, 0);
        const Printed p = print([&] { f.cmdOK->click(); });
        // A refused amount gives one message and no report. The test must end here, since the
        // checks below read a report that does not exist.
        if (passed.isEmpty()) {
            QVERIFY(!p.shown);
            QCOMPARE(ui.texts().size(), 1);
            return;
        }
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("MonthlyPersonalAccounts5TUp.rpt"));
        // Compared as numbers, so 5000 and 5000.00 are the same amount and the way it is written
        // does not decide. Index 3 is the amount's place in the list that the table test also
        // expects.
        QCOMPARE(p.values.value(3).toDouble(), passed.toDouble());
        QCOMPARE(p.title, QStringLiteral("Individual Accounts With Balances"));
        // The window stays for the next report.
        QVERIFY(f.isLoaded());
    }

    // The per-patient schedule: the user's table filled, then the report on it.
    void perPatientSchedule()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("SCHEDULE - PER PATIENT"));
        // Moves the cut-off from the date set by open() to the end of the period. The command
        // below shows 06/30/2024 twice, which proves that the third date is read from its own box
        // and not from a fixed value.
        f.dtpPeriod(2)->setDate(QDate(2024, 6, 30));
        // The second argument asks for the report's contents as CSV as well, which the checks for
        // the visit numbers need.
        const Printed p = print([&] { f.cmdOK->click(); }, true);
        QVERIFY(p.shown);
        // The comparison is with the full list of matching commands, so filling the table a second
        // time would fail just as a wrong argument would.
        QCOMPARE(m_db.sent(QStringLiteral("sp_ZEVA_Load_ReceivableSchedule")),
                 QStringList{"BILLING..sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current '01/01/2024', '06/30/2024',"
                             "'06/30/2024','E100'"});
        QCOMPARE(p.title, QStringLiteral("Schedule of Accounts Receivable - Per Patient"));
        // Open visits only: the paid-up 2005 is left out.
        QVERIFY(p.csv.contains(QLatin1String("2001")));
        QVERIFY(!p.csv.contains(QLatin1String("2005")));
    }

    // The aging report's classes add up to the receivable of its report date:
    // every receivable visit discharged by then, its lines up to that day.
    void agingClassesAddUpToTheReceivable_data()
    {
        QTest::addColumn<QDate>("reportDate");
        // The second date cuts off payments made after it, so the same visits have to add up with
        // fewer lines. A report that ignored its date could still pass the first row.
        QTest::newRow("month end") << QDate(2024, 6, 30);
        QTest::newRow("before a later payment") << QDate(2024, 4, 30);
    }
    void agingClassesAddUpToTheReceivable()
    {
        QFETCH(QDate, reportDate);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Aging Report"));
        // Only the end of the period matters here, as the aging report is not given the start.
        f.dtpPeriod(1)->setDate(reportDate);
        setValue(f.optSummary, 1);
        const Printed p = print([&] { f.cmdOK->click(); }, true);
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("SummaryOfAccountsAgingSummary.rpt"));
        // Reads a printed amount back: a value in brackets is negative, so (1,250.00) becomes
        // minus 1,250.00. The quotes go first, because otherwise the bracket would not be the
        // first character and the sign would be lost. Text that is no amount counts as zero.
        auto amount = [](QString cell) {
            cell.remove(QLatin1Char('"'));
            const bool negative = cell.startsWith(QLatin1Char('('));
            cell.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            const Currency c = Currency::fromText(cell).value_or(Currency());
            return negative ? -c : c;
        };
        // "RF", the label, five classes, the balance; amounts carry grouping commas.
        const QString rf = p.csv.mid(p.csv.indexOf(QLatin1String("\nRF,")) + 1).section(QLatin1Char('\n'), 0, 0);
        // A plain split at commas would cut a grouped amount such as 1,250.00 in two. The count of
        // eight checks this, and also that the line with the RF mark was found, since a search
        // that fails would return the first line of the file instead.
        const QStringList cells = csvCells(rf);
        QCOMPARE(cells.size(), 8);
        Currency classes;
        // Cells 2 to 6 are the five age classes and cell 7 the balance; cells 0 and 1 hold the
        // mark and the label.
        for (int i = 2; i < 7; ++i)
            classes += amount(cells.at(i));
        const Currency balance = amount(cells.at(7));
        // First the report must agree with itself. The comparison with the ledger below is the
        // independent one, as both figures here come from the same print.
        QCOMPARE(classes, balance);
        // Everything before the midnight after the report date.
        const QString day = reportDate.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
        Currency ledger;
        // In-patient and out-patient lines lie in two tables; the balance covers both, so the two
        // sums are added. The table names come from this list and are put into the text, since a
        // table cannot be passed as a value.
        for (const char *table : {"tbbilldailybill", "tbbillopdailyout"}) {
            const auto rs = testsupport::query(*SharedConnectionPtr(), QStringLiteral("SELECT sum(l.NetAmount) FROM Billing..%1 l JOIN Billing..tbZevaMaster z ON z.IDNum = l.IDNum "
                               "WHERE z.DcrDate < '%2' AND l.TransDate < '%2'")
                    .arg(QLatin1String(table), day));
            ledger += Currency::fromVariant(rs.value(0));
        }
        QCOMPARE(balance, ledger);
        // With no matching data the report and the sum would both be zero and agree; this keeps
        // the test from passing on empty tables.
        QVERIFY(!balance.isZero());
    }

    // "Breakdown Analysis" is handed to the window that prints it.
    void breakdownAnalysisReachesItsWindow()
    {
        // Puts a bare window under the name the hand-over looks for, so the test needs none of the
        // real window's controls or data.
        setStandIn(QStringLiteral("frmReportDate"), new ReportDateStandIn);
        ScriptedUi ui;
        QString seen;
        ModalScript modal;
        modal.on(QStringLiteral("frmReportDate"), [&](Form &w) {
            // Read while the window is open: the selector has to be there by the time the window
            // is shown, not set after it closes.
            seen = w.property("ReportType").toString();
            w.unload();
        });
        auto &f = open(QStringLiteral("Breakdown Analysis"));
        f.cmdOK->click();
        QCOMPARE(seen, QStringLiteral("Breakdown Analysis"));
        // In contrast to a printed report such as the one in personalAmount, a hand-over closes
        // the period window.
        QVERIFY(!f.isLoaded());
        QVERIFY(ui.texts().isEmpty());
    }

    // A day loop over fake one-line templates: the question, one report per
    // day, the export question per day for KQF, nothing for an empty period.
    void dayLoopWindow_data()
    {
        // The end is counted from 27 February: 3 gives 1 March and three days through the leap
        // day, 1 gives 28 February, the start itself, and 0 gives the 27th, a day before the
        // start.
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("endDay");
        QTest::addColumn<int>("reports");
        QTest::newRow("three days") << "ZZZ" << 3 << 3;
        QTest::newRow("one day, KQF") << "KQF" << 1 << 1;
        QTest::newRow("start after end") << "ZZZ" << 0 << 0;
    }
    void dayLoopWindow()
    {
        QFETCH(QString, client);
        QFETCH(int, endDay);
        QFETCH(int, reports);
        QTemporaryDir folder;
        // Both templates are written, so a wrong choice of the cut-off shows as a wrong file name
        // below and not as a missing file.
        for (const char *name : {"ReceivableDischarges_CutOff.rpt", "ReceivableDischarges.rpt"}) {
            QFile t(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(t.open(QIODevice::WriteOnly));
            // Two parameters, because each report gets its day twice. The one printed field shows
            // the first of them.
            t.write("title \"Day\"\nparameter A text\nparameter B text\nband reportheader\n  field x=0 w=20 = ?A\n");
        }
        // Points the program at the temporary folder, which is removed when the test ends.
        ReportFolder = folder.path();
        // The export question depends on the client, so the code is set before the run starts.
        ClientName = client;
        ScriptedUi ui;
        // Answers are used up in the order the questions come: one for direct printing, then one
        // after each day's report for KQF. A missing or surplus answer would shift the ones after
        // it.
        ui.answer(Answer::No); // no direct print
        for (int i = 0; i < reports; ++i)
            if (client == QLatin1String("KQF"))
                ui.answer(Answer::No);
        auto &f = open(QStringLiteral("Receivable Discharges"));
        f.dtpPeriod(0)->setDate(QDate(2024, 2, 28));
        f.dtpPeriod(1)->setDate(QDate(2024, 2, 27).addDays(endDay));
        QList<Shown> shown;
        ModalScript modal;
        // Runs once for each day. The loop waits on the viewer, so the script must unload it
        // before the next day can be opened; what it needs from the report is noted down first.
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            shown << Shown{QFileInfo(LastReport()->fileName()).fileName(), w.caption(),
                           {LastReport()->parameterValue(0).toString()}};
            w.unload();
        });
        f.cmdOK->click();
        // The question about direct printing comes first even for an empty period, which then
        // opens no report.
        QCOMPARE(ui.texts().value(0), kDirect);
        QCOMPARE(shown.size(), reports);
        const QStringList days{"02/28/2024", "02/29/2024", "03/01/2024"};
        for (int i = 0; i < reports; ++i) {
            // The cut-off template is expected although the test never ticks the box, because
            // loading ticks it for this selector.
            QCOMPARE(shown.at(i).file, QStringLiteral("ReceivableDischarges_CutOff.rpt"));
            QCOMPARE(shown.at(i).values.value(0), days.at(i));
            QCOMPARE(shown.at(i).caption, QStringLiteral("Receivable Discharges"));
        }
        QCOMPARE(int(ui.texts().count(kExport)), client == QLatin1String("KQF") ? reports : 0);
        // The window stays for another run and the mouse pointer is back to normal, for the empty
        // period too.
        QVERIFY(f.isLoaded());
        QVERIFY(!isHourglass());
    }

    // The transfer: the question, then each kind moved in
    // pieces of whole visits, each its own transaction; the settled visit of
    // the period moves whole into the archive. A piece that fails keeps the
    // pieces before it and says so.
    void transfer_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("breakOutPatient");
        QTest::newRow("no") << false << false;
        QTest::newRow("yes") << true << false;
        QTest::newRow("out-patient part fails") << true << true;
    }
    void transfer()
    {
        QFETCH(bool, yes);
        QFETCH(bool, breakOutPatient);
        auto &conn = *SharedConnectionPtr();
        // Prepared before the window runs, through the same connection that the counts below use.
        if (breakOutPatient) {
            // A settled consultation of the period whose line is already in the
            // archive under the same key: its move fails.
            conn.execute("INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) "
                                        "VALUES ('P3003', '0002', 'C001', '02/10/2024', '02/10/2024')");
            conn.execute("INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) "
                                        "VALUES ('P3003', '0002', 'O', 'C001', '02/10/2024')");
            conn.execute("INSERT INTO Billing..tbbillopdailyout (LineID, IDNum, HospNum, RefNum, RevenueID, "
                                        "Amount, DrCr, LGRP, TransDate) VALUES (9001, 'P3003', '0002', 'C12AR', 'LB', 100, "
                                        "'D', 'H', '02/10/2024 08:00')");
            conn.execute("INSERT INTO Billing..tbbillopdailyout (LineID, IDNum, HospNum, RefNum, RevenueID, "
                                        "Amount, DrCr, LGRP, TransDate) VALUES (9002, 'P3003', '0002', 'OR12', 'CP', 100, "
                                        "'C', 'S', '02/10/2024 09:00')");
            conn.execute("INSERT INTO Billing..tbbillopdailyoutOld (LineID, IDNum, HospNum, RefNum, RevenueID, "
                                        "Amount, DrCr, LGRP, TransDate) VALUES (9002, 'P0000', '0002', 'OLD', 'CP', 1, "
                                        "'C', 'S', '01/10/2020 09:00')");
        }
        auto count = [&](const QString &sql) {
            return testsupport::query(conn, sql).value(0).toInt();
        };
        // Taken after the extra rows are in, so the difference later is the work of the transfer
        // alone.
        const int before = count(QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybill"));
        ScriptedUi ui;
        ui.answer(yes ? Answer::Yes : Answer::No);
        auto &f = open(QStringLiteral("Transfer Old Transactions"));
        f.dtpPeriod(0)->setDate(QDate(2024, 2, 1));
        f.dtpPeriod(1)->setDate(QDate(2024, 2, 29));
        // Opening the window may have sent commands of its own; the log is cleared so that
        // positions 0 and 1 are the first commands after the click.
        m_db.clearCommands();
        f.cmdOK->click();
        QCOMPARE(ui.texts().value(0),
                 QStringLiteral("Are you sure you want to transfer transactions from 02/01/2024 to 02/29/2024?"));
        const QStringList sent = m_db.sent(QStringLiteral("sp_ZEVA_TransferTransactions"));
        // On "no" the question is the only message and no transfer command has been sent.
        if (!yes) {
            QVERIFY(sent.isEmpty());
            QCOMPARE(ui.texts().size(), 1);
            return;
        }
        const QString in = QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient '02/01/2024', '02/29/2024', ");
        const QString out = QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient '02/01/2024', '02/29/2024', ");
        // No count first (one command over the whole period that Stop cannot
        // end): a small first piece, so a clerk saving meanwhile waits little;
        // the next piece's size follows how long that one took.
        QCOMPARE(sent.value(0), in + QString::number(kFirstPieceVisits));
        // One in-patient and one out-patient piece. The single settled in-patient visit of
        // February leaves the first piece short of its size, so no second is sent for that kind.
        QCOMPARE(sent.size(), 2);
        // Only the beginning is compared, as the size at the end of this command follows from how
        // long the first piece took and changes from run to run.
        QVERIFY2(sent.value(1).startsWith(out), qPrintable(sent.value(1)));
        const int after = count(QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybill"));
        if (breakOutPatient) {
            // The text goes on with the database's own cause, so only its fixed beginning is
            // compared. The figures name what was moved before the failure: visit 2005 with its
            // two lines.
            QVERIFY2(ui.texts().value(1).startsWith(QStringLiteral("There was an error in transferring data. !\n\n1 visit "
                                                                   "(2 lines) had been moved whole before it; no visit "
                                                                   "was moved in part. Once the cause below is put "
                                                                   "right, running the transfer again goes on from "
                                                                   "there.\n\n")),
                     qPrintable(ui.texts().value(1)));
            QCOMPARE(after, before - 2); // the in-patient piece is kept
        } else {
            QCOMPARE(ui.texts().value(1),
                     QStringLiteral("Transferring of data sucessful!\n\n1 visit (2 lines) moved to the archive."));
            // The paid-up 2005 (two lines) moved; the open 2004 of the same month did not.
            QCOMPARE(after, before - 2);
            // Looks at both sides: the two lines of 2005 are in the archive, and the open visit
            // 2004 still has its two lines in the working table although it falls in the same
            // month.
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybillOld WHERE IDNum = '2005'")), 2);
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybill WHERE IDNum = '2004'")), 2);
        }
        QVERIFY(f.isLoaded());
        QVERIFY(!isHourglass());
    }

    // Four more settled in-patient visits of February, each a charge and
    // its payment; with the fixture's 2005 (2 lines): 5 visits, 10 lines,
    // a piece each when pieces are of one visit.
    static void fiveFebruaryVisits()
    {
        auto &conn = *SharedConnectionPtr();
        // The numbers are padded to two digits, giving the visits 2101 to 2104, which come after
        // 2005. transferStops counts on that order when it names the visit in each piece.
        for (int v = 1; v <= 4; ++v) {
            const QString id = QStringLiteral("21%1").arg(v, 2, 10, QLatin1Char('0'));
            // The first arg fills %1 with the visit and the second fills %2 with the day, so visit
            // 2101 is discharged on 02/11/2024 and 2104 on 02/14/2024, all within the period of
            // the tests.
            conn.execute(db::HandWritten(QStringLiteral("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) "
                                        "VALUES ('%1', '0001', 'PERSONAL', '02/01/2024', '02/1%2/2024')").arg(id).arg(v)));
            conn.execute(db::HandWritten(QStringLiteral("INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, "
                                        "DrCr, LGRP, TransDate) VALUES ('%1', '0001', 'C%1', 'LB', 12.5, 'D', 'H', "
                                        "'02/02/2024 08:00')").arg(id)));
            // The payment equals the charge of 12.5 above, which leaves a balance of zero. Without
            // it the visit would be open and would not be moved.
            conn.execute(db::HandWritten(QStringLiteral("INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, "
                                        "DrCr, LGRP, TransDate) VALUES ('%1', '0001', 'OR%1', 'OR', 12.5, 'C', 'C', "
                                        "'02/1%2/2024 09:00')").arg(id).arg(v)));
        }
    }

    // Progress and Stop, through the window's own controls: pieces of one
    // visit, run on the window's own thread. Stop pressed when the first
    // piece shows, while the second is under way, ends the run after that
    // second piece, every visit whole; OK again goes on and finishes.
    void transferStops()
    {
        auto &conn = *SharedConnectionPtr();
        // Added before the archive is counted and the run begins, so that there are enough
        // one-visit pieces to stop in the middle.
        fiveFebruaryVisits();
        // The second piece waits for the click, so the click comes while it
        // is under way whatever the machine's speed (the hook runs on the
        // pieces' own connection and thread).
        std::atomic<bool> clicked{false};
        // Atomic because the hook counts on the pieces' thread while the window's thread reads.
        std::atomic<int> pieces{0};
        // The hook refers to local variables of this test, so it is taken off again with an empty
        // one before they go out of scope and before the second run. Commands that are not
        // in-patient pieces, or whose last argument is 0, pass without being counted.
        conn.setBeforeCommand([&](const QString &sql) {
            if (!sql.contains(QLatin1String("sp_ZEVA_TransferTransactions_InPatient")) || sql.endsWith(QLatin1String(", 0")))
                return;
            QElapsedTimer waited;
            waited.start();
            // Holds the second piece until the click is done. The limit of 30 seconds lets a Stop
            // that does not work end in a failed check instead of a test that hangs.
            if (++pieces == 2)
                while (!clicked && waited.elapsed() < 30000)
                    QThread::msleep(5);
        });
        auto archived = [&] {
            return conn.execute("SELECT count(*) FROM Billing..tbbilldailybillOld").value(0).toInt();
        };
        const int archivedBefore = archived();
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Transfer Old Transactions"));
        // Fixes the size at one visit, so the number of pieces is known and does not follow the
        // machine's speed.
        f.PieceVisits = 1;
        f.dtpPeriod(0)->setDate(QDate(2024, 2, 1));
        f.dtpPeriod(1)->setDate(QDate(2024, 2, 29));
        QVERIFY(!f.cmdStop->isVisible());
        QStringList progress;
        // Results are collected in variables and checked after the run: a QVERIFY inside the
        // lambda would return from the lambda only and the run would go on.
        bool okWhileRunning = true, stopOnce = true, stopTaken = false;
        QString stoppedAt;
        // The label is read at the moment the bar changes, so the window has to write the label
        // before it moves the bar; in the other order the texts would lag one piece behind. With
        // the window as context the handler runs on the window's thread.
        QObject::connect(f.prgTransfer.get(), &QProgressBar::valueChanged, &f, [&](int value) {
            progress << f.lblProgress->text();
            okWhileRunning = okWhileRunning && !f.cmdOK->isEnabled() && !f.cmdCancel->isEnabled();
            // Pressing Stop once is enough, and the flag stays down for the second run, which has
            // to go through to the end with the same handler still connected.
            if (value > 0 && stopOnce) {
                stopOnce = false;
                // Not before the second piece is sent: the run asks for a
                // stop between pieces, and a busy machine may let this
                // thread click before the run's thread asks after the first.
                QElapsedTimer sent;
                sent.start();
                while (pieces < 2 && sent.elapsed() < 30000)
                    QThread::msleep(5);
                f.cmdStop->click(); // after the first piece shows
                stoppedAt = f.lblProgress->text();
                stopTaken = !f.cmdStop->isEnabled();
                // Comes last: it releases the second piece, and the label and the button above
                // must be read while that piece is still held.
                clicked = true;
            }
        });
        ui.answer(Answer::Yes);
        // The click returns when the run has ended, which is why the results can be checked
        // directly afterwards.
        f.cmdOK->click();
        conn.setBeforeCommand({});
        // Not counted first: the first piece (2005's 2 lines), then the
        // second (2101's 2 lines) with the stop under way.
        QCOMPARE(progress.value(0), QStringLiteral("Transferred 1 visit\n(2 lines)"));
        QCOMPARE(progress.value(1), QStringLiteral("Transferred 2 visits\n(4 lines)\nStopping after this piece..."));
        QCOMPARE(progress.size(), 2);
        // The click was taken at once, while the second piece waited.
        QCOMPARE(stoppedAt, QStringLiteral("Transferred 1 visit\n(2 lines)\nStopping after this piece..."));
        QVERIFY(stopTaken);
        QVERIFY(okWhileRunning);
        // Message 0 was the question, message 1 is the outcome. The count includes the piece that
        // was under way when Stop was pressed: two visits, not one.
        QCOMPARE(ui.texts().value(1), QStringLiteral("The transfer was stopped: 2 visits (4 lines) moved to the archive, "
                                                     "each visit whole. Running the transfer again goes on from there."));
        // Two visits with two lines each. A piece broken off half way would show here as an odd
        // number or as two.
        QCOMPARE(archived(), archivedBefore + 4);
        QVERIFY(f.cmdOK->isEnabled());
        QVERIFY(!f.cmdStop->isEnabled());
        QVERIFY(!isHourglass());

        // Again: the three left, one piece each, and a last that finds none.
        progress.clear();
        // Another question needs another answer; the second run asks again and finds the period
        // still set in the window.
        ui.answer(Answer::Yes);
        m_db.clearCommands();
        f.cmdOK->click();
        QCOMPARE(progress.value(0), QStringLiteral("Transferred 1 visit\n(2 lines)"));
        QCOMPARE(progress.last(), QStringLiteral("Transferred 3 visits\n(6 lines)"));
        // Position 3, since the list still holds the question and the outcome of the first run and
        // the second question. The figures count this run alone, 3 visits and 6 lines.
        QCOMPARE(ui.texts().value(3), QStringLiteral("Transferring of data sucessful!\n\n3 visits (6 lines) moved to the archive."));
        // Measured from before the first run: five visits of two lines, so both runs together
        // moved everything once.
        QCOMPARE(archived(), archivedBefore + 10);
        // 4 in-patient pieces (the last finds none), 1 out-patient piece, no
        // count: sent on the pieces' own connection, in this one's log.
        QCOMPARE(m_db.sent(QStringLiteral("sp_ZEVA_TransferTransactions")).size(), 5);
    }

    // The window answers while a piece runs: the first piece is held open
    // (its hook, on the pieces' own thread) while clicks are posted to the
    // window one after the other, each timed from posting to the end of
    // its handling. The last is Stop: taken at once, the run ends after
    // the piece under way. Pieces on the window's thread would answer
    // none of them until the piece ends (each waits 2 s, then counts as
    // not answered).
    void answersDuringAPiece()
    {
        auto &conn = *SharedConnectionPtr();
        fiveFebruaryVisits();
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Transfer Old Transactions"));
        f.PieceVisits = 1;
        f.dtpPeriod(0)->setDate(QDate(2024, 2, 1));
        f.dtpPeriod(1)->setDate(QDate(2024, 2, 29));
        // Nine clicks on the progress bar and the tenth on Stop.
        constexpr int Clicks = 10;
        QList<qint64> answeredUs; // -1: not answered within 2 s
        bool stopTakenInPiece = false, pieceStillRunning = false, labelFits = false;
        QString labelSizes;
        std::atomic<bool> inPiece{false};
        std::atomic<int> pieces{0};
        // The test of the counter stands last in the condition, so it is raised for in-patient
        // pieces only. From the second piece on the hook returns at once and nothing more is
        // timed.
        conn.setBeforeCommand([&](const QString &sql) {
            if (!sql.contains(QLatin1String("sp_ZEVA_TransferTransactions_InPatient")) || sql.endsWith(QLatin1String(", 0"))
                || ++pieces != 1)
                return;
            inPiece = true;
            // Blocks the pieces' thread until the clicks are answered or given up, which is what
            // keeps the piece open for exactly as long as the clicks take.
            answeredUs = testsupport::timedClicks(&f, Clicks, [&](int i) {
                // A click on the progress bar does nothing; Stop is the last.
                const bool stop = i == Clicks - 1;
                // The casts give both branches a common type, since a conditional expression
                // cannot mix the button and the bar.
                QTest::mouseClick(stop ? static_cast<QWidget *>(f.cmdStop) : static_cast<QWidget *>(f.prgTransfer),
                                  Qt::LeftButton);
                if (!stop)
                    return;
                stopTakenInPiece = !f.cmdStop->isEnabled()
                    && f.lblProgress->text().endsWith(QLatin1String("Stopping after this piece..."));
                // Read on the window's thread during the click. It is true only if the click was
                // handled before the hook let go of the piece.
                pieceStillRunning = inPiece;
                // Every figure at its widest still fits the label.
                QString widest = f.lblProgress->text();
                // The pattern takes a figure together with its grouping commas, so 1,234 is
                // replaced once and not as two numbers.
                widest.replace(QRegularExpression(QStringLiteral("\\d[\\d,]*")), QStringLiteral("99,999,999"));
                const QLabel *l = f.lblProgress;
                // The text is wrapped at the label's width in a rectangle of ample height, which
                // gives the height it really needs. A text too tall for the label would be cut off
                // without any error.
                const QRect need =
                    l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 10000), Qt::TextWordWrap, widest);
                labelFits = need.width() <= l->width() && need.height() <= l->height();
                labelSizes = QStringLiteral("needs %1x%2, has %3x%4")
                                 .arg(need.width())
                                 .arg(need.height())
                                 .arg(l->width())
                                 .arg(l->height());
            });
            inPiece = false;
        });
        ui.answer(Answer::Yes);
        f.cmdOK->click();
        conn.setBeforeCommand({});
        // An empty list would mean that the hook never met a piece and nothing was timed.
        QCOMPARE(answeredUs.size(), Clicks);
        QString shown;
        const QList<qint64> sorted = testsupport::sortedAnswers(answeredUs, &shown);
        qInfo("answered in (us, sorted): %s", qPrintable(shown));
        // An unanswered click is noted as -1 and sorts to the front, so looking at the first value
        // covers all ten.
        QVERIFY2(sorted.front() >= 0, "a click was not answered during the piece");
        // Half the clicks answered within 0.1 s (a busy machine may delay a few).
        QVERIFY2(sorted.at(Clicks / 2) < 100000, qPrintable(QString::number(sorted.at(Clicks / 2))));
        QVERIFY(stopTakenInPiece);
        QVERIFY(pieceStillRunning);
        QVERIFY2(labelFits, qPrintable(labelSizes));
        // Ended after the piece under way: 2005's 2 lines.
        QCOMPARE(ui.texts().value(1), QStringLiteral("The transfer was stopped: 1 visit (2 lines) moved to the archive, "
                                                     "each visit whole. Running the transfer again goes on from there."));
    }

    // The password window: any letter case of the maintenance code opens the
    // transfer, by Ok or Enter; a wrong one is told as such and the window
    // stays; with no code set it says how one is set.
    void transferPassword_data()
    {
        QTest::addColumn<QString>("stored"); // the code set; empty: none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enterKey");
        QTest::addColumn<QString>("message"); // empty: the transfer opens
        // One text for each kind of refusal: a wrong code, an empty box and spaces get the same
        // words as long as a code is set.
        const QString wrong = QStringLiteral("Invalid Password!\nThe code typed is not the maintenance code.");
        QTest::newRow("as set") << "TORVEK" << "TORVEK" << false << "";
        QTest::newRow("lower case, Enter") << "TORVEK" << "torvek" << true << "";
        QTest::newRow("wrong") << "TORVEK" << "TORVEX" << false << wrong;
        QTest::newRow("wrong, Enter") << "TORVEK" << "TORVEX" << true << wrong;
        // The box compares as the tool stores: trimmed, upper-cased, at
        // most 40 characters (a 41st is not taken).
        QTest::newRow("spaces around") << "TORVEK" << " torvek  " << false << "";
        // Forty letters are stored and forty plus an x typed. The box takes no more than forty, so
        // the x is dropped and the rest matches after upper-casing; if the x were taken the code
        // would be refused.
        QTest::newRow("a 41st letter not taken") << QString(40, u'Q') << QString(40, u'q') + u'x' << true << "";
        // The usual code is refused once another is set, which shows that the comparison is with
        // the stored hash and not with a fixed word.
        QTest::newRow("another code set") << "K7-MAINT" << "TORVEK" << false << wrong;
        QTest::newRow("an empty box") << "TORVEK" << "" << false << wrong;
        QTest::newRow("spaces only") << "TORVEK" << "   " << true << wrong;
        // DATABASE: the fixture's database file, as the tool takes it.
        const QString none = QStringLiteral("No maintenance code is set, so the maintenance runs cannot be unlocked.\n"
                                            "An administrator sets one with: zevaadmin password DATABASE maintenance");
        QTest::newRow("none set") << "" << "TORVEK" << true << none;
        // That no code is set comes before anything typed: even an empty box gets the explanation
        // and not the words for a wrong code.
        QTest::newRow("an empty box, none set") << "" << "" << false << none;
    }
    void transferPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, enterKey);
        QFETCH(QString, message);
        const bool opens = message.isEmpty();
        // As the administrator types it: a PostgreSQL setting holds spaces,
        // so it comes quoted.
        const QString database = m_db.file();
        // The file's name changes with the fixture, so the expected text holds the word DATABASE
        // until the row runs. Rows without that word are left as they are.
        message.replace(QStringLiteral("DATABASE"),
                        database.contains(QLatin1Char(' ')) ? QLatin1Char('"') + database + QLatin1Char('"') : database);
        // No code is an empty string and not the hash of an empty text; the window has to tell the
        // two apart to give the right message.
        MaintenancePassword = stored.isEmpty() ? QString() : testsupport::supervisorCodeHash(stored);
        ScriptedUi ui;
        auto &p = get<frmTransferPassword>();
        // Set before showing, like ReportType of the period window. It is the selector the period
        // window must show in its title once the code is accepted.
        p.FormType = QStringLiteral("Transfer Old Transactions");
        showActive(p);
        // Typed key by key, so the limit on the length works as it does for the clerk.
        QTest::keyClicks(static_cast<QLineEdit *>(p.txtPassword), typed);
        QString seen;
        ModalScript modal;
        // Put in place for the refused rows too: if the transfer opened by mistake it would be
        // closed again, and the title left in seen would fail the check.
        modal.on(QStringLiteral("frmReportPeriod"), [&](Form &w) {
            seen = Caption(static_cast<frmReportPeriod &>(w).Label2(0));
            w.unload();
        });
        if (enterKey)
            QTest::keyClick(static_cast<QLineEdit *>(p.txtPassword), Qt::Key_Return);
        else
            p.cmdOption(0)->click();
        if (opens) {
            QCOMPARE(seen, QStringLiteral("Transfer Old Transactions"));
            // An accepted code closes the password window without a message, so it does not stay
            // behind the transfer.
            QVERIFY(!p.isLoaded());
            QVERIFY(ui.texts().isEmpty());
        } else {
            QVERIFY(seen.isEmpty());
            QCOMPARE(ui.texts(), QStringList{message});
            QVERIFY(p.isLoaded());
            // The typed text is left as it was, spaces and letter case included; trimming and
            // upper-casing serve the comparison and do not change the box.
            QCOMPARE(Text(p.txtPassword), typed);
            // Selected: the next code typed replaces it.
            QCOMPARE(static_cast<QLineEdit *>(p.txtPassword)->selectedText(), typed);
        }
    }

    // A wrong code, told, then the right one typed straight after: it
    // replaces the wrong one (not appended to it) and opens the transfer.
    void wrongThenRightCode()
    {
        MaintenancePassword = testsupport::supervisorCodeHash(QStringLiteral("TORVEK"));
        ScriptedUi ui;
        auto &p = get<frmTransferPassword>();
        p.FormType = QStringLiteral("Transfer Old Transactions");
        showActive(p);
        QString seen;
        ModalScript modal;
        modal.on(QStringLiteral("frmReportPeriod"), [&](Form &w) {
            seen = Caption(static_cast<frmReportPeriod &>(w).Label2(0));
            w.unload();
        });
        auto *box = static_cast<QLineEdit *>(p.txtPassword);
        QTest::keyClicks(box, QStringLiteral("torvex"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Invalid Password!\nThe code typed is not the maintenance code.")});
        QVERIFY(seen.isEmpty());
        // Nothing is cleared or selected by the test in between: replacing the old text depends on
        // the window having left it selected with the focus in the box.
        QTest::keyClicks(box, QStringLiteral("torvek"));
        // Had the second code been appended, the box would hold "torvextorvek".
        QCOMPARE(box->text(), QStringLiteral("torvek"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(seen, QStringLiteral("Transfer Old Transactions"));
        // The message of the first attempt is still the only one, so the right code was accepted
        // silently.
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(!p.isLoaded());
    }
};

// Supplies the main function and the application object the widgets need. The moc output is
// included after it because classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(TestReportPeriod)
#include "test_report_period.moc"
