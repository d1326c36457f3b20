// The additional-reports window and the windows it opens: the menus each
// client sees, the income period window's table and filter, the quarter
// choice, the month and single-date tables, the month hand-back, and the
// maintenance runs behind the date window (one transaction each, asked
// first, a month's rentals once) with the password in front of them.

#include "../receivables/ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "program/ProgramWindows.h"
#include "program/commands/MainCommands.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/MaintenanceRuns.h"
#include "reports/additional/MonthDateReports.h"
#include "reports/additional/frmAdditionalReports.h"
#include "reports/additional/frmRepPeriod.h"
#include "reports/additional/frmReportDate.h"
#include "reports/additional/frmReportMonth.h"
#include "reports/additional/frmSelectQuarter.h"
#include "reports/additional/frmTransferPassword.h"
#include "tests/support/SupervisorCode.h"
#include "tests/support/TimedClicks.h"
#include "server/ProcRegistry.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"

#include <QAction>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

using namespace forms;
using namespace receivablefixture;
using monthdate::Maintenance;

namespace {

const QString Co = QStringLiteral("ST. LUKE'S HOSPITAL");
const QString Ad = QStringLiteral("12 Rizal Avenue, Quezon City");

QStringList texts(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : v.toString());
    return out;
}

monthdate::Inputs inputs(const QString &type, const QDate &picked, bool cutOff = false, bool pf = false)
{
    monthdate::Inputs in;
    in.reportType = type;
    in.picked = picked;
    in.cutOff = cutOff;
    in.pf = pf;
    in.userCode = QStringLiteral("E100");
    in.company = Co;
    in.address = Ad;
    in.collectors = {QStringLiteral("ANA"), QStringLiteral("BEN"), QString(), QString(), QString()};
    return in;
}

int logRows()
{
    db::Recordset rs = SharedConnectionPtr()->execute("select count(*) as n from Billing..tbBillRentalAssessLog");
    return rs.value(QStringLiteral("n")).toInt();
}

// Procedures standing in for the database's maintenance work: each writes a
// log row, so what a run leaves behind can be counted, and says it touched
// RECORDS records. The moves (purging, a closing transfer) go as the real
// ones do: a piece of 0 counts, others move at most the visits asked and
// answer where to go on until one comes back short, a log row a piece that
// moved any; a purged record has one line, a
// transferred one two. With FAILAT > 0 the move's FAILAT-th piece fails
// with FAILURE.
void registerProbes(int failAt, int records = 1, const QString &failure = QStringLiteral("the transfer failed"))
{
    for (const char *name : {"sp_ZEVA_ComputeCloseInPatients", "sp_ZEVA_ComputeCloseOutPatients"}) {
        const QString user = QString::fromLatin1(name);
        srv::registerProcedure(QStringLiteral("Billing"), user, 1, 1, [user, records](srv::ProcContext &ctx, const QVariantList &) {
            ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillRentalAssessLog (ReportDate, UserId, AssessDate) "
                                    "VALUES (?, ?, ?)"),
                     {ctx.now(), user, ctx.now()});
            ctx.addResult(srv::store::oneRow({QStringLiteral("Records"), QStringLiteral("Lines")}, {records, records}));
        }, srv::ProcAccess::Writes);
    }
    for (const char *name : {"sp_ZEVA_TransferCloseInPatients", "sp_ZEVA_TransferCloseOutPatients", "sp_Zeva_Purging"}) {
        const QString proc = QString::fromLatin1(name);
        const int perRecord = proc.contains(QStringLiteral("Purging")) ? 1 : 2;
        auto left = std::make_shared<int>(records);
        auto pieces = std::make_shared<int>(0);
        srv::registerProcedure(
            QStringLiteral("Billing"), proc, 1, 3,
            [proc, failAt, perRecord, left, pieces, failure](srv::ProcContext &ctx, const QVariantList &a) {
                const int visits = a.size() > 1 ? a.at(1).toInt() : *left;
                if (visits == 0) {
                    ctx.addResult(srv::store::oneRow({QStringLiteral("Records"), QStringLiteral("Lines"), QStringLiteral("Next")},
                                                     {*left, perRecord * *left, QString()}));
                    return;
                }
                if (++*pieces == failAt)
                    srv::store::fail(proc, failure);
                const int n = std::min(visits, *left);
                if (n > 0)
                    ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillRentalAssessLog (ReportDate, "
                                            "UserId, AssessDate) VALUES (?, ?, ?)"),
                             {ctx.now(), proc, ctx.now()});
                *left -= n;
                // Where to go on while a piece takes its count; none once
                // everything was read.
                ctx.addResult(srv::store::oneRow({QStringLiteral("Records"), QStringLiteral("Lines"), QStringLiteral("Next")},
                                                 {n, perRecord * n, n == visits ? QString::number(*pieces) : QString()}));
            }, srv::ProcAccess::Writes);
    }
}

} // namespace

class TestAdditionalHub : public QObject {
    Q_OBJECT

    Database m_db;

    // The date window with TYPE for 03/15/2024, its OK pressed.
    frmReportDate &runOn(const QString &type)
    {
        auto &w = get<frmReportDate>();
        w.ReportType = type;
        showActive(w);
        w.dtpReportDate->setDate(QDate(2024, 3, 15));
        w.cmdOptions(0)->click();
        return w;
    }

private slots:
    void init()
    {
        resetForms();
        m_db.fresh();
        programGlobals(QStringLiteral("ZZZ"));
        PeriodReportCode.clear();
        InstallTopServices();
        registerAdditionalReportForms();
        registerForm<frmTransferPassword>();
        MaintenancePassword = testsupport::supervisorCodeHash(QStringLiteral("TORVEK"));
    }
    void cleanup() { resetForms(); }

    // --- the hub's menus per client ------------------------------------------

    void menusPerClient_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QStringList always = {"mnuNerova", "mnuCompanyRebate", "mnuCompanyPayment", "mnuUnpaidBills"};
        QTest::newRow("NRQ: the third menu only") << "NRQ" << QStringList{"mnuNerova"}
                                                  << QStringList{"mnu", "mnuReportsZOTWEY", "mnuUntransmitted"};
        QTest::newRow("HQTNB") << "HQTNB"
                               << (always + QStringList{"mnu", "mnuTransmittalReport", "mnuCompanyIncomeReport"})
                               << QStringList{"mnuPostedtrans", "mnuReportsZOTWEY", "mnuUntransmitted"};
        QTest::newRow("BTQ") << "BTQ" << (always + QStringList{"mnu", "mnuPostedtrans", "mnuReportsZOTWEY"})
                             << QStringList{"mnuTransmittalReport", "mnuCompanyIncomeReport", "mnuUntransmitted"};
        QTest::newRow("other") << "ZZZ" << (always + QStringList{"mnu", "mnuReportsZOTWEY"})
                               << QStringList{"mnuTransmittalReport", "mnuCompanyIncomeReport", "mnuPostedtrans",
                                              "mnuUntransmitted"};
        // Compared whole and case-sensitively.
        QTest::newRow("nrq in lower case is another client") << "nrq" << (always + QStringList{"mnu", "mnuReportsZOTWEY"})
                                                             << QStringList{"mnuPostedtrans"};
    }
    void menusPerClient()
    {
        QFETCH(QString, client);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        ClientName = client;
        auto &hub = get<frmAdditionalReports>();
        hub.show();
        for (const QString &n : shown)
            QVERIFY2(forms::Visible(hub.control(n)), qPrintable(n));
        for (const QString &n : hidden)
            QVERIFY2(!forms::Visible(hub.control(n)), qPrintable(n));
        // Loaded again for another client, the switches start from the design.
        hub.unload();
        ClientName = QStringLiteral("ZZZ");
        hub.show();
        QVERIFY(forms::Visible(hub.control(QStringLiteral("mnu"))));
        QVERIFY(!forms::Visible(hub.control(QStringLiteral("mnuTransmittalReport"))));
    }

    // Every command of the menus is a row of the table, except the one that
    // does nothing; the direct prints are handlers.
    void everyMenuCommandIsARow()
    {
        QStringList leaves;
        const QStringList lines = frmAdditionalReports::MenuLines();
        for (int i = 0; i < lines.size(); ++i) {
            const int depth = lines.at(i).section(u'|', 0, 0).toInt();
            const bool parent = i + 1 < lines.size() && lines.at(i + 1).section(u'|', 0, 0).toInt() > depth;
            if (!parent)
                leaves << lines.at(i).section(u'|', 1, 1);
        }
        QStringList missing;
        for (const QString &leaf : leaves)
            if (!commands::FindAdditionalReportCommand(leaf) && leaf != QLatin1String("mnuDocComLab"))
                missing << leaf;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
        QVERIFY(!commands::FindAdditionalReportCommand(QStringLiteral("mnuDocComLab")));
        QVERIFY(commands::FindAdditionalReportCommand(QStringLiteral("mnuInquiryOfGuarantor"))->handler);
        QVERIFY(commands::FindAdditionalReportCommand(QStringLiteral("mnuReceivablesWNoAccountNumber"))->handler);
        // "Laboratory Dept" has nothing behind it: it is greyed, as is a
        // command whose window is not there; chosen anyway, nothing opens.
        ScriptedUi ui;
        auto &hub = get<frmAdditionalReports>();
        hub.show();
        for (const QString &leaf : leaves) {
            const commands::Command *c = commands::FindAdditionalReportCommand(leaf);
            QVERIFY2(qobject_cast<QAction *>(hub.control(leaf))->isEnabled() == (c && commands::IsAvailable(*c)),
                     qPrintable(leaf));
        }
        QVERIFY(!qobject_cast<QAction *>(hub.control(QStringLiteral("mnuDocComLab")))->isEnabled());
        qobject_cast<QAction *>(hub.control(QStringLiteral("mnuDocComLab")))->trigger();
        QVERIFY(hub.isLoaded());
        QVERIFY(ui.messages().isEmpty());
    }

    // The main window's "Additional Reports" opens the hub, non-modally.
    void mainWindowOpensTheHub()
    {
        QVERIFY(commands::RunMainCommand(QStringLiteral("mnuAdditionalReport")));
        QVERIFY(get<frmAdditionalReports>().isShown());
    }

    // --- the income period window ----------------------------------------------

    void repPeriodTable_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tree");
        const QString s = QStringLiteral("03/01/2024"), e = QStringLiteral("03/31/2024");
        QTest::newRow("1") << "1" << "" << "IncomeAll_Inpatient.rpt" << QStringList{s, e} << "Income Report" << false;
        QTest::newRow("2") << "2" << "" << "IncomeAll_Inpatient_Summary.rpt" << QStringList{s, e} << "Income Report" << false;
        QTest::newRow("3") << "3" << "" << "IncomeAll_Outpatient_Summary.rpt" << QStringList{s, e} << "Income Report" << true;
        QTest::newRow("4 company") << "4" << "C" << "IncomeAll_patient_Summary.rpt" << QStringList{s, e, "C001", "C"}
                                   << "Income Report" << true;
        QTest::newRow("4 all") << "4" << "" << "IncomeAll_patient_Summary.rpt" << QStringList{s, e, "", ""}
                               << "Income Report" << true;
        QTest::newRow("5 class") << "5" << "B" << "IncomeAll_patient_Summary_IO.rpt" << QStringList{s, e, "CORP", "B"}
                                 << "Income Report" << true;
        QTest::newRow("6") << "6" << "C" << "CompanyRebate_Detailed.rpt" << QStringList{s, e} << "Company Rebate Report" << true;
        QTest::newRow("7") << "7" << "" << "CompanyRebate_Summary.rpt" << QStringList{s, e} << "Company Rebate Report" << true;
        QTest::newRow("8 company") << "8" << "C" << "CompanyPaymentBreakdwon_Detailed.rpt"
                                   << QStringList{s, e, "C001", Ad, "C"} << "Company Payment Per Or" << true;
        QTest::newRow("9 class") << "9" << "B" << "CompanyPaymentBreakdwon_Summary.rpt"
                                 << QStringList{s, e, "CORP", Ad, "B"} << "Company Payment Per Or" << true;
    }
    void repPeriodTable()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        QFETCH(bool, tree);
        frmRepPeriod::Filter f{kind, kind == QLatin1String("C") ? QStringLiteral("C001")
                                     : kind == QLatin1String("B") ? QStringLiteral("CORP") : QString()};
        const auto run = frmRepPeriod::RunFor(code, QDate(2024, 3, 1), QDate(2024, 3, 31), f);
        QVERIFY(run);
        QCOMPARE(run->templateName, file);
        QCOMPARE(texts(run->params), values);
        QCOMPARE(run->caption, caption);
        QCOMPARE(run->groupTree, tree);
        QVERIFY(run->closesWindow);
        QCOMPARE(run->exportOffer, reportkit::ExportOffer::None);
        QVERIFY(!frmRepPeriod::RunFor(QStringLiteral("10"), QDate(2024, 3, 1), QDate(2024, 3, 31), f));
        QVERIFY(!frmRepPeriod::RunFor(QStringLiteral(" 4"), QDate(2024, 3, 1), QDate(2024, 3, 31), f));
    }

    // A company chosen, then "ALL": the code is not handed on (it used to
    // travel to the report whatever was chosen), and a class code goes with
    // the flag "B", never as a company's.
    void repPeriodFilter()
    {
        ScriptedUi ui;
        auto &w = get<frmRepPeriod>();
        setVisible(w.Frame1, true);
        showActive(w);
        setValue(w.optOption(1), 1);
        QVERIFY(forms::Visible(w.fraBC));
        setText(w.txtAccount(3), QStringLiteral("C001"), Events::Suppress);
        setText(w.txtAccount(2), QStringLiteral("ACME CORPORATION"), Events::Suppress);
        QCOMPARE(w.filter().kind, QStringLiteral("C"));
        QCOMPARE(w.filter().code, QStringLiteral("C001"));
        setValue(w.optOption(2), 1);
        QCOMPARE(w.filter().kind, QStringLiteral("B"));
        setValue(w.optAll(0), 1);
        QVERIFY(!forms::Visible(w.fraBC));
        QCOMPARE(w.filter().kind, QString());
        QCOMPARE(w.filter().code, QString());
        QCOMPARE(Text(w.txtAccount(3)), QString());
        QCOMPARE(Value(w.optOption(1)), 0);
    }

    // The code box the window has is the one checked: a code no company has
    // is refused with the company message and both boxes emptied.
    void repPeriodChecksItsOwnBox()
    {
        ScriptedUi ui;
        auto &w = get<frmRepPeriod>();
        showActive(w);
        setValue(w.optOption(1), 1);
        SetFocus(w.txtAccount(3));
        setText(w.txtAccount(3), QStringLiteral("NOSUCH"));
        SetFocus(w.cmdOK);
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().at(0).text, QStringLiteral("Account Code does not exist..."));
        QCOMPARE(Text(w.txtAccount(3)), QString());
    }

    void repPeriodInvalidPeriod()
    {
        ScriptedUi ui;
        PeriodReportCode = QStringLiteral("4");
        auto &w = get<frmRepPeriod>();
        showActive(w);
        w.dtpPeriod(1)->setDate(QDate::currentDate().addDays(1));
        w.cmdOK->click();
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().at(0).text, QStringLiteral("Invalid Report Period..."));
        QVERIFY(w.isLoaded());
    }

    // --- the quarter ---------------------------------------------------------------

    void quarterYear_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("year");
        QTest::newRow("four digits") << "2023" << "2023";
        QTest::newRow("blanks around") << " 2024 " << "2024";
        // Fewer than four digits are refused, never put in a century.
        QTest::newRow("24") << "24" << "";
        QTest::newRow("30") << "30" << "";
        QTest::newRow("three digits") << "202" << "";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("five digits") << "20245" << "";
        QTest::newRow("before the dates of the database") << "1752" << "";
    }
    void quarterYear()
    {
        QFETCH(QString, typed);
        QFETCH(QString, year);
        QCOMPARE(frmSelectQuarter::FourDigitYear(typed), year);
    }

    void quarterProposal_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("quarter");
        // One quarter back from the day: 15 Feb 2024 -> 15 Nov 2023.
        QTest::newRow("February") << QDate(2024, 2, 15) << 2023 << 4;
        QTest::newRow("1 April") << QDate(2024, 4, 1) << 2024 << 1;
        QTest::newRow("31 March") << QDate(2024, 3, 31) << 2023 << 4;
        QTest::newRow("31 December") << QDate(2024, 12, 31) << 2024 << 3;
    }
    void quarterProposal()
    {
        QFETCH(QDate, day);
        QFETCH(int, year);
        QFETCH(int, quarter);
        int y = 0, q = 0;
        frmSelectQuarter::Proposal(day, y, q);
        QCOMPARE(y, year);
        QCOMPARE(q, quarter);
    }

    // "30" is refused with the year message (it used to become 1930);
    // "2024" confirmed is handed back; a cancelled showing keeps the last
    // confirmed values.
    void quarterHandsBackFourDigits()
    {
        ScriptedUi ui;
        auto &d = get<frmSelectQuarter>();
        showActive(d);
        setText(d.txtYear, QStringLiteral("30"));
        setValue(d.optQuarter(2), 1);
        d.cmdOption(0)->click();
        QVERIFY(d.isLoaded());
        QVERIFY(!d.Valid());
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().last().text, QStringLiteral("30 is not a valid year."));
        ui.clear();
        setText(d.txtYear, QStringLiteral("2024"));
        d.cmdOption(0)->click();
        QVERIFY(!d.isLoaded());
        QVERIFY(d.Valid());
        QCOMPARE(d.Year(), QStringLiteral("2024"));
        QCOMPARE(d.Quarter(), short(3));
        showActive(d);
        setText(d.txtYear, QStringLiteral("abc"));
        d.cmdOption(1)->click();
        QVERIFY(!d.Valid());
        QCOMPARE(d.Year(), QStringLiteral("2024"));
        QVERIFY(ui.messages().isEmpty());
        // OK on a year that is none: told, and the dialog stays.
        showActive(d);
        setText(d.txtYear, QStringLiteral("abc"));
        d.cmdOption(0)->click();
        QVERIFY(d.isLoaded());
        QCOMPARE(ui.messages().last().text, QStringLiteral("abc is not a valid year."));
    }

    // --- the month window ------------------------------------------------------------

    void monthBounds_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("leap February") << QDate(2024, 2, 15) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("February") << QDate(2023, 2, 28) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("December") << QDate(2023, 12, 31) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        QTest::newRow("first day") << QDate(2024, 4, 1) << QDate(2024, 4, 1) << QDate(2024, 4, 30);
    }
    void monthBounds()
    {
        QFETCH(QDate, picked);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QDate s, e;
        monthdate::MonthBounds(picked, s, e);
        QCOMPARE(s, start);
        QCOMPARE(e, end);
    }

    void monthTable_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("subs");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<bool>("closes");
        // Picked 02/15/2024, cut-off ticked, PF not: the month is 02/01-02/29.
        const QString s = QStringLiteral("02/01/2024"), e = QStringLiteral("02/29/2024");
        QTest::newRow("extension out") << "Summary of Monthly Extension - Out Patient" << "MonthlyExtension.rpt"
                                       << QStringList{s, e, "O", "Summary of Monthly Extension - Out Patient"}
                                       << QStringList() << QStringList() << "Summary of Monthly Extension - Out Patient"
                                       << false << true;
        QTest::newRow("extension in") << "SUMMARY OF MONTHLY EXTENSION - IN PATIENT" << "MonthlyExtension.rpt"
                                      << QStringList{s, e, "I", "Summary of Monthly Extension - In Patient"}
                                      << QStringList() << QStringList() << "Summary of Monthly Extension - In Patient"
                                      << false << true;
        QTest::newRow("performance") << "Monthly Performance Collection Report" << "PerformanceCollection.rpt"
                                     << QStringList{s, e, Ad, "ANA", "BEN", "", "", ""} << QStringList() << QStringList()
                                     << "Monthly Performance Collection Report" << false << true;
        QTest::newRow("aging computation") << "Aging Analysis - Computation" << "AgingComputation.rpt"
                                           << QStringList{Ad, e} << QStringList()
                                           << QStringList{"Company:" + s + "," + e + "," + Ad, "Classification:" + s + "," + e}
                                           << "Aging Analysis - Computation" << false << true;
        QTest::newRow("aging detailed") << "Aging Analysis - Detailed" << "Aging.rpt" << QStringList{s, e, Ad}
                                        << QStringList() << QStringList() << "Aging Analysis - Detailed" << true << true;
        QTest::newRow("personal") << "Personal Accounts With Balances" << "MonthlyPersonalAccountsWithBalances.rpt"
                                  << QStringList{s, e, Ad} << QStringList() << QStringList()
                                  << "Personal Accounts With Balances" << true << true;
        // The report's own lower limit, 5,000.00: without it the report
        // listed every personal balance under a heading "Balances of  and up".
        QTest::newRow("5,000 up") << "Personal Accounts ( 5,000.00 Up)" << "MonthlyPersonalAccounts5TUp.rpt"
                                  << QStringList{s, e, Ad, "5000"} << QStringList() << QStringList()
                                  << "Personal Accounts With Balances" << false << true;
        // The working rows are the user's: the procedure gets the user code
        // and the report reads them with it.
        QTest::newRow("comparative") << "Comparative Credit and Collection Report"
                                     << "ReportCreditAndCollectionComparative.rpt"
                                     << QStringList{s, e + " 23:59:59.99", "E100"}
                                     << QStringList{"BILLING..sp_Zeva_Load_CreditAndCollectionComparative '02/01/2024', "
                                                    "'02/29/2024 23:59:59.99', 'E100'"}
                                     << QStringList() << "Comparative Credit and Collection Report" << false << false;
        QTest::newRow("discharges") << "Total Discharges per Company" << "TotalDischargesPerCompany.rpt"
                                    << QStringList{"2024-02-29", Co, "2024-02-01"} << QStringList() << QStringList()
                                    << "Total Discharges Per Company" << false << true;
        QTest::newRow("year-end") << "YEAR-END COMPARATIVE REPORT" << "YearEndComparativeReport.rpt"
                                  << QStringList{"E100", e, "1", "0", Co, Ad} << QStringList() << QStringList()
                                  << "Year-End Comparative Report" << false << true;
        QTest::newRow("calendar year, lower case") << "year-end comparative report calendar year"
                                                   << "YearEndComparativeReport_Calendar.rpt"
                                                   << QStringList{"E100", e, "1", "0", Co, Ad} << QStringList()
                                                   << QStringList() << "Year-End Comparative Report Calendar" << false
                                                   << true;
        QTest::newRow("fiscal breakdown") << "FISCAL AGING REPORT - BREAKDOWN" << "ARSummaryReport.rpt"
                                          << QStringList{"E100", e, "", "1", Co, Ad}
                                          << QStringList{"Billing..ZEVA_GenerateARSummaryReport '02/29/2024', 'E100', 1"}
                                          << QStringList{"Breakdown:E100," + e + ",,1"} << "FISCAL AGING REPORT - BREAKDOWN"
                                          << false << true;
        QTest::newRow("doctors summary") << "DOC AGING FISCAL SUMMARY" << "SummarizedYearEndComparativeReportDoctor.rpt"
                                         << QStringList{e, "E100", "1", Co, Ad} << QStringList() << QStringList()
                                         << "Year-End Comparative Report" << true << true;
        QTest::newRow("doctors company") << "DOC AGING FISCAL SUMMARY COMPANY"
                                         << "SummarizedYearEndComparativeReportDoctor_ByCompany.rpt"
                                         << QStringList{e, "E100", "1", Co, Ad} << QStringList() << QStringList()
                                         << "Year-End Comparative Report" << true << true;
        QTest::newRow("doctors detailed") << "DOC AGING FISCAL DETAILED" << "YearEndComparativeReportDoctor.rpt"
                                          << QStringList{e, "E100", "1", Co, Ad} << QStringList() << QStringList()
                                          << "Year-End Comparative Report" << true << true;
    }
    void monthTable()
    {
        QFETCH(QString, type);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, subs);
        QFETCH(QString, caption);
        QFETCH(bool, tree);
        QFETCH(bool, closes);
        const auto c = monthdate::monthCase(inputs(type, QDate(2024, 2, 15), true, false));
        QVERIFY(c);
        QCOMPARE(c->run.templateName, file);
        QCOMPARE(texts(c->run.params), values);
        QCOMPARE(texts(c->run.commands), sent);
        QStringList gotSubs;
        for (const auto &s : c->run.subreports)
            gotSubs << s.name + u':' + texts(s.params).join(u',');
        QCOMPARE(gotSubs, subs);
        QCOMPARE(c->run.caption, caption);
        QCOMPARE(c->run.groupTree, tree);
        QCOMPARE(c->run.closesWindow, closes);
        QCOMPARE(c->run.exportOffer, reportkit::ExportOffer::ClientKQF);
    }

    // The flags travel as numbers; the discharges report gets a date value.
    void monthTableTypes()
    {
        const auto y = monthdate::monthCase(inputs(QStringLiteral("YEAR-END COMPARATIVE REPORT"), QDate(2024, 2, 15), true));
        QCOMPARE(y->run.params.at(2).typeId(), int(QMetaType::Short));
        const auto d = monthdate::monthCase(inputs(QStringLiteral("TOTAL DISCHARGES PER COMPANY"), QDate(2024, 2, 15)));
        QCOMPARE(d->run.params.at(0).typeId(), int(QMetaType::QDate));
        QVERIFY(!monthdate::monthCase(inputs(QStringLiteral("NO SUCH REPORT"), QDate(2024, 2, 15))));
        QVERIFY(monthdate::monthCase(inputs(QStringLiteral("Monthly Performance Collection Report"), QDate(2024, 2, 15)))
                    ->needsCollectors);
    }

    // OK hands the month back and prints (the viewer is answered); Cancel
    // empties both; a selector no row knows closes.
    void monthHandBack()
    {
        ScriptedUi ui;
        auto &w = get<frmReportMonth>();
        w.ReportType = QStringLiteral("Comparative Credit and Collection Report");
        showActive(w);
        w.dtpReportDate->setDate(QDate(2024, 2, 15));
        const Printed p = print([&] { w.cmdOptions(0)->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("ReportCreditAndCollectionComparative.rpt"));
        QCOMPARE(w.StartDate(), QStringLiteral("02/01/2024"));
        QCOMPARE(w.EndDate(), QStringLiteral("02/29/2024"));
        QCOMPARE(m_db.sent(QStringLiteral("sp_Zeva_Load_CreditAndCollectionComparative")).size(), 1);
        QVERIFY(w.isLoaded()); // this report keeps the window open
        w.cmdOptions(1)->click();
        QVERIFY(!w.isLoaded());
        QCOMPARE(w.StartDate(), QString());
        QCOMPARE(w.EndDate(), QString());
        w.ReportType = QStringLiteral("NO SUCH REPORT");
        showActive(w);
        ui.clear();
        w.cmdOptions(0)->click();
        QVERIFY(!w.isLoaded());
        QVERIFY(ui.messages().isEmpty());
    }

    // --- the single-date window --------------------------------------------------------

    void dateTable_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tree");
        const QString d = QStringLiteral("03/15/2024");
        QTest::newRow("personal") << "Personal Accounts With Balances" << "PersonalAccountsWithBalances.rpt"
                                  << QStringList{d, Ad} << "Personal Accounts With Balances" << false;
        QTest::newRow("breakdown of daily collection") << "Breakdown of Daily Collection" << "BreakdownOfDailyCollection.rpt"
                                                       << QStringList{d, Ad, "ANA", "BEN", "", "", ""}
                                                       << "Breakdown of Daily Collection" << false;
        QTest::newRow("posted transactions") << "List of Posted Transactions" << "ListOfPostedTransactions.rpt"
                                             << QStringList{d, Ad} << "List of Posted Transactions" << false;
        QTest::newRow("payment summary") << "Payment Summary Report" << "PaymentSummaryReport.rpt" << QStringList{d, Ad}
                                         << "Payment Summary Report" << false;
        QTest::newRow("daily collection, any case") << "daily collection report" << "DailyCollection.rpt"
                                                    << QStringList{d, Ad} << "Daily Collection Report" << true;
        QTest::newRow("breakdown analysis") << "Breakdown Analysis" << "BreakdownAnalysis.rpt" << QStringList{d, Ad}
                                            << "Breakdown Analysis" << false;
        QTest::newRow("zero accounts") << "List of Zero Accounts (For Purging)" << "ListOfZeroAccounts.rpt"
                                       << QStringList{d, Ad} << "List of Zero Accounts(For Purging)" << false;
        QTest::newRow("QA 1") << "QA PART 1" << "ZevaQAPart1.rpt" << QStringList{d} << "QA PART 1" << false;
        QTest::newRow("QA 2") << "QA PART 2" << "ZevaQAPart2.rpt" << QStringList{d} << "QA PART 2" << false;
        QTest::newRow("QA aging") << "QA AGING" << "QA_SummaryOfAccountAging.rpt" << QStringList{d, Co, Ad} << "QA Aging"
                                  << false;
    }
    void dateTable()
    {
        QFETCH(QString, type);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        QFETCH(bool, tree);
        const auto c = monthdate::dateCase(inputs(type, QDate(2024, 3, 15)));
        QVERIFY(c);
        QCOMPARE(c->run.templateName, file);
        QCOMPARE(texts(c->run.params), values);
        QCOMPARE(c->run.caption, caption);
        QCOMPARE(c->run.groupTree, tree);
        QVERIFY(c->run.closesWindow);
        QVERIFY(c->run.commands.isEmpty());
        QCOMPARE(monthdate::maintenanceOf(type), Maintenance::None);
    }

    void maintenanceSelectors_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("run");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("assess") << "Assess Rentals" << int(Maintenance::AssessRentals)
                                << QStringList{"Billing..sp_Cash_RentalCharging '03/15/2024','E100'"};
        QTest::newRow("purging") << "Purging" << int(Maintenance::Purging)
                                 << QStringList{"Billing..sp_Zeva_Purging '03/15/2024'"};
        QTest::newRow("recompute in") << "Recompute AR - In Patient" << int(Maintenance::RecomputeIn)
                                      << QStringList{"Billing..sp_ZEVA_ComputeCloseInPatients '03/15/2024'",
                                                     "Billing..sp_ZEVA_TransferCloseInPatients '03/15/2024'"};
        QTest::newRow("recompute out") << "RECOMPUTE AR - OUT PATIENT" << int(Maintenance::RecomputeOut)
                                       << QStringList{"Billing..sp_ZEVA_ComputeCloseOutPatients '03/15/2024'",
                                                      "Billing..sp_ZEVA_TransferCloseOutPatients '03/15/2024'"};
    }
    void maintenanceSelectors()
    {
        QFETCH(QString, type);
        QFETCH(int, run);
        QFETCH(QStringList, sent);
        QCOMPARE(int(monthdate::maintenanceOf(type)), run);
        QVERIFY(!monthdate::dateCase(inputs(type, QDate(2024, 3, 15))));
        QCOMPARE(texts(maintenance::Commands(Maintenance(run), QDate(2024, 3, 15), QStringLiteral("E100"))), sent);
    }

    // An unknown selector leaves the date window open and prints nothing.
    void dateUnknownSelectorStays()
    {
        ScriptedUi ui;
        auto &w = get<frmReportDate>();
        w.ReportType = QString();
        showActive(w);
        QCOMPARE(w.dtpReportDate->date(), QDate(2024, 6, 30)); // CurDate
        w.cmdOptions(0)->click();
        QVERIFY(w.isLoaded());
        QVERIFY(ui.messages().isEmpty());
    }

    // --- the maintenance runs ------------------------------------------------------------

    // The recomputation is one transaction; the closing transfer after it
    // goes in pieces, each its own transaction, outside it (a large
    // hospital's move cannot finish within the command time-out). A piece
    // that fails leaves the recomputation and the pieces before it, says so,
    // and the window stays open; running again goes on and tells the whole.
    // Three settled records in pieces of one: the pieces' log rows count
    // what committed (a compute row each run, a row a piece that moved).
    void recomputeThenTransferInPieces_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("rowsLeft");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("in-patient, first piece fails")
            << "Recompute AR - In Patient" << 1 << "the transfer failed" << 1 << "" << false;
        // The second piece fails: the first visit (two lines) stays moved.
        QTest::newRow("out-patient, second piece fails") << "Recompute AR - Out Patient" << 2 << "the transfer failed" << 2
                                                          << "1 visit (2 lines) had been moved whole before it; " << false;
        // The engine's words for a full disk name no file and no remedy: the
        // window names the database file and says to free space (PostgreSQL
        // words its own, and its setting is never shown).
        QTest::newRow("in-patient, disk full at the second piece")
            << "Recompute AR - In Patient" << 2 << "database or disk is full" << 2
            << "1 visit (2 lines) had been moved whole before it; " << true;
    }
    void recomputeThenTransferInPieces()
    {
        QFETCH(QString, type);
        QFETCH(int, failAt);
        QFETCH(QString, failure);
        QFETCH(int, rowsLeft);
        QFETCH(QString, moved);
        QFETCH(bool, diskFull);
        registerProbes(failAt, 3, failure);
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        auto &w = get<frmReportDate>();
        w.PieceVisits = 1;
        auto &ran = runOn(type);
        QCOMPARE(&ran, &w);
        QCOMPARE(logRows(), rowsLeft);
        QVERIFY(w.isLoaded());
        QCOMPARE(ui.messages().size(), 2);
        QVERIFY(ui.messages().at(0).text.contains(QStringLiteral("as of 03/15/2024")));
        QVERIFY(ui.messages().at(1).icon == Icon::Critical);
        const QString kind = type.contains(QStringLiteral("In")) ? QStringLiteral("AR In Patient") : QStringLiteral("AR Out Patient");
        const QString head = kind + QStringLiteral(" was recomputed as of 03/15/2024, but there was an error in "
                                                   "transferring its settled accounts to the archive.\n");
        const QString setting = SharedConnectionPtr()->setting();
        const QString told = ui.messages().at(1).text;
        if (diskFull && !testsupport::onPostgres()) {
            QCOMPARE(told, head + QStringLiteral("The disk that holds ") + setting
                               + QStringLiteral(" is full: free space on it, then run it again. ") + moved
                               + QStringLiteral("no visit was moved in part."));
        } else if (moved.isEmpty()) {
            // Refused at the first piece: no promise that running again
            // goes on (a refusal of the command comes again).
            QVERIFY2(told.startsWith(head + QStringLiteral("Nothing was moved: the database is as it was.\n\n")),
                     qPrintable(told));
            QVERIFY2(told.contains(failure), qPrintable(told));
        } else {
            // Going on is promised only once the cause is put right: a
            // refusal comes again until then.
            QVERIFY2(told.startsWith(head + moved
                                     + QStringLiteral("no visit was moved in part. Once the cause below is put right, "
                                                      "running it again goes on from there.\n\n")),
                     qPrintable(told));
            QVERIFY2(told.contains(failure), qPrintable(told));
        }
        QVERIFY2(!told.contains(setting) || !testsupport::onPostgres(), "the PostgreSQL setting shown");
        // Each piece went with its size, the later ones after the piece before.
        const QString proc = type.contains(QStringLiteral("In")) ? QStringLiteral("sp_ZEVA_TransferCloseInPatients")
                                                                  : QStringLiteral("sp_ZEVA_TransferCloseOutPatients");
        // No count before the first piece: that one command reads the whole
        // period and no stop can end it.
        QVERIFY(m_db.sent(proc + QStringLiteral(" '03/15/2024', 0")).isEmpty());
        QVERIFY(!m_db.sent(proc + QStringLiteral(" '03/15/2024', 1")).isEmpty());
        // Run again with a transfer that works on what is left: the compute
        // again, then the rest in pieces of one (three records, less what moved).
        const int before = logRows();
        const int left = 3 - (rowsLeft - 1);
        registerProbes(0, left);
        m_db.clearCommands();
        ui.answer(Answer::Yes);
        w.cmdOptions(0)->click();
        QCOMPARE(logRows(), before + 1 + left);
        QVERIFY(!w.isLoaded());
        QCOMPARE(m_db.sent(proc + QStringLiteral(" '03/15/2024', 1")).size(), left + 1); // the last comes back short
        QCOMPARE(ui.messages().last().text,
                 kind + QStringLiteral(" was successfully recomputed as of 03/15/2024.\n%1 records recomputed; %1 "
                                       "settled accounts (%2 lines) transferred to the archive.")
                            .arg(left)
                            .arg(2 * left));
    }

    // Sized pieces: the out-patients' closing transfer, run after the
    // in-patients', starts at the size the in-patients' pieces came to
    // instead of small again. The probe's piece takes a few ms, so the size
    // after it doubles (toward two seconds, at most doubling, at most 20,000).
    void secondClosingStartsWhereTheFirstLeftThePieces()
    {
        registerProbes(0, 3);
        ScriptedUi ui;
        auto &w = get<frmReportDate>();
        w.PieceVisits = 0;
        const auto firstPiece = [&](const QString &proc) {
            for (const QString &sent : m_db.sent(proc + QStringLiteral(" '03/15/2024', ")))
                if (const qint64 n = sent.section(QLatin1Char(','), -1).trimmed().toLongLong(); n > 0)
                    return n;
            return qint64(0);
        };
        m_db.clearCommands();
        ui.answer(Answer::Yes);
        runOn(QStringLiteral("Recompute AR - In Patient"));
        const qint64 in = firstPiece(QStringLiteral("sp_ZEVA_TransferCloseInPatients"));
        QVERIFY(in > 0);
        ui.answer(Answer::Yes);
        runOn(QStringLiteral("Recompute AR - Out Patient"));
        QCOMPARE(firstPiece(QStringLiteral("sp_ZEVA_TransferCloseOutPatients")), std::min<qint64>(2 * in, 20000));
    }

    // A run that found nothing to do says so and claims no success; the
    // counts the procedures answer are told as they come.
    void runsTellWhatWasDone_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("told");
        QTest::newRow("purging, none") << "Purging" << 0
                                       << "Purging as of 03/15/2024: there was no zero account to purge; nothing "
                                          "was changed.";
        QTest::newRow("purging, three") << "Purging" << 3
                                        << "Purging as of 03/15/2024 successfull!\n3 zero accounts purged; their 3 "
                                           "lines kept in the archive.";
        QTest::newRow("recompute, none") << "Recompute AR - Out Patient" << 0
                                         << "AR Out Patient: there was no receivable record as of 03/15/2024 to "
                                            "recompute; nothing was changed.";
        QTest::newRow("recompute, two") << "Recompute AR - In Patient" << 2
                                        << "AR In Patient was successfully recomputed as of 03/15/2024.\n2 records "
                                           "recomputed; 2 settled accounts (4 lines) transferred to the archive.";
        // Counts of four digits and more grouped by thousands, as every figure
        // is shown: 1000 purged, one line each; 47883 recomputed and moved,
        // two lines each (95766).
        QTest::newRow("purging, a thousand") << "Purging" << 1000
                                             << "Purging as of 03/15/2024 successfull!\n1,000 zero accounts purged; "
                                                "their 1,000 lines kept in the archive.";
        QTest::newRow("recompute, tens of thousands")
            << "Recompute AR - Out Patient" << 47883
            << "AR Out Patient was successfully recomputed as of 03/15/2024.\n47,883 records recomputed; 47,883 "
               "settled accounts (95,766 lines) transferred to the archive.";
    }
    void runsTellWhatWasDone()
    {
        QFETCH(QString, type);
        QFETCH(int, records);
        QFETCH(QString, told);
        registerProbes(0, records);
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        runOn(type);
        QCOMPARE(ui.messages().last().text, told);
    }

    // The window answers while a piece runs: the first piece of the closing
    // transfer is held open (its hook, on the pieces' own thread) while
    // clicks are posted to the window one after the other, each timed from
    // posting to the end of its handling; the last is on OK, disabled while
    // the run goes, so no second run starts. Pieces on the window's thread
    // would answer none of them until the piece ends (each waits 2 s, then
    // counts as not answered).
    void answersDuringAPiece()
    {
        registerProbes(0, 3);
        auto &conn = *SharedConnectionPtr();
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        auto &w = get<frmReportDate>();
        w.PieceVisits = 1;
        constexpr int Clicks = 10;
        QList<qint64> answeredUs; // -1: not answered within 2 s
        bool okDisabled = false;
        std::atomic<int> pieces{0};
        conn.setBeforeCommand([&](const QString &sql) {
            if (!sql.contains(QLatin1String("sp_ZEVA_TransferCloseInPatients")) || sql.endsWith(QLatin1String(", 0"))
                || ++pieces != 1)
                return;
            answeredUs = testsupport::timedClicks(&w, Clicks, [&](int i) {
                const bool ok = i == Clicks - 1;
                QWidget *target = ok ? static_cast<QWidget *>(w.cmdOptions(0)) : static_cast<QWidget *>(w.dtpReportDate);
                if (ok)
                    okDisabled = !target->isEnabled();
                QTest::mouseClick(target, Qt::LeftButton);
            });
        });
        runOn(QStringLiteral("Recompute AR - In Patient"));
        conn.setBeforeCommand({});
        QCOMPARE(answeredUs.size(), Clicks);
        QString shown;
        const QList<qint64> sorted = testsupport::sortedAnswers(answeredUs, &shown);
        qInfo("answered in (us, sorted): %s", qPrintable(shown));
        QVERIFY2(sorted.front() >= 0, "a click was not answered during the piece");
        // Half the clicks answered within 0.1 s (a busy machine may delay a few).
        QVERIFY2(sorted.at(Clicks / 2) < 100000, qPrintable(QString::number(sorted.at(Clicks / 2))));
        QVERIFY(okDisabled);
        // One run to its end: one recomputation, three pieces of one visit
        // and the last that found none (the probe's rows: one compute, one a
        // piece that moved).
        QCOMPARE(logRows(), 1 + 3);
        QCOMPARE(ui.messages().last().text, QStringLiteral("AR In Patient was successfully recomputed as of 03/15/2024.\n"
                                                           "3 records recomputed; 3 settled accounts (6 lines) "
                                                           "transferred to the archive."));
    }

    // Closing the window during a piece stops the run after that piece, and
    // the message says it was stopped, never that the run finished. The
    // probe moves 1 visit a piece, 2 lines a visit: 1 visit (2 lines) of 3.
    void closedDuringAPieceSaysStopped()
    {
        registerProbes(0, 3);
        auto &conn = *SharedConnectionPtr();
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        auto &w = get<frmReportDate>();
        w.PieceVisits = 1;
        std::atomic<int> pieces{0};
        conn.setBeforeCommand([&](const QString &sql) {
            if (!sql.contains(QLatin1String("sp_ZEVA_TransferCloseInPatients")) || sql.endsWith(QLatin1String(", 0"))
                || ++pieces != 1)
                return;
            testsupport::timedClicks(&w, 1, [&](int) { w.unload(); });
        });
        runOn(QStringLiteral("Recompute AR - In Patient"));
        conn.setBeforeCommand({});
        QCOMPARE(ui.messages().last().text,
                 QStringLiteral("AR In Patient was recomputed as of 03/15/2024; the transfer of its settled accounts to "
                                "the archive was stopped: 1 visit (2 lines) moved to the archive, each visit whole. "
                                "Running it again goes on from there."));
    }

    // Purging asks first, naming the date; No sends nothing.
    void purgingAsksFirst()
    {
        registerProbes(0);
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &w = get<frmReportDate>();
        w.ReportType = QStringLiteral("Purging");
        showActive(w);
        w.dtpReportDate->setDate(QDate(2024, 3, 15));
        m_db.clearCommands();
        w.cmdOptions(0)->click();
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().at(0).text, QStringLiteral("Are you sure you want to purge the accounts as of 03/15/2024?"));
        QVERIFY(ui.messages().at(0).buttons == Buttons::YesNo);
        QVERIFY(m_db.sent(QStringLiteral("sp_Zeva_Purging")).isEmpty());
        QCOMPARE(logRows(), 0);
        QVERIFY(w.isLoaded());
        ui.answer(Answer::Yes);
        w.cmdOptions(0)->click();
        QCOMPARE(logRows(), 1);
        QCOMPARE(ui.messages().last().text, QStringLiteral("Purging as of 03/15/2024 successfull!\n1 zero account purged; "
                                                           "their 1 line kept in the archive."));
        QVERIFY(!w.isLoaded());
    }

    // A month already assessed (by any workstation) may be run again: the
    // log row of any day of the month is told and the clerk asked; No sends
    // nothing. Yes runs it, and the run says whom it assessed.
    void assessedMonthAsksAgain_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<bool>("assessed");
        QTest::newRow("same month, first day") << QDate(2024, 3, 1) << true;
        QTest::newRow("same month, last day") << QDate(2024, 3, 31) << true;
        QTest::newRow("the month before") << QDate(2024, 2, 29) << false;
        QTest::newRow("the month after") << QDate(2024, 4, 1) << false;
    }
    void assessedMonthAsksAgain()
    {
        QFETCH(QDate, picked);
        QFETCH(bool, assessed);
        SharedConnectionPtr()->execute("insert into Billing..tbBillRentalAssessLog (ReportDate, UserId, AssessDate) "
            "values ('2024-03-10', 'E200', '2024-03-10 14:30:00')");
        m_db.clearCommands();
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &w = get<frmReportDate>();
        w.ReportType = QStringLiteral("Assess Rentals");
        showActive(w);
        w.dtpReportDate->setDate(picked);
        w.cmdOptions(0)->click();
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(m_db.sent(QStringLiteral("sp_Cash_RentalCharging")).isEmpty());
        QVERIFY(w.isLoaded());
        QVERIFY(ui.messages().at(0).buttons == Buttons::YesNo);
        if (assessed) {
            QCOMPARE(ui.messages().at(0).title, QStringLiteral("WARNING"));
            QVERIFY(ui.messages().at(0).text.startsWith(QStringLiteral("An assessment has been posted by user: E200 last 03/10/2024")));
            QVERIFY(ui.messages().at(0).text.contains(QStringLiteral("Do you still want to continue?")));
        } else {
            QCOMPARE(ui.messages().at(0).title, QStringLiteral("IMPORTANT"));
            QVERIFY(ui.messages().at(0).text.startsWith(QStringLiteral("Are you sure you want to batch assess Doctor Rentals")));
        }
        ui.answer(Answer::Yes);
        w.cmdOptions(0)->click();
        QCOMPARE(m_db.sent(QStringLiteral("sp_Cash_RentalCharging")).size(), 1);
        const QString told = ui.messages().last().text;
        QVERIFY2(told.startsWith(QStringLiteral("Assessment successfully executed... \n")), qPrintable(told));
        QVERIFY2(told.contains(picked.toString(QStringLiteral("MMMM yyyy"))), qPrintable(told));
        QVERIFY(!w.isLoaded());
    }

    // The password window opens the date window for the run it guards.
    void passwordOpensTheRun()
    {
        ScriptedUi ui;
        ModalScript modal;
        QString opened;
        modal.on(QStringLiteral("frmReportDate"), [&](Form &f) {
            opened = static_cast<frmReportDate &>(f).ReportType;
            f.unload();
        });
        auto &p = get<frmTransferPassword>();
        p.FormType = QStringLiteral("Recompute AR - Out Patient");
        showActive(p);
        setText(p.txtPassword, QStringLiteral("torvek"));
        p.cmdOption(0)->click();
        QCOMPARE(opened, QStringLiteral("Recompute AR - Out Patient"));
    }
};

QTEST_MAIN(TestAdditionalHub)
#include "test_additional_hub.moc"
