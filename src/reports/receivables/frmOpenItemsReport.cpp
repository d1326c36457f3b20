/*
 * Gathers the options for two account reports and hands them to RunReport as a template name with
 * a positional parameter list. One set of controls serves both: build lays it out for open items,
 * and Form_Load rearranges it when ReportType selects the confinement balances. The OK handler
 * tests the same selector again to pick the template, so ReportType has to be set before the form
 * loads and must not change while the window is open. On the open items road the two percentages
 * pass through Fraction, and the account's name and address are looked up in a fill callback.
 */
#include "reports/receivables/frmOpenItemsReport.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Numeric.h"
#include "reports/common/ReportWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

namespace {
const QString kTitle = QStringLiteral("Open Items");
// Kept in capitals because ConfinementRoad compares it with the upper-cased selector; a mixed-case
// constant would never match.
const QString kConfinement = QStringLiteral("CONFINEMENT BALANCES");
} // namespace

frmOpenItemsReport::frmOpenItemsReport() { setKeyRules(EntryKeys | TextAndButtonsOnly | EscCloses); }

// Letter case is ignored but spaces are not: "Confinement Balances" matches, the same text with a
// trailing space falls to the open items road.
bool frmOpenItemsReport::ConfinementRoad() const { return ReportType.toUpper() == kConfinement; }

double frmOpenItemsReport::Fraction(const QString &text)
{
    // Read exactly and divided once, so 12.5 % is the 0.125 the report is
    // given; the figure a remark follows counts, as it always has.
    const Currency percent =
        Currency::fromTyped(text, QStringLiteral("Rate"), 4, Currency::TypedRule::LeadingAmount).value;
    // raw() counts in units of 1/Scale, so 12.5 is held as 12.5 times Scale and dividing by Scale
    // times 100 gives 0.125. The sign survives, which lets the OK handler refuse a negative entry.
    return double(percent.raw()) / double(Currency::Scale * 100);
}

void frmOpenItemsReport::build()
{
    setCaption(kTitle);
    setClientSize(7800, 3720);
    addShadowedTitle(kTitle, 120, 60, 7560);

    auto *opts = add<QGroupBox>(QStringLiteral("fraOptions"), 120, 600, 7560, 2160);
    opts->setTitle(QStringLiteral("Report Options"));
    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral("Interest Rate: "), 240, 330, 1400, 285, opts);
    add<QLineEdit>(QStringLiteral("txtRate"), 1700, 300, 900, 315, opts)->setText(QStringLiteral("0"));
    addAt<QLabel>(QStringLiteral("Label1"), 1, QStringLiteral("%"), 2660, 330, 300, 285, opts);
    addAt<QLabel>(QStringLiteral("Label1"), 3, QStringLiteral("Attorney's Fee:"), 3600, 330, 1500, 285, opts);
    add<QLineEdit>(QStringLiteral("txtAttyFee"), 5160, 300, 900, 315, opts)->setText(QStringLiteral("0"));
    addAt<QLabel>(QStringLiteral("Label1"), 4, QStringLiteral("%"), 6120, 330, 300, 285, opts);
    // Open items are printed for one account, so "All" starts greyed and "Specific" ticked;
    // Form_Load reverses this for the confinement balances.
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All"), 240, 780, 1000, 285, opts)
        ->setEnabled(false);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Specific"), 1440, 780, 1300, 285, opts)
        ->setChecked(true);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 240, 1140, 1400, 315, opts);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 1700, 1140, 5160, 315, opts)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6920, 1140, 420, 315, opts);
    add<QLabel>(QStringLiteral("Lable1"), QStringLiteral("Certified by:"), 240, 1620, 1200, 285, opts);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1440, 1590, 1200, 315, opts)->setMaxLength(30);
    auto *name = addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 2700, 1590, 4160, 315, opts);
    name->setMaxLength(30);
    name->setReadOnly(true);
    auto *build0 = add<QPushButton>(QStringLiteral("cmdBuild"), QStringLiteral("..."), 6920, 1590, 420, 315, opts);
    // In the place of the rates, which the confinement balances do not show.
    add<QCheckBox>(QStringLiteral("chkExclude"), QStringLiteral("Exclude Zero (0)"), 240, 330, 3000, 285, opts)
        ->setVisible(false);
    // With validation off, the lookup buttons can be pressed while the box being left still holds
    // an unfinished code.
    setCausesValidation(find, false);
    setCausesValidation(build0, false);

    add<QLabel>(QStringLiteral("Label3"),
                QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 3000, 4560, 600)
        ->setWordWrap(true);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), 4800, 3000, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 6300, 3000, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);

    // Connected after "Specific" was ticked above, so the initial tick does not run
    // optOption_Click while the form is still being built.
    onClick(optOption, [this](int Index) { optOption_Click(Index); });
    SpecificOpensCode(*this, optOption, txtAccount(0), cmdFind);
    ConnectCompanyCode(*this, txtAccount, cmdFind);
    ConnectSignatory(*this, txtCollector, cmdBuild, &CertifierTitle);
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmOpenItemsReport::Form_Load()
{
    // The signatory starts empty with its boxes, so no title of an earlier
    // signatory reaches a report.
    CertifierTitle.clear();
    if (!ConfinementRoad())
        return;
    // Both labels of the shadowed title must change together, or the old title would show behind
    // the new one. They take ReportType as the caller wrote it, not upper-cased.
    setCaption(lblSTitle, ReportType);
    setCaption(lblTitle, ReportType);
    setCaption(ReportType);
    // These are the captions and percent signs of the two rates; build creates no Label1(2), hence
    // the gap.
    for (int i : {0, 1, 3, 4})
        setVisible(Label1(i), false);
    setVisible(txtRate, false);
    setVisible(txtAttyFee, false);
    setEnabled(optOption(0), true);
    setValue(optOption(0), 1);
    // The check box sits at the same position as the interest rate label, so it may appear only
    // once the rates are hidden.
    setVisible(chkExclude, true);
}

// Opens the code box and its lookup for "Specific" and greys them for "All". The typed code is not
// cleared, which is why the OK handler looks at the option as well as the text.
void frmOpenItemsReport::optOption_Click(int Index)
{
    const bool specific = Index == 1;
    setEnabled(txtAccount(0), specific);
    setEnabled(cmdFind, specific);
    if (specific)
        SetFocus(txtAccount(0));
}

// Index 1 is Cancel; OK runs one of the two reports. Each road fills its own parameter list, whose
// order has to match its template.
void frmOpenItemsReport::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    const QString code = Text(txtAccount(0)).trimmed();
    ReportRun run;
    run.exportOffer = ExportOffer::ClientKQF;
    if (ConfinementRoad()) {
        // With "All" and "Exclude Zero" ticked, the list ends in an empty account and the text
        // "TRUE"; the flag travels as a word, not as a boolean.
        run.templateName = QStringLiteral("ConfinementBalances.rpt");
        // "All" prints every account, whatever code the disabled box still holds.
        run.params = {HospNum, Address1, PatientName, PatientAddress, Ticked(optOption(0)) ? QString() : code,
                      Ticked(chkExclude) ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
        run.caption = QStringLiteral("Confinement Balances");
        run.closesWindow = true;
        RunReport(*this, run);
        return;
    }
    const double fee = Fraction(Text(txtAttyFee));
    const double rate = Fraction(Text(txtRate));
    // A negative rate would take money off what the company owes.
    if (rate < 0 || fee < 0) {
        // When both figures are negative the interest rate is reported first, and the focus goes
        // to the box the message names. Zero passes: an entry of 0 simply means no charge.
        MsgBox(rate < 0 ? QStringLiteral("Invalid Interest Rate...") : QStringLiteral("Invalid Attorney's Fee..."),
               Icon::Critical);
        SetFocus(rate < 0 ? txtRate.get() : txtAttyFee.get());
        return;
    }
    run.templateName = QStringLiteral("OpenItem.rpt");
    run.caption = kTitle;
    run.closesWindow = false;
    const QString signatory = Text(txtCollector(1));
    // The callback holds run, rate and fee by reference and copies only code and signatory, so it
    // must not be called after this function returns.
    run.fill = [&, code, signatory] {
        const AccountInfo acct = AccountName(code);
        // Nine values in template order; an interest rate typed as 12.5 arrives here as 0.125, not
        // as a percentage.
        run.params = {code, ReportType, Address1, rate, fee, signatory, CertifierTitle, acct.name.toUpper(),
                      acct.address.toUpper()};
    };
    RunReport(*this, run);
}
