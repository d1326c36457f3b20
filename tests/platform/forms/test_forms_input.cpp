// Keyboard and focus rules of windows: Validate with CausesValidation, the
// window key filters, control arrays, and handlers fired by values set
// from code.
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace forms;

// A picker opened modally from a Validate check; it has a check of its own.
class frmPick : public Form {
    Q_OBJECT
public:
    // The picker's answer, read by the opener after showModal() returns. It is a plain member of
    // the form, so it can still be read once the window is unloaded.
    bool Valid = false;
    int checks = 0;
    Ctl<QLineEdit> txtCode{this, "txtCode"};
    Ctl<QLineEdit> txtName{this, "txtName"};
    Ctl<QPushButton> cmdSelect{this, "cmdSelect"};

protected:
    void build() override
    {
        add<QLineEdit>("txtCode", 120, 120, 2000, 300);
        add<QLineEdit>("txtName", 120, 600, 2000, 300);
        // Valid is set before unload(), so the answer is in place by the time the modal call
        // returns to the opener.
        onClick(add<QPushButton>("cmdSelect", "&Select", 120, 1000, 1200, 375), [this] {
            Valid = true;
            unload();
        });
        // Setting Cancel to true refuses the move and keeps the focus in txtCode. The count goes
        // up before the decision, so refused and accepted attempts both show in checks. Only "BAD"
        // is refused; an empty code passes.
        onValidate(txtCode, [this](bool &Cancel) {
            ++checks;
            Cancel = Text(txtCode) == QLatin1String("BAD");
        });
    }
    // A load clears the answer of an earlier showing, so a picker closed without Select reports
    // false.
    void Form_Load() override { Valid = false; }
};

// A code field that refuses everything but "OK", a second field, a Save
// button that validates and a Cancel button that does not.
class frmEntry : public Form {
    Q_OBJECT
public:
    int checks = 0;
    int saves = 0;
    int cancels = 0;
    int gotFocusOther = 0;
    Ctl<QLineEdit> txtAccount{this, "txtAccount"};
    Ctl<QLineEdit> txtOther{this, "txtOther"};
    Ctl<QPushButton> cmdSave{this, "cmdSave"};
    Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    // Set in the constructor, before there is a window. A test can put other rules in their place
    // afterwards, as escPressesCancel does.
    frmEntry() { setKeyRules(EntryKeys | EscCloses); }

protected:
    void build() override
    {
        setClientSize(6000, 3000);
        // txtName comes before txtAccount and txtOther after it, in order of creation, which is
        // Qt's default tab order. So Shift+Tab and Tab from txtAccount both have a box to go to,
        // and the check alone decides whether the focus moves.
        add<QLineEdit>("txtName", 120, 120, 2000, 300);
        add<QLineEdit>("txtAccount", 120, 360, 2000, 300);
        add<QLineEdit>("txtOther", 120, 600, 2000, 300);
        auto *save = add<QPushButton>("cmdSave", "&Save", 120, 1200, 1200, 375);
        auto *cancel = add<QPushButton>("cmdCancel", "&Cancel", 1500, 1200, 1200, 375);
        setCausesValidation(cancel, false);
        onValidate(txtAccount, [this](bool &Cancel) {
            ++checks;
            // The picker opens while this check is still running, and its own checks run inside
            // it. The early return matters: "PICK" is not "OK", so falling through to the last
            // line would refuse the move even after a valid choice.
            if (Text(txtAccount) == QLatin1String("PICK")) {
                get<frmPick>().showModal();
                Cancel = !get<frmPick>().Valid;
                return;
            }
            Cancel = Text(txtAccount) != QLatin1String("OK");
        });
        onGotFocus(txtOther, [this] { ++gotFocusOther; });
        onClick(save, [this] { ++saves; });
        onClick(cancel, [this] { ++cancels; });
    }
};

// Key filter variants on one window: rules come from the test.
class frmKeys : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    Ctl<QLineEdit> txtNext{this, "txtNext"};
    Ctl<QListWidget> lvwLookUp{this, "lvwLookUp"};

protected:
    void build() override
    {
        add<QLineEdit>("txtSearch", 120, 120, 3000, 300);
        add<QLineEdit>("txtNext", 120, 600, 3000, 300);
        auto *list = add<QListWidget>("lvwLookUp", 120, 1000, 3000, 1500);
        AddItem(list, QStringLiteral("DELA CRUZ, JUAN"));
    }
};

// Two control arrays reached by index: push buttons made with addAt, and menu actions registered
// by hand. The two lists record the index handed to the handlers, in the order of the clicks.
class frmArrays : public Form {
    Q_OBJECT
public:
    CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};
    CtlArray<QAction> mnuReport{this, "mnuReport"};
    QList<int> clicked;
    QList<int> menus;

protected:
    void build() override
    {
        int left = 0;
        // The indexes have gaps and do not follow the position. left grows before it is used, so
        // index 10 stands at 1300, 0 at 2600, 7 at 3900 and 3 at 5200, while indexes() still has
        // to give 0, 3, 7, 10.
        for (int i : {10, 0, 7, 3}) // created in any order
            addAt<QPushButton>("cmdOptions", i, QStringLiteral("Option %1").arg(i), left += 1300, 120, 1200, 375);
        // The menu is made a child of the window and goes away with it; the actions belong to the
        // menu in turn.
        auto *menu = new QMenu(windowIfLoaded());
        for (int i : {2, 5}) {
            QAction *a = menu->addAction(QStringLiteral("Report %1").arg(i));
            // The menu creates these actions, not addAt, so they must be registered under the
            // array's name and index before mnuReport can find them.
            registerControl(a, "mnuReport", i);
        }
        onClick(cmdOptions, [this](int Index) { clicked << Index; });
        onClick(mnuReport, [this](int Index) { menus << Index; });
    }
};

// Controls whose handlers fire when their value is set from code.
class frmValues : public Form {
    Q_OBJECT
public:
    QStringList fired;

protected:
    void build() override
    {
        auto *txt = add<QLineEdit>("txtAmount", 0, 0, 2000, 300);
        auto *chk = add<QCheckBox>("chkLateCharges", "Late", 0, 400, 2000, 300);
        auto *opt0 = addAt<QRadioButton>("optPatientType", 0, "In", 0, 800, 1000, 300);
        addAt<QRadioButton>("optPatientType", 1, "Out", 1000, 800, 1000, 300);
        auto *cbo = add<QComboBox>("cboAccount", 0, 1200, 2000, 300);
        auto *lst = add<QListWidget>("lstItems", 0, 1600, 2000, 900);
        for (const char *s : {"A", "B", "C"}) {
            AddItem(cbo, QString::fromLatin1(s));
            AddItem(lst, QString::fromLatin1(s));
        }
        // Option 0 starts out chosen, so choosing option 1 later is a real change. This happens
        // before the handlers are attached and with events suppressed, because the tests expect
        // fired to be empty after the build.
        setValue(opt0, 1, Events::Suppress);
        onChange(txt, [this] { fired << "txtAmount_Change"; });
        onClick(chk, [this] { fired << "chkLateCharges_Click"; });
        // The array handle here is a temporary, gone after this statement; the handler stays with
        // the buttons and gets the index of the one chosen.
        onClick(CtlArray<QRadioButton>(this, "optPatientType"),
                [this](int i) { fired << QStringLiteral("optPatientType_Click(%1)").arg(i); });
        onClick(cbo, [this] { fired << "cboAccount_Click"; });
        onClick(lst, [this] { fired << "lstItems_Click"; });
    }
};

// A date box as the windows make it, between two text boxes.
class frmDates : public Form {
    Q_OBJECT
public:
    Ctl<QDateEdit> dtpStartDate{this, "dtpStartDate"};
    Ctl<QLineEdit> txtAfter{this, "txtAfter"};
    QList<QDate> changes;

protected:
    void build() override
    {
        setClientSize(5000, 2000);
        // txtBefore stands to the right of the date box but is created before it, so Tab from
        // txtBefore enters the date box and the next Tab goes on to txtAfter.
        add<QLineEdit>("txtBefore", 2500, 120, 2000, 300);
        auto *d = add<QDateEdit>("dtpStartDate", 120, 120, 1700, 315);
        // The format fixes the order of the parts as month, day, year. The typed dates in the
        // tests and the expected texts rely on it.
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        add<QLineEdit>("txtAfter", 120, 600, 2000, 300);
        // The date is read from the box when the handler runs, so changes holds the value after
        // each change, with the newest last.
        onChange(d, [this, d] { changes << d->date(); });
    }
};

// Shows the window and waits until it is active. QApplication::focusWidget() answers for the
// active window, so the focus checks in the tests need this wait first.
static void showActive(Form &f)
{
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
}

// Sends the keys straight to the given widget, whether or not it has the focus. toLatin1() gives 0
// for a character outside Latin-1, so the texts must stay within that set.
static void typeInto(QWidget *w, const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(w, c.toLatin1());
}

// A click as the platform delivers it: to the window, which passes it on.
static void clickThroughWindow(QWidget *w)
{
    // The native window exists only once the widget has been shown, so call this after
    // showActive(). The centre of the widget is converted to window coordinates, because the click
    // goes to the window, which works out the widget under that point.
    QWindow *win = w->window()->windowHandle();
    const QPoint pos = w->mapTo(w->window(), w->rect().center());
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, pos);
}

// A function ending in _data supplies the rows for the test of the same name, which runs once for
// each row and reads the columns with QFETCH by name and type.
class TestFormsInput : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test and before each data row. The tests fetch shared forms
    // with get and count from zero, so they depend on this reset.
    void init() { resetForms(); }

    // --- Validate ---------------------------------------------------------
    void refusedCheckKeepsFocus_data()
    {
        // The ending of the value matters as well: rows ending in "save" aim at the Save button
        // and expect one save after the value passes, the others expect none. A new row has to
        // keep to this.
        QTest::addColumn<QString>("how");
        QTest::newRow("Tab") << "tab";
        QTest::newRow("Shift+Tab") << "backtab";
        QTest::newRow("Enter as Tab") << "enter";
        QTest::newRow("click on another box") << "click-text";
        QTest::newRow("click on Save") << "click-save";
        QTest::newRow("click on Save through its window") << "window-click-save";
        QTest::newRow("click on another box through its window") << "window-click-text";
    }

    void refusedCheckKeepsFocus()
    {
        QFETCH(QString, how);
        auto &f = get<frmEntry>();
        showActive(f);
        f.txtAccount->setFocus();
        QCOMPARE(QApplication::focusWidget(), f.txtAccount.get());
        QCOMPARE(f.activeControl(), static_cast<QObject *>(f.txtAccount.get()));
        setText(f.txtAccount, QStringLiteral("BAD"));
        // The focus widget is looked up at each call, so the same move can be repeated after the
        // refusal. The last branch serves both window rows; the cast gives the two sides of the
        // choice one type, QWidget *.
        auto leave = [&] {
            QWidget *fw = QApplication::focusWidget();
            if (how == "tab")
                QTest::keyClick(fw, Qt::Key_Tab);
            else if (how == "backtab")
                QTest::keyClick(fw, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (how == "enter")
                QTest::keyClick(fw, Qt::Key_Return);
            else if (how == "click-text")
                QTest::mouseClick(f.txtOther, Qt::LeftButton);
            else if (how == "click-save")
                QTest::mouseClick(f.cmdSave, Qt::LeftButton);
            else
                clickThroughWindow(how.endsWith("save") ? f.cmdSave.get() : static_cast<QWidget *>(f.txtOther));
        };
        leave();
        // One attempt to leave must run the check once, even for a click, which involves both a
        // mouse press and a change of focus. Neither the click on Save nor the GotFocus of the
        // other box may get through.
        QCOMPARE(f.checks, 1);
        QCOMPARE(QApplication::focusWidget(), f.txtAccount.get());
        QCOMPARE(f.saves, 0);
        QCOMPARE(f.gotFocusOther, 0);
        // Once the value passes, the same move goes through.
        setText(f.txtAccount, QStringLiteral("OK"));
        leave();
        // The count is a running total: one refused attempt and one accepted.
        QCOMPARE(f.checks, 2);
        // The target differs by row: Shift+Tab goes back to txtName, the others go forward or to
        // Save. So the test asks only that the focus has left.
        QVERIFY(QApplication::focusWidget() != f.txtAccount.get());
        QCOMPARE(f.saves, how.endsWith("save") ? 1 : 0);
    }

    // A box filled from code while the clerk is elsewhere shows its text
    // from the first letter (a long name in the ledger's name boxes), read
    // only or not. The focus brought to a box typed into by code takes the
    // caret to the end, so a search box a picker fills is typed on, not
    // before; a click puts the caret where it was clicked.
    void filledBoxCaret_data()
    {
        // The expected text shows where the caret stood: typing "ERNITY" at the end gives
        // "CORP.ERNITY", while "PACIFIC " typed at the start comes before "MERIDIAN", its trailing
        // space separating the words.
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("focus"); // how the focus comes to the box afterwards
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("silent"); // filled without the box's signals (the ledger's boxes)
        QTest::newRow("read only: shown from the start")
            << true << "none" << QString() << "MERIDIAN SHIPPING CORP." << false;
        QTest::newRow("read only, the focus brought to it: still from the start")
            << true << "code" << QString() << "MERIDIAN SHIPPING CORP." << false;
        QTest::newRow("typed into: shown from the start")
            << false << "none" << QString() << "MERIDIAN SHIPPING CORP." << false;
        QTest::newRow("typed into, filled in silence: shown from the start")
            << false << "none" << QString() << "MERIDIAN SHIPPING CORP." << true;
        QTest::newRow("focus from code: typing goes on after it")
            << false << "code" << "ERNITY" << "MERIDIAN SHIPPING CORP.ERNITY" << false;
        QTest::newRow("filled in silence, typed into: typing goes on after it")
            << false << "none" << "ERNITY" << "MERIDIAN SHIPPING CORP.ERNITY" << true;
        QTest::newRow("clicked at its first letter: typing goes before it")
            << false << "click" << "PACIFIC " << "PACIFIC MERIDIAN SHIPPING CORP." << false;
    }

    void filledBoxCaret()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, focus);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, silent);
        auto &f = get<frmEntry>();
        showActive(f);
        // The focus is parked in another box first, so that txtOther is filled while it does not
        // have it.
        f.txtAccount->setFocus();
        f.txtOther->setReadOnly(readOnly);
        setText(f.txtOther, QStringLiteral("MERIDIAN SHIPPING CORP."), silent ? Events::Suppress : Events::Fire);
        // QLineEdit on its own leaves the caret at the end after setText(), so position 0 shows
        // that the fill moved it back, with or without events.
        QCOMPARE(f.txtOther->cursorPosition(), 0);
        // "none" leaves the focus where it is. The click lands one pixel from the left edge at
        // half height, which puts the caret before the first letter.
        if (focus == QLatin1String("code"))
            f.txtOther->setFocus();
        else if (focus == QLatin1String("click"))
            QTest::mouseClick(f.txtOther, Qt::LeftButton, {}, QPoint(1, f.txtOther->height() / 2));
        // The keys go directly to txtOther, even in the "none" row. The other branch covers the
        // read-only row that gets the focus: nothing is typed there, so the caret itself is
        // checked and must still be at the start.
        if (!typed.isEmpty())
            QTest::keyClicks(f.txtOther, typed);
        else if (focus == QLatin1String("code"))
            QCOMPARE(f.txtOther->cursorPosition(), 0);
        QCOMPARE(Text(f.txtOther), expected);
    }

    void cancelButtonBypassesCheck()
    {
        auto &f = get<frmEntry>();
        showActive(f);
        f.txtAccount->setFocus();
        setText(f.txtAccount, QStringLiteral("BAD"));
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        QCOMPARE(f.cancels, 1);
        QCOMPARE(f.checks, 0);
        // The focus does move to Cancel although txtAccount holds a refused value; the check is
        // put off, not dropped.
        QCOMPARE(QApplication::focusWidget(), f.cmdCancel.get());
        // The check is still due: leaving Cancel for a validating control runs it.
        QTest::mouseClick(f.txtOther, Qt::LeftButton);
        QCOMPARE(f.checks, 1);
        // The focus goes back to txtAccount, the box whose check was skipped, and not to Cancel,
        // which the click was leaving.
        QCOMPARE(QApplication::focusWidget(), f.txtAccount.get());
        // And through the window the same.
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        clickThroughWindow(f.txtOther);
        // The second round adds one check, run when the click through the window leaves Cancel;
        // the click on Cancel before it again added none.
        QCOMPARE(f.checks, 2);
        QCOMPARE(QApplication::focusWidget(), f.txtAccount.get());
        QCOMPARE(f.cancels, 2);
    }

    void checkMayOpenModalPickerWithChecksOfItsOwn()
    {
        ModalScript modal;
        // A count can never be -1, so the comparison with 2 below also fails if the picker's
        // script did not run.
        int pickerChecks = -1;
        // The script must be registered before the Tab key is sent, since that key runs the check
        // that opens the picker.
        modal.on("frmPick", [&](Form &w) {
            auto &p = static_cast<frmPick &>(w);
            // The picker becomes active with a delay, and the focus checks that follow are
            // meaningless until then.
            QTRY_COMPARE(QApplication::activeWindow(), p.window());
            p.txtCode->setFocus();
            setText(p.txtCode, QStringLiteral("BAD"));
            QTest::keyClick(p.txtCode, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), p.txtCode.get());
            setText(p.txtCode, QStringLiteral("C001"));
            QTest::keyClick(p.txtCode, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), p.txtName.get());
            // Two checks by now: "BAD" refused and "C001" accepted. The count is copied out here
            // because the next line closes the picker.
            pickerChecks = p.checks;
            p.cmdSelect->click();
        });
        auto &f = get<frmEntry>();
        showActive(f);
        f.txtAccount->setFocus();
        setText(f.txtAccount, QStringLiteral("PICK"));
        QTest::keyClick(f.txtAccount, Qt::Key_Tab);
        QCOMPARE(pickerChecks, 2);
        QCOMPARE(f.checks, 1);
        // The Tab that started all this completes after the picker has closed with Valid set. The
        // window gets its activation back with a delay, so the focus is polled for.
        QTRY_COMPARE(QApplication::focusWidget(), f.txtOther.get());
    }

    void suppressedEventsSkipCheck()
    {
        auto &f = get<frmEntry>();
        showActive(f);
        f.txtAccount->setFocus();
        setText(f.txtAccount, QStringLiteral("BAD"));
        {
            // The guard works until the end of its block. "BAD" would be refused if the check ran,
            // so the focus reaching txtOther shows that the check was skipped and not passed.
            Form::Quiet quiet(&f);
            QTest::keyClick(f.txtAccount, Qt::Key_Tab);
        }
        QCOMPARE(f.checks, 0);
        QCOMPARE(QApplication::focusWidget(), f.txtOther.get());
    }

    // --- key filters ---------------------------------------------------------
    void keyRules_data()
    {
        QTest::addColumn<uint>("rules");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enterMoves");
        // This column is a setting handed to the window, like rules; text, enterMoves and
        // escCloses are what the test expects.
        QTest::addColumn<bool>("escAsCancel");
        QTest::addColumn<bool>("escCloses");
        // The apostrophe is dropped and letters turn into capitals, while the space, the digit and
        // the hyphen pass: "o'brien 2-a" becomes "OBRIEN 2-A".
        QTest::newRow("entry") << uint(EntryKeys | EscCloses) << "o'brien 2-a" << "OBRIEN 2-A" << true << true << true;
        // Without the rule Esc is the window's Cancel; with no Cancel button
        // it closes the window.
        QTest::newRow("entry, Esc as Cancel") << uint(EntryKeys) << "ab'c" << "ABC" << true << true << true;
        QTest::newRow("search list") << uint(SearchKeys) << "dela cruz, j'" << "DELA CRUZ, J" << false << true << true;
        QTest::newRow("picker") << uint(SearchKeys | EscCloses) << "h0012'" << "H0012" << false << true << true;
        QTest::newRow("none") << uint(NoKeyRules) << "a'b" << "a'b" << false << true << true;
        // The same rules as in "entry, Esc as Cancel"; only escAsCancel differs, and that alone
        // keeps the window open on Esc.
        QTest::newRow("work window keeps Esc out") << uint(EntryKeys) << "ab" << "AB" << true << false << false;
    }

    void keyRules()
    {
        QFETCH(uint, rules);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, enterMoves);
        QFETCH(bool, escAsCancel);
        QFETCH(bool, escCloses);
        auto &f = get<frmKeys>();
        f.setKeyRules(rules);
        f.setEscAsCancel(escAsCancel);
        showActive(f);
        f.txtSearch->setFocus();
        typeInto(f.txtSearch, typed);
        QCOMPARE(Text(f.txtSearch), text);
        QTest::keyClick(f.txtSearch, Qt::Key_Return);
        // Where Enter is not expected to move, the focus must be anywhere but txtNext.
        QCOMPARE(QApplication::focusWidget() == f.txtNext.get(), enterMoves);
        // Enter may have moved the focus, so Esc goes to whichever widget has it now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(!f.isLoaded(), escCloses);
    }

    // Esc nothing else takes presses the window's Cancel: what Cancel does
    // happens (here it counts and keeps the window open).
    void escPressesCancel()
    {
        auto &f = get<frmEntry>();
        // These rules replace the ones from the constructor. With EscCloses still in force, Esc
        // would close the window and not press Cancel.
        f.setKeyRules(EntryKeys);
        showActive(f);
        f.txtOther->setFocus();
        QTest::keyClick(f.txtOther, Qt::Key_Escape);
        QCOMPARE(f.cancels, 1);
        QCOMPARE(f.saves, 0);
        QVERIFY(f.isLoaded());
        f.cancels = 0;
        f.unload();
    }

    void keysThroughTheWindow()
    {
        // Keys as the platform delivers them: to the window, then to the
        // focus widget (and up to its parents when unhandled).
        auto &f = get<frmKeys>();
        f.setKeyRules(EntryKeys | EscCloses);
        showActive(f);
        f.txtSearch->setFocus();
        QWindow *win = f.window()->windowHandle();
        // The QByteArray leaves out the terminating zero that a loop over the bare literal would
        // also send as a key. The apostrophe is dropped, so "d'a" arrives as "DA".
        for (char c : QByteArray("d'a"))
            QTest::keyClick(win, c);
        QCOMPARE(Text(f.txtSearch), QStringLiteral("DA"));
        QTest::keyClick(win, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.txtNext.get());
        QTest::keyClick(win, Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
    }

    // A date typed as it is written takes in a date box, whole or in part,
    // when the box is left (Tab, a click elsewhere) and on Enter (moving on
    // or staying). Keys go through the window, as the platform sends them.
    void typedDateTakes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QDate>("expected");
        // The box holds 06/10/2019 and its month part is selected (Tab in).
        QTest::newRow("full date, Tab") << "03/15/2026" << "tab" << QDate(2026, 3, 15);
        QTest::newRow("full date, Enter moves on") << "03/15/2026" << "enter" << QDate(2026, 3, 15);
        QTest::newRow("full date, Enter stays") << "03/15/2026" << "enter-own" << QDate(2026, 3, 15);
        QTest::newRow("full date, click elsewhere") << "03/15/2026" << "click" << QDate(2026, 3, 15);
        QTest::newRow("one-digit month and day") << "3/5/2026" << "tab" << QDate(2026, 3, 5);
        QTest::newRow("two-digit month, one-digit day") << "11/2/2025" << "enter" << QDate(2025, 11, 2);
        QTest::newRow("month 1 waits for a second digit") << "1/15/2026" << "tab" << QDate(2026, 1, 15);
        QTest::newRow("digits only") << "03152026" << "tab" << QDate(2026, 3, 15);
        QTest::newRow("two-digit year is this century's") << "12/31/25" << "tab" << QDate(2025, 12, 31);
        QTest::newRow("two-digit year, Enter") << "3/5/26" << "enter" << QDate(2026, 3, 5);
        // A leading slash skips the month, so 20 goes to the day and June 2019 stays. Two slashes,
        // as in the next row, skip the day as well and change the year alone.
        QTest::newRow("the day alone") << "/20" << "tab" << QDate(2019, 6, 20);
        QTest::newRow("the year alone") << "//2025" << "enter" << QDate(2025, 6, 10);
    }

    void typedDateTakes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(QDate, expected);
        auto &f = get<frmDates>();
        // Without EntryKeys Enter does not move on, so the date has to take while the box keeps
        // the focus.
        f.setKeyRules(leave == QLatin1String("enter-own") ? NoKeyRules : unsigned(EntryKeys));
        showActive(f);
        f.dtpStartDate->setDate(QDate(2019, 6, 10));
        f.ctl<QLineEdit>(QStringLiteral("txtBefore"))->setFocus();
        QWindow *win = f.window()->windowHandle();
        QTest::keyClick(win, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpStartDate));
        // Setting the start date may already have been recorded, so the list is emptied just
        // before typing begins.
        f.changes.clear();
        for (QChar c : typed)
            QTest::keyClick(win, c.toLatin1());
        if (leave == QLatin1String("tab"))
            QTest::keyClick(win, Qt::Key_Tab);
        else if (leave == QLatin1String("click"))
            clickThroughWindow(f.txtAfter);
        else
            QTest::keyClick(win, Qt::Key_Return);
        QCOMPARE(f.dtpStartDate->date(), expected);
        // The text is compared too: after "3/5/2026" the box must show 03/05/2026, not the keys as
        // they were typed.
        QCOMPARE(f.dtpStartDate->text(), expected.toString(QStringLiteral("MM/dd/yyyy")));
        // last() needs a list that is not empty. Only the last entry is compared, since parts of a
        // date can be reported while the typing goes on.
        QVERIFY(!f.changes.isEmpty());
        QCOMPARE(f.changes.last(), expected);
        if (leave == QLatin1String("enter-own"))
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpStartDate));
        else
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAfter));
        f.unload();
    }

    // A whole date typed takes wherever the caret was when the typing
    // began: a click into the day part, a double-click on it, the year part
    // selected; one part typed alone still changes that part only.
    void typedDateTakesWherever_data()
    {
        QTest::addColumn<QString>("caret");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        // The box holds 12/01/2026. Before, "08/01/2026" typed into the day
        // part left the month at 12.
        QTest::newRow("click into the day") << "click" << "08/01/2026" << QDate(2026, 8, 1);
        QTest::newRow("double-click on the day") << "dclick" << "1/01/2026" << QDate(2026, 1, 1);
        QTest::newRow("year part") << "year" << "08/01/2026" << QDate(2026, 8, 1);
        // Typing starts in the day part, yet the 3 ends up as the month, because the separators
        // and further parts make it a whole date. In the row "the day alone", 15 comes without a
        // separator and changes the day only, giving 15 December 2026.
        QTest::newRow("day part, one-digit parts") << "day" << "3/5/2027" << QDate(2027, 3, 5);
        QTest::newRow("month part, as before") << "month" << "08/01/2026" << QDate(2026, 8, 1);
        QTest::newRow("the day alone") << "day" << "15" << QDate(2026, 12, 15);
        QTest::newRow("the year alone") << "year" << "2030" << QDate(2030, 12, 1);
    }
    void typedDateTakesWherever()
    {
        QFETCH(QString, caret);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        auto &f = get<frmDates>();
        f.setKeyRules(EntryKeys);
        showActive(f);
        QDateEdit *box = f.dtpStartDate;
        box->setDate(QDate(2026, 12, 1));
        box->setFocus();
        // The date box shows its text in an inner QLineEdit that covers the text area, so mouse
        // events have to be sent to that child.
        auto *text = box->findChild<QLineEdit *>();
        QVERIFY(text);
        // "12/01/2026": the day part is the fourth and fifth characters.
        const QPoint onDay(4 + text->fontMetrics().horizontalAdvance(QStringLiteral("12/0")),
                           text->height() / 2);
        if (caret == QLatin1String("click")) {
            QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, onDay);
        } else if (caret == QLatin1String("dclick")) {
            QTest::mouseDClick(text, Qt::LeftButton, Qt::NoModifier, onDay);
        } else {
            // Any value other than "day" and "year" selects the month part.
            box->setSelectedSection(caret == QLatin1String("day")    ? QDateTimeEdit::DaySection
                                    : caret == QLatin1String("year") ? QDateTimeEdit::YearSection
                                                                     : QDateTimeEdit::MonthSection);
        }
        // The click position is worked out from font widths. This makes sure it really hit the day
        // part before the typing is judged.
        if (caret == QLatin1String("click") || caret == QLatin1String("dclick"))
            QCOMPARE(box->currentSection(), QDateTimeEdit::DaySection);
        f.changes.clear();
        for (QChar c : typed)
            QTest::keyClick(box, c.toLatin1());
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(box->date(), expected);
        QCOMPARE(f.changes.last(), expected);
        f.unload();
    }

    void rulesLimitedToTextAndButtons()
    {
        auto &f = get<frmKeys>();
        // TextAndButtonsOnly narrows the rules to text boxes and buttons, so the list is left out
        // by its kind and txtNext by its name. The name is given as text, so it can be set before
        // the control exists.
        f.setKeyRules(EntryKeys | TextAndButtonsOnly);
        f.setKeyRulesExempt({"txtNext"});
        showActive(f);
        f.txtSearch->setFocus();
        typeInto(f.txtSearch, "a'b");
        QCOMPARE(Text(f.txtSearch), QStringLiteral("AB"));
        f.txtNext->setFocus(); // exempt: keys reach it unchanged
        typeInto(f.txtNext, "a'b");
        QCOMPARE(Text(f.txtNext), QStringLiteral("a'b"));
        f.lvwLookUp->setFocus(); // not a text box: Enter stays
        QTest::keyClick(f.lvwLookUp, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.lvwLookUp.get());
    }

    void downMovesFromSearchBoxIntoList()
    {
        auto &f = get<frmKeys>();
        f.setKeyRules(SearchKeys | EscCloses);
        f.setDownMovesFocus("txtSearch", "lvwLookUp");
        showActive(f);
        // Down is tried in a box that was not named first: the focus must stay there, which shows
        // that the rule belongs to txtSearch alone.
        f.txtNext->setFocus();
        QTest::keyClick(f.txtNext, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), f.txtNext.get());
        f.txtSearch->setFocus();
        QTest::keyClick(f.txtSearch, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), f.lvwLookUp.get());
    }

    void controlKeyPressSeesFilteredKey()
    {
        auto &f = get<frmKeys>();
        f.setKeyRules(EntryKeys);
        QList<int> seen;
        // Loading builds the controls without showing the window, so the handler is in place
        // before the first key.
        f.load();
        // The window's rules come first, so the handler sees a capital and never the apostrophe.
        // From "a'x1" it gets A, X and 1; setting its argument to 0 swallows the X, and "A1" is
        // left.
        f.onKeyPress(f.txtSearch, [&](int &KeyAscii) {
            seen << KeyAscii;
            if (KeyAscii == 'X')
                KeyAscii = 0; // the control's own filter may swallow it too
        });
        showActive(f);
        f.txtSearch->setFocus();
        typeInto(f.txtSearch, "a'x1");
        QCOMPARE(seen, (QList<int>{'A', 'X', '1'}));
        QCOMPARE(Text(f.txtSearch), QStringLiteral("A1"));
    }

    // --- control arrays ------------------------------------------------------
    void controlArraysByIndex()
    {
        auto &f = get<frmArrays>();
        // Asking for the indexes is enough to load the window, as the next check shows; no load()
        // or show() comes before it.
        QCOMPARE(f.cmdOptions.indexes(), (QList<int>{0, 3, 7, 10}));
        QVERIFY(f.isLoaded());
        QVERIFY(f.cmdOptions.exists(7));
        QVERIFY(!f.cmdOptions.exists(1));
        // A member is named after its array and index, joined by an underscore. The lookup of
        // "cmdOptions_0" at the end of this test relies on that form.
        QCOMPARE(f.cmdOptions(7)->objectName(), QStringLiteral("cmdOptions_7"));
        QCOMPARE(Index(f.cmdOptions(7)), 7);
        QCOMPARE(Caption(f.cmdOptions(10)), QStringLiteral("Option 10"));
        f.cmdOptions(3)->click();
        f.cmdOptions(10)->click();
        QCOMPARE(f.clicked, (QList<int>{3, 10}));
        QCOMPARE(f.mnuReport.indexes(), (QList<int>{2, 5}));
        f.mnuReport(5)->trigger();
        QCOMPARE(f.menus, QList<int>{5});
        QCOMPARE(f.ctl<QPushButton>("cmdOptions_0"), f.cmdOptions(0));
    }

    // --- values set from code -------------------------------------------------
    void codeSetValueFiresHandler_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("handler");
        QTest::newRow("Text") << "txtAmount" << "txtAmount_Change";
        QTest::newRow("check box Value") << "chkLateCharges" << "chkLateCharges_Click";
        // Index 1 is used because option 0 is chosen when the window is built; setting option 0
        // would change nothing.
        QTest::newRow("option Value") << "optPatientType_1" << "optPatientType_Click(1)";
        QTest::newRow("combo ListIndex") << "cboAccount" << "cboAccount_Click";
        QTest::newRow("list ListIndex") << "lstItems" << "lstItems_Click";
    }

    void codeSetValueFiresHandler()
    {
        QFETCH(QString, what);
        QFETCH(QString, handler);
        auto &f = get<frmValues>();
        QObject *c = f.control(what);
        QVERIFY(c);
        // Fits n to the range of each control. For n = 1, 1, 2, 3, 4 the text takes n itself, the
        // lists go 1, 1, 2, 0, 1 and the check box 1, 1, 0, 1, 0. After the repeat each step is a
        // real change, so silence there comes from the suppression.
        auto set = [&](Events ev, int n) {
            if (what == "txtAmount")
                setText(c, QString::number(n), ev);
            else if (what.startsWith("cbo") || what.startsWith("lst"))
                setListIndex(c, n % 3, ev);
            else
                setValue(c, n % 2, ev);
        };
        QVERIFY(f.fired.isEmpty()); // nothing fired while the window was built
        set(Events::Fire, 1);
        QCOMPARE(f.fired, QStringList{handler});
        set(Events::Fire, 1); // the same value again: no change, no event
        QCOMPARE(f.fired.size(), 1);
        set(Events::Suppress, 2);
        QCOMPARE(f.fired.size(), 1);
        {
            // Quiet silences the whole form, even for a call that asks for Events::Fire.
            Form::Quiet quiet(&f);
            set(Events::Fire, 3);
        }
        QCOMPARE(f.fired.size(), 1);
        set(Events::Fire, 4);
        QCOMPARE(f.fired.size(), what.startsWith("opt") ? 1 : 2); // an option set to 0 fires nothing
    }

    void pushButtonValueClicks()
    {
        auto &f = get<frmArrays>();
        // A push button keeps no value here: setting it to 1 acts as a click and runs the array's
        // handler with index 0.
        setValue(f.cmdOptions(0), 1);
        QCOMPARE(f.clicked, QList<int>{0});
    }

    // Ticked is Value 1 only: a grayed check box (2) is not ticked, as the
    // windows have always read it; an option button only when chosen.
    void tickedIsValueOne_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("check box clear") << "chkLateCharges" << 0 << false;
        QTest::newRow("check box ticked") << "chkLateCharges" << 1 << true;
        // These numbers are not those of Qt::CheckState, where 1 is partially checked and 2 is
        // checked. Passing one for the other would swap ticked and grayed.
        QTest::newRow("check box grayed") << "chkLateCharges" << 2 << false;
        QTest::newRow("option chosen") << "optPatientType_1" << 1 << true;
        QTest::newRow("option not chosen") << "optPatientType_1" << 0 << false;
    }
    void tickedIsValueOne()
    {
        QFETCH(QString, what);
        QFETCH(int, value);
        QFETCH(bool, ticked);
        auto &f = get<frmValues>();
        QObject *c = f.control(what);
        QVERIFY(c);
        // An option is cleared by choosing its neighbour, as a user would do it, so option 0 is
        // set in order to turn option 1 off.
        if (what.startsWith("opt") && value == 0)
            setValue(f.control(QStringLiteral("optPatientType_0")), 1, Events::Suppress);
        else
            setValue(c, value, Events::Suppress);
        // The grayed box must still read back as 2, so Ticked() cannot simply test for a value
        // other than zero.
        QCOMPARE(Value(c), value);
        QCOMPARE(Ticked(c), ticked);
    }
};

// The classes with Q_OBJECT are defined in this .cpp, so the moc output has to be included after
// them.
QTEST_MAIN(TestFormsInput)
#include "test_forms_input.moc"
