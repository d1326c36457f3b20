/*
 * Computes, adjusts and saves a patient's discount of one chosen type. Go looks up what is already
 * saved for the type and decides which options show; Compute fills the grid and the totals; the
 * clerk may then overtype a line or change the rate; Save sends the grid as it stands in one
 * transaction and resets the window. The grid cells are the working copy: totals are summed from
 * them and the save reads them back. The members m_goCode, DiscountCode and m_computed record how
 * far the clerk has come, and saving is refused until a computation has run.
 */
#include "charges/discounts/frmDiscountComputation.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "charges/discounts/DiscountComputation.h"
#include "charges/discounts/DiscountSave.h"
#include "platform/components/login/clsCurrentUser.h"
#include "platform/components/registry/Components.h"
#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/SaveRun.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace forms;

namespace {

db::Connection &conn() { return SharedConnection(); }

// Without a signed-in user object the code falls back to the global EmployeeCode, while the name
// on the printed form falls back to an empty text.
QString employeeCode() { return CurrentUser ? CurrentUser->employeecode : EmployeeCode; }
QString employeeName() { return CurrentUser ? CurrentUser->employeename : QString(); }


// Decides whether a line counts as a doctor's discount or the hospital's. Blanks and case are
// ignored, so " md " is a doctor's line too. Both totalling loops rely on this one test.
bool isMD(const QString &revenue) { return revenue.trimmed().compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0; }

// Captions and widths are matched to the column constants by position, so a new column needs an
// entry at the same place in both tables and a larger ColumnCount. A column of width 0 is out of
// sight but still holds text that the editing and the save read, such as the rate or the report
// flag.
const char *const kHeaders[] = {"REVENUE ID", "DEPARTMENT", "GROSS AMOUNT", "PHILHEALTH", "", "",
                                "DISCOUNT", "", "", "ITEMID", "LOCATIONID"};
// The revenue and description columns take the grid's spare width, so the
// headers and long descriptions are read whole.
const int kWidths[] = {1450, 4350, 1500, 1500, 0, 0, 1500, 0, 0, 0, 0};

} // namespace

// --- design -------------------------------------------------------------------

void frmDiscountComputation::build()
{
    // Controls are created first and the handlers are connected at the end, because the handlers
    // reach the controls by the names given here. A name changed here must be changed in the
    // header's wrapper as well.
    setCaption(QStringLiteral("Discount Computation"));
    setClientSize(11160, 8400);

    // Hands the box back after locking it, so a call can wrap add() and the result can still be
    // kept in a variable.
    auto readOnly = [](QLineEdit *e, bool right = false) {
        e->setReadOnly(true);
        if (right)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    };

    auto *adm = add<QGroupBox>("fraAdmission", "Admission Info", 120, 60, 4500, 1320);
    add<QLabel>("lblIDNum", "Adm. #", 120, 330, 800, 285, adm);
    readOnly(add<QLineEdit>("txtIDNum", 960, 300, 1300, 315, adm));
    add<QLabel>("lblHospNum", "Hosp. #", 2340, 330, 800, 285, adm);
    readOnly(add<QLineEdit>("txtHospNum", 3120, 300, 1260, 315, adm));
    add<QLabel>("lblRoom", "Room #", 120, 790, 800, 285, adm);
    readOnly(add<QLineEdit>("txtRoom", 960, 760, 1300, 315, adm));
    add<QLabel>("lblAccount", "Account #", 2340, 790, 800, 285, adm);
    readOnly(add<QLineEdit>("txtAccount", 3120, 760, 1260, 315, adm));

    auto *name = add<QGroupBox>("fraPatientName", "Patient's Name", 4740, 60, 6300, 1320);
    const char *nameCaptions[] = {"Last Name", "First Name", "Middle Name"};
    // Places three captions and boxes 2060 units apart: for i = 1 the left edge is 120 + 2060 =
    // 2180. The boxes are added with an index, which is how Form_Load reaches them as
    // txtPatientName(0) to txtPatientName(2).
    for (int i = 0; i < 3; ++i) {
        add<QLabel>(QStringLiteral("lblPatientName%1").arg(i), QString::fromLatin1(nameCaptions[i]), 120 + i * 2060, 300,
                    1900, 285, name);
        readOnly(addAt<QLineEdit>("txtPatientName", i, 120 + i * 2060, 600, 1960, 315, name));
    }

    add<QLabel>("lblDiscountType", "Discount Type", 120, 1560, 1300, 285);
    auto *types = add<QComboBox>("cmbDiscount", 1440, 1520, 4300, 315);
    auto *go = add<QPushButton>("cmdGo", "Go", 5820, 1500, 700, 360);

    auto *rate = add<QGroupBox>("fmeRate", " Disc Rate ", 6660, 1380, 1800, 620);
    auto *rateBox = add<QLineEdit>("txtRate", 120, 240, 840, 315, rate);
    // The starting rate. ResetDiscountComputation does not touch this box, so a rate changed by
    // the clerk stays for the next discount type.
    rateBox->setText(QStringLiteral("5"));
    rateBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The stepper is a plain widget holding two arrow buttons. Hiding cmdRate hides both arrows
    // together, which Form_Load uses when the rate is to be typed.
    auto *spinner = add<QWidget>("cmdRate", 1000, 220, 580, 355, rate);
    auto *spinLayout = new QHBoxLayout(spinner);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(1);
    auto *up = new QToolButton(spinner);
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(spinner);
    down->setArrowType(Qt::DownArrow);
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);
    // The arrows are made directly and not through add(), so they are registered by hand to be
    // known under a name like the other controls.
    registerControl(up, QStringLiteral("cmdRateUp"));
    registerControl(down, QStringLiteral("cmdRateDown"));
    add<QLabel>("lblPercent", "%", 1600, 270, 180, 285, rate);

    auto *compute = add<QPushButton>("cmdCompute", "Compute ", 8580, 1500, 1200, 360);
    auto *perItem = add<QCheckBox>("chkPerItem", "Per Item", 9900, 1540, 1200, 300);

    auto *senior = add<QCheckBox>("chkSeniorCitizen", "Senior Citizen", 120, 2100, 1500, 300);
    add<QLineEdit>("txtSeniorCitizenID", 1680, 2070, 2000, 315)->setPlaceholderText(QStringLiteral("Senior Citizen ID"));
    add<QLabel>("lblTotalSenior", "Saved Discount", 3700, 2100, 1420, 285);
    auto *saved = readOnly(add<QLineEdit>("txtTotalSenior", 5160, 2070, 1500, 315), true);
    saved->setToolTip(QStringLiteral("The discount of this type saved earlier; saving replaces it."));
    auto *vat = add<QCheckBox>("chkVAT", "Include VAT", 6900, 2100, 1400, 300);
    readOnly(add<QLineEdit>("txtVat", 8340, 2070, 1400, 315), true);

    auto *grid = add<FlexGrid>("grdSeniorDiscount", 120, 2520, 10920, 3900);
    // One edit box serves the whole grid. It stays hidden until OpenEditor lays it over the
    // current cell, so its position and size here are placeholders.
    auto *editor = add<QLineEdit>("txtEntry", 120, 2520, 1500, 285);
    editor->setVisible(false);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editor->setStyleSheet(QStringLiteral("QLineEdit { background: #fff8c4; }"));

    auto *vatGroups = add<QGroupBox>("fraVatGroups", "VAT by group", 120, 6480, 4300, 1100);
    const char *vatNames[] = {"txtPNFVT", "txtNONPNFVT", "txtARSPVT", "txtPHSupplies"};
    const char *vatCaptions[] = {"PNF", "Non-PNF", "ARSP", "PH Supplies"};
    // Lays the four boxes out two by two: i % 2 picks the column and i / 2 the row. For i = 3 the
    // left edge is 120 + 2100 = 2220 and the top 300 + 380 = 680.
    for (int i = 0; i < 4; ++i) {
        const int left = 120 + (i % 2) * 2100;
        const int top = 300 + (i / 2) * 380;
        add<QLabel>(QStringLiteral("lblVat%1").arg(i), QString::fromLatin1(vatCaptions[i]), left, top + 30, 900, 285,
                    vatGroups);
        readOnly(add<QLineEdit>(QString::fromLatin1(vatNames[i]), left + 920, top, 1060, 315, vatGroups), true);
    }

    add<QLabel>("lblDiscount", "Total Computed Discount", 4560, 6480, 6480, 285)->setAlignment(Qt::AlignCenter);
    add<QLabel>("lblCharges", "Gross Amount", 5460, 6780, 1500, 285)->setAlignment(Qt::AlignRight);
    add<QLabel>("lblPHIC", "PhilHealth", 7020, 6780, 1500, 285)->setAlignment(Qt::AlignRight);
    add<QLabel>("lblDiscountTotal", "Hospital Disc.", 8580, 6780, 1500, 285)->setAlignment(Qt::AlignRight);
    add<QLabel>("Label2", "GRAND TOTAL:", 3700, 7110, 1700, 285)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    readOnly(add<QLineEdit>("txtCharges", 5460, 7080, 1500, 315), true);
    readOnly(add<QLineEdit>("txtPHIC", 7020, 7080, 1500, 315), true);
    auto *total = readOnly(add<QLineEdit>("txtDiscount", 8580, 7080, 1500, 315), true);
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    add<QLabel>("Label1", "PROF. DISC.:", 7020, 7500, 1500, 285)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    readOnly(add<QLineEdit>("txtProfDiscount", 8580, 7470, 1500, 315), true);

    auto *save = add<QPushButton>("cmdSaveDiscount", "&Save   ", 120, 7920, 1300, 400);
    auto *print = add<QPushButton>("cmdPrintDiscount", "Save/&Print", 1500, 7920, 1300, 400);
    auto *reprint = add<QPushButton>("cmdReprintDiscount", "&Reprint ", 2880, 7920, 1300, 400);
    auto *cancel = add<QPushButton>("cmdCancelDiscount", "&Cancel  ", 9740, 7920, 1300, 400);
    // Every button in this list except Cancel makes the box being left validate first. Cancel is
    // exempt so that the clerk can abandon the work while the rate box holds a value its
    // validation refuses.
    for (QWidget *w : {static_cast<QWidget *>(save), static_cast<QWidget *>(print), static_cast<QWidget *>(reprint),
                       static_cast<QWidget *>(cancel), static_cast<QWidget *>(compute), static_cast<QWidget *>(go)})
        setCausesValidation(w, w != cancel);

    Q_UNUSED(types)
    Q_UNUSED(perItem)
    Q_UNUSED(vat)
    onClick(senior, [this] { chkSeniorCitizen_Click(); });
    // The wrapper is cast to the plain edit pointer because the handler is attached to the widget
    // itself.
    onValidate(static_cast<QLineEdit *>(txtSeniorCitizenID), [this](bool &Cancel) { txtSeniorCitizenID_Validate(Cancel); });
    onClick(go, [this] { cmdGo_Click(); });
    onClick(compute, [this] { cmdCompute_Click(); });
    onClick(up, [this] { cmdRate_Step(1); });
    onClick(down, [this] { cmdRate_Step(-1); });
    onKeyPress(rateBox, [this](int &k) { txtRate_KeyPress(k); });
    onValidate(rateBox, [this](bool &Cancel) { txtRate_Validate(Cancel); });
    // A click and a move of the current cell both lead to OpenEditor. It can therefore run twice
    // for one action, and has to give the same result each time.
    connect(grid, &FlexGrid::Click, this, [this] { grdSeniorDiscount_Click(); });
    connect(grid, &FlexGrid::RowColChange, this, [this] { grdSeniorDiscount_RowColChange(); });
    onKeyDown(editor, [this](int &KeyCode, Qt::KeyboardModifiers) { txtEntry_KeyDown(KeyCode); });
    // Both save buttons share one routine; the flag only decides whether the form is printed after
    // a successful save.
    onClick(save, [this] { SaveDiscount(false); });
    onClick(print, [this] { SaveDiscount(true); });
    onClick(reprint, [this] { cmdReprintDiscount_Click(); });
    onClick(cancel, [this] { cmdCancelDiscount_Click(); });
}

void frmDiscountComputation::Form_Load()
{
    // The patient's details are copied from members that must be filled before the window loads.
    // Later steps query by IDNum and HospNum, so these boxes are for display except where txtIDNum
    // is read back for the rates and the computation.
    txtIDNum->setText(IDNum);
    txtHospNum->setText(HospNum);
    txtRoom->setText(RoomNo);
    txtAccount->setText(Account);
    txtPatientName(0)->setText(LastName);
    txtPatientName(1)->setText(FirstName);
    txtPatientName(2)->setText(MiddleName);
    DiscountCode.clear();
    DiscountDescription.clear();
    DiscountQualifier.clear();
    m_goCode.clear();
    m_computed = false;
    setTag(txtPHIC, QString());

    SetUpDiscountGrid();
    grdSeniorDiscount->setEnabled(false);
    fmeRate->setVisible(true);

    // Fills the list of discount types. When the procedure returns no rows, the list is left as it
    // is and the block that resets the choice is skipped.
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("Billing..sp_Billing_DiscType"), {QStringLiteral("3"), QString()}));
    if (!rs.eof()) {
        Quiet quiet(this);
        cmbDiscount->clear();
        // The blank first entry stands for "no type chosen". ResetDiscountTypeChoice returns to
        // index 0 and Go and Compute test for an empty code, so this entry has to stay first.
        cmbDiscount->addItem(QString());
        for (; !rs.eof(); rs.moveNext())
            cmbDiscount->addItem(rs.text(QStringLiteral("DiscountType")));
        // Compute stays off until Go has looked at the type, since Go decides whether a
        // senior-citizen tick is needed first.
        cmdCompute->setEnabled(false);
        cmdReprintDiscount->setEnabled(false);
        cmbDiscount->setCurrentIndex(0);
    }

    const bool perItem = ClientName == QLatin1String("GQLN") || isHMOItemized;
    chkPerItem->setVisible(perItem);
    // Doctors' discounts are kept apart from the hospital's, so their total
    // is always shown.
    Label1->setVisible(true);
    txtProfDiscount->setVisible(true);

    // The rate is changed in one of two ways, never both: for this client the box is typed into
    // and the arrows are hidden, for others the box is read-only and the arrows are shown.
    const bool typed = ClientName == QLatin1String("HQTNB");
    txtRate->setReadOnly(!typed);
    cmdRate->setVisible(!typed);
    fraVatGroups->setVisible(ActivatePHICPNF);
    ResetDiscountComputation();
    // The clerk's first step is the discount type.
    SetFocus(cmbDiscount);
}

// --- the window's own steps -------------------------------------------------------

void frmDiscountComputation::ResetDiscountComputation()
{
    // Clears the results and hides the options that Go shows for particular types. The grid, the
    // rate, the chosen type and m_goCode are left alone, so callers that need those reset do it
    // themselves, as Cancel does with SetUpDiscountGrid and ResetDiscountTypeChoice.
    lblDiscount->setText(QStringLiteral("Total Computed Discount"));
    DiscountCode.clear();
    DiscountDescription.clear();
    // Blocks saving until the next computation. Without it a save could follow with zeroed totals
    // and an empty code.
    m_computed = false;
    const QString zero = QStringLiteral("0.00");
    txtTotalSenior->setText(zero);
    setTag(txtTotalSenior, QString());
    for (QLineEdit *e : {static_cast<QLineEdit *>(txtCharges), static_cast<QLineEdit *>(txtPHIC),
                         static_cast<QLineEdit *>(txtDiscount), static_cast<QLineEdit *>(txtEntry),
                         static_cast<QLineEdit *>(txtVat), static_cast<QLineEdit *>(txtPNFVT),
                         static_cast<QLineEdit *>(txtNONPNFVT), static_cast<QLineEdit *>(txtARSPVT),
                         static_cast<QLineEdit *>(txtPHSupplies), static_cast<QLineEdit *>(txtProfDiscount)})
        e->setText(zero);
    // The tag holds the text a refused entry is put back to, so it is reset together with the
    // editor's text.
    setTag(txtEntry, zero);
    txtEntry->setVisible(false);
    cmdReprintDiscount->setEnabled(false);
    chkSeniorCitizen->setVisible(false);
    txtSeniorCitizenID->clear();
    txtSeniorCitizenID->setVisible(false);
    txtTotalSenior->setVisible(false);
    ctl<QLabel>(QStringLiteral("lblTotalSenior"))->setVisible(false);
    chkVAT->setVisible(false);
    txtVat->setVisible(false);
}

void frmDiscountComputation::LoadComputedDiscount(const QString &code)
{
    // Every discount of the type the admission still carries, newest first:
    // the window's own and any other posting of the type.
    db::Recordset rs = conn().execute(
        ProcCall(QStringLiteral("Billing..sp_Billing_SearchComputedDiscount"), {IDNum, code}, QStringLiteral(",")));
    if (rs.eof()) {
        // A type never saved has nothing to take back: the amount of another
        // type looked up before must not stay on the screen.
        cmdReprintDiscount->setEnabled(false);
        txtTotalSenior->setText(QStringLiteral("0.00"));
        setTag(txtTotalSenior, QString());
        return;
    }
    // The rows come newest first, so the reference taken before the loop is that of the latest
    // posting, while the amount below adds up all of them.
    setTag(txtTotalSenior, rs.text(QStringLiteral("RefNum")));
    Currency amount;
    // Sums the postings: rows of 150.00 and 50.00 show 200.00 as the saved discount.
    for (; !rs.eof(); rs.moveNext())
        amount += Currency::fromVariant(rs.value(QStringLiteral("Amount")));
    txtTotalSenior->setText(AmountText(amount));
    // Reprinting is offered only when the postings leave an amount above zero; a sum of zero keeps
    // the button off.
    cmdReprintDiscount->setEnabled(amount > Currency());
}

void frmDiscountComputation::ResetDiscountTypeChoice()
{
    // Both steps are needed because Compute locks the list. Without the second line no other type
    // could be picked after a save or a cancel.
    cmbDiscount->setCurrentIndex(0);
    cmbDiscount->setEnabled(true);
}

void frmDiscountComputation::chkSeniorCitizen_Click()
{
    const bool ticked = chkSeniorCitizen->isChecked();
    // The flag lives with the visit: the admission's second row, or the
    // consultation itself.
    const QString flag = ticked ? QStringLiteral("1") : QStringLiteral("0");
    // The number itself tells which table holds the visit. The flag is written at once when the
    // box is clicked, apart from any saving of a discount, so Cancel does not undo it.
    conn().execute(db::isInPatientNumber(IDNum)
                       ? Statement("Update Patient_Data..tbPatient2 Set SeniorCitizen = ? Where IDNum = ?", {flag, IDNum})
                       : Statement("Update Patient_Data..tbOutPatient Set SeniorCitizen = ? Where IDNum = ?", {flag, IDNum}));
    // The ID belongs to the patient and not the visit, so it is read by hospital number and may
    // already be there from an earlier stay.
    txtSeniorCitizenID->setText(GetSeniorCitizenID(HospNum));
    if (ticked)
        cmdCompute->setEnabled(true);
    // Go disables the box when the patient is not flagged. Clicking the tick box opens it, and
    // focus moves there only if it is visible.
    if (!txtSeniorCitizenID->isEnabled()) {
        txtSeniorCitizenID->setEnabled(true);
        if (txtSeniorCitizenID->isVisible())
            txtSeniorCitizenID->setFocus();
    }
}

// Stores the ID in the patient's master record as soon as the box is left. A blank box is ignored,
// so clearing it does not erase the stored ID. Cancel is left untouched, so leaving the box is
// never refused here.
void frmDiscountComputation::txtSeniorCitizenID_Validate(bool &Cancel)
{
    Q_UNUSED(Cancel)
    const QString text = txtSeniorCitizenID->text();
    if (text.trimmed().isEmpty())
        return;
    conn().execute(Statement("Update Patient_Data..tbMaster Set SeniorCitizenID = ? Where HospNum = ?", {text, HospNum}));
}

void frmDiscountComputation::cmdCancelDiscount_Click()
{
    // The grid is emptied before ResetDiscountComputation zeroes the totals, so lines and totals
    // go back to their starting state together.
    SetUpDiscountGrid();
    ResetDiscountTypeChoice();
    fmeRate->setVisible(false);
    ResetDiscountComputation();
}

// --- computation ------------------------------------------------------------------

Currency frmDiscountComputation::NumericValue(const QString &Text)
{
    // The one way this window turns box and cell text into an amount. Reading everything through
    // it keeps the figures shown, totalled and saved in agreement.
    return DiscountComputation::numericValue(Text.trimmed());
}

bool frmDiscountComputation::IsSeniorCitizen(const QString &AdmissionNumber)
{
    db::Recordset rs = conn().execute(Statement("Select billing.dbo.fn_CheckIfSeniorCitizen(?) as SeniorCitizen", {AdmissionNumber}));
    if (rs.eof())
        return false;
    const QVariant v = rs.value(QStringLiteral("SeniorCitizen"));
    // The server's answer may arrive as a number or as a boolean. "1" parses and counts as true
    // when it is not zero; a text such as "true" does not parse, and the value's own boolean is
    // used instead.
    const std::optional<Decimal> n = ParseNumber(v.toString());
    return n ? !n->isZero() : v.toBool();
}

QString frmDiscountComputation::GetSeniorCitizenID(const QString &HospitalNumber)
{
    // IsNull turns a missing ID into an empty text, so a patient without an ID and a patient not
    // found both give an empty result to the caller.
    db::Recordset rs = conn().execute(
        Statement("Select IsNull( SeniorCitizenID, '' ) as SeniorCitizenID From Patient_Data..tbMaster Where "
                  "HospNum = ?", {HospitalNumber}));
    return rs.eof() ? QString() : rs.text(QStringLiteral("SeniorCitizenID"));
}

void frmDiscountComputation::cmdGo_Click()
{
    // Looks up the chosen type and prepares the options for it; nothing is computed yet. The
    // options are hidden first and shown again per type, so what the previous type needed does not
    // linger.
    const QString entry = cmbDiscount->currentText();
    // An entry is read by position: two characters of code, two of separator, then the name. From
    // "XX: NAME", left(2) gives "XX" and mid(4) gives "NAME".
    DiscountCode = entry.left(2).toUpper();
    DiscountQualifier.clear();
    chkSeniorCitizen->setVisible(false);
    txtSeniorCitizenID->setVisible(false);
    txtVat->setVisible(false);
    chkVAT->setVisible(false);
    txtTotalSenior->setVisible(false);
    ctl<QLabel>(QStringLiteral("lblTotalSenior"))->setVisible(false);
    const QString code = DiscountCode.trimmed();
    // Remembers which type the saved discount on screen belongs to. Compute compares it with its
    // own code to see whether the type was changed in between.
    m_goCode = code;
    if (code.isEmpty())
        return;

    LoadComputedDiscount(code);
    lblDiscount->setText(QStringLiteral("TOTAL COMPUTED ") + entry.mid(4).toUpper());
    // The discount saved earlier is what a save of this type replaces.
    txtTotalSenior->setVisible(true);
    ctl<QLabel>(QStringLiteral("lblTotalSenior"))->setVisible(true);

    const bool inPatient = db::isInPatientNumber(txtIDNum->text());
    // For an out-patient the VAT box starts ticked and can be changed; for an in-patient it is
    // cleared and locked. LoadDiscountGrid reads the tick, so this choice feeds the computation.
    auto setVat = [&] {
        chkVAT->setVisible(true);
        txtVat->setVisible(true);
        chkVAT->setChecked(!inPatient);
        chkVAT->setEnabled(!inPatient);
        txtVat->setEnabled(!inPatient);
    };
    if (code == QLatin1String("CF")) {
        fmeRate->setVisible(false);
        chkSeniorCitizen->setVisible(true);
        txtSeniorCitizenID->setVisible(true);
        setVat();
        // This type can be computed only for a flagged senior citizen. When the flag is missing,
        // Compute is turned off, and ticking the box turns it on again through
        // chkSeniorCitizen_Click.
        if (IsSeniorCitizen(IDNum)) {
            chkSeniorCitizen->setChecked(true);
            txtSeniorCitizenID->setEnabled(true);
            txtSeniorCitizenID->setText(GetSeniorCitizenID(HospNum));
            cmdCompute->setEnabled(true);
        } else {
            chkSeniorCitizen->setChecked(false);
            txtSeniorCitizenID->setEnabled(false);
            txtSeniorCitizenID->clear();
            cmdCompute->setEnabled(false);
        }
        // Leaves before the rate lookup, because this type uses a fixed rate and its Compute
        // button has just been set by the flag.
        return;
    }
    if (code == QLatin1String("PW"))
        setVat();
    // Only the presence of rows matters here. If the server has rates for the type and account,
    // the rate box is hidden; if it has none, the box is shown and takes the focus so the clerk
    // can give one.
    db::Recordset rates = conn().execute(ProcCall(QStringLiteral("BILLING..sp_Billing_LoadDiscountRates"),
                                                  {code, Account, DiscountQualifier, txtIDNum->text()},
                                                  QStringLiteral(",")));
    cmdCompute->setEnabled(true);
    if (rates.eof()) {
        fmeRate->setVisible(true);
        txtRate->setFocus();
    } else {
        fmeRate->setVisible(false);
    }
}

void frmDiscountComputation::cmdCompute_Click()
{
    // Checked before anything is cleared, so a refusal leaves the grid and the chosen type as they
    // were.
    if (m_goCode == QLatin1String("CF") && txtSeniorCitizenID->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Senior Citizen ID is required for this Discount."));
        return;
    }
    const QString entry = cmbDiscount->currentText();
    DiscountCode = entry.left(2).toUpper();
    DiscountQualifier.clear();
    if (!entry.isEmpty())
        DiscountDescription = entry.mid(4).toUpper();
    if (DiscountCode.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please select discount type."), Icon::Information, QStringLiteral("Important"));
        // With no type chosen there is nothing to compute, so the code and description are emptied
        // too and a later save finds no type to work with.
        ResetDiscountTypeChoice();
        txtTotalSenior->setText(QStringLiteral("0.00"));
        DiscountCode.clear();
        DiscountDescription.clear();
        return;
    }
    // The type was changed without "Go": show what a save of this type
    // would replace, not the other type's discount.
    if (DiscountCode.trimmed() != m_goCode)
        LoadComputedDiscount(DiscountCode.trimmed());
    // Locks the type while its lines are in the grid, because the edits and the save use
    // DiscountCode and must match what is shown. A save or a cancel unlocks it.
    cmbDiscount->setEnabled(false);
    cmdCompute->setEnabled(false);
    lblDiscount->setText(QStringLiteral("TOTAL COMPUTED ") + DiscountDescription);

    Hourglass busy;
    // Must come before the load, which appends to the grid: it needs a grid holding just the
    // heading and one blank row.
    SetUpDiscountGrid();
    // These two types take 20 percent whatever the rate box says; other types take the rate from
    // the box, even when that box is hidden.
    if (DiscountCode == QLatin1String("CF") || DiscountCode == QLatin1String("PW"))
        DiscountRate = Currency(20);
    else
        DiscountRate = NumericValue(txtRate->text());
    // The code and rate are passed on to fill the grid, and m_computed is set at the end of that
    // call.
    LoadDiscountGrid(DiscountCode, DiscountRate);
}

void frmDiscountComputation::LoadDiscountGrid(const QString &Code, Currency Rate)
{
    TotalDiscount = TotalCharges = ProfessionalDiscount = TotalPHIC = Currency();

    // The choices made on screen are put into the input record before loadDiscountInput is called
    // with it, and compute then works on the same record. gridRows turns the result into cells in
    // column order.
    DiscountInput in;
    in.code = Code;
    in.client = ClientName;
    in.ratePercent = Rate;
    in.vatIncluded = chkVAT->isChecked();
    in.phicPnf = ActivatePHICPNF;
    in.perItem = chkPerItem->isChecked();

    discounts::loadDiscountInput(conn(), in, txtIDNum->text(), Account, DiscountQualifier);

    const DiscountResult result = DiscountComputation::compute(in);
    const QList<QStringList> rows = discounts::gridRows(result, in);
    FlexGrid *g = grdSeniorDiscount;
    g->setRedraw(false);
    for (const QStringList &cells : rows) {
        g->setRows(g->Rows() + 1);
        // A row is added first and the blank row before it is filled, so one blank row stays at
        // the bottom. Three result rows turn a grid of 2 rows into 5: the lines sit in rows 1 to 3
        // and row 4 is empty.
        const int r = g->Rows() - 2;
        for (int c = 0; c < ColumnCount; ++c)
            g->setTextMatrix(r, c, cells.value(c));
        // Headings stand out from the lines that carry a discount.
        if (cells.value(colReportItem).trimmed() != QLatin1String("Y")) {
            // Bold type is set on the current cell, so the row and column have to be moved to each
            // heading cell in turn. Redrawing is off meanwhile.
            g->setRow(r);
            for (int c : {colRevenue, colDepartment, colGross, colPhic}) {
                g->setCol(c);
                g->setCellFontBold(true);
            }
        }
    }
    // Amounts read as the program shows them elsewhere; the save reads the
    // cells back through the one parser, so it sends the same figures.
    forms::showGridAmounts(g, {colGross, colPhic, colDiscount});
    // Brings the current cell back to the top after the loops above. Department is not an editable
    // column, so no editor belongs there, and HideEditor closes one that a move may have opened.
    g->setRow(1);
    g->setCol(colDepartment);
    g->setRedraw(true);
    HideEditor();

    TotalCharges = result.totals.charges;
    TotalPHIC = result.totals.phic;
    TotalDiscount = result.totals.discount;
    ProfessionalDiscount = result.totals.professional;
    txtCharges->setText(AmountText(TotalCharges));
    txtPHIC->setText(AmountText(TotalPHIC));
    txtDiscount->setText(AmountText(TotalDiscount));
    txtProfDiscount->setText(AmountText(ProfessionalDiscount));
    txtVat->setText(AmountText(result.totals.vat));
    txtPNFVT->setText(AmountText(result.totals.pnfVat));
    txtNONPNFVT->setText(AmountText(result.totals.nonPnfVat));
    txtARSPVT->setText(AmountText(result.totals.arspVat));
    txtPHSupplies->setText(AmountText(result.totals.phSupplies));
    // Set last, once lines and totals are both in place, so that Save becomes possible only with a
    // full computation on screen.
    m_computed = true;
}

// Brings the two total boxes in line with the grid before a save, writing a box only when its
// amount differs. The grid wins over the box.
void frmDiscountComputation::ComputeTotalDiscount()
{
    Currency hospital, professional;
    FlexGrid *g = grdSeniorDiscount;
    for (int r = 1; r < g->Rows(); ++r) {
        const Currency d = NumericValue(g->TextMatrix(r, colDiscount));
        if (isMD(g->TextMatrix(r, colRevenue)))
            professional += d;
        else
            hospital += d;
    }
    if (NumericValue(txtDiscount->text()) != hospital)
        txtDiscount->setText(AmountText(hospital));
    if (NumericValue(txtProfDiscount->text()) != professional)
        txtProfDiscount->setText(AmountText(professional));
}

// --- rate -----------------------------------------------------------------------

void frmDiscountComputation::cmdRate_Step(int step)
{
    // Moves the rate by one and recomputes the lines at once. The ends are allowed and the next
    // step is refused: 99 goes to 100, but 100 + 1 = 101 brings the message and leaves the rate as
    // it was.
    const Currency r = NumericValue(txtRate->text());
    const Currency next = r + Currency(step);
    if (step > 0 && next > Currency(100)) {
        MsgBox(QStringLiteral("Discount rate cannot be greater than 100 Percent."), Icon::Critical, QStringLiteral("Message"));
        return;
    }
    if (step < 0 && next < Currency()) {
        MsgBox(QStringLiteral("Discount rate cannot be lesser than Zero(0)."), Icon::Critical, QStringLiteral("Message"));
        return;
    }
    txtRate->setText(next.toString());
    // The rate is read back from the box, so the grid uses exactly what the clerk sees.
    ApplyRateToGrid(NumericValue(txtRate->text()));
}

void frmDiscountComputation::txtRate_KeyPress(int &KeyAscii)
{
    // Lets through digits, the point and backspace (8). Setting the key code to 0 drops the key.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 || KeyAscii == '.')
        return;
    KeyAscii = 0;
}

void frmDiscountComputation::txtRate_Validate(bool &Cancel)
{
    const Currency r = NumericValue(txtRate->text());
    // A rate of zero holds the clerk in the box and leaves the grid untouched. Any other value is
    // applied to the lines straight away.
    if (r.isZero()) {
        Cancel = true;
        return;
    }
    DiscountRate = r;
    ApplyRateToGrid(DiscountRate);
}

// --- grid -------------------------------------------------------------------------

QString frmDiscountComputation::cell(int row, int col) const
{
    // The control wrapper is reached here through a non-const object, hence the cast; the grid is
    // only read. A row outside the grid gives an empty text, which callers treat as "not an
    // editable line".
    const FlexGrid *g = const_cast<frmDiscountComputation *>(this)->grdSeniorDiscount;
    return row >= 0 && row < g->Rows() ? g->TextMatrix(row, col) : QString();
}

void frmDiscountComputation::setCell(int row, int col, const QString &text)
{
    grdSeniorDiscount->setTextMatrix(row, col, text);
}

void frmDiscountComputation::SetUpDiscountGrid()
{
    FlexGrid *g = grdSeniorDiscount;
    g->setEnabled(true);
    g->Clear();
    g->setFixedCols(0);
    // Leaves the heading and one blank row. LoadDiscountGrid fills that blank row first, and
    // ApplyRateToGrid takes a count of 2 to mean that nothing has been computed.
    g->setRows(2);
    g->setFixedRows(1);
    g->setCols(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c) {
        g->setColWidth(c, kWidths[c]);
        g->setTextMatrix(0, c, QString::fromLatin1(kHeaders[c]));
        g->setTextMatrix(1, c, QString());
    }
    for (int c : {colGross, colPhic, colDiscount})
        g->setColAlignment(c, FlexGrid::AlignRightCenter);
    // The check on isLoaded comes first so that the editor is not looked at while the window is
    // still being set up.
    if (isLoaded() && txtEntry->isVisible())
        HideEditor();
}

void frmDiscountComputation::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift)
{
    // With the editor open, Escape closes just the editor and drops what was typed. The key is
    // then marked as used and the base class does not see it; otherwise it is passed on.
    if (KeyCode == Qt::Key_Escape && txtEntry->isVisible()) {
        KeyCode = 0;
        HideEditor();
        SetFocus(grdSeniorDiscount);
        return;
    }
    Form::Form_KeyDown(KeyCode, Shift);
}

void frmDiscountComputation::HideEditor()
{
    // Text and tag are reset together, so an old cell's value cannot come back through refuseEntry
    // when another cell is opened.
    txtEntry->setText(QStringLiteral("0.00"));
    setTag(txtEntry, QStringLiteral("0.00"));
    txtEntry->setVisible(false);
}

void frmDiscountComputation::OpenEditor(bool focus)
{
    FlexGrid *g = grdSeniorDiscount;
    const int row = g->Row();
    const int col = g->Col();
    QLineEdit *e = txtEntry;
    // Only the PhilHealth and discount cells of lines flagged "Y" can be edited. Moving to any
    // other cell closes the editor, which is also how it disappears from headings and from the
    // blank last row.
    if (row < 1 || cell(row, colReportItem) != QLatin1String("Y") || (col != colPhic && col != colDiscount)) {
        HideEditor();
        return;
    }
    e->setText(cell(row, col));
    // Keeps the cell's present text as the value to return to if the new entry is refused.
    setTag(e, cell(row, col));
    // The model does not count the heading row, so grid row 1 is model row 0. The columns need no
    // shift because there are no fixed columns.
    const QModelIndex index = g->model()->index(row - 1, col);
    // Scrolling has to come before the rectangle is asked for, since the rectangle depends on the
    // scroll position. It is then moved from the viewport's coordinates to those of the editor's
    // parent.
    g->scrollTo(index);
    QRect r = g->visualRect(index);
    r.translate(g->viewport()->mapTo(e->parentWidget(), QPoint(0, 0)));
    e->setGeometry(r);
    e->setVisible(true);
    e->raise();
    // Lets pending events run before the text is selected, so the selection is made after the box
    // has been shown. Handlers may run inside this call.
    QCoreApplication::processEvents();
    e->selectAll();
    if (focus)
        e->setFocus();
}

void frmDiscountComputation::grdSeniorDiscount_Click()
{
    OpenEditor(true);
}

void frmDiscountComputation::grdSeniorDiscount_RowColChange()
{
    OpenEditor(true);
}

void frmDiscountComputation::txtEntry_KeyDown(int &KeyCode)
{
    // Both Enter keys accept the entry. Any other key is left to the edit box.
    if (KeyCode != Qt::Key_Return && KeyCode != Qt::Key_Enter)
        return;
    KeyCode = 0;
    const int col = grdSeniorDiscount->Col();
    // The current column tells which rule applies, as the one editor serves both columns.
    if (col == colDiscount)
        AcceptDiscount();
    else if (col == colPhic)
        AcceptPhilHealth();
}

namespace {

// A refused entry: the message, then the editor back to the text it had,
// selected for another try.
void refuseEntry(QLineEdit *e, const QString &message, const QString &title)
{
    // The tag was set by OpenEditor from the cell, so the entry goes back to the value still held
    // by the grid, which has not been changed yet.
    MsgBox(message, Icon::Critical, title);
    e->setText(Tag(e).toString());
    e->selectAll();
    e->setFocus();
}

// The editor's value, or nothing (the entry refused) when it is not an amount.
std::optional<Currency> editorAmount(QLineEdit *e)
{
    // An empty box is refused explicitly and does not pass as zero; to clear a discount the clerk
    // types 0. When nothing is returned, the message has already been shown and the caller just
    // leaves.
    const Currency::Typed t = Currency::fromTyped(e->text(), QString());
    const auto v = t.ok() && !e->text().trimmed().isEmpty() ? std::optional<Currency>(t.value) : std::nullopt;
    if (!v)
        refuseEntry(e, QStringLiteral("Please type the amount as a number, e.g. 150.00."), QStringLiteral("Message"));
    return v;
}

} // namespace

void frmDiscountComputation::AcceptDiscount()
{
    QLineEdit *e = txtEntry;
    const int row = grdSeniorDiscount->Row();
    const auto value = editorAmount(e);
    if (!value)
        return;
    // The limit is the line's own gross: on a line of 500.00, an entry of 500.00 is accepted and
    // 500.01 is refused.
    if (*value > NumericValue(cell(row, colGross)))
        return refuseEntry(e, QStringLiteral("Discount cannot be greater than total charges."), QStringLiteral("Message"));
    // Half a cent goes to the even neighbour: 2.345 becomes 2.34 and 2.355 becomes 2.36. The cell
    // is written before the totals, which are summed from the cells.
    setCell(row, colDiscount, AmountText(value->roundedHalfEven(2)));
    ShowLineTotals();
    MoveOn();
}

void frmDiscountComputation::AcceptPhilHealth()
{
    QLineEdit *e = txtEntry;
    const int row = grdSeniorDiscount->Row();
    const auto value = editorAmount(e);
    if (!value)
        return;
    const QString title = QStringLiteral("Information");
    const Currency gross = NumericValue(cell(row, colGross));
    if (*value > gross)
        return refuseEntry(e, QStringLiteral("PhilHealth Amount should not be greater than total charges."), title);
    if (value->isNegative())
        return refuseEntry(e, QStringLiteral("Negative Amount is not allowed."), title);
    // The lines already carry the deduction spread over them: the lines
    // together never hold more than it.
    Currency breakdown = *value;
    for (int r = 1; r < grdSeniorDiscount->Rows(); ++r)
        if (r != row)
            breakdown += NumericValue(cell(r, colPhic));
    if (breakdown > TotalPHIC)
        return refuseEntry(e, QStringLiteral("PHIC Breakdown cannot be greater than actual PHIC Deduction."), title);
    const Currency phic = value->roundedHalfEven(2);
    // From here on the entry is accepted. The line's discount is worked out again below, so a
    // discount typed by hand on this line is replaced.
    setCell(row, colPhic, AmountText(phic));
    Currency discount;
    if (DiscountCode == QLatin1String("CF") || DiscountCode == QLatin1String("PW")) {
        // The senior-citizen figure is always taken on what PhilHealth leaves.
        discount = DiscountComputation::seniorDiscount(
            gross, phic,
            DiscountComputation::vatExempt(DiscountCode, cell(row, colRevenue), chkVAT->isChecked(), ActivatePHICPNF));
    } else {
        const QString rateText = cell(row, colRate).trimmed();
        // A rate cell that holds no number counts as zero, which leads to the discount for a zero
        // rate.
        const Currency rate = IsNumeric(rateText) ? NumericValue(rateText) : Currency();
        // The line's own flag says what the rate is taken on. With a gross of 1000.00 and
        // PhilHealth of 400.00, a line flagged "Y" uses 600.00 and another uses the full 1000.00.
        const Currency base = cell(row, colNetOfPhic) == QLatin1String("Y") ? gross - phic : gross;
        discount = DiscountComputation::rateProduct(base, rate);
    }
    setCell(row, colDiscount, AmountText(discount));
    ShowLineTotals();
    MoveOn();
}

// Refreshes the total boxes after an edit or a new rate. The members TotalDiscount and
// ProfessionalDiscount keep the computed figures and are replaced by the saved ones after a save.
void frmDiscountComputation::ShowLineTotals()
{
    Currency hospital, professional;
    FlexGrid *g = grdSeniorDiscount;
    for (int r = 1; r < g->Rows(); ++r) {
        const Currency d = NumericValue(g->TextMatrix(r, colDiscount));
        if (isMD(g->TextMatrix(r, colRevenue)))
            professional += d;
        else
            hospital += d;
    }
    txtDiscount->setText(AmountText(hospital));
    txtProfDiscount->setText(AmountText(professional));
}

void frmDiscountComputation::MoveOn()
{
    FlexGrid *g = grdSeniorDiscount;
    const int row = g->Row();
    // On the last row there is nowhere to go, so the editor closes and the current cell stays.
    if (cell(row, colReportItem) != QLatin1String("Y") || row >= g->Rows() - 1) {
        HideEditor();
        return;
    }
    {
        // Keeps the move from being handled as a cell change of its own; the editor is opened
        // once, by the call below. The guard's scope ends before that call.
        Quiet quiet(this);
        g->setRow(row + 1);
    }
    txtEntry->setText(QStringLiteral("0.00"));
    setTag(txtEntry, QStringLiteral("0.00"));
    // If the next row is a heading or the blank last row, OpenEditor closes the editor, so entry
    // by Enter runs down one group of lines and stops.
    OpenEditor(true);
}

// Recomputes the discount column for a new rate without going back to the database. Discounts
// typed by hand on flagged lines are overwritten.
void frmDiscountComputation::ApplyRateToGrid(Currency rate)
{
    DiscountRate = rate;
    FlexGrid *g = grdSeniorDiscount;
    // Just the heading and the blank row: there are no lines yet, and the rate has been kept in
    // DiscountRate.
    if (g->Rows() == 2)
        return;
    DiscountResult result;
    // Copies the cells into the result type that applyRate works on, starting after the heading.
    // Result row i therefore belongs to grid row i + 1, as the loop below assumes.
    for (int r = 1; r < g->Rows(); ++r) {
        DiscountRow row;
        for (int c = 0; c < ColumnCount; ++c)
            row.cells << g->TextMatrix(r, c);
        result.rows.append(row);
    }
    DiscountComputation::applyRate(result, rate);
    for (int i = 0; i < result.rows.size(); ++i) {
        const int r = i + 1;
        // Headings and the blank row carry no discount, so their cell is emptied. Flagged lines
        // take both the discount and the rate, because AcceptPhilHealth later reads the rate from
        // the line.
        if (g->TextMatrix(r, colReportItem).trimmed() != QLatin1String("Y")) {
            g->setTextMatrix(r, colDiscount, QString());
            continue;
        }
        g->setTextMatrix(r, colDiscount, result.rows.at(i).cells.at(colDiscount));
        g->setTextMatrix(r, colRate, result.rows.at(i).cells.at(colRate));
    }
    forms::showGridAmounts(g, {colDiscount});
    ShowLineTotals();
}

// --- save, post, print ---------------------------------------------------------------

bool frmDiscountComputation::SaveDiscount(bool print)
{
    // A save needs both a finished computation and a type. Returning here leaves the window as it
    // is.
    if (!m_computed || DiscountCode.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please select discount type and compute the discount first."), Icon::Information,
               QStringLiteral("Important"));
        return false;
    }
    // Closes the editor first: text typed but not accepted with Enter is dropped, and the grid's
    // own value is saved.
    if (txtEntry->isVisible())
        HideEditor();
    db::Connection &c = conn();
    {
        // Lives until the end of this block, before the result messages are shown below.
        Hourglass busy;
        // Delete the old details, take back the old posting, write the new
        // details and post: all of it or, on a failure, none of it.
        ComputeTotalDiscount();
        discounts::DiscountSave save;
        save.idNum = IDNum;
        save.hospNum = HospNum;
        save.code = DiscountCode;
        save.account = Account;
        save.qualifier = DiscountQualifier;
        save.room = RoomNo;
        save.employee = employeeCode();
        save.perItem = chkPerItem->isChecked();
        save.phicPnf = ActivatePHICPNF;
        save.vatIncluded = chkVAT->isChecked();
        FlexGrid *g = grdSeniorDiscount;
        // The cells go over as text in column order, hidden columns included. The loop skips the
        // heading but takes in the blank last row.
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int col = 0; col < ColumnCount; ++col)
                cells << g->TextMatrix(r, col);
            save.grid << cells;
        }
        save.vat = NumericValue(txtVat->text());
        save.pnfVat = NumericValue(txtPNFVT->text());
        save.nonPnfVat = NumericValue(txtNONPNFVT->text());
        save.arspVat = NumericValue(txtARSPVT->text());
        save.phSupplies = NumericValue(txtPHSupplies->text());
        discounts::DiscountSaved saved;
        // On failure the method leaves at once, so the grid, the type and m_computed stay and the
        // clerk can try again.
        if (!SaveInTransaction(c, {QStringLiteral("The discount was not saved; the admission's earlier discount is unchanged.")},
                               [&] { saved = discounts::saveDiscount(c, save); }))
            return false;
        // The figures returned by the save replace the computed ones, so the message reports what
        // was stored.
        DiscountRefNum = saved.refNum;
        TotalDiscount = saved.hospital;
        ProfessionalDiscount = saved.professional;
        // Emptied first, so the message names the postings taken back by this save and none from
        // an earlier one.
        m_reversals.clear();
        for (const auto &[ref, amount] : std::as_const(saved.reversals))
            m_reversals.append({ref, amount});
    }

    QString takenBack;
    // Lists the replaced postings, each as reference and amount, such as "R1 (150.00)". One
    // posting gets the singular sentence; several are joined with commas.
    if (!m_reversals.isEmpty()) {
        QStringList each;
        for (const Reversal &r : m_reversals)
            each << QStringLiteral("%1 (%2)").arg(r.ref, AmountText(r.amount));
        takenBack = m_reversals.size() == 1
                        ? QStringLiteral("\nThe earlier discount %1 was taken back.").arg(each.first())
                        : QStringLiteral("\nThe earlier discounts %1 were taken back.").arg(each.join(QStringLiteral(", ")));
    }
    // Zero on both sides means no new discount was stored, but an earlier one may still have been
    // taken back, so that part is added to this message as well.
    const bool nothing = TotalDiscount.isZero() && ProfessionalDiscount.isZero();
    if (nothing) {
        MsgBox(QStringLiteral("No computed discount was saved.") + (takenBack.isEmpty() ? QString() : QLatin1Char('\n') + takenBack),
               Icon::Critical, QStringLiteral("Information"));
    } else {
        MsgBox(QStringLiteral("Discount Successfully Saved!\n\nReference: %1\nHospital discount: %2\nProfessional discount: %3")
                       .arg(DiscountRefNum, AmountText(TotalDiscount), AmountText(ProfessionalDiscount))
                   + takenBack,
               Icon::Information);
        // Printing comes after the transaction and before the reset below, which empties the code
        // and description it needs.
        if (print)
            PrintDiscountForm(DiscountCode, DiscountDescription);
    }

    // Puts the window back to its start for the next type. The return value stays true even when
    // both discounts were zero, since the save itself went through.
    ResetDiscountTypeChoice();
    fmeRate->setVisible(false);
    SetUpDiscountGrid();
    ResetDiscountComputation();
    return true;
}

void frmDiscountComputation::cmdReprintDiscount_Click()
{
    // Takes code and description from the list and not from the members, because a reprint can
    // follow Go directly, before Compute has set the description.
    const QString entry = cmbDiscount->currentText();
    PrintDiscountForm(entry.left(2).toUpper(), entry.mid(4).toUpper());
}

void frmDiscountComputation::PrintDiscountForm(const QString &code, const QString &description)
{
    ReportRunner runner;
    // A printing error ends in a message here. When called from SaveDiscount the discount is
    // already stored, and the window must still go on to its reset.
    try {
        runner.openOn(ReportFolder + QStringLiteral("\\DiscountForm.rpt"), QStringLiteral("BILLING"),
                      {IDNum, code, employeeName(), description});
        runner.show(false, QStringLiteral("Discount Form"), false, true);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The discount form could not be printed.\n\n") + QString::fromUtf8(e.what()), Icon::Critical,
               QStringLiteral("Error"));
    }
}

