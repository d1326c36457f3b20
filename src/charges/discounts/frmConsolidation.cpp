/*
 * Merges the charges of an out-patient visit into an in-patient admission. Form_Load shows the
 * admission named by AdmissionNumber and HospNum, which must be set before it runs;
 * cmdSearch_Click lets the clerk pick the visit, then fills its panel, charge list and totals and
 * enables Consolidate. The text boxes double as state: the later steps read the visit number, the
 * admission number and the amounts back from them. cmdOptions_Click runs the checks and asks for
 * confirmation, and ConsolidateCharges reads the totals again before calling the procedure that
 * does the merge.
 */
#include "charges/discounts/frmConsolidation.h"

#include "app/AppGlobals.h"
#include "app/ModZEVA.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ProcCall.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;

namespace {

// Uses the signed-in user's code, or the global EmployeeCode when there is no user object.
QString employeeCode() { return CurrentUser ? CurrentUser->employeecode : EmployeeCode; }

// An invalid date shows as an empty box, as for an admission with no discharge date yet.
QString dateText(const QDateTime &d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

// A blank account number leaves the company name alone, with no stray dash in front.
QString companyText(const clsAccountInfo &a)
{
    return a.AccountNumber.trimmed().isEmpty() ? a.Company : a.AccountNumber + QStringLiteral(" - ") + a.Company;
}


// Text that does not parse as an amount counts as zero, so an empty box neither stops a sum nor
// passes the zero check in cmdOptions_Click.
Currency boxValue(const QLineEdit *e) { return Currency::fromText(e->text().trimmed()).value_or(Currency()); }

// The confinement-bill procedure of a visit, by the form of its number.
ProcCall totalsCommand(const QString &visit)
{
    // The prefix is tested before the suffix, so a number that starts with P and ends with B takes
    // this procedure.
    if (visit.startsWith(QLatin1Char('P')))
        return ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill_AVMS")).gap(QString()).arg(visit);
    // The suffix picks the name only: both run one body, which tells the
    // visit by the in-patient test itself.
    if (visit.endsWith(QLatin1Char('B')))
        return ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill_OutPatient")).gap(QString()).arg(visit);
    return ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill"), {visit});
}

} // namespace

// Creates the controls that the other methods reach by name or by index. The panels must exist
// before the tooltips, the search button and the hidden box are added, because those use the
// panels' controls or frames.
void frmConsolidation::build()
{
    setCaption(QStringLiteral("Consolidation"));
    setClientSize(11400, 8160);

    const QString title = QStringLiteral("  Consolidation of In patient and OPD Charges");
    addShadowedTitle(title, 120, 60, 11100);

    auto readOnly = [](QLineEdit *e, bool right = false) {
        e->setReadOnly(true);
        if (right)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    };
    auto *px = add<QGroupBox>("fraPatient", "Patient's Info", 120, 600, 11160, 1020);
    add<QLabel>("lblHospNum", "Hospital #", 120, 300, 1000, 285, px);
    readOnly(add<QLineEdit>("txtHospNum", 120, 580, 1200, 315, px));
    const char *names[] = {"Last Name", "First Name", "Middle Name"};
    // Each name column is 2100 further right: 1440, 3540 and 5640. The last box ends at 7640, just
    // short of the birth date at 7800.
    for (int i = 0; i < 3; ++i) {
        add<QLabel>(QStringLiteral("lblPxName%1").arg(i), QString::fromLatin1(names[i]), 1440 + i * 2100, 300, 2000, 285, px);
        readOnly(addAt<QLineEdit>("txtPxName", i, 1440 + i * 2100, 580, 2000, 315, px));
    }
    add<QLabel>("lblBirthDate", "Birth Date", 7800, 300, 1200, 285, px);
    readOnly(add<QLineEdit>("txtBirthDate", 7800, 580, 1200, 315, px));
    add<QLabel>("lblAge", "Age", 9100, 300, 600, 285, px);
    readOnly(add<QLineEdit>("txtAge", 9100, 580, 600, 315, px), true);
    add<QLabel>("lblSex", "Sex", 9840, 300, 600, 285, px);
    // The sex buttons are display only, like the read-only boxes; ShowPatientInfo sets them.
    addAt<QRadioButton>("optSex", 0, "M", 9840, 580, 560, 315, px)->setEnabled(false);
    addAt<QRadioButton>("optSex", 1, "F", 10420, 580, 560, 315, px)->setEnabled(false);

    struct Box {
        const char *caption;
        const char *name;
    };
    // Both panels share this layout. The position in the array decides the look of a box: entry 0
    // is the short visit number, entries 5 to 7 are short, right-aligned amounts, and the rest are
    // wide. Reordering the entries would therefore change their format. The array reference
    // accepts exactly eight entries, so a missing one does not compile.
    auto panel = [&](const char *frameName, const char *caption, int left, const Box (&boxes)[8]) {
        auto *f = add<QGroupBox>(frameName, caption, left, 1740, 5520, 3120);
        for (int i = 0; i < 8; ++i) {
            // Rows are 345 apart, so the first amount, entry 5, sits at 300 + 5 * 345 = 2025.
            const int top = 300 + i * 345;
            add<QLabel>(QString::fromLatin1(boxes[i].name) + QStringLiteral("Caption"), QString::fromLatin1(boxes[i].caption), 120,
                        top + 30, 1300, 285, f);
            const bool amount = i >= 5;
            const bool id = i == 0;
            readOnly(add<QLineEdit>(QString::fromLatin1(boxes[i].name), 1440, top, amount || id ? 1800 : 3900, 315, f), amount);
        }
        return f;
    };
    const Box in[8] = {{"Adm #", "txtIDNum"},         {"Adm. Date", "txtAdmDate"},     {"Dcr. Date", "txtDcrDate"},
                       {"Billing. Date", "txtBillingDate"}, {"Company", "txtCompany"}, {"Hosp Bill", "txtHospitalBill"},
                       {"Med Fee", "txtMedicalFee"},   {"Total Bill", "txtTotalBill"}};
    const Box out[8] = {{"Adm #", "txtOPDID"},           {"Adm. Date", "txtOPDAdmDate"},  {"Dcr. Date", "txtOPDDcrDate"},
                        {"Billing. Date", "txtOPDBillingDate"}, {"Company", "txtOPDCompany"}, {"Hosp Bill", "txtOPDHospBill"},
                        {"Med Fee", "txtOPDMedFee"},      {"Total Bill", "txtOPDTotalBill"}};
    panel("fraInPatient", "In Patient", 120, in);
    auto *opd = panel("fraOutPatient", "Out Patient", 5760, out);
    // Fits beside the visit number, whose box ends at 1440 + 1800 = 3240.
    auto *search = add<QPushButton>("cmdSearch", "...", 3300, 300, 420, 315, opd);
    search->setToolTip(QStringLiteral("Pick the out-patient visit to consolidate"));
    // The boxes show what was charged; the consolidation moves charges.
    for (QLineEdit *e : {static_cast<QLineEdit *>(txtHospitalBill), static_cast<QLineEdit *>(txtOPDHospBill)})
        e->setToolTip(QString::fromLatin1(billing::HospitalChargesTip));
    for (QLineEdit *e : {static_cast<QLineEdit *>(txtMedicalFee), static_cast<QLineEdit *>(txtOPDMedFee)})
        e->setToolTip(QString::fromLatin1(billing::FeesChargedTip));
    // Never shown to the clerk: LoadOPDTotals stores a figure of the visit here and
    // cmdOptions_Click reads it in its zero check.
    auto *hidden = add<QLineEdit>("txtTotalPayment", 3840, 300, 1200, 315, opd);
    hidden->setVisible(false);

    auto *list = add<QGroupBox>("fraList", "List of OPD Charges", 120, 4980, 11160, 2460);
    add<FlexGrid>("grdList", 120, 300, 10920, 2040, list);

    auto *consolidate = addAt<QPushButton>("cmdOptions", 0, "&Consolidate", 8460, 7560, 1300, 420);
    // Stays disabled until cmdSearch_Click has loaded a visit.
    consolidate->setEnabled(false);
    addAt<QPushButton>("cmdOptions", 1, "&Close", 9900, 7560, 1300, 420);

    onClick(search, [this] { cmdSearch_Click(); });
    // Both buttons share one handler, which tells them apart by index: 0 consolidates, 1 closes.
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
}

// When the admission cannot be opened, the window still comes up, with zero amounts and an empty
// txtIDNum. cmdOptions_Click relies on that empty box to refuse the consolidation.
void frmConsolidation::Form_Load()
{
    Hourglass busy;
    OPDBalance = OPDProfFee = Currency();
    for (QLineEdit *e : {static_cast<QLineEdit *>(txtHospitalBill), static_cast<QLineEdit *>(txtMedicalFee),
                         static_cast<QLineEdit *>(txtTotalBill), static_cast<QLineEdit *>(txtOPDHospBill),
                         static_cast<QLineEdit *>(txtOPDMedFee), static_cast<QLineEdit *>(txtOPDTotalBill)})
        e->setText(QStringLiteral("0.00"));
    if (OpenInPatient()) {
        txtHospNum->setText(HospNum);
        txtIDNum->setText(AdmissionNumber);
        ShowInPatientInfo();
        // Runs after ShowInPatientInfo on purpose: the names from the patient master replace those
        // taken from the admission, which remain when no master is at hand.
        ShowPatientInfo();
        txtMedicalFee->setText(AmountText(BillingServer->MedicalFee(AdmissionNumber)));
        txtHospitalBill->setText(AmountText(BillingServer->HospitalBill(AdmissionNumber)));
        // Adds what the two boxes show, so both must be filled first: 1,500.00 and 8,250.00 give
        // 9,750.00.
        txtTotalBill->setText(AmountText(boxValue(txtMedicalFee) + boxValue(txtHospitalBill)));
    }
    // The clerk's next step is picking the visit.
    cmdSearch->setFocus();
}

// False also when there is no admission object at all, so a true result lets ShowInPatientInfo use
// Admission without a test.
bool frmConsolidation::OpenInPatient()
{
    return Admission && Admission->OpenAdmission(AdmissionNumber, HospNum);
}

void frmConsolidation::ShowInPatientInfo()
{
    txtAdmDate->setText(dateText(Admission->AdmissionDate));
    txtDcrDate->setText(dateText(Admission->DischargeDate));
    txtBillingDate->setText(dateText(Admission->BillingDate));
    txtCompany->setText(companyText(Admission->Account));
    // With no hospital number the name boxes are left as they are.
    if (!HospNum.isEmpty()) {
        txtPxName(0)->setText(Admission->Patient.LastName);
        txtPxName(1)->setText(Admission->Patient.FirstName);
        txtPxName(2)->setText(Admission->Patient.MiddleName);
    }
}

// Called from Form_Load and again after each search. It loads the shared patient master object
// with HospNum, so whatever that object held before is replaced.
void frmConsolidation::ShowPatientInfo()
{
    if (!PatientSearch || !PatientSearch->Patientmaster)
        return;
    clsPatient &p = *PatientSearch->Patientmaster;
    p.LoadPatient(HospNum);
    txtHospNum->setText(HospNum);
    // Without a number there is no patient to show; the number box has just been emptied and the
    // other boxes keep their text.
    if (HospNum.isEmpty())
        return;
    txtHospNum->setText(p.HospitalNumber);
    txtPxName(0)->setText(p.LastName.trimmed());
    txtPxName(1)->setText(p.FirstName.trimmed());
    txtPxName(2)->setText(p.MiddleName.trimmed());
    txtBirthDate->setText(dateText(p.BirthDate));
    // An age of 0 is ambiguous: with a valid birth date it is an infant and shows 0, without one
    // the age is unknown and the box stays blank.
    txtAge->setText(p.Age == 0 && !p.BirthDate.isValid() ? QString() : QString::number(p.Age));
    // An exact F marks the second button; any other value, blank included, marks the first.
    optSex(0)->setChecked(p.Sex != QLatin1String("F"));
    optSex(1)->setChecked(p.Sex == QLatin1String("F"));
}

// A missing object, a visit that does not open and a standard exception from the opening all come
// back as false, so the search can go on to the charges without the visit's dates and company.
bool frmConsolidation::OpenOPDVisit()
{
    try {
        return PatientClass && PatientClass->clsoutpatient && PatientClass->clsoutpatient->OpenOutPatient(txtOPDID->text());
    } catch (const std::exception &) {
        return false;
    }
}

// Uses the visit object without testing it, so it may be called only after OpenOPDVisit has
// returned true.
void frmConsolidation::ShowOutPatientInfo()
{
    const clsOutPatientVisit &v = *PatientClass->clsoutpatient;
    txtOPDAdmDate->setText(dateText(v.AdmissionDate));
    txtOPDDcrDate->setText(dateText(v.DischargeDate));
    txtOPDBillingDate->setText(dateText(v.BillingDate));
    txtOPDCompany->setText(companyText(v.Account));
}

// Takes the rows of the visit in txtOPDID, turns dates and amounts into display text, and only
// then hands them to the grid. Widths, headings and alignment follow the binding because they
// depend on the columns it produced.
void frmConsolidation::LoadOPDChargesList()
{
    FlexGrid *g = grdList;
    g->Clear();
    g->setCols(6);
    db::Recordset rs = SharedConnection().execute(ProcCall(QStringLiteral("BILLING..sp_BILLING_LoadOPDCharges"), {txtOPDID->text()}));
    QStringList columns;
    srv::Rows rows;
    // With no result set the columns and rows stay empty, and the grid is bound to nothing instead
    // of keeping the previous visit's charges.
    if (const srv::ResultSet *set = rs.currentSet()) {
        columns = set->columns;
        rows = set->rows;
    }
    // Dates as the clerk reads them, amounts with their cents.
    const int date = int(columns.indexOf(QStringLiteral("TransDate")));
    // A column that the result lacks gives -1, and the steps for it below are skipped.
    const int amount = int(columns.indexOf(QStringLiteral("Amount")));
    for (srv::RowRef row : rows) {
        if (date >= 0 && date < row.size()) {
            // The T between date and time becomes a blank and anything past the seconds is cut:
            // 2024-03-05T08:30:00.000 becomes 2024-03-05 08:30:00 and shows as 03/05/2024. A value
            // that does not parse keeps its own text.
            const auto d = ParseDateText(row[date].toString().replace(QLatin1Char('T'), QLatin1Char(' ')).left(19));
            row[date] = d ? d->toString(QStringLiteral("MM/dd/yyyy")) : row[date].toString();
        }
        if (amount >= 0 && amount < row.size())
            row[amount] = AmountText(Currency::fromVariant(row[amount]));
    }
    g->setDataSource(columns, rows);
    // Wide enough for a whole date and a six-figure amount, with no sideways scrolling.
    static const int widths[] = {1, 1200, 2000, 1000, 700, 600, 3800, 1300};
    // Bounded by the grid and by the eight widths, so a result with fewer or more columns cannot
    // run past either.
    for (int c = 0; c < g->Cols() && c < 8; ++c)
        g->setColWidth(c, widths[c]);
    static const char *const headers[] = {"", "Date", "Department", "Ref. No.", "Code", "Qty", "Description", "Amount"};
    // The headings fit one exact layout, the fixed column and seven data columns; with any other
    // count they could name the wrong column, so they are not applied.
    if (g->Cols() == 8)
        for (int c = 1; c < 8; ++c)
            g->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    // The index counts result columns, while the grid puts its fixed columns first: with one fixed
    // column, result column 6 is grid column 7.
    if (amount >= 0)
        g->setColAlignment(g->FixedCols() + amount, FlexGrid::AlignRightCenter);
}

// Sets OPDBalance and OPDProfFee, the two parts of the amount that ConsolidateCharges sends. It
// runs when a visit is picked and again just before the merge.
void frmConsolidation::LoadOPDTotals()
{
    db::Recordset rs = SharedConnection().execute(totalsCommand(txtOPDID->text()));
    if (rs.eof()) {
        // A visit without figures has nothing of another visit's to show.
        txtTotalPayment->setText(QStringLiteral("0.00"));
        OPDBalance = OPDProfFee = Currency();
        return;
    }
    // Each figure is rounded to the cent before the subtraction, so the balance is a whole number
    // of cents: a bill of 1000.005 becomes 1000.01, and less 400 paid leaves 600.01.
    const Currency hospital = Currency::fromVariant(rs.value(QStringLiteral("HospitalBill"))).roundedHalfAwayFromZero(2);
    const Currency paid = Currency::fromVariant(rs.value(QStringLiteral("TotalPayment"))).roundedHalfAwayFromZero(2);
    // The box takes the hospital bill; the payment enters OPDBalance alone.
    txtTotalPayment->setText(AmountText(hospital));
    OPDBalance = hospital - paid;
    OPDProfFee = Currency::fromVariant(rs.value(QStringLiteral("ProfFee"))).roundedHalfAwayFromZero(2);
}

// The visit number goes into its box first, because opening the visit, the charge list and the
// totals all read it from there. Leaving the search without a choice disables Consolidate, even
// when an earlier visit is still on display.
void frmConsolidation::cmdSearch_Click()
{
    if (!BillingServer || !BillingServer->clsSearch.SearchOPDForConsolidation(HospNum)) {
        cmdOptions(0)->setEnabled(false);
        return;
    }
    Hourglass busy;
    txtOPDID->setText(BillingServer->clsSearch.IDNum);
    if (OpenOPDVisit())
        ShowOutPatientInfo();
    ShowPatientInfo();
    LoadOPDChargesList();
    LoadOPDTotals();
    txtOPDMedFee->setText(AmountText(BillingServer->MedicalFee(txtOPDID->text())));
    txtOPDHospBill->setText(AmountText(BillingServer->HospitalBill(txtOPDID->text())));
    txtOPDTotalBill->setText(AmountText(boxValue(txtOPDMedFee) + boxValue(txtOPDHospBill)));
    // Reached only when every load above came through without an exception.
    cmdOptions(0)->setEnabled(true);
}

// The parameter Admission is the admission's number and hides the member of the same name. A
// standard exception is turned into a false result with its text in REASON, so the caller can show
// it; REASON is untouched on success.
bool frmConsolidation::ConsolidateCharges(const QString &Admission, const QString &OPDNumber, QString &reason)
{
    Hourglass busy;
    try {
        // Reads the figures again, so the amount follows payments or charges entered since the
        // visit was picked. A fee of 2000 and a balance of 600.01 send 2600.01.
        LoadOPDTotals();
        const Currency amount = OPDProfFee + OPDBalance;
        SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_BILLING_Consolidate"), {Admission, OPDNumber})
                                       .gap(QStringLiteral(","))
                                       .arg(HospNum)
                                       .arg(amount.toString())
                                       .arg(employeeCode()));
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// The checks run from those on the boxes to the pending-request check, and the question comes
// last, so the clerk is not asked to confirm something that would then be refused. Each refusal
// leaves the window open.
void frmConsolidation::cmdOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    // Both figures must be zero to refuse: the total on display, and the hospital bill that
    // LoadOPDTotals stored. A visit with either one can go on.
    if (boxValue(txtOPDTotalBill).isZero() && boxValue(txtTotalPayment).isZero()) {
        MsgBox(QStringLiteral("Sorry! You can't consolidate zero amount"), Icon::Critical);
        return;
    }
    // The admission was not found: there is nothing to merge into.
    if (txtIDNum->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Admission %1 could not be opened; nothing was consolidated.").arg(AdmissionNumber),
               Icon::Critical);
        return;
    }
    if (HasPendingRequests(txtOPDID->text())) {
        MsgBox(QStringLiteral("Out Patient Bill has pending requests.\nPlease call the concerned DEPARTMENTS to "
                              "CHARGE/CANCEL any pending requests\nbefore proceeding with the consolidation."),
               Icon::Information, QStringLiteral("Important!"));
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to consolidate these records?"), Buttons::YesNo | Icon::Question)
        != Answer::Yes)
        return;
    QString reason;
    // Success closes the window, so the same visit cannot be sent twice from it; a failure keeps
    // it open with the picked visit still in place.
    if (ConsolidateCharges(txtIDNum->text(), txtOPDID->text(), reason)) {
        MsgBox(QStringLiteral("The patients In patient and out patient charges were successfully consolidated"),
               Icon::Information);
        unload();
    } else {
        MsgBox(QStringLiteral("An error occurred while consolidating the patients\n\n") + reason, Icon::Critical);
    }
}
