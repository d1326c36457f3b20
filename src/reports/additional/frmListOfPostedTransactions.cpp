/*
 * Prints one of two reports over a period: the list of posted transactions or the summary of
 * refund vouchers. ReportType decides which, and it must be set before Form_Load(), which uses it
 * for the headings and to show or close up the refund type row. Leaving the department box puts
 * the validated code in it and reloads the sections from the database. OK turns the window into
 * the values of the matching template; the two lists of values differ in content and order, so
 * they are built separately.
 */
#include "reports/additional/frmListOfPostedTransactions.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/components/billing/clsBilling.h"
#include "platform/components/registry/Components.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "reports/common/ReportWindow.h"
#include "platform/runtime/ProcCall.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

namespace {

// These must stay in upper case: ReportType is upper-cased before it is compared with them, so a
// mixed-case constant would never match.
const QString kPosted = QStringLiteral("LIST OF POSTED TRANSACTIONS");
const QString kRefund = QStringLiteral("REFUND VOUCHER");

// The revenue-code check of the billing component, or one of our own over
// the shared connection when the program made none (tests).
billing::clsRevenueCode &revenueCodes()
{
    if (BillingServer)
        return BillingServer->clsRevenueCode;
    // Both objects live until the program ends. own is given the address of ref, so ref is
    // declared first: statics are destroyed in reverse order, and ref then outlives it.
    static std::shared_ptr<db::Connection> ref;
    static billing::clsRevenueCode own(&ref);
    // Renewed on each call that gets this far, so own works through its pointer with the current
    // shared connection and not the one from the first call.
    ref = SharedConnectionPtr();
    return own;
}

} // namespace

frmListOfPostedTransactions::frmListOfPostedTransactions() { setKeyRules(EntryKeys | EscCloses); }

QStringList frmListOfPostedTransactions::RefundTypes()
{
    // cmdOptions_Click takes these texts apart by position, so a new entry must keep the form of
    // one letter, blank, dash, blank and description. The letter comes from the text and not from
    // the list index, so the gap after C does no harm.
    return {QStringLiteral("A - Excess of Hospital Payment"),
            QStringLiteral("B - Excess of Medicare Payment"),
            QStringLiteral("C - Excess of Professional Fee Payment"),
            QStringLiteral("E - Payment to Tarn Lithotripter, Inc."),
            QStringLiteral("F - Payment for Doctors' Materials & Supplies"),
            QStringLiteral("G - Payment for Doctors' Medicines"),
            QStringLiteral("H - Payment for Special Procedures")};
}

void frmListOfPostedTransactions::build()
{
    const QString title = QStringLiteral("List of Posted Transactions");
    setCaption(title);
    setClientSize(7200, 4860);
    addShadowedTitle(title, 120, 60, 6960);

    add<QLabel>(QStringLiteral("lblPeriod"), QStringLiteral("Report Period"), 120, 720, 1500, 285);
    auto *from = addAt<QDateEdit>(QStringLiteral("dtpReportDate"), 0, 1680, 690, 1700, 315);
    add<QLabel>(QStringLiteral("lblTo"), QStringLiteral("to"), 3480, 720, 360, 285);
    auto *to = addAt<QDateEdit>(QStringLiteral("dtpReportDate"), 1, 3900, 690, 1700, 315);
    for (QDateEdit *d : {from, to}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        EnterMovesOn(*this, d);
    }
    add<QLabel>(QStringLiteral("lblDepartment"), QStringLiteral("Department"), 120, 1170, 1500, 285);
    add<QLineEdit>(QStringLiteral("txtRevenueID"), 1680, 1140, 900, 315);
    add<QLabel>(QStringLiteral("lblSection"), QStringLiteral("Section"), 120, 1620, 1500, 285);
    auto *section = add<QComboBox>(QStringLiteral("cboSection"), 1680, 1590, 3920, 315);
    section->setEditable(false);
    // The refund type row is made hidden in either case; Form_Load() shows it for refund vouchers.
    add<QLabel>(QStringLiteral("lblRefundType"), QStringLiteral("Refund Type"), 120, 2070, 1500, 285)->setVisible(false);
    auto *refund = add<QComboBox>(QStringLiteral("cmbRefundType"), 1680, 2040, 5300, 315);
    for (const QString &t : RefundTypes())
        refund->addItem(t);
    refund->setVisible(false);

    auto *user = add<QGroupBox>(QStringLiteral("fraUser"), 120, 2520, 3360, 1380);
    user->setTitle(QStringLiteral("User"));
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All"), 240, 330, 1200, 285, user)->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Specific"), 240, 780, 1200, 285, user);
    add<QLineEdit>(QStringLiteral("txtUserID"), 1500, 750, 1700, 315, user)->setEnabled(false);

    auto *type = add<QGroupBox>(QStringLiteral("fraPatientType"), 3600, 2520, 3480, 1380);
    type->setTitle(QStringLiteral("Patient Type"));
    addAt<QRadioButton>(QStringLiteral("optPatientType"), 0, QStringLiteral("In Patient"), 240, 300, 3000, 285, type)
        ->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("optPatientType"), 1, QStringLiteral("Out Patient"), 240, 630, 3000, 285, type);
    addAt<QRadioButton>(QStringLiteral("optPatientType"), 2, QStringLiteral("All Patients"), 240, 960, 3000, 285, type);

    auto *ok = addAt<QPushButton>(QStringLiteral("cmdOptions"), 0, QStringLiteral("&OK"), 4200, 4080, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOptions"), 1, QStringLiteral("&Cancel"), 5700, 4080, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);

    // A code that validates is replaced by its stored, trimmed form; one that does not stays as
    // typed. The sections are reloaded either way, so the list follows the box, and it has nothing
    // in it until the box has lost the focus once.
    onLostFocus(txtRevenueID, [this] {
        billing::clsRevenueCode &rc = revenueCodes();
        if (rc.ValidateRevenue(Text(txtRevenueID)))
            setText(txtRevenueID, rc.RevenueID.trimmed(), Events::Suppress);
        LoadSections();
    });
    onClick(optOption, [this](int Index) {
        // Going back to "All" empties the user box, unlike a mere disabling: a user typed earlier
        // has to be entered again.
        if (Index == 0) {
            setText(txtUserID, QString(), Events::Suppress);
            setEnabled(txtUserID, false);
        } else {
            setEnabled(txtUserID, true);
            SetFocus(txtUserID);
        }
    });
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
}

void frmListOfPostedTransactions::Form_Load()
{
    const QDate today = ServerToday();
    for (int i : {0, 1}) {
        // Neither end of the period can be later than today, and both start on it.
        dtpReportDate(i)->setMaximumDate(today);
        dtpReportDate(i)->setDate(today);
    }
    // The heading is made of two labels, so both get the new text; changing one alone would leave
    // the old title showing beside it.
    setCaption(lblSTitle, ReportType);
    setCaption(lblTitle, ReportType);
    if (ReportType.toUpper() == kRefund) {
        setVisible(cmbRefundType, true);
        setVisible(control(QStringLiteral("lblRefundType")), true);
        setListIndex(cmbRefundType, 0);
    } else {
        // Without the refund type row the frames and buttons close up under
        // the section, leaving no empty band.
        const int up = 450;
        // The rows above stand 450 units apart (1170, 1620, 2070), so one row is taken out. The
        // frames go from 2520 to 2070, the buttons from 4080 to 3630 and the window height from
        // 4860 to 4410; the controls inside the frames move with their parents.
        for (QWidget *w : {ctl<QWidget>(QStringLiteral("fraUser")), ctl<QWidget>(QStringLiteral("fraPatientType")),
                           static_cast<QWidget *>(cmdOptions(0)), static_cast<QWidget *>(cmdOptions(1))})
            place(w, Left(w), Top(w) - up, Width(w), Height(w));
        setClientSize(7200, 4860 - up);
    }
}

void frmListOfPostedTransactions::LoadSections()
{
    // The list is emptied first, so sections of the previous department do not pile up. The blank
    // entry that follows lets the user choose no section.
    Clear(cboSection);
    AddItem(cboSection, QString());
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadSections"), {Text(txtRevenueID)}));
    for (; !rs.eof(); rs.moveNext())
        AddItem(cboSection, rs.text(QStringLiteral("SectionName")));
}

void frmListOfPostedTransactions::cmdOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    // An unknown ReportType ends here with a notice before a value is read, and the window stays
    // open. Below this point whatever is not the posted list is the refund summary.
    const QString type = ReportType.toUpper();
    if (type != kPosted && type != kRefund) {
        NoReportFor(ReportType);
        return;
    }
    // The in-patient letter is the fallback: "O" and "A" need their button ticked, and everything
    // else gives "I".
    const QString patientType = Ticked(optPatientType(1))   ? QStringLiteral("O")
                                : Ticked(optPatientType(2)) ? QStringLiteral("A")
                                                                : QStringLiteral("I");
    // "All" users is every user, whatever the box held before.
    const QString user = Ticked(optOption(1)) ? Text(txtUserID).trimmed() : QString();
    const QString from = Mdy(dtpReportDate(0)->date()), to = Mdy(dtpReportDate(1)->date());
    ReportRun run;
    run.caption = ReportType;
    run.exportOffer = ExportOffer::ClientKQF;
    if (type == kPosted) {
        run.templateName = QStringLiteral("PostedTransactions.rpt");
        // The values go by position. Only the first character of the section's name is sent:
        // "Laboratory" gives "L", and the blank entry gives an empty value.
        run.params = {from, to, Text(txtRevenueID).trimmed(), user, patientType, Address1, Text(cboSection).left(1)};
        run.closesWindow = true;
    } else {
        // The entry is split by position: "B - Excess of Medicare Payment" gives "B" and, from the
        // fourth character on and trimmed, "Excess of Medicare Payment". Department and section
        // are not part of this report.
        const QString refund = Text(cmbRefundType);
        run.templateName = QStringLiteral("RefundVoucherSummary.rpt");
        run.params = {from, to, user, patientType, refund.left(1), refund.mid(3).trimmed()};
        run.closesWindow = false;
    }
    RunReport(*this, run);
}
