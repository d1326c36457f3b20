/*
 * Holds the starting rows of the promissory-note and collection-notice tests as an ordered array
 * of SQL insert statements. Bill lines hang on an admission through IDNum, fee lines name their
 * doctor in ItemID, and the stored note points to its co-makers by code. Patients, doctors and
 * co-makers come before the rows that use them, so the order matters if the tables enforce those
 * links. The namespace keeps this array apart from the one of the same name in the loyalty
 * fixture, so a test can include both.
 */
#pragma once
// The small hospital of the promissory-note and collection-notice tests:
// admission 1001 with a hospital bill of 10,000.00 and two doctors' fees
// (2,500.00 and 1,000.00), admission 1002 with a stored note numbered
// 00000007 (co-makers in rows 1 and 4, a co-maker with no middle name, an
// LOA of 100 and a stale total), admission 1003 with no fee lines, a
// consultation P2001, three co-makers and the collection head. Admission
// 1004 carries Medicare shares, payments and discounts on both sides of its
// bill; admission 1005 paid its doctor more than his fee.

namespace notefixture {

// Patient 0002 owns admissions 1002 to 1005, so a lookup by HospNum alone finds four stays and
// only IDNum picks one. REYES is the last name of that patient, of doctor D001 and of co-maker
// 000002, which makes a name from the wrong table easy to overlook unless first names are compared
// too. Consultation P2001 has neither a tbZevaMaster row nor bill lines, unlike the five
// admissions. Statements that span several literals have no comma until their end; keep it so when
// adding rows.
inline const char *const Fixture[] = {
    "insert into password..tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash) "
    "values ('E100', 'BAUTISTA', 'ROSA', 'LIM', '7', 'x')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('PERSONAL', 'PERSONAL', 'C')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('0001', 'DELA CRUZ', 'JUAN', 'P')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('0002', 'REYES', 'MARIA', 'L')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) "
    "values ('1001', '0001', 'PERSONAL', '2024-01-05 08:00:00.000', '2024-01-10 14:30:00.000')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) "
    "values ('1002', '0002', 'PERSONAL', '2024-02-01 08:00:00.000', '2024-02-04 10:00:00.000')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) "
    "values ('1003', '0002', 'PERSONAL', '2024-03-01 08:00:00.000', '2024-03-02 10:00:00.000')",
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) "
    "values ('P2001', '0001', 'PERSONAL', '2024-04-04 08:00:00.000', '2024-04-04 11:00:00.000')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('1001', '0001', 'I', 'PERSONAL')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('1002', '0002', 'I', 'PERSONAL')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('1003', '0002', 'I', 'PERSONAL')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D001', 'REYES', 'JOSE', 'M')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D002', 'LIM', 'ANA', 'T')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1001', '0001', 'C1AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 7000, 'D', 'H', '2024-01-06 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1001', '0001', 'C2AR', 'RM', 'R101', 'ROOM 101', 3000, 'D', 'H', '2024-01-10 08:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1001', '0001', 'C2AR', 'MD', 'D001', 'REYES, JOSE M.', 2500, 'P', 'F', '2024-01-10 08:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1001', '0001', 'C2AR', 'AN', 'D002', 'LIM, ANA T.', 1000, 'P', 'F', '2024-01-10 08:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1002', '0002', 'C3AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 5000.5, 'D', 'H', '2024-02-02 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1003', '0002', 'C4AR', 'RM', 'R101', 'ROOM 101', 1500, 'D', 'H', '2024-03-01 09:00:00.000')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) "
    "values ('1004', '0002', 'PERSONAL', '2024-03-10 08:00:00.000', '2024-03-15 10:00:00.000')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) "
    "values ('1005', '0002', 'PERSONAL', '2024-03-20 08:00:00.000', '2024-03-21 10:00:00.000')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('1004', '0002', 'I', 'PERSONAL')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('1005', '0002', 'I', 'PERSONAL')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1004', '0002', 'C5AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 12000, 'D', 'H', '2024-03-11 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1004', '0002', 'C6AR', 'RM', 'R101', 'ROOM 101', 8000.5, 'D', 'H', '2024-03-15 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1004', '0002', 'C6AR', 'MD', 'D001', 'REYES, JOSE M.', 6000, 'P', 'F', '2024-03-15 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1004', '0002', 'PH04', 'PX', '', 'PHILHEALTH - HOSPITAL', 3000.25, 'C', 'M', '2024-03-15 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1004', '0002', 'PH04', 'PP', 'D001', 'PHILHEALTH - PROFESSIONAL FEE', 1500, 'P', 'M', '2024-03-15 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1004', '0002', 'OR04', 'CP', '', 'PAYMENT', 4000, 'C', 'S', '2024-03-15 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1004', '0002', 'OR04', 'FP', 'D001', 'PROFESSIONAL FEE PAYMENT', 500, 'P', 'S', '2024-03-15 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1004', '0002', 'DS04', 'SC', '', 'SENIOR CITIZEN DISCOUNT', 1234.56, 'C', 'D', '2024-03-15 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1004', '0002', 'DS04', 'FD', 'D001', 'PROFESSIONAL FEE DISCOUNT', 250, 'P', 'D', '2024-03-15 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1005', '0002', 'C7AR', 'RM', 'R101', 'ROOM 101', 1000, 'D', 'H', '2024-03-20 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1005', '0002', 'C7AR', 'MD', 'D001', 'REYES, JOSE M.', 500, 'P', 'F', '2024-03-21 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "TransDate) values ('1005', '0002', 'OR05', 'FP', 'D001', 'PROFESSIONAL FEE PAYMENT', 700, 'P', 'S', '2024-03-21 09:00:00.000')",
    "insert into Billing..tbZevaCoMaker (code, LastName, FirstName, MiddleName, Barangay, ZipCode, TelNo, Relationship, "
    "EmployerName, EmployerAddress, EmployerTelNo, Remarks) values ('000001', 'SANTOS', 'PEDRO', 'M', '5 MABINI ST.', "
    "'1100', '555-0101', 'BROTHER', 'ACME CORP.', 'MAKATI', '555-0200', 'GOOD PAYER')",
    "insert into Billing..tbZevaCoMaker (code, LastName, FirstName, MiddleName, Barangay, ZipCode, TelNo, Relationship, "
    "EmployerName, EmployerAddress, EmployerTelNo, Remarks) values ('000002', 'REYES', 'ANA', NULL, '8 LUNA ST.', "
    "'1600', '555-0102', 'SISTER', 'BETA INC.', 'PASIG', '555-0300', NULL)",
    "insert into Billing..tbZevaCoMaker (code, LastName, FirstName, MiddleName, Barangay, ZipCode, TelNo, Relationship, "
    "EmployerName, EmployerAddress, EmployerTelNo, Remarks) values ('000003', 'GARCIA', 'LUIS', 'B', '2 RIZAL AVE.', "
    "'1000', '555-0103', 'FRIEND', 'GAMMA CO.', 'MANILA', '555-0400', '')",
    "insert into Billing..tbZevaPromisory (IDNum, PnNumber, HospNum, Amount, DueDate, PromisoryDate, Remarks, "
    "InterestRate, deduction, HospBill, ProfFee, ARBalance, loa, MBF, CreditCard, ApprovedBy, AdmittingStaff, "
    "BillingStaff, ReceivableStaff, Collateral, Terms, MakerCode, CoMakerCode, CoMaker3, CoMaker4, CoMaker5, "
    "Additional1, AdditionalValue1, TCT, RCM, CHM, PostDated, Others) values ('1002', '00000007', '0002', 4000, "
    "'2024-05-04 00:00:00.000', NULL, 'MONTHLY', 2, 100, 4000, 0, 4100, 100, 0, 0, 'DR. CRUZ', 'ADMITTING', "
    "'BILLING', 'CREDIT', 'LAND TITLE', '3 MONTHS', '000002', '', NULL, '000003', NULL, 'CAR', '150000', 1, 0, 1, 0, 0)",
};

} // namespace notefixture
