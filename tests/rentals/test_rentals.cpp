// Clinic rentals on a small fresh database: a month assessed for three
// occupants, a partly paid assessment re-assessed into the next month, single
// entries, receipts allocated to assessment lines and lines revoked (and
// refused when paid, revoked or the receipt is unknown), KQF's light bill,
// and the server's own guards behind the windows.
#include "tests/rentals/RentalFixture.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestLooks.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TestEngine.h"

#include "lookup/ctlGrid.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/runtime/Currency.h"
#include "rentals/RentalForms.h"
#include "rentals/RentalPosting.h"
#include "rentals/frmIndividualAssess.h"
#include "rentals/frmKQFRentals.h"
#include "rentals/frmPayment.h"
#include "rentals/frmRentals.h"
#include "server/Server.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace forms;

namespace {

// The fixture's batch lines are dated 11/30/2026, so this period finds all three occupants, and
// the October lines count as earlier balances.
const QDate Nov1(2026, 11, 1), Nov30(2026, 11, 30);

// Runs a query and joins its rows with line breaks, so that a whole result compares as one string.
// A database null prints as "NULL", which keeps it apart from an empty text.
QString rows(const QString &sql)
{
    return testsupport::rowsOf(SharedConnection(), sql, QStringLiteral("NULL")).join(u'\n');
}

// "ref|revenue|amount|quantity|OR|status" of the lines written, in order.
QString lines(const QString &where = QStringLiteral("1 = 1"))
{
    // The condition is pasted into the statement as it stands, so it must be valid SQL. Without
    // one, every line of the table is returned, which is how the tests prove that a refusal
    // changed nothing. Ordering by LineID keeps two such snapshots comparable.
    return rows(QStringLiteral("select Refnum, RevenueID, Amount, Quantity, isnull(ORNumber, 'NULL'), RecordStatus "
                               "from Billing..tbCashassessment where ")
                + where + QStringLiteral(" order by LineID"));
}

// Yes to every question.
Answer yes(const MessageRequest &m)
{
    // A box without Yes and No asks nothing and is closed with OK.
    return m.style.buttons == Buttons::YesNo ? Answer::Yes : Answer::OK;
}

// Gives an empty text when no message was shown, so a test that expected one fails in its
// comparison instead of reading the last element of an empty list.
QString lastMessage(const ScriptedUi &ui)
{
    return ui.messages().isEmpty() ? QString() : ui.messages().last().text;
}

// Finds the grid row whose column 1 holds the assessment number. Row 0 is the heading, so the
// search starts at 1 and 0 can stand for "not found"; a caller that goes on to write to the row
// must pass a number that is in the list.
int rowOf(ctlGrid *g, const QString &ref)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->GetText(r, 1) == ref)
            return r;
    return 0;
}

// Collects the texts of one column below the heading. A list without entries still has one blank
// row, so it yields a single empty string and not an empty list.
QStringList column(ctlGrid *g, int col)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->GetText(r, col);
    return out;
}

} // namespace

// Drives the rental windows through their own click handlers and then checks two things: the last
// message shown and the lines in the assessment table. Each test, and each data row of a test,
// starts on a database of its own with the fixture loaded, so no case depends on what another one
// posted. The guards of the server are tested by sending the commands directly, without a window.
class TestRentals : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Numbers the database files (r1.db, r2.db and so on), so that each run of init works on a new
    // file name in the shared temporary folder.
    int count = 0;
    // Path of the current database, kept so that a test can open a second session on it beside the
    // program's own connection.
    QString file;

    // Opens the rentals window and lists November 2026. Both dates are set before Generate, which
    // reads them. A successful Assess unloads the window, so tests call this again to get a loaded
    // one with fresh lists.
    frmRentals &generateNovember()
    {
        auto &f = get<frmRentals>();
        f.show();
        f.dtpPeriod(0)->setDate(Nov1);
        f.dtpPeriod(1)->setDate(Nov30);
        f.cmdGenerate_Click();
        return f;
    }

    // Opens the payment window in one of its two uses: the allocate or the revoke button is made
    // visible, and the lines of the assessment are loaded. The number has to be in its text box
    // before LoadGridData runs. No line is chosen yet; that is left to choose().
    frmPayment &openPayment(bool allocate, const QString &assessment)
    {
        auto &f = get<frmPayment>();
        f.show();
        (allocate ? f.cmdSave : f.cmdRevoke)->setVisible(true);
        f.txtAssessmentNum->setText(assessment);
        f.LoadGridData();
        return f;
    }

    // Selects the line with the given revenue code by setting the grid's current row and calling
    // ChooseRow for it. If no line has the code, nothing is chosen, which the "no line chosen"
    // case uses with an empty code. The loop does not stop at a match, so with two lines of one
    // code the last is the one chosen.
    static void choose(frmPayment &f, const QString &revenue)
    {
        ctlGrid *g = f.grdCharges;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->GetText(r, 1) == revenue) {
                g->setRow(r);
                f.ChooseRow(r);
            }
    }

private slots:
    // The forms are registered once for the whole run and before the first get<>; resetting the
    // forms between tests does not undo this.
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerRentalForms();
    }

    // Runs before every test function and every data row. Windows left from before are dropped
    // first, then the new database is made, and last the shared connection is opened on it, so the
    // windows of the test work on the new data.
    void init()
    {
        resetForms();
        file = testsupport::fixtureDatabase(dir.filePath(QStringLiteral("r%1.db").arg(++count)), rentalfixture::Fixture);
        testsupport::openAsProgram(file);
    }
    // The windows go before the connection they work with, and the connection is released before
    // init opens the next one.
    void cleanup()
    {
        resetForms();
        SharedConnectionPtr().reset();
    }

    // The month's three occupants, the open October balances, the light of
    // rate x watts, and one Assess posting "13"/"MC"/"BB" lines at once.
    void monthAssessedForThreeDoctors()
    {
        ScriptedUi ui;
        frmRentals &f = generateNovember();
        ctlGrid *g = f.grdCharges;
        QCOMPARE(column(g, 1), (QStringList{"A12-11", "A121-11", "A7-11"}));
        // Rows are looked up by assessment number, so the checks below do not depend on the order
        // of the list. In this grid column 8 is the rate, 9 the watts, 10 the light, 11 the misc.
        // amount and 12 the balance brought forward.
        const int santos = rowOf(g, QStringLiteral("A12-11")), reyes = rowOf(g, QStringLiteral("A121-11")),
                  cruz = rowOf(g, QStringLiteral("A7-11"));
        QCOMPARE(g->GetText(santos, 3), QStringLiteral("15,000.00"));
        QCOMPARE(g->GetText(santos, 5), QStringLiteral("500.00"));
        QCOMPARE(g->GetText(santos, 8), QStringLiteral("10.50"));
        // Santos paid part of October: that is a re-assessment, not a
        // balance brought forward; Reyes paid nothing of it.
        QCOMPARE(g->GetText(santos, 12), QStringLiteral("0.00"));
        // October's open lines of Reyes add up to 10,000.00 - 500.00 = 9,500.00.
        QCOMPARE(g->GetText(reyes, 12), QStringLiteral("9,500.00"));
        // The second grid lists partly paid assessments, so A121-10, with nothing paid, is not in
        // it. Column 9 of A12-10 is nil below because its rental and withholding are both settled
        // by OR090; light and misc. are still open in columns 10 and 11.
        QCOMPARE(column(f.grdBalances, 1), QStringList{"A12-10"});
        QCOMPARE(f.grdBalances->GetText(1, 10), QStringLiteral("2,625.00"));
        QCOMPARE(f.grdBalances->GetText(1, 11), QStringLiteral("500.00"));
        QCOMPARE(f.grdBalances->GetText(1, 9), QStringLiteral("0.00"));

        // 10.50 x 301 watts = 3,160.50, worked out by the edit handler and not by setting the
        // text.
        g->SetText(santos, 9, QStringLiteral("301"));
        f.grdCharges_AfterEdit(santos);
        QCOMPARE(g->GetText(santos, 10), QStringLiteral("3,160.50"));
        // Cruz gets a misc. amount but no watts. The light stays at 0.00, and the commands checked
        // below show that no '13' line is sent for it.
        g->SetText(cruz, 11, QStringLiteral("250.5"));
        f.grdCharges_AfterEdit(cruz);
        QCOMPARE(g->GetText(cruz, 10), QStringLiteral("0.00"));

        // Emptied here, so that the count of commands below covers just what Assess sends.
        SharedConnection().clearCommandLog();
        f.fltAssess_Click();
        QCOMPARE(lastMessage(ui), QStringLiteral("Data was successfully saved."));
        QVERIFY(!f.isLoaded());
        const QStringList sent = testsupport::sentStartingWith(SharedConnection(), QStringLiteral("BILLING..sp_Zeva_SaveBill"));
        // One command for each amount that is not nil: light for Santos, the balance for Reyes,
        // misc. for Cruz. The light command carries the end of the period, the amount without
        // grouping and the watts as its last value.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.first(), QStringLiteral("BILLING..sp_Zeva_SaveBill '012R', '012B', 'SANTOS, ANA M', 'A12-11', "
                                              "'13', '11/30/2026', '1001', 3160.5, 301"));
        // The watts end up in Quantity, while the balance and misc. lines have a quantity of 0.
        // The rental and withholding lines are filtered out because the fixture already holds them
        // for November.
        QCOMPARE(lines(QStringLiteral("PeriodDate >= '11/01/2026' and RevenueID not in ('28', 'WT')")),
                 QStringLiteral("A12-11|13|3160.5|301|NULL|\nA121-11|BB|9500|0|NULL|\nA7-11|MC|250.5|0|NULL|"));
        // October's unpaid lines moved into the balance line.
        QCOMPARE(lines(QStringLiteral("Refnum = 'A121-10'")),
                 QStringLiteral("A121-10|28|10000|1|NULL|F\nA121-10|WT|-500|1|NULL|F"));

        // The same month again: refused as a whole, nothing added.
        const QString before = lines();
        // Reyes's balance is nil the second time: his October lines are marked 'F' and are now
        // counted in the 'BB' line, so they cannot be brought forward twice.
        frmRentals &again = generateNovember();
        QCOMPARE(again.grdCharges->GetText(rowOf(again.grdCharges, QStringLiteral("A121-11")), 12),
                 QStringLiteral("0.00"));
        again.fltAssess_Click();
        // A line of the same code and month stops the whole posting. The window stays loaded after
        // a refusal, whereas a successful Assess unloads it.
        QVERIFY2(lastMessage(ui).contains(QStringLiteral("already has a '13' line for 11/2026")), qPrintable(lastMessage(ui)));
        QVERIFY(again.isLoaded());
        QCOMPARE(lines(), before);
    }

    // A partly paid October brought into November: one line per kind, the
    // old open lines carried, the list of balances empty afterwards.
    void partialBalanceReAssessed()
    {
        ScriptedUi ui;
        frmRentals &f = generateNovember();
        // Each open line of A12-10 is marked 'F' and written again under the same number with the
        // November date and a quantity of 0, so the 250 watts stay with the old line. The paid
        // rental and withholding are left as they were.
        f.fltReAssess_Click();
        QCOMPARE(lastMessage(ui), QStringLiteral("Data was successfully saved."));
        QCOMPARE(lines(QStringLiteral("Refnum = 'A12-10'")),
                 QStringLiteral("A12-10|28|15000|1|OR090|1\nA12-10|WT|-750|1|OR090|1\nA12-10|13|2625|250|NULL|F\n"
                                "A12-10|MC|500|0||F\nA12-10|13|2625|0|NULL|\nA12-10|MC|500|0|NULL|"));
        // The one empty text is the blank row that a list without entries keeps.
        QCOMPARE(column(f.grdBalances, 1), QStringList{QString()});
        // The first ten characters are the date; whatever time the server adds after it is cut
        // off.
        QCOMPARE(rows(QStringLiteral("select max(PeriodDate) from Billing..tbCashassessment where Refnum = 'A12-10'")).left(10),
                 QStringLiteral("2026-11-30"));
        // The assessment as the payment window shows it: carried lines gone.
        frmPayment &p = openPayment(true, QStringLiteral("A12-10"));
        // The table now holds six lines for A12-10, but the window shows four: the two marked 'F'
        // are left out, so light and misc. cannot be paid both on the old line and on the new one.
        QCOMPARE(column(p.grdCharges, 1), (QStringList{"28", "WT", "13", "MC"}));
        QCOMPARE(column(p.grdCharges, 4), (QStringList{"15,000.00", "-750.00", "2,625.00", "500.00"}));
        QCOMPARE(p.txtOccupant->text(), QStringLiteral("SANTOS, ANA M"));
    }

    // Allocation and revocation of the lines of one assessment, with the
    // refusals that leave every line as it was.
    void allocateAndRevoke_data()
    {
        QTest::addColumn<bool>("allocate");
        QTest::addColumn<QString>("assessment");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("message");
        // An empty text cannot mean "no lines" here, because each assessment used has lines; it
        // stands for a refusal that must leave the table as it was.
        QTest::addColumn<QString>("after"); // lines of the assessment afterwards ("" = unchanged)
        // Choosing the rental settles its withholding as well: 10,000.00 - 500.00 = 9,500.00,
        // which is the amount of receipt OR100.
        QTest::newRow("rental with its withholding")
            << true << "A121-10" << "28" << "OR100" << "Payment has been successfully allocated."
            << "A121-10|28|10000|1|OR100|1\nA121-10|WT|-500|1|OR100|1";
        // Any other code is allocated by itself: the electricity line stays open, and the lines
        // paid with OR090 keep their receipt.
        QTest::newRow("one other line") << true << "A12-10" << "MC" << "OR100"
                                        << "Payment has been successfully allocated."
                                        << "A12-10|28|15000|1|OR090|1\nA12-10|WT|-750|1|OR090|1\n"
                                           "A12-10|13|2625|250|NULL|\nA12-10|MC|500|0|OR100|1";
        // The rental already carries OR090 and status '1', so it is refused although OR100 is a
        // receipt on file.
        QTest::newRow("paid line") << true << "A12-10" << "28" << "OR100"
                                   << "Selected entry has already been processed." << "";
        QTest::newRow("unknown receipt") << true << "A12-10" << "13" << "OR999"
                                         << "Receipt OR999 is not on file. Nothing was allocated." << "";
        QTest::newRow("no line chosen") << true << "A12-10" << "" << "OR100"
                                        << "Please select the assessment entry to be allocated." << "";
        // Revoking keeps the line and its amount. The receipt number becomes 'REVOKED' and the
        // status 'R', and the neighbouring misc. line keeps its empty receipt number.
        QTest::newRow("revoke an open line") << false << "A12-10" << "13" << ""
                                             << "Entry has been successfully revoked."
                                             << "A12-10|28|15000|1|OR090|1\nA12-10|WT|-750|1|OR090|1\n"
                                                "A12-10|13|2625|250|REVOKED|R\nA12-10|MC|500|0||";
        QTest::newRow("revoke a paid line") << false << "A12-10" << "28" << ""
                                            << "Can't revoke selected entry. It's already been processed." << "";
    }
    // Takes the lines before the window opens, chooses one, types the receipt and presses the
    // button of the case. The last message is the outcome, since the questions before it are
    // answered with Yes.
    void allocateAndRevoke()
    {
        QFETCH(bool, allocate);
        QFETCH(QString, assessment);
        QFETCH(QString, revenue);
        QFETCH(QString, receipt);
        QFETCH(QString, message);
        QFETCH(QString, after);
        const QString before = lines(QStringLiteral("Refnum = '%1'").arg(assessment));
        ScriptedUi ui;
        ui.onMessage(yes);
        frmPayment &f = openPayment(allocate, assessment);
        choose(f, revenue);
        f.txtORNumber->setText(receipt);
        allocate ? f.cmdSave_Click() : f.cmdRevoke_Click();
        QCOMPARE(lastMessage(ui), message);
        QCOMPARE(lines(QStringLiteral("Refnum = '%1'").arg(assessment)), after.isEmpty() ? before : after);
        // A revoked line can be neither allocated nor revoked again.
        if (!allocate && after.contains(QLatin1String("REVOKED"))) {
            // The window is opened again, now for allocation, so that the choice is made on a list
            // loaded after the revocation. The receipt is a valid one, which leaves the state of
            // the line as the reason for the refusal.
            frmPayment &again = openPayment(true, assessment);
            choose(again, revenue);
            again.txtORNumber->setText(QStringLiteral("OR100"));
            again.cmdSave_Click();
            QCOMPARE(lastMessage(ui), QStringLiteral("Selected entry has been revoked."));
        }
    }

    // The receipt's amount reads as every amount does, "#,##0.00", also
    // when there is none (the receipts of the fixture: OR090 14,250, OR100 9,500).
    void receiptAmountShown_data()
    {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("shown");
        // An empty number and one that is not on file show the same amount. Looking up a receipt
        // gives no message; the refusal of OR999 comes when the allocation is saved.
        QTest::newRow("none typed") << "" << "0.00";
        QTest::newRow("not on file") << "OR999" << "0.00";
        QTest::newRow("grouped thousands") << "OR090" << "14,250.00";
        QTest::newRow("below ten thousand") << "OR100" << "9,500.00";
    }
    // The amount must read "0.00" as soon as the window is open, before a receipt is typed.
    // LoadORAmount is then called directly to look up the number in the text box.
    void receiptAmountShown()
    {
        QFETCH(QString, receipt);
        QFETCH(QString, shown);
        ScriptedUi ui;
        frmPayment &f = openPayment(true, QStringLiteral("A12-10"));
        QCOMPARE(f.txtORAmount->text(), QStringLiteral("0.00"));
        f.txtORNumber->setText(receipt);
        f.LoadORAmount();
        QCOMPARE(f.txtORAmount->text(), shown);
        QVERIFY(ui.messages().isEmpty());
    }

    // A line paid from another workstation after the list was loaded is
    // not allocated twice.
    void lineTakenMeanwhileIsLeftAlone()
    {
        ScriptedUi ui;
        ui.onMessage(yes);
        frmPayment &f = openPayment(true, QStringLiteral("A12-10"));
        // The line is chosen while it is still open, so what the window holds is out of date by
        // the time of the save. The refusal therefore has to come from a check made against the
        // table at that moment.
        choose(f, QStringLiteral("13"));
        {
            // A second session on the same file plays the other workstation. The block closes it
            // before the window saves.
            auto other = srv::Session::open(file);
            other->execute("update Billing..tbCashassessment set ORNumber = 'OR090', RecordStatus = '1' "
                                          "where Refnum = 'A12-10' and RevenueID = '13'");
        }
        f.txtORNumber->setText(QStringLiteral("OR100"));
        f.cmdSave_Click();
        QCOMPARE(lastMessage(ui), QStringLiteral("Nothing was allocated: the entry has been paid or revoked in the meantime."));
        // The line keeps OR090, the receipt of the other workstation; OR100 has not replaced it.
        QCOMPARE(lines(QStringLiteral("Refnum = 'A12-10' and RevenueID = '13'")),
                 QStringLiteral("A12-10|13|2625|250|OR090|1"));
    }

    // One entry by hand: numbers from the doctor and the period, amounts
    // typed with grouping, the checks before the question.
    void individualEntry_data()
    {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("occupant");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QDate>("period");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        // The reference is the doctor, the month in two digits, the year in two digits and an R:
        // 12, 12, 22 give 121222R. The grouped "1,500.50" is stored as 1500.5, and an entry by
        // hand has a quantity of 0.
        QTest::newRow("doctor 12 in December")
            << "12" << "SANTOS, ANA M" << "MC" << QDate(2022, 12, 31) << "1,500.50" << "Data was successfully saved."
            << "121222R|MC|1500.5|0|NULL|";
        QTest::newRow("doctor 121 in February")
            << "121" << "REYES, JOSE" << "MC" << QDate(2022, 2, 28) << "75" << "Data was successfully saved."
            << "1210222R|MC|75|0|NULL|";
        // In the cases from here on the expected line is empty, which means the entry is refused
        // and the table must stay unchanged.
        QTest::newRow("no doctor") << "" << "" << "MC" << QDate(2022, 2, 28) << "75"
                                   << "Please choose the occupant (doctor) of the assessment." << "";
        QTest::newRow("no revenue") << "12" << "SANTOS, ANA M" << "" << QDate(2022, 2, 28) << "75"
                                    << "Please choose the revenue code of the assessment." << "";
        QTest::newRow("zero amount") << "12" << "SANTOS, ANA M" << "MC" << QDate(2022, 2, 28) << "0"
                                     << "Please enter the amount of the assessment." << "";
        QTest::newRow("unknown doctor") << "99" << "NOBODY" << "MC" << QDate(2022, 2, 28) << "75"
                                        << "is not a doctor on file" << "";
        QTest::newRow("negative amount") << "12" << "SANTOS, ANA M" << "MC" << QDate(2022, 2, 28) << "-500"
                                         << "Amount: \"-500\" is below zero" << "";
        QTest::newRow("amount below a cent") << "12" << "SANTOS, ANA M" << "MC" << QDate(2022, 2, 28) << "12.345"
                                             << "Amount: \"12.345\" has more than 2 decimals" << "";
    }
    // Fills the window, saves and compares the last message by a part of its text, because some
    // refusals name more than the table above spells out.
    void individualEntry()
    {
        QFETCH(QString, doctor);
        QFETCH(QString, occupant);
        QFETCH(QString, revenue);
        QFETCH(QDate, period);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(QString, line);
        const QString before = lines();
        ScriptedUi ui;
        ui.onMessage(yes);
        auto &f = get<frmIndividualAssess>();
        f.show();
        f.txtDoctorID->setText(doctor);
        f.txtOccupant->setText(occupant);
        f.txtRevenueID->setText(revenue);
        f.dtpPeriod->setDate(period);
        f.txtAmount->setText(amount);
        f.cmdSave_Click();
        QVERIFY2(lastMessage(ui).contains(message), qPrintable(lastMessage(ui)));
        if (line.isEmpty()) {
            QCOMPARE(lines(), before);
            return;
        }
        // The fixture's lines are all dated 2026, so a period before 2023 picks out the one line
        // written by this test.
        QCOMPARE(lines(QStringLiteral("PeriodDate < '01/01/2023'")), line);
        // A successful save empties the entry for the next one, with the amount back at "0". The
        // fields therefore have to be filled again below.
        QCOMPARE(f.txtDoctorID->text(), QString());
        QCOMPARE(f.txtAmount->text(), QStringLiteral("0"));
        // The same line for the same month again is refused.
        f.txtDoctorID->setText(doctor);
        f.txtOccupant->setText(occupant);
        f.txtRevenueID->setText(revenue);
        // Three days earlier is still the same month (12/28 for 12/31, 02/25 for 02/28), so the
        // refusal shows that a duplicate is judged by the month and not by the exact day.
        f.dtpPeriod->setDate(period.addDays(-3));
        f.txtAmount->setText(amount);
        f.cmdSave_Click();
        QVERIFY2(lastMessage(ui).contains(QStringLiteral("already has a 'MC' line")), qPrintable(lastMessage(ui)));
        QCOMPARE(lines(QStringLiteral("PeriodDate < '01/01/2023'")), line);
    }

    // The withholding assessed by hand: doctor 7's December 2022 rental of
    // 12,000.00 first, then its "WT" line below zero, never more than the
    // rental (12,000.00 at 5 % is 600.00 withheld: 11,400.00 owed).
    void withholdingByHand_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line"); // the WT line written, "" for none
        QTest::newRow("5 % withheld") << "-600" << "Data was successfully saved." << "71222R|WT|-600|0|NULL|";
        // 1,200.50 is about 10 % of the rental and is accepted: the limit is the rental itself and
        // not a fixed rate.
        QTest::newRow("typed with grouping") << "-1,200.50" << "Data was successfully saved."
                                             << "71222R|WT|-1200.5|0|NULL|";
        // One cent over the rental of 12,000.00 is refused.
        QTest::newRow("more than the rental") << "-12000.01" << "is more than the rental of 07R for 12/2022" << "";
        QTest::newRow("below a cent") << "-600.005" << "Amount: \"-600.005\" has more than 2 decimals" << "";
    }
    void withholdingByHand()
    {
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(QString, line);
        ScriptedUi ui;
        ui.onMessage(yes);
        auto &f = get<frmIndividualAssess>();
        f.show();
        // Fills in every field each time, because a successful save clears the entry.
        const auto save = [&](const QString &revenue, const QString &typed) {
            f.txtDoctorID->setText(QStringLiteral("7"));
            f.txtOccupant->setText(QStringLiteral("CRUZ, LINA P"));
            f.txtRevenueID->setText(revenue);
            f.dtpPeriod->setDate(QDate(2022, 12, 31));
            f.txtAmount->setText(typed);
            f.cmdSave_Click();
        };
        // The rental comes first, since the withholding is measured against the rental line of the
        // same month. Both lines get the number 71222R: doctor 7, month 12, year 22.
        save(QStringLiteral("28"), QStringLiteral("12000"));
        QCOMPARE(lastMessage(ui), QStringLiteral("Data was successfully saved."));
        save(QStringLiteral("WT"), amount);
        QVERIFY2(lastMessage(ui).contains(message), qPrintable(lastMessage(ui)));
        QCOMPARE(lines(QStringLiteral("Refnum = '71222R' and RevenueID = 'WT'")), line);
    }

    // KQF's light bill: light and watts typed, goodwill from the doctor's
    // file, an emptied light cell posts no light line.
    void kqfLightBill()
    {
        ScriptedUi ui;
        auto &f = get<frmKQFRentals>();
        f.show();
        f.dtpPeriod(0)->setDate(Nov1);
        f.dtpPeriod(1)->setDate(Nov30);
        f.cmdGenerate_Click();
        ctlGrid *g = f.grdCharges;
        // This grid has its own column numbers: 4 is the VAT, 11 the light, 12 the watts and 15
        // the goodwill.
        const int santos = rowOf(g, QStringLiteral("A12-11")), cruz = rowOf(g, QStringLiteral("A7-11"));
        QCOMPARE(g->GetText(santos, 4), QStringLiteral("1,800.00")); // 12% of 15,000
        // The goodwill of 400 comes from the doctor's record in the fixture.
        QCOMPARE(g->GetText(santos, 15), QStringLiteral("400.00"));
        // Here the light is typed as an amount and not worked out from rate and watts, so 1,234.50
        // is posted as it stands, with 120 as its quantity.
        g->SetText(santos, 11, QStringLiteral("1234.5"));
        g->SetText(santos, 12, QStringLiteral("120"));
        // Emptying the goodwill cell drops the proposed 400.00, so no 'MH' line may appear for
        // Santos.
        g->SetText(santos, 15, QStringLiteral(""));
        g->SetText(cruz, 11, QStringLiteral(""));
        g->SetText(cruz, 15, QStringLiteral("300"));
        f.fltAssess_Click();
        QCOMPARE(lastMessage(ui), QStringLiteral("Data was successfully saved."));
        // The first line expected is October's electricity from the fixture, which the condition
        // also matches. The other two are what was posted: light for Santos and goodwill for Cruz.
        QCOMPARE(lines(QStringLiteral("RevenueID in ('13', 'MH')")),
                 QStringLiteral("A12-10|13|2625|250|NULL|\nA12-11|13|1234.5|120|NULL|\nA7-11|MH|300|0|NULL|"));
    }

    // An empty month posts nothing and says so; the window stays.
    void emptyMonthPostsNothing()
    {
        ScriptedUi ui;
        auto &f = get<frmRentals>();
        f.show();
        f.dtpPeriod(0)->setDate(QDate(2026, 1, 1));
        f.dtpPeriod(1)->setDate(QDate(2026, 1, 31));
        f.cmdGenerate_Click();
        // The heading and one blank row. That blank row must not be taken for an occupant when
        // Assess runs.
        QCOMPARE(f.grdCharges->Rows(), 2);
        const QString before = lines();
        f.fltAssess_Click();
        QVERIFY(lastMessage(ui).startsWith(QStringLiteral("There is nothing to assess")));
        QVERIFY(f.isLoaded());
        QCOMPARE(lines(), before);
    }

    // The server's guards, whoever calls: a balance that no longer matches,
    // codes a procedure does not post, an amount of 0.
    void serverGuards_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("error");
        // The shared beginning of the command, up to the assessment number. The cases add the
        // code, the period and the amount; the quantity at the end may be left out.
        const QString save = QStringLiteral("BILLING..sp_Zeva_SaveBill '0121R', '0121B', 'REYES, JOSE', 'A121-11', ");
        // The caller sends the balance it saw, and the server compares it with the 10,000 - 500 =
        // 9,500 open now, so a balance that changed since the list was loaded is not posted.
        QTest::newRow("balance changed") << save + "'BB', '11/30/2026', '1001', 9000"
                                         << "the balance brought forward sent is 9000 but the open balance is 9500";
        QTest::newRow("zero amount") << save + "'MC', '11/30/2026', '1001', 0" << "the amount is 0";
        QTest::newRow("unknown revenue") << save + "'ZZ', '11/30/2026', '1001', 5" << "revenue code 'ZZ' is not on file";
        // The first two numbers must belong to the same doctor: 0121R is 121, but 012B is 12.
        QTest::newRow("occupant numbers disagree")
            << "BILLING..sp_Zeva_SaveBill '0121R', '012B', 'X', 'A121-11', 'MC', '11/30/2026', '1001', 5"
            << "is not a doctor on file";
        // The light bill procedure posts the codes 13 and MH; misc. goes through sp_Zeva_SaveBill.
        QTest::newRow("light bill codes")
            << "BILLING..sp_Zeva_SaveLightBill '0121R', '0121B', 'X', 'A121-11', 'MC', '11/30/2026', '1001', 5"
            << "is not one of 13/MH";
        QTest::newRow("negative amount") << save + "'MC', '11/30/2026', '1001', -5" << "the amount -5 is below zero";
        QTest::newRow("amount below a cent") << save + "'MC', '11/30/2026', '1001', 5.005"
                                             << "the amount 5.005 is not in whole cents";
        QTest::newRow("negative light bill")
            << "BILLING..sp_Zeva_SaveLightBill '0121R', '0121B', 'X', 'A121-11', '13', '11/30/2026', '1001', -1, 10"
            << "the amount -1 is below zero";
        // Reyes's November rental is assessed under A121-11; the same month
        // under the number the individual entry makes is a second rental.
        QTest::newRow("second rental of the month under another number")
            << "BILLING..sp_Zeva_SaveBill '0121R', '0121B', 'REYES, JOSE', '1211126R', '28', '11/15/2026', '1001', 10000"
            << "assessment A121-11 already has a '28' line for 11/2026";
        // An open line is carried over whole or not at all: 100 out of 2,625 would leave the rest
        // without a line.
        QTest::newRow("re-assess a full balance only")
            << "BILLING..sp_Zeva_SaveReAssessBill '012R', '012B', 'X', 'A12-10', '13', '11/30/2026', '1001', 100"
            << "the balance sent is 100 but the open balance is 2625";
        // Reyes's October assessment has no paid line: not a partial one,
        // so its rental (10,000.00 - 500.00 = 9,500.00 open, the right
        // figure) is no re-assessment.
        QTest::newRow("re-assess an assessment with no paid line")
            << "BILLING..sp_Zeva_SaveReAssessBill '0121R', '0121B', 'REYES, JOSE', 'A121-10', '28', '11/30/2026', "
               "'1001', 9500"
            << "assessment A121-10 has no paid line: only a partial assessment is re-assessed";
    }
    // Sends the command over the program's connection and expects an error holding the given text,
    // with the table unchanged.
    void serverGuards()
    {
        QFETCH(QString, command);
        QFETCH(QString, error);
        const QString before = lines();
        const QString got = testsupport::errorOf(SharedConnection(), command);
        QVERIFY2(got.contains(error), qPrintable(got));
        QCOMPARE(lines(), before);
    }

    // The withholding alone may be negative, by hand as the batch writes it,
    // never more than the occupant's rental line of the month; a rental
    // period far from today (a slip of the year) is refused, naming it.
    void withholdingAndPeriod_data()
    {
        QTest::addColumn<QStringList>("earlier"); // sent first, each accepted
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("error");       // "" when accepted
        QTest::addColumn<QString>("owed");        // what A7-12 adds up to afterwards
        // The fixture has no A7-12, so the sum checked at the end comes from the lines of this
        // test alone.
        const QString save = QStringLiteral("BILLING..sp_Zeva_SaveBill '07R', '07B', 'CRUZ, LINA P', 'A7-12', ");
        const QString rental = save + QStringLiteral("'28', '12/31/2026', '1001', 12000");
        // 12,000.00 at 5 %: 600.00 withheld, 11,400.00 owed.
        QTest::newRow("5 % of the month's rental") << QStringList{rental} << save + "'WT', '12/31/2026', '1001', -600"
                                                  << "" << "11400.00";
        // The withholding is dated 12/15 and the rental 12/31: the rental is found by its month,
        // and the full 12,000 may be withheld, which leaves 0.00.
        QTest::newRow("the whole rental") << QStringList{rental} << save + "'WT', '12/15/2026', '1001', -12000" << ""
                                          << "0.00";
        QTest::newRow("a cent more than the rental")
            << QStringList{rental} << save + "'WT', '12/31/2026', '1001', -12000.01"
            << "the withholding -12000.01 is more than the rental of 07R for 12/2026 (12000)" << "12000.00";
        // A7-11's rental is November's: nothing to withhold from in December.
        QTest::newRow("no rental of the month") << QStringList{} << save + "'WT', '12/31/2026', '1001', -600"
                                                << "is more than the rental of 07R for 12/2026 (0)" << "0.00";
        // Even with a rental to set it against, no code but the withholding may be below zero.
        QTest::newRow("another code below zero") << QStringList{rental} << save + "'MC', '12/31/2026', '1001', -600"
                                                 << "the amount -600 is below zero" << "12000.00";
        // The withholding's bound is the rental alone: December's electricity
        // of 3,000.00 beside the rental of 12,000.00 lets no more than
        // 12,000.00 be withheld (15,000.00 would count the electricity).
        const QString light = save + QStringLiteral("'13', '12/31/2026', '1001', 3000");
        // 12,000 + 3,000 - 12,000 leaves the electricity of 3,000.00 owed.
        QTest::newRow("the whole rental, electricity beside it")
            << QStringList{rental, light} << save + "'WT', '12/31/2026', '1001', -12000" << "" << "3000.00";
        QTest::newRow("a cent more than the rental, electricity beside it")
            << QStringList{rental, light} << save + "'WT', '12/31/2026', '1001', -12000.01"
            << "the withholding -12000.01 is more than the rental of 07R for 12/2026 (12000)" << "15000.00";
        // A rental has no visit: it may be dated from ten years before today
        // to a year after, both days included.
        const QDate today = QDate::currentDate();
        // The dates allowed move with the current day, so these cases are built from today and not
        // from fixed dates.
        const auto on = [&](const QDate &d) {
            return save + QStringLiteral("'28', '%1', '1001', 12000").arg(d.toString(QStringLiteral("MM/dd/yyyy")));
        };
        const QString outside = QStringLiteral("is outside the dates that can be posted to (%1 to %2)")
                                    .arg(today.addYears(-10).toString(QStringLiteral("MM/dd/yyyy")),
                                         today.addYears(1).toString(QStringLiteral("MM/dd/yyyy")));
        // Four cases stand on the two edges: the last and the first day are accepted, and one day
        // beyond either is refused.
        QTest::newRow("the window's last day") << QStringList{} << on(today.addYears(1)) << "" << "12000.00";
        QTest::newRow("the day after the window") << QStringList{} << on(today.addYears(1).addDays(1)) << outside << "0.00";
        QTest::newRow("the window's first day") << QStringList{} << on(today.addYears(-10)) << "" << "12000.00";
        QTest::newRow("the day before the window") << QStringList{} << on(today.addYears(-10).addDays(-1)) << outside
                                                   << "0.00";
        QTest::newRow("month 12/9999") << QStringList{} << save + "'28', '12/31/9999', '1001', 12000"
                                       << "the rental period 12/31/9999 is outside the dates that can be posted to"
                                       << "0.00";
        QTest::newRow("month 01/1753") << QStringList{} << save + "'28', '01/01/1753', '1001', 12000"
                                       << "the rental period 01/01/1753 is outside the dates that can be posted to"
                                       << "0.00";
    }
    void withholdingAndPeriod()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QString, command);
        QFETCH(QString, error);
        QFETCH(QString, owed);
        // The earlier commands must all succeed, otherwise the command under test would meet a
        // different state from the one its row describes.
        for (const QString &sql : earlier)
            QCOMPARE(testsupport::errorOf(SharedConnection(), sql), QString());
        // Taken after the earlier commands, so the comparison covers the tested command alone.
        const QString before = lines();
        const QString got = testsupport::errorOf(SharedConnection(), command);
        if (error.isEmpty())
            QCOMPARE(got, QString());
        else {
            QVERIFY2(got.contains(error), qPrintable(got));
            QCOMPARE(lines(), before);
        }
        // With no line for A7-12 the sum is null and must read as 0.00. Two decimals without
        // grouping are compared, as in 11400.00.
        db::Recordset rs = SharedConnection().execute("select sum(Amount) as owed from Billing..tbCashassessment where Refnum = 'A7-12'");
        QCOMPARE(Currency::fromVariant(rs.value(QStringLiteral("owed"))).toText(2), owed);
    }

    // An amount the grids post is refused when below zero or below a cent,
    // naming the cell; nothing is saved and the window stays.
    void gridAmountsRefused_data()
    {
        // Chooses the window. The same column number means different things in the two grids:
        // column 11 is misc. in the rentals window and light in KQF's.
        QTest::addColumn<bool>("kqf");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("misc. below a cent") << false << 11 << "250.505" << "Misc.: \"250.505\" has more than 2 decimals";
        QTest::newRow("negative misc.") << false << 11 << "-250" << "Misc.: \"-250\" is below zero";
        QTest::newRow("KQF light below a cent") << true << 11 << "1234.567" << "Light: \"1234.567\" has more than 2 decimals";
        QTest::newRow("KQF negative goodwill") << true << 15 << "-300" << "GoodWill: \"-300\" is below zero";
    }
    // Writes the text into Cruz's row and goes straight to Assess without the edit handler, so the
    // refusal has to come from the check made when posting.
    void gridAmountsRefused()
    {
        QFETCH(bool, kqf);
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, message);
        ScriptedUi ui;
        const QString before = lines();
        forms::Form *f = nullptr;
        ctlGrid *g = nullptr;
        if (kqf) {
            auto &k = get<frmKQFRentals>();
            k.show();
            k.dtpPeriod(0)->setDate(Nov1);
            k.dtpPeriod(1)->setDate(Nov30);
            k.cmdGenerate_Click();
            g = k.grdCharges;
            g->SetText(rowOf(g, QStringLiteral("A7-11")), col, text);
            k.fltAssess_Click();
            f = &k;
        } else {
            frmRentals &r = generateNovember();
            g = r.grdCharges;
            g->SetText(rowOf(g, QStringLiteral("A7-11")), col, text);
            r.fltAssess_Click();
            f = &r;
        }
        QVERIFY2(lastMessage(ui).contains(message), qPrintable(lastMessage(ui)));
        // The message must also say that nothing was saved, and the table is compared to bear it
        // out.
        QVERIFY(lastMessage(ui).contains(QStringLiteral("Nothing was saved")));
        QVERIFY(f->isLoaded());
        QCOMPARE(lines(), before);
    }

    // A balance of October re-assessed into November is October's: the
    // month's own light line of the same occupant is still taken, before or
    // after it.
    void reAssessedBalanceIsNotTheMonthsLine_data()
    {
        QTest::addColumn<bool>("reAssessFirst");
        QTest::newRow("re-assessed, then assessed") << true;
        QTest::newRow("assessed, then re-assessed") << false;
    }
    // Both orders must succeed, although A12-10 and A12-11 then each have a '13' line for Santos
    // dated in November. The check for a second line of the month must not count the one carried
    // over from October.
    void reAssessedBalanceIsNotTheMonthsLine()
    {
        QFETCH(bool, reAssessFirst);
        ScriptedUi ui;
        frmRentals &f = generateNovember();
        // Generates the list afresh each time, so that it shows what the step before has posted.
        auto assess = [&] {
            frmRentals &a = generateNovember();
            const int santos = rowOf(a.grdCharges, QStringLiteral("A12-11"));
            a.grdCharges->SetText(santos, 9, QStringLiteral("100"));
            a.grdCharges_AfterEdit(santos);
            a.fltAssess_Click();
        };
        if (reAssessFirst) {
            f.fltReAssess_Click();
            QCOMPARE(lastMessage(ui), QStringLiteral("Data was successfully saved."));
            assess();
        } else {
            assess();
            QCOMPARE(lastMessage(ui), QStringLiteral("Data was successfully saved."));
            // The successful Assess has unloaded the window, so it is opened and filled again
            // before the balance is carried.
            generateNovember().fltReAssess_Click();
        }
        QCOMPARE(lastMessage(ui), QStringLiteral("Data was successfully saved."));
        // 10.50 x 100 watts = 1,050.00 for November; October's 2,625.00 carried.
        QCOMPARE(lines(QStringLiteral("PeriodDate >= '11/01/2026' and RevenueID = '13'")),
                 reAssessFirst ? QStringLiteral("A12-10|13|2625|0|NULL|\nA12-11|13|1050|100|NULL|")
                               : QStringLiteral("A12-11|13|1050|100|NULL|\nA12-10|13|2625|0|NULL|"));
    }

    // After October's open lines were carried into November, December's list
    // of balances counts each amount once: the carried lines ('F') are
    // counted on the lines they went to. October assessed 15,000 - 750 +
    // 2,625 + 500 = 17,375.00; light 2,625.00; misc. 500.00.
    void balancesAfterCarryForwardCountOnce()
    {
        ScriptedUi ui;
        // Carries light and misc. of A12-10 into November, which leaves both the old 'F' lines and
        // their new copies in the table when December is listed.
        generateNovember().fltReAssess_Click();
        QCOMPARE(lastMessage(ui), QStringLiteral("Data was successfully saved."));
        auto &f = get<frmRentals>();
        f.show();
        f.dtpPeriod(0)->setDate(QDate(2026, 12, 1));
        f.dtpPeriod(1)->setDate(QDate(2026, 12, 31));
        f.cmdGenerate_Click();
        ctlGrid *b = f.grdBalances;
        // A12-10 is still partly paid and is the one entry: the November assessments have no paid
        // line.
        QCOMPARE(column(b, 1), QStringList{"A12-10"});
        // Counting the 'F' lines as well would give 17,375 + 2,625 + 500 = 20,500.00.
        QCOMPARE(b->GetText(1, 3), QStringLiteral("17,375.00")); // Total Assessment
        QCOMPARE(b->GetText(1, 5), QStringLiteral("14,250.00")); // Payment: rental less withholding
        QCOMPARE(b->GetText(1, 6), QStringLiteral("15,000.00")); // Rental
        QCOMPARE(b->GetText(1, 7), QStringLiteral("2,625.00"));  // Light
        QCOMPARE(b->GetText(1, 8), QStringLiteral("500.00"));    // Misc.
        // Columns 9 to 11 hold what is still open: nothing of the paid rental, all of the light
        // and all of the misc. amount.
        QCOMPARE(b->GetText(1, 9), QStringLiteral("0.00"));
        QCOMPARE(b->GetText(1, 10), QStringLiteral("2,625.00"));
        QCOMPARE(b->GetText(1, 11), QStringLiteral("500.00"));
    }

    // The month is written with two digits, so the last four digits are month and year and what
    // stands before them is the doctor. Without the zero, doctor 121 in February 2022 would give
    // 121222R, the number of doctor 12 in December. Blanks around the doctor's number are dropped.
    void referenceNumbersNeverCollide()
    {
        QCOMPARE(rentals::referenceNumber(QStringLiteral(" 12 "), QDate(2022, 12, 31)), QStringLiteral("121222R"));
        QCOMPARE(rentals::referenceNumber(QStringLiteral("121"), QDate(2022, 2, 1)), QStringLiteral("1210222R"));
        QCOMPARE(rentals::referenceNumber(QStringLiteral("1"), QDate(2022, 12, 1)), QStringLiteral("11222R"));
    }
};

// The test class is declared in this source file, so the code that moc generates for it has to be
// included here, after the class.
QTEST_MAIN(TestRentals)
#include "test_rentals.moc"
