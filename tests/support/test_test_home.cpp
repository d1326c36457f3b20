// The test set-up itself: every test runs with HOME and the XDG folders in
// a temporary folder of its own (tests/support/own-home.sh), so what a test
// writes (an export into the documents folder, Qt's own settings file)
// never lands in the home of the user running the tests.

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

class TestTestHome : public QObject {
    Q_OBJECT

    static QString home() { return QFileInfo(qEnvironmentVariable("HOME")).canonicalFilePath(); }

    static bool inside(const QString &path, const QString &folder)
    {
        const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        return p == folder || p.startsWith(folder + QLatin1Char('/'));
    }

private slots:
    void homeIsATemporaryFolderOfItsOwn()
    {
        const QString h = home();
        QVERIFY2(!h.isEmpty() && QFileInfo(h).isDir(), qPrintable(h));
        QVERIFY2(inside(h, QFileInfo(QDir::tempPath()).canonicalFilePath()), qPrintable(h));
        QVERIFY2(QFileInfo(h).fileName().startsWith(QLatin1String("zeva-test-home.")), qPrintable(h));
        // Neither the account's home nor the HOME the suite was started with.
        if (const passwd *pw = ::getpwuid(::getuid()))
            QVERIFY(h != QFileInfo(QString::fromLocal8Bit(pw->pw_dir)).canonicalFilePath());
        const QString started = qEnvironmentVariable("ZEVA_TEST_REAL_HOME");
        QVERIFY(!started.isEmpty());
        QVERIFY(h != QFileInfo(started).canonicalFilePath());
    }

    // The database the user's log-in names (a shared installation exports
    // ZEVA_DATABASE for everyone) is not handed on: a test opening the
    // default database must not reach the hospital's.
    void userDatabaseNotHandedOn() { QVERIFY(!qEnvironmentVariableIsSet("ZEVA_DATABASE")); }

    // Each place Qt writes to lies inside it.
    void writableLocationsInsideIt_data()
    {
        QTest::addColumn<int>("location");
        QTest::newRow("home") << int(QStandardPaths::HomeLocation);
        QTest::newRow("documents") << int(QStandardPaths::DocumentsLocation);
        QTest::newRow("desktop") << int(QStandardPaths::DesktopLocation);
        QTest::newRow("downloads") << int(QStandardPaths::DownloadLocation);
        QTest::newRow("configuration") << int(QStandardPaths::GenericConfigLocation);
        QTest::newRow("application data") << int(QStandardPaths::AppDataLocation);
        QTest::newRow("data") << int(QStandardPaths::GenericDataLocation);
        QTest::newRow("cache") << int(QStandardPaths::GenericCacheLocation);
        QTest::newRow("runtime") << int(QStandardPaths::RuntimeLocation);
    }
    void writableLocationsInsideIt()
    {
        QFETCH(int, location);
        const QString path = QStandardPaths::writableLocation(QStandardPaths::StandardLocation(location));
        QVERIFY2(inside(path, home()), qPrintable(path));
    }

    // Qt's own settings (the file dialogs write them on exit).
    void qtSettingsInsideIt()
    {
        QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
        QVERIFY2(inside(qt.fileName(), home()), qPrintable(qt.fileName()));
    }
};

QTEST_GUILESS_MAIN(TestTestHome)
#include "test_test_home.moc"
