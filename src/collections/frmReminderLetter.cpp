/*
 * Drives the collection notice window for one admission: it picks the kind of notice, shows the
 * fields that kind needs, loads what the server holds for it, then saves and prints it. Choosing
 * an option runs ShowNoticeFields and LoadNotice and sets NoticeKind, which SaveNotice requires.
 * Save is one stored procedure call carrying every box, hidden ones included, and PrintNotice
 * follows only when that call succeeded. The doctors' names and fees share one control array,
 * txtFileValue: 0 to 4 are names with the doctor's code in the tag, 5 to 9 are the fees of the
 * same rows.
 */
#include "collections/frmReminderLetter.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "collections/NoteText.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

using namespace forms;
using notes::quoted;

namespace {

db::Connection &conn() { return SharedConnection(); }

// The six kinds of notice, by option index.
struct Kind {
    // code is the kind passed to the load and save procedures; layout is the name ShowNoticeFields
    // understands.
    const char *caption, *code, *layout;
    int left, top;
};
// The row order is the option index, and Form_Load, optReminderOption_Click and PrintNotice test
// those indexes as plain numbers, so a row cannot be moved or inserted alone. The third and final
// notices share code "3" and therefore one stored notice; only the checked option tells them
// apart.
const Kind kKinds[] = {
    {"First Collection Notice", "1", "FIRST", 120, 300},
    {"Second Collection Notice", "2", "SECOND", 120, 630},
    {"Third Collection Notice", "3", "THIRD", 120, 960},
    {"Demand Letter", "4", "DEMAND", 2820, 300},
    {"Final Notice", "3", "THIRD", 2820, 960},
    {"Reminder Letter", "5", "REMINDER", 2820, 630},
};

const QString kWarning = QStringLiteral("Warning!");

// Grid of the notice frame: three columns of a label and its box.
constexpr int kColLabel[] = {120, 3480, 7500};
constexpr int kColBox[] = {1680, 5580, 8820};
constexpr int kRowTop[] = {300, 690, 1080};
// Frame heights for two and three rows of fields. Row 1 ends at 690 + 315 = 1005, inside 1180; row
// 2 ends at 1080 + 315 = 1395 and needs the taller 1570.
constexpr int kSettlementFrame = 1180;
constexpr int kInterestFrame = 1570;
constexpr int kNoticeTop = 3600;
// Save, Cancel, (the panel's OK), Doctors.
constexpr int kButtonLeft[] = {7700, 9100, 0, 10500};


// An amount as the save and the documents take it: "0.00" when empty,
// then the number. Nothing when the text is no number.
std::optional<Currency> amountValue(const QString &text)
{
    // An empty box counts as zero and is not an error; only text that cannot be read as a number
    // gives nothing, which SaveNotice refuses and PrintNotice prints as "0".
    return Currency::fromText(FormatAmountText(text, 1));
}
// The same as the documents print it, plain.
std::optional<QString> amountNumber(const QString &text)
{
    const auto c = amountValue(text);
    if (!c)
        return std::nullopt;
    return c->toString();
}

} // namespace

void frmReminderLetter::build()
{
    setCaption(QStringLiteral("Collection Notice"));
    // The height fits the shorter notice frame: 3600 + 1180 + 120 puts the buttons at 4900, and
    // placeButtons adds 540 below that, giving the same 5440.
    setClientSize(12000, 5440);
    addShadowedTitle(QStringLiteral("Collection Notice"), 120, 90, 6000);

    auto *patient = add<QGroupBox>("fraPatient", "Patient Information", 120, 600, 11760, 1300);
    const struct {
        const char *caption, *label, *value;
        int top;
    } patientRows[] = {{"Adm. No.", "lblAdmissionNumCaption", "lblAdmissionNum", 300},
                       {"Name", "lblPatientNameCaption", "lblPatientName", 630},
                       {"Confinement", "lblConfinementCaption", "lblConfinement", 960}};
    for (const auto &r : patientRows) {
        add<QLabel>(r.label, r.caption, 120, r.top, 1500, 270, patient);
        add<QLabel>(r.value, "", 1680, r.top, 9900, 270, patient)->setStyleSheet(QStringLiteral("font-weight: bold"));
    }

    auto *payee = add<QGroupBox>("fraPayee", "Payee Information", 120, 2000, 6200, 1500);
    const struct {
        const char *caption, *label, *box;
        int top;
    } payeeRows[] = {{"Name", "lblPayeeName", "txtPayeeName", 300},
                     {"Address 1", "lblAddress1", "txtAddress1", 690},
                     {"Address 2", "lblAddress2", "txtAddress2", 1080}};
    for (const auto &r : payeeRows) {
        add<QLabel>(r.label, r.caption, 120, r.top + 30, 1200, 270, payee);
        // QLineEdit cuts text beyond the limit even when code sets it, so a longer patient name or
        // address loaded here is shortened to 50 characters before it is saved or printed.
        add<QLineEdit>(r.box, 1400, r.top, 4650, 315, payee)->setMaxLength(50);
    }

    auto *options = add<QGroupBox>("fraOptions", "Report Options", 6420, 2000, 5460, 1500);
    for (int i = 0; i < 6; ++i)
        addAt<QRadioButton>("optReminderOption", i, kKinds[i].caption, kKinds[i].left, kKinds[i].top, 2600, 285,
                            options);

    auto *notice = add<QGroupBox>("fraNotice", "Notice Information", 120, kNoticeTop, 11760, kSettlementFrame);
    struct Field {
        const char *caption, *label, *box;
        int col, row;
        bool date;
    };
    // Settlement and As Of share column 0, row 1. They can overlap because ShowNoticeFields shows
    // one and hides the other; a new field in a cell already used needs the same treatment.
    const Field fields[] = {
        {"Due Date", "lblDueDate", "txtDueDate", 0, 0, true},
        {"Notice Date", "lblNoticeDate", "txtNoticeDate", 1, 0, true},
        {"Settlement", "lblSettlement", "txtSettlement", 0, 1, false},
        {"Total Acct As Of", "lblTotalAmountAsof", "txtTotalAmountAsof", 0, 2, true},
        {"Add'l Interest From", "lblInterestFrom", "txtInterestFrom", 1, 1, true},
        {"Amount", "lblAmount", "txtAmount", 2, 0, false},
        {"As Of", "lblAccountAsOf", "txtAccountAsOf", 0, 1, true},
        {"Interest", "lblInterest", "txtInterest", 2, 1, false},
        {"Total Amount", "lblTotalAmount", "txtTotalAmount", 2, 2, false},
        {"To Date", "lblInterestTo", "txtInterestTo", 1, 2, true},
    };
    for (const Field &f : fields) {
        const int top = kRowTop[f.row];
        // The label fills the space up to its box less a gap of 60: in the first column 1680 - 120
        // - 60 = 1500.
        add<QLabel>(f.label, f.caption, kColLabel[f.col], top + 30, kColBox[f.col] - kColLabel[f.col] - 60, 270, notice);
        if (f.date) {
            auto *d = add<QDateEdit>(f.box, kColBox[f.col], top, 1650, 315, notice);
            d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            d->setCalendarPopup(true);
        } else if (QLatin1String(f.box) == QLatin1String("txtSettlement")) {
            // Settlement runs from the first box column to the end of the last, 8820 + 2000 - 1680
            // = 9140 wide. It crosses the cells of the interest fields in that row, which are
            // hidden whenever it is shown.
            add<QLineEdit>(f.box, kColBox[0], top, kColBox[2] + 2000 - kColBox[0], 315, notice)->setMaxLength(100);
        } else {
            auto *box = add<QLineEdit>(f.box, kColBox[f.col], top, 2000, 315, notice);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            box->setMaxLength(15);
        }
    }

    // The doctors panel lies over the payee frame until OK closes it.
    auto *doctors = add<QGroupBox>("fraDoctors", " Doctor Transactions ", 120, 2000, 6200, 2700);
    add<QLabel>("lblDoctorName", "Doctor Name", 120, 260, 3000, 270, doctors);
    add<QLabel>("lblDoctorFee", "Amount", 4400, 260, 1500, 270, doctors);
    for (int i = 0; i < 5; ++i)
        addAt<QLineEdit>("txtFileValue", i, 120, 540 + i * 330, 3900, 315, doctors);
    // Fee i stands beside name i - 5: box 5 gets top 540 like box 0, and box 9 gets 1860 like box
    // 4. Loading, saving and printing rely on this offset of five.
    for (int i = 5; i < 10; ++i)
        addAt<QLineEdit>("txtFileValue", i, 4100, 540 + (i - 5) * 330, 1950, 315, doctors)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // OK is element 2 of the same array as Save, Cancel and Doctors but lives inside the panel, so
    // placeButtons must skip it.
    addAt<QPushButton>("cmdOptions", 2, "&OK", 4850, 2250, 1200, 360, doctors);
    // Opaque, so the payee boxes beneath do not show through.
    doctors->setAutoFillBackground(true);
    doctors->setVisible(false);

    const int buttonsTop = kNoticeTop + kSettlementFrame + 120;
    addAt<QPushButton>("cmdOptions", 0, "&Save", kButtonLeft[0], buttonsTop, 1300, 420);
    auto *cancel = addAt<QPushButton>("cmdOptions", 1, "&Cancel", kButtonLeft[1], buttonsTop, 1300, 420);
    addAt<QPushButton>("cmdOptions", 3, "&Doctors", kButtonLeft[3], buttonsTop, 1300, 420);
    // Lets the user leave the window while a box holds a value its validation would refuse.
    setCausesValidation(cancel, false);

    // Only the button that ends up checked loads its notice; an event from a button being switched
    // off must not overwrite the boxes.
    onClick(optReminderOption, [this](int Index) {
        if (optReminderOption(Index)->isChecked())
            optReminderOption_Click(Index);
    });
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
    onValidate(txtAmount, [this](bool &Cancel) { txtAmount_Validate(Cancel); });
    onValidate(txtInterest, [this](bool &Cancel) { txtInterest_Validate(Cancel); });
    onValidate(txtNoticeDate, [this](bool &Cancel) { txtNoticeDate_Validate(Cancel); });
    // Runs when the box loses focus, so it changes text the user has visited, not text just loaded
    // by code: O'Brien becomes O`BRIEN. The settlement box below gets the same replacement but
    // keeps its letter case.
    for (QLineEdit *box : {static_cast<QLineEdit *>(txtPayeeName), static_cast<QLineEdit *>(txtAddress1),
                           static_cast<QLineEdit *>(txtAddress2)})
        onLostFocus(box, [box] { setText(box, box->text().toUpper().replace(QLatin1Char('\''), QLatin1Char('`'))); });
    onLostFocus(txtSettlement,
                [this] { setText(txtSettlement, Text(txtSettlement).replace(QLatin1Char('\''), QLatin1Char('`'))); });
    onGotFocus(txtFileValue, [this](int Index) { txtFileValue(Index)->selectAll(); });
}

void frmReminderLetter::placeButtons(int Top)
{
    // Index 2 is left out because its place is relative to the doctors panel, not to the window.
    for (int i : {0, 1, 3})
        place(cmdOptions(i), kButtonLeft[i], Top, 1300, 420);
    setClientSize(12000, Top + 540);
}

// Fills the window from the admission and clears the doctor rows before an option is preselected,
// since LoadNotice overwrites these defaults and, for some kinds, keeps the amount already in its
// box.
void frmReminderLetter::Form_Load()
{
    // An empty kind marks that no option has been chosen yet; SaveNotice refuses to run in that
    // state.
    NoticeKind.clear();
    if (ClientName == QLatin1String("HQTNB")) {
        setVisible(optReminderOption(1), false);
        setVisible(optReminderOption(2), false);
        setVisible(optReminderOption(4), true);
    } else if (ClientName == QLatin1String("TNX")) {
        setVisible(optReminderOption(5), false);
    }
    setCaption(lblPatientName, PatientName);
    setCaption(lblAdmissionNum, AdmissionNumber);
    setCaption(lblConfinement, ConfinementDate);
    setText(txtPayeeName, PatientName);
    setText(txtAddress1, Address1);
    setText(txtAddress2, Address2);
    setText(txtAmount, AmountText(HospitalBill));
    for (int i = 0; i < 10; ++i) {
        setText(txtFileValue(i), QString());
        setTag(txtFileValue(i), QString());
    }
    setEnabled(cmdOptions(3), false);
    const QDate today = notes::startupDate();
    for (QDateEdit *d : {static_cast<QDateEdit *>(txtDueDate), static_cast<QDateEdit *>(txtNoticeDate),
                         static_cast<QDateEdit *>(txtTotalAmountAsof), static_cast<QDateEdit *>(txtInterestFrom),
                         static_cast<QDateEdit *>(txtAccountAsOf), static_cast<QDateEdit *>(txtInterestTo)})
        d->setDate(today);
    // Gives the window a consistent layout even when no option gets preselected below.
    ShowNoticeFields(QStringLiteral("FIRST"));

    try {
        db::Recordset rs =
            conn().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_SearchReminderDate"), {AdmissionNumber}));
        // Proposes the next notice due: option 0 while the first date is null, option 1 when only
        // the second is null, option 2 when both are set. Without a row nothing is preselected and
        // the user has to choose.
        if (!rs.eof()) {
            int next = 2;
            if (rs.isNull(QStringLiteral("FirstReminderDate")))
                next = 0;
            else if (rs.isNull(QStringLiteral("SecondReminderdate")))
                next = 1;
            setValue(optReminderOption(next), 1);
        }
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The collection notices could not be loaded:\r\n") + QString::fromUtf8(e.what()),
               Icon::Critical);
    }
}

// Switches the window to another kind. The kind is set before the load, so it stays chosen even
// when LoadNotice fails and only a message appears.
void frmReminderLetter::optReminderOption_Click(int Index)
{
    setEnabled(cmdOptions(3), false);
    const Kind &k = kKinds[Index];
    ShowNoticeFields(QString::fromLatin1(k.layout));
    NoticeKind = QString::fromLatin1(k.code);
    // Only the third and final notices list doctors' fees, so only they open the panel.
    if (Index == 2 || Index == 4)
        setEnabled(cmdOptions(3), true);
    try {
        LoadNotice(Index, NoticeKind);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}

// Shows either the six interest fields or the settlement line and resizes the frame to suit. An
// unknown layout name changes nothing. With interest the buttons move to 3600 + 1570 + 120 = 5290
// and the window becomes 5830 high.
void frmReminderLetter::ShowNoticeFields(const QString &Layout)
{
    const QString layout = Layout.toUpper();
    bool interest;
    if (layout == QLatin1String("SECOND") || layout == QLatin1String("THIRD"))
        interest = true;
    else if (layout == QLatin1String("FIRST") || layout == QLatin1String("DEMAND") || layout == QLatin1String("REMINDER"))
        interest = false;
    else
        return;
    // Each name is the common ending of a label and its box, so a pair must keep matching lbl and
    // txt names to be switched here.
    for (const char *name : {"AccountAsOf", "Interest", "TotalAmountAsof", "TotalAmount", "InterestFrom", "InterestTo"}) {
        setVisible(ctl<QLabel>(QStringLiteral("lbl") + QLatin1String(name)), interest);
        setVisible(ctl<QWidget>(QStringLiteral("txt") + QLatin1String(name)), interest);
    }
    setVisible(ctl<QLabel>(QStringLiteral("lblSettlement")), !interest);
    setVisible(txtSettlement, !interest);
    const int height = interest ? kInterestFrame : kSettlementFrame;
    place(fraNotice, 120, kNoticeTop, 11760, height);
    placeButtons(kNoticeTop + height + 120);
}

// Fills the boxes from the stored notice of this kind, or with defaults when none is stored. The
// columns read differ by kind, so each branch must use the names that its own row returns.
void frmReminderLetter::LoadNotice(int Index, const QString &Kind)
{
    db::Recordset rs = conn().execute(
        ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadNotice"), {AdmissionNumber, Kind}, QStringLiteral(",")));
    const QDate today = notes::startupDate();
    const bool third = Kind == QLatin1String("3");
    if (rs.eof()) {
        for (QDateEdit *d : {static_cast<QDateEdit *>(txtNoticeDate), static_cast<QDateEdit *>(txtDueDate),
                             static_cast<QDateEdit *>(txtAccountAsOf), static_cast<QDateEdit *>(txtInterestFrom),
                             static_cast<QDateEdit *>(txtInterestTo), static_cast<QDateEdit *>(txtTotalAmountAsof)})
            d->setDate(today);
        setText(txtSettlement, QString());
        setText(txtInterest, QStringLiteral("0.00"));
        // The third and final notices list the doctors' fees apart: their
        // amount is the hospital bill alone, never what an earlier kind
        // showed (a first notice's whole balance would count each fee twice).
        if (third)
            setText(txtAmount, AmountText(HospitalBill));
        // Has to follow the amount above, because it copies that box. Interest has just been reset
        // to 0.00, so the total equals the amount: a hospital bill of 1500 gives a total of 1500.
        setText(txtTotalAmount, AmountText(Text(txtAmount)));
        if (third) {
            // All ten boxes are emptied first because LoadProfessionalFees writes only as many
            // rows as it finds; with two fees, rows 3 to 5 would otherwise keep another notice's
            // doctors.
            for (int i = 0; i < 10; ++i) {
                setText(txtFileValue(i), QString());
                setTag(txtFileValue(i), QString());
            }
            LoadProfessionalFees();
        }
        return;
    }
    auto text = [&rs](const char *column) { return rs.text(QString::fromLatin1(column)); };
    auto date = [&rs, today](QDateEdit *d, const char *column) {
        d->setDate(notes::columnDate(rs.value(QString::fromLatin1(column)), today));
    };
    auto amount = [&rs](QObject *box, const char *column) { setText(box, AmountText(Currency::fromVariant(rs.value(QString::fromLatin1(column))))); };
    setText(txtAddress1, text("Address1"));
    setText(txtAddress2, text("Address2"));
    date(txtDueDate, "DueDate");
    date(txtNoticeDate, "NoticeDate");
    // The demand letter names its payee in Addressee rather than PayeeName and has no interest
    // fields, so it is finished here before the shared PayeeName read.
    if (Kind == QLatin1String("4")) {
        setCaption(lblAdmissionNum, text("IDNum").toUpper());
        setText(txtPayeeName, text("Addressee"));
        setText(txtSettlement, text("Settlement"));
        return;
    }
    setText(txtPayeeName, text("PayeeName"));
    if (Kind == QLatin1String("1") || Kind == QLatin1String("5")) {
        amount(txtAmount, "AmountDue");
        setText(txtSettlement, text("Settlement"));
    } else if (Kind == QLatin1String("2")) {
        date(txtInterestFrom, "StartDate");
        date(txtInterestTo, "EndDate");
        amount(txtInterest, "Interest");
        amount(txtAmount, "OutstandingAccount");
        date(txtAccountAsOf, "OutstandingAccountAsOf");
        amount(txtTotalAmount, "TotalOutstandingAccount");
        date(txtTotalAmountAsof, "TotalOutstandingAccountAsOf");
    } else {
        // Reached only for kind "3", the third and final notices. The stored doctor code goes into
        // the tag and the name into the box, since SaveNotice sends the tag and PrintNotice prints
        // the name.
        for (int i = 0; i < 5; ++i) {
            setTag(txtFileValue(i), rs.text(QStringLiteral("Doctor%1").arg(i + 1)));
            setText(txtFileValue(i), rs.text(QStringLiteral("DoctorName%1").arg(i + 1)));
            // A null fee leaves its box empty instead of showing 0.00, so unused rows stay blank;
            // the save still sends them as zero.
            const QVariant fee = rs.value(QStringLiteral("DoctorFee%1").arg(i + 1));
            setText(txtFileValue(i + 5), fee.isNull() ? QString() : AmountText(Currency::fromVariant(fee)));
        }
        amount(txtAmount, "HospitalBill");
        amount(txtInterest, "Interest");
        date(txtInterestFrom, "InterestStartDate");
        date(txtInterestTo, "InterestEndDate");
        amount(txtTotalAmount, "TotalAccountDue");
        date(txtTotalAmountAsof, "TotalAccountDueAsOf");
    }
    Q_UNUSED(Index)
}

// Proposes the admission's fees for a third or final notice not yet stored. It takes at most five
// rows, the number the panel can show, and expects the caller to have cleared the boxes.
void frmReminderLetter::LoadProfessionalFees()
{
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadProfFees"), {AdmissionNumber}));
    for (int i = 0; i < 5 && !rs.eof(); ++i, rs.moveNext()) {
        setTag(txtFileValue(i), rs.text(QStringLiteral("ItemID")));
        setText(txtFileValue(i), rs.text(QStringLiteral("Reference")));
        setText(txtFileValue(i + 5), AmountText(Currency::fromVariant(rs.value(QStringLiteral("Amount")))));
    }
}

// Amount plus interest, for example 1000 + 50 = 1050. It runs after either box passes validation
// and replaces whatever the total box held.
void frmReminderLetter::ShowTotal()
{
    const Currency sum = TextToCurrency(Text(txtAmount)) + TextToCurrency(Text(txtInterest));
    setText(txtTotalAmount, AmountText(sum));
}

void frmReminderLetter::txtAmount_Validate(bool &Cancel)
{
    const QString t = Text(txtAmount);
    if (!IsNumeric(t)) {
        MsgBox(QStringLiteral("Invalid amount entered."), Icon::Critical, kWarning);
        Cancel = true;
        return;
    }
    const Currency value = TextToCurrency(t);
    // Zero as well as a negative amount needs an explicit Yes; any other answer cancels, leaving
    // the typed text and the total as they were.
    if ((value.isNegative() || value.isZero())
        && MsgBox(QStringLiteral("Amount entered is less than zero.\r\nIs this correct?"),
                      MsgStyle(Buttons::YesNo, Icon::Question, 2), kWarning)
               != Answer::Yes) {
        Cancel = true;
        return;
    }
    setText(txtAmount, AmountText(value));
    ShowTotal();
}

void frmReminderLetter::txtInterest_Validate(bool &Cancel)
{
    if (!IsNumeric(Text(txtInterest))) {
        MsgBox(QStringLiteral("Invalid amount entered."), Icon::Critical, kWarning);
        Cancel = true;
        return;
    }
    // The text is rewritten in amount format before ShowTotal reads it back from the box.
    setText(txtInterest, AmountText(Text(txtInterest)));
    ShowTotal();
}

void frmReminderLetter::txtNoticeDate_Validate(bool &Cancel)
{
    // The same day is allowed; only a notice date after the due date is refused.
    if (txtNoticeDate->date() > txtDueDate->date()) {
        MsgBox(QStringLiteral("Notice Date cannot be greater than Due Date"), Icon::Critical, kWarning);
        Cancel = true;
    }
}

// Checks every amount, then sends the whole notice as one command. Returns true only once the
// server has taken it; after each refusal or error the user has seen a message and the window
// keeps its contents.
bool frmReminderLetter::SaveNotice()
{
    if (NoticeKind.isEmpty()) {
        MsgBox(QStringLiteral("Please choose the kind of notice to save."), Icon::Information,
               QStringLiteral("Notification"));
        return false;
    }
    if (!IsNumeric(Text(txtAmount))) {
        MsgBox(QStringLiteral("Amount due should be of numeric value."), Icon::None, QStringLiteral("Notification"));
        SetFocus(txtAmount);
        return false;
    }
    // Every amount goes to the server as a number: a box holding words is
    // refused here rather than saved as something else.
    struct Amount {
        QLineEdit *box;
        const char *what;
    };
    // The order fixes the positions used below: 0 is the amount, 1 the interest, 2 the total, and
    // 3 to 7 are the fees from boxes 5 to 9. Hidden boxes are checked too, because the command
    // carries them for every kind.
    QList<Amount> amounts{{txtAmount, "Amount due"}, {txtInterest, "Interest"}, {txtTotalAmount, "Total amount"}};
    for (int i = 5; i < 10; ++i)
        amounts.append({txtFileValue(i), "Doctor's fee"});
    QList<Currency> numbers;
    for (const Amount &a : amounts) {
        const auto n = amountValue(a.box->text());
        if (!n) {
            MsgBox(QStringLiteral("%1 should be of numeric value.").arg(QLatin1String(a.what)), Icon::None,
                   QStringLiteral("Notification"));
            if (a.box->isVisible() || !fraDoctors->isVisible())
                SetFocus(a.box);
            return false;
        }
        numbers << *n;
    }
    // The separators the command was always written with: "," and, in
    // four places, ", ".
    ProcCall save(QStringLiteral("Billing..sp_ZEVA_UpdateNotice"), {NoticeKind, AdmissionNumber, Text(txtAddress1)},
                  QStringLiteral(","));
    save.gap(QStringLiteral(", ")).arg(Text(txtAddress2));
    save.gap(QStringLiteral(", ")).arg(Text(txtPayeeName));
    save.gap(QStringLiteral(", ")).arg(txtDueDate->date());
    // The arguments are passed by position, so this sequence must stay in step with the procedure:
    // amount, its date, settlement, interest, total, the three remaining dates, five doctor codes,
    // five fees and the employee.
    save.arg(txtNoticeDate->date()).arg(numbers.at(0)).arg(txtAccountAsOf->date()).arg(Text(txtSettlement));
    save.arg(numbers.at(1)).arg(numbers.at(2));
    save.arg(txtTotalAmountAsof->date()).arg(txtInterestFrom->date()).arg(txtInterestTo->date());
    for (int i = 0; i < 5; ++i)
        save.arg(Tag(txtFileValue(i)).toString());
    save.arg(numbers.at(3));
    save.gap(QStringLiteral(", "));
    for (qsizetype i = 4; i < numbers.size(); ++i)
        save.arg(numbers.at(i));
    // The signed-in user's code when there is one, otherwise the separate EmployeeCode.
    save.arg(CurrentUser ? CurrentUser->employeecode : EmployeeCode);
    try {
        // Lives only inside the try block, so it is destroyed before either message box opens.
        Hourglass busy;
        conn().execute(save);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The collection notice was not saved:\r\n") + QString::fromUtf8(e.what()), Icon::Critical,
               QStringLiteral("Error"));
        return false;
    }
    MsgBox(QStringLiteral("Collection Notice is successfully saved."), Icon::Information, QStringLiteral("Message"));
    return true;
}

void frmReminderLetter::cmdOptions_Click(int Index)
{
    switch (Index) {
    case 0:
        // A notice that was refused or failed to save is never printed.
        if (SaveNotice())
            PrintNotice();
        break;
    case 1:
        unload();
        break;
    case 2:
        // OK only hides the panel. The names and fees stay in their boxes and reach the server
        // with the next Save.
        setVisible(fraDoctors, false);
        setEnabled(cmdOptions(3), true);
        break;
    case 3:
        setEnabled(cmdOptions(3), false);
        setVisible(fraDoctors, true);
        // The panel overlaps the payee frame and the top of the notice frame, so it has to be
        // brought to the front to be usable.
        fraDoctors->raise();
        SetFocus(txtFileValue(0));
        break;
    default:
        break;
    }
}

// Builds the report's parameter list from the boxes as they stand, in the order the report takes
// them. The kind is read from the options and not from NoticeKind, whose "3" means both third and
// final notice.
void frmReminderLetter::PrintNotice()
{
    ReportRunner runner;
    auto date = [](QDateEdit *e) { return notes::dateText(e->date()); };
    auto number = [](QObject *box) { return amountNumber(Text(box)).value_or(QStringLiteral("0")); };
    const QString formatted = AmountText(Text(txtAmount));
    const QString confinement = Caption(lblConfinement);
    const QString preparer = CurrentUser ? CurrentUser->employeename : QString();
    QString file, caption, sending;
    // These three values open the list for every report; each branch appends its own, giving 11 in
    // all for a first notice, 16 for a second and 9 for a demand letter.
    QVariantList p{AdmissionNumber, PatientName, date(txtNoticeDate)};
    const bool first = optReminderOption(0)->isChecked();
    const bool reminder = !first && !optReminderOption(1)->isChecked() && !optReminderOption(2)->isChecked()
                          && !optReminderOption(4)->isChecked() && optReminderOption(5)->isChecked();
    if (first || reminder) {
        file = first ? QStringLiteral("\\FirstNotice.rpt") : QStringLiteral("\\Reminder.rpt");
        caption = QStringLiteral("First Collection Notice");
        sending = QStringLiteral("A");
        p << date(txtDueDate) << formatted << Text(txtPayeeName) << Text(txtAddress1) << Text(txtAddress2)
          << confinement << Text(txtSettlement) << preparer;
    } else if (optReminderOption(1)->isChecked()) {
        file = QStringLiteral("\\SecondNotice.rpt");
        caption = QStringLiteral("Second Collection Notice");
        sending = QStringLiteral("B");
        p << date(txtDueDate) << number(txtAmount) << Text(txtPayeeName) << Text(txtAddress1) << Text(txtAddress2)
          << confinement << date(txtAccountAsOf) << number(txtInterest) << number(txtTotalAmount)
          << date(txtTotalAmountAsof) << date(txtInterestFrom) << date(txtInterestTo) << preparer;
    } else if (optReminderOption(2)->isChecked() || optReminderOption(4)->isChecked()) {
        // Both reports take the same 25 values, five names followed by five fees among them; the
        // final notice adds the admission number once more as the 26th.
        const bool isFinal = !optReminderOption(2)->isChecked();
        file = isFinal ? QStringLiteral("\\FinalNotice.rpt") : QStringLiteral("\\ThirdNotice.rpt");
        caption = isFinal ? QStringLiteral("Final Notice") : QStringLiteral("Third Collection Notice");
        p << number(txtAmount) << Text(txtPayeeName) << Text(txtAddress1) << Text(txtAddress2) << confinement
          << date(txtAccountAsOf) << number(txtInterest) << date(txtTotalAmountAsof) << date(txtInterestFrom)
          << date(txtInterestTo);
        for (int i = 0; i < 5; ++i)
            p << Text(txtFileValue(i));
        for (int i = 5; i < 10; ++i)
            p << number(txtFileValue(i));
        p << date(txtDueDate) << preparer;
        if (isFinal)
            p << AdmissionNumber;
    } else {
        // What remains is option 3, the demand letter. It leaves sending empty, as the third and
        // final notices do.
        file = QStringLiteral("\\DemandLetter.rpt");
        caption = QStringLiteral("Demand Letter");
        p << formatted << Text(txtPayeeName) << Text(txtAddress1) << Text(txtAddress2) << confinement
          << Text(txtSettlement).trimmed();
    }
    try {
        runner.open(ReportFolder + file, p);
        Hourglass::clear();
        runner.show(false, caption, false, true);
        // Runs after the report has opened and been shown, so a failure in either step records no
        // reminder date. The first notice and the reminder letter send "A", the second notice "B";
        // the other kinds skip the call.
        if (!sending.isEmpty())
            conn().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateReminderDate"), {AdmissionNumber, sending}));
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QStringLiteral("The notice was saved but could not be printed:\r\n") + QString::fromUtf8(e.what()),
               Icon::Critical);
    }
}
