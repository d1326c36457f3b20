// The reads the windows make of a visit's lines hold its live lines and
// those housekeeping moved to the archive: each, as the window calls it,
// sees an archived line as it saw it live.

#include "server/Server.h"
#include "server/core/Money.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// In-patient 2001: D1's fee of 1,000.00 (05/02/2024) and its payment of
// 1,000.00 under O.R. OR55 (05/10), both archived; a live late charge of
// 200.00 (06/01). Out-patient P2001: an X-ray of 300.00 and its payment,
// archived; a live fee of D2 of 150.00. Interest kept beside the bill:
// 25.50 on 2001 (live), 12.25 on P2001 (archived).
const char *const kFixture = R"(
INSERT INTO Billing__tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 (31, '2001', '0001', 'F55', 'MD', 'D1', 1, 1000, 'P', 'F', 'C001', '2024-05-02 09:00:00.000'),
 (32, '2001', '0001', 'OR55', 'FP', 'D1', 1, 1000, 'P', 'S', 'C001', '2024-05-10 09:00:00.000');
INSERT INTO Billing__tbbilldailybill (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 (33, '2001', '0001', 'C56', 'LB', '', 1, 200, 'D', 'H', 'C001', '2024-06-01 09:00:00.000'),
 (34, '2001', '0001', 'INT20240615', 'IN', '', 1, 25.50, 'D', 'I', 'C001', '2024-06-15 09:00:00.000');
INSERT INTO Billing__tbbillopdailyoutOld (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 (41, 'P2001', '0002', 'C61', 'XR', '', 1, 300, 'D', 'H', 'C001', '2024-05-03 09:00:00.000'),
 (42, 'P2001', '0002', 'OR61', 'OR', '', 1, 300, 'C', 'C', 'C001', '2024-05-04 09:00:00.000'),
 (40, 'P2001', '0002', 'INT20240520', 'IN', '', 1, 12.25, 'D', 'I', 'C001', '2024-05-20 09:00:00.000');
INSERT INTO Billing__tbbillopdailyout (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 (43, 'P2001', '0002', 'F62', 'MD', 'D2', 1, 150, 'P', 'F', 'C001', '2024-06-02 09:00:00.000');
)";

} // namespace

class TestLineViews : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_db.open(QStringLiteral("line-views.db"), QString::fromUtf8(kFixture)));
    }

    void windowsReads_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("expected"); // the first row, cells joined by "|"
        // The charge entry's check before it deletes a doctor's charges: D1
        // was paid under OR55, a payment housekeeping moved.
        QTest::newRow("doctor paid, payment archived") << "Billing..spZeva_DoctorPaymentOnVisit 'I', '2001', 'D1'"
                                                       << "OR55";
        QTest::newRow("doctor not paid, out-patient") << "Billing..spZeva_DoctorPaymentOnVisit 'O', 'P2001', 'D2'" << "";
        // The billing component's figures: 2001's hospital bill is the live
        // 200.00 and its interest 25.50, 225.50; its fee the archived
        // 1,000.00 (a fee adds its amount); P2001's bill the archived 300.00
        // and 12.25 of interest, 312.25; its fee the live 150.00.
        QTest::newRow("hospital bill with interest, in-patient")
            << "Billing..spZeva_VisitLineTotal '2001', 'H'" << "225.5";
        QTest::newRow("fees, in-patient archived") << "Billing..spZeva_VisitLineTotal '2001', 'F'" << "1000";
        QTest::newRow("hospital bill with interest, out-patient archived")
            << "Billing..spZeva_VisitLineTotal 'P2001', 'H'" << "312.25";
        QTest::newRow("fees, out-patient") << "Billing..spZeva_VisitLineTotal 'P2001', 'F'" << "150";
        // A correction's choice of posted lines: the archived fee of D1
        // under F55 still stands at 1,000.00 for one, posted 05/02/2024.
        QTest::newRow("posted lines of a code, archived") << "Billing..spZeva_PostedLinesOfCode 'I', '2001', 'MD'"
                                                          << "F55|D1|05/02/2024|1|1000";
        QTest::newRow("one posted line, archived")
            << "Billing..spZeva_PostedLineStanding 'I', '2001', 'MD', 'F55', 'D1'" << "D1|F55|C001|1|1000";
        QTest::newRow("posted lines of every code, live first")
            << "Billing..spZeva_PostedLinesOfCode 'O', 'P2001', ''" << "F62|D2|06/02/2024|1|150";
        // The transfer of accounts' doctor's revenue code.
        QTest::newRow("doctor's revenue code, archived") << "Billing..spZeva_DoctorRevenueOfVisit '2001', 'D1'" << "MD";
    }

    void windowsReads()
    {
        QFETCH(QString, read);
        QFETCH(QString, expected);
        srv::ResultSet r;
        {
            // The window's call, written here by the test itself.
            r = testsupport::ServerSession::firstSet(m_db->execute(read));
        }
        QStringList cells;
        if (!r.rows.empty())
            for (const QVariant &v : r.rows.front()) {
                // Figures as the server writes money, whatever the engine's type.
                const srv::MoneyParsed m = srv::moneyFromValue(v);
                cells << (m.ok() && v.typeId() != QMetaType::QString ? srv::moneyText(m.value) : v.toString().trimmed());
            }
        QCOMPARE(cells.join(u'|'), expected);
    }
};

QTEST_GUILESS_MAIN(TestLineViews)
#include "test_line_views.moc"
