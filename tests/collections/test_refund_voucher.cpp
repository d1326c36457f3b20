// Refund vouchers: the window driven by its controls on a small hospital.
// Each refund type posts the lines the ledger expects, under the number drawn
// with the voucher in one transaction; a found voucher is saved again and
// reprinted with its amount unchanged; a failed issue writes nothing and
// keeps the voucher new; two workstations never draw the same number.
#include "tests/collections/RefundFixture.h"
#include "tests/support/TestLooks.h"
#include "tests/support/LastReport.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "collections/CollectionForms.h"
#include "collections/RefundVoucherIssue.h"
#include "collections/frmRefundVoucher.h"
#include "platform/components/picker/PickList.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QApplication>
#include <QtTest>

#include <thread>

using testsupport::LastReport;

using namespace forms;
using refundfixture::sent;
using Window = frmRefundVoucher;

namespace {

// Compared as the whole message text, so a change of wording in the window fails the tests that
// look for a successful issue.
const QString Saved = QStringLiteral("Data was successfully saved.");

} // namespace

// The tests lean on the fixture's starting state: the counter stands at 122, so the first voucher
// issued is R00000123, and the signed-on clerk is 1001. Visit 5001 and consultation P7001 go with
// hospital number 000101, visit 5002 with 000202. Most tests press the window's handlers directly
// and then read the tables, the command log and the message list; the server tests skip the window
// and call the issue function or the stored procedure.
class TestRefundVoucher : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Kept as a member because twoSessionsDrawDistinctNumbers opens further connections on the
    // same file.
    QString m_file;
    // Numbers the database files, so a new test never opens the file of the one before it.
    int count = 0;

    db::Connection &conn() { return SharedConnection(); }

    // First column of the first row. No row gives a null QVariant, which toInt() turns into 0, so
    // a count or counter read this way never needs a separate check for an empty result.
    QVariant scalar(const QString &sql)
    {
        db::Recordset rs = testsupport::query(conn(), sql);
        return rs.eof() ? QVariant() : rs.value(0);
    }

    // "code doctor amount letter" of each line posted under the voucher.
    QStringList lines(const QString &voucher)
    {
        QStringList out;
        // Both tables are read, so a test need not know which one takes the lines of its visit.
        // LineID orders the lines within one table only; those of tbbilldailybill come before
        // those of tbbillopdailyout.
        for (const char *table : {"tbbilldailybill", "tbbillopdailyout"}) {
            db::Recordset rs = testsupport::query(conn(),
                QStringLiteral("select RevenueID, ItemID, Amount, DrCr from Billing..%1 where RefNum = '%2' order by LineID")
                    .arg(QLatin1String(table), voucher));
            // An empty ItemID still takes its place, which is why expected lines such as "RV
            // 1250.5 D" hold two spaces. The amount is Currency's plain text: no grouping and no
            // trailing zero, 1250.5 and not 1,250.50.
            for (; !rs.eof(); rs.moveNext())
                out << QStringList{rs.text(QStringLiteral("RevenueID")), rs.text(QStringLiteral("ItemID")),
                                   Currency::fromVariant(rs.value(QStringLiteral("Amount"))).toString(),
                                   rs.text(QStringLiteral("DrCr"))}
                           .join(QLatin1Char(' '));
        }
        return out;
    }

    // "type amount tax recipient" of the stored voucher.
    QString voucher(const QString &number)
    {
        db::Recordset rs = conn().execute(
            db::HandWritten(QStringLiteral("select RefundType, RefundAmount, WithholdingTax, Recipient from Billing..tbBillRefundVoucher "
                           "where VoucherNum = '%1'")
                .arg(number)));
        // An empty string means that no voucher is stored. A stored one can't look the same,
        // because joining four fields leaves at least three spaces.
        if (rs.eof())
            return QString();
        return QStringList{rs.text(QStringLiteral("RefundType")),
                           Currency::fromVariant(rs.value(QStringLiteral("RefundAmount"))).toString(),
                           Currency::fromVariant(rs.value(QStringLiteral("WithholdingTax"))).toString(),
                           rs.text(QStringLiteral("Recipient"))}
            .join(QLatin1Char(' '));
    }

    // The last number drawn, not the next one: 122 before the first issue, 123 after it.
    int counter() { return scalar(QStringLiteral("select LastRVNum from Billing..tbBillRefundVoucherNumber")).toInt(); }

    // The window as the ledger opens it, shown (not modally) so tests drive it.
    Window &open(const QString &id, const QString &hosp, const Currency &bill)
    {
        auto &f = get<Window>();
        // The bill keeps the ledger's sign: below zero the visit has paid more than it owes, above
        // zero it still owes. PERSONAL comes back as the account argument in the command texts
        // checked further down.
        f.InitializeParms(id, hosp, QStringLiteral("PERSONAL"), bill);
        f.show();
        return f;
    }

    // New Refund, the amount, the option and, for doctors' types, the doctor
    // with the answer to the withholding question.
    void prepare(Window &f, ScriptedUi &ui, const QString &amount, int option, const QString &doctor, bool withhold)
    {
        // New Refund has to come first, because it writes its own proposal into txtAmount and
        // would replace an amount typed earlier. The amount in turn has to stand before the
        // doctor's look-up, which works out payment and tax from it.
        f.cmdNew_Click();
        setText(f.txtAmount, amount);
        setValue(f.optRefundType(option), 1);
        if (!doctor.isEmpty()) {
            setText(f.txtDoctor, doctor);
            // The question is asked inside cmdDoctorHelp_Click, so its answer must be waiting
            // before the click.
            ui.answer(withhold ? Answer::Yes : Answer::No);
            f.cmdDoctorHelp_Click();
        }
        setText(f.txtRecipient, QStringLiteral("DELA CRUZ, ROSA"));
        setText(f.txtRelationship, QStringLiteral("WIFE"));
    }

    static QStringList reportParams()
    {
        // Parameters of the last report in their own order, which the tests expect to be voucher
        // number, type letter and visit. With no report run the list is empty, so a missing print
        // shows up as a failed comparison and not as a crash.
        QStringList out;
        if (LastReport())
            for (int i = 0; i < LastReport()->parameterCount(); ++i)
                out << LastReport()->parameterValue(i).toString();
        return out;
    }

private slots:
    void initTestCase() { registerRefundInterestForms(); }

    void init()
    {
        // QtTest calls init before each data row as well as before each plain test, so a voucher
        // issued in one row is gone in the next and R00000123 can be expected again.
        resetForms();
        m_file = dir.filePath(QStringLiteral("r%1.db").arg(++count));
        QVERIFY(refundfixture::openHospital(m_file));
        // A global outlives the database file, so it has to be emptied by hand between tests.
        ClientName.clear();
    }

    void cleanup() { refundfixture::closeHospital(); }

    // --- opening a new voucher -------------------------------------------------

    void newVoucherProposesTheExcess_data()
    {
        // The proposal is the credit turned positive, or zero when there is none: a bill of
        // -1250.5 proposes 1,250.50, while 300.25 still owing proposes 0.00. The excess label
        // shows the bill itself with its sign in all three rows.
        QTest::addColumn<Currency>("bill");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("paid in excess") << Currency::parse("-1250.5") << "1,250.50" << "-1,250.50";
        QTest::newRow("nothing paid over") << Currency::parse("0.0") << "0.00" << "0.00";
        QTest::newRow("still owing") << Currency::parse("300.25") << "0.00" << "300.25";
    }
    void newVoucherProposesTheExcess()
    {
        QFETCH(Currency, bill);
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"), QStringLiteral("000101"), bill);
        // Before New Refund the window can neither issue nor take a type; the checks after the
        // click show which of the two it opens.
        QVERIFY(!Enabled(f.cmdIssue));
        QVERIFY(!Enabled(f.frameRefundType));
        f.cmdNew_Click();
        QCOMPARE(f.txtRvNum->text(), QStringLiteral("NEW"));
        QVERIFY(f.txtRvNum->isReadOnly());
        QCOMPARE(f.txtAmount->text(), amount);
        QCOMPARE(Text(f.lblExcess), shown);
        // The figure is the ledger's Total Bill (hospital bill, Medicare and
        // doctors' fees less payments): its label names it so, not as the
        // hospital bill alone.
        QCOMPARE(Caption(f.ctl<QLabel>("lblNetBill")), QStringLiteral("Total Bill"));
        QVERIFY(Enabled(f.frameRefundType));
        QVERIFY(!Enabled(f.cmdIssue)); // until a type is chosen
        QVERIFY(!Enabled(f.cmdNew));   // one new voucher per opening
        f.cmdSearch_Click();           // nothing to find in "NEW"
        QCOMPARE(f.txtRvNum->text(), QStringLiteral("NEW"));
        // Neither New Refund nor the search on "NEW" may show a message.
        QVERIFY(ui.texts().isEmpty());
    }

    // The amount typed reads as an amount once the clerk moves on ("100"
    // stayed "100"); grouped, with its cents.
    void amountShownAsAnAmountAfterTab_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "100" << "100.00";
        QTest::newRow("thousands, one decimal") << "12500.5" << "12,500.50";
    }
    void amountShownAsAnAmountAfterTab()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ScriptedUi ui;
        // A Currency made from an int counts whole units, so this is a credit of 20,000.00, more
        // than either amount typed.
        auto &f = open(QStringLiteral("5001"), QStringLiteral("000101"), Currency(-20000));
        // Without an active window Qt gives no widget the keyboard focus, and the Tab below would
        // not make the field lose it.
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.cmdNew_Click();
        f.txtAmount->setFocus();
        // Retried for a while, because focus can arrive only after the event loop has run.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAmount));
        // New Refund has already put 20,000.00 in the field; selecting it makes the typed keys
        // replace it and not add to it.
        f.txtAmount->selectAll();
        QTest::keyClicks(f.txtAmount, typed);
        // Real keys are used here, where other tests call setText, because the grouping is applied
        // when the clerk leaves the field.
        QTest::keyClick(f.txtAmount, Qt::Key_Tab);
        QCOMPARE(f.txtAmount->text(), shown);
        QVERIFY(ui.texts().isEmpty());
    }

    // A counter table without its row differs from a row holding null: the select that draws the
    // number reads null as 0 and goes on, but without a row there is nothing to count up, so New
    // Refund reports it and gives up.
    void counterTableWithoutRow()
    {
        ScriptedUi ui;
        conn().execute("delete from Billing..tbBillRefundVoucherNumber");
        auto &f = open(QStringLiteral("5001"), QStringLiteral("000101"), Currency::parse(QStringLiteral("-1250.5")));
        f.cmdNew_Click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Refund Voucher Number table is not initialized.\n"
                                                        "Please contact your EDP Administrator.")});
        // The window closes itself and does not stay open with a voucher that could get no number.
        QVERIFY(!f.isLoaded());
    }

    // --- issuing ---------------------------------------------------------------

    // Each refund type: the voucher stored, the lines it posts and how far
    // the visit's balance moves (a refund to the patient by the refund; money
    // moved to the doctor or a charge cancelled leaves it).
    void eachTypePostsItsLines_data()
    {
        // The amount is what the clerk types, while "stored" and "posted" hold plain Currency
        // text. "balanceMove" is the balance after the issue less the one before, so a refund that
        // uses up credit gives a positive figure.
        QTest::addColumn<QString>("id");
        QTest::addColumn<Currency>("bill");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<bool>("withhold");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("posted");
        QTest::addColumn<QString>("balanceMove");

        // The option's index does not follow the letters: 0 is A, 1 is B, 2 is C or D depending on
        // whether tax is withheld, 3 is H, 4 is E, 5 is F and 6 is G.
        QTest::newRow("A hospital payment") << "5001" << Currency::parse("-1250.5") << "1,250.50" << 0 << "" << false
                                            << "A 1250.5 0 DELA CRUZ, ROSA" << QStringList{"RV  1250.5 D"} << "1250.5";
        // Differs from type A only in the code posted, 99 in place of RV; the balance moves by the
        // same 1,250.50.
        QTest::newRow("B medicare payment") << "5001" << Currency::parse("-1250.5") << "1,250.50" << 1 << "" << false
                                            << "B 1250.5 0 DELA CRUZ, ROSA" << QStringList{"99  1250.5 D"} << "1250.5";
        // The two lines cancel out: RV adds 1,000 to the balance with letter D and FP takes 1,000
        // off it with letter P, so the visit's balance moves by 0.
        QTest::newRow("C prof. fee, no tax") << "5002" << Currency::parse("0.0") << "1,000.00" << 2 << "D01" << false
                                             << "C 1000 0 DELA CRUZ, ROSA"
                                             << QStringList{"RV  1000 D", "FP D01 1000 P"} << "0";
        // 10 % withheld: the voucher pays 900, the doctor's fee is settled by
        // 900 and 100 of tax, and the patient's credit used up is the 1,000.
        QTest::newRow("D prof. fee with tax") << "5002" << Currency::parse("0.0") << "1,000.00" << 2 << "D01" << true
                                              << "D 900 100 DELA CRUZ, ROSA"
                                              << QStringList{"RV  1000 D", "FP D01 900 P", "WD D01 100 P"} << "0";
        // Here both lines carry D and the second is negative: 500 - 500 = 0. Types F, G and H
        // follow the same pattern with codes MT, DX and SP.
        QTest::newRow("E lithotripter") << "5001" << Currency::parse("-1250.5") << "500" << 4 << "" << false
                                        << "E 500 0 DELA CRUZ, ROSA" << QStringList{"RV  500 D", "CA  -500 D"} << "0";
        QTest::newRow("F doctor's materials") << "5001" << Currency::parse("-1250.5") << "300.25" << 5 << "D02" << false
                                              << "F 300.25 0 DELA CRUZ, ROSA"
                                              << QStringList{"RV  300.25 D", "MT  -300.25 D"} << "0";
        QTest::newRow("G doctor's medicines") << "5001" << Currency::parse("-1250.5") << "500.00" << 6 << "D02" << false
                                              << "G 500 0 DELA CRUZ, ROSA" << QStringList{"RV  500 D", "DX  -500 D"} << "0";
        QTest::newRow("H special procedures") << "5001" << Currency::parse("-1250.5") << "750" << 3 << "" << false
                                              << "H 750 0 DELA CRUZ, ROSA" << QStringList{"RV  750 D", "SP  -750 D"} << "0";
        // A consultation is refunded like an admission: its credit of 200.00 is used up and the
        // balance goes from -200 to 0.
        QTest::newRow("A on a consultation") << "P7001" << Currency::parse("-200.0") << "200.00" << 0 << "" << false
                                             << "A 200 0 DELA CRUZ, ROSA" << QStringList{"RV  200 D"} << "200";
    }
    void eachTypePostsItsLines()
    {
        QFETCH(QString, id);
        QFETCH(Currency, bill);
        QFETCH(QString, amount);
        QFETCH(int, option);
        QFETCH(QString, doctor);
        QFETCH(bool, withhold);
        QFETCH(QString, stored);
        QFETCH(QStringList, posted);
        QFETCH(QString, balanceMove);
        ScriptedUi ui;
        ModalScript modal;
        QStringList printed;
        // The issue ends by showing the report viewer modally, inside cmdIssue_Click. The handler
        // notes the report's parameters and unloads the viewer, which lets the click return to the
        // test.
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            printed = reportParams();
            w.unload();
        });
        // Taken before anything is issued, because the visits start from different balances and
        // the test checks only the movement.
        const auto before = testsupport::ledgerFigures(id);
        // The hospital number has to go with the visit: 000202 for 5002, 000101 for 5001 and
        // P7001.
        const QString hosp = id == QLatin1String("5002") ? QStringLiteral("000202") : QStringLiteral("000101");
        auto &f = open(id, hosp, bill);
        prepare(f, ui, amount, option, doctor, withhold);
        f.cmdIssue_Click();

        const QString number = QStringLiteral("R00000123");
        // Only the last message is compared, since the doctor's look-up may have asked its
        // withholding question earlier in the same list.
        QCOMPARE(ui.texts().last(), Saved);
        QCOMPARE(f.txtRvNum->text(), number);
        QCOMPARE(counter(), 123);
        QCOMPARE(voucher(number), stored);
        QCOMPARE(lines(number), posted);
        QCOMPARE((testsupport::ledgerFigures(id).balance() - before.balance()).toString(), balanceMove);
        // The first character of the stored text is the type letter, so a type D voucher must
        // print as D even though C and D share one option.
        QCOMPARE(printed, (QStringList{number, stored.left(1), id}));
        // Options 3 to 6 post a second line for the charge cancelled, and its two-letter code
        // finds the specification row kept with it. Types A and B post one line only, so
        // posted.at(1) would be out of range for them. The specification is expected in upper
        // case.
        if (option >= 3) {
            const QString code = posted.at(1).left(2);
            QCOMPARE(scalar(QStringLiteral("select Specification from Billing..tbZevaSpecialProcedure where RefNum = '%1' "
                                           "and RevenueID = '%2'").arg(number, code))
                         .toString(),
                     Text(f.txtSpecification).toUpper());
        }
    }

    // The texts sent for a professional-fee refund with withholding tax.
    void commandTexts()
    {
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmReportViewervbModal"), [](Form &w) { w.unload(); });
        auto &f = open(QStringLiteral("5002"), QStringLiteral("000202"), Currency(0));
        prepare(f, ui, QStringLiteral("1,000.00"), 2, QStringLiteral("D01"), true);
        // The look-up has already split the 1,000.00 into 900.00 and 100.00; the issue sends these
        // fields on.
        QCOMPARE(f.txtWithHoldingTax->text(), QStringLiteral("100.00"));
        QCOMPARE(f.txtPayment->text(), QStringLiteral("900.00"));
        // Drops what New Refund and the look-up sent, so the lists below hold only the commands of
        // the issue.
        conn().clearCommandLog();
        f.cmdIssue_Click();
        // Comparing whole lists checks the number of commands as well as their text: the counter
        // may be read just once per issue. A null counter counts as 0, and here 122 + 1 gives 123.
        QCOMPARE(sent(QStringLiteral("SELECT ( ISNULL(LastRVNum")),
                 QStringList{"SELECT ( ISNULL(LastRVNum, 0 ) + 1 ) as RVNum FROM BILLING..tbBillRefundVoucherNumber"});
        // The voucher stores the 900 paid out, not the 1,000 entered, with the tax of 100 as a
        // separate argument. The type goes out as D, not C, because tax is withheld.
        QCOMPARE(sent(QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher")),
                 QStringList{"Billing..sp_Billing_Save_Refund_Voucher 'R00000123', '5002', '000202', 900, 'D', 'D01', "
                             "'PERSONAL', 100, 'DELA CRUZ, ROSA', 'WIFE', '1001' "});
        // The counter is set to the number drawn and not raised by one, so it always matches the
        // voucher just issued.
        QCOMPARE(sent(QStringLiteral("UPDATE Billing..tbBillRefundVoucherNumber")),
                 QStringList{"UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = 123"});
        // The RV line carries the whole 1,000 and must equal the two settling lines together, 900
        // + 100; otherwise the visit's balance would move. The texts are compared character by
        // character, double spaces included.
        QCOMPARE(sent(QStringLiteral("BILLING..sp_ZEVA_SaveCharges")),
                 (QStringList{"BILLING..sp_ZEVA_SaveCharges  'I', '5002' ,  '000202', 'R00000123', 'RV' ,  '', '1', 1000, "
                              "'1001', '',  'D', '', '', 'PERSONAL'",
                              "BILLING..sp_ZEVA_SaveCharges  'I', '5002' ,  '000202', 'R00000123', 'FP' ,  'D01', '1', 900, "
                              "'1001', '',  'P', '', '', 'PERSONAL'",
                              "BILLING..sp_ZEVA_SaveCharges  'I', '5002' ,  '000202', 'R00000123', 'WD' ,  'D01', '1', 100, "
                              "'1001', '',  'P', '', '', 'PERSONAL'"}));
    }

    // A command that fails in the middle of the issue leaves no voucher, no
    // line and no number used; the window stays on the new voucher, and the
    // next press issues it whole.
    void failedIssueWritesNothing()
    {
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmReportViewervbModal"), [](Form &w) { w.unload(); });
        auto &f = open(QStringLiteral("5002"), QStringLiteral("000202"), Currency(0));
        prepare(f, ui, QStringLiteral("1,000.00"), 2, QStringLiteral("D01"), true);
        const auto before = testsupport::ledgerFigures(QStringLiteral("5002"));
        // WD is the last of the three lines, so the RV and FP lines have already been sent when
        // the error is thrown. Finding none of them afterwards shows that they were rolled back,
        // not that they were never tried.
        conn().setBeforeCommand([](const QString &sql) {
            if (sql.contains(QLatin1String("'WD'")))
                throw db::Error(QStringLiteral("The network connection was lost."));
        });
        // Removes the withholding question, so that the count below covers the issue alone.
        ui.clear();
        f.cmdIssue_Click();
        // Lifted before the checks, so that neither their queries nor the second press can run
        // into it.
        conn().setBeforeCommand({});
        QCOMPARE(ui.texts().size(), 1);
        // The database's own text comes first and the window's advice last; whatever stands
        // between them is left open.
        QVERIFY(ui.texts().first().startsWith(QStringLiteral("The network connection was lost.")));
        QVERIFY(ui.texts().first().endsWith(QStringLiteral(". Data is not successfully saved. Please try again.")));
        QCOMPARE(counter(), 122);
        QVERIFY(voucher(QStringLiteral("R00000123")).isEmpty());
        QVERIFY(lines(QStringLiteral("R00000123")).isEmpty());
        QCOMPARE(testsupport::ledgerFigures(QStringLiteral("5002")).balance(), before.balance());
        QCOMPARE(f.txtRvNum->text(), QStringLiteral("NEW"));
        // The rollback must also end the transaction, because the second press issues on this same
        // connection.
        QVERIFY(!conn().inTransaction());

        ui.clear();
        // Pressed again with nothing typed anew: the window has kept the entries, and the number
        // that failed is still free to be drawn.
        f.cmdIssue_Click();
        QCOMPARE(ui.texts(), QStringList{Saved});
        // Three lines and not five: the RV and FP lines of the failed try have left nothing
        // behind.
        QCOMPARE(lines(QStringLiteral("R00000123")).size(), 3);
        QCOMPARE(counter(), 123);
    }

    // Re-saving after the issue, or after finding the voucher again, sends the
    // stored amount and type, changes only the recipient and posts nothing.
    void resaveKeepsTheAmount()
    {
        ScriptedUi ui;
        ModalScript modal;
        // One entry for each time the viewer opens, so reprints can be counted at the end.
        QList<QStringList> printed;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            printed << reportParams();
            w.unload();
        });
        auto &f = open(QStringLiteral("5002"), QStringLiteral("000202"), Currency(0));
        prepare(f, ui, QStringLiteral("1,000.00"), 2, QStringLiteral("D01"), true);
        f.cmdIssue_Click();
        const QString number = QStringLiteral("R00000123");
        // The lines as first posted, the yardstick for the three presses that follow.
        const QStringList posted = lines(number);

        // The window still shows the voucher just issued, now under its real number, so this press
        // saves it again and draws no new one.
        setText(f.txtRecipient, QStringLiteral("REYES, MARIA"));
        f.cmdIssue_Click(); // a second press: saved again, reprinted
        QCOMPARE(voucher(number), QStringLiteral("D 900 100 REYES, MARIA"));

        // Found again in a new opening.
        f.unload();
        // Opened on visit 5001 on purpose, while the voucher belongs to 5002. The save further
        // down must send the voucher's own visit and hospital number and not those the window was
        // opened with.
        auto &g = open(QStringLiteral("5001"), QStringLiteral("000101"), Currency::parse(QStringLiteral("-1250.5")));
        // Lower case and a trailing space must still find the voucher, and the field then shows
        // the number as stored.
        setText(g.txtRvNum, QStringLiteral("r00000123 "));
        g.cmdSearch_Click();
        QCOMPARE(g.txtRvNum->text(), number);
        // The stored amount is the 900.00 paid, so that is what comes back and not the 1,000.00
        // first entered. The excess follows the voucher as well: -900.00 in place of the -1,250.50
        // handed over at opening.
        QCOMPARE(g.txtAmount->text(), QStringLiteral("900.00"));
        QCOMPARE(Text(g.lblExcess), QStringLiteral("-900.00"));
        // Type D is shown by option 2, the one it shares with type C.
        QCOMPARE(Value(g.optRefundType(2)), 1);
        QCOMPARE(g.txtDoctor->text(), QStringLiteral("D01"));
        QCOMPARE(Text(g.lblDoctor), QStringLiteral("DR. SANTOS, ANA"));
        QCOMPARE(g.txtPayment->text(), QStringLiteral("900.00"));
        QCOMPARE(g.txtWithHoldingTax->text(), QStringLiteral("100.00"));
        QCOMPARE(g.txtRecipient->text(), QStringLiteral("REYES, MARIA"));
        // The figures of a found voucher are locked, which leaves the recipient's details as the
        // part to correct.
        QVERIFY(!Enabled(g.frameRefundType));
        QVERIFY(!Enabled(g.frameDoctor));
        QVERIFY(g.txtAmount->isReadOnly());
        setText(g.txtRelationship, QStringLiteral("MOTHER"));
        conn().clearCommandLog();
        g.cmdIssue_Click();
        // A repeated press must behave like the first: save, reprint, post nothing.
        g.cmdIssue_Click();
        QCOMPARE(sent(QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher")).first(),
                 QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher 'R00000123', '5002', '000202', 900, 'D', 'D01', "
                                "'PERSONAL', 100, 'REYES, MARIA', 'MOTHER', '1001' "));
        QVERIFY(sent(QStringLiteral("BILLING..sp_ZEVA_SaveCharges")).isEmpty());
        QVERIFY(sent(QStringLiteral("UPDATE Billing..tbBillRefundVoucherNumber")).isEmpty());
        // The helper does not read the relationship, so the new MOTHER shows only in the command
        // text above; the recipient here is the one saved before.
        QCOMPARE(voucher(number), QStringLiteral("D 900 100 REYES, MARIA"));
        QCOMPARE(lines(number), posted);
        QCOMPARE(counter(), 123);
        // The first issue, the second press in the first window and two presses in the reopened
        // one make four prints.
        QCOMPARE(printed.size(), 4);
        for (const QStringList &p : printed)
            QCOMPARE(p, (QStringList{number, "D", "5002"}));
    }

    // The server keeps a stored voucher's figures whatever a caller sends.
    void serverKeepsStoredFigures()
    {
        // Goes straight to the server side, because the window locks amount and type and could
        // never send different ones.
        collections::RefundVoucherEntry v;
        v.idNum = QStringLiteral("5001");
        v.hospNum = QStringLiteral("000101");
        v.accountNum = QStringLiteral("PERSONAL");
        v.refundType = QStringLiteral("A");
        v.refundAmount = Currency::parse(QStringLiteral("1250.50"));
        v.userCode = QStringLiteral("1001");
        const QString number = collections::IssueRefundVoucher(conn(), v);
        // IssueRefundVoucher returns the number it drew; setting it in the entry turns the next
        // save into one for a voucher already on file.
        v.voucherNum = number;
        v.refundAmount = Currency::parse(QStringLiteral("99999"));
        v.refundType = QStringLiteral("B");
        v.recipient = QStringLiteral("JUAN");
        conn().execute(collections::SaveRefundVoucherCommand(v));
        // Amount 99999 and type B are passed over without an error, and only the recipient
        // changes.
        QCOMPARE(voucher(number), QStringLiteral("A 1250.5 0 JUAN"));
    }

    // A counter set back below a stored voucher skips the numbers on file.
    void numberOnFileIsSkipped()
    {
        collections::RefundVoucherEntry v;
        v.idNum = QStringLiteral("5001");
        v.hospNum = QStringLiteral("000101");
        v.accountNum = QStringLiteral("PERSONAL");
        v.refundType = QStringLiteral("A");
        v.refundAmount = Currency(100);
        v.userCode = QStringLiteral("1001");
        QCOMPARE(collections::IssueRefundVoucher(conn(), v), QStringLiteral("R00000123"));
        QCOMPARE(collections::IssueRefundVoucher(conn(), v), QStringLiteral("R00000124"));
        // Puts the counter back to where it stood before both issues, so the next candidates, 123
        // and 124, are already taken.
        conn().execute("update Billing..tbBillRefundVoucherNumber set LastRVNum = 122");
        QCOMPARE(collections::IssueRefundVoucher(conn(), v), QStringLiteral("R00000125"));
        // The counter ends at the number really used and not at 122 + 1, so the next issue does
        // not have to skip again.
        QCOMPARE(counter(), 125);
        // A reused number would have added a second line to the old voucher.
        QCOMPARE(lines(QStringLiteral("R00000123")), QStringList{"RV  100 D"});
    }

    // The procedure's own checks, without the window in front of them. The arguments are number,
    // visit, hospital number, amount, type, doctor, account, tax, recipient, relationship and
    // clerk; "problem" is a part of the error text that names the fault.
    void serverRefusesBadVouchers_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("number without R") << "'00000999', '5001', '000101', 10, 'A', '', 'PERSONAL', 0, '', '', '1001'"
            << "is not R followed by eight digits";
        QTest::newRow("unknown admission") << "'R00000999', '9999', '', 10, 'A', '', '', 0, '', '', '1001'"
            << "9999";
        QTest::newRow("no amount") << "'R00000999', '5001', '000101', 0, 'A', '', 'PERSONAL', 0, '', '', '1001'"
            << "must be above 0";
        QTest::newRow("type outside A to H") << "'R00000999', '5001', '000101', 10, 'Z', '', 'PERSONAL', 0, '', '', '1001'"
            << "is not a letter A to H";
        QTest::newRow("tax on a hospital refund") << "'R00000999', '5001', '000101', 10, 'A', '', 'PERSONAL', 1, '', '', '1001'"
            << "withholds no tax";
        // Tax is tied to the type both ways: A may not carry any, and D may not go without it.
        QTest::newRow("D without tax") << "'R00000999', '5002', '000202', 10, 'D', 'D01', 'PERSONAL', 0, '', '', '1001'"
            << "carries the doctor's withholding tax";
        QTest::newRow("fee refund without doctor") << "'R00000999', '5002', '000202', 10, 'C', '', 'PERSONAL', 0, '', '', '1001'"
            << "needs the doctor";
        QTest::newRow("negative tax") << "'R00000999', '5002', '000202', 10, 'D', 'D01', 'PERSONAL', -1, '', '', '1001'"
            << "must not be negative";
        // An amount that does not fit whole cents is refused and not rounded, so the stored figure
        // can't differ from the one sent. The same holds for the tax in the next row.
        QTest::newRow("amount finer than a cent")
            << "'R00000999', '5001', '000101', 10.005, 'A', '', 'PERSONAL', 0, '', '', '1001'"
            << "the refund amount 10.005 is finer than a cent";
        QTest::newRow("tax finer than a cent")
            << "'R00000999', '5002', '000202', 900, 'D', 'D01', 'PERSONAL', 100.001, '', '', '1001'"
            << "the withholding tax 100.001 is finer than a cent";
    }
    void serverRefusesBadVouchers()
    {
        QFETCH(QString, args);
        QFETCH(QString, problem);
        QString error;
        try {
            conn().execute(db::HandWritten(QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher ") + args));
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        // A call that is accepted leaves the error empty, and that fails here too, because no row
        // has an empty problem.
        QVERIFY2(error.contains(problem), qPrintable(error));
        // A refusal must also leave the table empty, so the checks have to come before the insert
        // or undo it.
        QCOMPARE(scalar(QStringLiteral("select count(*) from Billing..tbBillRefundVoucher")).toInt(), 0);
    }

    // Two workstations issuing at the same time draw distinct numbers, each
    // voucher with its line, and the counter ends at the last one.
    void twoSessionsDrawDistinctNumbers()
    {
        constexpr int perSession = 25;
        // The second workstation's clerk is on file too.
        conn().execute("INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, "
                                      "PasswordHash, isActive) SELECT '1002', 'CLERK', 'SECOND', 'x', 1 WHERE NOT "
                                      "EXISTS (SELECT 1 FROM password..tbpasswordmain WHERE employeeid = '1002')");
        // Each thread writes only to its own element and the test reads them after the joins, so
        // no lock is needed.
        QStringList numbers[2];
        QString errors[2];
        auto issue = [this](int s, QStringList *out, QString *error) {
            // An exception that leaves a thread's function ends the whole program, so its text is
            // kept and compared on the main thread.
            try {
                // Each session has its own connection, as a second workstation would; the shared
                // one stays with the main thread.
                auto c = db::Connection::open(m_file);
                collections::RefundVoucherEntry v;
                v.idNum = QStringLiteral("5001");
                v.hospNum = QStringLiteral("000101");
                v.accountNum = QStringLiteral("PERSONAL");
                v.refundType = QStringLiteral("A");
                v.refundAmount = Currency(1 + s);
                // Session 0 becomes clerk 1001 and session 1 becomes 1002, the one added above.
                v.userCode = QStringLiteral("100%1").arg(s + 1);
                for (int i = 0; i < perSession; ++i)
                    *out << collections::IssueRefundVoucher(*c, v);
            } catch (const std::exception &e) {
                *error = QString::fromUtf8(e.what());
            }
        };
        std::thread a(issue, 0, &numbers[0], &errors[0]);
        std::thread b(issue, 1, &numbers[1], &errors[1]);
        // Both joins come before the first check, because a failed QCOMPARE returns from the test
        // and destroying a thread not yet joined ends the program.
        a.join();
        b.join();
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        const QStringList all = numbers[0] + numbers[1];
        // A set drops duplicates, so a number drawn twice would leave fewer than 50.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 2 * perSession);
        // 122 + 50 = 172: no number was skipped and none was lost between the two sessions.
        QCOMPARE(counter(), 122 + 2 * perSession);
        QCOMPARE(scalar(QStringLiteral("select count(*) from Billing..tbBillRefundVoucher")).toInt(), 2 * perSession);
        // Counts the vouchers that have an RV line, so one stored without its line would show here
        // even when the voucher count is right.
        QCOMPARE(scalar(QStringLiteral("select count(distinct RefNum) from Billing..tbbilldailybill where RevenueID = 'RV'"))
                     .toInt(),
                 2 * perSession);
        for (const QString &n : all)
            QVERIFY2(n.size() == 9 && n.startsWith(QLatin1Char('R')), qPrintable(n));
    }

    // --- the window's checks ---------------------------------------------------

    void paymentAndTaxWithinTheAmount_data()
    {
        // Payment and tax together may reach the refund amount of 1,000.00 but not pass it: 900.00
        // + 100.00 is accepted, 900.01 + 100.00 = 1,000.01 is refused. The grouped row makes sure
        // that 1,000.00 is read as a thousand despite its comma.
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<bool>("passes");
        QTest::newRow("equal to the amount") << "900.00" << "100.00" << true;
        QTest::newRow("one cent more") << "900.01" << "100.00" << false;
        QTest::newRow("grouped payment") << "1,000.00" << "0.00" << true;
    }
    void paymentAndTaxWithinTheAmount()
    {
        QFETCH(QString, payment);
        QFETCH(QString, tax);
        QFETCH(bool, passes);
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmReportViewervbModal"), [](Form &w) { w.unload(); });
        auto &f = open(QStringLiteral("5002"), QStringLiteral("000202"), Currency(0));
        // The look-up is answered No and fills in its own payment and tax, so the row's figures
        // have to be set after it.
        prepare(f, ui, QStringLiteral("1,000.00"), 2, QStringLiteral("D01"), false);
        setText(f.txtPayment, payment);
        setText(f.txtWithHoldingTax, tax);
        ui.clear();
        f.cmdIssue_Click();
        QCOMPARE(ui.texts().contains(Saved), passes);
        // The check comes before a number is drawn: a refused voucher leaves the counter at 122.
        QCOMPARE(counter(), passes ? 123 : 122);
        if (!passes)
            QCOMPARE(ui.texts(), QStringList{QStringLiteral("Total of Payment and WithHolding Tax cannot be greater "
                                                            "than Refund Amount.")});
    }

    // The doctor's look-up: No copies the amount as typed; Yes takes the
    // doctor's rate, or copies the amount when the doctor has none.
    void withholdingQuestion_data()
    {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<bool>("withhold");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("tax");
        QTest::newRow("no") << "D01" << false << "1,234.50" << "0.00";
        // 10 percent of 1,234.50 is 123.45, which leaves 1,111.05 to pay; the two always add up to
        // the amount typed.
        QTest::newRow("yes, 10 percent") << "D01" << true << "1,111.05" << "123.45";
        // A doctor without a rate gives the same figures as the answer No, although the question
        // is still asked.
        QTest::newRow("yes, no rate") << "D02" << true << "1,234.50" << "0.00";
    }
    void withholdingQuestion()
    {
        QFETCH(QString, doctor);
        QFETCH(bool, withhold);
        QFETCH(QString, payment);
        QFETCH(QString, tax);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5002"), QStringLiteral("000202"), Currency(0));
        prepare(f, ui, QStringLiteral("1,234.50"), 2, doctor, withhold);
        QCOMPARE(f.txtPayment->text(), payment);
        QCOMPARE(f.txtWithHoldingTax->text(), tax);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Do you wish to withhold tax?")});
        // Switching to materials keeps the doctor; to hospital payment empties it; back restores it.
        setValue(f.optRefundType(5), 1);
        QCOMPARE(f.txtDoctor->text(), doctor);
        setValue(f.optRefundType(0), 1);
        QCOMPARE(f.txtDoctor->text(), QString());
        QCOMPARE(f.txtPayment->text(), QStringLiteral("0.00"));
        // Choosing the type again is enough to bring the figures back; the test makes no second
        // look-up.
        setValue(f.optRefundType(2), 1);
        QCOMPARE(f.txtPayment->text(), payment);
    }

    // A hospital or Medicare refund is paid out of the visit's credit:
    // beyond it the window asks, naming the credit and what the patient
    // would owe, with No as the default; other types move no credit and ask
    // nothing. Consultation P7001 paid 700.00 on 500.00: a credit of 200.00
    // (the ledger hands over -200.00), so 200.01 is 0.01 too much and 250.00
    // leaves the patient owing 50.00. Driven by the controls' names.
    void refundBeyondTheCredit_data()
    {
        // "bill" is what the ledger hands the window, while "balanceAfter" is read from the stored
        // visit, which starts at -200 in all rows whatever bill is given.
        QTest::addColumn<Currency>("bill");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("answer"); // Answer; None: the default button
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("issued");
        QTest::addColumn<QString>("balanceAfter");
        // The places are, in order, the credit, the refund, the part beyond the credit and what
        // the patient would then owe. The last two differ only when the visit already owes
        // something.
        const QString ask = QStringLiteral("The credit of this visit is %1. A refund of %2 is %3 more than the credit "
                                           "and leaves the patient owing %4.\n\nIssue the refund anyway?");
        QTest::newRow("the whole credit") << Currency::parse("-200.0") << "200.00" << 0 << int(Answer::None) << "" << true << "0";
        QTest::newRow("a cent beyond, declined") << Currency::parse("-200.0") << "200.01" << 0 << int(Answer::No)
                                                 << ask.arg("200.00", "200.01", "0.01", "0.01") << false << "-200";
        QTest::newRow("beyond, the default is No") << Currency::parse("-200.0") << "250.00" << 0 << int(Answer::None)
                                                   << ask.arg("200.00", "250.00", "50.00", "50.00") << false << "-200";
        // Confirmed, the refund goes through in full: -200 + 250 leaves the balance at 50, the
        // same figure the question named.
        QTest::newRow("beyond, confirmed") << Currency::parse("-200.0") << "250.00" << 0 << int(Answer::Yes)
                                           << ask.arg("200.00", "250.00", "50.00", "50.00") << true << "50";
        QTest::newRow("medicare beyond, declined") << Currency::parse("-200.0") << "250.00" << 1 << int(Answer::No)
                                                   << ask.arg("200.00", "250.00", "50.00", "50.00") << false << "-200";
        // The window goes by the bill it was opened with: it names a credit of 0.00 here although
        // the stored visit has 200.00.
        QTest::newRow("no credit at all") << Currency::parse("0.0") << "100.00" << 0 << int(Answer::No)
                                          << ask.arg("0.00", "100.00", "100.00", "100.00") << false << "-200";
        // A visit owing 88,256.00 has no credit: a refund of 5,000.00 is all
        // beyond it and leaves the patient owing 88,256.00 + 5,000.00 =
        // 93,256.00, not the 5,000.00 alone.
        QTest::newRow("owing already, declined") << Currency::parse("88256.0") << "5000.00" << 0 << int(Answer::No)
                                                 << ask.arg("0.00", "5,000.00", "5,000.00", "93,256.00") << false << "-200";
        // The same 250.00 that makes type A ask passes without a question, because its two lines
        // cancel out and the balance stays at -200.
        QTest::newRow("lithotripter moves no credit") << Currency::parse("-200.0") << "250.00" << 4 << int(Answer::None) << "" << true
                                                      << "-200";
    }
    void refundBeyondTheCredit()
    {
        QFETCH(Currency, bill);
        QFETCH(QString, amount);
        QFETCH(int, option);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, issued);
        QFETCH(QString, balanceAfter);
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmReportViewervbModal"), [](Form &w) { w.unload(); });
        if (Answer(answer) != Answer::None)
            ui.answer(Answer(answer));
        auto &f = open(QStringLiteral("P7001"), QStringLiteral("000101"), bill);
        auto named = [&f](const QString &name) { return f.control(name); };
        // click() does nothing on a disabled button, unlike a direct call of the handler, so this
        // test also depends on the window enabling its buttons at the right moment.
        qobject_cast<QPushButton *>(named(QStringLiteral("cmdNew")))->click();
        setText(qobject_cast<QLineEdit *>(named(QStringLiteral("txtAmount"))), amount);
        qobject_cast<QRadioButton *>(named(elementName(QStringLiteral("optRefundType"), option)))->click();
        setText(qobject_cast<QLineEdit *>(named(QStringLiteral("txtRecipient"))), QStringLiteral("DELA CRUZ, JUAN"));
        qobject_cast<QPushButton *>(named(QStringLiteral("cmdIssue")))->click();

        const auto messages = ui.messages();
        // These rows need no doctor, so no withholding question comes first and the credit
        // question, if asked, is the first message. When it is not asked, the empty string is
        // compared with the row's empty question.
        const bool asked = !messages.isEmpty() && messages.first().text.startsWith(QLatin1String("The credit"));
        QCOMPARE(asked ? messages.first().text : QString(), question);
        if (asked) {
            QCOMPARE(messages.first().title, QStringLiteral("Refund Voucher"));
            QVERIFY(messages.first().buttons == Buttons::YesNo);
        }
        QCOMPARE(ui.texts().contains(Saved), issued);
        // Declining must leave the counter alone, so the question has to be settled before a
        // number is used.
        QCOMPARE(counter(), issued ? 123 : 122);
        QCOMPARE(voucher(QStringLiteral("R00000123")).isEmpty(), !issued);
        QCOMPARE(testsupport::ledgerFigures(QStringLiteral("P7001")).balance().toString(), balanceAfter);
        if (!issued) // still the new voucher, ready for a corrected amount
            QCOMPARE(qobject_cast<QLineEdit *>(named(QStringLiteral("txtRvNum")))->text(), QStringLiteral("NEW"));
    }

    // A search that finds nothing says so once and leaves the window unable to issue.
    void unknownVoucherNumber()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"), QStringLiteral("000101"), Currency::parse(QStringLiteral("-1250.5")));
        // The apostrophe would close the quoted text of a query if it were passed on as it is; the
        // search must treat it as part of the number and simply find nothing.
        setText(f.txtRvNum, QStringLiteral("R'0000999"));
        f.cmdSearch_Click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Refund Voucher No. does not exist.")});
        QCOMPARE(ui.last().title, QStringLiteral("Message"));
        QVERIFY(!Enabled(f.cmdIssue));
    }
};

// Supplies main() with the application object that the widgets need. The class is declared in this
// source file, so the moc output has to be included after it for Q_OBJECT to link.
QTEST_MAIN(TestRefundVoucher)
#include "test_refund_voucher.moc"
