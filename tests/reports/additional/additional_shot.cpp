// Shows one additional report window on the receivable fixture and saves a
// picture of the screen (not a test): additional_shot <window> <file.png>
// window: aging (the aging options), unpaid (unpaid bills per invoice)

#include "tests/support/WindowShot.h"
#include "../receivables/ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "reports/additional/frmAgingOptions.h"
#include "reports/additional/frmUnpaidbyInvoice.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    receivablefixture::Database db;
    db.fresh();
    receivablefixture::programGlobals(QStringLiteral("BTQ"));
    registerAgingOptionsForms();
    registerUnpaidbyInvoiceForms();
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    forms::Form *shown = nullptr;
    if (which == QLatin1String("aging")) {
        auto &f = forms::get<frmAgingOptions>();
        forms::setText(f.txtFirstCompany, QStringLiteral("C001"));
        shown = &f;
    } else if (which == QLatin1String("unpaid")) {
        auto &f = forms::get<frmUnpaidbyInvoice>();
        forms::setText(f.txtAccountNum, QStringLiteral("C001"), forms::Events::Suppress);
        forms::setText(f.txtAccountName, QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
        shown = &f;
    }
    if (!shown)
        return 2;
    return testsupport::showAndGrab(*shown, file);
}
