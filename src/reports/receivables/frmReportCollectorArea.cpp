/*
 * Prints the collectors' schedule for a period, a zone and a lowest balance. The barangay and
 * balance boxes are checked as the user leaves them, and a failed check keeps the user there by
 * setting Cancel. A barangay that is found is replaced by its zone, so cmdOK_Click reads the zone
 * from the first box. The period is checked only at OK, before the parameters are put together.
 */
#include "reports/receivables/frmReportCollectorArea.h"

#include "app/AppGlobals.h"
#include "ledger/CompanySearch.h"
#include "platform/components/billing/clsBilling.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "reports/common/ReportWindow.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;
using namespace reportkit;

frmReportCollectorArea::frmReportCollectorArea() { setKeyRules(EntryKeys); }

void frmReportCollectorArea::build()
{
    const QString title = QStringLiteral("Collector's Assigned Area");
    setCaption(title);
    setClientSize(6600, 3000);
    addShadowedTitle(title, 120, 60, 6360);

    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral(" Report Period"), 120, 750, 1500, 285);
    auto *start = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 0, 1680, 720, 1700, 315);
    addAt<QLabel>(QStringLiteral("Label1"), 1, QStringLiteral("to"), 3440, 750, 300, 285)->setAlignment(Qt::AlignCenter);
    auto *end = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 1, 3800, 720, 1700, 315);
    for (QDateEdit *d : {start, end}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    addAt<QLabel>(QStringLiteral("Label1"), 2, QStringLiteral(" Barangay"), 120, 1230, 1500, 285);
    addAt<QLineEdit>(QStringLiteral("txtBarangay"), 0, 1680, 1200, 1400, 315);
    addAt<QLineEdit>(QStringLiteral("txtBarangay"), 1, 3140, 1200, 2880, 315)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6060, 1200, 420, 315);
    // The lookup skips validation; otherwise an unknown barangay would hold the user in the box
    // and the list that helps to find the right one could not be opened.
    setCausesValidation(find, false);
    addAt<QLabel>(QStringLiteral("Label1"), 3, QStringLiteral(" Balance Limit"), 120, 1710, 1500, 285);
    auto *limit = add<QLineEdit>(QStringLiteral("txtBalanceLimit"), 1680, 1680, 1700, 315);
    limit->setAlignment(Qt::AlignRight);
    // The limit of 15 counts every character typed, including thousands separators and the decimal
    // point.
    limit->setMaxLength(15);

    auto *ok = add<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 3780, 2340, 1260, 480);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 5220, 2340, 1260, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    // Without this, an unknown barangay or a limit that is not a number would keep the user from
    // cancelling.
    setCausesValidation(cancel, false);

    EnterMovesOn(*this, start);
    EnterMovesOn(*this, end);
    onValidate(txtBarangay, [this](int, bool &Cancel) { txtBarangay_Validate(Cancel); });
    onClick(cmdFind, [this] { BrowseCode(*this, txtBarangay(0), false); });
    // The limit typed stays when the user comes back to it; an empty field
    // starts at 0.
    onGotFocus(txtBalanceLimit, [this] {
        // Spaces alone count as empty. The event is suppressed because this is the form's own
        // change, not the user's.
        if (Text(txtBalanceLimit).trimmed().isEmpty())
            setText(txtBalanceLimit, QStringLiteral("0"), Events::Suppress);
        // The whole figure is selected, so the next key typed replaces it.
        txtBalanceLimit->setSelection(0, int(Text(txtBalanceLimit).size()));
    });
    onValidate(txtBalanceLimit, [this](bool &Cancel) { txtBalanceLimit_Validate(Cancel); });
    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

// Both ends of the period start at today.
void frmReportCollectorArea::Form_Load()
{
    const QDate today = QDate::currentDate();
    dtpPeriod(0)->setDate(today);
    dtpPeriod(1)->setDate(today);
}

// There are three outcomes: an empty box clears the pair and passes, an unknown barangay sets
// Cancel and leaves both boxes as they are, and a known one fills both from the search.
void frmReportCollectorArea::txtBarangay_Validate(bool &Cancel)
{
    // No barangay is a choice of its own: every zone.
    if (Text(txtBarangay(0)).trimmed().isEmpty()) {
        ClearCodePair(txtBarangay(0), txtBarangay(1));
        return;
    }
    // The search keeps its result in the object itself, so Zone and Barangay have to be read
    // before anything else searches with it.
    billing::clsSearch &search = ledger::CompanySearch();
    if (!search.SearchBarangay(Text(txtBarangay(0)).trimmed())) {
        Cancel = true;
        return;
    }
    // The typed text gives way to the zone, which is what the report filters by; the second box
    // only shows the barangay's name.
    setText(txtBarangay(0), search.Zone, Events::Suppress);
    setText(txtBarangay(1), search.Barangay, Events::Suppress);
}

// Refuses an empty box as well as text that is not an amount: "1,500" passes, "abc" brings the
// message and keeps the focus. The empty case is tested on its own, so it does not depend on how
// fromTyped reads an empty text.
void frmReportCollectorArea::txtBalanceLimit_Validate(bool &Cancel)
{
    const QString typed = Text(txtBalanceLimit);
    if (!typed.trimmed().isEmpty() && Currency::fromTyped(typed, QStringLiteral("Balance limit"), 4).ok())
        return;
    MsgBox(QStringLiteral("Please enter a numeric value!"), Icon::Critical, QStringLiteral("Warning"));
    Cancel = true;
}

// A period that fails its check ends the click with nothing printed and the entries left in place.
void frmReportCollectorArea::cmdOK_Click()
{
    const QDate start = dtpPeriod(0)->date(), end = dtpPeriod(1)->date();
    if (!CheckReportPeriod(start, end))
        return;
    // Thousands separators are part of the amount: "1,500" is 1500. It goes
    // to the template as plain decimal text, which its currency field reads
    // exactly.
    const Currency limit = Currency::fromTyped(Text(txtBalanceLimit), QStringLiteral("Balance limit"), 4).value;
    ReportRun run;
    run.templateName = QStringLiteral("CollectorsAssignedArea.rpt");
    // The order is start, end, zone, limit, address. An empty zone stands for every zone, and a
    // limit typed as "1,500" goes out without its comma.
    run.params = {Mdy(start), Mdy(end), Text(txtBarangay(0)).trimmed(), limit.toString(), Address1};
    run.caption = QStringLiteral("Schedule of Collection");
    RunReport(*this, run);
}
