#include "ledger/CompanySearch.h"

#include "app/SharedConnection.h"
#include "platform/components/billing/clsBilling.h"
#include "platform/components/registry/Components.h"

namespace ledger {

billing::clsSearch &CompanySearch()
{
    if (BillingServer)
        return BillingServer->clsSearch;
    static std::shared_ptr<db::Connection> ref;
    static billing::clsSearch own(&ref);
    ref = SharedConnectionPtr();
    return own;
}

} // namespace ledger
