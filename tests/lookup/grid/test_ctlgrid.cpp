// The editable grid control driven through keys and clicks on a host window.
#include "lookup/ctlGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace forms;

// The host most tests use: an entry grid beside a plain text box, one button that validates and
// one that does not. Focus moving between these four controls is what makes the grid store, refuse
// or keep an entry.
class frmGridHost : public Form {
    Q_OBJECT
public:
    frmGridHost()
    {
        // These rules reach the grid's editor as well as the text box. The tests see them as
        // upper-casing and dropping the apostrophe: o'brien is stored as OBRIEN.
        setKeyRules(EntryKeys);
    }
    Ctl<ctlGrid> grdItems{this, "grdItems"};
    Ctl<QLineEdit> txtOther{this, "txtOther"};
    Ctl<QPushButton> cmdClose{this, "cmdClose"};
    Ctl<QPushButton> cmdSave{this, "cmdSave"};
    // Counts the clicks that really reach cmdSave, so a test can tell a click swallowed by a
    // refused entry (0) from one that went through (1).
    int saves = 0;

protected:
    // The grid has to be added first. open() expects the window's first focus to land in the
    // grid's editor, and tabStoresAndLeaves expects Tab to go from the grid to txtOther, which is
    // added next.
    void build() override
    {
        setClientSize(9000, 5000);
        add<ctlGrid>("grdItems", 120, 120, 8000, 3000);
        add<QLineEdit>("txtOther", 120, 3300, 2000, 300);
        // The false switches validation off for this button. Focus can then move to it while an
        // entry is pending, which buttonWithoutValidationKeepsEntryOpen depends on.
        setCausesValidation(add<QPushButton>("cmdClose", "&Close", 2400, 3300, 1200, 375), false);
        onClick(add<QPushButton>("cmdSave", "&Save", 3800, 3300, 1200, 375), [this] { ++saves; });
    }
};

// A window without key rules: its grid takes keys as typed.
class frmPlainHost : public Form {
    Q_OBJECT
public:
    Ctl<ctlGrid> grdItems{this, "grdItems"};
    Ctl<QLineEdit> txtOther{this, "txtOther"};

protected:
    // The two control names match those of frmGridHost, because gridFollowsTheHostKeyRules fetches
    // them by name through the common base class, whichever window it picked.
    void build() override
    {
        setClientSize(9000, 5000);
        add<ctlGrid>("grdItems", 120, 120, 8000, 3000);
        add<QLineEdit>("txtOther", 120, 3300, 2000, 300);
    }
};

// Two grids on one window, as the breakdown windows have them.
class frmTwoGrids : public Form {
    Q_OBJECT
public:
    Ctl<ctlGrid> grdFirst{this, "grdFirst"};
    Ctl<ctlGrid> grdSecond{this, "grdSecond"};

protected:
    // Neither grid gets a column count here. twoGridsOnOneWindow relies on the default having a
    // single data column, so that Enter goes straight down to the next row.
    void build() override
    {
        setClientSize(9000, 7000);
        add<ctlGrid>("grdFirst", 120, 120, 8000, 3000);
        add<ctlGrid>("grdSecond", 120, 3300, 8000, 3000);
    }
};

// Every event of the grid with the cell it names.
struct Recorder {
    // One entry per event, in the order raised, written as the event name, then row,column, then
    // for the two validation events the text in brackets. Tests compare whole lists, so a change
    // of wording or order here breaks them.
    QStringList log;
    bool refuseEntry = false;
    // Left empty, it accepts every cell: the handler tests the function object itself before
    // calling it.
    std::function<bool(int, int)> refuseCell; // EnterCell's answer by cell
    std::function<void()> afterValidate;
    std::function<void()> browse;

    // Tests attach after open(), so the events of the window's first show are not in the log.
    // Events raised later by openCell() are, which is why several tests clear the log before the
    // step they check.
    void attach(ctlGrid *g)
    {
        // Cancel is a reference the grid reads after the signal returns, so assigning it is the
        // answer. The text logged is the pending entry from the editor, not yet the cell's.
        QObject::connect(g, &ctlGrid::ValidateEntry, g, [this, g](bool &Cancel) {
            log << QStringLiteral("ValidateEntry %1,%2 [%3]").arg(g->Row()).arg(g->Col()).arg(g->TextEntry());
            Cancel = refuseEntry;
        });
        QObject::connect(g, &ctlGrid::Browse, g, [this, g] {
            log << QStringLiteral("Browse %1,%2").arg(g->Row()).arg(g->Col());
            if (browse)
                browse();
        });
        QObject::connect(g, &ctlGrid::AfterValidate, g, [this, g] {
            // Reads the cell and not the editor, so the logged text proves that the entry was
            // already stored when this event was raised.
            log << QStringLiteral("AfterValidate %1,%2 [%3]")
                       .arg(g->Row()).arg(g->Col()).arg(g->GetText(g->Row(), g->Col()));
            if (afterValidate)
                afterValidate();
        });
        QObject::connect(g, &ctlGrid::FocusEntry, g, [this, g] {
            log << QStringLiteral("FocusEntry %1,%2").arg(g->Row()).arg(g->Col());
        });
        QObject::connect(g, &ctlGrid::KeyDownF1, g, [this, g] {
            log << QStringLiteral("KeyDownF1 %1,%2").arg(g->Row()).arg(g->Col());
        });
        QObject::connect(g, &ctlGrid::EnterCell, g, [this, g](bool &Cancel) {
            log << QStringLiteral("EnterCell %1,%2").arg(g->Row()).arg(g->Col());
            // Writes false when no predicate is set, and otherwise the predicate's answer for the
            // cell the grid is about to enter.
            Cancel = refuseCell && refuseCell(g->Row(), g->Col());
        });
    }
};

// Most tests run the same course: open() shows a new host with the editor closed, openCell() puts
// the editor on a cell, type() and enter() send real key events, and the checks read the cell, the
// current position and the Recorder's log.
class TestCtlGrid : public QObject {
    Q_OBJECT

    frmGridHost *host = nullptr;
    // Set by open() and good until cleanup() resets the forms. The tests that build their own
    // window, gridFollowsTheHostKeyRules and twoGridsOnOneWindow, use local pointers instead.
    ctlGrid *grid = nullptr;
    QLineEdit *editor = nullptr;

    // A grid of `rows` rows (header included) and `cols` columns, shown.
    void open(int rows = 3, int cols = 5, bool leave = true)
    {
        // Clears earlier windows first, so that settings such as locks, filters and cell texts do
        // not carry over into the grid fetched on the next line.
        resetForms();
        host = &get<frmGridHost>();
        grid = host->grdItems;
        // Columns must exist before widths and captions are set. Column 0 is left without a
        // caption, so 5 columns give the data columns 1 to 4, headed C1 to C4.
        grid->setCols(cols);
        for (int c = 1; c < cols; ++c) {
            grid->SetColWidth(c, 1200);
            grid->SetText(0, c, QStringLiteral("C%1").arg(c));
        }
        // Row 0 is the header and counts as a row: 3 rows mean data rows 1 and 2. Tests about the
        // last row depend on this count.
        grid->setRows(rows);
        host->show();
        QVERIFY(QTest::qWaitForWindowActive(host->window()));
        // The editor is a child of the grid and not a control of the window, so it is found by its
        // object name.
        editor = grid->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        QVERIFY(editor);
        // The grid is the window's first control: its first focus opened
        // the editor on the current cell.
        QCOMPARE(QApplication::focusWidget(), editor);
        // Tests of the very first leave or Enter pass false and go on with the editor that the
        // first show opened on cell 1,1.
        if (!leave)
            return;
        // Taking the focus away closes the editor, so the other tests begin with no cell open and
        // choose their own.
        host->txtOther->setFocus();
        QVERIFY(!editor->isVisible());
    }

    // The control counts the header as row 0 and column 0, while the model underneath holds data
    // cells from 0; cell 2,3 is therefore index(1, 2). Row and column must be at least 1.
    QPoint cellCenter(int row, int col)
    {
        FlexGrid *g = grid->grid();
        const QModelIndex index = g->model()->index(row - 1, col - 1);
        // Has to come before visualRect, which gives the rectangle at the present scroll position;
        // a cell scrolled out of view would yield a point that cannot be clicked.
        g->scrollTo(index);
        return g->visualRect(index).center();
    }

    void clickCell(int row, int col)
    {
        // The viewport is the widget that receives mouse events in an item view, and the centre
        // computed above is in its coordinates.
        QTest::mouseClick(grid->grid()->viewport(), Qt::LeftButton, {}, cellCenter(row, col));
    }

    // Opens the editor on a cell by clicking it.
    void openCell(int row, int col)
    {
        // Demands an open editor afterwards, so it does not suit a locked or refused cell; tests
        // of those call clickCell() directly.
        clickCell(row, col);
        QCOMPARE(grid->Row(), row);
        QCOMPARE(grid->Col(), col);
        QVERIFY(editor->isVisible());
        QCOMPARE(QApplication::focusWidget(), editor);
    }

    // Sends the text key by key, so column filters and host key rules see each character, which
    // setText would bypass. An opened cell has its text selected, so the first accepted character
    // replaces the old value.
    void type(const QString &text) { QTest::keyClicks(editor, text); }
    void enter() { QTest::keyClick(editor, Qt::Key_Return); }

private slots:
    void cleanup() { resetForms(); }

    // Focus inside the grid's editor belongs to the grid control itself, so a
    // host's Validate and focus events fire for the grid, not for its parts.
    void innerPartsAreNotWindowControls()
    {
        open();
        openCell(1, 1);
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(host->activeControl(), static_cast<QObject *>(grid));
        // Looks for the editor by its own name among the window's controls; finding it there would
        // mean that host events could fire for a part of the grid.
        QVERIFY(!host->hasControl(QStringLiteral("txtEntry")));
    }

    // The cases run on data rows 1 and 2 and columns 1 to 4. With 2 and 3 locked, Enter on 1,4
    // finds no column to the right and goes to 2,1; with column 1 locked it goes to 2,2 instead.
    // None starts in the last row, so the row count must stay 3.
    void enterAdvances_data()
    {
        QTest::addColumn<QList<int>>("locked");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toCol");
        QTest::newRow("next column") << QList<int>{} << 1 << 1 << 1 << 2;
        QTest::newRow("locked columns skipped") << QList<int>{2, 3} << 1 << 1 << 1 << 4;
        QTest::newRow("last column wraps to the next row") << QList<int>{2, 3} << 1 << 4 << 2 << 1;
        QTest::newRow("wraps to the first unlocked column") << QList<int>{1} << 1 << 4 << 2 << 2;
    }
    void enterAdvances()
    {
        QFETCH(QList<int>, locked);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, toRow);
        QFETCH(int, toCol);
        open();
        for (int c : locked)
            grid->SetColumnLock(c, true);
        openCell(row, col);
        type(QStringLiteral("X9"));
        enter();
        QCOMPARE(grid->GetText(row, col), QStringLiteral("X9"));
        QCOMPARE(grid->Row(), toRow);
        QCOMPARE(grid->Col(), toCol);
        QCOMPARE(grid->Rows(), 3);
        QVERIFY(editor->isVisible());
        QCOMPARE(QApplication::focusWidget(), editor);
        // Compares with the target cell's rectangle, so an editor that advanced logically but
        // stayed drawn over the old cell would fail.
        QCOMPARE(editor->geometry(), grid->grid()->visualRect(grid->grid()->model()->index(toRow - 1, toCol - 1)));
    }

    void enterAfterLastCellAppendsRow()
    {
        // Three rows and four columns make 2,3 the last cell. Enter there must add row 3, taking
        // Rows from 3 to 4, and land on column 2 because column 1 is locked.
        open(3, 4);
        Recorder rec;
        rec.attach(grid);
        grid->SetColumnLock(1, true);
        // Fills the cell right above the one that will open in the new row, so the check for an
        // empty editor below would notice text taken from the previous row.
        grid->SetText(2, 2, QStringLiteral("old"));
        openCell(2, 3);
        rec.log.clear();
        type(QStringLiteral("7"));
        enter();
        QCOMPARE(grid->Rows(), 4);
        QCOMPARE(grid->Row(), 3);
        QCOMPARE(grid->Col(), 2);
        QCOMPARE(editor->text(), QString()); // the new row is empty
        // Validation and storing come before the move. EnterCell for 3,2 is expected twice on an
        // advance, while a plain click on a cell raises it once.
        QCOMPARE(rec.log, (QStringList{QStringLiteral("ValidateEntry 2,3 [7]"),
                                       QStringLiteral("AfterValidate 2,3 [7]"),
                                       QStringLiteral("EnterCell 3,2"), QStringLiteral("EnterCell 3,2"),
                                       QStringLiteral("FocusEntry 3,2")}));
    }

    void openingRaisesEnterCellThenFocusEntry()
    {
        open();
        Recorder rec;
        rec.attach(grid);
        grid->SetText(1, 2, QStringLiteral("ABC"));
        openCell(1, 2);
        // EnterCell comes first because the host can still cancel there; FocusEntry follows once
        // the cell has been accepted.
        QCOMPARE(rec.log, (QStringList{QStringLiteral("EnterCell 1,2"), QStringLiteral("FocusEntry 1,2")}));
        // The editor shows the cell's text, wholly selected.
        QCOMPARE(editor->text(), QStringLiteral("ABC"));
        QCOMPARE(editor->selectedText(), QStringLiteral("ABC"));
        QCOMPARE(editor->font().bold(), true);
    }

    void enterCellCancel()
    {
        open();
        Recorder rec;
        rec.attach(grid);
        // Refuses column 2 whatever the row, first for a direct click and then for an advance that
        // has to cross it.
        rec.refuseCell = [](int, int c) { return c == 2; };
        clickCell(1, 2);
        QVERIFY(!editor->isVisible());
        // A refused cell gets no FocusEntry, unlike a locked one, for which
        // lockedColumnKeepsEditorClosed expects it.
        QCOMPARE(rec.log, QStringList{QStringLiteral("EnterCell 1,2")});
        // During an advance a refused cell is passed over.
        openCell(1, 1);
        rec.log.clear();
        type(QStringLiteral("1"));
        enter();
        QCOMPARE(grid->Col(), 3);
        // mid(2) skips the ValidateEntry and AfterValidate of cell 1,1. The refused 1,2 is asked
        // once and the accepted 1,3 twice, the same pair as on any other advance.
        QCOMPARE(rec.log.mid(2), (QStringList{QStringLiteral("EnterCell 1,2"), QStringLiteral("EnterCell 1,3"),
                                             QStringLiteral("EnterCell 1,3"), QStringLiteral("FocusEntry 1,3")}));
    }

    void lockedColumnKeepsEditorClosed()
    {
        open();
        Recorder rec;
        rec.attach(grid);
        grid->SetColumnLock(3, true);
        clickCell(1, 3);
        QVERIFY(!editor->isVisible());
        // A lock keeps the editor closed but does not hide the cell from the host: both events are
        // still raised, so a host can react to a click on a locked column.
        QCOMPARE(rec.log, (QStringList{QStringLiteral("EnterCell 1,3"), QStringLiteral("FocusEntry 1,3")}));
    }

    void validateEntryCancelKeepsEntry()
    {
        open();
        Recorder rec;
        rec.attach(grid);
        grid->SetText(1, 1, QStringLiteral("old"));
        openCell(1, 1);
        // Set after the cell is open, so what is refused is the entry typed next. From here Enter,
        // Tab and clicks must leave three things alone: the cell's old text, the typed text and
        // the focus.
        rec.refuseEntry = true;
        type(QStringLiteral("BAD"));
        enter();
        QCOMPARE(grid->GetText(1, 1), QStringLiteral("old"));
        QCOMPARE(editor->text(), QStringLiteral("BAD"));
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(grid->Col(), 1);
        // Leaving by Tab or by a click is refused the same way.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), editor);
        QTest::mouseClick(host->txtOther, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), editor);
        // A click on a button that validates is swallowed.
        QTest::mouseClick(host->cmdSave, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(host->saves, 0);
        QCOMPARE(grid->GetText(1, 1), QStringLiteral("old"));
        QVERIFY(!rec.log.contains(QStringLiteral("AfterValidate 1,1 [BAD]")));
        rec.refuseEntry = false;
        // The refused text is still in the editor, so a second Enter without retyping stores it
        // and moves on to column 2.
        enter();
        QCOMPARE(grid->GetText(1, 1), QStringLiteral("BAD"));
        QCOMPARE(grid->Col(), 2);
        // Accepted: the same click goes through.
        type(QStringLiteral("OK"));
        QTest::mouseClick(host->cmdSave, Qt::LeftButton);
        QCOMPARE(host->saves, 1);
        QCOMPARE(grid->GetText(1, 2), QStringLiteral("OK"));
    }

    // The first case sets refuse to true and still expects the cell emptied, which shows that
    // ValidateEntry was not asked at all. In the third the question is asked and refused, so old
    // stays in the cell.
    void blankCheck_data()
    {
        QTest::addColumn<bool>("blankCheck");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("validated");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no check: emptied without ValidateEntry") << false << true << false << QString();
        QTest::newRow("check: ValidateEntry accepts") << true << false << true << QString();
        QTest::newRow("check: ValidateEntry refuses") << true << true << true << QStringLiteral("old");
    }
    void blankCheck()
    {
        QFETCH(bool, blankCheck);
        QFETCH(bool, refuse);
        QFETCH(bool, validated);
        QFETCH(QString, stored);
        open();
        Recorder rec;
        rec.attach(grid);
        grid->ValidateBlank(1, blankCheck);
        grid->SetText(1, 1, QStringLiteral("old"));
        openCell(1, 1);
        rec.refuseEntry = refuse;
        // One Delete empties the editor because opening the cell selected its whole text.
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(editor->text(), QString());
        enter();
        QCOMPARE(rec.log.contains(QStringLiteral("ValidateEntry 1,1 []")), validated);
        QCOMPARE(grid->GetText(1, 1), stored);
    }

    // Two results per case: shown is the editor's text after the key filter, stored is the cell's
    // text after Enter has formatted it. 1234.5 under filter 2 is shown as typed and stored as
    // 1,234.50; text that does not parse, such as 1+2 or 13/45/2020, is stored unchanged.
    void keyFilter_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        // Without a filter of its own the column follows the host's key
        // rules, as a text box on the same window does.
        QTest::newRow("0 follows the host") << 0 << "o'brien c" << "OBRIEN C" << "OBRIEN C";
        QTest::newRow("1 upper-cases") << 1 << "abc1" << "ABC1" << "ABC1";
        // The letter is dropped, the first point is taken and the second refused, so 1a2.3.4
        // becomes 12.34.
        QTest::newRow("2 digits, one point") << 2 << "1a2.3.4" << "12.34" << "12.34";
        QTest::newRow("2 formats numbers") << 2 << "1234.5" << "1234.5" << "1,234.50";
        QTest::newRow("2 minus alone as typed") << 2 << "-" << "-" << "-";
        QTest::newRow("2 negative number") << 2 << "-12.5" << "-12.5" << "-12.50";
        QTest::newRow("2 plus anywhere, no number") << 2 << "1+2" << "1+2" << "1+2";
        QTest::newRow("3 refuses minus") << 3 << "-5" << "5" << "5.00";
        QTest::newRow("4 date month first") << 4 << "1/2/2020" << "1/2/2020" << "01/02/2020";
        // The dash and the x are refused, leaving 12/. That is no complete date, so Enter stores
        // it without formatting.
        QTest::newRow("4 refuses letters and dashes") << 4 << "1-2/x" << "12/" << "12/";
        QTest::newRow("4 invalid date as typed") << 4 << "13/45/2020" << "13/45/2020" << "13/45/2020";
        QTest::newRow("filter outside 1..4 follows the host") << 7 << "x.y" << "X.Y" << "X.Y";
    }
    void keyFilter()
    {
        QFETCH(int, filter);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        open();
        // Set while the editor is closed, so the filter is in force when the cell opens and the
        // first key arrives.
        grid->SetColumnFilter(2, filter);
        openCell(1, 2);
        type(keys);
        QCOMPARE(editor->text(), shown);
        enter();
        QCOMPARE(grid->GetText(1, 2), stored);
    }

    // The grid and a text box of the same window store the same typed name.
    void gridFollowsTheHostKeyRules_data()
    {
        QTest::addColumn<bool>("rules");
        QTest::addColumn<QString>("stored");
        QTest::newRow("host with entry keys") << true << "OBRIEN";
        QTest::newRow("host without rules") << false << "o'brien";
    }
    void gridFollowsTheHostKeyRules()
    {
        QFETCH(bool, rules);
        QFETCH(QString, stored);
        resetForms();
        // The casts to the base class give both branches one type; the rest of the test then works
        // on either window by control name.
        Form *f = rules ? static_cast<Form *>(&get<frmGridHost>()) : static_cast<Form *>(&get<frmPlainHost>());
        auto *g = f->ctl<ctlGrid>(QStringLiteral("grdItems"));
        auto *box = f->ctl<QLineEdit>(QStringLiteral("txtOther"));
        g->setCols(4);
        g->setRows(3);
        for (int c = 1; c < 4; ++c)
            g->SetColWidth(c, 1200);
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f->window()));
        auto *ed = g->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ed));
        box->setFocus();
        // Index (0, 1) is cell 1,2 in the control's own counting, the cell read back below.
        const QModelIndex cell = g->grid()->model()->index(0, 1);
        QTest::mouseClick(g->grid()->viewport(), Qt::LeftButton, {}, g->grid()->visualRect(cell).center());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ed));
        QTest::keyClicks(ed, QStringLiteral("o'brien"));
        QTest::keyClick(ed, Qt::Key_Return);
        QCOMPARE(g->GetText(1, 2), stored);
        QCOMPARE(g->Col(), 1 + 2); // Enter still advances (Enter as Tab)
        // Types the same keys into the plain text box. Both controls must end with the same text,
        // so a rule applied to one and not the other shows up here.
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("o'brien"));
        QCOMPARE(box->text(), stored);
    }

    // ShowEntry is part of the control's interface: a host opens the editor
    // itself, with a text of its own or with the cell's text.
    void showEntryFromTheHost()
    {
        open();
        grid->SetText(2, 3, QStringLiteral("OLD"));
        // ShowEntry takes no position: it opens on the current cell, so row and column are set
        // first.
        grid->setRow(2);
        grid->setCol(3);
        grid->ShowEntry(QStringLiteral("NEW"));
        QVERIFY(editor->isVisible());
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(editor->text(), QStringLiteral("NEW"));
        host->txtOther->setFocus(); // leaving stores the entry
        QCOMPARE(grid->GetText(2, 3), QStringLiteral("NEW"));
        grid->SetText(2, 3, QStringLiteral("OLD"));
        // A null text asks for the cell's own content, so the editor shows OLD, which was put back
        // on the line before.
        grid->ShowEntry(QString());
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(editor->text(), QStringLiteral("OLD"));
    }

    // Any printable key typed on a cell opens the editor there; the
    // character goes in through the host's key rules.
    void printableKeyOnACellOpensTheEditor_data()
    {
        // The typed character replaces the old cell text. The apostrophe is the exception: the
        // host's rules drop it, so the editor opens but still shows OLD.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "b" << "B";
        QTest::newRow("digit") << "7" << "7";
        QTest::newRow("blank") << " " << " ";
        QTest::newRow("point") << "." << ".";
        QTest::newRow("minus") << "-" << "-";
        QTest::newRow("slash") << "/" << "/";
        QTest::newRow("apostrophe dropped") << "'" << "OLD";
    }
    void printableKeyOnACellOpensTheEditor()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        open();
        grid->SetText(1, 2, QStringLiteral("OLD"));
        grid->setRow(1);
        grid->setCol(2);
        // Focus goes to the inner grid widget and not to the control, so the key arrives on a cell
        // while the editor is closed.
        grid->grid()->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid->grid()));
        QVERIFY(!editor->isVisible());
        // toLatin1 gives a plain char, which picks the keyClick overload that sends a character
        // and not a key code.
        QTest::keyClick(grid->grid(), key.at(0).toLatin1());
        QVERIFY(editor->isVisible());
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(grid->Col(), 2);
        QCOMPARE(editor->text(), shown);
    }

    void pointRefusedOverSelectedOldValue()
    {
        open();
        grid->SetColumnFilter(1, 2);
        // The old value already holds a point. Filter 2 allows one and counts it even though the
        // whole text is selected and about to be replaced, so the point is refused; the digit 3 is
        // accepted and replaces everything.
        grid->SetText(1, 1, QStringLiteral("1.50"));
        openCell(1, 1);
        QCOMPARE(editor->selectedText(), QStringLiteral("1.50"));
        type(QStringLiteral("."));
        QCOMPARE(editor->text(), QStringLiteral("1.50")); // still there, point refused
        type(QStringLiteral("3"));
        QCOMPARE(editor->text(), QStringLiteral("3"));
    }

    void browseButton()
    {
        open();
        Recorder rec;
        rec.attach(grid);
        grid->SetColumnBrowse(2, true);
        // Stands for a host's lookup that writes its choice into the current row. The editor must
        // show PICKED afterwards, so it has to be loaded again from the cell once Browse returns.
        rec.browse = [this] { grid->SetText(grid->Row(), 2, QStringLiteral("PICKED")); };
        openCell(1, 1);
        QPushButton *button = grid->findChild<QPushButton *>(QStringLiteral("cmdEntry"));
        QVERIFY(button);
        QVERIFY(!button->isVisible());
        enter();
        QCOMPARE(grid->Col(), 2);
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("..."));
        // The button sits right of the editor; together they fill the cell.
        const QRect cell = grid->grid()->visualRect(grid->grid()->model()->index(0, 1));
        QCOMPARE(editor->geometry().left(), cell.left());
        // QRect::right() is the last pixel inside the rectangle, so the button begins one pixel
        // further on, with neither gap nor overlap.
        QCOMPARE(button->geometry().left(), editor->geometry().right() + 1);
        QCOMPARE(editor->width() + button->width(), cell.width());
        // What was typed is stored before the host browses.
        type(QStringLiteral("TYPED"));
        rec.log.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // The entry is validated and stored first, then the host browses, then the cell opens
        // again. In the other order, storing TYPED would overwrite the value the host had picked.
        QCOMPARE(rec.log, (QStringList{QStringLiteral("ValidateEntry 1,2 [TYPED]"),
                                       QStringLiteral("AfterValidate 1,2 [TYPED]"), QStringLiteral("Browse 1,2"),
                                       QStringLiteral("EnterCell 1,2"), QStringLiteral("FocusEntry 1,2")}));
        QCOMPARE(editor->text(), QStringLiteral("PICKED"));
        QCOMPARE(QApplication::focusWidget(), editor);
        // A refused entry: no browse.
        rec.refuseEntry = true;
        type(QStringLiteral("NO"));
        rec.log.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // The refusal ends the click: no Browse follows, and the rejected text stays in the
        // editor.
        QCOMPARE(rec.log, QStringList{QStringLiteral("ValidateEntry 1,2 [NO]")});
        QCOMPARE(editor->text(), QStringLiteral("NO"));
    }

    void f1RaisesKeyDownF1()
    {
        open();
        Recorder rec;
        rec.attach(grid);
        openCell(1, 3);
        type(QStringLiteral("ab"));
        QTest::keyClick(editor, Qt::Key_F1);
        QCOMPARE(rec.log.last(), QStringLiteral("KeyDownF1 1,3"));
        QCOMPARE(editor->text(), QStringLiteral("AB")); // the host's upper case
    }

    void setNextColumnFromAfterValidate()
    {
        // Seven columns give the data columns 1 to 6, so an unlocked column remains after the
        // locked column 5.
        open(3, 7);
        Recorder rec;
        rec.attach(grid);
        grid->SetColumnLock(5, true);
        int next = 5;
        // Runs between storing and advancing, the moment at which a host can redirect the move. It
        // captures next by reference, so changing the variable later steers the second Enter.
        rec.afterValidate = [&] { grid->SetNextColumn(next); };
        openCell(1, 1);
        type(QStringLiteral("1"));
        enter();
        QCOMPARE(grid->Row(), 1);
        QCOMPARE(grid->Col(), 6); // 5 is locked: the next unlocked after it
        next = 3;
        type(QStringLiteral("2"));
        enter();
        // The requested column may lie to the left: the move goes from 6 back to 3 within the same
        // row.
        QCOMPARE(grid->Col(), 3);
    }

    void firstLeaveKeepsWhatWasTyped()
    {
        // A new grid whose editor opened at the window's first show: the
        // very first leave stores the entry like any other.
        open(3, 5, false);
        Recorder rec;
        rec.attach(grid);
        QCOMPARE(grid->Row(), 1);
        QCOMPARE(grid->Col(), 1);
        type(QStringLiteral("FIRST"));
        QTest::mouseClick(host->txtOther, Qt::LeftButton);
        QCOMPARE(grid->GetText(1, 1), QStringLiteral("FIRST"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(host->txtOther));
        // Leaving raises just the two validation events; no EnterCell appears, since no other cell
        // is opened.
        QCOMPARE(rec.log, (QStringList{QStringLiteral("ValidateEntry 1,1 [FIRST]"),
                                       QStringLiteral("AfterValidate 1,1 [FIRST]")}));
        // The focus left the control: the editor is gone.
        QVERIFY(!editor->isVisible());
    }

    void firstEnterAdvances()
    {
        open(3, 5, false);
        type(QStringLiteral("E"));
        enter();
        QCOMPARE(grid->GetText(1, 1), QStringLiteral("E"));
        QCOMPARE(grid->Col(), 2);
        QCOMPARE(QApplication::focusWidget(), editor);
    }

    void tabStoresAndLeaves()
    {
        open();
        openCell(1, 2);
        type(QStringLiteral("T"));
        // Tab leaves the whole control, whereas Enter moves on to the next cell inside it. Both
        // store the entry first.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(grid->GetText(1, 2), QStringLiteral("T"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(host->txtOther));
        QVERIFY(!editor->isVisible());
    }

    void buttonWithoutValidationKeepsEntryOpen()
    {
        open();
        Recorder rec;
        rec.attach(grid);
        openCell(1, 1);
        type(QStringLiteral("KEEP"));
        // The focus moves without a click, so cmdClose's missing validation is the one thing
        // tested. The entry stays pending and is stored when another cell is clicked.
        host->cmdClose->setFocus();
        QVERIFY(rec.log.filter(QStringLiteral("ValidateEntry")).isEmpty());
        QCOMPARE(editor->text(), QStringLiteral("KEEP"));
        // Back on the grid the entry is stored before another cell opens.
        clickCell(2, 2);
        QCOMPARE(grid->GetText(1, 1), QStringLiteral("KEEP"));
        QCOMPARE(grid->Row(), 2);
        QCOMPARE(grid->Col(), 2);
    }

    void clickOnAnotherCellStores()
    {
        open();
        openCell(1, 1);
        type(QStringLiteral("A1"));
        clickCell(2, 3);
        QCOMPARE(grid->GetText(1, 1), QStringLiteral("A1"));
        QCOMPARE(grid->Row(), 2);
        QCOMPARE(grid->Col(), 3);
        QVERIFY(editor->isVisible());
    }

    void scrollWhileEditingKeepsText()
    {
        // Forty rows make the content taller than the control, which gives the scroll bar the
        // range that the check below requires.
        open(40, 3);
        grid->SetText(1, 1, QStringLiteral("old"));
        openCell(1, 1);
        type(QStringLiteral("NEW"));
        QScrollBar *bar = grid->grid()->verticalScrollBar();
        QVERIFY(bar->maximum() > 3);
        bar->setValue(3);
        QCOMPARE(editor->text(), QStringLiteral("NEW"));
        QCOMPARE(QApplication::focusWidget(), editor);
        bar->setValue(0);
        // The editor moved with its cell.
        QCOMPARE(editor->geometry().topLeft(),
                 grid->grid()->visualRect(grid->grid()->model()->index(0, 0)).topLeft());
        enter();
        QCOMPARE(grid->GetText(1, 1), QStringLiteral("NEW"));
    }

    void keysOnTheGridOpenTheEditor()
    {
        open();
        Recorder rec;
        rec.attach(grid);
        // Later keys on the grid open it too; a typed character goes in.
        grid->grid()->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid->grid()));
        QTest::keyClick(grid->grid(), Qt::Key_5);
        QCOMPARE(QApplication::focusWidget(), editor);
        // The key that opened the editor must also arrive in it, so a user typing straight onto a
        // cell loses no character.
        QCOMPARE(editor->text(), QStringLiteral("5"));
        QTest::keyClick(editor, Qt::Key_Tab);
        grid->grid()->setFocus();
        QTest::keyClick(grid->grid(), Qt::Key_Right);
        // An arrow key moves first and then opens, so the editor appears on column 2.
        QCOMPARE(grid->Col(), 2);
        QVERIFY(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Tab);
        grid->grid()->setFocus();
        QTest::keyClick(grid->grid(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), editor);
        // Return on a closed cell opens that cell and does not advance; the column is still 2.
        QCOMPARE(grid->Col(), 2);
    }

    void hashRuleAndRows()
    {
        open(6, 3);
        // A # in the corner cell switches on row numbers: writing text to row 3 is enough to make
        // its column 0 read 3.
        grid->SetText(0, 0, QStringLiteral("#"));
        grid->SetText(3, 2, QStringLiteral("x"));
        QCOMPARE(grid->GetText(3, 0), QStringLiteral("3"));
        for (int r = 1; r < 6; ++r)
            grid->SetText(r, 1, QStringLiteral("R%1").arg(r));
        // Six rows become five and R3 moves up into row 2, while column 0 goes on counting 1 to 4
        // without a gap.
        grid->RemoveRow(2);
        QCOMPARE(grid->Rows(), 5);
        for (int r = 1; r < 5; ++r)
            QCOMPARE(grid->GetText(r, 0), QString::number(r));
        QCOMPARE(grid->GetText(2, 1), QStringLiteral("R3"));
        // The last row is cleared and kept; column 0 keeps its text.
        grid->RemoveRow(4);
        QCOMPARE(grid->Rows(), 5);
        QCOMPARE(grid->GetText(4, 1), QString());
        QCOMPARE(grid->GetText(4, 0), QStringLiteral("4"));
        grid->InsertRow(2);
        QCOMPARE(grid->Rows(), 6);
        QCOMPARE(grid->GetText(2, 1), QString());
        QCOMPARE(grid->GetText(3, 1), QStringLiteral("R3"));
        QCOMPARE(grid->GetText(5, 0), QString()); // the new last row is not numbered
    }

    void rowBackColor()
    {
        open(4, 4);
        // Row 0 is the header. The call must leave the data cells uncoloured, which the last check
        // of this test confirms on the first data row.
        grid->SetRowBackColor(0, 0xFFFF00);
        grid->SetRowBackColor(2, 0xFFFF00); // cyan: red in the lowest byte
        FlexGrid *g = grid->grid();
        // Colouring a row also moves the current cell, here to the last column of row 2. A caller
        // that needs its old position has to restore it.
        QCOMPARE(grid->Row(), 2);
        QCOMPARE(grid->Col(), 3);
        for (int c = 1; c < 4; ++c)
            QCOMPARE(g->item(1, c - 1)->background().color(), QColor(0, 255, 255));
        // A cell that was not written to may have no item at all, so a null pointer counts as
        // uncoloured too.
        QVERIFY(!g->item(0, 0) || g->item(0, 0)->background().style() == Qt::NoBrush);
    }

    void columnSettingsFollowCols()
    {
        open(3, 4);
        grid->SetColumnLock(2, true);
        grid->SetColumnFilter(3, 2);
        grid->setCols(6);
        QVERIFY(grid->columnLocked(2));
        QCOMPARE(grid->columnFilter(3), 2);
        QVERIFY(!grid->columnLocked(5));
        // Shrinking to 3 leaves columns 0 to 2. The lock on 2 survives, and column 3, whose filter
        // was read just before, is now out of range and throws.
        grid->setCols(3);
        QVERIFY(grid->columnLocked(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid->SetColumnLock(3, true));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid->GetText(9, 1));
    }

    void twoGridsOnOneWindow()
    {
        resetForms();
        auto &f = get<frmTwoGrids>();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        ctlGrid *a = f.grdFirst;
        ctlGrid *b = f.grdSecond;
        auto *ea = a->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        auto *eb = b->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        QCOMPARE(QApplication::focusWidget(), ea);
        // This window sets no key rules, so the letters stay lower case in both grids.
        QTest::keyClicks(ea, "a1");
        QTest::keyClick(ea, Qt::Key_Return);
        QCOMPARE(a->GetText(1, 1), QStringLiteral("a1"));
        QCOMPARE(a->Row(), 2); // one data column: the next row
        QTest::keyClicks(ea, "a2");
        // Into the second grid: the first one stores its entry and closes.
        QTest::mouseClick(b->grid()->viewport(), Qt::LeftButton, {},
                          b->grid()->visualRect(b->grid()->model()->index(0, 0)).center());
        QCOMPARE(a->GetText(2, 1), QStringLiteral("a2"));
        QVERIFY(!ea->isVisible());
        QCOMPARE(QApplication::focusWidget(), eb);
        QTest::keyClicks(eb, "b1");
        QTest::keyClick(eb, Qt::Key_Return);
        QCOMPARE(b->GetText(1, 1), QStringLiteral("b1"));
        // Checked again after the second grid stored b1 at the same position, to show that the two
        // grids share no cell contents.
        QCOMPARE(a->GetText(1, 1), QStringLiteral("a1"));
    }

    void enabledCoversAllParts()
    {
        open();
        grid->setEnabled(false);
        QVERIFY(!grid->Enabled());
        // The editor is hidden at this point but must still report disabled, since the setting
        // applies to the parts inside the control too.
        QVERIFY(!editor->isEnabled());
        grid->setEnabled(true);
        QVERIFY(grid->Enabled());
    }
};

QTEST_MAIN(TestCtlGrid)
#include "test_ctlgrid.moc"
