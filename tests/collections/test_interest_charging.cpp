// Interest on an account's unpaid bills: the formula against hand-computed
// cases, the staging and the list the server gives, and the two windows
// driven by their controls: the rate and account checks, the marked rows
// charged in one transaction with the exact values listed, once.
#include "tests/collections/RefundFixture.h"
#include "tests/support/TestLooks.h"
#include "tests/support/LastReport.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "collections/CollectionForms.h"
#include "collections/frmInterest.h"
#include "collections/frmUnpaidBill.h"
#include "lookup/ctlGrid.h"
#include "platform/components/picker/PickList.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "server/procs/collections/InterestCharge.h"

#include <QApplication>
#include <QPushButton>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::LastReport;

using namespace forms;
using refundfixture::sent;

namespace {

const QString NoRate = QStringLiteral("Please enter the Interest Rate.");
const QString NoAccount = QStringLiteral("Please enter the Company Account to be generated.");

} // namespace

class TestInterestCharging : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int count = 0;
    QDate today;

    db::Connection &conn() { return SharedConnection(); }

    // "IDNum amount" of every interest line, in posting order.
    QStringList interestLines()
    {
        QStringList out;
        db::Recordset rs = testsupport::query(conn(), QStringLiteral(
            "select IDNum, Amount, RefNum from Billing..tbbilldailybill where RevenueID = 'IN' and RefNum <> 'INTOLD' "
            "order by LineID"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("IDNum")) + QLatin1Char(' ')
                    + Currency::fromVariant(rs.value(QStringLiteral("Amount"))).toText(2) + QLatin1Char(' ')
                    + rs.text(QStringLiteral("RefNum"));
        return out;
    }

    // The list as the interest window shows it: "IDNum balance interest".
    static QStringList listed(frmInterest &f)
    {
        QStringList out;
        ctlGrid *g = f.grdCharges;
        for (int r = 1; r < g->Rows(); ++r)
            out << QStringList{g->GetText(r, 2), g->GetText(r, 4), g->GetText(r, 5)}.join(QLatin1Char(' ')).trimmed();
        return out;
    }

    frmUnpaidBill &openSelection(const QString &account, const QString &rate)
    {
        auto &f = get<frmUnpaidBill>();
        f.show();
        setText(f.txtAccount(0), account);
        if (!account.trimmed().isEmpty()) {
            bool cancel = false;
            f.txtAccount_Validate(0, cancel);
        }
        setText(f.txtRate, rate);
        f.dtpStartDate->setDate(today.addDays(-100));
        f.dtpEndDate->setDate(today);
        return f;
    }

    // The interest window, handled by ACT while it is open; it must close it.
    void runInterest(ModalScript &modal, const QString &rate, std::function<void(frmInterest &)> act)
    {
        modal.on(QStringLiteral("frmInterest"), [act](Form &w) {
            act(static_cast<frmInterest &>(w));
            if (w.isLoaded())
                w.unload();
        });
        openSelection(QStringLiteral("C001"), rate).optOptions_Click(0);
    }

    static void mark(frmInterest &f, const QStringList &ids)
    {
        ctlGrid *g = f.grdCharges;
        for (int r = 1; r < g->Rows(); ++r)
            if (ids.contains(g->GetText(r, 2)))
                g->SetText(r, 6, QStringLiteral("Y"));
    }

private slots:
    void initTestCase() { registerRefundInterestForms(); }

    void init()
    {
        resetForms();
        today = QDate::currentDate();
        QVERIFY(refundfixture::openHospital(dir.filePath(QStringLiteral("i%1.db").arg(++count))));
        ClientName.clear();
    }

    void cleanup() { refundfixture::closeHospital(); }

    // --- the formula -----------------------------------------------------------

    void formula_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("interest");
        // balance x rate / 100 x days / 365, to the cent, ties to even.
        QTest::newRow("a month at 12%") << "10000" << "12" << 30 << "98.63";         // 98.6301
        QTest::newRow("exact cents") << "1000" << "36.5" << 1 << "1.00";
        QTest::newRow("a year at 2.5%") << "5000" << "2.5" << 365 << "125.00";
        QTest::newRow("tie down to even") << "36.50" << "1" << 5 << "0.00";          // 0.005
        QTest::newRow("tie up to even") << "109.50" << "1" << 5 << "0.02";           // 0.015
        QTest::newRow("tie stays even") << "182.50" << "1" << 5 << "0.02";           // 0.025
        QTest::newRow("just above a tie") << "182.51" << "1" << 5 << "0.03";         // 0.0250014
        QTest::newRow("leap year span") << "3749.50" << "12" << 537 << "661.97";     // 661.9665
        QTest::newRow("less than a cent") << "0.01" << "1" << 1 << "0.00";
        QTest::newRow("large account") << "999999999.99" << "24" << 3650 << "2399999999.98";
        QTest::newRow("credit balance") << "-100" << "12" << 30 << "0.00";
        QTest::newRow("no rate") << "100" << "0" << 30 << "0.00";
        QTest::newRow("negative rate") << "100" << "-5" << 30 << "0.00";
        QTest::newRow("not yet due") << "100" << "12" << 0 << "0.00";
    }
    void formula()
    {
        QFETCH(QString, balance);
        QFETCH(QString, rate);
        QFETCH(int, days);
        QFETCH(QString, interest);
        const auto got = srv::collections::simpleInterest(Currency::parse(balance).raw(), Currency::parse(rate).raw(), days);
        QCOMPARE(Currency::fromRaw(got.raw()).toText(2), interest);
        QCOMPARE(got % 100, 0); // whole cents
    }

    void daysPast_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("asOf");
        QTest::addColumn<int>("days");
        QTest::newRow("leap day counts") << QDate(2024, 2, 1) << QDate(2024, 3, 1) << 29;
        QTest::newRow("same day") << QDate(2024, 2, 1) << QDate(2024, 2, 1) << 0;
        QTest::newRow("not yet due") << QDate(2024, 2, 10) << QDate(2024, 2, 1) << 0;
        QTest::newRow("no date") << QDate() << QDate(2024, 2, 1) << 0;
    }
    void daysPast()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, asOf);
        QFETCH(int, days);
        QCOMPARE(srv::collections::daysPast(from, asOf), qint64(days));
    }

    // --- the rate and the account --------------------------------------------

    void leadingRate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rate");
        QTest::newRow("percent sign after") << "2.5%" << "2.5";
        QTest::newRow("plain") << "12" << "12";
        QTest::newRow("percent sign first") << "%2" << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("negative") << "-1.5" << "-1.5";
        QTest::newRow("grouped stops at the comma") << "1,5" << "1";
    }
    void leadingRate()
    {
        QFETCH(QString, text);
        QFETCH(QString, rate);
        QCOMPARE(frmUnpaidBill::LeadingNumber(text).toString(), rate);
    }

    void okRefusesMissingValues_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("message");
        QTest::newRow("no rate") << "C001" << "" << NoRate;
        QTest::newRow("rate after the sign") << "C001" << "%12" << NoRate;
        QTest::newRow("no account") << "  " << "12" << NoAccount;
    }
    void okRefusesMissingValues()
    {
        QFETCH(QString, account);
        QFETCH(QString, rate);
        QFETCH(QString, message);
        ScriptedUi ui;
        ModalScript modal;
        auto &f = openSelection(account, rate);
        conn().clearCommandLog();
        f.optOptions_Click(0);
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.last().title, QStringLiteral("IMPORTANT"));
        QVERIFY(sent(QStringLiteral("Billing..ZEVA_InsertUnpaidBills")).isEmpty());
        QVERIFY(modal.shown().isEmpty());
    }

    // A discharge period that ends before it starts is refused with a
    // message naming both dates, the focus goes back to the end date and
    // nothing is staged; a one-day period (start = end) goes through.
    void periodEndingBeforeItStartsIsRefused_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("end"); // typed into the end date, as the clerk does
        QTest::addColumn<bool>("refused");
        QTest::newRow("a day before the start") << QDate(2024, 2, 1) << "01/31/2024" << true;
        QTest::newRow("a year before the start") << QDate(2024, 2, 1) << "02/01/2023" << true;
        QTest::newRow("one-day period") << QDate(2024, 2, 1) << "02/01/2024" << false;
    }

    void periodEndingBeforeItStartsIsRefused()
    {
        QFETCH(QDate, start);
        QFETCH(QString, end);
        QFETCH(bool, refused);
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmInterest"), [](Form &w) { w.unload(); });
        auto &f = openSelection(QStringLiteral("C001"), QStringLiteral("12"));
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        auto *startBox = f.ctl<QDateEdit>(QStringLiteral("dtpStartDate"));
        auto *endBox = f.ctl<QDateEdit>(QStringLiteral("dtpEndDate"));
        startBox->setDate(start);
        endBox->setFocus();
        for (QChar c : end)
            QTest::keyClick(f.window()->windowHandle(), c.toLatin1());
        conn().clearCommandLog();
        f.ctl<QPushButton>(QStringLiteral("optOptions_0"))->setFocus();
        f.ctl<QPushButton>(QStringLiteral("optOptions_0"))->click();
        if (!refused) {
            QVERIFY(ui.messages().isEmpty());
            QCOMPARE(sent(QStringLiteral("Billing..ZEVA_InsertUnpaidBills")).size(), 1);
            QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmInterest")});
            return;
        }
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("The discharge period ends (%1) before it starts (%2). "
                                                        "Please correct the dates.")
                                             .arg(end, start.toString(QStringLiteral("MM/dd/yyyy")))});
        QCOMPARE(ui.last().title, QStringLiteral("IMPORTANT"));
        QVERIFY(sent(QStringLiteral("Billing..ZEVA_InsertUnpaidBills")).isEmpty());
        QVERIFY(modal.shown().isEmpty());
        QVERIFY(f.isShown());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(endBox));
        f.unload();
    }

    // Esc closes the selection and the interest list without staging or
    // charging anything; the selection closes with the list, as after any
    // close of the list.
    void escClosesBothWindows()
    {
        ScriptedUi ui;
        auto &f = openSelection(QStringLiteral("C001"), QStringLiteral("12"));
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        conn().clearCommandLog();
        f.ctl<QLineEdit>(QStringLiteral("txtRate"))->setFocus();
        QTest::keyClick(f.window()->windowHandle(), Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
        QVERIFY(sent(QStringLiteral("Billing..ZEVA_InsertUnpaidBills")).isEmpty());

        ModalScript modal;
        bool listClosed = false;
        int listedRows = 0;
        modal.on(QStringLiteral("frmInterest"), [&](Form &w) {
            auto &list = static_cast<frmInterest &>(w);
            listedRows = listed(list).size();
            list.ctl<ctlGrid>(QStringLiteral("grdCharges"))->setFocus();
            mark(list, {QStringLiteral("6001")});
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list.window(), Qt::Key_Escape);
            listClosed = !list.isLoaded();
        });
        openSelection(QStringLiteral("C001"), QStringLiteral("12")).optOptions_Click(0);
        QVERIFY(listedRows > 0);
        QVERIFY(listClosed);
        QVERIFY(!get<frmUnpaidBill>().isLoaded());
        QCOMPARE(interestLines(), QStringList());
    }

    void accountCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("personal") << "PERSONAL" << "PERSONAL" << "PERSONAL" << false;
        QTest::newRow("digits as typed") << "12345" << "12345" << "PERSONAL ACCOUNTS" << false;
        QTest::newRow("company code") << "C001" << "C001" << "ACME CORPORATION" << false;
        // Lower case is not the code: the company picker finds the account.
        QTest::newRow("lower case goes to the picker") << "personal" << "PERSONAL" << "PERSONAL" << false;
        QTest::newRow("unknown code") << "ZZZ" << "" << "" << true;
    }
    void accountCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, refused);
        ScriptedUi ui;
        auto &f = get<frmUnpaidBill>();
        f.show();
        // Leaving the box, then "...": the same check, and the button's browse
        // flag ends with it so the next window's check looks up its own text.
        for (const bool find : {false, true}) {
            ui.clear();
            setText(f.txtAccount(0), typed);
            bool cancel = false;
            if (find)
                f.cmdFind->click();
            else
                f.txtAccount_Validate(0, cancel);
            QVERIFY(!BrowseLookup);
            if (!find)
                QCOMPARE(cancel, refused);
            QCOMPARE(Text(f.txtAccount(0)), code);
            QCOMPARE(Text(f.txtAccount(1)), name);
            QCOMPARE(ui.texts(), refused ? QStringList{QStringLiteral("Account Code does not exist...")} : QStringList{});
        }
    }

    // --- the list ------------------------------------------------------------

    // The staging sends the account, the user second and the whole last day;
    // the list holds C001's open bills of the period with their interest.
    void listShowsTheInterest()
    {
        ScriptedUi ui;
        ModalScript modal;
        QStringList rows;
        QString account, end;
        Currency rate;
        conn().clearCommandLog();
        runInterest(modal, QStringLiteral("12"), [&](frmInterest &f) {
            rows = listed(f);
            account = f.AccountNum;
            end = f.EndDate;
            rate = f.Interest;
        });
        const QString fmt = QStringLiteral("MM/dd/yyyy");
        QCOMPARE(sent(QStringLiteral("Billing..ZEVA_InsertUnpaidBills")),
                 QStringList{QStringLiteral("Billing..ZEVA_InsertUnpaidBills 'C001', '1001', '%1', '%2 23:59:59.99'")
                                 .arg(today.addDays(-100).toString(fmt), today.toString(fmt))});
        QCOMPARE(sent(QStringLiteral("BILLING..ZEVA_LoadUnpaidBills")),
                 QStringList{QStringLiteral("BILLING..ZEVA_LoadUnpaidBills '1001', 12")});
        // 6001: 10,000 x 12% x 30/365; 6002: 1,000 for 55 days from discharge;
        // 6003: 4,975 (the 25.00 charged left out) for the 10 days since; 6007 not yet due.
        QCOMPARE(rows, (QStringList{"6001 10,000.00 98.63", "6002 1,000.00 18.08", "6003 5,000.00 16.36",
                                    "6007 700.00 0.00"}));
        QCOMPARE(account, QStringLiteral("C001"));
        QCOMPARE(end, today.toString(fmt));
        QCOMPARE(rate.toString(), QStringLiteral("12"));
        // The selection closes with the list.
        QVERIFY(!get<frmUnpaidBill>().isLoaded());
        // Another user's staged bill is left alone.
        QCOMPARE(conn().execute("select count(*) from Billing..tbZevaWorkUnpaidBills where EmployeeID = '2002'")
                     .value(0)
                     .toInt(),
                 1);
    }

    // --- charging ------------------------------------------------------------

    // The marked rows are charged with the exact interest listed, under
    // "INT" + the posting date; each moves the visit's balance by its interest;
    // a second run the same day finds nothing left to charge.
    void chargesMarkedRowsOnce()
    {
        ScriptedUi ui;
        ModalScript modal;
        const auto before1 = testsupport::ledgerFigures(QStringLiteral("6001"));
        const auto before3 = testsupport::ledgerFigures(QStringLiteral("6003"));
        conn().clearCommandLog();
        runInterest(modal, QStringLiteral("12"), [&](frmInterest &f) {
            mark(f, {QStringLiteral("6001"), QStringLiteral("6003"), QStringLiteral("6007")});
            f.grdCharges->SetText(2, 6, QStringLiteral("YES")); // 6002: not a mark
            f.fltAssess_Click();
        });
        const QString ref = QStringLiteral("INT") + today.toString(QStringLiteral("yyyyMMdd"));
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Data was successfully saved.")});
        QCOMPARE(interestLines(), (QStringList{"6001 98.63 " + ref, "6003 16.36 " + ref}));
        const QString date = today.toString(QStringLiteral("MM/dd/yyyy"));
        QCOMPARE(sent(QStringLiteral("BILLING..ZEVA_ChargeInterestUnpaid")),
                 (QStringList{QStringLiteral("BILLING..ZEVA_ChargeInterestUnpaid '000202', '6001' , 98.63, '1001', '%1', 12, 10000").arg(date),
                              QStringLiteral("BILLING..ZEVA_ChargeInterestUnpaid '000202', '6003' , 16.36, '1001', '%1', 12, 5000").arg(date)}));
        QCOMPARE(testsupport::ledgerFigures(QStringLiteral("6001")).balance() - before1.balance(), Currency::parse("98.63"));
        QCOMPARE(testsupport::ledgerFigures(QStringLiteral("6003")).balance() - before3.balance(), Currency::parse("16.36"));
        QCOMPARE(Currency::fromVariant(
                     conn().execute("select Balance from Billing..tbZevaMaster where IDNum = '6001'").value(0)),
                 Currency::parse("10098.63"));

        // Again today: the interest now counts from today's charge.
        ui.clear();
        QStringList again;
        runInterest(modal, QStringLiteral("12"), [&](frmInterest &f) {
            again = listed(f);
            mark(f, {QStringLiteral("6001"), QStringLiteral("6003")});
            f.fltAssess_Click();
        });
        QCOMPARE(again.first(), QStringLiteral("6001 10,098.63 0.00"));
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("No patient is marked \"Y\" with an interest to charge. "
                                                        "Nothing was posted.")});
        QCOMPARE(interestLines().size(), 2);
    }

    // The server takes only what the list gives: a changed interest, or a
    // second posting of the same day, is refused.
    void serverRefusesOtherFigures()
    {
        conn().execute(db::HandWritten(QStringLiteral("Billing..ZEVA_InsertUnpaidBills 'C001', '1001', '%1', '%2 23:59:59.99'")
                           .arg(today.addDays(-100).toString(QStringLiteral("MM/dd/yyyy")),
                                today.toString(QStringLiteral("MM/dd/yyyy")))));
        const QString date = today.toString(QStringLiteral("MM/dd/yyyy"));
        auto charge = [&](const QString &interest, const QString &balance) {
            conn().execute(db::HandWritten(QStringLiteral("BILLING..ZEVA_ChargeInterestUnpaid '000202', '6001' , %1, '1001', '%2', 12, %3")
                               .arg(interest, date, balance)));
        };
        QVERIFY_THROWS_EXCEPTION(std::exception, charge(QStringLiteral("98.64"), QStringLiteral("10000")));
        QVERIFY_THROWS_EXCEPTION(std::exception, charge(QStringLiteral("98.63"), QStringLiteral("10000.01")));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 conn().execute(db::HandWritten(QStringLiteral("BILLING..ZEVA_ChargeInterestUnpaid '000202', '6001' , "
                                                               "98.63, '2003', '%1', 12, 10000").arg(date))));
        charge(QStringLiteral("98.63"), QStringLiteral("10000"));
        QVERIFY_THROWS_EXCEPTION(std::exception, charge(QStringLiteral("98.63"), QStringLiteral("10000")));
        QCOMPARE(interestLines().size(), 1);
    }

    // The period is whole days: a discharge in the last milliseconds of the
    // end day is staged, one at the next midnight is not.
    void endDayIsWhole_data()
    {
        QTest::addColumn<QString>("discharged");
        QTest::addColumn<bool>("staged");
        QTest::newRow("23:59:59.995 of the end day") << "23:59:59.995" << true;
        QTest::newRow("23:59:59.999 of the end day") << "23:59:59.999" << true;
        QTest::newRow("next midnight") << "next" << false;
    }
    void endDayIsWhole()
    {
        QFETCH(QString, discharged);
        QFETCH(bool, staged);
        const QDate end = today.addDays(-10);
        const QString stamp = discharged == QLatin1String("next")
                                  ? end.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00.000"))
                                  : end.toString(QStringLiteral("yyyy-MM-dd ")) + discharged;
        for (const QString &sql :
             {QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, dcrdate) values ('6009', "
                             "'000202', 'C001', '%1')").arg(stamp),
              QStringLiteral("insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, DueDate) "
                             "values ('6009', '000202', 'I', 'C001', '%1', '%1')").arg(stamp),
              QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, "
                             "AccountNum, TransDate) values ('6009', '000202', 'C6009', 'RM', 500, 'D', 'H', 'C001', '%1')")
                  .arg(end.addDays(-2).toString(QStringLiteral("yyyy-MM-dd")))})
            conn().execute(db::HandWritten(sql));
        conn().execute(db::HandWritten(QStringLiteral("Billing..ZEVA_InsertUnpaidBills 'C001', '1001', '%1', '%2 23:59:59.99'")
                           .arg(end.addDays(-5).toString(QStringLiteral("MM/dd/yyyy")),
                                end.toString(QStringLiteral("MM/dd/yyyy")))));
        QCOMPARE(!listedAt12(QStringLiteral("6009")).isEmpty(), staged);
    }

    // --- how far interest was charged ------------------------------------------

    // Visit 6008 of C001: 106,639.00 open, due 26 days ago.
    void addVisit6008()
    {
        auto d = [this](int back) { return today.addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); };
        for (const QString &sql :
             {QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, dcrdate) values ('6008', "
                             "'000202', 'C001', '%1')").arg(d(30)),
              QStringLiteral("insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, DueDate) "
                             "values ('6008', '000202', 'I', 'C001', '%1', '%2')").arg(d(30), d(26)),
              QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, "
                             "AccountNum, TransDate) values ('6008', '000202', 'C6008', 'RM', 106639, 'D', 'H', 'C001', '%1')")
                  .arg(d(32))})
            conn().execute(db::HandWritten(sql));
    }
    // An 'IN' line of AMOUNT under REF, dated DAYSBACK days ago.
    void addInterestLine(const QString &ref, int daysBack, const QString &amount)
    {
        testsupport::query(conn(), QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, "
                                      "LGRP, AccountNum, TransDate) values ('6008', '000202', '%1', 'IN', %2, 'D', 'I', "
                                      "'C001', '%3')")
                           .arg(ref, amount, today.addDays(-daysBack).toString(QStringLiteral("yyyy-MM-dd"))));
    }
    // What a run staged THROUGHBACK days ago recorded for its charge under REF.
    void addChargeRecord(const QString &ref, int throughBack)
    {
        conn().execute(db::HandWritten(QStringLiteral("insert into Billing..tbZevaInterestCharged (IDNum, RefNum, ChargedThrough) "
                                      "values ('6008', '%1', '%2')")
                           .arg(ref, today.addDays(-throughBack).toString(QStringLiteral("yyyy-MM-dd")))));
    }
    void stage()
    {
        conn().execute(db::HandWritten(QStringLiteral("Billing..ZEVA_InsertUnpaidBills 'C001', '1001', '%1', '%2 23:59:59.99'")
                           .arg(today.addDays(-100).toString(QStringLiteral("MM/dd/yyyy")),
                                today.toString(QStringLiteral("MM/dd/yyyy")))));
    }
    // "balance interest" of a staged visit at 12 %.
    QString listedAt12(const QString &id)
    {
        db::Recordset rs = conn().execute("BILLING..ZEVA_LoadUnpaidBills '1001', 12");
        for (; !rs.eof(); rs.moveNext())
            if (rs.text(QStringLiteral("IDNum")) == id)
                return Currency::fromVariant(rs.value(QStringLiteral("Amount"))).toText(2) + QLatin1Char(' ')
                       + Currency::fromVariant(rs.value(QStringLiteral("Interest"))).toText(2);
        return QString();
    }
    // Charges 6008 at 12 % with the posting date DAYSBACK days ago; the
    // server's refusal, or "" when it posted.
    QString charge6008(const QString &interest, const QString &balance, int daysBack)
    {
        try {
            conn().execute(db::HandWritten(QStringLiteral("BILLING..ZEVA_ChargeInterestUnpaid '000202', '6008' , %1, '1001', '%2', 12, %3")
                               .arg(interest, today.addDays(-daysBack).toString(QStringLiteral("MM/dd/yyyy")), balance)));
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    QString ref(int daysBack) { return QStringLiteral("INT") + today.addDays(-daysBack).toString(QStringLiteral("yyyyMMdd")); }

    // A clerk charges the 26 days past due but dates the line 24 days back;
    // staged again, the bill has nothing left to charge: those days are paid
    // for, whatever date the line carries.
    void backdatedChargeIsNotChargedAgain()
    {
        addVisit6008();
        stage();
        // 106,639.00 x 12 % x 26 / 365 = 911.544...
        QCOMPARE(listedAt12(QStringLiteral("6008")), QStringLiteral("106639.00 911.54"));
        QCOMPARE(charge6008(QStringLiteral("911.54"), QStringLiteral("106639"), 24), QString());
        QCOMPARE(interestLines(), QStringList{QStringLiteral("6008 911.54 ") + ref(24)});
        stage();
        // Not the 24 days from the line's date again (841.43).
        QCOMPARE(listedAt12(QStringLiteral("6008")), QStringLiteral("107550.54 0.00"));
        QVERIFY(!charge6008(QStringLiteral("841.43"), QStringLiteral("107550.54"), 0).isEmpty());
        QCOMPARE(interestLines().size(), 1);
        // The charge says which days it covered: from the due date to the staging day.
        db::Recordset rec = conn().execute("select ChargedFrom, ChargedThrough, Interest from Billing..tbZevaInterestCharged where IDNum = '6008'");
        QVERIFY(!rec.eof());
        QCOMPARE(rec.value(0).toDate(), today.addDays(-26));
        QCOMPARE(rec.value(1).toDate(), today);
        QCOMPARE(Currency::fromVariant(rec.value(2)), Currency::parse("911.54"));
    }

    // Where the next run starts, by what the visit was charged before (days
    // counted back from today; base 106,639.00 at 12 %, so a day is
    // 106,639.00 x 0.12 / 365 = 35.0594...).
    void interestStartsWhereTheLastChargeEnded_data()
    {
        QTest::addColumn<int>("lineBack");    // the earlier charge's line; -1: none
        QTest::addColumn<int>("throughBack"); // how far it was recorded; -1: not recorded
        QTest::addColumn<bool>("takenBack");  // its line cancelled under its reference
        QTest::addColumn<QString>("interest");
        QTest::newRow("never charged: 26 days from the due date") << -1 << -1 << false << "911.54";
        // Posted 24 days back by a run staged 20 days back: 20 days (701.188).
        QTest::newRow("backdated line, run 20 days ago") << 24 << 20 << false << "701.19";
        // Posted after its run's day: still 20 days, not 18 (631.07).
        QTest::newRow("line dated after its run") << 18 << 20 << false << "701.19";
        // Charged before charges were recorded: from the line's date, 24 days (841.425...).
        QTest::newRow("unrecorded older charge") << 24 << -1 << false << "841.43";
        // A charge taken back covered no day: from the due date again.
        QTest::newRow("charge taken back") << 24 << 20 << true << "911.54";
    }
    void interestStartsWhereTheLastChargeEnded()
    {
        QFETCH(int, lineBack);
        QFETCH(int, throughBack);
        QFETCH(bool, takenBack);
        QFETCH(QString, interest);
        addVisit6008();
        const QString earlier = QStringLiteral("INTEARLIER");
        if (lineBack >= 0)
            addInterestLine(earlier, lineBack, QStringLiteral("100"));
        if (takenBack)
            addInterestLine(earlier, lineBack - 1, QStringLiteral("-100"));
        if (throughBack >= 0)
            addChargeRecord(earlier, throughBack);
        stage();
        const QString balance = lineBack >= 0 && !takenBack ? QStringLiteral("106739.00") : QStringLiteral("106639.00");
        QCOMPARE(listedAt12(QStringLiteral("6008")), balance + QLatin1Char(' ') + interest);
    }

    // The posting date may be earlier than today, never later: a line dated
    // ahead would hold the visit's interest back until that day came.
    void postingDateAfterTodayIsRefused_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("posted");
        QTest::newRow("tomorrow") << -1 << false;
        QTest::newRow("a month ahead") << -30 << false;
        QTest::newRow("today") << 0 << true;
        QTest::newRow("yesterday") << 1 << true;
    }
    void postingDateAfterTodayIsRefused()
    {
        QFETCH(int, daysBack);
        QFETCH(bool, posted);
        addVisit6008();
        stage();
        const QString refusal = charge6008(QStringLiteral("911.54"), QStringLiteral("106639"), daysBack);
        if (posted) {
            QCOMPARE(refusal, QString());
            QCOMPARE(interestLines(), QStringList{QStringLiteral("6008 911.54 ") + ref(daysBack)});
            return;
        }
        QVERIFY2(refusal.contains(QStringLiteral("the posting date %1 is after today (%2)")
                                      .arg(today.addDays(-daysBack).toString(QStringLiteral("MM/dd/yyyy")),
                                           today.toString(QStringLiteral("MM/dd/yyyy")))),
                 qPrintable(refusal));
        QVERIFY(interestLines().isEmpty());
        QCOMPARE(conn().execute("select count(*) from Billing..tbZevaInterestCharged").value(0).toInt(), 0);
    }

    // Interest charged through 10 days ago: today's run covers the 10 days
    // since (106,639.00 x 12 % x 10 / 365 = 350.593..., 350.59). Its line is
    // dated no earlier than the first of those days (9 days back), else an
    // aging of a day before would show interest nothing was owed for; and a
    // date far from today and the visit (a slip of the year) is refused.
    void postingDateWithinTheDaysCharged_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<QString>("fixed"); // a posting date of its own, "" for DAYSBACK
        QTest::addColumn<QString>("refusal"); // "" when posted; %1 the date sent, %2 the first day covered
        QTest::newRow("before the days it covers") << 29 << "" << "the posting date %1 is before %2, the first day this "
                                                                 "interest covers";
        QTest::newRow("the day it was charged through") << 10 << "" << "the posting date %1 is before %2";
        QTest::newRow("the first day it covers") << 9 << "" << "";
        QTest::newRow("today") << 0 << "" << "";
        QTest::newRow("01/01/1753") << 0 << "01/01/1753"
                                    << "the posting date %1 is outside the dates that can be posted to";
    }
    void postingDateWithinTheDaysCharged()
    {
        QFETCH(int, daysBack);
        QFETCH(QString, fixed);
        QFETCH(QString, refusal);
        addVisit6008();
        addInterestLine(QStringLiteral("INTEARLIER"), 10, QStringLiteral("100"));
        addChargeRecord(QStringLiteral("INTEARLIER"), 10);
        stage();
        QCOMPARE(listedAt12(QStringLiteral("6008")), QStringLiteral("106739.00 350.59"));
        const QString mdy = QStringLiteral("MM/dd/yyyy");
        const QString date = fixed.isEmpty() ? today.addDays(-daysBack).toString(mdy) : fixed;
        QString got;
        try {
            conn().execute(db::HandWritten(QStringLiteral("BILLING..ZEVA_ChargeInterestUnpaid '000202', '6008' , 350.59, '1001', '%1', "
                                          "12, 106739")
                               .arg(date)));
        } catch (const std::exception &e) {
            got = QString::fromUtf8(e.what());
        }
        if (refusal.isEmpty()) {
            QCOMPARE(got, QString());
            QCOMPARE(interestLines().size(), 2);
            return;
        }
        const QString expected = refusal.arg(date, today.addDays(-9).toString(mdy));
        QVERIFY2(got.contains(expected), qPrintable(got + QStringLiteral(" / ") + expected));
        QCOMPARE(interestLines(), QStringList{QStringLiteral("6008 100.00 INTEARLIER")});
    }

    // A visit discharged ten years and 30 days ago (due 4 days later) owes
    // 1,000.00: today's run charges the 3,676 days since its due date,
    // 1,000.00 x 12 % x 3,676 / 365 = 441,120 / 365 = 1,208.5479...,
    // 1,208.55. The posting window reaches ten years before the visit's own
    // dates, so the first day the charge covers (3,675 days back, before
    // ten years from today) may be posted to, as may today.
    void visitTenYearsBack_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::newRow("the first day it covers, past ten years from today") << 3675;
        QTest::newRow("today") << 0;
    }
    void visitTenYearsBack()
    {
        QFETCH(int, daysBack);
        auto d = [this](int back) { return today.addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); };
        for (const QString &sql :
             {QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, dcrdate) values ('6010', "
                             "'000202', 'C001', '%1')").arg(d(3680)),
              QStringLiteral("insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, DueDate) "
                             "values ('6010', '000202', 'I', 'C001', '%1', '%2')").arg(d(3680), d(3676)),
              QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, "
                             "AccountNum, TransDate) values ('6010', '000202', 'C6010', 'RM', 1000, 'D', 'H', 'C001', '%1')")
                  .arg(d(3681))})
            conn().execute(db::HandWritten(sql));
        conn().execute(db::HandWritten(QStringLiteral("Billing..ZEVA_InsertUnpaidBills 'C001', '1001', '%1', '%2 23:59:59.99'")
                           .arg(today.addDays(-3700).toString(QStringLiteral("MM/dd/yyyy")),
                                today.toString(QStringLiteral("MM/dd/yyyy")))));
        QCOMPARE(listedAt12(QStringLiteral("6010")), QStringLiteral("1000.00 1208.55"));
        const QString date = today.addDays(-daysBack).toString(QStringLiteral("MM/dd/yyyy"));
        QString got;
        try {
            conn().execute(db::HandWritten(QStringLiteral("BILLING..ZEVA_ChargeInterestUnpaid '000202', '6010' , 1208.55, '1001', '%1', "
                                          "12, 1000")
                               .arg(date)));
        } catch (const std::exception &e) {
            got = QString::fromUtf8(e.what());
        }
        QCOMPARE(got, QString());
        QVERIFY(interestLines().contains(QStringLiteral("6010 1208.55 INT") + today.addDays(-daysBack).toString(QStringLiteral("yyyyMMdd"))));
    }

    // A run staged 20 days ago charged 6008 under a posting date 24 days
    // back; today's run has 20 new days to charge (701.19), but not under
    // that same date again: one charge per visit and posting date.
    void secondChargeOnTheSameDateIsRefused()
    {
        addVisit6008();
        addInterestLine(ref(24), 24, QStringLiteral("100"));
        addChargeRecord(ref(24), 20);
        stage();
        QCOMPARE(listedAt12(QStringLiteral("6008")), QStringLiteral("106739.00 701.19"));
        const QString refusal = charge6008(QStringLiteral("701.19"), QStringLiteral("106739"), 24);
        QVERIFY2(refusal.contains(QStringLiteral("interest was already charged to admission '6008' on %1")
                                      .arg(today.addDays(-24).toString(QStringLiteral("MM/dd/yyyy")))),
                 qPrintable(refusal));
        QCOMPARE(interestLines(), QStringList{QStringLiteral("6008 100.00 ") + ref(24)});
        QCOMPARE(conn().execute("select count(*) from Billing..tbZevaInterestCharged").value(0).toInt(), 1);
        // Under today's date it goes through.
        QCOMPARE(charge6008(QStringLiteral("701.19"), QStringLiteral("106739"), 0), QString());
        QCOMPARE(interestLines(), (QStringList{QStringLiteral("6008 100.00 ") + ref(24), QStringLiteral("6008 701.19 ") + ref(0)}));
    }

    // Charge entry's correction copy under a charge's reference: the clerk
    // may type what it cancels, all or part of the charge, never more than
    // stands, and a debit there never charges beyond what the run recorded.
    // 6008 is charged today 106,639.00 x 12 % x 26 / 365 = 911.544..., 911.54;
    // then the lines below are sent in turn under that reference (a
    // correction is negative); each row gives what stands after each line
    // (911.54 less what went through) or the refusal's words. A charge that
    // still stands in part holds its days: staged again it has none to
    // charge (0.00 on 106,639.00 plus what stands); taken back whole, its 26
    // days come back (911.54 again).
    void correctionUnderAnInterestCharge_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QStringList>("after"); // what stands, or the refusal's words
        QTest::addColumn<QString>("listed");    // staged again: balance and interest at 12 %
        QTest::newRow("all of it") << QStringList{"-911.54"} << QStringList{"0.00"} << "106639.00 911.54";
        QTest::newRow("a cent of it") << QStringList{"-0.01"} << QStringList{"911.53"} << "107550.53 0.00";
        // 911.54 - 500.00 = 411.54, and then 411.54 - 411.54 = 0.00.
        QTest::newRow("part, then the rest") << QStringList{"-500.00", "-411.54"} << QStringList{"411.54", "0.00"}
                                             << "106639.00 911.54";
        // 911.54 - 911.55 = -0.01.
        QTest::newRow("a cent more than it charged")
            << QStringList{"-911.55"}
            << QStringList{"charged 911.54 and stands at 911.54; a line of -911.55 under it would leave -0.01, less "
                           "than nothing: a correction takes back at most the 911.54 that stands"}
            << "107550.54 0.00";
        // 411.54 left; 411.54 - 411.55 = -0.01.
        QTest::newRow("part, then more than is left")
            << QStringList{"-500.00", "-411.55"}
            << QStringList{"411.54", "stands at 411.54; a line of -411.55 under it would leave -0.01"}
            << "107050.54 0.00";
        // 911.54 + 0.01 = 911.55.
        QTest::newRow("a debit beyond the charge")
            << QStringList{"0.01"}
            << QStringList{"a line of 0.01 under it would leave 911.55, more than was charged"} << "107550.54 0.00";
        QTest::newRow("taken back whole, then posted again by hand")
            << QStringList{"-911.54", "911.54"} << QStringList{"0.00", "911.54"} << "107550.54 0.00";
    }
    void correctionUnderAnInterestCharge()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, after);
        QFETCH(QString, listed);
        addVisit6008();
        stage();
        QCOMPARE(charge6008(QStringLiteral("911.54"), QStringLiteral("106639"), 0), QString());
        const auto stands = [this] {
            return Currency::fromVariant(testsupport::query(conn(), QStringLiteral(
                "select coalesce(sum(NetAmount), 0) from Billing..tbbilldailybill where IDNum = '6008' and LGRP = 'I' "
                "and RefNum = '%1'").arg(ref(0))).value(0)).toText(2);
        };
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            const QString was = stands();
            QString refusal;
            try {
                conn().execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_SaveCharges 'I', '6008', '000202', '%1', 'IN', '', '1', "
                                              "%2, '1001', '', 'D', ''")
                                   .arg(ref(0), amounts.at(i))));
            } catch (const std::exception &e) {
                refusal = QString::fromUtf8(e.what());
            }
            if (refusal.isEmpty()) {
                QCOMPARE(stands(), after.at(i));
            } else {
                QVERIFY2(refusal.contains(QStringLiteral("interest charge '%1' on admission '6008'").arg(ref(0)))
                             && refusal.contains(after.at(i)) && refusal.contains(QStringLiteral("nothing was posted")),
                         qPrintable(refusal));
                QCOMPARE(stands(), was); // nothing written
            }
        }
        stage();
        QCOMPARE(listedAt12(QStringLiteral("6008")), listed);
    }

    // Housekeeping moves a settled visit's lines, its interest lines among
    // them, to the archive; they still charged their days. 6008 was charged
    // 100.00 by a run staged 20 days back (line 24 days back), then paid off
    // 15 days back (106,639.00 + 100.00); a late charge of 1,000.00 today
    // opens it again. Its interest starts where the charge ended, 20 days
    // back, on 1,000.00 less the 100.00 interest already charged:
    // 900.00 x 12 % x 20 / 365 = 5.9178..., 5.92, whether or not the lines
    // moved. (Read from the live lines alone it would start at the due date,
    // 26 days back, on 1,000.00: 8.55.)
    void interestAfterHousekeeping_data()
    {
        QTest::addColumn<QStringList>("housekeeping"); // %1 today, %2 100 days back (MM/dd/yyyy)
        QTest::addColumn<bool>("moved");
        QTest::newRow("nothing moved") << QStringList{} << false;
        QTest::newRow("purging") << QStringList{"Billing..sp_Zeva_Purging '%1'"} << true;
        QTest::newRow("closing transfer")
            << QStringList{"Billing..sp_ZEVA_ComputeCloseInPatients '%1'", "Billing..sp_ZEVA_TransferCloseInPatients '%1'"}
            << true;
        QTest::newRow("transfer of old transactions")
            << QStringList{"Billing..sp_ZEVA_TransferTransactions_InPatient '%2', '%1'",
                           "Billing..sp_ZEVA_TransferTransactions_OutPatient '%2', '%1'"}
            << true;
    }
    void interestAfterHousekeeping()
    {
        QFETCH(QStringList, housekeeping);
        QFETCH(bool, moved);
        addVisit6008();
        addInterestLine(QStringLiteral("INTEARLIER"), 24, QStringLiteral("100"));
        addChargeRecord(QStringLiteral("INTEARLIER"), 20);
        testsupport::query(conn(), QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, "
                                      "DrCr, LGRP, AccountNum, TransDate) values ('6008', '000202', 'OR6008', 'CP', "
                                      "106739, 'C', 'S', 'C001', '%1')")
                           .arg(today.addDays(-15).toString(QStringLiteral("yyyy-MM-dd"))));
        const QString mdy = QStringLiteral("MM/dd/yyyy");
        conn().transaction([&] {
            for (const QString &command : housekeeping)
                conn().execute(db::HandWritten(QString(command)
                                   .replace(QStringLiteral("%1"), today.toString(mdy))
                                   .replace(QStringLiteral("%2"), today.addDays(-100).toString(mdy))));
        });
        const int archived =
            testsupport::query(conn(), QStringLiteral("select count(*) from Billing..tbbilldailybillOld where IDNum = '6008'")).value(0).toInt();
        QCOMPARE(archived, moved ? 3 : 0);
        testsupport::query(conn(), QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, "
                                      "DrCr, LGRP, AccountNum, TransDate) values ('6008', '000202', 'LATE', 'LB', 1000, "
                                      "'D', 'H', 'C001', '%1')")
                           .arg(today.toString(QStringLiteral("yyyy-MM-dd"))));
        stage();
        QCOMPARE(listedAt12(QStringLiteral("6008")), QStringLiteral("1000.00 5.92"));
        // Charged, the new period starts where the first ended: no day twice.
        QCOMPARE(charge6008(QStringLiteral("5.92"), QStringLiteral("1000"), 0), QString());
        db::Recordset rec = conn().execute(db::HandWritten(QStringLiteral(
            "select ChargedFrom, Base from Billing..tbZevaInterestCharged where IDNum = '6008' and RefNum = '%1'")
                                               .arg(ref(0))));
        QVERIFY(!rec.eof());
        QCOMPARE(rec.value(0).toDate(), today.addDays(-20));
        QCOMPARE(Currency::fromVariant(rec.value(1)), Currency::parse("900"));
    }

    // One charge per visit and posting date: a charge that stands under the
    // date's reference holds the date, wherever its lines lie; a charge
    // taken back (its lines net to nothing) charged nothing and holds
    // nothing. 6008 had 100.00 charged under the date 24 days back by a run
    // staged 20 days back.
    void oneChargePerVisitAndDate_data()
    {
        QTest::addColumn<bool>("takenBack");    // the earlier charge cancelled under its reference
        QTest::addColumn<QString>("movedFrom"); // its lines came in with a consultation (ConsolidatedFrom)
        QTest::addColumn<bool>("archived");     // its lines lie in the archive
        QTest::addColumn<QString>("interest");  // what today's run lists
        QTest::addColumn<bool>("posted");       // today's charge under the same date goes through
        // Standing: 20 days from its end on 106,739.00 less 100.00 (701.19).
        QTest::newRow("a standing charge") << false << "" << false << "701.19" << false;
        QTest::newRow("a standing charge in the archive") << false << "" << true << "701.19" << false;
        // Taken back: from the due date, 26 days on 106,639.00 (911.54).
        QTest::newRow("a charge taken back") << true << "" << false << "911.54" << true;
        QTest::newRow("a charge taken back, moved in with a consultation") << true << "P00000081" << false << "911.54"
                                                                          << true;
    }
    void oneChargePerVisitAndDate()
    {
        QFETCH(bool, takenBack);
        QFETCH(QString, movedFrom);
        QFETCH(bool, archived);
        QFETCH(QString, interest);
        QFETCH(bool, posted);
        addVisit6008();
        addInterestLine(ref(24), 24, QStringLiteral("100"));
        if (takenBack)
            addInterestLine(ref(24), 23, QStringLiteral("-100"));
        addChargeRecord(ref(24), 20);
        if (!movedFrom.isEmpty())
            testsupport::query(conn(), QStringLiteral("update Billing..tbbilldailybill set ConsolidatedFrom = '%1' where IDNum = '6008' "
                                          "and LGRP = 'I'")
                               .arg(movedFrom));
        if (archived) {
            testsupport::query(conn(), QStringLiteral("insert into Billing..tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, "
                                          "Amount, DrCr, LGRP, AccountNum, TransDate) select LineID, IDNum, HospNum, RefNum, "
                                          "RevenueID, Amount, DrCr, LGRP, AccountNum, TransDate from Billing..tbbilldailybill "
                                          "where IDNum = '6008' and LGRP = 'I'"));
            testsupport::query(conn(), QStringLiteral("delete from Billing..tbbilldailybill where IDNum = '6008' and LGRP = 'I'"));
        }
        stage();
        const QString balance = takenBack ? QStringLiteral("106639.00") : QStringLiteral("106739.00");
        QCOMPARE(listedAt12(QStringLiteral("6008")), balance + QLatin1Char(' ') + interest);
        const QString refusal = charge6008(interest, balance, 24);
        if (!posted) {
            QVERIFY2(refusal.contains(QStringLiteral("interest was already charged to admission '6008' on %1")
                                          .arg(today.addDays(-24).toString(QStringLiteral("MM/dd/yyyy")))),
                     qPrintable(refusal));
            return;
        }
        QCOMPARE(refusal, QString());
        // The date's one record is now today's charge, through today.
        db::Recordset rec = conn().execute(db::HandWritten(QStringLiteral(
            "select ChargedThrough, Interest from Billing..tbZevaInterestCharged where IDNum = '6008' and RefNum = '%1'")
                                               .arg(ref(24))));
        QVERIFY(!rec.eof());
        QCOMPARE(rec.value(0).toDate(), today);
        QCOMPARE(Currency::fromVariant(rec.value(1)), Currency::parse(interest));
        QCOMPARE(conn().execute("select count(*) from Billing..tbZevaInterestCharged").value(0).toInt(), 1);
    }

    // An error on the third of five marked rows leaves none of them posted.
    void failureLeavesNothingPosted()
    {
        for (const char *id : {"6011", "6012", "6013", "6014", "6015"}) {
            const QString d = QStringLiteral("'%1'").arg(today.addDays(-40).toString(QStringLiteral("yyyy-MM-dd")));
            conn().execute(db::HandWritten(QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) values ('%1', '000202', 'C001')").arg(QLatin1String(id))));
            conn().execute(db::HandWritten(QStringLiteral("insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) values ('%1', '000202', 'I', 'C001', %2)").arg(QLatin1String(id), d)));
            testsupport::query(conn(), QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) values ('%1', '000202', 'X', 'RM', 2000, 'D', 'H', %2)").arg(QLatin1String(id), d));
        }
        ScriptedUi ui;
        ModalScript modal;
        bool stillOpen = false;
        runInterest(modal, QStringLiteral("12"), [&](frmInterest &f) {
            mark(f, {"6011", "6012", "6013", "6014", "6015"});
            // Another workstation re-stages the third bill away meanwhile.
            conn().execute("delete from Billing..tbZevaWorkUnpaidBills where IDNum = '6013'");
            f.fltAssess_Click();
            stillOpen = f.isLoaded();
        });
        QVERIFY(stillOpen);
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(ui.texts().first().startsWith(QStringLiteral("The interest was not charged; nothing was posted.")));
        QVERIFY(interestLines().isEmpty());
        QVERIFY(!conn().inTransaction());
    }

    // Print List hands the template its nine values and closes both windows;
    // nothing is posted.
    void printListPostsNothing()
    {
        ScriptedUi ui;
        ModalScript modal;
        QStringList params;
        QString file;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            file = LastReport()->fileName();
            for (int i = 0; i < LastReport()->parameterCount(); ++i)
                params << LastReport()->parameterValue(i).toString();
            w.unload();
        });
        Company = QStringLiteral("ST. LUKE'S HOSPITAL");
        Address1 = QStringLiteral("12 Rizal Avenue");
        runInterest(modal, QStringLiteral("2.5%"), [&](frmInterest &f) { f.cmdPrint_Click(); });
        const QString fmt = QStringLiteral("MM/dd/yyyy");
        QVERIFY(file.endsWith(QStringLiteral("SubjectforInterestCharging.rpt")));
        QCOMPARE(params, (QStringList{"1001", "2.5", "ST. LUKE'S HOSPITAL", "12 Rizal Avenue", "C001", "ACME CORPORATION",
                                      today.addDays(-100).toString(fmt), today.toString(fmt), "2.5"}));
        QVERIFY(interestLines().isEmpty());
        QVERIFY(!get<frmUnpaidBill>().isLoaded());
    }
};

QTEST_MAIN(TestInterestCharging)
#include "test_interest_charging.moc"
