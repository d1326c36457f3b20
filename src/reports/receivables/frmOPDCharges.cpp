/*
 * Collects a date range, a company or a business class, and a certifying signatory, and runs one
 * of three receivables reports from them. ReportType picks the report in optOptions_Click, and for
 * charges ChargesTemplate then picks the layout. Form_Load resets the dates, locks the class row
 * and clears the certifier's title, while chkBC_Click swaps the company and class rows so that
 * only one is open for entry. The window is kept open after a run, so the same entries can be used
 * again.
 */
#include "reports/receivables/frmOPDCharges.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "reports/common/ReportWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

namespace {
const QString kNoCode = QStringLiteral("Account Code does not exist...");
} // namespace

frmOPDCharges::frmOPDCharges() { setKeyRules(EntryKeys | EscCloses); }

// The client matters only in the new format. By class with the new format, one client code gets
// DailyChargesBC_HMO.rpt and the others DailyOPDChargesBC_Summary.rpt; without the new format each
// client gets DailyOPDChargesBC.rpt.
QString frmOPDCharges::ChargesTemplate(bool byClass, bool newFormat, const QString &client)
{
    const bool gqln = client == QLatin1String("GQLN");
    if (byClass) {
        if (!newFormat)
            return QStringLiteral("DailyOPDChargesBC.rpt");
        return gqln ? QStringLiteral("DailyChargesBC_HMO.rpt") : QStringLiteral("DailyOPDChargesBC_Summary.rpt");
    }
    if (!newFormat)
        return QStringLiteral("DailyOPDCharges.rpt");
    return gqln ? QStringLiteral("DailyCharges_HMO.rpt") : QStringLiteral("DailyOPDCharges_Summary.rpt");
}

void frmOPDCharges::build()
{
    setCaption(QStringLiteral("Charges"));
    setClientSize(7215, 4260);
    addShadowedTitle(QStringLiteral("Charges"), 120, 60, 6975);

    auto *opts = add<QGroupBox>(QStringLiteral("Frame2"), 120, 600, 6975, 2745);
    opts->setTitle(QStringLiteral("REPORT OPTIONS"));
    addAt<QLabel>(QStringLiteral("Label3"), 0, QStringLiteral("Report Date"), 240, 450, 1400, 285, opts);
    auto *b = add<QDateEdit>(QStringLiteral("dtpBeginningDate"), 1680, 420, 1700, 315, opts);
    add<QLabel>(QStringLiteral("Label1"), QStringLiteral("TO"), 3480, 450, 420, 285, opts)->setAlignment(Qt::AlignCenter);
    auto *e = add<QDateEdit>(QStringLiteral("dtpEndDate"), 3960, 420, 1700, 315, opts);
    for (QDateEdit *d : {b, e}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }

    // Each code box is followed by its (read-only) name box in the tab
    // order, so leaving the code with Tab runs its check; the buttons do not.
    auto codeRow = [&](int label, const QString &caption, const QString &box, int code, int name,
                       const QString &button, bool buttonInArray, int top) {
        addAt<QLabel>(QStringLiteral("Lable1"), label, caption, 240, top + 30, 1400, 285, opts);
        // Qt's default tab order follows creation, so the code, name and button must be created in
        // this sequence.
        addAt<QLineEdit>(box, code, 1680, top, 1200, 315, opts)->setMaxLength(30);
        addAt<QLineEdit>(box, name, 3360, top, 3480, 315, opts)->setReadOnly(true);
        const QString dots = QStringLiteral("...");
        // cmdBuild is a control array in this window while cmdFind and cmdBC are single controls,
        // hence the two ways of adding the button.
        setCausesValidation(buttonInArray ? addAt<QPushButton>(button, 0, dots, 2925, top, 390, 315, opts)
                                          : add<QPushButton>(button, dots, 2925, top, 390, 315, opts),
                            false);
    };
    const QString account = QStringLiteral("txtAccount");
    codeRow(1, QStringLiteral("Company"), account, 0, 1, QStringLiteral("cmdFind"), false, 840);
    // The class pair is numbered the other way round from the company's: the code is index 3 and
    // the name index 2. Calls on this pair have to pass 3 before 2, or the name would be looked up
    // as a code.
    codeRow(2, QStringLiteral("Business Class"), account, 3, 2, QStringLiteral("cmdBC"), false, 1230);
    codeRow(0, QStringLiteral("Certified by:"), QStringLiteral("txtCollector"), 0, 1, QStringLiteral("cmdBuild"), true,
            1620);

    add<QCheckBox>(QStringLiteral("chkNewFormat"), QStringLiteral("New Format"), 240, 2160, 1400, 285, opts);
    add<QCheckBox>(QStringLiteral("chkBC"), QStringLiteral("By BusinessClass"), 240, 2440, 2000, 285, opts);
    auto *types = add<QGroupBox>(QStringLiteral("fraPatientType"), 2400, 1980, 4440, 660, opts);
    types->setTitle(QStringLiteral("Patient Type"));
    add<QRadioButton>(QStringLiteral("optInPatient"), QStringLiteral("In-Patient"), 150, 300, 1400, 285, types)
        ->setChecked(true);
    add<QRadioButton>(QStringLiteral("optOutPatient"), QStringLiteral("Out-Patient"), 1600, 300, 1500, 285, types);
    add<QRadioButton>(QStringLiteral("optAll"), QStringLiteral("ALL"), 3200, 300, 1100, 285, types);
    // While this frame is hidden its default still counts, and the charges report receives "I" for
    // In-Patient.
    types->setVisible(false);

    // The decoration behind the buttons.
    auto *shape = add<QFrame>(QStringLiteral("Shape1"), 4320, 3560, 2775, 480);
    auto *image = add<QLabel>(QStringLiteral("Image2"), 4320, 3510, 2775, 540);
    // Both decorations share the buttons' area, so they go to the bottom of the stacking order.
    // The image is lowered last and so ends up beneath the shape.
    shape->lower();
    image->lower();
    addAt<QLabel>(QStringLiteral("Label3"), 2,
                  QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 3600, 4080,
                  600)
        ->setWordWrap(true);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), 4320, 3510, 1320, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 5775, 3510, 1320, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);

    EnterMovesOn(*this, dtpBeginningDate);
    onClick(chkBC, [this] { chkBC_Click(); });
    onClick(cmdFind, [this] { BrowseCode(*this, txtAccount(0), false); });
    onClick(cmdBC, [this] { BrowseCode(*this, txtAccount(3), false); });
    // Only a code box is checked when left: leaving a name box must not ask
    // for a company again (with "By BusinessClass" the company code is
    // empty and locked, and the class's name box could never be left).
    onValidate(txtAccount, [this](int Index, bool &Cancel) {
        // The code comes first and the name second in each call, which is why the indexes run 3, 2
        // here and 0, 1 below.
        if (Index == 3)
            CheckCodePair(txtAccount(3), txtAccount(2), {Lookup::BusinessClass, true, kNoCode}, Cancel);
        else if (Index == 0)
            CheckCodePair(txtAccount(0), txtAccount(1), {Lookup::Company, true, kNoCode}, Cancel);
    });
    // Receives the address of CertifierTitle, the member that optOptions_Click later prints beside
    // the name in txtCollector(1).
    ConnectSignatory(*this, txtCollector, cmdBuild, &CertifierTitle);
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmOPDCharges::Form_Load()
{
    {
        Quiet q(this);
        // The beginning date is capped at the server's day, so a workstation clock that runs ahead
        // cannot move it into the future. The end date starts from the workstation's own day and
        // gets no cap here.
        const QDate today = ServerToday();
        dtpBeginningDate->setMaximumDate(today);
        dtpBeginningDate->setDate(today);
        dtpEndDate->setDate(QDate::currentDate());
    }
    // The window opens by company; ticking chkBC is what unlocks the class row.
    setEnabled(txtAccount(3), false);
    setEnabled(cmdBC, false);
    // The signatory's boxes start empty at every opening, and so does the
    // title that goes with them: a title kept from an earlier opening
    // would print beside no name.
    CertifierTitle.clear();
}

// Keeps the two scopes apart. Whichever row is locked is also emptied, because optOptions_Click
// reads both codes without asking which scope is on.
void frmOPDCharges::chkBC_Click()
{
    if (Ticked(chkBC)) {
        ClearCodePair(txtAccount(0), txtAccount(1));
        setEnabled(txtAccount(0), false);
        setEnabled(cmdFind, false);
        setEnabled(txtAccount(3), true);
        setEnabled(cmdBC, true);
        setVisible(chkNewFormat, true);
        // Choosing the class scope ticks the new format as a starting point, and the user may
        // untick it again. Going back to the company scope leaves the tick as it stands.
        setValue(chkNewFormat, 1);
    } else {
        setEnabled(txtAccount(0), true);
        setEnabled(cmdFind, true);
        // A class code left behind would still be passed to the charges and detailed receivable
        // reports.
        ClearCodePair(txtAccount(3), txtAccount(2));
        setEnabled(txtAccount(3), false);
        setEnabled(cmdBC, false);
    }
}

void frmOPDCharges::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    const QString type = ReportType.toUpper();
    const QDate from = dtpBeginningDate->date(), to = dtpEndDate->date();
    const QString company = Text(txtAccount(0)).trimmed();
    const QString businessClass = Text(txtAccount(3)).trimmed();
    ReportRun run;
    // Asks for the window to stay open after the report, so that another company or period can be
    // printed.
    run.closesWindow = false;
    run.exportOffer = ExportOffer::ClientKQF;
    run.groupTree = true;
    if (type == QLatin1String("CHARGES")) {
        const QString patientType = Ticked(optInPatient)    ? QStringLiteral("I")
                                    : Ticked(optOutPatient) ? QStringLiteral("O")
                                                                : QStringLiteral("A");
        // Reads the two check boxes at the time of the click, so the layout matches the scope
        // whose code is passed below.
        run.templateName = ChargesTemplate(Ticked(chkBC), Ticked(chkNewFormat), ClientName);
        run.caption = QStringLiteral("Daily Charges");
        // The signatory is copied before the run, so the fill step works from these copies and not
        // from the controls.
        const QString certifier = Text(txtCollector(1)), title = CertifierTitle;
        // The parameters are set inside this step, so run.params is empty until it has been
        // called. It holds run by reference and the entries by value; run is a local, so the step
        // must not be called after this function returns.
        run.fill = [&run, company, businessClass, certifier, title, patientType, from, to] {
            const AccountInfo account = AccountName(company);
            // Ten values in the template's order. In the class scope the company is empty and the
            // last value carries the filter.
            run.params = {company,   Address1, account.name.toUpper(), account.address.toUpper(), certifier, title,
                          Mdy(from), Mdy(to),  patientType,            businessClass};
        };
    } else if (type == QLatin1String("OUT-PATIENT ACCOUNT STATUS")) {
        run.templateName = QStringLiteral("OPDAccountStatus.rpt");
        // This report filters by company only; the class and the signatory are not passed.
        run.params = {Mdy(from), Mdy(to), Address1, company};
        run.caption = ReportType;
    } else if (type == QLatin1String("ACCOUNT RECEIVABLE REPORT - DETAILED")) {
        run.templateName = QStringLiteral("AccountReceivableReportDetail.rpt");
        // Here the filter is the business class, and a company typed in the window has no effect
        // on the parameters.
        run.params = {Mdy(from), Mdy(to), Company, Address1, businessClass};
        run.caption = ReportType;
    } else {
        return; // no opener passes another report
    }
    RunReport(*this, run);
}
