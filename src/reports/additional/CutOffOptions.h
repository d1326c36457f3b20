#pragma once
// What the client "BTQ" option windows (aging options, receivable
// movement) share: the cut-off pickers preset to the previous month with
// their keys and three checks, the account box and its look-ups by name
// then by number, and the company and business-class lists. Their messages
// are "Notification" boxes without an icon.

#include "platform/forms/Form.h"

#include <QDate>
#include <QString>
#include <cstdint>

class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class QLineEdit;
class QWidget;

namespace cutoff {

// What both windows are: a window with the "Cut-Off Date" frame, its two
// pickers preset at every load to the month before today's.
class Window : public forms::Form {
public:
    forms::Ctl<QLabel> Label1{this, "Label1"};
    forms::Ctl<QGroupBox> fraReportType{this, "fraReportType"};
    forms::Ctl<QRadioButton> optSummary{this, "optSummary"};
    forms::Ctl<QRadioButton> optDetailed{this, "optDetailed"};
    forms::Ctl<QGroupBox> fraCutOff{this, "fraCutOff"};
    forms::Ctl<QDateEdit> DTPicker1{this, "DTPicker1"};
    forms::Ctl<QDateEdit> DTPicker2{this, "DTPicker2"};

protected:
    // The words at the head of the window, saying what to fill in.
    void addIntro(const QString &text);
    // The "Report Type" frame under the words, WIDTH wide: "Summary" or
    // "Detailed", SUMMARY chosen at first.
    void addReportType(int width, bool summary);
    // The frame at TOP (twips), across the window, with "Start" and "End"
    // and the pickers' keys (ConnectPickers).
    void addCutOffFrame(int top);
    void Form_Load() override;
};

// The first and the last day of the month before TODAY's.
QDate PresetStart(const QDate &today);
QDate PresetEnd(const QDate &today);

// Both pickers take digits and "/" only; Enter or Down in START moves to
// END, Enter, Down or Up in END back to START.
void ConnectPickers(forms::Form &window, QDateEdit *start, QDateEdit *end);
// A code box: letters upper-cased, an apostrophe a back-tick, the whole
// text selected on entering.
void ConnectCodeBox(forms::Form &window, QLineEdit *box);

// Neither date today or later, the start not after the end; otherwise the
// message, the focus on the picker to correct, and false.
bool CheckDates(QDateEdit *start, QDateEdit *end, const QDate &today = QDate::currentDate());

// The first row the account search returned, upper-cased and trimmed.
struct AccountRow {
    QString code, company, houseStreet, barangay, zipCode;
};

// The account the box names: by name (search type 2), else by number (1);
// CODE := the first row's AccountNum, and ROW, when given, that row (the
// account number is the table's key, so the row is the account's own). A
// blank box or nothing found: the message, the focus in the box, and false.
bool FindAccount(QLineEdit *box, QString &code, AccountRow *row = nullptr);

// The companies whose name begins with CRITERION (all for ""), in the list
// window with LISTTYPE; false (message shown) when there is none.
bool ListCompanies(const QString &criterion, std::int16_t listType);
// Every business class in the list window with LISTTYPE; with none, the
// message and WINDOW closes.
bool ListBusinessClasses(forms::Form &window, std::int16_t listType);

// A refusal: MESSAGE ("Notification", no icon), then the focus to FOCUS.
void Refuse(const QString &message, QWidget *focus);

} // namespace cutoff
