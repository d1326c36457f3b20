/*
 * Answers two questions about a revenue code: its department name, from a fixed table in memory,
 * and whether an exam item is locked, from a database query. The public class is no
 * ProcedureClass, so a small local subclass gives the second check its access to the stored
 * members.
 */
#include "dataaccess/clsTransactionValidations.h"

#include "dataaccess/ProcedureClass.h"
#include "platform/runtime/TextFunctions.h"

#include <QHash>

namespace {
class ValidationQueries : public ProcedureClass {
public:
    // The name passed on is that of the public class, not of this helper.
    ValidationQueries() : ProcedureClass("clsTransactionValidations", &SearchRecordset) {}
};
} // namespace

QString clsTransactionValidations::ReturnRevenueCenterName(const QString &RevenueID) const
{
    // Built on the first call; the keys are upper-case because the look-up passes the code through
    // UpperTrim.
    static const QHash<QString, QString> names = {
        {QStringLiteral("LB"), QStringLiteral("LABORATORY DEPARTMENT")},
        {QStringLiteral("XR"), QStringLiteral("XRAY DEPARTMENT")},
        {QStringLiteral("PT"), QStringLiteral("PHYSICAL THERAPY DEPARTMENT")},
        {QStringLiteral("CT"), QStringLiteral("CT-SCAN DEPARTMENT")},
        {QStringLiteral("PA"), QStringLiteral("PULMONARY DEPARTMENT")},
        {QStringLiteral("HS"), QStringLiteral("HEART STATION DEPARTMENT")},
        {QStringLiteral("US"), QStringLiteral("ULTRASCAN DEPARTMENT")},
        {QStringLiteral("NU"), QStringLiteral("NUCLEAR MEDICINE DEPARTMENT")},
        {QStringLiteral("AU"), QStringLiteral("AUDIOMETRY DEPARTMENT")},
    };
    return names.value(UpperTrim(RevenueID));
}

bool clsTransactionValidations::ReturnExamLocking(const QString &strParamRevenueID,
                                                  const QString &strParamItemID) const
{
    ValidationQueries queries;
    return queries.Value(QStringLiteral("ReturnExamLocking"), {strParamRevenueID, strParamItemID}).toString()
        == QLatin1String("Y");
}
