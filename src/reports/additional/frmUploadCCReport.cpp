/*
 * Shows the saved credit-and-collection figures in a sortable list, one row per record that the
 * stored procedure returns. Form_Load() and the display button both go through LoadList(), which
 * refills the list from scratch and works out the ending balance itself. Amount cells hold both a
 * formatted text and a raw number; AmountItem sorts by the number. A double-click on a row opens
 * the separate item window, which receives nothing from that row.
 */
#include "reports/additional/frmUploadCCReport.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace forms;

namespace {

// Columns 0 to 2 are text; from this one on they are amounts: 3 to 5 as read from the database, 6
// the computed ending balance.
constexpr int kFirstAmount = 3;

// Amount columns sort by value, not by their text.
class AmountItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item outside a tree has no sort column to ask for and is compared by its first
        // column.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (c < kFirstAmount)
            return QTreeWidgetItem::operator<(other);
        // As text, 1000 would come before 200. A blank cell has no stored number and reads as 0,
        // so it sorts among the zero amounts.
        return data(c, Qt::UserRole).toLongLong() < other.data(c, Qt::UserRole).toLongLong();
    }
};

} // namespace

frmUploadCCReport::frmUploadCCReport() { setKeyRules(EscCloses); }

void frmUploadCCReport::build()
{
    setCaption(QStringLiteral("Upload Credit And Collection Report"));
    setClientSize(12600, 7400);

    auto *list = add<QTreeWidget>(QStringLiteral("lvwMain"), 120, 120, 12360, 5200);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    // Set before sorting is switched on, because switching it on sorts at once by the column the
    // header marks; -1 marks none.
    list->header()->setSortIndicator(-1, Qt::AscendingOrder);
    list->setSortingEnabled(true);
    list->setHeaderLabels({QStringLiteral("Account Name"), QStringLiteral("AccountNum"), QStringLiteral("Class"),
                           QStringLiteral("Beg. Bal."), QStringLiteral("A/R"), QStringLiteral("Collection"),
                           QStringLiteral("End. Bal.")});
    const int widths[] = {230, 80, 50, 110, 110, 110, 110};
    // The 7 must agree with the header labels, the widths and the columns LoadList() fills. Amount
    // headings are aligned right to stand over their figures.
    for (int c = 0; c < 7; ++c) {
        list->setColumnWidth(c, widths[c]);
        if (c >= kFirstAmount)
            list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }

    auto *date = add<QDateEdit>(QStringLiteral("DTPicker1"), 120, 5440, 1600, 315);
    date->setDisplayFormat(QStringLiteral("yyyy/MMM"));
    add<QCheckBox>(QStringLiteral("chkStep1"), QStringLiteral("Reading Beginning Balances "), 1900, 5440, 3000, 285);
    add<QCheckBox>(QStringLiteral("Check1"), QStringLiteral("Loading A/R"), 1900, 5760, 3000, 285);
    add<QCheckBox>(QStringLiteral("Check2"), QStringLiteral("Loading Collection"), 5000, 5440, 3000, 285);
    add<QCheckBox>(QStringLiteral("Check3"), QStringLiteral("Computing Ending Balances"), 5000, 5760, 3000, 285);
    add<QLabel>(QStringLiteral("picLoading"), QString(), 8200, 5440, 480, 480);
    // The steps only show what a load would do: nobody ticks them.
    for (QCheckBox *b : {chkStep1.get(), Check1.get(), Check2.get(), Check3.get()})
        b->setEnabled(false);

    add<QPushButton>(QStringLiteral("cmdReload"), QStringLiteral("(Re)Load A/R And Collection Data"), 120, 6300, 3600, 480);
    add<QPushButton>(QStringLiteral("cmdGetData"), QStringLiteral("Display Saved Data"), 3840, 6300, 2400, 480);
    add<QPushButton>(QStringLiteral("cmdPost"), QStringLiteral("&Post"), 9000, 6300, 1620, 480);
    add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 10860, 6300, 1620, 480);
    // Loading and posting the figures belong to the database's upload run,
    // which this window does not start: those buttons wait, greyed.
    setEnabled(cmdReload, false);
    setEnabled(cmdPost, false);

    onClick(cmdGetData, [this] { LoadList(); });
    onClick(cmdCancel, [this] { unload(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
        // This is a plain Qt connection, so the handler itself asks whether the form's events are
        // switched on.
        if (eventsEnabled())
            get<frmUpdateCCReportItem>().showModal();
    });
}

void frmUploadCCReport::Form_Load()
{
    DTPicker1->setDate(QDate::currentDate());
    LoadList();
}

void frmUploadCCReport::LoadList()
{
    QTreeWidget *list = lvwMain;
    // With sorting on, the tree could move a row as soon as its text is set. It stays off until
    // the rows are complete.
    list->setSortingEnabled(false);
    list->clear();
    Hourglass busy;
    db::Recordset rs = shellUser().SQLCONNECTION().execute("BILLING..sp_Zeva_Search_Upload_Data_For_tbZevaCreditAndCollectionReportForQMS_Main");
    // In column order: entry i fills column kFirstAmount + i, so "AR" at 1 goes to column 4.
    const QString amountColumns[] = {QStringLiteral("BeginningBalance"), QStringLiteral("AR"),
                                     QStringLiteral("Collection")};
    for (; !rs.eof(); rs.moveNext()) {
        // Passing the tree to the constructor appends the row and makes the tree its owner;
        // clear() above deletes the rows of the previous load.
        auto *item = new AmountItem(list);
        item->setText(0, rs.text(QStringLiteral("AccountName")));
        item->setText(1, rs.text(QStringLiteral("AccountNum")));
        item->setText(2, rs.text(QStringLiteral("Class")));
        // The ending balance is the three added as they come; a figure the
        // database does not have leaves its cell and the ending balance blank.
        Currency end;
        // With 100, 50 and no collection, columns 3 and 4 are filled, 5 and 6 stay blank, and the
        // 150 added so far is not shown.
        bool complete = true;
        for (int i = 0; i < 3; ++i) {
            const QVariant v = rs.value(amountColumns[i]);
            if (v.isNull()) {
                complete = false;
                // Goes on to the next figure instead of leaving the loop, so a missing beginning
                // balance does not hide the receivables and the collection.
                continue;
            }
            const Currency a = Currency::fromVariant(v);
            end += a;
            item->setText(kFirstAmount + i, AmountText(a));
            // The number AmountItem compares; without it the row would sort as 0 whatever its text
            // says.
            item->setData(kFirstAmount + i, Qt::UserRole, qlonglong(a.raw()));
        }
        if (complete) {
            item->setText(6, AmountText(end));
            item->setData(6, Qt::UserRole, qlonglong(end.raw()));
        }
        // Runs over the blank cells as well, so the alignment does not depend on which figures
        // were there.
        for (int c = kFirstAmount; c < 7; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The procedure's order until a header is clicked.
    list->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Last, after the mark is taken off the header: a column sort chosen before a reload would
    // otherwise be applied to the new rows here.
    list->setSortingEnabled(true);
}

frmUpdateCCReportItem::frmUpdateCCReportItem() { setKeyRules(EscCloses); }

// Builds four label-and-box rows from two parallel arrays, 480 units apart: row 2 has its label at
// 150 + 960 = 1110 and its box at 1080. The boxes start empty.
void frmUpdateCCReportItem::build()
{
    setCaption(QStringLiteral("Update Report Item"));
    setClientSize(5400, 2200);
    // These must stay the names the class gives its Ctl members, and in the same order as the
    // labels below.
    const char *const names[] = {"txtAccount", "txtBeginningBalance", "txtAR", "txtCollection"};
    const char *const labels[] = {"Account", "Beginning Balance", "A/R", "Collection"};
    for (int i = 0; i < 4; ++i) {
        add<QLabel>(QStringLiteral("lbl%1").arg(i), QString::fromLatin1(labels[i]), 120, 150 + i * 480, 1900, 285);
        auto *box = add<QLineEdit>(QString::fromLatin1(names[i]), 2100, 120 + i * 480, 3100, 315);
        // Row 0 is the account and keeps the default alignment; the other three are amounts.
        if (i > 0)
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}
