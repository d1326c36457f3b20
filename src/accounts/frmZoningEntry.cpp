/*
 * Shows one admission or out-patient visit and stores the zone picked for it. build() makes the
 * boxes and locks them, apart from the discharge date and the barangay search text; fill() loads
 * the visit, the patient and the bill totals and switches Save off. A barangay found by
 * txtBarangay_Validate switches Save on, and optOptions_Click then checks the entries and passes
 * them to one stored procedure in a transaction. AdmissionNumber and HospNum must be set before
 * fill() runs, since its look-ups start from them.
 */
#include "accounts/frmZoningEntry.h"

#include "accounts/AccountsCommon.h"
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

frmZoningEntry::frmZoningEntry()
{
    setKeyRules(EntryKeys | EscCloses);
}

void frmZoningEntry::build()
{
    setCaption(QStringLiteral("Zoning Entry"));
    setClientSize(10200, 5800);

    // captions and boxes run in parallel: entry i of one labels entry i of the other, and the
    // loop's bound of 7 must change with them.
    const char *captions[] = {"Admission #", "Account #", "Hosp. #", "Adm. Date", "Dcr. Date", "Hospital Bill",
                              "Medical Fee"};
    const char *boxes[] = {"txtIDNum",   "txtAccountNum",   "txtHospNum",   "txtAdmDate",
                           "txtDcrDate", "txtHospitalBill", "txtMedicalFee"};
    for (int i = 0; i < 7; ++i) {
        // The first four pairs form the left column, the rest the right one, with rows 360 apart.
        // For i = 5 (Hospital Bill) left is 5200 and top is 150 + 1 * 360 = 510, so its box starts
        // at 6450.
        const int left = i < 4 ? 120 : 5200;
        const int top = 150 + (i < 4 ? i : i - 4) * 360;
        add<QLabel>(QStringLiteral("lbl%1").arg(i), QString::fromLatin1(captions[i]), left, top + 30, 1200, 285);
        add<QLineEdit>(QString::fromLatin1(boxes[i]), left + 1250, top, 1800, 315);
    }
    setupDateBox(txtAdmDate);
    setupDateBox(txtDcrDate);
    txtHospitalBill->setAlignment(Qt::AlignRight);
    txtMedicalFee->setAlignment(Qt::AlignRight);
    txtHospitalBill->setToolTip(QString::fromLatin1(billing::HospitalChargesTip));
    txtMedicalFee->setToolTip(QString::fromLatin1(billing::FeesChargedTip));

    addNameAndAddress(1650);
    auto *fraB = add<QGroupBox>("fraBarangay", "Barangay", 120, 3850, 9960, 800);
    addAt<QLineEdit>("txtBarangay", 0, 120, 330, 2200, 315, fraB);
    add<QPushButton>("cmdFind", "...", 2340, 330, 360, 315, fraB);
    addAt<QLineEdit>("txtBarangay", 1, 2730, 330, 7100, 315, fraB);

    add<QLabel>("lblHint", "Type the LastName/Admission Number of the Patient or <ESC>/Close to exit", 120, 5000, 7150,
                285);
    auto *save = addAt<QPushButton>("optOptions", 0, "&Save", 7350, 4950, 1300, 420);
    auto *cancel = addAt<QPushButton>("optOptions", 1, "&Cancel", 8750, 4950, 1300, 420);
    save->setFlat(true);
    cancel->setFlat(true);
    // Without these two lines, leaving the search box for Cancel would first run the barangay
    // search, and a click on cmdFind would run it twice.
    setCausesValidation(cancel, false);
    setCausesValidation(cmdFind, false);

    // The discharge date and the barangay search text are what the user types.
    for (QLineEdit *e : window()->findChildren<QLineEdit *>())
        if (e != txtDcrDate.get() && e != txtBarangay(0)) {
            // findChildren also reaches boxes inside the group box, so txtBarangay(1) is locked
            // too. The loop has to stay after the last box is added, or a later one would remain
            // open to typing.
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }

    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
    onClick(cmdFind, [this] {
        // The button runs the same search as leaving the box does; the local cancel flag is needed
        // only for the call and is not read afterwards.
        SetFocus(txtBarangay(0));
        bool cancel = false;
        txtBarangay_Validate(cancel);
    });
    onValidate(txtBarangay(0), [this](bool &Cancel) { txtBarangay_Validate(Cancel); });
}

void frmZoningEntry::fill()
{
    // Save is off for each newly shown visit until a search finds a barangay.
    setEnabled(optOptions(0), false);
    setText(txtIDNum, AdmissionNumber);
    if (db::isInPatientNumber(AdmissionNumber)) {
        if (Admission && Admission->OpenAdmission(AdmissionNumber, HospNum)) {
            const clsAdmission &a = *Admission;
            setText(txtAccountNum, a.Account.AccountNumber);
            // A visit without a valid admission date shows today's date; the discharge date gets
            // no such substitute.
            setBoxDate(txtAdmDate, a.AdmissionDate.isValid() ? a.AdmissionDate.date() : Today());
            setBoxDate(txtDcrDate, a.DischargeDate.date());
            showPatient(a.Patient, a.Patient.HospitalNumber);
        }
    } else {
        bool open = false;
        try {
            open = PatientClass && PatientClass->clsoutpatient->OpenOutPatient(AdmissionNumber);
        } catch (const std::exception &) {
            open = false; // the component's error counts as not found
        }
        if (open) {
            const clsOutPatientVisit &o = *PatientClass->clsoutpatient;
            setText(txtAccountNum, o.Account.AccountNumber);
            setBoxDate(txtAdmDate, o.AdmissionDate.isValid() ? o.AdmissionDate.date() : Today());
            setBoxDate(txtDcrDate, o.DischargeDate.date());
        }
    }
    // Runs after either branch, so the patient master's details replace those the admission gave.
    // For an out-patient visit this is the only place that shows the patient.
    if (PatientSearch && PatientSearch->Patientmaster) {
        clsPatient &m = *PatientSearch->Patientmaster;
        m.LoadPatient(HospNum);
        showPatient(m, m.HospitalNumber);
    }
    if (BillingServer) {
        // optOptions_Click later sends the texts of these two boxes as they stand; the totals are
        // not fetched again at saving.
        setText(txtHospitalBill, BillingServer->HospitalBill(AdmissionNumber).toText(2));
        setText(txtMedicalFee, BillingServer->MedicalFee(AdmissionNumber).toText(2));
    }
}

void frmZoningEntry::txtBarangay_Validate(bool &Cancel)
{
    Q_UNUSED(Cancel) // the pick never holds the focus
    if (BillingServer && BillingServer->clsSearch.SearchBarangay(Text(txtBarangay(0)).trimmed())) {
        // The typed search text gives way to the zone, so it is the zone that gets saved, while
        // box 1 only displays the barangay's name.
        setText(txtBarangay(0), BillingServer->clsSearch.Zone);
        setText(txtBarangay(1), BillingServer->clsSearch.Barangay);
        setEnabled(optOptions(0), true);
    } else {
        // A failed search empties both boxes but leaves Save as it was. After an earlier hit Save
        // is still enabled, and the blank check in optOptions_Click is what stops the saving.
        setText(txtBarangay(0), QString());
        setText(txtBarangay(1), QString());
    }
}

void frmZoningEntry::optOptions_Click(int Index)
{
    if (Index == 1) {
        confirmExit();
        return;
    }
    if (Text(txtBarangay(0)).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter patient's barangay!"), Icon::Information, QStringLiteral("Warning"));
        SetFocus(txtBarangay(0));
        return;
    }
    // A blank discharge date is accepted; only a filled box that does not hold a valid date is
    // refused.
    if (!IsBlankDate(txtDcrDate) && !BoxDate(txtDcrDate).isValid()) {
        MsgBox(QStringLiteral("Please enter a valid Discharge date!"), Icon::Critical, QStringLiteral("Warning"));
        SetFocus(txtDcrDate);
        return;
    }
    // The procedure takes its arguments by position: admission, zone, discharge date, hospital
    // bill, medical fee.
    const db::Command sql = ProcCall(QStringLiteral("Billing..sp_ZEVA_SaveZoning"))
                            .arg(m_shownAdm)
                            .gap(QStringLiteral(",  "))
                            .arg(Text(txtBarangay(0)))
                            .arg(BoxDate(txtDcrDate))
                            .gap(QStringLiteral(",   "))
                            .arg(Text(txtHospitalBill))
                            .arg(Text(txtMedicalFee));
    db::Connection &c = SharedConnection();
    bool ok = false;
    {
        // The inner block ends the busy pointer before the success message waits for the user.
        Hourglass busy;
        ok = forms::SaveInTransaction(
            c, {QStringLiteral("There was an error in saving the data!"), QStringLiteral("Error"), Icon::Critical, false},
            [&] { c.execute(sql); });
    }
    // After a failed save the window stays open with its entries, so the user can try again.
    if (!ok)
        return;
    MsgBox(QStringLiteral("Data successfully saved!"), Icon::Information, QStringLiteral("Notification"));
    unload();
}
