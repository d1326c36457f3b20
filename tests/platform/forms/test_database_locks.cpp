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

#include "fees/DisbursementReports.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/FileDialogs.h"
#include "tests/support/Testing.h"
#include "platform/forms/Ui.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/viewer/ReportPrinter.h"
#include "tests/platform/forms/DatabaseFileChecks.h"
#include "server/ProcRegistry.h"
#include "platform/runtime/ProcCall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTimer>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using dbfiles::countSeenByAnotherProcess;
using dbfiles::fileState;

namespace {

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

// Every way the program writes a file the user names, tried on PATH; the
// ways that wrote (or did not refuse) are returned.
QStringList writersNotRefusing(const QString &path)
{
    QStringList wrote;
    const report::Document doc;
    auto attempt = [&](const QString &name, const std::function<void()> &write) {
        try {
            write();
            wrote << name;
        } catch (const report::Error &e) {
            if (!e.message().contains(QLatin1String("is the program's database")))
                wrote << name + QStringLiteral(": ") + e.message();
        }
    };
    const struct {
        const char *name;
        report::ExportFormat format;
    } formats[] = {{"PDF", report::ExportFormat::Pdf},      {"CSV", report::ExportFormat::Csv},
                   {"Excel", report::ExportFormat::Xlsx},   {"Excel tabular", report::ExportFormat::XlsxTabular},
                   {"RTF", report::ExportFormat::Rtf},      {"text", report::ExportFormat::Text}};
    for (const auto &f : formats)
        attempt(QString::fromLatin1(f.name), [&] { report::exportFile(doc, path, f.format); });
    attempt(QStringLiteral("painted PDF"), [&] { report::exportPdfPainted(doc, path); });
    attempt(QStringLiteral("print to file"), [&] {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        report::printDocument(doc, printer);
    });
    {
        forms::ScriptedUi ui;
        ui.answerFile(path);
        if (!forms::saveFileName(QStringLiteral("All files (*)|*")).isEmpty() || ui.messages().size() != 1)
            wrote << QStringLiteral("save dialog");
    }
    return wrote;
}

} // namespace

using forms::Answer;

class TestDatabaseLocks : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;

    QString folder() const { return m_dir->path(); }
    void write(const QString &code)
    {
        SharedConnection().execute(
            db::HandWritten(QStringLiteral("INSERT INTO Billing..tbZevaDepartment (code, Description) VALUES ('%1', 'WARD')").arg(code)));
    }

private slots:
    void initTestCase()
    {
        srv::registerProcedure(QStringLiteral("Billing"), QStringLiteral("zz_AddDepartment"), 1, 1,
                               [](srv::ProcContext &ctx, const QVariantList &args) {
                                   ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaDepartment (code, Description) "
                                                           "VALUES (?, 'WARD')"),
                                            {args.front()});
                               }, srv::ProcAccess::Writes);
    }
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

    // A link to the database or its log is no way round the refusal: a
    // symbolic link (a chain of them, or one whose folder is a link) and a
    // hard link are refused as the target of every export format, print to
    // file, the save dialog and the bank's remittance file, and the
    // database's files are left as they were.
    void linksToTheDatabaseRefused_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("to");
        QTest::newRow("symbolic link to the database") << "symbolic" << "zeva.db";
        QTest::newRow("symbolic link to its log") << "symbolic" << "zeva.db-wal";
        QTest::newRow("symbolic link to its shared memory") << "symbolic" << "zeva.db-shm";
        QTest::newRow("chain of links to the database") << "chain" << "zeva.db";
        QTest::newRow("link to a rollback journal not there yet") << "symbolic" << "zeva.db-journal";
        QTest::newRow("chain of links to a rollback journal not there yet") << "chain" << "zeva.db-journal";
        QTest::newRow("link through a linked folder") << "folder" << "zeva.db";
        QTest::newRow("hard link to the database") << "hard" << "zeva.db";
        QTest::newRow("hard link to its log") << "hard" << "zeva.db-wal";
    }
    void linksToTheDatabaseRefused()
    {
        QFETCH(QString, link);
        QFETCH(QString, to);
        const QString target = QDir(folder()).filePath(to);
        QVERIFY(QDir(folder()).mkpath(QStringLiteral("other")));
        const QString other = QDir(folder()).filePath(QStringLiteral("other"));
        // The bank's file has a fixed name in the folder the user picks.
        const QString path = QDir(other).filePath(QString::fromLatin1(disbreports::kRemittanceFile));
        const QByteArray from = QFile::encodeName(path), onto = QFile::encodeName(target);
        if (link == QLatin1String("symbolic")) {
            QCOMPARE(::symlink(onto.constData(), from.constData()), 0);
        } else if (link == QLatin1String("chain")) {
            const QByteArray middle = QFile::encodeName(QDir(folder()).filePath(QStringLiteral("middle.pdf")));
            QCOMPARE(::symlink(onto.constData(), middle.constData()), 0);
            QCOMPARE(::symlink("../middle.pdf", from.constData()), 0); // relative, as a user makes it
        } else if (link == QLatin1String("hard")) {
            QCOMPARE(::link(onto.constData(), from.constData()), 0);
        } else { // other/PAYROLL.dat reached through a folder that is a link to the database's
            QVERIFY(QDir(other).removeRecursively());
            QCOMPARE(::symlink(QFile::encodeName(folder()).constData(), QFile::encodeName(other).constData()), 0);
            QCOMPARE(::symlink(onto.constData(), QFile::encodeName(QDir(folder()).filePath(
                                                         QString::fromLatin1(disbreports::kRemittanceFile))).constData()),
                     0);
        }
        const QStringList files{m_db, m_db + QStringLiteral("-wal"), m_db + QStringLiteral("-shm")};
        QStringList before;
        for (const QString &f : files)
            before << fileState(f);

        QCOMPARE(writersNotRefusing(path), QStringList());
        try {
            disbreports::writeFileSafely(other, QString::fromLatin1(disbreports::kRemittanceFile), "BANK");
            QFAIL("the bank's file was written over the database");
        } catch (const std::runtime_error &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("is the program's database")), e.what());
        }

        QStringList after;
        for (const QString &f : files)
            after << fileState(f);
        QCOMPARE(after, before);
        QVERIFY(QFileInfo(path).isSymLink() || link == QLatin1String("hard"));
        // The session goes on, and another process sees what it writes.
        write(QStringLiteral("B"));
        QCOMPARE(countSeenByAnotherProcess(m_db), QStringLiteral("2"));
    }

    // The database opened through a link (ZEVA_DATABASE names a link): that
    // name, the real file and the log beside the real file are refused; a
    // file beside them is written.
    void databaseOpenedThroughALink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the configured link") << "configured.db" << true;
        QTest::newRow("the real file") << "zeva.db" << true;
        QTest::newRow("the log beside the real file") << "zeva.db-wal" << true;
        QTest::newRow("a log beside the link, if one were made") << "configured.db-wal" << true;
        QTest::newRow("another file") << "report.pdf" << false;
    }
    void databaseOpenedThroughALink()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        const QString configured = QDir(folder()).filePath(QStringLiteral("configured.db"));
        QCOMPARE(::symlink("zeva.db", QFile::encodeName(configured).constData()), 0);
        SharedConnectionPtr() = db::Connection::open(configured);
        write(QStringLiteral("B"));
        const QString path = QDir(folder()).filePath(name);
        const QString before = fileState(m_db);
        const QStringList wrote = writersNotRefusing(path);
        if (refused) {
            QCOMPARE(wrote, QStringList());
            QCOMPARE(fileState(m_db), before);
        } else {
            QVERIFY2(wrote.size() == 9, qPrintable(wrote.join(QStringLiteral("; "))));
        }
        QCOMPARE(countSeenByAnotherProcess(m_db), QStringLiteral("2"));
    }

    // SQLite's locks gone (this process opened and closed the database
    // file), another process closes the database as if it were the last
    // user and removes the log: every save after that is refused, naming
    // what happened, instead of going into the removed file; a new session
    // of this process is refused too. Nothing reaches the database.
    void saveAfterTheLogWasRemovedRefused_data()
    {
        QTest::addColumn<QString>("save");
        QTest::newRow("a statement on its own") << "statement";
        QTest::newRow("a transaction") << "transaction";
        QTest::newRow("a procedure") << "procedure";
    }
    void saveAfterTheLogWasRemovedRefused()
    {
        QFETCH(QString, save);
        {
            QFile handle(m_db);
            QVERIFY(handle.open(QIODevice::ReadOnly));
        } // closed: the process's locks on the file are gone
        QCOMPARE(countSeenByAnotherProcess(m_db), QStringLiteral("1"));
        QVERIFY(!QFileInfo::exists(m_db + QStringLiteral("-wal"))); // it took itself for the last user

        auto &c = SharedConnection();
        QString message;
        try {
            if (save == QLatin1String("statement")) {
                write(QStringLiteral("B"));
            } else if (save == QLatin1String("transaction")) {
                c.transaction([&] {
                    write(QStringLiteral("B"));
                    write(QStringLiteral("C"));
                });
            } else {
                c.execute(ProcCall(QStringLiteral("Billing..zz_AddDepartment"), {QStringLiteral("B")}));
            }
        } catch (const std::exception &e) {
            message = QString::fromUtf8(e.what());
        }
        QVERIFY2(message.contains(QLatin1String("was removed or replaced by another program"))
                     && message.contains(QLatin1String("nothing was saved"))
                     && message.contains(QLatin1String("start it again")),
                 qPrintable(message));
        QVERIFY(!c.session().inTransaction());
        // Refused again, not written the second time either.
        QVERIFY_THROWS_EXCEPTION(std::exception, write(QStringLiteral("D")));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, srv::Session::open(m_db));
        QCOMPARE(countSeenByAnotherProcess(m_db), QStringLiteral("1"));
    }

    // "Print" with "Print to File" chosen: the file is checked by its name
    // before the dialog closes (Qt's own check opens it, and closing that
    // handle on the database drops the locks): the database's files are
    // refused with the program's message and the dialog stays; a file that
    // is there is replaced only when the user says so; the process keeps
    // its locks whatever was typed.
    void printDialogChecksTheFileByName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("there");  // what the name is before: "", "file", a link's target
        QTest::addColumn<int>("answer");     // to "overwrite?"
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a link to the database") << "statement.pdf" << "zeva.db" << int(Answer::Yes)
                                                << "is the program's database" << false;
        QTest::newRow("a link to its log") << "statement.pdf" << "zeva.db-wal" << int(Answer::Yes)
                                           << "is the program's database" << false;
        QTest::newRow("the database itself") << "zeva.db" << "" << int(Answer::Yes) << "is the program's database"
                                             << false;
        QTest::newRow("a file there, replaced") << "statement.pdf" << "file" << int(Answer::Yes)
                                                << "statement.pdf already exists.\nDo you want to overwrite it?" << true;
        QTest::newRow("a file there, kept") << "statement.pdf" << "file" << int(Answer::No)
                                            << "statement.pdf already exists.\nDo you want to overwrite it?" << false;
        QTest::newRow("a new file") << "statement.pdf" << "" << int(Answer::Yes) << "" << true;
    }
    void printDialogChecksTheFileByName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, there);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, accepted);
        const QString file = QDir(folder()).filePath(typed);
        if (there == QLatin1String("file")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("an older statement");
        } else if (!there.isEmpty()) {
            QCOMPARE(::symlink(QFile::encodeName(QDir(folder()).filePath(there)).constData(),
                               QFile::encodeName(file).constData()),
                     0);
        }
        const QString stateBefore = fileState(m_db) + fileState(m_db + QStringLiteral("-wal"));
        forms::ScriptedUi ui;
        if (there == QLatin1String("file"))
            ui.answer(Answer(answer));
        // Should a box of Qt's own come up, it is answered Yes and noted.
        QStringList qtBoxes;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    qtBoxes << box->text();
                    if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                        yes->click();
                    else
                        box->close();
                }
        });
        guard.start(20);
        QPrinter printer;
        const auto dlg = forms::newPrintDialog(printer, nullptr);
        dlg->show();
        auto *printers = dlg->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *buttons = dlg->findChild<QDialogButtonBox *>();
        QVERIFY(printers && edit && buttons);
        printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
        QVERIFY(edit->isEnabled());
        edit->setText(file);
        buttons->button(QDialogButtonBox::Ok)->click();
        guard.stop();
        QCOMPARE(qtBoxes, QStringList());
        QCOMPARE(ui.texts().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(ui.texts().first().contains(message), qPrintable(ui.texts().first()));
        QCOMPARE(dlg->result() == QDialog::Accepted, accepted);
        QCOMPARE(dlg->isVisible(), !accepted);
        if (accepted)
            QCOMPARE(printer.outputFileName(), file);
        dlg->close();
        QCOMPARE(fileState(m_db) + fileState(m_db + QStringLiteral("-wal")), stateBefore);
        QCOMPARE(countSeenByAnotherProcess(m_db), QStringLiteral("1"));
        QVERIFY(QFileInfo::exists(m_db + QStringLiteral("-wal")));
        if (there == QLatin1String("file")) { // the dialog wrote nothing to it
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("an older statement"));
        }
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
