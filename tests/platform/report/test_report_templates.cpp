// Every template shipped in reports/ must read without a fault, so a
// mistake in one shows at build time rather than when a user opens it.

#include "platform/report/Error.h"
#include "platform/report/Template.h"
#include "platform/report/TextFit.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

class TestReportTemplates : public QObject {
    Q_OBJECT

private slots:
    void shippedTemplatesRead_data();
    void shippedTemplatesRead();
    void shippedTemplatesFitThePaper_data() { shippedTemplatesRead_data(); }
    void shippedTemplatesFitThePaper();
    void noRuleRunsThroughText_data() { shippedTemplatesRead_data(); }
    void noRuleRunsThroughText();
    void footersNameTheUser_data() { shippedTemplatesRead_data(); }
    void footersNameTheUser();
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

// No rule runs through a text or figure of its band (a total's rule drawn
// through the total it rules off): where the engine draws a rule
// (report::ruleY), every item it crosses leaves that height blank.
void TestReportTemplates::noRuleRunsThroughText()
{
    QFETCH(QString, path);
    const auto t = report::loadTemplate(path);
    QStringList crossed;
    // A glyph fills its line but for a little above and below.
    constexpr double clear = 0.15;
    std::function<void(const report::Template &)> check = [&](const report::Template &tpl) {
        for (const auto &b : tpl.bands)
            for (const auto &rule : b.items) {
                if (rule.kind != report::ItemDef::Kind::Line)
                    continue;
                const double y = report::ruleY(rule.y, rule.h);
                for (const auto &i : b.items)
                    if ((i.kind == report::ItemDef::Kind::Text || i.kind == report::ItemDef::Kind::Field)
                        && i.x < rule.x + rule.w && rule.x < i.x + i.w && y > i.y + clear && y < i.y + i.h - clear)
                        crossed << QStringLiteral("%1: the rule of line %2 runs through the item of line %3")
                                       .arg(tpl.name)
                                       .arg(rule.line)
                                       .arg(i.line);
            }
        for (const auto &sub : tpl.subreports)
            check(*sub);
    };
    check(*t);
    QVERIFY2(crossed.isEmpty(), qPrintable(crossed.join(QLatin1Char('\n'))));
}

// "Printed by" names the user who printed, not only the code they log in
// with: the user's name, the code where the program has no name.
void TestReportTemplates::footersNameTheUser()
{
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression printedBy(QStringLiteral("\"Printed by \" & ([^\n]*)"));
    for (auto it = printedBy.globalMatch(text); it.hasNext();) {
        const QString shown = it.next().captured(1).trimmed();
        QVERIFY2(shown.contains(QLatin1String("UserName")), qPrintable(shown));
    }
}

QTEST_MAIN(TestReportTemplates)
#include "test_report_templates.moc"
