// The employees' procedures called with the texts the windows send: the
// money rules of a salary-deduction line and its cancellation, the payroll
// list and its doctors' deductions, and the department look-up and update.
#include "tests/employees/EmployeeChecks.h"
#include "tests/support/TestLooks.h"
#include "tests/employees/EmployeeFixture.h"
#include "tests/support/ProgramFixture.h"

#include "platform/db/SharedConnection.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

using employeechecks::agreedBalance;
using employeechecks::doctorOpen;
using employeechecks::lineCount;
using employeechecks::q;

namespace {

// The month/day/year text that the procedures take. As saveLine's default date it is worked out at
// each call.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
}

// The save command of one line as the entry window builds it.
QString saveLine(const QString &idNum, const QString &code, const QString &item, const QString &amount,
                 const QString &doc = QStringLiteral("OR1"), const QString &date = today(),
                 const QString &type = QStringLiteral("I"))
{
    // The seven values are filled in by one arg call, so a percent sign inside a value is not
    // taken for a place marker. The amount goes as quoted text, which lets the tests send
    // "5,000.00", "ten" or an empty one. The literal 'C' and 'SD100' come back as DrCr and ARCode
    // in lineIsDatedOnItsTransactionDate.
    return QStringLiteral("BILLING..sp_ZEVA_SaveSalaryDeduction  %1, %2, %3 ,  '', %4, %5 ,  %6, '1', %7,  '1001', "
                          "'301',  'C', 'SD100'")
        .arg(q(date), q(type), q(idNum), q(doc), q(code), q(item), q(amount));
}

} // namespace

class TestEmployeeProcs : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Numbers the database files e1.db, e2.db and so on. Qt Test calls init before each data row
    // too, so no row sees the lines that another one posted.
    int count = 0;

    // Asked for at each use and not kept, because init opens another database before each test.
    db::Connection &conn() { return SharedConnection(); }
    void run(const QString &sql) { conn().execute(db::HandWritten(sql)); }
    // Gives the error text of a command, empty when the command was accepted. The command really
    // runs, so an accepted one changes the data.
    QString refusal(const QString &sql) { return testsupport::errorOf(conn(), sql); }
    // One line of text for each row, with the fields parted by a bar, such as LAB|LABORATORY. An
    // empty result gives an empty text.
    QString rows(const QString &sql) { return testsupport::rowsOf(conn(), sql).join(QLatin1Char('\n')); }

private slots:
    // A skip in initTestCase makes Qt Test skip the whole class, so the tests below need no check
    // of their own.
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }

    void init()
    {
        const QString file =
            testsupport::fixtureDatabase(dir.filePath(QStringLiteral("e%1.db").arg(++count)), employeefixture::Fixture);
        testsupport::openAsProgram(file);
        // The receivable records are updated before a test posts anything, so its balances are
        // measured from the fixture's own lines.
        for (const char *id : {"5001", "5002", "P7003", "5004"})
            run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1', NULL, '1001'").arg(QLatin1String(id)));
    }

    // --- one salary-deduction line ----------------------------------------

    void deductionMovesTheBalanceByItsAmount_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("balanceAfter");
        // Visit 5001 starts at 8000: a hospital bill of 5000 and doctors' fees of 3000, of which
        // D01 has 2000 and D02 1000. So 8000 - 1000.25 leaves 6999.75, the whole bill leaves the
        // fees' 3000.00, and D01's whole fee leaves 6000.00. The comma in "5,000.00" must be read
        // as a thousands mark.
        QTest::newRow("hospital bill") << "5001" << "SD" << "" << "1000.25" << "I" << "6999.75";
        QTest::newRow("the whole hospital bill") << "5001" << "SD" << "" << "5,000.00" << "I" << "3000.00";
        QTest::newRow("a doctor's fee") << "5001" << "SF" << "D01" << "2000" << "I" << "6000.00";
        // P7003 owes 800 to the hospital and 500 to doctors. The payroll batch sends this visit as
        // 'O'; here it goes as 'I' and the deduction must still reach it, leaving 500.00.
        QTest::newRow("consultation sent as in-patient") << "P7003" << "SD" << "" << "800" << "I" << "500.00";
    }
    void deductionMovesTheBalanceByItsAmount()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, code);
        QFETCH(QString, item);
        QFETCH(QString, amount);
        QFETCH(QString, type);
        QFETCH(QString, balanceAfter);
        run(saveLine(idNum, code, item, amount, QStringLiteral("OR1"), today(), type));
        QCOMPARE(agreedBalance(idNum).toText(2), balanceAfter);
        // The fixture has no SD or SF line on these visits, so a count of 1 shows that the save
        // wrote a single line and did not split the amount.
        QCOMPARE(lineCount(idNum, code), 1);
    }

    void lineIsDatedOnItsTransactionDate()
    {
        // A day in the past tells the transaction date from the day of saving; with today's date a
        // mix-up of the two would go unseen.
        const QString day = QDate::currentDate().addDays(-3).toString(QStringLiteral("MM/dd/yyyy"));
        run(saveLine(QStringLiteral("5001"), QStringLiteral("SD"), QString(), QStringLiteral("100"),
                     QStringLiteral("OR1"), day));
        // Style 101 gives month/day/year, the form of day. saveLine sends neither the S nor the
        // account E001, so the procedure has to supply both. The query names no visit and relies
        // on this being the only SD line.
        QCOMPARE(rows(QStringLiteral("select convert(varchar(10), TransDate, 101), DrCr, LGRP, AccountNum, ARCode "
                                     "from Billing..tbbilldailybill where RevenueID = 'SD'")),
                 day + QStringLiteral("|C|S|E001|SD100"));
    }

    void refusedLinesChangeNothing_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("MM/dd/yyyy"));
        QTest::newRow("not a salary deduction code")
            << saveLine("5001", "RM", "", "100") << "is not a salary deduction code";
        // The limits are tried one cent beyond: 5000.01 against the bill of 5000, and 1000.01
        // against D02's fee of 1000. D99 has no fee on the visit, so even 1 is too much.
        QTest::newRow("more than the hospital bill")
            << saveLine("5001", "SD", "", "5000.01") << "more than the 5000 left of the hospital bill";
        QTest::newRow("more than the doctor's fee")
            << saveLine("5001", "SF", "D02", "1000.01") << "left of doctor D02's fee";
        QTest::newRow("a doctor with no fee") << saveLine("5001", "SF", "D99", "1") << "more than the 0 left of doctor D99's fee";
        QTest::newRow("doctor's deduction without a doctor")
            << saveLine("5001", "SF", "", "10") << "names no doctor";
        QTest::newRow("nothing") << saveLine("5001", "SD", "", "0") << "has no amount";
        // An amount such as 10.005 is refused, not rounded to a cent.
        QTest::newRow("a fraction of a cent") << saveLine("5001", "SD", "", "10.005") << "is finer than a cent";
        QTest::newRow("no amount") << saveLine("5001", "SD", "", "ten") << "amount";
        QTest::newRow("dated tomorrow") << saveLine("5001", "SD", "", "10", "OR1", tomorrow) << "later than today";
        // A negative amount is a cancellation. Nothing stands on document OR1 here, so there is
        // nothing to give back.
        QTest::newRow("cancelling what was never posted")
            << saveLine("5001", "SD", "", "-10") << "more than the 0 posted on that line";
        QTest::newRow("unknown visit") << saveLine("9999", "SD", "", "10") << "Unknown admission number";
    }
    void refusedLinesChangeNothing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        const Currency before = agreedBalance(QStringLiteral("5001"));
        const QString error = refusal(sql);
        QVERIFY2(error.contains(message), qPrintable(error));
        // The count below looks at SD and SF only; the balance also catches a line wrongly posted
        // under another code, such as the RM row's.
        QCOMPARE(agreedBalance(QStringLiteral("5001")), before);
        QCOMPARE(lineCount(QStringLiteral("5001"), QStringLiteral("SD")) + lineCount(QStringLiteral("5001"), "SF"), 0);
    }

    // A cancellation gives back at most what stands of the deduction on the
    // same document, and step by step never more than was posted.
    void cancellationNeverExceedsWhatWasPosted()
    {
        const QString id = QStringLiteral("5001");
        // Two documents on one visit show that the limit goes by document: 800 is posted in all,
        // yet 500.01 is refused on OR7, which holds 500.
        run(saveLine(id, "SD", "", "500", "OR7"));
        run(saveLine(id, "SD", "", "300", "OR8"));
        QCOMPARE(agreedBalance(id).toText(2), QStringLiteral("7200.00"));
        QVERIFY(refusal(saveLine(id, "SD", "", "-500.01", "OR7")).contains("more than the 500 posted on that line"));
        // Giving back 200 leaves 300 on OR7, so 300.01 is refused and 300 is accepted. After that
        // not even a cent can be cancelled there.
        run(saveLine(id, "SD", "", "-200", "OR7"));
        QVERIFY(refusal(saveLine(id, "SD", "", "-300.01", "OR7")).contains("more than the 300 posted"));
        run(saveLine(id, "SD", "", "-300", "OR7"));
        QVERIFY(!refusal(saveLine(id, "SD", "", "-0.01", "OR7")).isEmpty());
        // Only OR8's 300 still stands: 8000 - 300 = 7700. The refused steps have left no trace in
        // the balance.
        QCOMPARE(agreedBalance(id).toText(2), QStringLiteral("7700.00"));
    }

    // --- the payroll batch ---------------------------------------------------

    void unpaidListHoldsTheClassesEmployees_data()
    {
        QTest::addColumn<QString>("businessClass");
        QTest::addColumn<QString>("expected");
        // The last two fields are what is left of the hospital bill and of the doctors' fees. They
        // come without trailing zeros, so 3000.50 reads 3000.5.
        QTest::newRow("EMP") << "EMP"
                             << "5001|000101|AQUINO, ROSA L|AQUINO, ROSA|5000|3000\n"
                                "5002|000102|BAUTISTA, LEO M|BAUTISTA, LEO|3000.5|1500\n"
                                "P7003|000103|CASTRO, IDA N|CASTRO, IDA|800|500";
        QTest::newRow("another class") << "CON" << "5004|000104|DIAZ, NOEL O|DIAZ, NOEL|100|0";
        // The expected text stays empty because this row is checked by its number of employees,
        // not by its text; the last row's empty text does mean an empty list.
        QTest::newRow("no class: every employee") << "" << "";
        QTest::newRow("a class without employees") << "PERS" << "";
    }
    void unpaidListHoldsTheClassesEmployees()
    {
        QFETCH(QString, businessClass);
        QFETCH(QString, expected);
        // The first command makes the list and the second reads it back; the '1001' given to both
        // ties them together.
        run(QStringLiteral("Billing..sp_ZEVA_ShowEmployeesUnpaidAccount_Ver2 %1, %2, '1001'")
                .arg(q(today()), q(businessClass)));
        const QString list = rows(QStringLiteral("Billing..ZEVA_LoadForSalaryDeduction '1001'"));
        // Three line breaks make four employees, the three of EMP and the one of CON. An empty
        // list would count as 1 and so fail.
        if (businessClass.isEmpty())
            QCOMPARE(list.count(QLatin1Char('\n')) + 1, 4);
        else
            QCOMPARE(list, expected);
    }

    void unpaidListCountsLinesUpToThePeriod()
    {
        // As of January 5 only 5001 is listed, although the same class gives three employees as of
        // today.
        run(QStringLiteral("Billing..sp_ZEVA_ShowEmployeesUnpaidAccount_Ver2 '01/05/2026', 'EMP', '1001'"));
        QCOMPARE(rows(QStringLiteral("Billing..ZEVA_LoadForSalaryDeduction '1001'")),
                 QStringLiteral("5001|000101|AQUINO, ROSA L|AQUINO, ROSA|5000|3000"));
    }

    void doctorsDeductionIsNeverNegativeNorAboveTheFee_data()
    {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("deduction");
        QTest::addColumn<QString>("message");
        // D01's fee on visit 5001 is 2000, so 2000.01 is a cent too much and 2000 itself is
        // accepted.
        QTest::newRow("negative") << "D01" << "-1" << "is negative";
        QTest::newRow("above the fee") << "D01" << "2000.01" << "more than doctor D01's fee left (2000)";
        QTest::newRow("no fee of that doctor") << "D99" << "1" << "fee left (0)";
        QTest::newRow("the whole fee") << "D01" << "2000" << "";
    }
    void doctorsDeductionIsNeverNegativeNorAboveTheFee()
    {
        QFETCH(QString, doctor);
        QFETCH(QString, deduction);
        QFETCH(QString, message);
        // No list is made first, so the check must work from the visit's own fees. The deduction
        // goes in as a bare number, as the batch sends it, while the doctor's code is quoted.
        const QString error = refusal(
            QStringLiteral("Billing..ZEVA_UpdateProfDeduction '5001', '1001', %1, %2").arg(q(doctor), deduction));
        // Acceptance needs a branch of its own, because contains() with an empty message is true
        // for whatever error came back.
        if (message.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.contains(message), qPrintable(error));
    }

    // The batch's save for three employees, as the window sends it in one
    // transaction; the doctors' deductions post once, a second save posts
    // nothing more.
    void payrollPostsEverythingOnceInOneGo()
    {
        // The list has to come before the deductions are recorded, since making a list drops the
        // recorded ones.
        run(QStringLiteral("Billing..sp_ZEVA_ShowEmployeesUnpaidAccount_Ver2 %1, 'EMP', '1001'").arg(q(today())));
        // The SD lines post at once. ZEVA_UpdateProfDeduction only records a doctor's deduction;
        // the last command posts the recorded ones as SF lines, so it must stay at the end.
        const QStringList batch{
            "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '', '', 'SD', '', '1', '1000.00', '1001', '', 'C', ''",
            "BILLING..sp_ZEVA_SaveCharges 'I', '5002', '', '', 'SD', '', '1', '3000.50', '1001', '', 'C', ''",
            "BILLING..sp_ZEVA_SaveCharges 'O', 'P7003', '', '', 'SD', '', '1', '100.00', '1001', '', 'C', ''",
            "Billing..ZEVA_UpdateProfDeduction '5001', '1001', 'D01', 500.00",
            "Billing..ZEVA_UpdateProfDeduction '5001', '1001', 'D02', 250.25",
            "Billing..ZEVA_UpdateProfDeduction 'P7003', '1001', 'D02', 500.00",
            "Billing..ZEVA_SaveProfSalaryDeduction '1001'"};
        conn().beginTrans();
        for (const QString &sql : batch)
            run(sql);
        conn().commitTrans();
        // Worked out: 5001 has 8000 - 1000 - 500 - 250.25 = 6249.75, 5002 has 4500.50 - 3000.50 =
        // 1500.00, and P7003 has 1300 - 100 - 500 = 700.00. D02 keeps 1000 - 250.25 = 749.75 of
        // the fee on 5001, whose two SF lines are one for each doctor.
        QCOMPARE(agreedBalance(QStringLiteral("5001")).toText(2), QStringLiteral("6249.75"));
        QCOMPARE(agreedBalance(QStringLiteral("5002")).toText(2), QStringLiteral("1500.00"));
        QCOMPARE(agreedBalance(QStringLiteral("P7003")).toText(2), QStringLiteral("700.00"));
        QCOMPARE(doctorOpen(QStringLiteral("5001"), QStringLiteral("D02")).toText(2), QStringLiteral("749.75"));
        QCOMPARE(lineCount(QStringLiteral("5001"), QStringLiteral("SF")), 2);

        run(QStringLiteral("Billing..ZEVA_SaveProfSalaryDeduction '1001'"));
        QCOMPARE(lineCount(QStringLiteral("5001"), QStringLiteral("SF")), 2);
        QCOMPARE(agreedBalance(QStringLiteral("5001")).toText(2), QStringLiteral("6249.75"));
    }

    // The batch's hospital-bill deduction goes through the shared posting,
    // which refuses one with no amount ('' and "-0" read as 0) and one above
    // what is left of the bill at the save, naming that figure; the whole
    // batch rolls back. Figures: 5002's bill is 3000.50, so 3000.51 is a
    // cent over; 5001's bill of 5000 paid down by 4550 after the list was
    // made leaves 450, not the 5000 listed.
    void payrollRefusesAHospitalBillOverdrawn_data()
    {
        QTest::addColumn<QString>("paidSince");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a cent over the bill") << "" << "3000.51" << "the deduction 3000.51 is more than the 3000.5 left";
        QTest::newRow("bill paid down since the list") << "4550" << "5000.00" << "the deduction 5000 is more than the 450 left";
        QTest::newRow("empty amount") << "" << "" << "has no amount";
        QTest::newRow("minus zero") << "" << "-0" << "has no amount";
        QTest::newRow("zero") << "" << "0.00" << "has no amount";
    }
    void payrollRefusesAHospitalBillOverdrawn()
    {
        QFETCH(QString, paidSince);
        QFETCH(QString, amount);
        QFETCH(QString, problem);
        run(QStringLiteral("Billing..sp_ZEVA_ShowEmployeesUnpaidAccount_Ver2 %1, 'EMP', '1001'").arg(q(today())));
        // Only the row that pays the bill down uses 5001; the others try 5002, whose bill is
        // untouched.
        const QString visit = paidSince.isEmpty() ? QStringLiteral("5002") : QStringLiteral("5001");
        if (!paidSince.isEmpty())
            run(saveLine(visit, "SD", "", paidSince));
        // Counted after the payment above, so 5001 starts at one SD line and 5002 at none. The
        // figures taken here are what the rollback must bring back.
        const int before = lineCount(visit, QStringLiteral("SD"));
        const Currency balance = agreedBalance(visit);
        conn().beginTrans();
        // A good line goes first, so that the rollback has something to undo; it must be gone
        // again at the end.
        run("BILLING..sp_ZEVA_SaveCharges 'O', 'P7003', '', '', 'SD', '', '1', '100.00', '1001', '', 'C', ''");
        const QString error = refusal(
            QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', %1, '', '', 'SD', '', '1', %2, '1001', '', 'C', ''")
                .arg(q(visit), q(amount)));
        // Rolled back before the first check, because a failing QVERIFY2 leaves the function at
        // once and the transaction would stay open.
        conn().rollbackTrans();
        QVERIFY2(error.contains(problem), qPrintable(error));
        QCOMPARE(lineCount(QStringLiteral("P7003"), QStringLiteral("SD")), 0);
        QCOMPARE(lineCount(visit, QStringLiteral("SD")), before);
        QCOMPARE(agreedBalance(visit).toText(2), balance.toText(2));
    }

    // The batch's last step checks the listed visits again; its refusal
    // names what the deductions leave owed (a line written behind the
    // posting's back: 3000.50 - 3000.51 leaves -0.01).
    void payrollLastStepNamesWhatIsOwed()
    {
        run(QStringLiteral("Billing..sp_ZEVA_ShowEmployeesUnpaidAccount_Ver2 %1, 'EMP', '1001'").arg(q(today())));
        // Written straight into the ledger, since the posting would refuse it. The list is made
        // before it, so 5002 is already listed when the last step checks.
        run("insert into Billing..tbbilldailybill (IDNum, HospNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, "
            "TransDate) values ('5002', '000102', 'SD', '', 1, 3000.51, 'C', 'S', '2026-01-09 09:00:00.000')");
        const QString error = refusal(QStringLiteral("Billing..ZEVA_SaveProfSalaryDeduction '1001'"));
        QVERIFY2(error.contains("more than its bill (it leaves -0.01 owed)"), qPrintable(error));
    }

    // A new list drops deductions recorded for the last one.
    void generatingDropsRecordedDeductions()
    {
        // The deduction is recorded first and the list made after it. If the list kept it, the
        // save would post one SF line for D01 and the count would be 1.
        run(QStringLiteral("Billing..ZEVA_UpdateProfDeduction '5001', '1001', 'D01', 500"));
        run(QStringLiteral("Billing..sp_ZEVA_ShowEmployeesUnpaidAccount_Ver2 %1, 'EMP', '1001'").arg(q(today())));
        run(QStringLiteral("Billing..ZEVA_SaveProfSalaryDeduction '1001'"));
        QCOMPARE(lineCount(QStringLiteral("5001"), QStringLiteral("SF")), 0);
    }

    void doctorsOfAVisitWithAFeeLeft()
    {
        // D02's whole fee of 1000 is deducted, so that doctor leaves the result and D01 remains
        // with 2000.
        run(saveLine("5001", "SF", "D02", "1000"));
        QCOMPARE(rows(QStringLiteral("Billing..ZEVA_LoadProfSalaryDeduction '5001', '1001'")),
                 QStringLiteral("D01|DR. SANTOS, ANA|2000"));
    }

    // --- departments ---------------------------------------------------------

    void departmentSearch_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // With '0' the procedure answers code first, then description. Small letters match, and so
        // does the start of a description: NURS finds one department and NU two. An empty text
        // finds none.
        QTest::newRow("exact code") << "BILLING..sp_ZEVA_SearchDepartment '0','lab'" << "LAB|LABORATORY";
        QTest::newRow("exact: description start") << "BILLING..sp_ZEVA_SearchDepartment '0','NURS'"
                                                  << "NUR|NURSING SERVICE";
        QTest::newRow("exact: two descriptions") << "BILLING..sp_ZEVA_SearchDepartment '0','NU'"
                                                 << "NUR|NURSING SERVICE\nNTR|NUTRITION";
        QTest::newRow("exact: nothing") << "BILLING..sp_ZEVA_SearchDepartment '0',''" << "";
        // With '1' the columns change places, description first, and the rows are ordered by
        // description. The text may also begin a code, as NT does for NTR, and an empty text gives
        // every department.
        QTest::newRow("list") << "BILLING..sp_ZEVA_SearchDepartment '1','N'" << "NURSING SERVICE|NUR\nNUTRITION|NTR";
        QTest::newRow("list: by code") << "BILLING..sp_ZEVA_SearchDepartment '1','NT'" << "NUTRITION|NTR";
        QTest::newRow("list: everything") << "BILLING..sp_ZEVA_SearchDepartment '1',''"
                                          << "LABORATORY|LAB\nNURSING SERVICE|NUR\nNUTRITION|NTR";
    }
    void departmentSearch()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(rows(sql), expected);
    }

    void departmentUpdate_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // The last column is the whole table after the command. It starts with E001 in NUR alone,
        // so E002's first department adds a row, while a refused update leaves E001|NUR.
        QTest::newRow("moves an employee") << "E001" << "LAB" << "" << "E001|LAB";
        QTest::newRow("first department") << "E002" << "NTR" << "" << "E001|NUR\nE002|NTR";
        QTest::newRow("unknown account") << "E999" << "LAB" << "does not exist" << "E001|NUR";
        QTest::newRow("unknown department") << "E001" << "XYZ" << "does not exist" << "E001|NUR";
        QTest::newRow("no department") << "E001" << "" << "is empty" << "E001|NUR";
        // The quoted account must reach the procedure as the text E001' and match nothing. If the
        // apostrophe ended the literal, the command would break or act on E001.
        QTest::newRow("an apostrophe is text") << "E001'" << "LAB" << "does not exist" << "E001|NUR";
    }
    void departmentUpdate()
    {
        QFETCH(QString, account);
        QFETCH(QString, department);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        const QString error = refusal(
            QStringLiteral("Billing..sp_ZEVA_UpdateEmployeesDepartment %1, %2").arg(q(account), q(department)));
        if (message.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.contains(message), qPrintable(error));
        // All accounts are read, not just the one updated, so a change to a wrong row shows as
        // well. The ordering keeps the expected text fixed.
        QCOMPARE(rows(QStringLiteral("select AccountNum, DepartmentCode from Billing..tbZevaEmployeeAccount "
                                     "order by AccountNum")),
                 stored);
    }
};

// The tests only send commands to the database and open no window, so an application without a GUI
// is enough.
QTEST_GUILESS_MAIN(TestEmployeeProcs)
#include "test_employee_procs.moc"
