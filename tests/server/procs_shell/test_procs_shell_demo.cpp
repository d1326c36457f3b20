// The shell's procedures on the demo hospital: the receivable update agrees
// with the figures the demo wrote from its lines, postings move them exactly.

#include "demo/DemoData.h"
#include "server/Server.h"
#include "tests/support/DemoFixture.h"
#include "tests/support/FeeVat.h"
#include "tests/support/TestLooks.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Turns an amount into a whole number of ten-thousandths, so two doubles are compared exactly to
// four decimals: 12.34 becomes "123400". NULL becomes "0", so a figure that is NULL on one side
// and zero on the other counts as equal.
QString amountText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("0");
    return QString::number(qRound64(v.toDouble() * 10000.0));
}

} // namespace

// The slots share one session and one database, and Qt Test runs them in the order declared. The
// comparison with the demo's own figures therefore comes before the slot that posts charges; in
// the other order it would no longer start from untouched accounts.
class TestProcsShellDemo : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Declared after the directory, so it is destroyed first and lets go of the database before
    // the directory holding it is removed.
    std::unique_ptr<srv::Session> m_session;

    // The test's own commands and looks, written as the windows send them.
    srv::ExecResult run(const QString &command)
    {
        return testsupport::query(*m_session, command);
    }
    // Takes the first result set without checking that there is one, so it suits SELECTs; commands
    // whose result is not read go through run().
    srv::ResultSet query(const QString &sql) { return run(sql).sets.front(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_session = fixture::demoSession(m_dir.filePath(QStringLiteral("demo.db")), 7, 60);
        QVERIFY(m_session);
    }

    // The demo's VAT lines are the VAT rule's figure of their fee.
    void demoFeeVatIsTheRule()
    {
        // Filled by the helper with the number of VAT lines it looked at. Without the check that
        // it is above zero, a demo with no such lines would pass with an empty list of mismatches.
        int vatLines = 0;
        const QStringList wrong = testsupport::feeVatMismatches(*m_session, vatLines);
        QVERIFY(vatLines > 0);
        // Shows at most five mismatches, to keep the failure message readable.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 5).join(QLatin1String("; "))));
    }

    void updateReceivableKeepsTheDemoFigures()
    {
        const QString figures = QStringLiteral(
            "SELECT IDNum, HospitalBill, ProfFee, Medicare, TotalPayment, Balance FROM Billing..tbZevaMaster "
            "ORDER BY IDNum");
        const srv::ResultSet before = query(figures);
        // An empty or tiny receivable table would make the loops below pass without proving much.
        QVERIFY(before.rows.size() > 10);
        // All accounts are recalculated before any is read again, so an update that disturbed
        // another account's figures would show up too.
        for (const auto &row : before.rows)
            run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1', NULL ,'1002'")
                                   .arg(row.at(0).toString()));
        const srv::ResultSet after = query(figures);
        QCOMPARE(after.rows.size(), before.rows.size());
        // Rows pair up by position, which holds because both reads order by IDNum and the row
        // counts were just found equal. Column 0 is that key, so the comparison covers columns 1
        // to 5.
        for (size_t i = 0; i < before.rows.size(); ++i)
            for (int c = 1; c < 6; ++c)
                QVERIFY2(amountText(after.rows[i].at(c)) == amountText(before.rows[i].at(c)),
                         qPrintable(QStringLiteral("%1 column %2: %3 vs %4")
                                        .arg(before.rows[i].at(0).toString())
                                        .arg(c)
                                        .arg(after.rows[i].at(c).toString(), before.rows[i].at(c).toString())));
    }

    void postingMovesTheBalanceExactly()
    {
        const srv::ResultSet visits = query(QStringLiteral(
            "SELECT top 1 z.IDNum, z.HospNum FROM Billing..tbZevaMaster z "
            "WHERE z.PatientType = 'I' ORDER BY z.IDNum"));
        QCOMPARE(int(visits.rows.size()), 1);
        const QString id = visits.rows.front().at(0).toString();
        const QString hosp = visits.rows.front().at(1).toString();
        // Recalculating first means the starting balance already comes from the procedure, so the
        // difference measured at the end is due to the two postings alone.
        run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1', NULL ,'1002'").arg(id));
        // Reads the stored balance afresh on each call, in ten-thousandths as a whole number, so
        // the sum at the end is free of floating-point error.
        const auto balance = [&]() {
            return qRound64(query(QStringLiteral("SELECT Balance FROM Billing..tbZevaMaster WHERE IDNum = '%1'")
                                      .arg(id))
                                .rows.front()
                                .front()
                                .toDouble()
                            * 10000.0);
        };
        const qint64 start = balance();
        // The first charge is posted inside an explicit transaction and the second outside one;
        // the final balance has to include both.
        m_session->beginTransaction();
        // The amount goes in as quoted text with a thousands separator, so the procedure has to
        // read '1,000.10' as 1000.10; stopping at the comma would post 1.
        run(QStringLiteral("BILLING..sp_ZEVA_SaveCharges  'I', '%1' ,  '%2', '', 'LB' ,  '', '1', "
                                          "'1,000.10',  '1002', '',  'D', '', '',  '','','','', '', ''")
                               .arg(id, hosp));
        m_session->commit();
        // Here the amount is a bare number, and the 'C' makes it a credit, which lowers the
        // balance.
        run(QStringLiteral("BILLING..sp_ZEVA_SaveCharges  'I', '%1' ,  '%2', 'R00000099', 'CP' ,  '', "
                                          "'1', 0.05, '1002', '',  'C', '', '', ''")
                               .arg(id, hosp));
        run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1','0','1002'").arg(id));
        // In ten-thousandths, 1,000.10 is 10001000 and 0.05 is 500, so the balance must rise by
        // 10000500, that is by 1,000.05.
        QCOMPARE(balance(), start + 10001000 - 500);
    }

    void everyDemoAccountResolves()
    {
        const srv::ResultSet accounts = query(QStringLiteral(
            "SELECT DISTINCT AccountNum FROM Billing..tbZevaMaster WHERE AccountNum <> ''"));
        QVERIFY(!accounts.rows.empty());
        for (const auto &row : accounts.rows) {
            const auto r = run(
                QStringLiteral("Billing..sp_Zeva_GetAccountName '%1'").arg(row.front().toString()));
            // No row means an account without a name, and two or more mean an ambiguous one; both
            // fail, with the account number as the message.
            QVERIFY2(r.sets.front().rows.size() == 1, qPrintable(row.front().toString()));
        }
    }

    void invoicedVisitsAreFound()
    {
        // isnull keeps invoices whose Status is NULL: a bare comparison with 'C' would yield NULL
        // for them and drop them from the sample.
        const srv::ResultSet details = query(QStringLiteral(
            "SELECT top 20 d.IDNum, m.AccountNum, m.InvoiceNumber FROM Billing..tbZevaInvoiceDetail d "
            "JOIN Billing..tbZevaInvoiceMaster m ON m.InvoiceNumber = d.InvoiceNumber "
            "WHERE isnull(m.Status, '') <> 'C'"));
        QVERIFY(!details.rows.empty());
        for (const auto &row : details.rows) {
            // The account passed is the one on the invoice's master record, not the one on the
            // visit.
            const auto r = run(
                QStringLiteral("Select Billing.dbo.fnGetInvoiceNum( '%1','%2') as InvoiceNum")
                    .arg(row.at(0).toString(), row.at(1).toString()));
            // Any number that is not blank is accepted, since a visit may be on more than one
            // invoice.
            QVERIFY2(!r.sets.front().rows.front().front().toString().trimmed().isEmpty(),
                     qPrintable(row.at(0).toString()));
        }
    }
};

QTEST_GUILESS_MAIN(TestProcsShellDemo)
#include "test_procs_shell_demo.moc"
