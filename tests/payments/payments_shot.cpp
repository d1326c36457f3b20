// Saves pictures of the batch allocation, fee split, deposit list,
// deposit application and allocation picker windows on the test fixture: payments_shot <folder>
#include "BatchFixture.h"

#include "lookup/ctlGrid.h"
#include "payments/PaymentForms.h"
#include "payments/frmApplyPF.h"
#include "payments/frmBatchAllocation.h"
#include "payments/frmBatchInvoiceProf.h"
#include "payments/frmShowAllocation.h"
#include "payments/frmShowAllocationPF.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Testing.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    partitionfixture::Database db;
    db.fresh();
    db.exec(batchfixture::kBatch);
    EmployeeCode = QStringLiteral("E100");
    registerPaymentForms();
    forms::ScriptedUi ui;
    forms::ModalScript modal;
    const auto grab = [&](forms::Form &f, const char *file) {
        QApplication::processEvents();
        f.window()->grab().save(out.filePath(QString::fromLatin1(file)));
    };

    modal.on(QStringLiteral("frmBatchInvoiceProf"), [&](forms::Form &w) {
        auto &s = static_cast<frmBatchInvoiceProf &>(w);
        forms::setText(s.txtDiscount.get(), QStringLiteral("10"));
        forms::setText(s.txtWtax.get(), QStringLiteral("2"));
        s.cmdApply->click();
        grab(s, "frmBatchInvoiceProf.png");
        s.cmdSave->click();
    });
    auto &f = forms::get<frmBatchAllocation>();
    f.show();
    forms::setText(f.txtInvoiceNumber.get(), QStringLiteral("00000123"));
    f.cmdLoad->click();
    forms::setText(f.txtORNumber.get(), QStringLiteral("OR9001"));
    f.cmdReceipt->click();
    ctlGrid *g = f.grdPatient;
    g->setRow(1);
    g->setCol(frmBatchAllocation::ColPFPay);
    emit g->Browse();
    forms::setText(f.txtDiscount.get(), QStringLiteral("5"));
    f.cmdApply->click();
    grab(f, "frmBatchAllocation.png");
    f.unload();

    modal.on(QStringLiteral("frmApplyPF"), [&](forms::Form &w) {
        grab(w, "frmApplyPF.png");
        w.unload();
    });
    auto &list = forms::get<frmShowAllocationPF>();
    list.show();
    forms::setText(list.txtORNum.get(), QStringLiteral("VILLA"));
    list.LoadData();
    grab(list, "frmShowAllocationPF.png");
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
    return 0;
}
