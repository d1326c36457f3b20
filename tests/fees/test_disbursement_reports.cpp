// Which report each view button of the disbursement desk opens for the
// window's choices (template, values in order, export question), the
// remittance file's rewrite, and the safe writing of export files.
#include "fees/DisbursementReports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace disbreports;

// Lets the two choice structs travel inside a QVariant, which QTest::addColumn and QFETCH use to
// carry a row's data. The macro has to stand at global scope, ahead of the first use of the types.
Q_DECLARE_METATYPE(disbreports::MainChoice)
Q_DECLARE_METATYPE(disbreports::TabChoice)

namespace {

Common common(const QString &client = QStringLiteral("KQF"), const QString &doctor = QString())
{
    // The braces fill Common by position: From, To, doctor, hospital, address, user, client. Most
    // of these are strings of one type, so a changed field order would still compile and put
    // values in the wrong places.
    return {QStringLiteral("11/01/2026"), QStringLiteral("11/30/2026"), doctor, QStringLiteral("ST. JUDE HOSPITAL"),
            QStringLiteral("1 Main St"), QStringLiteral("ROSA BAUTISTA"), client};
}

// Being in the unnamed namespace, this helper is a different function from the program's entry
// point, which the macro on the last lines defines. The defaults describe the plainest choice:
// copy 3, no grouping, no single doctor, summary, cash.
MainChoice main(int mode, char patient, int copy = 3, Group group = Group::None, bool perDoctor = false,
                bool detailed = false, Trans trans = Trans::Cash)
{
    MainChoice c;
    c.mode = mode;
    c.patient = QLatin1Char(patient);
    c.copy = copy;
    c.group = group;
    c.perDoctor = perDoctor;
    c.detailed = detailed;
    c.trans = trans;
    return c;
}

// The card and check tabs choose between in- and out-patients with a flag, where the main tab has
// a patient letter. There are no defaults, so each row spells out its whole choice.
TabChoice tab(int mode, bool out, int copy, Group group)
{
    TabChoice c;
    c.mode = mode;
    c.outPatient = out;
    c.copy = copy;
    c.group = group;
    return c;
}

// The values after the eight every list starts with (From, To, doctor,
// hospital, copy code, address, user, "W"), the copy code shown first.
QStringList tail(const Plan &p)
{
    // value(4) gives an invalid QVariant when the list is too short, so a plan without parameters
    // yields one empty string here instead of an out-of-range access. A list of 11 values gives 4
    // entries: the copy code and items 8 to 10.
    QStringList out{p.params.value(4).toString()};
    for (int i = 8; i < p.params.size(); ++i)
        out << p.params.at(i).toString();
    return out;
}

// Turns the answer into a word so that a failed QCOMPARE prints something readable. Whatever is
// neither Report nor File reads as "none".
QString ask(Ask a) { return a == Ask::Report ? QStringLiteral("report") : a == Ask::File ? QStringLiteral("file") : QStringLiteral("none"); }

} // namespace

// Qt Test calls each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row.
class TestDisbursementReports : public QObject {
    Q_OBJECT
private slots:
    void mainTab_data()
    {
        // The order of the columns is the order of the << values in each row, and QFETCH finds a
        // column by its name and type. Changing one of these means changing the others.
        QTest::addColumn<MainChoice>("choice");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QStringList>("values");
        const QString in = QStringLiteral("IN-PATIENT TRANSACTIONS (CASH)");
        // The per doctor box alone is not enough: with an empty doctor the plain details template
        // opens and the copy code stays 1.
        QTest::newRow("details, per doctor without a doctor")
            << main(1, 'I', 1, Group::None, true) << "" << "rptDoctorsReportDetails.rpt"
            << QStringList{"1", " - LOCAL COPY", "I", in};
        // With a doctor given, the payroll template opens and bank copy 2 is sent as code 4, while
        // the text beside it still says BANK COPY.
        QTest::newRow("details, per doctor, bank copy: payroll, copy 4")
            << main(1, 'I', 2, Group::None, true) << "D01" << "rptDoctorsReportDetailsPayroll.rpt"
            << QStringList{"4", " - BANK COPY", "I", in};
        QTest::newRow("details, AR by day: the group plays no part")
            << main(1, 'A', 3, Group::Day) << "" << "rptDoctorsReportDetailsAR.rpt"
            << QStringList{"3", " - BOTH BANK & LOCAL", "A", "AR TRANSACTIONS"};
        // The same choice as the row before except for mode 2, and here the grouping does pick the
        // template.
        QTest::newRow("summary, AR by day") << main(2, 'A', 3, Group::Day) << "" << "rptDoctorsReportGroupByDayAR.rpt"
                                            << QStringList{"3", " - BOTH BANK & LOCAL", "A", "AR TRANSACTIONS"};
        QTest::newRow("summary, cash by day") << main(2, 'C', 1, Group::Day) << "" << "rptDoctorsReportGroupByDay.rpt"
                                              << QStringList{"1", " - LOCAL COPY", "C", "CASH TRANSACTIONS"};
        QTest::newRow("summary, AR by WTax") << main(2, 'A', 2, Group::WTax) << "" << "rptDoctorsReportAR_GroupbyWTax.rpt"
                                             << QStringList{"2", " - BANK COPY", "A", "AR TRANSACTIONS"};
        QTest::newRow("summary, AR") << main(2, 'A') << "" << "rptDoctorsReportAR.rpt"
                                     << QStringList{"3", " - BOTH BANK & LOCAL", "A", "AR TRANSACTIONS"};
        QTest::newRow("summary, out-patients by WTax")
            << main(2, 'O', 3, Group::WTax) << "" << "rptDoctorsReport_GroupbyWTax.rpt"
            << QStringList{"3", " - BOTH BANK & LOCAL", "O", "OUT-PATIENT TRANSACTIONS"};
        QTest::newRow("summary, in-patients") << main(2, 'I') << "" << "rptDoctorsReport.rpt"
                                              << QStringList{"3", " - BOTH BANK & LOCAL", "I", in};
    }
    void mainTab()
    {
        QFETCH(MainChoice, choice);
        QFETCH(QString, doctor);
        QFETCH(QString, templ);
        QFETCH(QStringList, values);
        const Plan p = mainReport(choice, common(QStringLiteral("KQF"), doctor));
        QCOMPARE(p.templ, templ);
        // The size is checked before the at() calls below. A failed QCOMPARE leaves the function,
        // so a short list is reported as such and never indexed past its end.
        QCOMPARE(p.params.size(), 11);
        QCOMPARE(p.params.mid(0, 4), (QVariantList{"11/01/2026", "11/30/2026", doctor, "ST. JUDE HOSPITAL"}));
        QCOMPARE(p.params.mid(5, 3), (QVariantList{"1 Main St", "ROSA BAUTISTA", "W"}));
        // tail() compares everything as text, where the number 3 and the string "3" look alike.
        // This line pins the copy code down as an int.
        QCOMPARE(p.params.at(4).typeId(), QMetaType::Int);
        QCOMPARE(tail(p), values);
    }

    void cardAndCheckTabs_data()
    {
        QTest::addColumn<bool>("card");
        QTest::addColumn<TabChoice>("choice");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QStringList>("values");
        // Grouping by day wins over details mode. With the same mode 1 and no grouping, the "check
        // details" row below gets rptDoctorsReportDetails_Check.rpt instead.
        QTest::newRow("check by day in details mode") << false << tab(1, false, 1, Group::Day)
                                                      << "rptDoctorsReport_CheckGroupbyDay.rpt"
                                                      << QStringList{"1", "LOCAL COPY", "I"};
        QTest::newRow("check summary by WTax") << false << tab(2, true, 2, Group::WTax)
                                               << "rptDoctorsReport_Check_GroupbyWTax.rpt"
                                               << QStringList{"2", "BANK COPY", "O"};
        QTest::newRow("check summary") << false << tab(2, false, 3, Group::None) << "rptDoctorsReport_Check.rpt"
                                       << QStringList{"3", "BOTH BANK & LOCAL", "I"};
        QTest::newRow("check details") << false << tab(1, false, 3, Group::None) << "rptDoctorsReportDetails_Check.rpt"
                                       << QStringList{"3", "BOTH BANK & LOCAL", "I"};
        // Mode 2 with grouping by day still opens a template with Details in its name. The values
        // also differ from the check tab: the patient letter comes before the copy text, and a
        // title follows.
        QTest::newRow("card by day") << true << tab(2, false, 3, Group::Day) << "rptDoctorsReportDetails_CardbyDay.rpt"
                                     << QStringList{"3", "I", "BOTH BANK & LOCAL", "IN-PATIENT TRANSACTIONS (CARD)"};
        QTest::newRow("card summary by WTax")
            << true << tab(2, true, 1, Group::WTax) << "rptDoctorsReport_Card_GroupbyWTax.rpt"
            << QStringList{"1", "O", "LOCAL COPY", "OUT-PATIENT TRANSACTIONS (CARD)"};
        QTest::newRow("card summary") << true << tab(2, false, 2, Group::None) << "rptDoctorsReport_Card.rpt"
                                      << QStringList{"2", "I", "BANK COPY", "IN-PATIENT TRANSACTIONS (CARD)"};
        QTest::newRow("card details") << true << tab(1, false, 3, Group::None) << "rptDoctorsReportDetails_Card.rpt"
                                      << QStringList{"3", "I", "BOTH BANK & LOCAL", "IN-PATIENT TRANSACTIONS (CARD)"};
    }
    void cardAndCheckTabs()
    {
        QFETCH(bool, card);
        QFETCH(TabChoice, choice);
        QFETCH(QString, templ);
        QFETCH(QStringList, values);
        // The card and check reports take the main tab's doctor.
        const Plan p = card ? cardReport(choice, common(QStringLiteral("BTQ"), QStringLiteral("D02")))
                            : checkReport(choice, common(QStringLiteral("BTQ"), QStringLiteral("D02")));
        QCOMPARE(p.templ, templ);
        // The card list is one longer because of its title: 8 + 3 = 11 values, against 8 + 2 = 10
        // for check.
        QCOMPARE(p.params.size(), card ? 11 : 10);
        QCOMPARE(p.params.at(2).toString(), QStringLiteral("D02"));
        QCOMPARE(tail(p), values);
        // Only the check tab asks every client.
        QCOMPARE(ask(p.ask), card ? QStringLiteral("none") : QStringLiteral("file"));
    }

    void exportQuestionByClient()
    {
        // One choice serves all the main-window reports below, so a different answer can only come
        // from the report kind or the client code.
        const MainChoice c = main(2, 'I');
        QCOMPARE(ask(mainReport(c, common(QStringLiteral("KQF"))).ask), QStringLiteral("report"));
        // The client code is matched with regard to case: "kqf" is not KQF and gets no question.
        QCOMPARE(ask(mainReport(c, common(QStringLiteral("kqf"))).ask), QStringLiteral("none"));
        QCOMPARE(ask(cardReport(tab(2, false, 3, Group::None), common()).ask), QStringLiteral("report"));
        QCOMPARE(ask(checkReport(tab(2, false, 3, Group::None), common(QStringLiteral("HQTNB"))).ask),
                 QStringLiteral("file"));
        // The client here is KQF, which does get the question for the main and accounting reports,
        // so the posted report leaves it out whatever the client code tested.
        QCOMPARE(ask(postedReport(c, common()).ask), QStringLiteral("none"));
        QCOMPARE(ask(accountingReport(c, common()).ask), QStringLiteral("report"));
        QCOMPARE(ask(accountingReport(c, common(QStringLiteral("BTQ"))).ask), QStringLiteral("none"));
        // This report takes no client at all, so its answer cannot depend on one.
        QCOMPARE(ask(consolidatedReport(false, false, "", "", "", "").ask), QStringLiteral("file"));
    }

    void postedReports_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<MainChoice>("choice");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("posted, cash patients go out as I, summary")
            << 5 << main(5, 'C', 2) << "rptDoctorsReportPosted.rpt" << QStringList{"2", "BANK COPY", "I"};
        QTest::newRow("posted, ALL: empty copy text, detailed")
            << 5 << main(5, 'O', 3, Group::None, false, true) << "rptDoctorsReportDetailsPosted.rpt"
            << QStringList{"3", "", "O"};
        QTest::newRow("accounting, cash patient beats check")
            << 6 << main(6, 'C', 1, Group::None, false, false, Trans::Check) << "rptDoctorsReport_AR_POSTED.rpt"
            << QStringList{"1", " - LOCAL COPY", "C", "CA", "CASH TRANSACTION"};
        QTest::newRow("accounting, in-patient card")
            << 6 << main(6, 'I', 2, Group::None, false, true, Trans::Card) << "rptDoctorsReport_AR_POSTED_Details.rpt"
            << QStringList{"2", " - BANK COPY", "I", "CD", "CARD TRANSACTION"};
        // The cash title differs by patient kind: out-patients get no "- CASH" ending, while the
        // in-patient cash row below has one. Both send CC.
        QTest::newRow("accounting, out-patient, ALL, detailed by WTax")
            << 6 << main(6, 'O', 3, Group::WTax, false, true) << "rptDoctorsReport_AR_POSTED_Details_GroupbyWTax.rpt"
            << QStringList{"3", "", "O", "CC", "OUT-PATIENT TRANSACTION"};
        QTest::newRow("accounting, out-patient check")
            << 6 << main(6, 'O', 3, Group::None, false, false, Trans::Check) << "rptDoctorsReport_AR_POSTED.rpt"
            << QStringList{"3", "", "O", "CH", "CHECK TRANSACTION"};
        QTest::newRow("accounting, out-patient card")
            << 6 << main(6, 'O', 3, Group::None, false, false, Trans::Card) << "rptDoctorsReport_AR_POSTED.rpt"
            << QStringList{"3", "", "O", "CD", "CARD TRANSACTION"};
        QTest::newRow("accounting, AR summary by WTax")
            << 6 << main(6, 'A', 3, Group::WTax) << "rptDoctorsReport_AR_POSTED_GroupbyWTax.rpt"
            << QStringList{"3", "", "A", "AR", "AR TRANSACTION"};
        QTest::newRow("accounting, in-patient check")
            << 6 << main(6, 'I', 3, Group::None, false, false, Trans::Check) << "rptDoctorsReport_AR_POSTED.rpt"
            << QStringList{"3", "", "I", "CH", "CHECK TRANSACTION"};
        QTest::newRow("accounting, in-patient cash")
            << 6 << main(6, 'I', 3) << "rptDoctorsReport_AR_POSTED.rpt"
            << QStringList{"3", "", "I", "CC", "IN-PATIENT TRANSACTION - CASH"};
        // Bank copy 2 goes in, yet copy code 1 and the local text come out. The template is the
        // payroll one, but the code does not become 4 as it does for the main tab's bank copy.
        QTest::newRow("local copy, a doctor picked, bank chosen: still the local copy")
            << 8 << main(8, 'C', 2, Group::None, true) << "rptDoctorsReportDetailsPayroll.rpt"
            << QStringList{"1", " - LOCAL COPY", "C", "CASH TRANSACTIONS"};
    }
    void postedReports()
    {
        QFETCH(int, mode);
        QFETCH(MainChoice, choice);
        QFETCH(QString, templ);
        QFETCH(QStringList, values);
        // Every row runs with doctor D01, because the local copy report opens nothing without one.
        Common v = common(QStringLiteral("KQF"), QStringLiteral("D01"));
        const Plan p = mode == 5 ? postedReport(choice, v) : mode == 6 ? accountingReport(choice, v) : localCopyReport(choice, v);
        QCOMPARE(p.templ, templ);
        // tail() shows the copy code plus all items from index 8 on, so these sizes match the
        // rows: 3 shown values mean 8 + 2 = 10, 5 mean 12 and 4 mean 11.
        QCOMPARE(p.params.size(), mode == 5 ? 10 : mode == 6 ? 12 : 11);
        // Mode 5 prints one day: From twice.
        QCOMPARE(p.params.at(1).toString(), mode == 5 ? QStringLiteral("11/01/2026") : QStringLiteral("11/30/2026"));
        QCOMPARE(tail(p), values);
    }

    void localCopyWithoutDoctorOpensNothing()
    {
        // A doctor of blanks only counts as no doctor, just like a null string. An empty template
        // name is the sign that nothing opens, and why then carries the reason.
        for (const QString &doctor : {QString(), QStringLiteral("   ")}) {
            const Plan p = localCopyReport(main(8, 'I', 1, Group::None, true), common(QStringLiteral("KQF"), doctor));
            QVERIFY(p.templ.isEmpty());
            QVERIFY(p.why.contains(QStringLiteral("doctor")));
        }
        // The reverse case: a doctor is filled in but the per doctor choice is off. Both are
        // needed.
        QVERIFY(localCopyReport(main(8, 'I', 1, Group::None, false), common(QStringLiteral("KQF"), "D01")).templ.isEmpty());
    }

    void consolidated_data()
    {
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<bool>("wtax");
        QTest::addColumn<QString>("templ");
        QTest::newRow("summary") << false << false << "rptDoctorsReport_Acctng_Consolidated.rpt";
        QTest::newRow("summary by WTax") << false << true << "rptDoctorsReport_Acctng_Consolidated_WTax.rpt";
        QTest::newRow("details") << true << false << "rptDoctorsReport_Acctng_Consolidated_Details.rpt";
        QTest::newRow("details by WTax") << true << true << "rptDoctorsReport_Acctng_Consolidated_Details_WTax.rpt";
    }
    void consolidated()
    {
        QFETCH(bool, detailed);
        QFETCH(bool, wtax);
        QFETCH(QString, templ);
        // The three dates all differ, so a swap between them shows up. This list does not begin
        // with the usual eight values, hence the comparison of the whole list instead of tail().
        const Plan p = consolidatedReport(detailed, wtax, "03/05/2024", "03/01/2024", "03/31/2024", "ST. JUDE");
        QCOMPARE(p.templ, templ);
        QCOMPARE(p.params, (QVariantList{"03/05/2024", "ST. JUDE", " - BANK COPY", "03/01/2024", "03/31/2024"}));
    }

    void remittanceKinds()
    {
        // The command is the database prefix, the kind's procedure, then From, To and the user
        // code as quoted texts separated by commas.
        QCOMPARE(remittanceCommand(mainRemittance(QLatin1Char('I')), "11/01/2026", "11/30/2026", "1001"),
                 QStringLiteral("Billing..sp_Report_BankRemittance_Disk '11/01/2026', '11/30/2026', '1001'"));
        QCOMPARE(mainRemittance(QLatin1Char('C')).procedure, QStringLiteral("sp_Report_BankRemittance_Disk_Cash"));
        QCOMPARE(mainRemittance(QLatin1Char('A')).templ, QStringLiteral("DiskStringReportAR.rpt"));
        QCOMPARE(mainRemittance(QLatin1Char('O')).procedure, QStringLiteral("sp_Report_BankRemittance_Disk_OP"));
        QCOMPARE(checkRemittance().templ, QStringLiteral("DiskStringReport.rpt"));
        QCOMPARE(cardRemittance().procedure, QStringLiteral("sp_Report_BankRemittance_Disk_Card"));
        // A quote in a date or the user code cannot end the text.
        QCOMPARE(remittanceCommand(checkRemittance(), "1'1", "x", "O'B"),
                 QStringLiteral("Billing..sp_Report_BankRemittance_Disk_Check '1''1', 'x', 'O''B'"));
    }

    void rewrite_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        // Line ends go between the kept lines only, so the result does not finish with CR LF even
        // when the input does.
        QTest::newRow("empty lines at the start and inside dropped") << QByteArray("\r\n\r\nA\r\n\r\nB\r\n") << QByteArray("A\r\nB");
        QTest::newRow("one leading blank removed") << QByteArray(" A\r\n") << QByteArray("A");
        QTest::newRow("two leading blanks keep one") << QByteArray("  A\r\n") << QByteArray(" A");
        QTest::newRow("no leading blank unchanged") << QByteArray("A  \r\n") << QByteArray("A  ");
        // Whether a line is empty is decided before its leading blank is removed. The line " " is
        // therefore kept, then shrinks to nothing, and two line ends stand together in the result.
        QTest::newRow("a line of one blank stays as an empty line") << QByteArray("A\r\n \r\nB") << QByteArray("A\r\n\r\nB");
        QTest::newRow("CR alone ends a line") << QByteArray("A\rB\r") << QByteArray("A\r\nB");
        QTest::newRow("LF alone is part of the line") << QByteArray("A\nB\r\n") << QByteArray("A\nB");
        // After the first CR LF the next line holds a single LF, ended by another CR LF. One byte
        // is not empty, so the line is kept and the output equals the input.
        QTest::newRow("LF CR: the LF stays on the line") << QByteArray("A\r\n\n\r\nB") << QByteArray("A\r\n\n\r\nB");
        QTest::newRow("nothing") << QByteArray() << QByteArray();
        QTest::newRow("only empty lines") << QByteArray("\r\n\r\n") << QByteArray();
        // The literal is split after \xD1 because A is a hex digit too and would otherwise be read
        // as part of the escape.
        QTest::newRow("Latin-1 bytes kept") << QByteArray(" PE\xD1" "A\r\n") << QByteArray("PE\xD1" "A");
    }
    void rewrite()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(RewriteExportText(in), out);
    }

    void writesWholeFileForItsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString path = writeFileSafely(dir.path(), QStringLiteral("PAYROLL.dat"), "D1\r\n");
        QCOMPARE(path, QDir(dir.path()).filePath(QStringLiteral("PAYROLL.dat")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("D1\r\n"));
        // Qt reports the current user's rights beside the owner's, so the User bits are masked out
        // first. What remains must be exactly owner read and write; any group, other or execute
        // bit fails the test.
        QCOMPARE(f.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A second export replaces the first whole.
        writeFileSafely(dir.path(), QStringLiteral("PAYROLL.dat"), "D2");
        // An open QFile cannot be opened again, and the old handle might still show the first
        // content, so the file is closed before the second read.
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The second text is shorter than the first, so bytes left over from "D1" and its line end
        // would show here.
        QCOMPARE(f.readAll(), QByteArray("D2"));
    }

    void refusesWhatWouldEscapeOrFail_data()
    {
        // The folder is taken relative to the inner directory made in the test; an empty one means
        // that directory itself.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("a path in the name") << "" << "../PAYROLL.dat";
        QTest::newRow("a back-slashed path") << "" << "..\\PAYROLL.dat";
        QTest::newRow("dot-dot") << "" << "..";
        QTest::newRow("no folder") << "missing" << "PAYROLL.dat";
        QTest::newRow("the name is taken by a folder") << "" << "taken";
    }
    void refusesWhatWouldEscapeOrFail()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTemporaryDir dir;
        // The target sits one level down, so a name such as ../PAYROLL.dat would land in the
        // temporary directory itself, where the listing below would find it.
        const QString inner = QDir(dir.path()).filePath(QStringLiteral("inner"));
        QVERIFY(QDir().mkpath(inner));
        QVERIFY(QDir(inner).mkdir(QStringLiteral("taken")));
        const QString target = folder.isEmpty() ? inner : QDir(inner).filePath(folder);
        bool threw = false;
        try {
            writeFileSafely(target, name, "DATA");
        } catch (const std::exception &e) {
            threw = true;
            // The exception must also carry a message, not just be thrown.
            QVERIFY(!QString::fromUtf8(e.what()).isEmpty());
        }
        QVERIFY(threw);
        // Nothing new anywhere: no file, no half-written temporary.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"inner"});
        QCOMPARE(QDir(inner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"taken"});
        // The folder that held the wanted name must not have received the file inside it either.
        QVERIFY(QDir(QDir(inner).filePath(QStringLiteral("taken"))).isEmpty());
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDisbursementReports)
#include "test_disbursement_reports.moc"
