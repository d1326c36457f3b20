/*
 * Shows one visit read-only and lets the user type a single value, the new payer account. fill()
 * loads the visit, txtAccount_Validate() checks the typed code, and save() writes it and then
 * refreshes the receivable. m_verified links these steps: the check sets it, while typing or
 * loading another visit clears it, and save() refuses to run without it. m_checking marks the text
 * changes made by the check itself, so that they do not count as typing.
 */
#include "accounts/frmUpDateAccountNum.h"

#include "accounts/AccountsCommon.h"
#include "app/AppGlobals.h"
#include "lookup/search/frmSearcher.h"
#include "platform/db/ServerProblem.h"
#include "platform/components/registry/Components.h"
#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/ProcCall.h"

#include <QGroupBox>
#include <QLabel>

using namespace forms;
using namespace accounts;

frmUpDateAccountNum::frmUpDateAccountNum()
{
    setKeyRules(EntryKeys | EscCloses | TextAndButtonsOnly);
}

void frmUpDateAccountNum::build()
{
    setCaption(QStringLiteral("Account Number Update"));
    setClientSize(10200, 6900);

    add<QLabel>("lblHosp", "Hosp. #", 120, 150, 800, 285);
    add<QLineEdit>("txtHospNum", 920, 120, 1200, 315);
    add<QLabel>("lblAcct", "Account #", 2200, 150, 950, 285);
    add<QLineEdit>("txtAccountNum", 3150, 120, 1200, 315);
    add<QLabel>("lblNew", "New Acct. #", 4500, 150, 1150, 285);
    addAt<QLineEdit>("txtAccount", 0, 5650, 120, 1200, 315);
    // Without this, clicking the button would first run the validation of the account box being
    // left, and then the button's own handler would run the same check again.
    setCausesValidation(add<QPushButton>("cmdBuild", "...", 6870, 120, 360, 315), false);
    addAt<QLineEdit>("txtAccount", 1, 7260, 120, 2820, 315);

    auto *fraG = add<QGroupBox>("fraGuarantor", "Responsible for the Patient's Account ", 120, 600, 6200, 2000);
    const char *gCaptions[] = {"Name", "Address", "Tel. #", "Employer", "Emp. Add."};
    for (int i = 0; i < 5; ++i) {
        add<QLabel>(QStringLiteral("lblG%1").arg(i), QString::fromLatin1(gCaptions[i]), 120, 300 + i * 330, 900, 285,
                    fraG);
        // The index is the contract with fill(): 0 name, 1 address, 2 telephone, 3 employer, 4
        // employer address. The last box starts at 270 + 4 * 330 = 1590 and ends at 1905, inside
        // the frame's height of 2000.
        addAt<QLineEdit>("txtGuarantor", i, 1050, 270 + i * 330, 5000, 315, fraG);
    }
    auto *fraO = add<QGroupBox>("fraOther", "Other Info", 6440, 600, 3640, 2000);
    const char *oCaptions[] = {"Room #", "Adm #", "Adm. Date", "Dcr. Date", "Company"};
    const char *oBoxes[] = {"txtRoom", "txtIDNum", "txtAdmDate", "txtDcrDate", "txtCompany"};
    // Captions and box names are paired by position, so both arrays must be changed together.
    for (int i = 0; i < 5; ++i) {
        add<QLabel>(QStringLiteral("lblO%1").arg(i), QString::fromLatin1(oCaptions[i]), 120, 300 + i * 330, 990, 285,
                    fraO);
        add<QLineEdit>(QString::fromLatin1(oBoxes[i]), 1130, 270 + i * 330, 2400, 315, fraO);
    }
    setupDateBox(txtAdmDate);
    setupDateBox(txtDcrDate);

    // Has to come before the read-only loop below, which reaches only boxes that already exist.
    // The frames above end at 600 + 2000 = 2600.
    addNameAndAddress(2700);

    add<QLabel>("lblHint", "Type the LastName / Hospital Number of the Patient or <ESC>/Close to exit", 120, 5050,
                6800, 285);
    auto *save = addAt<QPushButton>("optOptions", 0, "&Save", 7100, 5000, 1400, 420);
    auto *cancel = addAt<QPushButton>("optOptions", 1, "&Cancel", 8600, 5000, 1400, 420);
    save->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);
    setClientSize(10200, 5600);

    // Only the new account can be typed; everything else is shown.
    for (QLineEdit *e : window()->findChildren<QLineEdit *>())
        if (e != txtAccount(0)) {
            e->setReadOnly(true);
            // Keeps Tab and mouse clicks away from the shown boxes. Read-only stops typing only,
            // so fill() can still set their text.
            e->setFocusPolicy(Qt::NoFocus);
        }

    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
    onClick(cmdBuild, [this] {
        SetFocus(txtAccount(0));
        // The result is dropped here: the button has already put the focus on the account box, so
        // there is no move to cancel.
        bool cancel = false;
        txtAccount_Validate(cancel);
    });
    onValidate(txtAccount(0), [this](bool &Cancel) { txtAccount_Validate(Cancel); });
    // Any edit after a successful check makes the account unverified again, so a checked code
    // cannot be altered and then saved.
    onChange(txtAccount(0), [this] {
        if (!m_checking)
            m_verified = false;
    });
}

// Takes one of three paths by AdmissionNumber: "NEW" shows just the two numbers, an in-patient
// number is read through Admission, and anything else is tried as an out-patient visit. A visit
// that cannot be opened ends the fill early.
void frmUpDateAccountNum::fill()
{
    Hourglass busy;
    // An account accepted for the previously shown visit must not count for this one.
    m_verified = false;
    setText(txtHospNum, HospNum);
    setText(txtIDNum, AdmissionNumber);
    if (AdmissionNumber == QLatin1String("NEW"))
        return;
    if (db::isInPatientNumber(AdmissionNumber)) {
        if (!Admission || !Admission->OpenAdmission(AdmissionNumber, HospNum))
            return;
        const clsAdmission &a = *Admission;
        setText(txtGuarantor(0), a.Guarantor.GuarantorName.trimmed());
        setText(txtGuarantor(1), a.Guarantor.GuarantorAddress.trimmed());
        setText(txtGuarantor(2), a.Guarantor.GuarantorTelNumber.trimmed());
        setText(txtGuarantor(3), a.Guarantor.GuarantorEmployer.trimmed());
        // A missing admission date is shown as today; the discharge date gets no such substitute.
        setBoxDate(txtAdmDate, a.AdmissionDate.isValid() ? a.AdmissionDate.date() : Today());
        setBoxDate(txtDcrDate, a.DischargeDate.date());
        setText(txtRoom, a.Room.RoomId);
        showPatient(a.Patient, a.Patient.HospitalNumber);
        // The current account and company come from this procedure and not from the admission
        // object. Without a row, both boxes are left as they are.
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadAccountNumFromtbPatient"), {AdmissionNumber}));
        if (!rs.eof()) {
            setText(txtAccountNum, rs.text(QStringLiteral("AccountNum")));
            setText(txtCompany, rs.text(QStringLiteral("Company")).trimmed());
        }
        return;
    }
    bool open = false;
    try {
        // A null PatientClass gives false, the same result as a visit that is not found.
        open = PatientClass && PatientClass->clsoutpatient->OpenOutPatient(AdmissionNumber);
    } catch (const std::exception &) {
        open = false; // the component's error counts as not found
    }
    if (!open)
        return;
    const clsOutPatientVisit &o = *PatientClass->clsoutpatient;
    setBoxDate(txtAdmDate, o.AdmissionDate.isValid() ? o.AdmissionDate.date() : Today());
    setBoxDate(txtDcrDate, o.DischargeDate.date());
    db::Recordset rs = SharedConnection().execute(
        ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadOutPatientGuarantor"), {AdmissionNumber}));
    if (!rs.eof()) {
        // Column order follows the txtGuarantor indexes, so "EmployerAddress" goes to box 4.
        const char *cols[] = {"GuarantorName", "GuarantorAddress", "GuarantorTelNum", "GuarantorEmployer",
                              "EmployerAddress"};
        for (int i = 0; i < 5; ++i)
            setText(txtGuarantor(i), rs.text(QString::fromLatin1(cols[i])).trimmed());
        setText(txtAccountNum, rs.text(QStringLiteral("AccountNum")).trimmed());
        setText(txtCompany, rs.text(QStringLiteral("Company")).trimmed());
    }
    if (PatientSearch && PatientSearch->Patientmaster) {
        clsPatient &m = *PatientSearch->Patientmaster;
        m.LoadPatient(HospNum);
        // If the loaded record carries no hospital number, the one handed to the form is shown.
        showPatient(m, m.HospitalNumber.isEmpty() ? HospNum : m.HospitalNumber);
    }
}

// Accepts the patient's own hospital number as a personal account, or else a code that the company
// search finds. Any other input empties both boxes and cancels the move out of the box. It runs on
// leaving the box and from the "..." button.
void frmUpDateAccountNum::txtAccount_Validate(bool &Cancel)
{
    m_checking = true;
    const QString code = Text(txtAccount(0));
    // With hospital number 1234, typing 1234 gives PERSONAL without a company search. The empty
    // test matters because two empty boxes would also be equal.
    if (!code.isEmpty() && code == Text(txtHospNum)) {
        setText(txtAccount(1), QStringLiteral("PERSONAL"));
        m_verified = true;
    } else if (BillingServer && BillingServer->clsSearch.SearchCompany(code.trimmed())) {
        // The typed code is replaced by the one the search returned, so save() sends that form of
        // it.
        setText(txtAccount(0), BillingServer->clsSearch.CompanyCode);
        setText(txtAccount(1), BillingServer->clsSearch.CompanyName);
        m_verified = true;
    } else {
        setText(txtAccount(0), QString());
        setText(txtAccount(1), QString());
        m_verified = false;
        MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
        Cancel = true;
    }
    // Reached by every branch; if it stayed true, later typing would no longer clear m_verified.
    m_checking = false;
}

// Returns true once the account change is saved, even if the receivable refresh afterwards fails.
// Each false return comes after a message and leaves the account unchanged.
bool frmUpDateAccountNum::save()
{
    // A payer is replaced only by an account that passed the check.
    if (!m_verified || Text(txtAccount(0)).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter a valid new account number!"), Icon::Exclamation,
               QStringLiteral("Warning"));
        SetFocus(txtAccount(0));
        return false;
    }
    // The visit on show decides what is written. The one copy serves the update, the messages and
    // the receivable refresh, so they all name the same visit.
    const QString idNum = m_shownAdm;
    const QString emp = EmployeeCode;
    db::Connection &c = SharedConnection();
    int updated = 0;
    // Separates "the call ran but matched nothing" from a real error, since SaveInTransaction
    // returns false for both.
    bool nothingUpdated = false;
    bool saved = false;
    QString why;
    {
        Hourglass busy;
        // Nothing updated: whatever the call wrote is undone.
        struct NothingUpdated {};
        saved = forms::SaveInTransaction(c, &why, [&] {
            db::Recordset rs = c.execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateAccountNum"))
                                             .arg(idNum)
                                             .gap(QStringLiteral(",  "))
                                             .arg(Text(txtAccount(0)).trimmed())
                                             .arg(emp));
            // No result row counts as zero updates.
            updated = rs.eof() ? 0 : rs.value(QStringLiteral("Updated")).toInt();
            if (updated <= 0) {
                nothingUpdated = true;
                // Leaving the lambda by exception is what makes the transaction roll back. With
                // Updated = 0, saved is false and nothingUpdated true, so the error branch below
                // is skipped and the "not on file" message appears.
                throw NothingUpdated{};
            }
        });
    }
    if (!saved && !nothingUpdated) {
        // The server says why (an open statement the visit is on, named).
        const QString problem = db::ServerProblem(why);
        MsgBox(QStringLiteral("There was an error in saving the data!")
                   + (problem.isEmpty() ? QString() : QStringLiteral("\n\n") + problem)
                   + QStringLiteral("\n\nThe account number was not changed."),
               Icon::Critical, QStringLiteral("Error"));
        return false;
    }
    if (updated == 0) {
        MsgBox(QStringLiteral("Nothing was updated: admission %1 is not on file.").arg(idNum), Icon::Exclamation,
               QStringLiteral("Warning"));
        return false;
    }
    // Runs after the transaction has finished, so a failure here can no longer undo the account
    // change. It is therefore reported as a warning and the save still counts as done.
    try {
        c.execute(ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"))
                      .arg(idNum)
                      .arg(ProcArg::null())
                      .gap(QStringLiteral(" ,"))
                      .arg(emp));
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The account number was changed, but the receivable could not be refreshed:\n")
                   + QString::fromUtf8(e.what()),
               Icon::Exclamation, QStringLiteral("Warning"));
    }
    return true;
}

void frmUpDateAccountNum::optOptions_Click(int Index)
{
    // Index 1 is Cancel; the other button, index 0, goes on to save.
    if (Index == 1) {
        confirmExit();
        return;
    }
    // A failed save keeps the form open with its entries, so the user can correct the account and
    // try again.
    if (!save())
        return;
    // Needs m_shownAdm, so it comes before the form is unloaded.
    RefreshSearchedAdmission(m_shownAdm);
    MsgBox(QStringLiteral("Data successfully saved!"), Icon::Information, QStringLiteral("Notification"));
    unload();
}
