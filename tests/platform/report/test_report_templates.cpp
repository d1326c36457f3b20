// Every template shipped in reports/ must read without a fault, so a
// mistake in one shows at build time rather than when a user opens it.

#include "platform/report/Error.h"
#include "platform/report/Template.h"

#include <QDirIterator>
#include <QtTest>

class TestReportTemplates : public QObject {
    Q_OBJECT

private slots:
    void shippedTemplatesRead_data();
    void shippedTemplatesRead();
};

void TestReportTemplates::shippedTemplatesRead_data()
{
    QTest::addColumn<QString>("path");
    const QString root = QStringLiteral(ZEVA_SOURCE_DIR "/reports");
    QDirIterator it(root, {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString &f : files)
        QTest::newRow(qPrintable(QDir(root).relativeFilePath(f))) << f;
    // The engine's own sample must read as well.
    QTest::newRow("sample") << QStringLiteral(ZEVA_SOURCE_DIR "/tests/platform/report/data/collections.rpt");
}

void TestReportTemplates::shippedTemplatesRead()
{
    QFETCH(QString, path);
    try {
        const auto t = report::loadTemplate(path);
        QVERIFY(t);
    } catch (const report::Error &e) {
        QFAIL(qPrintable(e.message()));
    }
}

QTEST_MAIN(TestReportTemplates)
#include "test_report_templates.moc"
