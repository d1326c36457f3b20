/*
 * Lays out the account code box, find button and name box, and fills the pair from a search. The
 * find button does no search of its own: it runs the window's own txtAccount_Validate, which may
 * in turn call PickAccount.
 */
#include "invoicing/InvoiceAccountForm.h"

#include "app/AppGlobals.h"
#include "ledger/CompanySearch.h"
#include "platform/components/billing/clsBilling.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QLabel>

using namespace forms;

void InvoiceAccountForm::addAccountBoxes(const QString &label, const QString &caption, int top, int codeLeft)
{
    // The label ends 60 units before the code box: with codeLeft 1980 it runs from 120 to 1920.
    add<QLabel>(label, caption, 120, top + 30, codeLeft - 180, 285);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, codeLeft, top, 1800, 330);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), codeLeft + 1860, top - 15, 420, 360);
    find->setToolTip(QStringLiteral("Search"));
    setBrowseButton(find);
    onClick(find, [this] { cmdFind_Click(); });
    auto *name = addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, codeLeft + 2340, top, 5400, 330);
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
}

bool InvoiceAccountForm::PickAccount(const QString &text, bool businessClass)
{
    // The search object is returned by reference and keeps its result in fields, so they are read
    // right after the call. The businessClass flag must choose the same kind of search and fields.
    billing::clsSearch &s = ledger::CompanySearch();
    if (businessClass ? s.SearchBusinessClass(text.trimmed()) : s.SearchCompany(text.trimmed())) {
        setText(txtAccount(0), businessClass ? s.BusinessClassCode : s.CompanyCode, Events::Suppress);
        setText(txtAccount(1), businessClass ? s.BusinessClass : s.CompanyName, Events::Suppress);
        return true;
    }
    setText(txtAccount(0), QString(), Events::Suppress);
    setText(txtAccount(1), QString(), Events::Suppress);
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    return false;
}

void InvoiceAccountForm::cmdFind_Click()
{
    RunBrowseLookup([this] {
        SetFocus(txtAccount(0));
        bool cancel = false;
        // The cancel result is not needed, as the focus was moved to the code box beforehand.
        txtAccount_Validate(0, cancel);
    });
}
