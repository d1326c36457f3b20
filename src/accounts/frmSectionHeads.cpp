#include "accounts/frmSectionHeads.h"

frmSectionHeads::frmSectionHeads()
    : SectionHeadsDesign({QStringLiteral("Section Heads"), QStringLiteral("List of Section Heads"),
                          QStringLiteral(" Title"), QStringLiteral("Billing..sp_Zeva_LoadSectionHeads"),
                          QStringLiteral("Select * from Build_File..tbCoSectionHead where code = '%1'"),
                          QStringLiteral("Billing..sp_ZEVA_UpdateSectionHeads")})
{
}
