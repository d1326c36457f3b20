/*
 * Shows one patient's master record in a modal window and writes the edited values back through a
 * stored procedure. The Fields table ties each text box to a result column, an update argument and
 * a length limit, so building, loading and saving all walk the same rows. The hospital number has
 * to be set before the window is loaded, because the load queries with it. The zip code has no
 * box: it is held in m_zipCode from the load, replaced by the address search and sent with the
 * save. A refused or failed save leaves the window open.
 */
#include "accounts/frmPatientMasterFileInfo.h"

#include "accounts/AccountsCommon.h"
#include "accounts/MasterFileCommon.h"
#include "app/ModAR.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>

using namespace forms;

namespace {

// The box is looked up by its control name, so a name here must match the one used in build().
struct Field {
    const char *box;
    const char *column; // result column; null for none
    // Counted from 1, so the save stores the text at argument - 1: txtStreet has 2 and lands in
    // args[1]. Rows with 0 are displayed but not sent.
    int argument;       // position in the update, 0 for none
    // Passed to setMaxLength when above 0; 0 leaves the box at its default length.
    int limit;
};

// Every field, in the order the load reads its column.
const Field Fields[] = {
    {"txtStreet", "Street", 2, 50},          {"txtBarangay", "Barangay", 3, 50},
    {"txtTown", "Town", 0, 0},               {"txtBirthDate", "Birthdate", 6, 10},
    {"txtTelNo", "TelNo", 5, 15},            {"txtSSS", "SSS", 7, 15},
    {"txtCivilStatus", "CivilStatus", 0, 0}, {"txtNationalilty", "Nationality", 0, 0},
    {"txtReligion", "Religion", 0, 0},       {"txtOccupation", "Occupation", 8, 30},
    {"txtBarangayCaptain", "BarangayCaptain", 9, 0}, {"txtEmployeeNo", "EmployeeNo", 27, 0},
    {"txtSpouse", "Spouse", 11, 0},          {"txtSpouseAddress", "SpouseAddress", 12, 0},
    {"txtSpouseTelNo", "SpouseTelNo", 13, 0}, {"txtFather", "Father", 14, 0},
    {"txtFatherAddress", "FatherAddress", 15, 0}, {"txtFatherTelNo", "FatherTelNo", 16, 0},
    {"txtMother", "Mother", 17, 0},          {"txtMotherAddress", "MotherAddress", 18, 0},
    {"txtMotherTelNo", "MotherTelNo", 19, 0}, {"txtEmployer", "Employer", 20, 0},
    {"txtEmployerAddress", "EmployerAddress", 21, 0}, {"txtEmployerTelNo", "EmployerTelNo", 22, 15},
    {"txtContact", "Contact", 23, 0},        {"txtContactAddress", "ContactAddress", 24, 0},
    {"txtContactTelNo", "ContactTelNo", 25, 15}, {"txtContactRelation", "ContactRelation", 26, 0},
};

// "m/d/yyyy" or "mm/dd/yyyy"; invalid for anything else.
QDate readDate(const QString &text)
{
    // A text that does not parse becomes an invalid QDate, which callers must test with isValid()
    // before formatting it.
    return ParseDateInForm(text.trimmed(), DateForm::Short).value_or(QDate());
}

} // namespace

frmPatientMasterFileInfo::frmPatientMasterFileInfo()
{
    setKeyPreview(true);
}

void frmPatientMasterFileInfo::InitializeParms(const QString &pstrHospNum)
{
    // Only stores the number; the record itself is read when the window loads, so this has to come
    // before LoadForm.
    m_hospNum = pstrHospNum;
}

void frmPatientMasterFileInfo::LoadForm()
{
    load();
    // The pointer is reset between loading and showing, because showModal does not return until
    // the window is closed.
    Hourglass::clear();
    showModal();
}

void frmPatientMasterFileInfo::build()
{
    setCaption(QStringLiteral("Patient Master File Information"));
    setClientSize(12000, 8400);
    // Labels sit 30 units below the given y, so their text lines up with the taller box placed at
    // the same y.
    auto label = [this](QWidget *parent, const char *name, const char *text, int x, int y, int w) {
        add<QLabel>(name, text, x, y + 30, w, 255, parent);
    };
    auto *personal = add<QGroupBox>("fraPersonal", "Personal Information", 120, 120, 11760, 2640);
    struct Place { const char *box; const char *caption; int x, y, w; };
    const Place personalPlaces[] = {
        {"txtStreet", "Street", 120, 300, 4200},         {"txtBarangay", "Barangay", 120, 660, 4200},
        {"txtTown", "Town / Prov.", 120, 1020, 3780},     {"txtTelNo", "Tel. No.", 120, 1380, 2000},
        {"txtBirthDate", "Birth date", 120, 1740, 1400},  {"txtSSS", "SSS / GSIS", 120, 2100, 2000},
        {"txtCivilStatus", "Civil Status", 6000, 300, 2000}, {"txtNationalilty", "Nationality", 6000, 660, 2000},
        {"txtReligion", "Religion", 6000, 1020, 2000},    {"txtOccupation", "Occupation", 6000, 1380, 3000},
        {"txtBarangayCaptain", "B. Captain", 6000, 1740, 3000}, {"txtEmployeeNo", "Emp. No.", 6000, 2100, 2000},
    };
    for (const Place &p : personalPlaces) {
        // Skips the three letters "txt" of the box name, so txtStreet gets the label lblStreet.
        label(personal, (QByteArray("lbl") + (p.box + 3)).constData(), p.caption, p.x, p.y, 1300);
        add<QLineEdit>(p.box, p.x + 1380, p.y, p.w, 315, personal);
        // The search button follows the town box: 120 + 1380 + 3780 + 60 puts it at 5340, and its
        // width of 360 ends before the second column at 6000.
        if (QByteArray(p.box) == "txtTown")
            setCausesValidation(
                add<QPushButton>("cmdSearchZipCode", "...", p.x + 1380 + p.w + 60, p.y, 360, 315, personal), false);
    }
    add<QLabel>("lblSex", "Sex", 9600, 330, 600, 255, personal);
    add<QRadioButton>("optMale", "Male", 10200, 300, 1200, 285, personal);
    add<QRadioButton>("optFemale", "Female", 10200, 600, 1200, 285, personal);
    add<QCheckBox>("chkBlockListed", "Blocklisted", 9600, 1020, 1800, 285, personal);
    // These values are display only. Their rows in Fields have argument 0, so enabling a box here
    // would not make the save send it. The town changes through the zip code search instead.
    for (const char *n : {"txtTown", "txtCivilStatus", "txtNationalilty", "txtReligion"})
        setEnabled(ctl<QLineEdit>(QLatin1String(n)), false);
    // The sex is also display only; SaveMasterFileInfo has no argument for it.
    setEnabled(optMale, false);
    setEnabled(optFemale, false);

    auto *family = add<QGroupBox>("fraFamily", "Family Information", 120, 2880, 11760, 1500);
    const char *const relatives[3][4] = {{"Spouse", "txtSpouse", "txtSpouseAddress", "txtSpouseTelNo"},
                                         {"Father", "txtFather", "txtFatherAddress", "txtFatherTelNo"},
                                         {"Mother", "txtMother", "txtMotherAddress", "txtMotherTelNo"}};
    for (int i = 0; i < 3; ++i) {
        const int y = 300 + i * 360;
        label(family, (QByteArray("lbl") + relatives[i][0]).constData(), relatives[i][0], 120, y, 900);
        add<QLineEdit>(relatives[i][1], 1080, y, 3000, 315, family);
        label(family, (QByteArray("lbl") + relatives[i][2]).constData(), "Address", 4200, y, 800);
        add<QLineEdit>(relatives[i][2], 5040, y, 4000, 315, family);
        label(family, (QByteArray("lbl") + relatives[i][3]).constData(), "Tel. No.", 9180, y, 800);
        add<QLineEdit>(relatives[i][3], 10020, y, 1600, 315, family);
    }
    auto *employer = add<QGroupBox>("fraEmployer", "Employer Information", 120, 4500, 11760, 780);
    add<QLabel>("lblEmployer", "Name", 120, 330, 900, 255, employer);
    add<QLineEdit>("txtEmployer", 1080, 300, 3000, 315, employer);
    add<QLabel>("lblEmployerAddress", "Address", 4200, 330, 800, 255, employer);
    add<QLineEdit>("txtEmployerAddress", 5040, 300, 4000, 315, employer);
    add<QLabel>("lblEmployerTelNo", "Tel. No.", 9180, 330, 800, 255, employer);
    add<QLineEdit>("txtEmployerTelNo", 10020, 300, 1600, 315, employer);
    auto *contact = add<QGroupBox>("fraContact", "Other Contact Information", 120, 5400, 11760, 1140);
    add<QLabel>("lblContact", "Name", 120, 330, 900, 255, contact);
    add<QLineEdit>("txtContact", 1080, 300, 3000, 315, contact);
    add<QLabel>("lblContactAddress", "Address", 4200, 330, 800, 255, contact);
    add<QLineEdit>("txtContactAddress", 5040, 300, 4000, 315, contact);
    add<QLabel>("lblContactTelNo", "Tel. No.", 9180, 330, 800, 255, contact);
    add<QLineEdit>("txtContactTelNo", 10020, 300, 1600, 315, contact);
    add<QLabel>("lblContactRelation", "Relation", 120, 690, 900, 255, contact);
    add<QLineEdit>("txtContactRelation", 1080, 660, 3000, 315, contact);

    // Runs after all the groups are built, since ctl finds a box by name and the box must already
    // exist.
    for (const Field &f : Fields)
        if (f.limit > 0)
            ctl<QLineEdit>(QLatin1String(f.box))->setMaxLength(f.limit);

    add<QPushButton>("cmdSave", "&Save", 9300, 6720, 1200, 420);
    auto *cancel = add<QPushButton>("cmdCancel", "&Cancel", 10620, 6720, 1200, 420);
    setCausesValidation(cancel, false);
    // Closes only when the save reports success, so a refused birth date, a "No" to the blocklist
    // question or a database error keeps the typed values on screen.
    onClick(cmdSave, [this] {
        if (SaveMasterFileInfo())
            unload();
    });
    onClick(cmdCancel, [this] { unload(); });
    onClick(cmdSearchZipCode, [this] { cmdSearchZipCode_Click(); });
}

void frmPatientMasterFileInfo::Form_Load()
{
    // Cleared first because a load that finds no record returns early and would otherwise leave an
    // earlier code to be saved.
    m_zipCode.clear();
    LoadMasterFileInfo();
}

void frmPatientMasterFileInfo::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    if (KeyCode == Qt::Key_Escape) {
        KeyCode = 0;
        unload();
    }
}

void frmPatientMasterFileInfo::LoadMasterFileInfo()
{
    try {
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_Zeva_Load_Master_File_Info"), {m_hospNum}));
        if (rs.recordCount() == 0)
            return;
        for (const Field &f : Fields) {
            QString v = rs.text(QLatin1String(f.column));
            // The birth date is normalised for display: "3/7/1985" becomes "03/07/1985" and blank
            // text becomes empty. Text that does not parse is passed on as it came, so the user
            // can see and correct it.
            if (QByteArray(f.column) == "Birthdate") {
                const QDate d = readDate(v);
                v = v.trimmed().isEmpty() ? QString() : d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : v;
            }
            setText(ctl<QLineEdit>(QLatin1String(f.box)), v);
        }
        if (rs.text(QStringLiteral("Sex")).toUpper() == QLatin1String("M"))
            setValue(optMale, 1);
        else
            setValue(optFemale, 1);
        setValue(chkBlockListed, rs.text(QStringLiteral("PatientStatus")).toUpper() == QLatin1String("B") ? 1 : 0);
        // Kept outside the boxes; without it the save would send an empty zip code for a record
        // whose address was not searched again.
        m_zipCode = rs.text(QStringLiteral("ZipCode"));
    } catch (const db::Error &e) {
        ShowDatabaseError(e);
    }
}

void frmPatientMasterFileInfo::cmdSearchZipCode_Click()
{
    // An empty search text with kind 0 asks for the address listing. The code and the displayed
    // town are replaced together, and a search without a pick changes neither.
    if (CodeSearch && CodeSearch->SearchListing(QString(), 0)) {
        m_zipCode = CodeSearch->AddressRecord.ResultCode;
        setText(txtTown, TownProvince(CodeSearch->AddressRecord.Town, CodeSearch->AddressRecord.Province));
    }
}

bool frmPatientMasterFileInfo::SaveMasterFileInfo()
{
    const QString birthText = Text(txtBirthDate);
    const QDate birth = readDate(birthText);
    // An empty birth date is allowed and is sent as empty text; only text that is not a date stops
    // the save.
    if (!birthText.isEmpty() && !birth.isValid()) {
        MsgBox(QStringLiteral("Birth date is invalid."), Icon::None, QStringLiteral("Input validation"));
        return false;
    }
    QString status;
    // Asked at each save while the box is ticked, also when the record was already blocklisted. An
    // unticked box leaves status empty, which is what the update then receives.
    if (Value(chkBlockListed)) {
        if (MsgBox(QStringLiteral("This patient was marked as BLOCKLISTED.\nIs this correct?"),
                   MsgStyle(Buttons::YesNo, Icon::Critical, 2), QStringLiteral("Verification"))
            != Answer::Yes)
            return false;
        status = QStringLiteral("B");
    }
    // The procedure takes 27 arguments by position. Numbers 1, 4 and 10 (indexes 0, 3 and 9) have
    // no row in Fields and are set by hand; the loop below fills the rest.
    QStringList args(27);
    args[0] = m_hospNum;
    args[3] = m_zipCode;
    args[9] = status;
    for (const Field &f : Fields)
        if (f.argument > 0)
            args[f.argument - 1] = Text(ctl<QLineEdit>(QLatin1String(f.box)));
    // Must follow the loop, which has just put the raw box text at this index. This replaces it
    // with the two-digit form, so "3/7/1985" is sent as "03/07/1985".
    args[5] = birthText.isEmpty() ? QString() : birth.toString(QStringLiteral("MM/dd/yyyy"));
    ProcCall save(QStringLiteral("Patient_Data..sp_Zeva_Update_Master_File_Info"), {}, QStringLiteral(","));
    // Empty values are added too, since leaving one out would shift each later argument by one
    // place.
    for (const QString &a : args)
        save.arg(a);
    Hourglass busy;
    try {
        SharedConnection().execute(save);
    } catch (const db::Error &e) {
        ShowDatabaseError(e);
        return false;
    }
    MsgBox(QStringLiteral("Record was updated."), Icon::None, QStringLiteral("Notification"));
    return true;
}
