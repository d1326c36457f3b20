// One busy-pointer mechanic: the scoped Hourglass (platform/forms/Ui.h)
// shows the pointer and puts it back on every way out. A hand switch
// (setHourglass) anywhere else can be left on by an error path, so the
// text of server/ and src/ is read for it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QString sourceDir() { return QStringLiteral(ZEVA_SOURCE_DIR); }

// The mechanic's own file pair, the one place the switch may be named.
bool isMechanic(const QString &file)
{
    return file == QLatin1String("src/platform/forms/Ui.h") || file == QLatin1String("src/platform/forms/Ui.cpp");
}

// The lines (from 1) of SOURCE that call the switch by hand, comments left
// out.
QList<int> handSwitches(const QString &file, const QString &source)
{
    QList<int> found;
    if (isMechanic(file))
        return found;
    static const QRegularExpression call(QStringLiteral("\\bsetHourglass\\s*\\("));
    const QStringList lines = source.split(QLatin1Char('\n'));
    bool inBlock = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString code = lines[i];
        if (inBlock) {
            const int end = code.indexOf(QLatin1String("*/"));
            if (end < 0)
                continue;
            code = code.mid(end + 2);
            inBlock = false;
        }
        const int start = code.indexOf(QLatin1String("/*"));
        if (start >= 0) {
            const int end = code.indexOf(QLatin1String("*/"), start + 2);
            inBlock = end < 0;
            code = code.left(start) + (end < 0 ? QString() : code.mid(end + 2));
        }
        const int comment = code.indexOf(QLatin1String("//"));
        if (comment >= 0)
            code = code.left(comment);
        if (call.match(code).hasMatch())
            found << i + 1;
    }
    return found;
}

QStringList productFiles()
{
    QStringList files;
    for (const QString &dir : {QStringLiteral("server"), QStringLiteral("src")}) {
        QDirIterator it(sourceDir() + QLatin1Char('/') + dir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(sourceDir()).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

} // namespace

class TestBusyPointer : public QObject {
    Q_OBJECT

private slots:
    // The house as it stands: the pointer only through the scoped object.
    void noHandSwitch()
    {
        const QStringList files = productFiles();
        QVERIFY(files.contains(QStringLiteral("src/platform/forms/Ui.cpp"))); // the tree was found
        QStringList found;
        for (const QString &f : files) {
            QFile in(sourceDir() + QLatin1Char('/') + f);
            QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(f));
            for (int line : handSwitches(f, QString::fromUtf8(in.readAll())))
                found << QStringLiteral("%1:%2").arg(f).arg(line);
        }
        QVERIFY2(found.isEmpty(),
                 qPrintable(QStringLiteral("busy pointer switched by hand (use forms::Hourglass):\n")
                            + found.join(QLatin1Char('\n'))));
    }

    // One planted text per row: FILE is where it lies; REFUSED whether the
    // scanner must report it.
    void planted_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");

        QTest::newRow("a hand reset in a window") << "src/ledger/frmPatientsLedger.cpp"
                                                  << "    setHourglass(false);\n" << true;
        QTest::newRow("a hand switch on, qualified") << "src/payments/frmBatchAllocation.cpp"
                                                     << "    forms::setHourglass(true);\n" << true;
        QTest::newRow("after code on the line") << "src/app/ModAR.cpp"
                                                << "if (done) setHourglass (false); // back\n" << true;
        QTest::newRow("in the server") << "server/procs/ledger/LedgerProcs.cpp" << "setHourglass(true);\n" << true;
        QTest::newRow("beside the mechanic") << "src/platform/forms/SaveRun.cpp" << "setHourglass(false);\n"
                                             << true;

        QTest::newRow("the scoped object") << "src/ledger/frmPatientsLedger.cpp"
                                           << "    Hourglass busy;\n    busy.release();\n" << false;
        QTest::newRow("the user's turn") << "src/ledger/frmPatientsLedger.cpp" << "    Hourglass::clear();\n"
                                         << false;
        QTest::newRow("the mechanic itself") << "src/platform/forms/Ui.cpp" << "    setHourglass(m_previous);\n"
                                             << false;
        QTest::newRow("in a line comment") << "src/ledger/frmPatientsLedger.cpp"
                                           << "x = 1; // not setHourglass(false) by hand\n" << false;
        QTest::newRow("in a block comment") << "src/ledger/frmPatientsLedger.cpp"
                                            << "/* once\n   setHourglass(false);\n*/\n" << false;
        QTest::newRow("another name") << "src/ledger/frmPatientsLedger.cpp" << "resetHourglassText();\n" << false;
    }

    void planted()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        const QString source = QStringLiteral("#include \"platform/forms/Ui.h\"\n// planted\n") + text;
        QCOMPARE(!handSwitches(file, source).isEmpty(), refused);
    }
};

QTEST_APPLESS_MAIN(TestBusyPointer)
#include "test_busy_pointer.moc"
