// The server on PostgreSQL: what the session promises beyond the shared
// procedure tests (values read back as the program reads them, transactions,
// writers one at a time, two workstations posting on one visit at once).

#include "server/ProcRegistry.h"
#include "server/Server.h"
#include "server/core/Passwords.h"
#include "server/core/Postgres.h"
#include "tests/support/DemoFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"
#include "tools/zevaadmin/Admin.h"
#include "tools/zevaadmin/Users.h"

#include <QFileInfo>
#include <QSet>

#include <optional>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>

namespace {

const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES ('1001', 'DELA CRUZ', 'JUAN');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate) VALUES
 ('100001', '1001', 'C001', '2024-03-10 08:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, AccountStatus) VALUES
 ('100001', '1001', 'I', 'C001', '2024-03-10 08:00:00.000', '0');
INSERT INTO Build_File__tbCoExam (RevenueID, ItemID, Description) VALUES ('LB', 'CBC', 'COMPLETE BLOOD COUNT');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('EMP01', 'DELA PAZ', 'ANA', 'x', 1), ('EMP02', 'DELGADO', 'BEN', 'x', 1);
)SQL";

// Runs the SQL it is given through the procedure context, as a procedure would.
void registerProbe()
{
    srv::registerProcedure(QStringLiteral("Billing"), QStringLiteral("zz_probe"), 1, -1,
                           [](srv::ProcContext &ctx, const QVariantList &args) {
                               ctx.addResult(ctx.query(args.front().toString(), args.mid(1)));
                           }, srv::ProcAccess::Writes);
    srv::registerProcedure(QStringLiteral("Billing"), QStringLiteral("zz_probe_read"), 1, 1,
                           [](srv::ProcContext &ctx, const QVariantList &args) {
                               ctx.addResult(ctx.query(args.front().toString()));
                           },
                           srv::ProcAccess::ReadOnly);
    // Writes with each SQL text it is given in turn: a failure half-way.
    srv::registerProcedure(QStringLiteral("Billing"), QStringLiteral("zz_probe_steps"), 1, -1,
                           [](srv::ProcContext &ctx, const QVariantList &args) {
                               for (const QVariant &sql : args)
                                   ctx.exec(sql.toString());
                           }, srv::ProcAccess::Writes);
}

} // namespace

class TestPostgres : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_setting;
    // Every command here is the test's own, written to probe the engine.
    testsupport::OwnSession m_s;

    srv::ResultSet probe(srv::Session &s, const QString &sql, const QVariantList &params = {})
    {
        return s.callProcedure(QStringLiteral("Billing..zz_probe"), QVariantList{sql} + params).sets.front();
    }
    QVariant value(const QString &sql) { return probe(*m_s, sql).rows.front().front(); }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        m_setting = testsupport::testDatabase(m_dir.filePath(QStringLiteral("postgres.db")));
        m_s = srv::Session::open(m_setting);
        QCOMPARE(m_s->engine(), QStringLiteral("postgresql"));
        m_s->runScript(QString::fromUtf8(kFixture));
        registerProbe();
    }

    void settingChoosesTheEngine_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("postgres");
        QTest::newRow("file") << "/var/lib/zeva/zeva.db" << false;
        QTest::newRow("relative file") << "zeva.db" << false;
        QTest::newRow("file named like a keyword") << "/data/host=x.db" << false;
        QTest::newRow("address") << "postgresql://zeva@dbserver/zeva" << true;
        QTest::newRow("short address") << "postgres://dbserver/zeva" << true;
        QTest::newRow("keywords") << "host=dbserver dbname=zeva user=zeva" << true;
    }
    void settingChoosesTheEngine()
    {
        QFETCH(QString, setting);
        QFETCH(bool, postgres);
        QCOMPARE(srv::isPostgresSetting(setting), postgres);
    }

    // The setting is shown (connection string, logs) without its password.
    void passwordNotShown()
    {
        testsupport::OwnSession s = srv::Session::open(m_setting + QStringLiteral(" password=secret")); // the cluster trusts
        QVERIFY(s->fileName().startsWith(m_setting));
        QVERIFY(!s->fileName().contains(QLatin1String("secret")));
    }

    // What is shown of a setting (the log-in window, zeva --paths, logs):
    // every form of password libpq takes is replaced, the rest stays.
    void settingShownWithoutPassword_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("shown");
        QTest::newRow("keyword") << "host=db dbname=zeva user=zeva password=s3cret"
                                 << "host=db dbname=zeva user=zeva password=***";
        QTest::newRow("quoted, with a space") << "host=db password='two s3cret' dbname=zeva"
                                              << "host=db password=*** dbname=zeva";
        QTest::newRow("quoted, with an escaped quote") << "password='it\\'s s3cret' dbname=zeva"
                                                       << "password=*** dbname=zeva";
        QTest::newRow("spaces round =") << "password = s3cret host=db" << "password=*** host=db";
        QTest::newRow("in the address") << "postgresql://zeva:s3cret@db/zeva" << "postgresql://zeva:***@db/zeva";
        QTest::newRow("address parameter") << "postgresql://zeva@db/zeva?password=s3cret"
                                           << "postgresql://zeva@db/zeva?password=***";
        QTest::newRow("none") << "host=db dbname=zeva user=zeva" << "host=db dbname=zeva user=zeva";
    }
    void settingShownWithoutPassword()
    {
        QFETCH(QString, setting);
        QFETCH(QString, shown);
        QCOMPARE(srv::settingWithoutPassword(setting), shown);
    }

    // Values come back in the form the embedded server gives them.
    void valuesReadBack_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("whole amount") << "SELECT CAST(1500 AS numeric(19,4)) AS v" << QVariant(1500LL);
        QTest::newRow("amount with cents") << "SELECT CAST(150.5 AS numeric(19,4)) AS v" << QVariant(150.5);
        QTest::newRow("largest amount, exact")
            << "SELECT CAST(922337203685477.5807 AS numeric(19,4)) AS v" << QVariant(QStringLiteral("922337203685477.5807"));
        QTest::newRow("smallest amount, exact")
            << "SELECT CAST(-922337203685477.5808 AS numeric(19,4)) AS v"
            << QVariant(QStringLiteral("-922337203685477.5808"));
        QTest::newRow("date-time") << "SELECT CAST('2024-03-10 08:00:00' AS timestamp(3)) AS v"
                                   << QVariant(QStringLiteral("2024-03-10 08:00:00.000"));
        QTest::newRow("date-time with milliseconds") << "SELECT CAST('2024-03-10 08:00:00.12' AS timestamp(3)) AS v"
                                                     << QVariant(QStringLiteral("2024-03-10 08:00:00.120"));
        QTest::newRow("integer") << "SELECT CAST(7 AS bigint) AS v" << QVariant(7LL);
        QTest::newRow("text keeps its blanks") << "SELECT CAST('AB  ' AS bpchar) AS v" << QVariant(QStringLiteral("AB  "));
    }
    void valuesReadBack()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, expected);
        const QVariant v = value(sql);
        QCOMPARE(v.typeId(), expected.typeId());
        QCOMPARE(v, expected);
    }

    // Money is numeric(19,4): the whole range is held to the ten-thousandth.
    void moneyExactOverTheRange()
    {
        m_s->beginTransaction();
        probe(*m_s, QStringLiteral("INSERT INTO Billing__tbCashORMaster (RefNum, Amount) VALUES (?, ?) RETURNING RefNum"),
              {QStringLiteral("ZZMAX"), QStringLiteral("922337203685477.5807")});
        const QVariant back = value(QStringLiteral("SELECT Amount FROM Billing__tbCashORMaster WHERE RefNum = 'zzmax'"));
        m_s->rollback();
        QCOMPARE(back.toString(), QStringLiteral("922337203685477.5807"));
    }

    // Text compares case-insensitively and without trailing blanks; result
    // columns carry the program's spelling.
    void textComparesTheServersWay()
    {
        const srv::ResultSet r = probe(*m_s, QStringLiteral("SELECT IDNum, HospNum AS PatientHospNum FROM "
                                                            "Patient_Data__tbPatient WHERE IDNum = ? AND HospNum = ?"),
                                       {QStringLiteral("100001  "), QStringLiteral("1001")});
        QCOMPARE(r.columns, (QStringList{"IDNum", "PatientHospNum"}));
        QCOMPARE(int(r.rows.size()), 1);
        QCOMPARE(value(QStringLiteral("SELECT LastName FROM Patient_Data__tbMaster WHERE LastName = 'dela cruz'")),
                 QVariant(QStringLiteral("DELA CRUZ")));
        QVERIFY(value(QStringLiteral("SELECT count(*) AS n FROM Patient_Data__tbMaster WHERE "
                                     "tsql_like(LastName, 'dela%')")).toLongLong() == 1);
    }

    // A failed statement inside a transaction undoes only itself.
    void failedStatementLeavesTheTransaction()
    {
        m_s->beginTransaction();
        probe(*m_s, QStringLiteral("INSERT INTO Billing__tbCashORMaster (RefNum, Amount) VALUES ('ZZ1', 5) RETURNING RefNum"));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError,
                                 probe(*m_s, QStringLiteral("INSERT INTO Billing__tbCashORMaster (RefNum, Amount) "
                                                            "VALUES ('zz1', 6) RETURNING RefNum")));
        QVERIFY(m_s->inTransaction());
        probe(*m_s, QStringLiteral("INSERT INTO Billing__tbCashORMaster (RefNum, Amount) VALUES ('ZZ2', 7) RETURNING RefNum"));
        m_s->commit();
        QCOMPARE(value(QStringLiteral("SELECT sum(Amount) AS s FROM Billing__tbCashORMaster WHERE RefNum IN ('ZZ1', 'ZZ2')")),
                 QVariant(12LL));
    }

    // Writers follow one another; a reader is not held up by a writer.
    void writersWaitReadersDoNot()
    {
        testsupport::OwnSession other = srv::Session::open(m_setting);
        other->setBusyTimeout(200);
        m_s->beginTransaction();
        QString error;
        try {
            other->beginTransaction();
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        QVERIFY2(error.contains(QLatin1String("locked by another workstation")), qPrintable(error));
        const srv::ResultSet read = other->callProcedure(
            QStringLiteral("Billing..zz_probe_read"),
            {QStringLiteral("SELECT count(*) AS n FROM Patient_Data__tbMaster")}).sets.front();
        QCOMPARE(read.rows.front().front().toLongLong(), 1LL);
        // A read-only procedure may not write.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError,
                                 other->callProcedure(QStringLiteral("Billing..zz_probe_read"),
                                                      {QStringLiteral("DELETE FROM Billing__tbCashORMaster")}));
        m_s->commit();
        other->beginTransaction();
        other->rollback();
    }

    void commandTimeout()
    {
        testsupport::OwnSession other = srv::Session::open(m_setting);
        other->setCommandTimeout(300);
        QString error;
        try {
            probe(*other, QStringLiteral("SELECT count(*) AS n FROM pg_sleep(2)"));
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        QVERIFY2(error.contains(QLatin1String("Query timeout expired")), qPrintable(error));
    }

    // The program's command text, translated for PostgreSQL.
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected"); // columns, then rows, cells joined by '|'
        QTest::newRow("names in any case, spelling kept")
            << "select idnum, HOSPNUM as [Hosp Num] from patient_data..TBPATIENT where IDNum = '100001'"
            << "idnum|Hosp Num\n100001|1001";
        QTest::newRow("star from the schema") << "SELECT TOP 1 * FROM Build_File..tbCoRevenueCode"
                                               << "RevenueID|ItemName|Revenue|WithItems|SearchInventory|LocationID|DrCr|LGRP|ARCode|ARAdjustCode|"
                                                  "MedicareType|ReportOrder|TableType|isActive\n"
                                                  "LB|LABORATORY|||||D|H||||||";
        QTest::newRow("isnull and text +")
            << "SELECT isnull(LastName, '') + ', ' + FirstName AS Name FROM Patient_Data..tbMaster"
            << "Name\nDELA CRUZ, JUAN";
        QTest::newRow("number + number") << "SELECT 1 + 2 AS n" << "n\n3";
        QTest::newRow("like, case-insensitive")
            << "SELECT HospNum FROM Patient_Data..tbMaster WHERE LastName LIKE 'dela%'" << "HospNum\n1001";
        QTest::newRow("not like") << "SELECT count(*) AS n FROM Patient_Data..tbMaster WHERE LastName NOT LIKE 'X%'"
                                  << "n\n1";
        QTest::newRow("number against a text key")
            << "SELECT HospNum FROM Patient_Data..tbMaster WHERE HospNum = 1001" << "HospNum\n1001";
        QTest::newRow("convert date styles")
            << "SELECT convert(varchar(10), AdmDate, 101) AS d1, convert(varchar, AdmDate, 112) AS d2 "
               "FROM Patient_Data..tbPatient"
            << "d1|d2\n03/10/2024|20240310";
        QTest::newRow("dateadd and datediff")
            << "SELECT dateadd(day, 5, AdmDate) AS d, datediff(day, AdmDate, '03/15/2024') AS n, year(AdmDate) AS y "
               "FROM Patient_Data..tbPatient"
            << "d|n|y\n2024-03-15 08:00:00.000|5|2024";
        QTest::newRow("date literal compared") << "SELECT count(*) AS n FROM Patient_Data..tbPatient WHERE "
                                                  "AdmDate BETWEEN '03/10/2024' AND '03/11/2024'"
                                               << "n\n1";
        QTest::newRow("join with aliases")
            << "SELECT p.IDNum, m.LastName FROM Patient_Data..tbPatient p INNER JOIN Patient_Data..tbMaster m "
               "ON m.HospNum = p.HospNum"
            << "IDNum|LastName\n100001|DELA CRUZ";
        QTest::newRow("money convert") << "SELECT convert(money, '1,500.25') AS m, cast(7 AS varchar) AS t"
                                       << "m|t\n1500.25|7";
        QTest::newRow("len, left, charindex, replace")
            << "SELECT len('AB  ') AS l, left('ABCD', 2) AS lf, charindex('c', 'ABCD') AS c, "
               "replace('aXbx', 'x', '-') AS r"
            << "l|lf|c|r\n2|AB|3|a-b-";
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        QString got;
        try {
            const srv::ExecResult r = m_s->execute(command);
            QVERIFY(!r.sets.empty());
            QStringList lines{r.sets.front().columns.join(u'|')};
            for (const auto &row : r.sets.front().rows) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << v.toString();
                lines << cells.join(u'|');
            }
            got = lines.join(u'\n');
        } catch (const srv::SqlError &e) {
            got = e.message() + QStringLiteral("\n") + m_s->translate(command);
        }
        QCOMPARE(got, expected);
    }

    // A registry function in command text: on constants its value is worked
    // out first, on the same connection (it sees the caller's own rows); on a
    // column it is refused, naming the function, and the transaction goes on.
    void scalarFunctionsInCommands()
    {
        srv::registerFunction(QStringLiteral("Billing"), QStringLiteral("fn_zzLastName"),
                              [](srv::ProcContext &ctx, const QVariantList &a) -> QVariant {
                                  const srv::ResultSet r = ctx.query(
                                      QStringLiteral("SELECT LastName FROM Patient_Data__tbMaster WHERE HospNum = ?"),
                                      {a.value(0)});
                                  return r.rows.empty() ? QVariant(QString()) : r.rows.front().front();
                              });
        m_s->beginTransaction();
        m_s->execute("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName) "
                                    "VALUES ('1002', 'REYES', 'ANA')");
        const srv::ResultSet r = m_s->execute("Select Billing.dbo.fn_zzLastName('1002') as Name, billing.dbo.FN_ZZLASTNAME(NULL) as NoName, HospNum "
            "FROM Patient_Data..tbMaster WHERE HospNum = '1001'").sets.front();
        QString error;
        try {
            m_s->execute("Select Billing.dbo.fn_zzLastName(HospNum) as n FROM Patient_Data..tbMaster");
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        QVERIFY(m_s->inTransaction());
        QCOMPARE(m_s->execute("Select Billing.dbo.fn_zzLastName( '1002' ) as n").sets.front().rows.front(),
                 QVariantList{QStringLiteral("REYES")});
        m_s->rollback();
        QCOMPARE(r.columns, (QStringList{"Name", "NoName", "HospNum"}));
        QCOMPARE(r.rows.front(), (QVariantList{QStringLiteral("REYES"), QString(), QStringLiteral("1001")}));
        QVERIFY2(error.contains(QLatin1String("fn_zzLastName")), qPrintable(error));
    }

    void writeCommands()
    {
        m_s->beginTransaction();
        QCOMPARE(m_s->execute("INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount) "
                                             "VALUES ('ZW1', '03/10/2024', '1,200.50')").rowsAffected, 1LL);
        QCOMPARE(m_s->execute("UPDATE Billing..tbCashORMaster SET Amount = Amount + 1 "
                                             "WHERE RefNum = 'zw1'").rowsAffected, 1LL);
        const srv::ResultSet r = m_s->execute("SELECT Amount, Transdate FROM Billing..tbCashORMaster "
                                                             "WHERE RefNum = 'ZW1'").sets.front();
        QCOMPARE(r.rows.front()[0], QVariant(1201.5));
        QCOMPARE(r.rows.front()[1], QVariant(QStringLiteral("2024-03-10 00:00:00.000")));
        QCOMPARE(m_s->execute("DELETE FROM Billing..tbCashORMaster WHERE RefNum = 'ZW1'").rowsAffected,
                 1LL);
        m_s->rollback();
    }

    // A database of the embedded server moves to PostgreSQL with the admin
    // tool; its figures agree to the cent there, and the tool checks and
    // backs up the PostgreSQL database.
    void adminToolMovesChecksAndBacksUp()
    {
        const QString file = m_dir.filePath(QStringLiteral("source.db"));
        {
            testsupport::OwnSession lite = srv::Session::open(file);
            lite->runScript(QString::fromUtf8(kFixture));
            lite->execute("BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', 'C1', 'LB', 'CBC', '2', "
                                         "'1,250.75', 'EMP01', '301', 'D', 'AR01', '', 'C001', '', '', 'AR', "
                                         "'03/15/2024', '03/16/2024'");
        }
        const QString target = testsupport::testDatabase(m_dir.filePath(QStringLiteral("moved.db")));
        QString text, errors;
        QTextStream out(&text), err(&errors);
        QVERIFY2(admin::copyDatabase(file, target, out, err) == 0, qPrintable(errors));
        out.flush();
        // The summary names the schema's tables only, never the server's catalogs.
        QVERIFY2(!text.contains(QLatin1String("pg_")), qPrintable(text));
        testsupport::OwnSession moved = srv::Session::open(target);
        const QString sums = QStringLiteral("SELECT count(*) AS n, sum(Amount) AS a, sum(NetAmount) AS net, "
                                            "max(TransDate) AS d FROM Billing__tbbilldailybill");
        testsupport::OwnSession lite = srv::Session::open(file);
        QCOMPARE(moved->runQuery(sums).rows, lite->runQuery(sums).rows);
        // The copy leaves the planner the tables' statistics: the first moves
        // on a copy were planned as scans of the whole line table without
        // them. A table never analysed counts -1 rows here; this one holds
        // the one charge saved above.
        QCOMPARE(moved->runQuery(QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = "
                                                "'billing__tbbilldailybill'")).rows.front().front().toDouble(),
                 1.0);
        // Rows already there: the copy fails whole.
        QCOMPARE(admin::copyDatabase(file, target, out, err), 1);
        QCOMPARE(moved->runQuery(sums).rows, lite->runQuery(sums).rows);

        QCOMPARE(admin::checkIntegrity(target, out, err), 0);
        const QString dump = m_dir.filePath(QStringLiteral("moved.dump"));
        QCOMPARE(admin::backup(target, dump, err), 0);
        QVERIFY(QFileInfo(dump).size() > 0);
        QCOMPARE(QFileInfo(dump).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(admin::backup(target, dump, err), 1); // never over an existing file
    }

    // A line's number is never handed out twice, across the move either:
    // the file's table keeps the highest number it ever gave (AUTOINCREMENT)
    // also when that line has left (moved to the other line table, here
    // taken out behind the server's back as a move takes it), and the first
    // line posted on PostgreSQL gets the number after it. POSTED charges are
    // numbered 1, 2, ... in the empty table; the highest, numbered POSTED,
    // leaves when LEAVES; NEXT is POSTED + 1 either way.
    void adminToolCopyKeepsLineNumbers_data()
    {
        QTest::addColumn<int>("posted");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<qlonglong>("next");
        QTest::newRow("the only number ever handed out, 1, its line gone") << 1 << true << 2LL;
        QTest::newRow("the highest number's line gone (3 of 3)") << 3 << true << 4LL;
        QTest::newRow("the only number, 1, its line there") << 1 << false << 2LL;
    }
    void adminToolCopyKeepsLineNumbers()
    {
        QFETCH(int, posted);
        QFETCH(bool, leaves);
        QFETCH(qlonglong, next);
        const QString charge = QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', 'C%1', 'LB', 'CBC', '1', "
                                              "'10.00', 'EMP01', '301', 'D', 'AR01', '', 'C001', '', '', 'AR', "
                                              "'03/15/2024', '03/16/2024'");
        const QString file = m_dir.filePath(QStringLiteral("numbers-%1-%2.db").arg(posted).arg(leaves));
        {
            testsupport::OwnSession lite = srv::Session::open(file);
            lite->runScript(QString::fromUtf8(kFixture));
            for (int n = 1; n <= posted; ++n)
                lite->execute(charge.arg(n));
            QCOMPARE(lite->runQuery(QStringLiteral("SELECT max(LineID) FROM Billing__tbbilldailybill")).rows.front().front().toLongLong(),
                     qlonglong(posted));
            if (leaves)
                lite->runScript(QStringLiteral("DELETE FROM Billing__tbbilldailybill WHERE LineID = %1").arg(posted));
        }
        const QString target =
            testsupport::testDatabase(m_dir.filePath(QStringLiteral("numbers-%1-%2-pg.db").arg(posted).arg(leaves)));
        QString text, errors;
        QTextStream out(&text), err(&errors);
        QVERIFY2(admin::copyDatabase(file, target, out, err) == 0, qPrintable(errors));
        testsupport::OwnSession moved = srv::Session::open(target);
        moved->execute(charge.arg(9));
        QCOMPARE(moved->runQuery(QStringLiteral("SELECT LineID FROM Billing__tbbilldailybill WHERE RefNum = 'C9'"))
                     .rows.front().front().toLongLong(),
                 next);
    }

    // The demo database moves to PostgreSQL whole: each table holds as many
    // rows there as in the file, counted on both sides table by table
    // (Billing..tbZevaMaster, with its column named Check, a keyword, once
    // came over empty while the copy said it was done).
    void adminToolCopiesEveryRowOfEveryTable()
    {
        fixture::DemoFixture demo;
        demo.create();
        const QString file = demo.freshCopy();
        const QString target = testsupport::testDatabase(m_dir.filePath(QStringLiteral("demo.db")));
        QString text, errors;
        QTextStream out(&text), err(&errors);
        QVERIFY2(admin::copyDatabase(file, target, out, err) == 0, qPrintable(errors));
        testsupport::OwnSession lite = srv::Session::open(file);
        testsupport::OwnSession moved = srv::Session::open(target);
        const srv::ResultSet tables = lite->runQuery(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                           "AND name <> 'zeva_schema_version' ORDER BY name"));
        QVERIFY(tables.rows.size() > 50);
        QStringList differ;
        long long master = -1;
        for (const auto &row : tables.rows) {
            const QString name = row.front().toString();
            auto count = [](srv::Session &s, const QString &table) {
                return testsupport::engineQuery(s, QStringLiteral("SELECT count(*) AS n FROM \"%1\"").arg(table)).rows.front().front().toLongLong();
            };
            const long long here = count(*lite, name), there = count(*moved, name.toLower());
            if (here != there)
                differ << QStringLiteral("%1: %2 in the file, %3 copied").arg(name).arg(here).arg(there);
            if (name == QLatin1String("Billing__tbZevaMaster"))
                master = here;
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral("; "))));
        QVERIFY(master > 0);
    }

    // A table whose rows the target refuses (an amount that is no number,
    // written behind the server's back) fails the copy, naming the table,
    // and nothing is written.
    void adminToolFailedTableFailsTheCopy()
    {
        const QString file = m_dir.filePath(QStringLiteral("broken.db"));
        {
            testsupport::OwnSession lite = srv::Session::open(file);
            lite->runScript(QString::fromUtf8(kFixture));
            lite->runScript(QStringLiteral("UPDATE Billing__tbZevaMaster SET \"Check\" = 'twelve'"));
        }
        const QString target = testsupport::testDatabase(m_dir.filePath(QStringLiteral("broken-target.db")));
        QString text, errors;
        QTextStream out(&text), err(&errors);
        QCOMPARE(admin::copyDatabase(file, target, out, err), 1);
        QVERIFY2(errors.contains(QStringLiteral("The copy failed, nothing was written")), qPrintable(errors));
        QVERIFY2(errors.contains(QStringLiteral("tbzevamaster"), Qt::CaseInsensitive), qPrintable(errors));
        testsupport::OwnSession moved = srv::Session::open(target);
        QCOMPARE(moved->runQuery(QStringLiteral("SELECT count(*) AS n FROM patient_data__tbmaster")).rows.front().front().toLongLong(),
                 0LL);
    }

    // The administrator's tool sets a password and lists the users on
    // PostgreSQL as on a file: the hash stored is one the typed password
    // matches; another user's stays; an unknown user changes nothing.
    void adminToolSetsPasswords()
    {
        const QString setting = testsupport::testDatabase(m_dir.filePath(QStringLiteral("users.db")));
        testsupport::OwnSession s = srv::Session::open(setting);
        s->runScript(QString::fromUtf8(kFixture));
        QString text, errors;
        QTextStream out(&text), err(&errors);
        QVERIFY2(admin::setPassword(setting, QStringLiteral("EMP01"), QStringLiteral("pg pass 1"), out, err) == 0,
                 qPrintable(errors));
        QCOMPARE(admin::setPassword(setting, QStringLiteral("EMP99"), QStringLiteral("x"), out, err), 1);
        err.flush();
        QVERIFY2(errors.contains(QLatin1String("There is no user EMP99 in the database. Nothing was changed.")),
                 qPrintable(errors));
        const srv::Rows hashes = s->runQuery(QStringLiteral(
            "SELECT employeeid, PasswordHash FROM password__tbpasswordmain ORDER BY employeeid")).rows;
        QCOMPARE(hashes.size(), size_t(2));
        QVERIFY(srv::passwordMatches(hashes[0][1].toString(), QStringLiteral("pg pass 1")));
        QCOMPARE(hashes[1][1], QVariant(QStringLiteral("x")));
        QCOMPARE(admin::listUsers(setting, out, err), 0);
        out.flush();
        static const QRegularExpression emp01(QStringLiteral("\nEMP01 +ANA DELA PAZ .* set\n"));
        static const QRegularExpression emp02(QStringLiteral("\nEMP02 +BEN DELGADO .* none\n"));
        QVERIFY2(emp01.match(text).hasMatch() && emp02.match(text).hasMatch(), qPrintable(text));
    }

    // A database owned by its own role, as the set-up makes it: the check
    // of its indexes needs amcheck, which such a role may neither create
    // nor run. It says so once, with what a superuser runs; once that is
    // done, the role's check passes.
    void adminCheckWithoutAmcheckRights()
    {
        const QString role = QStringLiteral("zeva_owner_%1").arg(QCoreApplication::applicationPid());
        const QString name = QStringLiteral("t_owned_%1").arg(QCoreApplication::applicationPid());
        testsupport::pgAdmin(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role).toUtf8());
        testsupport::pgAdmin(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name, role).toUtf8());
        const QString asOwner = testsupport::pgSetting(name) + QStringLiteral(" user=") + role;
        srv::Session::open(asOwner); // the schema, made by its owner
        QString text, errors;
        QTextStream out(&text), err(&errors);
        auto refusedOnce = [&] {
            text.clear();
            errors.clear();
            QCOMPARE(admin::checkIntegrity(asOwner, out, err), 1);
            out.flush();
            err.flush();
            QCOMPARE(text, QString());
            QVERIFY2(errors.count(QLatin1String("needs the amcheck extension")) == 1, qPrintable(errors));
            QVERIFY2(errors.count(QLatin1Char('\n')) <= 4, qPrintable(errors));
        };
        refusedOnce();
        // What the message asks of a superuser, as it says it, a statement at
        // a time: with the extension made but not granted, each index's check
        // would be refused (one line per index before).
        const QStringList recipe = errors.section(QLatin1String("database:\n"), 1).trimmed().split(QLatin1Char('\n'));
        QCOMPARE(recipe.size(), 2);
        testsupport::OwnSession super = srv::Session::open(testsupport::pgSetting(name));
        super->runScript(recipe[0].trimmed());
        refusedOnce();
        super->runScript(recipe[1].trimmed());
        super.reset();
        text.clear();
        errors.clear();
        QCOMPARE(admin::checkIntegrity(asOwner, out, err), 0);
        out.flush();
        QCOMPARE(text, QStringLiteral("ok\n"));
        testsupport::pgAdmin(QStringLiteral("DROP DATABASE %1").arg(name).toUtf8());
        testsupport::pgAdmin(QStringLiteral("DROP ROLE %1").arg(role).toUtf8());
    }

    // The check run by a superuser on a server whose disk is full: making
    // the amcheck extension fails, and the check says why, with the
    // server's hint, rather than asking for a right the superuser has. The
    // full disk is the error the server gives when it cannot extend a
    // file, raised by an event trigger on the extension's creation.
    void adminCheckOnAFullDisk()
    {
        const QString name = QStringLiteral("t_full_%1").arg(QCoreApplication::applicationPid());
        testsupport::pgAdmin(QStringLiteral("CREATE DATABASE %1").arg(name).toUtf8());
        const QString setting = testsupport::pgSetting(name);
        {
            testsupport::OwnSession s = srv::Session::open(setting);
            s->runScript(QStringLiteral(
                "CREATE FUNCTION zeva_full_disk() RETURNS event_trigger LANGUAGE plpgsql AS $$ BEGIN "
                "RAISE EXCEPTION USING ERRCODE = '53100', MESSAGE = 'could not extend file \"base/16384/2619\": "
                "wrote only 4096 of 8192 bytes at block 17', HINT = 'Check free disk space.'; END $$; "
                "CREATE EVENT TRIGGER zeva_full_disk ON ddl_command_start WHEN TAG IN ('CREATE EXTENSION') "
                "EXECUTE FUNCTION zeva_full_disk()"));
        }
        QString text, errors;
        QTextStream out(&text), err(&errors);
        QCOMPARE(admin::checkIntegrity(setting, out, err), 1);
        out.flush();
        err.flush();
        QCOMPARE(text, QString());
        QVERIFY2(errors.contains(QLatin1String(
                     "The amcheck extension the index check needs could not be created: The database server's disk "
                     "is full: Could not extend file \"base/16384/2619\": wrote only 4096 of 8192 bytes at block 17. "
                     "Check free disk space.")),
                 qPrintable(errors));
        QVERIFY2(!errors.contains(QLatin1String("does not have")), qPrintable(errors));
        testsupport::pgAdmin(QStringLiteral("DROP DATABASE %1").arg(name).toUtf8());
    }

    // Two workstations draw numbers and post charges on the same visit at
    // once: every number is drawn once and no line is lost.
    void twoWorkstationsPostOnOneVisit()
    {
        constexpr int Each = 40;
        std::atomic<int> failures{0};
        QStringList errors;
        std::mutex errorsLock;
        QSet<QString> numbers;
        std::mutex numbersLock;
        auto workstation = [&](int who) {
            try {
                testsupport::OwnSession s = srv::Session::open(m_setting);
                s->setCommandTimeout(60000);
                for (int i = 0; i < Each; ++i) {
                    const QString bs = s->execute("Billing..sp_ZEVA_GetNewBSNum")
                                           .sets.front().rows.front().front().toString();
                    {
                        std::lock_guard<std::mutex> lock(numbersLock);
                        numbers.insert(bs);
                    }
                    s->execute(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', 'W%1-%2', 'LB', "
                                              "'CBC', '1', '%3.25', 'EMP0%1', '301', 'D', 'AR01', '', 'C001', '', '', "
                                              "'AR', '03/15/2024', '03/16/2024'")
                                   .arg(who)
                                   .arg(i)
                                   .arg(100 + i));
                }
            } catch (const srv::SqlError &e) {
                ++failures;
                std::lock_guard<std::mutex> lock(errorsLock);
                errors << e.message();
            }
        };
        std::thread a(workstation, 1), b(workstation, 2);
        a.join();
        b.join();
        QVERIFY2(failures == 0, qPrintable(errors.join(u'\n')));
        QCOMPARE(int(numbers.size()), 2 * Each);
        const srv::ResultSet lines = probe(*m_s, QStringLiteral(
            "SELECT count(*) AS n, count(DISTINCT RefNum) AS refs, sum(Amount) AS total FROM Billing__tbbilldailybill "
            "WHERE IDNum = '100001' AND tsql_like(RefNum, 'W%')"));
        // Each workstation posts 100.25 + 101.25 + ... + 139.25.
        const qlonglong total = 2 * (Each * 100 + Each * (Each - 1) / 2);
        QCOMPARE(lines.rows.front()[0].toLongLong(), 2LL * Each);
        QCOMPARE(lines.rows.front()[1].toLongLong(), 2LL * Each);
        QCOMPARE(lines.rows.front()[2].toDouble(), double(total) + 2 * Each * 0.25);
    }

    // A charge line posted in the program's transaction waits for the server
    // at most 7 times: BEGIN with the writers' lock; the procedure's
    // savepoint with its first reads (the visit, the revenue code, the
    // item's doctor and exam, together); the guarded insert; its read of the
    // visit's amounts and the user; the receivable refresh's read; the
    // record's update with the visit's stamp; COMMIT or ROLLBACK (with the
    // savepoint's release). Each of these waits for the one before.
    void postingRoundTrips_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed") << true;
        QTest::newRow("rolled back") << false;
    }
    void postingRoundTrips()
    {
        QFETCH(bool, commit);
        static int posted = 0;
        auto post = [&] {
            const QString ref = QStringLiteral("RT%1").arg(++posted);
            m_s->beginTransaction();
            m_s->execute(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '%1', 'LB', 'CBC', '1', "
                                        "'150.50', 'EMP01', '301', 'D', 'AR01', '', 'C001', '', '', 'AR', "
                                        "'03/15/2024', '03/16/2024'")
                             .arg(ref));
            commit ? m_s->commit() : m_s->rollback();
            return ref;
        };
        post(); // the first on this connection prepares the procedure's statements
        const long long before = srv::roundTrips(*m_s);
        const QString ref = post();
        const long long trips = srv::roundTrips(*m_s) - before;
        QVERIFY2(trips >= 3 && trips <= 7, qPrintable(QStringLiteral("%1 round trips").arg(trips)));
        QCOMPARE(value(QStringLiteral("SELECT count(*) AS n FROM Billing__tbbilldailybill WHERE RefNum = '%1'").arg(ref))
                     .toLongLong(),
                 commit ? 1LL : 0LL);
    }

    // The aging waits for the server at most 3 times, however many visits,
    // patients and accounts it lists: the visits with a stored split and the
    // visits of both kinds read together with the procedure's BEGIN (each
    // read asks the archive of its kind itself), the names of every patient
    // and the companies of every account read together, and the COMMIT.
    // Here 600 patients (two lists of names) in two accounts: before, each
    // list, each account and each kind's visits was a round trip of its own
    // (10 in all; 9 with only the reads sent one by one), and then the
    // archive of each kind and the split visits were asked first (6).
    void agingRoundTrips()
    {
        struct Visits {
            srv::Session &s;
            ~Visits()
            {
                testsupport::engineScript(s, QStringLiteral(
                    "DELETE FROM Billing__tbbilldailybill WHERE RefNum = 'AGRT'; "
                    "DELETE FROM Billing__tbZevaMaster WHERE substr(IDNum, 1, 2) = 'AG'; "
                    "DELETE FROM Patient_Data__tbPatient WHERE substr(IDNum, 1, 2) = 'AG'; "
                    "DELETE FROM Patient_Data__tbMaster WHERE substr(HospNum, 1, 2) = 'AG';"));
            }
        } visits{*m_s};
        m_s->runScript(QStringLiteral(
            "INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) "
            " SELECT 'AG' || g, 'AGING', 'P' || g FROM generate_series(1, 600) g; "
            "INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) "
            " SELECT 'AG' || g, 'AG' || g, CASE WHEN g % 2 = 0 THEN 'C001' ELSE 'C002' END, "
            " '2024-03-01 08:00:00.000', '2024-03-05 08:00:00.000' FROM generate_series(1, 600) g; "
            "INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, AccountStatus) "
            " SELECT 'AG' || g, 'AG' || g, 'I', CASE WHEN g % 2 = 0 THEN 'C001' ELSE 'C002' END, "
            " '2024-03-01 08:00:00.000', '0' FROM generate_series(1, 600) g; "
            "INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, "
            " LGRP, TransDate) SELECT 'AG' || g, 'AG' || g, 'AGRT', 'LB', 'CBC', 1, 100, 'D', 'H', "
            " '2024-03-02 09:00:00.000' FROM generate_series(1, 600) g;"));
        const QString aging = QStringLiteral("Billing..sp_Zeva_RepAging '03/01/2024', '03/31/2024', '', '', '1', '1'");
        m_s->execute(aging); // the first prepares the statements
        const long long before = srv::roundTrips(*m_s);
        const srv::ResultSet rows = m_s->execute(aging).sets.front();
        const long long trips = srv::roundTrips(*m_s) - before;
        // Each of the 600 visits owes its one 100.00 line.
        QCOMPARE(int(rows.rows.size()), 600);
        QVERIFY2(trips <= 3, qPrintable(QStringLiteral("%1 round trips").arg(trips)));
    }

    // What a failure in a transaction undoes: a statement the program sends
    // only itself, a procedure failing half-way all it wrote; the program's
    // transaction goes on and keeps what came before and after. A procedure
    // run on its own leaves nothing.
    void failureUndoesOnlyItsOwn_data()
    {
        QTest::addColumn<bool>("procedure");
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("statement in a transaction") << false << true;
        QTest::newRow("procedure in a transaction") << true << true;
        QTest::newRow("procedure on its own") << true << false;
    }
    void failureUndoesOnlyItsOwn()
    {
        QFETCH(bool, procedure);
        QFETCH(bool, inTransaction);
        const QString insert = QStringLiteral("INSERT INTO Billing__tbCashORMaster (RefNum, Amount) VALUES ('%1', %2)");
        probe(*m_s, QStringLiteral("DELETE FROM Billing__tbCashORMaster WHERE tsql_like(RefNum, 'ZF%') RETURNING RefNum"));
        if (inTransaction) {
            m_s->beginTransaction();
            m_s->execute("INSERT INTO Billing..tbCashORMaster (RefNum, Amount) VALUES ('ZF1', 5)");
        } else {
            probe(*m_s, insert.arg(QStringLiteral("ZF1")).arg(5) + QStringLiteral(" RETURNING RefNum"));
        }
        QString error;
        try {
            if (procedure) // ZF3 is written, then 'zf1' is refused (the key compares without case)
                m_s->callProcedure(QStringLiteral("Billing..zz_probe_steps"),
                                   {insert.arg(QStringLiteral("ZF3")).arg(8), insert.arg(QStringLiteral("zf1")).arg(9)});
            else
                m_s->execute("INSERT INTO Billing..tbCashORMaster (RefNum, Amount) VALUES ('zf1', 6)");
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        QVERIFY2(!error.isEmpty(), "the duplicate key was accepted");
        if (procedure)
            QVERIFY2(error.startsWith(QLatin1String("Billing..zz_probe_steps: ")), qPrintable(error));
        QCOMPARE(m_s->inTransaction(), inTransaction);
        if (inTransaction) {
            m_s->execute("INSERT INTO Billing..tbCashORMaster (RefNum, Amount) VALUES ('ZF2', 7)");
            m_s->commit();
        }
        // ZF1 (5) and, in a transaction, ZF2 (7): nothing of the failed command.
        const srv::ResultSet kept = probe(*m_s, QStringLiteral(
            "SELECT count(*) AS n, sum(Amount) AS total FROM Billing__tbCashORMaster WHERE tsql_like(RefNum, 'ZF%')"));
        QCOMPARE(kept.rows.front()[0].toLongLong(), inTransaction ? 2LL : 1LL);
        QCOMPARE(kept.rows.front()[1].toLongLong(), inTransaction ? 12LL : 5LL);
    }

    // The session's backend ended from another connection (as a server
    // restart or a dropped network leaves it): between transactions the next
    // command connects anew with the session's settings and runs once; in a
    // transaction the transaction fails, nothing of it is kept, and the
    // next one runs on a new connection.
    void lostConnectionComesBack_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("next");
        QTest::newRow("between: a read") << "between" << "read";
        QTest::newRow("between: a statement that writes") << "between" << "write";
        QTest::newRow("between: a procedure that writes") << "between" << "procedure";
        QTest::newRow("between: a transaction") << "between" << "transaction";
        QTest::newRow("within a transaction, then a statement") << "within" << "write";
        QTest::newRow("within a transaction, then its commit") << "within" << "commit";
        QTest::newRow("within a procedure run on its own") << "procedure" << "write";
    }
    void lostConnectionComesBack()
    {
        QFETCH(QString, when);
        QFETCH(QString, next);
        const QString insert = QStringLiteral("INSERT INTO Billing..tbCashORMaster (RefNum, Amount) VALUES ('%1', %2)");
        const QString rows = QStringLiteral("SELECT count(*) AS n, sum(Amount) AS total FROM Billing__tbCashORMaster "
                                            "WHERE tsql_like(RefNum, 'ZL%')");
        m_s->runScript(QStringLiteral("DELETE FROM Billing__tbCashORMaster WHERE tsql_like(RefNum, 'ZL%')"));
        testsupport::OwnSession s = srv::Session::open(m_setting);
        s->setCommandTimeout(45000);
        auto backend = [&] { return s->runQuery(QStringLiteral("SELECT pg_backend_pid() AS p")).rows.front().front(); };
        const QVariant first = backend();
        // Waits until the backend is gone (up to 5 s).
        auto endBackend = [&] {
            QCOMPARE(m_s->runQuery(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 5000) AS t"), {first})
                         .rows.front().front(),
                     QVariant(1LL));
        };
        QString error;
        auto attempt = [&](const std::function<void()> &work) {
            try {
                work();
            } catch (const srv::SqlError &e) {
                error = e.message();
            }
        };
        if (when == QLatin1String("between")) {
            endBackend();
            if (next == QLatin1String("read"))
                QCOMPARE(s->execute("select count(*) as n from Patient_Data..tbMaster").sets.front().rows.front().front(),
                         QVariant(1LL));
            else if (next == QLatin1String("write"))
                s->execute(insert.arg(QStringLiteral("ZL1")).arg(5));
            else if (next == QLatin1String("procedure"))
                s->callProcedure(QStringLiteral("Billing..zz_probe_steps"),
                                 {QStringLiteral("INSERT INTO Billing__tbCashORMaster (RefNum, Amount) VALUES ('ZL1', 5)")});
            else {
                s->beginTransaction();
                s->execute(insert.arg(QStringLiteral("ZL1")).arg(5));
                s->commit();
            }
            // Run once: 5 written (none for the read), not twice.
            QCOMPARE(probe(*m_s, rows).rows.front()[0].toLongLong(), next == QLatin1String("read") ? 0LL : 1LL);
        } else if (when == QLatin1String("within")) {
            s->beginTransaction();
            s->execute(insert.arg(QStringLiteral("ZL1")).arg(5));
            endBackend();
            if (next == QLatin1String("write")) {
                attempt([&] { s->execute(insert.arg(QStringLiteral("ZL2")).arg(6)); });
                QVERIFY(s->inTransaction());
                // The transaction stays failed until rolled back: nothing runs alone meanwhile.
                QVERIFY_THROWS_EXCEPTION(srv::SqlError, s->execute(insert.arg(QStringLiteral("ZL3")).arg(7)));
                s->rollback();
            } else {
                attempt([&] { s->commit(); });
            }
            QVERIFY2(error.contains(QLatin1String("connection to the database server was lost"))
                         && error.contains(QLatin1String("nothing was saved")),
                     qPrintable(error));
            QVERIFY(!s->inTransaction());
            QCOMPARE(probe(*m_s, rows).rows.front()[0].toLongLong(), 0LL);
            // The next transaction, on a new connection.
            s->beginTransaction();
            s->execute(insert.arg(QStringLiteral("ZL4")).arg(8));
            s->commit();
            QCOMPARE(probe(*m_s, rows).rows.front()[1].toLongLong(), 8LL);
        } else {
            // The procedure's backend ends between its two writes.
            attempt([&] {
                s->callProcedure(QStringLiteral("Billing..zz_probe_steps"),
                                 {QStringLiteral("INSERT INTO Billing__tbCashORMaster (RefNum, Amount) VALUES ('ZL1', 5)"),
                                  QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"),
                                  QStringLiteral("INSERT INTO Billing__tbCashORMaster (RefNum, Amount) VALUES ('ZL2', 6)")});
            });
            QVERIFY2(error.contains(QLatin1String("nothing was saved")), qPrintable(error));
            QCOMPARE(probe(*m_s, rows).rows.front()[0].toLongLong(), 0LL);
            s->execute(insert.arg(QStringLiteral("ZL4")).arg(8));
            QCOMPARE(probe(*m_s, rows).rows.front()[1].toLongLong(), 8LL);
        }
        // A new backend, with the session's settings.
        QVERIFY(backend() != first);
        QCOMPARE(s->runQuery(QStringLiteral("SHOW DateStyle")).rows.front().front(), QVariant(QStringLiteral("ISO, MDY")));
        QCOMPARE(s->runQuery(QStringLiteral("SHOW statement_timeout")).rows.front().front(), QVariant(QStringLiteral("45s")));
        QCOMPARE(s->runQuery(QStringLiteral("SHOW client_min_messages")).rows.front().front(), QVariant(QStringLiteral("warning")));
        QCOMPARE(s->runQuery(QStringLiteral("SHOW jit")).rows.front().front(), QVariant(QStringLiteral("off")));
    }
};

QTEST_GUILESS_MAIN(TestPostgres)
#include "test_postgres.moc"
