/*
 * Collects a company account and, if wanted, one invoice number, then runs the unpaid-bills report
 * for them. The two options decide how the boxes are filled: by the account lookup, or by the
 * invoice-reprint window, which returns account and invoice together. cmdAccountOK_Click() does
 * not look at the options, only at the text in the boxes, so the option handlers must keep those
 * boxes true to the choice.
 */
#include "reports/additional/frmUnpaidbyInvoice.h"

#include "app/AppGlobals.h"
#include "invoicing/frmInvoiceReprinting.h"
#include "platform/forms/Controls.h"
#include "reports/common/ReportWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;

frmUnpaidbyInvoice::frmUnpaidbyInvoice() { setKeyRules(EntryKeys | TextAndButtonsOnly); }

void frmUnpaidbyInvoice::build()
{
    setCaption(QStringLiteral("Unpaid Bills "));
    setClientSize(6300, 2700);
    add<QRadioButton>(QStringLiteral("optAll"), QStringLiteral("All"), 1680, 180, 1200, 285)->setChecked(true);
    add<QRadioButton>(QStringLiteral("optByInvoice"), QStringLiteral("by Invoice"), 3120, 180, 1600, 285);
    add<QLabel>(QStringLiteral("lblCompany"), QStringLiteral("Company"), 120, 660, 1500, 285);
    add<QLineEdit>(QStringLiteral("txtAccountNum"), 1680, 630, 1140, 315);
    // The name box comes next in the tab order: Tab from the code lands on
    // a control that runs the code's check.
    auto *name = add<QLineEdit>(QStringLiteral("txtAccountName"), 2880, 630, 2760, 315);
    name->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 5700, 630, 420, 315);
    find->setToolTip(QStringLiteral("Find a company"));
    add<QLabel>(QStringLiteral("lblInvoice"), QStringLiteral("Invoice Number"), 120, 1110, 1500, 285);
    // Greyed to match the preset "All"; optByInvoice_Click() opens it.
    add<QLineEdit>(QStringLiteral("txtInvoice"), 1680, 1080, 1800, 315)->setEnabled(false);
    auto *ok = add<QPushButton>(QStringLiteral("cmdAccountOK"), QStringLiteral("&OK"), 3300, 1920, 1380, 480);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdAccountCancel"), QStringLiteral("&Cancel"), 4740, 1920, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    // The lookup and Cancel must work while the account box holds a code that would fail its
    // check, so neither sets that check off.
    setCausesValidation(find, false);
    setCausesValidation(cancel, false);

    onClick(optAll, [this] { optAll_Click(); });
    onClick(optByInvoice, [this] { optByInvoice_Click(); });
    onClick(cmdFind, [this] { reportkit::BrowseCode(*this, txtAccountNum, false); });
    onValidate(txtAccountNum, [this](bool &Cancel) {
        reportkit::CheckCodePair(txtAccountNum, txtAccountName,
                                 {reportkit::Lookup::Company, true, QStringLiteral("Account Code does not exist...")},
                                 Cancel);
    });
    onClick(cmdAccountOK, [this] { cmdAccountOK_Click(); });
    onClick(cmdAccountCancel, [this] { unload(); });
}

void frmUnpaidbyInvoice::optAll_Click()
{
    // "All" means every statement: a number left in the box would print one.
    setText(txtInvoice, QString(), Events::Suppress);
    // The reverse of optByInvoice_Click(): the account is looked up here again, so its button
    // opens as the invoice box closes.
    setEnabled(txtInvoice, false);
    setEnabled(cmdFind, true);
}

void frmUnpaidbyInvoice::optByInvoice_Click()
{
    setEnabled(txtInvoice, true);
    // The account comes with the picked invoice, so its own lookup is closed meanwhile.
    setEnabled(cmdFind, false);
    auto &picker = get<frmInvoiceReprinting>();
    picker.ReportType = QStringLiteral("UNPAID BILLS");
    // The picker keeps its last choice: cleared first, so a close without a
    // choice leaves the boxes as they were.
    picker.InvoiceNum.clear();
    picker.AccountNum.clear();
    picker.AccountName.clear();
    picker.showModal();
    // The invoice number alone tells whether a choice was made. Without one, "by Invoice" stays
    // chosen and the invoice box stays open for typing.
    if (picker.InvoiceNum.isEmpty())
        return;
    // Filled without raising the boxes' events, since the three values come from one choice and
    // belong together.
    setText(txtAccountNum, picker.AccountNum, Events::Suppress);
    setText(txtAccountName, picker.AccountName, Events::Suppress);
    setText(txtInvoice, picker.InvoiceNum, Events::Suppress);
}

void frmUnpaidbyInvoice::cmdAccountOK_Click()
{
    reportkit::ReportRun run;
    run.templateName = QStringLiteral("UnpaidBillsInvoice.rpt");
    // An empty invoice number stands for every statement of the account, which is why
    // optAll_Click() clears that box. Codes are trimmed, so " 1001 " is sent as "1001"; the name
    // goes as shown. The values carry no names, so keep their order.
    run.params = {Text(txtAccountNum).trimmed(), Text(txtInvoice).trimmed(), Company, Address1, Text(txtAccountName)};
    run.closesWindow = true;
    run.exportOffer = reportkit::ExportOffer::EveryClientFile;
    run.caption = QStringLiteral("Summary of Unpaid Bills");
    reportkit::RunReport(*this, run);
}
