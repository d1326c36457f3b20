// The demo hospital's senior-citizen discounts look like the discount
// window's: one 'DC' posting per save under "D" + control number, detail rows
// per revenue whose PhilHealth is the line procedure's spread and whose
// discount is 20 % of what it leaves; the window finds each one and a save
// takes it back.

#include "demo/DemoData.h"
#include "tests/support/TestLooks.h"
#include "server/Server.h"
#include "tests/support/DemoFixture.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

qint64 units(const QVariant &v) { return v.isNull() ? 0 : qRound64(v.toDouble() * 10000.0); }

} // namespace

class TestDemoDiscounts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<srv::Session> m_session;

    // The test's own looks and calls; the procedures they run stay watched.
    srv::ResultSet query(const QString &sql)
    {
        return testsupport::query(*m_session, sql).sets.front();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_session = fixture::demoSession(m_dir.filePath(QStringLiteral("demo.db")), 11, 160);
        QVERIFY(m_session);
    }

    void everyDiscountIsTheWindowsOwn()
    {
        const srv::ResultSet saves = query(QStringLiteral(
            "SELECT IDNum, RefNum, sum(Amount) AS Amount, max(coalesce(PostingGroup, '')) AS PostingGroup "
            "FROM Billing..tbbilldailybill WHERE RevenueID = 'CF' GROUP BY IDNum, RefNum ORDER BY IDNum"));
        QVERIFY(saves.rows.size() >= 3);
        int compared = 0;
        for (const auto &save : saves.rows) {
            const QString id = save.at(0).toString();
            const QString ref = save.at(1).toString();
            QVERIFY2(ref.startsWith(QLatin1Char('D')) && ref.mid(1).toLongLong() > 0, qPrintable(ref));
            QCOMPARE(save.at(3).toString(), QStringLiteral("DC"));

            // The details: 20 % of gross less PhilHealth, PhilHealth as the
            // line procedure spreads it; together the posted amount.
            const srv::ResultSet details = query(
                QStringLiteral("SELECT RevenueID, Gross, PhilHealth, Discount FROM Billing..tbBillDiscountDetails "
                               "WHERE IDNum = '%1' AND DiscountRefNum = '%2'")
                    .arg(id, ref));
            const srv::ResultSet lines =
                query(QStringLiteral("Billing..spBilling_SearchItemsForDiscount '%1','','CF'").arg(id));
            // Charges posted after the discount (a correction, interest) move
            // the spread since: those visits are compared on the rounding only.
            const bool unchanged =
                query(QStringLiteral("SELECT count(*) FROM Billing..tbbilldailybill WHERE IDNum = '%1' AND LGRP IN ('H', "
                                     "'I') AND TransDate > (SELECT max(TransDate) FROM Billing..tbbilldailybill WHERE "
                                     "IDNum = '%1' AND RefNum = '%2')")
                          .arg(id, ref))
                    .rows.front()
                    .at(0)
                    .toInt()
                == 0;
            compared += unchanged ? 1 : 0;
            qint64 sum = 0;
            for (const auto &d : details.rows) {
                const qint64 base = units(d.at(1)) - units(d.at(2));
                const qint64 expected = (base * 20 / 100 + 50) / 100 * 100; // whole cents
                QVERIFY2(qAbs(units(d.at(3)) - expected) <= 100, qPrintable(id + QLatin1Char(' ') + d.at(0).toString()));
                for (const auto &l : lines.rows)
                    if (unchanged && l.at(0).toString() == d.at(0).toString()) {
                        QCOMPARE(units(l.at(5)), units(d.at(2)));
                        QCOMPARE(units(l.at(4)), units(d.at(1)));
                    }
                sum += units(d.at(3));
            }
            QCOMPARE(sum, units(save.at(2)));

            // The window finds it, and a save takes it back.
            const srv::ResultSet held =
                query(QStringLiteral("Billing..sp_Billing_SearchComputedDiscount '%1','CF'").arg(id));
            QCOMPARE(int(held.rows.size()), 1);
            QCOMPARE(held.rows.front().at(0).toString(), ref);
            QCOMPARE(units(held.rows.front().at(1)), units(save.at(2)));
            QCOMPARE(held.rows.front().at(2).toInt(), 1);
        }
        QVERIFY(compared >= 2);
        const auto &first = saves.rows.front();
        m_session->execute(QStringLiteral("BILLING..sp_ZEVA_SaveCharges_Discount  'I', '%1' ,  '', '%2', 'CF' ,  '', "
                                          "'-1', '-%3',  '1002', '',  'C', '', ''")
                               .arg(first.at(0).toString(), first.at(1).toString(),
                                    QString::number(units(first.at(2)) / 10000.0, 'f', 2)));
        QCOMPARE(units(query(QStringLiteral("SELECT sum(Amount) FROM Billing..tbbilldailybill WHERE IDNum = '%1' AND "
                                            "RevenueID = 'CF'")
                                 .arg(first.at(0).toString()))
                           .rows.front()
                           .at(0)),
                 0);
    }
};

QTEST_MAIN(TestDemoDiscounts)
#include "test_demo_discounts.moc"
