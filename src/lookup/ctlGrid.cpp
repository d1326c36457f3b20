/*
 * Makes a grid editable with a single text box that is laid over the current cell. A click or key
 * on the grid goes through grdGrid_Click to ShowEntry, which opens the box; Enter, Tab or a focus
 * change leads to storeEntry, which lets the host validate, formats the text and writes the cell.
 * Enter then moves on through MoveToNextCell. Hosts steer by signals whose cancel flag they may
 * set. The flags m_open, m_dirty, m_storing and m_busy keep these paths, which set off one
 * another's focus events, from storing twice.
 */
#include "lookup/ctlGrid.h"
#include "platform/forms/Form.h"

#include "platform/forms/Twips.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <stdexcept>

// The cell editor: keys go to the grid control first; keys it does not use
// never travel up to the grid (which would reopen the editor).
class ctlGridEntry : public QLineEdit {
public:
    ctlGridEntry(ctlGrid *owner, QWidget *parent) : QLineEdit(parent), m_owner(owner) {}
    // The way back to plain text box handling. keyPressEvent sends keys to the grid control, so
    // calling that from there would loop.
    void baseKey(QKeyEvent *e) { QLineEdit::keyPressEvent(e); }

protected:
    // Tab has to be caught here, because QWidget::event uses it to move the focus before
    // keyPressEvent is reached. Shift+Tab, as Backtab or as Tab with Shift, goes backward; Ctrl
    // and Alt combinations pass through.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(e);
            if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
                && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                m_owner->editorTab(ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        m_owner->editorKey(e);
        e->accept();
    }
    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        m_owner->editorFocusIn();
    }

private:
    ctlGrid *m_owner;
};

namespace {

// Gives 13, 8 or 27 for the named keys, else the first character of the key's text, so "A" gives
// 65. Keys without text, such as the arrows, give 0.
int asciiOf(const QKeyEvent *ke)
{
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString t = ke->text();
    return t.isEmpty() ? 0 : t.at(0).unicode();
}

// Whether moving the focus to `w` runs the check of the control being left.
bool causesValidation(QWidget *w)
{
    // The nearest widget that carries the property decides, from the control up to and including
    // its window. Without one the answer is true.
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property("CausesValidation");
        if (v.isValid())
            return v.toBool();
        if (w->isWindow())
            break;
    }
    return true;
}

} // namespace

// Watches the whole application for the grid: the reason of the last focus
// move and the mouse press whose focus move the grid refused.
class ctlGridAppWatch : public QObject {
public:
    explicit ctlGridAppWatch(ctlGrid *grid) : QObject(grid), m_grid(grid) { qApp->installEventFilter(this); }
    ~ctlGridAppWatch() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }
    // The focusChanged signal carries no reason. Qt sends FocusIn before it emits that signal, so
    // onFocusChanged finds the reason of the same move here.
    Qt::FocusReason lastReason = Qt::OtherFocusReason;
    // A QPointer, so it turns null by itself if the widget is destroyed before its release
    // arrives.
    QPointer<QWidget> refusedClick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            lastReason = static_cast<QFocusEvent *>(event)->reason();
            return false;
        case QEvent::KeyPress:
            // The grid takes its keys as typed, ahead of the window's key rules.
            if (watched == m_grid->entry())
                return m_grid->editorKeyFirst(static_cast<QKeyEvent *>(event));
            if (watched == m_grid->grid())
                return m_grid->gridKeyFirst(static_cast<QKeyEvent *>(event));
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            if (!refusedClick)
                return false;
            auto *w = qobject_cast<QWidget *>(watched);
            QWidget *editor = m_grid->entry();
            // Qt moves the focus before it delivers the press, so a refused entry is known by now.
            // The press and its release are swallowed for that widget and its children: clicking a
            // Save button over a bad entry does not save. The release ends the block, and clicks
            // on the editor pass.
            if (w && (w == refusedClick || refusedClick->isAncestorOf(w)) && w != editor
                && !editor->isAncestorOf(w)) {
                if (event->type() == QEvent::MouseButtonRelease)
                    refusedClick = nullptr;
                return true;
            }
            return false;
        }
        default: return false;
        }
    }

private:
    ctlGrid *m_grid;
};

namespace {

// Raised while the control moves the focus itself, so that onFocusChanged and the grid's focus
// filter ignore the move. A counter rather than a flag lets scopes nest.
struct BusyScope {
    explicit BusyScope(int &n) : m_n(n) { ++m_n; }
    ~BusyScope() { --m_n; }
    int &m_n;
};

} // namespace

ctlGrid::ctlGrid(QWidget *parent) : QWidget(parent)
{
    setProperty(forms::CompositeProp, true);
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("grdGrid"));
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    m_grid->setRows(6);
    m_grid->setCols(2);
    m_grid->setFont(QFont(QStringLiteral("Tahoma"), 9));
    m_grid->setTabKeyNavigation(false); // Tab leaves the control
    m_grid->setStyleSheet(QStringLiteral(
        "QTableWidget { background-color: white; }"
        "QHeaderView::section { background-color: rgb(0, 0, 128); color: white; }"
        "QTableCornerButton::section { background-color: rgb(0, 0, 128); }"));
    m_grid->setGeometry(rect());

    // Children of the viewport, so they scroll with the cell they edit.
    m_txt = new ctlGridEntry(this, m_grid->viewport());
    m_txt->setObjectName(QStringLiteral("txtEntry"));
    QFont ef(QStringLiteral("Arial"), 9);
    ef.setBold(true);
    m_txt->setFont(ef);
    m_txt->setFrame(false);
    m_txt->hide();

    m_cmd = new QPushButton(QStringLiteral("..."), m_grid->viewport());
    m_cmd->setObjectName(QStringLiteral("cmdEntry"));
    m_cmd->setFont(ef);
    // Without focus of its own the button does not pull the focus from the editor, so
    // cmdEntry_Click decides when the entry is stored.
    m_cmd->setFocusPolicy(Qt::NoFocus);
    m_cmd->resize(forms::twipsToPixelsX(255), m_cmd->sizeHint().height());
    m_cmd->hide();

    setFocusProxy(m_grid);
    resizeSettings();

    m_grid->installEventFilter(this);
    m_watch = new ctlGridAppWatch(this);
    connect(m_grid, &FlexGrid::Click, this, [this] { grdGrid_Click(); });
    connect(m_cmd, &QPushButton::clicked, this, [this] { cmdEntry_Click(); });
    // textEdited is silent on setText, so text placed by ShowEntry or the host does not count as
    // typed, while a paste does.
    connect(m_txt, &QLineEdit::textEdited, this, [this] { m_dirty = true; });
    // The editor stays over its cell when the columns fit their content.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (m_txt->isVisible())
            placeEntry();
    });
    connect(qApp, &QApplication::focusChanged, this, &ctlGrid::onFocusChanged);
}

ctlGrid::~ctlGrid()
{
    // The children go after this body; their focus changes must not reach
    // a half-destroyed control.
    if (qApp)
        disconnect(qApp, nullptr, this, nullptr);
    m_grid->removeEventFilter(this);
    // Deleted now and not with the other children, because its application-wide filter calls back
    // into this control.
    delete m_watch;
    m_watch = nullptr;
}

QLineEdit *ctlGrid::entry() const
{
    return m_txt;
}

int ctlGrid::checkedCol(int col) const
{
    // The length of m_lock stands for all four setting lists, since resizeSettings sizes them
    // together.
    if (col < 0 || col >= m_lock.size())
        throw std::out_of_range("Invalid Col value");
    return col;
}

// Must follow each change of the column count. Columns that remain keep their settings; new ones
// start unlocked, without a button, blank check or filter.
void ctlGrid::resizeSettings()
{
    const int n = m_grid->Cols();
    m_lock.resize(n, false);
    m_browse.resize(n, false);
    m_blank.resize(n, false);
    m_filter.resize(n, 0);
}

void ctlGrid::setCols(int cols)
{
    m_grid->setCols(cols);
    resizeSettings();
}

int ctlGrid::GetColWidth(int intCol) const
{
    return m_grid->ColWidth(intCol);
}

void ctlGrid::SetColWidth(int intCol, int intWidth)
{
    m_grid->setColWidth(intCol, intWidth);
}

QString ctlGrid::GetText(int intRow, int intCol) const
{
    return m_grid->TextMatrix(intRow, intCol);
}

// With "#" in the top left cell, each write to a data row also writes the row number into column
// 0. Writing "x" to row 3, column 0 of such a grid therefore leaves "3".
void ctlGrid::SetText(int intRow, int intCol, const QString &strText)
{
    m_grid->setTextMatrix(intRow, intCol, strText);
    if (intRow > 0 && m_grid->TextMatrix(0, 0) == QLatin1String("#"))
        m_grid->setTextMatrix(intRow, 0, QString::number(intRow));
}

QString ctlGrid::TextEntry() const
{
    return m_txt->text();
}

// A ValidateEntry handler may call this to replace what was typed, as storeEntry reads the box
// after the signal.
void ctlGrid::setTextEntry(const QString &text)
{
    m_txt->setText(text);
}

void ctlGrid::SetColumnBrowse(int intCol, bool blnBrowse)
{
    m_browse[checkedCol(intCol)] = blnBrowse;
}

void ctlGrid::SetColumnLock(int intCol, bool blnLock)
{
    m_lock[checkedCol(intCol)] = blnLock;
}

void ctlGrid::SetColumnFilter(int intCol, int intFilter)
{
    m_filter[checkedCol(intCol)] = intFilter;
}

void ctlGrid::SetColumns(const ColumnSpec *columns, int count)
{
    for (int c = 0; c < count; ++c) {
        SetText(0, c, QString::fromLatin1(columns[c].header));
        SetColWidth(c, columns[c].width);
        SetColumnLock(c, columns[c].locked);
        // A negative filter leaves the column's present filter as it is.
        if (columns[c].filter >= 0)
            SetColumnFilter(c, columns[c].filter);
    }
}

void ctlGrid::ValidateBlank(int intCol, bool blnAllow)
{
    // True sends an empty entry through ValidateEntry too; false stores it without asking the
    // host.
    m_blank[checkedCol(intCol)] = blnAllow;
}

void ctlGrid::Refresh()
{
    m_grid->viewport()->update();
}

void ctlGrid::setFormatString(const QString &format)
{
    m_grid->setFormatString(format);
    resizeSettings();
}

void ctlGrid::setEnabled(bool enabled)
{
    m_grid->setEnabled(enabled);
    m_txt->setEnabled(enabled);
    m_cmd->setEnabled(enabled);
}

void ctlGrid::SetNextColumn(int Index)
{
    // Good for one move only: MoveToNextCell uses it up and opening the editor clears it, so a
    // host sets it while an entry is being validated or just after.
    m_nextCol = Index;
}

// Drops an open entry without storing it. The focus goes to the grid before the box is hidden,
// since Qt would otherwise pass it to some other widget.
void ctlGrid::hideEntry()
{
    m_open = false;
    if (m_txt->hasFocus()) {
        BusyScope busy(m_busy);
        m_grid->setFocus(Qt::OtherFocusReason);
    }
    m_txt->hide();
    m_cmd->hide();
}

void ctlGrid::renumber()
{
    if (m_grid->TextMatrix(0, 0) != QLatin1String("#"))
        return;
    for (int r = 1; r < m_grid->Rows(); ++r)
        m_grid->setTextMatrix(r, 0, QString::number(r));
}

// The last row is only emptied, so the grid keeps a row to type in; another row is taken out and
// the rest are renumbered.
void ctlGrid::RemoveRow(int intRow)
{
    hideEntry();
    if (intRow == m_grid->Rows() - 1) {
        m_grid->TextMatrix(intRow, 0); // range check
        for (int c = 1; c < m_grid->Cols(); ++c)
            m_grid->setTextMatrix(intRow, c, QString());
        return;
    }
    m_grid->RemoveItem(intRow);
    renumber();
}

void ctlGrid::InsertRow(int Index)
{
    hideEntry();
    m_grid->TextMatrix(Index, 0); // range check
    const int oldLast = m_grid->Rows() - 1;
    m_grid->setRows(m_grid->Rows() + 1);
    // Copies from the bottom up so that no row is overwritten before it has moved. With Index 2
    // and last row 4, row 4 goes to 5, 3 to 4 and 2 to 3. Column 0 stays, which keeps the existing
    // numbers in order.
    for (int r = oldLast; r >= Index; --r)
        for (int c = 1; c < m_grid->Cols(); ++c)
            m_grid->setTextMatrix(r + 1, c, m_grid->TextMatrix(r, c));
    for (int c = 1; c < m_grid->Cols(); ++c)
        m_grid->setTextMatrix(Index, c, QString());
}

void ctlGrid::SetRowBackColor(int intRow, int intColor)
{
    if (intRow == 0 || intRow >= m_grid->Rows())
        return;
    // Red is in the lowest byte, then green, then blue: 0x00FFFF gives red 255, green 255, blue 0.
    const QColor color(intColor & 0xFF, (intColor >> 8) & 0xFF, (intColor >> 16) & 0xFF);
    for (int c = 1; c < m_grid->Cols(); ++c) {
        // The colour is set on the current cell, so the current cell moves along and ends in the
        // last column of this row.
        m_grid->setRow(intRow);
        m_grid->setCol(c);
        m_grid->setCellBackColor(color);
    }
}

void ctlGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(rect());
    if (m_txt->isVisible())
        placeEntry();
}

// Puts the editor (and the button) over the current cell.
void ctlGrid::placeEntry()
{
    const int row = m_grid->Row(), col = m_grid->Col();
    if (row < 1 || col < 1)
        return;
    // Row and Col count the header row and column, the table model does not, hence the minus one
    // on both.
    const QModelIndex index = m_grid->model()->index(row - 1, col - 1);
    // Scrolling comes first, because visualRect gives the cell's place in the present scroll
    // position.
    m_grid->scrollTo(index);
    const QRect cell = m_grid->visualRect(index);
    if (m_browse.value(col)) {
        const int bw = m_cmd->width();
        // The button takes its width from the right end of the cell: a cell of 100 pixels with a
        // button of 17 leaves 83 for the text.
        m_txt->setGeometry(cell.left(), cell.top(), std::max(0, cell.width() - bw), cell.height());
        m_cmd->setGeometry(m_txt->geometry().right() + 1, cell.top(), bw, cell.height());
        m_cmd->show();
        m_cmd->raise();
    } else {
        m_txt->setGeometry(cell);
    }
}

// Step A: open the editor on the current cell.
void ctlGrid::ShowEntry(const QString &strShowText)
{
    // The host may refuse the cell; then the focus returns to the grid and nothing opens.
    // FocusEntry is emitted only for an accepted cell.
    bool cancel = false;
    emit EnterCell(cancel);
    if (cancel) {
        m_open = false;
        if (m_txt->hasFocus()) {
            BusyScope busy(m_busy);
            m_grid->setFocus(Qt::OtherFocusReason);
        }
        m_txt->hide();
        return;
    }
    emit FocusEntry();
    // Read after both signals, so a handler that changes the current cell decides where the editor
    // opens.
    const int row = m_grid->Row(), col = m_grid->Col();
    if (row < 1 || col < 1 || m_lock.value(col)) {
        hideEntry();
        return;
    }
    m_cmd->hide();
    const QTableWidgetItem *item = m_grid->item(row - 1, col - 1);
    const QFont cellFont = item ? item->font() : m_grid->font();
    QFont ef = m_txt->font();
    ef.setFamily(cellFont.family());
    // A font set in pixels reports a point size of -1, which must not be passed on.
    if (cellFont.pointSizeF() > 0)
        ef.setPointSizeF(cellFont.pointSizeF());
    m_txt->setFont(ef);
    placeEntry();
    m_txt->setText(strShowText.isEmpty() ? m_grid->TextMatrix(row, col) : strShowText);
    m_txt->show();
    m_txt->raise();
    m_open = true;
    // Remembered because a later click changes the grid's current cell before the entry is stored.
    m_openRow = row;
    m_openCol = col;
    {
        BusyScope busy(m_busy);
        m_txt->setFocus(Qt::OtherFocusReason);
    }
    // Called directly as well, since a box that already has the focus gets no focus event when it
    // moves to another cell.
    editorFocusIn();
}

void ctlGrid::editorFocusIn()
{
    if (m_busy && !m_txt->isVisible())
        return;
    // Each opening starts unedited and with the whole text selected, so the first character typed
    // replaces it.
    m_open = true;
    m_dirty = false;
    m_nextCol = -1;
    m_lastKey = 0;
    m_txt->selectAll();
}

// Step B: the grid's click routine.
void ctlGrid::grdGrid_Click()
{
    // An entry still open (its leave was not checked) is stored first, so
    // moving on never drops what was typed.
    if (m_open && m_dirty && !m_storing && m_txt->isVisible()) {
        // The entry belongs to the cell it was opened on, whatever the
        // click made current since.
        const int toRow = m_grid->Row(), toCol = m_grid->Col();
        // The cell may be gone by now if rows or columns were removed, hence the range test.
        if (m_openRow >= 1 && m_openRow < m_grid->Rows() && m_openCol >= 1 && m_openCol < m_grid->Cols()) {
            m_grid->setRow(m_openRow);
            m_grid->setCol(m_openCol);
        }
        if (!storeEntry(false)) {
            BusyScope busy(m_busy);
            m_txt->setFocus(Qt::OtherFocusReason);
            return;
        }
        m_grid->setRow(toRow);
        m_grid->setCol(toCol);
    }
    if (m_advancePending) {
        // Cleared before the move, so one Enter advances once. MoveToNextCell and ShowEntry each
        // emit EnterCell, so a host hears of the cell it accepts twice.
        m_advancePending = false;
        MoveToNextCell();
    }
    ShowEntry(QString());
}

void ctlGrid::cmdEntry_Click()
{
    // What was typed is stored before the host browses; a refusal keeps it.
    if (m_open && !storeEntry(false)) {
        BusyScope busy(m_busy);
        m_txt->setFocus(Qt::OtherFocusReason);
        return;
    }
    emit Browse();
    // Reopening reads the cell again, so a value that the Browse handler wrote there shows in the
    // editor.
    ShowEntry(QString());
}

// Step E: the next unlocked cell after the current one.
void ctlGrid::MoveToNextCell()
{
    // With every column locked the inner loop below would never end.
    bool anyOpen = false;
    for (int c = 1; c < m_grid->Cols(); ++c)
        anyOpen = anyOpen || !m_lock.value(c);
    if (!anyOpen)
        return;
    // One before the requested column, as the loop steps first: SetNextColumn(2) starts at 1 and
    // tries column 2 of the same row, then goes on if it is locked.
    int col = m_nextCol >= 0 ? m_nextCol - 1 : m_grid->Col();
    m_nextCol = -1;
    int row = m_grid->Row();
    // A host that refuses every cell would otherwise append rows forever.
    int attempts = (m_grid->Rows() + 2) * m_grid->Cols();
    while (attempts-- > 0) {
        do {
            // Past the last column the search wraps to column 1 of the next row and appends a row
            // at the end. With 6 rows and 4 columns, row 5, column 3 leads to the new row 6,
            // column 1.
            if (col >= m_grid->Cols() - 1) {
                if (row >= m_grid->Rows() - 1)
                    m_grid->setRows(m_grid->Rows() + 1);
                ++row;
                col = 1;
            } else {
                ++col;
            }
        } while (m_lock.value(col));
        m_grid->setRow(row);
        m_grid->setCol(col);
        bool cancel = false;
        emit EnterCell(cancel);
        if (!cancel)
            return;
    }
}

// Step D: store the entry in the current cell.
bool ctlGrid::storeEntry(bool advance)
{
    // A ValidateEntry handler can move the focus, for example with a message box, and so ask for a
    // second store while the first is running.
    if (m_storing)
        return false;
    m_storing = true;
    // Taken before the signal, so a handler that moves the current cell does not redirect the
    // text.
    const int row = m_grid->Row(), col = m_grid->Col();
    if (!m_txt->text().isEmpty() || m_blank.value(col)) {
        bool cancel = false;
        emit ValidateEntry(cancel);
        if (cancel) {
            m_storing = false;
            return false;
        }
    }
    const QString text = m_txt->text();
    QString stored = text;
    const int filter = m_filter.value(col);
    // Only text that parses is rewritten; anything else is stored as typed. For the date filter
    // "1/1/2024" becomes "01/01/2024".
    if ((filter == FilterSigned || filter == FilterUnsigned) && IsNumeric(text)) {
        stored = AmountText(QVariant(text));
    } else if (filter == FilterDate && IsDate(text)) {
        if (const auto d = ParseDateText(text))
            stored = d->toString(QStringLiteral("MM/dd/yyyy"));
    }
    // Checked again because the handler may have removed rows or columns.
    if (row >= 1 && col >= 1 && row < m_grid->Rows() && col < m_grid->Cols())
        SetText(row, col, stored);
    // Closed before AfterValidate goes out, so focus moves made by its handlers do not store a
    // second time. Those handlers already find the new text in the cell.
    m_open = false;
    m_txt->clear();
    m_storing = false;
    emit AfterValidate();
    if (advance) {
        m_advancePending = true;
        grdGrid_Click();
    }
    return true;
}

void ctlGrid::editorKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1)
        emit KeyDownF1();
    int code = asciiOf(event);
    // Arrows, function keys and other keys without text skip the filters and go to the text box.
    if (code == 0) {
        m_txt->baseKey(event);
        return;
    }
    m_lastKey = code;
    if (code == 13) {
        if (!m_open)
            m_open = true;
        storeEntry(true);
        return;
    }
    m_dirty = true;
    QChar ch(code);
    // Spaces and control codes such as Backspace are not filtered.
    if (code > 32) {
        // The host window's rules first, as in its text boxes.
        const unsigned rules = hostKeyRules();
        if (ch == QLatin1Char('\'') && (rules & forms::NoApostrophe))
            return;
        if (rules & forms::UpperCase)
            ch = ch.toUpper();
        const int filter = m_filter.value(m_grid->Col());
        switch (filter) {
        case FilterUpper:
            ch = ch.toUpper();
            break;
        case FilterSigned:
        case FilterUnsigned: {
            const QString allowed = filter == FilterSigned ? QStringLiteral("1234567890.+-")
                                                           : QStringLiteral("1234567890.+");
            if (!allowed.contains(ch))
                return;
            // One decimal point per entry: with "12.5" in the box another point is dropped.
            if (ch == QLatin1Char('.') && m_txt->text().contains(QLatin1Char('.')))
                return;
            break;
        }
        case FilterDate:
            if (!QStringLiteral("1234567890/").contains(ch))
                return;
            break;
        default: break;
        }
    }
    // A changed character no longer matches its key event, so it is inserted directly; insert
    // replaces the selection just as typing does.
    if (ch.unicode() != code) {
        m_txt->insert(QString(ch));
        return;
    }
    m_txt->baseKey(event);
}

// The key rules of the window the grid sits on (the nearest one: a child
// window inside the main window has its own).
unsigned ctlGrid::hostKeyRules() const
{
    QHash<const QWidget *, forms::Form *> roots;
    for (forms::Form *f : forms::loadedForms())
        if (QWidget *root = f->windowIfLoaded())
            roots.insert(root, f);
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (forms::Form *f = roots.value(w))
            return f->keyRules();
    return forms::NoKeyRules;
}

void ctlGrid::editorTab(bool forward)
{
    m_lastKey = 9;
    // A refused entry keeps the focus in the editor.
    if (m_open && !storeEntry(false))
        return;
    QWidget *w = forward ? m_txt->nextInFocusChain() : m_txt->previousInFocusChain();
    while (w && w != m_txt) {
        // Looks for the next visible, enabled tab stop of the same window outside this control.
        // Widgets with a focus proxy are passed over. If the chain comes back to the editor, the
        // focus stays.
        if (w != this && !isAncestorOf(w) && w->window() == window() && w->isVisible()
            && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            break;
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    }
    if (w && w != m_txt)
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void ctlGrid::onFocusChanged(QWidget *old, QWidget *now)
{
    if (m_busy || old == now)
        return;
    // False when the focus goes to another window or leaves the application; the entry then stays
    // open, unstored.
    const bool sameWindow = now && now->window() == window();
    if (old == m_txt && m_open && sameWindow && !m_storing) {
        // The entry is checked and stored as the focus leaves the editor;
        // a refusal keeps the user in it. A control that does not cause
        // validation (Cancel, Close) leaves the entry open as typed.
        if (!causesValidation(now) && !isAncestorOf(now))
            return;
        if (!storeEntry(false)) {
            // Putting the focus back does not stop the click itself, so the watch is told which
            // widget must not receive it.
            if (m_watch->lastReason == Qt::MouseFocusReason)
                m_watch->refusedClick = now;
            BusyScope busy(m_busy);
            m_txt->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The focus left the control: the editor and the button go.
    if (old && isAncestorOf(old) && sameWindow && !isAncestorOf(now) && !m_open) {
        m_txt->hide();
        m_cmd->hide();
    }
}

bool ctlGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid) {
        if (event->type() == QEvent::FocusIn) {
            if (m_busy)
                return false;
            // The first time the grid gets the focus, the editor opens on the current cell without
            // a click.
            if (m_firstFocus) {
                m_firstFocus = false;
                grdGrid_Click();
            } else if (m_advancePending) {
                grdGrid_Click();
            }
            return false;
        }
        return false;
    }
    return false;
}

bool ctlGrid::editorKeyFirst(QKeyEvent *ke)
{
    // Returning true consumes the key before any widget sees it. While gridKeyFirst resends a key,
    // both filters must let it pass.
    if (m_forwarding)
        return false;
    const int key = ke->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab)
        && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        editorTab(key == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
        return true;
    }
    const int code = asciiOf(ke);
    // Enter and characters are taken here, so a default button of the window does not act on them.
    // Backspace and Ctrl codes fall through and arrive later by the editor's own keyPressEvent.
    if (code == 13 || code >= 32) {
        editorKey(ke);
        return true;
    }
    // Esc, function keys and editing keys reach the window as usual.
    return false;
}

bool ctlGrid::gridKeyFirst(QKeyEvent *ke)
{
    if (m_forwarding)
        return false;
    switch (ke->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        // Let the grid move first, then open the editor where it went.
        m_forwarding = true;
        // Without the flag the resent event would come straight back into this filter and recurse
        // without end.
        QCoreApplication::sendEvent(m_grid, ke);
        m_forwarding = false;
        grdGrid_Click();
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    default: break;
    }
    if (ke->key() >= Qt::Key_F1 && ke->key() <= Qt::Key_F35)
        return false;
    const int code = asciiOf(ke);
    // The opened editor has its text selected, so the character typed replaces the cell's content.
    // Enter and Backspace only open the editor, and on a locked or refused cell the key is
    // dropped.
    grdGrid_Click();
    // A character typed on the grid goes into the editor it opened.
    if (code >= 32 && m_txt->isVisible() && m_txt->hasFocus())
        editorKey(ke);
    return true;
}
