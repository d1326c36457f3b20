#pragma once
// The reports of the date-range window and of its radiologist twin as data:
// the selector (compared exactly as passed), template, values, caption, group
// tree and export offer. The windows read their controls into Inputs and run
// what reportOf() answers, so every row can be checked without a window.

#include "reports/common/ReportWindow.h"

#include <QDate>
#include <optional>

namespace dateentry {

enum class Window { DateEntry, Radio };

// What OK reads from the window and the program at the moment it is pressed.
struct Inputs {
    Window window = Window::DateEntry;
    QString reportType; // as the opener stored it
    QString client;     // ClientName
    QDate start, end;
    bool cutOff = false;     // "with Cut-Off" ticked (never in the radiologist window)
    bool department = false; // "Department" ticked
    QString isicStatus = QStringLiteral("0");
    QString radiologist;     // the code, "" for every radiologist
    QString company, address, userName;
};

// The report of the selector; nothing when this window has no such row.
std::optional<reportkit::ReportRun> reportOf(const Inputs &in);

// The pickers' preset for FORMTYPE on TODAY (1, 5, 6: today; 2: the last
// week; 3: the half year; 4: the month so far). False for any other value:
// the pickers keep what they show.
bool Presets(int formType, const QDate &today, QDate &start, QDate &end);

// "0" paid, "2" posted, "1" unpaid.
QString IsicStatus(bool paid, bool posted);

// The code of a radiologist box entry "<code>-<name>": the text before the
// first "-"; a typed code without one is taken whole (trimmed); the empty
// entry gives "" (every radiologist).
QString RadiologistCode(const QString &boxText);

// Every selector a command stores, with the window it opens.
struct Opener {
    QString reportType;
    Window window;
};
const QList<Opener> &openers();

} // namespace dateentry
