// Scalar functions the program reads in a SELECT without FROM: the payer's
// HMO letter, the senior-citizen flag, a visit's invoice and a user's name.

#include "server/procs/store/ProcArgs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/shell/ShellProcs.h"
#include "server/procs/store/LedgerStore.h"

#include <QDate>

namespace srv::shell {

using namespace srv::store;

namespace {

constexpr int kSeniorAge = 60;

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

int yearsBetween(const QDate &birth, const QDate &today)
{
    int years = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

// billing.dbo.fn_CheckIfSeniorCitizen('<IDNum>'): 1 when the visit is marked
// senior, the patient holds a senior-citizen ID, or the patient is 60 or
// older on the server's date; else 0. A stored 0 does not hide the age.
QVariant fnCheckIfSeniorCitizen(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (!visit.found)
        return 0;
    const QVariant mark = scalar(
        ctx,
        visit.inPatient ? QStringLiteral("SELECT SeniorCitizen FROM Patient_Data__tbPatient2 WHERE IDNum = ?")
                        : QStringLiteral("SELECT SeniorCitizen FROM Patient_Data__tbOutPatient WHERE IDNum = ?"),
        {visit.idNum});
    if (parseInteger(mark).value_or(0) != 0)
        return 1;
    const ResultSet m = ctx.query(
        QStringLiteral("SELECT SeniorCitizenID, BirthDate FROM Patient_Data__tbMaster WHERE HospNum = ?"),
        {visit.hospNum});
    if (m.rows.empty())
        return 0;
    if (!m.rows.front().at(0).toString().trimmed().isEmpty())
        return 1;
    const auto birth = parseDate(m.rows.front().at(1));
    if (!birth || birth->isNull())
        return 0;
    const QDate born = reportdays::dayOf(birth->toString());
    const QDate today = reportdays::dayOf(ctx.now());
    if (!born.isValid() || !today.isValid())
        return 0;
    return yearsBetween(born, today) >= kSeniorAge ? 1 : 0;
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
