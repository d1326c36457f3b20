// The payers' places of a split visit (sp_ZEVA_LoadMultipleCompanies, the
// statement's multiple-company summary) carry what each payer owes, as the
// ledger's payer rows (sp_ZEVA_LoadMultipleCompanies_Ver2) give it: never the
// stored split alone, so a payment by one payer, or one moved to the
// archive, shows on that payer only.

#include "server/Server.h"
#include "server/core/Money.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// Admission 7001 (HMO H1 primary): a bill of 10,000.00 and a fee of
// 4,000.00. The stored split names C1 in the second place (the first left
// empty) with 3,000.00 of the bill and 1,000.00 of the fee. Admission 7002
// (C1) has no split.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES ('1001', 'CRUZ', 'ANA'), ('1002', 'LIM', 'JOSE');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, AccountType) VALUES
 ('H1', 'MEDICARD HMO', 'H'), ('C1', 'ACME CORP', 'C');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('7001', '1001', 'H1', '2024-05-01 08:00:00.000', '2024-05-05 10:00:00.000'),
 ('7002', '1002', 'C1', '2024-05-01 08:00:00.000', '2024-05-05 10:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) VALUES
 ('7001', '1001', 'I', 'H1'), ('7002', '1002', 'I', 'C1');
INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account2, HospBill2, ProfFee2) VALUES
 ('7001', 'H1', 'C1', 3000, 1000);
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 ('7001', '1001', 'C1', 'LB', '', 10000, 'D', 'H', '', '2024-05-02 09:00:00.000'),
 ('7001', '1001', 'C1', 'MD', 'D01', 4000, 'P', 'F', '', '2024-05-02 09:00:00.000'),
 ('7002', '1002', 'C2', 'LB', '', 800, 'D', 'H', '', '2024-05-02 09:00:00.000');
)SQL";

// A payment line of 7001 in TABLE: AMOUNT on the DRCR side ('C' the bill,
// 'P' the fee) under ACCOUNT.
QString payment(const char *table, const char *amount, const char *drCr, const char *account)
{
    return QStringLiteral("INSERT INTO %1 (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, "
                          "TransDate) VALUES ('7001', '1001', 'OR1', 'CP', '', %2, '%3', 'S', '%4', "
                          "'2024-05-06 09:00:00.000');")
        .arg(QLatin1String(table), QLatin1String(amount), QLatin1String(drCr), QLatin1String(account));
}

} // namespace

class TestPayerPlaces : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;

    // The places of a row as "fee/bill" each, primary first: "-" no row.
    static QString places(const srv::ResultSet &r)
    {
        if (r.rows.empty())
            return QStringLiteral("-");
        QStringList out;
        for (int slot = 0; slot < 6; ++slot) {
            const QString n = slot == 0 ? QStringLiteral("Primary") : QString::number(slot);
            const auto at = [&](const QString &c) {
                return srv::moneyText(srv::store::moneyFromColumn(r.rows.front().at(r.columns.indexOf(c + n))));
            };
            out << at(QStringLiteral("ProfFee")) + u'/' + at(QStringLiteral("HospBill"));
        }
        return out.join(u' ');
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init() { QVERIFY(m_db.open(QStringLiteral("places.db"), QString::fromUtf8(kFixture))); }
    void cleanup() { m_db.close(); }

    // LINES added, then the places of VISIT. Worked by hand: C1 owes its
    // stored 1,000.00 / 3,000.00 less what it paid on each part; H1 the
    // visit's 4,000.00 / 10,000.00 less C1's and less what H1 paid.
    void placesOwe_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("visit");
        QTest::addColumn<QString>("expected");
        const char *live = "Billing__tbbilldailybill", *archive = "Billing__tbbilldailybillOld";
        QTest::newRow("split, nothing paid") << QString() << "7001" << "3000/7000 0/0 1000/3000 0/0 0/0 0/0";
        // 3,000.00 - 1,250.50 = 1,749.50 left on C1's bill; H1 untouched.
        QTest::newRow("the second payer pays on the bill")
            << payment(live, "1250.50", "C", "C1") << "7001" << "3000/7000 0/0 1000/1749.5 0/0 0/0 0/0";
        // 1,000.00 - 999.99 = 0.01 left on C1's fee.
        QTest::newRow("the second payer pays on the fee")
            << payment(live, "999.99", "P", "C1") << "7001" << "3000/7000 0/0 0.01/3000 0/0 0/0 0/0";
        // 7,000.00 - 500.00 on H1's bill; C1 untouched.
        QTest::newRow("the primary pays") << payment(live, "500", "C", "H1") << "7001"
                                          << "3000/6500 0/0 1000/3000 0/0 0/0 0/0";
        // Moved to the archive, the payment still lowers C1's share alone.
        QTest::newRow("the second payer's payment archived")
            << payment(archive, "1250.50", "C", "C1") << "7001" << "3000/7000 0/0 1000/1749.5 0/0 0/0 0/0";
        // A payment under an account the visit bills only through the
        // primary (the patient): the primary's.
        QTest::newRow("a payment under no payer of the split")
            << payment(live, "100", "C", "PERSONAL") << "7001" << "3000/6900 0/0 1000/3000 0/0 0/0 0/0";
        QTest::newRow("no split") << QString() << "7002" << "-";
        QTest::newRow("no such visit") << QString() << "7999" << "-";
    }
    void placesOwe()
    {
        QFETCH(QString, lines);
        QFETCH(QString, visit);
        QFETCH(QString, expected);
        if (!lines.isEmpty())
            m_db.exec(lines);
        const srv::ResultSet r = m_db.call(QStringLiteral("sp_ZEVA_LoadMultipleCompanies"), {visit});
        QCOMPARE(places(r), expected);
        if (r.rows.empty())
            return;
        // The same figures as the ledger's payer rows, place by place.
        const srv::ResultSet payers = m_db.call(QStringLiteral("sp_ZEVA_LoadMultipleCompanies_Ver2"), {visit});
        QCOMPARE(payers.rows.size(), size_t(2));
        const QStringList parts = expected.split(u' ');
        for (const auto &p : payers.rows) {
            const bool primary = p.at(0).toInt() == 1;
            const QString fee = srv::moneyText(srv::store::moneyFromColumn(p.at(4)));
            const QString bill = srv::moneyText(srv::store::moneyFromColumn(p.at(5)));
            QCOMPARE(fee + u'/' + bill, parts.at(primary ? 0 : 2));
        }
    }
};

QTEST_MAIN(TestPayerPlaces)
#include "test_payer_places.moc"
