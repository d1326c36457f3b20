// Manual posting of receivables: what it shows of a visit, the command its
// Save sends, the checks that refuse a save, the account and discharge-date
// checks, a failing save that writes nothing, and the "NEW" path.

#include "AccountsFixture.h"

#include "accounts/AccountsForms.h"
#include "accounts/frmManualPosting.h"
#include "tests/support/Testing.h"

using namespace forms;
using accountsfixture::leave;
using accountsfixture::showActive;

class TestManualPosting : public QObject {
    Q_OBJECT

    accountsfixture::Database m_db;

    frmManualPosting &open(const QString &hosp, const QString &id)
    {
        auto &f = forms::get<frmManualPosting>();
        f.HospNum = hosp;
        f.AdmissionNumber = id;
        f.load();
        return f;
    }

private slots:
    void initTestCase() { registerAccountsForms(); }
    void init()
    {
        forms::resetForms();
        m_db.fresh();
    }
    void cleanup()
    {
        forms::resetForms();
        components::setPickHandler({});
    }

    // A receivable admission: the visit, the patient, the stored due date
    // and a read-only credit limit equal to card + check + LOA.
    void loadsInPatient()
    {
        auto &f = open(QStringLiteral("1001"), QStringLiteral("100001"));
        QCOMPARE(Text(f.txtHospNum), QStringLiteral("1001"));
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("C001"));
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("ACME CORPORATION"));
        QCOMPARE(Text(f.txtRoom), QStringLiteral("301"));
        QCOMPARE(Text(f.txtAdmDate), QStringLiteral("11/01/2026"));
        QCOMPARE(Text(f.txtDcrDate), QStringLiteral("11/05/2026"));
        QCOMPARE(Text(f.txtDueDate), QStringLiteral("12/05/2026"));
        QCOMPARE(Text(f.txtPatientName(0)), QStringLiteral("DELA CRUZ"));
        QCOMPARE(Text(f.txtAddress(3)), QStringLiteral("MAKATI, METRO MANILA"));
        QCOMPARE(Text(f.txtCheck), QStringLiteral("2500.00"));
        QCOMPARE(Text(f.txtCreditLimit), QStringLiteral("5000.00"));
        QVERIFY(f.txtCreditLimit->isReadOnly());
        QVERIFY(!Enabled(f.txtDcrDate));
        QVERIFY(!Enabled(f.txtPatientName(0)));
        // Typing into check changes the limit to the new sum.
        setText(f.txtCheck, QStringLiteral("100"));
        QCOMPARE(Text(f.txtCreditLimit), QStringLiteral("2600.00"));
    }

    // A consultation: guarantor from its entry, only the credit limit shown
    // when it has a credit line; none here, so all four show 0.00.
    void loadsOutPatient()
    {
        auto &f = open(QStringLiteral("1002"), QStringLiteral("P00000001"));
        QCOMPARE(Text(f.txtGuarantor(0)), QStringLiteral("PEDRO REYES"));
        QCOMPARE(Text(f.txtGuarantor(4)), QStringLiteral("MAKATI"));
        QCOMPARE(Text(f.txtDueDate), QStringLiteral("12/10/2026")); // discharge + 30 days
        QCOMPARE(Text(f.txtCreditLimit), QStringLiteral("0.00"));
        QVERIFY(Visible(f.txtCard));
        QVERIFY(!Enabled(f.txtGuarantor(0)));
    }

    // Save sends the one call with 18 values in a transaction and writes
    // the receivable entry; the window closes after its message.
    void savesEntry()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("1001"), QStringLiteral("100001"));
        setText(f.txtGuarantor(4), QStringLiteral("MAKATI CITY"));
        setText(f.txtCard, QStringLiteral("1500.5"));
        m_db.clearCommands();
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data has been successfully saved!"});
        QCOMPARE(ui.last().title, QStringLiteral("Notification"));
        QCOMPARE(m_db.commandsStarting(QStringLiteral("Billing..sp_Zeva_ManualPosting")),
                 QStringList{"Billing..sp_Zeva_ManualPosting  '1001' , '100001', '11/05/2026', '11/05/2026', 'C001',  "
                             "'12/05/2026', '', '', '', '', 'MAKATI CITY', '1001', '11/01/2026', '51', 5500.50, "
                             "1500.50, 2500.00, 1500.00"});
        QVERIFY(!f.isLoaded());
        QCOMPARE(m_db.text(QStringLiteral("Select EmployerAddress From Billing..tbZevaMaster Where IDNum = '100001'")),
                 QStringLiteral("MAKATI CITY"));
        QCOMPARE(m_db.scalar(QStringLiteral("Select CreditLimit From Billing..tbZevaMaster Where IDNum = '100001'"))
                     .toDouble(),
                 5500.5);
    }

    // What a save stored is shown again at the next opening, so saving
    // again does not erase the guarantor or the employer's address.
    void savedEntryShowsAgain()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("1001"), QStringLiteral("100001"));
        setText(f.txtGuarantor(0), QStringLiteral("ROSA DELA CRUZ"));
        setText(f.txtGuarantor(4), QStringLiteral("PASIG"));
        f.optOptions(0)->click();
        auto &g = open(QStringLiteral("1001"), QStringLiteral("100001"));
        QCOMPARE(Text(g.txtGuarantor(0)), QStringLiteral("ROSA DELA CRUZ"));
        QCOMPARE(Text(g.txtGuarantor(4)), QStringLiteral("PASIG"));
        QVERIFY(!Enabled(g.txtGuarantor(0)));
        g.optOptions(0)->click();
        QCOMPARE(m_db.text(QStringLiteral("Select GuarantorName + '/' + EmployerAddress From Billing..tbZevaMaster "
                                          "Where IDNum = '100001'")),
                 QStringLiteral("ROSA DELA CRUZ/PASIG"));
        QCOMPARE(ui.texts().size(), 2);
    }

    // A typed amount is sent rounded once to the cent, halves away from
    // zero, bare and ungrouped. 0.004999 is under half a cent: 0.00 (rounded
    // to ten-thousandths first it would become 0.0050 and then 0.01).
    void typedAmountsSentToTheCent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("just under half a cent") << "0.004999" << "0.00";
        QTest::newRow("half a cent") << "12.345" << "12.35";
        QTest::newRow("below zero, rounds to nothing") << "-0.004" << "0.00";
        QTest::newRow("blank") << "" << "0.00";
    }
    void typedAmountsSentToTheCent()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("1001"), QStringLiteral("100001"));
        setText(f.txtLOA, typed);
        m_db.clearCommands();
        f.optOptions(0)->click();
        const QStringList calls = m_db.commandsStarting(QStringLiteral("Billing..sp_Zeva_ManualPosting"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().section(QStringLiteral(", "), -1), sent); // the LOA is the last value
    }

    // Each refusal shows its message and writes nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("due blank") << "txtDueDate" << "" << "Please enter a valid Due date!";
        QTest::newRow("due invalid") << "txtDueDate" << "02/30/2026" << "Please enter a valid Due date!";
        QTest::newRow("discharge invalid") << "txtDcrDate" << "13/45/2026" << "Please enter a valid Discharge date!";
        QTest::newRow("amount not a number") << "txtLOA" << "12X" << "Please enter a valid amount!";
        // Past the largest amount, 922,337,203,685,477.5807: no amount at all.
        QTest::newRow("amount past the money range") << "txtLOA" << "1000000000000000" << "Please enter a valid amount!";
    }
    void refusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("1001"), QStringLiteral("100001"));
        setText(f.ctl<QLineEdit>(box), value);
        m_db.clearCommands();
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.last().title, QStringLiteral("Warning"));
        QVERIFY(m_db.commandsStarting(QStringLiteral("Billing..sp_Zeva_ManualPosting")).isEmpty());
        QVERIFY(f.isLoaded());
    }

    // A save the server refuses is rolled back and reported as an error;
    // the window stays open with what was typed.
    void failedSaveWritesNothing()
    {
        ScriptedUi ui;
        // The admission belongs to another patient: the procedure refuses it.
        auto &f = open(QStringLiteral("1002"), QStringLiteral("100001"));
        setBoxDateText(f);
        setText(f.txtGuarantor(0), QStringLiteral("SOMEONE"));
        f.optOptions(0)->click();
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last().title, QStringLiteral("Error!"));
        QVERIFY(ui.last().text.contains(QStringLiteral("sp_Zeva_ManualPosting")));
        QVERIFY(f.isLoaded());
        QCOMPARE(Text(f.txtGuarantor(0)), QStringLiteral("SOMEONE"));
        QVERIFY(!m_db.connection().inTransaction());
        QCOMPARE(m_db.count(QStringLiteral("Select count(*) From Billing..tbZevaMaster Where GuarantorName = 'SOMEONE'")),
                 0);
    }

    // Discharge date of a visit not yet discharged: today and a date before
    // the admission are refused, an earlier date is copied to the other two.
    void dischargeDateCheck()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("1002"), QStringLiteral("100002"));
        showActive(f);
        QVERIFY(Enabled(f.txtDcrDate));
        setText(f.txtDcrDate, QStringLiteral("12/10/2026"));
        QVERIFY(!leave(f.txtDcrDate, f.txtDueDate));
        QCOMPARE(ui.texts(), QStringList{"Please enter a date earlier than today!"});
        ui.clear();
        setText(f.txtDcrDate, QStringLiteral("11/19/2026"));
        QVERIFY(!leave(f.txtDcrDate, f.txtDueDate));
        QCOMPARE(ui.texts(),
                 QStringList{"Please enter a date not earlier than the Admission Date or Admission Date!"});
        ui.clear();
        setText(f.txtDcrDate, QStringLiteral("11/25/2026"));
        QVERIFY(leave(f.txtDcrDate, f.txtDueDate));
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(Text(f.txtAdmDate), QStringLiteral("11/25/2026"));
        QCOMPARE(Text(f.txtBillingDate), QStringLiteral("11/25/2026"));
    }

    // Account codes: a hospital-number-like code is taken as typed; an
    // unknown code is refused and emptied; a known one fills the name. "..."
    // opens the whole list (nothing picked here) unless the code is taken as
    // typed; either way its browse flag ends with the check, so the next
    // check looks up what is typed instead of listing everything.
    void accountCheck_data()
    {
        QTest::addColumn<bool>("find");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString none = QStringLiteral("Account Code does not exist...");
        QTest::newRow("taken as typed") << false << "123456" << "123456" << "ACME CORPORATION" << "";
        QTest::newRow("known") << false << "C002" << "C002" << "BETA HEALTH PLAN" << "";
        QTest::newRow("unknown") << false << "ZZZ" << "" << "" << none;
        QTest::newRow("find, taken as typed") << true << "123456" << "123456" << "ACME CORPORATION" << "";
        QTest::newRow("find, list closed") << true << "C002" << "" << "" << none;
    }
    void accountCheck()
    {
        QFETCH(bool, find);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        ScriptedUi ui;
        accountsfixture::pickNothing();
        auto &f = open(QStringLiteral("1001"), QStringLiteral("100001"));
        showActive(f);
        setText(f.txtAccount(0), typed);
        if (find)
            f.cmdBuild(2)->click();
        else
            leave(f.txtAccount(0), f.txtDueDate);
        QVERIFY(!BrowseLookup);
        QCOMPARE(Text(f.txtAccount(0)), code);
        QCOMPARE(Text(f.txtAccount(1)), name);
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The next code typed is looked up as typed, no list opened.
        ui.clear();
        setText(f.txtAccount(0), QStringLiteral("C002"));
        leave(f.txtAccount(0), f.txtDueDate);
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("BETA HEALTH PLAN"));
        QCOMPARE(ui.texts(), QStringList());
    }

    // "NEW": no number is drawn while a check refuses; once they pass, one
    // number is drawn, shown, and the consultation is registered under it.
    void newConsultation()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("1002"), QStringLiteral("NEW"));
        QCOMPARE(Text(f.txtIDNum), QStringLiteral("NEW"));
        QVERIFY(Enabled(f.txtDcrDate));
        m_db.clearCommands();
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Please enter a valid Due date!"});
        QVERIFY(m_db.commandsStarting(QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID")).isEmpty());
        QCOMPARE(m_db.count(QStringLiteral("Select OPDNum From Patient_Data..tbAdmLastNumber")), 0);

        ui.clear();
        setText(f.txtDueDate, QStringLiteral("12/31/2026"));
        setText(f.txtAccount(0), QStringLiteral("C001"));
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data has been successfully saved!"});
        const QString number = f.savedNumber();
        QVERIFY(number.startsWith(QLatin1Char('P')) && number.size() == 9);
        QCOMPARE(m_db.commandsStarting(QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID")).size(), 1);
        QCOMPARE(m_db.text(QStringLiteral("Select hospnum From Patient_Data..tbOutPatient Where IDNum = '%1'").arg(number)),
                 QStringLiteral("1002"));
        QCOMPARE(m_db.text(QStringLiteral("Select AccountNum From Billing..tbZevaMaster Where IDNum = '%1'").arg(number)),
                 QStringLiteral("C001"));
    }

    // The new number is shown in "Adm. #" once drawn, and a retry after a
    // failed save does not draw another.
    void newNumberShownAndKept()
    {
        ScriptedUi ui;
        auto &f = open(QString(), QStringLiteral("NEW")); // no hospital number: the save fails
        setText(f.txtDueDate, QStringLiteral("12/31/2026"));
        f.optOptions(0)->click();
        f.optOptions(0)->click();
        QCOMPARE(m_db.commandsStarting(QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID")).size(), 1);
        QVERIFY(Text(f.txtIDNum).startsWith(QLatin1Char('P')));
        QCOMPARE(ui.messages().size(), 2);
        QCOMPARE(ui.last().title, QStringLiteral("Error!"));
    }

    // Cancel asks first; No keeps the window and its fields.
    void cancelAsks()
    {
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &f = open(QStringLiteral("1001"), QStringLiteral("100001"));
        setText(f.txtGuarantor(4), QStringLiteral("X"));
        f.optOptions(1)->click();
        QCOMPARE(ui.last().title, QStringLiteral("Vreification"));
        QVERIFY(f.isLoaded());
        QCOMPARE(Text(f.txtGuarantor(4)), QStringLiteral("X"));
        ui.answer(Answer::Yes);
        f.optOptions(1)->click();
        QVERIFY(!f.isLoaded());
    }

private:
    static void setBoxDateText(frmManualPosting &f) { setText(f.txtDueDate, QStringLiteral("12/20/2026")); }
};

QTEST_MAIN(TestManualPosting)
#include "test_manual_posting.moc"
