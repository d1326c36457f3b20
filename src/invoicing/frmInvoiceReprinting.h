#pragma once
// Lists an account's invoices (or one invoice by its number) to reprint a
// statement, records its receipt cell by cell, or, for the unpaid-bills
// report ("UNPAID BILLS"), hands the chosen invoice back.

#include "invoicing/InvoiceListForm.h"
#include "invoicing/InvoiceStatement.h"
#include "invoicing/InvoiceCommon.h"

#include <QCheckBox>
#include <QRadioButton>

class frmInvoiceReprinting : public InvoiceListForm {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
    Q_PROPERTY(QString InvoiceNum MEMBER InvoiceNum)
    Q_PROPERTY(QString AccountNum MEMBER AccountNum)
    Q_PROPERTY(QString AccountName MEMBER AccountName)
public:
    frmInvoiceReprinting();

    // "UNPAID BILLS": picker mode; anything else reprints.
    QString ReportType;
    // The invoice chosen in picker mode.
    QString InvoiceNum, AccountNum, AccountName;

    forms::Ctl<QLineEdit> txtEntry{this, "txtEntry"};
    forms::Ctl<QCheckBox> chkHMOFormat{this, "chkHMOFormat"};
    forms::CtlArray<QRadioButton> optPrintStat{this, "optPrintStat"};

    // Reads the invoice's sender (its preparer) into the window.
    void GetSender(const QString &Invoice);

protected:
    void build() override;
    void Form_Load() override;
    void Form_KeyPress(int &KeyAscii) override;
    void ChooseInvoice() override;
    void OkClicked() override;
    bool findAsksForText() const override { return true; }

private:
    void PrintOrPickInvoice();
    void PrintUpdatedStatement();
    void ShowCellEditor();
    void SaveCell();
    bool CheckEndorsementReprint(const QString &Invoice);
    invoicing::StatementValues InvoiceValues(const invoicing::AccountDetails &account, bool businessClass) const;

    QString m_sender;
    int m_editRow = -1, m_editCol = -1;
};
