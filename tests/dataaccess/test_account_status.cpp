// The account status of an admission: the figures the commission run
// decides "fully paid" by, from a table of lines (Medicare adjusted or not,
// the equality case, the special codes, NULL amounts, code case), the
// commands the computation sends, and agreement to the cent with the
// ledger's figures for the same visits.

#include "dataaccess/clsAccountStatus.h"
#include "dataaccess/clsSearchProcedures.h"
#include "tests/dataaccess/MemberTest.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestEngine.h"

#include <QtTest>

using testsupport::FixtureDatabase;

namespace {

// Admission 1001 mixes many kinds of line: the two C2 charges net to 200, and the 70 line coded MP
// must count as a plain hospital charge for the expected balance of 2680 to come out. 1002 is
// merged with consultation P77, stored as 'p77 ' in lower case with a blank so that the look-up
// has something to trim and upper-case. 1003 has an empty merged number and no bill lines, and
// O'NEIL brings the apostrophe. P50 exists only as an out-patient. Changing an amount here moves
// the balances in agreesWithLedger_data.
const char *const kFixture = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, OPDIdnum) VALUES
  ('1001', '00001', NULL), ('1002', '00002', 'p77 '), ('1003', '00003', ''), ('O''NEIL', '00004', NULL);
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum) VALUES ('P50', '00005'), ('P77', '00002');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate) VALUES
  ('1001', '00001', 'C1', 'XR', 'X1', 'CHEST PA', 1500, 'D', 'H', '2021-03-01 08:00:00.000'),
  ('1001', '00001', 'C2', 'LB', 'L1', 'CBC', 250.25, 'D', 'H', '2021-03-01 09:00:00.000'),
  ('1001', '00001', 'C2', 'LB', 'L1', 'CBC', -50.25, 'D', 'H', '2021-03-01 09:30:00.000'),
  ('1001', '00001', 'C3', 'MP', 'M1', 'A CODE SPELLED MP', 70, 'D', 'H', '2021-03-01 10:00:00.000'),
  ('1001', '00001', 'F1', 'MD', 'D1', 'DR ONE', 3000, 'P', 'F', '2021-03-02 08:00:00.000'),
  ('1001', '00001', 'F2', 'AN', 'D2', 'DR TWO', 1000.50, 'P', 'F', '2021-03-02 08:00:00.000'),
  ('1001', '00001', 'PH', 'PX', '', 'PHIC HOSPITAL', 800, 'C', 'M', '2021-03-03 08:00:00.000'),
  ('1001', '00001', 'PH', 'PP', 'D1', 'PHIC FEE', 500, 'P', 'M', '2021-03-03 08:00:00.000'),
  ('1001', '00001', 'OR1', 'CP', '', 'PAYMENT', 400, 'C', 'S', '2021-03-04 08:00:00.000'),
  ('1001', '00001', 'OR2', 'DP', '', 'DEPOSIT', 300, 'C', 'S', '2021-03-04 08:00:00.000'),
  ('1001', '00001', 'SC1', 'SC', '', 'SENIOR', 120.50, 'C', 'D', '2021-03-04 08:00:00.000'),
  ('1001', '00001', 'OR3', 'FP', 'D1', 'DR ONE PAID', 1000, 'P', 'S', '2021-03-04 08:00:00.000'),
  ('1001', '00001', 'FD1', 'FD', 'D1', 'DR ONE DISCOUNT', 50, 'P', 'D', '2021-03-04 08:00:00.000'),
  ('1001', '00001', 'VT1', 'VT', 'D1', 'VAT', 12, 'P', 'V', '2021-03-04 08:00:00.000'),
  ('1001', '00001', 'IN1', 'IN', '', 'INTEREST', 10, 'D', 'I', '2021-03-05 08:00:00.000'),
  ('1001', '00001', 'RV1', 'RV', '', 'REFUND', 5, 'D', 'R', '2021-03-05 08:00:00.000'),
  ('1001', '00001', 'AF1', 'AF', '', 'DEPOSIT TO FEES', 100, 'D', 'S', '2021-03-05 08:00:00.000'),
  ('1001', '00001', 'EP1', 'EP', '', 'PACKAGE', -20, 'D', 'A', '2021-03-05 08:00:00.000'),
  ('1001', '00001', 'WT1', 'WT', '', 'WITHHOLDING', 15, 'C', 'W', '2021-03-05 08:00:00.000'),
  ('1002', '00002', 'C9', 'XR', 'X1', 'CHEST PA', 900, 'D', 'H', '2021-04-01 08:00:00.000'),
  ('1002', '00002', 'C8', 'LB', 'L1', 'CBC', 300, 'D', 'H', '2021-03-30 08:00:00.000'),
  ('1002', '00002', 'OR9', 'CP', '', 'PAYMENT', 1200, 'C', 'S', '2021-04-02 08:00:00.000');
UPDATE Billing__tbbilldailybill SET ConsolidatedFrom = 'P77' WHERE IDNum = '1002' AND RefNum = 'C8';
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate) VALUES
  ('P50', '00005', 'C5', 'US', 'U1', 'WHOLE ABDOMEN', 1800, 'D', 'H', '2021-03-15 08:00:00.000'),
  ('P50', '00005', 'F5', 'SN', 'D3', 'DR THREE', 600, 'P', 'F', '2021-03-15 08:00:00.000'),
  ('P50', '00005', 'OR5', 'CP', '', 'PAYMENT', 1800, 'C', 'S', '2021-03-15 09:00:00.000'),
  ('P50', '00005', 'OR6', 'FP', 'D3', 'DR THREE PAID', 600, 'P', 'S', '2021-03-15 09:00:00.000');
)SQL";

// "code|revenue|amount" per line; "NULL" for a NULL amount.
QList<QVariantList> linesOf(const QStringList &lines)
{
    // Each text needs both bars, since the third part is read without a check. An empty part
    // between bars is kept, so "C||100" gives an empty revenue code, not a NULL one. Only the
    // amount can become NULL, as an invalid QVariant.
    QList<QVariantList> out;
    for (const QString &l : lines) {
        const QStringList p = l.split(QLatin1Char('|'));
        out.append({p.at(0), p.at(1), p.at(2) == u"NULL" ? QVariant() : QVariant(p.at(2))});
    }
    return out;
}

// Puts thirteen figures into one text so that a failing row shows all of them at once. The labels
// and their order must match the expected texts in figuresFromLines_data letter for letter.
QString figures(const clsAccountStatus &s)
{
    // The first arg call fills %1 to %9 and the second fills the lowest markers left, %10 to %13.
    // The values therefore have to be passed in the order of the markers.
    return QStringLiteral("DW=%1 DWO=%2 CW=%3 CWO=%4 BW=%5 BWO=%6 BWMM=%7 MC=%8 PY=%9 PP=%10 FEE=%11 CNPD=%12 DNPD=%13")
        .arg(s.DebitWithMedicalFees().toString(), s.DebitWithoutMedicalFees().toString(),
             s.CreditWithMedicalFees().toString(), s.CreditWithoutMedicalFees().toString(),
             s.BalanceWithMedicalFees().toString(), s.BalanceWithoutMedicalFees().toString(),
             s.BalanceWithoutMedicalFeesAndMedicare().toString(), s.Medicare().toString(), s.Payment().toString())
        .arg(s.Deposit().toString(), s.MedicalFeeTotal().toString(), s.CreditWithoutPaymentAndDeposit().toString(),
             s.DebitWithoutPaymentAndDeposit().toString());
}

// Reads from the row the record set stands on, so the caller checks that there is a row first.
Currency money(const db::Recordset &rs, const char *column)
{
    return Currency::fromVariant(rs.value(QString::fromLatin1(column)));
}

} // namespace

// The arithmetic is tested on handmade lines without a query, then the commands, then the two
// joined on stored visits. A failure in agreesWithLedger alone thus points to what the procedures
// deliver rather than to the sums.
class TestAccountStatus : public QObject {
    Q_OBJECT

    FixtureDatabase m_db;

private slots:
    // Runs once, before the first case. The engine check comes ahead of building the database, and
    // the fixture is then shared by all cases, so a case that changed its rows would affect those
    // after it.
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        m_db.fresh(QStringLiteral("status"), kFixture);
    }
    // Qt Test calls this before each data row as well as each plain case. A failed check returns
    // early and can leave a shared record set open, which must not reach the next row.
    void init() { membertest::freshCase(m_db); }

    // Lines are "code|revenue|amount". In the first row debits are 1000 + 500 = 1500 and credits
    // 300 + 200 + 50 + 100 = 650. BW also deducts the share of 150, giving 700, while BWMM leaves
    // it in: 1000 - 550 = 450. FEE is 500 less the 100 paid, and CNPD is 650 - 300 - 200 = 150.
    void figuresFromLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("payment, deposit, fee, share")
            << QStringList{"D|XR|1000", "C|PY|300", "C|PP|200", "C|DS|50", "P|MD|500", "P|FP|100", "C|SS|150"}
            << "DW=1500 DWO=1000 CW=650 CWO=550 BW=700 BWO=300 BWMM=450 MC=150 PY=300 PP=200 FEE=400 CNPD=150 DNPD=1500";
        // Share 100 plus Medicare credit 50 equal to the Medicare debit 150:
        // the whole 150 is deducted, not the share alone.
        QTest::newRow("share and credit equal the debit")
            << QStringList{"D|XR|1000", "C|SS|100", "C|MN|50", "D|MP|150"}
            << "DW=1000 DWO=1000 CW=0 CWO=0 BW=850 BWO=850 BWMM=850 MC=100 PY=0 PP=0 FEE=0 CNPD=0 DNPD=1000";
        // The debit of 300 exceeds the share of 100, so 300 is deducted: 1000 - 300 = 700. MC
        // still reports the share of 100, so it is not always the amount deducted. The MP line
        // adds nothing to DW.
        QTest::newRow("medicare debit larger")
            << QStringList{"D|XR|1000", "C|SS|100", "D|MP|300"}
            << "DW=1000 DWO=1000 CW=0 CWO=0 BW=700 BWO=700 BWMM=700 MC=100 PY=0 PP=0 FEE=0 CNPD=0 DNPD=1000";
        // Share and credit make 300 against a debit of 50, so the 300 is deducted and the balance
        // is again 700. Here MC is 0 although a share line of 200 was read.
        QTest::newRow("share and credit larger")
            << QStringList{"D|XR|1000", "C|SS|200", "C|MN|100", "D|MP|50"}
            << "DW=1000 DWO=1000 CW=0 CWO=0 BW=700 BWO=700 BWMM=700 MC=0 PY=0 PP=0 FEE=0 CNPD=0 DNPD=1000";
        // Both codes are matched after trimming and without regard to case. If the fee line were
        // missed, DW would be 500 instead of 540.
        QTest::newRow("codes in lower case with blanks")
            << QStringList{" c | py |100", "d|xr|500", " p |md |40"}
            << "DW=540 DWO=500 CW=100 CWO=100 BW=440 BWO=400 BWMM=400 MC=0 PY=100 PP=0 FEE=40 CNPD=0 DNPD=540";
        // The 100 lands in CNPD as well as in CW, so an empty code is taken neither for a payment
        // nor for a deposit.
        QTest::newRow("credit without revenue code is ordinary")
            << QStringList{"C||100", "D|XR|300"}
            << "DW=300 DWO=300 CW=100 CWO=100 BW=200 BWO=200 BWMM=200 MC=0 PY=0 PP=0 FEE=0 CNPD=100 DNPD=300";
        // A NULL must neither fail the computation nor wipe out a running total: the 100 that
        // follows the first NULL still counts in full.
        QTest::newRow("NULL amounts count as nothing")
            << QStringList{"D|XR|NULL", "D|XR|100", "C|PY|NULL", "P|MD|NULL"}
            << "DW=100 DWO=100 CW=0 CWO=0 BW=100 BWO=100 BWMM=100 MC=0 PY=0 PP=0 FEE=0 CNPD=0 DNPD=100";
        // Every figure is zero, yet ComputeFromLines must return true, because lines were read.
        // The result tells whether there were lines, not whether any of them counted.
        QTest::newRow("unknown code is read but counts nothing")
            << QStringList{"X|XR|100", "|PY|5"}
            << "DW=0 DWO=0 CW=0 CWO=0 BW=0 BWO=0 BWMM=0 MC=0 PY=0 PP=0 FEE=0 CNPD=0 DNPD=0";
        // The MF line of 200 is left out of the debits and of FEE and is only deducted: BW is 1500
        // - 200 = 1300 and BWO is 500 - 200 = 300. BWMM ignores it and stays 500.
        QTest::newRow("fee share counts only as Medicare")
            << QStringList{"P|MF|200", "P|MD|1000", "D|LB|500"}
            << "DW=1500 DWO=500 CW=0 CWO=0 BW=1300 BWO=300 BWMM=500 MC=200 PY=0 PP=0 FEE=1000 CNPD=0 DNPD=1500";
        // Hospital totals go to cents after every line; fee lines do not.
        QTest::newRow("cents after every hospital line")
            << QStringList{"D|XR|10.005", "D|XR|10.005", "P|MD|0.005"}
            << "DW=20.025 DWO=20.02 CW=0 CWO=0 BW=20.025 BWO=20.02 BWMM=20.02 MC=0 PY=0 PP=0 FEE=0.005 CNPD=0 DNPD=20.03";
        // Negative amounts keep their sign on both sides. Credits come to -50 - 20 = -70, so BW
        // rises to 200 + 70 = 270, and FEE is -100 + 20 = -80.
        QTest::newRow("corrections and reversals")
            << QStringList{"D|XR|-200", "D|XR|500", "C|PY|-50", "P|MD|-100", "P|FP|-20"}
            << "DW=200 DWO=300 CW=-70 CWO=-50 BW=270 BWO=350 BWMM=350 MC=0 PY=-50 PP=0 FEE=-80 CNPD=-20 DNPD=200";
    }

    // Comparing as text also checks the digits past the cent. In the cents row 10.005 becomes
    // 10.01, and adding 10.005 gives 20.015, which becomes 20.02; rounding only the final sum
    // would give 20.01. The fee of 0.005 then leaves DW at 20.025, while DNPD shows 20.03.
    void figuresFromLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        clsAccountStatus status;
        QVERIFY(status.ComputeFromLines(linesOf(lines)));
        QCOMPARE(figures(status), expected);
        // Holds for every row, even the first one with its deposit of 200.
        QVERIFY(status.TotalCreditMemoAndDeposit().isZero());
    }

    // No line: false, and the figures of the previous admission stay; such
    // an admission is not known to be paid.
    void noLinesChangeNothing()
    {
        // A new object answers false with a zero balance, so a caller has to look at the result
        // before reading zero as paid. The object is then filled from 1001 and asked for 1003
        // again, which shows that the old figures survive a failed call.
        clsAccountStatus status;
        QVERIFY(!status.ComputeDebitCreditAndBalance(QStringLiteral("1003")));
        QVERIFY(status.BalanceWithMedicalFees().isZero());
        QVERIFY(!SearchRecordset().isOpen());
        QVERIFY(status.ComputeDebitCreditAndBalance(QStringLiteral("1001")));
        const QString before = figures(status);
        QVERIFY(!status.ComputeDebitCreditAndBalance(QStringLiteral("1003")));
        QCOMPARE(figures(status), before);
        QVERIFY(!status.ComputeFromLines({}));
    }

    // The expected list is in sending order. The look-up takes the number trimmed and upper-cased,
    // while the plain statement takes it as typed. The last argument is 2 for the out-patient and
    // 1 for an admission.
    void commandText_data()
    {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("out-patient as typed, no merge look-up")
            << "p50 " << QStringList{"Billing..sp_transactions_with_doctor_related_entries 'p50 ',2"};
        QTest::newRow("admission as typed")
            << " 1001 "
            << QStringList{"Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient '1001'",
                           "Billing..sp_transactions_with_doctor_related_entries ' 1001 ',1"};
        // The stored number 'p77 ' switches the computation to the consolidated procedure, which
        // gets both numbers cleaned and no closing 1 or 2.
        QTest::newRow("merged visit, both trimmed and upper-cased")
            << "1002 "
            << QStringList{"Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient '1002'",
                           "Billing..sp_Transactions_With_Doctor_Related_Entries_Consolidated '1002', 'P77'"};
        QTest::newRow("blank merged number is none")
            << "1003" << QStringList{"Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient '1003'",
                                     "Billing..sp_transactions_with_doctor_related_entries '1003',1"};
        QTest::newRow("apostrophe")
            << "o'neil" << QStringList{"Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient 'O''NEIL'",
                                       "Billing..sp_transactions_with_doctor_related_entries 'o''neil',1"};
    }

    // The result of the computation is ignored, because O'NEIL has no lines and only the commands
    // matter here. The record set must be closed in either case.
    void commandText()
    {
        QFETCH(QString, admission);
        QFETCH(QStringList, expected);
        clsAccountStatus status;
        QCOMPARE(membertest::sentBy(m_db, [&] { status.ComputeDebitCreditAndBalance(admission); }), expected);
        QVERIFY(!SearchRecordset().isOpen());
    }

    // The same visit's figures from the ledger: hospital bill, fees,
    // Medicare, payments and the balance agree to the cent.
    void agreesWithLedger_data()
    {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("balance");
        // The balance is 1865 of hospital lines plus 4000.50 of fees, less 1300 of Medicare and
        // 1885.50 of payments, discounts and withholding, which is 2680. The VAT line of 12 has no
        // part in this sum.
        QTest::newRow("admission with every kind of line") << "1001" << "2680";
        // 900 + 300 - 1200 = 0. The 300 is the line marked as coming from P77, so losing the
        // merged part would show as -300.
        QTest::newRow("merged consultation") << "1002" << "0";
        QTest::newRow("out-patient") << "P50" << "0";
    }

    void agreesWithLedger()
    {
        QFETCH(QString, admission);
        QFETCH(QString, balance);
        clsAccountStatus status;
        QVERIFY(status.ComputeDebitCreditAndBalance(admission));
        // The ledger answers into a record set of its own, apart from the shared one the
        // computation uses.
        db::Recordset ledger =
            m_db.connection().execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill '%1'").arg(admission)));
        QCOMPARE(ledger.recordCount(), 1L);
        const Currency hospital = money(ledger, "HospitalBill"), fees = money(ledger, "ProfFee"),
                       medicare = money(ledger, "Medicare"), paid = money(ledger, "TotalPayment");
        QCOMPARE(status.DebitWithoutMedicalFees(), hospital);
        QCOMPARE(status.MedicalFeeDebit(), fees);
        QCOMPARE(status.Medicare(), medicare);
        QCOMPARE(status.CreditWithMedicalFees(), paid);
        QCOMPARE(status.BalanceWithMedicalFees(), hospital + fees - medicare - paid);
        // The fixed amount catches the case where the computation and the ledger agree on the same
        // wrong balance.
        QCOMPARE(status.BalanceWithMedicalFees(), Currency::parse(balance));
    }

    // The merge look-ups: trimmed, upper-cased, empty for no row or NULL;
    // the OPD look-up closes a result still open, the other refuses.
    void mergeLookups()
    {
        // 1001 holds NULL and 9999 has no row, and both must read as empty text. The
        // Commission_Last_Number calls are there only to leave a result open. After the refusal
        // that result is still open, so the case closes it itself.
        clsSearchProcedures &sp = SearchProcedures();
        QCOMPARE(sp.Value(QStringLiteral("Matching_OPDNumber_In_Inpatient_Table"), {" 1002"}).toString(),
                 QStringLiteral("P77"));
        QCOMPARE(sp.Value(QStringLiteral("Matching_OPDNumber_In_Inpatient_Table"), {"1001"}).toString(), QString());
        QCOMPARE(sp.Value(QStringLiteral("Matching_OPDNumber_In_Inpatient_Table"), {"9999"}).toString(), QString());
        QVERIFY(!SearchRecordset().isOpen());
        QCOMPARE(sp.Value(QStringLiteral("Matching_IDNumber_In_Inpatient_Table"), {" p77"}).toString(),
                 QStringLiteral("1002"));
        sp.Rows(QStringLiteral("Commission_Last_Number"));
        QCOMPARE(sp.Value(QStringLiteral("Matching_OPDNumber_In_Inpatient_Table"), {"1002"}).toString(),
                 QStringLiteral("P77"));
        sp.Rows(QStringLiteral("Commission_Last_Number"));
        QVERIFY_THROWS_EXCEPTION(db::Error, sp.Value(QStringLiteral("Matching_IDNumber_In_Inpatient_Table"), {"P77"}));
        SearchRecordset().close();
    }
};

// Runs without a GUI application. The moc file is included below because the Q_OBJECT class is
// defined in this source file and must be complete before it.
QTEST_GUILESS_MAIN(TestAccountStatus)
#include "test_account_status.moc"
