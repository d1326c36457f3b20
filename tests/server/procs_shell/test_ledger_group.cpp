// The ledger group a posted line lands in, whichever procedure posts it: the
// revenue file's group for the side the file gives the code, else the group
// the procedure posts the code for, else the side's own; a code neither on
// file nor meant by its procedure is refused. One row per poster and case.

#include "server/Server.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// Admission 5001 of patient 1002 (PERSONAL, admitted 04/01/2024, still in):
// a hospital bill of 58,640.00 and a fee of 16,000.00 of doctor D01. The
// revenue file holds the usual codes; each row adds or changes its own.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES ('1002', 'REYES', 'MARIA');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('5001', '1002', 'PERSONAL', '2024-04-01 08:00:00.000', NULL);
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate, AccountStatus) VALUES
 ('5001', '1002', 'I', 'PERSONAL', '2024-04-01 08:00:00.000', NULL, '0');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, Status) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'A');
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D01', 'SANTOS', 'ANA');
INSERT INTO Build_File__tbCoRoom (RoomID, RoomRate, StationID, RoomType) VALUES ('R1', 1500, 'W1', 'PRIVATE');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('LB', 'LABORATORY', 'D', 'H'), ('MD', 'MEDICAL FEE', 'P', 'F'), ('CP', 'PAYMENT', 'C', 'S'),
 ('FP', 'PAYMENT MD', 'P', 'S'), ('SC', 'SENIOR DISCOUNT', 'C', 'D'), ('RM', 'ROOM AND BOARD', 'D', 'H'),
 ('PX', 'PHILHEALTH', 'C', 'M');
INSERT INTO Billing__tbBillDiscountType (DiscountCode, Description, FormType, RevenueID) VALUES
 ('SC', 'SENIOR CITIZEN', '3', 'SC');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('EMP01', 'DELA PAZ', 'ANA', 'x', 1);
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 ('5001', '1002', 'C3', 'LB', '', 1, 58640, 'D', 'H', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('5001', '1002', 'C3', 'MD', 'D01', 1, 16000, 'P', 'F', 'PERSONAL', '2024-04-02 09:00:00.000');
INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) VALUES
 ('OR61', '2024-04-05 00:00:00.000', 10000, 'PERSONAL', 'CP', '');
)SQL";

// The revenue file's row of a code changed or added for a case.
QString fileRow(const char *code, const char *drCr, const char *lgrp)
{
    return QStringLiteral("DELETE FROM Build_File__tbCoRevenueCode WHERE RevenueID = '%1';"
                          "INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) "
                          "VALUES ('%1', 'CODE %1', '%2', '%3');")
        .arg(QLatin1String(code), QLatin1String(drCr), QLatin1String(lgrp));
}
QString noFileRow(const char *code)
{
    return QStringLiteral("DELETE FROM Build_File__tbCoRevenueCode WHERE RevenueID = '%1';").arg(QLatin1String(code));
}

} // namespace

class TestLedgerGroup : public QObject {
    Q_OBJECT

private:
    testsupport::ServerSession m_db;

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init() { QVERIFY(m_db.open(QStringLiteral("group.db"), QString::fromUtf8(kFixture))); }
    void cleanup() { m_db.close(); }

    // FILE changes the revenue file; COMMAND posts; the new lines of CODE
    // then read "DrCr|LGRP|NetAmount" as GROUP says, or the command is
    // refused with REFUSED and posts nothing. NetAmount follows the ledger's
    // sign rule by hand: + for 'D', for 'P' in 'F', for 'R' and 'I'; - else.
    void groupOfPostedLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("refused");

        const auto charge = [](const char *code, const char *item, const char *amount, const char *side) {
            return QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C9', '%1', '%2', '1', %3, 'EMP01', "
                                  "'', '%4', ''")
                .arg(QLatin1String(code), QLatin1String(item), QLatin1String(amount), QLatin1String(side));
        };
        const auto accountCharge = [](const char *code, const char *item, const char *amount, const char *side) {
            return QStringLiteral("Billing..sp_Billing_Post_Charges '5001', 'C8', '%1', '%2', 1, %3, '%4', 'W1', "
                                  "'EMP01'")
                .arg(QLatin1String(code), QLatin1String(item), QLatin1String(amount), QLatin1String(side));
        };
        const QString roomAndBoard =
            QStringLiteral("Billing..sp_Billing_Post_Room_And_Board_Auto '5001', 'EMP01', 1500, 'R1', '04/02/2024'");
        const QString philHealth = QStringLiteral("Billing..sp_Billing_Insert_Medicare_Payment '5001', '100', 'PX9'");
        const QString allocation = QStringLiteral(
            "Billing..sp_ZEVA_SaveAllocatedCharges 'I', '5001', '1002', 'CP', '100', 'EMP01', 'H', '', 'H', '', 'AR', "
            "'', 'OR61', '0', 'PERSONAL', '', 0, 0, 0, '04/05/2024'");
        const QString batch = QStringLiteral(
            "INSERT INTO Billing__tbZevaWorkBatchPayment (EmployeeID, AccountNum, HospNum, IDNum, PatientType, PxName, "
            "HospFee, MedFee, FP, FD, ProfTax) VALUES ('EMP01', 'PERSONAL', '1002', '5001', 'I', 'REYES, MARIA', 0, "
            "16000, 300, 0, 0);"
            "INSERT INTO Billing__tbZevaWorkBatchDoctor (EmployeeID, IDNum, ItemID, DoctorName, MedFee, FP, FD, "
            "DiscPer, WTPer, ProfTax, NetAmount) VALUES ('EMP01', '5001', 'D01', 'SANTOS, ANA', 16000, 300, 0, 0, 0, "
            "0, 0);");
        const QString discount = QStringLiteral(
            "Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '1002', 'DS2', 'SC', '', '1', '250', 'EMP01', '', 'C', "
            "'', ''");
        const QString none;

        // The posting procedure (charge entry, registration, refunds).
        QTest::newRow("posting, the file's group") << none << charge("LB", "", "100", "D") << "LB" << "D|H|100" << none;
        // An empty group on file is none: a fee without 'F' would lower the bill.
        QTest::newRow("posting, empty group, fee")
            << fileRow("XP", "P", "") << charge("XP", "D01", "200", "P") << "XP" << "P|F|200" << none;
        QTest::newRow("posting, empty group, credit")
            << fileRow("XC", "C", "") << charge("XC", "", "50", "C") << "XC" << "C|A|-50" << none;
        // "LB" sent as a doctor's line: the file's 'H' is the 'D' side's.
        QTest::newRow("posting, side other than the file's")
            << none << charge("LB", "D01", "100", "P") << "LB" << "P|F|100" << none;
        QTest::newRow("posting, code not on file")
            << none << charge("ZQ", "", "100", "D") << "ZQ" << none << "the revenue code 'ZQ' is not on file";

        // The account-write procedures: the same answers.
        QTest::newRow("account write, empty group, fee")
            << fileRow("XP", "P", "") << accountCharge("XP", "D01", "200", "P") << "XP" << "P|F|200" << none;
        QTest::newRow("account write, empty group, credit")
            << fileRow("XC", "C", "") << accountCharge("XC", "", "50", "C") << "XC" << "C|A|-50" << none;
        QTest::newRow("account write, side other than the file's")
            << none << accountCharge("LB", "D01", "100", "P") << "LB" << "P|F|100" << none;
        QTest::newRow("account write, code not on file")
            << none << accountCharge("ZQ", "", "100", "D") << "ZQ" << none << "the revenue code 'ZQ' is not on file";
        // Room and board and PhilHealth post their own codes: a file that
        // gives none keeps the meaning ('H', 'M').
        QTest::newRow("room and board, empty group") << fileRow("RM", "D", "") << roomAndBoard << "RM" << "D|H|1500"
                                                     << none;
        QTest::newRow("room and board, not on file") << noFileRow("RM") << roomAndBoard << "RM" << "D|H|1500" << none;
        QTest::newRow("PhilHealth, empty group") << fileRow("PX", "C", "") << philHealth << "PX" << "C|M|-100" << none;
        QTest::newRow("PhilHealth, not on file") << noFileRow("PX") << philHealth << "PX" << "C|M|-100" << none;
        QTest::newRow("PhilHealth, file's other side") << fileRow("PX", "D", "H") << philHealth << "PX" << "C|M|-100"
                                                       << none;

        // Payments and discounts.
        QTest::newRow("allocation, empty group") << fileRow("CP", "C", "") << allocation << "CP" << "C|S|-100" << none;
        QTest::newRow("allocation, not on file") << noFileRow("CP") << allocation << "CP" << "C|S|-100" << none;
        QTest::newRow("allocation, file's own group") << fileRow("CP", "C", "D") << allocation << "CP" << "C|D|-100"
                                                      << none;
        QTest::newRow("batch allocation, empty group")
            << fileRow("FP", "P", "") + batch << QStringLiteral("Billing..BatchAllocationSaveProf 'EMP01', 'OR61', 'I'")
            << "FP" << "P|S|-300" << none;
        QTest::newRow("batch allocation, file's other side")
            << fileRow("FP", "C", "S") + batch
            << QStringLiteral("Billing..BatchAllocationSaveProf 'EMP01', 'OR61', 'I'") << "FP" << "P|S|-300" << none;
        QTest::newRow("discount, empty group") << fileRow("SC", "C", "") << discount << "SC" << "C|D|-250" << none;
    }
    void groupOfPostedLine()
    {
        QFETCH(QString, file);
        QFETCH(QString, command);
        QFETCH(QString, code);
        QFETCH(QString, group);
        QFETCH(QString, refused);
        if (!file.isEmpty())
            m_db.exec(file);
        const QString lines = QStringLiteral("SELECT DrCr, LGRP, NetAmount FROM Billing__tbbilldailybill "
                                             "WHERE RevenueID = '%1' AND RefNum <> 'C3'")
                                  .arg(code);
        const QString error = m_db.errorOf(command);
        if (!refused.isEmpty()) {
            QVERIFY2(error.contains(refused), qPrintable(error));
            QCOMPARE(m_db.rowsText(lines), QString());
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto rows = m_db.rows(lines);
        QCOMPARE(rows.size(), size_t(1));
        const QVariantList &row = rows.front();
        QCOMPARE(QStringLiteral("%1|%2|%3")
                     .arg(row.at(0).toString(), row.at(1).toString(),
                          srv::moneyText(srv::store::moneyFromColumn(row.at(2)))),
                 group);
    }

    // A line stored with an empty group before still reads: its sign comes
    // from the stored columns ('P' outside 'F' lowers the balance, as it
    // always did) and the confinement bill counts it among the payments:
    // hospital 58,640.00, fees 16,000.00, Medicare 0, payments 200.00.
    void storedEmptyGroupStillReads()
    {
        m_db.exec(QStringLiteral(
            "INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, "
            "LGRP, AccountNum, TransDate) VALUES ('5001', '1002', 'OLD', 'XP', 'D01', 1, 200, 'P', '', 'PERSONAL', "
            "'2024-04-03 09:00:00.000')"));
        const srv::ResultSet bill = m_db.call(QStringLiteral("sp_ZEVA_LoadConfinementBill"), {QStringLiteral("5001")});
        QCOMPARE(bill.rows.size(), size_t(1));
        QStringList figures;
        for (int i = 0; i < 4; ++i)
            figures << srv::moneyText(srv::store::moneyFromColumn(bill.rows.front().at(i)));
        QCOMPARE(figures.join(u' '), QStringLiteral("58640 0 16000 200"));
    }
};

QTEST_MAIN(TestLedgerGroup)
#include "test_ledger_group.moc"
