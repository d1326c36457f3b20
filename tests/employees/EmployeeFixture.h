/*
 * Seeds the databases the employee tests run against, as an ordered list of SQL insert statements;
 * the header itself runs nothing, so a test has to execute them before it reads any figure. Rows
 * are tied together by plain key values: a company account number leads to a visit, the visit
 * number to its receivable record and bill lines, and the revenue code and doctor to each line.
 * Rows that others refer to come first, so keep that order when adding some. Visit numbers
 * starting with P go to the outpatient tables, the rest to the inpatient ones, which is the same
 * split doctorOpen and lineCount make when they choose a table.
 */
#pragma once
// A small hospital of employees' accounts: three employees of class EMP
// (two admissions and one consultation, each with a room charge and
// doctors' fees), one employee of another class, departments and the
// salary-deduction revenue codes.

namespace employeefixture {

// Adjacent literals join into one statement, so a comma lost between entries would merge two
// inserts. There is no null terminator; loop by the array's size. Billed amounts add up to 8000
// for 5001 (5000 room, 2000 D01, 1000 D02), 4500.50 for 5002, 1300 for P7003 and 100 for 5004;
// changing an amount shifts these totals. C001 has class EMP but account type C, and E004 has type
// E but class CON, so neither column alone picks out the three employees. Only E001 starts with a
// department. NetAmount and BillPart, which doctorOpen reads, are not set by these inserts.
inline const char *const Fixture[] = {
    "insert into password..tbpasswordmain (employeeid, lastname, firstname, middlename, PasswordHash) values ('1001', 'CLERK', 'ANA', 'B', 'x')",
    "insert into Build_File..tbCoBusinessClass (Code, Classification) values ('EMP', 'HOSPITAL EMPLOYEES')",
    "insert into Build_File..tbCoBusinessClass (Code, Classification) values ('CON', 'CONTRACTUAL')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, Class, AccountType) values ('PERSONAL', 'PERSONAL', 'PERS', 'C')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, Class, AccountType) values ('E001', 'AQUINO, ROSA', 'EMP', 'E')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, Class, AccountType) values ('E002', 'BAUTISTA, LEO', 'EMP', 'E')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, Class, AccountType) values ('E003', 'CASTRO, IDA', 'EMP', 'E')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, Class, AccountType) values ('E004', 'DIAZ, NOEL', 'CON', 'E')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, Class, AccountType) values ('C001', 'ACME CORP', 'EMP', 'C')",
    "insert into Build_File..tbCoRoom (RoomID, RoomRate, RoomType) values ('301', 1500, 'D')",
    "insert into Build_File..tbCoRoom (RoomID, RoomRate, RoomType) values ('OPD', 0, 'A')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
    "values ('SD', 'SALARY DEDUCTION', 'N', 'C', 'S', 'SD100', 'SD101')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
    "values ('SF', 'SALARY DEDUCTION - PROF. FEE', 'N', 'P', 'S', 'SF100', 'SF101')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
    "values ('RM', 'ROOM AND BOARD', 'N', 'D', 'H', 'HM801', 'HM802')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
    "values ('MD', 'PROFESSIONAL FEE', 'N', 'P', 'F', 'MM506', 'MM507')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D01', 'SANTOS', 'ANA', 'M')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D02', 'REYES', 'JOSE', 'P')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000101', 'AQUINO', 'ROSA', 'L')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000102', 'BAUTISTA', 'LEO', 'M')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000103', 'CASTRO', 'IDA', 'N')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000104', 'DIAZ', 'NOEL', 'O')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID) values ('5001', '000101', 'E001', '301')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID) values ('5002', '000102', 'E002', '301')",
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) values ('P7003', '000103', 'E003')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID) values ('5004', '000104', 'E004', '301')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5001', '000101', 'I', 'E001')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5002', '000102', 'I', 'E002')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('P7003', '000103', 'O', 'E003')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5004', '000104', 'I', 'E004')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, TransDate) "
    "values ('5001', '000101', 'C1AR', 'RM', '', 1, 5000, 'D', 'H', '2026-01-05 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, TransDate) "
    "values ('5001', '000101', 'C1AR', 'MD', 'D01', 1, 2000, 'P', 'F', '2026-01-05 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, TransDate) "
    "values ('5001', '000101', 'C1AR', 'MD', 'D02', 1, 1000, 'P', 'F', '2026-01-05 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, TransDate) "
    "values ('5002', '000102', 'C2AR', 'RM', '', 1, 3000.50, 'D', 'H', '2026-01-06 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, TransDate) "
    "values ('5002', '000102', 'C2AR', 'MD', 'D01', 1, 1500, 'P', 'F', '2026-01-06 09:00:00.000')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, TransDate) "
    "values ('P7003', '000103', 'C3AR', 'RM', '', 1, 800, 'D', 'H', '2026-01-07 09:00:00.000')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, TransDate) "
    "values ('P7003', '000103', 'C3AR', 'MD', 'D02', 1, 500, 'P', 'F', '2026-01-07 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, TransDate) "
    "values ('5004', '000104', 'C4AR', 'RM', '', 1, 100, 'D', 'H', '2026-01-08 09:00:00.000')",
    "insert into Billing..tbZevaDepartment (code, Description) values ('NUR', 'NURSING SERVICE')",
    "insert into Billing..tbZevaDepartment (code, Description) values ('NTR', 'NUTRITION')",
    "insert into Billing..tbZevaDepartment (code, Description) values ('LAB', 'LABORATORY')",
    "insert into Billing..tbZevaEmployeeAccount (AccountNum, DepartmentCode) values ('E001', 'NUR')",
};

} // namespace employeefixture
