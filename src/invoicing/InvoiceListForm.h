#pragma once
// What the reprint and cancellation windows share: the code box that takes
// an account code or an invoice number, the invoice list it fills, and the
// reading of the chosen invoice.

#include "invoicing/InvoiceAccountForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class FlexGrid;

class InvoiceListForm : public InvoiceAccountForm {
    Q_OBJECT
public:
    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<FlexGrid> grdInvoices{this, "grdInvoices"};
    forms::CtlArray<QPushButton> fltOptions{this, "fltOptions"};

    // Fills the list with the invoices the code box names; true when at
    // least one came back (the list is then enabled).
    bool LoadInvoices();

protected:
    // Title, code box, find button, the framed list (LIST_HEIGHT twips) and
    // OK/Cancel below it; the window is WIDTH twips wide.
    QGroupBox *buildInvoiceList(const QString &title, int width, int listHeight);
    void Form_KeyPress(int &KeyAscii) override;

    // Empty list, column 0 hidden, the headers this window shows.
    void SetUpInvoiceList();
    // Reads the current row into the remembered values; false (after the
    // two-line message) when no searched row can be read.
    bool ReadSelectedInvoice();
    // OK, a double-click or a typed key on the list.
    virtual void ChooseInvoice() = 0;
    // OK; the same as the list's choice unless a window says otherwise.
    virtual void OkClicked() { ChooseInvoice(); }
    // Whether the find button with an empty box asks for a text first.
    virtual bool findAsksForText() const { return false; }

    QString m_invoice, m_account, m_patientType, m_invoiceDate;

private:
    void txtAccount_Validate(int Index, bool &Cancel) override;
    void cmdFind_Click() override;
    void ApplyHeaders();
};
