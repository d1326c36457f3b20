// The daily charges window opened by the main window's three commands and
// the charge-slip reprint: template, values, caption, tree and export
// question per command, client and option; the field checks; and the
// printed figures against the ledger lines.

#include "ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "program/commands/MainCommands.h"
#include "reports/receivables/frmOPDCharges.h"
#include "reports/receivables/frmReprintSlip.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace receivablefixture;

namespace {
const QString kExport = QStringLiteral("Do you wish to export the report?");
const QString kNoCode = QStringLiteral("Account Code does not exist...");
const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");
// The period as the report receives it, month first. The two strings repeat the dates that
// command() puts in the pickers, so both places have to change together.
const QString B = QStringLiteral("06/01/2024");
const QString E = QStringLiteral("06/30/2024");

// The grand total of the daily charges, as a CSV cell ("1,234.50"):
// RF, hospital, fees, total, certifier, title.
QString grandTotal(const QString &csv)
{
    // The first line starting with "RF," counts. It goes through csvCells and not a split at
    // commas, because an amount such as "12,800.25" holds a comma itself. With no such line the
    // result is empty, which equals none of the expected totals.
    for (const QString &line : csv.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("RF,")))
            return csvCells(line).value(3);
    return QString();
}

} // namespace

// A test reaches the daily charges window either through command(), which runs a main-window
// command and sets the June period, or through get<frmOPDCharges>() with ReportType set before
// showActive, which keeps the dates of the load. What a modal handler sees is often carried out in
// captured variables and checked after the window has closed.
class TestOpdCharges : public QObject {
    Q_OBJECT

    Database m_db;
    // Written by each command() call that shows the window and not reset between tests, so it is
    // read straight after the call it belongs to.
    bool m_staysOpen = false; // the window was still loaded after its handler

    // Runs a main-window command; FILL answers the window it shows (OK
    // included) and the viewer is caught; it notes whether the window
    // stayed open, then closes it.
    Printed command(const QString &name, const std::function<void(frmOPDCharges &)> &fill, bool withCsv = false)
    {
        // The answers are registered before the command runs: the window is modal, so
        // RunMainCommand comes back only once the handler has closed it. The viewer fills p
        // meanwhile, during the click on OK inside fill.
        ModalScript modal;
        Printed p;
        catchViewer(modal, p, withCsv);
        modal.on(QStringLiteral("frmOPDCharges"), [&](Form &w) {
            QVERIFY(QTest::qWaitForWindowActive(w.window()));
            auto &f = static_cast<frmOPDCharges &>(w);
            // On load the beginning date is 06/30/2024 and the end date is today, as loadRules
            // shows. A fixed period keeps the printed figures independent of the day of the run.
            f.dtpBeginningDate->setDate(QDate(2024, 6, 1));
            f.dtpEndDate->setDate(QDate(2024, 6, 30));
            fill(f);
            // Read between fill and unload, when it still tells whether OK closed the window. The
            // check after it is needed because fill may unload the window itself, as in
            // certifierTitleStartsEmpty.
            m_staysOpen = f.isLoaded();
            if (f.isLoaded())
                f.unload();
        });
        const bool ran = commands::RunMainCommand(name);
        // QVERIFY cannot stand here: it expands to a bare return, and this function returns a
        // value. The warning names the command, and the caller's checks then meet a Printed that
        // nothing filled.
        if (!ran)
            qWarning("command %s did not run", qPrintable(name));
        return p;
    }

    // Leaves a code box with Tab through its button, as the user does.
    static void choose(QLineEdit *box, QPushButton *button, const QString &code)
    {
        // The text goes in first, because the click runs the code check on what the box holds at
        // that moment: a known code fills the name box, an unknown one empties both boxes and
        // takes the focus back.
        setText(box, code);
        button->click();
    }

private slots:
    void initTestCase()
    {
        registerForm<frmOPDCharges>();
        registerForm<frmReprintSlip>();
    }

    void init()
    {
        // Runs before each data row. The globals come last and make ZZZ the client, so a test for
        // another client has to set ClientName in its own body.
        resetForms();
        m_db.fresh({QStringLiteral(DAILY_CHARGES_FIXTURE)});
        programGlobals(QStringLiteral("ZZZ"));
    }

    void cleanup() { closeDatabase(); }

    // --- daily charges -------------------------------------------------------------

    void dailyCharges_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("options"); // B by business class, N tick "New Format", n untick it, O out-patients, A all
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        // The rows list ten values in the order the template receives them: company code, Addr,
        // company name and address, signatory, title, period start and end, patient type, business
        // class. These four are shared by every row.
        const QStringList sign{"ANA REYES", "Credit and Collection Head", B, E};
        const QStringList acme = QStringList{"C001", Addr, "ACME CORPORATION", "1 AYALA AVE., MAKATI"} + sign;
        // By business class the company box is emptied and locked, so its code, name and address
        // go out empty and the class code fills the tenth place.
        const QStringList byClass = QStringList{"", Addr, "", ""} + sign;
        QTest::newRow("company, in-patients") << "ZZZ" << "" << "C001" << "DailyOPDCharges.rpt" << acme + QStringList{"I", ""};
        // The options are read letter by letter: N ticks the new format and O picks out-patients,
        // hence the summary template and "O" as the ninth value.
        QTest::newRow("company, out-patients, new format")
            << "KQF" << "NO" << "C001" << "DailyOPDCharges_Summary.rpt" << acme + QStringList{"O", ""};
        QTest::newRow("company, all, GQLN new format")
            << "GQLN" << "NA" << "C001" << "DailyCharges_HMO.rpt" << acme + QStringList{"A", ""};
        QTest::newRow("GQLN old format") << "GQLN" << "" << "C001" << "DailyOPDCharges.rpt" << acme + QStringList{"I", ""};
        // Ticking the class ticks the new format.
        QTest::newRow("class") << "ZZZ" << "B" << "CORP" << "DailyOPDChargesBC_Summary.rpt"
                               << byClass + QStringList{"I", "CORP"};
        // "n" is applied after "B", so it takes back the tick that the class has just made, and
        // the template without "_Summary" is expected.
        QTest::newRow("class, old format") << "ZZZ" << "BnA" << "CORP" << "DailyOPDChargesBC.rpt"
                                           << byClass + QStringList{"A", "CORP"};
        QTest::newRow("class, GQLN") << "GQLN" << "BO" << "CORP" << "DailyChargesBC_HMO.rpt"
                                     << byClass + QStringList{"O", "CORP"};
    }
    void dailyCharges()
    {
        QFETCH(QString, client);
        QFETCH(QString, options);
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        ClientName = client;
        ScriptedUi ui;
        // A client that is not asked leaves this answer unused. The check on kExport further down
        // works both ways: asked for KQF, not asked for the others.
        ui.answer(Answer::No);
        QString title;
        bool patientTypes = false;
        const Printed p = command(QStringLiteral("mnuOPDCharges"), [&](frmOPDCharges &f) {
            title = Caption(f.lblTitle);
            patientTypes = Visible(f.fraPatientType);
            // In-patients is the choice on load, so a row with neither O nor A expects "I".
            QCOMPARE(Value(f.optInPatient), 1);
            if (options.contains(QLatin1Char('B'))) {
                setText(f.txtAccount(0), QStringLiteral("C002"));
                setValue(f.chkBC, 1);
                QCOMPARE(Text(f.txtAccount(0)), QString());
                QVERIFY(!f.txtAccount(0)->isEnabled());
                QVERIFY(f.txtAccount(3)->isEnabled());
                QCOMPARE(Value(f.chkNewFormat), 1);
                // For the class the code sits in txtAccount(3) and the name in txtAccount(2); for
                // the company they are 0 and 1.
                choose(f.txtAccount(3), f.cmdBC, code);
                QCOMPARE(Text(f.txtAccount(2)), QStringLiteral("CORPORATE"));
            } else {
                choose(f.txtAccount(0), f.cmdFind, code);
            }
            // contains() tells capital from small letters, so N and n are separate options. Both
            // have to follow the class, whose tick sets the format itself.
            if (options.contains(QLatin1Char('N')))
                setValue(f.chkNewFormat, 1);
            if (options.contains(QLatin1Char('n')))
                setValue(f.chkNewFormat, 0);
            if (options.contains(QLatin1Char('O')))
                setValue(f.optOutPatient, 1);
            if (options.contains(QLatin1Char('A')))
                setValue(f.optAll, 1);
            choose(f.txtCollector(0), f.cmdBuild(0), QStringLiteral("S01"));
            f.optOptions(0)->click();
        });
        QCOMPARE(title, QStringLiteral("Daily Charges"));
        QVERIFY(patientTypes);
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), file);
        QCOMPARE(p.values, values);
        QCOMPARE(p.title, QStringLiteral("Daily Charges"));
        QVERIFY(p.groupTree);
        QCOMPARE(ui.texts().contains(kExport), client == QLatin1String("KQF"));
        // The company's name and address come from the look-up, as sent.
        QCOMPARE(m_db.sent(QStringLiteral("sp_Zeva_GetAccountName")).value(0),
                 QStringLiteral("Billing..sp_Zeva_GetAccountName '%1'").arg(values.value(0)));
        // The window stays open for the next report.
        QVERIFY(m_staysOpen);
    }

    // A company code that reads as a number goes to the report as typed,
    // without a look-up of the picker; its name box keeps what it held.
    void numericCodeAsTyped()
    {
        ScriptedUi ui;
        const Printed p = command(QStringLiteral("mnuOPDCharges"), [&](frmOPDCharges &f) {
            setText(f.txtAccount(1), QStringLiteral("OLD NAME"));
            choose(f.txtAccount(0), f.cmdFind, QStringLiteral(" 12345 "));
            QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("OLD NAME"));
            f.optOptions(0)->click();
        });
        // The blanks around the code are gone. Name and address are empty although the window
        // still shows OLD NAME, so what prints is the procedure's answer and not the name box.
        QCOMPARE(p.values.mid(0, 4), (QStringList{"12345", Addr, "", ""}));
        QCOMPARE(m_db.sent(QStringLiteral("sp_Zeva_GetAccountName")),
                 QStringList{"Billing..sp_Zeva_GetAccountName '12345'"});
    }

    // --- the two other commands ----------------------------------------------------------

    void outPatientStatus()
    {
        ClientName = QStringLiteral("KQF");
        ScriptedUi ui;
        ui.answer(Answer::No);
        QStringList hidden;
        int frameHeight = 0, newFormatTop = 0;
        const Printed p = command(QStringLiteral("mnuOutPatientAccountStatus"), [&](frmOPDCharges &f) {
            QCOMPARE(Caption(f.lblTitle), QStringLiteral("Out-Patient Account Status"));
            // Gathers the hidden controls by name instead of stopping at the first visible one;
            // the count of 5 further down then means that every control in the list was hidden.
            for (QWidget *w : std::initializer_list<QWidget *>{f.txtAccount(3), f.txtAccount(2), f.cmdBC, f.chkBC,
                                                               f.fraPatientType})
                if (!Visible(w))
                    hidden << w->objectName();
            frameHeight = f.Frame2->height();
            newFormatTop = f.chkNewFormat->y();
            choose(f.txtAccount(0), f.cmdFind, QStringLiteral("C002"));
            choose(f.txtCollector(0), f.cmdBuild(0), QStringLiteral("S01"));
            f.optOptions(0)->click();
        }, true);
        QCOMPARE(hidden.size(), 5);
        // The shrunk options frame cuts "New Format" off.
        QVERIFY(newFormatTop >= frameHeight);
        QCOMPARE(p.templateName(), QStringLiteral("OPDAccountStatus.rpt"));
        // The signatory chosen above is not among the values: this template takes four, and the
        // period comes first instead of the company code.
        QCOMPARE(p.values, (QStringList{B, E, Addr, "C002"}));
        QCOMPARE(p.title, QStringLiteral("Out-Patient Account Status"));
        QVERIFY(p.groupTree);
        QVERIFY(ui.texts().contains(kExport));
        // No look-up of the company's name: the report reads it itself.
        QVERIFY(m_db.sent(QStringLiteral("sp_Zeva_GetAccountName")).isEmpty());
        // BETA TRADING's out-patient seen 06/29 still owes 850.25, all of it current.
        QVERIFY2(p.csv.contains(QLatin1String("D,P3001,06/29/2024,\"LIM, ANA GO\",850.25,0.00,850.25,850.25,")),
                 qPrintable(p.csv));
    }

    void receivableDetailed()
    {
        ClientName = QStringLiteral("NRQ");
        ScriptedUi ui;
        bool classTicked = false, classLocked = false, companyOff = false;
        const Printed p = command(QStringLiteral("mnuARVer1Detailed"), [&](frmOPDCharges &f) {
            QCOMPARE(Caption(f.lblSTitle), QStringLiteral("Account Receivable Report - Detailed"));
            classTicked = Value(f.chkBC) == 1;
            classLocked = !f.chkBC->isEnabled();
            companyOff = !f.txtAccount(0)->isEnabled();
            QVERIFY(!Visible(f.chkNewFormat));
            QVERIFY(!Visible(f.fraPatientType));
            // Typed in small letters, the class reaches the report as "CORP". It is the one code
            // to enter here, since the company box is off and the tick cannot be removed.
            choose(f.txtAccount(3), f.cmdBC, QStringLiteral("corp"));
            f.optOptions(0)->click();
        }, true);
        QVERIFY(classTicked && classLocked && companyOff);
        QCOMPARE(p.templateName(), QStringLiteral("AccountReceivableReportDetail.rpt"));
        QCOMPARE(p.values, (QStringList{B, E, "ST. LUKE'S HOSPITAL", Addr, "CORP"}));
        QCOMPARE(p.title, QStringLiteral("ACCOUNT RECEIVABLE REPORT - DETAILED"));
        QVERIFY(p.groupTree);
        QVERIFY(ui.texts().isEmpty());
        // ACME's two open in-patient bills discharged in June and May: 2001 only in June.
        QVERIFY2(p.csv.contains(QLatin1String("D,2001,\"SANTOS, MARIA CRUZ\"")), qPrintable(p.csv));
        QVERIFY2(!p.csv.contains(QLatin1String("D,2002,")), qPrintable(p.csv));
    }

    // --- field rules ----------------------------------------------------------------------

    void loadRules()
    {
        auto &f = get<frmOPDCharges>();
        f.ReportType = QStringLiteral("CHARGES");
        showActive(f);
        // The beginning date starts at its own upper limit, so it can be moved back but not
        // forward.
        QCOMPARE(f.dtpBeginningDate->date(), QDate(2024, 6, 30));
        QCOMPARE(f.dtpBeginningDate->maximumDate(), QDate(2024, 6, 30));
        QCOMPARE(f.dtpEndDate->date(), QDate::currentDate());
        // A QDateEdit has some maximum even when none is set, far in the future, so the absence of
        // a limit is tested as a distant date.
        QVERIFY(f.dtpEndDate->maximumDate() > QDate::currentDate().addYears(50)); // no limit
        QVERIFY(!f.txtAccount(3)->isEnabled());
        QVERIFY(!f.cmdBC->isEnabled());
        QVERIFY(f.txtAccount(0)->isEnabled());
        QCOMPARE(Value(f.chkBC), 0);
        QCOMPARE(Value(f.chkNewFormat), 0);
        // Unticking the class brings the company back and empties the class.
        setValue(f.chkBC, 1);
        // Events::Suppress puts the texts in without the boxes' change handling, so it is the
        // untick that has to empty them.
        setText(f.txtAccount(3), QStringLiteral("CORP"), Events::Suppress);
        setText(f.txtAccount(2), QStringLiteral("CORPORATE"), Events::Suppress);
        setValue(f.chkBC, 0);
        QVERIFY(f.txtAccount(0)->isEnabled());
        QVERIFY(f.cmdFind->isEnabled());
        QCOMPARE(Text(f.txtAccount(3)), QString());
        QCOMPARE(Text(f.txtAccount(2)), QString());
        QVERIFY(!f.txtAccount(3)->isEnabled());
        QCOMPARE(Value(f.chkNewFormat), 1); // keeps its state
    }

    void codeChecks_data()
    {
        QTest::addColumn<int>("box"); // 0 company, 3 business class, -1 signatory
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown company") << 0 << "NOSUCH" << kNoCode;
        QTest::newRow("empty company") << 0 << "" << kNoCode;
        QTest::newRow("unknown class") << 3 << "NOSUCH" << kNoCode;
        QTest::newRow("unknown signatory") << -1 << "S99" << "";
    }
    void codeChecks()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = get<frmOPDCharges>();
        f.ReportType = QStringLiteral("CHARGES");
        showActive(f);
        if (box == 3)
            setValue(f.chkBC, 1);
        QLineEdit *code = box < 0 ? f.txtCollector(0) : f.txtAccount(box);
        QLineEdit *name = box < 0 ? f.txtCollector(1) : f.txtAccount(box == 3 ? 2 : 1);
        QPushButton *button = box < 0 ? f.cmdBuild(0) : box == 3 ? f.cmdBC.get() : f.cmdFind.get();
        // A known signatory goes in first, so that CertifierTitle holds a title for the refusal to
        // clear.
        if (box < 0) {
            choose(code, button, QStringLiteral("S01"));
            QCOMPARE(f.CertifierTitle, QStringLiteral("Credit and Collection Head"));
        }
        setText(name, QStringLiteral("STALE"), Events::Suppress);
        choose(code, button, typed);
        QCOMPARE(Text(code), QString());
        QCOMPARE(Text(name), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(code));
        // Comparing the whole list also shows that the message came once and that nothing else was
        // asked.
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (box < 0)
            QCOMPARE(f.CertifierTitle, QString());
    }

    // With "By BusinessClass" the company code is empty and locked: leaving
    // the class's name box goes on without asking for a company.
    void leavingANameBoxAsksNothing()
    {
        ScriptedUi ui;
        auto &f = get<frmOPDCharges>();
        f.ReportType = QStringLiteral("CHARGES");
        showActive(f);
        setValue(f.chkBC, 1);
        choose(f.txtAccount(3), f.cmdBC, QStringLiteral("CORP"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAccount(2)));
        SetFocus(f.txtCollector(0));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtCollector(0)));
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(Text(f.txtAccount(3)), QStringLiteral("CORP"));
    }

    // A signatory's title chosen at an earlier opening never prints beside
    // the empty signatory of a later one.
    void certifierTitleStartsEmpty()
    {
        ScriptedUi ui;
        command(QStringLiteral("mnuOPDCharges"), [&](frmOPDCharges &f) {
            choose(f.txtCollector(0), f.cmdBuild(0), QStringLiteral("S01"));
            // Closes the window without printing, so a title could reach the second opening only
            // through state the window keeps.
            f.unload();
        });
        const Printed p = command(QStringLiteral("mnuOPDCharges"), [&](frmOPDCharges &f) {
            choose(f.txtAccount(0), f.cmdFind, QStringLiteral("C001"));
            f.optOptions(0)->click();
        });
        QCOMPARE(p.values.mid(4, 2), (QStringList{"", ""}));
    }

    // A second OK prints again with the same entries; Cancel and Esc close.
    void printAgainThenClose_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("cancel") << false;
        QTest::newRow("esc") << true;
    }
    void printAgainThenClose()
    {
        ScriptedUi ui;
        QFETCH(bool, escape);
        int prints = 0;
        // command() does not fit here, because the openings of the viewer have to be counted.
        // Unloading the viewer in its handler lets the click on OK return, so that the second
        // click can follow.
        ModalScript modal;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            ++prints;
            w.unload();
        });
        auto &f = get<frmOPDCharges>();
        f.ReportType = QStringLiteral("Out-Patient Account Status");
        showActive(f);
        f.optOptions(0)->click();
        f.optOptions(0)->click();
        QCOMPARE(prints, 2);
        QVERIFY(f.isLoaded());
        // The key goes to a date field and not to the window, so Esc has to work from inside a
        // control.
        if (escape)
            QTest::keyClick(f.dtpEndDate.get(), Qt::Key_Escape);
        else
            f.optOptions(1)->click();
        QVERIFY(!f.isLoaded());
    }

    // --- figures ----------------------------------------------------------------------------

    // The daily charges' grand total is the sum of the period's charge lines
    // of the receivable visits, by the payer each line is charged to.
    void chargesAgreeWithTheLedger_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<QString>("total");
        // 2001: 10,000 + 2,500 - 2,500.50; P3003: 450.50 + 300 (H001's X-ray and the non-receivable 2008 left out).
        QTest::newRow("ACME, all") << "C001" << "A" << "10,750.00";
        // Visit 2001 alone: 10,000 + 2,500 - 2,500.50 = 9,999.50. The 750.50 of P3003 makes the
        // difference to the row above.
        QTest::newRow("ACME, in-patients") << "C001" << "I" << "9,999.50";
        QTest::newRow("the HMO pays an X-ray of an ACME patient") << "H001" << "A" << "1,200.00";
        QTest::newRow("BETA, out-patients") << "C002" << "O" << "850.25";
        // The three payers together: 10,750.00 + 1,200.00 + 850.25 = 12,800.25, so the X-ray
        // counts once, under the HMO.
        QTest::newRow("every company") << "" << "A" << "12,800.25";
    }
    void chargesAgreeWithTheLedger()
    {
        ScriptedUi ui;
        QFETCH(QString, code);
        QFETCH(QString, patientType);
        QFETCH(QString, total);
        const Printed p = command(QStringLiteral("mnuOPDCharges"), [&](frmOPDCharges &f) {
            // Set without choose(): the last row's code is empty, and the check would refuse that
            // with a message, as codeChecks shows.
            setText(f.txtAccount(0), code);
            setValue(patientType == QLatin1String("A")   ? f.optAll.get()
                     : patientType == QLatin1String("O") ? f.optOutPatient.get()
                                                         : f.optInPatient.get(),
                     1);
            f.optOptions(0)->click();
        }, true);
        QCOMPARE(grandTotal(p.csv), total);
    }

    // --- charge-slip reprint ---------------------------------------------------------------

    void reprintSlip_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("total");
        // The values keep "c1ar" as typed and the total is still found, so the search for the slip
        // does not depend on capitals.
        QTest::newRow("as typed, small letters") << "KQF" << "c1ar" << "12,500.00";
        QTest::newRow("out-patient slip") << "ZZZ" << "C12AR" << "750.50";
        QTest::newRow("empty") << "ZZZ" << "" << "";
        QTest::newRow("unknown") << "ZZZ" << "X'1" << "";
    }
    void reprintSlip()
    {
        QFETCH(QString, client);
        QFETCH(QString, typed);
        QFETCH(QString, total);
        ClientName = client;
        ScriptedUi ui;
        ModalScript modal;
        Printed p;
        catchViewer(modal, p, true);
        bool stays = false;
        modal.on(QStringLiteral("frmReprintSlip"), [&](Form &w) {
            auto &f = static_cast<frmReprintSlip &>(w);
            QCOMPARE(Caption(f.lblTitle), QStringLiteral("Charge Slip Reprinting"));
            QCOMPARE(f.txtRefNum->maxLength(), 10);
            // Key strokes and not setText, so that the box's own key handling would show in the
            // value passed on.
            QTest::keyClicks(f.txtRefNum.get(), typed);
            f.optOptions(0)->click();
            stays = f.isLoaded();
            // OK leaves the window open, so Cancel has to end the modal call; stays is read
            // between the two.
            f.optOptions(1)->click();
        });
        QVERIFY(commands::RunMainCommand(QStringLiteral("mnuReprintSlip")));
        QVERIFY(stays);
        QVERIFY(!get<frmReprintSlip>().isLoaded());
        QCOMPARE(p.templateName(), QStringLiteral("ChargeSlip.rpt"));
        QCOMPARE(p.values, (QStringList{typed, Addr}));
        QCOMPARE(p.title, QStringLiteral("Charge Slip"));
        QVERIFY(!p.groupTree);
        QVERIFY(ui.texts().isEmpty()); // no export question, whatever the client
        // An empty or unknown number still prints, with a message in place of figures. A total is
        // looked for with and without quotes: 12,500.00 needs them for its comma, 750.50 does not.
        if (total.isEmpty())
            QVERIFY2(p.csv.contains(QLatin1String("No charge slip has the reference number")), qPrintable(p.csv));
        else
            QVERIFY2(p.csv.contains(QStringLiteral("GF:Visit,TOTAL,\"%1\"").arg(total))
                         || p.csv.contains(QStringLiteral("GF:Visit,TOTAL,%1").arg(total)),
                     qPrintable(p.csv));
    }

    // Esc closes the reprint, as its hint says; an apostrophe is typed as any letter.
    void reprintSlipKeys()
    {
        ScriptedUi ui;
        auto &f = get<frmReprintSlip>();
        showActive(f);
        f.txtRefNum->setFocus();
        QTest::keyClicks(f.txtRefNum.get(), QStringLiteral("o'1a"));
        QCOMPARE(Text(f.txtRefNum), QStringLiteral("o'1a"));
        QTest::keyClick(f.txtRefNum.get(), Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
    }
};

// Sets up the application object the widgets need and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestOpdCharges)
#include "test_opd_charges.moc"
