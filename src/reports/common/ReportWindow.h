#pragma once
// The mechanics every report-parameter window shares, kept in one place:
// the period rule, the code pairs (company, business class, signatory) with
// their look-ups and "..." buttons, the Excel export offer by client and the
// order of OK (busy pointer, filling procedure, opening the report and its
// subreports, closing the window, export question, showing it), all through
// one report run of its own. docs/reports.md.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "platform/forms/Controls.h"
#include "platform/runtime/ProcCall.h"
#include "platform/forms/EnterMovesOn.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace reportkit {

// --- dates -------------------------------------------------------------------

// The server's date at start-up (CurDate); the workstation's when unknown.
// Pickers limited to "today" use it as their latest date.
QDate ServerToday();
// "MM/dd/yyyy", and the same followed by " 23:59:59.99" (the whole last day).
QString Mdy(const QDate &d);
QString MdyEnd(const QDate &d);

// A period is valid when the start is not after the end and the end is not
// after TODAY (the workstation's date).
bool ReportPeriodValid(const QDate &start, const QDate &end, const QDate &today = QDate::currentDate());
// The same, telling "Invalid Report Period..." when it is not. Windows run it
// for OK only: Cancel always closes.
bool CheckReportPeriod(const QDate &start, const QDate &end, const QDate &today = QDate::currentDate());
// Only "the start is not after the end", for windows whose period may reach
// past today; "Invalid Report Period..." when it does not hold.
bool CheckPeriodOrder(const QDate &start, const QDate &end);

// --- code pairs ----------------------------------------------------------------

enum class Lookup { Company, BusinessClass, SectionHead };

struct CodeRule {
    Lookup lookup = Lookup::Company;
    // A code that reads as a number is taken as typed, without a look-up,
    // and the name box keeps what it holds.
    bool numberPasses = false;
    // Shown (error icon) when the look-up finds nothing; empty: no message.
    QString refusal;
};

// Checks the code box of a pair on leaving it: the picker's choice fills both
// boxes (and TITLE, for a signatory); nothing found empties both (and TITLE)
// and sets CANCEL so the focus stays.
void CheckCodePair(QLineEdit *code, QLineEdit *name, const CodeRule &rule, bool &Cancel, QString *title = nullptr);
// Empties both boxes of a pair without firing their handlers.
void ClearCodePair(QLineEdit *code, QLineEdit *name);

// The company pair of a window (BOXES 0 code, 1 name; BUTTON its "..."):
// the code is checked with the company picker when left ("Account Code does
// not exist..." when nothing is found), and the button runs that check at
// once.
void ConnectCompanyCode(forms::Form &window, const forms::CtlArray<QLineEdit> &boxes, QObject *button);

// The "Certified by:" pair of a window (BOXES 0 code, 1 name; BUTTONS 0
// its "..." button): the code is selected when entered and checked with
// the section-head picker when left (no message; TITLE follows the
// choice), and the button runs that check at once.
void ConnectSignatory(forms::Form &window, const forms::CtlArray<QLineEdit> &boxes,
                      const forms::CtlArray<QPushButton> &buttons, QString *title);
// The same where the "..." button stands alone (BUTTON).
void ConnectSignatory(forms::Form &window, const forms::CtlArray<QLineEdit> &boxes, QObject *button,
                      QString *title);

// "Specific" (element 1 of the scope buttons OPTIONS) taking the focus
// opens the code box CODE and its "..." button FIND and puts the focus in
// the box.
void SpecificOpensCode(forms::Form &window, const forms::CtlArray<QRadioButton> &options, QLineEdit *code,
                       QWidget *find);

// A "..." button: puts the focus in CODEBOX and tabs out of it, so the box's
// check runs now. With BROWSE the check sees BrowseLookup true, and the flag
// is false again when the check is over: it never reaches another window.
void BrowseCode(forms::Form &window, QWidget *codeBox, bool browse);

// --- running a report --------------------------------------------------------

enum class ExportOffer {
    None,
    ClientKQF,       // "Do you wish to export the report?" for client "KQF" only
    EveryClient,     // the same question whatever the client
    EveryClientFile, // "Do you want to export the file?", tabular Excel (21)
};
bool OffersExport(ExportOffer offer, const QString &client);

struct Subreport {
    QString name;
    QVariantList params;
};

struct ReportRun {
    QString templateName; // "Aging.rpt": read from ReportFolder
    QVariantList params;
    QList<Subreport> subreports;
    // Filling procedures sent as they stand on the shared connection, in
    // order, under the busy pointer before the report opens.
    ProcCalls commands;
    // Further filling and look-ups, run after the commands.
    std::function<void()> fill;
    bool closesWindow = true; // the window unloads before the export question and the viewer
    ExportOffer exportOffer = ExportOffer::None;
    bool groupTree = false;
    QString caption;
    bool directPrint = false; // straight to the printer instead of the viewer
};

// OK of a report window, always in this order, through a ReportRunner of
// its own: busy pointer, filling procedure, open, openSubreport for each
// subreport, the window unloads (when the run says so), pointer back,
// export question, show (modal viewer, or the printer when the run says so). A failure is shown (critical icon) and
// ends the run; the window then stays open. Returns true when the report
// was shown.
bool RunReport(forms::Form &window, const ReportRun &run);

// The template path the run opens: ReportFolder, "\" and the name.
QString ReportPath(const QString &templateName);

// --- shared look-ups -----------------------------------------------------------

struct AccountInfo {
    QString name, address, officer;
};
// "Billing..sp_Zeva_GetAccountName '<code>'": the account's name, address
// and officer, each empty for NULL or when no row comes back.
AccountInfo AccountName(const QString &code);

// "0" or "1", the state of a check box as a report flag.
QString Flag(bool on);
// A check box ticked (greyed is not), an option button chosen: the window
// framework's rule, under the toolkit's name too.
using forms::Ticked;

// OK with a ReportType the window's table does not know: says so
// ("There is no report for "<type>" in this window.") and runs nothing.
void NoReportFor(const QString &reportType);

// Enter in a date picker: the focus goes to the next control of the tab
// order (a Tab inside a picker only moves between its sections). The rule
// lives in the window framework, so windows outside the reports share it.
using forms::EnterMovesOn;
using forms::FocusNextControl;

// --- layout ----------------------------------------------------------------------

// A report window with its period in the standard frame: "Beginning Date: "
// and "Ending Date: " (Label3(0), Label3(1)) beside their pickers.
class PeriodWindow : public forms::Form {
public:
    forms::Ctl<QGroupBox> Frame1{this, "Frame1"};
    forms::Ctl<QDateEdit> dtpBeginningDate{this, "dtpBeginningDate"};
    forms::Ctl<QDateEdit> dtpEndingDate{this, "dtpEndingDate"};

protected:
    // The frame "Frame1" titled TITLE across the window at TOP, HEIGHT high
    // (twips), its pickers showing "MM/dd/yyyy" with a calendar; returned
    // for what the window adds to it.
    QGroupBox *addPeriodFrame(const QString &title, int top, int height);
};

} // namespace reportkit
