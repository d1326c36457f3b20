// Housekeeping in pieces: the transfer of old transactions, purging and
// the closing transfers move a bounded count of whole settled visits per
// call, each call its own transaction. A run killed in the middle of a
// piece (kill -9 of the process holding it open) leaves every visit whole,
// live or archived, and the next run finishes with what a run left alone
// gives. The runs are child processes of this program, on either engine.

#include "tests/server/procs_maintenance/HousekeepingFixture.h"
#include "tests/support/ServerSession.h"

#include "server/core/LogCopier.h"
#include "server/core/PieceLog.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QtTest>

#include <csignal>
#include <sqlite3.h>
#include <thread>

using testsupport::housekeepingLines;
using testsupport::kHousekeepingFixture;
using testsupport::ServerSession;

namespace {

// The commands of a run, ARG the argument its pieces add to.
struct Run {
    const char *name;
    QStringList procedures; // each run to its end, in order
    QString args;           // the date arguments, as the window writes them
};

// A piece going on after AFTER (the Next of the piece before) when given.
QString piece(const QString &procedure, const QString &args, int visits, const QString &after = QString())
{
    return QStringLiteral("Billing..%1 %2, %3").arg(procedure, args).arg(visits)
           + (after.isEmpty() ? QString() : QStringLiteral(", '%1'").arg(after));
}

// The child: runs the pieces of each procedure in turn until one answers
// no Next, printing what each moved; with HOLD > 0, after HOLD pieces it opens a transaction, runs the
// next piece in it and waits there to be killed.
int child(const QStringList &a)
{
    // <setting> <visits> <hold> <args> <procedure>...
    auto session = srv::Session::open(a.at(0));
    // The pieces are the test's own calls, written as the run sends them.
    const int visits = a.at(1).toInt();
    int hold = a.at(2).toInt();
    const QString args = a.at(3);
    QTextStream out(stdout);
    for (const QString &procedure : a.mid(4)) {
        QString after;
        for (;;) {
            if (hold-- == 0) {
                session->beginTransaction();
                session->execute(piece(procedure, args, visits, after));
                out << "holding\n";
                out.flush();
                for (;;)
                    std::this_thread::sleep_for(std::chrono::seconds(1));
            }
            const srv::ResultSet r = ServerSession::firstSet(session->execute(piece(procedure, args, visits, after)));
            after = r.rows.front().at(2).toString();
            out << "moved " << r.rows.front().at(0).toLongLong() << ' ' << r.rows.front().at(1).toLongLong() << '\n';
            out.flush();
            if (after.isEmpty())
                break;
        }
    }
    return 0;
}

} // namespace

class TestHousekeepingPieces : public QObject {
    Q_OBJECT

    // Runs the child to its end (HOLD < 0) or until it holds a piece open,
    // then kills it with SIGKILL. Answers what it printed.
    QString runChild(const QString &setting, int visits, int hold, const Run &run)
    {
        QProcess p;
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments(QStringList{QStringLiteral("--piece-child"), setting, QString::number(visits),
                                   QString::number(hold), run.args}
                       + run.procedures);
        p.start();
        if (!p.waitForStarted(30000))
            return QStringLiteral("not started");
        QString said;
        if (hold >= 0) {
            while (!said.contains(QLatin1String("holding")) && p.state() == QProcess::Running) {
                p.waitForReadyRead(1000);
                said += QString::fromUtf8(p.readAllStandardOutput());
            }
            ::kill(pid_t(p.processId()), SIGKILL);
        }
        p.waitForFinished(120000);
        said += QString::fromUtf8(p.readAllStandardOutput());
        return said;
    }

    // Visits with lines in the live table and in its archive at once (1008
    // had them before any run).
    static QString split(ServerSession &s)
    {
        return s.rowsText(QStringLiteral(
                   "SELECT DISTINCT l.IDNum FROM Billing__tbbilldailybill l JOIN Billing__tbbilldailybillOld o "
                   "ON o.IDNum = l.IDNum"))
               + QLatin1Char('/')
               + s.rowsText(QStringLiteral(
                   "SELECT DISTINCT l.IDNum FROM Billing__tbbillopdailyout l JOIN Billing__tbbillopdailyoutOld o "
                   "ON o.IDNum = l.IDNum"));
    }

private slots:
    void killedMidPiece_data()
    {
        QTest::addColumn<QStringList>("procedures");
        QTest::addColumn<QString>("args");
        QTest::addColumn<int>("visits");
        QTest::addColumn<int>("hold");
        QTest::addColumn<QString>("archivedAtKill"); // visits in the archives when killed
        QTest::addColumn<QString>("archivedAtEnd");
        // Visits with lines live and archived at once, at the kill and at
        // the end: 1008 until its live line moves.
        QTest::addColumn<QString>("splitAtKill");
        QTest::addColumn<QString>("splitAtEnd");
        const QStringList transfer{QStringLiteral("sp_ZEVA_TransferTransactions_InPatient"),
                                   QStringLiteral("sp_ZEVA_TransferTransactions_OutPatient")};
        // Pieces of 2 by discharge: 1001 1002 | 1003 1004 | 1006 1008 | P01 P02.
        // Killed holding the second piece: the first alone is archived.
        const QString transferred = QStringLiteral("1001;1002;1003;1004;1006;1008/P01;P02");
        QTest::newRow("transfer, killed in its 2nd piece")
            << transfer << QStringLiteral("'01/01/2024', '03/31/2024'") << 2 << 1
            << QStringLiteral("1001;1002;1008/") << transferred << QStringLiteral("1008/") << QStringLiteral("/");
        // Killed in the out-patients' first piece: every in-patient piece stays.
        QTest::newRow("transfer, killed in the out-patients' 1st piece")
            << transfer << QStringLiteral("'01/01/2024', '03/31/2024'") << 2 << 4
            << QStringLiteral("1001;1002;1003;1004;1006;1008/") << transferred << QStringLiteral("/") << QStringLiteral("/");
        // Purging takes the receivable accounts only (1001 1002 1004, P01),
        // in-patients first: pieces 1001 | 1002 | 1004 | P01.
        QTest::newRow("purging, killed in its 3rd piece")
            << QStringList{QStringLiteral("sp_Zeva_Purging")} << QStringLiteral("'03/31/2024'") << 1 << 2
            << QStringLiteral("1001;1002;1008/") << QStringLiteral("1001;1002;1004;1008/P01") << QStringLiteral("1008/")
            << QStringLiteral("1008/");
        QTest::newRow("in-patients' closing transfer, killed in its 1st piece")
            << QStringList{QStringLiteral("sp_ZEVA_TransferCloseInPatients")} << QStringLiteral("'03/31/2024'") << 2 << 0
            << QStringLiteral("1008/") << QStringLiteral("1001;1002;1004;1008/") << QStringLiteral("1008/")
            << QStringLiteral("1008/");
    }
    void killedMidPiece()
    {
        QFETCH(QStringList, procedures);
        QFETCH(QString, args);
        QFETCH(int, visits);
        QFETCH(int, hold);
        QFETCH(QString, archivedAtKill);
        QFETCH(QString, archivedAtEnd);
        QFETCH(QString, splitAtKill);
        QFETCH(QString, splitAtEnd);
        const Run run{"", procedures, args};
        const auto archived = [](ServerSession &s) {
            return s.rowsText(QStringLiteral("SELECT DISTINCT IDNum FROM Billing__tbbilldailybillOld")) + QLatin1Char('/')
                   + s.rowsText(QStringLiteral("SELECT DISTINCT IDNum FROM Billing__tbbillopdailyoutOld"));
        };

        // The run left alone.
        ServerSession whole;
        QVERIFY(whole.open(QStringLiteral("whole.db"), QString::fromUtf8(kHousekeepingFixture)));
        const QString before = housekeepingLines(whole);
        const QString said = runChild(whole.setting(), visits, -1, run);
        QVERIFY2(said.contains(QLatin1String("moved")), qPrintable(said));
        QVERIFY(whole.reopen());
        QCOMPARE(archived(whole), archivedAtEnd);
        QCOMPARE(split(whole), splitAtEnd);
        const QString expected = housekeepingLines(whole);
        QVERIFY(expected != before);

        // Killed holding a piece open: the pieces before it stay, that one
        // is gone whole; the visits it held are all still live.
        ServerSession killed;
        QVERIFY(killed.open(QStringLiteral("killed.db"), QString::fromUtf8(kHousekeepingFixture)));
        const QString held = runChild(killed.setting(), visits, hold, run);
        QVERIFY2(held.contains(QLatin1String("holding")), qPrintable(held));
        QVERIFY(killed.reopen());
        QCOMPARE(archived(killed), archivedAtKill);
        QCOMPARE(split(killed), splitAtKill);
        // The next run goes on where it stopped and ends where the whole run did.
        runChild(killed.setting(), visits, -1, run);
        QVERIFY(killed.reopen());
        QCOMPARE(housekeepingLines(killed), expected);
        // A third run finds nothing left.
        const QString again = runChild(killed.setting(), visits, -1, run);
        QCOMPARE(again.count(QLatin1String("moved 0 0")), procedures.size());
    }

    // A settled visit of more lines than one statement moves (2,000
    // charges of 0.25 and a payment of 500.00, numbered between the lines
    // of an open visit): every line goes, none of its neighbour's, in one
    // piece or several.
    void longVisitMovesWhole_data()
    {
        QTest::addColumn<int>("visits"); // a piece; 0: all at once
        QTest::newRow("all at once") << 0;
        QTest::newRow("a visit a piece") << 1;
        QTest::newRow("pieces of 4") << 4;
    }
    void longVisitMovesWhole()
    {
        QFETCH(int, visits);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("long.db"), QString::fromUtf8(kHousekeepingFixture)));
        // 1010: even numbers 1000-5000, settled on 03/16; 1011: the odd
        // ones 1001-2999, 0.01 short of its charges.
        QStringList lines;
        for (int i = 0; i < 2000; ++i)
            lines << QStringLiteral("(%1, '1010', '0010', 'C10', 'LB', 0.25, 'D', 'H', '2024-03-10 08:00:00.000')").arg(1000 + 2 * i);
        lines << QStringLiteral("(5000, '1010', '0010', 'OR10', 'OR', 500, 'C', 'C', '2024-03-16 09:00:00.000')");
        for (int i = 0; i < 999; ++i)
            lines << QStringLiteral("(%1, '1011', '0010', 'C11', 'LB', 1, 'D', 'H', '2024-03-10 08:00:00.000')").arg(1001 + 2 * i);
        lines << QStringLiteral("(2999, '1011', '0010', 'OR11', 'OR', 998.99, 'C', 'C', '2024-03-16 09:00:00.000')");
        s.exec(QStringLiteral("INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES "
                              "('1010', '0010', 'C001', '2024-03-09 00:00:00.000', '2024-03-15 00:00:00.000'), "
                              "('1011', '0010', 'C001', '2024-03-09 00:00:00.000', '2024-03-15 12:00:00.000'); "
                              "INSERT INTO Billing__tbbilldailybill (LineID, IDNum, HospNum, RefNum, RevenueID, Amount, "
                              "DrCr, LGRP, TransDate) VALUES ")
               + lines.join(QLatin1Char(',')));
        const QString procedure = QStringLiteral("sp_ZEVA_TransferTransactions_InPatient");
        const QString args = QStringLiteral("'01/01/2024', '03/31/2024'");
        qint64 moved = 0, movedLines = 0;
        if (visits == 0) {
            const srv::ResultSet r = ServerSession::firstSet(s->execute(QStringLiteral("Billing..%1 %2").arg(procedure, args)));
            moved = r.rows.front().at(0).toLongLong();
            movedLines = r.rows.front().at(1).toLongLong();
        } else {
            QString after;
            for (qint64 n = visits; n == visits;) {
                const srv::ResultSet r = ServerSession::firstSet(s->execute(piece(procedure, args, visits, after)));
                n = r.rows.front().at(0).toLongLong();
                moved += n;
                movedLines += r.rows.front().at(1).toLongLong();
                after = r.rows.front().at(2).toString();
            }
        }
        // The fixture's 6 visits and 12 lines, and 1010's 2,001.
        QCOMPARE(moved, qint64(7));
        QCOMPARE(movedLines, qint64(12 + 2001));
        const QString byVisit = QStringLiteral(
            "SELECT IDNum, count(*), min(LineID), max(LineID) FROM %1 WHERE IDNum IN ('1010', '1011') GROUP BY IDNum");
        QCOMPARE(s.rowsText(byVisit.arg(QStringLiteral("Billing__tbbilldailybillOld"))), QStringLiteral("1010|2001|1000|5000"));
        QCOMPARE(s.rowsText(byVisit.arg(QStringLiteral("Billing__tbbilldailybill"))), QStringLiteral("1011|1000|1001|2999"));
    }

    // On SQLite a piece with more after it leaves its pages in the log for
    // a later checkpoint, with a larger page cache while it runs: every
    // piece committed is there whole for another connection, the cache is
    // the session's again after each piece, and the first ordinary save
    // after the run checkpoints the log, so it does not go on growing.
    // Three visits of 1,500 lines of about 3 KB each (a page a line) are
    // the first three by discharge; pieces of one visit.
    void logLeftForLaterPieces_data()
    {
        QTest::addColumn<bool>("ownTransaction"); // each piece sent alone, or in the caller's transaction
        QTest::newRow("pieces sent alone") << true;
        QTest::newRow("pieces in the caller's transactions") << false;
    }
    void logLeftForLaterPieces()
    {
        QFETCH(bool, ownTransaction);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("log.db"), QString::fromUtf8(kHousekeepingFixture)));
        if (!s->handle())
            QSKIP("SQLite's log only");
        QStringList visits, lines;
        const QString remark(3000, QLatin1Char('x'));
        for (int v = 0; v < 3; ++v) {
            const QString id = QString::number(1020 + v);
            visits << QStringLiteral("('%1', '0020', 'C001', '2023-12-30 00:00:00.000', '2024-01-01 0%2:00:00.000')")
                          .arg(id)
                          .arg(v + 1);
            // 1,499 charges of 1.00 and their payment of 1,499.00.
            for (int i = 0; i < 1499; ++i)
                lines << QStringLiteral("(%1, '%2', '0020', 'C', 'LB', 1, 'D', 'H', '2023-12-31 08:00:00.000', '%3')")
                             .arg(100000 + v * 2000 + i)
                             .arg(id, remark);
            lines << QStringLiteral("(%1, '%2', '0020', 'OR', 'OR', 1499, 'C', 'C', '2023-12-31 09:00:00.000', '%3')")
                         .arg(100000 + v * 2000 + 1499)
                         .arg(id, remark);
        }
        s.exec(QStringLiteral("INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ")
               + visits.join(QLatin1Char(','))
               + QStringLiteral("; INSERT INTO Billing__tbbilldailybill (LineID, IDNum, HospNum, RefNum, RevenueID, "
                                "Amount, DrCr, LGRP, TransDate, Remarks) VALUES ")
               + lines.join(QLatin1Char(',')));
        srv::engine::waitForLogCopies(); // the copy the fixture's commit asked for, closed
        QVERIFY(s.reopen()); // the fixture's log checkpointed
        const auto cacheSize = [&] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(s->handle(), "PRAGMA cache_size", -1, &st, nullptr);
            const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
            sqlite3_finalize(st);
            return n;
        };
        const qint64 ownCache = cacheSize();
        const QString log = s.setting() + QStringLiteral("-wal");
        const auto logSize = [&] { return QFileInfo(log).size(); };
        const QString procedure = QStringLiteral("sp_ZEVA_TransferTransactions_InPatient");
        const QString args = QStringLiteral("'01/01/2024', '03/31/2024'");
        QString after;
        const auto nextPiece = [&] {
            if (!ownTransaction)
                s->beginTransaction();
            const srv::ResultSet r = ServerSession::firstSet(s->execute(piece(procedure, args, 1, after)));
            if (!ownTransaction)
                s->commit();
            after = r.rows.front().at(2).toString();
            return r.rows.front().at(0).toLongLong();
        };
        // What another workstation sees of a visit: live / archived lines.
        const auto seen = [&](const QString &id) {
            const auto other = srv::Session::open(s.setting());
            const QString count = QStringLiteral("SELECT count(*) FROM %1 WHERE IDNum = '%2'");
            return ServerSession::rowsOf(*other, count.arg(QStringLiteral("Billing__tbbilldailybill"), id)).front().front().toString()
                   + QLatin1Char('/')
                   + ServerSession::rowsOf(*other, count.arg(QStringLiteral("Billing__tbbilldailybillOld"), id)).front().front().toString();
        };
        QCOMPARE(nextPiece(), qint64(1));
        QCOMPARE(seen(QStringLiteral("1020")), QStringLiteral("0/1500"));
        QCOMPARE(seen(QStringLiteral("1021")), QStringLiteral("1500/0"));
        // A committed piece with more after it leaves its larger cache to
        // the next one.
        QVERIFY(cacheSize() != ownCache);
        const qint64 first = logSize();
        QVERIFY2(first > 1500 * 4096, qPrintable(QString::number(first))); // a page a line at least
        QCOMPARE(nextPiece(), qint64(1));
        QCOMPARE(seen(QStringLiteral("1021")), QStringLiteral("0/1500"));
        QVERIFY(cacheSize() != ownCache);
        // Checkpointed, the second piece would have written the log again
        // from its start (about as long as the first); left, it follows.
        QVERIFY2(logSize() > first * 3 / 2, qPrintable(QStringLiteral("%1 then %2").arg(first).arg(logSize())));
        // A run stopped there: the next other save gives the memory back.
        s->execute("UPDATE Patient_Data..tbPatient SET AttendingDoctor = 'C' WHERE IDNum = '1009'");
        QCOMPARE(cacheSize(), ownCache);
        while (nextPiece() == 1)
            ;
        QCOMPARE(seen(QStringLiteral("1022")), QStringLiteral("0/1500"));
        QCOMPARE(cacheSize(), ownCache);
        // Two ordinary saves: the first has the pieces' pages copied (on
        // the program's own thread, waited for here), so the second starts
        // the log again and it grows no more.
        s->execute("UPDATE Patient_Data..tbPatient SET AttendingDoctor = 'A' WHERE IDNum = '1009'");
        srv::engine::waitForLogCopies();
        const qint64 saved = logSize();
        s->execute("UPDATE Patient_Data..tbPatient SET AttendingDoctor = 'B' WHERE IDNum = '1009'");
        QCOMPARE(logSize(), saved);
    }

    // Between the pieces of a run its statements keep their undo pages in
    // memory (PRAGMA temp_store 2); the connection's own store (0, the
    // default) comes back however the run ends. Three settled visits, the
    // first three by discharge, pieces of one visit.
    void undoInMemoryForTheRun_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("run to its last piece") << QStringLiteral("last");
        QTest::newRow("stopped, then a save of its own") << QStringLiteral("stopped");
        QTest::newRow("a piece failed") << QStringLiteral("failed");
        QTest::newRow("the connection holds a temporary table") << QStringLiteral("temporary");
    }
    void undoInMemoryForTheRun()
    {
        QFETCH(QString, ending);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("undo.db"), QString::fromUtf8(kHousekeepingFixture)));
        if (!s->handle())
            QSKIP("SQLite's temporary store only");
        QStringList visits, lines;
        for (int v = 0; v < 3; ++v) {
            const QString id = QString::number(1020 + v);
            visits << QStringLiteral("('%1', '0020', 'C001', '2023-12-30 00:00:00.000', '2024-01-01 0%2:00:00.000')")
                          .arg(id)
                          .arg(v + 1);
            // A charge of 10.00 and its payment: settled.
            lines << QStringLiteral("(%1, '%2', '0020', 'C', 'LB', 10, 'D', 'H', '2023-12-31 08:00:00.000')")
                         .arg(100000 + v * 2)
                         .arg(id);
            lines << QStringLiteral("(%1, '%2', '0020', 'OR', 'OR', 10, 'C', 'C', '2023-12-31 09:00:00.000')")
                         .arg(100001 + v * 2)
                         .arg(id);
        }
        s.exec(QStringLiteral("INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ")
               + visits.join(QLatin1Char(','))
               + QStringLiteral("; INSERT INTO Billing__tbbilldailybill (LineID, IDNum, HospNum, RefNum, RevenueID, "
                                "Amount, DrCr, LGRP, TransDate) VALUES ")
               + lines.join(QLatin1Char(',')));
        // The archive holds a line under the number of the second visit's
        // first (of no visit): that visit's copy fails, and its piece whole.
        if (ending == u"failed")
            s.exec(QStringLiteral("INSERT INTO Billing__tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, "
                                  "Amount, DrCr, LGRP, TransDate) VALUES (100002, 'X9999', '0020', 'C', 'LB', 0, 'D', "
                                  "'H', '2023-12-31 08:00:00.000')"));
        const auto store = [&] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(s->handle(), "PRAGMA temp_store", -1, &st, nullptr);
            const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
            sqlite3_finalize(st);
            return n;
        };
        QCOMPARE(store(), 0);
        // Changing the store would drop it: the run leaves the store alone.
        const bool temporary = ending == u"temporary";
        if (temporary)
            QCOMPARE(sqlite3_exec(s->handle(), "CREATE TEMP TABLE kept (n INTEGER); INSERT INTO kept VALUES (7)",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        const QString procedure = QStringLiteral("sp_ZEVA_TransferTransactions_InPatient");
        const QString args = QStringLiteral("'01/01/2024', '03/31/2024'");
        QString after;
        const auto nextPiece = [&] {
            const srv::ResultSet r = ServerSession::firstSet(s->execute(piece(procedure, args, 1, after)));
            after = r.rows.front().at(2).toString();
            return r.rows.front().at(0).toLongLong();
        };
        QCOMPARE(nextPiece(), qint64(1));
        // The first piece wrote as any save does; from here on, memory.
        QCOMPARE(store(), 0);
        QVERIFY(srv::tidyLog(s.session(), false, {}));
        QCOMPARE(store(), temporary ? 0 : 2);
        if (temporary) {
            QCOMPARE(nextPiece(), qint64(1));
            QCOMPARE(ServerSession::rowsOf(s.session(), QStringLiteral("SELECT n FROM temp.kept")).front().front().toInt(), 7);
        } else if (ending == u"last") {
            for (;;) {
                nextPiece();
                if (after.isEmpty())
                    break;
                QVERIFY(srv::tidyLog(s.session(), false, {}));
                QCOMPARE(store(), 2);
            }
        } else if (ending == u"stopped") {
            s->execute("UPDATE Patient_Data..tbPatient SET AttendingDoctor = 'C' WHERE IDNum = '1009'");
        } else {
            QVERIFY_THROWS_EXCEPTION(srv::SqlError, nextPiece());
            QVERIFY(!after.isEmpty());
        }
        QVERIFY(srv::tidyLog(s.session(), true, {}));
        QCOMPARE(store(), 0);
    }

    void movesKeepEveryColumn_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("archived"); // visits in the archives after, as split() lists in-patients
        QTest::newRow("transfer")
            << QStringList{QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient '01/01/2024', '03/31/2024'"),
                           QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient '01/01/2024', '03/31/2024'")}
            << QStringLiteral("1001;1002;1003;1004;1006;1008");
        QTest::newRow("purging") << QStringList{QStringLiteral("Billing..sp_Zeva_Purging '03/31/2024'")}
                                 << QStringLiteral("1001;1002;1004;1008");
        QTest::newRow("closing transfers")
            << QStringList{QStringLiteral("Billing..sp_ZEVA_TransferCloseInPatients '03/31/2024'"),
                           QStringLiteral("Billing..sp_ZEVA_TransferCloseOutPatients '03/31/2024'")}
            << QStringLiteral("1001;1002;1004;1008");
    }

    // A line keeps its identity for life: in the archive it is the line it
    // was, every stored column as it stood (the consolidation it came from,
    // its document, its commission and share), only its place changed. Every
    // column of the fixture's lines is given a value first, so a column the
    // move leaves out shows.
    void movesKeepEveryColumn()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, archived);
        QString fixture = QString::fromUtf8(kHousekeepingFixture);
        for (const char *t : {"Billing__tbbilldailybill", "Billing__tbbilldailybillOld", "Billing__tbbillopdailyout",
                              "Billing__tbbillopdailyoutOld"})
            fixture += QStringLiteral(
                           "UPDATE %1 SET ItemID = 'IT', Description = 'DESC', Quantity = 2, ARCode = 'AR', "
                           "AccountNum = 'C001', RoomID = 'R1', UserID = 'E100', TransCode = 'TC', PostingGroup = 'PG', "
                           "Remarks = 'RM', PackageCode = 'PK', DisbursementType = 'DT', "
                           "DisbursementDate = '2024-01-03 00:00:00.000', ORDate = '2024-01-04 00:00:00.000', "
                           "WithholdingTax = 1.2345, WithholdingRate = 0.02, VatDivisor = 1.12, "
                           "DocPostingDate = '2024-01-05 00:00:00.000', DocNumber = 'DN', CommissionNum = 'CN', "
                           "ShareNum = 'SN', ConsolidatedFrom = '0999';\n")
                           .arg(QLatin1String(t));
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("columns.db"), fixture));
        // Each kind's lines, wherever they lie, every column, by number.
        const auto lines = [&] {
            QString all;
            for (const char *t : {"Billing__tbbilldailybill", "Billing__tbbillopdailyout"})
                all += s.rowsText(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t))) + QLatin1Char(';')
                       + s.rowsText(QStringLiteral("SELECT * FROM %1Old").arg(QLatin1String(t))) + QLatin1Char('\n');
            return all;
        };
        const auto sorted = [](const QString &text) {
            QStringList rows = text.split(QRegularExpression(QStringLiteral("[;\n]")), Qt::SkipEmptyParts);
            rows.sort();
            return rows.join(QLatin1Char('\n'));
        };
        const QString before = sorted(lines());
        QVERIFY(before.contains(QLatin1String("0999")));
        for (const QString &command : commands)
            s->execute(command);
        QCOMPARE(s.rowsText(QStringLiteral("SELECT DISTINCT IDNum FROM Billing__tbbilldailybillOld")), archived);
        QCOMPARE(sorted(lines()), before);
    }

    void chunksAcrossPieces_data()
    {
        QTest::addColumn<int>("visits");
        QTest::newRow("one visit a piece") << 1;
        QTest::newRow("7 a piece") << 7;
        QTest::newRow("150: chunks of 300, then of 100") << 150;
        QTest::newRow("199: one left for the last piece") << 199;
        QTest::newRow("200: every settled visit, then an empty piece") << 200;
        QTest::newRow("1,000: more than there are") << 1000;
    }

    // 600 out-patient visits of the first quarter, whose discharge order is
    // not their number's order and falls on shared days. Each has a charge of
    // 100.00 and a payment: k divisible by 3 paid 100.00 on its discharge day
    // (settled); k = 1 mod 3 paid 99.99 (owes a cent); k = 2 mod 3 paid
    // 100.00 at the first instant of April, after the period. So 200 visits
    // and 400 lines move, a third of each chunk read: a piece reads several
    // chunks, and the next piece goes on inside the last one read.
    void chunksAcrossPieces()
    {
        QFETCH(int, visits);
        QString fixture = QStringLiteral("INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, "
                                         "dcrdate) VALUES ");
        QString lines = QStringLiteral("INSERT INTO Billing__tbbillopdailyout (LineID, IDNum, HospNum, RefNum, RevenueID, "
                                       "Amount, DrCr, LGRP, TransDate) VALUES ");
        QStringList settled;
        for (int k = 1; k <= 600; ++k) {
            const QString id = QStringLiteral("Q%1").arg(k, 4, 10, QLatin1Char('0'));
            const QString day = QDate(2024, 1, 1).addDays((k * 7) % 90).toString(Qt::ISODate);
            const QString paid = k % 3 == 2 ? QStringLiteral("2024-04-01 00:00:00.000") : day + QStringLiteral(" 09:00:00.000");
            fixture += QStringLiteral("%1('%2', '%3', 'C001', '%4 00:00:00.000', '%4 00:00:00.000')")
                           .arg(k > 1 ? QStringLiteral(", ") : QString(), id, QStringLiteral("H%1").arg(k), day);
            lines += QStringLiteral("%1(%2, '%3', 'H%4', 'C%4', 'XR', 100, 'D', 'H', '%5 08:00:00.000'), "
                                    "(%6, '%3', 'H%4', 'OR%4', 'OR', %7, 'C', 'C', '%8')")
                         .arg(k > 1 ? QStringLiteral(", ") : QString())
                         .arg(2 * k - 1)
                         .arg(id)
                         .arg(k)
                         .arg(day)
                         .arg(2 * k)
                         .arg(k % 3 == 1 ? QStringLiteral("99.99") : QStringLiteral("100"))
                         .arg(paid);
            if (k % 3 == 0)
                settled << id;
        }
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("chunks.db"), fixture + QStringLiteral(";\n") + lines + QStringLiteral(";\n")));
        const QString transfer = QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient '01/01/2024', '03/31/2024'");
        const auto run = [&](qint64 n, const QString &after) {
            return ServerSession::firstSet(s->execute(
                transfer + QStringLiteral(", %1").arg(n) + (after.isEmpty() ? QString() : QStringLiteral(", '%1'").arg(after))));
        };
        const srv::ResultSet counted = run(0, QString());
        QCOMPARE(counted.rows.front().at(0).toLongLong(), 200);
        QCOMPARE(counted.rows.front().at(1).toLongLong(), 400);
        QString after;
        qint64 moved = 0, movedLines = 0;
        for (int pieces = 1;; ++pieces) {
            QVERIFY(pieces <= 200 / visits + 2);
            const srv::ResultSet r = run(visits, after);
            const qint64 n = r.rows.front().at(0).toLongLong();
            // Every piece but the last takes its whole count.
            QCOMPARE(n, std::min<qint64>(visits, 200 - moved));
            moved += n;
            movedLines += r.rows.front().at(1).toLongLong();
            if (!r.rows.front().at(2).toString().isEmpty())
                after = r.rows.front().at(2).toString();
            if (n < visits)
                break;
        }
        QCOMPARE(moved, 200);
        QCOMPARE(movedLines, 400);
        // The archive holds exactly the settled visits, both lines of each;
        // the live table every other visit's.
        QCOMPARE(s.rowsText(QStringLiteral("SELECT DISTINCT IDNum FROM Billing__tbbillopdailyoutOld ORDER BY IDNum")),
                 s.rowsText(QStringLiteral("SELECT DISTINCT IDNum FROM Patient_Data__tbOutPatient WHERE IDNum IN ('%1') "
                                           "ORDER BY IDNum")
                                .arg(settled.join(QStringLiteral("', '")))));
        QCOMPARE(s.rowsText(QStringLiteral("SELECT count(*) FROM Billing__tbbillopdailyoutOld")), QStringLiteral("400"));
        QCOMPARE(s.rowsText(QStringLiteral("SELECT count(*) FROM Billing__tbbillopdailyout")), QStringLiteral("800"));
    }

    // A piece answers what it moved; 0 moves nothing and counts what
    // would; a count that is no whole number of 0 or more is refused.
    void pieceCounts()
    {
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("counts.db"), QString::fromUtf8(kHousekeepingFixture)));
        const auto row = [&](const QString &command) {
            const srv::ResultSet r = ServerSession::firstSet(s->execute(command));
            return QStringLiteral("%1 %2").arg(r.rows.front().at(0).toLongLong()).arg(r.rows.front().at(1).toLongLong());
        };
        const QString in = QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient '01/01/2024', '03/31/2024'");
        // 6 visits, 12 lines (the fixture's comment); nothing moved by the count.
        QCOMPARE(row(in + QStringLiteral(", 0")), QStringLiteral("6 12"));
        QCOMPARE(row(in + QStringLiteral(", 0")), QStringLiteral("6 12"));
        // 1001 (3 lines) and 1002 (2).
        QCOMPARE(row(in + QStringLiteral(", 2")), QStringLiteral("2 5"));
        QCOMPARE(row(in + QStringLiteral(", 0")), QStringLiteral("4 7"));
        // Without a count, the rest at once.
        QCOMPARE(row(in), QStringLiteral("4 7"));
        QCOMPARE(row(in + QStringLiteral(", 5")), QStringLiteral("0 0"));
        // Going on after where a piece ended: past it, in discharge order.
        const srv::ResultSet first = ServerSession::firstSet(s->execute(in + QStringLiteral(", 0")));
        QCOMPARE(first.rows.front().at(2).toString(), QString()); // a count moves nothing, ends nowhere
        for (const char *bad : {"-1", "'two'", "1.5"}) {
            const QString error = s.errorOf(in + QStringLiteral(", ") + QLatin1String(bad));
            QVERIFY2(error.contains(QLatin1String("whole number of 0 or more")), qPrintable(error));
        }
        const QString error = s.errorOf(in + QStringLiteral(", 2, 'X|2024-01-01|1001'"));
        QVERIFY2(error.contains(QLatin1String("is not where a piece ended")), qPrintable(error));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--piece-child") == 0)
        return child(app.arguments().mid(2));
    TestHousekeepingPieces t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_housekeeping_pieces.moc"
