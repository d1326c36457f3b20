// The partition of a visit's bill: the window driven by its controls on a
// fresh database, and the stored split and fee rows it leaves.

#include "PartitionFixture.h"

#include "partition/PartitionForms.h"
#include "partition/frmTransferAccount.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;
using partitionfixture::Database;

namespace {
// The entire stored split of the admission as one string, so comparing it before and after a
// second save covers each account, total and share at once. With no split stored the result is an
// empty string, which the refusal tests check for.
const QString kSplitRow = QStringLiteral(
    "SELECT PrimaryAccount, Account1, Account2, Account3, Account4, Account5, PrimaryAccountAmount, Account1Amount, "
    "Account2Amount, Account3Amount, Account4Amount, Account5Amount, HospBillPrimary, HospBill1, HospBill2, HospBill3, "
    "HospBill4, HospBill5, ProfFeePrimary, ProfFee1, ProfFee2, ProfFee3, ProfFee4, ProfFee5 "
    "FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = '500001'");
// Ordered by payer and then by doctor, so the expected text does not depend on the order of
// insertion: D001 of H001 comes before D002 of P001.
const QString kFeeRows = QStringLiteral("SELECT ItemID, AccountNum, PrimaryAccount, Amount FROM Billing__tbZevaPFPartition "
                                        "WHERE IDNum = '500001' ORDER BY AccountNum, ItemID");

// The visit's fees as the payer ACCOUNT carries them.
QString loadFees(const QString &account)
{
    // Builds the command text only. The callers wrap it in db::HandWritten and execute it
    // themselves.
    return ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadProfessionalFees"), {QStringLiteral("500001"), account});
}
} // namespace

// Drives the real window against a database made fresh for each test function and each data row.
// open() loads the window, setShare(), add() and remove() stand in for the clerk, and the checks
// read the controls, the recorded commands and the stored rows. The window numbers its controls by
// slot: slot 3 is the primary account, and kTabSlots gives the slot behind each partition tab.
class TestPartition : public QObject {
    Q_OBJECT

    Database m_db;
    // First in, first out: add() queues one answer for each click, and the replaced prompt takes
    // it. An empty queue gives a null string, the same as the "cancel" case of addRefused. An
    // answer that no prompt takes would wait for the next one, so init() clears the list.
    QStringList m_answers; // answers of the "Amount To Transfer" prompt

    // The two keys are set before load(), which has to know whose bill to show. After a successful
    // save the window is unloaded, so calling this again brings the entries back from the database
    // and not from the old controls.
    frmTransferAccount &open(const QString &adm = QStringLiteral("500001"), const QString &hosp = QStringLiteral("2001"))
    {
        auto &f = get<frmTransferAccount>();
        f.HospNum = hosp;
        f.AdmissionNumber = adm;
        f.load();
        return f;
    }
    // A partition's account and hospital-bill share, as typed and left.
    void setShare(frmTransferAccount &f, int slot, const QString &account, const QString &hosp)
    {
        // The text is set with its events suppressed, and the validation that leaving the field
        // would start is called by hand.
        setText(f.txtAccount(slot), account, Events::Suppress);
        bool cancel = false;
        f.txtAccount_Validate(slot, cancel);
        // QVERIFY returns from this helper only, not from the test that called it: a refused
        // account is recorded as a failure, the hospital share is left untyped and the calling
        // test goes on.
        QVERIFY(!cancel);
        setText(f.txtHospital(slot), hosp, Events::Suppress);
        // The hospital share's own cancel flag is not looked at; a test that cares about the
        // amount checks the window afterwards.
        f.txtHospital_Validate(slot, cancel);
    }
    // Selects the primary line of a doctor and moves AMOUNT to the tab's partition.
    void add(frmTransferAccount &f, int tab, const QString &doctor, const QString &amount)
    {
        // The current tab decides which partition cmdAdd fills, so it is chosen before the click.
        // It takes a tab index, unlike setShare(), which takes a slot.
        f.SSTab1->setCurrentIndex(tab);
        FlexGrid *g = f.grdDoctor(3);
        // Row 0 holds the headings. If the doctor has no line here, the grid keeps its current row
        // and the click works on that one.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 1) == doctor)
                g->setRow(r);
        // Queued before the click, because the prompt asks for it while the click is still being
        // handled.
        m_answers << amount;
        f.cmdAdd->click();
    }
    // The reverse of add(): the line is picked in the partition's own grid and goes back to the
    // primary as a whole, so no amount is queued.
    void remove(frmTransferAccount &f, int tab, const QString &doctor)
    {
        f.SSTab1->setCurrentIndex(tab);
        // A tab index cannot be used as a slot here, since slot 3 belongs to the primary: the tab
        // at index 3 is the 4th partition and has another slot.
        FlexGrid *g = f.grdDoctor(frmTransferAccount::kTabSlots[tab]);
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 1) == doctor)
                g->setRow(r);
        f.cmdRemove->click();
    }
    // Gives the grid as "doctor=amount" strings in row order, from columns 1 and 3. Rows without a
    // doctor are skipped, because an emptied grid keeps one blank row under its headings.
    static QStringList lines(FlexGrid *g)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, 1).isEmpty())
                out << g->TextMatrix(r, 1) + QLatin1Char('=') + g->TextMatrix(r, 3);
        return out;
    }
    // Three payers: C001 primary, H001 with 6,000.00 of the hospital bill and
    // 2,000.00 of D001, P001 with 4,000.00 and all of D002.
    void threePayers(frmTransferAccount &f)
    {
        // What is left with C001 follows from these entries: 15000 - 6000 - 4000 = 5000 of the
        // hospital bill.
        setShare(f, 0, QStringLiteral("H001"), QStringLiteral("6000"));
        setShare(f, 1, QStringLiteral("P001"), QStringLiteral("4000"));
        // Part of a line leaves the rest behind, 3000 - 2000 = 1000 of D001 with the primary.
        // Moving all 2000.25 of D002 takes that doctor's line off the primary's grid. C001 ends
        // with 5000 + 1000 = 6000, H001 with 8000 and P001 with 6000.25.
        add(f, 0, QStringLiteral("D001"), QStringLiteral("2000"));
        add(f, 1, QStringLiteral("D002"), QStringLiteral("2000.25"));
    }

private slots:
    void initTestCase()
    {
        // Runs once, before any test asks for the window by its type or its name.
        registerPartitionForms();
        // The prompt is a replaceable function shared by all instances of the window, so one
        // assignment serves the whole run. Without it a click on cmdAdd would wait for a person to
        // answer.
        frmTransferAccount::InputBox() = [this](const QString &, const QString &, const QString &) {
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        };
    }
    void init()
    {
        // Windows left by the test before are dropped first, so none of them lives on over the
        // replaced database.
        resetForms();
        m_db.fresh();
        // These are program-wide variables, not members of the window, so a value set by one test,
        // such as the client "HQTNB", would leak into the next. E100 is the user expected in the
        // recorded commands.
        EmployeeCode = QStringLiteral("E100");
        ClientName.clear();
        ::AccountStatus.clear();
        m_answers.clear();
        // Comes last, so that commands() holds what the test itself caused and nothing from the
        // preparation.
        m_db.clearCommands();
    }
    void cleanup()
    {
        // The windows go before the shared connection is released, so none outlives the connection
        // it worked with.
        resetForms();
        SharedConnectionPtr().reset();
    }

    void registeredByName()
    {
        Form *f = forms::form(QStringLiteral("frmTransferAccount"));
        QVERIFY(qobject_cast<frmTransferAccount *>(f));
        // QObject::setProperty on an undeclared name would only add a dynamic property and leave
        // the member empty. Reading the member back through get() therefore shows that the
        // property is declared and that both lookups return the same window.
        f->setProperty("HospNum", QStringLiteral("2001"));
        f->setProperty("AdmissionNumber", QStringLiteral("500001"));
        QCOMPARE(get<frmTransferAccount>().AdmissionNumber, QStringLiteral("500001"));
    }

    // Without a stored split the primary carries the whole bill and both doctors.
    void loadWithoutSplit()
    {
        ScriptedUi ui;
        auto &f = open();
        QCOMPARE(f.txtPatientName(0)->text(), QStringLiteral("SANTOS"));
        QCOMPARE(f.txtAccountNum->text(), QStringLiteral("C001 - ACME CORPORATION"));
        QCOMPARE(f.txtAccount(3)->text(), QStringLiteral("C001"));
        QCOMPARE(f.txtHospital(3)->text(), QStringLiteral("15000.00"));
        QCOMPARE(f.txtTotalPF(3)->text(), QStringLiteral("5000.25"));
        // Hospital bill and fees together: 15000.00 + 5000.25.
        QCOMPARE(f.txtTotal(3)->text(), QStringLiteral("20000.25"));
        QCOMPARE(lines(f.grdDoctor(3)), (QStringList{QStringLiteral("D001=3000"), QStringLiteral("D002=2000.25")}));
        // Slot 3, just found to hold C001, cannot be among the tab slots, or this check would
        // fail.
        for (int s : frmTransferAccount::kTabSlots)
            QVERIFY(f.txtAccount(s)->text().isEmpty());
        QCOMPARE(f.SSTab1->tabText(3), QStringLiteral("4th Partition"));
        QVERIFY(ui.messages().isEmpty());
    }

    // Saved, reloaded and saved again: the same stored rows; the shares add
    // up to the bill to the cent and the payers' balances to the visit's.
    void threePayerSplitSavedTwice()
    {
        ScriptedUi ui;
        auto &f = open();
        threePayers(f);
        QCOMPARE(f.txtTotal(0)->text(), QStringLiteral("8000.00"));
        // The primary gets the remainder, 20000.25 - 8000.00 - 6000.25 = 6000. These are
        // comparisons of exact text: the same total reads "6000" after entries and "6000.00" after
        // a reload, so a change of number format fails here too.
        QCOMPARE(f.txtTotal(3)->text(), QStringLiteral("6000"));
        QCOMPARE(lines(f.grdDoctor(3)), QStringList{QStringLiteral("D001=1000")});
        QCOMPARE(f.caption(), QStringLiteral("Multiple Company")); // the Window menu tells it apart
        f.cmdAccountOK->click();
        QCOMPARE(ui.last().text, QStringLiteral("Account successfully transferred... "));
        QVERIFY(ui.last().buttons == forms::Buttons::OK); // one button for a success
        // A successful OK closes the window, so the open() further down has to load it anew.
        QVERIFY(!f.isLoaded());
        const QStringList sent = m_db.commands();
        // After the admission come six accounts, six totals, the user, six hospital shares and six
        // fee shares, each six with the primary first. Each total is its payer's two shares: 5000
        // + 1000 = 6000 for C001, 6000 + 2000 = 8000 for H001 and 4000 + 2000.25 = 6000.25 for
        // P001.
        QVERIFY(sent.contains(QStringLiteral(
            "Billing..sp_ZEVA_MultipleCompany '500001', 'C001', 'H001', 'P001', '', '', '', 6000.00, 8000.00, "
            "6000.25, 0.00, 0.00, 0.00, 'E100', 5000.00, 6000.00, 4000.00, 0.00, 0.00, 0.00, 1000.00, 2000.00, "
            "2000.25, 0.00, 0.00, 0.00")));
        // The receiving payer stands before the primary, and the amount is the part moved, 2000,
        // not the doctor's whole fee of 3000.
        QVERIFY(sent.contains(QStringLiteral(
            "Billing..sp_ZEVA_UpdateAccountProfessionalFees '500001', 'D001', 'H001', 'C001', 2000, 'E100'")));
        QVERIFY(sent.contains(QStringLiteral("Billing..sp_Zeva_RecomputeInpatient '500001'")));

        const QString split = m_db.rows(kSplitRow);
        const QString fees = m_db.rows(kFeeRows);
        // Only moved parts have a row. The 1000 of D001 that stays with C001 appears in none, so
        // it has to be derived as 3000 - 2000.
        QCOMPARE(fees, QStringLiteral("D001|H001|C001|2000\nD002|P001|C001|2000.25"));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT isMultiple FROM Patient_Data__tbPatient WHERE IDNum = '500001'")),
                 QStringLiteral("1"));
        // 6000 + 8000 + 6000.25, added up by the database from the stored values and not from the
        // window's texts.
        QCOMPARE(m_db.rows(QStringLiteral("SELECT PrimaryAccountAmount + Account1Amount + Account2Amount "
                                          "FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = '500001'")),
                 QStringLiteral("20000.25"));

        // Reloaded: the shares and fee lines come back as stored.
        auto &g = open();
        QCOMPARE(g.txtAccount(0)->text(), QStringLiteral("H001"));
        QCOMPARE(g.txtHospital(0)->text(), QStringLiteral("6,000.00"));
        QCOMPARE(g.txtTotal(1)->text(), QStringLiteral("6,000.25"));
        QCOMPARE(lines(g.grdDoctor(0)), QStringList{QStringLiteral("D001=2000")});
        QCOMPARE(lines(g.grdDoctor(1)), QStringList{QStringLiteral("D002=2000.25")});
        QCOMPARE(lines(g.grdDoctor(3)), QStringList{QStringLiteral("D001=1000")});
        QCOMPARE(g.txtTotal(3)->text(), QStringLiteral("6000.00"));
        // Saved without touching anything. Had the second save added to the stored rows instead of
        // setting them, the two comparisons with the kept text would differ.
        g.cmdAccountOK->click();
        QCOMPARE(ui.last().text, QStringLiteral("Account successfully transferred... "));
        QCOMPARE(m_db.rows(kSplitRow), split);
        QCOMPARE(m_db.rows(kFeeRows), fees);

        // The payers' balances add up to the visit's balance (bill less the payment).
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2"), {QStringLiteral("500001")}));
        // Added up as Currency, so the cents stay exact. The visit's bill of 20000.25 less a
        // payment of 3000 gives the expected 17000.25.
        Currency sum;
        for (; !rs.eof(); rs.moveNext())
            sum += Currency::fromVariant(rs.value(QStringLiteral("Amount")));
        QCOMPARE(sum.toText(2), QStringLiteral("17000.25"));
    }

    // Fee lines moved and moved back: a line back with the primary is stored
    // as the primary's, and the same doctor added twice stays one line.
    void feeLinesMovedAndBack()
    {
        ScriptedUi ui;
        auto &f = open();
        threePayers(f);
        f.cmdAccountOK->click();
        auto &g = open();
        remove(g, 0, QStringLiteral("D001"));
        // The 2000 returned joins the 1000 still there, giving one line of 3000 and not two lines
        // for the same doctor.
        QCOMPARE(lines(g.grdDoctor(3)), QStringList{QStringLiteral("D001=3000")});
        QCOMPARE(lines(g.grdDoctor(0)), QStringList{});
        // The headings and one blank row: an emptied grid does not shrink to its headings alone.
        QCOMPARE(g.grdDoctor(0)->Rows(), 2);
        // The total falls by the fee taken away, 8000 - 2000, and leaves H001 its hospital share.
        QCOMPARE(g.txtTotal(0)->text(), QStringLiteral("6000.00"));
        // Two moves of the same doctor to one payer add up: 500 + 250.50 = 750.50, and the primary
        // keeps 3000 - 750.50 = 2249.50.
        add(g, 1, QStringLiteral("D001"), QStringLiteral("500"));
        add(g, 1, QStringLiteral("D001"), QStringLiteral("250.50"));
        QCOMPARE(lines(g.grdDoctor(1)), (QStringList{QStringLiteral("D002=2000.25"), QStringLiteral("D001=750.5")}));
        QCOMPARE(lines(g.grdDoctor(3)), QStringList{QStringLiteral("D001=2249.5")});
        g.cmdAccountOK->click();
        QCOMPARE(ui.last().text, QStringLiteral("Account successfully transferred... "));
        // The row of D001 under H001 from the first save must be gone; if it stayed, the fee would
        // be carried by two payers.
        QCOMPARE(m_db.rows(kFeeRows), QStringLiteral("D001|P001|C001|750.5\nD002|P001|C001|2000.25"));
        // The primary's remainder has no row in the partition table, so it is read through the
        // procedure that works out a payer's fees.
        db::Recordset rs =
            SharedConnection().execute(db::HandWritten(loadFees(QStringLiteral("C001"))));
        QCOMPARE(rs.text(QStringLiteral("Code")), QStringLiteral("D001"));
        QCOMPARE(Currency::fromVariant(rs.value(QStringLiteral("Amount"))).toString(), QStringLiteral("2249.5"));
    }

    void addRefused_data()
    {
        QTest::addColumn<QString>("answer");
        // A null string in the queue gives the same result as an empty queue. The four answers
        // lead to one and the same message.
        QTest::newRow("cancel") << QString();
        QTest::newRow("zero") << QStringLiteral("0");
        // One cent above D001's fee of 3000, the nearest amount that must be refused.
        QTest::newRow("above the line") << QStringLiteral("3000.01");
        QTest::newRow("words") << QStringLiteral("ALL");
    }
    void addRefused()
    {
        QFETCH(QString, answer);
        ScriptedUi ui;
        auto &f = open();
        // Gives the partition an account without moving any of the hospital bill, so the amounts
        // checked below are affected by the prompt's answer alone.
        setShare(f, 0, QStringLiteral("H001"), QStringLiteral("0"));
        add(f, 0, QStringLiteral("D001"), answer);
        QCOMPARE(ui.texts().value(0), QStringLiteral("Amount entered is either Zero (0) or greater than Total Amount"));
        // Both lines still have their full amounts: a refused answer must not take anything off
        // the primary before it is turned down.
        QCOMPARE(lines(f.grdDoctor(3)), (QStringList{QStringLiteral("D001=3000"), QStringLiteral("D002=2000.25")}));
        QCOMPARE(lines(f.grdDoctor(0)), QStringList{});
        QCOMPARE(f.txtTotalPF(3)->text(), QStringLiteral("5000.25"));
    }

    // Each refusal of OK: its message, nothing stored, the window stays open.
    void okRefused_data()
    {
        // Names the branch of okRefused() that prepares the entries; a name that matches none of
        // the comparisons, such as "sum", falls to the last branch.
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        const QString same =
            QStringLiteral("Primary and Secondary Account should not be the same! Please check your entries.");
        QTest::newRow("primary on 1st") << "primary0" << same;
        QTest::newRow("primary on 3rd") << "primary2" << same;
        QTest::newRow("two partitions") << "twice"
                                        << "The same account is entered on two partitions! Please check your entries.";
        QTest::newRow("primary negative")
            << "negative"
            << "The partitioned amounts exceed the bill: the primary account's share may not be negative. Please check "
               "your entries.";
        QTest::newRow("no primary") << "noprimary" << "Please enter the primary account of the patient!";
        QTest::newRow("doctors without account") << "doctors" << "Please remove doctor(s) on 2nd partition.";
        QTest::newRow("not the bill") << "sum" << "Partitioned amounts is not equal to total bill!";
    }
    void okRefused()
    {
        QFETCH(QString, case_);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = open();
        if (case_ == QLatin1String("primary0")) {
            // Typed without calling the field's validation, so that the refusal has to come from
            // OK itself.
            setText(f.txtAccount(0), QStringLiteral("C001"), Events::Suppress);
        } else if (case_ == QLatin1String("primary2")) {
            setShare(f, 0, QStringLiteral("H001"), QStringLiteral("100"));
            setText(f.txtAccount(2), QStringLiteral("C001"), Events::Suppress);
        } else if (case_ == QLatin1String("twice")) {
            setShare(f, 0, QStringLiteral("H001"), QStringLiteral("100"));
            // Slots 0 and 4 lie apart, with the primary's slot 3 between them, so comparing
            // neighbouring partitions only would miss the pair.
            setShare(f, 4, QStringLiteral("H001"), QStringLiteral("100"));
        } else if (case_ == QLatin1String("negative")) {
            // 16000 out of a hospital bill of 15000 leaves the primary with -1000.
            setShare(f, 0, QStringLiteral("H001"), QStringLiteral("16000"));
        } else if (case_ == QLatin1String("noprimary")) {
            setText(f.txtAccount(3), QString(), Events::Suppress);
        } else if (case_ == QLatin1String("doctors")) {
            // The account is entered first, a doctor is moved to it, and only then is it cleared.
            // That leaves a doctor's line on a partition that has no payer.
            setShare(f, 1, QStringLiteral("P001"), QStringLiteral("0"));
            add(f, 1, QStringLiteral("D002"), QStringLiteral("100"));
            setText(f.txtAccount(1), QString(), Events::Suppress);
        } else {
            setShare(f, 0, QStringLiteral("H001"), QStringLiteral("100"));
            // Overwrites a computed total with its events suppressed, so nothing balances it
            // again. The primary holds 14900 + 5000.25 = 19900.25, and with 150.00 the sum is
            // 20050.25 against a bill of 20000.25.
            setText(f.txtTotal(0), QStringLiteral("150.00"), Events::Suppress);
        }
        f.cmdAccountOK->click();
        QCOMPARE(ui.last().text, message);
        QVERIFY(f.isLoaded());
        QCOMPARE(m_db.rows(kSplitRow), QString());
        // The quote after the name matters: it matches the saving command, whose first argument
        // follows it, but not the loading command LoadMultipleCompanies_Ver2, which is allowed.
        for (const QString &c : m_db.commands())
            QVERIFY2(!c.contains(QLatin1String("MultipleCompany '")), qPrintable(c));
    }

    // A failing command rolls the whole save back; the window keeps the entries.
    void failedSaveLeavesNothing()
    {
        ScriptedUi ui;
        // Makes only the insertion of a fee row fail. In SQLite, RAISE(ABORT) undoes the failing
        // statement but leaves the transaction open, so whatever the save had already written goes
        // away only if the save itself rolls back.
        m_db.exec("CREATE TRIGGER fail_fee BEFORE INSERT ON Billing__tbZevaPFPartition "
                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
        auto &f = open();
        threePayers(f);
        f.cmdAccountOK->click();
        // Only the beginning is compared, so the wording of the database error is not fixed by
        // this test.
        QVERIFY(ui.last().text.startsWith(QStringLiteral("There was a problem while saving the data... ")));
        QVERIFY(f.isLoaded());
        QCOMPARE(f.txtAccount(0)->text(), QStringLiteral("H001"));
        QCOMPARE(m_db.rows(kSplitRow), QString());
        QCOMPARE(m_db.rows(QStringLiteral("SELECT isMultiple FROM Patient_Data__tbPatient WHERE IDNum = '500001'")),
                 QStringLiteral("0"));
    }

    // The status written is this admission's: another patient's ledger choice
    // is not carried over.
    void statusIsTheAdmissionsOwn()
    {
        ScriptedUi ui;
        ::AccountStatus = QStringLiteral("2");
        auto &f = open();
        threePayers(f);
        f.cmdAccountOK->click();
        // The status argument is empty although the variable held 2, and the stored status below
        // reads 1.
        QVERIFY(m_db.commands().contains(
            QStringLiteral("Billing..spZeva_UpdateReceivableInfo '500001','','E100'")));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT AccountStatus FROM Billing__tbZevaMaster WHERE IDNum = '500001'")),
                 QStringLiteral("1"));
    }

    // Account codes of a partition.
    void accountCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        QTest::newRow("company") << "H001" << "H001" << "";
        // 2001 is the hospital number that open() gives the window, so it stands for the patient's
        // own share. Another number, such as 9999, is cleared without a message.
        QTest::newRow("personal share") << "2001" << "2001" << "";
        QTest::newRow("other digits") << "9999" << "" << "";
        QTest::newRow("inactive") << "X001" << "" << "Transfer to an INACTIVE ACCOUNT is not allowed.";
    }
    void accountCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = open();
        setText(f.txtAccount(1), code, Events::Suppress);
        bool cancel = false;
        f.txtAccount_Validate(1, cancel);
        QCOMPARE(f.txtAccount(1)->text(), kept);
        // The two go together: a refused code is both cleared and reported through cancel, and an
        // accepted one stays with cancel false.
        QCOMPARE(cancel, kept.isEmpty());
        // value(0) gives an empty string when no message was shown, which is what the cases with
        // an empty message expect.
        QCOMPARE(ui.texts().value(0), message);
    }

    // Client "HQTNB": bill totals without deductions, fee lines with their revenue code.
    void hqtnbVariant()
    {
        ScriptedUi ui;
        // Set before open(), because the totals checked next are already filled in by the load.
        ClientName = QStringLiteral("HQTNB");
        auto &f = open();
        QCOMPARE(f.txtHospBill->text(), QStringLiteral("15000"));
        QCOMPARE(f.txtProfFee->text(), QStringLiteral("5000.25"));
        threePayers(f);
        f.cmdAccountOK->click();
        QCOMPARE(ui.last().text, QStringLiteral("Account successfully transferred... "));
        // This client's command has a name of its own and one more argument at the end, the
        // revenue code, which must reach the stored row as well.
        QVERIFY(m_db.commands().contains(QStringLiteral(
            "Billing..sp_ZEVA_UpdateAccountProfessionalFees_HQT '500001', 'D002', 'P001', 'C001', 2000.25, 'E100', 'MD'")));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT RevenueID FROM Billing__tbZevaPFPartition WHERE ItemID = 'D002'")),
                 QStringLiteral("MD"));
    }

    // The server refuses a split that names a payer twice or goes negative.
    void serverRefusesBadSplit_data()
    {
        // The arguments after the admission, sent without the window so that its own checks cannot
        // catch them first. The first three cases add up to the bill, for example 19800.25 + 100 +
        // 100 = 20000.25, so only the repeated payer or the negative share can cause the refusal.
        QTest::addColumn<QString>("values");
        QTest::newRow("primary twice") << "'C001', 'C001', '', '', '', '', 20000.25, 0, 0, 0, 0, 0, 'E100', 15000, 0, 0, 0, 0, 0, 5000.25, 0, 0, 0, 0, 0";
        QTest::newRow("partition twice") << "'C001', 'H001', 'H001', '', '', '', 19800.25, 100, 100, 0, 0, 0, 'E100', 14800, 100, 100, 0, 0, 0, 5000.25, 0, 0, 0, 0, 0";
        QTest::newRow("negative primary") << "'C001', 'H001', '', '', '', '', -1000, 21000.25, 0, 0, 0, 0, 'E100', -1000, 16000, 0, 0, 0, 0, 0, 5000.25, 0, 0, 0, 0";
        // The bill is 15,000.00 of hospital charges and 5,000.25 of fees.
        QTest::newRow("hospital shares a cent above the bill") << "'C001', 'H001', '', '', '', '', 12500.25, 7500.01, 0, 0, 0, 0, 'E100', 7500, 7500.01, 0, 0, 0, 0, 5000.25, 0, 0, 0, 0, 0";
        QTest::newRow("fee shares a cent above the bill") << "'C001', 'H001', '', '', '', '', 20000.25, 0.01, 0, 0, 0, 0, 'E100', 15000, 0, 0, 0, 0, 0, 5000.25, 0.01, 0, 0, 0, 0";
        // The shares are exact here, 15000 and 5000.25; only the totals, 20000.25 + 0.01, exceed
        // the bill. It needs a check of the totals apart from the check of the shares.
        QTest::newRow("totals a cent above the bill") << "'C001', 'H001', '', '', '', '', 20000.25, 0.01, 0, 0, 0, 0, 'E100', 15000, 0, 0, 0, 0, 0, 5000.25, 0, 0, 0, 0, 0";
    }
    void serverRefusesBadSplit()
    {
        QFETCH(QString, values);
        QVERIFY_THROWS_EXCEPTION(db::Error, SharedConnection().execute(
                                                db::HandWritten(QStringLiteral("Billing..sp_ZEVA_MultipleCompany '500001', ") + values)));
        QCOMPARE(m_db.rows(kSplitRow), QString());
    }

    // Shares that divide the bill exactly are stored.
    void serverTakesExactSplit()
    {
        // The counterpart of the refused cases, at the limit itself: 7500 + 7500 = 15000, and
        // 12500.25 + 7500 = 20000.25.
        SharedConnection().execute("Billing..sp_ZEVA_MultipleCompany '500001', 'C001', 'H001', '', '', '', '', 12500.25, 7500, 0, 0, 0, 0, "
            "'E100', 7500, 7500, 0, 0, 0, 0, 5000.25, 0, 0, 0, 0, 0");
        QCOMPARE(m_db.rows(QStringLiteral("SELECT HospBillPrimary + HospBill1 FROM Billing__tbZevaMultipleCompanyMaster")),
                 QStringLiteral("15000"));
    }

    // A doctor's fee moved to a second payer is carried once: saving the
    // move again sets it again, and no other payer can be given it as well.
    void feeMovedTwice_data()
    {
        QTest::addColumn<QStringList>("moves"); // "account=amount" for D001 (fee 3,000), in order
        QTest::addColumn<bool>("lastRefused");
        // Four amounts joined by bars, the first being the sum of the other three. It has to stay
        // 3000 whatever the moves, since a fee may change payers but not grow.
        QTest::addColumn<QString>("carried"); // D001's part carried by C001 (primary), H001, P001
        QTest::newRow("same move saved twice") << QStringList{"H001=3000", "H001=3000"} << false << "3000|0|3000|0";
        // H001 already carries the whole 3000, so nothing is left for P001, not even the cent of
        // the next case. The refused move must leave H001's part as it was.
        QTest::newRow("to a second payer as well") << QStringList{"H001=3000", "P001=3000"} << true << "3000|0|3000|0";
        QTest::newRow("a cent to a second payer") << QStringList{"H001=3000", "P001=0.01"} << true << "3000|0|3000|0";
        QTest::newRow("split between two payers") << QStringList{"H001=1000", "P001=2000"} << false << "3000|0|1000|2000";
        // The later amount replaces the earlier one, and the primary gets back 3000 - 1000 = 2000.
        QTest::newRow("lowered") << QStringList{"H001=3000", "H001=1000"} << false << "3000|2000|1000|0";
    }
    void feeMovedTwice()
    {
        QFETCH(QStringList, moves);
        QFETCH(bool, lastRefused);
        QFETCH(QString, carried);
        for (int i = 0; i < moves.size(); ++i) {
            const QString command = ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateAccountProfessionalFees"),
                                             {QStringLiteral("500001"), QStringLiteral("D001"),
                                              moves[i].section(QLatin1Char('='), 0, 0), QStringLiteral("C001"),
                                              Currency::parse(moves[i].section(QLatin1Char('='), 1)),
                                              QStringLiteral("E100")});
            // Only the last move may be refused. An exception from an earlier one is not expected
            // here and fails the test.
            if (i == moves.size() - 1 && lastRefused)
                QVERIFY_THROWS_EXCEPTION(db::Error, SharedConnection().execute(db::HandWritten(command)));
            else
                SharedConnection().execute(db::HandWritten(command));
        }
        // Adds up every line of D001 that the payer is given, so a fee listed twice would show in
        // the sum. A payer without such a line counts as 0.
        const auto part = [](const QString &account) {
            db::Recordset rs = SharedConnection().execute(db::HandWritten(loadFees(account)));
            Currency d001;
            for (; !rs.eof(); rs.moveNext())
                if (rs.text(QStringLiteral("Code")) == QLatin1String("D001"))
                    d001 += Currency::fromVariant(rs.value(QStringLiteral("Amount")));
            return d001;
        };
        const Currency c = part(QStringLiteral("C001")), h = part(QStringLiteral("H001")), p = part(QStringLiteral("P001"));
        QCOMPARE(QStringLiteral("%1|%2|%3|%4").arg((c + h + p).toString(), c.toString(), h.toString(), p.toString()),
                 carried);
    }
};

// QTEST_MAIN supplies main() with the application object that the windows need. The class has
// Q_OBJECT and is defined in a .cpp file, so its generated moc code is included after it.
QTEST_MAIN(TestPartition)
#include "test_partition.moc"
