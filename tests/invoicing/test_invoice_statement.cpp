// Which template prints a statement and the values it gets, by client and
// option, at issue and at reprint.

#include "invoicing/InvoiceStatement.h"

#include <QtTest>

using invoicing::StatementValues;

// Checks functions that turn a StatementValues into a template name and a parameter list, or into
// a reference text. They need no database or window, so the whole input of a case is built by
// values() and a wrong result points to the choice of template or the order of the parameters.
class TestInvoiceStatement : public QObject {
    Q_OBJECT

    static StatementValues values(const QString &client, const QString &type, bool cls = false, bool hmo = false)
    {
        StatementValues v;
        v.client = client;
        v.businessClass = cls;
        v.transmittal = hmo;
        v.patientType = type;
        // The width of the number depends on the client: six digits for RKQB, eight for the
        // others. The functions under test put prefixes before it but do not pad it.
        v.number = client == QLatin1String("RKQB") ? QStringLiteral("000041") : QStringLiteral("00000041");
        v.accountCode = QStringLiteral("C001");
        // Mixed case on purpose: the expected lists hold "ACME CORP", so the test also proves that
        // the name is put in capitals for print.
        v.accountName = QStringLiteral("Acme Corp");
        v.address = QStringLiteral("ADDR");
        v.officer = QStringLiteral("OFF");
        v.position = QStringLiteral("POS");
        v.preparer = QStringLiteral("PREP");
        v.collectionHead = QStringLiteral("HEAD");
        v.hospitalAddress = QStringLiteral("HOSP");
        // The month has one digit, which shows that the year-month number of RKQB is not padded:
        // 2024-5-000041, not 2024-05-000041.
        v.issued = QDate(2024, 5, 9);
        return v;
    }

private slots:
    void issued_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("businessClass");
        QTest::addColumn<bool>("transmittal");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("params");
        // The seven values that open the list in each row below except the transmittal. Parameters
        // are matched by position, so their order matters as much as their content.
        const QStringList head = {"HOSP", "ACME CORP", "ADDR", "OFF", "POS", "PREP", "HEAD"};
        QTest::newRow("standard") << "ZZZ" << "A" << false << false << "\\OriginalBillingStatement.rpt"
                                  << head + QStringList{"00000041", "A", "C001"};
        QTest::newRow("PZV code before the number") << "PZV" << "I" << false << false
                                                    << "\\OriginalBillingStatement.rpt"
                                                    << head + QStringList{"C001-00000041", "I", "C001"};
        QTest::newRow("HQTNB series") << "HQTNB" << "O" << false << false << "\\OriginalBillingStatement.rpt"
                                      << head + QStringList{"OPD-00000041", "O", "C001"};
        QTest::newRow("RKQB in-patients") << "RKQB" << "I" << false << false << "\\OriginalBillingStatement.rpt"
                                          << head + QStringList{"2024-5-000041", "I", "C001"};
        // Beside the other template, the tail changes its order: account code, number, type
        // instead of number, type, account code. The next row shows that a business class of RKQB
        // keeps this order but takes the class template.
        QTest::newRow("RKQB out-patients") << "RKQB" << "O" << false << false
                                           << "\\OriginalBillingStatement_Form3.rpt"
                                           << head + QStringList{"C001", "2024-5-000041", "O"};
        QTest::newRow("RKQB class out-patients") << "RKQB" << "O" << true << false
                                                 << "\\OriginalBillingStatement_Class.rpt"
                                                 << head + QStringList{"C001", "2024-5-000041", "O"};
        QTest::newRow("class") << "ZZZ" << "I" << true << false << "\\OriginalBillingStatement_Class.rpt"
                               << head + QStringList{"00000041", "I", "C001"};
        // The transmittal has a list of its own with eight values: the account code comes first,
        // and the preparer and the collection head are left out.
        QTest::newRow("GQLN transmittal") << "GQLN" << "O" << false << true << "\\Transmittal_HMO.rpt"
                                          << QStringList{"C001", "HOSP", "ACME CORP", "ADDR", "OFF", "POS",
                                                         "00000041", "O"};
    }
    void issued()
    {
        QFETCH(QString, client);
        QFETCH(QString, type);
        QFETCH(bool, businessClass);
        QFETCH(bool, transmittal);
        QFETCH(QString, file);
        QFETCH(QStringList, params);
        const auto p = invoicing::issuedStatement(values(client, type, businessClass, transmittal));
        QCOMPARE(p.templateFile, file);
        // The parameters are compared as text, so a failure prints readable lists; a change of a
        // parameter's type that keeps its text would go unnoticed here.
        QStringList got;
        for (const QVariant &v : p.params)
            got << v.toString();
        QCOMPARE(got, params);
        // The reprint of a company statement is the same print.
        if (!businessClass) {
            // The flag is true, yet the result must equal the issue, which proves that it has no
            // effect on a company statement. Class rows are left out because there the flag does
            // change the template; classReprint() covers them.
            const auto r = invoicing::reprintedStatement(values(client, type, businessClass, transmittal), true);
            QCOMPARE(r.templateFile, p.templateFile);
            QCOMPARE(r.params, p.params);
        }
    }

    // A business class reprints its class template whatever the box says,
    // the endorsement reprint when registered; the list stays the issue's.
    void classReprint()
    {
        // Both the class and the transmittal flag are set, for the client whose transmittal has
        // its own template. The class must win: the class template comes out, and the list has 10
        // values (7 shared and 3 of the tail) instead of the transmittal's 8.
        const StatementValues v = values(QStringLiteral("GQLN"), QStringLiteral("O"), true, true);
        const auto plain = invoicing::reprintedStatement(v, false);
        const auto endorsed = invoicing::reprintedStatement(v, true);
        QCOMPARE(plain.templateFile, QStringLiteral("\\OriginalBillingStatement_Class.rpt"));
        QCOMPARE(endorsed.templateFile, QStringLiteral("\\OriginalBillingStatement_ClassReprint.rpt"));
        QCOMPARE(endorsed.params, plain.params);
        QCOMPARE(plain.params.size(), 10);
    }

    // The reference is not always the printed number: an RKQB out-patient statement prints
    // 2024-5-000041 but is referred to as plain 000041. For PZV and HQTNB the prefix is the same
    // in both.
    void endorsementReferences()
    {
        QCOMPARE(invoicing::endorsementReference(values("PZV", "I")), QStringLiteral("C001-00000041"));
        QCOMPARE(invoicing::endorsementReference(values("HQTNB", "I")), QStringLiteral("IPD-00000041"));
        QCOMPARE(invoicing::endorsementReference(values("HQTNB", "O")), QStringLiteral("OPD-00000041"));
        QCOMPARE(invoicing::endorsementReference(values("RKQB", "O")), QStringLiteral("000041"));
        // IPD and OPD are reduced to one letter, also in small letters and after a leading blank,
        // and a text that is already one letter passes through unchanged.
        QCOMPARE(invoicing::patientTypeOf(QStringLiteral("IPD")), QStringLiteral("I"));
        QCOMPARE(invoicing::patientTypeOf(QStringLiteral(" opd")), QStringLiteral("O"));
        QCOMPARE(invoicing::patientTypeOf(QStringLiteral("A")), QStringLiteral("A"));
    }
};

// This main creates no application object, so a test that needs widgets or an event loop cannot be
// added to this class.
QTEST_APPLESS_MAIN(TestInvoiceStatement)
#include "test_invoice_statement.moc"
