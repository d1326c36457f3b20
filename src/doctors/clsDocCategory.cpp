/*
 * Supplies the shared look-up record with its category query, passing the code as a bound
 * parameter.
 */
#include "doctors/clsDocCategory.h"

#include "platform/runtime/TextFunctions.h"

clsDocCategory::clsDocCategory() : clsCodeEntity(3, &clsDocCategory::loadQuery, "CategoryID", "Category") {}

Statement clsDocCategory::loadQuery(const QString &CategoryCode)
{
    return Statement("Select CategoryID, Category From Build_File..tbCoDocCategory Where CategoryID = ?", {CategoryCode});
}
