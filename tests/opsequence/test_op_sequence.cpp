// Seeded random sequences of the clerk's operations on the demo hospital,
// the data model's invariants checked after every step, on both engines.
// A short run of fixed seeds here; the long run is the same program with
// ZEVA_OPSEQ_STEPS set (docs/opsequence.md).

#include "tests/opsequence/OpSequence.h"

#include "tests/support/DemoFixture.h"
#include "tests/support/TestEngine.h"
#include "tools/zevaadmin/Admin.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTextStream>
#include <QtTest>

#include <libpq-fe.h>

#include <cstdio>

class TestOpSequence : public QObject {
    Q_OBJECT

    fixture::DemoFixture m_demo;
    QString m_pgTemplate; // the demo copied to PostgreSQL, the source of each fresh database
    QString m_pgLast;     // the fresh database made last, dropped with the next

    static QString pgName(const QString &setting)
    {
        const qsizetype at = setting.lastIndexOf(QStringLiteral("dbname="));
        return setting.mid(at + 7).trimmed();
    }
    static void pgAdmin(const QByteArray &sql)
    {
        PGconn *admin = PQconnectdb((qEnvironmentVariable("ZEVA_TEST_PG") + QStringLiteral(" dbname=postgres")).toUtf8());
        if (PQstatus(admin) != CONNECTION_OK)
            qFatal("PostgreSQL test cluster: %s", PQerrorMessage(admin));
        PGresult *r = PQexec(admin, sql.constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const QByteArray error = PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(admin);
        if (!ok)
            qFatal("PostgreSQL test cluster: %s", error.constData());
    }

    // A connection on a new copy of the demo hospital.
    std::shared_ptr<db::Connection> fresh()
    {
        if (!testsupport::onPostgres())
            return std::make_shared<db::Connection>(srv::Session::open(m_demo.freshCopy()));
        static int serial = 0;
        const QString name = QStringLiteral("opseq_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        if (!m_pgLast.isEmpty())
            pgAdmin("DROP DATABASE IF EXISTS " + m_pgLast.toUtf8() + " WITH (FORCE)");
        pgAdmin("CREATE DATABASE " + name.toUtf8() + " TEMPLATE " + m_pgTemplate.toUtf8() + " STRATEGY FILE_COPY");
        m_pgLast = name;
        return std::make_shared<db::Connection>(
            srv::Session::open(qEnvironmentVariable("ZEVA_TEST_PG") + QStringLiteral(" dbname=") + name));
    }

    struct Outcome {
        opseq::RunStats stats;
        QString failure; // the report, empty when every step held
        QString invariant;
    };
    // SHRUNK: invariants whose failure was shrunk already; a later failure of
    // one of them is reported in a line (its seed reproduces it).
    Outcome runSeed(quint32 seed, int steps, QSet<QString> *shrunkAlready = nullptr)
    {
        Outcome o;
        std::vector<opseq::Step> taken;
        std::optional<opseq::Failure> f;
        {
            auto c = fresh();
            c->setCommandLogLimit(0);
            f = opseq::generate(*c, seed, steps, taken, &o.stats);
        }
        if (!f)
            return o;
        o.invariant = f->invariant;
        if (shrunkAlready && shrunkAlready->contains(f->invariant)) {
            o.failure = QStringLiteral("Operation sequence failed: seed %1, step %2: %3: %4 (shrunk above)")
                            .arg(seed)
                            .arg(f->step + 1)
                            .arg(f->invariant, f->details.value(0));
            return o;
        }
        if (shrunkAlready)
            shrunkAlready->insert(f->invariant);
        auto open = [this] { return fresh(); };
        std::vector<opseq::Step> shrunk = taken;
        if (f->step >= 0) {
            shrunk.resize(size_t(f->step) + 1);
            shrunk = opseq::shrink(shrunk, f->invariant, open);
        } else {
            shrunk.clear();
        }
        o.failure = opseq::report(seed, *f, int(taken.size()), shrunk, open);
        return o;
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        m_demo.create();
        // A developer reads the database a run starts from with zevaadmin sql.
        if (const QString keep = qEnvironmentVariable("ZEVA_OPSEQ_KEEP_DEMO"); !keep.isEmpty())
            QFile::copy(m_demo.freshCopy(), keep);
        if (testsupport::onPostgres()) {
            const QString target = testsupport::testDatabase(m_demo.path(QStringLiteral("opseqdemo.db")));
            QString text, errors;
            QTextStream out(&text), err(&errors);
            QVERIFY2(admin::copyDatabase(m_demo.freshCopy(), target, out, err) == 0, qPrintable(errors));
            m_pgTemplate = pgName(target);
        }
    }
    void cleanupTestCase()
    {
        if (testsupport::onPostgres() && !m_pgLast.isEmpty())
            pgAdmin("DROP DATABASE IF EXISTS " + m_pgLast.toUtf8() + " WITH (FORCE)");
    }

    // Each check finds the fault it names: a store damaged behind the
    // server's back is reported by exactly the invariant that guards it.
    void invariantCatchesDamage_data()
    {
        QTest::addColumn<QString>("invariant");
        QTest::addColumn<QStringList>("damage");
        // {id}: a discharged in-patient visit with a balance above 0.
        QTest::newRow("cache off by a cent")
            << "cached receivable figures equal the lines"
            << QStringList{"update Billing..tbZevaMaster set Balance = Balance + 0.01 where IDNum = '{id}'"};
        QTest::newRow("stamp without posting")
            << "a fee payment is disbursed once, every stamp has its posting"
            << QStringList{"update Billing..tbbilldailybill set DocNumber = 'I261130CC' where IDNum = '{id}' "
                           "and LGRP = 'H'"};
        QTest::newRow("one line on two postings")
            << "a fee payment is disbursed once, every stamp has its posting"
            << QStringList{"insert into Billing..tbbillPostedDisbHeader (DocNumber, TypeCode) values ('D1', 'CC')",
                           "insert into Billing..tbbillPostedDisbHeader (DocNumber, TypeCode) values ('D2', 'CC')",
                           "insert into Billing..tbbillPostedDisbDetail (DocNumber, LineTable, LineID, IDNum) "
                           "values ('D1', 'I', 1, '{id}')",
                           "insert into Billing..tbbillPostedDisbDetail (DocNumber, LineTable, LineID, IDNum) "
                           "values ('D2', 'I', 1, '{id}')"};
        QTest::newRow("paid mark left behind")
            << "an exam is paid a commission once"
            << QStringList{"insert into Billing..tbZevaCommissionLine (CommissionNum, LineTable, LineID, IDNum) "
                           "values ('00000099', 'I', 99999999, '{id}')"};
        QTest::newRow("paid mark on another visit's line")
            << "an exam is paid a commission once"
            << QStringList{"insert into Billing..tbZevaCommissionLine (CommissionNum, LineTable, LineID, IDNum) "
                           "select '00000099', 'I', min(LineID), 'P99999999' from Billing..tbbilldailybill "
                           "where IDNum = '{id}'"};
        // 12/01 to 12/10 and 12/09 to 12/14 share the 9th.
        QTest::newRow("days charged twice")
            << "no day of a visit is charged interest twice"
            << QStringList{"insert into Billing..tbZevaInterestCharged (IDNum, RefNum, ChargedFrom, ChargedThrough) "
                           "values ('{id}', 'INT1', '2026-12-01', '2026-12-10')",
                           "insert into Billing..tbZevaInterestCharged (IDNum, RefNum, ChargedFrom, ChargedThrough) "
                           "values ('{id}', 'INT2', '2026-12-09', '2026-12-14')"};
        QTest::newRow("billed beyond the balance")
            << "open statements never ask a payer for more than it owes"
            << QStringList{"insert into Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, Status) "
                           "values ('99999999', getdate(), 'C001', '')",
                           "insert into Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Amount) "
                           "values ('99999999', '{id}', 'C001', {balance} + 0.01)"};
        QTest::newRow("discount lines off their computation")
            << "a discount type's lines add up to its last computed amount"
            << QStringList{"insert into Billing..tbBillDiscountDetails (IDNum, DiscountCode, Discount, RevenueID) "
                           "values ('{id}', 'EM', 12.34, 'RM')"};
    }
    void invariantCatchesDamage()
    {
        QFETCH(QString, invariant);
        QFETCH(QStringList, damage);
        auto c = fresh();
        opseq::World w(*c, nullptr);
        const srv::ResultSet found = w.query(QStringLiteral(
            "select top 1 m.IDNum, (select sum(NetAmount) from Billing..tbbilldailybill l where l.IDNum = m.IDNum) "
            "from Billing..tbZevaMaster m join Patient_Data..tbPatient p on p.IDNum = m.IDNum "
            "where coalesce(p.OPDIdnum, '') = '' and m.IDNum not in (select IDNum from Billing..tbBillDiscountDetails) "
            "and (select sum(NetAmount) from Billing..tbbilldailybill l where l.IDNum = m.IDNum) > 0 "
            "order by m.IDNum"));
        QVERIFY(!found.rows.empty());
        const QStringList visit = {found.rows.front().at(0).toString(), found.rows.front().at(1).toString()};
        QCOMPARE(visit.size(), 2);
        // The undamaged demo holds every invariant.
        for (const opseq::Invariant &inv : opseq::invariants())
            QVERIFY2(inv.violations(w).isEmpty(), qPrintable(inv.name + QStringLiteral(": ") + inv.violations(w).join(QLatin1Char('\n'))));
        const QString before = opseq::fingerprint(w);
        for (QString sql : damage)
            c->session().execute(sql.replace(QStringLiteral("{id}"), visit[0]).replace(QStringLiteral("{balance}"), visit[1]));
        QStringList caught;
        for (const opseq::Invariant &inv : opseq::invariants())
            if (!inv.violations(w).isEmpty())
                caught << inv.name;
        QCOMPARE(caught, QStringList{invariant});
        // A refusal's check would see the change too.
        QVERIFY(opseq::fingerprint(w) != before);
    }

    // Fixed seeds, a few hundred steps on each engine; every invariant holds
    // after every step and every refusal leaves the stores as they were.
    void sequences_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("steps");
        for (quint32 seed : {11u, 12u, 13u})
            QTest::addRow("seed %u", seed) << seed << 100;
    }
    void sequences()
    {
        QFETCH(quint32, seed);
        QFETCH(int, steps);
        const Outcome o = runSeed(seed, steps);
        if (!o.failure.isEmpty()) {
            // In full: QtTest cuts a long message.
            std::fprintf(stdout, "%s\n", qPrintable(o.failure));
            std::fflush(stdout);
        }
        QVERIFY2(o.failure.isEmpty(), qPrintable(o.invariant));
        QCOMPARE(o.stats.steps, steps);
        // Most steps are taken, not refused: the generators pick what a clerk would.
        QVERIFY2(o.stats.refused * 2 < o.stats.steps,
                 qPrintable(QStringLiteral("%1 of %2 steps refused").arg(o.stats.refused).arg(o.stats.steps)));
    }

    // The long run a developer starts: ZEVA_OPSEQ_STEPS steps in sequences
    // of ZEVA_OPSEQ_LENGTH (500) from seed ZEVA_OPSEQ_SEED (1000) on, each on
    // a fresh demo; every failure is reported shrunk, the run goes on.
    void longRun()
    {
        const int total = qEnvironmentVariableIntValue("ZEVA_OPSEQ_STEPS");
        if (total <= 0)
            QSKIP("the long run: set ZEVA_OPSEQ_STEPS (docs/opsequence.md)");
        bool set = false;
        const int length = std::max(1, qEnvironmentVariableIntValue("ZEVA_OPSEQ_LENGTH", &set));
        const int each = set ? length : 500;
        quint32 seed = quint32(qEnvironmentVariableIntValue("ZEVA_OPSEQ_SEED", &set));
        if (!set)
            seed = 1000;
        QElapsedTimer clock;
        clock.start();
        long long steps = 0, checks = 0, refused = 0;
        int sequences = 0;
        QStringList failures;
        QSet<QString> shrunk;
        while (steps < total) {
            // Each invariant's first failure is shrunk; later ones of the same
            // invariant are reported with their seed and whole sequence.
            const Outcome o = runSeed(seed, int(std::min<long long>(each, total - steps)), &shrunk);
            ++sequences;
            steps += o.stats.steps;
            checks += o.stats.checks;
            refused += o.stats.refused;
            if (!o.failure.isEmpty()) {
                failures << o.invariant;
                std::fprintf(stdout, "%s\n\n", qPrintable(o.failure));
                // A failing sequence stops early; count what it was to take.
                if (o.stats.steps == 0)
                    steps += 1;
            }
            std::fprintf(stdout, "opseq: seed %u done, %lld steps, %.0f s, %d failure(s)\n", seed, steps,
                         clock.elapsed() / 1000.0, int(failures.size()));
            std::fflush(stdout);
            ++seed;
        }
        std::fprintf(stdout,
                     "opseq long run on %s: %lld steps in %d sequences, %.1f s, %lld invariant checks, %lld refused "
                     "steps, %d failure(s)%s\n",
                     testsupport::onPostgres() ? "postgresql" : "sqlite", steps, sequences, clock.elapsed() / 1000.0,
                     checks, refused, int(failures.size()),
                     failures.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + failures.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    }
};

int main(int argc, char **argv)
{
    // The long run takes longer than QtTest's five minutes per function.
    if (qEnvironmentVariableIntValue("ZEVA_OPSEQ_STEPS") > 0 && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    QCoreApplication app(argc, argv);
    TestOpSequence test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_op_sequence.moc"
