// The business-class list's print (list types 20002 and 20003) on the aging
// fixture: a pick opens the class's aging in the non-modal viewer with the
// values the list sends, the list stays open, every line's classes add up to
// its balance and the class's total is the open hospital bill of its visits
// summed straight from the ledger lines.

#include "tests/reports/receivables/ReceivableFixture.h"
#include "tests/support/LastReport.h"

#include "app/AppGlobals.h"
#include "app/frmReportViewer.h"
#include "lookup/frmUtilities.h"
#include "platform/forms/Controls.h"
#include "platform/runtime/Currency.h"
#include "tests/support/TestLooks.h"

using testsupport::ForgetLastReport;
using testsupport::LastReport;
using testsupport::LastReportDocument;

using namespace forms;

namespace {

// Splits one CSV line into cells with the quotes removed. An empty line still gives one empty
// cell, so callers may read front() without a check.
QStringList csvCells(const QString &line)
{
    // A comma separates only when an even number of quotes follows it up to the end of the line.
    // In D,"1,250.00",5 the comma inside the amount has one quote after it and stays, which leaves
    // three cells.
    static const QRegularExpression comma(QStringLiteral(",(?=(?:[^\"]*\"[^\"]*\")*[^\"]*$)"));
    QStringList cells = line.split(comma);
    for (QString &c : cells)
        c.remove(QLatin1Char('"'));
    return cells;
}

// The six money cells that end a line: five classes, then the balance.
bool classesAddUp(const QStringList &cells, Currency *balance)
{
    // Too short a line fails without touching *balance.
    if (cells.size() < 6)
        return false;
    Currency classes;
    for (int i = cells.size() - 6; i < cells.size() - 1; ++i)
        classes += Currency::parse(cells.at(i));
    *balance = Currency::parse(cells.back());
    // With eight cells, cells 2 to 6 are summed and cell 7 is the balance. The comparison is
    // exact, with no rounding allowance.
    return classes == *balance;
}

// The open hospital bill of the visits of CLASS's companies, from the lines.
Currency ledgerHospitalBill(const QString &businessClass)
{
    // In-patient and out-patient visits lie in separate tables, each with its own ledger table, so
    // the same query runs once for each pair.
    Currency total;
    for (const auto &[visits, lines] : {std::pair{"Patient_Data..tbPatient", "Billing..tbbilldailybill"},
                                        std::pair{"Patient_Data..tbOutPatient", "Billing..tbbillopdailyout"}}) {
        // Only hospital lines (BillPart H) of visits that have a tbZevaMaster row count. The
        // discharge date starts at 1996-01-01, the same first day the report is expected to
        // receive, and the comparison drops visits with no discharge date.
        db::Recordset rs = testsupport::query(*SharedConnectionPtr(), QStringLiteral("SELECT l.NetAmount FROM %1 l JOIN %2 p ON p.IDNum = l.IDNum "
                           "JOIN Billing..tbZevaMaster z ON z.IDNum = p.IDNum "
                           "JOIN Build_File..tbCoCompany c ON c.AccountNum = p.AccountNum "
                           "WHERE l.BillPart = 'H' AND c.Class = '%3' AND p.dcrdate >= '1996-01-01'")
                .arg(QString::fromLatin1(lines), QString::fromLatin1(visits), SqlQuote(businessClass)));
        for (; !rs.eof(); rs.moveNext())
            total += Currency::fromVariant(rs.value(0));
    }
    return total;
}

QList<frmReportViewer *> viewers()
{
    // qobject_cast yields null for a form of another kind, so only the report viewers are kept.
    QList<frmReportViewer *> out;
    for (Form *f : loadedForms())
        if (auto *v = qobject_cast<frmReportViewer *>(f))
            out << v;
    return out;
}

} // namespace

class TestAgingSpecificationPrint : public QObject {
    Q_OBJECT
    receivablefixture::Database m_db;

private slots:
    void init()
    {
        resetForms();
        m_db.fresh();
        receivablefixture::programGlobals(QStringLiteral("ZZZ"));
        ProgramFolder.clear();
        ListType = 0;
    }
    void cleanup()
    {
        // Forms go first, while the connection they may use still exists; the shared connection is
        // dropped last.
        resetForms();
        ForgetLastReport();
        ProgramFolder.clear();
        SharedConnectionPtr().reset();
    }

    // lineTag names the CSV lines that carry the balances to add up: the detail lines in one
    // report, the company group footers in the other.
    void printsTheClassAging_data()
    {
        QTest::addColumn<int>("listType");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("lineTag");
        QTest::newRow("20002 detailed") << 20002 << "agingspecification.rpt" << "D";
        QTest::newRow("20003 summary") << 20003 << "agingspecification_summary.rpt" << "GF:Company";
    }
    void printsTheClassAging()
    {
        QFETCH(int, listType);
        QFETCH(QString, file);
        QFETCH(QString, lineTag);
        ModalScript modal;
        // Row 0 of the grid holds the headers, so row 2 is the second class. A failing QVERIFY
        // leaves only this lambda, not the test function.
        modal.on(QStringLiteral("frmUtilities"), [](Form &w) {
            auto &list = static_cast<frmUtilities &>(w);
            list.Grid1->setRow(2); // CORP, the second class
            list.cmdOK->click();
            QVERIFY(list.isLoaded()); // a print leaves the list open
            list.unload();
        });
        auto &list = get<frmUtilities>();
        // The code is given in small letters with a trailing blank on purpose: the report must
        // receive it as CORP.
        list.Grid1->setDataSource({"Classification", "Code"}, {{"HMO", "HMO"}, {"CORPORATE", "corp "}});
        ListType = std::int16_t(listType);
        list.showModal();

        // Non-modal: only the list itself was shown modally.
        QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmUtilities")});
        // The list is unloaded by now, so a viewer found here has outlived the window that opened
        // it.
        const QList<frmReportViewer *> shown = viewers();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front()->caption(), QStringLiteral("Aging [Specific Company Business Class]"));
        QVERIFY(!shown.front()->ShowGroupTree);
        QVERIFY(LastReport());
        QCOMPARE(QFileInfo(LastReport()->fileName()).fileName(), file);
        QStringList values;
        for (int i = 0; i < LastReport()->parameterCount(); ++i)
            values << LastReport()->parameterValue(i).toString();
        // The class code, the first day, today and a 3 are expected in this order; the summary
        // takes a fifth, empty value.
        QStringList expected{"CORP", "01/01/1996", QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")), "3"};
        if (listType == 20003)
            expected << QString();
        QCOMPARE(values, expected);
        QCOMPARE(m_db.sent(QStringLiteral("sp_Zeva_RepAging")).size(), 1);

        const QString csv = QString::fromUtf8(report::csvText(*LastReportDocument()));
        Currency lines, total;
        int count = 0;
        for (const QString &line : csv.split(QLatin1Char('\n'))) {
            const QStringList cells = csvCells(line);
            Currency balance;
            // Tagged lines add to the running sum, while the RF line fills total through the
            // pointer. Other lines are passed over.
            if (cells.front() == lineTag) {
                QVERIFY2(classesAddUp(cells, &balance), qPrintable(line));
                lines += balance;
                ++count;
            } else if (cells.front() == QLatin1String("RF")) {
                QVERIFY2(classesAddUp(cells, &total), qPrintable(line));
            }
        }
        // Without this a report with no lines would pass, as zero equals zero in the comparisons
        // below.
        QVERIFY(count > 0);
        QCOMPARE(lines.toString(), total.toString());
        // Ties the printed total to the ledger as well, since lines and footer could agree with
        // each other and both be wrong.
        QCOMPARE(total.toString(), ledgerHospitalBill(QStringLiteral("CORP")).toString());
        QVERIFY(!csv.contains(QStringLiteral("MEDICARD")));
    }
};

QTEST_MAIN(TestAgingSpecificationPrint)
#include "test_aging_specification_print.moc"
