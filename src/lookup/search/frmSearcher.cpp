#include "lookup/search/frmSearcher.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ModZEVA.h"
#include "app/TopServices.h"
#include "lookup/search/SearchImages.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListCells.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

using namespace forms;

const QString frmSearcher::HintText = QStringLiteral(
    "Enter the Name (Last, First, Middle), Admission No. OR Hospital No. (prefixed by an H)");

namespace {

struct Column {
    const char *header;
    int width;
    const char *field;
};
const Column kColumns[] = {
    {"Hosp #", 1000, "HospNum"},         {"Adm #", 1000, "IDNum"},
    {"Last Name", 1550, "LastName"},     {"First Name", 1550, "FirstName"},
    {"Middle Name", 1550, "MiddleName"}, {"Adm Date", 1200, "AdmDate"},
    {"Disc. Date", 1200, "dcrDate"},     {"Billing Date", 1200, "BillingDate"},
    {"Acct #", 1000, "AccountNum"},      {"Payer", 2600, "Company"},
};
constexpr int kColumnCount = int(std::size(kColumns));
constexpr int kImageRole = Qt::UserRole + 1;

const int kFrame1Height = 615;

// Calls a function for the right button pressed on a widget.
class RightButtonFilter : public QObject {
public:
    RightButtonFilter(QObject *parent, std::function<void(const QPoint &)> f)
        : QObject(parent), m_f(std::move(f)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(e);
            if (me->button() == Qt::RightButton) {
                m_f(me->globalPosition().toPoint());
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void(const QPoint &)> m_f;
};

// An item of the main window by name: a registered control, an object of
// that name in its window, or a toolbar action whose "Key" is the name.
QObject *mainItem(Form &main, const QString &name)
{
    if (QObject *o = main.control(name))
        return o;
    QWidget *root = main.windowIfLoaded();
    if (!root)
        return nullptr;
    if (QObject *o = root->findChild<QObject *>(name))
        return o;
    const auto actions = root->findChildren<QAction *>();
    for (QAction *a : actions)
        if (a->property("Key").toString() == name)
            return a;
    return nullptr;
}

int digits(const QString &t, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const ushort c = t.at(i).unicode();
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

int fieldIndex(const db::Recordset &rs, const QString &name)
{
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isDateColumn(int column) { return column >= 5 && column <= 7; }

// The server's date-time text ("yyyy-MM-dd hh:mm:ss[.zzz]") as a date
// without its time; empty when the value is not in that form.
QString serverDateOnly(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString t = value.toString();
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-')
        || (t.size() > 10 && t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T')))
        return {};
    const int y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2);
    if (y < 100 || !QDate::isValid(y, mo, d))
        return {};
    return DateText(QDate(y, mo, d));
}

} // namespace

// The rows of one search, read in place by the list's rows: a row's cells
// are made when the list shows them, and each column's sort keys once, at
// its first sort.
struct SearchRows {
    db::Recordset rs;
    const srv::Rows *rows = nullptr;
    int fields[kColumnCount];
    int typeField = -1;
    int sortColumn = 1;
    std::vector<forms::SortKey> keys[kColumnCount];
    // Rows read again since the search (a visit changed meanwhile): the
    // columns' values, then the patient type.
    std::unordered_map<int, std::array<srv::Cell, kColumnCount + 1>> reread;

    QVariant raw(int row, int column) const
    {
        if (const auto again = reread.find(row); again != reread.end())
            return again->second[size_t(column)].toVariant();
        const int f = fields[column];
        return f < 0 ? QVariant() : (*rows)[size_t(row)].value(f);
    }
    // The value itself, not a copy; nullptr for a column the result lacks.
    const srv::Cell *at(int row, int column) const
    {
        if (!reread.empty())
            if (const auto again = reread.find(row); again != reread.end())
                return &again->second[size_t(column)];
        const int f = fields[column];
        const srv::RowView r = (*rows)[size_t(row)];
        return f < 0 || f >= r.size() ? nullptr : &r.at(f);
    }
    QString text(int row, int column) const
    {
        const QVariant v = raw(row, column);
        if (isDateColumn(column)) {
            if (v.isNull())
                return {};
            const QString d = serverDateOnly(v);
            if (!d.isEmpty())
                return d;
            if (v.typeId() == QMetaType::QDateTime)
                return DateText(v.toDateTime().date());
        }
        return frmSearcher::CellText(v);
    }
    // The text a cell sorts by and, but in the date columns, shows: a text
    // the list shows as it is (all but the server's date-times) shares the
    // row's block; anything else is made from the value.
    QString keyText(int row, int column) const { return keyText(at(row, column), row, column); }
    QString keyText(const srv::Cell *v, int row, int column) const
    {
        return showsAsStored(v, column) ? v->toString() : text(row, column);
    }
    // Whether the cell's text is its key text as it lies (not a date-time
    // the list shows as a date).
    static bool showsAsStored(const srv::Cell *v, int column)
    {
        if (!v || !v->isText())
            return false;
        const qsizetype n = v->textView().size();
        return isDateColumn(column) || n < 19 || n > 23;
    }
    bool inPatient(int row) const
    {
        if (const auto again = reread.find(row); again != reread.end())
            return again->second[kColumnCount].toString() == QLatin1String("IN");
        return typeField >= 0 && (*rows)[size_t(row)].value(typeField).toString() == QLatin1String("IN");
    }
    const std::vector<forms::SortKey> &keysOf(int column)
    {
        std::vector<forms::SortKey> &k = keys[column];
        if (k.empty() && !rows->empty()) {
            k.reserve(rows->size());
            for (int r = 0; r < int(rows->size()); ++r)
                k.push_back(forms::sortKeyOf(keyText(r, column)));
        }
        return k;
    }
};

namespace {

class SearchItem : public QTreeWidgetItem {
public:
    SearchItem(std::shared_ptr<SearchRows> rows, int row)
        : QTreeWidgetItem(QTreeWidgetItem::UserType), m_rows(std::move(rows)), m_row(row)
    {
    }
    QVariant data(int column, int role) const override
    {
        if (column >= 0 && column < kColumnCount) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return m_rows->text(m_row, column);
            if (column == 0 && role == Qt::DecorationRole)
                return frmSearcher::image(m_rows->inPatient(m_row) ? QStringLiteral("In") : QStringLiteral("Out"));
            if (column == 0 && role == kImageRole)
                return m_rows->inPatient(m_row) ? QStringLiteral("In") : QStringLiteral("Out");
        }
        return QTreeWidgetItem::data(column, role);
    }
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int c = m_rows->sortColumn;
        const auto *o = dynamic_cast<const SearchItem *>(&other);
        if (!o || o->m_rows != m_rows || c < 0 || c >= kColumnCount)
            return forms::compareCells(text(c), other.text(c)) < 0;
        const auto &keys = m_rows->keysOf(c);
        return forms::compareKeys(keys[size_t(m_row)], keys[size_t(o->m_row)]) < 0;
    }
    SearchRows &rows() const { return *m_rows; }

private:
    std::shared_ptr<SearchRows> m_rows;
    int m_row;
};

// While the list fills, the program keeps painting but takes no input
// except Esc, which stops the fill.
class FillGuard : public QObject {
public:
    FillGuard() { qApp->installEventFilter(this); }
    ~FillGuard() override { qApp->removeEventFilter(this); }
    bool stopped = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
                stopped = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close:
        case QEvent::ContextMenu:
            return true;
        default:
            return QObject::eventFilter(o, e);
        }
    }
};

} // namespace

frmSearcher::frmSearcher()
{
    setKeyRules(SearchKeys);
    setMdiChild(true);
    setResizable(true);
    setStartState(Qt::WindowMaximized);
}

QString frmSearcher::HospNum() const { return SelectedHospNum; }
QString frmSearcher::AdmissionNumber() const { return SelectedIDNum; }

QIcon frmSearcher::image(const QString &key) { return searchImage(key); }

QString frmSearcher::CellText(const QVariant &value)
{
    // The server's date-times ("yyyy-MM-dd hh:mm:ss[.zzz]") read directly:
    // a list of thousands of rows would otherwise spend most of its time
    // in the general date conversion.
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString();
        const qsizetype n = t.size();
        if ((n == 19 || (n >= 21 && n <= 23 && t.at(19) == QLatin1Char('.'))) && t.at(4) == QLatin1Char('-')
            && t.at(7) == QLatin1Char('-') && t.at(10) == QLatin1Char(' ') && t.at(13) == QLatin1Char(':')
            && t.at(16) == QLatin1Char(':') && (n == 19 || digits(t, 20, int(n - 20)) >= 0)) {
            const int y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2);
            const int h = digits(t, 11, 2), mi = digits(t, 14, 2), sec = digits(t, 17, 2);
            if (y >= 100 && QDate::isValid(y, mo, d) && h >= 0 && h < 24 && mi >= 0 && mi < 60 && sec >= 0
                && sec < 60)
                return DateTimeText(QDateTime(QDate(y, mo, d), QTime(h, mi, sec)));
        }
    }
    return FlexGrid::cellText(value);
}

QString frmSearcher::imageKey(const QTreeWidgetItem *item, int column)
{
    return item ? item->data(column, kImageRole).toString() : QString();
}

void frmSearcher::build()
{
    setCaption(QString());
    setClientSize(11760, 8000);

    auto *frame1 = add<QFrame>("Frame1", 0, 0, 11760, kFrame1Height);
    frame1->setFrameShape(QFrame::NoFrame);
    add<QLabel>("Label1", "Search By:", 60, 180, 840, 255, frame1);
    auto *cbo = add<QComboBox>("cboSearch", 960, 150, 1320, 315, frame1);
    cbo->setEditable(true);
    cbo->setInsertPolicy(QComboBox::NoInsert);
    auto *txt = add<QLineEdit>("txtSearch", 2340, 150, 8325, 315, frame1);
    txt->setText(HintText);
    auto *find = add<QPushButton>("cmdFind", "Search", 10725, 120, 900, 375, frame1);
    find->setFlat(true);
    auto *pb = add<QProgressBar>("pbProgress", 2340, 480, 8325, 120, frame1);
    pb->setTextVisible(false);
    pb->setVisible(false);

    auto *frame5 = add<QFrame>("Frame5", 0, kFrame1Height, 11760, 7000);
    frame5->setFrameShape(QFrame::StyledPanel);
    auto *lvw = add<QTreeWidget>("lvwLookUp", 60, 60, 11640, 5800, frame5);
    lvw->setRootIsDecorated(false);
    lvw->setUniformRowHeights(true);
    lvw->setAllColumnsShowFocus(true);
    lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    lvw->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvw->setIconSize(QSize(16, 16));
    lvw->header()->setSectionsClickable(true);
    lvw->header()->setSortIndicatorShown(false);
    lvw->header()->setStretchLastSection(false);
    lvw->setItemDelegate(new forms::TruncatedTipDelegate(lvw));
    lvw->setTextElideMode(Qt::ElideRight);
    connect(lvw->header(), &QHeaderView::sectionResized, lvw, [this](int c, int, int size) {
        // Widths the user drags survive the next search.
        if (!m_sizingColumns && isLoaded())
            m_userWidths.insert(c, size);
    });

    auto *legend = add<QGroupBox>("frameLegend", "Legend", 60, 5910, 3000, 600, frame5);
    auto *inIcon = add<QLabel>("imgLegendIn", 120, 300, 240, 240, legend);
    inIcon->setPixmap(image(QStringLiteral("In")).pixmap(16, 16));
    add<QLabel>("lblLegendIn", "In Patient", 420, 300, 1000, 240, legend);
    auto *outIcon = add<QLabel>("imgLegendOut", 1500, 300, 240, 240, legend);
    outIcon->setPixmap(image(QStringLiteral("Out")).pixmap(16, 16));
    add<QLabel>("lblLegendOut", "Out Patient", 1800, 300, 1100, 240, legend);

    auto *filter = add<QGroupBox>("fraFilter", "Filter", 7500, 5910, 4200, 600, frame5);
    // Index 0 "Master File" is hidden and outside its frame: never chosen.
    auto *master = addAt<QRadioButton>("optPatientType", 0, "Master File", 0, 0, 1200, 255, frame5);
    master->setVisible(false);
    master->setAutoExclusive(false);
    addAt<QRadioButton>("optPatientType", 1, "In Patient", 120, 270, 1250, 255, filter);
    addAt<QRadioButton>("optPatientType", 2, "Out Patient", 1450, 270, 1350, 255, filter);
    auto *both = addAt<QRadioButton>("optPatientType", 3, "Both", 2900, 270, 1000, 255, filter);
    both->setChecked(true);

    // Parts nothing shows: the category pane, the searching animation and
    // the splitter between the pane and the list.
    auto *pane = add<QFrame>("Picture1", 0, kFrame1Height, 3000, 3000);
    pane->setVisible(false);
    add<QLabel>("lblSearchCategory", "Search Category", 60, 60, 2800, 255, pane);
    const char *hints[] = {"Enter Lastname", "Enter Hospital Number", "Enter Admission Number :"};
    for (int i = 0; i < 3; ++i) {
        add<QLabel>(QStringLiteral("lblSearchCategory%1").arg(i), QString::fromLatin1(hints[i]), 60, 360 + i * 600,
                    2800, 255, pane);
        auto *box = addAt<QLineEdit>("txtSearchCategory", i, 60, 620 + i * 600, 2800, 315, pane);
        onKeyPress(box, [this](int &k) {
            if (k == 13) {
                k = 0;
                cmdSearch_Click();
            }
        });
    }
    auto *categorySearch = add<QPushButton>("cmdSearch", "&Search", 60, 2200, 1200, 375, pane);
    add<QLabel>("lblSendRequests", "Send Requests / Post charges", 60, 2620, 2800, 255, pane);
    add<QLabel>("lblClinicalResults", "View Clinical Results", 60, 2880, 2800, 255, pane);
    onClick(categorySearch, [this] { cmdSearch_Click(); });
    auto *searching = add<QFrame>("Frame2", 3000, 3000, 3000, 900);
    searching->setVisible(false);
    add<QLabel>("lblSearching", "Patient Searching", 120, 600, 2700, 255, searching);
    add<QFrame>("imgSplitter", 3000, kFrame1Height, 60, 3000)->setVisible(false);
    add<QFrame>("picSplitter", 3000, kFrame1Height, 60, 3000)->setVisible(false);

    onClick(cmdFind, [this] { cmdFind_Click(); });
    onKeyPress(txt, [this](int &k) { txtSearch_KeyPress(k); });
    onGotFocus(txt, [this] { txtSearch->selectAll(); });
    onClick(optPatientType, [this](int i) { optPatientType_Click(i); });
    onKeyPress(lvw, [this](int &k) { lvwLookUp_KeyPress(k); });
    onDblClick(lvw, [this] { lvwLookUp_DblClick(); });
    lvw->viewport()->installEventFilter(
        new RightButtonFilter(lvw, [this](const QPoint &p) {
            if (eventsEnabled())
                lvwLookUp_RightButton(p);
        }));
    connect(lvw->header(), &QHeaderView::sectionClicked, lvw, [this](int c) {
        if (eventsEnabled())
            lvwLookUp_ColumnClick(c);
    });
}

void frmSearcher::Form_Load()
{
    FillSearchOptions();
    // Heights follow the window (Form_Resize): the list gives way so the
    // legend and the filter stay in view in a window smaller than the screen.
    layoutControls();
    ActivateMenus();
    SetListColumns();
    lvwLookUp->setEnabled(false);
    // The Window menu lists the window by its caption.
    setCaption(m_formType.isEmpty() ? QStringLiteral("Patient Search") : m_formType);
}

void frmSearcher::Form_Activate()
{
    // Visible in its window: the main window may not be on screen yet (its
    // load shows this window first), and the focus set now is where the
    // typing goes once it is.
    if (txtSearch->isVisibleTo(window()) && txtSearch->isEnabled())
        txtSearch->setFocus(Qt::OtherFocusReason);
}

void frmSearcher::Form_Resize() { layoutControls(); }

void frmSearcher::layoutControls()
{
    QWidget *w = windowIfLoaded();
    if (!w)
        return;
    const int width = std::max(pixelsToTwipsX(w->width()), 11760);
    // The search strip: the label as wide as its text, the rest after it.
    QLabel *label = Label1;
    const int labelWidth = std::max(840, pixelsToTwipsX(label->sizeHint().width()) + 30);
    place(label, 60, 180, labelWidth, 255);
    const int comboLeft = 60 + labelWidth + 60;
    place(cboSearch, comboLeft, 150, 1320, 315);
    const int textLeft = comboLeft + 1320 + 60;
    place(txtSearch, textLeft, 150, 8325, 315);
    place(cmdFind, textLeft + 8325 + 60, 120, std::max(900, pixelsToTwipsX(cmdFind->sizeHint().width())), 375);
    place(pbProgress, textLeft, 480, 8325, 120);
    place(Frame1, 0, 0, width, kFrame1Height);

    const int height = pixelsToTwipsY(w->height());
    const int legendHeight = std::max(600, pixelsToTwipsY(frameLegend->sizeHint().height()));
    const int frame5Height = std::max(2400, height - kFrame1Height);
    place(Frame5, 0, kFrame1Height, width, frame5Height);
    const int listHeight = std::max(1000, frame5Height - 60 - legendHeight - 120);
    place(lvwLookUp, 60, 60, width - 120, listHeight);
    const int legendTop = 60 + listHeight + 50;
    place(frameLegend, 60, legendTop, Width(frameLegend), legendHeight);
    place(fraFilter, width - 60 - Width(fraFilter), legendTop, Width(fraFilter), legendHeight);
}

void frmSearcher::FillSearchOptions()
{
    Quiet q(this);
    QComboBox *cbo = cboSearch;
    cbo->clear();
    for (const char *s : {"Advanced", "Last Name", "Hospital #", "Admission #"})
        AddItem(cbo, QString::fromLatin1(s));
    cbo->setCurrentIndex(0);
}

void frmSearcher::SetListColumns()
{
    QTreeWidget *lvw = lvwLookUp;
    m_sizingColumns = true;
    lvw->setColumnCount(kColumnCount);
    QStringList headers;
    for (const Column &c : kColumns)
        headers << QString::fromLatin1(c.header);
    lvw->setHeaderLabels(headers);
    QTreeWidgetItem *h = lvw->headerItem();
    for (int i = 0; i < kColumnCount; ++i) {
        // A width the user set stays; the designed width is the least.
        lvw->setColumnWidth(i, m_userWidths.value(i, std::max(twipsToPixelsX(kColumns[i].width),
                                                              headerWidth(i))));
        h->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
        h->setIcon(i, QIcon());
        h->setData(i, kImageRole, QVariant());
    }
    m_sizingColumns = false;
}

int frmSearcher::headerWidth(int column)
{
    QTreeWidget *lvw = lvwLookUp;
    // Measured once for the header's font: every search asks for all ten.
    static_assert(kColumnCount == std::tuple_size_v<decltype(m_headerWidths)::value_type>);
    const QFont font = lvw->header()->font();
    if (!m_headerWidths || m_headerFont != font) {
        m_headerFont = font;
        m_headerWidths.emplace();
        for (int c = 0; c < kColumnCount; ++c) {
            // Room for the sort arrow the header shows after a click.
            (*m_headerWidths)[size_t(c)] =
                lvw->header()->fontMetrics().horizontalAdvance(QString::fromLatin1(kColumns[c].header)) + 16 + 24;
        }
    }
    return (*m_headerWidths)[size_t(column)];
}

frmSearcher::~frmSearcher() = default;

void frmSearcher::sizeColumnsTo(const SearchRows &rows)
{
    QTreeWidget *lvw = lvwLookUp;
    const int n = int(rows.rows->size());
    m_sizingColumns = true;
    // One font for every column: each letter and pair is measured once (for
    // as long as the font stays), and only the texts that could be the
    // widest are laid out whole.
    if (!m_letters || m_letters->font() != lvw->font())
        m_letters = std::make_unique<forms::LetterWidths>(lvw->font());
    forms::LetterWidths &letters = *m_letters;

    struct Sizing {
        int want = 0;
        int bare = 0;
        int widest = 0;
        std::vector<std::pair<int, int>> byWidth; // width by letters (with margins), row
        QHash<QString, int> measured;              // each text laid out once
    };
    std::array<Sizing, kColumnCount> cols;
    std::vector<int> sized; // the columns sized by their texts
    for (int c = 0; c < kColumnCount; ++c) {
        if (m_userWidths.contains(c) || rows.fields[c] < 0)
            continue;
        Sizing &z = cols[size_t(c)];
        z.want = std::max(twipsToPixelsX(kColumns[c].width), headerWidth(c));
        if (isDateColumn(c)) {
            // Every date is as wide as the widest one this list can show.
            for (int r = 0; r < n; ++r)
                if (const srv::Cell *v = rows.at(r, c); v && !v->isNull()) {
                    z.want = std::max(z.want, forms::cellWidthFor(lvw, QStringLiteral("12/28/2088")));
                    break;
                }
            lvw->setColumnWidth(c, z.want);
            continue;
        }
        z.bare = forms::cellWidthFor(lvw, QString(), c == 0);
        z.byWidth.reserve(size_t(n));
        sized.push_back(c);
    }
    auto measure = [&](int c, const QString &text) {
        Sizing &z = cols[size_t(c)];
        auto it = z.measured.constFind(text);
        if (it == z.measured.constEnd())
            it = z.measured.insert(text, forms::cellWidthFor(lvw, text, c == 0));
        return *it;
    };
    // The cell's text, read where it is when the list shows it as it is.
    auto textOf = [&](int r, int c) { return rows.keyText(r, c); };
    // A null value shows nothing; a text is never null.
    auto shows = [](const srv::Cell *v) { return v && (v->isText() || !v->isNull()); };
    // Each text's width by its letters, row by row (a row's texts lie
    // together in memory); those the letters cannot tell, measured. The
    // rows come by name: a patient's visits repeat his texts row after row,
    // and a text as the one above it is as wide.
    // A text shown as stored is read where it lies (the set outlives the
    // sizing); another is made, and the last one made kept for the row below.
    std::array<QStringView, kColumnCount> above;
    std::array<QString, kColumnCount> aboveMade;
    for (int r = 0; r < n; ++r)
        for (const int c : sized) {
            const srv::Cell *v = rows.at(r, c);
            if (!shows(v))
                continue;
            QString made;
            const QStringView text =
                SearchRows::showsAsStored(v, c) ? v->textView() : QStringView(made = rows.keyText(v, r, c));
            if (text.isEmpty())
                continue;
            QStringView &last = above[size_t(c)];
            if (last == text)
                continue;
            if (made.isNull()) {
                last = text;
            } else {
                aboveMade[size_t(c)] = std::move(made);
                last = aboveMade[size_t(c)];
            }
            Sizing &z = cols[size_t(c)];
            const int w = letters.width(last);
            if (w < 0) {
                z.want = std::max(z.want, measure(c, last.toString()));
            } else {
                z.byWidth.emplace_back(z.bare + w, r);
                z.widest = std::max(z.widest, z.bare + w);
            }
        }
    for (const int c : sized) {
        Sizing &z = cols[size_t(c)];
        // The widest by letters are laid out whole, and each such width
        // must be the letters' sum: once one is, the sum says the rest fit.
        // A font the sum fails is measured text by text.
        const int from = std::min(z.want, z.widest);
        std::erase_if(z.byWidth, [from](const auto &e) { return e.first < from; });
        std::sort(z.byWidth.begin(), z.byWidth.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        bool sumHolds = true, checked = false;
        for (const auto &[byLetters, r] : z.byWidth) {
            if (checked && byLetters <= z.want)
                break;
            const int w = measure(c, textOf(r, c));
            sumHolds = w == byLetters;
            if (!sumHolds)
                break;
            checked = true;
            z.want = std::max(z.want, w);
        }
        if (!sumHolds)
            for (int r = 0; r < n; ++r)
                if (const srv::Cell *v = rows.at(r, c); v && !v->isNull())
                    if (const QString text = textOf(r, c); !text.isEmpty())
                        z.want = std::max(z.want, measure(c, text));
        lvw->setColumnWidth(c, z.want);
    }
    m_sizingColumns = false;
}

int frmSearcher::selectedFilter()
{
    // The four buttons build() makes, looked up without listing the array.
    for (int i = 0; i <= 3; ++i)
        if (optPatientType(i)->isChecked())
            return i;
    return 3;
}

void frmSearcher::cmdFind_Click() { SearchAction(); }

void frmSearcher::txtSearch_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13)
        return;
    KeyAscii = 0;
    if (!txtSearch->text().trimmed().isEmpty())
        SearchAction();
}

void frmSearcher::cmdSearch_Click()
{
    SelectedHospNum.clear();
    SelectedIDNum.clear();
    LoadSearchList(Text(ctl<QLineEdit>(QStringLiteral("txtSearchCategory_0"))).trimmed(),
                   Text(ctl<QLineEdit>(QStringLiteral("txtSearchCategory_1"))).trimmed(),
                   Text(ctl<QLineEdit>(QStringLiteral("txtSearchCategory_2"))).trimmed());
}

void frmSearcher::SearchAction()
{
    SelectedHospNum.clear();
    SelectedIDNum.clear();
    QString N, H, A;
    SearchArguments(N, H, A);
    LoadSearchList(N, H, A);
}

void frmSearcher::optPatientType_Click(int Index)
{
    Q_UNUSED(Index)
    SelectedHospNum.clear();
    SelectedIDNum.clear();
    if (!txtSearch->text().isEmpty()) {
        QString N, H, A;
        SearchArguments(N, H, A);
        LoadSearchList(N, H, A);
    }
    ActivateMenus();
}

frmSearcher::SearchKind frmSearcher::ClassifySearchText(const QString &T)
{
    if (IsNumeric(T))
        return SearchKind::AdmissionNumber;
    if (T.startsWith(QLatin1Char('H')))
        return IsNumeric(T.mid(1)) ? SearchKind::HospitalNumber : SearchKind::Name;
    if (T.endsWith(QLatin1Char('B')) && IsNumeric(T.left(T.size() - 1)))
        return SearchKind::AdmissionNumber;
    // A consultation number: one letter and its digits ("P00000136",
    // "T123"); no name holds a digit.
    static const QRegularExpression consultation(QStringLiteral("^[A-Z][0-9]+$"));
    if (consultation.match(T).hasMatch())
        return SearchKind::AdmissionNumber;
    return SearchKind::Name;
}

void frmSearcher::SearchArguments(QString &N, QString &H, QString &A)
{
    N.clear();
    H.clear();
    A.clear();
    const QString how = cboSearch->currentText();
    const QString text = txtSearch->text();
    if (how == QLatin1String("Advanced")) {
        const QString T = text.trimmed().toUpper();
        switch (ClassifySearchText(T)) {
        case SearchKind::AdmissionNumber: A = T; break;
        case SearchKind::HospitalNumber: H = T.mid(1); break;
        case SearchKind::Name: N = T; break;
        }
    } else if (how == QLatin1String("Last Name")) {
        N = text;
    } else if (how == QLatin1String("Hospital #")) {
        H = text;
    } else if (how == QLatin1String("Admission #")) {
        // Consultation numbers are kept in capitals ("P00000136").
        A = text.trimmed().toUpper();
    }
}

void frmSearcher::LoadSearchList(const QString &N, const QString &H, const QString &A)
{
    if (N.isEmpty() && H.isEmpty() && A.isEmpty()) {
        MsgBox(QStringLiteral("Please enter Patient's Last Name, Admission Number or Hospital Number!"),
               Icon::Information);
        return;
    }
    QTreeWidget *lvw = lvwLookUp;
    {
        Hourglass busy;
        lvw->setEnabled(true);
        QString proc;
        switch (selectedFilter()) {
        case 1: proc = QStringLiteral("Billing..sp_ZEVA_LoadInPatients"); break;
        case 2: proc = QStringLiteral("Billing..sp_ZEVA_LoadOutPatients"); break;
        default: proc = QStringLiteral("Billing..sp_ZEVA_LoadAllAdmissions"); break;
        }
        // Typed apostrophes never arrive, but pasted ones would break the command.
        const db::Command sql = ProcCall(proc, {N.trimmed(), H.trimmed(), A.trimmed()}, QStringLiteral(","));
        db::Recordset rs;
        try {
            rs = SharedConnection().execute(sql);
        } catch (const std::exception &e) {
            busy.release();
            MsgBox(QString::fromStdString(e.what()), Icon::Critical, QStringLiteral("Error"));
            return;
        }
        // The old rows go before the columns are set again: setting them asks
        // for a new layout, which clearing would first run on the old rows
        // (to repaint the one that was current).
        lvw->clear();
        SetListColumns();
        if (rs.eof()) {
            lvw->setEnabled(false);
            busy.release();
            MsgBox(QStringLiteral("No patient match was found."), Buttons::OK, QStringLiteral("Patient Search"));
            return;
        }
        lvw->setEnabled(true);
        QProgressBar *pb = pbProgress;
        pb->setVisible(true);
        const int total = int(std::min<long>(rs.recordCount(), INT_MAX));
        // The bar's value only: its own repaint would paint the whole window
        // at once, every slice; the fill's paints show it with the rows.
        auto progress = [pb](int value) {
            pb->setUpdatesEnabled(false);
            pb->setValue(value);
            pb->setUpdatesEnabled(true);
        };
        pb->setMaximum(total);
        progress(0);

        // The rows stay in the row set; the list reads them where they are.
        auto rows = std::make_shared<SearchRows>();
        for (int i = 0; i < kColumnCount; ++i)
            rows->fields[i] = fieldIndex(rs, QString::fromLatin1(kColumns[i].field));
        rows->typeField = fieldIndex(rs, QStringLiteral("PatientType"));
        rows->rs = std::move(rs);
        rows->rows = &rows->rs.currentSet()->rows;
        const int n = int(std::min<size_t>(rows->rows->size(), size_t(INT_MAX)));

        // Rows go in already in the list's order (ascending "Adm #"), so
        // the list never sorts what it has just been given.
        rows->sortColumn = 1;
        // Sorted by the keys' prefixes side by side in one array, each read
        // from its text; keys are made only for rows whose prefixes tie
        // (the column's keys wait for a click).
        std::vector<int> order(static_cast<size_t>(n));
        {
            std::vector<std::pair<forms::SortPrefix, int>> byPrefix;
            byPrefix.reserve(size_t(n));
            for (int r = 0; r < n; ++r)
                byPrefix.emplace_back(forms::sortPrefixOfCell(rows->keyText(r, 1)), r);
            // By prefix, then by row: the rows' own order where prefixes tie.
            if (!std::is_sorted(byPrefix.begin(), byPrefix.end()))
                std::sort(byPrefix.begin(), byPrefix.end());
            std::vector<std::pair<forms::SortKey, int>> tied;
            for (size_t i = 0; i < byPrefix.size();) {
                size_t j = i + 1;
                while (j < byPrefix.size() && byPrefix[j].first == byPrefix[i].first)
                    ++j;
                if (j - i > 1) {
                    tied.clear();
                    for (size_t t = i; t < j; ++t)
                        tied.emplace_back(forms::sortKeyOf(rows->keyText(byPrefix[t].second, 1)),
                                          byPrefix[t].second);
                    std::stable_sort(tied.begin(), tied.end(), [](const auto &a, const auto &b) {
                        return forms::compareKeys(a.first, b.first) < 0;
                    });
                    for (size_t t = i; t < j; ++t)
                        byPrefix[t].second = tied[t - i].second;
                }
                i = j;
            }
            for (int i = 0; i < n; ++i)
                order[size_t(i)] = byPrefix[size_t(i)].second;
        }
        lvw->header()->setSortIndicator(1, Qt::AscendingOrder);
        m_descending[1] = false;
        sizeColumnsTo(*rows);

        // Large results go in by slices: the progress bar moves, the window
        // repaints, and Esc stops the fill with the rows added so far.
        constexpr int slice = 8192;
        FillGuard guard;
        QElapsedTimer sincePaint;
        sincePaint.start();
        m_filling = true;
        for (int from = 0; from < n; from += slice) {
            const int to = std::min(n, from + slice);
            QList<QTreeWidgetItem *> items;
            items.reserve(to - from);
            for (int i = from; i < to; ++i)
                items << new SearchItem(rows, order[size_t(i)]);
            lvw->addTopLevelItems(items);
            progress(to);
            // Painting costs as much as a slice: a few times a second is enough.
            if (n > slice && (from == 0 || sincePaint.elapsed() >= 150)) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                sincePaint.restart();
                if (guard.stopped || !isLoaded())
                    break;
            }
        }
        m_filling = false;
        if (!isLoaded())
            return;
        lvw->setCurrentItem(lvw->topLevelItem(0));
        if (lvw->isVisible())
            lvw->setFocus(Qt::OtherFocusReason);
        lvw->setEnabled(true);
        pb->setVisible(false);
    }
    QWidget *w = windowIfLoaded();
    if (isShown() && w && w->isEnabled() && lvw->isEnabled()) {
        lvw->setFocus(Qt::OtherFocusReason);
        if (lvw->topLevelItemCount() == 1)
            lvwLookUp_DblClick();
    }
}

void frmSearcher::RefreshAdmission(const QString &idNum)
{
    QTreeWidget *lvw = lvwLookUp;
    const QString id = idNum.trimmed();
    auto *first = lvw->topLevelItemCount() ? dynamic_cast<SearchItem *>(lvw->topLevelItem(0)) : nullptr;
    if (!isLoaded() || m_filling || !first || id.isEmpty())
        return;
    SearchRows &rows = first->rows();
    std::vector<int> shown;
    for (int r = 0; r < int(rows.rows->size()); ++r)
        if (rows.text(r, 1).trimmed() == id)
            shown.push_back(r);
    if (shown.empty())
        return;
    db::Recordset rs;
    try {
        rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadAllAdmissions"), {QString(), QString(), id}, QStringLiteral(",")));
    } catch (const std::exception &) {
        return; // the list keeps what it showed; the change itself is saved
    }
    int fields[kColumnCount];
    for (int i = 0; i < kColumnCount; ++i)
        fields[i] = fieldIndex(rs, QString::fromLatin1(kColumns[i].field));
    const int typeField = fieldIndex(rs, QStringLiteral("PatientType"));
    auto valueOf = [&rs](int f) { return f < 0 ? QVariant() : rs.value(f); };
    for (; !rs.eof(); rs.moveNext()) {
        if (CellText(valueOf(fields[1])).trimmed() != id)
            continue;
        const QString hosp = CellText(valueOf(fields[0])).trimmed();
        for (int r : shown) {
            if (rows.text(r, 0).trimmed() != hosp)
                continue;
            auto &again = rows.reread[r];
            for (int i = 0; i < kColumnCount; ++i)
                again[size_t(i)] = valueOf(fields[i]);
            again[kColumnCount] = valueOf(typeField);
        }
    }
    for (auto &k : rows.keys)
        k.clear();
    lvw->viewport()->update();
}

void RefreshSearchedAdmission(const QString &idNum)
{
    // Only a list that is up: naming the window would create it.
    for (forms::Form *f : forms::loadedForms())
        if (auto *searcher = qobject_cast<frmSearcher *>(f))
            searcher->RefreshAdmission(idNum);
}

void frmSearcher::lvwLookUp_ColumnClick(int column)
{
    QTreeWidget *lvw = lvwLookUp;
    const int flag = column + 1;
    if (flag < 0 || flag >= int(m_descending.size()))
        return;
    const Qt::SortOrder order = m_descending[flag] ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_descending[flag] = !m_descending[flag];
    if (auto *first = dynamic_cast<SearchItem *>(lvw->topLevelItem(0)))
        first->rows().sortColumn = column;
    lvw->sortItems(column, order);
    QTreeWidgetItem *h = lvw->headerItem();
    for (int i = 0; i < lvw->columnCount(); ++i) {
        const QString key = i == column
            ? (order == Qt::AscendingOrder ? QStringLiteral("ArrowUp") : QStringLiteral("ArrowDown"))
            : QStringLiteral("Blank");
        h->setIcon(i, image(key));
        h->setData(i, kImageRole, key);
    }
}

void frmSearcher::lvwLookUp_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        OpenLedgerForSelected();
    }
}

void frmSearcher::lvwLookUp_DblClick() { OpenLedgerForSelected(); }

void frmSearcher::lvwLookUp_RightButton(const QPoint &globalPos)
{
    Form *main = forms::form(QStringLiteral("frmMain"));
    if (!main || !main->isLoaded())
        return;
    QObject *o = mainItem(*main, QStringLiteral("mnuConfinement"));
    QMenu *menu = qobject_cast<QMenu *>(o);
    if (!menu)
        if (auto *a = qobject_cast<QAction *>(o))
            menu = a->menu();
    if (menu)
        menu->popup(globalPos);
}

void frmSearcher::ActivateMenus()
{
    Form *main = forms::form(QStringLiteral("frmMain"));
    if (!main || !main->isLoaded())
        return;
    // The search list's fixed choices; the rights and the commands'
    // windows still decide (the one enable rule of the main window).
    static const std::pair<const char *, bool> items[] = {
        {"UpdateAccount", true},
        {"Zoning", true},
        {"PxLedger", true},
        {"PatientProfileSelect", false},
        {"ManualPostingSelect", true},
        {"ConsolidatedAR", false},
        {"CIFile", true},
        {"mnuUpdateOfAccountNumber", true},
        {"mnuPatientsLedger", true},
        {"mnuCompanyProfileSelect", false},
        {"mnuManualPostingSelect", true},
        {"mnuConsolidatedPatientsAR", false},
    };
    commands::Rights rights;
    try {
        rights = ReadUserRights(shellUser().employeecode(), RightsFormType);
    } catch (const std::exception &) {
        // Rights that cannot be read grant nothing.
    }
    for (const auto &[name, on] : items)
        top::SetItemEnabled(*main, QString::fromLatin1(name), rights, on);
}

bool GetSelectedPatient()
{
    SelectedHospNum.clear();
    SelectedIDNum.clear();
    SelectedDischargeDate.clear();
    SelectedAccountNum.clear();
    auto fail = [] {
        MsgBox(SelectPatientMessage, Icon::Information);
        return false;
    };
    auto &f = forms::get<frmSearcher>();
    QTreeWidget *lvw = f.lvwLookUp;
    if (!lvw->isEnabled())
        return fail();
    QTreeWidgetItem *row = lvw->currentItem();
    if (!row)
        return fail();
    QStringList cells;
    for (int i = 0; i < lvw->columnCount(); ++i)
        cells << row->text(i);
    if (!CopySelectedPatientRow(cells))
        return fail();
    return true;
}

void OpenLedgerForSelected()
{
    if (!GetSelectedPatient())
        return;
    // The ledger is reached by name; without it nothing opens.
    Form *ledger = forms::form(QStringLiteral("frmPatientsLedger"));
    if (!ledger)
        return;
    ledger->setProperty("HospNum", SelectedHospNum);
    ledger->setProperty("AdmissionNumber", SelectedIDNum);
    ledger->setProperty("AccountNum", SelectedAccountNum);
    ledger->showModal();
}

void OpenManualPostingForSelected(const QString &Mode)
{
    SelectedHospNum.clear();
    SelectedIDNum.clear();
    if (!GetSelectedPatient())
        return;
    forms::Form *posting = forms::form(QStringLiteral("frmManualPosting"));
    if (!posting)
        return;
    posting->setProperty("HospNum", SelectedHospNum);
    posting->setProperty("AdmissionNumber", Mode == QLatin1String("NEW") ? QStringLiteral("NEW") : SelectedIDNum);
    posting->showModal();
}
