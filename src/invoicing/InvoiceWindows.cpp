/*
 * Registers the three invoicing windows with the forms platform, and supplies the program date and
 * the account details used for statements.
 */
#include "invoicing/InvoiceWindows.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "invoicing/frmInvoiceCancellation.h"
#include "invoicing/frmInvoiceReprinting.h"
#include "invoicing/frmInvoicing.h"
#include "platform/db/Connection.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ProcCall.h"

void registerInvoicingForms()
{
    forms::registerForm<frmInvoicing>();
    forms::registerForm<frmInvoiceReprinting>();
    forms::registerForm<frmInvoiceCancellation>();
}

namespace invoicing {

QDate programToday()
{
    // When CurDate does not convert to a date, the workstation's date is used.
    const auto cur = DateTimeFromVariant(QVariant(CurDate));
    return cur ? cur->date() : QDate::currentDate();
}

AccountDetails readAccountDetails(const QString &code)
{
    AccountDetails d;
    db::Recordset rs =
        shellUser().SQLCONNECTION().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_GetAccountName"), {code}));
    // Without a row all four fields stay empty, so an unknown code gives blank details rather than
    // an error.
    if (!rs.eof()) {
        d.name = rs.text(QStringLiteral("Company")).toUpper();
        d.address = rs.text(QStringLiteral("Address")).toUpper();
        d.officer = rs.text(QStringLiteral("Officer")).toUpper();
        d.position = rs.text(QStringLiteral("Position")).toUpper();
    }
    return d;
}

} // namespace invoicing
