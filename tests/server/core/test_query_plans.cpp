// Every shipped report template's data command and every statement a
// registered read-only procedure sends must find its rows of a line, visit
// or patient table through an index: a full scan of those tables costs
// seconds to minutes on a hospital's data. Checked with EXPLAIN QUERY PLAN
// on the schema a new database gets.

#include "platform/report/Report.h"
#include "server/ProcRegistry.h"
#include "server/Server.h"
#include "server/core/Registry.h"
#include "server/procs/receivables/VoucherFigures.h"

#include <QDate>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <sqlite3.h>

namespace {

// The large tables: ledger lines (live and archived), visits and their
// receivables, patients.
const QStringList kLargeTables = {
    "Billing__tbbilldailybill",   "Billing__tbbillopdailyout", "Billing__tbbilldailybillOld",
    "Billing__tbbillopdailyoutOld", "Patient_Data__tbPatient",  "Patient_Data__tbOutPatient",
    "Billing__tbZevaMaster",      "Patient_Data__tbMaster"};

// What the doctors' fee disbursement reports read besides: receipts and how
// they were paid, the posted disbursements, the bank's remittance lines.
const QStringList kDisbursementTables = {
    "Billing__tbCashORMaster", "Billing__tbCashORTender", "Billing__tbbillPostedDisbHeader",
    "Billing__tbbillPostedDisbDetail", "Billing__tbZevaBankRemittance"};

// Names a large table of TABLES goes by in SQL: itself and its aliases.
QSet<QString> largeNames(const QString &sql, const QStringList &tables)
{
    static const QSet<QString> keywords = {"where", "join", "left", "inner", "cross", "on", "group",
                                           "order", "union", "set", "values", "using", "natural",
                                           "limit", "having", "as", "full", "right", "outer", "indexed",
                                           "not", "select", "from", "window"};
    QSet<QString> names;
    for (const QString &t : tables) {
        names << t.toLower();
        const QRegularExpression re(QStringLiteral("\\b\"?%1\"?\\s+(?:as\\s+)?\"?([A-Za-z_][A-Za-z0-9_]*)\"?")
                                        .arg(t),
                                    QRegularExpression::CaseInsensitiveOption);
        for (auto it = re.globalMatch(sql); it.hasNext();) {
            const QString alias = it.next().captured(1).toLower();
            if (!keywords.contains(alias))
                names << alias;
        }
    }
    return names;
}

// The plan lines that scan a large table whole; empty when none does.
QStringList fullScans(sqlite3 *db, const QString &sql, const QStringList &tables = kLargeTables)
{
    const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("cannot plan: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)))};
    const QSet<QString> large = largeNames(sql, tables);
    QStringList scans;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        static const QRegularExpression scan(QStringLiteral("^SCAN (\\S+)"));
        const auto m = scan.match(detail);
        if (m.hasMatch() && large.contains(m.captured(1).toLower()))
            scans << detail;
    }
    sqlite3_finalize(st);
    return scans;
}

// The plan lines of SQL, as EXPLAIN QUERY PLAN gives them.
QStringList planOf(sqlite3 *db, const QString &sql)
{
    const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("cannot plan: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)))};
    QStringList lines;
    while (sqlite3_step(st) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return lines;
}

struct Captured {
    QStringList sql;
};

int capture(unsigned type, void *ctx, void *p, void *)
{
    if (type == SQLITE_TRACE_STMT) {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
        if (sql)
            static_cast<Captured *>(ctx)->sql << QString::fromUtf8(sql);
    }
    return 0;
}

// The reads of TABLE's own rows (not of its indexes) in the program of SQL.
QStringList tableReads(sqlite3 *db, const QString &table, const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray root = QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table).toUtf8();
    if (sqlite3_prepare_v2(db, root.constData(), -1, &st, nullptr) != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW) {
        sqlite3_finalize(st);
        return {QStringLiteral("no table ") + table};
    }
    const int page = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    const QByteArray explain = ("EXPLAIN " + sql).toUtf8();
    if (sqlite3_prepare_v2(db, explain.constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("not prepared: ") + QString::fromUtf8(sqlite3_errmsg(db))};
    QSet<int> cursors;
    QStringList reads;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString op = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        const int p1 = sqlite3_column_int(st, 2), p2 = sqlite3_column_int(st, 3);
        if (op == QLatin1String("OpenRead") && p2 == page)
            cursors.insert(p1);
        else if (cursors.contains(p1) && (op == QLatin1String("Column") || op == QLatin1String("Rowid")))
            reads << op;
    }
    sqlite3_finalize(st);
    return reads;
}

} // namespace

class TestQueryPlans : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<srv::Session> m_s;

    // FILE's data command, its values filled by type, planned against TABLES.
    void checkTemplate(const QString &file, const QStringList &tables)
    {
        std::unique_ptr<report::Report> r = report::Report::open(file);
        for (int i = 0; i < r->parameterCount(); ++i) {
            switch (r->parameterType(i)) {
            case report::ParamType::Date: r->setParameterValue(i, QDate(2024, 1, 31)); break;
            case report::ParamType::Number:
            case report::ParamType::Currency: r->setParameterValue(i, 1); break;
            case report::ParamType::Boolean: r->setParameterValue(i, true); break;
            case report::ParamType::Text: r->setParameterValue(i, QStringLiteral("1001")); break;
            }
        }
        r->setUserCode(QStringLiteral("1001"));
        const QString command = r->dataCommand();
        if (command.isEmpty())
            QSKIP("no data command");
        const QString sql = m_s->translate(command);
        // A template that reads a procedure is planned with the read procedures.
        if (sql.startsWith(QLatin1String("CALL "), Qt::CaseInsensitive))
            QSKIP("the data command is a procedure call");
        const QStringList scans = fullScans(m_s->handle(), sql, tables);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join("; ") + "\n" + sql));
    }

private slots:
    void initTestCase() { m_s = srv::Session::open(m_dir.filePath("plans.db")); }

    void templateDataCommands_data()
    {
        QTest::addColumn<QString>("file");
        QDirIterator it(QStringLiteral(ZEVA_SOURCE_DIR "/reports"), {"*.rpt"}, QDir::Files,
                        QDirIterator::Subdirectories);
        int found = 0;
        while (it.hasNext()) {
            const QString file = it.next();
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
            ++found;
        }
        QVERIFY(found > 0);
    }

    void templateDataCommands()
    {
        QFETCH(QString, file);
        checkTemplate(file, kLargeTables);
    }

    // The doctors' fee disbursement templates, the bank's remittance layout
    // among them, also reach receipts and posted disbursements by an index.
    void disbursementTemplates_data()
    {
        QTest::addColumn<QString>("file");
        QDirIterator it(QStringLiteral(ZEVA_SOURCE_DIR "/reports"), {"rptDoctorsReport*.rpt", "DiskStringReport*.rpt"},
                        QDir::Files, QDirIterator::Subdirectories);
        int found = 0;
        while (it.hasNext()) {
            const QString file = it.next();
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
            ++found;
        }
        QVERIFY(found > 0);
    }
    void disbursementTemplates()
    {
        QFETCH(QString, file);
        checkTemplate(file, kLargeTables + kDisbursementTables);
    }

    // Each read-only procedure runs with all its arguments and with each
    // argument given alone (the searches build their query from the criteria
    // given), as a short and as a year-like value; every statement it sent
    // is planned.
    void readProcedures_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        int procedures = 0;
        for (const srv::ProcEntry *p : srv::allProcedures()) {
            if (p->access == srv::ProcAccess::Writes)
                continue;
            ++procedures;
            const QString name = p->database + ".." + p->name;
            const int count = p->maxArgs >= 0 ? p->maxArgs : p->minArgs + 2;
            QVariantList all;
            for (int k = 0; k < count; ++k)
                all << QStringLiteral("1");
            QTest::newRow(qPrintable(name + " all")) << name << all;
            for (const QString value : {QStringLiteral("1"), QStringLiteral("2000")}) {
                for (int k = 0; k < count; ++k) {
                    QVariantList one;
                    for (int j = 0; j < count; ++j)
                        one << (j == k ? value : QString());
                    QTest::newRow(qPrintable(QStringLiteral("%1 arg%2=%3").arg(name).arg(k).arg(value)))
                        << name << one;
                }
            }
        }
        QVERIFY(procedures > 0);
        // Procedures that refuse anything but a date run once more with dates.
        const QString day = QStringLiteral("01/31/2024");
        const QList<std::pair<const char *, QVariantList>> dated = {
            {"Billing..sp_Billing_Find_No_Room_and_Board", {day}},
            {"Billing..sp_Zeva_Load_Outpatients_Specific_Date", {day}},
            {"Billing..sp_Zeva_Search_Receivables_Specific_Company", {"C001", day, day, ""}},
            {"Billing..sp_Zeva_Search_Admission_Receivables", {"LAST", "FIRST", "", "3"}},
            {"Billing..sp_Zeva_SearchAllAdmissions", {"LAST", "FIRST", "3"}},
            {"Billing..sp_Billing_SearchAllAdmissions", {"00001", "", "3"}},
            {"Billing..sp_ZEVA_RepEmployeesPayments", {day, day, "EMP"}},
            {"Billing..sp_ZEVA_RepEmployeesReceivable", {day, ""}},
            {"Billing..sp_Zeva_RepDailyCharges", {day, day, "C001", "CORP", "A"}},
            {"Billing..sp_Zeva_RepIncomeAll", {day, day, "A", "CORP", "B"}},
            {"Billing..sp_ZEVA_RepPostedTransactions", {day, day, "LB", "E100", "A", "H"}},
            {"Billing..sp_ZEVA_RepPostedTransactions", {day, day, "", "", "I", ""}},
            {"Billing..sp_ZEVA_RepRefundVoucherSummary", {day, day, "E100", "A", "A"}},
            {"Billing..sp_ZEVA_RepTransactionByRevenue", {day, day, "N", "", "CORP"}},
            {"Billing..sp_ZEVA_RepTransactionByRevenue", {day, day, "N", "C001", ""}},
            {"Billing..sp_Zeva_RepAccountLedger", {day, day, "C001", "", "T"}},
            {"Billing..sp_Zeva_RepPerformanceCollection", {day, day}},
            {"Billing..sp_Zeva_RepCollectorsSchedule", {day, day, "", "0"}},
            {"Billing..sp_Zeva_RepReceivablesByPeriod", {day, day, "", "0", "C", "A", "1"}},
        };
        for (const auto &[name, args] : dated)
            QTest::newRow(qPrintable(QStringLiteral("%1 dated %2").arg(QLatin1String(name), QVariant(args.mid(2)).toStringList().join(u'/'))))
                << QString::fromLatin1(name) << args;
    }

    void readProcedures()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        const Planned p = plan(procedure, args, true);
        QVERIFY2(p.failures.isEmpty(), qPrintable(p.failures.join("\n")));
    }

    // The procedures that give a balance, an as-of figure, a limit or a
    // start date read a visit's archived lines beside its live ones (the
    // archive's half is read only when the archive holds a line): with a
    // line in each archive, every statement they send, the archive's half
    // too, searches an index. Those that write run in a transaction undone
    // afterwards.
    void readsOverTheArchive_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        const QString day = QStringLiteral("01/31/2024");
        const QList<std::pair<const char *, QVariantList>> rows = {
            {"Billing..sp_Zeva_RepAging", {"01/01/1990", day, "", "", "1", "1"}},
            {"Billing..sp_Zeva_RepAging", {"", day, "C001", "", "1", "0", "I", "A", "P"}},
            {"Billing..sp_Zeva_RepAging", {"12/01/2023", day, "", "CORP", "0", "1", "D", "O", "C"}},
            {"Billing..sp_Zeva_RepReceivableMovement", {"C001", "01/01/1990", day, "2"}},
            {"Billing..sp_Zeva_RepReceivableMovement", {"C001", "01/01/1990", day, "7"}},
            {"Billing..sp_Zeva_RepSummaryOfAccounts", {day, ""}},
            {"Billing..sp_Zeva_RepSummaryOfAccounts", {day, "C001"}},
            {"Billing..ZEVA_GetCompanyBalanceSOA", {day, "C001"}},
            {"Billing..sp_Zeva_RepReceivablesByPeriod", {"01/01/2024", day, "", "0", "C"}},
            {"Billing..sp_Zeva_RepReceivablesByPeriod", {"01/01/2024", day, "CORP", "3", "A", "A", "1"}},
            {"Billing..sp_Zeva_RepPeriodVisits", {"01/01/2024", day, "1", "A"}},
            {"Billing..sp_Zeva_RepPeriodVisits", {"01/01/2024", day, "0", "X"}},
            {"Billing..sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current", {"01/01/2024", day, day, "1001"}},
            {"Billing..sp_ZEVA_SummaryOfAccounts_Balance_DumpTable", {day, day, "", "1001"}},
            {"Billing..sp_ZEVA_RepEmployeesReceivable", {day, ""}},
            {"Billing..sp_Zeva_RepCollectorsSchedule", {"01/01/2024", day, "", "0"}},
            {"Billing..ZEVA_GenerateARSummaryReport", {day, "1001", "1"}},
            {"Billing..sp_Zeva_RepYearEndAging", {day, "F", "1", "0", "D"}},
            {"Billing..sp_Zeva_Load_CreditAndCollectionComparative", {"01/01/2024", day, "1001"}},
            {"Billing..ZEVA_InsertUnpaidBills", {"C001", "1001", "01/01/2024", day}},
            {"Billing..ZEVA_LoadUnpaidBills", {"1001", "12"}},
            // 15.00 at 12 % from the discharge (01/10) to the run's day
            // (01/31), 21 days: 15 x 0.12 x 21 / 365 = 0.1035..., 0.10.
            {"Billing..ZEVA_ChargeInterestUnpaid", {"99999", "9001", "0.10", "1001", day, "12", "15"}},
            {"Billing..sp_ZEVA_TransferTransactions_InPatient", {"01/01/2024", day}},
            {"Billing..sp_ZEVA_TransferTransactions_OutPatient", {"01/01/2024", day}},
        };
        for (const auto &[name, args] : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QVariant(args).toStringList().join(u'/'))))
                << QString::fromLatin1(name) << args;
    }
    void readsOverTheArchive()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        m_s->beginTransaction();
        m_s->runScript(QStringLiteral("INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash) "
                                      "VALUES ('1001', 'PLAN', 'USER', 'x');"
                                      // A company's visit of the period, owing, staged for interest.
                                      "INSERT INTO Build_File__tbCoCompany (AccountNum, Company) VALUES ('C001', 'ACME');"
                                      "INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, dcrdate) "
                                      "VALUES ('9001', '99999', 'C001', '2024-01-10 10:00:00.000');"
                                      "INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) "
                                      "VALUES ('9001', '99999', 'I', 'C001', '2024-01-10 10:00:00.000');"
                                      "INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, "
                                      "LGRP, TransDate, UserID) VALUES ('9001', '99999', 'Y', 'LB', 5, 'D', 'H', "
                                      "'2024-01-03 09:00:00.000', '1001');"
                                      "INSERT INTO Billing__tbZevaWorkUnpaidBills (EmployeeID, AccountNum, HospNum, IDNum, "
                                      "DcrDate, Amount) VALUES ('1001', 'C001', '99999', '9001', '2024-01-10 10:00:00.000', 15);"
                                      "INSERT INTO Billing__tbZevaWorkUnpaidBillsRun (EmployeeID, AccountNum, AsOfDate) "
                                      "VALUES ('1001', 'C001', '2024-01-31 00:00:00.000');"));
        for (const char *table : {"Billing__tbbilldailybillOld", "Billing__tbbillopdailyoutOld"})
            m_s->runScript(QStringLiteral("INSERT INTO %1 (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                                          "VALUES ('9001', '99999', 'X', 'LB', 10, 'D', 'H', '2024-01-02 09:00:00.000');")
                               .arg(QLatin1String(table)));
        const Planned p = plan(procedure, args, false);
        m_s->rollback();
        QVERIFY2(p.sent.join(QChar(' ')).contains(QLatin1String("Old")), "the archive was not read");
        QVERIFY2(p.failures.isEmpty(), qPrintable(p.failures.join("\n")));
    }

private:
    struct Planned {
        QStringList sent;     // the statements PROCEDURE sent, each once
        QStringList failures; // a full scan of a large table, with its statement
    };
    // Runs PROCEDURE and plans every statement it sent (with SELECTSONLY
    // only its reads); a refusal of its arguments still leaves what it sent.
    Planned plan(const QString &procedure, const QVariantList &args, bool selectsOnly)
    {
        Captured c;
        sqlite3_trace_v2(m_s->handle(), SQLITE_TRACE_STMT, capture, &c);
        try {
            m_s->callProcedure(procedure, args);
        } catch (const srv::SqlError &) {
        }
        sqlite3_trace_v2(m_s->handle(), 0, nullptr, nullptr);
        c.sql.removeDuplicates();
        Planned p;
        p.sent = c.sql;
        for (const QString &sql : std::as_const(c.sql)) {
            const QString t = sql.trimmed();
            if (selectsOnly && !t.startsWith("SELECT", Qt::CaseInsensitive) && !t.startsWith("WITH", Qt::CaseInsensitive))
                continue;
            const QStringList scans = fullScans(m_s->handle(), sql);
            if (!scans.isEmpty())
                p.failures << scans.join("; ") + "\n    " + sql;
        }
        return p;
    }

private slots:
    // The figures of a listing's refund vouchers, read together: sent only
    // when the listing has vouchers, so planned here as well.
    void refundVoucherFigures_data()
    {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("archive");
        QTest::newRow("in-patient lines") << true << false;
        QTest::newRow("out-patient lines") << false << false;
        QTest::newRow("archived in-patient lines") << true << true;
        QTest::newRow("archived out-patient lines") << false << true;
    }
    void refundVoucherFigures()
    {
        QFETCH(bool, inPatient);
        QFETCH(bool, archive);
        const QString sql = srv::voucherFiguresSql(inPatient, srv::kVouchersPerStatement, archive);
        const QStringList scans = fullScans(m_s->handle(), sql);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join("; ")));
    }

    // Records kept by visit beside its lines, which moving a visit's lines
    // reads and rewrites by visit on every consolidation: found through an
    // index, not by reading every holder's points.
    void keptByVisit_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("tables");
        const QStringList loyalty = {"Billing__DoctorsLoyaltyTrans", "Billing__CardTransaction"};
        QTest::newRow("a visit's doctors' redemptions")
            << "SELECT DISTINCT DoctorID FROM Billing__DoctorsLoyaltyTrans WHERE IDNum = '1' AND HospitalPoints < 0"
            << loyalty;
        QTest::newRow("a visit's card redemptions")
            << "SELECT DISTINCT '' FROM Billing__CardTransaction WHERE IDNum = '1' AND Points < 0" << loyalty;
        QTest::newRow("a doctor's redemptions moved")
            << "UPDATE Billing__DoctorsLoyaltyTrans SET IDNum = '2', PatientType = 'I' WHERE IDNum = '1' "
               "AND HospitalPoints < 0 AND DoctorID = '123'"
            << loyalty;
        QTest::newRow("card redemptions moved")
            << "UPDATE Billing__CardTransaction SET IDNum = '2' WHERE IDNum = '1' AND Points < 0" << loyalty;
    }

    void keptByVisit()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, tables);
        const QStringList scans = fullScans(m_s->handle(), sql, tables);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join("; ")));
    }

    // A visit's balances, hospital and fee parts and charged flag are summed
    // from the line table's visit index alone: the statement never reads a
    // column of the table itself, so the wide line rows stay on disk.
    void visitTotalsReadTheIndexAlone_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("totals");
        for (const char *table : {"Billing__tbbilldailybill", "Billing__tbbillopdailyout", "Billing__tbbilldailybillOld",
                                  "Billing__tbbillopdailyoutOld"}) {
            const QString t = QString::fromLatin1(table);
            QTest::newRow(qPrintable(t + " balance")) << t << "coalesce(sum(l.NetAmount), 0)";
            QTest::newRow(qPrintable(t + " fee part"))
                << t << "sum(CASE WHEN l.BillPart = 'P' THEN l.NetAmount ELSE 0 END)";
            QTest::newRow(qPrintable(t + " charged")) << t << "max(CASE WHEN l.LGRP IN ('H', 'I', 'F') THEN 1 ELSE 0 END)";
        }
    }

    void visitTotalsReadTheIndexAlone()
    {
        QFETCH(QString, table);
        QFETCH(QString, totals);
        const QStringList reads = tableReads(m_s->handle(), table,
                                             QStringLiteral("SELECT %1 FROM %2 l WHERE l.IDNum = '1' AND l.TransDate < '2024-02-01 00:00:00.000'")
                                                 .arg(totals, table));
        QVERIFY2(reads.isEmpty(), qPrintable(QStringLiteral("the table is read: ") + reads.join(", ")));
    }

    // The aging walks every visit discharged in the period and lists few of
    // them: what it reads of each, the in-patient's diagnosis included,
    // comes from the visits' index, never from the visit's own row.
    // (No account or class: the visits of a few accounts are found through
    // the account index, their rows read.) Run inside a transaction of the
    // test's, so that every read is the session's connection's, traced here.
    void agingVisitsReadTheIndexAlone_data()
    {
        QTest::addColumn<QVariantList>("args");
        const QString day = QStringLiteral("01/31/2024");
        QTest::newRow("open balances, cut-off") << QVariantList{"01/01/1900", day, "", "", "1", "1"};
        QTest::newRow("no fees, by invoice") << QVariantList{"", day, "", "", "0", "0", "I"};
        QTest::newRow("credits of a period") << QVariantList{"12/01/2023", day, "", "", "1", "0", "D", "A", "C"};
        QTest::newRow("fully paid") << QVariantList{"", day, "", "", "1", "1", "D", "A", "P"};
    }
    void agingVisitsReadTheIndexAlone()
    {
        QFETCH(QVariantList, args);
        Captured c;
        m_s->beginTransaction();
        sqlite3_trace_v2(m_s->handle(), SQLITE_TRACE_STMT, capture, &c);
        m_s->callProcedure(QStringLiteral("Billing..sp_Zeva_RepAging"), args);
        sqlite3_trace_v2(m_s->handle(), 0, nullptr, nullptr);
        m_s->rollback();
        int walks = 0;
        for (const QString &sql : std::as_const(c.sql)) {
            if (!sql.contains(QLatin1String("JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum")))
                continue;
            ++walks;
            for (const char *visits : {"Patient_Data__tbPatient", "Patient_Data__tbOutPatient"}) {
                const QStringList reads = tableReads(m_s->handle(), QString::fromLatin1(visits), sql);
                QVERIFY2(reads.isEmpty(), qPrintable(QStringLiteral("%1 read: %2 in %3").arg(visits, reads.join(", "), sql)));
            }
        }
        QVERIFY(walks >= 2); // both kinds
    }

    // The aging's visits are the procedure's first read, each kind whole (a
    // piece of a kind would walk all its visits again), the kinds read side
    // by side by the session's connection and the second one: the second
    // connection starts on the second read (the first kind), so the
    // session's own never sends that one. Anything the aging read before
    // its visits (the archive asked first, the split visits) would have
    // taken the snapshot and left every read to the session's connection.
    // An account filter reads the company first, so none is given here.
    void agingReadsSideBySide_data()
    {
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("firstKind"); // the visit table read first
        const QString day = QStringLiteral("01/31/2024");
        QTest::newRow("open balances, cut-off") << QVariantList{"01/01/1900", day, "", "", "1", "1"}
                                                << "Patient_Data__tbOutPatient";
        QTest::newRow("no fees, by invoice") << QVariantList{"", day, "", "", "0", "0", "I"} << "Patient_Data__tbOutPatient";
        QTest::newRow("business class, out-patients, credits")
            << QVariantList{"12/01/2023", day, "", "CORP", "1", "1", "D", "O", "C"} << "Patient_Data__tbOutPatient";
        QTest::newRow("fully paid in-patients") << QVariantList{"", day, "", "", "1", "1", "D", "I", "P"}
                                                << "Patient_Data__tbPatient";
    }
    void agingReadsSideBySide()
    {
        QFETCH(QVariantList, args);
        QFETCH(QString, firstKind);
        if (QThread::idealThreadCount() < 2)
            QSKIP("one core: the reads take turns on the session's connection");
        Captured c;
        sqlite3_trace_v2(m_s->handle(), SQLITE_TRACE_STMT, capture, &c);
        m_s->callProcedure(QStringLiteral("Billing..sp_Zeva_RepAging"), args);
        sqlite3_trace_v2(m_s->handle(), 0, nullptr, nullptr);
        for (const QString &sql : std::as_const(c.sql)) {
            if (!sql.contains(QLatin1String("JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum")))
                continue;
            QVERIFY2(!sql.contains(QLatin1String("substr(p.IDNum")), qPrintable("visits read in pieces: " + sql));
            QVERIFY2(!sql.contains(QStringLiteral("FROM %1 p").arg(firstKind)),
                     qPrintable("the first kind read on the session's connection: " + sql));
        }
    }

    // A transfer of a period with a start finds the visits discharged
    // before the period from the period's lines, live and archived, through
    // their date indexes, and each such visit by its key: it never walks
    // the discharge index over the visits of the periods before (an index
    // probe each, a year's worth for every year archived). When no visit was
    // discharged before the start (one look at the discharge index says so)
    // it does not read the period's lines at all. The visits discharged in
    // the period come from the discharge index, and a piece going on from
    // the last visit read starts that index there.
    void transferReadsNoEarlierPeriod_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("visits");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dischargedBefore");
        for (const bool before : {true, false}) {
            const char *const tail = before ? ", a visit discharged before" : ", none discharged before";
            QTest::newRow(qPrintable(QStringLiteral("in-patients") + QLatin1String(tail)))
                << "Billing..sp_ZEVA_TransferTransactions_InPatient" << "Billing__tbbilldailybill"
                << "Patient_Data__tbPatient" << "I" << before;
            QTest::newRow(qPrintable(QStringLiteral("out-patients") + QLatin1String(tail)))
                << "Billing..sp_ZEVA_TransferTransactions_OutPatient" << "Billing__tbbillopdailyout"
                << "Patient_Data__tbOutPatient" << "O" << before;
        }
    }
    void transferReadsNoEarlierPeriod()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, lines);
        QFETCH(QString, visits);
        QFETCH(QString, kind);
        QFETCH(bool, dischargedBefore);
        Captured c;
        m_s->beginTransaction();
        if (dischargedBefore)
            m_s->runScript(QStringLiteral("INSERT INTO %1 (IDNum, HospNum, dcrdate) VALUES ('9001', '99999', "
                                          "'2024-01-10 10:00:00.000');")
                               .arg(visits));
        sqlite3_trace_v2(m_s->handle(), SQLITE_TRACE_STMT, capture, &c);
        m_s->callProcedure(procedure, {QStringLiteral("02/01/2024"), QStringLiteral("02/29/2024"), 5});
        // Going on from a visit read by a piece before.
        m_s->callProcedure(procedure, {QStringLiteral("02/01/2024"), QStringLiteral("02/29/2024"), 5,
                                       kind + QStringLiteral("|2024-02-10 08:00:00.000|9002")});
        sqlite3_trace_v2(m_s->handle(), 0, nullptr, nullptr);
        m_s->rollback();
        QStringList earlier, inPeriod, goingOn, looks;
        for (const QString &sql : std::as_const(c.sql)) {
            if (sql.contains(QLatin1String("p.dcrdate < ? LIMIT 1")))
                looks << sql;
            if (!sql.contains(QLatin1String("ORDER BY p.dcrdate, p.IDNum")))
                continue;
            (sql.contains(QLatin1String("CROSS JOIN")) ? earlier
             : sql.contains(QLatin1String("p.IDNum <= ?")) ? goingOn
                                                          : inPeriod)
                << sql;
        }
        QCOMPARE(looks.size(), 1);
        const QString look = planOf(m_s->handle(), looks.front()).join(QLatin1Char('\n'));
        QVERIFY2(look.contains(QRegularExpression(QStringLiteral("SEARCH p USING (COVERING )?INDEX %1_\\w+ \\(dcrdate>\\? AND dcrdate<\\?\\)").arg(visits))),
                 qPrintable(look));
        QCOMPARE(earlier.size(), dischargedBefore ? 1 : 0);
        QCOMPARE(inPeriod.size(), 1);
        QCOMPARE(goingOn.size(), 1);
        if (dischargedBefore) {
            const QString plan = planOf(m_s->handle(), earlier.front()).join(QLatin1Char('\n'));
            // Each line table by its posting date, the visits by their key.
            for (const QString &table : {lines, lines + QStringLiteral("Old")})
                QVERIFY2(plan.contains(QRegularExpression(QStringLiteral("SEARCH [lo] USING (COVERING )?INDEX %1_TransDate\\w* \\(TransDate>\\? AND TransDate<\\?\\)")
                                                              .arg(table))),
                         qPrintable(plan));
            QVERIFY2(plan.contains(QRegularExpression(QStringLiteral("SEARCH p USING INDEX sqlite_autoindex_%1_1 \\(IDNum=\\?\\)").arg(visits))),
                     qPrintable(plan));
            QVERIFY2(!plan.contains(QLatin1String("dcrdate")), qPrintable(plan));
        }
        for (const QString &sql : {inPeriod.front(), goingOn.front()}) {
            const QString during = planOf(m_s->handle(), sql).join(QLatin1Char('\n'));
            QVERIFY2(during.contains(QRegularExpression(QStringLiteral("SEARCH p USING (COVERING )?INDEX %1_\\w+ \\(dcrdate>\\? AND dcrdate<\\?\\)").arg(visits))),
                     qPrintable(during));
            QVERIFY2(!during.contains(QLatin1String("_TransDate")), qPrintable(during));
        }
    }

    // A transfer copies a chunk's settled visits into the archive in line
    // number order (the archive's indexes filled in order), the lines found
    // through the visit index, never a walk of the live table in number
    // order; the delete takes them by the same index.
    void transferCopiesByTheVisitIndex_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("visits");
        QTest::newRow("in-patients") << "Billing..sp_ZEVA_TransferTransactions_InPatient" << "Billing__tbbilldailybill"
                                     << "Patient_Data__tbPatient";
        QTest::newRow("out-patients") << "Billing..sp_ZEVA_TransferTransactions_OutPatient" << "Billing__tbbillopdailyout"
                                      << "Patient_Data__tbOutPatient";
    }
    void transferCopiesByTheVisitIndex()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, lines);
        QFETCH(QString, visits);
        m_s->beginTransaction();
        // A visit of the period settled: 5.00 charged, 5.00 paid.
        m_s->runScript(QStringLiteral("INSERT INTO %1 (IDNum, HospNum, dcrdate) VALUES ('9001', '99999', "
                                      "'2024-02-10 10:00:00.000');"
                                      "INSERT INTO %2 (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                                      "VALUES ('9001', '99999', 'X', 'LB', 5, 'D', 'H', '2024-02-03 09:00:00.000'), "
                                      "('9001', '99999', 'Y', 'LB', 5, 'C', 'H', '2024-02-04 09:00:00.000');")
                           .arg(visits, lines));
        Captured c;
        sqlite3_trace_v2(m_s->handle(), SQLITE_TRACE_STMT, capture, &c);
        m_s->callProcedure(procedure, {QStringLiteral("02/01/2024"), QStringLiteral("02/29/2024"), 5});
        sqlite3_trace_v2(m_s->handle(), 0, nullptr, nullptr);
        const QVariant archived =
            m_s->runQuery(QStringLiteral("SELECT count(*) FROM %1Old WHERE IDNum = '9001'").arg(lines)).rows.front().front();
        // A kept statement's text carries the store's mark after its verb.
        const QRegularExpression copy(QStringLiteral("^INSERT INTO (/\\*[^*]*\\*/)?%1Old ").arg(lines)),
            remove(QStringLiteral("^DELETE FROM (/\\*[^*]*\\*/)?%1 WHERE IDNum IN").arg(lines));
        QStringList copies, deletes;
        for (const QString &sql : std::as_const(c.sql)) {
            if (copy.match(sql).hasMatch())
                copies << planOf(m_s->handle(), sql).join(QLatin1Char('\n'));
            if (remove.match(sql).hasMatch())
                deletes << planOf(m_s->handle(), sql).join(QLatin1Char('\n'));
        }
        m_s->rollback();
        QCOMPARE(archived.toInt(), 2);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(deletes.size(), 1);
        const QRegularExpression byVisit(QStringLiteral("SEARCH \\w+ USING (COVERING )?INDEX %1_VisitAmounts \\(IDNum=\\?\\)").arg(lines));
        for (const QString &plan : {copies.front(), deletes.front()}) {
            QVERIFY2(plan.contains(byVisit), qPrintable(plan));
            QVERIFY2(!plan.contains(QLatin1String("SCAN ")), qPrintable(plan));
        }
    }

    // The checker itself: a scan of a line table by an alias is caught, an
    // index search is not.
    void checkerCatchesScans()
    {
        QVERIFY(!fullScans(m_s->handle(), "SELECT sum(Amount) FROM Billing__tbbilldailybill d WHERE d.Description = 'X'").isEmpty());
        QVERIFY(fullScans(m_s->handle(), "SELECT sum(Amount) FROM Billing__tbbilldailybill AS d WHERE d.IDNum = '1'").isEmpty());
        QVERIFY(fullScans(m_s->handle(), "SELECT count(*) FROM Billing__tbbilldailybill d WHERE d.HospNum = '1'").isEmpty());
        // The disbursement tables count only where asked for.
        const QString byType = "SELECT DocNumber FROM Billing__tbbillPostedDisbHeader h WHERE h.TypeCode = 'CD'";
        QVERIFY(fullScans(m_s->handle(), byType).isEmpty());
        QVERIFY(!fullScans(m_s->handle(), byType, kDisbursementTables).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQueryPlans)
#include "test_query_plans.moc"
