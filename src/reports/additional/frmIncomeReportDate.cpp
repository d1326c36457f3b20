/*
 * Asks for a period, a patient type, a revenue code and a layout, and prints the daily income
 * charges report that fits them. On OK the patient-type text becomes a letter, the period is
 * checked, and choice() copies the window into a plain Choice. RunFor() then turns that Choice
 * into a template, values and a caption without reading the window, and TemplateOf() holds the
 * rules for the layout. GetPatientType() has to run before choice(), because choice() reads the
 * PatientType member and not the box.
 */
#include "reports/additional/frmIncomeReportDate.h"

#include "app/AppGlobals.h"
#include "platform/components/registry/Components.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QCheckBox>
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

const QString kDetailed = QStringLiteral("Daily Income Charges Report - Detailed");
const QString kSummary = QStringLiteral("Daily Income Charges Report - Summary");

// The template of a choice: the first layout whose condition holds.
QString TemplateOf(const frmIncomeReportDate::Choice &c)
{
    // Code "OC" has layouts of its own for client "KQF"; for another client the same code takes
    // the ordinary ones. Both comparisons are exact, so case and stray blanks matter.
    const bool oc = c.client == QLatin1String("KQF") && c.revenue == QLatin1String("OC");
    // GetPatientType() does not produce "D". It has to be set on PatientType from outside, and it
    // lasts until the box text on OK is one of the three known names.
    const bool dispensed = c.patientType == QLatin1String("D");
    const bool accounting = c.reportType == QLatin1String("ACCOUNTING");
    // Net is decided first, so the dispensed and accounting layouts exist for gross amounts alone.
    // A net summary ignores "OC" as well: client "KQF", code "OC", net and summary gives
    // DailyRevenueChargesSummary.rpt.
    if (c.net)
        return c.detailed ? (oc ? QStringLiteral("DailyRevenueChargesOC.rpt") : QStringLiteral("DailyRevenueCharges.rpt"))
                          : QStringLiteral("DailyRevenueChargesSummary.rpt");
    if (c.detailed) {
        // The order settles overlaps: a detailed gross report for "KQF" with code "OC" and patient
        // type "D" takes the OC layout, not the dispensed one.
        if (oc)
            return QStringLiteral("DailyRevenueChargesGrossOC.rpt");
        if (dispensed)
            return QStringLiteral("DailyRevenueChargesGross_Dispensed.rpt");
        if (accounting)
            return QStringLiteral("DailyRevenueChargesGross_Acctng.rpt");
        return QStringLiteral("DailyRevenueChargesGross.rpt");
    }
    // The gross summaries have no "OC" layout, so that code is handled like the others: with
    // patient type "I" and no accounting type it prints DailyRevenueChargesSummaryGross.rpt.
    if (dispensed)
        return QStringLiteral("DailyRevenueChargesSummaryGrossDispensed.rpt");
    if (accounting)
        return QStringLiteral("DailyRevenueChargesSummaryGross_Acctng.rpt");
    return QStringLiteral("DailyRevenueChargesSummaryGross.rpt");
}

} // namespace

frmIncomeReportDate::frmIncomeReportDate() = default;

ReportRun frmIncomeReportDate::RunFor(const Choice &c)
{
    ReportRun run;
    run.templateName = TemplateOf(c);
    // The values go by position, with the ending date fourth and not next to the report date. An
    // empty revenue code is sent as "ALL": every code, in-patients and no tax gives the report
    // date, "ALL", "I", the ending date and "N".
    run.params = {Mdy(c.reportDate), c.revenue.isEmpty() ? QStringLiteral("ALL") : c.revenue, c.patientType,
                  Mdy(c.endDate), c.withTax ? QStringLiteral("Y") : QStringLiteral("N")};
    run.caption = c.detailed ? kDetailed : kSummary;
    run.closesWindow = false; // the window stays for the next report
    run.exportOffer = ExportOffer::None;
    run.groupTree = false;
    return run;
}

void frmIncomeReportDate::build()
{
    setCaption(QStringLiteral("Report Date"));
    setClientSize(5760, 5400);
    // The title twice, offset: a shadow under the heading.
    const QString title = QStringLiteral("font-size: 12pt; font-weight: bold; ");
    // The shadow is made before the heading because Qt draws later siblings above earlier ones; in
    // the other order the grey text would cover the blue.
    auto *shadow = addAt<QLabel>(QStringLiteral("lblTitle"), 1, QStringLiteral("Income Report Date"), 150, 150, 5490, 420);
    shadow->setStyleSheet(title + QStringLiteral("color: #808080"));
    shadow->setAlignment(Qt::AlignCenter);
    auto *heading = addAt<QLabel>(QStringLiteral("lblTitle"), 0, QStringLiteral("Income Report Date"), 120, 120, 5490, 420);
    heading->setStyleSheet(title + QStringLiteral("color: #000080"));
    heading->setAlignment(Qt::AlignCenter);

    add<QLabel>(QStringLiteral("lblReportDate"), QStringLiteral("Report Date"), 360, 740, 1500, 285);
    auto *from = add<QDateEdit>(QStringLiteral("dtpReportDate"), 1920, 700, 1800, 315);
    add<QLabel>(QStringLiteral("lblEndDate"), QStringLiteral("Ending Date:"), 360, 1160, 1500, 285);
    auto *to = add<QDateEdit>(QStringLiteral("dtpEndDate"), 1920, 1120, 1800, 315);
    for (QDateEdit *d : {from, to}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        EnterMovesOn(*this, d);
    }
    add<QLabel>(QStringLiteral("lblPatientType"), QStringLiteral("Patient Type"), 360, 1580, 1500, 285);
    auto *types = add<QComboBox>(QStringLiteral("CmbPatientType"), 1920, 1540, 1800, 315);
    // The box takes free text, so what is read on OK need not be one of the three items.
    types->setEditable(true);
    types->addItems({QStringLiteral("In Patient"), QStringLiteral("Out Patient"), QStringLiteral("All")});

    auto *rev = addAt<QGroupBox>(QStringLiteral("fmeDepartment"), 0, 120, 2040, 5520, 1260);
    rev->setTitle(QStringLiteral(" Revenue Code "));
    // One control array serves two questions: 0 and 1 choose the revenue code, 2 and 3 the layout,
    // with 3 standing for "Detailed". The pairs have different group boxes as parents, which lets
    // Qt keep one button ticked in each pair independently.
    addAt<QRadioButton>(QStringLiteral("optButton"), 0, QStringLiteral("All"), 240, 300, 1200, 285, rev);
    addAt<QRadioButton>(QStringLiteral("optButton"), 1, QStringLiteral("Specific"), 1560, 300, 1400, 285, rev);
    addAt<QLineEdit>(QStringLiteral("txtRevenue"), 0, 240, 720, 900, 315, rev);
    auto *help = addAt<QPushButton>(QStringLiteral("cmdHelp"), 0, QStringLiteral("..."), 1180, 720, 420, 315, rev);
    help->setToolTip(QStringLiteral("Look up the revenue code"));
    auto *name = addAt<QLineEdit>(QStringLiteral("txtRevenue"), 1, 1660, 720, 3700, 315, rev);
    name->setReadOnly(true);
    setCausesValidation(help, false);

    auto *layout = addAt<QGroupBox>(QStringLiteral("fmeDepartment"), 1, 120, 3420, 3000, 720);
    layout->setTitle(QStringLiteral(" Report Type "));
    addAt<QRadioButton>(QStringLiteral("optButton"), 3, QStringLiteral("Detailed"), 240, 300, 1300, 285, layout);
    addAt<QRadioButton>(QStringLiteral("optButton"), 2, QStringLiteral("Summary"), 1620, 300, 1300, 285, layout);

    auto *amounts = addAt<QGroupBox>(QStringLiteral("fmeDepartment"), 2, 3240, 3420, 2400, 720);
    add<QRadioButton>(QStringLiteral("optNet"), QStringLiteral("Net"), 240, 300, 900, 285, amounts);
    // Gross is ticked here and not in Form_Load(), so it also holds for the clients whose net and
    // gross frame is hidden.
    add<QRadioButton>(QStringLiteral("optGross"), QStringLiteral("Gross"), 1260, 300, 1000, 285, amounts)->setChecked(true);

    // Starts hidden and unticked, which sends "N" for the tax; LookUpRevenue() shows it when its
    // conditions are met.
    add<QCheckBox>(QStringLiteral("chkWTax"), QStringLiteral("Include W/Tax"), 240, 4320, 2400, 285)->setVisible(false);

    auto *ok = addAt<QPushButton>(QStringLiteral("cmdOptions"), 0, QStringLiteral("&OK"), 2880, 4740, 1320, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOptions"), 1, QStringLiteral("&Cancel"), 4320, 4740, 1320, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);

    // Clicks on the layout buttons, 2 and 3, arrive here too and must not change the state of the
    // revenue boxes.
    onClick(optButton, [this](int Index) {
        if (Index <= 1)
            optRevenue_Click(Index == 1);
    });
    onClick(cmdHelp, [this](int) { LookUpRevenue(); });
    // Enter (13) in the code box looks the code up, just as the "..." button does. Setting
    // KeyAscii to 0 uses the key up, so it has no further effect.
    onKeyPress(txtRevenue, [this](int Index, int &KeyAscii) {
        if (Index == 0 && KeyAscii == 13) {
            KeyAscii = 0;
            LookUpRevenue();
        }
    });
    onClick(cmdOptions, [this](int Index) {
        if (Index == 0)
            cmdOK_Click();
        else
            unload();
    });
}

void frmIncomeReportDate::Form_Load()
{
    const QDate today = QDate::currentDate();
    {
        // The inner braces limit the life of q to these starting values. The call after them sets
        // the state of the revenue boxes directly instead of relying on a click event from the
        // "All" button.
        Quiet q(this);
        dtpReportDate->setDate(today);
        dtpEndDate->setDate(today);
        CmbPatientType->setCurrentIndex(0);
        optButton(0)->setChecked(true);
        optButton(3)->setChecked(true);
    }
    optRevenue_Click(false);
    // Net and gross are KQF's choice; every other client prints gross.
    if (ClientName != QLatin1String("KQF"))
        setVisible(fmeDepartment(2), false);
}

void frmIncomeReportDate::GetPatientType(const QString &text)
{
    // The comparison is case-sensitive: "All" sets "A", but a typed "all" matches nothing and the
    // earlier letter stays.
    if (text == QLatin1String("In Patient"))
        PatientType = QStringLiteral("I");
    else if (text == QLatin1String("Out Patient"))
        PatientType = QStringLiteral("O");
    else if (text == QLatin1String("All"))
        PatientType = QStringLiteral("A");
}

void frmIncomeReportDate::optRevenue_Click(bool specific)
{
    // "All" keeps what the boxes hold, so "Specific" gets it back.
    setEnabled(txtRevenue(0), specific);
    setEnabled(txtRevenue(1), specific);
    setEnabled(cmdHelp(0), specific);
}

void frmIncomeReportDate::LookUpRevenue()
{
    // A missing BillingServer counts as an invalid code. The test also guards the lines below,
    // which use the pointer without asking again and are reached after a successful validation.
    const bool valid = BillingServer && BillingServer->clsRevenueCode.ValidateBillingRevenue(Text(txtRevenue(0)));
    if (!valid) {
        MsgBox(QStringLiteral("Revenue Code entered is invalid!"), Icon::Critical, QStringLiteral("Warning!"));
        setText(txtRevenue(0), QString(), Events::Suppress);
        SetFocus(txtRevenue(0));
        return;
    }
    // The validated code replaces the typed one. It is trimmed because the test for "28" below and
    // the one for "OC" in TemplateOf() compare the whole text.
    setText(txtRevenue(0), BillingServer->clsRevenueCode.RevenueID.trimmed(), Events::Suppress);
    setText(txtRevenue(1), BillingServer->clsRevenueCode.Revenue, Events::Suppress);
    // The rentals' withholding tax: shown once for the window's life.
    if (ClientName == QLatin1String("KQF") && Text(txtRevenue(0)) == QLatin1String("28"))
        setVisible(chkWTax, true);
}

frmIncomeReportDate::Choice frmIncomeReportDate::choice()
{
    Choice c;
    c.reportDate = dtpReportDate->date();
    c.endDate = dtpEndDate->date();
    // "All" prints every code, whatever the disabled box still holds.
    if (Ticked(optButton(1)))
        c.revenue = Text(txtRevenue(0));
    // This is the member as GetPatientType() last left it, not the current text of the box.
    c.patientType = PatientType;
    c.net = Ticked(optNet);
    c.detailed = Ticked(optButton(3));
    c.withTax = Ticked(chkWTax);
    c.reportType = ReportType;
    // The client travels inside the Choice, so RunFor() can work out the layout for a given client
    // without reading the global.
    c.client = ClientName;
    return c;
}

void frmIncomeReportDate::cmdOK_Click()
{
    // This updates the member that choice() copies later. The new letter stays even when the
    // period is refused below.
    GetPatientType(CmbPatientType->currentText());
    // A period ending before it starts would print an empty report that
    // reads as a day without income.
    if (!CheckPeriodOrder(dtpReportDate->date(), dtpEndDate->date()))
        return;
    RunReport(*this, RunFor(choice()));
}
