// The transfer of old transactions period after period, as hospitals run
// it year by year: a visit belongs to the period in which it was settled
// (its discharge or its last line, live or archived, whichever came later),
// so consecutive periods move exactly what one run over all of them moves,
// a visit discharged in one period and paid in the next included, and a
// period of one day is a period. And a run that finds nothing to move still
// goes in pieces: no piece reads the whole period in one command. Both
// engines, through the loop the windows and zevaadmin use.

#include "tests/server/procs_maintenance/HousekeepingFixture.h"
#include "tests/support/ServerSession.h"

#include "platform/db/Connection.h"
#include "reports/additional/MaintenanceRuns.h"
#include "reports/common/HousekeepingPieces.h"
#include "reports/receivables/PeriodReports.h"

#include <QtTest>

using testsupport::housekeepingLines;
using testsupport::kHousekeepingFixture;
using testsupport::ServerSession;

namespace {

// Visits settled across the fixture's quarter end (the fixture's own: 1007
// discharged 03/01 and paid 04/02; 1008 settled at the last millisecond of
// 03/31; 1009 discharged 04/01 with its lines of March):
// - 1012 discharged 12/20/2023 and paid 01/15/2024: January's;
// - 1013 discharged 02/10, its payment dated 04/05 already in the archive:
//   April's (the archive's dates count too);
// - P04 discharged 03/31 and paid at the first instant of April: April's;
// - P05 discharged 03/20 and paid at the last millisecond of 03/31: March's.
const char *const kAcrossPeriods = R"(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('1012', '0022', 'C001', '2023-12-18 00:00:00.000', '2023-12-20 00:00:00.000'),
 ('1013', '0023', 'C001', '2024-02-01 00:00:00.000', '2024-02-10 00:00:00.000');
INSERT INTO Billing__tbbilldailybill (LineID, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) VALUES
 (30, '1012', '0022', 'C12', 'LB', 80, 'D', 'H', '2023-12-19 08:00:00.000'),
 (31, '1012', '0022', 'OR12', 'OR', 80, 'C', 'C', '2024-01-15 09:00:00.000'),
 (32, '1013', '0023', 'C13', 'LB', 30, 'D', 'H', '2024-02-01 08:00:00.000');
INSERT INTO Billing__tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) VALUES
 (33, '1013', '0023', 'OR13', 'OR', 30, 'C', 'C', '2024-04-05 09:00:00.000');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES
 ('P04', '0014', 'C001', '2024-03-31 00:00:00.000', '2024-03-31 00:00:00.000'),
 ('P05', '0015', 'C001', '2024-03-20 00:00:00.000', '2024-03-20 00:00:00.000');
INSERT INTO Billing__tbbillopdailyout (LineID, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) VALUES
 (6, 'P04', '0014', 'C14', 'XR', 50, 'D', 'H', '2024-03-31 08:00:00.000'),
 (7, 'P04', '0014', 'OR14', 'OR', 50, 'C', 'C', '2024-04-01 00:00:00.000'),
 (8, 'P05', '0015', 'C15', 'XR', 60, 'D', 'H', '2024-03-20 08:00:00.000'),
 (9, 'P05', '0015', 'OR15', 'OR', 60, 'C', 'C', '2024-03-31 23:59:59.997');
)";

// COUNT owing receivable in-patients discharged in February 2024, a charge
// each and nothing paid: a run reads them and moves none.
QString owingVisits(int count)
{
    QString sql;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("5%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString day = QStringLiteral("2024-02-%1 00:00:00.000").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        sql += QStringLiteral("INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES "
                              "('%1', 'Y%1', 'C001', '2024-01-20 00:00:00.000', '%2');\n"
                              "INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) "
                              "VALUES ('%1', 'Y%1', 'I', 'C001', '%2');\n"
                              "INSERT INTO Billing__tbbilldailybill (LineID, IDNum, HospNum, RefNum, RevenueID, Amount, "
                              "DrCr, LGRP, TransDate) VALUES (%3, '%1', 'Y%1', 'C', 'LB', 10, 'D', 'H', "
                              "'2024-01-21 08:00:00.000');\n")
                   .arg(id, day)
                   .arg(10000 + i);
    }
    return sql;
}

QList<reportkit::PieceCommand> transfer(const QDate &from, const QDate &to)
{
    QList<reportkit::PieceCommand> moves;
    for (const bool inPatient : {true, false})
        moves << [=](qint64 visits, const QString &after) {
            return periodreports::transferPiece(inPatient, from, to, visits, after);
        };
    return moves;
}

// The run through the loop, pieces of PIECE visits: "visits/lines" moved.
QString run(db::Connection &conn, const QList<reportkit::PieceCommand> &moves, qint64 piece)
{
    reportkit::PieceLoop loop;
    loop.fixedPiece = piece;
    const reportkit::Pieces p = reportkit::MoveInPieces(conn, moves, loop);
    if (!p.ok)
        return QStringLiteral("failed: ") + p.why;
    return QStringLiteral("%1/%2").arg(p.visits).arg(p.lines);
}

QDate day(const QString &iso) { return QDate::fromString(iso, Qt::ISODate); }

} // namespace

class TestPeriodsInTurn : public QObject {
    Q_OBJECT

private slots:
    void consecutivePeriods_data()
    {
        QTest::addColumn<QStringList>("periods"); // "from..to", run in turn
        QTest::addColumn<QString>("moved");       // "visits/lines" of each, in turn
        // Worked by hand from the fixture (HousekeepingFixture.h) and the
        // visits above, each visit in the period of the later of its
        // discharge and its last line:
        // January: 1012 (2 lines), 1001 (3), 1002, 1003 (2 each), P01, P02
        //   (2 each): 6 visits, 13 lines;
        // February: 1004, 1006: 2 visits, 4 lines;
        // March: 1008 (its live line; the charge was archived before) and
        //   P05: 2 visits, 3 lines, both on the last day;
        // April: 1007, 1009 (2 each), 1013 (its live charge), P04 (2):
        //   4 visits, 7 lines.
        // 1005 and P03 still owe. In all 14 visits, 27 lines.
        QTest::newRow("the half year at once") << QStringList{QStringLiteral("2024-01-01..2024-06-30")}
                                               << QStringLiteral("14/27");
        QTest::newRow("quarter by quarter")
            << QStringList{QStringLiteral("2024-01-01..2024-03-31"), QStringLiteral("2024-04-01..2024-06-30")}
            << QStringLiteral("10/20;4/7");
        QTest::newRow("with a period of one day, the last of March")
            << QStringList{QStringLiteral("2024-01-01..2024-03-30"), QStringLiteral("2024-03-31..2024-03-31"),
                           QStringLiteral("2024-04-01..2024-06-30")}
            << QStringLiteral("8/17;2/3;4/7");
        QTest::newRow("month by month")
            << QStringList{QStringLiteral("2024-01-01..2024-01-31"), QStringLiteral("2024-02-01..2024-02-29"),
                           QStringLiteral("2024-03-01..2024-03-31"), QStringLiteral("2024-04-01..2024-04-30"),
                           QStringLiteral("2024-05-01..2024-05-31"), QStringLiteral("2024-06-01..2024-06-30")}
            << QStringLiteral("6/13;2/4;2/3;4/7;0/0;0/0");
        // A start far back takes what an earlier run left: the visits of
        // the first quarter once more would be none.
        QTest::newRow("the first quarter, then from far back")
            << QStringList{QStringLiteral("2024-01-01..2024-03-31"), QStringLiteral("2000-01-01..2024-06-30")}
            << QStringLiteral("10/20;4/7");
    }
    void consecutivePeriods()
    {
        QFETCH(QStringList, periods);
        QFETCH(QString, moved);
        const QString fixture = QString::fromUtf8(kHousekeepingFixture) + QString::fromUtf8(kAcrossPeriods);

        // One run over the half year, pieces of one visit.
        ServerSession whole;
        QVERIFY(whole.open(QStringLiteral("whole.db"), fixture));
        const QString before = housekeepingLines(whole);
        {
            const auto conn = db::Connection::open(whole.setting());
            QCOMPARE(run(*conn, transfer(QDate(2024, 1, 1), QDate(2024, 6, 30)), 1), QStringLiteral("14/27"));
        }

        // The periods in turn, pieces of two visits.
        ServerSession inTurn;
        QVERIFY(inTurn.open(QStringLiteral("in-turn.db"), fixture));
        QCOMPARE(housekeepingLines(inTurn), before);
        QStringList each;
        {
            const auto conn = db::Connection::open(inTurn.setting());
            for (const QString &period : periods) {
                const QStringList ends = period.split(QStringLiteral(".."));
                each << run(*conn, transfer(day(ends.at(0)), day(ends.at(1))), 2);
            }
        }
        QCOMPARE(each.join(QLatin1Char(';')), moved);
        // The same lines where the one run put them, every one.
        QCOMPARE(housekeepingLines(inTurn), housekeepingLines(whole));
        const QString live = QStringLiteral(
            "SELECT DISTINCT IDNum FROM Billing__tbbilldailybill UNION SELECT DISTINCT IDNum FROM Billing__tbbillopdailyout");
        QCOMPARE(inTurn.rowsText(live), QStringLiteral("1005;P03"));
    }

    // After a transfer has taken everything, a second transfer or a purge
    // finds nothing to move among 350 owing visits (and the fixture's),
    // yet sends pieces: a piece of 5 visits reads at most 8 x 5 = 40, in
    // whole chunks of 100, so the visits are read a hundred a command.
    void emptyRunGoesInPieces_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("pieces");
        // In-patients discharged by 03/31: the fixture's 8 and the 350, so
        // pieces of 100, 100, 100 and 58; out-patients: the fixture's 3,
        // one piece.
        QTest::newRow("the transfer again") << QStringLiteral("transfer") << 5;
        // Receivable in-patients: the fixture's 3 and the 350, so pieces
        // of 100, 100, 100 and 53, which goes on to the out-patients (P01)
        // and ends.
        QTest::newRow("purging") << QStringLiteral("purge") << 4;
    }
    void emptyRunGoesInPieces()
    {
        QFETCH(QString, what);
        QFETCH(int, pieces);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("empty.db"), QString::fromUtf8(kHousekeepingFixture) + owingVisits(350)));
        const auto conn = db::Connection::open(s.setting());
        // The fixture's 8 settled visits, 16 lines.
        QCOMPARE(run(*conn, transfer(QDate(2024, 1, 1), QDate(2024, 3, 31)), 0), QStringLiteral("8/16"));
        conn->clearCommandLog();
        const QList<reportkit::PieceCommand> moves = what == u"purge"
            ? QList<reportkit::PieceCommand>{maintenance::Move(monthdate::Maintenance::Purging, QDate(2024, 3, 31))}
            : transfer(QDate(2024, 1, 1), QDate(2024, 3, 31));
        QCOMPARE(run(*conn, moves, 5), QStringLiteral("0/0"));
        QStringList sent;
        for (const auto &e : conn->commandLog())
            if (e.sql.contains(QLatin1String("Transfer")) || e.sql.contains(QLatin1String("Purging")))
                sent << e.sql;
        QVERIFY2(sent.size() == pieces, qPrintable(sent.join(QLatin1Char('\n'))));
        // Each goes on where the one before stopped.
        for (qsizetype i = 1; i < sent.size(); ++i)
            QVERIFY2(sent.at(i) != sent.at(i - 1), qPrintable(sent.at(i)));
    }

    // A period reads the visits discharged in it and those discharged
    // before it with a line of it (live or archived), never the others
    // discharged before it: the 350 owing visits of February stay unread
    // by a later period. Pieces of 5 visits read at most 40, in whole
    // chunks of 100, so the commands sent tell how many were read.
    void periodReadsNoVisitOfEarlierPeriods_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<int>("pieces");
        // April, worked by hand from the fixture and kAcrossPeriods:
        // in-patients discharged before April with a line in it, 1013 (its
        // archived payment of 04/05) and 1007 (paid 04/02), then 1009,
        // discharged 04/01: 3 visits, 1 + 2 + 2 lines, one piece; the
        // out-patient P04, paid at the first instant of April, 2 lines, one
        // piece. 4 visits, 7 lines, 2 pieces (reading the 350 and the
        // fixture's 11 visits discharged by April, in-patients alone would
        // take 4).
        QTest::newRow("April") << "2024-04-01" << "2024-04-30" << "4/7" << 2;
        // The last day of March: 1008 and P05, settled on it, each
        // discharged on it or with its last line on it: 2 visits, 3 lines.
        QTest::newRow("one day, the last of March") << "2024-03-31" << "2024-03-31" << "2/3" << 2;
        // The first quarter reads every visit discharged in it, after 1012
        // (discharged in December, paid in January): the first piece takes
        // 1012, 1001, 1002, 1003 and 1004 (5 visits); the 355 visits after
        // 1004 go in chunks of 100, 100, 100 and 55 (1006, 1013 and 1008
        // among them), a piece each: 5 in-patient pieces; the out-patients
        // (P01, P02, P05 settled), one. The quarter-by-quarter run's first
        // figures: 10 visits, 20 lines.
        QTest::newRow("the first quarter") << "2024-01-01" << "2024-03-31" << "10/20" << 6;
    }
    void periodReadsNoVisitOfEarlierPeriods()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, moved);
        QFETCH(int, pieces);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("later.db"), QString::fromUtf8(kHousekeepingFixture)
                                                      + QString::fromUtf8(kAcrossPeriods) + owingVisits(350)));
        const auto conn = db::Connection::open(s.setting());
        conn->clearCommandLog();
        QCOMPARE(run(*conn, transfer(day(from), day(to)), 5), moved);
        QStringList sent;
        for (const auto &e : conn->commandLog())
            if (e.sql.contains(QLatin1String("Transfer")))
                sent << e.sql;
        QVERIFY2(sent.size() == pieces, qPrintable(sent.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestPeriodsInTurn)
#include "test_periods_in_turn.moc"
