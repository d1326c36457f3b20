/*
 * Drives a charge slip typed into a grid through one floating editor, and posts it as new charges
 * or as a correction. Typing is copied into the current cell; Enter runs a handler for the column,
 * which looks up codes, fills hidden posting columns, computes amounts and moves the editor on.
 * Save checks the rows, gathers them into a ChargeSlip and posts it in one transaction. Three
 * flags steer this: m_codeMove marks moves made by code, m_editorOpen lets typing reach the grid,
 * and m_correction switches from entering charges to cancelling them.
 */
#include "charges/frmTransactionEntry.h"

#include "dataaccess/SharedRecordset.h"
#include "lookup/frmUtilities.h"

#include "app/AppGlobals.h"
#include "app/ConfirmExit.h"
#include "app/ModAR.h"
#include "app/ModZEVA.h"
#include "charges/ChargePosting.h"
#include "charges/ModCharges.h"
#include "lookup/clsMultipleCompany.h"
#include "platform/components/registry/Components.h"
#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/SaveRun.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace {

const QString EntryCaption = QStringLiteral("Transaction Entry");

// Prefers the logged-in user object and falls back to the global EmployeeCode.
QString employeeCode()
{
    return CurrentUser ? CurrentUser->employeecode : EmployeeCode;
}


// The section lists of the code-search component by revenue code.
int sectionListOf(const QString &revenueId)
{
    // A code without a list here, such as "EL", gives -1, and PickLineExam then skips the section
    // search. The keys are capitals, so the caller converts the code first.
    static const QHash<QString, int> kinds{
        {"HS", clsCodeSearch::HSExamList},      {"LB", clsCodeSearch::LABExamList},
        {"PT", clsCodeSearch::PTExamList},      {"US", clsCodeSearch::UltraSoundList},
        {"XR", clsCodeSearch::XRayExamList},    {"CT", clsCodeSearch::CTExamList},
        {"NU", clsCodeSearch::NuclearExamList}, {"PA", clsCodeSearch::RTSExamList},
        {"AU", clsCodeSearch::AudioExamList},
    };
    return kinds.value(revenueId, -1);
}

// Gives a pointer into the component itself, so the next search may overwrite what it shows. Each
// kind that sectionListOf can return needs a case here, because PickLineExam dereferences the
// result directly.
const clsExamRecord *examRecordOf(const clsCodeSearch &cs, int kind)
{
    switch (kind) {
    case clsCodeSearch::HSExamList: return &cs.HSExamRecord;
    case clsCodeSearch::LABExamList: return &cs.LABExamRecord;
    case clsCodeSearch::PTExamList: return &cs.PTExamRecord;
    case clsCodeSearch::UltraSoundList: return &cs.UltraSoundRecord;
    case clsCodeSearch::XRayExamList: return &cs.XRayExamRecord;
    case clsCodeSearch::CTExamList: return &cs.CTExamRecord;
    case clsCodeSearch::NuclearExamList: return &cs.NuclearExamRecord;
    case clsCodeSearch::RTSExamList: return &cs.RTSExamRecord;
    case clsCodeSearch::AudioExamList: return &cs.AudioExamRecord;
    case clsCodeSearch::OtherRevenueList: return &cs.OtherRevenueRecord;
    default: return nullptr;
    }
}

// Turns a missing component into an error with a readable message instead of a null dereference;
// PickLineExam and the Enter handler of the editor show it to the user.
clsCodeSearch &codeSearch()
{
    if (!CodeSearch)
        throw db::Error(QStringLiteral("The code-search component is not available."));
    return *CodeSearch;
}

// Works like codeSearch() for the billing component; cmdOptions_Click and txtRevenueEntry_KeyPress
// catch the error and show its text.
clsBilling &billingComponent()
{
    if (!BillingServer)
        throw db::Error(QStringLiteral("The billing component is not available."));
    return *BillingServer;
}

} // namespace

frmTransactionEntry::frmTransactionEntry()
{
    // Apostrophes never reach a field, typed letters are capitals, Esc
    // leaves at once; Enter moves on only where a handler says so.
    setKeyRules(NoApostrophe | UpperCase | EscCloses);
}

// --- design -------------------------------------------------------------------

void frmTransactionEntry::build()
{
    setCaption(EntryCaption);
    setClientSize(12300, 8100);

    auto *fraName = add<QGroupBox>("fraPatientName", "Patient's Name", 120, 60, 6300, 900);
    // The index is the contract with the loaders: 0 is the last name, 1 the first name and 2 the
    // middle name.
    const char *nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        addAt<QLabel>("lblName", i, nameLabels[i], 120 + i * 2060, 260, 1900, 240, fraName);
        auto *t = addAt<QLineEdit>("txtPatientName", i, 120 + i * 2060, 500, 1960, 315, fraName);
        t->setReadOnly(true);
    }

    auto *fraAdm = add<QGroupBox>("fraAdmissionInfo", "Admission Info", 6540, 60, 5640, 900);
    add<QLabel>("lblHospNum", "Hosp. #", 120, 260, 1200, 240, fraAdm);
    add<QLineEdit>("txtHospNum", 120, 500, 1260, 315, fraAdm)->setReadOnly(true);
    add<QLabel>("lblIDNum", "Adm. #", 1460, 260, 1300, 240, fraAdm);
    add<QLineEdit>("txtIDNum", 1460, 500, 1400, 315, fraAdm)->setReadOnly(true);
    add<QLabel>("lblRoom", "Room #", 2940, 260, 1100, 240, fraAdm);
    add<QLineEdit>("txtRoom", 2940, 500, 1100, 315, fraAdm)->setReadOnly(true);
    add<QLabel>("lblOriginalRoom", "Orig. Rm.", 4120, 260, 1100, 240, fraAdm);
    auto *room = add<QLineEdit>("txtOriginalRoom", 4120, 500, 1040, 315, fraAdm);
    auto *roomSearch = add<QPushButton>("cmdSearch", "...", 5180, 500, 340, 315, fraAdm);
    setCausesValidation(roomSearch, false);
    // The "..." buttons never take the focus, so Tab from a field reaches the
    // next field and its check runs.
    roomSearch->setFocusPolicy(Qt::NoFocus);

    add<QLabel>("lblAccount", "Account #", 120, 1080, 1000, 240);
    auto *account = addAt<QLineEdit>("txtAccount", 0, 1140, 1040, 1500, 315);
    add<QLabel>("lblCompanyName", "Account Name", 2820, 1080, 1300, 240);
    add<QLineEdit>("txtCompanyName", 4140, 1040, 6000, 315)->setReadOnly(true);
    auto *accountSearch = add<QPushButton>("cmdSearchAccount", "...", 10180, 1040, 340, 315);
    setCausesValidation(accountSearch, false);
    accountSearch->setFocusPolicy(Qt::NoFocus);

    auto *grid = add<FlexGrid>("grdRevenueEntry", 120, 1500, 12060, 4880);
    // The floating editor lies over the grid's current cell.
    auto *editor = add<QLineEdit>("txtRevenueEntry", 120, 1500, 1000, 255);
    // Stays hidden until OpenEditor() has laid it over a cell.
    editor->setVisible(false);
    editor->setFrame(false);
    // The cell being typed stands out from the rest of the grid.
    editor->setStyleSheet(QStringLiteral("QLineEdit { background: #fff8c4; }"));

    auto *manualOR = add<QCheckBox>("chkManualOR", "Manual OR?", 120, 6520, 1500, 300);
    manualOR->setVisible(false);
    auto *fraOR = add<QGroupBox>("fraORDate", "", 1680, 6440, 2700, 540);
    fraOR->setVisible(false);
    add<QLabel>("lblORDate", "OR Date:", 100, 180, 900, 240, fraOR);
    auto *orDate = add<QDateEdit>("dtpORDate", 1020, 140, 1560, 315, fraOR);
    orDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    orDate->setCalendarPopup(true);
    orDate->setDate(QDate::currentDate());

    auto *arDisburse = add<QCheckBox>("chkARDisburse", "AR Disbursement", 120, 7040, 1900, 300);
    arDisburse->setVisible(false);
    // Despite its name this frame belongs to chkARDisburse: its date goes out as the disbursement
    // date, while the date in fraORDate goes out as the OR date.
    auto *fraManual = add<QGroupBox>("fraManualOR", "", 2040, 6960, 2940, 540);
    fraManual->setVisible(false);
    add<QLabel>("lblPostingDate", "Posting Date:", 100, 180, 1200, 240, fraManual);
    auto *postingDate = add<QDateEdit>("dtpManualOR", 1320, 140, 1560, 315, fraManual);
    postingDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    postingDate->setCalendarPopup(true);

    add<QLabel>("lblGross", "Total Amount", 8900, 6540, 1300, 240);
    auto *gross = add<QLineEdit>("txtGross", 10200, 6500, 1980, 315);
    gross->setReadOnly(true);
    gross->setAlignment(Qt::AlignRight);

    // One row, from the left: 2, 3, 4, 5, 0, 1.
    struct Btn {
        // The index is what cmdOptions_Click switches on, so the table can be reordered on screen
        // without changing what a button does. Six buttons at steps of 2020 end at 120 + 5 * 2020
        // + 1900 = 12120, inside the form's width of 12300.
        int index;
        const char *caption;
    };
    const Btn buttons[] = {{2, "&Special Procedures"}, {3, "&Delete Doctor"}, {4, "&Posted Charges"},
                           {5, "Doctor's Points"},      {0, "&Save "},        {1, "&Cancel"}};
    int left = 120;
    for (const Btn &b : buttons) {
        auto *btn = addAt<QPushButton>("cmdOptions", b.index, b.caption, left, 7560, 1900, 420);
        left += 2020;
        // Cancel must work even while a field holds a value that its check refuses.
        if (b.index == 1)
            setCausesValidation(btn, false);
    }
    // Save is enabled by MoveToNextCell once the user has moved on from a cell; Form_Load decides
    // which of the other buttons are shown.
    cmdOptions(0)->setEnabled(false);
    cmdOptions(2)->setVisible(false);
    cmdOptions(3)->setVisible(false);
    cmdOptions(4)->setVisible(false);
    cmdOptions(5)->setVisible(false);

    onClick(manualOR, [this] { setVisible(fraORDate, Ticked(chkManualOR)); });
    onClick(arDisburse, [this] { setVisible(fraManualOR, Ticked(chkARDisburse)); });
    onValidate(account, [this](bool &Cancel) { txtAccount_Validate(Cancel); });
    // Enter is swallowed and replaced by a Tab, so leaving the field runs its validation.
    onKeyPress(account, [this](int &k) {
        if (k == 13) {
            k = 0;
            sendTab();
        }
    });
    onValidate(room, [this](bool &Cancel) { txtOriginalRoom_Validate(Cancel); });
    onKeyPress(room, [this](int &k) {
        if (k == 13) {
            k = 0;
            sendTab();
        }
    });
    // The button does no search itself: it puts the focus in the room box and tabs out again,
    // which makes txtOriginalRoom_Validate do the look-up.
    onClick(roomSearch, [this] {
        if (Visible(txtOriginalRoom)) {
            txtOriginalRoom->setFocus();
            sendTab();
        }
    });
    onClick(accountSearch, [this] { cmdSearchAccount_Click(); });
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });

    // Each change of the open editor is written to the current cell at once, which is why the
    // column handlers read cell() and not the editor. With m_editorOpen down, a change of the
    // editor's text leaves the grid alone.
    onChange(editor, [this] {
        if (m_editorOpen)
            grdRevenueEntry->setText(txtRevenueEntry->text());
    });
    onKeyPress(editor, [this](int &k) { txtRevenueEntry_KeyPress(k); });
    // Only a move by the user may restart the editor; moves made by moveTo() or SetupChargeGrid()
    // are filtered out by m_codeMove.
    connect(grid, &FlexGrid::RowColChange, this, [this] {
        if (!m_codeMove && eventsEnabled())
            GridUserMove();
    });
    // Covers a click on the cell that is already current, where neither row nor column changes.
    connect(grid, &FlexGrid::Click, this, [this] {
        if (!m_codeMove && eventsEnabled())
            GridUserMove();
    });
    // Reopens the editor when the grid gets the focus, for instance by Tab. CloseEditor() hands
    // the focus to the grid too and raises m_codeMove so that this does not undo the closing.
    onGotFocus(grid, [this] {
        if (!m_codeMove && !m_editorOpen)
            OpenEditor();
    });
}

// --- load ---------------------------------------------------------------------

void frmTransactionEntry::Form_Load()
{
    // Nothing of a previous opening counts: a stale mode would negate the
    // amounts, a stale rate class price at another patient's room.
    m_correction = FormType.trimmed().compare(QLatin1String("Transaction Correction Entry"), Qt::CaseInsensitive) == 0;
    RateClass.clear();
    LastDocNum.clear();
    isAllowManual = false;
    // The ceilings for a correction's quantities, one per grid row; EnterRevenueCode fills a row's
    // entry when it loads a posted charge.
    m_postedQuantity.fill(Currency());
    m_editorOpen = false;
    // Lets Form_Activate open the editor on the first activation only, not each time the window
    // becomes active again.
    m_firstActivate = true;

    setText(txtHospNum, HospNum);
    setText(txtIDNum, AdmissionNumber);
    dtpManualOR->setDate(QDate::currentDate());
    if (ClientName == QLatin1String("KQF"))
        setVisible(chkManualOR, true);
    // The hospital's own setting is read for this client alone; for the others, and when the table
    // has no row, isAllowManual stays false.
    if (ClientName == QLatin1String("XKVO")) {
        db::Recordset rs = SharedConnection().execute("Select isnull(isAllowManual,0) as isAllowManual from Patient_Data..tbHospitalInfo");
        if (!rs.eof())
            isAllowManual = rs.value(QStringLiteral("isAllowManual")).toInt() != 0;
        if (isAllowManual) {
            // With manual entry allowed, the same tick box applies to each line of the slip,
            // whatever its department; see the test of isAllowManual in SaveChargeLines.
            setVisible(chkARDisburse, true);
            setCaption(chkARDisburse, QStringLiteral("Manual Transaction"));
        }
    }

    // The form of the number decides the source: an in-patient number opens the admission, any
    // other the consultation. If the visit cannot be opened, the form still comes up with the
    // numbers it was given.
    if (db::isInPatientNumber(AdmissionNumber)) {
        if (Admission && Admission->OpenAdmission(AdmissionNumber, HospNum))
            LoadAdmission();
    } else {
        bool opened = false;
        try {
            opened = PatientClass && PatientClass->clsoutpatient
                && PatientClass->clsoutpatient->OpenOutPatient(AdmissionNumber);
        } catch (const std::exception &) {
            opened = false; // the component's error counts as not found
        }
        if (opened)
            LoadConsultation();
    }
    // Runs after the visit is loaded, so names found in the patient master file replace those that
    // came with the visit.
    LoadPatientNames();
    LastDocNum.clear();
    SetupChargeGrid();

    // Comes before the client test below, whose second branch hides the loyalty button again.
    if (isLoyaltyCard)
        setVisible(cmdOptions(5), true);
    setVisible(cmdOptions(4), true);
    if (ClientName != QLatin1String("ZOTWEY")) {
        setVisible(cmdOptions(3), true);
        setEnabled(cmdOptions(3), true);
        setVisible(cmdOptions(2), true);
    } else {
        setVisible(cmdOptions(2), false);
        setVisible(cmdOptions(5), false);
        setVisible(cmdOptions(3), false);
    }
    setText(txtGross, QStringLiteral("0.00"));
}

void frmTransactionEntry::Form_Activate()
{
    if (m_firstActivate) {
        m_firstActivate = false;
        OpenEditor();
    }
}

// FormType is used up by one opening: unless the opener sets it again, the next load starts as
// ordinary entry and not as a correction.
void frmTransactionEntry::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    FormType.clear();
    m_editorOpen = false;
}

// Fills the form from the opened Admission object. The current room also goes into the
// original-room box, which the clerk may change and which is the one posted with the slip.
void frmTransactionEntry::LoadAdmission()
{
    clsAdmission &a = *Admission;
    setText(txtAccount(0), a.Account.AccountNumber);
    setText(txtCompanyName, a.Account.Company);
    setText(txtRoom, a.Room.RoomId);
    setText(txtOriginalRoom, a.Room.RoomId);
    // The room's class picks the price column for exams: PickLineExam asks each exam record for
    // the rate of this class.
    RateClass = a.Room.RoomClassID;
    setText(txtIDNum, AdmissionNumber);
    // Without a hospital number from the opener, the number and names of the admission are left
    // out.
    if (!HospNum.isEmpty()) {
        setText(txtHospNum, a.Patient.HospitalNumber);
        setText(txtPatientName(0), a.Patient.LastName.trimmed());
        setText(txtPatientName(1), a.Patient.FirstName.trimmed());
        setText(txtPatientName(2), a.Patient.MiddleName.trimmed());
    }
}

// Fills the form for an out-patient, who has no room: both room boxes read "OPD", and the rate
// class depends on HMO cover and not on a room.
void frmTransactionEntry::LoadConsultation()
{
    const QString account = PatientClass->clsoutpatient->Account.AccountNumber;
    setText(txtAccount(0), account);
    db::Recordset rs = SharedConnection().execute(
        Statement("select * from BUILD_FILE..tbCoCompany where AccountNum = ?", {account}));
    // An account with no row in the company table is taken as the patient's own.
    setText(txtCompanyName, rs.eof() ? QStringLiteral("PERSONAL") : rs.text(QStringLiteral("Company")));
    setText(txtRoom, QStringLiteral("OPD"));
    setText(txtOriginalRoom, QStringLiteral("OPD"));
    db::Recordset hmo = SharedConnection().execute(Statement("Select Billing.dbo.fn_IsHMO(?) as IsHMO", {AdmissionNumber}));
    // A visit that the database function marks "Y" is priced at class C, others at class A. For
    // this client, or when the query gives no row, the class is A even for an HMO visit.
    if (hmo.eof() || ClientName == QLatin1String("PZV"))
        RateClass = QStringLiteral("A");
    else
        RateClass = hmo.text(QStringLiteral("IsHMO")) == QLatin1String("Y") ? QStringLiteral("C") : QStringLiteral("A");
}

void frmTransactionEntry::LoadPatientNames()
{
    if (!PatientSearch || !PatientSearch->Patientmaster)
        return;
    clsPatient &p = *PatientSearch->Patientmaster;
    // A patient missing from the master file keeps what the visit gave.
    if (!p.LoadPatient(HospNum) || HospNum.isEmpty())
        return;
    setText(txtHospNum, p.HospitalNumber);
    setText(txtPatientName(0), p.LastName.trimmed());
    setText(txtPatientName(1), p.FirstName.trimmed());
    setText(txtPatientName(2), p.MiddleName.trimmed());
}

QString frmTransactionEntry::patientType() const
{
    return db::patientTypeOf(AdmissionNumber);
}

// --- account, room and buttons ---------------------------------------------------

void frmTransactionEntry::txtAccount_Validate(bool &Cancel)
{
    QLineEdit *box = txtAccount(0);
    // The hospital-number test below works on the raw text: five or more characters whose first
    // six are numeric, such as "12345", pass without a look-up, while "1234" is searched as a
    // company code.
    const QString code = box->text().trimmed();
    if (code.isEmpty())
        return; // the posting then charges the patient's own account
    // A hospital number stands for the patient's own account.
    if (box->text().size() > 4 && IsNumeric(box->text().left(6)))
        return;
    // The code as the company table holds it replaces what was typed.
    if (billingComponent().clsSearch.SearchCompany(code)) {
        setText(box, billingComponent().clsSearch.CompanyCode);
        return;
    }
    // The unknown code is removed before the focus is held, so the clerk can leave the field blank
    // and charge the patient's account.
    setText(box, QString());
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    Cancel = true;
}

void frmTransactionEntry::txtOriginalRoom_Validate(bool &Cancel)
{
    // The out-patient station is no room of the room file.
    if (!db::isInPatientNumber(AdmissionNumber) && txtOriginalRoom->text().trimmed() == QLatin1String("OPD"))
        return;
    // The look-up leaves the accepted room in PatientSearch->Room, and that value replaces the
    // typed one. When it fails, Cancel keeps the focus in the box.
    if (PatientSearch && PatientSearch->validateroom(txtOriginalRoom->text().trimmed())) {
        setText(txtOriginalRoom, PatientSearch->Room);
        return;
    }
    Cancel = true;
}

// Does something only for a visit with more than one account; the account then chosen replaces
// both the code and the name on the form.
void frmTransactionEntry::cmdSearchAccount_Click()
{
    const QString id = txtIDNum->text();
    if (!IsMultipleAccount(id))
        return;
    clsMultipleCompany company;
    if (company.Validate(id)) {
        setText(txtAccount(0), company.AccountNum);
        setText(txtCompanyName, company.Company);
    }
}

void frmTransactionEntry::cmdOptions_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            // The order matters: the editor is closed, the lines are checked, and only then
            // posted, because SaveChargeLines does not report an unreadable amount itself. The
            // window closes only after a successful save.
            CloseEditor();
            if (!CheckLineAmounts())
                return;
            if (!SaveChargeLines())
                return;
            MsgBox(QStringLiteral("Data has been successfully saved!"), Icon::Information, QStringLiteral("Notification"));
            unload();
            return;
        case 1:
            if (ConfirmExitWithoutSaving())
                unload();
            return;
        case 2:
            // The window is fetched by name and may be missing. Its property is set before it is
            // shown, because it queries with the number while loading.
            if (Form *special = forms::form(QStringLiteral("frmSpecialProcedures"))) {
                special->setProperty("AdmissionNumber", AdmissionNumber);
                special->showModal();
            }
            return;
        case 3:
            if (MsgBox(QStringLiteral("This action cannot be undone. Are you sure?"), Buttons::YesNo | Icon::Critical,
                       QStringLiteral("Warning!"))
                == Answer::Yes) {
                if (DeleteDoctorCharges()) {
                    MsgBox(QStringLiteral("Medical Transaction(s) has successfully been deleted.\n\n") + DeletedDoctors,
                           Icon::None, QStringLiteral(" "));
                    for (int row = 0; row < grdRevenueEntry->Rows(); ++row)
                        for (int col = 0; col < grdRevenueEntry->Cols(); ++col)
                            grdRevenueEntry->setTextMatrix(row, col, QString());
                } else {
                    MsgBox(QStringLiteral("No Record was deleted."), Icon::None, QStringLiteral(" "));
                }
                // Stays disabled after either outcome until PickLineDoctor accepts another doctor.
                // Answering No leaves the button as it was.
                setEnabled(cmdOptions(3), false);
            }
            return;
        case 4:
            billingComponent().clsRevenueCode.ValidatePostedTransactions(patientType(), QString(), AdmissionNumber);
            return;
        case 5:
            RedeemLoyaltyPoints(QStringLiteral("DL"));
            return;
        default:
            return;
        }
    } catch (const std::exception &e) {
        // An error from any of the buttons ends here: the busy cursor is removed before the
        // message, and the form stays open with its lines.
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
}

// --- the grid and its editor ------------------------------------------------------

QString frmTransactionEntry::cell(int row, int col) const
{
    // The cast only gets past the const qualifier to reach the grid; the text is read and nothing
    // is changed.
    return const_cast<frmTransactionEntry *>(this)->grdRevenueEntry->TextMatrix(row, col);
}

QString frmTransactionEntry::cell(int col) const
{
    FlexGrid *g = const_cast<frmTransactionEntry *>(this)->grdRevenueEntry;
    return g->TextMatrix(g->Row(), col);
}

// Writes to the current row, so a handler must fill the line's cells before it moves the grid on.
void frmTransactionEntry::setCell(int col, const QString &text)
{
    FlexGrid *g = grdRevenueEntry;
    g->setTextMatrix(g->Row(), col, text);
}

// Row and column are set one after the other, and without the flag the change signals would run
// GridUserMove halfway, on the new row with the old column. The flag is a plain bool and not a
// counter, so calling this inside another guarded stretch would end that guard early.
void frmTransactionEntry::moveTo(int row, int col)
{
    FlexGrid *g = grdRevenueEntry;
    m_codeMove = true;
    g->setRow(row);
    g->setCol(col);
    m_codeMove = false;
}

void frmTransactionEntry::SetupChargeGrid()
{
    FlexGrid *g = grdRevenueEntry;
    m_codeMove = true;
    // Row 0 holds the headings, so the charge lines are rows 1 to LastLine.
    g->setRows(LastLine + 1);
    g->setCols(ColumnCount);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setColWidth(0, 0);
    for (int c : {colItemID, colPrice, colQuantity, colAmount})
        g->setColWidth(c, 1000);
    g->setColWidth(colRevenueID, 1100);
    g->setColWidth(colDocNum, 1100);
    g->setColWidth(colDescription, 3600); // the columns fit beside the scroll bar
    // The posting columns stay out of sight; the line's account, where the
    // editor stops last, is shown.
    for (int c = colWithItems; c <= colARAdjustCode; ++c)
        g->setColWidth(c, 0);
    g->setColWidth(colAccountNum, 1500);
    const char *headers[] = {"", "Dept. Code", "Item Code", "Doc. Num", "Description", "Price", "Quantity", "Amount"};
    // The array has entries 0 to 7, so colAmount must not go beyond 7 unless a heading is added.
    for (int c = 1; c <= colAmount; ++c)
        g->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    g->setTextMatrix(0, colAccountNum, QStringLiteral("Account"));
    for (int c : {colPrice, colQuantity, colAmount})
        g->setColAlignment(c, FlexGrid::AlignRightCenter);
    g->setRow(1);
    g->setCol(colRevenueID);
    m_codeMove = false;

    for (int c = 0; c < ColumnCount; ++c) {
        // A locked column is one the editor neither opens on nor moves to. These are the starting
        // values; EnterRevenueCode and EnterDocNum change the locks of price and item to suit the
        // line being typed. A lock holds for the whole column, not for one row.
        ColumnLocked[c] = c == colDescription || c == colPrice || (c >= colWithItems && c <= colARAdjustCode);
        ColumnSearch[c] = c == colItemID;
        // Filter 1 turns typed letters into capitals and filter 2 lets only number characters
        // through; txtRevenueEntry_KeyPress applies them.
        ColumnFilter[c] = (c == colRevenueID || c == colItemID) ? 1 : c == colQuantity ? 2 : 0;
    }
}

// Lays the editor over the current cell with the cell's text selected, and does nothing on a
// locked column. On a cell that the line fills itself it moves on at once, which calls this method
// again for the next cell.
void frmTransactionEntry::OpenEditor()
{
    FlexGrid *g = grdRevenueEntry;
    const int col = g->Col();
    if (col < 1 || ColumnLocked[col])
        return;
    QLineEdit *e = txtRevenueEntry;
    const int row = g->Row();
    // The model counts only the cells beside the fixed row and column, so grid cell (1, 1) is
    // model index (0, 0). Scrolling comes first, because the rectangle below depends on the scroll
    // position.
    g->scrollTo(g->model()->index(row - 1, col - 1));
    QRect r = g->visualRect(g->model()->index(row - 1, col - 1));
    r.translate(g->viewport()->mapTo(e->parentWidget(), QPoint(0, 0)));
    {
        // Loading the cell's text must not count as typing, so the change events are silenced for
        // this block.
        Quiet q(this);
        e->setText(g->Text());
    }
    e->setGeometry(r);
    e->setVisible(true);
    e->raise();
    // Raised before the default texts are set, so that they run through the change handler into
    // the grid cell.
    m_editorOpen = true;
    // The quantity starts at 1 at each opening, replacing what the cell held. The document number
    // repeats the one entered last, since a slip's lines often share it.
    if (col == colQuantity)
        e->setText(QStringLiteral("1"));
    else if (col == colDocNum)
        e->setText(LastDocNum);
    e->selectAll();
    e->setFocus();

    // Cells the line fills itself are passed over.
    if ((col == colPrice && cell(colOpenPrice) == QLatin1String("N"))
        || (col == colAmount && cell(colDrCr) != QLatin1String("P") && cell(colWithItems) == QLatin1String("Y")))
        MoveOn();
}

// Hides the editor and stops its text from reaching the grid. The cell already holds what was
// typed, so nothing has to be copied here.
void frmTransactionEntry::CloseEditor()
{
    m_editorOpen = false;
    if (QLineEdit *e = txtRevenueEntry; e->isVisible()) {
        // Read before hiding, because a hidden widget loses the focus. The focus then goes to the
        // grid under m_codeMove, since the grid's focus handler would otherwise open the editor
        // again.
        const bool had = e->hasFocus();
        e->setVisible(false);
        if (had) {
            m_codeMove = true;
            grdRevenueEntry->setFocus();
            m_codeMove = false;
        }
    }
}

// The usual step after an accepted cell. The editor is closed before the move, so that it is
// placed anew over the next cell.
void frmTransactionEntry::MoveOn()
{
    CloseEditor();
    MoveToNextCell();
    OpenEditor();
}

// Goes to the next unlocked column on the right or, when there is none, to the first unlocked
// column of the next line. The locks used are those set for the line just typed.
void frmTransactionEntry::MoveToNextCell()
{
    FlexGrid *g = grdRevenueEntry;
    int next = -1;
    for (int c = g->Col() + 1; c < ColumnCount; ++c)
        if (!ColumnLocked[c]) {
            next = c;
            break;
        }
    int row = g->Row();
    // From the last open column of row 3, for example, the entry goes on at the department code of
    // row 4.
    if (next < 0) {
        for (int c = 1; c < ColumnCount; ++c)
            if (!ColumnLocked[c]) {
                next = c;
                break;
            }
        // The last line has no row below it, so the cell stays where it is and the user is told
        // about the limit.
        if (row == LastLine) {
            MsgBox(QStringLiteral("Data entry is limited to 15 items only."), Icon::Information);
            setEnabled(cmdOptions(0), true);
            cmdOptions(0)->setFocus();
            return;
        }
        ++row;
    }
    moveTo(row, next);
    setEnabled(cmdOptions(0), true);
}

void frmTransactionEntry::GridUserMove()
{
    // The test below looks at the clicked cell alone: an empty cell in a half-filled line also
    // sends the user back to that line's department code.
    CloseEditor();
    FlexGrid *g = grdRevenueEntry;
    // A new line always begins at its department code.
    if (g->Row() >= 1 && g->Text().isEmpty() && g->Col() != colRevenueID)
        moveTo(g->Row(), colRevenueID);
    OpenEditor();
}

namespace {

// A cell's amount for the running figures; the checks refuse what is no
// amount before anything is posted.
Currency typedValue(const QString &text, int places = 2)
{
    // Only the value is taken and the reason for a refused text is dropped; CheckLineAmounts reads
    // the amounts again and reports the reason before a save.
    return Currency::fromTyped(text, QString(), places).value;
}

} // namespace

// Tests for a blank only. A quantity of "0" passes here and shows up later as a zero amount, which
// CheckLineAmounts refuses.
bool frmTransactionEntry::HasQuantity()
{
    return !txtRevenueEntry->text().isEmpty();
}

void frmTransactionEntry::ComputeLineAmount()
{
    const Currency amount = typedValue(cell(colPrice)) * typedValue(cell(colQuantity), 4);
    setCell(colAmount, AmountText(amount));
}

// The slip's own total, signed by each line's mark as typed (a credit, or a
// doctor's line that is no fee, lowers it), kept as the system shows it. It is
// no ledger figure: the stored NetAmount counts groups V and K as nothing and
// R and I as added whatever their mark; what the visit owes is read from the
// ledger after the save.
void frmTransactionEntry::ComputeChargeTotal()
{
    Currency total;
    // With an ordinary charge of 500.00, a line marked "C" of 120.00 and a line marked "P" of
    // 80.00 whose colLGRP is not "F", the total is 300.00. Empty rows add nothing.
    for (int row = 1; row <= LastLine; ++row) {
        const Currency amount = typedValue(cell(row, colAmount));
        const QString drCr = cell(row, colDrCr);
        if (drCr == QLatin1String("C") || (drCr == QLatin1String("P") && cell(row, colLGRP) != QLatin1String("F")))
            total -= amount;
        else
            total += amount;
    }
    setText(txtGross, AmountText(total));
}

// Enter is swallowed and runs the column's handler; errors from the look-ups stop here, so the
// slip stays as typed. Other keys pass through the column's filter.
void frmTransactionEntry::txtRevenueEntry_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        try {
            EnterOnColumn();
        } catch (const std::exception &e) {
            Hourglass::clear();
            MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
        }
        return;
    }
    const int col = grdRevenueEntry->Col();
    if (col < 0 || col >= ColumnCount)
        return;
    if (ColumnFilter[col] == 1) {
        KeyAscii = QChar(KeyAscii).toUpper().unicode();
    } else if (ColumnFilter[col] == 2) {
        // Codes below 32, such as Backspace, must pass. The filter admits a minus sign as well, so
        // negative values are caught later by CheckLineAmounts.
        if (KeyAscii >= 32 && !QStringLiteral("1234567890.+-").contains(QChar(KeyAscii)))
            KeyAscii = 0;
    }
}

// The amount typed in the current row's price or amount cell, written back
// as "0.00"; a text that is no amount to the cent is refused by name and
// stays in the cell for the user to mend.
bool frmTransactionEntry::acceptTypedAmount(int col)
{
    const Currency::Typed t =
        Currency::fromTyped(cell(col), col == colPrice ? QStringLiteral("Price") : QStringLiteral("Amount"));
    if (!t.ok()) {
        MsgBox(t.message, Icon::Exclamation);
        // Closing and reopening puts the cell's text back in the editor, selected, so the next key
        // replaces it.
        CloseEditor();
        OpenEditor();
        return false;
    }
    setCell(col, AmountText(t.value));
    return true;
}

void frmTransactionEntry::EnterOnColumn()
{
    // The handlers read the cells, which already hold the typed text through the editor's change
    // handler.
    switch (grdRevenueEntry->Col()) {
    case colRevenueID:
        EnterRevenueCode();
        break;
    case colItemID:
        // A line marked "P" is searched in the list of doctors and not among items; the mark comes
        // from the line's department code.
        SearchLineItem(cell(colItemID), cell(colDrCr) == QLatin1String("P"), cell(colRevenueID));
        break;
    case colDocNum:
        EnterDocNum();
        break;
    case colPrice:
        if (!acceptTypedAmount(colPrice))
            break;
        MoveOn();
        break;
    case colQuantity:
        EnterQuantity();
        break;
    // An amount typed here stands as it is: neither price nor quantity is adjusted to it, and only
    // the total is computed again.
    case colAmount:
        if (!acceptTypedAmount(colAmount))
            break;
        ComputeChargeTotal();
        MoveOn();
        break;
    default:
        MoveOn();
        break;
    }
}

// Looks up the department code and copies its posting details into the line's hidden columns,
// where the later handlers and the save find them. Ordinary entry then sets the column locks and
// moves on; a correction fills the whole line from a charge already posted under the code.
void frmTransactionEntry::EnterRevenueCode()
{
    billing::clsRevenueCode &rc = billingComponent().clsRevenueCode;
    // A refused code keeps the editor on the cell, and no other cell of the line is changed.
    if (!rc.ValidateZEVARevenue(cell(colRevenueID))) {
        OpenEditor();
        return;
    }
    const QString code = rc.RevenueID.trimmed();
    setCell(colRevenueID, code);
    setCell(colDescription, rc.Revenue);
    setCell(colWithItems, rc.WithItems);
    // "N" makes OpenEditor pass over the price; PickLineExam changes it to "Y" when the exam has
    // no price.
    setCell(colOpenPrice, QStringLiteral("N"));
    setCell(colInInventory, rc.SearchInventory ? QStringLiteral("Y") : QStringLiteral("N"));
    setCell(colLocationID, rc.LocationID);
    setCell(colDrCr, rc.DrCr);
    setCell(colLGRP, rc.LGRP);
    setCell(colARCode, rc.ARCode);
    setCell(colARAdjustCode, rc.ARAdjustCode);
    // Shown from the first line with this code onwards; later lines do not hide it again.
    if (code == QLatin1String("FP"))
        setVisible(chkARDisburse, true);

    FlexGrid *g = grdRevenueEntry;
    if (!m_correction) {
        int next;
        // Three cases decide the locks and the next cell. A code with items, a "P" code or "CP"
        // opens item and price and goes to the item. An exam section such as "XR" without that
        // mark locks the price, which comes from the exam. Other codes have no item to pick and go
        // to the document number.
        if (rc.WithItems == QLatin1String("Y") || rc.DrCr == QLatin1String("P") || code == QLatin1String("CP")) {
            ColumnLocked[colPrice] = false;
            ColumnLocked[colItemID] = false;
            next = colItemID;
        } else if (IsExamSection(code)) {
            ColumnLocked[colPrice] = true;
            ColumnLocked[colItemID] = false;
            next = colItemID;
        } else {
            ColumnLocked[colPrice] = false;
            ColumnLocked[colItemID] = true;
            next = colDocNum;
        }
        // The locks are set by now, and OpenEditor reads them; moving earlier could leave the cell
        // without an editor.
        CloseEditor();
        moveTo(g->Row(), next);
        OpenEditor();
        return;
    }

    // Correction: the posted charge of the code is what is cancelled; with
    // more than one standing the clerk picks which.
    QString refNum, itemId;
    if (!PickPostedLine(code, refNum, itemId)
        || !rc.ValidatePostedTransactions(patientType(), code, AdmissionNumber, refNum, itemId)) {
        OpenEditor();
        return;
    }
    // The successful look-up has left the posted charge in rc, so quantity, amount and account
    // below are those of the ledger and not typed values.
    const Currency quantity = rc.Quantity;
    setCell(colItemID, rc.ItemID);
    setCell(colQuantity, quantity.toString());
    // The ledger line gives a total, so the unit price is worked back: 300.00 posted for 2 gives
    // 150.00. A zero quantity takes the whole amount as the price and avoids a division by zero.
    const Currency unit = quantity.isZero() ? rc.Amount : rc.Amount / quantity;
    setCell(colPrice, AmountText(unit));
    setCell(colAmount, AmountText(rc.Amount));
    setCell(colDocNum, rc.RefNum);
    setCell(colAccountNum, rc.AccountNum);
    // EnterQuantity refuses to cancel more than this for the row.
    m_postedQuantity[g->Row()] = quantity;
    ComputeChargeTotal();
    if (code == QLatin1String("FP")) {
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_Zeva_GetDisbursementType"), {AdmissionNumber, rc.ItemID, rc.RefNum},
                     QStringLiteral(",")));
        if (!rs.eof() && rs.text(QStringLiteral("DisbursementType")) == QLatin1String("AR")
            && !Ticked(chkARDisburse)) {
            // The ticked box makes SaveChargeLines send the correction with disbursement type
            // "AR", as the posted charge had.
            setValue(chkARDisburse, 1);
            const QDateTime when = rs.value(QStringLiteral("ARTransDate")).toDateTime();
            if (when.isValid())
                dtpORDate->setDate(when.date());
        }
    }
    CloseEditor();
    // The line is already complete, so the editor goes to the amount; OpenEditor passes over that
    // cell when the code has items and is not marked "P".
    moveTo(g->Row(), colAmount);
    OpenEditor();
}

// Returns false only when the clerk closes the list without a choice. With no posted charge or
// just one it returns true and leaves both references empty, and the look-up that follows decides.
bool frmTransactionEntry::PickPostedLine(const QString &code, QString &refNum, QString &itemId)
{
    // The recordset is shared: the open rows are what the pick list shows, so it stays open until
    // the list has been used.
    SharedRecordset &rs = SearchRecordset();
    rs.open(billing::clsRevenueCode::PostedTransactionsCommand(patientType(), code, AdmissionNumber));
    if (!rs.isOpen() || rs.recordCount() < 2) {
        rs.close();
        return true; // none or one: the look-up takes it
    }
    // The choice comes back through these two globals. Emptying them first makes an empty
    // ListPickFirst mean that nothing was picked, not that an old choice is still there.
    ListPickFirst.clear();
    ListPickSecond.clear();
    frmUtilities::ShowRows(901);
    if (ListPickFirst.isEmpty())
        return false; // the list was closed without a pick
    refNum = ListPickFirst;
    itemId = ListPickSecond;
    return true;
}

// Chooses the cell after the document number by the kind of department: exam sections go to the
// quantity, since their price is fixed, and the others go to the price.
void frmTransactionEntry::EnterDocNum()
{
    const billing::clsRevenueCode &rc = billingComponent().clsRevenueCode;
    const QString dept = cell(colRevenueID);
    int target = -1;
    if (rc.WithItems == QLatin1String("Y")) {
        ColumnLocked[colPrice] = false;
        target = colPrice;
    } else if (IsExamSection(rc.RevenueID.trimmed())) {
        ColumnLocked[colPrice] = true;
        target = colQuantity;
    } else if (dept != QLatin1String("MD")) {
        ColumnLocked[colPrice] = false;
        target = colPrice;
    }
    FlexGrid *g = grdRevenueEntry;
    // This department takes the ordinary step to the next open cell, and its number is not
    // remembered for the next line.
    if (dept == QLatin1String("MD")) {
        MoveOn();
        return;
    }
    CloseEditor();
    if (target > 0)
        moveTo(g->Row(), target);
    // OpenEditor offers this number when the document cell of a later line is opened.
    LastDocNum = cell(colDocNum);
    OpenEditor();
}

// Enter on the quantity: the value is checked, the line's amount and the total are computed, and
// the editor moves on. A refused value keeps the editor on the cell.
void frmTransactionEntry::EnterQuantity()
{
    if (!HasQuantity()) {
        MsgBox(QStringLiteral("Input quantity."), Icon::Exclamation);
        CloseEditor();
        OpenEditor();
        return;
    }
    // Indexes the posted quantities. With 3 posted, a correction of 4 is refused, while 3 or 2.5
    // is accepted.
    const int row = grdRevenueEntry->Row();
    // Quantities are kept to the ten-thousandth, as the lines store them.
    if (m_correction && Currency::fromDecimal(LeadingNumber(cell(colQuantity))) > m_postedQuantity[row]) {
        MsgBox(QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
        CloseEditor();
        OpenEditor();
        return;
    }
    // The total adds up the amount cells, so the line's own amount has to be written first.
    ComputeLineAmount();
    ComputeChargeTotal();
    MoveOn();
}

// Sends the typed text to the doctor, company or exam search. The doctor mark is tested first,
// then "CP", and all other departments go to the exam search.
void frmTransactionEntry::SearchLineItem(const QString &Text, bool IsDoctor, const QString &DeptCode)
{
    if (IsDoctor) {
        if (PickLineDoctor(Text)) {
            MoveOn();
            return;
        }
        MsgBox(QStringLiteral("Invalid Code"), Icon::None, QStringLiteral(" "));
        // Without a valid doctor on the current line, deleting doctors' charges is not offered;
        // PickLineDoctor enables the button again.
        setEnabled(cmdOptions(3), false);
        OpenEditor();
        return;
    }
    if (DeptCode == QLatin1String("CP")) {
        if (PickLineCompany(Text))
            MoveOn();
        else
            OpenEditor();
        return;
    }
    QString search = Text;
    // The exam search may clear its text, hence the local copy. It may also have reopened the
    // editor after a duplicate, so the editor is opened here only when it is down.
    if (PickLineExam(search))
        MoveOn();
    else if (!m_editorOpen)
        OpenEditor();
}

// Puts the doctor found into the current line and returns false, with the line untouched, when the
// search gives none.
bool frmTransactionEntry::PickLineDoctor(const QString &SearchText)
{
    clsCodeSearch &cs = codeSearch();
    cs.SearchMode = true;
    if (!cs.SearchListing(SearchText, clsCodeSearch::DoctorList))
        return false;
    setCell(colItemID, cs.DoctorRecord.ResultCode);
    setCell(colDescription, cs.DoctorRecord.Title);
    // A fee has no list price, so price and quantity start blank and the clerk types the amount.
    // CheckLineAmounts lets a "P" line through even at zero.
    setCell(colPrice, QString());
    setCell(colQuantity, QString());
    setEnabled(cmdOptions(3), true);
    return true;
}

// A "CP" line is charged to a company: the code found goes into the line's account cell, and
// SaveChargeLines posts to that account and not to the one at the top of the form. The item cell
// is emptied because the typed text was only the search term.
bool frmTransactionEntry::PickLineCompany(const QString &SearchText)
{
    billing::clsSearch &s = billingComponent().clsSearch;
    if (!s.SearchCompany(SearchText.trimmed()))
        return false;
    setCell(colItemID, QString());
    setCell(colDescription, s.CompanyName);
    setCell(colAccountNum, s.CompanyCode);
    return true;
}

// --- exam pickers -------------------------------------------------------------------

bool frmTransactionEntry::IsExamSection(const QString &RevenueID)
{
    // "EL" counts as an exam section here but has no list in sectionListOf, so its exams come from
    // the other-revenue search alone.
    static const QStringList sections{"LB", "EL", "XR", "US", "CT", "AU", "PT", "NU", "PA", "HS"};
    return sections.contains(RevenueID);
}

// Both code and department must match: item "1001" under "LB" does not clash with "1001" under
// "XR". The row being typed is left out, since it already holds the searched text.
bool frmTransactionEntry::IsExamOnOtherLine(int Row, const QString &Section, const QString &Code)
{
    for (int row = 1; row <= LastLine; ++row) {
        if (row == Row)
            continue;
        if (cell(row, colItemID) == Code && cell(row, colRevenueID) == Section)
            return true;
    }
    return false;
}

// Searches the section's own list and then its other items, and writes the choice with its price
// into the current line. Returns false when nothing was chosen, when the exam is already on the
// slip or when a search fails; SearchText may be cleared on the way.
bool frmTransactionEntry::PickLineExam(QString &SearchText)
{
    try {
        clsCodeSearch &cs = codeSearch();
        cs.SearchMode = true;
        // The lists show the price the line will be charged.
        cs.RateClass = RateClass;
        const QString revenueId = cell(colRevenueID);
        bool picked = false;
        QString code, description;
        Currency price;
        // Collects a choice in local variables first, so the line stays unchanged until the
        // duplicate check has passed. A first choice without a rate for the class leaves the price
        // at zero.
        auto take = [&](const clsExamRecord &r) {
            picked = true;
            code = r.ResultCode;
            description = r.Description;
            // Rates are cut to the cent with halves going away from zero, so 12.345 becomes 12.35.
            if (const auto rate = r.rate(RateClass))
                price = rate->roundedHalfAwayFromZero(2);
        };
        // A list that finds no current record counts as a list left without a choice.
        const int kind = sectionListOf(revenueId.toUpper());
        if (kind >= 0) {
            try {
                if (cs.SearchListing(SearchText, kind))
                    take(*examRecordOf(cs, kind));
            } catch (const db::NoCurrentRecord &) {
                // The text is dropped, so the second search starts from the whole list.
                SearchText.clear();
            }
        }
        // This search runs even when the section's list already gave an exam, and a choice made
        // here replaces that one.
        try {
            cs.OtherSectionID = revenueId;
            // The text found its exam: the section's other items are listed
            // whole, not searched for that exam's code.
            if (cs.SearchListing(picked ? QString() : SearchText, clsCodeSearch::OtherRevenueList))
                take(cs.OtherRevenueRecord);
        } catch (const db::NoCurrentRecord &) {
            SearchText.clear();
        }
        if (!picked)
            return false;

        FlexGrid *g = grdRevenueEntry;
        if (IsExamOnOtherLine(g->Row(), revenueId, code)) {
            MsgBox(QStringLiteral("Exam already selected."), Icon::Exclamation, QStringLiteral("Assessment"));
            // The cell is emptied while the editor is closed, so that the reopened editor shows a
            // blank cell for another code.
            CloseEditor();
            setCell(colItemID, QString());
            OpenEditor();
            return false;
        }
        setCell(colItemID, code);
        setCell(colDescription, description);
        setCell(colPrice, AmountText(price));
        // Without a list price the clerk has to supply one: "Y" keeps OpenEditor from passing over
        // the price cell, provided the column is not locked.
        setCell(colOpenPrice, price == Currency() ? QStringLiteral("Y") : QStringLiteral("N"));
        return true;
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        return false;
    }
}

// --- posting ------------------------------------------------------------------------

bool frmTransactionEntry::CheckLineAmounts()
{
    // Stops at the first line that cannot be posted, says why and puts the editor on it. Rows
    // without a department code count as unused, whatever else they hold.
    for (int row = 1; row <= LastLine; ++row) {
        if (cell(row, colRevenueID).trimmed().isEmpty())
            continue;
        // The tests run from unreadable text to zero, negative amount and negative quantity, and
        // the first that applies gives the message. Zero is allowed on a line marked "P" only: an
        // exam without a quantity is refused, a doctor's line without a fee is not.
        const Currency::Typed typed = Currency::fromTyped(cell(row, colAmount), QStringLiteral("Amount"));
        const Currency amount = typed.value;
        QString message;
        if (!typed.ok())
            message = typed.message;
        else if (amount == Currency() && cell(row, colDrCr) != QLatin1String("P"))
            message = QStringLiteral("Enter the quantity for the exam ") + cell(row, colItemID) + QLatin1Char('.');
        else if (amount < Currency())
            message = QStringLiteral("You are not allowed to enter a negative amount for the exam.")
                + cell(row, colItemID) + QLatin1Char('.');
        // The quantity's key filter lets a minus through; a correction takes
        // a charge back by its amount, and the database refuses the line.
        else if (typedValue(cell(row, colQuantity), 4) < Currency())
            message = QStringLiteral("You are not allowed to enter a negative quantity (%1) for the exam %2.")
                          .arg(cell(row, colQuantity).trimmed(), cell(row, colItemID));
        if (message.isEmpty())
            continue;
        MsgBox(message);
        // The editor goes to the line's department code, whichever cell was at fault.
        CloseEditor();
        moveTo(row, colRevenueID);
        OpenEditor();
        return false;
    }
    return true;
}

// Turns the filled rows into a ChargeSlip and posts it, returning true only when the whole slip
// went through. CheckLineAmounts must have accepted the rows first, because an unreadable amount
// gives no message here.
bool frmTransactionEntry::SaveChargeLines()
{
    const bool entry = !m_correction;
    const QString emp = employeeCode();

    // Each line's amount is read once: the value checked is the value
    // posted, taxed and sent.
    struct Line {
        int row;
        Currency amount;
    };
    QList<Line> lines;
    for (int row = 1; row <= LastLine; ++row) {
        if (cell(row, colRevenueID).trimmed().isEmpty())
            continue;
        const Currency amount = typedValue(cell(row, colAmount));
        // Lines at zero are left out, except those marked "P", which are posted even without a
        // fee.
        if (amount != Currency() || cell(row, colDrCr).trimmed() == QLatin1String("P"))
            lines << Line{row, amount};
    }
    // Returning false keeps the window open, so an empty slip is not reported as saved.
    if (lines.isEmpty()) {
        MsgBox(QStringLiteral("Nothing was posted: there is no charge line to save."), Icon::Information,
               QStringLiteral("Notification"));
        return false;
    }

    charges::ChargeSlip slip;
    slip.admission = AdmissionNumber;
    slip.hospNum = HospNum;
    // The room the clerk may have changed is posted, not the current room shown beside it.
    slip.room = txtOriginalRoom->text().trimmed();
    slip.employee = emp;
    slip.status = AccountStatus;
    slip.correction = !entry;
    for (const Line &l : lines) {
        const int row = l.row;
        charges::ChargeLine line;
        line.revenueId = cell(row, colRevenueID).trimmed();
        line.itemId = cell(row, colItemID);
        line.docNum = cell(row, colDocNum).trimmed();
        line.quantity = cell(row, colQuantity);
        line.amount = l.amount;
        line.drCr = cell(row, colDrCr);
        // A correction posts against the adjustment code that the department look-up stored in the
        // line, not the ordinary one.
        line.arCode = entry ? cell(row, colARCode) : cell(row, colARAdjustCode);
        // A correction must go back to the account that bore the charge, and a "CP" line to the
        // company picked for it, so both use the line's own cell. Other lines use the account at
        // the top of the form or, when that is blank, the hospital number.
        if (!entry || line.revenueId == QLatin1String("CP")) {
            line.account = cell(row, colAccountNum);
        } else {
            line.account = txtAccount(0)->text();
            if (line.account.trimmed().isEmpty())
                line.account = txtHospNum->text();
        }
        // The tick counts for "FP" lines, or for each line when manual entry is allowed. On a
        // mixed slip without that setting, only the "FP" lines carry the type and its date.
        const bool ar = (line.revenueId == QLatin1String("FP") || isAllowManual) && Ticked(chkARDisburse);
        line.disbursementType = ar ? QStringLiteral("AR") : QString();
        line.disbursementDate = ar ? dtpManualOR->date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
        line.orDate = Ticked(chkManualOR) ? dtpORDate->date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
        slip.lines << line;
    }

    db::Connection &c = SharedConnection();
    Hourglass busy;
    // One transaction for the whole slip: a failure leaves the ledger as it
    // was, so the clerk can simply save again.
    return SaveInTransaction(c, {QStringLiteral("Nothing was posted; the charges are as they were before the save.")},
                             [&] { charges::postChargeSlip(c, slip); });
}

// Deletes the charges of the doctors named on the slip's lines and returns true only if at least
// one ledger line went. DeletedDoctors then holds a report with one row per doctor, and is empty
// after any other outcome.
bool frmTransactionEntry::DeleteDoctorCharges()
{
    static const QStringList doctorCodes = {QStringLiteral("SN"), QStringLiteral("PU"), QStringLiteral("OB"),
                                            QStringLiteral("AN"), QStringLiteral("RV"), QStringLiteral("SU"),
                                            QStringLiteral("MD")};
    DeletedDoctors.clear();
    QStringList doctors;
    // Only doctors typed or loaded in this grid are affected. A doctor on several lines is taken
    // once, because the deletion works by doctor and visit and not by line.
    for (int row = 1; row <= LastLine; ++row) {
        const QString doctor = cell(row, colItemID).trimmed();
        if (doctorCodes.contains(cell(row, colRevenueID).trimmed()) && !doctor.isEmpty() && !doctors.contains(doctor))
            doctors << doctor;
    }
    if (doctors.isEmpty())
        return false;

    const QString type = patientType();
    db::Connection &c = SharedConnection();
    Hourglass busy;
    // All doctors or none: a failure leaves every fee as it was.
    QString paidOR;
    QStringList report;
    long long total = 0;
    const bool done = SaveInTransaction(
        c, {QStringLiteral("Nothing was deleted; the doctors' charges are as they were."), QStringLiteral("Message"),
            Icon::None},
        [&] {
            // Every doctor's payments first: a paid doctor stops the run
            // before anything is deleted.
            for (const QString &doctor : doctors) {
                db::Recordset paid = c.execute(ProcCall(QStringLiteral("Billing..spZeva_DoctorPaymentOnVisit"),
                                                        {type, AdmissionNumber, doctor}));
                if (!paid.eof()) {
                    paidOR = paid.text(QStringLiteral("RefNum"));
                    // Leaves the lambda without an error, so the transaction ends normally with
                    // nothing deleted; paidOR then tells the code below why.
                    return;
                }
            }
            for (const QString &doctor : doctors) {
                db::Recordset rs = c.execute(ProcCall(QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction  "),
                                                      {AdmissionNumber, doctor, type}, QStringLiteral(",  ")));
                const long long n = rs.eof() ? 0 : rs.value(0).toLongLong();
                total += n;
                report << QStringLiteral("%1: %2 line(s) deleted").arg(doctor).arg(n);
            }
            // The receivable record's figures follow the ledger.
            c.execute(ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"),
                               {AdmissionNumber, ProcArg::null(), employeeCode()}));
        });
    if (!done)
        return false;
    // A payment found is not a failed save, so it gets a message of its own, and the hourglass is
    // released before the message comes up.
    if (!paidOR.isEmpty()) {
        busy.release();
        MsgBox(QStringLiteral("A payment has been made for this doctor with O.R.# ") + paidOR, Icon::Critical,
               QStringLiteral("Warning!"));
        return false;
    }
    DeletedDoctors = report.join(QLatin1Char('\n'));
    // False when the procedure found no line for any of the doctors, even though the run itself
    // succeeded.
    return total > 0;
}

// Sets both results to zero first, so a visit without a bill leaves them at zero and the
// redemption stops there.
void frmTransactionEntry::LoadLoyaltyBill(Currency &BillAmount, Currency &OtherDiscounts, const QString &LoyaltyCode)
{
    BillAmount = Currency();
    OtherDiscounts = Currency();
    db::Recordset rs = SharedConnection().execute(
        ProcCall(QStringLiteral("BILLING..sp_ZEVA_ComputeHospitalBill_Loyalty"), {txtIDNum->text()}));
    if (rs.eof())
        return;
    BillAmount = Currency::fromVariant(rs.value(QStringLiteral("Services")));
    // The discount is reported for this code alone; for other codes it stays zero, and the
    // discount test in RedeemLoyaltyPoints lets them pass.
    if (LoyaltyCode == QLatin1String("JQ"))
        OtherDiscounts = Currency::fromVariant(rs.value(QStringLiteral("Discount")));
}

// Reads the bill, lets the redemption window settle card and amount, and posts the result. Returns
// false when a discount stands in the way, the bill is not above zero, no amount was accepted or
// the save failed.
bool frmTransactionEntry::RedeemLoyaltyPoints(const QString &LoyaltyCode)
{
    Currency bill;
    Currency otherDiscounts;
    LoadLoyaltyBill(bill, otherDiscounts, LoyaltyCode);
    if (!otherDiscounts.isZero()) {
        MsgBox(QStringLiteral("Redemtion of points is not allowed because the patient availed of other discounts."),
               Icon::Information);
        return false;
    }
    if (bill <= Currency())
        return false;

    Form *dialog = forms::form(QStringLiteral("frmLoyaltyCardRedeem"));
    if (!dialog)
        throw db::Error(QStringLiteral("The loyalty redemption window is not available."));
    // The dialog is reached only through its property names, in both directions. Card, points and
    // amount are reset before it is shown, and the bill is handed over as the charge slip.
    dialog->setProperty("LoyaltyCode", LoyaltyCode);
    dialog->setProperty("UsedPoints", QVariant::fromValue(Currency()));
    dialog->setProperty("Amount", QVariant::fromValue(Currency()));
    dialog->setProperty("ChargeSlip", QVariant::fromValue(bill));
    dialog->setProperty("CardNo", QString());
    dialog->showModal();
    QString cardNo;
    Currency amount;
    // Card and amount are read only after the user accepted; otherwise the amount stays zero and
    // the method ends below without posting.
    if (dialog->property("Accepted").toBool()) {
        cardNo = dialog->property("CardNo").toString();
        amount = dialog->property("Amount").value<Currency>();
    }
    if (amount.isZero())
        return false;

    const charges::LoyaltyRedemption redemption{txtIDNum->text(), txtHospNum->text(), LoyaltyCode, cardNo,
                                                employeeCode(), txtRoom->text(), amount};
    db::Connection &c = SharedConnection();
    Hourglass busy;
    // The credit and the points it uses go together: a refused record
    // leaves the bill and the holder's points as they were.
    return SaveInTransaction(
        c, {QStringLiteral("No points were redeemed; the bill and the card's points are as they were.")},
        [&] { charges::redeemLoyaltyPoints(c, redemption); });
}

// Has the database draw the next reference number and returns it as text, or an empty string when
// the table holds no row. A failed transaction is thrown as an error.
QString frmTransactionEntry::GetNewRefNum()
{
    db::Connection &c = SharedConnection();
    // Drawing a number and reading it back belong together; the caller
    // tells a failure.
    QString number;
    QString why;
    // This form of the call puts the reason of a failure into why, so it can be passed on to the
    // caller as an exception.
    if (!SaveInTransaction(c, &why, [&] {
            c.execute("BILLING..sp_ZEVA_GetNewRefNum");
            db::Recordset rs =
                c.execute("Select top 1 isnull(Refnum,0) as RefNum from BILLING..tbZEVALastRefNum");
            number = rs.eof() ? QString() : rs.text(QStringLiteral("RefNum"));
        }))
        throw db::Error(why);
    return number;
}
