// The invoicing procedures: what a statement may bill, the refusals that
// keep a statement consistent, the invoice list and the endorsement record.

#include "tests/invoicing/InvoicingFixture.h"
#include "tests/support/ProgramFixture.h"

#include "app/SharedConnection.h"

#include <QTemporaryDir>
#include <QtTest>

class TestInvoicingProcs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;

    db::Connection &conn() { return SharedConnection(); }

    QStringList rows(const QString &sql) { return invoicingfixture::rows(conn(), sql); }
    QString errorOf(const QString &sql)
    {
        try {
            conn().execute(sql);
        } catch (const db::Error &e) {
            return e.message();
        }
        return QString();
    }
    // Statement 00000001 of C001 for 500001 and 500003 (14,000.75).
    void issue()
    {
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500001', '00000001','ACME CORPORATION'");
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500003', '00000001','C001'");
        conn().execute("Billing..sp_ZEVA_UpdateInvoice '00000001', 'DIAZ, JUAN M.', 'LOPEZ, ANA', 'C001','I', "
                       "14000.75 , '1001', '0', ''");
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        const QString file = m_dir.filePath(QStringLiteral("procs%1.db").arg(++m_count));
        testsupport::createDatabase(file, invoicingfixture::Fixture);
        testsupport::openAsProgram(file);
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
        db::Recordset rs = conn().execute("Billing..sp_ZEVA_LoadPatientsPerAccountNum_New " + call);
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
        const QString error = errorOf(call);
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(rows("SELECT InvoiceNumber, IDNum, Amount FROM Billing..tbZevaInvoiceDetail"), before);
    }

    // The header's total is the exact sum of the stamped shares; a total
    // off by more than the rows' cent rounding means a stale list.
    void headerTotal_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact") << "14000.75" << true;
        QTest::newRow("rounded rows") << "14000.76" << true;
        QTest::newRow("stale list") << "13000.75" << false;
    }
    void headerTotal()
    {
        QFETCH(QString, total);
        QFETCH(bool, accepted);
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500001', '00000001','ACME CORPORATION'");
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500003', '00000001','C001'");
        const QString error = errorOf("Billing..sp_ZEVA_UpdateInvoice '00000001', 'DIAZ, JUAN M.', '', 'C001','I', "
                                      + total + " , '1001', '0', ''");
        QCOMPARE(error.isEmpty(), accepted);
        QCOMPARE(rows("SELECT Total FROM Billing..tbZevaInvoiceMaster"),
                 accepted ? QStringList{"14000.75"} : QStringList());
    }

    // A class statement may bill every company of the class, nothing else.
    void classStatementAccounts()
    {
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500004', '00000001','BETA TRADING'");
        conn().execute("Billing..sp_Zeva_UpdateBSNum '500002', '00000001','MEDICARD HMO'");
        const QString error =
            errorOf("Billing..sp_ZEVA_UpdateInvoice '00000001', 'X', '', 'CORP','I', 4000 , '1001', '0', ''");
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
            db::Recordset rs = conn().execute("Billing..sp_ZEVA_LoadInvoices '" + key + "'");
            for (; !rs.eof(); rs.moveNext())
                out << rs.value(1).toString() + "|" + rs.value(4).toString() + "|" + rs.value(5).toString();
            return out;
        };
        QCOMPARE(listed("00000001"), QStringList{"00000001|C001|I"});
        QCOMPARE(listed("C001"), (QStringList{"00000002|C001|I", "00000001|C001|I"}));
        conn().execute("Billing..sp_ZEVA_CancelInvoiceMaster '00000002'");
        QCOMPARE(listed("C001"), QStringList{"00000001|C001|I"});
        QCOMPARE(listed("00000002"), QStringList());
        QVERIFY(errorOf("Billing..sp_ZEVA_CancelInvoiceMaster '00000002'").contains("is cancelled"));
    }
};

QTEST_MAIN(TestInvoicingProcs)
#include "test_invoicing_procs.moc"
