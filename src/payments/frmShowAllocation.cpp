/*
 * Lets the clerk find a receipt and a patient of its account, then opens the allocation window for
 * the two. LoadData lists the payments, ReadSelectedPayment copies the highlighted one into
 * members, and SearchPatients lists the patients for it. OpenAllocation passes the members on as
 * named properties. The members are shared and are rewritten at each selection, so the payment has
 * to be read before the patient. A list is disabled when its search finds nothing, and later steps
 * test for that. m_busy holds back clicks and searches while a list is loading.
 */
#include "payments/frmShowAllocation.h"

#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>

#include <stdexcept>

using namespace forms;

// The window is looked up by this name when it is needed, so the name has to match the one it is
// registered under.
const char *const frmShowAllocation::AllocationWindow = "frmAllocationPayment";

namespace {

struct Column {
    const char *header;
    int width; // twips
    const char *field;
};
// The order is fixed by other code: ReadSelectedPayment takes its values by column number,
// ShowAfterAllocation finds a receipt in column 0, and the two constants below point at the date
// and the amount.
const Column kColumns[] = {
    {"OR #", 1500, "ORNum"},         {"Account #", 1500, "AccountNum"}, {"Company", 3000, "Company"},
    {"Date", 1500, "TransDate"},     {"Check #", 1500, "CheckNum"},     {"Amount", 1500, "Amount"},
    {"Collector ID", 1500, "CollectorID"}, {"Company ID", 1000, "CompanyID"},
};
constexpr int kDateColumn = 3;
constexpr int kAmountColumn = 5;

// Patient grid: data columns read by position.
constexpr int kColHospNum = 1, kColName = 2, kColAccount = 5, kColAdmission = 6, kColAdmDate = 7;
// The patient list's amounts: hospital bill, fees, what the receipt allocated.
constexpr int kPatientAmountCols[] = {3, 4, 8};

// The position of each entry matters: SearchPatients puts the typed text into the criterion with
// the same index, and build() preselects index 1.
const char *const kSearchBy[] = {"Last Name", "Hospital #", "Admission #", "Invoice #"};

const QString kNote = QStringLiteral("\nNote: Be sure you have searched records");

// Dates and amounts sort by value; other columns by their text.
class PaymentItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Amounts carry their exact value as a number, since as text "1,000.00" would come before
    // "200.00". Dates carry a string and are compared by it. Columns without such a value fall
    // back to the displayed text.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(c, Qt::UserRole), b = other.data(c, Qt::UserRole);
        if (a.isValid() && b.isValid()) {
            if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
                return a.toLongLong() < b.toLongLong();
            return a.toString() < b.toString();
        }
        // Only one side has a value here. The blank one counts as smaller, so blanks come first in
        // ascending order and last in descending order.
        if (a.isValid() != b.isValid())
            return !a.isValid(); // blanks first
        return text(c) < other.text(c);
    }
};

} // namespace

frmShowAllocation::frmShowAllocation() { setKeyRules(EntryKeys | EscCloses); }

void frmShowAllocation::build()
{
    setCaption(QStringLiteral("List of Lumpsum Payments"));
    setClientSize(14760, 8460);
    m_descending = false;

    auto *payments = add<QGroupBox>("fraPayments", QStringLiteral("List of Payments"), 120, 60, 14520, 3900);
    add<QLabel>("lblORNum", QStringLiteral("OR#:"), 150, 390, 600, 255, payments);
    add<QLineEdit>("txtORNum", 780, 330, 2400, 330, payments);
    // Of the two cmdFind buttons, index 1 searches payments and index 0 searches patients.
    auto *findPayments = addAt<QPushButton>("cmdFind", 1, QString(), 3240, 315, 450, 360, payments);
    auto *lvw = add<QTreeWidget>("lvwLookUp", 150, 780, 14220, 2970, payments);
    lvw->setRootIsDecorated(false);
    lvw->setAllColumnsShowFocus(true);
    lvw->setUniformRowHeights(true);
    lvw->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvw->header()->setSectionsClickable(true);
    lvw->header()->setStretchLastSection(false);

    auto *patients = add<QGroupBox>("fraPatients", QStringLiteral("List of Patients"), 120, 4020, 14520, 3780);
    add<QLabel>("lblSearchBy", QStringLiteral("Search by"), 150, 390, 900, 255, patients);
    auto *cbo = add<QComboBox>("cboSearch", 1080, 330, 1800, 330, patients);
    for (const char *c : kSearchBy)
        AddItem(cbo, QString::fromLatin1(c));
    cbo->setCurrentIndex(1); // "Hospital #"
    add<QLineEdit>("txtLastName", 2940, 330, 3300, 330, patients);
    auto *findPatients = addAt<QPushButton>("cmdFind", 0, QString(), 6300, 315, 450, 360, patients);
    auto *grid = add<FlexGrid>("lvwPatients", 150, 780, 14220, 2850, patients);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setRows(2);
    grid->setCols(9);
    grid->setSelectByRow(true);

    add<QPushButton>("cmdSelect", QStringLiteral("&Select"), 12060, 7920, 1230, 420);
    auto *cancel = add<QPushButton>("cmdCancel", QStringLiteral("&Cancel"), 13410, 7920, 1230, 420);
    setCausesValidation(cancel, false);

    for (QPushButton *find : {findPayments, findPatients}) {
        find->setIcon(find->style()->standardIcon(QStyle::SP_FileDialogContentsView));
        find->setToolTip(QStringLiteral("Search"));
    }
    // Only the patient grid is set up here; the payment list gets its headings when the window is
    // activated.
    SetupColumns(QStringLiteral("lvwPatients"));

    onClick(cmdFind, [this](int Index) { cmdFind_Click(Index); });
    // Leaving the receipt box searches for the number in it. LoadData moves the focus itself, and
    // the m_busy test keeps that move from starting a second search.
    onValidate(txtORNum.get(), [this](bool &) {
        if (!m_busy)
            cmdFind_Click(1);
    });
    onClick(cmdSelect.get(), [this] { cmdSelect_Click(); });
    onClick(cancel, [this] { unload(); });
    connect(lvw, &QTreeWidget::itemClicked, this, [this] {
        if (eventsEnabled() && !m_busy)
            ChoosePayment();
    });
    // Moving through the list with the keys only shows the receipt number.
    connect(lvw, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (eventsEnabled() && item && lvwLookUp->hasFocus())
            setText(txtORNum.get(), item->text(0), Events::Suppress);
    });
    connect(lvw->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (eventsEnabled())
            lvwLookUp_ColumnClick(c);
    });
    onDblClick(grid, [this] { cmdSelect_Click(); });
}

void frmShowAllocation::Form_KeyPress(int &KeyAscii)
{
    // Enter does the next step for the control it is pressed in: it chooses the payment, searches
    // for patients or selects the patient. The key is set to 0 first, so that it is not acted on
    // again. In other controls the usual entry rules apply.
    if (KeyAscii == 13) {
        QObject *active = activeControl();
        if (active == lvwLookUp.get()) {
            KeyAscii = 0;
            ChoosePayment();
            return;
        }
        if (active == txtLastName.get()) {
            KeyAscii = 0;
            cmdFind_Click(0);
            return;
        }
        if (active == lvwPatients.get()) {
            KeyAscii = 0;
            cmdSelect_Click();
            return;
        }
    }
    EntryKeyFilter(KeyAscii);
}

void frmShowAllocation::Form_Activate()
{
    // Each activation loads the payments afresh. The list stays disabled until LoadData enables
    // it.
    setEnabled(lvwLookUp.get(), false);
    SetupColumns(QString());
    LoadData();
}

void frmShowAllocation::SetupColumns(const QString &target)
{
    // An empty target means the payment list, which is also cleared; any other text means the
    // patient grid.
    if (target.isEmpty()) {
        QTreeWidget *lvw = lvwLookUp;
        lvw->clear();
        QStringList headers;
        for (const Column &c : kColumns)
            headers << QString::fromLatin1(c.header);
        lvw->setColumnCount(int(headers.size()));
        lvw->setHeaderLabels(headers);
        lvw->headerItem()->setTextAlignment(kAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
        FitColumns();
        return;
    }
    FlexGrid *grid = lvwPatients;
    // The columns read by position go up to 8, so the grid needs at least nine.
    if (grid->Cols() < 9)
        grid->setCols(9);
    grid->setColWidth(0, 100);
    grid->setColWidth(1, 1000);
    grid->setColWidth(2, 3000);
    for (int c = 3; c < grid->Cols(); ++c)
        grid->setColWidth(c, 1000);
}

// The preset widths, widened where a header or a value (a date with its
// time, a long company name) would not show whole.
void frmShowAllocation::FitColumns()
{
    QTreeWidget *lvw = lvwLookUp;
    for (int c = 0; c < lvw->columnCount() && c < int(std::size(kColumns)); ++c) {
        // At 96 dpi a width of 1500 twips is 100 pixels. A column whose contents need 80 pixels is
        // set to 100, and one that needs 140 keeps 140.
        const int preset = twipsToPixelsX(kColumns[c].width);
        lvw->resizeColumnToContents(c);
        if (lvw->columnWidth(c) < preset)
            lvw->setColumnWidth(c, preset);
    }
}

void frmShowAllocation::LoadData()
{
    QTreeWidget *lvw = lvwLookUp;
    // Set before the list is touched, because clearing, filling and focusing it can set off
    // handlers that would start another search.
    m_busy = true;
    Hourglass busy;
    setEnabled(lvw, true);
    lvw->clear();
    try {
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_SearchAllocatedPayments"), {txtORNum->text(), FormType})
                .tail(QStringLiteral(" ")));
        if (rs.eof()) {
            lvw->clear();
            // A disabled list is how cmdFind_Click and ReadSelectedPayment recognise that no
            // payment was found.
            setEnabled(lvw, false);
        } else {
            setEnabled(lvw, true);
            while (!rs.eof()) {
                // The tree owns the item from here on and deletes it when the list is cleared.
                auto *item = new PaymentItem(lvw);
                for (int c = 0; c < int(std::size(kColumns)); ++c) {
                    const QVariant v = rs.value(QString::fromLatin1(kColumns[c].field));
                    item->setText(c, FlexGrid::cellText(v));
                    if (c == kAmountColumn && !v.isNull()) {
                        // Shown as the clerk reads amounts, sorted by the exact value.
                        const Currency amount = Currency::fromVariant(v);
                        item->setText(c, AmountText(amount));
                        // ReadSelectedPayment turns this raw value back into the amount, so what
                        // is passed on does not depend on the display format.
                        item->setData(c, Qt::UserRole, qlonglong(amount.raw()));
                        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
                    } else if (c == kDateColumn && !v.isNull()) {
                        item->setData(c, Qt::UserRole, v.toString());
                    }
                }
                rs.moveNext();
            }
            FitColumns();
            // The first payment becomes current at once, so a search can go straight on to
            // ChoosePayment without a click.
            lvw->setCurrentItem(lvw->topLevelItem(0));
            lvw->setFocus(Qt::OtherFocusReason);
        }
    } catch (const std::exception &e) {
        busy.release();
        // This path must clear the flag too, or clicks and payment searches would stay blocked
        // after an error.
        m_busy = false;
        MsgBox(QString::fromUtf8(e.what()), Icon::None, QString());
        return;
    }
    m_busy = false;
}

bool frmShowAllocation::ReadSelectedPayment()
{
    // Cleared first, so that a refused selection leaves no account, amount, check or receipt
    // number from the payment before.
    SearchAccount.clear();
    Remittance.clear();
    CheckNum.clear();
    DocNum.clear();
    if (!Enabled(lvwLookUp.get())) {
        MsgBox(QStringLiteral("Please select Allocated Payment above!") + kNote, Icon::Information, QString());
        return false;
    }
    const QTreeWidgetItem *item = lvwLookUp->currentItem();
    // An enabled list can still be without a current row, for example after a failed load.
    if (!item) {
        MsgBox(QStringLiteral("Please select patient's record from the grid!") + kNote, Icon::Information, QString());
        return false;
    }
    AccountNum = item->text(1);
    SearchAccount = AccountNum;
    CompanyID = item->text(7);
    // The amount itself, not its display text.
    Remittance = item->data(kAmountColumn, Qt::UserRole).isValid()
        ? Currency::fromRaw(item->data(kAmountColumn, Qt::UserRole).toLongLong()).toString()
        : item->text(kAmountColumn);
    CheckNum = item->text(4);
    PaymentDate = item->text(3);
    CollectorID = item->text(6);
    DocNum = item->text(0);
    // Events are suppressed because this only shows the chosen number and must not act like a new
    // entry.
    setText(txtORNum.get(), DocNum, Events::Suppress);
    return true;
}

void frmShowAllocation::ChoosePayment()
{
    if (!ReadSelectedPayment())
        return;
    if (Visible(txtLastName.get())) {
        // The patients listed belong to the payment chosen before, so they are removed before the
        // clerk searches again.
        if (Enabled(lvwPatients.get()))
            lvwPatients->Clear();
        SetFocus(txtLastName.get());
    }
}

void frmShowAllocation::cmdFind_Click(int Index)
{
    if (Index == 1) {
        // The receipt box can call this while a load is still running; a second load would then
        // clear the list being filled.
        if (m_busy)
            return;
        FlexGrid *grid = lvwPatients;
        // The patients of the former payment no longer apply; the grid goes back to its heading
        // and one blank row.
        grid->Clear();
        grid->setRows(2);
        setEnabled(lvwLookUp.get(), false);
        SetupColumns(QString());
        LoadData();
        // After a failed load the list may be enabled without a row: the
        // error was shown, so no second message about choosing a row.
        if (Enabled(lvwLookUp.get()) && lvwLookUp->currentItem()) {
            ChoosePayment();
            SetFocus(txtLastName.get());
        } else if (!Enabled(lvwLookUp.get()) && isLoaded()) {
            // An empty list alone reads as if the receipt were lost.
            const QString typed = txtORNum->text().trimmed();
            // The wording follows FormType and the text in the box. With "P" and 123 typed, the
            // message reads: No payment left to allocate matches OR# "123".
            const QString what = FormType == QLatin1String("P")   ? QStringLiteral("No payment left to allocate")
                                 : FormType == QLatin1String("A") ? QStringLiteral("No allocated payment")
                                                                  : QStringLiteral("No payment");
            MsgBox(typed.isEmpty() ? what + QStringLiteral(" is on file.")
                                   : what + QStringLiteral(" matches OR# \"%1\".").arg(typed),
                   Icon::Information, QString());
        }
        return;
    }
    // The highlighted payment is the one searched for, clicked or not.
    if (!ReadSelectedPayment())
        return;
    // ReadSelectedPayment has just set SearchAccount to the payment's account and DocNum to its
    // number; the search uses both.
    SearchPatients(SearchAccount);
    if (Enabled(lvwPatients.get())) {
        SetFocus(lvwPatients.get());
        return;
    }
    // After a failed search the error has already been shown, and a "no patient" message would be
    // wrong, since nothing is known about the patients.
    if (isLoaded() && !m_searchFailed) {
        const QString typed = txtLastName->text().trimmed();
        MsgBox(typed.isEmpty()
                   ? QStringLiteral("No patient of account %1 is open for payment %2.").arg(SearchAccount, DocNum)
                   : QStringLiteral("No patient of account %1 matches %2 \"%3\" for payment %4.")
                         .arg(SearchAccount, Text(cboSearch.get()), typed, DocNum),
               Icon::Information, QString());
        SetFocus(txtLastName.get());
    }
}

void frmShowAllocation::SearchPatients(const QString &account)
{
    SetupColumns(QStringLiteral("lvwPatients"));
    FlexGrid *grid = lvwPatients;
    m_busy = true;
    Hourglass busy;
    setEnabled(grid, true);
    m_searchFailed = true; // until the list is read
    // Exactly the criterion the combo names carries the typed text.
    QString criteria[4];
    const QString by = Text(cboSearch.get());
    // With "Hospital #" chosen and 12345 typed, only criteria[1] is filled and the other three
    // stay empty.
    for (int i = 0; i < 4; ++i)
        if (by == QLatin1String(kSearchBy[i]))
            criteria[i] = txtLastName->text();
    try {
        // The values are positional and the criteria are not next to each other: account, the
        // first three criteria, FormType, the receipt number, and last the invoice criterion.
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_ListOfPatientsForAllocatedAccount"))
                .arg(account)
                .arg(criteria[0])
                .arg(criteria[1])
                .arg(criteria[2])
                .gap(QStringLiteral(",  "))
                .arg(FormType)
                .arg(DocNum)
                .arg(criteria[3]));
        // The query has answered, so an empty result from here on really means that no patient
        // matched.
        m_searchFailed = false;
        if (rs.eof()) {
            // The headers stay, so the clerk sees an empty list, not a strip.
            grid->setDataSource(rs);
            SetupColumns(QStringLiteral("lvwPatients"));
            setEnabled(grid, false);
        } else {
            setEnabled(grid, true);
            grid->Clear();
            grid->setDataSource(rs);
            // Set again after the data is bound, so that the preset widths are in place when the
            // loop below reads them as minimums.
            SetupColumns(QStringLiteral("lvwPatients"));
            for (const int c : kPatientAmountCols)
                if (c < grid->Cols())
                    grid->setColAlignment(c, FlexGrid::AlignRightCenter);
            forms::showGridAmounts(grid, QList<int>(std::begin(kPatientAmountCols), std::end(kPatientAmountCols)));
            // Bound columns keep the preset widths at least and grow to
            // show their header and values whole.
            for (int c = 1; c < grid->Cols(); ++c) {
                const int preset = grid->ColWidth(c);
                grid->resizeColumnToContents(c);
                if (grid->ColWidth(c) < preset)
                    grid->setColWidth(c, preset);
            }
            // The first patient is selected across the whole row, so Select can be used straight
            // away.
            grid->setRow(1);
            grid->setCol(1);
            grid->setColSel(grid->Cols() - 1);
            grid->setFocus(Qt::OtherFocusReason);
        }
    } catch (const std::exception &e) {
        busy.release();
        m_busy = false;
        MsgBox(QString::fromUtf8(e.what()), Icon::None, QString());
        return;
    }
    m_busy = false;
}

bool frmShowAllocation::ReadSelectedPatientRow()
{
    AdmissionNumber.clear();
    HospNum.clear();
    // From here on SearchAccount is the account in the patient's row, while AccountNum keeps the
    // payment's account. OpenAllocation passes on AccountNum.
    SearchAccount.clear();
    PxName.clear();
    AdmDate.clear();
    FlexGrid *grid = lvwPatients;
    if (!Enabled(grid)) {
        // The payment is chosen (read just before): what is missing is a patient.
        MsgBox(QStringLiteral("Please search for the patient and select the patient's record from the grid!") + kNote,
               Icon::Information, QString());
        return false;
    }
    // If a cell of the current row cannot be read, the exception is treated as no patient
    // selected.
    try {
        const int row = grid->Row();
        AdmissionNumber = grid->TextMatrix(row, kColAdmission);
        HospNum = grid->TextMatrix(row, kColHospNum);
        SearchAccount = grid->TextMatrix(row, kColAccount);
        PxName = grid->TextMatrix(row, kColName);
        AdmDate = grid->TextMatrix(row, kColAdmDate);
    } catch (const std::exception &) {
        MsgBox(QStringLiteral("Please select patient's record from the grid!") + kNote, Icon::Information, QString());
        return false;
    }
    return true;
}

void frmShowAllocation::cmdSelect_Click()
{
    // The payment is read first and the patient only if that succeeded, so a missing payment gives
    // one message, not two.
    if (!ReadSelectedPayment() || !ReadSelectedPatientRow())
        return;
    // The blank row of a cleared grid can be current too; without an admission number there is
    // nothing to allocate to.
    if (AdmissionNumber.isEmpty()) {
        MsgBox(QStringLiteral("No patient was selected."), Icon::Information, QStringLiteral("MESSAGE"));
        return;
    }
    OpenAllocation();
}

void frmShowAllocation::OpenAllocation()
{
    const QString name = QString::fromLatin1(AllocationWindow);
    Form *f = forms::form(name);
    if (!f) {
        MsgBox(QStringLiteral("The window \"%1\" is not available in this installation.").arg(name),
               Icon::Information);
        return;
    }
    // The entries refer to the members and do not copy them, so the members must not change before
    // the loop below has passed them on.
    const std::pair<const char *, const QString &> values[] = {
        {"AdmissionNumber", AdmissionNumber}, {"HospNum", HospNum},         {"AccountNum", AccountNum},
        {"CompanyID", CompanyID},             {"PxName", PxName},           {"AdmDate", AdmDate},
        {"Remittance", Remittance},           {"CheckNum", CheckNum},       {"DocNum", DocNum},
        {"FormType", FormType},               {"CollectorID", CollectorID}, {"PaymentDate", PaymentDate},
    };
    for (const auto &[property, value] : values) {
        // Qt's setProperty would add an undeclared name as a dynamic property, so the name is
        // looked up first. A single mismatch stops here, before the window is shown with a value
        // missing.
        if (f->metaObject()->indexOfProperty(property) < 0 || !f->setProperty(property, value)) {
            MsgBox(QStringLiteral("%1 has no property %2.").arg(name, QString::fromLatin1(property)), Icon::Critical);
            return;
        }
    }
    // What the patient list was searched for: the values above are read
    // from the rows again by the next Select.
    const QString paymentAccount = AccountNum, payment = DocNum, admission = AdmissionNumber;
    // The call returns when the allocation window closes. This window may be gone by then, hence
    // the isLoaded() test.
    f->showModal();
    if (isLoaded())
        ShowAfterAllocation(paymentAccount, payment, admission);
}

// Back from the allocation window (its activation reloaded the payments):
// the same payment chosen again, and the patient list searched again so it
// shows what is left now, on the same patient.
void frmShowAllocation::ShowAfterAllocation(const QString &account, const QString &payment, const QString &admission)
{
    QTreeWidget *lvw = lvwLookUp;
    for (int i = 0; i < lvw->topLevelItemCount(); ++i)
        if (lvw->topLevelItem(i)->text(0) == payment) {
            lvw->setCurrentItem(lvw->topLevelItem(i));
            break;
        }
    // A disabled grid holds no patient list that could be brought up to date.
    if (!Enabled(lvwPatients.get()))
        return;
    // SearchPatients reads DocNum, so it is set to the receipt just worked on, even if that
    // receipt is no longer in the payment list.
    DocNum = payment;
    SearchPatients(account);
    FlexGrid *grid = lvwPatients;
    if (!Enabled(grid))
        return;
    // Row 0 is the heading. If the patient is no longer listed, the first row, selected by
    // SearchPatients, stays selected.
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, kColAdmission) == admission) {
            grid->setRow(r);
            grid->setCol(1);
            grid->setColSel(grid->Cols() - 1);
            break;
        }
}

void frmShowAllocation::lvwLookUp_ColumnClick(int column)
{
    // One flag serves all columns and is flipped before sorting. The first click after build()
    // therefore sorts in descending order, and a click on a different column flips the direction
    // as well.
    m_descending = !m_descending;
    // Sorting compares the rows with PaymentItem's operator<, so amounts are ordered by value.
    lvwLookUp->sortItems(column, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}
