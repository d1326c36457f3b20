// The medical staff benefits window on the March 2024 hospital: the
// benefits list prints its golden file; a new commission-paid run draws its
// number on the server when it is generated (not when the window opened),
// pays each fully paid visit once, at the code's rate to the cent, and
// prints it with the run's own date and time; a reprint finds the run by
// its number and writes nothing; no opening shows an earlier run's date.

#include "tests/fees/commission/CommissionFixture.h"
#include "tests/support/TestLooks.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "fees/commission/CommissionForms.h"
#include "fees/commission/frmMedicalStaffBenefits.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/LastReport.h"
#include "tests/support/Testing.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ForgetLastReport;

using namespace forms;
using sharefixture::Printed;

class TestMedicalStaffBenefits : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;

    db::Connection &conn() { return SharedConnection(); }
    QString rows(const QString &sql) { return testsupport::rowsOf(SharedConnection(), sql).join(QLatin1Char('\n')); }

    frmMedicalStaffBenefits &open(const QString &reportType, const QString &commissionType = QString())
    {
        auto &f = get<frmMedicalStaffBenefits>();
        f.setProperty("ReportType", reportType);
        if (!commissionType.isEmpty())
            f.setProperty("CommissionType", commissionType);
        f.show();
        return f;
    }

    Printed pressOK(frmMedicalStaffBenefits &f)
    {
        return commissionfixture::printedBy([&f] { f.cmdOK->click(); });
    }

    void period(frmMedicalStaffBenefits &f)
    {
        f.dtpPeriod(0)->setDate(QDate(2024, 3, 1));
        f.dtpPeriod(1)->setDate(QDate(2024, 3, 31));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerCommissionForms();
    }

    void init()
    {
        resetForms();
        QVERIFY(commissionfixture::openHospital(m_dir.filePath(QStringLiteral("b%1.db").arg(++m_count))));
    }

    void cleanup()
    {
        resetForms();
        ForgetLastReport();
        components::releaseAll();
        SharedConnectionPtr().reset();
    }

    void benefitsList()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Medical Staff Benefits"));
        QVERIFY(!f.txtControlNo->isVisible() && !f.txtItemID->isVisible());
        period(f);
        const Printed p = pressOK(f);
        QCOMPARE(ui.texts(), QStringList{});
        QCOMPARE(p.file, QStringLiteral("MedicalStaffBenefits.rpt"));
        QCOMPARE(p.caption, QStringLiteral("List of Medical Staff Benefits"));
        QCOMPARE(p.values, (QStringList{"03/01/2024", "03/31/2024", "", "12 Rizal Avenue, Quezon City"}));
        QCOMPARE(p.csv, sharefixture::readText(QStringLiteral("reports/golden/MedicalStaffBenefits.csv")));
        QVERIFY(!f.isLoaded());

        // A period ending after today is refused and nothing opens.
        ui.clear();
        auto &g = open(QStringLiteral("Medical Staff Benefits"));
        g.dtpPeriod(1)->setDate(QDate::currentDate().addDays(1));
        QVERIFY(pressOK(g).file.isEmpty());
        QCOMPARE(ui.texts(), QStringList{"Invalid Report Period..."});
        QVERIFY(g.isLoaded());
    }

    // The number the window shows at opening, and the run's date and time
    // set at every opening, also without a counter row.
    void newOpening_data()
    {
        QTest::addColumn<QString>("counter"); // "" no row
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("locked");
        QTest::newRow("counter 41") << "41" << "00000042" << true;
        QTest::newRow("no counter row") << "" << "00000001" << false;
    }
    void newOpening()
    {
        QFETCH(QString, counter);
        QFETCH(QString, shown);
        QFETCH(bool, locked);
        conn().execute(db::HandWritten(counter.isEmpty() ? QStringLiteral("delete from Billing..tbZevaCommissionNumber")
                                         : QStringLiteral("update Billing..tbZevaCommissionNumber set LastCommissionNum = %1")
                                               .arg(counter)));
        auto &f = get<frmMedicalStaffBenefits>();
        f.RunDateText = QStringLiteral("01/01/2000"); // an earlier run's
        f.RunTimeText = QStringLiteral("01:02:03");
        open(QStringLiteral("Doctors Commission"), QStringLiteral("NEW"));
        QVERIFY(f.txtControlNo->isVisible() && f.txtItemID->isVisible());
        QCOMPARE(f.txtControlNo->text(), shown);
        QCOMPARE(f.txtControlNo->isReadOnly(), locked);
        QCOMPARE(f.RunDateText, QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(f.RunTimeText).hasMatch());
        QCOMPARE(rows("select count(*) from Billing..tbZevaCommission"), QStringLiteral("0"));
    }

    // Another workstation generates while this window is open: this run
    // gets the next number, not the one shown at opening. Each visit is
    // paid once.
    void generateDrawsTheNumber()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Doctors Commission"), QStringLiteral("NEW"));
        QCOMPARE(f.txtControlNo->text(), QStringLiteral("00000001"));
        period(f);
        setText(f.txtRevenueID, QStringLiteral("CT"));
        {
            std::unique_ptr<srv::Session> other = srv::Session::open(conn().session().fileName());
            other->execute("Billing..spZeva_GenerateDoctorsCommisionPaid '03/01/2024','03/31/2024','00000001','CT',''");
        }
        setText(f.txtRevenueID, QStringLiteral("xr"));
        const Printed p = pressOK(f);
        QCOMPARE(ui.texts(), QStringList{});
        QCOMPARE(p.file, QStringLiteral("DoctorsCommisionPaid.rpt"));
        QCOMPARE(p.caption, QStringLiteral("Doctors Commission"));
        QCOMPARE(p.values.mid(0, 2), (QStringList{"xr", "00000002"}));
        QCOMPARE(p.values.mid(5, 2), (QStringList{"03/01/2024", "03/31/2024"}));
        QCOMPARE(p.values.at(7), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        // 10% of the fully paid visits' X-rays, to the cent; 1002, 1004 and
        // P3002 are not paid.
        QCOMPARE(rows("select CommissionNum, IDNum, DoctorID, Amount, Commission from Billing..tbZevaCommission "
                      "where RevenueID = 'XR' order by IDNum"),
                 QStringLiteral("00000002|1001|D01|1250|125\n00000002|1003|D01|400|40\n00000002|P2001|D02|333.35|33.34"));
        QVERIFY2(p.csv.contains(QLatin1String("RF,\"1,983.35\",198.34")), qPrintable(p.csv));
        QCOMPARE(rows("select LastCommissionNum from Billing..tbZevaCommissionNumber"), QStringLiteral("2"));

        // Again: nothing is left to pay; said, nothing drawn, window open.
        ui.clear();
        auto &g = open(QStringLiteral("Doctors Commission"), QStringLiteral("NEW"));
        period(g);
        setText(g.txtRevenueID, QStringLiteral("XR"));
        QVERIFY(pressOK(g).file.isEmpty());
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY2(ui.texts().first().contains(QLatin1String("nothing was generated")), qPrintable(ui.texts().first()));
        QVERIFY(g.isLoaded());
        QCOMPARE(rows("select LastCommissionNum from Billing..tbZevaCommissionNumber"), QStringLiteral("2"));
    }

    // A visit paid for a code keeps earning on its later exams of that code:
    // a run pays lines, each once, never the whole visit for good.
    void laterExamsOfAPaidVisitEarn()
    {
        const auto generate = [](const QString &from, const QString &to) {
            try {
                SharedConnection().execute(db::HandWritten(QStringLiteral("Billing..spZeva_GenerateDoctorsCommisionPaid '%1','%2','','XR',''").arg(from, to)));
            } catch (const std::exception &e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        };
        QCOMPARE(generate(QStringLiteral("03/01/2024"), QStringLiteral("03/31/2024")), QString());
        // April: 1001's chest PA of 04/01 (500.00, paid the same day) earns
        // 10%, 50.00, though 1001's March X-rays were paid by run 1.
        QCOMPARE(generate(QStringLiteral("04/01/2024"), QStringLiteral("04/30/2024")), QString());
        QCOMPARE(rows("select CommissionNum, IDNum, DoctorID, Amount, Commission from Billing..tbZevaCommission "
                      "where CommissionNum = '00000002'"),
                 QStringLiteral("00000002|1001|D01|500|50"));
        // A period over both months finds every line paid: refused.
        QVERIFY(generate(QStringLiteral("03/01/2024"), QStringLiteral("04/30/2024")).contains(QLatin1String("nothing was generated")));
        QCOMPARE(rows("select count(*) from Billing..tbZevaCommission"), QStringLiteral("4"));
    }

    // The benefits list and the commission paid on the same exams agree:
    // each exam earns its rate to the cent. Two X-rays of 125.25 at 10% earn
    // 12.525 -> 12.53 each (half away from zero), 25.06 together; the
    // visit's 250.50 at 10% would have been 25.05.
    void paidEqualsListed()
    {
        ScriptedUi ui;
        conn().execute("insert into Patient_Data..tbPatient (IDNum, HospNum, AttendingDoctor) "
                                      "values ('1005', '000101', 'D01')");
        for (const char *line : {"'X701', 'XR', 'XR01', 'CHEST PA', 125.25, 'D', 'H', '05/02/2024 09:00'",
                                 "'X702', 'XR', 'XR02', 'SKULL AP', 125.25, 'D', 'H', '05/02/2024 10:00'",
                                 "'OR701', 'CP', '', 'PAYMENT', 250.50, 'C', 'S', '05/02/2024 15:00'"})
            testsupport::query(conn(), QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, "
                                          "ItemID, Description, Amount, DrCr, LGRP, TransDate) values ('1005', '000101', ")
                           + QLatin1String(line) + QLatin1Char(')'));
        auto &f = open(QStringLiteral("Medical Staff Benefits"));
        f.dtpPeriod(0)->setDate(QDate(2024, 5, 1));
        f.dtpPeriod(1)->setDate(QDate(2024, 5, 31));
        const Printed listed = pressOK(f);
        QCOMPARE(ui.texts(), QStringList{});
        QVERIFY2(listed.csv.contains(QLatin1String("RF,250.50,25.06")), qPrintable(listed.csv));
        conn().execute("Billing..spZeva_GenerateDoctorsCommisionPaid '05/01/2024','05/31/2024','','XR',''");
        QCOMPARE(rows("select IDNum, Amount, Commission from Billing..tbZevaCommission"),
                 QStringLiteral("1005|250.5|25.06"));
    }

    void reprint()
    {
        ScriptedUi ui;
        conn().execute("Billing..spZeva_GenerateDoctorsCommisionPaid '03/01/2024','03/31/2024','00000001','XR',''");
        const QString stored = rows("select count(*), sum(Commission) from Billing..tbZevaCommission");
        auto &f = open(QStringLiteral("Doctors Commission"), QStringLiteral("REPRINT"));
        QVERIFY(!f.txtControlNo->isReadOnly());
        QCOMPARE(f.RunDateText, QString());

        bool cancel = false;
        setText(f.txtControlNo, QStringLiteral("00000009"));
        f.txtControlNo_Validate(cancel);
        QVERIFY(cancel);
        QCOMPARE(ui.texts(), QStringList{"Control Number does not exists!"});
        QCOMPARE(f.txtControlNo->text(), QString());

        ui.clear();
        cancel = false;
        setText(f.txtControlNo, QStringLiteral("00000001"));
        f.txtControlNo_Validate(cancel);
        QCOMPARE(ui.texts(), QStringList{});
        QVERIFY(!cancel);
        QCOMPARE(f.txtControlNo->text(), QStringLiteral("00000001"));
        QVERIFY(f.txtControlNo->isReadOnly());
        QCOMPARE(f.dtpPeriod(0)->date(), QDate(2024, 3, 1));
        QCOMPARE(f.dtpPeriod(1)->date(), QDate(2024, 3, 31));
        QCOMPARE(f.txtRevenueID->text(), QStringLiteral("XR"));
        const Printed p = pressOK(f);
        QCOMPARE(ui.texts(), QStringList{});
        QCOMPARE(p.values.mid(0, 2), (QStringList{"XR", "00000001"}));
        QCOMPARE(p.values.at(7), f.RunDateText);
        QVERIFY2(p.csv.contains(QLatin1String("RF,\"1,983.35\",198.34")), qPrintable(p.csv));
        QCOMPARE(rows("select count(*), sum(Commission) from Billing..tbZevaCommission"), stored);
        QCOMPARE(rows("select LastCommissionNum from Billing..tbZevaCommissionNumber"), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestMedicalStaffBenefits)
#include "test_medical_staff_benefits.moc"
