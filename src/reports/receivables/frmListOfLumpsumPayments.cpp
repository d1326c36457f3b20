/*
 * Asks for one of four report kinds and a sort order, and prints one template for all of them with
 * both choices passed as single letters. The radio buttons hold the choices, and optOptions_Click
 * reads them only when OK is pressed.
 */
#include "reports/receivables/frmListOfLumpsumPayments.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"
#include "reports/common/ReportWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

namespace {
// The report kind of each optOption, in index order.
const char *const kKinds[] = {"D", "O", "C", "A"};
} // namespace

frmListOfLumpsumPayments::frmListOfLumpsumPayments() { setKeyRules(EntryKeys | EscCloses | TextAndButtonsOnly); }

void frmListOfLumpsumPayments::build()
{
    const QString title = QStringLiteral("List of Lumpsum Payments");
    setCaption(title);
    setClientSize(6240, 3960);
    addShadowedTitle(title, 120, 60, 6000);

    auto *kind = add<QGroupBox>(QStringLiteral("Frame1"), 120, 600, 3600, 2160);
    kind->setTitle(QStringLiteral("Report Type"));
    const QString captions[] = {QStringLiteral("With Balances / by Date"), QStringLiteral("With Balances / by OR #"),
                                QStringLiteral("With Balances / by Company"), QStringLiteral("All by Date")};
    // The button index is also the index into kKinds, so captions and letters must keep the same
    // order and count. Rows are 420 apart: index 2 sits at 330 + 2 * 420 = 1170.
    for (int i = 0; i < 4; ++i)
        addAt<QRadioButton>(QStringLiteral("optOption"), i, captions[i], 240, 330 + i * 420, 3240, 285, kind)
            ->setChecked(i == 0);

    // A parent of its own keeps these buttons from unticking the report kind, as Qt groups radio
    // buttons by parent.
    auto *order = add<QGroupBox>(QStringLiteral("Frame2"), 3840, 600, 2280, 2160);
    order->setTitle(QStringLiteral("Report Order"));
    addAt<QRadioButton>(QStringLiteral("OptReportOrder"), 0, QStringLiteral("Ascending"), 240, 330, 1900, 285, order)
        ->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("OptReportOrder"), 1, QStringLiteral("Descending"), 240, 750, 1900, 285, order);

    add<QLabel>(QStringLiteral("Label3"),
                QStringLiteral("Choose Report Type and Report Order   or <ESC>/Cancel to exit"), 120, 2880, 6000, 285);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), 3420, 3300, 1260, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 4860, 3300, 1260, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmListOfLumpsumPayments::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    // Starting from the first kind means a valid letter is passed even if no button is ticked.
    // With "by Company", index 2, the loop changes it to "C".
    QString kind = QString::fromLatin1(kKinds[0]);
    for (int i = 0; i < 4; ++i)
        if (Ticked(optOption(i)))
            kind = QString::fromLatin1(kKinds[i]);
    ReportRun run;
    run.templateName = QStringLiteral("ListOfLumpsumPayments.rpt");
    // "D" means descending here but is also the by-date kind, so only the position tells the two
    // letters apart.
    run.params = {kind, Ticked(OptReportOrder(0)) ? QStringLiteral("A") : QStringLiteral("D"), Address1};
    run.caption = QStringLiteral("List Of Lumpsum Payments");
    RunReport(*this, run);
}
