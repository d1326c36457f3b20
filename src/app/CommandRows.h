#pragma once
// The rows of the program's command tables: which window a menu item opens,
// which of its members and controls it sets, in which order, and how it is
// shown. The tables and their dispatcher are the top's
// (program/commands/MainCommands.h); a subsystem that contributes rows (the
// fee report commands of the additional-reports window) writes them here.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace commands {

enum class ShowMode { Modal, Modeless, None };

// Selected-patient check before the command: S empties the hospital and
// admission numbers, S+ the account number too, then asks the search list.
enum class Check { None, Patient, PatientAndAccount };

enum class StepKind {
    Property,     // a public member of the window, set by name (stores only)
    Module,       // a program-wide hand-over value (PeriodReportCode)
    Visible,      // control shown (value true) or hidden
    Enabled,      // control enabled or disabled
    Caption,      // control caption
    Value,        // check box ticked (1) / option selected (1) or not (0)
    Locked,       // text box read-only
    TabEnabled,   // one tab of a tab control (index) on or off
    Left,         // control position and size, twips
    Top,
    Width,
    Height,
    DateToday,    // date picker: today's date with the display format given
    FormCaption,  // the window's own caption
    FormWidth,    // the window's own size, twips
    FormHeight,
};

// Where a step's value comes from.
enum class Source { Constant, SelectedHospNum, SelectedIDNum, SelectedAccountNum, AccountNumOrHospNum };

struct Step {
    StepKind kind = StepKind::Property;
    QString name;   // member or control ("optOption(0)" for an array element)
    QVariant value; // constant value
    Source source = Source::Constant;
    int index = -1; // tab index (TabEnabled)

    // Whether the step touches the window (and so loads it).
    bool touchesControl() const;
    // The value the step gives now.
    QVariant resolved() const;
};

// One way of running a command; `client` empty is the default, a client
// code makes the variant that client's own.
struct Variant {
    QString client;
    QString target; // window class name in the forms registry
    QList<Step> steps;
    ShowMode show = ShowMode::Modal;
};

struct Command {
    QString name; // menu item ("mnuAgingDetailed_1" for an array element) or toolbar command
    Check check = Check::None;
    QList<Variant> variants;
    // Hand-written commands: the handler and the windows it needs.
    std::function<void()> handler;
    QStringList needs;
    // Hand-written commands: the members of those windows they set or read
    // ("frmX.Member"), so the contract with each window can be checked.
    QStringList members;
    // Reached by no menu item, button or code.
    bool unreachable = false;
    // The window that carries the command unloads once the opened window
    // has closed (the additional-reports window's commands).
    bool closesOpener = false;
};

} // namespace commands
