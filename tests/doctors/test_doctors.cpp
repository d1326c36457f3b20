// The doctor window driven by its controls on a small fresh database: the
// list and its search, the keys (the doctor shown is always the highlighted
// row's), the switch to Edit, the rental values and their save; the
// procedures behind them; and the doctor-category look-up record.
#include "tests/doctors/DoctorFixture.h"
#include "tests/support/TestLooks.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "doctors/DoctorForms.h"
#include "doctors/clsDocCategory.h"
#include "doctors/frmDoctorBF.h"
#include "lookup/frmLookUpNew.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "program/commands/MainCommands.h"
#include "server/Server.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace forms;
using doctorfixture::codeOfRow;

// A window of the program shown modally over the doctor window and closed:
// its return activates the doctor window again.
class frmProbe : public Form {
    Q_OBJECT
protected:
    // The probe has no controls. Only its showing and unloading matter, as they take the
    // activation from the doctor window and give it back.
    void build() override {}
};

namespace {

// The texts of the commands in the shared connection's log, in log order, so last() is the newest.
// Tests that check exactly what one action sends clear the log just before it.
QStringList sentCommands()
{
    QStringList out;
    for (const auto &e : SharedConnection().commandLog())
        out << e.sql;
    return out;
}

// The rental saves sent so far.
QStringList rentalSaves()
{
    // filter() keeps every text that contains the procedure's name, letter case included, whatever
    // its arguments are.
    return sentCommands().filter(QStringLiteral("ZEVA_Update_Doctor"));
}

QVariant scalar(const QString &sql)
{
    // The first column of the first row. A query without rows gives an invalid QVariant, which
    // turns into an empty string or 0 in the callers' conversions.
    db::Recordset rs = testsupport::query(SharedConnection(), sql);
    return rs.eof() ? QVariant() : rs.value(0);
}

QString remarks()
{
    // The row is found by employee 1001, the same code that openDatabase puts in EmployeeCode, so
    // the notes the window adds for the current user can be read here.
    return scalar(QStringLiteral("Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = '1001'")).toString();
}

frmDoctorBF &openDoctors()
{
    auto &f = get<frmDoctorBF>();
    f.show();
    // QVERIFY leaves its function with a plain return, which does not compile in a function that
    // returns a reference. The lambda gives it a void function to leave. A window that never
    // becomes active is recorded as a failure, but f is still returned and the caller goes on.
    [&] { QVERIFY(QTest::qWaitForWindowActive(f.window())); }();
    return f;
}

QString position(int row, int of = 30)
{
    // The record label as the window writes it, double blanks included: position(30, 31) is "[30]
    // out of  [31]". The total defaults to the fixture's thirty doctors.
    return QStringLiteral("[%1]  out of  [%2]").arg(row).arg(of);
}

// Plays a key script on a control: "t:text" types text, other tokens are
// keys ("Down", "Up", "PgDn", "PgUp", "Home", "End", "BS", "Enter",
// "Shift+R", a single letter or digit).
void play(QWidget *w, const QString &script)
{
    // Key names are looked up before the single-letter case below, so "End" presses the End key
    // and not the letter E. A new key name has to be added here, or only its first character is
    // pressed.
    static const QHash<QString, Qt::Key> named = {
        {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},     {"PgDn", Qt::Key_PageDown}, {"PgUp", Qt::Key_PageUp},
        {"Home", Qt::Key_Home}, {"End", Qt::Key_End},   {"BS", Qt::Key_Backspace},  {"Enter", Qt::Key_Return}};
    for (const QString &token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A script is split at blanks, so text to be typed writes a blank as an underscore:
        // "t:dela_c" types "dela c". An underscore itself therefore cannot be typed.
        if (token.startsWith(QLatin1String("t:"))) {
            QTest::keyClicks(w, token.mid(2).replace(QLatin1Char('_'), QLatin1Char(' ')));
        } else if (named.contains(token)) {
            QTest::keyClick(w, named.value(token));
        } else if (token.startsWith(QLatin1String("Shift+"))) {
            // The key is the last character of the token, so "Shift+R" presses R with the Shift
            // modifier.
            QTest::keyClick(w, token.back().toLatin1(), Qt::ShiftModifier);
        } else {
            QTest::keyClick(w, token.at(0).toLatin1());
        }
    }
}

void returnFromAModalWindow()
{
    // The handler is registered before showModal because the modal call only comes back once the
    // probe is closed, and the handler is what closes it.
    ModalScript modal;
    modal.on("frmProbe", [](Form &w) { w.unload(); });
    get<frmProbe>().showModal();
}

void setBox(frmDoctorBF &f, const char *box, const QString &text)
{
    // The box is looked up by its control name, which lets the data tables name a box as plain
    // text. The text is put in whole and not typed key by key.
    setText(f.ctl<QLineEdit>(QLatin1String(box)), text);
}

} // namespace

// Every test and every data row runs between init and cleanup, on its own database file and with
// forms reset. The tests share global state (the form registry, the shared connection,
// EmployeeCode and LookupValue), so anything a test adds to it has to be set back there.
class TestDoctors : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Raised before each use, so the files are d1.db, d2.db and so on. A test that opens a second
    // database never meets the rows of the first.
    int count = 0;

    // Fills a new file with the fixture and makes it the program's database. Without doctors, the
    // categories and the login row are still stored, so an empty list can be tested while
    // remarks() goes on working.
    void openDatabase(bool withDoctors)
    {
        const QString file = dir.filePath(QStringLiteral("d%1.db").arg(++count));
        {
            // The filling session lives in its own block and is gone before the program opens the
            // same file.
            auto session = srv::Session::open(file);
            // The doctor inserts are recognised by their table name. A fixture statement for
            // doctors that writes the name without a blank after it would slip through and the
            // empty file would not be empty.
            for (const QString &sql : doctorfixture::statements())
                if (withDoctors || !sql.contains(QLatin1String("tbCoDoctor ")))
                    session->execute(sql);
        }
        testsupport::openAsProgram(file);
        EmployeeCode = QStringLiteral("1001");
    }

private slots:
    // Forms are reset before the database changes, so no window of the test before is left over
    // the new connection. Registration comes after the reset and before any get<frmDoctorBF>().
    // LookupValue is cleared since it is global and would carry over.
    void init()
    {
        resetForms();
        registerDoctorForms();
        openDatabase(true);
        LookupValue.clear();
    }
    // The forms go first, while the shared connection still exists, and the connection is dropped
    // after them.
    void cleanup()
    {
        resetForms();
        SharedConnectionPtr().reset();
    }

    // --- the window and its list ------------------------------------------

    void opensOnTheFirstDoctor()
    {
        // Collects the message boxes for the length of the test, which is how the check further
        // down can tell that opening reported nothing.
        ScriptedUi ui;
        auto &f = openDoctors();
        QCOMPARE(f.caption(), QStringLiteral("  Doctor Build File"));
        QCOMPARE(Caption(f.lblMode), QStringLiteral("( VIEW )"));
        FlexGrid *g = f.Grid1;
        // Thirty doctors and the heading, which is row 0. List row R is therefore the doctor of
        // codeOfRow(R).
        QCOMPARE(g->Rows(), 31);
        QCOMPARE(g->Cols(), 5);
        QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("Doctor"));
        QCOMPARE(g->TextMatrix(0, 4), QStringLiteral("Tax. No."));
        QCOMPARE(g->ColWidth(0), 0);
        QCOMPARE(g->ColWidth(1), 4500);
        // Stored as ABAD, "juan " with a blank at its end, and "m". The list joins the parts in
        // capitals, without the stray blank.
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("ABAD, JUAN M"));
        QCOMPARE(g->TextMatrix(25, 1), QStringLiteral("SMITH, JUAN")); // no middle name
        QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("L1"));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(Caption(f.lblRecordNum), position(1));
        // Row 1's doctor: bills as the clerk reads amounts (NULL as 0.00), rates
        // and percentages as stored, NULL room as "".
        QCOMPARE(Text(f.txtCode), codeOfRow(1));
        QCOMPARE(Text(f.txtDoctorID), codeOfRow(1));
        QCOMPARE(Text(f.txtName), QStringLiteral("ABAD, JUAN M"));
        QCOMPARE(Text(f.txtGrossRental), QStringLiteral("1,500.50"));
        QCOMPARE(Text(f.txtLightBill), QStringLiteral("100.00"));
        QCOMPARE(Text(f.txtTelBill), QStringLiteral("0.00"));
        QCOMPARE(Text(f.txtRoomID), QStringLiteral("MAB-101"));
        QCOMPARE(Text(f.txtTaxPercent), QStringLiteral("5"));
        QCOMPARE(Text(f.txtRentalVat), QStringLiteral("12"));
        // Rental values locked; only Edit and Exit work; Rental is the only tab.
        QVERIFY(!f.txtGrossRental->isEnabled());
        QVERIFY(!f.txtRate->isEnabled());
        QVERIFY(f.cmdRentalEdit->isEnabled());
        QVERIFY(!f.cmdRentalSave->isEnabled());
        QVERIFY(!f.cmdRentalCancel->isEnabled());
        // The Rental tab is the third, counted from 0. The two tabs before it are disabled.
        QCOMPARE(f.SSTab1->currentIndex(), 2);
        QVERIFY(!f.SSTab1->isTabEnabled(0));
        QVERIFY(!f.SSTab1->isTabEnabled(1));
        // The note is added behind the text the fixture stored, and each note ends in a semicolon.
        // A second activation that noted the opening again would fail here.
        QCOMPARE(remarks(), QStringLiteral("Login;Open Doctor;"));
        // The two calls spell the procedure in different letter case and contains() compares
        // exactly, so each text has to be kept as the window sends it. Mode 3 goes out with empty
        // arguments, mode 1 with the code of the doctor on row 1, D99.
        QVERIFY(sentCommands().contains(QStringLiteral("build_file..sp_bui_search_Doctor '','','','3'")));
        QVERIFY(sentCommands().contains(QStringLiteral("build_file..sp_Bui_Search_Doctor 'D99','','','1'")));
        QVERIFY(ui.messages().isEmpty());
        // Esc closes the window from anywhere in it.
        f.txtSearch->setFocus();
        // The key goes to whichever widget has the focus and not to the window itself, so it has
        // to get past the search box's own key handling first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
    }

    // The main window's Doctor command shows the window modally.
    void theDoctorCommandOpensTheWindow()
    {
        // The command does not return until the window is closed, so the handler both reads the
        // code and unloads the window. The code is copied to a local first, because the controls
        // cannot be read once the window is gone.
        ModalScript modal;
        QString shown;
        modal.on("frmDoctorBF", [&](Form &w) {
            shown = Text(static_cast<frmDoctorBF &>(w).txtCode);
            w.unload();
        });
        QVERIFY(commands::RunMainCommand(QStringLiteral("mnuDoctor")));
        QCOMPARE(modal.shown(), QStringList{"frmDoctorBF"});
        QCOMPARE(shown, codeOfRow(1));
    }

    // The list shows the same doctor as "SMITH, JUAN", while the name box keeps a blank where the
    // middle initial would follow. The comparison is exact, so trimming the box's text would fail
    // it.
    void aNameWithoutMiddleNameEndsInABlank()
    {
        auto &f = openDoctors();
        play(f.txtSearch, QStringLiteral("t:smith"));
        QCOMPARE(Text(f.txtSearch), QStringLiteral("SMITH")); // typed in capitals
        QCOMPARE(Text(f.txtName), QStringLiteral("SMITH, JUAN "));
    }

    // A letter typed over the selected text searches for what the box then
    // shows, not for the old text followed by the letter.
    void typingOverASelectionSearchesWhatTheBoxShows()
    {
        auto &f = openDoctors();
        f.txtSearch->setFocus();
        play(f.txtSearch, QStringLiteral("t:smi"));
        QCOMPARE(f.Grid1->Row(), 25);
        // With SMI selected, R replaces it and finds RAMOS on row 21. A search for the old text
        // with the letter added, SMIR, would match no name and leave the list on row 25.
        f.txtSearch->selectAll();
        play(f.txtSearch, QStringLiteral("t:r"));
        QCOMPARE(Text(f.txtSearch), QStringLiteral("R"));
        QCOMPARE(f.Grid1->Row(), 21);
        QCOMPARE(Text(f.txtCode), codeOfRow(21));
    }

    // Keys in the search box and in the list: the row highlighted and the
    // doctor shown are always the same.
    void keysHighlightAndShow_data()
    {
        // inList says which control gets the keys, the search box or the list. start is the row
        // set before the keys are played, and row is the one expected after them.
        QTest::addColumn<bool>("inList");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("row"); // 0: moved on from start, by a page

        // SMITH (25) and SMITHSON (26) both begin with SMI. The first of them in list order is
        // taken.
        QTest::newRow("typed prefix, lower case") << false << 1 << "t:smi" << 25;
        // No name begins with SMIX, so the row found for SMI stays highlighted.
        QTest::newRow("a letter no name continues") << false << 1 << "t:smix" << 25;
        // SANT alone would stop at SANTIAGO on row 23. The O moves the search on to SANTOS on 24.
        QTest::newRow("narrowed by further letters") << false << 1 << "t:santo" << 24;
        QTest::newRow("apostrophe and asterisk dropped") << false << 1 << "t:'*" << 1;
        // Only the D is left to search for, and DELA CRUZ on row 6 is the first name under it,
        // ahead of DIAZ.
        QTest::newRow("leading comma and blank dropped") << false << 1 << "t:,_d" << 6;
        QTest::newRow("blank inside a name") << false << 1 << "t:dela_c" << 6;
        // The search runs over the whole shown name and not the last name alone: "SMITH, J" fits
        // "SMITH, JUAN" on 25 and cannot fit SMITHSON.
        QTest::newRow("comma after the last name") << false << 1 << "t:smith,_j" << 25;
        // The S moves to SANTIAGO on row 23. Taking it away empties the box, and an empty search
        // goes back to row 1.
        QTest::newRow("backspace at one letter: top") << false << 1 << "t:s BS" << 1;
        QTest::newRow("backspace keeps the longer text's row") << false << 1 << "t:smit BS" << 25;
        QTest::newRow("search down") << false << 5 << "Down" << 6;
        QTest::newRow("search down on the last row") << false << 30 << "Down" << 30;
        QTest::newRow("search up from 2") << false << 2 << "Up" << 1;
        QTest::newRow("search up on 1") << false << 1 << "Up" << 1;
        QTest::newRow("search up from 5") << false << 5 << "Up" << 4;
        // A page in the search box is nine rows: 5 to 14, and 12 back to 3. It stops at the ends,
        // so 25 goes to 30, and 11 goes to 1 rather than to 2.
        QTest::newRow("search page down from 5") << false << 5 << "PgDn" << 14;
        QTest::newRow("search page down from 25") << false << 25 << "PgDn" << 30;
        QTest::newRow("search page up from 12") << false << 12 << "PgUp" << 3;
        QTest::newRow("search page up from 11") << false << 11 << "PgUp" << 1;
        // In the search box Home stays on the row, whereas in the list it goes to row 1.
        QTest::newRow("search home reloads the row") << false << 7 << "Home" << 7;
        QTest::newRow("list down") << true << 5 << "Down" << 6;
        QTest::newRow("list up") << true << 5 << "Up" << 4;
        QTest::newRow("list down down") << true << 5 << "Down Down" << 7;
        QTest::newRow("list end") << true << 3 << "End" << 30;
        QTest::newRow("list home") << true << 20 << "Home" << 1;
        QTest::newRow("list letter") << true << 1 << "R" << 21;
        // With Shift held the letter does not search: row 3 stays, although R alone goes to 21.
        QTest::newRow("list letter with shift") << true << 3 << "Shift+R" << 3;
        QTest::newRow("list digit, no name") << true << 4 << "7" << 4;
        // How far a page moves in the list depends on how many rows the grid has room for, so no
        // fixed row is expected. The test only asks for more than one row of movement.
        QTest::newRow("list page down") << true << 1 << "PgDn" << 0;
    }
    void keysHighlightAndShow()
    {
        QFETCH(bool, inList);
        QFETCH(int, start);
        QFETCH(QString, keys);
        QFETCH(int, row);
        ScriptedUi ui;
        auto &f = openDoctors();
        FlexGrid *g = f.Grid1;
        // The two controls have different types and a conditional expression needs one, hence the
        // casts to QWidget.
        QWidget *target = inList ? static_cast<QWidget *>(g) : static_cast<QWidget *>(f.txtSearch);
        target->setFocus();
        g->setRow(start);
        play(target, keys);
        if (row == 0)
            QVERIFY2(g->Row() > start + 1, qPrintable(QString::number(g->Row())));
        else
            QCOMPARE(g->Row(), row);
        // The panel is compared with the row the grid reports and not with the expected one, so
        // the check also holds for the page case, where no row is given.
        QCOMPARE(Text(f.txtCode), codeOfRow(g->Row()));
        QCOMPARE(Text(f.txtDoctorID), codeOfRow(g->Row()));
        QCOMPARE(Caption(f.lblRecordNum), position(g->Row()));
        QCOMPARE(Caption(f.lblMode), QStringLiteral("( VIEW )"));
        QVERIFY(ui.messages().isEmpty());
    }

    void enterOrDoubleClickSwitchesToEditOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("enter in the search box") << "search";
        QTest::newRow("enter in the list") << "list";
        QTest::newRow("double click") << "double";
    }
    void enterOrDoubleClickSwitchesToEditOnce()
    {
        QFETCH(QString, how);
        // Each of the three ways has to end on REYES, row 22, because the checks after the
        // branches are common to all.
        auto &f = openDoctors();
        FlexGrid *g = f.Grid1;
        if (how == QLatin1String("search")) {
            f.txtSearch->setFocus();
            play(f.txtSearch, QStringLiteral("t:reyes Enter"));
        } else if (how == QLatin1String("list")) {
            g->setFocus();
            // R goes to RAMOS on row 21, Down to REYES on 22, and Enter switches to Edit.
            play(g, QStringLiteral("R Down Enter"));
        } else {
            // The row is scrolled into view first, since a click needs a position inside the
            // viewport. The grid's model does not count the heading, so list row 22 is model row
            // 21.
            g->setTopRow(22);
            const QPoint at = g->visualRect(g->model()->index(21, 0)).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(Text(f.txtCode), codeOfRow(22)); // the click shows the doctor
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(g->Row(), 22);
        QCOMPARE(Text(f.txtCode), codeOfRow(22));
        QCOMPARE(Caption(f.lblMode), QStringLiteral("( EDIT )"));
        QVERIFY(!f.txtSearch->isEnabled());
        QVERIFY(!g->isEnabled());
        // The comparison is with the whole text, so a switch that ran twice for one Enter or
        // double click would show up as a second "Click Edit;".
        QCOMPARE(remarks(), QStringLiteral("Login;Open Doctor;Click Edit;"));
        // The rental tab still works for the doctor shown.
        QVERIFY(f.cmdRentalEdit->isEnabled());
        // A new opening starts again in View.
        f.unload();
        // The window is fetched anew after the unload and the old reference is not used again.
        auto &again = openDoctors();
        QCOMPARE(Caption(again.lblMode), QStringLiteral("( VIEW )"));
        QVERIFY(again.txtSearch->isEnabled());
        QVERIFY(again.Grid1->isEnabled());
        QCOMPARE(Text(again.txtCode), codeOfRow(1));
    }

    // Every activation reads the list again; the doctor shown stays
    // highlighted, at whatever row the new list puts it.
    void activationKeepsTheShownDoctorHighlighted()
    {
        auto &f = openDoctors();
        f.Grid1->setFocus();
        // End goes to ZAMORA on row 30 and Up to VILLANUEVA on 29, whose code is D71.
        play(f.Grid1, QStringLiteral("End Up"));
        QCOMPARE(Text(f.txtCode), codeOfRow(29));
        // AAAA sorts ahead of ABAD and pushes every doctor down one row. VILLANUEVA moves from 29
        // to 30 and the grid grows to 31 doctors and a heading, 32 rows. Keeping the row number
        // instead of the code would highlight the doctor before.
        SharedConnection().execute("insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName) values ('N1', 'AAAA', 'NEW')");
        returnFromAModalWindow();
        QCOMPARE(f.Grid1->Rows(), 32);
        QCOMPARE(f.Grid1->Row(), 30);
        QCOMPARE(Text(f.txtCode), codeOfRow(29));
        QCOMPARE(Caption(f.lblRecordNum), position(30, 31));
    }

    void anEmptyFileIsReportedAtEveryActivation()
    {
        // init has already opened a database with doctors, so the forms are reset and a second
        // file without them takes its place before the window is first opened.
        resetForms();
        openDatabase(false);
        ScriptedUi ui;
        auto &f = openDoctors();
        QCOMPARE(ui.texts(), QStringList{"The Doctor build file has no records. Click ADD to insert records!"});
        QCOMPARE(ui.last().title, QStringLiteral("Notification"));
        QCOMPARE(f.Grid1->Rows(), 1);
        QCOMPARE(Caption(f.lblRecordNum), position(0, 0));
        QCOMPARE(Text(f.txtCode), QString());
        // Edit on the header row only notes the click.
        f.cmdEdit_Click();
        QCOMPARE(Caption(f.lblMode), QStringLiteral("( VIEW )"));
        QVERIFY(f.txtSearch->isEnabled());
        // The click is noted although the mode does not change, so the remark cannot be taken as
        // proof that editing began.
        QCOMPARE(remarks(), QStringLiteral("Login;Open Doctor;Click Edit;"));
        // Once a doctor exists, the next activation shows it.
        SharedConnection().execute("insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName) values ('N1', 'NUNEZ', 'LEA')");
        returnFromAModalWindow();
        // Still the one message from the opening: with a doctor on file, the new activation
        // reports nothing.
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(f.Grid1->Rows(), 2);
        QCOMPARE(Text(f.txtCode), QStringLiteral("N1"));
        QCOMPARE(Caption(f.lblRecordNum), position(1, 1));
    }

    // --- the rental values -------------------------------------------------

    void rentalSaveGoesToTheShownDoctor_data()
    {
        // keys find the doctor, row is where they should lead, gross is the text put in the box
        // and sentGross the same amount as it appears in the command.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("sentGross");
        // The thousands comma and the empty decimals are for the reader only: "2,500.00" is sent
        // as 2500.
        QTest::newRow("down in the list, grouped amount") << "Down" << 2 << "2,500.00" << "2500";
        // SANTOS is the doctor whose code is stored in lower case. The command has to carry sa1
        // just as stored.
        QTest::newRow("found by name, code in stored case") << "t:santos" << 24 << "1500.25" << "1500.25";
        QTest::newRow("empty box sends 0") << "t:uy" << 28 << "" << "0";
    }
    void rentalSaveGoesToTheShownDoctor()
    {
        QFETCH(QString, keys);
        QFETCH(int, row);
        QFETCH(QString, gross);
        QFETCH(QString, sentGross);
        ScriptedUi ui;
        auto &f = openDoctors();
        // A script that types text belongs in the search box. Any other is played on the list.
        QWidget *target = keys.startsWith(QLatin1String("t:")) ? static_cast<QWidget *>(f.txtSearch)
                                                                 : static_cast<QWidget *>(f.Grid1);
        target->setFocus();
        play(target, keys);
        QCOMPARE(f.Grid1->Row(), row);
        f.cmdRentalEdit->click();
        QVERIFY(f.txtGrossRental->isEnabled());
        QVERIFY(!f.cmdRentalEdit->isEnabled());
        QVERIFY(f.cmdRentalSave->isEnabled());
        setBox(f, "txtGrossRental", gross);
        setBox(f, "txtLightBill", QStringLiteral("1,234.5"));
        setBox(f, "txtTelBill", QStringLiteral("0"));
        setBox(f, "txtWaterBill", QStringLiteral("75"));
        // The blanks around this value and the room are there to be trimmed: the command below
        // carries '300' and 'MAB-7'.
        setBox(f, "txtCable", QStringLiteral(" 300 "));
        setBox(f, "txtRoomID", QStringLiteral("  MAB-7 "));
        setBox(f, "txtTaxPercent", QStringLiteral("10"));
        setBox(f, "txtRentalVat", QStringLiteral("12"));
        setBox(f, "txtRate", QStringLiteral("12.75"));
        // Cleared after the doctor was found and Edit pressed, so the log then holds only what
        // Save sends. The comparison below allows exactly one command.
        SharedConnection().clearCommandLog();
        f.cmdRentalSave->click();
        QVERIFY(ui.messages().isEmpty());
        // The order of the arguments is code, gross rental, light, telephone, water, cable, room,
        // tax percent, electric rate and VAT. The last two are easily swapped, which is why the
        // rate is 12.75 and the VAT 12.
        QCOMPARE(sentCommands(), QStringList{QStringLiteral("Billing..ZEVA_Update_Doctor '%1', '%2', '1234.5', '0', '75', "
                                                        "'300', 'MAB-7', '10', '12.75', '12'")
                                             .arg(codeOfRow(row), sentGross)});
        db::Recordset rs = SharedConnection().execute(
            db::HandWritten(QStringLiteral("select GrossRental, LightBill, RoomId, RentalWTax, ElectricRate, RentalVAT "
                           "from Build_File..tbCoDoctor where DoctorID = '%1'")
                .arg(codeOfRow(row))));
        // Stored values are compared as amounts and not as text, so a different number of decimals
        // in the stored form does not matter.
        QCOMPARE(Currency::fromVariant(rs.value(0)), Currency::parse(sentGross));
        QCOMPARE(Currency::fromVariant(rs.value(1)), Currency::parse(QStringLiteral("1234.5")));
        QCOMPARE(rs.text(QStringLiteral("RoomId")), QStringLiteral("MAB-7"));
        // The fixture's insert leaves ElectricRate out, so the count that follows finds just the
        // doctor saved here. An update that reached other rows would raise it above 1.
        QCOMPARE(Currency::fromVariant(rs.value(4)), Currency::parse(QStringLiteral("12.75")));
        // No other doctor changed.
        QCOMPARE(scalar(QStringLiteral("select count(*) from Build_File..tbCoDoctor where ElectricRate is not null"))
                     .toInt(),
                 1);
        // Saved: locked again, the values stay as typed.
        QVERIFY(!f.txtGrossRental->isEnabled());
        QVERIFY(f.cmdRentalEdit->isEnabled());
        QVERIFY(!f.cmdRentalSave->isEnabled());
        QVERIFY(!f.cmdRentalCancel->isEnabled());
        // The box is not rewritten with the sent form: "2,500.00" stays, and an empty box stays
        // empty although 0 was sent.
        QCOMPARE(Text(f.txtGrossRental), gross);
    }

    // Nothing is sent while a value cannot be stored or no doctor is shown.
    void rentalSaveRefusals_data()
    {
        // box is the control to fill and typed its text. An empty box selects the other case, a
        // doctor deleted while the list still shows him.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString notAmount = QStringLiteral(" is not an amount (digits, one decimal point, commas between thousands).");
        QTest::newRow("letters") << "txtGrossRental" << "abc" << "Gross Rental: \"abc\"" + notAmount;
        QTest::newRow("letters after a number") << "txtLightBill" << "2,5x" << "Light Bill: \"2,5x\"" + notAmount;
        QTest::newRow("a bill below the cent") << "txtGrossRental" << "1500.255"
                                               << "Gross Rental: \"1500.255\" has more than 2 decimals.";
        QTest::newRow("below zero") << "txtCable" << "-5" << "Cable cannot be below zero.";
        // Just past the limit, so a check that rounded to whole percents would let it through and
        // fail here.
        QTest::newRow("percent above 100") << "txtTaxPercent" << "100.01" << "Withholding Tax % cannot be above 100.";
        QTest::newRow("too large") << "txtRate" << "99999999999999999999"
                                   << "Electric Rate: \"99999999999999999999\" is too large an amount.";
        QTest::newRow("doctor removed meanwhile")
            << "" << "" << "No doctor is selected. Choose the doctor in the list first; nothing was saved.";
    }
    void rentalSaveRefusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = openDoctors();
        if (box.isEmpty()) {
            // D98 is the doctor on row 2 (100 - 2). The list was read before the delete, so Down
            // still highlights his row, but reading his record finds nothing and the panel must go
            // empty.
            SharedConnection().execute("delete from Build_File..tbCoDoctor where DoctorID = 'D98'");
            f.Grid1->setFocus();
            QTest::keyClick(static_cast<QWidget *>(f.Grid1), Qt::Key_Down);
            QCOMPARE(f.Grid1->Row(), 2);
            // The panel no longer shows the doctor of the row before.
            QCOMPARE(Text(f.txtCode), QString());
            QCOMPARE(Text(f.txtName), QString());
            QCOMPARE(Text(f.txtGrossRental), QString());
        }
        f.cmdRentalEdit->click();
        if (!box.isEmpty())
            setBox(f, box.toLatin1().constData(), typed);
        SharedConnection().clearCommandLog();
        f.cmdRentalSave->click();
        // Compared before SaveRental is called directly, so the list holds only what the button's
        // click reported.
        QCOMPARE(ui.texts(), QStringList{message});
        QVERIFY(rentalSaves().isEmpty());
        // The refusal is in SaveRental itself and not only in the button: called directly, it
        // returns false and again sends nothing.
        QVERIFY(!f.SaveRental());
        QVERIFY(rentalSaves().isEmpty());
        // Still editing, the box at fault has the focus.
        QVERIFY(f.cmdRentalSave->isEnabled());
        QVERIFY(f.txtGrossRental->isEnabled());
        if (!box.isEmpty())
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.ctl<QLineEdit>(box)));
        // D99 is the doctor of row 1, shown in all the cases that fill a box. His stored rental
        // must still be the fixture's 1500.5.
        QCOMPARE(Currency::fromVariant(
                     scalar(QStringLiteral("select GrossRental from Build_File..tbCoDoctor where DoctorID = 'D99'"))),
                 Currency::parse(QStringLiteral("1500.5")));
    }

    // A save the server refuses is reported, never shown as saved.
    void rentalSaveFailureIsReported()
    {
        ScriptedUi ui;
        auto &f = openDoctors();
        f.cmdRentalEdit->click();
        setBox(f, "txtGrossRental", QStringLiteral("900"));
        // Deleted while the window is editing him, so the values pass the window's own checks and
        // the command does go out. It is the procedure that refuses, as the code is no longer on
        // file.
        SharedConnection().execute("delete from Build_File..tbCoDoctor where DoctorID = 'D99'");
        f.cmdRentalSave->click();
        QCOMPARE(ui.texts(), QStringList{"Error saving data."});
        QCOMPARE(ui.last().title, QStringLiteral("ERROR SAVING"));
        QCOMPARE(rentalSaves().size(), 1);
        QVERIFY(f.cmdRentalSave->isEnabled());
        // Unlike after a successful save, the window stays in editing, so what was typed is kept
        // and can be saved again.
        QVERIFY(!f.cmdRentalEdit->isEnabled());
        QVERIFY(f.txtGrossRental->isEnabled());
    }

    // Cancel only locks the boxes; it does not put the stored values back. Moving down and up
    // again reads the doctor anew, and only then does 777 give way to 1,500.50.
    void rentalCancelKeepsTypedValuesUntilReloaded()
    {
        auto &f = openDoctors();
        f.cmdRentalEdit->click();
        setBox(f, "txtGrossRental", QStringLiteral("777"));
        f.cmdRentalCancel->click();
        QCOMPARE(Text(f.txtGrossRental), QStringLiteral("777"));
        QVERIFY(!f.txtGrossRental->isEnabled());
        QVERIFY(f.cmdRentalEdit->isEnabled());
        QVERIFY(!f.cmdRentalSave->isEnabled());
        QVERIFY(rentalSaves().isEmpty());
        f.Grid1->setFocus();
        play(f.Grid1, QStringLiteral("Down Up"));
        QCOMPARE(Text(f.txtGrossRental), QStringLiteral("1,500.50"));
    }

    // --- the procedures ---------------------------------------------------

    void updateProcedureRefusals_data()
    {
        // args holds the ten quoted arguments in the order the window sends them: code first,
        // gross rental second, VAT last.
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("error");
        // A code made only of blanks counts as no code.
        QTest::newRow("no code") << "' ', '1', '0', '0', '0', '0', '', '0', '0', '0'" << "no doctor code was given";
        QTest::newRow("unknown code") << "'X1', '1', '0', '0', '0', '0', '', '0', '0', '0'" << "'X1' is not on file";
        QTest::newRow("not an amount") << "'D99', '1', 'abc', '0', '0', '0', '', '0', '0', '0'"
                                       << "light bill 'abc' is not an amount";
        QTest::newRow("below zero") << "'D99', '-1', '0', '0', '0', '0', '', '0', '0', '0'" << "gross rental -1 is below zero";
        QTest::newRow("VAT above 100") << "'D99', '1', '0', '0', '0', '0', '', '0', '0', '150'" << "VAT % 150 is above 100";
    }
    void updateProcedureRefusals()
    {
        QFETCH(QString, args);
        QFETCH(QString, error);
        // The call has to throw. If it returns, QFAIL records the failure and leaves the test. The
        // expected text is looked for inside the message, so the message may hold more than that.
        try {
            SharedConnection().execute(db::HandWritten(QStringLiteral("Billing..ZEVA_Update_Doctor ") + args));
            QFAIL("the call was accepted");
        } catch (const db::Error &e) {
            QVERIFY2(e.message().contains(error), qPrintable(e.message()));
        }
        // Some of the refused calls carry a valid gross rental of 1 ahead of the bad value. It
        // must not have been stored, so a refusal leaves the whole row as it was.
        QCOMPARE(Currency::fromVariant(
                     scalar(QStringLiteral("select GrossRental from Build_File..tbCoDoctor where DoctorID = 'D99'"))),
                 Currency::parse(QStringLiteral("1500.5")));
    }

    void searchProcedureModes()
    {
        // Mode 1 finds a doctor by code whatever the letter case, and the record gives the code as
        // stored: SA1 finds sa1.
        db::Recordset one = SharedConnection().execute("build_file..sp_Bui_Search_Doctor 'SA1','','','1'");
        QCOMPARE(one.recordCount(), 1);
        QCOMPARE(one.text(QStringLiteral("DoctorID")), QStringLiteral("sa1"));
        // The doubled apostrophe is one apostrophe inside the SQL text. The code X'1 is not on
        // file, which gives an empty result and no error, while mode 2 below does throw.
        db::Recordset none = SharedConnection().execute("build_file..sp_Bui_Search_Doctor 'X''1','','','1'");
        QCOMPARE(none.recordCount(), 0);
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 SharedConnection().execute("build_file..sp_Bui_Search_Doctor '','','','2'"));
    }

    // --- the doctor-category record ----------------------------------------

    void categoryPickedWithoutTheList_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("numeric code") << "1" << "1" << "SURGEON";
        // "ped" fits PEDIATRICIAN alone, so no list is needed. "pe" would also fit PERINATOLOGY
        // and open it.
        QTest::newRow("name beginning, lower case") << "ped" << "2" << "PEDIATRICIAN";
        QTest::newRow("unique name beginning") << "INT" << "GP" << "INTERNAL MEDICINE";
    }
    void categoryPickedWithoutTheList()
    {
        QFETCH(QString, search);
        QFETCH(QString, code);
        QFETCH(QString, name);
        // No handler is set. The script is here only to show that no modal window came up.
        ModalScript modal;
        clsDocCategory c;
        c.setActiveConnection(SharedConnectionPtr());
        QVERIFY(c.SearchDoctorCategory(search));
        QVERIFY(modal.shown().isEmpty());
        QVERIFY(!get<frmLookUpNew>().isLoaded());
        QCOMPARE(c.code(), code);
        QCOMPARE(c.Description(), name);
        // Even when the search was by name, the record is read last by its exact code: "ped" ends
        // in a query for '2'.
        QCOMPARE(sentCommands().last(),
                 QStringLiteral("Select CategoryID, Category From Build_File..tbCoDocCategory Where CategoryID = '%1'")
                     .arg(code));
    }

    void categoryChosenFromTheList_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        // The picked row counts from 1 below the heading, in the order the list shows. "held" in
        // the code column means that the category loaded before the search stays.
        QTest::addColumn<int>("pick"); // list row; 0 cancels
        QTest::addColumn<QString>("code");
        QTest::newRow("two names begin alike") << "pe" << QStringList{"PEDIATRICIAN", "PERINATOLOGY"} << 2 << "3";
        // The names are listed alphabetically, so row 4 is SURGEON, code 1. Category 4 has a NULL
        // name and is left out.
        QTest::newRow("empty text lists every named one")
            << "" << QStringList{"INTERNAL MEDICINE", "PEDIATRICIAN", "PERINATOLOGY", "SURGEON"} << 4 << "1";
        QTest::newRow("cancelled") << "pe" << QStringList{"PEDIATRICIAN", "PERINATOLOGY"} << 0 << "held";
        // Only a numeric text is looked up as a code. GP is tried as the beginning of a name, none
        // fits, and the look-up opens with nothing to choose.
        QTest::newRow("a code with letters is a name beginning") << "GP" << QStringList{} << 0 << "held";
    }
    void categoryChosenFromTheList()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, listed);
        QFETCH(int, pick);
        QFETCH(QString, code);
        ModalScript modal;
        QStringList seen;
        modal.on("frmLookUpNew", [&](Form &w) {
            auto &l = static_cast<frmLookUpNew &>(w);
            FlexGrid *g = l.grdLookup;
            // A disabled grid counts as an empty list: whatever rows it has are not collected,
            // which is what the GP case expects.
            for (int r = 1; r < g->Rows() && g->isEnabled(); ++r)
                seen << g->TextMatrix(r, 0);
            if (pick) {
                // The row is set before the click, as the button takes the highlighted one. Button
                // 1 chooses and button 0 cancels.
                g->setRow(pick);
                l.cmdOptions(1)->click();
            } else {
                l.cmdOptions(0)->click();
            }
        });
        clsDocCategory c;
        // Something has to be held first, or a cancelled search that wrongly cleared the record
        // could not be told from one that left it alone.
        QVERIFY(c.LoadDoctorCategory(QStringLiteral("4"))); // held before the search
        QCOMPARE(c.SearchDoctorCategory(search), pick != 0);
        QCOMPARE(modal.shown(), QStringList{"frmLookUpNew"});
        QCOMPARE(seen, listed);
        QCOMPARE(c.code(), code == QLatin1String("held") ? QStringLiteral("4") : code);
    }

    void categoryLoading()
    {
        clsDocCategory c;
        QCOMPARE(c.code(), QString());
        // True means that the category is on file, even when its name is NULL and the description
        // comes out empty.
        QVERIFY(c.LoadDoctorCategory(QStringLiteral("4")));
        QCOMPARE(c.code(), QStringLiteral("4"));
        QCOMPARE(c.Description(), QString()); // NULL name
        // The code held: no query.
        const qsizetype sent = sentCommands().size();
        // The number of commands in the log is the evidence: loading the code already held leaves
        // it unchanged.
        QVERIFY(c.LoadDoctorCategory(QStringLiteral("4")));
        QCOMPARE(sentCommands().size(), sent);
        // Another letter case is another code: read again.
        QVERIFY(c.LoadDoctorCategory(QStringLiteral("gp")));
        // The database matches gp to GP, and the record takes the code as stored and not as asked
        // for.
        QCOMPARE(c.code(), QStringLiteral("GP"));
        QCOMPARE(sentCommands().size(), sent + 1);
        // Not on file (an apostrophe included): false and empty.
        QVERIFY(!c.LoadDoctorCategory(QStringLiteral("O'B")));
        QCOMPARE(sentCommands().last(), QStringLiteral("Select CategoryID, Category From Build_File..tbCoDocCategory "
                                                   "Where CategoryID = 'O''B'"));
        // The query itself succeeded, so the false above means that no row was found and not that
        // the apostrophe broke the SQL.
        QVERIFY(SharedConnection().commandLog().last().ok);
        QCOMPARE(c.code(), QString());
        QCOMPARE(c.Description(), QString());
        QVERIFY(c.LoadDoctorCategory(QStringLiteral("2")));
        // An empty code is no failure: it returns true and clears the record, which is why
        // category 2 is loaded just before.
        QVERIFY(c.LoadDoctorCategory(QString())); // empty: cleared
        QCOMPARE(c.code(), QString());
        // The setters take any value without looking it up: X is no category on file.
        c.setCode(QStringLiteral("X"));
        c.setDescription(QStringLiteral("Y"));
        QCOMPARE(c.code(), QStringLiteral("X"));
        QCOMPARE(c.Description(), QStringLiteral("Y"));
    }
};

// The tests drive real widgets, so they need the main function that creates a QApplication.
QTEST_MAIN(TestDoctors)
#include "test_doctors.moc"
