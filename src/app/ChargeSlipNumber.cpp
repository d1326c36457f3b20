/*
 * Draws a number by reading the counter row, writing it back one higher and wrapping the result in
 * the client's prefix and suffix. Reading and writing share one transaction, so a failed write
 * gives no number.
 */
#include "app/ChargeSlipNumber.h"

#include "app/AppGlobals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/ProcCall.h"

QString DrawChargeSlipNumber(std::int16_t Kind, db::Connection &connection)
{
    const QString counter = connection.transaction([&] {
        // Without a row, or with a null counter, numbering starts at 1; a stored 41 gives 42,
        // returned as "C42AR".
        qlonglong next = 1;
        bool create = false;
        {
            // The block closes the recordset before the same connection writes.
            db::Recordset rs = connection.execute("select * from BILLING..tbBillChargeSlip");
            if (rs.eof())
                create = true;
            else if (!rs.isNull(QStringLiteral("LastChargeSlipNumber")))
                next = rs.value(QStringLiteral("LastChargeSlipNumber")).toLongLong() + 1;
        }
        const QString text = QString::number(next);
        if (create)
            connection.execute(Statement("INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( ? )", {next}));
        else
            connection.execute(Statement("UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = ? ", {next}));
        return text;
    });
    if (ClientName == QLatin1String("TQZWNK"))
        return (Kind == 0 ? QStringLiteral("B") : QStringLiteral("PK")) + counter;
    return QStringLiteral("C") + counter + QStringLiteral("AR");
}
