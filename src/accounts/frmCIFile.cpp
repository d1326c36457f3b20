/*
 * Shows one admission's remark and approver, lets both be edited, and stores them with one
 * procedure call. HospNum and AdmissionNumber are the keys for everything here, so they must be
 * set before Form_Load runs. Loading fills the boxes from the shared Admission object and then the
 * approver from its own query. From then on the text boxes hold the state: the approver lookup
 * rewrites its two boxes, and saving reads the remark and the approver code straight from the
 * screen.
 */
#include "accounts/frmCIFile.h"

#include "accounts/AccountsCommon.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;
using namespace accounts;

frmCIFile::frmCIFile()
{
    setKeyRules(EntryKeys | EscCloses | TextAndButtonsOnly);
}

void frmCIFile::build()
{
    const QString title = QStringLiteral("Credit Investigation File");
    setCaption(title);
    setClientSize(8400, 4050);
    auto *t = add<QLabel>("lblTitle", title, 120, 60, 6000, 360);
    QFont big = t->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    t->setFont(big);
    add<QLabel>("lblSTitle", title, 120, 420, 6000, 240)->setStyleSheet(QStringLiteral("color: #555"));

    auto *fra = add<QGroupBox>("fraPatient", " Patient Information ", 120, 720, 8160, 1500);
    add<QLabel>("lblHosp", "Hosp. #", 120, 330, 800, 285, fra);
    add<QLineEdit>("txtHospNum", 950, 300, 1400, 315, fra);
    add<QLabel>("lblAdm", "Adm. #", 2500, 330, 700, 285, fra);
    add<QLineEdit>("txtIDNum", 3250, 300, 1400, 315, fra);
    add<QLabel>("lblAcct", "Account #", 4800, 330, 900, 285, fra);
    addAt<QLineEdit>("txtAccount", 0, 5750, 300, 2250, 315, fra);
    const char *nCaptions[] = {"Last Name", "First Name", "Middle Name"};
    // The name boxes step by 2680 and are 2580 wide, so they start at 120, 2800 and 5480 with a
    // gap of 100, and the last ends at 8060 inside the 8160 wide frame.
    for (int i = 0; i < 3; ++i) {
        add<QLabel>(QStringLiteral("lblName%1").arg(i), QString::fromLatin1(nCaptions[i]), 120 + i * 2680, 780, 1500,
                    240, fra);
        addAt<QLineEdit>("txtPatientName", i, 120 + i * 2680, 1040, 2580, 315, fra);
    }
    add<QLabel>("lblRemark", "Remark", 120, 2430, 1150, 285);
    add<QLineEdit>("txtRemark", 1300, 2400, 6980, 315);
    add<QLabel>("lblApproved", "Approved By", 120, 2830, 1150, 285);
    addAt<QLineEdit>("txtApproved", 0, 1300, 2800, 1300, 315);
    add<QPushButton>("cmdFind", "...", 2620, 2800, 360, 315);
    addAt<QLineEdit>("txtApproved", 1, 3010, 2800, 5270, 315);
    add<QPushButton>("cmdSave", "Sa&ve", 5300, 3450, 1400, 420);
    // Cancel causes no validation, so closing from the approver box does not run the lookup first.
    setCausesValidation(add<QPushButton>("cmdCancel", "&Cancel", 6850, 3450, 1400, 420), false);

    // This must come after the last text box is added, because it locks whatever boxes exist at
    // that moment. Only the remark and the approver code stay editable; setText can still fill the
    // others.
    for (QLineEdit *e : window()->findChildren<QLineEdit *>())
        if (e != txtRemark.get() && e != txtApproved(0)) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }

    onClick(cmdFind, [this] {
        SetFocus(txtApproved(0));
        txtApproved_Validate();
    });
    // The Cancel flag is ignored, so an unknown code never holds the focus; the handler blanks the
    // box instead.
    onValidate(txtApproved(0), [this](bool &) { txtApproved_Validate(); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

void frmCIFile::Form_Load()
{
    Hourglass busy;
    setText(txtHospNum, HospNum);
    setText(txtIDNum, AdmissionNumber);
    if (OpenAdmissionRecord())
        ShowAdmission();
    // Runs even when the admission did not open, since the query needs only AdmissionNumber.
    loadStoredApprover();
}

bool frmCIFile::OpenAdmissionRecord()
{
    return Admission && Admission->OpenAdmission(AdmissionNumber, HospNum);
}

// Dereferences Admission unchecked, so call it only after OpenAdmissionRecord has returned true.
void frmCIFile::ShowAdmission()
{
    const clsAdmission &a = *Admission;
    setText(txtAccount(0), a.Account.AccountNumber);
    setText(txtIDNum, AdmissionNumber);
    setText(txtRemark, a.Remarks);
    if (!HospNum.isEmpty()) {
        setText(txtHospNum, a.Patient.HospitalNumber);
        setText(txtPatientName(0), a.Patient.LastName.trimmed());
        setText(txtPatientName(1), a.Patient.FirstName.trimmed());
        setText(txtPatientName(2), a.Patient.MiddleName.trimmed());
    }
}

// The approver on file is shown, so a save without a new pick keeps it.
void frmCIFile::loadStoredApprover()
{
    // The left join keeps the row when the code has no matching user. Both names then become ''
    // and the joined name is a single space, which the trim below turns into an empty box.
    db::Recordset rs = SharedConnection().execute(
        Statement("Select m.CIApprovedBy, isnull(u.firstname, '') + ' ' + isnull(u.lastname, '') as "
                  "ApproveByName From Billing..tbZevaMaster m Left Join password..tbpasswordmain u On "
                  "u.employeeid = m.CIApprovedBy Where m.IDNum = ?", {AdmissionNumber}));
    if (rs.eof() || rs.text(QStringLiteral("CIApprovedBy")).trimmed().isEmpty())
        return;
    setText(txtApproved(0), rs.text(QStringLiteral("CIApprovedBy")).trimmed());
    setText(txtApproved(1), rs.text(QStringLiteral("ApproveByName")).trimmed());
}

// Code and name change together: a hit writes both from the search result, while a miss or an
// absent BillingServer clears both.
void frmCIFile::txtApproved_Validate()
{
    if (BillingServer && BillingServer->clsSearch.SearchApprovedBy(Text(txtApproved(0)).trimmed())) {
        setText(txtApproved(0), BillingServer->clsSearch.ApprovedBy);
        setText(txtApproved(1), BillingServer->clsSearch.ApproveByName);
    } else {
        setText(txtApproved(0), QString());
        setText(txtApproved(1), QString());
    }
}

void frmCIFile::cmdSave_Click()
{
    // An empty approver code leaves the one on file (the procedure keeps it).
    const db::Command sql =
        ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateRemarks"), {AdmissionNumber, Text(txtRemark), Text(txtApproved(0))});
    bool ok = true;
    {
        // The inner block ends the busy state before a message box opens, and ok carries the
        // result out of it.
        Hourglass busy;
        try {
            SharedConnection().execute(sql);
        } catch (const std::exception &) {
            ok = false;
        }
    }
    if (!ok) {
        MsgBox(QStringLiteral("There was an error in saving!"), Icon::Critical, QStringLiteral("Error"));
        // Leaves the form open with the entries intact, so the save can be tried again.
        return;
    }
    MsgBox(QStringLiteral("Data was successfully saved!"), Icon::Information, QStringLiteral("Notifiction"));
    unload();
}
