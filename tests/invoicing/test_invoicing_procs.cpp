// The invoicing procedures: what a statement may bill, the refusals that
// keep a statement consistent, the invoice list and the endorsement record.

#include "tests/invoicing/InvoicingFixture.h"
#include "tests/support/TestLooks.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TestEngine.h"

#include "platform/db/SharedConnection.h"

#include <QTemporaryDir>
#include <QtTest>

class TestInvoicingProcs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;
    QString m_setting;

    db::Connection &conn() { return SharedConnection(); }

    QStringList rows(const QString &sql) { return testsupport::rowsOf(conn(), sql); }
    // Statement 00000001 of C001 for 500001 and 500003 (14,000.75).
    void issue()
    {
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500001', '00000001','ACME CORPORATION'");
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500003', '00000001','C001'");
        conn().execute("Billing..sp_ZEVA_UpdateInvoice '00000001', 'DIAZ, JUAN M.', 'LOPEZ, ANA', 'C001','I', "
                       "14000.75 , '1001', '0', ''");
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        m_setting = testsupport::fixtureDatabase(m_dir.filePath(QStringLiteral("procs%1.db").arg(++m_count)),
                                                 invoicingfixture::Fixture);
        testsupport::openAsProgram(m_setting);
        // The numbers the calls below stamp have been issued by the counter.
        conn().execute("UPDATE Billing..tbZevaBSNum SET BSNum = 9");
    }

    void cleanup() { SharedConnectionPtr().reset(); }

    // Each account is offered its own share of a split visit; the period,
    // the patient type and discharge decide the rest.
    void patientsOffered_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("company") << "'C001', 'I', '05/01/2024', '05/31/2024', '', '0'"
                                 << QStringList{"500002|4500", "500001|11000.25", "500003|3000.5"};
        QTest::newRow("secondary payer") << "'H001', 'A', '05/01/2024', '05/31/2024', '', '0'"
                                         << QStringList{"500002|1500"};
        QTest::newRow("any date") << "'C001', 'I', '', '', '', '1'"
                                  << QStringList{"500002|4500", "500006|100", "500001|11000.25", "500003|3000.5"};
        QTest::newRow("out-patients only") << "'C001', 'O', '05/01/2024', '05/31/2024', '', '0'"
                                           << QStringList{"P0000007|800"};
        QTest::newRow("in- and out-patients") << "'C001', 'A', '05/05/2024', '05/31/2024', '', '0'"
                                              << QStringList{"500002|4500", "P0000007|800", "500003|3000.5"};
        QTest::newRow("business class") << "'', 'I', '05/08/2024', '05/08/2024', 'CORP', '0'"
                                        << QStringList{"500004|2500"};
    }
    void patientsOffered()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, expected);
        QStringList got;
        db::Recordset rs = conn().execute(db::HandWritten("Billing..sp_ZEVA_LoadPatientsPerAccountNum_New " + call));
        for (; !rs.eof(); rs.moveNext())
            got << rs.value(1).toString() + "|" + rs.value(3).toString();
        QCOMPARE(got, expected);
    }

    // What would make a statement wrong is refused, and nothing of the
    // refused call stays.
    void refusals_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("message");
        QTest::newRow("billed twice") << "Billing..sp_Zeva_UpdateBSNum '500001', '00000002','C001'"
                                      << "visit 500001 is already on an invoice of C001";
        QTest::newRow("not a payer") << "Billing..sp_Zeva_UpdateBSNum '500004', '00000002','C001'"
                                     << "'C001' is not a payer of visit 500004";
        QTest::newRow("issued statement") << "Billing..sp_Zeva_UpdateBSNum '500002', '00000001','C001'"
                                          << "statement '00000001' is already issued";
        QTest::newRow("header without patients")
            << "Billing..sp_ZEVA_UpdateInvoice '00000002', 'X', '', 'C001','I', 0 , '1001', '0', ''"
            << "no patient is stamped with statement '00000002'";
        QTest::newRow("unknown invoice received") << "Billing..spZeva_SaveReceivedInvoice '9', 'A','', '', ''"
                                                  << "invoice '9' does not exist";
        QTest::newRow("received date no date")
            << "Billing..spZeva_SaveReceivedInvoice '00000001', 'A','13/45/2020', '', ''" << "received date";
        QTest::newRow("cancel unknown") << "Billing..sp_ZEVA_CancelInvoiceMaster '00000003'"
                                      << "invoice '00000003' does not exist";
    }
    void refusals()
    {
        QFETCH(QString, call);
        QFETCH(QString, message);
        issue();
        const QStringList before = rows("SELECT InvoiceNumber, IDNum, Amount FROM Billing..tbZevaInvoiceDetail");
        const QString error = testsupport::errorOf(conn(), call);
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(rows("SELECT InvoiceNumber, IDNum, Amount FROM Billing..tbZevaInvoiceDetail"), before);
    }

    // The header's total is the exact sum of the stamped shares; a total
    // off by more than the rows' cent rounding means a stale list. Each row
    // shown may be rounded by half a cent, so N rows allow N x 0.005 either
    // way: shares 11,000.25 + 3,000.50 = 14,000.75 (two rows, 0.01),
    // + 4,500.00 = 18,500.75 (three rows, 0.015), 3,000.50 alone (0.005).
    void headerTotal_data()
    {
        QTest::addColumn<QStringList>("visits");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("accepted");
        const QStringList two{"500001", "500003"};
        const QStringList three{"500001", "500003", "500002"};
        const QStringList one{"500003"};
        QTest::newRow("exact") << two << "14000.75" << true;
        QTest::newRow("two rows, a cent over") << two << "14000.76" << true;
        QTest::newRow("two rows, a cent under") << two << "14000.74" << true;
        QTest::newRow("two rows, just past a cent over") << two << "14000.7601" << false;
        QTest::newRow("two rows, just past a cent under") << two << "14000.7399" << false;
        QTest::newRow("three rows, a cent and a half over") << three << "18500.765" << true;
        QTest::newRow("three rows, just past it") << three << "18500.7651" << false;
        QTest::newRow("three rows, a cent and a half under") << three << "18500.735" << true;
        QTest::newRow("three rows, just below it") << three << "18500.7349" << false;
        QTest::newRow("one row, half a cent over") << one << "3000.505" << true;
        QTest::newRow("one row, a cent over") << one << "3000.51" << false;
        QTest::newRow("stale list") << two << "13000.75" << false;
    }
    void headerTotal()
    {
        QFETCH(QStringList, visits);
        QFETCH(QString, total);
        QFETCH(bool, accepted);
        for (const QString &id : visits)
            conn().execute(db::HandWritten("Billing..sp_Zeva_UpdateBSNum '" + id + "', '00000001','C001'"));
        const QString error = testsupport::errorOf(conn(), "Billing..sp_ZEVA_UpdateInvoice '00000001', 'DIAZ, JUAN M.', '', 'C001','I', "
                                      + total + " , '1001', '0', ''");
        QVERIFY2(error.isEmpty() == accepted, qPrintable(error));
        if (!accepted)
            QVERIFY2(error.contains("is not the sum of the patients' shares"), qPrintable(error));
        // The stored total is the sum of the shares, never the figure sent.
        const QString sum = visits.size() == 1 ? "3000.5" : visits.size() == 2 ? "14000.75" : "18500.75";
        QCOMPARE(rows("SELECT Total FROM Billing..tbZevaInvoiceMaster"), accepted ? QStringList{sum} : QStringList());
    }

    // One visit sits on one open statement of an account, however the
    // stamps and headers are sent: one by one, outside any transaction, as a
    // second workstation or a script would.
    void oneOpenStatementPerVisit_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("billed");
        const QString stamp1 = "Billing..sp_Zeva_UpdateBSNum '500001', '00000001','C001'";
        const QString stamp2 = "Billing..sp_Zeva_UpdateBSNum '500001', '00000002','C001'";
        const QString head1 = "Billing..sp_ZEVA_UpdateInvoice '00000001', 'X', '', 'C001','I', 11000.25 , '1001', '0', ''";
        const QString head2 = "Billing..sp_ZEVA_UpdateInvoice '00000002', 'X', '', 'C001','I', 11000.25 , '1001', '0', ''";
        // A stamp sent alone is never followed by its header: the next
        // issue clears it, so the first header finds no patient.
        QTest::newRow("second stamp before the first header")
            << QStringList{stamp1, stamp2, head1, head2} << "no patient is stamped with statement '00000001'"
            << QStringList{"00000002|500001"};
        QTest::newRow("second stamp after the first header")
            << QStringList{stamp1, head1, stamp2} << "visit 500001 is already on an invoice of C001"
            << QStringList{"00000001|500001"};
        // A detail row written before the check (older data, another tool):
        // the header refuses to make a second open invoice of it.
        QTest::newRow("header over a visit billed elsewhere")
            << QStringList{stamp1, head1,
                           "INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Amount) "
                           "VALUES ('00000002', '500001', 'C001', 11000.25)",
                           head2}
            << "visit 500001 is already on invoice '00000001' of C001"
            << QStringList{"00000001|500001"};
        // Another workstation's stamp that got in between the check and
        // the write: the key over open pairs refuses the second.
        QTest::newRow("the key holds when the check is passed")
            << QStringList{"INSERT INTO Billing..tbZevaInvoiceOpenPair (IDNum, AccountNum, InvoiceNumber) "
                           "VALUES ('500001', 'C001', '00000009')",
                           stamp1}
            << "visit 500001 is already on an invoice of C001" << QStringList{};
        QTest::newRow("a cancelled statement frees the visit")
            << QStringList{stamp1, head1, "Billing..sp_ZEVA_CancelInvoiceMaster '00000001'", stamp2, head2} << ""
            << QStringList{"00000002|500001"};
    }
    void oneOpenStatementPerVisit()
    {
        QFETCH(QStringList, calls);
        QFETCH(QString, refused);
        QFETCH(QStringList, billed);
        // Every call is sent, as a script would go on; the first refusal counts.
        QString error;
        for (const QString &call : calls) {
            const QString e = testsupport::errorOf(conn(), call);
            if (error.isEmpty())
                error = e;
        }
        QVERIFY2(refused.isEmpty() ? error.isEmpty() : error.contains(refused), qPrintable(error));
        QCOMPARE(rows("SELECT m.InvoiceNumber, d.IDNum FROM Billing..tbZevaInvoiceMaster m "
                      "JOIN Billing..tbZevaInvoiceDetail d ON d.InvoiceNumber = m.InvoiceNumber "
                      "WHERE coalesce(m.Status, '') <> 'C'"),
                 billed);
    }

    // A database made before the key over open pairs: the next start fills
    // it from the open invoices (a stamp without a header counts as open, a
    // cancelled invoice does not; a pair already on two keeps the earlier),
    // and from then on the key holds.
    void openPairsFilledForOlderDatabase()
    {
        SharedConnectionPtr().reset();
        {
            auto s = srv::Session::open(m_setting);
            s->runScript(
                "DELETE FROM Billing__tbZevaInvoiceOpenPair;"
                "INSERT INTO Billing__tbZevaInvoiceMaster (InvoiceNumber, AccountNum, Status) VALUES "
                "('00000001', 'C001', ''), ('00000002', 'C001', ''), ('00000003', 'C001', 'C');"
                "INSERT INTO Billing__tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Amount) VALUES "
                "('00000002', '500001', 'C001', 1), ('00000001', '500001', 'C001', 1), "
                "('00000003', '500003', 'C001', 1), ('00000004', '500002', 'C001', 1);"
                "UPDATE zeva_schema_version SET checksum = 'older' WHERE file = 'Billing.sql';");
        }
        testsupport::openAsProgram(m_setting);
        QCOMPARE(rows("SELECT IDNum, AccountNum, InvoiceNumber FROM Billing..tbZevaInvoiceOpenPair ORDER BY IDNum"),
                 (QStringList{"500001|C001|00000001", "500002|C001|00000004"}));
        QVERIFY(testsupport::errorOf(conn(), "Billing..sp_Zeva_UpdateBSNum '500003', '00000005','C001'").isEmpty());
        QVERIFY(testsupport::errorOf(conn(), "Billing..sp_Zeva_UpdateBSNum '500001', '00000005','C001'").contains("already on an invoice"));
    }

    // A class statement may bill every company of the class, nothing else.
    void classStatementAccounts()
    {
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500004', '00000001','BETA TRADING'");
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500002', '00000001','MEDICARD HMO'");
        const QString error =
            testsupport::errorOf(conn(), "Billing..sp_ZEVA_UpdateInvoice '00000001', 'X', '', 'CORP','I', 4000 , '1001', '0', ''");
        QVERIFY2(error.contains("visit 500002 is billed to H001, not to CORP"), qPrintable(error));
    }

    // The invoice list: one by its number, an account's newest first, never
    // a cancelled one; the endorsement is kept under the plain number.
    void invoiceList()
    {
        issue();
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500002', '00000002','C001'");
        conn().execute("Billing..sp_ZEVA_UpdateInvoice '00000002', 'X', '', 'C001','I', 4500 , '1001', '0', ''");
        conn().execute("Billing..sp_ZEVA_EndorsementReprint 'C001-00000002'");
        conn().execute("Billing..sp_ZEVA_EndorsementReprint 'IPD-00000001'");
        QCOMPARE(rows("SELECT InvoiceNumber FROM Billing..tbEndorsementReprint ORDER BY InvoiceNumber"),
                 (QStringList{"00000001", "00000002"}));
        auto listed = [&](const QString &key) {
            QStringList out;
            db::Recordset rs = conn().execute(db::HandWritten("Billing..sp_ZEVA_LoadInvoices '" + key + "'"));
            for (; !rs.eof(); rs.moveNext())
                out << rs.value(1).toString() + "|" + rs.value(4).toString() + "|" + rs.value(5).toString();
            return out;
        };
        QCOMPARE(listed("00000001"), QStringList{"00000001|C001|I"});
        QCOMPARE(listed("C001"), (QStringList{"00000002|C001|I", "00000001|C001|I"}));
        conn().execute("Billing..sp_ZEVA_CancelInvoiceMaster '00000002'");
        QCOMPARE(listed("C001"), QStringList{"00000001|C001|I"});
        QCOMPARE(listed("00000002"), QStringList());
        QVERIFY(testsupport::errorOf(conn(), "Billing..sp_ZEVA_CancelInvoiceMaster '00000002'").contains("is cancelled"));
    }
};

QTEST_MAIN(TestInvoicingProcs)
#include "test_invoicing_procs.moc"
