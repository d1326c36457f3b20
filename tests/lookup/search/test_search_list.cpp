// The resident patient search list: the three search forms, the filters,
// no hit / one hit / many hits, the list's columns, icons and sorting, the
// selected patient and the hand-over to the ledger.

#include "SearchFixture.h"

#include "app/ModZEVA.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmSearcher.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListCells.h"
#include "platform/forms/Twips.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

using namespace forms;
using searchfixture::Recorder;

// Drives the frmSearcher form from the search box to the open ledger and checks each stage: how
// text is classified, which stored procedure is called, how the rows are shown and sorted, and
// what the current row hands on. A search first clears the Selected globals, then fills lvwLookUp;
// a single hit goes on to the ledger at once, while several wait for Enter or a double-click.
// GetSelectedPatient copies the current row into those globals. The form, the globals and the
// database are shared, so init resets them before each test and data row.
class TestSearchList : public QObject {
    Q_OBJECT

    searchfixture::Database m_db;

    // For tests that need real geometry or focus, such as clicks on header sections. A window that
    // isn't exposed in time only gives a warning, because many checks work without it.
    frmSearcher &shownSearcher()
    {
        auto &f = forms::get<frmSearcher>();
        f.show();
        if (!QTest::qWaitForWindowExposed(f.window()))
            qWarning("search list not exposed");
        return f;
    }

    // Reads one column from top to bottom as displayed, so comparing the result with a list checks
    // both content and order.
    QStringList column(int c)
    {
        auto &f = forms::get<frmSearcher>();
        QStringList out;
        for (int i = 0; i < f.lvwLookUp->topLevelItemCount(); ++i)
            out << f.lvwLookUp->topLevelItem(i)->text(c);
        return out;
    }

private slots:
    void initTestCase()
    {
        registerSearchForms();
        // A global that init leaves alone, so the value holds for all tests of this class.
        EmployeeCode = QStringLiteral("ALL");
    }

    void init()
    {
        forms::resetForms();
        m_db.fresh();
        // Set to a value no search yields: a test that later finds these empty knows that the code
        // under test cleared them.
        SelectedHospNum = QStringLiteral("stale");
        SelectedIDNum = QStringLiteral("stale");
    }

    void cleanup() { forms::resetForms(); }

    void freshLoad()
    {
        // Getting the form loads it without showing it, so the checks below see its state before
        // any user action.
        auto &f = forms::get<frmSearcher>();
        QCOMPARE(Text(f.txtSearch), frmSearcher::HintText);
        QCOMPARE(f.cboSearch->count(), 4);
        QCOMPARE(f.cboSearch->itemText(0), QStringLiteral("Advanced"));
        QCOMPARE(f.cboSearch->itemText(3), QStringLiteral("Admission #"));
        QCOMPARE(f.cboSearch->currentText(), QStringLiteral("Advanced"));
        QVERIFY(!Enabled(f.lvwLookUp));
        // Option 3 searches both kinds of patient and is the default; 1 stands for in-patients and
        // 2 for out-patients. Option 0 exists but must stay hidden.
        QCOMPARE(Value(f.optPatientType(3)), 1);
        QVERIFY(!Visible(f.optPatientType(0)));
        QVERIFY(!Visible(f.pbProgress));
        QCOMPARE(f.lvwLookUp->columnCount(), 10);
        const QStringList headers = {"Hosp #", "Adm #", "Last Name", "First Name", "Middle Name",
                                     "Adm Date", "Disc. Date", "Billing Date", "Acct #", "Payer"};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(f.lvwLookUp->headerItem()->text(i), headers[i]);
        QCOMPARE(f.Valid(), false);
        for (const char *hidden : {"Picture1", "Frame2", "imgSplitter", "picSplitter"})
            QVERIFY2(!Visible(f.control(QString::fromLatin1(hidden))), hidden);
    }

    // The hidden category pane would search with its three boxes trimmed.
    void categoryPane()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmSearcher>();
        setText(f.ctl<QLineEdit>("txtSearchCategory_0"), QStringLiteral(" dela "));
        setText(f.ctl<QLineEdit>("txtSearchCategory_1"), QStringLiteral(" 1001"));
        m_db.clearCommands();
        f.ctl<QPushButton>("cmdSearch")->click();
        // The arguments are last name, hospital number and admission number, in that order. The
        // untouched third box gives an empty string, and unlike an Advanced search this one keeps
        // the small letters.
        QCOMPARE(m_db.commands().value(0), QStringLiteral("Billing..sp_ZEVA_LoadAllAdmissions 'dela','1001',''"));
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 3);
        // Three rows were found and none was chosen, so the stale number is gone and no new one
        // has taken its place.
        QVERIFY(SelectedHospNum.isEmpty());
    }

    void classify_data()
    {
        // The enum value travels as an int, so the table needs no metatype for SearchKind.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        using K = frmSearcher::SearchKind;
        QTest::newRow("digits") << "12345" << int(K::AdmissionNumber);
        // H12345 also has the shape of one letter with digits, which otherwise means an admission
        // number, so the H form has to be told apart from it.
        QTest::newRow("H and digits") << "H12345" << int(K::HospitalNumber);
        // A closing B is allowed after digits only: 12345B is an admission number, while H12A and
        // a lone B are names.
        QTest::newRow("digits and B") << "12345B" << int(K::AdmissionNumber);
        QTest::newRow("lone H") << "H" << int(K::Name);
        QTest::newRow("lone B") << "B" << int(K::Name);
        QTest::newRow("H12A") << "H12A" << int(K::Name);
        QTest::newRow("name") << "DELA CRUZ" << int(K::Name);
        QTest::newRow("empty") << "" << int(K::Name);
        // A consultation number: one letter and its digits.
        QTest::newRow("P number") << "P00000136" << int(K::AdmissionNumber);
        QTest::newRow("T number") << "T123" << int(K::AdmissionNumber);
        // Just one letter may come before the digits, and nothing between them; otherwise the text
        // is taken for a name.
        QTest::newRow("two letters and digits") << "PK125" << int(K::Name);
        QTest::newRow("letter, blank, digits") << "P 136" << int(K::Name);
        QTest::newRow("letter alone") << "P" << int(K::Name);
    }
    void classify()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QCOMPARE(int(frmSearcher::ClassifySearchText(text)), kind);
    }

    // The list's own reading of server date-times agrees with the grid's.
    void cellText_data()
    {
        // There is no column of expected texts: the two readers are compared with each other, so a
        // change to one must be made in the other. The rows take in midnight, noon, fractions of a
        // second, the VB zero date 1899-12-30, 30 February and hour 24, besides texts that aren't
        // dates at all.
        QTest::addColumn<QVariant>("value");
        for (const char *t : {"2024-01-05 08:00:00.000", "2024-01-05 00:00:00.000", "2024-01-05 12:00:00.000",
                              "2024-01-05 00:30:05", "2024-12-31 23:59:59.999", "1899-12-30 10:15:00.000",
                              "1899-12-30 00:00:00.000", "2024-02-30 08:00:00.000", "0050-01-01 08:00:00.000",
                              "2024-01-05 24:00:00.000", "2024-01-05T08:00:00", "2024-01-05", "12345B", "",
                              "2024-01-05 08:00:00.0", "2024-01-05 08:00:00.12x"})
            QTest::newRow(t) << QVariant(QString::fromLatin1(t));
        // A NULL and a plain number have to come out alike from both readers too, not only texts.
        QTest::newRow("null") << QVariant();
        QTest::newRow("number") << QVariant(1500.5);
    }
    void cellText()
    {
        QFETCH(QVariant, value);
        QCOMPARE(frmSearcher::CellText(value), FlexGrid::cellText(value));
    }

    // The command each search form sends and the admissions it lists.
    void searchForms_data()
    {
        // The filter picks the procedure (1 in, 2 out, 3 both), and the kind of text picks which
        // of the three arguments is filled. The ids are listed in the order the list must show
        // them.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("ids");

        // Advanced trims and capitalises: "  dela cruz " becomes DELA CRUZ in the first argument.
        QTest::newRow("name, both") << "Advanced" << "  dela cruz " << 3
                                    << "Billing..sp_ZEVA_LoadAllAdmissions 'DELA CRUZ','',''"
                                    << QStringList{"100001", "100002", "P000001", "P000002"};
        QTest::newRow("name, in") << "Advanced" << "dela" << 1
                                  << "Billing..sp_ZEVA_LoadInPatients 'DELA','',''"
                                  << QStringList{"100001", "100002"};
        QTest::newRow("name, out") << "Advanced" << "dela" << 2
                                   << "Billing..sp_ZEVA_LoadOutPatients 'DELA','',''"
                                   << QStringList{"P000001", "P000002"};
        // The h is recognised in either case and removed, so h1001 puts 1001 in the second
        // argument.
        QTest::newRow("H number, both") << "Advanced" << "h1001" << 3
                                        << "Billing..sp_ZEVA_LoadAllAdmissions '','1001',''"
                                        << QStringList{"100001", "100002", "P000001"};
        QTest::newRow("admission number, both") << "Advanced" << "100002" << 3
                                                << "Billing..sp_ZEVA_LoadAllAdmissions '','','100002'"
                                                << QStringList{"100002"};
        // The small b is capitalised and stays part of the number, unlike the leading H of a
        // hospital number.
        QTest::newRow("consultation number with B") << "Advanced" << "12345b" << 2
                                                    << "Billing..sp_ZEVA_LoadOutPatients '','','12345B'"
                                                    << QStringList{"12345B"};
        QTest::newRow("consultation number, both") << "Advanced" << " p000002" << 3
                                                   << "Billing..sp_ZEVA_LoadAllAdmissions '','','P000002'"
                                                   << QStringList{"P000002"};
        QTest::newRow("Admission #, typed in small letters") << "Admission #" << "p000001 " << 2
                                                             << "Billing..sp_ZEVA_LoadOutPatients '','','P000001'"
                                                             << QStringList{"P000001"};
        // With Last Name chosen the text isn't capitalised: " delg" is sent as delg and still
        // finds the patient.
        QTest::newRow("Last Name keeps the text, trims only in the command")
            << "Last Name" << " delg" << 3 << "Billing..sp_ZEVA_LoadAllAdmissions 'delg','',''"
            << QStringList{"100003"};
        // The combo already says what the number is. Under Advanced the same digits without an H
        // would be taken for an admission number.
        QTest::newRow("Hospital # without H") << "Hospital #" << "1003" << 1
                                              << "Billing..sp_ZEVA_LoadInPatients '','1003',''"
                                              << QStringList{"100003"};
        QTest::newRow("Admission #") << "Admission #" << "P000002" << 3
                                     << "Billing..sp_ZEVA_LoadAllAdmissions '','','P000002'"
                                     << QStringList{"P000002"};
        // setText bypasses the key filter, much as a paste does, so the apostrophe reaches the
        // command. Doubled, it stays inside the SQL string instead of ending it.
        QTest::newRow("pasted apostrophe is doubled") << "Last Name" << "D'ELA" << 3
                                                      << "Billing..sp_ZEVA_LoadAllAdmissions 'D''ELA','',''"
                                                      << QStringList{};
    }
    void searchForms()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(int, filter);
        QFETCH(QString, command);
        QFETCH(QStringList, ids);
        // Installed for every row, because a single hit opens the ledger during the Find click
        // itself.
        auto *ledger = searchfixture::installRecorder(QStringLiteral("frmPatientsLedger"));
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmPatientsLedger"), [](Form &w) { w.unload(); });
        auto &f = shownSearcher();
        {
            // Quiet lasts for this block only; the events must work again before Find is clicked.
            Form::Quiet q(&f); // choosing the filter alone would search
            setValue(f.optPatientType(filter), 1);
        }
        f.cboSearch->setCurrentText(how);
        setText(f.txtSearch, text);
        m_db.clearCommands();
        f.cmdFind->click();
        QCOMPARE(m_db.commands().value(0), command);
        // A row without ids expects the no-match message and a disabled list; the checks after
        // this branch are for hits only.
        if (ids.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList{"No patient match was found."});
            QVERIFY(!Enabled(f.lvwLookUp));
            return;
        }
        QCOMPARE(column(1), ids); // sorted by "Adm #"
        QVERIFY(Enabled(f.lvwLookUp));
        QVERIFY(ui.texts().isEmpty());
        // One row opens its ledger at once; more rows wait for the user.
        QCOMPARE(modal.shown().size(), ids.size() == 1 ? 1 : 0);
        // With several hits nothing was recorded, and value() on the empty record gives the empty
        // string that is expected.
        QCOMPARE(ledger->values.value("AdmissionNumber"), ids.size() == 1 ? ids[0] : QString());
    }

    void searchClearsSelectedFirst()
    {
        auto &f = forms::get<frmSearcher>();
        ScriptedUi ui;
        f.cboSearch->setCurrentText(QStringLiteral("Last Name"));
        // No patient matches ZZZ, so no hit can overwrite the globals: they end up empty only
        // because the search clears them.
        setText(f.txtSearch, QStringLiteral("ZZZ"));
        f.cmdFind->click();
        QVERIFY(SelectedHospNum.isEmpty());
        QVERIFY(SelectedIDNum.isEmpty());
    }

    void noHit()
    {
        ScriptedUi ui;
        auto &f = shownSearcher();
        // The H sends this to the hospital number argument, so the no-match path is reached by a
        // number here and by a name in the test above.
        setText(f.txtSearch, QStringLiteral("H4242"));
        f.cmdFind->click();
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last().text, QStringLiteral("No patient match was found."));
        QCOMPARE(ui.last().title, QStringLiteral("Patient Search"));
        QVERIFY(ui.last().icon == Icon::None);
        QVERIFY(!Enabled(f.lvwLookUp));
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 0);
        // The patient commands then refuse.
        QVERIFY(!GetSelectedPatient());
        QCOMPARE(ui.last().text, SelectPatientMessage);
        QVERIFY(ui.last().icon == Icon::Information);
    }

    void nothingToSearch_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        // The combo accepts typed text. WHATEVER is none of its four choices, so there is no field
        // to search in, even though the box is filled.
        QTest::newRow("typed combo text") << "WHATEVER" << "DELA";
        QTest::newRow("Last Name, empty box") << "Last Name" << "";
    }
    void nothingToSearch()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        ScriptedUi ui;
        auto &f = forms::get<frmSearcher>();
        f.cboSearch->setCurrentText(how);
        setText(f.txtSearch, text);
        m_db.clearCommands();
        f.cmdFind->click();
        QCOMPARE(ui.texts(), QStringList{"Please enter Patient's Last Name, Admission Number or Hospital Number!"});
        QVERIFY(ui.last().icon == Icon::Information);
        // The refusal comes before any database work.
        QVERIFY(m_db.commands().isEmpty());
    }

    void blanksWithLastNameSearchEmpty()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmSearcher>();
        f.cboSearch->setCurrentText(QStringLiteral("Last Name"));
        setText(f.txtSearch, QStringLiteral("   "));
        m_db.clearCommands();
        f.cmdFind->click();
        // Three blanks aren't an empty box, so the search goes ahead, and trimming happens only
        // when the command is built: all three arguments arrive empty. Compare the empty box in
        // nothingToSearch, which sends nothing.
        QCOMPARE(m_db.commands(), QStringList{"Billing..sp_ZEVA_LoadAllAdmissions '','',''"});
        QCOMPARE(ui.texts(), QStringList{"No patient match was found."});
    }

    void hintTextSearchedAsName()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmSearcher>();
        m_db.clearCommands();
        f.cmdFind->click();
        // The hint gets no special treatment: left in the box, it is capitalised and sent as a
        // last name like any other text.
        QCOMPARE(m_db.commands(), QStringList{"Billing..sp_ZEVA_LoadAllAdmissions '" + frmSearcher::HintText.toUpper()
                                              + "','',''"});
    }

    void manyHitsRows()
    {
        ScriptedUi ui;
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("H1001"));
        f.cmdFind->click();
        QTreeWidget *l = f.lvwLookUp;
        QCOMPARE(l->topLevelItemCount(), 3);
        QTreeWidgetItem *r = l->topLevelItem(0);
        // Row 0 is 100001, the lowest "Adm #". The last column, Payer, isn't compared.
        const QStringList cells = {"1001", "100001", "DELA CRUZ", "JUAN", "SANTOS",
                                   "01/05/2024", "01/10/2024", "01/10/2024", // dates without their time
                                   "PERSONAL"};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(r->text(i), cells[i]);
        // The icon tells the kind of visit: In for admission 100001, Out for consultation P000001
        // in the third row.
        QCOMPARE(frmSearcher::imageKey(r, 0), QStringLiteral("In"));
        QTreeWidgetItem *open = l->topLevelItem(1);
        QCOMPARE(open->text(1), QStringLiteral("100002"));
        // A missing date must give an empty cell, because the discharged flag checked in
        // selectedPatient goes with the discharge date.
        QCOMPARE(open->text(6), QString()); // NULL discharge date
        QCOMPARE(open->text(7), QString());
        QCOMPARE(frmSearcher::imageKey(l->topLevelItem(2), 0), QStringLiteral("Out"));
        QVERIFY(!Visible(f.pbProgress));
        // After a fill with several hits the focus goes to the list, so the arrow keys and Enter
        // work there without a click.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(l));
    }

    void selectedPatient()
    {
        ScriptedUi ui;
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("H1001"));
        f.cmdFind->click();
        // Only the current item is changed; no search is run between the two selections.
        f.lvwLookUp->setCurrentItem(f.lvwLookUp->topLevelItem(0));
        QVERIFY(GetSelectedPatient());
        QCOMPARE(SelectedHospNum, QStringLiteral("1001"));
        QCOMPARE(SelectedIDNum, QStringLiteral("100001"));
        QCOMPARE(SelectedAccountNum, QStringLiteral("PERSONAL"));
        QCOMPARE(SelectedDischargeDate, QStringLiteral("01/10/2024"));
        // The first row has a discharge date and counts as discharged; the second has none and
        // doesn't, so the flag from the first call must be reset by the second.
        QVERIFY(SelectedIsDischarged);
        f.lvwLookUp->setCurrentItem(f.lvwLookUp->topLevelItem(1));
        QVERIFY(GetSelectedPatient());
        QCOMPARE(SelectedIDNum, QStringLiteral("100002"));
        QCOMPARE(SelectedAccountNum, QStringLiteral("C001"));
        QCOMPARE(SelectedDischargeDate, QString());
        QVERIFY(!SelectedIsDischarged);
        // The form's own accessors follow the current row as well and have to agree with the
        // globals.
        QCOMPARE(f.HospNum(), QStringLiteral("1001"));
        QCOMPARE(f.AdmissionNumber(), QStringLiteral("100002"));
        QVERIFY(ui.texts().isEmpty());
    }

    void beforeAnySearch()
    {
        ScriptedUi ui;
        // No test code has touched the search form yet, so this call has to cope with a list that
        // was never filled.
        QVERIFY(!GetSelectedPatient());
        QCOMPARE(ui.texts(), QStringList{SelectPatientMessage});
        QVERIFY(SelectedHospNum.isEmpty());
        // Nothing opens from an empty list either.
        auto *ledger = searchfixture::installRecorder(QStringLiteral("frmPatientsLedger"));
        ModalScript modal;
        OpenLedgerForSelected();
        QVERIFY(modal.shown().isEmpty());
        // The empty setOrder shows that the call stopped before any property of the ledger was
        // set, not merely before showing it.
        QVERIFY(ledger->setOrder.isEmpty());
    }

    // Enter and a double-click hand the selected row over to the ledger.
    void openLedger_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Enter") << true;
        QTest::newRow("double-click") << false;
    }
    void openLedger()
    {
        QFETCH(bool, byEnter);
        ScriptedUi ui;
        auto *ledger = searchfixture::installRecorder(QStringLiteral("frmPatientsLedger"));
        ModalScript modal;
        modal.on(QStringLiteral("frmPatientsLedger"), [](Form &w) { w.unload(); });
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("dela"));
        f.cmdFind->click();
        // Four visits match, so nothing opens until the user picks one.
        QVERIFY(modal.shown().isEmpty());
        QTreeWidget *l = f.lvwLookUp;
        l->setCurrentItem(l->topLevelItem(3)); // P000002
        if (byEnter) {
            l->setFocus();
            QTest::keyClick(l, Qt::Key_Return);
        } else {
            // The rectangle is in viewport coordinates, so the double-click goes to the viewport
            // and not to the tree widget itself.
            const QRect r = l->visualItemRect(l->topLevelItem(3));
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
        }
        QCOMPARE(modal.shown(), QStringList{"frmPatientsLedger"});
        QCOMPARE(ledger->setOrder, (QStringList{"HospNum", "AdmissionNumber", "AccountNum"}));
        QCOMPARE(ledger->values.value("HospNum"), QStringLiteral("1002"));
        QCOMPARE(ledger->values.value("AdmissionNumber"), QStringLiteral("P000002"));
        QCOMPARE(ledger->values.value("AccountNum"), QStringLiteral("C001"));
        QCOMPARE(SelectedIDNum, QStringLiteral("P000002"));
    }

    void oneHitHandsOver()
    {
        ScriptedUi ui;
        auto *ledger = searchfixture::installRecorder(QStringLiteral("frmPatientsLedger"));
        ModalScript modal;
        modal.on(QStringLiteral("frmPatientsLedger"), [](Form &w) { w.unload(); });
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("H1003"));
        // Enter in the box does the work of the Find button. The one row found is taken as the
        // selected patient without a click.
        QTest::keyClick(f.txtSearch, Qt::Key_Return);
        QCOMPARE(modal.shown(), QStringList{"frmPatientsLedger"});
        QCOMPARE(ledger->values.value("HospNum"), QStringLiteral("1003"));
        QCOMPARE(ledger->values.value("AdmissionNumber"), QStringLiteral("100003"));
        QCOMPARE(ledger->values.value("AccountNum"), QStringLiteral("C002"));
        QCOMPARE(SelectedHospNum, QStringLiteral("1003"));
        QCOMPARE(SelectedAccountNum, QStringLiteral("C002"));
    }

    void oneHitWithoutLedgerOpensNothing()
    {
        ScriptedUi ui;
        // No recorder is installed for the ledger in this test, so there is no such window to
        // open. The hit must still set the Selected globals, and no message may appear.
        ModalScript modal;
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("100003"));
        f.cmdFind->click();
        QVERIFY(modal.shown().isEmpty());
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(SelectedIDNum, QStringLiteral("100003")); // still the current patient
    }

    void enterOnBlankBoxDoesNothing()
    {
        ScriptedUi ui;
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("   "));
        m_db.clearCommands();
        f.txtSearch->setFocus();
        // Enter ignores a blank box without a message, whereas the Find button with Last Name
        // chosen sends a search for the same three blanks.
        QTest::keyClick(f.txtSearch, Qt::Key_Return);
        QVERIFY(m_db.commands().isEmpty());
        QVERIFY(ui.texts().isEmpty());
    }

    void keyFilter()
    {
        auto &f = shownSearcher();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.txtSearch->setFocus();
        f.txtSearch->clear();
        // Sent as key presses because the filter works on keys: the apostrophe is dropped, the
        // blank is kept and letters become capitals.
        QTest::keyClicks(f.txtSearch, QStringLiteral("o'bri en"));
        QCOMPARE(f.txtSearch->text(), QStringLiteral("OBRI EN"));
    }

    void filterClick()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmSearcher>();
        // Empties the box first, since the hint text it starts with would count as something to
        // search for.
        setText(f.txtSearch, QString());
        m_db.clearCommands();
        setValue(f.optPatientType(1), 1);
        QVERIFY(m_db.commands().isEmpty()); // an empty box searches nothing
        // Even a filter click that sends no search clears the selected patient.
        QVERIFY(SelectedHospNum.isEmpty());
        setText(f.txtSearch, QStringLiteral("dela"));
        // The change of filter runs the search by itself; Find is never clicked in this test.
        setValue(f.optPatientType(2), 1);
        QCOMPARE(m_db.commands().value(0), QStringLiteral("Billing..sp_ZEVA_LoadOutPatients 'DELA','',''"));
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 2);
    }

    void headerSort()
    {
        ScriptedUi ui;
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("dela"));
        f.cmdFind->click();
        QHeaderView *h = f.lvwLookUp->header();
        // The section position is relative to the header's viewport, so the click is sent there, 5
        // pixels in from the section's left edge and halfway down.
        auto click = [&](int c) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
        };
        click(3); // First Name: first click descends
        QCOMPARE(column(3), (QStringList{"MARIA", "JUAN", "JUAN", "JUAN"}));
        QCOMPARE(frmSearcher::imageKey(f.lvwLookUp->headerItem(), 3), QStringLiteral("ArrowDown"));
        // A click gives the sorted column an arrow and the other headers the Blank key.
        QCOMPARE(frmSearcher::imageKey(f.lvwLookUp->headerItem(), 0), QStringLiteral("Blank"));
        click(3);
        // The three JUAN rows are equal in this column, so the place of MARIA is what shows the
        // direction.
        QCOMPARE(column(3).last(), QStringLiteral("MARIA"));
        QCOMPARE(frmSearcher::imageKey(f.lvwLookUp->headerItem(), 3), QStringLiteral("ArrowUp"));
        click(1); // "Adm #": its flag was never reset, so the first click descends
        QCOMPARE(column(1), (QStringList{"P000002", "P000001", "100002", "100001"}));
        click(1);
        QCOMPARE(column(1), (QStringList{"100001", "100002", "P000001", "P000002"}));
        click(1); // descending again: its flag is now set
        QCOMPARE(column(1).first(), QStringLiteral("P000002"));
        // A new search sorts ascending by "Adm #" and rebuilds plain headers,
        // but resets column 0's flag only: the next "Adm #" click ascends.
        f.cmdFind->click();
        QCOMPARE(column(1), (QStringList{"100001", "100002", "P000001", "P000002"}));
        // Rebuilt headers have no key at all, which differs from the Blank that a click puts on
        // the unsorted ones.
        QCOMPARE(frmSearcher::imageKey(f.lvwLookUp->headerItem(), 1), QString());
        click(1);
        QCOMPARE(column(1), (QStringList{"100001", "100002", "P000001", "P000002"}));
        QCOMPARE(frmSearcher::imageKey(f.lvwLookUp->headerItem(), 1), QStringLiteral("ArrowUp"));
    }

    // Every column is at least as wide as its designed width, its header
    // and every value in it; a width the user sets survives the next
    // search, and a cell it cuts shows its whole text as a tool tip.
    void columnsFitTheirContent()
    {
        ScriptedUi ui;
        // This goes straight to SQLite, so the table is written Patient_Data__tbMaster. Statements
        // passed to execute() use the server form Patient_Data..tbMaster instead.
        sqlite3_exec(m_db.connection().session().handle(),
                     "UPDATE Patient_Data__tbMaster SET LastName = 'DELA CRUZ-SANTIAGO Y MERCADO' WHERE HospNum = '1001'",
                     nullptr, nullptr, nullptr);
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("H1001"));
        f.cmdFind->click();
        QTreeWidget *l = f.lvwLookUp;
        QCOMPARE(l->topLevelItemCount(), 3);
        // Widths in twips for the first nine columns; Payer isn't checked. At 1440 twips to the
        // inch and 96 dots per inch, 1550 twips are about 103 pixels.
        const int designed[] = {1000, 1000, 1550, 1550, 1550, 1200, 1200, 1200, 1000};
        for (int c = 0; c < 9; ++c) {
            QVERIFY2(l->columnWidth(c) >= twipsToPixelsX(designed[c]), qPrintable(QString::number(c)));
            QVERIFY(l->columnWidth(c) >= l->header()->fontMetrics().horizontalAdvance(l->headerItem()->text(c)));
            for (int r = 0; r < l->topLevelItemCount(); ++r) {
                const QModelIndex index = l->model()->index(r, c);
                // An empty tip means that the cell shows its whole text; a cut cell returns that
                // text instead.
                QVERIFY2(truncatedCellTip(l, index).isEmpty(),
                         qPrintable(QStringLiteral("column %1 cuts %2").arg(c).arg(l->topLevelItem(r)->text(c))));
            }
        }
        QVERIFY(l->columnWidth(2) > twipsToPixelsX(1550)); // the long name widened it

        // The user narrows the name column: it stays narrow, and the cut
        // name is the cell's tool tip.
        l->header()->resizeSection(2, 40);
        // The second search would widen the column for the long name again if the width set by the
        // user weren't remembered.
        f.cmdFind->click();
        QCOMPARE(l->columnWidth(2), 40);
        QCOMPARE(truncatedCellTip(l, l->model()->index(0, 2)), QStringLiteral("DELA CRUZ-SANTIAGO Y MERCADO"));
        // The remembered width belongs to column 2 alone; its neighbour still gets at least its
        // designed width.
        QVERIFY(l->columnWidth(3) >= twipsToPixelsX(1550));
    }

    // A column is as wide as its widest text on the screen, not its longest:
    // a name of fewer but wider letters is not cut beside a longer narrow one.
    void widestTextNotLongest_data()
    {
        QTest::addColumn<QString>("wide");   // 16 letters W
        QTest::addColumn<QString>("narrow"); // 24 letters, mostly I
        QTest::newRow("wide letters shorter") << "WWWWWWWWWWWWWWWW" << "WIIIIIIIIIIIIIIIIIIIIIII";
    }
    void widestTextNotLongest()
    {
        QFETCH(QString, wide);
        QFETCH(QString, narrow);
        ScriptedUi ui;
        auto &f = shownSearcher();
        QTreeWidget *l = f.lvwLookUp;
        // The case rests on the font: 16 wide letters must take more pixels than 24 mostly narrow
        // ones. With a fixed-width font this line fails, rather than the test passing without
        // having tested anything.
        QVERIFY(l->fontMetrics().horizontalAdvance(wide) > l->fontMetrics().horizontalAdvance(narrow));
        m_db.connection().execute(db::HandWritten(QStringLiteral("UPDATE Patient_Data..tbMaster SET LastName = '%1' WHERE HospNum = '1001'").arg(wide)));
        m_db.connection().execute(db::HandWritten(QStringLiteral("UPDATE Patient_Data..tbMaster SET LastName = '%1' WHERE HospNum = '1002'").arg(narrow)));
        // Both new names begin with W, so this one search lists the two patients together.
        setText(f.txtSearch, QStringLiteral("W"));
        f.cmdFind->click();
        QStringList shown;
        for (int r = 0; r < l->topLevelItemCount(); ++r) {
            shown << l->topLevelItem(r)->text(2);
            QVERIFY2(truncatedCellTip(l, l->model()->index(r, 2)).isEmpty(),
                     qPrintable(QStringLiteral("the name column cuts %1").arg(l->topLevelItem(r)->text(2))));
        }
        // The loop above would also pass on an empty list, so both names must have been among the
        // rows.
        QVERIFY2(shown.contains(wide) && shown.contains(narrow), qPrintable(shown.join(QLatin1Char(','))));
    }

    // Date columns sort by date, not as text.
    void datesSortByValue()
    {
        ScriptedUi ui;
        // The dates are chosen so that text order is wrong: as text, 01/22/2026 comes before
        // 09/05/2025 and 10/27/2025, but by date it is the latest. Patient 1005 has no other
        // visits, so these three rows are the whole list.
        sqlite3_exec(m_db.connection().session().handle(),
                     "INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, BillingDate, isMultiple) VALUES "
                     "('200001', '1005', 'PERSONAL', '2025-10-27 09:00:00.000', '2025-11-02 10:00:00.000', NULL, 0),"
                     "('200002', '1005', 'PERSONAL', '2026-01-22 09:00:00.000', NULL, NULL, 0),"
                     "('200003', '1005', 'PERSONAL', '2025-09-05 09:00:00.000', '2025-09-06 10:00:00.000', NULL, 0)",
                     nullptr, nullptr, nullptr);
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("H1005"));
        f.cmdFind->click();
        QHeaderView *h = f.lvwLookUp->header();
        auto click = [&](int c) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
        };
        click(5); // first click descends
        QCOMPARE(column(5), (QStringList{"01/22/2026", "10/27/2025", "09/05/2025"}));
        click(5);
        QCOMPARE(column(5), (QStringList{"09/05/2025", "10/27/2025", "01/22/2026"}));
        click(6); // an open admission (no discharge date) comes first ascending
        // The first click on this column descends, so a second one is needed for ascending order.
        click(6);
        QCOMPARE(column(6), (QStringList{"", "09/06/2025", "11/02/2025"}));
    }

    // Numbers that agree past 13 digits, texts past 11 letters, and equal
    // values written apart still come in "Adm #" order: by value, the
    // shorter number first, then letter by letter, then the text.
    void admissionOrderPastTheFirstLetters_data()
    {
        QTest::addColumn<QStringList>("ids");      // as stored
        QTest::addColumn<QStringList>("expected"); // the list's order, by hand
        // Stored as 12, 9, 10, so neither the stored order nor its reverse gives the expected
        // list. The numbers ending in 10 and 12 differ only in their last character.
        QTest::newRow("consultations alike for 13 letters")
            << QStringList{"P0000000000012", "P0000000000009", "P0000000000010"}
            << QStringList{"P0000000000009", "P0000000000010", "P0000000000012"};
        QTest::newRow("numbers alike for 13 digits")
            << QStringList{"12345678901234", "123456789012", "12345678901233"}
            << QStringList{"123456789012", "12345678901233", "12345678901234"};
        // 120 either way: "0" comes before "1" in the text.
        QTest::newRow("one number written two ways") << QStringList{"120", "000120"}
                                                     << QStringList{"000120", "120"};
    }
    void admissionOrderPastTheFirstLetters()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, expected);
        ScriptedUi ui;
        // Inserted in the order given, all for patient 1005, who has no other visits, so the list
        // holds exactly these ids.
        for (const QString &id : ids)
            m_db.connection().execute(db::HandWritten(
                QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate) "
                               "VALUES ('%1', '1005', 'PERSONAL', '2024-05-05 08:00:00.000')")
                    .arg(id)));
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("H1005"));
        f.cmdFind->click();
        QCOMPARE(column(1), expected);
    }

    // A broad search fills the list by slices in "Adm #" order; Esc stops
    // the fill and keeps the rows added so far.
    void broadSearchFill_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("whole") << false;
        QTest::newRow("Esc stops") << true;
    }
    void broadSearchFill()
    {
        QFETCH(bool, escape);
        ScriptedUi ui;
        // The same number stands as a literal in the SQL below; change both together.
        const int visits = 20000;
        // 7919 shares no factor with 20000, so i * 7919 % 20000 gives each remainder once and the
        // ids are stored far out of order. Visits 1, 2 and 3 become Q07919X1, Q15838X2 and
        // Q03757X3, with the remainder padded to five digits.
        sqlite3_exec(m_db.connection().session().handle(),
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                     "INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate) "
                     "SELECT 'Q' || substr('00000' || ((i * 7919) % 20000), -5, 5) || 'X' || i, '1005', 'PERSONAL', "
                     "'2024-05-05 08:00:00.000' FROM n",
                     nullptr, nullptr, nullptr);
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("H1005"));
        QTreeWidget *l = f.lvwLookUp;
        // The timer has to be set before the click, because the click returns only when the fill
        // has ended; it fires while the fill lets events through.
        if (escape)
            // Sent, not posted, from the fill's first event pass: a posted
            // key would wait for the next pass, which a fast fill may not have.
            QTimer::singleShot(0, l, [l] {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(l, &esc);
            });
        f.cmdFind->click();
        const int n = l->topLevelItemCount();
        // How many rows are in place when Esc arrives depends on the machine, so only the bounds
        // are checked: some rows, but not all 20000.
        if (escape)
            QVERIFY2(n > 0 && n < visits, qPrintable(QString::number(n)));
        else
            QCOMPARE(n, visits);
        const QStringList ids = column(1);
        QStringList sorted = ids;
        // Sorted by the same comparison the cells use, so the check covers a stopped fill as well:
        // the rows kept must already be in order.
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return compareCells(a, b) < 0; });
        QCOMPARE(ids, sorted);
        // A stopped fill has to leave the form as usable as a whole one: progress bar hidden, list
        // enabled, normal cursor, first row current.
        QVERIFY(!Visible(f.pbProgress));
        QVERIFY(l->isEnabled());
        QVERIFY(!isHourglass());
        QCOMPARE(l->currentItem(), l->topLevelItem(0));
    }

    void closedWindowComesBackFresh()
    {
        ScriptedUi ui;
        auto &f = shownSearcher();
        setText(f.txtSearch, QStringLiteral("dela"));
        // Choosing the filter searches at once, so the two in-patient rows are there without a
        // click on Find.
        setValue(f.optPatientType(1), 1);
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 2);
        QVERIFY(f.unload());
        // The next reference (the patient commands) loads an empty list.
        QVERIFY(!GetSelectedPatient());
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 0);
        QCOMPARE(Value(f.optPatientType(3)), 1);
        QCOMPARE(Text(f.txtSearch), frmSearcher::HintText);
    }

    void databaseErrorIsShown()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmSearcher>();
        setText(f.txtSearch, QStringLiteral("dela"));
        // Dropped after the form has loaded, so that only the search fails. The default filter
        // covers both kinds of patient and needs this table.
        sqlite3_exec(m_db.connection().session().handle(), "DROP TABLE Patient_Data__tbOutPatient", nullptr,
                     nullptr, nullptr);
        f.cmdFind->click();
        // One message only: the error must not be followed by the no-match text as well.
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().icon == Icon::Critical);
        QVERIFY(!isHourglass());
    }
};

QTEST_MAIN(TestSearchList)
#include "test_search_list.moc"
