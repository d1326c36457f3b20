/*
 * Builds the commands that post an assessment line or allocate a receipt, and the reference number
 * that ties lines to a doctor's month. Nothing is run here: the caller executes what is returned.
 */
#include "rentals/RentalCommands.h"

#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QStringList>

namespace rentals {

ProcCall saveCommand(const QString &procedure, const Line &l, const QString &user)
{
    ProcCall c(procedure, {l.hospNum, l.idNum, l.occupant, l.refNum, l.revenue.trimmed(), l.period, user, l.amount});
    // Arguments are positional: eight without a quantity, and the quantity must come ninth and
    // last.
    if (l.quantity)
        c.arg(*l.quantity);
    return c;
}

QString referenceNumber(const QString &doctor, const QDate &period)
{
    // Doctor 12 in December 2024 gives 121224R, doctor 121 in February 2024 gives 1210224R.
    return doctor.trimmed() + period.toString(QStringLiteral("MMyy")) + u'R';
}

Statement paymentCommand(const QString &receipt, const QString &assessment, const QString &revenue)
{
    // Values fill the question marks in order, so the receipt is passed twice: to be stored, and
    // for the check that it is on file.
    if (revenue == QLatin1String("28"))
        return Statement("Update Billing..tbCashassessment set ORNumber = ?, RecordStatus = '1', isPartial = 1 "
                         "where Refnum = ? and RevenueID in ('28','WT') and isnull(ORNumber,'') = '' and "
                         "isnull(RecordStatus,'') not in ('R','F') and exists (select 1 from "
                         "Billing..tbCashORMaster where Refnum = ?)",
                         {receipt, assessment, receipt});
    return Statement("Update Billing..tbCashassessment set ORNumber = ?, RecordStatus = '1', isPartial = 1 "
                     "where Refnum = ? and RevenueID = ? and isnull(ORNumber,'') = '' and "
                     "isnull(RecordStatus,'') not in ('R','F') and exists (select 1 from "
                     "Billing..tbCashORMaster where Refnum = ?)",
                     {receipt, assessment, revenue, receipt});
}

} // namespace rentals
