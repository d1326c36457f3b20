/*
 * Finds a card holder, totals the points on file and settles how many of them go to a bill.
 * Leaving the card box runs CheckCard, which picks the lookup by LoyaltyCode; ShowPoints then
 * fills the boxes, proposes an amount and records the card in m_checkedCard. CheckPointsToApply
 * holds the limits and runs on leaving the amount box and again on accepting. The opener sets the
 * public fields before the form loads and reads Accepted, CardNo and Amount once it has closed.
 */
#include "collections/frmLoyaltyCardRedeem.h"

#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/ProcCall.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace {

// Gives "Last, First Middle"; a blank middle name leaves a space at the end.
QString holderName(const db::Recordset &rs)
{
    return rs.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ")
        + rs.text(QStringLiteral("FirstName")).trimmed() + QLatin1Char(' ')
        + rs.text(QStringLiteral("MiddleName")).trimmed();
}

// The query has to name its column Points. A SQL sum over no rows still returns one row, holding
// null, so the eof test does not single out a card without transactions.
Currency pointsTotal(const db::Command &sql)
{
    db::Recordset rs = SharedConnection().execute(sql);
    return rs.eof() ? Currency() : Currency::fromVariant(rs.value(QStringLiteral("Points")));
}

} // namespace

// Cuts the text at the decimal point, so 1234.56 becomes "1234.56" and then 1234; text that does
// not parse gives zero.
Currency frmLoyaltyCardRedeem::WholeAmount(Currency value)
{
    const QString whole = value.toText(2).section(QLatin1Char('.'), 0, 0);
    return Currency::fromText(whole).value_or(Currency());
}

void frmLoyaltyCardRedeem::build()
{
    setCaption(QStringLiteral("Loyalty Card"));
    setClientSize(6000, 3480);

    auto *withCard = add<QCheckBox>("chkWithCard", "With Loyalty Card", 2160, 180, 2600, 300);

    // Each entry becomes one line of the form, 420 apart: the fifth sits at 2280. A sixth would
    // start at 2700 and, being 315 high, run into the buttons at 2880.
    struct Row {
        const char *label;
        const char *caption;
        const char *box;
        int width;
    };
    const Row rows[] = {{"lblCardNo", "Card No.:", "txtCardNo", 2400},
                        {"lblCardHolder", "Card Holder:", "txtCardHolder", 3600},
                        {"lblPoints", "Redeemable Points:", "txtPoints", 1800},
                        {"lblChargeSlip", "Bill Amount:", "txtChargeSlip", 1800},
                        {"lblAmount", "Points to Apply:", "txtAmount", 1800}};
    int top = 600;
    for (const Row &r : rows) {
        add<QLabel>(r.label, r.caption, 180, top + 30, 1900, 270);
        add<QLineEdit>(r.box, 2160, top, r.width, 315);
        top += 420;
    }
    // Display only: out of the tab order and not editable, yet readable.
    for (QLineEdit *shown : {static_cast<QLineEdit *>(txtCardHolder), static_cast<QLineEdit *>(txtPoints),
                             static_cast<QLineEdit *>(txtChargeSlip)}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit *number :
         {static_cast<QLineEdit *>(txtPoints), static_cast<QLineEdit *>(txtChargeSlip), static_cast<QLineEdit *>(txtAmount)})
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *accept = add<QPushButton>("cmdAccept", "&Accept", 2160, 2880, 1300, 420);
    auto *reject = add<QPushButton>("cmdReject", "&Reject", 3600, 2880, 1300, 420);
    // Rejecting runs no check of the box being left.
    setCausesValidation(reject, false);

    onClick(withCard, [this] { chkWithCard_Click(); });
    onValidate(txtCardNo, [this](bool &Cancel) { txtCardNo_Validate(Cancel); });
    onValidate(txtAmount, [this](bool &Cancel) { txtAmount_Validate(Cancel); });
    onGotFocus(txtAmount, [this] { txtAmount->selectAll(); });
    for (QWidget *w : {static_cast<QWidget *>(withCard), static_cast<QWidget *>(txtCardNo.get()),
                       static_cast<QWidget *>(txtAmount.get())})
        onKeyPress(w, [this](int &KeyAscii) {
            // Enter is swallowed and sent on as a Tab, which moves the clerk to the next box.
            if (KeyAscii == 13) {
                KeyAscii = 0;
                sendTab();
            }
        });
    onClick(accept, [this] { cmdAccept_Click(); });
    onClick(reject, [this] { cmdReject_Click(); });
}

void frmLoyaltyCardRedeem::Form_Load()
{
    // Stays false unless cmdAccept_Click passes its checks, so a window closed in another way
    // reads as not accepted.
    Accepted = false;
    m_checkedCard.clear();
    setText(txtChargeSlip, AmountText(ChargeSlip));
    setText(txtAmount, AmountText(Amount));
    // The opener's number ticks the box but is not copied into txtCardNo; the card still has to be
    // entered and checked.
    if (!CardNo.isEmpty())
        setValue(chkWithCard, 1);
    if (LoyaltyCode == QLatin1String("DL"))
        setCaption(QStringLiteral("Doctors' Loyalty Program"));
}

void frmLoyaltyCardRedeem::chkWithCard_Click()
{
    setEnabled(txtCardNo, Ticked(chkWithCard));
}

void frmLoyaltyCardRedeem::txtCardNo_Validate(bool &Cancel)
{
    if (!CheckCard())
        Cancel = true;
}

// Turns a database error into a message and a refusal, so callers need no handler of their own.
bool frmLoyaltyCardRedeem::CheckCard()
{
    try {
        return LoyaltyCode == QLatin1String("JQ") ? LoadCardPoints() : LoadDoctorPoints();
    } catch (const std::exception &e) {
        m_checkedCard.clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
        return false;
    }
}

bool frmLoyaltyCardRedeem::LoadDoctorPoints()
{
    const QString card = txtCardNo->text();
    // An empty box may be left freely; cmdAccept_Click asks for the number if the card box is
    // ticked.
    if (card.isEmpty())
        return true;
    // Cleared before the first query, so that a refusal or an error further down leaves no card
    // marked as checked.
    m_checkedCard.clear();
    db::Recordset doctor =
        SharedConnection().execute(Statement("select * from BUILD_FILE..tbCoDoctor where DoctorID = ?", {card}));
    if (doctor.eof()) {
        MsgBox(QStringLiteral("Card number '") + card + QStringLiteral("' is not found on file."), Icon::Information);
        setText(txtCardHolder, QString());
        return false;
    }
    setText(txtCardHolder, holderName(doctor));
    return ShowPoints(pointsTotal(Statement("select sum(HospitalPoints) Points from BILLING..DoctorsLoyaltyTrans where DoctorID = ?", {card})));
}

// The card has to be in tbCardMaster, while the name comes from tbMaster; a missing patient row
// does not refuse the card. The same number is looked up as HospNum in both and as CardNumber in
// the transactions.
bool frmLoyaltyCardRedeem::LoadCardPoints()
{
    const QString card = txtCardNo->text();
    if (card.isEmpty())
        return true;
    m_checkedCard.clear();
    db::Connection &c = SharedConnection();
    db::Recordset master =
        c.execute(Statement("select * from PATIENT_DATA..tbCardMaster where HospNum = ?", {card}));
    if (master.eof()) {
        MsgBox(QStringLiteral("Card number '") + card + QStringLiteral("' is not found on file."), Icon::Information);
        setText(txtCardHolder, QString());
        return false;
    }
    db::Recordset patient =
        c.execute(Statement("select * from PATIENT_DATA..tbMaster where HospNum = ?", {card}));
    if (!patient.eof())
        setText(txtCardHolder, holderName(patient));
    return ShowPoints(pointsTotal(Statement("select sum(Points) Points from BILLING..CardTransaction where CardNumber = ?", {card})));
}

bool frmLoyaltyCardRedeem::ShowPoints(Currency Total)
{
    if (Total.isZero()) {
        MsgBox(QStringLiteral("Card did not earned points yet."), Icon::Exclamation);
        setText(txtCardHolder, QString());
        return false;
    }
    setText(txtPoints, Format(Total - UsedPoints, QStringLiteral("0")));
    const Currency bill = TextToCurrency(txtChargeSlip->text());
    // Read back from the box, so the comparison uses the whole figure the clerk sees.
    const Currency points = TextToCurrency(txtPoints->text());
    if (bill >= points)
        setText(txtAmount, txtPoints->text());
    else
        setText(txtAmount, WholeAmount(bill).toString());
    // Set last, once the boxes belong to this card; cmdAccept_Click compares against it.
    m_checkedCard = txtCardNo->text();
    return true;
}

void frmLoyaltyCardRedeem::txtAmount_Validate(bool &Cancel)
{
    if (!CheckPointsToApply())
        Cancel = true;
}

// The smaller of bill and points is the ceiling, and the per-transaction limit comes after it.
// With a bill of 800 and 900 points, 801 is refused for the bill; with a bill of 1,200 and 900
// points, 901 is refused for the points.
bool frmLoyaltyCardRedeem::CheckPointsToApply()
{
    const Currency bill = TextToCurrency(txtChargeSlip->text());
    const Currency points = TextToCurrency(txtPoints->text());
    const Currency apply = TextToCurrency(txtAmount->text());
    const Currency limit(RedeemLimit);
    QString refusal;
    // Negative points would post a charge in place of a credit.
    if (apply < Currency())
        refusal = QStringLiteral("Points to apply must not be negative.");
    else if (bill >= points && apply > points)
        refusal = QStringLiteral("Points to apply must be less than or equal to the redeemable points.");
    else if (bill < points && apply > bill)
        refusal = QStringLiteral("Points to apply must be less than or equal to the amount of charge slip.");
    else if (apply > limit)
        refusal = QStringLiteral("Card holder can only redeem 50,000 points per transaction.");
    if (refusal.isEmpty())
        return true;
    MsgBox(refusal, Icon::Exclamation);
    return false;
}

void frmLoyaltyCardRedeem::cmdAccept_Click()
{
    // Accepting without a card is a valid answer: the window closes with nothing accepted and no
    // card number.
    if (!Ticked(chkWithCard)) {
        Accepted = false;
        CardNo.clear();
        Amount = Currency();
        unload();
        return;
    }
    const QString card = txtCardNo->text();
    if (card.isEmpty()) {
        MsgBox(QStringLiteral("Please enter the card number."), Icon::Exclamation);
        SetFocus(txtCardNo);
        return;
    }
    // The checks run again here: a proposal never checked, or a card typed
    // and accepted without leaving its box, must not slip past the limits.
    if (card != m_checkedCard) {
        // Checked now: the clerk sees the holder and the points proposed
        // before accepting them.
        SetFocus(CheckCard() ? txtAmount.get() : static_cast<QWidget *>(txtCardNo.get()));
        // Returns even when the card passed, so Accept has to be pressed again on the figures now
        // shown.
        return;
    }
    if (!CheckPointsToApply()) {
        SetFocus(txtAmount);
        return;
    }
    Accepted = true;
    CardNo = card;
    Amount = TextToCurrency(txtAmount->text());
    unload();
}

// CardNo keeps what the opener gave it, so Accepted is the field that tells a rejection.
void frmLoyaltyCardRedeem::cmdReject_Click()
{
    Accepted = false;
    Amount = Currency();
    unload();
}
