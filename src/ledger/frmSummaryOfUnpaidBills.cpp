/*
 * Gathers the scope, sort order, certifier and interest rate for a statement of unpaid bills, has
 * a stored procedure prepare the rows, and opens the matching template. Two values come from
 * outside the form's own controls: PatientType goes to the procedure, and ReportType helps
 * TemplateName() pick the file. The ticked scope option decides which kind of code the account box
 * is checked against. On OK the order is fixed: prepare the rows, open the template, read it, then
 * export for one client and show.
 */
#include "ledger/frmSummaryOfUnpaidBills.h"

#include "app/AppGlobals.h"
#include "app/ModZEVA.h"
#include "app/ModRights.h"
#include "app/ReportRead.h"
#include "app/ReportRunner.h"
#include "ledger/CompanySearch.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace forms;

namespace {

const QString kCaption = QStringLiteral("Summary of Unpaid Bills");

db::Connection &conn() { return shellUser().SQLCONNECTION(); }

} // namespace

frmSummaryOfUnpaidBills::frmSummaryOfUnpaidBills()
{
    setKeyRules(EntryKeys | TextAndButtonsOnly | EscCloses);
}

void frmSummaryOfUnpaidBills::build()
{
    setCaption(kCaption);
    setClientSize(7800, 5400);
    addShadowedTitle(kCaption, 120, 60, 7500);

    auto *fra = add<QGroupBox>(QStringLiteral("Frame1"), 120, 600, 7560, 1500);
    fra->setTitle(QStringLiteral("Report Options"));
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All"), 240, 300, 1200, 285, fra);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Specific"), 1560, 300, 1500, 285, fra);
    addAt<QRadioButton>(QStringLiteral("optOption"), 2, QStringLiteral("Business Class"), 3180, 300, 2000, 285, fra);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 240, 720, 1500, 315, fra);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 1800, 720, 4920, 315, fra)->setReadOnly(true);
    add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6780, 720, 420, 315, fra);

    auto *sort = add<QGroupBox>(QStringLiteral("Frame2"), 120, 2160, 7560, 720);
    sort->setTitle(QStringLiteral("Arranged by"));
    addAt<QRadioButton>(QStringLiteral("optSorting"), 0, QStringLiteral("Discharge Date"), 240, 300, 2400, 285, sort);
    addAt<QRadioButton>(QStringLiteral("optSorting"), 1, QStringLiteral("Patient's Name"), 2880, 300, 2400, 285, sort);

    add<QLabel>(QStringLiteral("Label1"), QStringLiteral("Certified by:"), 120, 3000, 1320, 285);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1440, 2970, 1200, 315);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 2700, 2970, 4440, 315);
    add<QPushButton>(QStringLiteral("cmdBuild"), QStringLiteral("..."), 7200, 2970, 420, 315);
    add<QLabel>(QStringLiteral("Label2"), QStringLiteral("Interest Rate: "), 120, 3420, 1320, 285);
    add<QLineEdit>(QStringLiteral("txtRate"), 1440, 3390, 900, 315);
    add<QLabel>(QStringLiteral("Label4"), QStringLiteral("%"), 2400, 3420, 300, 285);

    add<QLabel>(QStringLiteral("Label3"),
                QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 4020, 4500, 630)
        ->setWordWrap(true);
    addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK    "), 4800, 4020, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 6300, 4020, 1380, 480);
    // Cancel skips validation so that a code that fails its check cannot keep the user in the
    // form.
    setCausesValidation(cancel, false);

    onClick(optOption, [this](int Index) { optOption_Click(Index); });
    onClick(cmdFind, [this] { cmdFind_Click(); });
    onValidate(txtAccount, [this](int Index, bool &Cancel) { txtAccount_Validate(Index, Cancel); });
    onValidate(txtCollector, [this](int Index, bool &Cancel) { txtCollector_Validate(Index, Cancel); });
    onGotFocus(txtCollector, [this](int) { txtCollector(0)->selectAll(); });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

// Sets the defaults after build() has made the controls: sorting by discharge date and a rate of
// 0, both without raising events. For one client, option 1 reads "Company" instead of "Specific";
// its index, and so its behaviour, stays the same.
void frmSummaryOfUnpaidBills::Form_Load()
{
    if (ClientName == QLatin1String("HQTNB"))
        setCaption(optOption(1), QStringLiteral("Company"));
    setValue(optSorting(0), 1, Events::Suppress);
    setText(txtRate, QStringLiteral("0"), Events::Suppress);
    CertifierTitle.clear();
}

// "All" disables the code box and its finder but leaves the typed text in place, so the printing
// code has to look at the option and not at the box.
void frmSummaryOfUnpaidBills::optOption_Click(int Index)
{
    if (Index == 0) {
        setEnabled(txtAccount(0), false);
        setEnabled(cmdFind, false);
    } else if (Index == 1) {
        // The box is enabled before it is given the focus, because a disabled control cannot take
        // it.
        setEnabled(txtAccount(0), true);
        setEnabled(cmdFind, true);
        SetFocus(txtAccount(0));
    }
}

// After the browse window, the picked code goes through the normal check, which reads the ticked
// option at that moment to choose between company and business class.
void frmSummaryOfUnpaidBills::cmdFind_Click()
{
    RunBrowseLookup([this] {
        SetFocus(txtAccount(0));
        bool cancel = false;
        txtAccount_Validate(0, cancel);
    });
}

void frmSummaryOfUnpaidBills::txtAccount_Validate(int Index, bool &Cancel)
{
    if (Index != 0)
        return;
    // Only the company and business-class options search a code.
    const bool company = Ticked(optOption(1));
    // With neither option ticked the code is left unchecked and Cancel stays as the caller set it,
    // so the focus can move on.
    if (!company && !Ticked(optOption(2)))
        return;
    if (!ledger::CheckAccountBox(company ? ledger::CodeKind::Company : ledger::CodeKind::BusinessClass,
                                 txtAccount(0), txtAccount(1)))
        Cancel = true;
}

// The index is ignored: leaving either box checks the whole pair again from the code in box 0, and
// a failed check refuses the move.
void frmSummaryOfUnpaidBills::txtCollector_Validate(int Index, bool &Cancel)
{
    Q_UNUSED(Index)
    if (!ledger::FillCodePair(ledger::CodeKind::SectionHead, txtCollector(0), txtCollector(1), &CertifierTitle))
        Cancel = true;
}

// Two choices give four templates. Only the exact value "C" selects the files with all amounts;
// any other ReportType, an empty one included, gets the files without negative amounts. For
// example, "C" with the name order ticked gives UnpaidBills_SortedByPxName.rpt.
QString frmSummaryOfUnpaidBills::TemplateName() const
{
    // The cast only gives this const method access to the control members; the form itself is not
    // changed.
    auto *self = const_cast<frmSummaryOfUnpaidBills *>(this);
    const bool byName = Ticked(self->optSorting(1));
    if (ReportType == QLatin1String("C"))
        return byName ? QStringLiteral("UnpaidBills_SortedByPxName.rpt") : QStringLiteral("UnpaidBills.rpt");
    return byName ? QStringLiteral("UnpaidBills_NoNegativeAmountsSortedByPxName.rpt")
                  : QStringLiteral("UnpaidBills_NoNegativeAmounts.rpt");
}

// Turns the typed percent into a fraction by moving the decimal point, with no division and no
// floating point. "2.5%" matches as 2.5, which has one decimal place and the scaled value 25; read
// back with three places it is 0.025.
QString frmSummaryOfUnpaidBills::InterestRate() const
{
    auto *self = const_cast<frmSummaryOfUnpaidBills *>(this);
    const QString t = Text(self->txtRate).trimmed();
    // The leading number counts ("2%" is 2); the rate goes to the report
    // exact, as a hundredth of it.
    const auto m = QRegularExpression(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)")).match(t);
    // The pattern accepts a sign, digits with or without decimals, or a bare fraction such as
    // ".5". Empty text, or text that starts with a letter, has no match and ends as "0".
    const std::optional<Decimal> percent = m.hasMatch() ? ParseNumber(m.captured(0)) : std::nullopt;
    const int places = percent ? int(percent->fracDigits.size()) : 0;
    // The scale equals the number's own count of decimals, so the rounding mode has nothing to
    // round. If no scaled value comes back, the rate also falls to "0".
    const std::optional<std::int64_t> raw = percent ? percent->toScaled(places, RoundMode::HalfAwayFromZero) : std::nullopt;
    return raw ? Decimal::fromScaled(*raw, places + 2).toPlainText() : QStringLiteral("0");
}

// Index 1 closes the form and index 0 prints; another index does nothing. The runner is declared
// at the top so that the opened report outlives the inner block.
void frmSummaryOfUnpaidBills::optOptions_Click(int Index)
{
    ReportRunner runner;
    if (Index == 1) {
        unload();
        return;
    }
    if (Index != 0)
        return;
    try {
        // Declared outside the block because the Excel export further down needs the same path.
        QString file;
        {
            Hourglass busy;
            // "All" prints every account, whatever code the disabled box still holds.
            const QString code = Ticked(optOption(0)) ? QString() : Text(txtAccount(0)).trimmed();
            const AccountRecord account = LookUpAccount(conn(), code);
            // These are references into account, so they are valid only inside this block, which
            // also holds the open() call that uses them.
            const QString &company = account.company, &address = account.address;
            // The prepared rows are the user's own: another user printing at the
            // same time never sees them.
            conn().execute(ProcCall(QStringLiteral("Billing..sp_Zeva_RepUnpaidBills"),
                                    {code, PatientType, shellUser().employeecode()}));
            // This must stay after the procedure call, since the report reads the rows that the
            // call has just prepared.
            file = ReportFolder + QStringLiteral("\\") + TemplateName();
            // Seven values by position, in the order this template expects: the title comes after
            // the company here, unlike in the Ludo statement. The rate is sent as a fraction, not
            // as the typed percent.
            runner.open(file, {Address1, Text(txtCollector(1)), company.toUpper(), CertifierTitle, address.toUpper(),
                               InterestRate(), shellUser().employeename()});
        }
        // A false result ends the run before both the export and the window, so a stopped read
        // produces no output.
        if (!ReadOrTellStopped(runner, conn()))
            return;
        // This client gets the Excel export in addition to the report window, not in place of it.
        if (ClientName == QLatin1String("KQF"))
            runner.exportToExcel(file);
        runner.show(false, kCaption, false, true);
    } catch (const std::exception &e) {
        // Reached by errors from the lookup, the procedure or the report; the cursor is reset
        // before the message waits for an answer.
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
