#pragma once
// Cancels an issued invoice: the same search as the reprint window, a
// question, and the one cancellation call. The visits it billed can then be
// billed again.

#include "invoicing/InvoiceListForm.h"

class frmInvoiceCancellation : public InvoiceListForm {
    Q_OBJECT
public:
    frmInvoiceCancellation();

protected:
    void build() override;
    void ChooseInvoice() override;
};
