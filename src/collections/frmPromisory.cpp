/*
 * Edits, stores and prints the promissory note of one admission together with its co-makers.
 * LoadPromisory fills the boxes from the stored note, or proposes a number for a new one, and then
 * puts in what is owed now. After that the change rules carry each figure on: the deductions to
 * their sum, the sum to the hospital total, and the total with the PF to the amount due, capped by
 * m_owed. LoadCoMakerDetails leaves its result in LastCoMaker, from which ShowCoMaker fills a grid
 * row. Saving goes through UpdatePromisory and, if that succeeds, on to PrintNote, which closes
 * the form.
 */
#include "collections/frmPromisory.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "collections/NoteText.h"
#include "lookup/ctlGrid.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace forms;
using notes::quoted;

namespace {

// Converted to Int so that the highest number wins and not the highest text, where "9" would come
// after "10". An empty table gives null, and a PnNumber that is not a number makes the query fail;
// LoadPromisory handles both.
constexpr char kNotePN[] = "Select Max(Convert(Int, PnNumber )) + 1 as PnNumber From Billing..tbZevaPromisory";

// The Col constants index this table, and ShowCoMaker fills the name to the remarks by position,
// so a column moved here has to move in both. The nameless first entry is column 0, of no width.
const ctlGrid::ColumnSpec kMakerColumns[] = {
    {"", 0, true, -1},
    {"ID", 1500, false, -1},
    {"NAME", 3000, true, -1},
    {"ADDRESS", 3000, true, -1},
    {"TEL. NO.", 1500, true, -1},
    {"RELATIONSHIP", 1500, true, -1},
    {"EMPLOYER", 3000, true, -1},
    {"EMPLOYER'S ADDRESS", 3000, true, -1},
    {"EMPLOYER'S TEL. NO.", 1500, true, -1},
    {"REMARKS", 4000, true, -1},
};

db::Connection &conn() { return SharedConnection(); }

// A number as the save writes it: plain decimal, no grouping.
QString plain(Currency value) { return value.toString(); }
// An amount as the clerk reads it in the boxes.

const QString kAmountHint = QStringLiteral("Amounts take digits and one decimal point only.");

// Null counts as unticked. "1" and "true" in any casing count as ticked, which covers a flag that
// arrives as a number or as a boolean; other texts, such as "Y", do not.
bool ticked(const QVariant &v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

frmPromisory::frmPromisory() { setKeyRules(EntryKeys); }

// The boxes are found by the names build() gives them, so Line has to be 1 to 6 and the names have
// to agree in both places.
QLineEdit *frmPromisory::AdditionalText(int Line) { return ctl<QLineEdit>(QStringLiteral("txtAdd%1").arg(Line)); }

QLineEdit *frmPromisory::AdditionalValue(int Line)
{
    // The third value box is spelt with a small "v".
    return ctl<QLineEdit>(Line == 3 ? QStringLiteral("txtAddval3") : QStringLiteral("txtAddVal%1").arg(Line));
}

// Decides more than what is seen: the same test governs whether the additional lines are loaded
// and whether UpdatePromisory adds six more arguments to the save.
bool frmPromisory::showsAdditionals() const
{
    return ClientName == QLatin1String("DEFAULT") || ClientName == QLatin1String("NRQ");
}

// Groups are made before the boxes inside them, because each is passed on as the parent, and the
// handlers are attached after the controls they belong to exist. Client-specific frames are built
// for every client and start hidden.
void frmPromisory::build()
{
    setCaption(QStringLiteral("Promissory Note"));
    setClientSize(17400, 9090);
    addShadowedTitle(QStringLiteral("Promissory Note"), 120, 90, 6000);

    auto *employees = add<QGroupBox>("fraEmployees", "Hospital Employees", 120, 600, 5600, 1960);
    auto *info = add<QGroupBox>("fraPNInfo", "PN Info", 120, 2660, 10000, 3080);
    auto *deductions = add<QGroupBox>("fraDeductions", "Deductions", 5820, 600, 4300, 1960);

    // Hospital employees who sign the note.
    const struct {
        const char *label, *caption, *box;
    } staff[] = {{"lblApprovedBy", "Approved By", "txtApprovedBy"},
                 {"lblAdmitting", "Admitting", "txtAdmitting"},
                 {"lblBilling", "Billing", "txtBilling"},
                 {"lblAR", "A / R ", "txtAR"}};
    int top = 300;
    for (const auto &s : staff) {
        add<QLabel>(s.label, s.caption, 120, top + 30, 1900, 270, employees);
        // The box keeps at most 40 characters of a name.
        add<QLineEdit>(s.box, 2080, top, 3380, 315, employees)->setMaxLength(40);
        top += 390;
    }

    // PN number and dates on the left of the note's frame.
    add<QLabel>("lblPN", "PN Number", 120, 330, 1200, 270, info);
    auto *pn = add<QLineEdit>("txtPN", 1400, 300, 1700, 315, info);
    // The number comes from the stored note, from the proposal for a new note or from the save,
    // not from typing.
    pn->setReadOnly(true);
    pn->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffe1; }"));
    add<QLabel>("lblDueDate", "Due Date", 120, 720, 1200, 270, info);
    auto *due = add<QDateEdit>("dtpDueDate", 1400, 690, 1700, 315, info);
    add<QLabel>("lblNoticeDate", "Notice Date", 120, 1110, 1200, 270, info);
    auto *notice = add<QDateEdit>("dtpNoticeDate", 1400, 1080, 1700, 315, info);
    for (QDateEdit *d : {due, notice}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    add<QLabel>("lblRemarks", "Remarks", 120, 1500, 1200, 270, info);
    add<QPlainTextEdit>("txtRemarks", 1400, 1470, 3700, 690, info);

    // Amounts on the right of the note's frame, then the deductions.
    const struct {
        const char *label, *caption, *box;
        QWidget *parent;
        int left, top;
    } amounts[] = {{"lblARBalance", "AR Balance", "txtARBalance", info, 5300, 300},
                   {"lblAmount", "Amount Due", "txtAmount", info, 5300, 690},
                   {"lblTotal", "Total Hosp", "txtTotal", info, 5300, 1080},
                   {"lblPF", "PF", "txtPF", info, 5300, 1470},
                   {"lblInterestRate", "Interest Rate", "txtInterestRate", info, 5300, 1860},
                   {"lblLOA", "LOA", "txtLOA", deductions, 120, 300},
                   {"lblCreditCard", "Credit Card", "txtCreditCard", deductions, 120, 690},
                   {"lblMBF", "MBF", "txtMBF", deductions, 120, 1080},
                   {"lblDeduction", "Total", "txtDeduction", deductions, 120, 1470}};
    for (const auto &a : amounts) {
        add<QLabel>(a.label, a.caption, a.left, a.top + 30, 1500, 270, a.parent);
        auto *box = add<QLineEdit>(a.box, a.left + 1600, a.top, 2400, 315, a.parent);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Fourteen characters just hold a grouped figure such as 999,999,999.99. QLineEdit applies
        // the limit to text set by code as well as to typing.
        box->setMaxLength(14);
    }
    // Both boxes show results: the balance comes from the billing server, and the deduction total
    // from the three boxes above it.
    for (QLineEdit *shown : {static_cast<QLineEdit *>(txtARBalance), static_cast<QLineEdit *>(txtDeduction)}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    // Tab passes over the total, but it can still be reached with the mouse.
    txtTotal->setFocusPolicy(Qt::ClickFocus);
    txtARBalance->setToolTip(QString::fromLatin1(billing::OpenHospitalBillTip));
    txtPF->setToolTip(QString::fromLatin1(billing::OpenFeesTip));

    add<QLabel>("lblCollateral", "Collateral", 120, 2250, 1200, 270, info);
    add<QLineEdit>("txtCollateral", 1400, 2220, 3700, 315, info)->setMaxLength(300);
    add<QLabel>("lblTermofPayment", "Terms", 120, 2640, 1200, 270, info);
    add<QLineEdit>("txtTermofPayment", 1400, 2610, 3700, 315, info)->setMaxLength(300);

    // Collateral documents (client "RKQB") below the amounts.
    auto *docs = add<QGroupBox>("Frame2", "", 5300, 2200, 4560, 780, info);
    const struct {
        const char *name, *caption;
        int left, top, width;
    } checks[] = {{"chkTCT", "TCT", 120, 120, 900},
                  {"chkRCM", "RCM", 1080, 120, 900},
                  {"chkCHM", "CHM", 2040, 120, 900},
                  {"chkPostDated", "POSTDATED CHECKS", 120, 420, 2400},
                  {"chkOthers", "OTHERS", 2580, 420, 1300}};
    for (const auto &c : checks)
        add<QCheckBox>(c.name, c.caption, c.left, c.top, c.width, 285, docs);
    // Form_Load shows the frame for the client that uses it.
    docs->setVisible(false);

    // Additional lines (clients "DEFAULT" and "NRQ") on the right.
    auto *extras = add<QGroupBox>("FrameAdditionals", "ADDITIONAL(S)", 10220, 600, 7060, 2720);
    for (int i = 1; i <= 6; ++i) {
        const int y = 300 + (i - 1) * 390;
        add<QLabel>(QStringLiteral("lblAdd%1").arg(i), QStringLiteral("%1.").arg(i), 120, y + 30, 360, 270, extras);
        add<QLineEdit>(QStringLiteral("txtAdd%1").arg(i), 480, y, 4200, 315, extras);
    }
    // A second loop, so that the value boxes are created after the texts: Qt's default tab order
    // follows creation and runs down one column before the next. The odd name of the third box has
    // to match AdditionalValue.
    for (int i = 1; i <= 6; ++i) {
        const int y = 300 + (i - 1) * 390;
        add<QLineEdit>(i == 3 ? QStringLiteral("txtAddval3") : QStringLiteral("txtAddVal%1").arg(i), 4800, y, 2100, 315,
                       extras);
    }
    extras->setVisible(false);

    // Tall enough for the header and all five co-makers with the scroll bar.
    auto *makers = add<QGroupBox>("fraMaker", "MAKER", 120, 5840, 17160, 2550);
    add<ctlGrid>("grdMaker", 120, 280, 16920, 2150, makers);

    // The index of each button is what cmdOptions_Click switches on: 0 saves and prints, 1
    // cancels, 2 reprints. Form_Activate walks the same three.
    addAt<QPushButton>("cmdOptions", 0, "&Save / Print  ", 11880, 8530, 1650, 420);
    auto *cancel = addAt<QPushButton>("cmdOptions", 1, "&Cancel  ", 13620, 8530, 1650, 420);
    addAt<QPushButton>("cmdOptions", 2, "&Reprint  ", 15360, 8530, 1650, 420);
    // Lets the clerk cancel while a box still holds something its check would refuse.
    setCausesValidation(cancel, false);

    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
    connect(static_cast<ctlGrid *>(grdMaker), &ctlGrid::Browse, this, [this] {
        // A browse raised while events are switched off is ignored.
        if (eventsEnabled())
            grdMaker_BrowseClick();
    });

    // The amount rules: each box recomputes the one the next rule reads.
    for (QLineEdit *d : {static_cast<QLineEdit *>(txtLOA), static_cast<QLineEdit *>(txtCreditCard),
                         static_cast<QLineEdit *>(txtMBF)})
        onChange(d, [this] { DeductionsChanged(); });
    // An example of the chain: LOA 1,000 and credit card 500 make a deduction of 1,500; a balance
    // of 10,000 then gives a total of 8,500, and a PF of 2,000 brings the amount to 10,500, unless
    // m_owed is lower.
    onChange(txtDeduction, [this] { TotalRuleChanged(); });
    // This closes a circle, as the total leads back to the amount. It comes to rest when a rule
    // writes the text a box already holds, since QLineEdit reports a change only when the text
    // differs. The rules therefore have to give the same text for the same figures.
    onChange(txtAmount, [this] { TotalRuleChanged(); });
    onChange(txtTotal, [this] { AmountRuleChanged(); });
    onChange(txtPF, [this] { AmountRuleChanged(); });

    // Amount boxes take digits and one point only; a refused key says why
    // under the box instead of vanishing.
    for (QLineEdit *box : {static_cast<QLineEdit *>(txtAmount), static_cast<QLineEdit *>(txtPF),
                           static_cast<QLineEdit *>(txtTotal), static_cast<QLineEdit *>(txtDeduction),
                           static_cast<QLineEdit *>(txtLOA), static_cast<QLineEdit *>(txtCreditCard),
                           static_cast<QLineEdit *>(txtMBF)})
        onKeyPress(box, [box](int &KeyAscii) {
            // Codes below 32 are control keys such as Backspace and Enter, which have to pass for
            // the box to stay usable.
            if (KeyAscii < 32 || (KeyAscii >= '0' && KeyAscii <= '9'))
                return;
            // A second point is allowed only if it replaces the first: in "12.50" with ".50"
            // selected, the point may be typed, since the old one goes.
            if (KeyAscii == '.' && !(box->text().contains(u'.') && !box->selectedText().contains(u'.')))
                return;
            // Zeroing the code is what drops the key. A minus sign and a comma end up here as
            // well.
            KeyAscii = 0;
            ShowHint(box, kAmountHint);
        });
    // What reaches a deduction another way (pasted) is checked on leaving,
    // with the parser every amount box reads through.
    for (QLineEdit *d : {static_cast<QLineEdit *>(txtLOA), static_cast<QLineEdit *>(txtCreditCard),
                         static_cast<QLineEdit *>(txtMBF)})
        onValidate(d, [d](bool &Cancel) {
            const QString text = Text(d).trimmed();
            // A blank deduction is allowed and is not parsed.
            bool amount = text.isEmpty();
            try {
                // Text that does not parse gives no value, and a figure out of range throws. Both
                // leave the flag false, so both end in the message below.
                amount = amount || Currency::fromText(text).has_value();
            } catch (const std::exception &) { // beyond the currency's range
            }
            if (amount)
                return;
            MsgBox(QStringLiteral("\"%1\" is not an amount. ").arg(text) + kAmountHint, Icon::Exclamation);
            // With the text selected, the next key typed replaces it.
            d->selectAll();
            Cancel = true;
        });
    onKeyPress(dtpDueDate, [this](int &KeyAscii) {
        if (KeyAscii == 13) {
            KeyAscii = 0;
            sendTab();
        }
    });
    onValidate(txtPN, [this](bool &Cancel) {
        if (Text(txtPN).isEmpty()) {
            MsgBox(QStringLiteral("Please enter PN Number"), Icon::Information);
            Cancel = true;
        }
    });
    onValidate(txtAmount, [this](bool &Cancel) {
        if (!IsNumeric(Text(txtAmount))) {
            MsgBox(QStringLiteral("Please a valid enter amount"), Icon::Information);
            Cancel = true;
        }
    });
}

void frmPromisory::Form_Load()
{
    // The form starts with no result of an earlier lookup; InfoCount and LoadCoMakerDetails set
    // these two later.
    NoteExists = false;
    LastCoMaker = {};
    // Only the captions change for a client. The boxes keep their names and are saved in the same
    // positions, so what is typed beside "ACCOUNTANT" is still stored as the ReceivableStaff of
    // the note.
    if (ClientName == QLatin1String("BTQ")) {
        setCaption(ctl<QLabel>(QStringLiteral("lblAdmitting")), QStringLiteral("P.N. IN CHARGE"));
        setCaption(ctl<QLabel>(QStringLiteral("lblAR")), QStringLiteral("ACCOUNTANT"));
        setCaption(ctl<QLabel>(QStringLiteral("lblBilling")), QStringLiteral("ADMIN. ASST."));
    } else if (ClientName == QLatin1String("RKQB")) {
        setVisible(Frame2, true);
    } else if (ClientName == QLatin1String("BZKTQR")) {
        setCaption(ctl<QLabel>(QStringLiteral("lblAR")), QStringLiteral("Credit and Collection"));
    }
    // The starting rate of a new note; LoadPromisory overwrites it from a stored one.
    setText(txtInterestRate, QStringLiteral("0"));
    // The grid needs its rows and columns before LoadPromisory writes co-makers into it.
    SetupMakerGrid();
    try {
        LoadPromisory();
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QStringLiteral("The promissory note could not be loaded:\r\n") + QString::fromUtf8(e.what()),
               Icon::Critical);
    }
    SetupMakerGrid();
}

// The co-makers' columns whole where the screen has room: the window
// widens, the buttons below the grid keep to its right edge.
void frmPromisory::Form_Activate()
{
    QList<QWidget *> buttons;
    for (int i = 0; i < 3; ++i)
        buttons << cmdOptions(i);
    forms::widenWindowToGrid(grdMaker->grid(), {ctl<QGroupBox>(QStringLiteral("fraMaker")), grdMaker}, buttons);
}

// Row 0 holds the headings, so MakerRows is one more than the number of co-makers. LoadPromisory
// has five code columns to match, so more rows would also need more codes there.
void frmPromisory::SetupMakerGrid()
{
    ctlGrid *g = grdMaker;
    g->setCols(MakerCols);
    g->setRows(MakerRows);
    g->SetColumns(kMakerColumns, MakerCols);
    g->SetColumnBrowse(ColCode, true);
}

// Works in two stages. First the stored note, or the defaults of a new one, goes into the boxes;
// then the balance and fees of today replace the total, PF and amount for both kinds. That order
// matters, because the total needs the deductions already on screen.
void frmPromisory::LoadPromisory()
{
    if (showsAdditionals())
        setVisible(FrameAdditionals, true);
    const db::Command load = ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadPromisory"), {AdmissionNumber});
    db::Recordset rs = conn().execute(load);
    const QDate today = notes::startupDate();
    if (!rs.eof()) {
        const struct {
            QLineEdit *box;
            const char *column;
        } texts[] = {{txtPN, "PnNumber"},
                     {txtApprovedBy, "ApprovedBy"},
                     {txtAdmitting, "AdmittingStaff"},
                     {txtBilling, "BillingStaff"},
                     {txtAR, "ReceivableStaff"},
                     {txtCollateral, "Collateral"},
                     {txtTermofPayment, "Terms"}};
        for (const auto &t : texts)
            setText(t.box, rs.text(QString::fromLatin1(t.column)));
        // Does not last: AmountRuleChanged at the end of the method works the amount out again
        // from current figures.
        setText(txtAmount, AmountText(Currency::fromVariant(rs.value(QStringLiteral("Amount")))));
        setText(txtRemarks, rs.text(QStringLiteral("Remarks")));
        dtpDueDate->setDate(notes::columnDate(rs.value(QStringLiteral("DueDate")), today));
        dtpNoticeDate->setDate(notes::columnDate(rs.value(QStringLiteral("PromisoryDate")), today));
        const struct {
            QLineEdit *box;
            const char *column;
        } numbers[] = {{txtInterestRate, "InterestRate"}, {txtDeduction, "deduction"}, {txtTotal, "HospBill"},
                       {txtPF, "ProfFee"},               {txtLOA, "loa"},              {txtMBF, "MBF"},
                       {txtCreditCard, "CreditCard"}};
        // Of these, HospBill and ProfFee are overwritten further down by what the billing server
        // reports, while the interest rate and the three deductions stay as they were stored.
        for (const auto &n : numbers) {
            const Currency value = Currency::fromVariant(rs.value(QString::fromLatin1(n.column)));
            // The rate is a percentage, the rest are amounts.
            setText(n.box, n.box == txtInterestRate ? plain(value) : AmountText(value));
        }
        if (showsAdditionals()) {
            for (int i = 1; i <= 6; ++i) {
                setText(AdditionalText(i), rs.text(QStringLiteral("Additional%1").arg(i)).trimmed());
                setText(AdditionalValue(i), rs.text(QStringLiteral("AdditionalValue%1").arg(i)).trimmed());
            }
        }
        // The same client test guards the update of these five columns in UpdatePromisory, so what
        // is loaded and what is saved stay matched.
        if (ClientName == QLatin1String("RKQB")) {
            setValue(chkTCT, ticked(rs.value(QStringLiteral("TCT"))) ? 1 : 0);
            setValue(chkRCM, ticked(rs.value(QStringLiteral("RCM"))) ? 1 : 0);
            setValue(chkCHM, ticked(rs.value(QStringLiteral("CHM"))) ? 1 : 0);
            setValue(chkPostDated, ticked(rs.value(QStringLiteral("PostDated"))) ? 1 : 0);
            setValue(chkOthers, ticked(rs.value(QStringLiteral("Others"))) ? 1 : 0);
        }
        ctlGrid *g = grdMaker;
        const char *codes[] = {"MakerCode", "CoMakerCode", "CoMaker3", "CoMaker4", "CoMaker5"};
        // The codes are all read in this first pass, so rs is no longer needed when the second
        // pass runs further queries on the same connection.
        for (int row = 1; row < MakerRows; ++row)
            g->SetText(row, ColCode, rs.text(QString::fromLatin1(codes[row - 1])));
        for (int row = 1; row < MakerRows; ++row) {
            const QString code = g->GetText(row, ColCode).trimmed();
            if (code.isEmpty())
                continue;
            // A code no longer on file leaves LastCoMaker empty, so its row keeps the code and
            // shows blank details.
            LoadCoMakerDetails(code);
            ShowCoMaker(row, LastCoMaker, LastCoMaker.name);
        }
    } else {
        // Nothing is stored for this admission yet, so the next number is looked up and shown.
        QString next;
        try {
            db::Recordset n = conn().execute(kNotePN);
            if (!n.eof())
                next = n.text(QStringLiteral("PnNumber")).trimmed();
        } catch (const db::Error &) {
            // A number on file that is not all digits: the save draws the
            // number anyway, this is only what the clerk is shown.
            next.clear();
        }
        // Numbers are shown with eight digits: 57 becomes "00000057". With no number to go by, the
        // first one is shown.
        setText(txtPN, next.isEmpty() ? QStringLiteral("00000001") : PadLeft(next, QStringLiteral("0"), 8));
        dtpDueDate->setDate(QDate::currentDate());
        dtpNoticeDate->setDate(QDate::currentDate());
        SetupMakerGrid();
    }

    // What the admission owes today, also for a stored note: the note is
    // signed for the balance, never for the charges before Medicare,
    // discounts and payments. The total is the balance less the deductions
    // on screen, so a stored note opens consistent.
    const Currency bill = BillingServer ? BillingServer->clsAR.OpenHospitalBill(AdmissionNumber) : Currency();
    setText(txtARBalance, AmountText(bill));
    // A balance of 12,000 with deductions of 2,000 opens with a total of 10,000, whatever total
    // was stored.
    setText(txtTotal, AmountText(bill - notes::leadingAmount(Text(txtDeduction))));
    // Fees paid beyond what was charged owe nothing back on the note.
    const Currency fees = BillingServer ? BillingServer->clsAR.OpenMedicalFee(AdmissionNumber) : Currency();
    // Takes the fees with their sign, while the PF box below shows no less than zero. With a bill
    // of 10,000 and fees of -500, the box shows zero but m_owed is 9,500.
    m_owed = bill + fees;
    setText(txtPF, Format(fees < Currency() ? Currency() : fees, QStringLiteral("#,###,#00.00")));
    // Called outright because a new m_owed raises no event of its own; it has to be set before
    // this call, or the amount would be capped by the old value.
    AmountRuleChanged();
}

// Writing the sum is enough: the change of txtDeduction sets off TotalRuleChanged, which brings
// the total up to date.
void frmPromisory::DeductionsChanged()
{
    const Currency sum = notes::leadingAmount(Text(txtLOA)) + notes::leadingAmount(Text(txtCreditCard))
                         + notes::leadingAmount(Text(txtMBF));
    setText(txtDeduction, AmountText(sum));
}

// Starts from the balance each time and not from the old total, so repeated changes do not add up.
// Deductions above the balance give a negative total: 3,000 less 3,500 is -500.
void frmPromisory::TotalRuleChanged()
{
    setText(txtTotal, AmountText(notes::leadingAmount(Text(txtARBalance)) - notes::leadingAmount(Text(txtDeduction))));
}

void frmPromisory::AmountRuleChanged()
{
    // Fees paid beyond their charges lower what the whole admission owes
    // below the total and the PF.
    const Currency due = TextToCurrency(Text(txtTotal)) + TextToCurrency(Text(txtPF));
    // The lower figure is taken. With a total of 10,000, no PF and m_owed at 9,500, the note is
    // for 9,500; after a deduction of 1,000 the total of 9,000 is the lower one and stands.
    setText(txtAmount, AmountText(due > m_owed ? m_owed : due));
}

// The result goes into LastCoMaker, where an empty code means not found. Only the first row
// returned is compared, ignoring case and outer blanks. If the query throws, LastCoMaker keeps its
// previous content, and the callers leave the details unread.
void frmPromisory::LoadCoMakerDetails(const QString &Code)
{
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("Billing..sp_Zeva_Load_CoMakers"), {Code}));
    // The search also lists co-makers by name; only the code's own row counts.
    if (rs.eof() || rs.text(QStringLiteral("code")).trimmed().compare(Code.trimmed(), Qt::CaseInsensitive) != 0) {
        LastCoMaker = {};
        return;
    }
    CoMaker m;
    // Keeps the code as the caller gave it, not as the row spells it.
    m.code = Code;
    m.name = (rs.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ")
              + rs.text(QStringLiteral("FirstName")).trimmed() + QLatin1Char(' ')
              + rs.text(QStringLiteral("MiddleName")).trimmed())
                 .trimmed();
    m.telephone = rs.text(QStringLiteral("TelNo"));
    m.address = (rs.text(QStringLiteral("Barangay")) + QLatin1Char(' ') + rs.text(QStringLiteral("ZipCode"))).trimmed();
    m.relationship = rs.text(QStringLiteral("Relationship"));
    m.employer = rs.text(QStringLiteral("Employer Name"));
    m.employerAddress = rs.text(QStringLiteral("Employer Address"));
    m.employerTel = rs.text(QStringLiteral("Employer Tel. No."));
    // The result may come without a Remarks column, so it is asked for before it is read.
    m.remarks = rs.hasField(QStringLiteral("Remarks")) ? rs.text(QStringLiteral("Remarks")) : QString();
    // Assigned whole at the end, so an error while reading cannot leave a mixture of two
    // co-makers.
    LastCoMaker = m;
}

// Fills the name and the columns after it; writing the code is left to the caller. Name is
// separate from Maker because grdMaker_BrowseClick shows the description from the search, while
// LoadPromisory shows the name put together from the file.
void frmPromisory::ShowCoMaker(int Row, const CoMaker &Maker, const QString &Name)
{
    ctlGrid *g = grdMaker;
    const QString values[] = {Name,         Maker.address,         Maker.telephone,   Maker.relationship,
                              Maker.employer, Maker.employerAddress, Maker.employerTel, Maker.remarks};
    // The values have to stand in column order, since c - ColName picks them: the name is 0 and
    // the remarks are 7.
    for (int c = ColName; c <= ColRemarks; ++c)
        g->SetText(Row, c, values[c - ColName]);
}

// Leaves its answer in NoteExists; a database error goes through to the caller, which then does
// not print.
void frmPromisory::InfoCount(const QString &IDNum)
{
    db::Recordset rs =
        conn().execute(Statement("Select * from Billing..tbZevaPromisory where IDNum = ?", {IDNum}));
    NoteExists = !rs.eof();
}

void frmPromisory::grdMaker_BrowseClick()
{
    if (!BillingServer)
        return;
    ctlGrid *g = grdMaker;
    // Taken before the search runs, so the chosen co-maker goes into the row the browse started
    // from.
    const int row = g->Row();
    try {
        if (!BillingServer->clsSearch.SearchCoMaker(QString())) {
            MsgBox(QStringLiteral("Co-Maker Code does not exist..."), Icon::Critical);
            return;
        }
        const QString code = BillingServer->clsSearch.CoMakerCode;
        // Looked up before a cell is touched, so an error here leaves the row as it was.
        LoadCoMakerDetails(code);
        if (LastCoMaker.code.isEmpty()) {
            // Gone from the file since the list was read: no stale details.
            for (int c = ColCode; c <= ColRemarks; ++c)
                g->SetText(row, c, QString());
            MsgBox(QStringLiteral("Co-Maker Code does not exist..."), Icon::Critical);
            return;
        }
        g->SetText(row, ColCode, code);
        ShowCoMaker(row, LastCoMaker, BillingServer->clsSearch.CoMakerDesc);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}

// Collects the screen into one argument list, runs the save in a transaction and returns whether
// it went through. On failure the message is left in m_saveError for cmdOptions_Click to show, and
// the boxes stay unchanged.
bool frmPromisory::UpdatePromisory()
{
    Hourglass busy;
    ctlGrid *g = grdMaker;
    auto number = [](QObject *box) { return notes::leadingAmount(Text(box)); };
    auto cell = [g](int row, int col) { return g->GetText(row, col); };
    // The arguments go by position, so their order has to follow the procedure's. Names, addresses
    // and telephone numbers are sent for the first two co-makers here; the codes of all rows
    // follow below.
    ProcCall save(QStringLiteral("Billing..sp_ZEVA_UpdatePromisory"),
                  {AdmissionNumber,
                   dtpDueDate->date(),
                   Text(txtPN),
                   cell(1, ColName),
                   cell(2, ColName),
                   number(txtAmount),
                   Text(txtRemarks).trimmed(),
                   cell(1, ColAddress),
                   cell(1, ColTel),
                   cell(2, ColAddress),
                   cell(2, ColTel),
                   number(txtInterestRate),
                   number(txtDeduction),
                   number(txtTotal),
                   number(txtPF),
                   number(txtARBalance),
                   number(txtLOA),
                   number(txtCreditCard),
                   number(txtMBF),
                   HospNum,
                   dcrDate,
                   dtpNoticeDate->date()});
    for (QObject *box : {static_cast<QObject *>(txtApprovedBy), static_cast<QObject *>(txtAdmitting),
                         static_cast<QObject *>(txtBilling), static_cast<QObject *>(txtAR),
                         static_cast<QObject *>(txtCollateral), static_cast<QObject *>(txtTermofPayment)})
        save.arg(Text(box).trimmed());
    for (int row = 1; row < MakerRows; ++row)
        save.arg(cell(row, ColCode));
    // These texts are sent for every client, also when their frame is hidden, to keep the later
    // positions the same. With five co-maker rows that makes 22 + 6 + 5 + 6 = 39 arguments.
    for (int i = 1; i <= 6; ++i)
        save.arg(Text(AdditionalText(i)));
    // These stand last because not every client sends them; with them the list grows from 39 to
    // 45.
    if (showsAdditionals())
        for (int i = 1; i <= 6; ++i)
            save.arg(Text(AdditionalValue(i)));

    db::Connection &c = conn();
    QString pn;
    // The caller tells a failure with the server's message.
    m_saveError.clear();
    if (!forms::SaveInTransaction(c, &m_saveError, [&] {
            db::Recordset rs = c.execute(save);
            // Held in a local until the transaction has succeeded, so a failed save does not put a
            // new number on the screen.
            if (!rs.eof() && rs.hasField(QStringLiteral("PnNumber")))
                pn = rs.text(QStringLiteral("PnNumber"));
            if (ClientName == QLatin1String("RKQB")) {
                auto flag = [](QObject *box) { return Ticked(box) ? QStringLiteral("1") : QStringLiteral("0"); };
                // Runs after the procedure, since it finds the note by IDNum and a new one has no
                // row before that. Both statements share the transaction, so the note is not kept
                // without its flags.
                c.execute(Statement("Update Billing..tbZevaPromisory set TCT = ?, RCM = ?, CHM = ?, "
                                    "PostDated = ?, Others = ? where IDNum = ? ",
                                    {flag(chkTCT), flag(chkRCM), flag(chkCHM), flag(chkPostDated), flag(chkOthers),
                                     AdmissionNumber}));
            }
        }))
        return false;
    // The number came from the server, so it is put in without raising change events.
    if (!pn.isEmpty())
        setText(txtPN, pn, Events::Suppress);
    return true;
}

void frmPromisory::cmdOptions_Click(int Index)
{
    switch (Index) {
    case 0:
        // After a failed save the form stays open with its entries and nothing is printed, so the
        // clerk can try again.
        if (!UpdatePromisory()) {
            MsgBox(QStringLiteral("An error occured while saving the data!") + QStringLiteral("\r\n\r\n") + m_saveError,
                   Icon::Critical, QStringLiteral("Error"));
            return;
        }
        MsgBox(QStringLiteral("Data successfully saved"), Icon::Information);
        PrintNote(false);
        break;
    case 1:
        unload();
        break;
    case 2:
        // The table is asked at each press, so a note is reprinted only if it is stored at that
        // moment; otherwise the button does nothing.
        try {
            InfoCount(AdmissionNumber);
        } catch (const std::exception &e) {
            MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
            return;
        }
        if (NoteExists)
            PrintNote(true);
        break;
    default:
        break;
    }
}

// Gathers the report's parameters from the screen, shows the note and, if the admission has
// professional fees, a second report for the doctors. The form closes at the end in either case.
void frmPromisory::PrintNote(bool Reprint)
{
    ReportRunner runner;
    ctlGrid *g = grdMaker;
    // A blank box is sent as "0", and other amounts as plain decimals without grouping, so
    // "1,500.00" on screen reaches the report without its comma.
    auto amount = [](QObject *box) {
        const QString t = Text(box).trimmed();
        return t.isEmpty() ? QStringLiteral("0") : plain(notes::leadingAmount(t));
    };
    // The report takes these by position. The parts below add up to 12 + 6 + 7 + 5 + 12 = 42
    // values, and each group has to keep its place.
    QVariantList p{AdmissionNumber,
                   PatientName,
                   amount(txtAmount),
                   notes::dateText(dtpNoticeDate->date()),
                   notes::dateText(dtpDueDate->date()),
                   amount(txtTotal),
                   Text(txtApprovedBy),
                   Text(txtAdmitting),
                   Text(txtBilling),
                   Text(txtAR),
                   Address,
                   TelNum};
    // Only the first two co-makers go to this report, each with name, address and telephone
    // number.
    for (int row = 1; row <= 2; ++row)
        for (int col = ColName; col <= ColTel; ++col)
            p << g->GetText(row, col);
    p << Text(txtCollateral) << Text(txtRemarks) << Text(txtTermofPayment)
      << (Reprint ? QStringLiteral("REPRINT") : QString()) << Company << ::Address1 << Text(txtPN);
    // Sent for every client, so that the number of parameters does not vary; where the frame is
    // hidden the boxes are normally unticked.
    for (QObject *box : {static_cast<QObject *>(chkTCT), static_cast<QObject *>(chkRCM), static_cast<QObject *>(chkCHM),
                         static_cast<QObject *>(chkPostDated), static_cast<QObject *>(chkOthers)})
        p << (Ticked(box));
    for (int i = 1; i <= 6; ++i)
        p << Text(AdditionalText(i));
    for (int i = 1; i <= 6; ++i)
        p << Text(AdditionalValue(i));
    // These copies serve the subreport and the second report, so both keep the values the first
    // report was opened with.
    const QString due = notes::dateText(dtpDueDate->date());
    const QString admission = AdmissionNumber;
    const QString patient = PatientName;

    try {
        runner.open(ReportFolder + QStringLiteral("\\PromissoryNote.rpt"), p);
        // The fees are left out in one case, the first printing for this client; a reprint
        // includes them for every client.
        if (Reprint || ClientName != QLatin1String("KQF"))
            runner.openSubreport(QStringLiteral("ProfessionalFees"), {admission});
        Hourglass::clear();
        runner.show(false, QStringLiteral("Promissory Note"), false, true);
        db::Recordset fees = conn().execute(ProcCall(QStringLiteral("Billing..sp_Billing_LoadPF"), {admission}));
        if (!fees.eof()) {
            // Without a current user the report gets a blank preparer.
            const QString preparer = CurrentUser ? CurrentUser->employeename : QString();
            // The same runner is opened again once the first report has been shown, so the two
            // follow one another.
            runner.open(ReportFolder + QStringLiteral("\\DoctorsNote.rpt"), {admission, patient, due, preparer});
            runner.show(false, QStringLiteral("Doctors Note"), false, true);
        }
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QStringLiteral("The promissory note could not be printed:\r\n") + QString::fromUtf8(e.what()),
               Icon::Critical);
    }
    // Reached after a printing error too: on the save path the note is already stored by then and
    // can be printed later with Reprint.
    unload();
}
