#pragma once
// The main window's commands outside the shell: which window each menu item
// or toolbar button opens, which of its members and controls it sets, in
// which order, and how it is shown. Most commands are rows of one table read
// by one dispatcher; the few with logic of their own are handlers.

#include "app/CommandRows.h"

namespace forms {
class Form;
}

namespace commands {

// Every command, in menu order.
const QList<Command> &CommandTable();
const Command *FindCommand(const QString &name);
// The variant the current ClientName runs (nullptr for a handler command).
const Variant *VariantFor(const Command &command, const QString &client);

// Runs a command by name. False when the name is unknown or its window is
// not part of the program yet (then nothing happens).
bool RunMainCommand(const QString &name);

// The additional-reports window's commands, in menu order: the same rows,
// dispatcher and contract as the main window's.
const QList<Command> &AdditionalReportCommands();
const Command *FindAdditionalReportCommand(const QString &name);
bool RunAdditionalReportCommand(const QString &name);
// Runs one command of either table (false when its window is missing).
bool RunCommand(const Command &command);
bool IsAvailable(const Command &command);
// Whether every window the command needs (for the current client) exists.
bool IsCommandAvailable(const QString &name);
// Commands whose windows are not part of the program yet.
QStringList WaitingCommands();
// Whether a menu item or toolbar button is enabled: CommandState.h.

// Whether `f` is the program's own window class registered under its own
// name, not a stand-in: such a window must declare every member a command
// sets (Q_PROPERTY) and have every control it names.
bool IsRealWindow(const forms::Form &f);
// Sets / reads a public member by name. A real window that does not declare
// it is a programming error (std::logic_error), never a loose value.
void SetMember(forms::Form &f, const QString &name, const QVariant &value);
QVariant GetMember(const forms::Form &f, const QString &name);

// Applies a variant's steps to its window and shows it. The window's
// members are set before any of its controls is touched, so its load step
// always sees the selector of this command.
void RunVariant(const Variant &variant);

// Lays frmAging out for the summary of accounts.
void InitializefrmAging();
// The steps of InitializefrmAging, in order.
QList<Step> InitializefrmAgingSteps();

// Hand-written commands.
void mnuBlocklist_Click();
void mnuConsolidatedPatientsAR_Click();
void mnuUpdateOfAccountNumber_Click();
void mnuInquiryOfGuarantor_Click();
void mnuReceivablesWNoAccountNumber_Click();
void CIFile_Click();
void ER_Click();
void mnuCoMakerReport_Click();
void mnuBlocklistedPatients_Click();
void mnuReportComparative_Click();
void PrintQuarterlyWithholdingTax();
void RunKestrolan();

// The selected-patient check; false ends the command.
bool CheckSelectedPatient(Check check);

} // namespace commands
