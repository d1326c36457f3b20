/*
 * Calls the billing procedure for one visit and reads its sums by column name from the first row.
 */
#include "tests/support/LedgerFigures.h"

#include "platform/db/SharedConnection.h"
#include "platform/runtime/ProcCall.h"

namespace testsupport {

LedgerFigures ledgerFigures(const QString &idNum)
{
    db::Recordset rs =
        SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill"), {idNum}));
    LedgerFigures f;
    // No row leaves found false and the sums unread, so check found before using balance().
    if (rs.eof())
        return f;
    auto c = [&rs](const char *name) { return Currency::fromVariant(rs.value(QString::fromLatin1(name))); };
    f.found = true;
    f.hospitalBill = c("HospitalBill");
    f.profFee = c("ProfFee");
    f.medicare = c("Medicare");
    f.totalPayment = c("TotalPayment");
    return f;
}

} // namespace testsupport
