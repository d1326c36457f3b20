// Seeded random sequences of the clerk's operations on the demo hospital,
// the data model's invariants checked after every step, on both engines.
// A short run of fixed seeds here; the long run is the same program with
// ZEVA_OPSEQ_STEPS set (docs/opsequence.md).

#include "tests/opsequence/OpSequence.h"
#include "tests/opsequence/Operations.h"

#include "tests/support/DemoFixture.h"
#include "tests/support/TestEngine.h"
#include "tools/zevaadmin/Admin.h"
#include "tests/support/TestLooks.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <QtTest>

#include <cstdio>

class TestOpSequence : public QObject {
    Q_OBJECT

    fixture::DemoFixture m_demo;
    QString m_seams; // the demo with the seams' fixture, the source of each fresh database
    QString m_pgTemplate; // the demo copied to PostgreSQL, the source of each fresh database
    QString m_pgLast;     // the fresh database made last, dropped with the next

    // A connection on a new copy of the demo hospital with the seams' fixture.
    std::shared_ptr<db::Connection> fresh()
    {
        if (!testsupport::onPostgres()) {
            static int copies = 0;
            const QString file = m_demo.path(QStringLiteral("seq%1.db").arg(++copies));
            if (!QFile::copy(m_seams, file))
                qFatal("cannot copy the seams' database");
            return std::make_shared<db::Connection>(srv::Session::open(file));
        }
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
    // When the shrinking must end so that the report is still printed within
    // QtTest's limit for the running test function (QTEST_FUNCTION_TIMEOUT,
    // five minutes unless set) and ctest's for the whole program (ten
    // minutes): the clock of the running function, and of the program.
    QElapsedTimer m_functionClock, m_programClock;
    static qint64 functionLimitMs()
    {
        bool set = false;
        const int ms = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &set);
        return set && ms > 0 ? qint64(ms) : 300000;
    }
    // The milliseconds the shrinking of a failure may take: at most two
    // minutes (or ZEVA_OPSEQ_SHRINK_SECONDS), and no more than leaves room,
    // before either limit, for the replay that goes past the budget and the
    // report's own replay (each at most as long as the run that failed,
    // RUNMS) and a margin.
    qint64 shrinkBudgetMs(qint64 runMs) const
    {
        bool set = false;
        const int seconds = qEnvironmentVariableIntValue("ZEVA_OPSEQ_SHRINK_SECONDS", &set);
        qint64 budget = set ? qint64(seconds) * 1000 : 120000;
        const qint64 reserve = 3 * runMs + 20000;
        budget = std::min(budget, functionLimitMs() - m_functionClock.elapsed() - reserve);
        // The long run lifts both limits; ctest gives the short run ten minutes in all.
        if (qEnvironmentVariableIntValue("ZEVA_OPSEQ_STEPS") <= 0)
            budget = std::min(budget, 600000 - m_programClock.elapsed() - reserve);
        return std::max<qint64>(0, budget);
    }
    // The report of one failure of a sequence: shrunk from a fresh copy as far
    // as the time left allows. What failed is printed at once, before the
    // shrinking, so a run stopped meanwhile still tells the seed and the step.
    QString shrunkReport(quint32 seed, const opseq::Failure &f, const std::vector<opseq::Step> &taken, qint64 runMs)
    {
        std::fprintf(stdout, "Operation sequence failed: seed %u, step %d of %d: %s\n  %s\n(shrinking...)\n", seed,
                     f.step + 1, int(taken.size()), qPrintable(f.invariant),
                     qPrintable(f.details.mid(0, 10).join(QStringLiteral("\n  "))));
        std::fflush(stdout);
        auto open = [this] { return fresh(); };
        std::vector<opseq::Step> shrunk;
        if (f.step >= int(taken.size())) {
            shrunk = taken; // a chooser failed before its step was taken: nothing to shrink
        } else if (f.step >= 0) {
            shrunk.assign(taken.begin(), taken.begin() + f.step + 1);
            const qint64 budget = shrinkBudgetMs(runMs);
            if (budget > 0)
                shrunk = opseq::shrink(shrunk, f.invariant, open, 300, budget);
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
        QElapsedTimer clock;
        clock.start();
        {
            auto c = fresh();
            // Logged only for a trace that prints the commands.
            if (qEnvironmentVariableIntValue("ZEVA_OPSEQ_TRACE") < 2)
                c->setCommandLogLimit(0);
            first = opseq::generate(*c, seed, steps, taken, &o.stats, shrunkAlready ? &all : nullptr);
        }
        const qint64 runMs = clock.elapsed();
        if (!shrunkAlready) {
            if (first) {
                o.invariants << first->invariant;
                o.failures << shrunkReport(seed, *first, taken, runMs);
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
            o.failures << shrunkReport(seed, f, taken, runMs);
        }
        return o;
    }

    // Every invariant holds on W. Each is checked once: QVERIFY2 builds its
    // message even when the check passes.
    static void holdsEveryInvariant(opseq::World &w)
    {
        for (const opseq::Invariant &inv : opseq::invariants()) {
            const QStringList v = inv.violations(w);
            QVERIFY2(v.isEmpty(), qPrintable(inv.name + QStringLiteral(": ") + v.join(QLatin1Char('\n'))));
        }
    }

private slots:
    void initTestCase()
    {
        m_programClock.start();
        ZEVA_ENGINE_OR_SKIP();
        m_demo.create();
        m_seams = m_demo.freshCopy();
        try {
            db::Connection c(srv::Session::open(m_seams));
            c.setCommandLogLimit(0);
            opseq::buildSeams(c);
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        // A developer reads the database a run starts from with zevaadmin sql.
        if (const QString keep = qEnvironmentVariable("ZEVA_OPSEQ_KEEP_DEMO"); !keep.isEmpty())
            QFile::copy(m_seams, keep);
        if (testsupport::onPostgres()) {
            const QString target = testsupport::testDatabase(m_demo.path(QStringLiteral("opseqdemo.db")));
            QString text, errors;
            QTextStream out(&text), err(&errors);
            QVERIFY2(admin::copyDatabase(m_seams, target, out, err) == 0, qPrintable(errors));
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
        // The eleventh consultation's two charges stand, the first in the
        // archive: its second (the later reference) recorded as starting in
        // 2000 covers the days of the first again.
        QTest::newRow("days charged twice")
            << "no day of a visit is charged interest twice, nor a date, nor interest already charged"
            << QStringList{"update Billing..tbZevaInterestCharged set ChargedFrom = '2000-01-01' where IDNum = 'P9000011' "
                           "and RefNum = (select max(c.RefNum) from Billing..tbZevaInterestCharged c "
                           "where c.IDNum = 'P9000011')"};
        // The eighth consultation's charge (its line in the archive) recorded a
        // cent below what its line charged: its lines net above the charge.
        QTest::newRow("a charge's lines other than its record")
            << "no day of a visit is charged interest twice, nor a date, nor interest already charged"
            << QStringList{"update Billing..tbZevaInterestCharged set Interest = Interest - 0.01 where IDNum = 'P9000008'"};
        // The seams' first charges, each its visit's newest line: a base a cent
        // above the visit's lines other than interest.
        QTest::newRow("a charge's base other than its visit's balance less interest")
            << "no day of a visit is charged interest twice, nor a date, nor interest already charged"
            << QStringList{"update Billing..tbZevaInterestCharged set Base = Base + 0.01"};
        // Z999 is no payer of the visit: it owes 0, and a cent asked is too much.
        QTest::newRow("billed beyond the share")
            << "open statements never ask a payer for more than it owes"
            << QStringList{"insert into Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, Status) "
                           "values ('99999999', getdate(), 'Z999', '')",
                           "insert into Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Amount) "
                           "values ('99999999', '{id}', 'Z999', 0.01)"};
        // A migrated header keeps no status: it is open, and its detail of
        // 0.01 to a payer that owes nothing is still too much.
        QTest::newRow("billed beyond the share on a header without status")
            << "open statements never ask a payer for more than it owes"
            << QStringList{"insert into Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, Status) "
                           "values ('99999999', getdate(), 'Z999', NULL)",
                           "insert into Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Amount) "
                           "values ('99999999', '{id}', 'Z999', 0.01)"};
        // A second open statement of the same visit and payer, asking
        // nothing more (0.00), so only the one-statement rule sees it.
        QTest::newRow("visit and payer on two open statements")
            << "one open statement per visit and account"
            << QStringList{"insert into Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, Status) "
                           "select '99999997', getdate(), h.AccountNum, '' from Billing..tbZevaInvoiceMaster h "
                           "where h.InvoiceNumber = (select min(d.InvoiceNumber) from Billing..tbZevaInvoiceDetail d "
                           "join Billing..tbZevaInvoiceMaster x on x.InvoiceNumber = d.InvoiceNumber "
                           "where coalesce(x.Status, '') <> 'C')",
                           "insert into Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Amount) "
                           "select '99999997', d.IDNum, d.AccountNum, 0 from Billing..tbZevaInvoiceDetail d "
                           "where d.InvoiceNumber = (select min(d2.InvoiceNumber) from Billing..tbZevaInvoiceDetail d2 "
                           "join Billing..tbZevaInvoiceMaster x on x.InvoiceNumber = d2.InvoiceNumber "
                           "where coalesce(x.Status, '') <> 'C')"};
        // The number of the visit's last charge now names another line (its
        // slip changed): a number handed out a second time looks like this.
        QTest::newRow("line number on another line")
            << "a line number is never handed out twice"
            << QStringList{"update Billing..tbbilldailybill set RefNum = 'REUSED' where LineID = (select max(LineID) "
                           "from Billing..tbbilldailybill where IDNum = '{id}' and LGRP = 'H')"};
        // The visit's last charge leaves its number (renumbered away, as a
        // move or a deletion leaves it), is seen gone ({check}: the
        // invariants read the store), and a line takes the number again, here
        // one that looks just as the first did: the store ends as it began.
        QTest::newRow("line number handed out again after its line left")
            << "a line number is never handed out twice"
            << QStringList{"update Billing..tbbilldailybill set LineID = LineID + 900000000 where LineID = (select "
                           "max(LineID) from Billing..tbbilldailybill where IDNum = '{id}' and LGRP = 'H')",
                           "{check}",
                           "update Billing..tbbilldailybill set LineID = LineID - 900000000 where LineID > 900000000"};
        // The mover's record says the visit's last charge took the place of
        // a line moved away to the other kind: that number was handed out again.
        QTest::newRow("line number a move freed, on a line again")
            << "a line number is never handed out twice"
            << QStringList{"insert into Billing..tbZevaLineMove (FromTable, FromLineID, FromIDNum, ToTable, ToLineID, "
                           "ToIDNum, Operation, UserID, TransDate) select 'I', max(LineID), '{id}', 'O', 999999999, "
                           "'P99999999', 'UNCONSOLIDATE', 'E100', getdate() from Billing..tbbilldailybill "
                           "where IDNum = '{id}' and LGRP = 'H'"};
        // The demo's first allocated receipt cut to a cent: its payment lines
        // (each above a cent) now pass it.
        QTest::newRow("receipt allocated beyond its amount")
            << "a receipt is never allocated beyond its amount"
            << QStringList{"update Billing..tbCashORMaster set Amount = 0.01 where RefNum = (select min(l.RefNum) "
                           "from Billing..tbbilldailybill l join Billing..tbCashORMaster o on o.RefNum = l.RefNum "
                           "where l.LGRP = 'S' and l.Amount > 0.01)"};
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
        // The payer rows a report reads, one a cent off while the stores are
        // whole: found by comparing each row with the share worked from the
        // lines and the split.
        QTest::newRow("a payer shown a cent more than its share")
            << "each payer's figures are its share of the lines" << QStringList{"wrong share"};
        // An occupant's month withheld a cent more than its rental of 100.00.
        QTest::newRow("withholding beyond the rental")
            << "a clinic's withholding is never more than its rental"
            << QStringList{"insert into Billing..tbCashassessment (Refnum, HospNum, IDNum, RevenueID, PeriodDate, Amount) "
                           "values ('Q9912R', '0999R', '0999B', '28', '2026-01-15', 100)",
                           "insert into Billing..tbCashassessment (Refnum, HospNum, IDNum, RevenueID, PeriodDate, Amount) "
                           "values ('Q9912R', '0999R', '0999B', 'WT', '2026-01-15', -100.01)"};
        // A memo line (it adds to no figure) of half a cent.
        QTest::newRow("half a cent under a reference")
            << "every reference's lines and every payer share are whole cents"
            << QStringList{"insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                           "Amount, DrCr, LGRP, TransDate) values ('{id}', '', 'ZV1', 'VT', 'D999', 1, 0.005, 'P', 'V', "
                           "getdate())"};
        // The newest assessment's rental line gone with its withholding (its
        // month's batch ran), and a second rental line of a month under an
        // assessment of its own.
        QTest::newRow("a month's rental missing after its batch")
            << "an occupant has one line of a code a month, and its rental once the month's batch ran"
            << QStringList{"delete from Billing..tbCashassessment where RevenueID in ('28', 'WT') and Refnum = "
                           "(select max(Refnum) from Billing..tbCashassessment where RevenueID = '28')"};
        QTest::newRow("a second rental line of a month")
            << "an occupant has one line of a code a month, and its rental once the month's batch ran"
            << QStringList{"insert into Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, "
                           "Amount, Quantity, RecordStatus) select 'ZZ000001', HospNum, IDNum, Name, '28', PeriodDate, "
                           "Amount, 1, '' from Billing..tbCashassessment where RevenueID = '28' and Refnum = (select "
                           "max(Refnum) from Billing..tbCashassessment where RevenueID = '28')"};
        // A housekeeping step that moved a charge of the visit out of every
        // day but none of the visit's totals ("{figures before}": the
        // snapshot a housekeeping step takes). The charge comes back under a
        // number of its own (a line keeps its date for life) and nothing is
        // kept beside it.
        const QString charge = QStringLiteral(
            "(select min(LineID) from Billing..tbbilldailybill where IDNum = '{id}' and LGRP = 'H' and "
            "TransDate < '2099-01-01' and LineID not in (select LineID from Billing..tbZevaCommissionLine))");
        QTest::newRow("a charge moved out of its days")
            << "a housekeeping step changes no figure"
            << QStringList{"{figures before}",
                           "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                           "Quantity, Amount, DrCr, LGRP, ARCode, AccountNum, RoomID, TransDate, UserID, PostingGroup) "
                           "select IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, "
                           "ARCode, AccountNum, RoomID, '2099-12-31 10:00:00.000', UserID, PostingGroup from "
                           "Billing..tbbilldailybill where LineID = " + charge,
                           "delete from Billing..tbbilldailybill where LineID = " + charge};
        // The account ledger's rows brought forward, the first a cent more
        // than its visit's lines before the start, while the stores are whole.
        QTest::newRow("a balance brought forward a cent off its lines")
            << "the account ledger brings forward each visit's lines before its start"
            << QStringList{"wrong balance forward"};
        // A split step (its visit split among payers, on no statement) that
        // stored a partition's hospital-bill share a cent above what it
        // sent, its total along: the shares then divide more than the bill.
        const QString splitVisit = QStringLiteral(
            "(select min(IDNum) from Billing..tbZevaMultipleCompanyMaster where coalesce(Account1, '') <> '' and "
            "IDNum not in (select IDNum from Billing..tbZevaInvoiceDetail))");
        QTest::newRow("a split stored a cent above the bill")
            << "a split step stores shares within the bill, the primary's the rest"
            << QStringList{"{split step} " + splitVisit,
                           "update Billing..tbZevaMultipleCompanyMaster set HospBill1 = HospBill1 + 0.01, "
                           "Account1Amount = Account1Amount + 0.01 where IDNum = " + splitVisit};
        // A statement of the visit cancelled whose number stayed on its
        // receivable record.
        QTest::newRow("a cancelled statement's stamp left on its visit")
            << "a statement stamp names an open statement that lists the visit"
            << QStringList{"insert into Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, Status) "
                           "values ('99999996', getdate(), 'C001', 'C')",
                           "insert into Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, Amount) "
                           "values ('99999996', '{id}', 'C001', 'C001', 0.01)",
                           "update Billing..tbZevaMaster set BSNum = '99999996', BSCompany = 'C001' where IDNum = '{id}'"};
        // A purging as of today that left a line of a settled receivable
        // visit wholly in the archive behind in the live table.
        const QString archivedLine = QStringLiteral(
            "(select min(o.LineID) from Billing..tbbillopdailyoutOld o where not exists (select 1 from "
            "Billing..tbbillopdailyout l where l.IDNum = o.IDNum) and exists (select 1 from Billing..tbZevaMaster z "
            "where z.IDNum = o.IDNum))");
        const QString lineColumns = QStringLiteral(
            "LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, ARCode, "
            "AccountNum, RoomID, TransDate, UserID, TransCode, PostingGroup, Remarks, PackageCode, DisbursementType, "
            "DisbursementDate, ORDate, WithholdingTax, WithholdingRate, VatDivisor, DocPostingDate, DocNumber, "
            "CommissionNum, ShareNum, ConsolidatedFrom");
        QTest::newRow("a settled visit's line left live by purging")
            << "a housekeeping step moves every settled visit it covers"
            << QStringList{"{housekeeping step} 0",
                           "insert into Billing..tbbillopdailyout (" + lineColumns + ") select " + lineColumns
                               + " from Billing..tbbillopdailyoutOld where LineID = " + archivedLine,
                           "delete from Billing..tbbillopdailyoutOld where LineID in (select LineID from "
                           "Billing..tbbillopdailyout)"};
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
        // "wrong share": the stores stay whole, the payer rows every report
        // reads give the first payer of each visit a cent more than its share.
        const bool wrongShare = damage == QStringList{QStringLiteral("wrong share")};
        const bool wrongForward = damage == QStringList{QStringLiteral("wrong balance forward")};
        if (wrongShare || wrongForward)
            damage.clear();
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
        holdsEveryInvariant(w);
        if (QTest::currentTestFailed())
            return;
        const QString before = opseq::fingerprint(w);
        if (wrongShare)
            w.reportedShares = [](opseq::World &world, const QString &id) {
                srv::ResultSet r = world.query(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2 '%1'").arg(id));
                const qsizetype amount = r.columns.indexOf(QStringLiteral("Amount"));
                const qsizetype hosp = r.columns.indexOf(QStringLiteral("HospBill"));
                if (!r.rows.empty() && amount >= 0 && hosp >= 0) {
                    auto row = r.rows.front();
                    const Currency cent = Currency::fromRaw(100);
                    row[amount] = (Currency::fromVariant(row.at(amount)) + cent).toVariant();
                    row[hosp] = (Currency::fromVariant(row.at(hosp)) + cent).toVariant();
                }
                return r;
            };
        if (wrongForward)
            w.reportedLedger = [](opseq::World &world, const QDate &start) {
                srv::ResultSet r = world.query(QStringLiteral("Billing..sp_Zeva_RepAccountLedger '%1', '%1', '', '', 'A'")
                                                   .arg(start.toString(QStringLiteral("MM/dd/yyyy"))));
                const qsizetype kind = r.columns.indexOf(QStringLiteral("RowKind"));
                const qsizetype net = r.columns.indexOf(QStringLiteral("Net"));
                for (std::size_t i = 0; kind >= 0 && net >= 0 && i < r.rows.size(); ++i)
                    if (auto row = r.rows[i]; row.at(kind).toInt() == 0) {
                        row[net] = (Currency::fromVariant(row.at(net)) + Currency::fromRaw(100)).toVariant();
                        break;
                    }
                return r;
            };
        for (QString sql : damage) {
            if (sql.startsWith(QLatin1String("{split step} "))) {
                // The check of a split step reads the step just taken.
                w.taken = opseq::Step{QStringLiteral("split"), {w.one(QStringLiteral("select ") + sql.mid(13))}};
                QVERIFY(!w.taken->args.at(0).isEmpty());
                continue;
            }
            if (sql.startsWith(QLatin1String("{housekeeping step} "))) {
                w.taken = opseq::Step{QStringLiteral("closingOrPurging"),
                                      {sql.mid(20), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))}};
                continue;
            }
            if (sql == QLatin1String("{check}")) {
                for (const opseq::Invariant &inv : opseq::invariants())
                    inv.violations(w);
                continue;
            }
            if (sql == QLatin1String("{figures before}")) {
                w.figuresBefore = opseq::housekeepingFigures(w);
                continue;
            }
            testsupport::query(c->session(), sql.replace(QStringLiteral("{id}"), visit[0]).replace(QStringLiteral("{balance}"), visit[1]));
        }
        // The before-and-after check is taken once, as after a step.
        const auto caughtBy = [&](const opseq::Invariant &inv) {
            const std::optional<QMap<QString, QString>> before = w.figuresBefore;
            const bool found = !inv.violations(w).isEmpty();
            w.figuresBefore = before;
            return found;
        };
        QStringList caught;
        for (const opseq::Invariant &inv : opseq::invariants())
            if (caughtBy(inv))
                caught << inv.name;
        QCOMPARE(caught, QStringList{invariant});
        // A refusal's check would see the change too (a number handed out
        // again leaves a store like the one before: a refusal cannot).
        if (!wrongShare && !wrongForward && !damage.contains(QStringLiteral("{check}")))
            QVERIFY(opseq::fingerprint(w) != before);
    }

    // A charge taken back (its lines net to nothing) covered no day: the
    // next run charges its days again, from the visit's due date to today,
    // and every invariant holds, its record staying beside the new one. One
    // that stands, whole or with part taken back (a correction may type
    // what it cancels), holds its days: the run starts where it went
    // through, today, and has nothing to charge. The visit: an admission of the
    // fixture's first run (posted 40 days back, staged today, so from its
    // due date to today), not split, nothing merged into it.
    void interestAfterTakeBack_data()
    {
        QTest::addColumn<bool>("takenBack");
        QTest::addColumn<bool>("inPart"); // a cent of it taken back: it still stands
        QTest::newRow("taken back: the same days charged again") << true << false;
        QTest::newRow("taken back in part: it stands, nothing to charge") << true << true;
        QTest::newRow("standing: nothing to charge") << false << false;
    }
    void interestAfterTakeBack()
    {
        QFETCH(bool, takenBack);
        QFETCH(bool, inPart);
        auto c = fresh();
        opseq::World w(*c, nullptr);
        const srv::ResultSet found = w.query(QStringLiteral(
            "select top 1 r.IDNum, r.RefNum, r.ChargedFrom, r.Interest, p.HospNum, z.AccountNum, z.DueDate "
            "from Billing..tbZevaInterestCharged r join Patient_Data..tbPatient p on p.IDNum = r.IDNum "
            "join Billing..tbZevaMaster z on z.IDNum = r.IDNum where coalesce(p.OPDIdnum, '') = '' "
            "and r.IDNum not in (select IDNum from Billing..tbZevaMultipleCompanyMaster) "
            "and r.ChargedThrough >= %1 and (select sum(l.NetAmount) from Billing..tbbilldailybill l "
            "where l.IDNum = r.IDNum and l.RefNum = r.RefNum and l.LGRP = 'I') = r.Interest order by r.IDNum")
                                                  .arg(opseq::ops::q(w.today().toString(Qt::ISODate))));
        QVERIFY(!found.rows.empty());
        const auto &r = found.rows.front();
        const QString id = r.at(0).toString().trimmed(), ref = r.at(1).toString().trimmed();
        const QString dueDate = r.at(6).toString().left(10);
        // The first run started at the due date (nothing charged before it).
        QCOMPARE(r.at(2).toString().left(10), dueDate);
        // Charge entry's correction of interest under its reference: all of
        // it, or a cent.
        if (takenBack)
            testsupport::query(c->session(), QStringLiteral("Billing..sp_ZEVA_SaveCharges 'I', %1, %2, %3, 'IN', '', '1', %4, %5, "
                                                "'', 'D', ''")
                                     .arg(opseq::ops::q(id), opseq::ops::q(r.at(4).toString().trimmed()),
                                          opseq::ops::q(ref),
                                          (inPart ? -Currency::parse("0.01") : -Currency::fromVariant(r.at(3))).toString(),
                                          opseq::ops::q(w.emp)));
        const QString today = opseq::ops::mdy(w.today());
        QString refused;
        try {
            opseq::findOperation(QStringLiteral("interest"))
                ->send(w, {r.at(5).toString().trimmed(), QStringLiteral("12"), QStringLiteral("1"), today, today, id});
        } catch (const std::exception &e) {
            refused = QString::fromUtf8(e.what());
        }
        const srv::ResultSet records = w.query(QStringLiteral(
            "select RefNum, ChargedFrom, ChargedThrough from Billing..tbZevaInterestCharged where IDNum = %1 "
            "order by RefNum").arg(opseq::ops::q(id)));
        if (takenBack && !inPart) {
            QVERIFY2(refused.isEmpty(), qPrintable(refused));
            // The taken-back charge's record and the new one, both from the
            // due date to today.
            QCOMPARE(int(records.rows.size()), 2);
            for (const auto &rec : records.rows) {
                QCOMPARE(rec.at(1).toString().left(10), dueDate);
                QCOMPARE(rec.at(2).toString().left(10), w.today().toString(Qt::ISODate));
            }
        } else {
            QCOMPARE(refused, QStringLiteral("no interest to charge"));
            QCOMPARE(int(records.rows.size()), 1);
        }
        holdsEveryInvariant(w);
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
        m_functionClock.start();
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
        std::fprintf(stdout, "opseq: seed %u: %d housekeeping step(s) moved %lld line(s) to the archive\n", seed,
                     o.stats.housekeeping, o.stats.moved);
        std::fflush(stdout);
        // Housekeeping that moves nothing tests nothing: every seed settles
        // a visit to the cent before a housekeeping step that moves it.
        QVERIFY2(o.stats.moved > 0, qPrintable(QStringLiteral("seed %1: %2 housekeeping step(s) moved no line")
                                                   .arg(seed)
                                                   .arg(o.stats.housekeeping)));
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
        m_functionClock.start();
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
            std::fprintf(stdout, "opseq: seed %u done, %lld steps, %.0f s, %lld invariant checks, %d refused, %d failure(s), "
                         "%lld line(s) moved by %d housekeeping step(s)\n",
                         seed, steps, clock.elapsed() / 1000.0, all.checks, all.refused, int(failures.size()), all.moved,
                         all.housekeeping);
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
                     "steps, %lld line(s) moved by %d housekeeping step(s), %d failure(s)%s\n",
                     testsupport::onPostgres() ? "postgresql" : "sqlite", steps, sequences, clock.elapsed() / 1000.0,
                     all.checks, (long long)all.refused, all.moved, all.housekeeping, int(failures.size()),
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
