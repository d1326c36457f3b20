/*
 * Makes three invoicing windows available by registering each class with the forms registry, in
 * one call.
 */
#include "invoicing/InvoicingForms.h"

#include "invoicing/frmInvoiceCancellation.h"
#include "invoicing/frmInvoiceReprinting.h"
#include "invoicing/frmInvoicing.h"

void registerInvoicingForms()
{
    forms::registerForm<frmInvoicing>();
    forms::registerForm<frmInvoiceReprinting>();
    forms::registerForm<frmInvoiceCancellation>();
}
