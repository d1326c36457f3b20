/*
 * Lets the clerk issue a refund voucher for the admission handed over by the opener, or find a
 * stored voucher, change its recipient and print it again. InitializeParms sets the admission and
 * its bill before LoadForm shows the window; cmdNew_Click or cmdSearch_Click then decides which
 * voucher is being worked on. m_newVoucher and m_saved carry that state: Save / Print writes a new
 * voucher while the first is set, rewrites the one in m_saved otherwise, and does nothing when
 * there is neither. Both routes reach ShowSavedVoucher, which locks the amounts, and a successful
 * save is followed by PrintVoucher.
 */
#include "collections/frmRefundVoucher.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using collections::RefundVoucherEntry;

namespace {

const QString kCaption = QStringLiteral("Refund Voucher");
const QString kWarning = QStringLiteral("Warning!");
// A reference rather than a copy, so setting it up at program start does not read the other
// string, which may not be constructed yet.
const QString &kTooMuch = collections::RefundTooMuch;

// One refund type. The row's position is the Index of its radio button, letter is what the voucher
// stores, and doctor tells whether the doctor frame opens for it. The texts are read with
// fromLatin1, so they must stay within Latin-1.
struct RefundOption {
    const char *caption;
    const char *letter;
    bool doctor;
    const char *description;
};
// The order matters: RefundTypeOption returns 2 for the letter D, which has no row of its own, and
// optRefundType_Click uses the description only from index 3 on. Inserting a row above those would
// shift both.
const RefundOption kOptions[] = {
    {"&Hospital Payment", "A", false, ""},
    {"&Medicare Payment", "B", false, ""},
    {"P&rof. Fee Payment", "C", true, ""},
    {"Excess payment for Special Procedures and others (done outside the Hospital)", "H", false,
     "PAYMENT FOR SPECIAL PROCEDURES"},
    {"Payment for Hospital Lithotripter", "E", false, "PAYMENT TO TARN LITHOTRIPTER, INC."},
    {"Payment for Doctor's Materials", "F", true, "PAYMENT FOR DOCTOR`S MATERIALS & SUPPLIES"},
    {"Payment for Doctor's Medicines", "G", true, "PAYMENT FOR DOCTOR`S MEDICINES"},
};
constexpr int kOptionCount = int(sizeof(kOptions) / sizeof(kOptions[0]));

// Asks the shell user for the connection at each call, so the window holds no reference of its
// own.
db::Connection &conn() { return shellUser().SQLCONNECTION(); }

// An amount box read as the window reads it: the text without its group
// separators, to the cent; nothing when it is no number.
std::optional<Currency> amountOf(const QString &text)
{
    // Outer blanks and commas go before the formatting, so " 1,250.50 " is passed on as "1250.50".
    // Callers must test the result or give a fallback, since unreadable text yields no value.
    return Currency::fromText(FormatAmountText(text.trimmed().remove(QLatin1Char(',')), 1));
}

// The message bytes are taken as UTF-8, so accented characters in a UTF-8 error text survive.
QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// An Index outside the table gives an empty string instead of reading past the array. Index 5
// gives "F"; no Index gives "D", which is reached only through the withheld tax.
QString frmRefundVoucher::RefundTypeLetter(int Index)
{
    return Index >= 0 && Index < kOptionCount ? QString::fromLatin1(kOptions[Index].letter) : QString();
}

// Finds the button for a stored letter, ignoring blanks and case: " h " gives 3. An empty or
// unknown letter gives -1, which the caller must check before using it as an index.
int frmRefundVoucher::RefundTypeOption(const QString &Letter)
{
    const QString l = Letter.trimmed().toUpper();
    // D is a professional fee with tax withheld, so it shares the button of C. The exact letter
    // therefore has to be kept apart from the button.
    if (l == QLatin1String("D"))
        return 2;
    for (int i = 0; i < kOptionCount; ++i)
        if (l == QLatin1String(kOptions[i].letter))
            return i;
    return -1;
}

// Creates the controls first and connects the handlers afterwards, because several are reached as
// members (cmdDoctorHelp, optRefundType, txtPayment) and must exist by then.
void frmRefundVoucher::build()
{
    setCaption(kCaption);
    setClientSize(9480, 8160);

    auto *hint = add<QLabel>(QStringLiteral("lblHint"),
                             QStringLiteral("Enter REFUND VOUCHER to EDIT / REPRINT. Click NEW REFUND to issue new "
                                            "refund, otherwise Click EXIT or Press Alt + X to Close Form."),
                             240, 120, 9000, 480);
    hint->setWordWrap(true);

    add<QLabel>(QStringLiteral("lblRvNum"), QStringLiteral("R.V. No."), 240, 780, 1800, 285);
    auto *rvNum = add<QLineEdit>(QStringLiteral("txtRvNum"), 2100, 750, 1900, 315);
    // The limit also cuts text set by code, so a voucher number of more than 12 characters would
    // be shown shortened.
    rvNum->setMaxLength(12);
    auto *search = add<QPushButton>(QStringLiteral("cmdSearch"), QStringLiteral("..."), 4060, 750, 420, 315);
    // The figure is the ledger's Total Bill (doctors' fees included), so
    // named as the ledger names it.
    add<QLabel>(QStringLiteral("lblNetBill"), QStringLiteral("Total Bill"), 4800, 780, 1800, 285);
    auto *excess = add<QLabel>(QStringLiteral("lblExcess"), QString(), 6660, 750, 2580, 315);
    excess->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    excess->setFrameShape(QFrame::Panel);
    excess->setFrameShadow(QFrame::Sunken);
    add<QLabel>(QStringLiteral("lblAmount"), QStringLiteral("Amount to Refund"), 240, 1230, 1800, 285);
    auto *amount = add<QLineEdit>(QStringLiteral("txtAmount"), 2100, 1200, 1900, 315);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *types = add<QGroupBox>(QStringLiteral("frameRefundType"), 240, 1680, 9000, 3060);
    types->setTitle(QStringLiteral(" Refund Type (Excess In) "));
    // The buttons stand 330 apart: the seventh starts at 300 + 6 * 330 = 2280 and ends at 2580,
    // just above the description box at 2610. An eighth type needs the boxes below moved and the
    // frame made taller.
    for (int i = 0; i < kOptionCount; ++i)
        addAt<QRadioButton>(QStringLiteral("optRefundType"), i, QString::fromLatin1(kOptions[i].caption), 240,
                            300 + i * 330, 8500, 300, types);
    add<QLabel>(QStringLiteral("lblSpecification"), QStringLiteral("Description"), 240, 2640, 1500, 285, types);
    // Holds the longest preset description, 41 characters; a preset of more than 60 would be cut
    // when it is set.
    add<QLineEdit>(QStringLiteral("txtSpecification"), 1800, 2610, 6960, 315, types)->setMaxLength(60);

    auto *doctor = add<QGroupBox>(QStringLiteral("frameDoctor"), 240, 4860, 9000, 1320);
    doctor->setTitle(QStringLiteral(" Doctor "));
    add<QLabel>(QStringLiteral("lblDoctorCode"), QStringLiteral("Code"), 240, 330, 900, 285, doctor);
    add<QLineEdit>(QStringLiteral("txtDoctor"), 1200, 300, 1300, 315, doctor);
    add<QPushButton>(QStringLiteral("cmdDoctorHelp"), QStringLiteral("..."), 2560, 300, 420, 315, doctor);
    add<QLabel>(QStringLiteral("lblDoctorName"), QStringLiteral("Name"), 3240, 330, 700, 285, doctor);
    auto *name = add<QLabel>(QStringLiteral("lblDoctor"), QString(), 3960, 300, 4800, 315, doctor);
    name->setFrameShape(QFrame::Panel);
    name->setFrameShadow(QFrame::Sunken);
    add<QLabel>(QStringLiteral("lblPayment"), QStringLiteral("Payment"), 240, 810, 900, 285, doctor);
    add<QLineEdit>(QStringLiteral("txtPayment"), 1200, 780, 1780, 315, doctor)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add<QLabel>(QStringLiteral("lblWithHoldingTax"), QStringLiteral("W/ Tax"), 3240, 810, 700, 285, doctor);
    add<QLineEdit>(QStringLiteral("txtWithHoldingTax"), 3960, 780, 1780, 315, doctor)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    add<QLabel>(QStringLiteral("lblRecipient"), QStringLiteral("Recipient"), 240, 6390, 1800, 285);
    add<QLineEdit>(QStringLiteral("txtRecipient"), 2100, 6360, 4500, 315)->setMaxLength(30);
    add<QLabel>(QStringLiteral("lblRelationship"), QStringLiteral("Relationship"), 240, 6840, 1800, 285);
    add<QLineEdit>(QStringLiteral("txtRelationship"), 2100, 6810, 4500, 315)->setMaxLength(30);

    auto *issue = add<QPushButton>(QStringLiteral("cmdIssue"), QStringLiteral("&Save / Print"), 3840, 7440, 1700, 480);
    auto *exitButton = add<QPushButton>(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), 5640, 7440, 1700, 480);
    auto *newButton = add<QPushButton>(QStringLiteral("cmdNew"), QStringLiteral("&New Refund"), 7440, 7440, 1800, 480);
    // Leaving a refused box for these runs no check of it.
    for (QWidget *w : {static_cast<QWidget *>(exitButton), static_cast<QWidget *>(search)})
        setCausesValidation(w, false);

    onClick(search, [this] { cmdSearch_Click(); });
    onClick(newButton, [this] { cmdNew_Click(); });
    onClick(issue, [this] { cmdIssue_Click(); });
    onClick(exitButton, [this] { cmdExit_Click(); });
    onClick(cmdDoctorHelp, [this] { cmdDoctorHelp_Click(); });
    // Only the button that is ticked is acted on, since optRefundType_Click clears the doctor, the
    // description and the amounts.
    onClick(optRefundType, [this](int Index) {
        if (Ticked(optRefundType(Index)))
            optRefundType_Click(Index);
    });
    onValidate(amount, [this](bool &Cancel) { txtAmount_Validate(Cancel); });
    onValidate(txtPayment, [this](bool &Cancel) { txtPayment_Validate(Cancel); });
    onValidate(txtWithHoldingTax, [this](bool &Cancel) { txtWithHoldingTax_Validate(Cancel); });
    // Enter searches as the button does, but not with a blank box. KeyAscii is zeroed to use up
    // the key.
    onKeyPress(rvNum, [this](int &KeyAscii) {
        if (KeyAscii == 13) {
            KeyAscii = 0;
            if (!txtRvNum->text().trimmed().isEmpty())
                cmdSearch_Click();
        }
    });
    // Enter runs the whole doctor look-up, the tax question included, whether or not a code was
    // typed.
    onKeyPress(txtDoctor, [this](int &KeyAscii) {
        if (KeyAscii == 13) {
            KeyAscii = 0;
            cmdDoctorHelp_Click();
        }
    });
    for (QLineEdit *box : {amount, static_cast<QLineEdit *>(txtPayment), static_cast<QLineEdit *>(txtWithHoldingTax)})
        onGotFocus(box, [box] { box->selectAll(); });
}

// The window opens locked: cmdNew_Click or a search has to supply an admission before there is
// anything to save.
void frmRefundVoucher::Form_Load()
{
    setEnabled(txtAmount, false);
    setEnabled(frameRefundType, false);
    setEnabled(frameDoctor, false);
    setEnabled(cmdIssue, false);
    setText(lblExcess, QString());
}

// Keeps the opener's admission in its own members, because a search overwrites m_IDNum, m_HospNum
// and m_AccountNum; cmdNew_Click copies it from here. A negative bill means the patient paid too
// much.
void frmRefundVoucher::InitializeParms(const QString &pstrIDNum, const QString &pstrHospNum,
                                       const QString &pstrAccountNum, const Currency &pcurHospitalBill)
{
    m_openerIDNum = pstrIDNum;
    m_openerHospNum = pstrHospNum;
    m_openerAccountNum = pstrAccountNum;
    // Halves go to the even cent: 100.125 becomes 100.12 and 100.135 becomes 100.14.
    m_hospitalBill = pcurHospitalBill.roundedHalfEven(2);
    // The tags remember the last doctor and split for optRefundType_Click. They are reset here so
    // that nothing from an earlier admission comes back.
    setTag(txtDoctor, QString());
    setTag(lblDoctor, QString());
    setTag(txtPayment, QStringLiteral("0.00"));
    setTag(txtWithHoldingTax, QStringLiteral("0.00"));
    setEnabled(cmdIssue, false);
}

void frmRefundVoucher::LoadForm()
{
    showModal();
}

// Turns the window to a new voucher for the opener's admission and drops a voucher found before.
// The query only proves that the counter has a row; its value is not used, and the box reads "NEW"
// until IssueRefundVoucher returns the number.
void frmRefundVoucher::cmdNew_Click()
{
    m_IDNum = m_openerIDNum;
    m_AccountNum = m_openerAccountNum;
    m_HospNum = m_openerHospNum;
    m_saved.reset();
    setText(lblExcess, AmountText(m_hospitalBill));
    m_newVoucher = true;
    try {
        if (conn().execute(collections::NextRefundVoucherNumberSql).eof()) {
            MsgBox(QStringLiteral("Refund Voucher Number table is not initialized.\nPlease contact your EDP Administrator."),
                   Icon::Critical, QStringLiteral("Information"));
            unload();
            return;
        }
    } catch (const std::exception &e) {
        MsgBox(errorText(e), Icon::Critical);
        unload();
        return;
    }
    setText(txtRvNum, QStringLiteral("NEW"));
    txtRvNum->setReadOnly(true);
    txtAmount->setReadOnly(false);
    setEnabled(txtAmount, true);
    setEnabled(frameRefundType, true);
    // A bill of -150.00 proposes 150.00. A bill of zero or more proposes 0.00, which
    // txtAmount_Validate refuses, so the clerk has to enter an amount.
    setText(txtAmount, m_hospitalBill >= Currency() ? QStringLiteral("0.00") : AmountText(-m_hospitalBill));
    if (isShown())
        SetFocus(txtAmount);
    // One new voucher per opening.
    setEnabled(cmdNew, false);
}

// Resets everything that depends on the type, then fills in what the chosen one needs. Index must
// be a valid row, as it is not checked here: the buttons are built from the same table and
// cmdSearch_Click tests for -1 first. Types without a doctor keep payment and tax at 0.00.
void frmRefundVoucher::optRefundType_Click(int Index)
{
    setEnabled(frameDoctor, false);
    setText(txtDoctor, QString());
    setText(lblDoctor, QString());
    setText(txtSpecification, QString());
    setText(txtPayment, QStringLiteral("0.00"));
    setText(txtWithHoldingTax, QStringLiteral("0.00"));
    // This sets the plain letter of the button, so choosing C again also undoes a D set by the tax
    // check.
    m_refundType = RefundTypeLetter(Index);
    const RefundOption &o = kOptions[Index];
    if (Index >= 3)
        setText(txtSpecification, QString::fromLatin1(o.description));
    setEnabled(cmdIssue, true);
    if (o.doctor) {
        setEnabled(frameDoctor, true);
        // The doctor and the amounts of the last look-up come back.
        setText(txtDoctor, Tag(txtDoctor).toString());
        setText(lblDoctor, Tag(lblDoctor).toString());
        setText(txtPayment, Tag(txtPayment).toString());
        setText(txtWithHoldingTax, Tag(txtWithHoldingTax).toString());
        if (isShown())
            SetFocus(txtDoctor);
    }
}

// Looks up the doctor, then splits the refund between the doctor and the withheld tax. If no
// doctor is picked the typed code stays and the split still follows. A failed rate query leaves
// the amounts and their tags as they were.
void frmRefundVoucher::cmdDoctorHelp_Click()
{
    if (CodeSearch && CodeSearch->SearchListing(txtDoctor->text(), 1)) {
        const auto &d = CodeSearch->DoctorRecord;
        setText(txtDoctor, d.ResultCode);
        setText(lblDoctor, d.Title);
        setTag(txtDoctor, txtDoctor->text());
        setTag(lblDoctor, Text(lblDoctor));
    }
    const QString amount = txtAmount->text();
    if (MsgBox(QStringLiteral("Do you wish to withhold tax?"), Buttons::YesNo | Icon::Question) == Answer::Yes) {
        std::optional<Currency> rate;
        try {
            db::Recordset rs = conn().execute(
                ProcCall(QStringLiteral("Billing..spZeva_SearchDoctorWithHolding"), {txtDoctor->text().trimmed()}));
            // Without a row the rate stays unset, and the whole amount becomes the payment with no
            // tax.
            if (!rs.eof())
                rate = Currency::fromVariant(rs.value(QStringLiteral("WithHoldTax")));
        } catch (const std::exception &e) {
            MsgBox(errorText(e), Icon::Critical);
            return;
        }
        const std::optional<Currency> value = amountOf(amount);
        if (rate && value) {
            // The rate is a fraction: 0.10 on 1,000.00 gives tax 100.00 and payment 900.00. Only
            // the tax is rounded and the payment is the remainder, so the two add up to the
            // amount: 100.05 at 0.10 gives 10.00 and 90.05.
            const Currency tax = (*value * *rate).roundedHalfEven(2);
            setText(txtWithHoldingTax, AmountText(tax));
            setText(txtPayment, AmountText(*value - tax));
        } else {
            setText(txtPayment, amount);
            setText(txtWithHoldingTax, QStringLiteral("0.00"));
        }
        // Remembered so that switching to another type and back restores the split.
        setTag(txtPayment, txtPayment->text());
        setTag(txtWithHoldingTax, txtWithHoldingTax->text());
        SetFocus(txtPayment);
        return;
    }
    setText(txtPayment, amount);
    setText(txtWithHoldingTax, QStringLiteral("0.00"));
    setTag(txtPayment, txtPayment->text());
    setTag(txtWithHoldingTax, txtWithHoldingTax->text());
    SetFocus(txtRecipient);
}

void frmRefundVoucher::txtAmount_Validate(bool &Cancel)
{
    // A found voucher's amount is locked, so leaving its box must not raise a complaint.
    if (txtAmount->isReadOnly())
        return;
    const std::optional<Currency> value = amountOf(txtAmount->text());
    if (value && *value > Currency()) {
        setText(txtAmount, AmountText(*value)); // "100" reads "100.00"
        return;
    }
    MsgBox(QStringLiteral("Amount is required."), Icon::Critical, kWarning);
    // What the opener proposed: the excess paid, or nothing.
    setText(txtAmount, m_hospitalBill >= Currency() ? QStringLiteral("0.00") : AmountText(-m_hospitalBill));
    Cancel = true;
}

// Payment and tax together may not exceed the refund: with an amount of 1,000.00 and tax of
// 100.00, a payment of 900.00 passes and 950.00 is refused.
void frmRefundVoucher::txtPayment_Validate(bool &Cancel)
{
    const std::optional<Currency> payment = amountOf(txtPayment->text());
    if (!payment) {
        MsgBox(QStringLiteral("Payment is invalid."), Icon::Critical, kWarning);
        Cancel = true;
        return;
    }
    // An unreadable amount or tax counts as zero here; an unreadable tax is reported by its own
    // check.
    const Currency amount = amountOf(txtAmount->text()).value_or(Currency());
    const Currency tax = amountOf(txtWithHoldingTax->text()).value_or(Currency());
    if (*payment + tax > amount) {
        MsgBox(kTooMuch, Icon::Critical, kWarning);
        setText(txtPayment, txtAmount->text());
        Cancel = true;
    }
}

// Applies the same limit from the tax side. A tax that goes over it falls back to 0.00, and the
// focus stays in the box.
void frmRefundVoucher::txtWithHoldingTax_Validate(bool &Cancel)
{
    const std::optional<Currency> tax = amountOf(txtWithHoldingTax->text());
    if (!tax) {
        MsgBox(QStringLiteral("WithHolding tax is invalid."), Icon::Critical, kWarning);
        Cancel = true;
        return;
    }
    const Currency amount = amountOf(txtAmount->text()).value_or(Currency());
    const Currency payment = amountOf(txtPayment->text()).value_or(Currency());
    if (payment + *tax > amount) {
        MsgBox(kTooMuch, Icon::Critical, kWarning);
        setText(txtWithHoldingTax, QStringLiteral("0.00"));
        Cancel = true;
        return;
    }
    // Withheld tax turns a professional fee from C into D; the other doctor types keep their
    // letter.
    if (*tax > Currency() && m_refundType == QLatin1String("C"))
        m_refundType = QStringLiteral("D");
}

// Loads a stored voucher into the window and locks it. A database error leaves the window as it
// was, while an unknown number drops the voucher found before.
void frmRefundVoucher::cmdSearch_Click()
{
    // The new voucher's box reads "NEW": there is nothing to find, and a
    // failed search would drop the admission the voucher is for.
    if (m_newVoucher)
        return;
    db::Recordset rs;
    try {
        rs = conn().execute(ProcCall(QStringLiteral("Billing..sp_Billing_Search_Refund_Voucher"), {txtRvNum->text()}));
    } catch (const std::exception &e) {
        MsgBox(errorText(e), Icon::Critical);
        return;
    }
    if (rs.eof()) {
        MsgBox(QStringLiteral("Refund Voucher No. does not exist."), Icon::Information, QStringLiteral("Message"));
        setEnabled(frameRefundType, true);
        txtAmount->setReadOnly(false);
        setEnabled(cmdIssue, false);
        m_IDNum.clear();
        m_AccountNum.clear();
        // With m_saved empty, cmdIssue_Click does nothing even if choosing a type enables the
        // button again.
        m_saved.reset();
        return;
    }
    RefundVoucherEntry v;
    v.voucherNum = rs.text(QStringLiteral("VoucherNum"));
    v.idNum = rs.text(QStringLiteral("IDNum"));
    v.hospNum = rs.text(QStringLiteral("HospNum"));
    v.accountNum = rs.text(QStringLiteral("AccountNum"));
    // Later comparisons are with exact capital letters, so the stored letter is normalised once
    // here.
    v.refundType = rs.text(QStringLiteral("RefundType")).trimmed().toUpper();
    v.doctorCode = rs.text(QStringLiteral("DoctorCode"));
    v.refundAmount = Currency::fromVariant(rs.value(QStringLiteral("RefundAmount")));
    v.withholdingTax = Currency::fromVariant(rs.value(QStringLiteral("WithholdingTax")));
    v.recipient = rs.text(QStringLiteral("Recipient"));
    v.relationship = rs.text(QStringLiteral("Relationship"));
    const QString doctorName = rs.text(QStringLiteral("DoctorName"));

    setText(txtRvNum, v.voucherNum);
    m_IDNum = v.idNum;
    m_HospNum = v.hospNum;
    m_AccountNum = v.accountNum;
    setText(txtAmount, AmountText(v.refundAmount));
    // Shown with the sign of a bill, where a credit is negative: a refund of 500.00 reads as
    // -500.00.
    setText(lblExcess, AmountText(-v.refundAmount));
    m_refundType = v.refundType;
    const int option = RefundTypeOption(v.refundType);
    if (option >= 0) {
        // The tick raises no event, so the handler runs just once, by the direct call below.
        setValue(optRefundType(option), 1, Events::Suppress);
        optRefundType_Click(option);
    }
    // Set again because optRefundType_Click wrote the button's letter: a stored D would otherwise
    // become C. The boxes are also filled after that call, which clears them or brings back the
    // tagged values.
    m_refundType = v.refundType;
    setText(txtDoctor, v.doctorCode);
    setText(lblDoctor, doctorName);
    // The stored amount is what the voucher paid, the tax already off.
    setText(txtPayment, AmountText(v.refundAmount));
    setText(txtWithHoldingTax, AmountText(v.withholdingTax));
    setText(txtRecipient, v.recipient);
    setText(txtRelationship, v.relationship);
    // Comes last, since optRefundType_Click may have opened the doctor frame that this locks.
    ShowSavedVoucher(v);
}

// The common end of a search and of a new issue. Clearing m_newVoucher lets the search work again
// and makes the next Save / Print rewrite this voucher instead of issuing another.
void frmRefundVoucher::ShowSavedVoucher(const RefundVoucherEntry &voucher)
{
    m_saved = voucher;
    m_newVoucher = false;
    txtRvNum->setReadOnly(false);
    setEnabled(frameRefundType, false);
    setEnabled(frameDoctor, false);
    txtAmount->setReadOnly(true);
    setEnabled(cmdIssue, true);
}

// Rewrites a voucher that already has its number; new ones go through IssueRefundVoucher. False
// means the clerk has been told and nothing should be printed.
bool frmRefundVoucher::SaveRefundVoucher(const RefundVoucherEntry &voucher)
{
    try {
        conn().execute(collections::SaveRefundVoucherCommand(voucher));
        return true;
    } catch (const std::exception &e) {
        MsgBox(errorText(e) + QStringLiteral(". Data is not successfully saved. Please try again."), Icon::Critical,
               QStringLiteral("Warning"));
        return false;
    }
}

bool frmRefundVoucher::RefundWithinCredit(const RefundVoucherEntry &v)
{
    // A hospital or Medicare refund is paid out of the visit's credit (what
    // was paid over the net hospital bill); the other types move money to a
    // doctor or cancel a charge and leave the balance as it is. Beyond the
    // credit the patient would owe the difference: the clerk confirms it
    // with the figures in view, No being the default.
    if (v.refundType != QLatin1String("A") && v.refundType != QLatin1String("B"))
        return true;
    // With a bill of -500.00 the credit is 500.00, so a refund of 800.00 is 300.00 over and leaves
    // 300.00 owing. With a bill of 200.00 there is no credit, and a refund of 100.00 leaves 300.00
    // owing.
    const Currency credit = m_hospitalBill < Currency() ? -m_hospitalBill : Currency();
    if (v.refundAmount <= credit)
        return true;
    // What the patient owes after it: the bill as it stands (a credit being
    // negative) plus the refund.
    const QString question =
        QStringLiteral("The credit of this visit is %1. A refund of %2 is %3 more than the credit and leaves the "
                       "patient owing %4.\n\nIssue the refund anyway?")
            .arg(AmountText(credit), AmountText(v.refundAmount), AmountText(v.refundAmount - credit),
                 AmountText(m_hospitalBill + v.refundAmount));
    if (MsgBox(question, MsgStyle(Buttons::YesNo, Icon::Exclamation, 2), kCaption) == Answer::Yes)
        return true;
    SetFocus(txtAmount);
    return false;
}

// Checks the boxes, works out the figures, asks about the credit and only then writes. The amounts
// are checked again because values set by code, such as the zeros of a type change, do not pass
// through the box checks. On true, m_saved holds the voucher.
bool frmRefundVoucher::IssueNewVoucher()
{
    const std::optional<Currency> amount = amountOf(txtAmount->text());
    const std::optional<Currency> payment = amountOf(txtPayment->text());
    const std::optional<Currency> tax = amountOf(txtWithHoldingTax->text());
    if (!amount || *amount <= Currency()) {
        MsgBox(QStringLiteral("Amount is required."), Icon::Critical, kWarning);
        SetFocus(txtAmount);
        return false;
    }
    if (!payment || !tax) {
        MsgBox(!payment ? QStringLiteral("Payment is invalid.") : QStringLiteral("WithHolding tax is invalid."),
               Icon::Critical, kWarning);
        return false;
    }
    RefundVoucherEntry v;
    v.idNum = m_IDNum;
    v.hospNum = m_HospNum;
    v.accountNum = m_AccountNum;
    v.refundType = m_refundType;
    // An empty answer means the figures were accepted; otherwise it is the text to show.
    if (const QString refused = collections::FillRefundFigures(v, *amount, *payment, *tax); !refused.isEmpty()) {
        MsgBox(refused, Icon::Critical, kWarning);
        return false;
    }
    // Keeps the window on the letter that will be saved, whatever FillRefundFigures left in v.
    m_refundType = v.refundType;
    v.doctorCode = txtDoctor->text().trimmed();
    v.description = txtSpecification->text();
    v.recipient = txtRecipient->text();
    v.relationship = txtRelationship->text();
    v.userCode = shellUser().employeecode();
    // Has to follow FillRefundFigures, because it judges the refund type and amount held in v.
    if (!RefundWithinCredit(v))
        return false;
    try {
        // Lives only inside the try block, so it is gone before a catch shows its message.
        Hourglass busy;
        v.voucherNum = collections::IssueRefundVoucher(conn(), v);
    } catch (const collections::RefundCounterMissing &) {
        MsgBox(QStringLiteral("Refund Voucher Number table is not initialized.\nPlease contact your EDP Administrator."),
               Icon::Critical, QStringLiteral("Information"));
        return false;
    } catch (const std::exception &e) {
        // Nothing was written: the window stays on the new voucher for a retry.
        MsgBox(errorText(e) + QStringLiteral(". Data is not successfully saved. Please try again."), Icon::Critical,
               QStringLiteral("Warning"));
        return false;
    }
    setText(txtRvNum, v.voucherNum);
    ShowSavedVoucher(v);
    MsgBox(QStringLiteral("Data was successfully saved."), Icon::Information, QStringLiteral("Information"));
    return true;
}

// IssueNewVoucher fills m_saved before it returns true, so reading it here is valid. A second
// click after a new issue takes the path of a stored voucher and prints it again.
void frmRefundVoucher::cmdIssue_Click()
{
    if (m_newVoucher) {
        if (IssueNewVoucher())
            PrintVoucher(*m_saved);
        return;
    }
    if (!m_saved)
        return;
    // A found voucher keeps what it posted; only the recipient fields change.
    RefundVoucherEntry v = *m_saved;
    v.recipient = txtRecipient->text();
    v.relationship = txtRelationship->text();
    v.userCode = shellUser().employeecode();
    if (!SaveRefundVoucher(v))
        return;
    // Replaced only after the save succeeded, so after a failure m_saved still holds the earlier
    // values.
    m_saved = v;
    PrintVoucher(v);
}

// Runs after the save and handles its own errors, so a failed print leaves the voucher stored and
// Save / Print can be used again.
void frmRefundVoucher::PrintVoucher(const RefundVoucherEntry &voucher)
{
    ReportRunner runner;
    try {
        runner.open(ReportFolder + QStringLiteral("\\RefundVoucher.rpt"),
                    {voucher.voucherNum, voucher.refundType, voucher.idNum});
        runner.show(false, kCaption, false, true);
    } catch (const std::exception &e) {
        // Clears the busy pointer before the message, in case the failed report left it on.
        Hourglass::clear();
        MsgBox(errorText(e), Icon::Critical);
    }
}

void frmRefundVoucher::cmdExit_Click()
{
    unload();
}
