// The maintenance runs from zevaadmin on a small hospital, on either
// engine: each run stopped by a signal after its first piece (as Ctrl-C or
// SIGTERM stops it), then run again to its end. Every visit stays whole,
// its figures are those it had before, and the database ends as a run left
// alone leaves it.

#include "tests/server/procs_maintenance/HousekeepingFixture.h"
#include "tests/support/ServerSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using testsupport::housekeepingLines;
using testsupport::kHousekeepingFixture;
using testsupport::ServerSession;

namespace {

struct Ran {
    int code = -1;
    QString out, err;
};

QString admin() { return QStringLiteral(ZEVA_BINARY_DIR "/tools/zevaadmin/zevaadmin"); }

Ran finish(QProcess &p)
{
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

Ran zevaadmin(const QStringList &args)
{
    QProcess p;
    p.start(admin(), args);
    if (!p.waitForStarted(30000))
        return {};
    return finish(p);
}

// ARGS with pieces of one visit and a long rest after each; SIGNAL sent
// once the first piece's progress shows, so the run stops after exactly
// that piece (the rest ends at once).
Ran stoppedAfterTheFirstPiece(const QStringList &args, int signal)
{
    QProcess p;
    p.start(admin(), args + QStringList{QStringLiteral("--piece"), QStringLiteral("1"), QStringLiteral("--rest"),
                                        QStringLiteral("600000")});
    if (!p.waitForStarted(30000))
        return {};
    QByteArray err;
    while (!err.contains("Moved ") && p.state() == QProcess::Running) {
        p.waitForReadyRead(1000);
        err += p.readAllStandardError();
    }
    ::kill(pid_t(p.processId()), signal);
    Ran r = finish(p);
    r.err.prepend(QString::fromUtf8(err));
    return r;
}

// Each visit's debits and credits, its lines live and archived together:
// what no move may change.
QString figures(ServerSession &s)
{
    return s.rowsText(QStringLiteral(
        "SELECT IDNum, DrCr, SUM(Amount), COUNT(*) FROM (SELECT IDNum, DrCr, Amount FROM Billing__tbbilldailybill "
        "UNION ALL SELECT IDNum, DrCr, Amount FROM Billing__tbbilldailybillOld UNION ALL SELECT IDNum, DrCr, Amount "
        "FROM Billing__tbbillopdailyout UNION ALL SELECT IDNum, DrCr, Amount FROM Billing__tbbillopdailyoutOld) t "
        "GROUP BY IDNum, DrCr"));
}

// The visits with lines both live and archived.
constexpr const char *kSplitVisits =
    "SELECT IDNum FROM (SELECT IDNum, 0 AS old FROM Billing__tbbilldailybill UNION SELECT IDNum, 1 FROM "
    "Billing__tbbilldailybillOld UNION SELECT IDNum, 0 FROM Billing__tbbillopdailyout UNION SELECT IDNum, 1 FROM "
    "Billing__tbbillopdailyoutOld) t GROUP BY IDNum HAVING COUNT(*) > 1 ORDER BY IDNum";

// The receivable records' figures, as a recomputation sets them.
QString records(ServerSession &s)
{
    return s.rowsText(QStringLiteral(
        "SELECT IDNum, HospitalBill, ProfFee, Medicare, TotalPayment, Balance FROM Billing__tbZevaMaster"));
}

} // namespace

class TestZevaadminMaintenance : public QObject {
    Q_OBJECT

private slots:
    void stoppedThenFinished_data()
    {
        QTest::addColumn<QStringList>("args"); // after the database
        QTest::addColumn<int>("signal");
        // What the stopped run says after "was stopped"; SAVED stands for what
        // a recomputation says it saved before its move, the count the run
        // left alone gave.
        QTest::addColumn<QString>("stopped");
        QTest::addColumn<QString>("name");
        // The fixture's comment: the transfer of the quarter moves 6
        // in-patient visits (12 lines) and 2 out-patient (4), 1001 (3 lines)
        // first; purging the receivable accounts 1001, 1002, 1004 (3 + 2 + 2
        // lines) and P01 (2); the in-patients' closing transfer the same
        // three, 7 lines; the out-patients' P01 alone, 2 lines. Not counted
        // first, a stopped run knows only what it moved; with --count, of
        // what.
        QTest::newRow("transfer, Ctrl-C") << QStringList{"transfer", "2024-01-01", "03/31/2024"} << int(SIGINT)
                                          << ": 1 visit (3 lines)" << "The transfer of old transactions";
        QTest::newRow("transfer counted, SIGTERM")
            << QStringList{"transfer", "2024-01-01", "03/31/2024", "--count"} << int(SIGTERM)
            << ": 1 visit (3 lines) of 8 visits (16 lines)" << "The transfer of old transactions";
        QTest::newRow("purge counted, SIGTERM") << QStringList{"purge", "2024-03-31", "--count"} << int(SIGTERM)
                                                << ": 1 visit (3 lines) of 4 visits (9 lines)" << "Purging";
        QTest::newRow("closing in-patients, Ctrl-C") << QStringList{"close", "in", "2024-03-31"} << int(SIGINT)
                                                     << ": 1 visit (3 lines)" << "The in-patients' closing transfer";
        QTest::newRow("recompute in-patients counted, SIGTERM")
            << QStringList{"recompute", "in", "2024-03-31", "--count"} << int(SIGTERM)
            << "SAVED: 1 visit (3 lines) of 3 visits (7 lines)"
            << "The recomputation of the in-patient receivables";
        // One visit to move: stopped after it, the next run finds nothing left.
        QTest::newRow("closing out-patients counted, SIGTERM")
            << QStringList{"close", "out", "2024-03-31", "--count"} << int(SIGTERM)
            << ": 1 visit (2 lines) of 1 visit (2 lines)" << "The out-patients' closing transfer";
        QTest::newRow("recompute out-patients, Ctrl-C") << QStringList{"recompute", "out", "2024-03-31"} << int(SIGINT)
                                                        << "SAVED: 1 visit (2 lines)"
                                                        << "The recomputation of the out-patient receivables";
    }
    void stoppedThenFinished()
    {
        QFETCH(QStringList, args);
        QFETCH(int, signal);
        QFETCH(QString, stopped);
        QFETCH(QString, name);
        const QStringList run = QStringList{args.front()};
        const QStringList rest = args.mid(1);

        // The run left alone.
        ServerSession whole;
        QVERIFY(whole.open(QStringLiteral("whole.db"), QString::fromUtf8(kHousekeepingFixture)));
        const QString before = figures(whole);
        const QString linesBefore = housekeepingLines(whole);
        Ran r = zevaadmin(run + QStringList{whole.setting()} + rest);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.startsWith(name + QStringLiteral(" finished: ")), qPrintable(r.out));
        QVERIFY(whole.reopen());
        const QString expected = housekeepingLines(whole);
        QVERIFY(expected != linesBefore);
        QCOMPARE(figures(whole), before);
        static const QRegularExpression recomputedCount(QStringLiteral("\\n([0-9,]+) records? recomputed"));
        const QRegularExpressionMatch count = recomputedCount.match(r.out);
        QCOMPARE(count.hasMatch(), stopped.startsWith(QLatin1String("SAVED")));
        if (count.hasMatch()) {
            // Never a saved recomputation told as nothing done.
            QVERIFY2(count.captured(1) != u"0", qPrintable(r.out));
            stopped.replace(QStringLiteral("SAVED"), QStringLiteral(" after the recomputation was saved (%1 recomputed)")
                                                         .arg(count.captured(0).mid(1).section(QLatin1Char(' '), 0, 1)));
        }

        // Stopped after its first piece: that visit moved whole, the others
        // not at all; said so, with the status of a run not finished.
        ServerSession halted;
        QVERIFY(halted.open(QStringLiteral("halted.db"), QString::fromUtf8(kHousekeepingFixture)));
        r = stoppedAfterTheFirstPiece(run + QStringList{halted.setting()} + rest, signal);
        QVERIFY2(r.code == 3, qPrintable(QStringLiteral("exit %1: %2 %3").arg(r.code).arg(r.out, r.err)));
        QCOMPARE(r.out, name + QStringLiteral(" was stopped") + stopped
                            + QStringLiteral(" moved to the archive, each visit whole. Running the same command again "
                                             "finishes it.\n"));
        QVERIFY2(r.err.contains(QLatin1String("Stopping after the piece under way")), qPrintable(r.err));
        QVERIFY(halted.reopen());
        QCOMPARE(figures(halted), before);
        QVERIFY(housekeepingLines(halted) != linesBefore);

        // Again, to the end: as the run left alone.
        r = zevaadmin(run + QStringList{halted.setting()} + rest);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(halted.reopen());
        QCOMPARE(housekeepingLines(halted), expected);
        QCOMPARE(records(halted), records(whole));
        QCOMPARE(figures(halted), before);
        // A third run finds nothing left to move.
        r = zevaadmin(run + QStringList{halted.setting()} + rest);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(halted.reopen());
        QCOMPARE(housekeepingLines(halted), expected);
    }

    // The progress line after each piece: what moved so far, or with
    // --count what there is first, then what moved of it (pieces of one
    // visit: 1001's 3 lines, 1002's 2, 1004's 2; the last piece finds none
    // and ends the run).
    void progressLines_data()
    {
        QTest::addColumn<bool>("count");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("not counted") << false
                                     << QStringList{"Moved 1 visit (3 lines) so far", "Moved 2 visits (5 lines) so far",
                                                    "Moved 3 visits (7 lines) so far", "Moved 3 visits (7 lines) so far"};
        QTest::newRow("counted") << true
                                 << QStringList{"To move: 3 visits (7 lines).", "Moved 1 of 3 visits, 3 of 7 lines",
                                                "Moved 2 of 3 visits, 5 of 7 lines", "Moved 3 of 3 visits, 7 of 7 lines",
                                                "Moved 3 of 3 visits, 7 of 7 lines"};
    }
    void progressLines()
    {
        QFETCH(bool, count);
        QFETCH(QStringList, shown);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("progress.db"), QString::fromUtf8(kHousekeepingFixture)));
        QStringList args{QStringLiteral("close"), s.setting(), QStringLiteral("in"), QStringLiteral("2024-03-31"),
                         QStringLiteral("--piece"), QStringLiteral("1")};
        if (count)
            args << QStringLiteral("--count");
        const Ran r = zevaadmin(args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The rate and the time left depend on the machine: cut off.
        for (QString &line : lines)
            line = line.section(QLatin1Char(';'), 0, 0);
        QCOMPARE(lines.join(QLatin1Char('\n')), shown.join(QLatin1Char('\n')));
        QCOMPARE(r.out, QStringLiteral("The in-patients' closing transfer finished: 3 visits (7 lines) moved to the "
                                       "archive.\n"));
    }

    // What cannot be run is refused with the reason, and changes nothing.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args"); // DB: the fixture's database
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("not a day") << QStringList{"purge", "DB", "2024-02-30"} << 2
                                   << "\"2024-02-30\" is not a day: write it as YYYY-MM-DD or MM/DD/YYYY.";
        QTest::newRow("a period ending before it starts")
            << QStringList{"transfer", "DB", "2024-03-31", "2024-01-01"} << 2 << "The period ends before it starts.";
        // Each refusal in one line of its own, not the whole usage.
        QTest::newRow("neither in nor out") << QStringList{"close", "DB", "both", "2024-03-31"} << 2
                                            << "close takes in or out before the day, not \"both\".";
        QTest::newRow("a day too few") << QStringList{"transfer", "DB", "2024-03-31"} << 2
                                       << "transfer takes DATABASE FROM TO.";
        QTest::newRow("a piece of no visits") << QStringList{"purge", "DB", "2024-03-31", "--piece", "0"} << 2
                                              << "--piece takes a whole number of 1 or more.";
        QTest::newRow("an option misspelt") << QStringList{"purge", "DB", "2024-03-31", "--peice", "5"} << 2
                                            << "Unknown option --peice";
        // The database keeps days to 9999-12-31, and a day runs to the
        // next midnight: its last day cannot be taken, and would be refused
        // again on every run.
        QTest::newRow("the last day the database keeps") << QStringList{"purge", "DB", "9999-12-31"} << 2
                                                         << "\"9999-12-31\" is outside the days a run can take";
        QTest::newRow("a day before the first the database keeps")
            << QStringList{"transfer", "DB", "1752-12-31", "2024-03-31"} << 2 << "is outside the days a run can take";
        QTest::newRow("no such database") << QStringList{"purge", "MISSING", "2024-03-31"} << 1 << "does not exist";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, says);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("refused.db"), QString::fromUtf8(kHousekeepingFixture)));
        const QString before = housekeepingLines(s);
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.db"));
        args.replaceInStrings(QStringLiteral("MISSING"), missing);
        args.replace(1, args[1] == u"DB" ? s.setting() : args[1]);
        const Ran r = zevaadmin(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QLatin1String("Usage:")), qPrintable(r.err));
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY(s.reopen());
        QCOMPARE(housekeepingLines(s), before);
        QVERIFY(!QFileInfo::exists(missing));
    }

    // A stop at any moment, from the first: while the database opens, in
    // the first piece or resting after it. The run waits long after its
    // first piece, so it cannot finish first: it says it was stopped and
    // ends with 3, never by the signal. DELAY counts from the moment the
    // program catches the signal (its SigCgt in /proc).
    // A recomputation stopped while it computes (or before) is saved whole
    // and then stopped before its move: it says what it saved (the
    // fixture's three in-patient records), never that nothing was done.
    void stoppedEarly_data()
    {
        QTest::addColumn<QStringList>("args"); // after the database
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("said");
        const QStringList transfer{"transfer", "2024-01-01", "2024-03-31"};
        const QString transferStopped = QStringLiteral("The transfer of old transactions was stopped: ");
        QTest::newRow("at once, Ctrl-C") << transfer << 0 << int(SIGINT) << transferStopped;
        QTest::newRow("0.1 s, SIGTERM") << transfer << 100 << int(SIGTERM) << transferStopped;
        QTest::newRow("0.25 s, Ctrl-C") << transfer << 250 << int(SIGINT) << transferStopped;
        QTest::newRow("0.4 s, SIGTERM") << transfer << 400 << int(SIGTERM) << transferStopped;
        const QString recomputeStopped = QStringLiteral("The recomputation of the in-patient receivables was stopped "
                                                        "after the recomputation was saved (3 records recomputed): ");
        QTest::newRow("recompute, at once, SIGTERM")
            << QStringList{"recompute", "in", "2024-03-31"} << 0 << int(SIGTERM) << recomputeStopped;
        QTest::newRow("recompute, 0.1 s, Ctrl-C")
            << QStringList{"recompute", "in", "2024-03-31"} << 100 << int(SIGINT) << recomputeStopped;
    }
    void stoppedEarly()
    {
        QFETCH(QStringList, args);
        QFETCH(int, delayMs);
        QFETCH(int, signal);
        QFETCH(QString, said);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("early.db"), QString::fromUtf8(kHousekeepingFixture)));
        const QString before = figures(s);
        QProcess p;
        p.start(admin(), args.mid(0, 1) + QStringList{s.setting()} + args.mid(1)
                             + QStringList{QStringLiteral("--piece"), QStringLiteral("1"), QStringLiteral("--rest"),
                                           QStringLiteral("600000")});
        QVERIFY(p.waitForStarted(30000));
        const auto catches = [&] {
            QFile status(QStringLiteral("/proc/%1/status").arg(p.processId()));
            if (!status.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("SigCgt:"))
                    return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1) & 1) != 0;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(catches(), 30000);
        QTest::qWait(delayMs);
        ::kill(pid_t(p.processId()), signal);
        const Ran r = finish(p);
        QVERIFY2(r.code == 3, qPrintable(QStringLiteral("exit %1: %2 %3").arg(r.code).arg(r.out, r.err)));
        QVERIFY2(r.out.startsWith(said), qPrintable(r.out));
        QVERIFY(s.reopen());
        QCOMPARE(figures(s), before);
    }

    // A one-day period (FROM = TO) is a period: 1001, discharged 01/05/2024
    // and settled by its receipt at 9:00 that day, moves with its 3 lines;
    // 1002, discharged the next day, stays.
    void oneDayPeriod()
    {
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("oneday.db"), QString::fromUtf8(kHousekeepingFixture)));
        const Ran r = zevaadmin({QStringLiteral("transfer"), s.setting(), QStringLiteral("2024-01-05"),
                                 QStringLiteral("01/05/2024")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("The transfer of old transactions finished: 1 visit (3 lines) moved to the "
                                       "archive.\n"));
        QVERIFY(s.reopen());
        QCOMPARE(s.rowsText(QStringLiteral("SELECT DISTINCT IDNum FROM Billing__tbbilldailybillOld ORDER BY IDNum")),
                 QStringLiteral("1001;1008"));
    }

    // A run that fails ends with 1, not the 3 of a stop, and promises to go
    // on only once the cause is put right. The out-patients' archive renamed
    // away: the in-patients' pieces (6 visits, 12 lines) stay moved, the
    // first out-patient piece fails. A day the server does not take (more
    // than a year ahead of today, past the dates that can be posted to) is
    // refused at the first piece: nothing moved, and no promise, as the
    // same command would be refused again.
    void failedRun_data()
    {
        QTest::addColumn<QStringList>("args"); // after the database
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("says");
        QTest::newRow("the archive gone, after the in-patients' pieces")
            << QStringList{"transfer", "2024-01-01", "2024-03-31"}
            << "ALTER TABLE Billing__tbbillopdailyoutOld RENAME TO moved_elsewhere"
            << "The transfer of old transactions failed.\n6 visits (12 lines) had been moved whole before it; no visit "
               "was moved in part. Once the cause below is put right, running the same command again goes on from "
               "there.\n";
        QTest::newRow("a day the server does not take") << QStringList{"purge", "2099-01-01"} << QString()
                                                        << "Purging failed.\nNothing was moved: the database is as it "
                                                           "was.\n\n";
    }
    void failedRun()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, setUp);
        QFETCH(QString, says);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("failing.db"), QString::fromUtf8(kHousekeepingFixture)));
        const QString before = figures(s);
        if (!setUp.isEmpty())
            s->runScript(setUp);
        const Ran r = zevaadmin(args.mid(0, 1) + QStringList{s.setting()} + args.mid(1));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        if (setUp.isEmpty()) {
            QVERIFY2(r.err.contains(QLatin1String("is outside the dates that can be posted to")), qPrintable(r.err));
            QVERIFY2(!r.err.contains(QLatin1String("again")), qPrintable(r.err));
        }
        QVERIFY(r.out.isEmpty());
        QVERIFY(s.reopen());
        if (setUp.isEmpty())
            QCOMPARE(figures(s), before);
    }

    // A disk that fills during the run: the database on a small file system
    // of its own (a tmpfs mounted in a user namespace, as an unprivileged
    // user may), filled but for FREEKB. The run fails with 1, names the
    // database's file and says to free space; no visit is moved in part
    // and no figure changes; once the filler is removed (the space freed)
    // the same command runs to the end of a run left alone. The log's
    // shared memory takes 32 KiB first: 48 KiB free leaves the log about
    // three pages, fewer than the first piece writes; none free, not even
    // the shared memory can be made (SQLite calls that an I/O error).
    void fullDisk_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("freeKb");
        QTest::newRow("transfer") << QStringList{"transfer", "2024-01-01", "2024-03-31"}
                                  << "The transfer of old transactions" << 48;
        QTest::newRow("purge") << QStringList{"purge", "2024-03-31"} << "Purging" << 48;
        QTest::newRow("transfer, not a byte free") << QStringList{"transfer", "2024-01-01", "2024-03-31"}
                                                   << "The transfer of old transactions" << 0;
    }
    void fullDisk()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, name);
        QFETCH(int, freeKb);
        ServerSession whole;
        QVERIFY(whole.open(QStringLiteral("whole.db"), QString::fromUtf8(kHousekeepingFixture)));
        if (whole->engine() != u"sqlite")
            QSKIP("the server's own disk: its message is the server's (test_postgres)");
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}) != 0)
            QSKIP("no user namespaces here to mount a small file system in");
        const QString before = figures(whole);
        const QString linesBefore = housekeepingLines(whole);
        // The visits the fixture has both live and archived lines of (1008).
        const QString split = whole.rowsText(QString::fromLatin1(kSplitVisits));
        // The database as it stands, the log emptied into it.
        whole->runScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QTemporaryDir dir;
        QVERIFY(QFile::copy(whole.setting(), dir.filePath(QStringLiteral("start.db"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("disk")));
        Ran r = zevaadmin(args.mid(0, 1) + QStringList{whole.setting()} + args.mid(1));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(whole.reopen());
        const QString expected = housekeepingLines(whole);

        // On the small disk: the run, a copy of what it left, the filler
        // removed, the same run again, a copy of what that left.
        const QString disk = dir.filePath(QStringLiteral("disk"));
        const QString db = disk + QStringLiteral("/zeva.db");
        const QString script = QStringLiteral(
            "set -e; cd \"$1\"; mount -t tmpfs -o size=4m tmpfs disk; cp start.db disk/zeva.db; "
            "dd if=/dev/zero of=disk/filler bs=64k 2>/dev/null || true; truncate -s -%1K disk/filler; "
            "shift; set +e; \"$@\" > first.out 2> first.err; echo $? > first.code; set -e; "
            "cp disk/zeva.db failed.db; if [ -e disk/zeva.db-wal ]; then cp disk/zeva.db-wal failed.db-wal; fi; "
            "rm disk/filler; set +e; \"$@\" > second.out 2> second.err; echo $? > second.code; set -e; "
            "cp disk/zeva.db after.db; if [ -e disk/zeva.db-wal ]; then cp disk/zeva.db-wal after.db-wal; fi")
                                   .arg(freeKb);
        const int ran = QProcess::execute(
            QStringLiteral("unshare"), QStringList{QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                   script, QStringLiteral("sh"), dir.path(), admin()}
                                           + args.mid(0, 1) + QStringList{db} + args.mid(1));
        QCOMPARE(ran, 0);
        auto text = [&](const char *file) {
            QFile f(dir.filePath(QString::fromLatin1(file)));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
        };
        QVERIFY2(text("first.code") == u"1\n", qPrintable(text("first.code") + text("first.err")));
        QCOMPARE(text("first.out"), QString());
        // Before a piece: the engine's own message, naming the file. A piece
        // that fails: what had moved, and what to do.
        static const QRegularExpression said(QStringLiteral(
            "The disk that holds (.+) is full: free space on it, then run the same command again\\. (Nothing had "
            "been moved|[0-9]+ visits? \\([0-9]+ lines?\\) had been moved whole before it); no visit was moved in "
            "part\\.\n$"));
        const QRegularExpressionMatch m = said.match(text("first.err"));
        if (freeKb == 0) {
            QCOMPARE(text("first.err"), QStringLiteral("The disk that holds the database %1 is full (disk I/O error): "
                                                       "the command was not carried out and nothing of it was saved. "
                                                       "Free space on that disk, then try again.\n")
                                            .arg(db));
        } else {
            QVERIFY2(m.hasMatch(), qPrintable(text("first.err")));
            QVERIFY2(text("first.err").startsWith(name + QStringLiteral(" failed.\n")), qPrintable(text("first.err")));
            QCOMPARE(m.captured(1), db);
        }

        // What the failed run left: every figure as it was, no visit moved
        // in part.
        ServerSession failed;
        QVERIFY(failed.openFile(dir.filePath(QStringLiteral("failed.db"))));
        QCOMPARE(figures(failed), before);
        QCOMPARE(failed.rowsText(QString::fromLatin1(kSplitVisits)), split);
        if (freeKb == 0 || m.captured(2).startsWith(QLatin1String("Nothing")))
            QCOMPARE(housekeepingLines(failed), linesBefore);

        // Space freed: the same command finishes, as the run left alone.
        QVERIFY2(text("second.code") == u"0\n", qPrintable(text("second.err")));
        QVERIFY2(text("second.out").startsWith(name + QStringLiteral(" finished: ")), qPrintable(text("second.out")));
        ServerSession after;
        QVERIFY(after.openFile(dir.filePath(QStringLiteral("after.db"))));
        QCOMPARE(housekeepingLines(after), expected);
        QCOMPARE(figures(after), before);
    }
};

QTEST_GUILESS_MAIN(TestZevaadminMaintenance)
#include "test_zevaadmin_maintenance.moc"
