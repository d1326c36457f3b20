#include "doctors/clsDocCategory.h"

#include "platform/runtime/TextFunctions.h"

clsDocCategory::clsDocCategory() : clsCodeEntity(3, &clsDocCategory::loadQuery, "CategoryID", "Category") {}

QString clsDocCategory::loadQuery(const QString &CategoryCode)
{
    return QStringLiteral("Select CategoryID, Category From Build_File..tbCoDocCategory Where CategoryID = '")
           + SqlQuote(CategoryCode) + QStringLiteral("'");
}
