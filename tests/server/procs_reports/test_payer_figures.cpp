// What a payer owes on a visit split among payers is the same in every
// report that shows a payer's figure: the ledger's payer rows
// (sp_ZEVA_LoadMultipleCompanies_Ver2). On the demo hospital (as of
// 12/14/2026) every split visit has its company or HMO as primary and
// PERSONAL as secondary; each report is run for every payer account and
// each (visit, payer) figure it prints is compared with the payer rows,
// a payer it leaves out counting 0.00.

#include "platform/report/Report.h"
#include "server/Server.h"
#include "server/core/Money.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/DemoFixture.h"
#include "tests/support/ServerSession.h"
#include "tools/zevaadmin/Admin.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <map>
#include <set>

using srv::Money;

namespace {

// (visit, payer account) -> figure
using PayerFigures = std::map<std::pair<QString, QString>, Money>;

Money money(const QVariant &v) { return srv::store::moneyFromColumn(v); }

// A small hospital for the movement report's PhilHealth list and the
// company balance's last day. PH is PhilHealth (type 'P'), C1 a company.
// Visit 3001 (C1, discharged 06/10/2024): 10,000.00 charged, PhilHealth
// deducted 5,000.00 and paid 3,000.00, the patient paid 1,500.00: PhilHealth
// under-paid 5,000 - 3,000 = 2,000.00 (the patient's payment is not
// PhilHealth's). Visit 3002 (C1): 1,000.00 deducted and 1,000.00 paid by
// PhilHealth: not under-paid. Visit 3003 (C1) discharged 06/30/2024 at
// 23:59:59.999 owing 700.00; 3004 (C1) discharged at the midnight after,
// owing 900.00. Visit 3005 (C1) is in-house (not discharged), 250.00 charged.
// Visit 3006 (PERSONAL): 100.00 charged on 06/14, three discounts of
// 10.004 on 06/16.
const char *kUser = "INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash) "
                    "VALUES ('T80', 'TESTER', 'ANA', 'x');";

const char *kSmall = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES
 ('00001', 'AQUINO', 'ROSA'), ('00002', 'BAUTISTA', 'NOEL'), ('00003', 'CRUZ', 'LINA'), ('00004', 'DIAZ', 'JOSE'),
 ('00005', 'ESTRADA', 'LUZ'), ('00006', 'FLORES', 'ANA');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, AccountType) VALUES
 ('PH', 'PHILHEALTH', 'P'), ('C1', 'ACME CORP', 'C'), ('PERSONAL', 'PERSONAL', 'C');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('3001', '00001', 'C1', '2024-06-05 08:00:00.000', '2024-06-10 10:00:00.000'),
 ('3002', '00002', 'C1', '2024-06-05 08:00:00.000', '2024-06-12 10:00:00.000'),
 ('3003', '00003', 'C1', '2024-06-28 08:00:00.000', '2024-06-30 23:59:59.999'),
 ('3004', '00004', 'C1', '2024-06-28 08:00:00.000', '2024-07-01 00:00:00.000'),
 ('3005', '00005', 'C1', '2024-06-29 08:00:00.000', NULL),
 ('3006', '00006', 'PERSONAL', '2024-06-13 08:00:00.000', '2024-06-16 12:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES
 ('3001', '00001', 'I', 'C1', '2024-06-05 08:00:00.000', '2024-06-10 10:00:00.000'),
 ('3002', '00002', 'I', 'C1', '2024-06-05 08:00:00.000', '2024-06-12 10:00:00.000'),
 ('3003', '00003', 'I', 'C1', '2024-06-28 08:00:00.000', '2024-06-30 23:59:59.999'),
 ('3004', '00004', 'I', 'C1', '2024-06-28 08:00:00.000', '2024-07-01 00:00:00.000'),
 ('3005', '00005', 'I', 'C1', '2024-06-29 08:00:00.000', NULL),
 ('3006', '00006', 'I', 'PERSONAL', '2024-06-13 08:00:00.000', '2024-06-16 12:00:00.000');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum) VALUES
 ('3001', '00001', 'C1', 'LB', 'CBC', 'CBC', 10000, 'D', 'H', '2024-06-06 09:00:00.000', ''),
 ('3001', '00001', 'PHIC', 'PH', '', 'PHILHEALTH', 5000, 'C', 'M', '2024-06-10 09:00:00.000', 'PH'),
 ('3001', '00001', 'OR1', 'CP', '', 'PAYMENT', 3000, 'C', 'S', '2024-06-20 09:00:00.000', 'PH'),
 ('3001', '00001', 'OR2', 'CP', '', 'PAYMENT', 1500, 'C', 'S', '2024-06-21 09:00:00.000', 'PERSONAL'),
 ('3002', '00002', 'C2', 'LB', 'CBC', 'CBC', 4000, 'D', 'H', '2024-06-06 09:00:00.000', ''),
 ('3002', '00002', 'PHIC', 'PH', '', 'PHILHEALTH', 1000, 'C', 'M', '2024-06-12 09:00:00.000', 'PH'),
 ('3002', '00002', 'OR3', 'CP', '', 'PAYMENT', 1000, 'C', 'S', '2024-06-22 09:00:00.000', 'PH'),
 ('3003', '00003', 'C3', 'LB', 'CBC', 'CBC', 700, 'D', 'H', '2024-06-30 20:00:00.000', ''),
 ('3004', '00004', 'C4', 'LB', 'CBC', 'CBC', 900, 'D', 'H', '2024-06-30 20:00:00.000', ''),
 ('3005', '00005', 'C5', 'LB', 'CBC', 'CBC', 250, 'D', 'H', '2024-06-30 20:00:00.000', ''),
 ('3006', '00006', 'C6', 'LB', 'CBC', 'CBC', 100, 'D', 'H', '2024-06-14 09:00:00.000', ''),
 ('3006', '00006', 'SC1', 'SC', '', 'DISCOUNT', 10.004, 'C', 'D', '2024-06-16 09:00:00.000', ''),
 ('3006', '00006', 'SC2', 'SC', '', 'DISCOUNT', 10.004, 'C', 'D', '2024-06-16 10:00:00.000', ''),
 ('3006', '00006', 'SC3', 'SC', '', 'DISCOUNT', 10.004, 'C', 'D', '2024-06-16 11:00:00.000', '');
)SQL";

// The procedures that leave their rows for the user, and how they are read.
const std::map<QString, QString> kWorkRows = {
    {"sp_Zeva_RepUnpaidBills", "SELECT IDNum, AccountNum, Balance FROM Billing__tbZevaWorkCompanyUnpaidBills "
                               "WHERE EmployeeID = 'T80' ORDER BY RowNo"},
    {"ZEVA_GenerateARSummaryReport", "SELECT IDNum, AccountNum, Balance FROM Billing__tbZevaWorkARSummary "
                                     "WHERE EmployeeID = 'T80' ORDER BY IDNum, AccountNum"},
    {"DichargeProoflist_DumpData", "SELECT IDNum, AccountNum, Amount7 AS Balance, Amount1 + Amount2 AS Billed, "
                                   "Amount3 + Amount4 + Amount5 + Amount6 AS Credits "
                                   "FROM Billing__tbZevaWorkDischargeProofList WHERE EmployeeID = 'T80'"},
    {"sp_ZEVA_Load_ReceivableSchedule_Cutoff_CurrentDischarged",
     "SELECT IDNum, AccountNum, Amount5 AS Balance FROM Billing__tbZevaWorkReceivableSchedule "
     "WHERE EmployeeID = 'T80' ORDER BY RowNo"},
};

} // namespace

class TestPayerFigures : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<srv::Session> m_session; // the demo hospital
    testsupport::ServerSession m_small;      // the small one above
    QStringList m_payers;                    // every payer account of a split visit
    std::set<QString> m_split;               // the split visits
    PayerFigures m_ledger;                   // the ledger's payer rows

    // The database of FILE (made on the embedded server) on the engine under
    // test: the file itself, or for PostgreSQL a new database NAME copied
    // from it whole; '' when the copy failed.
    QString onEngine(const QString &file, const QString &name)
    {
        if (!testsupport::onPostgres())
            return file;
        const QString target = testsupport::testDatabase(m_dir.filePath(name));
        QString text, errors;
        QTextStream out(&text), err(&errors);
        // The fixture, copied whole: the test's own step.
        if (admin::copyDatabase(file, target, out, err) != 0) {
            qWarning("%s", qPrintable(errors));
            return QString();
        }
        return target;
    }

    srv::ResultSet call(srv::Session &s, const QString &procedure, const QVariantList &args)
    {
        const srv::ResultSet r = testsupport::ServerSession::callOn(s, procedure, args);
        if (const auto read = kWorkRows.find(procedure); read != kWorkRows.end())
            return s.runQuery(read->second);
        return r;
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_dir.isValid());
        // The demo as of 12/14/2026, made on the embedded server and, for
        // PostgreSQL, copied there whole.
        const QString file = m_dir.filePath(QStringLiteral("demo.db"));
        {
            auto lite = srv::Session::open(file);
            lite->beginTransaction();
            demo::DemoOptions o;
            o.today = QDate(2026, 12, 14);
            demo::fillDemoData(*lite, o);
            lite->commit();
        }
        const QString target = onEngine(file, QStringLiteral("demo-pg.db"));
        QVERIFY(!target.isEmpty());
        m_session = srv::Session::open(target);
        QVERIFY(m_session);
        // The user who prints the reports is on file.
        m_session->runScript(QString::fromUtf8(kUser));
        QVERIFY(m_small.open(QStringLiteral("small.db"), QString::fromUtf8(kSmall) + QString::fromUtf8(kUser)));

        const srv::ResultSet split = m_session->runQuery(
            QStringLiteral("SELECT IDNum FROM Billing__tbZevaMultipleCompanyMaster ORDER BY IDNum"));
        QVERIFY(split.rows.size() >= 10);
        std::set<QString> payers;
        for (const auto &r : split.rows) {
            const QString idNum = r.at(0).toString().trimmed();
            m_split.insert(idNum);
            const srv::ResultSet rows = call(*m_session, QStringLiteral("sp_ZEVA_LoadMultipleCompanies_Ver2"), {idNum});
            const int account = int(rows.columns.indexOf(QStringLiteral("AccountNum")));
            const int amount = int(rows.columns.indexOf(QStringLiteral("Amount")));
            Money sum = 0;
            for (const auto &p : rows.rows) {
                m_ledger[{idNum, p.at(account).toString().trimmed()}] = money(p.at(amount));
                payers.insert(p.at(account).toString().trimmed());
                sum += money(p.at(amount));
            }
            // The payer rows add up to the visit's balance.
            const srv::ResultSet bill = call(*m_session, QStringLiteral("sp_ZEVA_LoadConfinementBill"), {idNum});
            QCOMPARE(bill.rows.size(), size_t(1));
            const auto &b = bill.rows.front();
            QCOMPARE(srv::moneyText(sum),
                     srv::moneyText(money(b.at(0)) + money(b.at(2)) - money(b.at(1)) - money(b.at(3))));
        }
        for (const QString &p : payers)
            m_payers << p;
        QVERIFY(m_payers.contains(QStringLiteral("PERSONAL")));
        QVERIFY(m_payers.contains(QStringLiteral("H004")));
    }

    // Each report run for every payer account: each split visit it lists
    // shows under each payer what the payer rows say, and a payer it leaves
    // out owes 0.00 there.
    void payerFigureIsItsPayerRow_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args"); // "%account" is each payer in turn
        QTest::addColumn<QString>("payerColumn"); // "" : the account asked for
        QTest::addColumn<QString>("value");
        // A visit listed shows every payer that owes something on it; the
        // statement reports list only the payers a statement billed.
        QTest::addColumn<bool>("everyPayer");
        // Every line is dated before the demo's day, so the figures as of
        // 12/14/2026 are the figures now.
        const QString acct = QStringLiteral("%account");
        QTest::newRow("aging by account") << "sp_Zeva_RepAging"
                                          << QVariantList{"", "12/14/2026", acct, "", 1, 1, "D", "A", "U"}
                                          << "AccountNum" << "Balance" << true;
        QTest::newRow("aging by account, by invoice, no cut-off")
            << "sp_Zeva_RepAging" << QVariantList{"", "12/14/2026", acct, "", 1, 0, "I", "A", "U"} << "AccountNum"
            << "Balance" << true;
        QTest::newRow("subsidiary ledger, debit balances")
            << "sp_Zeva_RepAging" << QVariantList{"01/01/1900", "12/31/9999", acct, "", 1, 0, "D", "A", "D"}
            << "AccountNum" << "Balance" << true;
        QTest::newRow("receivable movement, both balances")
            << "sp_Zeva_RepReceivableMovement" << QVariantList{acct, "01/01/2000", "12/14/2026", "2"} << "AccountNum"
            << "Balance" << true;
        QTest::newRow("receivable movement, unpaid bills")
            << "sp_Zeva_RepReceivableMovement" << QVariantList{acct, "01/01/2000", "12/14/2026", "1"} << "AccountNum"
            << "Balance" << true;
        QTest::newRow("transmittal aging") << "sp_Zeva_RepTransmittalAging" << QVariantList{"01/01/2000", "12/14/2026", 0}
                                           << "AccountNum" << "Balance" << false;
        QTest::newRow("HMO ledger") << "sp_Zeva_RepTransmittedBalances" << QVariantList{"01/01/2000", "12/14/2026", acct}
                                    << "AccountNum" << "Balance" << false;
        QTest::newRow("statement of unpaid bills")
            << "sp_Zeva_RepUnpaidBills" << QVariantList{acct, "A", "T80"} << "AccountNum" << "Balance" << true;
        QTest::newRow("unpaid bills per invoice")
            << "sp_ZEVA_RepUnpaidBillsInvoice" << QVariantList{acct, ""} << "" << "Balance" << false;
        QTest::newRow("year-end aging, fiscal") << "sp_Zeva_RepYearEndAging" << QVariantList{"12/14/2026", "F", 1, 0, "V"}
                                                << "AccountNum" << "Balance" << true;
        QTest::newRow("year-end aging, calendar, no cut-off")
            << "sp_Zeva_RepYearEndAging" << QVariantList{"12/14/2026", "C", 0, 0, "V"} << "AccountNum" << "Balance"
            << true;
        QTest::newRow("AR summary") << "ZEVA_GenerateARSummaryReport" << QVariantList{"12/14/2026", "T80", 1}
                                    << "AccountNum" << "Balance" << true;
        QTest::newRow("receivables by period, every visit")
            << "sp_Zeva_RepReceivablesByPeriod" << QVariantList{"01/01/2000", "12/14/2026", acct, 0, "C"}
            << "AccountNum" << "Balance" << true;
        QTest::newRow("receivable schedule, every visit")
            << "sp_ZEVA_Load_ReceivableSchedule_Cutoff_CurrentDischarged"
            << QVariantList{"01/01/2000", "12/14/2026", "12/14/2026", "T80"} << "AccountNum" << "Balance" << true;
        QTest::newRow("period visits still owing") << "sp_Zeva_RepPeriodVisits"
                                                   << QVariantList{"01/01/2000", "12/14/2026", 1, "A"} << "AccountNum"
                                                   << "Balance" << true;
        // The ledger's rows of a payer (brought forward and the lines of the
        // period) add up to what the payer owes at the end of the period;
        // from 06/01 some split visits bring a balance forward and some
        // start in the period.
        QTest::newRow("account ledger") << "sp_Zeva_RepAccountLedger"
                                        << QVariantList{"06/01/2026", "12/14/2026", acct, "", "A"} << "AccountNum"
                                        << "Net" << true;
        QTest::newRow("account ledger, by date, every line")
            << "sp_Zeva_RepAccountLedger" << QVariantList{"01/01/2000", "12/14/2026", acct, "", "T"} << "AccountNum"
            << "Net" << true;
        // The discharges of a period with every line to this day, as the
        // receivable discharges and the proof list read them.
        QTest::newRow("receivable discharges")
            << "sp_Zeva_RepReceivablesByPeriod" << QVariantList{"01/01/2000", "12/14/2026", "", 0, "C", "A", 1}
            << "AccountNum" << "Balance" << true;
        QTest::newRow("discharge proof list") << "DichargeProoflist_DumpData"
                                              << QVariantList{"01/01/2000", "12/14/2026", "T80"} << "AccountNum"
                                              << "Balance" << true;
        // The summary of patients with diagnosis reads the aging's rows
        // (every line to the end of the period counted).
        QTest::newRow("diagnosis summary, monthly")
            << "sp_Zeva_RepDiagnosisSummary" << QVariantList{"01/01/2000", "12/14/2026", acct, ""} << "AccountNum"
            << "Balance" << true;
        // The collectible of a month starting after the demo's last line is
        // what each payer owes now.
        QTest::newRow("performance collection, collectible")
            << "sp_Zeva_RepPerformanceCollection" << QVariantList{"12/15/2026", "12/31/2026"} << "AccountNum"
            << "Collectible" << true;
        // The visits a company may bill on a new invoice, at its share now
        // (those owing it nothing, or on an open invoice of it, left out).
        QTest::newRow("visits to invoice")
            << "sp_ZEVA_LoadPatientsPerAccountNum_New" << QVariantList{acct, "A", "01/01/2000", "12/14/2026", "", 0}
            << "" << "Amount" << false;
        // The open items list what is owed (credit balances left out).
        QTest::newRow("open items") << "sp_Zeva_RepOpenItems" << QVariantList{acct, "A", "0.12", "0.25"}
                                    << "AccountNum" << "Balance" << true;
    }
    void payerFigureIsItsPayerRow()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, payerColumn);
        QFETCH(QString, value);
        QFETCH(bool, everyPayer);
        PayerFigures printed;
        std::set<QString> seen;
        const bool perAccount = args.contains(QStringLiteral("%account"));
        for (const QString &payer : perAccount ? m_payers : QStringList{QString()}) {
            QVariantList a = args;
            for (QVariant &v : a)
                if (v == QStringLiteral("%account"))
                    v = payer;
            const srv::ResultSet r = call(*m_session, procedure, a);
            const int id = int(r.columns.indexOf(QStringLiteral("IDNum")));
            const int acct = payerColumn.isEmpty() ? -1 : int(r.columns.indexOf(payerColumn));
            const int val = int(r.columns.indexOf(value));
            QVERIFY2(id >= 0 && val >= 0 && (acct >= 0 || payerColumn.isEmpty()), qPrintable(procedure));
            for (const auto &row : r.rows) {
                const QString idNum = row.at(id).toString().trimmed();
                if (!m_split.count(idNum))
                    continue;
                const QString account = acct < 0 ? payer : row.at(acct).toString().trimmed();
                // A payer's row of another account would be counted twice.
                if (perAccount && acct >= 0)
                    QCOMPARE(account, payer);
                seen.insert(idNum);
                printed[{idNum, account}] += money(row.at(val));
            }
        }
        QVERIFY2(!seen.empty(), "no split visit in the report");
        QStringList differ;
        for (const QString &idNum : seen)
            for (const auto &[key, owed] : m_ledger) {
                if (key.first != idNum)
                    continue;
                const auto it = printed.find(key);
                if (!everyPayer && it == printed.end())
                    continue;
                const Money shown = it == printed.end() ? Money(0) : it->second;
                // The unpaid and debit lists leave credits out.
                if (shown != owed && !(it == printed.end() && owed < 0))
                    differ << QStringLiteral("%1 %2: %3 printed, %4 owed")
                                  .arg(key.first, key.second, srv::moneyText(shown), srv::moneyText(owed));
            }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral("; "))));
    }

    // A visit's summarized statement lists each payer ('S' rows) at its
    // payer row.
    void statementPayerRows_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::newRow("statement") << "sp_ZEVA_LoadSOA";
        QTest::newRow("statement, second form") << "sp_ZEVA_LoadSOA_Ver2";
    }
    void statementPayerRows()
    {
        QFETCH(QString, procedure);
        QStringList differ;
        for (const QString &idNum : m_split) {
            testsupport::ServerSession::callOn(*m_session, procedure, {idNum, "", "Y", "T80"});
            const srv::ResultSet rows = m_session->runQuery(
                QStringLiteral("SELECT AccountNum, Amount FROM Billing__tbZevaWorkSOA WHERE EmployeeID = 'T80' "
                               "AND IDNum = '%1' AND Section = 'S'")
                    .arg(idNum));
            PayerFigures printed;
            for (const auto &r : rows.rows)
                printed[{idNum, r.at(0).toString().trimmed()}] += money(r.at(1));
            for (const auto &[key, owed] : m_ledger)
                if (key.first == idNum && printed[key] != owed)
                    differ << QStringLiteral("%1 %2: %3 listed, %4 owed")
                                  .arg(key.first, key.second, srv::moneyText(printed[key]), srv::moneyText(owed));
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral("; "))));
    }

    // Figures worked by hand from the demo's split.
    void handWorkedFigures_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("idNum");   // "" : every row
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        // 2300164 (H004 primary, PERSONAL 8,952.00): the HMO paid its
        // share, so it owes 0.00 and the visit is in no HMO list.
        QTest::newRow("2300164 HMO ledger") << "sp_Zeva_RepTransmittedBalances"
                                            << QVariantList{"01/01/2026", "12/14/2026", "H004"} << "2300164"
                                            << "Balance" << "";
        // Its statement billed H004 alone, which owes nothing now.
        QTest::newRow("2300164 transmittal aging")
            << "sp_Zeva_RepTransmittalAging" << QVariantList{"01/01/2026", "12/14/2026", 1} << "2300164" << "Balance"
            << "";
        QTest::newRow("2300164 aging of H004")
            << "sp_Zeva_RepAging" << QVariantList{"", "12/14/2026", "H004", "", 1, 1} << "2300164" << "Balance" << "";
        QTest::newRow("2300164 aging of PERSONAL")
            << "sp_Zeva_RepAging" << QVariantList{"", "12/14/2026", "PERSONAL", "", 1, 1} << "2300164" << "Balance"
            << "PERSONAL=8952";
        // 2300018: 175,259.00 open, PERSONAL's share 20,751.00, so H001
        // owes 175,259 - 20,751 = 154,508.00.
        QTest::newRow("2300018 transmittal aging")
            << "sp_Zeva_RepTransmittalAging" << QVariantList{"01/01/2026", "12/14/2026", 1} << "2300018" << "Balance"
            << "H001=154508";
        QTest::newRow("2300018 year-end aging")
            << "sp_Zeva_RepYearEndAging" << QVariantList{"12/14/2026", "F", 1, 0, "V"} << "2300018" << "Balance"
            << "H001=154508 PERSONAL=20751";
        // 2300164 on the open items: PERSONAL's 8,952.00, under H004 nothing.
        QTest::newRow("2300164 open items of H004")
            << "sp_Zeva_RepOpenItems" << QVariantList{"H004", "A", "0", "0"} << "2300164" << "Balance" << "";
        QTest::newRow("2300164 open items of every account")
            << "sp_Zeva_RepOpenItems" << QVariantList{"", "A", "0", "0"} << "2300164" << "Balance" << "PERSONAL=8952";
        QTest::newRow("2300164 receivables by period of H004")
            << "sp_Zeva_RepReceivablesByPeriod" << QVariantList{"01/01/2026", "12/14/2026", "H004", 0, "A"}
            << "2300164" << "Balance" << "";
        // The personal accounts owing: 2300164's PERSONAL share alone.
        QTest::newRow("2300164 personal accounts owing")
            << "sp_Zeva_RepPeriodVisits" << QVariantList{"01/01/2026", "12/14/2026", 1, "P", 0} << "2300164"
            << "Balance" << "PERSONAL=8952";
        // 2300164's lines: charges 44,764.00 of hospital bill (02/06-02/08)
        // and 44,000.00 of fees (02/09), 88,764.00; on 04/06 H004 paid and
        // wrote off 79,812.00 under its account. PERSONAL's stored share is
        // 8,952.00, so at 03/01 H004 brings forward 88,764 - 8,952 =
        // 79,812.00 and its credits of the period take it to 0.00; PERSONAL
        // brings forward 8,952.00 and has no line of its own.
        QTest::newRow("2300164 ledger of H004")
            << "sp_Zeva_RepAccountLedger" << QVariantList{"03/01/2026", "12/14/2026", "H004", "", "A"} << "2300164"
            << "Net" << "H004=0";
        QTest::newRow("2300164 ledger of H004, debits")
            << "sp_Zeva_RepAccountLedger" << QVariantList{"03/01/2026", "12/14/2026", "H004", "", "A"} << "2300164"
            << "Debit" << "H004=79812";
        QTest::newRow("2300164 ledger of every account")
            << "sp_Zeva_RepAccountLedger" << QVariantList{"03/01/2026", "12/14/2026", "", "", "T"} << "2300164"
            << "Net" << "H004=0 PERSONAL=8952";
        // From 02/01 (before the visit): the share moved to PERSONAL,
        // -8,952.00 under H004, then its 88,764.00 of charges and 79,812.00
        // of credits: 0.00; PERSONAL's ledger is its share alone.
        QTest::newRow("2300164 ledger from before the visit")
            << "sp_Zeva_RepAccountLedger" << QVariantList{"02/01/2026", "12/14/2026", "", "", "A"} << "2300164"
            << "Net" << "H004=0 PERSONAL=8952";
        QTest::newRow("2300164 ledger from before the visit, credits")
            << "sp_Zeva_RepAccountLedger" << QVariantList{"02/01/2026", "12/14/2026", "H004", "", "A"} << "2300164"
            << "Credit" << "H004=88764";
        // 2300164 was discharged in February 2026: of its 88,764.00 billed
        // PERSONAL was billed its stored 8,952.00 and H004 the rest,
        // 79,812.00; H004's credits of 79,812.00 are its own.
        QTest::newRow("2300164 proof list, billed")
            << "DichargeProoflist_DumpData" << QVariantList{"02/01/2026", "02/28/2026", "T80"} << "2300164" << "Billed"
            << "H004=79812 PERSONAL=8952";
        QTest::newRow("2300164 proof list, credits")
            << "DichargeProoflist_DumpData" << QVariantList{"02/01/2026", "02/28/2026", "T80"} << "2300164"
            << "Credits" << "H004=79812 PERSONAL=0";
        // C001 from 01/01 to 11/30/2026: its visits' balances 824,711.00
        // less the personal shares of 2300006 (17,302.00) and 2300038
        // (4,762.00): 802,647.00.
        QTest::newRow("C001 movement") << "sp_Zeva_RepReceivableMovement"
                                       << QVariantList{"C001", "01/01/2026", "11/30/2026", "2"} << "" << "Balance"
                                       << "C001=802647";
        QTest::newRow("C001 summary of accounts")
            << "sp_Zeva_RepSummaryOfAccounts" << QVariantList{"11/30/2026", "C001"} << "" << "Balance"
            << "C001=802647";
        QTest::newRow("C001 company balance") << "ZEVA_GetCompanyBalanceSOA" << QVariantList{"11/30/2026", "C001"}
                                              << "" << "balance" << "=802647";
    }
    void handWorkedFigures()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, idNum);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        const srv::ResultSet r = call(*m_session, procedure, args);
        const int id = int(r.columns.indexOf(QStringLiteral("IDNum")));
        const int acct = int(r.columns.indexOf(QStringLiteral("AccountNum")));
        const int val = int(r.columns.indexOf(column));
        QVERIFY(val >= 0);
        QCOMPARE(testsupport::sumsByKey(r, acct, val,
                                        [&](const QVariantList &row) {
                                            return idNum.isEmpty() || row.at(id).toString().trimmed() == idNum;
                                        }),
                 expected);
    }

    // The templates that list the discharges by payer read rows where each
    // payer of a split visit has its payer row (EXPECTED empty), or the
    // figures worked by hand for one visit.
    void templateFigures_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("value"); // columns added with '+'
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("expected");
        const QVariantList year{QDate(2026, 1, 1), QDate(2026, 12, 14)};
        const QVariantList summary{QDate(2026, 1, 1), QDate(2026, 12, 14), "A", "B"};
        QTest::newRow("receivable discharges") << "ReceivableDischarges.rpt" << year << "Balance" << "" << "";
        QTest::newRow("receivable discharges, cut-off")
            << "ReceivableDischarges_CutOff.rpt" << year << "Balance" << "" << "";
        QTest::newRow("discharges summary") << "ReceivableDischargesSummaryrpt.rpt" << summary << "Balance" << ""
                                            << "";
        QTest::newRow("discharges summary, cut-off")
            << "ReceivableDischargesSummaryrpt_CutOff.rpt" << summary << "Balance" << "" << "";
        // The collectors' schedule lists what is owed (nothing and credits
        // left out).
        QTest::newRow("collectors' schedule") << "CollectorsAssignedArea.rpt"
                                              << QVariantList{QDate(2026, 1, 1), QDate(2026, 12, 14), "", 0, "X"}
                                              << "Balance" << "" << "";
        // 2300164: H004 owes 0.00 after its credits, PERSONAL 8,952.00.
        QTest::newRow("2300164 collectors' schedule")
            << "CollectorsAssignedArea.rpt" << QVariantList{QDate(2026, 2, 1), QDate(2026, 2, 28), "", 0, "X"}
            << "Balance" << "2300164" << "PERSONAL=8952";
        // 2300164 (discharged in February 2026) billed 44,764.00 + 44,000.00 =
        // 88,764.00: PERSONAL its stored 8,952.00, H004 the rest, 79,812.00;
        // the visit counts once, under its primary.
        const QVariantList february{QDate(2026, 2, 28), "ST. LUKE'S", QDate(2026, 2, 1)};
        QTest::newRow("2300164 total discharges, billed")
            << "TotalDischargesPerCompany.rpt" << february << "HospitalBill+ProfFee" << "2300164"
            << "H004=79812 PERSONAL=8952";
        QTest::newRow("2300164 total discharges, counted")
            << "TotalDischargesPerCompany.rpt" << february << "FirstPayer" << "2300164" << "H004=1 PERSONAL=0";
        // The credit extended to each payer in February: what it was
        // billed (no Medicare on 2300164), as above.
        QTest::newRow("2300164 monthly extension")
            << "MonthlyExtension.rpt" << QVariantList{"02/01/2026", "02/28/2026", "I", "X"}
            << "HospitalBill+ProfFee" << "2300164" << "H004=79812 PERSONAL=8952";
        // April's collection: at 04/01 H004 owed 79,812.00 and PERSONAL its
        // 8,952.00; on 04/06 H004 paid 35,095.76 + 29,250.00 + 10,350.00 =
        // 74,695.76 ('S' lines; its write-offs are not payments), PERSONAL
        // nothing.
        const QVariantList april{"04/01/2026", "04/30/2026", "X", "A", "B", "C", "D", "E"};
        QTest::newRow("2300164 performance collection, collectible")
            << "PerformanceCollection.rpt" << april << "Collectible" << "2300164" << "H004=79812 PERSONAL=8952";
        QTest::newRow("2300164 performance collection, paid")
            << "PerformanceCollection.rpt" << april << "PaidNet" << "2300164" << "H004=-74695.76 PERSONAL=0";
        // H004's statement: its share, 0.00 after its 79,812.00 of credits;
        // PERSONAL's: the 8,952.00 the HMO does not owe.
        QTest::newRow("2300164 statement of H004")
            << "StatementOfAccountLudoFormat.rpt" << QVariantList{"H004", QDate(2026, 2, 1), QDate(2026, 2, 28)}
            << "Balance" << "2300164" << "H004=0";
        QTest::newRow("2300164 statement of PERSONAL")
            << "StatementOfAccountLudoFormat.rpt" << QVariantList{"PERSONAL", QDate(2026, 2, 1), QDate(2026, 2, 28)}
            << "Balance" << "2300164" << "PERSONAL=8952";
    }
    void templateFigures()
    {
        QFETCH(QString, templateName);
        QFETCH(QVariantList, params);
        QFETCH(QString, value);
        QFETCH(QString, idNum);
        QFETCH(QString, expected);
        auto rpt = report::Report::open(QStringLiteral(ZEVA_SOURCE_DIR "/reports/REPORTS_DEFAULT/") + templateName);
        rpt->setDatabase(QStringLiteral("Billing"));
        rpt->setUserCode(QStringLiteral("T80"));
        rpt->setParameterValues(params);
        srv::ResultSet r;
        // The template's command, run as the file writes it (as the report engine runs it).
        for (srv::ResultSet &set : m_session->execute(rpt->dataCommand()).sets)
            if (!set.columns.isEmpty()) {
                r = std::move(set);
                break;
            }
        const int id = int(r.columns.indexOf(QStringLiteral("IDNum")));
        const int acct = int(r.columns.indexOf(QStringLiteral("AccountNum")));
        QList<int> cols;
        for (const QString &c : value.split(u'+'))
            cols << int(r.columns.indexOf(c));
        QVERIFY(id >= 0 && acct >= 0 && !cols.contains(-1));
        PayerFigures printed;
        for (const auto &row : r.rows) {
            const QString visit = row.at(id).toString().trimmed();
            if (idNum.isEmpty() ? !m_split.count(visit) : visit != idNum)
                continue;
            Money sum = 0;
            for (int c : cols)
                sum += money(row.at(c));
            printed[{visit, row.at(acct).toString().trimmed()}] += sum;
        }
        QVERIFY(!printed.empty());
        if (!idNum.isEmpty()) {
            QStringList got;
            for (const auto &[key, sum] : printed)
                got << key.second + u'=' + srv::moneyText(sum);
            QCOMPARE(got.join(u' '), expected);
            return;
        }
        // Every payer of each split visit listed, at its payer row.
        QStringList differ;
        std::set<QString> seen;
        for (const auto &entry : printed)
            seen.insert(entry.first.first);
        for (const auto &[key, owed] : m_ledger) {
            if (!seen.count(key.first))
                continue;
            const auto it = printed.find(key);
            const Money shown = it == printed.end() ? Money(0) : it->second;
            // A list of what is owed leaves credits out.
            if (shown != owed && !(it == printed.end() && owed < 0))
                differ << QStringLiteral("%1 %2: %3 printed, %4 owed")
                              .arg(key.first, key.second, srv::moneyText(shown), srv::moneyText(owed));
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral("; "))));
    }

    // PhilHealth's under-payment counts PhilHealth's payments alone against
    // its deductions, and the company balance takes a visit discharged at
    // the last millisecond of the as-of day but not one discharged at the
    // next midnight.
    void smallHospital_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        // 3001: 5,000 - 3,000 = 2,000 (the patient's 1,500 is not
        // PhilHealth's); 3002 paid in full by PhilHealth.
        QTest::newRow("PhilHealth under-payment") << "sp_Zeva_RepReceivableMovement"
                                                  << QVariantList{"C1", "06/01/2024", "06/30/2024", "7"}
                                                  << "Underpayment" << "3001=2000";
        QTest::newRow("PhilHealth paid") << "sp_Zeva_RepReceivableMovement"
                                         << QVariantList{"C1", "06/01/2024", "06/30/2024", "7"} << "PhicPaid"
                                         << "3001=3000";
        // 06/30: 3001 owes 10,000 - 5,000 - 3,000 - 1,500 = 500.00, 3002
        // 4,000 - 2,000 = 2,000.00, 3003 700.00: 3,200.00; 3004 is not yet
        // discharged.
        QTest::newRow("company balance on the as-of day")
            << "ZEVA_GetCompanyBalanceSOA" << QVariantList{"06/30/2024", "C1"} << "balance" << "=3200";
        // 07/01: 3004, discharged at its first instant, joins: 3,200 + 900
        // = 4,100.00 (3005 is still in-house).
        QTest::newRow("company balance, the day after")
            << "ZEVA_GetCompanyBalanceSOA" << QVariantList{"07/01/2024", "C1"} << "balance" << "=4100";
        // In-house visits (3005) are on no statement of unpaid bills, as in
        // no company balance and no aging.
        QTest::newRow("statement of unpaid bills, in-house left out")
            << "sp_Zeva_RepUnpaidBills" << QVariantList{"C1", "A", "T80"} << "Balance"
            << "3001=500 3002=2000 3003=700 3004=900";
        // The net daily income hands over each discount exact, so its
        // total is 30.012, printed once as 30.01 (each line rounded first
        // would give 30.00).
        QTest::newRow("daily income, net, discounts exact")
            << "sp_Zeva_RepDailyRevenueCharges" << QVariantList{"06/16/2024", "ALL", "A", "06/16/2024", "N", "N"}
            << "Discount" << "3006=30.012";
        // The posted lines of 06/06-06/12 carry their signed figure: the
        // charges less the credits, 3001: 10,000 - 5,000 = 5,000.00; 3002:
        // 4,000 - 1,000 = 3,000.00 (their amounts as posted add to 20,000).
        QTest::newRow("posted transactions, net")
            << "sp_ZEVA_RepPostedTransactions" << QVariantList{"06/06/2024", "06/12/2024", "", "", "A", ""}
            << "NetAmount" << "3001=5000 3002=3000";
        // The open items of C1 (now): the four discharged visits' balances as
        // above; 3005, still in-house, owes C1 nothing yet.
        QTest::newRow("open items, in-house left out")
            << "sp_Zeva_RepOpenItems" << QVariantList{"C1", "A", "0", "0"} << "Balance"
            << "3001=500 3002=2000 3003=700 3004=900";
        QTest::newRow("aging, in-house left out")
            << "sp_Zeva_RepAging" << QVariantList{"", "12/31/2024", "C1", "", 1, 0} << "Balance"
            << "3001=500 3002=2000 3003=700 3004=900";
    }
    void smallHospital()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        const srv::ResultSet r = call(m_small.session(), procedure, args);
        const int id = int(r.columns.indexOf(QStringLiteral("IDNum")));
        const int val = int(r.columns.indexOf(column));
        QVERIFY(val >= 0);
        QCOMPARE(testsupport::sumsByKey(r, id, val), expected);
    }

    // A month rolls forward, before and after the transfer of old
    // transactions: what the movement shows the account owed at the end of
    // the month before (the opening) plus the month's lines is what it shows
    // at the end of the month (the closing). The month's lines, read here
    // from both line tables and their archives: those posted in the month on
    // the account's receivable visits discharged before it, and every line
    // up to the month's end of those discharged in it (they enter the
    // receivables on their discharge). Split visits (the movement shows a
    // payer's share) are left out of both sides. The transfer, of every
    // settled visit since 2000, changes none of the three figures.
    void monthRollsForwardAcrossTheTransfer_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QDate>("first");
        QTest::newRow("C004, December 2025") << "C004" << QDate(2025, 12, 1);
    }
    void monthRollsForwardAcrossTheTransfer()
    {
        QFETCH(QString, account);
        QFETCH(QDate, first);
        const QDate last = first.addMonths(1).addDays(-1);
        // A copy of the demo of its own: the transfer changes it.
        const QString copy = m_dir.filePath(QStringLiteral("rollforward.db"));
        QFile::remove(copy);
        QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("demo.db")), copy));
        const QString target = onEngine(copy, QStringLiteral("rollforward-pg.db"));
        QVERIFY(!target.isEmpty());
        auto session = srv::Session::open(target);
        QVERIFY(session);
        const QString mdy = QStringLiteral("MM/dd/yyyy");
        const QString start = first.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
        const QString after = last.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
        struct Month {
            Money opening = 0, lines = 0, closing = 0;
            QString text() const
            {
                return QStringLiteral("opening %1, the month's lines %2, closing %3")
                    .arg(srv::moneyText(opening), srv::moneyText(lines), srv::moneyText(closing));
            }
        };
        std::set<QString> listed; // visits with a figure in the opening or the closing
        const auto movement = [&](const QDate &to) {
            const srv::ResultSet r = testsupport::ServerSession::callOn(
                *session, QStringLiteral("sp_Zeva_RepReceivableMovement"),
                {account, QStringLiteral("01/01/1990"), to.toString(mdy), QStringLiteral("2")});
            const int id = int(r.columns.indexOf(QStringLiteral("IDNum")));
            const int balance = int(r.columns.indexOf(QStringLiteral("Balance")));
            Money sum = 0;
            for (const auto &row : r.rows)
                if (!m_split.count(row.at(id).toString().trimmed())) {
                    listed.insert(row.at(id).toString().trimmed());
                    sum += money(row.at(balance));
                }
            return sum;
        };
        const auto month = [&] {
            Month m;
            m.opening = movement(first.addDays(-1));
            m.closing = movement(last);
            for (const QString &kind : {QStringLiteral("bill"), QStringLiteral("opdailyout")}) {
                const QString visits = kind == QLatin1String("bill") ? QStringLiteral("Patient_Data__tbPatient")
                                                                     : QStringLiteral("Patient_Data__tbOutPatient");
                const QString lines = kind == QLatin1String("bill") ? QStringLiteral("Billing__tbbilldailybill")
                                                                    : QStringLiteral("Billing__tbbillopdailyout");
                const srv::ResultSet r = testsupport::engineQuery(*session,
                    QStringLiteral("SELECT sum(CASE WHEN p.dcrdate < '%3' THEN "
                                   "CASE WHEN l.TransDate >= '%3' THEN l.NetAmount ELSE 0 END ELSE l.NetAmount END) "
                                   "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                                   "JOIN (SELECT IDNum, NetAmount, TransDate FROM %2 UNION ALL "
                                   "SELECT IDNum, NetAmount, TransDate FROM %2Old) l ON l.IDNum = p.IDNum "
                                   "WHERE p.AccountNum = '%5' AND p.dcrdate < '%4' AND l.TransDate < '%4' "
                                   "AND p.IDNum NOT IN (SELECT IDNum FROM Billing__tbZevaMultipleCompanyMaster)")
                        .arg(visits, lines, start, after, account));
                m.lines += money(r.rows.front().at(0));
            }
            return m;
        };
        const Month before = month();
        QVERIFY2(before.opening + before.lines == before.closing, qPrintable(before.text()));
        QVERIFY2(before.opening != 0 && before.closing != 0, qPrintable(before.text()));
        // As the period window sends it: both kinds in one transaction.
        session->beginTransaction();
        for (const char *kind : {"InPatient", "OutPatient"})
            session->callProcedure(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_%1").arg(QLatin1String(kind)),
                                   {QStringLiteral("01/01/2000"), QStringLiteral("12/14/2026")});
        session->commit();
        // Some visit the month's figures count now lies in the archive.
        int moved = 0;
        for (const QString &idNum : listed)
            moved += session->runQuery(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybillOld WHERE IDNum = '%1'")
                                           .arg(idNum))
                         .rows.front()
                         .at(0)
                         .toInt();
        QVERIFY2(moved > 0, "no visit of the month was transferred");
        const Month transferred = month();
        QCOMPARE(transferred.text(), before.text());
    }
};

QTEST_GUILESS_MAIN(TestPayerFigures)
#include "test_payer_figures.moc"
