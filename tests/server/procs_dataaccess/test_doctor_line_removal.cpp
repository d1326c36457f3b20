// The removal of one doctor's line by the store: only live lines of the
// visit that match every part (the codes, any moment of the day, the
// reference trimmed, the amount, the user) go; an archived line stays.
// The counts below are the fixture's lines that match, counted by hand.

#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// In-patient 1001: L1 matches the call below at the day's last moment;
// L2 is the next midnight, L3 a cent more, L4 another user's, L5 no
// reference; the archive holds a line that matches too. Out-patient T567:
// one line that matches, one of another item.
const QString kFixture = QStringLiteral(R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum) VALUES ('1001', '00001');
INSERT INTO Patient_Data__tbOutPatient (IDNum, HospNum) VALUES ('T567', '00002');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, TransDate, UserID)
  VALUES ('1001', '00001', 'C1 ', 'MD', '123', 500, 'P', 'F', '2021-03-05 23:59:59.997', 'E1'),
         ('1001', '00001', 'C1', 'MD', '123', 500, 'P', 'F', '2021-03-06 00:00:00.000', 'E1'),
         ('1001', '00001', 'C1', 'MD', '123', 500.01, 'P', 'F', '2021-03-05 10:00:00.000', 'E1'),
         ('1001', '00001', 'C1', 'MD', '123', 500, 'P', 'F', '2021-03-05 10:00:00.000', 'E2'),
         ('1001', '00001', NULL, 'MD', '123', 500, 'P', 'F', '2021-03-05 00:00:00.000', 'E1');
INSERT INTO Billing__tbbilldailybillOld (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, TransDate, UserID)
  VALUES ('1001', '00001', 'C1', 'MD', '123', 500, 'P', 'F', '2021-03-05 09:00:00.000', 'E1');
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, TransDate, UserID)
  VALUES ('T567', '00002', 'C9', 'MD', '123', 0.5, 'P', 'F', '2021-03-05 08:00:00.000', 'E1'),
         ('T567', '00002', 'C9', 'MD', '124', 0.5, 'P', 'F', '2021-03-05 08:00:00.000', 'E1');
)SQL");

const QString kLeft = QStringLiteral(
    "SELECT (SELECT count(*) FROM Billing__tbbilldailybill), (SELECT count(*) FROM Billing__tbbilldailybillOld), "
    "(SELECT count(*) FROM Billing__tbbillopdailyout)");

} // namespace

class TestDoctorLineRemoval : public QObject {
    Q_OBJECT
private slots:
    void removal_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("refusal"); // empty: runs
        QTest::addColumn<QString>("left");    // live in-patient | archived | out-patient lines
        const QString p = QStringLiteral("Billing..sp_Zeva_Delete_Doctor_Line ");
        QTest::newRow("the day's last moment, its reference trimmed")
            << p + "'1001', 'MD', '123', '03/05/2021', 'C1', 500.00, 'E1'" << "" << "4|1|2";
        QTest::newRow("a cent more is another line")
            << p + "'1001', 'MD', '123', '03/05/2021', 'C1', 500.01, 'E1'" << "" << "4|1|2";
        QTest::newRow("another user's line")
            << p + "'1001', 'MD', '123', '03/05/2021', 'C1', 500.00, 'E2'" << "" << "4|1|2";
        QTest::newRow("no reference reads as none")
            << p + "'1001', 'MD', '123', '03/05/2021', '', 500.00, 'E1'" << "" << "4|1|2";
        QTest::newRow("the day before has none") << p + "'1001', 'MD', '123', '03/04/2021', 'C1', 500.00, 'E1'" << ""
                                                 << "5|1|2";
        QTest::newRow("a consultation's line in its own table")
            << p + "'T567', 'MD', '123', '03/05/2021', 'C9', 0.50, 'E1'" << "" << "5|1|1";
        QTest::newRow("a reference trying to widen the match")
            << p + "'1001', 'MD', '123', '03/05/2021', 'C1'' OR ''1''=''1', 500.00, 'E1'" << "" << "5|1|2";
        QTest::newRow("no day is refused") << p + "'1001', 'MD', '123', '', 'C1', 500.00, 'E1'"
                                           << "no transaction date" << "5|1|2";
        QTest::newRow("no visit number is refused") << p + "'', 'MD', '123', '03/05/2021', 'C1', 500.00, 'E1'"
                                                    << "the admission number is empty" << "5|1|2";
    }
    void removal()
    {
        QFETCH(QString, command);
        QFETCH(QString, refusal);
        QFETCH(QString, left);
        testsupport::ServerSession db;
        QVERIFY(db.open(QStringLiteral("removal.db"), kFixture));
        const QString error = db.errorOf(command);
        if (refusal.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.contains(refusal), qPrintable(error));
        QCOMPARE(db.rowsText(kLeft), left);
    }

    // The line the removal found is gone, the others stay as they were.
    void theMatchingLineGoes()
    {
        testsupport::ServerSession db;
        QVERIFY(db.open(QStringLiteral("removal.db"), kFixture));
        db.run(QStringLiteral("Billing..sp_Zeva_Delete_Doctor_Line '1001', 'MD', '123', '03/05/2021', 'C1', 500.01, 'E1'"));
        QCOMPARE(db.rowsText(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE Amount > 500")),
                 QStringLiteral("0"));
        QCOMPARE(db.rowsText(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE UserID = 'E2'")),
                 QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestDoctorLineRemoval)
#include "test_doctor_line_removal.moc"
