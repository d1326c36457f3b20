// The rules the windows take from the server (platform/db/ServerRules.h)
// are the procedures' own: a visit number is tested once, the VAT rate is
// written once, and every window that files a visit or takes VAT out reads
// the same answer the procedures do.

#include "charges/ChargePosting.h"
#include "charges/ModCharges.h"
#include "charges/PackageDeal.h"
#include "payments/AllocationCalc.h"
#include "platform/db/ServerRules.h"
#include "server/procs/rules/Vat.h"
#include "server/procs/rules/VisitNumbers.h"

#include <QTest>

class TestServerRules : public QObject {
    Q_OBJECT
private slots:
    // Only all-digit numbers are admissions. The rows where a window's old
    // spelling answered otherwise: the old runtime's numeric test took
    // "1.5", "-15", "1e3" and " 10023" (a box's blanks) as admissions, and
    // a Unicode digit test took "١٢٣" (Arabic-Indic digits); the server
    // files all but the last of those (trimmed) under out-patients.
    void inPatientNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("admission") << "10023" << true;
        QTest::newRow("one digit") << "7" << true;
        QTest::newRow("blanks of a box") << " 10023 " << true;
        QTest::newRow("consultation, B suffix") << "10023B" << false;
        QTest::newRow("consultation, T prefix") << "T10023" << false;
        QTest::newRow("new posting") << "NEW" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("decimal") << "1.5" << false;
        QTest::newRow("signed") << "-15" << false;
        QTest::newRow("exponent") << "1e3" << false;
        QTest::newRow("other digits") << QString::fromUtf8("١٢٣") << false;
        QTest::newRow("inner blank") << "12 3" << false;
    }
    void inPatientNumber()
    {
        QFETCH(QString, number);
        QFETCH(bool, inPatient);
        const QString type = inPatient ? QStringLiteral("I") : QStringLiteral("O");
        QCOMPARE(srv::visits::isInPatientNumber(number.trimmed()), inPatient);
        QCOMPARE(db::isInPatientNumber(number), inPatient);
        QCOMPARE(db::patientTypeOf(number), type);
        // The windows' own helpers are the same rule.
        QCOMPARE(charges::visitType(number), type);
        QCOMPARE(package::IsInPatient(number), inPatient);
    }

    // 12%: the divisor 1.12 the windows take out, and the VAT a fee or a
    // discount holds, amount x 12 / 112 to the cent, half to even: the
    // server's rule, the charge entry's DoctorVat and what the windows are
    // handed are one figure.
    void vatRate_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("vat");
        // 1120 x 12 / 112 = 120 exactly.
        QTest::newRow("whole") << "1120" << "120.00";
        // 750 x 12 / 112 = 80.357...: 80.36 (truncating twice gave 80.35).
        QTest::newRow("750 fee") << "750" << "80.36";
        // 100 x 12 / 112 = 10.714...
        QTest::newRow("hundred") << "100" << "10.71";
        // 0.14 x 12 / 112 = 0.015: half to even, up to 0.02.
        QTest::newRow("half cent, odd below") << "0.14" << "0.02";
        // 0.42 x 12 / 112 = 0.045: half to even, down to 0.04.
        QTest::newRow("half cent, even below") << "0.42" << "0.04";
        // -17.50 x 12 / 112 = -1.875: to even, -1.88.
        QTest::newRow("half cent of a correction") << "-17.50" << "-1.88";
    }
    void vatRate()
    {
        QFETCH(QString, amount);
        QFETCH(QString, vat);
        QCOMPARE(db::vatPercent(), 12);
        QCOMPARE(payments::VatDivisor(), Currency::parse(QStringLiteral("1.12")));
        QCOMPARE(payments::VatDivisor().toString(), QStringLiteral("1.12"));
        // The VAT box of both payment windows names the same rate.
        QCOMPARE(payments::VatCaption(), QStringLiteral("With 12% VAT"));
        const Currency a = Currency::parse(amount);
        QCOMPARE(Currency::fromMoney(srv::vat::contained(a.money())).toText(2), vat);
        QCOMPARE(Currency::fromMoney(db::vatContained(a.money())).toText(2), vat);
        QCOMPARE(DoctorVat(a).toText(2), vat);
    }
};

QTEST_GUILESS_MAIN(TestServerRules)
#include "test_server_rules.moc"
