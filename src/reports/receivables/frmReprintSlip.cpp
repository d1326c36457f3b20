/*
 * Passes a typed reference number to the ChargeSlip.rpt template. build() lays out one number box
 * and two buttons that form a control array, and a click on either button reaches
 * optOptions_Click, which tells them apart by index.
 */
#include "reports/receivables/frmReprintSlip.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"
#include "reports/common/ReportWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;
using namespace reportkit;

// Typed text goes to the report as it stands (no key filter); Esc closes,
// as the window's own hint tells the user.
frmReprintSlip::frmReprintSlip() { setKeyRules(EscCloses); }

void frmReprintSlip::build()
{
    const QString title = QStringLiteral("Charge Slip Reprinting");
    setCaption(title);
    setClientSize(5415, 2160);
    addShadowedTitle(title, 120, 60, 5175);
    addAt<QLabel>(QStringLiteral("Label3"), 0, QStringLiteral("Reference #: "), 360, 780, 1500, 285);
    // Qt takes no more than ten characters here, so a longer pasted number is cut.
    add<QLineEdit>(QStringLiteral("txtRefNum"), 1860, 750, 2400, 315)->setMaxLength(10);
    addAt<QLabel>(QStringLiteral("Label3"), 2, QStringLiteral("Enter Reference Number  or <ESC>/Cancel to exit"), 120,
                  1500, 2500, 600)
        ->setWordWrap(true);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), 2640, 1500, 1320, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 3975, 1500, 1320, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmReprintSlip::optOptions_Click(int Index)
{
    // Index 1 is Cancel and leaves before a run is prepared; the other button goes on to print.
    if (Index == 1) {
        unload();
        return;
    }
    ReportRun run;
    run.templateName = QStringLiteral("ChargeSlip.rpt");
    // The values carry no names, so their order has to match the template.
    run.params = {Text(txtRefNum), Address1}; // the number exactly as typed
    run.closesWindow = false;
    run.caption = QStringLiteral("Charge Slip");
    RunReport(*this, run);
}
