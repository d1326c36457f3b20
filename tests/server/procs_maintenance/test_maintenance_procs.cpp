// The month's batch assessment of the clinic rentals: what it writes, a
// second run of a month (from another workstation too) assessing only who
// is left, what counts as assessed, a failure part-way leaving every table
// as it was; the other runs check their date, recompute as of it, and move
// the settled receivable visits to the archive, saying how many.

#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestLooks.h"
#include "platform/db/SharedConnection.h"
#include "server/procs/store/ProcArgs.h"
#include "platform/runtime/Currency.h"

#include <QtTest>
#include <optional>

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
)"
// Receivable visits: 1001 settled on 03/12; 1002 settled only by a payment
// of 03/16; 1004 owes 50.00; 1005 admitted on 03/20; 1003 settled but no
// receivable account; out-patient 5001B settled in the last millisecond of
// 03/05.
R"(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('1001', '0001', 'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000'),
 ('1002', '0002', 'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000'),
 ('1003', '0003', 'C001', '2024-03-01 00:00:00.000', '2024-03-01 00:00:00.000'),
 ('1004', '0004', 'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000'),
 ('1005', '0005', 'C001', '2024-03-20 00:00:00.000', NULL);
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES
 ('5001B', '0006', 'C001', '2024-03-05 00:00:00.000', '2024-03-05 00:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES
 ('1001', '0001', 'I', 'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000'),
 ('1002', '0002', 'I', 'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000'),
 ('1004', '0004', 'I', 'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000'),
 ('1005', '0005', 'I', 'C001', '2024-03-20 00:00:00.000', NULL),
 ('5001B', '0006', 'O', 'C001', '2024-03-05 00:00:00.000', '2024-03-05 00:00:00.000');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) VALUES
 ('1001', '0001', 'C1', 'LB', 500, 'D', 'H', '2024-03-02 08:00:00.000'),
 ('1001', '0001', 'OR1', 'OR', 500, 'C', 'C', '2024-03-12 09:00:00.000'),
 ('1002', '0002', 'C2', 'LB', 300, 'D', 'H', '2024-03-02 08:00:00.000'),
 ('1002', '0002', 'OR2', 'OR', 300, 'C', 'C', '2024-03-16 00:00:00.000'),
 ('1003', '0003', 'C3', 'LB', 100, 'D', 'H', '2024-03-01 08:00:00.000'),
 ('1003', '0003', 'OR3', 'OR', 100, 'C', 'C', '2024-03-01 09:00:00.000'),
 ('1004', '0004', 'C4', 'LB', 200, 'D', 'H', '2024-03-02 08:00:00.000'),
 ('1004', '0004', 'OR4', 'OR', 150, 'C', 'C', '2024-03-12 09:00:00.000'),
 ('1005', '0005', 'C5', 'LB', 700, 'D', 'H', '2024-03-20 08:00:00.000');
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) VALUES
 ('5001B', '0006', 'C6', 'XR', 100, 'D', 'H', '2024-03-05 08:00:00.000'),
 ('5001B', '0006', 'OR6', 'OR', 100, 'C', 'C', '2024-03-05 23:59:59.999');
)";

// Every assessment line: "ref|occupant|revenue|period|amount in ten-thousandths|user".
QStringList lines(testsupport::OwnConnection c)
{
    QStringList out;
    db::Recordset rs = c.execute("select Refnum, HospNum, RevenueID, convert(varchar(10), PeriodDate, 120) as P, Amount, UserID "
        "from Billing..tbCashassessment order by Refnum, RevenueID");
    for (; !rs.eof(); rs.moveNext())
        out << QStringList{rs.text(QStringLiteral("Refnum")), rs.text(QStringLiteral("HospNum")),
                           rs.text(QStringLiteral("RevenueID")), rs.text(QStringLiteral("P")),
                           QString::number(srv::store::moneyFromColumn(rs.value(QStringLiteral("Amount"))).raw()),
                           rs.text(QStringLiteral("UserID"))}
                   .join(u'|');
    return out;
}

// The visits whose lines are still in the ledger, in-patients then out-patients.
QStringList ledgerVisits(testsupport::OwnConnection c)
{
    QStringList out;
    for (const char *table : {"Billing..tbbilldailybill", "Billing..tbbillopdailyout"}) {
        db::Recordset rs = c.execute(db::HandWritten(QStringLiteral("select distinct IDNum from %1 order by IDNum").arg(QLatin1String(table))));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("IDNum"));
    }
    return out;
}

int archivedLines(testsupport::OwnConnection c)
{
    db::Recordset rs = c.execute("select (select count(*) from Billing..tbbilldailybillOld) + "
                                                "(select count(*) from Billing..tbbillopdailyoutOld) as n");
    return rs.value(QStringLiteral("n")).toInt();
}

// What a run or posting could have written, as one text: the lines (live
// and archived), the assessments, the logs and postings, the cached
// figures and their date.
QString everything(testsupport::OwnConnection c)
{
    db::Recordset rs = c.execute("select (select count(*) from Billing..tbbilldailybill) as a, (select count(*) from Billing..tbbillopdailyout) "
        "as b, (select count(*) from Billing..tbbilldailybillOld) as c, (select count(*) from "
        "Billing..tbbillopdailyoutOld) as d, (select count(*) from Billing..tbCashassessment) as e, (select count(*) "
        "from Billing..tbBillRentalAssessLog) as f, (select count(*) from Billing..tbZevaPostedSummaryLog) as g, "
        "(select count(*) from Billing..tbbillPostedDisbHeader) as h, (select count(*) from "
        "Billing..tbDoctorsReferralHeader) as i, (select count(*) from Billing..tbZevaCommission) as j, "
        "(select count(*) from Billing..tbZevaMedicalFeeCollection) as k, (select sum(Balance) from "
        "Billing..tbZevaMaster) as l, (select max(LastUpdateAR) from Billing..tbZevaMaster) as m");
    QStringList out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        out << rs.value(i).toString();
    return out.join(u'|');
}

int logRows(testsupport::OwnConnection c)
{
    db::Recordset rs = c.execute("select count(*) as n from Billing..tbBillRentalAssessLog");
    return rs.value(QStringLiteral("n")).toInt();
}

QString failure(testsupport::OwnConnection c, const QString &sql)
{
    try {
        c.execute(db::HandWritten(sql));
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestMaintenanceProcs : public QObject {
    Q_OBJECT

    testsupport::FixtureDatabase m_db;

    // 1008, discharged on 03/10: 500.00 of hospital bill (03/02) and doctor
    // 12's fee of 100.00 (03/03); on 03/12 the hospital was paid 400.00 and
    // doctor 12 200.00, settling it.
    static QStringList settledVisitOfTwoParts()
    {
        return {
            "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) values ('1008', '0009', "
            "'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000')",
            "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) values "
            "('1008', '0009', 'I', 'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000')",
            "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, "
            "TransDate) values ('1008', '0009', 'C12', 'LB', '', 500, 'D', 'H', '2024-03-02 08:00:00.000'), "
            "('1008', '0009', 'C13', 'MD', '12', 100, 'P', 'F', '2024-03-03 08:00:00.000'), "
            "('1008', '0009', 'OR12', 'OR', '', 400, 'C', 'C', '2024-03-12 09:00:00.000'), "
            "('1008', '0009', 'OR13', 'OR', '12', 200, 'P', 'C', '2024-03-12 09:30:00.000')"};
    }

    // Receipt OR50 of 1,000.00 paid all 600.00 of 1007 on 03/12.
    static QStringList receiptOnSettledVisit()
    {
        return {
            "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) values ('1007', '0008', "
            "'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000')",
            "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) values "
            "('1007', '0008', 'I', 'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000')",
            "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values "
            "('OR50', '2024-03-12 08:00:00.000', 1000, 'C001', 'OR', '')",
            "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, AccountNum, "
            "TransDate) values ('1007', '0008', 'C8', 'LB', 600, 'D', 'H', NULL, '2024-03-02 08:00:00.000'), "
            "('1007', '0008', 'OR50', 'CP', 600, 'C', 'S', 'C001', '2024-03-12 09:00:00.000')"};
    }
    static void addCaseColumns()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("refused");
    }
    // SETUP adds to the fixture, STEPS run, then COMMAND is refused with a
    // message holding REFUSED (empty: it runs).
    void runsOrIsRefused()
    {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, steps);
        QFETCH(QString, command);
        QFETCH(QString, refused);
        const testsupport::OwnConnection c(m_db.connection());
        for (const QString &sql : setup)
            c.execute(db::HandWritten(sql));
        for (const QString &step : steps)
            QCOMPARE(failure(c, step), QString());
        const QString message = failure(c, command);
        if (refused.isEmpty())
            QCOMPARE(message, QString());
        else
            QVERIFY2(message.contains(refused), qPrintable(message));
    }

private slots:
    void init()
    {
        m_db.fresh(QStringLiteral("m"), Fixture);
    }
    void cleanup()
    {
        SharedConnectionPtr().reset();
    }

    void assessesEachOccupantOnce()
    {
        const testsupport::OwnConnection c(m_db.connection());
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
        db::Recordset log = c.execute("select UserId, convert(varchar(10), ReportDate, 120) as D from Billing..tbBillRentalAssessLog");
        QCOMPARE(log.text(QStringLiteral("UserId")), QStringLiteral("E100"));
        QCOMPARE(log.text(QStringLiteral("D")), QStringLiteral("2024-03-15"));
    }

    // A second run of a month, from this or another workstation, on any day
    // of it, assesses only the occupants still without the month's lines and
    // names them with what it posted, and names those it left out with what
    // they have; with none assessed it writes nothing, not even a log row.
    void secondRunOfMonth_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("otherWorkstation");
        QTest::addColumn<bool>("doctorAdded"); // doctor 15 joins after the first run
        QTest::addColumn<QStringList>("assessed");
        // The first run assessed 12 (RA000008) and 7 (RA000009); 9 has its
        // hand assessment A9-03. Doctors in the order of their codes.
        const QStringList leftOut{"12|DR. SANTOS, ANA||already has the lines of 03/2024: 28 (RA000008), MC (RA000008), "
                                  "WT (RA000008)",
                                  "7|DR. CRUZ, LINA||already has the lines of 03/2024: 28 (RA000009), WT (RA000009)",
                                  "9|DR. LIM, ROSA||already has the lines of 03/2024: 28 (A9-03)"};
        QTest::newRow("same day, same workstation") << "03/15/2024" << false << false << leftOut;
        QTest::newRow("last day of the month, another workstation") << "03/31/2024" << true << false << leftOut;
        QTest::newRow("first day of the month, another workstation") << "03/01/2024" << true << false << leftOut;
        QTest::newRow("a doctor added after the run")
            << "03/20/2024" << true << true
            << QStringList{leftOut.at(0), "15|DR. TAN, LEO|RA000010 28, WT|", leftOut.at(1), leftOut.at(2)};
    }
    void secondRunOfMonth()
    {
        QFETCH(QString, day);
        QFETCH(bool, otherWorkstation);
        QFETCH(bool, doctorAdded);
        QFETCH(QStringList, assessed);
        const testsupport::OwnConnection c(m_db.connection());
        c.execute("Billing..sp_Cash_RentalCharging '03/15/2024','E100'");
        QStringList expected = lines(c);
        if (doctorAdded) {
            c.execute("insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, GrossRental, "
                                     "RentalWTax) values ('15', 'TAN', 'LEO', 5000, 10)");
            // 5,000.00 at 10 %: 500.00 withheld; no dues.
            expected << "RA000010|015R|28|2024-03-01|50000000|E200" << "RA000010|015R|WT|2024-03-01|-5000000|E200";
        }
        std::shared_ptr<db::Connection> other = otherWorkstation ? db::Connection::open(m_db.file()) : nullptr;
        const testsupport::OwnConnection second(other ? *other : c.connection());
        QStringList told;
        bool any = false;
        for (db::Recordset rs = second.execute(db::HandWritten(QStringLiteral("Billing..sp_Cash_RentalCharging '%1','E200'").arg(day)));
             !rs.eof(); rs.moveNext()) {
            const QString ref = rs.text(QStringLiteral("RefNum")).trimmed();
            any = any || !ref.isEmpty();
            told << QStringList{rs.text(QStringLiteral("DoctorID")), rs.text(QStringLiteral("Name")),
                                (ref + u' ' + rs.text(QStringLiteral("Posted"))).trimmed(),
                                rs.text(QStringLiteral("Remarks"))}
                        .join(u'|');
        }
        QCOMPARE(told, assessed);
        expected.sort();
        QStringList got = lines(c);
        got.sort();
        QCOMPARE(got, expected);
        QCOMPARE(logRows(c), any ? 2 : 1);
        second.execute("Billing..sp_Cash_RentalCharging '04/01/2024','E200'");
        // April: 12 gets 28, WT and MC; 7 and 9 (no hand assessment in April) 28 and WT; 15 28 and WT.
        QCOMPARE(lines(c).size(), expected.size() + 7 + (doctorAdded ? 2 : 0));
    }

    // What the run reads as "assessed this month", and the one rule for
    // amounts finer than a cent on the doctor file.
    void whatTheRunTakes_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("error");     // "" when the run goes through
        QTest::addColumn<QStringList>("added"); // 9's lines the run writes
        // 9's February assessment RA000007 had its electricity re-assessed
        // into March: a balance of February, not a March assessment. 9 is
        // assessed: 9,000.00 rental, 5 % (450.00) withheld.
        QTest::newRow("balance re-assessed into the month")
            << QStringList{"delete from Billing..tbCashassessment where Refnum = 'A9-03'",
                           "insert into Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, "
                           "Amount, Quantity, ORNumber, RecordStatus, isPartial) values ('RA000007', '09R', '09B', "
                           "'DR. LIM, ROSA', '13', '2024-03-31', 2625, 1, NULL, '', 1)"}
            << "" << QStringList{"RA000010|09R|28|2024-03-01|90000000|E100", "RA000010|09R|WT|2024-03-01|-4500000|E100"};
        QTest::newRow("assessed by hand in the month") << QStringList{} << "" << QStringList{};
        // A light bill of March entered before the run (an assessment begun
        // in the month, holding only '13'): 9 still lacks the rental, which
        // the run posts with its withholding: 9,000.00, 5 % = 450.00.
        QTest::newRow("light bill of the month entered before the run")
            << QStringList{"delete from Billing..tbCashassessment where Refnum = 'A9-03'",
                           "insert into Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, "
                           "Amount, Quantity, ORNumber, RecordStatus, isPartial) values ('90324R', '09R', '09B', "
                           "'DR. LIM, ROSA', '13', '2024-03-31', 2625, 250, NULL, '', 0)"}
            << "" << QStringList{"RA000010|09R|28|2024-03-01|90000000|E100", "RA000010|09R|WT|2024-03-01|-4500000|E100"};
        // 9's hand assessment was revoked: it counts no more.
        QTest::newRow("hand assessment of the month revoked")
            << QStringList{"update Billing..tbCashassessment set RecordStatus = 'R', ORNumber = 'REVOKED' "
                           "where Refnum = 'A9-03'"}
            << "" << QStringList{"RA000010|09R|28|2024-03-01|90000000|E100", "RA000010|09R|WT|2024-03-01|-4500000|E100"};
        QTest::newRow("rental finer than a cent")
            << QStringList{"update Build_File..tbCoDoctor set GrossRental = 1000.005 where DoctorID = '7'"}
            << "doctor '7' has a gross rental of 1000.005 on file, not in whole cents; nothing was assessed"
            << QStringList{};
        QTest::newRow("dues finer than a cent")
            << QStringList{"update Build_File..tbCoDoctor set MonthlyDues = 99.999 where DoctorID = '12'"}
            << "doctor '12' has a monthly dues of 99.999 on file, not in whole cents; nothing was assessed"
            << QStringList{};
    }
    void whatTheRunTakes()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, error);
        QFETCH(QStringList, added);
        const testsupport::OwnConnection c(m_db.connection());
        for (const QString &sql : setup)
            c.execute(db::HandWritten(sql));
        const QStringList before = lines(c);
        const QString message = failure(c, QStringLiteral("Billing..sp_Cash_RentalCharging '03/15/2024','E100'"));
        if (!error.isEmpty()) {
            QVERIFY2(message.contains(error), qPrintable(message));
            QCOMPARE(lines(c), before);
            QCOMPARE(logRows(c), 0);
            return;
        }
        QCOMPARE(message, QString());
        QStringList nine;
        for (const QString &l : lines(c))
            if (l.section(u'|', 1, 1) == QLatin1String("09R") && !before.contains(l))
                nine << l;
        QCOMPARE(nine, added);
    }

    // A clerk's date far from today (a slip of the year) is refused, naming
    // it, by every run and posting that is dated or keyed by it: the one
    // posting window (ten years back, a year ahead of today and the visit's
    // dates). A period ending 12/31/9999 would otherwise number its
    // disbursement I991231CC, the 1999 period's. COMMAND holds %1 where the
    // date goes.
    void clerksDatesWithinThePostingWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("what");
        const struct {
            const char *name, *command, *what;
        } runs[] = {
            {"rentals' batch", "Billing..sp_Cash_RentalCharging '%1','E100'", "run date"},
            {"purging", "Billing..sp_Zeva_Purging '%1'", "run date"},
            {"in-patients' recomputation", "Billing..sp_ZEVA_ComputeCloseInPatients '%1'", "run date"},
            {"in-patients' closing transfer", "Billing..sp_ZEVA_TransferCloseInPatients '%1'", "run date"},
            {"out-patients' closing transfer", "Billing..sp_ZEVA_TransferCloseOutPatients '%1'", "run date"},
            {"transfer of old in-patient transactions, end",
             "Billing..sp_ZEVA_TransferTransactions_InPatient '03/01/2024', '%1'", "end date"},
            {"aging-data posting, report date",
             "Billing..ZEVA_SavePostedSummaryLog '%1', 'C001', '02/01/2024', 0, 'E100', 0, 0, 0, 0, 0, '', ''",
             "report date"},
            {"aging-data posting, send date",
             "Billing..ZEVA_SavePostedSummaryLog '01/31/2024', 'C001', '%1', 0, 'E100', 0, 0, 0, 0, 0, '', ''",
             "send date"},
            {"room and board", "Billing..sp_Billing_Post_Room_And_Board_Auto '1005', 'E100', 1500, 'R1', '%1'",
             "run date"},
            {"dated charge",
             "Billing..sp_Billing_Post_Charges_Specific_Date '1005', 'C8', 'LB', '', 1, '100', 'D', 'W1', 'E100', '%1'",
             "posting date"},
        };
        for (const auto &r : runs)
            for (const char *day : {"01/01/1753", "12/31/9999"})
                QTest::addRow("%s, %s", r.name, day) << QString::fromLatin1(r.command) << QString::fromLatin1(day)
                                                     << QString::fromLatin1(r.what);
        // Periods: the end far ahead (the start before it). A transfer's start
        // far back is no posting date: it only widens what is moved.
        QTest::newRow("disbursement posting, 9999")
            << "Billing..sp_ZEVA_PostDisbursement '12/01/2026', '%1', '', '3', 'E100', 'CC'" << "12/31/9999" << "To date";
        QTest::newRow("disbursement posting, 2100")
            << "Billing..sp_ZEVA_PostDisbursement '12/01/2026', '%1', '', '3', 'E100', 'CC'" << "12/31/2100" << "To date";
        QTest::newRow("doctors' referral posting")
            << "Billing..sp_ZEVA_PostDoctorsReferral '12/01/2026', '%1', 'E100'" << "12/31/9999" << "end date";
        QTest::newRow("commission paid run")
            << "Billing..spZeva_GenerateDoctorsCommisionPaid '12/01/2026', '%1', '', 'XR', ''" << "12/31/9999"
            << "ending date";
        QTest::newRow("medical fee collection run")
            << "Billing..spZeva_Save_MedicalFeeCollection 'NEW', 'E100', '12/01/2026', '%1', ''" << "12/31/9999"
            << "end date";
        // The day before today less ten years cannot be known here; a
        // salary deduction dated ahead of today is refused as such first.
        QTest::newRow("salary deduction")
            << "BILLING..sp_ZEVA_SaveSalaryDeduction '%1', 'I', '1005', '', 'SD9', 'SD', '', '1', '100', 'E100', '', 'C', "
               "''"
            << "01/01/1753" << "transaction date";
    }
    void clerksDatesWithinThePostingWindow()
    {
        QFETCH(QString, command);
        QFETCH(QString, day);
        QFETCH(QString, what);
        const testsupport::OwnConnection c(m_db.connection());
        c.execute("insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) "
                                 "values ('C001', 'ACME CORPORATION', 'C')");
        c.execute("insert into Build_File..tbCoRoom (RoomID, RoomRate) values ('R1', 1500)");
        const QString before = everything(c);
        const QString message = failure(c, command.arg(day));
        QVERIFY2(message.contains(QStringLiteral("the %1 %2 is outside the dates that can be posted to").arg(what, day)),
                 qPrintable(message));
        QCOMPARE(everything(c), before);
    }

    // A start date only bounds what a run reads: one far back (the clerk
    // taking everything from 1990, or 1753) is no posting date, and the run
    // is not refused for it; it goes on to its own checks. COMMAND holds %1
    // where the start goes and %2 for today.
    void datesThatOnlySelect_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("day");
        QTest::newRow("commission paid run")
            << "Billing..spZeva_GenerateDoctorsCommisionPaid '%1', '%2', '', 'XR', ''" << "01/01/1990";
        QTest::newRow("medical fee collection run")
            << "Billing..spZeva_Save_MedicalFeeCollection 'NEW', 'E100', '%1', '%2', ''" << "01/01/1990";
        QTest::newRow("disbursement posting")
            << "Billing..sp_ZEVA_PostDisbursement '%1', '%2', '', '3', 'E100', 'CC'" << "01/01/1753";
        QTest::newRow("doctors' referral posting")
            << "Billing..sp_ZEVA_PostDoctorsReferral '%1', '%2', 'E100'" << "01/01/1990";
        QTest::newRow("ER share numbering")
            << "Billing..sp_ZEVA_UpdateERShareNumber '%1', '%2', '00000001', '', 'Y'" << "01/01/1990";
        QTest::newRow("ER share statement")
            << "BILLING..sp_ZEVA_SaveERShare '%1', '%2', '00000001', 'C001', 'ANA'" << "01/01/1990";
    }
    void datesThatOnlySelect()
    {
        QFETCH(QString, command);
        QFETCH(QString, day);
        const testsupport::OwnConnection c(m_db.connection());
        const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
        const QString message = failure(c, command.arg(day, today));
        QVERIFY2(!message.contains(QStringLiteral("outside the dates that can be posted to")), qPrintable(message));
    }

    // The window's end is a year after the latest of today and the visit's
    // dates: 1005 admitted 30 days from today takes a charge dated a year
    // and ten days from today (20 days inside its window), and refuses one
    // a year and 31 days ahead (a day past it).
    void postingWindowOfAVisitDatedAhead_data()
    {
        QTest::addColumn<int>("daysAfterAYear");
        QTest::addColumn<bool>("posted");
        QTest::newRow("a year and ten days ahead") << 10 << true;
        QTest::newRow("a year and 31 days ahead") << 31 << false;
    }
    void postingWindowOfAVisitDatedAhead()
    {
        QFETCH(int, daysAfterAYear);
        QFETCH(bool, posted);
        const testsupport::OwnConnection c(m_db.connection());
        const QDate today = QDate::currentDate();
        const QString admitted = today.addDays(30).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00.000");
        c.execute(db::HandWritten(QStringLiteral("update Patient_Data..tbPatient set AdmDate = '%1' where IDNum = '1005'").arg(admitted)));
        c.execute(db::HandWritten(QStringLiteral("update Billing..tbZevaMaster set AdmissionDate = '%1' where IDNum = '1005'").arg(admitted)));
        const QString day = today.addYears(1).addDays(daysAfterAYear).toString(QStringLiteral("MM/dd/yyyy"));
        const QString message = failure(
            c, QStringLiteral("Billing..sp_Billing_Post_Charges_Specific_Date '1005', 'C8', 'LB', '', 1, '100', 'D', 'W1', "
                              "'E100', '%1'")
                   .arg(day));
        if (posted) {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            db::Recordset rs = c.execute("select count(*) as n from Billing..tbbilldailybill "
                                                        "where IDNum = '1005' and RefNum = 'C8'");
            QCOMPARE(rs.value(QStringLiteral("n")).toInt(), 1);
        } else {
            QVERIFY2(message.contains(QStringLiteral("is outside the dates that can be posted to")), qPrintable(message));
        }
    }

    // Doctor 8 (between 7 and 9) has a withholding rate above 100%: the run
    // fails after 12's and 7's lines were written, and none of them stays.
    void failurePartWayLeavesEverything()
    {
        const testsupport::OwnConnection c(m_db.connection());
        c.execute("insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, GrossRental, "
                                 "RentalWTax) values ('8', 'TAN', 'LEO', 5000, 150)");
        const QStringList before = lines(c);
        const QString message = failure(c, QStringLiteral("Billing..sp_Cash_RentalCharging '03/15/2024','E100'"));
        QVERIFY2(message.contains(QStringLiteral("doctor '8'")), qPrintable(message));
        QCOMPARE(lines(c), before);
        QCOMPARE(logRows(c), 0);
    }

    // Purging and the closing transfers move the settled receivable visits
    // discharged by the end of the run date with nothing posted after it,
    // and say how many visits and lines went; a second run finds none.
    void settledVisitsMoved_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("left");
        const QStringList all{"1001", "1002", "1003", "1004", "1005", "5001B"};
        // 1001 (2 lines) and 5001B (2 lines); 1002 was paid after the 15th,
        // 1004 still owes, 1003 is no receivable account.
        QTest::newRow("purging, both kinds") << "Billing..sp_Zeva_Purging '03/15/2024'" << 2 << 4
                                             << QStringList{"1002", "1003", "1004", "1005"};
        // 5001B's last line lies in the last millisecond of the run date.
        QTest::newRow("purging, the last millisecond") << "Billing..sp_Zeva_Purging '03/05/2024'" << 1 << 2
                                                       << QStringList{"1001", "1002", "1003", "1004", "1005"};
        QTest::newRow("purging, the day before") << "Billing..sp_Zeva_Purging '03/04/2024'" << 0 << 0 << all;
        QTest::newRow("in-patients' closing") << "Billing..sp_ZEVA_TransferCloseInPatients '03/15/2024'" << 1 << 2
                                              << QStringList{"1002", "1003", "1004", "1005", "5001B"};
        QTest::newRow("out-patients' closing") << "Billing..sp_ZEVA_TransferCloseOutPatients '03/15/2024'" << 1 << 2
                                               << QStringList{"1001", "1002", "1003", "1004", "1005"};
    }
    void settledVisitsMoved()
    {
        QFETCH(QString, command);
        QFETCH(int, records);
        QFETCH(int, lines);
        QFETCH(QStringList, left);
        const testsupport::OwnConnection c(m_db.connection());
        db::Recordset rs = c.execute(db::HandWritten(command));
        QCOMPARE(rs.value(QStringLiteral("Records")).toInt(), records);
        QCOMPARE(rs.value(QStringLiteral("Lines")).toInt(), lines);
        QCOMPARE(ledgerVisits(c), left);
        QCOMPARE(archivedLines(c), lines);
        db::Recordset again = c.execute(db::HandWritten(command));
        QCOMPARE(again.value(QStringLiteral("Records")).toInt(), 0);
        QCOMPARE(archivedLines(c), lines);
    }

    // The settled visits moved to the archive are still found by the runs
    // that pay on them: 5001B's X-ray of 100.00, fully paid on 03/05, earns
    // its commission once at the built-in X-ray rate of 10 %: 100.00 x 0.10
    // = 10.00, whether the run comes before the move or after it.
    void commissionRunFindsArchivedExams_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("paid"); // "visit|commission in cents"; empty: the run finds nothing
        const QString run = QStringLiteral("Billing..spZeva_GenerateDoctorsCommisionPaid '03/01/2024','03/31/2024','','XR',''");
        QTest::newRow("nothing moved") << QStringList{} << QStringList{"5001B|1000"};
        QTest::newRow("after purging") << QStringList{"Billing..sp_Zeva_Purging '03/15/2024'"}
                                       << QStringList{"5001B|1000"};
        QTest::newRow("after the out-patients' closing")
            << QStringList{"Billing..sp_ZEVA_TransferCloseOutPatients '03/05/2024'"} << QStringList{"5001B|1000"};
        QTest::newRow("paid, then purged: not paid again")
            << QStringList{run, "Billing..sp_Zeva_Purging '03/15/2024'"} << QStringList{};
    }
    void commissionRunFindsArchivedExams()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, paid);
        const testsupport::OwnConnection c(m_db.connection());
        for (const QString &s : before)
            c.execute(db::HandWritten(s));
        const QString run = QStringLiteral("Billing..spZeva_GenerateDoctorsCommisionPaid '03/01/2024','03/31/2024','','XR',''");
        if (paid.isEmpty()) {
            QVERIFY(failure(c, run).contains(QStringLiteral("no fully paid XR exam")));
            return;
        }
        db::Recordset r = c.execute(db::HandWritten(run));
        const QString number = r.text(QStringLiteral("CommissionNum"));
        db::Recordset rs = c.execute(db::HandWritten(QStringLiteral("select IDNum, Commission from Billing..tbZevaCommission "
                                                    "where CommissionNum = '%1' order by IDNum").arg(number)));
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << rs.text(QStringLiteral("IDNum")) + u'|'
                    + QString::number(srv::store::moneyFromColumn(rs.value(QStringLiteral("Commission"))).raw() / 100);
        QCOMPARE(got, paid);
        // A second run pays nothing more.
        QVERIFY(failure(c, run).contains(QStringLiteral("no fully paid XR exam")));
    }

    // A settled visit's fee payment not yet disbursed when purging moves the
    // visit is still disbursed, once: 1001 also carries doctor 12's fee of
    // 200.00 and its payment of 200.00 on 03/12 (still settled, so purged
    // with its four lines); the period's in-patient posting pays out 200.00.
    void disbursementFindsArchivedPayments_data()
    {
        QTest::addColumn<QStringList>("before");
        const QString post = QStringLiteral("Billing..sp_ZEVA_PostDisbursement '03/01/2024', '03/31/2024', '', '1', 'E100', 'CC'");
        const QString unpost = QStringLiteral("Billing..sp_Zeva_UnpostDisbursement '03/01/2024', '03/31/2024', 'E100', 'CC', 'I'");
        const QString purge = QStringLiteral("Billing..sp_Zeva_Purging '03/15/2024'");
        QTest::newRow("nothing moved") << QStringList{};
        QTest::newRow("after purging") << QStringList{purge};
        QTest::newRow("disbursed, purged, unposted") << QStringList{post, purge, unpost};
    }
    void disbursementFindsArchivedPayments()
    {
        QFETCH(QStringList, before);
        const testsupport::OwnConnection c(m_db.connection());
        c.execute("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, TransDate) "
            "values ('1001', '0001', 'C1', 'MD', '12', 200, 'P', 'F', '2024-03-02 08:00:00.000'), "
            "('1001', '0001', 'OR1', 'FP', '12', 200, 'P', 'S', '2024-03-12 09:00:00.000')");
        for (const QString &s : before)
            c.execute(db::HandWritten(s));
        const QString post = QStringLiteral("Billing..sp_ZEVA_PostDisbursement '03/01/2024', '03/31/2024', '', '1', 'E100', 'CC'");
        QCOMPARE(failure(c, post), QString());
        db::Recordset rs = c.execute("select count(*) as n, sum(Amount) as a from Billing..tbbillPostedDisbDetail");
        QCOMPARE(rs.value(QStringLiteral("n")).toInt(), 1);
        QCOMPARE(srv::store::moneyFromColumn(rs.value(QStringLiteral("a"))).raw(), 200 * 10000);
        // The payment carries its stamp wherever it lies.
        db::Recordset stamped = c.execute("select (select count(*) from Billing..tbbilldailybill where DocNumber is not null) + "
            "(select count(*) from Billing..tbbilldailybillOld where DocNumber is not null) as n");
        QCOMPARE(stamped.value(QStringLiteral("n")).toInt(), 1);
        QVERIFY(failure(c, post).contains(QStringLiteral("already posted")));
    }

    // A purged visit's lines in the archive are still its lines: a posting
    // after the purging, or a later recomputation, keeps its cached figures
    // the sum of all of them, and lines consolidated into it cannot leave.
    // 1001 (500.00 charged, 500.00 paid) is purged as of 03/15.
    void archivedVisitsKeepTheirFigures_data()
    {
        QTest::addColumn<QStringList>("steps");   // "!<part of the message>|<command>": refused
        QTest::addColumn<QString>("figures");     // 1001's HospitalBill|TotalPayment|Balance in cents
        const QString purge = QStringLiteral("Billing..sp_Zeva_Purging '03/15/2024'");
        // 500.00 + 50.00 charged, 500.00 paid: owes 50.00.
        QTest::newRow("a charge after purging")
            << QStringList{purge,
                           "BILLING..sp_ZEVA_SaveCharges 'I', '1001', '0001', 'C10', 'LB', '', '1', '50', 'E100', '', 'D', ''",
                           "Billing..spZeva_UpdateReceivableInfo '1001', NULL, 'E100'"}
            << "55000|50000|5000";
        QTest::newRow("recomputed after purging")
            << QStringList{purge, "Billing..sp_ZEVA_ComputeCloseInPatients '03/15/2024'"} << "50000|50000|0";
        // Consultation P0001 (100.00 charged and paid) consolidated into
        // 1001: 600.00 charged, 600.00 paid; purged with it, it stays.
        QTest::newRow("purged consolidated lines stay")
            << QStringList{"Billing..sp_BILLING_Consolidate '1001', 'P0001', '0001', '0', 'E100'", purge,
                           "!moved to the archive|Billing..sp_BILLING_UnConsolidate '1001', '0001', 'E100'"}
            << "60000|60000|0";
    }
    void archivedVisitsKeepTheirFigures()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, figures);
        const testsupport::OwnConnection c(m_db.connection());
        c.execute("insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) "
                                 "values ('P0001', '0001', 'C001', '2024-03-01 00:00:00.000', '2024-03-01 00:00:00.000')");
        c.execute("insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
            "values ('P0001', '0001', 'C9', 'XR', 100, 'D', 'H', '2024-03-01 08:00:00.000'), "
            "('P0001', '0001', 'OR9', 'OR', 100, 'C', 'C', '2024-03-01 09:00:00.000')");
        for (const QString &step : steps) {
            if (step.startsWith(u'!')) {
                const QString message = failure(c, step.section(u'|', 1));
                QVERIFY2(message.contains(step.section(u'|', 0, 0).mid(1)), qPrintable(message));
            } else {
                QCOMPARE(failure(c, step), QString());
            }
        }
        db::Recordset m = c.execute("select HospitalBill, TotalPayment, Balance from Billing..tbZevaMaster where IDNum = '1001'");
        QStringList got;
        for (const char *column : {"HospitalBill", "TotalPayment", "Balance"})
            got << QString::number(srv::store::moneyFromColumn(m.value(QLatin1String(column))).raw() / 100);
        QCOMPARE(got.join(u'|'), figures);
    }

    // A split visit's payers owe what its lines say wherever the lines lie.
    // 1006 is split: C002 owes a stored hospital share of 200.00, C001 the
    // rest. Charged 500.00, C001 paid 300.00 and C002 200.00 under their
    // accounts: C002 owes 200.00 - 200.00 = 0, C001 (500.00 - 300.00 -
    // 200.00) - 0 = 0, so purging moves all three lines to the archive, and
    // nothing may be billed to C002 again.
    void archivedSplitVisitPayers_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("owed"); // "account=cents ..." as the ledger's payer rows give them
        const QString purge = QStringLiteral("Billing..sp_Zeva_Purging '03/15/2024'");
        QTest::newRow("nothing moved") << QStringList{} << "C001=0 C002=0";
        QTest::newRow("after purging") << QStringList{purge} << "C001=0 C002=0";
        // 50.00 more charged: the primary owes it, C002 still 200.00 - 200.00 = 0.
        QTest::newRow("a charge after purging")
            << QStringList{purge,
                           "BILLING..sp_ZEVA_SaveCharges 'I', '1006', '0007', 'C10', 'LB', '', '1', '50', 'E100', '', 'D', ''"}
            << "C001=5000 C002=0";
    }
    void archivedSplitVisitPayers()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, owed);
        const testsupport::OwnConnection c(m_db.connection());
        c.execute("insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) "
                                 "values ('1006', '0007', 'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000')");
        c.execute("insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, "
                                 "DcrDate) values ('1006', '0007', 'I', 'C001', '2024-03-01 00:00:00.000', "
                                 "'2024-03-10 00:00:00.000')");
        c.execute("insert into Billing..tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, "
                                 "HospBill1, ProfFee1) values ('1006', 'C001', 'C002', 200, 0)");
        c.execute("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, AccountNum, "
            "TransDate) values ('1006', '0007', 'C7', 'LB', 500, 'D', 'H', NULL, '2024-03-02 08:00:00.000'), "
            "('1006', '0007', 'OR7', 'OR', 300, 'C', 'C', 'C001', '2024-03-12 09:00:00.000'), "
            "('1006', '0007', 'OR8', 'OR', 200, 'C', 'C', 'C002', '2024-03-12 09:30:00.000')");
        c.execute("update Billing..tbZevaBSNum set BSNum = 1");
        for (const QString &step : steps)
            QCOMPARE(failure(c, step), QString());
        db::Recordset rs = c.execute("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2 '1006'");
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << rs.text(QStringLiteral("AccountNum")) + u'='
                    + QString::number(srv::store::moneyFromColumn(rs.value(QStringLiteral("Amount"))).raw() / 100);
        QCOMPARE(got.join(u' '), owed);
        // C002 settled its share: no statement bills it again.
        const QString stamp = failure(c, QStringLiteral("Billing..sp_Zeva_UpdateBSNum '1006', '00000001', 'C002'"));
        QVERIFY2(stamp.contains(QStringLiteral("owes C002 nothing")), qPrintable(stamp));
    }

    // A thing used once stays used when purging moves the settled visit's
    // lines to the archive ('Old' tables): SETUP adds to the fixture, STEPS
    // run, then COMMAND is refused with a message holding REFUSED (empty:
    // it runs).
    void usedOnceAcrossTheArchive_data()
    {
        addCaseColumns();
        const QString purge = QStringLiteral("Billing..sp_Zeva_Purging '03/15/2024'");

        // A receipt is spent once. OR50 of 1,000.00 paid 1007's 600.00 on
        // 03/12, which settles 1007, so purging moves both of its lines:
        // 1,000.00 - 600.00 = 400.00 is left of the receipt, and 500.00 more
        // on 1004 would allocate 600.00 + 500.00 = 1,100.00.
        const QStringList receipt = receiptOnSettledVisit();
        const QString allocate = QStringLiteral("Billing..sp_ZEVA_SaveAllocatedCharges 'I', '1004', '0004', 'CP', '%1', "
                                                "'E100', 'H', '', 'H', '', 'AR', '', 'OR50', '0', 'C001', '', 0, 0, 0, "
                                                "'03/20/2024'");
        QTest::newRow("receipt, nothing moved, 500.00")
            << receipt << QStringList{} << allocate.arg(500) << "of 1000 would be allocated 1100";
        QTest::newRow("receipt, after purging, 500.00")
            << receipt << QStringList{purge} << allocate.arg(500) << "of 1000 would be allocated 1100";
        QTest::newRow("receipt, after purging, the 400.00 left") << receipt << QStringList{purge} << allocate.arg(400) << "";

        // A day's room is charged once. 1001 (admitted 03/01, discharged
        // 03/10) was charged room R1's 1,500.00 for 03/05 and paid it on
        // 03/12, so it stays settled and its room line is purged with it.
        const QStringList room{
            "insert into Build_File..tbCoRoom (RoomID, RoomRate) values ('R1', 1500)",
            "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, "
            "TransDate) values ('1001', '0001', 'RB20240305', 'RM', 'R1', 1500, 'D', 'H', '2024-03-05 23:59:00.000'), "
            "('1001', '0001', 'OR5', 'OR', '', 1500, 'C', 'C', '2024-03-12 10:00:00.000')"};
        const QString charge =
            QStringLiteral("Billing..sp_Billing_Post_Room_And_Board_Auto '1001', 'E100', 1500, 'R1', '%1'");
        QTest::newRow("room, nothing moved, the day charged")
            << room << QStringList{} << charge.arg("03/05/2024") << "already charged its room";
        QTest::newRow("room, after purging, the day charged")
            << room << QStringList{purge} << charge.arg("03/05/2024") << "already charged its room";
        QTest::newRow("room, after purging, a day not charged")
            << room << QStringList{purge} << charge.arg("03/06/2024") << "";

        // PhilHealth's deduction is posted once per reference. 1001 was
        // charged 200.00 more on 03/05 and PhilHealth deducted 200.00 under
        // PH1 on 03/11: 700.00 - 500.00 - 200.00 = 0, still settled.
        const QStringList philHealth{
            "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
            "values ('1001', '0001', 'C11', 'LB', 200, 'D', 'H', '2024-03-05 10:00:00.000'), "
            "('1001', '0001', 'PH1', 'PX', 200, 'C', 'M', '2024-03-11 10:00:00.000')"};
        const QString deduct = QStringLiteral("Billing..sp_Billing_Insert_Medicare_Payment '1001', '200', '%1'");
        QTest::newRow("PhilHealth, nothing moved, PH1 again")
            << philHealth << QStringList{} << deduct.arg("PH1") << "reference PH1 is already posted";
        QTest::newRow("PhilHealth, after purging, PH1 again")
            << philHealth << QStringList{purge} << deduct.arg("PH1") << "reference PH1 is already posted";
        QTest::newRow("PhilHealth, after purging, a new reference")
            << philHealth << QStringList{purge} << deduct.arg("PH2") << "";
    }
    void usedOnceAcrossTheArchive() { runsOrIsRefused(); }

    // A limit counts a settled visit's lines wherever they lie: after
    // purging, a late line is owed beside what the archive left of each
    // part. Same columns as above.
    void limitsAcrossTheArchive_data()
    {
        addCaseColumns();
        const QString purge = QStringLiteral("Billing..sp_Zeva_Purging '03/15/2024'");

        // What a salary deduction may take from a part of the bill. 1008 was
        // charged 500.00 of hospital bill and doctor 12's fee of 100.00; it
        // paid the hospital 400.00 and doctor 12 200.00: 600.00 - 600.00 = 0,
        // settled on 03/12, so purging moves all four lines. The archive
        // leaves 500.00 - 400.00 = 100.00 on the hospital bill and
        // 100.00 - 200.00 = -100.00 on doctor 12's fee. Late, 50.00 of
        // hospital bill and 150.00 of doctor 12's fee are charged: the
        // hospital bill is owed 100.00 + 50.00 = 150.00 (the live lines
        // alone say 50.00), doctor 12 -100.00 + 150.00 = 50.00 (alone 150.00).
        const QStringList parts = settledVisitOfTwoParts();
        const QStringList late{
            "BILLING..sp_ZEVA_SaveCharges 'I', '1008', '0009', 'C14', 'LB', '', '1', '50', 'E100', '', 'D', ''",
            "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, "
            "TransDate) values ('1008', '0009', 'C15', 'MD', '12', 150, 'P', 'F', '2024-03-16 08:00:00.000')"};
        const QString deduct = QStringLiteral("BILLING..sp_ZEVA_SaveSalaryDeduction '03/20/2024', 'I', '1008', '0009', "
                                              "'SD1', '%1', '%2', '1', '%3', 'E100', '', '%4', ''");
        const QString hospital = deduct.arg("SD", "", "%1", "C"), doctor = deduct.arg("SF", "12", "%1", "P");
        QTest::newRow("hospital bill, nothing moved, 150.00") << parts << late << hospital.arg("150.00") << "";
        QTest::newRow("hospital bill, after purging, 150.00")
            << parts << QStringList{purge} + late << hospital.arg("150.00") << "";
        QTest::newRow("hospital bill, after purging, 150.01")
            << parts << QStringList{purge} + late << hospital.arg("150.01") << "is more than the 150 left";
        QTest::newRow("doctor's fee, nothing moved, 50.01")
            << parts << late << doctor.arg("50.01") << "is more than the 50 left";
        QTest::newRow("doctor's fee, after purging, 50.01")
            << parts << QStringList{purge} + late << doctor.arg("50.01") << "is more than the 50 left";
        QTest::newRow("doctor's fee, after purging, 50.00")
            << parts << QStringList{purge} + late << doctor.arg("50.00") << "";
        // The doctor's deduction recorded for a batch has the same limit.
        const QString record = QStringLiteral("Billing..ZEVA_UpdateProfDeduction '1008', 'E100', '12', %1");
        QTest::newRow("doctor's batch deduction, after purging, 50.01")
            << parts << QStringList{purge} + late << record.arg("50.01") << "fee left (50)";
        QTest::newRow("doctor's batch deduction, after purging, 50.00")
            << parts << QStringList{purge} + late << record.arg("50.00") << "";

        // The shares of a split divide the bill. 1001 (500.00 charged and
        // paid) is purged, then charged 50.00: the bill is 550.00 (the live
        // lines alone say 50.00). 350.00 to C001 and 200.00 to C002 is
        // 550.00; one cent more is above it.
        const QStringList none;
        const QString lateCharge =
            QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '1001', '0001', 'C10', 'LB', '', '1', '50', 'E100', '', "
                           "'D', ''");
        const QString split = QStringLiteral("Billing..sp_ZEVA_MultipleCompany '1001', 'C001', 'C002', '', '', '', '', "
                                             "%1, 200, 0, 0, 0, 0, 'E100', %1, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
        QTest::newRow("split, after purging, 550.00") << none << QStringList{purge, lateCharge} << split.arg("350") << "";
        QTest::newRow("split, after purging, 550.01")
            << none << QStringList{purge, lateCharge} << split.arg("350.01") << "above the bill of 550 of";

        // A correction gives back at most what its receipt put on the
        // visit. OR50 put 600.00 on 1007, settling it; purging moves both
        // lines. 600.00 may be given back (the live lines alone hold
        // nothing), 600.01 may not.
        const QStringList receipt = receiptOnSettledVisit();
        const QString correct = QStringLiteral("Billing..sp_ZEVA_SaveAllocatedCharges 'I', '1007', '0008', 'CP', '%1', "
                                               "'E100', 'H', '', 'H', '', 'AR', '', 'OR50', '0', 'C001', '', 0, 0, 0, "
                                               "'03/20/2024'");
        QTest::newRow("correction, after purging, 600.00") << receipt << QStringList{purge} << correct.arg("-600") << "";
        QTest::newRow("correction, after purging, 600.01")
            << receipt << QStringList{purge} << correct.arg("-600.01") << "gives back more than OR number 'OR50'";
    }
    void limitsAcrossTheArchive() { runsOrIsRefused(); }

    // A visit's figures stay exact counting its archived lines: with lines
    // of four decimals (stored ones: a new line is whole cents) the sizes of
    // all of them must add up to less than 10^11 (99,999,999,999.9999 is the
    // largest exact figure). 1009 was charged 49,999,999,999.9949 and paid
    // as much, settled; purging moves both: their sizes add up to
    // 99,999,999,999.9898. A late 0.01 brings them to 99,999,999,999.9998
    // and is posted; 0.02 to 100,000,000,000.0098 and is refused (the live
    // lines alone would say 0.02).
    void exactnessAcrossTheArchive_data()
    {
        addCaseColumns();
        const QStringList big{
            "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) values ('1009', '0010', "
            "'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000')",
            "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) values "
            "('1009', '0010', 'I', 'C001', '2024-03-01 00:00:00.000', '2024-03-10 00:00:00.000')",
            "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, "
            "TransDate) values ('1009', '0010', 'C20', 'LB', '', 49999999999.9949, 'D', 'H', '2024-03-02 08:00:00.000'), "
            "('1009', '0010', 'OR20', 'OR', '', 49999999999.9949, 'C', 'C', '2024-03-12 09:00:00.000')"};
        const QString purge = QStringLiteral("Billing..sp_Zeva_Purging '03/15/2024'");
        const QString late = QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '1009', '0010', 'C21', 'LB', '', '1', %1, "
                                            "'E100', '', 'D', ''");
        QTest::newRow("after purging, 0.01") << big << QStringList{purge} << late.arg("0.01") << "";
        QTest::newRow("after purging, 0.02")
            << big << QStringList{purge} << late.arg("0.02") << "would add up to more than 99,999,999,999.9999";
        // The same bound when the purged admission receives lines by a move:
        // a consultation of the patient charged 0.01 (or 0.02) is taken
        // in by consolidation; the mover counts the archived lines of the
        // visit it fills.
        const auto consultation = [&](const char *amount) {
            return big + QStringList{
                "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) values "
                "('P0000909', '0010', 'C001', '2024-03-20 08:00:00.000', '2024-03-20 09:00:00.000')",
                QStringLiteral("insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, "
                               "DrCr, LGRP, TransDate) values ('P0000909', '0010', 'C22', 'LB', '', %1, 'D', 'H', "
                               "'2024-03-20 08:30:00.000')")
                    .arg(QLatin1String(amount))};
        };
        const QString consolidate = QStringLiteral("Billing..sp_BILLING_Consolidate '1009', 'P0000909','0010', '0', 'E100'");
        QTest::newRow("consolidated after purging, 0.01") << consultation("0.01") << QStringList{purge} << consolidate
                                                           << "";
        QTest::newRow("consolidated after purging, 0.02")
            << consultation("0.02") << QStringList{purge} << consolidate
            << "would add up to more than 99,999,999,999.9999";
    }
    void exactnessAcrossTheArchive() { runsOrIsRefused(); }

    // The receivable details copied from a visit's lines take its archived
    // lines too. 1008 (see settledVisitOfTwoParts) is purged: within its
    // confinement (up to the end of 03/10) 500.00 + 100.00 = 600.00 in two
    // lines, after it the two payments, -400.00 - 200.00 = -600.00.
    void receivableDetailsAcrossTheArchive_data()
    {
        QTest::addColumn<QString>("proc");
        QTest::addColumn<QString>("expected"); // lines|sum
        QTest::newRow("within the confinement")
            << "sp_Zeva_Save_Within_Confinement_Transactions_At_Receivable_Details" << "2|600";
        QTest::newRow("late") << "sp_Zeva_Save_Late_Transactions_At_Receivable_Details" << "2|-600";
    }
    void receivableDetailsAcrossTheArchive()
    {
        QFETCH(QString, proc);
        QFETCH(QString, expected);
        const testsupport::OwnConnection c(m_db.connection());
        for (const QString &sql : settledVisitOfTwoParts())
            c.execute(db::HandWritten(sql));
        c.execute("insert into Build_File..tbCoCompany (AccountNum, Company) values ('C001', 'ACME CORP')");
        QCOMPARE(failure(c, QStringLiteral("Billing..sp_Zeva_Purging '03/15/2024'")), QString());
        QCOMPARE(failure(c, QStringLiteral("Billing..%1 '1008', 'C001', '0009', '03/10/2024', 'E100'").arg(proc)), QString());
        db::Recordset rs = c.execute("select count(*) as n, sum(Amount) as s from Billing..tbZevaReceivableDetail where IDNum = '1008'");
        QCOMPARE(rs.text(QStringLiteral("n")) + QLatin1Char('|') +
                     Currency::fromVariant(rs.value(QStringLiteral("s"))).toString(),
                 expected);
    }

    // The recomputation takes the lines posted up to the end of its date,
    // for the records of its kind admitted by then, and says how many.
    void recomputeAsOfItsDate()
    {
        const testsupport::OwnConnection c(m_db.connection());
        db::Recordset rs = c.execute("Billing..sp_ZEVA_ComputeCloseInPatients '03/15/2024'");
        // 1001, 1002 and 1004; 1005 was admitted on the 20th, 5001B is an out-patient.
        QCOMPARE(rs.value(QStringLiteral("Records")).toInt(), 3);
        db::Recordset m = c.execute("select IDNum, HospitalBill, TotalPayment, Balance, convert(varchar(10), LastUpdateAR, 120) as D "
            "from Billing..tbZevaMaster order by IDNum");
        auto cents = [&](const char *column) {
            return QString::number(srv::store::moneyFromColumn(m.value(QLatin1String(column))).raw() / 100);
        };
        QStringList got;
        for (; !m.eof(); m.moveNext())
            got << QStringList{m.text(QStringLiteral("IDNum")), cents("HospitalBill"), cents("TotalPayment"),
                               cents("Balance"), m.text(QStringLiteral("D"))}
                       .join(u'|');
        // In cents. 1002: 300.00 charged, its payment of the 16th not yet
        // in: owes 300.00 as of the 15th. 1004: 200.00 - 150.00 = 50.00.
        // Untouched records keep their empty figures and stamp.
        const QStringList expected{"1001|50000|50000|0|2024-03-15", "1002|30000|0|30000|2024-03-15",
                                   "1004|20000|15000|5000|2024-03-15", "1005|0|0|0|", "5001B|0|0|0|"};
        QCOMPARE(got, expected);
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
        const testsupport::OwnConnection c(m_db.connection());
        const QString extra = proc == QLatin1String("sp_Cash_RentalCharging") ? QStringLiteral(",'E100'") : QString();
        QVERIFY(!failure(c, QStringLiteral("Billing..") + proc + QStringLiteral(" '13/45/2024'") + extra).isEmpty());
        QCOMPARE(logRows(c), 0);
        QCOMPARE(failure(c, QStringLiteral("Billing..") + proc + QStringLiteral(" '03/15/2024'") + extra), QString());
    }
};

QTEST_GUILESS_MAIN(TestMaintenanceProcs)
#include "test_maintenance_procs.moc"
