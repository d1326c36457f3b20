// Scalar functions the program reads in a SELECT without FROM: the payer's
// HMO letter, the senior-citizen flag, a visit's invoice and a user's name.

#include "server/procs/store/ProcArgs.h"
#include "server/procs/shell/ShellProcs.h"
#include "server/procs/store/LedgerStore.h"


namespace srv::shell {

using namespace srv::store;

namespace {

// The visit's own payer, else the receivable record's.
QString payerOf(ProcContext &ctx, const Visit &visit)
{
    const QString own = visit.accountNum.trimmed();
    if (!own.isEmpty())
        return own;
    return scalar(ctx, QStringLiteral("SELECT AccountNum FROM Billing__tbZevaMaster WHERE IDNum = ?"), {visit.idNum})
        .toString()
        .trimmed();
}

// Billing.dbo.fn_IsHMO('<IDNum>'): 'Y' when the visit's account is an HMO, else 'N'.
QVariant fnIsHMO(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    const QString account = payerOf(ctx, visit);
    if (account.isEmpty())
        return QStringLiteral("N");
    const QVariant type =
        scalar(ctx, QStringLiteral("SELECT AccountType FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account});
    return type.toString().trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                                            : QStringLiteral("N");
}

// billing.dbo.fn_CheckIfSeniorCitizen('<IDNum>'): 1 when the visit counts as
// a senior citizen's (store::countsAsSenior), else 0.
QVariant fnCheckIfSeniorCitizen(ProcContext &ctx, const QVariantList &a)
{
    return countsAsSenior(ctx, findVisit(ctx, trimmed(a, 0))) ? 1 : 0;
}

// Billing.dbo.fn_GetInvoiceNumber('<IDNum>'): the newest invoice not
// cancelled that lists the visit, whatever its account; '' when none.
QVariant fnGetInvoiceNumber(ProcContext &ctx, const QVariantList &a)
{
    const QVariant n = scalar(
        ctx,
        QStringLiteral("SELECT m.InvoiceNumber FROM Billing__tbZevaInvoiceDetail d "
                       "JOIN Billing__tbZevaInvoiceMaster m ON m.InvoiceNumber = d.InvoiceNumber "
                       "WHERE d.IDNum = ? AND coalesce(m.Status, '') <> 'C' "
                       "ORDER BY m.InvoiceDate DESC, m.InvoiceNumber DESC LIMIT 1"),
        {trimmed(a, 0)});
    return n.isNull() ? QVariant(QString()) : QVariant(n.toString());
}

// Billing.dbo.fncGetUserName('<code>'): "LAST, FIRST M." or '' for an unknown code.
QVariant fncGetUserName(ProcContext &ctx, const QVariantList &a)
{
    const QString code = trimmed(a, 0);
    return code.isEmpty() ? QString() : employeeName(ctx, code);
}

} // namespace

void registerFunctionProcedures()
{
    const QString b = QStringLiteral("Billing");
    registerFunction(b, QStringLiteral("fn_IsHMO"), fnIsHMO);
    registerFunction(b, QStringLiteral("fn_CheckIfSeniorCitizen"), fnCheckIfSeniorCitizen);
    registerFunction(b, QStringLiteral("fn_GetInvoiceNumber"), fnGetInvoiceNumber);
    registerFunction(b, QStringLiteral("fncGetUserName"), fncGetUserName);
}

} // namespace srv::shell
