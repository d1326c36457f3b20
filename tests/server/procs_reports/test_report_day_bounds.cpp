// The days of the report procedures: a day is every instant before the next
// midnight, so a line stamped 23:59:59.999 on the last day of a period is in
// it and one stamped at the next midnight is not, in every kind of report.
// Also the cut-off day of the receivable schedule and the minimum balance of
// the personal-accounts list, each at its exact edge.

#include "platform/report/Report.h"
#include "server/Server.h"
#include "server/core/Money.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// Visit 2001 (employee's account E001, discharged 06/10/2024): a charge of
// 1,000.00 on 06/10, then on 06/30 at 23:59:59.999 a charge of 40.00 and a
// payment of 100.00, then on 07/01 at midnight a payment of 50.00 and a
// charge of 7.00. Up to the end of 06/30 it owes 1,000 + 40 - 100 = 940.00;
// up to the end of 07/01, 940 - 50 + 7 = 897.00.
// Personal visits: 2002 discharged at 23:59:59.999 on 06/30 (300.00 charged
// that evening), 2003 owing 4,999.99 and 2005 owing 5,000.00 (both
// discharged in June), 2004 discharged at the midnight after June (in no
// June report). T80 is the user who prints the reports.
const char *kFixture = R"SQL(
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash) VALUES ('T80', 'TESTER', 'ANA', 'x');
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
 ('00001', 'DELA CRUZ', 'JUAN', NULL), ('00002', 'SANTOS', 'ANA', NULL), ('00003', 'REYES', 'JOSE', NULL),
 ('00004', 'CRUZ', 'LINA', NULL), ('00005', 'BAUTISTA', 'NOEL', NULL);
INSERT INTO Build_File__tbCoBusinessClass (Code, Classification) VALUES ('STAFF', 'HOSPITAL STAFF');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, AccountType, Class) VALUES
 ('PERSONAL', 'PERSONAL', 'C', NULL), ('E001', 'DELA CRUZ, JUAN', 'E', 'STAFF');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('2001', '00001', 'E001', '2024-06-08 08:00:00.000', '2024-06-10 10:00:00.000'),
 ('2002', '00002', 'PERSONAL', '2024-06-28 08:00:00.000', '2024-06-30 23:59:59.999'),
 ('2003', '00003', 'PERSONAL', '2024-06-18 08:00:00.000', '2024-06-20 12:00:00.000'),
 ('2004', '00004', 'PERSONAL', '2024-06-29 08:00:00.000', '2024-07-01 00:00:00.000'),
 ('2005', '00005', 'PERSONAL', '2024-06-13 08:00:00.000', '2024-06-15 12:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES
 ('2001', '00001', 'I', 'E001', '2024-06-08 08:00:00.000', '2024-06-10 10:00:00.000'),
 ('2002', '00002', 'I', 'PERSONAL', '2024-06-28 08:00:00.000', '2024-06-30 23:59:59.999'),
 ('2003', '00003', 'I', 'PERSONAL', '2024-06-18 08:00:00.000', '2024-06-20 12:00:00.000'),
 ('2004', '00004', 'I', 'PERSONAL', '2024-06-29 08:00:00.000', '2024-07-01 00:00:00.000'),
 ('2005', '00005', 'I', 'PERSONAL', '2024-06-13 08:00:00.000', '2024-06-15 12:00:00.000');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum) VALUES
 ('2001', '00001', 'C1', 'LB', 'CBC', 'CBC', 1000, 'D', 'H', '2024-06-10 09:00:00.000', ''),
 ('2001', '00001', 'C2', 'LB', 'FBS', 'FBS', 40, 'D', 'H', '2024-06-30 23:59:59.999', ''),
 ('2001', '00001', 'OR1', 'CP', '', 'PAYMENT', 100, 'C', 'S', '2024-06-30 23:59:59.999', ''),
 ('2001', '00001', 'OR2', 'CP', '', 'PAYMENT', 50, 'C', 'S', '2024-07-01 00:00:00.000', ''),
 ('2001', '00001', 'C3', 'LB', 'UA', 'URINALYSIS', 7, 'D', 'H', '2024-07-01 00:00:00.000', ''),
 ('2002', '00002', 'C4', 'LB', 'CBC', 'CBC', 300, 'D', 'H', '2024-06-30 20:00:00.000', ''),
 ('2003', '00003', 'C5', 'LB', 'CBC', 'CBC', 4999.99, 'D', 'H', '2024-06-20 10:00:00.000', ''),
 ('2004', '00004', 'C6', 'LB', 'CBC', 'CBC', 9000, 'D', 'H', '2024-07-01 10:00:00.000', ''),
 ('2005', '00005', 'C7', 'LB', 'CBC', 'CBC', 5000, 'D', 'H', '2024-06-15 10:00:00.000', '');
)SQL";

// Visit 2006 (personal, discharged 06/15/2024) is settled within June:
// charges of 500.00 and 200.00 on 06/14, paid 700.00 at 23:59:59.999 on
// 06/15. The transfer of June's old transactions moves its three lines (and
// only them: 2001 has lines in July, the others still owe) to the archive.
const char *kSettled = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('2006', '00005', 'PERSONAL', '2024-06-13 08:00:00.000', '2024-06-15 12:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES
 ('2006', '00005', 'I', 'PERSONAL', '2024-06-13 08:00:00.000', '2024-06-15 12:00:00.000');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum) VALUES
 ('2006', '00005', 'C8', 'LB', 'CBC', 'CBC', 500, 'D', 'H', '2024-06-14 09:00:00.000', ''),
 ('2006', '00005', 'C9', 'LB', 'FBS', 'FBS', 200, 'D', 'H', '2024-06-14 10:00:00.000', ''),
 ('2006', '00005', 'OR3', 'CP', '', 'PAYMENT', 700, 'C', 'S', '2024-06-15 23:59:59.999', '');
)SQL";

// Visit 2007 (E001, discharged 06/12/2024) is split: PERSONAL's stored share
// of the hospital bill is 300.00, E001 the primary. Charged 1,000.00 on
// 06/11; on 06/12 a discount of 100.00 posted under PERSONAL and an
// adjustment of 50.00 (the primary's); E001 paid 650.00 on 06/20 and
// PERSONAL 200.00 on 06/25: 1,000 - 100 - 50 - 650 - 200 = 0, settled in
// June. Visit 2008 (PERSONAL, discharged 06/05) was charged 400.00 on 06/04
// and paid on 06/20. The transfer of June moves the lines of both as well.
const char *kSplitSettled = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('2007', '00001', 'E001', '2024-06-10 08:00:00.000', '2024-06-12 10:00:00.000'),
 ('2008', '00004', 'PERSONAL', '2024-06-03 08:00:00.000', '2024-06-05 10:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES
 ('2007', '00001', 'I', 'E001', '2024-06-10 08:00:00.000', '2024-06-12 10:00:00.000'),
 ('2008', '00004', 'I', 'PERSONAL', '2024-06-03 08:00:00.000', '2024-06-05 10:00:00.000');
INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, PrimaryAccountAmount, Account1Amount,
  HospBillPrimary, HospBill1, ProfFeePrimary, ProfFee1, UserID, TransDate) VALUES
 ('2007', 'E001', 'PERSONAL', 700, 300, 700, 300, 0, 0, 'E100', '2024-06-12 09:00:00.000');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum) VALUES
 ('2007', '00001', 'C10', 'LB', 'CBC', 'CBC', 1000, 'D', 'H', '2024-06-11 09:00:00.000', ''),
 ('2007', '00001', 'SC4', 'SC', '', 'DISCOUNT', 100, 'C', 'D', '2024-06-12 09:00:00.000', 'PERSONAL'),
 ('2007', '00001', 'AJ1', 'AJ', '', 'ADJUSTMENT', 50, 'C', 'A', '2024-06-12 09:30:00.000', ''),
 ('2007', '00001', 'OR4', 'CP', '', 'PAYMENT', 650, 'C', 'S', '2024-06-20 09:00:00.000', ''),
 ('2007', '00001', 'OR5', 'CP', '', 'PAYMENT', 200, 'C', 'S', '2024-06-25 09:00:00.000', 'PERSONAL'),
 ('2008', '00004', 'C11', 'LB', 'CBC', 'CBC', 400, 'D', 'H', '2024-06-04 09:00:00.000', ''),
 ('2008', '00004', 'OR6', 'CP', '', 'PAYMENT', 400, 'C', 'S', '2024-06-20 10:00:00.000', '');
)SQL";

} // namespace

// The test's own look at the tables or its own command (the procedures it
// calls stay watched).
srv::ExecResult look(testsupport::ServerSession &s, const QString &sql)
{
    return s->execute(sql);
}

class TestReportDayBounds : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;

    // "key=value ..." of a result, the values of one key added up, by key
    // (no key: "=total").
    static QString figures(const srv::ResultSet &rs, const QString &key, const QString &value)
    {
        const int k = key.isEmpty() ? -1 : int(rs.columns.indexOf(key)), v = int(rs.columns.indexOf(value));
        if ((k < 0 && !key.isEmpty()) || v < 0)
            return QStringLiteral("no column %1 or %2").arg(key, value);
        return testsupport::sumsByKey(rs, k, v);
    }

    srv::ResultSet call(const QString &procedure, const QVariantList &args, const QString &thenRead = QString())
    {
        if (thenRead.isEmpty())
            return m_db.call(procedure, args);
        m_db.call(procedure, args);
        return testsupport::ServerSession::firstSet(look(m_db, thenRead));
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_db.open(QStringLiteral("daybounds.db"), QString::fromUtf8(kFixture)));
    }

    // Each report of June (or of 06/30 alone) counts the lines of 23:59:59.999
    // on 06/30 and the visit discharged then, and nothing of 07/01.
    void lastMillisecondOfTheEndDay_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("read"); // a working table the procedure fills
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const QString june = QStringLiteral("2001=940 2002=300 2003=4999.99 2005=5000");
        QTest::newRow("aging with cut-off") << "sp_Zeva_RepAging" << QVariantList{"", "06/30/2024", "", "", 1, 1} << ""
                                            << "IDNum" << "Balance" << june;
        // Without the cut-off every line counts: 940 - 50 + 7.
        QTest::newRow("aging without cut-off")
            << "sp_Zeva_RepAging" << QVariantList{"", "06/30/2024", "", "", 1, 0} << "" << "IDNum" << "Balance"
            << "2001=897 2002=300 2003=4999.99 2005=5000";
        // E001: 1,000 before the day, 100 paid in it, 940 at its end;
        // PERSONAL: 300 + 4,999.99 + 5,000.
        QTest::newRow("summary of accounts, balance") << "sp_Zeva_RepSummaryOfAccounts" << QVariantList{"06/30/2024", ""}
                                                      << "" << "AccountNum" << "Balance" << "E001=940 PERSONAL=10299.99";
        QTest::newRow("summary of accounts, payments of the day")
            << "sp_Zeva_RepSummaryOfAccounts" << QVariantList{"06/30/2024", ""} << "" << "AccountNum" << "Payments"
            << "E001=100 PERSONAL=0";
        QTest::newRow("receivable schedule")
            << "sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current"
            << QVariantList{"06/01/2024", "06/30/2024", "06/30/2024", "E1"}
            << "SELECT IDNum, Amount5 FROM Billing..tbZevaWorkReceivableSchedule WHERE EmployeeID = 'E1'" << "IDNum"
            << "Amount5" << june;
        QTest::newRow("receivables by period") << "sp_Zeva_RepReceivablesByPeriod"
                                               << QVariantList{"06/01/2024", "06/30/2024", "", 0, "A"} << ""
                                               << "IDNum" << "Balance" << june;
        QTest::newRow("period visits with cut-off") << "sp_Zeva_RepPeriodVisits"
                                                    << QVariantList{"06/01/2024", "06/30/2024", 1, "A"} << ""
                                                    << "IDNum" << "Balance" << june;
        // The collections of 06/30: the payment of 23:59:59.999 only.
        QTest::newRow("collections of the day") << "sp_Zeva_RepPaymentsByPeriod"
                                                << QVariantList{"06/30/2024", "06/30/2024", "", "A"} << ""
                                                << "IDNum" << "Amount" << "2001=100";
        // Brought forward plus the day's lines: 1,000 + 40 - 100 for 2001.
        QTest::newRow("account ledger of the day") << "sp_Zeva_RepAccountLedger"
                                                   << QVariantList{"06/30/2024", "06/30/2024", "", ""} << ""
                                                   << "IDNum" << "Net" << june;
        QTest::newRow("daily charges of the day") << "sp_Zeva_RepDailyCharges"
                                                  << QVariantList{"06/30/2024", "06/30/2024", "", "", "A"} << ""
                                                  << "IDNum" << "Amount" << "2001=40 2002=300";
        QTest::newRow("income of the day") << "sp_Zeva_RepIncomeAll" << QVariantList{"06/30/2024", "06/30/2024", "A", "", ""}
                                           << "" << "IDNum" << "Hospital" << "2001=40 2002=300";
        QTest::newRow("employees' payments of the day") << "sp_ZEVA_RepEmployeesPayments"
                                                        << QVariantList{"06/30/2024", "06/30/2024"} << ""
                                                        << "IDNum" << "Payment" << "2001=100";
        QTest::newRow("employees' receivable") << "sp_ZEVA_RepEmployeesReceivable" << QVariantList{"06/30/2024"} << ""
                                               << "IDNum" << "Balance" << "2001=940";
    }
    void lastMillisecondOfTheEndDay()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, read);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(figures(call(procedure, args, read), key, value), expected);
    }

    // The schedule counts the lines up to the end of the cut-off day and
    // ages from the discharge (06/10) to it: 29 days is current, 30 the
    // second class.
    void scheduleCutOffDay_data()
    {
        QTest::addColumn<QString>("cutOff");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<int>("bucket");
        QTest::newRow("the day before") << "06/29/2024" << "1000" << 0;
        QTest::newRow("the day of 23:59:59.999") << "06/30/2024" << "940" << 0;
        QTest::newRow("the next day's midnight counted") << "07/01/2024" << "897" << 0;
        QTest::newRow("29 days") << "07/09/2024" << "897" << 0;
        QTest::newRow("30 days") << "07/10/2024" << "897" << 1;
    }
    void scheduleCutOffDay()
    {
        QFETCH(QString, cutOff);
        QFETCH(QString, balance);
        QFETCH(int, bucket);
        const srv::ResultSet rs = call(QStringLiteral("sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current"),
                                       {"06/01/2024", "06/30/2024", cutOff, "E2"},
                                       QStringLiteral("SELECT ReportDate, Bucket, Amount5, Amount6, Amount7 "
                                                      "FROM Billing..tbZevaWorkReceivableSchedule "
                                                      "WHERE EmployeeID = 'E2' AND IDNum = '2001'"));
        QCOMPARE(rs.rows.size(), size_t(1));
        const auto &row = rs.rows.front();
        QCOMPARE(row.at(0).toString().left(10), QDate::fromString(cutOff, QStringLiteral("MM/dd/yyyy")).toString(Qt::ISODate));
        QCOMPARE(row.at(1).toInt(), bucket);
        QCOMPARE(srv::moneyText(srv::store::moneyFromColumn(row.at(2))), balance);
        // The balance sits in its class alone (Amount6 current, Amount7 30 days).
        QCOMPARE(srv::moneyText(srv::store::moneyFromColumn(row.at(3 + bucket))), balance);
        QCOMPARE(srv::moneyText(srv::store::moneyFromColumn(row.at(4 - bucket))), QStringLiteral("0"));
    }

    // A payer's share as of the cut-off counts the lines posted before the
    // next midnight: split visit 2010 (E001 primary, PERSONAL's stored share
    // of the hospital bill 300.00) was charged 1,000.00 on 06/11; PERSONAL
    // paid 100.00 at 23:59:59.999 on 06/30 and 50.00 at the midnight after.
    // As of 06/30 PERSONAL owes 300 - 100 = 200.00, E001 the other 700.00;
    // as of 07/01, 300 - 150 = 150.00.
    void splitShareAtTheCutOff_data()
    {
        QTest::addColumn<QString>("cutOff");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the day of 23:59:59.999") << "06/30/2024" << "E001=700 PERSONAL=200";
        QTest::newRow("the next day's midnight counted") << "07/01/2024" << "E001=700 PERSONAL=150";
    }
    void splitShareAtTheCutOff()
    {
        QFETCH(QString, cutOff);
        QFETCH(QString, expected);
        const char *split = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('2010', '00002', 'E001', '2024-06-10 08:00:00.000', '2024-06-12 10:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES
 ('2010', '00002', 'I', 'E001', '2024-06-10 08:00:00.000', '2024-06-12 10:00:00.000');
INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, PrimaryAccountAmount, Account1Amount,
  HospBillPrimary, HospBill1, ProfFeePrimary, ProfFee1, UserID, TransDate) VALUES
 ('2010', 'E001', 'PERSONAL', 700, 300, 700, 300, 0, 0, 'T80', '2024-06-12 09:00:00.000');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum) VALUES
 ('2010', '00002', 'C13', 'LB', 'CBC', 'CBC', 1000, 'D', 'H', '2024-06-11 09:00:00.000', ''),
 ('2010', '00002', 'OR10', 'CP', '', 'PAYMENT', 100, 'C', 'S', '2024-06-30 23:59:59.999', 'PERSONAL'),
 ('2010', '00002', 'OR11', 'CP', '', 'PAYMENT', 50, 'C', 'S', '2024-07-01 00:00:00.000', 'PERSONAL');
)SQL";
        testsupport::ServerSession db;
        QVERIFY(db.open(QStringLiteral("splitcutoff.db"), QString::fromUtf8(kFixture)));
        db.exec(QString::fromUtf8(split));
        db.call(QStringLiteral("sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current"), {"06/01/2024", "06/30/2024", cutOff, "T80"});
        const srv::ResultSet rs = testsupport::ServerSession::firstSet(
            look(db, QStringLiteral("SELECT AccountNum, Amount5 FROM Billing..tbZevaWorkReceivableSchedule "
                                       "WHERE EmployeeID = 'T80' AND IDNum = '2010'")));
        QCOMPARE(testsupport::sumsByKey(rs, 0, 1), expected);
    }

    // The personal accounts owing at least the minimum: 5,000.00 is listed
    // at a minimum of 5,000.00, 4,999.99 (a cent under) is not.
    void personalAccountsMinimum_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exactly at the minimum") << "5000" << "2005=5000";
        QTest::newRow("a cent under lists both") << "4999.99" << "2003=4999.99 2005=5000";
        QTest::newRow("a cent over lists none") << "5000.01" << "";
        QTest::newRow("no minimum") << "0" << "2002=300 2003=4999.99 2005=5000";
    }
    void personalAccountsMinimum()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, expected);
        QCOMPARE(figures(call(QStringLiteral("sp_Zeva_RepPeriodVisits"), {"06/01/2024", "06/30/2024", 0, "P", minimum}),
                         QStringLiteral("IDNum"), QStringLiteral("Balance")),
                 expected);
    }

    // The collectors' schedule keeps what is owed from the limit up, and
    // the zone asked for in any letter case: the visit's zone, else the
    // patient's town. June's discharges owe (all lines): 2001 1,000 + 40 -
    // 100 - 50 + 7 = 897.00, 2002 300.00, 2003 4,999.99, 2005 5,000.00.
    void collectorsScheduleLimitAndZone_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every zone, no limit") << "" << "0" << "2001=897 2002=300 2003=4999.99 2005=5000";
        QTest::newRow("exactly at the limit") << "" << "5000" << "2005=5000";
        QTest::newRow("a cent under the limit") << "" << "4999.99" << "2003=4999.99 2005=5000";
        QTest::newRow("half a cent over the smaller balance") << "" << "4999.995" << "2005=5000";
        QTest::newRow("the visit's zone, other letters") << "QUEZON CITY" << "0" << "2003=4999.99";
        QTest::newRow("the patient's town without a zone") << "manila" << "0" << "2005=5000";
        QTest::newRow("zone and limit") << "Quezon City" << "5000" << "";
    }
    void collectorsScheduleLimitAndZone()
    {
        QFETCH(QString, zone);
        QFETCH(QString, limit);
        QFETCH(QString, expected);
        testsupport::ServerSession zoned;
        QVERIFY(zoned.open(QStringLiteral("zones.db"), QString::fromUtf8(kFixture)));
        zoned.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET Zone = 'Quezon City' WHERE IDNum = '2003';\n"
                                        "UPDATE Patient_Data__tbMaster SET Town = 'Manila' WHERE HospNum = '00005';\n"));
        QCOMPARE(figures(zoned.call(QStringLiteral("sp_Zeva_RepCollectorsSchedule"), {"06/01/2024", "06/30/2024", zone, limit}),
                         QStringLiteral("IDNum"), QStringLiteral("Balance")),
                 expected);
    }

    // A period report reads the lines the transfer of old transactions
    // moved: the same figures before and after the transfer, and a period
    // after it reads each line once.
    void transferredLinesStayInTheirPeriod_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // June's charges: 2001 1,000 + 40, 2006 500 + 200, the others as posted.
        const QString charges = QStringLiteral("2001=1040 2002=300 2003=4999.99 2005=5000 2006=700");
        QTest::newRow("daily charges of June") << "sp_Zeva_RepDailyCharges"
                                               << QVariantList{"06/01/2024", "06/30/2024", "", "", "A"} << "IDNum"
                                               << "Amount" << charges;
        QTest::newRow("daily income of June") << "sp_Zeva_RepDailyRevenueCharges"
                                              << QVariantList{"06/01/2024", "ALL", "A", "06/30/2024", "N"} << "IDNum"
                                              << "Net" << charges;
        // June's collections: 100.00 on 2001, the 700.00 settling 2006.
        QTest::newRow("collections of June") << "sp_Zeva_RepPaymentsByPeriod"
                                             << QVariantList{"06/01/2024", "06/30/2024", "", "A"} << "IDNum" << "Amount"
                                             << "2001=100 2006=700";
        // Income: the same charge lines, of every visit and of the staff class
        // (E001's class: 2001 alone).
        QTest::newRow("income of June") << "sp_Zeva_RepIncomeAll" << QVariantList{"06/01/2024", "06/30/2024", "A", "", ""}
                                        << "IDNum" << "Hospital" << charges;
        QTest::newRow("income of June, staff class")
            << "sp_Zeva_RepIncomeAll" << QVariantList{"06/01/2024", "06/30/2024", "I", "STAFF", "B"} << "IDNum"
            << "Hospital" << "2001=1040";
        // July lies after everything moved: 7.00 on 2001, 9,000.00 on 2004.
        QTest::newRow("daily charges of July") << "sp_Zeva_RepDailyCharges"
                                               << QVariantList{"07/01/2024", "07/31/2024", "", "", "A"} << "IDNum"
                                               << "Amount" << "2001=7 2004=9000";
    }
    void transferredLinesStayInTheirPeriod()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // Each transfer on a database of its own.
        testsupport::ServerSession moved;
        QVERIFY(moved.open(QStringLiteral("transfer.db"), QString::fromUtf8(kFixture)));
        moved.exec(QString::fromUtf8(kSettled));
        const auto run = [&] { return figures(moved.call(procedure, args), key, value); };
        QCOMPARE(run(), expected);
        moved->callProcedure(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient"), {"06/01/2024", "06/30/2024"});
        const srv::ExecResult archived =
            look(moved, QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybillOld WHERE IDNum = '2006'"));
        QCOMPARE(archived.sets.front().rows.front().at(0).toInt(), 3);
        QCOMPARE(run(), expected);
    }

    // A visit with lines on both sides: 2011 (personal, discharged 06/08)
    // was charged 1,000.00 and paid 1,000.00, both moved to the archive
    // with the settled visit; a late charge of 250.00 on 06/20 is live. The
    // schedule adds the two halves into one row: hospital bill 1,000.00 +
    // 250.00 = 1,250.00, payments 1,000.00, balance 1,250.00 - 1,000.00 =
    // 250.00.
    void visitSumsOnBothSides()
    {
        const char *bothSides = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('2011', '00003', 'PERSONAL', '2024-06-03 08:00:00.000', '2024-06-08 10:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES
 ('2011', '00003', 'I', 'PERSONAL', '2024-06-03 08:00:00.000', '2024-06-08 10:00:00.000');
INSERT INTO Billing__tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr,
  LGRP, TransDate, AccountNum) VALUES
 (900011, '2011', '00003', 'C21', 'LB', 'CBC', 'CBC', 1000, 'D', 'H', '2024-06-05 09:00:00.000', ''),
 (900012, '2011', '00003', 'OR21', 'CP', '', 'PAYMENT', 1000, 'C', 'S', '2024-06-06 09:00:00.000', '');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum) VALUES
 ('2011', '00003', 'C22', 'LB', 'CBC', 'CBC', 250, 'D', 'H', '2024-06-20 09:00:00.000', '');
)SQL";
        testsupport::ServerSession db;
        QVERIFY(db.open(QStringLiteral("bothsides.db"), QString::fromUtf8(kFixture)));
        db.exec(QString::fromUtf8(bothSides));
        db.call(QStringLiteral("sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current"), {"06/01/2024", "06/30/2024", "06/30/2024", "E3"});
        const srv::ExecResult rs = look(db, QStringLiteral(
            "SELECT Amount1, Amount4, Amount5 FROM Billing..tbZevaWorkReceivableSchedule WHERE EmployeeID = 'E3' "
            "AND IDNum = '2011'"));
        QCOMPARE(rs.sets.front().rows.size(), size_t(1));
        const auto &row = rs.sets.front().rows.front();
        QStringList got;
        for (const QVariant &v : row)
            got << srv::moneyText(srv::store::moneyFromColumn(v));
        QCOMPARE(got.join(QLatin1String(" / ")), QStringLiteral("1250 / 1000 / 250"));
    }

    // A period whose only line lies in the archive and after whose start no
    // live line is dated: August 2024 holds 2012's charge of 100.00 on
    // 08/05 alone (moved with its settled visit), so its income is 100.00,
    // not 0.00, however the live table stands.
    void periodOnlyInTheArchive()
    {
        const char *august = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('2012', '00003', 'PERSONAL', '2024-08-04 08:00:00.000', '2024-08-06 10:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES
 ('2012', '00003', 'I', 'PERSONAL', '2024-08-04 08:00:00.000', '2024-08-06 10:00:00.000');
INSERT INTO Billing__tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr,
  LGRP, TransDate, AccountNum) VALUES
 (900021, '2012', '00003', 'C31', 'LB', 'CBC', 'CBC', 100, 'D', 'H', '2024-08-05 09:00:00.000', '');
)SQL";
        testsupport::ServerSession db;
        QVERIFY(db.open(QStringLiteral("august.db"), QString::fromUtf8(kFixture)));
        db.exec(QString::fromUtf8(august));
        const srv::ExecResult live =
            look(db, QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybill WHERE TransDate >= '2024-08-01'"));
        QCOMPARE(live.sets.front().rows.front().at(0).toInt(), 0);
        QCOMPARE(figures(db.call(QStringLiteral("sp_Zeva_RepIncomeAll"), {"08/01/2024", "08/31/2024", "A", "", ""}),
                         QStringLiteral("IDNum"), QStringLiteral("Hospital")),
                 QStringLiteral("2012=100"));
    }

    // The period line table takes the archive in whenever it holds a line
    // dated on or after the period's first instant: a period whose lines all
    // lie there (06/14: 2006's two charges, 500.00 + 200.00), and one whose
    // only archived line is stamped at 00:00:00.000 of its first day (2009's
    // 250.00 at the start of 06/16; the other charges of 06/16 to 06/30 are
    // live: 2001 40.00, 2002 300.00, 2003 4,999.99).
    void periodLineTableAtItsFirstInstant_data()
    {
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a period wholly in the archive") << QVariantList{"06/14/2024", "06/14/2024", "", "", "A"}
                                                        << "2006=700";
        QTest::newRow("the archive's only line at the first midnight")
            << QVariantList{"06/16/2024", "06/30/2024", "", "", "A"} << "2001=40 2002=300 2003=4999.99 2009=250";
    }
    void periodLineTableAtItsFirstInstant()
    {
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        // 2009 (personal, discharged 06/16/2024) paid 250.00 on 06/10 and
        // was charged 250.00 at the first instant of 06/16: settled in June.
        const char *midnight = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('2009', '00003', 'PERSONAL', '2024-06-09 08:00:00.000', '2024-06-16 10:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES
 ('2009', '00003', 'I', 'PERSONAL', '2024-06-09 08:00:00.000', '2024-06-16 10:00:00.000');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum) VALUES
 ('2009', '00003', 'OR9', 'CP', '', 'PAYMENT', 250, 'C', 'S', '2024-06-10 09:00:00.000', ''),
 ('2009', '00003', 'C12', 'LB', 'CBC', 'CBC', 250, 'D', 'H', '2024-06-16 00:00:00.000', '');
)SQL";
        testsupport::ServerSession moved;
        QVERIFY(moved.open(QStringLiteral("midnight.db"), QString::fromUtf8(kFixture)));
        moved.exec(QString::fromUtf8(kSettled));
        moved.exec(QString::fromUtf8(midnight));
        const auto run = [&] {
            return figures(moved.call(QStringLiteral("sp_Zeva_RepDailyCharges"), args), QStringLiteral("IDNum"),
                           QStringLiteral("Amount"));
        };
        QCOMPARE(run(), expected);
        moved->callProcedure(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient"), {"06/01/2024", "06/30/2024"});
        const srv::ExecResult archived = look(moved, 
            QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybillOld WHERE IDNum IN ('2006', '2009')"));
        QCOMPARE(archived.sets.front().rows.front().at(0).toInt(), 5);
        QCOMPARE(run(), expected);
    }

    // The reports by payer read the lines the transfer moved too: each
    // payer's ledger (brought forward, lines, ending balance), proof-list
    // credits and collection are the same before and after the transfer.
    void transferredLinesStayWithTheirPayers_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("read"); // a working table the procedure fills
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const QVariantList e001{"06/15/2024", "06/30/2024", "E001", "", "A"};
        // 2001 pays 100.00 in the period. 2007 at 06/15: 1,000 - 100 - 50 =
        // 850.00 owed, of which PERSONAL's 300 - 100 (its discount) = 200.00,
        // so E001 brings forward 650.00 and pays it: its ledger ends at 0.00.
        QTest::newRow("ledger of E001, credits")
            << "sp_Zeva_RepAccountLedger" << e001 << "" << "IDNum" << "Credit" << "2001=100 2007=650";
        // 2001: 1,000 + 40 - 100 = 940.00 at the end of June.
        QTest::newRow("ledger of E001, ending balances")
            << "sp_Zeva_RepAccountLedger" << e001 << "" << "IDNum" << "Net" << "2001=940 2007=0";
        // PERSONAL from 06/15: brought forward 2006's 500 + 200 = 700.00,
        // 2007's share 200.00 and 2008's 400.00 (1,300.00); the charges of the
        // period 2002 300.00, 2003 4,999.99, 2005 5,000.00 (10,299.99); the
        // payments 2006 700.00, 2007 200.00, 2008 400.00 (1,300.00).
        QTest::newRow("ledger of PERSONAL, by kind of row")
            << "sp_Zeva_RepAccountLedger" << QVariantList{"06/15/2024", "06/30/2024", "PERSONAL", "", "T"} << ""
            << "Description" << "Net" << "BALANCE FORWARD=1300 CBC=10299.99 PAYMENT=-1300";
        // 2007 on June's proof list: PERSONAL's discount 100.00, E001's
        // adjustment 50.00; billed PERSONAL its 300.00, E001 the other 700.00;
        // paid E001 650.00, PERSONAL 200.00.
        const QVariantList june{"06/01/2024", "06/30/2024", "T80"};
        const QString proof = QStringLiteral("SELECT * FROM Billing..tbZevaWorkDischargeProofList WHERE EmployeeID = 'T80'");
        const QString proof2007 = proof + QStringLiteral(" AND IDNum = '2007'");
        QTest::newRow("proof list, discounts") << "DichargeProoflist_DumpData" << june << proof2007 << "AccountNum"
                                               << "Amount4" << "E001=0 PERSONAL=100";
        QTest::newRow("proof list, adjustments") << "DichargeProoflist_DumpData" << june << proof2007 << "AccountNum"
                                                 << "Amount5" << "E001=50 PERSONAL=0";
        QTest::newRow("proof list, billed") << "DichargeProoflist_DumpData" << june << proof2007 << "AccountNum"
                                            << "Amount1" << "E001=700 PERSONAL=300";
        QTest::newRow("proof list, payments") << "DichargeProoflist_DumpData" << june << proof2007 << "AccountNum"
                                              << "Amount6" << "E001=650 PERSONAL=200";
        // Every visit of June billed: 2001 1,000 + 40 + 7, 2006 500 + 200,
        // 2007 1,000.00, 2008 400.00, the others as charged.
        QTest::newRow("proof list of June, billed")
            << "DichargeProoflist_DumpData" << june << proof << "IDNum" << "Amount1"
            << "2001=1047 2002=300 2003=4999.99 2005=5000 2006=700 2007=1000 2008=400";
        // The visits discharged before 06/15 (2001, 2007, 2008): at 06/15
        // E001 was owed 2001's 1,000.00 and its 650.00 of 2007, PERSONAL its
        // 200.00 of 2007 and 2008's 400.00; paid to the end of June, E001 100
        // + 650, PERSONAL 200 + 400.
        const QVariantList collection{"06/15/2024", "06/30/2024"};
        QTest::newRow("performance collection, collectible")
            << "sp_Zeva_RepPerformanceCollection" << collection << "" << "AccountNum" << "Collectible"
            << "E001=1650 PERSONAL=600";
        QTest::newRow("performance collection, paid")
            << "sp_Zeva_RepPerformanceCollection" << collection << "" << "AccountNum" << "PaidNet"
            << "E001=-750 PERSONAL=-600";
        // A figure as of a day before the transfer of old transactions is the
        // same after it: the transfer moves settled visits whole, and a visit
        // settled later still owed on the earlier day. As of the end of 06/14:
        // 2001 (E001, discharged 06/10) owes its 1,000.00 charge; 2007 (split,
        // discharged 06/12) 1,000 - 100 - 50 = 850.00, of which PERSONAL's
        // share 300 - 100 = 200.00 and E001's 650.00 (paid 06/20 and 06/25);
        // 2008 (PERSONAL, discharged 06/05) its 400.00 (paid 06/20); 2006 was
        // discharged on 06/15, the others later. June's transfer moves 2006,
        // 2007 and 2008 (settled within June, no later line).
        const QString visits = QStringLiteral("2001=1000 2007=850 2008=400");
        QTest::newRow("aging with cut-off") << "sp_Zeva_RepAging" << QVariantList{"01/01/1990", "06/14/2024 23:59:59.99", "", "", 1, 1}
                                            << "" << "IDNum" << "Balance" << visits;
        // The fully paid list (all lines): June's visits charged and paid to
        // nothing, each payer of 2007 on a row of its own.
        QTest::newRow("aging without cut-off, fully paid")
            << "sp_Zeva_RepAging" << QVariantList{"06/01/2024", "06/30/2024", "", "", 1, 0, "D", "A", "P"} << ""
            << "IDNum" << "Balance" << "2006=0 2007=0 2008=0";
        QTest::newRow("movement of PERSONAL") << "sp_Zeva_RepReceivableMovement"
                                              << QVariantList{"PERSONAL", "01/01/1990", "06/14/2024", "2"} << ""
                                              << "IDNum" << "Balance" << "2007=200 2008=400";
        QTest::newRow("movement of E001") << "sp_Zeva_RepReceivableMovement"
                                          << QVariantList{"E001", "01/01/1990", "06/14/2024", "2"} << ""
                                          << "IDNum" << "Balance" << "2001=1000 2007=650";
        // E001: 2001's 1,000 and its 650 of 2007; PERSONAL: 200 + 400.
        QTest::newRow("summary of accounts") << "sp_Zeva_RepSummaryOfAccounts" << QVariantList{"06/14/2024", ""} << ""
                                             << "AccountNum" << "Balance" << "E001=1650 PERSONAL=600";
        QTest::newRow("company balance of E001")
            << "ZEVA_GetCompanyBalanceSOA" << QVariantList{"06/14/2024 23:59:59.99", "E001"} << "" << "" << "balance"
            << "=1650";
        QTest::newRow("company balance of PERSONAL")
            << "ZEVA_GetCompanyBalanceSOA" << QVariantList{"06/14/2024 23:59:59.99", "PERSONAL"} << "" << "" << "balance"
            << "=600";
        QTest::newRow("receivables by period, every visit")
            << "sp_Zeva_RepReceivablesByPeriod" << QVariantList{"06/01/2024", "06/14/2024", "", 0, "C"} << ""
            << "IDNum" << "Balance" << visits;
        QTest::newRow("period visits with cut-off") << "sp_Zeva_RepPeriodVisits"
                                                    << QVariantList{"06/01/2024", "06/14/2024", "1", "A"} << ""
                                                    << "IDNum" << "Balance" << visits;
        QTest::newRow("receivable schedule")
            << "sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current" << QVariantList{"06/01/2024", "06/14/2024", "06/14/2024", "E3"}
            << "SELECT IDNum, Amount5 FROM Billing..tbZevaWorkReceivableSchedule WHERE EmployeeID = 'E3'" << "IDNum"
            << "Amount5" << visits;
        QTest::newRow("year-end aging") << "sp_Zeva_RepYearEndAging" << QVariantList{"06/14/2024", "C", 1} << ""
                                        << "IDNum" << "Balance" << visits;
        // The employees' accounts (E001): each visit whole.
        QTest::newRow("employees' receivable") << "sp_ZEVA_RepEmployeesReceivable" << QVariantList{"06/14/2024"} << ""
                                               << "IDNum" << "Balance" << "2001=1000 2007=850";
    }
    void transferredLinesStayWithTheirPayers()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, read);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        testsupport::ServerSession moved;
        QVERIFY(moved.open(QStringLiteral("payers.db"), QString::fromUtf8(kFixture)));
        moved.exec(QString::fromUtf8(kSettled));
        moved.exec(QString::fromUtf8(kSplitSettled));
        const auto run = [&] {
            const srv::ResultSet r = moved.call(procedure, args);
            return figures(read.isEmpty() ? r : testsupport::ServerSession::firstSet(look(moved, read)), key, value);
        };
        QCOMPARE(run(), expected);
        // As the period window sends it: both kinds in one transaction.
        moved->beginTransaction();
        moved->callProcedure(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient"), {"06/01/2024", "06/30/2024"});
        moved->callProcedure(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient"), {"06/01/2024", "06/30/2024"});
        moved->commit();
        const srv::ExecResult archived = look(moved, 
            QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybillOld WHERE IDNum IN ('2006', '2007', '2008')"));
        QCOMPARE(archived.sets.front().rows.front().at(0).toInt(), 10);
        QCOMPARE(run(), expected);
    }

    // The proof list's list of adjustment lines reads the archived ones as
    // its "Adjustments" column does: June's discharges have one adjustment
    // line, 2007's 50.00, before and after the transfer.
    void proofListAdjustmentLinesAfterTheTransfer()
    {
        testsupport::ServerSession moved;
        QVERIFY(moved.open(QStringLiteral("adjustments.db"), QString::fromUtf8(kFixture)));
        moved.exec(QString::fromUtf8(kSettled));
        moved.exec(QString::fromUtf8(kSplitSettled));
        auto rpt = report::Report::open(QStringLiteral(ZEVA_SOURCE_DIR
                                                       "/reports/REPORTS_DEFAULT/ReceivableDischarges_KQFProoflist.rpt"));
        rpt->setDatabase(QStringLiteral("Billing"));
        report::Report &lines = rpt->subreport(QStringLiteral("ADJUSTMENT"));
        lines.setParameterValues({QDate(2024, 6, 1), QDate(2024, 6, 30)});
        const auto run = [&] {
            return figures(testsupport::ServerSession::firstSet(look(moved, lines.dataCommand())),
                           QStringLiteral("IDNum"), QStringLiteral("Amount"));
        };
        QCOMPARE(run(), QStringLiteral("2007=50"));
        moved->callProcedure(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient"), {"06/01/2024", "06/30/2024"});
        QCOMPARE(run(), QStringLiteral("2007=50"));
    }
};

QTEST_MAIN(TestReportDayBounds)
#include "test_report_day_bounds.moc"
