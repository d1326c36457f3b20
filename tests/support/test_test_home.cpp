// The test set-up itself: every test runs with HOME and the XDG folders in
// a temporary folder of its own (tests/support/own-home.sh), so what a test
// writes (an export into the documents folder, Qt's own settings file)
// never lands in the home of the user running the tests.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

    // Every test the build registers runs through the wrapper, also those
    // that only call a build tool (a compile fills the compiler's cache in
    // the home): the command of each add_test in the build's test files.
    void everyTestThroughTheWrapper()
    {
        const QString wrapper = QStringLiteral(ZEVA_SOURCE_DIR "/tests/support/own-home.sh");
        static const QRegularExpression test(QStringLiteral(R"re(^add_test\(\[=\[([^\]]+)\]=\] "([^"]*)" "([^"]*)")re"),
                                             QRegularExpression::MultilineOption);
        QStringList outside;
        int seen = 0, registered = 0;
        QDirIterator it(QStringLiteral(ZEVA_BINARY_DIR), {QStringLiteral("CTestTestfile.cmake")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            const QString text = QString::fromUtf8(f.readAll());
            registered += int(text.count(QRegularExpression(QStringLiteral("^add_test\\("),
                                                            QRegularExpression::MultilineOption)));
            auto m = test.globalMatch(text);
            while (m.hasNext()) {
                const auto hit = m.next();
                ++seen;
                if (hit.captured(2) != u"sh" || hit.captured(3) != wrapper)
                    outside << hit.captured(1);
            }
        }
        // This test itself is registered, so the files were found and read;
        // a registration written otherwise would slip past the pattern.
        QVERIFY(seen > 0);
        QCOMPARE(seen, registered);
        QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("outside the temporary home: ") + outside.join(u", ")));
    }
};

QTEST_GUILESS_MAIN(TestTestHome)
#include "test_test_home.moc"
