// Each rule of the ledger and of the statements holds whatever procedure a
// client calls: one row per writer that used to get past it. Every row sends
// one command that must be refused with its reason and leave the figure it
// would have spoilt as it was.

#include "server/Server.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// Admission 2300183 owes C001 64,530.00 and sits on C001's open statement
// 00000200 (the counter has issued 200). Admission 2300184 owes C001
// 1,000.00 and is on no statement. Consultation P00000136 was charged
// 15,000.00 and paid 15,000.00 (balance 0.00); refund voucher R00000005
// (type A, 15,000.00) is on file for it. Consultation P00000137 of 2300183's
// patient owes C001 2,000.00 and is on no statement. Admission 5001: hospital bill
// 58,640.00 and a fee of 16,000.00 of doctor D01. Admission 2300185 (charged
// 5,000.00) and consultation P00000139 (charged 1,500.00) are C001's visits
// without a receivable record, as many of the hospital's are: the billing
// list offers them all the same.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES ('1001', 'DELA CRUZ', 'JUAN'),
 ('1002', 'REYES', 'MARIA');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('2300183', '1001', 'C001', '2024-03-10 08:00:00.000', '2024-03-15 10:00:00.000'),
 ('2300184', '1002', 'C001', '2024-03-11 08:00:00.000', '2024-03-16 10:00:00.000'),
 ('5001', '1002', 'PERSONAL', '2024-04-01 08:00:00.000', NULL),
 ('2300185', '1002', 'C001', '2024-03-12 08:00:00.000', '2024-03-17 10:00:00.000');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES
 ('P00000136', '1002', 'PERSONAL', '2024-04-02 08:00:00.000', NULL),
 ('P00000137', '1001', 'C001', '2024-03-09 08:00:00.000', NULL),
 ('P00000139', '1002', 'C001', '2024-03-13 08:00:00.000', '2024-03-13 12:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate, AccountStatus) VALUES
 ('2300183', '1001', 'I', 'C001', '2024-03-10 08:00:00.000', '2024-03-15 10:00:00.000', '0'),
 ('2300184', '1002', 'I', 'C001', '2024-03-11 08:00:00.000', '2024-03-16 10:00:00.000', '0'),
 ('5001', '1002', 'I', 'PERSONAL', '2024-04-01 08:00:00.000', NULL, '0'),
 ('P00000136', '1002', 'O', 'PERSONAL', '2024-04-02 08:00:00.000', NULL, '0'),
 ('P00000137', '1001', 'O', 'C001', '2024-03-09 08:00:00.000', NULL, '0');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, Status) VALUES
 ('C001', 'ACME CORP', 'CORP', 'A'), ('C002', 'BETA HMO', 'HMO', 'A'), ('PERSONAL', 'PERSONAL', 'PERS', 'A');
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D01', 'SANTOS', 'ANA');
INSERT INTO Build_File__tbCoRoom (RoomID, RoomRate, StationID, RoomType) VALUES ('R1', 1500, 'W1', 'PRIVATE');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('LB', 'LABORATORY', 'D', 'H'), ('MD', 'MEDICAL FEE', 'P', 'F'), ('CP', 'PAYMENT', 'C', 'S'),
 ('RV', 'REFUND', 'D', 'R'), ('SD', 'SALARY DEDUCTION', 'C', 'S'), ('SF', 'SALARY DEDUCTION MD', 'P', 'S'),
 ('SC', 'SENIOR DISCOUNT', 'C', 'D'), ('99', 'REFUND - OTHERS', 'D', 'R');
INSERT INTO Billing__tbBillDiscountType (DiscountCode, Description, FormType, RevenueID) VALUES
 ('SC', 'SENIOR CITIZEN', '3', 'SC');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('EMP01', 'DELA PAZ', 'ANA', 'x', 1);
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 ('2300183', '1001', 'C1', 'LB', '', 1, 64530, 'D', 'H', 'C001', '2024-03-12 09:00:00.000'),
 ('2300184', '1002', 'C2', 'LB', '', 1, 1000, 'D', 'H', 'C001', '2024-03-12 09:00:00.000'),
 ('5001', '1002', 'C3', 'LB', '', 1, 58640, 'D', 'H', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('5001', '1002', 'C3', 'MD', 'D01', 1, 16000, 'P', 'F', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('2300185', '1002', 'C6', 'LB', '', 1, 5000, 'D', 'H', 'C001', '2024-03-12 09:00:00.000');
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 ('P00000136', '1002', 'C4', 'LB', '', 1, 15000, 'D', 'H', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('P00000136', '1002', 'OR1', 'CP', '', 1, 15000, 'C', 'S', 'PERSONAL', '2024-04-02 10:00:00.000'),
 ('P00000137', '1001', 'C5', 'LB', '', 1, 2000, 'D', 'H', 'C001', '2024-03-09 09:00:00.000'),
 ('P00000139', '1002', 'C7', 'LB', '', 1, 1500, 'D', 'H', 'C001', '2024-03-13 09:00:00.000');
INSERT INTO Billing__tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax) VALUES
 ('R00000005', 'P00000136', '1002', 15000, 'A', '', 'PERSONAL', 0);
UPDATE Billing__tbZevaBSNum SET BSNum = 200, BSIPDNum = 0, BSOPDNum = 0;
)SQL";

const char *kIssue200[] = {
    "Billing..sp_Zeva_UpdateBSNum '2300183', '00000200','C001'",
    "Billing..sp_ZEVA_UpdateInvoice '00000200', 'ANA', '', 'C001','I', 64530 , 'EMP01', '0', ''",
};

// The lines of the visits the rows touch, each visit's balance summed from them.
const char *kBalances =
    "SELECT IDNum, NetAmount FROM Billing__tbbilldailybill "
    "UNION ALL SELECT IDNum, NetAmount FROM Billing__tbbillopdailyout";

// A split of 2300183: primary C001, C002 carrying 13,087.51 of the hospital bill.
QString splitToC002()
{
    return QStringLiteral("Billing..sp_ZEVA_MultipleCompany '2300183', 'C001', 'C002', '', '', '', '', "
                          "51442.49, 13087.51, 0, 0, 0, 0, 'EMP01', 51442.49, 13087.51, 0, 0, 0, 0, "
                          "0, 0, 0, 0, 0, 0");
}

// 2300184 (1,000.00, on no statement) split: C001 owes 700.00 of it, C002
// 300.00. Receipt OR63 of C002 holds 5,000.00, more than either share.
QStringList splitOf2300184()
{
    return {QStringLiteral("Billing..sp_ZEVA_MultipleCompany '2300184', 'C001', 'C002', '', '', '', '', 700, 300, 0, "
                           "0, 0, 0, 'EMP01', 700, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"),
            QStringLiteral("INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, "
                           "Status) VALUES ('OR63', '04/05/2024', 5000, 'C002', 'OR', '')")};
}

// The allocation window's (and the batch's) hospital payment of AMOUNT under
// OR63 on 2300184, for ACCOUNT.
QString allocateOn2300184(const QString &account, const QString &amount)
{
    return QStringLiteral("Billing..sp_ZEVA_SaveAllocatedCharges 'I', '2300184', '1002', 'CP', '%1', 'EMP01', 'C', "
                          "'HM801', 'H', 'P', 'AR', '%2', 'OR63', '1000', '%2', '', 0, 0, 0, '04/05/2024'")
        .arg(amount, account);
}

} // namespace

class TestWriterGuards : public QObject {
    Q_OBJECT

private:
    testsupport::ServerSession m_db;

    QString probe(const QString &sql) { return m_db.rowsText(sql); }
    // Each visit's balance summed exactly from its lines, "2300183=64530.0000"
    // whatever the engine prints, visits in order.
    QString balances()
    {
        std::map<QString, srv::Money> sums;
        for (const auto &row : m_db->runQuery(QString::fromLatin1(kBalances)).rows)
            sums[row.at(0).toString()] += srv::store::moneyFromColumn(row.at(1));
        QStringList out;
        for (const auto &[visit, sum] : sums)
            out << visit + u'=' + srv::moneyFixed(sum, 4);
        return out.join(QLatin1Char(';'));
    }
    // One visit's entry of balances(), "64530.0000"; "" when it has no line.
    QString balanceOf(const QString &visit)
    {
        for (const QString &entry : balances().split(QLatin1Char(';')))
            if (entry.section(QLatin1Char('='), 0, 0) == visit)
                return entry.section(QLatin1Char('='), 1);
        return QString();
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init()
    {
        QVERIFY(m_db.open(QStringLiteral("guards.db"), QString::fromUtf8(kFixture)));
        for (const char *c : kIssue200)
            m_db.run(QString::fromLatin1(c));
    }
    void cleanup() { m_db.close(); }

    // SETUP runs first and must pass; COMMAND must then be refused with a
    // message holding MESSAGE, and PROBE must read as before it.
    void refusedAndNothingChanged_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("probe");

        const QString balance = QStringLiteral("balances");
        const QString statements = QStringLiteral(
            "SELECT InvoiceNumber, IDNum, AccountNum FROM Billing__tbZevaInvoiceDetail");

        // --- payers against open statements: 2300183 is billed 64,530.00 to C001 on 00000200.
        QTest::newRow("account changed off an open statement")
            << QStringList{} << "Billing..sp_ZEVA_UpdateAccountNum '2300183', 'C002', 'EMP01'"
            << "open statement '00000200' of C001"
            << "SELECT AccountNum FROM Billing__tbZevaMaster WHERE IDNum = '2300183'";
        // A visit without a receivable record is billed to the account of its
        // visit row: changed to C002, C001 would owe nothing of the 5,000.00
        // (1,500.00) its statement 00000201 asks, and C002 would be asked for
        // it on its own statement too.
        const auto billAlone = [](const char *visit, const char *type, const char *total) {
            return QStringList{"Billing..sp_ZEVA_GetNewBSNum",
                               QStringLiteral("Billing..sp_Zeva_UpdateBSNum '%1', '00000201','C001'").arg(visit),
                               QStringLiteral("Billing..sp_ZEVA_UpdateInvoice '00000201', 'ANA', '', 'C001','%1', %2 , "
                                              "'EMP01', '0', ''")
                                   .arg(type, total)};
        };
        QTest::newRow("account changed off an open statement, admission without a receivable record")
            << billAlone("2300185", "I", "5000") << "Billing..sp_ZEVA_UpdateAccountNum '2300185', 'C002', 'EMP01'"
            << "open statement '00000201' of C001 for 5,000.00, which it would then owe 0.00"
            << "SELECT AccountNum FROM Patient_Data__tbPatient WHERE IDNum = '2300185'";
        QTest::newRow("account changed off an open statement, consultation without a receivable record")
            << billAlone("P00000139", "O", "1500") << "Billing..sp_ZEVA_UpdateAccountNum 'P00000139', 'C002', 'EMP01'"
            << "open statement '00000201' of C001 for 1,500.00, which it would then owe 0.00"
            << "SELECT accountnum FROM Patient_Data__tbOutPatient WHERE IDNum = 'P00000139'";
        // The receivable record's own save names an account too.
        QTest::newRow("account changed off an open statement, receivable record")
            << QStringList{}
            << "Billing..sp_Zeva_ManualPosting '1001', '2300183', '03/15/2024', '03/15/2024', 'C002', '04/15/2024', "
               "'', '', '', '', '', 'EMP01', '03/10/2024', '40'"
            << "open statement '00000200' of C001"
            << "SELECT z.AccountNum || '|' || p.AccountNum FROM Billing__tbZevaMaster z JOIN Patient_Data__tbPatient p "
               "ON p.IDNum = z.IDNum WHERE z.IDNum = '2300183'";
        // C001 would owe 64,530.00 - 13,087.51 = 51,442.49 of the 64,530.00 billed.
        QTest::newRow("split away from an open statement")
            << QStringList{} << splitToC002() << "which it would then owe 51,442.49"
            << "SELECT count(*) FROM Billing__tbZevaMultipleCompanyMaster";
        // A header carried over from the old system keeps no status: it is
        // open all the same, and holds the payer changes alike.
        const QStringList migrated{"UPDATE Billing..tbZevaInvoiceMaster SET Status = NULL WHERE InvoiceNumber = '00000200'"};
        QTest::newRow("account changed off a migrated open statement")
            << migrated << "Billing..sp_ZEVA_UpdateAccountNum '2300183', 'C002', 'EMP01'"
            << "open statement '00000200' of C001"
            << "SELECT AccountNum FROM Billing__tbZevaMaster WHERE IDNum = '2300183'";
        QTest::newRow("split away from a migrated open statement")
            << migrated << splitToC002() << "which it would then owe 51,442.49"
            << "SELECT count(*) FROM Billing__tbZevaMultipleCompanyMaster";

        // Moving lines changes what the payers owe as much as a change of
        // account: a consultation billed 2,000.00 to C001 on 00000201 would
        // owe nothing once consolidated into 2300183; 2300183, billed its
        // own 64,530.00 on 00000200, would owe that less nothing after
        // taking the consultation in, and 64,530.00 again after giving it
        // back, so only the consolidation is refused.
        const QStringList bill137{"Billing..sp_ZEVA_GetNewBSNum",
                                  "Billing..sp_Zeva_UpdateBSNum 'P00000137', '00000201','C001'",
                                  "Billing..sp_ZEVA_UpdateInvoice '00000201', 'JUAN', '', 'C001','O', 2000 , 'EMP01', '0', ''"};
        QTest::newRow("consolidation of a consultation off its open statement")
            << bill137 << "Billing..sp_BILLING_Consolidate '2300183', 'P00000137', '1001', '2000', 'EMP01'"
            << "open statement '00000201' of C001" << balance;

        // A line that lowers what C001 owes on 2300183 without settling
        // C001's statement (a credit posted under another account) leaves
        // the statement asking for more than C001 owes: a discount of
        // 5,308.00 under C002 would leave C001 owing 64,530.00 - 5,308.00 =
        // 59,222.00 of the 64,530.00 billed; a company's payment of 1,000.00
        // allocated under C002 (no payer of the visit) 63,530.00.
        QTest::newRow("discount under another account, visit on an open statement")
            << QStringList{}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'DS1', 'SC', '', '1', 5308, 'EMP01', '', 'C', "
               "'', '', 'C002'"
            << "open statement '00000200' of C001 for 64,530.00, which it would then owe 59,222.00;" << balance;
        QTest::newRow("payment under another account, visit on an open statement")
            << QStringList{}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'OR9', 'CP', '', '1', 1000, 'EMP01', '', 'C', "
               "'', '', 'C002'"
            << "open statement '00000200' of C001 for 64,530.00, which it would then owe 63,530.00;" << balance;
        // A payment of 1,000.00 by C001 since the statement settles 1,000.00
        // of it: 63,530.00 open, 63,530.00 owed. A discount of 500.00 under
        // another account would then leave C001 owing 63,030.00.
        QTest::newRow("discount under another account after a settlement")
            << QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'OR8', 'CP', '', '1', 1000, 'EMP01', "
                           "'', 'C', '', '', 'C001'"}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'DS1', 'SC', '', '1', 500, 'EMP01', '', 'C', "
               "'', '', 'C002'"
            << "open statement '00000200' of C001 for 63,530.00, which it would then owe 63,030.00;" << balance;

        // The account of a line decides whose credit it is on a split visit:
        // 2300183 split C001 / C002 (10,000.00 of the hospital bill), C002
        // paid 2,000.00 under slip ZPP1 on 03/13, then C001 was billed its
        // 54,530.00 on 00000201. Moved to C001, the payment would leave C001
        // owing 52,530.00 of the 54,530.00 asked (and C002 owing 2,000.00
        // more, which it paid).
        QTest::newRow("charge slip moved to the billed payer of a split visit")
            << QStringList{"Billing..sp_ZEVA_CancelInvoiceMaster '00000200'",
                           "Billing..sp_ZEVA_MultipleCompany '2300183', 'C001', 'C002', '', '', '', '', 54530, 10000, "
                           "0, 0, 0, 0, 'EMP01', 54530, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0",
                           "INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                           "Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('2300183', '1001', 'ZPP1', 'CP', '', 1, "
                           "2000, 'C', 'S', 'C002', '2024-03-13 09:00:00.000')",
                           "Billing..sp_ZEVA_GetNewBSNum",
                           "Billing..sp_Zeva_UpdateBSNum '2300183', '00000201','C001'",
                           "Billing..sp_ZEVA_UpdateInvoice '00000201', 'ANA', '', 'C001','I', 54530 , 'EMP01', '0', ''"}
            << "Billing..ZEVA_UpdateChargeslipAccount 'ZPP1', 'C001'"
            << "charge slip 'ZPP1' moved to C001: admission '2300183' is on open statement '00000201' of C001 for "
               "54,530.00, which it would then owe 52,530.00"
            << "SELECT AccountNum FROM Billing__tbbilldailybill WHERE RefNum = 'ZPP1'";

        // The same for a consultation's slip: P00000137 (2,000.00 of
        // laboratory) split C001 1,500.00 / C002 500.00, C002 paid 200.00
        // under slip ZPO1, then C001 was billed its 1,500.00 on 00000201.
        // Moved to C001, the payment would leave C001 owing 1,500.00 -
        // 200.00 = 1,300.00 of the 1,500.00 asked.
        QTest::newRow("consultation's charge slip moved to the billed payer of its split")
            << QStringList{"Billing..sp_ZEVA_MultipleCompany 'P00000137', 'C001', 'C002', '', '', '', '', 1500, 500, "
                           "0, 0, 0, 0, 'EMP01', 1500, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0",
                           "INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                           "Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('P00000137', '1001', 'ZPO1', 'CP', '', 1, "
                           "200, 'C', 'S', 'C002', '2024-03-13 09:00:00.000')",
                           "Billing..sp_ZEVA_GetNewBSNum",
                           "Billing..sp_Zeva_UpdateBSNum 'P00000137', '00000201','C001'",
                           "Billing..sp_ZEVA_UpdateInvoice '00000201', 'JUAN', '', 'C001','O', 1500 , 'EMP01', '0', ''"}
            << "Billing..ZEVA_UpdateChargeslipAccount 'ZPO1', 'C001'"
            << "open statement '00000201' of C001 for 1,500.00, which it would then owe 1,300.00"
            << "SELECT AccountNum FROM Billing__tbbillopdailyout WHERE RefNum = 'ZPO1'";

        // --- statement numbers: the counter has issued up to 200.
        QTest::newRow("statement number with a quote")
            << QStringList{} << "Billing..sp_Zeva_UpdateBSNum '2300184', '00''01', 'C001'"
            << "not a statement number the counter has issued" << statements;
        QTest::newRow("statement number of 10,000 characters")
            << QStringList{}
            << QStringLiteral("Billing..sp_Zeva_UpdateBSNum '2300184', '%1', 'C001'").arg(QString(10000, u'7'))
            << "not a statement number the counter has issued" << statements;
        QTest::newRow("statement number ahead of the counter")
            << QStringList{} << "Billing..sp_Zeva_UpdateBSNum '2300184', '00000201', 'C001'"
            << "not a statement number the counter has issued" << statements;
        // 200 written short is statement 00000200, issued to C001 already.
        QTest::newRow("issued statement number written short")
            << QStringList{} << "Billing..sp_Zeva_UpdateBSNum '2300184', '200', 'C001'"
            << "statement '00000200' is already issued" << statements;
        QTest::newRow("statement number of another series")
            << QStringList{} << "Billing..sp_Zeva_UpdateBSNum '2300184', '00000001', 'C001', 'IPD'"
            << "not a statement number the counter has issued" << statements;

        // --- the invoice's beginning balance: whole cents, never negative.
        const QStringList stamp201{"Billing..sp_ZEVA_GetNewBSNum",
                                   "Billing..sp_Zeva_UpdateBSNum '2300184', '00000201','C001'"};
        const QString headers = QStringLiteral("SELECT count(*) FROM Billing__tbZevaInvoiceMaster");
        QTest::newRow("beginning balance of a tenth of a cent")
            << stamp201
            << "Billing..sp_ZEVA_UpdateInvoice '00000201', 'ANA', '', 'C001','I', 1000 , 'EMP01', '0.001', '01/31/2024'"
            << "finer than a cent" << headers;
        QTest::newRow("negative beginning balance")
            << stamp201
            << "Billing..sp_ZEVA_UpdateInvoice '00000201', 'ANA', '', 'C001','I', 1000 , 'EMP01', '-500', '01/31/2024'"
            << "is negative" << headers;

        // --- refund lines tie to their stored voucher, once and to the cent, in every writer.
        QTest::newRow("refund of an unknown voucher, out-patient posting")
            << QStringList{}
            << "Billing..sp_Billing_Post_Outpatient_Charges 'P00000136', 'R00000099', 'RV', '', '1', '500', 'D', 'EMP01'"
            << "refund voucher 'R00000099' is not on file" << balance;
        QTest::newRow("refund of an unknown voucher, discount posting")
            << QStringList{}
            << "Billing..sp_ZEVA_SaveCharges_Discount 'O', 'P00000136', '1002', 'R00000099', 'RV', '', '1', "
               "'500', 'EMP01', '', 'C', '', ''"
            << "refund voucher 'R00000099' is not on file" << balance;
        QTest::newRow("second refund of a posted voucher, discount posting")
            << QStringList{"BILLING..sp_ZEVA_SaveCharges  'O', 'P00000136' ,  '1002', 'R00000005', 'RV' ,  '', "
                           "'1', 15000, 'EMP01', '',  'D', '', '', 'PERSONAL'"}
            << "Billing..sp_ZEVA_SaveCharges_Discount 'O', 'P00000136', '1002', 'R00000005', 'RV', '', '1', "
               "'15000', 'EMP01', '', 'C', '', ''"
            << "is already posted" << balance;
        // The voucher's line moved with its consultation into admission
        // 2300184: it is posted still, wherever its line now stands.
        QTest::newRow("second refund of a voucher whose line moved")
            << QStringList{"BILLING..sp_ZEVA_SaveCharges  'O', 'P00000136' ,  '1002', 'R00000005', 'RV' ,  '', "
                           "'1', 15000, 'EMP01', '',  'D', '', '', 'PERSONAL'",
                           "Billing..sp_BILLING_Consolidate '2300184', 'P00000136', '1002', '0', 'EMP01'"}
            << "BILLING..sp_ZEVA_SaveCharges  'O', 'P00000136' ,  '1002', 'R00000005', 'RV' ,  '', '1', 15000, "
               "'EMP01', '',  'D', '', '', 'PERSONAL'"
            << "is already posted" << balance;
        // 15,000.005 would leave the visit owing half a cent.
        QTest::newRow("refund of half a cent more, out-patient posting")
            << QStringList{}
            << "Billing..sp_Billing_Post_Outpatient_Charges 'P00000136', 'R00000005', 'RV', '', '1', '15000.005', "
               "'D', 'EMP01'"
            << "finer than a cent" << balance;
        QTest::newRow("'99' line under a reference that is no voucher")
            << QStringList{}
            << "BILLING..sp_ZEVA_SaveCharges  'O', 'P00000136' ,  '1002', 'OR77', '99' ,  '', '1', 500, 'EMP01', '',  "
               "'D', '', '', 'PERSONAL'"
            << "refund voucher 'OR77' is not on file" << balance;

        // --- salary deductions: the same bounds in any writer and entry type.
        // A debit of -100,000 takes 100,000 off a hospital bill of 58,640.
        QTest::newRow("SD debit of -100,000")
            << QStringList{}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'SD1', 'SD', '', '1', '-100000', 'EMP01', '', 'D', ''"
            << "the deduction 100000 is more than the 58640 left of the hospital bill" << balance;
        QTest::newRow("SD cancellation under a reference that holds nothing")
            << QStringList{}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'SD9', 'SD', '', '1', '-500', 'EMP01', '', 'C', ''"
            << "the cancellation of 500 is more than the 0 posted on that line" << balance;
        QTest::newRow("SF of 999,999 on a fee of 16,000")
            << QStringList{}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'SF1', 'SF', 'D01', '1', '999999', 'EMP01', '', 'P', ''"
            << "the deduction 999999 is more than the 16000 left of doctor D01's fee" << balance;
        QTest::newRow("SD of a tenth of a cent")
            << QStringList{}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'SD1', 'SD', '', '1', '0.001', 'EMP01', '', 'C', ''"
            << "the amount 0.001 of the 'SD' line under 'SD1' on admission '5001' is finer than a cent" << balance;

        // --- whole cents: one rule in the one guarded insert, whichever
        // procedure posts the line (a half cent would stay owing for good).
        const auto halfCent = [](const char *code, const char *ref, const char *visit, const char *amount) {
            return QStringLiteral("the amount %1 of the '%2' line under '%3' on admission '%4' is finer than a cent")
                .arg(QLatin1String(amount), QLatin1String(code), QLatin1String(ref), QLatin1String(visit));
        };
        QTest::newRow("half cent, charge entry")
            << QStringList{} << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C9', 'LB', '', '1', '10.005', 'EMP01', '', 'D', ''"
            << halfCent("LB", "C9", "5001", "10.005") << balance;
        // A stored line holding part of a cent (333.335 under C10, laboratory,
        // no item) makes whole only a line of its own reference, code and
        // item: -0.005 under C11, or under C10 for the item CBC, would stand
        // at -0.005 on its own (333.335 - 0.005 = 333.33 is whole only
        // across the two).
        const QString storedFraction = QStringLiteral(
            "INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, "
            "LGRP, AccountNum, TransDate) VALUES ('5001', '1002', 'C10', 'LB', '', 1, 333.335, 'D', 'H', 'PERSONAL', "
            "'2024-04-02 10:00:00.000')");
        QTest::newRow("half cent under another reference than the stored fraction's")
            << QStringList{storedFraction}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C11', 'LB', '', '1', '-0.005', 'EMP01', '', 'D', ''"
            << "of the 'LB' line under 'C11' on admission '5001' is finer than a cent" << balance;
        QTest::newRow("half cent for another item than the stored fraction's")
            << QStringList{storedFraction}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C10', 'LB', 'CBC', '1', '-0.005', 'EMP01', '', 'D', ''"
            << "of the 'LB' line under 'C10' on admission '5001' is finer than a cent" << balance;
        QTest::newRow("half cent, charge entry's discount code")
            << QStringList{} << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'DS9', 'SC', '', '1', '10.005', 'EMP01', '', 'C', ''"
            << halfCent("SC", "DS9", "5001", "10.005") << balance;
        QTest::newRow("half cent, discount posting")
            << QStringList{}
            << "Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS9', 'SC', '', '1', '10.005', 'EMP01', '', "
               "'C', '', ''"
            << halfCent("SC", "DS9", "5001", "10.005") << balance;
        // Beside a stored 10.007 (an older system's), a credit of 0.003
        // leaves the line's net 10.007 - 0.003 = 10.004, part of a cent
        // (read by the amounts alone, 10.007 + 0.003 = 10.010 looked whole).
        QTest::newRow("credit of part of a cent beside a stored part of a cent")
            << QStringList{"INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                           "Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('5001', '1002', 'C12', 'LB', '', 1, "
                           "10.007, 'D', 'H', 'PERSONAL', '2024-04-02 10:00:00.000')"}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C12', 'LB', '', '1', '0.003', 'EMP01', '', 'C', ''"
            << halfCent("LB", "C12", "5001", "0.003") << balance;
        QTest::newRow("half cent, doctor's VAT line")
            << QStringList{}
            << "BILLING..sp_ZEVA_SaveDoctor_Vat 'I', '5001', '1002', 'C3', 'VT', 'D01', '1', '0.005', 'EMP01', '', 'P', "
               "'', ''"
            << halfCent("VT", "C3", "5001", "0.005") << "SELECT count(*) FROM Billing__tbbilldailybill";
        QTest::newRow("half cent, out-patient posting")
            << QStringList{} << "Billing..sp_Billing_Post_Outpatient_Charges 'P00000136', 'C8', 'LB', '', '1', '0.005', 'D', 'EMP01'"
            << halfCent("LB", "C8", "P00000136", "0.005") << balance;
        QTest::newRow("half cent, in-patient posting")
            << QStringList{} << "Billing..sp_Billing_Post_Charges '5001', 'C8', 'LB', '', 1, '10.005', 'D', 'W1', 'EMP01'"
            << halfCent("LB", "C8", "5001", "10.005") << balance;
        QTest::newRow("half cent, dated in-patient posting")
            << QStringList{}
            << "Billing..sp_Billing_Post_Charges_Specific_Date '5001', 'C8', 'LB', '', 1, '10.005', 'D', 'W1', 'EMP01', "
               "'04/05/2024'"
            << halfCent("LB", "C8", "5001", "10.005") << balance;
        QTest::newRow("half cent, room and board")
            << QStringList{} << "Billing..sp_Billing_Post_Room_And_Board_Auto '5001', 'EMP01', 1500.005, 'R1', '04/02/2024'"
            << halfCent("RM", "RB20240402", "5001", "1,500.005") << balance;
        QTest::newRow("half cent, PhilHealth deduction")
            << QStringList{} << "Billing..sp_Billing_Insert_Medicare_Payment '5001', '100.005', 'PX9'"
            << halfCent("PX", "PX9", "5001", "100.005") << balance;
        QTest::newRow("half cent, salary deduction")
            << QStringList{}
            << "BILLING..sp_ZEVA_SaveSalaryDeduction '04/05/2024', 'I', '5001', '', 'SD9', 'SD', '', '1', '0.005', "
               "'EMP01', '', 'C', ''"
            << halfCent("SD", "SD9", "5001", "0.005") << balance;
        // The working rows of a batch are written elsewhere; their lines
        // meet the rule when they are posted.
        QTest::newRow("half cent, doctors' salary deductions of a batch")
            << QStringList{"INSERT INTO Billing..tbZevaWorkProfDeduction (EmployeeID, IDNum, ItemID, DoctorName, MD, "
                           "Deduction) VALUES ('EMP01', '5001', 'D01', 'SANTOS, ANA', 16000, 100.005)"}
            << "Billing..ZEVA_SaveProfSalaryDeduction 'EMP01'" << halfCent("SF", "", "5001", "100.005") << balance;
        QTest::newRow("half cent, doctors' fees of a batch allocation")
            << QStringList{"INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, "
                           "Status) VALUES ('OR60', '04/05/2024', 10000, 'PERSONAL', 'OR', '')",
                           "INSERT INTO Billing..tbZevaWorkBatchPayment (EmployeeID, AccountNum, HospNum, IDNum, "
                           "PatientType, PxName, HospFee, MedFee, FP, FD, ProfTax) VALUES ('EMP01', 'PERSONAL', "
                           "'1002', '5001', 'I', 'REYES, MARIA', 0, 16000, 100.005, 0, 0)",
                           "INSERT INTO Billing..tbZevaWorkBatchDoctor (EmployeeID, IDNum, ItemID, DoctorName, MedFee, "
                           "FP, FD, DiscPer, WTPer, ProfTax, NetAmount) VALUES ('EMP01', '5001', 'D01', 'SANTOS, "
                           "ANA', 16000, 100.005, 0, 0, 0, 0, 0)"}
            << "Billing..BatchAllocationSaveProf 'EMP01', 'OR60', 'I'" << halfCent("FP", "OR60", "5001", "100.005")
            << balance;
        // The allocation refuses it itself, in the words of its boxes.
        QTest::newRow("half cent, payment allocation")
            << QStringList{"INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, "
                           "Status) VALUES ('OR61', '04/05/2024', 10000, 'C001', 'CP', '')"}
            << "Billing..sp_ZEVA_SaveAllocatedCharges 'I', '2300184', '1002', 'CP', '100.005', 'EMP01', 'H', '', 'H', "
               "'', 'AR', '', 'OR61', '0', 'C001', '', 0, 0, 0, '04/05/2024'"
            << "is finer than a cent" << balance;
        // The split's shares are what its statements ask: 64,639.995 +
        // 10,000.005 = 74,640.00 divides the bill, a half cent apart.
        QTest::newRow("split share finer than a cent")
            << QStringList{}
            << "Billing..sp_ZEVA_MultipleCompany '5001', 'PERSONAL', 'C002', '', '', '', '', 64639.995, 10000.005, 0, "
               "0, 0, 0, 'EMP01', 48639.995, 10000.005, 0, 0, 0, 0, 16000, 0, 0, 0, 0, 0"
            << "the share 64,639.995 of account 'PERSONAL' is finer than a cent; nothing was saved"
            << "SELECT count(*) FROM Billing__tbZevaMultipleCompanyMaster";

        // The fee shares are checked alone too: every share and hospital-bill
        // share whole (64,640.00 and 10,000.00; 48,640.00 and 10,000.00,
        // within the 58,640.00 hospital bill), PERSONAL's fee share
        // 15,999.995 (within the 16,000.00 of fees) the only one finer.
        QTest::newRow("split's fee share finer than a cent")
            << QStringList{}
            << "Billing..sp_ZEVA_MultipleCompany '5001', 'PERSONAL', 'C002', '', '', '', '', 64640, 10000, 0, "
               "0, 0, 0, 'EMP01', 48640, 10000, 0, 0, 0, 0, 15999.995, 0, 0, 0, 0, 0"
            << "the fee share 15,999.995 of account 'PERSONAL' is finer than a cent; nothing was saved"
            << "SELECT count(*) FROM Billing__tbZevaMultipleCompanyMaster";

        // --- discounts: one open reference per type.
        QTest::newRow("discount under a second reference of the type")
            << QStringList{"Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS1', 'SC', '', '1', "
                           "'3295', 'EMP01', '', 'C', '', ''"}
            << "Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS2', 'SC', '', '1', '3295', 'EMP01', "
               "'', 'C', '', ''"
            << "discount reference 'DS1' still holds a discount of type SC" << balance;

        // Charge entry posting the discount's revenue code under a second
        // reference is the same second reference.
        QTest::newRow("discount under a second reference, charge entry")
            << QStringList{"Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS1', 'SC', '', '1', "
                           "'3295', 'EMP01', '', 'C', '', ''"}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'DS2', 'SC', '', '1', '3295', 'EMP01', '', 'C', ''"
            << "discount reference 'DS1' still holds a discount of type SC" << balance;

        // Under its own reference too a type holds one line: a further SC
        // 100.00 under DS1 beside its 3,295.00 would leave the SC lines at
        // 3,395.00, not the 3,295.00 computed (take it back first).
        QTest::newRow("second discount line of the type under the same reference, discount posting")
            << QStringList{"Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS1', 'SC', '', '1', "
                           "'3295', 'EMP01', '', 'C', '', ''"}
            << "Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS1', 'SC', '', '1', '100', 'EMP01', "
               "'', 'C', '', ''"
            << "discount reference 'DS1' already holds 3,295.00 of type SC on admission '5001'; take it back before "
               "posting a further 100.00 under it"
            << balance;
        QTest::newRow("second discount line of the type under the same reference, charge entry")
            << QStringList{"Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS1', 'SC', '', '1', "
                           "'3295', 'EMP01', '', 'C', '', ''"}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'DS1', 'SC', '', '1', '100', 'EMP01', '', 'C', ''"
            << "discount reference 'DS1' already holds 3,295.00 of type SC" << balance;

        // A debit of SC 50.00 under DS1 beside its 3,295.00 would leave the
        // type's lines at 3,295.00 - 50.00 = 3,245.00, unlike the 3,295.00
        // computed and saved, and no save could take the type back whole.
        QTest::newRow("debit of the discount type under its open reference, charge entry")
            << QStringList{"Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS1', 'SC', '', '1', "
                           "'3295', 'EMP01', '', 'C', '', ''"}
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'DS1', 'SC', '', '1', '50', 'EMP01', '', 'D', ''"
            << "discount reference 'DS1' holds 3,295.00 of type SC on admission '5001'; a debit of 50.00 under it"
            << balance;

        // A doctors' line ('FD') is of the type its reference was saved
        // under: DS1's details say SC, so a doctors' discount under DS2, also
        // saved as SC, is a second reference of SC while DS1 holds 500.00.
        const QStringList savedAsSc{
            "Billing..sp_BILLING_SaveDiscountDetails_New '5001', 'SC', 'MEDICAL FEE', 500, 16000, 'DS1', 0, 'MD', "
            "'PERSONAL', ''",
            "Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS1', 'FD', 'D01', '1', '500', 'EMP01', '', "
            "'P', '', ''",
            "Billing..sp_BILLING_SaveDiscountDetails_New '5001', 'SC', 'MEDICAL FEE', 500, 16000, 'DS2', 0, 'MD', "
            "'PERSONAL', ''"};
        QTest::newRow("doctors' discount under a second reference of the type")
            << savedAsSc
            << "Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS2', 'FD', 'D01', '1', '500', 'EMP01', '', "
               "'P', '', ''"
            << "discount reference 'DS1' still holds a discount of type SC" << balance;
        // DS1 holds only its doctors' line: the hospital discount of SC under
        // DS2 is still a second reference of the type.
        QTest::newRow("discount beside a reference holding the type's doctors' line")
            << savedAsSc
            << "Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS2', 'SC', '', '1', '3295', 'EMP01', '', "
               "'C', '', ''"
            << "discount reference 'DS1' still holds a discount of type SC" << balance;
        // DS1's saved details are all that make its doctors' line one of SC:
        // deleted while the 500.00 stands, a doctors' discount under a new
        // reference would go through beside it and the next save would not
        // find DS1 to take back.
        QTest::newRow("saved details of a reference still holding its doctors' line")
            << savedAsSc.mid(0, 2) << "Billing..sp_BILLING_DeleteExistingDiscountDetails '5001', 'SC'"
            << "discount reference 'DS1' still holds doctors' discounts of type SC"
            << "SELECT DiscountRefNum, DiscountCode FROM Billing__tbBillDiscountDetails";

        // --- charge lines no window makes: each window sends a code of the
        // revenue file, a figure as its amount, a count of units that is
        // not negative beside a charge, and codes and numbers of a few
        // dozen characters (50 at most). Each is refused whatever side the
        // line is sent on: a debit ('D'), a credit ('C'), a doctor's line
        // ('P') or none (the code's own side), as a refusal on one side
        // only would post a credit under an unknown code and lower the
        // balance.
        const auto charge = [](const QString &side, const QString &ref, const QString &code, const QString &item,
                               const QString &quantity, const QString &amount) {
            return QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', '%1', '%2', '%3', '%4', %5, 'EMP01', "
                                  "'', '%6', ''")
                .arg(ref, code, item, quantity, amount, side);
        };
        for (const QString &side : {QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("P"), QString()}) {
            const QString on = side.isEmpty() ? QStringLiteral(" (no side)") : QStringLiteral(" (side %1)").arg(side);
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QLatin1String(name) + on)); };
            const auto line = [&](const QString &ref, const QString &code, const QString &item,
                                  const QString &quantity, const QString &amount) {
                return charge(side, ref, code, item, quantity, amount);
            };
            row("revenue code not on file")
                << QStringList{} << line("C9", "NOSUCHREV", "", "1", "100")
                << "the revenue code 'NOSUCHREV' is not on file" << balance;
            // A doctor's code is no revenue code: D01 is on file as a doctor.
            row("doctor's code sent as the revenue code")
                << QStringList{} << line("C9", "D01", "D01", "1", "100")
                << "the revenue code 'D01' is not on file" << balance;
            row("revenue code empty")
                << QStringList{} << line("C9", "", "", "1", "100") << "the revenue code is empty" << balance;
            row("revenue code blank")
                << QStringList{} << line("C9", "   ", "", "1", "100") << "the revenue code is empty" << balance;
            row("visit not on file")
                << QStringList{} << line("C9", "LB", "", "1", "100").replace(QLatin1String("'5001'"),
                                                                           QLatin1String("'NOSUCHVISIT'"))
                << "Unknown admission number 'NOSUCHVISIT'" << balance;
            row("negative quantity beside a positive amount")
                << QStringList{} << line("C9", "LB", "", "-5", "100")
                << "the quantity -5 is negative while the amount 100.00 is not" << balance;
            // The smallest count below zero, beside the smallest charge.
            row("quantity a ten-thousandth below zero beside a cent")
                << QStringList{} << line("C9", "LB", "", "-0.0001", "0.01")
                << "the quantity -0.0001 is negative while the amount 0.01 is not" << balance;
            row("amount NULL")
                << QStringList{} << line("C9", "LB", "", "1", "NULL") << "the line has no amount (empty or NULL)"
                << balance;
            row("amount empty")
                << QStringList{} << line("C9", "LB", "", "1", "''") << "the line has no amount (empty or NULL)"
                << balance;
            row("amount blank")
                << QStringList{} << line("C9", "LB", "", "1", "'   '") << "the line has no amount (empty or NULL)"
                << balance;
            row("document number of 10,000 characters")
                << QStringList{} << line(QString(10000, u'C'), "LB", "", "1", "100")
                << "the document number 'CCCCCCCCCCCCCCCCCCCC...' is 10000 characters long; it holds at most 50"
                << balance;
            // One past the most a window sends.
            row("document number of 51 characters")
                << QStringList{} << line(QString(51, u'C'), "LB", "", "1", "100")
                << "the document number 'CCCCCCCCCCCCCCCCCCCC...' is 51 characters long; it holds at most 50"
                << balance;
            row("item code of 10,000 characters")
                << QStringList{} << line("C9", "LB", QString(10000, u'I'), "1", "100")
                << "the item code 'IIIIIIIIIIIIIIIIIIII...' is 10000 characters long" << balance;
            row("revenue code of 10,000 characters")
                << QStringList{} << line("C9", QString(10000, u'L'), "", "1", "100")
                << "the revenue code 'LLLLLLLLLLLLLLLLLLLL...' is 10000 characters long" << balance;
            row("account of 10,000 characters")
                << QStringList{} << line("C9", "LB", "", "1", "100") + QStringLiteral(", '', '%1'").arg(QString(10000, u'A'))
                << "the account 'AAAAAAAAAAAAAAAAAAAA...' is 10000 characters long" << balance;
            row("charge line by a user not on file")
                << QStringList{} << line("C9", "LB", "", "1", "100").replace(QLatin1String("'EMP01'"),
                                                                           QLatin1String("'NOBODY'"))
                << "user 'NOBODY' is not on file" << balance;
            row("charge line with no user")
                << QStringList{} << line("C9", "LB", "", "1", "100").replace(QLatin1String("'EMP01'"),
                                                                           QLatin1String("''"))
                << "no user was given" << balance;
        }
        QTest::newRow("entry type neither D, C nor P")
            << QStringList{} << charge("X", "C9", "LB", "", "1", "100") << "entry type 'X' is not D, C or P"
            << balance;

        // --- a payer of a split visit is allocated at most what it still
        // owes of its share, on the allocation window's road and the batch's.
        // 2300184: C001 700.00, C002 300.00 of 1,000.00.
        QTest::newRow("allocation a cent past the secondary payer's share")
            << splitOf2300184() << allocateOn2300184("C002", "300.01")
            << "OR number 'OR63' would take 0.01 more than the open hospital bill that account 'C002' owes on "
               "admission '2300184'"
            << balance;
        QTest::newRow("allocation a cent past the primary payer's share")
            << splitOf2300184() << allocateOn2300184("C001", "700.01")
            << "OR number 'OR63' would take 0.01 more than the open hospital bill that account 'C001' owes on "
               "admission '2300184'"
            << balance;
        // C002 paid 100.00 of its 300.00 elsewhere: 200.00 is open, 200.01 is not.
        QTest::newRow("allocation past what the payer still owes after a payment")
            << splitOf2300184() + QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '2300184', '1002', 'OR9', 'CP', '', "
                                              "'1', 100, 'EMP01', '', 'C', '', '', 'C002'"}
            << allocateOn2300184("C002", "200.01")
            << "OR number 'OR63' would take 0.01 more than the open hospital bill that account 'C002' owes" << balance;
        QTest::newRow("allocation for an account outside the split")
            << splitOf2300184() << allocateOn2300184("C003", "1")
            << "account 'C003' is not a payer of admission '2300184'" << balance;
        // The batch: the working row was loaded with C002's 300.00 open and
        // the payment posted within it; a payment of 100.00 by C002 since
        // leaves the share overdrawn by 100.00 when the batch closes.
        QTest::newRow("batch closing on a payer's share overdrawn since loading")
            << splitOf2300184()
                   + QStringList{allocateOn2300184("C002", "300"),
                                 "BILLING..sp_ZEVA_SaveCharges 'I', '2300184', '1002', 'OR9', 'CP', '', '1', 100, "
                                 "'EMP01', '', 'C', '', '', 'C002'",
                                 "INSERT INTO Billing..tbZevaWorkBatchPayment (EmployeeID, AccountNum, HospNum, IDNum, "
                                 "PatientType, PxName, HospFee, MedFee, FP, FD, ProfTax) VALUES ('EMP01', 'C002', "
                                 "'1002', '2300184', 'I', 'REYES, MARIA', 300, 0, 0, 0, 0)"}
            << "Billing..BatchAllocationSaveProf 'EMP01', 'OR63', 'I'"
            << "OR number 'OR63' would take 100 more than the open hospital bill that account 'C002' owes on "
               "admission '2300184'"
            << "SELECT count(*) FROM Billing__tbZevaWorkBatchPayment";

        // --- writers naming a visit, a receipt or a payer that is not there.
        const QString lateLog = QStringLiteral("SELECT count(*) FROM Billing__tbZevaLateChargesLog");
        QTest::newRow("late-charges log of an empty visit")
            << QStringList{} << "Billing..Zeva_Save_LateChargesLog '', 'EMP01', 'OPEN'"
            << "the admission number is empty" << lateLog;
        QTest::newRow("late-charges log of a visit not on file")
            << QStringList{} << "Billing..Zeva_Save_LateChargesLog 'NOSUCHVISIT', 'EMP01', 'OPEN'"
            << "Unknown admission number 'NOSUCHVISIT'" << lateLog;
        QTest::newRow("statement footer of a visit not on file")
            << QStringList{} << "Billing..sp_ZEVA_UpdateFooterNew 'NOSUCHVISIT','PAY WITHIN 30 DAYS','EMP01','1'"
            << "Unknown admission number 'NOSUCHVISIT'" << "SELECT count(*) FROM Billing__tbZevaSOAFooter";
        QTest::newRow("posting date of a receipt not on file")
            << QStringList{} << "Billing..sp_Zeva_InsertARTransdate 'NOSUCHOR', '04/05/2024'"
            << "OR number 'NOSUCHOR' does not exist" << "SELECT count(*) FROM Billing__tbZEVAARTransdate";
        const QString batchRows = QStringLiteral(
            "SELECT (SELECT count(*) FROM Billing__tbZevaWorkBatchPayment) || '|' || "
            "(SELECT count(*) FROM Billing__tbZevaWorkBatchDoctor)");
        QTest::newRow("batch rows of statement 00000200 for another payer")
            << QStringList{} << "Billing..ZEVA_DumpBatchInvoicePayment '00000200', 'C002', 'EMP01'"
            << "account 'C002' is not the account of invoice '00000200' ('C001')" << batchRows;
        QTest::newRow("batch rows of statement 00000200 for an account not on file")
            << QStringList{} << QStringLiteral("Billing..ZEVA_DumpBatchInvoicePayment '00000200', '%1', 'EMP01'")
                                    .arg(QString(300, u'Z'))
            << "is not the account of invoice '00000200' ('C001')" << batchRows;

        // --- texts and users.
        QTest::newRow("NUL inside a text argument")
            << QStringList{} << QStringLiteral("Billing..sp_ZEVA_UpdateRemarks '5001', 'PAID%1IN FULL', ''").arg(QChar(0))
            << "holds a NUL character"
            << "SELECT coalesce(CIRemarks, 'none') FROM Billing__tbZevaMaster WHERE IDNum = '5001'";
        QTest::newRow("unknown user posting aging data")
            << QStringList{}
            << QStringLiteral("Billing..ZEVA_SavePostedSummaryLog '01/31/2024', 'C001', '02/01/2024', 100, '%1', "
                              "100, 0, 0, 0, 0, '', ''")
                   .arg(QString(10000, u'X'))
            << "is not on file" << "SELECT count(*) FROM Billing__tbZevaPostedSummaryLog";
        // Every store of who did it names a user on file: the ledger line,
        // the receivable record, the voucher, the invoice.
        const QString clerk = QStringLiteral("SELECT coalesce(ARClerk, 'none') FROM Billing__tbZevaMaster WHERE IDNum = '5001'");
        QTest::newRow("discount posted by a user not on file")
            << QStringList{}
            << "Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS1', 'SC', '', '1', '3295', 'NOBODY', '', "
               "'C', '', ''"
            << "user 'NOBODY' is not on file" << balance;
        QTest::newRow("receivable record refreshed by a user not on file")
            << QStringList{} << "Billing..spZeva_UpdateReceivableInfo '5001', NULL, 'NOBODY'"
            << "user 'NOBODY' is not on file" << clerk;
        QTest::newRow("receivable record saved by a user not on file")
            << QStringList{}
            << "Billing..sp_Zeva_ManualPosting '1002', '5001', '04/05/2024', '04/05/2024', 'PERSONAL', '05/05/2024', "
               "'', '', '', '', '', 'NOBODY', '04/01/2024', '40'"
            << "user 'NOBODY' is not on file"
            << "SELECT count(*) FROM Billing__tbZevaMaster WHERE IDNum = '5001' AND DcrDate IS NULL";
        QTest::newRow("refund voucher by a user not on file")
            << QStringList{}
            << "Billing..sp_Billing_Save_Refund_Voucher 'R00000006', 'P00000136', '1002', 500, 'A', '', 'PERSONAL', 0, "
               "'JUAN', 'SELF', 'NOBODY'"
            << "user 'NOBODY' is not on file" << "SELECT count(*) FROM Billing__tbBillRefundVoucher";
        QTest::newRow("invoice by a user not on file")
            << stamp201
            << "Billing..sp_ZEVA_UpdateInvoice '00000201', 'ANA', '', 'C001','I', 1000 , 'NOBODY', '0', '01/31/2024'"
            << "user 'NOBODY' is not on file" << headers;
        QTest::newRow("unknown user running the rentals")
            << QStringList{} << "Billing..sp_Cash_RentalCharging '01/31/2024', 'NOBODY'"
            << "user 'NOBODY' is not on file" << "SELECT count(*) FROM Billing__tbBillRentalAssessLog";
    }
    void refusedAndNothingChanged()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, command);
        QFETCH(QString, message);
        QFETCH(QString, probe);
        for (const QString &s : setup)
            m_db.run(s);
        auto read = [&] { return probe == u"balances" ? balances() : this->probe(probe); };
        const QString before = read();
        const QString error = m_db.errorOf(command);
        QVERIFY2(error.contains(message), qPrintable(error.left(300)));
        QCOMPARE(read(), before);
    }

    // What the windows do send goes through: a count of units a clerk may
    // type (a thousandth, none), a take-back counted negative beside its
    // negative amount, codes and numbers of 50 characters, the batch rows
    // for the invoice's own payer however spelt, each writer of a visit or
    // receipt on file. PROBE reads what the command stored.
    void windowsLinesGoThrough_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("stored");
        const QString c9 = QStringLiteral("line C9");
        // The ledger group is the revenue file's: 'H' for LB, 'D' for SC.
        QTest::newRow("a thousandth of a unit")
            << QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C9', 'LB', '', '0.001', '0.50', 'EMP01', "
                           "'', 'D', ''"}
            << c9 << "0.0010|0.5000|H";
        QTest::newRow("no unit, amount typed")
            << QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C9', 'LB', '', '0', '150', 'EMP01', "
                           "'', 'D', ''"}
            << c9 << "0.0000|150.0000|H";
        QTest::newRow("take-back counted negative")
            << QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C9', 'LB', '', '2', '200', 'EMP01', "
                           "'', 'D', ''",
                           "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C9', 'LB', '', '-2', '-200', 'EMP01', "
                           "'', 'D', ''"}
            << c9 << "-2.0000|-200.0000|H";
        const QString fifty(50, u'C');
        QTest::newRow("document number of 50 characters")
            << QStringList{QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', '%1', 'SC', '', '1', '100', "
                                          "'EMP01', '', 'C', ''")
                               .arg(fifty)}
            << QStringLiteral("SELECT length(RefNum) || '|' || LGRP FROM Billing__tbbilldailybill WHERE RevenueID = "
                              "'SC'")
            << "50|D";
        // Each payer of 2300184 takes its whole share and no more is open:
        // C001 700.00 and C002 300.00 leave 1,000.00 - 1,000.00 = 0.00.
        QTest::newRow("each payer allocated its whole share")
            << splitOf2300184() + QStringList{allocateOn2300184("C002", "300.00"), allocateOn2300184("C001", "700")}
            << "SELECT CAST(sum(Amount) * 100 AS INTEGER) FROM Billing__tbbilldailybill WHERE IDNum = '2300184' "
               "AND RefNum = 'OR63'"
            << "100000";
        // Receipt OR64 of C001 pays 100.00 on 2300185, then 100.00 on
        // 2300183; the account-side record counters the line posted last:
        // 2300183's payment (CP), not 2300185's.
        QTest::newRow("the account-side record counters the line posted last")
            << QStringList{"INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, "
                           "Status) VALUES ('OR64', '04/05/2024', 5000, 'C001', 'OR', '')",
                           "Billing..sp_ZEVA_SaveAllocatedCharges 'I', '2300185', '1002', 'CP', '100', 'EMP01', 'C', "
                           "'HM801', 'H', 'P', 'AR', 'C001', 'OR64', '5000', 'C001', '', 0, 0, 0, '04/05/2024'",
                           "Billing..sp_ZEVA_SaveAllocatedCharges 'I', '2300183', '1001', 'CP', '100', 'EMP01', 'C', "
                           "'HM801', 'H', 'P', 'AR', 'C001', 'OR64', '64530', 'C001', '', 0, 0, 0, '04/05/2024'",
                           "Billing..sp_ZEVA_SaveAllocatedCharges 'I', '2300183', '1001', 'AI', '200', 'EMP01', 'C', "
                           "'HM801', 'H', 'P', 'AR', 'C001', 'OR64', '64530', 'C001', '', 0, 0, 0, '04/05/2024'"}
            << "SELECT IDNum || '|' || Kind FROM Billing__tbZevaAllocation WHERE ORNumber = 'OR64'"
            << "2300183|CP";
        QTest::newRow("batch rows for the invoice's payer in small letters")
            << QStringList{"Billing..ZEVA_DumpBatchInvoicePayment '00000200', 'c001', 'EMP01'"}
            << "SELECT IDNum FROM Billing__tbZevaWorkBatchPayment" << "2300183";
        QTest::newRow("late-charges log, footer and posting date on file")
            << QStringList{"Billing..Zeva_Save_LateChargesLog '5001', 'EMP01', 'OPEN'",
                           "Billing..sp_ZEVA_UpdateFooterNew '5001','PAY WITHIN 30 DAYS','EMP01','1'",
                           "INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, "
                           "Status) VALUES ('OR62', '04/05/2024', 100, 'PERSONAL', 'OR', '')",
                           "Billing..sp_Zeva_InsertARTransdate 'OR62', '04/05/2024'"}
            << "SELECT (SELECT count(*) FROM Billing__tbZevaLateChargesLog WHERE IDNum = '5001') || '|' || "
               "(SELECT count(*) FROM Billing__tbZevaSOAFooter WHERE IDNum = '5001') || '|' || "
               "(SELECT count(*) FROM Billing__tbZEVAARTransdate WHERE refnum = 'OR62')"
            << "1|1|1";
    }
    void windowsLinesGoThrough()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, probe);
        QFETCH(QString, stored);
        for (const QString &c : commands)
            m_db.run(c);
        if (probe != u"line C9") {
            QCOMPARE(this->probe(probe), stored);
            return;
        }
        // The last line under C9, its quantity and amount to four places
        // whatever the engine prints.
        const srv::Rows rows = m_db->runQuery(QStringLiteral(
            "SELECT Quantity, Amount, LGRP FROM Billing__tbbilldailybill WHERE RefNum = 'C9' "
            "ORDER BY LineID DESC LIMIT 1")).rows;
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(srv::moneyFixed(srv::store::moneyFromColumn(rows[0][0]), 4) + u'|'
                     + srv::moneyFixed(srv::store::moneyFromColumn(rows[0][1]), 4) + u'|' + rows[0][2].toString(),
                 stored);
    }

    // A save takes the earlier reference back first (its SC line holds 0.00,
    // the reversal takes back its doctors' 500.00 with it); the details
    // then go.
    void detailsGoOnceTheirDoctorsLineIsTakenBack()
    {
        m_db.run(QStringLiteral("Billing..sp_BILLING_SaveDiscountDetails_New '5001', 'SC', 'MEDICAL FEE', 500, 16000, "
                                "'DS1', 0, 'MD', 'PERSONAL', ''"));
        m_db.run(QStringLiteral("Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS1', 'FD', 'D01', '1', "
                                "'500', 'EMP01', '', 'P', '', ''"));
        m_db.run(QStringLiteral("Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS1', 'SC', '', '-1', "
                                "'0', 'EMP01', '', 'C', '', ''"));
        m_db.run(QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails '5001', 'SC'"));
        QCOMPARE(probe(QStringLiteral("SELECT count(*) FROM Billing__tbBillDiscountDetails")), QStringLiteral("0"));
        // 58,640.00 + 16,000.00 - 500.00 + 500.00
        QCOMPARE(balanceOf(QStringLiteral("5001")), QStringLiteral("74640.0000"));
    }

    // Stored lines holding part of a cent (an older system's, or written by
    // hand) are taken back exactly, whichever writer takes them back: the
    // lines of the reference, code and item are whole cents again. 5001's
    // balance is 58,640.00 + 16,000.00 = 74,640.00 before the stored line
    // and after its take-back.
    void partsOfACentTakenBackExactly_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("takeBack");
        const QString line = QStringLiteral(
            "INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, "
            "LGRP, AccountNum, TransDate, PostingGroup) VALUES ('5001', '1002', %1, '2024-04-02 10:00:00.000', %2)");
        QTest::newRow("charge corrected")
            << line.arg("'C10', 'LB', '', 1, 333.325, 'D', 'H', 'PERSONAL'", "NULL")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C10', 'LB', '', '1', '-333.325', 'EMP01', '', 'D', ''";
        QTest::newRow("discount taken back")
            << line.arg("'D1', 'SC', '', 1, 100.005, 'C', 'D', 'PERSONAL'", "'DC'")
            << "Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'D1', 'SC', '', '-1', '-100.005', 'EMP01', "
               "'', 'C', '', ''";
        // A stored 10.001 debit taken back by a credit of 10.001: the net
        // is 10.001 - 10.001 = 0 (the amounts alone add to 20.002).
        QTest::newRow("debit taken back by a credit")
            << line.arg("'C11', 'LB', '', 1, 10.001, 'D', 'H', 'PERSONAL'", "NULL")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C11', 'LB', '', '1', '10.001', 'EMP01', '', 'C', ''";
        QTest::newRow("package reversed")
            << line.arg("'PK1', 'LB', '', 1, 50.005, 'D', 'H', 'PERSONAL'", "'PK'")
            << "Billing..spPre_SavePDeal_Reverse '5001', 'EMP01'";
    }
    void partsOfACentTakenBackExactly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, takeBack);
        m_db.run(stored);
        QVERIFY(balanceOf(QStringLiteral("5001")) != QStringLiteral("74640.0000"));
        m_db.run(takeBack);
        QCOMPARE(balanceOf(QStringLiteral("5001")), QStringLiteral("74640.0000"));
    }

    // An account code is matched without regard to the letter case; what is
    // stored on the visit row and the receivable record is the company
    // file's code, so the reports group the payer under one code.
    void accountStoredAsOnFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("stored");
        QTest::newRow("admission, lower case")
            << "Billing..sp_ZEVA_UpdateAccountNum '2300184', 'c002', 'EMP01'"
            << "SELECT p.AccountNum || '|' || z.AccountNum FROM Patient_Data__tbPatient p JOIN Billing__tbZevaMaster z "
               "ON z.IDNum = p.IDNum WHERE p.IDNum = '2300184'"
            << "C002|C002";
        QTest::newRow("consultation, mixed case")
            << "Billing..sp_ZEVA_UpdateAccountNum 'P00000137', 'Personal', 'EMP01'"
            << "SELECT p.accountnum || '|' || z.AccountNum FROM Patient_Data__tbOutPatient p JOIN Billing__tbZevaMaster z "
               "ON z.IDNum = p.IDNum WHERE p.IDNum = 'P00000137'"
            << "PERSONAL|PERSONAL";
    }
    void accountStoredAsOnFile()
    {
        QFETCH(QString, command);
        QFETCH(QString, probe);
        QFETCH(QString, stored);
        m_db.run(command);
        QCOMPARE(this->probe(probe), stored);
    }

    // The charge-slip account change moves live lines only: a line of the
    // slip in the archive (its visit settled and moved there) keeps its
    // account; the late line of the slip still live takes the new one.
    void chargeSlipMovesLiveLinesOnly()
    {
        m_db.run(QStringLiteral("INSERT INTO Billing..tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, "
                                "ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES (900001, '2300184', "
                                "'1002', 'C77', 'LB', '', 1, 700, 'D', 'H', 'C001', '2024-03-12 09:00:00.000')"));
        m_db.run(QStringLiteral("INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                "Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('2300184', '1002', 'C77', "
                                "'XR', '', 1, 300, 'D', 'H', 'C001', '2024-03-20 09:00:00.000')"));
        const srv::ResultSet updated =
            m_db.call(QStringLiteral("ZEVA_UpdateChargeslipAccount"), {QStringLiteral("C77"), QStringLiteral("PERSONAL")});
        QVERIFY(!updated.rows.empty());
        QCOMPARE(updated.rows.front().front().toLongLong(), 1);
        QCOMPARE(probe(QStringLiteral("SELECT AccountNum FROM Billing__tbbilldailybillOld WHERE RefNum = 'C77'")),
                 QStringLiteral("C001"));
        QCOMPARE(probe(QStringLiteral("SELECT AccountNum FROM Billing__tbbilldailybill WHERE RefNum = 'C77'")),
                 QStringLiteral("PERSONAL"));
    }

    // The payer change goes through once the statement is cancelled.
    void payerChangeAfterTheStatementIsCancelled()
    {
        m_db.run(QStringLiteral("Billing..sp_ZEVA_CancelInvoiceMaster '00000200'"));
        m_db.run(QStringLiteral("Billing..sp_ZEVA_UpdateAccountNum '2300183', 'C002', 'EMP01'"));
        QCOMPARE(probe(QStringLiteral("SELECT AccountNum FROM Billing__tbZevaMaster WHERE IDNum = '2300183'")),
                 QStringLiteral("C002"));
    }

    // What settles a statement goes through while it is open: a credit
    // posted under the billed account since the statement lowers what is
    // asked as much as what is owed, and a line that raises what the payer
    // owes takes nothing from it. BALANCE is 2300183's after the commands
    // (64,530.00 billed, less or plus the lines).
    void settlementsOfTheBilledPayerGoThrough_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("balance");
        // 64,530.00 - 1,000.00
        QTest::newRow("payment by the billed company")
            << QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'OR8', 'CP', '', '1', 1000, 'EMP01', "
                           "'', 'C', '', '', 'C001'"}
            << "63530.0000";
        // A statement already asking C001 for more than it owes (70,000.00
        // of 64,530.00, 5,470.00 beyond) still takes C001's payment: asked
        // 69,000.00, owed 63,530.00, no more beyond. 64,530.00 - 1,000.00
        QTest::newRow("payment by the billed company, statement asking more than owed")
            << QStringList{"UPDATE Billing..tbZevaInvoiceDetail SET Amount = 70000 WHERE InvoiceNumber = '00000200'",
                           "BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'OR8', 'CP', '', '1', 1000, 'EMP01', "
                           "'', 'C', '', '', 'C001'"}
            << "63530.0000";
        // 64,530.00 - 5,308.00
        QTest::newRow("discount under the billed account")
            << QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'DS1', 'SC', '', '1', 5308, 'EMP01', "
                           "'', 'C', '', '', 'C001'"}
            << "59222.0000";
        // 64,530.00 - 5,308.00 + 5,308.00 - 3,000.00: the take-back and the
        // new discount of a re-save, both under the billed account.
        QTest::newRow("discount saved again under the billed account")
            << QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'DS1', 'SC', '', '1', 5308, 'EMP01', "
                           "'', 'C', '', '', 'C001'",
                           "BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'DS1', 'SC', '', '-1', -5308, 'EMP01', "
                           "'', 'C', '', '', 'C001'",
                           "BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'DS2', 'SC', '', '1', 3000, 'EMP01', "
                           "'', 'C', '', '', 'C001'"}
            << "61530.0000";
        // 64,530.00 + 250.50: a charge under another account raises what C001 owes.
        QTest::newRow("charge under another account")
            << QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '2300183', '1001', 'C9', 'LB', '', '1', 250.5, 'EMP01', "
                           "'', 'D', '', '', 'C002'"}
            << "64780.5000";
    }
    void settlementsOfTheBilledPayerGoThrough()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, balance);
        for (const QString &c : commands)
            m_db.run(c);
        QCOMPARE(balanceOf(QStringLiteral("2300183")), balance);
    }

    // A stamp sent alone, without its header, bills nothing: the next issue
    // clears it and stamps the visit, and the cancellation of the number
    // clears it too.
    void stampWithoutItsHeaderIsCleared_data()
    {
        QTest::addColumn<QString>("clearedBy");
        QTest::addColumn<QString>("statement"); // what 2300184 is stamped with after
        QTest::newRow("the next issue") << "Billing..sp_Zeva_UpdateBSNum '2300184', '00000202','C001'"
                                        << "00000202";
        QTest::newRow("its cancellation") << "Billing..sp_ZEVA_CancelInvoiceMaster '00000201'" << "";
    }
    void stampWithoutItsHeaderIsCleared()
    {
        QFETCH(QString, clearedBy);
        QFETCH(QString, statement);
        m_db.run(QStringLiteral("Billing..sp_ZEVA_GetNewBSNum"));
        m_db.run(QStringLiteral("Billing..sp_Zeva_UpdateBSNum '2300184', '00000201','C001'"));
        m_db.run(QStringLiteral("Billing..sp_ZEVA_GetNewBSNum"));
        m_db.run(clearedBy);
        QCOMPARE(probe(QStringLiteral("SELECT InvoiceNumber FROM Billing__tbZevaInvoiceDetail WHERE IDNum = '2300184'")),
                 statement);
        QCOMPARE(probe(QStringLiteral("SELECT coalesce(BSNum, '') FROM Billing__tbZevaMaster WHERE IDNum = '2300184'")),
                 statement);
    }
};

QTEST_GUILESS_MAIN(TestWriterGuards)
#include "test_writer_guards.moc"
