/*
 * Issues a numbered share statement for a period, covering all accounts, one business class or the
 * personal ones. The texts, procedures, template and number source come from a Literals value, so
 * the same window can serve another kind of statement. The field checks look up names for the
 * typed codes. IssueStatement then draws the number and records the statement in one transaction,
 * and only after that opens and shows the report.
 */
#include "fees/frmERShare.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "fees/ReferralShareCommon.h"
#include "ledger/CompanySearch.h"
#include "platform/db/ServerProblem.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ProcCall.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/TextFunctions.h"

#include <QGroupBox>

using namespace forms;

namespace {

// Takes the day from CurDate, and the workstation's own date when that text cannot be read as a
// date.
QDate serverToday()
{
    const auto cur = DateTimeFromVariant(QVariant(CurDate));
    return cur ? cur->date() : QDate::currentDate();
}

} // namespace

// Supplies the ER Share set. The number source is a function because the number must be drawn on
// the connection, and inside the transaction, that IssueStatement hands it.
frmERShare::frmERShare()
    : frmERShare(Literals{QStringLiteral("ER Share"), QStringLiteral("sp_ZEVA_UpdateERShareNumber"),
                          QStringLiteral("sp_ZEVA_SaveERShare"), QStringLiteral("ERShare.rpt"),
                          [](db::Connection &c) { return GetNewERShareNum(c); }})
{
}

frmERShare::frmERShare(Literals literals)
    : m_literals(std::move(literals))
{
    setKeyRules(EntryKeys | EscCloses);
}

void frmERShare::build()
{
    // Positions are worked out from this width. The boxes are W - 240 = 7800 wide with 120 free on
    // each side, and Cancel starts at 8040 - 1440 = 6600 and ends at 7920, leaving the same 120.
    constexpr int W = 8040;
    setCaption(m_literals.title);
    setClientSize(W, 4920);
    addShadowedTitle(m_literals.title, 120, 60, W - 240);

    auto *dates = add<QGroupBox>(QStringLiteral("fraDate"), QStringLiteral("Transaction Date"), 120, 600, W - 240, 900);
    add<QLabel>(QStringLiteral("lblBeginning"), QStringLiteral("Beginning Date: "), 240, 390, 1500, 300, dates);
    auto *begin = add<QDateEdit>(QStringLiteral("dtpBeginningDate"), 1740, 360, 1680, 330, dates);
    add<QLabel>(QStringLiteral("lblEnding"), QStringLiteral("Ending Date: "), 3900, 390, 1300, 300, dates);
    auto *end = add<QDateEdit>(QStringLiteral("dtpEndingDate"), 5220, 360, 1680, 330, dates);
    for (QDateEdit *d : {begin, end}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }

    auto *scope = add<QGroupBox>(QStringLiteral("fraOptions"), QStringLiteral("Report Options"), 120, 1620, W - 240, 1320);
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All"), 240, 330, 1200, 300, scope);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Bus. Class"), 1560, 330, 1500, 300, scope);
    addAt<QRadioButton>(QStringLiteral("optOption"), 2, QStringLiteral("Personal"), 3180, 330, 1500, 300, scope);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 240, 780, 1500, 330, scope);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 1800, 765, 420, 360, scope);
    find->setToolTip(QStringLiteral("Search business classes"));
    // The button's click runs the class check itself, so leaving the code field for it must not
    // run the check beforehand.
    setCausesValidation(find, false);
    auto *className = addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 2280, 780, W - 2760, 330, scope);
    className->setReadOnly(true);
    className->setFocusPolicy(Qt::NoFocus);

    add<QLabel>(QStringLiteral("lblCertified"), QStringLiteral("Certified by:"), 240, 3150, 1200, 300);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1500, 3120, 1500, 330)->setMaxLength(30);
    auto *build = addAt<QPushButton>(QStringLiteral("cmdBuild"), 0, QStringLiteral("..."), 3060, 3105, 420, 360);
    build->setToolTip(QStringLiteral("Search section heads"));
    setCausesValidation(build, false);
    auto *head = addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 3540, 3120, W - 3780, 330);
    head->setMaxLength(30);
    head->setReadOnly(true);
    head->setFocusPolicy(Qt::NoFocus);

    add<QLabel>(QStringLiteral("lblHint"),
                QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 240, 3720, W - 480, 300)
        ->setStyleSheet(QStringLiteral("color: #000080"));
    addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), W - 2880, 4200, 1320, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), W - 1440, 4200, 1320, 480);
    setCausesValidation(cancel, false);
    // Moving to "All" or "Personal" does not check the class code.
    setCausesValidation(optOption(0), false);
    setCausesValidation(optOption(2), false);

    onClick(optOption, [this](int Index) { optOption_Click(Index); });
    onValidate(txtAccount(0), [this](bool &Cancel) { txtAccount_Validate(Cancel); });
    onValidate(txtCollector(0), [this](bool &Cancel) { txtCollector_Validate(Cancel); });
    onGotFocus(txtCollector(0), [this] { txtCollector(0)->selectAll(); });
    // Puts the focus back in the code field and runs the same check that leaving it would. The
    // cancel result is dropped because the focus is already where a refusal would keep it.
    onClick(find, [this] {
        SetFocus(txtAccount(0));
        bool cancel = false;
        txtAccount_Validate(cancel);
    });
    onClick(build, [this] {
        SetFocus(txtCollector(0));
        bool cancel = false;
        txtCollector_Validate(cancel);
    });
    onClick(optOptions, [this](int Index) {
        if (Index == 1)
            unload();
        else
            IssueStatement();
    });
}

void frmERShare::Form_Load()
{
    const QDate today = serverToday();
    // Today is both the starting value and the upper limit, so neither date can lie in the future.
    for (QDateEdit *d : {dtpBeginningDate.get(), dtpEndingDate.get()}) {
        d->setMaximumDate(today);
        d->setDate(today);
    }
    setValue(optOption(1), 1);
    // Run directly so that the code field and its button are enabled to match the preset choice.
    optOption_Click(1);
    SetFocus(dtpBeginningDate);
}

bool frmERShare::BusinessClassScope() const { return optOption(1)->isChecked(); }

// The enabling follows the state of the buttons and not Index, so it is right whichever option
// raised the click.
void frmERShare::optOption_Click(int Index)
{
    const bool cls = BusinessClassScope();
    setEnabled(txtAccount(0), cls);
    setEnabled(cmdFind.get(), cls);
    // The focus jumps to the code only once the window is on screen. During loading it is left to
    // Form_Load, which starts at the beginning date.
    if (Index == 1 && cls && isShown())
        SetFocus(txtAccount(0));
}

void frmERShare::txtAccount_Validate(bool &Cancel)
{
    // Under "All" and "Personal" the code is not used, so whatever is left in the field is not
    // checked.
    if (!BusinessClassScope())
        return;
    if (!ledger::FillCodePair(ledger::CodeKind::BusinessClass, txtAccount(0), txtAccount(1))) {
        MsgBox(QStringLiteral("Business Class Code does not exist..."), Icon::Critical);
        Cancel = true;
    }
}

void frmERShare::txtCollector_Validate(bool &Cancel)
{
    // The certifier is optional: an empty field is left alone.
    if (Text(txtCollector(0)).trimmed().isEmpty()) {
        setText(txtCollector(1), QString(), Events::Suppress);
        return;
    }
    if (!ledger::FillCodePair(ledger::CodeKind::SectionHead, txtCollector(0), txtCollector(1)))
        Cancel = true;
}

// Works in three stages: check the entries, record the statement, then print it. A failure in the
// first two issues nothing, while one in the last leaves a recorded statement behind.
void frmERShare::IssueStatement()
{
    // Declared out here because the report is opened in one block and shown in a later one.
    ReportRunner runner;
    // A class code counts only under "Bus. Class", and is needed there.
    const bool classScope = BusinessClassScope();
    const QString cls = classScope ? Text(txtAccount(0)).trimmed() : QString();
    // Tested before the transaction, so a missing code does not draw a number.
    if (classScope && cls.isEmpty()) {
        MsgBox(QStringLiteral("Please enter the business class code of the statement."), Icon::Exclamation);
        SetFocus(txtAccount(0));
        return;
    }
    const QString begin = fees::ReportDate(dtpBeginningDate->date()), end = fees::ReportDate(dtpEndingDate->date());
    // The scope reaches the procedures as a pair: "All" sends an empty class and N, "Bus. Class"
    // the code and N, "Personal" an empty class and Y.
    const QString personal = optOption(2)->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    db::Connection &c = shellUser().SQLCONNECTION();
    QString number, className;
    QString why;
    bool issued = false;
    {
        // The inner block ends the hourglass before any message is shown.
        Hourglass busy;
        // The number is used only when the statement is recorded with it.
        issued = forms::SaveInTransaction(c, &why, [&] {
            number = m_literals.drawNumber(c);
            // The throw comes before either procedure is called, so no statement is recorded under
            // an empty number.
            if (number.isEmpty())
                throw db::Error(QStringLiteral("The statement counter Billing..tbZevaLastNumber has no row."));
            // Both calls use the connection the transaction was started on. Moving either to
            // another connection would take it out of the rollback.
            c.execute(ProcCall(QStringLiteral("Billing..") + m_literals.numberProc, {begin, end, number, cls, personal}));
            c.execute(ProcCall(QStringLiteral("BILLING..") + m_literals.saveProc,
                               {begin, end, number, cls, shellUser().employeename()}));
        });
    }
    if (!issued) {
        MsgBox(QStringLiteral("No statement was issued. ") + db::ServerProblem(why), Icon::Critical);
        return;
    }
    try {
        Hourglass busy;
        className = fees::BusinessClassName(c, cls);
        // Set before the report is opened, so the number of the recorded statement is kept even
        // when the template fails to open.
        m_lastNumber = number;
        runner.open(ReportFolder + QStringLiteral("\\") + m_literals.templateFile,
                    {number, Address1, begin, end, className});
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        return;
    }
    // Reached only when the report has opened. After a failure above, the window stays up with its
    // entries.
    unload();
    try {
        runner.show(false, m_literals.title, false, false);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
