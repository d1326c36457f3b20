// Visit-level edits: the payer change, the zoning, the charge-slip move, the
// credit investigation remark and the ER findings; the hand-over of the
// non-modal windows and the properties the main window's commands set.

#include "AccountsFixture.h"

#include "accounts/AccountsForms.h"
#include "accounts/frmCIFile.h"
#include "accounts/frmERFile.h"
#include "accounts/frmUpDateAccountNum.h"
#include "accounts/frmUpdateStockcardAccountNum.h"
#include "accounts/frmZoningEntry.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmSearcher.h"
#include "tests/support/Testing.h"
#include "program/commands/MainCommands.h"

#include <QMetaProperty>

using namespace forms;
using accountsfixture::leave;
using accountsfixture::showActive;

// Drives the account windows as a clerk would and checks the result from three sides: the messages
// collected by ScriptedUi, the commands logged by m_db, and the values then read back from the
// tables. A typical test opens a window on a visit, types into a box, leaves the box so that its
// check runs, clicks Save and compares. The order matters, because Save relies on what the check
// accepted. Tests that look at the first command or expect none clear the log just before the
// action, so that loading and checking do not count. Windows come from the shared forms registry,
// so they are reset around each test.
class TestVisitEdits : public QObject {
    Q_OBJECT

    accountsfixture::Database m_db;

    // 100001's lines are 350.00 + 150.00 + 2,000.00 = 2,500.00, all billed
    // to C001 on statement 00000096; under C002, C001 would owe 0.00 of it.
    static inline const QString kOnOpenStatement = QStringLiteral(
        "There was an error in saving the data!\n\n"
        "Admission '100001' is on open statement '00000096' of C001 for 2,500.00, "
        "which it would then owe 0.00; cancel that statement first.\n\n"
        "The account number was not changed.");

    // Bills visit 100001 to C001 through a master row and a detail row joined by the invoice
    // number. The detail splits the visit's lines into 350 + 150 = 500 hospital bill and 2,000
    // professional fee. The number, payer and 2,500 total must stay in step with kOnOpenStatement,
    // which quotes all three. Call it before Save, since the refusal comes from the data found
    // then.
    void putOnOpenStatement()
    {
        m_db.connection().execute("INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, PatientType, Total, "
            "Status) VALUES ('00000096', '11/20/2026', 'C001', 'I', 2500, '')");
        m_db.connection().execute("INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, "
            "Amount) VALUES ('00000096', '100001', 'C001', 'ACME CORPORATION', 500, 2000, 2500)");
    }

    // Loads the registry's window of type T on one visit. The two properties go in before load(),
    // which reads the visit they name. They are set by name, so T must declare both: for an
    // undeclared name Qt only adds a dynamic property and the member stays as it was. The window
    // is not shown here, so tests that depend on focus call showActive afterwards.
    template <class T>
    T &open(const QString &hosp, const QString &id)
    {
        auto &f = forms::get<T>();
        f.setProperty("HospNum", hosp);
        f.setProperty("AdmissionNumber", id);
        f.load();
        return f;
    }

private slots:
    // Runs once, before the first test. Both sets are needed: the account windows are also looked
    // up by name, and accountNumberSaves works with the search list as well.
    void initTestCase()
    {
        registerAccountsForms();
        registerSearchForms();
    }
    // QtTest calls this before each test and before each data row, so a payer saved by one row is
    // back to C001 for the next.
    void init()
    {
        forms::resetForms();
        m_db.fresh();
    }
    // Runs after a failed test too. The pick handler outlives the windows, so it is cleared
    // separately; otherwise a pick scripted for one test could answer a search in the next.
    void cleanup()
    {
        forms::resetForms();
        components::setPickHandler({});
    }

    // --- account number ---------------------------------------------------

    void accountNumberLoads()
    {
        // This visit has no room, so the box must stay empty and not keep text from elsewhere. The
        // second open reuses the window while it still holds this patient.
        auto &f = open<frmUpDateAccountNum>(QStringLiteral("1002"), QStringLiteral("P00000001"));
        QCOMPARE(Text(f.txtAccountNum), QStringLiteral("C001"));
        QCOMPARE(Text(f.txtCompany), QStringLiteral("ACME CORPORATION"));
        QCOMPARE(Text(f.txtGuarantor(4)), QStringLiteral("MAKATI"));
        QCOMPARE(Text(f.txtRoom), QString());
        QCOMPARE(Text(f.txtPatientName(0)), QStringLiteral("REYES"));
        auto &g = open<frmUpDateAccountNum>(QStringLiteral("1001"), QStringLiteral("100001"));
        Q_UNUSED(g)
    }

    // The new payer is written to the visit and its receivable entry, and
    // the receivable record is refreshed after the commit.
    void accountNumberSaves_data()
    {
        // The second box shows the name, while the search list shows the payer, and the two differ
        // for a personal account: typing 1001 gives PERSONAL in the window but an empty payer in
        // the list.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("listedPayer");
        QTest::newRow("company") << "C002" << "C002" << "BETA HEALTH PLAN" << "BETA HEALTH PLAN";
        // A personal account has no company: the list names no payer.
        QTest::newRow("personal") << "1001" << "1001" << "PERSONAL" << "";
    }
    void accountNumberSaves()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, name);
        QFETCH(QString, listedPayer);
        ScriptedUi ui;
        // The search list the clerk chose the visit in.
        auto &list = forms::get<frmSearcher>();
        list.show();
        setText(list.txtSearch, QStringLiteral("H1001"));
        list.cmdFind->click();
        QTreeWidgetItem *row = nullptr;
        // Column 1 holds the admission number. The row is matched on it and not taken by position,
        // because a search by patient may list several visits.
        for (int i = 0; i < list.lvwLookUp->topLevelItemCount(); ++i)
            if (list.lvwLookUp->topLevelItem(i)->text(1) == QLatin1String("100001"))
                row = list.lvwLookUp->topLevelItem(i);
        QVERIFY(row);
        list.lvwLookUp->setCurrentItem(row);
        QCOMPARE(row->text(8), QStringLiteral("C001"));
        // Drops anything said during the search, so that the later comparison sees only what the
        // save says.
        ui.clear();

        auto &f = open<frmUpDateAccountNum>(QStringLiteral("1001"), QStringLiteral("100001"));
        showActive(f);
        setText(f.txtAccount(0), typed);
        // leave() moves the focus out of the box, which runs its check, and returns whether the
        // box let go. An accepted code gives true and fills in the name; a refused one gives
        // false, as in accountNumberUnknownCode.
        QVERIFY(leave(f.txtAccount(0), f.optOptions(0)));
        QCOMPARE(Text(f.txtAccount(1)), name);
        m_db.clearCommands();
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data successfully saved!"});
        // The whole text is compared, including the two blanks after the first comma. For the
        // company row it must read '100001',  'C002', '1001'. It must also be the first command
        // since the log was cleared, so nothing may be sent ahead of it.
        QCOMPARE(m_db.commands().first(),
                 QStringLiteral("Billing..sp_ZEVA_UpdateAccountNum '100001',  '%1', '1001'").arg(saved));
        QVERIFY(m_db.commands().contains(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '100001', NULL ,'1001'")));
        // The payer is held in two places, the visit and its receivable entry, and both must
        // change together. Reading them back shows that the procedure did its work and was not
        // merely called.
        QCOMPARE(m_db.text(QStringLiteral("Select AccountNum From Patient_Data..tbPatient Where IDNum = '100001'")), saved);
        QCOMPARE(m_db.text(QStringLiteral("Select AccountNum From Billing..tbZevaMaster Where IDNum = '100001'")), saved);
        QCOMPARE(m_db.text(QStringLiteral("Select ARClerk From Billing..tbZevaMaster Where IDNum = '100001'")),
                 QStringLiteral("1001"));
        // A successful save closes the window. The refusal tests check the opposite, that it stays
        // open for the clerk to correct.
        QVERIFY(!f.isLoaded());
        // The list shows the new payer at once, on the row still selected.
        QCOMPARE(list.lvwLookUp->currentItem(), row);
        // The current item is still the same object, so the row was updated in place and the list
        // was not rebuilt. Column 8 is the account number and column 9 the payer's name; for the
        // personal account they become 1001 and empty.
        QCOMPARE(row->text(8), saved);
        QCOMPARE(row->text(9), listedPayer);
    }

    // A code typed and left for the "..." button (which checks nothing), then
    // Save by its access key: the check runs before the save, as when Save
    // is clicked, so a valid code is taken and an unknown one is refused
    // with the check's own message, nothing sent. The press's check is used
    // up by it: when the save is refused (the visit on an open statement)
    // and the clerk, still in the box, types an unknown code over it and
    // moves into Save, the check runs again.
    void accountNumberSavedByAccessKey_data()
    {
        // An empty retyped ends the scenario after the key press. In the last row, said holds both
        // messages in order, and the test first compares only the opening one.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("retyped"); // after the press, then a move into Save
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("stored");
        QTest::newRow("known code") << "C002" << QString() << QStringList{"Data successfully saved!"} << "C002";
        QTest::newRow("unknown code") << "ZZZ9" << QString() << QStringList{"Account Code does not exist..."}
                                      << "C001";
        QTest::newRow("refused, then an unknown code and a move into Save")
            << "C002" << "ZZZ9" << QStringList{kOnOpenStatement, "Account Code does not exist..."} << "C001";
    }
    void accountNumberSavedByAccessKey()
    {
        QFETCH(QString, typed);
        QFETCH(QString, retyped);
        QFETCH(QStringList, said);
        QFETCH(QString, stored);
        ScriptedUi ui;
        accountsfixture::pickNothing();
        // A retyped code also marks the row whose first save must be refused, so the statement is
        // set up only there. In the other rows it would block the known code as well.
        if (!retyped.isEmpty())
            putOnOpenStatement();
        auto &f = open<frmUpDateAccountNum>(QStringLiteral("1001"), QStringLiteral("100001"));
        showActive(f);
        QLineEdit *box = f.txtAccount(0);
        forms::SetFocus(box);
        setText(box, typed);
        // The first two rows leave the box for the button, so Save is pressed with the focus
        // elsewhere. The last row stays in the box, which is the case where the press itself has
        // to trigger the check.
        if (retyped.isEmpty()) {
            forms::SetFocus(f.cmdBuild);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.cmdBuild));
        }
        // The key goes to the top-level window, because an access key must work wherever the focus
        // is. The outcome is awaited below with QTRY_COMPARE, as it may arrive only once events
        // are processed.
        QTest::keyClick(f.window(), Qt::Key_S, Qt::AltModifier);
        if (!retyped.isEmpty()) {
            QTRY_COMPARE(ui.texts(), said.mid(0, 1));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
            m_db.clearCommands();
            // Selecting everything first makes the typing replace the old code, giving ZZZ9 and
            // not C002ZZZ9.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, retyped);
            // Straight from the box into Save, as Tab does where Save comes next.
            f.optOptions(0)->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(ui.texts(), said);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
            QCOMPARE(Text(box), QString());
            QVERIFY(m_db.commandsStarting(QStringLiteral("Billing..sp_ZEVA_UpdateAccountNum")).isEmpty());
        }
        QTRY_COMPARE(ui.texts(), said);
        // The window stays open exactly when the save did not take. With C002 typed and stored the
        // two are equal and it is closed; with C002 typed and C001 stored they differ and it is
        // still loaded.
        QCOMPARE(f.isLoaded(), stored != typed);
        QCOMPARE(m_db.text(QStringLiteral("Select AccountNum From Patient_Data..tbPatient Where IDNum = '100001'")),
                 stored);
    }

    // Without a checked account nothing is sent; an admission that is not
    // on file is reported as not updated.
    void accountNumberRefusals()
    {
        ScriptedUi ui;
        accountsfixture::pickNothing();
        auto &f = open<frmUpDateAccountNum>(QStringLiteral("1001"), QStringLiteral("100001"));
        m_db.clearCommands();
        // Nothing has been typed yet, so Save must stop before reaching the server. Only the
        // update procedure is looked for in the log, which leaves room for harmless reads.
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Please enter a valid new account number!"});
        QVERIFY(m_db.commandsStarting(QStringLiteral("Billing..sp_ZEVA_UpdateAccountNum")).isEmpty());

        // Typed but never checked (the check did not run) is not enough either.
        ui.clear();
        // setText does not move the focus, and neither does click(), so the box's check never
        // runs. C002 is a valid code, which shows that Save wants a checked account and not just a
        // plausible one.
        setText(f.txtAccount(0), QStringLiteral("C002"));
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Please enter a valid new account number!"});
        QCOMPARE(m_db.text(QStringLiteral("Select AccountNum From Patient_Data..tbPatient Where IDNum = '100001'")),
                 QStringLiteral("C001"));

        ui.clear();
        // Starts again with a new window, so the C002 left unchecked above cannot influence the
        // next case. The old reference f is not used after this.
        forms::resetForms();
        auto &g = open<frmUpDateAccountNum>(QStringLiteral("1001"), QStringLiteral("999999"));
        showActive(g);
        setText(g.txtAccount(0), QStringLiteral("C002"));
        // The check passes although the admission is unknown, because it looks at the account code
        // alone. The missing visit shows up only when Save runs, and the transaction must be
        // closed again after the report.
        QVERIFY(leave(g.txtAccount(0), g.optOptions(0)));
        g.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Nothing was updated: admission 999999 is not on file."});
        QVERIFY(g.isLoaded());
        QVERIFY(!m_db.connection().inTransaction());
    }

    // A visit on an open statement of its payer keeps the payer: the server
    // refuses, and the clerk reads which statement holds it, for how much
    // (amounts as "#,##0.00"), and what to do, without the procedure's name.
    void accountNumberRefusedByOpenStatement()
    {
        ScriptedUi ui;
        accountsfixture::pickNothing();
        // The statement goes in before Save, and C002 is a valid code that passes its check. The
        // refusal can therefore come only from the save itself.
        putOnOpenStatement();
        auto &f = open<frmUpDateAccountNum>(QStringLiteral("1001"), QStringLiteral("100001"));
        showActive(f);
        setText(f.txtAccount(0), QStringLiteral("C002"));
        QVERIFY(leave(f.txtAccount(0), f.optOptions(0)));
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{kOnOpenStatement});
        QCOMPARE(m_db.text(QStringLiteral("Select AccountNum From Patient_Data..tbPatient Where IDNum = '100001'")),
                 QStringLiteral("C001"));
        QVERIFY(f.isLoaded());
    }

    // An unknown code is refused with its message and emptied.
    void accountNumberUnknownCode()
    {
        ScriptedUi ui;
        accountsfixture::pickNothing();
        auto &f = open<frmUpDateAccountNum>(QStringLiteral("1001"), QStringLiteral("100001"));
        showActive(f);
        setText(f.txtAccount(0), QStringLiteral("NOPE"));
        // False means the box kept the focus. The search offered for the unknown code was scripted
        // to choose nobody, so no other code takes its place.
        QVERIFY(!leave(f.txtAccount(0), f.optOptions(0)));
        QCOMPARE(ui.texts(), QStringList{"Account Code does not exist..."});
        QCOMPARE(Text(f.txtAccount(0)), QString());
    }

    // Opened again for another patient while open: the window refills, and
    // Save acts on the visit shown.
    void handOverRefills_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("account number") << "frmUpDateAccountNum";
        QTest::newRow("zoning") << "frmZoningEntry";
    }
    void handOverRefills()
    {
        QFETCH(QString, window);
        Form *f = forms::form(window);
        QVERIFY(f);
        // Uses properties and show(), without a direct load(), because the window must fill itself
        // when shown. Control names carry the array index as a suffix, so txtPatientName_0 is the
        // first name box.
        f->setProperty("HospNum", QStringLiteral("1001"));
        f->setProperty("AdmissionNumber", QStringLiteral("100001"));
        f->show();
        QCOMPARE(Text(f->ctl<QLineEdit>(QStringLiteral("txtPatientName_0"))), QStringLiteral("DELA CRUZ"));
        f->setProperty("HospNum", QStringLiteral("1002"));
        f->setProperty("AdmissionNumber", QStringLiteral("100002"));
        // The window is already visible, so this second show() has to trigger the refill.
        // QTRY_COMPARE allows for a refill that runs later from the event loop.
        f->show();
        QTRY_COMPARE(Text(f->ctl<QLineEdit>(QStringLiteral("txtPatientName_0"))), QStringLiteral("REYES"));
        QCOMPARE(Text(f->ctl<QLineEdit>(QStringLiteral("txtIDNum"))), QStringLiteral("100002"));
        // The text boxes alone would not prove which visit Save acts on, so the window's own
        // record is compared too. Each data row matches just one of the two casts.
        if (auto *a = qobject_cast<frmUpDateAccountNum *>(f))
            QCOMPARE(a->shownAdmission(), QStringLiteral("100002"));
        if (auto *z = qobject_cast<frmZoningEntry *>(f))
            QCOMPARE(z->shownAdmission(), QStringLiteral("100002"));
    }

    // --- zoning -----------------------------------------------------------

    void zoningSaves()
    {
        ScriptedUi ui;
        accountsfixture::pickCode(QStringLiteral("SAN ANTONIO"));
        auto &f = open<frmZoningEntry>(QStringLiteral("1001"), QStringLiteral("100001"));
        QCOMPARE(Text(f.txtAccountNum), QStringLiteral("C001"));
        QCOMPARE(Text(f.txtHospitalBill), QStringLiteral("500.00"));
        QCOMPARE(Text(f.txtMedicalFee), QStringLiteral("2000.00"));
        // Save is disabled until a barangay has been chosen; the pick below enables it.
        QVERIFY(!Enabled(f.optOptions(0)));
        showActive(f);
        // The typed SAN is only a search text. The pick of SAN ANTONIO puts its zone, MAKATI, in
        // the first box and the barangay in the second, and it is the zone that gets saved.
        setText(f.txtBarangay(0), QStringLiteral("SAN"));
        leave(f.txtBarangay(0), f.txtDcrDate);
        QCOMPARE(Text(f.txtBarangay(0)), QStringLiteral("MAKATI"));
        QCOMPARE(Text(f.txtBarangay(1)), QStringLiteral("SAN ANTONIO"));
        QVERIFY(Enabled(f.optOptions(0)));
        m_db.clearCommands();
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data successfully saved!"});
        // The third value is the discharge date, followed by the hospital bill (350 + 150) and the
        // medical fee. The amounts carry no thousands separator, unlike the 2,500.00 in the
        // statement message.
        QCOMPARE(m_db.commands().first(),
                 QStringLiteral("Billing..sp_ZEVA_SaveZoning '100001',  'MAKATI', '11/05/2026',   '500.00', '2000.00'"));
        QCOMPARE(m_db.text(QStringLiteral("Select Zone From Billing..tbZevaZoning Where IDNum = '100001'")),
                 QStringLiteral("MAKATI"));
        QCOMPARE(m_db.text(QStringLiteral("Select Zone From Billing..tbZevaMaster Where IDNum = '100001'")),
                 QStringLiteral("MAKATI"));
    }

    void zoningRefusals()
    {
        ScriptedUi ui;
        accountsfixture::pickCode(QStringLiteral("SAN ANTONIO"));
        auto &f = open<frmZoningEntry>(QStringLiteral("1001"), QStringLiteral("100001"));
        showActive(f);
        setText(f.txtBarangay(0), QStringLiteral("SAN"));
        leave(f.txtBarangay(0), f.txtDcrDate);
        // A failed pick after a good one empties the pair; Save then refuses.
        accountsfixture::pickNothing();
        // The first box now holds MAKATI, and leaving it searches again. Save stays enabled after
        // the pair is emptied, since click() on a disabled button would do nothing and no message
        // would appear; the refusal is Save's own.
        leave(f.txtBarangay(0), f.txtDcrDate);
        QCOMPARE(Text(f.txtBarangay(0)), QString());
        m_db.clearCommands();
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Please enter patient's barangay!"});
        QVERIFY(m_db.commands().isEmpty());
    }

    // The server refuses a visit that is not on file: rolled back, reported.
    void zoningFailureWritesNothing()
    {
        ScriptedUi ui;
        accountsfixture::pickCode(QStringLiteral("SAN ANTONIO"));
        // The window can be filled in and the barangay picked for an admission that is not on
        // file, so the failure happens inside the transaction. The zoning table starts empty,
        // which is why a plain count of 0 shows that nothing was left behind.
        auto &f = open<frmZoningEntry>(QStringLiteral("1001"), QStringLiteral("777777"));
        showActive(f);
        setText(f.txtBarangay(0), QStringLiteral("SAN"));
        leave(f.txtBarangay(0), f.txtDcrDate);
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"There was an error in saving the data!"});
        QCOMPARE(ui.last().title, QStringLiteral("Error"));
        QVERIFY(!m_db.connection().inTransaction());
        QCOMPARE(m_db.count(QStringLiteral("Select count(*) From Billing..tbZevaZoning")), 0);
        QVERIFY(f.isLoaded());
    }

    // --- charge slip --------------------------------------------------------

    void slipMoves()
    {
        ScriptedUi ui;
        // The answer is queued before the click, because the question is asked while the click is
        // being handled.
        ui.answer(Answer::Yes);
        accountsfixture::pickCode(QStringLiteral("C002"));
        auto &f = forms::get<frmUpdateStockcardAccountNum>();
        showActive(f);
        // The blanks around the number must be trimmed: the command below carries 'C100AR'
        // exactly. Pressing Enter in this box is what loads the slip and its current account.
        setText(f.txtRefNum, QStringLiteral(" C100AR "));
        SetFocus(f.txtRefNum);
        QTest::keyClick(f.txtRefNum, Qt::Key_Return);
        QCOMPARE(Text(f.txtCurrentAccount), QStringLiteral("C001"));
        QCOMPARE(Text(f.txtCurrentAccountName), QStringLiteral("ACME CORPORATION"));
        setText(f.txtAccount(0), QStringLiteral("c002"));
        leave(f.txtAccount(0), f.cmdOK);
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("BETA HEALTH PLAN"));
        m_db.clearCommands();
        f.cmdOK->click();
        QCOMPARE(ui.texts(), (QStringList{"Are you sure you want to update Chargeslip Account?",
                                          "Account has been successfully changed."}));
        QCOMPARE(m_db.commands(), QStringList{"Billing..ZEVA_UpdateChargeslipAccount 'C100AR', 'C002'"});
        // The slip has two lines and both must move to C002. The single line of C101AR has the
        // same payer at the start and must stay with C001, which shows that the slip number limits
        // the update.
        QCOMPARE(m_db.count(QStringLiteral("Select count(*) From Billing..tbbilldailybill Where RefNum = 'C100AR' "
                                           "And AccountNum = 'C002'")),
                 2);
        QCOMPARE(m_db.count(QStringLiteral("Select count(*) From Billing..tbbilldailybill Where RefNum = 'C101AR' "
                                           "And AccountNum = 'C001'")),
                 1);
        // Unlike the visit's account window, this one stays open after a save and empties its
        // boxes, ready for the next slip.
        QVERIFY(f.isLoaded());
        QCOMPARE(Text(f.txtRefNum), QString());
        QCOMPARE(Text(f.txtAccount(0)), QString());
    }

    void slipRefusals()
    {
        ScriptedUi ui;
        accountsfixture::pickCode(QStringLiteral("C002"));
        auto &f = forms::get<frmUpdateStockcardAccountNum>();
        showActive(f);
        // Never loaded.
        setText(f.txtRefNum, QStringLiteral("C100AR"));
        // The new account is valid and checked here, so the message can only be about the slip,
        // which was typed but never loaded with Enter.
        setText(f.txtAccount(0), QStringLiteral("C002"));
        leave(f.txtAccount(0), f.cmdOK);
        f.cmdOK->click();
        QCOMPARE(ui.texts(), QStringList{"Please load the charge slip first: type its reference number and press Enter."});
        // A slip that does not exist.
        ui.clear();
        setText(f.txtRefNum, QStringLiteral("NOSUCH"));
        SetFocus(f.txtRefNum);
        QTest::keyClick(f.txtRefNum, Qt::Key_Return);
        QCOMPARE(ui.texts(), QStringList{"Chargeslip doesn't exists."});
        QCOMPARE(Text(f.txtCurrentAccount), QString());
        f.cmdOK->click();
        // One message came from the failed load and a second from the refused click. A failed load
        // also empties the current account, so no earlier slip can be saved by mistake.
        QCOMPARE(ui.texts().size(), 2);
        // Loaded, but the new account emptied by a failed pick.
        ui.clear();
        setText(f.txtRefNum, QStringLiteral("C100AR"));
        SetFocus(f.txtRefNum);
        QTest::keyClick(f.txtRefNum, Qt::Key_Return);
        accountsfixture::pickNothing();
        setText(f.txtAccount(0), QStringLiteral("ZZZ"));
        leave(f.txtAccount(0), f.cmdOK);
        QCOMPARE(Text(f.txtAccount(0)), QString());
        f.cmdOK->click();
        QCOMPARE(ui.texts(), QStringList{"Please enter a valid new account number!"});
        // No to the question sends nothing.
        ui.clear();
        // The slip loaded above is still valid, so only the account has to be picked again to
        // reach the question. After No the typed account stays in its box and no line has moved.
        ui.answer(Answer::No);
        accountsfixture::pickCode(QStringLiteral("C002"));
        setText(f.txtAccount(0), QStringLiteral("C002"));
        leave(f.txtAccount(0), f.cmdOK);
        m_db.clearCommands();
        f.cmdOK->click();
        QVERIFY(m_db.commands().isEmpty());
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("C002"));
        QCOMPARE(m_db.count(QStringLiteral("Select count(*) From Billing..tbbilldailybill Where AccountNum = 'C002'")), 0);
    }

    // --- credit investigation ------------------------------------------------

    // The approver on file is shown and kept unless another is picked.
    void creditInvestigation()
    {
        ScriptedUi ui;
        auto &f = open<frmCIFile>(QStringLiteral("1001"), QStringLiteral("100001"));
        QCOMPARE(Text(f.txtRemark), QStringLiteral("FOR FOLLOW-UP"));
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("C001"));
        QCOMPARE(Text(f.txtApproved(0)), QStringLiteral("1002"));
        QCOMPARE(Text(f.txtApproved(1)), QStringLiteral("BEN HEAD"));
        setText(f.txtRemark, QStringLiteral("PAYS MONTHLY"));
        f.cmdSave->click();
        QCOMPARE(ui.texts(), QStringList{"Data was successfully saved!"});
        QCOMPARE(ui.last().title, QStringLiteral("Notifiction"));
        // Only the remark was edited, yet the save must also keep the approver. The window loaded
        // 1002 and has to send it back unchanged.
        QCOMPARE(m_db.text(QStringLiteral("Select CIApprovedBy From Billing..tbZevaMaster Where IDNum = '100001'")),
                 QStringLiteral("1002"));
        QCOMPARE(m_db.text(QStringLiteral("Select CIRemarks From Billing..tbZevaMaster Where IDNum = '100001'")),
                 QStringLiteral("PAYS MONTHLY"));

        // A search that chooses nobody does not erase the approver on file.
        pickAndSave(QString(), QStringLiteral("1002"));
        // Another approver picked replaces it.
        pickAndSave(QStringLiteral("1003"), QStringLiteral("1003"));
        // Opened afresh after two more saves that changed only the approver, so the remark must
        // have been loaded and written back each time.
        auto &g = open<frmCIFile>(QStringLiteral("1001"), QStringLiteral("100001"));
        QCOMPARE(Text(g.txtRemark), QStringLiteral("PAYS MONTHLY"));
    }

    void creditInvestigationUnknownAdmission()
    {
        ScriptedUi ui;
        auto &f = open<frmCIFile>(QStringLiteral("1001"), QStringLiteral("888888"));
        // The number is shown even though no such visit exists. The error comes from the save, and
        // the window stays open afterwards.
        QCOMPARE(Text(f.txtIDNum), QStringLiteral("888888"));
        f.cmdSave->click();
        QCOMPARE(ui.texts(), QStringList{"There was an error in saving!"});
        QVERIFY(f.isLoaded());
    }

    // --- ER findings -----------------------------------------------------------

    void erFindings_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("findings");
        QTest::newRow("on file") << "P00000001" << "REYES, MARIA LOPEZ" << "Sprained left ankle; no fracture.";
        QTest::newRow("none") << "P99999999" << "" << "";
    }
    void erFindings()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, findings);
        auto &f = forms::get<frmERFile>();
        // The admission number is all this window needs here. An unknown one is not an error: the
        // number is shown, while the name and findings stay empty.
        f.AdmissionNumber = id;
        f.load();
        QCOMPARE(Text(f.txtIDNum), id);
        QCOMPARE(Text(f.txtPatientName), name);
        QCOMPARE(f.txtFindings->toPlainText(), findings);
        QVERIFY(f.txtFindings->isReadOnly());
        f.cmdClose->click();
        QVERIFY(!f.isLoaded());
    }

    // --- the procedures' own refusals ----------------------------------------

    // Each refusal is an error naming the procedure, and nothing is written.
    void procedureRefusals_data()
    {
        // Each problem is a fragment that must occur in the error text. The other arguments are
        // kept valid where it matters: slip C100AR exists, so only the account can be refused, and
        // visit 100001 exists, so only the date 31/31/2026, with its month 31, can be.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("problem");
        QTest::newRow("payer unknown") << "Billing..sp_ZEVA_UpdateAccountNum '100001', 'NOPE', '1001'"
                                       << "not in the company file";
        QTest::newRow("payer empty") << "Billing..sp_ZEVA_UpdateAccountNum '100001', '', '1001'" << "is empty";
        QTest::newRow("slip without account") << "Billing..ZEVA_UpdateChargeslipAccount 'C100AR', ''" << "is empty";
        QTest::newRow("slip to unknown account") << "Billing..ZEVA_UpdateChargeslipAccount 'C100AR', 'NOPE'"
                                                 << "not in the company file";
        QTest::newRow("zone of unknown visit") << "Billing..sp_ZEVA_SaveZoning '5', 'Z', '', '0', '0'"
                                               << "Unknown admission number";
        QTest::newRow("zone with bad date") << "Billing..sp_ZEVA_SaveZoning '100001', 'Z', '31/31/2026', '0', '0'"
                                            << "discharge date";
        QTest::newRow("remark of unknown visit") << "Billing..sp_ZEVA_UpdateRemarks '5', 'X', ''"
                                                 << "Unknown admission number";
    }
    void procedureRefusals()
    {
        QFETCH(QString, command);
        QFETCH(QString, problem);
        QString error;
        try {
            // the raw texts a caller could send, not the window's
            m_db.connection().execute(db::HandWritten(command));
        } catch (const db::Error &e) {
            error = e.message();
        }
        // If the procedure raises nothing, error is still empty and cannot contain the fragment,
        // so a missing refusal fails here as well.
        QVERIFY2(error.contains(problem), qPrintable(error));
        QCOMPARE(m_db.text(QStringLiteral("Select AccountNum From Patient_Data..tbPatient Where IDNum = '100001'")),
                 QStringLiteral("C001"));
        // Every slip line in a fresh database belongs to C001, so any other account would mean
        // that a refused command had still written something.
        QCOMPARE(m_db.count(QStringLiteral("Select count(*) From Billing..tbbilldailybill Where AccountNum <> 'C001'")), 0);
        QCOMPARE(m_db.count(QStringLiteral("Select count(*) From Billing..tbZevaZoning")), 0);
    }

    // Quotes typed or pasted are data, never command text.
    void quotesAreData()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmUpdateStockcardAccountNum>();
        showActive(f);
        setText(f.txtRefNum, QStringLiteral("C1'00AR"));
        SetFocus(f.txtRefNum);
        QTest::keyClick(f.txtRefNum, Qt::Key_Return);
        QCOMPARE(ui.texts(), QStringList{"Chargeslip doesn't exists."});
        // The quote inside the value is doubled, so C1'00AR travels as 'C1''00AR' and the server
        // reads one literal. The remark below makes the full round trip and comes back with both
        // of its quotes single.
        QCOMPARE(m_db.commands().last(), QStringLiteral("Billing..ZEVA_Load_ChargeslipAccount 'C1''00AR'"));

        auto &ci = open<frmCIFile>(QStringLiteral("1001"), QStringLiteral("100001"));
        setText(ci.txtRemark, QStringLiteral("PAID O'BRIEN'S SHARE"));
        ci.cmdSave->click();
        QCOMPARE(m_db.text(QStringLiteral("Select CIRemarks From Billing..tbZevaMaster Where IDNum = '100001'")),
                 QStringLiteral("PAID O'BRIEN'S SHARE"));
    }

    // --- the main window's commands --------------------------------------------

    // Every window a command opens is known by name and has each member the
    // command sets as a property.
    void commandsReachWindows()
    {
        const QStringList mine = {"frmManualPosting",      "frmARRegistration", "frmUpDateAccountNum",
                                  "frmZoningEntry",        "frmUpdateStockcardAccountNum",
                                  "frmCIFile",             "frmERFile"};
        for (const QString &name : mine)
            QVERIFY2(forms::form(name), qPrintable(name));
        for (const commands::Command &c : commands::CommandTable()) {
            for (const commands::Variant &v : c.variants) {
                // The table also serves windows outside this list, which this test does not
                // register, so their variants are passed over.
                if (!mine.contains(v.target))
                    continue;
                Form *f = forms::form(v.target);
                // indexOfProperty finds only declared properties. That makes a misspelled name
                // fail here, whereas setProperty would quietly create a dynamic one and the window
                // would never receive the value.
                for (const commands::Step &s : v.steps)
                    if (s.kind == commands::StepKind::Property)
                        QVERIFY2(f->metaObject()->indexOfProperty(s.name.toLatin1()) >= 0,
                                 qPrintable(v.target + QLatin1Char('.') + s.name));
            }
        }
        // These names are checked apart from the table, because the loop above would also pass if
        // no command set them.
        for (const char *p : {"HospNum", "AdmissionNumber"}) {
            QVERIFY(forms::form(QStringLiteral("frmCIFile"))->metaObject()->indexOfProperty(p) >= 0);
            QVERIFY(forms::form(QStringLiteral("frmUpDateAccountNum"))->metaObject()->indexOfProperty(p) >= 0);
        }
        QVERIFY(forms::form(QStringLiteral("frmERFile"))->metaObject()->indexOfProperty("AdmissionNumber") >= 0);
    }

    // Pictures of the windows for a look by eye: set ZEVA_SHOTS to a folder
    // and run under a real display (xvfb-run, QT_QPA_PLATFORM=xcb).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ZEVA_SHOTS");
        if (dir.isEmpty())
            QSKIP("ZEVA_SHOTS not set");
        const QList<QPair<QString, QPair<QString, QString>>> windows = {
            {"frmManualPosting", {"1001", "100001"}},  {"frmARRegistration", {"", ""}},
            {"frmUpDateAccountNum", {"1002", "P00000001"}}, {"frmZoningEntry", {"1001", "100001"}},
            {"frmUpdateStockcardAccountNum", {"", ""}}, {"frmCIFile", {"1001", "100001"}},
            {"frmERFile", {"1002", "P00000001"}}};
        for (const auto &w : windows) {
            Form *f = forms::form(w.first);
            // Both properties are set on every window for simplicity; where one is not declared,
            // Qt merely attaches an unused dynamic property.
            f->setProperty("HospNum", w.second.first);
            f->setProperty("AdmissionNumber", w.second.second);
            f->show();
            // Gives the window time to load and paint before its top-level frame is captured under
            // the window's name.
            QTest::qWait(300);
            f->window()->grab().save(dir + QLatin1Char('/') + w.first + QStringLiteral(".png"));
            f->unload();
        }
    }

private:
    // Reopens the visit, searches for an approver and saves, then compares the approver on file
    // with stored. With an empty code, ZZZ is typed, the search chooses nobody and the box
    // empties, yet 1002 must remain; with 1003 the pick replaces it. A failed QCOMPARE returns
    // only from this helper, so the calling test carries on, though it is still marked as failed.
    void pickAndSave(const QString &code, const QString &stored)
    {
        ScriptedUi ui;
        if (code.isEmpty())
            accountsfixture::pickNothing();
        else
            accountsfixture::pickCode(code);
        auto &f = open<frmCIFile>(QStringLiteral("1001"), QStringLiteral("100001"));
        showActive(f);
        setText(f.txtApproved(0), code.isEmpty() ? QStringLiteral("ZZZ") : code);
        f.cmdFind->click();
        QCOMPARE(Text(f.txtApproved(0)), code);
        f.cmdSave->click();
        QCOMPARE(m_db.text(QStringLiteral("Select CIApprovedBy From Billing..tbZevaMaster Where IDNum = '100001'")),
                 stored);
    }
};

// Supplies main() with the application object that the widgets need. The class is defined in this
// source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestVisitEdits)
#include "test_visit_edits.moc"
