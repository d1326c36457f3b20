/*
 * Sets up, checks and prints the payment report of one company account or of all, and four
 * over-all collection reports. ReportType, upper-cased, decides the template, the caption, the
 * size of the window and whether a period rule applies, so it has to be set before the form loads.
 * Loading an over-all report presets the two date pickers and stores the period kind; the period
 * buttons can replace both. OK then looks up the report, checks the pickers against the stored
 * kind for the over-all reports, and hands a run with its parameters to the shared report runner.
 * The payment report skips the period check and passes an account instead.
 */
#include "reports/additional/frmPaymentSummary.h"

#include "app/AppGlobals.h"
#include "app/ModZEVA.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "reports/common/ReportWindow.h"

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

// Compared whole with the upper-cased ReportType, so these texts must stay in capitals: a
// lower-case letter here would make the report unknown at OK.
const QString kPayment = QStringLiteral("PAYMENT SUMMARY REPORT");
const QString kDetailed = QStringLiteral("OVER ALL COLLECTION REPORT");
const QString kSummary = QStringLiteral("OVER ALL COLLECTION SUMMARY REPORT");
const QString kByYear = QStringLiteral("OVER ALL COLLECTION BY YEAR");
const QString kByMonth = QStringLiteral("OVER ALL COLLECTION BY MONTH");

// Steps to the first of the next month and back one day, which settles leap years and the turn of
// the year: February 2024 gives 29 February, December 2024 gives the 31st by way of 1 January
// 2025.
QDate lastOfMonth(int year, int month) { return QDate(year, month, 1).addMonths(1).addDays(-1); }

} // namespace

frmPaymentSummary::frmPaymentSummary() { setKeyRules(EntryKeys | EscCloses); }

// Works from its arguments alone and reads no clock or control. With TODAY 10 May 2024 and kind
// "2", a CURDATE of 2 May gives 1 to 10 May, while a CURDATE of 30 April gives 1 to 31 May.
std::optional<frmPaymentSummary::Period> frmPaymentSummary::PresetFor(const QString &kind, const QDate &today,
                                                                      const QDate &curDate)
{
    // Year and month are both compared, so the same month of another year does not count as the
    // start-up month.
    const bool startupMonth = curDate.year() == today.year() && curDate.month() == today.month();
    if (kind == QLatin1String("1") || kind == QLatin1String("5"))
        return Period{QDate(today.year(), 1, 1), startupMonth ? today : QDate(today.year(), 12, 31)};
    if (kind == QLatin1String("2"))
        return Period{QDate(today.year(), today.month(), 1),
                      startupMonth ? today : lastOfMonth(today.year(), today.month())};
    // Six days back plus today makes seven days with both ends counted, the longest period the
    // weekly rule accepts: on 10 May it gives 4 to 10 May.
    if (kind == QLatin1String("3"))
        return Period{today.addDays(-6), today};
    if (kind == QLatin1String("4"))
        return Period{today, today};
    return std::nullopt;
}

// The order of the tests decides which message appears, since the first broken rule ends the
// chain. Reversed dates are tested ahead of the kind, so they get their message even under an
// unknown kind.
QString frmPaymentSummary::PeriodRefusal(const QString &kind, const QDate &begin, const QDate &end,
                                         const QDate &today, bool *refused)
{
    QString message;
    bool known = true;
    if (begin > end) {
        message = QStringLiteral("Start Date should not be greater than End date.");
    } else if (kind == QLatin1String("1")) {
        // An end other than 31 December passes only in today's year. With today in 2024,
        // 01/01/2024 to 03/15/2024 is accepted and 01/01/2023 to 03/15/2023 is refused. The
        // same-year test still has to follow: 01/01/2023 to 03/15/2024 gets through the first two
        // and is caught there.
        if (begin.month() != 1 || begin.day() != 1)
            message = QStringLiteral("Start Date should be the beginning of the year (Ex. 01/01/2003).");
        else if ((end.month() != 12 || end.day() != 31) && end.year() != today.year())
            message = QStringLiteral("End Date should be the last date of the year (Ex. 12/31/2003).");
        else if (begin.year() != end.year())
            message = QStringLiteral("Start Date and End Date should be of the same year.");
    } else if (kind == QLatin1String("2")) {
        // A month is a month of one year: 03/01 to 03/31 of the next year
        // is thirteen months, and April of last year is not this April.
        const bool endInTodaysMonth = end.month() == today.month() && end.year() == today.year();
        // Once both dates are known to share a month, the later tests need only look at the days.
        // The current month may end on any day from its first on; another month must run to its
        // last day, so 02/01/2024 to 02/28/2024 is refused in May because that February has 29
        // days.
        if (begin.month() != end.month() || begin.year() != end.year())
            message = QStringLiteral("Start Date and End Date should be of the same month.");
        else if (begin.day() != 1)
            message = QStringLiteral("Start Date should be the first day of the month.");
        else if (!endInTodaysMonth && end.day() != end.daysInMonth())
            message = QStringLiteral("End Date should be last day of the month.");
    } else if (kind == QLatin1String("3")) {
        // daysTo leaves out the first day: 1 to 7 May counts 6 and passes as seven days, 1 to 8
        // May counts 7 and is refused.
        if (begin.daysTo(end) > 6)
            message = QStringLiteral("Date difference should not be greater than 7 days.");
    } else if (kind == QLatin1String("4")) {
        if (begin != end)
            message = QStringLiteral("Start Date and End Date should be of the same day.");
    } else if (kind != QLatin1String("5")) {
        // Kind "5" reaches neither this line nor a rule of its own, so it passes with whatever
        // dates are in order.
        known = false;
    }
    // The message alone cannot tell a pass from an unknown kind, as both leave it empty; a caller
    // that may hold an unknown kind must pass this pointer.
    if (refused)
        *refused = !known || !message.isEmpty();
    return message;
}

// Matches the selector exactly and yields no value for an unknown one. The confinement filters
// change the template of the detailed and summary reports only. The payment report is the one
// choice with overAll false, which frees it from the period check and leaves the window open.
std::optional<frmPaymentSummary::Choice> frmPaymentSummary::ChoiceFor(const QString &selector, bool current,
                                                                      bool previous)
{
    if (selector == kPayment)
        return Choice{QStringLiteral("PaymentReport.rpt"), QString(), false, false};
    // CURRENT is tested first and would win if both filters came in set; the check boxes of the
    // window clear each other, so a user's tick leaves one at most.
    if (selector == kDetailed)
        return Choice{current    ? QStringLiteral("OverAllCollection_CurrentConfined.rpt")
                      : previous ? QStringLiteral("OverAllCollection_PreviouslyConfined.rpt")
                                 : QStringLiteral("OverAllCollection.rpt"),
                      QStringLiteral("Over All Collection Detailed Report"), true, true};
    if (selector == kSummary)
        return Choice{current    ? QStringLiteral("OverAllCollectionSummary_CurrentConfined.rpt")
                      : previous ? QStringLiteral("OverAllCollectionSummary_PreviouslyConfinedVer1.rpt")
                                 : QStringLiteral("OverAllCollectionSummary.rpt"),
                      QStringLiteral("Over All Collection Summary Report"), true, true};
    if (selector == kByYear)
        return Choice{QStringLiteral("OverAllCollectionByYear.rpt"), QString(), false, true};
    if (selector == kByMonth)
        return Choice{QStringLiteral("OverAllCollectionByMonth.rpt"), QStringLiteral("Over All Collection Report - By Month"),
                      false, true};
    return std::nullopt;
}

// Creates the controls under the names the header's handles are declared with, then connects the
// handlers. A control renamed here must be renamed there, and also in the list Form_Load uses to
// move the date controls.
void frmPaymentSummary::build()
{
    setCaption(QStringLiteral("Payment Summary Report"));
    setClientSize(7800, 4980);
    addShadowedTitle(QStringLiteral("Payment Summary Report"), 120, 60, 7560);

    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All"), 240, 640, 1000, 285);
    // One account is the starting state, as the payment report needs it; loading an over-all
    // report switches to "All".
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Specific"), 1440, 640, 1300, 285)
        ->setChecked(true);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 240, 1000, 1400, 315);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 1700, 1000, 5160, 315)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6920, 1000, 420, 315);
    addAt<QLabel>(QStringLiteral("Lable1"), 0, QStringLiteral("Certified by:"), 240, 1470, 1200, 285);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1440, 1440, 1200, 315)->setMaxLength(30);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 2700, 1440, 4160, 315)->setReadOnly(true);
    auto *build0 = addAt<QPushButton>(QStringLiteral("cmdBuild"), 0, QStringLiteral("..."), 6920, 1440, 420, 315);
    for (QPushButton *b : {find, build0})
        setBrowseButton(b);

    auto *opts = add<QGroupBox>(QStringLiteral("fraOptions"), 120, 1900, 7560, 700);
    opts->setTitle(QStringLiteral("Report Options"));
    add<QCheckBox>(QStringLiteral("chkCurrent"), QStringLiteral("Currently Confined"), 240, 300, 2200, 285, opts);
    add<QCheckBox>(QStringLiteral("chkPrevious"), QStringLiteral("Previously Confined"), 2600, 300, 2300, 285, opts);
    // Hidden until Form_Load meets an over-all report, the only kind of run that passes this tick
    // on.
    add<QCheckBox>(QStringLiteral("chkPF"), QStringLiteral("With Professional Fee"), 5000, 300, 2400, 285, opts)
        ->setVisible(false);

    auto *dates = add<QGroupBox>(QStringLiteral("fraDate"), 120, 2700, 7560, 1400);
    dates->setTitle(QStringLiteral("Report Date"));
    // The position in this list is the period kind less one: "Yearly" at 0 becomes "1" and "Daily"
    // at 3 becomes "4". Reordering the captions would attach them to the wrong presets and rules.
    const char *const kinds[] = {"Yearly", "Monthly", "Weekly", "Daily"};
    for (int i = 0; i < 4; ++i)
        addAt<QRadioButton>(QStringLiteral("optDate"), i, QString::fromLatin1(kinds[i]), 240 + i * 1800, 320, 1600,
                            285, dates);
    // Ticked before the optDate handler is connected below, so building the window presets no
    // dates; Form_Load does that once ReportType is known.
    optDate(1)->setChecked(true);
    add<QLabel>(QStringLiteral("Label3_0"), QStringLiteral("Beginning Date: "), 240, 860, 1500, 285, dates);
    auto *b = add<QDateEdit>(QStringLiteral("dtpBeginningDate"), 1740, 830, 1700, 315, dates);
    add<QLabel>(QStringLiteral("Label3_1"), QStringLiteral("Ending Date: "), 3720, 860, 1300, 285, dates);
    auto *e = add<QDateEdit>(QStringLiteral("dtpEndingDate"), 5040, 830, 1700, 315, dates);
    for (QDateEdit *d : {b, e}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        EnterMovesOn(*this, d);
    }

    add<QLabel>(QStringLiteral("Label3_2"),
                QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 4300, 4560, 600)
        ->setWordWrap(true);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), 4800, 4300, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 6300, 4300, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);

    onClick(optOption, [this](int Index) { optOption_Click(Index); });
    onGotFocus(optOption, [this](int Index) {
        // The code box is open only under "Specific": a code looked up there
        // is never printed as "All".
        if (Index == 1 && Ticked(optOption(0)))
            setValue(optOption(1), 1);
    });
    ConnectCompanyCode(*this, txtAccount, cmdFind);
    ConnectSignatory(*this, txtCollector, cmdBuild, nullptr);
    // Clearing the other box cannot bounce back, because its handler acts only when that box is
    // ticked. Both may be off, which selects the unfiltered template.
    onClick(chkCurrent, [this] {
        if (Ticked(chkCurrent))
            setValue(chkPrevious, 0);
    });
    onClick(chkPrevious, [this] {
        if (Ticked(chkPrevious))
            setValue(chkCurrent, 0);
    });
    // Only the button that ends up ticked presets dates, so a button losing its tick cannot
    // overwrite the period of the new one.
    onClick(optDate, [this](int Index) {
        if (Ticked(optDate(Index)))
            SetPeriodDates(QString::number(Index + 1));
    });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmPaymentSummary::Form_Load()
{
    // The pickers accept no date after the later of the server's date at
    // start-up and the workstation's: a preset made on a workstation whose
    // day has turned is then not cut back to yesterday.
    const QDate cur = ServerToday();
    const QDate latest = std::max(cur, QDate::currentDate());
    for (QDateEdit *d : {dtpBeginningDate.get(), dtpEndingDate.get()}) {
        // The limit goes in before the date: a picker cuts a date beyond its maximum back to it,
        // and a limit left from an earlier load could do that here.
        d->setMaximumDate(latest);
        d->setDate(cur);
    }
    setCaption(lblSTitle, ReportType);
    setCaption(lblTitle, ReportType);
    const QString type = ReportType.toUpper();
    const bool kinds = type == kDetailed || type == kSummary;
    for (int i = 0; i < 4; ++i)
        setVisible(optDate(i), kinds);
    // Without the period kinds the dates close up under the frame's title
    // and the rest of the window follows: no empty band. A later load with
    // the kinds shown opens the room again.
    const int closed = kinds ? 0 : 540;
    // Moves by the difference between the wanted shift and the one already made, kept in the
    // frame's "closedUp" property (0 while unset). A first load without the kinds moves up 540, a
    // second gives 0 and moves nothing, and a later load with them gives -540 and moves all back
    // down.
    if (const int up = closed - fraDate->property("closedUp").toInt()) {
        fraDate->setProperty("closedUp", closed);
        for (const char *n : {"Label3_0", "dtpBeginningDate", "Label3_1", "dtpEndingDate", "Label3_2"}) {
            QWidget *w = ctl<QWidget>(QString::fromLatin1(n));
            place(w, Left(w), Top(w) - up, Width(w), Height(w));
        }
        for (QWidget *w : {static_cast<QWidget *>(optOptions(0)), static_cast<QWidget *>(optOptions(1))})
            place(w, Left(w), Top(w) - up, Width(w), Height(w));
        place(fraDate, Left(fraDate), Top(fraDate), Width(fraDate), Height(fraDate) - up);
        setClientSize(7800, 4980 - closed);
    }
    const bool overAll = kinds || type == kByYear || type == kByMonth;
    // The payment report stops here: it keeps the start-up date in both pickers, the choice
    // between all and one account, and whatever PeriodKind held.
    if (!overAll)
        return;
    setVisible(chkPF, true);
    setEnabled(optOption(0), true);
    setEnabled(optOption(1), false);
    setValue(optOption(0), 1);
    // Called directly so that the account pair is emptied and closed whether or not setting the
    // button raised a click.
    optOption_Click(0);
    // The by-month report covers a year, hence the yearly kind "1" and its rule; by year takes
    // "5", which starts with the same dates but lets the user span several years.
    SetPeriodDates(kinds ? QStringLiteral("2") : type == kByYear ? QStringLiteral("5") : QStringLiteral("1"));
}

void frmPaymentSummary::SetPeriodDates(const QString &Kind)
{
    if (const auto p = PresetFor(Kind, QDate::currentDate(), ServerToday())) {
        Quiet q(this);
        dtpBeginningDate->setDate(p->begin);
        dtpEndingDate->setDate(p->end);
    }
    // Stored even when the kind presets nothing, because OK checks the pickers against this value
    // and not against the period buttons.
    PeriodKind = Kind;
}

bool frmPaymentSummary::ValidatePeriod(const QString &Kind)
{
    bool refused = false;
    const QString message = PeriodRefusal(Kind, dtpBeginningDate->date(), dtpEndingDate->date(),
                                          QDate::currentDate(), &refused);
    if (!message.isEmpty())
        MsgBox(message, Icon::Critical, QStringLiteral("Warning!!!"));
    // Answers from the refusal flag and not from the message, so an unknown kind fails too, though
    // nothing is shown.
    return !refused;
}

void frmPaymentSummary::optOption_Click(int Index)
{
    const bool specific = Index == 1 && Ticked(optOption(1));
    if (!specific)
        ClearCodePair(txtAccount(0), txtAccount(1));
    setEnabled(txtAccount(0), specific);
    setEnabled(cmdFind, specific);
    // Focus is set only on a visible window; the call made while the form loads must not try it.
    if (specific && isShown())
        SetFocus(txtAccount(0));
}

// Index 1 cancels, the other button prints. Each test returns before the run is built or started,
// so a refused period or a missing account leaves the window as it was.
void frmPaymentSummary::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    const std::optional<Choice> choice = ChoiceFor(ReportType.toUpper(), Ticked(chkCurrent), Ticked(chkPrevious));
    if (!choice) {
        NoReportFor(ReportType);
        return;
    }
    if (choice->overAll && !ValidatePeriod(PeriodKind))
        return;
    const QString B = Mdy(dtpBeginningDate->date()), E = Mdy(dtpEndingDate->date());
    ReportRun run;
    run.templateName = choice->templateName;
    run.caption = choice->caption;
    run.groupTree = choice->groupTree;
    run.closesWindow = choice->overAll;
    run.exportOffer = ExportOffer::ClientKQF;
    if (choice->overAll) {
        // The parameters go by position. This list has six values and the payment list below
        // eight, so the two cannot be exchanged.
        run.params = {B, E, Flag(Ticked(chkPF)), Company, Address1, PeriodKind};
    } else {
        const bool all = Ticked(optOption(0));
        const QString A = all ? QString() : Text(txtAccount(0)).trimmed();
        // Trimmed first, so a code of blanks counts as missing; otherwise the report would be
        // asked for one account with no code.
        if (!all && A.isEmpty()) {
            MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
            SetFocus(txtAccount(0));
            return;
        }
        const QString flag = all ? QStringLiteral("Y") : QStringLiteral("N");
        run.params = {A, Address1, B, E, QString(), QString(), flag, QStringLiteral("N")};
        if (!all)
            run.fill = [&run, A] {
                const AccountInfo acct = AccountName(A);
                run.params[4] = acct.name.toUpper();
                run.params[5] = acct.address.toUpper();
            };
    }
    RunReport(*this, run);
}
