/*
 * Prints account statements, agings and endorsement reports from one window, chosen by a letter or
 * a name in ReportType. Form_Load fits the options to ReportType and to the client, so both must
 * be set before loading. On OK the controls are read into locals, a template is picked, and the
 * parameters are either set at once or completed in a fill step, once the account has been looked
 * up. CertifierTitle is shared with the signatory look-up, which gets its address, and is read
 * again on OK.
 */
#include "reports/receivables/frmStatementOfAccounts.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/TextFunctions.h"
#include "reports/common/ReportWindow.h"
#include "platform/runtime/ProcCall.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

namespace {

const QString kTitle = QStringLiteral("Statement of Accounts");

// Borrowed from the current shell user on each call; this window neither keeps nor closes it.
db::Connection &conn() { return shellUser().SQLCONNECTION(); }

} // namespace

frmStatementOfAccounts::frmStatementOfAccounts() { setKeyRules(EntryKeys); }

// Picks the template by precedence. The NRQ format wins and looks only at sdSummary; without it,
// sdSummary has no effect, and the cut-off and Varnok flags decide. Cut-off, Varnok and details
// together give VarnokFoundation_withCutOff_Details.rpt.
QString frmStatementOfAccounts::StatementTemplate(bool nrqFormat, bool sdSummary, bool cutOff, bool varnok,
                                                  bool varnokDetails)
{
    if (nrqFormat)
        return sdSummary ? QStringLiteral("StatementOfAccountII.rpt") : QStringLiteral("StatementOfAccount.rpt");
    if (cutOff) {
        if (varnok)
            return varnokDetails ? QStringLiteral("VarnokFoundation_withCutOff_Details.rpt")
                                 : QStringLiteral("VarnokFoundation_withCutOff.rpt");
        return QStringLiteral("OverAllStatementOfAccount_CutOff.rpt");
    }
    // Without a cut-off there is no detailed variant, so varnokDetails makes no difference here.
    return varnok ? QStringLiteral("VarnokFoundation.rpt") : QStringLiteral("OverAllStatementOfAccount.rpt");
}

// Creates the controls in their starting state before any handler is attached, so ticking the
// default options here does not run the click handlers.
void frmStatementOfAccounts::build()
{
    setCaption(kTitle);
    setClientSize(7800, 5220);
    addShadowedTitle(kTitle, 120, 60, 7560);

    auto *opts = add<QGroupBox>(QStringLiteral("Frame2"), 120, 600, 7560, 1560);
    opts->setTitle(QStringLiteral("Report Options"));
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All"), 240, 300, 1000, 285, opts);
    // Specific is the default, which agrees with the code box and its button being enabled at the
    // start.
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Specific"), 1440, 300, 1300, 285, opts)
        ->setChecked(true);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 240, 660, 1400, 315, opts);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 1700, 660, 5160, 315, opts)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6920, 660, 420, 315, opts);
    addAt<QLabel>(QStringLiteral("Lable1"), 0, QStringLiteral("Certified by:"), 240, 1100, 1200, 285, opts);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1440, 1070, 1200, 315, opts)->setMaxLength(30);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 2700, 1070, 4160, 315, opts)->setReadOnly(true);
    auto *build0 = addAt<QPushButton>(QStringLiteral("cmdBuild"), 0, QStringLiteral("..."), 6920, 1070, 420, 315, opts);
    // The look-up buttons have to work while the code beside them is still wrong or incomplete.
    setCausesValidation(find, false);
    setCausesValidation(build0, false);

    // The user frame takes the place of the options for the transmittal reports.
    auto *users = add<QGroupBox>(QStringLiteral("Frame3"), 120, 600, 7560, 1560);
    users->setTitle(QStringLiteral("User"));
    addAt<QRadioButton>(QStringLiteral("optUserOption"), 0, QStringLiteral("All"), 240, 300, 1000, 285, users)
        ->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("optUserOption"), 1, QStringLiteral("Specific"), 1440, 300, 1300, 285, users);
    auto *uid = addAt<QLineEdit>(QStringLiteral("txtUserID"), 0, 240, 660, 1400, 315, users);
    auto *uname = addAt<QLineEdit>(QStringLiteral("txtUserID"), 1, 1700, 660, 5160, 315, users);
    uname->setReadOnly(true);
    auto *user = add<QPushButton>(QStringLiteral("cmdUser"), QStringLiteral("..."), 6920, 660, 420, 315, users);
    // All is the default for users, so the boxes and the button start disabled; the handler of
    // optUserOption opens them for Specific.
    uid->setEnabled(false);
    uname->setEnabled(false);
    user->setEnabled(false);
    // This frame has the same position and size as the options frame and was added later, so once
    // Form_Load shows it, it covers that frame without hiding it.
    users->setVisible(false);

    auto *dates = addPeriodFrame(QStringLiteral("Report Date"), 2280, 1620);
    add<QCheckBox>(QStringLiteral("chkCutOff"), QStringLiteral("W/ Cut-off Date"), 240, 800, 1900, 285, dates);
    add<QCheckBox>(QStringLiteral("chkSDSummary"), QStringLiteral("Summarized Salary Deductions"), 2200, 800, 3000,
                   285, dates)
        ->setVisible(false);
    add<QCheckBox>(QStringLiteral("chkNRQFormat"), QStringLiteral("NRQ Format"), 5300, 800, 1800, 285, dates)
        ->setVisible(false);
    add<QCheckBox>(QStringLiteral("chkVarnok"), QStringLiteral("Varnok Foundation Format"), 240, 1180, 2900, 285, dates)
        ->setVisible(false);
    add<QCheckBox>(QStringLiteral("chkVarnokDetails"), QStringLiteral("Detailed"), 3240, 1180, 1500, 285, dates)
        ->setVisible(false);

    add<QLabel>(QStringLiteral("Label3_2"),
                QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 4080, 4560, 600)
        ->setWordWrap(true);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), 4800, 4080, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 6300, 4080, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);

    // Choosing All disables the code box but keeps its text, so returning to Specific brings the
    // earlier code back.
    onClick(optOption, [this](int Index) {
        const bool specific = Index == 1;
        setEnabled(txtAccount(0), specific);
        setEnabled(cmdFind, specific);
        if (specific)
            SetFocus(txtAccount(0));
    });
    // Focus on Specific is enough to open the code box, even before a click. Which accounts are
    // printed still depends on the option that is ticked, not on whether the box is enabled.
    onGotFocus(optOption, [this](int Index) {
        if (Index == 1 && !txtAccount(0)->isEnabled()) {
            setEnabled(txtAccount(0), true);
            setEnabled(cmdFind, true);
        }
    });
    ConnectCompanyCode(*this, txtAccount, cmdFind);
    // The address of the member is handed over, so the title can change together with the
    // signatory without passing through a control. optOptions_Click reads it when OK is pressed.
    ConnectSignatory(*this, txtCollector, cmdBuild, &CertifierTitle);
    onClick(chkVarnok, [this] { setVisible(chkVarnokDetails, Ticked(chkVarnok)); });
    // Cut-off and the salary deduction summary exclude each other. Each handler acts only when its
    // own box has just been ticked, so clearing the other one does not bounce back.
    onClick(chkCutOff, [this] {
        if (Ticked(chkCutOff))
            setValue(chkSDSummary, 0);
    });
    onClick(chkSDSummary, [this] {
        if (Ticked(chkSDSummary))
            setValue(chkCutOff, 0);
    });
    onClick(optUserOption, [this](int Index) {
        const bool specific = Index == 1;
        setEnabled(txtUserID(0), specific);
        setEnabled(txtUserID(1), specific);
        setEnabled(cmdUser, specific);
        if (specific)
            SetFocus(txtUserID(0));
    });
    // Box 1 only displays the name, so the code in box 0 is the one to check.
    onValidate(txtUserID, [this](int Index, bool &Cancel) {
        if (Index == 0)
            txtUserID_Validate(Cancel);
    });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

// Applies the client's settings first and those of the report type after them, so where both touch
// the same box the report type has the last word.
void frmStatementOfAccounts::Form_Load()
{
    // The signatory starts empty with its boxes, so no title of an earlier
    // signatory reaches a report.
    CertifierTitle.clear();
    // One date serves as the starting value and the upper limit of both fields, so no later day
    // can be picked.
    const QDate today = ServerToday();
    for (QDateEdit *d : {dtpBeginningDate.get(), dtpEndingDate.get()}) {
        d->setDate(today);
        d->setMaximumDate(today);
    }
    if (ClientName == QLatin1String("KQF"))
        setVisible(chkVarnok, true);
    // This client starts with its own format ticked, and StatementTemplate then ignores the
    // cut-off and Varnok boxes.
    if (ClientName == QLatin1String("NRQ")) {
        setVisible(chkSDSummary, true);
        setVisible(chkNRQFormat, true);
        setValue(chkNRQFormat, 1);
        setValue(chkCutOff, 0);
    }
    const QString type = ReportType.toUpper();
    if (type == QLatin1String("ENDORSEMENT") || type == QLatin1String("ENDORSEMENT DETAILED")) {
        setCaption(lblTitle, ReportType);
        setCaption(lblSTitle, ReportType);
        setVisible(Frame3, true);
        // These must follow the client's branch above, which may just have made both boxes
        // visible.
        setVisible(chkNRQFormat, false);
        setVisible(chkSDSummary, false);
    }
    if (ClientName == QLatin1String("QWZLE"))
        setVisible(chkVarnok, false);
    const bool statement = ReportType == QLatin1String("I") || ReportType == QLatin1String("O")
                           || ReportType == QLatin1String("A");
    setVisible(chkCutOff, statement);
    // Runs last, so for a statement it replaces the 0 set for NRQ above. The template stays the
    // same while the NRQ format is ticked, as that format is tested before the cut-off.
    if (statement)
        setValue(chkCutOff, 1);
}

// Looks up the name for the typed code, which is bound to the question mark and not joined into
// the SQL text. No row and a blank name are treated alike, as an unknown user.
void frmStatementOfAccounts::txtUserID_Validate(bool &Cancel)
{
    db::Recordset rs = conn().execute(Statement("Select Billing.dbo.fncGetUserName( ?) as UserName ", {Text(txtUserID(0)).trimmed()}));
    const QString name = rs.eof() ? QString() : rs.text(QStringLiteral("UserName")).trimmed();
    // The function answers for every code: an empty name is an unknown user.
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Invalid User Code entered."), Icon::Critical);
        // Removes the name of the previous user, so it does not stand beside a code it does not
        // belong to.
        setText(txtUserID(1), QString(), Events::Suppress);
        Cancel = true;
        return;
    }
    setText(txtUserID(1), name, Events::Suppress);
}

// Works in three steps: read the controls, choose template and parameters by type, then wrap the
// fill step where values depend on the account. The lambdas refer to the locals of this call, so
// those must stay alive until the fill step has run.
void frmStatementOfAccounts::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    const QString S = ReportType.toUpper();
    const QString B = Mdy(dtpBeginningDate->date()), E = Mdy(dtpEndingDate->date());
    // "All" prints every account, whatever code the disabled box still holds.
    const QString A = Ticked(optOption(0)) ? QString() : Text(txtAccount(0)).trimmed();
    const QString CN = Text(txtCollector(1)), CT = CertifierTitle;
    // Empty unless Specific is ticked, so a code left in the disabled box is not used.
    const QString U = Ticked(optUserOption(1)) ? Text(txtUserID(0)).trimmed() : QString();
    const QString EN = shellUser().employeename().toUpper();

    ReportRun run;
    // The window stays open for a further report; the endorsement branch below reverses this.
    run.closesWindow = false;
    run.exportOffer = ExportOffer::ClientKQF;
    // Stays empty until the fill step runs, so nothing before RunReport may use the name or
    // address. It is declared outside the branches because the lambdas hold a reference to it.
    AccountInfo acct;
    if (S == QLatin1String("I") || S == QLatin1String("O") || S == QLatin1String("A")) {
        const bool nrq = Ticked(chkNRQFormat);
        run.templateName = StatementTemplate(nrq, Ticked(chkSDSummary), Ticked(chkCutOff), Ticked(chkVarnok),
                                             Ticked(chkVarnokDetails));
        run.fill = [&] { acct = AccountName(A); };
        // Only the first six values. The account's name and address, the report type and one
        // closing value are appended after the look-up, ten in all.
        run.params = {A, Address1, B, E, CN, CT};
    } else if (S == QLatin1String("C")) {
        run.templateName = QStringLiteral("Aging.rpt");
        run.fill = [&] {
            // Comes before the wrapper below reads CollectionHead for the parameters.
            LoadCollectionHead();
            conn().execute(ProcCall(QStringLiteral("Billing..sp_BILLING_RepAgingRecompute_ByAccount"), {B, E},
                                    QStringLiteral(","))
                               .gap(QStringLiteral(", "))
                               .arg(A));
            acct = AccountName(A);
        };
    } else if (S == QLatin1String("D") || S == QLatin1String("E")) {
        // Types D and E share template and look-ups; they differ in one parameter, "1" for D and
        // "3" for E, set further down.
        run.templateName = QStringLiteral("Aging_Invoice.rpt");
        run.fill = [&] {
            LoadCollectionHead();
            acct = AccountName(A);
        };
    } else if (S == QLatin1String("F") || S == QLatin1String("G")) {
        run.templateName = S == QLatin1String("F") ? QStringLiteral("AgingDetailedVer2.rpt")
                                                    : QStringLiteral("AgingSummaryVer2.rpt");
        // Everything is known already, so no fill step is set and the wrapper below is skipped.
        run.params = {B, E, A, Address1};
        // The subreport gets a copy of the main list, which is why the parameters are set first.
        if (S == QLatin1String("G"))
            run.subreports = {{QStringLiteral("Classification"), run.params}};
        run.caption = S == QLatin1String("F") ? QStringLiteral("Aging Detailed (Reports Format)")
                                               : QStringLiteral("Aging Summarized (Reports Format)");
    } else if (S == QLatin1String("ENDORSEMENT") || S == QLatin1String("ENDORSEMENT IN PATIENT")
               || S == QLatin1String("ENDORSEMENT OUT PATIENT") || S == QLatin1String("ENDORSEMENT DETAILED")) {
        // The last arm is the detailed report, because the condition above admits just these four
        // names.
        run.templateName = S == QLatin1String("ENDORSEMENT")               ? QStringLiteral("EndorsementSummary.rpt")
                           : S == QLatin1String("ENDORSEMENT IN PATIENT")  ? QStringLiteral("EndorsementSummaryInPatient.rpt")
                           : S == QLatin1String("ENDORSEMENT OUT PATIENT") ? QStringLiteral("EndorsementSummaryOutPatient.rpt")
                                                                            : QStringLiteral("TransmittalDetails.rpt");
        run.params = {B, E, U};
        // The detailed report takes five values, the other three take three.
        if (S == QLatin1String("ENDORSEMENT DETAILED"))
            run.params << Company << Address1;
        run.caption = ReportType;
        run.closesWindow = true;
    } else {
        // A type that matches no branch ends here with a message, and the window stays open.
        NoReportFor(ReportType);
        return;
    }

    // The parameters that need the looked-up account are completed once it is read.
    if (run.fill) {
        // The earlier step is copied out first. If the new lambda called run.fill itself, it would
        // call itself without end. The copy is captured by value because this local is gone when
        // the block closes.
        const auto lookups = run.fill;
        run.fill = [&, lookups] {
            lookups();
            const QString N = acct.name.toUpper(), D = acct.address.toUpper();
            if (S == QLatin1String("C")) {
                run.params = {B, E, Address1, N, D, EN, CollectionHead, CN};
            } else if (S == QLatin1String("D") || S == QLatin1String("E")) {
                run.params = {B, E, A, S == QLatin1String("D") ? QStringLiteral("1") : QStringLiteral("3"),
                              Address1, N, D, EN, HeadName, CN, acct.officer.toUpper()};
            } else {
                // Appends, where the two branches above assign the full list. The step must
                // therefore run only once per run, or the list would grow again.
                run.params << N << D << ReportType;
                // The closing value depends on the format: the number 0.0 for NRQ, the company
                // otherwise.
                if (Ticked(chkNRQFormat))
                    run.params << 0.0;
                else
                    run.params << Company;
            }
        };
    }
    // The aging by company names the account in its caption: known after the look-up.
    if (S == QLatin1String("C") || S == QLatin1String("D") || S == QLatin1String("E")) {
        const QString prefix = S == QLatin1String("C") ? QStringLiteral("Aging by Company")
                                                        : QStringLiteral("Aging by Company With Invoice Number ");
        // Wraps the step a second time. The inner one runs first and reads the account, and only
        // then can the caption take its name.
        const auto fill = run.fill;
        run.fill = [&, fill, prefix] {
            fill();
            run.caption = prefix + acct.name.toUpper();
        };
    }
    // The fill step changes this very object, parameters and caption included, so their values
    // count only after it has run.
    RunReport(*this, run);
}
