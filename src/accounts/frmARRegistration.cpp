/*
 * Registers a past visit with its opening balance: the patient, the receivable, the hospital bill
 * and up to ten doctors' fees. The user types a new patient or takes one from the master search;
 * m_hospNum records which, being empty for a new one. Codes are checked as their boxes are left,
 * and the "..." buttons run those same checks in browse mode. Save repeats the checks that matter,
 * draws the missing numbers, and then writes everything in one transaction. The visit number
 * m_idNum must be drawn before the charges are posted, since they are filed under it.
 */
#include "accounts/frmARRegistration.h"

#include "accounts/AccountsCommon.h"
#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "lookup/search/frmMasterSearch.h"
#include "platform/components/registry/Components.h"
#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/TextFunctions.h"

#include <cmath>

using namespace forms;
using namespace accounts;

namespace {

const QString kTitle = QStringLiteral("Manual Posting of Receivables");
// The order is part of the data: a status's position here is its row in the combo box and also the
// code save() stores, so "Married" goes out as "2". Form_Load and the age checks pick rows 0 and 1
// by number too.
const QStringList kCivilStatus = {QStringLiteral("Child"),     QStringLiteral("Single"),
                                  QStringLiteral("Married"),   QStringLiteral("Widow"),
                                  QStringLiteral("Separated"), QStringLiteral("Divorced")};

enum FeeColumn { ColNumber = 0, ColHidden = 1, ColCode = 2, ColName = 3, ColAmount = 4 };

// Year first and zero-padded, so comparing the texts compares the dates: "2024/02/10" sorts before
// "2024/11/01".
QString compareForm(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

// A bound of ValidateDate: its "yyyy/mm/dd" form, or "" when open.
QString boundOf(const QString &text)
{
    if (text.trimmed().isEmpty() || text == EmptyDateMask)
        return QString();
    // A bound that cannot be read as a date also gives "", which leaves that side without a limit.
    const auto d = ParseDateText(text);
    return d ? compareForm(*d) : QString();
}

} // namespace

frmARRegistration::frmARRegistration()
{
    setKeyRules(EntryKeys);
    // No Esc: a typed entry is left only by Cancel, Save or the close box.
    setEscAsCancel(false);
    setKeyRulesExempt({QStringLiteral("grdProfFee")});
}

// The cmdBuild index decides what a "..." button looks up: 0 zip code, 1 master search, 2 company,
// 3 nationality, 4 religion. The click handler and codeValidate depend on these numbers, not on
// the order in which the buttons are created.
void frmARRegistration::build()
{
    setCaption(QStringLiteral("Beginning Balance (Account Info)"));
    setClientSize(10200, 9800);

    auto *title = add<QLabel>("lblTitle", kTitle, 120, 60, 6000, 360);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    title->setFont(big);
    add<QLabel>("lblSTitle", kTitle, 120, 420, 6000, 240)->setStyleSheet(QStringLiteral("color: #555"));

    // Admission Information
    auto *fraAdm = add<QGroupBox>("fraAdmission", "Admission Information", 120, 720, 9960, 1900);
    add<QLabel>("lblHosp", "Hosp. #", 120, 300, 900, 285, fraAdm);
    auto *hosp = add<QLineEdit>("txtHospNum", 1050, 270, 2000, 315, fraAdm);
    hosp->setReadOnly(true); // drawn at save or taken from the master search
    hosp->setFocusPolicy(Qt::NoFocus);
    const char *nCaptions[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        add<QLabel>(QStringLiteral("lblName%1").arg(i), QString::fromLatin1(nCaptions[i]), 120 + i * 3100, 640, 1500,
                    240, fraAdm);
        addAt<QLineEdit>("txtPatientName", i, 120 + i * 3100, 900, 3000, 315, fraAdm)->setMaxLength(30);
    }
    // Unlike the other "..." buttons, this one is not exempted from validation, because its search
    // works on the names just typed.
    auto *search = addAt<QPushButton>("cmdBuild", 1, "...", 9420, 900, 400, 315, fraAdm);
    search->setToolTip(QStringLiteral("Look for the patient in the master file"));
    add<QLabel>("lblCompany", "Company", 120, 1380, 900, 285, fraAdm);
    addAt<QLineEdit>("txtAccount", 0, 1050, 1350, 1200, 315, fraAdm);
    auto *coBrowse = addAt<QPushButton>("cmdBuild", 2, "...", 2270, 1350, 360, 315, fraAdm);
    // A browse has to be possible while the box holds a wrong code; with validation on, that code
    // would hold the focus and the list could not be opened.
    setCausesValidation(coBrowse, false);
    addAt<QLineEdit>("txtAccount", 1, 2660, 1350, 2200, 315, fraAdm);
    add<QLabel>("lblAdmDate", "Adm. Date", 4900, 1380, 990, 285, fraAdm);
    auto *adm = add<QDateEdit>("dtpAdmDate", 5900, 1350, 1550, 315, fraAdm);
    add<QLabel>("lblDcrDate", "Dcr. Date", 7550, 1380, 850, 285, fraAdm);
    auto *dcr = add<QDateEdit>("dtpDcrDate", 8400, 1350, 1450, 315, fraAdm);
    for (QDateEdit *d : {adm, dcr}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }

    // Personal Information
    auto *fraP = add<QGroupBox>("fraPersonal", "Personal Information", 120, 2700, 9960, 2700);
    add<QLabel>("lblType", "Patient Type", 120, 300, 1100, 285, fraP);
    auto *type = add<QComboBox>("cboPatientType", 1250, 270, 1700, 315, fraP);
    type->addItems({QStringLiteral("Out-Patient"), QStringLiteral("In-Patient")});
    add<QLabel>("lblCivil", "Civil Status", 3100, 300, 1000, 285, fraP);
    auto *civil = add<QComboBox>("cboCivilStatus", 4150, 270, 1500, 315, fraP);
    civil->addItems(kCivilStatus);
    add<QLabel>("lblSex", "Sex", 5850, 300, 500, 285, fraP);
    addAt<QRadioButton>("optSex", 0, "Male", 6350, 270, 900, 315, fraP);
    addAt<QRadioButton>("optSex", 1, "Female", 7300, 270, 1000, 315, fraP);
    add<QLabel>("lblBirth", "Date Of Birth", 120, 680, 1250, 285, fraP);
    setupDateBox(add<QLineEdit>("txtBirthDate", 1400, 650, 1200, 315, fraP));
    add<QLabel>("lblAge", "Age", 2700, 680, 400, 285, fraP);
    add<QLineEdit>("txtAge", 3150, 650, 700, 315, fraP);
    add<QLabel>("lblBirthPlace", "Birth Place", 4000, 680, 1000, 285, fraP);
    add<QLineEdit>("txtBirthPlace", 5050, 650, 4700, 315, fraP);
    add<QLabel>("lblHouse", "House/St.", 120, 1060, 1100, 285, fraP);
    addAt<QLineEdit>("txtAddress", 0, 1250, 1030, 4000, 315, fraP);
    add<QLabel>("lblBarangay", "Barangay", 5400, 1060, 900, 285, fraP);
    addAt<QLineEdit>("txtAddress", 1, 6350, 1030, 3400, 315, fraP);
    add<QLabel>("lblZip", "Zip Code", 120, 1440, 1100, 285, fraP);
    add<QLineEdit>("txtZipCode", 1250, 1410, 900, 315, fraP);
    setCausesValidation(addAt<QPushButton>("cmdBuild", 0, "...", 2170, 1410, 360, 315, fraP), false);
    // The txtAddress indexes skip 2, because the zip code has a box of its own, txtZipCode, in
    // this window.
    addAt<QLineEdit>("txtAddress", 3, 2560, 1410, 7190, 315, fraP);
    add<QLabel>("lblNationality", "Nationality", 120, 1820, 1100, 285, fraP);
    addAt<QLineEdit>("txtNationality", 0, 1250, 1790, 900, 315, fraP);
    setCausesValidation(addAt<QPushButton>("cmdBuild", 3, "...", 2170, 1790, 360, 315, fraP), false);
    addAt<QLineEdit>("txtNationality", 1, 2560, 1790, 2300, 315, fraP);
    add<QLabel>("lblReligion", "Religion", 5000, 1820, 900, 285, fraP);
    addAt<QLineEdit>("txtReligion", 0, 5950, 1790, 900, 315, fraP);
    setCausesValidation(addAt<QPushButton>("cmdBuild", 4, "...", 6870, 1790, 360, 315, fraP), false);
    addAt<QLineEdit>("txtReligion", 1, 7260, 1790, 2490, 315, fraP);
    add<QLabel>("lblSSS", "SSS #:", 120, 2200, 1100, 285, fraP);
    add<QLineEdit>("txtSSSNum", 1250, 2170, 2500, 315, fraP);

    add<QLabel>("lblAmount", "Hospital Bill", 120, 5530, 1200, 285);
    auto *amount = add<QLineEdit>("txtAmount", 1350, 5500, 1600, 315);
    amount->setAlignment(Qt::AlignRight);
    add<QLabel>("lblProfFee", "Professional Fee", 120, 5900, 2000, 285);
    add<ctlGrid>("grdProfFee", 120, 6180, 7500, 3450);

    addAt<QPushButton>("cmdOptions", 0, "&Save", 8200, 8650, 1800, 420);
    setCausesValidation(addAt<QPushButton>("cmdOptions", 1, "&Cancel", 8200, 9200, 1800, 420), false);

    // These hold the descriptions that belong to the codes beside them and are filled by the
    // look-ups, so they cannot be typed over.
    for (QLineEdit *b : {txtNationality(1), txtReligion(1), txtAccount(1), txtAddress(3)})
        b->setReadOnly(true);

    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
    onClick(cmdBuild, [this](int Index) {
        if (Index == 1) {
            duplicateSearch();
            return;
        }
        QLineEdit *box = Index == 0 ? txtZipCode.get()
            : Index == 2            ? txtAccount(0)
            : Index == 3            ? txtNationality(0)
                                    : txtReligion(0);
        // The box's own validation does the look-up, so a browsed code and a typed one fill the
        // fields the same way. No focus change is waiting on the answer here, so the local cancel
        // is dropped.
        RunBrowseLookup([&] {
            SetFocus(box);
            bool cancel = false;
            if (Index == 2)
                txtAccount_Validate(cancel);
            else
                codeValidate(Index, cancel);
        });
    });
    onValidate(txtPatientName, [this](int Index, bool &Cancel) { txtPatientName_Validate(Index, Cancel); });
    onValidate(txtAccount(0), [this](bool &Cancel) { txtAccount_Validate(Cancel); });
    onValidate(txtZipCode, [this](bool &Cancel) { codeValidate(0, Cancel); });
    onValidate(txtNationality(0), [this](bool &Cancel) { codeValidate(3, Cancel); });
    onValidate(txtReligion(0), [this](bool &Cancel) { codeValidate(4, Cancel); });
    onValidate(txtBirthDate, [this](bool &Cancel) { txtBirthDate_Validate(Cancel); });
    onValidate(txtAge, [this](bool &Cancel) { txtAge_Validate(Cancel); });
    onValidate(amount, [this](bool &Cancel) { txtAmount_Validate(Cancel); });
    // Characters below 32, such as Backspace and Enter, pass. Of the rest, digits, the point and
    // the comma are kept, so a minus sign cannot be typed.
    onKeyPress(amount, [](int &KeyAscii) {
        if (KeyAscii >= 32 && !QStringLiteral("1234567890.,").contains(QChar(KeyAscii)))
            KeyAscii = 0;
    });
    ctlGrid *grid = grdProfFee;
    connect(grid, &ctlGrid::ValidateEntry, this, [this](bool &Cancel) { grid_ValidateEntry(Cancel); });
    connect(grid, &ctlGrid::AfterValidate, this, [this] { grid_AfterValidate(); });
    // Browsing works in the code column; a doctor chosen there moves the entry on to the amount.
    connect(grid, &ctlGrid::Browse, this, [this] {
        ctlGrid *g = grdProfFee;
        if (g->Col() == ColCode && SearchDoctor(g->GetText(g->Row(), ColCode)))
            g->SetNextColumn(ColAmount);
    });
    // Columns 0 and 1 hold the row number and a zero-width column, so entry starts at the code.
    connect(grid, &ctlGrid::FocusEntry, this, [this] {
        ctlGrid *g = grdProfFee;
        if (g->Col() < ColCode)
            g->setCol(ColCode);
    });
}

void frmARRegistration::Form_Load()
{
    // Neither date can be later than yesterday by the program's own date, so a visit of today
    // cannot be entered here.
    const QDate yesterday = Today().addDays(-1);
    for (QDateEdit *d : {dtpAdmDate.get(), dtpDcrDate.get()}) {
        d->setMaximumDate(yesterday);
        d->setDate(yesterday);
    }
    // An empty m_hospNum makes save() draw a number, so one left from an earlier entry would post
    // to the wrong patient.
    m_idNum.clear();
    m_hospNum.clear();
    // Row 0 is "Out-Patient"; in the next line, row 1 is "Single".
    setListIndex(cboPatientType, 0, Events::Suppress);
    setListIndex(cboCivilStatus, 1, Events::Suppress);
    // Empty: a word put here for show would be saved as the patient's SSS number.
    setText(txtSSSNum, QString());
    InitializeFeeGrid();
}

void frmARRegistration::InitializeFeeGrid()
{
    ctlGrid *g = grdProfFee;
    g->setCols(5);
    // One heading row and ten fee lines, which the numbering loop below fills from 1 to 10.
    g->setRows(11);
    const int widths[] = {275, 0, 1000, 4600, 1200};
    for (int c = 0; c < 5; ++c)
        g->SetColWidth(c, widths[c]);
    g->SetText(0, ColCode, QStringLiteral("Code"));
    g->SetText(0, ColName, QStringLiteral("Doctor's Name"));
    g->SetText(0, ColAmount, QStringLiteral("Amount"));
    for (int r = 1; r <= 10; ++r)
        g->SetText(r, ColNumber, QString::number(r));
    g->SetColumnLock(ColNumber, true);
    g->SetColumnLock(ColHidden, true);
    g->SetColumnLock(ColName, true);
    g->SetColumnLock(ColCode, false);
    g->SetColumnLock(ColAmount, false);
    g->SetColumnBrowse(ColCode, true);
    g->SetColumnFilter(ColCode, ctlGrid::FilterUpper);
    g->SetColumnFilter(ColAmount, ctlGrid::FilterUnsigned);
    g->grid()->setColAlignment(ColAmount, 7);
    g->setRow(1);
    g->setCol(ColCode);
}

// The loop also blanks the row numbers in column 0, so InitializeFeeGrid has to run after it to
// write them back.
void frmARRegistration::ClearDetails()
{
    ctlGrid *g = grdProfFee;
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            g->SetText(r, c, QString());
    InitializeFeeGrid();
}

// Looks a doctor up and writes the result into the grid's current row. False means no search
// object or no choice made, and the row is then untouched.
bool frmARRegistration::SearchDoctor(const QString &text)
{
    if (!CodeSearch)
        return false;
    CodeSearch->SearchMode = true;
    if (!CodeSearch->SearchListing(text, clsCodeSearch::DoctorList))
        return false;
    ctlGrid *g = grdProfFee;
    const int row = g->Row();
    g->SetText(row, ColCode, CodeSearch->DoctorRecord.ResultCode);
    g->SetText(row, ColName, CodeSearch->DoctorRecord.Title);
    // An amount belongs to the doctor it was typed for, so a successful search empties it, even
    // when the same doctor is chosen again.
    g->SetText(row, ColAmount, QString());
    return true;
}

void frmARRegistration::grid_ValidateEntry(bool &Cancel)
{
    ctlGrid *g = grdProfFee;
    const QString entry = g->TextEntry().trimmed();
    if (g->Col() == ColCode) {
        // An empty code is allowed: it takes the doctor's name away and looks nothing up.
        if (entry.isEmpty()) {
            g->SetText(g->Row(), ColName, QString());
            return;
        }
        if (!SearchDoctor(entry)) {
            Cancel = true;
            return;
        }
        // The search may have been started by something other than the exact code, so the entry
        // takes the code found in place of the typed text.
        g->setTextEntry(g->GetText(g->Row(), ColCode));
        g->SetNextColumn(ColAmount);
    } else if (const Currency::Typed t = Currency::fromTyped(entry, QStringLiteral("Amount"));
               g->Col() == ColAmount && !t.ok()) {
        MsgBox(QStringLiteral("Invalid amount!\n") + t.message, Icon::Critical);
        Cancel = true;
    }
}

void frmARRegistration::grid_AfterValidate()
{
    ctlGrid *g = grdProfFee;
    const int row = g->Row();
    const QString amount = g->GetText(row, ColAmount).trimmed();
    // Text that is no number is left as it is; ValidateEntries refuses it at save.
    if (!amount.isEmpty() && IsNumeric(amount))
        g->SetText(row, ColAmount, TextToCurrency(amount).toText(2));
}

// Decides between an existing patient and a new one. A match loads the master record and disables
// the search button; no match leaves m_hospNum empty, which is what later makes save() draw a
// number.
void frmARRegistration::duplicateSearch()
{
    const QString found = frmMasterSearch::FindExistingPatient(Text(txtPatientName(0)), Text(txtPatientName(1)),
                                                               Text(txtPatientName(2)));
    m_hospNum = found;
    if (!found.isEmpty()) {
        LoadMasterPatient();
        setEnabled(cmdBuild(1), false);
        return;
    }
    for (int i = 0; i < 3; ++i)
        setEnabled(txtPatientName(i), true);
    setEnabled(cmdOptions(0), true);
    // For display: save() tests m_hospNum, not this box, so the words are not taken for a number.
    setText(txtHospNum, QStringLiteral("TO BE GENERATED"));
    SetFocus(txtPatientName(2));
}

void frmARRegistration::LoadMasterPatient()
{
    if (!Admission)
        return;
    clsPatient &p = Admission->Patient;
    if (!p.LoadPatient(m_hospNum)) {
        // The chosen number is not on file (any more): register as new.
        MsgBox(QStringLiteral("The patient's record could not be loaded; the patient will be registered as new."),
               Icon::Exclamation);
        // Clearing the number puts the entry back on the new-patient path; kept, it would make
        // save() write under a number that could not be loaded.
        m_hospNum.clear();
        setText(txtHospNum, QStringLiteral("TO BE GENERATED"));
        return;
    }
    Quiet q(this);
    setText(txtHospNum, p.HospitalNumber);
    setText(txtPatientName(0), p.LastName.trimmed());
    setText(txtPatientName(1), p.FirstName.trimmed());
    setText(txtPatientName(2), p.MiddleName.trimmed());
    setText(txtBirthDate, p.BirthDate.isValid() ? DateText(p.BirthDate.date()) : QString());
    // Just "F" selects Female; a record with a blank or any other value shows as Male.
    setValue(p.Sex == QLatin1String("F") ? optSex(1) : optSex(0), 1);
    setText(txtBirthPlace, p.BirthPlace);
    setText(txtAge, QString::number(p.Age));
    setText(txtAddress(0), p.Address.Housestreet.trimmed());
    setText(txtAddress(1), p.Address.Barangay.trimmed());
    setText(txtAddress(3), TownProvince(p.Address.Town, p.Address.Province));
    setText(txtZipCode, p.Address.ZipCode);
    // A status outside the fixed list has no row to select, so the combo box keeps its present
    // choice.
    if (!p.CivilStatus.code.isEmpty() && kCivilStatus.contains(p.CivilStatus.Description))
        setListIndex(cboCivilStatus, int(kCivilStatus.indexOf(p.CivilStatus.Description)));
    setText(txtNationality(1), p.Nationality.Description);
    setText(txtNationality(0), p.Nationality.code);
    setText(txtReligion(1), p.Religion.Description);
    setText(txtReligion(0), p.Religion.code);
    setText(txtAccount(0), p.Account.AccountNumber);
    setText(txtAccount(1), p.Account.Company);
    setText(txtSSSNum, p.SSSGSIS);
    // Save() writes the name boxes back to the master file under this hospital number, so a
    // changed name would rename the existing patient.
    for (int i = 0; i < 3; ++i)
        setEnabled(txtPatientName(i), false);
    setEnabled(cmdOptions(0), true);
}

void frmARRegistration::txtPatientName_Validate(int Index, bool &Cancel)
{
    const QString name = Text(txtPatientName(Index)).trimmed();
    setText(txtPatientName(Index), name, Events::Suppress);
    // The first name is trimmed but not checked here; ValidateEntries refuses an empty one at
    // save.
    if (Index == 1)
        return;
    if (!ValidateLastName(name, Index == 2, Index == 0))
        Cancel = true;
}

void frmARRegistration::txtAccount_Validate(bool &Cancel)
{
    const QString code = Text(txtAccount(0));
    // A patient's own account, such as "123456", is not a company, so there is nothing to look up.
    if (IsAccountTakenAsTyped(code))
        return;
    // A browse sends an empty search text, so the code already in the box does not narrow the
    // list.
    if (!LookUpCompanyAccount(txtAccount(0), txtAccount(1), BrowseLookup ? QString() : code.trimmed(), BrowseLookup))
        Cancel = true;
    // The flag is shared by the validations of this window; left on, it would make the next
    // ordinary one act as a browse.
    BrowseLookup = false;
}

// Index: the "..." button of the field: 0 zip code, 3 nationality, 4 religion.
void frmARRegistration::codeValidate(int Index, bool &Cancel)
{
    // Index picks the code box, the description box and the list together, and the three choices
    // must agree. Anything other than 0 or 3 is taken as religion.
    QLineEdit *code = Index == 0 ? txtZipCode.get() : Index == 3 ? txtNationality(0) : txtReligion(0);
    QLineEdit *name = Index == 0 ? txtAddress(3) : Index == 3 ? txtNationality(1) : txtReligion(1);
    const int kind = Index == 0 ? clsCodeSearch::AddressList
        : Index == 3            ? clsCodeSearch::NationalityList
                                : clsCodeSearch::ReligionList;
    const QString text = Text(code).trimmed();
    if (!text.isEmpty() || BrowseLookup) {
        const bool browse = BrowseLookup;
        // Copied and cleared before the search, so the flag is off whatever the search brings.
        BrowseLookup = false;
        if (CodeSearch) {
            CodeSearch->SearchMode = true;
        }
        // A browse passes an empty text in place of the typed code. Without a search object the
        // code cannot be checked, and it is refused like an unknown one.
        if (CodeSearch && CodeSearch->SearchListing(browse ? QString() : text, kind)) {
            if (Index == 0) {
                // The code is rewritten from the record found, so code and description come from
                // the same entry.
                setText(code, CodeSearch->AddressRecord.ResultCode);
                setText(name, TownProvince(CodeSearch->AddressRecord.Town, CodeSearch->AddressRecord.Province));
            } else if (Index == 3) {
                setText(code, CodeSearch->NationalityRecord.ResultCode);
                setText(name, CodeSearch->NationalityRecord.Nationality);
            } else {
                setText(code, CodeSearch->ReligionRecord.ResultCode);
                setText(name, CodeSearch->ReligionRecord.Religion);
            }
        } else {
            Cancel = true;
        }
        return;
    }
    // An empty code is accepted, and its description goes with it.
    setText(name, QString());
    BrowseLookup = false;
}

// Checks a date against two bounds, both inclusive: with an upper bound of 03/10/2024, that day
// passes and 03/11/2024 fails. An empty bound sets no limit. Inside this method the parameter
// DateText hides the function of the same name, which is why the comparisons go through
// compareForm.
bool frmARRegistration::ValidateDate(const QString &DateText, const QString &LowerBound, const QString &UpperBound,
                                     bool AllowEmpty)
{
    try {
        // An empty date can arrive as "", as the mask with its blanks, or as bare slashes,
        // depending on how the box was read; each form gets the AllowEmpty answer.
        if (DateText.trimmed().isEmpty() || DateText == EmptyDateMask || DateText.trimmed() == QLatin1String("/  /")
            || DateText.trimmed() == QLatin1String("//"))
            return AllowEmpty;
        const auto d = ParseDateText(DateText);
        if (!d)
            return false;
        const QString value = compareForm(*d);
        const QString lower = boundOf(LowerBound);
        const QString upper = boundOf(UpperBound);
        if (!lower.isEmpty() && lower > value)
            return false;
        if (!upper.isEmpty() && upper < value)
            return false;
        return true;
    } catch (...) {
        return false;
    }
}

QString frmARRegistration::admissionDateText()
{
    return DateText(dtpAdmDate->date());
}

QString frmARRegistration::dischargeDateText()
{
    return DateText(dtpDcrDate->date());
}

void frmARRegistration::txtBirthDate_Validate(bool &Cancel)
{
    // Age is typed by hand just when there is no birth date. It is locked first and unlocked for a
    // blank date, so a refused date leaves it locked.
    setEnabled(txtAge, false);
    const bool blank = IsBlankDate(txtBirthDate);
    const QString birth = BoxDateText(txtBirthDate);
    if (blank) {
        setEnabled(txtAge, true);
        return;
    }
    // A blank box has already returned, so an empty text here means digits that form no full date.
    // The upper bound refuses a birth after the admission.
    if (birth.isEmpty() || !ValidateDate(birth, QString(), admissionDateText(), true)) {
        MsgBox(QStringLiteral("Invalid date..."));
        Cancel = true;
        return;
    }
    // The age is taken at the admission date, not today, since the visit lies in the past.
    const int age = ComputeAge(birth, admissionDateText());
    setText(txtAge, QString::number(age));
    setListIndex(cboCivilStatus, 1);
    // 0 and 140 are both accepted. The computed age is already in the box when an impossible one
    // is refused.
    if (age > 140 || age < 0) {
        MsgBox(QStringLiteral("Invalid age..."));
        Cancel = true;
    }
}

void frmARRegistration::txtAge_Validate(bool &Cancel)
{
    const QString t = Text(txtAge).trimmed();
    // Rounds to whole years, halves away from zero: "140.4" gives 140 and passes, "140.5" gives
    // 141 and is refused. A text that yields no value counts as 0.
    const long age = long(Currency::fromText(t).value_or(Currency()).roundedHalfAwayFromZero(0).raw() / Currency::Scale);
    // Row 0 is "Child", so an empty age box selects it too.
    if (age == 0)
        setListIndex(cboCivilStatus, 0);
    if (age < 0 || age > 140) {
        MsgBox(QStringLiteral("Invalid Age..."));
        Cancel = true;
    }
}

void frmARRegistration::txtAmount_Validate(bool &Cancel)
{
    const QString t = Text(txtAmount).trimmed();
    if (t.isEmpty()) {
        // An empty bill is shown as a zero amount, and PostOpeningCharges posts no line for it.
        forms::showAmount(txtAmount, Currency());
        return;
    }
    const Currency::Typed typed = Currency::fromTyped(t, QStringLiteral("Amount"));
    if (!typed.ok()) {
        MsgBox(QStringLiteral("Invalid amount!\n") + typed.message, Icon::Critical);
        // The refused text stays in the box for correction; an accepted one is rewritten by
        // showAmount below.
        Cancel = true;
        return;
    }
    forms::showAmount(txtAmount, typed.value);
}

// Returns true when the admission must be refused, after showing the reason.
bool frmARRegistration::IsAdmissionDateInvalid()
{
    const QString adm = compareForm(dtpAdmDate->date());
    // This reads the workstation's clock, while the box's limit comes from Today(). With a program
    // date of 05/20 the box allows 05/19, but a workstation still at 05/18 refuses it here.
    if (adm > compareForm(QDate::currentDate())) {
        MsgBox(QStringLiteral("Admission must not be later than the current date..."));
        return true;
    }
    const QDate birth = BoxDate(txtBirthDate);
    // A blank or unreadable birth date skips the test; admission on the day of birth passes, as
    // for a newborn.
    if (birth.isValid() && adm < compareForm(birth)) {
        MsgBox(QStringLiteral("Admission date must not be earlier than the patient's birthdate..."));
        return true;
    }
    // 01/01/1980 itself is accepted; the text comparison works because adm is in compareForm's
    // fixed layout.
    if (adm < QLatin1String("1980/01/01")) {
        MsgBox(QStringLiteral("Invalid admission date..."));
        return true;
    }
    return false;
}

// Runs before any number is drawn and stops at the first failure, so one message is shown at a
// time. It repeats checks made on leaving the boxes, because a box the user never entered has not
// been validated.
bool frmARRegistration::ValidateEntries()
{
    if (Text(txtPatientName(0)).trimmed().isEmpty() || Text(txtPatientName(1)).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Invalid patient name..."));
        return false;
    }
    if (IsAdmissionDateInvalid())
        return false;
    // A discharge before the admission would build a due date before it.
    if (dtpDcrDate->date() < dtpAdmDate->date()) {
        MsgBox(QStringLiteral("Please enter a date not earlier than the Admission Date or Admission Date!"),
               Icon::Critical, QStringLiteral("Warning"));
        SetFocus(dtpDcrDate);
        return false;
    }
    if (Text(cboCivilStatus).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please Enter the civil status of the patient..."), Icon::Critical);
        return false;
    }
    if (Text(cboPatientType).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please Enter patient type..."), Icon::Critical);
        return false;
    }
    // Amounts go to the ledger: a text that is no number is refused here,
    // before any number is drawn.
    if (const Currency::Typed t = Currency::fromTyped(Text(txtAmount), QStringLiteral("Amount")); !t.ok()) {
        MsgBox(QStringLiteral("Invalid amount!\n") + t.message, Icon::Critical);
        SetFocus(txtAmount);
        return false;
    }
    ctlGrid *g = grdProfFee;
    for (int r = 1; r < g->Rows(); ++r) {
        // The doctor's name is passed where the bill's check passes "Amount", so a refusal can be
        // tied to its line.
        const Currency::Typed t = Currency::fromTyped(g->GetText(r, ColAmount), g->GetText(r, ColName).trimmed());
        if (!t.ok()) {
            MsgBox(QStringLiteral("Invalid amount!\n") + t.message, Icon::Critical);
            return false;
        }
    }
    return true;
}

// Posts the bill as one line and each filled fee as another: a bill of 12,500.00 with two fees
// makes three SaveCharges calls. It must run inside save()'s transaction, because on false the
// lines already posted are still there and have to be rolled back.
bool frmARRegistration::PostOpeningCharges()
{
    Hourglass busy;
    // The type comes from the visit number and not from the combo box, so the charges agree with
    // the number they are filed under.
    const QString type = db::patientTypeOf(m_idNum);
    // The box shows the bill with separators; the line gets the figure.
    const Currency::Typed bill = Currency::fromTyped(Text(txtAmount), QStringLiteral("Amount"));
    // Every line must post: one that fails undoes the whole registration.
    if (bill.ok() && !bill.value.isZero()) {
        if (!SaveCharges(type, m_idNum, m_hospNum, QString(), QStringLiteral("BF"), QString(), QStringLiteral("1"),
                         bill.value.toString(), EmployeeCode, QStringLiteral("OPD"), QStringLiteral("D"), QString()))
            return false;
    }
    ctlGrid *g = grdProfFee;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString amount = g->GetText(r, ColAmount).trimmed();
        // Rows are skipped by an empty amount and not by an empty code; a typed fee of 0 is passed
        // on, unlike a zero bill.
        if (amount.isEmpty())
            continue;
        if (!SaveCharges(type, m_idNum, m_hospNum, QString(), QStringLiteral("MD"), g->GetText(r, ColCode).trimmed(),
                         QStringLiteral("1"), amount, EmployeeCode, QStringLiteral("OPD"), QStringLiteral("P"),
                         QString()))
            return false;
    }
    return true;
}

void frmARRegistration::save()
{
    if (!ValidateEntries())
        return;
    // A number drawn here stays in m_hospNum, so a second try after a failed save uses it again.
    // The visit number below is drawn anew at each try.
    if (m_hospNum.trimmed().isEmpty()) {
        m_hospNum = GetNewHospNum();
        if (m_hospNum.isEmpty())
            return; // its message has been shown
        setText(txtHospNum, m_hospNum);
    }
    // The combo box text decides which series the visit number comes from; anything but
    // "Out-Patient" gets a temporary admission number.
    m_idNum = Text(cboPatientType).toUpper() == QLatin1String("OUT-PATIENT") ? GetNewOPDNumber()
                                                                           : GetTempAdmissionNumber();
    if (m_idNum.isEmpty())
        return;

    const QString discharge = dischargeDateText();
    // Due one month after discharge. QDate::addMonths falls back to the month's last day, so
    // 01/31/2024 is due on 02/29/2024.
    const QString due = DateText(dtpDcrDate->date().addMonths(1));
    // With neither button chosen the sex goes out as "".
    const QString sex = Value(optSex(0)) ? QStringLiteral("M") : Value(optSex(1)) ? QStringLiteral("F") : QString();
    const QString birth = BoxDateText(txtBirthDate);
    const int civilIndex = int(kCivilStatus.indexOf(Text(cboCivilStatus)));
    const QString civil = civilIndex >= 0 ? QString::number(civilIndex) : QString();

    db::Connection &c = SharedConnection();
    // The master file, the receivable and its opening charges together.
    struct NotSaved {};
    Hourglass busy;
    // The saving functions report failure by returning false, while the transaction is given up by
    // an exception. Throwing NotSaved turns the one into the other, so a refused charge also
    // undoes the master record and the receivable.
    const bool ok = forms::SaveInTransaction(
        c, {QStringLiteral("There was an error in saving the data!"), QString(), Icon::Information, false}, [&] {
            // The && chain fixes the order and stops at the first failure: the patient, then the
            // receivable, then its charges. The discharge date is passed twice, filling two
            // parameters of SaveManualPosting.
            if (!(UpdateMasterFile(m_hospNum, Text(txtPatientName(0)), Text(txtPatientName(1)),
                                   Text(txtPatientName(2)), Text(txtAddress(0)), Text(txtAddress(1)), Text(txtZipCode),
                                   sex, birth, Text(txtAge), civil, Text(txtSSSNum))
                  && SaveManualPosting(m_hospNum, m_idNum, discharge, discharge, Text(txtAccount(0)).trimmed(), due,
                                       QString(), QString(), QString(), QString(), QString(), EmployeeCode,
                                       admissionDateText(), Text(txtAge))
                  && PostOpeningCharges()))
                throw NotSaved{};
        });
    // Releases the wait cursor before the success message, which waits for the user.
    busy.release();
    if (!ok)
        return;
    MsgBox(QStringLiteral("Data successfully saved!"), Icon::Information);
    unload();
}

void frmARRegistration::cmdOptions_Click(int Index)
{
    // Index 1 is Cancel and closes without asking; the other button saves.
    if (Index == 1) {
        unload();
        return;
    }
    save();
}
