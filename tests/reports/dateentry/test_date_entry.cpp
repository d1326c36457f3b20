// The date-range window and its radiologist twin: every report row by
// window, client and options (template, values, caption, group tree, export
// offer), the pickers' presets, the radiologist code, and the windows
// themselves on reports/golden/dateentry_fixture.sql: the hand-back to the
// statement options, Cancel, a stale report type, the ISIC options, the
// radiologist list, and the data commands read through indexes.

#include "../receivables/QueryPlans.h"
#include "../receivables/ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "program/ProgramWindows.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/DateEntryReports.h"
#include "reports/additional/frmAdditionalReports.h"
#include "reports/additional/frmReportDateEntry.h"
#include "reports/additional/frmReportRadioDateEntry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace receivablefixture;
using dateentry::Window;
using reportkit::ExportOffer;

namespace {

// Checks the date-entry reports in two layers. The first calls reportOf(), Presets() and
// RadiologistCode() directly with table data and opens no window. The second drives the real
// windows on the fixture database and compares what reached the viewer, the opener or the message
// list. init() resets forms, data and client before every test, so a test sets only what differs
// from that. A window's ReportType and Opener are set before each showing that needs them, because
// closing the window clears both.
const QString Co = QStringLiteral("ST. LUKE'S HOSPITAL");
const QString Ad = QStringLiteral("12 Rizal Avenue, Quezon City");
const QString Emp = QStringLiteral("Rosa L. Bautista");
const QString kAsk = QStringLiteral("Do you wish to export the report?");
const QString kAskFile = QStringLiteral("Do you want to export the file?");

// Turns the offer into a short word so that the data rows can hold it as text and a failed
// comparison is readable. Rows that expect no report carry "" here, and rows() returns before it
// compares them.
QString offerName(ExportOffer o)
{
    switch (o) {
    case ExportOffer::None: return QStringLiteral("none");
    case ExportOffer::ClientKQF: return QStringLiteral("KQF");
    case ExportOffer::EveryClient: return QStringLiteral("every");
    case ExportOffer::EveryClientFile: return QStringLiteral("file");
    }
    // Reached only by a value outside the four cases. The empty text it gives matches no row that
    // names a template, so such a value fails the comparison.
    return QString();
}

// Flattens each value to text for comparison with the expected list. This hides the type, since a
// number 1 and the text "1" both give "1"; where the type matters, rows() checks it separately.
QStringList texts(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << v.toString();
    return out;
}

// Builds a request with fixed dates, company, address and user. Cut-off, department, ISIC status
// and radiologist keep the defaults of the struct: rows() fills them in from its data, while the
// tests that walk the openers use them as they are.
dateentry::Inputs inputs(Window w, const QString &type, const QString &client)
{
    dateentry::Inputs in;
    in.window = w;
    in.reportType = type;
    in.client = client;
    in.start = QDate(2024, 6, 1);
    in.end = QDate(2024, 6, 30);
    in.company = Co;
    in.address = Ad;
    in.userName = Emp;
    return in;
}

} // namespace

// Holds the fixture database for the whole run. The slots ending in _data feed the slot of the
// same name, one call for each row, and init() and cleanup() run around every one of those calls.
class TestDateEntry : public QObject {
    Q_OBJECT

    Database m_db;

private slots:
    // Forms are reset first because get<>() hands back a shared window, which would otherwise
    // bring values from the previous test. The client is ZZZ, which gets neither the KQF nor the
    // PZV treatment; a test that needs another client sets ClientName itself.
    void init()
    {
        resetForms();
        m_db.fresh();
        programGlobals(QStringLiteral("ZZZ"));
        registerAdditionalReportForms();
    }
    // Some tests, such as load(), end with the window still loaded, so the reset here takes it
    // down before the next one starts.
    void cleanup() { resetForms(); }

    // --- the report table ------------------------------------------------------

    void rows_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("cutOff");
        QTest::addColumn<bool>("department");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("radiologist");
        QTest::addColumn<QString>("file");   // "" = no row
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<QString>("offer");
        // The window travels through the table as an int, and rows() casts it back to the enum.
        const int D = int(Window::DateEntry), R = int(Window::Radio);
        // The dates of inputs() as the reports receive them: 1 June 2024 becomes the text
        // "06/01/2024", month first.
        const QString S = QStringLiteral("06/01/2024"), E = QStringLiteral("06/30/2024");
        // The plain value list shared by several reports: both dates, then company and address.
        // The other rows spell out their lists because they add, drop or reorder values.
        const QStringList four{S, E, Co, Ad};
        // Nine values in fixed places: the address is second, the start date seventh, a constant
        // "M" eighth and the end date last. The blanks have to stay, since dropping one would
        // shift all that follow.
        QTest::newRow("KRN") << D << "KRN REPORT" << "ZZZ" << false << false << "0" << ""
                             << "DailyOPDChargesBC_KRN.rpt" << QStringList{"", Ad, "", "", "", "", S, "M", E}
                             << "Daily Charges" << false << "KQF";
        // This type is served by both windows with the same template and values, unlike the
        // radiologist and ISIC types below.
        QTest::newRow("KRN, radiologist window") << R << "KRN REPORT" << "KQF" << false << false << "0" << ""
                                                 << "DailyOPDChargesBC_KRN.rpt"
                                                 << QStringList{"", Ad, "", "", "", "", S, "M", E} << "Daily Charges"
                                                 << false << "KQF";
        QTest::newRow("radiologist") << R << "Radio Report" << "ZZZ" << false << false << "0" << "R01"
                                     << "RadiologistPatientList.rpt" << QStringList{"R01", S, E, "XR"}
                                     << "Radiologist PatientList" << false << "KQF";
        // Without a code the first value is still passed, as empty text, so the dates keep their
        // places.
        QTest::newRow("radiologist, every one") << R << "Radio Report" << "KQF" << false << false << "0" << ""
                                                << "RadiologistPatientList.rpt" << QStringList{"", S, E, "XR"}
                                                << "Radiologist PatientList" << false << "KQF";
        // The window is part of the lookup: the same type and code that give a report in the
        // radiologist window give nothing here.
        QTest::newRow("radiologist report in the date window: none") << D << "Radio Report" << "ZZZ" << false << false
                                                                     << "0" << "R01" << "" << QStringList{} << ""
                                                                     << false << "";
        // The last column is the rule attached to the report, not the outcome for this client: the
        // client is ZZZ and the offer still reads "KQF". Who really gets asked is checked in
        // exportQuestions().
        QTest::newRow("transmitted SOA summary") << D << "TRANSMITTED SOA - SUMMARY" << "ZZZ" << false << false << "0"
                                                 << "" << "ListOfTransmittedSOA.rpt" << four
                                                 << "List of Transmitted SOA" << false << "KQF";
        QTest::newRow("transmitted SOA detailed") << D << "TRANSMITTED SOA - DETAILED" << "KQF" << false << false << "0"
                                                  << "" << "ListOfTransmittedSOADetailed.rpt" << four
                                                  << "List of Transmitted SOA" << false << "KQF";
        // The cut-off flag is the integer 1 / 0; the radiologist window has no box.
        QTest::newRow("transmittal aging, cut-off") << D << "TRANSMITTAL AGING" << "ZZZ" << true << false << "0" << ""
                                                    << "TransmittalAging.rpt" << QStringList{S, E, Co, Ad, Emp, "1"}
                                                    << "Aging - Transmitted Accounts (Summary)" << false << "KQF";
        // The client changes the offer, not the report: for PZV the same template and values come
        // with "every" in place of "KQF".
        QTest::newRow("transmittal aging, PZV asks too") << D << "TRANSMITTAL AGING" << "PZV" << false << false << "0"
                                                         << "" << "TransmittalAging.rpt"
                                                         << QStringList{S, E, Co, Ad, Emp, "0"}
                                                         << "Aging - Transmitted Accounts (Summary)" << false << "every";
        QTest::newRow("transmittal aging detailed, PZV") << D << "TRANSMITTAL AGING - DETAILED" << "PZV" << true << false
                                                         << "0" << "" << "TransmittalAgingDetailed.rpt"
                                                         << QStringList{S, E, Co, Ad, Emp, "1"}
                                                         << "Aging - Transmitted Accounts (Detailed)" << false << "every";
        // The cut-off input is true here, yet the sixth value is "0", because the flag is taken
        // only from the date window.
        QTest::newRow("transmittal aging, radiologist window: flag 0")
            << R << "TRANSMITTAL AGING - DETAILED" << "ZZZ" << true << false << "0" << "" << "TransmittalAgingDetailed.rpt"
            << QStringList{S, E, Co, Ad, Emp, "0"} << "Aging - Transmitted Accounts (Detailed)" << false << "KQF";
        // The third value is an empty text between the dates and the company. This report is also
        // the one that opens with the group tree.
        QTest::newRow("HMO ledger: tree, file offer") << D << "HMO LEDGER" << "ZZZ" << false << false << "0" << ""
                                                      << "TransmittedOutstandingBalances.rpt"
                                                      << QStringList{S, E, "", Co, Ad, Emp} << "HMO LEDGER" << true
                                                      << "file";
        // PZV widens the offer on the aging reports only; here the file offer stays as it is for
        // other clients.
        QTest::newRow("HMO ledger, PZV: no second offer") << D << "HMO LEDGER" << "PZV" << false << false << "0" << ""
                                                          << "TransmittedOutstandingBalances.rpt"
                                                          << QStringList{S, E, "", Co, Ad, Emp} << "HMO LEDGER" << true
                                                          << "file";
        // Types are matched with case, so a command has to store the selector exactly as the table
        // spells it.
        QTest::newRow("hmo ledger in lower case: none") << D << "hmo ledger" << "ZZZ" << false << false << "0" << ""
                                                        << "" << QStringList{} << "" << false << "";
        // Blanks are not trimmed either: one extra character at the end means no report.
        QTest::newRow("HMO LEDGER with a trailing blank: none") << D << "HMO LEDGER " << "ZZZ" << false << false << "0"
                                                                << "" << "" << QStringList{} << "" << false << "";
        // An empty caption is a valid result and differs from having no row, because the template
        // and its four values are still there.
        QTest::newRow("allocated hospital bill: no caption") << D << "ALLOCATED HOSPITAL BILL PAYMENTS" << "ZZZ" << false
                                                            << false << "0" << "" << "SummaryOfHospitalBillPayments.rpt"
                                                            << four << "" << false << "KQF";
        QTest::newRow("allocated hospital bill detailed")
            << D << "ALLOCATED HOSPITAL BILL PAYMENTS - DETAILED" << "ZZZ" << false << false << "0" << ""
            << "SummaryOfHospitalBillPaymentsDetailed.rpt" << four << "Summary of Allocated Hospital Bill Payments"
            << false << "KQF";
        // The receivable date-range window's seven-value list: every account, no signatures.
        QTest::newRow("PF allocated") << D << "PF ALLOCATED PAYMENTS" << "PZV" << false << false << "0" << ""
                                      << "DoctorsAllocatedPayment.rpt" << QStringList{S, E, "", Co, Ad, "", ""}
                                      << "Summary of Allocated Prof. Fee" << false << "file";
        // The status chosen in the window goes through unchanged as the third value, here "2".
        QTest::newRow("ISIC") << D << "ISIC Report" << "ZZZ" << false << false << "2" << "" << "ISICCharges.rpt"
                              << QStringList{S, E, "2", Co, Ad} << "ISIC Charges Report" << false << "KQF";
        // The department box swaps the template only; the five values keep their order.
        QTest::newRow("ISIC by department") << D << "ISIC Report" << "KQF" << false << true << "1" << ""
                                            << "ISICChargesByDepartment.rpt" << QStringList{S, E, "1", Co, Ad}
                                            << "ISIC Charges Report" << false << "KQF";
        QTest::newRow("ISIC ver 2") << D << "ISIC Report Ver 2" << "ZZZ" << false << false << "0" << ""
                                    << "ISICCHARGESV1.rpt" << QStringList{S, E, "0", Co, Ad} << "ISIC Charges Report"
                                    << false << "KQF";
        QTest::newRow("ISIC in the radiologist window: none") << R << "ISIC Report" << "ZZZ" << false << false << "0"
                                                              << "" << "" << QStringList{} << "" << false << "";
        // An empty type must find no report, since that is how OK knows to hand the dates back to
        // the opener instead of printing.
        QTest::newRow("empty: none (the hand-back)") << D << "" << "ZZZ" << false << false << "0" << "" << ""
                                                     << QStringList{} << "" << false << "";
    }
    void rows()
    {
        QFETCH(int, window);
        QFETCH(QString, type);
        QFETCH(QString, client);
        QFETCH(bool, cutOff);
        QFETCH(bool, department);
        QFETCH(QString, status);
        QFETCH(QString, radiologist);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        QFETCH(bool, tree);
        QFETCH(QString, offer);
        // inputs() sets the common part, and the four options that vary by row are laid over it
        // before the lookup.
        dateentry::Inputs in = inputs(Window(window), type, client);
        in.cutOff = cutOff;
        in.department = department;
        in.isicStatus = status;
        in.radiologist = radiologist;
        const auto r = dateentry::reportOf(in);
        // Compared before anything is read from the result. A row with an empty file expects no
        // report and stops at the return below, so the remaining checks can dereference it.
        QCOMPARE(r.has_value(), !file.isEmpty());
        if (!r)
            return;
        QCOMPARE(r->templateName, file);
        QCOMPARE(texts(r->params), values);
        QCOMPARE(r->caption, caption);
        QCOMPARE(r->groupTree, tree);
        QCOMPARE(offerName(r->exportOffer), offer);
        // Holds for every report in the table: printing leaves the window open, which
        // okPrintsAndStays() then checks on the real one.
        QVERIFY(!r->closesWindow);
        // The flag is the sixth value and has to be a short integer. texts() would show "1" for a
        // string as well, so only this check notices a changed type.
        if (type.startsWith(QLatin1String("TRANSMITTAL AGING")))
            QCOMPARE(r->params.at(5).typeId(), int(QMetaType::Short));
    }

    // Every selector a command stores has a row in the window it opens.
    void everyOpenerHasARow()
    {
        // Walks the list of openers itself, so a newly added command is checked without touching
        // this test. A failure names the type that has no report.
        for (const dateentry::Opener &o : dateentry::openers())
            QVERIFY2(dateentry::reportOf(inputs(o.window, o.reportType, QStringLiteral("ZZZ"))),
                     qPrintable(o.reportType));
    }

    void presets_data()
    {
        QTest::addColumn<int>("formType");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start"); // invalid: not preset
        QTest::addColumn<QDate>("end");
        const QDate t(2024, 6, 18);
        QTest::newRow("1: today") << 1 << t << t << t;
        QTest::newRow("5: today") << 5 << t << t << t;
        QTest::newRow("6: today") << 6 << t << t << t;
        // Seven days back from today, across the year end: 3 January 2024 less 7 days is 27
        // December 2023. The end stays on today.
        QTest::newRow("2 on 3 January: last December") << 2 << QDate(2024, 1, 3) << QDate(2023, 12, 27) << QDate(2024, 1, 3);
        // Type 3 covers the whole half-year that holds today. 30 June is the last day that still
        // gives January to June.
        QTest::newRow("3 on 30 June: first half") << 3 << QDate(2024, 6, 30) << QDate(2024, 1, 1) << QDate(2024, 6, 30);
        QTest::newRow("3 on 1 June: first half") << 3 << QDate(2024, 6, 1) << QDate(2024, 1, 1) << QDate(2024, 6, 30);
        // One day after the boundary the range jumps to July to December, so the end date can lie
        // well after today.
        QTest::newRow("3 on 1 July: second half") << 3 << QDate(2024, 7, 1) << QDate(2024, 7, 1) << QDate(2024, 12, 31);
        // Type 4 runs from the first of the month to today, not to the month's end. On 1 March
        // both dates are therefore 1 March.
        QTest::newRow("4 on the 1st: one day") << 4 << QDate(2024, 3, 1) << QDate(2024, 3, 1) << QDate(2024, 3, 1);
        QTest::newRow("4 on the 29th of February") << 4 << QDate(2024, 2, 29) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // A form type without a preset makes Presets() return false and leaves both dates as they
        // were, which the invalid dates stand for.
        QTest::newRow("7: not preset") << 7 << t << QDate() << QDate();
        QTest::newRow("0: not preset") << 0 << t << QDate() << QDate();
    }
    void presets()
    {
        QFETCH(int, formType);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // Both start invalid, so a type that presets nothing must leave them invalid to match its
        // row.
        QDate s, e;
        // The return value says whether the dates were set, and a valid expected start marks the
        // rows where they should be.
        QCOMPARE(dateentry::Presets(formType, today, s, e), start.isValid());
        QCOMPARE(s, start);
        QCOMPARE(e, end);
    }

    // The code is what stands before the first "-"; a typed code without
    // one is taken whole and never fails; the empty entry is every radiologist.
    void radiologistCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("an entry") << "R01-REYES, JOSE M." << "R01";
        QTest::newRow("a name with a dash") << "R02-CRUZ-PAZ" << "R02";
        // Only the first dash counts, so a code that contains one is shortened: "R-02-CRUZ, PAZ"
        // gives "R", not "R-02".
        QTest::newRow("a code with a dash is cut") << "R-02-CRUZ, PAZ" << "R";
        // Blanks around a typed code are removed: " R07 " becomes "R07".
        QTest::newRow("typed without a dash") << " R07 " << "R07";
        QTest::newRow("the empty entry") << "" << "";
        // Nothing stands before the dash, so the code is empty, the same result as for the empty
        // entry.
        QTest::newRow("a dash first") << "-CRUZ" << "";
    }
    void radiologistCode()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(dateentry::RadiologistCode(text), code);
    }

    // --- the windows --------------------------------------------------------------

    // The load: pickers by FormType (CurDate 06/30/2024), cut-off box hidden,
    // ISIC options only for "ISIC Report", "Paid ISIC" chosen, CloseForm false.
    void load()
    {
        auto &d = get<frmReportDateEntry>();
        d.ReportType = QStringLiteral("ISIC Report");
        d.FormType = 4;
        // Set to true beforehand so that the false expected after loading can only come from the
        // load itself.
        d.CloseForm = true;
        d.load();
        QCOMPARE(d.dtStartDate->date(), QDate(2024, 6, 1));
        QCOMPARE(d.dtEndDate->date(), QDate(2024, 6, 30));
        QVERIFY(!d.CloseForm);
        QVERIFY(!Visible(d.chkCutOff));
        QVERIFY(Visible(d.chkDepartment));
        QVERIFY(Visible(d.optPostedISIC));
        QCOMPARE(Value(d.optPaidISIC), 1);
        QCOMPARE(d.caption(), QString());
        QCOMPARE(Text(d.control(QStringLiteral("lblTitle"))), QStringLiteral("Enter Report Date"));
        QCOMPARE(Text(d.Label1(0)), QStringLiteral("From"));
        QCOMPARE(Caption(d.cmdOptions(0)), QStringLiteral("&OK"));
        // Pickers and option visibility are settled while loading, so the window has to be
        // unloaded before another type can be tried on it. Unloading also clears ReportType, which
        // is why it is set again.
        d.unload();
        d.ReportType = QStringLiteral("ISIC Report Ver 2");
        // With the current date at 30 June 2024, type 3 gives the first half-year, 1 January to 30
        // June.
        d.FormType = 3;
        d.load();
        QCOMPARE(d.dtStartDate->date(), QDate(2024, 1, 1));
        QCOMPARE(d.dtEndDate->date(), QDate(2024, 6, 30));
        // The ISIC options depend on the exact type: "ISIC Report Ver 2" begins with the same
        // words and still hides them.
        QVERIFY(!Visible(d.chkDepartment));
        QVERIFY(!Visible(d.optUnpaidISIC));
    }

    // OK prints the row and the window stays, values kept, OK again prints
    // again; the ISIC status and department box reach the row, and a later
    // "Ver 2" showing passes "0" whatever was chosen before.
    void okPrintsAndStays()
    {
        ScriptedUi ui;
        auto &d = get<frmReportDateEntry>();
        d.ReportType = QStringLiteral("ISIC Report");
        d.FormType = 1;
        showActive(d);
        // FormType 1 sets both pickers to the current date, 30 June 2024. Only the start has to
        // move to get the June range expected below.
        d.dtStartDate->setDate(QDate(2024, 6, 1));
        setValue(d.optPostedISIC, 1);
        // The option buttons exclude each other: choosing posted has cleared the paid option that
        // was on after loading.
        QCOMPARE(Value(d.optPaidISIC), 0);
        setValue(d.chkDepartment, 1);
        Printed p = print([&] { d.cmdOptions(0)->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("ISICChargesByDepartment.rpt"));
        // Only the dates and the status are compared here; company and address are covered by
        // rows().
        QCOMPARE(p.values.mid(0, 3), (QStringList{"06/01/2024", "06/30/2024", "2"}));
        QCOMPARE(p.title, QStringLiteral("ISIC Charges Report"));
        QVERIFY(!p.groupTree);
        QVERIFY(d.isLoaded());
        QCOMPARE(d.dtStartDate->date(), QDate(2024, 6, 1));
        // Changed in the window left open by the first OK, with no new showing in between. The
        // statuses seen by the report are "2" for posted and "1" for unpaid.
        setValue(d.optUnpaidISIC, 1);
        p = print([&] { d.cmdOptions(0)->click(); });
        QCOMPARE(p.values.value(2), QStringLiteral("1"));
        QVERIFY(ui.texts().isEmpty()); // client ZZZ: no export question
        // Cancel unloads the window, which also clears the type, so the next showing has to store
        // its own.
        d.cmdOptions(1)->click();
        QVERIFY(!d.isLoaded());
        d.ReportType = QStringLiteral("ISIC Report Ver 2");
        d.show();
        p = print([&] { d.cmdOptions(0)->click(); });
        QCOMPARE(p.templateName(), QStringLiteral("ISICCHARGESV1.rpt"));
        // Unpaid was the last choice, worth "1". A "0" here shows that it did not carry over into
        // the new showing.
        QCOMPARE(p.values.value(2), QStringLiteral("0"));
    }

    // The export offers as the user meets them: KQF is asked on every
    // report row but the two file offers; PZV only on the transmittal aging;
    // the file offer whatever the client, never both.
    void exportQuestions_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("asked");
        // Each row pairs a client with a report, and the last column lists the questions expected
        // in order. An empty list means that the report opens with no question at all.
        QTest::newRow("KQF, transmitted SOA") << "KQF" << "TRANSMITTED SOA - SUMMARY" << QStringList{kAsk};
        QTest::newRow("PZV, transmitted SOA") << "PZV" << "TRANSMITTED SOA - SUMMARY" << QStringList{};
        QTest::newRow("PZV, transmittal aging") << "PZV" << "TRANSMITTAL AGING" << QStringList{kAsk};
        QTest::newRow("ZZZ, transmittal aging") << "ZZZ" << "TRANSMITTAL AGING" << QStringList{};
        QTest::newRow("ZZZ, HMO ledger") << "ZZZ" << "HMO LEDGER" << QStringList{kAskFile};
        // KQF is asked on ordinary reports, but the file offer replaces that question here, so the
        // list has one entry and not two.
        QTest::newRow("KQF, PF allocated") << "KQF" << "PF ALLOCATED PAYMENTS" << QStringList{kAskFile};
    }
    void exportQuestions()
    {
        QFETCH(QString, client);
        QFETCH(QString, type);
        QFETCH(QStringList, asked);
        // Replaces the ZZZ set by init(). It has to happen before OK, since the offer is decided
        // from the client when the report is printed.
        ClientName = client;
        ScriptedUi ui;
        // Answers No to whatever is asked, however often. A second, unexpected question would make
        // the list of texts longer and fail the comparison.
        ui.onMessage([](const MessageRequest &) { return Answer::No; });
        auto &d = get<frmReportDateEntry>();
        d.ReportType = type;
        d.show();
        const Printed p = print([&] { d.cmdOptions(0)->click(); });
        QVERIFY(p.shown); // No still shows the report
        QCOMPARE(ui.texts(), asked);
    }

    // The cut-off box counts only where a command showed it: the same
    // ticked state passes 0 when the box was left hidden.
    void cutOffOnlyWhenShown()
    {
        auto &d = get<frmReportDateEntry>();
        d.ReportType = QStringLiteral("TRANSMITTAL AGING");
        d.load();
        // load() has hidden the box by now; ticking it does not make it visible, which gives the
        // ticked but hidden state the test needs.
        setValue(d.chkCutOff, 1);
        // inputs() gathers the controls into the request for reportOf(), and it reads the tick
        // together with the visibility of the box.
        QCOMPARE(d.inputs().cutOff, false);
        setVisible(d.chkCutOff, true);
        QCOMPARE(d.inputs().cutOff, true);
        // The window is already loaded, so show() does not load it again. A second load would hide
        // the box and the flag would come out as 0.
        const Printed p = print([&] {
            d.show();
            d.cmdOptions(0)->click();
        });
        QCOMPARE(p.values.value(5), QStringLiteral("1"));
    }

    // The range dialog of the statement options: with no report type OK
    // hands the range back as "MM/dd/yyyy" and closes; Cancel, Escape or
    // closing the window leave the opener's dates alone and say so
    // (Cancelled), so the opener prints nothing, also after an earlier
    // showing that ended with OK.
    void handBackAndCancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "ok";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("closed") << "close";
    }
    void handBackAndCancel()
    {
        QFETCH(QString, how);
        // The range is handed back through the properties StartDate and EndDate, set by name, so a
        // plain QObject is enough to play the opener.
        QObject opener;
        // Dates far from anything the pickers hold, so an untouched opener can be told from one
        // that was written to.
        opener.setProperty("StartDate", QStringLiteral("01/01/2020"));
        opener.setProperty("EndDate", QStringLiteral("01/02/2020"));
        auto &d = get<frmReportDateEntry>();
        // An earlier showing handed a range back to another window.
        QObject earlier;
        d.Opener = &earlier;
        d.show();
        d.cmdOptions(0)->click();
        // The state left by OK. The Cancel, Escape and close rows below have to turn this to true,
        // so a stale false would show.
        QVERIFY(!d.Cancelled);
        d.FormType = 1;
        // Set again because the earlier showing dropped its opener when it closed.
        d.Opener = &opener;
        // The window has to be active, since the Escape row sends its key to the widget that has
        // the focus.
        showActive(d);
        d.dtStartDate->setDate(QDate(2024, 6, 2));
        d.dtEndDate->setDate(QDate(2024, 6, 29));
        if (how == QLatin1String("ok"))
            d.cmdOptions(0)->click();
        else if (how == QLatin1String("cancel"))
            d.cmdOptions(1)->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(d.window()->focusWidget(), Qt::Key_Escape);
        else
            d.window()->close();
        QVERIFY(!d.isLoaded());
        const bool ok = how == QLatin1String("ok");
        // Cancelled covers all three ways of leaving without OK, so this is the flag an opener has
        // to test.
        QCOMPARE(d.Cancelled, !ok);
        // CloseForm is narrower: only the Cancel button sets it, while Escape and closing the
        // window leave it false.
        QCOMPARE(d.CloseForm, how == QLatin1String("cancel"));
        QCOMPARE(opener.property("StartDate").toString(), ok ? QStringLiteral("06/02/2024") : QStringLiteral("01/01/2020"));
        QCOMPARE(opener.property("EndDate").toString(), ok ? QStringLiteral("06/29/2024") : QStringLiteral("01/02/2020"));
        // Dates edited in the pickers are not taken over by a cancel: StartDate() still gives
        // 06/30/2024, not the 06/02/2024 entered above.
        QCOMPARE(d.StartDate(), ok ? QStringLiteral("06/02/2024") : QStringLiteral("06/30/2024"));
    }

    // A report command's type never outlives its showing: an opener that
    // stores none afterwards (the statement options) gets the hand-back, not
    // the HMO ledger, and the window forgets its opener as well.
    void staleReportType()
    {
        auto &d = get<frmReportDateEntry>();
        d.ReportType = QStringLiteral("HMO LEDGER");
        d.show();
        d.cmdOptions(1)->click();
        // Closing clears the type, whichever report was meant. The second showing relies on this,
        // as it stores none.
        QCOMPARE(d.ReportType, QString());
        QObject opener;
        d.FormType = 1;
        d.Opener = &opener;
        d.show();
        bool printed = false;
        ModalScript modal;
        // The handler watches for a viewer that should not appear. If one did, it would be closed
        // at once, so the test would fail on the flag and not hang in a modal window.
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            printed = true;
            w.unload();
        });
        d.dtStartDate->setDate(QDate(2024, 6, 3));
        d.dtEndDate->setDate(QDate(2024, 6, 4));
        d.cmdOptions(0)->click();
        QVERIFY(!printed);
        QVERIFY(!d.isLoaded());
        QCOMPARE(opener.property("StartDate").toString(), QStringLiteral("06/03/2024"));
        // The opener here is a local object, so a window that kept pointing to it would outlive
        // it.
        QVERIFY(!d.Opener);
    }

    // The radiologist window: the list read at each showing (an empty first
    // entry, "code-name" in the procedure's order, a row without a code left
    // out); the code passed is the box's as it stands.
    void radiologistWindow()
    {
        // Added before the window is shown, because the list is read at that moment. The row has
        // an empty code, so it must not appear among the entries.
        SharedConnectionPtr()->execute("INSERT INTO radiology..tbRadiologist (code, Description, DoctorID) VALUES ('', 'NO CODE', NULL)");
        auto &r = get<frmReportRadioDateEntry>();
        r.ReportType = QStringLiteral("Radio Report");
        r.FormType = 1;
        showActive(r);
        // This window has no cut-off box, which is why its aging row in the table above passes 0.
        QVERIFY(!r.hasControl(QStringLiteral("chkCutOff")));
        QComboBox *box = r.cboRadiologists;
        QVERIFY(box->isEditable());
        QVERIFY(box->isEnabled());
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        // The order is not by code: R02 stands before R01. Index 0 is the empty entry, so the
        // coded entries start at 1.
        QCOMPARE(entries, (QStringList{"", "R02-CRUZ, PAZ", "R01-REYES, JOSE M."}));
        r.dtStartDate->setDate(QDate(2024, 6, 1));
        // Index 2 is "R01-REYES, JOSE M."; the part before the dash, R01, becomes the first value
        // of the report.
        setListIndex(box, 2);
        Printed p = print([&] { r.cmdOptions(0)->click(); }, true);
        QCOMPARE(p.templateName(), QStringLiteral("RadiologistPatientList.rpt"));
        QCOMPARE(p.values, (QStringList{"R01", "06/01/2024", "06/30/2024", "XR"}));
        QCOMPARE(p.title, QStringLiteral("Radiologist PatientList"));
        // The printed text is checked too, not just the values: P4101 belongs in the list for R01
        // and 2103 does not. With the empty entry below, 2103 does appear.
        QVERIFY(p.csv.contains(QStringLiteral("P4101")));
        QVERIFY(!p.csv.contains(QStringLiteral("2103")));
        // "All" after a code: the empty entry passes no code.
        setListIndex(box, 0);
        p = print([&] { r.cmdOptions(0)->click(); }, true);
        QCOMPARE(p.values.value(0), QString());
        QVERIFY(p.csv.contains(QStringLiteral("2103")));
        // A typed code without a "-".
        setText(box, QStringLiteral("R02"));
        p = print([&] { r.cmdOptions(0)->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.values.value(0), QStringLiteral("R02"));
        // The ISIC reports are not served here.
        ScriptedUi ui;
        // Changed while the window is open: OK reads the type at each click, finds no report for
        // this window and shows a message instead of the viewer.
        r.ReportType = QStringLiteral("ISIC Report");
        p = print([&] { r.cmdOptions(0)->click(); });
        QVERIFY(!p.shown);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("There is no report for \"ISIC Report\" in this window.")});
    }

    // The additional-reports window's commands reach the two windows: the
    // radiologist report is no longer greyed and opens its window modally
    // with "Radio Report" and FormType 1; the ISIC reports open the date
    // window.
    void hubCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("type");
        QTest::newRow("radiologist report") << "mnuRadRep" << "frmReportRadioDateEntry" << "Radio Report";
        QTest::newRow("ISIC") << "mnuISIC" << "frmReportDateEntry" << "ISIC Report";
        QTest::newRow("ISIC by discharge date") << "mnuISICVer2" << "frmReportDateEntry" << "ISIC Report Ver 2";
    }
    void hubCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, type);
        InstallTopServices();
        registerAdditionalReportForms();
        auto &hub = get<frmAdditionalReports>();
        hub.load();
        // The menu command is looked up by name among the hub's controls. The cast gives null if
        // there is none or if it is not an action, and the check after it stops the test there.
        auto *action = qobject_cast<QAction *>(hub.control(command));
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        QString shownType;
        int shownForm = 0;
        bool modal = false;
        ModalScript script;
        // A modal window holds up trigger() until it is closed, so everything is read inside this
        // handler. The type is copied before Cancel is clicked, because closing clears it.
        script.on(window, [&](Form &w) {
            auto &d = static_cast<DateEntryWindow &>(w);
            shownType = d.ReportType;
            shownForm = d.FormType;
            modal = w.isShownModal();
            d.cmdOptions(1)->click();
        });
        action->trigger();
        QCOMPARE(shownType, type);
        // FormType 1 presets both pickers to the current date, for all three commands.
        QCOMPARE(shownForm, 1);
        QVERIFY(modal);
    }

    // Every data command of the window's templates reads the large tables
    // through an index.
    void readsThroughIndexes_data()
    {
        QTest::addColumn<QString>("type");
        // Takes its rows from the same list of openers as everyOpenerHasARow(), so each report a
        // command can open has its queries examined.
        for (const dateentry::Opener &o : dateentry::openers())
            QTest::newRow(qPrintable(o.reportType)) << o.reportType;
    }
    void readsThroughIndexes()
    {
        if (testsupport::onPostgres())
            QSKIP("the embedded server's query plans; PostgreSQL plans its own");
        QFETCH(QString, type);
        dateentry::Inputs in = inputs(Window::DateEntry, type, QStringLiteral("ZZZ"));
        // The radiologist report exists only in the radiologist window; with the date window the
        // lookup below would find nothing.
        if (type == QLatin1String("Radio Report"))
            in.window = Window::Radio;
        const auto run = dateentry::reportOf(in);
        QVERIFY(run);
        sqlite3 *db = SharedConnectionPtr()->session().handle();
        Captured c;
        // Records the text of every statement that the report runs on this connection. The list it
        // writes to is a local, so the trace must end before this function returns.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, capture, &c);
        ReportRunner runner;
        runner.open(reportkit::ReportPath(run->templateName), run->params);
        report::ConnectionDataSource source(SharedConnection());
        // Running the report sends its data commands, which is what fills the list of statements.
        auto doc = runner.report()->run(source);
        // Switched off before the check below, which can leave the function early, and before the
        // plans are queried on the same connection, so those queries do not join the list being
        // walked.
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        QVERIFY(doc);
        // Scans are collected over all statements, each with its SQL, so one failure shows every
        // query that needs an index. Statements that do not begin with SELECT are passed over.
        QStringList failures;
        for (const QString &sql : std::as_const(c.sql))
            if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                if (const QStringList scans = fullScans(db, sql, QStringLiteral("o|d|e|i|d2|i2"));
                    !scans.isEmpty())
                    failures << scans.join(QLatin1String("; ")) + QLatin1String("\n    ") + sql;
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

// Supplies main() and runs the slots. The include after it brings in the generated meta-object
// code, which a Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_MAIN(TestDateEntry)
#include "test_date_entry.moc"
