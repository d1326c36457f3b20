// Number series, posting calls, look-ups and account checks on a small demo
// hospital, through the program's shared connection.

#include "tests/platform/components/DemoFixture.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "tests/support/Testing.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"
#include "server/procs/rules/AgingBuckets.h"

#include <QSet>
#include <QtTest>
#include <thread>

using namespace fixture;

// Checks the number series, posting calls, look-ups, out-patient test, aging classes and account
// checks of the program against a demo database. Before each test, and each row of a data-driven
// one, init() takes a fresh copy of the database, opens it and logs in, so a test may change or
// delete rows freely. The tests set a counter or row through the shared connection, call the
// program's function, then compare its result, the commands in the connection's log and the
// messages caught by a scripted user interface. The client name, the current user and the
// selected-patient values are globals, so a test sets those it depends on.
class TestModAR : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statementNumbers_data();
    void statementNumbers();
    void statementNumbersByType();
    void shareNumbers();
    void chargeSlips();
    void chargeSlipsForTQZWNK();
    void uniqueUnderTwoSessions_data();
    void uniqueUnderTwoSessions();
    void admissionOfficeNumbers();

    void postingCommands();
    void postingErrorShowsMessage();
    void validateLastName_data();
    void validateLastName();
    void lookups();

    void outPatientNumbers_data();
    void outPatientNumbers();
    void agingBuckets_data();
    void agingBuckets();
    void agingClassesAgree_data();
    void agingClassesAgree();
    void accountChecks();
    void selectedRow();

private:
    // Runs the given SQL as it stands on the shared connection. Besides setting counters, the
    // tests use it to empty a table, and each call adds to the same command log that lastSent()
    // reads.
    void setCounter(const QString &sql) { SharedConnection().execute(db::HandWritten(sql)); }
    // Reads the newest entry of the log, so it must follow directly after the call under test; any
    // further command on the shared connection would take its place. The log must not be empty,
    // since last() needs an entry.
    QString lastSent() const { return SharedConnection().commandLog().last().sql; }

    DemoFixture m_fixture;
    // Path of the current test's own copy, replaced by each init(). Tests use it to open further
    // connections and to read values with scalar().
    QString m_file;
};

void TestModAR::initTestCase()
{
    // Done once for the whole run; the single tests work on copies drawn from this fixture in
    // init().
    m_fixture.create();
}

void TestModAR::init()
{
    forms::resetForms();
    // Qt Test calls init() before every data row as well, so a counter advanced by one row is back
    // at its demo value for the next.
    m_file = m_fixture.freshCopy();
    CurrentUser = std::make_shared<clsCurrentUser>();
    // The file has to be set before openDatabase(), and the database has to be open before Login()
    // and before the connection string is read below.
    CurrentUser->DatabaseFile = m_file;
    CurrentUser->openDatabase();
    // A failed check in init() makes Qt Test skip the test function, so no test runs without a
    // logged-in user.
    QVERIFY(CurrentUser->Login(ManagerCode, ManagerPassword));
    PatientSearch = std::make_shared<clsPatientSearch>();
    QVERIFY(PatientSearch->InitConnection(SharedConnection().connectionString(), QString()));
    PatientClass = PatientSearch->PatientClass;
    // The number formats depend on this global. Empty stands for the default client, which a test
    // gets unless it sets another name.
    ClientName.clear();
}

void TestModAR::cleanup()
{
    // QVERIFY and QCOMPARE leave a test at the first failure, so clearing up belongs here, where
    // it is reached in that case too, and not at the end of each test.
    components::releaseAll();
    ClientName.clear();
}

void TestModAR::statementNumbers_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<qlonglong>("before");
    QTest::addColumn<QString>("number");
    // The counter is advanced first and then formatted: 11 becomes 12, filled with zeros to eight
    // digits, or to six for RKQB in the next row.
    QTest::newRow("default") << "" << 11LL << "00000012";
    QTest::newRow("RKQB") << "RKQB" << 11LL << "000012";
    // The client name is compared with regard to case, so "rkqb" gets the default eight digits.
    QTest::newRow("rkqb is another client") << "rkqb" << 11LL << "00000012";
    // The width is a minimum. 123456788 + 1 has nine digits and is returned whole; cutting it to
    // eight would repeat numbers already given.
    QTest::newRow("nine digits") << "" << 123456788LL << "123456789";
    QTest::newRow("RKQB seven digits") << "RKQB" << 1234566LL << "1234567";
}

void TestModAR::statementNumbers()
{
    QFETCH(QString, client);
    QFETCH(qlonglong, before);
    QFETCH(QString, number);
    ClientName = client;
    setCounter(QStringLiteral("update Billing..tbZevaBSNum set BSNum = %1").arg(before));
    QCOMPARE(GetNewBSNum(), number);
    // The read-back must be the last command of the draw, after the advance; reading first would
    // return the number before it.
    QCOMPARE(lastSent(), QStringLiteral("Select top 1 cast(isnull(BSNum,0) as varchar) as BSNum from Billing..tbZevaBSNum"));
    // The draw must leave no transaction open on the shared connection, or later commands would
    // become part of it.
    QVERIFY(!SharedConnection().inTransaction());
}

void TestModAR::statementNumbersByType()
{
    // Under this name GetNewBSNum() gives six digits, so the eight digits below show that the
    // by-type series ignores the client.
    ClientName = QStringLiteral("RKQB"); // no client exception here
    setCounter(QStringLiteral("update Billing..tbZevaBSNum set BSIPDNum = 6, BSOPDNum = 40"));
    // The two types have counters of their own: IPD goes from 6 to 7 here and OPD from 40 to 41
    // below, neither touching the other.
    QCOMPARE(GetNewBSNumByType(QStringLiteral("IPD")), QStringLiteral("00000007"));
    QCOMPARE(GetNewBSNumByType(QStringLiteral("OPD")), QStringLiteral("00000041"));
    // The server reads the type in any case; so does the program: "ipd"
    // advances and reads the in-patient counter, never handing out an
    // out-patient number already given.
    QCOMPARE(GetNewBSNumByType(QStringLiteral("ipd")), QStringLiteral("00000008"));
    // The last log entry is the read-back, so the one before it is the advance. It carries the
    // type just as the caller wrote it.
    QVERIFY(SharedConnection().commandLog().at(SharedConnection().commandLog().size() - 2).sql
            == QStringLiteral("Billing..sp_ZEVA_GetNewBSNum 'ipd'"));
    QCOMPARE(GetNewBSNumByType(QStringLiteral("Opd")), QStringLiteral("00000042"));
    // Inside a caller's transaction the caller decides.
    SharedConnection().beginTrans();
    // The in-patient counter stood at 8 after the "ipd" draw, so this gives 9. The rollback takes
    // the advance back with it, and the next draw gives 9 again; a draw that committed by itself
    // would give 10.
    QCOMPARE(GetNewBSNumByType(QStringLiteral("IPD")), QStringLiteral("00000009"));
    SharedConnection().rollbackTrans();
    QCOMPARE(GetNewBSNumByType(QStringLiteral("IPD")), QStringLiteral("00000009"));
}

void TestModAR::shareNumbers()
{
    // A NULL counter counts as 0, so the first number is 1. In the other column 99 + 1 shows the
    // zeros shrinking as the number grows.
    setCounter(QStringLiteral("update Billing..tbZevaLastNumber set OBShareNum = NULL, ERShareNum = 99"));
    QCOMPARE(GetNewOBShareNum(), QStringLiteral("00000001"));
    QCOMPARE(GetNewERShareNum(), QStringLiteral("00000100"));
    setCounter(QStringLiteral("delete from Billing..tbZevaLastNumber"));
    // The server makes its row again when the table is empty.
    QCOMPARE(GetNewERShareNum(), QStringLiteral("00000001"));
}

void TestModAR::chargeSlips()
{
    setCounter(QStringLiteral("delete from BILLING..tbBillChargeSlip"));
    // Emptied so that positions in the log count from the draw itself; otherwise the login and the
    // delete above would shift index 1.
    SharedConnection().clearCommandLog();
    QCOMPARE(GetNextChargeSlipNumber(0), QStringLiteral("C1AR"));
    // With no row to update, the draw has to insert one holding the number it hands out. The
    // insert is the second command, at index 1.
    QCOMPARE(SharedConnection().commandLog().at(1).sql,
             QStringLiteral("INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( 1 )"));
    // For the default client the arguments 0 and 1 give the same form and use the same counter, so
    // the number simply goes on from 1 to 2.
    QCOMPARE(GetNextChargeSlipNumber(1), QStringLiteral("C2AR"));
    QCOMPARE(lastSent(), QStringLiteral("UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = 2 "));
    // A NULL counter starts again at 1 without a second row.
    setCounter(QStringLiteral("update BILLING..tbBillChargeSlip set LastChargeSlipNumber = NULL"));
    QCOMPARE(GetNextChargeSlipNumber(0), QStringLiteral("C1AR"));
    // A single row shows that the NULL was overwritten. A second row would leave two counters in a
    // table meant to hold one.
    QCOMPARE(scalar(m_file, QStringLiteral("select count(*) from Billing..tbBillChargeSlip")).toInt(), 1);
    setCounter(QStringLiteral("update BILLING..tbBillChargeSlip set LastChargeSlipNumber = 124"));
    // Charge slip numbers are not filled with zeros: 124 gives C125AR.
    QCOMPARE(GetNextChargeSlipNumber(0), QStringLiteral("C125AR"));
}

void TestModAR::chargeSlipsForTQZWNK()
{
    ClientName = QStringLiteral("TQZWNK");
    setCounter(QStringLiteral("delete from BILLING..tbBillChargeSlip"));
    // For this client the argument picks the prefix, B for 0 and PK for -1, but both draw from one
    // counter: B1, PK2, B3. The digits alone are therefore unique across the prefixes.
    QCOMPARE(GetNextChargeSlipNumber(0), QStringLiteral("B1"));
    QCOMPARE(GetNextChargeSlipNumber(-1), QStringLiteral("PK2"));
    QCOMPARE(GetNextChargeSlipNumber(0), QStringLiteral("B3"));
}

// Two workstations drawing at the same time never get the same number. The
// second workstation draws at the worst moment of the first one's draw:
// between its read of the counter and its write (charge slips), between
// the advance and the read-back (statement numbers). It may be refused
// while the first holds the counter; it never gets the first one's number.
void TestModAR::uniqueUnderTwoSessions_data()
{
    QTest::addColumn<QString>("series");
    // Matched as the beginning of the command text, so a change to the wording of these commands
    // in the program must be followed here, or the second draw never happens.
    QTest::addColumn<QString>("moment"); // the first one's command before which the second draws
    QTest::newRow("charge slip") << "slip" << "UPDATE BILLING..tbBillChargeSlip";
    QTest::newRow("statement") << "bs" << "Select top 1 cast(isnull(BSNum,0)";
    QTest::newRow("statement by type") << "bstype" << "Select top 1 cast(isnull(BSIPDNum,0)";
}

void TestModAR::uniqueUnderTwoSessions()
{
    QFETCH(QString, series);
    QFETCH(QString, moment);
    // The row must exist with a number in it. On an empty table the draw would send an INSERT, and
    // the UPDATE that the charge slip case waits for would never come.
    setCounter(QStringLiteral("update BILLING..tbBillChargeSlip set LastChargeSlipNumber = 5"));
    // Two separate connections to one file play the two workstations; the shared connection takes
    // no part in the draws.
    auto first = db::Connection::open(m_file);
    auto second = db::Connection::open(m_file);
    second->session().setBusyTimeout(20); // refused at once rather than waiting
    // Both sessions draw through this one function, so they always compete for the same series.
    // The connection is passed explicitly, as the default would be the shared one.
    auto draw = [&series](db::Connection &c) {
        if (series == QLatin1String("slip"))
            return GetNextChargeSlipNumber(0, c);
        if (series == QLatin1String("bs"))
            return GetNewBSNum(c);
        return GetNewBSNumByType(QStringLiteral("IPD"), c);
    };
    // Stays empty when the second draw is refused; the checks at the end rely on that.
    QString theirs;
    bool refused = false;
    int interleaved = 0;
    first->setBeforeCommand([&](const QString &sql) {
        // The counter rises only for commands that match. The first match sees 0 and goes on to
        // the second draw; a later one sees 1 or more and returns, so the second workstation draws
        // once at most in here.
        if (!sql.startsWith(moment) || interleaved++)
            return;
        try {
            // Runs inside the first session's draw, before its pending command is carried out. The
            // hook belongs to the first connection, so the commands of this draw do not call it
            // again.
            theirs = draw(*second);
        } catch (const db::Error &) {
            // Being refused is an allowed outcome. The error is caught here so that it does not
            // pass up through the first session's draw and end it.
            refused = true;
        }
    });
    const QString mine = draw(*first);
    // The hook holds references to local variables and has done its work, so it is removed as soon
    // as the first draw is over.
    first->setBeforeCommand({});
    // Exactly one match is required. With 0 the draws never overlapped and the checks below would
    // prove nothing.
    QCOMPARE(interleaved, 1);
    QVERIFY(!mine.isEmpty());
    QVERIFY2(refused || theirs != mine, qPrintable(mine));
    // A refused workstation draws the next number afterwards.
    const QString later = draw(*second);
    QVERIFY(later != mine);
    // If the second session was refused, theirs is empty and this checks that the later draw gave
    // a number at all; otherwise it checks that its two numbers differ.
    QVERIFY(later != theirs);
}

void TestModAR::admissionOfficeNumbers()
{
    forms::ScriptedUi ui;
    // 122 + 1 gives the 123 looked for at the end of the number. The width between the leading P
    // and those digits is left open.
    setCounter(QStringLiteral("update Patient_Data..tbAdmLastNumber set OPDNum = 122"));
    const QString opd = GetNewOPDNumber();
    QVERIFY(opd.startsWith(QLatin1Char('P')));
    QVERIFY(opd.endsWith(QLatin1String("123")));
    QVERIFY(!GetNewHospNum().isEmpty());
    QVERIFY(!GetTempAdmissionNumber().isEmpty());
    QVERIFY(ui.messages().isEmpty());
    // A lost connection: the message and the empty text.
    SharedConnectionPtr().reset();
    // Without a connection each function has to catch the failure itself, show its own message and
    // return an empty text rather than let an error out.
    QCOMPARE(GetNewHospNum(), QString());
    QCOMPARE(GetNewOPDNumber(), QString());
    QCOMPARE(GetTempAdmissionNumber(), QString());
    // The texts are compared as a whole list, so each call must show exactly one message, in the
    // order of the calls above.
    QCOMPARE(ui.texts(), (QStringList{QStringLiteral("Unable to assign a new hospnum"),
                                      QStringLiteral("Unable to assign a new OPD Number"),
                                      QStringLiteral("Unable to assign a new Admission Number")}));
    QCOMPARE(ui.last().title, QStringLiteral("Error"));
    QVERIFY(ui.last().icon == forms::Icon::Critical);
}

void TestModAR::postingCommands()
{
    forms::ScriptedUi ui;
    // The ordering makes the choice of admission the same on every run.
    const QString adm = scalar(m_file, QStringLiteral("select top 1 IDNum from Patient_Data..tbPatient order by IDNum")).toString();
    const QString hosp =
        scalar(m_file, QStringLiteral("select HospNum from Patient_Data..tbPatient where IDNum = '%1'").arg(adm)).toString();
    QVERIFY(SaveCharges(QStringLiteral("I"), adm, hosp, QString(), QStringLiteral("BF"), QString(), QStringLiteral("1"),
                        QStringLiteral("1,500.00"), ManagerCode, QStringLiteral("OPD"), QStringLiteral("D"), QString()));
    // The full command is compared because the procedure takes its values by position: an empty
    // value must still be sent as '' or the ones after it would move up. The amount goes out as
    // typed, with its comma.
    QCOMPARE(lastSent(), QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '%1', '%2', '', 'BF', '', '1', '1,500.00', "
                                        "'1001', 'OPD', 'D', ''")
                             .arg(adm, hosp));
    // The hospital number and the account are given with blanks around them, and the expected
    // command holds them trimmed.
    QVERIFY(SaveManualPosting(QStringLiteral(" %1 ").arg(hosp), adm, QStringLiteral("06/01/2024"),
                              QStringLiteral("06/01/2024"), QStringLiteral(" PERSONAL "), QStringLiteral("07/01/2024"),
                              QString(), QString(), QString(), QString(), QString(), ManagerCode,
                              QStringLiteral("05/28/2024"), QStringLiteral("34")));
    // The doubled blanks and the blank before the first comma are part of the exact text compared.
    QCOMPARE(lastSent(), QStringLiteral("Billing..sp_Zeva_ManualPosting  '%1' , '%2', '06/01/2024', '06/01/2024', "
                                        "'PERSONAL',  '07/01/2024', '', '', '', '', '', '1001', '05/28/2024', '34'")
                             .arg(hosp, adm));
    // An apostrophe reaches the data intact instead of breaking the command.
    QVERIFY(UpdateMasterFile(hosp, QStringLiteral("D'ANGELO"), QStringLiteral("MARIA"), QString(), QString(), QString(),
                             QString(), QStringLiteral("F"), QString(), QStringLiteral("34"), QStringLiteral("1"),
                             QString()));
    // The quote is doubled only in the command text; the stored name read back below has a single
    // one.
    QVERIFY(lastSent().startsWith(QStringLiteral("Billing..sp_ZEVA_UpdateMasterFile '%1', 'D''ANGELO', 'MARIA', ").arg(hosp)));
    QCOMPARE(scalar(m_file, QStringLiteral("select LastName from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp))
                 .toString(),
             QStringLiteral("D'ANGELO"));
    QVERIFY(ui.messages().isEmpty());
}

void TestModAR::postingErrorShowsMessage()
{
    forms::ScriptedUi ui;
    // An admission that is not on file makes the posting fail. The caller learns it from the false
    // result, while the user sees a single critical message.
    QVERIFY(!SaveCharges(QStringLiteral("I"), QStringLiteral("NOSUCHADM"), QString(), QString(), QStringLiteral("BF"),
                         QString(), QStringLiteral("1"), QStringLiteral("10"), ManagerCode, QString(),
                         QStringLiteral("D"), QString()));
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(ui.last().title, QStringLiteral("Error!"));
    QVERIFY(ui.last().icon == forms::Icon::Critical);
    QVERIFY(!ui.last().text.isEmpty());
}

void TestModAR::validateLastName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<int>("answer"); // 0 none expected, 1 Yes, 2 No
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    // Shared by the rows in which a suffix is refused outright. No answer is scripted for them, as
    // this message asks nothing.
    const QString labels = QStringLiteral("Please enter labels like Jr, Sr, II, VI or the like in the patient's firstname...");
    // A blank name gives back the fallback argument without a message: false here, true in the
    // next row.
    QTest::newRow("empty, refused") << "  " << false << 0 << false << "";
    QTest::newRow("empty, accepted") << "" << true << 0 << true << "";
    QTest::newRow("JR word") << "SANTOS JR" << false << 0 << false << labels;
    QTest::newRow("SR first") << "SR SANTOS" << false << 0 << false << labels;
    QTest::newRow("IV word") << "CRUZ IV" << false << 0 << false << labels;
    QTest::newRow("II word") << "II CRUZ" << false << 0 << false << labels;
    QTest::newRow("III word") << "CRUZ III" << false << 0 << false << labels;
    // A suffix is a whole word: names that merely begin with II or IV pass.
    QTest::newRow("IVAN") << "DELA IVAN" << false << 1 << true << "The last name ' DELA IVAN ' may not be spelled correctly. Select the 'Yes' botton if correct or 'No' botton if not...";
    QTest::newRow("IVY") << "IVY" << false << 1 << true << "The last name ' IVY ' may not be spelled correctly. Select the 'Yes' botton if correct or 'No' botton if not...";
    QTest::newRow("IVES") << "SANTOS IVES" << false << 1 << true << "The last name ' SANTOS IVES ' may not be spelled correctly. Select the 'Yes' botton if correct or 'No' botton if not...";
    // Suffixes are recognised in capitals only. Lower-case "jr" goes on to the spelling question,
    // where Yes accepts the name.
    QTest::newRow("jr lower case") << "zzqx jr" << false << 1 << true << "The last name ' zzqx jr ' may not be spelled correctly. Select the 'Yes' botton if correct or 'No' botton if not...";
    // JR at the start of a longer word is no suffix either. The question is asked, and No makes
    // the result false.
    QTest::newRow("JR inside word") << "JRAQZ" << false << 2 << false << "The last name ' JRAQZ ' may not be spelled correctly. Select the 'Yes' botton if correct or 'No' botton if not...";
    // The quote must get through the look-up and appear undoubled in the question.
    QTest::newRow("quote in name") << "O'QZX" << false << 2 << false << "The last name ' O'QZX ' may not be spelled correctly. Select the 'Yes' botton if correct or 'No' botton if not...";
}

void TestModAR::validateLastName()
{
    QFETCH(QString, name);
    QFETCH(bool, fallback);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(QString, message);
    forms::ScriptedUi ui;
    // An answer is scripted only for rows that expect the question.
    if (answer)
        ui.answer(answer == 1 ? forms::Answer::Yes : forms::Answer::No);
    SharedConnection().clearCommandLog();
    QCOMPARE(ValidateLastName(name, fallback, true), result);
    if (message.isEmpty())
        QVERIFY(ui.messages().isEmpty());
    else
        QCOMPARE(ui.texts(), QStringList{message});
    // A blank name is settled before the server is asked. The log was cleared just before the
    // call, so it shows any command the check sent.
    if (IsBlank(name))
        QVERIFY(SharedConnection().commandLog().isEmpty());
}

void TestModAR::lookups()
{
    forms::ScriptedUi ui;
    // A known last name needs no question.
    const QString known = scalar(m_file, QStringLiteral("select top 1 LastName from Patient_Data..tbMaster")).toString();
    QVERIFY(ValidateLastName(known, false, false));
    QVERIFY(ui.messages().isEmpty());

    SharedConnection().execute("insert into Build_File..tbcoAddress (ZipCode, Town, Province) values ('9999', 'NOWHERE', NULL)");
    // A zip code without a province is its town alone, not "NOWHERE, ".
    QCOMPARE(GetZipCodeDesc(QStringLiteral("9999")), QStringLiteral("NOWHERE"));
    // An unknown key gives an empty text, not an error; the clerk and company look-ups below do
    // the same.
    QCOMPARE(GetZipCodeDesc(QStringLiteral("0000")), QString());
    QCOMPARE(GetClerkName(ManagerCode), QStringLiteral("FAJARDO, ROMEO D."));
    QCOMPARE(GetClerkName(QStringLiteral("nobody")), QString());
    QCOMPARE(GetCompanyClass(QStringLiteral("PERSONAL")).toString(), QStringLiteral("PERS"));
    QCOMPARE(GetCompanyClass(QStringLiteral("NONE")).toString(), QString());

    // One NULL name must come out empty without disturbing the others: the first and fifth
    // collectors still get their own values.
    SharedConnection().execute("update Billing..tbZevaInfo set ThirdCollector = NULL");
    LoadCollectors();
    QCOMPARE(FirstCollector, QStringLiteral("RENATO B. SALONGA"));
    QCOMPARE(ThirdCollector, QString());
    QCOMPARE(FifthCollector, QStringLiteral("FREDDIE P. LIM"));

    // A marker value. For the default client LoadCollectionHead() sets the head and the title but
    // leaves HeadName alone, so the marker survives; for HQTNB, below, it is overwritten.
    HeadName = QStringLiteral("kept");
    LoadCollectionHead();
    QCOMPARE(CollectionHead, QStringLiteral("ATTY. ROMEO D. FAJARDO"));
    QCOMPARE(CollectionHeadTitle, QStringLiteral("CREDIT AND COLLECTION MANAGER"));
    QCOMPARE(HeadName, QStringLiteral("kept"));
    ClientName = QStringLiteral("HQTNB");
    LoadCollectionHead();
    QCOMPARE(HeadName, QStringLiteral("ROMEO D. FAJARDO"));
}

void TestModAR::outPatientNumbers_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("out");
    // A closing B counts after digits and a leading T before them. Either letter alone, or in
    // lower case, is no out-patient number.
    QTest::newRow("digit then B") << "12345B" << true;
    QTest::newRow("T number") << "T12345" << true;
    QTest::newRow("all digits") << "12345" << false;
    QTest::newRow("lone B") << "B" << false;
    QTest::newRow("lone T") << "T" << false;
    QTest::newRow("lower t") << "t123" << false;
    QTest::newRow("lower b") << "123b" << false;
    // The program's own out-patient numbers: "P" and the consultation number.
    QTest::newRow("OPD number") << "P000123" << true;
    QTest::newRow("OPD number, 8 digits") << "P00000017" << true;
    QTest::newRow("lone P") << "P" << false;
    QTest::newRow("lower p") << "p00000017" << false;
    QTest::newRow("P then letters") << "PABC" << false;
    // What follows the P must be digits alone. A plain conversion to a number would take "-12" and
    // wrongly let this through.
    QTest::newRow("P signed") << "P-12" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("T then letters") << "TABC" << false;
}

void TestModAR::outPatientNumbers()
{
    QFETCH(QString, id);
    QFETCH(bool, out);
    QCOMPARE(IsOutPatientNumber(id), out);
}

void TestModAR::agingBuckets_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("bucket");
    // The same fixed day is passed to AgingBucket() in agingBuckets(); the two must be changed
    // together.
    const QDate today(2024, 6, 30);
    auto back = [&](int days) { return today.addDays(-days).toString(QStringLiteral("MM/dd/yyyy")); };
    // 0 stands for no class: empty text, text that is no date and, further down, a date in the
    // future.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no date") << "next week" << 0;
    QTest::newRow("today") << back(0) << 1;
    // Only the calendar day counts. A late hour on the same day is still 0 days old, not in the
    // future.
    QTest::newRow("today with time") << today.toString(QStringLiteral("MM/dd/yyyy")) + " 23:59:59" << 1;
    QTest::newRow("29 days") << back(29) << 1;
    // A class begins on its round number: 29 days is class 1, 30 is class 2, 60 is 3, 90 is 4, and
    // from 120 on it is 5 with no upper end.
    QTest::newRow("30 days") << back(30) << 2;
    QTest::newRow("59 days") << back(59) << 2;
    QTest::newRow("60 days") << back(60) << 3;
    QTest::newRow("90 days") << back(90) << 4;
    QTest::newRow("119 days") << back(119) << 4;
    QTest::newRow("120 days") << back(120) << 5;
    QTest::newRow("a century") << back(40000) << 5;
    // A negative step back goes forward: this is 07/01/2024, one day after the reference day.
    QTest::newRow("tomorrow") << back(-1) << 0;
    QTest::newRow("blanks around") << "  " + back(45) + " " << 2;
}

void TestModAR::agingBuckets()
{
    QFETCH(QString, date);
    QFETCH(int, bucket);
    QCOMPARE(int(AgingBucket(date, QDate(2024, 6, 30))), bucket);
}

// The ledger window's class, the consolidated statement's class and the
// aging reports' class of one discharge date, on every edge of the classes.
void TestModAR::agingClassesAgree_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("number");
    // Takes the days around each edge, for example 59, 60 and 61 giving 2, 3 and 3. Only the first
    // pair names its type, which gives the list its element type.
    for (const auto &[days, number] : {std::pair{0, 1}, {1, 1}, {29, 1}, {30, 2}, {31, 2}, {59, 2}, {60, 3}, {61, 3},
                                       {89, 3}, {90, 4}, {91, 4}, {119, 4}, {120, 5}, {121, 5}, {3650, 5}})
        QTest::addRow("%d days", days) << days << number;
}

void TestModAR::agingClassesAgree()
{
    QFETCH(int, days);
    QFETCH(int, number);
    // The report procedure below is given a hospital number and no reference day, so the discharge
    // date is counted back from the real current date.
    const QDate today = QDate::currentDate();
    const QDate dcr = today.addDays(-days);
    // bucketOf() counts from 0 and the other functions from 1, hence the + 1: 30 days is bucket 1
    // and class 2.
    QCOMPARE(int(srv::aging::bucketOf(dcr, today)) + 1, number);
    QCOMPARE(srv::aging::classNumber(dcr, today), number);
    QCOMPARE(int(AgingBucket(dcr.toString(QStringLiteral("MM/dd/yyyy")), today)), number);
    const QString idNum =
        scalar(m_file, QStringLiteral("select top 1 IDNum from Billing..tbZevaMaster order by IDNum")).toString();
    const QString hospNum =
        scalar(m_file, QStringLiteral("select HospNum from Billing..tbZevaMaster where IDNum = '%1'").arg(idNum)).toString();
    QVERIFY(!idNum.isEmpty());
    // Stored with a time of day, so the report must count calendar days; counting full 24-hour
    // periods could put a discharge on an edge into the class before. The update has to come
    // before the procedure that reads it.
    SharedConnection().execute(db::HandWritten(QStringLiteral("update Billing..tbZevaMaster set DcrDate = '%1' where IDNum = '%2'")
                                   .arg(dcr.toString(QStringLiteral("yyyy-MM-dd 10:30:00")), idNum)));
    SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_Zeva_RepConsolidatedPatientsAR"), {hospNum}));
    // The procedure leaves its result in a report table, from which the class of this one account
    // is read.
    QCOMPARE(scalar(m_file, QStringLiteral("select Bucket from Billing..tbZevaRepConsolidatedAR where IDNum = '%1'").arg(idNum))
                 .toInt(),
             number);
}

void TestModAR::accountChecks()
{
    db::Connection &c = SharedConnection();
    const QString adm = scalar(m_file, QStringLiteral("select top 1 IDNum from Patient_Data..tbPatient order by IDNum")).toString();
    const QString opd = scalar(m_file, QStringLiteral("select top 1 IDNum from Patient_Data..tbOutPatient order by IDNum")).toString();

    // One check: setup is SQL run beforehand, with %A standing for the admission and %O for the
    // out-patient visit, and may be empty; what is the text shown when the check fails.
    struct Case {
        const char *setup;
        std::function<bool()> check;
        bool expected;
        const char *what;
    };
    // The cases run in order on one database copy, so each setup stays in force for those after
    // it. The flag set in the first case is what the second one clears.
    const QList<Case> cases = {
        {"update Patient_Data..tbPatient set isMultiple = 1 where IDNum = '%A'", [&] { return IsMultipleAccount(adm); }, true, "flagged admission"},
        {"update Patient_Data..tbPatient set isMultiple = NULL where IDNum = '%A'", [&] { return IsMultipleAccount(adm); }, false, "NULL flag"},
        {"update Patient_Data..tbOutPatient set isMultiple = 1 where IDNum = '%O'", [&] { return IsMultipleAccount(opd); }, true, "flagged visit"},
        {"", [&] { return IsMultipleAccount(QStringLiteral("99999999")); }, false, "not on file"},
        {"update Build_File..tbCoCompany set Status = 'A' where AccountNum = 'PERSONAL'", [] { return IsAccountActive(QStringLiteral("PERSONAL")); }, true, "active"},
        {"update Build_File..tbCoCompany set Status = 'a' where AccountNum = 'PERSONAL'", [] { return IsAccountActive(QStringLiteral("PERSONAL")); }, false, "lower-case status"},
        {"update Build_File..tbCoCompany set Status = NULL where AccountNum = 'PERSONAL'", [] { return IsAccountActive(QStringLiteral("PERSONAL")); }, false, "NULL status"},
        {"", [] { return IsAccountActive(QStringLiteral("NO SUCH")); }, false, "unknown company"},
        {"", [&] { return IsInvoiced(adm, QStringLiteral("NO SUCH")); }, false, "no invoice"},
        {"", [&] { return HasPendingRequests(QStringLiteral("99999999")); }, false, "no requests"},
        {"insert into Billing..tbBillDepartmentRequest (IDNum, RevenueID, ItemID, Status) values ('%A', 'LB', 'LB001', 'P')",
         [&] { return HasPendingRequests(adm); }, true, "a pending request"},
    };
    for (const Case &k : cases) {
        // Looks at the first character, so a case with an empty setup sends nothing.
        if (*k.setup)
            c.execute(db::HandWritten(QString::fromLatin1(k.setup).replace(QLatin1String("%A"), adm).replace(QLatin1String("%O"), opd)));
        QVERIFY2(k.check() == k.expected, k.what);
    }

    // An invoiced visit and account from the demo's invoices.
    const QString invoiced = scalar(m_file, QStringLiteral("select top 1 d.IDNum from Billing..tbZevaInvoiceDetail d "
                                                            "join Billing..tbZevaInvoiceMaster m on m.InvoiceNumber = d.InvoiceNumber "
                                                            "where isnull(m.Status, '') <> 'C'")).toString();
    // The account is taken from an invoice of the same visit, so the pair really belongs together.
    // The isnull keeps invoices without a status, which a plain comparison with NULL would drop.
    const QString account = scalar(m_file, QStringLiteral("select top 1 m.AccountNum from Billing..tbZevaInvoiceDetail d "
                                                           "join Billing..tbZevaInvoiceMaster m on m.InvoiceNumber = d.InvoiceNumber "
                                                           "where d.IDNum = '%1' and isnull(m.Status, '') <> 'C'").arg(invoiced)).toString();
    // Makes sure the demo data has such an invoice; with an empty number the check below would
    // fail for the wrong reason.
    QVERIFY(!invoiced.isEmpty());
    QVERIFY(IsInvoiced(invoiced, account));
    QCOMPARE(lastSent(), QStringLiteral("Select Billing.dbo.fnGetInvoiceNum( '%1','%2') as InvoiceNum").arg(invoiced, account));
    // Keys are sent as given, quotes doubled.
    QVERIFY(!IsAccountActive(QStringLiteral("O'HARA")));
    QCOMPARE(lastSent(), QStringLiteral("Billing..sp_Zeva_GetAccountName 'O''HARA'"));
}

void TestModAR::selectedRow()
{
    // The values are taken by position: hospital number at 0, admission at 1, discharge date at 6
    // and account at 8. The discharge date is only blanks here, which means not discharged.
    const QStringList row = {"00012345", "24000017", "CRUZ", "ANA", "B", "06/01/2024", "  ", "06/02/2024", "PERSONAL"};
    // Set to true beforehand, so the false below shows that the copy resets it and nothing lingers
    // from an earlier selection.
    SelectedIsDischarged = true;
    QVERIFY(CopySelectedPatientRow(row));
    QCOMPARE(SelectedHospNum, QStringLiteral("00012345"));
    QCOMPARE(SelectedIDNum, QStringLiteral("24000017"));
    QCOMPARE(SelectedAccountNum, QStringLiteral("PERSONAL"));
    QVERIFY(!SelectedIsDischarged);
    QCOMPARE(SelectedDischargeDate, QString());
    QStringList discharged = row;
    // A date with single digits and a time is brought to the form MM/dd/yyyy: 6/3/2024 becomes
    // 06/03/2024 and the time is dropped.
    discharged[6] = QStringLiteral("6/3/2024 10:15:00 AM");
    QVERIFY(CopySelectedPatientRow(discharged));
    QVERIFY(SelectedIsDischarged);
    QCOMPARE(SelectedDischargeDate, QStringLiteral("06/03/2024"));
    // Eight cells leave out the account at index 8. The row is refused and the earlier selection
    // is cleared, so no caller goes on with the previous patient.
    QVERIFY(!CopySelectedPatientRow(row.mid(0, 8)));
    QCOMPARE(SelectedHospNum, QString());
}

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestModAR)
#include "test_modar.moc"
