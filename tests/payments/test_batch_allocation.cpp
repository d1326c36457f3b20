// Batch allocation of a company receipt over an invoice, the doctors' fee
// split and deposits applied to fees, driven through their windows on a
// fresh database.

#include "BatchFixture.h"
#include "tests/support/GridCuts.h"
#include "tests/support/LedgerFigures.h"

#include "app/ModRights.h"
#include "lookup/ctlGrid.h"
#include "payments/AllocationCalc.h"
#include "payments/BatchAllocationCalc.h"
#include "payments/PaymentForms.h"
#include "payments/frmApplyPF.h"
#include "payments/frmBatchAllocation.h"
#include "payments/frmBatchInvoiceProf.h"
#include "payments/frmShowAllocationPF.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListCells.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "tests/support/Testing.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;
using partitionfixture::Database;

// Exercises the batch and deposit arithmetic directly, then drives the windows that use it and
// reads the effect back from the ledger, the posted lines and the recorded commands. Each window
// test runs the same path: load an invoice or deposit, change cells or stored rows, confirm, then
// compare balances, receipt and lines. The tests share m_db, the shared connection, the registered
// forms and the globals EmployeeCode and ClientName, which init() sets again before each run. A
// script for a modal window and the answer to a confirmation have to be queued before the click
// that needs them. Data functions hold the limit cases, usually an exact match beside one cent
// more.
class TestBatchAllocation : public QObject {
    Q_OBJECT
    Database m_db;

    // Hospital bill + fees - Medicare - payments of a visit, by the ledger.
    Currency balance(const QString &idNum)
    {
        // Recomputed at every call, so a test can take the figure before and after a posting and
        // compare the difference instead of relying on absolute fixture sums.
        return testsupport::ledgerFigures(idNum).balance();
    }
    // What is still free on a receipt, as the server's receipt procedure reports it. Tests compare
    // it before and after posting: payments lower it, while discounts and withheld tax leave it
    // alone.
    Currency unallocated(const QString &receipt)
    {
        db::Recordset rs = SharedConnectionPtr()->execute(ProcCall(QStringLiteral("Billing..ZEVA_LoadCPReceiptInfo"), {receipt}));
        return Currency::fromVariant(rs.value(QStringLiteral("UnAllocatedamount")));
    }
    // Everything posted under one receipt or document number, as text: columns joined by "|", rows
    // by line breaks, and an empty string when nothing was posted. UNION ALL keeps duplicates, so
    // a line posted twice would show twice. The sort is textual, which puts RevenueID 66 ahead of
    // CD, CP, FD and FP in the expected strings.
    QString lines(const QString &receipt)
    {
        return m_db.rows(QStringLiteral("SELECT IDNum, RevenueID, coalesce(ItemID, ''), Amount, TransCode "
                                        "FROM (SELECT * FROM Billing__tbbilldailybill UNION ALL "
                                        "SELECT * FROM Billing__tbbillopdailyout) AS l WHERE RefNum = '%1' "
                                        "ORDER BY IDNum, RevenueID, ItemID")
                             .arg(receipt));
    }

    // The batch window with invoice 00000123 and receipt OR9001 accepted.
    frmBatchAllocation &loaded(const char *invoice = "00000123")
    {
        // get() hands back the same window throughout a test. patientTypeListing() depends on
        // this: it selects the patient type first and calls loaded() afterwards.
        auto &f = get<frmBatchAllocation>();
        f.show();
        setText(f.txtInvoiceNumber.get(), QString::fromLatin1(invoice));
        f.cmdLoad->click();
        // The receipt has to follow the invoice, because its account is compared with the
        // invoice's; the "other account" row of checks_data() covers the mismatch.
        setText(f.txtORNumber.get(), QStringLiteral("OR9001"));
        f.cmdReceipt->click();
        return f;
    }
    // Opens the fee split of grid row ROW ("..." of PF Payment).
    static void split(frmBatchAllocation &f, int row)
    {
        // Browse() carries no cell, so the current row and column must be set before it is
        // emitted. The split window runs inside the emit, which is why callers can read the
        // changed grid cells on the next line.
        ctlGrid *g = f.grdPatient;
        g->setRow(row);
        g->setCol(frmBatchAllocation::ColPFPay);
        emit g->Browse();
    }

private slots:
    // Runs once, ahead of all tests, so that the payment forms are registered before any test asks
    // for one.
    void initTestCase() { registerPaymentForms(); }
    // Qt Test calls init() and cleanup() around every data row as well as every plain test, so no
    // row sees lines posted by the row before it.
    void init()
    {
        // Windows go first, so that none left from an earlier run is still alive when the database
        // is replaced.
        resetForms();
        m_db.fresh();
        m_db.exec(batchfixture::kBatch);
        // The user code keys the working rows and appears in the posting commands; tests that
        // query for 'E100' rely on this value.
        EmployeeCode = QStringLiteral("E100");
        // The client name decides how wide an invoice number is padded, so a value left from
        // another test would change which invoice loads.
        ClientName.clear();
        // Comes last, so that the recorded commands hold only what the test itself causes and not
        // the setup above.
        m_db.clearCommands();
    }
    void cleanup()
    {
        // Same order as in init(): the windows are reset while the connection still exists, and
        // only then is the shared pointer released.
        resetForms();
        SharedConnectionPtr().reset();
    }

    // --- the arithmetic ----------------------------------------------------------------

    void applyPercentages_data()
    {
        QTest::addColumn<bool>("net");
        QTest::addColumn<QString>("disc");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("pay");
        // Gross: both rates are taken from the full 1,000.00, giving 10% = 100.00 and 2% = 20.00,
        // which leaves 1,000.00 - 100.00 - 20.00 = 880.00 to pay.
        QTest::newRow("gross") << false << "100.00" << "20.00" << "880.00";
        // Net: the tax is taken from what the discount leaves, 2% of 900.00 = 18.00, so the
        // payment is 1,000.00 - 100.00 - 18.00 = 882.00.
        QTest::newRow("net of discount") << true << "100.00" << "18.00" << "882.00";
    }
    void applyPercentages()
    {
        QFETCH(bool, net);
        std::vector<payments::BatchRow> rows(1);
        // Amounts travel through the rows as grid text, thousands separators included, so the
        // calculation has to parse them as well as format its results.
        rows[0].hb = QStringLiteral("1,000.00");
        payments::BatchAllocationCalc::Apply(rows, QStringLiteral("10"), QStringLiteral("2"), net);
        QTEST(rows[0].hbDisc, "disc");
        QTEST(rows[0].hbTax, "tax");
        QTEST(rows[0].hbPay, "pay");
        // Apply also stores the rate in the row, as text. GetTotal can later recompute from the
        // row's own rate, which fractionalWithholding() relies on.
        QCOMPARE(rows[0].dPct, QStringLiteral("10"));
        // Nothing is left of the bill: 1,000.00 - (880.00 + 100.00 + 20.00),
        // or net of discount 1,000.00 - (882.00 + 100.00 + 18.00).
        const payments::BatchTotals totals =
            payments::BatchAllocationCalc::GetTotal(rows, QStringLiteral("10"), QStringLiteral("2"), net);
        QCOMPARE(rows[0].hbBal, QStringLiteral("0.00"));
        QCOMPARE(totals.hbBal, Currency(0));

        // The doctors' split is a separate calculation with its own row type, yet it must give the
        // same figures for the same amount and rates. That is why it is checked against the same
        // data columns.
        std::vector<payments::ProfRow> doctors(1);
        doctors[0].fee = QStringLiteral("1,000.00");
        const payments::ProfTotals t =
            payments::ProfSplitCalc::Apply(doctors, QStringLiteral("10"), QStringLiteral("2"), net);
        QTEST(doctors[0].disc, "disc");
        QTEST(doctors[0].tax, "tax");
        QTEST(doctors[0].pay, "pay");
        QCOMPARE(doctors[0].bal, QStringLiteral("0.00"));
        // The three parts must add up to the whole fee in both modes: 880 + 100 + 20 and 882 + 100
        // + 18 are both 1,000. A rounding that lost or made a cent would break this sum.
        QCOMPARE(t.pay + t.disc + t.tax, Currency(1000));
    }

    // Halves go to the even cent.
    void percentHalfEven()
    {
        // 10% of 0.25 is 0.025, exactly halfway, and goes down to the even 0.02. The next line has
        // 0.035, also halfway, and goes up to the even 0.04. The last one is no tie: 12.5% of
        // 1,000.05 is 125.00625, above the half, so it goes up to 125.01.
        QCOMPARE(payments::PercentOf(Currency::parse("0.25"), Currency(10)), Currency::parse("0.02"));
        QCOMPARE(payments::PercentOf(Currency::parse("0.35"), Currency(10)), Currency::parse("0.04"));
        QCOMPARE(payments::PercentOf(Currency::parse("1000.05"), Currency::parse("12.5")), Currency::parse("125.01"));
    }

    // The withholding tax of a row is the exact figure rounded once, in the
    // batch as in the single allocation (1,002.33 at 1.5% is 15.03, not 15.04).
    void fractionalWithholding_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("pay");
        // The exact tax is 15.03495. Rounding it to four decimals first would give 15.0350, and
        // rounding that again would give 15.04; one single rounding gives 15.03.
        QTest::newRow("1.5% of 1,002.33") << "1,002.33" << "1.5" << "15.03" << "987.30";
        // 2.5% of 1,002.85 is 25.07125, so 25.07 is withheld and 1,002.85 - 25.07 = 977.78 is
        // paid.
        QTest::newRow("2.5% of 1,002.85") << "1,002.85" << "2.5" << "25.07" << "977.78";
        // A rate below one percent: 0.75% of 333.33 is 2.499975, which rounds to 2.50 and leaves
        // 330.83.
        QTest::newRow("0.75% of 333.33") << "333.33" << "0.75" << "2.50" << "330.83";
        // 10% of 100.25 is 10.025, a true tie, so the tax goes to the even 10.02 and the payment
        // to 90.23.
        QTest::newRow("half cent to even") << "100.25" << "10" << "10.02" << "90.23";
    }
    void fractionalWithholding()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        std::vector<payments::BatchRow> rows(1);
        rows[0].hb = amount;
        // With a discount of 0 the whole amount is the tax base, so gross and net would agree and
        // only the rounding of the tax is under test.
        payments::BatchAllocationCalc::Apply(rows, QStringLiteral("0"), rate, false);
        QTEST(rows[0].hbTax, "tax");
        QTEST(rows[0].hbPay, "pay");
        std::vector<payments::ProfRow> doctors(1);
        doctors[0].fee = amount;
        payments::ProfSplitCalc::Apply(doctors, QStringLiteral("0"), rate, false);
        QTEST(doctors[0].tax, "tax");
        QTEST(doctors[0].pay, "pay");
        // A row's own rate, recomputed by the totals, gives the same figure.
        rows[0].wPct = rate;
        // Emptied so that the figure checked below can only come from GetTotal and not from the
        // earlier Apply. The batch-wide rates passed next are both 0, so the row's own rate has to
        // win over them.
        rows[0].hbTax.clear();
        payments::BatchAllocationCalc::GetTotal(rows, QStringLiteral("0"), QStringLiteral("0"), false);
        QTEST(rows[0].hbTax, "tax");
        // Ties the text in the cell to the shared percentage routine as well, so the batch cannot
        // drift from it even if the expected column were changed.
        QCOMPARE(Currency::fromTyped(rows[0].hbTax, QString()).value, Currency::percentOf(TextToCurrency(amount),
                                                                                           Currency::parse(rate)));
    }

    // Cells typed with what is no amount to the cent are refused by name.
    void typedCellsRefused_data()
    {
        QTest::addColumn<QString>("hbPay");
        QTest::addColumn<QString>("refusal");
        // Two capital letters O in place of zeros: it looks like 1,000.00 on screen, so the
        // message has to quote the cell as typed.
        QTest::newRow("letter O") << "1,0OO.00" << "HB Payment: \"1,0OO.00\"";
        // Refused instead of rounded: 999.995 lies under the 1,000.00 bill, so no limit check
        // would have caught it.
        QTest::newRow("finer than a cent") << "999.995" << "HB Payment: \"999.995\" has more than 2 decimals.";
        QTest::newRow("misplaced comma") << "10,00.00" << "HB Payment: \"10,00.00\"";
    }
    void typedCellsRefused()
    {
        QFETCH(QString, hbPay);
        QFETCH(QString, refusal);
        std::vector<payments::BatchRow> rows(1);
        rows[0].idNum = QStringLiteral("600001");
        rows[0].name = QStringLiteral("DELA CRUZ, JUAN");
        rows[0].hb = QStringLiteral("1,000.00");
        rows[0].hbPay = hbPay;
        // GetTotal runs before Validate here as well, since Validate takes its totals; a cell that
        // is no amount must therefore get through the totals and still be reported by Validate.
        const payments::BatchTotals t = payments::BatchAllocationCalc::GetTotal(rows, "0", "0", false);
        // The receipt amount of 9,000 is far above the row's 1,000.00 bill, so the receipt limit
        // cannot be the reason for a refusal.
        const QString message = payments::BatchAllocationCalc::Validate(rows, t, Currency(9000));
        QVERIFY2(message.contains(refusal), qPrintable(message));
    }

    // Equal amounts pass; one cent more is refused with the row named.
    void validation_data()
    {
        QTest::addColumn<QString>("hbPay");
        QTest::addColumn<QString>("pfPay");
        QTest::addColumn<QString>("unallocated");
        QTest::addColumn<QString>("refusal");
        // Every limit is met exactly: 1,000.00 of the bill, 500.00 of the fee, and 1,000 + 500 =
        // 1,500 of the receipt. An empty refusal means that Validate accepts the rows.
        QTest::newRow("all equal") << "1,000.00" << "500.00" << "1500" << "";
        // The 9,000 receipt keeps the receipt limit out of the way, so only the cent over the
        // hospital bill can cause the refusal. The same holds for the next row and the
        // professional fee.
        QTest::newRow("hospital bill") << "1,000.01" << "500.00" << "9000"
                                       << "Total Deduction is greater than the Hospital Bill Charges for patient "
                                          "600001 - DELA CRUZ, JUAN. Can't Proceed with the saving process.";
        QTest::newRow("professional fee") << "1,000.00" << "500.01" << "9000"
                                          << "Total Prof. Deduction is greater than the Professional Fee for patient "
                                             "600001-DELA CRUZ, JUAN. Can't Proceed with the saving process.";
        // Both row limits are met exactly and only the sum is too high: 1,500.00 against 1,499.99
        // left on the receipt.
        QTest::newRow("receipt") << "1,000.00" << "500.00" << "1499.99"
                                 << "Total Payment is greater than the UnAllocated Amount. Please check your entries.";
    }
    void validation()
    {
        QFETCH(QString, hbPay);
        QFETCH(QString, pfPay);
        QFETCH(QString, unallocated);
        std::vector<payments::BatchRow> rows(1);
        payments::BatchRow &r = rows[0];
        r.idNum = QStringLiteral("600001");
        r.name = QStringLiteral("DELA CRUZ, JUAN");
        r.hb = QStringLiteral("1,000.00");
        r.pf = QStringLiteral("500.00");
        r.hbPay = hbPay;
        r.pfPay = pfPay;
        const payments::BatchTotals t = payments::BatchAllocationCalc::GetTotal(rows, "0", "0", false);
        // The whole message is compared, not a part of it. The two row messages punctuate the
        // patient differently ("600001 - DELA" and "600001-DELA"), so a change of spacing fails
        // the test too.
        QTEST(payments::BatchAllocationCalc::Validate(rows, t, Currency::parse(unallocated)), "refusal");
    }

    // --- the batch window ----------------------------------------------------------------

    // Three patients with doctors' splits posted in one go: each visit's
    // balance and the receipt move by exactly the allocated sums.
    void batchPostsInOneGo()
    {
        ScriptedUi ui;
        ModalScript modal;
        // The split window is modal and blocks split() until it closes, so its script has to be in
        // place before the window is opened. The script applies 10% discount and 2% tax and then
        // saves.
        modal.on(QStringLiteral("frmBatchInvoiceProf"), [](Form &w) {
            auto &s = static_cast<frmBatchInvoiceProf &>(w);
            setText(s.txtDiscount.get(), QStringLiteral("10"));
            setText(s.txtWtax.get(), QStringLiteral("2"));
            s.cmdApply->click();
            s.cmdSave->click();
        });
        // Taken before the window is used, so that the checks at the end measure only what this
        // batch posts.
        const Currency before1 = balance("600001"), before2 = balance("600002"), before3 = balance("P7001");
        const Currency receiptBefore = unallocated("OR9001");
        QCOMPARE(receiptBefore, Currency(30000));

        auto &f = loaded();
        ctlGrid *g = f.grdPatient;
        // One heading row plus the three patients; the patients therefore start at grid row 1.
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(g->GetText(1, frmBatchAllocation::ColAdm), QStringLiteral("600001"));
        QCOMPARE(g->GetText(3, frmBatchAllocation::ColAdm), QStringLiteral("P7001"));
        QCOMPARE(f.txtUnAllocatedAmount->text(), QStringLiteral("30,000.00"));
        // Allocation becomes available once invoice and receipt are both accepted; checks() covers
        // the refused combinations, where the button stays disabled.
        QVERIFY(Enabled(f.cmdAllocate.get()));

        split(f, 1);
        QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmBatchInvoiceProf")});
        // The fees of 600001 are 3,000 + 2,000 = 5,000. The split takes both rates from the gross
        // fee: 500.00 discount and 100.00 tax, leaving 4,400.00. The grid row receives the sums
        // over both doctors.
        QCOMPARE(g->GetText(1, frmBatchAllocation::ColPFPay), QStringLiteral("4,400.00"));
        QCOMPARE(g->GetText(1, frmBatchAllocation::ColPFDisc), QStringLiteral("500.00"));
        QCOMPARE(g->GetText(1, frmBatchAllocation::ColPFTax), QStringLiteral("100.00"));

        // The batch discount works on the hospital bill: 5% of 10,000 is 500.00, which leaves
        // 9,500.00. The fee figures saved by the split stay as they were, as the posted fee lines
        // below confirm.
        setText(f.txtDiscount.get(), QStringLiteral("5"));
        f.cmdApply->click();
        QCOMPARE(g->GetText(1, frmBatchAllocation::ColHBDisc), QStringLiteral("500.00"));
        QCOMPARE(g->GetText(1, frmBatchAllocation::ColHBPay), QStringLiteral("9,500.00"));
        // Setting the cell from code does not stand for the recalculation, so GetTotal() is called
        // explicitly. Row 2 has a bill of 5,000: 5,000 - 4,000 typed - 250 discount leaves 750.00.
        g->SetText(2, frmBatchAllocation::ColHBPay, QStringLiteral("4,000.00"));
        f.GetTotal();
        QCOMPARE(g->GetText(2, frmBatchAllocation::ColHBBal), QStringLiteral("750.00"));

        // The confirmation comes up inside the click, so the answer has to be queued beforehand.
        ui.answer(Answer::Yes);
        f.cmdAllocate->click();
        QCOMPARE(ui.last().text, QStringLiteral("Lumpsum Payment has been successfully allocated!"));

        // 600001: 9,500 + 500 discount, doctors 4,400 + 500 + 100; 600002:
        // 4,000 + 250, doctor 1,000; P7001: 1,900 + 100, doctor 500.
        QCOMPARE(balance("600001"), before1 - Currency(9500 + 500 + 4400 + 500 + 100));
        QCOMPARE(balance("600002"), before2 - Currency(4000 + 250 + 1000));
        QCOMPARE(balance("P7001"), before3 - Currency(1900 + 100 + 500));
        // Only money paid is taken from the receipt; the discounts and the tax withheld lower the
        // visits' balances but not this figure. Here 21,300 is used and 8,700 stays free.
        QCOMPARE(unallocated("OR9001"), receiptBefore - Currency(9500 + 4000 + 1900 + 4400 + 1000 + 500));
        // The row totals are posted doctor by doctor: D001 gets 3,000 - 300 - 60 = 2,640 and D002
        // gets 2,000 - 200 - 40 = 1,760, together the 4,400 shown in the grid. Discounts and taxes
        // of zero produce no line, which is why D003 and the doctor of 600002 have only a payment.
        QCOMPARE(lines("OR9001"), QStringLiteral("600001|66|D001|60|MM504\n600001|66|D002|40|MM504\n"
                                                 "600001|CD||500|\n600001|CP||9500|HM801\n"
                                                 "600001|FD|D001|300|MM500\n600001|FD|D002|200|MM500\n"
                                                 "600001|FP|D001|2640|MM506\n600001|FP|D002|1760|MM506\n"
                                                 "600002|CD||250|\n600002|CP||4000|HM801\n600002|FP|D001|1000|MM506\n"
                                                 "P7001|CD||100|\nP7001|CP||1900|HM801\nP7001|FP|D003|500|MM506"));
        // The window is cleared; the posted working rows are gone.
        QCOMPARE(g->Rows(), 2);
        QVERIFY(f.txtInvoiceNumber->text().isEmpty());
        // A working row that outlived its posting could be offered for allocation again, so the
        // count covers all users and visits and not just the rows shown.
        QCOMPARE(m_db.rows("SELECT count(*) FROM Billing__tbZevaWorkBatchPayment"), QStringLiteral("0"));
    }

    // Every line an allocation posts leaves the visit's receivable record
    // holding the balance of its lines: the batch refreshes it after a
    // visit's payment, not after its discount and tax, and the fee posting
    // only for a visit whose doctors were paid. 600001 owes 10,000 + 3,000
    // + 2,000 = 15,000.00; each line takes 100.00 off (a payment, a company
    // discount, the tax withheld).
    void eachAllocationLineLeavesTheRecordTrue_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("payment") << "CP";
        QTest::newRow("discount") << "CD";
        QTest::newRow("tax withheld") << "WT";
    }
    void eachAllocationLineLeavesTheRecordTrue()
    {
        QFETCH(QString, kind);
        // The command is executed alone, without the window and without the fee posting that
        // follows in a batch. The stored balance can therefore be right only if this one command
        // brings it up to date.
        SharedConnectionPtr()->execute(payments::AllocationCalc::saveCommand(
            {QStringLiteral("I"), QStringLiteral("600001"), QString(), kind, QStringLiteral("100"), QStringLiteral("E100"),
             QStringLiteral("C"), QString(), QStringLiteral("H"), QStringLiteral("P"), QStringLiteral("AR"),
             QStringLiteral("CID001"), QStringLiteral("OR9001"), QStringLiteral(" 15000"), QStringLiteral("C001"),
             QString(), QString()},
            {}));
        QCOMPARE(balance(QStringLiteral("600001")), Currency(14900));
        // The stored balance must equal the one computed from the lines, 15,000 - 100. A missing
        // or unreadable value becomes -1, so it fails the comparison instead of passing unnoticed.
        QCOMPARE(Currency::fromText(m_db.rows(QStringLiteral("SELECT Balance FROM Billing__tbZevaMaster WHERE IDNum = '600001'")))
                     .value_or(Currency(-1)),
                 Currency(14900));
    }

    // A failure in the middle leaves nothing of the batch posted, says so and
    // keeps the rows for another try.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("sabotage");
        // The list still shows the visit, but its patient record is gone when the posting reaches
        // it. The visit before it, 600001, must not stay posted either.
        QTest::newRow("second visit gone") << "DELETE FROM Patient_Data__tbPatient WHERE IDNum = '600002'";
        // Lowers the stored fee to 100 while the working rows still pay 500 for P7001, so the
        // failure comes from the fee posting and not from the hospital bill.
        QTest::newRow("fee posting refused")
            << "UPDATE Billing__tbZevaWorkBatchDoctor SET MedFee = 100 WHERE IDNum = 'P7001'";
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, sabotage);
        ScriptedUi ui;
        auto &f = loaded();
        // Done after loading, so the window holds a valid list and the error turns up only during
        // the posting.
        m_db.exec(sabotage.toUtf8().constData());
        ui.answer(Answer::Yes);
        f.cmdAllocate->click();
        QVERIFY2(ui.last().text.startsWith(QLatin1String("The payments were not allocated; nothing of this batch was "
                                                         "saved.")),
                 qPrintable(ui.last().text));
        QCOMPARE(lines("OR9001"), QString());
        // The allocation records are checked beside the ledger lines, since both have to vanish
        // together on a rollback.
        QCOMPARE(m_db.rows("SELECT count(*) FROM Billing__tbZevaAllocation"), QStringLiteral("0"));
        QCOMPARE(unallocated("OR9001"), Currency(30000));
        // A transaction left open would hold its locks and swallow the next batch, so the window
        // has to end it on the failure path too.
        QVERIFY(!SharedConnectionPtr()->inTransaction());
        // The last row of the grid and the receipt number are still there, so the user can
        // allocate again without typing everything anew.
        QCOMPARE(f.grdPatient->GetText(3, frmBatchAllocation::ColAdm), QStringLiteral("P7001"));
        QCOMPARE(f.txtORNumber->text(), QStringLiteral("OR9001"));
    }

    // An invoice without patients posts nothing and says so.
    void emptyListPostsNothing()
    {
        ScriptedUi ui;
        auto &f = loaded("00000125");
        // Reads the admission cell instead of the row count, because an emptied grid still reports
        // two rows, as batchPostsInOneGo() shows after its posting.
        QCOMPARE(f.grdPatient->GetText(1, frmBatchAllocation::ColAdm), QString());
        ui.answer(Answer::Yes);
        f.cmdAllocate->click();
        QCOMPARE(ui.last().text, QStringLiteral("There is no patient on the list. Nothing was allocated."));
        // The message alone would not prove that nothing was sent, so the recorded commands are
        // searched for both kinds of save, the hospital charges and the professional fees.
        for (const QString &sql : m_db.commands())
            QVERIFY2(!sql.contains(QLatin1String("SaveAllocatedCharges")) && !sql.contains(QLatin1String("SaveProf")),
                     qPrintable(sql));
    }

    // A professional fee typed over the split is refused before anything is posted.
    void typedFeeMustMatchSplit()
    {
        ScriptedUi ui;
        auto &f = loaded();
        // Changes only the grid cell. The stored split of the doctors still adds up to 5,000 for
        // 600001, and the difference from the typed 100.00 is what has to be refused.
        f.grdPatient->SetText(1, frmBatchAllocation::ColPFPay, QStringLiteral("100.00"));
        ui.answer(Answer::Yes);
        f.cmdAllocate->click();
        QVERIFY2(ui.last().text.contains(QLatin1String("differs from its doctors' split")), qPrintable(ui.last().text));
        QCOMPARE(lines("OR9001"), QString());
    }

    // The invoice and receipt checks.
    void checks_data()
    {
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("text");
        // An empty receipt column means that the case ends at the invoice; checks() then skips the
        // receipt step altogether.
        QTest::newRow("cancelled invoice") << "00000124" << ""
                                           << "The entered invoice was cancelled! Please make sure that you entered "
                                              "the right Invoice Number.";
        QTest::newRow("no invoice number") << "" << "" << "No Invoice Number was entered!";
        // A number nobody issued is said to be unknown, not met with silence.
        QTest::newRow("unknown invoice") << "777" << ""
                                         << "Invoice 00000777 was not found! Please make sure that you entered the "
                                            "right Invoice Number.";
        QTest::newRow("cancelled receipt") << "00000123" << "OR9003"
                                           << "Sorry but the Receipt Number that you have entered was cancelled! "
                                              "Please make sure that you entered the correct Receipt Number.";
        QTest::newRow("other account") << "00000123" << "OR9002"
                                       << "The entered receipt belongs to MEDICARD HMO. Please check if you entered "
                                          "the right receipt number.";
        QTest::newRow("nothing left") << "00000123" << "OR9004"
                                      << "The entered Receipt has 0 UnAllocated Amount. Please enter a different "
                                         "receipt number.";
    }
    void checks()
    {
        QFETCH(QString, invoice);
        QFETCH(QString, receipt);
        ScriptedUi ui;
        // loaded() is not used here, because it always enters a receipt, and OR9001 at that.
        auto &f = get<frmBatchAllocation>();
        f.show();
        setText(f.txtInvoiceNumber.get(), invoice);
        f.cmdLoad->click();
        if (!receipt.isEmpty()) {
            setText(f.txtORNumber.get(), receipt);
            f.cmdReceipt->click();
            // After a refusal the box stays open for another number, and no amount is shown that
            // could be taken for that of an accepted receipt.
            QVERIFY(!f.txtORNumber->isReadOnly());
            QVERIFY(f.txtUnAllocatedAmount->text().isEmpty());
        }
        QTEST(ui.last().text, "text");
        // Holds for every row: a refused invoice or a refused receipt is each enough to keep the
        // posting out of reach.
        QVERIFY(!Enabled(f.cmdAllocate.get()));
    }

    // An invoice number typed in digits is read as the counter writes it:
    // "123" and "0123" load statement 00000123 as its full number does;
    // text that is not only digits is taken as typed.
    void invoiceNumberPadded_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("read");
        // The usual width is eight digits, so "123" gets five zeros in front. A number that
        // already has some zeros is filled up to the same width, not given a fixed number of them.
        QTest::newRow("short") << "123" << "" << "00000123";
        QTest::newRow("some zeros") << "0123" << "" << "00000123";
        QTest::newRow("whole") << "00000123" << "" << "00000123";
        QTest::newRow("blanks around") << " 123 " << "" << "00000123";
        // The width depends on the client: for RKQB it is six digits, so the same "123" becomes
        // "000123".
        QTest::newRow("six digits for RKQB") << "123" << "RKQB" << "000123";
        // Padding would turn this into a different key, so text with a letter or a dash goes to
        // the server unchanged.
        QTest::newRow("not only digits") << "C1-123" << "" << "C1-123";
    }
    void invoiceNumberPadded()
    {
        QFETCH(QString, typed);
        QFETCH(QString, client);
        QFETCH(QString, read);
        ScriptedUi ui;
        ClientName = client;
        auto &f = get<frmBatchAllocation>();
        f.show();
        setText(f.txtInvoiceNumber.get(), typed);
        f.cmdLoad->click();
        // Put back before the checks, because a failing QCOMPARE returns from the test at once and
        // would skip a reset placed below it.
        ClientName.clear();
        QCOMPARE(f.txtInvoiceNumber->text(), read);
        // The complete list is compared: the server is asked exactly once, and with the padded
        // number, not with what was typed.
        QCOMPARE(m_db.commands().filter(QStringLiteral("ZEVA_CheckInvoiceNumber")),
                 QStringList{QStringLiteral("Billing..ZEVA_CheckInvoiceNumber '%1'").arg(read)});
        // The list and the absence of messages are checked only for the fixture's own invoice; for
        // the other numbers the test stops at what was sent.
        if (read == QLatin1String("00000123")) {
            QVERIFY(ui.messages().isEmpty());
            QCOMPARE(f.grdPatient->GetText(1, frmBatchAllocation::ColAdm), QStringLiteral("600001"));
        }
    }

    // The list shows the selected patient type, the type the fee posting takes.
    void patientTypeListing()
    {
        ScriptedUi ui;
        auto &f = get<frmBatchAllocation>();
        f.show();
        // Selected before the invoice is loaded, because the list is filled for the type chosen at
        // that moment. loaded() then works on this same window.
        setValue(f.OptOut.get(), 1);
        auto &g = loaded();
        // The heading and one patient: the two in-patients of the same invoice are left out.
        QCOMPARE(g.grdPatient->Rows(), 2);
        QCOMPARE(g.grdPatient->GetText(1, frmBatchAllocation::ColAdm), QStringLiteral("P7001"));
        ui.answer(Answer::Yes);
        g.cmdAllocate->click();
        // The type shown in the list must also be the type handed to the fee posting, here 'O'. If
        // they differed, fees would be posted for visits that the user never saw.
        QVERIFY(m_db.commands().contains(QStringLiteral("Billing..BatchAllocationSaveProf 'E100', 'OR9001', 'O'")));
        QCOMPARE(lines("OR9001"), QStringLiteral("P7001|CP||2000|HM801\nP7001|FP|D003|500|MM506"));
        // The in-patients of the invoice stay in the user's working rows.
        QCOMPARE(m_db.rows("SELECT IDNum FROM Billing__tbZevaWorkBatchPayment ORDER BY IDNum"),
                 QStringLiteral("600001\n600002"));
    }

    // A long patient name shows from its start: whole where the window
    // widens enough for it, else cut at its right end ("DELA CRUZ-SANT…"),
    // its whole text in the cell's tool tip; never from its end. The long
    // company name in its box, too, from its start.
    void longNamesShownFromTheirStart_data()
    {
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("long") << "DELA CRUZ-SANTIAGO" << "MARIA CONCEPCION ESPERANZA";
        // About 70 letters: past the widest a column fits (48 digits).
        QTest::newRow("past the fit limit") << "VILLANUEVA-DELOS REYES Y MACAPAGAL"
                                            << "MARIA CONCEPCION ESPERANZA ROSARIO";
    }
    void longNamesShownFromTheirStart()
    {
        QFETCH(QString, lastName);
        QFETCH(QString, firstName);
        ScriptedUi ui;
        // Hospital number 3001 belongs to admission 600001. The names are changed before loading,
        // because the list takes them over when the invoice is loaded.
        m_db.connection().execute(Statement("UPDATE Patient_Data..tbMaster SET LastName = ?, FirstName = ? "
                                            "WHERE HospNum = ?",
                                            {lastName, firstName, QStringLiteral("3001")}));
        const QString company = QStringLiteral("PACIFIC MERIDIAN SHIPPING AND CONTAINER TERMINALS CORPORATION");
        m_db.connection().execute(Statement("UPDATE Build_File..tbCoCompany SET Company = ? WHERE AccountNum = ?",
                                            {company, QStringLiteral("C001")}));
        auto &f = loaded();
        QCOMPARE(Text(f.txtCompany.get()), company);
        // A line edit scrolls to keep its cursor visible, so a cursor left at the end would show
        // only the tail of a long company name.
        QCOMPARE(f.txtCompany->cursorPosition(), 0);
        ctlGrid *g = f.grdPatient;
        int row = 0;
        // The row is looked up by admission number, so the test does not depend on where the
        // changed name places the patient in the list.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->GetText(r, frmBatchAllocation::ColAdm) == QLatin1String("600001"))
                row = r;
        QVERIFY(row > 0);
        const QString name = g->GetText(row, frmBatchAllocation::ColName);
        // Only the beginning is compared, since the list may add something after the first name.
        QVERIFY2(name.startsWith(lastName + QStringLiteral(", ") + firstName), qPrintable(name));
        FlexGrid *grid = g->grid();
        QTest::qWait(50); // the fits after the events in hand
        QVERIFY(testsupport::gridShows(f.window(), name));
        const QStringList wrong = testsupport::cellsNotShownFromTheirStart(f.window());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        // The model counts its cells without the fixed rows and columns, while ctlGrid counts them
        // in; both offsets have to be subtracted to reach the same cell.
        const QModelIndex cell = grid->model()->index(row - grid->FixedRows(), frmBatchAllocation::ColName - grid->FixedCols());
        const QString shown = testsupport::shownCellText(grid, cell);
        QVERIFY2(shown.startsWith(lastName.left(9)), qPrintable(shown));
        // A tool tip is wanted only where text is cut off. A name that is shown whole must give an
        // empty tip, a shortened one the full name.
        QCOMPARE(forms::truncatedCellTip(grid, cell), shown == name ? QString() : name);
        // Makes sure that this row really exercises the shortened case; if the column fitted the
        // name after all, the checks above would pass without testing it.
        if (QTest::currentDataTag() == QLatin1String("past the fit limit"))
            QVERIFY2(shown != name, qPrintable(shown));
    }

    // The split window's close box is Cancel: the row gets its own stored
    // split, never the totals of the patient split before it.
    void splitCloseBoxIsCancel()
    {
        ScriptedUi ui;
        ModalScript modal;
        // Two one-time scripts for the same window, used up in the order they are queued: the
        // first saves its split, the second applies one and closes without saving.
        modal.once(QStringLiteral("frmBatchInvoiceProf"), [](Form &w) {
            auto &s = static_cast<frmBatchInvoiceProf &>(w);
            setText(s.txtDiscount.get(), QStringLiteral("10"));
            s.cmdApply->click();
            s.cmdSave->click();
        });
        modal.once(QStringLiteral("frmBatchInvoiceProf"), [](Form &w) {
            auto &s = static_cast<frmBatchInvoiceProf &>(w);
            // The window was used for 600001 just before, so its labels have to be those of the
            // newly chosen patient.
            QCOMPARE(Caption(s.lblIDNum.get()), QStringLiteral("600002"));
            QCOMPARE(Caption(s.lblPxName.get()), QStringLiteral("GARCIA, ANA"));
            // Applied but never saved: half of the 1,000 fee would show as 500 paid and 500
            // discount if the window leaked its figures into the row.
            setText(s.txtDiscount.get(), QStringLiteral("50"));
            s.cmdApply->click();
            s.window()->close();
        });
        auto &f = loaded();
        split(f, 1);
        // 10% of 5,000 is 500 and no tax is entered, so 4,500.00 is paid. These are the totals
        // that must not turn up in row 2.
        QCOMPARE(f.grdPatient->GetText(1, frmBatchAllocation::ColPFPay), QStringLiteral("4,500.00"));
        split(f, 2);
        QCOMPARE(modal.shown().size(), 2);
        QCOMPARE(f.grdPatient->GetText(2, frmBatchAllocation::ColPFPay), QStringLiteral("1,000.00"));
        QCOMPARE(f.grdPatient->GetText(2, frmBatchAllocation::ColPFDisc), QStringLiteral("0.00"));
        // The stored split is checked as well as the grid: Apply changes only the window, and the
        // working rows stay untouched until Save.
        QCOMPARE(m_db.rows("SELECT FP, FD FROM Billing__tbZevaWorkBatchDoctor WHERE IDNum = '600002'"),
                 QStringLiteral("1000|0"));
    }

    // Two users' working rows are kept apart.
    void usersKeptApart()
    {
        // The HMO of invoice 00000126 pays admission 500001.
        m_db.exec("INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount) VALUES ('500001', 'H001')");
        // The procedures are called directly, because the windows work for the one user in
        // EmployeeCode and this test needs two at once.
        auto &c = *SharedConnectionPtr();
        c.execute("Billing..ZEVA_DumpBatchInvoicePayment '00000123', 'C001', 'E100'");
        c.execute("Billing..ZEVA_DumpBatchInvoicePayment '00000126', 'H001', 'E200'");
        c.execute("Billing..ZEVA_BatchUpdateProfDeduction 'E200', '500001', 'D001', 2000, 100, 50, 0, 0, 0");
        // Each user's rows hold only the visits of the invoice that user loaded, although both
        // sets lie in the same table.
        QCOMPARE(m_db.rows("SELECT EmployeeID, IDNum, FP FROM Billing__tbZevaWorkBatchPayment "
                           "ORDER BY EmployeeID, IDNum"),
                 QStringLiteral("E100|600001|5000\nE100|600002|1000\nE100|P7001|500\nE200|500001|4000.25"));
        db::Recordset rs = c.execute("Billing..ZEVA_LoadBatchPatientListDetails 'E200', 'A'");
        QCOMPARE(rs.recordCount(), 1L);
        QCOMPARE(rs.text("IDNum"), QStringLiteral("500001"));
        // The 100 is the discount just saved in E200's split, so the list reads that user's own
        // doctor rows.
        QCOMPARE(Currency::fromVariant(rs.value("FD")), Currency(100));
        // The other user's doctor is not this user's to split.
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 c.execute("Billing..ZEVA_BatchUpdateProfDeduction 'E200', '600001', 'D001', 1, 0, "
                                           "0, 0, 0, 0"));
        // Loading again replaces only the user's own rows.
        c.execute("Billing..ZEVA_DumpBatchInvoicePayment '00000123', 'C001', 'E100'");
        QCOMPARE(m_db.rows("SELECT count(*) FROM Billing__tbZevaWorkBatchDoctor WHERE EmployeeID = 'E200' AND FD = 100"),
                 QStringLiteral("1"));
    }

    // --- a visit split between payers -----------------------------------------------------

    // Admission 600001 (bill 10,000, D001 3,000, D002 2,000) is split: ACME
    // (C001) is the primary, the HMO (H001) carries 4,000.25 of the bill and
    // 3,500.75 of the fees; invoice 00000127 of the HMO lists it, receipt
    // OR9005 of the HMO holds 20,000.
    void splitVisit(const char *secondary = "H001")
    {
        // Only the secondary payer's amounts are stored; the primary's share is the rest. Of the
        // bill that is 10,000 - 4,000.25 = 5,999.75, and of the fees 5,000 - 3,500.75 = 1,499.25.
        // The odd cents are there so that a rounded or halved share would be noticed.
        m_db.exec(QStringLiteral(
                      "INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, HospBill1, "
                      "ProfFee1) VALUES ('600001', 'C001', '%1', 4000.25, 3500.75);"
                      "UPDATE Patient_Data__tbPatient SET isMultiple = 1 WHERE IDNum = '600001';"
                      "INSERT INTO Billing__tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, PatientType, "
                      "Status) VALUES ('00000127', '2024-03-12 00:00:00.000', 'H001', 'A', '');"
                      "INSERT INTO Billing__tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum) VALUES "
                      "('00000127', '600001', 'H001');"
                      "INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, "
                      "PaymentType, Status, UserID) VALUES ('OR9005', '2024-03-15 09:00:00.000', 20000, 'H001', "
                      "'MEDICARD HMO', 'CP', '', 'E100');")
                      .arg(QLatin1String(secondary))
                      .toUtf8()
                      .constData());
    }
    // The payer rows of a visit: primary flag, account, hospital bill, fees.
    static QString payers(const QString &idNum)
    {
        // Taken from the server's procedure and not from the stored master row, because the
        // figures wanted are the open shares, which shrink as payments are posted.
        db::Recordset rs = SharedConnectionPtr()->execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2"), {idNum}));
        QStringList out;
        while (!rs.eof()) {
            // Two decimals and no thousands separators, for example "1|C001|5999.75|1499.25", so
            // that the text can be compared and also parsed back into an amount.
            out << rs.text("IsPrimary") + QLatin1Char('|') + rs.text("AccountNum") + QLatin1Char('|')
                    + Currency::fromVariant(rs.value("HospBill")).toText(2) + QLatin1Char('|')
                    + Currency::fromVariant(rs.value("ProfFee")).toText(2);
            rs.moveNext();
        }
        return out.join(QLatin1Char('\n'));
    }
    // The user's working row of 600001 (hospital bill, fees) and its doctors.
    QString working()
    {
        // The visit's row comes before the slash and its doctors after it. "0|0|0/" therefore
        // means a visit row with nothing to pay and no doctor rows. The filter is by user only,
        // which suffices because invoice 00000127 lists a single visit.
        return m_db.rows("SELECT HospFee, MedFee, FP FROM Billing__tbZevaWorkBatchPayment WHERE EmployeeID = 'E100'")
            + QLatin1Char('/')
            + m_db.rows("SELECT ItemID, MedFee, FP FROM Billing__tbZevaWorkBatchDoctor WHERE EmployeeID = 'E100' "
                        "ORDER BY ItemID");
    }

    // An invoice's visit brings only its account's open share: the hospital
    // bill as the payer rows give it, the fees filled doctor by doctor up to
    // the account's fee share. A visit the account does not pay brings nothing.
    void payerShareLoaded_data()
    {
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("rows");
        // The fee share of 3,500.75 is filled in doctor order: D001 takes the full 3,000 and D002
        // the remaining 500.75, although D002's fee is 2,000.
        QTest::newRow("secondary past the first doctor")
            << "H001" << "H001" << "4000.25|3500.75|3500.75/D001|3000|3000\nD002|500.75|500.75";
        // The account is stored as "h001" but asked for as "H001"; a comparison that respects case
        // would find no share and load zeros.
        QTest::newRow("account in another letter case")
            << "h001" << "H001" << "4000.25|3500.75|3500.75/D001|3000|3000\nD002|500.75|500.75";
        // The primary's 1,499.25 already fits into D001's fee of 3,000, so D002 gets no row at
        // all.
        QTest::newRow("primary") << "H001" << "C001" << "5999.75|1499.25|1499.25/D001|1499.25|1499.25";
        QTest::newRow("not a payer") << "H001" << "K001" << "0|0|0/";
        // With no payer row the account owes the entire visit. splitVisit() has set isMultiple to
        // 1 and nothing resets it, so the flag alone must not reduce what is loaded.
        QTest::newRow("single payer") << "" << "C001" << "10000|5000|5000/D001|3000|3000\nD002|2000|2000";
    }
    void payerShareLoaded()
    {
        QFETCH(QString, secondary);
        QFETCH(QString, account);
        if (secondary.isEmpty()) {
            // splitVisit() is still needed here for invoice 00000127; only the payer row it adds
            // is taken away again.
            splitVisit();
            m_db.exec("DELETE FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = '600001'");
        } else {
            splitVisit(secondary.toLatin1().constData());
        }
        // The rows are loaded for the invoice's own account (the one its
        // window sends): the invoice is the ACCOUNT's.
        m_db.exec(QStringLiteral("UPDATE Billing__tbZevaInvoiceMaster SET AccountNum = '%1' WHERE InvoiceNumber = "
                                 "'00000127'")
                      .arg(account.toUpper())
                      .toUtf8()
                      .constData());
        SharedConnectionPtr()->execute(ProcCall(QStringLiteral("Billing..ZEVA_DumpBatchInvoicePayment"),
                                                {QStringLiteral("00000127"), account, QStringLiteral("E100")}));
        QTEST(working(), "rows");
        // The loaded hospital bill is the account's payer row to the cent.
        for (const QString &row : payers("600001").split(QLatin1Char('\n')))
            if (row.section(QLatin1Char('|'), 1, 1).compare(account, Qt::CaseInsensitive) == 0)
                QCOMPARE(Currency::parse(row.section(QLatin1Char('|'), 2, 2)),
                         Currency::parse(m_db.rows("SELECT HospFee FROM Billing__tbZevaWorkBatchPayment")));
    }

    // The HMO's receipt takes the HMO's whole share and leaves ACME's as it was.
    void payerShareAllocated()
    {
        splitVisit();
        // Kept as a constant because the same text must hold before and after the posting: the
        // HMO's payment may not touch the primary's share.
        const QString acme = QStringLiteral("1|C001|5999.75|1499.25");
        QCOMPARE(payers("600001"), acme + QStringLiteral("\n0|H001|4000.25|3500.75"));
        ScriptedUi ui;
        // The window is filled by hand instead of through loaded(), whose receipt OR9001 belongs
        // to a different account from this invoice.
        auto &f = get<frmBatchAllocation>();
        f.show();
        setText(f.txtInvoiceNumber.get(), QStringLiteral("00000127"));
        f.cmdLoad->click();
        setText(f.txtORNumber.get(), QStringLiteral("OR9005"));
        f.cmdReceipt->click();
        ctlGrid *g = f.grdPatient;
        QCOMPARE(g->GetText(1, frmBatchAllocation::ColAdm), QStringLiteral("600001"));
        QCOMPARE(g->GetText(1, frmBatchAllocation::ColHB), QStringLiteral("4,000.25"));
        QCOMPARE(g->GetText(1, frmBatchAllocation::ColPF), QStringLiteral("3,500.75"));
        ui.answer(Answer::Yes);
        f.cmdAllocate->click();
        QCOMPARE(ui.last().text, QStringLiteral("Lumpsum Payment has been successfully allocated!"));
        // Each line is capped by the share and not by the visit: 4,000.25 instead of 10,000 for
        // the bill and 500.75 instead of 2,000 for D002.
        QCOMPARE(lines("OR9005"), QStringLiteral("600001|CP||4000.25|HM801\n600001|FP|D001|3000|MM506\n"
                                                 "600001|FP|D002|500.75|MM506"));
        QCOMPARE(payers("600001"), acme + QStringLiteral("\n0|H001|0.00|0.00"));
        // The lines add up to 4,000.25 + 3,000 + 500.75 = 7,501, and 20,000 - 7,501 = 12,499.
        QCOMPARE(unallocated("OR9005"), Currency::parse("12499"));
    }

    // Nothing beyond the HMO's share is posted: typed over its hospital
    // bill, or its share paid elsewhere after the invoice was loaded.
    void beyondShareRefused_data()
    {
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QString>("hbPay");
        QTest::addColumn<QString>("refusal");
        // One cent over the share of 4,000.25, though far below the visit's whole bill of 10,000.
        // The text is the one Validate gives, with the share standing in as the hospital bill.
        QTest::newRow("hospital bill typed over the share")
            << "" << "4,000.26" << "Total Deduction is greater than the Hospital Bill Charges for patient 600001";
        // The working rows still ask for 3,500.75, while the 100 paid under another receipt leaves
        // only 3,500.75 - 100 = 3,400.75 open.
        QTest::newRow("fees paid since loading")
            << "INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, "
               "DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('600001', '3001', 'OR9006', 'FP', 'D001', "
               "'DOCTOR PAYMENT', 100, 'P', 'S', 'H001', '2024-03-16 09:00:00.000', 'E100')"
            << "" << "above the open fees of 3400.75 that account 'H001' owes";
        // The same situation for the hospital bill: 4,000.25 was loaded and 3,900.25 is still
        // open, so the receipt would take 100 too much.
        QTest::newRow("hospital bill paid since loading")
            << "INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, "
               "DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('600001', '3001', 'OR9006', 'CP', '', "
               "'PAYMENT', 100, 'C', 'S', 'H001', '2024-03-16 09:00:00.000', 'E100')"
            << "" << "OR number 'OR9005' would take 100 more than the open hospital bill that account 'H001' owes";
    }
    void beyondShareRefused()
    {
        QFETCH(QString, sabotage);
        QFETCH(QString, hbPay);
        QFETCH(QString, refusal);
        splitVisit();
        ScriptedUi ui;
        auto &f = get<frmBatchAllocation>();
        f.show();
        setText(f.txtInvoiceNumber.get(), QStringLiteral("00000127"));
        f.cmdLoad->click();
        setText(f.txtORNumber.get(), QStringLiteral("OR9005"));
        f.cmdReceipt->click();
        // As in batchPostsInOneGo(), the totals are recalculated after a cell is set from code, so
        // the window judges the typed figure and not the loaded one.
        if (!hbPay.isEmpty()) {
            f.grdPatient->SetText(1, frmBatchAllocation::ColHBPay, hbPay);
            f.GetTotal();
        }
        if (!sabotage.isEmpty())
            m_db.exec(sabotage.toUtf8().constData());
        // Read after the extra payment, because that payment itself lowers the open share; only
        // the refused allocation has to leave the figures alone.
        const QString before = payers("600001");
        ui.answer(Answer::Yes);
        f.cmdAllocate->click();
        QVERIFY2(ui.last().text.contains(refusal), qPrintable(ui.last().text));
        QCOMPARE(lines("OR9005"), QString());
        QCOMPARE(m_db.rows("SELECT count(*) FROM Billing__tbZevaAllocation"), QStringLiteral("0"));
        QCOMPARE(unallocated("OR9005"), Currency(20000));
        QCOMPARE(payers("600001"), before);
        QVERIFY(!SharedConnectionPtr()->inTransaction());
    }

    // The server keeps to the share whatever the working rows say: a split
    // raised to the whole visit's fees, or a fee split above the share.
    void serverKeepsToShare()
    {
        splitVisit();
        auto &c = *SharedConnectionPtr();
        c.execute("Billing..ZEVA_DumpBatchInvoicePayment '00000127', 'H001', 'E100'");
        // D002 was loaded with 500.75, the part of the share left over by D001, so a cent more is
        // refused even though the doctor's fee on the visit is 2,000.
        QVERIFY_THROWS_EXCEPTION(db::Error, c.execute("Billing..ZEVA_BatchUpdateProfDeduction 'E100', '600001', "
                                                      "'D002', 500.76, 0, 0, 0, 0, 0"));
        // Visit and doctors are raised together to 3,000 + 2,000 = 5,000, so the working rows
        // agree with each other. The save can then refuse only by checking them against the
        // payer's open share.
        m_db.exec("UPDATE Billing__tbZevaWorkBatchDoctor SET MedFee = 2000, FP = 2000 WHERE ItemID = 'D002';"
                  "UPDATE Billing__tbZevaWorkBatchPayment SET MedFee = 5000, FP = 5000");
        QVERIFY_THROWS_EXCEPTION(db::Error, c.execute("Billing..BatchAllocationSaveProf 'E100', 'OR9005', 'A'"));
        QCOMPARE(lines("OR9005"), QString());
        QCOMPARE(payers("600001"), QStringLiteral("1|C001|5999.75|1499.25\n0|H001|4000.25|3500.75"));
    }

    // The limit of each doctor counts the payment, the discount and the
    // withholding tax together: in the split and again at the save, whatever
    // the working rows say (D001's fee on 600001 is 3,000).
    void perDoctorLimitCountsTax_data()
    {
        QTest::addColumn<QString>("fp");
        QTest::addColumn<QString>("fd");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<bool>("refused");
        // 2,800 + 100 + 100 is exactly the fee of 3,000 and must pass; the refused rows each come
        // to 3,000.01. Leaving the tax out of the sum would let all of them through.
        QTest::newRow("payment, discount and tax make the fee") << "2800" << "100" << "100" << false;
        QTest::newRow("the tax a cent over") << "2800" << "100" << "100.01" << true;
        QTest::newRow("the tax alone over") << "0" << "0" << "3000.01" << true;
        QTest::newRow("discount and tax over") << "0" << "2900" << "100.01" << true;
    }
    void perDoctorLimitCountsTax()
    {
        QFETCH(QString, fp);
        QFETCH(QString, fd);
        QFETCH(QString, tax);
        QFETCH(bool, refused);
        auto &c = *SharedConnectionPtr();
        c.execute("Billing..ZEVA_DumpBatchInvoicePayment '00000123', 'C001', 'E100'");
        // Only D001 of 600001 is paid, so no limit of the visit comes first.
        m_db.exec("DELETE FROM Billing__tbZevaWorkBatchPayment WHERE IDNum <> '600001';"
                  "DELETE FROM Billing__tbZevaWorkBatchDoctor WHERE IDNum <> '600001' OR ItemID <> 'D001';");
        // The three figures go in as payment, discount and tax, in that order; the zeros after
        // them are the procedure's remaining arguments.
        const QString split = QStringLiteral("Billing..ZEVA_BatchUpdateProfDeduction 'E100', '600001', 'D001', "
                                             "%1, %2, %3, 0, 0, 0")
                                  .arg(fp, fd, tax);
        if (refused)
            QVERIFY_THROWS_EXCEPTION(db::Error, c.execute(db::HandWritten(split)));
        else
            c.execute(db::HandWritten(split));
        // Written straight into the table, because a refused split stores nothing. Without this
        // the save would find acceptable figures and its own check would never be tested.
        m_db.exec(QStringLiteral("UPDATE Billing__tbZevaWorkBatchDoctor SET FP = %1, FD = %2, ProfTax = %3, WTPer = 1 "
                                 "WHERE ItemID = 'D001'")
                      .arg(fp, fd, tax)
                      .toUtf8()
                      .constData());
        const QString save = QStringLiteral("Billing..BatchAllocationSaveProf 'E100', 'OR9001', 'A'");
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(db::Error, c.execute(db::HandWritten(save)));
            QCOMPARE(lines("OR9001"), QString());
        } else {
            c.execute(db::HandWritten(save));
            // The accepted case posts three separate lines that together use up D001's 3,000: tax
            // 100, discount 100 and payment 2,800.
            QCOMPARE(lines("OR9001"), QStringLiteral("600001|66|D001|100|MM504\n600001|FD|D001|100|MM500\n"
                                                     "600001|FP|D001|2800|MM506"));
        }
    }

    // --- deposits ------------------------------------------------------------------------

    // The commands of an application, as the deposit window sends them: per
    // paid doctor "AF" and "FP", the amount bare, every other value quoted.
    void depositCommandText()
    {
        // The second doctor is paid 0.00 and the last line is entirely blank, like an unused grid
        // row. Both must pass the check and yield no command.
        const std::vector<payments::DepositLine> lines{
            {QStringLiteral("D001"), QStringLiteral("REYES, JOSE"), QStringLiteral("3,000.00"), QStringLiteral("1,500.50")},
            {QStringLiteral("D002"), QStringLiteral("CRUZ, ANA"), QStringLiteral("2,500.00"), QStringLiteral("0.00")},
            {QString(), QString(), QString(), QString()}};
        QCOMPARE(payments::DepositCalc::Check(lines, Currency(5000), QStringLiteral("DOC1")), QString());
        // The amount loses its trailing zero (1,500.50 becomes 1500.5), and the quote in the
        // document number is doubled so that it stays inside its literal. The "AF" command names
        // no doctor; the "FP" command carries D001.
        QCOMPARE(texts(payments::DepositCalc::Commands(lines, QStringLiteral("600004"), QStringLiteral("3004"),
                                                       QStringLiteral("PERSONAL"), QStringLiteral("DOC'1"),
                                                       QStringLiteral("E100"))),
                 QStringList({"BILLING..sp_ZEVA_SaveCharges 'I','600004','3004','DOC''1','AF','','1',1500.5,'E100',"
                              "'','D','','','PERSONAL'",
                              "BILLING..sp_ZEVA_SaveCharges 'I','600004','3004','DOC''1','FP','D001','1',1500.5,'E100',"
                              "'','P','','','PERSONAL'"}));
        // A payment that is no amount to the cent is refused before anything is sent.
        const std::vector<payments::DepositLine> odd{
            {QStringLiteral("D001"), QStringLiteral("REYES, JOSE"), QStringLiteral("3,000.00"), QStringLiteral("15OO")}};
        QVERIFY(payments::DepositCalc::Check(odd, Currency(5000), QStringLiteral("DOC1"))
                    .startsWith(QStringLiteral("The payment for doctor REYES, JOSE is not an amount.")));
    }

    // Two workstations with the same stale list cannot apply one deposit
    // twice: the server checks what is left of it at each application.
    void depositAppliedOnceAcrossSessions_data()
    {
        QTest::addColumn<QString>("first");  // D001's payment on the first workstation
        QTest::addColumn<QString>("second"); // D002's payment on the second
        QTest::addColumn<bool>("secondRefused");
        // The first payment uses up the whole 5,000, so nothing at all is left for the second
        // workstation.
        QTest::newRow("the whole deposit twice") << "5,000.00" << "2,500.00" << true;
        // 2,500.00 + 2,500.01 is a single cent above the deposit. Each payment alone is well
        // within it, so only a check against what is left can refuse the second one.
        QTest::newRow("together a cent over") << "2,500.00" << "2,500.01" << true;
        QTest::newRow("together the deposit") << "2,500.00" << "2,500.00" << false;
    }
    void depositAppliedOnceAcrossSessions()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, secondRefused);
        const auto session1 = SharedConnectionPtr();
        // A second connection to the same database file plays the other workstation. The path is
        // read from SQLite's handle, which works because the fixture's database is a file; a
        // purely in-memory one has no name to open.
        const auto session2 = db::Connection::open(
            QString::fromUtf8(sqlite3_db_filename(session1->session().handle(), "main")));
        const auto apply = [](db::Connection &c, const QString &doctor, const QString &amount, const QString &doc) {
            const std::vector<payments::DepositLine> lines{{doctor, doctor, QStringLiteral("6,000.00"), amount}};
            // Each workstation's own check passes: both loaded 5,000 left.
            QCOMPARE(payments::DepositCalc::Check(lines, Currency(5000), doc), QString());
            // The two commands of a doctor belong together. If the second were refused without a
            // transaction, the deposit would be reduced with no doctor credited.
            c.beginTrans();
            try {
                for (const ProcCall &command : payments::DepositCalc::Commands(
                         lines, QStringLiteral("600004"), QStringLiteral("3004"), QStringLiteral("PERSONAL"), doc,
                         QStringLiteral("E100")))
                    c.execute(command);
                c.commitTrans();
            } catch (...) {
                // Rolled back and thrown on, so that the caller still sees the refusal and the
                // connection is free for the queries that follow.
                c.rollbackTrans();
                throw;
            }
        };
        // The first application is complete and committed before the second begins. The stale list
        // is reproduced by the fixed 5,000 in the check and not by overlapping transactions.
        apply(*session1, QStringLiteral("D001"), first, QStringLiteral("DOC1"));
        if (secondRefused)
            QVERIFY_THROWS_EXCEPTION(db::Error, apply(*session2, QStringLiteral("D002"), second, QStringLiteral("DOC2")));
        else
            apply(*session2, QStringLiteral("D002"), second, QStringLiteral("DOC2"));
        db::Recordset rs = session1->execute(ProcCall(QStringLiteral("Billing..sp_Zeva_LoadApplyToPF"), {QStringLiteral("600004")}));
        // No row means that the deposit is used up and no longer listed, which counts as zero
        // left.
        const Currency left = rs.eof() ? Currency() : Currency::fromVariant(rs.value("DepositBalance"));
        const Currency applied = TextToCurrency(first) + (secondRefused ? Currency() : TextToCurrency(second));
        QCOMPARE(left, Currency(5000) - applied);
        // Lines of DOC2 must exist exactly when the second application was accepted, so a
        // half-posted refusal fails here.
        QCOMPARE(lines("DOC2").isEmpty(), secondRefused);
    }

    // The deposit of 600004 is 5,000.00. Payments of 3,000 + 2,000 meet it exactly and pass, while
    // 3,000 + 2,500 exceed it. A document number of a single blank counts as missing.
    void depositApplication_data()
    {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("pay1");
        QTest::addColumn<QString>("pay2");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("within the deposit") << "DOC1" << "3,000.00" << "1,500.00" << "";
        QTest::newRow("equal to the deposit") << "DOC1" << "3,000.00" << "2,000.00" << "";
        QTest::newRow("beyond the deposit") << "DOC1" << "3,000.00" << "2,500.00"
                                            << "The payments total 5,500.00, more than the deposit of 5,000.00.";
        QTest::newRow("negative") << "DOC1" << "-100.00" << "0.00"
                                  << "The payment for doctor REYES, JOSE may not be negative.";
        QTest::newRow("no document number") << " " << "100.00" << "0.00" << "Please enter the document number.";
    }
    void depositApplication()
    {
        QFETCH(QString, doc);
        QFETCH(QString, pay1);
        QFETCH(QString, pay2);
        QFETCH(QString, refusal);
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmApplyPF"), [&](Form &w) {
            auto &a = static_cast<frmApplyPF &>(w);
            QCOMPARE(Caption(a.lblDeposit.get()), QStringLiteral("5,000.00"));
            ctlGrid *g = a.grdDoctor;
            // The grid comes up with payments already filled in, so the script sets both doctors'
            // cells and leaves no prefilled amount in the total.
            QCOMPARE(g->GetText(2, frmApplyPF::ColPayment), QStringLiteral("2,500.00"));
            g->SetText(1, frmApplyPF::ColPayment, pay1);
            g->SetText(2, frmApplyPF::ColPayment, pay2);
            setText(a.txtRvNum.get(), doc);
            a.cmdIssue->click();
            // After a refusal the window stays open. The script has to close it, or the modal call
            // would never return to the test.
            if (!refusal.isEmpty())
                a.cmdExit->click();
        });
        const Currency before = balance("600004");
        auto &f = get<frmShowAllocationPF>();
        f.FormType = QStringLiteral("P");
        f.show();
        setText(f.txtORNum.get(), QStringLiteral("VILLA"));
        // Find itself leads on to the deposit window here, without Select; by the time the click
        // returns, the script above has finished.
        f.cmdFind->click();
        QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmApplyPF")});
        const Currency paid = TextToCurrency(pay1) + TextToCurrency(pay2);
        if (refusal.isEmpty()) {
            QCOMPARE(ui.last().text, QStringLiteral("Data was successfully saved."));
            // Three line breaks mean four lines: an "AF" and an "FP" line for each of the two paid
            // doctors.
            QCOMPARE(lines("DOC1").count(QLatin1Char('\n')), 3);
            // The credit moves from the hospital bill to the doctors; the balance stays.
            QCOMPARE(balance("600004"), before);
            // A deposit used up leaves the list.
            db::Recordset rs = SharedConnectionPtr()->execute(
                ProcCall(QStringLiteral("Billing..sp_Zeva_LoadApplyToPF"), {QStringLiteral("600004")}));
            QCOMPARE(rs.eof() ? Currency() : Currency::fromVariant(rs.value("DepositBalance")), Currency(5000) - paid);
        } else {
            QCOMPARE(ui.texts().contains(refusal), true);
            QCOMPARE(lines(doc.trimmed()), QString());
            // Checked over all documents, since in the case without a number there is no document
            // to look the lines up by.
            QCOMPARE(m_db.rows("SELECT count(*) FROM Billing__tbbilldailybill WHERE RevenueID = 'AF'"),
                     QStringLiteral("0"));
        }
    }

    // A search that finds nothing leaves the list empty and disabled; Select
    // then says what to do. The search box takes an admission number too.
    void depositListSearch()
    {
        ScriptedUi ui;
        ModalScript modal;
        auto &f = get<frmShowAllocationPF>();
        f.show();
        setText(f.txtORNum.get(), QStringLiteral("NOBODY"));
        f.cmdFind->click();
        // An empty list is disabled as well as cleared, yet Select stays usable and has to explain
        // itself instead of opening the deposit window.
        QVERIFY(!Enabled(f.lvwLookUp.get()));
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 0);
        f.cmdSelect->click();
        QCOMPARE(ui.last().text,
                 QStringLiteral("Please select Allocated Payment above!\nNote: Be sure you have searched records"));
        QVERIFY(modal.shown().isEmpty());

        setText(f.txtORNum.get(), QStringLiteral("600004"));
        // LoadData() fills the list without the Find click, so the entries can be examined in
        // place.
        f.LoadData();
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 1);
        // Column 2 holds the patient's name and column 5 what is left of the deposit.
        QCOMPARE(f.lvwLookUp->topLevelItem(0)->text(2), QStringLiteral("VILLA, ROSA"));
        QCOMPARE(f.lvwLookUp->topLevelItem(0)->text(5), QStringLiteral("5,000.00"));
        // An admission without a deposit is not listed.
        setText(f.txtORNum.get(), QStringLiteral("600001"));
        f.LoadData();
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 0);
    }

    // A failing posting rolls the whole application back.
    void depositFailureRollsBack()
    {
        ScriptedUi ui;
        auto &a = get<frmApplyPF>();
        // The window is given its visit directly, without the search window, and is not run
        // modally, so the test can go on operating it line by line.
        a.InitializeParms("600004", "3004", QString(), Currency(8000), Currency(5000), Currency(5500),
                          "VILLA, ROSA");
        setText(a.txtRvNum.get(), QStringLiteral("DOC2"));
        // Only D002's payment is set; D001 keeps the amount the window filled in, so both doctors
        // have something to post and D001 goes first.
        a.grdDoctor->SetText(2, frmApplyPF::ColPayment, QStringLiteral("1,000.00"));
        // The second doctor's payment line fails after the first doctor's
        // two lines went through.
        m_db.exec("CREATE TRIGGER refuse_d002 BEFORE INSERT ON Billing__tbbilldailybill "
                  "WHEN NEW.ItemID = 'D002' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        // The trigger's ABORT undoes only the failing insert and leaves the transaction open with
        // D001's lines in it. Removing those is up to the window.
        a.cmdIssue->click();
        QVERIFY(ui.last().text.startsWith(QLatin1String("The deposit was not applied; nothing was saved.")));
        QCOMPARE(lines("DOC2"), QString());
        QVERIFY(!SharedConnectionPtr()->inTransaction());
        // Shows that D001's payment had really been sent before the failure. Without it, the empty
        // result above could also mean that nothing was ever posted.
        QVERIFY(m_db.commands().filter(QStringLiteral("'DOC2','FP','D001'")).size() == 1);
    }
};

// Supplies main(), which creates the application object and runs the private slots. The class is
// declared in a .cpp file, so the generated moc code has to be included after it.
QTEST_MAIN(TestBatchAllocation)
#include "test_batch_allocation.moc"
