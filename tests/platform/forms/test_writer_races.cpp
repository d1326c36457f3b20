// Every file the program or zevaadmin writes where a user names it (each
// export format, print to file, the bank's file, the backup), written while
// another thread swaps the target's name, or its folder, with a link to the
// database as fast as it can (renameat2 RENAME_EXCHANGE). A writer that
// checks a name and then opens, truncates or renames onto it by name lands
// on the database now and then; the one writer never does. After each
// writer the database's bytes are what they were (sha256, read by another
// process: reading it here would drop this process's locks) and another
// process still finds this one holding it (the -wal outlives its close).
//
// And a file that is not the program's database, named as the database, is
// refused by every opener and left byte for byte as it was.

#include "fees/DisbursementReports.h"
#include "platform/db/SharedConnection.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/viewer/ReportPrinter.h"
#include "tests/platform/forms/DatabaseFileChecks.h"
#include "tests/support/Testing.h"

#include <QDirIterator>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace dbfiles;

// Exchanges two names over and over until it goes.
class Exchanger {
public:
    Exchanger(const QString &a, const QString &b) : m_a(QFile::encodeName(a)), m_b(QFile::encodeName(b))
    {
        m_thread = std::thread([this] {
            while (!m_stop.load(std::memory_order_relaxed))
                if (::renameat2(AT_FDCWD, m_a.constData(), AT_FDCWD, m_b.constData(), RENAME_EXCHANGE) == 0)
                    m_swaps.fetch_add(1, std::memory_order_relaxed);
        });
        while (m_swaps.load() < 2) // under way before the writer starts
            std::this_thread::yield();
    }
    ~Exchanger()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    QByteArray m_a, m_b;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_swaps{0};
    std::thread m_thread;
};

// One write of TARGET by WRITER: empty when written, else its message.
QString writeWith(const QString &writer, const QString &target, const QString &database)
{
    const report::Document doc;
    const struct {
        const char *name;
        report::ExportFormat format;
    } formats[] = {{"CSV export", report::ExportFormat::Csv},
                   {"text export", report::ExportFormat::Text},
                   {"rich text export", report::ExportFormat::Rtf},
                   {"PDF export", report::ExportFormat::Pdf},
                   {"Excel export", report::ExportFormat::Xlsx},
                   {"tabular Excel export", report::ExportFormat::XlsxTabular}};
    try {
        for (const auto &f : formats)
            if (writer == QLatin1String(f.name)) {
                report::exportFile(doc, target, f.format);
                return {};
            }
        if (writer == QLatin1String("painted PDF export")) {
            report::exportPdfPainted(doc, target);
        } else if (writer == QLatin1String("print to file")) {
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target);
            report::printDocument(doc, printer);
        } else if (writer == QLatin1String("bank's file")) {
            const QFileInfo at(target);
            disbreports::writeFileSafely(at.path(), at.fileName(), "BANK");
        } else if (writer == QLatin1String("zevaadmin backup")) {
            const Ran r = run(zevaadmin(), {QStringLiteral("backup"), database, target});
            return r.code == 0 ? QString() : r.err.trimmed();
        } else {
            return QStringLiteral("no writer ") + writer;
        }
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestWriterRaces : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    void write(const QString &code)
    {
        SharedConnection().execute(
            db::HandWritten(QStringLiteral("INSERT INTO Billing..tbZevaDepartment (code, Description) VALUES ('%1', 'WARD')").arg(code)));
    }

    // A fresh "race" folder for one attempt; the two names to exchange and
    // the target to write are returned.
    struct Setup {
        QString a, b, target;
    };
    Setup prepare(const QString &swap, const QString &name)
    {
        const QString race = path(QStringLiteral("race"));
        [&] { QVERIFY(QDir(race).removeRecursively()); }(); // never follows a link
        [&] { QVERIFY(QDir().mkpath(race)); }();
        const QString swapped = QDir(race).filePath(QStringLiteral("swap"));
        const QByteArray link = QFile::encodeName(swapped);
        if (swap == QLatin1String("folder")) {
            // race/out/NAME, and race/out exchanged with a link to the
            // database's folder, where NAME is the database or leads to it.
            const QString out = QDir(race).filePath(QStringLiteral("out"));
            QDir().mkpath(out);
            ::symlink(QFile::encodeName(m_dir->path()).constData(), link.constData());
            if (name != QLatin1String("zeva.db") && !QFileInfo(path(name)).isSymLink())
                ::symlink("zeva.db", QFile::encodeName(path(name)).constData());
            return {out, swapped, QDir(out).filePath(name)};
        }
        // race/NAME, a file of the user's, exchanged with a link to the
        // database (or its log) or with a second name of it.
        const QString target = QDir(race).filePath(name);
        QFile old(target);
        if (old.open(QIODevice::WriteOnly))
            old.write("an older export");
        old.close();
        if (swap == QLatin1String("link to the log"))
            ::symlink(QFile::encodeName(m_db + QStringLiteral("-wal")).constData(), link.constData());
        else if (swap == QLatin1String("second name"))
            ::link(QFile::encodeName(m_db).constData(), link.constData());
        else
            ::symlink(QFile::encodeName(m_db).constData(), link.constData());
        return {target, swapped, target};
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = path(QStringLiteral("zeva.db"));
        SharedConnectionPtr() = db::Connection::open(m_db);
        write(QStringLiteral("A"));
        QVERIFY(QFileInfo::exists(m_db + QStringLiteral("-wal")));
    }
    void cleanup()
    {
        SharedConnectionPtr().reset();
        m_dir.reset();
    }

    void everyWriterKeepsTheDatabase_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("swap");
        QTest::addColumn<QString>("name");
        const QStringList writers{"CSV export",   "text export",          "rich text export", "PDF export",
                                  "painted PDF export", "Excel export", "tabular Excel export", "print to file",
                                  "bank's file"};
        for (const QString &w : writers) {
            const QString name = w == QLatin1String("bank's file") ? QString::fromLatin1(disbreports::kRemittanceFile)
                                                                     : QStringLiteral("report.out");
            for (const char *swap : {"link to the database", "link to the log", "second name"})
                QTest::newRow(qPrintable(w + QStringLiteral(", name and ") + QLatin1String(swap)))
                    << w << QString::fromLatin1(swap) << name;
            QTest::newRow(qPrintable(w + QStringLiteral(", folder and a link to the database's")))
                << w << QStringLiteral("folder")
                << (w == QLatin1String("bank's file") ? name : QStringLiteral("zeva.db"));
        }
        // The backup never replaces a file, so its target is new: only its
        // folder can be swapped under it.
        QTest::newRow("zevaadmin backup, folder and a link to the database's")
            << "zevaadmin backup" << "folder" << "zeva.db";
    }
    void everyWriterKeepsTheDatabase()
    {
        QFETCH(QString, writer);
        QFETCH(QString, swap);
        QFETCH(QString, name);
        const QString log = m_db + QStringLiteral("-wal");
        const QString bytesBefore = sha256({m_db, log});
        const QString stateBefore = fileState(m_db) + QStringLiteral(" / ") + fileState(log);
        const int attempts = writer == QLatin1String("zevaadmin backup") ? 20 : 40;
        for (int i = 0; i < attempts; ++i) {
            const Setup s = prepare(swap, name);
            QString outcome;
            {
                Exchanger exchange(s.a, s.b);
                outcome = writeWith(writer, s.target, m_db);
            }
            // Written, refused, or failed with a message (a folder swapped
            // away under a library that writes to a name); the database's
            // files as they were whatever happened.
            QVERIFY2(outcome.isEmpty() || outcome.contains(QLatin1String("is the program's database"))
                         || outcome.contains(QLatin1String("was made a link while it was written"))
                         || outcome.contains(QLatin1String("exists already"))
                         || outcome.startsWith(QLatin1String("Cannot write"))
                         || outcome.startsWith(QLatin1String("The backup failed")),
                     qPrintable(QStringLiteral("attempt %1: %2").arg(i + 1).arg(outcome)));
            QCOMPARE(fileState(m_db) + QStringLiteral(" / ") + fileState(log), stateBefore);
        }
        // With nothing swapped, the writer writes.
        const Setup calm = prepare(swap, name);
        QCOMPARE(writeWith(writer, calm.target, m_db), QString());
        QVERIFY(QFileInfo(calm.target).isFile());
        QCOMPARE(sha256({m_db, log}), bytesBefore);
        // This process still holds the database: another one closing it
        // is not the last user and leaves the log, and sees what is saved.
        QCOMPARE(countSeenByAnotherProcess(m_db), QStringLiteral("1"));
        QVERIFY(QFileInfo::exists(log));
        write(QStringLiteral("B"));
        QCOMPARE(countSeenByAnotherProcess(m_db), QStringLiteral("2"));
        // Nothing of the attempts is left: no temporary file, no scratch folder.
        QStringList left;
        for (QDirIterator it(m_dir->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            if (const QString n = QFileInfo(it.next()).fileName(); n.startsWith(QLatin1Char('.')))
                left << n;
        QCOMPARE(left, QStringList());
    }

    // A file that is not the program's database, named as the database, is
    // refused by every opener (the program's connection, zevaadmin) with a
    // message and left byte for byte as it was; nothing is made beside it.
    void fileNotOursRefused_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("another program's SQLite database") << false;
        QTest::newRow("an empty file") << true;
    }
    void fileNotOursRefused()
    {
        QFETCH(bool, empty);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("notes.db"));
        if (empty) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db,
                                  "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                                  "INSERT INTO notes (body) VALUES ('keep me');",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            QCOMPARE(sqlite3_close(db), SQLITE_OK);
        }
        const QString before = sha256({file});
        const QStringList beside = QDir(dir.path()).entryList(QDir::Files);

        QString message;
        try {
            db::Connection::open(file);
        } catch (const std::exception &e) {
            message = QString::fromUtf8(e.what());
        }
        QVERIFY2(message.contains(QLatin1String("is not a database of this program")), qPrintable(message));
        const Ran r = run(zevaadmin(), {QStringLiteral("sql"), file}, "SELECT count(*) AS n FROM notes");
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("is not a database of this program")), qPrintable(r.err));
        QCOMPARE(sha256({file}), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), beside);
    }
};

QTEST_MAIN(TestWriterRaces)
#include "test_writer_races.moc"
