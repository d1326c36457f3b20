/*
 * Builds a menu bar from an indented text tree and runs the command behind the item that is
 * clicked. The names in the tree tie everything together: build registers each action under its
 * name, Form_Load finds it again by that name to show or hide it for the client, and runCommand
 * uses it to look up the command. build must therefore run before Form_Load. The tree is parsed
 * afresh for each use, so there is no parsed copy to keep in step.
 */
#include "reports/additional/frmAdditionalReports.h"

#include "platform/forms/MenuTree.h"

#include "app/AppGlobals.h"
#include "app/TopServices.h"
#include "platform/forms/Controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace forms;

namespace {

// Two blanks a level; "|H" hidden at design. Captions as the users know
// them, trailing blanks included.
const char *const MenuTree = R"(
mnu|Reports
  mnuUnpaidBills|SOA Unpaid Bills
    mnuUnpaidPerPatient|Per Patient
    mnuUnpaidPerPatientDisc|Discharged
  mnuDoctorsCommision|Doctors Commision
    mnuDocComLab|Laboratory Dept
  mnuTransmittalReport|Transmittal|H
    mnuEndorsementSummary1|Summary
      mnuEndorsementSummaryInPatient|In Patient
      mnuEndorsementSummaryOutPatient|Out Patient
    mnuTransDetailed|Detailed
  mnuUntransmitted|Un Transmitted|H
    mnuUnTransmittedDetailed|Detailed
      mnuUntransmittedDetailedInPatient|In Patient
      mnuUntransmittedDetailedOutpatient|Out patient
  mnuPostedtrans|List of Posted Transactions
    mnuPostedTransSummary|Summary
    mnuPostedtransDetailed|Detailed
    mnuPostedCancel|Cancellation
  mnuCompanyIncomeReport|Income of All Companies|H
    mnuInOutIncome|[Inpatient & Outpatient] Income
    mnuInOutIncome_Summary|[Inpatient & Outpatient] Income - IO
  mnuCompanyRebate|Company Rebate 
    mnuCompanyRebateDetailed|Detailed 
    mnuCompanyRebateSummary|Summary
  mnuCompanyPayment|Company Payment Per OR
    mnuCompanyPaymentPerORDetailed|Detailed
    mnuCompanyPaymentPerORSummary|Summary
mnuReportsZOTWEY|Reports
  mnuCollection|Collection Reports
    mnuDailyColectionReport|Daily Collection Report
    mnuBreakdownOfDailyCollection|Breakdown of Daily Collection
    mnuPaymentSummaryReport|Payment Summary Report
    mnuScheduleOfCollections|Schedule of Collections
    mnuMedicalFeeCollectionReport|Medical Fee Collection Report
    mnuPerformanceCollectionReport|Performance Collection Report
    mnuBreakdownAnalysis|Breakdown Analysis
  mnuStatement|Statement Of Account
    mnuSOALudoFormat|Statement of Accounts-LUDO format
    mnuERShare|ER Share
    mnuERShareReprint|ER Share - Reprint
    mnuOBShare|OB Ultrasound Share
    mnuOBShareReprinting|OB Ultrasound Share Reprinting
  mnuOthers|Others
    mnuInquiryOfGuarantor|Inquiry of Guarantor
    mnuListOfPostedTransactions|List of Posted Transactions
    mnuSummaryOfPatientWDiagnosis|Summary of Patients w/ Diagnosis
    mnuCollectorsArea|Collector's Assigned Area
    mnuPersonalAccountsWithBalances|Personal Accounts With Balances
    mnuReceivablesWNoAccountNumber|Receivables W/ no Account #
    mnuListOfLumpsumPayments|List of Lumpsum Payments
mnuNerova|Reports
  mnuISIC|ISIC Reports
  mnuISICVer2|ISIC Reports By Discharge Date
  mnuRadRep|Radiologist report
  mnuPFAgingRep|Generate PF Aging Report
    mnuPFARSummary|Summary
    mnuPFARDetailed|Detailed
  mnuGenDocRec|Generate Doctors Receivable
  mnuCalendarYear|Aging Report By Calendar Year
    mnuSummaryCalendarYear|Summary
  mnuDocAging|Doctors Aging Report By Fiscal Year
    mnuDocAgingByFiscalCompany|Company
    mnuDocAgingByFiscalSummary|Summary
    mnuDocAgingByFiscalDetailed|Detailed
  mnuSeniorReport|Senior Citizen Discount Report
  mnuAgingReport|Aging Report - Extension
    mnuAgingwithInvoiceNumber|Aging Report with Invoice Number
    mnuAgingWithConfinement|Aging Report by Confinement Date
  mnuAgeDetailed|Aging Report - Detailed
)";

using Line = forms::MenuLine;

// A name in the tree is also a key in HiddenFor and in the command table. Renaming it in one place
// only still compiles, but the item then loses its command or its client rule.
QList<Line> lines() { return forms::ParseMenuTree(MenuTree); }

} // namespace

frmAdditionalReports::frmAdditionalReports() = default;

QStringList frmAdditionalReports::MenuLines()
{
    QStringList out;
    // The depth is put in first and the three texts together in one later call, so a percent sign
    // in a name or caption is not taken for a place marker. The flag brings its own bar, which
    // means a visible line ends with its caption.
    for (const Line &l : lines())
        out << QStringLiteral("%1|%2|%3%4").arg(l.depth).arg(l.name, l.caption, l.hidden ? QStringLiteral("|H") : QString());
    return out;
}

// Starts from the items marked hidden in the tree and lets the client rules add or remove names.
// BTQ keeps just the three marked menus; HQTNB ends with mnuUntransmitted, mnuPostedtrans and
// mnuReportsZOTWEY. The comparison respects case, and an unknown client gets the marked menus plus
// mnuPostedtrans. Items below a hidden menu are not listed themselves.
QStringList frmAdditionalReports::HiddenFor(const QString &client)
{
    QStringList hidden;
    for (const Line &l : lines())
        if (l.hidden)
            hidden << l.name;
    // The client switches, in their order.
    if (client == QLatin1String("HQTNB")) {
        hidden.removeAll(QStringLiteral("mnuTransmittalReport"));
        hidden.removeAll(QStringLiteral("mnuCompanyIncomeReport"));
        hidden << QStringLiteral("mnuPostedtrans") << QStringLiteral("mnuReportsZOTWEY");
    }
    // The contains test keeps the name from being listed twice for HQTNB, whose branch has already
    // added it.
    if (client != QLatin1String("BTQ") && !hidden.contains(QStringLiteral("mnuPostedtrans")))
        hidden << QStringLiteral("mnuPostedtrans");
    if (client == QLatin1String("NRQ")) {
        if (!hidden.contains(QStringLiteral("mnuReportsZOTWEY")))
            hidden << QStringLiteral("mnuReportsZOTWEY");
        // This is the full name of the first menu, not a prefix for all of them. With
        // mnuReportsZOTWEY hidden as well, mnuNerova is the one top menu left for this client.
        hidden << QStringLiteral("mnu");
    }
    return hidden;
}

void frmAdditionalReports::build()
{
    setCaption(QStringLiteral("Reports"));
    setClientSize(9000, 600);
    auto *bar = new QMenuBar(window());
    bar->setObjectName(QStringLiteral("MenuBar"));
    // A native bar would be moved out of the window on desktops with a global menu, and this
    // window has nothing else to show.
    bar->setNativeMenuBar(false);
    forms::BuildMenuTree(bar, lines(), [this](QAction *a, const Line &l, bool isSubmenu) {
        if (!isSubmenu) {
            // The click handler outlives the parsed list, so it keeps its own copy of the name and
            // not a reference to the line.
            const QString name = l.name;
            const commands::Command *c = top::FindAdditionalReportCommand(name);
            // A command with nothing behind it ("Laboratory Dept") or whose
            // window the program does not have yet is greyed.
            a->setEnabled(c && top::IsAvailable(*c));
            // An item without a command gets no handler at all. One whose command exists but is
            // not available does get it, but stays disabled and so cannot be clicked.
            if (c)
                onClick(a, [this, name] { runCommand(name); });
        }
        a->setVisible(!l.hidden);
        // Submenus are registered too, since the client rules hide whole menus by name.
        registerControl(a, l.name);
    });
    // The width is taken from the window at this moment, so the client size has to be set
    // beforehand.
    bar->setGeometry(0, 0, window()->width(), bar->sizeHint().height());
    // The menus are all there is: the keyboard starts on them.
    bar->setFocusPolicy(Qt::StrongFocus);
    registerControl(bar, QStringLiteral("MenuBar"));
}

void frmAdditionalReports::Form_Activate()
{
    // The cast gives null when no such widget is registered, and the focus then stays where it is.
    if (auto *bar = qobject_cast<QWidget *>(control(QStringLiteral("MenuBar"))))
        bar->setFocus(Qt::ActiveWindowFocusReason);
}

// Sets each item both ways, not just the hidden ones. That is how a menu hidden by build appears
// again when the client's list has dropped it, as mnuTransmittalReport does for HQTNB.
void frmAdditionalReports::Form_Load()
{
    const QStringList hidden = HiddenFor(ClientName);
    for (const Line &l : lines())
        setVisible(control(l.name), !hidden.contains(l.name));
}

// When the command is unknown or does not run, this window stays open.
void frmAdditionalReports::runCommand(const QString &name)
{
    const commands::Command *c = top::FindAdditionalReportCommand(name);
    if (!c || !top::RunCommand(*c))
        return;
    // The window may already have been unloaded while the command ran, so isLoaded is asked before
    // it is unloaded here.
    if (c->closesOpener && isLoaded())
        unload();
}
