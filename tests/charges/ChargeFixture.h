/*
 * Supplies the rows with which the charge tests and the two screenshot programs fill a fresh
 * database before a window opens. The statements run in array order, either through
 * testsupport::createDatabase or one by one on a session, and tests add their own rows after them.
 * The rows hang together by their keys: both admissions and both consultations belong to patient
 * 000101, and both admissions lie in room 301. Changing an identifier, a rate or an account here
 * therefore changes what several programs expect.
 */
#pragma once
// The small hospital of the charge entry tests: one patient, an admission in a
// class-D room, a multi-payer admission, an HMO and a personal consultation,
// revenue codes of each kind, priced exams and a doctor.

namespace chargefixture {

// Neighbouring string literals without a comma join into one statement, which is how the longer
// revenue code rows are split; a comma lost between two statements would merge them in the same
// way. Some rows are uneven on purpose of coverage: consultation P7002 names an account that has
// no company row and has no row in tbZevaMaster, VT has no receivable codes, exam FBS has zero
// rates, and the patient's last name ends in a blank. LB is the one revenue code with WithItems
// set to Y.
inline const char *const Fixture[] = {
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000101', 'DELA CRUZ ', 'JUAN', 'P')",
    "insert into Build_File..tbCoRoom (RoomID, RoomRate, RoomType) values ('301', 1500, 'D')",
    "insert into Build_File..tbCoRoom (RoomID, RoomRate, RoomType) values ('OPD', 0, 'A')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('PERSONAL', 'PERSONAL', 'C')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('H001', 'MEDICARD', 'H')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('C001', 'ACME CORP', 'C')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('C002', 'BETA INC', 'C')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID, isMultiple) values ('5001', '000101', 'PERSONAL', '301', 0)",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID, isMultiple) values ('5002', '000101', 'C001', '301', 1)",
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) values ('P7001', '000101', 'H001')",
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) values ('P7002', '000101', 'X999')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5001', '000101', 'I', 'PERSONAL')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5002', '000101', 'I', 'C001')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('P7001', '000101', 'O', 'H001')",
    "insert into Billing..tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1) values ('5002', 'C001', 'C002')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
    "values ('RM', 'ROOM AND BOARD', 'N', 'D', 'H', 'HM801', 'HM802')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
    "values ('LB', 'LABORATORY', 'Y', 'D', 'H', 'HM811', 'HM812')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
    "values ('XR', 'X-RAY', 'N', 'D', 'H', 'HM821', 'HM822')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
    "values ('MD', 'PROFESSIONAL FEE', 'N', 'P', 'F', 'MM506', 'MM507')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP) values ('VT', 'VAT', 'N', 'P', 'V')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
    "values ('CP', 'PAYMENT', 'N', 'C', 'S', 'CP100', 'CP101')",
    "insert into Build_File..tbCoExam (RevenueID, ItemID, Description, RateA, RateC, RateD) values ('LB', 'CBC', 'COMPLETE BLOOD COUNT', 250, 300, 400)",
    "insert into Build_File..tbCoExam (RevenueID, ItemID, Description, RateA, RateC, RateD) values ('LB', 'FBS', 'FASTING BLOOD SUGAR', 0, 0, 0)",
    "insert into Build_File..tbCoExam (RevenueID, ItemID, Description, RateA, RateC, RateD) values ('XR', 'CXR', 'CHEST PA', 500, 550, 650)",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D01', 'SANTOS', 'ANA', 'M')",
};

} // namespace chargefixture
