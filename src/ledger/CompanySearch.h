#pragma once
// The company picker of the statement windows: the billing component's
// search when the program made one, else one of our own over the shared
// connection (windows opened without a login, as the tests do).

namespace billing {
class clsSearch;
}

namespace ledger {
billing::clsSearch &CompanySearch();
}
