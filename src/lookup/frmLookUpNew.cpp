/*
 * Builds the SELECT for a picker from a fixed base, one condition on the search text and a sort
 * order.
 */
#include "lookup/frmLookUpNew.h"

#include "platform/runtime/TextFunctions.h"

#include <QRegularExpression>

QString frmLookUpNew::lookupStatement(int lookupType, const QString &search)
{
    struct Kind {
        const char *base, *codeColumn, *nameColumn, *order;
    };
    // The order matters: type 1 reads entry 0, type 3 entry 2.
    static const Kind kinds[] = {
        {"Select isnull(LastName,'') + ', ' + isnull(FirstName,'') + isnull(MiddleName, '') as "
         "DoctorName, DoctorID as Code From Build_File..tbCoDoctor",
         "DoctorID", "LastName", " ORDER by LastName"},
        {"Select isnull(ItemName,'') as ItemName, RevenueID as Code From Build_File..tbCoRevenueCode",
         "RevenueID", "ItemName", " ORDER by ItemName"},
        {"Select isnull(Category,'') as ItemName, CategoryID as Code From Build_File..tbCoDocCategory",
         "CategoryID", "Category", " ORDER by Category"},
    };
    if (lookupType < 1 || lookupType > 3)
        return QString();
    const Kind &k = kinds[lookupType - 1];
    const QString t = SqlQuote(UpperTrim(search));
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    QString sql = QString::fromLatin1(k.base);
    // A number is matched exactly against the code, other text as the start of the name: for type
    // 2, "450" gives RevenueID = '450' and "lab" gives ItemName Like 'LAB%'. Empty text gives Like
    // '%', which drops only rows whose name is null.
    if (number.match(search).hasMatch())
        sql += QStringLiteral(" Where %1 = '%2'").arg(QLatin1String(k.codeColumn), t);
    else
        sql += QStringLiteral(" Where %1 Like '%2%'").arg(QLatin1String(k.nameColumn), t);
    return sql + QLatin1String(k.order);
}
