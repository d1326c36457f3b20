// Every plain statement the program sends, as it sends it, run against the
// shipped schema: each must be accepted (tables may be empty). The statements
// on password..tbpasswordmain are left out: nothing reaches them, and the
// shipped table keeps no clear-text password.

#include "server/Server.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QTemporaryDir>
#include <QtTest>

// Feeds a fixed table of T-SQL commands to one srv::Session and passes each command whose call
// raises no srv::SqlError. Qt Test calls initTestCase first, which opens the session, then
// accepted_data, which supplies the rows, then accepted once for each row. The session is the
// state the rows share, so accepted wraps its command in a transaction and rolls it back, which
// keeps one row's inserts and deletes from the next. The result rows are not looked at: a wrong
// answer passes here as long as the command runs.
class TestStatements : public QObject {
    Q_OBJECT

private:
    // Declared before m_session on purpose to keep: members are destroyed in reverse order, so the
    // session goes first and the directory with the database path in it is removed afterwards.
    // Swapping the two would remove the directory while the session still exists.
    QTemporaryDir m_dir;
    // Owns the single session used by all rows. It is null until initTestCase has opened it, and
    // accepted dereferences it without a check.
    std::unique_ptr<srv::Session> m_session;

private slots:
    // Qt Test finds this slot by its name and runs it once before the first row. When it fails or
    // skips, Qt Test runs none of the other test slots, which is why accepted may rely on an open
    // session.
    void initTestCase()
    {
        // Comes before the open, so if the macro leaves the function, no database has been asked
        // for and m_session stays null.
        ZEVA_ENGINE_OR_SKIP();
        // The path lies in the temporary directory, so a file made there goes away with m_dir. The
        // session is opened on what testDatabase returns, which need not be that path itself.
        m_session = srv::Session::open(testsupport::testDatabase(m_dir.filePath("statements.db")));
    }

    // Qt Test pairs this with accepted through the _data suffix, so renaming one means renaming
    // the other. It runs once, before the first row, and fills the table that accepted then reads
    // one row at a time.
    void accepted_data()
    {
        // The column name and type must match the QFETCH in accepted, which looks the value up by
        // the text "command" and expects a QString.
        QTest::addColumn<QString>("command");
        // Keep the doubled blanks, mixed case, trailing semicolon and DELETE without FROM as they
        // are: they are the input under test, and a tidied line would test another text. 'X1'
        // fills the place of a key and need not match a row. An INSERT without a column list also
        // checks the number of columns in its table. Mind the comma after each entry, since C++
        // joins two neighbouring literals without one into a single command.
        static const char *commands[] = {
        "Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo",
        "Select isnull(isAllowManual,0) as isAllowManual from Patient_Data..tbHospitalInfo",
        "Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin",
        "Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = 'X1' and LogOutDate is null;",
        "Select * From BILLING..tbFinancialUserSettings WHERE UserID = 'X1' and FormType = 'X1'",
        "Select * From Billing..tbFinancialUserSettings Where UserID = 'X1' and FormType = '1'",
        "Select ISNULL( isMultiple, 0) as isMultiple FROM PATIENT_DATA..tbPatient WHERE IDNum = 'X1'",
        "Select * from Patient_Data..tbPatient where IDNum = 'X1'",
        "Update Patient_Data..tbPatient set BadDebt = '1' where IDNum = 'X1'",
        "Update Patient_Data..tbPatient set isPHIC = '1' where IDNum = 'X1'",
        "Update Patient_Data..tbPatient set isAdjust = '1' where IDNum = 'X1'",
        "Update Patient_Data..tbPatient2 Set Remarks ='X1' WHERE Idnum = 'X1'",
        "Update Patient_Data..tbOutPatient Set Remarks ='X1' WHERE Idnum = 'X1'",
        "select * from PATIENT_DATA..tbPatient where IDNum = 'X1'",
        "Select * from Patient_Data..tbOutPatient where IDNum = 'X1'",
        "Select billingclerk from Patient_Data..tbpatient where idnum = 'X1'",
        "Select hospnum, idnum, admdate, dcrdate, billingdate, '' as roomid, accountnum from Patient_Data..tboutpatient tbOutpatient where convert(datetime, dcrdate, 105) between '03/15/2022' and '03/15/2022' + ' 23:59:59'",
        "Select idnum from Patient_Data..tbpatient tbpatient where convert(datetime, dcrdate, 105) between '03/15/2022' and '03/15/2022' + ' 23:59:59'",
        "select ardate from patient_data..tbpatient where idnum = 'X1' union all Select ardate from patient_data..tboutpatient where idnum = 'X1'",
        "select lastupdatedar from patient_data..tbpatient where idnum = 'X1' union all Select lastupdatedar from patient_data..tboutpatient where idnum = 'X1'",
        "Update Patient_Data..tbPatient2 Set SeniorCitizen = '1' Where IDNum = 'X1'",
        "select Px.PackageID, P.Package from PATIENT_DATA..tbPatient2 Px left join BUILD_FILE..tbCoAdmPackage P on Px.PackageID = P.PackageID where Px.IDNum = 'X1'",
        "select CreditLine, Remarks from PATIENT_DATA..tbPatient2 where IDNum = 'X1'",
        "Select PatientStatus from Patient_Data..tbMaster Where HospNum = 'X1'",
        "Select hospNum from Patient_Data..tbMaster where HospNum = 'X1'",
        "Select isnull(SeqNum,'') as SeqNum from Patient_Data..tbMaster where HospNum = 'X1'",
        "Update Patient_Data..tbMaster Set SeqNum = 'X1' where HospNum = 'X1'",
        "Update Patient_Data..tbMaster Set SeniorCitizenID = 'X1' Where HospNum = 'X1'",
        "Select IsNull( SeniorCitizenID, '' ) as SeniorCitizenID From Patient_Data..tbMaster Where HospNum = 'X1'",
        "Select Sex from Patient_Data..tbmaster Where HospNum = 'X1'",
        "select * from PATIENT_DATA..tbMaster where HospNum = 'X1'",
        "select * from PATIENT_DATA..tbMaster where HospNum = 'X1'",
        "select hospnum from patient_data..tbmaster2 where hospnum = 'X1'",
        "select top 1 * From Patient_Data..tbPatientGuarantor",
        "select * from PATIENT_DATA..tbCardMaster where HospNum = 'X1'",
        "Select top 1 cast(isnull(BSNum,0) as varchar) as BSNum from Billing..tbZevaBSNum",
        "Select top 1 cast(isnull(BSIPDNum,0) as varchar) as BSIPDNum, cast(isnull(BSOPDNum,0) as varchar) as BSOPDNum from Billing..tbZevaBSNum",
        "Select top 1 cast(isnull(OBShareNum,0) as varchar) as OBShare from Billing..tbZevaLastNumber",
        "Select top 1 cast(isnull(ERShareNum,0) as varchar) as ERShare from Billing..tbZevaLastNumber",
        "Select ControlNum from Billing..tbZevaLastNumber",
        "select * from BILLING..tbBillChargeSlip",
        "INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( 1 )",
        "UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = 1 ",
        "Select top 1 isnull(Refnum,0) as RefNum from BILLING..tbZEVALastRefNum",
        "Select * from Billing..tbZevaMaster where IDNum = 'X1'",
        "SELECT RefNum From BILLING..BillingOthersSOA WHERE IDNUM = 'X1' AND DrCr = 'P' AND ItemID = 'X1' AND Lgrp = 'S' ",
        "SELECT RefNum From BILLING..OPBillingOthersSOA WHERE IDNUM = 'X1' AND DrCr = 'P' AND ItemID = 'X1' AND Lgrp = 'S' ",
        "Delete Billing..tbPackage_Transaction Where IDNum = 'X1'",
        "Select * from Billing..tbCashCollector where CollectorID = 'X1'",
        "Select sum(isnull(Amount,0)) as Amount from Billing..tbBillHMOCharges where IDNum = 'X1' Group by IDNum having sum(Amount) > 0 ",
        "select max(isnull(SecondaryAccount,'')) as SecondaryAccount, max(isnull(PrimaryInCost,0)) as PrimaryInCost, max(isnull(SecondaryInCost,0)) as SecondaryInCost from Billing..tbBillHMOCharges Where IDNum = 'X1'",
        "select IDNum, isnull(PrimaryAccountAmount,0) as PrimaryAmount, isnull(Account1,'') as Account1, isnull(Account1Amount,0) as Account1Amount, isnull(HospBillPrimary,0) as HospitalBillPrimary, isnull(HospBill1,0) as HospBill1, isnull(ProfFeePrimary,0) as ProfFeePrimary, isnull(ProfFee1,0) as ProfFee1 From Billing..tbZevaMultipleCompanyMaster Where IDNum = 'X1'",
        "select IDNum, isnull(PrimaryAccountAmount,0) as PrimaryAmount, isnull(Account1,'') as Account1, isnull(Account1Amount,0) as Account1Amount, isnull(HospBill1,0) as HospBill1, isnull(ProfFee1,0) as ProfFee1 From Billing..tbZevaMultipleCompanyMaster Where IDNum = 'X1'",
        "Select RevenueID from billing..tbbilldailybill where itemID ='X1' and idnum ='X1'",
        "delete billing..tbbilldailybill where idnum = 'X1' and revenueid = 'X1' and itemid = 'X1' and convert(datetime,transdate,105) between '03/15/2022' and '03/15/2022' +  ' 23:59:59' and ltrim(rtrim(isnull(refnum,''))) = 'X1' and amount = 1234.50 and userid = 'X1'",
        "delete billing..tbbillopdailyout where idnum = 'X1' and revenueid = 'X1' and itemid = 'X1' and convert(datetime,transdate,105) between '03/15/2022' and '03/15/2022' +  ' 23:59:59' and ltrim(rtrim(isnull(refnum,''))) = 'X1' and amount = 1234.50 and userid = 'X1'",
        "Select isnull(Transdate, getdate()) as TransDate from Billing..tbCashORMaster where refnum = 'X1'",
        "Select isnull(Amount,0) as Amount from Billing..tbCashORMaster where Refnum = 'X1'",
        "Select isnull(Transdate, getdate()) as TransDate from Billing..tbZEVAARTransdate  where refnum = 'X1'",
        "Select * from Billing..tbZevaPromisory where IDNum = 'X1'",
        "Select Max(Convert(Int, PnNumber )) + 1 as PnNumber From Billing..tbZevaPromisory",
        "Update Billing..tbZevaPromisory set TCT = '1', RCM = '1', CHM = '1', PostDated = '1', Others = '1' where IDNum = 'X1' ",
        "SELECT ( ISNULL(LastRVNum, 0 ) + 1 ) as RVNum FROM BILLING..tbBillRefundVoucherNumber",
        "UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = 1",
        "select * from Billing..tbbillrefundvouchernumber",
        "update billing..tbbillrefundvouchernumber set lastrvnum = lastrvnum + 1",
        "select sum(Points) Points from BILLING..CardTransaction where CardNumber = 'X1'",
        "select sum(HospitalPoints) Points from BILLING..DoctorsLoyaltyTrans where DoctorID = 'X1'",
        "Select * from  Billing..tbZevaInvoiceMaster where InvoiceNumber = 'X1'",
        "select * from billing..tbEndorsementReprint where InvoiceNumber = 'X1'",
        "select * from billing..tbbillautoroomlog where lastlog = '03/15/2022'",
        "insert into billing..tbbillautoroomlog(lastlog) values ('03/15/2022')",
        "select * from billing..tbzevaautoreceivablelog where lastlog = '03/15/2022'",
        "insert into billing..tbzevaautoreceivablelog(lastlog) values ('03/15/2022')",
        "select lastinvoicenum from billing..tbzevalastendorsementnumber",
        "update billing..tbzevalastendorsementnumber set lastinvoicenum = lastinvoicenum + 1",
        "delete billing..tbbillinpatienttotalbill",
        "Update Billing..tbbillPostedDisbHeader set RemittanceDate = '03/15/2022' where DocNumber = 'X1'",
        "Insert into Billing..tbZevaRemittanceLog(Transdate, DocNum, RemittanceDate, UserID) values(GetDate(), 'X1', '03/15/2022', 'X1' )",
        "Select Max(ControlNo) as ControlNo From Billing..tbZevaMedicalFeeCollection",
        "Select * From Billing..tbZevaMedicalFeeCollection Where ControlNo = 'X1'",
        "Insert into Billing..tbDoctorLastNum values(1)",
        "Update Billing..tbDoctorLastNum set DocNum = '12'",
        "Insert into Billing..tbDoctorsReferralHeader values('12','X1','03/15/2022','03/15/2022','03/15/2022 10:00:00','P')",
        "UPDATE Billing..TbDoctorsReferralHeader SET Status = 'C'  where DocNum = '12'",
        "DELETE from Billing..TbDoctorsReferral where DocNum = '12'",
        "Select IsNull(LastCommissionNum, 0 ) + 1 as CommissionNum, GetDate() as CurDate From Billing..tbZevaCommissionNumber",
        "Select CommissionNum, StartDate, EndingDate, Convert( Varchar(10), RunDate, 101) as ReportDate, Convert(Varchar(10), RunDate, 108) as ReportTime, RevenueID, IsNull( ItemID, '') as ItemID From Billing..tbZevaCommission Where CommissionNum = 'X1'",
        "Update Billing..tbCashassessment set ORNumber = 'X1', RecordStatus = '1', isPartial = 1 where Refnum = 'X1' and RevenueID = 'X1'",
        "Update Billing..tbCashassessment set ORNumber = 'X1', RecordStatus = '1', isPartial = 1 where Refnum = 'X1' and RevenueID in ('28','WT')",
        "Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where Refnum = 'X1' and RevenueID = 'X1' and isnull(ORNumber,'') = ''",
        "Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where Refnum = 'X1' and RevenueID in ('28','WT') and isnull(ORNumber,'') = ''",
        "Select * from Billing..tbBillRentalAssessLog where convert(varchar(7), ReportDate, 120) = convert(varchar(7), '2022-03-15', 120)",
        "Select Remarks from Billing..tbZevaSummaryOfAccounts_Remarks where convert(varchar(10),ReportDate,101) =  '03/15/2022' ",
        "Select Class from Build_File..tbCoCompany Where AccountNum = 'X1'",
        "select * from BUILD_FILE..tbCoCompany where AccountNum = 'X1'",
        "Select ISNULL( Town, '' ) + ', ' + ISNULL( Province, '' ) as ZipCodeDesc From Build_File..tbcoAddress Where ZipCode = 'X1'",
        "Select * From Build_File..tbCoDoctorBill Where DoctorBillID = 1",
        "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') + isnull(MiddleName, '') as DoctorName, DoctorID as Code From Build_File..tbCoDoctor Where LastName Like 'DE%' ORDER by LastName",
        "Select isnull(ItemName,'') as ItemName, RevenueID as Code From Build_File..tbCoRevenueCode Where ItemName Like 'DE%' ORDER by ItemName",
        "Select isnull(Category,'') as ItemName, CategoryID as Code From Build_File..tbCoDocCategory Where Category Like 'DE%' ORDER by Category",
        "Select CategoryID, Category From Build_File..tbCoDocCategory Where CategoryID = 'X1'",
        "select * from BUILD_FILE..tbCoDoctor where DoctorID = 'X1'",
        "Select DoctorID, isnull(LastName,'') + ', ' + isnull(FirstName,'') +  ' ' + isnull(MiddleName, '') as DoctorName From Build_File..tbCoDoctor Where DoctorID = 'X1'",
        "Select RevenueID, isnull(ItemName,'') as ItemName From Build_File..tbCoRevenueCode Where RevenueID = 'X1'",
        "select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + isnull(middlename,'') as doctorname, doctorid from build_file..tbcodoctor tbcodoctor order by lastname, firstname ",
        "select isnull(lastname,'') as lastname, isnull(firstname,'') as firstname, isnull(middlename,'') as middlename from build_file..tbcodoctor tbcodoctor where doctorid = 'X1'",
        "select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + isnull(middlename,'') as doctorname, doctorid from build_file..tbcodoctor tbcodoctor where lastname like 'X1' + '%' order by lastname, firstname ",
        "select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + isnull(middlename,'') as doctorname, doctorid from build_file..tbcodoctor tbcodoctor where lastname like 'X1' + '%' and firstname like 'X1' + '%' order by lastname, firstname ",
        "Select * from Build_File..tbCoSectionHead where code = 'X1'",
        "select top 1 TotalGross as PackageGross from build_file..tbcoadmpackage_items where packageid ='X1'",
        "Select * from Build_File..tbCoBusinessClass where Code = 'X1'",
        "delete Station..tbNurseDischargeNotice where idnum = 'X1'",
        "Select Billing.dbo.fnGetInvoiceNum( 'X1','X1') as InvoiceNum",
        "Select Billing.dbo.fn_IsHMO('X1') as IsHMO",
        "Select billing.dbo.fn_CheckIfSeniorCitizen('X1') as SeniorCitizen",
        "Select Billing.dbo.fn_GetInvoiceNumber('X1') as InvoiceNumber",
        "Select Billing.dbo.fncGetUserName( 'X1') as UserName ",
        "select getdate() as serverdate",
        };
        // The row's tag is the first 90 bytes of its command; the commands are plain ASCII, so the
        // cut splits no character. Tags can repeat. The two updates of tbCashassessment that set
        // ORNumber = 'X1' both end at "isPartial = 1 wh", before their WHERE clauses differ, so
        // after a failure the tag may fit more than one entry and the error text has to tell them
        // apart.
        for (const char *c : commands)
            QTest::newRow(QByteArray(c).left(90).constData()) << QString::fromUtf8(c);
    }

    // Translates and runs the command of the current row. The outcome is carried out of the try
    // block as text, so that success and failure pass through the same rollback before anything is
    // checked.
    void accepted()
    {
        // Declares a local QString named command and fills it from the current row.
        QFETCH(QString, command);
        // Opened before the command, since many rows write. For example, the insert into
        // tbDoctorsReferralHeader with number '12' is undone at the end of its row, so the later
        // UPDATE for DocNum '12' does not find it and has to be accepted without it.
        m_session->beginTransaction();
        // Empty stands for accepted, so the check below depends on SqlError bringing a text with
        // it.
        QString error;
        // An SqlError has to be caught here rather than leave the function, or the rollback would
        // be passed over and the next row would begin inside a transaction that is still open.
        try {
            // Only the translation is checked here: the text is the test's own.
            testsupport::query(*m_session, command);
        } catch (const srv::SqlError &e) {
            // The text is copied because the exception object ends with this handler, while the
            // message is needed after the rollback.
            error = e.message();
        }
        // Must stay above the check: QVERIFY2 returns from the function when it fails, and a
        // rollback placed after it would then not run.
        m_session->rollback();
        // Prints the session's own error text as the reason for the failure, which is what names
        // the table, column or function that was not accepted.
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

// Gives the file its own main with a QCoreApplication, so no display is needed. The moc file is
// included below because the Q_OBJECT class is declared in this .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestStatements)
#include "test_statements.moc"
