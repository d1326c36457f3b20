#include "lookup/frmUtilities.h"

#include "app/AppGlobals.h"
#include "app/ModCompany.h"
#include "app/ModControls.h"
#include "app/ReportRunner.h"
#include "dataaccess/SharedRecordset.h"
#include "lookup/ListTypes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFunctions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidgetItem>
#include <algorithm>

using namespace forms;

namespace {

// Nothing sets the visible-row count the grid width is fitted to, so the
// scroll-bar margin is always given.
constexpr std::int16_t GridVisibleRows = 0;
// Page Up and Page Down move this many rows.
constexpr int PageRows = 22;
// Design sizes (twips).
constexpr int GridLeft = 60;
constexpr int GridDesignWidth = 7000;
constexpr int ClientHeight = 8300;
constexpr int BottomTop = 7410;

bool isPickKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

frmUtilities::frmUtilities()
{
    setKeyPreview(true);
}

void frmUtilities::build()
{
    setCaption(QStringLiteral("Utility Form"));
    setClientSize(GridLeft * 2 + GridDesignWidth, ClientHeight);
    // A page (22 rows) under the header, with room for a scroll bar.
    auto *grid = add<FlexGrid>("Grid1", GridLeft, 60, GridDesignWidth, 7260);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setSelectByRow(true);
    auto *label = add<QLabel>("Label1", "&Search", 120, BottomTop + 30, 700, 255);
    auto *search = add<QLineEdit>("txtSearch", 840, BottomTop, 1950, 315);
    label->setBuddy(search);
    add<QLabel>("lbl1", "Rec. No.", 0, BottomTop + 30, 950, 255);
    add<QLabel>("lblRecNum", "", 0, BottomTop + 30, 1200, 255);
    auto *line = add<QFrame>("Line1", 0, BottomTop + 300, 1200, 15);
    line->setFrameShape(QFrame::HLine);
    auto *ok = add<QPushButton>("cmdOK", "&Ok", 840, BottomTop + 450, 1000, 375);
    auto *exit = add<QPushButton>("cmdExit", "E&xit", 1920, BottomTop + 450, 1000, 375);

    onKeyDown(grid, [this](int &KeyCode, Qt::KeyboardModifiers Shift) { Grid1_KeyDown(KeyCode, Shift); });
    // After the click has made its row current.
    connect(grid, &FlexGrid::Click, this, [this] {
        if (eventsEnabled())
            Grid1_Click();
    });
    onDblClick(grid, [this] { Grid1_DblClick(); });
    connect(grid, &FlexGrid::EnterCell, this, [this] { RefreshPosition(); });
    onGotFocus(search, [this] { SelectAllText(txtSearch); });
    onKeyPress(search, [this](int &KeyAscii) { txtSearch_KeyPress(KeyAscii); });
    onKeyDown(search, [this](int &KeyCode, Qt::KeyboardModifiers) { txtSearch_KeyDown(KeyCode); });
    onClick(ok, [this] { Pick(); });
    onClick(exit, [this] { unload(); });
}

void frmUtilities::ShowRows(std::int16_t listType)
{
    auto &list = get<frmUtilities>();
    SharedRecordset &rs = SearchRecordset();
    list.Grid1->setDataSource(rs.rows());
    rs.close();
    ListType = listType;
    list.showModal();
}

void frmUtilities::Form_Activate()
{
    FlexGrid *g = Grid1;
    move(3000, 1000);
    // Column 0 stops being fixed before the layout, so the header cells the
    // layout makes bold stay bold.
    g->setFixedCols(0);
    ApplyLayout(ListType);
    // The window is as wide as the grid, with a little more room for a
    // wide list's scroll bar.
    const int width = g->Width() + 2 * GridLeft + (g->Cols() > 5 ? 90 : 0);
    setClientSize(width, ClientHeight);
    place(lblRecNum, width - 1500, BottomTop + 30, 1200, 255);
    place(Line1, width - 1500, BottomTop + 300, 1200, 15);
    place(lbl1, width - 2500, BottomTop + 30, 950, 255);
    if (g->Rows() > 1) {
        g->setFixedRows(1);
        SelectRow(1, true);
    }
    CenterForm(window());
    txtSearch->setFocus();
    RefreshPosition();
    m_panColumn = 0;
    m_leftCol = 0;
    QApplication::restoreOverrideCursor();
}

void frmUtilities::ApplyLayout(std::int16_t code)
{
    const ListLayout *l = FindListLayout(code);
    if (!l)
        return;
    FlexGrid *g = Grid1;
    const bool single = g->Rows() <= 2;
    if (l->title) {
        QString title = QString::fromLatin1(single && l->singleTitle ? l->singleTitle : l->title);
        // With no data row there is no key to add.
        if (l->keyInTitle && g->Rows() > 1 && g->Cols() > 1)
            title += UpperTrim(g->TextMatrix(1, 1));
        setCaption(title);
    }
    QList<int> amounts;
    if (l->amountColumn2)
        amounts << 2;
    if (l->amountColumn > 0)
        amounts << l->amountColumn;
    forms::showGridAmounts(g, amounts);
    if (l->headerHeight > 0)
        g->setRowHeight(0, l->headerHeight);
    const QString alignment = QString::fromLatin1(l->alignment);
    if (l->align != ListLayout::Align::Markers)
        g->setFormatString(alignment);
    SetGridHeaders(g, l->cols, QString::fromLatin1(l->headers));
    if (l->boldCompanyHeaders && g->Cols() > 2) {
        const char *const texts[] = {"Company Name", "Acct. No."};
        for (int c = 1; c <= 2; ++c) {
            g->setTextMatrix(0, c, QString::fromLatin1(texts[c - 1]));
            g->setRow(0);
            g->setCol(c);
            g->setCellFontBold(true);
            if (QTableWidgetItem *item = g->horizontalHeaderItem(c))
                item->setTextAlignment(Qt::AlignCenter);
        }
    }
    for (int c = 0; c < int(l->widths.size()) && c < g->Cols(); ++c)
        g->setColWidth(c, l->widths[size_t(c)]);
    if (l->align != ListLayout::Align::FormatOnly && !alignment.isEmpty())
        SetGridAlignment(g, alignment);
    if (l->width == ListLayout::Width::Fit) {
        FitGridWidth(g, std::min(l->widthCols, g->Cols()), GridVisibleRows);
    } else {
        int sum = 0;
        for (int c = 0; c < l->widthCols && c < g->Cols(); ++c)
            sum += g->ColWidth(c);
        g->setWidth(sum + 360);
    }
    if (l->printCaption)
        setCaption(cmdOK, QStringLiteral("&Print"));
}

void frmUtilities::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    if (KeyCode == Qt::Key_Escape) {
        KeyCode = 0;
        unload();
    }
}

void frmUtilities::Form_Unload(bool &)
{
    QApplication::restoreOverrideCursor();
}

void frmUtilities::RefreshPosition()
{
    FlexGrid *g = Grid1;
    setCaption(lblRecNum, VariantToText(g->Row()) + QStringLiteral("  out of  ") + VariantToText(g->Rows() - 1));
}

void frmUtilities::SelectRow(int row, bool toTop)
{
    FlexGrid *g = Grid1;
    if (row < 1 || row >= g->Rows())
        return;
    g->setRow(row);
    g->setCol(0);
    g->setRowSel(row);
    g->setColSel(g->Cols() - 1);
    if (toTop || !g->RowIsVisible(row))
        g->setTopRow(row);
}

int frmUtilities::FindRow(const QString &prefix) const
{
    FlexGrid *g = Grid1.get();
    if (g->Cols() < 2)
        return 0;
    for (int r = 1; r < g->Rows(); ++r)
        if (UpperTrim(g->TextMatrix(r, 1)).startsWith(prefix))
            return r;
    return 0;
}

int frmUtilities::FirstVisibleColumn() const
{
    FlexGrid *g = Grid1.get();
    // Columns of no width share their left edge with the next one: the
    // column last asked for counts while the grid still shows it first.
    const int section = m_leftCol - g->FixedCols();
    if (section >= 0 && section < g->columnCount()
        && g->horizontalHeader()->sectionPosition(section) == g->horizontalScrollBar()->value())
        return m_leftCol;
    const int c = g->columnAt(0);
    return c < 0 ? 0 : c + g->FixedCols();
}

void frmUtilities::SetFirstVisibleColumn(int col)
{
    FlexGrid *g = Grid1;
    m_leftCol = std::clamp(col, 0, std::max(0, g->Cols() - 1));
    const int section = m_leftCol - g->FixedCols();
    if (section < 0)
        return;
    QScrollBar *bar = g->horizontalScrollBar();
    bar->setValue(g->horizontalHeader()->sectionPosition(section));
}

void frmUtilities::Grid1_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift)
{
    FlexGrid *g = Grid1;
    const int limit = ListPanLimit(ListType);
    switch (KeyCode) {
    case Qt::Key_Escape:
        KeyCode = 0;
        unload();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_Up:
        m_panColumn = FirstVisibleColumn();
        m_leftCol = m_panColumn;
        return;
    case Qt::Key_Right:
        if (limit < 0)
            return;
        KeyCode = 0;
        if (m_panColumn < limit)
            SetFirstVisibleColumn(++m_panColumn);
        else
            SetFirstVisibleColumn(limit + 1);
        return;
    case Qt::Key_Left:
        if (limit < 0)
            return;
        KeyCode = 0;
        if (m_panColumn >= 2)
            SetFirstVisibleColumn(--m_panColumn);
        else
            SetFirstVisibleColumn(0);
        return;
    case Qt::Key_Home:
        KeyCode = 0;
        SelectRow(1, true);
        return;
    case Qt::Key_End:
        KeyCode = 0;
        SelectRow(g->Rows() - 1, true);
        return;
    default:
        break;
    }
    if (KeyCode >= Qt::Key_0 && KeyCode <= Qt::Key_Z
        && !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        if (const int r = FindRow(QString(QChar(KeyCode))))
            SelectRow(r, true);
        KeyCode = 0;
        return;
    }
    if (isPickKey(KeyCode)) {
        KeyCode = 0;
        Pick();
    }
}

void frmUtilities::Grid1_Click()
{
    FlexGrid *g = Grid1;
    if (g->Cols() > 1)
        setText(txtSearch, UpperTrim(g->TextMatrix(g->Row(), 1)));
}

void frmUtilities::Grid1_DblClick()
{
    if (Grid1->Row() >= 1)
        Pick();
}

void frmUtilities::txtSearch_KeyPress(int &KeyAscii)
{
    FlexGrid *g = Grid1;
    int key = KeyAscii;
    key = FilterKey(DigitChars() + LetterChars() + QStringLiteral(",.-/ "), key);
    QLineEdit *box = txtSearch;
    const QString before = box->text();
    key = FilterNameKey(before, key);
    KeyAscii = key;
    if (key == 0)
        return;
    // The box as it stands once the key has gone in (a selection is
    // replaced), so the row found always matches what the user sees.
    QString after = before;
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const int length = box->hasSelectedText() ? int(box->selectedText().size()) : 0;
    int found = 0;
    const QChar c(key);
    if (c.isLetter() || c.isDigit() || QStringLiteral("-., ").contains(c)) {
        after.replace(start, length, QString(c));
        found = FindRow(after.toUpper());
    } else if (key == 8) {
        if (length > 0)
            after.remove(start, length);
        else if (start > 0)
            after.remove(start - 1, 1);
        found = after.trimmed().isEmpty() ? 1 : FindRow(after.toUpper());
    } else {
        found = before.trimmed().size() <= 1 ? 1 : FindRow(before.toUpper());
    }
    if (found > 0 && found < g->Rows())
        SelectRow(found, true);
}

void frmUtilities::txtSearch_KeyDown(int &KeyCode)
{
    FlexGrid *g = Grid1;
    const int row = g->Row();
    const int last = g->Rows() - 1;
    int target = -1;
    switch (KeyCode) {
    case Qt::Key_Down:
        if (row < last)
            target = row + 1;
        break;
    case Qt::Key_Up:
        target = row > 2 ? row - 1 : (last >= 1 ? 1 : -1);
        break;
    case Qt::Key_PageUp:
        target = row > PageRows + 2 ? row - PageRows : 1;
        break;
    case Qt::Key_PageDown:
        target = row + PageRows + 1 <= last ? row + PageRows : last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        KeyCode = 0;
        Pick();
        return;
    default:
        RefreshPosition();
        return;
    }
    KeyCode = 0;
    if (target >= 1)
        SelectRow(target, false);
    RefreshPosition();
}

void frmUtilities::Pick()
{
    FlexGrid *g = Grid1;
    const int r = g->Row();
    if (r < 1 || r >= g->Rows())
        return;
    auto column = [g, r](int c) { return c < g->Cols() ? UpperTrim(g->TextMatrix(r, c)) : QString(); };
    const ListPick pick = ListPickOf(ListType);
    switch (pick.kind) {
    case ListPick::Kind::Nothing:
        return;
    case ListPick::Kind::WriteBack: {
        Form *opener = form(QString::fromLatin1(pick.window));
        if (opener && opener->isLoaded())
            if (auto *box = qobject_cast<QLineEdit *>(opener->control(QString::fromLatin1(pick.control))))
                setText(box, column(pick.column));
        unload();
        return;
    }
    case ListPick::Kind::PickPair:
        ListPickFirst = column(1);
        ListPickSecond = column(2);
        unload();
        return;
    case ListPick::Kind::PrintAging:
        PrintAgingSpecification(false);
        return;
    case ListPick::Kind::PrintAgingSummary:
        PrintAgingSpecification(true);
        return;
    case ListPick::Kind::Close:
        unload();
        return;
    }
}

void frmUtilities::PrintAgingSpecification(bool summary)
{
    ReportRunner runner;
    FlexGrid *g = Grid1;
    const QString businessClass = g->Cols() > 2 ? UpperTrim(g->TextMatrix(g->Row(), 2)) : QString();
    QVariantList params = {businessClass, QStringLiteral("01/01/1996"),
                           QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")), QStringLiteral("3")};
    if (summary)
        params << QString();
    const QString folder = ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
    const QString file = folder + (summary ? QStringLiteral("/agingspecification_summary.rpt")
                                           : QStringLiteral("/agingspecification.rpt"));
    try {
        Hourglass busy;
        runner.open(file, params);
        runner.show(false, QStringLiteral("Aging [Specific Company Business Class]"), false, false);
    } catch (const std::exception &e) {
        // A damaged template or a refused data command alike: the list
        // stays open and the user hears why nothing was printed.
        MsgBox(QStringLiteral("The aging specification could not be printed:\n%1").arg(QString::fromUtf8(e.what())),
               MsgStyle{Buttons::OK, Icon::Exclamation}, QStringLiteral("Notification"));
    }
}
