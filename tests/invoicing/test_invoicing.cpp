// The invoicing windows on a fresh hospital: issuing a company's statement
// (shares, total, the commands sent, one transaction), its reprint, the
// receipt record, the cancellation and the picker mode.

#include "tests/invoicing/InvoicingFixture.h"
#include "tests/support/TestLooks.h"
#include "tests/support/LastReport.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "invoicing/InvoicingForms.h"
#include "invoicing/frmInvoiceCancellation.h"
#include "invoicing/frmInvoiceReprinting.h"
#include "invoicing/frmInvoicing.h"
#include "platform/components/picker/PickList.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/report/Export.h"
#include "program/commands/MainCommands.h"

#include <QTemporaryDir>
#include <QtTest>

using testsupport::LastReport;
using testsupport::LastReportDocument;

using namespace forms;

namespace {

// The values stand in the template's parameter order. The first seven are shared by the statements
// printed here, so index 7 is the number on the standard and class statements, but the account
// code on the RKQB out-patient form. All fields stay empty if the viewer does not open.
struct Printed {
    QString file, caption, csv;
    QStringList values;
};

// Row 0 holds the headings, so reading starts at 1. A cleared patient list keeps one blank row and
// therefore gives a list with one empty string, not an empty list; the checks below count on that.
QStringList column(const FlexGrid *grid, int col)
{
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r)
        out << grid->TextMatrix(r, col);
    return out;
}

} // namespace

// The tests work the windows as a user does, by filling boxes and clicking buttons, and then look
// at three places: the command log of the connection, the tables, and what the report viewer was
// given. A new database for each test lets them expect fixed numbers such as 00000001. Dialogs go
// to a ScriptedUi, modal windows to a ModalScript and the company picker to a pick handler, so a
// run does not wait for a person.
class TestInvoicing : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Gives each test a database file with a new name (inv1.db, inv2.db and so on), so one test
    // cannot read what another one wrote.
    int m_count = 0;

    // Asks for the shared connection on every call instead of keeping a reference, because
    // cleanup() resets it and init() opens another one.
    db::Connection &conn() { return SharedConnection(); }

    QString value(const QString &sql)
    {
        db::Recordset rs = testsupport::query(conn(), sql);
        return rs.eof() ? QStringLiteral("<none>") : rs.value(0).toString();
    }
    QStringList rows(const QString &sql) { return testsupport::rowsOf(conn(), sql); }
    // Gives the logged commands that begin with the prefix, in the order they were sent since the
    // log was last cleared. The match minds upper and lower case, and the procedure names mix
    // "sp_Zeva_" and "sp_ZEVA_", so a prefix must be spelled as the program sends it.
    QStringList sent(const QString &prefix)
    {
        QStringList out;
        for (const auto &e : conn().commandLog())
            if (e.sql.startsWith(prefix))
                out << e.sql;
        return out;
    }

    // Captures the statement the modal viewer shows.
    static void capture(ModalScript &modal, Printed &p)
    {
        // Runs when the viewer opens and reads the report while it is still there. Unloading the
        // window ends the modal display, which lets the click that opened it return. The script
        // keeps a reference to p, so p has to live until the viewer has been shown.
        modal.on(QStringLiteral("frmReportViewervbModal"), [&p](Form &w) {
            p.caption = w.caption();
            if (LastReport()) {
                p.file = LastReport()->fileName();
                for (int i = 0; i < LastReport()->parameterCount(); ++i)
                    p.values << LastReport()->parameterValue(i).toString();
                p.csv = QString::fromUtf8(report::csvText(*LastReportDocument()));
            }
            w.unload();
        });
    }

    // The invoicing window with the account and May 2024 as the period.
    frmInvoicing &openInvoicing(const QString &code, const QString &name, bool businessClass = false)
    {
        auto &f = get<frmInvoicing>();
        f.show();
        if (businessClass)
            setValue(f.optClass.get(), 1);
        // Suppressed events keep the company lookup from running, so the caller must pass a code
        // and a name that belong together. The name travels on as it is written: the stamp
        // commands carry 'Acme Corporation', while the printed statement has it in capitals.
        setText(f.txtAccount(0), code, Events::Suppress);
        setText(f.txtAccount(1), name, Events::Suppress);
        f.dtpStartDate->setDate(QDate(2024, 5, 1));
        f.dtpEndDate->setDate(QDate(2024, 5, 31));
        return f;
    }

    // The handler must be in place before the click, because the viewer opens and closes while
    // click() is still running. If Generate refuses, no viewer opens and the returned Printed is
    // empty.
    Printed generate(frmInvoicing &f)
    {
        ModalScript modal;
        Printed p;
        capture(modal, p);
        f.cmdSave->click();
        return p;
    }

    // Issues C001's statement of its three May patients.
    Printed issueCompanyStatement()
    {
        frmInvoicing &f = openInvoicing(QStringLiteral("C001"), QStringLiteral("Acme Corporation"));
        f.cmdSearchPatients->click();
        // Option 1 includes all the found patients, option 0 the current row alone, and option 2
        // sends the current included row back.
        f.cmdOptions(1)->click();
        return generate(f);
    }

    // The key may be an invoice number, a company code or a class code. LoadInvoices() is called
    // directly because the text is set without events, so nothing else would start the search.
    frmInvoiceReprinting &openReprint(const QString &key)
    {
        auto &f = get<frmInvoiceReprinting>();
        f.show();
        setText(f.txtAccount(0), key, Events::Suppress);
        f.LoadInvoices();
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Registering once is enough for the whole run: resetForms() drops the windows between
        // tests, and get() can still create them afterwards.
        registerInvoicingForms();
    }

    void init()
    {
        // Windows left by an earlier test go first, before the database they were filled from is
        // replaced.
        resetForms();
        const QString file = m_dir.filePath(QStringLiteral("inv%1.db").arg(++m_count));
        testsupport::createDatabase(file, invoicingfixture::Fixture);
        testsupport::openAsProgram(file);
        // The full name is used twice: it is sent with the statement header and printed as the
        // preparer.
        CurrentUser->employeename = QStringLiteral("DIAZ, JUAN M.");
        // A code that matches none of the special clients, so tests run the standard path unless
        // they say otherwise. A test for one client must change it before it opens the window,
        // whose fields differ by client.
        ClientName = QStringLiteral("ZZZ");
        Address1 = QStringLiteral("12 Rizal Avenue, Quezon City");
        // A folder that is not there, so the tests do not depend on installed templates; the
        // checks of the file look at the name at the end of the path.
        ReportFolder = QStringLiteral("/nonexistent/REPORTS_TEST");
    }

    void cleanup()
    {
        // The windows go before the connection they work with. Resetting the pointer then lets go
        // of this test's database before init() opens the next one.
        resetForms();
        SharedConnectionPtr().reset();
    }

    // The found list offers C001's discharged May patients with C001's share
    // of each (the split visit only its part), in name order.
    void searchOffersTheAccountsShares()
    {
        ScriptedUi ui;
        frmInvoicing &f = openInvoicing(QStringLiteral("C001"), QStringLiteral("Acme Corporation"));
        QCOMPARE(f.PatientType, QStringLiteral("I"));
        f.cmdSearchPatients->click();
        // The whole command text is compared, so the order of the arguments and the month/day/year
        // form of the dates are part of what is tested. The account is the first argument and the
        // class, blank here, the fifth.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_LoadPatientsPerAccountNum_New")),
                 QStringList{QStringLiteral("Billing..sp_ZEVA_LoadPatientsPerAccountNum_New 'C001', 'I', "
                                            "'05/01/2024', '05/31/2024', '', '0'")});
        // The order is ABAD, SANTOS, VILLA. 500005 is missing because it has no discharge date,
        // and 500006 because it was discharged in April.
        QCOMPARE(column(f.grdPatients, 2), (QStringList{"500002", "500001", "500003"}));
        QCOMPARE(column(f.grdPatients, 4), (QStringList{"4,500.00", "11,000.25", "3,000.50"}));
        QCOMPARE(f.grdPatients->TextMatrix(0, 1), QStringLiteral("Patient Name"));
        QVERIFY(Enabled(f.grdPatients.get()));

        // Moving one, then back: the lists keep their empty layout.
        f.grdPatients->setRow(2);
        // Row 2 is SANTOS, so 500001 moves and the two others close up around the gap.
        f.cmdOptions(0)->click();
        QCOMPARE(column(f.grdIncludedPatients, 2), QStringList{"500001"});
        QCOMPARE(column(f.grdPatients, 2), (QStringList{"500002", "500003"}));
        f.grdIncludedPatients->setRow(1);
        f.cmdOptions(2)->click();
        QCOMPARE(column(f.grdIncludedPatients, 2), QStringList{QString()});
        // A patient sent back is added at the end and not sorted in again: 500001 now stands last,
        // though the search had put it second.
        QCOMPARE(column(f.grdPatients, 2), (QStringList{"500002", "500003", "500001"}));
        // "Add >" on the blank row does nothing.
        f.grdIncludedPatients->setRow(1);
        // Going back from the included list, whose last row is blank now, must not copy that blank
        // row: the found list stays at 4 rows, the heading and three patients.
        f.cmdOptions(2)->click();
        QCOMPARE(f.grdPatients->Rows(), 4);

        // A business class lists the patients of every company of the class.
        f.optClass->click();
        setText(f.txtAccount(0), QStringLiteral("CORP"), Events::Suppress);
        f.cmdSearchPatients->click();
        // The new search replaces the old rows, giving four patients instead of seven. The visit
        // of C002 belongs to CRUZ and sorts between ABAD and SANTOS.
        QCOMPARE(column(f.grdPatients, 2), (QStringList{"500002", "500004", "500001", "500003"}));
        // For a class the code moves from the first argument to the fifth and the account is sent
        // blank, so that no single company narrows the search.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_LoadPatientsPerAccountNum_New")).last(),
                 QStringLiteral("Billing..sp_ZEVA_LoadPatientsPerAccountNum_New '', 'I', '05/01/2024', "
                                "'05/31/2024', 'CORP', '0'"));
    }

    // A statement for three patients: the shares on the statement are the
    // partition's (the ledger's payer rows), the total their sum; the
    // commands go in one transaction and the window is cleared.
    void issueStatementForThreePatients()
    {
        ScriptedUi ui;
        // C001's payer row of each visit before billing.
        QStringList partition;
        // The shares are read before the statement is issued, so that the billed rows are compared
        // with figures the issuing itself could not have changed.
        for (const char *id : {"500001", "500002", "500003"}) {
            db::Recordset rs = conn().execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2 '%1'")
                                                  .arg(QLatin1String(id))));
            // A split visit gives a row for each payer: 500002 has one for H001 and one for C001.
            // Only the row of C001 may end up on its statement.
            for (; !rs.eof(); rs.moveNext())
                if (rs.text("AccountNum") == QLatin1String("C001"))
                    partition << QStringLiteral("%1|%2|%3|%4").arg(QLatin1String(id), rs.text("HospBill"),
                                                                   rs.text("ProfFee"), rs.text("Amount"));
        }
        // One row per visit is expected. Without this check a payer row that is missing would show
        // up only as a confusing difference further down.
        QCOMPARE(partition.size(), 3);
        conn().clearCommandLog();
        const Printed p = issueCompanyStatement();
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QVERIFY(p.file.endsWith(QLatin1String("/OriginalBillingStatement.rpt")));
        QCOMPARE(p.caption, QStringLiteral("Billing Statement"));
        // Company, address, officer and position were stored in mixed case and are printed in
        // capitals. The head of collection comes from tbZevaInfo, and the last three values are
        // the number, the patient type and the account code.
        QCOMPARE(p.values,
                 (QStringList{"12 Rizal Avenue, Quezon City", "ACME CORPORATION", "1 AYALA AVENUE, MAKATI", "LOPEZ, ANA",
                              "HR MANAGER", "DIAZ, JUAN M.", "GARCIA, PEDRO", "00000001", "I", "C001"}));

        // Each visit's billed share is the account's payer row.
        QCOMPARE(rows("SELECT IDNum, HospBill, ProfFee, Amount FROM Billing..tbZevaInvoiceDetail "
                      "WHERE InvoiceNumber = '00000001' ORDER BY IDNum"),
                 partition);
        // The payment lowers the hospital part and not the doctor's fee: 10,000 - 1,000 = 9,000,
        // then 9,000 + 2,000.25 = 11,000.25. For 500002 the HMO's 1,500 comes off the 6,000.
        // Writing the figures out guards against both sides of the comparison above being wrong in
        // the same way.
        QCOMPARE(partition, (QStringList{"500001|9000|2000.25|11000.25", "500002|4500|0|4500", "500003|3000.5|0|3000.5"}));
        // 11,000.25 + 4,500 + 3,000.50 = 18,500.75. The total is stored once in the header, so it
        // has to agree with the detail rows checked above.
        QCOMPARE(value("SELECT Total FROM Billing..tbZevaInvoiceMaster WHERE InvoiceNumber = '00000001'"),
                 QStringLiteral("18500.75"));
        QCOMPARE(rows("SELECT IDNum, BSNum FROM Billing..tbZevaMaster WHERE BSNum IS NOT NULL ORDER BY IDNum"),
                 (QStringList{"500001|00000001", "500002|00000001", "500003|00000001"}));
        QCOMPARE(value("SELECT InvoiceNumber FROM Billing..tbEndorsementReprint"), QStringLiteral("00000001"));

        // The printed statement lists the same shares and their sum.
        QVERIFY2(p.csv.contains(QLatin1String("11,000.25")) && p.csv.contains(QLatin1String("4,500.00"))
                     && p.csv.contains(QLatin1String("3,000.50")) && p.csv.contains(QLatin1String("18,500.75")),
                 qPrintable(p.csv));

        // The commands, in order, each inside the one transaction.
        QCOMPARE(sent(QStringLiteral("Billing..sp_Zeva_UpdateBSNum")),
                 (QStringList{"Billing..sp_Zeva_UpdateBSNum '500002', '00000001','Acme Corporation'",
                              "Billing..sp_Zeva_UpdateBSNum '500001', '00000001','Acme Corporation'",
                              "Billing..sp_Zeva_UpdateBSNum '500003', '00000001','Acme Corporation'"}));
        // The total is sent without grouping and with a blank before the comma. The last two
        // arguments are the beginning balance and its date, sent as '0' and '' when there is none.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_UpdateInvoice")),
                 QStringList{"Billing..sp_ZEVA_UpdateInvoice '00000001', 'DIAZ, JUAN M.', 'LOPEZ, ANA', 'C001','I', "
                             "18500.75 , '1001', '0', ''"});
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_EndorsementReprint")),
                 QStringList{"Billing..sp_ZEVA_EndorsementReprint '00000001'"});
        // Generate must have closed its transaction by the time the click returns; an open one
        // would hold back the saved rows and take in later commands.
        QVERIFY(!conn().inTransaction());

        // Cleared for the next statement; the period stays.
        auto &f = get<frmInvoicing>();
        QCOMPARE(Text(f.txtAccount(0)), QString());
        QVERIFY(!Enabled(f.grdPatients.get()));
        QCOMPARE(column(f.grdIncludedPatients, 2), QStringList{QString()});
        QCOMPARE(f.dtpStartDate->date(), QDate(2024, 5, 1));

        // The billed visits are no longer offered to C001.
        setText(f.txtAccount(0), QStringLiteral("C001"), Events::Suppress);
        // The same account and the same period now find nobody, because the three visits carry a
        // statement number. A disabled grid is how the window shows an empty result.
        f.cmdSearchPatients->click();
        QVERIFY(!Enabled(f.grdPatients.get()));
    }

    // A failure in the middle of Generate leaves nothing: no number used,
    // no admission stamped, no header; the user is told and the lists stay.
    void failureInTheMiddleLeavesNothing_data()
    {
        QTest::addColumn<QString>("failing");
        // Each row names the command before which the connection breaks. 500001 is second in name
        // order, so 500002 has already been stamped when this one fails and there is something to
        // undo. The two other rows fail later, after the last stamp and after the header.
        QTest::newRow("second stamp") << "Billing..sp_Zeva_UpdateBSNum '500001'";
        QTest::newRow("header") << "Billing..sp_ZEVA_UpdateInvoice";
        QTest::newRow("endorsement") << "Billing..sp_ZEVA_EndorsementReprint";
    }
    void failureInTheMiddleLeavesNothing()
    {
        QFETCH(QString, failing);
        ScriptedUi ui;
        frmInvoicing &f = openInvoicing(QStringLiteral("C001"), QStringLiteral("Acme Corporation"));
        f.cmdSearchPatients->click();
        f.cmdOptions(1)->click();
        // The hook is called before a command runs, so the failing command itself changes nothing;
        // what has to disappear is the work of the commands before it.
        conn().setBeforeCommand([&](const QString &sql) {
            if (sql.startsWith(failing))
                throw db::Error(QStringLiteral("the line to the server dropped"));
        });
        ModalScript modal;
        f.cmdSave->click();
        // The hook refers to locals of this test and would also break the second try below, so it
        // is taken out as soon as the click is over.
        conn().setBeforeCommand({});
        QCOMPARE(modal.shown(), QStringList());
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().text.startsWith(QLatin1String("The statement was not issued; nothing was saved.")));
        QVERIFY(ui.last().text.contains(QLatin1String("the line to the server dropped")));
        // The counter is back at 0, which shows that the number is taken inside the same
        // transaction as the stamps and the header. Otherwise a failure would leave a gap in the
        // series.
        QCOMPARE(value("SELECT BSNum FROM Billing..tbZevaBSNum"), QStringLiteral("0"));
        QCOMPARE(value("SELECT count(*) FROM Billing..tbZevaInvoiceDetail"), QStringLiteral("0"));
        QCOMPARE(value("SELECT count(*) FROM Billing..tbZevaInvoiceMaster"), QStringLiteral("0"));
        QCOMPARE(value("SELECT count(*) FROM Billing..tbZevaMaster WHERE BSNum IS NOT NULL"), QStringLiteral("0"));
        QVERIFY(!conn().inTransaction());
        // All three patients are still included, so the user can press Generate again without a
        // new search, as the next lines do.
        QCOMPARE(column(f.grdIncludedPatients, 2).size(), 3);

        // The next try takes the first number.
        const Printed p = generate(f);
        QCOMPARE(p.values.value(7), QStringLiteral("00000001"));
    }

    // Refused before a number is taken: a blank account, an empty list, a
    // beginning balance that is no amount.
    void refusedBeforeANumberIsTaken_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("include");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("message");
        // Two blanks instead of an empty text: an account made up of blanks has to count as
        // missing too.
        QTest::newRow("blank account") << "  " << true << ""
                                       << "Account number was left blank. Please regenerate transmittal.";
        QTest::newRow("no patient") << "C001" << false << ""
                                    << "There is no patient in the list of patients to be included. "
                                       "Add the patients to bill, then generate the report.";
        // The last two characters are the letter O and not zeros, a slip that is easy to miss on
        // screen. The message repeats the text so that the user can find it.
        QTest::newRow("balance not an amount") << "C001" << true << "1,5OO"
                                               << "Beginning balance: \"1,5OO\" is not an amount (digits, one decimal point, commas between thousands).";
    }
    void refusedBeforeANumberIsTaken()
    {
        QFETCH(QString, code);
        QFETCH(bool, include);
        QFETCH(QString, balance);
        QFETCH(QString, message);
        // PZV is a client whose window offers the beginning balance, which the third row needs.
        ClientName = QStringLiteral("PZV");
        ScriptedUi ui;
        frmInvoicing &f = openInvoicing(QStringLiteral("C001"), QStringLiteral("Acme Corporation"));
        f.cmdSearchPatients->click();
        if (include)
            f.cmdOptions(1)->click();
        // The code is replaced after the search, since the patients could not have been found
        // under a blank account. The statement therefore fails on the account alone, with patients
        // already in the list.
        setText(f.txtAccount(0), code, Events::Suppress);
        setText(f.txtBegBalance.get(), balance, Events::Suppress);
        conn().clearCommandLog();
        f.cmdSave->click();
        QCOMPARE(ui.texts(), QStringList{message});
        // Both the command that takes a number and the counter are checked, so a number that was
        // taken and then given back would be noticed as well.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_GetNewBSNum")), QStringList());
        QCOMPARE(value("SELECT BSNum FROM Billing..tbZevaBSNum"), QStringLiteral("0"));
    }

    // Client "PZV": a beginning balance typed with grouping reads as the
    // amount; the endorsement and the printed number carry the code.
    void beginningBalanceWithGrouping()
    {
        ClientName = QStringLiteral("PZV");
        ScriptedUi ui;
        frmInvoicing &f = openInvoicing(QStringLiteral("C001"), QStringLiteral("Acme Corporation"));
        QVERIFY(Visible(f.fraBegBal.get()));
        setText(f.txtBegBalance.get(), QStringLiteral("1,500.00"), Events::Suppress);
        f.dtpBalDate->setDate(QDate(2024, 4, 30));
        f.cmdSearchPatients->click();
        f.grdPatients->setRow(1);
        f.cmdOptions(0)->click();
        const Printed p = generate(f);
        // The balance goes out as plain 1500 in its own argument and is not added to the total,
        // which stays at the 4,500 of ABAD, the first row found. The date is that of the balance,
        // not of the billing period.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_UpdateInvoice")),
                 QStringList{"Billing..sp_ZEVA_UpdateInvoice '00000001', 'DIAZ, JUAN M.', 'LOPEZ, ANA', 'C001','I', "
                             "4500 , '1001', '1500', '04/30/2024'"});
        // The command carries the number with the account code before it, yet the table checked
        // next holds the plain 00000001. The prefix therefore belongs to the command and the
        // print, not to the stored number.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_EndorsementReprint")),
                 QStringList{"Billing..sp_ZEVA_EndorsementReprint 'C001-00000001'"});
        QCOMPARE(value("SELECT InvoiceNumber FROM Billing..tbEndorsementReprint"), QStringLiteral("00000001"));
        QCOMPARE(p.values.value(7), QStringLiteral("C001-00000001"));
        QVERIFY2(p.csv.contains(QLatin1String("1,500.00")), qPrintable(p.csv));
        QCOMPARE(value("SELECT BeginningBalance FROM Billing..tbZevaInvoiceMaster"), QStringLiteral("1500"));
    }

    // Client "HQTNB": no "BOTH", any date by default, the in-patient
    // series; stamps, header and endorsement carry "IPD", the printed
    // number too, while the list still carries the patient type.
    void hqtnbInPatientSeries()
    {
        ClientName = QStringLiteral("HQTNB");
        ScriptedUi ui;
        // Three different counters show which one is used: the in-patient series goes from 6 to 7,
        // while the general counter must still be 70 at the end. With equal values a mix-up would
        // not show.
        conn().execute("UPDATE Billing..tbZevaBSNum SET BSNum = 70, BSIPDNum = 6, BSOPDNum = 40");
        frmInvoicing &f = openInvoicing(QStringLiteral("C001"), QStringLiteral("Acme Corporation"));
        QVERIFY(!Visible(f.optPatientType(2)));
        // With the dates excluded, the period set by openInvoicing() has no effect and the April
        // visit 500006 is found too. 500005 stays out, because it is not discharged.
        QCOMPARE(Value(f.chkExcludeDate.get()), 1);
        f.cmdSearchPatients->click();
        QCOMPARE(column(f.grdPatients, 2), (QStringList{"500002", "500006", "500001", "500003"}));
        // Row 2 is ORTIZ's visit 500006, billed at 100, so the statement also proves that a visit
        // outside the chosen dates can be issued.
        f.grdPatients->setRow(2);
        f.cmdOptions(0)->click();
        const Printed p = generate(f);
        QCOMPARE(sent(QStringLiteral("Billing..sp_Zeva_UpdateBSNum")),
                 QStringList{"Billing..sp_Zeva_UpdateBSNum '500006', '00000007','Acme Corporation', 'IPD'"});
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_UpdateInvoice")),
                 QStringList{"Billing..sp_ZEVA_UpdateInvoice '00000007', 'DIAZ, JUAN M.', 'LOPEZ, ANA', 'C001','IPD', "
                             "100 , '1001', '0', ''"});
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_EndorsementReprint")),
                 QStringList{"Billing..sp_ZEVA_EndorsementReprint 'IPD-00000007'"});
        // From index 7 on: the number with its series, the patient type and the account. The type
        // is the single letter here, though the header command was sent 'IPD'.
        QCOMPARE(p.values.mid(7), (QStringList{"IPD-00000007", "I", "C001"}));
        QCOMPARE(value("SELECT BSNum FROM Billing..tbZevaBSNum"), QStringLiteral("70"));

        // OK with "Updated" (the default) prints the standard statement, even
        // in picker mode; a double-click takes the full choice.
        resetForms();
        frmInvoiceReprinting &r = openReprint(QStringLiteral("00000007"));
        QVERIFY(Visible(r.window()->findChild<QGroupBox *>(QStringLiteral("Frame2"))));
        // Sets picker mode after the window is open. OK must print all the same, which the blank
        // InvoiceNum below confirms: no invoice was handed back.
        r.ReportType = QStringLiteral("UNPAID BILLS");
        ModalScript modal;
        Printed updated;
        capture(modal, updated);
        r.fltOptions(0)->click();
        QCOMPARE(updated.caption, QStringLiteral("Billing Statement"));
        QCOMPARE(updated.values, p.values);
        QCOMPARE(r.InvoiceNum, QString());
        // Picker mode has to be off for the double-click, which should print here and not hand the
        // invoice back.
        r.ReportType.clear();
        Printed original;
        capture(modal, original);
        FlexGrid *grid = r.grdInvoices;
        // The event is sent to the viewport, the part of the grid that receives the mouse, at the
        // middle of a cell in row 1, the first row below the headings.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 2)).center());
        QCOMPARE(original.caption, QStringLiteral("Original Billing Statement"));
        // Only the caption tells the two prints apart; the patients and amounts on them must be
        // the same.
        QCOMPARE(original.csv, updated.csv);
    }

    // Client "RKQB": a company statement of out-patients records "Include
    // PF" and prints the out-patient form with the year-month number.
    void rkqbOutPatientForm()
    {
        ClientName = QStringLiteral("RKQB");
        ScriptedUi ui;
        frmInvoicing &f = openInvoicing(QStringLiteral("C001"), QStringLiteral("Acme Corporation"));
        QVERIFY(Visible(f.chkDoctor.get()));
        // The option has to be chosen before the search, because the patient type decides which
        // visits are looked up. The only out-patient visit on the account is P0000007.
        f.optPatientType(1)->click();
        QCOMPARE(f.PatientType, QStringLiteral("O"));
        setValue(f.chkDoctor.get(), 1);
        f.cmdSearchPatients->click();
        QCOMPARE(column(f.grdPatients, 2), QStringList{"P0000007"});
        f.cmdOptions(1)->click();
        const Printed p = generate(f);
        // RKQB numbers have six digits. The 'Y' is the ticked box, sent by a command that this
        // client's out-patient statement adds to the usual ones.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_SaveBillingStatement_Form3")),
                 QStringList{"Billing..sp_ZEVA_SaveBillingStatement_Form3 '000001', 'Y'"});
        QVERIFY(p.file.endsWith(QLatin1String("/OriginalBillingStatement_Form3.rpt")));
        // The printed number holds the year and month of issue, which is today and not the billing
        // period, so the expected text is built from the clock. May 2024 would give 2024-5-000001,
        // with no zero before the month.
        const QDate today = QDate::currentDate();
        QCOMPARE(p.values.mid(7), (QStringList{"C001", QStringLiteral("%1-%2-000001").arg(today.year()).arg(today.month()),
                                               "O"}));
        QCOMPARE(value("SELECT Form3 FROM Billing..tbZevaInvoiceMaster"), QStringLiteral("Y"));
        QVERIFY2(p.csv.contains(QLatin1String("800.00")), qPrintable(p.csv));
    }

    // A business-class statement bills each company's patients; its reprint
    // (registered for endorsement reprinting) prints the same values on the
    // reprint template.
    void classStatementAndItsReprint()
    {
        ScriptedUi ui;
        frmInvoicing &f = openInvoicing(QStringLiteral("CORP"), QStringLiteral("CORPORATE ACCOUNTS"), true);
        QCOMPARE(Caption(f.Label1.get()), QStringLiteral("Class"));
        f.cmdSearchPatients->click();
        f.cmdOptions(1)->click();
        const Printed issued = generate(f);
        QVERIFY(issued.file.endsWith(QLatin1String("/OriginalBillingStatement_Class.rpt")));
        // A class has no address, officer or position of its own, so these three are printed
        // blank. They still keep their places, and the number stays at index 7.
        QCOMPARE(issued.values, (QStringList{"12 Rizal Avenue, Quezon City", "CORPORATE ACCOUNTS", "", "", "",
                                             "DIAZ, JUAN M.", "GARCIA, PEDRO", "00000001", "I", "CORP"}));
        // The header is filed under CORP, but each detail row keeps the company that owes it, so
        // 500004 stands under C002. The total checked next is 18,500.75 + 2,500 = 21,000.75.
        QCOMPARE(rows("SELECT IDNum, AccountNum, Amount FROM Billing..tbZevaInvoiceDetail ORDER BY IDNum"),
                 (QStringList{"500001|C001|11000.25", "500002|C001|4500", "500003|C001|3000.5", "500004|C002|2500"}));
        QCOMPARE(rows("SELECT AccountNum, Officer, Total FROM Billing..tbZevaInvoiceMaster"),
                 QStringList{"CORP||21000.75"});

        resetForms();
        frmInvoiceReprinting &r = openReprint(QStringLiteral("CORP"));
        ModalScript modal;
        Printed reprinted;
        capture(modal, reprinted);
        r.fltOptions(0)->click();
        // Issuing the statement registered its number for endorsement reprinting, and that is what
        // selects this template. The values and the rows must not change with it.
        QVERIFY(reprinted.file.endsWith(QLatin1String("/OriginalBillingStatement_ClassReprint.rpt")));
        QCOMPARE(reprinted.values, issued.values);
        QCOMPARE(reprinted.csv, issued.csv);
    }

    // The reprint feeds the template the list the issue did: the same CSV.
    void reprintPrintsWhatTheIssuePrinted()
    {
        ScriptedUi ui;
        const Printed issued = issueCompanyStatement();
        // Drops the invoicing window, so the reprint cannot draw on anything it still holds and
        // must read the statement back from the database.
        resetForms();
        frmInvoiceReprinting &f = openReprint(QStringLiteral("00000001"));
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_LoadInvoices")).last(),
                 QStringLiteral("Billing..sp_ZEVA_LoadInvoices '00000001'"));
        QCOMPARE(f.grdInvoices->Rows(), 2);
        QCOMPARE(f.grdInvoices->TextMatrix(1, 5), QStringLiteral("C001"));
        ModalScript modal;
        Printed reprinted;
        capture(modal, reprinted);
        f.fltOptions(0)->click();
        // The caption differs from "Billing Statement" at issue although the template is the same
        // one, so the caption says nothing about the choice of template.
        QCOMPARE(reprinted.caption, QStringLiteral("Original Billing Statement"));
        QCOMPARE(reprinted.file, issued.file);
        QCOMPARE(reprinted.values, issued.values);
        QCOMPARE(reprinted.csv, issued.csv);
        // Two empty texts would also be equal, so this makes sure that the comparison above had
        // something to compare.
        QVERIFY(!reprinted.csv.isEmpty());
    }

    // Receipt values cell by cell; recording a received date keeps the row's
    // second date and receipt text. A date that is no date changes nothing.
    void receiptCellByCell()
    {
        ScriptedUi ui;
        issueCompanyStatement();
        resetForms();
        frmInvoiceReprinting &f = openReprint(QStringLiteral("C001"));
        QTRY_VERIFY(f.grdInvoices->isVisible());
        // Choosing a cell places the entry box over it, and Return saves the typed text. The row
        // and column are set first, because they decide which receipt value the text belongs to.
        auto edit = [&](int col, const QString &typed) {
            f.grdInvoices->setRow(1);
            f.grdInvoices->setCol(col);
            QVERIFY(f.txtEntry->isVisible());
            f.txtEntry->setText(typed);
            QTest::keyClick(f.txtEntry.get(), Qt::Key_Return);
        };
        edit(4, QStringLiteral("ROSA GARCIA"));
        edit(9, QStringLiteral("WITH SOA COPY"));
        // The second date is recorded before the first, so that the next edit has values in all
        // the other columns which it could lose.
        edit(8, QStringLiteral("05/20/2024"));
        conn().clearCommandLog();
        edit(7, QStringLiteral("05/18/2024"));
        // One edit sends the whole receipt, not just the changed cell. Columns 4, 7, 8 and 9
        // supply the receiver, the two dates and the text, so a column left out would be
        // overwritten with a blank.
        QCOMPARE(sent(QStringLiteral("Billing..spZeva_SaveReceivedInvoice")),
                 QStringList{"Billing..spZeva_SaveReceivedInvoice '00000001', 'ROSA GARCIA','05/18/2024', "
                             "'05/20/2024', 'WITH SOA COPY'"});
        QCOMPARE(rows("SELECT Receiver, ReceivedDate, SecondReceivedDate, ReceiptText FROM Billing..tbZevaInvoiceMaster"),
                 QStringList{"ROSA GARCIA|05/18/2024|05/20/2024|WITH SOA COPY"});
        QVERIFY(!f.txtEntry->isVisible());

        conn().clearCommandLog();
        // There is no month 13 and no day 45, so the text cannot be read as a date in either
        // order. The box is emptied for another try, the cell keeps its old date and no command is
        // sent.
        edit(8, QStringLiteral("13/45/2020"));
        QCOMPARE(ui.texts().last(), QStringLiteral("Invalid Date!"));
        QCOMPARE(f.txtEntry->text(), QString());
        QCOMPARE(f.grdInvoices->TextMatrix(1, 8), QStringLiteral("05/20/2024"));
        QCOMPARE(sent(QStringLiteral("Billing..spZeva_SaveReceivedInvoice")), QStringList());
    }

    // The search of the reprint and cancellation windows: a number that
    // finds nothing ends quietly; other texts go to the company picker,
    // whose refusal empties the boxes; the find button of the reprint
    // window asks for a text first, the cancellation window's does nothing.
    // Every way out of the button ends its browse flag.
    void searchByNumberOrCompany_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("invoices");
        const QString none = QStringLiteral("Account Code does not exist...");
        // Both windows run through the same five cases. The "picked" flag tells the pick handler
        // whether to choose C001 or to refuse, and the last column is the number of invoices the
        // list should then hold.
        for (const char *w : {"frmInvoiceReprinting", "frmInvoiceCancellation"}) {
            const QString name = QString::fromLatin1(w);
            QTest::addRow("%s number found", w) << name << "00000001" << false << QStringList() << 1;
            QTest::addRow("%s number not found", w) << name << "00000009" << false << QStringList() << 0;
            QTest::addRow("%s company picked", w) << name << "ACME" << true << QStringList() << 1;
            QTest::addRow("%s company not picked", w) << name << "ACME" << false << QStringList{none} << 0;
            QTest::addRow("%s one letter", w) << name << "X" << false << QStringList{none} << 0;
        }
    }
    void searchByNumberOrCompany()
    {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(bool, picked);
        QFETCH(QStringList, messages);
        QFETCH(int, invoices);
        {
            // The statement is issued under a ScriptedUi of its own that ends with this block, so
            // the messages compared later come from the search alone.
            ScriptedUi quiet;
            issueCompanyStatement();
        }
        resetForms();
        ScriptedUi ui;
        QStringList pickers;
        // Stands in for the company picker: it notes what was searched for and returns the index
        // of the chosen row, or -1 when nothing is chosen. A test that runs it must take it out
        // again, because it refers to local variables.
        components::setPickHandler([&](const components::PickList &list) {
            pickers << list.searchText;
            for (int i = 0; i < list.rows.size(); ++i)
                if (picked && list.rows.at(i).value(0) == QLatin1String("C001"))
                    return i;
            return -1;
        });
        // Both windows derive from InvoiceListForm, which has the boxes, the button and the grid
        // used here, so one test body serves the two of them.
        auto *f = static_cast<InvoiceListForm *>(form(window));
        f->show();
        // The keyboard focus set below takes effect only in an active window, and the check of the
        // account box depends on it.
        QVERIFY(QTest::qWaitForWindowActive(f->window()));
        setText(f->txtAccount(0), typed, Events::Suppress);
        f->txtAccount(0)->setFocus();
        f->cmdFind->click();
        components::setPickHandler({});
        // The button's browse flag ends with its check: the next window's
        // check looks up what is typed there instead of listing everything.
        QVERIFY(!BrowseLookup);
        QCOMPARE(ui.texts(), messages);
        // A text that begins with 0 is taken as an invoice number and must not open the picker,
        // even if no such invoice exists. The other texts must open it.
        QCOMPARE(pickers.isEmpty(), typed.startsWith(QLatin1Char('0')));
        QCOMPARE(Enabled(f->grdInvoices.get()), invoices > 0);
        if (invoices)
            QCOMPARE(f->grdInvoices->TextMatrix(1, 2), QStringLiteral("00000001"));
        if (picked)
            QCOMPARE(Text(f->txtAccount(0)), QStringLiteral("C001"));

        // The find button with an empty box.
        ui.clear();
        setText(f->txtAccount(0), QString(), Events::Suppress);
        f->cmdFind->click();
        QVERIFY(!BrowseLookup);
        // The one place where the two windows differ: the same click on an empty box gives a
        // message in the reprint window and nothing in the cancellation window.
        QCOMPARE(ui.texts(), window == QLatin1String("frmInvoiceReprinting")
                                 ? QStringList{"Enter Invoice Number / Company Name to search!"}
                                 : QStringList());
    }

    // Leaving the account code by Tab names the company at once: the
    // browse button beside the code is no Tab stop that would put the
    // check off until the next Tab. The button still browses on a click.
    void firstTabNamesTheCompany()
    {
        ScriptedUi ui;
        QStringList pickers;
        components::setPickHandler([&](const components::PickList &list) {
            pickers << list.searchText;
            for (int i = 0; i < list.rows.size(); ++i)
                if (list.rows.at(i).value(0) == QLatin1String("C001"))
                    return i;
            return -1;
        });
        auto &f = get<frmInvoicing>();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.txtAccount(0)->setFocus();
        // Real key presses, unlike the suppressed texts elsewhere, because the lookup that follows
        // from leaving the box is what is being tested.
        QTest::keyClicks(f.txtAccount(0), QStringLiteral("ACME"));
        QTest::keyClick(f.txtAccount(0), Qt::Key_Tab);
        components::setPickHandler({});
        // Exactly one search with the typed text: a second entry would mean that leaving the box
        // and reaching the next field had both started a lookup.
        QCOMPARE(pickers, QStringList{QStringLiteral("ACME")});
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("C001"));
        QVERIFY(!Text(f.txtAccount(1)).isEmpty());
        QVERIFY(QApplication::focusWidget() != f.cmdFind.get());
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(f.cmdFind->focusPolicy(), Qt::ClickFocus);
    }

    // Picker mode hands the invoice back without printing; the main menu's
    // Reprint opens the window in reprint mode again.
    void pickerModeAndTheMenusReset()
    {
        ScriptedUi ui;
        issueCompanyStatement();
        resetForms();
        // get() gives the same window again inside openReprint(), so the picker mode set here is
        // still in force when the invoices are loaded.
        auto &f = get<frmInvoiceReprinting>();
        f.ReportType = QStringLiteral("UNPAID BILLS");
        openReprint(QStringLiteral("00000001"));
        ModalScript modal;
        f.fltOptions(0)->click();
        QCOMPARE(modal.shown(), QStringList());
        // The caller reads the chosen invoice from these fields after the window has been
        // unloaded, so unloading must not clear them.
        QCOMPARE(f.InvoiceNum, QStringLiteral("00000001"));
        QCOMPARE(f.AccountNum, QStringLiteral("C001"));
        QCOMPARE(f.AccountName, QStringLiteral("ACME CORPORATION"));
        QVERIFY(!f.isLoaded());

        // The expected mode is an empty text, so the start value must be something else; otherwise
        // the test would pass even if the window never opened.
        QString mode = QStringLiteral("?");
        modal.on(QStringLiteral("frmInvoiceReprinting"), [&](Form &w) {
            mode = static_cast<frmInvoiceReprinting &>(w).ReportType;
            w.unload();
        });
        // The window was left in picker mode above. The menu command has to clear that, or Reprint
        // would hand back an invoice nobody asked for instead of printing it.
        QVERIFY(commands::RunMainCommand(QStringLiteral("mnuInvoicingReprint")));
        QCOMPARE(mode, QString());
    }

    // Cancelling asks first; Yes cancels and the admissions can be invoiced
    // again; an invoice with a payment allocated against it is refused.
    void cancelAndInvoiceAgain()
    {
        ScriptedUi ui;
        issueCompanyStatement();
        resetForms();
        auto &f = get<frmInvoiceCancellation>();
        f.show();
        // No list has been loaded yet, so there is no row to cancel and the user is told to search
        // first instead of being asked to confirm.
        f.fltOptions(0)->click(); // before any search
        QCOMPARE(ui.texts().last(),
                 QStringLiteral("Please select invoice number from the grid!\nNote: Be sure you have searched records"));
        setText(f.txtAccount(0), QStringLiteral("C001"), Events::Suppress);
        QVERIFY(f.LoadInvoices());
        // The answer is set before the click, since the question comes up while the click is
        // running. After No, the invoice and the open window must be as they were.
        ui.answer(Answer::No);
        f.fltOptions(0)->click();
        // coalesce makes an unset status read as an empty text, so the check does not depend on
        // whether the column holds NULL or a blank.
        QCOMPARE(value("SELECT coalesce(Status, '') FROM Billing..tbZevaInvoiceMaster"), QString());
        QVERIFY(f.isLoaded());

        conn().clearCommandLog();
        ui.answer(Answer::Yes);
        f.fltOptions(0)->click();
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_CancelInvoiceMaster")),
                 QStringList{"Billing..sp_ZEVA_CancelInvoiceMaster '00000001'"});
        QCOMPARE(ui.texts().mid(ui.texts().size() - 2),
                 (QStringList{"Are you sure you want to cancel invoice #: 00000001?",
                              "Invoice # 00000001 was successfully cancelled"}));
        QVERIFY(!f.isLoaded());
        QCOMPARE(value("SELECT Status FROM Billing..tbZevaInvoiceMaster"), QStringLiteral("C"));
        // Cancelling has to take the number off the three visits as well, for a visit that still
        // carries one is not offered by the search.
        QCOMPARE(value("SELECT count(*) FROM Billing..tbZevaMaster WHERE BSNum IS NOT NULL"), QStringLiteral("0"));

        // The three admissions are offered and billed again.
        const Printed again = issueCompanyStatement();
        // The second statement gets 00000002: a cancelled invoice keeps its number, and the series
        // goes on.
        QCOMPARE(again.values.value(7), QStringLiteral("00000002"));
        QCOMPARE(value("SELECT Total FROM Billing..tbZevaInvoiceMaster WHERE InvoiceNumber = '00000002'"),
                 QStringLiteral("18500.75"));

        // A payment allocated against the new invoice keeps it.
        testsupport::query(conn(), "INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, "
                       "AccountNum, TransDate, UserID) VALUES ('500003', '0003', 'OR9', 'CP', 500, 'C', 'S', 'C001', "
                       "'2099-01-01 00:00:00.000', '1001')");
        resetForms();
        auto &g = get<frmInvoiceCancellation>();
        g.show();
        setText(g.txtAccount(0), QStringLiteral("00000002"), Events::Suppress);
        QVERIFY(g.LoadInvoices());
        ui.answer(Answer::Yes);
        g.fltOptions(0)->click();
        // The message names 500, the payment just added for 500003. The earlier 1,000 on 500001 is
        // not counted, since it was already taken off the billed share.
        QVERIFY(ui.texts().last().startsWith(QLatin1String("Invoice # 00000002 was not cancelled.")));
        QVERIFY(ui.texts().last().contains(QLatin1String("500 allocated against it")));
        QVERIFY(g.isLoaded());
        // The refusal must leave the status blank in the table as well, and the window stays open
        // so that another invoice can be chosen.
        QCOMPARE(value("SELECT coalesce(Status, '') FROM Billing..tbZevaInvoiceMaster WHERE InvoiceNumber = '00000002'"),
                 QString());
    }
};

// Unlike the statement test, this one shows windows, so it needs a main that creates the
// application object before the tests run.
QTEST_MAIN(TestInvoicing)
#include "test_invoicing.moc"
