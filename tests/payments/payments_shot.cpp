// Saves pictures of the batch allocation, fee split, deposit list,
// deposit application and allocation picker windows on the test fixture: payments_shot <folder>
#include "BatchFixture.h"

#include "lookup/ctlGrid.h"
#include "payments/PaymentForms.h"
#include "payments/frmAllocationPayment.h"
#include "payments/frmApplyPF.h"
#include "payments/frmBatchAllocation.h"
#include "payments/frmBatchInvoiceProf.h"
#include "payments/frmShowAllocation.h"
#include "payments/frmShowAllocationPF.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include "tests/support/WindowShot.h"

#include <QApplication>
#include <QDir>

// Goes through the windows in one run over one database, so what an earlier step saves is there
// for the later ones. The folder must exist already, as QDir names it without creating it; without
// the argument the program ends with code 2.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    partitionfixture::Database db;
    db.fresh();
    // Added after fresh(), since its rows build on the payers and the admission found there.
    db.exec(batchfixture::kBatch);
    EmployeeCode = QStringLiteral("E100");
    registerPaymentForms();
    forms::ScriptedUi ui;
    // Answers modal windows by name. A handler has to be registered before the step that opens its
    // window, because that step does not return until the window is closed.
    forms::ModalScript modal;
    const auto grab = [&](forms::Form &f, const char *file) {
        // Lets pending layout and paint events run first, so the picture shows the latest texts.
        QApplication::processEvents();
        f.window()->grab().save(out.filePath(QString::fromLatin1(file)));
        testsupport::saveScreenToo(out.filePath(QString::fromLatin1(file)));
    };

    modal.on(QStringLiteral("frmBatchInvoiceProf"), [&](forms::Form &w) {
        auto &s = static_cast<frmBatchInvoiceProf &>(w);
        forms::setText(s.txtDiscount.get(), QStringLiteral("10"));
        forms::setText(s.txtWtax.get(), QStringLiteral("2"));
        s.cmdApply->click();
        // Taken between Apply and Save: the figures are worked out by then, and the window is
        // still open.
        grab(s, "frmBatchInvoiceProf.png");
        s.cmdSave->click();
    });
    auto &f = forms::get<frmBatchAllocation>();
    f.show();
    // Typed short, as the clerk reads it off the statement: loaded as 00000123.
    forms::setText(f.txtInvoiceNumber.get(), QStringLiteral("123"));
    f.cmdLoad->click();
    forms::setText(f.txtORNumber.get(), QStringLiteral("OR9001"));
    f.cmdReceipt->click();
    ctlGrid *g = f.grdPatient;
    // The Browse signal is emitted without a cell, so the current row and column are set first to
    // say which patient and column it concerns.
    g->setRow(1);
    g->setCol(frmBatchAllocation::ColPFPay);
    emit g->Browse();
    forms::setText(f.txtDiscount.get(), QStringLiteral("5"));
    f.cmdApply->click();
    grab(f, "frmBatchAllocation.png");
    f.unload();

    // Closes without saving, so the deposit of admission 600004 stays unapplied.
    modal.on(QStringLiteral("frmApplyPF"), [&](forms::Form &w) {
        grab(w, "frmApplyPF.png");
        w.unload();
    });
    auto &list = forms::get<frmShowAllocationPF>();
    list.show();
    // The last name of the patient whose deposit is receipt OR8001.
    forms::setText(list.txtORNum.get(), QStringLiteral("VILLA"));
    list.LoadData();
    grab(list, "frmShowAllocationPF.png");
    // Opens the window that the handler above pictures and closes.
    list.cmdSelect->click();
    list.unload();

    // The receipt and patient picker with a receipt chosen and its patients found.
    auto &picker = forms::get<frmShowAllocation>();
    picker.FormType = QStringLiteral("P");
    picker.show();
    QApplication::processEvents();
    forms::setText(picker.txtORNum.get(), QStringLiteral("OR1001"));
    picker.cmdFind(1)->click();
    forms::setListIndex(picker.cboSearch.get(), forms::FindItem(picker.cboSearch.get(), QStringLiteral("Last Name")));
    forms::setText(picker.txtLastName.get(), QStringLiteral("S"));
    picker.cmdFind(0)->click();
    grab(picker, "frmShowAllocation.png");

    // Admission 600001 of receipt OR9001: two doctors' fees loaded, 2% tax
    // with VAT, part of the hospital bill typed.
    auto &alloc = forms::get<frmAllocationPayment>();
    // Filled in before show(), in place of the picker that the earlier steps used.
    alloc.AdmissionNumber = QStringLiteral("600001");
    alloc.HospNum = QStringLiteral("3001");
    alloc.AccountNum = QStringLiteral("C001");
    alloc.CompanyID = QStringLiteral("C001");
    alloc.PxName = QStringLiteral("DELA CRUZ, JUAN");
    alloc.AdmDate = QStringLiteral("03/01/2024");
    alloc.Remittance = QStringLiteral("30000.00");
    alloc.CheckNum = QStringLiteral("BDO-0012345");
    alloc.DocNum = QStringLiteral("OR9001");
    alloc.FormType = QStringLiteral("P");
    alloc.show();
    forms::setText(alloc.txtPaymentFor.get(), QStringLiteral("2"));
    forms::setText(alloc.txtAmount(3), QStringLiteral("5,000.00"));
    forms::setValue(alloc.chkVAT.get(), 1);
    forms::setText(alloc.txtAmount(1), QStringLiteral("100.00"));
    forms::setText(alloc.txtRemarks(0), QStringLiteral("PARTIAL PAYMENT"));
    grab(alloc, "frmAllocationPayment.png");
    alloc.unload();
    // Client "KQF": OR date and posting date instead of the mode of payment.
    ClientName = QStringLiteral("KQF");
    alloc.FormType = QStringLiteral("A");
    alloc.show();
    grab(alloc, "frmAllocationPayment_KQF.png");
    alloc.unload();
    return 0;
}
