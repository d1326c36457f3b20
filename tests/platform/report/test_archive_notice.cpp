// A period report whose template reads the ledger's live line tables only
// says in its heading when the transfer of old transactions has moved lines
// of its period to the archive; a period after the archived lines, or a
// template reading the archive too, is left as it was.

#include "platform/db/Connection.h"
#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "tests/support/TestEngine.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

const QString reportsDir = QStringLiteral(ZEVA_SOURCE_DIR "/reports");

// The newest archived lines are of 03/15/2026 (an in-patient's at 10:30, an
// out-patient's at 08:00); an older in-patient's of 01/10/2026 lies before them.
const QString notice =
    QStringLiteral("Transactions transferred to the archive (dated up to 03/15/2026) are not included.");

bool isLineTable(const QString &location, bool archive)
{
    const QString object = location.mid(location.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    const QString suffix = archive ? QStringLiteral("old") : QString();
    return object == QStringLiteral("tbbilldailybill") + suffix || object == QStringLiteral("tbbillopdailyout") + suffix;
}

// The template or one of its subreports names a live line table and not its archive.
bool readsLiveLinesOnly(const Template &t)
{
    bool live = false, archive = false;
    for (const TableDef &d : t.tables) {
        live = live || isLineTable(d.location, false);
        archive = archive || isLineTable(d.location, true);
    }
    if (live && !archive)
        return true;
    for (const auto &s : t.subreports)
        if (readsLiveLinesOnly(*s))
            return true;
    return false;
}

bool hasDateParameter(const Template &t)
{
    for (const ParamDef &p : t.params)
        if (p.type == ParamType::Date)
            return true;
    return false;
}

// Every parameter filled: the first date is the period's start, later dates
// its end; the rest blank or nought.
void fill(Report &r, const QString &start)
{
    bool first = true;
    for (int i = 0; i < r.parameterCount(); ++i) {
        switch (r.parameterType(i)) {
        case ParamType::Date:
            r.setParameterValue(i, first ? start : QStringLiteral("12/31/2026"));
            first = false;
            break;
        case ParamType::Text:
            r.setParameterValue(i, QString());
            break;
        case ParamType::Boolean:
            r.setParameterValue(i, false);
            break;
        default:
            r.setParameterValue(i, 0);
        }
    }
    for (const QString &s : r.subreportNames())
        fill(r.subreport(s), start);
}

// The texts the first page draws, as the preview and the PDF place them.
QStringList drawnTexts(const Document &doc)
{
    QStringList out;
    doc.forEachDrawnItem(0, 1, 1, [&](const PlacedBand &, const PlacedItem &pi, const QRectF &) { out << pi.text; });
    return out;
}

} // namespace

class TestArchiveNotice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init();
    void cleanup() { m_conn.reset(); }
    void templatesReadingLiveLines_data();
    void templatesReadingLiveLines();
    void rule_data();
    void rule();

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    std::shared_ptr<db::Connection> m_conn;
};

void TestArchiveNotice::init()
{
    m_conn = db::Connection::open(testsupport::testDatabase(m_dir.filePath(QStringLiteral("n%1.db").arg(++m_count))));
    m_conn->execute(QStringLiteral("INSERT INTO Billing..tbbilldailybillOld (LineID, IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                                   "VALUES (901, '2006', 'XR', 500, 'D', 'H', '03/15/2026 10:30')"));
    m_conn->execute(QStringLiteral("INSERT INTO Billing..tbbillopdailyoutOld (LineID, IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                                   "VALUES (902, 'P3001', 'XR', 250, 'D', 'H', '03/15/2026 08:00')"));
    m_conn->execute(QStringLiteral("INSERT INTO Billing..tbbilldailybillOld (LineID, IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                                   "VALUES (903, '2001', 'XR', 100, 'D', 'H', '01/10/2026 09:00')"));
    m_conn->execute(QStringLiteral("INSERT INTO Billing..tbbillopdailyoutOld (LineID, IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                                   "VALUES (904, 'P3002', 'XR', 80, 'D', 'H', '12/20/2025 16:00')"));
}

void TestArchiveNotice::templatesReadingLiveLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("noticed");
    QDirIterator it(reportsDir, {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString &file : files) {
        const auto t = loadTemplate(file);
        if (!readsLiveLinesOnly(*t) || !hasDateParameter(*t))
            continue;
        const QString name = QDir(reportsDir).relativeFilePath(file);
        // The archived line's own day is in the period; the next day starts after it.
        QTest::newRow(qPrintable(name + QStringLiteral(" from 03/15"))) << file << "03/15/2026" << true;
        QTest::newRow(qPrintable(name + QStringLiteral(" from 03/16"))) << file << "03/16/2026" << false;
    }
    // The discharge proof list reads the archive beside the live tables.
    const QString proof = reportsDir + QStringLiteral("/REPORTS_DEFAULT/ReceivableDischarges_KQFProoflist.rpt");
    QTest::newRow("proof list reading the archive") << proof << "01/01/2026" << false;
}

void TestArchiveNotice::templatesReadingLiveLines()
{
    QFETCH(QString, file);
    QFETCH(QString, start);
    QFETCH(bool, noticed);
    auto r = Report::open(file);
    fill(*r, start);
    ConnectionDataSource src(*m_conn);
    const auto doc = r->run(src);
    const QByteArray csv = csvText(*doc);
    QCOMPARE(drawnTexts(*doc).contains(notice), noticed);
    // The export carries it in the report header's row, as its other header fields.
    QCOMPARE(csv.contains(notice.toUtf8()), noticed);
    if (noticed)
        QVERIFY2(csv.startsWith("RH") && csv.left(csv.indexOf('\n')).endsWith(notice.toUtf8()), csv.left(400).constData());
    QVERIFY(!csv.contains("transferred to the archive") || noticed);
}

void TestArchiveNotice::rule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");
    const QString head = QStringLiteral("parameter From date\nparameter Upto date\n");
    const QString body = QStringLiteral("band reportheader height=2\n field x=0 w=40 align=center = \"PERIOD\"\nband detail\n field x=0 w=10 = N\n");
    const QString live = QStringLiteral("table L Billing..tbbilldailybill\nquery\nSELECT count(*) AS N FROM {L} WHERE TransDate >= {?From}\nend\n");
    const QString outLive = QStringLiteral("table L Billing..tbbillopdailyout\nquery\nSELECT count(*) AS N FROM {L} WHERE TransDate >= {?From}\nend\n");
    const QString both = QStringLiteral("table L Billing..tbbilldailybill\ntable A Billing..tbbilldailybillOld\nquery\n"
                                        "SELECT count(*) AS N FROM {L} WHERE TransDate >= {?From}\nend\n");
    // The heading: the band's own line, then the notice (the band grows by one line).
    const QString noticed = QStringLiteral("RH,PERIOD,") + notice + QStringLiteral("\nD,0\n");
    const QString plain = QStringLiteral("RH,PERIOD\nD,0\n");
    QTest::newRow("in-patient lines, period from the archived day") << head + live + body << "03/15/2026" << "12/31/2026" << noticed;
    QTest::newRow("in-patient lines, period from the next day") << head + live + body << "03/16/2026" << "12/31/2026" << plain;
    // The date shown is the latest archived line's, not the first in the period.
    QTest::newRow("in-patient lines, period from 01/01") << head + live + body << "01/01/2026" << "12/31/2026" << noticed;
    QTest::newRow("out-patient lines, period from the archived day") << head + outLive + body << "03/15/2026" << "12/31/2026" << noticed;
    QTest::newRow("out-patient lines, period from the next day") << head + outLive + body << "03/16/2026" << "12/31/2026" << plain;
    QTest::newRow("archive read too") << head + both + body << "01/01/2026" << "12/31/2026" << plain;
    QTest::newRow("no date parameter")
        << QStringLiteral("table L Billing..tbbilldailybill\nquery\nSELECT count(*) AS N FROM {L}\nend\n") + body << "" << "" << plain;
    // A subreport reading the live lines: the main report's heading says so.
    QTest::newRow("subreport reading the live lines")
        << head + QStringLiteral("band reportheader height=1\n field x=0 w=40 = \"PERIOD\"\nband detail\n embed Lines x=0\n"
                                 "subreport Lines\n")
               + QString(live).replace(QStringLiteral("{?From}"), QStringLiteral("'01/01/2000'"))
               + QStringLiteral("band detail\n field x=0 w=10 = N\nend\n")
        << "01/01/2026" << "12/31/2026" << noticed.left(noticed.indexOf('\n') + 1) + QStringLiteral("D\nLines.D,0\n");
    // No report header: one of its own, the notice alone.
    QTest::newRow("no report header")
        << head + live + QStringLiteral("band detail\n field x=0 w=10 = N\n") << "01/01/2026" << "12/31/2026"
        << QStringLiteral("RH,") + notice + QStringLiteral("\nD,0\n");
    // The period ends with its last day: archived lines after it are not its
    // own. The archive holds lines of 12/20/2025 16:00, 01/10/2026 09:00 and
    // 03/15/2026; the date shown is the latest of those in the period.
    const auto dated = [&](const QString &day) {
        return QStringLiteral("RH,PERIOD,Transactions transferred to the archive (dated up to %1) are not included.\nD,0\n")
            .arg(day);
    };
    QTest::newRow("period ending before the archived lines") << head + live + body << "01/01/2026" << "01/05/2026" << plain;
    QTest::newRow("archived line at 09:00 of the period's last day")
        << head + live + body << "01/01/2026" << "01/10/2026" << dated(QStringLiteral("01/10/2026"));
    QTest::newRow("one day holding an archived line") << head + live + body << "01/10/2026" << "01/10/2026"
                                                      << dated(QStringLiteral("01/10/2026"));
    QTest::newRow("one day after it") << head + live + body << "01/11/2026" << "01/11/2026" << plain;
    // December sorts after March as text: the dates are compared as dates.
    QTest::newRow("December before the transfers of the new year")
        << head + outLive + body << "12/01/2025" << "12/31/2025" << dated(QStringLiteral("12/20/2025"));
}

void TestArchiveNotice::rule()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    Report r(parseTemplate(text, QStringLiteral("rule")));
    if (r.parameterCount() > 0)
        r.setParameterValues({start, end});
    ConnectionDataSource src(*m_conn);
    QCOMPARE(QString::fromUtf8(csvText(*r.run(src))), expected);
}

QTEST_MAIN(TestArchiveNotice)
#include "test_archive_notice.moc"
