/*
 * Runs the exam commission as a chain of timer ticks, reprints a past run by its control number,
 * and prints the unpaid exams and those without commission. The ticked step boxes are the run's
 * state: a tick of tmr1 reads the highest one, does the next step and restarts the timer when that
 * step returns true. Selection fills the grid, the balance check picks the fully paid admissions
 * from it, and tagging and saving use one new control number. The transaction opens at the end of
 * the balance check and is committed with the run's record; an earlier end rolls it back through
 * abandonRun().
 */
#include "fees/commission/frmCommission.h"

#include "app/AppGlobals.h"
#include "app/ModCompany.h"
#include "app/ModControls.h"
#include "app/ReportRunner.h"
#include "app/SupervisorCodes.h"
#include "dataaccess/clsAccountStatus.h"
#include "dataaccess/clsDeleteProcedures.h"
#include "dataaccess/clsInsertProcedures.h"
#include "dataaccess/clsSearchProcedures.h"
#include "dataaccess/clsUpdateProcedures.h"
#include "fees/commission/CommissionAccess.h"
#include "fees/commission/CommissionTexts.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/DateText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace forms;
using commission::dateText;

namespace {

db::Connection &conn() { return SharedConnection(); }

// Entry s - 1 belongs to step s, as the steps count from 1 in the control names chk1 to chk6 and
// lbl1 to lbl6.
const char *const kStepCaptions[6] = {
    "1. Specify commission revenue center and date range.", "2. Selecting transactions with commission.",
    "3. Loading patients' balances.", "4. Tagging transactions with commission.", "5. Updating Commission Database.",
    "6. View Commission Report."};

// Step 3 looks at admissions for at most this long per tick, so the
// window keeps answering (and can be stopped) on a long selection.
constexpr int kSliceMs = 60;

const QString kSelectedTab = QStringLiteral("background-color: #C0C0C0; color: palette(window-text);");
const QString kOtherTab = QStringLiteral("background-color: #808080; color: #C0C0C0;");

} // namespace

frmCommission::frmCommission() = default;
frmCommission::~frmCommission() = default;

// Found by the name given in build(), so step must be 1 to 6.
QCheckBox *frmCommission::chk(int step) { return ctl<QCheckBox>(QStringLiteral("chk%1").arg(step)); }
QLabel *frmCommission::lbl(int step) { return ctl<QLabel>(QStringLiteral("lbl%1").arg(step)); }

// Lays three group boxes over the same rectangle, one per tab, and connects the handlers last,
// when the controls they use exist.
void frmCommission::build()
{
    setCaption(QStringLiteral(" Doctors' Commission"));
    setClientSize(9480, 7620);

    const char *tabs[3] = {"   New", "   Reprint", "   Unpaid"};
    for (int i = 0; i < 3; ++i) {
        auto *tab = add<QLabel>(QStringLiteral("lbl100%1").arg(i), QString::fromLatin1(tabs[i]), 120 + i * 1560, 120,
                                1500, 360);
        tab->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tab->setCursor(Qt::PointingHandCursor);
    }
    const QRect page(120, 480, 9240, 7020);
    auto *fNew = add<QGroupBox>(QStringLiteral("fraNew"), page.x(), page.y(), page.width(), page.height());
    auto *fReprint = add<QGroupBox>(QStringLiteral("fraReprint"), page.x(), page.y(), page.width(), page.height());
    auto *fUnpaid = add<QGroupBox>(QStringLiteral("fraUnpaid"), page.x(), page.y(), page.width(), page.height());

    // New page.
    add<QLabel>(QStringLiteral("lblPassword"), QStringLiteral("Password"), 240, 300, 1140, 285, fNew);
    auto *pw = add<QLineEdit>(QStringLiteral("txtPassword"), 1440, 270, 2400, 315, fNew);
    pw->setEchoMode(QLineEdit::Password);
    pw->setMaxLength(supervisor::codeLength());
    auto *note = add<QLabel>(QStringLiteral("lblCodeNote"), QString(), 3960, 300, 5160, 285, fNew);
    note->setStyleSheet(QStringLiteral("color: #a00000"));
    add<QLabel>(QStringLiteral("lblRevenue"), QStringLiteral("Revn. Ctr."), 240, 720, 1140, 285, fNew);
    add<QComboBox>(QStringLiteral("Combo1"), 1440, 690, 2400, 315, fNew);
    add<QLabel>(QStringLiteral("lblFrom"), QStringLiteral("From"), 4080, 720, 600, 285, fNew);
    add<QDateEdit>(QStringLiteral("DTPicker1"), 4740, 690, 1680, 315, fNew);
    add<QLabel>(QStringLiteral("lblTo"), QStringLiteral("to"), 6540, 720, 360, 285, fNew);
    add<QDateEdit>(QStringLiteral("DTPicker2"), 6960, 690, 1680, 315, fNew);
    add<QLabel>(QStringLiteral("lblSteps"), QStringLiteral("Steps:"), 240, 1200, 1140, 285, fNew)
        ->setStyleSheet(QStringLiteral("font-weight: bold"));
    for (int s = 1; s <= 6; ++s) {
        auto *box = add<QCheckBox>(QStringLiteral("chk%1").arg(s), 480, 1470 + (s - 1) * 330, 300, 285, fNew);
        // Disabled because the boxes are more than a display: highestStep() reads the run's
        // progress from them, and a click by the user would send the timer to the wrong step.
        box->setEnabled(false);
        add<QLabel>(QStringLiteral("lbl%1").arg(s), QString::fromLatin1(kStepCaptions[s - 1]), 840,
                    1470 + (s - 1) * 330, 7800, 285, fNew);
    }
    auto *grid = add<FlexGrid>(QStringLiteral("Grid1"), 240, 3540, 8760, 2400, fNew);
    // One fixed row and no data yet. The header is row 0, so the lines of a selection start at row
    // 1, where m_nextRow starts too.
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    grid->setRows(1);
    grid->setCols(1);
    grid->setSelectByRow(true);
    auto *bar = add<QProgressBar>(QStringLiteral("pb1"), 240, 6060, 5400, 255, fNew);
    bar->setTextVisible(false);
    bar->setVisible(false);
    // The busy strip stands for the old copying clip while a step works.
    auto *busy = add<QProgressBar>(QStringLiteral("ani1"), 240, 6060, 5400, 255, fNew);
    // A range of 0 to 0 puts a QProgressBar into its busy mode, which moves without a value.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setVisible(false);
    auto *next = add<QPushButton>(QStringLiteral("cmdNext"), QStringLiteral("&Process"), 240, 6420, 1320, 420, fNew);
    auto *stop = add<QPushButton>(QStringLiteral("cmdStop"), QStringLiteral("&Stop"), 1620, 6420, 1320, 420, fNew);
    stop->setVisible(false);
    auto *exams = add<QPushButton>(QStringLiteral("cmdExams"), QStringLiteral("Exams W/O Commission"), 5040, 6420,
                                   2460, 420, fNew);
    auto *exit = add<QPushButton>(QStringLiteral("cmdExit"), QStringLiteral("&Exit"), 7620, 6420, 1320, 420, fNew);

    auto *timer = new QTimer(window());
    timer->setInterval(100);
    timer->setSingleShot(false);
    registerControl(timer, QStringLiteral("tmr1"));
    m_codeTimer = new QTimer(window());
    // Single shot and restarted by each change, so the code is checked 250 ms after the last
    // keystroke and not for every character; an Argon2id check is slow by design.
    m_codeTimer->setInterval(250);
    m_codeTimer->setSingleShot(true);

    // Reprint page.
    add<QLabel>(QStringLiteral("lblControlNum"), QStringLiteral("Control No."), 240, 420, 1320, 285, fReprint);
    auto *num = add<QLineEdit>(QStringLiteral("txtControlNum"), 1620, 390, 1800, 315, fReprint);
    num->setMaxLength(10);
    auto *print = add<QPushButton>(QStringLiteral("cmdPrint"), QStringLiteral("&Find"), 3600, 345, 1320, 420, fReprint);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 5040, 345, 1320, 420,
                                    fReprint);
    // Each pair is the name of a value label, filled when a run is found, and the caption shown to
    // its left.
    const char *fields[4][2] = {{"lblIssueDate", "Issue Date"},
                                {"lblIssueTime", "Issue Time"},
                                {"lblDepartment", "Department"},
                                {"lblDateRange", "Date Range"}};
    for (int i = 0; i < 4; ++i) {
        add<QLabel>(QStringLiteral("lblCaption%1").arg(i), QString::fromLatin1(fields[i][1]), 240, 1140 + i * 480, 1320,
                    285, fReprint);
        auto *value = add<QLabel>(QString::fromLatin1(fields[i][0]), QString(), 1620, 1110 + i * 480, 4740, 345,
                                  fReprint);
        value->setStyleSheet(QStringLiteral("background-color: white; border: 1px solid #808080; padding-left: 3px;"));
    }

    // Unpaid page.
    add<QLabel>(QStringLiteral("lblRevenue2"), QStringLiteral("Revn. Ctr."), 240, 420, 1140, 285, fUnpaid);
    add<QComboBox>(QStringLiteral("Combo2"), 1440, 390, 2400, 315, fUnpaid);
    add<QLabel>(QStringLiteral("lblFrom2"), QStringLiteral("From"), 240, 900, 1140, 285, fUnpaid);
    add<QDateEdit>(QStringLiteral("DTPicker3"), 1440, 870, 1680, 315, fUnpaid);
    add<QLabel>(QStringLiteral("lblTo2"), QStringLiteral("to"), 3240, 900, 360, 285, fUnpaid);
    add<QDateEdit>(QStringLiteral("DTPicker4"), 3660, 870, 1680, 315, fUnpaid);
    auto *look = add<QPushButton>(QStringLiteral("cmdLook"), QStringLiteral("&Find"), 1440, 1500, 1320, 420, fUnpaid);
    auto *exit2 = add<QPushButton>(QStringLiteral("cmdExit2"), QStringLiteral("&Exit"), 2880, 1500, 1320, 420, fUnpaid);

    for (const char *name : {"DTPicker1", "DTPicker2", "DTPicker3", "DTPicker4"}) {
        auto *d = ctl<QDateEdit>(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }

    // An edit locks Process at once, so it opens only after a check of the text as it now stands.
    onChange(pw, [this] {
        setEnabled(cmdNext.get(), false);
        m_codeTimer->start();
    });
    QObject::connect(m_codeTimer, &QTimer::timeout, this, [this] { checkAccessCode(); });
    onKeyPress(pw, [this](int &k) { txtPassword_KeyPress(k); });
    onGotFocus(pw, [this] { SelectAllText(txtPassword); });
    onClick(next, [this] { cmdNext_Click(); });
    onClick(stop, [this] { cmdStop_Click(); });
    onClick(exams, [this] { cmdExams_Click(); });
    onClick(exit, [this] { unload(); });
    onClick(exit2, [this] { unload(); });
    QObject::connect(timer, &QTimer::timeout, this, [this] { tmr1_Timer(); });
    onClick(lbl1000.get(), [this] { lbl1000_Click(); });
    onClick(lbl1001.get(), [this] { lbl1001_Click(); });
    onClick(lbl1002.get(), [this] { lbl1002_Click(); });
    onKeyPress(num, [this](int &k) { txtControlNum_KeyPress(k); });
    onKeyDown(num, [this](int &k, Qt::KeyboardModifiers) { txtControlNum_KeyDown(k); });
    onGotFocus(num, [this] { SelectAllText(txtControlNum); });
    onClick(print, [this] { cmdPrint_Click(); });
    onClick(cancel, [this] { cmdCancel_Click(); });
    onClick(look, [this] { cmdLook_Click(); });
}

void frmCommission::Form_Load()
{
    // Both lists get the exam kinds in table order, so the index chosen in either one can go
    // straight to examKind().
    for (QComboBox *list : {Combo1.get(), Combo2.get()}) {
        Clear(list);
        for (int i = 0; i < commission::ExamKindCount; ++i)
            AddItem(list, QString::fromLatin1(commission::examKinds()[i].entry));
        setListIndex(list, 0, Events::Suppress);
    }
    const QDate today = QDate::currentDate();
    DTPicker1->setDate(commission::defaultStart(today));
    DTPicker3->setDate(commission::defaultStart(today));
    DTPicker2->setDate(commission::defaultEnd(today));
    DTPicker4->setDate(commission::defaultEnd(today));
    // Process stays disabled until unlockRun() has seen a matching code.
    setEnabled(cmdNext.get(), false);
    // Said before anything is typed: no code typed could start the run.
    setCaption(lblCodeNote, CommissionPassword.trimmed().isEmpty()
                                ? QStringLiteral("No commission code is set (zevaadmin password).")
                                : QString());
    m_commissionNum = 0;
    showPage(0);
}

// Closing during a run stops the timer and rolls back an open transaction before the account
// object is released.
void frmCommission::Form_Unload(bool &)
{
    abandonRun();
    AdmissionAccount.reset();
}

// ---- access code --------------------------------------------------------

void frmCommission::txtPassword_KeyPress(int &KeyAscii)
{
    // Enter (13) is swallowed and checks the code now, without waiting for the timer.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        submitAccessCode();
        return;
    }
    KeyAscii = UpperKeyAscii(KeyAscii);
}

// Hiding the code box is also the mark that the run is unlocked: both checks return early when it
// is not visible. The text is cleared with events suppressed, because the change handler would
// disable Process again and start another check.
void frmCommission::unlockRun()
{
    setEnabled(cmdNext.get(), true);
    setText(txtPassword, QString(), Events::Suppress);
    setVisible(txtPassword.get(), false);
    setVisible(lblPassword.get(), false);
    setVisible(lblCodeNote.get(), false);
    SetFocus(Combo1);
}

void frmCommission::checkAccessCode()
{
    // Checked as the code is typed; only Enter says why it does not unlock.
    m_codeTimer->stop();
    // After unlocking, the box is hidden and emptied; checking it then could disable Process
    // again.
    if (!Visible(txtPassword.get()))
        return;
    if (supervisor::checkCode(CommissionPassword, Text(txtPassword)) == supervisor::CodeCheck::Matches)
        unlockRun();
    else
        setEnabled(cmdNext.get(), false);
}

void frmCommission::submitAccessCode()
{
    // The pending timed check is dropped, so that Enter gives a single verdict.
    m_codeTimer->stop();
    if (!Visible(txtPassword.get()))
        return;
    const supervisor::CodeCheck check = supervisor::checkCode(CommissionPassword, Text(txtPassword));
    if (check == supervisor::CodeCheck::Matches) {
        unlockRun();
        return;
    }
    setEnabled(cmdNext.get(), false);
    const QString owner = QStringLiteral("commission");
    MsgBox(check == supervisor::CodeCheck::NoneSet ? supervisor::noCodeMessage(owner, QStringLiteral("the commission run"))
                                                   : supervisor::wrongCodeMessage(owner),
           Icon::Exclamation, QStringLiteral(" Doctors' Commission"));
    // The rejected text stays in the box, selected, so that the next keystroke replaces it.
    SetFocus(txtPassword);
    SelectAllText(txtPassword);
}

// ---- pages ----------------------------------------------------------------

void frmCommission::showPage(int page)
{
    // Pages count in tab order: 0 is New, 1 Reprint, 2 Unpaid. Only colours and visibility change
    // here, so a run goes on while another page is shown.
    QLabel *tabs[3] = {lbl1000, lbl1001, lbl1002};
    QGroupBox *pages[3] = {fraNew, fraReprint, fraUnpaid};
    for (int i = 0; i < 3; ++i) {
        tabs[i]->setStyleSheet(i == page ? kSelectedTab : kOtherTab);
        setVisible(pages[i], i == page);
    }
}

void frmCommission::lbl1000_Click()
{
    showPage(0);
    // The list is disabled while a run is under way and cannot take the focus then.
    if (Enabled(Combo1.get()))
        SetFocus(Combo1);
}

void frmCommission::lbl1001_Click()
{
    // Coming to this page starts a new search: the number is unlocked and emptied, the details are
    // cleared and the button is back at Find, whatever was shown before.
    showPage(1);
    setEnabled(txtControlNum.get(), true);
    setText(txtControlNum, QString());
    setCaption(cmdPrint, QStringLiteral("&Find"));
    for (QLabel *f : {lblIssueDate.get(), lblIssueTime.get(), lblDepartment.get(), lblDateRange.get()})
        setCaption(f, QString());
    SetFocus(txtControlNum);
}

void frmCommission::lbl1002_Click()
{
    showPage(2);
    SetFocus(Combo2);
}

// ---- the run --------------------------------------------------------------

void frmCommission::notify(const QString &text) { MsgBox(text, Buttons::OK, QStringLiteral("Notification")); }

// Ticking a box moves the run on, because the next tick reads it through highestStep(). So a step
// is marked only when its work has succeeded. Events are suppressed so that the change of value
// sets nothing else off.
void frmCommission::markStep(int step, bool done)
{
    setValue(chk(step), done ? 1 : 0, Events::Suppress);
    lbl(step)->setStyleSheet(done ? QStringLiteral("color: #000080; text-decoration: underline;") : QString());
}

// Looks from the top down and returns the last step done; with boxes 1 to 3 ticked it gives 3, and
// 0 means that no run is under way.
int frmCommission::highestStep()
{
    for (int s = 6; s >= 1; --s)
        if (Ticked(chk(s)))
            return s;
    return 0;
}

bool frmCommission::isRunning() const
{
    // The cast is needed because highestStep() is not const; it only reads the boxes. isLoaded()
    // comes first, so they are not looked up on an unloaded window.
    auto *self = const_cast<frmCommission *>(this);
    return self->isLoaded() && self->highestStep() > 0;
}

// Rolls back what the run wrote and stops the timer; the steps stay as
// they are for the caller to clear.
void frmCommission::abandonRun()
{
    if (!isLoaded())
        return;
    tmr1->stop();
    setVisible(ani1.get(), false);
    setVisible(pb1.get(), false);
    // m_inTransaction tells the run's own transaction from one that other code may have opened on
    // the shared connection, which must not be rolled back here.
    if (m_inTransaction && SharedConnectionPtr() && conn().inTransaction()) {
        try {
            conn().rollbackTrans();
        } catch (const db::Error &) {
            // the server has dropped it already
        }
    }
    // Cleared even when the rollback failed, so that a second call does not try it again.
    m_inTransaction = false;
    SearchRecordset().close();
    m_busy.reset();
}

// Back to Idle: every step cleared, the inputs usable again.
void frmCommission::toIdle(const QString &message)
{
    // The rollback comes before the message below, so the transaction is not held open while the
    // user reads it.
    abandonRun();
    for (int s = 1; s <= 6; ++s)
        markStep(s, false);
    // Process is enabled without asking for the code again, as a run can only have been started
    // after unlocking.
    for (QWidget *w : {static_cast<QWidget *>(DTPicker1.get()), static_cast<QWidget *>(DTPicker2.get()),
                       static_cast<QWidget *>(Combo1.get()), static_cast<QWidget *>(cmdNext.get())})
        setEnabled(w, true);
    setVisible(cmdStop.get(), false);
    if (!message.isEmpty())
        notify(message);
    // A run can end while another page is open; the focus then stays on that page.
    if (Visible(fraNew.get()))
        SetFocus(Combo1);
}

void frmCommission::cmdNext_Click()
{
    if (isRunning())
        return;
    // Equal dates pass as a period of one day. A refusal here comes before any step is ticked, so
    // the user can correct the dates and press Process again.
    if (DTPicker2->date() < DTPicker1->date()) {
        notify(QStringLiteral("Ending date should be later than or equal to starting date."));
        return;
    }
    // What the last run left must go. m_nextRow at 1 makes LoadBalances() set up its bar, and old
    // answers in m_checked would hide payments made since then.
    m_commissionNum = 0;
    m_nextRow = 1;
    m_fullyPaid.clear();
    m_checked.clear();
    // Step 1 has no work of its own; its tick is what gives the first timer tick something to do.
    markStep(1, true);
    // Locked because the later steps read these controls again: selection, tagging and the run's
    // record must all see the same period and kind.
    for (QWidget *w : {static_cast<QWidget *>(DTPicker1.get()), static_cast<QWidget *>(DTPicker2.get()),
                       static_cast<QWidget *>(Combo1.get()), static_cast<QWidget *>(cmdNext.get())})
        setEnabled(w, false);
    setVisible(cmdStop.get(), true);
    m_busy.emplace();
    tmr1->start();
}

void frmCommission::cmdStop_Click()
{
    // With step 5 ticked the run is committed, and the message that nothing was recorded would no
    // longer be true.
    if (!isRunning() || highestStep() >= 5)
        return;
    toIdle(QStringLiteral("The commission run was stopped. Nothing was recorded."));
}

void frmCommission::tmr1_Timer()
{
    // Stopped before any work: a message box opened by a step runs its own event loop, in which a
    // timer still repeating could enter the step a second time. Between ticks control goes back to
    // the window, which is how Stop and Exit get through.
    tmr1->stop();
    try {
        bool again = false;
        // The case is the last step done, so its call does the one after: case 3 tags, which is
        // step 4.
        switch (highestStep()) {
        case 1: again = SelectTransactions(); break;
        case 2: again = LoadBalances(); break;
        case 3: again = TagTransactions(); break;
        case 4: again = SaveCommission(); break;
        // The run is committed by now and only its report is left. The busy state ends and Stop is
        // hidden before the report opens; toIdle() then clears the steps for the next run without
        // a message.
        case 5: {
            m_busy.reset();
            setVisible(cmdStop.get(), false);
            PrintCommissionReport(commission::controlNumberText(m_commissionNum));
            // The window may have been closed while the report was up, and its controls must not
            // be touched after that.
            if (!isLoaded())
                return;
            markStep(6, true);
            toIdle();
            return;
        }
        default: return;
        }
        // A step that returns false has already called toIdle(), so the timer stays stopped until
        // Process is pressed again.
        if (again && isLoaded())
            tmr1->start();
    } catch (const std::exception &e) {
        if (!isLoaded())
            return;
        toIdle(QStringLiteral("The commission run failed and nothing was recorded:\n%1")
                   .arg(QString::fromUtf8(e.what())));
    }
}

// Step 2: the exam lines of the period and kind that no run has tagged.
bool frmCommission::SelectTransactions()
{
    setVisible(ani1.get(), true);
    const commission::ExamKind &kind = commission::examKind(ListIndex(Combo1));
    SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Commission_Covered_By_Date_Range"),
                                                   {dateText(DTPicker1->date()), dateText(DTPicker2->date()),
                                                    kind.searchType});
    CloseOnExit closing(rs);
    setVisible(ani1.get(), false);
    if (rs.recordCount() < 1) {
        rs.close();
        toIdle(QStringLiteral("No more transaction to be given commission within the specified date range."));
        return false;
    }
    // The next step reads the admissions back from column 0 of this grid, so the column order of
    // the query matters beyond the display.
    Grid1->setDataSource(rs.rows());
    // Admission, hospital no., slip, code, item, exam, amount, date.
    static const int widths[] = {800, 1000, 750, 1100, 650, 1250, 900, 2200};
    // Runs to the smaller of the two counts: columns past the eighth keep their width, and the
    // table is not read beyond its end.
    for (int c = 0; c < Grid1->Cols() && c < int(std::size(widths)); ++c)
        Grid1->setColWidth(c, widths[c]);
    // The amounts as the program shows amounts ("1,250.00", not "1250").
    showGridAmounts(Grid1, {6});
    markStep(2, true);
    return true;
}

// Step 3: each admission of the grid asked once whether its account is
// fully paid, a slice of rows per tick; at the end the fully paid ones go
// to the user's work table, which opens the run's transaction.
bool frmCommission::LoadBalances()
{
    // The header row is taken off: a grid of 201 rows has n = 200, and its lines are rows 1 to
    // 200.
    const int n = Grid1->Rows() - 1;
    // Still 1 on the first slice, so the bar gets its range once; for a single line it stays
    // hidden.
    if (m_nextRow == 1) {
        pb1->setRange(0, n);
        pb1->setValue(0);
        setVisible(pb1.get(), n > 1);
    }
    // Made on first use and kept for later runs until the window unloads.
    if (!AdmissionAccount)
        AdmissionAccount = std::make_unique<clsAccountStatus>();
    QElapsedTimer slice;
    slice.start();
    // The time is tested between rows and not within one, so a slow account can stretch a slice
    // beyond 60 ms. m_nextRow is a member and carries the place over to the next tick.
    while (m_nextRow <= n && slice.elapsed() < kSliceMs) {
        const QString admission = Grid1->TextMatrix(m_nextRow, 0).trimmed();
        // An admission can have several exam lines. For lines A, A, B the account is computed
        // twice, not three times, and m_fullyPaid holds each admission at most once.
        if (!m_checked.contains(admission)) {
            // No line read means nothing is known of the account: not paid.
            const bool paid = AdmissionAccount->ComputeDebitCreditAndBalance(admission)
                              && AdmissionAccount->BalanceWithMedicalFees().roundedHalfAwayFromZero(2) <= Currency();
            // Both answers are kept, so an unpaid admission is not computed again either. The
            // balance was rounded to two decimals before the comparison, so a remainder of 0.004
            // counts as paid, and so does a credit.
            m_checked.insert(admission, paid);
            if (paid)
                m_fullyPaid << admission;
        }
        pb1->setValue(m_nextRow);
        ++m_nextRow;
    }
    if (m_nextRow <= n)
        return true; // more rows next tick
    setVisible(pb1.get(), false);
    // Ending here needs no rollback, as the transaction has not been opened yet.
    if (m_fullyPaid.isEmpty()) {
        toIdle(QStringLiteral("No transaction with commission is fully paid."));
        return false;
    }
    // Opened only now, so that no transaction is held during the long balance check. From here it
    // stays open across ticks until SaveCommission() commits it.
    conn().beginTrans();
    // Set after beginTrans() has returned; if that throws, abandonRun() finds nothing of this run
    // to roll back.
    m_inTransaction = true;
    // Emptied before it is filled, so that admissions left from an earlier run do not mix with
    // this one's.
    DeleteProcedures().Write(QStringLiteral("TbZevaReceivableVelmor"));
    for (const QString &admission : std::as_const(m_fullyPaid))
        InsertProcedures().Write(QStringLiteral("TbZevaReceivableVelmor"), {admission});
    markStep(3, true);
    return true;
}

// The next control number, taken in the run's transaction: read and moved
// on at once, so no other run can take it. False (with the reason said)
// when no number is known.
bool frmCommission::GetNextCommissionNum()
{
    SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Commission_Last_Number"));
    CloseOnExit closing(rs);
    if (rs.recordCount() < 1) {
        rs.close();
        toIdle(QStringLiteral("The table tbZevaLastCommissionNum has no data."));
        return false;
    }
    const QString last = rs.text(QStringLiteral("LastCommissionNum"));
    // The one value needed is already in last, so the shared recordset is closed before the update
    // below.
    rs.close();
    // Parsed strictly: "0000000041" gives 41 and makes 42 the next number, while "41A" ends the
    // run instead of starting the numbering at some other place.
    const std::optional<qint64> n = commission::parseControlNumber(last);
    if (!n) {
        toIdle(QStringLiteral("The last commission number \"%1\" in tbZevaLastCommissionNum is not a number.\n"
                              "Nothing was recorded.")
                   .arg(last.trimmed()));
        return false;
    }
    // 9999999999 is the last number that can be given; one more would have eleven digits, which
    // parseControlNumber() refuses.
    if (*n >= commission::LastControlNumber) {
        toIdle(QStringLiteral("The commission control numbers are used up (ten digits). Nothing was recorded."));
        return false;
    }
    // The member carries the number on to tagging, the run's record and the report. The counter is
    // moved within the transaction, so a rollback gives the number back.
    m_commissionNum = *n + 1;
    UpdateProcedures().Write(QStringLiteral("Commission_Last_Number"), {commission::controlNumberText(m_commissionNum)});
    return true;
}

// Step 4.
bool frmCommission::TagTransactions()
{
    setVisible(ani1.get(), true);
    // The number has to exist first, because the tagged lines are marked with it. On false the run
    // has already been ended with its reason.
    if (!GetNextCommissionNum())
        return false;
    const commission::ExamKind &kind = commission::examKind(ListIndex(Combo1));
    // Sends the same period and search type as the selection in step 2, with the control number
    // added.
    UpdateProcedures().Write(QStringLiteral("Transactions_To_Be_Given_Commission"),
                             {dateText(DTPicker1->date()), dateText(DTPicker2->date()),
                              commission::controlNumberText(m_commissionNum), kind.searchType});
    setVisible(ani1.get(), false);
    markStep(4, true);
    return true;
}

// Step 5: the run's record, then the whole run is committed.
bool frmCommission::SaveCommission()
{
    const commission::ExamKind &kind = commission::examKind(ListIndex(Combo1));
    // The clock is read once for both values; two readings around midnight could pair one day's
    // date with the other day's time.
    const QDateTime now = QDateTime::currentDateTime();
    // The run keeps the kind's code and not its search type; LoadCommission() turns it back into a
    // title, "XR" into "X-RAY".
    InsertProcedures().Write(QStringLiteral("Commission"),
                             {commission::controlNumberText(m_commissionNum), dateText(DTPicker1->date()),
                              dateText(DTPicker2->date()), dateText(now.date()), commission::runTimeText(now.time()),
                              QString::fromLatin1(kind.code)});
    // The commit follows the record, so the counter, the tags and the record take effect together
    // or not at all. The flag is cleared only when the commit has returned; if it throws, toIdle()
    // still tries the rollback.
    conn().commitTrans();
    m_inTransaction = false;
    markStep(5, true);
    return true;
}

void frmCommission::LoadCommission(const QString &ControlNum)
{
    // Cleared first, so a number that is not found leaves them empty; cmdPrint_Click() recognises
    // a failed search by that.
    DateRangeText.clear();
    IssueDateText.clear();
    IssueTimeText.clear();
    DepartmentName.clear();
    SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Commission"), {ControlNum});
    CloseOnExit closing(rs);
    if (rs.recordCount() < 1) {
        rs.close();
        notify(QStringLiteral("Control No. does not exist."));
        return;
    }
    // Ten characters are the length of a date such as "01/31/2020", so a time behind it is cut
    // off. A text that does not parse as a date is shown as it came.
    auto shown = [&rs](const char *column) {
        const QVariant v = rs.value(QString::fromLatin1(column));
        const auto d = ParseDateText(v.toString().left(10));
        return d ? dateText(*d) : v.toString();
    };
    DateRangeText = shown("StartDate") + QStringLiteral(" - ") + shown("EndingDate");
    IssueDateText = shown("Rundate");
    IssueTimeText = rs.text(QStringLiteral("runtime"));
    DepartmentName = commission::departmentOf(rs.text(QStringLiteral("RevenueID")));
}

void frmCommission::PrintCommissionReport(const QString &ControlNum)
{
    ReportRunner runner;
    // The details are read back from the stored run, so the report after a new run and a later
    // reprint are filled in the same way.
    LoadCommission(ControlNum);
    try {
        // The values go by position: issue date, issue time, period, title, control number. The
        // title for "CT-SCAN" reads "CT-SCAN COMMISSION REPORT".
        runner.open(ReportFolder + QStringLiteral("\\commission.rpt"),
                    {IssueDateText, IssueTimeText, DateRangeText, DepartmentName + QStringLiteral(" COMMISSION REPORT"),
                     ControlNum});
        runner.show(false, QStringLiteral("Commission Report"), false, true);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The commission report could not be shown:\n%1").arg(QString::fromUtf8(e.what())),
               Icon::Critical);
    }
}

// ---- reprint page ---------------------------------------------------------

void frmCommission::txtControlNum_KeyPress(int &KeyAscii) { KeyAscii = FilterKey(DigitChars(), KeyAscii); }

void frmCommission::txtControlNum_KeyDown(int &KeyCode)
{
    // Covers both Enter keys. The box is disabled once a run is found, so the key searches here
    // and does not reprint.
    if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter)
        cmdPrint_Click();
}

void frmCommission::cmdPrint_Click()
{
    // The button's caption is the state of this page: Find searches, Reprint prints the run that
    // was found. cmdCancel_Click() compares it too, so a new wording must be changed in each place
    // that sets or tests it.
    const QString state = Caption(cmdPrint).trimmed().toUpper();
    if (state == QLatin1String("&FIND")) {
        // A number typed short is the run of that number: padded as the
        // runs are numbered, so "1" finds "0000000001".
        if (const auto n = commission::parseControlNumber(Text(txtControlNum)))
            setText(txtControlNum, commission::controlNumberText(*n), Events::Suppress);
        // A text that is not a control number is searched for as typed, trimmed, and then reported
        // as not existing if there is no such run.
        LoadCommission(Text(txtControlNum).trimmed());
        setCaption(lblIssueDate, IssueDateText);
        setCaption(lblIssueTime, IssueTimeText);
        setCaption(lblDateRange, DateRangeText);
        setCaption(lblDepartment, DepartmentName);
        // A run that was found has at least the dash between its two dates here, even if both are
        // blank, so an empty text can only mean that none was found.
        if (Caption(lblDateRange).trimmed().isEmpty()) {
            SetFocus(txtControlNum);
            return;
        }
        setCaption(cmdPrint, QStringLiteral("&Reprint"));
        // Locked so that the number printed stays the one whose details are shown.
        setEnabled(txtControlNum.get(), false);
    } else if (state == QLatin1String("&REPRINT")) {
        PrintCommissionReport(Text(txtControlNum));
    }
}

void frmCommission::cmdCancel_Click()
{
    // Cancel works in two stages: with a run found it goes back to an empty search, and without
    // one it leaves for the New page.
    if (Caption(cmdPrint).trimmed().toUpper() == QLatin1String("&REPRINT")) {
        setEnabled(txtControlNum.get(), true);
        setText(txtControlNum, QString());
        setCaption(cmdPrint, QStringLiteral("&Find"));
        for (QLabel *f : {lblIssueDate.get(), lblIssueTime.get(), lblDepartment.get(), lblDateRange.get()})
            setCaption(f, QString());
    } else {
        lbl1000_Click();
    }
}

// ---- unpaid page and exams without commission ----------------------------

void frmCommission::cmdLook_Click()
{
    ReportRunner runner;
    const commission::ExamKind &kind = commission::examKind(ListIndex(Combo2));
    // This overwrites the member LoadCommission() fills, which does not disturb a reprint, as that
    // loads its run again before printing.
    DepartmentName = QString::fromLatin1(kind.department);
    try {
        // The period is passed twice, first as one text and at the end as two single dates. The
        // kind goes by its code, such as "US", and not by its search type.
        runner.open(ReportFolder + QStringLiteral("\\commissionunpaid.rpt"),
                    {dateText(DTPicker3->date()) + QStringLiteral(" - ") + dateText(DTPicker4->date()),
                     DepartmentName + QStringLiteral(" COMMISSION (UNPAID) REPORT"), QString::fromLatin1(kind.code),
                     dateText(DTPicker3->date()), dateText(DTPicker4->date())});
        runner.show(false, QStringLiteral("Commission (Unpaid) Report"), false, true);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The unpaid commission report could not be shown:\n%1").arg(QString::fromUtf8(e.what())),
               Icon::Critical);
    }
}

void frmCommission::cmdExams_Click()
{
    ReportRunner runner;
    try {
        // The parameter list is empty: the period and kind chosen in the window have no bearing on
        // this report.
        runner.open(ReportFolder + QStringLiteral("\\examswithoutcommission.rpt"), {});
        runner.show(false, QStringLiteral("Exams Without Commission"), false, true);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The report of exams without commission could not be shown:\n%1")
                   .arg(QString::fromUtf8(e.what())),
               Icon::Critical);
    }
}
