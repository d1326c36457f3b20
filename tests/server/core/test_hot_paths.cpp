// The session's fast paths keep their meaning: read-only procedures hold up
// no writer and may not write, the case-insensitive collation orders as the
// full Unicode fold does, '+' decided at translation joins as at run time,
// convert styles, and procedure names resolved once still follow the registry.

#include "server/ProcRegistry.h"
#include "server/Server.h"
#include "server/core/KeptCells.h"
#include "server/core/Translator.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>
#include <optional>
#include <cstring>
#include <limits>
#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace {

QString render(const srv::ResultSet &set)
{
    QStringList rows;
    for (const auto &row : set.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

// Our own tables in the embedded server's words; PostgreSQL gets them converted.
void rawExec(srv::Session &s, const char *sql)
{
    if (testsupport::onPostgres()) {
        s.runScript(srv::pg::convertSchema(QString::fromUtf8(sql)));
        return;
    }
    char *err = nullptr;
    if (sqlite3_exec(s.handle(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err);
        sqlite3_free(err);
        throw srv::SqlError(message);
    }
}

std::atomic<bool> g_inside{false};
std::atomic<bool> g_written{false};
std::atomic<bool> g_left{false};

// Reads, then keeps its transaction open until the other session's save is
// done (or 2 s have passed, when that save waits for it), as a long search does.
void longRead(srv::ProcContext &ctx, const QVariantList &)
{
    ctx.query(QStringLiteral("SELECT count(*) FROM Billing__hotLines"));
    g_inside = true;
    QElapsedTimer held;
    held.start();
    while (!g_written && held.elapsed() < 2000)
        QThread::msleep(1);
    ctx.addResult(ctx.query(QStringLiteral("SELECT count(*) AS n FROM Billing__hotLines")));
    g_left = true;
}

void registerProcedures()
{
    srv::registerProcedure("Billing", "sp_HotLongRead", 0, 0, longRead, srv::ProcAccess::ReadOnly);
    srv::registerProcedure("Billing", "sp_HotLongReadLocking", 0, 0, longRead, srv::ProcAccess::Writes);
    srv::registerProcedure("Billing", "sp_HotSneakyWrite", 0, 0,
                           [](srv::ProcContext &ctx, const QVariantList &) {
                               ctx.exec(QStringLiteral("INSERT INTO Billing__hotLines (Line) VALUES ('sneaked')"));
                           },
                           srv::ProcAccess::ReadOnly);
    srv::registerProcedure("Billing", "sp_HotVersion", 0, 0, [](srv::ProcContext &ctx, const QVariantList &) {
        ctx.setOutput(1);
    }, srv::ProcAccess::Writes);
    // Registered to read with one statement, and four that break it.
    const auto count = QStringLiteral("SELECT count(*) AS n FROM Billing__hotLines");
    srv::registerProcedure("Billing", "sp_HotReadOnce", 0, 0,
                           [count](srv::ProcContext &ctx, const QVariantList &) { ctx.addResult(ctx.query(count)); },
                           srv::ProcAccess::ReadsOnce);
    srv::registerProcedure("Billing", "sp_HotReadOnceAll", 0, 0,
                           [count](srv::ProcContext &ctx, const QVariantList &) {
                               for (srv::ResultSet &rows : ctx.queryAll({{count, {}}}))
                                   ctx.addResult(std::move(rows));
                           },
                           srv::ProcAccess::ReadsOnce);
    srv::registerProcedure("Billing", "sp_HotReadTwice", 0, 0,
                           [count](srv::ProcContext &ctx, const QVariantList &) {
                               ctx.query(count);
                               ctx.addResult(ctx.query(count));
                           },
                           srv::ProcAccess::ReadsOnce);
    srv::registerProcedure("Billing", "sp_HotReadTwoTogether", 0, 0,
                           [count](srv::ProcContext &ctx, const QVariantList &) {
                               ctx.queryAll({{count, {}}, {count, {}}});
                           },
                           srv::ProcAccess::ReadsOnce);
    // Writes the line it is given, then fails when the line starts with '!'.
    srv::registerProcedure("Billing", "sp_HotWriteLine", 1, 1,
                           [](srv::ProcContext &ctx, const QVariantList &args) {
                               const QString line = args.value(0).toString();
                               ctx.exec(QStringLiteral("INSERT INTO Billing__hotLines (Line) VALUES (?)"), {line});
                               if (line.startsWith(QLatin1Char('!')))
                                   throw srv::SqlError(QStringLiteral("refused after writing"));
                           },
                           srv::ProcAccess::Writes);
    srv::registerProcedure("Billing", "sp_HotReadOnceWrites", 0, 0,
                           [](srv::ProcContext &ctx, const QVariantList &) {
                               ctx.exec(QStringLiteral("INSERT INTO Billing__hotLines (Line) VALUES ('sneaked')"));
                           },
                           srv::ProcAccess::ReadsOnce);
}

// The order the collation keeps: the full Unicode case fold of the texts
// without their trailing blanks.
int reference(const QString &a, const QString &b)
{
    auto trimmed = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    const int c = trimmed(a).compare(trimmed(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// -1, 0 or 1 as COLLATION orders A against B (99: the statement failed).
int collated(sqlite3 *db, const char *collation, const QByteArray &a, const QByteArray &b)
{
    const QByteArray sql = QByteArray("SELECT CASE WHEN ?1 = ?2 COLLATE ") + collation
        + " THEN 0 WHEN ?1 < ?2 COLLATE " + collation + " THEN -1 ELSE 1 END";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return 99;
    sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    const int got = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 99;
    sqlite3_finalize(st);
    return got;
}

// Where scanShape and tokenize part: "" when they agree on TEXT (the same
// key and literals, or scanShape leaving to tokenize a text it refuses).
QString scanDisagreement(const QString &text)
{
    QString key;
    std::vector<srv::Token> literals;
    const bool scanned = srv::scanShape(text, key, literals);
    std::vector<srv::Token> tokens;
    try {
        tokens = srv::tokenize(text);
    } catch (const srv::SqlError &) {
        return scanned ? QStringLiteral("scanned a text tokenize refuses") : QString();
    }
    if (!scanned)
        return QString();
    const QString expectedKey = srv::shapeKey(tokens);
    if (key != expectedKey)
        return QStringLiteral("key %1 against %2")
            .arg(QString::fromLatin1(key.toUtf8().toPercentEncoding()),
                 QString::fromLatin1(expectedKey.toUtf8().toPercentEncoding()));
    std::vector<const srv::Token *> expected;
    for (const srv::Token &t : tokens)
        if (t.literal >= 0)
            expected.push_back(&t);
    if (expected.size() != literals.size())
        return QStringLiteral("%1 literals against %2").arg(literals.size()).arg(expected.size());
    for (size_t i = 0; i < literals.size(); ++i)
        if (literals[i].kind != expected[i]->kind || literals[i].text != expected[i]->text
            || literals[i].literal != expected[i]->literal)
            return QStringLiteral("literal %1: [%2] against [%3]").arg(i).arg(literals[i].text, expected[i]->text);
    return QString();
}

// Where reading TEXT by comparison with KEPT (a text scanShape takes) parts
// from tokenize: "" when they agree or the comparison declines (READ says
// which).
QString comparedDisagreement(const QString &kept, const QString &text, bool *read = nullptr)
{
    QString keptKey;
    std::vector<srv::Token> keptLiterals;
    std::vector<srv::LiteralSpan> spans;
    if (!srv::scanShape(kept, keptKey, keptLiterals, &spans))
        return QStringLiteral("the kept text is not one scanShape takes");
    const srv::ShapeMemo memo(kept, spans, keptLiterals);
    std::vector<srv::Token> literals;
    const bool same = memo.read(text, literals);
    if (read)
        *read = same;
    if (!same)
        return QString();
    // Read by comparison: scanShape reads it too, as the kept text's shape.
    QString key;
    std::vector<srv::Token> scanned;
    if (!srv::scanShape(text, key, scanned))
        return QStringLiteral("read a text scanShape leaves to tokenize");
    if (key != keptKey)
        return QStringLiteral("read a text of another shape");
    if (const QString d = scanDisagreement(text); !d.isEmpty())
        return d;
    if (scanned.size() != literals.size())
        return QStringLiteral("%1 literals against %2").arg(literals.size()).arg(scanned.size());
    for (size_t i = 0; i < literals.size(); ++i)
        if (literals[i].kind != scanned[i].kind || literals[i].text != scanned[i].text
            || literals[i].literal != scanned[i].literal)
            return QStringLiteral("literal %1: [%2] against [%3]").arg(i).arg(literals[i].text, scanned[i].text);
    return QString();
}

// A failed check leaves no transaction open for the next row.
struct LeaveNoTransaction {
    srv::Session &s;
    ~LeaveNoTransaction()
    {
        if (s.inTransaction())
            s.rollback();
    }
};

} // namespace

class TestHotPaths : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;
    // Every command here is the test's own, written to probe the engine.
    testsupport::OwnSession m_s;

    QString one(const QString &tsql) { return render(m_s->execute(tsql).sets.front()); }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerProcedures();
        m_file = testsupport::testDatabase(m_dir.filePath("hot.db"));
        m_s = srv::Session::open(m_file);
        rawExec(*m_s,
                "CREATE TABLE Billing__hotLines (Line TEXT COLLATE TSQL);"
                "CREATE TABLE Billing__hotNames (Name TEXT COLLATE TSQL, Code TEXT COLLATE TSQL, N INTEGER,"
                " Amount MONEY, D DATETIME COLLATE TSQLDATE);"
                "INSERT INTO Billing__hotNames VALUES ('Peña', 'A1', 7, 12.5, '2022-03-05 14:07:09.120');"
                "INSERT INTO Billing__hotNames VALUES (NULL, '12', NULL, NULL, NULL);");
    }


    // A long read procedure in one session, a one-row save in another: the
    // save waits only when the procedure took the write lock.
    void readProcedureHoldsUpNoWriter_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("waits");
        QTest::newRow("read-only") << "Billing..sp_HotLongRead" << false;
        QTest::newRow("declared writing") << "Billing..sp_HotLongReadLocking" << true;
    }

    void readProcedureHoldsUpNoWriter()
    {
        QFETCH(QString, procedure);
        QFETCH(bool, waits);
        g_inside = false;
        g_written = false;
        g_left = false;
        QString readerError;
        std::thread reader([&] {
            try {
                testsupport::OwnSession s = srv::Session::open(m_file);
                s->execute(procedure);
            } catch (const srv::SqlError &e) {
                readerError = e.message();
            }
        });
        while (!g_inside)
            QThread::msleep(1);
        m_s->execute("insert into Billing..hotLines (Line) values ('saved')");
        // Decided by order, not by time: a save that waited for the reader
        // ends after the reader left.
        const bool readerHadLeft = g_left;
        g_written = true;
        reader.join();
        QVERIFY2(readerError.isEmpty(), qPrintable(readerError));
        QCOMPARE(readerHadLeft, waits);
        m_s->execute("delete from Billing..hotLines");
    }

    void readOnlyProcedureMayNotWrite()
    {
        for (bool inCallerTransaction : {false, true}) {
            if (inCallerTransaction)
                m_s->beginTransaction();
            try {
                m_s->execute("Billing..sp_HotSneakyWrite");
                QFAIL("the write was accepted");
            } catch (const srv::SqlError &e) {
                QVERIFY2(e.message().startsWith("Billing..sp_HotSneakyWrite: ")
                             && e.message().contains("read-only"),
                         qPrintable(e.message()));
            }
            if (inCallerTransaction)
                m_s->rollback();
            QCOMPARE(one("select count(*) as n from Billing..hotLines"), QString("0"));
        }
    }

    // A procedure that reads once runs its statement in the caller's
    // transaction (it sees the caller's own line) or alone, and leaves that
    // transaction as it found it, failing or not: open with the caller's
    // line, or none at all. A second statement or a write is refused.
    void readsOnceLeavesTheTransaction_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("inCallerTransaction");
        QTest::addColumn<QString>("outcome"); // the count it read, or the refusal
        const QString second = QStringLiteral("may not run a second");
        for (bool inCaller : {false, true}) {
            // The caller's transaction wrote one line; alone there is none.
            const QString seen = inCaller ? QStringLiteral("1") : QStringLiteral("0");
            const char *where = inCaller ? ", in the caller's transaction" : ", alone";
            QTest::addRow("one query%s", where) << "Billing..sp_HotReadOnce" << inCaller << seen;
            QTest::addRow("one query together%s", where) << "Billing..sp_HotReadOnceAll" << inCaller << seen;
            QTest::addRow("two queries%s", where) << "Billing..sp_HotReadTwice" << inCaller << second;
            QTest::addRow("two together%s", where) << "Billing..sp_HotReadTwoTogether" << inCaller << second;
            QTest::addRow("a write%s", where) << "Billing..sp_HotReadOnceWrites" << inCaller << "read-only";
        }
    }
    void readsOnceLeavesTheTransaction()
    {
        QFETCH(QString, procedure);
        QFETCH(bool, inCallerTransaction);
        QFETCH(QString, outcome);
        m_s->execute("delete from Billing..hotLines");
        const LeaveNoTransaction leave{*m_s};
        if (inCallerTransaction) {
            m_s->beginTransaction();
            m_s->execute("insert into Billing..hotLines (Line) values ('mine')");
        }
        QString got;
        try {
            const srv::ExecResult r = m_s->execute(procedure);
            got = r.sets.empty() ? QStringLiteral("no rows") : render(r.sets.front());
        } catch (const srv::SqlError &e) {
            QVERIFY2(e.message().startsWith(procedure + ": "), qPrintable(e.message()));
            got = e.message().contains(outcome) ? outcome : e.message();
        }
        QCOMPARE(got, outcome);
        QCOMPARE(m_s->inTransaction(), inCallerTransaction);
        if (!testsupport::onPostgres())
            QCOMPARE(sqlite3_get_autocommit(m_s->handle()) != 0, !inCallerTransaction);
        QCOMPARE(one("select count(*) as n from Billing..hotLines"), inCallerTransaction ? QString("1") : QString("0"));
        if (inCallerTransaction)
            m_s->rollback();
        QCOMPARE(one("select count(*) as n from Billing..hotLines"), QString("0"));
    }

    // Inside the caller's transaction each call is a savepoint of it: a
    // failed call undoes its own line and nothing else, the transaction
    // stays open, and the calls after it (the same savepoint again) keep
    // theirs. Expected lines: the caller's "mine" and every call's line
    // but those starting with '!', in the column's order.
    void callsInTheCallersTransaction_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("lines"); // after the commit, ';' between rows
        QTest::newRow("one that keeps its line") << QStringList{"a"} << "a;mine";
        QTest::newRow("one that fails") << QStringList{"!a"} << "mine";
        QTest::newRow("fails, keeps, fails, keeps") << QStringList{"!a", "b", "!c", "d"} << "b;d;mine";
        QTest::newRow("three that keep theirs") << QStringList{"a", "b", "c"} << "a;b;c;mine";
    }
    void callsInTheCallersTransaction()
    {
        QFETCH(QStringList, calls);
        QFETCH(QString, lines);
        m_s->execute("delete from Billing..hotLines");
        const LeaveNoTransaction leave{*m_s};
        m_s->beginTransaction();
        m_s->execute("insert into Billing..hotLines (Line) values ('mine')");
        for (const QString &line : calls) {
            const QString call = QStringLiteral("Billing..sp_HotWriteLine '%1'").arg(line);
            QString failure;
            try {
                m_s->execute(call);
            } catch (const srv::SqlError &e) {
                failure = e.message();
            }
            QVERIFY2(line.startsWith('!') ? failure.contains("refused after writing") : failure.isEmpty(),
                     qPrintable(line + ": " + failure));
            QVERIFY(m_s->inTransaction());
        }
        m_s->commit();
        QCOMPARE(one("select Line from Billing..hotLines order by Line"), lines);
    }

    // Every pair of names compares as the full case fold does (Ñ, É, ß,
    // mixed case, trailing blanks), and ORDER BY follows.
    void collationOrder()
    {
        const QStringList names = {
            "Ñuñez", "NUÑEZ", "nuñez ", "Nunez", "NUNEZ", "ÉCIJA", "écija", "Ecija", "Eclipse", "ESPINO",
            "dela Cruz", "DELA CRUZ", "De La Cruz", "Zamora", "zamora", "Ábalos", "abalos", "Abad",
            "O'Neil", "o'neil", "Peña", "PENA", "Pena-Ruiz", "peñafrancia", "Strauß", "STRAUSS",
            "Çelik", "celik", "A", "a  ", "", " ", "Zoë", "ZOE", "ñ", "n", "Ñ", "é", "E", "e", "~", "_x",
            "\u017Fam", "Sam", "\u212Aate", "kate", "\U0001D400x", "ÿ", "Ÿ", "ΣΊΣΥΦΟΣ", "σίσυφος", "Ωmega"};
        if (testsupport::onPostgres())
            QSKIP("PostgreSQL compares and sorts in dictionary order, not by the case fold (see the server notes)");
        sqlite3 *db = m_s->handle();
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "SELECT CASE WHEN ?1 = ?2 COLLATE TSQL THEN 0 "
                                        "WHEN ?1 < ?2 COLLATE TSQL THEN -1 ELSE 1 END", -1, &st, nullptr),
                 SQLITE_OK);
        for (const QString &a : names) {
            for (const QString &b : names) {
                const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
                sqlite3_bind_text(st, 1, ua.constData(), int(ua.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, ub.constData(), int(ub.size()), SQLITE_TRANSIENT);
                QCOMPARE(sqlite3_step(st), SQLITE_ROW);
                const int got = sqlite3_column_int(st, 0);
                sqlite3_reset(st);
                QVERIFY2(got == reference(a, b),
                         qPrintable(QStringLiteral("'%1' vs '%2': %3, expected %4").arg(a, b).arg(got).arg(reference(a, b))));
            }
        }
        sqlite3_finalize(st);

        rawExec(*m_s, "CREATE TABLE Billing__hotSort (Name TEXT COLLATE TSQL)");
        for (const QString &n : names)
            m_s->execute(QStringLiteral("insert into Billing..hotSort (Name) values ('%1')")
                             .arg(QString(n).replace("'", "''")));
        const srv::ResultSet sorted = m_s->execute("select Name from Billing..hotSort order by Name").sets.front();
        QStringList expected = names;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const QString &a, const QString &b) { return reference(a, b) < 0; });
        QCOMPARE(int(sorted.rows.size()), int(expected.size()));
        for (size_t i = 0; i < sorted.rows.size(); ++i)
            QCOMPARE(reference(sorted.rows[i][0].toString(), expected[int(i)]), 0);
    }

    // The one-pass comparison of ASCII texts and its hand-overs give the
    // order of the full rule: folded ASCII word by word past eight bytes, a
    // blank at the first difference (it may be trailing), embedded NUL,
    // characters beyond ASCII after an ASCII start, the folds of Latin-1.
    // Each sign worked by hand from the rule: fold the case, drop trailing
    // blanks, compare character by character, then the length.
    void collationFastPath_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("16 letters by case, then digits") << QByteArray("Abcdefghijklmnop1") << QByteArray("ABCDEFGHIJKLMNOP2") << -1;
        QTest::newRow("16 letters, case only") << QByteArray("Abcdefghijklmnop") << QByteArray("abcdefghijklmnoP") << 0;
        QTest::newRow("case inside a word, digit after") << QByteArray("aBcdefgh1") << QByteArray("AbCDEFGH0") << 1;
        QTest::newRow("trailing blank after 8 bytes") << QByteArray("abcdefgh ") << QByteArray("ABCDEFGH") << 0;
        QTest::newRow("blank then a control byte") << QByteArray("ab \x01") << QByteArray("ab") << 1;
        // ' ' (0x20) is above 0x01 as a byte, but it is trailing: "ab" < "ab\x01".
        QTest::newRow("trailing blank against a control byte") << QByteArray("ab ") << QByteArray("ab\x01") << -1;
        QTest::newRow("blanks then more") << QByteArray("ab  ") << QByteArray("AB  x") << -1;
        QTest::newRow("shorter by a letter") << QByteArray("abcdefgh") << QByteArray("abcdefghi") << -1;
        QTest::newRow("longer than blanks") << QByteArray("abcdefghi") << QByteArray("abcdefgh   ") << 1;
        // '_' (0x5F) lies between 'Z' and 'a': after folding 'A' to 'a' it comes first.
        QTest::newRow("underscore against a capital") << QByteArray("_") << QByteArray("A") << -1;
        QTest::newRow("embedded NUL, then c against d") << QByteArray("ab\0c", 4) << QByteArray("AB\0d", 4) << -1;
        QTest::newRow("embedded NUL, trailing blank") << QByteArray("ab\0 ", 4) << QByteArray("ab\0", 3) << 0;
        QTest::newRow("embedded NUL against a trailing blank") << QByteArray("ab\0", 3) << QByteArray("ab ") << 1;
        // É folds to é (U+00E9), above 'e' (U+0065).
        QTest::newRow("accent after 10 ASCII bytes") << QByteArray("abcdefghij\xC3\x89") << QByteArray("ABCDEFGHIJe") << 1;
        QTest::newRow("accents by case after ASCII") << QByteArray("abcdefghij\xC3\xA9z") << QByteArray("ABCDEFGHIJ\xC3\x89Z") << 0;
        QTest::newRow("same accented bytes") << QByteArray("Nu\xC3\xB1" "ez12") << QByteArray("Nu\xC3\xB1" "ez12") << 0;
        QTest::newRow("accented against plain") << QByteArray("Nu\xC3\xB1" "ez") << QByteArray("Nunez") << 1;
        // The micro sign folds to Greek mu (U+03BC), as does capital Mu (U+039C).
        QTest::newRow("micro sign and mu") << QByteArray("\xC2\xB5") << QByteArray("\xCE\x9C") << 0;
        QTest::newRow("micro sign against m") << QByteArray("\xC2\xB5") << QByteArray("m") << 1;
        // Ÿ (U+0178) folds to ÿ (U+00FF).
        QTest::newRow("y with diaeresis") << QByteArray("\xC3\xBF") << QByteArray("\xC5\xB8") << 0;
        // Equal bytes beyond ASCII are passed over; a difference inside a
        // character is read from that character's first byte. é (C3 A9) and
        // É (C3 89) differ in their second byte only and fold alike; ê is
        // U+00EA, above é (U+00E9); Ñ (C3 91) folds to ñ (C3 B1).
        QTest::newRow("case inside a shared lead byte") << QByteArray("Nu\xC3\xA9z") << QByteArray("NU\xC3\x89Z") << 0;
        QTest::newRow("accent by its second byte") << QByteArray("ab\xC3\xA9") << QByteArray("AB\xC3\xAA") << -1;
        QTest::newRow("equal accents past 8 bytes, then case") << QByteArray("\xC3\x89" "CIJA\xC3\x91" "ez x")
                                                               << QByteArray("\xC3\x89" "CIJA\xC3\x91" "EZ X") << 0;
        QTest::newRow("equal accents past 8 bytes, then a letter") << QByteArray("\xC3\x89" "CIJA\xC3\xB1" "ez a")
                                                                   << QByteArray("\xC3\x89" "CIJA\xC3\x91" "EZ B") << -1;
        // ASCII against a character of U+0080..U+00FF: the ASCII side is
        // less ('n' 0x6E < é 0xE9), a control byte too; a blank may be
        // trailing ("ab" before "abé"); ſ (U+017F) folds to 's', so "ſb"
        // and "sa" compare by their second letters.
        QTest::newRow("ASCII against a Latin-1 capital") << QByteArray("Nombre") << QByteArray("\xC3\x89" "cija") << -1;
        QTest::newRow("control byte against an accent") << QByteArray("a\x01") << QByteArray("A\xC3\xA9") << -1;
        QTest::newRow("trailing blank against an accent") << QByteArray("ab ") << QByteArray("AB\xC3\xA9") << -1;
        QTest::newRow("long s folds into ASCII") << QByteArray("\xC5\xBF" "b") << QByteArray("sa") << 1;
        // U+20AC (E2 82 AC) against U+2030 (E2 80 B0): the second byte decides, euro after.
        QTest::newRow("three-byte characters, second byte") << QByteArray("x\xE2\x82\xAC") << QByteArray("X\xE2\x80\xB0") << 1;
        // No UTF-8: the same byte reads as the same replacement character.
        QTest::newRow("bad byte after ASCII") << QByteArray("abcdefghij\xFF") << QByteArray("ABCDEFGHIJ\xFF") << 0;
    }

    void collationFastPath()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, expected);
        if (testsupport::onPostgres())
            QSKIP("the collation of the SQLite engine");
        const int forward = collated(m_s->handle(), "TSQL", a, b);
        const int backward = collated(m_s->handle(), "TSQL", b, a);
        QCOMPARE(forward, expected);
        QCOMPARE(backward, -expected);
        if (QString::fromUtf8(a).toUtf8() == a && QString::fromUtf8(b).toUtf8() == b) // valid UTF-8
            QCOMPARE(reference(QString::fromUtf8(a), QString::fromUtf8(b)), expected);
    }

    // A date column compares date-times in any written form by their
    // instant; a stored-form text that is no date (month 13, 29 February of
    // a common year, hour 24) sorts after every date-time, as other texts do.
    // The bound read once is the same bound on every row.
    void dateCollation_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("midnight, both forms") << "2022-03-03 00:00:00.000" << "03/03/2022" << 0;
        QTest::newRow("last second, both forms") << "2022-03-03 23:59:59.000" << "03/03/2022 23:59:59" << 0;
        QTest::newRow("a millisecond past") << "2022-03-03 23:59:59.001" << "03/03/2022 23:59:59" << 1;
        QTest::newRow("next midnight") << "2022-03-04 00:00:00.000" << "03/03/2022 23:59:59" << 1;
        QTest::newRow("month 13") << "2022-13-01 00:00:00.000" << "12/31/9999" << 1;
        QTest::newRow("29 February, common year") << "2023-02-29 00:00:00.000" << "12/31/9999" << 1;
        QTest::newRow("29 February, leap year") << "2024-02-29 00:00:00.000" << "03/01/2024" << -1;
        QTest::newRow("hour 24") << "2022-03-03 24:00:00.000" << "12/31/9999" << 1;
        QTest::newRow("year 0") << "0000-03-03 00:00:00.000" << "12/31/9999" << 1;
        QTest::newRow("long text with blanks") << "2022-03-03 00:00:00.000" << "03/03/2022" + QString(40, ' ') << 0;
        QTest::newRow("text after dates") << "abc" << "01/01/1753" << 1;
        QTest::newRow("both other forms") << "3/3/2022 1:00 PM" << "03/03/2022 12:59:59" << 1;
    }

    void dateCollation()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        if (testsupport::onPostgres())
            QSKIP("the collation of the SQLite engine");
        // Twice each way, on one connection: the second time the texts are known.
        sqlite3 *db = m_s->handle();
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        const int results[] = {collated(db, "TSQLDATE", ua, ub), collated(db, "TSQLDATE", ub, ua),
                               collated(db, "TSQLDATE", ua, ub), collated(db, "TSQLDATE", ub, ua)};
        QCOMPARE(results[0], expected);
        QCOMPARE(results[1], -expected);
        QCOMPARE(results[2], expected);
        QCOMPARE(results[3], -expected);
    }

    // Three bounds in other forms in one statement, every row compared with
    // each: the rows counted are those of the rule, worked by hand.
    void dateBoundsPerRow()
    {
        if (testsupport::onPostgres())
            QSKIP("the collation of the SQLite engine");
        rawExec(*m_s, "CREATE TABLE Billing__hotDays (D DATETIME COLLATE TSQLDATE);"
                      "INSERT INTO Billing__hotDays VALUES ('2022-03-01 00:00:00.000'), ('2022-03-02 08:00:00.000'),"
                      " ('2022-03-02 23:59:59.997'), ('2022-03-03 00:00:00.000'), ('3/2/2022 12:00'),"
                      " ('2022-03-02 12:00:00.000'), ('2022-13-02 00:00:00.000');");
        // From 03/02 on, up to the last second of 03/02, but not noon of 03/02
        // (in either form): 08:00 and 23:59:59.997 — two rows.
        QCOMPARE(one("select count(*) as n from Billing..hotDays where D >= '03/02/2022'"
                     " and D <= '03/02/2022' + ' 23:59:59.997' and D <> '3/2/2022 12:00 PM'"),
                 QString("2"));
        rawExec(*m_s, "DROP TABLE Billing__hotDays");
    }

    // '+' between texts known as texts is joined in SQL; anything else is
    // decided per row. Both answer as the server does.
    void plusDecidedOnce_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("joinedInSql");
        QTest::newRow("isnull texts") << "isnull(Name, '') + ', ' + isnull(Code, '')" << "Peña, A1;, 12" << true;
        QTest::newRow("NULL wins") << "Name + 'x'" << "Peñax;NULL" << true;
        QTest::newRow("text functions") << "upper(Name) + rtrim(Code)" << "PEÑAA1;NULL" << true;
        QTest::newRow("convert to text") << "convert(varchar(10), N) + '!'" << "7!;NULL" << true;
        QTest::newRow("literals") << "'a' + 'b'" << "ab;ab" << true;
        QTest::newRow("number column") << "N + 1" << "8;NULL" << false;
        QTest::newRow("text holding a number plus a number") << "Code + 1" << "" << false;
        QTest::newRow("money") << "Amount + 0.25" << "12.75;NULL" << false;
        QTest::newRow("date plus days") << "D + 1" << "2022-03-06 14:07:09.120;NULL" << false;
        QTest::newRow("isnull with a number") << "isnull(Code, 0) + 'x'" << "A1x;12x" << false;
    }

    void plusDecidedOnce()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QFETCH(bool, joinedInSql);
        if (testsupport::onPostgres() && QByteArray(QTest::currentDataTag()) == "isnull with a number")
            QSKIP("not the hospital server's answer on PostgreSQL yet");
        const QString sql = "select " + expression + " as v from Billing..hotNames where Name = 'peña'";
        QCOMPARE(m_s->translate(sql).contains("||"), joinedInSql);
        if (!testsupport::onPostgres()) // PostgreSQL decides '+' by the operands' types itself
            QCOMPARE(m_s->translate(sql).contains("tsql_add"), !joinedInSql);
        // NULL sorts first on the hospital server and last on PostgreSQL: not what is checked here.
        const QString all = "select " + expression + " as v from Billing..hotNames order by isnull(N, -1) desc";
        if (expected.isEmpty()) { // 'A1' + 1 fails as on the server
            QVERIFY_THROWS_EXCEPTION(srv::SqlError, m_s->execute(all));
            return;
        }
        QCOMPARE(one(all), expected);
    }

    void convertStyles_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("101") << "convert(varchar(10), D, 101)" << "03/05/2022";
        QTest::newRow("103") << "convert(varchar(10), D, 103)" << "05/03/2022";
        QTest::newRow("105") << "convert(varchar, D, 105)" << "05-03-2022";
        QTest::newRow("108") << "convert(varchar(8), D, 108)" << "14:07:09";
        QTest::newRow("112") << "convert(char(8), D, 112)" << "20220305";
        QTest::newRow("120") << "convert(varchar(19), D, 120)" << "2022-03-05 14:07:09";
        QTest::newRow("121") << "convert(varchar(30), D, 121)" << "2022-03-05 14:07:09.120";
        QTest::newRow("shorter than the style") << "convert(varchar(5), D, 101)" << "03/05";
        QTest::newRow("char pads") << "convert(char(12), D, 101) + '|'" << "03/05/2022  |";
        QTest::newRow("char cuts") << "convert(char(4), D, 112)" << "2022";
        QTest::newRow("text converts as it is") << "convert(varchar(10), Code, 101)" << "A1";
        QTest::newRow("no style") << "convert(varchar(30), D)" << "2022-03-05 14:07:09.120";
        QTest::newRow("varchar without length") << "convert(varchar, D, 121)" << "2022-03-05 14:07:09.120";
        QTest::newRow("typed once, every row") << "max(convert(varchar(10), D, 101))" << "03/05/2022";
    }

    void convertStyles()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        if (testsupport::onPostgres()
            && (QByteArray(QTest::currentDataTag()) == "char pads" || QByteArray(QTest::currentDataTag()) == "no style"))
            QSKIP("not the hospital server's answer on PostgreSQL yet");
        QCOMPARE(one("select " + expression + " as v from Billing..hotNames where Name = 'PEÑA'"), expected);
    }

    void convertUnknownStyleFails()
    {
        if (testsupport::onPostgres())
            QSKIP("not the hospital server's answer on PostgreSQL yet");
        QVERIFY_THROWS_EXCEPTION(srv::SqlError,
                                 m_s->execute("select convert(varchar(10), D, 999) as v from Billing..hotNames where N = 7"));
    }

    // A name callProcedure resolved once still reaches what is registered now.
    void callProcedureFollowsTheRegistry()
    {
        QCOMPARE(m_s->callProcedure("Billing..sp_HotVersion", {}).output.toInt(), 1);
        srv::registerProcedure("Billing", "sp_HotVersion", 0, 0, [](srv::ProcContext &ctx, const QVariantList &) {
            ctx.setOutput(2);
        }, srv::ProcAccess::Writes);
        QCOMPARE(m_s->callProcedure("Billing..sp_HotVersion", {}).output.toInt(), 2);
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, m_s->callProcedure("Billing..sp_HotMissing", {}));
        // The same through a command text, whose translation is cached.
        auto shown = [this] { return one(QStringLiteral("Billing..sp_HotShown 'x'")); };
        srv::registerProcedure("Billing", "sp_HotShown", 1, 1, [](srv::ProcContext &ctx, const QVariantList &) {
            ctx.addResult(ctx.query(QStringLiteral("SELECT 'first' AS v")));
        }, srv::ProcAccess::Writes);
        QCOMPARE(shown(), QString("first"));
        srv::registerProcedure("Billing", "sp_HotShown", 1, 1, [](srv::ProcContext &ctx, const QVariantList &) {
            ctx.addResult(ctx.query(QStringLiteral("SELECT 'second' AS v")));
        }, srv::ProcAccess::Writes);
        QCOMPARE(shown(), QString("second"));
    }

    // A statement kept prepared reports the columns the table has now, after
    // another connection renamed and added columns.
    void columnNamesFollowSchemaChange()
    {
        rawExec(*m_s, "CREATE TABLE Billing__hotShape (A TEXT, B TEXT); INSERT INTO Billing__hotShape VALUES ('a', 'b');");
        const QString select = QStringLiteral("select * from Billing..hotShape");
        // A table made outside the schema files: PostgreSQL gives its names in lower case.
        const auto lowered = [](QStringList names) {
            if (testsupport::onPostgres())
                for (QString &n : names)
                    n = n.toLower();
            return names;
        };
        QCOMPARE(lowered(m_s->execute(select).sets.front().columns), lowered({"A", "B"}));
        const testsupport::OwnSession other = srv::Session::open(m_file);
        rawExec(*other, "ALTER TABLE Billing__hotShape RENAME COLUMN B TO Bee; ALTER TABLE Billing__hotShape ADD COLUMN C TEXT;");
        const srv::ResultSet after = m_s->execute(select).sets.front();
        QCOMPARE(lowered(after.columns), lowered({"A", "Bee", "C"}));
        QCOMPARE(render(after), QString("a|b|NULL"));
    }

    // The cells of every row lie in one array, sized from the statement's
    // last run: a run with more, fewer or no rows than the one before reads
    // each row whole, texts repeated from the row above included.
    void rowsOfSuccessiveRuns_data()
    {
        QTest::addColumn<int>("upTo");
        QTest::addColumn<QString>("expected");
        // Row n is (n, 'same', 'x' repeated n times): worked by hand.
        QTest::newRow("three") << 3 << "1|same|x;2|same|xx;3|same|xxx";
        QTest::newRow("five, more than before") << 5 << "1|same|x;2|same|xx;3|same|xxx;4|same|xxxx;5|same|xxxxx";
        QTest::newRow("one, fewer") << 1 << "1|same|x";
        QTest::newRow("none") << 0 << "";
        QTest::newRow("two after none") << 2 << "1|same|x;2|same|xx";
    }
    void rowsOfSuccessiveRuns()
    {
        static bool made = false;
        if (!made) {
            rawExec(*m_s, "CREATE TABLE Billing__hotRuns (N INTEGER, S TEXT, X TEXT);"
                          "INSERT INTO Billing__hotRuns VALUES (1, 'same', 'x'), (2, 'same', 'xx'), (3, 'same', 'xxx'),"
                          " (4, 'same', 'xxxx'), (5, 'same', 'xxxxx');");
            made = true;
        }
        QFETCH(int, upTo);
        QFETCH(QString, expected);
        const srv::ResultSet rs =
            m_s->execute(QStringLiteral("select N, S, X from Billing..hotRuns where N <= %1 order by N").arg(upTo)).sets.front();
        QCOMPARE(rs.rows.size(), size_t(upTo));
        QCOMPARE(render(rs), expected);
    }

    // A copy of a row set is its own: writing a cell, adding a row (one of
    // its own rows among them) or reordering leaves the other as it was.
    void rowSetCopiesStandApart()
    {
        srv::ResultSet a;
        a.columns = QStringList{"Code", "Name"};
        a.rows.push_back(QVariantList{"A", "Peña"});
        a.rows.push_back(QVariantList{"B"}); // a short row keeps its own width
        a.rows.push_back(QVariantList{"C", "Cruz", 3});
        srv::ResultSet b = a;
        b.rows[0][1] = QStringLiteral("Reyes");
        for (int i = 0; i < 40; ++i) // enough to move the cells more than once
            b.rows.push_back(b.rows[0]);
        QCOMPARE(render(a), QString("A|Peña;B;C|Cruz|3"));
        QCOMPARE(b.rows.size(), size_t(43));
        QCOMPARE(render(srv::ResultSet{{}, {b.rows[42]}}), QString("A|Reyes"));
        // Sorted by the first cell only: the two "A" rows keep their order.
        srv::ResultSet c = a;
        c.rows.push_back(QVariantList{"A", "second A"});
        c.rows.stableSort([](srv::RowView x, srv::RowView y) { return x[0].toString() < y[0].toString(); });
        QCOMPARE(render(c), QString("A|Peña;A|second A;B;C|Cruz|3"));
        QCOMPARE(render(a), QString("A|Peña;B;C|Cruz|3"));
        // A set that starts with an empty row (no room asked for it), on a
        // thread that has read no set before.
        srv::ResultSet e;
        std::thread([&] {
            e.rows.push_back(QVariantList{});
            e.rows.push_back(QVariantList{"x", 2});
        }).join();
        QCOMPARE(e.rows.size(), size_t(2));
        QCOMPARE(render(e), QString(";x|2"));
    }

    // A large set's cell array, freed, serves the next large set (of any
    // thread): the set made in it holds its own cells, a copy still sharing
    // the freed set's cells keeps them, and a set that grows past the block
    // taken keeps every row.
    void largeSetsInTurn_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("copyKept");
        QTest::addColumn<bool>("otherThread");
        // 3 cells a row of 16 bytes each: 100 rows fit the small sets' spare
        // array (256 cells), 1,000 rows are neither small nor large, 20,000
        // rows (960,000 bytes) are just under a large block (1 MB), 40,000
        // rows (1,920,000 bytes) are kept as one.
        QTest::newRow("small") << 100 << false << false;
        QTest::newRow("middle") << 1000 << true << false;
        QTest::newRow("under large") << 20000 << false << false;
        QTest::newRow("under large, a copy kept") << 20000 << true << false;
        QTest::newRow("under large, made on another thread") << 20000 << false << true;
        QTest::newRow("large") << 40000 << false << false;
        QTest::newRow("large, a copy kept") << 40000 << true << false;
        QTest::newRow("large, made on another thread") << 40000 << false << true;
    }
    void largeSetsInTurn()
    {
        QFETCH(int, rows);
        QFETCH(bool, copyKept);
        QFETCH(bool, otherThread);
        // Row i of round r: (i + r, "r:i", NULL); each round checked by its
        // sum of the first cells, n(n-1)/2 + n*r, and its last row.
        auto make = [](int n, int round) {
            srv::Rows set;
            for (int i = 0; i < n; ++i)
                set.push_back(QVariantList{i + round, QStringLiteral("%1:%2").arg(round).arg(i), QVariant()});
            return set;
        };
        auto check = [](const srv::Rows &set, int n, int round) {
            qint64 sum = 0;
            int nulls = 0;
            for (const auto row : set) {
                sum += row[0].toLongLong();
                nulls += row[2].isNull();
            }
            QCOMPARE(set.size(), size_t(n));
            QCOMPARE(sum, qint64(n) * (n - 1) / 2 + qint64(n) * round);
            QCOMPARE(nulls, n);
            QCOMPARE(set[size_t(n - 1)][1].toString(), QStringLiteral("%1:%2").arg(round).arg(n - 1));
        };
        std::optional<srv::Rows> copy;
        {
            srv::Rows first = make(rows, 1);
            if (copyKept)
                copy = first;
        }
        srv::Rows second;
        if (otherThread)
            std::thread([&] { second = make(rows, 2); }).join();
        else
            second = make(rows, 2);
        check(second, rows, 2);
        if (copy)
            check(*copy, rows, 1);
        // Grown well past its block, each row still as made.
        srv::Rows third = make(rows, 3);
        for (int i = 0; i < 3 * rows; ++i)
            third.push_back(QVariantList{0, QString(), QVariant()});
        QCOMPARE(third.size(), size_t(4 * rows));
        QCOMPARE(third[size_t(rows - 1)][1].toString(), QStringLiteral("3:%1").arg(rows - 1));
        third = make(rows, 4); // the grown set's array freed by the assignment
        check(third, rows, 4);
        check(second, rows, 2);
    }

    // The freed large arrays a process keeps are bounded by the machine's
    // memory: a thirty-second of it, never more than 768 MB, and 128 MB
    // when the system does not say; an eighth of that stays as written.
    void keptCellsBoundByTheMachine_data()
    {
        QTest::addColumn<quint64>("physical");
        QTest::addColumn<quint64>("kept");
        QTest::addColumn<quint64>("warm");
        const quint64 mb = quint64(1) << 20, gb = mb << 10;
        // 128 MB / 8 = 16 MB.
        QTest::newRow("not known") << quint64(0) << 128 * mb << 16 * mb;
        // 4,096 MB / 32 = 128 MB; 8,192 MB / 32 = 256 MB, of which 32 MB warm.
        QTest::newRow("4 GB") << 4 * gb << 128 * mb << 16 * mb;
        QTest::newRow("8 GB") << 8 * gb << 256 * mb << 32 * mb;
        // 31 bytes more than 8 GB are less than one byte of the share.
        QTest::newRow("8 GB and 31 bytes") << 8 * gb + 31 << 256 * mb << 32 * mb;
        // 24,576 MB / 32 = 768 MB, the most (96 MB warm); 64 GB would give 2,048 MB.
        QTest::newRow("24 GB") << 24 * gb << 768 * mb << 96 * mb;
        QTest::newRow("64 GB") << 64 * gb << 768 * mb << 96 * mb;
        // 23 GB / 32 = 736 MB; its eighth 92 MB.
        QTest::newRow("23 GB") << 23 * gb << 736 * mb << 92 * mb;
    }
    void keptCellsBoundByTheMachine()
    {
        QFETCH(quint64, physical);
        QFETCH(quint64, kept);
        QFETCH(quint64, warm);
        QCOMPARE(quint64(srv::keptCellBytesFor(physical)), kept);
        QCOMPARE(quint64(srv::warmCellBytesFor(physical)), warm);
    }

    // A row's texts read from the engine share one block: each still ends
    // where it should for code that reads it as a terminated string, and a
    // change to one (or growth of the last one left) leaves the others as
    // they were.
    void rowTextsStandApart()
    {
        const srv::ResultSet r = m_s->runQuery(QStringLiteral("SELECT 'abc' AS a, 'de' AS b, 'Peña' AS c, '' AS d,"
                                                              " 7 AS e, 'fgh' AS f, 'abc' AS g"),
                                               {});
        QCOMPARE(render(r), QString("abc|de|Peña||7|fgh|abc"));
        for (const QVariant &v : r.rows[0]) {
            const QString text = v.toString();
            QCOMPARE(qsizetype(std::char_traits<char16_t>::length(reinterpret_cast<const char16_t *>(text.utf16()))), text.size());
        }
        QString a = r.rows[0][0].toString(), b = r.rows[0][1].toString(), f = r.rows[0][5].toString();
        a += QStringLiteral("XYZ"); // would run into "de" if written in place
        b[0] = u'D';
        QCOMPARE(render(r), QString("abc|de|Peña||7|fgh|abc"));
        QCOMPARE(a + b + f, QString("abcXYZDefgh"));
        // The last holder of the block grows it: the others are gone.
        QString last;
        {
            const srv::ResultSet once = m_s->runQuery(QStringLiteral("SELECT 'x' AS a, 'yz' AS b"), {});
            last = once.rows[0][0].toString();
        }
        last += QStringLiteral("12345");
        last.prepend(u'>');
        QCOMPARE(last, QString(">x12345"));
        QCOMPARE(qsizetype(std::char_traits<char16_t>::length(reinterpret_cast<const char16_t *>(last.utf16()))), last.size());
    }

    // A large set's rows share text blocks (its first rows take their own):
    // every text reads as made, a text or cell kept from the set outlives
    // it and the set read next over its freed memory, and a kept text
    // changed leaves its neighbours as they were.
    void textBlocksAcrossRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("a few rows, blocks of their own") << 5;
        QTest::newRow("past the first rows") << 17;
        QTest::newRow("many shared blocks") << 3000;
    }
    void textBlocksAcrossRows()
    {
        QFETCH(int, rows);
        // Row i (from 1): "name" and i / 3 (three rows alike but the first
        // two: a text as the one above), "n" and i, and "Peña" where i is a
        // multiple of 7, else "x" and i.
        const QString sql = QStringLiteral(
            "WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < %1) "
            "SELECT %2 || (i / 3) AS a, 'n' || i AS b, CASE WHEN i % 7 = 0 THEN 'Peña' ELSE 'x' || i END AS c "
            "FROM t ORDER BY i");
        auto expected = [](int i, int column) {
            if (column == 0)
                return QStringLiteral("name%1").arg(i / 3);
            if (column == 1)
                return QStringLiteral("n%1").arg(i);
            return i % 7 == 0 ? QStringLiteral("Peña") : QStringLiteral("x%1").arg(i);
        };
        std::vector<QString> keptTexts;
        std::vector<srv::Cell> keptCells;
        {
            const srv::ResultSet r = m_s->runQuery(sql.arg(rows).arg(QStringLiteral("'name'")), {});
            QCOMPARE(r.rows.size(), size_t(rows));
            for (int i = 1; i <= rows; ++i)
                for (int c = 0; c < 3; ++c)
                    QCOMPARE(r.rows[size_t(i - 1)][c].toString(), expected(i, c));
            for (int i = 1; i <= rows; ++i) {
                keptTexts.push_back(r.rows[size_t(i - 1)][1].toString());
                keptCells.push_back(r.rows[size_t(i - 1)][0]);
            }
        }
        // The same shape again, its texts other ones, over the memory freed.
        const srv::ResultSet again = m_s->runQuery(sql.arg(rows).arg(QStringLiteral("'other'")), {});
        QCOMPARE(again.rows[size_t(rows - 1)][0].toString(), QStringLiteral("other%1").arg(rows / 3));
        for (int i = 1; i <= rows; ++i) {
            QCOMPARE(keptTexts[size_t(i - 1)], expected(i, 1));
            QCOMPARE(keptCells[size_t(i - 1)].toString(), expected(i, 0));
        }
        // Row 3000's texts by hand: 3000 / 3 = 1000, 3000 = 7 * 428 + 4.
        if (rows == 3000) {
            QCOMPARE(keptCells.back().toString(), QStringLiteral("name1000"));
            QCOMPARE(keptTexts.back(), QStringLiteral("n3000"));
        }
        // Texts kept side by side, changed: each stays its own.
        for (int i = 0; i + 1 < rows; i += 2) {
            keptTexts[size_t(i)] += QStringLiteral("XYZ");
            keptTexts[size_t(i + 1)][0] = u'N';
        }
        for (int i = 1; i + 1 <= rows; i += 2) {
            QCOMPARE(keptTexts[size_t(i - 1)], expected(i, 1) + QStringLiteral("XYZ"));
            QCOMPARE(keptTexts[size_t(i)], QStringLiteral("N%1").arg(i + 1));
        }
    }

    // A repeated command's shape is read without splitting it into words:
    // the key and the literals must be tokenize's to the letter, and a text
    // the quick reading cannot take goes to tokenize (which may refuse it).
    void shapeScanAgreesWithTokenize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("quick"); // read without tokenize
        QTest::newRow("select") << "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') as Name From Billing..bchMaster Where IDNum = '17'" << true;
        QTest::newRow("procedure") << "Billing..sp_X 'a', -12.5, 3e-4, .5, N'b'" << true;
        QTest::newRow("doubled quotes") << "select 'O''Brien', '''', 'a''''b', '' as x" << true;
        QTest::newRow("names quoted") << "select [Last Name], \"a b\", [] from [t]" << true;
        QTest::newRow("a closing bracket alone") << "select [x]] from t" << false;
        QTest::newRow("two-letter operators") << "where a<>1 and b!=2 and c<=3 and d>=4 and e!<5 and f!>6 and g=7" << true;
        QTest::newRow("comments") << "select 1 -- 'not a literal'\n, /* 'nor this' */ 2" << true;
        QTest::newRow("comment at the end") << "select 1 --" << true;
        QTest::newRow("words run together") << "a.b,c(d)e;f*g+h-i/j%k=l<m>n~o&p|q^r" << true;
        QTest::newRow("number forms") << "1.2.3 1e5 1E+5 1e 2ex 1.e-3 .5.5" << true;
        QTest::newRow("N and n as names") << "select N, n, Nx, N 'a', n'b'" << true;
        QTest::newRow("name characters") << "@x #t _a a$b a@b#c$" << true;
        QTest::newRow("letters beyond ASCII in literals") << "select 'Peña', N'漢字', [Ñame]" << true;
        QTest::newRow("white space") << "\tselect\r\n1\f\v" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("a letter beyond ASCII in a name") << "select Peña from t" << false;
        QTest::newRow("a space beyond ASCII") << QString("select\u00a01") << false;
        QTest::newRow("a digit beyond ASCII after a point") << QString("select .\u0661") << false;
        QTest::newRow("a digit beyond ASCII in a number") << QString("select 1\u0661") << false;
        QTest::newRow("unclosed quote") << "select 'abc" << false;
        QTest::newRow("unclosed after a doubled quote") << "select 'a''" << false;
        QTest::newRow("unclosed bracket") << "select [abc" << false;
        QTest::newRow("unclosed comment") << "select 1 /* x" << false;
        QTest::newRow("stray character") << "select ?" << false;
        QTest::newRow("a lone exclamation mark") << "select !1" << false;
    }

    void shapeScanAgreesWithTokenize()
    {
        QFETCH(QString, text);
        QFETCH(bool, quick);
        QString key;
        std::vector<srv::Token> literals;
        QCOMPARE(srv::scanShape(text, key, literals), quick);
        const QString disagreement = scanDisagreement(text);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
    }

    // Commands pieced together at random from the pieces tokenize treats
    // apart (a fixed seed: a failure repeats): the two readings agree on
    // every one.
    void shapeScanAgreesOnPiecedCommands()
    {
        const QStringList pieces = {"select", " ", "  ", "\n", "a", "Ab_1", "@v", "#t", "$", "x$", "N", "n",
                                    "'", "''", "'a'", "'it''s'", "N'", "n'", "[", "]", "[b c]", "\"", "\"q\"",
                                    "1", "2.5", ".", ".5", "e", "E", "1e", "1e5", "3E-2", "+", "-", "--", "/*",
                                    "*/", "*", "/", "%", "(", ")", ",", ";", "=", "<", ">", "!", "<>", "!=",
                                    "<=", ">=", "!<", "!>", "~", "&", "|", "^", "?", "ñ", "\u00a0", "\u0661", "\t"};
        QRandomGenerator random(113);
        int quick = 0;
        for (int i = 0; i < 20000; ++i) {
            QString text;
            for (int n = 1 + random.bounded(12); n > 0; --n)
                text += pieces[random.bounded(int(pieces.size()))];
            const QString disagreement = scanDisagreement(text);
            QVERIFY2(disagreement.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(text, disagreement)));
            QString key;
            std::vector<srv::Token> literals;
            quick += srv::scanShape(text, key, literals);
        }
        // Most pieced texts are taken quickly, so the comparison above bites.
        QVERIFY2(quick > 5000, qPrintable(QString::number(quick)));
    }

    // A command of a shape sent lately is read by comparing it with the last
    // text kept for that shape: where it reads one, the key and the literals
    // are tokenize's; where the two differ outside a literal, or a literal
    // starts otherwise, it leaves the text to the full reading.
    void comparedReadingAgrees_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read"); // read by comparison
        const QString where = QStringLiteral("select Name from Billing..hotNames where Code = ");
        QTest::newRow("the same text") << where + "'A1'" << where + "'A1'" << true;
        QTest::newRow("only inside a literal") << where + "'A1'" << where + "'B22'" << true;
        QTest::newRow("a literal emptied") << where + "'A1'" << where + "''" << true;
        QTest::newRow("one character more at the end") << where + "'A1'" << where + "'A1'x" << false;
        QTest::newRow("one character less at the end") << where + "'A1' x" << where + "'A1' " << false;
        QTest::newRow("a space more at the end") << where + "'A1'" << where + "'A1' " << false;
        QTest::newRow("a number longer at the end") << "select 1" << "select 12" << true;
        QTest::newRow("an escaped quote added") << where + "'ab'" << where + "'a''b'" << true;
        QTest::newRow("an escaped quote taken away") << where + "'a''b'" << where + "'ab'" << true;
        QTest::newRow("a quote doubled after an unchanged literal") << "select 'a', 'b'" << "select 'a'', 'b'" << false;
        QTest::newRow("a literal of quotes only") << "select '''', 'x'" << "select '''''', 'x'" << true;
        QTest::newRow("a letter beyond ASCII in a literal") << where + "'Pena'" << where + "'Peña'" << true;
        QTest::newRow("a letter beyond ASCII in a name") << "select Pena, 'a' from t" << "select Peña, 'a' from t" << false;
        QTest::newRow("N before the quote added") << where + "'A1'" << where + "N'A1'" << false;
        QTest::newRow("N before the quote kept") << where + "N'A1'" << where + "N'é'" << true;
        QTest::newRow("n for N") << where + "N'A1'" << where + "n'A1'" << false;
        QTest::newRow("N glued to the name before") << "select abc'x'" << "select abcN'x'" << false;
        QTest::newRow("a digit glued to the name before") << "select abc 1" << "select abc1" << false;
        QTest::newRow("number forms") << "where a = 1 and b = 2" << "where a = 2.5e3 and b = 1E-2" << true;
        QTest::newRow("a number becoming a point number") << "where a = 1" << "where a = .5" << false;
        QTest::newRow("a point number becoming a number") << "where a = .5" << "where a = 5" << false;
        QTest::newRow("an exponent left open") << "where a = 1 and b" << "where a = 1e and b" << false;
        QTest::newRow("a digit beyond ASCII after a number") << "where a = 1" << QString("where a = 1\u0661") << false;
        QTest::newRow("a string for a number") << "where a = 1" << "where a = '1'" << false;
        QTest::newRow("a number for a string") << "where a = '1'" << "where a = 1" << false;
        QTest::newRow("a literal closed too late") << "select 'a' + 'b'" << "select 'a + 'b'" << false;
        QTest::newRow("the quote left open") << "select 'a'" << "select 'a" << false;
        QTest::newRow("a comma moved into a literal") << "select 'a', 'b'" << "select 'a, ', 'b'" << true;
        QTest::newRow("a literal swallowing the comma") << "select 'a', 'b'" << "select 'a, 'b'" << false;
        QTest::newRow("a comment after a literal") << "select 'a' -- c" << "select 'b' -- c" << true;
        QTest::newRow("no literals") << "select x from t" << "select x from t" << true;
        QTest::newRow("no literals, one letter more") << "select x from t" << "select x from tt" << false;
        QTest::newRow("empty against a text") << "" << "select 1" << false;
        // Literals before a changed one are compared with the words around
        // them at once: a difference anywhere still tells.
        const QString three = QStringLiteral("select 'a', 'b', 1 from t");
        QTest::newRow("the first character differs") << three << "Select 'a', 'b', 1 from t" << false;
        QTest::newRow("the last character differs") << three << "select 'a', 'b', 1 from u" << false;
        QTest::newRow("a literal grows before unchanged ones") << three << "select 'aaa', 'b', 1 from t" << true;
        QTest::newRow("a literal shrinks before unchanged ones") << "select 'aaa', 'b', 1 from t" << three << true;
        QTest::newRow("an escaped quote before unchanged ones") << three << "select 'a''', 'b', 1 from t" << true;
        QTest::newRow("a letter beyond ASCII before unchanged ones") << three << "select 'ñ', 'b', 1 from t" << true;
        QTest::newRow("the last literal changed after unchanged ones") << three << "select 'a', 'b', 25 from t" << true;
        QTest::newRow("a quote doubled after an unchanged middle one") << three << "select 'a', 'b'', 1 from t" << false;
        QTest::newRow("an exponent after an unchanged number") << "select 1, 'x' from t" << "select 1e5, 'x' from t" << true;
        QTest::newRow("a point after an unchanged number") << "select 1, 'x' from t" << "select 1., 'x' from t" << true;
        QTest::newRow("a name glued after an unchanged number") << "select 1 e5, 'x' from t" << "select 1e5, 'x' from t" << false;
    }

    void comparedReadingAgrees()
    {
        QFETCH(QString, kept);
        QFETCH(QString, text);
        QFETCH(bool, read);
        bool got = false;
        const QString disagreement = comparedDisagreement(kept, text, &got);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        QCOMPARE(got, read);
    }

    // Texts pieced together at random, each kept and then changed the ways a
    // program changes a repeated command (a literal's content, a character
    // at the end, a doubled quote, a letter beyond ASCII, a piece anywhere):
    // wherever the comparison reads the changed text, it reads it as
    // tokenize does.
    void comparedReadingAgreesOnChangedCommands()
    {
        const QStringList pieces = {"select", " ", "\n", "a", "Ab_1", "@v", "N", "n", "'", "''", "'a'", "'it''s'",
                                    "N'", "n'", "[b c]", "\"q\"", "1", "2.5", ".", ".5", "e", "1e", "1e5", "3E-2",
                                    "+", "-", "--", "/*", "*/", "(", ")", ",", "=", "<>", "!", "ñ", "\u0661", "\t"};
        const QStringList inserts = {"'", "''", "x", "1", ".", "e", "N", "ñ", "\u0661", " ", "-", "\n"};
        QRandomGenerator random(1131);
        int read = 0;
        for (int i = 0; i < 20000; ++i) {
            QString kept;
            for (int n = 1 + random.bounded(10); n > 0; --n)
                kept += pieces[random.bounded(int(pieces.size()))];
            QString key;
            std::vector<srv::Token> literals;
            std::vector<srv::LiteralSpan> spans;
            if (!srv::scanShape(kept, key, literals, &spans))
                continue;
            QString text = kept;
            const int change = random.bounded(5);
            if (change <= 1 && !spans.empty()) { // a literal's inside (or all of it) written anew
                const srv::LiteralSpan &span = spans[size_t(random.bounded(int(spans.size())))];
                const bool quoted = text[span.to - 1] == u'\'';
                const qsizetype from = quoted ? text.indexOf(u'\'', span.from) + 1 : span.from;
                const qsizetype to = quoted ? span.to - 1 : span.to;
                const QString by = quoted ? QStringList{"", "b", "it''s", "ñ", "''"}[random.bounded(5)]
                                          : QStringList{"7", "42", "0.25", "1e3"}[random.bounded(4)];
                text.replace(from, to - from, by);
            } else if (change == 2) { // one character more or less at the end
                if (random.bounded(2) && !text.isEmpty())
                    text.chop(1);
                else
                    text += inserts[random.bounded(int(inserts.size()))];
            } else { // a piece anywhere
                text.insert(random.bounded(int(text.size()) + 1), inserts[random.bounded(int(inserts.size()))]);
            }
            bool got = false;
            const QString disagreement = comparedDisagreement(kept, text, &got);
            QVERIFY2(disagreement.isEmpty(),
                     qPrintable(QStringLiteral("[%1] then [%2]: %3").arg(kept, text, disagreement)));
            read += got;
        }
        // Enough changed texts are read by comparison for the check to bite.
        QVERIFY2(read > 2000, qPrintable(QString::number(read)));
    }

    // Commands sent one after another through the cache, each compared with
    // the same command translated afresh: a text read by comparison with the
    // one before it gives what the full reading gives.
    void repeatedCommandsAnswerAsTranslatedAfresh_data()
    {
        QTest::addColumn<QStringList>("commands");
        const QString code = QStringLiteral("select Name, N from Billing..hotNames where Code = '%1'");
        QTest::newRow("only inside a literal") << QStringList{code.arg("A1"), code.arg("12"), code.arg("A1")};
        QTest::newRow("one character more at the end")
            << QStringList{code.arg("A1"), code.arg("A1") + " ", code.arg("A1") + " order by N", code.arg("A1")};
        QTest::newRow("an escaped quote") << QStringList{"select 'OBrien' as v, 'x' as w", "select 'O''Brien' as v, 'x' as w",
                                                         "select '''' as v, 'x' as w", "select 'OBrien' as v, 'x' as w"};
        QTest::newRow("a letter beyond ASCII") << QStringList{"select 'Pena' as v", "select 'Peña' as v", "select N'Peña' as v"};
        QTest::newRow("a number's form") << QStringList{"select N + 1 as v from Billing..hotNames where Code = 'A1'",
                                                         "select N + 12 as v from Billing..hotNames where Code = 'A1'",
                                                         "select N + 1.5 as v from Billing..hotNames where Code = 'A1'",
                                                         "select N + 1e1 as v from Billing..hotNames where Code = 'A1'"};
        const QString empty = QStringLiteral("select isnull(Name, %1) + ', ' + %2 as v from Billing..hotNames where Code = '12'");
        QTest::newRow("an empty text and back")
            << QStringList{empty.arg("''", "'x'"), empty.arg("'y'", "''"), empty.arg("''", "''"), empty.arg("N''", "'x'"),
                           empty.arg("''", "'x'")};
        // A literal that shaped the translation (the style) is compared too.
        QTest::newRow("a convert style") << QStringList{"select convert(varchar(10), D, 101) as d from Billing..hotNames where Code = 'A1'",
                                                         "select convert(varchar(10), D, 103) as d from Billing..hotNames where Code = 'A1'",
                                                         "select convert(varchar(10), D, 101) as d from Billing..hotNames where Code = 'A1'"};
    }

    void repeatedCommandsAnswerAsTranslatedAfresh()
    {
        QFETCH(QStringList, commands);
        testsupport::OwnSession afresh = srv::Session::open(m_file);
        afresh->setTranslationCache(false);
        auto outcome = [](srv::Session &s, const QString &tsql) {
            try {
                return render(testsupport::query(s, tsql).sets.front());
            } catch (const srv::SqlError &e) {
                return QStringLiteral("error: ") + e.message();
            }
        };
        for (int round = 0; round < 2; ++round) // the second round finds every shape kept
            for (const QString &tsql : commands)
                QCOMPARE(outcome(*m_s, tsql), outcome(*afresh, tsql));
    }

    // Texts are bound from a short buffer when they are plain ASCII, and a
    // kept statement keeps small values bound between runs: each run still
    // sees exactly its own value, whatever the one before it held.
    void boundTextsRoundTrip_data()
    {
        QTest::addColumn<QStringList>("values"); // sent one after the other through the same statement
        QTest::newRow("empty, one letter, empty") << QStringList{"", "A", ""};
        QTest::newRow("at the buffer's edge") << QStringList{QString(255, 'x'), QString(256, 'y'), QString(257, 'z'), "w"};
        QTest::newRow("beyond ASCII at the edge") << QStringList{QString(255, 'x') + "ñ", QString(256, 'x') + "ñ", "ñ", "n"};
        QTest::newRow("a NUL inside") << QStringList{QString::fromUtf16(u"a\u0000b"), "ab", QString::fromUtf16(u"\u0000")};
        QTest::newRow("large then small") << QStringList{QString(20000, 'L'), "s", QString(20000, 'M') + "é", "t"};
        // A value equal to the one bound is not bound again: equal, then
        // changed at the same length, before or after a NUL.
        QTest::newRow("kept, then changed in place") << QStringList{"ab", "ab", "ba", "ba", "ab"};
        QTest::newRow("kept past a NUL") << QStringList{QString::fromUtf16(u"a\u0000b"), QString::fromUtf16(u"a\u0000b"),
                                                        QString::fromUtf16(u"a\u0000c")};
        QTest::newRow("large kept") << QStringList{QString(20000, 'L'), QString(20000, 'L'), "s", "s"};
    }

    // A procedure's parameter bound again only when it changed (as the
    // caller sent them, each call answering its own value).
    void boundValuesFollowEachCall_data()
    {
        QTest::addColumn<QVariantList>("sent");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("NULL after an empty text and back")
            << QVariantList{QString(""), QVariant(), QVariant(), QString(""), QString("x"), QVariant(), QString("x")}
            << QStringList{"", "NULL", "NULL", "", "x", "NULL", "x"};
        QTest::newRow("a text over a text")
            << QVariantList{QString("x"), QString("y"), QString("x"), QString("yy"), QString("y"), QString("y")}
            << QStringList{"x", "y", "x", "yy", "y", "y"};
        QTest::newRow("a number over its digits")
            << QVariantList{qlonglong(5), QString("5"), qlonglong(5), QString("6"), QString("5")}
            << QStringList{"5", "5", "5", "6", "5"};
        QTest::newRow("beyond the kept buffer and back")
            << QVariantList{QString(300, 'a'), QString("a"), QString(300, 'a'), QString("ñ"), QString("a")}
            << QStringList{QString(300, 'a'), "a", QString(300, 'a'), "ñ", "a"};
    }
    void boundValuesFollowEachCall()
    {
        QFETCH(QVariantList, sent);
        QFETCH(QStringList, expected);
        srv::registerProcedure("Billing", "sp_HotEcho", 1, 1,
                               [](srv::ProcContext &ctx, const QVariantList &args) {
                                   ctx.addResult(ctx.query(QStringLiteral("SELECT ? AS v"), {args.value(0)}));
                               },
                               srv::ProcAccess::ReadsOnce);
        QStringList got;
        for (const QVariant &v : sent)
            got << render(m_s->callProcedure("Billing..sp_HotEcho", {v}).sets.front());
        QCOMPARE(got, expected);
    }

    // A command's call passes exactly its own arguments, however many the
    // call before it passed, and a copy the procedure keeps stays as it got it.
    void callArgumentsStandApart()
    {
        static QVariantList keptByProc;
        srv::registerProcedure("Billing", "sp_HotKeepArgs", 0, 3,
                               [](srv::ProcContext &ctx, const QVariantList &args) {
                                   if (keptByProc.isEmpty())
                                       keptByProc = args;
                                   QStringList texts;
                                   for (const QVariant &v : args)
                                       texts << v.toString();
                                   ctx.addResult(srv::ResultSet{{"v"}, {{texts.join(QLatin1Char(','))}}});
                               },
                               srv::ProcAccess::ReadsOnce);
        keptByProc.clear();
        const QStringList calls = {"Billing..sp_HotKeepArgs 'a', 'b', 'c'", "Billing..sp_HotKeepArgs 'd'",
                                   "Billing..sp_HotKeepArgs", "Billing..sp_HotKeepArgs 'e', 12",
                                   "Billing..sp_HotKeepArgs 'a', 'b', 'c'", "Billing..sp_HotKeepArgs 'f'"};
        QStringList got;
        for (const QString &call : calls)
            for (const srv::ResultSet &set : m_s->execute(call).sets)
                got << render(set);
        QCOMPARE(got, QStringList({"a,b,c", "d", "", "e,12", "a,b,c", "f"}));
        QCOMPARE(keptByProc, QVariantList({"a", "b", "c"}));
    }

    // A text literal bound as written only where its column takes it so: a
    // money, a number and a date compared by their value, each command sent
    // after the one before it of the same shape (the row 'A1' holds 12.5, 7
    // and 2022-03-05 14:07:09.120; the other NULLs).
    void literalsBoundByColumnKind_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("money") << "select Code from Billing..hotNames where Amount = '%1'"
                               << QStringList{"12.5", "12.50", "13", "12.5000"} << QStringList{"A1", "A1", "", "A1"};
        QTest::newRow("integer") << "select Code from Billing..hotNames where N = '%1'"
                                 << QStringList{"7", " 7 ", "8", "7"} << QStringList{"A1", "A1", "", "A1"};
        // The day written as the program writes it: every instant before the
        // next midnight is in it.
        QTest::newRow("date") << "select Code from Billing..hotNames where D between '%1' and '%1 23:59:59.999'"
                              << QStringList{"03/05/2022", "03/06/2022", "3/5/2022", "03/04/2022"}
                              << QStringList{"A1", "", "A1", ""};
        QTest::newRow("text") << "select Code from Billing..hotNames where Code = '%1'"
                              << QStringList{"A1", "12", "a1", "A1 "} << QStringList{"A1", "12", "A1", "A1"};
    }
    void literalsBoundByColumnKind()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, values);
        QFETCH(QStringList, expected);
        for (int round = 0; round < 2; ++round) {
            QStringList got;
            for (const QString &v : values)
                got << one(command.arg(v));
            QCOMPARE(got, expected);
        }
    }

    // Texts written into money, date-time and integer columns are stored as
    // the column takes them, not as written, however often the command
    // repeats: '1,500.00' is 1500, '03/05/2022' midnight of that day in the
    // stored form, ' 12 ' the number 12; a text column keeps the text.
    void literalsStoredByColumnKind()
    {
        if (testsupport::onPostgres())
            QSKIP("the embedded engine's binding of kept texts");
        rawExec(*m_s, "CREATE TABLE IF NOT EXISTS Billing__hotKinds (K INTEGER, M MONEY, D DATETIME COLLATE TSQLDATE,"
                      " N INTEGER, T TEXT COLLATE TSQL);"
                      "DELETE FROM Billing__hotKinds; INSERT INTO Billing__hotKinds (K) VALUES (1);");
        const QString update = QStringLiteral("update Billing..hotKinds set M = '%1', D = '%2', N = '%3', T = '%4' where K = 1");
        const QStringList first = {"1,500.00", "03/05/2022", " 12 ", "x"}, second = {"12.5", "12/31/2021 23:59:59", "7", "abc"};
        QStringList got;
        for (const QStringList &v : {first, second, first, first}) {
            m_s->execute(update.arg(v[0], v[1], v[2], v[3]));
            got << one("select M, D, N, T from Billing..hotKinds where K = 1");
        }
        const QString one = QStringLiteral("1500|2022-03-05 00:00:00.000|12|x");
        QCOMPARE(got, QStringList({one, "12.5|2021-12-31 23:59:59.000|7|abc", one, one}));
    }

    // A changed literal is read into the memory of the one read in its
    // place by the command before, unless someone still holds that text: a
    // procedure that keeps every argument it got, texts as long as the one
    // before, shorter, longer, the same twice; a statement's literal beside.
    void literalTextsStandApart()
    {
        static QVariantList keptByProc;
        srv::registerProcedure("Billing", "sp_HotKeepEach", 1, 1,
                               [](srv::ProcContext &ctx, const QVariantList &args) {
                                   keptByProc << args;
                                   ctx.addResult(srv::ResultSet{{"v"}, {{args.value(0).toString()}}});
                               },
                               srv::ProcAccess::ReadsOnce);
        keptByProc.clear();
        const QStringList sent = {"abc", "xyz", "xy", "wxyz", "wxyz", "abc", "q", "r"};
        QStringList got, selected;
        QVariantList expected;
        for (const QString &v : sent) {
            got << render(m_s->execute(QStringLiteral("Billing..sp_HotKeepEach '%1'").arg(v)).sets.front());
            selected << one(QStringLiteral("select Code from Billing..hotNames where Code = '%1' or '%1' = 'xy'").arg(v));
            expected << v;
        }
        QCOMPARE(got, sent);
        QCOMPARE(keptByProc, expected);
        QCOMPARE(selected, QStringList({"", "", "A1;12", "", "", "", "", ""}));
    }

    // A kept statement is found by its text whatever string holds it: texts
    // of equal length, the same text in a string made afresh, one string
    // over and over, each answering its own statement.
    void keptStatementsFoundByText()
    {
        if (testsupport::onPostgres())
            QSKIP("the embedded engine's own statement cache");
        const QString a = QStringLiteral("SELECT 'a' || ? AS v"), b = QStringLiteral("SELECT 'b' || ? AS v");
        QStringList got;
        for (int i = 0; i < 4; ++i) {
            const QString fresh = QString(a.left(8)) + a.mid(8); // a's text, a string of its own
            const QString freshB = QString(b.left(8)) + b.mid(8); // b's, right after a's was remembered
            got << render(m_s->runQuery(a, {i})) << render(m_s->runQuery(fresh, {i})) << render(m_s->runQuery(freshB, {i}))
                << render(m_s->runQuery(b, {i}));
        }
        QCOMPARE(got, QStringList({"a0", "a0", "b0", "b0", "a1", "a1", "b1", "b1", "a2", "a2", "b2", "b2", "a3", "a3", "b3", "b3"}));
    }

    // A text argument with a NUL character is refused by name, wherever the
    // NUL stands; the same text without one goes through.
    void procedureArgumentsWithNul_data()
    {
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        const QString nul(QChar(0));
        QTest::newRow("first") << QVariantList{nul + "ab", "x"} << "argument 1 holds a NUL";
        QTest::newRow("last") << QVariantList{"ab" + nul, "x"} << "argument 1 holds a NUL";
        QTest::newRow("alone") << QVariantList{nul, "x"} << "argument 1 holds a NUL";
        QTest::newRow("second argument") << QVariantList{"ab", "x" + nul + "y"} << "argument 2 holds a NUL";
        QTest::newRow("none") << QVariantList{"ab", "\\0"} << "";
        QTest::newRow("a number") << QVariantList{qlonglong(0), "x"} << "";
    }
    void procedureArgumentsWithNul()
    {
        QFETCH(QVariantList, args);
        QFETCH(QString, refusal);
        srv::registerProcedure("Billing", "sp_HotPair", 2, 2,
                               [](srv::ProcContext &ctx, const QVariantList &a) {
                                   ctx.addResult(ctx.query(QStringLiteral("SELECT ? AS a, ? AS b"), {a.value(0), a.value(1)}));
                               },
                               srv::ProcAccess::ReadsOnce);
        try {
            const srv::ResultSet r = m_s->callProcedure("Billing..sp_HotPair", args).sets.front();
            QVERIFY2(refusal.isEmpty(), "accepted");
            QCOMPARE(r.rows[0][1].toString(), args[1].toString());
        } catch (const srv::SqlError &e) {
            QVERIFY2(!refusal.isEmpty() && e.message().contains(refusal), qPrintable(e.message()));
            QVERIFY2(e.message().contains("Billing..sp_HotPair"), qPrintable(e.message()));
        }
    }

    // Every kind of cell read from the engine, in the packed row and in a
    // row too wide to pack, the second row repeating texts of the first;
    // also right after a set of another shape was read and let go (its
    // cells and text block then serve this one).
    void rowCellsOfEveryKind_data()
    {
        QTest::addColumn<int>("copies"); // the six columns repeated
        QTest::addColumn<QString>("before"); // read and let go first
        QTest::newRow("packed") << 1 << QString();
        QTest::newRow("too wide to pack") << 6 << QString();
        QTest::newRow("packed, after three long texts")
            << 1 << QStringLiteral("SELECT printf('%.90c', 'x') AS a, 'Peña' AS b, printf('%.40c', 'y') AS c");
        QTest::newRow("packed, after one number") << 1 << QStringLiteral("SELECT 42 AS n");
        QTest::newRow("packed, after two rows of a text") << 1 << QStringLiteral("SELECT 'ab' AS t UNION ALL SELECT 'cd'");
    }
    void rowCellsOfEveryKind()
    {
        QFETCH(int, copies);
        QFETCH(QString, before);
        if (testsupport::onPostgres())
            QSKIP("the embedded engine's own reading of cells");
        if (!before.isEmpty())
            QVERIFY(!m_s->runQuery(before, {}).rows.empty());
        QStringList columns;
        for (int c = 0; c < copies; ++c)
            columns << QStringLiteral("NULL AS n%1, 1.5 AS r%1, x'41' AS b%1, 'abc' AS t%1, '' AS e%1, 'ñ' AS u%1").arg(c);
        const QString one = QStringLiteral("SELECT %1").arg(columns.join(QStringLiteral(", ")));
        const srv::ResultSet r = m_s->runQuery(one + QStringLiteral(" UNION ALL ") + one, {});
        QCOMPARE(r.rows.size(), size_t(2));
        for (int row = 0; row < 2; ++row) {
            for (int c = 0; c < copies; ++c) {
                const srv::RowView cells = r.rows[size_t(row)];
                const int at = c * 6;
                QVERIFY(cells[at].isNull());
                QCOMPARE(cells[at + 1].toDouble(), 1.5);
                QCOMPARE(cells[at + 2].toByteArray(), QByteArray("A"));
                QCOMPARE(cells[at + 3].toString(), QString("abc"));
                QCOMPARE(cells[at + 4].toString(), QString(""));
                QCOMPARE(cells[at + 5].toString(), QString("ñ"));
            }
        }
    }

    // A row's cell reads as the QVariant it was made from, whatever that
    // holds: the same type, null-ness, text, number and date, in the cell,
    // in a copy of it, and in a copy of its set; the rule is QVariant's own
    // reading, so each case is checked against it.
    void cellsReadAsTheirVariants_data()
    {
        QTest::addColumn<QVariant>("value");
        QString cutFront = QStringLiteral("xxPeña");
        cutFront.remove(0, 2); // a string starting inside its block
        QTest::newRow("null") << QVariant();
        QTest::newRow("typed null text") << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("typed null number") << QVariant(QMetaType::fromType<qlonglong>());
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("literal text") << QVariant(QStringLiteral("Cruz"));
        QTest::newRow("text cut at its front") << QVariant(cutFront);
        QTest::newRow("text of digits, blank after") << QVariant(QString("12.5 "));
        QTest::newRow("largest number") << QVariant(std::numeric_limits<qlonglong>::max());
        QTest::newRow("smallest number") << QVariant(std::numeric_limits<qlonglong>::min());
        QTest::newRow("int") << QVariant(int(-7));
        QTest::newRow("fraction") << QVariant(0.1);
        QTest::newRow("negative zero") << QVariant(-0.0);
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("date") << QVariant(QDate(2026, 12, 31));
        QTest::newRow("invalid date") << QVariant(QDate());
        QTest::newRow("last millisecond of a day")
            << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)));
        QTest::newRow("bytes") << QVariant(QByteArray("A\0B", 3));
        QTest::newRow("list") << QVariant(QVariantList{1, "a"});
    }
    void cellsReadAsTheirVariants()
    {
        QFETCH(QVariant, value);
        auto same = [&](const srv::Cell &c) {
            QCOMPARE(c.typeId(), value.typeId());
            QCOMPARE(c.metaType(), value.metaType());
            QCOMPARE(c.isNull(), value.isNull());
            QCOMPARE(c.isValid(), value.isValid());
            QCOMPARE(c.toString(), value.toString());
            QCOMPARE(c.toString().isNull(), value.toString().isNull());
            bool okCell = false, okValue = false;
            QCOMPARE(c.toLongLong(&okCell), value.toLongLong(&okValue));
            QCOMPARE(okCell, okValue);
            QCOMPARE(c.toInt(&okCell), value.toInt(&okValue));
            QCOMPARE(okCell, okValue);
            const double d = c.toDouble(&okCell), e = value.toDouble(&okValue);
            QCOMPARE(std::memcmp(&d, &e, sizeof d), 0); // the sign of zero too
            QCOMPARE(okCell, okValue);
            QCOMPARE(c.toBool(), value.toBool());
            QCOMPARE(c.toDate(), value.toDate());
            QCOMPARE(c.toDateTime(), value.toDateTime());
            QCOMPARE(c.toByteArray(), value.toByteArray());
            QCOMPARE(c.value<QString>(), value.value<QString>());
            const QVariant back = c;
            QCOMPARE(back.typeId(), value.typeId());
            QCOMPARE(back.isNull(), value.isNull());
            QCOMPARE(back == value, value == value);
            QCOMPARE(c == srv::Cell(value), value == value);
        };
        const srv::Cell cell(value);
        same(cell);
        const srv::Cell copy = cell;
        same(copy);
        srv::Rows rows;
        rows.push_back(QVariantList{1, value, QStringLiteral("after")});
        const srv::Rows again = rows;
        rows[0][1] = QStringLiteral("changed"); // the copy keeps its own
        same(again[0][1]);
        QCOMPARE(rows[0][1].toString(), QString("changed"));
        QCOMPARE(again[0][2].toString(), QString("after"));
    }

    // A cell made from a text over a buffer of its maker's
    // (QString::fromRawData) keeps the text as it was when made, after the
    // buffer is written over and freed, however the cell was made; a copy
    // of the cell and of its set too. An empty one stays empty, not null.
    void cellsKeepTextsOverBorrowedBuffers_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("text");
        const QString name = QStringLiteral("Dela Cruz, Juan");
        for (const auto &[how, label] : {std::pair{0, "from the string"}, {1, "from the string moved"},
                                          {2, "from its variant"}, {3, "assigned"}, {4, "added to a set"},
                                          {5, "a set's row from a list"}}) {
            QTest::newRow(label) << how << name;
            QTest::newRow(qPrintable(QStringLiteral("%1, empty").arg(QLatin1String(label)))) << how << QString("");
        }
    }
    void cellsKeepTextsOverBorrowedBuffers()
    {
        QFETCH(int, how);
        QFETCH(QString, text);
        auto buffer = std::make_unique<char16_t[]>(size_t(text.size()) + 1);
        std::memcpy(buffer.get(), text.utf16(), size_t(text.size()) * sizeof(char16_t));
        srv::Cell cell;
        srv::Rows rows;
        {
            QString borrowed = QString::fromRawData(reinterpret_cast<const QChar *>(buffer.get()), text.size());
            QVERIFY(!borrowed.isNull());
            switch (how) {
            case 0: cell = srv::Cell(borrowed); break;
            case 1: cell = srv::Cell(std::move(borrowed)); break;
            case 2: cell = srv::Cell(QVariant(borrowed)); break;
            case 3: cell = borrowed; break;
            case 4: rows.startRow(1); rows.addCell(borrowed); break;
            case 5: rows.push_back(QVariantList{borrowed}); break;
            }
        }
        if (how >= 4)
            cell = rows[0][0];
        const srv::Cell copy = cell;
        const srv::Rows again = rows;
        auto check = [&] {
            for (const srv::Cell *c : {static_cast<const srv::Cell *>(&cell), &copy}) {
                QCOMPARE(c->toString(), text);
                QCOMPARE(c->toString().isNull(), false);
                QCOMPARE(c->textView(), QStringView(text));
                QCOMPARE(c->toVariant(), QVariant(text));
            }
            if (how >= 4)
                QCOMPARE(again[0][0].toString(), text);
        };
        check();
        for (qsizetype i = 0; i < text.size(); ++i)
            buffer[size_t(i)] = u'X';
        check();
        buffer.reset();
        check();
    }

    // A stored amount and a column's text read from a cell as from the
    // variant it stands for. Expected amounts worked by hand: the text's
    // fifth decimal rounds half away from zero (1,234.56785 -> .5679,
    // -0.00005 -> -0.0001); a double is the decimal it was written as; a
    // whole number of 15 digits is the money range's edge and one of 16 is
    // beyond it. "!" marks a value read as no amount (an error naming it).
    void cellsReadAsStoredAmounts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << "0" << QString();
        QTest::newRow("whole") << QVariant(qlonglong(15)) << "15" << "15";
        QTest::newRow("int") << QVariant(int(-7)) << "-7" << "-7";
        QTest::newRow("money's largest whole") << QVariant(qlonglong(922337203685477)) << "922337203685477"
                                               << "922337203685477";
        QTest::newRow("beyond money") << QVariant(qlonglong(9223372036854776)) << "!" << "9223372036854776";
        QTest::newRow("double") << QVariant(0.1) << "0.1" << "0.1";
        QTest::newRow("text, blanks, fifth decimal a half")
            << QVariant(QStringLiteral(" 1,234.56785 ")) << "1234.5679" << " 1,234.56785 ";
        QTest::newRow("text, a half below zero") << QVariant(QStringLiteral("-0.00005")) << "-0.0001" << "-0.00005";
        QTest::newRow("empty text") << QVariant(QString("")) << "!" << "";
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << "!" << "abc";
        QTest::newRow("true") << QVariant(true) << "!" << "true";
        QTest::newRow("date") << QVariant(QDate(2026, 12, 31)) << "!" << "2026-12-31";
    }
    void cellsReadAsStoredAmounts()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, amount);
        QFETCH(QString, text);
        auto read = [](const auto &v) {
            try {
                return srv::moneyText(srv::store::moneyFromColumn(v));
            } catch (const srv::SqlError &e) {
                return QStringLiteral("!") + e.message();
            }
        };
        srv::Rows rows;
        rows.push_back(QVariantList{value});
        const srv::Cell &cell = rows[0][0];
        const QString fromCell = read(cell);
        QCOMPARE(fromCell.left(1) == QLatin1String("!") ? QStringLiteral("!") : fromCell, amount);
        QCOMPARE(fromCell, read(value));
        QCOMPARE(srv::store::str(cell), text);
        QCOMPARE(srv::store::str(cell).isNull(), text.isNull());
        QCOMPARE(srv::store::str(cell), srv::store::str(value));
    }

    // A text cell reads as QString::fromUtf8 reads the same bytes, whatever
    // they are: widened in blocks of 16, 8 and 4 and one by one, decoded
    // where valid, replaced as Qt replaces where not, a leading byte-order
    // mark dropped as Qt drops it. EXPECTED is written by hand where the
    // bytes are valid UTF-8; empty where Qt's own replacement decides.
    void rowTextsReadAsUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one letter") << QByteArray("a") << QStringLiteral("a");
        QTest::newRow("23 ASCII (16, 4, 3)") << QByteArray("2022-03-02 00:00:00.000") << QStringLiteral("2022-03-02 00:00:00.000");
        QTest::newRow("31 ASCII (16, 8, 4, 3)") << QByteArray("abcdefghijklmnopqrstuvwxyz01234")
                                                << QStringLiteral("abcdefghijklmnopqrstuvwxyz01234");
        QTest::newRow("two-byte n tilde") << QByteArray("Pe\xc3\xb1" "a") << QString::fromUtf16(u"Pe\u00f1a");
        QTest::newRow("after 17 ASCII") << QByteArray("ABCDEFGHIJKLMNOPQ\xc3\x89" "CIJA") << QString::fromUtf16(u"ABCDEFGHIJKLMNOPQ\u00c9CIJA");
        QTest::newRow("three-byte euro") << QByteArray("\xe2\x82\xac" "5") << QString::fromUtf16(u"\u20ac5");
        QTest::newRow("four-byte, two units") << QByteArray("x\xf0\x9f\x98\x80y") << QString::fromUtf16(u"x\U0001F600y");
        QTest::newRow("highest code point") << QByteArray("\xf4\x8f\xbf\xbd") << QString::fromUtf16(u"\U0010FFFD");
        QTest::newRow("a NUL inside") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\u0000b", 3);
        QTest::newRow("byte-order mark inside") << QByteArray("a\xef\xbb\xbf" "b") << QString::fromUtf16(u"a\uFEFFb");
        QTest::newRow("byte-order mark first") << QByteArray("\xef\xbb\xbf" "ab") << QString();
        QTest::newRow("lone continuation byte") << QByteArray("a\x80" "b") << QString();
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString();
        QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << QString();
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QString();
        QTest::newRow("beyond the last code point") << QByteArray("\xf4\x90\x80\x80") << QString();
        QTest::newRow("cut short at the end") << QByteArray("ab\xe2\x82") << QString();
        QTest::newRow("cut short by a letter") << QByteArray("\xe2" "a\xac") << QString();
        QTest::newRow("noncharacter U+FFFF") << QByteArray("\xef\xbf\xbf") << QString::fromUtf16(u"\uFFFF");
        QTest::newRow("noncharacter U+FDD0") << QByteArray("\xef\xb7\x90") << QString::fromUtf16(u"\uFDD0");
        QTest::newRow("byte F8") << QByteArray("\xf8\x88\x80\x80\x80") << QString();
    }
    void rowTextsReadAsUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        if (testsupport::onPostgres())
            QSKIP("the embedded engine's own reading of cells");
        const QString qt = QString::fromUtf8(bytes);
        if (!expected.isNull())
            QCOMPARE(qt, expected); // the hand-written reading is Qt's too
        // The same text twice in a row, a number between: the second
        // follows the first in the row's block.
        const srv::ResultSet r =
            m_s->runQuery(QStringLiteral("SELECT CAST(?1 AS TEXT) AS a, 7 AS n, 'z' || CAST(?1 AS TEXT) AS b"), {bytes});
        QCOMPARE(r.rows[0][0].toString(), qt);
        QCOMPARE(r.rows[0][1].toLongLong(), 7);
        QCOMPARE(r.rows[0][2].toString(), QString::fromUtf8("z" + bytes));
    }

    // Texts pieced at random from ASCII runs, valid sequences of every
    // length and stray bytes read as QString::fromUtf8 reads them.
    void rowTextsReadAsUtf8AtRandom()
    {
        if (testsupport::onPostgres())
            QSKIP("the embedded engine's own reading of cells");
        const QByteArray pieces[] = {"a", "0123456789abcdef", "xyz", "\xc3\xb1", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                     "\x80", "\xc3", "\xe2\x82", "\xef\xbb\xbf", "\xed\xa0\x80", "\xff", QByteArray(1, '\0')};
        QRandomGenerator random(113);
        for (int i = 0; i < 3000; ++i) {
            QByteArray bytes;
            const int count = random.bounded(8);
            for (int k = 0; k < count; ++k)
                bytes += pieces[random.bounded(int(std::size(pieces)))];
            const srv::ResultSet r = m_s->runQuery(QStringLiteral("SELECT CAST(? AS TEXT) AS a"), {bytes});
            QVERIFY2(r.rows[0][0].toString() == QString::fromUtf8(bytes), bytes.toHex().constData());
        }
    }

    // A text equal to the one in the row above shares its storage: only
    // bytes that read as that very text do. One that begins alike, is
    // longer or shorter, differs in case, accent or a trailing blank reads
    // as its own bytes. EXPECTED, the second row, is written by hand.
    void textsOfTheRowAbove_data()
    {
        QTest::addColumn<QByteArray>("above");
        QTest::addColumn<QByteArray>("here");
        QTest::addColumn<QString>("expected");
        QTest::newRow("equal ASCII") << QByteArray("Santos") << QByteArray("Santos") << QStringLiteral("Santos");
        QTest::newRow("equal past eight bytes") << QByteArray("dela Cruz, Juan") << QByteArray("dela Cruz, Juan")
                                                << QStringLiteral("dela Cruz, Juan");
        QTest::newRow("longer by a letter") << QByteArray("Santo") << QByteArray("Santos") << QStringLiteral("Santos");
        QTest::newRow("shorter by a letter") << QByteArray("Santos") << QByteArray("Santo") << QStringLiteral("Santo");
        QTest::newRow("last letter differs") << QByteArray("Santos") << QByteArray("Santas") << QStringLiteral("Santas");
        QTest::newRow("case differs") << QByteArray("SANTOS") << QByteArray("Santos") << QStringLiteral("Santos");
        QTest::newRow("a trailing blank more") << QByteArray("Santos") << QByteArray("Santos ") << QStringLiteral("Santos ");
        QTest::newRow("an empty text above") << QByteArray("") << QByteArray("a") << QStringLiteral("a");
        QTest::newRow("an empty text below") << QByteArray("a") << QByteArray("") << QString();
        QTest::newRow("accent against plain") << QByteArray("Pena") << QByteArray("Pe\xc3\xb1" "a") << QString::fromUtf16(u"Pe\u00f1a");
        QTest::newRow("plain against accent") << QByteArray("Pe\xc3\xb1" "a") << QByteArray("Pena") << QStringLiteral("Pena");
        QTest::newRow("equal accented") << QByteArray("Pe\xc3\xb1" "a") << QByteArray("Pe\xc3\xb1" "a") << QString::fromUtf16(u"Pe\u00f1a");
        QTest::newRow("accent by case") << QByteArray("PE\xc3\x91" "A") << QByteArray("PE\xc3\xb1" "A") << QString::fromUtf16(u"PE\u00f1A");
        // "Pe" is two units, "Peña" four: the same start is not the same text.
        QTest::newRow("ASCII start of an accented text") << QByteArray("Pe") << QByteArray("Pe\xc3\xb1" "a") << QString::fromUtf16(u"Pe\u00f1a");
        QTest::newRow("four-byte, two units, equal") << QByteArray("x\xf0\x9f\x98\x80") << QByteArray("x\xf0\x9f\x98\x80")
                                                     << QString::fromUtf16(u"x\U0001F600");
        QTest::newRow("bad byte, equal") << QByteArray("a\xff") << QByteArray("a\xff") << QString::fromUtf16(u"a\uFFFD");
    }
    void textsOfTheRowAbove()
    {
        QFETCH(QByteArray, above);
        QFETCH(QByteArray, here);
        QFETCH(QString, expected);
        if (testsupport::onPostgres())
            QSKIP("the embedded engine's own reading of cells");
        const srv::ResultSet r = m_s->runQuery(
            QStringLiteral("SELECT column1 AS t FROM (VALUES (CAST(?1 AS TEXT)), (CAST(?2 AS TEXT)), (CAST(?1 AS TEXT)))"),
            {above, here});
        QCOMPARE(r.rows.size(), size_t(3));
        QCOMPARE(r.rows[0][0].toString(), QString::fromUtf8(above));
        QCOMPARE(r.rows[1][0].toString(), expected);
        QCOMPARE(r.rows[2][0].toString(), QString::fromUtf8(above));
    }

    // A row set, or a text or row taken from it, that the caller keeps is
    // never touched by the commands after it, though a set let go lends
    // its cells and text block to the next: each kept value reads as when
    // it was read, after longer, shorter and other-shaped rows.
    void keptRowsStandWhileTheNextRun_data()
    {
        QTest::addColumn<QString>("keep"); // what the caller holds on to
        QTest::newRow("the set") << "set";
        QTest::newRow("one text of it") << "text";
        QTest::newRow("one row as a list") << "row";
        QTest::newRow("the set, a cell then changed") << "changed";
    }
    void keptRowsStandWhileTheNextRun()
    {
        QFETCH(QString, keep);
        static bool made = false;
        if (!made) {
            rawExec(*m_s, "CREATE TABLE Billing__hotKept (N INTEGER, A TEXT, B TEXT);"
                          "INSERT INTO Billing__hotKept VALUES (1, 'Peña', 'xy'), (2, 'a', NULL),"
                          " (3, 'ÉCIJA Ñ', 'abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789');");
            made = true;
        }
        const auto select = [&](int n) {
            return m_s->execute(QStringLiteral("select A, N, B from Billing..hotKept where N = %1").arg(n)).sets.front();
        };
        srv::ResultSet kept;
        QString text;
        QVariantList row;
        {
            srv::ResultSet first = select(1);
            if (keep == "text")
                text = first.rows[0][0].toString();
            else if (keep == "row")
                row = first.rows[0].toList();
            else
                kept = first;
            if (keep == "changed")
                kept.rows[0][2] = QStringLiteral("changed");
        }
        // Longer texts than the first row's block holds, fewer, another
        // shape, and the first row again: each read right while the first
        // is kept.
        QCOMPARE(render(select(3)),
                 QString("ÉCIJA Ñ|3|abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789"));
        QCOMPARE(render(select(2)), QString("a|2|NULL"));
        QCOMPARE(one("select B, A from Billing..hotKept where N = 1"), QString("xy|Peña"));
        QCOMPARE(render(select(1)), QString("Peña|1|xy"));
        if (keep == "text")
            QCOMPARE(text, QString("Peña"));
        else if (keep == "row")
            QCOMPARE(row, QVariantList({QString("Peña"), 1, QString("xy")}));
        else
            QCOMPARE(render(kept), keep == "changed" ? QString("Peña|1|changed") : QString("Peña|1|xy"));
    }

    void boundTextsRoundTrip()
    {
        QFETCH(QStringList, values);
        for (const QString &value : values) {
            QString literal = value;
            literal.replace(QLatin1Char('\''), QStringLiteral("''"));
            const srv::ResultSet r =
                m_s->execute(QStringLiteral("select '%1' as v, len('%1') as n").arg(literal)).sets.front();
            QCOMPARE(r.rows[0][0].toString(), value);
            if (!value.contains(QChar(0)))
                QCOMPARE(r.rows[0][1].toLongLong(), qlonglong(value.size()));
        }
    }

    // More distinct commands than the caches hold: each still answers right,
    // and a busy statement is never finalized under its reader.
    void cachesEvictOldest()
    {
        for (int i = 0; i < 1500; ++i) {
            const QString alias = QStringLiteral("c%1").arg(i);
            QCOMPARE(one(QStringLiteral("select N + %1 as %2 from Billing..hotNames where N = 7").arg(i).arg(alias)),
                     QString::number(7 + i));
        }
        QCOMPARE(one("select Code from Billing..hotNames where N = 7"), QString("A1"));
    }
};

QTEST_GUILESS_MAIN(TestHotPaths)
#include "test_hot_paths.moc"
