// The disbursement procedures on their own: the card and check lists with
// the figures the allocation recorded, a posting that stamps each fee payment
// once and records its header and key, the refusals (also from a second
// session) and an unposting that puts every line back as it was.
#include "tests/fees/DisbursementFixture.h"

#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace disbfixture;

namespace {

const QString From = QStringLiteral("11/01/2026");
const QString To = QStringLiteral("11/30/2026");

QString key(const QString &type, const QString &patient, const QString &from = From, const QString &to = To)
{
    return QStringLiteral("'%1', '%2', '1001', '%3', '%4'").arg(from, to, type, patient);
}

// The error a command gives, or "" when it runs.
QString errorOf(db::Connection &c, const QString &sql)
{
    try {
        c.execute(sql);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

QStringList rows(db::Connection &c, const QString &sql)
{
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d "));
    QStringList out;
    db::Recordset rs = c.execute(sql);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            cells << (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                              || v.typeId() == QMetaType::Int
                          ? Currency::fromVariant(v).toText(2)
                          : dateTime.match(v.toString()).hasMatch() ? v.toString().left(10) : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TestDisbursementProcs : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int count = 0;
    QString file;

    db::Connection &conn() { return SharedConnection(); }

    // Card items of doctors D01 and D02 on 5001, stamped and recorded.
    void postCard(db::Connection &c)
    {
        c.beginTrans();
        c.execute(QStringLiteral("Billing..sp_ZEVA_Update_DocPostingDate_Card 'D01','5001','11/30/2026'"));
        c.execute(QStringLiteral("Billing..sp_ZEVA_Update_DocPostingDate_Card 'D02','5001','11/30/2026'"));
        c.execute(QStringLiteral("Billing..sp_Zeva_PostDoctorsReport ") + key(QStringLiteral("CD"), QStringLiteral("I")));
        c.commitTrans();
    }

    QString keysAndHeaders()
    {
        return QString::number(rows(conn(), QStringLiteral("select * from Billing..tbZevaDoctorsPostingKey")).size())
            + QLatin1Char('/')
            + QString::number(rows(conn(), QStringLiteral("select * from Billing..tbbillPostedDisbHeader")).size())
            + QLatin1Char('/')
            + QString::number(rows(conn(), QStringLiteral("select * from Billing..tbbillPostedDisbDetail")).size());
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }

    void init()
    {
        file = testsupport::testDatabase(dir.filePath(QStringLiteral("p%1.db").arg(++count)));
        QVERIFY(openHospital(file));
    }
    void cleanup() { closeHospital(); }

    void lists_data()
    {
        QTest::addColumn<QString>("proc");
        QTest::addColumn<QStringList>("expected");
        // TransDate|Bank|Doc|Doctor|Px|PxName|Amount|WTax%|WTax|Pct|Net|Date|Days|Remarks
        QTest::newRow("card") << "sp_Bill_DoctorsReport_Card"
                              << QStringList{"2026-11-05|BA-001|D01|SANTOS, ANA|5001|DELA CRUZ, JUAN P|1100.00|10.00|"
                                             "100.00|2.50|975.00|2026-11-05|3.00|VISA",
                                             "2026-11-05|BA-002|D02|CRUZ, PEDRO|5001|DELA CRUZ, JUAN P|333.33|0.00|"
                                             "0.00|2.50|325.00|2026-11-05|3.00|VISA"};
        QTest::newRow("check") << "sp_Bill_DoctorsReport_Check"
                               << QStringList{"2026-11-06|BA-001|D01|SANTOS, ANA|5001|DELA CRUZ, JUAN P|2200.00|10.00|"
                                              "200.00|0.00|2000.00|2026-11-06|0.00|CHK100",
                                              "2026-11-20|BA-002|D02|CRUZ, PEDRO|5001|DELA CRUZ, JUAN P|450.00|0.00|"
                                              "0.00|0.00|450.00|2026-11-20|2.00|BPI 7788"};
    }
    // Only the period's payments of that form, never the cash ones, the
    // out-patients' or one after the To date.
    void lists()
    {
        QFETCH(QString, proc);
        QFETCH(QStringList, expected);
        QCOMPARE(rows(conn(), QStringLiteral("Billing..%1 '%2', '%3', 'I'").arg(proc, From, To)), expected);
        QVERIFY(rows(conn(), QStringLiteral("Billing..%1 '%2', '%3', 'O'").arg(proc, From, To)).isEmpty());
    }

    // A payment the allocation posts is listed and disbursed with the
    // allocation's own figures: the amount plus the tax it withheld.
    void agreesWithTheAllocation()
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
        conn().execute(QStringLiteral("insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, "
                                      "PaymentType, Status) values ('OR9', getdate(), 5000, 'PERSONAL', 'OR', '')"));
        conn().execute(QStringLiteral("insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, "
                                      "ClearingDays, ChargePercent, Remarks) values ('OR9', 'CD', getdate(), 1, 3, 'MC')"));
        conn().execute(QStringLiteral("Billing..sp_ZEVA_SaveAllocatedCharges 'I', '5001', '000101', 'FP', '1234.56', "
                                      "'1001', 'P', 'MM506', 'P', '', 'AR', 'D01', 'OR9', '0', 'PERSONAL', 'AR', 137.17, "
                                      "10, 1.12, '%1'")
                           .arg(today));
        const QStringList listed =
            rows(conn(), QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '%1', '%1', 'I'").arg(today));
        QCOMPARE(listed.size(), 1);
        const QStringList cells = listed.front().split(QLatin1Char('|'));
        QCOMPARE(cells.at(6), QStringLiteral("1371.73")); // 1,234.56 + 137.17
        QCOMPARE(cells.at(8), QStringLiteral("137.17"));
        QCOMPARE(cells.at(10), QStringLiteral("1197.52")); // 1,234.56 - 37.0368 kept by the bank
        conn().execute(QStringLiteral("Billing..sp_ZEVA_Update_DocPostingDate_Card 'D01','5001','%1'").arg(today));
        conn().execute(QStringLiteral("Billing..sp_Zeva_PostDoctorsReport ")
                       + key(QStringLiteral("CD"), QStringLiteral("I"), today, today));
        QCOMPARE(rows(conn(), QStringLiteral("select Amount, WithholdingTax, NetAmount from Billing..tbbillPostedDisbDetail")),
                 QStringList{"1371.73|137.17|1197.52"});
    }

    void postOnceUnpostRestores()
    {
        const QStringList before = stamps(conn());
        postCard(conn());
        const QString doc = QStringLiteral("I261130CD");
        QCOMPARE(stampedUnder(conn(), doc), (QStringList{"5001 D01 OR1", "5001 D02 OR1"}));
        QVERIFY(stamps(conn()).contains(QStringLiteral("5001 D01 OR1 I261130CD 2026-11-30")));
        QCOMPARE(rows(conn(), QStringLiteral("select sum(Amount), sum(WithholdingTax), sum(NetAmount) from "
                                             "Billing..tbbillPostedDisbDetail where DocNumber = 'I261130CD'")),
                 QStringList{"1433.33|100.00|1300.00"});
        QCOMPARE(rows(conn(), QStringLiteral("select DocNumber, FromDate, ToDate, PatientCode, TypeCode, UserID "
                                             "from Billing..tbbillPostedDisbHeader")),
                 QStringList{"I261130CD|2026-11-01|2026-11-30|I|CD|1001"});

        // A second workstation sees it posted and cannot post it again.
        auto other = db::Connection::open(file);
        const QStringList posted = rows(*other, QStringLiteral("Billing..sp_Zeva_CheckDocPosted ") + key("CD", "I"));
        QCOMPARE(posted.size(), 1);
        QVERIFY(posted.front().startsWith(QStringLiteral("1001|")));
        QVERIFY(errorOf(*other, QStringLiteral("Billing..sp_Zeva_PostDoctorsReport ") + key("CD", "I"))
                    .contains(QStringLiteral("already posted")));
        // Another From date with the same To date is the same document.
        QVERIFY(!rows(*other, QStringLiteral("Billing..sp_Zeva_CheckDocPosted ")
                                  + key("CD", "I", QStringLiteral("11/15/2026")))
                     .isEmpty());
        conn().execute(QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                      "Amount, DrCr, LGRP, AccountNum, TransDate) values ('5001', '000101', 'OR1', 'FP', "
                                      "'D01', 10, 'P', 'S', 'PERSONAL', '2026-11-29')"));
        QVERIFY(errorOf(*other, QStringLiteral("Billing..sp_ZEVA_Update_DocPostingDate_Card 'D01','5001','11/30/2026'"))
                    .contains(QStringLiteral("already posted")));

        // Unposting from the other workstation gives back exactly the lines.
        other->execute(QStringLiteral("Billing..sp_Zeva_UnpostDisbursement ") + key("CD", "I"));
        QStringList after = stamps(conn());
        after.removeAt(after.lastIndexOf(QStringLiteral("5001 D01 OR1"))); // the payment added since
        QCOMPARE(after, before);
        QCOMPARE(keysAndHeaders(), QStringLiteral("0/0/0"));
        QVERIFY(errorOf(*other, QStringLiteral("Billing..sp_Zeva_UnpostDisbursement ") + key("CD", "I"))
                    .contains(QStringLiteral("nothing was unposted")));
        // And it can be posted again.
        postCard(*other);
        QCOMPARE(stampedUnder(conn(), doc).size(), 3);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("error");
        QTest::newRow("key without a stamped payment")
            << QStringList{"Billing..sp_Zeva_PostDoctorsReport " + key("CD", "I")} << "nothing was posted";
        QTest::newRow("blank row stamped")
            << QStringList{"Billing..sp_ZEVA_Update_DocPostingDate_Card '','','11/30/2026'"} << "both needed";
        QTest::newRow("doctor without card payment")
            << QStringList{"Billing..sp_ZEVA_Update_DocPostingDate_Card 'D02','5002','11/30/2026'"}
            << "no undisbursed card payment";
        QTest::newRow("cash payment through the check list")
            << QStringList{"Billing..sp_ZEVA_Update_DocPostingDate 'D02','5002','11/30/2026'"}
            << "no undisbursed check payment";
        QTest::newRow("period without payments")
            << QStringList{"Billing..sp_ZEVA_PostDisbursement '01/01/2025','01/31/2025','', '3'"}
            << "no undisbursed fee payment";
        QTest::newRow("copy code") << QStringList{"Billing..sp_ZEVA_PostDisbursement '11/01/2026','11/30/2026','', '4'"}
                                   << "is not a copy code";
        QTest::newRow("type code") << QStringList{"Billing..sp_Zeva_PostDoctorsReport " + key("XX", "I")}
                                   << "is not a transaction type";
        QTest::newRow("no date") << QStringList{"Billing..sp_ZEVA_Update_DocPostingDate_Card 'D01','5001',''"}
                                 << "posting date is empty";
        QTest::newRow("never posted") << QStringList{"Billing..sp_Zeva_UnpostDisbursement " + key("CC", "I")}
                                      << "nothing was unposted";
        // A failure half-way takes back the stamps made before it.
        QTest::newRow("second stamping fails")
            << QStringList{"Billing..sp_ZEVA_Update_DocPostingDate_Card 'D01','5001','11/30/2026'",
                           "Billing..sp_ZEVA_Update_DocPostingDate_Card 'D01','5001','11/30/2026'"}
            << "no undisbursed card payment";
    }
    void refusals()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, error);
        const QStringList before = stamps(conn());
        conn().beginTrans();
        QString got;
        for (const QString &c : commands)
            if (got.isEmpty())
                got = errorOf(conn(), c);
        conn().rollbackTrans();
        QVERIFY2(got.contains(error), qPrintable(got));
        QCOMPARE(stamps(conn()), before);
        QCOMPARE(keysAndHeaders(), QStringLiteral("0/0/0"));
    }

    void finalGroups_data()
    {
        QTest::addColumn<QString>("proc");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QStringList>("stamped");
        QTest::newRow("in-patients") << "sp_ZEVA_PostDisbursement" << "" << "CC" << "I" << "I261130CC"
                                     << QStringList{"5001 D02 OR4"};
        QTest::newRow("in-patients, check ticked") << "sp_ZEVA_PostDisbursement" << "" << "CH" << "I" << "I261130CH"
                                                   << QStringList{"5001 D02 OR4"};
        QTest::newRow("cash patients") << "sp_ZEVA_PostDisbursement_Cash" << "" << "CA" << "C" << "C261130CA"
                                       << QStringList{"5002 D02 OR3"};
        QTest::newRow("AR patients") << "sp_ZEVA_PostDisbursement_AR" << "D01" << "AR" << "A" << "A261130AR"
                                     << QStringList{"5001 D01 OR4"};
        QTest::newRow("out-patients") << "sp_ZEVA_PostDisbursement_OP" << "" << "CC" << "O" << "O261130CC"
                                      << QStringList{"P7001 D01 OR6"};
    }
    // Each group pays out its own cash payments, once; the header carries
    // the doctor and the copy, the document number the key's codes.
    void finalGroups()
    {
        QFETCH(QString, proc);
        QFETCH(QString, doctor);
        QFETCH(QString, type);
        QFETCH(QString, patient);
        QFETCH(QString, doc);
        QFETCH(QStringList, stamped);
        conn().beginTrans();
        conn().execute(QStringLiteral("Billing..%1 '%2','%3','%4', '1'").arg(proc, From, To, doctor));
        conn().execute(QStringLiteral("Billing..sp_Zeva_PostDoctorsReport ") + key(type, patient));
        conn().commitTrans();
        QCOMPARE(stampedUnder(conn(), doc), stamped);
        QCOMPARE(rows(conn(), QStringLiteral("select DocNumber, DoctorID, CopyCode, TypeCode, UserID from "
                                             "Billing..tbbillPostedDisbHeader")),
                 QStringList{QStringList({doc, doctor, "1", type, "1001"}).join(QLatin1Char('|'))});
        QVERIFY(!errorOf(conn(), QStringLiteral("Billing..%1 '%2','%3','%4', '1'").arg(proc, From, To, doctor))
                     .isEmpty());
        QCOMPARE(stampedUnder(conn(), doc), stamped);
        conn().execute(QStringLiteral("Billing..sp_Zeva_UnpostDisbursement%1 ")
                           .arg(patient == QLatin1String("A") ? QStringLiteral("_AR") : QString())
                       + key(type, patient));
        QVERIFY(stampedUnder(conn(), doc).isEmpty());
        QCOMPARE(keysAndHeaders(), QStringLiteral("0/0/0"));
    }

    // Two workstations preparing the bank's remittance at once: each user's
    // preparing replaces only their own lines, numbered from 1, and the
    // layout reads back only the lines of the user it runs for.
    void remittanceRowsOfTwoUsersStayApart()
    {
        postCard(conn());
        auto other = db::Connection::open(file);
        const auto prepare = [](db::Connection &c, const QString &from, const QString &to, const QString &user) {
            c.execute(QStringLiteral("Billing..sp_Report_BankRemittance_Disk_Card '%1', '%2', '%3'").arg(from, to, user));
        };
        const auto linesOf = [](db::Connection &c, const QString &user) {
            std::unique_ptr<report::Report> layout =
                report::Report::open(QStringLiteral(ZEVA_SOURCE_DIR "/reports/REPORTS_DEFAULT/DiskStringReport.rpt"));
            layout->setUserCode(user);
            return rows(c, layout->dataCommand());
        };
        prepare(conn(), From, To, QStringLiteral("1001"));
        const QStringList mine = linesOf(conn(), QStringLiteral("1001"));
        QCOMPARE(mine.size(), 2);
        const QString all = mine.join(QLatin1Char(';'));
        QVERIFY2(all.contains(QStringLiteral("|BA-001|SANTOS, ANA|97500")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("|BA-002|CRUZ, PEDRO|32500")), qPrintable(all));
        prepare(*other, QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"), QStringLiteral("2002"));
        QVERIFY(linesOf(*other, QStringLiteral("2002")).isEmpty());
        QCOMPARE(linesOf(conn(), QStringLiteral("1001")), mine);
        prepare(*other, From, To, QStringLiteral("2002"));
        QCOMPARE(linesOf(*other, QStringLiteral("2002")), mine);
        prepare(conn(), QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"), QStringLiteral("1001"));
        QVERIFY(linesOf(conn(), QStringLiteral("1001")).isEmpty());
        QCOMPARE(linesOf(*other, QStringLiteral("2002")), mine);
        QCOMPARE(rows(conn(), QStringLiteral("select count(*) from Billing..tbZevaBankRemittance")),
                 QStringList{QStringLiteral("2.00")});
    }
};

QTEST_MAIN(TestDisbursementProcs)
#include "test_disbursement_procs.moc"
