#include "accounts/frmCollectors.h"

frmCollectors::frmCollectors()
    : SectionHeadsDesign({QStringLiteral("List of Collectors"), QStringLiteral("List of Collectors"),
                          QStringLiteral(" Short Name"), QStringLiteral("Billing..sp_Zeva_LoadCollectors"),
                          QStringLiteral("Select * from Billing..tbCashCollector where CollectorID = '%1'"),
                          QStringLiteral("Billing..sp_ZEVA_UpdateCollectors")})
{
}
