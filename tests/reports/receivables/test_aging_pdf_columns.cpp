// The aging templates as PDF pages: amounts in the millions (and totals in
// the tens of millions) sit whole in their own column, at the one size the
// template sets amounts in (none set smaller to fit), without touching the
// words beside them. Checked on the words' boxes as pdftotext finds them in
// the written file.

#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "tests/support/PdfWords.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace report;

namespace {

using Word = testsupport::PdfWord;
using testsupport::pdfWords;

// The pattern is anchored at both ends, so a word counts only when all of it is a grouped figure
// with two decimals. "1,234,567.89" and "(2,345,678.90)" pass; "1234567.89", "91" and
// "INV-2024-0001" do not. A figure that pdftotext joins to a neighbouring word no longer matches
// and drops out of the counts at the end of the test.
bool isAmount(const QString &w)
{
    static const QRegularExpression re(QStringLiteral("^\\(?[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}\\)?$"));
    return re.match(w).hasMatch();
}

// The aging procedure's rows: two companies, amounts from one to forty
// million, a credit among them, so the company and grand totals reach
// tens of millions.
DataTable agingRows()
{
    DataTable t;
    // Rows are filled by position, so the values pushed below must keep this order and number.
    t.columns = {QStringLiteral("Company"),  QStringLiteral("AccountNum"),   QStringLiteral("PatientName"),
                 QStringLiteral("IDNum"),    QStringLiteral("DcrDate"),      QStringLiteral("AdmDate"),
                 QStringLiteral("Address"),  QStringLiteral("HospitalBill"), QStringLiteral("ProfFee"),
                 QStringLiteral("Current"),  QStringLiteral("Days30"),       QStringLiteral("Days60"),
                 QStringLiteral("Days90"),   QStringLiteral("Days120"),      QStringLiteral("Balance"),
                 QStringLiteral("InvoiceNumber"), QStringLiteral("AgeDate"), QStringLiteral("AgeDays")};
    // The balances come to 34,765,432.70, 54,919,753.43 and 21,222,222.19. The two ACME rows
    // together make 89,685,186.13 and all three 110,907,408.32, the widest sum these rows can
    // give. Every class is at least a million in size, so each prints with two commas.
    const double classes[][5] = {{1234567.89, -2345678.90, 9876543.21, 1000000.00, 25000000.50},
                                 {38765432.10, 1500000.00, 2000000.25, 4999999.99, 7654321.09},
                                 {3333333.33, 4444444.44, -1000000.01, 6666666.66, 7777777.77}};
    const char *names[] = {"DELA CRUZ, JUAN P.", "SANTOS, MARIA L.", "REYES, JOSE"};
    const char *companies[] = {"ACME CORPORATION", "ACME CORPORATION", "GLOBAL HEALTH MUTUAL"};
    for (int i = 0; i < 3; ++i) {
        double balance = 0;
        for (double c : classes[i])
            balance += c;
        // The account number follows the company name: rows 0 and 1 share C001 as they share ACME,
        // and row 2 gets C002. A change to the companies array needs the same change here. The
        // bill and the fee are 60 and 40 per cent of the balance, so the two add up to it.
        t.rows.push_back({QString::fromLatin1(companies[i]), QStringLiteral("C00%1").arg(i < 2 ? 1 : 2),
                          QString::fromLatin1(names[i]), QStringLiteral("10000%1").arg(i),
                          QDateTime(QDate(2024, 3, 5 + i), QTime(10, 0)), QDateTime(QDate(2024, 3, 1), QTime(8, 0)),
                          QStringLiteral("5 Mabini St., Quezon City"), balance * 0.6, balance * 0.4, classes[i][0],
                          classes[i][1], classes[i][2], classes[i][3], classes[i][4], balance,
                          QStringLiteral("INV-2024-0001"), QDateTime(QDate(2024, 3, 31), QTime(0, 0)), 91});
    }
    return t;
}

} // namespace

// Each data row sends one template through the whole path: open it, fill its parameters by name,
// run it on agingRows, write the PDF and read the words back with their boxes. The words are then
// grouped into lines, and each amount is compared with the tallest amount of the document and with
// its neighbours on the line.
class TestAgingPdfColumns : public QObject {
    Q_OBJECT
private slots:
    void amountsFitTheirColumns_data()
    {
        // The template name also serves as the name of the data row, so a failure tells which
        // report broke.
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("withPF");
        for (const char *t : {"Aging_Ver2", "AgingWAdd_Ver2", "Aging_Ver2NRQ", "Aging_Employee_Ver2", "AgingSummary",
                              "AgingSummary_Ver2"})
            QTest::newRow(t) << QString::fromLatin1(t) << "0";
        // These templates run with WithPF set to "1", the ones above with "0".
        for (const char *t : {"Aging_PF_Ver2", "Aging_PFWAdd_Ver2", "Aging_WAdd_Ver2_PFNew", "Aging_PF_Employee",
                              "AgingSummary_PF_Ver2", "AgingWAdd_Ver2_New", "AgingWAdd_Ver2_ByDrcrDate"})
            QTest::newRow(t) << QString::fromLatin1(t) << "1";
    }
    void amountsFitTheirColumns()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, withPF);
        // Without the tool there are no boxes to measure, so the test is skipped before a template
        // is opened rather than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        auto r = Report::open(QStringLiteral(ZEVA_SOURCE_DIR "/reports/REPORTS_DEFAULT/") + templateName
                              + QStringLiteral(".rpt"));
        QVERIFY(r);
        // Parameters are matched by name, so templates may hold them in different number and
        // order. WithPF has to be tested before the general "With" prefix, which would otherwise
        // set it to "0" too. A name that fits no branch gets an empty text.
        for (int i = 0; i < r->parameterCount(); ++i) {
            const QString name = r->parameterName(i);
            QString v;
            if (name == QLatin1String("StartDate"))
                v = QStringLiteral("01/01/2024");
            else if (name == QLatin1String("EndDate"))
                v = QStringLiteral("06/30/2024 23:59:59.99");
            else if (name == QLatin1String("WithPF"))
                v = withPF;
            else if (name.startsWith(QLatin1String("With")))
                v = QStringLiteral("0");
            r->setParameterValue(i, v);
        }
        r->setCompanyName(QStringLiteral("ST. LUKE'S HOSPITAL"));
        r->setCompanyAddress(QStringLiteral("12 Rizal Avenue, Quezon City"));
        MemoryDataSource src;
        // The rows are registered under the procedure's name, so the run needs no database.
        src.add(QStringLiteral("sp_Zeva_RepAging"), agingRows());
        auto doc = r->run(src);
        QVERIFY(doc->pageCount() >= 1);
        // The directory and the PDF in it are removed when the test function returns, also after a
        // failed check. A copy is kept only through AGING_PDF_DIR, and QFile::copy does not
        // replace a file already there.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("aging.pdf"));
        exportPdf(*doc, pdf);
        // AGING_PDF_DIR keeps the pages to look at.
        if (const QString keep = qEnvironmentVariable("AGING_PDF_DIR"); !keep.isEmpty())
            QFile::copy(pdf, keep + QLatin1Char('/') + templateName + QStringLiteral(".pdf"));

        // Every amount is set at the size its template gives amounts: none
        // was made smaller to fit.
        QList<Word> all = pdfWords(pdf);
        // A nearly empty PDF stops here, before the loops below run with little or nothing to
        // check.
        QVERIFY(all.size() > 50);
        double amountSize = 0;
        for (const Word &w : all)
            if (isAmount(w.text))
                amountSize = std::max(amountSize, w.y1 - w.y0);
        // Lines of words, by their middle.
        const auto middle = [](const Word &w) { return (w.y0 + w.y1) / 2; };
        // The grouping below takes runs of consecutive words, so words of one line must lie next
        // to each other in the list.
        std::sort(all.begin(), all.end(), [&](const Word &a, const Word &b) { return middle(a) < middle(b); });
        int amounts = 0, millions = 0;
        // Here i is the first word of a line and j the first word after it. The distance is
        // measured from word i, not from the word before, so a line cannot drift downwards:
        // middles at 100, 101.2 and 102 give a line of two, and the third starts a new one. Word i
        // is at distance 0 from itself, so j always moves on and the loop ends.
        for (qsizetype i = 0; i < all.size();) {
            qsizetype j = i;
            while (j < all.size() && middle(all[j]) - middle(all[i]) <= 1.5)
                ++j;
            QList<Word> line = all.mid(i, j - i);
            // Left to right, so that k - 1 and k + 1 are the real neighbours on the page.
            std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.x0 < b.x0; });
            for (qsizetype k = 0; k < line.size(); ++k) {
                const Word &w = line[k];
                if (!isAmount(w.text))
                    continue;
                ++amounts;
                // Two grouping commas mean a million or more: "1,000,000.00" counts, "999,999.99"
                // does not.
                if (w.text.count(QLatin1Char(',')) >= 2)
                    ++millions;
                const QString where = QStringLiteral("'%1' at %2-%3 (y %4)").arg(w.text).arg(w.x0).arg(w.x1).arg(w.y0);
                // One per cent is left for rounding in the boxes: if the tallest amount is 10
                // high, 9.9 still passes.
                QVERIFY2(w.y1 - w.y0 >= amountSize * 0.99, qPrintable(where + QStringLiteral(" is set smaller")));
                // A clear gap (at least a thin space) to the words on both sides.
                if (k > 0)
                    QVERIFY2(line[k - 1].x1 + 1.0 <= w.x0,
                             qPrintable(where + QStringLiteral(" runs into '%1'").arg(line[k - 1].text)));
                // An amount ending at 200.0 needs the next word to start at 201.0 or later. The
                // last word of a line has no neighbour to check.
                if (k + 1 < line.size())
                    QVERIFY2(w.x1 + 1.0 <= line[k + 1].x0,
                             qPrintable(where + QStringLiteral(" runs into '%1'").arg(line[k + 1].text)));
            }
            i = j;
        }
        // The fixture holds 18 figures of a million or more, three rows of five classes and a
        // balance. These floors keep the test from passing when the checks above found no amounts
        // to look at.
        QVERIFY(amounts >= 18);
        QVERIFY(millions >= 12);
    }
};

// The Q_OBJECT class is declared in this .cpp file, so its moc output has to be included below for
// the program to link.
QTEST_MAIN(TestAgingPdfColumns)
#include "test_aging_pdf_columns.moc"
