/*
 * Looks up patients by a typed text and gives back the hospital number and names of the chosen
 * row. SearchPatient() sets LastName and shows the window modally; Form_Load searches at once when
 * that text is not empty, and later searches start from the box or the Find button. Choose() reads
 * the answer from the cell texts of the list, not from the database. The four public properties
 * carry it past the closing of the window, where clsPatientList copies them into its own fields.
 */
#include "lookup/search/frmPatientList.h"

#include "app/clsPatientList.h"
#include "lookup/search/SearchImages.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListCells.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QHeaderView>
#include <QKeyEvent>

using namespace forms;

namespace {

struct Column {
    const char *header;
    int width;
    const char *field;
};
// The order is relied on elsewhere: Choose() reads columns 0 to 3 as number, last, first and
// middle name, and Search() sorts by column 1. Widths are in twips. m_descending has room for
// eight columns, and ColumnClick() ignores clicks beyond that.
const Column kColumns[] = {
    {"Hosp #", 1000, "HospNum"},         {"Last Name", 1800, "LastName"},
    {"First Name", 1800, "FirstName"},   {"Middle Name", 1800, "MiddleName"},
    {"Birth Date", 1200, "BirthDate"},   {"Acct #", 1000, "AccountNum"},
};
constexpr int kColumnCount = int(std::size(kColumns));
// Holds the name of a header's icon beside the icon, since a QIcon does not tell which picture it
// shows.
constexpr int kImageRole = Qt::UserRole + 1;

// Esc reaches the window's own handler only while no control has the focus.
class EscFilter : public QObject {
public:
    EscFilter(QObject *parent, std::function<void()> f) : QObject(parent), m_f(std::move(f)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Reacts only to keys sent to the window that owns the filter. Returning true ends the
        // event there, so the window's own handler does not see this Esc as well.
        if (e->type() == QEvent::KeyPress && o == parent()
            && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
            m_f();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_f;
};

} // namespace

// Esc has its own meaning here (the search is given up, all four names
// emptied), not the Cancel button's, which keeps the name typed.
frmPatientList::frmPatientList() { setEscAsCancel(false); }

bool frmPatientList::SearchPatient(const QString &LastName)
{
    auto &f = forms::get<frmPatientList>();
    f.LastName = LastName;
    f.showModal();
    // HospNum alone tells whether a patient was chosen, because LastName is already filled before
    // the window opens.
    return !f.HospNum.isEmpty();
}

// Relies on forms::get giving the same window again with its properties intact after closing. The
// names are copied even without a choice, so after Esc they become empty here too. The parameter
// hides the field LastName, hence this->.
bool clsPatientList::SearchPatient(const QString &LastName)
{
    frmPatientList::SearchPatient(LastName);
    auto &f = forms::get<frmPatientList>();
    HospNum = f.HospNum;
    this->LastName = f.LastName;
    FirstName = f.FirstName;
    MiddleName = f.MiddleName;
    return !HospNum.isEmpty();
}

void frmPatientList::build()
{
    setCaption(QStringLiteral("List of Patients"));
    setClientSize(9000, 6000);
    auto *txt = add<QLineEdit>("txtSearch", 120, 120, 6000, 315);
    auto *find = add<QPushButton>("cmdFind", "&Find", 6240, 90, 1000, 375);
    find->setFlat(true);
    auto *lvw = add<QTreeWidget>("lvwLookUp", 120, 540, 8760, 4740);
    lvw->setItemDelegate(new forms::TruncatedTipDelegate(lvw));
    lvw->setRootIsDecorated(false);
    lvw->setAllColumnsShowFocus(true);
    lvw->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvw->header()->setSectionsClickable(true);
    auto *sel = add<QPushButton>("cmdSelect", "&Select", 6300, 5400, 1200, 420);
    sel->setFlat(true);
    auto *cancel = add<QPushButton>("cmdCancel", "&Cancel", 7680, 5400, 1200, 420);
    cancel->setFlat(true);

    onClick(find, [this] { FindOrRefocus(); });
    onKeyPress(txt, [this](int &k) {
        if (k == 13) {
            k = 0;
            FindOrRefocus();
        }
    });
    onKeyDown(txt, [this](int &k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Down) {
            lvwLookUp->setFocus(Qt::OtherFocusReason);
            k = 0;
        }
    });
    onKeyPress(lvw, [this](int &k) {
        if (k == 13) {
            k = 0;
            Choose();
        }
    });
    onDblClick(lvw, [this] { Choose(); });
    onClick(sel, [this] { Choose(); });
    onClick(cancel, [this] {
        HospNum.clear();
        unload();
    });
    // Connected straight to the Qt signal, so the check of eventsEnabled() is made by hand here
    // and in the Esc filter below.
    connect(lvw->header(), &QHeaderView::sectionClicked, lvw, [this](int c) {
        if (eventsEnabled())
            ColumnClick(c);
    });
    windowIfLoaded()->installEventFilter(new EscFilter(windowIfLoaded(), [this] {
        if (eventsEnabled())
            EscapeKey();
    }));
}

void frmPatientList::Form_Load()
{
    SetColumns();
    // Without a text the window opens with headers only and runs no query.
    if (!LastName.isEmpty()) {
        setText(txtSearch, LastName);
        Search();
    }
}

void frmPatientList::SetColumns()
{
    QTreeWidget *lvw = lvwLookUp;
    lvw->setColumnCount(kColumnCount);
    QStringList headers;
    for (const Column &c : kColumns)
        headers << QString::fromLatin1(c.header);
    lvw->setHeaderLabels(headers);
    for (int i = 0; i < kColumnCount; ++i)
        lvw->setColumnWidth(i, twipsToPixelsX(kColumns[i].width));
}

void frmPatientList::FindOrRefocus()
{
    if (IsBlank(txtSearch->text())) {
        txtSearch->setFocus(Qt::OtherFocusReason);
        return;
    }
    Search();
}

void frmPatientList::Search()
{
    Hourglass busy;
    QTreeWidget *lvw = lvwLookUp;
    lvw->setEnabled(true);
    SetColumns();
    try {
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadMasterFile"), {txtSearch->text(), QString(), QString()}));
        // With no match the earlier rows stay in the list, but disabled; Choose() treats a
        // disabled list as no choice, so none of them can be returned.
        if (rs.eof()) {
            lvw->setEnabled(false);
            return;
        }
        lvw->setEnabled(true);
        lvw->clear();
        QList<QTreeWidgetItem *> items;
        for (; !rs.eof(); rs.moveNext()) {
            // Dates and numbers sort by value.
            auto *item = new forms::ValueSortItem;
            for (int i = 0; i < kColumnCount; ++i)
                item->setText(i, FlexGrid::cellText(rs.value(QString::fromLatin1(kColumns[i].field))));
            items << item;
        }
        // Added in one call, so the list takes in the whole result at once instead of row by row.
        lvw->addTopLevelItems(items);
        forms::fitColumnsToContent(lvw);
        // Column 1 is the last name. The sort comes before the current row is set, so that the
        // selection lands on the first row as displayed.
        lvw->sortItems(1, Qt::AscendingOrder);
        lvw->setCurrentItem(lvw->topLevelItem(0));
        lvw->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception &e) {
        // The hourglass was started outside the try block and would otherwise still be on while
        // the message box waits.
        busy.release();
        MsgBox(QString::fromStdString(e.what()));
    }
}

// Closes the window in either case. Without a usable row only HospNum is emptied, which
// SearchPatient() reports as false.
void frmPatientList::Choose()
{
    QTreeWidget *lvw = lvwLookUp;
    QTreeWidgetItem *row = lvw->currentItem();
    if (!lvw->isEnabled() || !row) {
        HospNum.clear();
    } else {
        HospNum = row->text(0);
        LastName = row->text(1);
        FirstName = row->text(2);
        MiddleName = row->text(3);
    }
    unload();
}

void frmPatientList::EscapeKey()
{
    LastName.clear();
    FirstName.clear();
    MiddleName.clear();
    HospNum.clear();
    unload();
}

void frmPatientList::ColumnClick(int column)
{
    QTreeWidget *lvw = lvwLookUp;
    if (column < 0 || column >= int(m_descending.size()))
        return;
    // The flags start false, so the first click on a column sorts it descending and the second
    // ascending. This suits the last name, which Search() has already put in ascending order.
    const Qt::SortOrder order = m_descending[column] ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_descending[column] = !m_descending[column];
    lvw->sortItems(column, order);
    QTreeWidgetItem *h = lvw->headerItem();
    // All headers are set, not just the clicked one, so the arrow of the previous sort column
    // gives way to the blank picture.
    for (int i = 0; i < lvw->columnCount(); ++i) {
        const QString key = i == column
            ? (order == Qt::AscendingOrder ? QStringLiteral("ArrowUp") : QStringLiteral("ArrowDown"))
            : QStringLiteral("Blank");
        h->setIcon(i, searchImage(key));
        h->setData(i, kImageRole, key);
    }
}
