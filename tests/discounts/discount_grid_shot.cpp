// The whole screen with the discount window after a computation (not a
// test): discount_grid_shot <file.png>. The grid's amounts show grouped,
// as the totals under it do: laboratory 1,000.00, the doctor's fee
// 2,000.00 and his discount typed as 1500.5, shown 1,500.50.

#include "tests/discounts/DiscountFixture.h"
#include "tests/support/ProgramFixture.h"

#include "charges/discounts/DiscountForms.h"
#include "charges/discounts/frmDiscountComputation.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// Without a file name the program ends with 2 before a database or a window is made.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    testsupport::createDatabase(db, discountfixture::Fixture);
    testsupport::openAsProgram(db);
    testsupport::wireComponents();
    // Each pick list gets -1, the answer the other picture program keeps for an empty list, so no
    // row is chosen.
    components::setPickHandler([](const components::PickList &) { return -1; });
    forms::ScriptedUi ui;
    registerDiscountForms();

    // The cast is unchecked: the name must be the one registered for exactly this class.
    auto &f = *static_cast<frmDiscountComputation *>(forms::form(QStringLiteral("frmDiscountComputation")));
    // The visit is filled in by hand before show, with the values the fixture holds for admission
    // 5001.
    f.IDNum = QStringLiteral("5001");
    f.HospNum = QStringLiteral("000101");
    f.RoomNo = QStringLiteral("301");
    f.Account = QStringLiteral("PERSONAL");
    f.LastName = QStringLiteral("DELA CRUZ");
    f.FirstName = QStringLiteral("JUAN");
    f.MiddleName = QStringLiteral("P");
    f.show();
    (void)QTest::qWaitForWindowExposed(f.window());
    f.cmbDiscount->setCurrentIndex(f.cmbDiscount->findText(QStringLiteral("EM"), Qt::MatchStartsWith));
    f.cmdGo->click();
    f.cmdCompute->click();
    FlexGrid *g = f.grdSeniorDiscount;
    // Row 0 holds no line. The doctor's row is found by its revenue code, so the order of the
    // lines does not matter.
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, frmDiscountComputation::colRevenue) != QLatin1String("MD"))
            continue;
        // Click is emitted without a cell, so row and column have to be set first.
        g->setRow(r);
        g->setCol(frmDiscountComputation::colDiscount);
        emit g->Click();
        QTest::keyClicks(f.txtEntry, QStringLiteral("1500.5"));
        // Return ends the entry, so the picture shows the finished amount in the grid instead of
        // the typed text.
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
    }
    QTest::qWait(500);
    // Window 0 means the whole screen, so anything else open on it is in the picture too.
    QApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]));
    f.unload();
    return 0;
}
