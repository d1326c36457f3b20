// The preview widget and direct printing, driven through the controls'
// object names.

#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/report/viewer/ReportPrinter.h"
#include "platform/report/viewer/ReportView.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace report;

namespace {

// Lays out one small report in memory, with no database or template file. Its twenty rows and two
// group headers make 22 lines besides the page headers, enough for the small page to break into
// the three or more pages navigation() needs.
std::shared_ptr<Document> sampleDocument()
{
    auto t = parseTemplate(QStringLiteral("title \"Sample\"\npage 100x60\nmargins 5 5 5 5\ngrid 2 5\n"
                                          "table T Billing..tbX\nquery\nSELECT * FROM {T}\nend\n"
                                          "group G = K\n"
                                          "band pageheader\n field x=0 w=40 = \"Page \" & PageNumber & \" of \" & PageCount\n"
                                          "band groupheader G\n field x=0 w=20 bold = \"Group \" & K\n"
                                          "band detail\n field x=0 w=20 = V\n"),
                           QStringLiteral("sample"));
    Report r(t);
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("K"), QStringLiteral("V")};
    // Rows 0 to 11 belong to group A and 12 to 19 to group B, already in group order. B's header
    // therefore comes after 13 other lines, which puts it past the first page, as groupTree()
    // requires.
    for (int i = 0; i < 20; ++i)
        d.rows.push_back({i < 12 ? QStringLiteral("A") : QStringLiteral("B"), QStringLiteral("line %1").arg(i)});
    src.add(QStringLiteral("tbX"), d);
    return r.run(src);
}

} // namespace

// Each slot builds its own document, and its own view where it needs one, so no page, zoom or tree
// state carries over between tests.
class TestReportView : public QObject {
    Q_OBJECT

private slots:
    void navigation();
    void groupTree();
    void zoom();
    void printsWithoutDialog();
};

void TestReportView::navigation()
{
    ReportView v;
    auto doc = sampleDocument();
    // With only two pages, the click on last after next would change nothing and the signal count
    // below would be 2, not 3.
    QVERIFY(doc->pageCount() >= 3);
    v.setDocument(doc);
    v.resize(800, 600);
    v.show();
    auto *next = v.findChild<QToolButton *>(QStringLiteral("cmdNextPage"));
    auto *prev = v.findChild<QToolButton *>(QStringLiteral("cmdPreviousPage"));
    auto *last = v.findChild<QToolButton *>(QStringLiteral("cmdLastPage"));
    auto *first = v.findChild<QToolButton *>(QStringLiteral("cmdFirstPage"));
    auto *page = v.findChild<QSpinBox *>(QStringLiteral("txtPage"));
    auto *count = v.findChild<QLabel *>(QStringLiteral("lblPageCount"));
    // findChild gives null for an unknown object name, so a renamed control fails here instead of
    // crashing below.
    QVERIFY(next && prev && last && first && page && count);
    QCOMPARE(count->text(), QStringLiteral("of %1").arg(doc->pageCount()));
    QVERIFY(!prev->isEnabled());
    QSignalSpy spy(&v, &ReportView::currentPageChanged);
    next->click();
    QCOMPARE(v.currentPage(), 1);
    // currentPage() counts from 0 and the spin box from 1: page index 1 shows as 2.
    QCOMPARE(page->value(), 2);
    last->click();
    QCOMPARE(v.currentPage(), doc->pageCount() - 1);
    QVERIFY(!next->isEnabled());
    next->click(); // disabled: stays
    QCOMPARE(v.currentPage(), doc->pageCount() - 1);
    page->setValue(1);
    QCOMPARE(v.currentPage(), 0);
    // One signal each for next, last and the typed page; the click on the disabled button adds
    // none.
    QCOMPARE(spy.count(), 3);
    QTest::keyClick(&v, Qt::Key_PageDown);
    QCOMPARE(v.currentPage(), 1);
}

void TestReportView::groupTree()
{
    ReportView v;
    auto doc = sampleDocument();
    v.setDocument(doc);
    v.show();
    auto *tree = v.findChild<QTreeWidget *>(QStringLiteral("treeGroups"));
    QVERIFY(tree);
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("B"));
    QVERIFY(tree->isVisible());
    // A click on a group shows the page it starts on.
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    QCOMPARE(v.currentPage(), doc->groups[1].page);
    QVERIFY(v.currentPage() > 0);
    // Hiding the tree must also disable it. The signal emitted by hand below bypasses the widget's
    // own input handling, so the view itself has to ignore it; starting from page 0 makes a wrong
    // jump to B's page visible.
    v.setShowGroupTree(false);
    QVERIFY(!tree->isVisible());
    QVERIFY(!tree->isEnabled());
    v.firstPage();
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    QCOMPARE(v.currentPage(), 0);
}

void TestReportView::zoom()
{
    ReportView v;
    v.setDocument(sampleDocument());
    v.show();
    auto *canvas = v.findChild<QWidget *>(QStringLiteral("pageCanvas"));
    auto *combo = v.findChild<QComboBox *>(QStringLiteral("cboZoom"));
    QVERIFY(canvas && combo);
    QCOMPARE(combo->currentText(), QStringLiteral("100%"));
    const int w100 = canvas->width();
    v.zoomIn();
    QCOMPARE(v.zoom(), 1.25);
    QCOMPARE(combo->currentText(), QStringLiteral("125%"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("200%")));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the test
    // emits it.
    emit combo->activated(combo->currentIndex());
    QCOMPARE(v.zoom(), 2.0);
    // Going from 100% to 200% should about double the width; asking for more than one and a half
    // times leaves room for any part that does not scale.
    QVERIFY(canvas->width() > w100 * 3 / 2);
    // The page image is painted on demand, for the current page only.
    canvas->repaint();
    QVERIFY(!canvas->grab().isNull());
}

void TestReportView::printsWithoutDialog()
{
    auto doc = sampleDocument();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printDocument(*doc, printer);
    // The printer object is still alive here, so printDocument() must have finished the file
    // before returning. This check runs even where the text check below is skipped.
    QVERIFY(QFileInfo(path).size() > 0);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Page 1 of %1").arg(doc->pageCount())), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("line 19")));
}

QTEST_MAIN(TestReportView)
#include "test_report_view.moc"
