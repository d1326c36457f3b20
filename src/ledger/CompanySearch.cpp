/*
 * Looks up companies, business classes and section heads for the code boxes of the statement
 * windows. The box's text goes to one shared clsSearch object, whose result fields are read
 * straight after the search and written back as a pair of code and name. FillCodePair does this
 * for the three kinds without a message; CheckAccountBox puts the numeric shortcut before it and
 * the message after it.
 */
#include "ledger/CompanySearch.h"

#include "platform/components/billing/clsBilling.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Numeric.h"

#include <QLineEdit>

namespace ledger {

billing::clsSearch &CompanySearch()
{
    if (BillingServer)
        return BillingServer->clsSearch;
    static std::shared_ptr<db::Connection> ref;
    static billing::clsSearch own(&ref);
    // own is built once, on the address of ref, while ref itself is renewed at each call, so a
    // shared connection replaced since then is the one found there.
    ref = SharedConnectionPtr();
    return own;
}

bool FillCodePair(CodeKind kind, QLineEdit *code, QLineEdit *name, QString *title)
{
    using forms::Events;
    billing::clsSearch &s = CompanySearch();
    const QString text = forms::Text(code).trimmed();
    bool found = false;
    QString foundCode, foundName;
    switch (kind) {
    case CodeKind::Company:
        found = s.SearchCompany(text);
        foundCode = s.CompanyCode;
        foundName = s.CompanyName;
        break;
    case CodeKind::BusinessClass:
        found = s.SearchBusinessClass(text);
        foundCode = s.BusinessClassCode;
        foundName = s.BusinessClass;
        break;
    case CodeKind::SectionHead:
        found = s.SearchSectionHead(text);
        foundCode = s.ResultCode;
        foundName = s.SectionHead;
        break;
    }
    forms::setText(code, found ? foundCode : QString(), Events::Suppress);
    forms::setText(name, found ? foundName : QString(), Events::Suppress);
    if (title)
        *title = found ? s.SectionHeadTitle : QString();
    return found;
}

bool CheckAccountBox(CodeKind kind, QLineEdit *code, QLineEdit *name)
{
    // A numeric text passes without a search, so the name box keeps what it had.
    if (IsNumeric(forms::Text(code)))
        return true;
    if (FillCodePair(kind, code, name))
        return true;
    forms::MsgBox(kind == CodeKind::BusinessClass ? QStringLiteral("Business Code does not exist...")
                                                  : QStringLiteral("Account Code does not exist..."),
                  forms::Icon::Critical);
    return false;
}

} // namespace ledger
