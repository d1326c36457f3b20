/*
 * Gives the base class its query and the two result columns to read; the alias DoctorName must
 * match the constructor's name.
 */
#include "rentals/clsDoctor.h"

#include "platform/runtime/TextFunctions.h"

clsDoctor::clsDoctor() : clsCodeEntity(1, &clsDoctor::loadQuery, "DoctorID", "DoctorName") {}

Statement clsDoctor::loadQuery(const QString &Code)
{
    return Statement("Select DoctorID, isnull(LastName,'') + ', ' + isnull(FirstName,'') +  ' ' + "
                     "isnull(MiddleName, '') as DoctorName From Build_File..tbCoDoctor Where DoctorID = ?",
                     {Code});
}
