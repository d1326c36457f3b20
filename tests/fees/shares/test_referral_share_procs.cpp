// The server's rules of referral documents and share statements, called with
// the command texts the windows send, each test on a fresh copy of the May
// 2024 hospital: a period is posted once under a number the server draws,
// with its header and entries in one step; revocation checks the document
// and lets its period be posted again; entries and statements are sums of
// the ledger's lines; a share statement numbers only its scope's lines.

#include "tests/fees/shares/FixtureFiles.h"
#include "tests/support/TestLooks.h"

#include "server/Server.h"
#include "server/core/Money.h"

#include <QTemporaryDir>
#include <QtTest>

using srv::ExecResult;

class TestReferralShareProcs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;
    std::unique_ptr<srv::Session> m_s;

    ExecResult run(const QString &sql) { return testsupport::query(*m_s, sql); }

    // The first row set as "a|b|c" lines.
    QStringList rows(const QString &sql)
    {
        const ExecResult r = run(sql);
        QStringList out;
        if (r.sets.empty())
            return out;
        for (const auto &row : r.sets.front().rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QString value(const QString &sql)
    {
        const QStringList r = rows(sql);
        return r.isEmpty() ? QStringLiteral("<none>") : r.front();
    }
    // The refusal a command meets, "" when it runs.
    QString refusal(const QString &sql) { return testsupport::errorOf(*m_s, sql); }
    // Σ NetAmount of the visit's lines matching CONDITION between two days, as money text.
    QString ledger(const QString &table, const QString &idNum, const QString &condition, const QString &from,
                   const QString &before)
    {
        return value(QStringLiteral("select cast(sum(NetAmount) as money) from Billing..%1 where IDNum = '%2' and %3 "
                                    "and TransDate >= '%4' and TransDate < '%5'")
                         .arg(table, idNum, condition, from, before));
    }
    QString post(const QString &from, const QString &to)
    {
        return value(QStringLiteral("Billing..sp_ZEVA_PostDoctorsReferral '%1', '%2', '1001'").arg(from, to));
    }

private slots:
    void init()
    {
        m_s = srv::Session::open(m_dir.filePath(QStringLiteral("p%1.db").arg(++m_count)));
        for (const QString &s : sharefixture::statements(sharefixture::Fixture))
            m_s->execute(s);
        // The clerk who posts: a posting records a user on file.
        m_s->execute("INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) "
                                    "VALUES ('1001', 'BAUTISTA', 'ROSA', '-')");
    }
    void cleanup() { m_s.reset(); }

    // The first posting creates the counter row and takes number 1; the
    // header keeps the period as dates; each entry is the visit's referral
    // fee and discount lines of the period, to the cent.
    void postingDrawsTheNumberAndSavesTheLedgerSums()
    {
        QCOMPARE(value("select count(*) from Billing..tbDoctorLastNum"), QStringLiteral("0"));
        QCOMPARE(post("05/01/2024", "05/15/2024"), QStringLiteral("1"));
        QCOMPARE(value("select DocNum from Billing..tbDoctorLastNum"), QStringLiteral("1"));
        QCOMPARE(rows("select DocNum, EmployeeID, convert(varchar(10), StartDate, 101), convert(varchar(10), EndDate, 101), "
                      "Status from Billing..tbDoctorsReferralHeader"),
                 QStringList{"1|1001|05/01/2024|05/15/2024|P"});
        const QStringList entries = rows("select IDNum, DoctorID, cast(Amount as money), cast(Discount as money) "
                                         "from Billing..TbDoctorsReferral where DocNum = '1' order by IDNum");
        QCOMPARE(entries, (QStringList{"1001|D01|2000|200", "1002|D02|1500|0"}));
        const QString from = "2024-05-01", before = "2024-05-16";
        QCOMPARE(ledger("tbbilldailybill", "1001", "RevenueID = 'RF' and ItemID = 'D01'", from, before), QStringLiteral("2000"));
        QCOMPARE(ledger("tbbilldailybill", "1001", "LGRP = 'D' and ItemID = 'D01'", from, before), QStringLiteral("-200"));
        QCOMPARE(ledger("tbbilldailybill", "1002", "RevenueID = 'RF' and ItemID = 'D02'", from, before), QStringLiteral("1500"));
        // The next period takes the next number.
        QCOMPARE(post("05/16/2024", "05/31/2024"), QStringLiteral("2"));
        QCOMPARE(rows("select IDNum, DoctorID, cast(Amount as money), cast(Discount as money) "
                      "from Billing..TbDoctorsReferral where DocNum = '2' order by IDNum"),
                 (QStringList{"1002|D02|0|150.5", "1003|D01|1000|0"}));
    }

    // A period that shares a day with a posted document is refused, naming
    // that document, and nothing is written or drawn.
    void postedPeriodIsRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("the same period") << "05/01/2024" << "05/15/2024";
        QTest::newRow("overlapping at the end") << "05/15/2024" << "05/31/2024";
        QTest::newRow("inside it") << "05/03/2024" << "05/04/2024";
    }
    void postedPeriodIsRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QCOMPARE(post("05/01/2024", "05/15/2024"), QStringLiteral("1"));
        const QString why = refusal(QStringLiteral("Billing..sp_ZEVA_PostDoctorsReferral '%1', '%2', '1001'").arg(from, to));
        QVERIFY2(why.contains("already posted under document number 1 (05/01/2024 to 05/15/2024)"), qPrintable(why));
        QCOMPARE(value("select count(*) from Billing..tbDoctorsReferralHeader"), QStringLiteral("1"));
        QCOMPARE(value("select count(*) from Billing..TbDoctorsReferral"), QStringLiteral("2"));
        QCOMPARE(value("select DocNum from Billing..tbDoctorLastNum"), QStringLiteral("1"));
        // The check the window asks first names the same document.
        QCOMPARE(rows(QStringLiteral("Billing.dbo.[ZEVA_CheckIfPosted] '%1','%2'").arg(from, to)).size(), 1);
        QVERIFY(rows(QStringLiteral("Billing.dbo.[ZEVA_CheckIfPosted] '%1','%2'").arg(from, to)).front().startsWith("1|"));
    }

    // Refusals that leave no trace: not even the counter row appears.
    void badPostingsWriteNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("why");
        QTest::newRow("nothing in the period")
            << "Billing..sp_ZEVA_PostDoctorsReferral '06/01/2024', '06/30/2024', '1001'"
            << "there are no doctors' referral discounts from 06/01/2024 to 06/30/2024";
        QTest::newRow("end before start") << "Billing..sp_ZEVA_PostDoctorsReferral '05/31/2024', '05/01/2024', '1001'"
                                          << "the end date 05/01/2024 is before the start date 05/31/2024";
        QTest::newRow("no user") << "Billing..sp_ZEVA_PostDoctorsReferral '05/01/2024', '05/31/2024', ' '"
                                 << "no user was given";
        QTest::newRow("not a date") << "Billing..sp_ZEVA_PostDoctorsReferral '05/41/2024', '05/31/2024', '1001'"
                                    << "start date";
    }
    void badPostingsWriteNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, why);
        const QString got = refusal(command);
        QVERIFY2(got.contains(why), qPrintable(got));
        QCOMPARE(value("select count(*) from Billing..tbDoctorLastNum"), QStringLiteral("0"));
        QCOMPARE(value("select count(*) from Billing..tbDoctorsReferralHeader"), QStringLiteral("0"));
        QCOMPARE(value("select count(*) from Billing..TbDoctorsReferral"), QStringLiteral("0"));
    }

    // "007" finds document 7's header; a revoked document keeps its header
    // with status C, loses its entries, and its period can be posted again
    // under a new number; revoking it again, or a number never issued, is
    // refused and changes nothing.
    void revocation()
    {
        QCOMPARE(post("05/01/2024", "05/15/2024"), QStringLiteral("1"));
        QCOMPARE(rows("Billing..sp_ZEVA_RevokeDoctorsReferral '001'"), QStringList{"1|2"});
        QCOMPARE(value("select Status from Billing..tbDoctorsReferralHeader where DocNum = '1'"), QStringLiteral("C"));
        QCOMPARE(value("select count(*) from Billing..TbDoctorsReferral"), QStringLiteral("0"));
        QVERIFY(rows("Billing.dbo.[ZEVA_CheckIfPosted] '05/01/2024','05/15/2024'").isEmpty());

        QVERIFY(refusal("Billing..sp_ZEVA_RevokeDoctorsReferral '1'").contains("Document Number 1 is already revoked."));
        QVERIFY(refusal("Billing..sp_ZEVA_RevokeDoctorsReferral '9'").contains("Document Number 9 does not exist."));
        QVERIFY(refusal("Billing..sp_ZEVA_RevokeDoctorsReferral '1.5'").contains("'1.5' is not a document number"));
        QCOMPARE(value("select Status from Billing..tbDoctorsReferralHeader where DocNum = '1'"), QStringLiteral("C"));

        QCOMPARE(post("05/01/2024", "05/15/2024"), QStringLiteral("2"));
        QCOMPARE(value("select count(*) from Billing..TbDoctorsReferral where DocNum = '2'"), QStringLiteral("2"));
    }

    // A counter set back by hand never gives a number a header already has.
    void usedNumberIsPassedOver()
    {
        QCOMPARE(post("05/01/2024", "05/15/2024"), QStringLiteral("1"));
        run("Update Billing..tbDoctorLastNum set DocNum = '0'");
        QCOMPARE(post("05/16/2024", "05/31/2024"), QStringLiteral("2"));
    }

    // The report's rows: a document's entries, the posted documents over a
    // period, or the ledger's entries while nothing of the period is posted.
    void reportRows()
    {
        QCOMPARE(rows("Billing..sp_ZEVA_RepDoctorsReferral '05/16/2024', '05/31/2024', ''").size(), 2);
        QCOMPARE(post("05/01/2024", "05/15/2024"), QStringLiteral("1"));
        const QStringList byDoc = rows("Billing..sp_ZEVA_RepDoctorsReferral '', '', '1'");
        QCOMPARE(byDoc.size(), 2);
        QVERIFY(byDoc.front().startsWith("1|D01|SANTOS, ANA M|1001|DELA CRUZ, JUAN P|"));
        QCOMPARE(rows("Billing..sp_ZEVA_RepDoctorsReferral '05/10/2024', '05/20/2024', ''"), byDoc);
    }

    // Each scope numbers its own lines of the period; what a statement
    // bills is the sum of the lines it numbered.
    void shareScopes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("total");
        QTest::newRow("all") << "Billing..sp_ZEVA_UpdateERShareNumber '05/01/2024', '05/10/2024', '00000001', '', 'N'"
                             << QStringList{"C1AR|ER", "C1AR|EF", "C4AR|ER"} << "2200";
        QTest::newRow("business class") << "Billing..sp_ZEVA_UpdateERShareNumber '05/11/2024', '05/20/2024', '00000001', 'CORP', 'N'"
                                        << QStringList{"C8AR|ER", "C9AR|ER"} << "1300";
        QTest::newRow("personal") << "Billing..sp_ZEVA_UpdateERShareNumber '05/11/2024', '05/31/2024', '00000001', '', 'Y'"
                                  << QStringList{"C7AR|ER", "C7AR|EE", "C12AR|ER"} << "2450.25";
        QTest::newRow("OB, all") << "Billing..sp_ZEVA_UpdateOBShareNumber '05/01/2024', '05/31/2024', '00000001', '', 'N'"
                                 << QStringList{"C3AR|US", "C3AR|SN", "C11AR|US"} << "3200.5";
    }
    void shareScopes()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, lines);
        QFETCH(QString, total);
        run(command);
        const QString tagged = "select RefNum, RevenueID, NetAmount, LineID, 1 as T from Billing..tbbilldailybill where "
                               "ShareNum = '00000001' union all select RefNum, RevenueID, NetAmount, LineID, 2 as T from "
                               "Billing..tbbillopdailyout where ShareNum = '00000001'";
        QStringList got;
        for (const QString &r : rows(tagged + " order by 5, 4"))
            got << r.section(QLatin1Char('|'), 0, 1);
        QCOMPARE(got, lines);
        QCOMPARE(value("select cast(sum(NetAmount) as money) from (" + tagged + ") t"), total);
    }

    // The last day of a statement's period is the whole day: a line at its
    // last millisecond is billed, one at the next midnight is not; a line an
    // earlier statement numbered is never taken again, and a statement that
    // would find only such lines is refused.
    void shareLastDayAndEarlierStatements_data()
    {
        QTest::addColumn<QString>("kind");    // ER or OB
        QTest::addColumn<QString>("revenue"); // a code the kind bills
        QTest::newRow("ER") << "ER" << "EE";
        QTest::newRow("OB") << "OB" << "SN";
    }
    void shareLastDayAndEarlierStatements()
    {
        QFETCH(QString, kind);
        QFETCH(QString, revenue);
        const auto add = [&](const QString &ref, const QString &amount, const QString &when) {
            run(QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, "
                               "DrCr, LGRP, AccountNum, TransDate) values ('1001', '000101', '%1', '%2', 'X1', %3, 'D', "
                               "'H', '', '%4')")
                    .arg(ref, revenue, amount, when));
        };
        // A quiet month of its own: June 2024 has no line in the fixture.
        add(QStringLiteral("J1"), QStringLiteral("100.25"), QStringLiteral("2024-06-01 00:00:00.000"));
        add(QStringLiteral("J2"), QStringLiteral("200.50"), QStringLiteral("2024-06-30 23:59:59.999"));
        add(QStringLiteral("J3"), QStringLiteral("400"), QStringLiteral("2024-07-01 00:00:00.000"));
        const QString number = QStringLiteral("Billing..sp_ZEVA_Update%1ShareNumber '%2', '%3', '%4', '', 'N'");
        const auto numberedBy = [&](const QString &n) {
            return rows(QStringLiteral("select RefNum from Billing..tbbilldailybill where ShareNum = '%1' order by LineID")
                            .arg(n));
        };
        run(number.arg(kind, QStringLiteral("06/01/2024"), QStringLiteral("06/30/2024"), QStringLiteral("00000007")));
        // J1 + J2 = 300.75; J3 (July 1st, 00:00) belongs to the next period.
        QCOMPARE(numberedBy(QStringLiteral("00000007")), (QStringList{"J1", "J2"}));
        QCOMPARE(value("select cast(sum(NetAmount) as money) from Billing..tbbilldailybill where ShareNum = '00000007'"),
                 QStringLiteral("300.75"));
        // A later statement over an overlapping period takes only J3.
        run(number.arg(kind, QStringLiteral("06/15/2024"), QStringLiteral("07/01/2024"), QStringLiteral("00000008")));
        QCOMPARE(numberedBy(QStringLiteral("00000008")), QStringList{"J3"});
        QCOMPARE(numberedBy(QStringLiteral("00000007")), (QStringList{"J1", "J2"}));
        // Nothing unnumbered is left on the last day: refused, nothing changes.
        const QString got =
            refusal(number.arg(kind, QStringLiteral("06/30/2024"), QStringLiteral("06/30/2024"), QStringLiteral("00000009")));
        QVERIFY2(got.contains(QStringLiteral("nothing was numbered")), qPrintable(got));
        QVERIFY(numberedBy(QStringLiteral("00000009")).isEmpty());
        QCOMPARE(numberedBy(QStringLiteral("00000007")), (QStringList{"J1", "J2"}));
    }

    // Refused numberings tag nothing.
    void badNumberingsTagNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("why");
        QTest::newRow("unknown class") << "Billing..sp_ZEVA_UpdateERShareNumber '05/01/2024', '05/31/2024', '00000001', 'XYZ', 'N'"
                                       << "business class code 'XYZ' does not exist";
        QTest::newRow("personal and a class")
            << "Billing..sp_ZEVA_UpdateERShareNumber '05/01/2024', '05/31/2024', '00000001', 'CORP', 'Y'"
            << "not both";
        QTest::newRow("nothing to bill") << "Billing..sp_ZEVA_UpdateERShareNumber '06/01/2024', '06/30/2024', '00000001', '', 'N'"
                                         << "nothing was numbered";
        QTest::newRow("no number") << "Billing..sp_ZEVA_UpdateERShareNumber '05/01/2024', '05/31/2024', '', '', 'N'"
                                   << "is not a statement number";
    }
    void badNumberingsTagNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, why);
        const QString got = refusal(command);
        QVERIFY2(got.contains(why), qPrintable(got));
        QCOMPARE(value("select count(*) from Billing..tbbilldailybill where ShareNum is not null"), QStringLiteral("0"));
    }

    // A statement is recorded once; the list finds it by number ("2" finds
    // 00000002) or by class, and the class name comes from the class file.
    void statementRecordAndList()
    {
        run("BILLING..sp_ZEVA_SaveERShare '05/11/2024', '05/20/2024', '00000002', 'CORP', 'DIAZ, JUAN M.'");
        QVERIFY(refusal("BILLING..sp_ZEVA_SaveERShare '05/11/2024', '05/20/2024', '00000002', 'CORP', 'X'")
                    .contains("ER share number 00000002 is already recorded"));
        QVERIFY(refusal("Billing..sp_ZEVA_UpdateERShareNumber '05/11/2024', '05/20/2024', '00000002', 'CORP', 'N'")
                    .contains("already issued"));
        // The OB series is apart: its 00000002 is free.
        run("BILLING..sp_ZEVA_SaveOBShare '05/01/2024', '05/31/2024', '00000002', '', 'DIAZ, JUAN M.'");
        const QStringList byNumber = rows("Billing..sp_ZEVA_LoadERShare '2 '");
        QCOMPARE(byNumber.size(), 1);
        QVERIFY(byNumber.front().endsWith("|00000002|CORP|05/11/2024|05/20/2024|DIAZ, JUAN M."));
        QCOMPARE(rows("Billing..sp_ZEVA_LoadERShare 'CORP'"), byNumber);
        QVERIFY(rows("Billing..sp_ZEVA_LoadOBShare 'CORP'").isEmpty());
        QCOMPARE(value("Billing..sp_ZEVA_GetBusinessClassName ' CORP '"), QStringLiteral("CORPORATE ACCOUNTS"));
        QCOMPARE(value("Billing..sp_ZEVA_GetBusinessClassName 'XYZ'"), QStringLiteral("<none>"));
    }
};

QTEST_GUILESS_MAIN(TestReferralShareProcs)
#include "test_referral_share_procs.moc"
