// The code pickers on a small fresh database: the exact-match path, the
// list path, Select, Cancel and the close box, and the SQL text they send.
#include "app/AppGlobals.h"
#include "platform/runtime/ProcCall.h"
#include "lookup/clsDoctorBill.h"
#include "lookup/clsHELP.h"
#include "lookup/clsMultipleCompany.h"
#include "lookup/frmHelpSearch.h"
#include "lookup/frmLookUpNew.h"
#include "lookup/frmLookupDocBill.h"
#include "lookup/frmSearchCompany.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListCells.h"
#include "tests/support/Testing.h"
#include "server/Server.h"
#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace forms;

namespace {

// The rows are picked for their edge cases, and the row counts in the tests depend on them. C002
// has a NULL name and X999 is in no company row. Bill 40000 is above the 16-bit limit of 32767.
// ZINC TEST has a NULL code, and 'appendectomy ' is in lower case with a trailing space. A new row
// can change a list length or turn a single match into several.
const char *const Fixture[] = {
    "insert into Build_File..tbCoCompany (AccountNum, Company) values ('C001', 'ACME CORP')",
    "insert into Build_File..tbCoCompany (AccountNum, Company) values ('C002', NULL)",
    "insert into Billing..tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Account2) "
    "values ('1001', 'C001', 'C002', 'X999')",
    "insert into Build_File..tbCoDoctorBill (DoctorBillID, DoctorID, Description, Amount) values (1, '12', 'CONSULTATION', 500)",
    "insert into Build_File..tbCoDoctorBill (DoctorBillID, DoctorID, Description, Amount) values (2, '12', 'CONFINEMENT', 1500.5)",
    "insert into Build_File..tbCoDoctorBill (DoctorBillID, DoctorID, Description, Amount) values (3, '12', 'SURGERY', NULL)",
    "insert into Build_File..tbCoDoctorBill (DoctorBillID, DoctorID, Description, Amount) values (4, '7', 'VISIT', 300)",
    "insert into Build_File..tbCoDoctorBill (DoctorBillID, DoctorID, Description, Amount) values (40000, '12', 'OLD PACKAGE', 900)",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D01', 'SANTOS', 'JUAN', 'P')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D02', 'SANTIAGO', 'ANA', NULL)",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('12', 'REYES', 'LEO', 'M')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, ItemName) values ('LAB', 'LABORATORY')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, ItemName) values ('XR', 'X-RAY')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, ItemName) values (NULL, 'ZINC TEST')",
    "insert into Build_File..tbCoDocCategory (CategoryID, Category) values ('1', 'SURGEON')",
    "insert into Build_File..tbCoDocCategory (CategoryID, Category) values ('2', 'PEDIATRICIAN')",
    "insert into Build_File..tbCoAdmPackage (PackageID, Package, Gender, RateF) values ('P01', 'MATERNITY A', '', 1500.5)",
    "insert into Build_File..tbCoAdmPackage (PackageID, Package, Gender, RateF) values ('P02', 'appendectomy ', '', 9000)",
    "insert into Build_File..tbCoAdmPackage (PackageID, Package, Gender, RateF) values ('P03', 'MATERNITY B', '', 2000)",
    "insert into Build_File..tbCoExam (RevenueID, ItemID, Description, RateE, RateF) values ('LAB', 'CBC', 'BLOOD COUNT', 250.5, 300)",
};

// Gives the SQL texts in the order they were sent, so first() is the opening statement of a test
// and last() the newest. The tests count on an empty log after init(), since several compare the
// first entry or the whole list with their own statements.
QStringList commands()
{
    QStringList out;
    for (const auto &e : SharedConnection().commandLog())
        out << e.sql;
    return out;
}

// Waits until a modal window has the keyboard, as the user would see it.
void activate(Form &w)
{
    // The checks on QApplication::focusWidget() need this wait, because Qt reports a focus widget
    // only while one of the program's windows is active.
    QVERIFY(QTest::qWaitForWindowActive(w.window()));
}

// The window's close box.
void closeBox(Form &w)
{
    // Closes the top-level window instead of clicking a button, so the picker has to treat this
    // path as no choice without any help from Cancel.
    w.window()->close();
}

} // namespace

// Each test runs between init() and cleanup(), and so does each row of a _data slot. The pickers
// are shared forms reached through get<>(), so fields and flags can outlive one showing. A test
// first registers a ModalScript handler under the form's name, then makes the call that opens the
// window. The handler plays the user while that call waits, and the test afterwards checks the
// result, LookupValue and the SQL log.
class TestPickers : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Numbers the database files p1.db, p2.db and so on. It goes up per data row as well as per
    // test, so no two runs share a file within the temporary directory.
    int count = 0;


private slots:
    // LookupValue lives outside this class, so it is cleared here along with the forms. Otherwise
    // a code picked in one test could pass for the result of the next.
    void init()
    {
        resetForms();
        const QString file = dir.filePath(QStringLiteral("p%1.db").arg(++count));
        // The file has to be built and filled before the program's connection is opened on it.
        testsupport::createDatabase(file, Fixture);
        testsupport::openAsProgram(file);
        LookupValue.clear();
    }
    void cleanup()
    {
        resetForms();
        // Drops the shared connection, so that the next init() starts with its own database and
        // not with the one just used.
        SharedConnectionPtr().reset();
    }

    // --- company choice ---------------------------------------------------

    void companySelectByKeys()
    {
        // The handler must be registered before Validate() is called, because Validate() shows the
        // window modally and returns only after the handler has closed it.
        ModalScript modal;
        modal.on("frmSearchCompany", [](Form &w) {
            activate(w);
            auto &f = static_cast<frmSearchCompany &>(w);
            QCOMPARE(f.caption(), QStringLiteral("Companies"));
            QCOMPARE(Caption(f.lblTitle), QStringLiteral("Companies"));
            QCOMPARE(Caption(f.lblSTitle), QStringLiteral("Companies"));
            QTreeWidget *list = f.lvwDispWindow;
            // Master row 1001 names three accounts, C001, C002 and X999, and each gives one line,
            // even the one with no company row.
            QCOMPARE(list->topLevelItemCount(), 3);
            QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("ACME CORP"));
            QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("C001"));
            // Typing does not narrow the list.
            QTest::keyClicks(f.txtSearchStr, "zz");
            QCOMPARE(list->topLevelItemCount(), 3);
            // The first Down only moves the focus from the search box to the list. The second
            // moves from ACME CORP to the next line, C002, and Return takes it.
            QTest::keyClick(f.txtSearchStr, Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        });
        clsMultipleCompany c;
        QVERIFY(c.Validate(QStringLiteral("1001")));
        QCOMPARE(modal.shown(), QStringList{"frmSearchCompany"});
        QCOMPARE(c.AccountNum, QStringLiteral("C002"));
        QCOMPARE(c.Company, QString()); // NULL company name
        const QStringList sql = commands();
        // The first statement fills the list from the admission number. The last one reads the
        // company name for the account that was picked.
        QCOMPARE(sql.first(), QStringLiteral("billing..sp_Zeva_SearchMultipleCompany '1001'"));
        QCOMPARE(sql.last(), QStringLiteral("select * from BUILD_FILE..tbCoCompany where AccountNum = 'C002'"));
    }

    // X999 is the Account2 of 1001 but has no row in tbCoCompany. Validate() still succeeds and
    // names the company PERSONAL. This differs from C002 above, whose row exists with a NULL name
    // and gives an empty one.
    void companyNotInMasterFileIsPersonal()
    {
        ModalScript modal;
        modal.on("frmSearchCompany", [](Form &w) {
            auto &f = static_cast<frmSearchCompany &>(w);
            QTreeWidget *list = f.lvwDispWindow;
            // Index 2 is the third line, X999, as the tree widget counts its items from 0.
            list->setCurrentItem(list->topLevelItem(2));
            f.cmdSelect->click();
        });
        clsMultipleCompany c;
        QVERIFY(c.Validate(QStringLiteral("1001")));
        QCOMPARE(c.AccountNum, QStringLiteral("X999"));
        QCOMPARE(c.Company, QStringLiteral("PERSONAL"));
    }

    void companyClosedWithoutSelect_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }
    // Two choosers share one form here. The first showing ends with Select, so the second starts
    // after a successful choice, and the test proves that nothing of that choice leaks into a
    // showing closed without Select.
    void companyClosedWithoutSelect()
    {
        QFETCH(QString, how);
        ModalScript modal;
        // A first choice, then a second showing closed without Select.
        modal.once("frmSearchCompany", [](Form &w) { static_cast<frmSearchCompany &>(w).cmdSelect->click(); });
        // once() serves the first showing and on() the later one. The value of how is captured by
        // copy for use inside the handler.
        modal.on("frmSearchCompany", [how](Form &w) {
            auto &f = static_cast<frmSearchCompany &>(w);
            if (how == QLatin1String("cancel"))
                f.cmdCancel->click();
            else if (how == QLatin1String("esc"))
                QTest::keyClick(f.txtSearchStr, Qt::Key_Escape);
            else
                closeBox(w);
        });
        clsMultipleCompany first;
        // The handler clicks Select without picking a line and Validate() still succeeds, so the
        // list opens with a line already chosen.
        QVERIFY(first.Validate(QStringLiteral("1001")));
        clsMultipleCompany second;
        // KEPT is a marker value. A closed window must leave the caller's account as it was,
        // neither emptied nor replaced by the account of the first showing.
        second.AccountNum = QStringLiteral("KEPT");
        QVERIFY(!second.Validate(QStringLiteral("1001")));
        QCOMPARE(second.AccountNum, QStringLiteral("KEPT"));
        QCOMPARE(second.Company, QString());
        // Valid was set by the first choice, so it has to be false again after the second showing,
        // or the caller would take the old line as chosen.
        QVERIFY(!get<frmSearchCompany>().Valid);
        QVERIFY(!get<frmSearchCompany>().isLoaded());
    }

    // No master row has the number 9999, so the window opens with an empty list. Return and Select
    // are both ignored while there is no line to take, and only Cancel ends the showing.
    void companyEmptyListOnlyCancels()
    {
        ModalScript modal;
        modal.on("frmSearchCompany", [](Form &w) {
            auto &f = static_cast<frmSearchCompany &>(w);
            QCOMPARE(f.lvwDispWindow->topLevelItemCount(), 0);
            QCOMPARE(emptyListNote(f.lvwDispWindow), QStringLiteral("Nothing was found."));
            QTest::keyClick(f.txtSearchStr, Qt::Key_Return);
            f.cmdSelect->click();
            QVERIFY(f.isLoaded()); // nothing to select
            f.cmdCancel->click();
        });
        clsMultipleCompany c;
        QVERIFY(!c.Validate(QStringLiteral("9999")));
        QCOMPARE(c.AccountNum, QString());
    }

    // The quote inside the value is doubled, so 10'01 is sent as '10''01' and stays one literal.
    // The ok flag shows that the database accepted the statement. No admission matches, hence the
    // Cancel.
    void companyAdmissionNumberIsQuoted()
    {
        ModalScript modal;
        modal.on("frmSearchCompany", [](Form &w) { static_cast<frmSearchCompany &>(w).cmdCancel->click(); });
        clsMultipleCompany c;
        QVERIFY(!c.Validate(QStringLiteral("10'01")));
        QCOMPARE(commands().first(), QStringLiteral("billing..sp_Zeva_SearchMultipleCompany '10''01'"));
        QVERIFY(SharedConnection().commandLog().first().ok);
    }

    // The marker ## stands for the typed text. Inside an existing literal only the quotes in the
    // text are doubled, as in O'B to O''B. Outside one, the text also gets quotes of its own.
    void criteriaIsAQuotedValue_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside quotes") << "x where a like '##%'" << "O'B" << "x where a like 'O''B%'";
        // The text looks like a condition but must arrive as the single value '1 or 1=1', which is
        // why a bare marker is quoted.
        QTest::newRow("outside quotes") << "x where a = ##" << "1 or 1=1" << "x where a = '1 or 1=1'";
        // Both forms of the marker in one query: '##' keeps its own quotes and the bare ## gains a
        // pair, so both end up as 'A'.
        QTest::newRow("every one") << "f '##', ##" << "A" << "f 'A', 'A'";
        QTest::newRow("none") << "f 'x'" << "A" << "f 'x'";
    }
    // expandQuery() is static and works on text alone, so this test opens no window and sends no
    // SQL.
    void criteriaIsAQuotedValue()
    {
        QFETCH(QString, query);
        QFETCH(QString, criteria);
        QFETCH(QString, expected);
        QCOMPARE(frmSearchCompany::expandQuery(query, criteria).text(), expected);
    }

    // Uses the form directly and not modally, with a Query that holds the ## marker. The fields
    // are set before show(), because showing the form fills the list from them. With empty
    // Criteria the pattern is '%', which matches both companies.
    void typedCriteriaRefillTheList()
    {
        auto &f = get<frmSearchCompany>();
        f.SearchCaption = QStringLiteral("Search");
        f.Criteria = QString();
        f.Query = QStringLiteral("select Company, AccountNum as code from Build_File..tbCoCompany "
                                 "where AccountNum like '##%' order by AccountNum");
        f.show();
        QCOMPARE(f.lvwDispWindow->topLevelItemCount(), 2);
        // Emptied here so that the statement checked below can only come from the typing and not
        // from the first fill.
        SharedConnection().clearCommandLog();
        QTest::keyClicks(f.txtSearchStr, "c'");
        // Typed text is upper-cased before it is used, so c' becomes C'. In the statement its
        // quote is doubled, giving 'C''%'.
        QCOMPARE(f.Criteria, QStringLiteral("C'"));
        QCOMPARE(commands().last(), QStringLiteral("select Company, AccountNum as code from Build_File..tbCoCompany "
                                                   "where AccountNum like 'C''%' order by AccountNum"));
        QVERIFY(SharedConnection().commandLog().last().ok);
        // No account begins with C', so the list drops from two lines to none. Together with the
        // ok flag this shows an empty result and not a failed statement.
        QCOMPARE(f.lvwDispWindow->topLevelItemCount(), 0);
    }

    // --- doctor fee items -------------------------------------------------

    void docBillExactMatchSkipsTheWindow()
    {
        // No handler is registered because no window may open. SURG matches only item 3 of doctor
        // 12, so the search statement finds the id and a second statement loads the item by it.
        ModalScript modal;
        clsDoctorBill b;
        QVERIFY(b.SearchDocBill(QStringLiteral("12"), QStringLiteral("SURG")));
        QVERIFY(modal.shown().isEmpty());
        QVERIFY(!get<frmLookupDocBill>().isLoaded());
        QCOMPARE(b.DocCode(), std::int16_t(3));
        QCOMPARE(b.Description(), QStringLiteral("SURGERY"));
        QCOMPARE(b.Amount(), Currency()); // no amount stored
        QCOMPARE(commands(), (QStringList{QStringLiteral("Build_File..sp_Bui_SearchDoctorBill '12', 'SURG'"),
                                          QStringLiteral("Select * From Build_File..tbCoDoctorBill Where DoctorBillID = 3")}));
    }

    // A single row whose id names no item (beyond the item code's range) is
    // no choice: the list opens, as it would for any other row Select refuses.
    void docBillExactMatchNeedsAValidId()
    {
        ModalScript modal;
        // Starts as true so that the check for false at the end can pass only if the handler
        // really ran and read the form's flag.
        bool exact = true;
        modal.on("frmLookupDocBill", [&exact](Form &w) {
            auto &f = static_cast<frmLookupDocBill &>(w);
            exact = f.blnExactMatch;
            // Button 1 is Select and button 0 is Cancel. The only row has id 40000, which does not
            // fit the 16-bit item code, so Select leaves the window open.
            f.cmdOptions(1)->click(); // Select refuses the row
            QVERIFY(f.isLoaded());
            f.cmdOptions(0)->click();
        });
        clsDoctorBill b;
        // Item 1 is loaded first to give the failed search something to lose. DocCode() must still
        // be 1 afterwards.
        QVERIFY(b.LoadDoctorBill(1));
        QVERIFY(!b.SearchDocBill(QStringLiteral("12"), QStringLiteral("OLD")));
        QCOMPARE(modal.shown(), QStringList{"frmLookupDocBill"});
        QVERIFY(!exact);
        QCOMPARE(b.DocCode(), std::int16_t(1)); // the item held stays
    }

    // CON matches two items of doctor 12, so the window has to open. Choosing by keys must then
    // fill the clsDoctorBill object from the picked id.
    void docBillListSelect()
    {
        ModalScript modal;
        modal.on("frmLookupDocBill", [](Form &w) {
            activate(w);
            auto &f = static_cast<frmLookupDocBill &>(w);
            QCOMPARE(f.caption(), QStringLiteral("Professional Fee"));
            QVERIFY(!f.blnExactMatch);
            FlexGrid *g = f.grdLookup;
            // Rows() counts the heading as row 0, so two items make three rows. CONFINEMENT comes
            // first by description, although its id is the higher one.
            QCOMPARE(g->Rows(), 3);
            QCOMPARE(g->ColWidth(0), 4200);
            QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("CONFINEMENT"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtSearch));
            // As in the company list, the first Down only moves the focus and the grid stays on
            // row 1. The next Down reaches row 2, CONSULTATION, which has id 1.
            QTest::keyClick(f.txtSearch, Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g));
            QTest::keyClick(g, Qt::Key_Down);
            QCOMPARE(g->Row(), 2);
            QTest::keyClick(g, Qt::Key_Return);
        });
        clsDoctorBill b;
        QVERIFY(b.SearchDocBill(QStringLiteral("12"), QStringLiteral("CON")));
        QCOMPARE(modal.shown(), QStringList{"frmLookupDocBill"});
        // The picked id is left in LookupValue as the text "1", while DocCode() gives it as a
        // 16-bit number.
        QCOMPARE(LookupValue, QStringLiteral("1"));
        QCOMPARE(b.DocCode(), std::int16_t(1));
        QCOMPARE(b.Description(), QStringLiteral("CONSULTATION"));
        QCOMPARE(b.Amount(), Currency::fromText(QStringLiteral("500")).value());
        // The item already held is not read again.
        SharedConnection().clearCommandLog();
        QVERIFY(b.LoadDoctorBill(1));
        QVERIFY(commands().isEmpty());
    }

    // A search without any match also opens the window, so it is tried next to a search with two
    // matches. Each row ends the showing in a different way.
    void docBillNoMatchThenClosed_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("how");
        QTest::newRow("no match, Cancel") << "ZZZ" << "cancel";
        QTest::newRow("list, Esc") << "CON" << "esc";
        QTest::newRow("list, close box") << "CON" << "close";
    }
    void docBillNoMatchThenClosed()
    {
        QFETCH(QString, search);
        QFETCH(QString, how);
        ModalScript modal;
        modal.on("frmLookupDocBill", [search, how](Form &w) {
            auto &f = static_cast<frmLookupDocBill &>(w);
            if (search == QLatin1String("ZZZ")) {
                // With no match only the heading row is left. The grid and Select are disabled, so
                // the user can search again or leave.
                QVERIFY(!f.grdLookup->isEnabled());
                QVERIFY(!f.cmdOptions(1)->isEnabled());
                QCOMPARE(f.grdLookup->Rows(), 1);
            }
            if (how == QLatin1String("cancel"))
                f.cmdOptions(0)->click();
            else if (how == QLatin1String("esc"))
                QTest::keyClick(f.txtSearch, Qt::Key_Escape);
            else
                closeBox(w);
        });
        clsDoctorBill b;
        // Item 4 belongs to doctor 7, so it cannot come from the search for doctor 12. Finding it
        // still loaded proves that the closed window changed nothing.
        QVERIFY(b.LoadDoctorBill(4));
        QVERIFY(!b.SearchDocBill(QStringLiteral("12"), search));
        QCOMPARE(LookupValue, QString());
        QCOMPARE(b.DocCode(), std::int16_t(4));
        QCOMPARE(b.Description(), QStringLiteral("VISIT"));
        QVERIFY(!get<frmLookupDocBill>().isLoaded());
    }

    // Loading by an unknown id fails and empties the item, unlike a cancelled search, which keeps
    // it. Id 0 also empties the item but counts as success.
    void docBillLoadById()
    {
        clsDoctorBill b;
        QVERIFY(b.LoadDoctorBill(2));
        QCOMPARE(b.Amount(), Currency::fromText(QStringLiteral("1500.5")).value());
        QVERIFY(!b.LoadDoctorBill(99));
        QCOMPARE(b.DocCode(), std::int16_t(0));
        QCOMPARE(b.Description(), QString());
        QCOMPARE(b.Amount(), Currency());
        // Item 2 is loaded again so that the call with id 0 has something to clear. After the
        // failed load of 99 the item was already empty.
        QVERIFY(b.LoadDoctorBill(2));
        QVERIFY(b.LoadDoctorBill(0)); // id 0: back to an empty item
        QCOMPARE(b.DocCode(), std::int16_t(0));
    }

    // The doctor number must be a whole number from 0 or 1 up to 32767. Letters, 40000, -1 and an
    // empty text are all turned down before any SQL is sent or a window is shown.
    void docBillRefusesBadInput_data()
    {
        QTest::addColumn<QString>("doctor");
        QTest::newRow("letters") << "D12";
        QTest::newRow("beyond 16 bits") << "40000";
        QTest::newRow("negative") << "-1";
        QTest::newRow("empty") << "";
    }
    void docBillRefusesBadInput()
    {
        QFETCH(QString, doctor);
        ModalScript modal;
        clsDoctorBill b;
        QVERIFY(!b.SearchDocBill(doctor, QStringLiteral("CON")));
        QVERIFY(commands().isEmpty());
        QVERIFY(modal.shown().isEmpty());
    }

    // The doubled quote keeps O'B inside its literal. No item matches it, so the window opens and
    // the handler has to cancel it.
    void docBillSearchTextIsQuoted()
    {
        ModalScript modal;
        modal.on("frmLookupDocBill", [](Form &w) { static_cast<frmLookupDocBill &>(w).cmdOptions(0)->click(); });
        clsDoctorBill b;
        QVERIFY(!b.SearchDocBill(QStringLiteral("12"), QStringLiteral("O'B")));
        QCOMPARE(commands().first(), QStringLiteral("Build_File..sp_Bui_SearchDoctorBill '12', 'O''B'"));
        QVERIFY(SharedConnection().commandLog().first().ok);
    }

    // Keys pressed in the grid also edit the search text. The search starts with CO, which lists
    // two items, and ends on SURGERY, which can only be reached by a new search from the window.
    void docBillGridKeys()
    {
        ModalScript modal;
        modal.on("frmLookupDocBill", [](Form &w) {
            activate(w);
            auto &f = static_cast<frmLookupDocBill &>(w);
            FlexGrid *g = f.grdLookup;
            g->setFocus();
            // Backspace cuts the last letter, CO to C, but runs no search, so the grid keeps its
            // two items and the heading.
            QTest::keyClick(g, Qt::Key_Backspace);
            QCOMPARE(Text(f.txtSearch), QStringLiteral("C"));
            QCOMPARE(g->Rows(), 3); // not refilled
            // A letter typed in the grid starts a new text, so the box holds S and not CS. The
            // cursor stands behind it at position 1, ready for the next letter to follow.
            QTest::keyClick(g, Qt::Key_S);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtSearch));
            QCOMPARE(Text(f.txtSearch), QStringLiteral("S"));
            QCOMPARE(f.txtSearch->cursorPosition(), 1);
            // Search runs on Enter in the search box; one row found.
            QTest::keyClick(f.txtSearch, Qt::Key_Return);
            // For doctor 12 only SURGERY begins with S, which makes two rows with the heading. The
            // focus goes to the grid, so a second Return takes the item, id 3.
            QCOMPARE(g->Rows(), 2);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g));
            QTest::keyClick(g, Qt::Key_Return);
        });
        clsDoctorBill b;
        QVERIFY(b.SearchDocBill(QStringLiteral("12"), QStringLiteral("CO")));
        QCOMPARE(b.DocCode(), std::int16_t(3));
    }

    // --- doctors, revenue codes, doctor categories ------------------------

    void lookupStatements_data()
    {
        // The type picks the table: 1 for doctors, 2 for revenue codes, 3 for doctor categories.
        // The text is trimmed and upper-cased, so " san " becomes 'SAN%'. Text that reads as a
        // number is compared with the code, other text with the beginning of the name.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("sql");
        QTest::newRow("doctor by name")
            << 1 << " san "
            << "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') + isnull(MiddleName, '') as DoctorName, "
               "DoctorID as Code From Build_File..tbCoDoctor Where LastName Like 'SAN%' ORDER by LastName";
        QTest::newRow("doctor by code")
            << 1 << "12"
            << "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') + isnull(MiddleName, '') as DoctorName, "
               "DoctorID as Code From Build_File..tbCoDoctor Where DoctorID = '12' ORDER by LastName";
        QTest::newRow("revenue code")
            << 2 << "lab"
            << "Select isnull(ItemName,'') as ItemName, RevenueID as Code From Build_File..tbCoRevenueCode "
               "Where ItemName Like 'LAB%' ORDER by ItemName";
        // A sign and a decimal point still count as a number, so -1.5 is sought as a code and not
        // as a name.
        QTest::newRow("category by code")
            << 3 << "-1.5"
            << "Select isnull(Category,'') as ItemName, CategoryID as Code From Build_File..tbCoDocCategory "
               "Where CategoryID = '-1.5' ORDER by Category";
        QTest::newRow("quote doubled")
            << 3 << "o'b"
            << "Select isnull(Category,'') as ItemName, CategoryID as Code From Build_File..tbCoDocCategory "
               "Where Category Like 'O''B%' ORDER by Category";
        // A type without a table gives an empty statement. lookupUnknownTypeShowsTheFailure shows
        // what the form makes of that.
        QTest::newRow("unknown type") << 4 << "x" << "";
    }
    void lookupStatements()
    {
        QFETCH(int, type);
        QFETCH(QString, search);
        QFETCH(QString, sql);
        QCOMPARE(frmLookUpNew::lookupStatement(type, search), sql);
    }

    void lookupExactMatch_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("code");
        QTest::newRow("doctor code, not names") << 1 << "12" << "12";
        // The pattern sent is 'S%S%'. SANTOS has a second S and matches, SANTIAGO has only one, so
        // a single row is left and counts as exact.
        QTest::newRow("percent is a wildcard") << 1 << "s%s" << "D01";
        QTest::newRow("revenue name") << 2 << "x" << "XR";
        QTest::newRow("category") << 3 << "ped" << "2";
    }
    // The form settles an exact match in load(), before any showing. SearchString works both ways:
    // it takes the search text in and holds the found code afterwards, while LookupValue stays
    // empty. A caller therefore has to look at blnExactMatch to know which one to read.
    void lookupExactMatch()
    {
        QFETCH(int, type);
        QFETCH(QString, search);
        QFETCH(QString, code);
        auto &f = get<frmLookUpNew>();
        LookupValue = QStringLiteral("stale");
        f.SearchString = search;
        f.LookupType = std::int16_t(type);
        f.load();
        QVERIFY(f.blnExactMatch);
        QCOMPARE(f.SearchString, code);
        QCOMPARE(LookupValue, QString()); // emptied at load
        f.unload();
    }

    void lookupListSelect()
    {
        ModalScript modal;
        modal.on("frmLookUpNew", [](Form &w) {
            auto &f = static_cast<frmLookUpNew &>(w);
            QCOMPARE(f.caption(), QStringLiteral("Rental Account"));
            FlexGrid *g = f.grdLookup;
            QCOMPARE(g->Rows(), 4); // every doctor, name order
            // The statement joins first and middle name without a space, so LEO and M read as
            // LEOM. The NULL middle name of SANTIAGO is turned into an empty text and does not
            // blank the whole name.
            QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("REYES, LEOM"));
            QCOMPARE(g->TextMatrix(2, 0), QStringLiteral("SANTIAGO, ANA"));
            QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("D01"));
            QCOMPARE(g->ColWidth(0), 4200);
            // The grid counts its heading as row 0 but the model does not, so grid row 2 is model
            // row 1. Both lines point at SANTIAGO, whose code D02 is expected at the end.
            g->setRow(2);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                               g->visualRect(g->model()->index(1, 0)).center());
        });
        auto &f = get<frmLookUpNew>();
        f.SearchString = QString();
        f.LookupType = 1;
        f.load();
        QVERIFY(!f.blnExactMatch);
        f.showModal();
        QCOMPARE(LookupValue, QStringLiteral("D02"));
    }

    // One showing goes through three states: no match, a new search that finds rows, and a row
    // that cannot be chosen. It ends at the close box, so LookupValue must still be empty.
    void lookupNoMatch()
    {
        ModalScript modal;
        modal.on("frmLookUpNew", [](Form &w) {
            activate(w);
            auto &f = static_cast<frmLookUpNew &>(w);
            QCOMPARE(f.caption(), QString());
            QVERIFY(!f.grdLookup->isEnabled());
            QVERIFY(!f.cmdOptions(1)->isEnabled());
            // The empty list says why it is empty.
            QCOMPARE(emptyListNote(f.grdLookup), QStringLiteral("Nothing matches \"ZZ\"."));
            QTest::keyClick(f.txtSearch, Qt::Key_Down); // grid disabled: stays
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtSearch));
            // A click on the disabled Select must do nothing, so the window has to be still loaded
            // after it.
            f.cmdOptions(1)->click();
            QVERIFY(f.isLoaded());
            // A search from the window finds rows again.
            setText(f.txtSearch, QString());
            // An empty text matches all three revenue codes, four rows with the heading, and the
            // grid is enabled again. ZINC TEST sorts last, at row 3, and its NULL code makes
            // Select refuse it.
            f.cmdSearch->click();
            QVERIFY(f.grdLookup->isEnabled());
            QCOMPARE(f.grdLookup->Rows(), 4);
            QCOMPARE(emptyListNote(f.grdLookup), QString());
            // A row without a code is no choice.
            f.grdLookup->setRow(3);
            QCOMPARE(f.grdLookup->TextMatrix(3, 0), QStringLiteral("ZINC TEST"));
            f.cmdOptions(1)->click();
            QVERIFY(f.isLoaded());
            closeBox(w);
        });
        auto &f = get<frmLookUpNew>();
        f.SearchString = QStringLiteral("ZZ");
        f.LookupType = 2;
        f.load();
        QVERIFY(!f.blnExactMatch);
        f.showModal();
        QCOMPARE(LookupValue, QString());
    }

    // ScriptedUi collects the message boxes so that the test can count them. No statement exists
    // for type 9, so load() reports one message with only an OK button and leaves no exact match.
    void lookupUnknownTypeShowsTheFailure()
    {
        ScriptedUi ui;
        auto &f = get<frmLookUpNew>();
        f.SearchString = QStringLiteral("A");
        f.LookupType = 9;
        f.load();
        QVERIFY(!f.blnExactMatch);
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().buttons == Buttons::OK);
        f.unload();
    }

    // SA matches two doctors, which keeps the list open. Backspace in the grid shortens SA to S,
    // but a text made only of spaces is left as it is.
    void lookupBackspaceInGrid()
    {
        ModalScript modal;
        modal.on("frmLookUpNew", [](Form &w) {
            auto &f = static_cast<frmLookUpNew &>(w);
            f.grdLookup->setFocus();
            QTest::keyClick(f.grdLookup, Qt::Key_Backspace);
            QCOMPARE(Text(f.txtSearch), QStringLiteral("S"));
            setText(f.txtSearch, QStringLiteral("   "));
            f.grdLookup->setFocus();
            QTest::keyClick(f.grdLookup, Qt::Key_Backspace);
            QCOMPARE(Text(f.txtSearch), QStringLiteral("   "));
            f.cmdOptions(0)->click();
        });
        auto &f = get<frmLookUpNew>();
        f.SearchString = QStringLiteral("SA");
        f.LookupType = 1;
        f.load();
        f.showModal();
        QCOMPARE(LookupValue, QString());
    }

    // --- code look-up -----------------------------------------------------

    void helpDirectHit_data()
    {
        // A revenue code asks for the amount too. The stored rate 1500.5 then comes back as text
        // with two decimals, 1500.50, and without a revenue code the amount stays empty.
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("amount");
        QTest::newRow("with a rate") << "X" << "1500.50";
        QTest::newRow("no rate asked") << "" << "";
    }
    void helpDirectHit()
    {
        QFETCH(QString, revenue);
        QFETCH(QString, amount);
        ModalScript modal;
        clsHELP h;
        // Several rows: the first one is taken.
        h.sqlQuery = QStringLiteral("Select PackageID as code, Package as Description, RateF "
                                    "From Build_File..tbCoAdmPackage Order by PackageID");
        // A row from sqlQuery is enough for a hit, so SQLQuerySearch is not set and no window
        // opens. The query orders by PackageID, which makes P01 the first row.
        QVERIFY(h.Help_FindItem(QStringLiteral("x"), revenue));
        QVERIFY(modal.shown().isEmpty());
        QCOMPARE(h.ItemCode, QStringLiteral("P01"));
        QCOMPARE(h.ItemDescription, QStringLiteral("MATERNITY A"));
        QCOMPARE(h.ItemAmount, amount);
    }

    // The first query asks for the code NONE and finds nothing, so the list from SQLQuerySearch
    // opens. Typing here moves the current row to the first description that begins with the text
    // and does not shorten the list.
    void helpListSelect()
    {
        ModalScript modal;
        modal.on("frmHelpSearch", [](Form &w) {
            auto &f = static_cast<frmHelpSearch &>(w);
            QCOMPARE(f.caption(), QStringLiteral("Help Search"));
            QCOMPARE(Caption(f.lblCaption), QStringLiteral("List Of Packages "));
            QCOMPARE(Text(f.txtSearch), QStringLiteral("MAT"));
            FlexGrid *g = f.gridRecord;
            // The rows stand in description order: the appendectomy package at 1, MATERNITY A at 2
            // and MATERNITY B at 3. MAT therefore lands on row 2, and the full text MATERNITY B on
            // row 3.
            QCOMPARE(g->Row(), 2); // first description beginning with MAT
            QTest::keyClicks(f.txtSearch, "ERNITY B");
            QCOMPARE(g->Row(), 3);
            QTest::keyClicks(f.txtSearch, "Q"); // no match: stays
            QCOMPARE(g->Row(), 3);
            setText(f.txtSearch, QString());
            QCOMPARE(g->Row(), 1);
            // Lower-case typing becomes APP and leads to row 1, so Return takes P02.
            QTest::keyClicks(f.txtSearch, "app");
            QCOMPARE(Text(f.txtSearch), QStringLiteral("APP"));
            QTest::keyClick(f.txtSearch, Qt::Key_Return);
        });
        clsHELP h;
        h.HelpCaption = QStringLiteral("List Of Packages ");
        h.sqlQuery = ProcCall(QStringLiteral("Build_File.dbo.Help_SearchAdmPackage"), {QStringLiteral("1"), QStringLiteral("NONE"), QString()});
        h.SQLQuerySearch = ProcCall(QStringLiteral("Build_File.dbo.Help_SearchAdmPackage"), {QStringLiteral("2"), QString(), QString()});
        QVERIFY(h.Help_FindItem(QStringLiteral("mat"), QString()));
        QCOMPARE(h.ItemCode, QStringLiteral("P02"));
        QCOMPARE(h.ItemDescription, QStringLiteral("APPENDECTOMY")); // upper-cased and trimmed
        QCOMPARE(h.ItemAmount, QString());
        QVERIFY(get<frmHelpSearch>().isSelectOk);
    }

    // A choice from the list needs a further statement for the rate, sent with the picked code
    // CBC. The amount is the exam's RateE of 250.5, shown as 250.50, and not its RateF of 300.
    void helpListRateFromExams()
    {
        ModalScript modal;
        modal.on("frmHelpSearch", [](Form &w) {
            activate(w);
            auto &f = static_cast<frmHelpSearch &>(w);
            QTest::keyClick(f.txtSearch, Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.gridRecord.get()));
            QTest::keyClick(f.gridRecord, Qt::Key_Return);
        });
        clsHELP h;
        h.sqlQuery = ProcCall(QStringLiteral("Build_file.dbo.Help_SearchExams"), {QStringLiteral("1"), QStringLiteral("LAB"), QStringLiteral("NONE")});
        h.SQLQuerySearch = ProcCall(QStringLiteral("Build_file.dbo.Help_SearchExams"), {QStringLiteral("2"), QStringLiteral("LAB"), QString()});
        QVERIFY(h.Help_FindItem(QString(), QStringLiteral("LAB")));
        QCOMPARE(h.ItemCode, QStringLiteral("CBC"));
        QCOMPARE(h.ItemAmount, QStringLiteral("250.50"));
        QCOMPARE(commands().last(), QStringLiteral("Build_file.dbo.Help_SearchExams '1', 'LAB', 'CBC'"));
    }

    void helpClosedWithoutSelect_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }
    // A closed window empties the code, description and amount of the earlier choice. This is
    // unlike clsMultipleCompany and clsDoctorBill, which keep what they held.
    void helpClosedWithoutSelect()
    {
        QFETCH(QString, how);
        ModalScript modal;
        modal.once("frmHelpSearch", [](Form &w) { static_cast<frmHelpSearch &>(w).cmdSelect->click(); });
        modal.on("frmHelpSearch", [how](Form &w) {
            auto &f = static_cast<frmHelpSearch &>(w);
            if (how == QLatin1String("cancel"))
                f.cmdCancel->click();
            else if (how == QLatin1String("esc"))
                QTest::keyClick(f.gridRecord, Qt::Key_Escape);
            else
                closeBox(w);
        });
        clsHELP h;
        h.sqlQuery = ProcCall(QStringLiteral("Build_File.dbo.Help_SearchAdmPackage"), {QStringLiteral("1"), QStringLiteral("NONE"), QString()});
        h.SQLQuerySearch = ProcCall(QStringLiteral("Build_File.dbo.Help_SearchAdmPackage"), {QStringLiteral("2"), QString(), QString()});
        QVERIFY(h.Help_FindItem(QString(), QString()));
        // Select is clicked without moving in the list, so row 1 is taken. That is P02, because
        // the list is in description order and not in code order.
        QCOMPARE(h.ItemCode, QStringLiteral("P02"));
        QVERIFY(!h.Help_FindItem(QString(), QStringLiteral("X")));
        QCOMPARE(h.ItemCode, QString());
        QCOMPARE(h.ItemDescription, QString());
        QCOMPARE(h.ItemAmount, QString());
        QVERIFY(!get<frmHelpSearch>().isSelectOk);
    }

    // The first query finds no package NONE, and the list query asks for sections, of which the
    // fixture has none. Select and Return must both leave the window open, so Cancel is needed to
    // end it.
    void helpEmptyListRefusesSelect()
    {
        ModalScript modal;
        modal.on("frmHelpSearch", [](Form &w) {
            auto &f = static_cast<frmHelpSearch &>(w);
            f.cmdSelect->click();
            QTest::keyClick(f.txtSearch, Qt::Key_Return);
            QVERIFY(f.isLoaded());
            f.cmdCancel->click();
        });
        clsHELP h;
        h.sqlQuery = ProcCall(QStringLiteral("Build_File.dbo.Help_SearchAdmPackage"), {QStringLiteral("1"), QStringLiteral("NONE"), QString()});
        h.SQLQuerySearch = ProcCall(QStringLiteral("Build_File.dbo.Help_SearchSection"), {QStringLiteral("2"), QString(), QStringLiteral("NONE")});
        QVERIFY(!h.Help_FindItem(QString(), QString()));
        QVERIFY(!get<frmHelpSearch>().isSelectOk);
    }

    // The first query does return a row, but its code is NULL. A hit needs a code, so the list
    // opens just as it would for no row at all.
    void helpNullCodeIsNoHit()
    {
        ModalScript modal;
        modal.on("frmHelpSearch", [](Form &w) { static_cast<frmHelpSearch &>(w).cmdCancel->click(); });
        clsHELP h;
        h.sqlQuery = QStringLiteral("Select NULL as code, 'X' as Description");
        h.SQLQuerySearch = ProcCall(QStringLiteral("Build_File.dbo.Help_SearchAdmPackage"), {QStringLiteral("2"), QString(), QString()});
        QVERIFY(!h.Help_FindItem(QString(), QString()));
        QCOMPARE(modal.shown(), QStringList{"frmHelpSearch"});
    }

    // MATERNITY puts the grid on row 2 at the start. Down only moves the focus there, the first Up
    // goes to row 1, and the second Up, with no data row above, returns to the search box.
    void helpGridUpKey()
    {
        ModalScript modal;
        modal.on("frmHelpSearch", [](Form &w) {
            activate(w);
            auto &f = static_cast<frmHelpSearch &>(w);
            FlexGrid *g = f.gridRecord;
            QTest::keyClick(f.txtSearch, Qt::Key_Down);
            QCOMPARE(g->Row(), 2);
            QTest::keyClick(g, Qt::Key_Up);
            QCOMPARE(g->Row(), 1);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g));
            QTest::keyClick(g, Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtSearch));
            f.cmdCancel->click();
        });
        clsHELP h;
        h.sqlQuery = ProcCall(QStringLiteral("Build_File.dbo.Help_SearchAdmPackage"), {QStringLiteral("1"), QStringLiteral("NONE"), QString()});
        h.SQLQuerySearch = ProcCall(QStringLiteral("Build_File.dbo.Help_SearchAdmPackage"), {QStringLiteral("2"), QString(), QString()});
        QVERIFY(!h.Help_FindItem(QStringLiteral("MATERNITY"), QString()));
    }

    // Fixes the exact texts of the remaining procedure calls, with their spaces, as the comparison
    // is made letter by letter. An exam that is not found gives the amount 0.00.
    void helpProcedureTexts()
    {
        clsHELP h;
        QCOMPARE(h.GetAmount(QStringLiteral("LAB"), QStringLiteral("NONE")), QStringLiteral("0.00"));
        QCOMPARE(commands().last(), QStringLiteral("Build_file.dbo.Help_SearchExams '1', 'LAB', 'NONE'"));
        // The section goes before the revenue code in the SQL, the reverse of the order in the
        // call. The quote in S'1 is doubled.
        QVERIFY(!h.SectionExists(QStringLiteral("LAB"), QStringLiteral("S'1")));
        QCOMPARE(commands().last(), QStringLiteral("Build_file.dbo.Help_SearchSection '1', 'S''1', 'LAB' "));
        // The numbers are sent as quoted text without padding, so 100 becomes '100' and 12.5
        // becomes '12.5'.
        QVERIFY(h.Update_ProfFee(QStringLiteral("LAB"), QStringLiteral("CBC"), 100, 12.5, 0, 1, 2));
        QCOMPARE(commands().last(),
                 QStringLiteral("Build_file..sp_Update_ProfFee 'LAB',  'CBC',  '100',  '12.5',  '0',  '1',  '2' "));
        ScriptedUi ui;
        // The fixture has no exam coded NONE. The update then returns false and shows one message
        // beginning with ERROR, which the ScriptedUi above catches.
        QVERIFY(!h.Update_ProfFee(QStringLiteral("LAB"), QStringLiteral("NONE"), 1, 2, 3, 4, 5));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().text.startsWith(QLatin1String("ERROR")));
    }
};

// Supplies main() with the application object that the widgets need, and runs the private slots.
// The moc file has to be included below because a class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
