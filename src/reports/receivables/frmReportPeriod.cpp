/*
 * Turns a chosen period and its options into one of several jobs, all started by OK. inputs()
 * copies the controls and program settings into a PeriodInputs, periodCase() turns that into a
 * kind of work, and cmdOK_Click sends it on: one report, one report a day, the transfer of old
 * transactions, or another window. ReportType drives the title, the cut-off option and that
 * choice, so it has to be set before the window loads. During a transfer the window stays usable,
 * and m_stop carries a request to end from the buttons to the loop that moves the pieces.
 */
#include "reports/receivables/frmReportPeriod.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "reports/common/HousekeepingPieces.h"
#include "reports/common/ReportWindow.h"
#include "reports/receivables/PeriodReports.h"
#include "platform/forms/SaveRun.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <exception>
#include <limits>

using namespace forms;
using namespace reportkit;
using namespace periodreports;

namespace {

const QString kNoCode = QStringLiteral("Account Code does not exist...");
// The leading line break puts this on a line of its own below the two lines of figures in the
// progress label.
const QString kStopping = QStringLiteral("\nStopping after this piece...");
// Compared with ReportType.toUpper(), so it must stay in capitals, and the blank after the bracket
// is part of the match.
const QString kFiveThousandUp = QStringLiteral("PERSONAL ACCOUNTS ( 5,000.00 UP)");

// Loading for these (exactly as passed) shows "W/ Cut-off Date" ticked.
bool hasCutOffOption(const QString &reportType)
{
    // The match is by exact case, unlike the upper-cased test in cmdOK_Click: "Medicare Balances
    // Report" gets the box, "MEDICARE BALANCES REPORT" does not.
    static const QStringList types = {QStringLiteral("Receivable Discharges"), QStringLiteral("Overall Statement of Accounts"),
                                      QStringLiteral("Receivable Discharges Summary"),
                                      QStringLiteral("Personal Accounts ( 5,000.00 Up)"),
                                      QStringLiteral("Medicare Balances Report")};
    return types.contains(reportType);
}


// Carries a case over into the form RunReport takes. Whatever is not copied here, such as
// directPrint, keeps the default of ReportRun until the caller sets it, as runDayLoop does.
ReportRun runOf(const PeriodCase &c)
{
    ReportRun run;
    run.templateName = c.templateName;
    run.params = c.params;
    run.subreports = c.subreports;
    // The fill of a case goes into commands, which is a different member from the fill of
    // ReportRun itself.
    run.commands = c.fill;
    run.closesWindow = c.closesWindow;
    run.exportOffer = c.exportOffer;
    run.groupTree = c.groupTree;
    run.caption = c.caption;
    return run;
}

} // namespace

// Widened, it shows the account choice that lies right of its client area.
frmReportPeriod::frmReportPeriod() { setResizable(true); }

// Creates every control first and attaches the handlers afterwards. Several controls share the
// band below the two dates and start hidden, so showing one of them means checking what else
// occupies that place.
void frmReportPeriod::build()
{
    setCaption(QStringLiteral("Report Period"));
    setClientSize(3975, 3300);

    const QString title = QStringLiteral("font-size: 11pt; font-weight: bold; ");
    // The grey copy sits 15 units right of and 30 below the blue one, which gives the shadow. It
    // is added first because Qt paints later siblings on top. Both carry the same text, so
    // Form_Load has to set both.
    auto *shadow = addAt<QLabel>(QStringLiteral("Label2"), 1, 135, 150, 3735, 600);
    shadow->setStyleSheet(title + QStringLiteral("color: #808080"));
    auto *head = addAt<QLabel>(QStringLiteral("Label2"), 0, 120, 120, 3735, 600);
    head->setStyleSheet(title + QStringLiteral("color: #000080"));
    for (QLabel *l : {shadow, head}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
    }

    const QStringList captions = {QStringLiteral(" Start Date"), QStringLiteral(" End Date"), QStringLiteral(" Cutt off")};
    for (int i = 0; i < 3; ++i) {
        // The rows fall at 840, 1220 and 1600. The third shares its place with the amount box
        // below, so the cut-off date and the amount cannot be shown together.
        const int y = 840 + i * 380;
        addAt<QLabel>(QStringLiteral("Label1"), i, captions.at(i), 240, y + 20, 1300, 285);
        auto *d = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), i, 1620, y, 2100, 315);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    setVisible(Label1(2), false);
    setVisible(dtpPeriod(2), false);
    auto *lblAmt = add<QLabel>(QStringLiteral("lblAmount"), QStringLiteral(" Amount"), 240, 1620, 1300, 285);
    auto *amount = add<QLineEdit>(QStringLiteral("txtAmount"), 1620, 1600, 2100, 315);
    amount->setText(AmountText(Currency(5000)));
    amount->setAlignment(Qt::AlignRight);
    lblAmt->setVisible(false);
    amount->setVisible(false);

    add<QCheckBox>(QStringLiteral("chkCutOff"), QStringLiteral("W/ Cut-off Date"), 240, 2000, 1800, 285);
    add<QCheckBox>(QStringLiteral("chkBC"), QStringLiteral("by Business Class"), 2100, 2000, 1800, 285)->setVisible(false);

    auto *rentals = add<QGroupBox>(QStringLiteral("fraRentals"), 120, 1560, 1800, 960);
    rentals->setTitle(QStringLiteral("Report Type"));
    // Ticked from the start, so inputs() gives detailed as true even while this frame is hidden,
    // unless Summary has been chosen.
    add<QRadioButton>(QStringLiteral("optDetailed"), QStringLiteral("Detailed"), 150, 300, 1500, 285, rentals)
        ->setChecked(true);
    add<QRadioButton>(QStringLiteral("optSummary"), QStringLiteral("Summary"), 150, 600, 1500, 285, rentals);
    rentals->setVisible(false);
    auto *footer = add<QGroupBox>(QStringLiteral("fraFooter"), 2040, 1560, 1815, 960);
    footer->setTitle(QStringLiteral("Footer"));
    auto *footerDate = add<QDateEdit>(QStringLiteral("dtpFooter"), 120, 400, 1575, 315, footer);
    footerDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    footerDate->setCalendarPopup(true);
    footer->setVisible(false);

    // The account choice lies right of the client area: only the widened
    // window of the summary report shows it.
    auto *accounts = add<QGroupBox>(QStringLiteral("fraAccount"), 4100, 120, 5000, 1100);
    accounts->setTitle(QStringLiteral("Accounts"));
    // None of the four choices is ticked at first. Until one is, inputs() sets no account or class
    // filter, which is the same result as choosing ALL.
    add<QRadioButton>(QStringLiteral("optBusinessClass"), QStringLiteral("BUSINESS CLASS"), 150, 330, 2300, 285, accounts);
    add<QRadioButton>(QStringLiteral("optPersonal"), QStringLiteral("PERSONAL"), 2600, 330, 2200, 285, accounts);
    add<QRadioButton>(QStringLiteral("optCompany"), QStringLiteral("COMPANY"), 150, 690, 2300, 285, accounts);
    add<QRadioButton>(QStringLiteral("optAll"), QStringLiteral("ALL"), 2600, 690, 2200, 285, accounts);

    // Builds a frame with a code box, a look-up button and a read-only name box. Both frames take
    // the same spot, so accountOption_Click shows one of them at most.
    auto codePair = [&](const QString &frame, const QString &caption, int code, int name, const QString &button) {
        auto *box = add<QGroupBox>(frame, 4100, 1320, 5000, 900);
        box->setTitle(caption);
        // The name box follows the code box in the tab order, so leaving the
        // code with Tab runs its check (the button does not).
        addAt<QLineEdit>(QStringLiteral("txtAccount"), code, 150, 380, 1200, 315, box);
        auto *display = addAt<QLineEdit>(QStringLiteral("txtAccount"), name, 1880, 380, 2970, 315, box);
        auto *find = add<QPushButton>(button, QStringLiteral("..."), 1400, 380, 420, 315, box);
        display->setReadOnly(true);
        // Without this, a wrong or half-typed code would block the very button that helps to find
        // the right one.
        setCausesValidation(find, false);
        box->setVisible(false);
    };
    codePair(QStringLiteral("fraCompany"), QStringLiteral("Select Company"), 0, 1, QStringLiteral("cmdFind"));
    // The indexes run the other way round here: the class code is txtAccount(3) and its name
    // txtAccount(2), while the company has code 0 and name 1. The validation, the focus and
    // inputs() all rely on this.
    codePair(QStringLiteral("fraBC"), QStringLiteral("Select Business Class"), 3, 2, QStringLiteral("cmdBC"));
    add<QCheckBox>(QStringLiteral("chkWithProf"), QStringLiteral("With Prof. Fee"), 4250, 2340, 2000, 285);

    // Stays hidden; runDayLoop sets it to the day being printed.
    add<QDateEdit>(QStringLiteral("MonthView1"), 0, 0, 100, 100)->setVisible(false);

    auto *ok = add<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 1140, 2640, 1320, 480);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 2535, 2640, 1320, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    // Lets the user leave the window even while a code or the amount is invalid.
    setCausesValidation(cancel, false);

    // The numbers passed here are the handler's own and do not follow the order on screen: 0 is
    // company, 1 business class, 2 personal and 3 all. Only 0 and 1 open a code frame.
    onClick(optCompany, [this] { accountOption_Click(0); });
    onClick(optBusinessClass, [this] { accountOption_Click(1); });
    onClick(optPersonal, [this] { accountOption_Click(2); });
    onClick(optAll, [this] { accountOption_Click(3); });
    onClick(cmdFind, [this] { BrowseCode(*this, txtAccount(0), false); });
    onClick(cmdBC, [this] { BrowseCode(*this, txtAccount(3), false); });
    // Only the code boxes, 0 and 3, are checked. Boxes 1 and 2 are read-only and receive the name
    // that belongs to the code.
    onValidate(txtAccount, [this](int Index, bool &Cancel) {
        if (Index == 0)
            CheckCodePair(txtAccount(0), txtAccount(1), {Lookup::Company, true, kNoCode}, Cancel);
        else if (Index == 3)
            CheckCodePair(txtAccount(3), txtAccount(2), {Lookup::BusinessClass, true, kNoCode}, Cancel);
    });
    // A good amount is written back in the standard format; a bad one is reported and Cancel holds
    // the user in the box. cmdOK_Click parses the text again and does not rely on this check
    // having run.
    onValidate(txtAmount, [this](bool &Cancel) {
        const Currency::Typed t = Currency::fromTyped(Text(txtAmount), QStringLiteral("Amount"));
        if (!t.ok()) {
            MsgBox(t.message, Icon::Critical);
            Cancel = true;
            return;
        }
        setText(txtAmount, AmountText(t.value), Events::Suppress);
    });
    for (int i = 0; i < 3; ++i)
        EnterMovesOn(*this, dtpPeriod(i));
    // Housekeeping's progress, in the band the report options use.
    // Three lines: the visits, the lines, and that a stop is under way. The
    // bar and Stop take the place of OK and Cancel while the transfer runs.
    auto *progress = add<QLabel>(QStringLiteral("lblProgress"), QString(), 240, 1560, 3615, 1000);
    progress->setWordWrap(true);
    progress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The run is not counted first (its first piece starts at once), so
    // the bar says only that it is busy; its value follows the lines moved.
    auto *bar = add<QProgressBar>(QStringLiteral("prgTransfer"), 240, 2722, 2160, 315);
    bar->setRange(0, 0);
    auto *stop = add<QPushButton>(QStringLiteral("cmdStop"), QStringLiteral("&Stop"), 2535, 2640, 1320, 480);
    for (QWidget *w : {static_cast<QWidget *>(progress), static_cast<QWidget *>(bar), static_cast<QWidget *>(stop)})
        w->setVisible(false);

    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { unload(); });
    // Taken at once; the transfer ends when the piece under way has.
    onClick(cmdStop, [this] {
        // This only asks for the end. The loop reads the flag through its stop callback, so
        // nothing is cut off in the middle of a piece.
        m_stop = true;
        // Disabled after the first click, so the stopping line is not added twice. Later progress
        // replaces the whole caption, and showProgress then adds the line again because m_stop is
        // set.
        setEnabled(cmdStop, false);
        setCaption(lblProgress, Caption(lblProgress) + kStopping);
    });
}

// Sets the dates to the workstation's current day and fits the title and cut-off box to
// ReportType. A type set after loading would leave both as they were.
void frmReportPeriod::Form_Load()
{
    const QDate today = QDate::currentDate();
    {
        Quiet q(this);
        for (int i = 0; i < 3; ++i)
            dtpPeriod(i)->setDate(today);
        dtpFooter->setDate(today);
    }
    setCaption(Label2(0), ReportType);
    setCaption(Label2(1), ReportType);
    const bool cutOff = hasCutOffOption(ReportType);
    setVisible(chkCutOff, cutOff);
    // inputs() reads this box whether or not it is visible, so it is cleared for the other reports
    // as well as ticked for those that offer the option.
    setValue(chkCutOff, cutOff ? 1 : 0, Events::Suppress);
}

void frmReportPeriod::Form_Resize()
{
    // The account choice and the professional-fee box lie right of the
    // narrow window: until it widens they take no Tab, out of sight.
    const int shown = windowIfLoaded()->width();
    // Only the left edge counts, so a frame that is partly in view is already enabled. Disabling a
    // group box also disables the controls inside it, which is why the frames alone are listed.
    for (QWidget *w : {static_cast<QWidget *>(fraAccount), static_cast<QWidget *>(fraCompany),
                       static_cast<QWidget *>(fraBC), static_cast<QWidget *>(chkWithProf)})
        w->setEnabled(w->x() < shown);
}

void frmReportPeriod::Form_Unload(bool &)
{
    m_stop = true; // a transfer under way ends after its piece
}

// Changing the choice empties all four boxes, so a company code typed earlier cannot remain behind
// a class choice, or the reverse. Personal and all hide both frames.
void frmReportPeriod::accountOption_Click(int option)
{
    setVisible(fraCompany, option == 0);
    setVisible(fraBC, option == 1);
    for (int i = 0; i < 4; ++i)
        setText(txtAccount(i), QString(), Events::Suppress);
    // The frame has to be visible by now, since Qt gives no keyboard focus to a control that is
    // hidden.
    if (option == 0)
        SetFocus(txtAccount(0));
    else if (option == 1)
        SetFocus(txtAccount(3));
}

// Takes a snapshot, so the work that follows does not depend on later changes to the controls.
// Hidden controls are read too; flags such as cutOffOn go along with the dates.
PeriodInputs frmReportPeriod::inputs()
{
    PeriodInputs in;
    in.reportType = ReportType;
    in.client = ClientName;
    in.start = dtpPeriod(0)->date();
    in.end = dtpPeriod(1)->date();
    in.cutOff = dtpPeriod(2)->date();
    in.footer = dtpFooter->date();
    in.withProf = Value(chkWithProf) != 0;
    in.byClass = Ticked(chkBC);
    in.cutOffOn = Ticked(chkCutOff);
    in.detailed = Ticked(optDetailed);
    // A company code fills accountFilter and sets allAccounts to 0; a class code fills
    // classFilter; personal puts the fixed word PERSONAL where a company code would stand. With
    // ALL, or no choice, the defaults of PeriodInputs remain.
    if (Ticked(optCompany)) {
        in.accountFilter = Text(txtAccount(0));
        in.allAccounts = 0;
    } else if (Ticked(optBusinessClass)) {
        in.classFilter = Text(txtAccount(3));
    } else if (Ticked(optPersonal)) {
        in.accountFilter = QStringLiteral("PERSONAL");
    }
    in.company = Company;
    in.address = Address1;
    in.tin = TinNo;
    in.contact = ContactNo;
    in.financeOfficer = FinanceOfficer;
    in.userCode = shellUser().employeecode();
    in.userName = shellUser().employeename();
    return in;
}

// Each kind of work leaves through its own branch. Only the report with an amount is checked here
// before periodCase() is asked; a bad amount sends the user back to the box and nothing runs.
void frmReportPeriod::cmdOK_Click()
{
    PeriodInputs in = inputs();
    if (ReportType.toUpper() == kFiveThousandUp) {
        // Read as the user wrote it: "10,000" is ten thousand.
        const Currency::Typed t = Currency::fromTyped(Text(txtAmount), QStringLiteral("Amount"));
        if (!t.ok()) {
            MsgBox(t.message, Icon::Critical);
            SetFocus(txtAmount);
            return;
        }
        // Handed on as exact decimal text: the report reads it without rounding.
        in.amount = t.value.toString();
    }
    // The amount must already be in the inputs at this point, because the case is built from them.
    const PeriodCase c = periodCase(in);
    switch (c.kind) {
    case Kind::Report:
        RunReport(*this, runOf(c));
        return;
    // Both loops share one path. Only the kind of this case is used; dayCase() builds a fresh case
    // from the same inputs for each day.
    case Kind::DayLoop:
    case Kind::ProofLoop:
        runDayLoop(in);
        return;
    case Kind::Transfer:
        transferOldTransactions(in.start, in.end);
        return;
    case Kind::Forward:
        forward(c);
        return;
    case Kind::None:
        NoReportFor(ReportType);
        return;
    }
}

// Runs one report for each day, both ends included: 03/01 to 03/03 gives three runs. If the start
// lies after the end, the question is still asked but no report runs.
void frmReportPeriod::runDayLoop(const PeriodInputs &in)
{
    const bool direct = MsgBox(QStringLiteral("Do you want to directly print the detailed receivable discharges?"),
                               MsgStyle(Buttons::YesNo, Icon::Question, 2), QStringLiteral("Verification"))
        == Answer::Yes;
    Hourglass busy;
    for (QDate d = in.start; d <= in.end; d = d.addDays(1)) {
        {
            Quiet q(this);
            MonthView1->setDate(d);
        }
        ReportRun run = runOf(dayCase(in, d));
        // Overrides whatever the case asks for, because the window must stay loaded for the days
        // still to come.
        run.closesWindow = false;
        run.directPrint = direct;
        // The first run that returns false ends the loop. The days before it have already been
        // run, and the later ones are not tried.
        if (!RunReport(*this, run))
            return;
    }
}

// Rewrites the whole label each time. One visit with 12 lines reads "Transferred 1 visit", then
// "(12 lines)" on the next line.
void frmReportPeriod::showProgress(qint64 visits, qint64 lines)
{
    // A line each, so the largest hospital's figures fit the narrow window.
    setCaption(lblProgress, QStringLiteral("Transferred ") + reportkit::Grouped(visits)
                                + (visits == 1 ? QStringLiteral(" visit\n(") : QStringLiteral(" visits\n("))
                                + reportkit::Grouped(lines)
                                + (lines == 1 ? QStringLiteral(" line)") : QStringLiteral(" lines)"))
                                + (m_stop ? kStopping : QString()));
    // A progress bar takes an int while the count has 64 bits, so a larger count is held at the
    // highest int instead of wrapping to a negative value.
    prgTransfer->setValue(int(std::min<qint64>(lines, std::numeric_limits<int>::max())));
}

// The transfer goes in pieces of whole visits, each its own transaction
// well inside the command time-out: a stop, a failure or a lost workstation
// leaves every visit moved whole or not at all, and a second run goes on
// where the first ended.
void frmReportPeriod::transferOldTransactions(const QDate &from, const QDate &to)
{
    const QString question = QStringLiteral("Are you sure you want to transfer transactions from ") + Mdy(from)
        + QStringLiteral(" to ") + Mdy(to) + QStringLiteral("?");
    // Any answer but Yes leaves before the flag, the controls or the data are touched.
    if (MsgBox(question, Buttons::YesNo | Icon::Question, QStringLiteral("Verification")) != Answer::Yes)
        return;
    const QString failed = QStringLiteral("There was an error in transferring data. !");
    // Clears a stop left by an earlier run or by closing the window; otherwise this transfer would
    // be asked to end as soon as it began.
    m_stop = false;
    // The window answers while the pieces run on their own thread: OK and
    // Cancel give way to the progress and Stop until the end.
    const auto running = [this](bool on) {
        // The window still answers during the run, so OK is disabled as well as hidden to keep a
        // second transfer from starting on top of this one.
        for (QWidget *w : {static_cast<QWidget *>(cmdOK), static_cast<QWidget *>(cmdCancel)}) {
            setEnabled(w, !on);
            setVisible(w, !on);
        }
        setVisible(cmdStop, on);
        setEnabled(cmdStop, on);
        setVisible(lblProgress, on);
        setVisible(prgTransfer, on);
        // The caption is reset only at the start. Switching off leaves the last figures in the
        // label, which is shown again further down.
        if (on) {
            setCaption(lblProgress, QStringLiteral("Transferring the settled visits..."));
            prgTransfer->reset();
        }
    };
    running(true);
    reportkit::PieceLoop loop;
    loop.fixedPiece = PieceVisits;
    // The window may be closed while pieces are still running, so the controls are touched only
    // while it is loaded.
    loop.progress = [this](const reportkit::Pieces &p) {
        if (isLoaded())
            showProgress(p.visits, p.lines);
    };
    loop.stop = [this] { return m_stop.load(); };
    QList<reportkit::PieceCommand> moves;
    // In-patient visits go first, then out-patient. The commands capture by value, so each keeps
    // its own copy of the flag and the two dates after this loop has ended.
    for (const bool inPatient : {true, false})
        moves << [=](qint64 visits, const QString &after) { return transferPiece(inPatient, from, to, visits, after); };
    const reportkit::Pieces p = reportkit::MoveInPiecesAside(shellUser().SQLCONNECTION(), moves, loop);
    if (isLoaded()) {
        running(false);
        // The last figures stay in sight; a run that found nothing says so in its message.
        setVisible(lblProgress, p.visits > 0);
    }
    const QString moved = reportkit::VisitsAndLines(p.visits, p.lines);
    // Failure is tested before the stop, so a run that was both stopped and failed is reported as
    // failed. These messages appear even if the window has been closed meanwhile.
    if (!p.ok) {
        MsgBox(failed + QStringLiteral("\n\n")
                   + reportkit::MoveFailedText(p, QStringLiteral("the transfer"), shellUser().SQLCONNECTION().setting()),
               Icon::Information);
        return;
    }
    if (p.stopped) {
        MsgBox(QStringLiteral("The transfer was stopped: ") + moved
                   + QStringLiteral(" moved to the archive, each visit whole. Running the transfer again goes on from there."),
               Icon::Information);
        return;
    }
    MsgBox(QStringLiteral("Transferring of data sucessful!\n\n") + moved + QStringLiteral(" moved to the archive."),
           Icon::Information);
}

void frmReportPeriod::forward(const PeriodCase &c)
{
    Form *target = forms::form(c.forwardTo);
    if (!target) {
        MsgBox(QStringLiteral("\"%1\" is printed from the report-date window, which this installation does not have.")
                   .arg(ReportType),
               Icon::Information);
        return;
    }
    // Copied before unloading, so the type handed on does not depend on what happens to this
    // window.
    const QString type = ReportType;
    unload();
    // Set by name before the window is shown, so it is there when the target opens. Qt accepts an
    // undeclared property name without a compile error, so the spelling must match the property of
    // the target.
    target->setProperty("ReportType", type);
    target->showModal();
}
