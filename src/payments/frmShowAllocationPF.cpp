/*
 * Lists the deposits the server finds for a search text and passes the chosen admission to
 * frmApplyPF. Activation and the search both run InitColumns and then LoadData; a search that
 * leaves the list enabled goes on to OpenSelected, which has GetSelectedRow copy the current row
 * into the members for the modal window. The list's enabled state links these steps: LoadData
 * turns it off when no record came back, and cmdFind_Click and GetSelectedRow read that as nothing
 * to open.
 */
#include "payments/frmShowAllocationPF.h"

#include "app/ModRights.h"
#include "payments/frmApplyPF.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFunctions.h"

#include "platform/forms/Twips.h"
#include "platform/runtime/ProcCall.h"

#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QScopeGuard>
#include <QGroupBox>

using namespace forms;

namespace {

const QStringList kHeaders = {QStringLiteral("Admission #"), QStringLiteral("Hospital #"),
                              QStringLiteral("Patient Name"), QStringLiteral("Discharge Date"),
                              QStringLiteral("Prof. Fee"),   QStringLiteral("Deposit"),
                              QStringLiteral("Hospital Bill")};
// Twips, one width for each entry of kHeaders in the same order. LoadData and GetSelectedRow
// address the cells by these positions too.
const int kWidths[] = {1500, 1500, 3000, 1500, 1500, 1500, 1500};

// Amount columns sort by value, dates by date.
class DepositItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares the keys LoadData stores under Qt::UserRole: numbers for amounts, ISO text for
    // dates, which orders by time. As plain text 1500 would come before 900. When either row has
    // no key, as with names or a missing discharge date, the shown text decides.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(c, Qt::UserRole), b = other.data(c, Qt::UserRole);
        if (a.isValid() && b.isValid())
            return a.typeId() == QMetaType::LongLong ? a.toLongLong() < b.toLongLong() : a.toString() < b.toString();
        return text(c) < other.text(c);
    }
};

} // namespace

frmShowAllocationPF::frmShowAllocationPF() { setKeyRules(EntryKeys | EscCloses); }

void frmShowAllocationPF::build()
{
    setCaption(QString());
    setClientSize(12600, 6400);
    add<QLabel>("lblSearch", QStringLiteral("LastName:"), 120, 165, 1000, 300);
    add<QLineEdit>("txtORNum", 1150, 120, 4000, 330);
    auto *find = add<QPushButton>("cmdFind", QString(), 5250, 100, 500, 375);
    find->setIcon(find->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    find->setToolTip(QStringLiteral("Search"));
    auto *frame = add<QGroupBox>("fraList", QStringLiteral("List of Deposits"), 120, 600, 12360, 5050);
    auto *lvw = add<QTreeWidget>("lvwLookUp", 100, 280, 12160, 4650, frame);
    lvw->setRootIsDecorated(false);
    lvw->setAllColumnsShowFocus(true);
    lvw->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvw->header()->setSectionsClickable(true);
    add<QPushButton>("cmdSelect", QStringLiteral("&Select"), 9880, 5800, 1250, 450);
    auto *cancel = add<QPushButton>("cmdCancel", QStringLiteral("&Cancel"), 11230, 5800, 1250, 450);
    // Without this a click on Cancel would validate the search box and run a search first.
    setCausesValidation(cancel, false);

    onClick(find, [this] { cmdFind_Click(); });
    onValidate(txtORNum.get(), [this](bool &) { cmdFind_Click(); });
    onClick(cmdSelect.get(), [this] { OpenSelected(); });
    onClick(cancel, [this] { unload(); });
    connect(lvw, &QTreeWidget::itemClicked, this, [this] {
        if (eventsEnabled())
            OpenSelected();
    });
    // Moving through the focused list copies the admission number into the search box, so the next
    // LoadData searches by it. The null test covers the change raised when the list is cleared.
    connect(lvw, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (eventsEnabled() && item && lvwLookUp->hasFocus())
            setText(txtORNum.get(), item->text(0), Events::Suppress);
    });
    connect(lvw->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (eventsEnabled())
            ColumnClick(c);
    });
}

void frmShowAllocationPF::Form_KeyPress(int &KeyAscii)
{
    // Enter in the list opens the row; elsewhere it moves on as Tab does.
    if (KeyAscii == 13 && activeControl() == lvwLookUp.get()) {
        // Zeroed, and the base handler skipped, so this Enter does not also move the focus.
        KeyAscii = 0;
        OpenSelected();
        return;
    }
    Form::Form_KeyPress(KeyAscii);
}

void frmShowAllocationPF::Form_Activate()
{
    setEnabled(lvwLookUp.get(), false);
    InitColumns();
    LoadData();
}

void frmShowAllocationPF::InitColumns()
{
    QTreeWidget *lvw = lvwLookUp;
    lvw->clear();
    // Done once, while the count still differs from kHeaders; later searches keep widths the user
    // has dragged.
    if (lvw->columnCount() != kHeaders.size()) {
        lvw->setColumnCount(kHeaders.size());
        lvw->setHeaderLabels(kHeaders);
        for (int c = 0; c < kHeaders.size(); ++c) {
            lvw->setColumnWidth(c, twipsToPixelsX(kWidths[c]));
            if (c >= 4)
                lvw->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

void frmShowAllocationPF::LoadData()
{
    QTreeWidget *lvw = lvwLookUp;
    Hourglass busy;
    // A disabled widget cannot take the focus, so the list is enabled ahead of the setFocus below;
    // an empty result disables it again.
    setEnabled(lvw, true);
    lvw->clear();
    try {
        db::Recordset rs = shellUser().SQLCONNECTION().execute(
            ProcCall(QStringLiteral("Billing..sp_Zeva_LoadApplyToPF"), {txtORNum->text()}));
        if (rs.eof()) {
            lvw->clear();
            setEnabled(lvw, false);
            return;
        }
        lvw->setSortingEnabled(false);
        while (!rs.eof()) {
            auto *item = new DepositItem(lvw);
            item->setText(0, rs.text(QStringLiteral("IDNum")));
            item->setText(1, rs.text(QStringLiteral("HospNum")));
            item->setText(2, rs.text(QStringLiteral("PatientName")));
            const QDateTime dcr = rs.value(QStringLiteral("dcrDate")).toDateTime();
            item->setText(3, dcr.isValid() ? dcr.toString(QStringLiteral("MM/dd/yyyy")) : QString());
            if (dcr.isValid())
                item->setData(3, Qt::UserRole, dcr.toString(Qt::ISODate));
            // In the order of columns 4 to 6: i = 1 puts DepositBalance in column 5, under
            // Deposit.
            const char *columns[] = {"Medical", "DepositBalance", "HospBill"};
            for (int i = 0; i < 3; ++i) {
                const Currency c = Currency::fromVariant(rs.value(QString::fromLatin1(columns[i])));
                item->setText(4 + i, AmountText(c));
                item->setData(4 + i, Qt::UserRole, qlonglong(c.raw())); // sorts by the exact amount
                item->setTextAlignment(4 + i, Qt::AlignRight | Qt::AlignVCenter);
            }
            rs.moveNext();
        }
        // Set before the list gets the focus, so the handler in build() does not replace the
        // search text with this row's admission number.
        lvw->setCurrentItem(lvw->topLevelItem(0));
        lvw->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception &e) {
        busy.release();
        MsgBox(QString::fromUtf8(e.what()), Icon::None, QString());
    }
}

void frmShowAllocationPF::cmdFind_Click()
{
    // Leaving the search box searches too; the focus the search gives the
    // list must not start another one.
    if (m_searching)
        return;
    m_searching = true;
    // Resets the flag on every way out. It stays set during OpenSelected as well.
    const auto done = qScopeGuard([this] { m_searching = false; });
    setEnabled(lvwLookUp.get(), false);
    InitColumns();
    LoadData();
    // After a successful load the current row is the first record, so a search with several hits
    // opens that one at once.
    if (Enabled(lvwLookUp.get()))
        OpenSelected();
}

void frmShowAllocationPF::ColumnClick(int column)
{
    QTreeWidget *lvw = lvwLookUp;
    // Worked out before m_sortColumn changes: clicks on columns 2, 2, 5 give ascending,
    // descending, ascending.
    m_descending = column == m_sortColumn ? !m_descending : false;
    m_sortColumn = column;
    lvw->sortItems(column, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool frmShowAllocationPF::GetSelectedRow()
{
    const QString note = QStringLiteral("\nNote: Be sure you have searched records");
    if (!Enabled(lvwLookUp.get())) {
        MsgBox(QStringLiteral("Please select Allocated Payment above!") + note, Icon::Information, QString());
        return false;
    }
    QTreeWidgetItem *item = lvwLookUp->currentItem();
    // An enabled list can still lack a current row, for instance when LoadData failed before
    // setting one.
    if (!item) {
        MsgBox(QStringLiteral("Please select patient's record from the grid!") + note, Icon::Information, QString());
        return false;
    }
    m_idNum = item->text(0);
    m_hospNum = item->text(1);
    m_name = item->text(2);
    // Amounts come from the cell text, not the sort key, so TextToCurrency has to read what
    // AmountText writes.
    m_profFee = TextToCurrency(item->text(4));
    m_deposit = TextToCurrency(item->text(5));
    m_hospBill = TextToCurrency(item->text(6));
    return true;
}

void frmShowAllocationPF::OpenSelected()
{
    if (!GetSelectedRow())
        return;
    auto &apply = forms::get<frmApplyPF>();
    // The amounts go in as hospital bill, deposit, fee, the reverse of the column order. All three
    // are Currency, so a swap would still compile.
    apply.InitializeParms(m_idNum, m_hospNum, QString(), m_hospBill, m_deposit, m_profFee, m_name);
    apply.showModal();
}
