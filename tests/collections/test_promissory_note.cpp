// The promissory note window driven by its controls on a small hospital:
// a new note numbered, filled with co-makers, saved, printed, reopened and
// reprinted; a stored note's figures; the amount rules; the client
// variants; and the numbering when two sessions save new notes at once.
#include "tests/collections/NoteFixture.h"
#include "tests/support/TestLooks.h"
#include "tests/support/LastReport.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "collections/CollectionForms.h"
#include "collections/frmPromisory.h"
#include "lookup/ctlGrid.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/report/Report.h"
#include "platform/runtime/Currency.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <thread>

using testsupport::LastReport;
using testsupport::LastReportDocument;

using namespace forms;
using Note = frmPromisory;

namespace {

// What one viewer showed: its caption, the report's values and the values
// of its subreport.
struct Shown {
    QString caption;
    QStringList params;
    QStringList fees; // the ProfessionalFees subreport's values
};

QStringList valuesOf(const report::Report &r)
{
    QStringList out;
    for (int i = 0; i < r.parameterCount(); ++i) {
        const report::Value v = r.parameterValue(i);
        out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return out;
}

// The viewers of one print, in order.
void recordViewers(ModalScript &modal, QList<Shown> &out)
{
    modal.on(QStringLiteral("frmReportViewervbModal"), [&out](Form &w) {
        Shown s;
        s.caption = w.caption();
        if (LastReport()) {
            s.params = valuesOf(*LastReport());
            if (LastReport()->subreportNames().contains(QStringLiteral("ProfessionalFees"), Qt::CaseInsensitive))
                s.fees = valuesOf(LastReport()->subreport(QStringLiteral("ProfessionalFees")));
            // The document lays out: the template reads what it is given.
            QVERIFY(LastReportDocument()->pageCount() > 0);
        }
        out << s;
        w.unload();
    });
}

// The 39 values of a save for ADMISSION with the PN number proposed.
// A note of ADMISSION without deductions or PF: the AR balance, the total
// and the amount due are its hospital bill BILL (1003's is 1,500.00).
QStringList saveValues(const QString &admission, const QString &pn, const QString &bill = QStringLiteral("1500"))
{
    QStringList v{QStringLiteral("'%1'").arg(admission), QStringLiteral("'06/30/2024'"), QStringLiteral("'%1'").arg(pn)};
    v << "''" << "''" << bill << "''" << "''" << "''" << "''" << "''" << "0" << "0" << bill << "0" << bill << "0"
      << "0" << "0" << "'0002'" << "''" << "'06/01/2024'";
    for (int i = 23; i <= 39; ++i)
        v << "''";
    return v;
}

QString saveCommand(const QString &admission, const QString &pn, const QString &bill = QStringLiteral("1500"))
{
    return QStringLiteral("Billing..sp_ZEVA_UpdatePromisory ") + saveValues(admission, pn, bill).join(QStringLiteral(", "));
}

// Where the note's figures stand among the values of a save (0-based).
enum SaveValue { ValAmount = 5, ValDeduction = 12, ValTotal = 13, ValPF = 14, ValBalance = 15, ValLOA = 16,
                 ValCard = 17, ValMBF = 18 };

} // namespace

class TestPromissoryNote : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString m_file;
    int count = 0;

    db::Connection &conn() { return SharedConnection(); }

    QString scalar(const QString &sql)
    {
        db::Recordset rs = testsupport::query(conn(), sql);
        return rs.eof() ? QString() : rs.value(0).toString();
    }

    QStringList sent(const QString &prefix) { return testsupport::sentStartingWith(conn(), prefix); }

    // The note as the ledger opens it.
    Note &open(const QString &admission, const QString &hosp = QStringLiteral("0001"))
    {
        Form *w = forms::form(QStringLiteral("frmPromisory"));
        w->setProperty("AdmissionNumber", admission);
        w->setProperty("HospNum", hosp);
        w->setProperty("PatientName", QStringLiteral("Mr. JUAN P. DELA CRUZ"));
        w->setProperty("Address", QStringLiteral("5 Mabini St. San Roque Quezon City"));
        w->setProperty("TelNum", QStringLiteral("555-0101"));
        auto &f = *static_cast<Note *>(w);
        f.show();
        return f;
    }

    // The co-maker picker chooses CODE; the "..." of ROW is pressed.
    static void pickCoMaker(Note &f, int row, const QString &code)
    {
        components::setPickHandler([code](const components::PickList &list) {
            for (int i = 0; i < list.rows.size(); ++i)
                if (list.rows.at(i).value(0) == code)
                    return int(i);
            return -1;
        });
        ctlGrid *g = f.grdMaker;
        g->setRow(row);
        g->setCol(Note::ColCode);
        emit g->Browse();
    }

    static QStringList gridRow(Note &f, int row)
    {
        QStringList out;
        ctlGrid *g = f.grdMaker;
        for (int c = Note::ColCode; c <= Note::ColRemarks; ++c)
            out << g->GetText(row, c);
        return out;
    }

private slots:
    void initTestCase() { registerNoteForms(); }

    void init()
    {
        resetForms();
        m_file = testsupport::fixtureDatabase(dir.filePath(QStringLiteral("n%1.db").arg(++count)), notefixture::Fixture);
        testsupport::openAsProgram(m_file, QStringLiteral("E100"));
        CurrentUser->employeename = QStringLiteral("ROSA L. BAUTISTA");
        QVERIFY(testsupport::wireComponents());
        components::setPickHandler([](const components::PickList &) { return -1; });
        ClientName = QStringLiteral("DEFAULT");
        CurDate.clear();
        Company = QStringLiteral("ST. LUKE'S HOSPITAL");
        Address1 = QStringLiteral("12 Rizal Avenue, Quezon City");
        ReportFolder = QStringLiteral("/nonexistent/REPORTS_TEST");
        conn().clearCommandLog();
    }

    void cleanup()
    {
        resetForms();
        components::setPickHandler({});
        components::releaseAll();
    }

    void registeredByName() { QVERIFY(qobject_cast<Note *>(forms::form(QStringLiteral("frmPromisory")))); }

    // Every value the ledger hands over is a declared property, so none is
    // stored where the window never reads it.
    void ledgerHandOverIsDeclared_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("promissory note")
            << "frmPromisory" << QStringList{"AdmissionNumber", "HospNum", "PatientName", "Address", "TelNum", "dcrDate"};
        QTest::newRow("collection notice")
            << "frmReminderLetter"
            << QStringList{"AdmissionNumber", "Address1", "Address2", "HospitalBill", "PatientName", "LastName",
                           "ConfinementDate"};
    }

    void ledgerHandOverIsDeclared()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, names);
        Form *w = forms::form(window);
        QVERIFY(w);
        for (const QString &n : names)
            QVERIFY2(w->metaObject()->indexOfProperty(n.toLatin1().constData()) >= 0, qPrintable(n));
    }

    // A new note: the next number, today's dates, the bills of today; three
    // co-makers picked, saved in one command, printed with the doctors'
    // note; reopened as saved and reprinted with the marker.
    void newNoteSavedReopenedAndReprinted()
    {
        ScriptedUi ui;
        ModalScript modal;
        QList<Shown> shown;
        recordViewers(modal, shown);

        auto &f = open(QStringLiteral("1001"));
        QCOMPARE(Text(f.txtPN), QStringLiteral("00000008"));
        QCOMPARE(f.dtpDueDate->date(), QDate::currentDate());
        QCOMPARE(f.dtpNoticeDate->date(), QDate::currentDate());
        QCOMPARE(Text(f.txtARBalance), QStringLiteral("10,000.00"));
        QCOMPARE(Text(f.txtTotal), QStringLiteral("10,000.00"));
        QCOMPARE(Text(f.txtPF), QStringLiteral("3,500.00"));
        QCOMPARE(Text(f.txtAmount), QStringLiteral("13,500.00"));
        QCOMPARE(Text(f.txtInterestRate), QStringLiteral("0"));
        QVERIFY(Visible(f.FrameAdditionals));
        QVERIFY(!Visible(f.Frame2));

        pickCoMaker(f, 1, QStringLiteral("000001"));
        pickCoMaker(f, 2, QStringLiteral("000002"));
        pickCoMaker(f, 3, QStringLiteral("000003"));
        QCOMPARE(gridRow(f, 1), (QStringList{"000001", "SANTOS, PEDRO M", "5 MABINI ST. 1100", "555-0101", "BROTHER",
                                             "ACME CORP.", "MAKATI", "555-0200", "GOOD PAYER"}));
        QCOMPARE(gridRow(f, 2).mid(0, 2), (QStringList{"000002", "REYES, ANA"}));
        setText(f.txtApprovedBy, QStringLiteral("DR. CRUZ"));
        setText(f.txtRemarks, QStringLiteral("  PAY MONTHLY  "));
        setText(f.txtCollateral, QStringLiteral("CAR"));
        setText(f.txtTermofPayment, QStringLiteral("6 MONTHS"));
        setText(f.AdditionalText(1), QStringLiteral("WATCH"));
        setText(f.AdditionalValue(3), QStringLiteral("5,000"));
        f.dtpDueDate->setDate(QDate(2024, 6, 30));
        f.dtpNoticeDate->setDate(QDate(2024, 6, 1));

        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Data successfully saved")});
        const QStringList saves = sent(QStringLiteral("Billing..sp_ZEVA_UpdatePromisory"));
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first(),
                 QStringLiteral("Billing..sp_ZEVA_UpdatePromisory '1001', '06/30/2024', '00000008', 'SANTOS, PEDRO M', "
                                "'REYES, ANA', 13500, 'PAY MONTHLY', '5 MABINI ST. 1100', '555-0101', "
                                "'8 LUNA ST. 1600', '555-0102', 0, 0, 10000, 3500, 10000, 0, 0, 0, '0001', '', "
                                "'06/01/2024', 'DR. CRUZ', '', '', '', 'CAR', '6 MONTHS', '000001', '000002', "
                                "'000003', '', '', 'WATCH', '', '', '', '', '', '', '', '5,000', '', '', ''"));
        QCOMPARE(scalar("select PnNumber + '|' + CoMakerName1 + '|' + MakerCode + '|' + CoMakerCode + '|' + CoMaker3 "
                        "from Billing..tbZevaPromisory where IDNum = '1001'"),
                 QStringLiteral("00000008|SANTOS, PEDRO M|000001|000002|000003"));

        // The note, then the doctors' note; the window closes.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).caption, QStringLiteral("Promissory Note"));
        QCOMPARE(shown.at(0).params.size(), 42);
        QCOMPARE(shown.at(0).params.mid(0, 6),
                 (QStringList{"1001", "Mr. JUAN P. DELA CRUZ", "13500", "06/01/2024", "06/30/2024", "10000"}));
        // Only the first two co-makers reach the note.
        QCOMPARE(shown.at(0).params.mid(12, 6), (QStringList{"SANTOS, PEDRO M", "5 MABINI ST. 1100", "555-0101",
                                                             "REYES, ANA", "8 LUNA ST. 1600", "555-0102"}));
        QCOMPARE(shown.at(0).params.at(21), QString());
        QCOMPARE(shown.at(0).params.mid(22, 3),
                 (QStringList{"ST. LUKE'S HOSPITAL", "12 Rizal Avenue, Quezon City", "00000008"}));
        QCOMPARE(shown.at(0).fees, QStringList{"1001"});
        QCOMPARE(shown.at(1).caption, QStringLiteral("Doctors Note"));
        QCOMPARE(shown.at(1).params, (QStringList{"1001", "Mr. JUAN P. DELA CRUZ", "06/30/2024", "ROSA L. BAUTISTA"}));
        QVERIFY(!f.isLoaded());

        // Reopened: the stored note with its three co-makers.
        shown.clear();
        auto &g = open(QStringLiteral("1001"));
        QCOMPARE(Text(g.txtPN), QStringLiteral("00000008"));
        QCOMPARE(g.dtpDueDate->date(), QDate(2024, 6, 30));
        QCOMPARE(Text(g.txtRemarks), QStringLiteral("PAY MONTHLY"));
        QCOMPARE(Text(g.AdditionalValue(3)), QStringLiteral("5,000"));
        QCOMPARE(gridRow(g, 3).mid(0, 2), (QStringList{"000003", "GARCIA, LUIS B"}));
        g.cmdOptions(2)->click();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).params.at(21), QStringLiteral("REPRINT"));
        QCOMPARE(shown.at(0).params.at(24), QStringLiteral("00000008"));
        QVERIFY(!g.isLoaded());
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_UpdatePromisory")).size(), 1); // a reprint saves nothing
    }

    // A stored note shows today's bills, and its total is the balance less
    // the stored deduction; co-makers in rows 1 and 4 only; a co-maker with
    // no middle name shows the stored name.
    void storedNoteOpens()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("1002"), QStringLiteral("0002"));
        QCOMPARE(Text(f.txtPN), QStringLiteral("00000007"));
        QCOMPARE(f.dtpDueDate->date(), QDate(2024, 5, 4));
        QCOMPARE(f.dtpNoticeDate->date(), QDate::currentDate()); // empty date: today
        QCOMPARE(Text(f.txtARBalance), QStringLiteral("5,000.50"));
        QCOMPARE(Text(f.txtDeduction), QStringLiteral("100.00"));
        QCOMPARE(Text(f.txtTotal), QStringLiteral("4,900.50"));
        QCOMPARE(Text(f.txtPF), QStringLiteral("00.00")); // a confinement bill without fees
        QCOMPARE(Text(f.txtAmount), QStringLiteral("4,900.50"));
        QCOMPARE(Text(f.txtInterestRate), QStringLiteral("2"));
        QCOMPARE(Text(f.AdditionalText(1)), QStringLiteral("CAR"));
        QCOMPARE(gridRow(f, 1).mid(0, 3), (QStringList{"000002", "REYES, ANA", "8 LUNA ST. 1600"}));
        QCOMPARE(gridRow(f, 2), QStringList(9, QString()));
        QCOMPARE(gridRow(f, 3), QStringList(9, QString()));
        QCOMPARE(gridRow(f, 4).mid(0, 2), (QStringList{"000003", "GARCIA, LUIS B"}));
        QVERIFY(ui.messages().isEmpty());
    }

    // The note is signed for what the admission owes, never for its
    // charges: each side of the bill less the Medicare share, discounts and
    // payments that went to it. Worked by hand from the fixture's lines:
    // 1004: hospital 12,000.00 + 8,000.50 = 20,000.50 charged, less Medicare
    //   3,000.25, payment 4,000.00 and discount 1,234.56 = 11,765.69; the
    //   doctor's 6,000.00 less Medicare 1,500.00, payment 500.00 and discount
    //   250.00 = 3,750.00; due 11,765.69 + 3,750.00 = 15,515.69 (not the
    //   26,000.50 charged).
    // 1005: hospital 1,000.00 open; the doctor got 700.00 for a fee of
    //   500.00, 200.00 over: PF 0, and the admission owes 1,000.00 - 200.00 =
    //   800.00, below the total and the PF.
    void proposesWhatIsOwed_data()
    {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("pf");
        QTest::addColumn<QString>("amount");
        QTest::newRow("Medicare, payments and discounts") << "1004" << "11,765.69" << "3,750.00" << "15,515.69";
        QTest::newRow("doctor paid beyond his fee") << "1005" << "1,000.00" << "00.00" << "800.00";
    }
    void proposesWhatIsOwed()
    {
        QFETCH(QString, admission);
        QFETCH(QString, balance);
        QFETCH(QString, pf);
        QFETCH(QString, amount);
        ScriptedUi ui;
        ModalScript modal;
        QList<Shown> shown;
        recordViewers(modal, shown);
        auto &f = open(admission, QStringLiteral("0002"));
        QCOMPARE(Text(f.txtARBalance), balance);
        QCOMPARE(Text(f.txtTotal), balance);
        QCOMPARE(Text(f.txtPF), pf);
        QCOMPARE(Text(f.txtAmount), amount);
        QVERIFY(!f.txtARBalance->toolTip().isEmpty());
        // What is proposed the server takes as it stands.
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Data successfully saved")});
        QCOMPARE(Currency::parse(scalar(QStringLiteral("select Amount from Billing..tbZevaPromisory where IDNum = '%1'")
                                            .arg(admission))),
                 Currency::parse(QString(amount).remove(u',')));
    }

    // The server holds a note to what the admission owes, whatever a window
    // sends: the charges as the AR balance, or an amount due above the
    // balance when the doctors were overpaid (figures as above).
    void serverRefusesMoreThanOwed_data()
    {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the charges as the AR balance")
            << "1004" << "20000.5" << "the AR balance 20,000.50 is not the open hospital bill of admission '1004' (11,765.69)";
        QTest::newRow("more than an overpaid admission owes")
            << "1005" << "1000" << "the amount due 1,000.00 is more than admission '1005' owes (800.00)";
    }
    void serverRefusesMoreThanOwed()
    {
        QFETCH(QString, admission);
        QFETCH(QString, bill);
        QFETCH(QString, refusal);
        QString error;
        try {
            conn().execute(db::HandWritten(saveCommand(admission, QStringLiteral("00000008"), bill)));
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        QVERIFY2(error.contains(refusal), qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("select count(*) from Billing..tbZevaPromisory where IDNum = '%1'").arg(admission)),
                 QStringLiteral("0"));
    }

    // A stored code that is no longer on file shows only its code, never
    // the details of the co-maker read before it.
    void unknownCoMakerClearsItsRow()
    {
        conn().execute("update Billing..tbZevaPromisory set CoMakerCode = 'GONE' where IDNum = '1002'");
        auto &f = open(QStringLiteral("1002"), QStringLiteral("0002"));
        QCOMPARE(gridRow(f, 2), (QStringList{"GONE", "", "", "", "", "", "", "", ""}));
        QCOMPARE(gridRow(f, 4).at(1), QStringLiteral("GARCIA, LUIS B"));
    }

    void amountRules_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("deduction");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("amount");
        QTest::newRow("LOA") << "txtLOA" << "100" << "100.00" << "9,900.00" << "13,400.00";
        QTest::newRow("credit card with cents") << "txtCreditCard" << "250.75" << "250.75" << "9,749.25" << "13,249.25";
        QTest::newRow("pasted grouped MBF") << "txtMBF" << "1,000.50" << "1,000.50" << "8,999.50" << "12,499.50";
        QTest::newRow("PF") << "txtPF" << "500" << "" << "10,000.00" << "10,500.00";
        // A typed total gives way to the balance less the deduction at once.
        QTest::newRow("total") << "txtTotal" << "7000" << "" << "10,000.00" << "13,500.00";
        QTest::newRow("amount kept") << "txtAmount" << "9000" << "" << "10,000.00" << "9000";
    }

    void amountRules()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, deduction);
        QFETCH(QString, total);
        QFETCH(QString, amount);
        auto &f = open(QStringLiteral("1001"));
        setText(f.ctl<QLineEdit>(box), typed);
        QCOMPARE(Text(f.txtDeduction), deduction);
        QCOMPARE(Text(f.txtTotal), total);
        QCOMPARE(Text(f.txtAmount), amount);
    }

    // Letters and signs typed into an amount are dropped.
    void amountKeys()
    {
        auto &f = open(QStringLiteral("1001"));
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.txtLOA->setFocus();
        QTest::keyClicks(f.txtLOA, QStringLiteral("1a2-.5,"));
        QCOMPARE(Text(f.txtLOA), QStringLiteral("12.5"));
        QCOMPARE(Text(f.txtDeduction), QStringLiteral("12.50"));
    }

    // A refused key in an amount says why, under the box, and changes
    // nothing: a letter, a sign, a second decimal point.
    void refusedAmountKeysSayWhy_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::newRow("letter in LOA") << "txtLOA" << "12" << "a";
        QTest::newRow("sign in credit card") << "txtCreditCard" << "" << "-";
        QTest::newRow("comma in MBF") << "txtMBF" << "1" << ",";
        QTest::newRow("second point in LOA") << "txtLOA" << "12.5" << ".";
        QTest::newRow("letter in the amount due") << "txtAmount" << "100" << "x";
    }

    void refusedAmountKeysSayWhy()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, key);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("1001"));
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        auto *b = f.ctl<QLineEdit>(box);
        b->setFocus();
        b->selectAll(); // typed over what the box holds
        QTest::keyClicks(b, before);
        QCOMPARE(Text(b), before);
        QToolTip::hideText();
        QTest::keyClick(f.window()->windowHandle(), key.at(0).toLatin1());
        QCOMPARE(Text(b), before);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Amounts take digits and one decimal point only."));
        QVERIFY(ui.messages().isEmpty()); // a hint, not a box to dismiss
        // A digit after it is taken as usual.
        QTest::keyClick(f.window()->windowHandle(), '7');
        QCOMPARE(Text(b), before + QLatin1Char('7'));
    }

    // What reaches a deduction without typing (pasted) and is no amount is
    // refused on leaving with a message; the focus stays until it is one.
    void pastedDeductionRefusedOnLeaving()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("1001"));
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.txtLOA->setFocus();
        f.txtLOA->insert(QStringLiteral("12abc"));
        QTest::keyClick(f.window()->windowHandle(), Qt::Key_Tab);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("\"12abc\" is not an amount. "
                                                        "Amounts take digits and one decimal point only.")});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtLOA));
        f.txtLOA->setText(QStringLiteral("1,200.50"));
        QTest::keyClick(f.window()->windowHandle(), Qt::Key_Tab);
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(QApplication::focusWidget() != static_cast<QWidget *>(f.txtLOA));
        // 10,000.00 owed less the 1,200.50 deduction.
        QCOMPARE(Text(f.txtDeduction), QStringLiteral("1,200.50"));
        QCOMPARE(Text(f.txtTotal), QStringLiteral("8,799.50"));
    }

    void clientVariants_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("values");
        QTest::addColumn<bool>("additionals");
        QTest::addColumn<bool>("documents");
        QTest::addColumn<QString>("arCaption");
        QTest::addColumn<QString>("admittingCaption");
        QTest::addColumn<QStringList>("fees");
        QTest::newRow("DEFAULT") << "DEFAULT" << 45 << true << false << "A / R " << "Admitting" << QStringList{"1003"};
        QTest::newRow("NRQ") << "NRQ" << 45 << true << false << "A / R " << "Admitting" << QStringList{"1003"};
        QTest::newRow("RKQB") << "RKQB" << 39 << false << true << "A / R " << "Admitting" << QStringList{"1003"};
        QTest::newRow("BTQ") << "BTQ" << 39 << false << false << "ACCOUNTANT" << "P.N. IN CHARGE" << QStringList{"1003"};
        QTest::newRow("BZKTQR") << "BZKTQR" << 39 << false << false << "Credit and Collection" << "Admitting"
                                << QStringList{"1003"};
        // After a save this client's note gets no value for its fees.
        QTest::newRow("KQF") << "KQF" << 39 << false << false << "A / R " << "Admitting" << QStringList{"<null>"};
    }

    void clientVariants()
    {
        QFETCH(QString, client);
        QFETCH(int, values);
        QFETCH(bool, additionals);
        QFETCH(bool, documents);
        QFETCH(QString, arCaption);
        QFETCH(QString, admittingCaption);
        QFETCH(QStringList, fees);
        ClientName = client;
        ScriptedUi ui;
        ModalScript modal;
        QList<Shown> shown;
        recordViewers(modal, shown);
        auto &f = open(QStringLiteral("1003"), QStringLiteral("0002"));
        QCOMPARE(Visible(f.FrameAdditionals), additionals);
        QCOMPARE(Visible(f.Frame2), documents);
        QCOMPARE(Caption(f.ctl<QLabel>(QStringLiteral("lblAR"))), arCaption);
        QCOMPARE(Caption(f.ctl<QLabel>(QStringLiteral("lblAdmitting"))), admittingCaption);
        if (documents) {
            setValue(f.chkTCT, 1);
            setValue(f.chkPostDated, 1);
        }
        f.cmdOptions(0)->click();
        const QStringList saves = sent(QStringLiteral("Billing..sp_ZEVA_UpdatePromisory"));
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().count(QStringLiteral(", ")) + 1, values);
        const QStringList flags = sent(QStringLiteral("Update Billing..tbZevaPromisory"));
        if (documents) {
            QCOMPARE(flags, QStringList{QStringLiteral("Update Billing..tbZevaPromisory set TCT = '1', RCM = '0', "
                                                       "CHM = '0', PostDated = '1', Others = '0' where IDNum = '1003' ")});
            QCOMPARE(scalar("select cast(TCT as varchar) + cast(PostDated as varchar) + cast(CHM as varchar) "
                            "from Billing..tbZevaPromisory where IDNum = '1003'"),
                     QStringLiteral("110"));
        } else {
            QVERIFY(flags.isEmpty());
        }
        // No fee lines: the note alone.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).fees, fees);
    }

    // Two clerks open new notes at the same time and see the same number;
    // the second save gets the next one, and the note prints it.
    void twoSessionsGetDifferentNumbers()
    {
        ScriptedUi ui;
        ModalScript modal;
        QList<Shown> shown;
        recordViewers(modal, shown);
        auto &f = open(QStringLiteral("1003"), QStringLiteral("0002"));
        QCOMPARE(Text(f.txtPN), QStringLiteral("00000008"));

        auto other = db::Connection::open(m_file);
        db::Recordset rs = other->execute(db::HandWritten(saveCommand(QStringLiteral("1001"), QStringLiteral("00000008"), QStringLiteral("10000"))));
        QCOMPARE(rs.text(QStringLiteral("PnNumber")), QStringLiteral("00000008"));

        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Data successfully saved")});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).params.at(24), QStringLiteral("00000009"));
        QCOMPARE(scalar("select PnNumber from Billing..tbZevaPromisory where IDNum = '1003'"), QStringLiteral("00000009"));
        QCOMPARE(scalar("select PnNumber from Billing..tbZevaPromisory where IDNum = '1001'"), QStringLiteral("00000008"));
        // Saving a stored note again keeps its number.
        other->execute(db::HandWritten(saveCommand(QStringLiteral("1001"), QStringLiteral("00000099"), QStringLiteral("10000"))));
        QCOMPARE(scalar("select PnNumber from Billing..tbZevaPromisory where IDNum = '1001'"), QStringLiteral("00000008"));
    }

    // Two workstations saving new notes at the same moment, many times over:
    // every note gets a number of its own.
    void concurrentSavesNeverShareANumber()
    {
        const int perSession = 15;
        for (int i = 0; i < 2 * perSession; ++i)
            conn().execute(db::HandWritten(QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) "
                                          "values ('%1', '0002', 'PERSONAL')")
                               .arg(5000 + i)));
        QStringList errors;
        std::mutex guard;
        auto work = [&](int first) {
            auto c = db::Connection::open(m_file);
            for (int i = first; i < first + perSession; ++i) {
                try {
                    c->execute(db::HandWritten(saveCommand(QString::number(5000 + i), QStringLiteral("00000008"), QStringLiteral("0"))));
                } catch (const std::exception &e) {
                    std::lock_guard lock(guard);
                    errors << QString::fromUtf8(e.what());
                }
            }
        };
        std::thread a(work, 0);
        std::thread b(work, perSession);
        a.join();
        b.join();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        db::Recordset rs = conn().execute("select PnNumber from Billing..tbZevaPromisory");
        QSet<QString> numbers;
        int rows = 0;
        for (; !rs.eof(); rs.moveNext(), ++rows)
            numbers.insert(rs.text(QStringLiteral("PnNumber")));
        QCOMPARE(rows, 2 * perSession + 1);
        QCOMPARE(numbers.size(), rows);
        QVERIFY(numbers.contains(QStringLiteral("00000037")));
    }

    // A save the server refuses leaves nothing written, says why and keeps
    // the window open with what was entered.
    void refusedSaveWritesNothing_data()
    {
        QTest::addColumn<QString>("coMaker");
        QTest::addColumn<QString>("loa");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("unknown co-maker") << "NOBODY" << "" << "co-maker 'NOBODY' is not on file";
        // 1003 owes 1,500.00 and no fee: an LOA of 2,000.00 leaves a total
        // and an amount due of 1,500.00 - 2,000.00 = -500.00.
        QTest::newRow("deductions above the balance") << "" << "2000" << "the amount due -500.00 cannot be below 0";
    }
    void refusedSaveWritesNothing()
    {
        QFETCH(QString, coMaker);
        QFETCH(QString, loa);
        QFETCH(QString, refusal);
        ScriptedUi ui;
        ModalScript modal;
        QList<Shown> shown;
        recordViewers(modal, shown);
        auto &f = open(QStringLiteral("1003"), QStringLiteral("0002"));
        ctlGrid *g = f.grdMaker;
        g->SetText(1, Note::ColCode, coMaker);
        if (!loa.isEmpty())
            setText(f.txtLOA, loa);
        f.cmdOptions(0)->click();
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().text.startsWith(QStringLiteral("An error occured while saving the data!")));
        QVERIFY2(ui.last().text.contains(refusal), qPrintable(ui.last().text));
        QCOMPARE(ui.last().title, QStringLiteral("Error"));
        QVERIFY(shown.isEmpty());
        QVERIFY(f.isLoaded());
        QCOMPARE(scalar("select count(*) from Billing..tbZevaPromisory where IDNum = '1003'"), QStringLiteral("0"));
    }

    // The server's own check of a note's figures, whoever sends them: every
    // figure in whole cents; the deduction is LOA + credit card + MBF, the AR
    // balance the admission's hospital bill as its lines give it, the total
    // hospital bill that balance less the deduction, the PF at most the
    // doctors' fees and the amount due (the total plus the PF, or what the
    // clerk typed) between 0 and the total plus the PF. Figures worked by
    // hand from those rules on admission 1001: hospital bill 7,000.00 +
    // 3,000.00 = 10,000.00, doctors' fees 2,500.00 + 1,000.00 = 3,500.00.
    void serverChecksTheFigures_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("loa");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("mbf");
        QTest::addColumn<QString>("deduction");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("pf");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        // 10,000.00 - 1,250.50 = 8,749.50; + PF 500.00 = 9,249.50.
        QTest::newRow("LOA") << "10000" << "1250.5" << "0" << "0" << "1250.5" << "8749.5" << "500" << "9249.5" << "";
        // 10,000.00 - 999.99 = 9,000.01.
        QTest::newRow("credit card") << "10000" << "0" << "999.99" << "0" << "999.99" << "9000.01" << "0" << "9000.01"
                                     << "";
        // 10,000.00 - 0.01 = 9,999.99; + PF 0.01 = 10,000.00.
        QTest::newRow("MBF") << "10000" << "0" << "0" << "0.01" << "0.01" << "9999.99" << "0.01" << "10000" << "";
        // 100.25 + 200.50 + 300.75 = 601.50; 10,000.00 - 601.50 = 9,398.50.
        QTest::newRow("all three") << "10000" << "100.25" << "200.5" << "300.75" << "601.5" << "9398.5" << "0"
                                   << "9398.5" << "";
        // The clerk may promise less than the total, down to nothing.
        QTest::newRow("amount typed below the total") << "10000" << "0" << "0" << "0" << "0" << "10000" << "0" << "3000"
                                                      << "";
        QTest::newRow("amount due 0") << "10000" << "0" << "0" << "0" << "0" << "10000" << "0" << "0" << "";
        // The whole of it: 10,000.00 + all the fees, 3,500.00 = 13,500.00.
        QTest::newRow("amount due the total and every fee") << "10000" << "0" << "0" << "0" << "0" << "10000" << "3500"
                                                            << "13500" << "";
        // 100.00 + 50.25 = 150.25, not 150.52.
        QTest::newRow("deduction not the sum") << "10000" << "100" << "50.25" << "0" << "150.52" << "9849.48" << "0"
                                               << "9849.48"
                                               << "the total deduction 150.52 is not LOA + credit card + MBF (150.25)";
        // 10,000.00 - 100.00 = 9,900.00, not 9,900.01.
        QTest::newRow("total a cent off") << "10000" << "100" << "0" << "0" << "100" << "9900.01" << "0" << "9900.01"
                                          << "the total hospital bill 9,900.01 is not the AR balance less the "
                                             "deductions (9,900.00)";
        // -100.00 + 100.00 sums right, but no deduction adds to the bill.
        QTest::newRow("negative LOA offset by the card") << "10000" << "-100" << "100" << "0" << "0" << "10000" << "0"
                                                         << "10000" << "a deduction cannot be below 0";
        // 10,000.00 - 10,500.00 = -500.00: the sums agree, the amount cannot.
        QTest::newRow("deductions above the balance") << "10000" << "10500" << "0" << "0" << "10500" << "-500" << "0"
                                                      << "-500" << "the amount due -500.00 cannot be below 0";
        QTest::newRow("amount due a cent below 0") << "10000" << "0" << "0" << "0" << "0" << "10000" << "0" << "-0.01"
                                                   << "the amount due -0.01 cannot be below 0";
        // Sums that agree with each other but not with the ledger: a balance
        // of 999,999,999.00 for a bill of 10,000.00, a PF a cent above the
        // 3,500.00 of fees, an amount due above 10,000.00 + 0.00.
        QTest::newRow("AR balance not the ledger's")
            << "999999999" << "0" << "0" << "0" << "0" << "999999999" << "0" << "999999999"
            << "the AR balance 999,999,999.00 is not the open hospital bill of admission '1001' (10,000.00)";
        QTest::newRow("PF above the doctors' fees")
            << "10000" << "0" << "0" << "0" << "0" << "10000" << "3500.01" << "13500.01"
            << "the PF 3,500.01 is not between 0.00 and the open doctors' fees of admission '1001' (3,500.00)";
        QTest::newRow("amount due above the total and the PF")
            << "10000" << "0" << "0" << "0" << "0" << "10000" << "0" << "999999999"
            << "the amount due 999,999,999.00 is more than the total hospital bill and the PF (10,000.00)";
        // Half a cent anywhere: 10,000.00 - 0.005 would leave 9,999.995 owing.
        QTest::newRow("amount due of half a cent")
            << "10000" << "0" << "0" << "0" << "0" << "10000" << "0" << "0.005" << "the amount due 0.005 is finer than a cent";
        QTest::newRow("LOA of half a cent")
            << "10000" << "0.005" << "0" << "0" << "0.005" << "9999.995" << "0" << "9999.995"
            << "the amount due 9,999.995 is finer than a cent";
    }
    void serverChecksTheFigures()
    {
        QFETCH(QString, balance);
        QFETCH(QString, loa);
        QFETCH(QString, card);
        QFETCH(QString, mbf);
        QFETCH(QString, deduction);
        QFETCH(QString, total);
        QFETCH(QString, pf);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        QStringList v = saveValues(QStringLiteral("1001"), QStringLiteral("00000008"));
        v[ValBalance] = balance;
        v[ValLOA] = loa;
        v[ValCard] = card;
        v[ValMBF] = mbf;
        v[ValDeduction] = deduction;
        v[ValTotal] = total;
        v[ValPF] = pf;
        v[ValAmount] = amount;
        QString error;
        try {
            conn().execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_UpdatePromisory ") + v.join(QStringLiteral(", "))));
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        if (!refusal.isEmpty()) {
            QVERIFY2(error.contains(refusal), qPrintable(error));
            QCOMPARE(scalar("select count(*) from Billing..tbZevaPromisory where IDNum = '1001'"), QStringLiteral("0"));
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        db::Recordset rs = conn().execute("select Amount, deduction, HospBill, ProfFee, ARBalance, loa, CreditCard, MBF from Billing..tbZevaPromisory "
            "where IDNum = '1001'");
        QVERIFY(!rs.eof());
        const QStringList sentFigures{amount, deduction, total, pf, balance, loa, card, mbf};
        for (int i = 0; i < sentFigures.size(); ++i)
            QCOMPARE(Currency::fromVariant(rs.value(i)), Currency::parse(sentFigures.at(i)));
    }

    void reprintWithoutNotePrintsNothing()
    {
        ScriptedUi ui;
        ModalScript modal;
        QList<Shown> shown;
        recordViewers(modal, shown);
        auto &f = open(QStringLiteral("1003"), QStringLiteral("0002"));
        f.cmdOptions(2)->click();
        QVERIFY(shown.isEmpty());
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(f.isLoaded());
        QVERIFY(!f.NoteExists);
    }

    void cancelWritesNothing()
    {
        auto &f = open(QStringLiteral("1001"));
        setText(f.txtLOA, QStringLiteral("100"));
        f.cmdOptions(1)->click();
        QVERIFY(!f.isLoaded());
        QVERIFY(sent(QStringLiteral("Billing..sp_ZEVA_UpdatePromisory")).isEmpty());
        QCOMPARE(scalar("select count(*) from Billing..tbZevaPromisory"), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestPromissoryNote)
#include "test_promissory_note.moc"
