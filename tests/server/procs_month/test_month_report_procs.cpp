// The month window's procedures on reports/golden/month_fixture.sql (its
// header tells every visit's lines and balance; the figures below are
// worked from it by hand):
// - the comparative credit and collection rows are the user's own: a second
//   run replaces them, another user's rows stay, a run without a user code
//   is refused and writes nothing;
// - the fiscal aging breakdown's working rows, likewise;
// - the year-end rows: the fiscal year ends on the ending date, the calendar
//   year on 12/31; a discharge in the last millisecond of the ending date is
//   in, one at the next midnight is not.

#include "server/Server.h"
#include "server/core/Money.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/FixtureFile.h"
#include "tests/support/TestEngine.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QString money(const QVariant &v) { return srv::moneyText(srv::store::moneyFromColumn(v)); }

} // namespace

class TestMonthReportProcs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<srv::Session> m_session;
    int m_count = 0;

    srv::ResultSet read(const QString &tsql)
    {
        const srv::ExecResult r = m_session->execute(tsql);
        return r.sets.empty() ? srv::ResultSet() : r.sets.front();
    }
    srv::ResultSet call(const QString &procedure, const QVariantList &args)
    {
        const srv::ExecResult r = m_session->callProcedure(QStringLiteral("Billing..") + procedure, args);
        return r.sets.empty() ? srv::ResultSet() : r.sets.front();
    }

    // "account=credit/collection/prior credit/prior collection ..." of a user's rows.
    QString comparative(const QString &user)
    {
        const srv::ResultSet rs = read(QStringLiteral(
            "SELECT AccountNum, Credit, Collection, PriorCredit, PriorCollection FROM Billing..tbZevaWorkCreditCollection "
            "WHERE EmployeeID = '%1' ORDER BY AccountNum").arg(user));
        QStringList out;
        for (const auto &r : rs.rows)
            out << r.at(0).toString().trimmed() + u'=' + money(r.at(1)) + u'/' + money(r.at(2)) + u'/'
                       + money(r.at(3)) + u'/' + money(r.at(4));
        return out.join(u' ');
    }
    // "IDNum:year=balance ..." of a user's breakdown rows.
    QString breakdown(const QString &user)
    {
        const srv::ResultSet rs = read(QStringLiteral(
            "SELECT IDNum, YearNo, Balance FROM Billing..tbZevaWorkARSummary WHERE EmployeeID = '%1' ORDER BY IDNum")
                                           .arg(user));
        QStringList out;
        for (const auto &r : rs.rows)
            out << r.at(0).toString().trimmed() + u':' + r.at(1).toString() + u'=' + money(r.at(2));
        return out.join(u' ');
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        const QStringList statements = testsupport::fixtureFileStatements(QStringLiteral(MONTH_FIXTURE));
        QVERIFY(!statements.isEmpty());
        QString setting;
        m_session = testsupport::openWithFixture(
            m_dir.filePath(QStringLiteral("month%1.db").arg(++m_count)), statements.join(QChar(0)).toUtf8(),
            [](const QString &s) { return srv::Session::open(s); },
            [&](const std::unique_ptr<srv::Session> &on) {
                for (const QString &s : statements)
                    on->execute(s);
            },
            setting);
        QVERIFY(m_session);
    }
    void cleanup() { m_session.reset(); }

    // June 2024 against May. In June: ALPHA's 3001 charged 1,000 + fee 500
    // and paid 200 at 23:59:59.999 on 06/30 (its 100 of 07/01 is July's),
    // 3002 charged 700 on 06/30 (discharged in July, but posted in June):
    // credit 2,200.00, collected 200.00; in May 3008 charged 600 and paid
    // 600, 3004 paid 250: 600.00 and 850.00. BETA: 3009 charged 1,234.56
    // (its PHIC line is neither), 3003 paid 500. PERSONAL: P3007 350.50 +
    // fee 120.25 = 470.75, paid 350.50. 3010 is no receivable.
    // E200's May against April: ALPHA 600 / 850, April GAMMA's 3011 3,000
    // charged: GAMMA 0 / 0 / 3,000 / 0.
    void comparativeRowsAreTheUsers_data()
    {
        QTest::addColumn<int>("runs");
        QTest::newRow("one run") << 1;
        QTest::newRow("second run replaces") << 2;
    }
    void comparativeRowsAreTheUsers()
    {
        QFETCH(int, runs);
        call(QStringLiteral("sp_Zeva_Load_CreditAndCollectionComparative"),
             {QStringLiteral("05/01/2024"), QStringLiteral("05/31/2024 23:59:59.99"), QStringLiteral("E200")});
        for (int i = 0; i < runs; ++i)
            call(QStringLiteral("sp_Zeva_Load_CreditAndCollectionComparative"),
                 {QStringLiteral("06/01/2024"), QStringLiteral("06/30/2024 23:59:59.99"), QStringLiteral("E100")});
        QCOMPARE(comparative(QStringLiteral("E100")),
                 QStringLiteral("C100=2200/200/600/850 H100=1234.56/500/0/0 PERSONAL=470.75/350.5/0/0"));
        QCOMPARE(comparative(QStringLiteral("E200")), QStringLiteral("C100=600/850/0/0 C200=0/0/3000/0"));
        // The prior period is the month before: 05/01 to 05/31.
        const srv::ResultSet p = read(QStringLiteral(
            "SELECT DISTINCT PriorStart, PriorEnd FROM Billing..tbZevaWorkCreditCollection WHERE EmployeeID = 'E100'"));
        QCOMPARE(int(p.rows.size()), 1);
        QCOMPARE(p.rows.front().at(0).toString().left(10), QStringLiteral("2024-05-01"));
        QCOMPARE(p.rows.front().at(1).toString().left(10), QStringLiteral("2024-05-31"));
    }

    // A run without the user code (the old two-value call) is refused and
    // leaves every user's rows as they were.
    void comparativeWithoutUserIsRefused()
    {
        call(QStringLiteral("sp_Zeva_Load_CreditAndCollectionComparative"),
             {QStringLiteral("05/01/2024"), QStringLiteral("05/31/2024 23:59:59.99"), QStringLiteral("E200")});
        bool refused = false;
        try {
            call(QStringLiteral("sp_Zeva_Load_CreditAndCollectionComparative"),
                 {QStringLiteral("06/01/2024"), QStringLiteral("06/30/2024 23:59:59.99")});
        } catch (const std::exception &) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(comparative(QStringLiteral("E200")), QStringLiteral("C100=600/850/0/0 C200=0/0/3000/0"));
        QCOMPARE(comparative(QStringLiteral("")), QString());
    }

    // E100 as of 06/30/2024 with the cut-off (the year-end fiscal rows
    // below); E200 as of 05/31/2024 without it: every line counts, the
    // fiscal year runs 06/01/2023 to 05/31/2024, so 3004 (06/30/2023) is in
    // its first year; visits discharged in June are not in it.
    void breakdownRowsAreTheUsers_data()
    {
        QTest::addColumn<int>("runs");
        QTest::newRow("one run") << 1;
        QTest::newRow("second run replaces") << 2;
    }
    void breakdownRowsAreTheUsers()
    {
        QFETCH(int, runs);
        call(QStringLiteral("ZEVA_GenerateARSummaryReport"), {QStringLiteral("05/31/2024"), QStringLiteral("E200"), 0});
        for (int i = 0; i < runs; ++i)
            call(QStringLiteral("ZEVA_GenerateARSummaryReport"), {QStringLiteral("06/30/2024"), QStringLiteral("E100"), 1});
        QCOMPARE(breakdown(QStringLiteral("E100")),
                 QStringLiteral("3001:0=1300 3003:0=2000 3004:1=1500 3005:0=900 3006:4=400 3009:0=1000 3011:0=3000 "
                                "3012:2=650 P3007:0=120.25"));
        QCOMPARE(breakdown(QStringLiteral("E200")),
                 QStringLiteral("3003:0=2000 3004:0=1500 3005:0=900 3006:4=400 3011:0=3000 3012:2=650"));
    }

    // As of 06/30/2024. Fiscal: 3001 (06/30/2024 23:59:59.999) is in the
    // first year, 3002 (07/01/2024 00:00) in none; 3005 (07/01/2023 00:00)
    // in the first, 3004 (06/30/2023 23:59:59.999) in the second; 3012
    // (01/10/2022) in the third; 3006 (2019) in the last. Calendar: 3003,
    // 3004, 3005 (2023) in the second, 3012 in the third, 3006 (2019, five
    // years back) in the last. With the cut-off 3001 owes 1,000 + 500 - 200;
    // without it + 100 of 07/01. Hospital bill only: 3001 1,000 - 200 + 100,
    // 3003 2,000 - 300 - 500, 3004 1,500 - 250, P3007 350.50 - 350.50 = 0
    // (left out). Doctors: D01 500 on 3001 and 250 on 3004, D02 800 on 3003
    // and 120.25 on P3007.
    void yearEndRows_data()
    {
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fiscal, cut-off")
            << QVariantList{"06/30/2024", "F", 1, 0, "V"}
            << "3001:0=1300 3003:0=2000 3004:1=1500 3005:0=900 3006:4=400 3009:0=1000 3011:0=3000 3012:2=650 "
               "P3007:0=120.25";
        QTest::newRow("calendar, cut-off")
            << QVariantList{"06/30/2024", "C", 1, 0, "V"}
            << "3001:0=1300 3003:1=2000 3004:1=1500 3005:1=900 3006:4=400 3009:0=1000 3011:0=3000 3012:2=650 "
               "P3007:0=120.25";
        QTest::newRow("fiscal, hospital bill, every line")
            << QVariantList{"06/30/2024", "F", 0, 1, "V"}
            << "3001:0=900 3003:0=1200 3004:1=1250 3005:0=900 3006:4=400 3009:0=1000 3011:0=3000 3012:2=650";
        QTest::newRow("doctors, fiscal, cut-off")
            << QVariantList{"06/30/2024", "F", 1, 0, "D"}
            << "3001/D01:0=500 3003/D02:0=800 3004/D01:1=250 P3007/D02:0=120.25";
    }
    void yearEndRows()
    {
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        const srv::ResultSet rs = call(QStringLiteral("sp_Zeva_RepYearEndAging"), args);
        const qsizetype id = rs.columns.indexOf(QStringLiteral("IDNum")), doc = rs.columns.indexOf(QStringLiteral("DoctorID")),
                        year = rs.columns.indexOf(QStringLiteral("YearNo")),
                        bal = rs.columns.indexOf(QStringLiteral("Balance"));
        QVERIFY(id >= 0 && doc >= 0 && year >= 0 && bal >= 0);
        QStringList out;
        for (const auto &r : rs.rows) {
            QString key = r.at(id).toString().trimmed();
            if (!r.at(doc).toString().trimmed().isEmpty())
                key += u'/' + r.at(doc).toString().trimmed();
            // The balance stands in its own year's column alone.
            const int y = r.at(year).toInt();
            for (int k = 0; k < 5; ++k) {
                const QString col = money(r.at(rs.columns.indexOf(QStringLiteral("Year%1").arg(k))));
                QCOMPARE(col, k == y ? money(r.at(bal)) : QStringLiteral("0"));
            }
            out << key + u':' + QString::number(y) + u'=' + money(r.at(bal));
        }
        out.sort();
        QCOMPARE(out.join(u' '), expected);
    }

    // The column headings: fiscal years end on the ending date.
    void yearLabels_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("fiscal") << "F"
                                << QStringList{"07/01/23-06/30/24", "07/01/22-06/30/23", "07/01/21-06/30/22",
                                               "07/01/20-06/30/21", "06/30/20 & prior"};
        QTest::newRow("calendar") << "C" << QStringList{"2024", "2023", "2022", "2021", "2020 & prior"};
    }
    void yearLabels()
    {
        QFETCH(QString, basis);
        QFETCH(QStringList, labels);
        const srv::ResultSet rs = call(QStringLiteral("sp_Zeva_RepYearEndAging"), {"06/30/2024", basis, 1});
        QVERIFY(!rs.rows.empty());
        QStringList got;
        for (int k = 0; k < 5; ++k)
            got << rs.rows.front().at(rs.columns.indexOf(QStringLiteral("Label%1").arg(k))).toString();
        QCOMPARE(got, labels);
    }
};

QTEST_MAIN(TestMonthReportProcs)
#include "test_month_report_procs.moc"
