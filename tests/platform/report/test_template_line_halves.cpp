// The templates read a visit's lines wherever they lie: a template's
// declared ledger line table is read by the engine as its live lines and
// those housekeeping moved to the archive, so no printed figure or listed
// line changes when lines move. Held three ways: every template run before
// and after each housekeeping move on a settled hospital; the rule on small
// templates (aliases, subreports, a query reading the archive itself, the
// day's last moment); and the patient's receivable ledger after a transfer
// and a late charge.

#include "platform/db/Connection.h"
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/LineTableNames.h"
#include "platform/report/Report.h"
#include "tests/support/FixtureFile.h"
#include "tests/support/SettledHospital.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace report;

namespace {

const QString reportsDir = QStringLiteral(ZEVA_SOURCE_DIR "/reports");

// The templates whose output is not held to the rule here, each with its
// reason (by file name relative to reports/, in lower case).
const std::map<QString, QString> &notHeld()
{
    static const std::map<QString, QString> list = {};
    return list;
}

// The runs of templates declaring a line table that show no archived line
// after any housekeeping move (read again as if the archive were empty,
// they print the same), each with its reason: by file name relative to
// reports/ and " for " and the visit, or the file alone for all its runs.
// A run listed here that shows one fails, so the list cannot outlive what
// it excuses.
// Why a run shows no archived line: what it lists that the settled
// hospital does not hold, or a value the window sends that the test leaves
// blank.
const char *const kOtherKind =
    "a statement of the other kind of visit (in-patient or consultation): it reads no line of this one";
const char *const kDepartment =
    "lines of one department, a revenue code the window sends and the test leaves blank: no line is of it";
const char *const kRoom =
    "room lines (RM) alone: the hospital posts no room";
const char *const kReceipts =
    "a receipt's allocation, or discounts under a company's receipt: the test names charge slip C1, no receipt, and the hospital's discounts are under none";
const char *const kStatus =
    "visits or patients of a status none of the hospital's has (bad debt, doubtful, block-listed, no account)";
const char *const kOneDay =
    "one day, the day run as of (09/30/2024), which holds no line";
const char *const kBlankCode =
    "the lines of a code the window sends (co-maker, guarantor, share, commission, revenue, kind, all notes) and the test leaves blank";
const char *const kEmployee =
    "visits charged to an employee's account (type E): the hospital's account is a company's";
const char *const kTextDates =
    "its period is given as text, which the test leaves blank: no line lies within it";
const char *const kWorkTable =
    "the work table its procedure fills before it prints; the template run alone reads it empty";
const char *const kVoucher =
    "a refund voucher's lines: the hospital holds no voucher";
const char *const kSenior =
    "discounts of the senior citizens' type (SC): the hospital's discount is of another type";
const char *const kSpecification =
    "lines with a special procedure's specification: none has one";
const char *const kDisbursement =
    "fees posted in a disbursement to the doctors: no disbursement of the hospital's has its posting (header)";
const char *const kCard =
    "doctors' fees paid by card and posted in a card disbursement: the hospital's card payment is not posted";
const char *const kCheck =
    "doctors' fees paid by check and posted in a check disbursement: the hospital's check payment is not posted";
const std::map<QString, QString> &unreachable()
{
    static const std::map<QString, QString> list = {
        {QStringLiteral("REPORTS_DEFAULT/AllocationVerification.rpt"), QLatin1String(kReceipts)},
        {QStringLiteral("REPORTS_DEFAULT/BadDebtPayments.rpt"), QLatin1String(kStatus)},
        {QStringLiteral("REPORTS_DEFAULT/BlockListedPatients.rpt"), QLatin1String(kStatus)},
        {QStringLiteral("REPORTS_DEFAULT/BreakdownAnalysis.rpt"), QLatin1String(kOneDay)},
        {QStringLiteral("REPORTS_DEFAULT/CoMakerReport.rpt"), QLatin1String(kBlankCode)},
        {QStringLiteral("REPORTS_DEFAULT/CompanyRebate_Detailed.rpt"), QLatin1String(kReceipts)},
        {QStringLiteral("REPORTS_DEFAULT/CompanyRebate_Summary.rpt"), QLatin1String(kReceipts)},
        {QStringLiteral("REPORTS_DEFAULT/DoctorsPayment.rpt"), QLatin1String(kBlankCode)},
        {QStringLiteral("REPORTS_DEFAULT/DoctorsPaymentDetail.rpt"), QLatin1String(kBlankCode)},
        {QStringLiteral("REPORTS_DEFAULT/DoctorsPaymentSummary.rpt"), QLatin1String(kBlankCode)},
        {QStringLiteral("REPORTS_DEFAULT/DoubtfulPayments.rpt"), QLatin1String(kStatus)},
        {QStringLiteral("REPORTS_DEFAULT/ERShare.rpt"), QLatin1String(kBlankCode)},
        {QStringLiteral("REPORTS_DEFAULT/FringeBenefitDetails.rpt"), QLatin1String(kEmployee)},
        {QStringLiteral("REPORTS_DEFAULT/FringeBenefitSummary.rpt"), QLatin1String(kEmployee)},
        {QStringLiteral("REPORTS_DEFAULT/HistoryOfRoomAccomodation.rpt"), QLatin1String(kRoom)},
        {QStringLiteral("REPORTS_DEFAULT/ISICCHARGESV1.rpt"), QLatin1String(kTextDates)},
        {QStringLiteral("REPORTS_DEFAULT/ISICCharges.rpt"), QLatin1String(kTextDates)},
        {QStringLiteral("REPORTS_DEFAULT/ISICChargesByDepartment.rpt"), QLatin1String(kTextDates)},
        {QStringLiteral("REPORTS_DEFAULT/InquiryByGuarantor.rpt"), QLatin1String(kBlankCode)},
        {QStringLiteral("REPORTS_DEFAULT/ListOfPostedTransactions.rpt"), QLatin1String(kOneDay)},
        {QStringLiteral("REPORTS_DEFAULT/ListOfPromisory.rpt"), QLatin1String(kBlankCode)},
        {QStringLiteral("REPORTS_DEFAULT/OBShare.rpt"), QLatin1String(kBlankCode)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOACompleteByDate.rpt for 1001"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOACompleteByDate.rpt for 1002"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOACompleteDetailed.rpt for 1001"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOACompleteDetailed.rpt for 1002"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOADetailed.rpt for 1001"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOADetailed.rpt for 1002"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_CompleteChargeslip.rpt for 1001"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_CompleteChargeslip.rpt for 1002"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_CompleteDepartmental.rpt for 1001"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_CompleteDepartmental.rpt for 1002"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_CompleteDepartmental_ByORDate.rpt for 1001"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_CompleteDepartmental_ByORDate.rpt for 1002"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_CompleteDepartmental_NOPY.rpt for 1001"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_CompleteDepartmental_NOPY.rpt for 1002"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_CompleteDepartmental_SpecificDept.rpt"), QLatin1String(kDepartment)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_CompleteDepartmental_SpecificDept_NOPY.rpt"), QLatin1String(kDepartment)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_ConfinementByUser.rpt for 1001"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_ConfinementByUser.rpt for 1002"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_ConfinementChargeslip.rpt for 1001"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_ConfinementChargeslip.rpt for 1002"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_ConfinementDepartmental.rpt for 1001"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/OPD_SOA_ConfinementDepartmental.rpt for 1002"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/PaymentSummaryReport.rpt"), QLatin1String(kOneDay)},
        {QStringLiteral("REPORTS_DEFAULT/RadiologistPatientList.rpt"), QLatin1String(kTextDates)},
        {QStringLiteral("REPORTS_DEFAULT/ReceivableDischarges_KQFProoflist.rpt"), QLatin1String(kWorkTable)},
        {QStringLiteral("REPORTS_DEFAULT/ReceivableWithNoAccountNumber.rpt"), QLatin1String(kStatus)},
        {QStringLiteral("REPORTS_DEFAULT/RefundVoucher.rpt"), QLatin1String(kVoucher)},
        {QStringLiteral("REPORTS_DEFAULT/SOACompleteByDate.rpt for 5001B"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/SOACompleteDetailed.rpt for 5001B"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/SOADetailed.rpt for 5001B"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/SOA_CompleteChargeslip.rpt for 5001B"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/SOA_CompleteDepartmental.rpt for 5001B"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/SOA_CompleteDepartmental_ByORDate.rpt for 5001B"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/SOA_CompleteDepartmental_NOPY.rpt for 5001B"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/SOA_CompleteDepartmental_SpecificDept.rpt"), QLatin1String(kDepartment)},
        {QStringLiteral("REPORTS_DEFAULT/SOA_CompleteDepartmental_SpecificDept_NOPY.rpt"), QLatin1String(kDepartment)},
        {QStringLiteral("REPORTS_DEFAULT/SOA_ConfinementByUser.rpt for 5001B"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/SOA_ConfinementChargeslip.rpt for 5001B"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/SOA_ConfinementDepartmental.rpt for 5001B"), QLatin1String(kOtherKind)},
        {QStringLiteral("REPORTS_DEFAULT/SeniorCitizenRptAccount.rpt"), QLatin1String(kSenior)},
        {QStringLiteral("REPORTS_DEFAULT/SpecialProcedures.rpt"), QLatin1String(kSpecification)},
        {QStringLiteral("REPORTS_DEFAULT/commission.rpt"), QLatin1String(kBlankCode)},
        {QStringLiteral("REPORTS_DEFAULT/commissionunpaid.rpt"), QLatin1String(kBlankCode)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReportDetailsPosted.rpt"), QLatin1String(kDisbursement)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReportDetails_Card.rpt"), QLatin1String(kCard)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReportDetails_CardbyDay.rpt"), QLatin1String(kCard)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReportDetails_Check.rpt"), QLatin1String(kCheck)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReportPosted.rpt"), QLatin1String(kDisbursement)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_AR_POSTED.rpt"), QLatin1String(kDisbursement)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_AR_POSTED_Details.rpt"), QLatin1String(kDisbursement)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_AR_POSTED_Details_GroupbyWTax.rpt"), QLatin1String(kDisbursement)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_AR_POSTED_GroupbyWTax.rpt"), QLatin1String(kDisbursement)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_Acctng_Consolidated.rpt"), QLatin1String(kDisbursement)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_Acctng_Consolidated_Details.rpt"), QLatin1String(kDisbursement)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_Acctng_Consolidated_Details_WTax.rpt"), QLatin1String(kDisbursement)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_Acctng_Consolidated_WTax.rpt"), QLatin1String(kDisbursement)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_Card.rpt"), QLatin1String(kCard)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_Card_GroupbyWTax.rpt"), QLatin1String(kCard)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_Check.rpt"), QLatin1String(kCheck)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_CheckGroupbyDay.rpt"), QLatin1String(kCheck)},
        {QStringLiteral("REPORTS_DEFAULT/rptDoctorsReport_Check_GroupbyWTax.rpt"), QLatin1String(kCheck)},
    };
    return list;
}

// Every template under reports/, sorted.
QStringList templateFiles()
{
    QDirIterator it(reportsDir, {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// The report's output as text, or its error: either must stay the same.
QString output(Report &r, DataSource &src)
{
    try {
        return QString::fromUtf8(csvText(*r.run(src)));
    } catch (const Error &e) {
        return QStringLiteral("error: ") + e.message();
    }
}

// A text parameter's value by its name, for VISIT: the visit, its
// patient's hospital number and type (or group), the account, the doctor,
// the user, 1001's charge slip; every line of a ledger; blank otherwise (names, addresses, headings).
QString textFor(const QString &name, const QString &visit)
{
    const QString n = name.toLower();
    const bool outPatient = visit.endsWith(u'B');
    const auto has = [&](const char *word) { return n.contains(QLatin1String(word)); };
    if (has("date") || has("time") || has("name") || has("address"))
        return QString();
    if (has("hospnum"))
        return outPatient ? QStringLiteral("0006") : visit == QLatin1String("1002") ? QStringLiteral("0002")
                                                                                      : QStringLiteral("0001");
    if (has("admission") || has("idnum") || has("visit") || n == QLatin1String("opdnumber"))
        return visit;
    if (n.startsWith(QLatin1String("account")) || n == QLatin1String("company") || has("payor"))
        return QStringLiteral("C001");
    if (has("doctor"))
        return QStringLiteral("D1");
    if (n == QLatin1String("usercode") || has("employee") || has("cashier"))
        return QStringLiteral("E100");
    if (n == QLatin1String("refnum"))
        return QStringLiteral("C1"); // 1001's charge slip
    if (n == QLatin1String("patienttype") || n == QLatin1String("patientgroup"))
        return outPatient ? QStringLiteral("O") : QStringLiteral("I");
    if (n == QLatin1String("ledgertype"))
        return QStringLiteral("P");
    return QString();
}

// Dates: a single date is the day the hospital is run as of; of several,
// the first is the year's start and the rest its end. Numbers nought,
// flags off, texts by their names for VISIT.
void fill(Report &r, const QString &visit)
{
    int dates = 0;
    for (int i = 0; i < r.parameterCount(); ++i)
        dates += r.parameterType(i) == ParamType::Date;
    bool first = true;
    for (int i = 0; i < r.parameterCount(); ++i) {
        switch (r.parameterType(i)) {
        case ParamType::Date:
            r.setParameterValue(i, dates == 1 ? testsupport::kRunDay
                                   : first    ? QStringLiteral("01/01/2024")
                                              : QStringLiteral("12/31/2024"));
            first = false;
            break;
        case ParamType::Text:
            r.setParameterValue(i, textFor(r.parameterName(i), visit));
            break;
        case ParamType::Boolean:
            r.setParameterValue(i, false);
            break;
        default:
            r.setParameterValue(i, 0);
        }
    }
    for (const QString &s : r.subreportNames())
        fill(r.subreport(s), visit);
}

// Whether R (or a subreport) takes a visit or a patient.
bool takesVisit(const Report &r)
{
    for (int i = 0; i < r.parameterCount(); ++i)
        if (r.parameterType(i) == ParamType::Text
            && textFor(r.parameterName(i), QStringLiteral("1001")) != textFor(r.parameterName(i), QStringLiteral("5001B")))
            return true;
    for (const QString &s : r.subreportNames())
        if (takesVisit(*r.findSubreport(s)))
            return true;
    return false;
}

// The visits a template taking one is run for: 1001, moved by every move;
// 1002, with lines in both halves before any; 5001B, an out-patient moved.
const QStringList kVisits = {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("5001B")};

struct Case {
    QString file;
    QString visit;
    QString before;
};

// The live lines alone: a source whose archive never holds a line, so the
// engine reads the live table as the template names it.
class LiveOnly : public DataSource {
public:
    explicit LiveOnly(DataSource &inner) : m_inner(inner) {}
    DataTable query(const QString &command) override { return m_inner.query(command); }

private:
    DataSource &m_inner;
};

// Whether the template, or a subreport, declares a live line table.
bool readsLines(const Report &r)
{
    for (int i = 0; i < r.tableCount(); ++i)
        if (isLiveLineTable(r.tableLocation(i)))
            return true;
    for (const QString &s : r.subreportNames())
        if (readsLines(*r.findSubreport(s)))
            return true;
    return false;
}

// A data source that tells what the engine asked of it.
class Recording : public DataSource {
public:
    explicit Recording(DataSource &inner) : m_inner(inner) {}
    DataTable query(const QString &command) override
    {
        commands << command;
        return m_inner.query(command);
    }
    QStringList heldColumns(const QString &location) override
    {
        probes << location;
        return m_inner.heldColumns(location);
    }
    QStringList commands, probes;

private:
    DataSource &m_inner;
};

} // namespace

class TestTemplateLineHalves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTemplateAcrossMoves_data();
    void everyTemplateAcrossMoves();
    void runsShowingNoArchivedLineListed();
    void rule_data();
    void rule();
    void emptyArchiveReadsTheLiveTable();
    void lineTableNamedInTheQuery_data();
    void lineTableNamedInTheQuery();
    void receivableLedgerAfterTransferAndLateCharge();

private:
    // A fresh database of the small test schema with lines in both halves.
    std::shared_ptr<db::Connection> ruleDatabase();

    QTemporaryDir m_dir;
    int m_count = 0;
    std::shared_ptr<db::Connection> m_settled;
    QList<Case> m_cases;
    // Every run of a template declaring a line table, and those that
    // showed an archived line after some move.
    QSet<QString> m_lineRuns, m_reached;
    int m_movesRun = 0;
};

void TestTemplateLineHalves::initTestCase()
{
    ZEVA_ENGINE_OR_SKIP();
    QString setting;
    // The writers' records too: receipts, tenders, disbursed and AR fee
    // payments, so the doctors' and payment templates have lines to show.
    const QByteArray fixture = QByteArray(testsupport::kSettledHospital) + testsupport::kWriterRecords;
    m_settled = testsupport::openWithFixture(
        m_dir.filePath(QStringLiteral("settled.db")), fixture,
        [](const QString &s) { return db::Connection::open(s); },
        [&](const std::shared_ptr<db::Connection> &c) {
            testsupport::engineScript(c->session(), QString::fromUtf8(fixture));
        },
        setting);
    // The cached figures as the closing run leaves them, so its
    // recomputation changes nothing a template shows.
    for (const char *p : {"Billing..sp_ZEVA_ComputeCloseInPatients", "Billing..sp_ZEVA_ComputeCloseOutPatients"})
        m_settled->session().callProcedure(QString::fromLatin1(p), {testsupport::kRunDay});
    ConnectionDataSource src(*m_settled);
    QElapsedTimer timer;
    timer.start();
    for (const QString &file : templateFiles()) {
        if (notHeld().count(QDir(reportsDir).relativeFilePath(file).toLower()))
            continue;
        auto r = Report::open(file);
        for (const QString &visit : takesVisit(*r) ? kVisits : kVisits.mid(0, 1)) {
            Case c{file, visit, QString()};
            fill(*r, visit);
            c.before = output(*r, src);
            m_cases << c;
        }
    }
    qInfo("%lld runs of the templates in %lld ms", qint64(m_cases.size()), timer.elapsed());
}

void TestTemplateLineHalves::everyTemplateAcrossMoves_data()
{
    QTest::addColumn<int>("move");
    for (int i = 0; i < testsupport::moves().size(); ++i)
        QTest::newRow(testsupport::moves().at(i).name) << i;
}

void TestTemplateLineHalves::everyTemplateAcrossMoves()
{
    QFETCH(int, move);
    db::Connection &c = *m_settled;
    const auto archived = [&] {
        return c.session()
            .runQuery(QStringLiteral("SELECT (SELECT count(*) FROM Billing__tbbilldailybillOld) + "
                                     "(SELECT count(*) FROM Billing__tbbillopdailyoutOld)"))
            .rows.front()
            .at(0)
            .toInt();
    };
    const int before = archived();
    ConnectionDataSource src(c);
    LiveOnly live(src);
    QStringList changed, unreached;
    int after = 0, lineRuns = 0;
    c.beginTrans();
    try {
        for (const auto &[procedure, args] : testsupport::moves().at(move).calls)
            c.session().callProcedure(procedure, args);
        after = archived();
        for (const Case &k : m_cases) {
            auto r = Report::open(k.file);
            fill(*r, k.visit);
            const QString now = output(*r, src);
            // A run whose output the moved lines make no part of holds nothing.
            if (readsLines(*r)) {
                ++lineRuns;
                const QString run = QDir(reportsDir).relativeFilePath(k.file) + QStringLiteral(" for ") + k.visit;
                m_lineRuns.insert(run);
                if (output(*r, live) == now)
                    unreached << run;
                else
                    m_reached.insert(run);
            }
            if (now == k.before)
                continue;
            changed << QDir(reportsDir).relativeFilePath(k.file) + QStringLiteral(" for ") + k.visit;
            qWarning("%s\n  before: %s\n  after:  %s", qPrintable(changed.last()), qPrintable(k.before.left(1200)),
                     qPrintable(now.left(1200)));
        }
    } catch (...) {
        c.rollbackTrans();
        throw;
    }
    c.rollbackTrans();
    qInfo("%lld of %d runs of templates reading the line tables show no line the %s moved:\n%s",
          qint64(unreached.size()), lineRuns, testsupport::moves().at(move).name, qPrintable(unreached.join(u'\n')));
    // The move moved lines: 1001's three and 5001B's two at least.
    QVERIFY2(after >= before + 5, qPrintable(QStringLiteral("%1 archived lines before, %2 after").arg(before).arg(after)));
    QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("templates whose output the %1 changed:\n")
                                                .arg(QLatin1String(testsupport::moves().at(move).name))
                                           + changed.join(u'\n')));
    // A listed template is one of the shipped ones: the list never outlives
    // what it excuses.
    for (const auto &[name, reason] : notHeld())
        QVERIFY2(QFile::exists(reportsDir + u'/' + name) && !reason.isEmpty(), qPrintable(name));
    ++m_movesRun;
}

// Every run of a template declaring a line table shows an archived line
// after some move, or is listed with the reason it cannot; a listed one
// that shows one, or that no longer runs, fails.
void TestTemplateLineHalves::runsShowingNoArchivedLineListed()
{
    if (m_movesRun < testsupport::moves().size())
        QSKIP("needs every move's run of the templates");
    const auto listed = [](const QString &run) {
        return unreachable().count(run) ? run : unreachable().count(run.section(QStringLiteral(" for "), 0, 0))
                                                    ? run.section(QStringLiteral(" for "), 0, 0)
                                                    : QString();
    };
    QStringList unlisted, stale;
    QSet<QString> used;
    QStringList runs = m_lineRuns.values();
    runs.sort();
    for (const QString &run : runs) {
        const QString entry = listed(run);
        if (!entry.isEmpty())
            used.insert(entry);
        if (m_reached.contains(run) && !entry.isEmpty())
            stale << run;
        else if (!m_reached.contains(run) && entry.isEmpty())
            unlisted << run;
    }
    for (const auto &[run, reason] : unreachable()) {
        QVERIFY2(!reason.isEmpty(), qPrintable(run));
        QVERIFY2(used.contains(run), qPrintable(QStringLiteral("listed, but no such run: ") + run));
    }
    qInfo("%lld of %lld runs of templates declaring a line table show no archived line after any move, each "
          "listed with its reason",
          qint64(m_lineRuns.size() - m_reached.size()), qint64(m_lineRuns.size()));
    QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("runs showing no archived line, without a reason:\n")
                                            + unlisted.join(u'\n')));
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("listed as showing no archived line, yet showing one:\n")
                                         + stale.join(u'\n')));
}

std::shared_ptr<db::Connection> TestTemplateLineHalves::ruleDatabase()
{
    auto c = db::Connection::open(testsupport::testDatabase(m_dir.filePath(QStringLiteral("r%1.db").arg(++m_count))));
    // Archived: in-patient 500.00 at 10:30 of 03/15/2026 and 100.00 at 09:00
    // of 01/10/2026; out-patient 250.00 at 08:00 of 03/15/2026 and 80.00 at
    // 16:00 of 12/20/2025. Live: a late in-patient charge of 50.00 on
    // 03/20/2026 and an out-patient one of 20.00 on 03/16/2026.
    for (const char *sql : {
             "INSERT INTO Billing..tbbilldailybillOld (LineID, IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
             "VALUES (901, '2006', 'XR', 500, 'D', 'H', '03/15/2026 10:30')",
             "INSERT INTO Billing..tbbillopdailyoutOld (LineID, IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
             "VALUES (902, 'P3001', 'XR', 250, 'D', 'H', '03/15/2026 08:00')",
             "INSERT INTO Billing..tbbilldailybillOld (LineID, IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
             "VALUES (903, '2001', 'XR', 100, 'D', 'H', '01/10/2026 09:00')",
             "INSERT INTO Billing..tbbillopdailyoutOld (LineID, IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
             "VALUES (904, 'P3002', 'XR', 80, 'D', 'H', '12/20/2025 16:00')",
             "INSERT INTO Billing..tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
             "VALUES ('2006', 'XR', 50, 'D', 'H', '03/20/2026 09:00')",
             "INSERT INTO Billing..tbbillopdailyout (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
             "VALUES ('P3001', 'XR', 20, 'D', 'H', '03/16/2026 09:00')"})
        c->execute(db::HandWritten(QString::fromLatin1(sql)));
    return c;
}

void TestTemplateLineHalves::rule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");
    const QString head = QStringLiteral("parameter From date\nparameter Upto date\n");
    const QString body = QStringLiteral("band reportheader\n field x=0 w=40 = \"PERIOD\"\nband detail\n"
                                        " field x=0 w=10 = N\n field x=10 w=12 format=\"#,##0.00\" = S\n");
    const auto lines = [](const QString &table, const QString &from) {
        return QStringLiteral("table L Billing..%1\nquery\nSELECT count(*) AS N, coalesce(sum(Amount), 0) AS S %2\nend\n")
            .arg(table, from);
    };
    const QString inPeriod = QStringLiteral("FROM {L} WHERE TransDate >= {?From} AND TransDate < DATEADD(day, 1, {?Upto})");
    const QString in = QStringLiteral("tbbilldailybill"), out = QStringLiteral("tbbillopdailyout");
    const auto figures = [](int n, const QString &sum) { return QStringLiteral("RH,PERIOD\nD,%1,%2\n").arg(n).arg(sum); };
    // In-patient lines from 03/15: the archived 500.00 of 10:30 and the live
    // 50.00 of 03/20: 2 lines, 550.00.
    QTest::newRow("in-patient, from the archived line's day") << head + lines(in, inPeriod) + body << "03/15/2026"
                                                             << "12/31/2026" << figures(2, "550.00");
    // From 03/16 the live 50.00 alone.
    QTest::newRow("in-patient, from the next day") << head + lines(in, inPeriod) + body << "03/16/2026" << "12/31/2026"
                                                   << figures(1, "50.00");
    // The year: 100.00 + 500.00 archived, 50.00 live: 3 lines, 650.00.
    QTest::newRow("in-patient, the year") << head + lines(in, inPeriod) + body << "01/01/2026" << "12/31/2026"
                                          << figures(3, "650.00");
    // The period's last day takes the archived line of 09:00 of 01/10; the
    // next day holds none.
    QTest::newRow("one day holding an archived line") << head + lines(in, inPeriod) + body << "01/10/2026" << "01/10/2026"
                                                      << figures(1, "100.00");
    QTest::newRow("the day after it") << head + lines(in, inPeriod) + body << "01/11/2026" << "01/11/2026"
                                      << figures(0, "0.00");
    // Out-patient lines from 03/15: the archived 250.00 of 08:00 and the
    // live 20.00: 270.00.
    QTest::newRow("out-patient, from the archived line's day") << head + lines(out, inPeriod) + body << "03/15/2026"
                                                               << "12/31/2026" << figures(2, "270.00");
    // December before the transfers of the new year, compared as dates
    // (December sorts after March as text): the archived 80.00 alone.
    QTest::newRow("out-patient, December 2025") << head + lines(out, inPeriod) + body << "12/01/2025" << "12/31/2025"
                                                << figures(1, "80.00");
    // The table named with an alias, with AS, and read in a subquery: the
    // same 650.00 of the year.
    QTest::newRow("aliased") << head
            + lines(in, QStringLiteral("FROM {L} l WHERE l.TransDate >= {?From} AND l.TransDate < DATEADD(day, 1, {?Upto})"))
            + body << "01/01/2026" << "12/31/2026" << figures(3, "650.00");
    QTest::newRow("aliased with AS") << head + lines(in, QStringLiteral("FROM {L} AS x WHERE x.TransDate >= {?From}")) + body
                                     << "01/01/2026" << "12/31/2026" << figures(3, "650.00");
    QTest::newRow("in a subquery")
        << head + lines(in, QStringLiteral("FROM (SELECT Amount FROM {L} WHERE TransDate >= {?From}) s")) + body
        << "01/01/2026" << "12/31/2026" << figures(3, "650.00");
    // No date parameter: every line of the kind, 650.00.
    QTest::newRow("no date parameter") << lines(in, QStringLiteral("FROM {L}")) + body << "" << "" << figures(3, "650.00");
    // A query that reads the archive by its own name adds the halves itself:
    // its 650.00 is not doubled to 1,250.00.
    QTest::newRow("archive read by the query")
        << head
               + QStringLiteral("table L Billing..tbbilldailybill\ntable A Billing..tbbilldailybillOld\nquery\n"
                                "SELECT count(*) AS N, sum(Amount) AS S FROM (SELECT Amount, TransDate FROM {L} UNION ALL "
                                "SELECT Amount, TransDate FROM {A}) x WHERE TransDate >= {?From}\nend\n")
               + body
        << "01/01/2026" << "12/31/2026" << figures(3, "650.00");
    // A subreport reading the lines: its own rows hold both halves.
    QTest::newRow("subreport")
        << QStringLiteral("band detail\n embed Lines x=0\nsubreport Lines\n") + lines(in, QStringLiteral("FROM {L}"))
               + QStringLiteral("band detail\n field x=0 w=10 = N\n field x=10 w=12 format=\"#,##0.00\" = S\nend\n")
        << "" << "" << QStringLiteral("D\nLines.D,3,650.00\n");
}

void TestTemplateLineHalves::rule()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    auto c = ruleDatabase();
    Report r(parseTemplate(text, QStringLiteral("rule")));
    if (r.parameterCount() > 0)
        r.setParameterValues({start, end});
    ConnectionDataSource src(*c);
    QCOMPARE(QString::fromUtf8(csvText(*r.run(src))), expected);
}

// With the archive empty the query reads the live table as the template
// names it, and the archive is asked once per run, however often a linked
// subreport reads the lines.
void TestTemplateLineHalves::emptyArchiveReadsTheLiveTable()
{
    auto c = ruleDatabase();
    const QString text = QStringLiteral(
        "table V Build_File..tbCoRevenueCode\nquery\nSELECT 'A' AS K UNION ALL SELECT 'B' AS K\nend\n"
        "band detail\n field x=0 w=5 = K\n embed Lines x=0 y=1 link.Key=K\n"
        "subreport Lines\nparameter Key text\ntable L Billing..tbbilldailybill\n"
        "query\nSELECT count(*) AS N FROM {L} l WHERE {?Key} <> ''\nend\nband detail\n field x=0 w=10 = N\nend\n");
    ConnectionDataSource inner(*c);
    {
        Recording src(inner);
        Report r(parseTemplate(text, QStringLiteral("rule")));
        // Both subreport rows count the 3 in-patient lines, 2 archived.
        QCOMPARE(QString::fromUtf8(csvText(*r.run(src))), QStringLiteral("D,A\nLines.D,3\nD,B\nLines.D,3\n"));
        QCOMPARE(src.probes, QStringList{QStringLiteral("Billing..tbbilldailybillOld")});
        QVERIFY(src.commands.last().contains(QStringLiteral("UNION ALL")));
    }
    c->execute("DELETE FROM Billing..tbbilldailybillOld");
    Recording src(inner);
    Report r(parseTemplate(text, QStringLiteral("rule")));
    QCOMPARE(QString::fromUtf8(csvText(*r.run(src))), QStringLiteral("D,A\nLines.D,1\nD,B\nLines.D,1\n"));
    QCOMPARE(src.probes.size(), 1);
    QCOMPARE(src.commands.last(), QStringLiteral("SELECT count(*) AS N FROM Billing..tbbilldailybill l WHERE 'B' <> ''"));
}

// A query naming a live line table itself would read its live lines alone:
// the template is refused when it loads, however the name is written; the
// archive by its own name is another table.
void TestTemplateLineHalves::lineTableNamedInTheQuery_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("refused");
    QTest::newRow("placeholder") << "{L} l" << false;
    QTest::newRow("located") << "Billing..tbbilldailybill l" << true;
    QTest::newRow("with its owner, in brackets") << "Billing.dbo.[TBBILLOPDAILYOUT] l" << true;
    QTest::newRow("in a balance subquery")
        << "{L} l WHERE 0 < (SELECT sum(b.NetAmount) FROM tbbillopdailyout b WHERE b.IDNum = l.IDNum)" << true;
    QTest::newRow("the archive") << "Billing..tbbilldailybillOld l" << false;
}

void TestTemplateLineHalves::lineTableNamedInTheQuery()
{
    QFETCH(QString, from);
    QFETCH(bool, refused);
    const QString text = QStringLiteral("table L Billing..tbbilldailybill\nquery\nSELECT count(*) AS N FROM %1\nend\n"
                                        "band detail\n field x=0 w=10 = N\n")
                             .arg(from);
    QString why;
    try {
        parseTemplate(text, QStringLiteral("named"));
    } catch (const Error &e) {
        why = e.message();
    }
    QCOMPARE(!why.isEmpty(), refused);
    if (refused)
        QVERIFY2(why.contains(QLatin1String("declare it with a table line")), qPrintable(why));
}

// Out-patient P0001 of the ledger's fixture was charged 750.00 on 02/02/2021;
// paid 750.00 on 02/03, settled, its two lines transferred with February;
// then a late charge of 100.00 on 03/15. The printed ledger shows the
// visit's whole history as the ledger window does: debits 750.00 + 100.00 =
// 850.00, credits 750.00, balance 100.00. The ledger's total was 5,499.50
// before the payment and the late charge: 5,499.50 - 750.00 + 100.00 =
// 4,849.50.
void TestTemplateLineHalves::receivableLedgerAfterTransferAndLateCharge()
{
    const QString fixtureFile = reportsDir + QStringLiteral("/golden/app_fixture.sql");
    QString setting;
    QFile f(fixtureFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    auto c = testsupport::openWithFixture(
        m_dir.filePath(QStringLiteral("ledger.db")), f.readAll(), [](const QString &s) { return db::Connection::open(s); },
        [&](const std::shared_ptr<db::Connection> &on) {
            for (const QString &statement : testsupport::fixtureFileStatements(fixtureFile))
                testsupport::query(*on, statement);
        },
        setting);
    c->execute("INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, Description, Amount, DrCr, LGRP, "
        "TransDate, UserID) VALUES ('P0001', '0001', 'OR77', 'OR', 'PAYMENT', 750, 'C', 'C', '02/03/2021 10:00', '1002')");
    const srv::ExecResult moved = c->session().callProcedure(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient"),
                                                             {QStringLiteral("02/01/2021"), QStringLiteral("02/28/2021")});
    QCOMPARE(moved.sets.front().rows.front().at(1).toInt(), 2);
    c->execute("INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, "
        "LGRP, TransDate, UserID) VALUES ('P0001', '0001', 'C9AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 100, 'D', 'H', "
        "'03/15/2021 09:00', '1002')");
    auto r = Report::open(reportsDir + QStringLiteral("/REPORTS_DEFAULT/ReceivableLedger.rpt"));
    r->setParameterValues({QStringLiteral("0001"), QStringLiteral("P")});
    ConnectionDataSource src(*c);
    const QStringList rows = QString::fromUtf8(csvText(*r->run(src))).split(u'\n');
    const qsizetype visit = rows.indexOf(QStringLiteral(
        "GH:Visit,\"Adm. No. P0001   DELA CRUZ, JUAN PEREZ   Adm. 02/02/2021   Disc. 02/02/2021\""));
    QVERIFY2(visit >= 0, qPrintable(rows.join(u'\n')));
    // The running balance: 750.00, 0.00 after the payment, 100.00.
    QCOMPARE(rows.mid(visit + 1, 4), (QStringList{
                                         QStringLiteral("D,02/02/2021,C6AR,LB,CBC,COMPLETE BLOOD COUNT,750.00,,750.00"),
                                         QStringLiteral("D,02/03/2021,OR77,OR,,PAYMENT,,750.00,0.00"),
                                         QStringLiteral("D,03/15/2021,C9AR,LB,CBC,COMPLETE BLOOD COUNT,100.00,,100.00"),
                                         QStringLiteral("GF:Visit,850.00,750.00,100.00"),
                                     }));
    QVERIFY2(rows.contains(QStringLiteral("RF,\"4,849.50\"")), qPrintable(rows.join(u'\n')));
}

QTEST_MAIN(TestTemplateLineHalves)
#include "test_template_line_halves.moc"
