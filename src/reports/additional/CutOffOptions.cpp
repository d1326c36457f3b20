/*
 * Supplies the common parts of the report option windows: the frames for report type and cut-off
 * dates, the preset period, and the checks made on the input. A window adds the frames it wants
 * while building, and Form_Load() then presets the pickers to the previous calendar month. The
 * free functions take the controls as arguments, so they also work for forms that arrange their
 * own. Those returning bool have already shown their message when they return false, so a caller
 * just stops.
 */
#include "reports/additional/CutOffOptions.h"

#include "app/ModCompany.h"
#include "app/ModControls.h"
#include "app/ModZEVA.h"
#include "dataaccess/clsSearchProcedures.h"
#include "lookup/frmUtilities.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/TextFunctions.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>

using namespace forms;

namespace cutoff {

namespace {
const QString kTitle = QStringLiteral("Notification");
}

void Window::addIntro(const QString &text)
{
    add<QLabel>(QStringLiteral("Label1"), text, 120, 120, 6360, 1000)->setWordWrap(true);
}

// The two buttons exclude each other because they share the group box as parent; summary decides
// which one starts checked.
void Window::addReportType(int width, bool summary)
{
    auto *type = add<QGroupBox>(QStringLiteral("fraReportType"), 120, 1200, width, 700);
    type->setTitle(QStringLiteral("Report Type"));
    add<QRadioButton>(QStringLiteral("optSummary"), QStringLiteral("Summary"), 240, 300, 1500, 285, type)
        ->setChecked(summary);
    add<QRadioButton>(QStringLiteral("optDetailed"), QStringLiteral("Detailed"), 1900, 300, 1500, 285, type)
        ->setChecked(!summary);
}

// The caller chooses top. The report type frame ends at 1200 + 700 = 1900, so a window using both
// needs at least that.
void Window::addCutOffFrame(int top)
{
    auto *cut = add<QGroupBox>(QStringLiteral("fraCutOff"), 120, top, 6360, 760);
    cut->setTitle(QStringLiteral("Cut-Off Date"));
    add<QLabel>(QStringLiteral("lblStart"), QStringLiteral("Start"), 240, 350, 700, 285, cut);
    auto *start = add<QDateEdit>(QStringLiteral("DTPicker1"), 960, 320, 1800, 315, cut);
    add<QLabel>(QStringLiteral("lblEnd"), QStringLiteral("End"), 3300, 350, 700, 285, cut);
    auto *end = add<QDateEdit>(QStringLiteral("DTPicker2"), 4020, 320, 1800, 315, cut);
    for (QDateEdit *d : {start, end}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    ConnectPickers(*this, start, end);
}

void Window::Form_Load()
{
    // Read once, so both presets refer to the same day even when the form opens around midnight.
    const QDate today = QDate::currentDate();
    Quiet q(this);
    DTPicker1->setDate(PresetStart(today));
    DTPicker2->setDate(PresetEnd(today));
}

// On 15 March 2024 this gives 1 February 2024. In January the year steps back as well: 10 January
// 2025 gives 1 December 2024.
QDate PresetStart(const QDate &today)
{
    const auto m = std::int16_t(today.month());
    return QDate(PreviousMonthYear(m, today).toInt(), PreviousMonthText(m).toInt(), 1);
}

QDate PresetEnd(const QDate &today)
{
    // The previous month's days counted in its own year: December's in
    // January belong to the year before.
    const auto m = std::int16_t(today.month());
    const QString previous = PreviousMonthText(m);
    const QString year = PreviousMonthYear(m, today);
    // The year goes into the day count for the sake of February: in March 2024 the end is the
    // 29th, in March 2025 the 28th. The result lies before today, so the presets pass
    // CheckDates().
    return QDate(year.toInt(), previous.toInt(),
                 DaysInMonth(std::int16_t(previous.toInt()), std::int16_t(year.toInt())).toInt());
}

// Enter and Down move from start to end, and from end back to start, so the two pickers form a
// loop; Up is handled only in the end picker. The key is zeroed so that the picker does not also
// act on it.
void ConnectPickers(forms::Form &window, QDateEdit *start, QDateEdit *end)
{
    for (QDateEdit *d : {start, end})
        window.onKeyPress(d, [](int &KeyAscii) { KeyAscii = FilterKey(DigitChars() + QLatin1Char('/'), KeyAscii); });
    window.onKeyDown(start, [end](int &KeyCode, Qt::KeyboardModifiers) {
        if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter || KeyCode == Qt::Key_Down) {
            KeyCode = 0;
            SetFocus(end);
        }
    });
    window.onKeyDown(end, [start](int &KeyCode, Qt::KeyboardModifiers) {
        if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter || KeyCode == Qt::Key_Down || KeyCode == Qt::Key_Up) {
            KeyCode = 0;
            SetFocus(start);
        }
    });
}

void ConnectCodeBox(forms::Form &window, QLineEdit *box)
{
    window.onKeyPress(box, [](int &KeyAscii) { KeyAscii = UpperKeyAscii(KeyAscii); });
    window.onGotFocus(box, [box] { SelectAllText(box); });
}

void Refuse(const QString &message, QWidget *focus)
{
    // The message comes first, so the focus is set after the box has closed.
    MsgBox(message, MsgStyle(), kTitle);
    SetFocus(focus);
}

// Today itself is refused for both dates, so yesterday is the latest day accepted. On 15 March, 14
// to 14 March passes because equal dates are allowed. Only the first failing rule is reported.
bool CheckDates(QDateEdit *start, QDateEdit *end, const QDate &today)
{
    if (start->date() >= today) {
        Refuse(QStringLiteral("Start date cannot be greater than or equal to today's date."), start);
        return false;
    }
    if (end->date() >= today) {
        Refuse(QStringLiteral("Ending date cannot be greater than or equal to today's date."), end);
        return false;
    }
    if (start->date() > end->date()) {
        Refuse(QStringLiteral("Start date cannot be greater than the ending date."), start);
        return false;
    }
    return true;
}

// On failure neither code nor row is changed. row may be null when just the code is wanted.
bool FindAccount(QLineEdit *box, QString &code, AccountRow *row)
{
    const QString text = Text(box);
    if (IsBlank(text)) {
        Refuse(QStringLiteral("You must specify the account code."), box);
        return false;
    }
    // By name first, then by account number.
    SharedRecordset *rs = &SearchProcedures().Rows(QStringLiteral("Accounts"), {text, 2});
    if (rs->recordCount() < 1) {
        // The recordset is shared, so it is closed before the second search and on each way out
        // after a search.
        rs->close();
        rs = &SearchProcedures().Rows(QStringLiteral("Accounts"), {text, 1});
        if (rs->recordCount() < 1) {
            rs->close();
            Refuse(QStringLiteral("Account code does not exist."), box);
            return false;
        }
    }
    code = UpperTrim(rs->text(QStringLiteral("AccountNum")));
    if (row) {
        row->code = code;
        row->company = UpperTrim(rs->text(QStringLiteral("Company")));
        row->houseStreet = UpperTrim(rs->text(QStringLiteral("Housestreet")));
        row->barangay = UpperTrim(rs->text(QStringLiteral("Barangay")));
        row->zipCode = UpperTrim(rs->text(QStringLiteral("ZipCode")));
    }
    rs->close();
    return true;
}

// The rows are closed here only when there are none. Otherwise they are left open for ShowRows(),
// which is handed just the list type.
bool ListCompanies(const QString &criterion, std::int16_t listType)
{
    SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Accounts"), {criterion, 3});
    if (rs.recordCount() < 1) {
        rs.close();
        MsgBox(QStringLiteral("The company build file has no record. You may contact your local EDP for support."),
               MsgStyle(), kTitle);
        return false;
    }
    frmUtilities::ShowRows(listType);
    return true;
}

// Unlike ListCompanies(), an empty list also unloads the window, so a caller should do nothing
// more with it after false.
bool ListBusinessClasses(forms::Form &window, std::int16_t listType)
{
    SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Business_Class"), {QString(), QStringLiteral("1")});
    if (rs.recordCount() < 1) {
        rs.close();
        MsgBox(QStringLiteral("The company business class build file has no record. Please contact your local EDP for "
                              "support."),
               MsgStyle(), kTitle);
        window.unload();
        return false;
    }
    frmUtilities::ShowRows(listType);
    return true;
}

} // namespace cutoff
