/*
 * Issues a billing statement for a company or class account and prints it. A search fills the
 * upper list, the user moves patients into the lower one, and Generate Report bills the lower
 * list. cmdSave_Click checks the input, SaveStatement takes a number and writes every record
 * inside one transaction, and PrintStatement runs only once a number has come back. PatientType
 * mirrors the ticked patient option and feeds the search, the saved record and the print, so the
 * two must change together. After issuing, the window is cleared even if printing fails, because
 * the statement already exists.
 */
#include "invoicing/frmInvoicing.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "invoicing/InvoiceStatement.h"
#include "invoicing/InvoiceCommon.h"
#include "platform/forms/Controls.h"
#include "platform/forms/SaveRun.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <algorithm>
#include <stdexcept>

using namespace forms;

namespace {

const QString kCaption = QStringLiteral("Invoicing");

db::Connection &conn() { return shellUser().SQLCONNECTION(); }

// Columns 1 to 6 of both lists, in the order the procedure returns them.
constexpr int kName = 1, kAdmission = 2, kAmount = 4, kCompany = 5, kLastColumn = 6;
// One entry per grid column. The position in the table is the column index, so its order must
// agree with the constants above.
struct Column {
    const char *header;
    int width; // twips
};
// Column 0 is the fixed column and has zero width; patient data starts at column 1.
const Column kColumns[] = {{"", 0},         {"Patient Name", 2700}, {"Adm #", 1100}, {"Disch. Date", 1150},
                           {"Amount", 1300}, {"Company", 2300},     {"Class", 2700}};

// A row counts as a patient when its admission number is not blank. This separates real rows from
// the blank placeholder that ResetList leaves, and row 0 is excluded as the heading.
bool filled(const FlexGrid *grid, int row)
{
    return row >= 1 && row < grid->Rows() && !grid->TextMatrix(row, kAdmission).trimmed().isEmpty();
}

// Makes ROW (kept within the list) the current row, highlighted whole.
void selectRow(FlexGrid *grid, int row)
{
    // The list must have at least one row below the heading, since clamp needs its lower bound not
    // to exceed its upper. With Rows() at 3, asking for row 3 selects row 2.
    grid->setRow(std::clamp(row, 1, grid->Rows() - 1));
    grid->setCol(1);
    grid->setColSel(grid->Cols() - 1);
}

} // namespace

frmInvoicing::frmInvoicing() { setKeyRules(EntryKeys | EscCloses); }

void frmInvoicing::build()
{
    setCaption(kCaption);
    setClientSize(14040, 8760);

    auto *kind = add<QGroupBox>("fraTransType", QStringLiteral("Trans. Type"), 120, 60, 2880, 720);
    add<QRadioButton>("optCompany", QStringLiteral("Company"), 180, 300, 1260, 300, kind);
    add<QRadioButton>("optClass", QStringLiteral("Class"), 1560, 300, 1200, 300, kind);
    auto *types = add<QGroupBox>("fraPatientType", QStringLiteral("Patient Type"), 3120, 60, 4440, 720);
    addAt<QRadioButton>("optPatientType", 0, QStringLiteral("In Patient"), 180, 300, 1500, 300, types);
    addAt<QRadioButton>("optPatientType", 1, QStringLiteral("Out Patient"), 1740, 300, 1560, 300, types);
    addAt<QRadioButton>("optPatientType", 2, QStringLiteral("BOTH"), 3360, 300, 1000, 300, types);

    addAccountBoxes(QStringLiteral("Label1"), QStringLiteral("Company"), 960, 1140);

    add<QLabel>("lblPeriod", QStringLiteral("Report PD"), 120, 1470, 1000, 285);
    add<QDateEdit>("dtpStartDate", 1140, 1440, 1560, 330);
    add<QLabel>("lblTo", QStringLiteral("to"), 2790, 1470, 300, 285);
    add<QDateEdit>("dtpEndDate", 3180, 1440, 1560, 330);
    add<QCheckBox>("chkExcludeDate", QStringLiteral("Exclude Date Range"), 4920, 1470, 2400, 285);

    // Client fields, at the top right; at most one group shows per client.
    auto *begBal = add<QGroupBox>("fraBegBal", QString(), 9480, 60, 4440, 1140);
    add<QLabel>("lblBegBalance", QStringLiteral("Beginning Balance"), 120, 270, 1800, 285, begBal);
    add<QLineEdit>("txtBegBalance", 2040, 240, 2220, 330, begBal);
    add<QLabel>("lblBalDate", QStringLiteral("Balance as OF"), 120, 690, 1800, 285, begBal);
    add<QDateEdit>("dtpBalDate", 2040, 660, 2220, 330, begBal);
    auto *remarks = add<QGroupBox>("fraRemarks", QString(), 9480, 60, 4440, 720);
    add<QLabel>("lblRemarks", QStringLiteral("REMARKS:"), 120, 300, 1000, 285, remarks);
    add<QLineEdit>("txtRemarks", 1140, 270, 3180, 330, remarks);
    add<QCheckBox>("chkDoctor", QStringLiteral("Include PF"), 9600, 1470, 2000, 285);
    add<QCheckBox>("chkHMOFormat", QStringLiteral("Out-Patient Format"), 9600, 1470, 2600, 285);
    // The three date boxes display the same MM/dd/yyyy pattern that is used when their dates are
    // sent to the procedures.
    for (QDateEdit *d : {dtpStartDate.get(), dtpEndDate.get(), dtpBalDate.get()}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }

    add<QLabel>("lblPatients", QStringLiteral("List of Patients"), 120, 1920, 4000, 285);
    auto *found = add<FlexGrid>("grdPatients", 120, 2190, 11700, 2640);
    addAt<QPushButton>("cmdOptions", 0, QStringLiteral("Add >"), 12060, 2190, 1860, 420);
    addAt<QPushButton>("cmdOptions", 1, QStringLiteral("Add All >>"), 12060, 2700, 1860, 420);
    addAt<QPushButton>("cmdOptions", 2, QStringLiteral("< Remove"), 12060, 5220, 1860, 420);
    addAt<QPushButton>("cmdOptions", 3, QStringLiteral("<< Remove All"), 12060, 5730, 1860, 420);
    add<QLabel>("lblIncluded", QStringLiteral("List of Patients to be Included"), 120, 4920, 4000, 285);
    auto *included = add<FlexGrid>("grdIncludedPatients", 120, 5190, 11700, 2640);
    // Both lists get the same setup, so MovePatient can copy rows either way, column by column.
    for (FlexGrid *grid : {found, included}) {
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        grid->setSelectByRow(true);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    add<QPushButton>("cmdSearchPatients", QStringLiteral("&Search Patients"), 7980, 8070, 1920, 480);
    add<QPushButton>("cmdSave", QStringLiteral("&Generate Report"), 10020, 8070, 1920, 480);
    auto *close = add<QPushButton>("cmdClose", QStringLiteral("&Close"), 12060, 8070, 1860, 480);
    // Leaves the account box's validation out of the way, so the window can be closed while that
    // box holds text that would not validate.
    setCausesValidation(close, false);

    onClick(optCompany.get(), [this] { optAccountKind_Click(true); });
    onClick(optClass.get(), [this] { optAccountKind_Click(false); });
    onClick(optPatientType, [this](int Index) { optPatientType_Click(Index); });
    onClick(chkHMOFormat.get(), [this] { chkHMOFormat_Click(); });
    onValidate(txtAccount, [this](int Index, bool &Cancel) { txtAccount_Validate(Index, Cancel); });
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
    // Double-clicking a row does the same as the single-row button beside its list: Add for the
    // upper list, Remove for the lower.
    onDblClick(found, [this] { cmdOptions_Click(0); });
    onDblClick(included, [this] { cmdOptions_Click(2); });
    onClick(cmdSearchPatients.get(), [this] { cmdSearchPatients_Click(); });
    onClick(cmdSave.get(), [this] { cmdSave_Click(); });
    onClick(close, [this] { unload(); });
}

void frmInvoicing::Form_Load()
{
    // Set by hand because the options below are ticked with their events suppressed, so
    // optPatientType_Click does not run to do it.
    PatientType = QStringLiteral("I");
    setValue(optCompany.get(), 1, Events::Suppress);
    setValue(optPatientType(0), 1, Events::Suppress);
    const QDate today = invoicing::programToday();
    // Neither end of the period can be later than the program's date. The default period runs from
    // the first of that month up to that day.
    for (QDateEdit *d : {dtpStartDate.get(), dtpEndDate.get()})
        d->setMaximumDate(today);
    dtpStartDate->setDate(QDate(today.year(), today.month(), 1));
    dtpEndDate->setDate(today);
    dtpBalDate->setDate(QDate::currentDate());

    setVisible(chkHMOFormat.get(), ClientName == QLatin1String("GQLN"));
    setVisible(fraBegBal.get(), ClientName == QLatin1String("PZV"));
    setVisible(chkDoctor.get(), ClientName == QLatin1String("RKQB"));
    setVisible(fraRemarks.get(), ClientName == QLatin1String("NRQ"));
    if (ClientName == QLatin1String("HQTNB")) {
        // This client numbers its statements by in-patient or out-patient series, so "BOTH" is not
        // offered; its date range also starts out excluded.
        setVisible(optPatientType(2), false);
        setValue(chkExcludeDate.get(), 1, Events::Suppress);
    }
    ResetList(grdPatients);
    ResetList(grdIncludedPatients);
    // The upper list stays disabled until a search returns patients.
    setEnabled(grdPatients.get(), false);
}

// Brings a list to its empty state: the heading plus one blank row. MovePatient, cmdOptions_Click
// and the check in cmdSave_Click count on that blank row to recognise an empty list.
void frmInvoicing::ResetList(FlexGrid *grid)
{
    grid->Clear();
    grid->setRows(2);
    grid->setCols(int(std::size(kColumns)));
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        grid->setTextMatrix(0, c, QString::fromLatin1(kColumns[c].header));
        grid->setColWidth(c, kColumns[c].width);
    }
    grid->setColAlignment(kAmount, FlexGrid::AlignRightCenter);
    grid->setRow(1);
}

void frmInvoicing::optAccountKind_Click(bool company)
{
    // A code typed for one kind of account does not carry over to the other, so both boxes are
    // emptied without firing their events.
    setText(txtAccount(0), QString(), Events::Suppress);
    setText(txtAccount(1), QString(), Events::Suppress);
    setCaption(Label1.get(), company ? QStringLiteral("Company") : QStringLiteral("Class"));
    if (ClientName == QLatin1String("GQLN"))
        setVisible(chkHMOFormat.get(), company);
}

// Keeps PatientType in step with the options: "I" for in-patients, "O" for out-patients, "A" for
// both.
void frmInvoicing::optPatientType_Click(int Index)
{
    if (Index == 2)
        PatientType = QStringLiteral("A");
    else
        PatientType = Ticked(optPatientType(0)) ? QStringLiteral("I") : QStringLiteral("O");
}

void frmInvoicing::chkHMOFormat_Click()
{
    const bool on = Ticked(chkHMOFormat.get());
    // The out-patient format and "BOTH" exclude each other, so the option is disabled while the
    // box is ticked.
    setEnabled(optPatientType(2), !on);
    // If "BOTH" was ticked, the choice moves to Out Patient. Events are not suppressed here,
    // unlike in Form_Load, so that the option's click handler can set PatientType to "O".
    if (on && Ticked(optPatientType(2)))
        setValue(optPatientType(1), 1);
}

void frmInvoicing::txtAccount_Validate(int Index, bool &Cancel)
{
    // The second box holds the name and needs no check; validation concerns the code box.
    if (Index != 0)
        return;
    const QString text = Text(txtAccount(0));
    // A number is accepted as an account code without a lookup. Other text is treated as a search
    // and handed to PickAccount; if nothing is picked, the focus stays in the box.
    if (IsNumeric(text))
        return;
    if (!PickAccount(text, Ticked(optClass.get())))
        Cancel = true;
}

void frmInvoicing::cmdSearchPatients_Click()
{
    // The lower list is emptied too, so patients chosen for an earlier account or period cannot
    // end up on the new statement.
    ResetList(grdPatients);
    ResetList(grdIncludedPatients);
    LoadPatients();
}

void frmInvoicing::LoadPatients()
{
    FlexGrid *grid = grdPatients;
    const QString code = Text(txtAccount(0));
    const QString from = dtpStartDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    const QString to = dtpEndDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    const QString exclude = Ticked(chkExcludeDate.get()) ? QStringLiteral("1") : QStringLiteral("0");
    // The code goes into either the first or the fifth argument and the other is sent empty. A
    // class code "C1" is sent as "", type, from, to, "C1", exclude flag.
    const bool company = !Ticked(optClass.get());
    const db::Command sql = ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadPatientsPerAccountNum_New"),
                                 {company ? code : QString(), PatientType, from, to, company ? QString() : code, exclude});
    try {
        Hourglass busy;
        db::Recordset rs = conn().execute(sql);
        grid->Clear();
        // No patients found: the list goes back to its blank row and is disabled, with no message.
        if (rs.recordCount() == 0) {
            ResetList(grid);
            setEnabled(grid, false);
            return;
        }
        grid->setDataSource(rs);
        setEnabled(grid, true);
        // Painting is held back while every amount is rewritten, so the grid does not redraw for
        // each cell.
        grid->setUpdatesEnabled(false);
        // Repeated after binding so that the columns carry this window's headings and widths, not
        // those of the recordset.
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            grid->setTextMatrix(0, c, QString::fromLatin1(kColumns[c].header));
            grid->setColWidth(c, kColumns[c].width);
        }
        grid->setColAlignment(kAmount, FlexGrid::AlignRightCenter);
        for (int r = 1; r < grid->Rows(); ++r)
            grid->setTextMatrix(r, kAmount, FormatAmountText(grid->TextMatrix(r, kAmount), 2));
        grid->setUpdatesEnabled(true);
        selectRow(grid, 1);
        grid->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}

// Moves the current row of one list to the end of the other. Returns false, changing nothing, when
// that row is not a patient; the move-all loop uses this as its stop signal.
bool frmInvoicing::MovePatient(FlexGrid *from, FlexGrid *to)
{
    const int row = from->Row();
    if (!filled(from, row))
        return false;
    // The blank placeholder is filled before the list grows. The first patient lands in row 1; for
    // the second, row 1 is taken, so Rows() goes from 2 to 3 and the patient lands in row 2.
    if (filled(to, to->Rows() - 1))
        to->setRows(to->Rows() + 1);
    const int last = to->Rows() - 1;
    for (int c = 1; c <= kLastColumn; ++c)
        to->setTextMatrix(last, c, from->TextMatrix(row, c));
    // Removing the last patient would leave a bare heading, so the list is reset to its blank row
    // instead.
    if (from->Rows() == 2)
        ResetList(from);
    else
        from->RemoveItem(row);
    // The row that moved up into the gap becomes current, so pressing the button again continues
    // down the list; selectRow steps back when the bottom row was removed.
    selectRow(from, row);
    selectRow(to, last);
    return true;
}

void frmInvoicing::cmdOptions_Click(int Index)
{
    // Indexes 0 and 1 add, 2 and 3 remove; 0 and 2 move a single row, 1 and 3 the whole list.
    const bool add = Index == 0 || Index == 1;
    FlexGrid *from = add ? grdPatients.get() : grdIncludedPatients.get();
    FlexGrid *to = add ? grdIncludedPatients.get() : grdPatients.get();
    if (Index == 0 || Index == 2) {
        MovePatient(from, to);
        return;
    }
    // Every patient, in the list's order.
    from->setUpdatesEnabled(false);
    to->setUpdatesEnabled(false);
    for (;;) {
        // MovePatient takes the current row, so it is set back to the top each time. With three
        // patients, three moves succeed, the list is reset to its blank row, and the fourth
        // attempt returns false and ends the loop.
        from->setRow(1);
        if (!MovePatient(from, to))
            break;
    }
    from->setUpdatesEnabled(true);
    to->setUpdatesEnabled(true);
    if (!add)
        setEnabled(grdPatients.get(), true);
}

void frmInvoicing::ClearInvoicingWindow()
{
    ResetList(grdPatients);
    ResetList(grdIncludedPatients);
    setEnabled(grdPatients.get(), false);
    setText(txtAccount(0), QString(), Events::Suppress);
    setText(txtAccount(1), QString(), Events::Suppress);
    // The focus is moved only when the box can take it.
    if (Enabled(txtAccount(0)))
        SetFocus(txtAccount(0));
    if (Visible(fraRemarks.get()))
        setText(txtRemarks.get(), QString(), Events::Suppress);
}

void frmInvoicing::cmdSave_Click()
{
    // Stays alive until the end of the method, so each early exit that shows a message releases it
    // first.
    Hourglass busy;
    const QString code = Text(txtAccount(0)).trimmed();
    if (code.isEmpty()) {
        busy.release();
        MsgBox(QStringLiteral("Account number was left blank. Please regenerate transmittal."));
        return;
    }
    // Checked before a number is taken: a statement bills at least one
    // patient, and a beginning balance must read as an amount.
    if (!filled(grdIncludedPatients, 1)) {
        busy.release();
        MsgBox(QStringLiteral("There is no patient in the list of patients to be included. "
                              "Add the patients to bill, then generate the report."),
               Icon::Information);
        return;
    }
    const Currency::Typed typedBalance = Currency::fromTyped(Text(txtBegBalance.get()), QStringLiteral("Beginning balance"));
    // The amount is parsed in any case, but a bad one stops the run only for the client that sees
    // the field.
    if (Visible(fraBegBal.get()) && !typedBalance.ok()) {
        busy.release();
        MsgBox(typedBalance.message, Icon::Critical);
        SetFocus(txtBegBalance.get());
        return;
    }

    // For a class account the address, officer and position stay empty, and the name comes from
    // the second box instead of the account details.
    QString name, address, officer, position;
    try {
        if (Ticked(optClass.get())) {
            name = Text(txtAccount(1));
        } else {
            const invoicing::AccountDetails d = invoicing::readAccountDetails(code);
            name = d.name;
            address = d.address;
            officer = d.officer;
            position = d.position;
        }
    } catch (const std::exception &e) {
        busy.release();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        return;
    }

    const QString number = SaveStatement(code, officer);
    // An empty number means that the save failed, so there is nothing to print. The lists and
    // boxes keep their content for another attempt.
    if (number.isEmpty())
        return;
    try {
        LoadCollectionHead();
    } catch (const std::exception &) {
        // The statement is issued; the signatory only decorates the print.
    }
    PrintStatement(number, name, address, officer, position);
}

// Returns the new statement number, or an empty string when the transaction did not go through.
// Taking the number, stamping the patients and writing the invoice all use the same connection
// inside one callback, so they belong to the same transaction.
QString frmInvoicing::SaveStatement(const QString &code, const QString &officer)
{
    const bool hqtnb = ClientName == QLatin1String("HQTNB");
    const bool inPatient = Ticked(optPatientType(0));
    // Anything but In Patient gives the "OPD" series. The value is used for client "HQTNB" alone.
    const QString series = inPatient ? QStringLiteral("IPD") : QStringLiteral("OPD");
    const Currency beginning =
        Visible(fraBegBal.get()) ? Currency::fromTyped(Text(txtBegBalance.get()), QStringLiteral("Beginning balance")).value
                                 : Currency();
    // The balance date goes with an amount: when the beginning balance is zero, as it is where the
    // field is hidden, an empty date is sent.
    const QString balanceDate =
        beginning.isZero() ? QString() : dtpBalDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    FlexGrid *included = grdIncludedPatients;
    db::Connection &c = conn();
    QString number;
    if (!forms::SaveInTransaction(
            c, {QStringLiteral("The statement was not issued; nothing was saved."), QString()}, [&] {
            number = hqtnb ? GetNewBSNumByType(series, c) : GetNewBSNum(c);
            // Without a number the patients would be stamped with an empty one, so the exception
            // abandons the save before the first write below.
            if (number.isEmpty())
                throw std::runtime_error("The statement number counter (Billing..tbZevaBSNum) has no row.");
            Currency total;
            for (int r = 1; r < included->Rows(); ++r) {
                if (!filled(included, r))
                    continue;
                // Ties each included admission to the new number, together with the patient's own
                // company from the list. Client "HQTNB" adds the series.
                ProcCall stamp(QStringLiteral("Billing..sp_Zeva_UpdateBSNum"),
                               {included->TextMatrix(r, kAdmission), number});
                stamp.gap(QStringLiteral(",")).arg(included->TextMatrix(r, kCompany).trimmed());
                if (hqtnb)
                    stamp.arg(series);
                c.execute(stamp);
                // The invoice total is the sum of the amounts shown in the list: rows of 1200.00
                // and 300.50 send 1500.50.
                total += TextToCurrency(included->TextMatrix(r, kAmount));
            }
            // Comes after the loop because it needs the finished total.
            c.execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateInvoice"),
                               {number, shellUser().employeename(), officer, code})
                          .gap(QStringLiteral(","))
                          .arg(hqtnb ? series : PatientType)
                          .arg(total)
                          .gap(QStringLiteral(" , "))
                          .arg(shellUser().employeecode())
                          .arg(beginning.toString())
                          .arg(balanceDate));
            // Just the fields set here are filled for the reference. With "BOTH" ticked the type
            // is "O", as it is for Out Patient.
            invoicing::StatementValues v;
            v.client = ClientName;
            v.patientType = inPatient ? QStringLiteral("I") : QStringLiteral("O");
            v.number = number;
            v.accountCode = code;
            c.execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_EndorsementReprint"),
                               {invoicing::endorsementReference(v)}));
            if (ClientName == QLatin1String("NRQ"))
                c.execute(ProcCall(QStringLiteral("Billing..ZEVA_SaveTransmittalRemarks"),
                                   {number, Text(txtRemarks.get())}));
            // Saved for company accounts with Out Patient ticked; the flag tells whether "Include
            // PF" is ticked.
            if (ClientName == QLatin1String("RKQB") && Ticked(optCompany.get()) && Ticked(optPatientType(1)))
                c.execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_SaveBillingStatement_Form3"),
                                   {number, Ticked(chkDoctor.get()) ? QStringLiteral("Y") : QStringLiteral("N")}));
        }))
        return QString();
    return number;
}

void frmInvoicing::PrintStatement(const QString &number, const QString &name, const QString &address,
                                  const QString &officer, const QString &position)
{
    ReportRunner runner;
    // Everything is copied out of the controls at this point, because ClearInvoicingWindow empties
    // the account boxes before the report is shown.
    invoicing::StatementValues v;
    v.client = ClientName;
    v.businessClass = Ticked(optClass.get());
    // A box that "Class" has hidden no longer chooses the layout.
    v.transmittal = Visible(chkHMOFormat.get()) && Ticked(chkHMOFormat.get());
    v.patientType = PatientType;
    v.number = number;
    v.accountCode = Text(txtAccount(0)).trimmed();
    v.accountName = name;
    v.address = address;
    v.officer = officer;
    v.position = position;
    v.preparer = shellUser().employeename();
    v.collectionHead = CollectionHead;
    v.hospitalAddress = Address1;
    v.issued = QDate::currentDate();
    // Client "HQTNB" has no "BOTH": the type is the option's, as its series.
    const invoicing::StatementPrint print = invoicing::issuedStatement(v);
    try {
        runner.open(ReportFolder + print.templateFile, print.params);
        // The Hourglass in cmdSave_Click is still alive here, so the wait cursor is cleared
        // explicitly before the report appears.
        Hourglass::clear();
        // Emptied before the report is shown, so the patients just billed are no longer listed for
        // a second statement.
        ClearInvoicingWindow();
        if (ClientName == QLatin1String("KQF"))
            runner.exportToExcel(ReportFolder + print.templateFile);
        runner.show(false, QStringLiteral("Billing Statement"), false, true);
    } catch (const std::exception &e) {
        Hourglass::clear();
        // The failure may have come before the clearing above, so it is done here as well. The
        // number is already issued, and the message directs the user to reprint it instead of
        // generating another.
        ClearInvoicingWindow();
        MsgBox(QStringLiteral("Statement %1 was issued but could not be printed: %2\n\n"
                              "Print it again from Transmittal, Reprint.")
                   .arg(number, QString::fromUtf8(e.what())),
               Icon::Critical);
    }
}
