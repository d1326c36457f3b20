// A person's name as every procedure writes it, "LAST, FIRST MIDDLE": the
// comma follows the last name whatever the first, blanks at either end of
// each part and of the whole go. Read through the deposit list, which names
// each admission's patient; a doctor's "DR. LAST, FIRST" through the line a
// fee posts, the refund voucher that names the doctor and the code search's
// doctor list, whose name the windows write for the doctor chosen; a
// co-maker's through the co-maker picker's list.

#include "server/Server.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// One admission per patient, each with a deposit of 1,000.00 left.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
 ('1', 'CRUZ', 'JUAN', 'SANTOS'), ('2', 'CRUZ', 'JUAN', ''), ('3', 'CRUZ', '', ''), ('4', 'CRUZ', NULL, NULL),
 ('5', 'CRUZ', '', 'SANTOS'), ('6', 'CRUZ', 'JUAN', NULL), ('7', ' CRUZ ', ' JUAN ', ' SANTOS '),
 ('9', 'LIM', 'ROSA', NULL);
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate) VALUES
 ('7001', '1', 'PERSONAL', '2024-04-01 08:00:00.000'), ('7002', '2', 'PERSONAL', '2024-04-01 08:00:00.000'),
 ('7003', '3', 'PERSONAL', '2024-04-01 08:00:00.000'), ('7004', '4', 'PERSONAL', '2024-04-01 08:00:00.000'),
 ('7005', '5', 'PERSONAL', '2024-04-01 08:00:00.000'), ('7006', '6', 'PERSONAL', '2024-04-01 08:00:00.000'),
 ('7007', '7', 'PERSONAL', '2024-04-01 08:00:00.000'), ('7100', '9', 'PERSONAL', '2024-04-01 08:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, AccountStatus) VALUES
 ('7100', '9', 'I', 'PERSONAL', '2024-04-01 08:00:00.000', '0');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, Status) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'A');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('MD', 'MEDICAL FEE', 'P', 'F');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('EMP01', 'DELA PAZ', 'ANA', 'x', 1);
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName) VALUES
 ('D1', 'SANTOS', 'ANA'), ('D2', 'SANTOS', ''), ('D3', 'SANTOS', NULL), ('D4', ' SANTOS ', ' ANA ');
INSERT INTO Billing__tbZevaCoMaker (code, LastName, FirstName, MiddleName) VALUES
 ('000001', 'REYES', 'PEDRO', 'LUNA'), ('000002', 'REYES', '', ''), ('000003', 'REYES', NULL, NULL),
 ('000004', 'REYES', '', 'LUNA'), ('000005', ' REYES ', ' PEDRO ', NULL);
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 ('7001', '1', 'OR1', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7002', '2', 'OR2', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7003', '3', 'OR3', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7004', '4', 'OR4', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7005', '5', 'OR5', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7006', '6', 'OR6', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7007', '7', 'OR7', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000');
)SQL";

} // namespace

class TestPersonNames : public QObject {
    Q_OBJECT

private:
    testsupport::ServerSession m_db;

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_db.open(QStringLiteral("names.db"), QString::fromUtf8(kFixture)));
    }
    void cleanupTestCase() { m_db.close(); }

    // Worked by hand: LAST + ", " + FIRST + " " + MIDDLE, a missing part
    // blank, the whole trimmed.
    void nameOfPatient_data()
    {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("name");
        QTest::newRow("all three") << "7001" << "CRUZ, JUAN SANTOS";
        QTest::newRow("blank middle") << "7002" << "CRUZ, JUAN";
        QTest::newRow("NULL middle") << "7006" << "CRUZ, JUAN";
        QTest::newRow("blank first and middle") << "7003" << "CRUZ,";
        QTest::newRow("NULL first and middle") << "7004" << "CRUZ,";
        // ", " + "" + " " + "SANTOS": two blanks stand between.
        QTest::newRow("blank first, a middle") << "7005" << "CRUZ,  SANTOS";
        // Blanks kept around each part on file go too.
        QTest::newRow("blanks around each part") << "7007" << "CRUZ, JUAN SANTOS";
    }
    void nameOfPatient()
    {
        QFETCH(QString, admission);
        QFETCH(QString, name);
        const srv::ResultSet rs = m_db.call(QStringLiteral("sp_Zeva_LoadApplyToPF"), {admission});
        QCOMPARE(rs.rows.size(), size_t(1));
        QCOMPARE(rs.rows.front().at(2).toString(), name);
    }

    // Worked by hand: "DR. " + LAST + ", " + FIRST, each part trimmed and
    // the comma kept without a first name, as the windows write it.
    void nameOfDoctor_data()
    {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("name");
        QTest::newRow("last and first") << "D1" << "DR. SANTOS, ANA";
        QTest::newRow("blank first") << "D2" << "DR. SANTOS,";
        QTest::newRow("NULL first") << "D3" << "DR. SANTOS,";
        QTest::newRow("blanks around each part") << "D4" << "DR. SANTOS, ANA";
    }
    void nameOfDoctor()
    {
        QFETCH(QString, doctor);
        QFETCH(QString, name);
        // The fee line's description.
        const QString error = m_db.errorOf(
            QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '7100', '', 'C9', 'MD', '%1', '1', 100, 'EMP01', '', "
                           "'P', ''")
                .arg(doctor));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(m_db.rowsText(QStringLiteral("SELECT Description FROM Billing__tbbilldailybill WHERE IDNum = '7100' "
                                              "AND ItemID = '%1'")
                                   .arg(doctor)),
                 name);
        // The refund voucher naming the doctor.
        m_db.exec(QStringLiteral("INSERT INTO Billing__tbBillRefundVoucher (VoucherNum, IDNum, DoctorCode) "
                                 "VALUES ('RV%1', '7100', '%1')")
                      .arg(doctor));
        const srv::ResultSet v =
            m_db.call(QStringLiteral("sp_Billing_Search_Refund_Voucher"), {QStringLiteral("RV") + doctor});
        QCOMPARE(v.rows.size(), size_t(1));
        QCOMPARE(v.rows.front().at(v.columns.indexOf(QStringLiteral("DoctorName"))).toString(), name);
        // The code search's list.
        const srv::ResultSet list = testsupport::ServerSession::firstSet(
            m_db.session().callProcedure(QStringLiteral("Build_File..sp_ZEVA_DoctorList"), {}));
        const qsizetype code = list.columns.indexOf(QStringLiteral("DoctorID")),
                        title = list.columns.indexOf(QStringLiteral("DoctorTitle"));
        QVERIFY(code >= 0 && title >= 0);
        QStringList listed;
        for (const auto &r : list.rows)
            if (r.at(code).toString().trimmed() == doctor)
                listed << r.at(title).toString();
        QCOMPARE(listed, QStringList{name});
    }

    // Worked by hand as a patient's: LAST + ", " + FIRST + " " + MIDDLE.
    void nameOfCoMaker_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("all three") << "000001" << "REYES, PEDRO LUNA";
        QTest::newRow("blank first and middle") << "000002" << "REYES,";
        QTest::newRow("NULL first and middle") << "000003" << "REYES,";
        QTest::newRow("blank first, a middle") << "000004" << "REYES,  LUNA";
        QTest::newRow("blanks around, NULL middle") << "000005" << "REYES, PEDRO";
    }
    void nameOfCoMaker()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        const srv::ResultSet list = testsupport::ServerSession::firstSet(
            m_db.session().callProcedure(QStringLiteral("Billing..sp_ZEVA_CoMakerList"), {}));
        QCOMPARE(list.columns, (QStringList{QStringLiteral("code"), QStringLiteral("Name")}));
        QStringList listed;
        for (const auto &r : list.rows)
            if (r.at(0).toString().trimmed() == code)
                listed << r.at(1).toString();
        QCOMPARE(listed, QStringList{name});
    }
};

QTEST_MAIN(TestPersonNames)
#include "test_person_names.moc"
