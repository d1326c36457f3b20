// The commission-paid run on its own, on both engines: each exam earns its
// rate to the cent and is paid once; a visit paid for a code keeps earning
// on its later exams of that code.

#include "tests/support/ServerSession.h"

#include "server/Server.h"

#include <QtTest>

class TestCommissionPaidProcs : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;

    QString run(const QString &sql) { return m_db.errorOf(sql); }
    QString rows(const QString &sql)
    {
        const srv::ExecResult r = m_db->execute(sql);
        QStringList out;
        if (!r.sets.empty())
            for (const auto &row : r.sets.front().rows) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << v.toString();
                out << cells.join(QLatin1Char('|'));
            }
        return out.join(QLatin1Char('\n'));
    }
    // An X-ray of visit 9001 and the payment that settles it, the same day.
    // PAID (when given) is what the payment took instead.
    void exam(const QString &ref, const QString &amount, const QString &day, const QString &paid = QString())
    {
        for (const QString &line : {QStringLiteral("'%1', 'XR', 'XR01', 'CHEST PA', %2, 'D', 'H', '%3 09:00'")
                                        .arg(ref, amount, day),
                                    QStringLiteral("'P%1', 'CP', '', 'PAYMENT', %2, 'C', 'S', '%3 15:00'")
                                        .arg(ref, paid.isEmpty() ? amount : paid, day)})
            QCOMPARE(run(QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, "
                                        "ItemID, Description, Amount, DrCr, LGRP, TransDate) values ('9001', '000901', ")
                         + line + QLatin1Char(')')),
                     QString());
    }
    QString generate(const QString &from, const QString &to)
    {
        return run(QStringLiteral("Billing..spZeva_GenerateDoctorsCommisionPaid '%1','%2','','XR',''").arg(from, to));
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
    }

    void init()
    {
        QVERIFY(m_db.open(QStringLiteral("c.db")));
        m_db->execute("insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName) values ('D01', 'SANTOS', 'ANA')");
        m_db->execute("insert into Patient_Data..tbPatient (IDNum, HospNum, AttendingDoctor) values ('9001', '000901', 'D01')");
    }
    void cleanup() { m_db.close(); }

    void paidByExamOnce()
    {
        // Two X-rays of 125.25 at 10%: 12.525 -> 12.53 each (half away from
        // zero), 25.06 for the visit (not 10% of 250.50, 25.05).
        exam(QStringLiteral("X1"), QStringLiteral("125.25"), QStringLiteral("05/02/2024"));
        exam(QStringLiteral("X2"), QStringLiteral("125.25"), QStringLiteral("05/02/2024"));
        QCOMPARE(generate(QStringLiteral("05/01/2024"), QStringLiteral("05/31/2024")), QString());
        QCOMPARE(rows(QStringLiteral("select CommissionNum, IDNum, DoctorID, Amount, Commission from Billing..tbZevaCommission")),
                 QStringLiteral("00000001|9001|D01|250.5|25.06"));
        // A later X-ray of the same visit earns its own: 100.00 at 10%.
        exam(QStringLiteral("X3"), QStringLiteral("100"), QStringLiteral("06/03/2024"));
        QCOMPARE(generate(QStringLiteral("06/01/2024"), QStringLiteral("06/30/2024")), QString());
        QCOMPARE(rows(QStringLiteral("select IDNum, Amount, Commission from Billing..tbZevaCommission "
                                     "where CommissionNum = '00000002'")),
                 QStringLiteral("9001|100|10"));
        // Both months at once: every exam is paid already.
        QVERIFY(generate(QStringLiteral("05/01/2024"), QStringLiteral("06/30/2024")).contains(QLatin1String("nothing was generated")));
        QCOMPARE(rows(QStringLiteral("select count(*) from Billing..tbZevaCommissionLine")), QStringLiteral("3"));
    }

    // Fully paid is what the visit owes rounded to the cent, half away from
    // zero, at most 0.00. An X-ray of 100.00 paid short or over by a part of
    // a cent: owing 0.005 rounds up to 0.01 (not paid, nothing generated);
    // owing 0.004 rounds to 0.00 and overpaying by 0.005 to -0.01 (paid:
    // 100.00 at 10% earns 10.00).
    void paidToTheCent_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("commission"); // empty: nothing generated
        QTest::newRow("owes half a cent") << "99.995" << "";
        QTest::newRow("owes less than half a cent") << "99.996" << "100|10";
        QTest::newRow("overpaid by half a cent") << "100.005" << "100|10";
    }
    void paidToTheCent()
    {
        QFETCH(QString, paid);
        QFETCH(QString, commission);
        exam(QStringLiteral("X1"), QStringLiteral("100"), QStringLiteral("05/02/2024"), paid);
        const QString error = generate(QStringLiteral("05/01/2024"), QStringLiteral("05/31/2024"));
        if (commission.isEmpty())
            QVERIFY2(error.contains(QLatin1String("nothing was generated")), qPrintable(error));
        else
            QCOMPARE(error, QString());
        QCOMPARE(rows(QStringLiteral("select Amount, Commission from Billing..tbZevaCommission")), commission);
    }
};

QTEST_GUILESS_MAIN(TestCommissionPaidProcs)
#include "test_commission_paid_procs.moc"
