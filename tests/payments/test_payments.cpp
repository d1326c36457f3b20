// Receipt maintenance windows on a fresh database: the OR data correction,
// the verification prints and the lump-sum amount update.

#include "../partition/PartitionFixture.h"
#include "platform/runtime/ProcCall.h"

#include "app/ReportRunner.h"
#include "payments/AllocationCalc.h"
#include "payments/PaymentForms.h"
#include "payments/frmORDataCorrection.h"
#include "payments/frmUpdateLumpsum.h"
#include "payments/frmVerification.h"
#include "platform/forms/Controls.h"
#include "tests/support/LastReport.h"
#include "tests/support/Testing.h"

#include <tuple>

using testsupport::LastReport;

using namespace forms;
using partitionfixture::Database;

// Drives the payment windows and the allocation save against a database that init() rebuilds
// before each test function and data row, so no case sees another's postings. Allocation cases
// build an input with allocation() and hand it to AllocationCalc, or bypass it with sendLine() to
// reach the server procedure directly; both go through the shared connection. Results are read
// back as plain text with figure(), payers() and feeList(). Window cases fill boxes, leave them
// through validate() or click a button, then compare the scripted messages, the stored receipt and
// the recorded commands.
class TestPayments : public QObject {
    Q_OBJECT
    Database m_db;

    // Gives the receipt as one line of text, columns joined by "|", for example
    // "C001|K01|2024-01-12|5000". substr keeps the first ten characters of the stored date, so the
    // time of day does not matter to the comparison. The number goes into the SQL unescaped, so
    // pass plain literals without quotes.
    QString receipt(const QString &ref)
    {
        return m_db.rows(QStringLiteral("SELECT AccountNum, CollectorID, substr(Transdate, 1, 10), Amount "
                                        "FROM Billing__tbCashORMaster WHERE RefNum = '%1'")
                             .arg(ref));
    }
    // Returns true when the focus could leave the box, which means its check accepted the value,
    // and false when the check held it there. Without a next control the box is left by Tab;
    // orDateChecked names the target control instead.
    template <class F>
    bool validate(F &f, QWidget *box, QWidget *next = nullptr)
    {
        // Leaving a box runs its check; the check's Cancel keeps the focus.
        f.show();
        box->setFocus();
        // The box must really hold the focus before it can lose it, so pending events are run here
        // and again after the move.
        QApplication::processEvents();
        if (next)
            SetFocus(next);
        else
            f.sendTab();
        QApplication::processEvents();
        // The focused widget is first mapped to the form control it belongs to, and that control
        // is compared with the box.
        return f.controlOf(QApplication::focusWidget()) != box;
    }

private slots:
    // Runs once, before all tests; the windows must be registered before a test can ask for them
    // by name.
    void initTestCase() { registerPaymentForms(); }
    void init()
    {
        // Windows left from an earlier case go first, then the database is rebuilt under them. The
        // globals set below are what the windows read as user, today's date, address and report
        // folder; the date is fixed so that orDateChecked can treat 2024-06-02 as tomorrow.
        resetForms();
        m_db.fresh();
        EmployeeCode = QStringLiteral("E100");
        CurDate = QStringLiteral("2024-06-01 08:00:00.000");
        Address1 = QStringLiteral("12 Rizal Avenue, Quezon City");
        ReportFolder = QStringLiteral(ZEVA_SOURCE_DIR "/reports/REPORTS_DEFAULT");
        // Emptied last, so commands() holds just what the test itself causes;
        // allocationRefusalPostsNothing relies on the list starting empty.
        m_db.clearCommands();
    }
    void cleanup()
    {
        // Windows are dropped before the shared connection, so none of them outlives the
        // connection it works on.
        resetForms();
        SharedConnectionPtr().reset();
    }

    // --- Allocation posting ------------------------------------------------------------

    QString figure(const char *sql)
    {
        // Rows come back joined by a line break and columns by "|", which is the form the expected
        // strings below use. Qt Test runs void slots without parameters, so this helper is not
        // taken for a test although it stands among the slots.
        return m_db.rows(QString::fromLatin1(sql));
    }
    payments::AllocationInput allocation(const QString &mode, const QString &net, const QString &fee)
    {
        // Mode "P" allocates and mode "A" gives back; amounts are passed as positive text in both.
        // An empty net or fee means that part is absent. Admission, receipt and account match the
        // fixture's OR1001 and visit 500001.
        payments::AllocationInput in;
        in.formType = mode;
        in.admissionNumber = QStringLiteral("500001");
        in.hospNum = QStringLiteral("2001");
        in.companyId = QStringLiteral("C001");
        in.docNum = QStringLiteral("OR1001");
        in.account = QStringLiteral("C001");
        in.employeeCode = QStringLiteral("E100");
        in.remarks = QStringLiteral("allocated");
        in.remittance = QStringLiteral("2000.00"); // 5,000 less the 3,000 already allocated
        in.rate = QStringLiteral("10");
        in.net = net;
        // The line is D001's fee of 1,000.00 with 10 percent withheld: 100.00 tax and 900.00 paid.
        // Tax and gross are fixed here, so a fee other than 900.00 would no longer add up with
        // them.
        if (!fee.isEmpty())
            in.lines.push_back({QStringLiteral("D001"), QStringLiteral("DR. REYES, JOSE"), QStringLiteral("100.00"),
                                QString(), fee, QStringLiteral("1000.00"), QStringLiteral("0")});
        return in;
    }

    // The visit's balance and the receipt's unallocated amount move by
    // exactly what was allocated; a later save that would pass the receipt's
    // amount posts nothing at all, not even its fee lines.
    void allocationMovesBalanceAndReceipt()
    {
        // The visit's balance is the sum of net amounts over its ledger lines, so each credit
        // posted lowers it by its own amount.
        const char *balance = "SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '500001'";
        // Restricted to LGRP 'S', this sums what uses up the receipt. Discount and withholding
        // lower the visit's balance but do not enter this figure.
        const char *allocated = "SELECT sum(Amount) FROM Billing__tbbilldailybill WHERE RefNum = 'OR1001' AND LGRP = 'S'";
        // Both row counts in one string, so a single comparison shows that neither the ledger nor
        // the allocation table grew.
        const char *counted = "SELECT (SELECT count(*) FROM Billing__tbbilldailybill) || '/' || "
                              "(SELECT count(*) FROM Billing__tbZevaAllocation)";
        QCOMPARE(figure(balance), QStringLiteral("17000.25"));
        // Net 980 and fee 900 take 1,880 of the 2,000 remittance, so the save passes the window's
        // limit.
        auto in = allocation(QStringLiteral("P"), QStringLiteral("980.00"), QStringLiteral("900.00"));
        in.discount = QStringLiteral("50.00");
        in.tax = QStringLiteral("20.00");
        QVERIFY(payments::AllocationCalc::post(*SharedConnectionPtr(), in).ok());
        QCOMPARE(figure(balance), QStringLiteral("14950.25")); // 17,000.25 - 980 - 50 - 20 - 900 - 100
        QCOMPARE(figure(allocated), QStringLiteral("4880")); // 3,000 + 980 + 900: 120 left
        // The filter leaves out the fixture's earlier 3,000. Ordered by LineID, the rows show the
        // posting order: the doctor's fee, its withholding, then the hospital payment, discount
        // and tax. The fee's withholding is a WT-group line under revenue 66, while the hospital
        // tax is a WT revenue line in group AR.
        QCOMPARE(figure("SELECT RevenueID, Amount, TransCode, PostingGroup, ItemID, WithholdingTax, WithholdingRate "
                        "FROM Billing__tbbilldailybill WHERE RefNum = 'OR1001' AND UserID = 'E100' "
                        "AND TransCode IS NOT NULL ORDER BY LineID"),
                 QStringLiteral("FP|900|MM506|AR|D001|100|10\n66|100|MM504|WT|D001|0|0\nCP|980|HM801|AR||0|0\n"
                                "CD|50||AR||0|0\nWT|20||AR||0|0"));
        // Here a fee and its withholding are one row of 1,000 (900 + 100), where the ledger holds
        // two lines. Discount and tax rows have an empty transaction code.
        QCOMPARE(figure("SELECT Kind, Amount, TransCode FROM Billing__tbZevaAllocation ORDER BY AllocationID"),
                 QStringLiteral("FP|1000|HA801\nCP|980|HA801\nCD|50|\nWT|20|"));
        const QString before = figure(counted);

        // The window still shows the old remittance: the receipt refuses.
        auto again = allocation(QStringLiteral("P"), QStringLiteral("100.00"), QStringLiteral("900.00"));
        // check() sees only the input: 100 + 900 is within the stale 2,000 remittance. The receipt
        // itself has 120 left, so the refusal has to come from the server, as an exception and not
        // as a result with a message.
        QVERIFY(payments::AllocationCalc::check(again).ok());
        QVERIFY_THROWS_EXCEPTION(std::exception, payments::AllocationCalc::post(*SharedConnectionPtr(), again));
        QCOMPARE(figure(counted), before);
        QCOMPARE(figure(allocated), QStringLiteral("4880"));
        // A save that throws must also end its transaction; an open one would still be pending on
        // the shared connection when the next save starts.
        QVERIFY(!SharedConnectionPtr()->inTransaction());

        // A correction gives the amount back.
        QVERIFY(payments::AllocationCalc::post(*SharedConnectionPtr(),
                                               allocation(QStringLiteral("A"), QStringLiteral("980.00"), QString()))
                    .ok());
        // 4,880 - 980 = 3,900 on the receipt, and the visit owes 14,950.25 + 980 = 15,930.25
        // again.
        QCOMPARE(figure(allocated), QStringLiteral("3900"));
        QCOMPARE(figure(balance), QStringLiteral("15930.25"));
    }

    // One allocation line sent as the window sends it (mode "P" codes).
    void sendLine(const QString &receipt, const QString &account, const QString &kind, const QString &doctor,
                  const QString &amount)
    {
        // A doctor makes it a fee line: the fee codes are sent and the doctor takes the item
        // position. Without one the hospital codes are sent and the account takes that position.
        // The account is also sent on its own in both cases.
        const bool fee = !doctor.isEmpty();
        // The command goes straight to the server, without AllocationCalc's check() or post(), so
        // a refusal seen by the caller is the procedure's own. The values are positional, so their
        // order must follow saveCommand's.
        SharedConnectionPtr()->execute(payments::AllocationCalc::saveCommand(
            {"I", "500001", "2001", kind, amount, "E100", fee ? "P" : "C", fee ? "MM506" : "HM801", fee ? "P" : "H",
             "allocated", "AR", fee ? doctor : account, receipt, "0", account, "", ""},
            {}));
    }
    QString ledgerLines() { return figure("SELECT count(*) FROM Billing__tbbilldailybill"); }

    // A correction gives back at most what this receipt put on this visit,
    // kind by kind and doctor by doctor (the receipt's earlier 3,000 on the
    // hospital bill included); the server refuses the rest, whatever the
    // window was told.
    void correctionLimitedToWhatWasAllocated_data()
    {
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<bool>("accepted");
        // The limits come from the setup below: the hospital side can give back 3,000 + 980 =
        // 3,980, D001's fee 900 and its tax 100. Each limit is tried exactly and, for a refusal,
        // one cent above.
        QTest::newRow("hospital bill, this save's") << "980.00" << "" << "" << "" << true;
        QTest::newRow("hospital bill, all of the receipt's") << "3980.00" << "" << "" << "" << true;
        QTest::newRow("hospital bill, a cent more") << "3980.01" << "" << "" << "" << false;
        QTest::newRow("fee and its tax") << "" << "D001" << "900.00" << "100.00" << true;
        QTest::newRow("fee, a cent more") << "" << "D001" << "900.01" << "100.00" << false;
        // The fee alone would be accepted here; the tax is one cent too high, and the whole
        // correction must fail with it.
        QTest::newRow("tax, a cent more") << "" << "D001" << "900.00" << "100.01" << false;
        QTest::newRow("a doctor the receipt never paid") << "" << "D002" << "1.00" << "" << false;
    }
    void correctionLimitedToWhatWasAllocated()
    {
        QFETCH(QString, net);
        QFETCH(QString, doctor);
        QFETCH(QString, fee);
        QFETCH(QString, tax);
        QFETCH(bool, accepted);
        // The allocation to be corrected: 980 on the hospital bill and D001's 900 fee with 100
        // tax, on top of the fixture's 3,000.
        QVERIFY(payments::AllocationCalc::post(*SharedConnectionPtr(),
                                               allocation(QStringLiteral("P"), QStringLiteral("980.00"),
                                                          QStringLiteral("900.00")))
                    .ok());
        const char *allocated = "SELECT sum(Amount) FROM Billing__tbbilldailybill WHERE RefNum = 'OR1001' AND LGRP = 'S'";
        QCOMPARE(figure(allocated), QStringLiteral("4880"));
        auto back = allocation(QStringLiteral("A"), net, QString());
        // A correction line carries the doctor, the tax and the fee, with the fee repeated in the
        // gross position.
        if (!doctor.isEmpty())
            back.lines.push_back({doctor, QStringLiteral("DR."), tax, QString(), fee, fee, QStringLiteral("0")});
        QVERIFY(payments::AllocationCalc::check(back).ok()); // the window lets it through
        const QString before = ledgerLines();
        if (accepted) {
            QVERIFY(payments::AllocationCalc::post(*SharedConnectionPtr(), back).ok());
            // The tax is left out of the expected change because the receipt's figure does not
            // count it: giving back the 900 fee and its 100 tax takes 4,880 to 3,980, not 3,880.
            const Currency given = (net.isEmpty() ? Currency() : Currency::parse(net))
                + (fee.isEmpty() ? Currency() : Currency::parse(fee));
            // Compared as Currency, so the text form of the sum, with or without decimals, makes
            // no difference.
            QCOMPARE(Currency::parse(figure(allocated)), Currency(4880) - given);
        } else {
            QVERIFY_THROWS_EXCEPTION(std::exception, payments::AllocationCalc::post(*SharedConnectionPtr(), back));
            // The line count shows that nothing was added, the sum below that no existing line
            // changed its amount.
            QCOMPARE(ledgerLines(), before);
            QCOMPARE(figure(allocated), QStringLiteral("4880"));
        }
        QVERIFY(!SharedConnectionPtr()->inTransaction());
    }

    // Amounts finer than a cent are refused by the window and by the server.
    void finerThanACentRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amount");
        QTest::newRow("payment of 0.004") << "CP" << "0.004";
        QTest::newRow("correction of -100.005") << "CP" << "-100.005";
        QTest::newRow("fee payment of 10.001") << "FP" << "10.001";
    }
    void finerThanACentRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, amount);
        // In all three rows the amount is tried in the window's net field; the kind matters only
        // for the direct command further down. The message quotes the amount as typed, without
        // rounding it first.
        auto in = allocation(QStringLiteral("P"), amount, QString());
        const auto r = payments::AllocationCalc::check(in);
        QCOMPARE(r.message, QStringLiteral("Please enter a valid amount!\nNet Amount: \"%1\" has more than 2 decimals.")
                                .arg(amount));
        const QString before = ledgerLines();
        // Sent past the window's check, so the server's own refusal is what is tested. The fee row
        // names D001, who has a fee on the visit, which leaves the amount as the reason to refuse.
        QVERIFY_THROWS_EXCEPTION(
            db::Error, sendLine(QStringLiteral("OR1001"), QStringLiteral("C001"), kind,
                                kind == QLatin1String("FP") ? QStringLiteral("D001") : QString(), amount));
        QCOMPARE(ledgerLines(), before);
    }

    // A fee payment goes only to a doctor with a fee on the visit; the
    // receipt keeps what it could not place.
    void feeToDoctorWithoutFeeRefused()
    {
        // Neither net nor default fee line, so D009's 500 is the whole save. It is within the
        // 2,000 remittance, and check() has no view of the visit's doctors, which is why it passes
        // and post() throws.
        auto in = allocation(QStringLiteral("P"), QString(), QString());
        in.lines.push_back({QStringLiteral("D009"), QStringLiteral("DR. NOBODY"), QString(), QString(),
                            QStringLiteral("500.00"), QString(), QStringLiteral("0")});
        QVERIFY(payments::AllocationCalc::check(in).ok());
        const QString before = ledgerLines();
        QVERIFY_THROWS_EXCEPTION(std::exception, payments::AllocationCalc::post(*SharedConnectionPtr(), in));
        QCOMPARE(ledgerLines(), before);
        // Still the fixture's 3,000: the 500 has not been taken from the receipt.
        QCOMPARE(figure("SELECT sum(Amount) FROM Billing__tbbilldailybill WHERE RefNum = 'OR1001' AND LGRP = 'S'"),
                 QStringLiteral("3000"));
    }

    // Visit 500001 split: H001 carries 5,000 of the hospital bill and all of
    // D001's fee (3,000); ACME (C001, primary) the rest: 12,000 - 5,000 of
    // the hospital bill open and D002's 2,000.25. Each payer's receipt pays
    // only its own open share, and the fee list offers only that.
    void splitVisit()
    {
        // The master row and the partition row have to agree: ProfFee1 is D001's 3,000, and
        // Account1Amount is 5,000 + 3,000. Both receipts are 20,000, well above any share, so a
        // refused amount is due to the payer's share and not to an exhausted receipt.
        m_db.exec("INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, HospBill1, "
                  "ProfFee1, Account1Amount) VALUES ('500001', 'C001', 'H001', 5000, 3000, 8000);"
                  "INSERT INTO Billing__tbZevaPFPartition (IDNum, ItemID, AccountNum, RevenueID, PrimaryAccount, "
                  "Amount, UserID, TransDate) VALUES ('500001', 'D001', 'H001', 'MD', 'C001', 3000, 'E100', "
                  "'2024-01-11 09:00:00.000');"
                  "UPDATE Patient_Data__tbPatient SET isMultiple = 1 WHERE IDNum = '500001';"
                  "INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, "
                  "PaymentType, Status, UserID) VALUES ('OR1004', '2024-01-16 09:00:00.000', 20000, 'H001', "
                  "'MEDICARD HMO', 'CP', '', 'E100'), ('OR1005', '2024-01-16 09:00:00.000', 20000, 'C001', "
                  "'ACME CORPORATION', 'CP', '', 'E100');");
    }
    QString feeList(const QString &account)
    {
        // The account is an optional second argument; left out, the procedure lists the visit's
        // open fees for all payers. The result reads "D001|3000.00 D002|2000.25", and is empty
        // when there is nothing to offer.
        ProcCall call(QStringLiteral("Billing..sp_ZEVA_LoadProfFees"), {QStringLiteral("500001")});
        if (!account.isEmpty())
            call.arg(account);
        db::Recordset rs = SharedConnectionPtr()->execute(call);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("ItemID") + QLatin1Char('|') + Currency::fromVariant(rs.value("Amount")).toText(2);
        return out.join(QLatin1Char(' '));
    }
    QString payers()
    {
        // One entry per payer with its open hospital share and open fees, for example
        // "C001|7000.00|2000.25". Amounts are always written with two decimals, so a settled share
        // reads 0.00.
        db::Recordset rs = SharedConnectionPtr()->execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2"), {QStringLiteral("500001")}));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("AccountNum") + QLatin1Char('|') + Currency::fromVariant(rs.value("HospBill")).toText(2)
                    + QLatin1Char('|') + Currency::fromVariant(rs.value("ProfFee")).toText(2);
        return out.join(QLatin1Char(' '));
    }
    void feeListFollowsPartition()
    {
        splitVisit();
        // Without an account the split is ignored; with one, each payer sees its own doctor only.
        // The lower-case h001 shows that the account is matched without regard to case, and P001,
        // which has no part in the split, gets an empty list.
        QCOMPARE(feeList(QString()), QStringLiteral("D001|3000.00 D002|2000.25"));
        QCOMPARE(feeList(QStringLiteral("C001")), QStringLiteral("D002|2000.25"));
        QCOMPARE(feeList(QStringLiteral("h001")), QStringLiteral("D001|3000.00"));
        QCOMPARE(feeList(QStringLiteral("P001")), QString());
        // A visit with one payer offers every open fee to the receipt's account.
        QCOMPARE(m_db.rows("SELECT count(*) FROM Billing__tbZevaPFPartition"), QStringLiteral("1"));
        // Only the split's own rows are removed; isMultiple stays 1 on the patient. The list must
        // therefore follow the stored split and not that flag.
        m_db.exec("DELETE FROM Billing__tbZevaPFPartition; DELETE FROM Billing__tbZevaMultipleCompanyMaster;");
        QCOMPARE(feeList(QStringLiteral("C001")), QStringLiteral("D001|3000.00 D002|2000.25"));
    }
    void companyPaysOnlyItsShare_data()
    {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("after"); // the payer rows; empty: refused
        QTest::newRow("ACME, D002's whole fee") << "OR1005" << "C001" << "FP" << "D002" << "2000.25"
                                                << "C001|7000.00|0.00 H001|5000.00|3000.00";
        QTest::newRow("ACME, a cent above D002's fee") << "OR1005" << "C001" << "FP" << "D002" << "2000.26" << "";
        QTest::newRow("ACME, D001 moved to the HMO") << "OR1005" << "C001" << "FP" << "D001" << "1.00" << "";
        // A discount on a fee is bound to the payer's share just as a payment is.
        QTest::newRow("ACME, D001's discount") << "OR1005" << "C001" << "FD" << "D001" << "1.00" << "";
        QTest::newRow("HMO, D001's whole fee") << "OR1004" << "H001" << "FP" << "D001" << "3000.00"
                                               << "C001|7000.00|2000.25 H001|5000.00|0.00";
        QTest::newRow("HMO, D002 is ACME's") << "OR1004" << "H001" << "FP" << "D002" << "0.01" << "";
        QTest::newRow("ACME, its hospital share") << "OR1005" << "C001" << "CP" << "" << "7000.00"
                                                  << "C001|0.00|2000.25 H001|5000.00|3000.00";
        QTest::newRow("ACME, a cent above it") << "OR1005" << "C001" << "CP" << "" << "7000.01" << "";
        // Withholding also uses up the hospital share: 7,000.01 is refused against 12,000 - 5,000
        // = 7,000.
        QTest::newRow("ACME, a withholding above it") << "OR1005" << "C001" << "WT" << "" << "7000.01" << "";
        QTest::newRow("HMO, its hospital share") << "OR1004" << "H001" << "CP" << "" << "5000.00"
                                                 << "C001|7000.00|2000.25 H001|0.00|3000.00";
        QTest::newRow("HMO, a cent above it") << "OR1004" << "H001" << "CP" << "" << "5000.01" << "";
        QTest::newRow("a payer outside the split, hospital") << "OR1005" << "P001" << "CP" << "" << "0.01" << "";
        QTest::newRow("a payer outside the split, fee") << "OR1005" << "P001" << "FP" << "D002" << "0.01" << "";
    }
    void companyPaysOnlyItsShare()
    {
        QFETCH(QString, receipt);
        QFETCH(QString, account);
        QFETCH(QString, kind);
        QFETCH(QString, doctor);
        QFETCH(QString, amount);
        QFETCH(QString, after);
        splitVisit();
        const QString before = payers();
        // The starting point for every row; a wrong split would otherwise show up as a puzzling
        // refusal or remainder further down.
        QCOMPARE(before, QStringLiteral("C001|7000.00|2000.25 H001|5000.00|3000.00"));
        if (after.isEmpty()) {
            // An empty expected value stands for a refusal, after which the shares of both payers
            // must be as before.
            QVERIFY_THROWS_EXCEPTION(db::Error, sendLine(receipt, account, kind, doctor, amount));
            QCOMPARE(payers(), before);
        } else {
            sendLine(receipt, account, kind, doctor, amount);
            QCOMPARE(payers(), after);
        }
    }
    // Both payers settle to the cent, each with its own receipt, and every
    // payer row ends at 0 (not one above and the other below).
    void splitVisitSettlesPerPayer()
    {
        splitVisit();
        // The four payments, 7,000 + 2,000.25 + 5,000 + 3,000, add up to the visit's whole
        // 17,000.25. Comparing the total alone would miss one payer overpaying for the other,
        // hence the check by payer.
        for (const auto &[receipt, account, kind, doctor, amount] :
             {std::tuple{"OR1005", "C001", "CP", "", "7000.00"}, std::tuple{"OR1005", "C001", "FP", "D002", "2000.25"},
              std::tuple{"OR1004", "H001", "CP", "", "5000.00"}, std::tuple{"OR1004", "H001", "FP", "D001", "3000.00"}})
            sendLine(receipt, account, kind, doctor, amount);
        QCOMPARE(payers(), QStringLiteral("C001|0.00|0.00 H001|0.00|0.00"));
        // A fee paid in full drops off the list and is not shown with a zero amount.
        QCOMPARE(feeList(QString()), QString());
    }

    void allocationRefusalPostsNothing()
    {
        const QString before = figure("SELECT count(*) FROM Billing__tbbilldailybill");
        // 1,200 + 900 = 2,100 is more than the 2,000 remittance. post() reports such a refusal
        // through its result, before any command is sent; refusals by the server arrive as
        // exceptions.
        auto in = allocation(QStringLiteral("P"), QStringLiteral("1200.00"), QStringLiteral("900.00"));
        const auto r = payments::AllocationCalc::post(*SharedConnectionPtr(), in);
        QVERIFY(r.message.startsWith(QStringLiteral("Total amount entered is greater than remaining remittance.")));
        QVERIFY(m_db.commands().isEmpty());
        QCOMPARE(figure("SELECT count(*) FROM Billing__tbbilldailybill"), before);
    }

    void registeredByName()
    {
        // The cast gives null if the name is unknown or leads to another class, so this checks the
        // name and the type together.
        QVERIFY(qobject_cast<frmORDataCorrection *>(forms::form(QStringLiteral("frmORDataCorrection"))));
        QVERIFY(qobject_cast<frmUpdateLumpsum *>(forms::form(QStringLiteral("frmUpdateLumpsum"))));
        Form *v = forms::form(QStringLiteral("frmVerification"));
        // The property is set through the generic Form and read through the typed accessor, which
        // proves that both reach the same window and that ReportType can be set by name.
        QVERIFY(v->setProperty("ReportType", QStringLiteral("OR Verification")));
        QCOMPARE(get<frmVerification>().ReportType, QStringLiteral("OR Verification"));
    }

    // --- OR data correction ---------------------------------------------------------

    void receiptLoads_data()
    {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("collector");
        QTest::addColumn<QString>("account");
        QTest::newRow("recorded") << "OR1001" << true << "K01|DIAZ, JUAN" << "C001|ACME CORPORATION";
        // A receipt without collector and account still counts as found: the boxes stay empty and
        // the focus may leave.
        QTest::newRow("values missing") << "OR1002" << true << "|" << "|";
        QTest::newRow("unknown") << "OR9999" << false << "|" << "|";
    }
    void receiptLoads()
    {
        QFETCH(QString, ref);
        QFETCH(bool, found);
        QFETCH(QString, collector);
        QFETCH(QString, account);
        ScriptedUi ui;
        auto &f = get<frmORDataCorrection>();
        // The leading space shows that the number is trimmed before it is looked up.
        setText(f.txtORNum.get(), QStringLiteral(" ") + ref, Events::Suppress);
        QCOMPARE(validate(f, f.txtORNum.get()), found);
        QCOMPARE(f.txtCollector(0)->text() + '|' + f.txtCollector(1)->text(), collector);
        QCOMPARE(f.txtAccount(0)->text() + '|' + f.txtAccount(1)->text(), account);
        QCOMPARE(ui.texts(), found ? QStringList() : QStringList{QStringLiteral("OR Number does not exist!")});
        if (ref == QLatin1String("OR1001"))
            QCOMPARE(f.txtORDate->date(), QDate(2024, 1, 12));
    }

    // The correction is one command in a transaction; a refused one leaves
    // the receipt as it was and the window open.
    void correctionSaved_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("collector");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("company and collector") << "H001" << "K02" << "H001|K02|2024-01-20|5000"
                                               << "OR data successfully updated!";
        QTest::newRow("patient's number") << "200100" << "K01" << "200100|K01|2024-01-20|5000"
                                          << "OR data successfully updated!";
        // The refused rows keep the old date as well: nothing of the correction may be stored when
        // one of its values is unknown.
        QTest::newRow("unknown account") << "ZZ99" << "K01" << "C001|K01|2024-01-12|5000"
                                         << "Billing..sp_ZEVA_UpdateORData: account 'ZZ99' does not exist";
        QTest::newRow("unknown collector") << "C001" << "K99" << "C001|K01|2024-01-12|5000"
                                           << "Billing..sp_ZEVA_UpdateORData: collector 'K99' does not exist";
    }
    void correctionSaved()
    {
        QFETCH(QString, account);
        QFETCH(QString, collector);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = get<frmORDataCorrection>();
        setText(f.txtORNum.get(), QStringLiteral("OR1001"), Events::Suppress);
        f.load();
        // Filled in directly, without leaving the boxes, so an unknown code gets as far as the
        // server and its refusal can be tested.
        setText(f.txtAccount(0), account, Events::Suppress);
        setText(f.txtCollector(0), collector, Events::Suppress);
        f.txtORDate->setDate(QDate(2024, 1, 20));
        f.optOptions(0)->click();
        QVERIFY2(ui.last().text.contains(message), qPrintable(ui.last().text));
        QCOMPARE(receipt(QStringLiteral("OR1001")), stored);
        QVERIFY(!SharedConnection().inTransaction());
        // The window closes only after a successful save; after a refusal it stays open with the
        // entries.
        QCOMPARE(f.isLoaded(), !message.startsWith(QLatin1String("OR data")));
        // The command is expected for refused rows too, with the date as month/day/year. The
        // double spaces are part of the compared text.
        QVERIFY(m_db.commands().contains(QStringLiteral("Billing..sp_ZEVA_UpdateORData  'OR1001',  '%1',  '%2',  '01/20/2024'")
                                             .arg(account, collector)));
    }

    // A numeric account code is looked up before it is written.
    void numericAccountLookedUp_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("patient") << "200100" << "REYES, JOSE ";
        QTest::newRow("unknown") << "999999" << "";
    }
    void numericAccountLookedUp()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        ScriptedUi ui;
        auto &f = get<frmORDataCorrection>();
        setText(f.txtAccount(0), code, Events::Suppress);
        const bool left = validate(f, f.txtAccount(0));
        QCOMPARE(left, !name.isEmpty());
        // The name is compared by its first five characters, "REYES" for the known patient.
        QCOMPARE(f.txtAccount(1)->text().startsWith(name.left(5)), true);
        if (name.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList{QStringLiteral("Account Code does not exist...")});
            // A refused code is cleared from the box, in addition to the focus being kept there.
            QVERIFY(f.txtAccount(0)->text().isEmpty());
        }
    }

    void orDateChecked_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("accepted");
        // The limit is the CurDate that init() sets, 2024-06-01: that day itself is accepted and
        // the day after is refused.
        QTest::newRow("today") << QDate(2024, 6, 1) << true;
        QTest::newRow("past") << QDate(2023, 12, 31) << true;
        QTest::newRow("tomorrow") << QDate(2024, 6, 2) << false;
    }
    void orDateChecked()
    {
        QFETCH(QDate, date);
        QFETCH(bool, accepted);
        ScriptedUi ui;
        auto &f = get<frmORDataCorrection>();
        f.load();
        f.txtORDate->setDate(date);
        QCOMPARE(validate(f, f.txtORDate.get(), f.txtAccount(0)), accepted);
        // A refusal must come with a message, and an accepted date must pass without one.
        QCOMPARE(ui.messages().isEmpty(), accepted);
    }

    void cancelAsks()
    {
        ScriptedUi ui;
        auto &f = get<frmORDataCorrection>();
        f.load();
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        ui.answer(Answer::No);
        f.optOptions(1)->click();
        QVERIFY(f.isLoaded());
        ui.answer(Answer::Yes);
        f.optOptions(1)->click();
        QVERIFY(!f.isLoaded());
        QCOMPARE(ui.last().title, QStringLiteral("Verification"));
    }

    // --- verification prints -------------------------------------------------------

    void verificationPrints_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("template_");
        QTest::addColumn<QString>("caption");
        QTest::newRow("or") << "OR Verification" << " OR1001 " << "Verification.rpt" << "Charge Slip Verification";
        QTest::newRow("allocation") << "Allocation Verification" << "OR1001" << "AllocationVerification.rpt"
                                    << "Payment Allocation Verification";
        // The report type is matched without regard to case.
        QTest::newRow("lower case") << "allocation verification" << "OR1001" << "AllocationVerification.rpt"
                                    << "Payment Allocation Verification";
        QTest::newRow("charge slip") << "OR Verification" << "C3AR" << "Verification.rpt" << "Charge Slip Verification";
    }
    void verificationPrints()
    {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(QString, template_);
        QFETCH(QString, caption);
        ScriptedUi ui;
        ModalScript modal;
        QString shownCaption;
        QStringList params;
        // The viewer is shown from within the click, so its caption and the last report's
        // parameters are collected while it is up; unloading it then lets the click finish.
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            shownCaption = w.caption();
            if (LastReport())
                for (int i = 0; i < LastReport()->parameterCount(); ++i)
                    params << LastReport()->parameterValue(i).toString();
            w.unload();
        });
        auto &f = get<frmVerification>();
        f.ReportType = type;
        setText(f.txtRefNum.get(), typed, Events::Suppress);
        f.cmdOK->click();
        QCOMPARE(ui.texts(), QStringList());
        QCOMPARE(modal.shown().size(), 1);
        // The report receives two parameters in this order: the number without surrounding spaces
        // and the address from init().
        QCOMPARE(params, (QStringList{typed.trimmed(), Address1}));
        QCOMPARE(shownCaption, caption);
        // The window stays open after a print, ready for another number.
        QVERIFY(f.isLoaded());
        Q_UNUSED(template_)
    }

    void verificationUnknownNumber()
    {
        ScriptedUi ui;
        ModalScript modal;
        auto &f = get<frmVerification>();
        f.ReportType = QStringLiteral("OR Verification");
        setText(f.txtRefNum.get(), QStringLiteral("NOPE"), Events::Suppress);
        f.cmdOK->click();
        // The number is searched first; with no match the message takes the place of the viewer.
        // The recorded command shows that the refusal followed a real search.
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Document does not exist.")});
        QVERIFY(modal.shown().isEmpty());
        QVERIFY(m_db.commands().contains(QStringLiteral("Billing..sp_ZEVA_SearchRefNum 'NOPE'")));
    }

    // --- lump-sum update -------------------------------------------------------------

    void amountArgument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        // The leading number is taken and the rest dropped: "12.5.3" stops at the second point and
        // gives 12.5. Trailing zeros go, and text without digits gives 0.
        QTest::newRow("cents") << "1500.50" << "1500.5";
        QTest::newRow("point only") << "." << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("second point") << "12.5.3" << "12.5";
    }
    void amountArgument()
    {
        QFETCH(QString, text);
        QFETCH(QString, sent);
        QCOMPARE(frmUpdateLumpsum::AmountArgument(text), sent);
    }

    void lumpsumUpdate_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("confirmed") << "6500.75" << int(Answer::Yes) << "6500.75" << "Data successfully saved!";
        QTest::newRow("not confirmed") << "6500.75" << int(Answer::No) << "5000" << "";
        QTest::newRow("blank") << "" << int(Answer::Yes) << "5000" << "Please enter the amount of the payment!";
        // Grouping commas are accepted as typed: "6,500.75" is stored as 6500.75.
        QTest::newRow("grouped") << "6,500.75" << int(Answer::Yes) << "6500.75" << "Data successfully saved!";
        QTest::newRow("letter O") << "65OO" << int(Answer::Yes) << "5000" << "Amount: \"65OO\" is not an amount";
        QTest::newRow("finer than a cent") << "6500.755" << int(Answer::Yes) << "5000"
                                           << "Amount: \"6500.755\" has more than 2 decimals.";
        // 3,000 of OR1001 is already allocated, so 2,999 would leave the receipt smaller than what
        // was taken from it. This limit is the server's, as the procedure name in the message
        // shows.
        QTest::newRow("below allocated") << "2999" << int(Answer::Yes) << "5000"
                                         << "Billing..sp_ZEVA_UpdateLumpsum: the amount is below the 3000 already allocated";
    }
    void lumpsumUpdate()
    {
        QFETCH(QString, amount);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = get<frmUpdateLumpsum>();
        setText(f.txtRefNum.get(), QStringLiteral("OR1001"), Events::Suppress);
        // Leaving the number box loads the receipt, which is where the 5000 expected in the amount
        // box comes from.
        QVERIFY(validate(f, f.txtRefNum.get()));
        QCOMPARE(f.txtAmount->text(), QStringLiteral("5000"));
        setText(f.txtAmount.get(), amount, Events::Suppress);
        // A blank amount is refused with a message and no question, so no answer is queued for it.
        if (!amount.isEmpty())
            ui.answer(Answer(answer));
        f.optOptions(0)->click();
        if (!message.isEmpty())
            QVERIFY2(ui.last().text.contains(message), qPrintable(ui.last().text));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT Amount FROM Billing__tbCashORMaster WHERE RefNum = 'OR1001'")), stored);
        // The window closes only once a new amount is stored. This test works because no row saves
        // 5000 again; such a row would need its own expectation.
        QCOMPARE(f.isLoaded(), stored == QLatin1String("5000"));
    }

    void lumpsumUnknownOrCancelled_data()
    {
        QTest::addColumn<QString>("ref");
        QTest::newRow("unknown") << "OR9999";
        // A cancelled receipt is treated like an unknown one: same message, and the focus stays in
        // the number box.
        QTest::newRow("cancelled") << "OR1003";
    }
    void lumpsumUnknownOrCancelled()
    {
        QFETCH(QString, ref);
        ScriptedUi ui;
        auto &f = get<frmUpdateLumpsum>();
        setText(f.txtRefNum.get(), ref, Events::Suppress);
        QVERIFY(!validate(f, f.txtRefNum.get()));
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Document doesn't exist!")});
    }
};

// Supplies main() with a QApplication, which the windows need, and runs the private slots. The moc
// include must follow the class because Q_OBJECT is used in a source file.
QTEST_MAIN(TestPayments)
#include "test_payments.moc"
