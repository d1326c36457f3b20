#include "rentals/RentalCommands.h"

#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QStringList>

namespace rentals {

namespace {
QString quoted(const QString &s) { return u'\'' + SqlQuote(s) + u'\''; }
} // namespace

QString saveCommand(const QString &procedure, const Line &l, const QString &user)
{
    ProcCall c(procedure, {l.hospNum, l.idNum, l.occupant, l.refNum, l.revenue.trimmed(), l.period, user, l.amount});
    if (l.quantity)
        c.arg(*l.quantity);
    return c;
}

QString referenceNumber(const QString &doctor, const QDate &period)
{
    return doctor.trimmed() + period.toString(QStringLiteral("MMyy")) + u'R';
}

QString paymentCommand(const QString &receipt, const QString &assessment, const QString &revenue)
{
    const QString lines = revenue == QLatin1String("28")
                              ? QStringLiteral(" and RevenueID in ('28','WT')")
                              : QStringLiteral(" and RevenueID = ") + quoted(revenue);
    return QStringLiteral("Update Billing..tbCashassessment set ORNumber = ") + quoted(receipt)
           + QStringLiteral(", RecordStatus = '1', isPartial = 1 where Refnum = ") + quoted(assessment) + lines
           + QStringLiteral(" and isnull(ORNumber,'') = '' and isnull(RecordStatus,'') not in ('R','F')"
                            " and exists (select 1 from Billing..tbCashORMaster where Refnum = ")
           + quoted(receipt) + QStringLiteral(")");
}

} // namespace rentals
