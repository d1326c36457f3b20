// The daily charges procedure on the fixture: each row's hospital and fee
// parts make up its amount, and the rows of a payer add up to the charge
// lines of its receivable visits summed straight from the ledger.

#include "ReceivableFixture.h"

#include "platform/runtime/Currency.h"
#include "tests/support/TestLooks.h"

using namespace receivablefixture;

namespace {

struct Totals {
    int rows = 0;
    Currency hospital, fees, amount;
    QStringList visits;
    bool partsAddUp = true;
};

Totals charges(const QString &args)
{
    Totals t;
    db::Recordset rs = SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_RepDailyCharges ") + args));
    for (; !rs.eof(); rs.moveNext()) {
        ++t.rows;
        const Currency h = Currency::fromVariant(rs.value(QStringLiteral("HospitalCharges")));
        const Currency f = Currency::fromVariant(rs.value(QStringLiteral("ProfFee")));
        const Currency a = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
        t.partsAddUp = t.partsAddUp && h + f == a;
        t.hospital += h;
        t.fees += f;
        t.amount += a;
        const QString visit = rs.text(QStringLiteral("IDNum"));
        if (!t.visits.contains(visit))
            t.visits << visit;
    }
    return t;
}

// The period's charge lines of the receivable visits, from the line tables
// alone, by the payer each line is charged to.
Currency ledgerCharges(const QString &payer, const QString &patientType)
{
    Currency total;
    for (const bool in : {true, false}) {
        if ((in && patientType == QLatin1String("O")) || (!in && patientType == QLatin1String("I")))
            continue;
        QString sql = QStringLiteral("SELECT l.NetAmount AS NetAmount FROM %1 l JOIN Billing..tbZevaMaster z ON z.IDNum = l.IDNum "
                                     "WHERE l.TransDate >= '06/01/2024' AND l.TransDate < '07/01/2024' "
                                     "AND l.LGRP IN ('H', 'I', 'F')")
                          .arg(in ? QStringLiteral("Billing..tbbilldailybill") : QStringLiteral("Billing..tbbillopdailyout"));
        if (!payer.isEmpty())
            sql += QStringLiteral(" AND coalesce(nullif(l.AccountNum, ''), z.AccountNum) = '%1'").arg(payer);
        for (db::Recordset rs = testsupport::query(*SharedConnectionPtr(), sql); !rs.eof(); rs.moveNext())
            total += Currency::fromVariant(rs.value(QStringLiteral("NetAmount")));
    }
    return total;
}

} // namespace

class TestDailyChargesFigures : public QObject {
    Q_OBJECT

    Database m_db;

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init() { m_db.fresh({QStringLiteral(DAILY_CHARGES_FIXTURE)}); }
    void cleanup() { SharedConnectionPtr().reset(); }

    void agreeWithTheLedger_data()
    {
        QTest::addColumn<QString>("payer");
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<QString>("visits");
        QTest::addColumn<QString>("total");
        // ACME's 2001: a charge, a fee and a correction; its X-ray is charged to the HMO.
        QTest::newRow("ACME in-patients") << "C001" << "I" << "2001" << "9999.50";
        QTest::newRow("ACME out-patients") << "C001" << "O" << "P3003" << "750.50";
        QTest::newRow("ACME") << "C001" << "A" << "P3003 2001" << "10750.00";
        QTest::newRow("HMO") << "H001" << "A" << "2001" << "1200.00";
        // 2008 is no receivable account and the payment of 06/20 no charge.
        QTest::newRow("every payer") << "" << "A" << "P3001 P3003 2001" << "12800.25";
    }
    void agreeWithTheLedger()
    {
        QFETCH(QString, payer);
        QFETCH(QString, patientType);
        QFETCH(QString, visits);
        QFETCH(QString, total);
        const Totals t = charges(QStringLiteral("'06/01/2024', '06/30/2024', '%1', '', '%2'").arg(payer, patientType));
        QVERIFY(t.partsAddUp);
        QStringList listed = t.visits;
        listed.sort();
        QStringList expected = visits.split(QLatin1Char(' '));
        expected.sort();
        QCOMPARE(listed, expected);
        QCOMPARE(t.amount.toString(), Currency::parse(total).toString());
        QCOMPARE(t.amount.toString(), ledgerCharges(payer, patientType).toString());
    }

    // A business class takes every payer of the class: BETA's out-patient
    // and ACME's lines, not the HMO's X-ray.
    void byBusinessClass()
    {
        const Totals t = charges(QStringLiteral("'06/01/2024', '06/30/2024', '', 'CORP', 'A'"));
        QCOMPARE(t.amount.toString(), (ledgerCharges(QStringLiteral("C001"), QStringLiteral("A"))
                                       + ledgerCharges(QStringLiteral("C002"), QStringLiteral("A")))
                                          .toString());
        QCOMPARE(t.fees.toString(), Currency::parse(QStringLiteral("2800")).toString());
        QCOMPARE(charges(QStringLiteral("'06/01/2024', '06/30/2024', '', 'HMO', 'I'")).amount.toString(),
                 Currency::parse(QStringLiteral("1200")).toString());
    }

    // The last day counts whole; a start after the end lists nothing.
    void periodBounds()
    {
        QCOMPARE(charges(QStringLiteral("'06/29/2024', '06/29/2024', '', '', 'O'")).amount.toString(),
                 Currency::parse(QStringLiteral("850.25")).toString());
        QCOMPARE(charges(QStringLiteral("'06/30/2024', '06/01/2024', '', '', 'A'")).rows, 0);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("patient type") << "'06/01/2024', '06/30/2024', '', '', 'X'" << "patient type 'X' is not I, O or A";
        QTest::newRow("no period") << "'', '06/30/2024', '', '', 'A'" << "no report period";
    }
    void refusals()
    {
        QFETCH(QString, args);
        QFETCH(QString, message);
        try {
            SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_RepDailyCharges ") + args));
            QFAIL("accepted");
        } catch (const std::exception &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
    }
};

QTEST_MAIN(TestDailyChargesFigures)
#include "test_daily_charges_figures.moc"
