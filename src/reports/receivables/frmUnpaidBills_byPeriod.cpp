/*
 * Chooses and runs an unpaid-bills report from three settings: the scope option, the consolidation
 * box and the client name. The scope option also governs the account box, deciding whether it is
 * enabled and whether its code is checked as a company or as a business class. At OK,
 * TemplateName() picks the layout and optOptions_Click() gathers the values for it. Template and
 * parameter list depend on the same scope and client tests, so the two must be changed together.
 */
#include "reports/receivables/frmUnpaidBills_byPeriod.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModRights.h"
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
const QString kTitle = QStringLiteral("Statement of Accounts");
}

frmUnpaidBills_byPeriod::frmUnpaidBills_byPeriod() { setKeyRules(EntryKeys | EscCloses); }

QString frmUnpaidBills_byPeriod::TemplateName(int scope, bool consolidated, const QString &client)
{
    const bool tnx = client == QLatin1String("TNX");
    // Scope 0 returns before the client is considered, so "TNX" has no layout of its own for all
    // companies.
    if (scope == 0)
        return consolidated ? QStringLiteral("UnpaidBills_CompanySummaryConsolidated.rpt")
                            : QStringLiteral("UnpaidBills_CompanySummary.rpt");
    if (consolidated) {
        // For "TNX" one consolidated template serves both scope 1 and scope 2.
        if (tnx)
            return QStringLiteral("UnpaidBills_CompanySummaryConsolidated_ClassTNX.rpt");
        return scope == 1 ? QStringLiteral("UnpaidBills_byPeriodConsolidated.rpt")
                          : QStringLiteral("UnpaidBills_CompanySummaryConsolidated_PerClass.rpt");
    }
    // The condition covers scope 1 and "TNX" together. Scope 2 therefore gets the plain by-period
    // template for every client when not consolidated, the same one scope 1 uses for the others.
    return scope == 1 && tnx ? QStringLiteral("UnpaidBills_byPeriod_TNX.rpt") : QStringLiteral("UnpaidBills_byPeriod.rpt");
}

void frmUnpaidBills_byPeriod::build()
{
    setCaption(kTitle);
    setClientSize(7800, 5100);
    addShadowedTitle(kTitle, 120, 60, 7560);

    auto *opts = add<QGroupBox>(QStringLiteral("Frame2"), 120, 600, 7560, 1980);
    opts->setTitle(QStringLiteral("Report Options"));
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All"), 240, 300, 1000, 285, opts);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Specific"), 1440, 300, 1300, 285, opts)
        ->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("optOption"), 2, QStringLiteral("Business Class"), 2940, 300, 1900, 285, opts);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 240, 660, 1400, 315, opts);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 1700, 660, 5160, 315, opts)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6920, 660, 420, 315, opts);
    addAt<QLabel>(QStringLiteral("Lable1"), 0, QStringLiteral("Certified by:"), 240, 1100, 1200, 285, opts);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1440, 1070, 1200, 315, opts)->setMaxLength(30);
    auto *name = addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 2700, 1070, 4160, 315, opts);
    name->setMaxLength(30);
    name->setReadOnly(true);
    auto *build0 = addAt<QPushButton>(QStringLiteral("cmdBuild"), 0, QStringLiteral("..."), 6920, 1070, 420, 315, opts);
    add<QCheckBox>(QStringLiteral("chkConsolidate"), QStringLiteral("Group In Patient and Out Patient together"), 240,
                   1500, 5000, 285, opts);
    // The browse buttons skip validation, so a wrong code in the box does not block the way to the
    // list that would replace it.
    setCausesValidation(find, false);
    setCausesValidation(build0, false);

    addPeriodFrame(QStringLiteral("Cut Off Date"), 2700, 900);
    addAt<QLabel>(QStringLiteral("Label3"), 2,
                  QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 3960, 4560,
                  600)
        ->setWordWrap(true);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK    "), 4800, 3960, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 6300, 3960, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);

    onClick(optOption, [this](int Index) { optOption_Click(Index); });
    // "Specific" is ticked in build() before its click handler is attached, so the focus handler
    // also enables the code box and its button. It tests the tick because an option can hold the
    // focus without being the chosen one.
    onGotFocus(optOption, [this](int Index) {
        if (Index == 1 && Ticked(optOption(1))) {
            setEnabled(txtAccount(0), true);
            setEnabled(cmdFind, true);
        }
    });
    onClick(cmdFind, [this] { BrowseCode(*this, txtAccount(0), false); });
    // Index 1 is the read-only name box and needs no check. With "All" ticked neither branch
    // applies and the code box is accepted as it is.
    onValidate(txtAccount, [this](int Index, bool &Cancel) {
        if (Index != 0)
            return;
        if (Ticked(optOption(1)))
            CheckCodePair(txtAccount(0), txtAccount(1),
                          {Lookup::Company, true, QStringLiteral("Account Code does not exist...")}, Cancel);
        else if (Ticked(optOption(2)))
            CheckCodePair(txtAccount(0), txtAccount(1),
                          {Lookup::BusinessClass, true, QStringLiteral("Business Code does not exist...")}, Cancel);
    });
    ConnectSignatory(*this, txtCollector, cmdBuild, nullptr);
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmUnpaidBills_byPeriod::Form_Load()
{
    // Both dates start at the server's day, which is also their upper limit, so a later date
    // cannot be entered.
    const QDate today = ServerToday();
    for (QDateEdit *d : {dtpBeginningDate.get(), dtpEndingDate.get()}) {
        d->setDate(today);
        d->setMaximumDate(today);
    }
}

void frmUnpaidBills_byPeriod::optOption_Click(int Index)
{
    // "All" and "Business Class" never keep a code typed for another scope.
    if (Index == 0 || Index == 2)
        ClearCodePair(txtAccount(0), txtAccount(1));
    // Index 0 is "All", the one scope without a code. For the others the box is enabled first,
    // since a disabled control cannot take the focus.
    const bool code = Index != 0;
    setEnabled(txtAccount(0), code);
    setEnabled(cmdFind, code);
    if (code)
        SetFocus(txtAccount(0));
}

void frmUnpaidBills_byPeriod::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    const bool consolidated = Ticked(chkConsolidate);
    const QString B = Mdy(dtpBeginningDate->date()), E = Mdy(dtpEndingDate->date());
    // "Specific" is the fallback: scope is 1 whenever neither "All" nor "Business Class" is
    // ticked.
    const int scope = Ticked(optOption(0)) ? 0 : Ticked(optOption(2)) ? 2 : 1;
    ReportRun run;
    run.closesWindow = false;
    run.exportOffer = ExportOffer::ClientKQF;
    run.templateName = TemplateName(scope, consolidated, ClientName);
    if (scope == 0) {
        // "All" passes three values and needs no lookup, so it sets the list at once instead of
        // through fill.
        run.params = {B, E, Address1};
        run.caption = QStringLiteral("Unpaid Bills by Period");
    } else {
        const QString code = Text(txtAccount(0));
        // code is copied into the lambda because it belongs to this inner block. The other locals
        // are held by reference and live until the function returns.
        run.fill = [&, code] {
            // Must come before the list is built, because CollectionHead is read into it below.
            LoadCollectionHead();
            const QString name = AccountName(code.trimmed()).name.toUpper();
            // Assigning the whole list, not appending to it, keeps a repeated call from piling up
            // values.
            run.params = {B, E, code, Address1, name, shellUser().employeename().toUpper(), CollectionHead};
            // The beginning date is passed a second time at the end, making eight values. Scope 2,
            // and scope 1 for "TNX", stop at seven.
            if (scope == 1 && ClientName != QLatin1String("TNX"))
                run.params << B;
        };
    }
    RunReport(*this, run);
}
