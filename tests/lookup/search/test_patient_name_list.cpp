// The patient name list and clsPatientList.SearchPatient.

#include "SearchFixture.h"

#include "app/clsPatientList.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmPatientList.h"
#include "lookup/search/frmSearcher.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QHeaderView>

using namespace forms;

// Checks the patient name list both as a modal dialog, through the two SearchPatient calls, and as
// a plain window shown directly. In the modal tests a ModalScript callback acts on the window
// while the call blocks, and the result is read from the caller's object or the shared form
// afterwards. The recorded commands show when a search reached the database and when it did not.
// Row counts and order depend on the patients in kFixture.
class TestPatientNameList : public QObject {
    Q_OBJECT

    searchfixture::Database m_db;

private slots:
    void initTestCase() { registerSearchForms(); }

    void init()
    {
        forms::resetForms();
        m_db.fresh();
    }

    void cleanup() { forms::resetForms(); }

    void noMatch()
    {
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmPatientList"), [](Form &w) {
            auto &f = static_cast<frmPatientList &>(w);
            QVERIFY(!Enabled(f.lvwLookUp));
            f.cmdSelect->click(); // a disabled list chooses nothing
        });
        clsPatientList list;
        m_db.clearCommands();
        QVERIFY(!list.SearchPatient(QStringLiteral("NOBODY")));
        QCOMPARE(list.HospNum, QString());
        // One command only: the name goes in the first argument and the other two stay empty.
        QCOMPARE(m_db.commands(), QStringList{"Billing..sp_ZEVA_LoadMasterFile 'NOBODY', '', ''"});
    }

    void choose_data()
    {
        QTest::addColumn<int>("how"); // 0 Select, 1 Enter, 2 double-click
        QTest::newRow("Select") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("double-click") << 2;
    }
    void choose()
    {
        QFETCH(int, how);
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmPatientList"), [how](Form &w) {
            auto &f = static_cast<frmPatientList &>(w);
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            QTreeWidget *l = f.lvwLookUp;
            // Unlike the grid of the master search, the header is not counted here: item 0 is JUAN
            // and item 1 is MARIA.
            QCOMPARE(l->topLevelItemCount(), 2);
            const QStringList headers = {"Hosp #", "Last Name", "First Name", "Middle Name", "Birth Date", "Acct #"};
            for (int i = 0; i < 6; ++i)
                QCOMPARE(l->headerItem()->text(i), headers[i]);
            QTreeWidgetItem *maria = l->topLevelItem(1);
            QCOMPARE(maria->text(0), QStringLiteral("1002"));
            // MARIA's master row has no account; C001 comes from her outpatient visit P000002.
            QCOMPARE(maria->text(5), QStringLiteral("C001")); // the latest visit's account
            l->setCurrentItem(maria);
            if (how == 0) {
                f.cmdSelect->click();
            } else if (how == 1) {
                l->setFocus();
                QTest::keyClick(l, Qt::Key_Return);
            } else {
                QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(maria).center());
            }
        });
        clsPatientList list;
        QVERIFY(list.SearchPatient(QStringLiteral("DELA CRUZ")));
        // The fields are read after the modal call has returned, so this proves the choice was
        // copied from the window to the caller's object.
        QCOMPARE(list.HospNum, QStringLiteral("1002"));
        QCOMPARE(list.LastName, QStringLiteral("DELA CRUZ"));
        QCOMPARE(list.FirstName, QStringLiteral("MARIA"));
        QCOMPARE(list.MiddleName, QStringLiteral("REYES"));
    }

    void cancelAndEsc()
    {
        ScriptedUi ui;
        ModalScript modal;
        // Registered with once, so this script serves the first show only and the second search
        // below gets the Esc script.
        modal.once(QStringLiteral("frmPatientList"), [](Form &w) {
            static_cast<frmPatientList &>(w).cmdCancel->click();
        });
        auto &f = forms::get<frmPatientList>();
        // A leftover number on the shared form. Cancel must empty it, while the last name keeps
        // the text searched for.
        f.HospNum = QStringLiteral("1001");
        QVERIFY(!frmPatientList::SearchPatient(QStringLiteral("DELA")));
        QCOMPARE(f.HospNum, QString());
        QCOMPARE(f.LastName, QStringLiteral("DELA"));
        // Esc with no control focused empties all four.
        modal.once(QStringLiteral("frmPatientList"), [](Form &w) {
            QWidget *win = w.window();
            // With the focus cleared, the key reaches the window itself and not a control that
            // might handle Esc in its own way.
            if (QWidget *fw = QApplication::focusWidget())
                fw->clearFocus();
            QTest::keyClick(win, Qt::Key_Escape);
        });
        QVERIFY(!frmPatientList::SearchPatient(QStringLiteral("DELA")));
        QCOMPARE(f.LastName, QString());
        QCOMPARE(f.HospNum, QString());
    }

    void emptyNameWaits()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmPatientList>();
        f.LastName.clear();
        m_db.clearCommands();
        f.show();
        QVERIFY(m_db.commands().isEmpty());
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 0);
        // Find with a blank box searches nothing either.
        setText(f.txtSearch, QStringLiteral("  "));
        f.cmdFind->click();
        QVERIFY(m_db.commands().isEmpty());
        setText(f.txtSearch, QStringLiteral("s"));
        f.cmdFind->click();
        QCOMPARE(m_db.commands(), QStringList{"Billing..sp_ZEVA_LoadMasterFile 's', '', ''"});
        // The single row is ANA SANTOS. REYES contains an s and JUAN has the middle name SANTOS,
        // yet neither is listed, so the match is on the start of the last name.
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 1);
        // A search without a match keeps the earlier rows, disabled.
        setText(f.txtSearch, QStringLiteral("NOBODY"));
        f.cmdFind->click();
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 1);
        QVERIFY(!Enabled(f.lvwLookUp));
        QVERIFY(ui.texts().isEmpty());
    }

    void headerSort()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmPatientList>();
        f.LastName = QStringLiteral("DEL");
        f.show();
        QTreeWidget *l = f.lvwLookUp;
        // "DEL" fits both DELA CRUZ patients and DELGADO.
        QCOMPARE(l->topLevelItemCount(), 3);
        QHeaderView *h = l->header();
        // Clicks a header section just inside its left edge at mid-height, using viewport
        // coordinates, so the sort runs through the real header click.
        auto click = [&](int c) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
        };
        // The first click on a column sorts it descending, so 1003 comes to the top with
        // ArrowDown; the second turns it round to 1001 with ArrowUp. A column that is not sorted
        // carries the Blank image.
        click(0);
        QCOMPARE(l->topLevelItem(0)->text(0), QStringLiteral("1003"));
        QCOMPARE(frmSearcher::imageKey(l->headerItem(), 0), QStringLiteral("ArrowDown"));
        QCOMPARE(frmSearcher::imageKey(l->headerItem(), 1), QStringLiteral("Blank"));
        click(0);
        QCOMPARE(l->topLevelItem(0)->text(0), QStringLiteral("1001"));
        QCOMPARE(frmSearcher::imageKey(l->headerItem(), 0), QStringLiteral("ArrowUp"));
    }
};

// The generated .moc must be included after the class, because Q_OBJECT stands in this .cpp and
// not in a header.
QTEST_MAIN(TestPatientNameList)
#include "test_patient_name_list.moc"
