// The one writer of the files a user names: what it writes, what it
// replaces and with which mode, what it refuses, and that a refusal or a
// failure leaves the target as it was and nothing of the attempt behind.
// (Its races with a name swapped meanwhile: tests/platform/forms/test_writer_races.)

#include "server/FileWriter.h"
#include "server/core/DatabaseFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes, int mode = 0644)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// FOLDER made AGESECONDS old (0: left as it is) and opened, locked as its
// writer locks it when HELD: the descriptor, -1 when any step failed.
int agedAndOpened(const QString &folder, int ageSeconds, bool held)
{
    if (ageSeconds > 0) {
        const timespec then[2] = {{::time(nullptr) - ageSeconds, 0}, {::time(nullptr) - ageSeconds, 0}};
        if (::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), then, 0) != 0)
            return -1;
    }
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0 && held && ::flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

class TestFileWriter : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // What an attempt left beside its target: a temporary file or folder.
    QStringList leftOver() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot)
            .filter(QRegularExpression(QStringLiteral("^\\.")));
    }

private slots:
    void initTestCase() { ::umask(022); }
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        put(path("zeva.db"), "the database");
    }

    // Each case: what lies at the target first, the options, the outcome
    // ("" written, else a part of the message) and what the target then
    // holds (its mode, -1 when it is left as it was).
    void writes_data()
    {
        QTest::addColumn<QString>("there");
        QTest::addColumn<bool>("ownerOnly");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("mode");
        // A new file: 0666 less the umask (022), or owner-only.
        QTest::newRow("new") << "" << false << true << "" << 0644;
        QTest::newRow("new, owner only") << "" << true << true << "" << 0600;
        // A file there is replaced whole; it keeps its mode unless owner-only.
        QTest::newRow("replaced, keeps its mode") << "file 0640" << false << true << "" << 0640;
        QTest::newRow("replaced, owner only") << "file 0664" << true << true << "" << 0600;
        QTest::newRow("there, not to be replaced") << "file 0644" << false << false << "exists already" << -1;
        QTest::newRow("a folder") << "folder" << false << true << "is a folder" << -1;
        QTest::newRow("a missing folder") << "no folder" << false << true
                                          << "Cannot write the file " + path("gone/out.txt") << -1;
        // The database's files, however named.
        QTest::newRow("the database") << "database" << false << true << "is the program's database" << -1;
        QTest::newRow("its journal, not there yet") << "journal" << false << true << "is the program's database" << -1;
        // The empty file whose locks tell a run that a writer waits.
        QTest::newRow("its wait file, not there yet") << "wait" << false << true << "is the program's database" << -1;
        QTest::newRow("its wait file") << "wait, there" << false << true << "is the program's database" << -1;
        QTest::newRow("a link to it") << "link to the database" << false << true << "is the program's database" << -1;
        QTest::newRow("a second name of it") << "second name" << false << true << "is the program's database" << -1;
    }
    void writes()
    {
        QFETCH(QString, there);
        QFETCH(bool, ownerOnly);
        QFETCH(bool, replace);
        QFETCH(QString, outcome);
        QFETCH(int, mode);
        QString target = path("out.txt");
        if (there.startsWith(QLatin1String("file ")))
            put(target, "older", there.mid(5).toInt(nullptr, 8));
        else if (there == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(target));
        else if (there == QLatin1String("no folder"))
            target = path("gone/out.txt");
        else if (there == QLatin1String("database"))
            target = path("zeva.db");
        else if (there == QLatin1String("journal"))
            target = path("zeva.db-journal");
        else if (there.startsWith(QLatin1String("wait")))
            target = path("zeva.db-wait");
        if (there == QLatin1String("wait, there"))
            put(target, "");
        else if (there == QLatin1String("link to the database"))
            QCOMPARE(::symlink("zeva.db", QFile::encodeName(target).constData()), 0);
        else if (there == QLatin1String("second name"))
            QCOMPARE(::link(QFile::encodeName(path("zeva.db")).constData(), QFile::encodeName(target).constData()), 0);
        const QByteArray before = contents(target);
        const int modeBefore = modeOf(target);
        QString message;
        try {
            srv::writeFile(target, "new", {.ownerOnly = ownerOnly, .replace = replace, .database = path("zeva.db")});
        } catch (const srv::FileError &e) {
            message = e.message();
        }
        if (outcome.isEmpty()) {
            QCOMPARE(message, QString());
            QCOMPARE(contents(target), QByteArray("new"));
            QCOMPARE(modeOf(target), mode);
        } else {
            QVERIFY2(message.contains(outcome), qPrintable(message));
            QCOMPARE(contents(target), before);
            QCOMPARE(modeOf(target), modeBefore);
        }
        QCOMPARE(contents(path("zeva.db")), QByteArray("the database"));
        // Nothing of the attempt is left.
        QCOMPARE(leftOver(), QStringList());
    }

    // A link the user keeps to a file of theirs is written through: the
    // link stays, the file it leads to gets the bytes.
    void linkToAFileFollowed()
    {
        put(path("real.txt"), "older");
        QCOMPARE(::symlink("real.txt", QFile::encodeName(path("out.txt")).constData()), 0);
        srv::writeFile(path("out.txt"), "new");
        QVERIFY(QFileInfo(path("out.txt")).isSymLink());
        QCOMPARE(contents(path("real.txt")), QByteArray("new"));
    }

    // What happens to the target's name between the writer's opening and
    // its commit is looked at again: a link put there (to anything) is
    // refused, a file put there is replaced (not written into), and a
    // writer given up leaves nothing.
    void nameChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("a link to the database") << "link to the database" << "is the program's database";
        QTest::newRow("a link to another file") << "link to a file" << "was made a link while it was written";
        QTest::newRow("a second name of the database") << "second name" << "is the program's database";
        QTest::newRow("a file") << "file" << "";
        QTest::newRow("the writer given up") << "give up" << "given up";
    }
    void nameChangedMeanwhile()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, outcome);
        put(path("other.txt"), "other");
        const QString target = path("out.txt");
        const QByteArray name = QFile::encodeName(target);
        QString message;
        try {
            srv::FileWriter out(target, {.database = path("zeva.db")});
            out.write("new");
            if (meanwhile == QLatin1String("link to the database"))
                QCOMPARE(::symlink("zeva.db", name.constData()), 0);
            else if (meanwhile == QLatin1String("link to a file"))
                QCOMPARE(::symlink("other.txt", name.constData()), 0);
            else if (meanwhile == QLatin1String("second name"))
                QCOMPARE(::link(QFile::encodeName(path("zeva.db")).constData(), name.constData()), 0);
            else if (meanwhile == QLatin1String("file"))
                QCOMPARE(::link(QFile::encodeName(path("other.txt")).constData(), name.constData()), 0);
            else
                throw srv::FileError(QStringLiteral("given up"));
            out.commit();
        } catch (const srv::FileError &e) {
            message = e.message();
        }
        QVERIFY2(outcome.isEmpty() ? message.isEmpty() : message.contains(outcome), qPrintable(message));
        QCOMPARE(contents(path("zeva.db")), QByteArray("the database"));
        QCOMPARE(contents(path("other.txt")), QByteArray("other"));
        if (meanwhile == QLatin1String("file"))
            QCOMPARE(contents(target), QByteArray("new"));
        QCOMPARE(leftOver(), QStringList());
    }

    // The name is looked at again at commit, not only the file there: a
    // target that became a database's -journal meanwhile (the database
    // beside it opened after the writer started; its journal does not
    // exist yet) is refused, and nothing is written under that name.
    void nameBecameADatabasesJournal()
    {
        const QString target = path("books.db-journal");
        QString message;
        try {
            srv::FileWriter out(target, {.database = path("zeva.db")});
            out.write("new");
            srv::files::addOpenDatabase({path("books.db"), path("books.db-wal"), {}, {}});
            out.commit();
        } catch (const srv::FileError &e) {
            message = e.message();
        }
        srv::files::removeOpenDatabase(path("books.db"));
        QVERIFY2(message.contains(QLatin1String("is the program's database")), qPrintable(message));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(leftOver(), QStringList());
    }

    // A library that writes only to a name gets a file of its own in a
    // folder of its own; what it leaves there is checked and put in place.
    void scratchForALibrary_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("writes the file") << "writes" << "";
        QTest::newRow("writes a file of its own and renames it there") << "renames" << "";
        QTest::newRow("leaves a link to the database there") << "link" << "is the program's database";
        QTest::newRow("leaves nothing there") << "removes" << "Cannot write the file";
    }
    void scratchForALibrary()
    {
        QFETCH(QString, library);
        QFETCH(QString, outcome);
        const QString target = path("book.xlsx");
        QString message;
        try {
            srv::FileWriter out(target, {.database = path("zeva.db")});
            const QString scratch = out.scratchName();
            QVERIFY(QFileInfo(scratch).absolutePath() != QFileInfo(target).absolutePath());
            QCOMPARE(modeOf(QFileInfo(scratch).absolutePath()), 0700);
            if (library == QLatin1String("writes")) {
                put(scratch, "workbook");
            } else if (library == QLatin1String("renames")) {
                put(scratch + QStringLiteral(".tmp"), "workbook");
                QVERIFY(QFile::remove(scratch));
                QVERIFY(QFile::rename(scratch + QStringLiteral(".tmp"), scratch));
            } else if (library == QLatin1String("link")) {
                QVERIFY(QFile::remove(scratch));
                QCOMPARE(::symlink(QFile::encodeName(path("zeva.db")).constData(),
                                   QFile::encodeName(scratch).constData()),
                         0);
            } else {
                QVERIFY(QFile::remove(scratch));
            }
            out.commit();
        } catch (const srv::FileError &e) {
            message = e.message();
        }
        QVERIFY2(outcome.isEmpty() ? message.isEmpty() : message.contains(outcome), qPrintable(message));
        QCOMPARE(contents(target), outcome.isEmpty() ? QByteArray("workbook") : QByteArray("<missing>"));
        QCOMPARE(contents(path("zeva.db")), QByteArray("the database"));
        QCOMPARE(leftOver(), QStringList());
    }

    // A writer killed while it wrote (a backup of tens of MB through its
    // library, an export through its own descriptor) left its scratch
    // folder; the next writer of the same name removes it, whichever way
    // either writes, but not one another writer still holds (its lock),
    // nor the scratch of another name.
    // A folder still being made (".making-") is unlocked until its writer
    // locks it and gives it its name: left alone unless it is old enough
    // that its writer was killed meanwhile.
    // "killed": a child process opens a writer, writes half its file
    // through the descriptor and is killed (SIGKILL: nothing of its own
    // runs); what it leaves is a scratch folder holding the half.
    void scratchLeftByAKilledWriter_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("otherName");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("byDevice"); // the next writer writes through device(), not a name
        QTest::addColumn<QStringList>("stays");
        QTest::newRow("left by a killed writer") << false << QString() << "scratch" << 0 << false << QStringList();
        QTest::newRow("another writer's, still at work")
            << true << QString() << "scratch" << 0 << false << QStringList{".book.db.scratch-other"};
        QTest::newRow("another name's") << false << QStringLiteral("other.db") << "scratch" << 0 << false
                                        << QStringList{".other.db.scratch-other"};
        QTest::newRow("being made, not yet locked")
            << false << QString() << "making" << 0 << false << QStringList{".book.db.making-other"};
        QTest::newRow("being made when its writer was killed") << false << QString() << "making" << 600 << false
                                                               << QStringList();
        QTest::newRow("left by a killed writer, the next writing its own bytes")
            << false << QString() << "scratch" << 0 << true << QStringList();
        QTest::newRow("another writer's, still at work, the next writing its own bytes")
            << true << QString() << "scratch" << 0 << true << QStringList{".book.db.scratch-other"};
        QTest::newRow("a writer killed writing its own bytes, the next too")
            << false << QString() << "killed" << 0 << true << QStringList();
        QTest::newRow("a writer killed writing its own bytes, the next through a name")
            << false << QString() << "killed" << 0 << false << QStringList();
    }
    void scratchLeftByAKilledWriter()
    {
        QFETCH(bool, held);
        QFETCH(QString, otherName);
        QFETCH(QString, kind);
        QFETCH(int, ageSeconds);
        QFETCH(bool, byDevice);
        QFETCH(QStringList, stays);
        const QString name = otherName.isEmpty() ? QStringLiteral("book.db") : otherName;
        int lock = -1;
        if (kind == u"killed") {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                try {
                    srv::FileWriter out(path(name), {.database = path("zeva.db")});
                    out.write("half a copy");
                    out.device().flush();
                    ::kill(::getpid(), SIGKILL); // while the writer lives
                } catch (...) {
                }
                ::_exit(1);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            // What the killed writer left: its scratch folder, the half in it.
            const QStringList left = leftOver();
            QCOMPARE(left.size(), 1);
            QVERIFY2(left.front().startsWith(QStringLiteral(".book.db.scratch-")), qPrintable(left.front()));
            QCOMPARE(contents(path(left.front() + QStringLiteral("/book.db"))), QByteArray("half a copy"));
            QVERIFY(!QFileInfo::exists(path(name)));
        } else {
            const QString left = path(QLatin1Char('.') + name + QLatin1Char('.') + kind + QStringLiteral("-other"));
            QVERIFY(QDir().mkdir(left));
            if (kind == u"scratch")
                put(left + QLatin1Char('/') + name, "half a copy");
            lock = agedAndOpened(left, ageSeconds, held);
            QVERIFY(lock >= 0);
        }
        {
            srv::FileWriter out(path("book.db"), {.database = path("zeva.db")});
            if (byDevice)
                out.write("the copy");
            else
                put(out.scratchName(), "the copy");
            out.commit();
        }
        if (lock >= 0)
            ::close(lock);
        QCOMPARE(contents(path("book.db")), QByteArray("the copy"));
        QCOMPARE(leftOver(), stays);
    }

    // A writer that clears every name's leftovers (the backup: named by the
    // day, the killed one's name never comes again) removes another name's
    // scratch folder only when it is plainly a writer's: this user's, made
    // 0700, nobody's now (unlocked; one being made old enough) and holding
    // nothing but plain files of its name. Anything else there stays.
    void otherNamesLeftovers_data()
    {
        QTest::addColumn<QString>("folder"); // made beside the target
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("holds");  // "file", "two files", "subfolder", "other file", "link", "" (empty)
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a killed backup of the day before")
            << ".zeva-backup-1.db.scratch-k3x9" << 0700 << "file" << false << 0 << true;
        QTest::newRow("its copy and its library's journal")
            << ".zeva-backup-1.db.scratch-k3x9" << 0700 << "two files" << false << 0 << true;
        QTest::newRow("another writer's, still at work")
            << ".zeva-backup-1.db.scratch-k3x9" << 0700 << "file" << true << 0 << false;
        QTest::newRow("holding a folder") << ".zeva-backup-1.db.scratch-k3x9" << 0700 << "subfolder" << false << 0 << false;
        QTest::newRow("holding a file of another name")
            << ".zeva-backup-1.db.scratch-k3x9" << 0700 << "other file" << false << 0 << false;
        QTest::newRow("holding a link") << ".zeva-backup-1.db.scratch-k3x9" << 0700 << "link" << false << 0 << false;
        QTest::newRow("not made as a writer makes it")
            << ".zeva-backup-1.db.scratch-k3x9" << 0755 << "file" << false << 0 << false;
        QTest::newRow("no writer's name: capitals") << ".zeva-backup-1.db.scratch-K3X9" << 0700 << "file" << false << 0
                                                    << false;
        QTest::newRow("no writer's name: nothing after") << ".zeva-backup-1.db.scratch-" << 0700 << "file" << false << 0
                                                         << false;
        QTest::newRow("no writer's name: not hidden") << "zeva-backup-1.db.scratch-k3x9" << 0700 << "file" << false << 0
                                                      << false;
        QTest::newRow("being made") << ".zeva-backup-1.db.making-k3x9" << 0700 << "" << false << 0 << false;
        QTest::newRow("being made when its writer was killed")
            << ".zeva-backup-1.db.making-k3x9" << 0700 << "" << false << 600 << true;
    }
    void otherNamesLeftovers()
    {
        QFETCH(QString, folder);
        QFETCH(int, mode);
        QFETCH(QString, holds);
        QFETCH(bool, held);
        QFETCH(int, ageSeconds);
        QFETCH(bool, removed);
        const QString left = path(folder);
        QVERIFY(QDir().mkdir(left));
        const QString copy = left + QStringLiteral("/zeva-backup-1.db");
        if (holds == u"file" || holds == u"two files")
            put(copy, "half a copy");
        if (holds == u"two files")
            put(copy + QStringLiteral("-journal"), "its journal");
        if (holds == u"subfolder")
            QVERIFY(QDir().mkdir(copy));
        if (holds == u"other file")
            put(left + QStringLiteral("/notes.txt"), "the user's notes");
        if (holds == u"link")
            QVERIFY(QFile::link(path("zeva.db"), copy));
        QCOMPARE(::chmod(QFile::encodeName(left).constData(), mode_t(mode)), 0);
        const int lock = agedAndOpened(left, ageSeconds, held);
        QVERIFY(lock >= 0);
        for (const bool everyName : {false, true}) {
            srv::FileWriter out(path("zeva-backup-2.db"), {.replace = true, .database = path("zeva.db"),
                                                           .clearEveryName = everyName});
            put(out.scratchName(), "the copy");
            out.commit();
            // Left alone by a writer that clears only its own name's.
            if (!everyName)
                QCOMPARE(leftOver(), QStringList{folder}.filter(QRegularExpression(QStringLiteral("^\\."))));
        }
        ::close(lock);
        QCOMPARE(contents(path("zeva-backup-2.db")), QByteArray("the copy"));
        QCOMPARE(contents(path("zeva.db")), QByteArray("the database"));
        QCOMPARE(QFileInfo::exists(left), !removed);
        if (!removed && holds == u"other file")
            QCOMPARE(contents(left + QStringLiteral("/notes.txt")), QByteArray("the user's notes"));
    }

    // Two writers of the same name at once, each sweeping what it takes for
    // a killed writer's scratch when it starts: neither may take the other's
    // folder, whatever moment the other is at (made, locked, removed).
    // Before, a folder made under its scratch name and locked a moment later,
    // or unlocked a moment before it was removed, was swept away in use.
    void twoWritersOfOneName()
    {
        std::atomic<int> failed{0};
        auto writer = [&](const QByteArray &text) {
            for (int i = 0; i < 300; ++i) {
                try {
                    srv::FileWriter out(path("book.db"), {.database = path("zeva.db")});
                    QFile f(out.scratchName());
                    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush()) {
                        ++failed;
                        continue;
                    }
                    f.close();
                    out.commit();
                } catch (const srv::FileError &) {
                    ++failed;
                }
            }
        };
        std::thread first(writer, QByteArray("first"));
        std::thread second(writer, QByteArray("second"));
        first.join();
        second.join();
        QCOMPARE(failed.load(), 0);
        QVERIFY(contents(path("book.db")) == "first" || contents(path("book.db")) == "second");
        QCOMPARE(leftOver(), QStringList());
        QCOMPARE(contents(path("zeva.db")), QByteArray("the database"));
    }
};

QTEST_MAIN(TestFileWriter)
#include "test_file_writer.moc"
