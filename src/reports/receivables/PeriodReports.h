#pragma once
// Every report of the report-period window as data: the selector, how its
// template is chosen, its values, its group tree and caption, whether the
// window closes first, and what runs before it opens. The window reads its
// controls into PeriodInputs and runs what periodCase() answers, so the whole
// table can be checked without a window.

#include "reports/common/HousekeepingPieces.h"
#include "reports/common/ReportWindow.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace periodreports {

// What OK reads from the window and the program at the moment it is pressed.
struct PeriodInputs {
    QString reportType; // as passed by the opener
    QString client;     // ClientName
    QDate start, end, cutOff, footer;
    bool withProf = false;   // "With Prof. Fee" (a greyed box counts as ticked)
    bool byClass = false;    // "by Business Class"
    bool cutOffOn = false;   // "W/ Cut-off Date" ticked
    bool detailed = true;    // "Detailed" of the frame "Report Type"
    QString accountFilter;   // company code, "PERSONAL" or empty
    QString classFilter;     // business-class code or empty
    qint16 allAccounts = 1;  // 0 only when "COMPANY" is chosen
    QVariant amount;         // lower limit of the personal accounts, already read
    QString company, address, tin, contact, financeOfficer;
    QString userCode, userName;
};

enum class Kind {
    Report,      // one report: fill, open, export offer, viewer
    DayLoop,     // one report per day of the period
    ProofLoop,   // the discharge proof list, one per day, with its dump
    Transfer,    // the transfer of old transactions
    Forward,     // printed by another window: hand the selector over
    None,        // no such report
};

struct PeriodCase {
    Kind kind = Kind::None;
    QString templateName;
    QVariantList params;
    QList<reportkit::Subreport> subreports;
    ProcCalls fill;        // commands sent before the report opens
    bool groupTree = false;
    QString caption;
    bool closesWindow = false;
    reportkit::ExportOffer exportOffer = reportkit::ExportOffer::ClientKQF;
    QString forwardTo;     // Kind::Forward: the window that prints it
};

// The case of the selector (compared upper-cased). For the day loops the
// answer describes the loop; dayCase() gives each day's report.
PeriodCase periodCase(const PeriodInputs &in);
PeriodCase dayCase(const PeriodInputs &in, const QDate &day);

// The two commands of the transfer, in the order they run.
ProcCalls transferCommands(const QDate &from, const QDate &to);
// One piece of the transfer of a kind: at most VISITS settled visits, each
// moved whole, committed on its own (0: nothing moved, what would move
// counted), going on after AFTER (the `Next` the piece before answered;
// empty: from the first). The procedure answers `Records` (visits), `Lines`
// and `Next`.
ProcCall transferPiece(bool inPatient, const QDate &from, const QDate &to, qint64 visits,
                      const QString &after = QString());
// The pieces' size (reports/common/HousekeepingPieces.h), shared with
// the other housekeeping windows.
using reportkit::kFirstPieceVisits;
using reportkit::nextPieceVisits;

// Every selector that reaches the window, as its opener passes it, with the
// way the window is shown (true: modal).
struct Opener {
    QString reportType;
    bool modal;
};
const QList<Opener> &openers();

} // namespace periodreports
