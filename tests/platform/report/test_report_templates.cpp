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
    void shippedTemplatesFitThePaper_data() { shippedTemplatesRead_data(); }
    void shippedTemplatesFitThePaper();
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

// Reports print on the system's paper, A4 or Letter, with the template's
// margins: every item lies within the narrower of the two.
void TestReportTemplates::shippedTemplatesFitThePaper()
{
    QFETCH(QString, path);
    const auto t = report::loadTemplate(path);
    const bool landscape = t->orientation == QPageLayout::Landscape;
    const double paper = landscape ? 279.4 : 210.0;
    const double room = paper - t->margins.left() - t->margins.right();
    double widest = 0;
    for (const auto &b : t->bands)
        for (const auto &i : b.items)
            widest = std::max(widest, (i.x + i.w) * t->colWidth);
    QVERIFY2(widest <= room + 1e-6,
             qPrintable(QStringLiteral("items reach %1 mm; the paper leaves %2 mm").arg(widest).arg(room)));
}

QTEST_MAIN(TestReportTemplates)
#include "test_report_templates.moc"
