// The PDF export writes its pages itself; they must read and sit as the
// pages painted through QPdfWriter do: the same words at the same places,
// set smaller or cut the same way, in a font that is embedded.

#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "tests/support/PdfWords.h"

#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// Exports reports built from in-memory rows to PDF and reads the files back with command-line PDF
// tools. The main test writes one document twice, with exportPdf() and with exportPdfPainted(),
// and walks the two word lists side by side, the painted file being the reference. A second test
// covers a font that has no bold face. run() starts the tools and returns their standard output,
// or an empty string when a tool cannot start or needs more than 60 seconds, so its callers fail
// on missing text, not on an exit code.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

using Word = testsupport::PdfWord;
// Word boxes as pdftotext finds them, page by page.
QList<Word> words(const QString &pdf) { return testsupport::pdfWords(pdf); }

// Each name is printed twice, in a box of 30 columns (30 x 1.85 mm = 55.5 mm) and in one of 8
// (14.8 mm), so a long name meets both a roomy and a tight place. The two amount fields differ in
// their negative form: -3141.87 prints as (3,141.87) in the first and as -3,141.87 in the second.
const char *kTemplate = R"rpt(title "Pages written directly"
page Letter landscape
grid 1.85 4.2
font "DejaVu Sans" 8

table Rows Billing..tbRows
query
SELECT Name, Amount, Note FROM {Rows}
end

band reportheader height=4
  text x=0 w=140 align=center bold size=12 "SUMMARY OF ACCOUNTS - AGING DETAILS"
  text x=0 y=1 w=140 align=center "Office of the Griffin & Tiffany Affairs, WAVE AVATAR"
  text x=0 y=2 w=20 underline "Underlined"
  text x=30 y=2 w=20 italic "Oblique text"
band pageheader height=2
  text x=0 w=30 bold "Patient Name"
  text x=40 w=12 bold align=right "Balance"
  line x=0 y=1 w=140
band detail height=3
  field x=0 w=30 = Name
  field x=31 w=8 = Name
  field x=40 w=12 align=right format="#,##0.00;(#,##0.00)" = Amount
  field x=53 w=12 align=center format="#,##0.00" = Amount
  field x=70 w=25 h=2 = Note
  line x=0 y=2.5 w=100
band pagefooter
  field x=0 w=70 = "Pages written directly"
)rpt";

} // namespace

class TestPdfPages : public QObject {
    Q_OBJECT

private slots:
    void matchesPaintedPages();
    void boldTheFontLacks();
};

void TestPdfPages::matchesPaintedPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString rpt = dir.filePath(QStringLiteral("pages.rpt"));
    {
        // The inner block closes the file, and so flushes it, before Report::open() reads it
        // below.
        QFile f(rpt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kTemplate);
    }
    DataTable t;
    t.columns = {QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Note")};
    const QStringList names = {
        QStringLiteral("DELA CRUZ, JUAN P."),
        QStringLiteral("WAVE, TAVA AVATAR"),                                   // kerning
        QStringLiteral("GRIFFIN, Tiffany Affleck"),                            // ligatures
        QStringLiteral("NUÑEZ, JOSÉ MARÍA"),                                   // Latin-1
        QStringLiteral("ŁUKASZ, ŻÓŁĆ Ωmega"),                                  // beyond Latin-1
        QStringLiteral("REYES-VILLANUEVA, ANTONIO JOSE MIGUEL"),               // set smaller
        QStringLiteral("MACAPAGAL-ARROYO DE LOS SANTOS, MARIA GLORIA ESPERANZA"), // cut
        QStringLiteral("  spaces around  "),
    };
    for (int i = 0; i < 40; ++i) {
        // For 40 rows the product stays below the modulus (39 x 104729 = 4084431), so the amounts
        // all differ: row 1 gives 1047.29, row 3 gives -3141.87. Rows divisible by 3 are negative,
        // apart from row 0, which is nought.
        const double amount = (i % 3 == 0 ? -1 : 1) * (i * 104729 % 10000000) / 100.0;
        t.rows.push_back({names[i % names.size()], amount,
                          i % 4 == 0 ? QStringLiteral("A note long enough to wrap onto the second line of its box")
                                     : QStringLiteral("Short\nTwo lines")});
    }
    MemoryDataSource src;
    src.add(QStringLiteral("tbRows"), t);
    auto r = Report::open(rpt);
    auto doc = r->run(src);
    QVERIFY(doc->pageCount() >= 2);

    const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
    const QString painted = dir.filePath(QStringLiteral("painted.pdf"));
    exportPdf(*doc, direct);
    exportPdfPainted(*doc, painted);

    const QString info = run(QStringLiteral("pdfinfo"), {direct});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(doc->pageCount()))), qPrintable(info));
    // Letter landscape is 11 x 8.5 inches; at 72 points to the inch that is 792 x 612.
    QVERIFY(info.contains(QStringLiteral("792 x 612 pts")));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty()) {
        const QString fonts = run(QStringLiteral("pdffonts"), {direct});
        QVERIFY2(fonts.contains(QStringLiteral("DejaVuSans-Bold")), qPrintable(fonts));
        // mid(2) drops the two heading lines that pdffonts prints above its table.
        for (const QString &line : fonts.split(QLatin1Char('\n')).mid(2))
            if (!line.trimmed().isEmpty())
                QVERIFY2(line.contains(QStringLiteral(" yes yes ")), qPrintable(line)); // embedded, subset
    }

    const QList<Word> want = words(painted);
    const QList<Word> got = words(direct);
    // Two empty lists would compare equal, so a failed reading of both files has to be caught
    // here. The equal sizes checked next keep got[i] in range in the loop.
    QVERIFY(want.size() > 300);
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) {
        const Word &a = want[i], &b = got[i];
        const QString where = QStringLiteral("word %1: '%2' at %3,%4-%5,%6 / '%7' at %8,%9-%10,%11")
                                  .arg(i).arg(a.text).arg(a.x0).arg(a.y0).arg(a.x1).arg(a.y1)
                                  .arg(b.text).arg(b.x0).arg(b.y0).arg(b.x1).arg(b.y1);
        // A ligature reads as its letters here, as its own character there.
        QVERIFY2(a.text.normalized(QString::NormalizationForm_KC) == b.text, qPrintable(where));
        // Both edges are compared: wrong kerning or scaling can leave a word's left edge in place
        // and still move its right one.
        QVERIFY2(std::abs(a.x0 - b.x0) < 0.1 && std::abs(a.x1 - b.x1) < 0.1, qPrintable(where));
        QVERIFY2(std::abs(a.y0 - b.y0) < 0.1 && std::abs(a.y1 - b.y1) < 0.1, qPrintable(where));
    }
}

// A font without a bold face is drawn emboldened by the painter; the file
// still holds every text (written the painted way).
void TestPdfPages::boldTheFontLacks()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    // Another family standing in for it would have a bold of its own.
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Math TeX Gyre")))
        QSKIP("the font without a bold face (fonts-dejavu-extra) is not installed");
    QTemporaryDir dir;
    const QString rpt = dir.filePath(QStringLiteral("bold.rpt"));
    {
        QFile f(rpt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("title \"Bold\"\npage A4 portrait\ngrid 2 4.5\nfont \"DejaVu Math TeX Gyre\" 9\n"
                "table Rows Billing..tbRows\nquery\nSELECT Name FROM {Rows}\nend\n"
                "band detail\n  field x=0 w=40 bold = Name\n  field x=45 w=40 = Name\n");
    }
    DataTable t;
    t.columns = {QStringLiteral("Name")};
    t.rows = {{QStringLiteral("SANTOS, MARIA")}, {QStringLiteral("REYES, JOSE")}};
    MemoryDataSource src;
    src.add(QStringLiteral("tbRows"), t);
    // The Report is a temporary that is gone at the end of this statement, so the export below
    // works on a document that has outlived its report.
    auto doc = Report::open(rpt)->run(src);
    const QString path = dir.filePath(QStringLiteral("bold.pdf"));
    exportPdf(*doc, path);
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Each name is printed by the bold field and again by the plain field beside it; if either
    // text were lost, the count would be 1.
    QCOMPARE(text.count(QStringLiteral("SANTOS, MARIA")), 2);
    QCOMPARE(text.count(QStringLiteral("REYES, JOSE")), 2);
}

QTEST_MAIN(TestPdfPages)
#include "test_pdf_pages.moc"
