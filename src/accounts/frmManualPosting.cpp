/*
 * Posts a receivable by hand for one admission or consultation. Loading fills the boxes from the
 * admission or visit, then from the patient's master record and the credit line, and locks what
 * may not be edited. Leaving certain boxes runs a check; Save runs its own checks, draws a number
 * for a new consultation and sends the boxes to one stored procedure inside a transaction.
 * AdmissionNumber stays as the caller gave it, while m_number holds the number that is saved.
 */
#include "accounts/frmManualPosting.h"

#include "accounts/AccountsCommon.h"
#include "app/AppGlobals.h"
#include "app/ConfirmExit.h"
#include "app/ModAR.h"
#include "platform/components/registry/Components.h"
#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/ProcCall.h"

#include <stdexcept>

using namespace forms;
using namespace accounts;

namespace {

const QString kTitle = QStringLiteral("Manual Posting of Receivables");

// A typed amount as the call sends it: any number of decimals rounded once
// to the cent (blank is 0); nothing when it is no number or no amount.
std::optional<Currency> typedAmount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Currency();
    const auto d = ParseNumber(t);
    if (!d)
        return std::nullopt;
    // Rounding to the cent comes first, then the value is scaled to four decimals for the raw
    // amount: 12.345 becomes 12.35 and then raw 123500, and -12.345 becomes -12.35. A value too
    // large for the raw number gives nothing.
    const auto raw = d->rounded(2, RoundMode::HalfAwayFromZero).toScaled(4, RoundMode::HalfAwayFromZero);
    if (!raw)
        return std::nullopt;
    return Currency::fromRaw(*raw);
}

} // namespace

frmManualPosting::frmManualPosting()
{
    setKeyRules(EntryKeys | EscCloses);
}

void frmManualPosting::build()
{
    setCaption(kTitle);
    setClientSize(10200, 7500);

    auto *title = add<QLabel>("lblTitle", kTitle, 120, 60, 6000, 360);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    title->setFont(big);
    auto *sub = add<QLabel>("lblSTitle", kTitle, 120, 420, 6000, 240);
    sub->setStyleSheet(QStringLiteral("color: #555"));

    // Admission Info
    auto *fraAdm = add<QGroupBox>("fraAdmission", "Admission Info", 120, 720, 5000, 2300);
    add<QLabel>("lblHosp", "Hosp. #", 120, 300, 1000, 285, fraAdm);
    add<QLineEdit>("txtHospNum", 1150, 270, 1400, 315, fraAdm);
    add<QLabel>("lblAdm", "Adm. #", 120, 660, 1000, 285, fraAdm);
    add<QLineEdit>("txtIDNum", 1150, 630, 1400, 315, fraAdm);
    add<QLabel>("lblRoom", "Room #", 2650, 660, 1050, 285, fraAdm);
    add<QLineEdit>("txtRoom", 3700, 630, 1150, 315, fraAdm);
    add<QLabel>("lblAdmDate", "Adm. Date", 120, 1020, 1000, 285, fraAdm);
    auto *adm = add<QLineEdit>("txtAdmDate", 1150, 990, 1400, 315, fraAdm);
    add<QLabel>("lblBillDate", "Billing Date", 2650, 1020, 1050, 285, fraAdm);
    auto *bill = add<QLineEdit>("txtBillingDate", 3700, 990, 1150, 315, fraAdm);
    add<QLabel>("lblDcrDate", "Dcr. Date", 120, 1380, 1000, 285, fraAdm);
    auto *dcr = add<QLineEdit>("txtDcrDate", 1150, 1350, 1400, 315, fraAdm);
    add<QLabel>("lblDueDate", "Due Date", 2650, 1380, 1050, 285, fraAdm);
    auto *due = add<QLineEdit>("txtDueDate", 3700, 1350, 1150, 315, fraAdm);
    for (QLineEdit *b : {adm, bill, dcr, due})
        setupDateBox(b);

    // Company
    auto *fraCo = add<QGroupBox>("fraCompany", "Company", 5240, 720, 4840, 2300);
    add<QLabel>("lblAccount", "Account #", 120, 300, 1100, 285, fraCo);
    addAt<QLineEdit>("txtAccount", 0, 1250, 270, 1300, 315, fraCo);
    auto *browse = addAt<QPushButton>("cmdBuild", 2, "...", 2580, 270, 360, 315, fraCo);
    // Without this, clicking the button would first validate the half-typed account and could hold
    // the focus there before the lookup opens.
    setCausesValidation(browse, false);
    addAt<QLineEdit>("txtAccount", 1, 120, 630, 4560, 315, fraCo);
    const char *amountCaptions[] = {"Credit Limit", "Check", "LOA", "Card"};
    const char *amountBoxes[] = {"txtCreditLimit", "txtCheck", "txtLOA", "txtCard"};
    // Indexes 0 and 1 fill the left column, 2 and 3 the right, so LOA (2) lands at top 1020, left
    // 2500. Labels 1 to 3 are the ones fillCreditLine hides for an out-patient, so the order of
    // the captions matters there.
    for (int i = 0; i < 4; ++i) {
        const int top = 1020 + (i % 2) * 360;
        const int left = i < 2 ? 120 : 2500;
        const int labelWidth = i < 2 ? 1100 : 800;
        addAt<QLabel>("lblCreditLimit", i, QString::fromLatin1(amountCaptions[i]), left, top + 30, labelWidth, 285, fraCo);
        auto *box = add<QLineEdit>(QString::fromLatin1(amountBoxes[i]), left + labelWidth + 30, top, 1150, 315, fraCo);
        box->setAlignment(Qt::AlignRight);
    }

    // Guarantor
    auto *fraG = add<QGroupBox>("fraGuarantor", "Responsible for the Patient's Account ", 120, 3120, 9960, 1480);
    const char *gCaptions[] = {"Name", "Address", "Tel. #", "Employer", "Emp. Add."};
    const int gLimits[] = {50, 50, 15, 50, 15};
    const int gLeft[] = {120, 120, 6800, 120, 6800};
    const int gTop[] = {300, 660, 300, 1020, 1020};
    const int gWidth[] = {5400, 5400, 2000, 5400, 2000};
    // Tab order: name, address, telephone, employer, employer's address.
    for (int i : {0, 1, 2, 3, 4}) {
        add<QLabel>(QStringLiteral("lblGuarantor%1").arg(i), QString::fromLatin1(gCaptions[i]), gLeft[i], gTop[i] + 30,
                    900, 285, fraG);
        auto *box = addAt<QLineEdit>("txtGuarantor", i, gLeft[i] + 950, gTop[i], gWidth[i], 315, fraG);
        box->setMaxLength(gLimits[i]);
    }

    // Patient's name and address
    auto *fraName = add<QGroupBox>("fraName", "Patient's Name", 120, 4700, 9960, 1000);
    const char *nCaptions[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        add<QLabel>(QStringLiteral("lblName%1").arg(i), QString::fromLatin1(nCaptions[i]), 120 + i * 3280, 260, 1500,
                    240, fraName);
        addAt<QLineEdit>("txtPatientName", i, 120 + i * 3280, 520, 3150, 315, fraName)->setMaxLength(30);
    }
    auto *fraAddr = add<QGroupBox>("fraAddress", "Patient's Address", 120, 5800, 9960, 1000);
    add<QLabel>("lblHouse", "House/St.", 120, 260, 1500, 240, fraAddr);
    addAt<QLineEdit>("txtAddress", 0, 120, 520, 3000, 315, fraAddr);
    add<QLabel>("lblBarangay", "Barangay", 3200, 260, 1500, 240, fraAddr);
    addAt<QLineEdit>("txtAddress", 1, 3200, 520, 2200, 315, fraAddr);
    add<QLabel>("lblZip", "Zip Code", 5480, 260, 1000, 240, fraAddr);
    addAt<QLineEdit>("txtAddress", 2, 5480, 520, 800, 315, fraAddr);
    addAt<QPushButton>("cmdBuild", 0, "...", 6300, 520, 360, 315, fraAddr);
    addAt<QLineEdit>("txtAddress", 3, 6720, 520, 3120, 315, fraAddr);

    add<QLabel>("lblHint", "Type the LastName / Hospital Number of the Patient or <ESC>/Close to exit", 120, 6950,
                6800, 285);
    auto *save = addAt<QPushButton>("optOptions", 0, "&Save   ", 7100, 6900, 1400, 420);
    auto *cancel = addAt<QPushButton>("optOptions", 1, "&Cancel  ", 8600, 6900, 1400, 420);
    save->setFlat(true);
    cancel->setFlat(true);
    // Cancel has to work even while a box holds a date or account that its check refuses.
    setCausesValidation(cancel, false);

    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
    // The browse puts the focus on the account box and runs its check by hand; the cancel result
    // is dropped, since no focus change is waiting on it.
    onClick(cmdBuild(2), [this] {
        RunBrowseLookup([this] {
            SetFocus(txtAccount(0));
            bool cancel = false;
            txtAccount_Validate(cancel);
        });
    });
    onValidate(txtAccount(0), [this](bool &Cancel) { txtAccount_Validate(Cancel); });
    onValidate(dcr, [this](bool &Cancel) { txtDcrDate_Validate(Cancel); });
    onValidate(due, [this](bool &Cancel) { txtDueDate_Validate(Cancel); });
    // The credit limit follows these three boxes as they change, so code that fills them without
    // wanting a new sum has to wrap itself in Quiet.
    for (QLineEdit *b : {txtCheck.get(), txtCard.get(), txtLOA.get()})
        onChange(b, [this] { amountsChanged(); });
}

// The order matters: the admission or visit is filled first, the master record then overwrites the
// address and, with a hospital number, the name and age, and the locks come last because some of
// them look at what was loaded. NEW has no record to open, so just the master record and the
// credit line are read for it.
void frmManualPosting::Form_Load()
{
    Hourglass busy;
    m_number = AdmissionNumber;
    m_age.clear();
    setText(txtHospNum, HospNum);
    setText(txtIDNum, AdmissionNumber);

    if (AdmissionNumber != QLatin1String("NEW")) {
        if (db::isInPatientNumber(AdmissionNumber)) {
            // An admission that cannot be opened, or a missing Admission object, leaves these
            // boxes unfilled and the load goes on.
            if (Admission && Admission->OpenAdmission(AdmissionNumber, HospNum))
                fillInPatient();
        } else {
            bool open = false;
            try {
                open = PatientClass && PatientClass->clsoutpatient->OpenOutPatient(AdmissionNumber);
            } catch (const std::exception &) {
                open = false; // the component's error counts as not found
            }
            if (open)
                fillOutPatient();
        }
    }
    fillMaster();
    fillCreditLine();

    for (int i = 0; i < 4; ++i)
        setEnabled(txtAddress(i), false);
    setEnabled(cmdBuild(0), false);
    for (int i = 0; i < 3; ++i)
        setEnabled(txtPatientName(i), false);
    for (QLineEdit *b : {txtRoom.get(), txtHospNum.get(), txtIDNum.get(), txtAdmDate.get(), txtBillingDate.get()})
        setEnabled(b, false);
    setEnabled(txtAccount(1), false);
    // A guarantor entry that came with the record is locked, and a blank one can be filled in. The
    // employer's address, index 4, is left out and stays open for editing.
    for (int i = 0; i < 4; ++i)
        setEnabled(txtGuarantor(i), Text(txtGuarantor(i)).trimmed().isEmpty());
    // A discharge date can be typed only when none was loaded.
    setEnabled(txtDcrDate, IsBlankDate(txtDcrDate));
}

// Relies on OpenAdmission having succeeded just before, since it copies from that object.
void frmManualPosting::fillInPatient()
{
    const clsAdmission &a = *Admission;
    m_age = QString::number(a.Age);
    setText(txtAccount(0), a.Account.AccountNumber);
    setText(txtAccount(1), a.Account.Company);
    setText(txtGuarantor(0), a.Guarantor.GuarantorName.trimmed());
    setText(txtGuarantor(1), a.Guarantor.GuarantorAddress.trimmed());
    setText(txtGuarantor(2), a.Guarantor.GuarantorTelNumber.trimmed());
    setText(txtGuarantor(3), a.Guarantor.GuarantorEmployer.trimmed());
    // The admission object has no employer's address: the one on the
    // receivable entry is shown, so a save does not erase it.
    db::Recordset z = SharedConnection().execute(
        Statement("Select EmployerAddress From Billing..tbZevaMaster Where IDNum = ?", {AdmissionNumber}));
    if (!z.eof())
        setText(txtGuarantor(4), z.text(QStringLiteral("EmployerAddress")).trimmed());
    setBoxDate(txtBillingDate, a.BillingDate.date());
    // Without an admission date today is shown, and the discharge check then compares against
    // that.
    setBoxDate(txtAdmDate, a.AdmissionDate.isValid() ? a.AdmissionDate.date() : Today());
    setBoxDate(txtDcrDate, a.DischargeDate.date());
    fillDueDate(a.DischargeDate);
    setText(txtRoom, a.Room.RoomId);
    if (!HospNum.isEmpty()) {
        setText(txtHospNum, a.Patient.HospitalNumber);
        setText(txtPatientName(0), a.Patient.LastName.trimmed());
        setText(txtPatientName(1), a.Patient.FirstName.trimmed());
        setText(txtPatientName(2), a.Patient.MiddleName.trimmed());
    }
    setText(txtAddress(0), a.Patient.Address.Housestreet.trimmed());
    setText(txtAddress(1), a.Patient.Address.Barangay.trimmed());
    setText(txtAddress(3), TownProvince(a.Patient.Address.Town, a.Patient.Address.Province));
    setText(txtAddress(2), a.Patient.Address.ZipCode);
}

// Sets neither name nor address; those come from fillMaster, which runs next.
void frmManualPosting::fillOutPatient()
{
    const clsOutPatientVisit &o = *PatientClass->clsoutpatient;
    setText(txtAccount(0), o.Account.AccountNumber);
    setText(txtAccount(1), o.Account.Company);
    setBoxDate(txtBillingDate, o.BillingDate.date());
    setBoxDate(txtAdmDate, o.AdmissionDate.isValid() ? o.AdmissionDate.date() : Today());
    setBoxDate(txtDcrDate, o.DischargeDate.date());
    fillDueDate(o.DischargeDate);
    db::Recordset rs =
        SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadOutPatientGuarantor"), {AdmissionNumber}));
    if (!rs.eof()) {
        // The columns stand in the index order of txtGuarantor, so the two have to change
        // together.
        const char *cols[] = {"GuarantorName", "GuarantorAddress", "GuarantorTelNum", "GuarantorEmployer",
                              "EmployerAddress"};
        for (int i = 0; i < 5; ++i)
            setText(txtGuarantor(i), rs.text(QString::fromLatin1(cols[i])).trimmed());
    }
}

// Loads by hospital number. Without one, the name and age already held are kept, but the address
// boxes are still written from the loaded object.
void frmManualPosting::fillMaster()
{
    if (!PatientSearch || !PatientSearch->Patientmaster)
        return;
    clsPatient &m = *PatientSearch->Patientmaster;
    m.LoadPatient(HospNum);
    if (!HospNum.isEmpty()) {
        // A master record without a number falls back to the number the caller passed.
        setText(txtHospNum, m.HospitalNumber.isEmpty() ? HospNum : m.HospitalNumber);
        setText(txtPatientName(0), m.LastName.trimmed());
        setText(txtPatientName(1), m.FirstName.trimmed());
        setText(txtPatientName(2), m.MiddleName.trimmed());
        m_age = QString::number(m.Age);
    }
    setText(txtAddress(0), m.Address.Housestreet.trimmed());
    setText(txtAddress(1), m.Address.Barangay.trimmed());
    setText(txtAddress(3), TownProvince(m.Address.Town, m.Address.Province));
    setText(txtAddress(2), m.Address.ZipCode);
}

void frmManualPosting::fillCreditLine()
{
    db::Recordset rs =
        SharedConnection().execute(ProcCall(QStringLiteral("Billing..spZeva_Search_CreditLimit"), {AdmissionNumber}));
    if (rs.eof()) {
        // The zeros are set quietly so that amountsChanged does not run for each box.
        Quiet q(this);
        for (QLineEdit *b : {txtCreditLimit.get(), txtCheck.get(), txtCard.get(), txtLOA.get()})
            setText(b, QStringLiteral("0.00"));
        return;
    }
    if (db::isInPatientNumber(AdmissionNumber)) {
        setText(txtCreditLimit, FormatAmountText(rs.text(QStringLiteral("Creditline")), 1));
        setText(txtCheck, FormatAmountText(rs.text(QStringLiteral("Check")), 1));
        setText(txtCard, FormatAmountText(rs.text(QStringLiteral("Card")), 1));
        setText(txtLOA, FormatAmountText(rs.text(QStringLiteral("loa")), 1));
        // amountsChanged works the limit out from the other three boxes, so it is not typed.
        txtCreditLimit->setReadOnly(true);
    } else {
        setText(txtCreditLimit, rs.text(QStringLiteral("Creditline")));
        for (int i = 1; i < 4; ++i)
            setVisible(lblCreditLimit(i), false);
        for (QLineEdit *b : {txtCheck.get(), txtCard.get(), txtLOA.get()}) {
            // Without Quiet, blanking these boxes would run amountsChanged, which would replace
            // the limit just loaded with 0.00.
            Quiet q(this);
            setText(b, QString());
            setVisible(b, false);
        }
    }
}

// A due date already stored wins. Otherwise it is 30 days after the discharge, so 10 March gives 9
// April, and with no discharge date the box is given an invalid date.
void frmManualPosting::fillDueDate(const QDateTime &discharge)
{
    db::Recordset rs =
        SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadDueDate"), {AdmissionNumber}));
    if (!rs.eof() && !rs.isNull(QStringLiteral("DueDate"))) {
        if (const auto d = DateTimeFromVariant(rs.value(QStringLiteral("DueDate")))) {
            setBoxDate(txtDueDate, d->date());
            return;
        }
    }
    setBoxDate(txtDueDate, discharge.isValid() ? discharge.date().addDays(30) : QDate());
}

void frmManualPosting::amountsChanged()
{
    // A box holding no amount (no number, or one past the money range) adds
    // nothing; its save is refused. A sum past the range shows no limit.
    Currency sum;
    try {
        for (QLineEdit *b : {txtCheck.get(), txtCard.get(), txtLOA.get()})
            sum = sum + typedAmount(Text(b)).value_or(Currency());
    } catch (const std::overflow_error &) {
        setText(txtCreditLimit, QString());
        return;
    }
    // Each box is rounded before the sum: 1000, blank and 250.505 give 1250.51.
    setText(txtCreditLimit, sum.toText(2));
}

// An account taken as typed needs no lookup. Otherwise a browse starts with an empty search, while
// simply leaving the box searches for the typed code. A lookup that reports failure sets Cancel,
// which keeps the focus in the box.
void frmManualPosting::txtAccount_Validate(bool &Cancel)
{
    const QString code = Text(txtAccount(0));
    if (IsAccountTakenAsTyped(code))
        return;
    if (!LookUpCompanyAccount(txtAccount(0), txtAccount(1), BrowseLookup ? QString() : code.trimmed(), BrowseLookup))
        Cancel = true;
    // Cleared so that the next time the box is left, the typed code is looked up again.
    BrowseLookup = false;
}

// Accepts a date before today that is not before the admission. With today 15 June and admission
// 10 June, 12 June passes, while 15 June and 9 June are refused. An accepted date also becomes the
// admission and billing date; the due date is left as it is.
void frmManualPosting::txtDcrDate_Validate(bool &Cancel)
{
    if (IsBlankDate(txtDcrDate))
        return; // a discharge date may stay blank; the save checks the rest
    const QDate d = BoxDate(txtDcrDate);
    const QString warning = QStringLiteral("Warning");
    if (!d.isValid()) {
        MsgBox(QStringLiteral("Invalid Date!"), Icon::Critical, warning);
        Cancel = true;
        return;
    }
    // There is no return here, so a date that also precedes the admission gets both messages.
    if (d >= Today()) {
        MsgBox(QStringLiteral("Please enter a date earlier than today!"), Icon::Critical, warning);
        Cancel = true;
    }
    if (!IsBlankDate(txtAdmDate) && BoxDate(txtAdmDate).isValid() && BoxDate(txtAdmDate) > d) {
        MsgBox(QStringLiteral("Please enter a date not earlier than the Admission Date or Admission Date!"),
               Icon::Critical, warning);
        Cancel = true;
    }
    if (Cancel)
        return;
    setBoxDate(txtAdmDate, d);
    setBoxDate(txtBillingDate, d);
}

// A blank date passes here, so the user can move on, but checkBeforeSave refuses it.
void frmManualPosting::txtDueDate_Validate(bool &Cancel)
{
    if (!IsBlankDate(txtDueDate) && !BoxDate(txtDueDate).isValid()) {
        MsgBox(QStringLiteral("Invalid Date!"), Icon::Critical, QStringLiteral("Warning"));
        Cancel = true;
    }
}

// Stops at the first bad box and puts the focus there. Blank counts as 0 and passes.
bool frmManualPosting::amountsAreNumbers()
{
    for (QLineEdit *b : {txtCreditLimit.get(), txtCard.get(), txtCheck.get(), txtLOA.get()}) {
        if (!typedAmount(Text(b))) {
            MsgBox(QStringLiteral("Please enter a valid amount!"), Icon::Critical, QStringLiteral("Warning"));
            SetFocus(b);
            return false;
        }
    }
    return true;
}

// The due date is required, while the discharge date may be blank. These tests are needed besides
// those run on leaving a box, since a box that was never entered has not been checked.
bool frmManualPosting::checkBeforeSave()
{
    const QString warning = QStringLiteral("Warning");
    if (IsBlankDate(txtDueDate) || !BoxDate(txtDueDate).isValid()) {
        MsgBox(QStringLiteral("Please enter a valid Due date!"), Icon::Critical, warning);
        return false;
    }
    if (!IsBlankDate(txtDcrDate) && !BoxDate(txtDcrDate).isValid()) {
        MsgBox(QStringLiteral("Please enter a valid Discharge date!"), Icon::Critical, warning);
        return false;
    }
    if (!amountsAreNumbers())
        return false;
    // A new consultation draws its number only now that the entries passed,
    // once per window: a failed save is retried under the same number.
    if (AdmissionNumber == QLatin1String("NEW") && m_number == QLatin1String("NEW")) {
        // An empty answer stops the save with m_number still NEW, so the next try asks again.
        const QString n = GetNewOPDNumber();
        if (n.isEmpty())
            return false;
        m_number = n;
        setText(txtIDNum, n);
    }
    return true;
}

// Expects checkBeforeSave to have passed, so that m_number is a drawn number and the amounts
// parse. The arguments go by position, so the order of the calls below has to match the procedure.
bool frmManualPosting::save()
{
    auto tick = [](const QString &s) { return TickQuotes(s.trimmed()); };
    ProcCall call(QStringLiteral("Billing..sp_Zeva_ManualPosting"));
    call.gap(QStringLiteral("  ")).arg(Text(txtHospNum).trimmed()).gap(QStringLiteral(" , ")).arg(m_number);
    call.arg(BoxDateText(txtDcrDate)).arg(BoxDateText(txtBillingDate)).arg(Text(txtAccount(0)).trimmed());
    call.gap(QStringLiteral(",  ")).arg(BoxDateText(txtDueDate));
    // The employer goes before the telephone number, so the boxes are sent as name, address,
    // employer, telephone, employer's address and not in index order.
    for (const int g : {0, 1, 3, 2, 4})
        call.arg(tick(Text(txtGuarantor(g))));
    call.arg(EmployeeCode).arg(BoxDateText(txtAdmDate)).arg(m_age);
    // The order here is limit, card, check, LOA, which differs from the screen. After the checks,
    // the fallback to zero is not reached.
    for (QLineEdit *b : {txtCreditLimit.get(), txtCard.get(), txtCheck.get(), txtLOA.get()})
        call.arg(ProcArg::amount(typedAmount(Text(b)).value_or(Currency()), 2));
    Hourglass busy;
    db::Connection &c = SharedConnection();
    // The server's message alone tells what was refused.
    return forms::SaveInTransaction(c, {QString(), QStringLiteral("Error!")}, [&] { c.execute(call); });
}

// A failed check or save leaves the window open with its entries, so the user can correct them and
// try again. Cancel closes it only if the question is confirmed.
void frmManualPosting::optOptions_Click(int Index)
{
    if (Index == 1) {
        if (ConfirmExitWithoutSaving())
            unload();
        return;
    }
    if (!checkBeforeSave())
        return;
    if (!save())
        return;
    MsgBox(QStringLiteral("Data has been successfully saved!"), Icon::Information, QStringLiteral("Notification"));
    unload();
}
