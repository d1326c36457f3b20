// Guards of the discount and consolidation postings on the discount tests'
// small hospital: a reversal takes back exactly the discount it reverses,
// and a consolidation refreshes the receivable records of both visits.

#include "tests/discounts/DiscountFixture.h"
#include "tests/support/TestLooks.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/ProgramFixture.h"

#include "platform/db/SharedConnection.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

// Runs the discount and consolidation procedures directly over the shared connection, with no
// window in between, and checks what they leave in the ledger. Before each data row, init() builds
// a new database and opens it as the program does, and cleanup() drops the connection, so a
// posting made in one row cannot reach the next. The tests post with literal SQL, then read the
// outcome from ledgerFigures() or, for the cached receivable, from scalar(). A refused posting
// must raise db::Error and also leave the payment total where it was.
class TestDiscountGuards : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Numbers the database files (g1.db, g2.db and so on) within the one temporary directory,
    // which all rows share and which is removed with the test object.
    int m_count = 0;

    static db::Connection &conn() { return SharedConnection(); }
    static QString scalar(const QString &sql)
    {
        // The first column comes back as money text with two decimals, while a query without a row
        // gives an empty string. A missing receivable record therefore can't pass for a balance of
        // "0.00".
        db::Recordset rs = testsupport::query(conn(), sql);
        return rs.eof() ? QString() : Currency::fromVariant(rs.value(0)).toText(2);
    }

private slots:
    void init()
    {
        // init() runs again for each data row, not once per test function, so the counter has to
        // move on here to give every row its own file.
        const QString file = m_dir.filePath(QStringLiteral("g%1.db").arg(++m_count));
        testsupport::createDatabase(file, discountfixture::Fixture);
        testsupport::openAsProgram(file);
    }
    void cleanup() { SharedConnectionPtr().reset(); }

    // A discount of 100.00 under reference D1: only its whole reversal is taken.
    void reversalTakesBackTheWholeDiscount_data()
    {
        QTest::addColumn<QString>("reversal");
        QTest::addColumn<bool>("accepted");
        // All four amounts are sent with quantity -1 against the 100.00 posted under D1. A part of
        // it (-50, -99.99) and an excess (-150) are both refused; -100 alone matches.
        QTest::newRow("less than the discount") << "-50" << false;
        QTest::newRow("a cent less") << "-99.99" << false;
        QTest::newRow("more than the discount") << "-150" << false;
        QTest::newRow("the whole discount") << "-100" << true;
    }
    void reversalTakesBackTheWholeDiscount()
    {
        QFETCH(QString, reversal);
        QFETCH(bool, accepted);
        const auto post = [](const QString &quantity, const QString &amount) {
            conn().execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '000101', 'D1', 'EM', "
                                          "'LB', '%1', '%2', '1001', '', 'C', '', ''")
                               .arg(quantity, amount)));
        };
        post(QStringLiteral("1"), QStringLiteral("100"));
        const Currency payments = testsupport::ledgerFigures(QStringLiteral("5001")).totalPayment;
        // The total is compared with exactly 100.00, so the admission must start without payments.
        // That is also why the accepted reversal may be checked against a plain zero.
        QCOMPARE(payments, Currency(100));
        if (accepted) {
            post(QStringLiteral("-1"), reversal);
            QCOMPARE(testsupport::ledgerFigures(QStringLiteral("5001")).totalPayment, Currency());
        } else {
            // An error alone would not be enough: the next check proves that the refused reversal
            // left the 100.00 standing.
            QVERIFY_THROWS_EXCEPTION(db::Error, post(QStringLiteral("-1"), reversal));
            QCOMPARE(testsupport::ledgerFigures(QStringLiteral("5001")).totalPayment, payments);
        }
    }

    // The senior-citizen discount (CF) is posted only for a senior's visit:
    // marked so, a senior-citizen ID on the master record, or 60 by the
    // birth date on the server's date. Admission 5001's patient starts with
    // none of them. Another type is not bound to an age.
    void seniorDiscountOnlyForASenior_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("yearsOld"); // birth date this many years before today; -1 none
        QTest::addColumn<int>("daysToBirthday"); // days added to that birth date
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("nothing on file") << "CF" << -1 << 0 << "" << false << false;
        QTest::newRow("eighteen") << "CF" << 18 << 0 << "" << false << false;
        // Born sixty years ago plus one day, the patient is still 59 today and is refused. The
        // next row drops that day and is accepted, which pins the limit to the birthday itself.
        QTest::newRow("sixty tomorrow") << "CF" << 60 << 1 << "" << false << false;
        QTest::newRow("sixty today") << "CF" << 60 << 0 << "" << false << true;
        QTest::newRow("eighteen with an ID typed") << "CF" << 18 << 0 << "SC-0099" << false << true;
        QTest::newRow("eighteen, visit marked senior") << "CF" << 18 << 0 << "" << true << true;
        QTest::newRow("eighteen, blanks for an ID") << "CF" << 18 << 0 << "   " << false << false;
        QTest::newRow("another type at eighteen") << "EM" << 18 << 0 << "" << false << true;
    }
    void seniorDiscountOnlyForASenior()
    {
        QFETCH(QString, code);
        QFETCH(int, yearsOld);
        QFETCH(int, daysToBirthday);
        QFETCH(QString, id);
        QFETCH(bool, marked);
        QFETCH(bool, accepted);
        // The quotes belong to the value because NULL must reach the update unquoted; the
        // statement below therefore has none around its first placeholder.
        const QString birth = yearsOld < 0
            ? QStringLiteral("NULL")
            : QStringLiteral("'%1'").arg(
                  QDate::currentDate().addYears(-yearsOld).addDays(daysToBirthday).toString(QStringLiteral("yyyy-MM-dd")));
        conn().execute(db::HandWritten(QStringLiteral("update Patient_Data..tbMaster set BirthDate = %1, SeniorCitizenID = '%2' "
                                      "where HospNum = '000101'")
                           .arg(birth, id)));
        conn().execute(db::HandWritten(QStringLiteral("update Patient_Data..tbPatient2 set SeniorCitizen = %1 where IDNum = '5001'")
                           .arg(marked ? 1 : 0)));
        const QString post = QStringLiteral("Billing..sp_ZEVA_SaveCharges_Discount 'I', '5001', '000101', 'D1', '%1', "
                                            "'', '1', '300', '1001', '', 'C', '', ''")
                                 .arg(code);
        const Currency before = testsupport::ledgerFigures(QStringLiteral("5001")).totalPayment;
        if (accepted) {
            conn().execute(db::HandWritten(post));
            QCOMPARE(testsupport::ledgerFigures(QStringLiteral("5001")).totalPayment, before + Currency(300));
        } else {
            // Stays empty if the posting is wrongly accepted, so the text check below fails in
            // that case too, as well as on an error raised for another reason.
            QString message;
            try {
                conn().execute(db::HandWritten(post));
            } catch (const db::Error &e) {
                message = e.message();
            }
            QVERIFY2(message.contains(QLatin1String("discount type CF is a senior citizen's: admission '5001'")),
                     qPrintable(message));
            QCOMPARE(testsupport::ledgerFigures(QStringLiteral("5001")).totalPayment, before);
        }
    }

    // The consultation's lines move into the admission: both cached
    // receivable records show the figures of their lines afterwards.
    void consolidationRefreshesBothReceivables()
    {
        conn().execute("insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) "
                                      "values ('P7001', '000101', 'O', 'PERSONAL')");
        // Both cached balances are brought up to date first. The checks after the merge then show
        // what the consolidation itself refreshed: 3,200.00 and 700.00 become 3,900.00 and 0.00.
        for (const char *visit : {"5001", "P7001"})
            conn().execute(db::HandWritten(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1', NULL, '1001'")
                               .arg(QLatin1String(visit))));
        const QString cached = QStringLiteral("select Balance from Billing..tbZevaMaster where IDNum = '%1'");
        QCOMPARE(scalar(cached.arg(QStringLiteral("P7001"))), QStringLiteral("700.00"));
        QCOMPARE(scalar(cached.arg(QStringLiteral("5001"))), QStringLiteral("3200.00"));
        conn().execute("Billing..sp_BILLING_Consolidate '5001', 'P7001', '000101', '700', '1001'");
        QCOMPARE(scalar(cached.arg(QStringLiteral("P7001"))), QStringLiteral("0.00"));
        QCOMPARE(scalar(cached.arg(QStringLiteral("5001"))), QStringLiteral("3900.00"));
        // The cached 3,900.00 must also agree with the balance worked out from the ledger, so a
        // wrong cache can't hide behind a matching number.
        QCOMPARE(testsupport::ledgerFigures(QStringLiteral("5001")).balance(), Currency(3900));
    }
};

QTEST_GUILESS_MAIN(TestDiscountGuards)
#include "test_discount_guards.moc"
