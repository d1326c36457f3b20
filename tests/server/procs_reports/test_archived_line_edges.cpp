// A visit's lines are its live lines and its archived lines: procedures that
// read one line, decide on a flag or split a sum by part read both halves,
// so a settled piece moved to the archive changes none of their answers.
// Each row sets up lines in both halves, runs what a window sends, and
// checks the answer the rule gives.

#include "server/Server.h"
#include "server/core/Money.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// What every row shares: the accounts, the codes, one patient per row.
const char *const kBase = R"SQL(
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('E100', 'DIAZ', 'JUAN', 'x', 1);
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES
 ('C001', 'ACME CORP', 'C', 'C', 'A'), ('C002', 'BETA CORP', 'C', 'C', 'A');
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D1', 'SANTOS', 'ANA');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('LB', 'LABORATORY', 'D', 'H'), ('MD', 'MEDICAL FEE', 'P', 'F'), ('CP', 'PAYMENT', 'C', 'S'),
 ('VT', 'VAT', 'P', 'V'), ('SC', 'SENIOR DISCOUNT', 'C', 'D');
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES
 ('0001', 'CRUZ', 'PEDRO'), ('0002', 'REYES', 'ROSA'), ('0003', 'LIM', 'JOSE'), ('0004', 'SY', 'ANNA');
)SQL";

// An admission of patient HOSP on ACCOUNT, admitted a day before DISCHARGE.
QString admission(const QString &idNum, const QString &hosp, const QString &account, const QString &discharge)
{
    return QStringLiteral(
               "INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, AttendingDoctor) VALUES "
               "('%1', '%2', '%3', '%4 08:00:00.000', '%5 10:00:00.000', 'D1');\n"
               "INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES "
               "('%1', '%2', 'I', '%3', '%4 08:00:00.000', '%5 10:00:00.000');\n")
        .arg(idNum, hosp, account, QDate::fromString(discharge, Qt::ISODate).addDays(-1).toString(Qt::ISODate), discharge);
}

// Lines of an admission in the live table or the archive, each
// "RefNum RevenueID ItemID Amount DrCr LGRP yyyy-MM-dd". An archived line
// keeps the number it had live: numbered here from 900, above any live one.
QString lines(bool archived, const QString &idNum, const QString &hosp, const QString &account, const QStringList &each)
{
    static int archivedLine = 900;
    QStringList values;
    for (const QString &line : each) {
        const QStringList f = line.split(u' ');
        values << (archived ? QString::number(++archivedLine) + QStringLiteral(", ") : QString())
                      + QStringLiteral("'%1', '%2', '%3', '%4', '%5', %6, '%7', '%8', '%9', ")
                            .arg(idNum, hosp, f.at(0), f.at(1), f.at(2) == QLatin1String("-") ? QString() : f.at(2),
                                 f.at(3), f.at(4), f.at(5), account)
                      + QStringLiteral("'%1 09:00:00.000', 'E100'").arg(f.at(6));
    }
    return QStringLiteral("INSERT INTO Billing__tbbilldailybill%1 (%2IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, "
                          "LGRP, AccountNum, TransDate, UserID) VALUES (%3);\n")
        .arg(archived ? QStringLiteral("Old") : QString(), archived ? QStringLiteral("LineID, ") : QString(),
             values.join(QStringLiteral("), (")));
}

} // namespace

class TestArchivedLineEdges : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;

    // "column=value ..." of the first result of COMMAND: each column's
    // cells added up as money (two decimals) when EXPECTED gives a number,
    // else the first row's text.
    QString answer(const QString &command, const QString &expected)
    {
        srv::ResultSet rs;
        try {
            rs = testsupport::ServerSession::firstSet(m_db->execute(command));
        } catch (const srv::SqlError &e) {
            return e.message();
        }
        QStringList out;
        for (const QString &pair : expected.split(u' ')) {
            const QString column = pair.section(u'=', 0, 0), want = pair.section(u'=', 1);
            const int at = int(rs.columns.indexOf(column));
            if (at < 0)
                return QStringLiteral("no column ") + column;
            bool number = false;
            want.toDouble(&number);
            if (number) {
                srv::Money sum;
                for (const auto &row : rs.rows)
                    sum += srv::store::moneyFromColumn(row.at(at));
                out << column + u'=' + srv::moneyFixed(sum, 2);
            } else {
                out << column + u'=' + (rs.rows.empty() ? QString() : rs.rows.front().at(at).toString().trimmed());
            }
        }
        return out.join(u' ');
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void cleanup() { m_db.close(); }

    // FIXTURE on the base; STEPS in order, one written
    // "!<part of the message>|<command>" refused with that message; CHECKS
    // "<command> => <column>=<value> ...", sums with two decimals.
    void answersReadBothHalves_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("checks");

        // Slip ZZC10's only line (1,000.00 of laboratory) lies in the
        // archive with its settled visit 3001 of C001: the slip is C001's,
        // and a move of it to an account not on file is refused, not
        // passed over as a slip of no line.
        QTest::newRow("a charge slip whose line lies in the archive")
            << admission(QStringLiteral("3001"), QStringLiteral("0001"), QStringLiteral("C001"), QStringLiteral("2026-01-15"))
                   + lines(true, QStringLiteral("3001"), QStringLiteral("0001"), QStringLiteral("C001"),
                           {QStringLiteral("ZZC10 LB - 1000 D H 2026-01-12"),
                            QStringLiteral("OR10 CP - 1000 C S 2026-01-15")})
            << QStringList{QStringLiteral("!account 'NOPE' is not in the company file|"
                                          "Billing..ZEVA_UpdateChargeslipAccount 'ZZC10', 'NOPE'")}
            << QStringList{QStringLiteral("Billing..ZEVA_Load_ChargeslipAccount 'ZZC10' => AccountNum=C001")};

        // Visit 3002, discharged 01/15/2026: 1,000.00 charged and paid, both
        // archived; then 250.00 charged on 02/10 and paid on 03/05, live.
        // All four net to 1,000 - 1,000 + 250 - 250 = 0, but the payment of
        // 03/05 lies after the period ending 02/28: the visit is not
        // settled within it, and both live lines stay.
        QTest::newRow("a live line after the period keeps a visit partly archived")
            << admission(QStringLiteral("3002"), QStringLiteral("0002"), QStringLiteral("C001"), QStringLiteral("2026-01-15"))
                   + lines(true, QStringLiteral("3002"), QStringLiteral("0002"), QStringLiteral("C001"),
                           {QStringLiteral("C20 LB - 1000 D H 2026-01-12"), QStringLiteral("OR20 CP - 1000 C S 2026-01-20")})
                   + lines(false, QStringLiteral("3002"), QStringLiteral("0002"), QStringLiteral("C001"),
                           {QStringLiteral("C21 LB - 250 D H 2026-02-10"), QStringLiteral("OR21 CP - 250 C S 2026-03-05")})
            << QStringList{QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient '01/01/2026', '02/28/2026'")}
            << QStringList{
                   QStringLiteral("SELECT count(*) AS N, sum(Amount) AS Amount FROM Billing..tbbilldailybill WHERE IDNum = "
                                  "'3002' => N=2.00 Amount=500.00"),
                   QStringLiteral("SELECT count(*) AS N FROM Billing..tbbilldailybillOld WHERE IDNum = '3002' => N=2.00")};

        // Visit 3003 of C002, discharged 01/15/2026: archived 1,000.00 of
        // laboratory (hospital bill), 500.00 of doctor D1's fee and a
        // payment of 1,500.00 (hospital part); live, 250.00 of laboratory.
        // Balance 1,000 + 500 - 1,500 + 250 = 250.00; the fee part is the
        // archived 500.00, so the hospital part is 250 - 500 = -250.00.
        QTest::newRow("the aging's fee part counts archived fees")
            << admission(QStringLiteral("3003"), QStringLiteral("0003"), QStringLiteral("C002"), QStringLiteral("2026-01-15"))
                   + lines(true, QStringLiteral("3003"), QStringLiteral("0003"), QStringLiteral("C002"),
                           {QStringLiteral("C30 LB - 1000 D H 2026-01-12"), QStringLiteral("F30 MD D1 500 P F 2026-01-13"),
                            QStringLiteral("OR30 CP - 1500 C S 2026-01-20")})
                   + lines(false, QStringLiteral("3003"), QStringLiteral("0003"), QStringLiteral("C002"),
                           {QStringLiteral("C31 LB - 250 D H 2026-02-10")})
            << QStringList{}
            << QStringList{QStringLiteral("Billing..sp_Zeva_RepAging '01/01/2026', '03/31/2026', 'C002', '', 1, 0 "
                                          "=> HospitalBill=-250.00 ProfFee=500.00 Balance=250.00")};

        // Visit 3005 of C002, discharged 01/15/2026: 1,000.00 of laboratory
        // and D1's fee of 800.00 archived with a payment made to the doctor
        // directly (FP, 300.00); the rest of the fee, 500.00, paid to him
        // directly since, live. The fee part is 800 - 300 - 500 = 0.00: a
        // doctor's own payment lowers the fee, not the hospital bill, which
        // stays 1,000.00 of a balance of 1,000.00.
        QTest::newRow("the aging's fee part when the doctor is paid directly")
            << admission(QStringLiteral("3005"), QStringLiteral("0001"), QStringLiteral("C002"), QStringLiteral("2026-01-15"))
                   + lines(true, QStringLiteral("3005"), QStringLiteral("0001"), QStringLiteral("C002"),
                           {QStringLiteral("C50 LB - 1000 D H 2026-01-12"), QStringLiteral("F50 MD D1 800 P F 2026-01-13"),
                            QStringLiteral("OR50 FP D1 300 P S 2026-01-20")})
                   + lines(false, QStringLiteral("3005"), QStringLiteral("0001"), QStringLiteral("C002"),
                           {QStringLiteral("OR51 FP D1 500 P S 2026-02-10")})
            << QStringList{}
            << QStringList{QStringLiteral("Billing..sp_Zeva_RepAging '01/01/2026', '03/31/2026', 'C002', '', 1, 0 "
                                          "=> HospitalBill=1000.00 ProfFee=0.00 Balance=1000.00")};

        // Visit 3006 of C002, discharged 01/15/2026: 1,000.00 of laboratory
        // and a payment of 1,500.00 archived, D1's fee of 500.00 live. The
        // balance is 1,000 - 1,500 + 500 = 0.00, but the fee part is 500.00,
        // so the hospital owes the payer 1,000 - 1,500 = -500.00: listed
        // without the fees.
        QTest::newRow("a hospital credit beside an open fee, balance nil")
            << admission(QStringLiteral("3006"), QStringLiteral("0002"), QStringLiteral("C002"), QStringLiteral("2026-01-15"))
                   + lines(true, QStringLiteral("3006"), QStringLiteral("0002"), QStringLiteral("C002"),
                           {QStringLiteral("C60 LB - 1000 D H 2026-01-12"), QStringLiteral("OR60 CP - 1500 C S 2026-01-20")})
                   + lines(false, QStringLiteral("3006"), QStringLiteral("0002"), QStringLiteral("C002"),
                           {QStringLiteral("F61 MD D1 500 P F 2026-02-10")})
            << QStringList{}
            << QStringList{QStringLiteral("Billing..sp_Zeva_RepAging '01/01/2026', '03/31/2026', 'C002', '', 0, 0 "
                                          "=> HospitalBill=-500.00 Balance=-500.00")};

        // Visit 3004 of C002, discharged 01/12/2026: 1,000.00 charged on
        // 01/10 and paid on 01/20, both archived. On 01/20 the balance
        // before the day is the 1,000.00 charged, the day's payments
        // 1,000.00, and 1,000 - 1,000 = 0.00 stands at its end.
        QTest::newRow("the summary of accounts counts an archived payment of the day")
            << admission(QStringLiteral("3004"), QStringLiteral("0004"), QStringLiteral("C002"), QStringLiteral("2026-01-12"))
                   + lines(true, QStringLiteral("3004"), QStringLiteral("0004"), QStringLiteral("C002"),
                           {QStringLiteral("C40 LB - 1000 D H 2026-01-10"), QStringLiteral("OR40 CP - 1000 C S 2026-01-20")})
            << QStringList{}
            << QStringList{QStringLiteral("Billing..sp_Zeva_RepSummaryOfAccounts '01/20/2026', 'C002' => AccountNum=C002 "
                                          "BeginningBalance=1000.00 Payments=1000.00 Balance=0.00")};
    }

    // Procedures that write live lines only, or read a visit's lines for
    // the discount window: an archived line is seen where the rule says
    // and left as it is where it says so.
    void liveWritesAndTheDiscountWindow_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("checks");

        // Visit 3007: D1's fee of 500.00 archived with a settled stretch;
        // since, live, a fee of 300.00 and its VAT memo of 32.14. Taking D1's
        // fees off the visit takes back the live fee (1 line) and its memo;
        // the archived 500.00 stays, the only line left.
        QTest::newRow("a doctor's fee taken back while an archived one stays")
            << admission(QStringLiteral("3007"), QStringLiteral("0003"), QStringLiteral("C001"), QStringLiteral("2026-01-15"))
                   + lines(true, QStringLiteral("3007"), QStringLiteral("0003"), QStringLiteral("C001"),
                           {QStringLiteral("F70 MD D1 500 P F 2026-01-12")})
                   + lines(false, QStringLiteral("3007"), QStringLiteral("0003"), QStringLiteral("C001"),
                           {QStringLiteral("F71 MD D1 300 P F 2026-02-10"), QStringLiteral("F71 VT D1 32.14 P V 2026-02-10")})
            << QStringList{}
            << QStringList{
                   QStringLiteral("Billing..spBilling_DeleteDoctorTransaction '3007', 'D1', 'I' => Deleted=1.00"),
                   QStringLiteral("SELECT count(*) AS N FROM Billing..tbbilldailybill WHERE IDNum = '3007' => N=0.00"),
                   QStringLiteral("SELECT count(*) AS N, sum(Amount) AS Amount FROM Billing..tbbilldailybillOld WHERE "
                                  "IDNum = '3007' => N=1.00 Amount=500.00")};

        // Slip ZZC80 of C001 on visit 3008: 1,000.00 archived with a settled
        // stretch, 200.00 charged on it since, live. Moved to C002, the live
        // line changes (1 line) and the archived one keeps C001.
        QTest::newRow("a charge slip's new payer leaves its archived line's")
            << admission(QStringLiteral("3008"), QStringLiteral("0004"), QStringLiteral("C001"), QStringLiteral("2026-01-15"))
                   + lines(true, QStringLiteral("3008"), QStringLiteral("0004"), QStringLiteral("C001"),
                           {QStringLiteral("ZZC80 LB - 1000 D H 2026-01-12")})
                   + lines(false, QStringLiteral("3008"), QStringLiteral("0004"), QStringLiteral("C001"),
                           {QStringLiteral("ZZC80 LB - 200 D H 2026-02-10")})
            << QStringList{}
            << QStringList{
                   QStringLiteral("Billing..ZEVA_UpdateChargeslipAccount 'ZZC80', 'C002' => LinesUpdated=1.00"),
                   QStringLiteral("SELECT AccountNum FROM Billing..tbbilldailybill WHERE RefNum = 'ZZC80' => AccountNum=C002"),
                   QStringLiteral("SELECT AccountNum FROM Billing..tbbilldailybillOld WHERE RefNum = 'ZZC80' => "
                                  "AccountNum=C001")};

        // Visit 3009: 1,000.00 of laboratory and a senior discount of 100.00
        // (reference D90) archived; 250.00 of laboratory since, live. The
        // window lists the laboratory at 1,000 + 250 = 1,250.00 under a
        // heading of the same 1,250.00 (2,500.00 over both rows), and the
        // discount of type SC the visit still carries is the archived 100.00.
        // A save is refused: the archived lines never move again.
        QTest::newRow("the discount window reads a visit's archived lines")
            << admission(QStringLiteral("3009"), QStringLiteral("0001"), QStringLiteral("C001"), QStringLiteral("2026-01-15"))
                   + lines(true, QStringLiteral("3009"), QStringLiteral("0001"), QStringLiteral("C001"),
                           {QStringLiteral("C90 LB - 1000 D H 2026-01-12"), QStringLiteral("D90 SC - 100 C D 2026-01-13")})
                   + lines(false, QStringLiteral("3009"), QStringLiteral("0001"), QStringLiteral("C001"),
                           {QStringLiteral("C91 LB - 250 D H 2026-02-10")})
            << QStringList{QStringLiteral("!its discounts can no longer be changed|"
                                          "Billing..sp_BILLING_DeleteExistingDiscountDetails '3009', 'SC'")}
            << QStringList{
                   QStringLiteral("Billing..spBilling_SearchItemsForDiscount '3009', '', 'SC' => Charges=2500.00"),
                   QStringLiteral("Billing..sp_Billing_SearchComputedDiscount '3009', 'SC' => RefNum=D90 Amount=100.00")};
    }

    void liveWritesAndTheDiscountWindow() { answersReadBothHalves(); }

    void answersReadBothHalves()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, checks);
        QVERIFY(m_db.open(QStringLiteral("edges.db"), QString::fromUtf8(kBase) + fixture));
        for (const QString &step : steps) {
            const QString command = step.section(u'|', -1);
            const QString error = m_db.errorOf(command);
            if (!step.startsWith(u'!')) {
                QVERIFY2(error.isEmpty(), qPrintable(command + QStringLiteral(": ") + error));
                continue;
            }
            const QString expected = step.mid(1).section(u'|', 0, 0);
            QVERIFY2(error.contains(expected),
                     qPrintable(command + QStringLiteral(" was not refused for ") + expected + QStringLiteral(": ") + error));
        }
        for (const QString &check : checks) {
            const QString command = check.section(QStringLiteral(" => "), 0, 0);
            const QString expected = check.section(QStringLiteral(" => "), 1);
            QCOMPARE(answer(command, expected), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestArchivedLineEdges)
#include "test_archived_line_edges.moc"
