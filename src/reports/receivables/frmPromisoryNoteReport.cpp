/*
 * Asks for a period or all notes and for a sort order, then prints the list from a single
 * template. The option buttons only grey or open the date boxes; the dates keep their values and
 * are sent in either case. At OK the period is checked first, then the choices are turned into
 * one-letter codes in the parameter list.
 */
#include "reports/receivables/frmPromisoryNoteReport.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "reports/common/ReportWindow.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

frmPromisoryNoteReport::frmPromisoryNoteReport() = default;

void frmPromisoryNoteReport::build()
{
    const QString title = QStringLiteral("Promissory Note");
    setCaption(title);
    setClientSize(5640, 3840);
    // The title pair: label2(1) is the grey shadow under label2(0).
    const QString font = QStringLiteral("font-size: 16pt; font-weight: bold");
    // The shadow is created before the coloured title because Qt stacks later siblings on top; it
    // sits 15 units further right and down.
    addAt<QLabel>(QStringLiteral("label2"), 1, title, 135, 75, 5400, 420)
        ->setStyleSheet(QStringLiteral("color: #808080; ") + font);
    addAt<QLabel>(QStringLiteral("label2"), 0, title, 120, 60, 5400, 420)
        ->setStyleSheet(QStringLiteral("color: #000080; ") + font);

    auto *period = add<QGroupBox>(QStringLiteral("fraPeriod"), 120, 600, 5400, 1140);
    period->setTitle(QStringLiteral("Report Option"));
    // Index 1 is "By Period" although it stands first on the form, and index 0 is "All". The click
    // handler and cmdOK_Click go by these indices, not by the position.
    addAt<QRadioButton>(QStringLiteral("optReportOption"), 1, QStringLiteral("By Period"), 240, 300, 1500, 285, period)
        ->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("optReportOption"), 0, QStringLiteral("All"), 1860, 300, 1000, 285, period);
    auto *start = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 0, 240, 690, 1800, 315, period);
    add<QLabel>(QStringLiteral("Label1"), QStringLiteral("to"), 2160, 720, 400, 285, period)->setAlignment(Qt::AlignCenter);
    auto *end = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 1, 2680, 690, 1800, 315, period);
    for (QDateEdit *d : {start, end}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }

    auto *sort = add<QGroupBox>(QStringLiteral("fraSort"), 120, 1860, 5400, 1020);
    sort->setTitle(QStringLiteral("Sort Option"));
    addAt<QRadioButton>(QStringLiteral("optSorting"), 0, QStringLiteral("Sort by Patient Name"), 240, 300, 3600, 285, sort)
        ->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("optSorting"), 1, QStringLiteral("Sort by Discharge Date"), 240, 640, 3600, 285, sort);

    auto *ok = add<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 2760, 3120, 1260, 480);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 4260, 3120, 1260, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);

    // "By Period" is already ticked and the dates are already open at this point, so the starting
    // state is right without a first call to the handler.
    onClick(optReportOption, [this](int Index) { optReportOption_Click(Index); });
    EnterMovesOn(*this, start);
    EnterMovesOn(*this, end);
    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

// Both ends start at today, so an untouched form asks for a one-day period.
void frmPromisoryNoteReport::Form_Load()
{
    const QDate today = QDate::currentDate();
    dtpPeriod(0)->setDate(today);
    dtpPeriod(1)->setDate(today);
}

// Greys the dates under "All" without clearing them, so going back to "By Period" brings back the
// period chosen before.
void frmPromisoryNoteReport::optReportOption_Click(int Index)
{
    const bool byPeriod = Index == 1;
    setEnabled(dtpPeriod(0), byPeriod);
    setEnabled(dtpPeriod(1), byPeriod);
}

void frmPromisoryNoteReport::cmdOK_Click()
{
    const QDate start = dtpPeriod(0)->date(), end = dtpPeriod(1)->date();
    // Checked under "All" too: the template still gets both dates.
    if (!CheckPeriodOrder(start, end))
        return;
    const bool all = Ticked(optReportOption(0));
    ReportRun run;
    run.templateName = QStringLiteral("ListOfPromisory.rpt");
    // The order is start, end, sort, address, all-flag. "All" sorted by discharge date gives "D"
    // in the third place and "Y" in the last, and the "Y" is what tells the template that the
    // whole list is wanted.
    run.params = {Mdy(start), Mdy(end), Ticked(optSorting(0)) ? QStringLiteral("P") : QStringLiteral("D"), Address1,
                  all ? QStringLiteral("Y") : QStringLiteral("N")};
    // The caption and closesWindow are not set here, so the defaults of ReportRun apply to them.
    run.exportOffer = ExportOffer::ClientKQF;
    RunReport(*this, run);
}
