// The month's batch assessment of the clinic rentals: what it writes, the
// second run of a month refused (from another workstation too), a failure
// part-way leaving every table as it was; the other runs check their date.

#include "tests/support/FixtureDatabase.h"
#include "platform/db/SharedConnection.h"
#include "server/procs/shell/ShellArgs.h"

#include <QtTest>

namespace {

// Doctors 12 and 7 rent clinics; 121 does not; 9 was assessed by hand for
// March; the last assessment number is RA000007.
const char *const Fixture = R"(
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('E100', 'DIAZ', 'JUAN', 'x', 1), ('E200', 'LOPEZ', 'ANA', 'x', 1);
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName, GrossRental, RentalWTax, MonthlyDues) VALUES
 ('12', 'SANTOS', 'ANA', 15000, 5, 1000),
 ('121', 'REYES', 'JOSE', 0, 5, 1000),
 ('7', 'CRUZ', 'LINA', 10000.1, 5, 0),
 ('9', 'LIM', 'ROSA', 9000, 5, 0);
INSERT INTO Billing__tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity,
 ORNumber, RecordStatus, isPartial) VALUES
 ('RA000007', '09R', '09B', 'DR. LIM, ROSA', '28', '2024-02-01 00:00:00.000', 9000, 1, NULL, '', 0),
 ('A9-03', '09R', '09B', 'DR. LIM, ROSA', '28', '2024-03-10 00:00:00.000', 9000, 1, NULL, '', 0);
)";

// Every assessment line: "ref|occupant|revenue|period|amount in ten-thousandths|user".
QStringList lines(db::Connection &c)
{
    QStringList out;
    db::Recordset rs = c.execute(QStringLiteral(
        "select Refnum, HospNum, RevenueID, convert(varchar(10), PeriodDate, 120) as P, Amount, UserID "
        "from Billing..tbCashassessment order by Refnum, RevenueID"));
    for (; !rs.eof(); rs.moveNext())
        out << QStringList{rs.text(QStringLiteral("Refnum")), rs.text(QStringLiteral("HospNum")),
                           rs.text(QStringLiteral("RevenueID")), rs.text(QStringLiteral("P")),
                           QString::number(srv::shell::moneyFromColumn(rs.value(QStringLiteral("Amount"))).raw()),
                           rs.text(QStringLiteral("UserID"))}
                   .join(u'|');
    return out;
}

int logRows(db::Connection &c)
{
    db::Recordset rs = c.execute(QStringLiteral("select count(*) as n from Billing..tbBillRentalAssessLog"));
    return rs.value(QStringLiteral("n")).toInt();
}

QString failure(db::Connection &c, const QString &sql)
{
    try {
        c.execute(sql);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestMaintenanceProcs : public QObject {
    Q_OBJECT

    testsupport::FixtureDatabase m_db;

private slots:
    void init() { m_db.fresh(QStringLiteral("m"), Fixture); }
    void cleanup() { SharedConnectionPtr().reset(); }

    void assessesEachOccupantOnce()
    {
        db::Connection &c = m_db.connection();
        const QStringList before = lines(c);
        QCOMPARE(failure(c, QStringLiteral("Billing..sp_Cash_RentalCharging '03/15/2024','E100'")), QString());
        // 12: 15,000.00 rental, 5% of it withheld (750.00), 1,000.00 dues.
        // 7: 10,000.10 at 5% is 500.005, half a cent rounded away from zero:
        // 500.01. 121 rents nothing; 9 keeps its hand assessment of March.
        QStringList expected = before;
        expected << "RA000008|012R|28|2024-03-01|150000000|E100"
                 << "RA000008|012R|MC|2024-03-01|10000000|E100"
                 << "RA000008|012R|WT|2024-03-01|-7500000|E100"
                 << "RA000009|07R|28|2024-03-01|100001000|E100"
                 << "RA000009|07R|WT|2024-03-01|-5000100|E100";
        expected.sort();
        QStringList got = lines(c);
        got.sort();
        QCOMPARE(got, expected);
        QCOMPARE(logRows(c), 1);
        db::Recordset log = c.execute(QStringLiteral(
            "select UserId, convert(varchar(10), ReportDate, 120) as D from Billing..tbBillRentalAssessLog"));
        QCOMPARE(log.text(QStringLiteral("UserId")), QStringLiteral("E100"));
        QCOMPARE(log.text(QStringLiteral("D")), QStringLiteral("2024-03-15"));
    }

    // A second run for the same month, from this or another workstation, on
    // any day of it, is refused and writes nothing; the next month runs.
    void secondRunOfMonthRefused_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("otherWorkstation");
        QTest::newRow("same day, same workstation") << "03/15/2024" << false;
        QTest::newRow("last day of the month, another workstation") << "03/31/2024" << true;
        QTest::newRow("first day of the month, another workstation") << "03/01/2024" << true;
    }
    void secondRunOfMonthRefused()
    {
        QFETCH(QString, day);
        QFETCH(bool, otherWorkstation);
        db::Connection &c = m_db.connection();
        c.execute(QStringLiteral("Billing..sp_Cash_RentalCharging '03/15/2024','E100'"));
        const QStringList after = lines(c);
        std::shared_ptr<db::Connection> other = otherWorkstation ? db::Connection::open(m_db.file()) : nullptr;
        db::Connection &second = other ? *other : c;
        const QString message =
            failure(second, QStringLiteral("Billing..sp_Cash_RentalCharging '%1','E200'").arg(day));
        QVERIFY2(message.contains(QStringLiteral("already assessed by E100")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("nothing was assessed")), qPrintable(message));
        QCOMPARE(lines(c), after);
        QCOMPARE(logRows(c), 1);
        second.execute(QStringLiteral("Billing..sp_Cash_RentalCharging '04/01/2024','E200'"));
        QCOMPARE(logRows(c), 2);
        // April: 12 gets 28, WT and MC; 7 and 9 (no hand assessment in April) 28 and WT.
        QCOMPARE(lines(c).size(), after.size() + 7);
    }

    // Doctor 8 (between 7 and 9) has a withholding rate above 100%: the run
    // fails after 12's and 7's lines were written, and none of them stays.
    void failurePartWayLeavesEverything()
    {
        db::Connection &c = m_db.connection();
        c.execute(QStringLiteral("insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, GrossRental, "
                                 "RentalWTax) values ('8', 'TAN', 'LEO', 5000, 150)"));
        const QStringList before = lines(c);
        const QString message = failure(c, QStringLiteral("Billing..sp_Cash_RentalCharging '03/15/2024','E100'"));
        QVERIFY2(message.contains(QStringLiteral("doctor '8'")), qPrintable(message));
        QCOMPARE(lines(c), before);
        QCOMPARE(logRows(c), 0);
    }

    // The other runs refuse a date that is none and change nothing.
    void runsCheckTheirDate_data()
    {
        QTest::addColumn<QString>("proc");
        for (const char *p : {"sp_Zeva_Purging", "sp_ZEVA_ComputeCloseInPatients", "sp_ZEVA_TransferCloseInPatients",
                              "sp_ZEVA_ComputeCloseOutPatients", "sp_ZEVA_TransferCloseOutPatients",
                              "sp_Cash_RentalCharging"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void runsCheckTheirDate()
    {
        QFETCH(QString, proc);
        db::Connection &c = m_db.connection();
        const QString extra = proc == QLatin1String("sp_Cash_RentalCharging") ? QStringLiteral(",'E100'") : QString();
        QVERIFY(!failure(c, QStringLiteral("Billing..") + proc + QStringLiteral(" '13/45/2024'") + extra).isEmpty());
        QCOMPARE(logRows(c), 0);
        QCOMPARE(failure(c, QStringLiteral("Billing..") + proc + QStringLiteral(" '03/15/2024'") + extra), QString());
    }
};

QTEST_GUILESS_MAIN(TestMaintenanceProcs)
#include "test_maintenance_procs.moc"
