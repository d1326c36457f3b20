// The connection and row sets the windows use.

#include "platform/db/Connection.h"
#include "server/ProcRegistry.h"
#include "server/core/LineWatch.h"
#include "tests/support/TestLooks.h"

#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <QtTest>
#include <sqlite3.h>

// Exercises db::Connection and db::Recordset against a database file in a temporary directory:
// reading rows, several row sets, transactions, output parameters, time-outs, the command log and
// the watch over the live line tables. initTestCase registers procedures and fills two small
// tables, and the tests after it share that one connection. Qt Test runs the slots in the order
// they are declared, so what one leaves behind reaches the next: the time-out test expects the
// initial 30 seconds, and a test that changes rows or settings either puts them back or leaves
// values no later test checks.
class TestConnection : public QObject {
    Q_OBJECT

private:
    // Declared before the connection because members are destroyed in reverse order: this object
    // lets go of the connection before the directory holding its file is removed.
    QTemporaryDir m_dir;
    std::shared_ptr<db::Connection> m_cn;

private slots:
    void initTestCase()
    {
        // The output is text with leading zeros, so outputParameter would notice a conversion to a
        // number on the way back: 42 is not "00000042".
        srv::registerProcedure("Patient_Data", "sp_TestConnNum", 0, 0, [](srv::ProcContext &ctx, const QVariantList &) {
            ctx.setOutput(QStringLiteral("00000042"));
        }, srv::ProcAccess::Writes);
        // The two sets differ in column name and row count, which lets severalRowSets tell which
        // one is current.
        srv::registerProcedure("Billing", "sp_TestConnSets", 0, 0, [](srv::ProcContext &ctx, const QVariantList &) {
            ctx.addResult(ctx.query("SELECT 'A' AS First"));
            ctx.addResult(ctx.query("SELECT 1 AS Second UNION ALL SELECT 2"));
        }, srv::ProcAccess::Writes);
        // A procedure that reads the live lines by hand, not through the store.
        srv::registerProcedure("Billing", "sp_TestConnReadsLines", 0, 0, [](srv::ProcContext &ctx, const QVariantList &) {
            ctx.addResult(ctx.query("SELECT count(*) AS n FROM Billing__tbbilldailybill"));
        }, srv::ProcAccess::ReadOnly);
        m_cn = db::Connection::open(m_dir.filePath("conn.db"));
        sqlite3 *h = m_cn->session().handle();
        // Runs on the connection's own handle because TSQL is not a collation SQLite has built in;
        // CREATE TABLE fails where it is not registered. The recursive query fills tstBig with 1
        // to 400, the size commandTimeout counts on.
        QCOMPARE(sqlite3_exec(h,
                              "DROP TABLE IF EXISTS Patient_Data__tstPatient2;"
                              "CREATE TABLE Patient_Data__tstPatient2 (IDNum TEXT COLLATE TSQL, CreditLine MONEY, Remarks TEXT COLLATE TSQL);"
                              "INSERT INTO Patient_Data__tstPatient2 VALUES ('1001', 5000.5, NULL), ('1002', 10, 'X');"
                              "DROP TABLE IF EXISTS Billing__tstBig; CREATE TABLE Billing__tstBig (N INTEGER);"
                              "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 400) "
                              "INSERT INTO Billing__tstBig SELECT n FROM c;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }

    // The watch over the live line tables on the program's connection: a
    // statement the program sends (a window's) that reads them by hand is
    // refused; the same text sent by the test's fixture helper is the test's
    // own look; what a procedure runs is watched whoever sends the call.
    void linesReadByHand_data()
    {
        QTest::addColumn<bool>("testsOwn");
        QTest::addColumn<QString>("command");
        // How the refusal's message must name the offender; empty means the command has to
        // succeed.
        QTest::addColumn<QString>("refusedAs");
        const QString live = QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybill");
        const QString call = QStringLiteral("Billing..sp_TestConnReadsLines");
        QTest::newRow("the program reads the live lines") << false << live << "A command's own statement";
        QTest::newRow("the test looks at them itself") << true << live << "";
        // The archive's name begins with the live table's whole name, so this row fails if the
        // watch matches by prefix.
        QTest::newRow("the program reads the archive") << false << "SELECT count(*) FROM Billing..tbbilldailybillOld" << "";
        QTest::newRow("the program calls a procedure reading them") << false << call << "The procedure";
        QTest::newRow("the test calls that procedure") << true << call << "The procedure";
    }
    // Both ways of sending end in one error text, empty when nothing was thrown, so the checks
    // below serve each row alike.
    void linesReadByHand()
    {
        QFETCH(bool, testsOwn);
        QFETCH(QString, command);
        QFETCH(QString, refusedAs);
        QVERIFY2(srv::linewatch::on() && srv::linewatch::commandsOn(), "every test run sets the watches");
        QString error;
        if (testsOwn) {
            error = testsupport::errorOf(*m_cn, command);
        } else {
            try {
                m_cn->execute(db::HandWritten(command));
            } catch (const db::Error &e) {
                error = e.message();
            }
        }
        // The second row expects no breaches right after the first one caused some, so the list
        // must not carry over from row to row.
        const QStringList breaches = srv::linewatch::takeBreaches();
        if (refusedAs.isEmpty()) {
            QCOMPARE(error, QString());
            QVERIFY(breaches.isEmpty());
        } else {
            // The message names the table as SQLite holds it, with two underscores, even where the
            // command wrote Billing..tbbilldailybill.
            QVERIFY2(error.contains(refusedAs + QLatin1String(" ")) && error.contains(QLatin1String("Billing__tbbilldailybill")),
                     qPrintable(error));
            QVERIFY(!breaches.isEmpty());
        }
    }

    void readsByNameAnyCase()
    {
        db::Recordset rs = m_cn->execute("select CreditLine, Remarks from PATIENT_DATA..tstPatient2 where IDNum = '1001'");
        QVERIFY(!rs.eof());
        QCOMPARE(rs.recordCount(), 1L);
        QCOMPARE(rs.value("Creditline").toDouble(), 5000.5);
        QCOMPARE(rs.value("CREDITLINE").toDouble(), 5000.5);
        // A NULL reads as empty text, so only isNull tells it from an empty string.
        QVERIFY(rs.isNull("remarks"));
        QCOMPARE(rs.text("Remarks"), QString());
        QVERIFY(rs.hasField("remarks"));
        QVERIFY(!rs.hasField("Nope"));
        QCOMPARE(rs.fieldCount(), 2);
        QCOMPARE(rs.fieldName(0), QString("CreditLine"));
        try {
            rs.value("NoSuchColumn");
            QFAIL("unknown column read");
        } catch (const db::Error &e) {
            QVERIFY2(e.message().contains("NoSuchColumn"), qPrintable(e.message()));
        }
    }

    void forwardReading()
    {
        db::Recordset rs = m_cn->execute("select IDNum from Patient_Data..tstPatient2 order by IDNum");
        QCOMPARE(rs.recordCount(), 2L);
        QStringList seen;
        for (; !rs.eof(); rs.moveNext())
            seen << rs.text("IDNum");
        QCOMPARE(seen, QStringList({"1001", "1002"}));
        // The loop ended past the last row: there both reading and moving on throw, and moveFirst
        // makes the set readable again.
        QVERIFY_THROWS_EXCEPTION(db::Error, rs.value("IDNum"));
        QVERIFY_THROWS_EXCEPTION(db::Error, rs.moveNext());
        rs.moveFirst();
        QCOMPARE(rs.text("IDNum"), QString("1001"));

        db::Recordset none = m_cn->execute("select IDNum from Patient_Data..tstPatient2 where IDNum = 'x'");
        QVERIFY(none.eof());
        QCOMPARE(none.recordCount(), 0L);
        // A set without rows still knows its columns.
        QVERIFY(none.hasField("IDNum"));
    }

    void severalRowSets()
    {
        db::Recordset rs = m_cn->execute("Billing..sp_TestConnSets");
        QCOMPARE(rs.text("First"), QString("A"));
        QVERIFY(rs.nextRecordset());
        QCOMPARE(rs.recordCount(), 2L);
        QCOMPARE(rs.value("second").toInt(), 1);
        // Running out of sets returns false and leaves the recordset at eof; asking again is
        // allowed and gives the same answer.
        QVERIFY(!rs.nextRecordset());
        QVERIFY(rs.eof());
        QVERIFY(!rs.nextRecordset());
    }

    void modificationsCountRows()
    {
        // The update has no WHERE and touches both rows; rolling it back keeps the fixture's
        // remarks for the other tests.
        m_cn->beginTrans();
        db::Recordset rs = m_cn->execute("update Patient_Data..tstPatient2 set Remarks = 'Y'");
        QCOMPARE(rs.rowsAffected(), 2LL);
        QVERIFY(rs.eof());
        m_cn->rollbackTrans();
    }

    void outputParameter()
    {
        QCOMPARE(m_cn->executeWithOutput("Patient_Data..sp_TestConnNum").toString(), QString("00000042"));
        QVERIFY_THROWS_EXCEPTION(db::Error, m_cn->executeWithOutput("Patient_Data..sp_NoSuchNum"));
    }

    void commandLogAndErrors()
    {
        // Emptied first so that the two commands below are entries 0 and 1. The refused one is
        // logged too, with its error.
        m_cn->clearCommandLog();
        m_cn->execute("select 1 as x");
        try {
            m_cn->execute("Billing..sp_NotThere 'a'");
            QFAIL("accepted");
        } catch (const db::Error &e) {
            QVERIFY2(e.message().contains("sp_NotThere"), qPrintable(e.message()));
        }
        QCOMPARE(m_cn->commandLog().size(), 2);
        QCOMPARE(m_cn->commandLog()[0].sql, QString("select 1 as x"));
        QVERIFY(m_cn->commandLog()[0].ok);
        QVERIFY(!m_cn->commandLog()[1].ok);
        QVERIFY(m_cn->commandLog()[1].error.contains("sp_NotThere"));
    }

    void transactions()
    {
        m_cn->beginTrans();
        QVERIFY(m_cn->inTransaction());
        // The refused second begin leaves the first transaction open: the update and commit after
        // it still succeed.
        QVERIFY_THROWS_EXCEPTION(db::Error, m_cn->beginTrans());
        m_cn->execute("update Patient_Data..tstPatient2 set Remarks = 'Z' where IDNum = '1002'");
        m_cn->commitTrans();
        QVERIFY(!m_cn->inTransaction());
        QCOMPARE(m_cn->execute("select Remarks from Patient_Data..tstPatient2 where IDNum = '1002'").text("Remarks"), QString("Z"));
        QVERIFY_THROWS_EXCEPTION(db::Error, m_cn->commitTrans());
    }

    void commandTimeout()
    {
        QCOMPARE(m_cn->commandTimeout(), 30);
        m_cn->setCommandTimeout(1);
        try {
            // N is 1 to 400, so the product is never negative and no row matches. The count has to
            // work through up to 400 x 400 x 400 = 64,000,000 combinations, which is meant to
            // outlast one second.
            m_cn->execute("select count(*) as n from Billing..tstBig a, Billing..tstBig b, Billing..tstBig c where a.N * b.N * c.N < 0");
            QFAIL("no time-out");
        } catch (const db::Error &e) {
            QVERIFY2(e.message().contains("time-out of 1 seconds"), qPrintable(e.message()));
        }
        m_cn->setCommandTimeout(120);
        // A timed-out command must leave the connection usable.
        QCOMPARE(m_cn->execute("select count(*) as n from Billing..tstBig").value("n").toInt(), 400);
    }

    // A connection of its own to the same database, opened on a thread of
    // its own: it gets this one's time-out and log limit, and runs this
    // one's command hook only when asked to (work standing in for this
    // connection's own); a read beside it never runs the hook.
    void anotherTakesTheHookOnlyWhenKept_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("hooked"); // the other's commands the hook saw
        QTest::newRow("settings only") << false << 0;
        QTest::newRow("hook kept") << true << 1;
    }

    void anotherTakesTheHookOnlyWhenKept()
    {
        QFETCH(bool, kept);
        QFETCH(int, hooked);
        m_cn->setCommandTimeout(7);
        m_cn->setCommandLogLimit(3);
        // Atomic because a kept hook runs on the other thread.
        std::atomic<int> seen{0};
        m_cn->setBeforeCommand([&seen](const QString &) { ++seen; });
        const db::Connection::Another another = m_cn->another(kept ? db::Connection::Hook::Kept : db::Connection::Hook::Left);
        int timeout = 0;
        qsizetype logged = 0;
        QString n;
        // The connection is opened, used and released within this thread. Results go out through
        // captured variables and are checked after the join, since a failing QCOMPARE in here
        // would only return from the lambda.
        std::thread other([&] {
            const std::shared_ptr<db::Connection> own = db::Connection::open(another);
            timeout = own->commandTimeout();
            // Four commands against a log limit of 3, so three entries remain.
            for (int i = 0; i < 4; ++i)
                n = own->execute("select count(*) as n from Patient_Data..tstPatient2").text("n");
            logged = own->commandLog().size();
        });
        other.join();
        // Settings are restored before the checks, because a failing QCOMPARE returns at once. The
        // hook refers to the local counter and must not outlive this function.
        m_cn->setBeforeCommand({});
        m_cn->setCommandTimeout(30);
        m_cn->setCommandLogLimit(5000);
        QCOMPARE(n, QString("2"));
        QCOMPARE(timeout, 7);
        QCOMPARE(logged, qsizetype(3));
        // hooked is a factor, 0 or 1: with the hook kept, the count is 4 x 1 = 4.
        QCOMPARE(seen.load(), 4 * hooked);
    }

    void connectionStringNamesTheFile()
    {
        QVERIFY(m_cn->connectionString().contains(m_dir.filePath("conn.db")));
    }

    void openFailureIsAnError()
    {
        // SQLite creates a missing file but not its missing directories, so this open cannot
        // succeed.
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection::open("/nonexistent-dir/x/y.db"));
    }
};

// Runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
