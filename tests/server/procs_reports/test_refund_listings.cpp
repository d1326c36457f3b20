// The listings of refund vouchers: each voucher's refund is its 'R' lines,
// the tax withheld minus its 'W' lines (any letter case, blanks around),
// both summed over the voucher's own visit in the line table of that visit;
// a voucher whose lines take the refund back to 0 is left out. The figures
// of the whole listing are read together, so a listing of many vouchers
// costs a few round trips to a PostgreSQL server, not one per voucher.

#include "server/Server.h"
#include "server/core/Money.h"
#include "server/core/Postgres.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// Account C001, July 2024, issued by E100, type 'A':
// - RV0001, in-patient visit 3001 of SANTOS, MARIA LUZ: refund line 1,500.25;
//   tax lines 150.03 and 20.00 (the second as 'w ' under 'rv0001', which the
//   key columns take as the same voucher). Tax 170.03, net
//   1,500.25 - 170.03 = 1,330.22. A refund line of 999.00 under the same
//   number for another visit (3009) and the visit's charge are not its.
// - RV0002, out-patient visit P60 of REYES, JOSE: refund 800.00 taken back
//   by -800.00: 0, left out.
// - RV0003, the same out-patient visit: refund 250.10, no tax, net 250.10.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
 ('00011', 'SANTOS', 'MARIA', 'LUZ'), ('00012', 'REYES', 'JOSE', NULL);
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, AccountType) VALUES ('C001', 'ACME CORP', 'C');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('3001', '00011', 'C001', '2024-07-01 08:00:00.000', '2024-07-05 10:00:00.000');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES
 ('P60', '00012', 'C001', '2024-07-02 09:00:00.000', '2024-07-02 11:00:00.000');
INSERT INTO Billing__tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, AccountNum,
  Recipient, UserID, TransDate) VALUES
 ('RV0001', '3001', '00011', 1330.22, 'A', 'C001', 'MARIA SANTOS', 'E100', '2024-07-10 10:00:00.000'),
 ('RV0002', 'P60', '00012', 0, 'A', 'C001', 'JOSE REYES', 'E100', '2024-07-11 10:00:00.000'),
 ('RV0003', 'P60', '00012', 250.10, 'A', 'C001', 'JOSE REYES', 'E100', '2024-07-12 10:00:00.000');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum) VALUES
 ('3001', '00011', 'C1', 'LB', 'CBC', 'CBC', 2000, 'D', 'H', '2024-07-02 09:00:00.000', 'C001'),
 ('3001', '00011', 'RV0001', 'RF', '', 'REFUND', 1500.25, 'D', 'R', '2024-07-10 10:00:00.000', 'C001'),
 ('3001', '00011', 'RV0001', 'WT', '', 'TAX WITHHELD', 150.03, 'C', 'W', '2024-07-10 10:00:00.000', 'C001'),
 ('3001', '00011', 'rv0001', 'WT', '', 'TAX WITHHELD', 20, 'C', 'w ', '2024-07-10 10:00:00.000', 'C001'),
 ('3009', '00011', 'RV0001', 'RF', '', 'REFUND', 999, 'D', 'R', '2024-07-10 10:00:00.000', 'C001');
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum) VALUES
 ('P60', '00012', 'RV0002', 'RF', '', 'REFUND', 800, 'D', 'R', '2024-07-11 10:00:00.000', 'C001'),
 ('P60', '00012', 'RV0002', 'RF', '', 'REFUND TAKEN BACK', -800, 'D', 'R', '2024-07-11 15:00:00.000', 'C001'),
 ('P60', '00012', 'RV0003', 'RF', '', 'REFUND', 250.10, 'D', 'R', '2024-07-12 10:00:00.000', 'C001');
)SQL";

// Vouchers of account C900 in 2025, one refund line of 10.00 each: a
// listing long enough to tell one round trip a voucher from a few.
constexpr int kManyVouchers = 40;

} // namespace

class TestRefundListings : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_db.open(QStringLiteral("refunds.db"), QString::fromUtf8(kFixture)));
        QString many = QStringLiteral("INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES "
                                      "('00090', 'LIM', 'ROSA');\n"
                                      "INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum) VALUES "
                                      "('3090', '00090', 'C900');\n");
        for (int i = 1; i <= kManyVouchers; ++i)
            many += QStringLiteral("INSERT INTO Billing__tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, "
                                   "RefundType, AccountNum, UserID, TransDate) VALUES ('M%1', '3090', '00090', 10, 'B', "
                                   "'C900', 'E200', '2025-01-15 10:00:00.000');\n"
                                   "INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, "
                                   "DrCr, LGRP, TransDate) VALUES ('3090', '00090', 'M%1', 'RF', 10, 'D', 'R', "
                                   "'2025-01-15 10:00:00.000');\n")
                        .arg(i, 3, 10, QLatin1Char('0'));
        m_db->runScript(many);
    }

    void figuresOfEachVoucher_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        const QString first = QStringLiteral("RV0001 3001 SANTOS, MARIA LUZ 1500.25 170.03 1330.22");
        const QString third = QStringLiteral("RV0003 P60 REYES, JOSE 250.1 0 250.1");
        const QString rows = first + QStringLiteral("; ") + third;
        QTest::newRow("refunds of the account") << "sp_Zeva_RepRefunds" << QVariantList{"C001", "", "", "1"} << rows;
        // P60 was discharged on 07/02, 3001 on 07/05.
        QTest::newRow("refunds by discharge, July")
            << "sp_Zeva_RepRefunds" << QVariantList{"C001", "07/01/2024", "07/31/2024", "2"}
            << third + QStringLiteral("; ") + first;
        QTest::newRow("voucher summary, both kinds")
            << "sp_ZEVA_RepRefundVoucherSummary" << QVariantList{"07/01/2024", "07/31/2024", "E100", "A", "A"} << rows;
        QTest::newRow("voucher summary, out-patients")
            << "sp_ZEVA_RepRefundVoucherSummary" << QVariantList{"07/01/2024", "07/31/2024", "", "O", ""}
            << third;
    }

    void figuresOfEachVoucher()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        const srv::ResultSet rs = m_db.call(procedure, args);
        QStringList got;
        const QStringList text = {"VoucherNum", "IDNum", "PatientName"};
        const QStringList money = {"Refund", "TaxWithheld", "NetRefund"};
        for (const auto &row : rs.rows) {
            QStringList cells;
            for (const QString &c : text)
                cells << row.value(rs.columns.indexOf(c)).toString().trimmed();
            for (const QString &c : money)
                cells << srv::moneyText(srv::store::moneyFromColumn(row.value(rs.columns.indexOf(c))));
            got << cells.join(u' ');
        }
        QCOMPARE(got.join(QStringLiteral("; ")), expected);
    }

    // 40 vouchers: the figures take one statement, not 40.
    void roundTripsBounded()
    {
        if (!testsupport::onPostgres())
            QSKIP("round trips are counted on PostgreSQL");
        const QVariantList args{"C900", "01/01/2025", "01/31/2025", "1"};
        m_db.call(QStringLiteral("sp_Zeva_RepRefunds"), args); // statements prepared
        const long long before = srv::roundTrips(m_db.session());
        const srv::ResultSet rs = m_db.call(QStringLiteral("sp_Zeva_RepRefunds"), args);
        const long long trips = srv::roundTrips(m_db.session()) - before;
        QCOMPARE(rs.rows.size(), size_t(kManyVouchers));
        QVERIFY2(trips <= 6, qPrintable(QStringLiteral("%1 round trips for %2 vouchers").arg(trips).arg(kManyVouchers)));
    }
};

QTEST_GUILESS_MAIN(TestRefundListings)
#include "test_refund_listings.moc"
