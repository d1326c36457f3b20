// The patient's ledger driven by its controls on a small fixture.

#include "LedgerFixture.h"

#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "ledger/LedgerForms.h"
#include "ledger/frmCertification.h"
#include "ledger/frmPatientsLedger.h"
#include "platform/forms/Controls.h"
#include "tests/support/LastReport.h"
#include "tests/support/Testing.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/report/Value.h"
#include "tests/support/WindowCase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using testsupport::LastReport;
using testsupport::LastReportDocument;

using namespace forms;
using namespace ledgerfixture;

namespace {

// Commands sent since the last clear that contain TEXT.
QStringList sent(Database &d, const QString &text)
{
    // Case is ignored and TEXT may stand anywhere in the command, so part of a procedure name is
    // enough. Opening a ledger sends commands of its own; a test that wants to see just what a
    // click sends clears the list after opening.
    QStringList out;
    for (const QString &c : d.commands())
        if (c.contains(text, Qt::CaseInsensitive))
            out << c;
    return out;
}

} // namespace

// Each test opens the real ledger window on the fixture, presses its controls and checks three
// things: the texts in the window, the commands sent to the database and the rows left behind.
// Windows the ledger opens modally are handled by a ModalScript, message boxes by a ScriptedUi,
// and windows of other areas by a Recorder. All three have to be in place before the click,
// because the click does not return until those windows are closed. Buttons are addressed by their
// index in cmdOptions, 0 to 18.
class TestLedger : public QObject {
    Q_OBJECT

    Database m_db;

    // Opens the ledger for a visit (a first activation runs the load) and
    // leaves it open; the caller's script closes it.
    frmPatientsLedger &openLedger(const QString &hosp, const QString &adm, const QString &account = QString())
    {
        auto &f = get<frmPatientsLedger>();
        // The values are set as properties by name, as a caller that does not know the class would
        // do it. They have to be there before show(), since the first activation loads the visit
        // from them.
        f.setProperty("HospNum", hosp);
        f.setProperty("AdmissionNumber", adm);
        f.setProperty("AccountNum", account);
        f.show();
        return f;
    }

    // The parameters of the open report.
    static QStringList reportParams()
    {
        QStringList out;
        // With no report open the list is empty, so a test that expected one fails on the
        // comparison instead of on a null pointer.
        if (!LastReport())
            return out;
        for (int i = 0; i < LastReport()->parameterCount(); ++i)
            out << LastReport()->parameterValue(i).toString();
        return out;
    }

private slots:
    // Runs once, before the first test: windows are looked up by name, and the names are known
    // only after this.
    void initTestCase() { registerLedgerForms(); }

    // The global AccountStatus outlives the windows, so it is emptied before each test; otherwise
    // a status from one admission could be seen by the next test.
    void init()
    {
        ::AccountStatus.clear();
        testsupport::startWindowCase(m_db, QString());
    }

    // Runs after a failed test too, so a test that stops halfway with its ledger open still gets
    // its closing step.
    void cleanup() { testsupport::endWindowCase(); }

    // --- the load -----------------------------------------------------------------

    void registeredByName()
    {
        // The cast gives null when the name is unknown or stands for another class, so this checks
        // the registration and the type together.
        QVERIFY(qobject_cast<frmPatientsLedger *>(forms::form(QStringLiteral("frmPatientsLedger"))));
        QVERIFY(qobject_cast<frmCertification *>(forms::form(QStringLiteral("frmCertification"))));
    }

    // The search list opens the ledger by name, setting the three values in
    // order, and shows it modally.
    void openedByNameAsTheSearchListDoes()
    {
        ModalScript modal;
        QString total;
        // showModal() returns only when the window has closed, so the handler has to copy the
        // total and then unload the window. Without the unload the test would hang here.
        modal.on(QStringLiteral("frmPatientsLedger"), [&](Form &w) {
            total = Text(static_cast<frmPatientsLedger &>(w).txtTotalBill);
            w.unload();
        });
        Form *ledger = forms::form(QStringLiteral("frmPatientsLedger"));
        ledger->setProperty("HospNum", QStringLiteral("2001"));
        ledger->setProperty("AdmissionNumber", QStringLiteral("300001"));
        ledger->setProperty("AccountNum", QStringLiteral("C001"));
        ledger->showModal();
        QCOMPARE(total, QStringLiteral("8,000.00"));
        // The account is still readable after the window was unloaded.
        QCOMPARE(get<frmPatientsLedger>().AccountNum, QStringLiteral("C001"));
    }

    // The bill is read on activation, not by load(). Code may therefore load the window and set it
    // up without a command reaching the database.
    void loadingWithoutShowingChangesNothing()
    {
        auto &f = get<frmPatientsLedger>();
        f.HospNum = QStringLiteral("2001");
        f.AdmissionNumber = QStringLiteral("300001");
        f.load();
        QVERIFY(f.isLoaded());
        QCOMPARE(Text(f.txtTotalBill), QString());
        QVERIFY(m_db.commands().isEmpty());
    }

    // The address the letters and notes print: a part the patient record
    // lacks leaves neither a double blank nor a lone comma behind.
    void addressWithoutSomeParts_data()
    {
        // The parts are street, barangay, town, province and zip code, joined by single blanks.
        // The comma belongs between town and province and appears only when both are there. NULL,
        // an empty text and a text of blanks all count as lacking.
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("address");
        QTest::newRow("all parts") << "" << "5 Mabini St. San Roque Quezon City, Metro Manila 1100";
        QTest::newRow("no town, no province") << "Town = NULL, Province = '  '" << "5 Mabini St. San Roque 1100";
        QTest::newRow("no province") << "Province = ''" << "5 Mabini St. San Roque Quezon City 1100";
        QTest::newRow("no town") << "Town = ''" << "5 Mabini St. San Roque Metro Manila 1100";
        QTest::newRow("no street, no barangay") << "Housestreet = '', Barangay = NULL"
                                                << "Quezon City, Metro Manila 1100";
        QTest::newRow("nothing but the zip code")
            << "Housestreet = '', Barangay = '', Town = '', Province = ''" << "1100";
    }
    void addressWithoutSomeParts()
    {
        QFETCH(QString, set);
        QFETCH(QString, address);
        // An empty SET list would not be valid SQL, so the first row leaves the record as the
        // fixture has it. The change comes before the ledger opens because the address is put
        // together during the load.
        if (!set.isEmpty())
            m_db.exec(qPrintable(QStringLiteral("UPDATE Patient_Data__tbMaster SET %1 WHERE HospNum = '2001'").arg(set)));
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"), QStringLiteral("C001"));
        QCOMPARE(f.FullAddress, address);
    }

    void inPatientFigures()
    {
        // Visit 300001 is the plain case: discharged, one payer, with a receivable row. The
        // figures below follow from its lines in the fixture.
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"), QStringLiteral("C001"));
        QCOMPARE(f.caption(), QStringLiteral("Patient's Ledger"));
        QCOMPARE(Text(f.txtHospNum), QStringLiteral("2001"));
        QCOMPARE(Text(f.txtPatientName(0)), QStringLiteral("SANTOS"));
        QCOMPARE(Text(f.txtPatientName(1)), QStringLiteral("MARIA"));
        QCOMPARE(Text(f.txtRoom), QStringLiteral("R101"));
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("C001"));
        QCOMPARE(Text(f.txtAdmDate), QStringLiteral("01/05/2024"));
        QCOMPARE(Text(f.txtDcrDate), QStringLiteral("01/10/2024"));
        // Stored as 14:30 and shown on the twelve-hour clock.
        QCOMPARE(Text(f.txtDcrTime), QStringLiteral("02:30 PM"));
        // The visit stores the code E100; the name comes from that user's row, with the middle
        // name LIM cut to its initial.
        QCOMPARE(Text(f.txtAdmClerk), QStringLiteral("BAUTISTA, ROSA L."));
        // The title goes with the patient's sex, F in the fixture.
        QCOMPARE(f.SalutedName, QStringLiteral("Ms. MARIA SANTOS"));
        QCOMPARE(f.FullAddress, QStringLiteral("5 Mabini St. San Roque Quezon City, Metro Manila 1100"));
        QCOMPARE(f.PatientTelNumber, QStringLiteral("555-0101"));
        // 10,000 bill + 2,500 fee - 3,000 Medicare - 1,500 payments.
        QCOMPARE(Text(f.txtTotalHospBill), QStringLiteral("10,000.00"));
        QCOMPARE(Text(f.txtProfFee), QStringLiteral("2,500.00"));
        QCOMPARE(Text(f.txtTotalMedicare), QStringLiteral("3,000.00"));
        QCOMPARE(Text(f.txtTotalPayment), QStringLiteral("1,500.00"));
        QCOMPARE(Text(f.txtTotalBill), QStringLiteral("8,000.00"));
        QCOMPARE(Text(f.txtTotalReceivable), QStringLiteral("8,000.00"));
        // The balance is the sum of the visit's lines, to the cent.
        QCOMPARE(frmPatientsLedger::AmountOf(Text(f.txtTotalBill)).toString(),
                 Currency::parse(m_db.scalar(QStringLiteral(
                                     "SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '300001'")))
                     .toString());
        // One payer: the visit's own account carries the whole bill.
        QCOMPARE(Text(f.txtAccountTransfer(3)), QStringLiteral("C001"));
        // Index 3 is the row of the visit's own account; further payers start at index 0, which is
        // empty here.
        QCOMPARE(Text(f.txtCompany(3)), QStringLiteral("ACME CORPORATION"));
        QCOMPARE(Text(f.txtTransferAmount(3)), QStringLiteral("8,000.00"));
        // The fee's share of the row is kept as a property on the amount box, as it has no box of
        // its own in this row.
        QCOMPARE(f.txtTransferAmount(3)->property("ProfFee").toString(), QStringLiteral("2,500.00"));
        QCOMPARE(Text(f.txtCompany(0)), QString());
        // Receivable record.
        QCOMPARE(Text(f.txtStartDate), QStringLiteral("01/10/2024"));
        // The start date is fixed in January 2024, so the age stays in this bracket on any later
        // day the test is run.
        QCOMPARE(Text(f.txtAge), QStringLiteral("120 Days & Over"));
        QCOMPARE(Text(f.txtUser), QStringLiteral("BAUTISTA, ROSA L."));
        // The box shows the name and keeps the employee code in its tag.
        QCOMPARE(Tag(f.txtUser).toString(), QStringLiteral("E100"));
        // The list shows words for stored codes: 0 is O.K., 1 is D.A. and 2 is B.D. The code goes
        // to the window's StatusCode and to the global AccountStatus as well.
        QCOMPARE(Text(f.cmbStatus), QStringLiteral("D.A."));
        QCOMPARE(f.StatusCode, QStringLiteral("1"));
        QCOMPARE(::AccountStatus, QStringLiteral("1"));
        QCOMPARE(Text(f.txtRemarks), QStringLiteral("FOLLOW UP"));
        QVERIFY(!Visible(f.lblBlockListed));
        // The texts the procedures were sent.
        QCOMPARE(sent(m_db, QStringLiteral("LoadConfinementBill")),
                 QStringList{QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill '300001'")});
        QCOMPARE(sent(m_db, QStringLiteral("LoadMultipleCompanies")),
                 QStringList{QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2 '300001'")});
        QCOMPARE(sent(m_db, QStringLiteral("SearchReceivableInfo")),
                 QStringList{QStringLiteral("BILLING..spZeva_SearchReceivableInfo '300001'")});
    }

    // A visit nobody can open: the boxes stay empty, the total reads 0 and
    // the primary row carries it.
    void unknownVisit()
    {
        // Only the visit is unknown; hospital number 2001 exists. The name therefore comes up from
        // the master record, while the room and the bill, which hang on the visit, stay empty.
        // With no receivable row the status falls back to O.K.
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("999999"));
        QCOMPARE(Text(f.txtTotalHospBill), QString());
        QCOMPARE(Text(f.txtTotalBill), QStringLiteral("0.00"));
        QCOMPARE(Text(f.txtTransferAmount(3)), QStringLiteral("0.00"));
        QCOMPARE(Text(f.txtRoom), QString());
        QCOMPARE(Text(f.txtPatientName(0)), QStringLiteral("SANTOS"));
        QCOMPARE(Text(f.cmbStatus), QStringLiteral("O.K."));
    }

    // The account look-up finds nothing: the company and address go empty.
    void receivableLedgerWithoutAccount()
    {
        ScriptedUi ui;
        ModalScript modal;
        QStringList got;
        // The report's parameters are copied while the viewer is open, because the handler closes
        // it before trigger() returns.
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            got = reportParams();
            w.unload();
        });
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        // The number typed into the box is used for the account look-up, with its blanks trimmed
        // off. The report's first parameter still is 2001, so it comes from the ledger's HospNum
        // and not from the box.
        setText(f.txtHospNum, QStringLiteral(" 7777 "));
        f.ctl<QAction>(QStringLiteral("mnuComplete"))->trigger();
        QCOMPARE(sent(m_db, QStringLiteral("GetAccountName")),
                 QStringList{QStringLiteral("Billing..sp_ZEVA_GetAccountName '7777'")});
        QCOMPARE(got, (QStringList{"2001", "C", Address1, "", ""}));
    }

    void outPatientLoads_data()
    {
        // A visit number ending in B is billed by the _OutPatient procedure, whose command has no
        // blank before the quoted number; other consultations use the common one. P400001 comes to
        // 1,200.50 - 200.25 = 1,000.25.
        QTest::addColumn<QString>("hosp");
        QTest::addColumn<QString>("adm");
        QTest::addColumn<QString>("billCommand");
        QTest::addColumn<QString>("total");
        QTest::newRow("ending in B") << "2002" << "12345B"
                                     << "Billing..sp_ZEVA_LoadConfinementBill_OutPatient'12345B'" << "850.00";
        QTest::newRow("other consultation") << "2001" << "P400001"
                                            << "Billing..sp_ZEVA_LoadConfinementBill 'P400001'" << "1,000.25";
    }
    void outPatientLoads()
    {
        QFETCH(QString, hosp);
        QFETCH(QString, adm);
        QFETCH(QString, billCommand);
        QFETCH(QString, total);
        auto &f = openLedger(hosp, adm);
        // A consultation has no room: the box reads OPD and the rate stays empty.
        QCOMPARE(Text(f.txtRoom), QStringLiteral("OPD"));
        QCOMPARE(f.RoomRateText, QString());
        QCOMPARE(sent(m_db, QStringLiteral("LoadConfinementBill")), QStringList{billCommand});
        QCOMPARE(Text(f.txtTotalBill), total);
        QCOMPARE(Text(f.txtTransferAmount(3)), total);
        // The visit was looked up in the out-patient table.
        QVERIFY(!sent(m_db, QStringLiteral("Patient_Data..tbOutPatient where IDNum")).isEmpty());
    }

    void multiPayerVisit()
    {
        // Visit 300002 belongs to H001 and is shared with C001, so rows 3 and 0 are both filled.
        auto &f = openLedger(QStringLiteral("2003"), QStringLiteral("300002"));
        // 25,000 owed, 2,000 paid by ACME: ACME owes 6,000 + 1,000 - 2,000,
        // the HMO the rest.
        QCOMPARE(Text(f.txtTotalBill), QStringLiteral("23,000.00"));
        QCOMPARE(Text(f.txtAccountTransfer(3)), QStringLiteral("H001"));
        QCOMPARE(Text(f.txtCompany(3)), QStringLiteral("MEDICARD HMO"));
        QCOMPARE(Text(f.txtTransferAmount(3)), QStringLiteral("18,000.00"));
        QCOMPARE(Text(f.txtAccountTransfer(0)), QStringLiteral("C001"));
        QCOMPARE(Text(f.txtTransferAmount(0)), QStringLiteral("5,000.00"));
        QCOMPARE(f.txtTransferAmount(0)->property("ProfFee").toString(), QStringLiteral("1,000.00"));
        // The six payer rows have to add up to the bill: 18,000 + 5,000 = 23,000, with the four
        // empty rows counting as 0. A rounding or sharing error in any row would show here.
        Currency sum;
        for (int i = 0; i < 6; ++i)
            sum += frmPatientsLedger::AmountOf(Text(f.txtTransferAmount(i)));
        QCOMPARE(sum.toString(), frmPatientsLedger::AmountOf(Text(f.txtTotalBill)).toString());
        // Flags read from the visit, without writes.
        QCOMPARE(Value(f.chkPHICOptional), 1);
        QCOMPARE(Value(f.chkBadDebt), 1);
        QCOMPARE(Value(f.chkLateCharges), 1);
        QVERIFY(sent(m_db, QStringLiteral("Update Patient_Data")).isEmpty());
        QVERIFY(sent(m_db, QStringLiteral("UpdateReceivableOtherInfo")).isEmpty());
        QVERIFY(sent(m_db, QStringLiteral("LateChargesLog")).isEmpty());
    }

    void blocklistedMark_data()
    {
        QTest::addColumn<QString>("hosp");
        QTest::addColumn<QString>("adm");
        QTest::addColumn<bool>("shown");
        // The mark goes by PatientStatus in the master record, and the lower-case b counts. An
        // empty or NULL status, or a hospital number without a record, leaves it hidden.
        QTest::newRow("status b") << "2002" << "12345B" << true;
        QTest::newRow("status empty") << "2003" << "300002" << false;
        QTest::newRow("status null") << "2001" << "300001" << false;
        QTest::newRow("no master row") << "9999" << "300001" << false;
    }
    void blocklistedMark()
    {
        QFETCH(QString, hosp);
        QFETCH(QString, adm);
        QFETCH(bool, shown);
        auto &f = openLedger(hosp, adm);
        QCOMPARE(Visible(f.lblBlockListed), shown);
        // The caption is set whether or not the label is visible.
        QCOMPARE(Caption(f.lblBlockListed), QStringLiteral(" ( BLOCKLISTED )"));
    }

    // --- rights and discharge -------------------------------------------------------

    void rightsMatrix_data()
    {
        // The string holds one digit per button. E200, without a rights row, and E300 differ in
        // buttons 0 and 4, which go with the SOA and Reports rights that E300 has. The
        // late-charges box follows the OpenLateCharge right, while status and remarks follow the
        // discharge and not the rights.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("adm");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("enabled"); // '1'/'0' per button 0..18
        QTest::addColumn<bool>("lateCharges");
        QTest::addColumn<bool>("statusEnabled");
        //                                                       0123456789012345678
        QTest::newRow("all rights, discharged") << "E100" << "300001" << "" << "1111111111111111111" << true << true;
        QTest::newRow("no rights row") << "E200" << "300001" << "" << "0110011101001101111" << false << true;
        QTest::newRow("some rights") << "E300" << "300001" << "" << "1110111101001101111" << false << true;
        // E100 has every right, so what is switched off here is the missing discharge date alone:
        // buttons 1 to 8 and 10 to 13.
        QTest::newRow("not discharged") << "E100" << "300003" << "" << "1000000001000011111" << true << false;
        QTest::newRow("NRQ client") << "E100" << "300001" << "NRQ" << "1111111111111111111" << true << true;
    }
    void rightsMatrix()
    {
        QFETCH(QString, user);
        QFETCH(QString, adm);
        QFETCH(QString, client);
        QFETCH(QString, enabled);
        QFETCH(bool, lateCharges);
        QFETCH(bool, statusEnabled);
        // The user and the client are set before the ledger opens, because the rights are applied
        // during the load.
        EmployeeCode = user;
        ClientName = client;
        // Admission 300003 belongs to patient 2002, the others in this table to 2001.
        auto &f = openLedger(adm == QLatin1String("300003") ? QStringLiteral("2002") : QStringLiteral("2001"), adm);
        // The message names the button, since one failing digit out of nineteen would otherwise be
        // hard to place.
        for (int i = 0; i < 19; ++i)
            QVERIFY2(Enabled(f.cmdOptions(i)) == (enabled.at(i) == QLatin1Char('1')),
                     qPrintable(QStringLiteral("button %1").arg(i)));
        QCOMPARE(Enabled(f.chkLateCharges), lateCharges);
        QCOMPARE(Enabled(f.cmbStatus), statusEnabled);
        QCOMPARE(Enabled(f.txtRemarks), statusEnabled);
        // The three flag boxes are open to every user in the table.
        QVERIFY(Enabled(f.chkBadDebt) && Enabled(f.chkPHICOptional) && Enabled(f.chkMedAdjustment));
        // Buttons 16 and 17 may be enabled and still hidden: they are shown for the client NRQ and
        // for no other in this table.
        QCOMPARE(Visible(f.cmdOptions(16)), client == QLatin1String("NRQ"));
        QCOMPARE(Visible(f.cmdOptions(17)), client == QLatin1String("NRQ"));
    }

    // The search list's selection no longer decides: the ledger's own visit does.
    void dischargeFromOwnAdmission()
    {
        // The global is set to the opposite of the truth both times: 300001 is discharged and
        // 300003 is not. Button 13 has to follow the visit.
        SelectedIsDischarged = false;
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        QVERIFY(Enabled(f.cmdOptions(13)));
        // Closed first, so the second visit gets a first activation and a load of its own.
        f.unload();
        SelectedIsDischarged = true;
        auto &g = openLedger(QStringLiteral("2002"), QStringLiteral("300003"));
        QVERIFY(!Enabled(g.cmdOptions(13)));
    }

    // --- status, remarks and flags ---------------------------------------------------

    void saveStatusAndRemarks_data()
    {
        // Remarks are kept in different tables for the two kinds of visit, while the status is in
        // tbZevaMaster for both.
        QTest::addColumn<QString>("adm");
        QTest::addColumn<QString>("hosp");
        QTest::addColumn<QString>("remarksTable");
        QTest::newRow("in-patient") << "300001" << "2001" << "Patient_Data__tbPatient2";
        QTest::newRow("out-patient") << "P400001" << "2001" << "Patient_Data__tbOutPatient";
    }
    void saveStatusAndRemarks()
    {
        QFETCH(QString, adm);
        QFETCH(QString, hosp);
        QFETCH(QString, remarksTable);
        ScriptedUi ui;
        auto &f = openLedger(hosp, adm);
        // Forgets the commands of the load, so what is found below was sent by the choice or by
        // the button.
        m_db.clearCommands();
        setListIndex(f.cmbStatus, 2);
        QVERIFY(sent(m_db, QStringLiteral("UpdateReceivableInfo")).isEmpty()); // choosing alone saves nothing
        // The apostrophe would end the SQL text early if the remarks were put into the command
        // unescaped. It has to arrive in the table unchanged.
        setText(f.txtRemarks, QStringLiteral("PROMISED TO PAY O'NEIL"));
        f.cmdOptions(13)->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Receivable Status and Remarks info were updated.")});
        QCOMPARE(ui.last().title, QStringLiteral("Notification"));
        // Visit, status code and the user who saved it. The fixture has user E100 as the
        // receivable clerk of 300001, but none for P400001.
        QCOMPARE(sent(m_db, QStringLiteral("UpdateReceivableInfo")),
                 QStringList{QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1','2','E100'").arg(adm)});
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT AccountStatus FROM Billing__tbZevaMaster WHERE IDNum = '%1'").arg(adm)),
                 QStringLiteral("2"));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Remarks FROM %1 WHERE IDNum = '%2'").arg(remarksTable, adm)),
                 QStringLiteral("PROMISED TO PAY O'NEIL"));
        QCOMPARE(::AccountStatus, QStringLiteral("2"));
        // Closing and opening again makes the boxes show what was stored, not what was typed.
        f.unload();
        // Reopened: the stored status and remarks.
        auto &g = openLedger(hosp, adm);
        QCOMPARE(Text(g.cmbStatus), QStringLiteral("B.D."));
        QCOMPARE(Text(g.txtRemarks), QStringLiteral("PROMISED TO PAY O'NEIL"));
        g.unload();
        // The status belonged to that admission only.
        QCOMPARE(::AccountStatus, QString());
    }

    void failedSaveShowsNoSuccess()
    {
        ScriptedUi ui;
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        // The remarks update is made to fail while the status update alone would pass. The refusal
        // is set up after the ledger is open, so the load is not touched by it.
        m_db.refuseWrites(QStringLiteral("stop_remarks"), QStringLiteral("UPDATE"), QStringLiteral("Patient_Data__tbPatient2"),
                          QString(), QStringLiteral("remarks are locked"));
        setListIndex(f.cmbStatus, 2);
        f.cmdOptions(13)->click();
        // One message means that the success notice did not follow the error.
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().text.contains(QStringLiteral("remarks are locked"), Qt::CaseInsensitive));
        QVERIFY(ui.last().icon == Icon::Critical);
        // One save: the status went back with the remarks.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT AccountStatus FROM Billing__tbZevaMaster WHERE IDNum = '300001'")),
                 QStringLiteral("1"));
    }

    void flagClicksWriteAtOnce_data()
    {
        // Each row gives the whole command expected, so the table, the column and the quoting are
        // all fixed. The table depends on the kind of visit: tbPatient or tbOutPatient.
        QTest::addColumn<QString>("adm");
        QTest::addColumn<QString>("hosp");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("command");
        QTest::newRow("bad debt, in-patient")
            << "300001" << "2001" << "chkBadDebt"
            << "Update Patient_Data..tbPatient set BadDebt = '1' where IDNum = '300001'";
        QTest::newRow("PHIC, out-patient")
            << "P400001" << "2001" << "chkPHICOptional"
            << "Update Patient_Data..tbOutPatient set isPHIC = '1' where IDNum = 'P400001'";
        QTest::newRow("adjustment, in-patient")
            << "300001" << "2001" << "chkMedAdjustment"
            << "Update Patient_Data..tbPatient set isAdjust = '1' where IDNum = '300001'";
    }
    void flagClicksWriteAtOnce()
    {
        QFETCH(QString, adm);
        QFETCH(QString, hosp);
        QFETCH(QString, box);
        QFETCH(QString, command);
        auto &f = openLedger(hosp, adm);
        // Cleared after the load, so the list below holds what the click sent and nothing else.
        m_db.clearCommands();
        auto *chk = f.ctl<QCheckBox>(box);
        chk->click();
        // The whole list is compared: one click sends one command, without a reload or a second
        // write.
        QCOMPARE(m_db.commands(), QStringList{command});
        // Takes the column from the expected command: the text after " set " up to the next blank,
        // so "set BadDebt = '1' where" gives BadDebt.
        const QString column = command.section(QLatin1String(" set "), 1).section(QLatin1Char(' '), 0, 0);
        const QString table = adm.startsWith(QLatin1Char('P')) ? QStringLiteral("Patient_Data__tbOutPatient")
                                                               : QStringLiteral("Patient_Data__tbPatient");
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE IDNum = '%3'").arg(column, table, adm)),
                 QStringLiteral("1"));
        // The fixture starts these flags at 0, so the first click stores 1 and the second stores 0
        // again.
        chk->click();
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE IDNum = '%3'").arg(column, table, adm)),
                 QStringLiteral("0"));
    }

    void lateChargesLogged()
    {
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        m_db.clearCommands();
        f.chkLateCharges->click();
        // The log entry goes first, then the flag. OPEN belongs to the click that turns the flag
        // from 0 to 1.
        QCOMPARE(m_db.commands(),
                 (QStringList{QStringLiteral("Billing..Zeva_Save_LateChargesLog '300001', 'E100', 'OPEN'"),
                              QStringLiteral("Billing..sp_Zeva_UpdateReceivableOtherInfo '300001','1'")}));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT lateCharges FROM Billing__tbZevaMaster WHERE IDNum = '300001'")),
                 QStringLiteral("1"));
        f.chkLateCharges->click();
        // Each click logged once: the first as OPEN, the second as CLOSE
        // (rows of one second have no order to read them by).
        for (const char *action : {"OPEN", "CLOSE"})
            QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM Billing__tbZevaLateChargesLog WHERE IDNum = "
                                                "'300001' AND EmployeeID = 'E100' AND Action = '%1'")
                                     .arg(QLatin1String(action))),
                     QStringLiteral("1"));
        // Counted without a condition: together with the two counts above, this shows that no line
        // was logged for another visit, user or action.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM Billing__tbZevaLateChargesLog")), QStringLiteral("2"));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT lateCharges FROM Billing__tbZevaMaster WHERE IDNum = '300001'")),
                 QStringLiteral("0"));
    }

    void noReceivableRowShowsOK()
    {
        ::AccountStatus = QStringLiteral("2");
        // A status of 2, left in the global by an earlier admission, has to be replaced. Visit
        // 300003 has no receivable row, so the load must write 0 itself instead of leaving the old
        // value.
        auto &f = openLedger(QStringLiteral("2002"), QStringLiteral("300003"));
        QCOMPARE(Text(f.cmbStatus), QStringLiteral("O.K."));
        QCOMPARE(Value(f.chkLateCharges), 0);
        QCOMPARE(Value(f.chkMedAdjustment), 0);
        QCOMPARE(::AccountStatus, QStringLiteral("0"));
    }

    // --- activation ---------------------------------------------------------------------

    void reloadOnReturnLogsOnce()
    {
        ModalScript modal;
        modal.on(QStringLiteral("frmCertification"), [](Form &w) { w.unload(); });
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        // Opening and closing another window activates the ledger a second time. That reloads the
        // figures, but it must not count as opening the patient again.
        f.cmdOptions(1)->click();
        QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmCertification")});
        // The ledger loaded again on its return...
        QCOMPARE(sent(m_db, QStringLiteral("LoadConfinementBill")).size(), 2);
        // ...but noted its opening once.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Remarks FROM Billing__tbBilling_UserLogin WHERE EmployeeID = 'E100'")),
                 QStringLiteral("Login;Open Patient Info 300001;"));
        // After a real close the next opening is noted again. The note is added to the end of the
        // user's login row, the one without a log-out date.
        f.unload();
        openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Remarks FROM Billing__tbBilling_UserLogin WHERE EmployeeID = 'E100'")),
                 QStringLiteral("Login;Open Patient Info 300001;Open Patient Info 300001;"));
    }

    // --- buttons --------------------------------------------------------------------------

    void statementOptions()
    {
        // The handler closes the window and the recorder keeps what it was given. Both are set
        // before the click.
        ModalScript modal;
        modal.on(QStringLiteral("frmStatementOfAccountOptions"), [](Form &w) { w.unload(); });
        auto *r = installRecorder(QStringLiteral("frmStatementOfAccountOptions"));
        auto &f = openLedger(QStringLiteral("2003"), QStringLiteral("300002"), QString());
        f.cmdOptions(0)->click();
        // The order is part of the check: the visit first, then the six payer names, then the six
        // amounts.
        QCOMPARE(r->setOrder,
                 (QStringList{"AdmissionNumber", "HospNum", "AccountNum", "PrimaryCompany", "Company1", "Company2",
                              "Company3", "Company4", "Company5", "PrimaryAmount", "Amount1", "Amount2", "Amount3",
                              "Amount4", "Amount5"}));
        QCOMPARE(r->values.value("AccountNum").toString(), QStringLiteral("2003")); // no account: the hospital number
        QCOMPARE(r->values.value("PrimaryCompany").toString(), QStringLiteral("MEDICARD HMO"));
        // The amounts are handed over as numbers, equal to the payer rows on the ledger: 18,000
        // for the visit's own account and 5,000 for the first company. A company that is not there
        // gets 0.
        QCOMPARE(r->values.value("PrimaryAmount").toDouble(), 18000.0);
        QCOMPARE(r->values.value("Amount1").toDouble(), 5000.0);
        QCOMPARE(r->values.value("Amount2").toDouble(), 0.0);
    }

    void chargeEntry_data()
    {
        // Both buttons open the same window, and FormType tells it which work to do.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("formType");
        QTest::newRow("transaction entry") << 3 << "Transaction Entry";
        QTest::newRow("correction") << 8 << "Transaction Correction Entry";
    }
    void chargeEntry()
    {
        QFETCH(int, button);
        QFETCH(QString, formType);
        ModalScript modal;
        auto *r = installRecorder(QStringLiteral("frmTransactionEntry"));
        // Charges posted while the window is open show on its return.
        modal.on(QStringLiteral("frmTransactionEntry"), [this](Form &w) {
            // Posted from inside the handler, so the line arrives after the ledger's first load
            // and before the window returns. The ledger has to read the bill again: 8,000 + 499.99
            // = 8,499.99.
            m_db.exec("INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, "
                      "TransDate) VALUES ('300001', '2001', 'C7AR', 'LB', 499.99, 'D', 'H', '2024-05-01 09:00:00.000')");
            w.unload();
        });
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.cmdOptions(button)->click();
        QCOMPARE(r->setOrder, (QStringList{"HospNum", "AdmissionNumber", "FormType"}));
        QCOMPARE(r->values.value("FormType").toString(), formType);
        QCOMPARE(Text(f.txtTotalBill), QStringLiteral("8,499.99"));
        // The single payer's row has to follow the new total.
        QCOMPARE(Text(f.txtTransferAmount(3)), QStringLiteral("8,499.99"));
    }

    // Not a receivable: No keeps the ledger; Yes opens manual posting for the
    // ledger's own admission, whatever the search list selected.
    void receivableCheck_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("yes");
        QTest::newRow("charge entry, No") << 3 << false;
        QTest::newRow("correction, Yes") << 8 << true;
        QTest::newRow("discount, Yes") << 14 << true;
    }
    void receivableCheck()
    {
        QFETCH(int, button);
        QFETCH(bool, yes);
        // The search list's selection points at another patient's visit. If the ledger used it,
        // the posting window would receive 300001 instead of 300003.
        SelectedHospNum = QStringLiteral("2001");
        SelectedIDNum = QStringLiteral("300001");
        ScriptedUi ui;
        // The answer is queued before the click, because the question appears inside it.
        ui.answer(yes ? Answer::Yes : Answer::No);
        ModalScript modal;
        modal.on(QStringLiteral("frmManualPosting"), [](Form &w) { w.unload(); });
        auto *posting = installRecorder(QStringLiteral("frmManualPosting"));
        auto *entry = installRecorder(QStringLiteral("frmTransactionEntry"));
        // Visit 300003 has lines but no row in tbZevaMaster, which is what the check looks for.
        auto &f = openLedger(QStringLiteral("2002"), QStringLiteral("300003"));
        // Buttons of a visit not discharged are disabled; press the command itself.
        setEnabled(f.cmdOptions(button), true);
        f.cmdOptions(button)->click();
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last().title, QStringLiteral("Notification"));
        QVERIFY(ui.last().text.startsWith(QStringLiteral("Sorry you are not allowed to use this option to non-AR patients!")));
        // Neither answer leads on to the charge entry window.
        QVERIFY(entry->setOrder.isEmpty());
        if (yes) {
            // With Yes the ledger gives way to the posting window; with No it stays open and
            // nothing is handed over.
            QVERIFY(!f.isLoaded());
            QCOMPARE(posting->values.value("HospNum").toString(), QStringLiteral("2002"));
            QCOMPARE(posting->values.value("AdmissionNumber").toString(), QStringLiteral("300003"));
        } else {
            QVERIFY(f.isLoaded());
            QVERIFY(posting->setOrder.isEmpty());
        }
    }

    void windowsOpenedWithTheirValues_data()
    {
        // One row per window: the names in the order they are set, and one of them checked by its
        // value. R101 and F come from the admission and the master record of the fixture.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("checkName");
        QTest::addColumn<QString>("checkValue");
        QTest::newRow("multiple company") << 11 << "frmTransferAccount" << QStringList{"HospNum", "AdmissionNumber"}
                                          << "AdmissionNumber" << "300001";
        QTest::newRow("discount") << 14 << "frmDiscountComputation"
                                  << QStringList{"IDNum", "HospNum", "RoomNo", "Account", "LastName", "FirstName",
                                                 "MiddleName"}
                                  << "RoomNo" << "R101";
        QTest::newRow("package") << 15 << "frmPackageEntry"
                                 << QStringList{"IDNum", "Gender", "Room", "HospNum", "AccountNum"} << "Gender" << "F";
        QTest::newRow("salary deduction") << 17 << "frmSalaryDeductionEntry"
                                          << QStringList{"HospNum", "AdmissionNumber", "FormType"} << "FormType"
                                          << "Salary Deduction Entry";
        QTest::newRow("salary deduction cancel") << 16 << "frmSalaryDeductionEntry"
                                                 << QStringList{"HospNum", "AdmissionNumber", "FormType"} << "FormType"
                                                 << "Salary Deduction Cancellation";
    }
    void windowsOpenedWithTheirValues()
    {
        QFETCH(int, button);
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        QFETCH(QString, checkName);
        QFETCH(QString, checkValue);
        // Buttons 16 and 17 are visible for this client only; the other rows do not depend on it.
        ClientName = QStringLiteral("NRQ");
        ModalScript modal;
        modal.on(window, [](Form &w) { w.unload(); });
        auto *r = installRecorder(window);
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.cmdOptions(button)->click();
        QCOMPARE(modal.shown(), QStringList{window});
        // Compared as a whole list, so a name that is added, dropped or moved fails the test.
        QCOMPARE(r->setOrder, order);
        QCOMPARE(r->values.value(checkName).toString(), checkValue);
    }

    void refundVoucher()
    {
        auto *r = installRecorder(QStringLiteral("frmRefundVoucher"));
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.cmdOptions(5)->click();
        // This window takes its values through method calls, not properties. LoadForm has to come
        // last, once the parameters are in. The balance is passed as an amount, 8000.00, and not
        // as the text 8,000.00 of the box.
        QCOMPARE(r->calls, (QStringList{"InitializeParms(300001,2001,C001,8000.00)", "LoadForm"}));
    }

    void missingWindowSaysSo()
    {
        ScriptedUi ui;
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        // Only the ledger's own forms are registered and no recorder is installed, so the name
        // finds no window. The user gets a message and the ledger stays open.
        f.cmdOptions(11)->click();
        QCOMPARE(ui.texts(),
                 QStringList{QStringLiteral("The window \"frmTransferAccount\" is not available in this installation.")});
        QVERIFY(f.isLoaded());
    }

    void masterFileDetailsAndF1()
    {
        ModalScript modal;
        auto *r = installRecorder(QStringLiteral("frmPatientMasterFileInfo"));
        auto &f = openLedger(QStringLiteral("2002"), QStringLiteral("300003"));
        // The visit is not discharged, so the button is disabled, yet F1 still opens the master
        // file.
        QVERIFY(!Enabled(f.cmdOptions(12)));
        QVERIFY(Visible(f.lblBlockListed));
        // The status is changed behind the open ledger, as the master file window would do it. The
        // mark has to be read again when that window is done.
        m_db.exec("UPDATE Patient_Data__tbMaster SET PatientStatus = '' WHERE HospNum = '2002'");
        QTest::keyClick(f.window(), Qt::Key_F1);
        QCOMPARE(r->calls, (QStringList{"InitializeParms(2002)", "LoadForm"}));
        QVERIFY(!Visible(f.lblBlockListed));
    }

    void nextPatient()
    {
        ModalScript modal;
        modal.on(QStringLiteral("frmLookUp"), [](Form &w) { w.unload(); });
        auto *r = installRecorder(QStringLiteral("frmLookUp"));
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.cmdOptions(7)->click();
        // The ledger closes itself before the next patient is chosen. The look-up starts from the
        // current hospital number, so the same patient's other visits come up.
        QVERIFY(!f.isLoaded());
        QCOMPARE(r->setOrder, (QStringList{"FormType", "SearchCriteria"}));
        QCOMPARE(r->values.value("FormType").toString(), QStringLiteral("Patient's Ledger"));
        QCOMPARE(r->values.value("SearchCriteria").toString(), QStringLiteral("2001"));
    }

    void closeButton()
    {
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.cmdOptions(9)->click();
        QVERIFY(!f.isLoaded());
    }

    void recompute_data()
    {
        // The kind of visit decides which recompute procedure is sent.
        QTest::addColumn<QString>("hosp");
        QTest::addColumn<QString>("adm");
        QTest::addColumn<QString>("command");
        QTest::newRow("in-patient") << "2001" << "300001" << "Billing..sp_ZEVA_RecomputeInPatient '300001'";
        QTest::newRow("out-patient") << "2001" << "P400001" << "Billing..sp_ZEVA_RecomputeOutPatient 'P400001'";
    }
    void recompute()
    {
        QFETCH(QString, hosp);
        QFETCH(QString, adm);
        QFETCH(QString, command);
        ScriptedUi ui;
        auto &f = openLedger(hosp, adm);
        // Cleared after the load, so the single LoadConfinementBill found below is the reload that
        // follows the recompute.
        m_db.clearCommands();
        f.cmdOptions(10)->click();
        QCOMPARE(sent(m_db, QStringLiteral("Recompute")), QStringList{command});
        QCOMPARE(sent(m_db, QStringLiteral("LoadConfinementBill")).size(), 1);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Patient's confinement bill has been recomputed")});
        // The cached totals now equal the lines.
        QCOMPARE(Currency::parse(m_db.scalar(
                                     QStringLiteral("SELECT Balance FROM Billing__tbZevaMaster WHERE IDNum = '%1'").arg(adm)))
                     .toString(),
                 frmPatientsLedger::AmountOf(Text(f.txtTotalBill)).toString());
    }

    void failingRecomputeStops()
    {
        ScriptedUi ui;
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        // The recompute has to store its totals in tbZevaMaster, so refusing updates there makes
        // it fail. Set up after the load, which is to run undisturbed.
        m_db.refuseWrites(QStringLiteral("stop_cache"), QStringLiteral("UPDATE"), QStringLiteral("Billing__tbZevaMaster"),
                          QString(), QStringLiteral("receivable locked"));
        m_db.clearCommands();
        f.cmdOptions(10)->click();
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().text.contains(QStringLiteral("receivable locked"), Qt::CaseInsensitive));
        QVERIFY(!ui.texts().contains(QStringLiteral("Patient's confinement bill has been recomputed")));
        // The failed recompute ends the action: no success notice and no second load of the bill.
        QVERIFY(sent(m_db, QStringLiteral("LoadConfinementBill")).isEmpty());
    }

    // --- prints ----------------------------------------------------------------------------

    void prints_data()
    {
        QTest::addColumn<QString>("item"); // a menu item, or "button6"
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("caption");
        const QString addr = QStringLiteral("12 Rizal Avenue, Quezon City");
        // The four ledger prints differ in one letter only, their second parameter. Their address
        // is in capitals, without comma or zip code, so it is not the FullAddress that the letters
        // use.
        auto typed = [&](const QString &t) {
            return QStringList{"2001", t, addr, "SANTOS, MARIA CRUZ",
                               "5 MABINI ST. SAN ROQUE QUEZON CITY METRO MANILA"};
        };
        QTest::newRow("AR entries") << "button6" << "ListOfAREntries" << QStringList{"300001", addr}
                                    << "List of AR Entries";
        QTest::newRow("ledger E") << "mnuExcludingMedicines" << "ReceivableLedger" << typed("E") << "Receivable Ledger";
        QTest::newRow("ledger C") << "mnuComplete" << "ReceivableLedger" << typed("C") << "Receivable Ledger";
        QTest::newRow("ledger M") << "mnuEmployeesMedicines" << "ReceivableLedger" << typed("M") << "Receivable Ledger";
        QTest::newRow("ledger P") << "mnuCompleteWithProfFee" << "ReceivableLedger" << typed("P") << "Receivable Ledger";
        QTest::newRow("room history") << "mnuHistoryOfRoomAccomodation" << "HistoryOfRoomAccomodation"
                                      << QStringList{"300001", "Ms. MARIA SANTOS"} << "History Of Room Accomodation";
        QTest::newRow("admission information") << "mnuPatientInformation" << "PatientInformation"
                                               << QStringList{"300001", addr} << "Patient Information";
        QTest::newRow("account history") << "mnuUpdateAccountHistory" << "AccountNumHistory"
                                         << QStringList{"300001", "Ms. MARIA SANTOS"} << "Update Account History";
        QTest::newRow("HBPS") << "mnuHBPS" << "HBPSCommunication" << QStringList{"300001", addr}
                              << "Patient's Hospital Bill Processing Sheet";
    }
    void prints()
    {
        QFETCH(QString, item);
        QFETCH(QString, report);
        QFETCH(QStringList, params);
        QFETCH(QString, caption);
        ScriptedUi ui;
        ModalScript modal;
        QStringList got;
        QString title, examParams, csv;
        QStringList printed;
        // Stays at -1 if the viewer does not open, so the check on it below fails. It is given the
        // number of pages.
        int lines = -1;
        // The report is read while the viewer is open; everything needed later is copied before
        // the window is unloaded.
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            got = reportParams();
            title = w.caption();
            // Of the reports in this table, the patient information is checked for this
            // subreport's parameters; for a report without it, examParams stays empty.
            if (LastReport() && LastReport()->subreportNames().contains(QStringLiteral("Exams"), Qt::CaseInsensitive)) {
                auto &ex = LastReport()->subreport(QStringLiteral("Exams"));
                QStringList p;
                for (int i = 0; i < ex.parameterCount(); ++i)
                    p << ex.parameterValue(i).toString();
                examParams = p.join(QLatin1Char('|'));
            }
            lines = LastReportDocument()->pageCount();
            // The closing line of the list of entries adds up 7,000 + 3,000 + 2,500 + 200 = 12,700
            // against 3,000 + 1,500 + 200 = 4,700, leaving 8,000. The reversal of -200 stands on
            // the credit side instead of lowering the charges.
            csv = QString::fromUtf8(report::csvText(*LastReportDocument()));
            printed = report::textLines(*LastReportDocument()).filter(QStringLiteral("Printed by"));
            w.unload();
        });
        // Printed by the clerk logged in as E100, CLERK, ANNA.
        struct NamedClerk : ShellUser {
            QString employeename() const override { return QStringLiteral("CLERK, ANNA"); }
            QString employeecode() const override { return QStringLiteral("E100"); }
        };
        // Set before the report is made, since the name is printed on its pages. The previous user
        // is kept to be put back.
        const auto before = setShellUser(std::make_shared<NamedClerk>());
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        if (item == QLatin1String("button6"))
            f.cmdOptions(6)->click();
        else
            f.ctl<QAction>(item)->trigger();
        // Put back before the first check: a failing check leaves the function at once, and the
        // clerk would then stay on for the tests that follow.
        setShellUser(before);
        // Every page names who printed it.
        QVERIFY(!printed.isEmpty());
        // An empty list would pass this loop unseen, which is why it is ruled out first.
        for (const QString &line : printed)
            QVERIFY2(line.trimmed().startsWith(QStringLiteral("Printed by CLERK, ANNA")), qPrintable(line));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmReportViewervbModal")});
        QCOMPARE(got, params);
        QCOMPARE(title, caption);
        QVERIFY(lines > 0);
        // The printed list of entries ends on the ledger's balance.
        if (report == QLatin1String("ListOfAREntries"))
            QVERIFY2(csv.contains(QStringLiteral("GF:Visit,\"12,700.00\",\"4,700.00\",\"8,000.00\"")), qPrintable(csv));
        if (report == QLatin1String("PatientInformation"))
            QCOMPARE(examParams, QStringLiteral("300001|SANTOS, MARIA CRUZ|300001|2001"));
    }

    void certification()
    {
        ScriptedUi ui;
        ModalScript modal;
        QStringList got, hospitalBill;
        // The first of two modal windows. Its OK button leads on to the report viewer, so both
        // handlers have to be registered before the ledger's button is clicked.
        modal.on(QStringLiteral("frmCertification"), [](Form &w) {
            auto &c = static_cast<frmCertification &>(w);
            // The box keeps the line break as a plain newline.
            QCOMPARE(Text(c.txtAdditionalText.get()), frmCertification::DefaultText().replace("\r\n", "\n"));
            // Counted with the line break as two characters, before the text box turns it into
            // one.
            QCOMPARE(frmCertification::DefaultText().size(), 87);
            QCOMPARE(Caption(c.cmdOptions(0)), QStringLiteral("&OK       "));
            c.cmdOptions(0)->click();
        });
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            got = reportParams();
            // All parameters of the one subreport and the first of the other are gathered in one
            // list. The two entries expected below mean that HospitalBill takes a single
            // parameter, the visit.
            for (int i = 0; i < LastReport()->subreport(QStringLiteral("HospitalBill")).parameterCount(); ++i)
                hospitalBill << LastReport()->subreport(QStringLiteral("HospitalBill")).parameterValue(i).toString();
            hospitalBill << LastReport()->subreport(QStringLiteral("MedicalFee")).parameterValue(0).toString();
            w.unload();
        });
        // The signatory's name and title are stored before the ledger opens, so the report can
        // pick them up.
        m_db.exec("UPDATE Billing__tbZevaInfo SET CollectionHead = 'ANA REYES', Title = 'Credit and Collection Head'");
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.cmdOptions(1)->click();
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        // The order shows that the viewer came after the certification window.
        QCOMPARE(modal.shown(), (QStringList{"frmCertification", "frmReportViewervbModal"}));
        // The size is checked first because at() must not be called beyond the end of the list.
        QCOMPARE(got.size(), 9);
        QCOMPARE(got.at(0), QStringLiteral("300001"));
        QCOMPARE(got.at(1), QStringLiteral("Ms. MARIA SANTOS"));
        QCOMPARE(got.at(2), f.FullAddress);
        QCOMPARE(got.at(3), f.AdmDateText);
        QCOMPARE(got.at(4), f.DcrDateText);
        QCOMPARE(got.at(5), frmCertification::DefaultText().replace("\r\n", "\n"));
        QCOMPARE(got.at(6), QStringLiteral("ANA REYES"));
        QCOMPARE(got.at(7), QStringLiteral("Credit and Collection Head"));
        QCOMPARE(got.at(8), QStringLiteral("F"));
        QCOMPARE(hospitalBill, (QStringList{"300001", "300001"}));
    }

    void certificationCancel()
    {
        ModalScript modal;
        modal.on(QStringLiteral("frmCertification"), [](Form &w) {
            static_cast<frmCertification &>(w).cmdOptions(1)->click();
        });
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.cmdOptions(1)->click();
        // After Cancel no report viewer follows.
        QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmCertification")});
    }

    // --- menus: windows and consolidation ------------------------------------------------

    void menuWindows_data()
    {
        // As for the buttons: the window opened, the names in their order, and one value. The
        // reminder letter gets the name as Maria Santos, although the record holds it in capitals.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("checkName");
        QTest::addColumn<QString>("checkValue");
        QTest::newRow("confinement balances")
            << "mnuConfinementBalances" << "frmOpenItemsReport"
            << QStringList{"ReportType", "HospNum", "PatientName", "PatientAddress"} << "ReportType"
            << "Confinement Balances";
        QTest::newRow("promissory note") << "mnuPromisory" << "frmPromisory"
                                         << QStringList{"AdmissionNumber", "HospNum", "PatientName", "Address", "TelNum"}
                                         << "TelNum" << "555-0101";
        QTest::newRow("reminder letter")
            << "mnuReminder" << "frmReminderLetter"
            << QStringList{"AdmissionNumber", "Address1", "Address2", "HospitalBill", "PatientName", "LastName",
                           "ConfinementDate"}
            << "PatientName" << "Maria Santos";
    }
    void menuWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        QFETCH(QString, checkName);
        QFETCH(QString, checkValue);
        ModalScript modal;
        modal.on(window, [](Form &w) { w.unload(); });
        auto *r = installRecorder(window);
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.ctl<QAction>(item)->trigger();
        QCOMPARE(r->setOrder, order);
        QCOMPARE(r->values.value(checkName).toString(), checkValue);
        // The letter's figure leaves the professional fee out: 8,000 balance - 2,500 fee = 5,500.
        if (window == QLatin1String("frmReminderLetter")) {
            // Hospital-bill balance: 10,000 less the hospital credits (Medicare, payment).
            QCOMPARE(r->values.value("HospitalBill").toDouble(), 5500.0);
            QCOMPARE(r->values.value("ConfinementDate").toString(), QStringLiteral("01/05/2024 - 01/10/2024"));
            QCOMPARE(r->values.value("Address2").toString(), QStringLiteral("Quezon City"));
        }
    }

    void consolidation_data()
    {
        // Each row is a refusal: one message, with no question before it. Visit 300001 already
        // carries consultation P400009, and 300002 carries none.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("adm");
        QTest::addColumn<QString>("message");
        QTest::newRow("consolidate OPD") << "mnuConsolidate" << "P400001"
                                         << "Sorry, you are not allowed to use this option to OPD";
        QTest::newRow("unconsolidate OPD") << "mnuUnconsolidate" << "P400001"
                                           << "Sorry, you are not allowed to use this option to OPD";
        QTest::newRow("already consolidated") << "mnuConsolidate" << "300001"
                                              << "The patient has already been consolidated";
        QTest::newRow("nothing to undo") << "mnuUnconsolidate" << "300002"
                                         << "The patient was not consolidated with OPD bill!";
    }
    void consolidation()
    {
        QFETCH(QString, item);
        QFETCH(QString, adm);
        QFETCH(QString, message);
        ScriptedUi ui;
        // Visit 300002 belongs to patient 2003, the others here to 2001.
        auto &f = openLedger(adm == QLatin1String("300002") ? QStringLiteral("2003") : QStringLiteral("2001"), adm);
        f.ctl<QAction>(item)->trigger();
        QCOMPARE(ui.texts(), QStringList{message});
    }

    void consolidateOpensWindow()
    {
        ModalScript modal;
        modal.on(QStringLiteral("frmConsolidation"), [](Form &w) { w.unload(); });
        auto *r = installRecorder(QStringLiteral("frmConsolidation"));
        // An in-patient without a linked consultation passes both checks, so the window opens.
        auto &f = openLedger(QStringLiteral("2003"), QStringLiteral("300002"));
        f.ctl<QAction>(QStringLiteral("mnuConsolidate"))->trigger();
        QCOMPARE(r->setOrder, (QStringList{"AdmissionNumber", "HospNum"}));
        QCOMPARE(m_db.commands().filter(QStringLiteral("CheckIfConsolidated")),
                 QStringList{QStringLiteral("Billing..sp_Billing_CheckIfConsolidated '300002'")});
    }

    void unconsolidate()
    {
        ScriptedUi ui;
        // Queued for the question; the second text is only a notice.
        ui.answer(Answer::Yes);
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.ctl<QAction>(QStringLiteral("mnuUnconsolidate"))->trigger();
        QCOMPARE(ui.texts(),
                 (QStringList{"Are you sure you want to unconsolidate OPD with In patient bill?",
                              "In patient charges has been successfully unconsolidated with OPD charges"}));
        // The two urinalysis lines, 200 and -200, are now the consultation's own lines, and none
        // is left on the admission.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM Billing__tbbillopdailyout WHERE IDNum = 'P400009'")),
                 QStringLiteral("2"));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE ConsolidatedFrom = 'P400009'")),
                 QStringLiteral("0"));
        // The link to the consultation is gone. With coalesce, a link set to NULL and one set to
        // an empty text read the same.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT coalesce(OPDIdnum, '') FROM Patient_Data__tbPatient WHERE IDNum = '300001'")),
                 QString());
        QCOMPARE(sent(m_db, QStringLiteral("UnConsolidate")),
                 QStringList{QStringLiteral("Billing..sp_BILLING_UnConsolidate '300001', '2001', 'E100'")});
        // The admission's figures are unchanged (the moved lines net to zero).
        QCOMPARE(Text(f.txtTotalBill), QStringLiteral("8,000.00"));
        // Undone once: a second try finds nothing to undo.
        QVERIFY(!f.Unconsolidate(QStringLiteral("300001"), QStringLiteral("2001")));
    }

    // A refused move says what was refused, what holds the lines and what
    // to do about it, in the clerk's words (no procedure name in front, not
    // under the consolidation's heading), and leaves the lines where they are.
    void unconsolidateRefusedNamesWhatHolds_data()
    {
        // Statements run before the ledger opens, each building one reason for which the lines may
        // not be moved back.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("holds"); // what the message names and asks to take back
        // An interest charge of 10.00 that came in with the consolidated lines still stands.
        QTest::newRow("standing interest")
            << QStringList{"INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, "
                           "AccountNum, TransDate, UserID, ConsolidatedFrom) VALUES ('300001', '2001', 'IN9001', 'IN', 10, "
                           "'D', 'I', '', '2024-01-02 11:00:00.000', 'E100', 'P400009')"}
            << "interest IN9001 of 10.00|take it back first"; // the one line of 10 stands
        // The consolidated lines came in by the mover; a senior discount of
        // 100.00 saved on the admission afterwards was computed over them.
        QTest::newRow("discount saved since")
            << QStringList{"INSERT INTO Billing__tbZevaLineMove (FromTable, FromLineID, FromIDNum, ToTable, ToLineID, "
                           "ToIDNum, Operation, UserID, TransDate) SELECT 'O', LineID, 'P400009', 'I', LineID, '300001', "
                           "'consolidation', 'E100', '2024-01-03 08:00:00.000' FROM Billing__tbbilldailybill "
                           "WHERE ConsolidatedFrom = 'P400009'",
                           "INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, "
                           "PostingGroup, AccountNum, TransDate, UserID) VALUES ('300001', '2001', 'D77', 'SC', -100, 'C', "
                           "'H', 'DC', '', '2024-01-11 09:00:00.000', 'E100')"}
            << "discount SC under reference D77|take the discount back first";
        // The consultation's lines came in before moves were recorded (they
        // keep only ConsolidatedFrom); interest charged on the admission
        // since, a line of its own with a higher number, was computed over
        // them.
        QTest::newRow("interest charged since, lines consolidated before moves were recorded")
            << QStringList{"INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, "
                           "AccountNum, TransDate, UserID) VALUES ('300001', '2001', 'INT20240110', 'IN', 25, 'D', 'I', '', "
                           "'2024-01-10 09:00:00.000', 'E100')"}
            << "interest IN under reference INT20240110|take the interest back first";
    }
    void unconsolidateRefusedNamesWhatHolds()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, holds);
        // The obstacle is in place before the clerk asks for the move.
        for (const QString &sql : setup)
            m_db.exec(sql.toUtf8().constData());
        // Counted here and not written as a fixed number, because it differs by row: 3 with the
        // standing interest, 2 with the others.
        const QString before =
            m_db.scalar(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE ConsolidatedFrom = 'P400009'"));
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.ctl<QAction>(QStringLiteral("mnuUnconsolidate"))->trigger();
        // First the question, then the refusal, and no notice of success.
        QCOMPARE(ui.texts().size(), 2);
        const QString shown = ui.texts().at(1);
        const QString heading =
            QStringLiteral("Admission 300001 was not unconsolidated from the OPD bill P400009; nothing was changed.\n\n");
        QVERIFY2(shown.startsWith(heading), qPrintable(shown));
        // What follows the heading is the reason itself. Two dots in a row would mean that a name
        // such as Billing..x had slipped into it; it also has to read as a sentence, from capital
        // letter to full stop.
        const QString problem = shown.mid(heading.size());
        QVERIFY2(!problem.contains(QStringLiteral("..")) && problem.at(0).isUpper() && problem.endsWith(QLatin1Char('.')),
                 qPrintable(problem));
        // The bar separates the parts that must each appear: what holds the lines, and what the
        // clerk is asked to do.
        for (const QString &part : holds.split(QLatin1Char('|')))
            QVERIFY2(problem.contains(part), qPrintable(problem));
        // Shown as a warning, unlike the critical icon of a failed save.
        QVERIFY(ui.messages().at(1).icon == Icon::Exclamation);
        // Both sides of the link are checked, the lines on the admission and the consultation
        // number in its record, because a half-done move could change one and not the other.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE ConsolidatedFrom = 'P400009'")),
                 before);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = '300001'")),
                 QStringLiteral("P400009"));
    }

    void unconsolidateNo()
    {
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        f.ctl<QAction>(QStringLiteral("mnuUnconsolidate"))->trigger();
        // Only the question is shown; after No the procedure is not sent.
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(sent(m_db, QStringLiteral("sp_BILLING_UnConsolidate")).isEmpty());
    }

    void clearanceDoesNothing()
    {
        ScriptedUi ui;
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        // The load's commands are dropped, so an empty list afterwards shows that the menu item
        // itself sent nothing.
        m_db.clearCommands();
        f.ctl<QAction>(QStringLiteral("mnuClearance"))->trigger();
        QVERIFY(ui.shown().isEmpty());
        QVERIFY(m_db.commands().isEmpty());
    }

    void menuButtonsPopUpOnly_data()
    {
        // These buttons only open a menu; the work starts when one of its items is chosen.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("menu");
        QTest::newRow("2") << 2 << "mnuReceivableLedger";
        QTest::newRow("4") << 4 << "mnuReports";
        QTest::newRow("18") << 18 << "mnuCon";
    }
    void menuButtonsPopUpOnly()
    {
        QFETCH(int, button);
        QFETCH(QString, menu);
        auto &f = openLedger(QStringLiteral("2001"), QStringLiteral("300001"));
        m_db.clearCommands();
        f.cmdOptions(button)->click();
        QMenu *m = button == 2 ? f.mnuReceivableLedger() : button == 4 ? f.mnuReports() : f.mnuCon();
        // The name is checked besides the visibility, so a button tied to the wrong menu is
        // noticed.
        QCOMPARE(m->objectName(), menu);
        // Tries again for a while, since the menu may become visible only after events have been
        // processed.
        QTRY_VERIFY(m->isVisible());
        // Closed by hand, so no open popup is carried into the next test.
        m->hide();
        QVERIFY(m_db.commands().isEmpty());
    }
};

// Creates a full QApplication, which widgets need; the guiless variant would not do for these
// windows.
QTEST_MAIN(TestLedger)
#include "test_ledger.moc"
