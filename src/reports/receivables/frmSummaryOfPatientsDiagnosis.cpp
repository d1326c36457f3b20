/*
 * Asks for a month and an optional company account, then runs one report over the whole of that
 * month. The account box is checked on leaving it: blank stands for every account, a
 * numeric-looking code passes as typed, and anything else must be found by the company search,
 * which also supplies the name. OK reduces the chosen date to the first and last day of its month.
 */
#include "reports/receivables/frmSummaryOfPatientsDiagnosis.h"

#include "app/AppGlobals.h"
#include "ledger/CompanySearch.h"
#include "platform/components/billing/clsBilling.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Numeric.h"
#include "reports/common/ReportWindow.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;
using namespace reportkit;

namespace {
const QString kTitle = QStringLiteral("Monthly Summary of Patients With Diagnosis");
}

frmSummaryOfPatientsDiagnosis::frmSummaryOfPatientsDiagnosis() { setKeyRules(EntryKeys); }

// Steps back by the day number less one: for the 17th it adds 1 - 17 = -16 days and lands on the
// 1st.
QDate frmSummaryOfPatientsDiagnosis::FirstDayOfMonth(const QDate &day) { return day.addDays(1 - day.day()); }

QDate frmSummaryOfPatientsDiagnosis::LastDayOfMonth(const QDate &day)
{
    // Going through the first of the next month copes with months of any length: 10 February 2024
    // gives 1 February, then 1 March, then 29 February.
    return FirstDayOfMonth(day).addMonths(1).addDays(-1);
}

void frmSummaryOfPatientsDiagnosis::build()
{
    setCaption(kTitle);
    setClientSize(8400, 2880);
    addShadowedTitle(kTitle, 120, 60, 8160, 420, 14);

    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral("Account #:"), 240, 810, 1200, 285);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 1440, 780, 1300, 315)->setMaxLength(15);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 2800, 780, 4980, 315)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 7840, 780, 420, 315);
    setCausesValidation(find, false);
    addAt<QLabel>(QStringLiteral("Label1"), 1, QStringLiteral("Month:"), 240, 1290, 1200, 285);
    auto *month = add<QDateEdit>(QStringLiteral("dtpReportDate"), 1440, 1260, 1300, 315);
    // Only month and year are displayed, but the box still holds a full date, so its day must not
    // be used directly.
    month->setDisplayFormat(QStringLiteral("MM/yyyy"));
    month->setCalendarPopup(true);

    auto *ok = addAt<QPushButton>(QStringLiteral("cmdOptions"), 0, QStringLiteral("&OK"), 5580, 2160, 1260, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOptions"), 1, QStringLiteral("&Cancel"), 7000, 2160, 1260, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);

    EnterMovesOn(*this, month);
    onValidate(txtAccount, [this](int, bool &Cancel) { txtAccount_Validate(Cancel); });
    onClick(cmdFind, [this] { BrowseCode(*this, txtAccount(0), false); });
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
}

void frmSummaryOfPatientsDiagnosis::Form_Load() { dtpReportDate->setDate(QDate::currentDate()); }

void frmSummaryOfPatientsDiagnosis::txtAccount_Validate(bool &Cancel)
{
    const QString text = Text(txtAccount(0));
    // No account is a choice of its own: every account.
    if (text.trimmed().isEmpty()) {
        ClearCodePair(txtAccount(0), txtAccount(1));
        return;
    }
    // A code of five characters or more that starts with digits is taken as
    // typed; the name box keeps what it holds.
    if (text.size() > 4 && IsNumeric(text.left(6)))
        return;
    // Reached by codes of up to four characters and by longer ones whose first six characters are
    // not a number: "1234" and "C0012" are searched, "12345" is not.
    billing::clsSearch &search = ledger::CompanySearch();
    if (search.SearchCompany(text.trimmed())) {
        // The stored code replaces what was typed, with events suppressed so that the program's
        // own writing does not set off the boxes' handlers.
        setText(txtAccount(0), search.CompanyCode, Events::Suppress);
        setText(txtAccount(1), search.CompanyName, Events::Suppress);
        return;
    }
    setText(txtAccount(0), QString(), Events::Suppress);
    setText(txtAccount(1), QString(), Events::Suppress);
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    // Refuses the entry after both boxes have been emptied, so no name of an earlier account
    // remains beside it.
    Cancel = true;
}

void frmSummaryOfPatientsDiagnosis::cmdOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    const QDate day = dtpReportDate->date();
    ReportRun run;
    run.templateName = QStringLiteral("SummaryOfPatientWithDiagnosis.rpt");
    // A blank account goes through as an empty string, in its usual third position.
    run.params = {Mdy(FirstDayOfMonth(day)), Mdy(LastDayOfMonth(day)), Text(txtAccount(0)).trimmed(), Address1};
    run.caption = kTitle;
    RunReport(*this, run);
}
