/*
 * Gives the base class its query and result column names; ItemName must stay the same in both
 * places.
 */
#include "rentals/clsRevenue.h"

#include "platform/runtime/TextFunctions.h"

clsRevenue::clsRevenue() : clsCodeEntity(2, &clsRevenue::loadQuery, "RevenueID", "ItemName") {}

Statement clsRevenue::loadQuery(const QString &Code)
{
    return Statement("Select RevenueID, isnull(ItemName,'') as ItemName From Build_File..tbCoRevenueCode "
                     "Where RevenueID = ?",
                     {Code});
}
