/*
 * Declares the window that spreads a company receipt over patients: a handle for each control, the
 * numbering of the patient grid's columns, and the handlers that work on them. Calculation works
 * on a list of BatchRow values rather than on grid cells, with ReadRows and WriteRows as the two
 * crossings between them. The doctors' fee totals come from a second window and are kept in FP, FD
 * and ProfTax for the patient in hand. SaveAllocatedCharges and SaveProfAllocation are separate
 * steps, each given a ready-made command and a place for an error text.
 */
#pragma once
// Company Payment (Batch Allocation): one company receipt spread over the
// patients of an invoice. The hospital-bill side of each patient is posted
// row by row, the doctors' fees (split per doctor in frmBatchInvoiceProf)
// in one server call, all in one transaction.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ProcCall.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

class ctlGrid;
namespace payments {
// A forward declaration is enough here, because the vectors of BatchRow below appear only in
// function declarations; code that calls ReadRows or WriteRows needs the full type.
struct BatchRow;
}

class frmBatchAllocation : public forms::Form {
    Q_OBJECT
public:
    frmBatchAllocation();

    // The fee split of the patient in hand (frmBatchInvoiceProf's answer).
    Currency FP, FD, ProfTax;
    bool EntriesValid = false;

    // Grid columns.
    enum { ColAdm = 1, ColName, ColHB, ColPF, ColDPct, ColWPct, ColHBPay, ColHBDisc, ColHBTax, ColHBBal, ColPFPay,
           // Numbering starts at 1, so ColPFTax is 13 and ColCount is 14: ColCount is the size to
           // give a grid that also has a column 0, not the number of named columns.
           ColPFDisc, ColPFTax, ColCount };

    // Each handle finds its control through the name given here, so the string has to match the
    // name under which build() adds the control.
    forms::Ctl<QLineEdit> txtInvoiceNumber{this, "txtInvoiceNumber"};
    forms::Ctl<QLineEdit> txtAccountNum{this, "txtAccountNum"};
    forms::Ctl<QLineEdit> txtCompany{this, "txtCompany"};
    forms::Ctl<QLabel> lblCompanyID{this, "lblCompanyID"};
    forms::Ctl<QLineEdit> txtORNumber{this, "txtORNumber"};
    forms::Ctl<QLineEdit> txtAmount{this, "txtAmount"};
    forms::Ctl<QLineEdit> txtUnAllocatedAmount{this, "txtUnAllocatedAmount"};
    forms::Ctl<QLineEdit> txtReceiptDate{this, "txtReceiptDate"};
    forms::Ctl<QLineEdit> txtDiscount{this, "txtDiscount"};
    forms::Ctl<QLineEdit> txtWtax{this, "txtWtax"};
    forms::Ctl<QCheckBox> chkNetAmount{this, "chkNetAmount"};
    forms::Ctl<QCheckBox> chkVAT{this, "chkVAT"};
    forms::Ctl<QRadioButton> optAll{this, "optAll"};
    forms::Ctl<QRadioButton> optIn{this, "optIn"};
    forms::Ctl<QRadioButton> OptOut{this, "OptOut"};
    forms::Ctl<QLineEdit> txtHB{this, "txtHB"};
    forms::Ctl<QLineEdit> txtCP{this, "txtCP"};
    forms::Ctl<QLineEdit> txtCD{this, "txtCD"};
    forms::Ctl<QLineEdit> txtWT{this, "txtWT"};
    forms::Ctl<QLineEdit> txtHBBal{this, "txtHBBal"};
    forms::Ctl<QLineEdit> txtPF{this, "txtPF"};
    forms::Ctl<QLineEdit> txtFP{this, "txtFP"};
    forms::Ctl<QLineEdit> txtFD{this, "txtFD"};
    forms::Ctl<QLineEdit> txt66{this, "txt66"};
    forms::Ctl<QLineEdit> txtPFBal{this, "txtPFBal"};
    forms::Ctl<QPushButton> cmdLoad{this, "cmdLoad"};
    forms::Ctl<QPushButton> cmdReceipt{this, "cmdReceipt"};
    forms::Ctl<QPushButton> cmdApply{this, "cmdApply"};
    forms::Ctl<QPushButton> cmdAllocate{this, "cmdAllocate"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};
    forms::Ctl<QGroupBox> fraList{this, "fraList"};
    forms::Ctl<ctlGrid> grdPatient{this, "grdPatient"};

    void ValidateEntries();
    void ClearGrid();
    void LoadPatientList(const QString &patientType);
    void GetTotal();
    void InitializeTable();
    // The verdict comes back through the reference, so the caller has to pass a variable and test
    // it afterwards.
    void CheckInvoice(bool &valid);

    // "A", "I" or "O" by the patient-type options.
    QString SelectedPatientType();

protected:
    void build() override;
    void Form_Load() override;
    // The key is passed by reference so that a handler can set it to 0 once it has dealt with it.
    void Form_KeyPress(int &KeyAscii) override;

private:
    std::vector<payments::BatchRow> ReadRows();
    void WriteRows(const std::vector<payments::BatchRow> &rows);
    bool SaveAllocatedCharges(const ProcCall &command, QString &error);
    bool SaveProfAllocation(const ProcCall &command, QString &error);
    void cmdLoad_Click();
    void CheckReceipt();
    void txtORNumber_GotFocus();
    void cmdApply_Click();
    void cmdAllocate_Click();
    void cmdCancel_Click();
    void PatientType_Click(const QString &type);
    void grdPatient_BrowseClick();
    void RecomputeOnCell();
    void chkVAT_Click();
    void ClearReceipt();
};
