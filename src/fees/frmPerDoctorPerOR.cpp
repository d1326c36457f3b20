/*
 * Runs the doctors' disbursement window: pickers and options choose a period, patient kind and
 * payment type, and ReportType decides what the view buttons do, from showing or exporting a
 * report to unposting. The main tab posts what the server finds for its key, while the Card and
 * Check tabs generate a list into a grid, let rows be dropped, and post just the lines left. Both
 * routes refuse a key already posted, show totals and ask, then check again and post in a single
 * transaction. Reports go through one runner, opened before export or show.
 */
#include "fees/frmPerDoctorPerOR.h"
#include "fees/DisbursementCommands.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "lookup/ctlGrid.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EnterMovesOn.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/Ui.h"
#include "platform/report/Export.h"
#include "platform/runtime/Format.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>

#include <optional>

using namespace forms;

namespace {

// Dates go to the server in one fixed form, never the workstation's.
const QString kDate = QStringLiteral("MM/dd/yyyy");
// A rate: two decimals at least, every stored one shown.
const QString kRate = QStringLiteral("#,##0.00##");

// The SQL sent from here goes through this one accessor, and so do the SaveInTransaction calls.
// That is what puts a check and a posting made inside their callbacks into the transaction; a
// statement sent on another connection would stand outside it.
db::Connection &conn() { return shellUser().SQLCONNECTION(); }

QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

} // namespace

// --- layout -------------------------------------------------------------------

void frmPerDoctorPerOR::build()
{
    setClientSize(17520, 8520);
    auto *tabs = add<QTabWidget>("SSTab1", 60, 60, 17400, 8400);
    auto *main = new QWidget;
    auto *card = new QWidget;
    auto *check = new QWidget;
    tabs->addTab(main, QStringLiteral("DETAILED"));
    tabs->addTab(card, QStringLiteral("Card"));
    tabs->addTab(check, QStringLiteral("Check"));
    buildMainTab(main);
    buildListTab(card, true);
    buildListTab(check, false);
    // Has to come last: pickers 0, 1 and 6 are made by the main tab, 2 and 3 by Card, 4 and 5 by
    // Check, and indexes() must see them all before Enter is wired to move on.
    for (int i : dtpReportDate.indexes())
        forms::EnterMovesOn(*this, dtpReportDate(i));
}

void frmPerDoctorPerOR::buildMainTab(QWidget *page)
{
    const auto date = [&](int index, int left, int top) {
        auto *d = addAt<QDateEdit>(QStringLiteral("dtpReportDate"), index, left, top, 1560, 315, page);
        d->setDisplayFormat(kDate);
        d->setCalendarPopup(true);
    };
    add<QLabel>("lblReportDate", "Report Date:", 240, 330, 1200, 255, page);
    date(0, 1440, 300);
    add<QLabel>("Label2", "to", 3120, 330, 300, 255, page);
    date(1, 3480, 300);

    // The four options share one parent, and Qt keeps radio buttons of the same parent exclusive,
    // so one patient kind is ticked from here on. TypeCode, PatientCode and mainChoice rest on
    // that: each tests a few options and lets the last case fall through to a default.
    auto *group = add<QGroupBox>("Frame1", 240, 780, 4800, 1260, page);
    add<QRadioButton>("optInPatient", "In - Patient", 240, 300, 2000, 300, group)->setChecked(true);
    add<QRadioButton>("optOutPatient", "Out - Patient", 2400, 300, 2000, 300, group);
    add<QRadioButton>("optCash", "Cash Patient", 240, 780, 2000, 300, group);
    add<QRadioButton>("optAR", "AR Patient", 2400, 780, 2000, 300, group);
    for (const char *o : {"optInPatient", "optOutPatient", "optCash", "optAR"})
        onClick(control(QLatin1String(o)), [this, o] {
            // The handler acts only for the button that is now ticked, so patientGroupChosen reads
            // a settled choice. The captured name is a pointer to a string literal and stays valid
            // after this function returns.
            if (Ticked(control(QLatin1String(o))))
                patientGroupChosen();
        });
    // Starts hidden and unticked, yet TypeCode reads it: when neither cash nor AR patients are
    // chosen, a tick here turns the posting type from CC into CH.
    add<QCheckBox>("chkCheck", "Check Transaction", 240, 2160, 2400, 300, page)->setVisible(false);

    auto *options = add<QGroupBox>("Frame3", "Report Options", 5280, 180, 6240, 2400, page);
    // Indexes 2 and 3 are what the other methods go by: a click on 2 makes optReportOption_Click
    // clear the doctor, and mainChoice takes 3 as per doctor.
    addAt<QRadioButton>("optReportOption", 2, "All Doctors", 240, 360, 1800, 300, options)->setChecked(true);
    addAt<QRadioButton>("optReportOption", 3, "Per Doctor", 2160, 360, 1800, 300, options);
    onClick(optReportOption, [this](int Index) { optReportOption_Click(Index); });
    add<QLabel>("lblDoctor", "Doctor:", 240, 840, 900, 255, options);
    auto *id = add<QLineEdit>("txtDoctorID", 1140, 810, 1200, 315, options);
    id->setToolTip(QStringLiteral("Type a code or a name and press Enter to pick the doctor"));
    onKeyPress(id, [this](int &KeyAscii) { txtDoctorID_KeyPress(KeyAscii); });
    add<QLineEdit>("txtDoctorName", 2400, 810, 3600, 315, options)->setReadOnly(true);
    auto *copy = add<QGroupBox>("Frame2", 240, 1320, 5760, 840, options);
    add<QRadioButton>("optAll", "ALL", 240, 360, 1200, 300, copy)->setChecked(true);
    add<QRadioButton>("optBank", "BANK COPY", 1680, 360, 1800, 300, copy);
    add<QRadioButton>("optLocal", "LOCAL COPY", 3720, 360, 1800, 300, copy);

    // This group and the next two start hidden but keep a ticked default, and mainChoice reads
    // them whether they show or not. Until something changes them the choice is a summary of cash
    // transactions with no grouping.
    auto *type = add<QGroupBox>("fraReportType", "Report Type", 11760, 180, 5280, 720, page);
    add<QRadioButton>("optDetailed", "Detailed", 240, 330, 1800, 300, type);
    add<QRadioButton>("optSummary", "Summary", 2400, 330, 1800, 300, type)->setChecked(true);
    type->setVisible(false);
    auto *trans = add<QGroupBox>("fraTransType", "Transaction Type", 11760, 1020, 5280, 720, page);
    add<QRadioButton>("optCC", "Cash", 240, 330, 1500, 300, trans)->setChecked(true);
    add<QRadioButton>("optCheck", "Check", 1800, 330, 1500, 300, trans);
    add<QRadioButton>("optCard", "Card", 3360, 330, 1500, 300, trans);
    trans->setVisible(false);
    auto *grouping = add<QGroupBox>("fraGroupType", "Group Type", 11760, 1860, 5280, 720, page);
    add<QRadioButton>("optCashNone", "None", 240, 330, 1500, 300, grouping)->setChecked(true);
    add<QRadioButton>("optGroupWTax", "by WTax", 1800, 330, 1500, 300, grouping);
    add<QRadioButton>("optGroupDate", "by Day", 3360, 330, 1500, 300, grouping);
    grouping->setVisible(false);

    auto *remit = add<QGroupBox>("Frame10", 240, 2760, 6240, 780, page);
    add<QLabel>("lblRemittance", "Remittance Date", 240, 360, 1500, 255, remit);
    // Picker 6 holds only the new remittance date. The document it is written to is found from
    // picker 1 and the options, in RemittanceDocNumber.
    auto *d6 = addAt<QDateEdit>(QStringLiteral("dtpReportDate"), 6, 1800, 330, 1560, 315, remit);
    d6->setDisplayFormat(kDate);
    d6->setCalendarPopup(true);
    auto *update = add<QPushButton>("cmdUpdate", "&Update", 3600, 270, 1320, 420, remit);
    onClick(update, [this] { cmdUpdate_Click(); });
    remit->setVisible(false);

    auto *view = add<QPushButton>("cmdView", "&View Report", 240, 3840, 2400, 480, page);
    auto *post = add<QPushButton>("cmdPost", "&Post Final Report", 2820, 3840, 2400, 480, page);
    auto *cancel = add<QPushButton>("cmdCancel", "&Cancel", 5400, 3840, 1800, 480, page);
    onClick(view, [this] { cmdView_Click(); });
    onClick(post, [this] { cmdPost_Click(); });
    onClick(cancel, [this] { cmdCancel_Click(); });
    auto *reminder = add<QLabel>("lblReminder",
                                 "Reminder: Be sure to post the final doctor's disbursement for accounting purposes.",
                                 240, 4560, 9000, 540, page);
    reminder->setWordWrap(true);
}

void frmPerDoctorPerOR::buildListTab(QWidget *page, bool card)
{
    // Card owns pickers 2 and 3, Check 4 and 5. listTab repeats these first numbers, so the two
    // must change together, or a list would be read for another tab's period.
    const int base = card ? 2 : 4;
    add<QLabel>(card ? "lblCardDate" : "lblCheckDate", "Report Date:", 240, 330, 1200, 255, page);
    for (int i = 0; i < 2; ++i) {
        auto *d = addAt<QDateEdit>(QStringLiteral("dtpReportDate"), base + i, i ? 3480 : 1440, 300, 1560, 315, page);
        d->setDisplayFormat(kDate);
        d->setCalendarPopup(true);
    }
    add<QLabel>(card ? "lblCardTo" : "lblCheckTo", "to", 3120, 330, 300, 255, page);

    auto *patients = add<QGroupBox>(card ? "Frame8" : "Frame9", 5280, 60, 3600, 660, page);
    // The names differ in more than their ending: OptOutPatientCard has a capital O where
    // optOutPatientCheck has none. tabChoice asks for the buttons by exactly these spellings, so a
    // rename has to reach it too.
    add<QRadioButton>(card ? "optInPatientCard" : "optInPatientCheck", "In - Patient", 240, 270, 1560, 300, patients)
        ->setChecked(true);
    // Out-patients' card and check payments are listed and posted under
    // their own documents, as the in-patients' are.
    add<QRadioButton>(card ? "OptOutPatientCard" : "optOutPatientCheck", "Out - Patient", 1860, 270, 1620, 300,
                      patients);
    auto *copy = add<QGroupBox>(card ? "Frame4" : "Frame5", 9000, 60, 4440, 660, page);
    add<QRadioButton>(card ? "optCardAll" : "optAllCheck", "ALL", 180, 270, 900, 300, copy)->setChecked(true);
    add<QRadioButton>(card ? "optCardBank" : "optBankCheck", "BANK COPY", 1080, 270, 1560, 300, copy);
    add<QRadioButton>(card ? "optCardLocal" : "optLocalCheck", "LOCAL COPY", 2700, 270, 1620, 300, copy);
    auto *grouping = add<QGroupBox>(card ? "fraCard" : "fraCheck", "Group Type", 13560, 0, 3600, 720, page);
    add<QRadioButton>(card ? "Option1" : "Option2", "None", 120, 330, 1000, 300, grouping)->setChecked(true);
    // The second and third places are swapped between the tabs: Card offers by Day, then by WTax;
    // Check offers by WTax, then by Day. Name and caption hang on the same condition, so
    // tabChoice, which asks by name, gets the right grouping from either.
    add<QRadioButton>(card ? "optCardDate" : "optCheckWTax", card ? "by Day" : "by WTax", 1140, 330, 1200, 300,
                      grouping);
    add<QRadioButton>(card ? "optCardWTax" : "optCheckDate", card ? "by WTax" : "by Day", 2400, 330, 1140, 300,
                      grouping);
    grouping->setVisible(false);
    if (!card)
        add<QCheckBox>("chkDateCheck", "Group by Check Date", 240, 780, 2400, 300, page)->setVisible(false);

    add<ctlGrid>(card ? "ctlCard" : "ctlCheck", 120, 840, 17100, 5760, page);

    // Names, captions, widths and the four handlers below go by the same position: generate,
    // exclude, post, view.
    const char *names[] = {card ? "cmdGenerate" : "cmdGenerateCheck", card ? "cmdOption3" : "cmdExcude",
                           card ? "cmdCardPost" : "cmdPostCheck", card ? "cmdViewCard" : "cmdCheckView"};
    const QString captions[] = {QStringLiteral("Generate"), QStringLiteral("&Exclude Row"),
                                card ? QStringLiteral("&Post Card Transaction") : QStringLiteral("&Post Check Transaction"),
                                QStringLiteral("&View Posted Transaction")};
    const int widths[] = {1500, 1700, 2700, 2700};
    int left = 120;
    QPushButton *buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = add<QPushButton>(QLatin1String(names[i]), captions[i], left, 6720, widths[i], 480, page);
        // With these widths left moves from 120 to 1740, 3560, 6380 and finally 9200. The reminder
        // then starts at 9320 and is 7780 wide, ending at 17100; a wider button narrows the
        // reminder by the same amount.
        left += widths[i] + 120;
    }
    // card is captured by value because the handlers run after this call has returned.
    onClick(buttons[0], [this, card] { card ? cmdGenerate_Click() : cmdGenerateCheck_Click(); });
    onClick(buttons[1], [this, card] { card ? cmdOption3_Click() : cmdExcude_Click(); });
    onClick(buttons[2], [this, card] { card ? cmdCardPost_Click() : cmdPostCheck_Click(); });
    onClick(buttons[3], [this, card] { card ? cmdViewCard_Click() : cmdCheckView_Click(); });
    auto *reminder = add<QLabel>(
        card ? "lblCardReminder" : "lblCheckReminder",
        card ? "Reminder: Be sure to post the final doctor's fee for accounting purposes. Both Local and Bank Copy "
               "will be automatically saved upon posting the card transactions."
             : "Reminder: Be sure to post the final doctor's fee for accounting purposes.",
        left + 120, 6660, 17100 - left - 120, 600, page);
    reminder->setWordWrap(true);
}

void frmPerDoctorPerOR::Form_Load()
{
    // Covers the pickers of all three tabs and the remittance date, so each period starts out as
    // today alone.
    for (int i = 0; i <= 6; ++i)
        dtpReportDate(i)->setDate(QDate::currentDate());
    SSTab1->setCurrentIndex(0);
    InitCashGrid();
    InitCheckGrid();
    // The period is what the clerk sets first, not the tab strip.
    dtpReportDate(0)->setFocus();
}

// --- the lists ----------------------------------------------------------------

frmPerDoctorPerOR::ListTab frmPerDoctorPerOR::listTab(bool card)
{
    // What differs between the two lists is gathered here, so that refresh, postList and viewList
    // are written once. The kind does double duty: it is the prefix of result columns (CardDate,
    // CheckDate) and part of the template name in supportingCopy.
    if (card)
        return {true, ctlCard, 2, OptOutPatientCard, QStringLiteral("Card"), fees::listTypeCode(true)};
    return {false, ctlCheck, 4, optOutPatientCheck, QStringLiteral("Check"), fees::listTypeCode(false)};
}

void frmPerDoctorPerOR::initGrid(ctlGrid *g, bool card)
{
    // Named variables rather than temporaries, because the column specs below hold bare pointers
    // from constData(), which are valid only while these byte arrays live.
    const QByteArray percent = card ? "Card %" : "Check %";
    const QByteArray day = card ? "Card Date" : "Check Date";
    const ctlGrid::ColumnSpec columns[] = {
        {"", 250, false, -1},           {"Trans. Date", 1500, true, -1}, {"Bank Acct", 1500, true, -1},
        {"Doc ID", 1000, true, -1},     {"Doctor Name", 3500, true, -1}, {"Px ID", 1000, true, -1},
        {"Px Name", 3500, true, -1},    {"Amount", 1300, true, -1},      {"WTax %", 800, true, -1},
        {"WTax Amt", 1300, true, -1},   {percent.constData(), 1300, true, -1},
        {"Net Amount", 1600, true, -1}, {day.constData(), 1500, true, -1}, {"Days of Clearing", 1500, true, -1},
        {"Remarks", 1700, true, -1},
        // The fee payment's line number: what the posting disburses; not shown.
        {"", 0, true, -1},
    };
    // The line number has to stay the last column. Adding or dropping a column fails this check
    // until kLineColumn follows; the column numbers written out in the alignment lists, refresh
    // and postList are not checked and need the same shift by hand.
    static_assert(std::size(columns) == kLineColumn + 1);
    g->setCols(kLineColumn + 1);
    g->SetColumns(columns, kLineColumn + 1);
    for (int c : {7, 8, 9, 10, 11, 13})
        g->grid()->setColAlignment(c, FlexGrid::AlignRightCenter);
    for (int c : {1, 2, 3, 4, 5, 6, 12, 14})
        g->grid()->setColAlignment(c, FlexGrid::AlignLeftCenter);
}

void frmPerDoctorPerOR::InitCashGrid() { initGrid(ctlCard, true); }
void frmPerDoctorPerOR::InitCheckGrid() { initGrid(ctlCheck, false); }

void frmPerDoctorPerOR::Clear_Values()
{
    // Both grids are emptied whichever tab is refreshed, so generating or posting one list also
    // drops the other. What remains is the heading and one blank row, whose empty line number is
    // how postList knows that it is no item.
    for (ctlGrid *g : {static_cast<ctlGrid *>(ctlCheck), static_cast<ctlGrid *>(ctlCard)}) {
        g->setRows(2);
        g->setRow(1);
        for (int c = 1; c < g->Cols(); ++c)
            g->SetText(1, c, QString());
    }
}

// kDate is a Qt pattern, where MM is the month and mm would be minutes. The grid's dates go
// through Format instead, which is given mm/dd/yyyy, so the two patterns are not interchangeable.
QString frmPerDoctorPerOR::pickerDate(int index) { return dtpReportDate(index)->date().toString(kDate); }

void frmPerDoctorPerOR::refresh(bool card)
{
    Hourglass busy;
    // Cleared before the query runs: if it throws, no rows of an earlier period are left in the
    // grid to be posted under the new dates.
    Clear_Values();
    const ListTab t = listTab(card);
    ctlGrid *g = t.grid;
    const bool out = Ticked(t.outPatient);
    const QString &kind = t.kind;
    db::Recordset rs = conn().execute(
        fees::feePaymentListCommand(card, pickerDate(t.firstDate), pickerDate(t.firstDate + 1), out));
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        // Rows() counts the heading, so row n exists only while n is below it. After Clear_Values
        // there are two rows: the first payment fits, the second finds 2 >= 2 and grows the grid
        // to 3, the third grows it to 4.
        if (n >= g->Rows())
            g->setRows(n + 1);
        const auto amount = [&](const char *column) {
            return AmountText(Currency::fromVariant(rs.value(QLatin1String(column))));
        };
        g->SetText(n, 1, Format(rs.value(QStringLiteral("TransDate")), QStringLiteral("mm/dd/yyyy")));
        g->SetText(n, 3, rs.text(QStringLiteral("ItemID")));
        g->SetText(n, 4, rs.text(QStringLiteral("DoctorName")));
        g->SetText(n, 5, rs.text(QStringLiteral("IDNum")));
        g->SetText(n, 6, rs.text(QStringLiteral("PxName")));
        g->SetText(n, 7, amount("Amount"));
        g->SetText(n, 2, rs.text(QStringLiteral("BankAccount")));
        // Rates as stored (2.503 %, not 2.50): the net beside them is worked at the stored rate.
        g->SetText(n, 8, Format(Currency::fromVariant(rs.value(QStringLiteral("WithholdingTax"))), kRate));
        g->SetText(n, 9, amount("WTax"));
        g->SetText(n, 11, amount("NetAmount"));
        g->SetText(n, 10, Format(Currency::fromVariant(rs.value(kind + QStringLiteral("Percentage"))), kRate));
        g->SetText(n, 12, Format(rs.value(kind + QStringLiteral("Date")), QStringLiteral("mm/dd/yyyy")));
        g->SetText(n, 13, rs.text(kind + QStringLiteral("Day")));
        g->SetText(n, 14, rs.text(kind + QStringLiteral("Remarks")));
        // postList posts from this column; a payment without its number here would be taken for a
        // blank row and skipped.
        g->SetText(n, kLineColumn, rs.text(QStringLiteral("LineID")));
    }
    // Visit numbers ("P00000012"), names and amounts whole.
    forms::fitGridColumns(g->grid(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    g->setRow(1);
}

void frmPerDoctorPerOR::Refresh_Card() { refresh(true); }
void frmPerDoctorPerOR::Refresh_Check() { refresh(false); }

void frmPerDoctorPerOR::generate(bool card)
{
    initGrid(listTab(card).grid, card);
    // refresh does not catch database errors. This method and postList turn them into a message;
    // Refresh_Card and Refresh_Check let them through to their caller.
    try {
        refresh(card);
    } catch (const std::exception &e) {
        MsgBox(errorText(e), Icon::Critical);
    }
}

void frmPerDoctorPerOR::cmdGenerate_Click() { generate(true); }
void frmPerDoctorPerOR::cmdGenerateCheck_Click() { generate(false); }

void frmPerDoctorPerOR::excludeRow(ctlGrid *g)
{
    // Row 0 is the heading, so only numbers from 1 up can be payments.
    if (g->Row() <= 0)
        return;
    // The row leaves the grid alone. No statement is sent, so the payment itself stays on the
    // server; it is merely left out of the lines postList collects, and generating the list again
    // can bring it back.
    if (MsgBox(QStringLiteral("Do you really wish to delete row?"), Buttons::YesNo | Icon::Question,
               QStringLiteral("Warning!"))
        == Answer::Yes)
        g->RemoveRow(g->Row());
}

void frmPerDoctorPerOR::cmdOption3_Click() { excludeRow(ctlCard); }
void frmPerDoctorPerOR::cmdExcude_Click() { excludeRow(ctlCheck); }

// --- codes of the main tab ------------------------------------------------------

QString frmPerDoctorPerOR::TypeCode()
{
    // The type the main tab posts under. Cash and AR patients have a type of their own whatever
    // the check box says. PostedTypeCode is the counterpart for finding documents already posted;
    // it reads the transaction options instead and so can also tell card.
    if (Ticked(optCash))
        return QStringLiteral("CA");
    if (Ticked(optAR))
        return QStringLiteral("AR");
    if (Ticked(chkCheck))
        return QStringLiteral("CH");
    return QStringLiteral("CC");
}

QString frmPerDoctorPerOR::PatientCode()
{
    if (Ticked(optOutPatient))
        return QStringLiteral("O");
    if (Ticked(optCash))
        return QStringLiteral("C");
    if (Ticked(optAR))
        return QStringLiteral("A");
    return QStringLiteral("I");
}

qint16 frmPerDoctorPerOR::CopyCode()
{
    // The same numbers, 1 for local, 2 for bank and 3 for ALL, are worked out again in mainChoice
    // and tabChoice, so a change here has to be made there as well.
    if (Ticked(optLocal))
        return 1;
    if (Ticked(optBank))
        return 2;
    return 3;
}

QString frmPerDoctorPerOR::PostedTypeCode()
{
    // The patient kind is tested first because the transaction options keep their tick while
    // hidden: AR patients with Card still ticked must give AR, not CD.
    if (Ticked(optCash))
        return QStringLiteral("CA");
    if (Ticked(optAR))
        return QStringLiteral("AR");
    if (Ticked(optCheck))
        return QStringLiteral("CH");
    if (Ticked(optCard))
        return QStringLiteral("CD");
    return QStringLiteral("CC");
}

QString frmPerDoctorPerOR::RemittanceDocNumber()
{
    // The number is worked out from the screen, not looked up: patient code, last day of the
    // period, type. In-patients, a period ending 11/30/2026 and Card give I261130CD; cash patients
    // give C261130CA. The first day plays no part. The result has to equal a stored DocNumber, or
    // UpdateRemittanceDate finds no row to change.
    return PatientCode() + dtpReportDate(1)->date().toString(QStringLiteral("yyMMdd")) + PostedTypeCode();
}

// --- posting ----------------------------------------------------------------------

// Posts the listed fee payments (their line numbers) and records the
// posting in one server step.
void frmPerDoctorPerOR::PostTransaction(const QString &from, const QString &to, const QString &patient,
                                        const QStringList &lines, bool card)
{
    Hourglass busy;
    // Set before the statement, so true means that this step was reached, not that it succeeded.
    // If execute throws, postList sets the flag back to false.
    UpdateDone = true;
    conn().execute(fees::listPostingCommand(card, from, to, shellUser().employeecode(), patient, lines));
}

namespace {

// A call under the posting's key: the period, the clerk, the type and the patient kind.
ProcCall keyCall(const QString &procedure, const QString &from, const QString &to, const QString &type,
                 const QString &patient)
{
    // Shared by keyTotal and UnpostDisbursement, so the totals a user confirms and the unposting
    // that follows are asked for with the same five arguments in the same order.
    return ProcCall(procedure, {from, to, shellUser().employeecode(), type, patient});
}

// The refusal when the key was posted before; empty when it may be posted.
QString postedRefusal(const QString &from, const QString &to, const QString &type, const QString &patient)
{
    // No row means that the key is free. Errors are not caught here: before the question
    // totalToPost reports them, and during a posting they leave the SaveInTransaction callback, so
    // a check that failed cannot pass for a free key.
    db::Recordset rs = conn().execute(fees::postedKeyCommand(from, to, shellUser().employeecode(), type, patient));
    if (rs.eof())
        return QString();
    return QStringLiteral("Transaction for ") + from + QStringLiteral(" to ") + to
        + QStringLiteral(" has already been posted by ") + rs.text(QStringLiteral("UserId")) + QStringLiteral(" last ")
        + Format(rs.value(QStringLiteral("DatePosted")), QStringLiteral("General Date")) + QLatin1Char('.');
}

// What the server would post or unpost under the key: its document, whether
// it is posted, and the count and totals of its fee payments.
struct KeyTotal {
    QString doc;
    // The defaults are also the answer when the server returns no row: not posted, no items, no
    // document number.
    bool posted = false;
    qint64 items = 0;
    Currency amount, net;
};

KeyTotal keyTotal(const QString &from, const QString &to, const QString &type, const QString &patient,
                  const QString &doctor = QString())
{
    // The doctor follows the key's five arguments and is blank unless cmdPost_Click passes one.
    db::Recordset rs =
        conn().execute(keyCall(QStringLiteral("Billing..sp_Zeva_DisbursementTotal"), from, to, type, patient).arg(doctor));
    KeyTotal t;
    if (rs.eof())
        return t;
    t.doc = rs.text(QStringLiteral("DocNumber")).trimmed();
    t.posted = rs.value(QStringLiteral("Posted")).toInt() != 0;
    t.items = rs.value(QStringLiteral("Items")).toLongLong();
    t.amount = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
    t.net = Currency::fromVariant(rs.value(QStringLiteral("NetAmount")));
    return t;
}

QString typeName(const QString &type)
{
    if (type == QLatin1String("CD"))
        return QStringLiteral("card");
    if (type == QLatin1String("CH"))
        return QStringLiteral("check");
    if (type == QLatin1String("CA"))
        return QStringLiteral("cash-patient");
    if (type == QLatin1String("AR"))
        return QStringLiteral("AR-patient");
    return QStringLiteral("cash");
}

QString patientName(const QString &patient)
{
    if (patient == QLatin1String("O"))
        return QStringLiteral("out-patients");
    if (patient == QLatin1String("C"))
        return QStringLiteral("cash patients");
    if (patient == QLatin1String("A"))
        return QStringLiteral("AR patients");
    return QStringLiteral("in-patients");
}

// "the card disbursement of 11/01/2026 to 11/30/2026 (in-patients): 2 items,
// total 1,433.33, net 1,300.00"
QString whatIsPosted(const QString &from, const QString &to, const QString &type, const QString &patient,
                     qint64 items, const Currency &amount, const Currency &net)
{
    // Each arg call fills the lowest-numbered markers still left, so the calls must stay in this
    // order: four strings for %1 to %4, the count for %5, then the noun and the two amounts for %6
    // to %8. A count of 1 reads "1 item", 2 reads "2 items".
    return QStringLiteral("the %1 disbursement of %2 to %3 (%4): %5 %6, total %7, net %8")
        .arg(typeName(type), from, to, patientName(patient))
        .arg(items)
        .arg(items == 1 ? QStringLiteral("item") : QStringLiteral("items"), AmountText(amount),
             AmountText(net));
}

// The key's totals before a posting; nothing when the key is posted already
// or cannot be read, the user told why.
std::optional<KeyTotal> totalToPost(const QString &from, const QString &to, const QString &type,
                                    const QString &patient, const QString &doctor = QString())
{
    try {
        // This early check spares the user a pointless question, but it runs outside a transaction
        // and reserves nothing. That is why both callers repeat it inside theirs.
        const QString before = postedRefusal(from, to, type, patient);
        if (!before.isEmpty()) {
            MsgBox(before, Icon::Information);
            return std::nullopt;
        }
        return keyTotal(from, to, type, patient, doctor);
    } catch (const std::exception &e) {
        MsgBox(errorText(e), Icon::Critical);
        return std::nullopt;
    }
}

bool confirmed(const QString &question)
{
    return MsgBox(question, Buttons::YesNo | Icon::Question) == Answer::Yes;
}

} // namespace

void frmPerDoctorPerOR::postList(bool card)
{
    const ListTab t = listTab(card);
    ctlGrid *g = t.grid;
    const QString from = pickerDate(t.firstDate);
    const QString to = pickerDate(t.firstDate + 1);
    const QString &type = t.type;
    // The key names the list that was generated: the tab's own patient option.
    const QString patient = Ticked(t.outPatient) ? QStringLiteral("O") : QStringLiteral("I");

    // Exactly the lines still listed: an excluded row is gone from the grid,
    // a blank row is no item. What they hold is asked about first; the
    // server posts exactly these lines.
    QStringList lines;
    // Summed from the text shown in columns 7 and 11, so the question covers just the rows still
    // listed. With rows of 1,000.00 and 433.33 left, the amount reads 1,433.33.
    Currency amount, net;
    for (int r = 1; r < g->Rows(); ++r)
        if (const QString line = g->GetText(r, kLineColumn).trimmed(); !line.isEmpty()) {
            lines << line;
            amount += Currency::fromShown(g->GetText(r, 7));
            net += Currency::fromShown(g->GetText(r, 11));
        }
    if (lines.isEmpty()) {
        MsgBox(QStringLiteral("There is no item in the list to post. Generate the list first."), Icon::Exclamation);
        return;
    }

    // Only the document number is used from the server's answer. Its count and amounts would not
    // fit the question, because the server knows nothing of the rows excluded here.
    const std::optional<KeyTotal> key = totalToPost(from, to, type, patient);
    if (!key)
        return;
    const QString doc = key->doc;
    // Asked before the transaction opens, so no other workstation waits while the user makes up
    // their mind.
    if (!confirmed(QStringLiteral("Post ") + whatIsPosted(from, to, type, patient, lines.size(), amount, net)
                   + QStringLiteral("?")))
        return;

    // Two results come out of the callback below: refused, when the key was posted in the
    // meantime, and UpdateDone, set by PostTransaction. A refusal is no error, so the callback
    // then ends normally without posting, and its message waits until the transaction and the
    // hourglass are gone.
    UpdateDone = false;
    QString refused;
    {
        Hourglass busy;
        // The check and the posting in one transaction: a posting of the same
        // key from another workstation waits for it.
        const forms::SaveFailure failure{
            QStringLiteral("An error occurred while updating the charges! Nothing was posted."), QString(),
            Icon::Critical, true, QStringLiteral("\n")};
        if (!forms::SaveInTransaction(conn(), failure, [&] {
                refused = postedRefusal(from, to, type, patient);
                if (refused.isEmpty())
                    PostTransaction(from, to, patient, lines, card);
            })) {
            UpdateDone = false;
            return;
        }
    }
    // Tested before UpdateDone: a refused posting did not reach PostTransaction and leaves that
    // flag false too, so the other order would report an error instead of naming who posted first.
    if (!refused.isEmpty()) {
        MsgBox(refused, Icon::Information);
        return;
    }
    if (!UpdateDone) {
        MsgBox(QStringLiteral("An error occurred while updating the charges!"), Icon::Critical);
        return;
    }
    MsgBox(QStringLiteral("Charges successfully updated! Document ") + doc + QLatin1Char('.'), Icon::Information);
    // The posting stands by now. A failure to reload the list is therefore caught separately, and
    // the list is empty or partly filled until it is generated again.
    try {
        refresh(card);
    } catch (const std::exception &e) {
        MsgBox(errorText(e), Icon::Critical);
    }
}

void frmPerDoctorPerOR::cmdCardPost_Click() { postList(true); }
void frmPerDoctorPerOR::cmdPostCheck_Click() { postList(false); }

void frmPerDoctorPerOR::PostFinalTransaction(const QString &strStartDate, const QString &strEndDate,
                                             const QString &strDoctorID, qint16 intCopy)
{
    Hourglass busy;
    UpdateDone = true;
    // Out-patients are the starting value and the other three kinds replace it. The options
    // exclude one another, so at most one of the tests below is true.
    QString proc = QStringLiteral("Billing..sp_ZEVA_PostDisbursement_OP");
    if (Ticked(optInPatient))
        proc = QStringLiteral("Billing..sp_ZEVA_PostDisbursement");
    else if (Ticked(optCash))
        proc = QStringLiteral("Billing..sp_ZEVA_PostDisbursement_Cash");
    else if (Ticked(optAR))
        proc = QStringLiteral("Billing..sp_ZEVA_PostDisbursement_AR");
    // The stamping records the posting under the key in the same step.
    const QString tight = QStringLiteral(",");
    // The arguments go by position: period start, period end, doctor, copy number, clerk, type.
    // The patient kind is not among them, since the choice of procedure already tells it. The
    // doctor is blank when none was entered.
    conn().execute(ProcCall(proc, {strStartDate})
                       .gap(tight)
                       .arg(strEndDate)
                       .gap(tight)
                       .arg(strDoctorID)
                       .arg(QString::number(intCopy))
                       .arg(shellUser().employeecode())
                       .arg(TypeCode()));
}

void frmPerDoctorPerOR::cmdPost_Click()
{
    const QString from = pickerDate(0);
    const QString to = pickerDate(1);
    const QString doctor = txtDoctorID->text().trimmed();
    // The doctor narrows the totals only; the check for an earlier posting goes by period, clerk,
    // type and patient kind.
    const std::optional<KeyTotal> key = totalToPost(from, to, TypeCode(), PatientCode(), doctor);
    if (!key)
        return;
    const KeyTotal &total = *key;
    // With nothing to disburse the server's refusal says so.
    if (total.items > 0
        && !confirmed(QStringLiteral("Post ")
                      + whatIsPosted(from, to, TypeCode(), PatientCode(), total.items, total.amount, total.net)
                      + (doctor.isEmpty() ? QString() : QStringLiteral(", doctor ") + doctor) + QStringLiteral("?")))
        return;
    QString refused;
    {
        Hourglass busy;
        const forms::SaveFailure failure{QStringLiteral("The disbursement was not posted; nothing was changed."),
                                         QString(), Icon::Critical, true, QStringLiteral("\n")};
        // UpdateDone is not read on this route. A false result means that the posting failed, and
        // a text in refused means that the key was already posted and PostFinalTransaction was not
        // called.
        if (!forms::SaveInTransaction(conn(), failure, [&] {
                refused = postedRefusal(from, to, TypeCode(), PatientCode());
                if (refused.isEmpty())
                    PostFinalTransaction(from, to, txtDoctorID->text().trimmed(), CopyCode());
            }))
            return;
    }
    if (!refused.isEmpty()) {
        MsgBox(refused, Icon::Information);
        return;
    }
    MsgBox(QStringLiteral("Disbursement successfully posted! Document ") + total.doc + QLatin1Char('.'),
           Icon::Information);
}

// --- unposting and the remittance date ----------------------------------------------

void frmPerDoctorPerOR::UnpostDisbursement()
{
    Hourglass busy;
    UpdateDone = true;
    // AR patients have an unposting procedure of their own; the other kinds share one and are told
    // apart by the type and patient codes in the call. Errors pass to cmdView_Click, which reports
    // them.
    const QString proc = Ticked(optAR) ? QStringLiteral("Billing..sp_Zeva_UnpostDisbursement_AR")
                                           : QStringLiteral("Billing..sp_Zeva_UnpostDisbursement");
    // Every posting can be taken back: cash, check and card alike.
    conn().execute(keyCall(proc, pickerDate(0), pickerDate(1), PostedTypeCode(), PatientCode()));
}

bool frmPerDoctorPerOR::UpdateRemittanceDate(const QString &strDocNum)
{
    Hourglass busy;
    UpdateDone = true;
    const QString remittance = pickerDate(6);
    db::Connection &c = conn();
    // The server's message alone tells what was refused.
    return forms::SaveInTransaction(c, {QString(), QString(), Icon::Exclamation}, [&] {
        // The header change and its log row belong to one transaction, so neither is kept without
        // the other. The values are bound in the order of the question marks, which differs: the
        // date comes first in the update, the document number first in the insert.
        const db::Recordset updated =
            c.execute(Statement("Update Billing..tbbillPostedDisbHeader set RemittanceDate = ? where DocNumber = ?",
                                {remittance, strDocNum}));
        // An update that matches no row is no error to the server, so it is made one here. The
        // throw leaves the callback before the log insert, and no log row is written for a
        // document that does not exist.
        if (updated.rowsAffected() == 0)
            throw db::Error(QStringLiteral("No posted disbursement has the document number ") + strDocNum
                            + QStringLiteral("; the remittance date was not updated."));
        c.execute(Statement("Insert into Billing..tbZevaRemittanceLog(Transdate, DocNum, RemittanceDate, UserID) "
                            "values(GetDate(), ?, ?, ? )",
                            {strDocNum, remittance, shellUser().employeecode()}));
    });
}

void frmPerDoctorPerOR::cmdUpdate_Click()
{
    if (!UpdateRemittanceDate(RemittanceDocNumber()))
        return;
    MsgBox(QStringLiteral("Remittance Date successfully updated!"), Icon::Information);
}

// --- view buttons, doctor, options ---------------------------------------------------

void frmPerDoctorPerOR::cmdView_Click()
{
    // Mode 7 turns the view button into an unpost button. It is handled ahead of the switch, which
    // has no case for it.
    if (ReportType == 7) {
        const QString from = pickerDate(0), to = pickerDate(1);
        KeyTotal total;
        try {
            // Read while the posting still stands: the document number is needed again for the
            // message after the unposting.
            total = keyTotal(from, to, PostedTypeCode(), PatientCode());
        } catch (const std::exception &e) {
            MsgBox(QStringLiteral("Nothing was unposted.\n") + errorText(e), Icon::Exclamation);
            return;
        }
        // Never posted: the server's refusal says so.
        if (total.posted
            && !confirmed(QStringLiteral("Unpost document ") + total.doc + QStringLiteral(", ")
                          + whatIsPosted(from, to, PostedTypeCode(), PatientCode(), total.items, total.amount,
                                         total.net)
                          + QStringLiteral("?")))
            return;
        try {
            UnpostDisbursement();
        } catch (const std::exception &e) {
            MsgBox(QStringLiteral("Nothing was unposted.\n") + errorText(e), Icon::Exclamation);
            return;
        }
        MsgBox(QStringLiteral("Transaction successfully unposted! Document ") + total.doc + QLatin1Char('.'),
               Icon::Information);
        return;
    }
    // Modes 1 and 2 share one call, and mainChoice passes the mode on to tell them apart. A mode
    // without a case here does nothing.
    switch (ReportType) {
    case 1:
    case 2:
        if (openPlan(disbreports::mainReport(mainChoice(), common(0, 1))))
            showReport();
        break;
    case 3:
        ExportDiskette();
        break;
    case 4:
        ExportSupportingCopy();
        break;
    case 5:
        ViewPostedTransaction();
        break;
    case 6:
        ViewPostedTransactionAcctng();
        break;
    case 8:
        ViewLocalCopy();
        break;
    default:
        break;
    }
}

QString frmPerDoctorPerOR::supportingCopy(const ListTab &t) const
{
    // The kind makes the ending, _Card.rpt or _Check.rpt; the main tab's copy in
    // ExportSupportingCopy has the same name without one.
    return QStringLiteral("rptDoctorsReportMBTC_") + t.kind + QStringLiteral(".rpt");
}

// The view button of a list tab: the bank's remittance (mode 3), the
// supporting copy (mode 4), else the tab's report (the check tab has one for
// modes 1 and 2 only). The card tab's bank reports are also offered to
// Excel for client "KQF".
void frmPerDoctorPerOR::viewList(bool card)
{
    const ListTab t = listTab(card);
    const disbreports::Common values = common(t.firstDate, t.firstDate + 1);
    // Each branch opens a report in m_run and says whether there is one to show; the workbook and
    // the showing follow once for all of them. For the check tab in a mode without a report this
    // stays false and the button does nothing.
    bool open = false;
    if (ReportType == 3)
        open = exportRemittance(card ? disbreports::cardRemittance() : disbreports::checkRemittance(), t.firstDate,
                                false);
    else if (ReportType == 4)
        open = exportTextCopy(supportingCopy(t), t.firstDate);
    else if (card)
        open = openPlan(disbreports::cardReport(tabChoice(true), values));
    else if (ReportType == 1 || ReportType == 2)
        open = openPlan(disbreports::checkReport(tabChoice(false), values));
    if (!open)
        return;
    if (card && (ReportType == 3 || ReportType == 4) && ClientName == QLatin1String("KQF")) {
        // The remittance report has no template of its own to name the workbook after.
        try {
            // Works on the report that m_run still holds open. If the workbook fails the user is
            // told, and the report is shown all the same.
            m_run.exportToExcel(ReportType == 3 ? QStringLiteral("DiskStringReportCard.rpt") : supportingCopy(t));
        } catch (const std::exception &e) {
            MsgBox(QStringLiteral("The report was not exported.\n") + errorText(e), Icon::Exclamation);
        }
    }
    showReport();
}

void frmPerDoctorPerOR::cmdViewCard_Click() { viewList(true); }
void frmPerDoctorPerOR::cmdCheckView_Click() { viewList(false); }

void frmPerDoctorPerOR::ViewPostedTransaction()
{
    // Both ends of the period are picker 0 here, while the accounting and local copy reports take
    // pickers 0 and 1.
    if (openPlan(disbreports::postedReport(mainChoice(), common(0, 0))))
        showReport();
}

void frmPerDoctorPerOR::ViewPostedTransactionAcctng()
{
    if (openPlan(disbreports::accountingReport(mainChoice(), common(0, 1))))
        showReport();
}

void frmPerDoctorPerOR::ViewLocalCopy()
{
    if (openPlan(disbreports::localCopyReport(mainChoice(), common(0, 1))))
        showReport();
}

void frmPerDoctorPerOR::ExportDiskette()
{
    // The true asks for the exported text to be passed through RewriteExportText before it is
    // written. The list tabs pass false and write the text as exported.
    if (exportRemittance(disbreports::mainRemittance(mainChoice().patient), 0, true))
        showReport();
}

void frmPerDoctorPerOR::ExportDiskette_Check()
{
    // The result is dropped because nothing is shown afterwards; the tab's own view button goes
    // through viewList, which does show the report.
    exportRemittance(disbreports::checkRemittance(), listTab(false).firstDate, false);
}
void frmPerDoctorPerOR::ExportDiskette_Card()
{
    exportRemittance(disbreports::cardRemittance(), listTab(true).firstDate, false);
}

void frmPerDoctorPerOR::ExportSupportingCopy()
{
    const QString templ = QStringLiteral("rptDoctorsReportMBTC.rpt");
    disbreports::Plan plan;
    plan.templ = templ;
    // Parameters go by position: period start, period end, patient code. The list tabs' copies,
    // opened in exportTextCopy, get the two dates only.
    plan.params = {pickerDate(0), pickerDate(1), PatientCode()};
    plan.ask = ClientName == QLatin1String("KQF") ? disbreports::Ask::Report : disbreports::Ask::None;
    if (openPlan(plan))
        showReport();
}

void frmPerDoctorPerOR::ExportSupportingCopy_Check()
{
    const ListTab t = listTab(false);
    exportTextCopy(supportingCopy(t), t.firstDate);
}

void frmPerDoctorPerOR::ExportSupportingCopy_Card()
{
    const ListTab t = listTab(true);
    exportTextCopy(supportingCopy(t), t.firstDate);
}

// --- report plumbing --------------------------------------------------------------

disbreports::MainChoice frmPerDoctorPerOR::mainChoice()
{
    disbreports::MainChoice c;
    c.mode = ReportType;
    // Gives the same letters as PatientCode, though the leftover case is out-patients here and
    // in-patients there. With one option of the group ticked, both come to the same answer.
    c.patient = Ticked(optInPatient) ? QLatin1Char('I')
                : Ticked(optCash)    ? QLatin1Char('C')
                : Ticked(optAR)      ? QLatin1Char('A')
                                         : QLatin1Char('O');
    c.perDoctor = Ticked(optReportOption(3));
    c.copy = Ticked(optLocal) ? 1 : Ticked(optBank) ? 2 : 3;
    c.detailed = Ticked(control(QStringLiteral("optDetailed")));
    c.group = Ticked(control(QStringLiteral("optGroupDate")))   ? disbreports::Group::Day
              : Ticked(control(QStringLiteral("optGroupWTax"))) ? disbreports::Group::WTax
                                                                     : disbreports::Group::None;
    c.trans = Ticked(optCheck)  ? disbreports::Trans::Check
              : Ticked(optCard) ? disbreports::Trans::Card
                                    : disbreports::Trans::Cash;
    return c;
}

disbreports::TabChoice frmPerDoctorPerOR::tabChoice(bool card)
{
    // Controls are looked up by name at run time, so a misspelt name gets past the compiler.
    const auto on = [this](const char *name) { return Ticked(control(QLatin1String(name))); };
    disbreports::TabChoice c;
    c.mode = ReportType;
    c.outPatient = card ? on("OptOutPatientCard") : on("optOutPatientCheck");
    c.copy = on(card ? "optCardLocal" : "optLocalCheck") ? 1 : on(card ? "optCardBank" : "optBankCheck") ? 2 : 3;
    c.group = on(card ? "optCardDate" : "optCheckDate")   ? disbreports::Group::Day
              : on(card ? "optCardWTax" : "optCheckWTax") ? disbreports::Group::WTax
                                                          : disbreports::Group::None;
    return c;
}

disbreports::Common frmPerDoctorPerOR::common(int fromIndex, int toIndex)
{
    // Filled by position: period start and end, doctor, company, address, the clerk's name,
    // client. Neighbouring values are texts, so check the order against Common when adding one.
    return {pickerDate(fromIndex), pickerDate(toIndex), txtDoctorID->text(), Company, Address1,
            shellUser().employeename(), ClientName};
}

// Opens the plan's template and asks its export question; false (after
// saying why) when there is no report to show.
bool frmPerDoctorPerOR::openPlan(const disbreports::Plan &plan)
{
    // An empty template is how a plan says that there is no such report; why then holds the text
    // for the user.
    if (plan.templ.isEmpty()) {
        MsgBox(plan.why, Icon::Information);
        return false;
    }
    const QString file = ReportFolder + QStringLiteral("\\") + plan.templ;
    try {
        // Lives inside the try on purpose: unwinding destroys it before the handler runs, so it is
        // gone when the message box opens.
        Hourglass busy;
        m_run.open(file, plan.params);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The report cannot be opened.\n") + errorText(e), Icon::Exclamation);
        return false;
    }
    try {
        // Ask::None matches neither test and exports nothing. A failed export still leads to true
        // below, because the report is open and can be shown without its workbook.
        if (plan.ask == disbreports::Ask::Report)
            m_run.exportToExcel(file, ExportQuestion::Report);
        else if (plan.ask == disbreports::Ask::File)
            m_run.exportToExcel(file, ExportQuestion::File);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The report was not exported.\n") + errorText(e), Icon::Exclamation);
    }
    return true;
}

void frmPerDoctorPerOR::showReport()
{
    // Shows whatever m_run opened last, so it must follow openPlan, exportRemittance or
    // exportTextCopy, and only when that returned true.
    try {
        m_run.show(false, QStringLiteral("P. S. Disbursements"), false, true);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The report cannot be shown.\n") + errorText(e), Icon::Exclamation);
    }
}

namespace {

// The engine's plain-text export of RUN's report, as bytes.
QByteArray exportedText(ReportRunner &run)
{
    QByteArray out;
    for (const QString &line : report::textLines(*run.document())) {
        QString s = line;
        // Each QChar has to become exactly one byte, so that fields keep their column. Codes above
        // 255 have no Latin-1 byte, and Qt leaves their conversion undefined: é (233) is kept,
        // while ₱ (8369) becomes a question mark.
        for (QChar &c : s)
            if (c.unicode() > 255)
                c = QLatin1Char('?');
        out += s.toLatin1();
        // Each line ends in CR LF whatever the platform, the last one included.
        out += "\r\n";
    }
    return out;
}

} // namespace

// Prepares the period's remittance data, opens its layout and, when the
// user wants, writes the bank's file into the folder the user picks. False
// when nothing can be shown.
bool frmPerDoctorPerOR::exportRemittance(const disbreports::Remittance &r, int fromIndex, bool rewrite)
{
    try {
        // The order matters: the command prepares the rows, then the template, opened without
        // parameters, reads them back. Opened first, it would not find this period's data.
        Hourglass busy;
        // Under the code the template reads the rows back by.
        conn().execute(
            disbreports::remittanceCommand(r, pickerDate(fromIndex), pickerDate(fromIndex + 1), EmployeeCode));
        // One layout serves every kind unless the hospital gives a kind its own.
        QString templ = ReportFolder + QStringLiteral("\\") + r.templ;
        if (!QFileInfo::exists(ResolveReportFile(templ)))
            templ = ReportFolder + QStringLiteral("\\DiskStringReport.rpt");
        m_run.open(templ, {});
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The remittance report cannot be prepared.\n") + errorText(e), Icon::Exclamation);
        return false;
    }
    // Declining here or cancelling the file dialog still gives true, since the report is open and
    // can be shown. Only a failed preparation or a failed write gives false.
    if (MsgBox(QStringLiteral("Do you want to export the file?"), Buttons::YesNo | Icon::Information) != Answer::Yes)
        return true;
    // Static, so the folder is remembered across windows until the program ends. It is set only
    // after a file has been written there; until then the dialog starts in the Excel export
    // folder.
    static QString lastFolder;
    const QString start = QDir(lastFolder.isEmpty() ? ExcelExportFolder() : lastFolder)
                              .filePath(QLatin1String(disbreports::kRemittanceFile));
    const QString chosen = forms::saveFileName(QStringLiteral("Remittance file (PAYROLL.dat)|PAYROLL.dat"),
                                               QStringLiteral("Save the remittance file in"), start);
    if (chosen.isEmpty())
        return true;
    // Only the folder is the user's choice: the bank expects this one name.
    const QString folder = QFileInfo(chosen).absolutePath();
    QString path;
    try {
        Hourglass busy;
        QByteArray bytes = exportedText(m_run);
        if (rewrite)
            bytes = disbreports::RewriteExportText(bytes);
        path = disbreports::writeFileSafely(folder, QLatin1String(disbreports::kRemittanceFile), bytes);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The remittance file was not written.\n") + errorText(e), Icon::Exclamation);
        return false;
    }
    lastFolder = folder;
    MsgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path), Icon::Information,
           QStringLiteral("Information"));
    return true;
}

// A supporting copy of the card or check tab: the bank's report of the
// period, saved as plain text in the documents folder when the user wants.
bool frmPerDoctorPerOR::exportTextCopy(const QString &templ, int fromIndex)
{
    const QString file = ReportFolder + QStringLiteral("\\") + templ;
    try {
        Hourglass busy;
        m_run.open(file, {pickerDate(fromIndex), pickerDate(fromIndex + 1)});
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The report cannot be opened.\n") + errorText(e), Icon::Exclamation);
        return false;
    }
    QString name = ExcelExportFileName(file, QDateTime::currentDateTime());
    // Cuts at the last dot, so Report.1.xls would become Report.1.txt. Without a dot lastIndexOf
    // gives -1, left(-1) keeps the whole name, and .txt is simply added.
    name = name.left(name.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".txt");
    if (MsgBox(QStringLiteral("Do you want to export the file?"), Buttons::YesNo | Icon::Information) != Answer::Yes)
        return true;
    // A failed write is reported but still ends in true, unlike in exportRemittance, so viewList
    // goes on to show the report.
    try {
        Hourglass busy;
        const QString path = disbreports::writeFileSafely(ExcelExportFolder(), name, exportedText(m_run));
        MsgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path),
               Icon::Information, QStringLiteral("Information"));
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The supporting copy was not written.\n") + errorText(e), Icon::Exclamation);
    }
    return true;
}

void frmPerDoctorPerOR::cmdCancel_Click() { unload(); }

void frmPerDoctorPerOR::txtDoctorID_KeyPress(int &KeyAscii)
{
    // Without a search object the field stays a plain text entry and Enter is left alone.
    if (!CodeSearch)
        return;
    CodeSearch->SearchMode = true;
    if (KeyAscii != 13)
        return;
    // KeyAscii is a reference, so the zero tells the caller that Enter has been used up by the
    // search.
    KeyAscii = 0;
    if (CodeSearch->SearchListing(txtDoctorID->text(), clsCodeSearch::DoctorList)) {
        txtDoctorID->setText(CodeSearch->DoctorRecord.ResultCode);
        txtDoctorName->setText(CodeSearch->DoctorRecord.Title);
    } else {
        // Code and name are cleared together, so a failed search cannot leave one doctor's name
        // beside another's code.
        txtDoctorID->clear();
        txtDoctorName->clear();
    }
}

void frmPerDoctorPerOR::optReportOption_Click(int Index)
{
    // cmdPost_Click and common read the doctor field whichever option is ticked, so a code left
    // behind under All Doctors would still narrow the posting and reach the reports.
    if (Index == 2) {
        txtDoctorID->clear();
        txtDoctorName->clear();
    }
}

void frmPerDoctorPerOR::patientGroupChosen()
{
    if (Ticked(optAR) || Ticked(optCash)) {
        // Cash and AR patients have a single type each, CA or AR, so neither the check box nor the
        // transaction options apply to them.
        setEnabled(chkCheck, false);
        setVisible(fraTransType, false);
    } else if (ReportType == 6 || ReportType == 7) {
        // In- and out-patients alike: cash, check and card are documents of their own.
        setEnabled(chkCheck, true);
        // Mode 7 depends on these options: PostedTypeCode reads them to tell the CC, CH and CD
        // documents of one period apart.
        setVisible(fraTransType, true);
    } else if (Ticked(optOutPatient)) {
        setEnabled(chkCheck, true);
        setVisible(fraTransType, false);
    }
}
