// Shows one of the single-client option windows on the receivable fixture
// and saves a picture of the screen (not a test):
// option_shot <window> <file.png>
// window: movement (receivable movement), qo (aging-data posting),
// upload (credit-and-collection list)

#include "tests/support/WindowShot.h"
#include "../receivables/ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmMovementOptions.h"
#include "reports/additional/frmQO.h"
#include "reports/additional/frmUploadCCReport.h"

#include <QApplication>
#include <QLineEdit>

// Lays the aging options and movement fixtures into a fresh database, prepares one of three
// windows and saves its picture; too few arguments or an unknown window name end with code 2. The
// movement choice only fills in a company, the posting choice also runs its generate step, and the
// upload choice first adds the rows its list is to show.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    receivablefixture::Database db;
    db.fresh({QStringLiteral(AGING_OPTIONS_FIXTURE), QStringLiteral(MOVEMENT_FIXTURE)});
    receivablefixture::programGlobals(QStringLiteral("BTQ"));
    registerAdditionalReportForms();
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    forms::Form *shown = nullptr;
    if (which == QLatin1String("movement")) {
        auto &f = forms::get<frmMovementOptions>();
        forms::setText(f.txtFirstCompany, QStringLiteral("C001"));
        shown = &f;
    } else if (which == QLatin1String("qo")) {
        auto &f = forms::get<frmQO>();
        // Loaded explicitly before the boxes are filled, so that loading cannot overwrite them,
        // and shown only afterwards.
        f.load();
        forms::setText(f.txtAccount(0), QStringLiteral("C001"), forms::Events::Suppress);
        forms::setText(f.txtAccount(1), QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
        f.show();
        // click() runs directly connected handlers before it returns and does nothing on a
        // disabled button.
        f.cmdGenerate->click();
        shown = &f;
    } else if (which == QLatin1String("upload")) {
        // Both rows go in before the window is fetched, so they are there whenever it first reads
        // the table. C002's last two amounts, 850.25 and -850.25, cancel out; C001's 1200.5 and
        // -3000 do not.
        SharedConnectionPtr()->execute("INSERT INTO Billing..tbZevaCreditAndCollectionReportForQMS VALUES ('06/01/2024', 'C001', "
            "'ACME CORPORATION', 'CORP', 15449.75, 1200.5, -3000)");
        SharedConnectionPtr()->execute("INSERT INTO Billing..tbZevaCreditAndCollectionReportForQMS VALUES ('06/01/2024', 'C002', "
            "'BETA TRADING', 'CORP', 3850.25, 850.25, -850.25)");
        shown = &forms::get<frmUploadCCReport>();
    }
    if (!shown)
        return 2;
    return testsupport::showAndGrab(*shown, file);
}
