#include "rentals/clsDoctor.h"

#include "platform/runtime/TextFunctions.h"

clsDoctor::clsDoctor() : clsCodeEntity(1, &clsDoctor::loadQuery, "DoctorID", "DoctorName") {}

QString clsDoctor::loadQuery(const QString &Code)
{
    return QStringLiteral("Select DoctorID, isnull(LastName,'') + ', ' + isnull(FirstName,'') +  ' ' + "
                          "isnull(MiddleName, '') as DoctorName From Build_File..tbCoDoctor Where DoctorID = '")
           + SqlQuote(Code) + QStringLiteral("'");
}
