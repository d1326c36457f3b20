// Charge entry driven by its controls on a small hospital: the line paths,
// exam prices by rate class, doctors' fees with their VAT line, company
// lines, the 15-line limit, corrections, the client rules and posting as
// one transaction.
#include "tests/charges/ChargeFixture.h"
#include "tests/support/TestLooks.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "charges/ChargeForms.h"
#include "charges/ModCharges.h"
#include "charges/frmSpecialProcedures.h"
#include "charges/frmTransactionEntry.h"
#include "lookup/frmSearchCompany.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmLookUp.h"
#include "lookup/search/frmSearcher.h"
#include "platform/runtime/Format.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "server/Server.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <sqlite3.h>

using namespace forms;
using F = frmTransactionEntry;

namespace {


// A code-search component whose lists answer as scripted per list kind:
// a row to choose, nothing, or the "no current record" error.
class ScriptedCodeSearch : public clsCodeSearch {
public:
    // Choose lets the real search run on the scripted item code, Cancel returns false as a closed
    // list does, and NoRecord throws, so that the window's handling of a database error can be
    // tested without causing one.
    enum Outcome { Choose, Cancel, NoRecord };
    QHash<int, Outcome> outcome;
    QHash<int, QString> chosen; // item code per list kind
    QStringList calls;          // "kind:search text"
    // The call is noted before it is answered, so a list that is cancelled or throws still appears
    // in calls. Tests compare that record to prove which lists were asked, in what order and with
    // which text.
    bool SearchListing(const QString &SearchText, int ListKind) override
    {
        calls << QStringLiteral("%1:%2").arg(ListKind).arg(SearchText);
        // A list kind without a scripted outcome counts as cancelled, so a list the test did not
        // foresee leaves its mark in calls but chooses nothing.
        switch (outcome.value(ListKind, Cancel)) {
        case NoRecord: throw db::NoCurrentRecord();
        case Cancel: return false;
        case Choose: break;
        }
        // The base search gets the scripted code instead of the text the clerk typed. The chosen
        // row therefore still goes through the real component, and with it the item and price that
        // reach the grid.
        return clsCodeSearch::SearchListing(chosen.value(ListKind), ListKind);
    }
};

// Figures are kept as text with two decimals, so they compare exactly. A visit the ledger does not
// find leaves all three empty, which differs from "0.00" and so cannot pass for a bill that nets
// to nothing.
struct Bill {
    QString hospitalBill, profFee, totalPayment;
};

} // namespace

// QtTest calls init and cleanup around each data row as well as each plain test, so a row never
// sees charges posted by the row before it. The private helpers open the window and type as the
// clerk would; the slots then check the grid, the commands sent and the stored ledger.
class TestTransactionEntry : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Path of the database of the running test; init sets it anew each time.
    QString file;
    // Numbers the files c1.db, c2.db and so on inside the one temporary directory, so no run
    // reopens a database another has written to.
    int count = 0;

    // Asked for at each use and not kept in a member, because init opens another database for
    // every test.
    db::Connection &conn() { return SharedConnection(); }

    // Looks through the command log since it was last cleared. A test that compares the result
    // exactly clears the log just before the click it wants to observe.
    QStringList sent(const QString &prefix) { return testsupport::sentStartingWith(conn(), prefix); }

    QVariant scalar(const QString &sql)
    {
        db::Recordset rs = testsupport::query(conn(), sql);
        return rs.eof() ? QVariant() : rs.value(0);
    }

    int lineCount(const QString &id)
    {
        // The visit number decides the table: P7001 is an out-patient and is counted in
        // tbbillopdailyout, 5001 an in-patient and counted in tbbilldailybill.
        const QString table = id.startsWith(QLatin1Char('P')) ? QStringLiteral("Billing..tbbillopdailyout")
                                                              : QStringLiteral("Billing..tbbilldailybill");
        return scalar(QStringLiteral("select count(*) from %1 where IDNum = '%2'").arg(table, id)).toInt();
    }

    // Reads the ledger's figures and not the window's total, so it shows what posting really did
    // to the visit.
    Bill bill(const QString &id)
    {
        const auto f = testsupport::ledgerFigures(id);
        // An empty Bill, not zeros, so that a wrong visit number fails the comparison.
        if (!f.found)
            return {};
        return {f.hospitalBill.toText(2), f.profFee.toText(2), f.totalPayment.toText(2)};
    }

    // Opens the window as the ledger does and waits until the user could type.
    F &open(const QString &id, const QString &formType = QStringLiteral("Transaction Entry"))
    {
        // The window is fetched by its registered name and filled through properties, which is how
        // a caller that does not know its class hands over the visit. The properties come before
        // show, since loading reads them.
        Form *w = forms::form(QStringLiteral("frmTransactionEntry"));
        auto &f = *static_cast<F *>(w);
        w->setProperty("HospNum", QStringLiteral("000101"));
        w->setProperty("AdmissionNumber", id);
        w->setProperty("FormType", formType);
        f.show();
        // Only a warning, because QVERIFY contains a bare return and cannot stand in a function
        // that returns a reference. The wait that follows gives the floating editor time to
        // appear; typing before then would be lost.
        if (!QTest::qWaitForWindowActive(f.window()))
            qWarning("window not active");
        (void)QTest::qWaitFor([&] { return Visible(f.txtRevenueEntry); });
        return f;
    }

    // Types into the floating editor and presses Enter, once per text.
    void keys(F &f, const QStringList &texts)
    {
        // One editor widget serves all cells, so the same pointer stays good while Enter carries
        // it from cell to cell. Each text therefore belongs to whichever cell the previous Enter
        // led to.
        for (const QString &t : texts) {
            QLineEdit *e = f.txtRevenueEntry;
            // An empty text means Enter alone: the cell keeps what it already offers, such as the
            // quantity 1. To replace an offered value the old text is selected first; otherwise
            // "3" typed over "1" could become "13".
            if (!t.isEmpty()) {
                e->selectAll();
                QTest::keyClicks(e, t);
            }
            QTest::keyClick(e, Qt::Key_Return);
        }
    }

    // The paths of the line kinds, as the clerk types them.
    void hospitalLine(F &f, const QString &code, const QString &amount) { keys(f, {code, "", "", amount, ""}); }
    // Stops one Enter short of finishing the line. After the quantity the cursor passes over the
    // computed amount and waits on Account Num, so a caller adds an empty text to complete the
    // line.
    void itemLine(F &f, const QString &code, const QString &item, const QString &qty) { keys(f, {code, item, "", qty}); }
    void examLine(F &f, const QString &code, const QString &item, const QString &qty)
    {
        // The two empty texts after the quantity take the line to its end, so the cursor is on the
        // next row afterwards. The third text is the Enter on Doc. Num; Price is not visited when
        // the exam has a rate.
        keys(f, {code, item, "", qty, "", ""});
    }
    // The two empty texts are Doc. Num and Quantity, which leaves the cursor on Amount for the
    // fee; the last Enter accepts Account Num and ends the line.
    void doctorLine(F &f, const QString &doctor, const QString &fee) { keys(f, {"MD", doctor, "", "", fee, ""}); }
    void companyLine(F &f, const QString &company, const QString &amount)
    {
        // Same path as a doctor's line, with the company code in the item cell. The amount is
        // typed positive, yet it lowers the total shown.
        keys(f, {"CP", company, "", "", amount, ""});
    }

    // Row 0 holds the headings, so the first charge line is row 1.
    QString gridText(F &f, int row, int col) { return f.grdRevenueEntry->TextMatrix(row, col); }

    // Three CBC at 400.00 posted on admission 5001 (charge slip C1AR).
    void postThreeCbc()
    {
        // Room 301 puts admission 5001 in rate class D, where a CBC costs 400.00, so this posts 3
        // x 400.00 = 1200.00.
        auto &f = open(QStringLiteral("5001"));
        itemLine(f, QStringLiteral("LB"), QStringLiteral("CBC"), QStringLiteral("3"));
        keys(f, {""});
        f.cmdOptions(0)->click();
        // A closed window is the sign that posting succeeded. A failure here leaves only this
        // helper; the test that called it runs on and then fails on its own figures.
        QVERIFY(!f.isLoaded());
    }

private slots:
    void initTestCase()
    {
        // Registered once for the whole run, before any window is asked for by name. The reset
        // between tests does not call for registering again.
        registerChargeForms();
        registerSearchForms();
    }

    void init()
    {
        // Windows of the previous test go first, so none is left open on the database that is
        // about to be replaced. The new file is then created, opened, and only after that wired to
        // the components that search it.
        resetForms();
        file = dir.filePath(QStringLiteral("c%1.db").arg(++count));
        testsupport::createDatabase(file, chargefixture::Fixture);
        testsupport::openAsProgram(file);
        QVERIFY(testsupport::wireComponents());
        // Answers each pick list with "nothing chosen". Without a handler a list would open as a
        // real dialog and the run would wait for a user.
        components::setPickHandler([](const components::PickList &) { return -1; });
        // These three are globals of the program and outlive a window, so a client name set by one
        // test would change the rules of the next.
        ClientName.clear();
        isLoyaltyCard = false;
        AccountStatus.clear();
    }

    void cleanup()
    {
        // QtTest runs this even when a check has ended the test early, so windows and handlers
        // left by a failed test do not reach the next one. AccountStatus is not touched here; init
        // clears it.
        resetForms();
        components::setPickHandler({});
        components::releaseAll();
        ClientName.clear();
        isLoyaltyCard = false;
    }

    // --- loading ------------------------------------------------------------

    void loadsVisit_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("rateClass");
        // The client column is the global ClientName, not the payer. The same visit P7001 is class
        // C for an unnamed client and class A for PZV.
        QTest::newRow("in-patient: room class") << "5001" << "" << "PERSONAL" << "PERSONAL" << "301" << "D";
        QTest::newRow("HMO out-patient") << "P7001" << "" << "H001" << "MEDICARD" << "OPD" << "C";
        QTest::newRow("HMO out-patient, PZV") << "P7001" << "PZV" << "H001" << "MEDICARD" << "OPD" << "A";
        // The payer code X999 stays in the account field as it was stored; only the company name
        // falls back to PERSONAL, and the rate class to A.
        QTest::newRow("unknown payer is personal") << "P7002" << "" << "X999" << "PERSONAL" << "OPD" << "A";
        // Account, company, room and class must come out blank, but the patient's name is still
        // expected below: it is found by the hospital number and not by the admission.
        QTest::newRow("visit not found") << "9999" << "" << "" << "" << "" << "";
    }
    void loadsVisit()
    {
        QFETCH(QString, id);
        QFETCH(QString, client);
        QFETCH(QString, account);
        QFETCH(QString, company);
        QFETCH(QString, room);
        QFETCH(QString, rateClass);
        ClientName = client;
        // The window is loaded but not shown, since only its fields matter here and no typing or
        // focus is needed.
        auto &f = get<F>();
        // A value of an earlier opening must not survive.
        f.RateClass = QStringLiteral("H");
        // The class "H" planted above has to be overwritten in each row, even for the unknown
        // visit 9999, where an empty class is expected.
        f.HospNum = QStringLiteral("000101");
        f.AdmissionNumber = id;
        f.FormType = QStringLiteral("Transaction Entry");
        f.load();
        QCOMPARE(f.caption(), QStringLiteral("Transaction Entry"));
        QCOMPARE(Text(f.txtAccount(0)), account);
        QCOMPARE(Text(f.txtCompanyName), company);
        QCOMPARE(Text(f.txtRoom), room);
        QCOMPARE(Text(f.txtOriginalRoom), room);
        QCOMPARE(f.RateClass, rateClass);
        QCOMPARE(Text(f.txtPatientName(0)), QStringLiteral("DELA CRUZ"));
        QCOMPARE(Text(f.txtPatientName(1)), QStringLiteral("JUAN"));
        QCOMPARE(Text(f.txtHospNum), QStringLiteral("000101"));
        QCOMPARE(Text(f.txtIDNum), id);
        // Save stays disabled until there is a line to post.
        QVERIFY(!Enabled(f.cmdOptions(0)));
    }

    void everyOpeningStartsInItsOwnMode()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"), QStringLiteral("Transaction Correction Entry"));
        QVERIFY(f.isCorrection());
        // Unloading keeps the object, so the reference remains usable for the second opening. What
        // must go is the correction mode of the first one, because no FormType is set again before
        // load.
        f.unload();
        // A caller that sets no mode gets entry, never the last correction.
        f.HospNum = QStringLiteral("000101");
        f.AdmissionNumber = QStringLiteral("5001");
        f.load();
        QVERIFY(!f.isCorrection());
    }

    void patientPickerHandsOverTheMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("correction");
        // The mode is the text the picker passes on; "correction" is what the entry window must
        // make of it.
        QTest::newRow("entry") << "Transaction Entry" << false;
        QTest::newRow("correction") << "Transaction Correction Entry" << true;
    }
    void patientPickerHandsOverTheMode()
    {
        QFETCH(QString, mode);
        QFETCH(bool, correction);
        ScriptedUi ui;
        ModalScript modal;
        bool seen = false;
        // The window opens inside the click on Select, so its checks have to run in this callback.
        // A check that fails here returns from the callback only, and the test goes on after it.
        modal.on("frmTransactionEntry", [&](Form &w) {
            auto &f = static_cast<F &>(w);
            // Set before the checks, so it tells whether the window opened at all, apart from
            // whether its contents were right.
            seen = true;
            QCOMPARE(f.isCorrection(), correction);
            QCOMPARE(Text(f.txtIDNum), QStringLiteral("5001"));
            QCOMPARE(Text(f.txtHospNum), QStringLiteral("000101"));
            QCOMPARE(f.RateClass, QStringLiteral("D"));
            // Closes the window as the clerk would, so that the click on Select can return.
            f.unload();
        });
        auto &picker = get<frmLookUp>();
        picker.FormType = mode;
        picker.SearchCriteria = QStringLiteral("000101");
        picker.load();
        FlexGrid *list = picker.grdLookup;
        // Starts at 1 to skip the headings. Column 9 carries the admission number, the one value
        // that picks out a visit when the patient has several.
        for (int r = 1; r < list->Rows(); ++r)
            if (list->TextMatrix(r, 9) == QLatin1String("5001"))
                list->setRow(r);
        // Makes sure the loop really found the visit; otherwise Select would hand over whichever
        // row happened to be current.
        QCOMPARE(list->TextMatrix(list->Row(), 9), QStringLiteral("5001"));
        picker.cmdSelect->click();
        // Had the window never opened, none of the checks in the callback would have run and the
        // test would pass empty.
        QVERIFY(seen);
        QCOMPARE(modal.shown(), QStringList{"frmTransactionEntry"});
    }

    // --- client rules -------------------------------------------------------

    void clientRules_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("loyalty");
        QTest::addColumn<int>("allowManual"); // -1: no settings row
        // Indexes of the option buttons expected to be visible, in rising order.
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<bool>("manualOR");
        QTest::addColumn<bool>("arDisburse");
        QTest::newRow("default") << "" << false << -1 << QList<int>{0, 1, 2, 3, 4} << false << false;
        // The loyalty card adds button 5 to the usual five.
        QTest::newRow("loyalty card") << "" << true << -1 << QList<int>{0, 1, 2, 3, 4, 5} << false << false;
        // The client's rule wins over the card: loyalty is set here as well, yet button 5 stays
        // hidden, and so do 2 and 3.
        QTest::newRow("ZOTWEY") << "ZOTWEY" << true << -1 << QList<int>{0, 1, 4} << false << false;
        QTest::newRow("zotwey is another client") << "zotwey" << false << -1 << QList<int>{0, 1, 2, 3, 4} << false << false;
        QTest::newRow("KQF") << "KQF" << false << -1 << QList<int>{0, 1, 2, 3, 4} << true << false;
        // Both conditions are needed. The next row keeps the client and turns the setting off, the
        // last keeps the setting and drops the client, and neither shows the box.
        QTest::newRow("XKVO manual") << "XKVO" << false << 1 << QList<int>{0, 1, 2, 3, 4} << false << true;
        QTest::newRow("XKVO not manual") << "XKVO" << false << 0 << QList<int>{0, 1, 2, 3, 4} << false << false;
        QTest::newRow("manual setting, other client") << "" << false << 1 << QList<int>{0, 1, 2, 3, 4} << false << false;
    }
    void clientRules()
    {
        QFETCH(QString, client);
        QFETCH(bool, loyalty);
        QFETCH(int, allowManual);
        QFETCH(QList<int>, buttons);
        QFETCH(bool, manualOR);
        QFETCH(bool, arDisburse);
        // With -1 no row is written at all, which tests a missing settings record and not merely a
        // setting of 0.
        if (allowManual >= 0)
            conn().execute(db::HandWritten(QStringLiteral("insert into Patient_Data..tbHospitalInfo (isAllowManual) values (%1)").arg(allowManual)));
        ClientName = client;
        isLoyaltyCard = loyalty;
        auto &f = get<F>();
        f.HospNum = QStringLiteral("000101");
        f.AdmissionNumber = QStringLiteral("5001");
        f.load();
        QList<int> visible;
        // Collects what is shown in the order of the expected list, so one comparison covers
        // buttons that are missing as well as buttons too many.
        for (int i = 0; i <= 5; ++i)
            if (Visible(f.cmdOptions(i)))
                visible << i;
        QCOMPARE(visible, buttons);
        QCOMPARE(Visible(f.chkManualOR), manualOR);
        QCOMPARE(Visible(f.chkARDisburse), arDisburse);
        // The field follows the combined rule, not the bare setting: with isAllowManual stored as
        // 1 for another client it must still be false.
        QCOMPARE(f.isAllowManual, arDisburse);
        if (arDisburse)
            QCOMPARE(Caption(f.chkARDisburse), QStringLiteral("Manual Transaction"));
        // Ticking a box shows its date frame.
        setValue(f.chkManualOR, 1);
        // Checked in every row, also where the check box itself is hidden, since the date frame
        // follows the value of the box and not the client.
        QVERIFY(Visible(f.fraORDate));
        setValue(f.chkManualOR, 0);
        QVERIFY(!Visible(f.fraORDate));
    }

    // --- line entry and posting --------------------------------------------

    void hospitalLine()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        // Typed in small letters on purpose: the code must come out in capitals and be found.
        keys(f, {"rm"});
        QCOMPARE(gridText(f, 1, F::colRevenueID), QStringLiteral("RM"));
        QCOMPARE(gridText(f, 1, F::colDescription), QStringLiteral("ROOM AND BOARD"));
        // Enter on the code leads straight past Item Code to Doc. Num, because this code is not
        // charged by item.
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colDocNum));
        keys(f, {""});
        // Price is passed over: the editor waits on Quantity with 1.
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colQuantity));
        QCOMPARE(Text(f.txtRevenueEntry), QStringLiteral("1"));
        // The first Enter accepts the offered quantity 1, then comes the amount, and the last one
        // accepts Account Num and opens the next row.
        keys(f, {"", "1500", ""});
        // Shown as the clerk reads amounts, sent as the procedure takes them.
        QCOMPARE(gridText(f, 1, F::colAmount), QStringLiteral("1,500.00"));
        QCOMPARE(Text(f.txtGross), QStringLiteral("1,500.00"));
        QCOMPARE(f.grdRevenueEntry->Row(), 2);
        // The cursor waits on the code cell of a new row, and the finished line has enabled Save.
        // A clerk can thus post or go on without further keys.
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colRevenueID));
        QVERIFY(Enabled(f.cmdOptions(0)));

        // Cleared after the entry, so the lists below hold only what saving sent and not the
        // look-ups made while typing.
        conn().clearCommandLog();
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data has been successfully saved!"});
        QVERIFY(!f.isLoaded());
        // Compared letter by letter, spacing included. The amount goes out as 1500.00 without the
        // comma shown in the grid, and C1AR is the first number taken from the charge slip
        // counter.
        QCOMPARE(sent("BILLING..sp_ZEVA_SaveCharges"),
                 QStringList{"BILLING..sp_ZEVA_SaveCharges  'I', '5001' ,  '000101', 'C1AR', 'RM' ,  '', '1', "
                             "'1500.00',  '1001', '301',  'D', 'HM801', '',  'PERSONAL','','','', '', ''"});
        // Sent exactly once for the visit, and so not once per line.
        QCOMPARE(sent("Billing..spZeva_UpdateReceivableInfo"),
                 QStringList{"Billing..spZeva_UpdateReceivableInfo '5001','','1001'"});
        QCOMPARE(bill(QStringLiteral("5001")).hospitalBill, QStringLiteral("1500.00"));
        // The figure stored in the master record has to agree with the one from the ledger above;
        // a post that wrote the line but did not refresh the master would fail here.
        QCOMPARE(scalar("select HospitalBill from Billing..tbZevaMaster where IDNum = '5001'").toDouble(), 1500.0);
    }

    void examPricedByRateClass_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("price");
        // One exam on three classes: 400.00 in D, 300.00 in C and 250.00 in A. A price taken from
        // the wrong class can therefore not match by chance.
        QTest::newRow("class D room") << "5001" << "" << "400.00";
        QTest::newRow("HMO out-patient: C") << "P7001" << "" << "300.00";
        QTest::newRow("PZV out-patient: A") << "P7001" << "PZV" << "250.00";
    }
    void examPricedByRateClass()
    {
        QFETCH(QString, id);
        QFETCH(QString, client);
        QFETCH(QString, price);
        ClientName = client;
        ScriptedUi ui;
        auto &f = open(id);
        // A code charged by item: Item Code, Doc. Num, Quantity; Amount is computed.
        itemLine(f, QStringLiteral("LB"), QStringLiteral("CBC"), QStringLiteral("2"));
        QCOMPARE(gridText(f, 1, F::colItemID), QStringLiteral("CBC"));
        QCOMPARE(gridText(f, 1, F::colDescription), QStringLiteral("COMPLETE BLOOD COUNT"));
        QCOMPARE(gridText(f, 1, F::colPrice), price);
        // Worked out with Currency from the price of the row, for instance 400.00 x 2 = 800.00, so
        // no binary fractions enter the comparison.
        const QString amount = (Currency::parse(price) * 2).toText(2);
        QCOMPARE(gridText(f, 1, F::colAmount), amount);
        // The cursor has passed over Amount, which is computed here and not typed.
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colAccountNum));
        keys(f, {""});
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        // For P7001 the figure comes from the out-patient side, so this also shows that the charge
        // was posted to that visit.
        QCOMPARE(bill(id).hospitalBill, amount);
    }

    void examWithoutRateTakesTypedPrice()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        // FBS has no rate for this visit. The line is marked as open in colOpenPrice and the
        // cursor stops on Price, which it passes over for a CBC.
        keys(f, {"LB", "FBS", ""});
        QCOMPARE(gridText(f, 1, F::colOpenPrice), QStringLiteral("Y"));
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colPrice));
        // A price that is no amount is refused by name and stays to be mended.
        keys(f, {"abc"});
        QCOMPARE(ui.texts(), QStringList{"Price: \"ABC\" is not an amount (digits, one decimal point, commas between "
                                         "thousands)."});
        // The refused text stays in the cell, in capitals as the editor turned it, and the cursor
        // does not move on.
        QCOMPARE(gridText(f, 1, F::colPrice), QStringLiteral("ABC"));
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colPrice));
        keys(f, {"120"});
        // A good price is written back with two decimals, whatever the clerk typed.
        QCOMPARE(gridText(f, 1, F::colPrice), QStringLiteral("120.00"));
        QTest::keyClick(f.txtRevenueEntry, Qt::Key_Left); // stays in Quantity
        keys(f, {"3"});
        // 120.00 x 3 = 360.00, so a typed price is multiplied just like one from the rate table.
        QCOMPARE(gridText(f, 1, F::colAmount), QStringLiteral("360.00"));
    }

    void duplicateExamRefused()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        // The finished first line leaves the cursor on row 2, where the same exam is then tried
        // again.
        examLine(f, QStringLiteral("XR"), QStringLiteral("CXR"), QStringLiteral("1"));
        QCOMPARE(gridText(f, 1, F::colPrice), QStringLiteral("650.00"));
        QCOMPARE(f.grdRevenueEntry->Row(), 2);
        keys(f, {"XR", "CXR"});
        QCOMPARE(ui.texts(), QStringList{"Exam already selected."});
        QCOMPARE(ui.last().title, QStringLiteral("Assessment"));
        // The refusal empties the item cell, so the duplicate cannot slip in with a later save.
        QCOMPARE(gridText(f, 2, F::colItemID), QString());
        QCOMPARE(f.grdRevenueEntry->Row(), 2);
        // The cursor stays in the item cell with the editor open, ready for another exam in the
        // same section.
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colItemID));
        QVERIFY(Visible(f.txtRevenueEntry));
        // The same code in another section is accepted.
        QVERIFY(!f.IsExamOnOtherLine(2, QStringLiteral("LB"), QStringLiteral("CXR")));
    }

    void sectionThenOtherRevenueList_data()
    {
        // The outcomes travel as int because a data column needs a type known to Qt's meta-type
        // system; they are turned back into the enum below.
        QTest::addColumn<int>("first");  // x-ray list
        QTest::addColumn<int>("second"); // other-revenue list
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("calls");
        using S = ScriptedCodeSearch;
        // Once the text found its exam the other items are listed whole:
        // searching them for the exam's code would find nothing.
        QTest::newRow("second cancelled keeps the first") << int(S::Choose) << int(S::Cancel) << "CXR"
                                                          << QStringList{"29:CX", "21:"};
        // Both lists gave an item and the later one stands, so SKL overwrites the CXR already
        // found.
        QTest::newRow("second replaces the first") << int(S::Choose) << int(S::Choose) << "SKL"
                                                   << QStringList{"29:CX", "21:"};
        // Nothing was found in the first list, so the second is searched for the typed text CX and
        // not opened whole.
        QTest::newRow("both cancelled") << int(S::Cancel) << int(S::Cancel) << "" << QStringList{"29:CX", "21:CX"};
        // The error from the first list is not shown to the clerk. It empties the search text
        // instead, so the second list opens whole, as the trailing colon in "21:" shows.
        QTest::newRow("no current record: search text emptied") << int(S::NoRecord) << int(S::Choose) << "SKL"
                                                                << QStringList{"29:CX", "21:"};
    }
    void sectionThenOtherRevenueList()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, item);
        QFETCH(QStringList, calls);
        // Gives the x-ray section one other item, with a class D price of 720 that differs from
        // the 650.00 of CXR, so the price tells which list won.
        conn().execute("insert into Build_File..tbCoOtherRevenue (RevenueID, ItemID, OtherRevenue, RateD) "
                                      "values ('XR', 'SKL', 'EXTRA FILM', 720)");
        auto cs = std::make_shared<ScriptedCodeSearch>();
        // The scripted component takes the place of the one init has wired, so it has to be given
        // the shared connection itself; its Choose path runs a real search.
        cs->Connection = SharedConnectionPtr();
        cs->outcome = {{clsCodeSearch::XRayExamList, ScriptedCodeSearch::Outcome(first)},
                       {clsCodeSearch::OtherRevenueList, ScriptedCodeSearch::Outcome(second)}};
        cs->chosen = {{clsCodeSearch::XRayExamList, QStringLiteral("CXR")},
                      {clsCodeSearch::OtherRevenueList, QStringLiteral("SKL")}};
        // Put in place before the window opens and the typing starts, so both lists of the line go
        // through it.
        CodeSearch = cs;
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        keys(f, {"XR", "CX"});
        QCOMPARE(cs->calls, calls);
        QVERIFY(ui.texts().isEmpty());
        // With both lists cancelled, the text stays as typed and the cursor remains on Item Code;
        // any choice moves it on to Doc. Num.
        QCOMPARE(gridText(f, 1, F::colItemID), item.isEmpty() ? QStringLiteral("CX") : item);
        QCOMPARE(f.grdRevenueEntry->Col(), item.isEmpty() ? int(F::colItemID) : int(F::colDocNum));
        // 720.00 is the class D rate of the inserted row, so the replacing item brings its own
        // price and does not keep that of CXR.
        if (item == QLatin1String("SKL"))
            QCOMPARE(gridText(f, 1, F::colPrice), QStringLiteral("720.00"));
    }

    // The two lists an exam line opens, as the clerk sees them: the section's
    // exams, then its other revenue items (never the exams again), each
    // priced at the rate the line will be charged.
    void examPickerLists_data()
    {
        QTest::addColumn<QString>("visit");
        QTest::addColumn<QString>("code");
        // The outer list also fixes the number and the order of the lists shown: a section that
        // must open only one list has only one entry.
        QTest::addColumn<QList<QStringList>>("lists"); // per list shown: caption, then "code price" rows
        using L = QList<QStringList>;
        // FLM costs 1250.50 in class D and 1100.00 in class C, so this row and the next show that
        // the second list follows the rate of the visit too.
        QTest::newRow("x-ray, class D room")
            << "5001" << "XR"
            << L{{"Exams", "CXR 650.00"}, {"Other Revenue Items", "FLM 1,250.50"}};
        QTest::newRow("x-ray, HMO out-patient: class C")
            << "P7001" << "XR" << L{{"Exams", "CXR 550.00"}, {"Other Revenue Items", "FLM 1,100.00"}};
        // FBS is listed although it has no rate; 0.00 marks it for the clerk, who then types the
        // price.
        QTest::newRow("laboratory without other items: one list")
            << "5001" << "LB" << L{{"Exams", "CBC 400.00", "FBS 0.00"}};
        // RMX is stored with the exams and ISO with the other revenue items. This section has no
        // exam list of its own, so both appear together in the second one.
        QTest::newRow("section without an exam list: its items in the other list")
            << "5001" << "MS" << L{{"Other Revenue Items", "RMX 1,500.00", "ISO 2,000.00"}};
    }
    void examPickerLists()
    {
        QFETCH(QString, visit);
        QFETCH(QString, code);
        QFETCH(QList<QStringList>, lists);
        // Run as literal statements in this order: a film for the x-ray section, then the new code
        // MS with one item in each of the two tables.
        for (const char *sql :
             {"insert into Build_File..tbCoOtherRevenue (RevenueID, ItemID, OtherRevenue, RateA, RateC, RateD) "
              "values ('XR', 'FLM', 'EXTRA FILM', 1000, 1100, 1250.5)",
              "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
              "values ('MS', 'MISCELLANEOUS', 'Y', 'D', 'H', 'HM831', 'HM832')",
              "insert into Build_File..tbCoExam (RevenueID, ItemID, Description, RateA, RateD) "
              "values ('MS', 'RMX', 'EXTRA BED', 1000, 1500)",
              "insert into Build_File..tbCoOtherRevenue (RevenueID, ItemID, OtherRevenue, RateA, RateD) "
              "values ('MS', 'ISO', 'ISOLATION FEE', 1800, 2000)"})
            conn().execute(db::HandWritten(QString::fromLatin1(sql)));
        QList<QStringList> seen;
        QStringList priceColumns; // heading and alignment of the last column
        // The handler keeps references to locals of this test. That holds because cleanup removes
        // it before another test can open a list.
        components::setPickHandler([&](const components::PickList &l) {
            QStringList shown{l.caption};
            // Only the first and last cell of a row are kept, the code and the price; the
            // description between them is left out of the comparison.
            for (const QStringList &row : l.rows)
                shown << row.first() + QLatin1Char(' ') + row.last();
            seen << shown;
            // Column 2 is the last of the three, the price. " right" is added only if it alone is
            // marked as an amount, so a lost alignment shows up in the comparison.
            priceColumns << l.headers.last() + (l.amountColumns == QList<int>{2} ? QStringLiteral(" right") : QString());
            // Choosing nothing in the first list lets the second one open, so both can be seen.
            return -1;
        });
        ScriptedUi ui;
        auto &f = open(visit);
        // Enter on an empty item cell is what opens the lists.
        keys(f, {code, ""});
        QCOMPARE(seen, lists);
        // One "Price right" per expected list, so the check holds for one list as well as for two.
        QCOMPARE(priceColumns, QStringList(lists.size(), QStringLiteral("Price right")));
    }

    void doctorLineWithVat_data()
    {
        QTest::addColumn<QString>("fee");
        // The VAT is written with a leading blank because the command carries it so, and the text
        // sent is compared exactly.
        QTest::addColumn<QString>("vat");
        // 1000 x 12 / 112 = 107.142...; 550 x 12 / 112 = 58.928...;
        // 750 x 12 / 112 = 80.357...; 17.50 x 12 / 112 = 1.875, half to even.
        QTest::newRow("1000.00") << "1000" << " 107.14";
        QTest::newRow("550.00") << "550" << " 58.93";
        QTest::newRow("750.00") << "750" << " 80.36";
        QTest::newRow("17.50, a half cent") << "17.50" << " 1.88";
    }
    void doctorLineWithVat()
    {
        QFETCH(QString, fee);
        QFETCH(QString, vat);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        // A hospital line comes first so that the doctor's line is row 2 and the bill has both
        // kinds of amount to keep apart.
        hospitalLine(f, QStringLiteral("RM"), QStringLiteral("1500"));
        doctorLine(f, QStringLiteral("D01"), fee);
        QCOMPARE(gridText(f, 2, F::colDescription), QStringLiteral("DR. SANTOS, ANA"));
        // The doctor's line makes the delete button available.
        QVERIFY(Enabled(f.cmdOptions(3)));
        // Doctors' fees of ledger group F add to the total.
        const Currency gross = Currency::parse(fee);
        // For a fee of 1000 the window shows 2,500.00. The VAT is not added, since it is only a
        // memo.
        QCOMPARE(Text(f.txtGross), Format(Currency::parse("1500") + gross, QStringLiteral("#,##0.00")));
        conn().clearCommandLog();
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        const QStringList vatSent = sent("BILLING..sp_ZEVA_SaveDoctor_Vat");
        // One VAT command for the one doctor's line, under the code VT and with an empty charge
        // slip number, unlike the fee it belongs to.
        QCOMPARE(vatSent, QStringList{"BILLING..sp_ZEVA_SaveDoctor_Vat  'I', '5001' ,  '000101', '', 'VT' ,  'D01', "
                                      "'1', '" + vat + "',  '1001', '',  'P', '', ''"});
        // The blank has to go before parsing. Four decimals are then compared, so an amount stored
        // unrounded, 107.1429 in place of 107.1400, would be noticed.
        const Currency v = Currency::parse(vat.trimmed());
        QCOMPARE(Currency::fromVariant(scalar("select Amount from Billing..tbbilldailybill where RevenueID = 'VT'")).toText(4),
                 v.toText(4));
        // Both lines share one new charge slip; the VAT memo counts in no figure.
        QCOMPARE(scalar("select count(distinct RefNum) from Billing..tbbilldailybill where RevenueID <> 'VT'").toInt(), 1);
        const Bill b = bill(QStringLiteral("5001"));
        QCOMPARE(b.hospitalBill, QStringLiteral("1500.00"));
        // The fee is counted under professional fees and the room under the hospital bill, each
        // without the other.
        QCOMPARE(b.profFee, gross.toText(2));
    }

    void doctorVatRounding_data()
    {
        // The column takes corrections too; a negative gross must give the same cents as the
        // positive one with the sign turned.
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("vat");
        // gross x 12 / 112 to the cent, half to even.
        QTest::newRow("1000") << "1000" << "107.14";
        QTest::newRow("550") << "550" << "58.93";
        QTest::newRow("750") << "750" << "80.36";
        QTest::newRow("112") << "112" << "12.00";
        QTest::newRow("0") << "0" << "0.00";
        // 0.01 x 12 / 112 is about 0.001, which rounds to nothing.
        QTest::newRow("one cent") << "0.01" << "0.00";
        QTest::newRow("correction") << "-1000" << "-107.14";
        // 3.50 x 12 / 112 = 0.375 -> 0.38; 17.50 -> 1.875 -> 1.88 (8 even).
        QTest::newRow("half cent, odd cent below") << "3.50" << "0.38";
        QTest::newRow("half cent, even cent below") << "17.50" << "1.88";
        // -17.50 gives -1.875 and rounds to -1.88, the mirror of the row above. Rounding towards
        // plus infinity would give -1.87 and leave a cent behind after a correction.
        QTest::newRow("half cent of a correction") << "-17.50" << "-1.88";
        // 0.42 x 12 / 112 = 0.045 -> 0.04 (4 even).
        QTest::newRow("half cent, down to even") << "0.42" << "0.04";
    }
    void doctorVatRounding()
    {
        QFETCH(QString, gross);
        QFETCH(QString, vat);
        // Four decimals on both sides show that the result was really cut to the cent: 0.375 would
        // print as 0.3750 and not as 0.3800.
        QCOMPARE(DoctorVat(Currency::parse(gross)).toText(4), Currency::parse(vat).toText(4));
    }

    // The doctors' codes whose lines carry a VAT line, the anaesthetist's among them.
    void doctorVatCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("vat");
        // Each row is named after its code, so a failure names the code at fault.
        for (const char *c : {"MD", "AN", "EE", "EF", "OB", "PD", "RF", "SU"})
            QTest::newRow(c) << QString::fromLatin1(c) << true;
        // VT is here because a VAT line must not bring a VAT line of its own, and "md" because the
        // match depends on capitals. The empty code gets a row name of its own, as it would have
        // none to show.
        for (const char *c : {"LB", "RM", "XR", "FP", "CP", "VT", "md", ""})
            QTest::newRow(*c ? c : "empty") << QString::fromLatin1(c) << false;
    }
    void doctorVatCodes()
    {
        QFETCH(QString, code);
        QTEST(IsDoctorVatCode(code), "vat");
    }

    // An amount pasted into the fee cell and saved without Enter is read
    // whole: the fee and its VAT come from the same value. What is no amount
    // to the cent is refused by the name of its column and nothing is posted.
    void feeSavedWithoutEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fee"); // posted; empty: refused
        QTest::addColumn<QString>("vat");
        // 1500 x 12 / 112 = 160.714..., sent as 160.71. The three spellings below must give the
        // same fee and the same VAT.
        QTest::newRow("grouped") << "1,500" << "1500.00" << " 160.71";
        QTest::newRow("grouped with cents") << "1,500.00" << "1500.00" << " 160.71";
        QTest::newRow("blanks around") << " 1500 " << "1500.00" << " 160.71";
        QTest::newRow("letter O") << "15OO" << "" << "";
        QTest::newRow("european") << "1.500,00" << "" << "";
        QTest::newRow("misplaced comma") << "15,00" << "" << "";
        // Refused and not rounded: 1500.005 has no exact value in cents, and picking one would
        // change what the clerk entered.
        QTest::newRow("finer than a cent") << "1500.005" << "" << "";
    }
    void feeSavedWithoutEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fee);
        QFETCH(QString, vat);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        // Ends with the cursor in the fee cell, which is then left open when Save is clicked.
        keys(f, {"MD", "D01", "", ""});
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colAmount));
        f.txtRevenueEntry->setText(typed); // pasted: the key filter never saw it
        // The grid already holds the raw text while the editor is open. Saving can therefore read
        // the cell without an Enter, and has to check it itself.
        QCOMPARE(gridText(f, 1, F::colAmount), typed);
        conn().clearCommandLog();
        f.cmdOptions(0)->click();
        if (fee.isEmpty()) {
            QVERIFY(f.isLoaded());
            // The message names the column and quotes the text without its outer blanks, and it
            // must appear exactly once even though both the fee and its VAT depend on the cell.
            QVERIFY2(ui.texts().filter(QStringLiteral("Amount: \"") + typed.trimmed() + QLatin1Char('"')).size() == 1,
                     qPrintable(ui.texts().join(QLatin1Char('|'))));
            QVERIFY(sent("BILLING..sp_ZEVA_SaveCharges").isEmpty());
            // Counted in the table as well as in the log, so a line written some other way would
            // also be found.
            QCOMPARE(lineCount(QStringLiteral("5001")), 0);
            return;
        }
        QVERIFY(!f.isLoaded());
        QCOMPARE(Currency::fromVariant(scalar("select Amount from Billing..tbbilldailybill where RevenueID = 'MD'"))
                     .toText(2),
                 fee);
        const QStringList vatSent = sent("BILLING..sp_ZEVA_SaveDoctor_Vat");
        QCOMPARE(vatSent.size(), 1);
        // Looks only at the quantity and amount inside the command. Had the fee been read as 1
        // from "1,500", the VAT here would be a few cents.
        QVERIFY2(vatSent.first().contains(QStringLiteral("'1', '") + vat + QStringLiteral("'")),
                 qPrintable(vatSent.first()));
        QCOMPARE(bill(QStringLiteral("5001")).profFee, fee);
    }

    void unknownDoctorDisablesDelete()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        keys(f, {"MD", "ZZ9"});
        QCOMPARE(ui.texts(), QStringList{"Invalid Code"});
        // With no known doctor on the line there is nothing to delete, so the button is disabled
        // until the code is mended.
        QVERIFY(!Enabled(f.cmdOptions(3)));
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colItemID));
        // Typed over the refused code in the same cell, where the cursor has stayed.
        keys(f, {"D01"});
        QVERIFY(Enabled(f.cmdOptions(3)));
    }

    void companyLineOnMultiPayerVisit()
    {
        ScriptedUi ui;
        ModalScript modal;
        // Plays the clerk in the company window, which opens inside the click on the search
        // button. Column 1 of the list is the company code.
        modal.on("frmSearchCompany", [](Form &w) {
            auto &s = static_cast<frmSearchCompany &>(w);
            QTreeWidget *list = s.lvwDispWindow;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(1) == QLatin1String("C002"))
                    list->setCurrentItem(list->topLevelItem(i));
            s.cmdSelect->click();
        });
        auto &f = open(QStringLiteral("5002"));
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("C001"));
        f.cmdSearchAccount->click();
        QCOMPARE(modal.shown(), QStringList{"frmSearchCompany"});
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("C002"));
        QCOMPARE(Text(f.txtCompanyName), QStringLiteral("BETA INC"));
        // The search button has taken the focus; it is handed back to the grid's editor before
        // typing goes on.
        f.txtRevenueEntry->setFocus();
        hospitalLine(f, QStringLiteral("RM"), QStringLiteral("2000"));
        companyLine(f, QStringLiteral("C001"), QStringLiteral("500"));
        QCOMPARE(gridText(f, 2, F::colDescription), QStringLiteral("ACME CORP"));
        // A company line is charged to the company it names, C001, although C002 is now the
        // account of the window.
        QCOMPARE(gridText(f, 2, F::colAccountNum), QStringLiteral("C001"));
        // 2,000.00 for the room less 500.00 paid by the company.
        QCOMPARE(Text(f.txtGross), QStringLiteral("1,500.00"));
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        // The chosen account is stored with the room charge, while the company's line keeps its
        // own; one visit can thus have several payers.
        QCOMPARE(scalar("select AccountNum from Billing..tbbilldailybill where RevenueID = 'RM'").toString(),
                 QStringLiteral("C002"));
        QCOMPARE(scalar("select AccountNum from Billing..tbbilldailybill where RevenueID = 'CP'").toString(),
                 QStringLiteral("C001"));
        const Bill b = bill(QStringLiteral("5002"));
        QCOMPARE(b.hospitalBill, QStringLiteral("2000.00"));
        // The 500.00 counts as a payment and does not lower the hospital bill of 2000.00.
        QCOMPARE(b.totalPayment, QStringLiteral("500.00"));
    }

    void fifteenLineLimit()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        // The amounts run from 101 to 114 and all differ, so a line lost or posted twice would
        // change the sum.
        for (int i = 1; i <= 14; ++i)
            hospitalLine(f, QStringLiteral("RM"), QString::number(100 + i));
        QVERIFY(ui.texts().isEmpty());
        // The fifteenth line is typed only as far as Account Num, so that the Enter which would
        // open row 16 can be watched by itself.
        keys(f, {"RM", "", "", "115"});
        QCOMPARE(f.grdRevenueEntry->Row(), 15);
        keys(f, {""});
        QCOMPARE(ui.texts(), QStringList{"Data entry is limited to 15 items only."});
        QCOMPARE(f.grdRevenueEntry->Row(), 15);
        // The limit stops a new row only; the fifteen lines already there can still be posted.
        QVERIFY(Enabled(f.cmdOptions(0)));
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        QCOMPARE(lineCount(QStringLiteral("5001")), 15);
        // 101 + ... + 115
        QCOMPARE(bill(QStringLiteral("5001")).hospitalBill, QStringLiteral("1620.00"));
    }

    void correctionNetsToZero()
    {
        ScriptedUi ui;
        postThreeCbc();
        QCOMPARE(bill(QStringLiteral("5001")).hospitalBill, QStringLiteral("1200.00"));
        auto &f = open(QStringLiteral("5001"), QStringLiteral("Transaction Correction Entry"));
        // The section code alone brings back the posted charge with its item, price, quantity and
        // slip number, so a correction refers to the original charge.
        keys(f, {"LB"});
        QCOMPARE(gridText(f, 1, F::colItemID), QStringLiteral("CBC"));
        QCOMPARE(gridText(f, 1, F::colPrice), QStringLiteral("400.00"));
        QCOMPARE(gridText(f, 1, F::colQuantity), QStringLiteral("3"));
        QCOMPARE(gridText(f, 1, F::colAmount), QStringLiteral("1,200.00"));
        QCOMPARE(gridText(f, 1, F::colDocNum), QStringLiteral("C1AR"));
        // Cancelling more than was posted is refused.
        f.grdRevenueEntry->setCurrentCell(0, F::colQuantity - 1);
        // setCurrentCell counts without the headings while Row and Col count them, hence the 0 and
        // the minus one in the call above for row 1 and Quantity.
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colQuantity));
        keys(f, {"4"});
        // Three were posted, so four is refused and the cursor waits for a smaller number.
        QCOMPARE(ui.texts().last(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
        keys(f, {"3"});
        conn().clearCommandLog();
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        const QStringList lines = sent("BILLING..sp_ZEVA_SaveCharges");
        QCOMPARE(lines.size(), 1);
        // The quantity goes out positive and the amount carries the sign, 3 and -1200. The slip is
        // the original C1AR and not a new number.
        QVERIFY2(lines.first().contains(QLatin1String("'C1AR', 'LB' ,  'CBC', '3', '-1200',  '1001', '301',  'D', 'HM812'")),
                 qPrintable(lines.first()));
        QVERIFY(sent("BILLING..sp_ZEVA_SaveDoctor_Vat").isEmpty());
        QCOMPARE(bill(QStringLiteral("5001")).hospitalBill, QStringLiteral("0.00"));
        // Correcting adds an opposite line and deletes nothing: 1200.00 and -1200.00 both remain
        // and add up to nought.
        QCOMPARE(scalar("select sum(NetAmount) from Billing..tbbilldailybill where IDNum = '5001'").toDouble(), 0.0);
    }

    // A partial correction is followed by one of the rest: the look-up gives
    // what still stands (posted less corrected); more is refused, and a
    // charge corrected in full is no longer offered.
    void secondPartialCorrection()
    {
        ScriptedUi ui;
        postThreeCbc();
        // One whole round of a correction: check what is still standing, try one too many, then
        // cancel qty and save. A failed check leaves only this lambda.
        const auto correct = [&](const QString &standing, const QString &tooMany, const QString &qty) {
            auto &f = open(QStringLiteral("5001"), QStringLiteral("Transaction Correction Entry"));
            keys(f, {"LB"});
            QCOMPARE(gridText(f, 1, F::colItemID), QStringLiteral("CBC"));
            QCOMPARE(gridText(f, 1, F::colQuantity), standing);
            QCOMPARE(gridText(f, 1, F::colPrice), QStringLiteral("400.00"));
            QCOMPARE(gridText(f, 1, F::colDocNum), QStringLiteral("C1AR"));
            f.grdRevenueEntry->setCurrentCell(0, F::colQuantity - 1);
            // Drops the messages of the earlier rounds, so the comparison sees only the refusal of
            // this one.
            ui.clear();
            keys(f, {tooMany});
            QCOMPARE(ui.texts(), QStringList{"Sorry you are not allowed to cancel more than you have posted!"});
            keys(f, {qty});
            f.cmdOptions(0)->click();
            QVERIFY(!f.isLoaded());
        };
        // Of 3 posted, 1 is cancelled and 2 remain, 2 x 400.00 = 800.00.
        correct(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("1"));
        QCOMPARE(bill(QStringLiteral("5001")).hospitalBill, QStringLiteral("800.00"));
        // Now 3 is already too many although three were posted at first, because the limit is what
        // still stands.
        correct(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"));
        QCOMPARE(bill(QStringLiteral("5001")).hospitalBill, QStringLiteral("0.00"));

        auto &f = open(QStringLiteral("5001"), QStringLiteral("Transaction Correction Entry"));
        keys(f, {"LB"});
        // With nothing left standing the code brings back no charge, and the line stays blank.
        QCOMPARE(gridText(f, 1, F::colQuantity), QString());
        QCOMPARE(gridText(f, 1, F::colItemID), QString());
    }

    void leavingWithoutSaving_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("messages");
        // Esc closes at once, with no question and so no message; Cancel asks first.
        QTest::newRow("Esc while typing") << "esc" << true << QStringList{};
        QTest::newRow("Cancel, Yes") << "yes" << true << QStringList{"Are you sure you want to exit w/o saving?"};
        QTest::newRow("Cancel, No") << "no" << false << QStringList{"Are you sure you want to exit w/o saving?"};
    }
    void leavingWithoutSaving()
    {
        QFETCH(QString, how);
        QFETCH(bool, closed);
        QFETCH(QStringList, messages);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        hospitalLine(f, QStringLiteral("RM"), QStringLiteral("1500"));
        // A second line is left half typed, so leaving has both a finished and an unfinished line
        // to throw away.
        keys(f, {"RM", "", ""});
        if (how == QLatin1String("esc")) {
            QTest::keyClick(f.txtRevenueEntry, Qt::Key_Escape);
        } else {
            // The answer is laid ready before the click, since the question is asked and must be
            // answered while the click is still running.
            ui.answer(how == QLatin1String("yes") ? Answer::Yes : Answer::No);
            f.cmdOptions(1)->click();
        }
        QCOMPARE(ui.texts(), messages);
        QCOMPARE(!f.isLoaded(), closed);
        // Holds for all three rows: whether the window closed or stayed, nothing reached the
        // ledger.
        QCOMPARE(lineCount(QStringLiteral("5001")), 0);
    }

    void amountCheck_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // An empty quantity here means that the offered 1 is kept. An amount of 0 is reported as a
        // missing quantity, with the wording the clerks know from the window.
        QTest::newRow("zero") << "" << "0" << "Enter the quantity for the exam .";
        QTest::newRow("negative") << "" << "-5" << "You are not allowed to enter a negative amount for the exam..";
        // The quantity's filter takes the minus; the amount of a plain code is typed after it.
        QTest::newRow("negative quantity, amount typed")
            << "-5" << "100" << "You are not allowed to enter a negative quantity (-5) for the exam .";
    }
    void amountCheck()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        // A correct line stands before the faulty one, so the test also shows that the first is
        // not sent when the second is refused.
        hospitalLine(f, QStringLiteral("RM"), QStringLiteral("100"));
        keys(f, {"RM", "", quantity, amount, ""});
        conn().clearCommandLog();
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QVERIFY(f.isLoaded());
        QCOMPARE(f.grdRevenueEntry->Row(), 2);
        // The cursor is brought to the start of the line at fault, row 2, for mending.
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colRevenueID));
        QVERIFY(sent("BILLING..sp_ZEVA_SaveCharges").isEmpty());
    }

    void emptyGridPostsNothingAndSaysSo()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        keys(f, {"", ""}); // Enter on an empty code stays
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colRevenueID));
        // Save is disabled while there is no line, so it is switched on by force. This reaches the
        // check inside saving, which must hold even if the button was enabled.
        setEnabled(f.cmdOptions(0), true);
        conn().clearCommandLog();
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Nothing was posted: there is no charge line to save."});
        QVERIFY(f.isLoaded());
        QVERIFY(sent("BILLING..sp_ZEVA_SaveCharges").isEmpty());
        // The receivable of the visit is not refreshed either, since nothing has changed.
        QVERIFY(sent("Billing..spZeva_UpdateReceivableInfo").isEmpty());
        QCOMPARE(lineCount(QStringLiteral("5001")), 0);
    }

    void failureLeavesLedgerAsItWas()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        // Three lines that become four records, since the doctor's fee brings a VAT line. The
        // x-ray comes last so that others are already written when it fails.
        hospitalLine(f, QStringLiteral("RM"), QStringLiteral("1500"));
        doctorLine(f, QStringLiteral("D01"), QStringLiteral("1000"));
        examLine(f, QStringLiteral("XR"), QStringLiteral("CXR"), QStringLiteral("1"));
        // The third line is refused by the database after two were written.
        sqlite3_exec(conn().session().handle(),
                     "CREATE TRIGGER refuse_xr BEFORE INSERT ON Billing__tbbilldailybill WHEN NEW.RevenueID = 'XR' "
                     "BEGIN SELECT RAISE(ABORT, 'disk quota exceeded'); END",
                     nullptr, nullptr, nullptr);
        // The trigger was set directly in the engine, where Billing..tbbilldailybill is named
        // Billing__tbbilldailybill. It refuses XR alone, so the lines before it go in and then
        // have to be taken back.
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(ui.texts().first().startsWith(QLatin1String("Nothing was posted")));
        // The database's own reason is part of the one message shown, so the clerk can pass it on.
        QVERIFY(ui.texts().first().contains(QLatin1String("disk quota exceeded")));
        QVERIFY(f.isLoaded());
        QCOMPARE(lineCount(QStringLiteral("5001")), 0);
        QCOMPARE(bill(QStringLiteral("5001")).hospitalBill, QStringLiteral("0.00"));
        // The slip number is taken inside the same transaction, so it is given back too and the
        // failed attempt leaves no gap.
        QVERIFY(scalar("select LastChargeSlipNumber from Billing..tbBillChargeSlip").isNull());
        // A transaction left open would swallow the next save, or lose it along with this one.
        QVERIFY(!conn().inTransaction());

        // Saving again once the fault is gone posts every line once.
        sqlite3_exec(conn().session().handle(), "DROP TRIGGER refuse_xr", nullptr, nullptr, nullptr);
        // The window kept its lines after the failure, so a second click is enough and nothing has
        // to be typed again.
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        QCOMPARE(lineCount(QStringLiteral("5001")), 4); // RM, MD, its VAT, XR
        const Bill b = bill(QStringLiteral("5001"));
        // 1500.00 for the room and 650.00 for the x-ray; with the fee of 1000.00 the balance below
        // comes to 3150.00.
        QCOMPARE(b.hospitalBill, QStringLiteral("2150.00"));
        QCOMPARE(b.profFee, QStringLiteral("1000.00"));
        QCOMPARE(scalar("select Balance from Billing..tbZevaMaster where IDNum = '5001'").toDouble(), 3150.0);
    }

    // --- special procedures ---------------------------------------------------

    void specialProcedureSpecification_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sentAmount");
        QTest::newRow("whole") << "2000" << "2,000.00" << "2000";
        // The three spellings of one amount: as stored, as shown with its cents, and as sent
        // without trailing zeros.
        QTest::newRow("cents") << "1500.50" << "1,500.50" << "1500.5";
    }
    void specialProcedureSpecification()
    {
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        QFETCH(QString, sentAmount);
        conn().execute("insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, MedicareType) "
                       "values ('OR', 'OPERATING ROOM', 'N', 'D', 'H', '4')");
        conn().execute(db::HandWritten(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '000101', 'C5AR', 'OR', '', '1', '%1', "
                                      "'1001', '301', 'D', 'HM801'").arg(amount)));
        // A room charge is no special procedure.
        conn().execute("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '000101', 'C5AR', 'RM', '', '1', '1500', '1001', '301', "
                       "'D', 'HM801'");
        // Handed on as the second argument of the receivable update, which is why '0' is expected
        // there and an empty text in the tests that leave it cleared.
        AccountStatus = QStringLiteral("0");
        ScriptedUi ui;
        Form *w = forms::form(QStringLiteral("frmSpecialProcedures"));
        QVERIFY(w);
        w->setProperty("AdmissionNumber", QStringLiteral("5001"));
        w->show();
        auto &sp = *static_cast<frmSpecialProcedures *>(w);
        FlexGrid *list = sp.mshList;
        QLineEdit *spec = sp.txtSpecification;
        QPushButton *save = sp.cmdSave;
        // The heading and the OR charge. The room charge posted on the same slip must not be
        // listed.
        QCOMPARE(list->Rows(), 2);
        QCOMPARE(list->TextMatrix(0, 7), QStringLiteral(" Specification "));
        QCOMPARE(list->TextMatrix(1, 0), QStringLiteral("OR"));
        QVERIFY(!save->isEnabled());
        // Choosing the row by code moves the selection only; the click a user would make is sent
        // by hand, and it is what fills the amount and opens the text box.
        list->setRow(1);
        emit list->Click();
        QCOMPARE(sp.lblAmount->text(), shown);
        QVERIFY(spec->isEnabled());
        QCOMPARE(spec->maxLength(), 50);
        conn().clearCommandLog();
        // The apostrophe is deliberate. It has to be doubled in the command, O''NEIL, yet come
        // back single in the list.
        QTest::keyClicks(spec, QStringLiteral("APPENDECTOMY O'NEIL KIT"));
        save->click();
        QCOMPARE(ui.texts(), QStringList{"Specification is successfully saved."});
        QCOMPARE(sent("Billing..spZeva_SaveSpecialProcedureSpecification"),
                 QStringList{"Billing..spZeva_SaveSpecialProcedureSpecification '5001','C5AR','APPENDECTOMY O''NEIL KIT',"
                             "'OR'," + sentAmount + ",''"});
        QCOMPARE(sent("Billing..spZeva_UpdateReceivableInfo"),
                 QStringList{"Billing..spZeva_UpdateReceivableInfo '5001','0','1001'"});
        // The list shows the new text without being opened again, and the box and button below are
        // closed until another row is clicked.
        QCOMPARE(list->TextMatrix(1, 7), QStringLiteral("APPENDECTOMY O'NEIL KIT"));
        QVERIFY(spec->text().isEmpty());
        QVERIFY(!spec->isEnabled());
        QVERIFY(!save->isEnabled());
        QCOMPARE(list->Rows(), 2);
    }

    // --- deleting doctors' charges -----------------------------------------

    // Posted fees of D01 and D02 on 5001, each with its VAT memo; `paid`
    // names a doctor who already has a payment (O.R. 0777).
    void postDoctorFees(const QString &paid)
    {
        // D02 and the payment code FP are added here because only the deletion tests need them.
        conn().execute("insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName) values ('D02', 'REYES', 'BEN')");
        conn().execute("insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP) "
                       "values ('FP', 'DOCTOR PAYMENT', 'N', 'P', 'S')");
        // Each doctor gets a fee of 1000 and the VAT memo that belongs to it, 1000 x 12 / 112 =
        // 107.14, so both together bill 2000.00.
        for (const char *d : {"D01", "D02"}) {
            conn().execute(db::HandWritten(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '000101', 'C1AR', 'MD', '%1', '1', "
                                          "'1000', '1001', '301', 'P', 'MM506'").arg(QLatin1String(d))));
            conn().execute(db::HandWritten(QStringLiteral("BILLING..sp_ZEVA_SaveDoctor_Vat 'I', '5001', '000101', '', 'VT', '%1', '1', "
                                          "'107.14', '1001', '', 'P', '', ''").arg(QLatin1String(d))));
        }
        // The payment carries the receipt number 0777 as its reference, which the window must
        // quote when it refuses to delete.
        if (!paid.isEmpty())
            conn().execute(db::HandWritten(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '000101', '0777', 'FP', '%1', '1', "
                                          "'300', '1001', '301', 'P', ''").arg(paid)));
    }

    void deleteDoctorCharges_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QStringList>("grid");      // doctors typed, in order
        QTest::addColumn<QString>("message");       // last message shown
        QTest::addColumn<int>("deletes");           // delete commands sent
        QTest::addColumn<QString>("profFee");       // after the run
        QTest::addColumn<bool>("archived");         // the payment moved to the archive
        QTest::newRow("two unpaid doctors") << "" << QStringList{"D01", "D02"}
                                            << "Medical Transaction(s) has successfully been deleted.\n\n"
                                               "D01: 1 line(s) deleted\nD02: 1 line(s) deleted"
                                            << 2 << "0.00" << false;
        // Two lines for D01 still send one delete and report him once. The 1000.00 left over is
        // the fee of D02, who is not in the grid.
        QTest::newRow("same doctor twice") << "" << QStringList{"D01", "D01"}
                                           << "Medical Transaction(s) has successfully been deleted.\n\n"
                                              "D01: 1 line(s) deleted"
                                           << 1 << "1000.00" << false;
        // A paid doctor on a later line stops the run before anything is deleted.
        QTest::newRow("second doctor paid") << "D02" << QStringList{"D01", "D02"} << "No Record was deleted." << 0
                                            << "2000.00" << false;
        // The payment housekeeping moved to the archive still paid him.
        QTest::newRow("second doctor paid, payment archived")
            << "D02" << QStringList{"D01", "D02"} << "No Record was deleted." << 0 << "2000.00" << true;
        // The posted fees stay as they are: only doctors typed into the grid are considered.
        QTest::newRow("no doctor line") << "" << QStringList{} << "No Record was deleted." << 0 << "2000.00" << false;
    }
    void deleteDoctorCharges()
    {
        QFETCH(QString, paid);
        QFETCH(QStringList, grid);
        QFETCH(QString, message);
        QFETCH(int, deletes);
        QFETCH(QString, profFee);
        QFETCH(bool, archived);
        // Posted before the window opens, because the delete button works on the ledger and not on
        // the fees typed in the grid.
        postDoctorFees(paid);
        if (archived) {
            // The columns are named so that the copy does not depend on both tables having them in
            // the same order.
            const char *columns = "LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, "
                                  "AccountNum, TransDate, UserID";
            // Copies the payment to the archive and then removes it from the daily table, so it
            // can be found in the archive only.
            testsupport::engineScript(conn().session(), QStringLiteral("INSERT INTO Billing__tbbilldailybillOld (%1) SELECT %1 FROM "
                                                      "Billing__tbbilldailybill WHERE RefNum = '0777';\n"
                                                      "DELETE FROM Billing__tbbilldailybill WHERE RefNum = '0777';")
                                           .arg(QLatin1String(columns)));
        }
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        if (grid.isEmpty())
            hospitalLine(f, QStringLiteral("RM"), QStringLiteral("1500"));
        // The fee of 1 is only there to complete the line. What gets deleted are the posted fees
        // of 1000.
        for (const QString &d : grid)
            doctorLine(f, d, QStringLiteral("1"));
        conn().clearCommandLog();
        // Agrees in advance to the question that is asked before deleting.
        ui.answer(Answer::Yes);
        f.cmdOptions(3)->click();
        QCOMPARE(ui.texts().last(), message);
        // The payment is reported first and the closing message comes after it, so this one is
        // looked for anywhere in the list.
        if (!paid.isEmpty())
            QVERIFY(ui.texts().contains(QStringLiteral("A payment has been made for this doctor with O.R.# 0777")));
        QCOMPARE(sent("BILLING..spBilling_DeleteDoctorTransaction").size(), deletes);
        // The grid order is kept, so the first command is for D01 in each row that deletes
        // anything.
        if (deletes)
            QCOMPARE(sent("BILLING..spBilling_DeleteDoctorTransaction").first(),
                     QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction  '5001',  'D01',  'I'"));
        QCOMPARE(bill(QStringLiteral("5001")).profFee, profFee);
        // The VAT memos go with their fees.
        QCOMPARE(scalar("select count(*) from Billing..tbbilldailybill where RevenueID = 'VT'").toInt(),
                 scalar("select count(*) from Billing..tbbilldailybill where RevenueID = 'MD'").toInt());
        // The button is disabled after each run, whether anything was deleted or not.
        QVERIFY(!Enabled(f.cmdOptions(3)));
        // The grid is emptied only after a real deletion; when nothing was deleted the clerk finds
        // the lines as typed.
        QCOMPARE(gridText(f, 1, F::colRevenueID).isEmpty(), deletes > 0);
    }

    void deleteDoctorChargesFailureDeletesNothing()
    {
        postDoctorFees(QString());
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        doctorLine(f, QStringLiteral("D01"), QStringLiteral("1"));
        doctorLine(f, QStringLiteral("D02"), QStringLiteral("1"));
        // The second doctor's delete is refused after the first one's went through.
        sqlite3_exec(conn().session().handle(),
                     "CREATE TRIGGER refuse_d02 BEFORE DELETE ON Billing__tbbilldailybill WHEN OLD.ItemID = 'D02' "
                     "BEGIN SELECT RAISE(ABORT, 'disk quota exceeded'); END",
                     nullptr, nullptr, nullptr);
        ui.answer(Answer::Yes);
        f.cmdOptions(3)->click();
        // Message 0 is the question, 1 the failure with the database's reason, and the last one
        // the usual closing text.
        QVERIFY(ui.texts().at(1).startsWith(QLatin1String("Nothing was deleted")));
        QVERIFY(ui.texts().at(1).contains(QLatin1String("disk quota exceeded")));
        QCOMPARE(ui.texts().last(), QStringLiteral("No Record was deleted."));
        // The delete for D01 had already gone through and is taken back with the failed one, so
        // both fees and both VAT memos are still there.
        QCOMPARE(bill(QStringLiteral("5001")).profFee, QStringLiteral("2000.00"));
        QCOMPARE(scalar("select count(*) from Billing..tbbilldailybill where RevenueID = 'VT'").toInt(), 2);
        QVERIFY(!conn().inTransaction());
    }

    void chargeSlipNumbers_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("slip");
        // The counter stands at 7, so the next slip is 8. The client decides only how the number
        // is written, C8AR or B8.
        QTest::newRow("default") << "" << "C8AR";
        QTest::newRow("TQZWNK") << "TQZWNK" << "B8";
    }
    void chargeSlipNumbers()
    {
        QFETCH(QString, client);
        QFETCH(QString, slip);
        ClientName = client;
        conn().execute("insert into Billing..tbBillChargeSlip (LastChargeSlipNumber) values (7)");
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        hospitalLine(f, QStringLiteral("RM"), QStringLiteral("100"));
        // Types a slip number of its own, OWN1, into Doc. Num, where the other two lines leave the
        // cell to the program.
        keys(f, {"RM", "OWN1", "", "200", ""});
        hospitalLine(f, QStringLiteral("RM"), QStringLiteral("300"));
        QCOMPARE(gridText(f, 3, F::colDocNum), QStringLiteral("OWN1")); // offered again
        // The line above hands its number on to the next one, so the cell is emptied to let row 3
        // take a number from the counter.
        f.grdRevenueEntry->setTextMatrix(3, F::colDocNum, QString());
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        QCOMPARE(scalar("select RefNum from Billing..tbbilldailybill where Amount = 100").toString(), slip);
        QCOMPARE(scalar("select RefNum from Billing..tbbilldailybill where Amount = 200").toString(), QStringLiteral("OWN1"));
        // Rows 1 and 3 share the one new slip although a line with its own number stands between
        // them, and the counter moves from 7 to 8 only.
        QCOMPARE(scalar("select RefNum from Billing..tbbilldailybill where Amount = 300").toString(), slip);
        QCOMPARE(scalar("select LastChargeSlipNumber from Billing..tbBillChargeSlip").toInt(), 8);
    }

    // --- account and room fields -----------------------------------------------

    void accountCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        // Nine digits are accepted as a hospital number and left as typed; they need not match the
        // patient of this visit, 000101.
        QTest::newRow("hospital number") << "000101234" << "000101234" << false;
        QTest::newRow("company code") << "c002" << "C002" << false;
        // A refused code is wiped from the box, unlike an unknown room, which stays.
        QTest::newRow("unknown") << "ZZZZ" << "" << true;
        QTest::newRow("five with a letter") << "0001A" << "" << true;
        // A blank account is no error: the focus moves on and no message appears.
        QTest::newRow("blank") << "" << "" << false;
    }
    void accountCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        QLineEdit *box = f.txtAccount(0);
        box->setFocus();
        // Focus may arrive only after the event loop has run, so the test waits for it; the check
        // on leaving the box would otherwise not be the one under test.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
        box->clear();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(Text(box), after);
        // Refusal shows as the focus staying in the box, acceptance as its moving on.
        QCOMPARE(QApplication::focusWidget() == box, refused);
        QCOMPARE(ui.texts(), refused ? QStringList{"Account Code does not exist..."} : QStringList{});
    }

    void roomCheck_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        QTest::newRow("room on file") << "5001" << "opd" << "OPD" << false;
        // The unknown room stays in the box as typed, and only the focus holds the clerk there.
        QTest::newRow("unknown room") << "5001" << "999" << "999" << true;
        // OPD is first removed from the room file, so it can be accepted only because it is the
        // room of the admission itself.
        QTest::newRow("consultation station") << "P7002" << "OPD" << "OPD" << false;
    }
    void roomCheck()
    {
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        // Only the admission's own room is in the file for the consultation case.
        if (id.startsWith(QLatin1Char('P')))
            conn().execute("delete from Build_File..tbCoRoom where RoomID = 'OPD'");
        ScriptedUi ui;
        auto &f = open(id);
        QLineEdit *box = f.txtOriginalRoom;
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
        box->clear();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(Text(box), after);
        QCOMPARE(QApplication::focusWidget() == box, refused);
        // No message in any row, not even the refused one, which differs from the account box.
        QVERIFY(ui.texts().isEmpty());
    }

    void disbursementAndORDates_data()
    {
        QTest::addColumn<QString>("client");
        // -1 writes no settings row, as in the client rules above.
        QTest::addColumn<int>("allowManual");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("tickAR");
        QTest::addColumn<bool>("tickOR");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("orDate");
        QTest::newRow("XKVO manual: every line") << "XKVO" << 1 << "RM" << true << false << "AR" << false;
        QTest::newRow("XKVO manual, not ticked") << "XKVO" << 1 << "RM" << false << false << "" << false;
        QTest::newRow("KQF manual OR") << "KQF" << -1 << "RM" << false << true << "" << true;
        QTest::newRow("other client") << "" << -1 << "RM" << false << false << "" << false;
    }
    void disbursementAndORDates()
    {
        QFETCH(QString, client);
        QFETCH(int, allowManual);
        QFETCH(QString, code);
        QFETCH(bool, tickAR);
        QFETCH(bool, tickOR);
        QFETCH(QString, type);
        QFETCH(bool, orDate);
        if (allowManual >= 0)
            conn().execute(db::HandWritten(QStringLiteral("insert into Patient_Data..tbHospitalInfo (isAllowManual) values (%1)").arg(allowManual)));
        ClientName = client;
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        hospitalLine(f, code, QStringLiteral("100"));
        // The boxes are ticked after the line has been entered, so they are taken into account
        // when saving and not when typing.
        if (tickAR)
            setValue(f.chkARDisburse, 1);
        if (tickOR) {
            setValue(f.chkManualOR, 1);
            f.dtpORDate->setDate(QDate(2026, 2, 3));
        }
        // Set in all rows, ticked or not. Where the type is empty the stored date must be empty
        // too, which shows that the date goes out only with a ticked box.
        f.dtpManualOR->setDate(QDate(2026, 1, 2));
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        db::Recordset rs = testsupport::query(conn(), QStringLiteral(
            "select DisbursementType, DisbursementDate, ORDate from Billing..tbbilldailybill where IDNum = '5001'"));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text("DisbursementType"), type);
        // An empty column reads as an invalid QDate, equal to the one expected here, so a missing
        // date and a wrong one are told apart.
        QCOMPARE(rs.value("DisbursementDate").toDate(), type.isEmpty() ? QDate() : QDate(2026, 1, 2));
        QCOMPARE(rs.value("ORDate").toDate(), orDate ? QDate(2026, 2, 3) : QDate());
    }

    void newReferenceNumbers()
    {
        // The window need not be loaded for this; only the shared connection is used.
        auto &f = get<F>();
        conn().execute("update Billing..tbZEVALastRefNum set Refnum = 41");
        QCOMPARE(f.GetNewRefNum(), QStringLiteral("42"));
        // The second call gives 43, so the first one has stored its number and not merely read it.
        // Two callers in turn never get the same one.
        QCOMPARE(f.GetNewRefNum(), QStringLiteral("43"));
        QVERIFY(!conn().inTransaction());
    }

    void disbursementTypeOfPostedPayment()
    {
        // Sets up the doctor payment code, which the correction further down looks up when FP is
        // typed.
        conn().execute("insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
            "values ('FP', 'DOCTOR PAYMENT', 'N', 'P', 'S', 'FP1', 'FP2')");
        // The date is written month first, so 03/04/2026 is the fourth of March, as the last check
        // of this test confirms.
        conn().execute("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '000101', 'OR77', 'FP', 'D01', '1', "
                                      "'300', '1001', '301', 'P', 'FP1', '', 'PERSONAL', '', '', 'AR', '03/04/2026', ''");
        db::Recordset rs = conn().execute("Billing..sp_Zeva_GetDisbursementType '5001','D01','OR77'");
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text("DisbursementType"), QStringLiteral("AR"));
        // A different receipt number for the same doctor finds nothing: the type belongs to one
        // payment and not to the doctor.
        QVERIFY(conn().execute("Billing..sp_Zeva_GetDisbursementType '5001','D01','OR78'").eof());

        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"), QStringLiteral("Transaction Correction Entry"));
        keys(f, {"FP"});
        // No client is set, so this box would normally be hidden. Calling up a payment posted with
        // the type AR is what shows and ticks it.
        QVERIFY(Visible(f.chkARDisburse));
        QCOMPARE(Value(f.chkARDisburse), 1);
        QVERIFY(Visible(f.fraManualOR));
        QCOMPARE(f.dtpORDate->date(), QDate(2026, 3, 4));
    }
};

// Supplies a main with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestTransactionEntry)
#include "test_transaction_entry.moc"
