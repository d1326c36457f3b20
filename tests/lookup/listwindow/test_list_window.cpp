// The list window on a small fresh database: its face for every list type,
// the keys of the search box and the grid, panning, and what a pick hands
// back to the window that opened it.

#include "tests/lookup/listwindow/ListOpener.h"
#include "tests/support/LastReport.h"
#include "tests/support/FixtureDatabase.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "lookup/ListTypes.h"
#include "lookup/frmUtilities.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ForgetLastReport;
using testsupport::LastReport;

using namespace forms;
using listtest::ListOpener;
using listtest::opener;

namespace {

// Rows of `fields` fields: row r, field c reads "r<r>c<c>".
std::vector<QVariantList> madeRows(int rows, int fields)
{
    // Both counters start at 1 so that a value names its own grid cell: row 0 holds the headers
    // and column 0 is hidden. Grid cell (2, 3) therefore reads r2c3.
    std::vector<QVariantList> out;
    for (int r = 1; r <= rows; ++r) {
        QVariantList row;
        for (int c = 1; c <= fields; ++c)
            row << QStringLiteral("r%1c%2").arg(r).arg(c);
        out.push_back(row);
    }
    return out;
}

QStringList fieldNames(int fields)
{
    // Numbered from 1 like the made rows, so a header that still reads Field3 shows that the
    // layout gave grid column 3 no name of its own.
    QStringList out;
    for (int c = 1; c <= fields; ++c)
        out << QStringLiteral("Field%1").arg(c);
    return out;
}

// Binds the rows as an opener would and shows the list modally; `drive`
// runs while it is open and must close it or leave it to the script.
void showList(std::int16_t code, const QStringList &columns, const std::vector<QVariantList> &rows,
              const std::function<void(frmUtilities &)> &drive)
{
    // The script lives only for this call, and its handler has to be in place before showModal. A
    // failed check inside drive returns from drive alone, so the unload below still closes the
    // list.
    ModalScript modal;
    modal.on(QStringLiteral("frmUtilities"), [&](Form &w) {
        drive(static_cast<frmUtilities &>(w));
        if (w.isLoaded())
            w.unload();
    });
    // Binding comes before ListType and showModal, because the caption and the record label depend
    // on the rows as well as on the type.
    auto &list = get<frmUtilities>();
    list.Grid1->setDataSource(columns, rows);
    ListType = code;
    list.showModal();
}

// Starts at column 1, since column 0 has no width and its header is never seen.
QString headers(FlexGrid *g)
{
    QStringList out;
    for (int c = 1; c < g->Cols(); ++c)
        out << g->TextMatrix(0, c);
    return out.join(QLatin1Char('|'));
}

// Sends the key straight to the widget given. Tests of the grid's own keys still call setFocus
// first.
void key(QWidget *w, Qt::Key k, int times = 1, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(w, k, m);
}

} // namespace

class TestListWindow : public QObject {
    Q_OBJECT
    testsupport::FixtureDatabase database;

private slots:
    // Runs before each test and each data row. It closes the shared search recordset, so a later
    // check that it is closed speaks only of what the test itself did. ProgramFolder is not reset
    // here; a test that sets it has to clear it.
    void init()
    {
        resetForms();
        ForgetLastReport();
        listtest::registerOpeners();
        ListType = 0;
        database.fresh(QStringLiteral("list"), listtest::Companies);
        SearchRecordset().close();
    }

    // Every code the list knows, and a few faces in full.
    void everyListTypeIsKnown()
    {
        // 77 with 901, the posted deductions a cancellation picks from.
        QCOMPARE(int(KnownListTypes().size()), 77);
    }

    // Each row gives a list type, how many made rows to bind and the face expected. The row count
    // matters because some titles change with it: type 2 reads Discharge Notice for one row and
    // List of Discharge Notices for two.
    void faces_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("headers");
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<QString>("ok");
        const QString charges = QStringLiteral("Date|Dept.|Ref. No.|Amount|Code|Description|Qty.|Encoder|Room");
        QTest::newRow("14000 companies") << 14000 << 7 << "List of Companies" << "Company Name|Acct. No." << 5510 << "&Ok";
        QTest::newRow("20005 companies") << 20005 << 2 << "List of Companies" << "Name|Code" << 5310 << "&Ok";
        QTest::newRow("14200 classes") << 14200 << 2 << "List of Business Classes" << "Name|Code" << 5310 << "&Ok";
        // The layout names two of its three columns, so the third keeps the name of the bound
        // field.
        QTest::newRow("4001 keeps its third header") << 4001 << 2 << "List of Zip Codes" << "Town|Province|Field3"
                                                     << 5510 << "&Ok";
        QTest::newRow("2 one row") << 2 << 1 << "Discharge Notice"
                                   << "Name of Patient|Adm. No.|Sent By|Room|Date                     Time|Proc. By"
                                   << 11810 << "&Ok";
        QTest::newRow("2 two rows") << 2 << 2 << "List of Discharge Notices"
                                    << "Name of Patient|Adm. No.|Sent By|Room|Date                     Time|Proc. By"
                                    << 11810 << "&Ok";
        QTest::newRow("3 one row") << 3 << 1 << "Room Rate" << "Room No.|Rate                    |Class|Station"
                                   << 5810 << "&Ok";
        // The reference in the title comes from the first cell of the first row, r1c1, put in
        // capitals.
        QTest::newRow("4 charge slips") << 4 << 3 << "Charge Slips with Reference #R1C1"
                                        << "Ref. No.|Amount|Check #|Hosp. #|Adm. #|By|RBy|Date / Time|Dept.|Item|Description"
                                        << 10110 << "&Print";
        QTest::newRow("4 one charge slip") << 4 << 1 << "Charge Slip with Reference #R1C1"
                                           << "Ref. No.|Amount|Check #|Hosp. #|Adm. #|By|RBy|Date / Time|Dept.|Item|Description"
                                           << 10110 << "&Print";
        // The width is the sum of the leading columns only, not of all nine; the rest are reached
        // by panning.
        QTest::newRow("10 sum of seven") << 10 << 3 << "Utility Form" << charges << 10160 << "&Ok";
        QTest::newRow("80 sum of six") << 80 << 3 << "Patients Account Status Sorted by Account Balance"
                                       << "Patient Name|Adm. No.|HNO|Adm. Date|Adm. Time|Room|Doctor|Payment|Balance|Acct. No.|Room Rate"
                                       << 9160 << "&Ok";
        QTest::newRow("11 format only") << 11 << 2 << "History of Room Accomodation" << "Date|Time|Old|New|Old Room Rate"
                                        << 6210 << "&Ok";
        // With no layout for the type, all twelve bound fields show under their own names and the
        // grid keeps its designed width of 7000.
        QTest::newRow("500 no layout") << 500 << 2 << "Utility Form"
                                       << "Field1|Field2|Field3|Field4|Field5|Field6|Field7|Field8|Field9|Field10|Field11|Field12"
                                       << 7000 << "&Ok";
        QTest::newRow("900 keys only") << 900 << 2 << "Utility Form"
                                       << "Field1|Field2|Field3|Field4|Field5|Field6|Field7|Field8|Field9|Field10|Field11|Field12"
                                       << 7000 << "&Ok";
    }
    void faces()
    {
        QFETCH(int, code);
        QFETCH(int, rows);
        QFETCH(QString, title);
        QFETCH(QString, headers);
        QFETCH(int, gridWidth);
        QFETCH(QString, ok);
        // Twelve fields are bound for every type, more than a layout shows, so the headers also
        // prove that surplus columns are cut off.
        showList(std::int16_t(code), fieldNames(12), madeRows(rows, 12), [&](frmUtilities &f) {
            FlexGrid *g = f.Grid1;
            QCOMPARE(f.caption(), title);
            // The :: is needed because the fetched variable headers hides the function of that
            // name.
            QCOMPARE(::headers(g), headers);
            // A grid left as designed keeps its width, to the pixel.
            QVERIFY2(qAbs(g->Width() - gridWidth) < 15, qPrintable(QString::number(g->Width())));
            QCOMPARE(Caption(f.cmdOK), ok);
            QCOMPARE(g->Row(), 1);
            QCOMPARE(Caption(f.lblRecNum), QStringLiteral("1  out of  %1").arg(rows));
            // The search box has the focus from the start, so the user can type a name without
            // clicking first.
            QCOMPARE(f.window()->focusWidget(), static_cast<QWidget *>(f.txtSearch.get()));
            // The list is never narrower than its grid.
            QVERIFY(f.width() > g->Width());
        });
    }

    // The rules every face follows, over the whole table.
    void everyFace()
    {
        // Walks the same table the window reads, so a layout added there is tested without a new
        // row here. One layout may serve several list types, and each is opened on its own.
        for (const ListLayout &l : ListLayouts()) {
            for (std::int16_t code : l.codes) {
                showList(code, fieldNames(12), madeRows(3, 12), [&](frmUtilities &f) {
                    // These are not data rows, so each check carries the list type in its message;
                    // otherwise a failure would not say which list it came from.
                    const QByteArray where = QByteArray::number(code);
                    FlexGrid *g = f.Grid1;
                    QVERIFY2(g->Cols() == l.cols, where);
                    QVERIFY2(g->ColWidth(0) == 0, where);
                    int sum = 0;
                    // The width of each column is checked, but only columns below widthCols enter
                    // the sum that sets the grid's width.
                    for (int c = 0; c < l.cols; ++c) {
                        QVERIFY2(g->ColWidth(c) == l.widths[size_t(c)], where);
                        if (c < l.widthCols)
                            sum += l.widths[size_t(c)];
                    }
                    // The grid is wider than its columns by 310 for a Fit layout and by 360 for
                    // the others: a sum of 5000 gives 5310 or 5360.
                    QVERIFY2(g->Width() == sum + (l.width == ListLayout::Width::Fit ? 310 : 360), where);
                    // Once the bars are gone, character c is the mark of column c: "<|>" becomes
                    // "<>", column 0 left and column 1 right. This needs exactly one mark for each
                    // column, counted from the hidden column 0.
                    const QString align = QString::fromLatin1(l.alignment).remove(QLatin1Char('|'));
                    for (int c = 0; c < align.size() && c < g->Cols(); ++c) {
                        // A mark that is neither < nor > counts as centred.
                        const int want = align[c] == QLatin1Char('<')   ? FlexGrid::AlignLeftCenter
                                         : align[c] == QLatin1Char('>') ? FlexGrid::AlignRightCenter
                                                                        : FlexGrid::AlignCenterCenter;
                        QVERIFY2(g->ColAlignment(c) == want, where + " column " + QByteArray::number(c));
                    }
                    // Only the beginning is compared, because a caption may go on with a value
                    // from the rows, as the charge slips' does with the reference. A layout
                    // without a title leaves Utility Form.
                    if (l.title)
                        QVERIFY2(f.caption().startsWith(QString::fromLatin1(l.title)), where);
                    else
                        QVERIFY2(f.caption() == QStringLiteral("Utility Form"), where);
                });
            }
        }
    }

    void boldCompanyHeaders()
    {
        showList(29, fieldNames(2), madeRows(2, 2), [](frmUtilities &f) {
            FlexGrid *g = f.Grid1;
            QCOMPARE(::headers(g), QStringLiteral("Company Name|Acct. No."));
            // CellFontBold speaks of the current cell, so row 0 and the column have to be selected
            // before it is read.
            for (int c = 1; c <= 2; ++c) {
                g->setRow(0);
                g->setCol(c);
                QVERIFY(g->CellFontBold());
            }
        });
    }

    void roomRatesAsAmounts()
    {
        // The second rate has blanks around it and one decimal: it must come out trimmed, grouped
        // and with two decimals. The third is no number and must stay as it is.
        const std::vector<QVariantList> rows = {{"101", "1500", "A"}, {"102", " 1234567.5 ", "B"}, {"103", "n/a", "C"}};
        showList(3, {"Room", "Rate", "Class"}, rows, [](frmUtilities &f) {
            FlexGrid *g = f.Grid1;
            QCOMPARE(f.caption(), QStringLiteral("Room Rates"));
            QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("1,500.00"));
            QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("1,234,567.50"));
            QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("n/a"));
            // A second activation reads its own amounts back unchanged.
            f.ApplyLayout(3);
            QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("1,500.00"));
        });
    }

    // Paging keys of the search box on thirty rows.
    void pagingKeys_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("page up from 24") << 24 << int(Qt::Key_PageUp) << 1;
        QTest::newRow("page up from 25") << 25 << int(Qt::Key_PageUp) << 3;
        QTest::newRow("page down from 5") << 5 << int(Qt::Key_PageDown) << 27;
        QTest::newRow("page down near the end") << 8 << int(Qt::Key_PageDown) << 30;
        QTest::newRow("up from 2") << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("up from 1") << 1 << int(Qt::Key_Up) << 1;
        QTest::newRow("up from 10") << 10 << int(Qt::Key_Up) << 9;
        QTest::newRow("down from 29") << 29 << int(Qt::Key_Down) << 30;
        QTest::newRow("down at the end") << 30 << int(Qt::Key_Down) << 30;
    }
    void pagingKeys()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        // Replaces the seven companies from init, which are too few to page through.
        database.fresh(QStringLiteral("many"), listtest::ManyCompanies);
        ModalScript modal;
        modal.on(QStringLiteral("frmUtilities"), [&](Form &w) {
            auto &f = static_cast<frmUtilities &>(w);
            FlexGrid *g = f.Grid1;
            // Thirty companies and the header row.
            QCOMPARE(g->Rows(), 31);
            // Sets the starting row directly, so that only the key under test has to move the
            // list.
            g->setRow(from);
            ::key(f.txtSearch, Qt::Key(key));
            QCOMPARE(g->Row(), to);
            if (to != from) { // a move selects the whole row
                QCOMPARE(g->RowSel(), to);
                QCOMPARE(g->ColSel(), g->Cols() - 1);
            }
            // Being current is not enough: the grid must also have scrolled the row into view,
            // even where the key did not move it.
            QVERIFY(g->RowIsVisible(to));
            QCOMPARE(Caption(f.lblRecNum), QStringLiteral("%1  out of  30").arg(to));
            w.unload();
        });
        opener("frmAgingOptions").load();
        opener("frmAgingOptions").cmdHelp1_Click(14000);
        // The checks above run only if the list really opened; this fails the test if it did not.
        QCOMPARE(modal.shown(), QStringList{"frmUtilities"});
    }

    void oneRowStaysPut()
    {
        // With a single row each key must end where it began. The letter A does match ACME, but
        // that is row 1 itself.
        showList(14100, {"Company", "AccountNum"}, {{"ACME", "C1"}}, [](frmUtilities &f) {
            FlexGrid *g = f.Grid1;
            for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
                key(f.txtSearch, k);
            g->setFocus();
            for (Qt::Key k : {Qt::Key_Home, Qt::Key_End, Qt::Key_A})
                key(g, k);
            QCOMPARE(g->Row(), 1);
            QCOMPARE(Caption(f.lblRecNum), QStringLiteral("1  out of  1"));
            key(g, Qt::Key_Return); // 14100 has no pick: the list stays
            QVERIFY(f.isLoaded());
        });
    }

    void homeEndAndLetters()
    {
        ModalScript modal;
        modal.on(QStringLiteral("frmUtilities"), [](Form &w) {
            auto &f = static_cast<frmUtilities &>(w);
            FlexGrid *g = f.Grid1;
            g->setFocus();
            key(g, Qt::Key_End);
            QCOMPARE(g->Row(), 7);
            QCOMPARE(Caption(f.lblRecNum), QStringLiteral("7  out of  7"));
            key(g, Qt::Key_Home);
            QCOMPARE(g->Row(), 1);
            key(g, Qt::Key_S);
            // S finds the first company that begins with it, row 4 of the seven, ahead of SANTOS
            // HARDWARE and SMART TELECOM.
            QCOMPARE(g->Row(), 4); // "SAN MIGUEL CORP " read trimmed
            // Z with Shift is not taken as a search letter, so the row stays at 4; the plain key
            // below goes to ZETA FOODS in row 7.
            key(g, Qt::Key_Z, 1, Qt::ShiftModifier);
            QCOMPARE(g->Row(), 4);
            key(g, Qt::Key_Z);
            QCOMPARE(g->Row(), 7);
            key(g, Qt::Key_Q); // no company begins with Q
            QCOMPARE(g->Row(), 7);
            key(g, Qt::Key_Escape);
            QVERIFY(!w.isLoaded());
        });
        opener("frmAgingOptions").load();
        opener("frmAgingOptions").cmdHelp1_Click(14000);
    }

    // Follows one search through the box. Each key changes the text first and then the row, which
    // goes to the first company beginning with the whole text and stays where it is when none
    // does.
    void typingSearch()
    {
        ModalScript modal;
        modal.on(QStringLiteral("frmUtilities"), [](Form &w) {
            auto &f = static_cast<frmUtilities &>(w);
            FlexGrid *g = f.Grid1;
            QLineEdit *box = f.txtSearch;
            QTest::keyClicks(box, ",");
            QTest::keyClicks(box, " ");
            QCOMPARE(box->text(), QString()); // no leading comma or blank
            QTest::keyClicks(box, "s");
            QCOMPARE(box->text(), QStringLiteral("S"));
            QCOMPARE(g->Row(), 4);
            // The box now reads SM, so the search goes by both letters; M alone would match no
            // company.
            QTest::keyClicks(box, "m");
            QCOMPARE(g->Row(), 6); // SMART TELECOM
            QTest::keyClicks(box, "q"); // nothing begins with SMQ: the row stays
            QCOMPARE(g->Row(), 6);
            QCOMPARE(Caption(f.lblRecNum), QStringLiteral("6  out of  7"));
            // Starts a new search; typed on top of SMQ, the next letters would match nothing.
            box->clear();
            QTest::keyClicks(box, "SANT");
            QCOMPARE(g->Row(), 5);
            // Backspace searches again with the shorter text, so the row can move back up: SANT
            // stands on row 5, SAN on row 4.
            key(box, Qt::Key_Backspace);
            QCOMPARE(box->text(), QStringLiteral("SAN"));
            QCOMPARE(g->Row(), 4); // SAN as the box now reads
            key(box, Qt::Key_Backspace, 2);
            QCOMPARE(box->text(), QStringLiteral("S"));
            // Emptying the box returns the list to its first row.
            key(box, Qt::Key_Backspace);
            QCOMPARE(g->Row(), 1);
            QTest::keyClicks(box, "D,,x");
            QCOMPARE(box->text(), QStringLiteral("D,X")); // one comma only
            // Space presses the button as a user at the keyboard would, and the list closes
            // without a pick.
            key(f.cmdExit, Qt::Key_Space);
            QVERIFY(!w.isLoaded());
        });
        opener("frmAgingOptions").load();
        opener("frmAgingOptions").cmdHelp1_Click(14000);
    }

    // PanColumn trails LeftCol by one after moving right: LeftCol 5 goes with PanColumn 4. The
    // first Left therefore goes from 5 to 3, not to 4, and four presses undo the five that moved.
    void panningType10()
    {
        showList(10, fieldNames(9), madeRows(3, 9), [](frmUtilities &f) {
            FlexGrid *g = f.Grid1;
            g->setFocus();
            QList<int> right, left;
            for (int i = 0; i < 6; ++i) {
                key(g, Qt::Key_Right);
                right << f.LeftCol();
            }
            // The sixth press changes nothing, as 5 is the last position for this type.
            QCOMPARE(right, (QList<int>{1, 2, 3, 4, 5, 5}));
            QCOMPARE(f.PanColumn(), 4);
            QVERIFY(g->horizontalScrollBar()->value() > 0);
            for (int i = 0; i < 4; ++i) {
                key(g, Qt::Key_Left);
                left << f.LeftCol();
            }
            QCOMPARE(left, (QList<int>{3, 2, 1, 0}));
            // LeftCol and the scroll bar are separate values, so the test makes sure the grid
            // itself is back at its left edge too.
            QCOMPARE(g->horizontalScrollBar()->value(), 0);
        });
    }

    void panningType4()
    {
        showList(4, fieldNames(11), madeRows(2, 11), [](frmUtilities &f) {
            FlexGrid *g = f.Grid1;
            g->setFocus();
            // Nine presses, one more than the eight positions, to show that panning stops at 8.
            for (int i = 0; i < 9; ++i)
                key(g, Qt::Key_Right);
            QCOMPARE(f.LeftCol(), 8);
            QCOMPARE(f.PanColumn(), 7);
            QCOMPARE(g->RowHeight(0), 270);
        });
    }

    // The pick on the row a key found, into the opener's box.
    void pickWritesBack_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("written");
        QTest::newRow("14000 account") << 14000 << "SM" << "frmAgingOptions" << "txtFirstCompany" << "C006";
        QTest::newRow("14200 class") << 14200 << "P" << "frmAgingOptions" << "txtClassification" << "PERSONAL";
        // The movement window gets the account number too: two companies
        // may share a name.
        QTest::newRow("20005 company") << 20005 << "SAN" << "frmMovementOptions" << "txtFirstCompany" << "C004";
    }
    void pickWritesBack()
    {
        QFETCH(int, code);
        QFETCH(QString, typed);
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, written);
        ModalScript modal;
        modal.on(QStringLiteral("frmUtilities"), [&](Form &w) {
            auto &f = static_cast<frmUtilities &>(w);
            QTest::keyClicks(f.txtSearch, typed);
            // Return in the search box picks the current row, with no need to move to the grid
            // first, and closes the list.
            key(f.txtSearch, Qt::Key_Return);
            QVERIFY(!w.isLoaded());
        });
        // The temporary from toLatin1 lives until the end of this statement, long enough for
        // opener to look the window up.
        ListOpener &o = opener(window.toLatin1().constData());
        o.load();
        // Classes have a button of their own; both company lists go through cmdHelp1_Click. The
        // movement box is still empty here, so that list is not narrowed before SAN is typed.
        if (code == 14200)
            o.cmdHelp3_Click();
        else
            o.cmdHelp1_Click(std::int16_t(code));
        QCOMPARE(modal.shown(), QStringList{"frmUtilities"});
        QCOMPARE(Text(o.control(box)), written);
        // The opener leaves the shared recordset open for the list, and it has to be closed once
        // the pick is done.
        QVERIFY(!SearchRecordset().isOpen());
    }

    // The box holds S with blanks around it. The opener trims it and searches by it, so the list
    // starts with three companies instead of seven, and the pick then overwrites the S with C005.
    void movementListFollowsItsBox()
    {
        ModalScript modal;
        modal.on(QStringLiteral("frmUtilities"), [](Form &w) {
            auto &f = static_cast<frmUtilities &>(w);
            QCOMPARE(f.Grid1->Rows(), 4); // the three companies beginning with S
            // Model rows start at 0 without the header, so index(1, 1) is the second company,
            // SANTOS HARDWARE, in the first visible column. The point is in viewport coordinates,
            // so the clicks have to go to the viewport.
            const QPoint second = f.Grid1->visualRect(f.Grid1->model()->index(1, 1)).center();
            QTest::mouseClick(f.Grid1->viewport(), Qt::LeftButton, {}, second);
            // A single click only copies the name into the search box; the double click that
            // follows makes the pick.
            QCOMPARE(Text(f.txtSearch), QStringLiteral("SANTOS HARDWARE"));
            QTest::mouseDClick(f.Grid1->viewport(), Qt::LeftButton, {}, second);
        });
        ListOpener &o = opener("frmMovementOptions");
        o.load();
        setText(o.txtFirstCompany, QStringLiteral(" S "));
        o.cmdHelp1_Click(20005);
        QCOMPARE(Text(o.txtFirstCompany), QStringLiteral("C005"));
    }

    // A type without a pick must ignore Return and stay open. The types that close do so here
    // without an opener window, since showList binds the rows itself.
    void picksThatStayOrClose_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("closes");
        QTest::newRow("14100 nothing") << 14100 << false;
        QTest::newRow("500 nothing") << 500 << false;
        QTest::newRow("10 closes") << 10 << true;
        QTest::newRow("428 closes") << 428 << true;
        QTest::newRow("900 closes") << 900 << true;
    }
    void picksThatStayOrClose()
    {
        QFETCH(int, code);
        QFETCH(bool, closes);
        // These are globals, so they are emptied first; a value left by an earlier pick could
        // otherwise pass for this one.
        ListPickFirst.clear();
        ListPickSecond.clear();
        showList(std::int16_t(code), {"Name", "Code"}, {{"alpha ", "a1"}, {"beta", " b2 "}}, [&](frmUtilities &f) {
            FlexGrid *g = f.Grid1;
            g->setFocus();
            // End moves to the second row, so the pick must come from the current row and not
            // simply from the first.
            key(g, Qt::Key_End);
            key(g, Qt::Key_Return);
            QCOMPARE(!f.isLoaded(), closes);
        });
        // Type 900 hands its pick back through the two globals, trimmed and in capitals: "beta"
        // and " b2 " arrive as BETA and B2.
        if (code == 900) {
            QCOMPARE(ListPickFirst, QStringLiteral("BETA"));
            QCOMPARE(ListPickSecond, QStringLiteral("B2"));
        }
    }

    // With nothing to pick, OK must leave the list open. The label counts from 0 here, not from 1
    // as it does with rows.
    void noRowsNoPick()
    {
        showList(14000, {"Company", "AccountNum"}, {}, [](frmUtilities &f) {
            QCOMPARE(Caption(f.lblRecNum), QStringLiteral("0  out of  0"));
            f.cmdOK->click();
            QVERIFY(f.isLoaded());
        });
    }

    // A damaged template of the hospital's own in the program folder: the
    // user hears why nothing was printed and the list stays open.
    void agingSpecificationDamagedTemplate()
    {
        // The folder and the template in it are deleted when the test ends.
        QTemporaryDir folder;
        QFile damaged(folder.filePath(QStringLiteral("agingspecification.rpt")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("band nowhere x=\n");
        // Closing writes the text out to disk before the report code opens the file.
        damaged.close();
        ProgramFolder = folder.path();
        // Has to exist before the list opens, so that it receives the message box and keeps its
        // text for the checks below.
        ScriptedUi ui;
        showList(20002, {"Name", "Code"}, {{"CORPORATE", "C"}}, [](frmUtilities &f) {
            f.cmdOK->click();
            QVERIFY(f.isLoaded()); // a print leaves the list open
        });
        // The setting is global and init leaves it alone, so later tests would otherwise look for
        // their templates in a deleted folder.
        ProgramFolder.clear();
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().text.startsWith(QStringLiteral("The aging specification could not be printed")));
        // Holds only because init forgot the last report; one left from an earlier test would
        // still be found here.
        QVERIFY(!LastReport());
    }

    void emptyCompanyFileOpensNoList()
    {
        // Builds the database without any companies, so the opener's search finds no record and
        // takes its early return.
        database.fresh(QStringLiteral("none"), "SELECT 1;");
        ScriptedUi ui;
        // Has no handler on purpose: it is there to record whether any window was shown modally.
        ModalScript modal;
        opener("frmAgingOptions").load();
        opener("frmAgingOptions").cmdHelp1_Click(14000);
        QVERIFY(modal.shown().isEmpty());
        QCOMPARE(ui.texts(), QStringList{"The company build file has no record. You may contact your local EDP for support."});
        // On this path the opener itself closes the recordset, as no list ever opens to do it.
        QVERIFY(!SearchRecordset().isOpen());
    }
};

QTEST_MAIN(TestListWindow)
#include "test_list_window.moc"
