// The promissory-note list and the small receivable lists driven by their
// controls on the receivable fixture: the values each hands to its
// template, its refusals, and the printed figures against the ledger lines.

#include "QueryPlans.h"
#include "ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "reports/receivables/ReceivableForms.h"
#include "reports/receivables/frmListOfLumpsumPayments.h"
#include "reports/receivables/frmPromisoryNoteReport.h"
#include "reports/receivables/frmReportCollectorArea.h"
#include "reports/receivables/frmSummaryOfPatientsDiagnosis.h"
#include "tests/support/TestLooks.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace receivablefixture;

namespace {
// The tests compare these two texts with the messages ScriptedUi records. The comparison is exact,
// so the question mark and the three dots count.
const QString kExport = QStringLiteral("Do you wish to export the report?");
const QString kInvalid = QStringLiteral("Invalid Report Period...");
// The address is expected among the values of all four lists, but at different places: third for
// the lump-sum list, fourth for the promissory notes and the diagnosis summary, fifth for the
// collectors' areas.
const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");

// The cells of one CSV line of a report (quoted cells with doubled quotes).
QStringList csvCells(const QString &line)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    // One pass with a single flag for being inside quotes. The line D,"1,234.50","say ""hi"""
    // gives three cells: D, then 1,234.50 with its comma kept, then say "hi".
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // The doubled quote has to be tested before the single one, or its first half would
            // close the cell. The length check keeps the look-ahead inside the line when the
            // closing quote is the last character.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                cell += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                cell += c;
        } else if (c == QLatin1Char('"')) {
            // The opening quote is not stored. It only switches the mode, so that commas up to the
            // closing quote count as text.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // No comma follows the last cell, so it is added after the loop. A line ending in a comma
    // therefore yields a final empty cell, and an empty line yields one empty cell.
    cells << cell;
    return cells;
}

// The rows of the bands tagged TAG.
QList<QStringList> bandRows(const QString &csv, const QString &tag)
{
    QList<QStringList> rows;
    for (const QString &line : csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cells = csvCells(line);
        // The tag is cut off the row, so the cell numbers used in the tests count from the first
        // cell after it: the line RF,a,b becomes a at 0 and b at 1.
        if (cells.value(0) == tag)
            rows << cells.mid(1);
    }
    return rows;
}

// A printed amount ("1,234.50", "(12.00)") as money.
Currency printed(const QString &text)
{
    QString t = text;
    // The sign is read before the parentheses are removed, because they are its only trace here:
    // "(12.00)" is noted as negative, stripped to "12.00" and returned as -12.00.
    const bool negative = t.startsWith(QLatin1Char('('));
    t.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    // Text that gives no amount becomes a default Currency instead of an error, so a bad cell
    // shows up only through the comparison the caller makes.
    const Currency c = Currency::fromText(t).value_or(Currency());
    return negative ? -c : c;
}

// What a visit owes: the sum of its ledger lines, in-patient and out-patient.
Currency ledgerBalance(const QString &idNum)
{
    Currency total;
    // Both ledgers are asked for each visit, so a caller need not know which of them holds the
    // lines of a number such as 2003 or P3002.
    for (const char *lines : {"Billing..tbbilldailybill", "Billing..tbbillopdailyout"}) {
        // A sum over no lines is NULL in SQL; coalesce turns it into 0, so a ledger without lines
        // for the visit adds nothing.
        db::Recordset rs = testsupport::query(*SharedConnectionPtr(), QStringLiteral("SELECT coalesce(sum(NetAmount), 0) AS Total FROM %1 WHERE IDNum = '%2'")
                .arg(QString::fromLatin1(lines), idNum));
        if (!rs.eof())
            total += Currency::fromVariant(rs.value(QStringLiteral("Total")));
    }
    return total;
}

// What is left of a receipt: its amount less its settlement lines.
Currency receiptBalance(const QString &refNum)
{
    db::Recordset rs = testsupport::query(*SharedConnectionPtr(), QStringLiteral("SELECT Amount FROM Billing..tbCashORMaster WHERE RefNum = '%1'").arg(refNum));
    // A receipt number that is not found starts from a default Currency, and its settlement lines
    // are still subtracted below.
    Currency left = rs.eof() ? Currency() : Currency::fromVariant(rs.value(QStringLiteral("Amount")));
    for (const char *lines : {"Billing..tbbilldailybill", "Billing..tbbillopdailyout"}) {
        // Only lines of group S count as settlements, and their Amount is summed, not the
        // NetAmount that ledgerBalance uses. Both ledgers are subtracted, since either can hold
        // lines for the same receipt.
        db::Recordset l = testsupport::query(*SharedConnectionPtr(), QStringLiteral("SELECT coalesce(sum(Amount), 0) AS Total FROM %1 WHERE RefNum = '%2' AND LGRP = 'S'")
                .arg(QString::fromLatin1(lines), refNum));
        if (!l.eof())
            left -= Currency::fromVariant(l.value(QStringLiteral("Total")));
    }
    return left;
}
} // namespace

// Each test takes a window from get, works its controls and wraps the closing click in print,
// which returns what reached the report: template name, values, title and, where asked for, the
// CSV rows. Windows are driven by clicks and focus changes because their checks run on those
// events. Expected figures are not written down but summed from the database by ledgerBalance and
// receiptBalance, while the expected visit and receipt numbers are fixed and depend on the lists
// fixture. Qt Test feeds a slot the rows of its _data twin.
class TestReceivableLists : public QObject {
    Q_OBJECT

    Database m_db;

    frmPromisoryNoteReport &promissory(const QDate &start, const QDate &end)
    {
        // The window is shown before the dates are set, because opening it puts today into both
        // pickers, as promissoryLoad checks. Set earlier, the dates would be lost.
        auto &f = get<frmPromisoryNoteReport>();
        showActive(f);
        f.dtpPeriod(0)->setDate(start);
        f.dtpPeriod(1)->setDate(end);
        return f;
    }

private slots:
    // Qt Test runs this once, before the first test, so the forms are registered a single time
    // while init repeats its work.
    void initTestCase() { registerReceivableForms(); }

    // Qt Test calls this before each test and each data row, so no row sees windows or data left
    // by another. Tests that need another client assign ClientName afterwards, in their own body.
    void init()
    {
        resetForms();
        m_db.fresh({QStringLiteral(LISTS_FIXTURE)});
        programGlobals(QStringLiteral("ZZZ"));
    }

    // Qt Test runs this after a failed test too, so the next row's init does not meet an open
    // database.
    void cleanup() { closeDatabase(); }

    // --- promissory notes ------------------------------------------------------

    void promissoryLoad()
    {
        auto &f = get<frmPromisoryNoteReport>();
        f.show();
        QCOMPARE(Text(f.label2(0)), QStringLiteral("Promissory Note"));
        // Report option 0 stands for all notes and 1 for a period; sorting 0 is by name and 1 by
        // discharge. The tests below use the same numbers.
        QCOMPARE(Value(f.optReportOption(1)), 1);
        QCOMPARE(Value(f.optSorting(0)), 1);
        QCOMPARE(f.dtpPeriod(0)->date(), QDate::currentDate());
        QCOMPARE(f.dtpPeriod(1)->date(), QDate::currentDate());
        // The option is clicked and not merely set, so that the window's own reaction, switching
        // the pickers off and on, is what gets tested.
        f.optReportOption(0)->click();
        QVERIFY(!f.dtpPeriod(0)->isEnabled());
        QVERIFY(!f.dtpPeriod(1)->isEnabled());
        f.optReportOption(1)->click();
        QVERIFY(f.dtpPeriod(0)->isEnabled());
        QVERIFY(f.dtpPeriod(1)->isEnabled());
        // Each opening starts from the design state again.
        f.optReportOption(0)->click();
        // Both options are moved off their opening state before Cancel. Without that, a window
        // that kept its old state would pass the checks after reopening.
        f.optSorting(1)->click();
        f.cmdCancel->click();
        QVERIFY(!f.isLoaded());
        auto &g = get<frmPromisoryNoteReport>();
        g.show();
        QCOMPARE(Value(g.optReportOption(1)), 1);
        QCOMPARE(Value(g.optSorting(0)), 1);
        QVERIFY(g.dtpPeriod(0)->isEnabled());
    }

    // Enter in a date picker moves the focus on.
    void promissoryEnterMovesOn()
    {
        auto &f = promissory(QDate(2024, 1, 1), QDate(2024, 6, 30));
        SetFocus(f.dtpPeriod(0));
        // Focus changes may need the event loop, so the check retries until the picker has the
        // focus. Only then is the key sent, as it goes to whichever widget holds the focus.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpPeriod(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpPeriod(1)));
    }

    void promissoryValues_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("sorting");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QStringList>("values");
        // The values are start, end, P for name or D for discharge, the address, and Y for all
        // notes or N for a period. Dates are written month first, so 30 June 2024 is 06/30/2024.
        QTest::newRow("period by name") << "ZZZ" << false << 0 << QDate(2024, 1, 1) << QDate(2024, 6, 30)
                                        << QStringList{"01/01/2024", "06/30/2024", "P", Addr, "N"};
        QTest::newRow("period by discharge, KQF") << "KQF" << false << 1 << QDate(2024, 1, 1) << QDate(2024, 6, 30)
                                                  << QStringList{"01/01/2024", "06/30/2024", "D", Addr, "N"};
        // Start and end on the same day is the shortest period accepted; promissoryRefusedPeriod
        // covers the one a day shorter.
        QTest::newRow("one day") << "ZZZ" << false << 0 << QDate(2024, 6, 21) << QDate(2024, 6, 21)
                                 << QStringList{"06/21/2024", "06/21/2024", "P", Addr, "N"};
        QTest::newRow("across a year") << "ZZZ" << false << 1 << QDate(2021, 12, 31) << QDate(2022, 1, 1)
                                       << QStringList{"12/31/2021", "01/01/2022", "D", Addr, "N"};
        // Under "All" the disabled pickers' dates still go to the template.
        QTest::newRow("all") << "KQF" << true << 0 << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                             << QStringList{"03/01/2024", "03/31/2024", "P", Addr, "Y"};
    }
    void promissoryValues()
    {
        QFETCH(QString, client);
        QFETCH(bool, all);
        QFETCH(int, sorting);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QStringList, values);
        // The client is set before the window opens, and after init has set the globals, so the
        // whole run of the window sees the client of the row.
        ClientName = client;
        ScriptedUi ui;
        // The No is for the export question, which comes up only in the KQF rows. In the other
        // rows it is left unused.
        ui.answer(Answer::No);
        auto &f = promissory(start, end);
        f.optReportOption(all ? 0 : 1)->click();
        f.optSorting(sorting)->click();
        const Printed p = print([&] { f.cmdOK->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("ListOfPromisory.rpt"));
        QCOMPARE(p.values, values);
        QCOMPARE(p.title, QString());
        // Comparing two conditions tests both directions at once: the question must appear for KQF
        // and must not appear for ZZZ.
        QCOMPARE(ui.texts().contains(kExport), client == QLatin1String("KQF"));
        QVERIFY(!ui.texts().contains(kInvalid));
        // The window closes before the list shows.
        QVERIFY(!f.isLoaded());
    }

    // A start after the end is refused, under "All" too; the window stays
    // open with what the user chose.
    void promissoryRefusedPeriod_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("by period") << false;
        QTest::newRow("all") << true;
    }
    void promissoryRefusedPeriod()
    {
        QFETCH(bool, all);
        ScriptedUi ui;
        // The end lies just one day before the start, the smallest reversal there is, so a
        // comparison that is off by a day would be caught.
        auto &f = promissory(QDate(2024, 6, 30), QDate(2024, 6, 29));
        f.optReportOption(all ? 0 : 1)->click();
        f.optSorting(1)->click();
        const Printed p = print([&] { f.cmdOK->click(); });
        QVERIFY(!p.shown);
        // The whole message list is compared, so the refusal must be the only thing said, and said
        // once.
        QCOMPARE(ui.texts(), QStringList{kInvalid});
        QVERIFY(f.isLoaded());
        QCOMPARE(Value(f.optSorting(1)), 1);
        QCOMPARE(f.dtpPeriod(0)->date(), QDate(2024, 6, 30));
    }

    // The notes of the period (or all), in the order asked for, each with
    // what its visit owes summed from the ledger lines.
    void promissoryFigures_data()
    {
        // Within the period both orders give the same three visits. The orders are told apart by
        // visit 2007, which falls outside the period: among all notes it is last by name and first
        // by discharge.
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("sorting");
        QTest::addColumn<QStringList>("visits");
        QTest::newRow("period by name") << false << 0 << QStringList{"2003", "P3002", "2001"};
        QTest::newRow("period by discharge") << false << 1 << QStringList{"2003", "P3002", "2001"};
        QTest::newRow("all by name") << true << 0 << QStringList{"2003", "P3002", "2001", "2007"};
        QTest::newRow("all by discharge") << true << 1 << QStringList{"2007", "2003", "P3002", "2001"};
    }
    void promissoryFigures()
    {
        QFETCH(bool, all);
        QFETCH(int, sorting);
        QFETCH(QStringList, visits);
        ScriptedUi ui;
        auto &f = promissory(QDate(2024, 1, 1), QDate(2024, 6, 30));
        f.optReportOption(all ? 0 : 1)->click();
        f.optSorting(sorting)->click();
        // The second argument of print is true in each test that reads p.csv; the tests that look
        // only at the values leave it out.
        const Printed p = print([&] { f.cmdOK->click(); }, true);
        QVERIFY(p.shown);
        // In the D rows of this list cell 1 is the visit, cell 7 the amount and cell 8 what is
        // owed. The RF footer has the count text in cell 0 and the two totals in cells 1 and 2.
        const QList<QStringList> rows = bandRows(p.csv, QStringLiteral("D"));
        QStringList printedVisits;
        Currency amounts, balances;
        for (const QStringList &r : rows) {
            printedVisits << r.value(1);
            QCOMPARE(printed(r.value(8)), ledgerBalance(r.value(1)));
            amounts += printed(r.value(7));
            balances += printed(r.value(8));
        }
        // Comparing the lists as a whole checks the order as well, and also fails on a visit that
        // is missing, extra or printed twice.
        QCOMPARE(printedVisits, visits);
        // If the footer is missing, value(0) gives an empty row, so the test fails on the count
        // text below instead of reading past the end.
        const QStringList footer = bandRows(p.csv, QStringLiteral("RF")).value(0);
        QCOMPARE(footer.value(0), QStringLiteral("Promissory notes: %1").arg(visits.size()));
        QCOMPARE(printed(footer.value(1)), amounts);
        QCOMPARE(printed(footer.value(2)), balances);
    }

    // --- lump-sum payments --------------------------------------------------------

    // Opened and confirmed at once: with balances by date, ascending.
    void lumpsumDefaults()
    {
        // KQF is the client that gets the export question in the promissory-note list, so its
        // absence here belongs to this window and not to the client.
        ClientName = QStringLiteral("KQF");
        ScriptedUi ui;
        auto &f = get<frmListOfLumpsumPayments>();
        f.show();
        QCOMPARE(Text(f.lblTitle), QStringLiteral("List of Lumpsum Payments"));
        // The names differ by one letter: optOptions holds the buttons, 0 to print and 1 to
        // cancel, while optOption holds the kinds of list.
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("ListOfLumpsumPayments.rpt"));
        // The first letter is the kind and the second the order, so the same letter means
        // different things by place: D is by date in the first and descending in the second, A is
        // all receipts in the first and ascending in the second.
        QCOMPARE(p.values, (QStringList{"D", "A", Addr}));
        QCOMPARE(p.title, QStringLiteral("List Of Lumpsum Payments"));
        QVERIFY(ui.texts().isEmpty()); // no export offer, whatever the client
        QVERIFY(!f.isLoaded());
    }

    // Each kind and order, and the receipts listed in that order, each with
    // its amount less its settlement lines.
    void lumpsumKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("receipts");
        // Kinds 0 to 2 list OR1 and OR9 only, sorted by date, receipt number or company. Kind 3
        // adds OR4 and OR5, which the lists of balances leave out.
        QTest::newRow("balances by date") << 0 << 0 << QStringList{"D", "A", Addr} << QStringList{"OR9", "OR1"};
        QTest::newRow("balances by date, descending") << 0 << 1 << QStringList{"D", "D", Addr} << QStringList{"OR1", "OR9"};
        QTest::newRow("balances by O.R.") << 1 << 0 << QStringList{"O", "A", Addr} << QStringList{"OR1", "OR9"};
        QTest::newRow("balances by company, descending") << 2 << 1 << QStringList{"C", "D", Addr} << QStringList{"OR9", "OR1"};
        QTest::newRow("all by date") << 3 << 0 << QStringList{"A", "A", Addr} << QStringList{"OR5", "OR9", "OR1", "OR4"};
        QTest::newRow("all by date, descending") << 3 << 1 << QStringList{"A", "D", Addr}
                                                 << QStringList{"OR4", "OR1", "OR9", "OR5"};
    }
    void lumpsumKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, order);
        QFETCH(QStringList, values);
        QFETCH(QStringList, receipts);
        ScriptedUi ui;
        auto &f = get<frmListOfLumpsumPayments>();
        f.show();
        f.optOption(kind)->click();
        f.OptReportOrder(order)->click();
        const Printed p = print([&] { f.optOptions(0)->click(); }, true);
        QCOMPARE(p.values, values);
        QStringList listed;
        Currency left;
        for (const QStringList &r : bandRows(p.csv, QStringLiteral("D"))) {
            listed << r.value(0);
            // The balance is checked in two ways: against the database, and within the row, where
            // cell 5 less cell 6 must give cell 7. The first catches wrong data, the second
            // columns that do not agree with each other.
            QCOMPARE(printed(r.value(7)), receiptBalance(r.value(0)));
            QCOMPARE(printed(r.value(5)) - printed(r.value(6)), printed(r.value(7)));
            left += printed(r.value(7));
        }
        QCOMPARE(listed, receipts);
        // Cell 3 of the footer is the total of the balances, so it must equal the sum of cell 7
        // over the rows listed.
        QCOMPARE(printed(bandRows(p.csv, QStringLiteral("RF")).value(0).value(3)), left);
    }

    // Esc and Cancel close the window without printing.
    void lumpsumEscAndCancel()
    {
        auto &f = get<frmListOfLumpsumPayments>();
        showActive(f);
        // Choosing kind 2 before Esc gives the reopened window something to forget; it must come
        // back with kind 0 selected.
        f.optOption(2)->click();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!f.isLoaded());
        auto &g = get<frmListOfLumpsumPayments>();
        g.show();
        QCOMPARE(Value(g.optOption(0)), 1); // the design state again
        const Printed p = print([&] { g.optOptions(1)->click(); });
        QVERIFY(!p.shown);
        QVERIFY(!g.isLoaded());
    }

    // --- collectors' assigned areas ---------------------------------------------------

    frmReportCollectorArea &collectorArea(const QDate &start, const QDate &end)
    {
        // As in promissory, the window is shown first and the dates follow, so the test's period
        // is what the pickers hold when it goes on.
        auto &f = get<frmReportCollectorArea>();
        showActive(f);
        f.dtpPeriod(0)->setDate(start);
        f.dtpPeriod(1)->setDate(end);
        return f;
    }

    // The barangay typed is looked up on leaving its box: the zone and the
    // name fill the pair, the limit is passed as its exact decimal text.
    void collectorAreaValues_data()
    {
        QTest::addColumn<QString>("barangay");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // The barangay is typed into box 0, which the look-up then overwrites with the zone, while
        // the proper name goes into box 1. The limit loses its trailing zero and its separators:
        // 1500.50 becomes 1500.5 and 1,500 becomes 1500.
        QTest::newRow("one barangay") << "San Roque" << "1500.50" << "Quezon City" << "San Roque" << "1500.5";
        QTest::newRow("separators") << "poblacion" << "1,500" << "Pasig" << "Poblacion" << "1500";
        QTest::newRow("ten-thousandths") << "poblacion" << "1,234,567.8912" << "Pasig" << "Poblacion" << "1234567.8912";
        // This row never visits either box, so neither the look-up nor the limit check runs. An
        // untouched limit must still reach the template as 0 and the zone as empty text.
        QTest::newRow("never entered") << "" << "" << "" << "" << "0";
    }
    void collectorAreaValues()
    {
        QFETCH(QString, barangay);
        QFETCH(QString, limit);
        QFETCH(QString, zone);
        QFETCH(QString, name);
        QFETCH(QString, value);
        ClientName = QStringLiteral("KQF");
        ScriptedUi ui;
        auto &f = collectorArea(QDate(2024, 1, 1), QDate(2024, 6, 30));
        QCOMPARE(Text(f.lblTitle), QStringLiteral("Collector's Assigned Area"));
        if (!barangay.isEmpty()) {
            // The order matters: the box must have the focus before the text is set, because it is
            // the move to the next box that starts the look-up.
            SetFocus(f.txtBarangay(0));
            setText(f.txtBarangay(0), barangay);
            SetFocus(f.txtBalanceLimit);
            QCOMPARE(Text(f.txtBarangay(0)), zone);
            QCOMPARE(Text(f.txtBarangay(1)), name);
            // The limit is set after its box was entered, since entering it while empty puts a 0
            // there. Moving on to the picker then runs the numeric check on the typed text.
            setText(f.txtBalanceLimit, limit);
            SetFocus(f.dtpPeriod(0));
        }
        const Printed p = print([&] { f.cmdOK->click(); });
        // If nothing was printed, the failure shows the messages the window gave, which normally
        // name the check that stopped it.
        QVERIFY2(p.shown, qPrintable(ui.texts().join(QLatin1Char('|'))));
        QCOMPARE(p.templateName(), QStringLiteral("CollectorsAssignedArea.rpt"));
        QCOMPARE(p.values.mid(0, 3), (QStringList{"01/01/2024", "06/30/2024", zone}));
        QCOMPARE(p.values.value(3), value);
        QCOMPARE(p.values.value(4), Addr);
        QCOMPARE(p.title, QStringLiteral("Schedule of Collection"));
        QVERIFY(ui.texts().isEmpty()); // no export offer
        QVERIFY(!f.isLoaded());
    }

    // The period ends today at the latest (the workstation's day) and starts
    // no later than it ends.
    void collectorAreaPeriod_data()
    {
        const QDate today = QDate::currentDate();
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("today only") << today << today << true;
        // Each refused row breaks one rule only. Here the start is in order and only the end is
        // too late; in the next row both days are past and only their order is wrong.
        QTest::newRow("ends tomorrow") << today << today.addDays(1) << false;
        QTest::newRow("start after end") << today.addDays(-1) << today.addDays(-2) << false;
    }
    void collectorAreaPeriod()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, accepted);
        ScriptedUi ui;
        auto &f = collectorArea(start, end);
        const Printed p = print([&] { f.cmdOK->click(); });
        QCOMPARE(p.shown, accepted);
        QCOMPARE(ui.texts().contains(kInvalid), !accepted);
        QCOMPARE(f.isLoaded(), !accepted);
    }

    // Entering the limit offers 0 when it is empty and keeps what was typed;
    // leaving it empty or with words is refused and keeps the focus there.
    void collectorAreaLimit()
    {
        ScriptedUi ui;
        auto &f = collectorArea(QDate(2024, 1, 1), QDate(2024, 6, 30));
        SetFocus(f.txtBalanceLimit);
        QCOMPARE(Text(f.txtBalanceLimit), QStringLiteral("0"));
        // The offered 0 must also be selected, so that the first key typed replaces it instead of
        // adding to it.
        QCOMPARE(f.txtBalanceLimit->selectedText(), QStringLiteral("0"));
        setText(f.txtBalanceLimit, QStringLiteral("2500"));
        SetFocus(f.dtpPeriod(0));
        SetFocus(f.txtBalanceLimit);
        QCOMPARE(Text(f.txtBalanceLimit), QStringLiteral("2500"));
        QCOMPARE(f.txtBalanceLimit->selectedText(), QStringLiteral("2500"));
        // Each round starts with the focus in the limit box: the first from the step above, the
        // second because the refusal put it back. Were the focus let go, the second text would
        // never be checked.
        for (const QString &bad : {QString(), QStringLiteral("ABC")}) {
            setText(f.txtBalanceLimit, bad);
            SetFocus(f.dtpPeriod(0));
            // An index of -1 on an empty list gives an empty string, so a missing message fails
            // the comparison and does not crash the test.
            QCOMPARE(ui.texts().value(ui.texts().size() - 1), QStringLiteral("Please enter a numeric value!"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtBalanceLimit));
        }
        QCOMPARE(ui.last().title, QStringLiteral("Warning"));
        QVERIFY(ui.last().icon == Icon::Critical);
    }

    // A barangay nobody picks keeps the focus in its box, says nothing and
    // changes nothing; the Find button runs the same look-up.
    void collectorAreaBarangayRefused()
    {
        ScriptedUi ui;
        int lists = 0;
        // The handler stands in for the user at the list. It counts how often a list opens and
        // returns -1, which means nothing was picked.
        components::setPickHandler([&](const components::PickList &) {
            ++lists;
            return -1;
        });
        auto &f = collectorArea(QDate(2024, 1, 1), QDate(2024, 6, 30));
        SetFocus(f.txtBarangay(0));
        setText(f.txtBarangay(0), QStringLiteral("NOWHERE"));
        SetFocus(f.txtBalanceLimit);
        // Exactly one list may open. A second would mean that putting the focus back had started
        // the look-up again.
        QCOMPARE(lists, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtBarangay(0)));
        QCOMPARE(Text(f.txtBarangay(0)), QStringLiteral("NOWHERE"));
        QVERIFY(ui.texts().isEmpty());
        // The new handler replaces the first but keeps the same counter, so the count reaches 2
        // after Find. It searches the first cell of the rows for the name and returns that row's
        // index as the choice.
        components::setPickHandler([&](const components::PickList &list) {
            ++lists;
            for (int i = 0; i < list.rows.size(); ++i)
                if (list.rows[i].value(0) == QLatin1String("Sta. Cruz"))
                    return i;
            return -1;
        });
        f.cmdFind->click();
        QCOMPARE(lists, 2);
        QCOMPARE(Text(f.txtBarangay(0)), QStringLiteral("Manila"));
        QCOMPARE(Text(f.txtBarangay(1)), QStringLiteral("Sta. Cruz"));
    }

    // The accounts of the zone from the limit up, each owing what its lines
    // sum to; without a zone every zone's accounts.
    void collectorAreaFigures_data()
    {
        QTest::addColumn<QString>("barangay");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QStringList>("visits");
        // The two Manila rows differ only in the limit. Raising it from 1,000 to 5,000 drops visit
        // 2002 and keeps 2004, which shows that the limit is applied.
        QTest::newRow("Manila from 1,000") << "Sta. Cruz" << "1000" << QStringList{"2004", "2002"};
        QTest::newRow("Manila from 5,000") << "Sta. Cruz" << "5000" << QStringList{"2004"};
        QTest::newRow("every zone") << "" << "" << QStringList{"2003", "P3001", "2004", "2002", "P3002", "2001", "2006"};
    }
    void collectorAreaFigures()
    {
        QFETCH(QString, barangay);
        QFETCH(QString, limit);
        QFETCH(QStringList, visits);
        ScriptedUi ui;
        auto &f = collectorArea(QDate(2024, 1, 1), QDate(2024, 6, 30));
        if (!barangay.isEmpty()) {
            SetFocus(f.txtBarangay(0));
            setText(f.txtBarangay(0), barangay);
            SetFocus(f.txtBalanceLimit);
            setText(f.txtBalanceLimit, limit);
            SetFocus(f.dtpPeriod(0));
        }
        const Printed p = print([&] { f.cmdOK->click(); }, true);
        QStringList listed;
        Currency total;
        for (const QStringList &r : bandRows(p.csv, QStringLiteral("D"))) {
            listed << r.value(0);
            // Here cell 0 is the visit and cell 5 what it owes, and cell 1 of the footer is the
            // total.
            QCOMPARE(printed(r.value(5)), ledgerBalance(r.value(0)));
            total += printed(r.value(5));
        }
        QCOMPARE(listed, visits);
        QCOMPARE(printed(bandRows(p.csv, QStringLiteral("RF")).value(0).value(1)), total);
    }

    // --- monthly summary of patients with diagnosis ---------------------------------------

    // The first and the last day of the picker's month, whatever its day;
    // the account as the check left it.
    void diagnosisValues_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The picked day is never the first of the month, so the first day must be worked out.
        // 2024 is a leap year and gives 02/29, while 2023 in the next row gives 02/28.
        QTest::newRow("leap February, picked company") << QDate(2024, 2, 10) << "C001" << "C001" << "ACME CORPORATION"
                                                       << "02/01/2024" << "02/29/2024";
        QTest::newRow("February") << QDate(2023, 2, 28) << "acme corporation" << "C001" << "ACME CORPORATION"
                                  << "02/01/2023" << "02/28/2023";
        // Five digits or more are taken as typed: the name box keeps its text.
        QTest::newRow("December, number as typed") << QDate(2024, 12, 31) << "12345" << "12345" << "OLD NAME"
                                                   << "12/01/2024" << "12/31/2024";
        QTest::newRow("never entered") << QDate(2024, 6, 15) << "" << "" << "OLD NAME" << "06/01/2024" << "06/30/2024";
    }
    void diagnosisValues()
    {
        QFETCH(QDate, day);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, first);
        QFETCH(QString, last);
        ClientName = QStringLiteral("KQF");
        ScriptedUi ui;
        // The row is found by a cell that equals the company name in full, in whichever column it
        // stands, so the handler does not depend on the list's column order.
        components::setPickHandler([](const components::PickList &list) {
            for (int i = 0; i < list.rows.size(); ++i)
                if (list.rows[i].contains(QStringLiteral("ACME CORPORATION")))
                    return i;
            return -1;
        });
        auto &f = get<frmSummaryOfPatientsDiagnosis>();
        showActive(f);
        QCOMPARE(Text(f.lblTitle), QStringLiteral("Monthly Summary of Patients With Diagnosis"));
        QCOMPARE(f.dtpReportDate->date(), QDate::currentDate());
        f.dtpReportDate->setDate(day);
        // The old name is put in first to show what the check does with it: a picked company
        // replaces it, while a number taken as typed leaves it alone.
        setText(f.txtAccount(1), QStringLiteral("OLD NAME"));
        if (!typed.isEmpty()) {
            SetFocus(f.txtAccount(0));
            setText(f.txtAccount(0), typed);
            SetFocus(f.dtpReportDate);
        }
        QCOMPARE(Text(f.txtAccount(0)), code);
        QCOMPARE(Text(f.txtAccount(1)), name);
        const Printed p = print([&] { f.cmdOptions(0)->click(); });
        QVERIFY2(p.shown, qPrintable(ui.texts().join(QLatin1Char('|'))));
        QCOMPARE(p.templateName(), QStringLiteral("SummaryOfPatientWithDiagnosis.rpt"));
        QCOMPARE(p.values.mid(0, 4), (QStringList{first, last, code, Addr}));
        QCOMPARE(p.title, QStringLiteral("Monthly Summary of Patients With Diagnosis"));
        QVERIFY(ui.texts().isEmpty());
        QVERIFY(!f.isLoaded());
    }

    // Four characters or fewer, or a text that does not start with six
    // digits, goes through the company list; nothing chosen empties both
    // boxes, says so and keeps the focus.
    void diagnosisAccountRefused_data()
    {
        QTest::addColumn<QString>("typed");
        // The counterpart is 12345 in diagnosisValues: five digits pass as typed, but four open
        // the company list, as do digits followed by letters and a text of letters only.
        QTest::newRow("short number") << "1234";
        QTest::newRow("letters after digits") << "12AB56";
        QTest::newRow("unknown code") << "ZZZZZ";
    }
    void diagnosisAccountRefused()
    {
        QFETCH(QString, typed);
        ScriptedUi ui;
        int lists = 0;
        components::setPickHandler([&](const components::PickList &) {
            ++lists;
            return -1;
        });
        auto &f = get<frmSummaryOfPatientsDiagnosis>();
        showActive(f);
        // Without a name in the box beforehand, the check that a refusal empties both boxes would
        // prove nothing for the second one.
        setText(f.txtAccount(1), QStringLiteral("OLD NAME"));
        SetFocus(f.txtAccount(0));
        setText(f.txtAccount(0), typed);
        SetFocus(f.dtpReportDate);
        QCOMPARE(lists, 1);
        QCOMPARE(Text(f.txtAccount(0)), QString());
        QCOMPARE(Text(f.txtAccount(1)), QString());
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Account Code does not exist...")});
        QVERIFY(ui.last().icon == Icon::Critical);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAccount(0)));
        // Find runs the same check; Cancel closes without printing.
        setText(f.txtAccount(0), typed);
        // The code is typed again before this click because the refusal emptied the box, and an
        // empty code opens no list, as blankCodesMeanAll shows. The count would then stay at 1.
        f.cmdFind->click();
        QCOMPARE(lists, 2);
        const Printed p = print([&] { f.cmdOptions(1)->click(); });
        QVERIFY(!p.shown);
        QVERIFY(!f.isLoaded());
    }

    // The month's patients of the account (or of all), each owing what its
    // lines sum to up to the month's end.
    void diagnosisFigures_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("visits");
        QTest::newRow("one account") << "C001" << QStringList{"2001"};
        QTest::newRow("all accounts") << "" << QStringList{"2001", "P3001"};
    }
    void diagnosisFigures()
    {
        QFETCH(QString, account);
        QFETCH(QStringList, visits);
        ScriptedUi ui;
        auto &f = get<frmSummaryOfPatientsDiagnosis>();
        showActive(f);
        // Any day of June 2024 would do, since the list covers the picker's whole month.
        f.dtpReportDate->setDate(QDate(2024, 6, 5));
        if (!account.isEmpty()) {
            SetFocus(f.txtAccount(0));
            setText(f.txtAccount(0), account);
            SetFocus(f.dtpReportDate);
        }
        const Printed p = print([&] { f.cmdOptions(0)->click(); }, true);
        QStringList listed;
        Currency total;
        for (const QStringList &r : bandRows(p.csv, QStringLiteral("D"))) {
            listed << r.value(1);
            // ledgerBalance sums without a date limit, so this match needs visits whose lines all
            // fall within what the list counts. Later lines added to the fixture for 2001 or P3001
            // could break it.
            QCOMPARE(printed(r.value(9)), ledgerBalance(r.value(1)));
            total += printed(r.value(9));
        }
        QCOMPARE(listed, visits);
        QCOMPARE(printed(bandRows(p.csv, QStringLiteral("RF")).value(0).value(6)), total);
    }

    // An emptied account or barangay box means every account or zone: leaving
    // it opens no list, says nothing and lets the focus go.
    void blankCodesMeanAll_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("diagnosis account") << 0;
        QTest::newRow("collector barangay") << 1;
    }
    void blankCodesMeanAll()
    {
        QFETCH(int, window);
        ScriptedUi ui;
        int lists = 0;
        components::setPickHandler([&](const components::PickList &) {
            ++lists;
            return -1;
        });
        // The two windows share the steps below through these pointers: the code box, the name box
        // beside it, the control to move to, and the form itself for the final click.
        QLineEdit *code = nullptr, *name = nullptr;
        QWidget *next = nullptr;
        forms::Form *f = nullptr;
        if (window == 0) {
            auto &d = get<frmSummaryOfPatientsDiagnosis>();
            showActive(d);
            code = d.txtAccount(0), name = d.txtAccount(1), next = d.dtpReportDate, f = &d;
        } else {
            auto &c = collectorArea(QDate(2024, 1, 1), QDate(2024, 6, 30));
            code = c.txtBarangay(0), name = c.txtBarangay(1), next = c.txtBalanceLimit, f = &c;
        }
        setText(name, QStringLiteral("OLD NAME"));
        SetFocus(code);
        // Two spaces are used, not an empty text, so the test also shows that a blank entry is
        // treated as empty.
        setText(code, QStringLiteral("  "));
        SetFocus(next);
        QCOMPARE(lists, 0);
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(Text(name), QString());
        const Printed p = print([&] {
            // The form is held by its base type here, so it is cast back before the click. The
            // cast is right only because window also chose which form was assigned to f above.
            if (window == 0)
                static_cast<frmSummaryOfPatientsDiagnosis *>(f)->cmdOptions(0)->click();
            else
                static_cast<frmReportCollectorArea *>(f)->cmdOK->click();
        });
        QVERIFY(p.shown);
        // The account and the zone are both the third value of their lists, so one check serves
        // both windows. Empty text there stands for all of them.
        QCOMPARE(p.values.value(2), QString());
    }

    // --- keys -----------------------------------------------------------------------------------

    // Enter in a date picker of the collector and diagnosis windows moves
    // the focus out of it, as Tab between controls does.
    void enterLeavesThePickers_data()
    {
        QTest::addColumn<int>("window");
        // Numbers 0 and 1 also serve as the index of the collector window's date picker; 2 means
        // the diagnosis window.
        QTest::newRow("collector, start") << 0;
        QTest::newRow("collector, end") << 1;
        QTest::newRow("diagnosis month") << 2;
    }
    void enterLeavesThePickers()
    {
        QFETCH(int, window);
        ScriptedUi ui;
        QDateEdit *picker = nullptr;
        QWidget *next = nullptr;
        if (window < 2) {
            auto &f = collectorArea(QDate(2024, 1, 1), QDate(2024, 6, 30));
            picker = f.dtpPeriod(window);
            // The casts are needed because the two branches are pointers to different widget
            // classes, which the conditional operator cannot bring to a common type by itself.
            next = window == 0 ? static_cast<QWidget *>(f.dtpPeriod(1)) : static_cast<QWidget *>(f.txtBarangay(0));
        } else {
            auto &f = get<frmSummaryOfPatientsDiagnosis>();
            showActive(f);
            picker = f.dtpReportDate;
            next = f.cmdOptions(0);
        }
        SetFocus(picker);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(picker));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), next);
    }

    // --- indexes ------------------------------------------------------------------------------

    // Every statement the four lists send reads the line, visit, receivable
    // and patient tables through an index.
    void listsReadThroughIndexes_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("promissory notes") << 0;
        QTest::newRow("lump-sum payments") << 1;
        QTest::newRow("collectors' areas") << 2;
        QTest::newRow("diagnosis summary") << 3;
    }
    void listsReadThroughIndexes()
    {
        QFETCH(int, window);
        ScriptedUi ui;
        sqlite3 *db = SharedConnectionPtr()->session().handle();
        Captured c;
        // Tracing starts before the window opens, so the statements it sends while loading are
        // collected along with those of the report.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, capture, &c);
        Printed p;
        if (window == 0) {
            auto &f = promissory(QDate(2024, 1, 1), QDate(2024, 6, 30));
            f.optSorting(1)->click();
            p = print([&] { f.cmdOK->click(); }, true);
        } else if (window == 1) {
            auto &f = get<frmListOfLumpsumPayments>();
            f.show();
            p = print([&] { f.optOptions(0)->click(); }, true);
        } else if (window == 2) {
            auto &f = collectorArea(QDate(2024, 1, 1), QDate(2024, 6, 30));
            p = print([&] { f.cmdOK->click(); }, true);
        } else {
            auto &f = get<frmSummaryOfPatientsDiagnosis>();
            f.show();
            f.dtpReportDate->setDate(QDate(2024, 6, 1));
            p = print([&] { f.cmdOptions(0)->click(); }, true);
        }
        // Tracing is switched off before the plans are examined. Otherwise statements sent by
        // fullScans could be added to c.sql while the loop walks through it, and the trace would
        // still point at c after the test returns.
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        QVERIFY(p.shown);
        // The list must have rows, or the test could pass on a report that stopped before sending
        // its main statements.
        QVERIFY(!bandRows(p.csv, QStringLiteral("D")).isEmpty());
        QStringList failures;
        // Statements other than SELECT are skipped. Scans are gathered with their SQL instead of
        // failing at the first, so one run reports all the statements that need an index.
        for (const QString &sql : std::as_const(c.sql))
            if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                if (const QStringList scans = fullScans(db, sql, QStringLiteral("o|d|a|b")); !scans.isEmpty())
                    failures << scans.join(QLatin1String("; ")) + QLatin1String("\n    ") + sql;
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

// Qt Test supplies main and the application object the windows need. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestReceivableLists)
#include "test_receivable_lists.moc"
