/*
 * Provides the option window that a derived report completes by implementing Print(). build()
 * creates the controls and wires their events, then Form_Load puts the server's date in the
 * pickers. OK calls Print(), which can read allEmployees() and pickedDate() for its parameters and
 * pass them to printReport(). The period flag given to the constructor decides whether a second
 * date picker exists, so code that touches picker 1 depends on it.
 */
#include "employees/EmployeeReportWindow.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "reports/common/ReportWindow.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

EmployeeReportWindow::EmployeeReportWindow(const QString &title, bool period)
    : m_title(title), m_period(period)
{
    setKeyRules(EntryKeys | EscCloses);
    // A Tab inside a date picker only moves between its month, day and
    // year: Enter there moves on to the next field by itself.
    setKeyRulesExempt({QStringLiteral("dtpPeriod")});
}

namespace {

// The next control the Tab key would reach from W.
QWidget *nextField(QWidget *w)
{
    // The focus chain is a ring, so coming back to W ends the search and yields null. Children of
    // W are skipped because they belong to the same field, and the focus would not really move on.
    for (QWidget *n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if (n->window() == w->window() && n->isEnabled() && n->isVisible() && (n->focusPolicy() & Qt::TabFocus)
            && !w->isAncestorOf(n))
            return n;
    return nullptr;
}

} // namespace

void EmployeeReportWindow::build()
{
    setCaption(m_title);
    setClientSize(6420, 3720);
    // The title is drawn twice: this grey copy lies 15 units right of and below the blue one (135,
    // 105 against 120, 90), which is added later and so covers it, leaving a shadow.
    addAt<QLabel>(QStringLiteral("Label2"), 1, m_title, 135, 105, 6180, 420)
        ->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #8a8a8a"));
    addAt<QLabel>(QStringLiteral("Label2"), 0, m_title, 120, 90, 6180, 420)
        ->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #1f3f7f"));

    // The code box comes first in the tab order: the focus starts there.
    auto *scope = add<QGroupBox>(QStringLiteral("Frame1"), 120, 660, 6180, 1320);
    scope->setTitle(QStringLiteral("Employees"));
    auto *code = addAt<QLineEdit>(QStringLiteral("txtClass"), 0, 240, 800, 1300, 315, scope);
    code->setMaxLength(10);
    auto *name = addAt<QLineEdit>(QStringLiteral("txtClass"), 1, 1600, 800, 3840, 315, scope);
    // Output only: the name belongs to the code in box 0, so it can be neither typed nor reached
    // with Tab.
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 5500, 800, 440, 315, scope);
    find->setToolTip(QStringLiteral("Find a classification"));
    find->setFocusPolicy(Qt::NoFocus);
    // Browsing has to work while the code box holds an unknown code, so this button does not set
    // off that box's check. Cancel below is exempt for the same reason.
    setCausesValidation(find, false);

    auto *frame2 = add<QGroupBox>(QStringLiteral("Frame2"), 120, 2100, 6180, 780);
    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral("Report Period"), 240, 330, 1300, 285, frame2);
    auto *first = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 0, 1600, 300, 1740, 315, frame2);
    QList<QDateEdit *> dates{first};
    // Without a period, picker 1 and its "to" label are never created.
    if (m_period) {
        addAt<QLabel>(QStringLiteral("Label1"), 2, QStringLiteral("to"), 3480, 330, 300, 285, frame2);
        dates << addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 1, 3860, 300, 1740, 315, frame2);
    }
    for (QDateEdit *d : dates) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }

    auto *ok = addAt<QPushButton>(QStringLiteral("cmdOptions"), 0, QStringLiteral("&OK    "), 3480, 3060, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOptions"), 1, QStringLiteral("&Cancel"), 4920, 3060, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);

    auto *all = addAt<QRadioButton>(QStringLiteral("optOptions"), 0, QStringLiteral("All Employees"), 240, 360, 2200,
                                    285, scope);
    // Starting with this option checked agrees with the class box and its find button, which are
    // enabled when created.
    addAt<QRadioButton>(QStringLiteral("optOptions"), 1, QStringLiteral("Specific Classification"), 2520, 360, 2900,
                        285, scope)
        ->setChecked(true);
    // Choosing every employee never stops at a code that fails its check.
    setCausesValidation(all, false);

    onKeyPress(dtpPeriod, [this](int Index, int &KeyAscii) {
        if (KeyAscii != 13)
            return;
        // Clearing the key uses the Enter up, so it is not handled a second time once the focus
        // has moved.
        KeyAscii = 0;
        if (QWidget *next = nextField(dtpPeriod(Index)))
            SetFocus(next);
    });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
    onValidate(txtClass, [this](int, bool &Cancel) { txtClass_Validate(Cancel); });
    onClick(cmdFind, [this] { BrowseCode(*this, txtClass(0), true); });
    onClick(cmdOptions, [this](int Index) {
        if (Index == 0)
            Print();
        else
            unload();
    });
}

void EmployeeReportWindow::Form_Load()
{
    // The server's date is read once, so both pickers get the same day and limit even if midnight
    // passes in between.
    const QDate today = ServerToday();
    for (int i = 0; i < (m_period ? 2 : 1); ++i) {
        dtpPeriod(i)->setMaximumDate(today);
        dtpPeriod(i)->setDate(today);
    }
}

bool EmployeeReportWindow::allEmployees() const
{
    // A report should ask this before it uses the class code, since a code typed earlier stays in
    // the box after the switch to all employees.
    return optOptions(0)->isChecked();
}

QString EmployeeReportWindow::pickedDate(int Index) const
{
    // Index 1 is valid only in a window built with a period.
    return Mdy(dtpPeriod(Index)->date());
}

void EmployeeReportWindow::optOptions_Click(int Index)
{
    // The class boxes keep their texts either way.
    const bool specific = Index == 1;
    // Enabling comes before SetFocus because a disabled box cannot take the focus.
    setEnabled(txtClass(0), specific);
    setEnabled(cmdFind, specific);
    if (specific)
        SetFocus(txtClass(0));
}

void EmployeeReportWindow::txtClass_Validate(bool &Cancel)
{
    // Cancel is handed on by reference, so the outcome of the check decides whether the box may be
    // left.
    CheckCodePair(txtClass(0), txtClass(1),
                  {Lookup::BusinessClass, false, QStringLiteral("Account Code does not exist...")}, Cancel);
}

void EmployeeReportWindow::printReport(const QString &templateName, const QVariantList &params, const QString &caption)
{
    ReportRun run;
    run.templateName = templateName;
    run.params = params;
    run.caption = caption;
    RunReport(*this, run);
}
