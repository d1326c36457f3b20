// The command text of a procedure call: every kind of value as the windows
// send it. Expected texts are written out by hand from the rules in
// ProcCall.h (apostrophes doubled, amounts bare and exact, days month first).

#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"
#include "server/ProcRegistry.h"
#include "server/core/LineWatch.h"
#include "tests/support/ServerSession.h"

#include <QtTest>
#include <limits>

namespace {

int g_calls = 0;
void countCall(srv::ProcContext &, const QVariantList &) { ++g_calls; }

// A fresh database with the probe procedure (MIN_ARGS to 2 values), its
// calls counted from none.
bool openProbe(testsupport::ServerSession &db, int minArgs)
{
    if (!db.open(QStringLiteral("calls.db")))
        return false;
    srv::registerProcedure("Billing", "sp_CallProbe", minArgs, 2, countCall, srv::ProcAccess::ReadOnly);
    g_calls = 0;
    return true;
}

} // namespace

class TestProcCall : public QObject {
    Q_OBJECT
private slots:
    // The calls' watch is not on in every run yet: this test turns it on
    // before anything is built.
    void initTestCase() { qputenv("ZEVA_WATCH_CALLS", "1"); }

    void text_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("expected");
        const QString p = QStringLiteral("Billing..sp_X");
        QTest::newRow("no values") << ProcCall(p).text() << "Billing..sp_X";
        QTest::newRow("a text") << ProcCall(p, {QStringLiteral("A1")}).text() << "Billing..sp_X 'A1'";
        QTest::newRow("apostrophes doubled")
            << ProcCall(p, {QStringLiteral("O'Neil"), QStringLiteral("'';--")}).text()
            << "Billing..sp_X 'O''Neil', ''''';--'"; // quote, two doubled, the text, quote
        QTest::newRow("empty and blank texts kept")
            << ProcCall(p, {QString(), QStringLiteral("  ")}).text() << "Billing..sp_X '', '  '";
        QTest::newRow("a percent sign is no place marker")
            << ProcCall(p, {QStringLiteral("%1"), QStringLiteral("%2")}).text() << "Billing..sp_X '%1', '%2'";
        // 12.3450 bare: plain decimal, trailing zeros dropped, nothing rounded.
        QTest::newRow("amount bare and exact")
            << ProcCall(p, {Currency::fromRaw(123450), Currency::fromRaw(-70000), Currency()}).text()
            << "Billing..sp_X 12.345, -7, 0";
        // 0.005 to cents, half away from zero: 0.01; -0.005: -0.01; 2.4949 stays 2.49.
        QTest::newRow("amount text at half cents")
            << ProcCall(p, {ProcArg::amountText(Currency::fromRaw(50)), ProcArg::amountText(Currency::fromRaw(-50)),
                            ProcArg::amountText(Currency::fromRaw(24949)),
                            ProcArg::amountText(Currency::fromRaw(12345678), 0)})
                   .text()
            << "Billing..sp_X '0.01', '-0.01', '2.49', '1235'";
        // Quoted and exact, as the bare form: -1200.0000 is '-1200', 12.5 '12.5', 0.0001 kept.
        QTest::newRow("amount text exact")
            << ProcCall(p, {ProcArg::exactText(Currency::fromRaw(-12000000)), ProcArg::exactText(Currency::fromRaw(125000)),
                            ProcArg::exactText(Currency::fromRaw(1))})
                   .text()
            << "Billing..sp_X '-1200', '12.5', '0.0001'";
        // The same rule bare: 1.995 -> 2.00, -1.995 -> -2.00, 0 -> 0.00.
        QTest::newRow("amount bare to cents")
            << ProcCall(p, {ProcArg::amount(Currency::fromRaw(19950), 2), ProcArg::amount(Currency::fromRaw(-19950), 2),
                            ProcArg::amount(Currency(), 2)})
                   .text()
            << "Billing..sp_X 2.00, -2.00, 0.00";
        QTest::newRow("whole numbers")
            << ProcCall(p, {0, -3, qlonglong(9000000000LL)}).text() << "Billing..sp_X 0, -3, 9000000000";
        QTest::newRow("NULL") << ProcCall(p, {QStringLiteral("A"), ProcArg::null()}).text() << "Billing..sp_X 'A', NULL";
        QTest::newRow("a day, month first") << ProcCall(p, {QDate(2026, 2, 28)}).text() << "Billing..sp_X '02/28/2026'";
        QTest::newRow("no day") << ProcCall(p, {QDate()}).text() << "Billing..sp_X ''";
        // The last millisecond of a day stays on that day: seconds only.
        QTest::newRow("instant at the day's end")
            << ProcCall(p, {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999))}).text()
            << "Billing..sp_X '12/31/2026 23:59:59'";
        QTest::newRow("instant at midnight")
            << ProcCall(p, {QDateTime(QDate(2027, 1, 1), QTime(0, 0))}).text() << "Billing..sp_X '01/01/2027 00:00:00'";
        QTest::newRow("separator of the call")
            << ProcCall(p, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, QStringLiteral(",")).text()
            << "Billing..sp_X 'a','b','c'";
        QTest::newRow("blanks after the name kept")
            << ProcCall(QStringLiteral("BILLING..sp_Y  "), {QStringLiteral("a")}).text() << "BILLING..sp_Y  'a'";
        QTest::newRow("a gap before one value only")
            << ProcCall(p)
                   .arg(QStringLiteral("a"))
                   .gap(QStringLiteral(" ,  "))
                   .arg(QStringLiteral("b"))
                   .arg(Currency(5))
                   .gap(QStringLiteral(","))
                   .arg(ProcArg::null())
                   .text()
            << "Billing..sp_X 'a' ,  'b', 5,NULL";
        // Before the first value a gap replaces the one blank after the name.
        QTest::newRow("name run into the first value")
            << ProcCall(p).gap(QString()).arg(QStringLiteral("B'1")).arg(2).text() << "Billing..sp_X'B''1', 2";
        QTest::newRow("a gap before the first value, blanks after the name kept")
            << ProcCall(QStringLiteral("BILLING..sp_Y  ")).gap(QStringLiteral(" ")).arg(QStringLiteral("a")).text()
            << "BILLING..sp_Y   'a'";
    }
    void text()
    {
        QFETCH(QString, sent);
        QFETCH(QString, expected);
        QCOMPARE(sent, expected);
    }

    // An amount bare to cents is the old runtime's "####0.00" of it, the
    // text the manual posting and the breakdown's fee move always sent: no
    // grouping, halves away from zero, and no sign on an amount that rounds
    // to nothing. Each expected text is worked from the amount in
    // ten-thousandths; the old formatting must agree with it.
    void bareCents_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half a cent up") << qint64(50) << "0.01";              // 0.005 -> 0.01
        QTest::newRow("half a cent below zero") << qint64(-50) << "-0.01";    // -0.005 -> -0.01
        QTest::newRow("just under half a cent") << qint64(24949) << "2.49";   // 2.4949 -> 2.49
        QTest::newRow("below zero, rounds to nothing") << qint64(-49) << "0.00"; // -0.0049 -> 0, unsigned
        QTest::newRow("zero") << qint64(0) << "0.00";
        QTest::newRow("no grouping") << qint64(12345678000) << "1234567.80";  // 1,234,567.8
        // The largest amount, 922,337,203,685,477.5807: .5807 -> .58.
        QTest::newRow("largest amount") << std::numeric_limits<qint64>::max() << "922337203685477.58";
        // The lowest, -922,337,203,685,477.5808: .5808 -> .58.
        QTest::newRow("lowest amount") << std::numeric_limits<qint64>::min() << "-922337203685477.58";
    }
    void bareCents()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, expected);
        const Currency amount = Currency::fromRaw(raw);
        QCOMPARE(ProcArg::amount(amount, 2).sql(), expected);
        QCOMPARE(FormatAmountText(amount.toText(4), 1), expected);
    }

    // In a test run the engine takes a call with values only as the builder
    // made it. Each planted row puts the same call together another way:
    // the session refuses it before the procedure runs, and the run keeps
    // the breach.
    void callsNotBuilt_data()
    {
        QTest::addColumn<QString>("command");
        const QString id = QStringLiteral("A'1"), day = QStringLiteral("06/01/2024");
        QTest::newRow("a brace list of quoted values joined")
            << QStringLiteral("Billing..sp_CallProbe ")
                   + QStringList{QLatin1Char('\'') + SqlQuote(id) + QLatin1Char('\''), QLatin1Char('\'') + day + QLatin1Char('\'')}
                         .join(QStringLiteral(", "));
        QTest::newRow("values put in place markers")
            << QStringLiteral("EXEC Billing..sp_CallProbe '%1', '%2'").arg(SqlQuote(id), day);
        QTest::newRow("the builder's text changed after")
            << ProcCall(QStringLiteral("Billing..sp_CallProbe"), {id, QStringLiteral("x")}).text().replace(
                   QStringLiteral("'x'"), QLatin1Char('\'') + day + QLatin1Char('\''));
        QTest::newRow("a call written out") << QStringLiteral("billing..SP_CALLPROBE 'A''1','06/01/2024'");
        // The builder's own layout pieces carrying a value: the name, a
        // gap, the text after the last value.
        QTest::newRow("a value in the name")
            << ProcCall(QStringLiteral("Billing..sp_CallProbe 'A''1',"), {day}).text();
        QTest::newRow("a value in a gap")
            << ProcCall(QStringLiteral("Billing..sp_CallProbe"), {id}).gap(QStringLiteral(", '06/01/2024', ")).arg(day).text();
        QTest::newRow("a value after the last")
            << ProcCall(QStringLiteral("Billing..sp_CallProbe"), {id}).tail(QStringLiteral(", '06/01/2024'")).text();
    }
    void callsNotBuilt()
    {
        QFETCH(QString, command);
        testsupport::ServerSession db;
        QVERIFY(openProbe(db, 2));
        QString error;
        try {
            db->execute(command);
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        QVERIFY2(error.startsWith(QLatin1String("A command called a procedure with values it did not get from the call builder")), qPrintable(error));
        QCOMPARE(g_calls, 0);
        QVERIFY(!srv::linewatch::takeBreaches().isEmpty());
    }

    // A command of several calls is refused whole before any runs: the
    // translator takes one statement per command, so a built call never
    // carries a hand-made one beside it (the program sends each call of a
    // save on its own, inside the save's transaction) and the watch is
    // never asked about a second call.
    void batchOfCallsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("refusal");
        const QString built = ProcCall(QStringLiteral("Billing..sp_CallProbe"), {QStringLiteral("batch"), QDate(2024, 6, 1)});
        const QString byHand = QStringLiteral("Billing..sp_CallProbe 'B', '06/01/2024'");
        QTest::newRow("a hand-made call after a built one")
            << built + QLatin1Char('\n') + byHand << "Incorrect syntax near 'Billing";
        QTest::newRow("a hand-made call before a built one")
            << byHand + QStringLiteral(";\n") + built << "One statement per command: the text after ';' is refused";
        QTest::newRow("each call executed")
            << QStringLiteral("EXEC ") + built + QStringLiteral("\nEXEC ") + byHand << "Incorrect syntax near 'EXEC'";
    }
    void batchOfCallsRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, refusal);
        testsupport::ServerSession db;
        QVERIFY(openProbe(db, 2));
        QString error;
        try {
            db->execute(command);
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        QVERIFY2(error.startsWith(refusal), qPrintable(error));
        QCOMPARE(g_calls, 0);
        // Refused as written, not as a call the builder did not make.
        QVERIFY(srv::linewatch::takeBreaches().isEmpty());
    }

    // What the builder made runs, as does a call without values and a
    // test's own command said so.
    void callsBuilt()
    {
        testsupport::ServerSession db;
        QVERIFY(openProbe(db, 0));
        db->execute(ProcCall(QStringLiteral("Billing..sp_CallProbe"), {QStringLiteral("A'1"), QDate(2024, 6, 1)}));
        db->execute(ProcCall(QStringLiteral("Billing..sp_CallProbe")).arg(QStringLiteral("B")).text());
        db->execute(QStringLiteral("Billing..sp_CallProbe"));
        {
            const testsupport::TestCommands own;
            db->execute(QStringLiteral("Billing..sp_CallProbe 'C', 1"));
        }
        QCOMPARE(g_calls, 4);
        QVERIFY(srv::linewatch::takeBreaches().isEmpty());
    }

    // The watch keeps a bounded number of texts and forgets the least
    // recently built: a call built, then sent after nearly the whole limit
    // of other texts, is still taken. Three rounds of the limit less one
    // text each: whatever the watch held before, forgetting everything at
    // once when full would drop one round's call before it is sent.
    void recentCallKeptPastTheLimit()
    {
        testsupport::ServerSession db;
        QVERIFY(openProbe(db, 0));
        const QString probe = QStringLiteral("Billing..sp_CallProbe");
        for (int round = 0; round < 3; ++round) {
            const QString sent = ProcCall(probe, {QStringLiteral("kept %1").arg(round)});
            for (qsizetype i = 0; i < srv::linewatch::MaxBuiltCalls - 2; ++i)
                (void)ProcCall(probe, {QStringLiteral("other %1 %2").arg(round).arg(i)});
            db->execute(sent);
        }
        QCOMPARE(g_calls, 3);
        QVERIFY(srv::linewatch::takeBreaches().isEmpty());
    }

    // A text built again is the most recent again: built, then nearly the
    // limit of other texts, built once more, then nearly the limit again,
    // it is still taken (2 x (limit - 2) texts came after its first
    // building, more than the watch keeps, but limit - 2 after its second).
    void callBuiltAgainIsTheMostRecent()
    {
        testsupport::ServerSession db;
        QVERIFY(openProbe(db, 0));
        const QString probe = QStringLiteral("Billing..sp_CallProbe");
        const auto others = [&](const QString &round) {
            for (qsizetype i = 0; i < srv::linewatch::MaxBuiltCalls - 2; ++i)
                (void)ProcCall(probe, {QStringLiteral("other %1 %2").arg(round).arg(i)});
        };
        const QString sent = ProcCall(probe, {QStringLiteral("built again")});
        others(QStringLiteral("before"));
        QCOMPARE(QString(ProcCall(probe, {QStringLiteral("built again")})), sent);
        others(QStringLiteral("after"));
        db->execute(sent);
        QCOMPARE(g_calls, 1);
        QVERIFY(srv::linewatch::takeBreaches().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProcCall)
#include "test_proc_call.moc"
