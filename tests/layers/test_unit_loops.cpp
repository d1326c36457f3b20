// No include loop inside the product: a window's header and body (one
// unit) never reach themselves again through the files they include. A
// folder registers its windows in a file of its own that nothing includes
// back, a base window does not know its subclasses, and a dialog hands its
// answer back instead of writing into its opener (docs/architecture.md,
// "Inside a room").

#include "UnitLoops.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace {

QString sourceDir()
{
    return QStringLiteral(ZEVA_SOURCE_DIR);
}

// Every C++ file of the product, path from the source root -> text.
QHash<QString, QString> productFiles()
{
    QHash<QString, QString> files;
    for (const QString &dir : {QStringLiteral("server"), QStringLiteral("src")}) {
        QDirIterator it(sourceDir() + QLatin1Char('/') + dir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                files.insert(QDir(sourceDir()).relativeFilePath(path), QString::fromUtf8(f.readAll()));
        }
    }
    return files;
}

QString shown(const QList<QStringList> &found)
{
    QStringList lines;
    for (const QStringList &l : found)
        lines << l.join(QStringLiteral(" <-> "));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestUnitLoops : public QObject {
    Q_OBJECT

private slots:
    // The house as it stands.
    void noLoopInTheHouse()
    {
        const QHash<QString, QString> files = productFiles();
        QVERIFY(files.size() > 500); // the tree was found
        const QList<QStringList> found = loops::unitLoops(loops::unitArrows(files));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("include loops (each line one loop of units; "
                                                            "see docs/architecture.md, \"Inside a room\"):\n")
                                             + shown(found)));
    }

    // One include planted into the real tree closes a loop, and the loop
    // found holds the planting file's unit and the one it names.
    void plantedInTheHouse_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("include");

        QTest::newRow("a base window registering its subclass") << "src/partition/frmSOABreakdownBase.cpp"
                                                                << "partition/frmSOABreakDownPartition.h";
        QTest::newRow("a dialog writing into its opener") << "src/charges/frmPassword.cpp"
                                                          << "charges/frmPackageEntry.h";
        QTest::newRow("the windows' helpers reaching the registration") << "src/accounts/MasterFileCommon.cpp"
                                                                       << "accounts/AccountsForms.h";
        QTest::newRow("the numbers to the money") << "src/platform/runtime/Numeric.cpp"
                                                  << "platform/runtime/Currency.h";
        QTest::newRow("the engine's values to the money") << "server/core/TsqlValues.cpp" << "server/core/Money.h";
        // The payers' shares and the refund check stand below the guarded
        // insert, which reads both; the whole store's header is above them.
        QTest::newRow("the payers' shares to the whole store") << "server/procs/store/PayerShares.cpp"
                                                               << "server/procs/store/LedgerStore.h";
        QTest::newRow("the refund check to the whole store") << "server/procs/store/RefundLines.h"
                                                             << "server/procs/store/LedgerStore.h";
    }

    void plantedInTheHouse()
    {
        QFETCH(QString, file);
        QFETCH(QString, include);
        QHash<QString, QString> files = productFiles();
        QVERIFY2(files.contains(file), qPrintable(file));
        const QString named = loops::includeCandidates(file, include).last();
        QVERIFY2(files.contains(named), qPrintable(named));
        QVERIFY(!files.value(file).contains(include)); // not there before
        files[file] += QStringLiteral("\n#include \"%1\"\n").arg(include);
        const QList<QStringList> found = loops::unitLoops(loops::unitArrows(files));
        const bool caught = std::any_of(found.cbegin(), found.cend(), [&](const QStringList &l) {
            return l.contains(loops::unitOf(file)) && l.contains(loops::unitOf(named));
        });
        QVERIFY2(caught, qPrintable(shown(found)));
    }

    // Small trees: what is a loop and what is not.
    void plantedTrees_data()
    {
        QTest::addColumn<QStringList>("tree"); // path, text, path, text, ...
        QTest::addColumn<QString>("loops");    // shown(), empty when none

        QTest::newRow("two headers") << QStringList{"src/a/X.h", "#include \"a/Y.h\"", "src/a/Y.h",
                                                    "#include \"a/X.h\""}
                                     << "src/a/X <-> src/a/Y";
        // Through the bodies: the .h and the .cpp count as one unit.
        QTest::newRow("through a body") << QStringList{"src/a/X.h", "#include \"a/Y.h\"", "src/a/Y.cpp",
                                                       "#include \"a/Y.h\"\n#include \"a/X.h\"", "src/a/Y.h", ""}
                                        << "src/a/X <-> src/a/Y";
        QTest::newRow("a ring of three") << QStringList{"src/d/P.cpp", "#include \"d/M.h\"", "src/d/P.h", "",
                                                        "src/d/M.cpp", "#include \"d/S.h\"", "src/d/M.h", "",
                                                        "src/d/S.h", "#include \"d/P.h\""}
                                         << "src/d/M <-> src/d/P <-> src/d/S";
        QTest::newRow("a file beside it, named bare")
            << QStringList{"src/a/X.h", "  #  include \"Y.h\"", "src/a/Y.cpp", "#include \"a/X.h\"", "src/a/Y.h", ""}
            << "src/a/X <-> src/a/Y";
        // Not loops.
        QTest::newRow("a body including its header")
            << QStringList{"src/a/X.cpp", "#include \"a/X.h\"", "src/a/X.h", ""} << "";
        QTest::newRow("registration above its windows")
            << QStringList{"src/a/Forms.cpp", "#include \"a/W1.h\"\n#include \"a/W2.h\"", "src/a/W1.h",
                           "#include \"a/Base.h\"", "src/a/W2.h", "#include \"a/Base.h\"", "src/a/Base.cpp",
                           "#include \"a/Base.h\"", "src/a/Base.h", ""}
            << "";
        QTest::newRow("a commented include") << QStringList{"src/a/X.h", "#include \"a/Y.h\"", "src/a/Y.h",
                                                            "// #include \"a/X.h\""}
                                             << "";
        QTest::newRow("a namesake in another folder")
            << QStringList{"src/a/X.h", "#include \"b/X.h\"", "src/b/X.cpp", "#include \"b/X.h\"", "src/b/X.h", ""}
            << "";
    }

    void plantedTrees()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, loops);
        QHash<QString, QString> files;
        for (int i = 0; i + 1 < tree.size(); i += 2)
            files.insert(tree.at(i), tree.at(i + 1));
        QCOMPARE(shown(loops::unitLoops(loops::unitArrows(files))), loops);
    }
};

QTEST_GUILESS_MAIN(TestUnitLoops)
#include "test_unit_loops.moc"
