// Procedure SQL stays in the subset SQLite and PostgreSQL share: every
// source under server/procs (and the counter helper procedures call) is read
// and each construct the rules forbid is reported with its file and line.

#include "SqlRules.h"
#include "SnippetCases.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

using sqlrules::Violation;

namespace {

QString sourceDir()
{
    return QStringLiteral(ZEVA_SOURCE_DIR);
}

const QSet<QString> &dates()
{
    static const QSet<QString> d = sqlrules::dateColumns(sourceDir() + QStringLiteral("/server/schema"));
    return d;
}

QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Every C++ file under DIR (relative to the source tree), checked.
QList<Violation> scanTree(const QString &dir, const QStringList &nameFilters)
{
    QList<Violation> all;
    QDirIterator it(sourceDir() + QLatin1Char('/') + dir, nameFilters, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString &path : files)
        all += sqlrules::check(QDir(sourceDir()).relativeFilePath(path), readFile(path), dates());
    return all;
}

QString report(const QList<Violation> &vs)
{
    QStringList lines;
    for (const Violation &v : vs)
        lines << v.toString();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestProcSqlRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The date rule needs the schema's date columns.
        QVERIFY(dates().contains(QStringLiteral("birthdate")));
        QVERIFY(dates().contains(QStringLiteral("dcrdate")));
        QVERIFY(!dates().contains(QStringLiteral("lastname")));
    }

    // The procedures as they stand.
    void proceduresFollowTheRules()
    {
        QList<Violation> found = scanTree(QStringLiteral("server/procs"), {QStringLiteral("*.cpp"),
                                                                           QStringLiteral("*.h")});
        const QString counters = QStringLiteral("server/core/Counters.cpp");
        found += sqlrules::check(counters, readFile(sourceDir() + QLatin1Char('/') + counters), dates());
        if (!found.isEmpty())
            QFAIL(qPrintable(QStringLiteral("SQL outside the shared subset (see docs/server.md):\n")
                             + report(found)));
    }

    // A module written against the rules on purpose: each broken line is
    // named with its file and line, and nothing else is.
    void brokenFixtureIsCaught()
    {
        const QList<Violation> found =
            scanTree(QStringLiteral("tests/server/procs_rules/fixture"), {QStringLiteral("*.cpp.txt")});
        const QString file = QStringLiteral("tests/server/procs_rules/fixture/BrokenProcs.cpp.txt");
        const QList<QPair<int, QString>> expected = {
            {5, QStringLiteral("SQLite header")},
            {11, QStringLiteral("ifnull")},
            {14, QStringLiteral("INSERT OR")},
            {15, QStringLiteral("subquery in FROM without an alias")},
            {19, QStringLiteral("raw SQLite call")},
            {19, QStringLiteral("connection handle")},
            {20, QStringLiteral("constant as a condition")},
            {20, QStringLiteral("bare LIKE")},
            {23, QStringLiteral("substr on a date column")},
            {23, QStringLiteral("date column compared with ''")},
        };
        for (const auto &e : expected) {
            bool hit = false;
            for (const Violation &v : found)
                hit |= v.file == file && v.line == e.first && v.rule.contains(e.second);
            QVERIFY2(hit, qPrintable(QStringLiteral("line %1 (%2) not reported; found:\n%3")
                                         .arg(e.first)
                                         .arg(e.second, report(found))));
        }
        QCOMPARE(found.size(), expected.size());
        QVERIFY(found.first().toString().startsWith(file + QStringLiteral(":5: ")));
    }

    // One construct per row: RULE is a part of the rule's name, empty when the
    // text is portable; LINE is the line reported (1-based in the snippet).
    void snippets_data() { addSnippetRows(); }

    void snippets()
    {
        QFETCH(QString, source);
        QFETCH(QString, rule);
        QFETCH(int, line);
        const QList<Violation> found = sqlrules::check(QStringLiteral("snippet.cpp"), source, dates());
        if (rule.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(report(found)));
            return;
        }
        QVERIFY2(!found.isEmpty(), "nothing reported");
        bool hit = false;
        for (const Violation &v : found)
            hit |= v.rule.contains(rule, Qt::CaseInsensitive) && v.line == line && v.file == u"snippet.cpp";
        QVERIFY2(hit, qPrintable(report(found)));
    }
};

QTEST_GUILESS_MAIN(TestProcSqlRules)
#include "test_proc_sql_rules.moc"
