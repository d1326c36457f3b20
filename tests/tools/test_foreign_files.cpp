// Another program's SQLite file named to each entry point (the program,
// every zevaadmin command, rptexport), each run as a process of its own as
// a user would run it: refused with a message, and the file, its size, its
// time and the files beside it are as they were. The files that matter are
// those SQLite itself would change on a read-write open: a file in WAL mode
// whose log still holds committed rows (its program stopped) would be
// checkpointed and its log deleted, a hot journal played back.

#include "server/Server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Refused = QStringLiteral("is not a database of this program");

// Runs SQL on a new connection to FILE in a child process that ends
// without closing it, as a program killed or crashed: what SQLite would
// tidy on close (a log to checkpoint, a journal to delete) stays.
bool leftByAStoppedProgram(const QString &file, const QByteArray &sql)
{
    const QByteArray name = QFile::encodeName(file);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        sqlite3 *db = nullptr;
        if (sqlite3_open(name.constData(), &db) != SQLITE_OK
            || sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(1);
        _exit(0);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every name in FOLDER with its size, modification time (to the
// nanosecond) and contents' hash.
QStringList snapshot(const QString &folder)
{
    QStringList lines;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                      QDir::Name)) {
        const QString path = QDir(folder).filePath(name);
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        QFile f(path);
        const QByteArray hash = f.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
            : QByteArray("unreadable");
        lines << QStringLiteral("%1 %2 bytes, %3.%4, %5")
                     .arg(name)
                     .arg(qint64(st.st_size))
                     .arg(qint64(st.st_mtim.tv_sec))
                     .arg(qint64(st.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'))
                     .arg(QString::fromLatin1(hash));
    }
    return lines;
}

struct Ran {
    int code = -1;
    QString out, err;
};

Ran run(const QString &program, const QStringList &args, const QByteArray &input,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted())
        return {};
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The program itself on FILE: it says the refusal on its standard error
// and in a box nobody closes here, so it is stopped once it has said it.
Ran runProgram(const QString &file)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEVA_DATABASE"), file);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZEVA_BINARY_DIR "/zeva"), {});
    if (!p.waitForStarted())
        return {};
    QByteArray err;
    QElapsedTimer t;
    t.start();
    while (!err.contains(Refused.toUtf8()) && t.elapsed() < 120000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(200);
        err += p.readAllStandardError();
    }
    p.kill();
    p.waitForFinished();
    err += p.readAllStandardError();
    return {err.contains(Refused.toUtf8()) ? 1 : -1, QString(), QString::fromUtf8(err)};
}

} // namespace

class TestForeignFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_ours; // a database of this program, the source of a copy onto the foreign file

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_ours = m_dir.filePath(QStringLiteral("ours.db"));
        srv::Session::open(m_ours);
    }

    // Kind of file x entry point. "copy onto" names the foreign file as the
    // copy's target, every other one as the database.
    void leftAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("says");
        const QList<QPair<QString, QString>> kinds{
            {QStringLiteral("rollback journal"), QStringLiteral("it holds tables of its own: contacts, notes")},
            {QStringLiteral("WAL, log holding rows"), QStringLiteral("holds changes not yet written into it")},
            {QStringLiteral("hot journal"), QStringLiteral("an unfinished write of another program waits in")},
            {QStringLiteral("empty file"), QStringLiteral("it is empty")},
        };
        const QStringList entries{QStringLiteral("program"), QStringLiteral("users"), QStringLiteral("password"),
                                  QStringLiteral("sql"), QStringLiteral("check"), QStringLiteral("backup"),
                                  QStringLiteral("copy"), QStringLiteral("copy onto"), QStringLiteral("rptexport"),
                                  QStringLiteral("transfer"), QStringLiteral("purge"), QStringLiteral("close"),
                                  QStringLiteral("recompute")};
        for (const auto &[kind, says] : kinds)
            for (const QString &entry : entries)
                QTest::addRow("%s, %s", qPrintable(kind), qPrintable(entry)) << kind << entry << says;
    }
    void leftAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, entry);
        QFETCH(QString, says);
        QTemporaryDir dir(m_dir.filePath(QStringLiteral("XXXXXX")));
        QTemporaryDir targets(m_dir.filePath(QStringLiteral("XXXXXX")));
        QVERIFY(dir.isValid() && targets.isValid());
        const QString file = dir.filePath(QStringLiteral("contacts.db"));
        const QByteArray tables = "CREATE TABLE contacts (id INTEGER PRIMARY KEY, name TEXT);"
                                  "CREATE TABLE notes (id INTEGER PRIMARY KEY, body BLOB);";
        // Rows enough to pass a page cache of one page: the journal then
        // holds pages the file has already been overwritten with.
        const QByteArray rows = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                "INSERT INTO notes (body) SELECT randomblob(600) FROM n;";
        if (kind == u"rollback journal") {
            QVERIFY(leftByAStoppedProgram(file, tables + rows));
        } else if (kind == u"WAL, log holding rows") {
            QVERIFY(leftByAStoppedProgram(file, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;" + tables + rows));
            QVERIFY(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
        } else if (kind == u"hot journal") {
            QVERIFY(leftByAStoppedProgram(file, tables));
            QVERIFY(leftByAStoppedProgram(file, "PRAGMA cache_size=1; BEGIN;" + rows));
            QVERIFY(QFileInfo(file + QStringLiteral("-journal")).size() > 0);
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Time stamps a rewrite within the same clock tick could not keep.
        QTest::qWait(20);
        const QStringList before = snapshot(dir.path());
        QVERIFY(!before.isEmpty());

        const QString admin = QStringLiteral(ZEVA_BINARY_DIR "/tools/zevaadmin/zevaadmin");
        const QString target = targets.filePath(QStringLiteral("target.db"));
        Ran r;
        if (entry == u"program") {
            r = runProgram(file);
        } else if (entry == u"password") {
            r = run(admin, {entry, file, QStringLiteral("1001")}, "a new password\n");
        } else if (entry == u"transfer") {
            r = run(admin, {entry, file, QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31")}, {});
        } else if (entry == u"purge") {
            r = run(admin, {entry, file, QStringLiteral("2024-03-31")}, {});
        } else if (entry == u"close" || entry == u"recompute") {
            r = run(admin, {entry, file, QStringLiteral("in"), QStringLiteral("2024-03-31")}, {});
        } else if (entry == u"sql") {
            r = run(admin, {entry, file}, "select 1 as x");
        } else if (entry == u"backup" || entry == u"copy") {
            r = run(admin, {entry, file, target}, {});
        } else if (entry == u"copy onto") {
            r = run(admin, {QStringLiteral("copy"), m_ours, file}, {});
        } else if (entry == u"rptexport") {
            const QString fixture = targets.filePath(QStringLiteral("fixture.sql"));
            QFile f(fixture);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("select 1 as x\n");
            f.close();
            r = run(QStringLiteral(ZEVA_BINARY_DIR "/tools/rptexport/rptexport"),
                    {QStringLiteral("--db"), file, QStringLiteral("--fixture"), fixture}, {});
            QVERIFY(f.remove());
        } else {
            r = run(admin, {entry, file}, {});
        }
        QVERIFY2(r.code != 0 && r.code != -1 && r.err.contains(Refused) && r.err.contains(says)
                     && r.err.contains(QLatin1String("left as it was")),
                 qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
        QCOMPARE(snapshot(dir.path()), before);
        QCOMPARE(QDir(targets.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestForeignFiles)
#include "test_foreign_files.moc"
