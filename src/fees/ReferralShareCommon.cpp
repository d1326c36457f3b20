/*
 * Formats dates and looks up a business class name over the caller's connection; a blank code is
 * answered without a query, and a missing row gives an empty text.
 */
#include "fees/ReferralShareCommon.h"

#include "platform/db/Connection.h"
#include "platform/runtime/ProcCall.h"

namespace fees {

QString ReportDate(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

QString BusinessClassName(db::Connection &connection, const QString &code)
{
    if (code.trimmed().isEmpty())
        return QString();
    db::Recordset rs =
        connection.execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_GetBusinessClassName"), {code.trimmed()}));
    return rs.eof() ? QString() : rs.text(QStringLiteral("Classification"));
}

} // namespace fees
