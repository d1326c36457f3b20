// The large-database generator at a tiny scale: sizes as asked, indexes
// rebuilt, receivable records equal to their lines.

#include "server/Server.h"
#include "tests/support/FeeVat.h"
#include "tests/support/TestLooks.h"

#include <QProcess>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives -1 where the query returns no row, a figure no count can have, so a missing result cannot
// pass for an empty table.
qlonglong number(srv::Session &s, const QString &tsql)
{
    const srv::ExecResult r = testsupport::query(s, tsql);
    return r.sets.empty() || r.sets.front().rows.empty() ? -1 : r.sets.front().rows.front().front().toLongLong();
}

QString generator() { return QStringLiteral(ZEVA_BINARY_DIR "/tools/bigdata/bigdata"); }

} // namespace

class TestBigData : public QObject {
    Q_OBJECT

private slots:
    void smallRun();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

// Runs the generator, then reads the file back through the server's engine; the checks on the file
// need the process to have ended with code 0.
void TestBigData::smallRun()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.db"));
    QProcess p;
    p.start(generator(), {QStringLiteral("--patients"), QStringLiteral("40"), QStringLiteral("--visits"),
                          QStringLiteral("300"), QStringLiteral("--lines"), QStringLiteral("2500"), file});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);

    auto s = srv::Session::open(file);
    QCOMPARE(number(*s, QStringLiteral("select count(*) from Patient_Data..tbMaster")), 40);
    // The visits asked for are shared out between in-patients and out-patients, so only the sum of
    // both tables is fixed.
    QCOMPARE(number(*s, QStringLiteral("select count(*) from Patient_Data..tbPatient"))
                 + number(*s, QStringLiteral("select count(*) from Patient_Data..tbOutPatient")),
             300);
    const qlonglong lines = number(*s, QStringLiteral("select count(*) from Billing..tbbilldailybill"))
        + number(*s, QStringLiteral("select count(*) from Billing..tbbillopdailyout"));
    // The number of lines is met only roughly: 2,500 asked for may come out up to 100 either way.
    QVERIFY2(lines >= 2400 && lines <= 2600, qPrintable(QString::number(lines)));
    // A visit without lines sums to NULL, which isnull turns into 0. The margin of 0.004 lets the
    // rounding noise of added fractions pass but not a difference of one cent.
    QCOMPARE(number(*s, QStringLiteral("select count(*) from Billing..tbZevaMaster M where abs(M.Balance - "
                                       "(select isnull(sum(NetAmount),0) from Billing..tbbilldailybill L where L.IDNum = M.IDNum) - "
                                       "(select isnull(sum(NetAmount),0) from Billing..tbbillopdailyout L where L.IDNum = M.IDNum)) > 0.004")),
             0);
    // Every fee's VAT line is the VAT rule's figure of it (a 1,250.00 fee
    // holds 133.93; truncating twice wrote 133.92).
    int vatLines = 0;
    const QStringList wrongVat = testsupport::feeVatMismatches(*s, vatLines);
    // Without this an empty list of mismatches could come from a file with no VAT lines at all.
    QVERIFY(vatLines > 0);
    QVERIFY2(wrongVat.isEmpty(), qPrintable(wrongVat.mid(0, 5).join(QLatin1String("; "))));
    // The dropped indexes are back.
    sqlite3_stmt *st = nullptr;
    // Asks SQLite's own catalogue through the raw handle, where a table of Billing carries the
    // prefix Billing__. The four names must be found, so the count is 4.
    QCOMPARE(sqlite3_prepare_v2(s->handle(), "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                "('Billing__tbbilldailybill_VisitAmounts', 'Billing__tbbillopdailyout_VisitAmounts', "
                                "'Patient_Data__tbPatient_HospNum', 'Billing__tbZevaMaster_HospNum')", -1, &st, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(st, 0), 4);
    sqlite3_finalize(st);
}

void TestBigData::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("no file") << QStringList{} << 2;
    QTest::newRow("negative scale") << QStringList{QStringLiteral("--scale"), QStringLiteral("-1"), QStringLiteral("x.db")} << 2;
    QTest::newRow("no patients") << QStringList{QStringLiteral("--patients"), QStringLiteral("0"), QStringLiteral("x.db")} << 2;
    QTest::newRow("not a number") << QStringList{QStringLiteral("--lines"), QStringLiteral("many"), QStringLiteral("x.db")} << 2;
}

void TestBigData::refusesBadArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QTemporaryDir dir;
    QProcess p;
    // x.db is a relative name: the process starts in the temporary folder, so a file written in
    // spite of the refusal would land where the last check looks.
    p.setWorkingDirectory(dir.path());
    p.start(generator(), args);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), code);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.db"))));
}

QTEST_GUILESS_MAIN(TestBigData)
#include "test_bigdata.moc"
