// The watch over the live line tables: a statement reads a live line table
// only where the store spelled it, however else the read is written, be it
// a procedure's or a command's own. Each planted row reads the in-patient
// lines its own way; the allowed rows read them through the store or the
// archive by hand, or say they are the test's own look.

#include "server/ProcRegistry.h"
#include "server/core/LineWatch.h"
#include "server/core/Money.h"
#include "server/procs/store/LineReads.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

#include <functional>

namespace {

// One visit, W1: live lines 100.25 and 0.75 (101.00), one archived line of
// 10.00; every line a debit, so the visit's lines add up to 111.00.
const char *kFixture = R"(
INSERT INTO Billing__tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate)
  VALUES ('W1', 'LAB', 100.25, 'D', 'C', '2024-06-01 08:00:00.000'),
         ('W1', 'LAB', 0.75, 'D', 'C', '2024-06-01 23:59:59.999');
INSERT INTO Billing__tbbilldailybillOld (LineID, IDNum, RevenueID, Amount, DrCr, LGRP, TransDate)
  VALUES (900, 'W1', 'LAB', 10.00, 'D', 'C', '2023-01-05 09:00:00.000');
CREATE VIEW zwPlantedLines AS SELECT IDNum, Amount FROM Billing__tbbilldailybill;
CREATE VIEW Billing__zwLinesPeek AS SELECT l.IDNum, l.Amount * 1 AS Amount FROM Billing__tbbilldailybill l;
)";

// What the test procedure does: set by each row before the call.
std::function<QVariant(srv::ProcContext &)> g_body;
QVariant g_result;

void runBody(srv::ProcContext &ctx, const QVariantList &)
{
    g_result = g_body(ctx);
}

QVariant first(const srv::ResultSet &r)
{
    return r.rows.empty() ? QVariant() : r.rows.front().front();
}

using Body = std::function<QVariant(srv::ProcContext &)>;

QVariant readBy(srv::ProcContext &ctx, const QString &sql)
{
    return first(ctx.query(sql, {}));
}

} // namespace

Q_DECLARE_METATYPE(Body)

class TestLineWatch : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;

private slots:
    void initTestCase()
    {
        // A command's own statements are watched where this is set (every
        // run sets it; set here too, before the session opens).
        qputenv("ZEVA_WATCH_COMMANDS", "1");
        QVERIFY2(srv::linewatch::on(), "the test runner sets ZEVA_WATCH_LINE_READS");
        srv::registerProcedure("Billing", "sp_WatchProbe", 0, 0, runBody, srv::ProcAccess::ReadOnly);
        QVERIFY(m_db.open(QStringLiteral("watch.db"), QString::fromUtf8(kFixture)));
    }

    // Each row reads the live lines inside a procedure, its own way: every
    // one fails the call, and the run keeps the breach.
    void readsOutsideTheStore_data()
    {
        QTest::addColumn<Body>("body");
        QTest::newRow("the table by its name") << Body([](srv::ProcContext &ctx) {
            return readBy(ctx, QStringLiteral("SELECT sum(Amount) FROM Billing__tbbilldailybill WHERE IDNum = 'W1'"));
        });
        QTest::newRow("a name put together") << Body([](srv::ProcContext &ctx) {
            const QString t = QStringLiteral("Billing__") + QStringLiteral("tbbill") + QLatin1String("dailybill");
            return readBy(ctx, QStringLiteral("SELECT max(LineID) FROM [%1]").arg(t.toUpper()));
        });
        QTest::newRow("rows counted, no column read") << Body([](srv::ProcContext &ctx) {
            return readBy(ctx, QStringLiteral("SELECT count(*) FROM main.Billing__tbbilldailybill"));
        });
        QTest::newRow("a view of its own") << Body([](srv::ProcContext &ctx) {
            return readBy(ctx, QStringLiteral("SELECT sum(Amount) FROM zwPlantedLines"));
        });
        QTest::newRow("the schema's view") << Body([](srv::ProcContext &ctx) {
            return readBy(ctx, QStringLiteral("SELECT count(*) FROM Billing__BillingOthersSOA WHERE Lgrp = 'C'"));
        });
        QTest::newRow("beside the store's own table") << Body([](srv::ProcContext &ctx) {
            const QString lines = srv::store::periodLineTable(ctx, true, QStringLiteral("2024-01-01 00:00:00.000"));
            return readBy(ctx, QStringLiteral("SELECT (SELECT sum(Amount) FROM %1 l) + "
                                              "(SELECT sum(Amount) FROM Billing__tbbilldailybill)")
                                   .arg(lines));
        });
        QTest::newRow("a condition of a write") << Body([](srv::ProcContext &ctx) {
            // Read-only procedure: the write is refused too, but the read is
            // what is seen first.
            return QVariant(ctx.exec(QStringLiteral("UPDATE Billing__tbbilldailybillOld SET Remarks = 'x' WHERE "
                                                    "IDNum IN (SELECT IDNum FROM Billing__tbbilldailybill)")));
        });
    }
    void readsOutsideTheStore()
    {
        QFETCH(Body, body);
        g_body = body;
        const QString error = m_db.errorOf(QStringLiteral("EXEC Billing..sp_WatchProbe"));
        // Who read what, and what to do instead.
        QVERIFY2(error.contains(QLatin1String("The procedure Billing..sp_WatchProbe read the live line table "
                                              "Billing__tbbilldailybill")),
                 qPrintable(error));
        QVERIFY2(error.contains(QLatin1String("Read the lines through the store's table expressions")), qPrintable(error));
        // (A command that fails is tried once more when the schema moved
        // since it was compiled: the run may keep it twice.)
        QVERIFY(!srv::linewatch::takeBreaches().isEmpty());
    }

    // The store's readers and the reads that are not the live lines pass:
    // each row's figure is worked from the fixture.
    void readsThatPass_data()
    {
        QTest::addColumn<Body>("body");
        QTest::addColumn<QString>("expected");
        // 100.25 + 0.75 + 10.00
        QTest::newRow("a store reader over both halves") << Body([](srv::ProcContext &ctx) {
            const srv::Money m = srv::store::sumAcrossArchive(ctx, srv::store::LineKind::InPatient, QStringLiteral("Amount"),
                                                              QStringLiteral("IDNum = ?"), {QStringLiteral("W1")});
            return QVariant(qlonglong(m.raw()));
        }) << "1110000";
        // The archive holds a line dated before 2024, so from 2020 the
        // period's table is both halves: 111.00 again.
        QTest::newRow("the store's table of a period") << Body([](srv::ProcContext &ctx) {
            const QString lines = srv::store::periodLineTable(ctx, true, QStringLiteral("2020-01-01 00:00:00.000"));
            return readBy(ctx, QStringLiteral("SELECT sum(Amount) * 100 FROM %1 l WHERE l.IDNum = 'W1'").arg(lines));
        }) << "11100";
        // From June 2024 the archive holds nothing that late: the live table alone.
        QTest::newRow("the store's live table of a late period") << Body([](srv::ProcContext &ctx) {
            const QString lines = srv::store::periodLineTable(ctx, true, QStringLiteral("2024-06-01 00:00:00.000"));
            return readBy(ctx, QStringLiteral("SELECT count(*) FROM %1 l").arg(lines));
        }) << "2";
        QTest::newRow("the archive by hand") << Body([](srv::ProcContext &ctx) {
            return readBy(ctx, QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybillOld"));
        }) << "1";
    }
    void readsThatPass()
    {
        QFETCH(Body, body);
        QFETCH(QString, expected);
        g_body = body;
        g_result = QVariant();
        const QString error = m_db.errorOf(QStringLiteral("EXEC Billing..sp_WatchProbe"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(g_result.toString(), expected);
        QVERIFY(srv::linewatch::takeBreaches().isEmpty());
    }

    // A command's own statement is watched as a procedure's is: a window's
    // or a template's SQL, the engine's direct access. Each row reads the
    // in-patient lines its own way through one of the session's doors.
    void commandReadsOutsideTheStore_data()
    {
        QTest::addColumn<QString>("door");
        QTest::addColumn<QString>("sql");
        QTest::newRow("a command through a view of its own")
            << "execute" << "SELECT sum(Amount) FROM Billing..zwLinesPeek WHERE IDNum = 'W1'";
        QTest::newRow("a command through the schema's view over both halves")
            << "execute" << "SELECT top 1 RevenueID FROM BILLING..BillingOthersSOA WHERE IDNUM = 'W1'";
        QTest::newRow("a command's name put together")
            << "execute" << QString(QStringLiteral("SELECT count(*) FROM Billing..") + QStringLiteral("tbbill")
                                    + QStringLiteral("daily") + QStringLiteral("bill"));
        QTest::newRow("a command's write that reads them")
            << "execute" << "DELETE FROM Billing..tbbilldailybillOld WHERE IDNum IN (SELECT IDNum FROM "
                            "Billing..tbbilldailybill WHERE Amount < 0)";
        QTest::newRow("the engine's query") << "runQuery" << "SELECT max(Amount) FROM Billing__tbbilldailybill";
        QTest::newRow("the engine's script, second statement")
            << "runScript" << "SELECT 1; SELECT LineID FROM [BILLING__TBBILLDAILYBILL] LIMIT 1;";
    }
    void commandReadsOutsideTheStore()
    {
        QFETCH(QString, door);
        QFETCH(QString, sql);
        QString error;
        try {
            // Sent as the program sends it, on the session it holds.
            if (door == u"execute")
                m_db.session().execute(sql);
            else if (door == u"runQuery")
                m_db.session().runQuery(sql);
            else
                m_db.session().runScript(sql);
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        QVERIFY2(error.startsWith(QLatin1String("A command's own statement (a window's or a template's SQL, the engine's "
                                                "direct access) read the live line table")),
                 qPrintable(error));
        QVERIFY(!srv::linewatch::takeBreaches().isEmpty());
        // Refused before it ran: the archived line is still there.
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybillOld")).toInt(), 1);
    }

    // What runs inside a procedure is watched wherever the call comes
    // from: a command's EXEC as a direct call, and the test's own command
    // sent through its fixture. A statement of the program's own (a
    // window's, sent on the session as the program holds it) is watched; the
    // same text sent by the test's fixture helpers is the test's own look;
    // a plant says so by its scope; the archive and the other tables are
    // anyone's.
    void whatIsWatched()
    {
        const auto programSends = [this](const QString &command) {
            try {
                m_db.session().execute(command);
            } catch (const srv::SqlError &e) {
                return e.message();
            }
            return QString();
        };
        const QString liveRead = QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybill");
        g_body = [](srv::ProcContext &ctx) { return readBy(ctx, QStringLiteral("SELECT 1 FROM Billing__tbbilldailybill")); };
        for (const QString &call : {QStringLiteral("EXEC Billing..sp_WatchProbe"), QStringLiteral("Billing..sp_WatchProbe")}) {
            QVERIFY(programSends(call).contains(QLatin1String("The procedure")));
            QVERIFY(!srv::linewatch::takeBreaches().isEmpty());
            QVERIFY(m_db.errorOf(call).contains(QLatin1String("The procedure")));
            QVERIFY(!srv::linewatch::takeBreaches().isEmpty());
            bool refused = false;
            try {
                m_db->execute(call);
            } catch (const srv::SqlError &e) {
                refused = e.message().contains(QLatin1String("outside the store"));
            }
            QVERIFY(refused);
            QVERIFY(!srv::linewatch::takeBreaches().isEmpty());
        }
        {
            const srv::linewatch::Unwatched planted;
            QCOMPARE(programSends(QStringLiteral("EXEC Billing..sp_WatchProbe")), QString());
            QCOMPARE(programSends(liveRead), QString());
        }
        // The fixture's helpers send the test's own statements: the live
        // lines read straight, two of them.
        QCOMPARE(m_db.errorOf(liveRead), QString());
        QCOMPARE(m_db->execute(liveRead).sets.front().rows.front().front().toInt(), 2);
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill")).toInt(), 2);
        QCOMPARE(m_db.rows(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill")).size(), size_t(1));
        m_db.exec(QStringLiteral("UPDATE Billing__tbbilldailybill SET Amount = Amount WHERE IDNum IN "
                                 "(SELECT IDNum FROM Billing__tbbilldailybill)"));
        QCOMPARE(programSends(QStringLiteral("SELECT sum(Amount) FROM Billing..tbbilldailybillOld")), QString());
        QVERIFY(srv::linewatch::takeBreaches().isEmpty());
        // The program's own statement of the same text is refused, before
        // and after the test's.
        QVERIFY(programSends(liveRead).contains(QLatin1String("A command's own statement")));
        QVERIFY(!srv::linewatch::takeBreaches().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLineWatch)
#include "test_line_watch.moc"
