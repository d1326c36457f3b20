// Seeded random sequences of the clerk's operations on the demo hospital,
// the data model's invariants checked after every step, on both engines.
// A short run of fixed seeds here; the long run is the same program with
// ZEVA_OPSEQ_STEPS set (docs/opsequence.md).

#include "tests/opsequence/OpSequence.h"

#include "tests/support/DemoFixture.h"
#include "tests/support/TestEngine.h"
#include "tools/zevaadmin/Admin.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <QtTest>

#include <cstdio>

class TestOpSequence : public QObject {
    Q_OBJECT

    fixture::DemoFixture m_demo;
    QString m_pgTemplate; // the demo copied to PostgreSQL, the source of each fresh database
    QString m_pgLast;     // the fresh database made last, dropped with the next

    // A connection on a new copy of the demo hospital.
    std::shared_ptr<db::Connection> fresh()
    {
        if (!testsupport::onPostgres())
            return std::make_shared<db::Connection>(srv::Session::open(m_demo.freshCopy()));
        if (!m_pgLast.isEmpty())
            testsupport::dropTestDatabase(m_pgLast);
        m_pgLast = testsupport::copyOfTestDatabase(m_pgTemplate, QStringLiteral("opseq"));
        return std::make_shared<db::Connection>(srv::Session::open(m_pgLast));
    }

    struct Outcome {
        opseq::RunStats stats;
        QStringList failures; // one report each; empty when every step held
        QStringList invariants;
    };
    // The report of one failure of a sequence: shrunk from a fresh copy.
    QString shrunkReport(quint32 seed, const opseq::Failure &f, const std::vector<opseq::Step> &taken)
    {
        auto open = [this] { return fresh(); };
        std::vector<opseq::Step> shrunk;
        if (f.step >= 0) {
            shrunk.assign(taken.begin(), taken.begin() + f.step + 1);
            // ZEVA_OPSEQ_SHRINK_SECONDS bounds the shrinking (0: none, for a quick scan of seeds).
            bool set = false;
            const int seconds = qEnvironmentVariableIntValue("ZEVA_OPSEQ_SHRINK_SECONDS", &set);
            shrunk = opseq::shrink(shrunk, f.invariant, open, 300, set ? qint64(seconds) * 1000 : 120000);
        }
        return opseq::report(seed, f, int(taken.size()), shrunk, open);
    }
    // STEPS steps from SEED on a fresh demo. Without SHRUNK the sequence stops
    // at its first failure, reported shrunk. With it (the long run) it goes on
    // and reports every new violation: the first of each invariant shrunk, a
    // later one in a line (its seed reproduces it).
    Outcome runSeed(quint32 seed, int steps, QSet<QString> *shrunkAlready = nullptr)
    {
        Outcome o;
        std::vector<opseq::Step> taken;
        std::vector<opseq::Failure> all;
        std::optional<opseq::Failure> first;
        {
            auto c = fresh();
            c->setCommandLogLimit(0);
            first = opseq::generate(*c, seed, steps, taken, &o.stats, shrunkAlready ? &all : nullptr);
        }
        if (!shrunkAlready) {
            if (first) {
                o.invariants << first->invariant;
                o.failures << shrunkReport(seed, *first, taken);
            }
            return o;
        }
        for (const opseq::Failure &f : all) {
            o.invariants << f.invariant;
            if (shrunkAlready->contains(f.invariant)) {
                o.failures << QStringLiteral("Operation sequence failed: seed %1, step %2: %3: %4 (shrunk above)")
                                  .arg(seed)
                                  .arg(f.step + 1)
                                  .arg(f.invariant, f.details.value(0));
                continue;
            }
            shrunkAlready->insert(f.invariant);
            o.failures << shrunkReport(seed, f, taken);
        }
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
            m_pgTemplate = target;
        }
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
        // Details of nothing (a type no line has) under the reference of
        // another visit's line: left behind when that line moved.
        QTest::newRow("discount details left behind their lines")
            << "discount details and loyalty redemptions stand with their lines"
            << QStringList{"insert into Billing..tbBillDiscountPerRevenue (IDNum, DiscountRefNum, DiscountCode, RevenueID, "
                           "Discount) select '{id}', max(l.RefNum), 'ZZ', 'RM', 0 from Billing..tbbillopdailyout l "
                           "where coalesce(l.RefNum, '') <> '' and not exists (select 1 from Billing..tbbilldailybill x "
                           "where x.IDNum = '{id}' and x.RefNum = l.RefNum)"};
        QTest::newRow("loyalty redemption left behind its credit")
            << "discount details and loyalty redemptions stand with their lines"
            << QStringList{"insert into Billing..DoctorsLoyaltyTrans (DoctorID, IDNum, PatientType, HospitalPoints, "
                           "Amount, TransDate) values ('D999', '{id}', 'I', -5, 5, getdate())"};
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
        for (quint32 seed : {8u, 9u, 16u, 17u})
            QTest::addRow("seed %u", seed) << seed << 100;
    }
    void sequences()
    {
        QFETCH(quint32, seed);
        QFETCH(int, steps);
        const Outcome o = runSeed(seed, steps);
        if (!o.failures.isEmpty()) {
            // In full: QtTest cuts a long message.
            std::fprintf(stdout, "%s\n", qPrintable(o.failures.join(QLatin1Char('\n'))));
            std::fflush(stdout);
        }
        QVERIFY2(o.failures.isEmpty(), qPrintable(o.invariants.join(QStringLiteral("; "))));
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
        opseq::RunStats all;
        long long steps = 0;
        int sequences = 0;
        QStringList failures;
        QSet<QString> shrunk;
        while (steps < total) {
            const Outcome o = runSeed(seed, int(std::min<long long>(each, total - steps)), &shrunk);
            ++sequences;
            all.add(o.stats);
            steps += o.stats.steps;
            failures << o.invariants;
            for (const QString &r : o.failures)
                std::fprintf(stdout, "%s\n\n", qPrintable(r));
            if (o.stats.steps == 0)
                steps += 1; // a demo that fails at the start still moves the run on
            // The figures so far, so a run stopped early still has them.
            std::fprintf(stdout, "opseq: seed %u done, %lld steps, %.0f s, %lld invariant checks, %d refused, %d failure(s)\n",
                         seed, steps, clock.elapsed() / 1000.0, all.checks, all.refused, int(failures.size()));
            std::fflush(stdout);
            ++seed;
        }
        // What each operation did: a generator that is always refused tests nothing.
        for (auto it = all.byOperation.cbegin(); it != all.byOperation.cend(); ++it)
            std::fprintf(stdout, "opseq: %-20s %7d steps, %7d of them refused\n", qPrintable(it.key()), it.value().first,
                         it.value().second);
        // Failures counted per invariant.
        QMap<QString, int> byInvariant;
        for (const QString &f : std::as_const(failures))
            ++byInvariant[f];
        QStringList counted;
        for (auto it = byInvariant.cbegin(); it != byInvariant.cend(); ++it)
            counted << QStringLiteral("%1 x %2").arg(it.value()).arg(it.key());
        std::fprintf(stdout,
                     "opseq long run on %s: %lld steps in %d sequences, %.1f s, %lld invariant checks, %lld refused "
                     "steps, %d failure(s)%s\n",
                     testsupport::onPostgres() ? "postgresql" : "sqlite", steps, sequences, clock.elapsed() / 1000.0,
                     all.checks, (long long)all.refused, int(failures.size()),
                     counted.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + counted.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(counted.join(QStringLiteral("; "))));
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
