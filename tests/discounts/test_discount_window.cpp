// The discount window and the consolidation window driven by their controls
// on a small hospital: computing, editing a line, saving and saving again
// (the earlier discount taken back), a save that fails half-way, the
// reprint, the senior-citizen flag and the rate spinner; consolidating a
// consultation into an admission and taking it back out. The ledger's own
// figures (sp_ZEVA_LoadConfinementBill) are the yardstick throughout.
#include "tests/discounts/DiscountFixture.h"
#include "tests/support/TestLooks.h"
#include "tests/support/LastReport.h"
#include "tests/support/DemoFixture.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "charges/discounts/DiscountForms.h"
#include "charges/discounts/frmConsolidation.h"
#include "charges/discounts/frmDiscountComputation.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "server/Server.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using testsupport::LastReport;

using namespace forms;
using D = frmDiscountComputation;

namespace {

using discountfixture::Fixture;


// Four ledger totals of one visit as two-decimal text, so that a whole bill can be compared before
// and after a step. A visit that isn't found gives four empty strings, which differ from the
// "0.00" of a visit whose lines have all moved away.
struct Bill {
    QString hospitalBill, profFee, medicare, totalPayment;
    bool operator==(const Bill &) const = default;
};

} // namespace

namespace QTest {
// QCOMPARE calls this to print both bills when they differ. It must return memory from qstrdup
// because Qt Test frees the text itself, and it has to be declared before the first comparison of
// two bills.
template <>
char *toString(const Bill &b)
{
    return qstrdup(QStringLiteral("bill %1 fee %2 phic %3 paid %4")
                       .arg(b.hospitalBill, b.profFee, b.medicare, b.totalPayment)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// Drives both windows through their real controls and then checks three things: what the screen
// shows, which commands were sent and how the ledger moved. init() gives each data row its own
// database, a signed-in user and neutral global settings; cleanup() removes the forms and hooks
// again. Most discount tests go through open(), compute(), perhaps edit(), and then a click on
// save, while the consolidation tests go through openConsolidation() and pickVisit(). The helpers
// share the one connection, whose command log and before-command hook let a test inspect a save or
// make it fail.
class TestDiscountWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Makes the database file name unique per data row; the demo test reuses the current number
    // for its own file.
    int count = 0;

    db::Connection &conn() { return SharedConnection(); }

    QVariant scalar(const QString &sql)
    {
        // Without a row the result is an invalid QVariant, which toInt() turns into 0. The counts
        // below are safe from that mix-up, since count(*) returns a row even for an empty table.
        db::Recordset rs = testsupport::query(conn(), sql);
        return rs.eof() ? QVariant() : rs.value(0);
    }

    QStringList sent(const QString &part)
    {
        // Returns the matching commands in the order they were sent, with their text untouched;
        // the search ignores case because the SQL writes both "Billing.." and "BILLING..". The log
        // goes on growing through a test, so a test that wants the commands of one step clears it
        // just before that step.
        QStringList out;
        for (const auto &e : conn().commandLog())
            if (e.sql.contains(part, Qt::CaseInsensitive))
                out << e.sql;
        return out;
    }

    Bill bill(const QString &id)
    {
        // The figures come from the ledger and not from the window, so a total that the screen
        // shows wrongly can't confirm itself.
        const auto f = testsupport::ledgerFigures(id);
        if (!f.found)
            return {};
        return {f.hospitalBill.toText(2), f.profFee.toText(2), f.medicare.toText(2), f.totalPayment.toText(2)};
    }

    Currency balance(const QString &id)
    {
        return testsupport::ledgerFigures(id).balance();
    }

    D &open(const QString &id = QStringLiteral("5001"), const QString &hosp = QStringLiteral("000101"))
    {
        // The form is looked up by name, which relies on the registration in initTestCase(). The
        // properties are set before show() because the window fills its boxes from them when it
        // opens. Waiting for exposure matters to the later checks of focus and visibility.
        auto &f = *static_cast<D *>(forms::form(QStringLiteral("frmDiscountComputation")));
        f.setProperty("IDNum", id);
        f.setProperty("HospNum", hosp);
        f.setProperty("RoomNo", QStringLiteral("301"));
        f.setProperty("Account", QStringLiteral("PERSONAL"));
        f.setProperty("LastName", QStringLiteral("DELA CRUZ"));
        f.setProperty("FirstName", QStringLiteral("JUAN"));
        f.setProperty("MiddleName", QStringLiteral("P"));
        f.show();
        (void)QTest::qWaitForWindowExposed(f.window());
        return f;
    }

    void choose(D &f, const QString &code)
    {
        QComboBox *c = f.cmbDiscount;
        const int i = c->findText(code, Qt::MatchStartsWith);
        // Index 0 is the empty entry, so a code that is found must give an index above 0, and an
        // empty code selects 0 on purpose. A failed check leaves only this helper: the failure is
        // recorded, but the calling test goes on with its next line.
        QVERIFY2(i > 0 || code.isEmpty(), qPrintable(code));
        c->setCurrentIndex(code.isEmpty() ? 0 : i);
    }

    void compute(D &f, const QString &code)
    {
        // The order is that of the screen: the type, then "Go", which looks up the discount
        // already saved for the type, then the computation. Tests that need to stop between these
        // steps click the buttons themselves.
        choose(f, code);
        f.cmdGo->click();
        f.cmdCompute->click();
    }

    int rowOf(D &f, const QString &revenue)
    {
        FlexGrid *g = f.grdSeniorDiscount;
        // Starts below the heading row and returns the first line of the revenue, or -1. Callers
        // that pass the result straight on to cell() or edit() count on the line being there.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, D::colRevenue) == revenue)
                return r;
        return -1;
    }

    // Clicks a cell, types into the floating editor and presses Enter.
    void edit(D &f, int row, int col, const QString &text)
    {
        FlexGrid *g = f.grdSeniorDiscount;
        // The click carries no position, so the current row and column must be set before it is
        // emitted; they decide which cell the editor opens on. Selecting the old text makes the
        // typed text replace it. Enter then commits the value, and the editor may move on to the
        // next line.
        g->setRow(row);
        g->setCol(col);
        emit g->Click();
        QVERIFY(f.txtEntry->isVisible());
        f.txtEntry->selectAll();
        QTest::keyClicks(f.txtEntry, text);
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
    }

    QString cell(D &f, int row, int col) { return f.grdSeniorDiscount->TextMatrix(row, col); }

    frmConsolidation &openConsolidation(const QString &admission = QStringLiteral("5001"),
                                        const QString &hosp = QStringLiteral("000101"))
    {
        // Like open(), it sets the admission and hospital number before show(), since the window
        // loads the admission's name and bill from them.
        auto &c = *static_cast<frmConsolidation *>(forms::form(QStringLiteral("frmConsolidation")));
        c.setProperty("AdmissionNumber", admission);
        c.setProperty("HospNum", hosp);
        c.show();
        return c;
    }

    void pickVisit(const QString &visit)
    {
        // Answers the pick list without showing it: the row whose first column is the visit is
        // chosen, and -1 means that nothing was picked. The visit is captured by value because the
        // handler is called later, when the search button is clicked.
        components::setPickHandler([visit](const components::PickList &list) {
            for (int i = 0; i < list.rows.size(); ++i)
                if (list.rows.at(i).value(0) == visit)
                    return i;
            return -1;
        });
    }

private slots:
    // Must run before the first form is requested by name; once is enough for the whole class.
    void initTestCase() { registerDiscountForms(); }

    void init()
    {
        // Forms of the previous row go first, before the database they worked on is replaced. The
        // session is opened next, and the user's name is set on it afterwards; the reprint test
        // expects that name among the report's parameters.
        resetForms();
        const QString file = testsupport::fixtureDatabase(dir.filePath(QStringLiteral("d%1.db").arg(++count)), Fixture);
        testsupport::openAsProgram(file);
        CurrentUser->employeename = QStringLiteral("SANTOS, MARIA");
        QVERIFY(testsupport::wireComponents());
        // By default a pick list is left without a choice. A test that needs a visit replaces this
        // handler through pickVisit().
        components::setPickHandler([](const components::PickList &) { return -1; });
        // These globals change which controls and procedures the window uses, so each row starts
        // from the same neutral values and a test sets only the one it is about.
        ClientName.clear();
        ActivatePHICPNF = false;
        isHMOItemized = false;
        ReportFolder = dir.filePath(QStringLiteral("REPORTS_DEFAULT"));
    }

    void cleanup()
    {
        // Also runs after a failed check, which leaves a test early. The hook that throws, the
        // pick handler and the client name would otherwise still be in force while the next test
        // sets itself up.
        resetForms();
        conn().setBeforeCommand({});
        components::setPickHandler({});
        components::releaseAll();
        ClientName.clear();
        ActivatePHICPNF = false;
    }

    // --- opening and computing ------------------------------------------------

    void opensWaitingForAType()
    {
        auto &f = open();
        QCOMPARE(Text(f.txtIDNum), QStringLiteral("5001"));
        QCOMPARE(Text(f.txtRoom), QStringLiteral("301"));
        QCOMPARE(Text(f.txtPatientName(0)), QStringLiteral("DELA CRUZ"));
        QComboBox *c = f.cmbDiscount;
        // The program's own types only, an empty entry first.
        QCOMPARE(c->count(), 4);
        QCOMPARE(c->itemText(0), QString());
        QCOMPARE(c->itemText(1), QStringLiteral("CF- SENIOR CITIZEN"));
        // Until a type is chosen there is nothing to compute, reprint or edit, so those controls
        // must all be off. This is also the state that the window returns to after a save.
        QVERIFY(!f.cmdCompute->isEnabled());
        QVERIFY(!f.cmdReprintDiscount->isEnabled());
        QVERIFY(!f.grdSeniorDiscount->isEnabled());
        QCOMPARE(Text(f.txtDiscount), QStringLiteral("0.00"));
        QVERIFY(!f.chkSeniorCitizen->isVisible());
        // The first step, the type, has the focus; Esc leaves as the close box does.
        QCOMPARE(f.window()->focusWidget(), static_cast<QWidget *>(c));
        QTest::keyClick(c, Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
    }

    void computesEachLineFromTheRateTable()
    {
        auto &f = open();
        compute(f, QStringLiteral("EM"));
        // The whole command is compared, and the list must hold just one entry, so a second search
        // or a changed argument fails here.
        QCOMPARE(sent(QStringLiteral("spBilling_SearchItemsForDiscount")),
                 QStringList{QStringLiteral("Billing..spBilling_SearchItemsForDiscount '5001','','EM'")});
        QVERIFY(!f.fmeRate->isVisible());
        QVERIFY(!f.cmbDiscount->isEnabled());
        QCOMPARE(f.lblDiscount->text(), QStringLiteral("TOTAL COMPUTED EMPLOYEE"));
        // The three lines that the checks use: laboratory 1,000.00, x-ray 500.00 and the doctor
        // 2,000.00. Together they make the 3,500.00 of charges checked at the end.
        const int lb = rowOf(f, QStringLiteral("LB"));
        const int xr = rowOf(f, QStringLiteral("XR"));
        const int md = rowOf(f, QStringLiteral("MD"));
        QVERIFY(lb > 0 && xr > 0 && md > 0);
        QCOMPARE(cell(f, lb, D::colDepartment), QStringLiteral("    LABORATORY"));
        QCOMPARE(cell(f, lb, D::colGross), QStringLiteral("1,000.00"));
        // Laboratory takes 10 % of its gross, 100.00, although PhilHealth covers 200.00 of it.
        // X-ray is marked net of PhilHealth, so its 10 % is taken on 500.00 - 100.00 and gives
        // 40.00. The two bases on one screen are what the edit tests build on.
        QCOMPARE(cell(f, lb, D::colDiscount), QStringLiteral("100.00"));
        QCOMPARE(cell(f, xr, D::colNetOfPhic), QStringLiteral("Y"));
        // The hospital's PhilHealth (300.00) spread over its lines: 200.00
        // and 100.00; x-ray takes its rate on what is left.
        QCOMPARE(cell(f, lb, D::colPhic), QStringLiteral("200.00"));
        QCOMPARE(cell(f, xr, D::colPhic), QStringLiteral("100.00"));
        QCOMPARE(cell(f, xr, D::colDiscount), QStringLiteral("40.00"));
        QCOMPARE(cell(f, md, D::colDiscount), QStringLiteral("100.00"));
        QCOMPARE(cell(f, md, D::colItemID), QStringLiteral("D01"));
        // The grid keeps a spare row at its end.
        QCOMPARE(cell(f, f.grdSeniorDiscount->Rows() - 1, D::colRevenue), QString());
        // Doctors' discounts are the professional discount, never the hospital's.
        QCOMPARE(Text(f.txtDiscount), QStringLiteral("140.00"));
        // The doctor's 100.00 must appear here and not in the box above, where laboratory's 100.00
        // and x-ray's 40.00 make 140.00. The save posts the two boxes separately.
        QCOMPARE(Text(f.txtProfDiscount), QStringLiteral("100.00"));
        QCOMPARE(Text(f.txtCharges), QStringLiteral("3,500.00"));
        QCOMPARE(Text(f.txtPHIC), QStringLiteral("300.00"));
    }

    void blankTypeIsRefused()
    {
        ScriptedUi ui;
        auto &f = open();
        // "Go" needs a type, so one is chosen first and then blanked; that is how a user can reach
        // the compute button with nothing selected.
        choose(f, QStringLiteral("EM"));
        f.cmdGo->click();
        choose(f, QString());
        f.cmdCompute->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Please select discount type.")});
        QVERIFY(f.cmbDiscount->isEnabled());
        // With nothing computed, a save must write no detail row and must not draw a control
        // number either, as that would use up a reference for nothing.
        f.cmdSaveDiscount->click();
        QCOMPARE(scalar(QStringLiteral("select count(*) from Billing..tbBillDiscountDetails")).toInt(), 0);
        QCOMPARE(sent(QStringLiteral("GetNewControlNum")), QStringList());
    }

    // --- editing ------------------------------------------------------------------

    void editingALineMovesTheTotals_data()
    {
        // The PhilHealth and discount columns are what the edited line shows afterwards; total and
        // prof are the window's two boxes. A refused entry therefore lists the unchanged figures,
        // such as 100.00 and 40.00 for x-ray.
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("phic");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("prof");
        QTest::newRow("discount") << "LB" << int(D::colDiscount) << "120" << "" << "200.00" << "120.00" << "160.00"
                                  << "100.00";
        // The gross itself is still allowed: 500.00 on x-ray plus laboratory's 100.00 gives
        // 600.00. The next row goes one cent further and is refused, so the two rows fix the limit
        // from both sides.
        QTest::newRow("discount equal to gross") << "XR" << int(D::colDiscount) << "500" << "" << "100.00" << "500.00"
                                                 << "600.00" << "100.00";
        QTest::newRow("a cent over gross") << "XR" << int(D::colDiscount) << "500.01"
                                           << "Discount cannot be greater than total charges." << "100.00" << "40.00"
                                           << "140.00" << "100.00";
        // The middle character is a capital letter O, not a zero. The entry must be refused with a
        // message and not be read as 1 or as 0.
        QTest::newRow("not a number") << "LB" << int(D::colDiscount) << "1O0" << "Please type the amount as a number, e.g. 150.00."
                                      << "200.00" << "100.00" << "140.00" << "100.00";
        QTest::newRow("doctor's discount: professional only") << "MD" << int(D::colDiscount) << "250" << "" << "0.00"
                                                              << "250.00" << "140.00" << "250.00";
        // Laboratory's discount is taken on its gross, so lowering its PhilHealth from 200.00 to
        // 150.00 leaves the discount at 100.00.
        QTest::newRow("philhealth, gross basis") << "LB" << int(D::colPhic) << "150" << "" << "150.00" << "100.00"
                                                 << "140.00" << "100.00";
        // X-ray's discount follows its PhilHealth: 10 % of 500.00 - 50.00 is 45.00, and with
        // laboratory's 100.00 the total rises from 140.00 to 145.00.
        QTest::newRow("philhealth, net basis") << "XR" << int(D::colPhic) << "50" << "" << "50.00" << "45.00" << "145.00"
                                               << "100.00";
        // The lines together never hold more than the deduction.
        QTest::newRow("philhealth over the deduction") << "XR" << int(D::colPhic) << "100.01"
                                                       << "PHIC Breakdown cannot be greater than actual PHIC Deduction."
                                                       << "100.00" << "40.00" << "140.00" << "100.00";
        QTest::newRow("negative philhealth") << "XR" << int(D::colPhic) << "-1" << "Negative Amount is not allowed."
                                             << "100.00" << "40.00" << "140.00" << "100.00";
    }
    // Esc in a cell gives the edit up and leaves the line and the window as they were.
    void escapeInACellGivesTheEditUp()
    {
        ScriptedUi ui;
        auto &f = open();
        compute(f, QStringLiteral("EM"));
        const int row = rowOf(f, QStringLiteral("LB"));
        const QString before = cell(f, row, D::colDiscount);
        FlexGrid *g = f.grdSeniorDiscount;
        g->setRow(row);
        g->setCol(D::colDiscount);
        // The steps of edit() are repeated here because that helper ends with Enter, and this test
        // has to leave the cell with Esc.
        emit g->Click();
        QVERIFY(f.txtEntry->isVisible());
        f.txtEntry->selectAll();
        QTest::keyClicks(f.txtEntry, QStringLiteral("999"));
        QTest::keyClick(f.txtEntry, Qt::Key_Escape);
        // Esc on the type list closes the window, so the editor has to use up the key for itself;
        // otherwise giving up one cell would lose the whole computation.
        QVERIFY(f.isLoaded());
        QVERIFY(!f.txtEntry->isVisible());
        QCOMPARE(cell(f, row, D::colDiscount), before);
    }

    void editingALineMovesTheTotals()
    {
        QFETCH(QString, revenue);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, phic);
        QFETCH(QString, discount);
        QFETCH(QString, total);
        QFETCH(QString, prof);
        ScriptedUi ui;
        auto &f = open();
        compute(f, QStringLiteral("EM"));
        const int row = rowOf(f, revenue);
        edit(f, row, col, typed);
        // An accepted entry must raise no message at all, and a refused one exactly the message of
        // its row.
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(cell(f, row, D::colPhic), phic);
        QCOMPARE(cell(f, row, D::colDiscount), discount);
        QCOMPARE(Text(f.txtDiscount), total);
        QCOMPARE(Text(f.txtProfDiscount), prof);
        if (!message.isEmpty()) {
            // Refused: the editor stays on the line with the old value.
            QCOMPARE(f.grdSeniorDiscount->Row(), row);
            // The editor must show the cell's value again and not the rejected text, so a further
            // Enter doesn't offer the same wrong amount.
            QCOMPARE(Text(f.txtEntry), cell(f, row, col));
        }
    }

    void enterWalksDownTheEditableLines()
    {
        auto &f = open();
        compute(f, QStringLiteral("EM"));
        const int lb = rowOf(f, QStringLiteral("LB"));
        // edit() ends with Enter, so the move to the next line has already happened when it
        // returns.
        edit(f, lb, D::colDiscount, QStringLiteral("120"));
        // On to x-ray, the next line with a discount.
        QCOMPARE(f.grdSeniorDiscount->Row(), lb + 1);
        QVERIFY(f.txtEntry->isVisible());
        QCOMPARE(Text(f.txtEntry), QStringLiteral("40.00"));
        // Enter without typing leaves x-ray's 40.00 as it is and only moves on.
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        // The next line is a heading: the editor closes there.
        QVERIFY(!f.txtEntry->isVisible());
    }

    void philhealthChangesCountFromEachComputation()
    {
        ScriptedUi ui;
        auto &f = open();
        compute(f, QStringLiteral("EM"));
        // X-ray gives up PhilHealth, then laboratory can take it.
        edit(f, rowOf(f, QStringLiteral("XR")), D::colPhic, QStringLiteral("50"));
        // Works only in this order. X-ray has gone from 100.00 to 50.00, so laboratory's 250.00
        // brings the sum back to 300.00, exactly the deduction. Raised first, it would have made
        // 350.00.
        edit(f, rowOf(f, QStringLiteral("LB")), D::colPhic, QStringLiteral("250"));
        QCOMPARE(ui.texts(), QStringList());
        f.cmdCancelDiscount->click();
        compute(f, QStringLiteral("EM"));
        // A fresh computation starts from a fresh spread: the same change
        // alone would exceed the deduction.
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("LB")), D::colPhic), QStringLiteral("200.00"));
        // The new spread gives x-ray its 100.00 again, so laboratory's 250.00 would make 350.00
        // against a deduction of 300.00. If the earlier edit were still counted, the entry would
        // wrongly pass.
        edit(f, rowOf(f, QStringLiteral("LB")), D::colPhic, QStringLiteral("250"));
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("PHIC Breakdown cannot be greater than actual PHIC Deduction.")});
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("LB")), D::colPhic), QStringLiteral("200.00"));
    }

    void rateSpinnerRecomputesEveryLine()
    {
        ScriptedUi ui;
        auto &f = open();
        choose(f, QStringLiteral("XX"));
        f.cmdGo->click();
        // No rate table: the typed rate (5 %) counts.
        QVERIFY(f.fmeRate->isVisible());
        f.cmdCompute->click();
        // The first computation takes 5 % of laboratory's gross 1,000.00, which is 50.00.
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("LB")), D::colDiscount), QStringLiteral("50.00"));
        f.cmdRateUp->click();
        QCOMPARE(Text(f.txtRate), QStringLiteral("6"));
        // The spinner's recomputation works on what PhilHealth leaves: 6 % of 800.00 is 48.00 and
        // 6 % of 400.00 is 24.00. The doctor's line has no PhilHealth, so 6 % of 2,000.00 gives
        // 120.00.
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("LB")), D::colDiscount), QStringLiteral("48.00"));
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("XR")), D::colDiscount), QStringLiteral("24.00"));
        QCOMPARE(Text(f.txtDiscount), QStringLiteral("72.00"));
        QCOMPARE(Text(f.txtProfDiscount), QStringLiteral("120.00"));
        // 100 is the highest rate; one step up is refused, and the box keeps its 100.
        f.txtRate->setText(QStringLiteral("100"));
        f.cmdRateUp->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Discount rate cannot be greater than 100 Percent.")});
        QCOMPARE(Text(f.txtRate), QStringLiteral("100"));
        // A step takes off a whole 1, so going down from 0.5 would end below zero and must be
        // refused, although the rate itself is still positive.
        f.txtRate->setText(QStringLiteral("0.5"));
        f.cmdRateDown->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("Discount rate cannot be lesser than Zero(0)."));
    }

    void seniorCitizenFlagAndID()
    {
        ScriptedUi ui;
        auto &f = open();
        choose(f, QStringLiteral("CF"));
        f.cmdGo->click();
        QVERIFY(f.chkSeniorCitizen->isVisible());
        QVERIFY(!f.chkSeniorCitizen->isChecked());
        QVERIFY(!f.cmdCompute->isEnabled());
        // In-patient: VAT is not included and cannot be.
        QVERIFY(!f.chkVAT->isChecked());
        QVERIFY(!f.chkVAT->isEnabled());
        // Ticking the box writes the flag to the visit at once, without a save, and opens the
        // compute button for this type. Unticking it at the end must take the flag back in the
        // same way.
        f.chkSeniorCitizen->setChecked(true);
        QCOMPARE(scalar(QStringLiteral("select SeniorCitizen from Patient_Data..tbPatient2 where IDNum = '5001'")).toInt(), 1);
        QVERIFY(f.cmdCompute->isEnabled());
        // The flag alone isn't enough: without an ID the computation stops with a message.
        f.cmdCompute->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Senior Citizen ID is required for this Discount.")});
        f.txtSeniorCitizenID->setFocus();
        // The apostrophe checks that the ID is escaped on its way into the SQL. The ID is stored
        // when the focus leaves the box, so the focus has to be put there first and then moved
        // away.
        f.txtSeniorCitizenID->setText(QStringLiteral("SC-O'NEIL 77"));
        f.cmdCompute->setFocus();
        QCOMPARE(scalar(QStringLiteral("select SeniorCitizenID from Patient_Data..tbMaster where HospNum = '000101'")).toString(),
                 QStringLiteral("SC-O'NEIL 77"));
        f.cmdCompute->click();
        // 20 % of what PhilHealth leaves of each line (800.00 and 400.00).
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("LB")), D::colDiscount), QStringLiteral("160.00"));
        // 160.00 from laboratory and 80.00 from x-ray. The doctor's 400.00 is 20 % of 2,000.00 and
        // goes to the professional box.
        QCOMPARE(Text(f.txtDiscount), QStringLiteral("240.00"));
        QCOMPARE(Text(f.txtProfDiscount), QStringLiteral("400.00"));
        f.chkSeniorCitizen->setChecked(false);
        QCOMPARE(scalar(QStringLiteral("select SeniorCitizen from Patient_Data..tbPatient2 where IDNum = '5001'")).toInt(), 0);
    }

    // --- saving ---------------------------------------------------------------------

    void saveWritesDetailsAndPostsExactlyTheDiscount()
    {
        ScriptedUi ui;
        auto &f = open();
        // Bill and balance are read before the window does anything, as the baseline for the
        // amount that the save may move.
        const Bill before = bill(QStringLiteral("5001"));
        const Currency owed = balance(QStringLiteral("5001"));
        compute(f, QStringLiteral("EM"));
        edit(f, rowOf(f, QStringLiteral("LB")), D::colDiscount, QStringLiteral("120"));
        // Drops the commands of opening and computing, so the lists below hold what the save sent
        // and nothing earlier.
        conn().clearCommandLog();
        f.cmdSaveDiscount->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Discount Successfully Saved!\n\nReference: D1\nHospital discount: "
                                                        "160.00\nProfessional discount: 100.00")});
        // One posting per kind, under the same reference and in this order: first the doctor's 100
        // as FD with the doctor's code, then the hospital's 160 (120.00 + 40.00) under the type's
        // own code. The comparison is literal, so the spacing of the command counts as well.
        QCOMPARE(sent(QStringLiteral("sp_ZEVA_SaveCharges_Discount")),
                 (QStringList{QStringLiteral("BILLING..sp_ZEVA_SaveCharges_Discount  'I', '5001' ,  '000101', 'D1', 'FD' ,  "
                                             "'D01', '1', ' 100',  '1001', '301',  'P', '', ''"),
                              QStringLiteral("BILLING..sp_ZEVA_SaveCharges_Discount  'I', '5001' ,  '000101', 'D1', 'EM' ,  "
                                             "'', '1', ' 160',  '1001', '301',  'C', '', ''")}));
        // One detail row per discounted line: laboratory, x-ray and the doctor.
        QCOMPARE(sent(QStringLiteral("SaveDiscountDetails_New")).size(), 3);
        QVERIFY(sent(QStringLiteral("SaveDiscountDetails_New"))
                    .contains(QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New '5001', 'EM','LABORATORY', 120.00, "
                                             "1000.00, 'D1',200.00,'LB','PERSONAL',''")));
        // The ledger moves by exactly the discount posted: nothing else.
        const Bill after = bill(QStringLiteral("5001"));
        // A discount counts among the payments, so the charges and the fees must stay as they were
        // while the paid total rises by 160.00 + 100.00.
        QCOMPARE(after.hospitalBill, before.hospitalBill);
        QCOMPARE(after.profFee, before.profFee);
        QCOMPARE(Currency::parse(after.totalPayment) - Currency::parse(before.totalPayment), Currency(260));
        QCOMPARE(owed - balance(QStringLiteral("5001")), Currency(260));
        // Back to waiting for a type.
        QVERIFY(f.cmbDiscount->isEnabled());
        QCOMPARE(f.cmbDiscount->currentIndex(), 0);
        // Two rows are an empty grid: the headings and the spare row.
        QCOMPARE(f.grdSeniorDiscount->Rows(), 2);
        QCOMPARE(Text(f.txtDiscount), QStringLiteral("0.00"));
    }

    // Amounts in the grid show grouped, typed ones too; the save reads them
    // back and sends the plain figures. By hand: laboratory's discount typed
    // as its whole gross 1,000.00, x-ray 10% of 500.00 less PhilHealth
    // 100.00 = 40.00, so the hospital's 1,040.00; the doctor's typed
    // 1,500.50 of his 2,000.00; the visit owes 2,540.50 less.
    void groupedAmountsSaveTheSameFigures()
    {
        ScriptedUi ui;
        auto &f = open();
        // Taken before the save; the check at the end compares the fall in the balance with the
        // hand-made total.
        const Currency owed = balance(QStringLiteral("5001"));
        compute(f, QStringLiteral("EM"));
        FlexGrid *g = f.grdSeniorDiscount;
        QCOMPARE(g->TextMatrix(0, D::colRevenue), QStringLiteral("REVENUE ID"));
        const int lb = rowOf(f, QStringLiteral("LB"));
        const int md = rowOf(f, QStringLiteral("MD"));
        QCOMPARE(cell(f, md, D::colGross), QStringLiteral("2,000.00"));
        // Typed with a comma but without cents; the cell must show 1,000.00 all the same. The
        // doctor's 1500.5 below covers the opposite case, cents without grouping.
        edit(f, lb, D::colDiscount, QStringLiteral("1,000"));
        QCOMPARE(cell(f, lb, D::colDiscount), QStringLiteral("1,000.00"));
        edit(f, md, D::colDiscount, QStringLiteral("1500.5"));
        QCOMPARE(cell(f, md, D::colDiscount), QStringLiteral("1,500.50"));
        QCOMPARE(Text(f.txtDiscount), QStringLiteral("1,040.00"));
        QCOMPARE(Text(f.txtProfDiscount), QStringLiteral("1,500.50"));
        // A grouped cell opens in the editor as shown and is read as it is worth.
        edit(f, lb, D::colDiscount, QStringLiteral("1,000.00"));
        QVERIFY(ui.texts().isEmpty());
        conn().clearCommandLog();
        f.cmdSaveDiscount->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Discount Successfully Saved!\n\nReference: D1\nHospital discount: "
                                                        "1,040.00\nProfessional discount: 1,500.50")});
        // The commands carry 1500.5 and 1040 without grouping, since a comma inside the amount
        // would be wrong for the procedure. The detail rows send the same kind of figure with two
        // decimals.
        QCOMPARE(sent(QStringLiteral("sp_ZEVA_SaveCharges_Discount")),
                 (QStringList{QStringLiteral("BILLING..sp_ZEVA_SaveCharges_Discount  'I', '5001' ,  '000101', 'D1', 'FD' ,  "
                                             "'D01', '1', ' 1500.5',  '1001', '301',  'P', '', ''"),
                              QStringLiteral("BILLING..sp_ZEVA_SaveCharges_Discount  'I', '5001' ,  '000101', 'D1', 'EM' ,  "
                                             "'', '1', ' 1040',  '1001', '301',  'C', '', ''")}));
        QVERIFY(sent(QStringLiteral("SaveDiscountDetails_New"))
                    .contains(QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New '5001', 'EM','LABORATORY', 1000.00, "
                                             "1000.00, 'D1',200.00,'LB','PERSONAL',''")));
        QCOMPARE(owed - balance(QStringLiteral("5001")), Currency::parse(QStringLiteral("2540.50")));
    }

    void savingAgainReplacesTheEarlierDiscount()
    {
        ScriptedUi ui;
        auto &f = open();
        const Currency owed = balance(QStringLiteral("5001"));
        compute(f, QStringLiteral("EM"));
        f.cmdSaveDiscount->click();
        // "Go" finds the saved discount of the type.
        choose(f, QStringLiteral("EM"));
        f.cmdGo->click();
        // The box shows the hospital part of the saved discount, 140.00, and its tag keeps the
        // reference. The message of the next save names the same reference and amount as taken
        // back.
        QCOMPARE(Text(f.txtTotalSenior), QStringLiteral("140.00"));
        QCOMPARE(Tag(f.txtTotalSenior).toString(), QStringLiteral("D1"));
        QVERIFY(f.cmdReprintDiscount->isEnabled());
        f.cmdCompute->click();
        // Laboratory falls to 10.00 and x-ray keeps its 40.00, so the hospital part becomes 50.00;
        // the doctor's part is removed altogether.
        edit(f, rowOf(f, QStringLiteral("LB")), D::colDiscount, QStringLiteral("10"));
        edit(f, rowOf(f, QStringLiteral("MD")), D::colDiscount, QStringLiteral("0"));
        ui.clear();
        f.cmdSaveDiscount->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Discount Successfully Saved!\n\nReference: D2\nHospital discount: "
                                                        "50.00\nProfessional discount: 0.00\nThe earlier discount D1 "
                                                        "(140.00) was taken back.")});
        // Only the last save counts, doctors' discount included.
        QCOMPARE(owed - balance(QStringLiteral("5001")), Currency(50));
        // Two rows and not three, because the doctor's line at zero writes no detail.
        QCOMPARE(scalar(QStringLiteral("select count(*) from Billing..tbBillDiscountDetails where IDNum = '5001'")).toInt(), 2);
        QCOMPARE(scalar(QStringLiteral("select count(*) from Billing..tbBillDiscountDetails where DiscountRefNum = 'D1'")).toInt(), 0);

        // Another type: its own discount beside the first; the first's amount
        // does not stay on the screen for it.
        choose(f, QStringLiteral("EM"));
        f.cmdGo->click();
        QCOMPARE(Text(f.txtTotalSenior), QStringLiteral("50.00"));
        choose(f, QStringLiteral("XX"));
        f.cmdGo->click();
        QCOMPARE(Text(f.txtTotalSenior), QStringLiteral("0.00"));
        QCOMPARE(Tag(f.txtTotalSenior).toString(), QString());
        QVERIFY(!f.cmdReprintDiscount->isEnabled());
        f.cmdCompute->click();
        ui.clear();
        conn().clearCommandLog();
        f.cmdSaveDiscount->click();
        // Quantity -1 marks a reversal. A first discount of type XX has nothing to take back, so
        // no such command may be sent.
        QCOMPARE(sent(QStringLiteral("'-1'")), QStringList());
        // EM's 50.00 stays, and XX adds 5 % of each gross: 50.00 and 25.00 make the hospital's
        // 75.00, and the doctor's 2,000.00 gives 100.00.
        QCOMPARE(owed - balance(QStringLiteral("5001")), Currency(50 + 75 + 100));
    }

    void computingAnotherTypeThanGoTakesBackThatType()
    {
        ScriptedUi ui;
        auto &f = open();
        const Currency owed = balance(QStringLiteral("5001"));
        compute(f, QStringLiteral("EM"));
        f.cmdSaveDiscount->click();
        // "Go" on EM shows EM's saved discount; the list then changes to XX
        // without "Go": the save of XX must not take back EM's discount.
        choose(f, QStringLiteral("EM"));
        f.cmdGo->click();
        choose(f, QStringLiteral("XX"));
        f.cmdCompute->click();
        // Compute has to refresh this box for the type now in the list; EM's 140.00 still standing
        // here would be taken for an earlier discount of XX.
        QCOMPARE(Text(f.txtTotalSenior), QStringLiteral("0.00"));
        f.cmdSaveDiscount->click();
        // Both discounts count in full: EM's 140.00 + 100.00 and XX's 75.00 + 100.00, together
        // 415.00.
        QCOMPARE(owed - balance(QStringLiteral("5001")), Currency(240 + 75 + 100));
    }

    void aSaveWithNothingTakesBackTheEarlierOne()
    {
        ScriptedUi ui;
        auto &f = open();
        const Currency owed = balance(QStringLiteral("5001"));
        compute(f, QStringLiteral("EM"));
        f.cmdSaveDiscount->click();
        compute(f, QStringLiteral("EM"));
        // With every line at zero there is nothing new to post, yet the save must still reverse
        // D1. The message says both things, and its icon is the critical one.
        for (const char *rev : {"LB", "XR", "MD"})
            edit(f, rowOf(f, QString::fromLatin1(rev)), D::colDiscount, QStringLiteral("0"));
        ui.clear();
        f.cmdSaveDiscount->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("No computed discount was saved.\n\nThe earlier discount D1 (140.00) "
                                                        "was taken back.")});
        QVERIFY(ui.last().icon == Icon::Critical);
        // The balance returns to where it was before the first save, so the doctor's 100.00 has
        // gone back too, although the message names only the hospital's 140.00.
        QCOMPARE(balance(QStringLiteral("5001")), owed);
        QCOMPARE(scalar(QStringLiteral("select count(*) from Billing..tbBillDiscountDetails")).toInt(), 0);
    }

    void aFailureHalfWayLeavesTheOldDiscount_data()
    {
        QTest::addColumn<QString>("failingCommand");
        // Each entry is a piece of SQL text that the hook looks for, so it must match the window's
        // command down to the spaces. The four rows stop the save at different stages. The last
        // one includes the quantity '1', so it doesn't also match the reversal of the same type.
        QTest::newRow("the reversal") << "'-1'";
        QTest::newRow("a detail row") << "SaveDiscountDetails_New";
        QTest::newRow("the doctors' posting") << "'FD'";
        QTest::newRow("the hospital discount") << "'EM' ,  '', '1'";
    }
    void aFailureHalfWayLeavesTheOldDiscount()
    {
        QFETCH(QString, failingCommand);
        ScriptedUi ui;
        auto &f = open();
        compute(f, QStringLiteral("EM"));
        f.cmdSaveDiscount->click();
        // The baseline is taken after the first successful save: the failed second save has to
        // leave this state and not an empty one.
        const Currency owed = balance(QStringLiteral("5001"));
        const QVariant details = scalar(QStringLiteral("select count(*) from Billing..tbBillDiscountDetails"));
        const QVariant counter = scalar(QStringLiteral("select ControlNum from Billing..tbZevaLastNumber"));

        compute(f, QStringLiteral("EM"));
        edit(f, rowOf(f, QStringLiteral("LB")), D::colDiscount, QStringLiteral("300"));
        // The hook sees each command before it runs and throws in its place, so the chosen command
        // never reaches the database while those before it have already run.
        conn().setBeforeCommand([failingCommand](const QString &sql) {
            if (sql.contains(failingCommand))
                throw db::Error(QStringLiteral("the server went away"));
        });
        ui.clear();
        f.cmdSaveDiscount->click();
        // Taken off before the state is read back, since the checks and the repeated save use the
        // same connection.
        conn().setBeforeCommand({});
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("The discount was not saved; the admission's earlier discount is "
                                                        "unchanged.\n\nthe server went away")});
        QCOMPARE(balance(QStringLiteral("5001")), owed);
        QCOMPARE(scalar(QStringLiteral("select count(*) from Billing..tbBillDiscountDetails")), details);
        // The total count alone could hide old rows exchanged for new ones, so the rows of D1 are
        // counted as well and must be all of them.
        QCOMPARE(scalar(QStringLiteral("select count(*) from Billing..tbBillDiscountDetails where DiscountRefNum = 'D1'")).toInt(),
                 details.toInt());
        // The number drawn for the failed save must have gone back with the rest, and no
        // transaction may stay open behind the message.
        QCOMPARE(scalar(QStringLiteral("select ControlNum from Billing..tbZevaLastNumber")), counter);
        QVERIFY(!conn().inTransaction());
        // The computation stays on screen, so the clerk can save again.
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("LB")), D::colDiscount), QStringLiteral("300.00"));
        ui.clear();
        f.cmdSaveDiscount->click();
        // The repeated save replaces 140.00 + 100.00 by 340.00 + 100.00 (laboratory 300.00, x-ray
        // 40.00, doctor 100.00). The balance therefore falls by a further 200.00.
        QCOMPARE(owed - balance(QStringLiteral("5001")), Currency(350 - 150));
    }

    void vatLinesOfASeniorsConsultation_data()
    {
        QTest::addColumn<bool>("phicPnf");
        QTest::addColumn<QString>("vatLine");
        QTest::addColumn<int>("moved");
        // Without the PNF setting the VAT is one line, with it one line per
        // group: either way the exemption lowers the bill by the VAT, beside
        // 20 % of the VAT-exclusive 1,000.00.
        QTest::newRow("one VT line") << false << "'D1', 'VT' ,  '', '1', ' 120'" << 200 + 120;
        QTest::newRow("by group") << true << "'D1', '96' ,  '', '1', ' 120'" << 200 + 120;
    }
    void vatLinesOfASeniorsConsultation()
    {
        QFETCH(bool, phicPnf);
        QFETCH(QString, vatLine);
        QFETCH(int, moved);
        // The setting must be in place before the window opens and computes, because it decides
        // whether the VAT goes out as VT or under a group's code. cleanup() switches it off again.
        ActivatePHICPNF = phicPnf;
        ScriptedUi ui;
        const Currency owed = balance(QStringLiteral("P7003"));
        auto &f = open(QStringLiteral("P7003"), QStringLiteral("000102"));
        choose(f, QStringLiteral("CF"));
        f.cmdGo->click();
        // Out-patient: VAT starts included; the patient is a senior with an ID.
        QVERIFY(f.chkVAT->isChecked());
        QVERIFY(f.chkSeniorCitizen->isChecked());
        QCOMPARE(Text(f.txtSeniorCitizenID), QStringLiteral("SC-0042"));
        f.cmdCompute->click();
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("CS")), D::colDiscount), QStringLiteral("200.00"));
        QCOMPARE(Text(f.txtVat), QStringLiteral("120.00"));
        // With the setting the 120.00 must stand in the one box, without it the other box must
        // stay at 0.00.
        QCOMPARE(Text(phicPnf ? f.txtNONPNFVT : f.txtPNFVT), phicPnf ? QStringLiteral("120.00") : QStringLiteral("0.00"));
        conn().clearCommandLog();
        f.cmdSaveDiscount->click();
        QCOMPARE(sent(vatLine).size(), 1);
        // Two postings in all, the senior discount of 200 and the VAT of 120; this visit has no
        // doctor's posting.
        QCOMPARE(sent(QStringLiteral("sp_ZEVA_SaveCharges_Discount")).size(), 2);
        QCOMPARE(owed - balance(QStringLiteral("P7003")), Currency(moved));
        // Credits are negative in NetAmount. Summing over all the VAT codes gives -120 only if the
        // VAT was posted once, whichever code carries it.
        QCOMPARE(Currency::fromVariant(scalar(QStringLiteral(
                     "select sum(NetAmount) from Billing..tbbillopdailyout where IDNum = 'P7003' and RevenueID in "
                     "('VT', '95', '96', '97', '98')"))),
                 Currency(-120));

        // Saved again: the VAT line goes back with the rest.
        compute(f, QStringLiteral("CF"));
        f.cmdSaveDiscount->click();
        // The same 320.00 as after the first save. A VAT line left behind by the reversal would
        // make it 440.00.
        QCOMPARE(owed - balance(QStringLiteral("P7003")), Currency(moved));
    }

    void perItemSavesItemsAndTheirRevenueSummary()
    {
        // The per-item box is shown for this client name, so the name has to be set before the
        // window opens. cleanup() clears it for the following tests.
        ClientName = QStringLiteral("GQLN");
        ScriptedUi ui;
        const Currency owed = balance(QStringLiteral("5001"));
        auto &f = open();
        QVERIFY(f.chkPerItem->isVisible());
        // Ticked before computing, because it selects the procedure that builds the grid; the
        // check below expects the item search to be the one sent.
        f.chkPerItem->setChecked(true);
        compute(f, QStringLiteral("EM"));
        QCOMPARE(sent(QStringLiteral("SeniorDiscount")),
                 QStringList{QStringLiteral("Billing..Billing_InsertSeniorDiscount '5001','','EM'")});
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("LB")), D::colItemID), QStringLiteral("CBC"));
        // Laboratory's 100.00 and x-ray's 50.00. The doctor's 100.00 stays in its own box, and
        // both together are the 250.00 that the balance moves at the end.
        QCOMPARE(Text(f.txtDiscount), QStringLiteral("150.00"));
        QCOMPARE(Text(f.txtProfDiscount), QStringLiteral("100.00"));
        conn().clearCommandLog();
        f.cmdSaveDiscount->click();
        QVERIFY(sent(QStringLiteral("SaveDiscountedItems"))
                    .contains(QStringLiteral("Billing..sp_Billing_SaveDiscountedItems '5001', 'LB', 'CBC', '1000.00', "
                                             "'100.00', ''")));
        // Item rows and the summary per revenue take the place of the usual detail rows, so none
        // of the usual ones may be sent beside them.
        QCOMPARE(sent(QStringLiteral("SaveDiscountDetails_New")), QStringList());
        QCOMPARE(sent(QStringLiteral("SaveDiscountPerRevenue")),
                 QStringList{QStringLiteral("Billing..sp_Billing_SaveDiscountPerRevenue '5001', 'D1', 'EM', 'PERSONAL'")});
        QCOMPARE(Currency::fromVariant(
                     scalar(QStringLiteral("select Discount from Billing..tbBillDiscountPerRevenue where RevenueID = 'XR'"))),
                 Currency(50));
        // The hospital discount is the box as shown: the doctors' part is
        // already out of it, so it is not taken off a second time.
        QCOMPARE(sent(QStringLiteral("'D1', 'EM' ,  '', '1', ' 150'")).size(), 1);
        QCOMPARE(owed - balance(QStringLiteral("5001")), Currency(250));
    }

    void reprintReadsTheFormFromTheReportFolder()
    {
        ScriptedUi ui;
        ModalScript modal;
        QVariantList params;
        // The parameters are copied while the viewer is up, and then the viewer is unloaded so
        // that the click on the reprint button can return.
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            if (LastReport())
                for (int i = 0; i < LastReport()->parameterCount(); ++i)
                    params << LastReport()->parameterValue(i).toVariant();
            w.unload();
        });
        auto &f = open();
        compute(f, QStringLiteral("EM"));
        f.cmdSaveDiscount->click();
        choose(f, QStringLiteral("EM"));
        f.cmdGo->click();
        QVERIFY(f.cmdReprintDiscount->isEnabled());
        f.cmdReprintDiscount->click();
        // The one message is that of the save; the reprint itself must add none.
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Discount Successfully Saved!\n\nReference: D1\nHospital discount: "
                                                        "140.00\nProfessional discount: 100.00")});
        QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmReportViewervbModal")});
        // The report receives the visit, the type, the name set in init() and the type's
        // description, in that order.
        QCOMPARE(params, (QVariantList{QStringLiteral("5001"), QStringLiteral("EM"), QStringLiteral("SANTOS, MARIA"),
                                       QStringLiteral("EMPLOYEE")}));
    }

    void saveAndPrintPrintsWhatWasSaved()
    {
        ScriptedUi ui;
        ModalScript modal;
        // The viewer closes at once; this test is about whether it appears, not about what it was
        // given.
        modal.on(QStringLiteral("frmReportViewervbModal"), [](Form &w) { w.unload(); });
        auto &f = open();
        compute(f, QStringLiteral("EM"));
        for (const char *rev : {"LB", "XR"})
            edit(f, rowOf(f, QString::fromLatin1(rev)), D::colDiscount, QStringLiteral("0"));
        // Only the doctor's discount is left: it is saved, so it is printed.
        f.cmdPrintDiscount->click();
        // The hospital part is zero here, so a test for "anything to print" that looked at that
        // box alone would skip the report although 100.00 was saved.
        QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmReportViewervbModal")});
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(ui.texts().first().startsWith(QStringLiteral("Discount Successfully Saved!")));
        QVERIFY(ui.texts().first().contains(QStringLiteral("Professional discount: 100.00")));
    }

    // --- one discount of a type, whatever posted the earlier one ---------------------

    // Sum of the admission's lines of CODE as posted.
    Currency posted(const QString &id, const QString &code)
    {
        // Reads the admissions' ledger only, so a consultation's lines count after they have been
        // merged and not before. Without a line the sum is 0, thanks to coalesce.
        return Currency::fromVariant(scalar(QStringLiteral("select coalesce(sum(Amount), 0) from Billing..tbbilldailybill "
                                                           "where IDNum = '%1' and RevenueID = '%2'")
                                                .arg(id, code)));
    }
    // Sum of the admission's lines of ledger groups LGRPS (what the bill adds).
    Currency net(const QString &id, const QString &lgrps)
    {
        // NetAmount is signed, with credits negative, so callers put a minus before the groups
        // that lower the bill. The groups are passed as a ready quoted list because they go into
        // the IN clause as they are.
        return Currency::fromVariant(scalar(QStringLiteral("select coalesce(sum(NetAmount), 0) from Billing..tbbilldailybill "
                                                           "where IDNum = '%1' and LGRP in (%2)")
                                                .arg(id, lgrps)));
    }

    void eachSaveLeavesExactlyTheLastDiscount_data()
    {
        QTest::addColumn<QString>("visit");
        QTest::addColumn<int>("saves");
        // Three starting states with one and two saves each make six rows. The test tells the
        // states apart by the first words of these names, so a name changed here must be changed
        // there too; "fresh" prepares nothing.
        for (const char *v : {"fresh", "discount not posted by the window", "consolidated with its own discount"})
            for (int n : {1, 2})
                QTest::addRow("%s, saved %s", v, n == 1 ? "once" : "twice") << QString::fromLatin1(v) << n;
    }
    void eachSaveLeavesExactlyTheLastDiscount()
    {
        QFETCH(QString, visit);
        QFETCH(int, saves);
        ScriptedUi ui;
        if (visit.startsWith(QLatin1String("discount not posted"))) {
            // An older manual posting: no posting group, a payment under the
            // same reference, and details that name it.
            for (const char *sql :
                 {"insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, "
                  "Amount, DrCr, LGRP, AccountNum, TransDate, UserID) values ('5001', '000101', 'DC000001', 'EM', '', "
                  "'EMPLOYEE DISCOUNT', 1, 500, 'C', 'D', 'PERSONAL', '2024-03-03 08:00:00.000', '1001')",
                  "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, "
                  "Amount, DrCr, LGRP, AccountNum, TransDate, UserID) values ('5001', '000101', 'DC000001', 'CP', '', "
                  "'PAYMENT', 1, 50, 'C', 'S', 'PERSONAL', '2024-03-03 08:00:00.000', '1001')",
                  "insert into Billing..tbBillDiscountDetails (IDNum, DiscountCode, Description, Discount, Gross, "
                  "DiscountRefNum, PhilHealth, RevenueID) values ('5001', 'EM', 'EMPLOYEE', 500, 1500, 'DC000001', 0, 'EM')"})
                conn().execute(db::HandWritten(QString::fromLatin1(sql)));
        } else if (visit.startsWith(QLatin1String("consolidated"))) {
            // The admission's own discount and the consultation's, saved as
            // the window saves them, then the consultation merged into the
            // admission.
            for (const char *sql :
                 {"BILLING..sp_BILLING_SaveDiscountDetails_New '5001', 'EM','LABORATORY', 100.00, 1000.00, 'D800',0.00,"
                  "'LB','PERSONAL',''",
                  "BILLING..sp_ZEVA_SaveCharges_Discount  'I', '5001' ,  '000101', 'D800', 'EM' ,  '', '1', ' 100',  "
                  "'1001', '301',  'C', '', ''",
                  "BILLING..sp_ZEVA_SaveCharges_Discount  'O', 'P7001' ,  '000101', 'D900', 'FD' ,  'D01', '1', ' 25',  "
                  "'1001', '',  'P', '', ''",
                  "BILLING..sp_ZEVA_SaveCharges_Discount  'O', 'P7001' ,  '000101', 'D900', 'EM' ,  '', '1', ' 30',  "
                  "'1001', '',  'C', '', ''",
                  "Billing..sp_BILLING_Consolidate '5001', 'P7001','000101', '700', '1001'"})
                conn().execute(db::HandWritten(QString::fromLatin1(sql)));
            // 100.00 + 30.00. This proves that the starting state is the intended one before the
            // window is opened on it.
            QCOMPARE(posted(QStringLiteral("5001"), QStringLiteral("EM")), Currency(130));
        }
        auto &f = open();
        Currency hospital, professional;
        for (int i = 0; i < saves; ++i) {
            compute(f, QStringLiteral("EM"));
            if (i == 1)
                edit(f, rowOf(f, QStringLiteral("LB")), D::colDiscount, QStringLiteral("80"));
            // Overwritten on each pass, so after the loop they hold the figures of the last
            // computation, which are all that may remain posted.
            hospital = Currency::parse(Text(f.txtDiscount));
            professional = Currency::parse(Text(f.txtProfDiscount));
            ui.clear();
            f.cmdSaveDiscount->click();
            QVERIFY2(ui.texts().value(0).startsWith(QStringLiteral("Discount Successfully Saved!")), qPrintable(ui.texts().join(' ')));
        }
        // The type's lines hold the last computation, nothing more.
        QCOMPARE(posted(QStringLiteral("5001"), QStringLiteral("EM")), hospital);
        QCOMPARE(posted(QStringLiteral("5001"), QStringLiteral("FD")), professional);
        // And the bill: charges less PhilHealth, payments and that discount.
        const Currency charges = net(QStringLiteral("5001"), QStringLiteral("'H', 'I', 'F'"));
        const Currency phic = -net(QStringLiteral("5001"), QStringLiteral("'M'"));
        const Currency payments = -net(QStringLiteral("5001"), QStringLiteral("'S', 'W', 'A', 'R'"));
        QCOMPARE(balance(QStringLiteral("5001")), charges - phic - payments - hospital - professional);
        // Nothing but the discount was taken back.
        if (visit.startsWith(QLatin1String("discount not posted")))
            QCOMPARE(payments, Currency(50));
    }

    // The demo hospital's patients with a senior discount on an admission
    // and another on one of their consultations: merged, the admission
    // carries the type under both references. One save of the type takes
    // back both, so the admission keeps exactly the discount just computed,
    // never its own earlier one on top of it.
    void consolidatedDemoDiscountsAreAllTakenBack()
    {
        if (testsupport::onPostgres())
            QSKIP("the demo hospital is made on the embedded server; the small hospital's case runs on both");
        const QString file = dir.filePath(QStringLiteral("demo%1.db").arg(count));
        // The demo hospital is written to its own file and that session is released at once. The
        // program then opens the file in place of the small hospital from init(), so the user's
        // name and the components have to be set up again.
        fixture::demoSession(file, 20240630, 300).reset();
        testsupport::openAsProgram(file);
        CurrentUser->employeename = QStringLiteral("SANTOS, MARIA");
        QVERIFY(testsupport::wireComponents());
        // Finds admissions whose patient also has a senior discount on a consultation. The lowest
        // consultation number is taken, so each admission appears once however many consultations
        // match.
        db::Recordset rs = testsupport::query(conn(), QStringLiteral(
            "select a.IDNum as Admission, min(o.IDNum) as Visit, a.HospNum as HospNum from Billing..tbbilldailybill a "
            "join Billing..tbbillopdailyout o on o.HospNum = a.HospNum and o.RevenueID = 'CF' "
            "where a.RevenueID = 'CF' group by a.IDNum, a.HospNum order by a.IDNum"));
        // The pairs are read to the end first, because the loop below moves lines between the very
        // tables that this query reads.
        QList<QStringList> pairs;
        for (; !rs.eof(); rs.moveNext())
            pairs << QStringList{rs.text(QStringLiteral("Admission")), rs.text(QStringLiteral("Visit")),
                                 rs.text(QStringLiteral("HospNum"))};
        // Without a pair the loop would do nothing and the test would pass without having checked
        // anything.
        QVERIFY(!pairs.isEmpty());
        ScriptedUi ui;
        for (const QStringList &p : pairs) {
            const QString &admission = p.at(0), &visit = p.at(1), &hosp = p.at(2);
            const Currency own = posted(admission, QStringLiteral("CF"));
            const Currency theirs = Currency::fromVariant(
                scalar(QStringLiteral("select sum(Amount) from Billing..tbbillopdailyout where IDNum = '%1' and RevenueID = 'CF'")
                           .arg(visit)));
            // Both parts must be above zero; with one of them empty, taking back a single
            // reference would be enough to pass.
            QVERIFY(own > Currency() && theirs > Currency());
            conn().execute(db::HandWritten(QStringLiteral("Billing..sp_BILLING_Consolidate '%1', '%2','%3', '0', '1001'").arg(admission, visit, hosp)));
            QCOMPARE(posted(admission, QStringLiteral("CF")), own + theirs);
            int held = 0;
            for (db::Recordset h = conn().execute(db::HandWritten(QStringLiteral("Billing..sp_Billing_SearchComputedDiscount '%1','CF'").arg(admission)));
                 !h.eof(); h.moveNext())
                ++held;
            // One row for each reference, the admission's own and the one that came with the
            // consultation.
            QCOMPARE(held, 2);

            auto &f = open(admission, hosp);
            compute(f, QStringLiteral("CF"));
            // "Go" must show the sum of both earlier discounts, since the save is about to take
            // back both.
            QCOMPARE(Currency::parse(Text(f.txtTotalSenior)), own + theirs);
            const Currency hospital = Currency::parse(Text(f.txtDiscount));
            QVERIFY(hospital > Currency());
            ui.clear();
            f.cmdSaveDiscount->click();
            QVERIFY2(ui.texts().value(0).startsWith(QStringLiteral("Discount Successfully Saved!")), qPrintable(ui.texts().join(' ')));
            // Only the new hospital discount may remain under CF. If just one of the two
            // references were reversed, the other's amount would still be in this sum.
            QCOMPARE(posted(admission, QStringLiteral("CF")), hospital);
            // The next patient starts with a new window, free of this one's computation.
            resetForms();
        }
    }

    void aDiscountWithoutAReferenceBlocksTheSave()
    {
        ScriptedUi ui;
        // The line has NULL for its reference, so there is nothing by which a reversal could name
        // it.
        testsupport::query(conn(), QStringLiteral(
            "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
            "DrCr, LGRP, AccountNum, TransDate, UserID) values ('5001', '000101', NULL, 'EM', '', 'EMPLOYEE DISCOUNT', 1, 75, "
            "'C', 'D', 'PERSONAL', '2024-03-03 08:00:00.000', '1001')"));
        // Read after the line was inserted, so the 75.00 is already part of the balance that the
        // refused save must leave alone.
        const Currency owed = balance(QStringLiteral("5001"));
        auto &f = open();
        choose(f, QStringLiteral("EM"));
        f.cmdGo->click();
        // Shown as what the type already carries.
        QCOMPARE(Text(f.txtTotalSenior), QStringLiteral("75.00"));
        f.cmdCompute->click();
        // The save must stop as a whole: posting the new discount beside a 75.00 that can't be
        // reversed would leave the type with two discounts.
        f.cmdSaveDiscount->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("The discount was not saved; the admission's earlier discount is "
                                                        "unchanged.\n\nA discount of 75.00 of this type was posted without a "
                                                        "reference and cannot be taken back; correct it in the ledger first.")});
        QCOMPARE(balance(QStringLiteral("5001")), owed);
        QCOMPARE(scalar(QStringLiteral("select count(*) from Billing..tbBillDiscountDetails")).toInt(), 0);
    }

    // The senior-citizen figure of every line: 20 % of its charges less its
    // share of the hospital's PhilHealth (a posting that names a department
    // goes to that department's lines, the rest in proportion to what each
    // line still has uncovered), rounded once to the cent.
    void seniorDiscountOfEveryLineIsTakenOnItsBase()
    {
        for (const char *sql : {
                 "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID) values ('5101', '000102', 'PERSONAL', '302')",
                 "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, MedicareType) values "
                 "('RM', 'ROOM', 'D', 'H', '1'), ('PH', 'PHARMACY', 'D', 'H', '3'), ('P1', 'PHIC - ROOM', 'C', 'M', '1')",
                 "update Build_File..tbCoRevenueCode set MedicareType = '2' where RevenueID in ('LB', 'XR')",
             })
            conn().execute(db::HandWritten(QString::fromLatin1(sql)));
        // Code, amount, debit or credit, and ledger group. P1 shares the room's MedicareType '1',
        // so its 1,200 belongs to the room; PX is the 700 that is spread over all the lines.
        const char *lines[][4] = {{"RM", "3000", "D", "H"}, {"LB", "1000", "D", "H"}, {"XR", "500", "D", "H"},
                                  {"PH", "2000", "D", "H"}, {"P1", "1200", "C", "M"}, {"PX", "700", "C", "M"}};
        for (const auto &l : lines)
            testsupport::query(conn(), QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                          "Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) values "
                                          "('5101', '000102', 'C7AR', '%1', '', '', 1, %2, '%3', '%4', 'PERSONAL', "
                                          "'2024-03-01 08:00:00.000', '1001')")
                               .arg(QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromLatin1(l[2]),
                                    QString::fromLatin1(l[3])));
        // Hand-computed: the room takes its own 1,200.00; the other 700.00
        // goes over 1,800 / 1,000 / 500 / 2,000 still uncovered (the two
        // cents rounding leaves to the largest remainders: x-ray, room).
        const struct {
            const char *revenue, *phic, *senior;
        } expected[] = {{"", "0.00", "0.00"},
                        {"LB", "132.07", "173.59"},
                        {"PH", "264.15", "347.17"},
                        {"RM", "1437.74", "312.45"},
                        {"XR", "66.04", "86.79"}};
        // Both searches, the usual one and the one for the PNF setting, must give the same
        // figures.
        for (const char *proc : {"spBilling_SearchItemsForDiscount", "spBilling_SearchItemsForDiscount_PHICPNF"}) {
            db::Recordset rs = conn().execute(db::HandWritten(QStringLiteral("Billing..%1 '5101','','CF'").arg(QString::fromLatin1(proc))));
            int i = 0;
            Currency phic;
            for (; !rs.eof(); rs.moveNext(), ++i) {
                // Stops at a surplus row before the array is read past its end; the count after
                // the loop catches the opposite case, rows that are absent.
                QVERIFY(i < int(std::size(expected)));
                QCOMPARE(rs.text(QStringLiteral("RevenueID")), QString::fromLatin1(expected[i].revenue));
                QCOMPARE(Currency::fromVariant(rs.value(QStringLiteral("PHIC"))).toText(2),
                         QString::fromLatin1(expected[i].phic));
                QCOMPARE(Currency::fromVariant(rs.value(QStringLiteral("SeniorDiscount"))).toText(2),
                         QString::fromLatin1(expected[i].senior));
                phic += Currency::fromVariant(rs.value(QStringLiteral("PHIC")));
            }
            QCOMPARE(i, int(std::size(expected)));
            // The shares must add up to the whole 1,200.00 + 700.00, with no cent lost or gained
            // in the rounding.
            QCOMPARE(phic, Currency(1900));
        }
    }

    // The VAT a discount line carries is what its net (charges less its
    // PhilHealth) contains, 12 / 112 of it to the cent, half to even.
    void vatContainedInALineAtAHalfCent()
    {
        for (const char *sql : {
                 "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID) values ('5102', '000102', 'PERSONAL', '302')",
                 "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, MedicareType) values "
                 "('RM', 'ROOM', 'D', 'H', '1'), ('PH', 'PHARMACY', 'D', 'H', '3'), ('P1', 'PHIC - ROOM', 'C', 'M', '1')",
                 "update Build_File..tbCoRevenueCode set MedicareType = '2' where RevenueID in ('LB', 'XR')",
             })
            conn().execute(db::HandWritten(QString::fromLatin1(sql)));
        // The 0.90 is posted under the room's own PhilHealth code, so it lowers the room's net
        // alone and leaves laboratory and pharmacy at their full amounts.
        const char *lines[][4] = {{"RM", "3", "D", "H"}, {"P1", "0.9", "C", "M"}, {"LB", "2.1", "D", "H"},
                                  {"PH", "0.14", "D", "H"}};
        for (const auto &l : lines)
            testsupport::query(conn(), QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                          "Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) values "
                                          "('5102', '000102', 'C7AR', '%1', '', '', 1, %2, '%3', '%4', 'PERSONAL', "
                                          "'2024-03-01 08:00:00.000', '1001')")
                               .arg(QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromLatin1(l[2]),
                                    QString::fromLatin1(l[3])));
        // LB 2.10 x 12 / 112 = 0.225, the tie to even: 0.22 (half up: 0.23).
        // PH 0.14 x 12 / 112 = 0.015, the tie to even: 0.02 (cut: 0.01).
        // RM 3.00 less its PhilHealth 0.90 is 2.10 again: 0.22 (on the
        // charges 3.00: 0.32).
        const struct {
            const char *revenue, *vat;
        } expected[] = {{"", "0.00"}, {"LB", "0.22"}, {"PH", "0.02"}, {"RM", "0.22"}};
        db::Recordset rs = conn().execute("Billing..spBilling_SearchItemsForDiscount '5102','','CF'");
        int i = 0;
        // Compared by position, as in the test before; the check on the index keeps a surplus row
        // from reading past the array.
        for (; !rs.eof(); rs.moveNext(), ++i) {
            QVERIFY(i < int(std::size(expected)));
            QCOMPARE(rs.text(QStringLiteral("RevenueID")), QString::fromLatin1(expected[i].revenue));
            QCOMPARE(Currency::fromVariant(rs.value(QStringLiteral("ComputedVat"))).toText(2),
                     QString::fromLatin1(expected[i].vat));
        }
        QCOMPARE(i, int(std::size(expected)));
    }

    void aTypedRateKeepsItsDecimals()
    {
        auto &f = open();
        choose(f, QStringLiteral("XX"));
        f.cmdGo->click();
        // Set directly, without the spinner, to show that compute uses the rate exactly as typed.
        f.txtRate->setText(QStringLiteral("12.345"));
        f.cmdCompute->click();
        // 12.345 % of 1,000.00 and of 500.00: only the discount is rounded.
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("LB")), D::colDiscount), QStringLiteral("123.45"));
        // 12.345 % of 500.00 is 61.725, a tie that goes to the even cent, 61.72. A rate first
        // rounded to 12.35 would give 61.75.
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("XR")), D::colDiscount), QStringLiteral("61.72"));
        // The grid shows the rate with four decimals, so no digit of the typed 12.345 is lost.
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("LB")), D::colRate), QStringLiteral("12.3450"));
        f.cmdRateUp->click();
        // The step adds 1 and keeps the decimals: 13.345 % of 800.00 is 106.76 and of 400.00 is
        // 53.38.
        QCOMPARE(Text(f.txtRate), QStringLiteral("13.345"));
        // On what PhilHealth leaves: 800.00 and 400.00.
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("LB")), D::colDiscount), QStringLiteral("106.76"));
        QCOMPARE(cell(f, rowOf(f, QStringLiteral("XR")), D::colDiscount), QStringLiteral("53.38"));
    }

    // --- consolidation -----------------------------------------------------------------

    void consolidationMergesAndUnconsolidationRestores()
    {
        ScriptedUi ui;
        // Both bills are kept from before the merge. They give the expected sum afterwards and the
        // state that must come back at the end.
        const Bill admission = bill(QStringLiteral("5001"));
        const Bill visit = bill(QStringLiteral("P7001"));
        auto &c = openConsolidation();
        QCOMPARE(Text(c.txtIDNum), QStringLiteral("5001"));
        QCOMPARE(Text(c.txtPxName(0)), QStringLiteral("DELA CRUZ"));
        QCOMPARE(Text(c.txtHospitalBill), QStringLiteral("1,500.00"));
        // Nothing can be consolidated until a consultation has been picked; the button must come
        // on with the search below.
        QVERIFY(!c.cmdOptions(0)->isEnabled());
        pickVisit(QStringLiteral("P7001"));
        c.cmdSearch->click();
        QCOMPARE(Text(c.txtOPDID), QStringLiteral("P7001"));
        QCOMPARE(Text(c.txtOPDHospBill), QStringLiteral("300.00"));
        QCOMPARE(Text(c.txtOPDMedFee), QStringLiteral("500.00"));
        QCOMPARE(Text(c.txtOPDTotalBill), QStringLiteral("800.00"));
        // The headings and three lines, without the spare row that the discount grid has. The
        // third line is the payment, a credit, and therefore shows as -100.00.
        QCOMPARE(c.grdList->Rows(), 4);
        QCOMPARE(c.grdList->TextMatrix(1, 6), QStringLiteral("FBS"));
        QCOMPARE(c.grdList->TextMatrix(1, 1), QStringLiteral("02/01/2024"));
        QCOMPARE(c.grdList->TextMatrix(1, 2), QStringLiteral("LABORATORY"));
        QCOMPARE(c.grdList->TextMatrix(3, 7), QStringLiteral("-100.00"));
        QVERIFY(c.cmdOptions(0)->isEnabled());
        // The answer is queued before the click because the question comes up while the click is
        // still being handled.
        ui.answer(Answer::Yes);
        c.cmdOptions(0)->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("The patients In patient and out patient charges were successfully consolidated"));
        // Hospital bill 300 less payments 100, plus fees 500.
        QCOMPARE(sent(QStringLiteral("sp_BILLING_Consolidate")),
                 QStringList{QStringLiteral("Billing..sp_BILLING_Consolidate '5001', 'P7001','000101', '700', '1001'")});
        QVERIFY(!c.isLoaded());

        // Adds as money and goes back to text with two decimals, the form in which Bill keeps its
        // figures.
        auto sum = [](const QString &a, const QString &b) { return (Currency::parse(a) + Currency::parse(b)).toText(2); };
        const Bill merged = bill(QStringLiteral("5001"));
        QCOMPARE(merged, (Bill{sum(admission.hospitalBill, visit.hospitalBill), sum(admission.profFee, visit.profFee),
                               sum(admission.medicare, visit.medicare), sum(admission.totalPayment, visit.totalPayment)}));
        // The consultation is still found, only with nothing left on it, so its figures are zeros
        // and not the empty strings of an unknown visit.
        QCOMPARE(bill(QStringLiteral("P7001")), (Bill{"0.00", "0.00", "0.00", "0.00"}));

        // Called directly on the procedure with the admission alone, so it must know by itself
        // which consultation to give back.
        conn().execute("Billing..sp_BILLING_UnConsolidate '5001', '000101', '1001'");
        QCOMPARE(bill(QStringLiteral("5001")), admission);
        // All four figures of both visits must be exactly as before, so nothing stays with the
        // admission and nothing is lost on the way.
        QCOMPARE(bill(QStringLiteral("P7001")), visit);
    }

    void consolidationRefusals_data()
    {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("visit");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("message");
        // Each row stops for its own reason: a consultation with nothing on it, a request still
        // pending at a department, and an admission that can't be opened.
        QTest::newRow("nothing to merge") << "5001" << "P7002" << "" << "Sorry! You can't consolidate zero amount";
        QTest::newRow("pending requests") << "5001" << "P7001" << "P7001"
                                          << "Out Patient Bill has pending requests.\nPlease call the concerned DEPARTMENTS "
                                             "to CHARGE/CANCEL any pending requests\nbefore proceeding with the consolidation.";
        QTest::newRow("admission not opened") << "5999" << "P7001" << ""
                                              << "Admission 5999 could not be opened; nothing was consolidated.";
    }
    void consolidationRefusals()
    {
        QFETCH(QString, admission);
        QFETCH(QString, visit);
        QFETCH(QString, pending);
        QFETCH(QString, message);
        // One row with status 'P' for the visit is enough to block the merge.
        if (!pending.isEmpty())
            conn().execute(db::HandWritten(QStringLiteral("insert into Billing..tbBillDepartmentRequest (IDNum, Status) values ('%1', 'P')").arg(pending)));
        ScriptedUi ui;
        const Bill before = bill(QStringLiteral("P7001"));
        auto &c = openConsolidation(admission);
        pickVisit(visit);
        c.cmdSearch->click();
        c.cmdOptions(0)->click();
        // Exactly one message, so the refusal must come before any question is asked; no answer
        // has been queued for one.
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(sent(QStringLiteral("sp_BILLING_Consolidate")), QStringList());
        QCOMPARE(bill(QStringLiteral("P7001")), before);
        // The window stays open after a refusal, unlike after a successful merge, so another visit
        // can be tried.
        QVERIFY(c.isLoaded());
    }

    void aVisitWithoutFiguresClearsTheTotals()
    {
        ScriptedUi ui;
        auto &c = openConsolidation();
        pickVisit(QStringLiteral("P7001"));
        c.cmdSearch->click();
        QCOMPARE(Text(c.txtTotalPayment), QStringLiteral("300.00"));
        // The hospital bill of 300.00 less the 100.00 already paid. These figures must be on the
        // window first, or the test could not show that they are cleared.
        QCOMPARE(c.OPDBalance, Currency(200));
        // The next visit picked is gone by the time its figures are read: no
        // figure of the visit shown before may stay behind for it.
        components::setPickHandler([this](const components::PickList &list) {
            // Deleted inside the handler, after the list was built and before the figures are
            // read, so the list still offers a visit that no longer exists.
            conn().execute("delete from Patient_Data..tbOutPatient where IDNum = 'P7002'");
            for (int i = 0; i < list.rows.size(); ++i)
                if (list.rows.at(i).value(0) == QLatin1String("P7002"))
                    return i;
            return -1;
        });
        c.cmdSearch->click();
        QCOMPARE(Text(c.txtOPDID), QStringLiteral("P7002"));
        QCOMPARE(Text(c.txtTotalPayment), QStringLiteral("0.00"));
        // The public totals are checked beside the boxes, because a balance kept from P7001 could
        // let the merge go ahead for P7002.
        QCOMPARE(c.OPDBalance, Currency());
        QCOMPARE(c.OPDProfFee, Currency());
        c.cmdOptions(0)->click();
        // With all totals at zero the usual check for a zero amount stops the merge.
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Sorry! You can't consolidate zero amount")});
    }

    void failingMergeSaysSoAndStaysOpen()
    {
        ScriptedUi ui;
        auto &c = openConsolidation();
        pickVisit(QStringLiteral("P7001"));
        c.cmdSearch->click();
        // Consolidated meanwhile from another workstation.
        conn().execute("update Patient_Data..tbPatient set OPDIdnum = 'P7001' where IDNum = '5003'");
        ui.answer(Answer::Yes);
        c.cmdOptions(0)->click();
        QVERIFY(ui.texts().last().startsWith(QStringLiteral("An error occurred while consolidating the patients")));
        // The server's own reason must reach the user inside the message, not just the general
        // sentence.
        QVERIFY(ui.texts().last().contains(QStringLiteral("already consolidated")));
        QVERIFY(c.isLoaded());
        // The admission still has its own 1,500.00: none of the consultation's 300.00 has moved
        // over.
        QCOMPARE(bill(QStringLiteral("5001")).hospitalBill, QStringLiteral("1500.00"));
    }
};

// The windows are real widgets, so this program needs the full QApplication.
QTEST_MAIN(TestDiscountWindow)
#include "test_discount_window.moc"
