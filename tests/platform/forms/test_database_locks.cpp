// SQLite's locks on the database are POSIX record locks: when this process
// closes any other handle of the database file, or of its -wal or -shm
// file, every lock SQLite holds there is gone. The next process to close
// the database then takes itself for the last user, checkpoints and deletes
// the -wal and -shm files, and this process goes on writing into deleted
// files that nobody else reads. Qt's stock file dialogs read every file
// they list to tell its type; the program's must not.
//
// Each case: a session writes, one of the program's dialogs is shown on
// the database's folder and closed, zevaadmin (another process) reads and
// exits; the -wal must still be there and zevaadmin must see the session's
// next write.

#include "platform/db/SharedConnection.h"
#include "platform/forms/FileDialogs.h"
#include "platform/forms/Testing.h"
#include "platform/forms/Ui.h"

#include <QAbstractButton>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The rows of BILLING..tbZevaDepartment another process counts, or the
// failure it reports.
QString countSeenByAnotherProcess(const QString &database)
{
    QProcess p;
    p.start(QStringLiteral(ZEVA_BINARY_DIR "/tools/zevaadmin/zevaadmin"), {QStringLiteral("sql"), database});
    if (!p.waitForStarted())
        return QStringLiteral("<zevaadmin did not start>");
    p.write("SELECT count(*) AS n FROM Billing..tbZevaDepartment");
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (p.exitCode() != 0 || lines.isEmpty())
        return QStringLiteral("<failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return lines.last().trimmed();
}

// Lets a dialog list FOLDER as a user would see it: until its model has
// read the folder, then a while for the types and icons of the files.
void letItList(QWidget &dialog, const QString &folder)
{
    for (QFileSystemModel *model : dialog.findChildren<QFileSystemModel *>()) {
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        const QModelIndex at = model->index(folder);
        model->fetchMore(at);
        if (loaded.isEmpty())
            loaded.wait(3000);
        for (int r = 0; r < model->rowCount(at); ++r)
            model->type(model->index(r, 0, at)); // the "Type" column
    }
    QTest::qWait(500);
}

} // namespace

class TestDatabaseLocks : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;

    QString folder() const { return m_dir->path(); }
    void write(const QString &code)
    {
        SharedConnection().execute(
            QStringLiteral("INSERT INTO Billing..tbZevaDepartment (code, Description) VALUES ('%1', 'WARD')").arg(code));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = m_dir->filePath(QStringLiteral("zeva.db"));
        SharedConnectionPtr() = db::Connection::open(m_db);
        write(QStringLiteral("A"));
        QVERIFY(QFileInfo::exists(m_db + QStringLiteral("-wal")));
        QVERIFY(QFileInfo::exists(m_db + QStringLiteral("-shm")));
    }
    void cleanup()
    {
        SharedConnectionPtr().reset();
        m_dir.reset();
    }

    void dialogsLeaveTheLocks_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("save dialog") << "save";
        QTest::newRow("open dialog") << "open";
        QTest::newRow("print dialog, home folder beside the database") << "print";
    }
    void dialogsLeaveTheLocks()
    {
        QFETCH(QString, dialog);
        if (dialog == QLatin1String("print")) {
            // "Print to File" completes file names from the home folder.
            const QByteArray home = qgetenv("HOME");
            qputenv("HOME", QFile::encodeName(folder()));
            QPrinter printer;
            const auto dlg = forms::newPrintDialog(printer, nullptr);
            dlg->show();
            letItList(*dlg, folder());
            dlg->close();
            qputenv("HOME", home);
        } else {
            const auto dlg = forms::newFileDialog(
                nullptr, forms::FileRequest{QStringLiteral("Export"), QStringLiteral("All files (*)|*"), folder()},
                dialog == QLatin1String("save") ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dlg->setViewMode(QFileDialog::Detail);
            dlg->show();
            letItList(*dlg, folder());
            dlg->close();
        }
        QCOMPARE(countSeenByAnotherProcess(m_db), QStringLiteral("1"));
        // That process was not the last user: the log stays and is shared.
        QVERIFY(QFileInfo::exists(m_db + QStringLiteral("-wal")));
        write(QStringLiteral("B"));
        QCOMPARE(countSeenByAnotherProcess(m_db), QStringLiteral("2"));
    }

    // The database's files are never taken as an export's or a print's
    // target (writing one would destroy the database, reading it drops the
    // locks); any other file is.
    void databaseFilesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the database") << "zeva.db" << true;
        QTest::newRow("its log") << "zeva.db-wal" << true;
        QTest::newRow("its shared memory") << "zeva.db-shm" << true;
        QTest::newRow("its rollback journal") << "zeva.db-journal" << true;
        QTest::newRow("the database, spelt round about") << "sub/../zeva.db" << true;
        QTest::newRow("a file named after it") << "zeva.db.xlsx" << false;
        QTest::newRow("another file") << "Runner.xlsx" << false;
    }
    void databaseFilesRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        QVERIFY(QDir(folder()).mkpath(QStringLiteral("sub")));
        forms::ScriptedUi ui;
        const QString file = QDir(folder()).filePath(name);
        ui.answerFile(file);
        const QString chosen = forms::saveFileName(QStringLiteral("All files (*)|*"));
        QCOMPARE(chosen, refused ? QString() : file);
        QCOMPARE(ui.messages().size(), refused ? 1 : 0);
        if (refused)
            QVERIFY2(ui.messages().first().text.contains(QStringLiteral("is the program's database")),
                     qPrintable(ui.messages().first().text));
    }

    // The print dialog's "..." beside the file name asks through the
    // program's own save dialog (the one helper), not Qt's stock one.
    void printDialogBrowsesThroughTheHelper()
    {
        forms::ScriptedUi ui;
        const QString target = QDir(folder()).filePath(QStringLiteral("statement.pdf"));
        ui.answerFile(target);
        QPrinter printer;
        const auto dlg = forms::newPrintDialog(printer, nullptr);
        auto *browse = dlg->findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
        auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("filename"));
        QVERIFY(browse && edit);
        browse->click();
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().kind, QStringLiteral("save"));
        QCOMPARE(edit->text(), QDir::toNativeSeparators(target));
    }
};

QTEST_MAIN(TestDatabaseLocks)
#include "test_database_locks.moc"
