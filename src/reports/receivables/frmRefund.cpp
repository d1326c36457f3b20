/*
 * Prints the refunds of an account from one of two templates, one with a date range and one
 * without. The range check box opens the date boxes and, at OK, decides both the template and the
 * shape of its parameter list. The account code is read from the form when OK is pressed, while
 * the name and address printed with it are looked up in the fill callback.
 */
#include "reports/receivables/frmRefund.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "reports/common/ReportWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;
using namespace reportkit;

namespace {
const QString kTitle = QStringLiteral("Refunds");
}

frmRefund::frmRefund() { setKeyRules(EntryKeys | TextAndButtonsOnly | EscCloses); }

void frmRefund::build()
{
    setCaption(kTitle);
    setClientSize(7800, 3840);
    addShadowedTitle(kTitle, 120, 60, 7560);

    // The code first: the focus starts there.
    addAt<QLabel>(QStringLiteral("Lable1"), 0, QStringLiteral("Company"), 120, 690, 1200, 285);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 1320, 660, 1400, 315);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 2780, 660, 4380, 315)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 7220, 660, 420, 315);
    addAt<QLabel>(QStringLiteral("Lable1"), 1, QStringLiteral("Certified by:"), 120, 1110, 1200, 285);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1320, 1080, 1400, 315)->setMaxLength(30);
    auto *name = addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 2780, 1080, 4380, 315);
    name->setMaxLength(30);
    name->setReadOnly(true);
    auto *build0 = add<QPushButton>(QStringLiteral("cmdBuild"), QStringLiteral("..."), 7220, 1080, 420, 315);
    // The lookup buttons skip validation so that they can be used while the code being left is
    // still incomplete.
    setCausesValidation(find, false);
    setCausesValidation(build0, false);

    auto *opts = add<QGroupBox>(QStringLiteral("fraOptions"), 120, 1560, 7560, 1380);
    opts->setTitle(QStringLiteral("Report Options"));
    add<QCheckBox>(QStringLiteral("chkDateRange"), QStringLiteral("With Date Range"), 240, 330, 2400, 285, opts);
    add<QCheckBox>(QStringLiteral("chkSort"), QStringLiteral("Sort By Discharge Date"), 3720, 330, 3000, 285, opts);
    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral(" Start Date"), 240, 840, 1200, 285, opts);
    auto *start = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 0, 1440, 810, 1700, 315, opts);
    addAt<QLabel>(QStringLiteral("Label1"), 1, QStringLiteral(" End Date"), 3720, 840, 1200, 285, opts);
    auto *end = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 1, 4920, 810, 1700, 315, opts);
    for (QDateEdit *d : {start, end}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        // Without the range the dates are not used: they wait, greyed.
        d->setEnabled(false);
    }

    add<QLabel>(QStringLiteral("Label3"),
                QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 3180, 4560, 600)
        ->setWordWrap(true);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), 4800, 3180, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 6300, 3180, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    // Cancel skips validation too, so a half-typed entry does not stand in the way of leaving.
    setCausesValidation(cancel, false);

    ConnectCompanyCode(*this, txtAccount, cmdFind);
    ConnectSignatory(*this, txtCollector, cmdBuild, &CertifierTitle);
    // Each click flips the present state of the date boxes instead of reading the tick. This holds
    // only because the box starts unticked and the dates start greyed; change one starting state
    // and the other must change with it.
    onClick(chkDateRange, [this] {
        for (int i : {0, 1})
            setEnabled(dtpPeriod(i), !Enabled(dtpPeriod(i)));
    });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

// The dates are set even though they are greyed, so ticking the range first offers today as a
// one-day period. The signatory's title is emptied to match the empty boxes.
void frmRefund::Form_Load()
{
    CertifierTitle.clear();
    const QDate today = QDate::currentDate();
    for (int i : {0, 1})
        dtpPeriod(i)->setDate(today);
}

// Index 1 is Cancel and closes the window; OK collects the options and prints.
void frmRefund::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    // The code is only trimmed here, so an empty box goes on to the template as an empty code.
    const QString code = Text(txtAccount(0)).trimmed();
    // The template takes the sort order as text: "2" is by discharge date, "1" the order used when
    // the box is unticked.
    const QString sort = Ticked(chkSort) ? QStringLiteral("2") : QStringLiteral("1");
    const bool range = Ticked(chkDateRange);
    const QString start = Mdy(dtpPeriod(0)->date()), end = Mdy(dtpPeriod(1)->date());
    ReportRun run;
    // The same flag must choose the template here and the list in the callback: the dated template
    // takes seven values, the plain one five.
    run.templateName = range ? QStringLiteral("ReportRefundWD.rpt") : QStringLiteral("ReportRefund.rpt");
    run.caption = QStringLiteral("Refund");
    run.closesWindow = false;
    // The choices are copied into the callback but run is held by reference, since the callback
    // writes its params; it must be called while this function is still active.
    run.fill = [&, code, sort, range, start, end] {
        const AccountInfo acct = AccountName(code);
        const QString N = acct.name.toUpper(), D = acct.address.toUpper();
        // The dates stand directly after the code in the dated list, and the sort order is last in
        // both.
        run.params = range ? QVariantList{code, start, end, Address1, N, D, sort} : QVariantList{code, Address1, N, D, sort};
    };
    RunReport(*this, run);
}
