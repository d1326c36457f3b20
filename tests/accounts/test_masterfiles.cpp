// The master-file windows driven by their controls on a small fresh
// database: co-makers, companies, collectors and section heads, the
// collection head, the master details, the profile and the company list.
#include "accounts/AccountsForms.h"
#include "accounts/MasterFileCommon.h"
#include "accounts/frmARInfo.h"
#include "accounts/frmCoMakerEntry.h"
#include "accounts/frmCollectors.h"
#include "accounts/frmCompanyBF.h"
#include "accounts/frmPatientMasterFileInfo.h"
#include "accounts/frmPatientProfile.h"
#include "accounts/frmReports.h"
#include "accounts/frmSectionHeads.h"
#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ReportRunner.h"
#include "app/frmReportViewervbModal.h"
#include "lookup/search/frmMasterSearch.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/runtime/ProcCall.h"
#include "tests/support/TestLooks.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/report/Export.h"
#include "server/Server.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace forms;

namespace {

const char *const Fixture[] = {
    "insert into Billing..tbZevaCoMaker (code, LastName, FirstName, MiddleName, Barangay, ZipCode, TelNo, "
    "Relationship, EmployerName, EmployerAddress, EmployerTelNo) values ('000001', 'CRUZ', 'ANA', 'B', 'San Roque', "
    "'4200', '111', 'Sister', 'ACME', 'Makati', '222')",
    "insert into Billing..tbZevaCoMaker (code, LastName, FirstName, MiddleName, Barangay, ZipCode) values "
    "('000002', 'CRISOSTOMO', 'JUAN', '', 'Poblacion', '')",
    "insert into Billing..tbZevaCoMaker (code, LastName, FirstName, MiddleName, Barangay) values "
    "('000003', 'REYES', 'LEO', '', 'Centro')",
    "insert into Billing..tbZevaLastNumber (OBShareNum) select 0 where not exists (select 1 from Billing..tbZevaLastNumber)",
    "update Billing..tbZevaLastNumber set CoMakerNum = 2",
    "insert into Build_File..tbcoAddress (ZipCode, Town, Province) values ('4200', 'BATANGAS CITY', 'BATANGAS')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Housestreet, "
    "Barangay, TelNo, PatientStatus, SeqNum, CivilStatus) values ('0001', 'DELA CRUZ', 'JUAN', 'P', 'M', "
    "'1980-02-03', '5 Mabini St.', 'San Roque', '555', 'b', '0009', '2')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName) values ('0002', 'GARCIA', 'ANA')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, dcrdate) values ('1001', '0001', "
    "'2024-01-05', '2024-01-09')",
    "insert into Billing..tbZevaPromisory (IDNum, PnNumber, HospNum, CoMakerCode) values ('1001', 'PN1', '0001', "
    "'000001')",
    "insert into Build_File..tbCoBusinessClass (Code, Classification) values ('CORP', 'CORPORATION')",
    // The clerk signed in: the co-maker records who saved it.
    "insert into password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) values ('1004', 'LIM', "
    "'ROSA', '-')",
};

QStringList commands()
{
    QStringList out;
    for (const auto &e : SharedConnection().commandLog())
        out << e.sql;
    return out;
}

QStringList commandsLike(const QString &head)
{
    QStringList out;
    for (const QString &s : commands())
        if (s.startsWith(head, Qt::CaseInsensitive))
            out << s;
    return out;
}

QVariant scalar(const QString &sql)
{
    db::Recordset rs = testsupport::query(SharedConnection(), sql);
    return rs.eof() ? QVariant() : rs.value(0);
}

void typeInto(QWidget *w, const QString &text)
{
    w->setFocus();
    QTest::keyClicks(w, text);
}

} // namespace

class TestMasterFiles : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int count = 0;

private slots:
    void init();
    void cleanup();

    void coMakerOpensWithTheWholeList();
    void coMakerSearchAsYouType_data();
    void coMakerSearchAsYouType();
    void coMakerSelectionShowsRecordAndPatients();
    void coMakerAddNewAndSave();
    void coMakerSaveRefusals_data();
    void coMakerSaveRefusals();
    void coMakerEditAndDelete();

    void companyIncrementalSearch_data();
    void companyIncrementalSearch();
    void companyKeyNavigation_data();
    void companyKeyNavigation();
    void companyListKeys();

    void collectorsAndSectionHeads_data();
    void collectorsAndSectionHeads();
    void collectorsRequireCodeAndName_data();
    void collectorsRequireCodeAndName();

    void collectionHead();

    void masterFileInfoLoadAndSave();
    void masterFileInfoOpenedByName();
    void masterFileInfoRefusals_data();
    void masterFileInfoRefusals();

    void profileNewNeedsHospitalNumber();
    void profileEditSavesLinkedNumber();
    void profileDuplicateHospitalNumber();
    void profileBirthDateLeaving_data();
    void profileBirthDateLeaving();
    void profileKeepsToItsPatient_data();
    void profileKeepsToItsPatient();

    void companyListReport_data();
    void companyListReport();
};

void TestMasterFiles::init()
{
    resetForms();
    components::releaseAll();
    registerMasterFileForms();
    const QString file = dir.filePath(QStringLiteral("m%1.db").arg(++count));
    {
        auto session = srv::Session::open(file);
        for (const char *sql : Fixture) {
            try {
                session->execute(QString::fromLatin1(sql));
            } catch (...) {
                // the dummy line only proves a failed fixture line is harmless
            }
        }
        for (int i = 1; i <= 30; ++i)
            session->execute(QStringLiteral("insert into Build_File..tbCoCompany (AccountNum, Company, Class, Status, "
                                            "Phone) values ('%1', '%2 COMPANY', 'CORP', '%3', '%4')")
                                 .arg(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')))
                                 .arg(QString(QChar('A' + (i - 1) / 2)) + QString(QChar('A' + i % 3)))
                                 .arg(i % 4 == 0 ? QStringLiteral("I") : QStringLiteral(" a "))
                                 .arg(1000 + i));
    }
    SharedConnectionPtr() = db::Connection::open(file);
    Admission = std::make_shared<clsAdmission>(SharedConnectionPtr());
    CodeSearch = std::make_shared<clsCodeSearch>();
    CodeSearch->Connection = SharedConnectionPtr();
    EmployeeCode = QStringLiteral("1004");
    CurDate = QStringLiteral("3/15/2025 10:00:00 AM");
    Company = QStringLiteral("San Anselmo Medical Center");
    Address1 = QStringLiteral("1 Rizal St., Batangas");
}

void TestMasterFiles::cleanup()
{
    resetForms();
    Admission.reset();
    CodeSearch.reset();
    SharedConnectionPtr().reset();
}

// --- co-makers ---------------------------------------------------------------

void TestMasterFiles::coMakerOpensWithTheWholeList()
{
    auto &f = get<frmCoMakerEntry>();
    f.load();
    FlexGrid *g = f.mshFileValue;
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(g->TextMatrix(0, 0).trimmed(), QStringLiteral("CODE"));
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("CRISOSTOMO"));
    QCOMPARE(commandsLike("Billing..sp_Zeva_Load_CoMakers"), QStringList{"Billing..sp_Zeva_Load_CoMakers ''"});
    QVERIFY(!Enabled(f.cmdFileValue(3)));
    QVERIFY(!Enabled(f.cmdFileValue(4)));
    QVERIFY(f.mshFlexPx->TextMatrix(1, 0).isEmpty());
}

void TestMasterFiles::coMakerSearchAsYouType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("prefix, key by key") << "cr" << QStringList{"'C'", "'CR'"}
                                        << QStringList{"000002", "000001"};
    QTest::newRow("code") << "000003" << QStringList{"'0'", "'00'", "'000'", "'0000'", "'00000'", "'000003'"}
                          << QStringList{"000003"};
    QTest::newRow("apostrophe becomes a back-tick") << "R'" << QStringList{"'R'", "'R`'"} << QStringList{};
    QTest::newRow("no match empties the list") << "CX" << QStringList{"'C'", "'CX'"} << QStringList{};
}

void TestMasterFiles::coMakerSearchAsYouType()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, codes);
    auto &f = get<frmCoMakerEntry>();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    // a co-maker with patients is selected first, so stale rows would show
    f.mshFileValue->setRow(2);
    f.mshFileValue->setFocus();
    emit f.mshFileValue->Click();
    QVERIFY(f.mshFlexPx->Rows() >= 2);
    SharedConnection().clearCommandLog();
    typeInto(f.txtFileValue(0), typed);
    QStringList expected;
    for (const QString &s : sent)
        expected << QStringLiteral("Billing..sp_Zeva_Load_CoMakers ") + s;
    QCOMPARE(commandsLike("Billing..sp_Zeva_Load_CoMakers"), expected);
    FlexGrid *g = f.mshFileValue;
    QStringList shown;
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 0).isEmpty())
            shown << g->TextMatrix(r, 0);
    QCOMPARE(shown, codes);
    if (codes.isEmpty())
        QVERIFY(f.mshFlexPx->TextMatrix(1, 0).isEmpty());
    f.unload();
}

void TestMasterFiles::coMakerSelectionShowsRecordAndPatients()
{
    auto &f = get<frmCoMakerEntry>();
    f.load();
    FlexGrid *g = f.mshFileValue;
    g->setRow(2); // CRUZ, with one patient
    emit g->Click();
    QCOMPARE(Text(f.txtFileValue(2)), QStringLiteral("000001"));
    QCOMPARE(Text(f.txtFileValue(3)), QStringLiteral("CRUZ"));
    QCOMPARE(Text(f.txtFileValue(7)), QStringLiteral("4200"));
    QCOMPARE(Text(f.txtFileValue(1)), QStringLiteral("BATANGAS CITY, BATANGAS"));
    QCOMPARE(Text(f.txtFileValue(12)), QStringLiteral("222"));
    FlexGrid *px = f.mshFlexPx;
    QCOMPARE(px->Rows(), 2);
    QCOMPARE(px->TextMatrix(1, 0), QStringLiteral("1001"));
    QCOMPARE(px->TextMatrix(1, 1), QStringLiteral("DELA CRUZ, JUAN P"));
    QCOMPARE(px->TextMatrix(1, 4), QStringLiteral("01/05/2024"));
    QCOMPARE(px->TextMatrix(1, 5), QStringLiteral("01/09/2024"));
    QVERIFY(Enabled(f.cmdFileValue(3)));
    QVERIFY(Enabled(f.cmdFileValue(4)));
    // a co-maker without patients shows none
    g->setRow(1);
    emit g->Click();
    QCOMPARE(Text(f.txtFileValue(2)), QStringLiteral("000002"));
    QVERIFY(px->TextMatrix(1, 0).isEmpty());
}

void TestMasterFiles::coMakerAddNewAndSave()
{
    ScriptedUi ui;
    auto &f = get<frmCoMakerEntry>();
    f.load();
    f.cmdFileValue(2)->click();
    QCOMPARE(Text(f.txtFileValue(2)), QStringLiteral("NEW"));
    QVERIFY(!Enabled(f.cmdFileValue(2)));
    QVERIFY(!Enabled(f.cmdFileValue(3))); // "NEW" is no co-maker to delete
    QVERIFY(Enabled(f.cmdFileValue(4)));
    setText(f.txtFileValue(3), QStringLiteral("LIM"));
    setText(f.txtFileValue(4), QStringLiteral("ROSA"));
    setText(f.txtFileValue(6), QStringLiteral("Centro"));
    setText(f.txtFileValue(10), QStringLiteral("O'Neil Corp"));
    SharedConnection().clearCommandLog();
    ui.answer(Answer::Yes);
    f.cmdFileValue(4)->click();
    QCOMPARE(ui.texts(), (QStringList{"Are you sure you want to save this data?", "Data succesfully saved."}));
    QCOMPARE(commandsLike("Billing..sp_Zeva_Save_CoMaker"),
             QStringList{"Billing..sp_Zeva_Save_CoMaker 'NEW','LIM','ROSA','','Centro','','','1004','','O''Neil Corp','',''"});
    QCOMPARE(scalar("select EmployerName from Billing..tbZevaCoMaker where code = '000004'").toString(),
             QStringLiteral("O'Neil Corp")); // 000003 is taken: the counter skips it
    QVERIFY(!Enabled(f.cmdFileValue(4)));
    QVERIFY(Enabled(f.cmdFileValue(2)));
    QCOMPARE(f.mshFileValue->Rows(), 5);
}

void TestMasterFiles::coMakerSaveRefusals_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::newRow("no last name") << "" << "ROSA" << "X" << "Please Enter Last Name and First Name." << 3;
    QTest::newRow("no first name") << "LIM" << "" << "X" << "Please Enter Last Name and First Name." << 3;
    QTest::newRow("no street") << "LIM" << "ROSA" << "" << "Please Enter Street and Barangay." << 6;
    QTest::newRow("answered No") << "LIM" << "ROSA" << "X" << "Are you sure you want to save this data?" << 3;
}

void TestMasterFiles::coMakerSaveRefusals()
{
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, street);
    QFETCH(QString, message);
    QFETCH(int, focus);
    ScriptedUi ui;
    ui.answer(Answer::No);
    auto &f = get<frmCoMakerEntry>();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    f.cmdFileValue(2)->click();
    setText(f.txtFileValue(3), last);
    setText(f.txtFileValue(4), first);
    setText(f.txtFileValue(6), street);
    SharedConnection().clearCommandLog();
    f.cmdFileValue(4)->click();
    QCOMPARE(ui.texts(), QStringList{message});
    QVERIFY(commandsLike("Billing..sp_Zeva_Save_CoMaker").isEmpty());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtFileValue(focus)));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    f.unload();
}

void TestMasterFiles::coMakerEditAndDelete()
{
    ScriptedUi ui;
    auto &f = get<frmCoMakerEntry>();
    f.load();
    FlexGrid *g = f.mshFileValue;
    g->setRow(3); // REYES, no notes
    emit g->Click();
    setText(f.txtFileValue(8), QStringLiteral("999"));
    ui.answer(Answer::Yes);
    f.cmdFileValue(4)->click();
    QCOMPARE(scalar("select TelNo from Billing..tbZevaCoMaker where code = '000003'").toString(), QStringLiteral("999"));
    g->setRow(3);
    emit g->Click();
    ui.answer(Answer::Yes);
    f.cmdFileValue(3)->click();
    QCOMPARE(ui.last().text, QStringLiteral("Co-Maker was successfully deleted"));
    QVERIFY(scalar("select code from Billing..tbZevaCoMaker where code = '000003'").isNull());
    QCOMPARE(Text(f.txtFileValue(2)), QStringLiteral("NEW"));
    QVERIFY(!Enabled(f.cmdFileValue(3)));
    // A co-maker who signed notes stays, and the user is told why.
    g->setRow(2);
    emit g->Click();
    ui.answer(Answer::Yes);
    f.cmdFileValue(3)->click();
    QVERIFY(ui.last().text.contains(QStringLiteral("cannot be deleted")));
    QVERIFY(!scalar("select code from Billing..tbZevaCoMaker where code = '000001'").isNull());
}

// --- companies ---------------------------------------------------------------
// Names: row r (1-based, sorted) of the 30 companies; codes C001..C030.

namespace {

frmCompanyBF &openCompanies()
{
    auto &f = get<frmCompanyBF>();
    f.show();
    [&] { QVERIFY(QTest::qWaitForWindowActive(f.window())); }();
    return f;
}

QString rowName(frmCompanyBF &f, int r)
{
    return f.Grid1->TextMatrix(r, 1);
}

} // namespace

void TestMasterFiles::companyIncrementalSearch_data()
{
    QTest::addColumn<bool>("byCode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code"); // the record shown afterwards; "" = none
    QTest::newRow("name prefix, lower case") << false << "cc" << "C005";
    QTest::newRow("name with blank") << false << "bb c" << "C004";
    QTest::newRow("exact code") << true << "c013" << "C013";
    QTest::newRow("code prefix is not enough") << true << "c01" << "C001";
    QTest::newRow("dropped characters") << false << "#*" << "C001";
    QTest::newRow("leading comma dropped") << false << ",ba" << "C003";
}

void TestMasterFiles::companyIncrementalSearch()
{
    QFETCH(bool, byCode);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    auto &f = openCompanies();
    QCOMPARE(f.Grid1->Rows(), 31);
    QCOMPARE(Caption(f.lblRecordNum), QStringLiteral("[1]  out of  [30]"));
    setValue(f.ChkCode, byCode ? 1 : 0);
    typeInto(f.txtSearch, typed);
    QCOMPARE(Text(f.txtAccountNum), code);
    QCOMPARE(f.Grid1->TextMatrix(f.Grid1->Row(), 2), code);
    QCOMPARE(Value(f.chkActive), code == QLatin1String("C004") ? 0 : 1);
    f.unload();
}

void TestMasterFiles::companyKeyNavigation_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::newRow("page up from 13") << 13 << int(Qt::Key_PageUp) << 1;
    QTest::newRow("page up from 14") << 14 << int(Qt::Key_PageUp) << 3;
    QTest::newRow("page down from 8") << 8 << int(Qt::Key_PageDown) << 19;
    QTest::newRow("page down from 19") << 19 << int(Qt::Key_PageDown) << 30;
    QTest::newRow("up from 2") << 2 << int(Qt::Key_Up) << 1;
    QTest::newRow("down on the last row") << 30 << int(Qt::Key_Down) << 30;
    QTest::newRow("down") << 5 << int(Qt::Key_Down) << 6;
}

void TestMasterFiles::companyKeyNavigation()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, row);
    auto &f = openCompanies();
    f.Grid1->setRow(start);
    f.txtSearch->setFocus();
    QTest::keyClick(static_cast<QWidget *>(f.txtSearch), Qt::Key(key));
    QCOMPARE(f.Grid1->Row(), row);
    QCOMPARE(Caption(f.lblRecordNum), QStringLiteral("[%1]  out of  [30]").arg(row));
    QCOMPARE(Text(f.txtAccountNum), f.Grid1->TextMatrix(row, 2));
    QCOMPARE(Value(f.chkActive), f.Grid1->TextMatrix(row, 4) == QLatin1String("I") ? 0 : 1);
    f.unload();
}

void TestMasterFiles::companyListKeys()
{
    auto &f = openCompanies();
    QWidget *grid = f.Grid1;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End);
    QCOMPARE(f.Grid1->Row(), 30);
    QCOMPARE(Text(f.txtAccountNum), f.Grid1->TextMatrix(30, 2));
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(f.Grid1->Row(), 1);
    QTest::keyClick(grid, Qt::Key_E);
    QVERIFY(rowName(f, f.Grid1->Row()).startsWith(QLatin1Char('E')));
    QVERIFY(!rowName(f, f.Grid1->Row() - 1).startsWith(QLatin1Char('E')));
    const int atE = f.Grid1->Row();
    QTest::keyClick(grid, Qt::Key_B, Qt::ShiftModifier);
    QCOMPARE(f.Grid1->Row(), atE);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(Text(f.txtAccountNum), f.Grid1->TextMatrix(atE + 1, 2));
    // The record panel takes no input.
    QVERIFY(!f.txtCompany->isEnabled());
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!f.isLoaded());
}

// --- collectors and section heads --------------------------------------------

void TestMasterFiles::collectorsAndSectionHeads_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("check");
    QTest::newRow("collectors") << "frmCollectors" << "Billing..sp_ZEVA_UpdateCollectors"
                                << "select CollectorName + '|' + ShortName + '|' + Status from Billing..tbCashCollector where CollectorID = 'K1'";
    QTest::newRow("section heads") << "frmSectionHeads" << "Billing..sp_ZEVA_UpdateSectionHeads"
                                   << "select Name + '|' + Title + '|' + Status from Build_File..tbCoSectionHead where code = 'K1'";
}

void TestMasterFiles::collectorsAndSectionHeads()
{
    QFETCH(QString, window);
    QFETCH(QString, save);
    QFETCH(QString, check);
    ScriptedUi ui;
    auto &f = static_cast<SectionHeadsDesign &>(*form(window));
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    typeInto(f.txtCode, QStringLiteral("k1"));
    typeInto(f.txtName, QStringLiteral("pedro"));
    typeInto(f.txtTitle, QStringLiteral("ped's"));
    setValue(f.chkStatus, 1);
    f.cmdSave->click();
    QCOMPARE(commandsLike(save), QStringList{save + " 'K1', 'PEDRO', 'PEDS', 'Y'"});
    QCOMPARE(scalar(check).toString(), QStringLiteral("PEDRO|PEDS|Y"));
    QCOMPARE(ui.last().text, QStringLiteral("Data successfully saved!"));
    QCOMPARE(f.grdSection->Rows(), 2);
    // Edit from the list; the code is locked.
    f.grdSection->setRow(1);
    emit f.grdSection->DblClick();
    QCOMPARE(Text(f.txtName), QStringLiteral("PEDRO"));
    QVERIFY(!Enabled(f.txtCode));
    setText(f.txtName, QStringLiteral("PEDRO II"));
    setValue(f.chkStatus, 0);
    f.cmdSave->click();
    QCOMPARE(scalar(check).toString(), QStringLiteral("PEDRO II|PEDS|N"));
    QVERIFY(Enabled(f.txtCode));
    QVERIFY(Text(f.txtCode).isEmpty());
    // A new record under a code on file is refused at the field.
    typeInto(f.txtCode, QStringLiteral("K1"));
    QTest::keyClick(static_cast<QWidget *>(f.txtCode), Qt::Key_Tab);
    QCOMPARE(ui.last().text, QStringLiteral("Code already exists!\nPlease use another code"));
    QVERIFY(Text(f.txtCode).isEmpty());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtCode));
    f.unload();
}

void TestMasterFiles::collectorsRequireCodeAndName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("collector without code") << "frmCollectors" << "" << "ANA" << "Please enter the code.";
    QTest::newRow("collector without name") << "frmCollectors" << "K2" << "  " << "Please enter the name.";
    QTest::newRow("section head without code") << "frmSectionHeads" << " " << "ANA" << "Please enter the code.";
}

void TestMasterFiles::collectorsRequireCodeAndName()
{
    QFETCH(QString, window);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    ScriptedUi ui;
    auto &f = static_cast<SectionHeadsDesign &>(*form(window));
    f.load();
    setText(f.txtCode, code);
    setText(f.txtName, name);
    SharedConnection().clearCommandLog();
    f.cmdSave->click();
    QCOMPARE(ui.texts(), QStringList{message});
    QCOMPARE(commands().size(), 0);
    // and the server refuses the same
    QVERIFY_THROWS_EXCEPTION(db::Error, SharedConnection().execute(ProcCall(
                                            QStringLiteral("Billing..sp_ZEVA_UpdateCollectors"),
                                            {code, name, QString(), QStringLiteral("Y")})));
}

// --- collection head ----------------------------------------------------------

void TestMasterFiles::collectionHead()
{
    ScriptedUi ui;
    SharedConnection().execute("delete from Billing..tbZevaInfo");
    auto &f = get<frmARInfo>();
    f.load(); // no head stored: empty fields
    QCOMPARE(Text(f.txtHead), QString());
    QCOMPARE(Text(f.txtTitle), QString());
    setText(f.txtHead, QStringLiteral("  Maria dela Paz "));
    setText(f.txtTitle, QStringLiteral(" Credit Manager"));
    f.cmdOptions(0)->click();
    QCOMPARE(commandsLike("Billing..sp_ZEVA_UpdateZEVAInfo"),
             QStringList{"Billing..sp_ZEVA_UpdateZEVAInfo 'Maria dela Paz', 'Credit Manager'"});
    QCOMPARE(ui.texts(), QStringList{"Data Successfully Save!"});
    QVERIFY(!f.isLoaded());
    auto &again = get<frmARInfo>();
    again.load();
    QCOMPARE(Text(again.txtHead), QStringLiteral("Maria dela Paz"));
    QCOMPARE(Text(again.txtTitle), QStringLiteral("Credit Manager"));
}

// --- master-file details -----------------------------------------------------

void TestMasterFiles::masterFileInfoLoadAndSave()
{
    ScriptedUi ui;
    ui.answer(Answer::Yes); // the stored lower-case b asks again
    auto &f = get<frmPatientMasterFileInfo>();
    f.InitializeParms(QStringLiteral("0001"));
    f.load();
    QCOMPARE(Text(f.txtStreet), QStringLiteral("5 Mabini St."));
    QCOMPARE(Text(f.txtBirthDate), QStringLiteral("02/03/1980"));
    QCOMPARE(Value(f.chkBlockListed), 1);
    QCOMPARE(Value(f.optMale), 1);
    QCOMPARE(Text(f.ctl<QLineEdit>("txtCivilStatus")), QStringLiteral("Married"));
    setText(f.txtBirthDate, QStringLiteral("1/2/1990"));
    setText(f.ctl<QLineEdit>("txtContactRelation"), QStringLiteral("Aunt's"));
    f.cmdSave->click();
    QCOMPARE(ui.texts(), (QStringList{"This patient was marked as BLOCKLISTED.\nIs this correct?", "Record was updated."}));
    QCOMPARE(commandsLike("Patient_Data..sp_Zeva_Update_Master_File_Info"),
             QStringList{"Patient_Data..sp_Zeva_Update_Master_File_Info '0001','5 Mabini St.','San Roque','','555',"
                         "'01/02/1990','','','','B','','','','','','','','','','','','','','','','Aunt''s',''"});
    QCOMPARE(scalar("select PatientStatus + ContactRelation from Patient_Data..tbMaster where HospNum = '0001'").toString(),
             QStringLiteral("BAunt's"));
    QVERIFY(!f.isLoaded());
}

// The ledger's "Patient Information" opens the window by name, as a window
// of another part: both calls reach it, and it shows the patient asked for.
void TestMasterFiles::masterFileInfoOpenedByName()
{
    ModalScript modal;
    QString street;
    modal.on(QStringLiteral("frmPatientMasterFileInfo"), [&](Form &w) {
        street = Text(static_cast<frmPatientMasterFileInfo &>(w).txtStreet);
        w.unload();
    });
    Form *f = forms::form(QStringLiteral("frmPatientMasterFileInfo"));
    QVERIFY(f);
    QVERIFY(QMetaObject::invokeMethod(f, "InitializeParms", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("0001"))));
    QVERIFY(QMetaObject::invokeMethod(f, "LoadForm", Qt::DirectConnection));
    QCOMPARE(street, QStringLiteral("5 Mabini St."));
}

void TestMasterFiles::masterFileInfoRefusals_data()
{
    QTest::addColumn<QString>("hosp");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<bool>("blocklist");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("invalid date") << "0002" << "31/31/1990" << false << QStringList{"Birth date is invalid."};
    QTest::newRow("blocklisting answered with the default No")
        << "0002" << "" << true << QStringList{"This patient was marked as BLOCKLISTED.\nIs this correct?"};
    QTest::newRow("no master record") << "9999" << "" << false
                                      << QStringList{"Patient_Data..sp_Zeva_Update_Master_File_Info: hospital number "
                                                     "'9999' has no master record"};
}

void TestMasterFiles::masterFileInfoRefusals()
{
    QFETCH(QString, hosp);
    QFETCH(QString, birth);
    QFETCH(bool, blocklist);
    QFETCH(QStringList, messages);
    ScriptedUi ui;
    auto &f = get<frmPatientMasterFileInfo>();
    f.InitializeParms(hosp);
    f.load();
    setText(f.txtBirthDate, birth);
    setValue(f.chkBlockListed, blocklist ? 1 : 0);
    f.cmdSave->click();
    QCOMPARE(ui.texts(), messages);
    QVERIFY(f.isLoaded());
    QCOMPARE(scalar("select count(*) from Patient_Data..tbMaster where (HospNum = '0002' and PatientStatus = 'B') or HospNum = '9999'").toInt(), 0);
}

// --- profile -----------------------------------------------------------------

void TestMasterFiles::profileNewNeedsHospitalNumber()
{
    ScriptedUi ui;
    auto &f = get<frmPatientProfile>();
    f.HospNum.clear();
    f.load();
    QVERIFY(Enabled(f.txtHospNum));
    setText(f.txtPatientName(0), QStringLiteral("LIM"));
    setText(f.txtPatientName(1), QStringLiteral("ROSA"));
    setText(f.txtAddress(0), QStringLiteral("Centro"));
    setText(f.txtBirthDate, QStringLiteral("03/15/2025")); // the server's date passes
    setText(f.txtLinkNum, QStringLiteral("0001"));
    const int before = scalar("select count(*) from Patient_Data..tbMaster").toInt();
    f.optOptions(0)->click();
    QCOMPARE(ui.texts(), QStringList{"Please enter the hospital number!"});
    QCOMPARE(scalar("select count(*) from Patient_Data..tbMaster").toInt(), before);
    setText(f.txtHospNum, QStringLiteral(" 0077 "));
    f.cboCivilStatus->setCurrentIndex(2);
    f.optOptions(0)->click();
    QCOMPARE(ui.last().text, QStringLiteral("Patient/Company profile was successfully saved!"));
    QCOMPARE(scalar("select LastName + '|' + AccountNum + '|' + SeqNum + '|' + CivilStatus from "
                    "Patient_Data..tbMaster where HospNum = '0077'")
                 .toString(),
             QStringLiteral("LIM|0077|0001|2"));
}

void TestMasterFiles::profileEditSavesLinkedNumber()
{
    ScriptedUi ui;
    auto &f = get<frmPatientProfile>();
    f.HospNum = QStringLiteral("0001");
    f.load();
    QVERIFY(!Enabled(f.txtHospNum));
    QCOMPARE(Text(f.txtPatientName(0)), QStringLiteral("DELA CRUZ"));
    QCOMPARE(Text(f.txtLinkNum), QStringLiteral("0009"));
    QCOMPARE(Text(f.txtBirthDate), QStringLiteral("02/03/1980"));
    setText(f.txtLinkNum, QStringLiteral("0002"));
    setText(f.txtPatientName(2), QStringLiteral("Q"));
    f.optOptions(0)->click();
    QCOMPARE(ui.texts(), QStringList{"Patient/Company profile was successfully saved!"});
    QCOMPARE(scalar("select MiddleName + SeqNum from Patient_Data..tbMaster where HospNum = '0001'").toString(),
             QStringLiteral("Q0002"));
    // the update and the linked number are sent in one transaction
    const QStringList sent = commands();
    QVERIFY(sent.indexOf(QRegularExpression("^Update Patient_Data..tbMaster Set SeqNum.*")) > 0);
}

void TestMasterFiles::profileDuplicateHospitalNumber()
{
    ScriptedUi ui;
    auto &f = get<frmPatientProfile>();
    f.HospNum.clear();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    ui.answer(Answer::Cancel);
    typeInto(f.txtHospNum, QStringLiteral("0002"));
    QTest::keyClick(static_cast<QWidget *>(f.txtHospNum), Qt::Key_Tab);
    QCOMPARE(ui.texts(), QStringList{"Hospital Number already exist in the masterfile.\nPlease type another Hosp. Number"});
    QVERIFY(Text(f.txtHospNum).isEmpty());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtHospNum));
    f.unload();
}

// Leaving the birth date by Tab: an empty box lets the clerk go on (Save
// still asks for the birthday); a date typed wrong or after the server's
// date (03/15/2025) keeps the focus with its message.
void TestMasterFiles::profileBirthDateLeaving_data()
{
    QTest::addColumn<QString>("typed"); // digits typed into the mask
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("empty, to fill the rest first") << "" << true << QStringList{};
    QTest::newRow("month 13") << "13011990" << false << QStringList{"Invalid Date!"};
    QTest::newRow("February 30") << "02301990" << false << QStringList{"Invalid Date!"};
    QTest::newRow("half a date") << "0101" << false << QStringList{"Invalid Date!"};
    QTest::newRow("the server's date") << "03152025" << true << QStringList{};
    QTest::newRow("the day after it") << "03162025" << false
                                      << QStringList{"The date of birth cannot be later than today."};
}

void TestMasterFiles::profileBirthDateLeaving()
{
    QFETCH(QString, typed);
    QFETCH(bool, leaves);
    QFETCH(QStringList, messages);
    ScriptedUi ui;
    auto &f = get<frmPatientProfile>();
    f.HospNum.clear();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    QLineEdit *birth = f.txtBirthDate;
    birth->setFocus();
    birth->setCursorPosition(0);
    QTest::keyClicks(birth, typed);
    QTest::keyClick(birth, Qt::Key_Tab);
    QCOMPARE(ui.texts(), messages);
    QCOMPARE(QApplication::focusWidget() != birth, leaves);
    if (typed.isEmpty()) {
        setText(f.txtHospNum, QStringLiteral("0077"));
        setText(f.txtPatientName(0), QStringLiteral("LIM"));
        setText(f.txtPatientName(1), QStringLiteral("ROSA"));
        setText(f.txtAddress(0), QStringLiteral("Centro"));
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Please enter the patient's birthday!"});
        QCOMPARE(scalar("select count(*) from Patient_Data..tbMaster where HospNum = '0077'").toInt(), 0);
    }
    f.unload();
}

// Patient A (0001, with town, province, age and civil status) is opened
// first; then patient B, new or on file, opened anew or picked in the same
// window, is saved. A's row is as it was; B's holds its own values and the
// edits, never A's.
void TestMasterFiles::profileKeepsToItsPatient_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("bRow"); // Town|Province|Age|CivilStatus|MiddleName of B after the save
    QTest::newRow("new patient") << "new" << "||0|1|Q";
    QTest::newRow("patient on file") << "open" << "||0||Q";
    QTest::newRow("picked in the same window") << "pick" << "||0||Q";
}

void TestMasterFiles::profileKeepsToItsPatient()
{
    QFETCH(QString, how);
    QFETCH(QString, bRow);
    ScriptedUi ui;
    SharedConnection().execute("update Patient_Data..tbMaster set Town = 'BATANGAS CITY', Province = 'BATANGAS', "
                                  "Age = 44, ZipCode = '4200' where HospNum = '0001'");
    const auto rowOf = [](const QString &hosp) {
        const QString where = QStringLiteral(" from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp);
        return scalar(QStringLiteral("select coalesce(Town, '') + '|' + coalesce(Province, '')") + where).toString()
            + QLatin1Char('|') + QString::number(scalar(QStringLiteral("select coalesce(Age, 0)") + where).toInt())
            + QLatin1Char('|')
            + scalar(QStringLiteral("select coalesce(CivilStatus, '') + '|' + coalesce(MiddleName, '')") + where)
                  .toString();
    };
    const QString aBefore = rowOf(QStringLiteral("0001"));
    QCOMPARE(aBefore, QStringLiteral("BATANGAS CITY|BATANGAS|44|2|P"));

    auto &f = get<frmPatientProfile>();
    f.HospNum = QStringLiteral("0001");
    f.load();
    QCOMPARE(Text(f.txtAddress(3)), QStringLiteral("BATANGAS CITY, BATANGAS"));
    QCOMPARE(f.cboCivilStatus->currentText(), QStringLiteral("Married"));
    QString b = QStringLiteral("0002");
    if (how == QLatin1String("pick")) {
        ModalScript modal;
        modal.on(QStringLiteral("frmMasterSearch"), [](Form &w) {
            static_cast<frmMasterSearch &>(w).HospNumber = QStringLiteral("0002");
            w.hide();
        });
        f.cmdBuild(4)->click();
        QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmMasterSearch")});
    } else {
        f.unload();
        f.HospNum = how == QLatin1String("new") ? QString() : b;
        f.load();
    }
    if (how == QLatin1String("new")) {
        b = QStringLiteral("0078");
        setText(f.txtHospNum, b);
        setText(f.txtPatientName(0), QStringLiteral("LIM"));
        setText(f.txtPatientName(1), QStringLiteral("ROSA"));
    }
    // B shows nothing of A.
    QCOMPARE(Text(f.txtAddress(3)), QString());
    QVERIFY(f.cboCivilStatus->currentText() != QLatin1String("Married"));
    setText(f.txtPatientName(2), QStringLiteral("Q"));
    setText(f.txtAddress(0), QStringLiteral("Centro"));
    setText(f.txtBirthDate, QStringLiteral("03/15/1990"));
    f.optOptions(0)->click();
    QCOMPARE(ui.last().text, QStringLiteral("Patient/Company profile was successfully saved!"));
    QCOMPARE(rowOf(QStringLiteral("0001")), aBefore);
    QCOMPARE(rowOf(b), bRow);
}

// --- company list report ------------------------------------------------------

void TestMasterFiles::companyListReport_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("companies");
    QTest::newRow("both") << "optAll" << "1" << 30;
    QTest::newRow("active") << "optActive" << "8" << 23;
    QTest::newRow("inactive") << "optInactive" << "9" << 7;
}

void TestMasterFiles::companyListReport()
{
    QFETCH(QString, option);
    QFETCH(QString, type);
    QFETCH(int, companies);
    ClientName = QStringLiteral("DEFAULT");
    ReportFolder = ClientReportFolder(ClientName);
    SetReportDataSource(nullptr);
    auto &f = get<frmReports>();
    f.WhatReport = QStringLiteral("company");
    f.load();
    QCOMPARE(f.caption(), QStringLiteral("company"));
    ModalScript modal;
    f.cmdPrint->click(); // only "COMPANY" prints
    QVERIFY(modal.shown().isEmpty());
    f.WhatReport = QStringLiteral("COMPANY");
    setValue(f.ctl<QRadioButton>(option), 1);
    QCOMPARE(f.GetReportType(), type);
    QByteArray csv;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
        csv = report::csvText(*static_cast<frmReportViewervbModal &>(w).CRViewer1->document());
        w.unload();
    });
    f.cmdPrint->click();
    QCOMPARE(modal.shown(), QStringList{"frmReportViewervbModal"});
    const QList<QByteArray> lines = csv.split('\n');
    QVERIFY(lines.first().startsWith("RH,SAN ANSELMO MEDICAL CENTER,"));
    QCOMPARE(csv.count("\nD,"), qsizetype(companies));
    QVERIFY(csv.contains(QStringLiteral("Companies: %1").arg(companies).toUtf8()));
}

QTEST_MAIN(TestMasterFiles)
#include "test_masterfiles.moc"
