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

using Checker = QList<Violation> (*)(const QString &file, const QString &source);

QList<Violation> sqlCheck(const QString &file, const QString &source)
{
    return sqlrules::check(file, source, dates());
}

// Every C++ file under DIR (relative to the source tree), checked.
QList<Violation> scanTree(const QString &dir, const QStringList &nameFilters, Checker checker = sqlCheck)
{
    QList<Violation> all;
    QDirIterator it(sourceDir() + QLatin1Char('/') + dir, nameFilters, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString &path : files)
        all += checker(QDir(sourceDir()).relativeFilePath(path), readFile(path));
    return all;
}

// The places that still break a mechanic's rule, by the rule's first two
// words and the file, with the number of breaches: each is to be folded into
// the one place; nothing is added here.
QHash<QPair<QString, QString>, int> notYetFolded()
{
    QHash<QPair<QString, QString>, int> k;
    const auto add = [&k](const char *rule, const char *file, int n) {
        k.insert({QString::fromLatin1(rule), QString::fromLatin1(file)}, n);
    };
    // The commission run keeps its transaction open across the steps of its
    // wizard on purpose (docs/architecture.md): its one exception.
    add("transaction outside", "src/fees/commission/frmCommission.cpp", 3);
    // Shared modules whose callers tell the failure (one transaction each).
    add("transaction outside", "src/app/ModAR.cpp", 2);
    add("transaction outside", "src/app/ChargeSlipNumber.cpp", 1);
    add("transaction outside", "src/dataaccess/clsUpdateProcedures.cpp", 1);
    add("transaction outside", "src/payments/AllocationCalc.cpp", 1);
    add("transaction outside", "src/payments/BatchAllocationCalc.cpp", 1);
    add("transaction outside", "src/charges/PackageDeal.cpp", 1);
    add("transaction outside", "src/collections/RefundVoucherIssue.cpp", 1);
    add("transaction outside", "src/rentals/RentalPosting.cpp", 1);
    add("transaction outside", "src/reports/additional/MaintenanceRuns.cpp", 1);
    // zevaadmin sql splits a typed script at semicolons outside quotes as
    // well as at GO lines: a command splitter, not the fixture files' one.
    add("GO-batch splitter", "tools/zevaadmin/Admin.cpp", 1);
    // Refusals whose text names a procedure otherwise than the engine's
    // label, kept so the message stays the same: one body under two names
    // (its refusal names the stem of both); the aging report's body, which
    // another procedure also runs and whose refusals name the aging report
    // inside the caller's; the rentals' saves and readers, the breakdown
    // saves and the package readers, which name themselves "BILLING.." and
    // so carry both labels.
    add("procedure named", "server/procs/ledger/LedgerProcs.cpp", 1);
    add("procedure named", "server/procs/receivables/ReceivableReportProcs.cpp", 4);
    add("procedure named", "server/procs/rentals/RentalProcs.cpp", 18);
    add("procedure named", "server/procs/partition/BreakdownProcs.cpp", 9);
    add("procedure named", "server/procs/charges/PackageProcs.cpp", 4);
    // One body lists the charges of a day for two procedures; its date
    // reader names the first of them.
    add("procedure named", "server/procs/dataaccess/TransactionProcs.cpp", 1);
    return k;
}

// The places that do what a house rule forbids on purpose, by the rule's
// first two words and the file, with the number of places and the reason.
QHash<QPair<QString, QString>, int> allowedWithReason()
{
    QHash<QPair<QString, QString>, int> k;
    const auto add = [&k](const char *rule, const char *file, int n, const char *reason) {
        Q_UNUSED(reason);
        k.insert({QString::fromLatin1(rule), QString::fromLatin1(file)}, n);
    };
    add("floating conversion", "src/dataaccess/ProcedureClass.cpp", 1,
        "a column read as a count (amountIn reads money exactly)");
    add("floating conversion", "src/dataaccess/clsUpdateProcedures.cpp", 2, "a counter's last number");
    add("floating conversion", "src/platform/forms/Controls.cpp", 1, "a spin box that holds a double");
    add("floating conversion", "src/platform/report/viewer/ReportView.cpp", 1, "the viewer's zoom factor");
    add("floating conversion", "src/platform/report/Template.cpp", 1, "a template's sizes and positions");
    add("floating conversion", "src/platform/report/Value.h", 1,
        "the report engine's number as a double for the chart and export cells (Engine.cpp, Value.cpp)");
    add("floating conversion", "src/platform/report/Engine.cpp", 1, "a chart's and an export cell's number");
    add("floating conversion", "src/platform/report/Value.cpp", 3,
        "a double handed in, as a variant or a cell, read once into ten-thousandths (fromDouble); "
        "a fraction handed out to the same cell");
    add("floating conversion", "src/demo/DemoData.cpp", 1, "binds a value already a double as a double");
    add("floating conversion", "server/procs/lookup/SearchText.cpp", 2,
        "a whole number handed in as a double, refused unless whole");
    add("floating conversion", "server/procs/store/ProcArgs.cpp", 3,
        "an argument the caller bound as a double, read once: a text, money rounded to the ten-thousandth, a whole number");
    add("file named", "src/platform/report/viewer/ReportPrinter.cpp", 1,
        "the printer handed back with the name it came with; the pages went to the writer's scratch file");
    add("file named", "src/demo/DemoDatabase.cpp", 1,
        "the demo builder publishes its finished database with link(), which refuses a name that exists");
    return k;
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

    // The mechanics with one place, over the whole tree: a new breach fails.
    // The places not folded yet are named below with their count; a file
    // breaking a rule more often, or one not named, fails, and so does a
    // name whose breaches are gone (take it off the list).
    void mechanicsKeptInOnePlace()
    {
        QList<Violation> found;
        const QStringList filters = {QStringLiteral("*.cpp"), QStringLiteral("*.h")};
        for (const QString &dir : {QStringLiteral("src"), QStringLiteral("server"), QStringLiteral("tools"),
                                   QStringLiteral("tests"), QStringLiteral("bench")})
            for (const Violation &v : scanTree(dir, filters, sqlrules::checkMechanics))
                if (!v.file.startsWith(QLatin1String("tests/server/procs_rules/")))
                    found << v;
        QHash<QPair<QString, QString>, int> counts; // (rule head, file) -> breaches
        for (const Violation &v : found)
            ++counts[{v.rule.section(QLatin1Char(' '), 0, 1), v.file}];
        QStringList faults;
        QHash<QPair<QString, QString>, int> known = notYetFolded();
        known.insert(allowedWithReason());
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > known.value(it.key()))
                for (const Violation &v : found)
                    if (v.file == it.key().second && v.rule.startsWith(it.key().first))
                        faults << v.toString();
        for (auto it = known.cbegin(); it != known.cend(); ++it)
            if (counts.value(it.key()) < it.value())
                faults << QStringLiteral("%1: %2 breach(es) of \"%3\" listed, %4 found: shorten the list")
                              .arg(it.key().second)
                              .arg(it.value())
                              .arg(it.key().first)
                              .arg(counts.value(it.key()));
        if (!faults.isEmpty())
            QFAIL(qPrintable(QStringLiteral("A mechanic outside its one place (docs/architecture.md):\n")
                             + faults.join(QLatin1Char('\n'))));
    }

    // One planted breach per row, and what is allowed: FILE says where the
    // snippet lies (the rules depend on the folder), RULE is a part of the
    // rule's name (empty: nothing reported), LINE the line reported.
    void mechanicSnippets_data() { addMechanicRows(); }

    void mechanicSnippets()
    {
        QFETCH(QString, file);
        QFETCH(QString, source);
        QFETCH(QString, rule);
        QFETCH(int, line);
        const QList<Violation> found = sqlrules::checkMechanics(file, source);
        if (rule.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(report(found)));
            return;
        }
        bool hit = false;
        for (const Violation &v : found)
            hit |= v.rule.contains(rule, Qt::CaseInsensitive) && v.line == line && v.file == file;
        QVERIFY2(hit, qPrintable(QStringLiteral("nothing reported at line %1; found:\n%2").arg(line).arg(report(found))));
    }

    // The house's rules by their mechanism: one planted slip per row.
    void mechanismSnippets_data() { addMechanismRows(); }
    void mechanismSnippets() { mechanicSnippets(); }

    // Every ledger line is written by the one guarded insert and moved by
    // the one mover: each statement of the server or the program that
    // inserts lines or changes what they add up to is listed, and one
    // anywhere else fails with its file and line.
    void ledgerLinesWrittenInOnePlace()
    {
        struct Place {
            const char *file, *function; // function null: the whole file
        };
        static const Place guarded[] = {{"server/procs/store/LedgerStore.cpp", "insertLine"},
                                        {"server/procs/store/LineMover.cpp", nullptr}};
        auto in = [](const sqlrules::LineWrite &w, const auto &places) {
            for (const Place &p : places)
                if (w.file == QLatin1String(p.file) && (!p.function || w.function == QLatin1String(p.function)))
                    return true;
            return false;
        };
        QList<sqlrules::LineWrite> writes;
        for (const QString &dir : {QStringLiteral("server"), QStringLiteral("src")}) {
            QDirIterator it(sourceDir() + QLatin1Char('/') + dir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                            QDir::Files, QDirIterator::Subdirectories);
            QStringList files;
            while (it.hasNext())
                files << it.next();
            files.sort();
            for (const QString &path : files)
                writes += sqlrules::lineWrites(QDir(sourceDir()).relativeFilePath(path), readFile(path));
        }
        QStringList outside;
        bool guardedFound = false;
        for (const sqlrules::LineWrite &w : writes) {
            qInfo("ledger line write: %s", qPrintable(w.toString()));
            guardedFound |= in(w, guarded);
            if (!in(w, guarded))
                outside << w.toString();
        }
        QVERIFY2(guardedFound, "the guarded insert itself was not found: the scan reads nothing");
        if (!outside.isEmpty())
            QFAIL(qPrintable(QStringLiteral("ledger lines written outside insertLine (LedgerStore.cpp) and the mover "
                                            "(LineMover.cpp):\n")
                             + outside.join(QLatin1Char('\n'))));
    }

    // How a statement is recognised. COUNT is the number of line writes found.
    void lineWriteSnippets_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("count");
        QTest::newRow("insert into a table named")
            << "ctx.exec(QStringLiteral(\"INSERT INTO Billing__tbbilldailybill (IDNum) VALUES (?)\"), {id});" << 1;
        QTest::newRow("client text into an out-patient table")
            << "c.execute(\"INSERT INTO Billing..tbbillopdailyout (IDNum) \"\n  \"VALUES ('x')\");" << 1;
        QTest::newRow("amount through a variable bound to lineTable")
            << "const QString t = lineTable(v.inPatient);\n"
               "ctx.exec(QStringLiteral(\"UPDATE %1 SET Amount = ? WHERE LineID = ?\").arg(t), {});" << 1;
        QTest::newRow("ledger group over both tables")
            << "for (const char *table : {\"Billing__tbbilldailybill\", \"Billing__tbbillopdailyout\"})\n"
               "  ctx.exec(QStringLiteral(\"UPDATE %1 SET AccountNum = ?, LGRP = ? WHERE RefNum = ?\")"
               ".arg(QLatin1String(table)), {});" << 1;
        QTest::newRow("archive of a visit's lines")
            << "const QString lines = lineTable(inPatient);\n"
               "ctx.exec(QStringLiteral(\"INSERT INTO %1Old (%2) SELECT %2 FROM %1 WHERE IDNum = ?\")"
               ".arg(lines, columns), {id});" << 1;
        QTest::newRow("date of a line: no amount")
            << "ctx.exec(QStringLiteral(\"UPDATE %1 SET TransDate = ? WHERE LineID = ?\").arg(lineTable(true)), {});"
            << 0;
        QTest::newRow("another table through a placeholder")
            << "ctx.exec(QStringLiteral(\"INSERT INTO %1 (A) VALUES (?)\").arg(kDetail), {});" << 0;
        QTest::newRow("a comment naming the table")
            << "// INSERT INTO Billing__tbbilldailybill is done by insertLine\nint x = 0;" << 0;
    }
    void lineWriteSnippets()
    {
        QFETCH(QString, source);
        QFETCH(int, count);
        QCOMPARE(sqlrules::lineWrites(QStringLiteral("snippet.cpp"), source).size(), count);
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
