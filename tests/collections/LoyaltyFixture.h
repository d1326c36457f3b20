/*
 * Holds the starting rows of the loyalty tests as an array of SQL insert statements, one statement
 * to an element. The rows are tied together by plain key values: HospNum links a patient to
 * admissions, card and bill lines, IDNum links a bill line to its admission, and DoctorID links
 * point rows to a doctor. Array order puts patients, room, company, revenue codes and doctors
 * ahead of the rows that refer to them, so the statements are meant to run from first to last. The
 * array is inline, so several test sources can include it and still share one definition.
 */
#pragma once
// The small hospital of the loyalty tests: two patients, admissions with a
// bill of 1,000.75, 90,000.00 and none, a consultation of 1,500.00, doctors
// with 800, 2,000, 1,000, 80,000 and no points, and a patients' card with
// 1,500 points whose holder has one admission with a senior discount and
// one without.

namespace loyaltyfixture {

// Adjacent string literals with no comma between them join into one statement, as in the bill
// inserts split before "values"; a comma added there would cut the statement in two, and one
// dropped between elements would fuse two inserts. The doubled apostrophe in DOCTOR''S is SQL
// quoting for a single one. The blank after DELA CRUZ is part of the stored name, so output built
// from it shows whether the reader trims. Admissions are billed in tbbilldailybill, while
// consultation P7001 is billed in tbbillopdailyout under room OPD, which has no tbCoRoom row.
inline const char *const Fixture[] = {
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000101', 'DELA CRUZ ', 'JUAN', 'P')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000202', 'REYES', 'MARIA', 'L')",
    "insert into Build_File..tbCoRoom (RoomID, RoomRate, RoomType) values ('301', 1500, 'D')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('PERSONAL', 'PERSONAL', 'C')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID, isMultiple) values ('5001', '000101', 'PERSONAL', '301', 0)",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID, isMultiple) values ('5002', '000101', 'PERSONAL', '301', 0)",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID, isMultiple) values ('5003', '000101', 'PERSONAL', '301', 0)",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID, isMultiple) values ('5004', '000202', 'PERSONAL', '301', 0)",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID, isMultiple) values ('5005', '000202', 'PERSONAL', '301', 0)",
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) values ('P7001', '000101', 'PERSONAL')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5001', '000101', 'I', 'PERSONAL')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('P7001', '000101', 'O', 'PERSONAL')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP, ARCode, ARAdjustCode) "
    "values ('RM', 'ROOM AND BOARD', 'N', 'D', 'H', 'HM801', 'HM802')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP) values ('DL', 'DOCTOR''S LOYALTY POINTS', 'N', 'C', 'D')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP) values ('JQ', 'LOYALTY CARD POINTS', 'N', 'C', 'D')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP) values ('SC', 'SENIOR CITIZEN DISCOUNT', 'N', 'C', 'D')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP) values ('CP', 'PAYMENT', 'N', 'C', 'S')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D01', 'SANTOS', 'ANA', 'M')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D02', 'CRUZ', 'PEDRO', 'A')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D03', 'LIM', 'ROSA', 'T')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D04', 'TAN', 'LUIS', 'B')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D05', 'GO', 'EVA', 'C')",
    "insert into Billing..DoctorsLoyaltyTrans (DoctorID, IDNum, PatientType, HospitalPoints, Amount) values ('D01', '4001', 'I', 500, 5000)",
    "insert into Billing..DoctorsLoyaltyTrans (DoctorID, IDNum, PatientType, HospitalPoints, Amount) values ('D01', '4002', 'I', 300, 3000)",
    "insert into Billing..DoctorsLoyaltyTrans (DoctorID, IDNum, PatientType, HospitalPoints, Amount) values ('D03', '4003', 'I', 80000, 800000)",
    "insert into Billing..DoctorsLoyaltyTrans (DoctorID, IDNum, PatientType, HospitalPoints, Amount) values ('D04', '4004', 'I', 2000, 20000)",
    "insert into Billing..DoctorsLoyaltyTrans (DoctorID, IDNum, PatientType, HospitalPoints, Amount) values ('D05', '4005', 'I', 1000, 10000)",
    "insert into Patient_Data..tbCardMaster (HospNum, CardType) values ('000202', 'G')",
    "insert into Billing..CardTransaction (CardNumber, HospNum, IDNum, Points, Amount) values ('000202', '000202', '4006', 1500, 15000)",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, LGRP, AccountNum, RoomID, TransDate) "
    "values ('5001', '000101', 'C1AR', 'RM', 1, 1000.75, 'D', 'H', 'PERSONAL', '301', '2026-12-01 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, LGRP, AccountNum, RoomID, TransDate) "
    "values ('5002', '000101', 'C2AR', 'RM', 1, 90000, 'D', 'H', 'PERSONAL', '301', '2026-12-01 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, LGRP, AccountNum, RoomID, TransDate) "
    "values ('5004', '000202', 'C3AR', 'RM', 1, 2000, 'D', 'H', 'PERSONAL', '301', '2026-12-01 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, LGRP, AccountNum, RoomID, TransDate) "
    "values ('5004', '000202', 'SC1', 'SC', 1, 100, 'C', 'D', 'PERSONAL', '301', '2026-12-01 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, LGRP, AccountNum, RoomID, TransDate) "
    "values ('5005', '000202', 'C4AR', 'RM', 1, 2000, 'D', 'H', 'PERSONAL', '301', '2026-12-01 09:00:00.000')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, LGRP, AccountNum, RoomID, TransDate) "
    "values ('P7001', '000101', 'C5AR', 'RM', 1, 1500, 'D', 'H', 'PERSONAL', 'OPD', '2026-12-01 09:00:00.000')",
};

} // namespace loyaltyfixture
