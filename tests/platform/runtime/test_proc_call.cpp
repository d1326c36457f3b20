// The command text of a procedure call: every kind of value as the windows
// send it. Expected texts are written out by hand from the rules in
// ProcCall.h (apostrophes doubled, amounts bare and exact, days month first).

#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"
#include "server/ProcRegistry.h"
#include "tests/support/ServerSession.h"

#include <QtTest>
#include <limits>
#include <stdexcept>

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

    // The builder's own layout pieces carrying a value (the name, the
    // separator, a gap, the text after the last value): the call would be
    // one joined by hand that the builder's type vouches for, so it is
    // refused as it is built, and nothing is sent.
    void valueInTheLayoutRefused_data()
    {
        QTest::addColumn<int>("piece");
        QTest::newRow("a value in the name") << 0;
        QTest::newRow("a value in the separator") << 1;
        QTest::newRow("a value in a gap") << 2;
        QTest::newRow("a value after the last") << 3;
        QTest::newRow("a second statement in the name") << 4;
    }
    void valueInTheLayoutRefused()
    {
        QFETCH(int, piece);
        const QString probe = QStringLiteral("Billing..sp_CallProbe"), day = QStringLiteral("06/01/2024");
        const auto build = [&]() -> QString {
            switch (piece) {
            case 0:
                return ProcCall(QStringLiteral("Billing..sp_CallProbe 'A''1',"), {day});
            case 1:
                return ProcCall(probe, {QStringLiteral("A"), day}, QStringLiteral(", '1', "));
            case 2:
                return ProcCall(probe, {QStringLiteral("A")}).gap(QStringLiteral(", '06/01/2024', ")).arg(day);
            case 3:
                return ProcCall(probe, {QStringLiteral("A")}).tail(QStringLiteral(", '06/01/2024'"));
            default:
                return ProcCall(QStringLiteral("Billing..sp_CallProbe; delete from x"), {day});
            }
        };
        QString error;
        try {
            (void)build();
        } catch (const std::invalid_argument &e) {
            error = QString::fromUtf8(e.what());
        }
        QVERIFY2(error.startsWith(QLatin1String("A procedure call's ")), qPrintable(error));
        QVERIFY2(error.endsWith(QLatin1String("Pass every value through ProcCall::arg.")), qPrintable(error));
    }

    // What the connection is handed: the three makers of a command give
    // their text as it stands (a literal's non-ASCII letters read as UTF-8).
    void commandTexts()
    {
        QCOMPARE(db::Command("SELECT 'Pe\u00f1a'").text(), QStringLiteral("SELECT 'Pe\u00f1a'"));
        QCOMPARE(db::Command("").text(), QString());
        const QString typed = QStringLiteral("select 1 -- typed");
        QCOMPARE(db::Command(db::HandWritten(typed)).text(), typed);
        const db::Command built = ProcCall(QStringLiteral("Billing..sp_X"), {QStringLiteral("O'Neil"), 2});
        QCOMPARE(built.text(), QStringLiteral("Billing..sp_X 'O''Neil', 2"));
        // The searcher's criteria are a value wherever "##" stands.
        QCOMPARE(ProcCall::withCriteria(QStringLiteral("Billing..sp_S '##%', ##"), QStringLiteral("O'N")).text(),
                 QStringLiteral("Billing..sp_S 'O''N%', 'O''N'"));
    }

    // A command of several calls is refused whole before any runs: the
    // translator takes one statement per command, so a built call never
    // carries a hand-made one beside it (the program sends each call of a
    // save on its own, inside the save's transaction).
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
    }

    // What the builder made runs, as does a call without values.
    void callsBuilt()
    {
        testsupport::ServerSession db;
        QVERIFY(openProbe(db, 0));
        db->execute(ProcCall(QStringLiteral("Billing..sp_CallProbe"), {QStringLiteral("A'1"), QDate(2024, 6, 1)}));
        db->execute(ProcCall(QStringLiteral("Billing..sp_CallProbe")).arg(QStringLiteral("B")).text());
        db->execute("Billing..sp_CallProbe");
        QCOMPARE(g_calls, 3);
    }
};

QTEST_GUILESS_MAIN(TestProcCall)
#include "test_proc_call.moc"
