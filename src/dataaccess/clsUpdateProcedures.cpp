/*
 * Advances a stored counter and reads the new value back as one transaction. TakeNextNumber writes
 * through this object and reads through SearchProcedures; an exception from either step leaves the
 * transaction body, so no number is returned.
 */
#include "dataaccess/clsUpdateProcedures.h"

#include "dataaccess/clsSearchProcedures.h"
#include "platform/db/SharedConnection.h"

clsUpdateProcedures &UpdateProcedures()
{
    static clsUpdateProcedures instance;
    return instance;
}

double clsUpdateProcedures::TakeNextNumber(const QString &counter)
{
    // Any other name is refused before the transaction starts.
    const bool endorsement = counter == u"Last_Endorsement_Number";
    if (!endorsement && counter != u"Last_Refund_Voucher_Number")
        throw db::Error(QStringLiteral("%1 is no counter.").arg(counter));
    db::Connection &connection = SharedConnection();
    return connection.transaction([&] {
        Write(counter);
        double number = 0;
        if (endorsement) {
            number = SearchProcedures().Value(counter).toDouble();
        } else {
            SharedRecordset &rs = SearchProcedures().Rows(counter);
            const CloseOnExit closing(rs);
            // With no row or several there is no single last number to hand out.
            if (rs.recordCount() != 1)
                throw db::Error(QStringLiteral("The refund-voucher counter holds %1 rows, not one.").arg(rs.recordCount()));
            number = rs.value(QStringLiteral("lastrvnum")).toDouble();
        }
        return number;
    });
}
