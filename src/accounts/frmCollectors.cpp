/*
 * Hands the base form its captions, the procedures that load and update the collectors, and the
 * query that reads one by CollectorID.
 */
#include "accounts/frmCollectors.h"

frmCollectors::frmCollectors()
    : SectionHeadsDesign({QStringLiteral("List of Collectors"), QStringLiteral("List of Collectors"),
                          QStringLiteral(" Short Name"), "Billing..sp_Zeva_LoadCollectors",
                          "Select * from Billing..tbCashCollector where CollectorID = ?",
                          QStringLiteral("Billing..sp_ZEVA_UpdateCollectors")})
{
}
