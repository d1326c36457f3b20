// Every procedure that stores who did something stores a user on file. One
// row per kind of writer: the call is refused for a user not on file and for
// no user, leaving what it would have written as it was, and the same call
// by a user on file goes through (so the refusal is the user's, not the
// fixture's).

#include "server/Server.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// Admission 5001 of patient 1002 (not discharged, no statement): a
// laboratory charge of 1,000.00, doctor D01's fee of 2,000.00 charged as a
// referral ('RF') on 04/02/2024 and a cash fee payment to D01 of 500.00 on
// 04/03/2024. Consultation P00000136 of the same patient: a laboratory
// charge of 300.00. Admission 5002 of patient 1003, discharged on
// 04/05/2024, owes a laboratory charge of 700.00 of 04/04/2024. Card CARD1
// holds 1,000 points. EMP01 is the only user.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES ('1002', 'REYES', 'MARIA'), ('1003', 'LIM', 'JOSE');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('5001', '1002', 'PERSONAL', '2024-04-01 08:00:00.000', NULL),
 ('5002', '1003', 'PERSONAL', '2024-04-03 08:00:00.000', '2024-04-05 10:00:00.000');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate) VALUES
 ('P00000136', '1002', 'PERSONAL', '2024-04-02 08:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate, AccountStatus) VALUES
 ('5001', '1002', 'I', 'PERSONAL', '2024-04-01 08:00:00.000', NULL, '0'),
 ('P00000136', '1002', 'O', 'PERSONAL', '2024-04-02 08:00:00.000', NULL, '0'),
 ('5002', '1003', 'I', 'PERSONAL', '2024-04-03 08:00:00.000', '2024-04-05 10:00:00.000', '0');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, Status) VALUES
 ('C001', 'ACME CORP', 'CORP', 'A'), ('PERSONAL', 'PERSONAL', 'PERS', 'A');
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D01', 'SANTOS', 'ANA');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('LB', 'LABORATORY', 'D', 'H'), ('RF', 'REFERRAL FEE', 'P', 'F'), ('FP', 'DOCTOR PAYMENT', 'P', 'S');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('EMP01', 'DELA PAZ', 'ANA', 'x', 1);
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 ('5001', '1002', 'C3', 'LB', '', 1, 1000, 'D', 'H', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('5001', '1002', 'C3', 'RF', 'D01', 1, 2000, 'P', 'F', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('5001', '1002', 'OR5', 'FP', 'D01', 1, 500, 'P', 'S', 'PERSONAL', '2024-04-03 09:00:00.000'),
 ('5002', '1003', 'C5', 'LB', '', 1, 700, 'D', 'H', 'PERSONAL', '2024-04-04 09:00:00.000');
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 ('P00000136', '1002', 'C4', 'LB', '', 1, 300, 'D', 'H', 'PERSONAL', '2024-04-02 09:00:00.000');
INSERT INTO Patient_Data__tbCardMaster (HospNum) VALUES ('CARD1');
INSERT INTO Billing__CardTransaction (CardNumber, HospNum, IDNum, Points, Amount, UserID, TransDate) VALUES
 ('CARD1', '1002', '', 1000, 0, 'EMP01', '2024-03-01 09:00:00.000');
)SQL";

// The flags of the user-settings call: 28, the form type, 4 more.
QString settingsArgs()
{
    QStringList flags;
    for (int i = 0; i < 28; ++i)
        flags << QStringLiteral("0");
    flags << QStringLiteral("'3'");
    for (int i = 0; i < 4; ++i)
        flags << QStringLiteral("1");
    return flags.join(QStringLiteral(", "));
}

} // namespace

class TestUserGuards : public QObject {
    Q_OBJECT

private:
    testsupport::ServerSession m_db;

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init() { QVERIFY(m_db.open(QStringLiteral("users.db"), QString::fromUtf8(kFixture))); }
    void cleanup() { m_db.close(); }

    // COMMAND holds %1 where the user goes; PROBE reads what it writes.
    // NOUSERREFUSED is false where no user is a call's way of keeping the
    // one on file.
    void unknownUserRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<bool>("noUserRefused");

        QTest::newRow("collection notice")
            << "Billing..sp_ZEVA_UpdateNotice '1', '5001', 'A1', 'A2', 'MARIA REYES', '05/01/2024', '04/20/2024', 1000, "
               "'04/20/2024', '', 0, 1000, '04/20/2024', '', '', '', '', '', '', '', 0, 0, 0, 0, 0, '%1'"
            << "SELECT count(*) FROM Billing__tbZevaNotice" << true;
        QTest::newRow("loyalty card points")
            << "Billing..spCash_Insert_CardTransaction_Deduct '1002', '5001', '%1', 'L1', 'CARD1', 100"
            << "SELECT count(*) FROM Billing__CardTransaction" << true;
        QTest::newRow("prepaid package charge")
            << "PrePaid..spPre_SaveBillingChargesAndDepartmentsMaster 'A', 'B', 'R1', 'I1', 100, '', '%1', '', '', "
               "'LB', 'PK1', 1"
            << "SELECT count(*) FROM PrePaid__tbBillingChargesAndDepartments" << true;
        QTest::newRow("late-charges log")
            << "Billing..Zeva_Save_LateChargesLog '5001', '%1', 'OPEN'"
            << "SELECT count(*) FROM Billing__tbZevaLateChargesLog" << true;
        QTest::newRow("disbursement posting")
            << "Billing..sp_ZEVA_PostDisbursement '04/01/2024', '04/30/2024', '', '3', '%1', 'CC'"
            << "SELECT count(*) FROM Billing__tbbillPostedDisbHeader" << true;
        QTest::newRow("doctors' referral posting")
            << "Billing..sp_ZEVA_PostDoctorsReferral '04/01/2024', '04/30/2024', '%1'"
            << "SELECT count(*) FROM Billing__tbDoctorsReferralHeader" << true;
        QTest::newRow("commission run's fully paid list")
            << "Billing..sp_zeva_insert_to_tbzevaReceivableVelmor '5001', '%1'"
            << "SELECT count(*) FROM Billing__tbZevaReceivableVelmor" << true;
        QTest::newRow("medical fee collection run")
            << "Billing..spZeva_Save_MedicalFeeCollection 'NEW', '%1', '04/01/2024', '04/30/2024', ''"
            << "SELECT count(*) FROM Billing__tbZevaMedicalFeeCollection" << true;
        QTest::newRow("month's aging posting log")
            << "Billing..ZEVA_SavePostedSummaryLog '01/31/2024', 'C001', '02/01/2024', 100, '%1', 100, 0, 0, 0, 0, "
               "'', ''"
            << "SELECT count(*) FROM Billing__tbZevaPostedSummaryLog" << true;
        QTest::newRow("split among payers")
            << "Billing..sp_ZEVA_MultipleCompany '5001', 'PERSONAL', 'C001', '', '', '', '', 600, 400, 0, 0, 0, 0, "
               "'%1', 600, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"
            << "SELECT count(*) FROM Billing__tbZevaMultipleCompanyMaster" << true;
        QTest::newRow("doctor's fee moved to a payer")
            << "Billing..sp_ZEVA_UpdateAccountProfessionalFees '5001', 'D01', 'C001', 'PERSONAL', 500, '%1'"
            << "SELECT count(*) FROM Billing__tbZevaPFPartition" << true;
        QTest::newRow("user rights")
            << "Billing..spBilling_SaveUserSettings '%1', " + settingsArgs()
            << "SELECT count(*) FROM Billing__tbFinancialUserSettings" << true;
        QTest::newRow("statement footer line")
            << "Billing..sp_ZEVA_UpdateFooterNew '5001', 'PLEASE PAY', '%1', 1"
            << "SELECT count(*) FROM Billing__tbZevaSOAFooter" << true;
        QTest::newRow("bill footer")
            << "Billing..sp_billing_insert_inpatient_bill_footer_new '5001', 'PLEASE PAY', '', '', '', '', '', '', "
               "'%1', '', '', '', '', '', ''"
            << "SELECT count(*) FROM Billing__tbZevaSOAFooter" << true;
        QTest::newRow("nurse's discharge notice")
            << "Billing..sp_Billing_Update_Nurse_Discharge_Notice '5001', '%1', '1'"
            << "SELECT count(*) FROM Station__tbNurseDischargeNotice" << true;
        QTest::newRow("co-maker")
            << "Billing..sp_Zeva_Save_CoMaker 'NEW', 'CRUZ', 'PEDRO', 'S', 'MABINI ST', '1000', '555', '%1', 'BROTHER', "
               "'', '', ''"
            << "SELECT count(*) FROM Billing__tbZevaCoMaker" << true;
        QTest::newRow("consolidation")
            << "Billing..sp_BILLING_Consolidate '5001', 'P00000136', '1002', 300, '%1'"
            << "SELECT IDNum || '=' || CAST(count(*) AS TEXT) FROM Billing__tbbilldailybill GROUP BY IDNum" << true;
        QTest::newRow("login")
            << "Billing..SP_Billing_UserLogin '', '%1', 'LOGIN', '', 'WS1'"
            << "SELECT count(*) FROM Billing__tbBilling_UserLogin" << true;
        // The report runs whose rows are kept per user: the rows are the
        // user's who runs it.
        QTest::newRow("year-end aging breakdown")
            << "Billing..ZEVA_GenerateARSummaryReport '04/30/2024', '%1', 0"
            << "SELECT count(*) FROM Billing__tbZevaWorkARSummary" << true;
        QTest::newRow("credit and collection comparative")
            << "Billing..sp_Zeva_Load_CreditAndCollectionComparative '04/01/2024', '04/30/2024 23:59:59.99', '%1'"
            << "SELECT count(*) FROM Billing__tbZevaWorkCreditCollection" << true;
        QTest::newRow("discharge proof list")
            << "Billing..DichargeProoflist_DumpData '04/05/2024', '04/05/2024', '%1'"
            << "SELECT count(*) FROM Billing__tbZevaWorkDischargeProofList" << true;
        // No approver keeps the one on file; one given is a user.
        QTest::newRow("credit-investigation approver")
            << "Billing..sp_ZEVA_UpdateRemarks '5001', 'GOOD PAYER', '%1'"
            << "SELECT coalesce(CIRemarks, 'none') || '|' || coalesce(CIApprovedBy, 'none') FROM Billing__tbZevaMaster "
               "WHERE IDNum = '5001'"
            << false;
    }
    void unknownUserRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, probe);
        QFETCH(bool, noUserRefused);
        const QString before = m_db.rowsText(probe);

        const QString unknown = m_db.errorOf(command.arg(QStringLiteral("NOBODY")));
        QVERIFY2(unknown.contains(QStringLiteral("user 'NOBODY' is not on file; nothing was stored")),
                 qPrintable(unknown.left(300)));
        QCOMPARE(m_db.rowsText(probe), before);

        if (noUserRefused) {
            const QString none = m_db.errorOf(command.arg(QString()));
            QVERIFY2(none.contains(QStringLiteral("no user was given; nothing was stored")), qPrintable(none.left(300)));
            QCOMPARE(m_db.rowsText(probe), before);
        }

        m_db.run(command.arg(QStringLiteral("EMP01")));
        QVERIFY2(m_db.rowsText(probe) != before, qPrintable(probe));
    }

    // The code is compared without regard to the letter case, so one typed
    // in another case names the user on file: what is stored is the code as
    // it stands on file ("EMP01" for "emp01"), never as typed. COMMAND
    // holds %1 where the user goes; PROBE reads the user code it stored.
    void userStoredAsOnFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("probe");
        const QString charge =
            QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', 'C9', 'LB', '', '1', '100', '%1', '', 'D', ''");
        QTest::newRow("ledger line") << charge << "SELECT UserID FROM Billing__tbbilldailybill WHERE RefNum = 'C9'";
        QTest::newRow("receivable record's clerk")
            << charge << "SELECT ARClerk FROM Billing__tbZevaMaster WHERE IDNum = '5001'";
        QTest::newRow("receivable record registered")
            << "Billing..sp_Zeva_ManualPosting '1003', '5003', '04/05/2024', '04/05/2024', 'PERSONAL', '05/05/2024', "
               "'', '', '', '', '', '%1', '04/01/2024', '40'"
            << "SELECT RegisteredBy FROM Billing__tbZevaMaster WHERE IDNum = '5003'";
        QTest::newRow("split among payers")
            << "Billing..sp_ZEVA_MultipleCompany '5001', 'PERSONAL', 'C001', '', '', '', '', 2600, 400, 0, 0, 0, 0, "
               "'%1', 600, 400, 0, 0, 0, 0, 2000, 0, 0, 0, 0, 0"
            << "SELECT UserID FROM Billing__tbZevaMultipleCompanyMaster";
        QTest::newRow("credit-investigation approver")
            << "Billing..sp_ZEVA_UpdateRemarks '5001', 'GOOD PAYER', '%1'"
            << "SELECT CIApprovedBy FROM Billing__tbZevaMaster WHERE IDNum = '5001'";
        QTest::newRow("disbursement posting")
            << "Billing..sp_ZEVA_PostDisbursement '04/01/2024', '04/30/2024', '', '3', '%1', 'CC'"
            << "SELECT UserID FROM Billing__tbbillPostedDisbHeader";
        QTest::newRow("medical fee collection run")
            << "Billing..spZeva_Save_MedicalFeeCollection 'NEW', '%1', '04/01/2024', '04/30/2024', ''"
            << "SELECT UserId FROM Billing__tbZevaMedicalFeeCollection";
        QTest::newRow("doctors' referral posting")
            << "Billing..sp_ZEVA_PostDoctorsReferral '04/01/2024', '04/30/2024', '%1'"
            << "SELECT EmployeeID FROM Billing__tbDoctorsReferralHeader";
    }
    void userStoredAsOnFile()
    {
        QFETCH(QString, command);
        QFETCH(QString, probe);
        m_db.run(command.arg(QStringLiteral("emp01")));
        QCOMPARE(m_db.rowsText(probe), QStringLiteral("EMP01"));
    }
};

QTEST_GUILESS_MAIN(TestUserGuards)
#include "test_user_guards.moc"
