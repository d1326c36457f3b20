/*
 * One window serves two reports, chosen by the text in ReportType, which must be set before
 * loading. Form_Load shows the commission fields only for the commission report and, for a new
 * run, previews the next control number. The field checks turn typed codes into stored codes and
 * names, and for a reprint the control number check loads the stored run into the window.
 * cmdOK_Click then records a new run if one is asked for, opens the report with what the fields
 * hold, closes the window and shows the report.
 */
#include "fees/commission/frmMedicalStaffBenefits.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "fees/commission/CommissionTexts.h"
#include "platform/components/billing/clsBilling.h"
#include "platform/components/codesearch/clsCodeSearch.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/ProcCall.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace {

db::Connection &conn() { return SharedConnection(); }

// Gives the record that a search of this list kind fills, so it must be called with the same kind
// as the SearchListing call before it. The pointer leads into the code search object itself and is
// good only while that object lives. A kind without a case of its own reads the other-revenue
// record.
const clsExamRecord *itemRecord(clsCodeSearch &cs, int listKind)
{
    switch (listKind) {
    case clsCodeSearch::AudioExamList: return &cs.AudioExamRecord;
    case clsCodeSearch::CTExamList: return &cs.CTExamRecord;
    case clsCodeSearch::HSExamList: return &cs.HSExamRecord;
    case clsCodeSearch::LABExamList: return &cs.LABExamRecord;
    case clsCodeSearch::NuclearExamList: return &cs.NuclearExamRecord;
    case clsCodeSearch::PTExamList: return &cs.PTExamRecord;
    case clsCodeSearch::RTSExamList: return &cs.RTSExamRecord;
    case clsCodeSearch::UltraSoundList: return &cs.UltraSoundRecord;
    case clsCodeSearch::XRayExamList: return &cs.XRayExamRecord;
    default: return &cs.OtherRevenueRecord;
    }
}

const char *const kBenefitsTemplate = "MedicalStaffBenefits.rpt";
const char *const kCommissionTemplate = "DoctorsCommisionPaid.rpt";

} // namespace

frmMedicalStaffBenefits::frmMedicalStaffBenefits() = default;

// Ignores case but compares the whole text, so "Doctors Commission" matches and a text with extra
// spaces does not.
bool frmMedicalStaffBenefits::commissionMode() const
{
    return ReportType.toUpper() == QLatin1String("DOCTORS COMMISSION");
}

void frmMedicalStaffBenefits::build()
{
    setCaption(QStringLiteral("Revenue Centers"));
    setClientSize(6840, 3480);
    const QString font = QStringLiteral("font-size: 12pt; font-weight: bold");
    // The grey copy is made before the blue one and sits 15 units further right and down, so it
    // shows as a shadow beneath it. Form_Load gives both the same text, which the effect depends
    // on.
    addAt<QLabel>(QStringLiteral("Label2"), 1, QStringLiteral("Revenue Centers"), 135, 135, 6600, 420)
        ->setStyleSheet(QStringLiteral("color: #808080; ") + font);
    addAt<QLabel>(QStringLiteral("Label2"), 0, QStringLiteral("Revenue Centers"), 120, 120, 6600, 420)
        ->setStyleSheet(QStringLiteral("color: #000080; ") + font);

    add<QLabel>(QStringLiteral("lblPeriod"), QStringLiteral("Report  Period:"), 240, 780, 1560, 285);
    addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 0, 1860, 750, 1620, 315);
    add<QLabel>(QStringLiteral("lblTo"), QStringLiteral("to"), 3600, 780, 300, 285);
    addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 1, 3960, 750, 1620, 315);
    for (int i : {0, 1}) {
        dtpPeriod(i)->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        dtpPeriod(i)->setCalendarPopup(true);
    }
    add<QLabel>(QStringLiteral("lblRevenue"), QStringLiteral("Revenue Code:"), 240, 1200, 1560, 285);
    add<QLineEdit>(QStringLiteral("txtRevenueID"), 1860, 1170, 900, 315)->setMaxLength(10);
    auto *revenueButton = add<QPushButton>(QStringLiteral("cmdRevenue"), QStringLiteral("..."), 2790, 1170, 360, 315);
    auto *revenueName = add<QLineEdit>(QStringLiteral("txtRevenueName"), 3180, 1170, 3420, 315);
    revenueName->setReadOnly(true);
    add<QLabel>(QStringLiteral("lblControlNo"), QStringLiteral("Control No.      :"), 240, 1620, 1560, 285);
    // Eight characters is also the width to which Form_Load pads a new number.
    add<QLineEdit>(QStringLiteral("txtControlNo"), 1860, 1590, 1290, 315)->setMaxLength(8);
    add<QLabel>(QStringLiteral("lblItem"), QStringLiteral("Specific Item   :"), 240, 2040, 1560, 285);
    add<QLineEdit>(QStringLiteral("txtItemID"), 1860, 2010, 900, 315)->setMaxLength(20);
    auto *itemButton = add<QPushButton>(QStringLiteral("cmdItem"), QStringLiteral("..."), 2790, 2010, 360, 315);
    auto *itemName = add<QLineEdit>(QStringLiteral("txtItemName"), 3180, 2010, 3420, 315);
    itemName->setReadOnly(true);
    auto *ok = add<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK    "), 3960, 2760, 1260, 450);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 5340, 2760, 1260, 450);
    // Cancel must work from a field whose check would fail, otherwise the user would be held in
    // that field.
    setCausesValidation(cancel, false);
    for (QLineEdit *name : {revenueName, itemName})
        name->setFocusPolicy(Qt::NoFocus);
    // The "..." buttons do nothing of their own: the focus they take runs
    // the field's check.
    for (QPushButton *b : {revenueButton, itemButton})
        b->setFocusPolicy(Qt::StrongFocus);

    for (QWidget *w : {static_cast<QWidget *>(dtpPeriod(0)), static_cast<QWidget *>(dtpPeriod(1)),
                       static_cast<QWidget *>(txtRevenueID.get()), static_cast<QWidget *>(txtControlNo.get()),
                       static_cast<QWidget *>(txtItemID.get())})
        onKeyPress(w, [this](int &k) {
            // Enter acts as Tab. The key is zeroed first so that it is not handled again, and
            // leaving the field runs its check.
            if (k == 13) {
                k = 0;
                sendTab();
            }
        });
    onValidate(txtRevenueID, [this](bool &c) { txtRevenueID_Validate(c); });
    onValidate(txtItemID, [this](bool &c) { txtItemID_Validate(c); });
    onValidate(txtControlNo, [this](bool &c) { txtControlNo_Validate(c); });
    onClick(ok, [this] { cmdOK_Click(); });
    onClick(cancel, [this] { unload(); });
}

// The server's date and time as the run's, at each opening.
void frmMedicalStaffBenefits::serverNow()
{
    db::Recordset rs = conn().execute("select getdate() as serverdate");
    // Without a row from the server the workstation's clock stands in, so the report still has a
    // date and time to print.
    const QDateTime now = rs.eof() ? QDateTime::currentDateTime() : rs.value(QStringLiteral("serverdate")).toDateTime();
    RunDateText = now.toString(QStringLiteral("MM/dd/yyyy"));
    RunTimeText = now.toString(QStringLiteral("HH:mm:ss"));
}

void frmMedicalStaffBenefits::Form_Load()
{
    const QDate today = QDate::currentDate();
    dtpPeriod(0)->setDate(today);
    dtpPeriod(1)->setDate(today);
    setCaption(Label2(0), ReportType);
    setCaption(Label2(1), ReportType);
    const bool commission = commissionMode();
    for (QWidget *w : {static_cast<QWidget *>(lblControlNo.get()), static_cast<QWidget *>(txtControlNo.get()),
                       static_cast<QWidget *>(lblItem.get()), static_cast<QWidget *>(txtItemID.get()),
                       static_cast<QWidget *>(cmdItem.get()), static_cast<QWidget *>(txtItemName.get())})
        setVisible(w, commission);
    // A new opening never shows an earlier run's date and time.
    RunDateText.clear();
    RunTimeText.clear();
    if (!commission)
        return;
    // Any type other than the exact text "NEW" leaves the number open for typing, and the run's
    // date and time stay empty until txtControlNo_Validate finds the stored run.
    if (CommissionType != QLatin1String("NEW")) {
        txtControlNo->setReadOnly(false);
        return;
    }
    // This only previews the number: the counter is read, not advanced, and a null counter counts
    // as 0, which gives 1. The server's clock comes in the same row, so no second query is needed.
    db::Recordset rs = conn().execute("Select IsNull(LastCommissionNum, 0 ) + 1 as CommissionNum, "
                                                     "GetDate() as CurDate From Billing..tbZevaCommissionNumber");
    if (rs.eof()) {
        // With no counter row the numbering starts at 1, and the user may type another number. The
        // clock was to come with that row, so it is read on its own here.
        setText(txtControlNo, QStringLiteral("00000001"), Events::Suppress);
        txtControlNo->setReadOnly(false);
        serverNow();
        return;
    }
    // A last number of 41 gives 42, shown as "00000042". The events are suppressed because this is
    // the program filling the field, not the user typing.
    setText(txtControlNo, PadLeft(rs.text(QStringLiteral("CommissionNum")).trimmed(), QStringLiteral("0"), 8),
            Events::Suppress);
    // Being read-only also makes txtControlNo_Validate return at once, so a previewed number is
    // not checked.
    txtControlNo->setReadOnly(true);
    const QDateTime now = rs.value(QStringLiteral("CurDate")).toDateTime();
    RunDateText = now.toString(QStringLiteral("MM/dd/yyyy"));
    RunTimeText = now.toString(QStringLiteral("HH:mm:ss"));
}

// This check never cancels, so a wrong code does not hold the focus. A code that is found is
// written back trimmed together with its name, and one that is not found changes neither field.
void frmMedicalStaffBenefits::txtRevenueID_Validate(bool &)
{
    if (!BillingServer)
        return;
    billing::clsRevenueCode &rc = BillingServer->clsRevenueCode;
    if (rc.ValidateRevenue(Text(txtRevenueID))) {
        setText(txtRevenueID, rc.RevenueID.trimmed(), Events::Suppress);
        setText(txtRevenueName, rc.Revenue.trimmed(), Events::Suppress);
    }
}

void frmMedicalStaffBenefits::txtItemID_Validate(bool &Cancel)
{
    // No item is a run over the whole revenue code.
    if (Text(txtItemID).trimmed().isEmpty() || txtItemID->isReadOnly() || !CodeSearch) {
        // This path also serves a reprint, where the item is read-only: its code stays as stored
        // and only the name is blank.
        setText(txtItemName, QString(), Events::Suppress);
        return;
    }
    // The revenue code decides which list is searched, so it has to be filled in before the item.
    const int kind = commission::itemListOf(Text(txtRevenueID));
    // This list needs the revenue code itself besides the kind, and it must be set before the
    // search starts.
    if (kind == clsCodeSearch::OtherRevenueList)
        CodeSearch->OtherSectionID = Text(txtRevenueID);
    CodeSearch->SearchMode = true;
    if (CodeSearch->SearchListing(Text(txtItemID).trimmed().toUpper(), kind)) {
        const clsExamRecord *r = itemRecord(*CodeSearch, kind);
        // The code from the record replaces what was typed, so the run and the report get the
        // stored form.
        setText(txtItemID, r->ResultCode, Events::Suppress);
        setText(txtItemName, r->Description, Events::Suppress);
        return;
    }
    // Yes moves on to OK and keeps the typed code as it is, with an empty or earlier name beside
    // it. No leaves the focus in the field.
    if (MsgBox(QStringLiteral("Invalid Code entered! Do you wish to continue?"), Buttons::YesNo | Icon::Critical)
        == Answer::Yes)
        SetFocus(cmdOK);
    else
        Cancel = true;
}

void frmMedicalStaffBenefits::txtControlNo_Validate(bool &Cancel)
{
    // Read-only means the number was set by Form_Load or already found by this check, so the
    // stored run is not read again.
    if (txtControlNo->isReadOnly())
        return;
    const QString typed = Text(txtControlNo).trimmed();
    if (!IsNumeric(typed)) {
        MsgBox(QStringLiteral("Invalid Control Number."), Icon::Critical);
        Cancel = true;
        return;
    }
    // A number typed for a new run, possible when the counter has no row, only has to be numeric.
    // The lookup below is for a reprint.
    if (CommissionType != QLatin1String("REPRINT"))
        return;
    // Styles 101 and 108 give the date as MM/dd/yyyy and the time as HH:mm:ss, the same forms the
    // other paths put in RunDateText and RunTimeText. A null item becomes an empty text, which
    // stands for the whole revenue code.
    db::Recordset rs = conn().execute(
        Statement("Select CommissionNum, StartDate, EndingDate, Convert( Varchar(10), RunDate, 101) as "
                  "ReportDate, Convert(Varchar(10), RunDate, 108) as ReportTime, RevenueID, IsNull( ItemID, "
                  "'') as ItemID From Billing..tbZevaCommission Where CommissionNum = ?", {typed}));
    if (rs.eof()) {
        MsgBox(QStringLiteral("Control Number does not exists!"), Icon::Critical);
        txtControlNo->setReadOnly(false);
        setText(txtControlNo, QString(), Events::Suppress);
        SetFocus(txtControlNo);
        Cancel = true;
        return;
    }
    setText(txtControlNo, rs.text(QStringLiteral("CommissionNum")), Events::Suppress);
    // The stored period, revenue code and item replace whatever the window showed, because
    // cmdOK_Click builds the report from the fields and not from this row.
    dtpPeriod(0)->setDate(rs.value(QStringLiteral("StartDate")).toDate());
    dtpPeriod(1)->setDate(rs.value(QStringLiteral("EndingDate")).toDate());
    RunDateText = rs.text(QStringLiteral("ReportDate"));
    RunTimeText = rs.text(QStringLiteral("ReportTime"));
    setText(txtRevenueID, rs.text(QStringLiteral("RevenueID")), Events::Suppress);
    setText(txtItemID, rs.text(QStringLiteral("ItemID")), Events::Suppress);
    // Once the run is loaded, its number and item are locked so that they keep matching the stored
    // run. The item lock also makes txtItemID_Validate skip its lookup.
    txtControlNo->setReadOnly(true);
    txtItemID->setReadOnly(true);
}

// A new run: the server draws the number, records the run and gives back
// its number, date and time, which the report prints.
bool frmMedicalStaffBenefits::generate()
{
    const QString start = commission::dateText(dtpPeriod(0)->date());
    const QString end = commission::dateText(dtpPeriod(1)->date());
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("Billing..spZeva_GenerateDoctorsCommisionPaid"),
                                               {start, end, Text(txtControlNo).trimmed(), Text(txtRevenueID),
                                                Text(txtItemID).trimmed()},
                                               QStringLiteral(",")));
    if (!rs.eof()) {
        // The number that comes back replaces the preview from Form_Load, since another
        // workstation may have started a run in the meantime.
        setText(txtControlNo, rs.text(QStringLiteral("CommissionNum")), Events::Suppress);
        RunDateText = rs.text(QStringLiteral("ReportDate"));
        RunTimeText = rs.text(QStringLiteral("ReportTime"));
    }
    return true;
}

void frmMedicalStaffBenefits::cmdOK_Click()
{
    ReportRunner runner;
    Hourglass busy;
    const QDate start = dtpPeriod(0)->date();
    const QDate end = dtpPeriod(1)->date();
    // The period is checked before generate() can record anything. The hourglass is released first
    // so that the message appears with the normal pointer.
    if (!commission::periodIsValid(start, end, QDate::currentDate())) {
        busy.release();
        MsgBox(QStringLiteral("Invalid Report Period..."));
        return;
    }
    QString templateName, caption;
    try {
        if (ReportType.toUpper() == QLatin1String("MEDICAL STAFF BENEFITS")) {
            templateName = QLatin1String(kBenefitsTemplate);
            caption = QStringLiteral("List of Medical Staff Benefits");
            runner.open(ReportFolder + QLatin1Char('\\') + templateName,
                        {commission::dateText(start), commission::dateText(end), Text(txtRevenueID), Address1});
        } else if (commissionMode()) {
            // generate() has to run before the parameters below are read, because it rewrites the
            // control number, date and time they take. A reprint skips it and uses what
            // txtControlNo_Validate loaded.
            if (CommissionType == QLatin1String("NEW"))
                generate();
            templateName = QLatin1String(kCommissionTemplate);
            caption = ReportType;
            runner.open(ReportFolder + QLatin1Char('\\') + templateName,
                        {Text(txtRevenueID), Text(txtControlNo), Company, Address1,
                         CurrentUser ? CurrentUser->employeename : QString(), commission::dateText(start),
                         commission::dateText(end), RunDateText, RunTimeText, Text(txtItemID).trimmed()});
        } else {
            // An unknown ReportType opens nothing and leaves the window as it is.
            return;
        }
    } catch (const std::exception &e) {
        busy.release();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        return;
    }
    // The window closes only after the report has opened, so an error above leaves the entries on
    // screen for another try. From here on the code uses locals and application globals, not the
    // fields.
    unload();
    busy.release();
    try {
        // For this one client the report is also exported to Excel before it is shown. If the
        // export throws, the report is not shown.
        if (ClientName == QLatin1String("KQF"))
            runner.exportToExcel(ReportFolder + QLatin1Char('\\') + templateName);
        runner.show(false, caption, false, true);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
