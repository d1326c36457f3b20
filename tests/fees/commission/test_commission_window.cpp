// The exam commission window driven by its controls on the March 2024
// hospital: a run tags only the fully paid visits' exams and prints the
// commission the hand-made table gives; a second run finds nothing new; a
// run is one transaction (a failure, a stop or an unknown counter leave
// nothing); two workstations' runs keep their own work tables and numbers;
// a past run is found and reprinted by its number; the unpaid and the
// exams-without-commission reports print their golden files.

#include "tests/fees/commission/CommissionFixture.h"
#include "tests/support/TestLooks.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "dataaccess/SharedRecordset.h"
#include "fees/commission/CommissionAccess.h"
#include "fees/commission/CommissionForms.h"
#include "fees/commission/frmCommission.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/LastReport.h"
#include "tests/support/SupervisorCode.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using testsupport::ForgetLastReport;

using namespace forms;
using sharefixture::Printed;

namespace {

QString golden(const QString &name) { return sharefixture::readText(QStringLiteral("reports/golden/") + name); }

// Everything but the report header line (which carries the issue date).
QString body(const QString &csv) { return csv.section(QLatin1Char('\n'), 1); }

} // namespace

class TestCommissionWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;

    db::Connection &conn() { return SharedConnection(); }
    QString value(const QString &sql)
    {
        db::Recordset rs = testsupport::query(conn(), sql);
        return rs.eof() ? QStringLiteral("<none>") : rs.value(0).toString();
    }
    QString rows(const QString &sql) { return testsupport::rowsOf(SharedConnection(), sql).join(QLatin1Char('\n')); }
    // The X-ray lines by slip number with their commission numbers.
    QString tags()
    {
        return rows(QStringLiteral("select RefNum, coalesce(CommissionNum, '') from Billing..tbbilldailybill "
                                   "where RevenueID in ('XR', 'US', 'CT') union all "
                                   "select RefNum, coalesce(CommissionNum, '') from Billing..tbbillopdailyout "
                                   "where RevenueID in ('XR', 'US', 'CT') order by 1"));
    }

    frmCommission &open(int kind = 0, const QDate &from = QDate(2024, 3, 1), const QDate &to = QDate(2024, 3, 31))
    {
        auto &f = get<frmCommission>();
        f.show();
        setText(f.txtPassword, QStringLiteral("BRISKO.ORG"));
        f.checkAccessCode();
        setListIndex(f.Combo1, kind);
        f.DTPicker1->setDate(from);
        f.DTPicker2->setDate(to);
        return f;
    }

    // Runs the steps tick by tick (the timer's work, without waiting for
    // it) and returns what the viewer showed.
    Printed run(frmCommission &f)
    {
        return commissionfixture::printedBy([&f] {
            f.cmdNext->click();
            for (int guard = 0; guard < 100 && f.isLoaded() && f.isRunning(); ++guard) {
                f.tmr1->stop();
                f.tmr1_Timer();
            }
        });
    }

    // Ticks through the selection, the balances (in as many slices as a
    // loaded machine needs) and the tagging, which draws the number.
    void runThroughTagging(frmCommission &f)
    {
        for (int guard = 0; guard < 1000 && f.isRunning() && f.CommissionNum() == 0; ++guard) {
            f.tmr1->stop();
            f.tmr1_Timer();
        }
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
        // The code the fixture's hospital set; the program has none of its own.
        CommissionPassword = testsupport::supervisorCodeHash(QStringLiteral("BRISKO.ORG"));
        QVERIFY(commissionfixture::openHospital(m_dir.filePath(QStringLiteral("c%1.db").arg(++m_count))));
    }

    void cleanup()
    {
        resetForms();
        ForgetLastReport();
        SearchRecordset().close();
        ProcedureRecordset().close();
        components::releaseAll();
        SharedConnectionPtr().reset();
    }

    // The access code in any case and with blanks around it opens the
    // run once per opening; anything else keeps "&Process" off. The code is
    // the settings' hash, not a text of the program.
    void accessCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("as set") << "BRISKO.ORG" << true;
        QTest::newRow("lower case, blanks") << "  brisko.org " << true;
        QTest::newRow("short") << "BRISKO" << false;
        QTest::newRow("longer") << "BRISKO.ORGX" << false;
        QTest::newRow("empty") << "" << false;
    }
    void accessCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        auto &f = get<frmCommission>();
        f.show();
        QVERIFY(!f.cmdNext->isEnabled());
        setText(f.txtPassword, typed);
        f.checkAccessCode();
        QCOMPARE(f.cmdNext->isEnabled(), opens);
        QCOMPARE(f.txtPassword->isVisible(), !opens);
        QCOMPARE(f.lblPassword->isVisible(), !opens);
    }

    void accessCodeFromSettings()
    {
        // Another code stored in the settings: the earlier one no longer opens.
        CommissionPassword = testsupport::supervisorCodeHash(QStringLiteral("X-RAY.2026"));
        auto &f = get<frmCommission>();
        f.show();
        setText(f.txtPassword, QStringLiteral("BRISKO.ORG"));
        f.checkAccessCode();
        QVERIFY(!f.cmdNext->isEnabled());
    }

    // Enter in the code box: the right code enables "&Process"; a wrong one,
    // or any when no code is set, is told, and "&Process" stays grey with
    // the code box open for another try.
    void accessCodeByEnter_data()
    {
        QTest::addColumn<QString>("stored"); // empty: no code set
        QTest::addColumn<QString>("typed");  // keys typed into the box
        QTest::addColumn<QString>("message"); // empty: the run opens
        QTest::addColumn<QString>("note");    // beside the box on opening
        const QString none = QStringLiteral("No commission code is set (zevaadmin password).");
        QTest::newRow("right") << "BRISKO.ORG" << "brisko.org" << "" << "";
        QTest::newRow("wrong") << "BRISKO.ORG" << "brisko.com"
                               << "The code typed is not the commission code." << "";
        QTest::newRow("empty") << "BRISKO.ORG" << "" << "The code typed is not the commission code." << "";
        QTest::newRow("none set") << "" << "brisko.org"
                                  << "No commission code is set, so the commission run cannot be unlocked.\n"
                                     "An administrator sets one with: zevaadmin password DATABASE commission"
                                  << none;
    }
    void accessCodeByEnter()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, note);
        // The database the program has open, as the tool takes it.
        message.replace(QStringLiteral("DATABASE"), m_dir.filePath(QStringLiteral("c%1.db").arg(m_count)));
        CommissionPassword = stored.isEmpty() ? QString() : testsupport::supervisorCodeHash(stored);
        ScriptedUi ui;
        auto &f = get<frmCommission>();
        f.show();
        QCOMPARE(f.lblCodeNote->text(), note);
        QLineEdit *box = f.txtPassword;
        box->setFocus();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        if (message.isEmpty()) {
            QVERIFY(ui.texts().isEmpty());
            QVERIFY(f.cmdNext->isEnabled());
            QVERIFY(!box->isVisible());
        } else {
            QCOMPARE(ui.texts(), QStringList{message});
            QVERIFY(!f.cmdNext->isEnabled());
            QVERIFY(box->isVisible());
        }
    }

    // The window's timer runs the steps by itself; meanwhile the pointer
    // is busy, the inputs are off and Stop is offered.
    void runTagsOnlyFullyPaid()
    {
        ScriptedUi ui;
        auto &f = open();
        bool busy = false;
        const Printed p = commissionfixture::printedBy([&] {
            f.cmdNext->click();
            busy = f.isRunning() && isHourglass() && !f.Combo1->isEnabled() && !f.cmdNext->isEnabled()
                   && f.cmdStop->isVisible();
            QTRY_VERIFY_WITH_TIMEOUT(!f.isRunning(), 20000);
        });
        QVERIFY(busy);
        QVERIFY(!f.isRunning());
        QVERIFY(!isHourglass());
        QCOMPARE(ui.texts(), QStringList{});
        QCOMPARE(f.CommissionNum(), 1);

        // 1001 and 1003 (0.004 left) and P2001 (overpaid) are paid; 1002
        // (0.01 left), 1004 and P3002 (no line of its own) are not; the
        // April X-ray and the CT and ultrasound exams are outside the run.
        QCOMPARE(tags(), QStringLiteral("C101|\nU301|\nX101|0000000001\nX102|0000000001\nX103|\nX201|\n"
                                        "X301|0000000001\nX401|\nX501|0000000001\nX601|"));
        QCOMPARE(value("select LastCommissionNum from Billing..tbZevaLastCommissionNum"), QStringLiteral("0000000001"));
        QCOMPARE(rows("select RevenueID, convert(varchar(10), StartDate, 101), convert(varchar(10), EndingDate, 101) "
                      "from Billing..tbZevaExamCommission where CommissionNum = '0000000001'"),
                 QStringLiteral("XR|03/01/2024|03/31/2024"));
        QVERIFY(QRegularExpression(QStringLiteral("^(0[1-9]|1[0-2]):[0-5]\\d [ap]m$"))
                    .match(value("select runtime from Billing..tbZevaExamCommission"))
                    .hasMatch());
        QCOMPARE(rows("select IDNum from Billing..tbZevaReceivableVelmor where EmployeeID = '1001' order by IDNum"),
                 QStringLiteral("1001\n1003\nP2001"));

        // The report: the run's own texts, and per doctor the commission
        // of the hand-made table (10% of each exam, to the cent).
        QCOMPARE(p.file, QStringLiteral("commission.rpt"));
        QCOMPARE(p.caption, QStringLiteral("Commission Report"));
        QCOMPARE(p.values.mid(2), (QStringList{"03/01/2024 - 03/31/2024", "X-RAY COMMISSION REPORT", "0000000001"}));
        QCOMPARE(p.values.at(0), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        struct Expected {
            const char *idNum;
            const char *amount;
            const char *commission;
        };
        const Expected table[] = {{"P2001", "333.35", "33.34"},
                                  {"1001", "500.00", "50.00"},
                                  {"1001", "750.00", "75.00"},
                                  {"1003", "400.00", "40.00"}};
        QStringList detail;
        for (const QString &line : p.csv.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("D,")))
                detail << line;
        QCOMPARE(detail.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(detail[i].contains(QLatin1String(table[i].idNum)), qPrintable(detail[i]));
            QVERIFY2(detail[i].endsWith(QStringLiteral(",%1,%2").arg(table[i].amount, table[i].commission)),
                     qPrintable(detail[i]));
        }
        QVERIFY2(p.csv.contains(QLatin1String("GF:Doctor,333.35,33.34")), qPrintable(p.csv));
        QVERIFY2(p.csv.contains(QLatin1String("GF:Doctor,\"1,650.00\",165.00")), qPrintable(p.csv));
        QVERIFY2(p.csv.contains(QLatin1String("\"1,983.35\",198.34")), qPrintable(p.csv));
        // The printed run is the golden file's, issue line aside.
        QCOMPARE(body(p.csv), body(golden(QStringLiteral("commission.csv"))));
        // Back to Idle with the grid kept and Process usable without the code.
        QVERIFY(f.cmdNext->isEnabled() && f.Combo1->isEnabled() && !f.cmdStop->isVisible());
        QCOMPARE(f.Grid1->Rows(), 8); // header + the seven X-ray lines of March
        // Their amounts read as amounts (the grid showed "500", "100"): the
        // fixture's March X-ray lines by slip number.
        QMap<QString, QString> amounts;
        for (int r = 1; r < f.Grid1->Rows(); ++r)
            amounts.insert(f.Grid1->TextMatrix(r, 2), f.Grid1->TextMatrix(r, 6));
        const QMap<QString, QString> expected{{"X101", "500.00"}, {"X102", "750.00"}, {"X201", "600.00"},
                                              {"X301", "400.00"}, {"X401", "800.00"}, {"X501", "333.35"},
                                              {"X601", "100.00"}};
        QCOMPARE(amounts, expected);
    }

    // A second run over the same month finds only unpaid visits; a month
    // with nothing left says so. Neither writes anything.
    void secondRunFindsNothingNew()
    {
        ScriptedUi ui;
        auto &f = open();
        run(f);
        const QString after = tags();
        ui.clear();
        const Printed again = run(f);
        QVERIFY(again.file.isEmpty());
        QCOMPARE(ui.texts(), QStringList{"No transaction with commission is fully paid."});
        QCOMPARE(ui.last().title, QStringLiteral("Notification"));
        QCOMPARE(tags(), after);
        QCOMPARE(value("select LastCommissionNum from Billing..tbZevaLastCommissionNum"), QStringLiteral("0000000001"));
        QCOMPARE(value("select count(*) from Billing..tbZevaExamCommission"), QStringLiteral("1"));

        ui.clear();
        f.DTPicker1->setDate(QDate(2024, 4, 2));
        f.DTPicker2->setDate(QDate(2024, 4, 30));
        run(f);
        QCOMPARE(ui.texts(), QStringList{"No more transaction to be given commission within the specified date range."});
        QVERIFY(f.cmdNext->isEnabled());

        ui.clear();
        f.DTPicker1->setDate(QDate(2024, 4, 30));
        f.DTPicker2->setDate(QDate(2024, 4, 29));
        f.cmdNext->click();
        QCOMPARE(ui.texts(), QStringList{"Ending date should be later than or equal to starting date."});
        QVERIFY(!f.isRunning());
    }

    // A counter that gives no number stops the run before it tags anything;
    // a number past ten digits is never taken.
    void noControlNumberStops_data()
    {
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("message");
        QTest::newRow("no row") << QString() << "The table tbZevaLastCommissionNum has no data.";
        QTest::newRow("not a number")
            << "12AB" << "The last commission number \"12AB\" in tbZevaLastCommissionNum is not a number.\n"
                         "Nothing was recorded.";
        QTest::newRow("used up") << "9999999999"
                                 << "The commission control numbers are used up (ten digits). Nothing was recorded.";
    }
    void noControlNumberStops()
    {
        QFETCH(QString, counter);
        QFETCH(QString, message);
        if (counter.isEmpty())
            conn().execute("delete from Billing..tbZevaLastCommissionNum");
        else
            conn().execute(db::HandWritten(QStringLiteral("update Billing..tbZevaLastCommissionNum set LastCommissionNum = '%1'").arg(counter)));
        const QString before = tags();
        ScriptedUi ui;
        auto &f = open();
        const Printed p = run(f);
        QVERIFY(p.file.isEmpty());
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(tags(), before);
        QCOMPARE(value("select count(*) from Billing..tbZevaExamCommission"), QStringLiteral("0"));
        QCOMPARE(value("select count(*) from Billing..tbZevaReceivableVelmor"), QStringLiteral("0"));
        QVERIFY(!conn().inTransaction());
        QVERIFY(f.cmdNext->isEnabled());
    }

    // Numbers past 32767 are ordinary numbers.
    void numbersAreNotSixteenBit()
    {
        conn().execute("update Billing..tbZevaLastCommissionNum set LastCommissionNum = '0000032767'");
        ScriptedUi ui;
        auto &f = open();
        const Printed p = run(f);
        QCOMPARE(ui.texts(), QStringList{});
        QCOMPARE(f.CommissionNum(), 32768);
        QCOMPARE(p.values.last(), QStringLiteral("0000032768"));
        QCOMPARE(value("select count(*) from Billing..tbbilldailybill where CommissionNum = '0000032768'"),
                 QStringLiteral("3"));
    }

    // A refusal in the last write undoes the work table, the tags and the
    // counter: the run's writes are one transaction.
    void failureLeavesNothing()
    {
        conn().execute("insert into Billing..tbZevaExamCommission (CommissionNum, RevenueID) "
                                      "values ('0000000001', 'US')");
        const QString before = tags();
        ScriptedUi ui;
        auto &f = open();
        const Printed p = run(f);
        QVERIFY(p.file.isEmpty());
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY2(ui.texts().first().startsWith(QLatin1String("The commission run failed and nothing was recorded:")),
                 qPrintable(ui.texts().first()));
        QCOMPARE(tags(), before);
        QCOMPARE(value("select LastCommissionNum from Billing..tbZevaLastCommissionNum"), QStringLiteral("0000000000"));
        QCOMPARE(value("select count(*) from Billing..tbZevaReceivableVelmor"), QStringLiteral("0"));
        QVERIFY(!conn().inTransaction());
    }

    // Stop, and closing the window, between two steps roll the run back.
    void stopLeavesNothing_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("stop") << false;
        QTest::newRow("exit") << true;
    }
    void stopLeavesNothing()
    {
        QFETCH(bool, closeWindow);
        ScriptedUi ui;
        auto &f = open();
        f.cmdNext->click();
        runThroughTagging(f);
        QCOMPARE(value("select count(*) from Billing..tbbilldailybill where CommissionNum = '0000000001'"),
                 QStringLiteral("3"));
        QVERIFY(conn().inTransaction());
        if (closeWindow) {
            f.cmdExit->click();
            QVERIFY(!f.isLoaded());
        } else {
            f.cmdStop->click();
            QCOMPARE(ui.texts(), QStringList{"The commission run was stopped. Nothing was recorded."});
            QVERIFY(f.cmdNext->isEnabled());
        }
        QVERIFY(!conn().inTransaction());
        QVERIFY(!isHourglass());
        QCOMPARE(value("select count(*) from Billing..tbbilldailybill where CommissionNum = '0000000001'"),
                 QStringLiteral("0"));
        QCOMPARE(value("select LastCommissionNum from Billing..tbZevaLastCommissionNum"), QStringLiteral("0000000000"));
        QCOMPARE(value("select count(*) from Billing..tbZevaReceivableVelmor"), QStringLiteral("0"));
    }

    // A second workstation (user 1002) runs the ultrasound commission while
    // this one runs the X-rays: it fills its work table before this run
    // clears its own, and tags after this run has committed its number. Each
    // keeps its work table and gets its own number.
    void twoRunsAtOnce()
    {
        std::unique_ptr<srv::Session> other = srv::Session::open(conn().session().fileName());
        other->setBusyTimeout(2000);
        other->execute("INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) "
                                      "VALUES ('1002', 'CRUZ', 'JOSE', '-')");
        bool filled = false, finished = false;
        conn().setBeforeCommand([&](const QString &sql) {
            if (!filled && sql.startsWith(QLatin1String("Billing..sp_Zeva_Commission_Covered_By_Date_Range"))) {
                filled = true;
                other->execute("Billing..sp_Zeva_Delete_tbZevaReceivableVelmor '1002'");
                other->execute("Billing..sp_zeva_insert_to_tbzevaReceivableVelmor '1003', '1002'");
            }
            if (!finished && sql.startsWith(QLatin1String("Billing..sp_zeva_search_commission_information"))) {
                finished = true;
                other->beginTransaction();
                srv::ExecResult last = other->execute("Billing..sp_zeva_search_lastcommissionnum");
                const qint64 next = last.sets.at(0).rows.at(0).at(0).toString().toLongLong() + 1;
                const QString number = QString::number(next).rightJustified(10, QLatin1Char('0'));
                other->execute(QStringLiteral("Billing..sp_Zeva_Update_LastCommissionNum '%1'").arg(number));
                other->execute(QStringLiteral("Billing..sp_Zeva_Tag_Transactions_To_Be_Given_Commission '03/01/2024', "
                                              "'03/31/2024', '%1', 2, '1002'")
                                   .arg(number));
                other->execute(QStringLiteral("Billing..sp_Zeva_Insert_Commission '%1', '03/01/2024', '03/31/2024', "
                                              "'04/01/2024', '10:00 am','US'")
                                   .arg(number));
                other->commit();
            }
        });
        ScriptedUi ui;
        auto &f = open();
        const Printed p = run(f);
        conn().setBeforeCommand({});
        QVERIFY(filled && finished);
        QCOMPARE(ui.texts(), QStringList{});
        QCOMPARE(p.values.last(), QStringLiteral("0000000001"));
        QCOMPARE(tags(), QStringLiteral("C101|\nU301|0000000002\nX101|0000000001\nX102|0000000001\nX103|\nX201|\n"
                                        "X301|0000000001\nX401|\nX501|0000000001\nX601|"));
        QCOMPARE(rows("select EmployeeID, IDNum from Billing..tbZevaReceivableVelmor order by 1, 2"),
                 QStringLiteral("1001|1001\n1001|1003\n1001|P2001\n1002|1003"));
        QCOMPARE(value("select LastCommissionNum from Billing..tbZevaLastCommissionNum"), QStringLiteral("0000000002"));
        QCOMPARE(rows("select CommissionNum, RevenueID from Billing..tbZevaExamCommission order by 1"),
                 QStringLiteral("0000000001|XR\n0000000002|US"));
    }

    // Two workstations run the X-ray commission of the same period: the
    // other one (user 1002) selects, tags and commits while this run is
    // reading the balances. This run's admissions have nothing left to tag:
    // the server refuses it, the clerk is told so, and only the other run
    // stays recorded.
    void sameRunOnTwoWorkstations()
    {
        std::unique_ptr<srv::Session> other = srv::Session::open(conn().session().fileName());
        other->setBusyTimeout(2000);
        other->execute("INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) "
                                      "VALUES ('1002', 'CRUZ', 'JOSE', '-')");
        bool selected = false, otherRan = false;
        conn().setBeforeCommand([&](const QString &sql) {
            if (sql.startsWith(QLatin1String("Billing..sp_Zeva_Commission_Covered_By_Date_Range"))) {
                selected = true;
                return;
            }
            if (!selected || otherRan)
                return;
            otherRan = true;
            other->beginTransaction();
            other->execute("Billing..sp_Zeva_Delete_tbZevaReceivableVelmor '1002'");
            for (const char *admission : {"1001", "1003", "P2001"})
                other->execute(QStringLiteral("Billing..sp_zeva_insert_to_tbzevaReceivableVelmor '%1', '1002'")
                                   .arg(QLatin1String(admission)));
            other->execute("Billing..sp_Zeva_Update_LastCommissionNum '0000000001'");
            other->execute("Billing..sp_Zeva_Tag_Transactions_To_Be_Given_Commission '03/01/2024', "
                                          "'03/31/2024', '0000000001', 1, '1002'");
            other->execute("Billing..sp_Zeva_Insert_Commission '0000000001', '03/01/2024', "
                                          "'03/31/2024', '04/01/2024', '10:00 am','XR'");
            other->commit();
        });
        ScriptedUi ui;
        auto &f = open();
        const Printed p = run(f);
        conn().setBeforeCommand({});
        QVERIFY(otherRan);
        QVERIFY(p.file.isEmpty());
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY2(ui.texts().first().contains(QLatin1String("nothing was recorded"))
                     && ui.texts().first().contains(QLatin1String("another run")),
                 qPrintable(ui.texts().first()));
        QVERIFY(!conn().inTransaction());
        QCOMPARE(tags(), QStringLiteral("C101|\nU301|\nX101|0000000001\nX102|0000000001\nX103|\nX201|\n"
                                        "X301|0000000001\nX401|\nX501|0000000001\nX601|"));
        QCOMPARE(value("select LastCommissionNum from Billing..tbZevaLastCommissionNum"), QStringLiteral("0000000001"));
        QCOMPARE(rows("select CommissionNum, RevenueID from Billing..tbZevaExamCommission"),
                 QStringLiteral("0000000001|XR"));
    }

    // The other workstation cannot take a number while this run holds its
    // transaction open between two steps: it waits, and gives up, rather
    // than take the same number.
    void numberDrawnOnce()
    {
        auto &f = open();
        f.cmdNext->click();
        runThroughTagging(f);
        QCOMPARE(f.CommissionNum(), 1);
        std::unique_ptr<srv::Session> other = srv::Session::open(conn().session().fileName());
        other->setBusyTimeout(200);
        bool refused = false;
        try {
            other->execute("Billing..sp_Zeva_Update_LastCommissionNum '0000000001'");
        } catch (const srv::SqlError &) {
            refused = true;
        }
        QVERIFY(refused);
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmReportViewervbModal"), [](Form &w) { w.unload(); });
        for (int guard = 0; guard < 10 && f.isRunning(); ++guard) {
            f.tmr1->stop();
            f.tmr1_Timer();
        }
        QCOMPARE(value("select LastCommissionNum from Billing..tbZevaLastCommissionNum"), QStringLiteral("0000000001"));
        other->execute("Billing..sp_Zeva_Update_LastCommissionNum '0000000002'");
        QCOMPARE(value("select LastCommissionNum from Billing..tbZevaLastCommissionNum"), QStringLiteral("0000000002"));
    }

    // Reprint: the number finds the run, "&Reprint" prints the golden
    // file; an unknown number says so and stays in the Find state.
    void reprintByNumber()
    {
        cleanup();
        QVERIFY(commissionfixture::openHospital(m_dir.filePath(QStringLiteral("r%1.db").arg(++m_count)),
                                                {commissionfixture::Fixture, commissionfixture::Runs}));
        ScriptedUi ui;
        auto &f = get<frmCommission>();
        f.show();
        f.lbl1001_Click();
        QVERIFY(f.fraReprint->isVisible() && !f.fraNew->isVisible());
        QCOMPARE(f.cmdPrint->text(), QStringLiteral("&Find"));

        QTest::keyClicks(f.txtControlNum.get(), QStringLiteral("00a0 0000009"));
        QCOMPARE(f.txtControlNum->text(), QStringLiteral("0000000009")); // letters and blanks are swallowed
        QTest::keyClick(f.txtControlNum.get(), Qt::Key_Return);
        QCOMPARE(ui.texts(), QStringList{"Control No. does not exist."});
        QCOMPARE(f.lblDateRange->text(), QString());
        QCOMPARE(f.cmdPrint->text(), QStringLiteral("&Find"));
        QVERIFY(f.txtControlNum->isEnabled());

        ui.clear();
        // Typed short, the number is padded as the runs are numbered.
        setText(f.txtControlNum, QString());
        QTest::keyClicks(f.txtControlNum.get(), QStringLiteral("1"));
        QCOMPARE(f.txtControlNum->text(), QStringLiteral("1"));
        f.cmdPrint->click();
        QCOMPARE(ui.texts(), QStringList{});
        QCOMPARE(f.txtControlNum->text(), QStringLiteral("0000000001"));
        QCOMPARE(f.lblIssueDate->text(), QStringLiteral("04/02/2024"));
        QCOMPARE(f.lblIssueTime->text(), QStringLiteral("09:15 am"));
        QCOMPARE(f.lblDepartment->text(), QStringLiteral("X-RAY"));
        QCOMPARE(f.lblDateRange->text(), QStringLiteral("03/01/2024 - 03/31/2024"));
        QCOMPARE(f.cmdPrint->text(), QStringLiteral("&Reprint"));
        QVERIFY(!f.txtControlNum->isEnabled());

        for (int time = 0; time < 2; ++time) { // twice: the run is read again each time
            const Printed p = commissionfixture::printedBy([&f] { f.cmdPrint->click(); });
            QCOMPARE(p.caption, QStringLiteral("Commission Report"));
            QCOMPARE(p.values, (QStringList{"04/02/2024", "09:15 am", "03/01/2024 - 03/31/2024", "X-RAY COMMISSION REPORT",
                                            "0000000001"}));
            QCOMPARE(p.csv, golden(QStringLiteral("commission.csv")));
        }
        f.cmdCancel->click(); // Reprint state: emptied, still this page
        QVERIFY(f.fraReprint->isVisible());
        QCOMPARE(f.cmdPrint->text(), QStringLiteral("&Find"));
        QCOMPARE(f.txtControlNum->text(), QString());
        QCOMPARE(f.lblIssueDate->text(), QString());
        f.cmdCancel->click(); // Find state: back to the New page
        QVERIFY(f.fraNew->isVisible() && !f.fraReprint->isVisible());
    }

    // The Unpaid page and "Exams W/O Commission" print their golden files.
    void unpaidAndExamsReports()
    {
        cleanup();
        QVERIFY(commissionfixture::openHospital(m_dir.filePath(QStringLiteral("u%1.db").arg(++m_count)),
                                                {commissionfixture::Fixture, commissionfixture::Runs}));
        auto &f = get<frmCommission>();
        f.show();
        f.lbl1002_Click();
        QVERIFY(f.fraUnpaid->isVisible());
        setListIndex(f.Combo2, 0);
        f.DTPicker3->setDate(QDate(2024, 3, 1));
        f.DTPicker4->setDate(QDate(2024, 3, 31));
        Printed p = commissionfixture::printedBy([&f] { f.cmdLook->click(); });
        QCOMPARE(p.caption, QStringLiteral("Commission (Unpaid) Report"));
        QCOMPARE(p.values, (QStringList{"03/01/2024 - 03/31/2024", "X-RAY COMMISSION (UNPAID) REPORT", "XR", "03/01/2024",
                                        "03/31/2024"}));
        QCOMPARE(p.csv, golden(QStringLiteral("commissionunpaid.csv")));

        f.lbl1000_Click();
        p = commissionfixture::printedBy([&f] { f.cmdExams->click(); });
        QCOMPARE(p.caption, QStringLiteral("Exams Without Commission"));
        QCOMPARE(p.values, QStringList{});
        QCOMPARE(p.csv, golden(QStringLiteral("examswithoutcommission.csv")));
    }
};

QTEST_MAIN(TestCommissionWindow)
#include "test_commission_window.moc"
