// The how-to and the architecture page name the files to touch, the
// functions and rows to reach for, and where each lives ("`MenuTree`
// (`src/program/commands/MainMenu.cpp`)"). A file moved or a name removed
// leaves a page that sends the next engineer to nothing, so the pages are
// read against the tree: every path the how-to names exists, every name in
// code form is found in the code, and a name set beside a file is in it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

using QRE = QRegularExpression;

QString sourceDir() { return QStringLiteral(ZEVA_SOURCE_DIR); }

QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The tree as the pages see it: its files (relative to the root) and the
// words of its code.
struct Tree {
    QStringList files;
    QSet<QString> fileSet, dirs, words;

    static const Tree &get()
    {
        static const Tree tree = [] {
            Tree t;
            const QDir root(sourceDir());
            static const QRE word(QStringLiteral("[A-Za-z_]\\w*"));
            for (const QString &top : {QStringLiteral("src"), QStringLiteral("server"), QStringLiteral("tests"),
                                       QStringLiteral("cmake"), QStringLiteral("scripts"), QStringLiteral("tools"),
                                       QStringLiteral("bench"), QStringLiteral("reports"), QStringLiteral("docs"),
                                       QStringLiteral("dist")}) {
                QDirIterator it(root.filePath(top), QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString rel = root.relativeFilePath(it.next());
                    t.files << rel;
                    t.fileSet.insert(rel);
                    for (QString d = rel; d.contains(QLatin1Char('/'));) {
                        d = d.left(d.lastIndexOf(QLatin1Char('/')));
                        t.dirs.insert(d);
                    }
                    // This scanner's own planted names are no code; the
                    // pages and the golden outputs are no code either.
                    if (rel.startsWith(QLatin1String("tests/docs/")) || rel.startsWith(QLatin1String("docs/"))
                        || rel.endsWith(QLatin1String(".csv")))
                        continue;
                    auto m = word.globalMatch(readFile(root.filePath(rel)));
                    while (m.hasNext())
                        t.words.insert(m.next().captured());
                }
            }
            for (const QString &f : {QStringLiteral("CMakeLists.txt"), QStringLiteral("CMakePresets.json")}) {
                t.files << f;
                t.fileSet.insert(f);
                auto m = word.globalMatch(readFile(root.filePath(f)));
                while (m.hasNext())
                    t.words.insert(m.next().captured());
            }
            return t;
        }();
        return tree;
    }

    // PATH as a page writes it: from the root, from src/ or server/ (the
    // include roots), from server/procs/ (the store's own headers), or a
    // file name found in one place only.
    QString resolve(const QString &path) const
    {
        const QString p = path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
        for (const QString &base : {QString(), QStringLiteral("src/"), QStringLiteral("server/"),
                                    QStringLiteral("server/procs/"), QStringLiteral("docs/")}) {
            if (fileSet.contains(base + p) || dirs.contains(base + p))
                return base + p;
        }
        QStringList found;
        for (const QString &f : files)
            if (f.endsWith(QLatin1Char('/') + p))
                found << f;
        return found.size() == 1 ? found.first() : QString();
    }
};

// A name in code form: an identifier, maybe qualified, maybe with "()".
const QRE &nameForm()
{
    static const QRE re(QStringLiteral("^([A-Za-z_]\\w*::)*([A-Za-z_]\\w*)(\\(\\))?$"));
    return re;
}

// A file path in code form: a folder and a name, or a file with its kind.
bool isPath(const QString &t)
{
    static const QRE form(QStringLiteral("^[\\w./-]+$"));
    static const QRE kind(QStringLiteral("\\.(h|cpp|md|sql|rpt|csv|cmake|py|sh|txt|json)$"));
    return form.match(t).hasMatch() && (t.contains(QLatin1Char('/')) || kind.match(t).hasMatch())
        && !t.startsWith(QLatin1Char('.')) && t != QLatin1String("/") && !t.contains(QLatin1String("..."));
}

// Names of the outside world a page may set in code form: Qt's classes,
// the standard library's, the C library's and plain words in lower case.
bool isOutsideName(const QString &qualified, const QString &name)
{
    static const QRE qt(QStringLiteral("^Q[A-Z]\\w*$"));
    static const QRE lower(QStringLiteral("^[a-z]+$"));
    return qualified.startsWith(QLatin1String("std::")) || qt.match(name).hasMatch() || lower.match(name).hasMatch();
}

bool fileNames(const Tree &tree, const QString &file, const QString &name)
{
    // An include line names a header, not what is in the file.
    QString text = readFile(QDir(sourceDir()).filePath(file));
    static const QRE include(QStringLiteral("^\\s*#\\s*include[^\\n]*$"), QRE::MultilineOption);
    text.remove(include);
    const QRE word(QStringLiteral("\\b%1\\b").arg(QRE::escape(name)));
    if (word.match(text).hasMatch())
        return true;
    // A test or a target named beside its source is registered in the
    // folder's CMakeLists.txt.
    const QString lists = file.left(file.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("CMakeLists.txt");
    return tree.fileSet.contains(lists) && word.match(readFile(QDir(sourceDir()).filePath(lists))).hasMatch();
}

// What a page sends the reader to that is not there. PATHS: whether the
// page's paths are checked (the how-to names whole paths; the architecture
// page also writes them short, "forms/Controls", which a reader takes in
// context).
QStringList problems(const QString &page, bool paths)
{
    const Tree &tree = Tree::get();
    QStringList out;
    static const QRE code(QStringLiteral("`([^`\\n]+)`"));
    auto m = code.globalMatch(page);
    while (m.hasNext()) {
        const QString t = m.next().captured(1).trimmed();
        if (t.contains(QLatin1Char('<')) || t.contains(QLatin1Char('*')))
            continue; // a pattern: "tests/<subsystem>/test_<name>.cpp"
        if (paths && isPath(t)) {
            if (tree.resolve(t).isEmpty())
                out << QStringLiteral("no file %1").arg(t);
            continue;
        }
        const auto n = nameForm().match(t);
        if (!n.hasMatch() || isPath(t))
            continue;
        const QString name = n.captured(2);
        if (!isOutsideName(t, name) && !tree.words.contains(name))
            out << QStringLiteral("no name %1").arg(t);
    }
    // A name set beside the file that holds it: "`Name` (`path`".
    static const QRE beside(QStringLiteral("`([A-Za-z_][\\w:]*)(?:\\(\\))?`\\s*\\(`([\\w./-]+\\.(h|cpp|cmake))`"));
    auto b = beside.globalMatch(page);
    while (b.hasNext()) {
        const auto x = b.next();
        const QString name = x.captured(1).split(QStringLiteral("::")).last();
        const QString file = tree.resolve(x.captured(2));
        if (file.isEmpty())
            out << QStringLiteral("no file %1").arg(x.captured(2));
        else if (!fileNames(tree, file, name))
            out << QStringLiteral("%1 is not in %2").arg(x.captured(1), x.captured(2));
    }
    return out;
}

} // namespace

class TestDocReferences : public QObject {
    Q_OBJECT
private slots:
    // The pages as they stand send the reader to nothing missing.
    void pages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("paths");
        QTest::newRow("how to add") << QStringLiteral("docs/how-to-add.md") << true;
        QTest::newRow("architecture") << QStringLiteral("docs/architecture.md") << false;
    }
    void pages()
    {
        QFETCH(QString, page);
        QFETCH(bool, paths);
        const QString text = readFile(QDir(sourceDir()).filePath(page));
        QVERIFY2(!text.isEmpty(), qPrintable(page));
        const QStringList found = problems(text, paths);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String("; "))));
    }

    // Planted lines: each kind of drift is found, and what is there passes.
    // The missing names are put together here so that this file does not
    // hold them in the tree's words.
    void planted_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("found");
        const QString gone = QStringLiteral("Gone") + QStringLiteral("Away");
        QTest::newRow("a file moved") << QStringLiteral("the menu in `src/program/frm%1.cpp`").arg(gone)
                                      << QStringLiteral("no file src/program/frm%1.cpp").arg(gone);
        QTest::newRow("a folder gone") << QStringLiteral("in `src/%1/`").arg(gone)
                                       << QStringLiteral("no file src/%1/").arg(gone);
        QTest::newRow("a rule removed") << QStringLiteral("the rules test's `lineFigures%1`").arg(gone)
                                        << QStringLiteral("no name lineFigures%1").arg(gone);
        QTest::newRow("a name beside the file it left")
            << QStringLiteral("the main window's `MenuTree` (`src/program/frmMain.cpp`)")
            << QStringLiteral("MenuTree is not in src/program/frmMain.cpp");
        QTest::newRow("a name beside its file")
            << QStringLiteral("the main window's `MenuTree` (`src/program/commands/MainMenu.cpp`)") << QString();
        QTest::newRow("a test beside its source")
            << QStringLiteral("`test_unit_loops` (`tests/layers/UnitLoops.cpp`)") << QString();
        QTest::newRow("a short path from an include root")
            << QStringLiteral("`platform/runtime/ProcCall.h`, `store/LineReads.h`, `LineMover.h`") << QString();
        QTest::newRow("a pattern and outside names")
            << QStringLiteral("`tests/<subsystem>/test_<name>.cpp`, `QSaveFile`, `std::optional`, `dev`")
            << QString();
    }
    void planted()
    {
        QFETCH(QString, line);
        QFETCH(QString, found);
        QCOMPARE(problems(line, true), found.isEmpty() ? QStringList() : QStringList{found});
    }
};

QTEST_GUILESS_MAIN(TestDocReferences)
#include "test_doc_references.moc"
