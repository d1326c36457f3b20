/*
 * Supplies the date range and the saving step to the windows derived from it. A derived window
 * calls buildDateRange before resetDateRange, checks rangeIsValid before loading, and hands its
 * finished commands to postLines, which runs them through rentals::postAll and reports the
 * outcome. Only a true result means that the lines were posted.
 */
#include "rentals/RentalPeriodWindow.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "rentals/RentalPosting.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

using namespace forms;

void RentalPeriodWindow::buildDateRange()
{
    add<QLabel>(QStringLiteral("lblRange"), QStringLiteral("DATE RANGE:"), 240, 270, 1260, 285);
    for (int i = 0; i < 2; ++i) {
        // The boxes start at 1560 and at 1560 + 2040 = 3600; the first ends at 3120, which leaves
        // room for the "to" label at 3240.
        auto *d = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), i, 1560 + i * 2040, 225, 1560, 330);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    add<QLabel>(QStringLiteral("lblTo"), QStringLiteral("to"), 3240, 270, 300, 285);
    add<QPushButton>(QStringLiteral("cmdGenerate"), QStringLiteral("&Generate"), 5400, 180, 1500, 420);
}

void RentalPeriodWindow::resetDateRange()
{
    dtpPeriod(0)->setDate(QDate::currentDate());
    dtpPeriod(1)->setDate(QDate::currentDate());
    dtpPeriod(0)->setFocus();
}

bool RentalPeriodWindow::rangeIsValid()
{
    // Equal dates pass, so a range of a single day is allowed.
    if (dtpPeriod(0)->date() <= dtpPeriod(1)->date())
        return true;
    MsgBox(QStringLiteral("The start of the date range is after its end."), Icon::Exclamation);
    dtpPeriod(0)->setFocus();
    return false;
}

bool RentalPeriodWindow::postLines(const ProcCalls &commands, const QString &nothing, const QString &failure)
{
    if (commands.isEmpty()) {
        MsgBox(nothing, Icon::Information, QStringLiteral("Information"));
        return false;
    }
    QString error;
    {
        // The inner block ends the hourglass before a message box opens.
        Hourglass busy;
        error = rentals::postAll(commands);
    }
    if (!error.isEmpty()) {
        MsgBox(failure + QStringLiteral("; nothing was posted.\n") + error, Icon::Critical);
        return false;
    }
    MsgBox(QStringLiteral("Data was successfully saved."), Icon::Information, QStringLiteral("Information"));
    return true;
}
