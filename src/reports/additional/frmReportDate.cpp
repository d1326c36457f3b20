/*
 * Takes one date and either prints a report or carries out a maintenance run, as ReportType
 * decides when OK is pressed. A maintenance run asks first, then disables the buttons and moves
 * the data in pieces on a separate thread. Closing the window sets m_stop, which that thread reads
 * through the loop's stop callback. The result comes back to runMaintenance(), which tells the
 * clerk the outcome and closes the window only after a complete run.
 */
#include "reports/additional/frmReportDate.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/forms/Controls.h"
#include "reports/common/ReportWindow.h"
#include "platform/forms/Ui.h"
#include "reports/additional/MaintenanceRuns.h"
#include "reports/additional/MonthDateReports.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <exception>

using namespace forms;
using namespace reportkit;
using monthdate::Maintenance;

frmReportDate::frmReportDate() = default;

void frmReportDate::build()
{
    buildCommon(2520, 1000, 1800, QStringLiteral("MM/dd/yyyy"));
    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral(" Discharge Date"), 240, 1020, 1620, 285);
}

void frmReportDate::Form_Load()
{
    {
        Quiet q(this);
        dtpReportDate->setDate(ServerToday());
    }
    showSelector();
}

void frmReportDate::ok()
{
    if (monthdate::maintenanceOf(ReportType) != Maintenance::None)
        runMaintenance();
    else
        runRow(monthdate::dateCase, inputs()); // no row: the window stays open
}

void frmReportDate::Form_Unload(bool &)
{
    m_stop = true; // a move under way ends after its piece
}

// Carries one run from question to outcome. An answer other than Yes returns before the buttons,
// the stop flag or the data are touched.
void frmReportDate::runMaintenance()
{
    const Maintenance run = monthdate::maintenanceOf(ReportType);
    const QDate day = dtpReportDate->date();
    if (run == Maintenance::AssessRentals) {
        // A month already assessed may be run again: the run assesses only
        // the occupants still without the month's lines and says whom.
        if (const auto posted = maintenance::PostedAssessment(day)) {
            if (MsgBox(QStringLiteral("An assessment has been posted by user: ") + posted->user
                           + QStringLiteral(" last ") + posted->assessDate + QStringLiteral(" with report date ")
                           + posted->reportDate
                           + QStringLiteral(". Do you still want to continue? Only the occupants without the "
                                            "month's assessment are assessed."),
                       Buttons::YesNo | Icon::Exclamation, QStringLiteral("WARNING"))
                != Answer::Yes)
                return;
        } else if (MsgBox(maintenance::Question(run, day), Buttons::YesNo | Icon::Question, QStringLiteral("IMPORTANT"))
                   != Answer::Yes) {
            return;
        }
    } else if (MsgBox(maintenance::Question(run, day), MsgStyle(Buttons::YesNo, Icon::Question, 2),
                      QStringLiteral("IMPORTANT"))
               != Answer::Yes) {
        return;
    }
    maintenance::Ran ran;
    // The move runs on its own thread and the window repaints meanwhile;
    // OK and Cancel wait for the end.
    const auto buttons = [this](bool on) {
        // The window may have been closed while the move ran, so its buttons are touched only
        // while it is still loaded.
        if (isLoaded())
            for (int i = 0; i < 2; ++i)
                setEnabled(cmdOptions(i), on);
    };
    buttons(false);
    // Cleared before the move starts: a flag left set by an earlier closing would stop the new
    // move.
    m_stop = false;
    try {
        Hourglass busy;
        // The in- and out-patients' closing transfers run one after the
        // other: the second starts at the size the first's pieces came to.
        static qint64 learnedPiece = 0;
        // The learned size is static, so it outlives this window and serves the next one. If one
        // run reports 400, the next begins at 400; a run that reports 0 leaves the 400 in place.
        reportkit::PieceLoop loop;
        loop.fixedPiece = PieceVisits;
        loop.firstPiece = learnedPiece;
        // Called on the move's thread, so it must read nothing of the window but the atomic flag.
        loop.stop = [this] { return m_stop.load(); };
        ran = maintenance::Run(shellUser().SQLCONNECTION(), run, day, shellUser().employeecode(), loop,
                               maintenance::MoveOn::OwnThread);
        if (ran.moved.nextPiece > 0)
            learnedPiece = ran.moved.nextPiece;
        buttons(true);
    } catch (const std::exception &e) {
        // Leaving the try block has already destroyed the hourglass object. The buttons must be
        // enabled here as well as on the normal path, or a failed run would leave them dead.
        buttons(true);
        const QString what = run == Maintenance::AssessRentals ? QStringLiteral("There was a problem while saving the data... ")
                                                               : QStringLiteral("Nothing was changed: ");
        MsgBox(what + QStringLiteral("\n") + QString::fromUtf8(e.what()), Icon::Critical);
        return;
    }
    // Failure is tested before stopping, so a move that reports both is told as failed.
    if (!ran.moved.ok) {
        MsgBox(maintenance::MoveFailed(run, day, ran, shellUser().SQLCONNECTION().setting()), Icon::Critical);
        return;
    }
    // A stopped move is not a success: it returns before the success text and the closing below.
    if (ran.moved.stopped) {
        MsgBox(maintenance::MoveStopped(run, day, ran), Icon::Information);
        return;
    }
    QString told = maintenance::Success(run, day, ran.done);
    if (run == Maintenance::AssessRentals)
        told += QStringLiteral("\n") + maintenance::AssessedText(ran.rows, day);
    MsgBox(told, Icon::Information);
    unload();
}
