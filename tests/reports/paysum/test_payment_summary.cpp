// The payment summary and over-all collection window driven by its
// controls (template, values, caption, group tree and export question per
// selector, client and option; presets; period rules; the account pair),
// and the collection templates' figures against the receipts and the
// settlement lines of the same period read straight from the tables.

#include "../receivables/QueryPlans.h"
#include "../receivables/ReceivableFixture.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestEngine.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/runtime/Currency.h"
#include "program/commands/MainCommands.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmPaymentSummary.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace receivablefixture;

namespace {

// Compared with whole message texts, so it has to match the window's question to the letter.
const QString kExport = QStringLiteral("Do you wish to export the report?");
// Address and company name as the window passes them to the templates. dispatch() compares them
// with the sent values, so they must agree with what programGlobals() sets up.
const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");
const QString Co = QStringLiteral("ST. LUKE'S HOSPITAL");
const QString kPayment = QStringLiteral("Payment Summary Report");
const QString kDetailed = QStringLiteral("Over All Collection Report");
const QString kSummary = QStringLiteral("Over All Collection Summary Report");
const QString kByYear = QStringLiteral("Over All Collection By Year");
const QString kByMonth = QStringLiteral("Over All Collection By Month");

// Text in another form than MM/dd/yyyy gives an invalid date and no error, and in presets_data()
// an invalid date means "no preset".
QDate d(const char *mdy) { return QDate::fromString(QString::fromLatin1(mdy), QStringLiteral("MM/dd/yyyy")); }
QString mdy(const QDate &x) { return x.toString(QStringLiteral("MM/dd/yyyy")); }

// An amount as the templates print it: "1,234.50", "(250.50)".
Currency amount(QString cell)
{
    // Commas go first, then parentheses become a minus sign: "(1,250.50)" turns into "(1250.50)",
    // mid(1) drops the opening one, chopped(1) the closing one, and "-1250.50" is parsed.
    cell.remove(QLatin1Char(','));
    if (cell.startsWith(QLatin1Char('(')))
        cell = QLatin1Char('-') + cell.mid(1).chopped(1);
    return Currency::parse(cell);
}

// The cells of the report footer of a CSV (the grand totals).
QStringList footer(const QString &csv)
{
    // Takes the first line marked RF. Cell 0 is the mark itself, so the printed cells start at
    // index 1. With no such line the list is empty, which the size checks in the figure tests
    // report together with the CSV.
    for (const QString &line : csv.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("RF,")))
            return csvCells(line);
    return {};
}

// A shipped template run on the shared connection as the runner runs it.
struct Run {
    // The report's output as CSV text, and the data command the template sent, kept so that its
    // plan can be checked after the figures.
    QString csv, command;
};
Run runTemplate(const QString &name, const QVariantList &params)
{
    // The folder does not exist, so the template cannot come from the path as given and
    // ResolveReportFile has to find it by its name.
    auto rpt = report::Report::open(ResolveReportFile(QStringLiteral("/nonexistent/REPORTS_TEST/") + name));
    rpt->setCompanyName(Co);
    rpt->setDatabase(QStringLiteral("Billing"));
    // Values are matched to parameters by position; the callers have to keep the template's order.
    rpt->setParameterValues(params);
    report::ConnectionDataSource source(*SharedConnectionPtr());
    Run r;
    r.csv = QString::fromUtf8(report::csvText(*rpt->run(source)));
    // Read after run(), once the command has been built with this run's values.
    r.command = rpt->dataCommand();
    return r;
}

// Midnight at the start of the day. Every part has a fixed width and the largest unit comes first,
// so comparing two such texts gives the same order as comparing the times.
QString iso(const QDate &x) { return x.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"); }

// The settlement lines of FROM to TO (whole days) straight from the line
// tables: their -NetAmount, of one bill part ("H", "P" or both), in-patient
// lines under CONFINEMENT ("current": before the discharge, "previous": at
// or after it; out-patient lines only without one).
Currency ledgerCollection(const QDate &from, const QDate &to, const QString &part, const QString &confinement)
{
    // Builds the expected figure without the templates: one query for the in-patient tables and
    // one for the out-patient tables, each line joined to its visit, and the two sums added.
    Currency total;
    for (const auto &[lines, visits] : {std::pair{"Billing__tbbilldailybill", "Patient_Data__tbPatient"},
                                        std::pair{"Billing__tbbillopdailyout", "Patient_Data__tbOutPatient"}}) {
        // Only in-patient visits are split by discharge here, so with a confinement given the
        // out-patient tables are left out altogether.
        const bool inPatients = QLatin1String(lines) == QLatin1String("Billing__tbbilldailybill");
        if (!confinement.isEmpty() && !inPatients)
            continue;
        // The period is half-open, so the last day counts whole: June is from 2024-06-01 00:00 up
        // to but not including 2024-07-01 00:00. NetAmount is negated so that a settlement stored
        // as -500.00 counts as 500.00 collected.
        QString sql = QStringLiteral("SELECT -l.NetAmount FROM %1 l JOIN %2 p ON p.IDNum = l.IDNum WHERE l.LGRP = 'S' "
                                     "AND l.TransDate >= '%3' AND l.TransDate < '%4'")
                          .arg(QString::fromLatin1(lines), QString::fromLatin1(visits), iso(from), iso(to.addDays(1)));
        // An empty part adds no condition and so takes both bill parts.
        if (!part.isEmpty())
            sql += QStringLiteral(" AND l.BillPart = '%1'").arg(part);
        // The two conditions split the in-patient lines without gap or overlap. A visit with no
        // discharge date is "current", since the other comparison is not true for NULL; a line at
        // the very moment of discharge is "previous".
        if (confinement == QLatin1String("current"))
            sql += QStringLiteral(" AND (p.dcrdate IS NULL OR l.TransDate < p.dcrdate)");
        else if (confinement == QLatin1String("previous"))
            sql += QStringLiteral(" AND p.dcrdate <= l.TransDate");
        total += testsupport::columnSum(sql);
    }
    return total;
}

} // namespace

// Each test starts from a new fixture database and reset forms, made in init() and closed in
// cleanup(), so no test depends on what another left behind. Tests work the controls by clicks and
// focus moves, then look at the values, messages or windows that result.
class TestPaymentSummary : public QObject {
    Q_OBJECT

    Database m_db;

    // The report type has to be set before the window is shown, as the load decides titles,
    // visible options and preset period by it. get() hands out the same form to later callers, so
    // a test can open it here and fetch it again.
    frmPaymentSummary &open(const QString &reportType)
    {
        auto &f = get<frmPaymentSummary>();
        f.ReportType = reportType;
        showActive(f);
        return f;
    }

    // Writes both dates without clicking a period option, so PeriodKind stays what the load made
    // it and OK judges the new dates by that kind.
    void setPeriod(frmPaymentSummary &f, const QDate &b, const QDate &e)
    {
        f.dtpBeginningDate->setDate(b);
        f.dtpEndingDate->setDate(e);
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        // Done once for the run; init() resets the forms before each test without registering them
        // again.
        registerAdditionalReportForms();
    }

    void init()
    {
        // Fields such as PeriodKind outlive unload(), as periodOptions() checks, so without this
        // reset a kind chosen in one test would reach the next.
        resetForms();
        m_db.fresh({QStringLiteral(COLLECTION_FIXTURE)});
        programGlobals(QStringLiteral("ZZZ"));
        // The server's date at start-up is today's: the presets end today.
        CurDate = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 08:00:00");
    }

    // QtTest calls this after a failed test too, so the database is closed before the next init()
    // makes a new one.
    void cleanup() { closeDatabase(); }

    // --- what OK prints ---------------------------------------------------------

    void dispatch_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("options"); // A all, S C001, C currently, P previously (in order), F fees
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind"); // the period kind the load presets ("" none)
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<bool>("closes");
        QTest::newRow("payment, all, KQF") << "KQF" << kPayment << "A" << "PaymentReport.rpt" << "" << "" << false << false;
        QTest::newRow("payment, C001") << "ZZZ" << kPayment << "S" << "PaymentReport.rpt" << "" << "" << false << false;
        // The fees box changes a parameter from "0" to "1" and leaves the template as it is.
        QTest::newRow("detailed, fees") << "ZZZ" << kDetailed << "F" << "OverAllCollection.rpt" << "2"
                                        << "Over All Collection Detailed Report" << true << true;
        QTest::newRow("detailed, currently, KQF")
            << "KQF" << kDetailed << "C" << "OverAllCollection_CurrentConfined.rpt" << "2"
            << "Over All Collection Detailed Report" << true << true;
        // Clicked in the order C, P, F: the second confinement box clears the first, so the
        // template for previously confined patients is the one printed. The row after it clicks P,
        // then C, and ends with the other template.
        QTest::newRow("detailed, currently then previously")
            << "ZZZ" << kDetailed << "CPF" << "OverAllCollection_PreviouslyConfined.rpt" << "2"
            << "Over All Collection Detailed Report" << true << true;
        QTest::newRow("detailed, previously then currently")
            << "ZZZ" << kDetailed << "PC" << "OverAllCollection_CurrentConfined.rpt" << "2"
            << "Over All Collection Detailed Report" << true << true;
        // With neither confinement box set, the template covers all patients.
        QTest::newRow("summary") << "KQF" << kSummary << "" << "OverAllCollectionSummary.rpt" << "2"
                                 << "Over All Collection Summary Report" << true << true;
        QTest::newRow("summary, currently") << "ZZZ" << kSummary << "CF" << "OverAllCollectionSummary_CurrentConfined.rpt"
                                            << "2" << "Over All Collection Summary Report" << true << true;
        QTest::newRow("summary, currently then previously")
            << "ZZZ" << kSummary << "CP" << "OverAllCollectionSummary_PreviouslyConfinedVer1.rpt" << "2"
            << "Over All Collection Summary Report" << true << true;
        // The by-year report runs under kind "5", a period that starts on 1 January like kind "1"
        // but has no rule to keep, and its caption is empty.
        QTest::newRow("by year, KQF") << "KQF" << kByYear << "F" << "OverAllCollectionByYear.rpt" << "5" << "" << false
                                      << true;
        QTest::newRow("by month") << "ZZZ" << kByMonth << "" << "OverAllCollectionByMonth.rpt" << "1"
                                  << "Over All Collection Report - By Month" << false << true;
        // Stored in another letter case, it is the same report.
        QTest::newRow("by month, upper case") << "ZZZ" << kByMonth.toUpper() << "" << "OverAllCollectionByMonth.rpt" << "1"
                                              << "Over All Collection Report - By Month" << false << true;
    }
    void dispatch()
    {
        QFETCH(QString, client);
        QFETCH(QString, reportType);
        QFETCH(QString, options);
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(bool, tree);
        QFETCH(bool, closes);
        // Overrides the client init() set, and does so before the window loads. Only "KQF" is
        // asked the export question.
        ClientName = client;
        ScriptedUi ui;
        // Any message is answered with No, so the export question is recorded but no export
        // follows.
        ui.onMessage([](const MessageRequest &) { return Answer::No; });
        auto &f = open(reportType);
        const QDate today = QDate::currentDate();
        // The kind comes from the load alone, as nothing has been clicked yet.
        QCOMPARE(f.PeriodKind, kind);
        QCOMPARE(Text(f.lblTitle), reportType);
        QCOMPARE(Text(f.lblSTitle), reportType);
        // The letters are played as clicks from left to right. Their order matters because the two
        // confinement boxes clear each other.
        for (const QChar o : options) {
            if (o == u'A') {
                f.optOption(0)->click();
            } else if (o == u'S') {
                // The look-up runs when the focus leaves the code box, so the text alone would
                // leave the name empty. Moving the focus to OK fills it, which the comparison
                // below confirms before anything is printed.
                SetFocus(f.txtAccount(0));
                setText(f.txtAccount(0), QStringLiteral("C001"));
                SetFocus(f.optOptions(0));
                QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("ACME CORPORATION"));
            } else if (o == u'C') {
                f.chkCurrent->click();
            } else if (o == u'P') {
                f.chkPrevious->click();
            } else if (o == u'F') {
                f.chkPF->click();
            }
        }
        // The click runs inside print(), which catches the report the window would show along with
        // its template, title and values.
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), file);
        QCOMPARE(p.title, caption);
        QCOMPARE(p.groupTree, tree);
        QCOMPARE(ui.texts().contains(kExport), client == QLatin1String("KQF"));
        // The over-all reports close the window after OK, while the payment summary stays open for
        // another account.
        QCOMPARE(!f.isLoaded(), closes);
        // The period the load preset: this month for the detailed and summary
        // reports, this year otherwise, up to today.
        const QDate begin = kind == QLatin1String("2") ? QDate(today.year(), today.month(), 1)
                            : kind.isEmpty()           ? today
                                                       : QDate(today.year(), 1, 1);
        // The window sends its dates as MM/dd/yyyy text, so the expected ones are put in the same
        // form.
        const QString B = mdy(begin), E = mdy(today);
        QStringList values;
        // The payment template takes eight values: code, address, start, end, company name,
        // company address, the "all" flag and an "N" that is the same in both cases. Under "all"
        // the code and both company fields have to be empty.
        if (file == QLatin1String("PaymentReport.rpt")) {
            if (options.contains(u'A'))
                values = {"", Addr, B, E, "", "", "Y", "N"};
            else
                values = {"C001", Addr, B, E, "ACME CORPORATION", "1 AYALA AVE., MAKATI", "N", "N"};
        } else {
            // The collection templates take six. The detailed report with fees, on 13 April 2024,
            // would get 04/01/2024, 04/13/2024, "1", the company, its address and "2".
            values = {B, E, options.contains(u'F') ? "1" : "0", Co, Addr, kind};
        }
        // The lists are compared whole, so a value added, dropped or moved fails here as well as a
        // wrong one.
        QCOMPARE(p.values, values);
    }

    // What the load shows and selects for each report.
    void load_data()
    {
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<bool>("pf");
        QTest::addColumn<bool>("kinds");
        QTest::addColumn<bool>("all");
        // The payment summary is the only report that lets an account be chosen: "All" is not
        // preset and the account controls are enabled.
        QTest::newRow("payment") << kPayment << false << false << false;
        QTest::newRow("detailed") << kDetailed << true << true << true;
        QTest::newRow("summary") << kSummary << true << true << true;
        // The by-year and by-month reports hide the four period options; their kind follows from
        // the report.
        QTest::newRow("by year") << kByYear << true << false << true;
        QTest::newRow("by month") << kByMonth << true << false << true;
    }
    void load()
    {
        QFETCH(QString, reportType);
        QFETCH(bool, pf);
        QFETCH(bool, kinds);
        QFETCH(bool, all);
        auto &f = open(reportType);
        QCOMPARE(Visible(f.chkPF), pf);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Visible(f.optDate(i)), kinds);
        // One column stands for two sides of the same rule: where "All" is preset, the "Specific"
        // option, the code box and the find button are disabled.
        QCOMPARE(Value(f.optOption(0)) == 1, all);
        QCOMPARE(Enabled(f.optOption(1)), !all);
        QCOMPARE(Enabled(f.txtAccount(0)), !all);
        QCOMPARE(Enabled(f.cmdFind), !all);
        QCOMPARE(f.dtpEndingDate->date(), QDate::currentDate());
    }

    // The period options preset as they are clicked; the kind is kept for
    // the next showing.
    void periodOptions()
    {
        auto &f = open(kDetailed);
        const QDate today = QDate::currentDate();
        // The kind is the option's index plus one, as text: option 0 gives "1", option 3 gives
        // "4".
        struct Case {
            int option;
            QDate begin;
            const char *kind;
        };
        // Weekly starts six days back, which makes seven days with both ends counted. Monthly,
        // this report's own preset at load, comes last, so its dates are checked after the other
        // options have moved them.
        for (const Case &c : {Case{0, QDate(today.year(), 1, 1), "1"}, Case{2, today.addDays(-6), "3"},
                              Case{3, today, "4"}, Case{1, QDate(today.year(), today.month(), 1), "2"}}) {
            f.optDate(c.option)->click();
            QCOMPARE(f.dtpBeginningDate->date(), c.begin);
            QCOMPARE(f.dtpEndingDate->date(), today);
            QCOMPARE(f.PeriodKind, QString::fromLatin1(c.kind));
        }
        // The weekly option is chosen again because the loop ended on monthly. Kind "3" after
        // unload() then shows that the choice is kept, and not the load's "2".
        f.optDate(2)->click();
        f.unload();
        QCOMPARE(f.PeriodKind, QStringLiteral("3"));
    }

    // The main window's five commands open this window, no longer greyed:
    // the over-all reports modeless, the collection report modally.
    void commandsOpenTheWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<bool>("modal");
        // The only command of the five that shows the window modally, so RunMainCommand returns
        // only after the window has closed.
        QTest::newRow("collection report") << "mnuPaymentReport" << kPayment << true;
        QTest::newRow("detail") << "mnuOverCollectionDetail" << kDetailed << false;
        QTest::newRow("summary") << "mnuOverCollectionSummary" << kSummary << false;
        QTest::newRow("by year") << "mnuOverCollectionByYear" << kByYear << false;
        QTest::newRow("by month") << "mnuOverCollectionByMonth" << kByMonth << false;
    }
    void commandsOpenTheWindow()
    {
        QFETCH(QString, command);
        QFETCH(QString, reportType);
        QFETCH(bool, modal);
        QVERIFY(commands::IsCommandAvailable(command));
        ModalScript script;
        QString seen;
        bool shownModal = false;
        // Runs while a modal window is up. It reads the title and then unloads the window; without
        // that the command would never return to the test.
        script.on(QStringLiteral("frmPaymentSummary"), [&](Form &w) {
            shownModal = true;
            seen = Text(static_cast<frmPaymentSummary &>(w).lblTitle);
            w.unload();
        });
        QVERIFY(commands::RunMainCommand(command));
        auto &f = get<frmPaymentSummary>();
        // A modeless window is still open when the command returns, so its title is read here and
        // not in the script.
        if (!modal)
            seen = Text(f.lblTitle);
        // The flag is set only in the script's handler, so a report opened in the wrong mode fails
        // in either direction.
        QCOMPARE(shownModal, modal);
        QCOMPARE(seen, reportType);
        QCOMPARE(f.ReportType, reportType);
        // Closes the modeless window; the modal one was already unloaded by the script.
        f.unload();
    }

    // --- presets and rules --------------------------------------------------------

    void presets_data()
    {
        QTest::addColumn<QString>("kind");
        // Two dates are given to the rule: the day the period is built around and the server's
        // date at start-up. The period ends today only while both lie in the same month of the
        // same year.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("curDate");
        QTest::addColumn<QDate>("begin"); // invalid: no preset
        QTest::addColumn<QDate>("end");
        const QDate apr13 = d("04/13/2024");
        // Both dates are 13 April 2024, so the month starts on the 1st and ends on the 13th, not
        // on the 30th.
        QTest::newRow("monthly, 13 April") << "2" << apr13 << apr13 << d("04/01/2024") << apr13;
        QTest::newRow("yearly") << "1" << apr13 << apr13 << d("01/01/2024") << apr13;
        QTest::newRow("weekly") << "3" << apr13 << apr13 << d("04/07/2024") << apr13;
        // Start and end are the same day.
        QTest::newRow("daily") << "4" << apr13 << apr13 << apr13 << apr13;
        // Kind "5" gets the same preset as kind "1"; the two differ only in the rules
        // PeriodRefusal applies.
        QTest::newRow("year without rule") << "5" << apr13 << apr13 << d("01/01/2024") << apr13;
        // The server's date is of another month: the whole month or year.
        QTest::newRow("monthly, leap February") << "2" << d("02/10/2024") << d("01/31/2024") << d("02/01/2024")
                                                << d("02/29/2024");
        // The whole month depends on the year: 28 days here, 29 in the leap-year row before.
        QTest::newRow("monthly, February") << "2" << d("02/10/2023") << d("01/31/2023") << d("02/01/2023")
                                           << d("02/28/2023");
        // The months differ although the year is the same, and that is enough to take the period
        // to 31 December.
        QTest::newRow("yearly, to the year end") << "1" << d("02/10/2024") << d("01/31/2024") << d("01/01/2024")
                                                 << d("12/31/2024");
        // The same month of another year is another month.
        QTest::newRow("monthly, April of last year") << "2" << apr13 << d("04/13/2023") << d("04/01/2024")
                                                     << d("04/30/2024");
        // Six days before 3 January 2024 is 28 December 2023: the count runs across the year's end
        // without being cut off at 1 January.
        QTest::newRow("weekly, over the year end") << "3" << d("01/03/2024") << d("01/03/2024") << d("12/28/2023")
                                                   << d("01/03/2024");
        // 26 February to 3 March is seven days only because 29 February is among them.
        QTest::newRow("weekly, over the leap day") << "3" << d("03/03/2024") << d("03/03/2024") << d("02/26/2024")
                                                   << d("03/03/2024");
        // A kind without a preset gives no value at all, written here as invalid dates.
        QTest::newRow("unknown kind") << "9" << apr13 << apr13 << QDate() << QDate();
        QTest::newRow("no kind") << "" << apr13 << apr13 << QDate() << QDate();
    }
    void presets()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, today);
        QFETCH(QDate, curDate);
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        const auto p = frmPaymentSummary::PresetFor(kind, today, curDate);
        // Checks both directions: a preset where none is expected fails, and so does a missing
        // one. The dates are compared only when there is a preset to read.
        QCOMPARE(p.has_value(), begin.isValid());
        if (p) {
            QCOMPARE(p->begin, begin);
            QCOMPARE(p->end, end);
        }
    }

    void periodRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("message"); // "" passes, "-" refused without a message
        // The texts are compared in full with what the rule returns, so a changed wording has to
        // be changed here too.
        const QString order = QStringLiteral("Start Date should not be greater than End date.");
        const QString yearStart = QStringLiteral("Start Date should be the beginning of the year (Ex. 01/01/2003).");
        const QString yearEnd = QStringLiteral("End Date should be the last date of the year (Ex. 12/31/2003).");
        const QString sameYear = QStringLiteral("Start Date and End Date should be of the same year.");
        const QString sameMonth = QStringLiteral("Start Date and End Date should be of the same month.");
        const QString monthStart = QStringLiteral("Start Date should be the first day of the month.");
        const QString monthEnd = QStringLiteral("End Date should be last day of the month.");
        const QString week = QStringLiteral("Date difference should not be greater than 7 days.");
        const QString day = QStringLiteral("Start Date and End Date should be of the same day.");
        // Stands for today in nearly all rows. Whether a period may stop before its year or month
        // is over depends on it.
        const QDate apr13 = d("04/13/2024");
        // A start after the end, whatever the kind.
        for (const char *k : {"1", "2", "3", "4", "5", ""})
            QTest::addRow("start after end, kind '%s'", k) << k << d("04/02/2024") << d("04/01/2024") << apr13 << order;
        // Yearly (also the by-month report).
        QTest::newRow("yearly, to today") << "1" << d("01/01/2024") << apr13 << apr13 << "";
        // A past year has to be covered whole: from 1 January to 31 December passes, while the
        // next row stops at 30 June and is refused.
        QTest::newRow("yearly, last year whole") << "1" << d("01/01/2023") << d("12/31/2023") << apr13 << "";
        QTest::newRow("yearly, half of last year") << "1" << d("01/01/2023") << d("06/30/2023") << apr13 << yearEnd;
        // Today is itself the last day of the year, so the end fits as today and as the year's
        // end.
        QTest::newRow("yearly, year end today") << "1" << d("01/01/2024") << d("12/31/2024") << d("12/31/2024") << "";
        // The end fits, so the refusal comes from the start alone.
        QTest::newRow("yearly, from February") << "1" << d("02/01/2024") << apr13 << apr13 << yearStart;
        // The start is a 1 January and the end a 31 December, so each date is right by itself;
        // only the comparison of the two years refuses this.
        QTest::newRow("yearly, over two years") << "1" << d("01/01/2023") << d("12/31/2024") << apr13 << sameYear;
        // Monthly.
        QTest::newRow("monthly, this month to date") << "2" << d("04/01/2024") << d("04/10/2024") << apr13 << "";
        // March is over on 13 April, so its end must be the 31st. The row before may stop on 10
        // April because April is still running.
        QTest::newRow("monthly, half of March") << "2" << d("03/01/2024") << d("03/15/2024") << apr13 << monthEnd;
        QTest::newRow("monthly, leap February") << "2" << d("02/01/2024") << d("02/29/2024") << apr13 << "";
        // In 2024 February ends on the 29th, so the 28th is refused; in 2023, two rows below...
        // the same day passes.
        QTest::newRow("monthly, 28 days of leap February") << "2" << d("02/01/2024") << d("02/28/2024") << apr13 << monthEnd;
        QTest::newRow("monthly, February 2023") << "2" << d("02/01/2023") << d("02/28/2023") << apr13 << "";
        // The day after the end falls in another year, and the month still counts as complete.
        QTest::newRow("monthly, December at the year end") << "2" << d("12/01/2023") << d("12/31/2023") << apr13 << "";
        // The end is right and the start is a day late, so the message is the one about the first
        // day.
        QTest::newRow("monthly, from the second") << "2" << d("03/02/2024") << d("03/31/2024") << apr13 << monthStart;
        // The end lies in the running month, but the start is in March, and that is what the
        // message is about.
        QTest::newRow("monthly, two months") << "2" << d("03/01/2024") << d("04/10/2024") << apr13 << sameMonth;
        // Years are compared as well as months.
        QTest::newRow("monthly, March to March of the next year")
            << "2" << d("03/01/2023") << d("03/31/2024") << apr13 << sameMonth;
        // It is April in both years, but April 2023 is not the running month, so stopping on the
        // 10th is refused.
        QTest::newRow("monthly, part of April last year") << "2" << d("04/01/2023") << d("04/10/2023") << apr13 << monthEnd;
        // Weekly.
        QTest::newRow("weekly, seven days") << "3" << d("04/01/2024") << d("04/07/2024") << apr13 << "";
        // Both ends count: 1 to 7 April is seven days and passes, 1 to 8 April is eight and is
        // refused.
        QTest::newRow("weekly, eight days") << "3" << d("04/01/2024") << d("04/08/2024") << apr13 << week;
        QTest::newRow("weekly, over the leap day") << "3" << d("02/26/2024") << d("03/03/2024") << apr13 << "";
        // From 26 February to 4 March is eight days in a leap year. Counted without 29 February it
        // would be seven and would pass.
        QTest::newRow("weekly, eight days over the leap day") << "3" << d("02/26/2024") << d("03/04/2024") << apr13 << week;
        QTest::newRow("weekly, over the year end") << "3" << d("12/28/2023") << d("01/03/2024") << apr13 << "";
        // Daily.
        QTest::newRow("daily, leap day") << "4" << d("02/29/2024") << d("02/29/2024") << apr13 << "";
        // Two neighbouring days are already too many, even at the end of a month.
        QTest::newRow("daily, two days") << "4" << d("02/28/2024") << d("02/29/2024") << apr13 << day;
        // A year without rule; kinds the window does not know.
        QTest::newRow("no rule, two years") << "5" << d("03/15/2022") << d("02/29/2024") << apr13 << "";
        // Start and end are equal here, so the order rule has nothing to object to and the refusal
        // is due to the kind alone.
        QTest::newRow("no kind") << "" << d("04/01/2024") << d("04/01/2024") << apr13 << "-";
        QTest::newRow("kind 6") << "6" << d("04/01/2024") << d("04/01/2024") << apr13 << "-";
    }
    void periodRules()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QFETCH(QDate, today);
        QFETCH(QString, message);
        // The flag is needed beside the text: an unknown kind is refused with an empty text, which
        // would otherwise look the same as a period that passes.
        bool refused = false;
        const QString said = frmPaymentSummary::PeriodRefusal(kind, begin, end, today, &refused);
        QCOMPARE(refused, !message.isEmpty());
        // "-" stands for a refusal without words, so the text expected for it is empty.
        QCOMPARE(said, message == QLatin1String("-") ? QString() : message);
    }

    // A thirteen-month "monthly" period is refused with the rule's message
    // and icon; nothing prints and the window keeps its values.
    void refusedPeriodKeepsTheWindow()
    {
        ScriptedUi ui;
        auto &f = open(kDetailed);
        const QDate today = QDate::currentDate();
        // On 13 April 2024 this would be 1 April 2023 to 13 April 2024. The month number is the
        // same at both ends, so only a comparison that includes the year refuses it.
        setPeriod(f, QDate(today.year() - 1, today.month(), 1), today);
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(!p.shown);
        QVERIFY(f.isLoaded());
        // The whole list is compared, so a second message, such as the export question, would fail
        // as well.
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Start Date and End Date should be of the same month.")});
        QCOMPARE(ui.last().title, QStringLiteral("Warning!!!"));
        QVERIFY(ui.last().icon == Icon::Critical);
        // The refused dates are still in the window, so the user can correct them without entering
        // both again.
        QCOMPARE(f.dtpBeginningDate->date(), QDate(today.year() - 1, today.month(), 1));
    }

    // --- the account pair -------------------------------------------------------------

    // "All" never prints a code: the code box opens only under "Specific"
    // (reaching "Specific" chooses it), and "All" empties both boxes.
    void allNeverPassesALookedUpCode()
    {
        ScriptedUi ui;
        auto &f = open(kPayment);
        f.optOption(0)->click();
        QVERIFY(!Enabled(f.txtAccount(0)));
        // Reaching the option by focus is enough to choose it, and choosing it enables the code
        // box the previous step found disabled.
        SetFocus(f.optOption(1));
        QCOMPARE(Value(f.optOption(1)), 1);
        QVERIFY(Enabled(f.txtAccount(0)));
        setText(f.txtAccount(0), QStringLiteral("C001"));
        // Leaving the code box starts the look-up that fills the name.
        SetFocus(f.optOptions(0));
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("ACME CORPORATION"));
        Printed p = print([&] { f.optOptions(0)->click(); });
        // Value 0 is the account code and value 6 the "all" flag, in the order dispatch() spells
        // out.
        QCOMPARE(p.values.value(0), QStringLiteral("C001"));
        QCOMPARE(p.values.value(6), QStringLiteral("N"));
        // The window stayed open after the first print, so "All" is clicked with a looked-up
        // account still in the boxes.
        f.optOption(0)->click();
        QCOMPARE(Text(f.txtAccount(0)), QString());
        QCOMPARE(Text(f.txtAccount(1)), QString());
        p = print([&] { f.optOptions(0)->click(); });
        // Besides the code, the company's name (4) and address (5) have to be empty, or the report
        // would carry the heading of the account chosen before.
        QCOMPARE(p.values.value(0), QString());
        QCOMPARE(p.values.value(4), QString());
        QCOMPARE(p.values.value(5), QString());
        QCOMPARE(p.values.value(6), QStringLiteral("Y"));
        QVERIFY(f.isLoaded());
        // Emptying the boxes must not start a look-up either: no call with an empty code reached
        // the server.
        QVERIFY(m_db.sent(QStringLiteral("sp_Zeva_GetAccountName ''")).isEmpty());
    }

    // A code the picker is left without a choice for empties both boxes:
    // nothing of the company looked up before comes back.
    void cancelledPickerCopiesNothingBack()
    {
        ScriptedUi ui;
        auto &f = open(kPayment);
        // A successful look-up comes first, so there is a company name that could wrongly come
        // back after the failed one.
        SetFocus(f.txtAccount(0));
        setText(f.txtAccount(0), QStringLiteral("C001"));
        SetFocus(f.optOptions(0));
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("ACME CORPORATION"));
        SetFocus(f.txtAccount(0));
        // "ACM" is no account's code, and the test scripts no choice for the picker.
        setText(f.txtAccount(0), QStringLiteral("ACM"));
        SetFocus(f.optOptions(0));
        QCOMPARE(Text(f.txtAccount(0)), QString());
        QCOMPARE(Text(f.txtAccount(1)), QString());
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Account Code does not exist...")});
        // The focus was on its way to OK and is brought back to the code box, ready for another
        // entry.
        QCOMPARE(f.activeControl(), static_cast<QObject *>(f.txtAccount(0)));
        // With no code, OK says so and prints nothing.
        ui.clear();
        // The messages were cleared just before, so the one found after this click comes from OK
        // and not from the look-up.
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(!p.shown);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Account Code does not exist...")});
    }

    // A code made of digits is taken as typed, without a look-up.
    void numberCodePasses()
    {
        ScriptedUi ui;
        auto &f = open(kPayment);
        // Put in with events suppressed as a marker. A look-up would replace or empty it, so
        // finding "KEPT" afterwards shows that none touched the name.
        setText(f.txtAccount(1), QStringLiteral("KEPT"), Events::Suppress);
        SetFocus(f.txtAccount(0));
        setText(f.txtAccount(0), QStringLiteral("12345"));
        SetFocus(f.optOptions(0));
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("12345"));
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("KEPT"));
        QVERIFY(ui.texts().isEmpty());
    }

    // The confinement filters exclude each other; both may be clear.
    void confinementFilters()
    {
        auto &f = open(kSummary);
        // Current is set, then previous clears it, then current clears previous, and a last click
        // on current leaves both clear. The boxes behave like options that can also be switched
        // off.
        f.chkCurrent->click();
        f.chkPrevious->click();
        QCOMPARE(Value(f.chkCurrent), 0);
        QCOMPARE(Value(f.chkPrevious), 1);
        f.chkCurrent->click();
        QCOMPARE(Value(f.chkPrevious), 0);
        f.chkCurrent->click();
        QCOMPARE(Value(f.chkCurrent), 0);
        QCOMPARE(Value(f.chkPrevious), 0);
    }

    void cancelCloses()
    {
        auto &f = open(kPayment);
        // The second button of the pair is Cancel; it closes the window without printing.
        f.optOptions(1)->click();
        QVERIFY(!f.isLoaded());
        auto &g = open(kDetailed);
        // The key goes to the control that has the focus, as a typed one would. Where no widget
        // has the focus it goes to the window itself.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : g.window(), Qt::Key_Escape);
        QVERIFY(!g.isLoaded());
    }

    // --- figures -------------------------------------------------------------------------

    // The collection reports' totals are the settlement lines of their
    // period straight from the tables, and the hand-worked figures of
    // reports/golden/collection_fixture.sql.
    void collectionAgreesWithTheLedger_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("pf");
        QTest::addColumn<QString>("confinement");
        // Both figures are fixed numbers, so an error shared by the template and the ledger query
        // still shows.
        QTest::addColumn<QString>("hospital"); // worked by hand
        QTest::addColumn<QString>("total");
        const QDate jun1 = d("06/01/2024"), jun30 = d("06/30/2024");
        // The difference, 11884.81 - 9884.56 = 2000.25, is the professional part of June's lines.
        QTest::newRow("detailed, June") << "OverAllCollection.rpt" << jun1 << jun30 << "1" << "" << "9884.56" << "11884.81";
        // The same period without fees: the total equals the hospital figure.
        QTest::newRow("detailed, June, hospital bill only")
            << "OverAllCollection.rpt" << jun1 << jun30 << "0" << "" << "9884.56" << "9884.56";
        QTest::newRow("detailed, currently confined")
            << "OverAllCollection_CurrentConfined.rpt" << jun1 << jun30 << "1" << "current" << "5999.75" << "8000.00";
        // No fees fall after a discharge in June, so both figures are equal even with fees
        // switched on.
        QTest::newRow("detailed, previously confined")
            << "OverAllCollection_PreviouslyConfined.rpt" << jun1 << jun30 << "1" << "previous" << "3034.56" << "3034.56";
        QTest::newRow("summary, June") << "OverAllCollectionSummary.rpt" << jun1 << jun30 << "1" << "" << "9884.56"
                                       << "11884.81";
        QTest::newRow("summary, currently confined, no fees")
            << "OverAllCollectionSummary_CurrentConfined.rpt" << jun1 << jun30 << "0" << "current" << "5999.75" << "5999.75";
        QTest::newRow("summary, previously confined")
            << "OverAllCollectionSummary_PreviouslyConfinedVer1.rpt" << jun1 << jun30 << "1" << "previous" << "3034.56"
            << "3034.56";
        // The last millisecond of 06/10 is before a discharge at 14:00 of that day.
        QTest::newRow("one day, before the discharge")
            << "OverAllCollection_CurrentConfined.rpt" << d("06/10/2024") << d("06/10/2024") << "1" << "current" << "2500.25"
            << "3000.00";
        // From January on, 6000.25 more hospital collection than in June alone, with the same
        // 2000.25 of fees.
        QTest::newRow("by month, half year") << "OverAllCollectionByMonth.rpt" << d("01/01/2024") << jun30 << "1" << ""
                                             << "15884.81" << "17885.06";
        // Starting a year earlier adds 500.00 to both figures of the half-year row.
        QTest::newRow("by year") << "OverAllCollectionByYear.rpt" << d("01/01/2023") << jun30 << "1" << "" << "16384.81"
                                 << "18385.06";
    }
    void collectionAgreesWithTheLedger()
    {
        QFETCH(QString, file);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, pf);
        QFETCH(QString, confinement);
        QFETCH(QString, hospital);
        QFETCH(QString, total);
        // The period kind is "2" for each template, the by-month and by-year ones included.
        const Run r = runTemplate(file, {mdy(from), mdy(to), pf, Co, Addr, QStringLiteral("2")});
        const QStringList rf = footer(r.csv);
        QVERIFY2(rf.size() >= 4, qPrintable(r.csv));
        // Hospital, fees and total are the last three cells. Counting from the end keeps this
        // independent of how many cells a template prints before them.
        const Currency h = amount(rf.value(rf.size() - 3)), all = amount(rf.value(rf.size() - 1));
        QCOMPARE(h, Currency::parse(hospital));
        QCOMPARE(all, Currency::parse(total));
        // The second check, against the tables: it uses the same dates and confinement but none of
        // the template's own SQL.
        QCOMPARE(h, ledgerCollection(from, to, QStringLiteral("H"), confinement));
        const Currency ledgerFees = ledgerCollection(from, to, QStringLiteral("P"), confinement);
        // The ledger's fees are worked out in either case but belong to the total only when the
        // report was asked for them.
        QCOMPARE(all, pf == QLatin1String("1") ? h + ledgerFees : h);
        if (pf == QLatin1String("1"))
            QCOMPARE(amount(rf.value(rf.size() - 2)), ledgerFees);
        else
            QCOMPARE(rf.value(rf.size() - 2), QString()); // the fees column is not printed
        // Plans are read from SQLite only. A full scan fails the test even when the figures agree.
        if (!testsupport::onPostgres()) {
            const QStringList scans = fullScansOf(r.command);
            QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
        }
    }

    // The confinement reports and the out-patients' lines make the whole.
    void confinementPartsMakeTheWhole()
    {
        const QVariantList june{QStringLiteral("06/01/2024"), QStringLiteral("06/30/2024"), QStringLiteral("1"), Co, Addr,
                                QStringLiteral("2")};
        // Runs the template with June's values, fees included, and returns the last footer cell,
        // the grand total.
        auto total = [&](const QString &file) {
            const QStringList rf = footer(runTemplate(file, june).csv);
            return amount(rf.value(rf.size() - 1));
        };
        // No condition on the bill part, so hospital and professional amounts are both in, as in
        // the totals it is added to.
        const Currency outPatients = testsupport::columnSum(QStringLiteral(
            "SELECT -NetAmount FROM Billing__tbbillopdailyout WHERE LGRP = 'S' AND TransDate >= '2024-06-01 00:00:00.000' "
            "AND TransDate < '2024-07-01 00:00:00.000'"));
        QCOMPARE(outPatients, Currency::parse(QStringLiteral("850.25")));
        // With the figures above: 8000.00 + 3034.56 + 850.25 = 11884.81. A line counted in both
        // confinement reports, or in neither, would break the sum.
        QCOMPARE(total(QStringLiteral("OverAllCollection_CurrentConfined.rpt"))
                     + total(QStringLiteral("OverAllCollection_PreviouslyConfined.rpt")) + outPatients,
                 total(QStringLiteral("OverAllCollection.rpt")));
    }

    // The payment summary's receipts are the receipts table's, its allocated
    // amounts the settlement lines under their numbers up to the period's end.
    void paymentSummaryAgreesWithTheReceipts_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("receipts"); // worked by hand
        QTest::addColumn<QString>("allocated");
        QTest::addColumn<int>("count");
        // C001 and C002 make up six of the eight receipts and 8672.47 of the amount; the other two
        // receipts bring 5300.00.
        QTest::newRow("every account") << "" << "Y" << "13972.47" << "10650.25" << 8;
        QTest::newRow("C001") << "C001" << "N" << "3822.22" << "1000.00" << 3;
        QTest::newRow("C002") << "C002" << "N" << "4850.25" << "4350.25" << 3;
    }
    void paymentSummaryAgreesWithTheReceipts()
    {
        QFETCH(QString, account);
        QFETCH(QString, all);
        QFETCH(QString, receipts);
        QFETCH(QString, allocated);
        QFETCH(int, count);
        // The values follow the order the window sends: code, address, start, end, company name
        // and address, the "all" flag and "N". Name and address are left empty, as only figures
        // are compared.
        const Run r = runTemplate(QStringLiteral("PaymentReport.rpt"),
                                  {account, Addr, QStringLiteral("06/01/2024"), QStringLiteral("06/30/2024"), QString(),
                                   QString(), all, QStringLiteral("N")});
        const QStringList rf = footer(r.csv);
        QVERIFY2(rf.size() >= 4, qPrintable(r.csv));
        // The first printed cell holds the label with the number of receipts, so the count is
        // checked as text.
        QCOMPARE(rf.value(1), QStringLiteral("Total (%1 receipts)").arg(count));
        // Used twice: after SELECT r.Amount for the receipts' sum, and inside the IN list below
        // for their numbers. COALESCE keeps receipts without a status, which a plain comparison
        // with 'C' would drop because NULL is never unequal.
        const QString which = QStringLiteral(" FROM Billing__tbCashORMaster r WHERE r.Transdate >= '2024-06-01 00:00:00.000' "
                                             "AND r.Transdate < '2024-07-01 00:00:00.000' AND COALESCE(r.Status, '') <> 'C'")
                              + (account.isEmpty() ? QString() : QStringLiteral(" AND r.AccountNum = '%1'").arg(account));
        const Currency table = testsupport::columnSum(QStringLiteral("SELECT r.Amount") + which);
        // Only an upper bound on the date: a settlement line dated before June still counts when
        // it carries the number of a June receipt. IN takes each line once, even if two receipts
        // share a number.
        Currency lines;
        for (const char *t : {"Billing__tbbilldailybill", "Billing__tbbillopdailyout"})
            lines += testsupport::columnSum(QStringLiteral("SELECT l.Amount FROM %1 l WHERE l.LGRP = 'S' AND l.TransDate < "
                                          "'2024-07-01 00:00:00.000' AND l.RefNum IN (SELECT r.RefNum%2)")
                               .arg(QString::fromLatin1(t), which));
        QCOMPARE(amount(rf.value(2)), Currency::parse(receipts));
        QCOMPARE(amount(rf.value(2)), table);
        QCOMPARE(amount(rf.value(3)), Currency::parse(allocated));
        QCOMPARE(amount(rf.value(3)), lines);
        // The last figure is what has not been allocated: for all accounts 13972.47 - 10650.25 =
        // 3322.22.
        QCOMPARE(amount(rf.value(4)), table - lines);
        if (!testsupport::onPostgres()) {
            const QStringList scans = fullScansOf(r.command);
            QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
        }
    }
};

QTEST_MAIN(TestPaymentSummary)
#include "test_payment_summary.moc"
