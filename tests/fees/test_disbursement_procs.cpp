// The disbursement procedures on their own: the card and check lists with
// the figures the allocation recorded, a posting that stamps each fee payment
// once and records its header and key, the refusals (also from a second
// session) and an unposting that puts every line back as it was.
#include "tests/fees/DisbursementFixture.h"
#include "platform/runtime/ProcCall.h"
#include "tests/support/TestLooks.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "platform/db/Connection.h"
#include "platform/report/Export.h"
#include "platform/runtime/Format.h"
#include "platform/report/Report.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QMap>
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

// The line numbers a card or check list gives, "4,5".
QString listedLines(db::Connection &c, const QString &proc, const QString &from = From, const QString &to = To,
                    const QString &patient = QStringLiteral("I"))
{
    QStringList ids;
    db::Recordset rs = c.execute(db::HandWritten(QStringLiteral("Billing..%1 '%2', '%3', '%4'").arg(proc, from, to, patient)));
    for (; !rs.eof(); rs.moveNext())
        ids << QString::number(rs.value(QStringLiteral("LineID")).toLongLong());
    return ids.join(QLatin1Char(','));
}

// Posting a card or check list: its lines and the posting record in one step.
QString postList(const QString &proc, const QString &lines, const QString &from = From, const QString &to = To,
                 const QString &patient = QStringLiteral("I"))
{
    return ProcCall(QStringLiteral("Billing..") + proc, {from, to, QStringLiteral("1001"), patient, lines});
}

// The printed text of the template with VALUES, CSV.
QString printed(const QString &templ, const QVariantList &values)
{
    ReportRunner run;
    run.open(QStringLiteral(ZEVA_SOURCE_DIR "/reports/REPORTS_DEFAULT/") + templ, values);
    return QString::fromUtf8(report::csvText(*run.document()));
}

// The doctor's net in a disbursement report: the last cell of its group footer.
QString doctorNet(const QString &csv, const QString &doctor)
{
    for (const QString &line : csv.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("GF:Doctor")) && line.contains(doctor))
            return line.section(QLatin1Char(','), -1).remove(QLatin1Char('"')).trimmed();
    return QStringLiteral("<none>");
}

using testsupport::errorOf;

QStringList rows(db::Connection &c, const QString &sql)
{
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d "));
    QStringList out;
    db::Recordset rs = testsupport::query(c, sql);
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

    // The card list of the period (D01 and D02 on 5001), posted.
    void postCard(db::Connection &c)
    {
        c.execute(db::HandWritten(postList(QStringLiteral("sp_ZEVA_Update_DocPostingDate_Card"),
                           listedLines(c, QStringLiteral("sp_Bill_DoctorsReport_Card")))));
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
        QVERIFY(openHospital(dir.filePath(QStringLiteral("p%1.db").arg(++count)), file));
        EmployeeCode = QStringLiteral("1001"); // whose remittance rows the bank file reads
    }
    void cleanup()
    {
        closeHospital();
        EmployeeCode.clear();
    }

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
        QStringList got;
        for (const QString &r : rows(conn(), QStringLiteral("Billing..%1 '%2', '%3', 'I'").arg(proc, From, To)))
            got << r.section(QLatin1Char('|'), 0, -2); // without the line number
        QCOMPARE(got, expected);
        QVERIFY(rows(conn(), QStringLiteral("Billing..%1 '%2', '%3', 'O'").arg(proc, From, To)).isEmpty());
    }

    // A payment the allocation posts is listed and disbursed with the
    // allocation's own figures: the amount plus the tax it withheld.
    void agreesWithTheAllocation()
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
        conn().execute("insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, "
                                      "PaymentType, Status) values ('OR9', getdate(), 5000, 'PERSONAL', 'OR', '')");
        conn().execute("insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, "
                                      "ClearingDays, ChargePercent, Remarks) values ('OR9', 'CD', getdate(), 1, 3, 'MC')");
        conn().execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_SaveAllocatedCharges 'I', '5001', '000101', 'FP', '1234.56', "
                                      "'1001', 'P', 'MM506', 'P', '', 'AR', 'D01', 'OR9', '0', 'PERSONAL', 'AR', 137.17, "
                                      "10, 1.12, '%1'")
                           .arg(today)));
        const QStringList listed =
            rows(conn(), QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '%1', '%1', 'I'").arg(today));
        QCOMPARE(listed.size(), 1);
        const QStringList cells = listed.front().split(QLatin1Char('|'));
        QCOMPARE(cells.at(6), QStringLiteral("1371.73")); // 1,234.56 + 137.17
        QCOMPARE(cells.at(8), QStringLiteral("137.17"));
        QCOMPARE(cells.at(10), QStringLiteral("1197.52")); // 1,234.56 - 37.0368 kept by the bank
        conn().execute(db::HandWritten(postList(QStringLiteral("sp_ZEVA_Update_DocPostingDate_Card"),
                                listedLines(conn(), QStringLiteral("sp_Bill_DoctorsReport_Card"), today, today), today,
                                today)));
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
        testsupport::query(conn(), QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                      "Amount, DrCr, LGRP, AccountNum, TransDate) values ('5001', '000101', 'OR1', 'FP', "
                                      "'D01', 10, 'P', 'S', 'PERSONAL', '2026-11-29')"));
        QVERIFY(errorOf(*other, postList(QStringLiteral("sp_ZEVA_Update_DocPostingDate_Card"),
                                         listedLines(*other, QStringLiteral("sp_Bill_DoctorsReport_Card"))))
                    .contains(QStringLiteral("already posted")));

        // Unposting from the other workstation gives back exactly the lines.
        other->execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_UnpostDisbursement ") + key("CD", "I")));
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
        const QString card = QStringLiteral("sp_ZEVA_Update_DocPostingDate_Card");
        const QString check = QStringLiteral("sp_ZEVA_Update_DocPostingDate");
        // Line numbers in fixture order: 1-3 the fees, 4 and 5 the card
        // payments (OR1), 6 and 7 the check ones, 8 the cash patient's (OR3).
        QTest::newRow("key without a stamped payment")
            << QStringList{"Billing..sp_Zeva_PostDoctorsReport " + key("CD", "I")} << "nothing was posted";
        QTest::newRow("empty list") << QStringList{postList(card, QString())} << "no line is listed";
        QTest::newRow("not a line number") << QStringList{postList(card, QStringLiteral("4,x"))}
                                           << "'x' is not a line number";
        QTest::newRow("cash payment through the card list") << QStringList{postList(card, QStringLiteral("8"))}
                                                            << "line 8 is not an undisbursed card payment";
        QTest::newRow("card payment through the check list") << QStringList{postList(check, QStringLiteral("4"))}
                                                             << "line 4 is not an undisbursed check payment";
        QTest::newRow("line outside the period")
            << QStringList{postList(card, QStringLiteral("4"), QStringLiteral("11/06/2026"))}
            << "line 4 is not an undisbursed card payment";
        QTest::newRow("period without payments")
            << QStringList{"Billing..sp_ZEVA_PostDisbursement '01/01/2025','01/31/2025','', '3', '1001', 'CC'"}
            << "no undisbursed fee payment";
        QTest::newRow("copy code")
            << QStringList{"Billing..sp_ZEVA_PostDisbursement '11/01/2026','11/30/2026','', '4', '1001', 'CC'"}
            << "is not a copy code";
        QTest::newRow("no employee")
            << QStringList{"Billing..sp_ZEVA_PostDisbursement '11/01/2026','11/30/2026','', '3', ' ', 'CC'"}
            << "no user was given";
        QTest::newRow("type code") << QStringList{"Billing..sp_Zeva_PostDoctorsReport " + key("XX", "I")}
                                   << "is not a transaction type";
        QTest::newRow("no date") << QStringList{postList(card, QStringLiteral("4"), From, QString())}
                                 << "To date is empty";
        QTest::newRow("never posted") << QStringList{"Billing..sp_Zeva_UnpostDisbursement " + key("CC", "I")}
                                      << "nothing was unposted";
        // A failure half-way takes back the stamps made before it.
        QTest::newRow("second line fails") << QStringList{postList(card, QStringLiteral("4,5,8"))}
                                           << "line 8 is not an undisbursed card payment";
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

    // A posting is one server step: a stamping called alone, in the older
    // form without the posting's key, is refused; the whole postings leave
    // every stamped payment under a posted header with its key, so that
    // unposting the key gives every line back.
    void stampingAloneLeavesNoOrphans_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("posts");
        QTest::newRow("card stamping alone")
            << "Billing..sp_ZEVA_Update_DocPostingDate_Card 'D01','5001','11/30/2026'" << "CD" << false;
        QTest::newRow("check stamping alone")
            << "Billing..sp_ZEVA_Update_DocPostingDate 'D01','5001','11/30/2026'" << "CH" << false;
        QTest::newRow("final stamping alone")
            << "Billing..sp_ZEVA_PostDisbursement '11/01/2026','11/30/2026','', '3'" << "CC" << false;
        QTest::newRow("card list") << postList(QStringLiteral("sp_ZEVA_Update_DocPostingDate_Card"), "4,5") << "CD"
                                   << true;
        QTest::newRow("final posting")
            << "Billing..sp_ZEVA_PostDisbursement '11/01/2026','11/30/2026','', '3', '1001', 'CC'" << "CC" << true;
    }
    void stampingAloneLeavesNoOrphans()
    {
        QFETCH(QString, command);
        QFETCH(QString, type);
        QFETCH(bool, posts);
        const QStringList before = stamps(conn());
        const QString error = errorOf(conn(), command); // no transaction of the caller's
        QCOMPARE(error.isEmpty(), posts);
        if (!posts)
            QVERIFY2(error.contains(QStringLiteral("only with their posting record")), qPrintable(error));
        for (const char *table : {"tbbilldailybill", "tbbillopdailyout"})
            QCOMPARE(scalar(conn(), QStringLiteral("select count(*) from Billing..%1 l where l.DocNumber is not null "
                                                   "and not exists (select 1 from Billing..tbbillPostedDisbHeader h "
                                                   "where h.DocNumber = l.DocNumber and h.UserID is not null)")
                                        .arg(QLatin1String(table))),
                     QStringLiteral("0"));
        QCOMPARE(keysAndHeaders().section(QLatin1Char('/'), 0, 1), posts ? QStringLiteral("1/1") : QStringLiteral("0/0"));
        if (posts) {
            conn().execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_UnpostDisbursement ") + key(type, QStringLiteral("I"))));
            QCOMPARE(keysAndHeaders(), QStringLiteral("0/0/0"));
        }
        QCOMPARE(stamps(conn()), before);
    }

    // One rounding of money everywhere: the bank's charge is the rate of the
    // amount, exact and rounded once to the cent, half away from zero. The
    // card list, the disbursement report, the posting, the accounting report
    // and the bank's file give the same net to the cent. Each case is an
    // October card payment of Dr. CRUZ on 5002, alone in its period.
    void oneNetEverywhere_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("net");      // as printed
        QTest::addColumn<QString>("centavos"); // the bank file's amount
        // 101.00 x 2.5% = 2.525: half a cent, 2.53 (half to even would keep 2.52).
        QTest::newRow("half a cent") << "101" << "2.5" << "98.47" << "000000000009847";
        // 103.00 x 2.5% = 2.575 -> 2.58 (both rules agree here).
        QTest::newRow("half a cent, odd cent") << "103" << "2.5" << "100.42" << "000000000010042";
        // 1.98 x 0.25% = 0.00495: below half a cent, 0.00 (rounding at the
        // fourth decimal first would make it 0.0050 and then 0.01).
        QTest::newRow("rounded once") << "1.98" << "0.25" << "1.98" << "000000000000198";
        // 333.33 x 2.5% = 8.33325 -> 8.33.
        QTest::newRow("below half") << "333.33" << "2.5" << "325.00" << "000000000032500";
        // No charge, an amount with a tenth of a centavo: 100.005 is printed
        // 100.01 and the bank is sent 10001 centavos, not 10000.
        QTest::newRow("fraction of a centavo") << "100.005" << "0" << "100.01" << "000000000010001";
    }
    void oneNetEverywhere()
    {
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        QFETCH(QString, net);
        QFETCH(QString, centavos);
        const QString from = QStringLiteral("10/01/2026"), to = QStringLiteral("10/31/2026");
        conn().execute(db::HandWritten(QStringLiteral("insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, "
                                      "PaymentType, Status) values ('OR8', '2026-10-15', %1, 'PERSONAL', 'OR', '')")
                           .arg(amount)));
        conn().execute(db::HandWritten(QStringLiteral("insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, ClearingDays, "
                                      "ChargePercent, Remarks) values ('OR8', 'CD', '2026-10-15', 3, %1, 'VISA')")
                           .arg(percent)));
        testsupport::query(conn(), QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                      "Amount, DrCr, LGRP, AccountNum, TransDate) values ('5002', '000202', 'OR8', 'FP', "
                                      "'D02', %1, 'P', 'S', 'PERSONAL', '2026-10-15 10:00:00.000')")
                           .arg(amount));
        const auto money = [](const QString &v) { return Format(Currency::fromVariant(v), QStringLiteral("#,##0.00")); };

        // The card list.
        db::Recordset list = conn().execute(db::HandWritten(QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '%1', '%2', 'I'").arg(from, to)));
        QVERIFY(!list.eof());
        QCOMPARE(money(list.value(QStringLiteral("NetAmount")).toString()), net);
        const QString line = QString::number(list.value(QStringLiteral("LineID")).toLongLong());
        // The posting.
        conn().execute(db::HandWritten(postList(QStringLiteral("sp_ZEVA_Update_DocPostingDate_Card"), line, from, to)));
        QCOMPARE(money(scalar(conn(), QStringLiteral("select NetAmount from Billing..tbbillPostedDisbHeader h join "
                                                     "Billing..tbbillPostedDisbDetail d on d.DocNumber = h.DocNumber"))),
                 net);
        // The disbursement report the clerk signs: what was posted.
        const QVariantList head{from, to, QString(), QStringLiteral("ST. JUDE HOSPITAL"), 3, QString(),
                                QStringLiteral("ROSA BAUTISTA"), QStringLiteral("W")};
        QCOMPARE(doctorNet(printed(QStringLiteral("rptDoctorsReport_Card.rpt"),
                                   QVariantList(head) << QStringLiteral("I") << QString() << QStringLiteral("CARD")),
                           QStringLiteral("CRUZ")),
                 net);
        // The accounting report of what was posted.
        QCOMPARE(doctorNet(printed(QStringLiteral("rptDoctorsReport_AR_POSTED.rpt"),
                                   QVariantList(head) << QString() << QStringLiteral("I") << QStringLiteral("CD")
                                                      << QStringLiteral("CARD TRANSACTION")),
                           QStringLiteral("CRUZ")),
                 net);
        // The bank's file.
        conn().execute(db::HandWritten(QStringLiteral("Billing..sp_Report_BankRemittance_Disk_Card '%1', '%2', '1001'").arg(from, to)));
        const QString file = printed(QStringLiteral("DiskStringReport.rpt"), {});
        QVERIFY2(file.contains(QStringLiteral("DBA-002          ") + centavos + QStringLiteral("CRUZ, PEDRO")),
                 qPrintable(file));
    }

    // The bank file holds 16 characters of account number in ISO-8859-1: an
    // account it cannot hold whole refuses the file, naming the doctor, and
    // leaves the user's remittance data as it was.
    void remittanceRefusesAnAccountItCannotHold_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("why");
        QTest::newRow("empty") << "" << "has no bank account number";
        QTest::newRow("blanks") << "   " << "has no bank account number";
        QTest::newRow("17 characters") << "12345678901234567" << "of 17 characters (the bank file holds 16)";
        QTest::newRow("outside ISO-8859-1") << QString::fromUtf8("BA\u20AC001") << "the bank file cannot hold";
        QTest::newRow("a line break") << "BA\n001" << "the bank file cannot hold";
    }
    void remittanceRefusesAnAccountItCannotHold()
    {
        QFETCH(QString, account);
        QFETCH(QString, why);
        postCard(conn());
        conn().execute(db::HandWritten(QStringLiteral("Billing..sp_Report_BankRemittance_Disk_Card '%1', '%2', '1001'").arg(From, To)));
        const QString before = rows(conn(), QStringLiteral("select * from Billing..tbZevaBankRemittance")).join(';');
        conn().execute(db::HandWritten(QStringLiteral("update Build_File..tbCoDoctor set BankAccount = '%1' where DoctorID = 'D02'")
                           .arg(QString(account).replace(QLatin1Char('\''), QStringLiteral("''")))));
        const QString error =
            errorOf(conn(), QStringLiteral("Billing..sp_Report_BankRemittance_Disk_Card '%1', '%2', '1001'").arg(From, To));
        QVERIFY2(error.contains(why) && error.contains(QStringLiteral("doctor D02 (CRUZ, PEDRO)")), qPrintable(error));
        QCOMPARE(rows(conn(), QStringLiteral("select * from Billing..tbZevaBankRemittance")).join(';'), before);
        // 16 characters fit exactly.
        conn().execute("update Build_File..tbCoDoctor set BankAccount = '1234567890123456' where DoctorID = 'D02'");
        conn().execute(db::HandWritten(QStringLiteral("Billing..sp_Report_BankRemittance_Disk_Card '%1', '%2', '1001'").arg(From, To)));
        QVERIFY(printed(QStringLiteral("DiskStringReport.rpt"), {})
                    .contains(QStringLiteral("D1234567890123456000000000032500CRUZ, PEDRO")));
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
        const QString post = QStringLiteral("Billing..%1 '%2','%3','%4', '1', '1001', '%5'").arg(proc, From, To, doctor, type);
        conn().execute(db::HandWritten(post));
        QCOMPARE(stampedUnder(conn(), doc), stamped);
        QCOMPARE(rows(conn(), QStringLiteral("select DocNumber, DoctorID, CopyCode, TypeCode, UserID from "
                                             "Billing..tbbillPostedDisbHeader")),
                 QStringList{QStringList({doc, doctor, "1", type, "1001"}).join(QLatin1Char('|'))});
        QVERIFY(errorOf(conn(), post).contains(QStringLiteral("already posted")));
        QCOMPARE(stampedUnder(conn(), doc), stamped);
        conn().execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_UnpostDisbursement%1 ")
                           .arg(patient == QLatin1String("A") ? QStringLiteral("_AR") : QString())
                       + key(type, patient)));
        QVERIFY(stampedUnder(conn(), doc).isEmpty());
        QCOMPARE(keysAndHeaders(), QStringLiteral("0/0/0"));
    }

    // Out-patients' cash, check and card payments of one To date are three
    // documents: each posts once (a second posting of the same tender is
    // refused), the question's totals are the document's, and each unposts
    // alone, the other two staying posted; the one taken back posts again.
    void outPatientTendersOwnDocuments_data()
    {
        QTest::addColumn<QString>("unposted"); // the type taken back
        QTest::addColumn<QString>("total");    // "items|amount|net" of its document, before and after
        // Cash OR6 800.00; card OR8 600.00 less 2.5 % (15.00); check OR9 400.00.
        QTest::newRow("cash") << "CC" << "1|800.00|800.00";
        QTest::newRow("check") << "CH" << "1|400.00|400.00";
        QTest::newRow("card") << "CD" << "1|600.00|585.00";
    }
    void outPatientTendersOwnDocuments()
    {
        QFETCH(QString, unposted);
        QFETCH(QString, total);
        addOutPatientTenders(conn());
        const QString card = QStringLiteral("sp_ZEVA_Update_DocPostingDate_Card");
        const QString check = QStringLiteral("sp_ZEVA_Update_DocPostingDate");
        const QString O = QStringLiteral("O");
        const QMap<QString, QString> post{
            {QStringLiteral("CC"), QStringLiteral("Billing..sp_ZEVA_PostDisbursement_OP '%1', '%2', '', '3', '1001', 'CC'")
                                       .arg(From, To)},
            {QStringLiteral("CD"),
             postList(card, listedLines(conn(), QStringLiteral("sp_Bill_DoctorsReport_Card"), From, To, O), From, To, O)},
            {QStringLiteral("CH"), postList(check, listedLines(conn(), QStringLiteral("sp_Bill_DoctorsReport_Check"), From,
                                                               To, O),
                                            From, To, O)}};
        const QMap<QString, QStringList> stamped{{QStringLiteral("CC"), {QStringLiteral("P7001 D01 OR6")}},
                                                 {QStringLiteral("CD"), {QStringLiteral("P7001 D02 OR8")}},
                                                 {QStringLiteral("CH"), {QStringLiteral("P7001 D01 OR9")}}};
        const auto totalOf = [this](const QString &type) {
            db::Recordset rs = conn().execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_DisbursementTotal ") + key(type, "O")));
            return QStringList{QString::number(rs.value(QStringLiteral("Items")).toLongLong()),
                               Currency::fromVariant(rs.value(QStringLiteral("Amount"))).toText(2),
                               Currency::fromVariant(rs.value(QStringLiteral("NetAmount"))).toText(2)}
                .join(QLatin1Char('|'));
        };
        // What the question before the posting shows is what is posted.
        QCOMPARE(totalOf(unposted), total);
        for (const QString &type : {QStringLiteral("CC"), QStringLiteral("CD"), QStringLiteral("CH")})
            QCOMPARE(errorOf(conn(), post.value(type)), QString());
        for (const QString &type : {QStringLiteral("CC"), QStringLiteral("CD"), QStringLiteral("CH")}) {
            QCOMPARE(stampedUnder(conn(), QStringLiteral("O261130") + type), stamped.value(type));
            QVERIFY(errorOf(conn(), post.value(type)).contains(QStringLiteral("already posted")));
        }
        QCOMPARE(totalOf(unposted), total);
        conn().execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_UnpostDisbursement ") + key(unposted, "O")));
        for (const QString &type : {QStringLiteral("CC"), QStringLiteral("CD"), QStringLiteral("CH")})
            QCOMPARE(stampedUnder(conn(), QStringLiteral("O261130") + type),
                     type == unposted ? QStringList{} : stamped.value(type));
        QCOMPARE(keysAndHeaders(), QStringLiteral("2/2/2"));
        // The list is generated again for the tender taken back, and posts.
        const QString again = unposted == QLatin1String("CC") ? post.value(unposted)
                              : unposted == QLatin1String("CD")
                                  ? postList(card, listedLines(conn(), QStringLiteral("sp_Bill_DoctorsReport_Card"), From,
                                                               To, O),
                                             From, To, O)
                                  : postList(check, listedLines(conn(), QStringLiteral("sp_Bill_DoctorsReport_Check"),
                                                                From, To, O),
                                             From, To, O);
        QCOMPARE(errorOf(conn(), again), QString());
        QCOMPARE(stampedUnder(conn(), QStringLiteral("O261130") + unposted), stamped.value(unposted));
    }

    // The card and check tabs' "View Posted Transaction" prints what was
    // posted: a listed payment left out of the posting is not on it, and a
    // period never posted prints no payment.
    void viewPostedPrintsWhatWasPosted_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("footer"); // the report footer's gross, tax and net
        QTest::addColumn<QString>("unposted");
        // Card: line 4 (D01 1,100.00 gross, 100.00 tax, 975.00 net) posted, line 5 (D02 333.33) left out.
        // (OR1 paid D01 1,000.00 with 10 % withheld, 100.00: a gross of
        // 1,100.00; the bank keeps 2.5 % of the 1,000.00 paid, 25.00, so
        // 1,100.00 - 100.00 - 25.00 = 975.00.)
        // Check: line 6 (D01 2,200.00 gross, 200.00 tax, 2,000.00 net) posted, line 7 (D02 450.00) left out.
        // (OR2 paid D01 2,000.00 with 10 % withheld, 200.00: a gross of
        // 2,200.00; no bank charge on a check: 2,200.00 - 200.00 = 2,000.00.)
        for (const char *t : {"rptDoctorsReportDetails_Card", "rptDoctorsReportDetails_CardbyDay", "rptDoctorsReport_Card",
                              "rptDoctorsReport_Card_GroupbyWTax"})
            QTest::newRow(t) << QString::fromLatin1(t) << "RF,\"1,100.00\",100.00,975.00" << "333.33";
        for (const char *t : {"rptDoctorsReportDetails_Check", "rptDoctorsReport_CheckGroupbyDay", "rptDoctorsReport_Check",
                              "rptDoctorsReport_Check_GroupbyWTax"})
            QTest::newRow(t) << QString::fromLatin1(t) << "RF,\"2,200.00\",200.00,\"2,000.00\"" << "450.00";
    }
    void viewPostedPrintsWhatWasPosted()
    {
        QFETCH(QString, templ);
        QFETCH(QString, footer);
        QFETCH(QString, unposted);
        const bool card = templ.contains(QLatin1String("Card"));
        const QVariantList common{From, To, QStringLiteral(" "), QStringLiteral("ST. JUDE HOSPITAL"), 3,
                                  QStringLiteral("1 Main Street, Manila"), QStringLiteral("ROSA BAUTISTA"),
                                  QStringLiteral("W")};
        const QVariantList values = card ? common + QVariantList{"I", "BOTH BANK & LOCAL", "IN-PATIENT TRANSACTIONS (CARD)"}
                                         : common + QVariantList{"BOTH BANK & LOCAL", "I"};
        const QString file = templ + QStringLiteral(".rpt");
        const QString never = printed(file, values);
        QVERIFY2(!never.contains(unposted) && !never.contains(footer), qPrintable(never));
        conn().execute(db::HandWritten(card ? postList(QStringLiteral("sp_ZEVA_Update_DocPostingDate_Card"), QStringLiteral("4"))
                            : postList(QStringLiteral("sp_ZEVA_Update_DocPostingDate"), QStringLiteral("6"))));
        const QString csv = printed(file, values);
        QVERIFY2(csv.contains(QLatin1Char('\n') + footer), qPrintable(csv));
        QVERIFY2(!csv.contains(unposted), qPrintable(csv));
    }

    // Two workstations preparing the bank's remittance at once: each user's
    // preparing replaces only their own lines, numbered from 1, and the
    // layout reads back only the lines of the user it runs for.
    void remittanceRowsOfTwoUsersStayApart()
    {
        postCard(conn());
        auto other = db::Connection::open(file);
        const auto prepare = [](db::Connection &c, const QString &from, const QString &to, const QString &user) {
            c.execute(db::HandWritten(QStringLiteral("Billing..sp_Report_BankRemittance_Disk_Card '%1', '%2', '%3'").arg(from, to, user)));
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
