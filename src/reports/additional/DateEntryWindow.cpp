/*
 * Drives the date-range dialog, which has two uses decided by ReportType when OK is pressed. With
 * a selector it runs the matching report; without one it stores the range, passes it to the opener
 * and closes. ReportType, FormType and Opener must be set before they are needed: FormType before
 * loading, the other two before OK. Unloading clears ReportType and Opener, but the stored range
 * and Cancelled remain readable.
 */
#include "reports/additional/DateEntryWindow.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/forms/Controls.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

using namespace forms;

namespace {
// An invalid date becomes an empty text, which is what StartDate() and EndDate() give before the
// first hand-back.
QString mdy(const QDate &d) { return d.isValid() ? reportkit::Mdy(d) : QString(); }
} // namespace

QString DateEntryWindow::StartDate() const { return mdy(m_start); }
QString DateEntryWindow::EndDate() const { return mdy(m_end); }

// Fills only what both windows have; the window kind, ticks, status and radiologist keep their
// defaults unless an override sets them.
dateentry::Inputs DateEntryWindow::inputs()
{
    dateentry::Inputs in;
    in.reportType = ReportType;
    in.client = ClientName;
    in.start = dtStartDate->date();
    in.end = dtEndDate->date();
    in.company = Company;
    in.address = Address1;
    in.userName = shellUser().employeename();
    return in;
}

void DateEntryWindow::buildCommon(int height, int buttons)
{
    // The window has no caption of its own: the title pair says it all.
    setCaption(QString());
    setClientSize(5400, height);
    addShadowedTitle(QStringLiteral("Enter Report Date"), 120, 90, 5160, 420, 14);
    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral("From"), 360, 780, 1020, 285);
    auto *start = add<QDateEdit>(QStringLiteral("dtStartDate"), 1440, 750, 1800, 315);
    addAt<QLabel>(QStringLiteral("Label1"), 1, QStringLiteral("To"), 360, 1200, 1020, 285);
    auto *end = add<QDateEdit>(QStringLiteral("dtEndDate"), 1440, 1170, 1800, 315);
    for (QDateEdit *d : {start, end}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        reportkit::EnterMovesOn(*this, d);
    }
    addAt<QPushButton>(QStringLiteral("cmdOptions"), 0, QStringLiteral("&OK"), 2640, buttons, 1260, 420);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOptions"), 1, QStringLiteral("&Cancel"), 3990, buttons, 1260, 420);
    setCausesValidation(cancel, false);
    // CloseForm is set before unload(), so it already tells of the Cancel while the window closes.
    onClick(cmdOptions, [this](int Index) {
        if (Index == 0) {
            ok();
        } else {
            CloseForm = true;
            unload();
        }
    });
}

// Left edges and sizes repeat those in buildCommon(); change them in both places.
void DateEntryWindow::placeButtons(int height, int buttons)
{
    setClientSize(5400, height);
    cmdOptions(0)->setGeometry(forms::detail::twipsRect(2640, buttons, 1260, 420));
    cmdOptions(1)->setGeometry(forms::detail::twipsRect(3990, buttons, 1260, 420));
}

void DateEntryWindow::Form_Load()
{
    CloseForm = false;
    // Assumed cancelled until ok() hands a range back, so closing the window in another way needs
    // no code of its own.
    Cancelled = true;
    QDate start, end;
    if (dateentry::Presets(FormType, reportkit::ServerToday(), start, end)) {
        dtEndDate->setDate(end);
        dtStartDate->setDate(start);
    }
    SetFocus(dtStartDate);
}

void DateEntryWindow::Form_Unload(bool &)
{
    ReportType.clear();
    Opener = nullptr;
}

void DateEntryWindow::ok()
{
    const QDate start = dtStartDate->date(), end = dtEndDate->date();
    if (!reportkit::CheckPeriodOrder(start, end)) {
        SetFocus(dtStartDate);
        return;
    }
    if (ReportType.isEmpty()) {
        // The range dialog of another window: hand the range back and close.
        m_start = start;
        m_end = end;
        Cancelled = false;
        if (Opener) {
            Opener->setProperty("StartDate", StartDate());
            Opener->setProperty("EndDate", EndDate());
        }
        unload();
        return;
    }
    const auto run = dateentry::reportOf(inputs());
    if (!run) {
        // The window stays open, and ReportType keeps its value.
        reportkit::NoReportFor(ReportType);
        return;
    }
    reportkit::RunReport(*this, *run);
}
