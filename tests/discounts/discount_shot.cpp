// Opens the discount window on the test hospital, computes a discount and
// corrects a line as a clerk would, then the consolidation window with a
// visit picked, and saves a picture of each:
// discount_shot <discount.png> <consolidation.png>

#include "tests/discounts/DiscountFixture.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "charges/discounts/DiscountForms.h"
#include "charges/discounts/frmConsolidation.h"
#include "charges/discounts/frmDiscountComputation.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "server/Server.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Both file names are needed; with fewer the program returns 2 and saves nothing. The two windows
// share one database and run one after the other, the first unloaded before the second is opened.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    testsupport::createDatabase(db, discountfixture::Fixture);
    testsupport::openAsProgram(db);
    testsupport::wireComponents();
    // The first row of any list that has rows is picked, which lets the consolidation search go
    // through without a person; -1 answers an empty list.
    components::setPickHandler([](const components::PickList &list) { return list.rows.isEmpty() ? -1 : 0; });
    forms::ScriptedUi ui;
    registerDiscountForms();

    auto &f = *static_cast<frmDiscountComputation *>(forms::form(QStringLiteral("frmDiscountComputation")));
    f.IDNum = QStringLiteral("5001");
    f.HospNum = QStringLiteral("000101");
    f.RoomNo = QStringLiteral("301");
    f.Account = QStringLiteral("PERSONAL");
    f.LastName = QStringLiteral("DELA CRUZ");
    f.FirstName = QStringLiteral("JUAN");
    f.MiddleName = QStringLiteral("P");
    f.show();
    (void)QTest::qWaitForWindowExposed(f.window());
    // The match is on the start of the text, so whatever follows the code in the list does not
    // matter. With no match findText gives -1, which would leave no type selected.
    f.cmbDiscount->setCurrentIndex(f.cmbDiscount->findText(QStringLiteral("EM"), Qt::MatchStartsWith));
    f.cmdGo->click();
    f.cmdCompute->click();
    FlexGrid *g = f.grdSeniorDiscount;
    // The row is fixed here, so a change in the order of the fixture's lines would move the
    // correction to another department.
    g->setRow(2);
    g->setCol(frmDiscountComputation::colDiscount);
    emit g->Click();
    // No Return follows: the picture is taken with 120 typed but the entry not yet ended.
    QTest::keyClicks(f.txtEntry, QStringLiteral("120"));
    QTest::qWait(300);
    f.window()->grab().save(QString::fromLocal8Bit(argv[1]));
    f.unload();

    auto &c = *static_cast<frmConsolidation *>(forms::form(QStringLiteral("frmConsolidation")));
    c.AdmissionNumber = QStringLiteral("5001");
    c.HospNum = QStringLiteral("000101");
    c.show();
    (void)QTest::qWaitForWindowExposed(c.window());
    // The search brings up the pick list, which the handler above answers with its first row.
    c.cmdSearch->click();
    QTest::qWait(300);
    c.window()->grab().save(QString::fromLocal8Bit(argv[2]));
    c.unload();
    return 0;
}
