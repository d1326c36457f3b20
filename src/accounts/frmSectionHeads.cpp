/*
 * Configures SectionHeadsDesign with titles, a list procedure, a select by code and an update
 * procedure; the base supplies the behaviour.
 */
#include "accounts/frmSectionHeads.h"

frmSectionHeads::frmSectionHeads()
    : SectionHeadsDesign({QStringLiteral("Section Heads"), QStringLiteral("List of Section Heads"),
                          QStringLiteral(" Title"), "Billing..sp_Zeva_LoadSectionHeads",
                          "Select * from Build_File..tbCoSectionHead where code = ?",
                          QStringLiteral("Billing..sp_ZEVA_UpdateSectionHeads")})
{
}
