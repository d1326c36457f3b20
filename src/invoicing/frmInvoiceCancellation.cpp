/*
 * Shows the shared invoice list and cancels the invoice picked from it. ChooseInvoice reads the
 * selection, asks for a Yes, and passes m_invoice to one stored procedure. It unloads the window
 * only when that call returns without throwing, so a No or an error leaves the list open for
 * another try.
 */
#include "invoicing/frmInvoiceCancellation.h"

#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;

namespace {
const QString kTitle = QStringLiteral("Invoice Cancellation");
}

frmInvoiceCancellation::frmInvoiceCancellation() { setKeyRules(EntryKeys); }

void frmInvoiceCancellation::build()
{
    setCaption(kTitle);
    setClientSize(15600, 6660);
    buildInvoiceList(kTitle, 15600, 4800);
}

void frmInvoiceCancellation::ChooseInvoice()
{
    if (!ReadSelectedInvoice())
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to cancel invoice #: ") + m_invoice + QStringLiteral("?"),
               Buttons::YesNo | Icon::Question)
        != Answer::Yes)
        return;
    try {
        // Scoped to the try block, so the wait cursor object is gone before either message box
        // opens.
        Hourglass busy;
        shellUser().SQLCONNECTION().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_CancelInvoiceMaster"), {m_invoice}));
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("Invoice # %1 was not cancelled.\n\n%2").arg(m_invoice, QString::fromUtf8(e.what())),
               Icon::Critical);
        return;
    }
    MsgBox(QStringLiteral("Invoice # ") + m_invoice + QStringLiteral(" was successfully cancelled"), Icon::Information);
    unload();
}
