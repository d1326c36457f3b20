// The report engine on in-memory data: templates, parameters, data commands,
// grouping and totals, pagination and the exports.

#include "platform/runtime/Currency.h"
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/SqlText.h"
#include "server/Rows.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// Runs report templates over canned rows and compares what comes out: formatted values, SQL text,
// error messages, placed bands and exported files. A test parses a template text or opens
// collections.rpt, fills parameters by position, passes a MemoryDataSource holding DataTables to
// run(), and reads the Document directly or through csvText(), textLines() and the exporters. The
// source picks its answer by a piece of the command's text and lists the commands it was sent, so
// a test can check both the rows printed and what was asked for. The class has no fields, so no
// test depends on another having run.
const QString dataDir = QStringLiteral(ZEVA_SOURCE_DIR "/tests/platform/report/data");

// A payor given as a null QString becomes a null QVariant, which the template prints differently
// from a text; an empty but non-null QString would stay a text. Dates go in as ISO text, and
// amounts in whatever type the caller picks, a double or a decimal text.
DataTable receipts(const std::vector<std::tuple<QString, QString, QString, QString, QVariant>> &rows)
{
    DataTable t;
    t.columns = {QStringLiteral("AccountNum"), QStringLiteral("PayorName"), QStringLiteral("Transdate"),
                 QStringLiteral("RefNum"), QStringLiteral("Amount")};
    for (const auto &[acc, payor, date, ref, amount] : rows)
        t.rows.push_back({acc, payor.isNull() ? QVariant() : QVariant(payor), date, ref, amount});
    return t;
}

// The three values go in by the template's order: start date, end date, then a text. A test that
// needs another text sets index 2 afterwards. The parameter of the ReportFooter subreport stays
// unset here, so its heading prints an empty cell unless the test fills it.
std::unique_ptr<Report> openCollections()
{
    auto r = Report::open(dataDir + QStringLiteral("/collections.rpt"));
    r->setCompanyName(QStringLiteral("ST. LUKE'S HOSPITAL"));
    r->setCompanyAddress(QStringLiteral("12 Rizal Avenue, Manila"));
    r->setUserCode(QStringLiteral("E001"));
    r->setParameterValues({QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024 23:59:59"), QStringLiteral("JUAN")});
    return r;
}

// Turns a report Error into its message. An empty return means that f ended without one, so a test
// of a failure has to look for text in the result. Exceptions of other types pass through and fail
// the test.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// QtTest runs the private slots as tests, except those ending in _data, each of which fills the
// table for the slot of the same name without the ending. A data slot whose name does not match
// its test leaves that test without rows.
class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void formulas_data();
    void formulas();
    void formulaErrors_data();
    void formulaErrors();
    void templateErrors_data();
    void templateErrors();
    void missingTemplateFile();
    void parametersByPosition();
    void parameterTypes_data();
    void parameterTypes();
    void subreports();
    void apostropheStaysData();
    void locationRewrite_data();
    void locationRewrite();
    void setDatabaseRepointsEveryTable();
    void groupsAndExactTotals_data();
    void groupsAndExactTotals();
    void pagination();
    void groupOrder_data();
    void groupOrder();
    void pagesOnDemand_data();
    void pagesOnDemand();
    void paperSizes_data();
    void paperSizes();
    void groupNewPageAndRepeat();
    void newPageBeforeOnAFreshPage();
    void signatureKeepsALineWithIt_data();
    void signatureKeepsALineWithIt();
    void conditionalItems();
    void subreportDataOnlyWhenPlaced();
    void subreportInheritsUserCode();
    void subreportSameCommandReadOnce_data();
    void subreportSameCommandReadOnce();
    void linkedSubreport();
    void csvIsStable();
    void plainTextFixedWidth();
    void pdfText();
    void xlsxWorkbook();
    void rtfDocument();
    void rtfKeepsWholeValues_data();
    void rtfKeepsWholeValues();
    void exportCodes();
};

void TestReportEngine::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped") << QVariant(1234567.5) << "#,##0.00" << "1,234,567.50";
    QTest::newRow("negative") << QVariant(-1234.5) << "#,##0.00" << "-1,234.50";
    QTest::newRow("negative section") << QVariant(-1234.5) << "#,##0.00;(#,##0.00)" << "(1,234.50)";
    // Given as text so that the tie is exactly 2.345; a double can hold that number only
    // approximately, and the rounding would then depend on the error. The negative row below shows
    // the tie going away from zero, to -2.35, and not upwards to -2.34.
    QTest::newRow("half away from zero") << QVariant(QStringLiteral("2.345")) << "0.00" << "2.35";
    QTest::newRow("negative half") << QVariant(QStringLiteral("-2.345")) << "0.00" << "-2.35";
    QTest::newRow("zero padded") << QVariant(qlonglong(15075)) << "000000000000" << "000000015075";
    // The rounding carries through the digits and adds a thousands separator: 999.5 becomes 1000
    // and prints as 1,000.
    QTest::newRow("no decimals") << QVariant(999.5) << "#,##0" << "1,000";
    QTest::newRow("small") << QVariant(0.5) << "#,##0.00" << "0.50";
    QTest::newRow("text number") << QVariant(QStringLiteral("1500")) << "#,##0.00" << "1,500.00";
    QTest::newRow("prefix") << QVariant(12.0) << "P #,##0.00" << "P 12.00";
    // The value is plain text here. It is read as a date because the pattern is a date pattern;
    // the ISO form is the one in which the other tests hand over their dates.
    QTest::newRow("date iso text") << QVariant(QStringLiteral("2024-03-05 00:00:00.000")) << "MM/dd/yyyy" << "03/05/2024";
    // A lower-case mm is the month in this place. Two rows further down, between hh and ss, the
    // same letters are the minutes, so the meaning has to come from the neighbours.
    QTest::newRow("vb month") << QVariant(QDate(2024, 3, 5)) << "mm/dd/yyyy" << "03/05/2024";
    QTest::newRow("long month") << QVariant(QDate(2024, 3, 5)) << "mmmm dd, yyyy" << "March 05, 2024";
    QTest::newRow("time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << "hh:mm:ss AM/PM" << "02:07:09 PM";
    // Without an AM/PM mark hh counts 24 hours, so 14:05:09 keeps its 14, where the row above
    // prints 14:07:09 as 02:07:09 PM. MM and mm stand in one pattern as month 04 and minute 05.
    QTest::newRow("stamp") << QVariant(QDateTime(QDate(2022, 4, 13), QTime(14, 5, 9))) << "yyyy.MM.dd.hh.mm.ss" << "2022.04.13.14.05.09";
    QTest::newRow("null") << QVariant() << "#,##0.00" << "";
    // Text that is no number passes through a numeric pattern unchanged instead of failing;
    // compare the "text number" row, where 1500 is text as well but gets formatted.
    QTest::newRow("text stays") << QVariant(QStringLiteral("ABC")) << "#,##0.00" << "ABC";
    // Beyond the money range a whole number is kept as its digits, a text.
    QTest::newRow("whole beyond money") << QVariant(qlonglong(1000000000000000)) << "#,##0" << "1000000000000000";
    // The fraction has to be cut, not rounded: rounding .999 up would carry through the seconds,
    // hours and day into 2027.
    QTest::newRow("last millisecond iso text") << QVariant(QStringLiteral("2026-12-31 23:59:59.999"))
                                                << "yyyy.MM.dd.hh.mm.ss" << "2026.12.31.23.59.59";
}

void TestReportEngine::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatValue(Value::fromVariant(value), pattern), expected);
    // Read from a row set's cell, as the engine reads its data.
    srv::Rows rows;
    rows.push_back(QVariantList{value});
    QCOMPARE(formatValue(Value::fromVariant(rows[0][0]), pattern), expected);
}

void TestReportEngine::formulas_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("expected");
    QTest::newRow("concat") << "Name & \", \" & \"X\"" << "ANA, X";
    // Binary floating point would give 0.30000000000000004 here; the expected text holds only if
    // the literals are added as decimals.
    QTest::newRow("exact sum") << "0.1 + 0.2" << "0.3";
    QTest::newRow("money times rate") << "Amount * 0.12" << "148.14";
    // A quotient that does not end is kept to four decimals, so a formula that multiplies it back
    // by 3 would work from 3.3333.
    QTest::newRow("division rounds") << "10 / 3" << "3.3333";
    // The & operator binds more loosely than + and *: 3 * 4 = 12, plus 2 is 14, and only then is
    // the text joined on.
    QTest::newRow("precedence") << "2 + 3 * 4 & \"!\"" << "14!";
    QTest::newRow("ifnull") << "IfNull(Missing, \"none\")" << "none";
    QTest::newRow("ifnull value") << "IfNull(Name, \"none\")" << "ANA";
    // Null spreads through arithmetic: Missing + 1 is null, not 1, so IfNull falls back to 0.
    QTest::newRow("null arithmetic") << "IfNull(Missing + 1, 0)" << "0";
    QTest::newRow("if") << "If(Amount > 1000, \"big\", \"small\")" << "big";
    QTest::newRow("param") << "?Who & \"-\" & Upper(\"x\")" << "O'NEIL-X";
    QTest::newRow("format") << "Format(Amount, \"#,##0.00\")" << "1,234.50";
    // Amount is 1234.5, times 100 is 123450, six digits that PadLeft fills up to ten with zeros on
    // the left.
    QTest::newRow("padleft") << "PadLeft(Format(Amount * 100, \"0\"), 10, \"0\")" << "0000123450";
    QTest::newRow("single quotes") << "'a''b'" << "a'b";
    QTest::newRow("braced") << "{Name}" << "ANA";
    QTest::newRow("trim") << "Trim(\"  x  \") & \"|\"" << "x|";
    QTest::newRow("stored date") << "\"On \" & Stamp" << "On 03/05/2024 14:07:09";
    // Adding a number to a stored date counts days: 5 March plus 30 runs past the 31 days of March
    // to 4 April. The time of day, 14:07:09, does not disturb the date printed.
    QTest::newRow("date plus days") << "Format(Stamp + 30, \"mmmm d, yyyy\")" << "April 4, 2024";
    QTest::newRow("date compare") << "If(Stamp > CDate(\"03/01/2024\"), \"after\", \"before\")" << "after";
}

void TestReportEngine::formulas()
{
    QFETCH(QString, formula);
    QFETCH(QString, expected);
    // The formula becomes the only field of the only band, so one data row yields one placed band,
    // and its first item holds the result. The text parameter is declared for the "param" row,
    // whose ?Who must be known when the template is parsed.
    const QString text = QStringLiteral("parameter Who text\nband detail\n  field x=0 w=20 = %1\n").arg(formula);
    auto t = parseTemplate(QStringLiteral("table T Billing..tbX\nquery\nSELECT * FROM {T}\nend\n") + text, QStringLiteral("f"));
    Report r(t);
    r.setParameterValues({QStringLiteral("O'NEIL")});
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Missing"), QStringLiteral("Stamp")};
    d.rows.push_back({QStringLiteral("ANA"), 1234.5, QVariant(), QStringLiteral("2024-03-05 14:07:09.000")});
    src.add(QStringLiteral("tbX"), d);
    auto doc = r.run(src);
    QCOMPARE(doc->bands.size(), size_t(1));
    QCOMPARE(doc->items.at(0).text, expected);
}

// These formulas are well formed and fail only once there is a row to work on. The runner parses
// outside errorOf(), so an error raised while parsing would escape and fail the test. The unknown
// column belongs here since SELECT * leaves the columns to the data.
void TestReportEngine::formulaErrors_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");
    QTest::newRow("division by zero") << "Amount / (Amount - Amount)" << "Division by zero";
    QTest::newRow("text arithmetic") << "Name * 2" << "not a number: \"ANA\"";
    QTest::newRow("unknown column") << "Nope & \"x\"" << "unknown field \"Nope\"";
}

void TestReportEngine::formulaErrors()
{
    QFETCH(QString, formula);
    QFETCH(QString, message);
    auto t = parseTemplate(QStringLiteral("table T Billing..tbX\nquery\nSELECT * FROM {T}\nend\nband detail\n field x=0 = %1\n").arg(formula),
                           QStringLiteral("f"));
    Report r(t);
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("Name"), QStringLiteral("Amount")};
    d.rows.push_back({QStringLiteral("ANA"), 5});
    src.add(QStringLiteral("tbX"), d);
    const QString msg = errorOf([&] { r.run(src); });
    QVERIFY2(msg.contains(message), qPrintable(msg));
}

// Each row is a template that must be refused while it is parsed, with a fragment of the expected
// message. Where a fragment names a line, the count starts at 1: the field without a formula is on
// the second line, after its band.
void TestReportEngine::templateErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown statement") << "banner x" << "line 1: unknown statement \"banner\"";
    QTest::newRow("field without formula") << "band detail\nfield x=0 w=3" << "line 2: \"field\" needs \"= formula\"";
    QTest::newRow("item outside band") << "field x=0 = 1" << "outside a band";
    QTest::newRow("unknown group band") << "band groupheader Nope\n" << "band of unknown group \"Nope\"";
    QTest::newRow("bad parameter type") << "parameter A money" << "unknown parameter type \"money\"";
    QTest::newRow("query unknown parameter") << "table T Billing..tbX\nquery\nSELECT * FROM {T} WHERE A = {?Nope}\nend" << "unknown parameter \"Nope\"";
    QTest::newRow("query unknown table") << "query\nSELECT * FROM {Other}\nend" << "undeclared table \"Other\"";
    QTest::newRow("day after a table") << "table T Billing..tbX\nquery\nSELECT * FROM {T.dayAfter}\nend"
                                       << "\".dayAfter\" follows a parameter only";
    QTest::newRow("day after an unknown parameter") << "table T Billing..tbX\nquery\nSELECT * FROM {T} WHERE D < {?Nope.dayAfter}\nend"
                                                    << "unknown parameter \"Nope\"";
    QTest::newRow("query without end") << "query\nSELECT 1" << "has no \"end\" line";
    QTest::newRow("bad formula") << "band detail\nfield x=0 = (1 + " << "formula \"(1 +\"";
    QTest::newRow("unknown function") << "band detail\nfield x=0 = Frobnicate(1)" << "unknown function \"Frobnicate\"";
    // Refused because no subreport of that name appears anywhere in the text. In the page footer
    // row further down, S is declared after its use, and the complaint is about the place, not the
    // name, so a later declaration counts.
    QTest::newRow("embed undeclared") << "band detail\nembed HospitalBill x=0" << "subreport \"HospitalBill\" is not declared";
    QTest::newRow("formula parameter") << "band detail\nfield x=0 = ?Nope" << "unknown parameter \"Nope\"";
    // Parameter names are compared without letter case: A and a are the same name, even with
    // different types.
    QTest::newRow("duplicate parameter") << "parameter A\nparameter a date" << "declared twice";
    QTest::newRow("unterminated quote") << "title \"abc" << "unterminated quoted text";
    QTest::newRow("total reset") << "total T sum reset=Nope = 1" << "unknown group \"Nope\"";
    QTest::newRow("stray end") << "end" << "\"end\" without";
    QTest::newRow("embed in page footer") << "band pagefooter\nembed S x=0\nsubreport S\nend" << "page header or footer";
    QTest::newRow("embed in subreport") << "subreport S\nband detail\nembed S x=0\nend" << "cannot embed a subreport";
}

void TestReportEngine::templateErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The third argument is the file name, which must turn up in each message beside the error
    // itself, so that a user can tell which template is at fault.
    const QString msg = errorOf([&] { parseTemplate(text, QStringLiteral("bad"), QStringLiteral("bad.rpt")); });
    QVERIFY2(msg.contains(message), qPrintable(msg));
    QVERIFY2(msg.contains(QStringLiteral("bad.rpt")), qPrintable(msg));
}

void TestReportEngine::missingTemplateFile()
{
    const QString path = dataDir + QStringLiteral("/NoSuchReport.rpt");
    const QString msg = errorOf([&] { Report::open(path); });
    QCOMPARE(msg, QStringLiteral("Report template not found: ") + path);
}

void TestReportEngine::parametersByPosition()
{
    auto r = Report::open(dataDir + QStringLiteral("/collections.rpt"));
    QCOMPARE(r->parameterCount(), 3);
    QCOMPARE(r->parameterName(1), QStringLiteral("EndDate"));
    // Surplus values are ignored.
    r->setParameterValues({QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024"), QStringLiteral("ANA"),
                           QStringLiteral("extra"), 42});
    // Indexes count from 0 in the interface, so index 2 is the third value in the list and index 1
    // is EndDate.
    QCOMPARE(r->parameterValue(2).toString(), QStringLiteral("ANA"));
    QCOMPARE(r->parameterValue(0).dateValue().date(), QDate(2024, 1, 1));
    // An empty list fills nothing; earlier values stay.
    r->clearParameterValues();
    r->setParameterValues({});
    for (int i = 0; i < 3; ++i)
        QVERIFY(!r->hasParameterValue(i));
    // Fewer values leave the rest without a value (NULL in the command).
    r->setParameterValues({QStringLiteral("01/01/2024")});
    // One value for three parameters: StartDate is set and EndDate is left open. The command is
    // still built, with NULL in the open place, so the comparison in the SQL decides what is found
    // and not an error here.
    QVERIFY(r->hasParameterValue(0));
    QVERIFY(!r->hasParameterValue(1));
    QVERIFY(r->dataCommand().contains(QStringLiteral("BETWEEN '01/01/2024' AND NULL")));
    // The index passed is 3, but the message says field 4: messages count the fields from 1, the
    // interface from 0. It is also one past the last of the three parameters.
    QVERIFY(errorOf([&] { r->setParameterValue(3, 1); }).contains(QStringLiteral("has no parameter field 4")));
}

void TestReportEngine::parameterTypes_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("literal");
    // Fields: 0 Amount number, 1 Since date, 2 Flag boolean, 3 Name text.
    QTest::newRow("number int") << 0 << QVariant(15) << true << "15";
    // The grouping comma is dropped on the way in; left in the SQL it would split the number into
    // two values.
    QTest::newRow("number text") << 0 << QVariant(QStringLiteral("1,500.25")) << true << "1500.25";
    // Money handed over as Currency stays exact, even where a double could not hold it.
    QTest::newRow("number money") << 0 << QVariant::fromValue(Currency::fromRaw(50000050)) << true << "5000.005";
    // 922337203685477 x 10000 + 5807 = 9223372036854775807, the largest signed 64-bit number, and
    // the last four digits are the decimals. A double keeps only 15 to 17 significant digits, so
    // passing through one would change the end of this 19-digit value.
    QTest::newRow("number money at the top of the range")
        << 0 << QVariant::fromValue(Currency::fromRaw(922337203685477LL * 10000 + 5807)) << true << "922337203685477.5807";
    // A number parameter is written without quotes in the SQL, so text that is not wholly a number
    // has to be refused instead of escaped.
    QTest::newRow("number injection") << 0 << QVariant(QStringLiteral("1; DELETE FROM x")) << false << "";
    QTest::newRow("number empty") << 0 << QVariant(QStringLiteral("")) << false << "";
    QTest::newRow("number from date") << 0 << QVariant(QDate(2024, 1, 1)) << false << "";
    QTest::newRow("date text") << 1 << QVariant(QStringLiteral("02/29/2024")) << true << "'02/29/2024'";
    // The fraction .99 means 990 milliseconds and is written with three digits, so the end of a
    // day keeps its full length in the command.
    QTest::newRow("date with time") << 1 << QVariant(QStringLiteral("01/31/2024 23:59:59.99")) << true << "'01/31/2024 23:59:59.990'";
    QTest::newRow("date value") << 1 << QVariant(QDate(2024, 3, 5)) << true << "'03/05/2024'";
    QTest::newRow("date invalid") << 1 << QVariant(QStringLiteral("02/30/2024")) << false << "";
    QTest::newRow("date words") << 1 << QVariant(QStringLiteral("yesterday")) << false << "";
    QTest::newRow("date number") << 1 << QVariant(5) << false << "";
    QTest::newRow("bool") << 2 << QVariant(true) << true << "1";
    // Letters are accepted for a boolean and turned into digits: the N given here arrives as 0.
    QTest::newRow("bool Y") << 2 << QVariant(QStringLiteral("N")) << true << "0";
    QTest::newRow("bool junk") << 2 << QVariant(QStringLiteral("maybe")) << false << "";
    QTest::newRow("text number") << 3 << QVariant(7) << true << "'7'";
    // An empty text is a value of its own and gives '', while an empty text for a number is
    // refused above. Neither is the same as a parameter that was not set, which gives NULL.
    QTest::newRow("text empty") << 3 << QVariant(QStringLiteral("")) << true << "''";
}

void TestReportEngine::parameterTypes()
{
    QFETCH(int, field);
    QFETCH(QVariant, value);
    QFETCH(bool, ok);
    QFETCH(QString, literal);
    auto t = parseTemplate(QStringLiteral("parameter Amount number\nparameter Since date\nparameter Flag boolean\nparameter Name text\n"
                                          "table T Billing..tbX\nquery\nSELECT {?Amount}, {?Since}, {?Flag}, {?Name} FROM {T}\nend\n"),
                           QStringLiteral("types"));
    Report r(t);
    const QString msg = errorOf([&] { r.setParameterValue(field, value); });
    // A refused value must leave nothing behind: the message names the field and says what it
    // expects, and the field still counts as unset, so the command cannot pick up a half-converted
    // value.
    if (!ok) {
        QVERIFY(!msg.isEmpty());
        QVERIFY2(msg.contains(r.parameterName(field)) && msg.contains(QStringLiteral("expects")), qPrintable(msg));
        QVERIFY(!r.hasParameterValue(field));
        return;
    }
    QVERIFY2(msg.isEmpty(), qPrintable(msg));
    // mid(7) cuts off "SELECT " and section() keeps what stands before " FROM". The list holds the
    // parameters in the order of their declaration, so part number field is the literal under
    // test. Splitting at a comma and a blank works as long as no literal in the table holds that
    // pair.
    const QStringList parts = r.dataCommand().mid(7).section(QStringLiteral(" FROM"), 0, 0).split(QStringLiteral(", "));
    QCOMPARE(parts.value(field), literal);
}

void TestReportEngine::subreports()
{
    auto r = openCollections();
    QCOMPARE(r->subreportNames(), QStringList{QStringLiteral("ReportFooter")});
    // Asking for a subreport that the template does not declare raises an Error instead of
    // returning something empty; the message names both the report and the subreport.
    const QString msg = errorOf([&] { r->subreport(QStringLiteral("HospitalBill")); });
    QCOMPARE(msg, QStringLiteral("Report collections has no subreport named \"HospitalBill\""));
    // Names in any letter case; the subreport's parameters are its own.
    Report &sub = r->subreport(QStringLiteral("reportfooter"));
    QCOMPARE(sub.parameterCount(), 1);
    sub.setParameterValues({QStringLiteral("Audited by the accounting office")});
    MemoryDataSource src;
    src.add(QStringLiteral("tbCashORMaster"), receipts({{"A1", "ANA", "2024-01-02 00:00:00.000", "OR1", 10.0}}));
    auto doc = r->run(src);
    const QString csv = QString::fromUtf8(csvText(*doc));
    // Rows of a subreport carry its name before the band's tag, which keeps its report header
    // apart from the main report's RH line.
    QVERIFY2(csv.contains(QStringLiteral("ReportFooter.RH,Audited by the accounting office\n")), qPrintable(csv));
}

void TestReportEngine::apostropheStaysData()
{
    // The end of a day: its next midnight, the day given as the others are.
    {
        auto t = parseTemplate(QStringLiteral("parameter EndDate date\ntable T Billing..tbX\nquery\nSELECT * FROM {T} "
                                              "WHERE D >= {?EndDate} AND D < {?EndDate.dayAfter}\nend\n"),
                               QStringLiteral("day"));
        Report d(t);
        d.setParameterValues({QDate(2024, 6, 30)});
        // The day after is left to the database as DATEADD around the literal. With D < midnight
        // of 1 July, a row at 23:59 on 30 June is still found, which a comparison up to
        // '06/30/2024' would lose.
        QCOMPARE(d.dataCommand(), QStringLiteral("SELECT * FROM Billing..tbX WHERE D >= '06/30/2024' AND D < "
                                                 "DATEADD(day, 1, '06/30/2024')"));
    }
    auto r = openCollections();
    r->setParameterValue(2, QStringLiteral("O'Brien'); DROP TABLE x; --"));
    r->setUserCode(QStringLiteral("E'1"));
    auto t = parseTemplate(QStringLiteral("parameter Name text\ntable T Billing..tbX\nquery\nSELECT * FROM {T} WHERE Name = {?Name} AND U = {@user}\nend\n"),
                           QStringLiteral("q"));
    Report q(t);
    q.setParameterValues({QStringLiteral("O'Brien'); DROP TABLE x; --")});
    q.setUserCode(QStringLiteral("E'1"));
    // The apostrophe inside O'Brien and the one after it are both doubled, so the whole text, DROP
    // TABLE included, stays one literal. The user code goes through the same quoting: E'1 becomes
    // 'E''1'.
    QCOMPARE(q.dataCommand(), QStringLiteral("SELECT * FROM Billing..tbX WHERE Name = 'O''Brien''); DROP TABLE x; --' AND U = 'E''1'"));
    // Four characters: the opening quote, the apostrophe written twice, and the closing quote.
    QCOMPARE(sqlQuote(QStringLiteral("'")), QStringLiteral("''''"));
    // The value reaches the report as typed.
    MemoryDataSource src;
    src.add(QStringLiteral("tbCashORMaster"), receipts({}));
    auto doc = r->run(src);
    QVERIFY(QString::fromUtf8(csvText(*doc)).isEmpty() == false);
    QVERIFY(src.commands().at(0).contains(QStringLiteral("UserID = 'E''1'")));
}

void TestReportEngine::locationRewrite_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");
    // Only the part before the first dot is exchanged. The owner, present or empty, the object's
    // name and a procedure's ;1 ending stay as they were, and a name without a dot has no database
    // part to exchange.
    QTest::newRow("other database") << "Patient_Data.dbo.tbMaster" << "Billing.dbo.tbMaster";
    QTest::newRow("empty owner") << "Build_File..tbCoRevenueCode" << "Billing..tbCoRevenueCode";
    QTest::newRow("already Billing") << "Billing..tbZevaMaster" << "Billing..tbZevaMaster";
    QTest::newRow("procedure") << "ACCOUNTING.dbo.sp_ZEVA_Load;1" << "Billing.dbo.sp_ZEVA_Load;1";
    QTest::newRow("no dot stays") << "VEND" << "VEND";
}

void TestReportEngine::locationRewrite()
{
    QFETCH(QString, location);
    QFETCH(QString, expected);
    QCOMPARE(rewriteLocation(location, QStringLiteral("Billing")), expected);
}

void TestReportEngine::setDatabaseRepointsEveryTable()
{
    // The table P is a procedure, and its location carries the ;1 ending. The ending belongs to
    // the location alone: tableLocation() still shows it after re-pointing, while the EXEC text is
    // built without it.
    auto t = parseTemplate(QStringLiteral("table M Patient_Data..tbMaster\ntable P Build_File.dbo.sp_List;1\nquery\n"
                                          "EXEC {P} 'x'; SELECT * FROM {M}\nend\n"
                                          "subreport HospitalBill\n table B Cashier..tbBill\n query\n SELECT * FROM {B}\n end\nend\n"),
                           QStringLiteral("loc"));
    Report r(t);
    QCOMPARE(r.dataCommand(), QStringLiteral("EXEC Build_File.dbo.sp_List 'x'; SELECT * FROM Patient_Data..tbMaster"));
    r.setDatabase(QStringLiteral("Billing"));
    QCOMPARE(r.tableLocation(0), QStringLiteral("Billing..tbMaster"));
    QCOMPARE(r.tableLocation(1), QStringLiteral("Billing.dbo.sp_List;1"));
    QCOMPARE(r.dataCommand(), QStringLiteral("EXEC Billing.dbo.sp_List 'x'; SELECT * FROM Billing..tbMaster"));
    // Re-pointing the main report reaches its subreports too: Cashier becomes Billing here without
    // a call on the subreport itself.
    QCOMPARE(r.subreport(QStringLiteral("HospitalBill")).dataCommand(), QStringLiteral("SELECT * FROM Billing..tbBill"));
    // A location is a name, never SQL text.
    QVERIFY(errorOf([&] { r.setTableLocation(0, QStringLiteral("Billing..x; DELETE FROM y")); }).contains(QStringLiteral("Invalid table location")));
    // The database name becomes part of the locations and cannot be quoted like a value, so a name
    // with other characters is refused.
    QVERIFY(!errorOf([&] { r.setDatabase(QStringLiteral("Billing; --")); }).isEmpty());
}

void TestReportEngine::groupsAndExactTotals_data()
{
    QTest::addColumn<int>("perGroup");
    QTest::addColumn<QByteArray>("firstSum");
    QTest::addColumn<QByteArray>("secondSum");
    QTest::addColumn<QByteArray>("allSum");
    // For 1000 lines a group: A1 has 1000 x 0.20 - 0.05 = 199.95, B2 has 1000 x 0.10 = 100.00,
    // together 299.95. With 20000 the sums pass a thousand, and their separators make the CSV put
    // them in quotes.
    QTest::newRow("2,001 rows") << 1000 << QByteArray("199.95") << QByteArray("100.00") << QByteArray("299.95");
    // Long enough to be read into values in several blocks at once.
    QTest::newRow("40,001 rows") << 20000 << QByteArray("\"3,999.95\"") << QByteArray("\"2,000.00\"")
                                 << QByteArray("\"5,999.95\"");
}

void TestReportEngine::groupsAndExactTotals()
{
    QFETCH(int, perGroup);
    QFETCH(QByteArray, firstSum);
    QFETCH(QByteArray, secondSum);
    QFETCH(QByteArray, allSum);
    auto r = openCollections();
    MemoryDataSource src;
    std::vector<std::tuple<QString, QString, QString, QString, QVariant>> rows;
    // Lines of 0.10 and of 0.20 in binary floating point, out of order: sums
    // must still be exact.
    for (int i = 0; i < perGroup; ++i) {
        // The two accounts alternate line by line, so grouping has to gather rows that are not
        // neighbours. The numbers are padded to five digits, which lets the checks below name a
        // row by its exact text.
        rows.emplace_back("B2", "BEN", "2024-01-05 00:00:00.000", QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0')), 0.1);
        rows.emplace_back("a1", "ANA", "2024-01-03 00:00:00.000", QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')), 0.2);
    }
    // A1 in capitals must join the group that a1 opened, which makes that group one line longer
    // than the other. The null payor and the negative amount given as text are checked below as
    // "(no payor)" and "(0.05)".
    rows.emplace_back("A1", QString(), "2024-01-04 00:00:00.000", "T1", QStringLiteral("-0.05"));
    src.add(QStringLiteral("tbCashORMaster"), receipts(rows));
    auto doc = r->run(src, Report::Pages::OnDemand);
    QCOMPARE(doc->detailCount, 2LL * perGroup + 1);
    // Groups sorted by key, case-insensitively equal keys in one group.
    QCOMPARE(doc->groups.size(), size_t(2));
    // The group shows its key as the first row spelled it, a1, although a later row says A1.
    QCOMPARE(doc->groups[0].label, QStringLiteral("a1"));
    QCOMPARE(doc->groups[1].label, QStringLiteral("B2"));
    QCOMPARE(doc->groups[0].page, 0);
    // Group pages count from 0. Over a thousand lines of the first group do not fit on one page,
    // so the second must start further on.
    QVERIFY(doc->groups[1].page > 0);
    const QList<QByteArray> lines = csvText(*doc).split('\n');
    QCOMPARE(lines.at(1), "GH:Account,Account a1," + firstSum);
    QVERIFY(lines.contains("GF:Account," + QByteArray::number(perGroup + 1) + ',' + firstSum));
    QVERIFY(lines.contains("GF:Account," + QByteArray::number(perGroup) + ',' + secondSum));
    QVERIFY(lines.contains("RF," + QByteArray::number(2 * perGroup + 1) + ',' + allSum));
    QVERIFY(lines.contains("D,01/04/2024,T1,(no payor),(0.05)"));
    // Each row keeps its own values, in the data's order within its group.
    const qsizetype last = lines.indexOf("D,01/05/2024,R" + QByteArray::number(perGroup - 1).rightJustified(5, '0') + ",BEN,0.10");
    QVERIFY(last > 0);
    // The line just before must be the one with the next lower number: sorting by account may not
    // shuffle the rows that share an account.
    QCOMPARE(lines.at(last - 1), "D,01/05/2024,R" + QByteArray::number(perGroup - 2).rightJustified(5, '0') + ",BEN,0.10");
}

void TestReportEngine::pagination()
{
    auto r = openCollections();
    MemoryDataSource src;
    std::vector<std::tuple<QString, QString, QString, QString, QVariant>> rows;
    // 60 lines for A1 and 70 for A2. With 55 body lines on the first page and 58 on the next, 113
    // in all, the 130 details alone need a third page.
    for (int i = 0; i < 130; ++i)
        rows.emplace_back(i < 60 ? "A1" : "A2", "PAYOR", "2024-01-05 00:00:00.000", QStringLiteral("R%1").arg(i), 1.0);
    src.add(QStringLiteral("tbCashORMaster"), receipts(rows));
    auto doc = r->run(src);
    // A4 (297 mm) less 20 mm margins holds 61 lines of 4.5 mm: page header 2,
    // page footer 1, so 58 lines of body per page.
    const int pages = doc->pageCount();
    QVERIFY(pages >= 3);
    int pageHeaders = 0, pageFooters = 0;
    const double paperH = doc->paperSizeMm().height();
    for (int p = 0; p < pages; ++p) {
        // pageBands() gives a half-open range: first is the page's first band, last is one past
        // its end.
        const auto [first, last] = doc->pageBands(p);
        QVERIFY(last > first);
        QCOMPARE(doc->bands[size_t(first)].page, p);
        for (int i = first; i < last; ++i) {
            const PlacedBand &b = doc->bands[size_t(i)];
            QCOMPARE(b.page, p);
            // A band's bottom edge is its top plus its height in lines of 4.5 mm, and it must stay
            // above the 10 mm margin. The small allowance takes up rounding in the floating-point
            // sums.
            QVERIFY2(b.top + b.def->height * 4.5 <= paperH - 10 + 1e-6, qPrintable(QStringLiteral("band %1 below the bottom margin: %2 on page %3").arg(b.tag).arg(b.top).arg(p)));
            if (b.tag == QLatin1String("PH"))
                ++pageHeaders;
            if (b.tag == QLatin1String("PF")) {
                ++pageFooters;
                // The footer's second item holds the page number. The total is already right on
                // page 1, so it cannot have been taken from the pages placed up to then.
                QCOMPARE(doc->items[size_t(b.firstItem + 1)].text, QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
                // The footer sits at a fixed height however full the page is: 297 - 10 - 4.5 =
                // 282.5 mm from the top, on the last page too.
                QCOMPARE(b.top, paperH - 10 - 4.5);
            }
        }
    }
    QCOMPARE(pageHeaders, pages);
    QCOMPARE(pageFooters, pages);
    // Page 1 opens with the report header, then the page header.
    QCOMPARE(doc->bands[0].tag, QStringLiteral("RH"));
    QCOMPARE(doc->bands[1].tag, QStringLiteral("PH"));
    // Body lines of page 1: 58 - 3 (report header) = 55 lines: header of A1 + 54 details.
    int details = 0;
    const auto [f0, l0] = doc->pageBands(0);
    for (int i = f0; i < l0; ++i)
        details += doc->bands[size_t(i)].tag == QLatin1String("D");
    QCOMPARE(details, 54);
    // The page image paints without a widget.
    const QImage img = renderPageImage(*doc, pages - 1, 48);
    QVERIFY(!img.isNull());
    // 210 mm are 8.27 inches; at 48 dots to the inch that is 396.85, so 397 pixels.
    QCOMPARE(img.width(), int(std::lround(210 / 25.4 * 48)));
}

// Groups in the database's order: nulls first, letters without case,
// trailing blanks ignored, accented letters after plain ones.
void TestReportEngine::groupOrder_data()
{
    QTest::addColumn<QVariantList>("keys");
    QTest::addColumn<QStringList>("groups");
    // Eight keys make five groups. "Alpha", "ALPHA " and "alpha" fall together, as do "Ñino" and
    // "ñino", and each group is labelled by the spelling that came first. Nino without the tilde
    // stays a group of its own.
    QTest::newRow("texts") << QVariantList{"beta", QVariant(), "Alpha", "ALPHA ", "Ñino", "Nino", "ñino", "alpha"}
                           << QStringList{"", "Alpha", "beta", "Nino", "Ñino"};
    // As text, 10 and 100 would sort before 9; the expected order shows the keys compared as
    // numbers. The two 9s share a group, and the null key is labelled with an empty text.
    QTest::newRow("numbers") << QVariantList{10, 9, QVariant(), 100, 9} << QStringList{"", "9", "10", "100"};
    QTest::newRow("mixed") << QVariantList{"10", 9, "x"} << QStringList{"9", "10", "x"};
}

void TestReportEngine::groupOrder()
{
    QFETCH(QVariantList, keys);
    QFETCH(QStringList, groups);
    Report r(parseTemplate(QStringLiteral("table T Billing..tbX\nquery\nSELECT * FROM {T}\nend\n"
                                          "group G = K\nband detail\n field x=0 w=20 = K\n"),
                           QStringLiteral("go")));
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("K")};
    for (const QVariant &k : keys)
        d.rows.push_back({k});
    src.add(QStringLiteral("tbX"), d);
    auto doc = r.run(src);
    QStringList got;
    for (const GroupEntry &g : doc->groups)
        got << g.label;
    QCOMPARE(got, groups);
}

// Pages laid out on demand (the viewer's) are the pages laid out at once,
// whatever order they are asked for in.
void TestReportEngine::pagesOnDemand_data()
{
    // The paper leaves 50 mm between its margins, ten lines of 5 mm, so a few rows fill several
    // pages. The heading prints totals over all rows, and the page header prints the page count;
    // both are known only when the whole report has been measured, which is what makes pages on
    // demand hard to get right.
    const QString head = QStringLiteral(
        "page 100x60\nmargins 5 5 5 5\ngrid 2 5\n"
        "table T Billing..tbX\nquery\nSELECT * FROM {T}\nend\n"
        "group G repeat = K\n"
        "total GSum sum reset=G = V\ntotal GLines count reset=G\ntotal All sum = V\ntotal Lines count\n"
        "band reportheader\n field x=0 w=30 = \"All \" & All & \" in \" & Lines\n"
        "band pageheader\n field x=0 w=20 = \"p\" & PageNumber & \"/\" & PageCount\n"
        "band groupheader G\n field x=0 w=20 = \"G \" & K\n field x=20 w=10 format=\"#,##0.00\" = GSum\n"
        "band detail\n field x=0 w=10 format=\"MM/dd/yyyy\" = D\n field x=10 w=10 format=\"#,##0.00;(#,##0.00)\" = V\n"
        " field x=20 w=5 when=\"V > 5\" = \"big\"\n field x=25 w=5 = RecordNumber\n"
        "band groupfooter G\n field x=0 w=10 = GLines\n field x=10 w=10 format=\"#,##0.00\" = GSum\n"
        "band reportfooter height=2\n field x=0 w=20 = \"Total \" & All\n");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("deferred");
    QTest::newRow("page count and totals") << head + QStringLiteral("band pagefooter\n field x=0 w=30 = \"Page \" & PageNumber & \" of \" & PageCount & \" \" & Lines\n") << true;
    QTest::newRow("no page count") << head << true;
    // Whether this footer is printed at all depends on the text in it, so positions cannot be
    // settled without filling the bands. Such a report is laid out at once even when pages on
    // demand are asked for, hence the false.
    QTest::newRow("a band left out when blank") << head + QStringLiteral("band pagefooter suppressblank\n field x=0 w=30 = \"\"\n") << false;
}

void TestReportEngine::pagesOnDemand()
{
    QFETCH(QString, text);
    QFETCH(bool, deferred);
    Report r(parseTemplate(text, QStringLiteral("od")));
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("K"), QStringLiteral("D"), QStringLiteral("V")};
    // The key cycles through K0 to K3, so each group gathers rows from all over the data: K0 has
    // 12 of the 47 and K3 has 11. Rows divisible by 9 turn negative, such as row 9 with -11.25,
    // and use the pattern's second section.
    for (int i = 0; i < 47; ++i)
        d.rows.push_back({QStringLiteral("K%1").arg(i % 4), QStringLiteral("2024-03-%1 00:00:00.000").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                          i % 9 == 0 ? QVariant(-1.25 * i) : QVariant(0.1 * i)});
    src.add(QStringLiteral("tbX"), d);
    auto once = r.run(src);
    auto lazy = r.run(src, Report::Pages::OnDemand);
    // A filler left on the document is the sign that its pages are still to be filled. The counts
    // compared below must be right before any page has been asked for.
    QCOMPARE(bool(lazy->filler), deferred);
    QVERIFY(once->pageCount() >= 4);
    QCOMPARE(lazy->pageCount(), once->pageCount());
    QCOMPARE(lazy->detailCount, once->detailCount);
    QCOMPARE(lazy->bands.size(), once->bands.size());
    // The last page first, then back to the second, as a viewer pages.
    const int pages = once->pageCount();
    // The last page is asked for twice and the order jumps back and forth, so a page may not rely
    // on the one before it having been filled, and asking again must change nothing.
    for (int page : {pages - 1, 1, pages - 1, 0, 2}) {
        const auto [first, last] = lazy->pageBands(page);
        QCOMPARE(std::make_pair(first, last), once->pageBands(page));
        for (int bi = first; bi < last; ++bi) {
            const PlacedBand &a = once->bands[size_t(bi)], &b = lazy->bands[size_t(bi)];
            QCOMPARE(b.tag, a.tag);
            QCOMPARE(b.page, a.page);
            QCOMPARE(b.top, a.top);
            QCOMPARE(b.firstItem, a.firstItem);
            QCOMPARE(b.itemCount, a.itemCount);
            QCOMPARE(b.repeated, a.repeated);
            for (int k = 0; k < a.itemCount; ++k) {
                const PlacedItem &x = once->items[size_t(a.firstItem + k)], &y = lazy->items[size_t(a.firstItem + k)];
                // Definitions are compared by identity: both documents come from the same Report,
                // so they refer to the same items of its template.
                QCOMPARE(y.def, x.def);
                QCOMPARE(y.text, x.text);
                QCOMPARE(y.hidden, x.hidden);
                QCOMPARE(y.numeric, x.numeric);
                QCOMPARE(y.number, x.number);
            }
        }
    }
    QCOMPARE(lazy->items.size(), once->items.size());
    QCOMPARE(lazy->groups.size(), once->groups.size());
    for (size_t g = 0; g < once->groups.size(); ++g) {
        QCOMPARE(lazy->groups[g].label, once->groups[g].label);
        QCOMPARE(lazy->groups[g].page, once->groups[g].page);
    }
    // The whole-report exports fill the pages not yet shown.
    QCOMPARE(csvText(*lazy), csvText(*once));
    QCOMPARE(textLines(*lazy), textLines(*once));
}

void TestReportEngine::paperSizes_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSizeF>("mm");
    // Without a page statement the paper is A4 upright.
    QTest::newRow("default") << "" << QSizeF(210, 297);
    QTest::newRow("letter landscape") << "page Letter landscape" << QSizeF(279.4, 215.9);
    QTest::newRow("folio") << "page Folio" << QSizeF(215.9, 330.2);
    QTest::newRow("custom") << "page 100x60" << QSizeF(100, 60);
}

void TestReportEngine::paperSizes()
{
    QFETCH(QString, page);
    QFETCH(QSizeF, mm);
    Report r(parseTemplate(page + QStringLiteral("\nband detail\n text x=0 \"x\"\n"), QStringLiteral("p")));
    MemoryDataSource src;
    auto doc = r.run(src);
    QVERIFY(std::abs(doc->paperSizeMm().width() - mm.width()) < 0.2);
    QVERIFY(std::abs(doc->paperSizeMm().height() - mm.height()) < 0.2);
    // At 25.4 dots to the inch one pixel is one millimetre, so the image's size is the paper's
    // size rounded: 279.4 x 215.9 mm gives 279 x 216 pixels.
    const QImage img = renderPageImage(*doc, 0, 25.4);
    QCOMPARE(img.size(), QSize(int(std::lround(mm.width())), int(std::lround(mm.height()))));
}

void TestReportEngine::groupNewPageAndRepeat()
{
    auto t = parseTemplate(QStringLiteral("page 100x60\nmargins 5 5 5 5\ngrid 2 5\n"
                                          "table T Billing..tbX\nquery\nSELECT * FROM {T}\nend\n"
                                          "group G newpage repeat = K\n"
                                          "band pageheader\n field x=0 w=20 = \"p\" & PageNumber\n"
                                          "band groupheader G\n field x=0 w=20 = \"G \" & K\n"
                                          "band detail\n field x=0 w=20 = V\n"),
                           QStringLiteral("np"));
    Report r(t);
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("K"), QStringLiteral("V")};
    // Rows 0 to 9 belong to X and rows 10 and 11 to Y. X is two rows too long for its first page,
    // which brings out the repeated header, and Y is there to show the page break before a new
    // group.
    for (int i = 0; i < 12; ++i)
        d.rows.push_back({i < 10 ? QStringLiteral("X") : QStringLiteral("Y"), i});
    src.add(QStringLiteral("tbX"), d);
    auto doc = r.run(src);
    // 50 mm of body, 10 lines: header + 8 details on page 1; X continues on
    // page 2 under a repeated header; Y starts page 3.
    QCOMPARE(doc->pageCount(), 3);
    QStringList page2;
    const auto [f, l] = doc->pageBands(1);
    // Each band is shown by its first item, with a star when it is a header printed again on a
    // following page.
    for (int i = f; i < l; ++i)
        page2 << doc->items[size_t(doc->bands[size_t(i)].firstItem)].text + (doc->bands[size_t(i)].repeated ? "*" : "");
    QCOMPARE(page2.join(QLatin1Char('|')), QStringLiteral("p2|G X*|8|9"));
    QCOMPARE(doc->groups[1].page, 2);
    // Repeated headers are not part of the CSV.
    QCOMPARE(csvText(*doc).count("GH:G"), 2);
}

// A report footer that does not fit takes the last line of the page before
// along: no page holds only its headers and the signature block.
void TestReportEngine::signatureKeepsALineWithIt_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("pages");
    // 50 mm of body: the page header and 9 lines.
    QTest::newRow("page full to the last line") << 9 << QStringList{"p1|1|2|3|4|5|6|7|8", "p2|9|sig"};
    // The header, 7 rows and the two footer lines come to exactly ten, so a footer that just fits
    // stays and no row is moved.
    QTest::newRow("room for the signature") << 7 << QStringList{"p1|1|2|3|4|5|6|7|sig"};
    QTest::newRow("one line only stays") << 1 << QStringList{"p1|1|sig"};
}

void TestReportEngine::signatureKeepsALineWithIt()
{
    QFETCH(int, rows);
    QFETCH(QStringList, pages);
    auto t = parseTemplate(QStringLiteral("page 100x60\nmargins 5 5 5 5\ngrid 2 5\n"
                                          "table T Billing..tbX\nquery\nSELECT * FROM {T}\nend\n"
                                          "band pageheader\n field x=0 w=20 = \"p\" & PageNumber\n"
                                          "band detail\n field x=0 w=20 = V\n"
                                          "band reportfooter height=2\n text x=0 w=20 \"sig\"\n"),
                           QStringLiteral("sig"));
    Report r(t);
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("V")};
    for (int v = 1; v <= rows; ++v)
        d.rows.push_back({v});
    src.add(QStringLiteral("tbX"), d);
    auto doc = r.run(src);
    QStringList got;
    for (int page = 0; page < doc->pageCount(); ++page) {
        QStringList texts;
        const auto [f, l] = doc->pageBands(page);
        for (int i = f; i < l; ++i) {
            QCOMPARE(doc->bands[size_t(i)].page, page);
            // The first item is enough to tell the bands apart: the page number, the row's value
            // or the footer's text.
            texts << doc->items[size_t(doc->bands[size_t(i)].firstItem)].text;
        }
        got << texts.join(QLatin1Char('|'));
    }
    QCOMPARE(got, pages);
    // The lines keep their order in the exports.
    QVERIFY(csvText(*doc).indexOf(QByteArray("D,") + QByteArray::number(rows)) < csvText(*doc).indexOf("RF"));
}

// A break before a band that already starts a page (only the page header
// above it) adds no blank page.
void TestReportEngine::newPageBeforeOnAFreshPage()
{
    auto t = parseTemplate(QStringLiteral("page 100x60\nmargins 5 5 5 5\ngrid 2 5\n"
                                          "table T Billing..tbX\nquery\nSELECT * FROM {T}\nend\n"
                                          "band pageheader\n field x=0 w=20 = \"p\" & PageNumber\n"
                                          "band detail newpage=before\n field x=0 w=20 = V\n"),
                           QStringLiteral("nb"));
    Report r(t);
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("V")};
    for (int v : {1, 2, 3})
        d.rows.push_back({v});
    src.add(QStringLiteral("tbX"), d);
    auto doc = r.run(src);
    QCOMPARE(doc->pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        QStringList texts;
        const auto [f, l] = doc->pageBands(page);
        for (int i = f; i < l; ++i)
            texts << doc->items[size_t(doc->bands[size_t(i)].firstItem)].text;
        // arg() replaces both places marked %1, so page 0 is expected as "p1|1": its header and
        // exactly one row.
        QCOMPARE(texts.join(QLatin1Char('|')), QStringLiteral("p%1|%1").arg(page + 1));
    }
}

void TestReportEngine::conditionalItems()
{
    auto t = parseTemplate(QStringLiteral("parameter LetterHead text\ntable T Billing..tbX\nquery\nSELECT * FROM {T}\nend\n"
                                          "band reportheader\n field x=0 w=20 when=\"?LetterHead = 'N'\" = \"HOSPITAL\"\n"
                                          " embed Notes x=0 y=1 when=\"?LetterHead = 'N'\"\n"
                                          "band detail when=\"V > 1\"\n field x=0 w=5 = V\n line x=5 w=5 when=\"V > 2\"\n"
                                          "subreport Notes\n band reportheader\n  text x=0 w=10 \"note\"\n  field x=10 w=5 = \"n\"\nend\n"),
                           QStringLiteral("cond"));
    Report r(t);
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("V")};
    for (int v : {1, 2, 3})
        d.rows.push_back({v});
    src.add(QStringLiteral("tbX"), d);
    r.setParameterValues({QStringLiteral("N")});
    // Row 1 fails the band's own condition and leaves no line at all. The subreport's fixed text
    // "note" is missing from its CSV row, which carries fields only.
    QCOMPARE(csvText(*r.run(src)), QByteArray("RH,HOSPITAL\nNotes.RH,n\nD,2\nD,3\n"));
    // The subreport prints inside the band that holds it.
    QCOMPARE(textLines(*r.run(src)), (QStringList{"HOSPITAL            ", "note      n    ", "2    ", "3    -----"}));
    // Hidden fields keep their CSV cell, empty; a hidden subreport does not run.
    r.setParameterValues({QStringLiteral("Y")});
    // With Y the heading's condition is false. Its cell stays so that the columns of the CSV keep
    // their places, while the embedded subreport leaves no row at all.
    QCOMPARE(csvText(*r.run(src)), QByteArray("RH,\nD,2\nD,3\n"));
}

// A subreport over a working table keyed by the user reads that user's rows:
// it was sent '' before.
void TestReportEngine::subreportInheritsUserCode()
{
    auto t = parseTemplate(QStringLiteral("query\nSELECT 1\nend\n"
                                          "subreport Breakdown\n table W Billing..tbWork\n query\n"
                                          " SELECT * FROM {W} WHERE EmpCode = {@user}\n end\nend\n"),
                           QStringLiteral("w"));
    Report r(t);
    r.setUserCode(QStringLiteral("E100"));
    // The user code was set on the main report only; the subreport's command has to carry it
    // without a call of its own.
    QCOMPARE(r.subreport(QStringLiteral("Breakdown")).dataCommand(),
             QStringLiteral("SELECT * FROM Billing..tbWork WHERE EmpCode = 'E100'"));
}

void TestReportEngine::subreportDataOnlyWhenPlaced()
{
    // The same subreport is embedded twice under one condition, to show that nothing is read while
    // it is hidden and that it is read once when it is printed twice.
    auto t = parseTemplate(QStringLiteral("parameter Show boolean\n"
                                          "band reportheader\n embed Bill x=0 when=?Show\n embed Bill x=0 y=1 when=?Show\n"
                                          "subreport Bill\n parameter Adm text\n table B Billing..tbBill\n query\n"
                                          " SELECT * FROM {B} WHERE IDNum = {?Adm}\n end\n band detail\n  field x=0 = Amount\nend\n"),
                           QStringLiteral("sub"));
    Report r(t);
    r.subreport(QStringLiteral("Bill")).setParameterValues({QStringLiteral("A1")});
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("Amount")};
    d.rows.push_back({5});
    src.add(QStringLiteral("tbBill"), d);
    r.setParameterValues({false});
    QCOMPARE(csvText(*r.run(src)), QByteArray("RH\n"));
    // The source was not asked at all, although the subreport has a complete command ready.
    QVERIFY(src.commands().isEmpty());
    r.setParameterValues({true});
    QCOMPARE(csvText(*r.run(src)), QByteArray("RH\nBill.D,5\nBill.D,5\n"));
    // The list covers both runs: nothing from the hidden one and a single command from the second,
    // although the CSV has the subreport's row twice.
    QCOMPARE(src.commands(), QStringList{QStringLiteral("SELECT * FROM Billing..tbBill WHERE IDNum = 'A1'")});
}

// A subreport printing the report's own figures sends the report's very
// command: it is read once and both print the same rows; another parameter
// is another command, read on its own.
void TestReportEngine::subreportSameCommandReadOnce_data()
{
    QTest::addColumn<QString>("subDay");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("reads");
    // Main rows 5 and 7: the report's total and the subreport's own total
    // over the same rows are both 12; the other day's canned answer is 100.
    QTest::newRow("same day") << "05/31/2024" << QByteArray("D,5\nD,7\nRF,12\nBalance.RF,12\n") << 1;
    QTest::newRow("other day") << "05/30/2024" << QByteArray("D,5\nD,7\nRF,12\nBalance.RF,100\n") << 2;
}

void TestReportEngine::subreportSameCommandReadOnce()
{
    QFETCH(QString, subDay);
    QFETCH(QByteArray, csv);
    QFETCH(int, reads);
    auto t = parseTemplate(QStringLiteral("parameter Day text\n"
                                          "table S Billing..sp_Sums;1\nquery\nEXEC {S} {?Day}\nend\n"
                                          "total T sum = Balance\n"
                                          "band detail\n field x=0 w=8 = Balance\n"
                                          "band reportfooter\n field x=0 w=8 = T\n embed Balance x=0 y=1\n"
                                          "subreport Balance\n parameter Day text\n"
                                          " table S Billing..sp_Sums;1\n query\n EXEC {S} {?Day}\n end\n"
                                          " total B sum = Balance\n band reportfooter\n  field x=0 w=8 = B\nend\n"),
                           QStringLiteral("once"));
    Report r(t);
    r.setParameterValues({QStringLiteral("05/31/2024")});
    // The subreport has its own Day parameter, so whether its command equals the main one depends
    // on the value given here and not on the shared name.
    r.subreport(QStringLiteral("Balance")).setParameterValues({subDay});
    MemoryDataSource src;
    DataTable day, before;
    day.columns = before.columns = {QStringLiteral("Balance")};
    day.rows = {{5}, {7}};
    before.rows = {{100}};
    // The source is keyed by the quoted date, which occurs in the EXEC text, so each day's command
    // finds its own rows: 5 and 7 add up to 12, the other day has 100.
    src.add(QStringLiteral("'05/31/2024'"), day);
    src.add(QStringLiteral("'05/30/2024'"), before);
    QCOMPARE(csvText(*r.run(src)), csv);
    QCOMPARE(src.commands().size(), reads);
    // A second run reads again: nothing is kept from one run to the next.
    QCOMPARE(csvText(*r.run(src)), csv);
    // commands() keeps growing over the runs, so two runs give twice the reads: 2 for the same
    // day, 4 for the other one.
    QCOMPARE(src.commands().size(), 2 * reads);
}

void TestReportEngine::linkedSubreport()
{
    auto t = parseTemplate(QStringLiteral("table A Billing..tbAccounts\nquery\nSELECT * FROM {A}\nend\n"
                                          "group Acct = Code\n"
                                          "band groupheader Acct\n field x=0 w=10 = Code\n embed Lines x=2 y=1 link.Account=Code\n"
                                          "subreport Lines\n parameter Account text\n table L Billing..tbLines\n query\n"
                                          " SELECT * FROM {L} WHERE Account = {?Account}\n end\n"
                                          " total S sum = Amount\n band detail\n  field x=0 w=8 = Amount\n band reportfooter\n  field x=0 w=8 = S\nend\n"),
                           QStringLiteral("linked"));
    // A link to a parameter that the subreport does not declare is refused while parsing, before
    // there is any data.
    QVERIFY(errorOf([] { parseTemplate(QStringLiteral("band detail\n embed S x=0 link.Nope=1\nsubreport S\nend\n"), QStringLiteral("l")); })
                .contains(QStringLiteral("has no parameter \"Nope\"")));
    Report r(t);
    // One canned answer per account: the command tells them apart.
    MemoryDataSource src;
    DataTable acc;
    acc.columns = {QStringLiteral("Code")};
    // The accounts come in reverse order and one holds an apostrophe. The groups are printed
    // sorted, A1 first, and the linked value is quoted like any other parameter, so the command
    // for the second reads 'B''2'.
    acc.rows = {{QStringLiteral("B'2")}, {QStringLiteral("A1")}};
    src.add(QStringLiteral("tbAccounts"), acc);
    DataTable a1, b2;
    a1.columns = b2.columns = {QStringLiteral("Amount")};
    a1.rows = {{1.5}, {2.25}};
    b2.rows = {{10}};
    src.add(QStringLiteral("Account = 'A1'"), a1);
    src.add(QStringLiteral("Account = 'B''2'"), b2);
    auto doc = r.run(src);
    QCOMPARE(csvText(*doc), QByteArray("GH:Acct,A1\nLines.D,1.5\nLines.D,2.25\nLines.RF,3.75\n"
                                       "GH:Acct,B'2\nLines.D,10\nLines.RF,10\n"));
    // One command for the accounts and one for each of the two groups: a linked subreport is read
    // anew for each value, since each value makes another command.
    QCOMPARE(src.commands().size(), 3);
}

void TestReportEngine::csvIsStable()
{
    auto r = openCollections();
    MemoryDataSource src;
    // A2 comes before A1 in the data, and one amount is text. The payor holds a comma and
    // quotation marks, which the CSV must wrap in quotes and double: "CRUZ, JUAN ""JR""".
    src.add(QStringLiteral("tbCashORMaster"), receipts({{"A2", "CRUZ, JUAN \"JR\"", "2024-01-02 00:00:00.000", "OR2", 1234.5},
                                                        {"A1", "ANA", "2024-01-03 00:00:00.000", "OR1", QStringLiteral("10")}}));
    auto doc = r->run(src);
    const QByteArray expected =
        "RH,ST. LUKE'S HOSPITAL,\"12 Rizal Avenue, Manila\",Collections by Account 01/01/2024 - 01/31/2024\n"
        "GH:Account,Account A1,10.00\n"
        "D,01/03/2024,OR1,ANA,10.00\n"
        "GF:Account,1,10.00\n"
        "GH:Account,Account A2,\"1,234.50\"\n"
        "D,01/02/2024,OR2,\"CRUZ, JUAN \"\"JR\"\"\",\"1,234.50\"\n"
        "GF:Account,1,\"1,234.50\"\n"
        "RF,2,\"1,244.50\"\n"
        "ReportFooter.RH,\n";
    QCOMPARE(csvText(*doc), expected);
    // A second run of the same Report over the same rows has to give the same bytes, so no total
    // or position may carry over from the first.
    QCOMPARE(csvText(*r->run(src)), expected);
    QTemporaryDir dir;
    exportCsv(*doc, dir.filePath(QStringLiteral("out.csv")));
    QFile f(dir.filePath(QStringLiteral("out.csv")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), expected);
}

void TestReportEngine::plainTextFixedWidth()
{
    auto t = parseTemplate(QStringLiteral("table T Billing..tbX\nquery\nSELECT * FROM {T}\nend\n"
                                          "band detail\n"
                                          " field x=0 w=10 = Acct\n"
                                          " field x=10 w=15 align=right format=\"000000000000000\" = Amount * 100\n"
                                          " field x=25 w=6 = Name\n"),
                           QStringLiteral("disk"));
    Report r(t);
    MemoryDataSource src;
    DataTable d;
    d.columns = {QStringLiteral("Acct"), QStringLiteral("Amount"), QStringLiteral("Name")};
    d.rows.push_back({QStringLiteral("0012345678"), 1500.25, QStringLiteral("DELA CRUZ")});
    d.rows.push_back({QStringLiteral("77"), 3.0, QStringLiteral("LI")});
    src.add(QStringLiteral("tbX"), d);
    auto doc = r.run(src);
    const QStringList lines = textLines(*doc);
    // Each line is 10 + 15 + 6 = 31 columns wide. A name that is too long is cut ("DELA C") and a
    // short one is filled with blanks, so a reader can take the fields by position.
    QCOMPARE(lines, (QStringList{"0012345678000000000150025DELA C", "77        000000000000300LI    "}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PAYROLL.dat"));
    exportFile(*doc, path, 8);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file ends each line, the last one included, with a carriage return and a line feed,
    // whereas textLines() gives the bare lines.
    QCOMPARE(f.readAll(), QByteArray("0012345678000000000150025DELA C\r\n77        000000000000300LI    \r\n"));
}

void TestReportEngine::pdfText()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    auto r = openCollections();
    MemoryDataSource src;
    std::vector<std::tuple<QString, QString, QString, QString, QVariant>> rows;
    for (int i = 0; i < 70; ++i)
        rows.emplace_back("A1", "PAYOR", "2024-01-05 00:00:00.000", QStringLiteral("R%1").arg(i), 2.5);
    src.add(QStringLiteral("tbCashORMaster"), receipts(rows));
    auto doc = r->run(src);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    exportPdf(*doc, path);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("ST. LUKE'S HOSPITAL")), qPrintable(text.left(500)));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 2")));
    QVERIFY(text.contains(QStringLiteral("Page 2 of 2")));
    // 70 lines of 2.50 make 175.00, so the total appears only if the rows of both pages were
    // counted.
    QVERIFY(text.contains(QStringLiteral("175.00")));
    // pdftotext ends each page with a form feed, so the count is the number of pages in the file
    // itself.
    QCOMPARE(text.count(QLatin1Char('\f')), 2);
}

void TestReportEngine::xlsxWorkbook()
{
    auto r = openCollections();
    MemoryDataSource src;
    src.add(QStringLiteral("tbCashORMaster"), receipts({{"A1", "ANA", "2024-01-03 00:00:00.000", "OR1", 10.0}}));
    auto doc = r->run(src);
    QTemporaryDir dir;
    // Codes 29 and 21 choose two different workbook formats, and both must give a complete xlsx
    // file.
    for (int code : {29, 21}) {
        const QString path = dir.filePath(QStringLiteral("out%1.xlsx").arg(code));
        exportFile(*doc, path, code);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray zip = f.readAll();
        QVERIFY(zip.startsWith("PK\x03\x04"));
        // Names of entries stand uncompressed in a zip file, so they can be looked for in the raw
        // bytes. The contents may be compressed, which is why the cell text below is read through
        // unzip.
        QVERIFY(zip.contains("xl/worksheets/sheet1.xml"));
        QVERIFY(zip.contains("xl/workbook.xml"));
        if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
            QProcess p;
            p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
            QVERIFY(p.waitForFinished(30000));
            const QByteArray strings = p.readAllStandardOutput();
            QVERIFY2(strings.contains("Account A1"), strings.constData());
        }
    }
}

void TestReportEngine::rtfDocument()
{
    auto r = openCollections();
    MemoryDataSource src;
    // The payor holds what RTF cannot take as it is: a letter outside ASCII and a pair of braces,
    // which would otherwise open and close a group.
    src.add(QStringLiteral("tbCashORMaster"), receipts({{"A1", QStringLiteral("PE\u00d1A {X}"), "2024-01-03 00:00:00.000", "OR1", 10.0}}));
    auto doc = r->run(src);
    const QByteArray rtf = rtfText(*doc);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    QVERIFY(rtf.trimmed().endsWith('}'));
    // Braces written as text carry a backslash and are taken off both counts; those that remain
    // open and close groups and have to balance, or a reader would lose the end of the document.
    QCOMPARE(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
    // The letter with the tilde is U+00D1, in decimal 209, followed by a question mark for readers
    // that do not know Unicode.
    QVERIFY(rtf.contains("PE\\u209?A \\{X\\}"));
    QVERIFY(rtf.contains("\\b "));
}

// A value longer than its place in the layout is written whole, in a table
// cell at its column, and the page is the document's paper.
void TestReportEngine::rtfKeepsWholeValues_data()
{
    QTest::addColumn<QString>("town");
    QTest::addColumn<QString>("payor");
    QTest::newRow("fits") << "MAKATI" << "JUAN";
    QTest::newRow("longer than its place") << "STA. ROSA, LAGUNA" << "STO. NI\u00d1O";
    // Town has 6 columns and Payor follows at column 6 with no gap, so a town of 18 characters
    // would run straight into the payor if it were laid out by position.
    QTest::newRow("next value starts right after") << "SAN JOSE DEL MONTE" << "DELA CRUZ, JUAN SANTOS";
}

void TestReportEngine::rtfKeepsWholeValues()
{
    QFETCH(QString, town);
    QFETCH(QString, payor);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("narrow.rpt"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("title \"Narrow\"\npage Letter landscape\nmargins 10 10 10 10\ngrid 2.0 4.5\n"
                "table T Billing..tbTown\nquery\nSELECT Town, Payor FROM {T}\nend\n"
                "band detail\n  field x=0 w=6 = Town\n  field x=6 w=5 align=right = Payor\n");
    }
    auto r = Report::open(file);
    MemoryDataSource src;
    DataTable t;
    t.columns = {QStringLiteral("Town"), QStringLiteral("Payor")};
    t.rows.push_back({town, payor});
    src.add(QStringLiteral("tbTown"), t);
    auto doc = r->run(src);
    const QByteArray rtf = rtfText(*doc);
    // Writes a text the way the document should hold it: characters above 127 as their decimal
    // code and a question mark, the rest as they are. It does not escape braces or backslashes, so
    // the table must not use any.
    auto escaped = [](const QString &s) {
        QByteArray out;
        for (QChar c : s)
            out += c.unicode() > 127 ? QStringLiteral("\\u%1?").arg(c.unicode()).toLatin1() : QByteArray(1, char(c.unicode()));
        return out;
    };
    QVERIFY2(rtf.contains(escaped(town) + "\\cell"), rtf.constData());
    QVERIFY2(rtf.contains(escaped(payor) + "\\cell"), rtf.constData());
    // Letter, landscape: 11 x 8.5 inches.
    QVERIFY(rtf.contains("\\paperw15840\\paperh12240"));
    // The paper is given as it lies, 11 x 1440 = 15840 twips wide and 8.5 x 1440 = 12240 high, and
    // the landscape mark has to come with it.
    QVERIFY(rtf.contains("\\landscape"));
    QCOMPARE(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
}

void TestReportEngine::exportCodes()
{
    QCOMPARE(exportFormatFromCode(29), ExportFormat::Xlsx);
    QCOMPARE(exportFormatFromCode(21), ExportFormat::XlsxTabular);
    QCOMPARE(exportFormatFromCode(4), ExportFormat::Rtf);
    QCOMPARE(exportFormatFromCode(8), ExportFormat::Text);
    // A code without a format raises an Error that names the code; it does not fall back to one of
    // the formats.
    QVERIFY(errorOf([] { exportFormatFromCode(99); }).contains(QStringLiteral("99")));
    // A folder that does not exist fails with a message, not silently.
    auto t = parseTemplate(QStringLiteral("band detail\n text x=0 \"x\"\n"), QStringLiteral("e"));
    Report r(t);
    MemoryDataSource src;
    auto doc = r.run(src);
    // The same beginning of the message is expected from each format, so a caller can report a
    // failed write without knowing which exporter was at work.
    for (int code : {29, 4, 8, 31})
        QVERIFY(errorOf([&] { exportFile(*doc, QStringLiteral("/nonexistent-dir/x.out"), code); }).startsWith(QStringLiteral("Cannot write the export file")));
}

QTEST_MAIN(TestReportEngine)
#include "test_report_engine.moc"
