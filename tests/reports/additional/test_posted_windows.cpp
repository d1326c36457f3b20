// The posted-transactions / refund-voucher window, the employees' medicines
// window and the transactions-by-revenue window driven by their controls on
// the receivable fixture and reports/golden/posted_fixture.sql: what each OK
// hands to the viewer (template, values, subreport, caption, export
// question, window closed or not), the code checks, the mended faults, the
// figures against the ledger lines and the plans of the data commands.

#include "../receivables/QueryPlans.h"
#include "../receivables/ReceivableFixture.h"
#include "tests/support/LastReport.h"
#include "tests/support/TestEngine.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/report/Error.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "program/commands/MainCommands.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmEmployeesMeds.h"
#include "reports/additional/frmListOfPostedTransactions.h"
#include "reports/additional/frmTransactionReport.h"
#include "tests/support/TestLooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::LastReport;
using testsupport::LastReportDocument;

using namespace forms;
using namespace receivablefixture;

namespace {
const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");
const QString kExport = QStringLiteral("Do you wish to export the report?");
const QString kPostedType = QStringLiteral("List of Posted Transactions");
const QString kRefundType = QStringLiteral("Refund Voucher");
const QString kToday = QStringLiteral("06/30/2024"); // CurDate of the fixture's globals

// What the viewer got, with the values of the subreport "Summary" when the
// report has one.
struct Shown {
    Printed p;
    QStringList summary;
    bool closedFirst = false;
};

template <class Click>
Shown showReport(Form &window, Click click, bool withCsv = false)
{
    ModalScript modal;
    Shown s;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
        s.closedFirst = !window.isLoaded();
        s.p.shown = true;
        s.p.title = w.caption();
        if (LastReport()) {
            s.p.file = LastReport()->fileName();
            for (int i = 0; i < LastReport()->parameterCount(); ++i)
                s.p.values << LastReport()->parameterValue(i).toString();
            try {
                report::Report &sub = LastReport()->subreport(QStringLiteral("Summary"));
                for (int i = 0; i < sub.parameterCount(); ++i)
                    s.summary << sub.parameterValue(i).toString();
            } catch (const report::Error &) {
            }
            if (withCsv)
                s.p.csv = QString::fromUtf8(report::csvText(*LastReportDocument()));
        }
        w.unload();
    });
    click();
    return s;
}

// The CSV lines of the given band tags.
QStringList rowsOf(const QString &csv, const QStringList &tags)
{
    QStringList out;
    for (const QString &line : csv.split(QLatin1Char('\n')))
        for (const QString &t : tags)
            if (line.startsWith(t + QLatin1Char(','))) {
                out << line;
                break;
            }
    return out;
}

// A sum straight from the tables, as exact money.
Currency sumOf(const QString &sql)
{
    db::Recordset rs = testsupport::query(*SharedConnectionPtr(), sql);
    Currency total;
    for (; !rs.eof(); rs.moveNext())
        total = total + Currency::fromVariant(rs.value(0));
    return total;
}

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

void leave(QWidget *from, QWidget *to)
{
    from->setFocus();
    SetFocus(to);
}

} // namespace

class TestPostedWindows : public QObject {
    Q_OBJECT

    Database m_db;

    frmListOfPostedTransactions &openPosted(const QString &type)
    {
        auto &f = get<frmListOfPostedTransactions>();
        f.ReportType = type;
        showActive(f);
        m_db.clearCommands();
        return f;
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }

    void init()
    {
        resetForms();
        registerAdditionalReportForms();
        m_db.fresh({QStringLiteral(POSTED_FIXTURE)});
        programGlobals(QStringLiteral("ZZZ"));
    }

    void cleanup() { closeDatabase(); }

    // --- posted transactions and refund vouchers ---------------------------------

    // Every command that opens the window stores its report type, shows it
    // modally and the window starts from its design: "All" users, "In
    // Patient", the refund types only for the refund vouchers.
    void postedOpensFromItsCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("hub");
        QTest::addColumn<QString>("type");
        QTest::newRow("main, posted") << "mnuListOfPostedTransactions" << false << kPostedType;
        QTest::newRow("main, refund") << "mnuRefundVoucher" << false << kRefundType;
        QTest::newRow("hub, posted") << "mnuListOfPostedTransactions" << true << kPostedType;
    }
    void postedOpensFromItsCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, hub);
        QFETCH(QString, type);
        const commands::Command *c =
            hub ? commands::FindAdditionalReportCommand(command) : commands::FindCommand(command);
        QVERIFY(c);
        QVERIFY(commands::IsAvailable(*c));
        bool seen = false;
        ModalScript modal;
        modal.once(QStringLiteral("frmListOfPostedTransactions"), [&](Form &w) {
            auto &f = static_cast<frmListOfPostedTransactions &>(w);
            seen = true;
            QCOMPARE(f.ReportType, type);
            QCOMPARE(Caption(f.lblTitle), type);
            QCOMPARE(Caption(f.lblSTitle), type);
            QCOMPARE(Value(f.optOption(0)), 1);
            QVERIFY(!Enabled(f.txtUserID));
            QCOMPARE(Value(f.optPatientType(0)), 1);
            QCOMPARE(Visible(f.cmbRefundType), type == kRefundType);
            QCOMPARE(f.dtpReportDate(0)->date(), QDate(2024, 6, 30));
            QCOMPARE(f.dtpReportDate(1)->maximumDate(), QDate(2024, 6, 30));
            w.unload();
        });
        QVERIFY(commands::RunCommand(*c));
        QVERIFY(seen);
    }

    // OK by report type and choices: the template, the values, the caption
    // as stored, the export question for client "KQF" only, the posted list
    // closed before the viewer and the refund window left open.
    void postedTable_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("user");       // "" keeps "All"
        QTest::addColumn<int>("patientType");    // option index
        QTest::addColumn<QString>("department"); // typed, then left
        QTest::addColumn<int>("section");        // entry of the list after the department
        QTest::addColumn<int>("refundType");     // entry of the refund list
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("closes");
        const QString d = kToday;
        QTest::newRow("posted, as opened") << kPostedType << "ZZZ" << "" << 0 << "" << -1 << -1 << "PostedTransactions.rpt"
                                           << QStringList{d, d, "", "", "I", Addr, ""} << true;
        // "lb" is the code LB; the list is "", CLINICAL MICROSCOPY, HEMATOLOGY.
        QTest::newRow("posted, KQF, a user, out, LB hematology")
            << kPostedType << "KQF" << " E200 " << 1 << "lb" << 2 << -1 << "PostedTransactions.rpt"
            << QStringList{d, d, "LB", "E200", "O", Addr, "H"} << true;
        QTest::newRow("posted, all patients, empty section entry")
            << kPostedType << "BTQ" << "" << 2 << "LB" << 0 << -1 << "PostedTransactions.rpt"
            << QStringList{d, d, "LB", "", "A", Addr, ""} << true;
        QTest::newRow("posted, an unknown department passes as typed")
            << kPostedType << "ZZZ" << "" << 0 << "ZZ9" << -1 << -1 << "PostedTransactions.rpt"
            << QStringList{d, d, "ZZ9", "", "I", Addr, ""} << true;
        QTest::newRow("refund, untouched type") << kRefundType << "ZZZ" << "" << 0 << "" << -1 << -1
                                                << "RefundVoucherSummary.rpt"
                                                << QStringList{d, d, "", "I", "A", "Excess of Hospital Payment"} << false;
        QTest::newRow("refund, KQF, lithotripter, all patients")
            << kRefundType << "KQF" << "E100" << 2 << "" << -1 << 3 << "RefundVoucherSummary.rpt"
            << QStringList{d, d, "E100", "A", "E", "Payment to Tarn Lithotripter, Inc."} << false;
        QTest::newRow("refund, stored in lower case") << "refund voucher" << "ZZZ" << "" << 1 << "" << -1 << 6
                                                      << "RefundVoucherSummary.rpt"
                                                      << QStringList{d, d, "", "O", "H", "Payment for Special Procedures"}
                                                      << false;
    }
    void postedTable()
    {
        QFETCH(QString, type);
        QFETCH(QString, client);
        QFETCH(QString, user);
        QFETCH(int, patientType);
        QFETCH(QString, department);
        QFETCH(int, section);
        QFETCH(int, refundType);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(bool, closes);
        ClientName = client;
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &f = openPosted(type);
        if (!user.isEmpty()) {
            setValue(f.optOption(1), 1);
            QCOMPARE(focused(), QStringLiteral("txtUserID"));
            setText(f.txtUserID, user);
        }
        setValue(f.optPatientType(patientType), 1);
        if (!department.isEmpty()) {
            f.txtRevenueID->setFocus();
            setText(f.txtRevenueID, department);
            SetFocus(f.cboSection);
        }
        if (section >= 0)
            setListIndex(f.cboSection, section);
        if (refundType >= 0)
            setListIndex(f.cmbRefundType, refundType);
        const Shown s = showReport(f, [&] { f.cmdOptions(0)->click(); });
        QVERIFY(s.p.shown);
        QCOMPARE(s.p.templateName(), file);
        QCOMPARE(s.p.values, values);
        QCOMPARE(s.p.title, type);
        QVERIFY(!s.p.groupTree);
        QCOMPARE(ui.texts(), client == QLatin1String("KQF") ? QStringList{kExport} : QStringList{});
        QCOMPARE(s.closedFirst, closes);
        QCOMPARE(f.isLoaded(), !closes);
    }

    // Leaving the department box always reloads the sections, an empty code
    // too; the list starts with an empty entry.
    void sectionsReload_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty") << "" << "Billing..sp_ZEVA_LoadSections ''" << QStringList{""};
        QTest::newRow("laboratory") << "lb" << "Billing..sp_ZEVA_LoadSections 'LB'"
                                    << QStringList{"", "CLINICAL MICROSCOPY", "HEMATOLOGY"};
        QTest::newRow("unknown, quoted") << "O'X" << "Billing..sp_ZEVA_LoadSections 'O''X'" << QStringList{""};
    }
    void sectionsReload()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QStringList, entries);
        auto &f = openPosted(kPostedType);
        f.txtRevenueID->setFocus();
        setText(f.txtRevenueID, typed);
        SetFocus(f.cboSection);
        QCOMPARE(m_db.sent(QStringLiteral("sp_ZEVA_LoadSections")), QStringList{sent});
        QStringList got;
        for (int i = 0; i < ListCount(f.cboSection); ++i)
            got << List(f.cboSection, i);
        QCOMPARE(got, entries);
    }

    // Mended: "All" users passes no user, whatever the box held: a code
    // typed under "Specific" is cleared by "All", and one left in the
    // greyed box is not read.
    void allUsersPassNoUser()
    {
        ScriptedUi ui;
        auto &f = openPosted(kPostedType);
        setValue(f.optOption(1), 1);
        setText(f.txtUserID, QStringLiteral("E200"));
        setValue(f.optOption(0), 1);
        QVERIFY(Text(f.txtUserID).isEmpty());
        QVERIFY(!Enabled(f.txtUserID));
        setText(f.txtUserID, QStringLiteral("E200"), Events::Suppress);
        const Shown s = showReport(f, [&] { f.cmdOptions(0)->click(); });
        QCOMPARE(s.p.values.value(3), QString());
    }

    // A report type no command stores prints nothing and says so.
    void unknownReportType()
    {
        ScriptedUi ui;
        auto &f = openPosted(QStringLiteral("Posted Summary"));
        const Shown s = showReport(f, [&] { f.cmdOptions(0)->click(); });
        QVERIFY(!s.p.shown);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("There is no report for \"Posted Summary\" in this window.")});
        QVERIFY(f.isLoaded());
    }

    // The posted lines of July through the window: the first and the last
    // millisecond are in, the midnights around are out, and every total
    // agrees to the cent with the lines summed straight from the tables.
    void postedFigures()
    {
        CurDate = QStringLiteral("08/15/2024 09:00:00");
        ScriptedUi ui;
        auto &f = openPosted(kPostedType);
        f.dtpReportDate(0)->setDate(QDate(2024, 7, 1));
        f.dtpReportDate(1)->setDate(QDate(2024, 7, 31));
        setValue(f.optPatientType(2), 1);
        const Shown s = showReport(f, [&] { f.cmdOptions(0)->click(); }, true);
        QVERIFY(s.p.shown);
        // Worked in the fixture's head: CP 777.77, LB 100.005 + 200.005,
        // PH 250.125, RV 250.00 + 120.005, XR 450.50; the lines' net, the
        // charges and refunds less the payment, 592.87.
        QCOMPARE(rowsOf(s.p.csv, {"GF:Department", "RF"}),
                 (QStringList{"GF:Department,Total PAYMENT (1 lines),777.77",
                              "GF:Department,Total LABORATORY (2 lines),300.01",
                              "GF:Department,Total PHARMACY (1 lines),250.13",
                              "GF:Department,Total REFUND (2 lines),370.01",
                              "GF:Department,Total X-RAY (1 lines),450.50",
                              "RF,\"NET OF ALL LINES, CHARGES LESS CREDITS (7 lines)\",592.87"}));
        const QString period = QStringLiteral("TransDate >= '2024-07-01' AND TransDate < '2024-08-01'");
        const Currency direct = sumOf(QStringLiteral("SELECT NetAmount FROM Billing..tbbilldailybill WHERE ") + period)
            + sumOf(QStringLiteral("SELECT NetAmount FROM Billing..tbbillopdailyout WHERE ") + period);
        QCOMPARE(direct.toString(), QStringLiteral("592.87"));
        QCOMPARE(Format(direct, QStringLiteral("#,##0.00")), QStringLiteral("592.87"));
        // Each department's total is its lines straight from the tables.
        QMap<QString, Currency> byDepartment;
        for (const QString table : {QStringLiteral("Billing..tbbilldailybill"), QStringLiteral("Billing..tbbillopdailyout")}) {
            db::Recordset rs = testsupport::query(*SharedConnectionPtr(), QStringLiteral("SELECT r.Revenue, l.Amount FROM %1 l JOIN Build_File..tbCoRevenueCode r ON r.RevenueID = "
                               "l.RevenueID WHERE l.")
                    .arg(table)
                + period);
            for (; !rs.eof(); rs.moveNext())
                byDepartment[rs.value(0).toString()] += Currency::fromVariant(rs.value(1));
        }
        QStringList expected;
        for (auto it = byDepartment.cbegin(); it != byDepartment.cend(); ++it)
            expected << it.key() + QLatin1Char('=') + Format(it.value(), QStringLiteral("#,##0.00"));
        QStringList printed;
        for (const QString &line : rowsOf(s.p.csv, {"GF:Department"})) {
            const QStringList cells = csvCells(line);
            printed << cells.value(1).section(u' ', 1, 1) + QLatin1Char('=') + cells.value(2);
        }
        printed.sort();
        QCOMPARE(printed, expected);
    }

    // The refund vouchers of July of type A: the voucher of the last
    // millisecond is in, the one of the next midnight (type E) out.
    void refundFigures()
    {
        CurDate = QStringLiteral("08/15/2024 09:00:00");
        ScriptedUi ui;
        auto &f = openPosted(kRefundType);
        f.dtpReportDate(0)->setDate(QDate(2024, 7, 1));
        f.dtpReportDate(1)->setDate(QDate(2024, 7, 31));
        setValue(f.optPatientType(2), 1);
        const Shown s = showReport(f, [&] { f.cmdOptions(0)->click(); }, true);
        QStringList vouchers;
        for (const QString &line : rowsOf(s.p.csv, {"D"}))
            vouchers << csvCells(line).value(1);
        QCOMPARE(vouchers, (QStringList{"R00000006", "R00000008"}));
        // 250.00 + 120.005 = 370.005, shown 370.01; the lines say the same.
        QCOMPARE(rowsOf(s.p.csv, {"RF"}), QStringList{"RF,TOTAL (2 vouchers),370.01,0.00,370.01"});
        const Currency direct = sumOf(QStringLiteral(
            "SELECT l.NetAmount FROM Billing..tbbilldailybill l JOIN Billing..tbBillRefundVoucher v ON v.VoucherNum = "
            "l.RefNum WHERE l.LGRP = 'R' AND v.RefundType = 'A' AND v.TransDate >= '2024-07-01' AND v.TransDate < "
            "'2024-08-01'"));
        QCOMPARE(direct.toString(), QStringLiteral("370.005"));
    }

    // Every data command of the three windows reads the line, visit and
    // patient tables through an index.
    void queryPlans_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("sections") << "Billing..sp_ZEVA_LoadSections 'LB'";
        QTest::newRow("posted, all") << "Billing..sp_ZEVA_RepPostedTransactions '07/01/2024', '07/31/2024', '', '', 'A', ''";
        QTest::newRow("posted, filtered")
            << "Billing..sp_ZEVA_RepPostedTransactions '07/01/2024', '07/31/2024', 'LB', 'E100', 'I', 'H'";
        QTest::newRow("refunds") << "Billing..sp_ZEVA_RepRefundVoucherSummary '07/01/2024', '07/31/2024', 'E100', 'A', 'A'";
        QTest::newRow("meds, all") << "Billing..sp_ZEVA_RepEmployeesMeds '', ''";
        QTest::newRow("meds, one year") << "Billing..sp_ZEVA_RepEmployeesMeds 'S001', '2024'";
        QTest::newRow("by revenue, all") << "Billing..sp_ZEVA_RepTransactionByRevenue '07/01/2024', '07/31/2024', 'N', '', ''";
        QTest::newRow("by revenue, self-pay")
            << "Billing..sp_ZEVA_RepTransactionByRevenue '07/01/2024', '07/31/2024', 'Y', '', ''";
        QTest::newRow("by revenue, class")
            << "Billing..sp_ZEVA_RepTransactionByRevenue '07/01/2024', '07/31/2024', 'N', '', 'CORP'";
    }
    void queryPlans()
    {
        QFETCH(QString, command);
        if (testsupport::onPostgres())
            QSKIP("the embedded server's query plans; PostgreSQL plans its own");
        const QStringList scans = fullScansOf(command);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }

    // --- employees' medicines ------------------------------------------------------

    // The command of the main window shows it modally; it starts with the
    // first summary, the account entry greyed and the month of today.
    void medsOpensFromItsCommand()
    {
        const commands::Command *c = commands::FindCommand(QStringLiteral("mnuEmployeesMeds"));
        QVERIFY(c && commands::IsAvailable(*c));
        bool seen = false;
        ModalScript modal;
        modal.once(QStringLiteral("frmEmployeesMeds"), [&](Form &w) {
            auto &f = static_cast<frmEmployeesMeds &>(w);
            seen = true;
            QCOMPARE(Value(f.optOption(0)), 1);
            QVERIFY(!Enabled(f.txtAccount(0)) && !Enabled(f.cmdFind));
            QCOMPARE(f.dtpReportYear->date(), QDate(2024, 6, 30));
            QCOMPARE(f.dtpReportYear->maximumDate(), QDate(2024, 6, 30));
            w.unload();
        });
        QVERIFY(commands::RunCommand(*c));
        QVERIFY(seen);
    }

    // OK by option: the summaries take the address alone; "Specific" the
    // account, its name and address upper-cased, the signatory and the
    // year only (April and December of 2023 alike). No export question for
    // any client; the window stays open.
    void medsTable_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        const QStringList s001{"S001", Addr, "ANA REYES", "Credit and Collection Head", "EMPLOYEES MEDICINE FUND",
                               "HOSPITAL COMPOUND, QUEZON CITY"};
        QTest::newRow("summary") << 0 << "KQF" << QDate(2024, 6, 1) << "EmployeesMeds_Summary.rpt" << QStringList{Addr};
        QTest::newRow("per year") << 2 << "NRQ" << QDate(2024, 6, 1) << "EmployeesMeds_SummaryPerYear.rpt"
                                  << QStringList{Addr};
        QTest::newRow("specific, April 2023") << 1 << "NRQ" << QDate(2023, 4, 1) << "EmployeesMeds.rpt"
                                              << (s001 + QStringList{"2023"});
        QTest::newRow("specific, December 2023") << 1 << "KQF" << QDate(2023, 12, 1) << "EmployeesMeds.rpt"
                                                 << (s001 + QStringList{"2023"});
    }
    void medsTable()
    {
        QFETCH(int, option);
        QFETCH(QString, client);
        QFETCH(QDate, month);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        ClientName = client;
        ScriptedUi ui;
        auto &f = get<frmEmployeesMeds>();
        showActive(f);
        setValue(f.optOption(option), 1);
        if (option == 1) {
            QCOMPARE(focused(), QStringLiteral("txtAccount_0"));
            setText(f.txtAccount(0), QStringLiteral("s001"));
            leave(f.txtAccount(0), f.txtAccount(1));
            setText(f.txtCollector(0), QStringLiteral("s01"));
            leave(f.txtCollector(0), f.txtCollector(1));
        }
        f.dtpReportYear->setDate(month);
        const Shown s = showReport(f, [&] { f.cmdOptions(0)->click(); });
        QVERIFY(s.p.shown);
        QCOMPARE(s.p.templateName(), file);
        QCOMPARE(s.p.values, values);
        QCOMPARE(s.p.title, QStringLiteral("Employees Medicines"));
        QVERIFY(ui.texts().isEmpty());
        QVERIFY(f.isLoaded());
    }

    // Leaving the account code: a number stays as typed; an account of
    // class "S" fills both boxes; any other class (a lower-case "s" too) is
    // refused with its message; a code the picker does not return empties
    // both boxes.
    void medsAccountCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        const QString notS = QStringLiteral("This option is only allowed for Employees Medicines Benefits!");
        QTest::newRow("class S") << "S001" << "S001" << "Employees Medicine Fund" << "" << 0;
        QTest::newRow("class s") << "S002" << "" << "" << notS << int(Icon::Information);
        QTest::newRow("a company") << "C001" << "" << "" << notS << int(Icon::Information);
        QTest::newRow("a number") << "1234" << "1234" << "KEPT" << "" << 0;
        QTest::newRow("unknown") << "NOSUCH" << "" << "" << "Account Code does not exist..." << int(Icon::Critical);
    }
    void medsAccountCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, icon);
        ScriptedUi ui;
        auto &f = get<frmEmployeesMeds>();
        showActive(f);
        setValue(f.optOption(1), 1);
        setText(f.txtAccount(1), QStringLiteral("KEPT"), Events::Suppress);
        setText(f.txtAccount(0), typed);
        leave(f.txtAccount(0), f.txtAccount(1));
        QCOMPARE(Text(f.txtAccount(0)), code);
        QCOMPARE(Text(f.txtAccount(1)), name);
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) {
            QVERIFY(int(ui.last().icon) == icon);
            QCOMPARE(focused(), QStringLiteral("txtAccount_0"));
        }
    }

    // Mended: a picker closed without a choice copies nothing back, not
    // even the account chosen before.
    void medsCancelledPickerCopiesNothing()
    {
        ScriptedUi ui;
        auto &f = get<frmEmployeesMeds>();
        showActive(f);
        setValue(f.optOption(1), 1);
        components::setPickHandler([](const components::PickList &list) {
            for (int i = 0; i < list.rows.size(); ++i)
                if (list.rows.at(i).value(0) == QLatin1String("S001"))
                    return i;
            return -1;
        });
        setText(f.txtAccount(0), QStringLiteral("MEDICINE"));
        leave(f.txtAccount(0), f.txtAccount(1));
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("S001"));
        components::setPickHandler([](const components::PickList &) { return -1; });
        setText(f.txtAccount(0), QStringLiteral("MEDICINE"));
        leave(f.txtAccount(0), f.txtAccount(1));
        QCOMPARE(Text(f.txtAccount(0)), QString());
        QCOMPARE(Text(f.txtAccount(1)), QString());
        // "..." runs the same check; declined again, nothing comes back.
        f.cmdFind->click();
        QCOMPARE(Text(f.txtAccount(0)), QString());
        QVERIFY(!BrowseLookup);
    }

    // Mended: the signatory's title goes with its boxes. A section head
    // chosen, the window closed and shown again: the boxes are empty and so
    // is the title the report gets; a code not found clears it too.
    void medsSignatoryTitleGoesWithItsBoxes()
    {
        ScriptedUi ui;
        auto &f = get<frmEmployeesMeds>();
        showActive(f);
        setText(f.txtCollector(0), QStringLiteral("S01"));
        leave(f.txtCollector(0), f.txtCollector(1));
        QCOMPARE(f.SignatoryTitle, QStringLiteral("Credit and Collection Head"));
        f.cmdOptions(1)->click();
        QVERIFY(!f.isLoaded());
        showActive(f);
        QVERIFY(Text(f.txtCollector(1)).isEmpty());
        setValue(f.optOption(1), 1);
        setText(f.txtAccount(0), QStringLiteral("S001"));
        leave(f.txtAccount(0), f.txtAccount(1));
        Shown s = showReport(f, [&] { f.cmdOptions(0)->click(); });
        QCOMPARE(s.p.values.mid(2, 2), (QStringList{"", ""}));
        // Chosen again, then a code no one has: boxes and title empty.
        setText(f.txtCollector(0), QStringLiteral("S01"));
        leave(f.txtCollector(0), f.txtCollector(1));
        setText(f.txtCollector(0), QStringLiteral("NOBODY"));
        leave(f.txtCollector(0), f.txtCollector(1));
        QVERIFY(f.SignatoryTitle.isEmpty());
        s = showReport(f, [&] { f.cmdOptions(0)->click(); });
        QCOMPARE(s.p.values.mid(2, 2), (QStringList{"", ""}));
    }

    // The figures of the three reports against the lines summed straight
    // from the tables (worked in the fixture's head): a year is the year of
    // discharge, so December's medicines of a January discharge count in
    // the new year.
    void medsFigures_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("summary") << 0
                                 << QStringList{"GF:Account,S001,Employees Medicine Fund,\"2,130.38\"", "RF,\"2,130.38\""};
        QTest::newRow("per year") << 2
                                  << QStringList{"GF:Year,2023,300.00", "GF:Year,2024,\"1,830.38\"",
                                                 "GF:Account,Total Employees Medicine Fund,\"2,130.38\"", "RF,\"2,130.38\""};
        QTest::newRow("S001, 2024") << 1
                                    << QStringList{"GF:Patient,\"Total DELA CRUZ, JUAN SY\",\"1,830.38\"", "RF,\"1,830.38\",,"};
    }
    void medsFigures()
    {
        QFETCH(int, option);
        QFETCH(QStringList, rows);
        ScriptedUi ui;
        auto &f = get<frmEmployeesMeds>();
        showActive(f);
        setValue(f.optOption(option), 1);
        if (option == 1) {
            setText(f.txtAccount(0), QStringLiteral("S001"));
            leave(f.txtAccount(0), f.txtAccount(1));
        }
        const Shown s = showReport(f, [&] { f.cmdOptions(0)->click(); }, true);
        QCOMPARE(rowsOf(s.p.csv, {"GF:Account", "GF:Year", "GF:Patient", "RF"}), rows);
        const QString meds = QStringLiteral(
            "SELECT l.NetAmount FROM %1 l JOIN %2 v ON v.IDNum = l.IDNum "
            "JOIN Build_File..tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
            "WHERE v.AccountNum = 'S001' AND r.MedicareType = '2' AND v.dcrdate >= '2024-01-01' "
            "AND v.dcrdate < '2025-01-01'");
        const Currency direct = sumOf(meds.arg(QStringLiteral("Billing..tbbilldailybill"), QStringLiteral("Patient_Data..tbPatient")))
            + sumOf(meds.arg(QStringLiteral("Billing..tbbillopdailyout"), QStringLiteral("Patient_Data..tbOutPatient")));
        QCOMPARE(direct.toString(), QStringLiteral("1830.375"));
    }

    // --- transactions by revenue -------------------------------------------------

    void transactionOpensFromItsCommand()
    {
        const commands::Command *c = commands::FindCommand(QStringLiteral("mnuTransaction"));
        QVERIFY(c && commands::IsAvailable(*c));
        bool seen = false;
        ModalScript modal;
        modal.once(QStringLiteral("frmTransactionReport"), [&](Form &w) {
            auto &f = static_cast<frmTransactionReport &>(w);
            seen = true;
            QVERIFY(f.caption().isEmpty());
            QCOMPARE(Caption(f.lblTitle), QStringLiteral("Transaction Report"));
            QCOMPARE(Value(f.optOption(1)), 1);
            // The chosen option's entry is open; the class entry greyed.
            QVERIFY(Enabled(f.txtAccount(0)) && Enabled(f.cmdFind) && !Enabled(f.txtClass(0)) && !Enabled(f.cmdClass));
            QCOMPARE(f.dtpEndingDate->maximumDate(), QDate(2024, 6, 30));
            w.unload();
        });
        QVERIFY(commands::RunCommand(*c));
        QVERIFY(seen);
    }

    // OK by option and layout: the template, the eight values, the five of
    // "Summary" (no names, no address), the caption; the window is gone
    // before the viewer; no export question for any client.
    void transactionTable_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("code"); // typed into the chosen option's box
        QTest::addColumn<bool>("classSum");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("summary");
        const QString d = kToday;
        const QString detailed = QStringLiteral("TransactionReportbyRevenue.rpt");
        const QString bySum = QStringLiteral("TransactionReportbyRevenue_Summary.rpt");
        QTest::newRow("as opened") << 1 << "" << false << "NRQ" << detailed
                                   << QStringList{d, d, Addr, "N", "", "", "", ""} << QStringList{d, d, "N", "", ""};
        QTest::newRow("self-pay, class summary") << 0 << "" << true << "KQF" << bySum
                                                 << QStringList{d, d, Addr, "Y", "", "", "", ""}
                                                 << QStringList{d, d, "Y", "", ""};
        QTest::newRow("a company") << 1 << "c001" << false << "NRQ" << detailed
                                   << QStringList{d, d, Addr, "N", "C001", "", "ACME CORPORATION", ""}
                                   << QStringList{d, d, "N", "C001", ""};
        QTest::newRow("a class, summary") << 2 << "corp" << true << "NRQ" << bySum
                                          << QStringList{d, d, Addr, "N", "", "CORP", "", "CORPORATE"}
                                          << QStringList{d, d, "N", "", "CORP"};
        QTest::newRow("a company typed as a number") << 1 << "123" << false << "NRQ" << detailed
                                                     << QStringList{d, d, Addr, "N", "123", "", "", ""}
                                                     << QStringList{d, d, "N", "123", ""};
    }
    void transactionTable()
    {
        QFETCH(int, option);
        QFETCH(QString, code);
        QFETCH(bool, classSum);
        QFETCH(QString, client);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QStringList, summary);
        ClientName = client;
        ScriptedUi ui;
        auto &f = get<frmTransactionReport>();
        showActive(f);
        // A click, as the user gives it: "Company" is chosen already.
        if (option != 1 || !code.isEmpty())
            f.optOption(option)->click();
        if (!code.isEmpty()) {
            QLineEdit *box = option == 1 ? f.txtAccount(0) : f.txtClass(0);
            // Choosing "Class" moves the focus into its box; "Company" is
            // open from the start and is clicked into.
            if (option == 2)
                QCOMPARE(focused(), box->objectName());
            box->setFocus();
            setText(box, code);
            leave(box, option == 1 ? f.txtAccount(1) : f.txtClass(1));
        }
        setValue(f.chkClassSum, classSum ? 1 : 0);
        const Shown s = showReport(f, [&] { f.optOptions(0)->click(); });
        QVERIFY(s.p.shown);
        QCOMPARE(s.p.templateName(), file);
        QCOMPARE(s.p.values, values);
        QCOMPARE(s.summary, summary);
        QCOMPARE(s.p.title, QStringLiteral("Transaction Report"));
        QVERIFY(ui.texts().isEmpty());
        QVERIFY(s.closedFirst);
    }

    // Switching options empties the other pair; "Self-Pay" greys and
    // empties both. Mended: a code left in a pair another option greyed is
    // never passed.
    void transactionOptions()
    {
        ScriptedUi ui;
        auto &f = get<frmTransactionReport>();
        showActive(f);
        setValue(f.optOption(2), 1);
        setText(f.txtClass(0), QStringLiteral("CORP"));
        leave(f.txtClass(0), f.txtClass(1));
        QCOMPARE(Text(f.txtClass(1)), QStringLiteral("CORPORATE"));
        setValue(f.optOption(1), 1);
        QVERIFY(Text(f.txtClass(0)).isEmpty() && Text(f.txtClass(1)).isEmpty());
        QVERIFY(Enabled(f.txtAccount(0)) && Enabled(f.cmdFind) && !Enabled(f.cmdClass));
        setText(f.txtAccount(0), QStringLiteral("C001"));
        leave(f.txtAccount(0), f.txtAccount(1));
        setValue(f.optOption(2), 1);
        QVERIFY(Text(f.txtAccount(0)).isEmpty() && Text(f.txtAccount(1)).isEmpty());
        setValue(f.optOption(0), 1);
        QVERIFY(!Enabled(f.txtAccount(0)) && !Enabled(f.txtClass(0)) && !Enabled(f.cmdFind) && !Enabled(f.cmdClass));
        setText(f.txtAccount(0), QStringLiteral("C001"), Events::Suppress);
        setText(f.txtClass(0), QStringLiteral("CORP"), Events::Suppress);
        const Shown s = showReport(f, [&] { f.optOptions(0)->click(); });
        QCOMPARE(s.p.values.mid(3), (QStringList{"Y", "", "", "", ""}));
        QCOMPARE(s.summary.mid(2), (QStringList{"Y", "", ""}));
    }

    // A class the picker does not return is refused with the message and
    // the focus stays.
    void transactionClassRefused()
    {
        ScriptedUi ui;
        auto &f = get<frmTransactionReport>();
        showActive(f);
        setValue(f.optOption(2), 1);
        setText(f.txtClass(0), QStringLiteral("NOSUCH"));
        leave(f.txtClass(0), f.txtClass(1));
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Account Code does not exist...")});
        QCOMPARE(focused(), QStringLiteral("txtClass_0"));
        QVERIFY(Text(f.txtClass(1)).isEmpty());
    }

    // July of account C001 by revenue, and its summary by ledger group,
    // against the lines summed straight from the tables.
    void transactionFigures()
    {
        CurDate = QStringLiteral("08/15/2024 09:00:00");
        ScriptedUi ui;
        auto &f = get<frmTransactionReport>();
        showActive(f);
        f.dtpBeginningDate->setDate(QDate(2024, 7, 1));
        f.dtpEndingDate->setDate(QDate(2024, 7, 31));
        setValue(f.optOption(1), 1);
        setText(f.txtAccount(0), QStringLiteral("C001"));
        leave(f.txtAccount(0), f.txtAccount(1));
        const Shown s = showReport(f, [&] { f.optOptions(0)->click(); }, true);
        // LB 100.005 + 200.005; RV 250.00 + 120.005; 670.015 in all.
        QCOMPARE(rowsOf(s.p.csv, {"GF:Revenue", "RF", "Summary.GF:LedgerGroup", "Summary.RF"}),
                 (QStringList{"GF:Revenue,Total LABORATORY,300.01", "GF:Revenue,Total REFUND,370.01",
                              "RF,670.02", "Summary.GF:LedgerGroup,HOSPITAL CHARGES,300.01",
                              "Summary.GF:LedgerGroup,REFUNDS,370.01", "Summary.RF,670.02"}));
        const Currency direct = sumOf(QStringLiteral(
            "SELECT l.NetAmount FROM Billing..tbbilldailybill l JOIN Patient_Data..tbPatient v ON v.IDNum = l.IDNum "
            "WHERE v.AccountNum = 'C001' AND l.TransDate >= '2024-07-01' AND l.TransDate < '2024-08-01'"));
        QCOMPARE(direct.toString(), QStringLiteral("670.015"));
    }
};

QTEST_MAIN(TestPostedWindows)
#include "test_posted_windows.moc"
