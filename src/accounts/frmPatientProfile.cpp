/*
 * Creates or edits one patient master record through the patient object shared with the current
 * admission. With a HospNum that can be loaded, the window opens filled and the number is locked;
 * otherwise a new number is typed and checked against the master table. Code boxes are checked as
 * the focus leaves them, and their "..." buttons reuse those checks by setting m_browse and
 * sending a Tab. Saving first runs ValidateProfile, then SaveProfile reloads the record for the
 * number, lays the window's values over it and writes it with the linked number in one
 * transaction.
 */
#include "accounts/frmPatientProfile.h"

#include "accounts/AccountsCommon.h"
#include "accounts/MasterFileCommon.h"
#include "app/AppGlobals.h"
#include "app/ConfirmExit.h"
#include "app/ModAR.h"
#include "lookup/search/frmMasterSearch.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/ProcCall.h"

#include <QDate>
#include <QGroupBox>

using namespace forms;

// Two, two and four spaces around the slashes, ten characters in all, matching the mask 99/99/9999
// with no digit filled in.
const QString frmPatientProfile::EmptyDate = QStringLiteral("  /  /    ");

namespace {

// The position in this list is the stored code: "Married" is saved as "2". Reordering it would
// change the meaning of saved codes, and a new entry also needs the loop bound in SaveProfile
// raised.
const char *const CivilStatuses[] = {"Child", "Single", "Married", "Widow", "Separated", "Divorced"};

// Gives an invalid QDate for blank or unreadable text, so callers test isValid().
QDate readDate(const QString &text)
{
    return ParseDateInForm(text.trimmed(), DateForm::Full).value_or(QDate());
}

// The server's date at start-up; today when it was never read.
QDate serverDate()
{
    // The whole text is tried first. Failing that, the part before the first space is read as a
    // short date, so "3/7/2024 10:15:00" is read as "3/7/2024"; the workstation's date is the last
    // resort.
    if (const auto d = ParseDateText(CurDate))
        return *d;
    return ParseDateInForm(CurDate.section(QLatin1Char(' '), 0, 0), DateForm::Short).value_or(QDate::currentDate());
}

// Points into the current admission and is not owned here. It is null when there is no admission,
// which both the fill and the save check before using it.
clsPatient *patientRecord()
{
    return Admission ? &Admission->Patient : nullptr;
}

} // namespace

frmPatientProfile::frmPatientProfile()
{
    setKeyRules(EntryKeys | EscCloses);
}

// Creates the controls row by row and wires the handlers last, since wiring needs the boxes to
// exist. The cmdBuild indexes are a contract with the handlers: 0 zip code, 1 religion, 2 account,
// 3 nationality, 4 name search.
void frmPatientProfile::build()
{
    setCaption(QStringLiteral("Patient/Company Profile"));
    setClientSize(9600, 8100);
    add<QLabel>("lblSTitle", "Patient/Company Profile", 135, 135, 9300, 375);
    add<QLabel>("lblTitle", "Patient/Company Profile", 120, 120, 9300, 375);
    add<QLabel>("lblHospNum", "Hosp. #", 120, 630, 1000, 255);
    auto *hosp = add<QLineEdit>("txtHospNum", 1200, 600, 1500, 315);
    hosp->setMaxLength(8);
    add<QLabel>("lblLinkNum", "Linked PNO:", 5400, 630, 1200, 255);
    add<QLineEdit>("txtLinkNum", 6660, 600, 1500, 315)->setMaxLength(8);

    auto *names = add<QGroupBox>("fraName", "Patient's Name", 120, 1020, 9360, 1080);
    const char *nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        add<QLabel>(QStringLiteral("lblName_%1").arg(i), nameLabels[i], 120 + i * 2940, 270, 2800, 255, names);
        // Index 0 is the last name, 1 the first and 2 the middle name; filling, searching and
        // saving all rely on this order.
        addAt<QLineEdit>("txtPatientName", i, 120 + i * 2940, 540, 2800, 315, names)->setMaxLength(30);
    }
    auto *address = add<QGroupBox>("fraAddress", "Patient's Address", 120, 2160, 9360, 1080);
    add<QLabel>("lblStreet", "House/St.", 120, 270, 2800, 255, address);
    addAt<QLineEdit>("txtAddress", 0, 120, 540, 2800, 315, address);
    add<QLabel>("lblBarangay", "Barangay", 3060, 270, 2200, 255, address);
    addAt<QLineEdit>("txtAddress", 1, 3060, 540, 2200, 315, address);
    add<QLabel>("lblZip", "Zip Code", 5400, 270, 1000, 255, address);
    add<QLineEdit>("txtZipCode", 5400, 540, 900, 315, address);
    // Clicking a lookup button must not first validate the box being left, or a half-typed code
    // could hold the focus and block the lookup meant to replace it.
    setCausesValidation(addAt<QPushButton>("cmdBuild", 0, "...", 6330, 540, 360, 315, address), false);
    add<QLabel>("lblTown", "Town/Prov.", 6780, 270, 2400, 255, address);
    auto *town = addAt<QLineEdit>("txtAddress", 3, 6780, 540, 2460, 315, address);
    // The town is filled from the zip code, so Tab passes over it and it takes focus only by a
    // click.
    town->setFocusPolicy(Qt::ClickFocus);

    int y = 3360;
    add<QLabel>("lblBirthDate", "Date Of Birth", 120, y + 30, 1500, 255);
    auto *birth = add<QLineEdit>("txtBirthDate", 1680, y, 1300, 315);
    birth->setInputMask(QStringLiteral("99/99/9999;_"));
    add<QLabel>("lblBirthPlace", "Birth Place", 3240, y + 30, 1100, 255);
    add<QLineEdit>("txtBirthPlace", 4380, y, 2400, 315);
    addAt<QRadioButton>("optSex", 0, "Male", 7000, y, 1000, 285)->setChecked(true);
    addAt<QRadioButton>("optSex", 1, "Female", 8100, y, 1200, 285);
    y += 420;
    add<QLabel>("lblCivilStatus", "Civil Status", 120, y + 30, 1500, 255);
    auto *civil = add<QComboBox>("cboCivilStatus", 1680, y, 1800, 315);
    civil->setEditable(true);
    for (const char *c : CivilStatuses)
        AddItem(civil, QLatin1String(c));
    // Adding the first item selects it, so the selection is removed before the default text is
    // set. The save reads the text of the box, not its index.
    civil->setCurrentIndex(-1);
    civil->setEditText(QStringLiteral("Single"));
    y += 420;
    struct Coded { const char *array; const char *label; int build; };
    // The last number is the cmdBuild index, and it must agree with the choice made in
    // CodeValidate and cmdBuild_Click.
    const Coded coded[] = {{"txtNationality", "Nationality", 3}, {"txtReligion", "Religion", 1}};
    for (const Coded &c : coded) {
        add<QLabel>(QStringLiteral("lbl%1").arg(QLatin1String(c.label)), c.label, 120, y + 30, 1500, 255);
        addAt<QLineEdit>(c.array, 0, 1680, y, 900, 315);
        setCausesValidation(addAt<QPushButton>("cmdBuild", c.build, "...", 2610, y, 360, 315), false);
        addAt<QLineEdit>(c.array, 1, 3060, y, 3000, 315)->setFocusPolicy(Qt::ClickFocus);
        y += 420;
    }
    const char *const relatives[3][2] = {{"txtSpouseName", "Spouse's Name"},
                                         {"txtFathersName", "Father's Name"},
                                         {"txtMothersName", "Mother's Name"}};
    for (const auto &r : relatives) {
        add<QLabel>(QStringLiteral("lbl%1").arg(QLatin1String(r[0] + 3)), r[1], 120, y + 30, 1500, 255);
        add<QLineEdit>(r[0], 1680, y, 4400, 315);
        y += 420;
    }
    add<QLabel>("lblAccount", "Acct. #", 120, y + 30, 1500, 255);
    addAt<QLineEdit>("txtAccount", 0, 1680, y, 1300, 315);
    setCausesValidation(addAt<QPushButton>("cmdBuild", 2, "...", 3010, y, 360, 315), false);
    addAt<QLineEdit>("txtAccount", 1, 3460, y, 4000, 315)->setFocusPolicy(Qt::ClickFocus);
    y += 420;
    add<QLabel>("lblSSS", "SSS #:", 120, y + 30, 1500, 255);
    add<QLineEdit>("txtSSSNum", 1680, y, 2400, 315);
    setCausesValidation(addAt<QPushButton>("cmdBuild", 4, "...", 8700, 540, 360, 315, names), false);
    // The rows have brought y to 7200 here. The buttons start at 7560 and end at 7980, inside the
    // client height of 8100, so another row of 420 would need a taller window.
    y += 480;
    add<QLabel>("lblHint", "Type the LastName / Hospital Number / Company Number of the Patient or <ESC>/Close to exit",
                120, y, 9360, 255);
    addAt<QPushButton>("optOptions", 0, "&Save", 6900, y + 360, 1200, 420);
    setCausesValidation(addAt<QPushButton>("optOptions", 1, "&Cancel", 8220, y + 360, 1200, 420), false);

    // A handler that sets Cancel keeps the focus in its box.
    onValidate(hosp, [this](bool &Cancel) { txtHospNum_Validate(Cancel); });
    onValidate(birth, [this](bool &Cancel) { txtBirthDate_Validate(Cancel); });
    onValidate(txtReligion(0), [this](bool &Cancel) { CodeValidate(1, Cancel); });
    onValidate(txtNationality(0), [this](bool &Cancel) { CodeValidate(3, Cancel); });
    onValidate(txtZipCode, [this](bool &Cancel) { CodeValidate(0, Cancel); });
    onValidate(txtAccount(0), [this](bool &Cancel) { txtAccount_Validate(Cancel); });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
    onClick(cmdBuild, [this](int Index) { cmdBuild_Click(Index); });
}

void frmPatientProfile::Form_Load()
{
    // Both flags are reset so that nothing from an earlier use of the window steers the first
    // validation or save.
    m_browse = false;
    m_addressPicked = false;
    setText(txtBirthDate, EmptyDate);
    // The number is locked only when its record was really loaded. With no HospNum, no record or a
    // failed read, the box stays open for typing a new number.
    if (!HospNum.isEmpty() && FillFromRecord(true))
        setEnabled(txtHospNum, false);
    else
        setEnabled(txtHospNum, true);
    // The linked number is read here on its own, as FillFromRecord does not set that box. A null
    // in the table becomes empty text.
    try {
        db::Recordset rs = SharedConnection().execute(
            Statement("Select isnull(SeqNum,'') as SeqNum from Patient_Data..tbMaster where HospNum = ?", {HospNum}));
        if (!rs.eof())
            setText(txtLinkNum, rs.text(QStringLiteral("SeqNum")));
    } catch (const db::Error &e) {
        ShowDatabaseError(e);
    }
    Hourglass::clear();
}

void frmPatientProfile::Form_Activate()
{
    // A new record starts at its number; an opened one at the names.
    if (Enabled(txtHospNum))
        txtHospNum->setFocus();
    else if (Enabled(txtPatientName(0)))
        txtPatientName(0)->setFocus();
}

// Fills the window from the master record of HospNum; false when there is none.
bool frmPatientProfile::FillFromRecord(bool opening)
{
    clsPatient *p = patientRecord();
    if (!p)
        return false;
    try {
        // LoadPatient fills the shared record, so the admission's patient changes as well, not
        // just this window.
        if (!p->LoadPatient(HospNum))
            return false;
    } catch (const db::Error &e) {
        ShowDatabaseError(e);
        return false;
    }
    Quiet q(this);
    setText(txtHospNum, p->HospitalNumber);
    setText(txtPatientName(0), p->LastName.trimmed());
    setText(txtPatientName(1), p->FirstName.trimmed());
    setText(txtPatientName(2), p->MiddleName.trimmed());
    setText(txtBirthDate, p->BirthDate.isValid() ? p->BirthDate.toString(QStringLiteral("MM/dd/yyyy")) : EmptyDate);
    // On opening, a sex other than "F" leaves the Male default from build() in place. After a pick
    // the previous patient may have set Female, so Male has to be set explicitly.
    if (p->Sex == QLatin1String("F"))
        setValue(optSex(1), 1);
    else if (!opening)
        setValue(optSex(0), 1);
    setText(txtBirthPlace, p->BirthPlace);
    setText(txtAddress(0), p->Address.Housestreet.trimmed());
    setText(txtAddress(1), p->Address.Barangay.trimmed());
    setText(txtAddress(3), TownProvince(p->Address.Town, p->Address.Province));
    setText(txtZipCode, p->Address.ZipCode);
    // The town and province now come from the loaded record, and the save keeps them until a zip
    // code is looked up or cleared.
    m_addressPicked = false;
    // Every box shows this patient's value, none is left from the last one.
    cboCivilStatus->setCurrentIndex(-1);
    // The description is shown only when there is a code; a record without one gets an empty box
    // instead of the "Single" default.
    cboCivilStatus->setEditText(p->CivilStatus.code.isEmpty() ? QString() : p->CivilStatus.Description);
    setText(txtNationality(1), p->Nationality.Description);
    setText(txtReligion(1), p->Religion.Description);
    setText(txtSpouseName, p->Spouse.SpouseName.trimmed());
    setText(txtFathersName, p->Father.FatherName.trimmed());
    setText(txtMothersName, p->Mother.MotherName.trimmed());
    setText(txtAccount(0), p->Account.AccountNumber);
    setText(txtAccount(1), p->Account.Company);
    setText(txtSSSNum, p->SSSGSIS);
    setText(txtNationality(0), p->Nationality.code);
    setText(txtReligion(0), p->Religion.code);
    return true;
}

void frmPatientProfile::LoadPickedProfile()
{
    // Passing false makes the fill reset the sex that an earlier patient may have left.
    FillFromRecord(false);
}

void frmPatientProfile::txtHospNum_Validate(bool &Cancel)
{
    // An empty number may be left here so that the other fields can be reached; ValidateProfile
    // refuses it at save time.
    const QString number = Text(txtHospNum).trimmed();
    if (number.isEmpty())
        return;
    try {
        db::Recordset rs = SharedConnection().execute(
            Statement("Select hospNum from Patient_Data..tbMaster where HospNum = ?", {number}));
        // A number already in use keeps the focus whichever button is pressed. OK leaves the text
        // for correction, while Cancel empties the box, which can then be left.
        if (!rs.eof()) {
            if (MsgBox(QStringLiteral("Hospital Number already exist in the masterfile.\nPlease type another Hosp. Number"),
                       Buttons::OKCancel | Icon::Information, QStringLiteral("Warning"))
                == Answer::Cancel)
                setText(txtHospNum, QString());
            Cancel = true;
        }
    } catch (const db::Error &e) {
        MsgBox(e.message(), Icon::Critical, QStringLiteral("Error"));
    }
}

void frmPatientProfile::txtBirthDate_Validate(bool &Cancel)
{
    // An empty box may be left (to fill the other fields first); Save still
    // asks for the birthday. Only a date typed wrong keeps the focus.
    if (accounts::IsBlankDate(txtBirthDate))
        return;
    const QDate d = readDate(Text(txtBirthDate));
    if (!d.isValid()) {
        MsgBox(QStringLiteral("Invalid Date!"), Icon::Critical, QStringLiteral("Warning"));
        // Today itself is accepted. The comparison uses the server's date where it is known, so a
        // wrong workstation clock does not decide.
        Cancel = true;
    } else if (d > serverDate()) {
        MsgBox(QStringLiteral("The date of birth cannot be later than today."), Icon::Critical,
               QStringLiteral("Warning"));
        Cancel = true;
    }
}

// 0 zip code, 1 religion, 3 nationality.
void frmPatientProfile::CodeValidate(int which, bool &Cancel)
{
    // One path serves three code boxes, each paired with the box that shows its description.
    QLineEdit *code = which == 0 ? static_cast<QLineEdit *>(txtZipCode)
                      : which == 1 ? static_cast<QLineEdit *>(txtReligion(0))
                                   : static_cast<QLineEdit *>(txtNationality(0));
    QLineEdit *name = which == 0 ? static_cast<QLineEdit *>(txtAddress(3))
                      : which == 1 ? static_cast<QLineEdit *>(txtReligion(1))
                                   : static_cast<QLineEdit *>(txtNationality(1));
    // A search runs for a typed code or for a "..." button. A browse passes empty text in place of
    // the code, so a code already in the box is not used as the search text.
    if (TrimmedLength(code->text()) > 0 || m_browse) {
        // Translates the index into the search's own kind: zip code 0, religion 2, nationality 7.
        const int kind = which == 0 ? 0 : which == 1 ? 2 : 7;
        if (CodeSearch && CodeSearch->SearchListing(m_browse ? QString() : code->text(), kind)) {
            if (which == 0) {
                // Town and province are kept apart because the box shows them joined into one
                // text, from which the save could not reliably split them again.
                m_addressPicked = true;
                m_town = CodeSearch->AddressRecord.Town.trimmed();
                m_province = CodeSearch->AddressRecord.Province.trimmed();
                setText(code, CodeSearch->AddressRecord.ResultCode);
                setText(name, TownProvince(CodeSearch->AddressRecord.Town,
                                                     CodeSearch->AddressRecord.Province));
            } else if (which == 1) {
                setText(code, CodeSearch->ReligionRecord.ResultCode);
                setText(name, CodeSearch->ReligionRecord.Religion);
            } else {
                setText(code, CodeSearch->NationalityRecord.ResultCode);
                setText(name, CodeSearch->NationalityRecord.Nationality);
            }
        } else {
            // A search that returns no pick, or a missing search object, keeps the focus in the
            // code box.
            Cancel = true;
        }
    } else {
        // An emptied code also clears its description. For the zip code the address counts as
        // picked with empty parts, so the save blanks the stored town and province too.
        setText(name, QString());
        if (which == 0) {
            m_addressPicked = true;
            m_town.clear();
            m_province.clear();
        }
    }
    // The flag holds for one search only; left set, the next normal exit from a code box would
    // open the listing.
    m_browse = false;
}

void frmPatientProfile::txtAccount_Validate(bool &Cancel)
{
    const QString code = Text(txtAccount(0));
    bool number = false;
    // A hospital number is recognised by more than four characters with a numeric start:
    // "00012345" gives "000123" and passes without a lookup. "1234" is too short and "C12345" is
    // not numeric, so both are looked up as company accounts.
    code.left(6).toLongLong(&number);
    if (code.size() > 4 && number)
        return; // a hospital number used as its own account
    if (!accounts::LookUpCompanyAccount(txtAccount(0), txtAccount(1), code.trimmed(), m_browse))
        Cancel = true;
    m_browse = false;
}

void frmPatientProfile::cmdBuild_Click(int Index)
{
    if (Index == 4) {
        auto &search = forms::get<frmMasterSearch>();
        search.LastName = Text(txtPatientName(0));
        search.FirstName = Text(txtPatientName(1));
        search.MiddleName = Text(txtPatientName(2));
        search.ReturnColumn = 3;
        // Modal, so the chosen number can be read straight afterwards. It stays empty when nobody
        // was picked.
        search.showModal();
        HospNum = search.HospNumber;
        if (!HospNum.isEmpty()) {
            LoadPickedProfile();
            // The names now belong to the found record, so they are locked; a search without a
            // pick opens them again.
            for (int i = 0; i < 3; ++i)
                setEnabled(txtPatientName(i), false);
            setEnabled(cmdBuild(1), false);
        } else {
            for (int i = 0; i < 3; ++i)
                setEnabled(txtPatientName(i), true);
            setText(txtHospNum, QString());
            txtPatientName(2)->setFocus();
        }
        return;
    }
    // The flag must be set before the Tab is sent. Leaving the box fires its validation, which
    // sees the flag and opens the listing, so typed codes and browsing share one path.
    m_browse = true;
    QWidget *box = Index == 0   ? static_cast<QWidget *>(txtZipCode)
                   : Index == 1 ? static_cast<QWidget *>(txtReligion(0))
                   : Index == 2 ? static_cast<QWidget *>(txtAccount(0))
                                : static_cast<QWidget *>(txtNationality(0));
    box->setFocus();
    sendTab();
}

bool frmPatientProfile::ValidateProfile()
{
    bool ok = true;
    // Does not stop at the first gap: each one shows its own message and takes the focus. With the
    // last name and the street both missing, two messages appear and the focus ends in the street
    // box.
    auto refuse = [&](QWidget *w, const char *message) {
        MsgBox(QLatin1String(message), Icon::Information, QStringLiteral("Warning"));
        w->setFocus();
        ok = false;
    };
    // A new record is filed under the number typed here: no number, no record.
    if (Text(txtHospNum).trimmed().isEmpty())
        refuse(txtHospNum, "Please enter the hospital number!");
    // Stricter than txtBirthDate_Validate: a blank date may be left while typing but is refused
    // here, so SaveProfile can rely on a valid one.
    if (!readDate(Text(txtBirthDate)).isValid())
        refuse(txtBirthDate, "Please enter the patient's birthday!");
    if (Text(txtPatientName(0)).isEmpty())
        refuse(txtPatientName(0), "Please enter the patient's last name!");
    if (Text(txtPatientName(1)).isEmpty())
        refuse(txtPatientName(1), "Please enter the patient's first name!");
    if (Text(txtAddress(0)).isEmpty())
        refuse(txtAddress(0), "Please enter the patient's Address!");
    return ok;
}

bool frmPatientProfile::SaveProfile()
{
    clsPatient *p = patientRecord();
    if (!p)
        return false;
    Hourglass busy;
    // The trimmed number is put back in the box, so the screen shows the same key that both writes
    // below use.
    setText(txtHospNum, Text(txtHospNum).trimmed());
    const QString hosp = Text(txtHospNum);
    // The record shared with the admission may still hold another patient:
    // start from this patient's own record (a new one starts empty) and lay
    // the window's values over it.
    try {
        // The result is ignored on purpose of flow: false just means the number is new. Only an
        // exception ends the save, before anything is written.
        p->LoadPatient(hosp);
    } catch (const std::exception &) {
        return false;
    }
    p->HospitalNumber = hosp;
    // Without a lookup the town and province of the reloaded record stand, since the joined text
    // in the box is not read back.
    if (m_addressPicked) {
        p->Address.Town = m_town;
        p->Address.Province = m_province;
    }
    p->LastName = Text(txtPatientName(0));
    p->FirstName = Text(txtPatientName(1));
    p->MiddleName = Text(txtPatientName(2));
    // A patient without a company account is filed under the hospital number itself, the case
    // txtAccount_Validate lets through without a lookup.
    p->Account.AccountNumber = Text(txtAccount(0)).trimmed().isEmpty() ? hosp : Text(txtAccount(0));
    p->Address.Housestreet = Text(txtAddress(0));
    p->Address.Barangay = Text(txtAddress(1));
    p->Address.ZipCode = Text(txtZipCode);
    p->Sex = Value(optSex(0)) ? QStringLiteral("M") : Value(optSex(1)) ? QStringLiteral("F") : QString();
    p->BirthDate = QDateTime(readDate(Text(txtBirthDate)), QTime(0, 0));
    const QString civil = cboCivilStatus->currentText().trimmed();
    // Blank text clears the code. Otherwise the text is matched without regard to case, so
    // "married" gives "2"; text outside the list keeps the code that was loaded.
    if (civil.isEmpty())
        p->CivilStatus.code.clear();
    for (int i = 0; i < 6; ++i)
        if (civil.compare(QLatin1String(CivilStatuses[i]), Qt::CaseInsensitive) == 0)
            p->CivilStatus.code = QString::number(i);
    p->SSSGSIS = Text(txtSSSNum);
    p->BirthPlace = Text(txtBirthPlace);
    p->Nationality.code = Text(txtNationality(0));
    p->Religion.code = Text(txtReligion(0));
    p->Spouse.SpouseName = Text(txtSpouseName);
    p->Mother.MotherName = Text(txtMothersName);
    p->Father.FatherName = Text(txtFathersName);
    // The record and its linked number are saved together or not at all;
    // the caller tells a failure.
    db::Connection &c = SharedConnection();
    // Update can report failure by returning false. Throwing this turns that into a failed
    // transaction and skips the linked number.
    struct NotUpdated {};
    return forms::SaveInTransaction(c, nullptr, [&] {
        if (!p->Update())
            throw NotUpdated{};
        // Runs after Update because it finds the row by hospital number, and for a new patient
        // that row must be written first.
        c.execute(Statement("Update Patient_Data..tbMaster Set SeqNum = ? where HospNum = ?",
                            {Text(txtLinkNum).trimmed(), hosp}));
    });
}

void frmPatientProfile::optOptions_Click(int Index)
{
    // Index 1 is Cancel, which asks before discarding; the other button goes on to validate and
    // save.
    if (Index == 1) {
        if (ConfirmExitWithoutSaving())
            unload();
        return;
    }
    if (!ValidateProfile())
        return;
    if (SaveProfile()) {
        MsgBox(QStringLiteral("Patient/Company profile was successfully saved!"), Icon::Information,
               QStringLiteral("Notification"));
        unload();
    } else {
        // The window stays open with everything typed, so the save can be tried again.
        MsgBox(QStringLiteral("An Error occured while saving the data!\nPlease check the data entered and try saving it again"),
               Icon::Critical, QStringLiteral("Notification"));
    }
}
