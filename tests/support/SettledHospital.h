#pragma once
// A small hospital whose visits are settled, open and reopened, and the
// housekeeping moves run over it: what the housekeeping tests of the
// procedures and of the templates run before and after each move. Qt Core
// only, so a server-level test can use it.

#include <QList>
#include <QString>
#include <QVariantList>

#include <utility>

namespace testsupport {

// Company C001 and its patients; the visits, each line's amount worked by
// hand (NetAmount: a debit adds, a payment takes away):
//  1001 (in-patient, 06/02-06/08/2024): 1,000.00 hospital, 3,000.00 doctor's
//       fee, paid 4,000.00 on 06/20: settled, every line in June.
//  1002 (in-patient, 04/01-04/05/2024): 1,000.00 charged and paid in April,
//       both lines already in the archive; a late charge of 250.00 on
//       08/15/2024, live: an archived visit reopened, owing 250.00.
//  1003 (in-patient, 08/01-08/05/2024): 700.00 charged, 200.00 paid: owes 500.00.
//  1004 (in-patient, 07/01-07/03/2024): 500.005 charged (a stored fraction),
//       500.005 paid on 07/15: settled in July.
//  5001B (out-patient, 06/12/2024, discharged at the day's last moment):
//       100.00 charged and paid at 23:59:59.999 of the same day: settled.
//  5002B (out-patient, 08/10/2024): 300.00 charged: owes it.
// Besides, every ledger group in both kinds and both halves: 1001 (live),
// 5001B (live) and 1002 (archived) each hold, within their month, interest
// 50.00 (I, +), a discount 30.00 (D, -), PhilHealth 10.00 (M, -),
// withholding 5.00 (W, -), an adjustment 5.00 (A, -), a refund 20.00 (R, +)
// with its payment 20.00 (S, -), a doctor's VAT memo 7.00 (V, 0) and a
// package marker 9.00 (K, 0), and a fee of 10.00 of doctor D1 (P F, +)
// paid to him on the visit (P S, -): 50 - 30 - 10 - 5 - 5 + 20 - 20 + 10 -
// 10 = 0.00, so every figure above stands.
// The transfer of June moves 1001 and 5001B: June lies wholly in the
// archive then. Purging and the closing transfers as of 09/30/2024 move
// 1001, 1004 and 5001B.
inline const char *const kSettledHospital = R"(
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('E100', 'DIAZ', 'JUAN', 'x', 1);
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, AccountType, CreditLimit) VALUES
 ('C001', 'ACME CORP', 'C', 'C', 100000);
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D1', 'SANTOS', 'ANA');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('LB', 'LABORATORY', 'D', 'H'), ('XR', 'X-RAY', 'D', 'H'), ('OR', 'PAYMENT', 'C', 'C'), ('PF', 'DOCTORS FEE', 'P', 'F'),
 ('GI', 'INTEREST', 'D', 'I'), ('GD', 'DISCOUNT', 'C', 'D'), ('GM', 'PHILHEALTH', 'C', 'M'),
 ('GW', 'WITHHOLDING TAX', 'C', 'W'), ('GA', 'ADJUSTMENT', 'C', 'A'), ('GR', 'REFUND', 'D', 'R'),
 ('GS', 'SETTLEMENT', 'C', 'S'), ('GV', 'VAT', 'P', 'V'), ('GK', 'PACKAGE', 'D', 'K'), ('GP', 'DOCTORS PAYMENT', 'P', 'S');
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, AccountNum) VALUES
 ('0001', 'CRUZ', 'PEDRO', 'L', 'C001'), ('0002', 'REYES', 'ROSA', '', 'C001'), ('0003', 'LIM', 'JOSE', 'T', 'C001'),
 ('0004', 'SY', 'ANNA', '', 'C001'), ('0006', 'TAN', 'MARIA', '', 'C001'), ('0007', 'UY', 'LEO', '', 'C001');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, AttendingDoctor) VALUES
 ('1001', '0001', 'C001', '2024-06-02 08:00:00.000', '2024-06-08 10:00:00.000', 'D1'),
 ('1002', '0002', 'C001', '2024-04-01 08:00:00.000', '2024-04-05 10:00:00.000', 'D1'),
 ('1003', '0003', 'C001', '2024-08-01 08:00:00.000', '2024-08-05 10:00:00.000', 'D1'),
 ('1004', '0004', 'C001', '2024-07-01 08:00:00.000', '2024-07-03 10:00:00.000', 'D1');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES
 ('5001B', '0006', 'C001', '2024-06-12 08:00:00.000', '2024-06-12 23:59:59.999'),
 ('5002B', '0007', 'C001', '2024-08-10 08:00:00.000', '2024-08-10 08:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate, BillingDate, DueDate) VALUES
 ('1001', '0001', 'I', 'C001', '2024-06-02 08:00:00.000', '2024-06-08 10:00:00.000', '2024-06-08 00:00:00.000', '2024-07-08 00:00:00.000'),
 ('1002', '0002', 'I', 'C001', '2024-04-01 08:00:00.000', '2024-04-05 10:00:00.000', '2024-04-05 00:00:00.000', '2024-05-05 00:00:00.000'),
 ('1003', '0003', 'I', 'C001', '2024-08-01 08:00:00.000', '2024-08-05 10:00:00.000', '2024-08-05 00:00:00.000', '2024-09-04 00:00:00.000'),
 ('1004', '0004', 'I', 'C001', '2024-07-01 08:00:00.000', '2024-07-03 10:00:00.000', '2024-07-03 00:00:00.000', '2024-08-02 00:00:00.000'),
 ('5001B', '0006', 'O', 'C001', '2024-06-12 08:00:00.000', '2024-06-12 23:59:59.999', '2024-06-12 00:00:00.000', '2024-07-12 00:00:00.000'),
 ('5002B', '0007', 'O', 'C001', '2024-08-10 08:00:00.000', '2024-08-10 08:00:00.000', '2024-08-10 00:00:00.000', '2024-09-09 00:00:00.000');
INSERT INTO Billing__tbbilldailybill (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, UserID, TransDate) VALUES
 (1, '1001', '0001', 'C1', 'LB', '', 1000, 'D', 'H', 'C001', 'E100', '2024-06-03 09:00:00.000'),
 (2, '1001', '0001', 'F1', 'PF', 'D1', 3000, 'P', 'F', 'C001', 'E100', '2024-06-04 09:00:00.000'),
 (3, '1001', '0001', 'OR1', 'OR', '', 4000, 'C', 'C', 'C001', 'E100', '2024-06-20 09:00:00.000'),
 (4, '1002', '0002', 'C2L', 'LB', '', 250, 'D', 'H', 'C001', 'E100', '2024-08-15 09:00:00.000'),
 (5, '1003', '0003', 'C3', 'LB', '', 700, 'D', 'H', 'C001', 'E100', '2024-08-02 09:00:00.000'),
 (6, '1003', '0003', 'OR3', 'OR', '', 200, 'C', 'C', 'C001', 'E100', '2024-08-20 09:00:00.000'),
 (7, '1004', '0004', 'C4', 'LB', '', 500.005, 'D', 'H', 'C001', 'E100', '2024-07-01 09:00:00.000'),
 (8, '1004', '0004', 'OR4', 'OR', '', 500.005, 'C', 'C', 'C001', 'E100', '2024-07-15 09:00:00.000'),
 (501, '1001', '0001', 'GI', 'GI', '', 50, 'D', 'I', 'C001', 'E100', '2024-06-05 10:00:00.000'),
 (502, '1001', '0001', 'GD', 'GD', '', 30, 'C', 'D', 'C001', 'E100', '2024-06-05 11:00:00.000'),
 (503, '1001', '0001', 'GM', 'GM', '', 10, 'C', 'M', 'C001', 'E100', '2024-06-05 12:00:00.000'),
 (504, '1001', '0001', 'GW', 'GW', '', 5, 'C', 'W', 'C001', 'E100', '2024-06-05 13:00:00.000'),
 (505, '1001', '0001', 'GA', 'GA', '', 5, 'C', 'A', 'C001', 'E100', '2024-06-05 14:00:00.000'),
 (506, '1001', '0001', 'GR', 'GR', '', 20, 'D', 'R', 'C001', 'E100', '2024-06-05 15:00:00.000'),
 (507, '1001', '0001', 'GS', 'GS', '', 20, 'C', 'S', 'C001', 'E100', '2024-06-05 16:00:00.000'),
 (508, '1001', '0001', 'GV', 'GV', 'D1', 7, 'P', 'V', 'C001', 'E100', '2024-06-05 17:00:00.000'),
 (509, '1001', '0001', 'GK', 'GK', '', 9, 'D', 'K', 'C001', 'E100', '2024-06-05 18:00:00.000'),
 (510, '1001', '0001', 'GF', 'PF', 'D1', 10, 'P', 'F', 'C001', 'E100', '2024-06-05 19:00:00.000'),
 (511, '1001', '0001', 'GP', 'GP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-06-05 20:00:00.000');
INSERT INTO Billing__tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, UserID, TransDate) VALUES
 (20, '1002', '0002', 'C2', 'LB', '', 1000, 'D', 'H', 'C001', 'E100', '2024-04-02 09:00:00.000'),
 (21, '1002', '0002', 'OR2', 'OR', '', 1000, 'C', 'C', 'C001', 'E100', '2024-04-10 09:00:00.000'),
 (491, '1002', '0002', 'GI', 'GI', '', 50, 'D', 'I', 'C001', 'E100', '2024-04-03 10:00:00.000'),
 (492, '1002', '0002', 'GD', 'GD', '', 30, 'C', 'D', 'C001', 'E100', '2024-04-03 11:00:00.000'),
 (493, '1002', '0002', 'GM', 'GM', '', 10, 'C', 'M', 'C001', 'E100', '2024-04-03 12:00:00.000'),
 (494, '1002', '0002', 'GW', 'GW', '', 5, 'C', 'W', 'C001', 'E100', '2024-04-03 13:00:00.000'),
 (495, '1002', '0002', 'GA', 'GA', '', 5, 'C', 'A', 'C001', 'E100', '2024-04-03 14:00:00.000'),
 (496, '1002', '0002', 'GR', 'GR', '', 20, 'D', 'R', 'C001', 'E100', '2024-04-03 15:00:00.000'),
 (497, '1002', '0002', 'GS', 'GS', '', 20, 'C', 'S', 'C001', 'E100', '2024-04-03 16:00:00.000'),
 (498, '1002', '0002', 'GV', 'GV', 'D1', 7, 'P', 'V', 'C001', 'E100', '2024-04-03 17:00:00.000'),
 (499, '1002', '0002', 'GK', 'GK', '', 9, 'D', 'K', 'C001', 'E100', '2024-04-03 18:00:00.000'),
 (489, '1002', '0002', 'GF', 'PF', 'D1', 10, 'P', 'F', 'C001', 'E100', '2024-04-03 19:00:00.000'),
 (490, '1002', '0002', 'GP', 'GP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-04-03 20:00:00.000');
INSERT INTO Billing__tbbillopdailyout (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, UserID, TransDate) VALUES
 (1, '5001B', '0006', 'C6', 'XR', '', 100, 'D', 'H', 'C001', 'E100', '2024-06-12 09:00:00.000'),
 (2, '5001B', '0006', 'OR6', 'OR', '', 100, 'C', 'C', 'C001', 'E100', '2024-06-12 23:59:59.999'),
 (3, '5002B', '0007', 'C7', 'XR', '', 300, 'D', 'H', 'C001', 'E100', '2024-08-10 09:00:00.000'),
 (521, '5001B', '0006', 'GI', 'GI', '', 50, 'D', 'I', 'C001', 'E100', '2024-06-12 10:00:00.000'),
 (522, '5001B', '0006', 'GD', 'GD', '', 30, 'C', 'D', 'C001', 'E100', '2024-06-12 11:00:00.000'),
 (523, '5001B', '0006', 'GM', 'GM', '', 10, 'C', 'M', 'C001', 'E100', '2024-06-12 12:00:00.000'),
 (524, '5001B', '0006', 'GW', 'GW', '', 5, 'C', 'W', 'C001', 'E100', '2024-06-12 13:00:00.000'),
 (525, '5001B', '0006', 'GA', 'GA', '', 5, 'C', 'A', 'C001', 'E100', '2024-06-12 14:00:00.000'),
 (526, '5001B', '0006', 'GR', 'GR', '', 20, 'D', 'R', 'C001', 'E100', '2024-06-12 15:00:00.000'),
 (527, '5001B', '0006', 'GS', 'GS', '', 20, 'C', 'S', 'C001', 'E100', '2024-06-12 16:00:00.000'),
 (528, '5001B', '0006', 'GV', 'GV', 'D1', 7, 'P', 'V', 'C001', 'E100', '2024-06-12 17:00:00.000'),
 (529, '5001B', '0006', 'GK', 'GK', '', 9, 'D', 'K', 'C001', 'E100', '2024-06-12 18:00:00.000'),
 (530, '5001B', '0006', 'GF', 'PF', 'D1', 10, 'P', 'F', 'C001', 'E100', '2024-06-12 19:00:00.000'),
 (531, '5001B', '0006', 'GP', 'GP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-06-12 20:00:00.000');
)";

// What the writers run with their own arguments (and the templates) draw
// on, beside the settled hospital: receipt OR9 of 3,000.00 from C001, allocated to admission 1005
// (patient 0008) in both halves (1,500.00 and the doctor's 300.00 archived
// in March, 200.00 and 100.00 live in September); the doctor's other
// payments on 1005 in both halves, by receivable patients (AR, two in each
// half year, the second half's disbursed), by check (OR7) and by card
// (OR5); the doctor's referral fees on 1005 (200.00 archived, 100.00
// live); a cash patient's admission 1007 (no receivable record), its
// doctor's 60.00 fee paid in February (archived) and 20.00 charged and paid
// in September; its consultation 5005B consolidated into it (150.00, live); its
// interest charged in both halves (20.00 archived on 05/01, 10.00 live on
// 08/01) and its bill staged for more interest by E100 as of 09/30/2024;
// consultations of 1002's patient: 5003B, 120.00 charged in September, to
// consolidate, and 5004B, 80.00 charged, 180.00 paid and a doctor's 40.00
// fee paid in January (archived), 60.00 charged and a 30.00 fee paid in
// September, to post to (its hospital bill 40.00 overpaid); invoice 7 of C001 billing 1005, invoice 6 billing
// 5002B (nothing allocated against it), the statement counters, statement 8
// stamped on 1003 without its header; a fee disbursement stamped without
// its posting; the doctor's and patient 0002's loyalty points (100 each);
// bill footers of 1005 and 5004B; an admission and a
// consultation not yet discharged (1006, 5006B, without lines); a second
// company, a room, a collector. 1005 owes 2,000.00 + 300.00 + 150.00 -
// 1,500.00 - 200.00 = 750.00 of the hospital, 1,000.00 + 300.00 (referral)
// - 300.00 - 100.00 - 110.00 (AR) - 20.00 (check) - 20.00 (card) = 750.00
// of the doctor and 30.00 of interest: no move takes it.
inline const char *const kWriterRecords = R"(
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('E200', 'ABAD', 'LINA', 'x', 1);
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('CP', 'COMPANY PAYMENT', 'C', 'S'), ('FP', 'FEE PAYMENT', 'P', 'S'), ('IN', 'INTEREST', 'D', 'I');
INSERT INTO Build_File__tbCoRoom (RoomID, RoomRate, StationID, RoomType) VALUES ('R1', 500, 'S1', 'W');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, AccountType, CreditLimit) VALUES
 ('C002', 'BETA INC', 'C', 'C', 100000);
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, AccountNum) VALUES
 ('0008', 'GO', 'LUIS', '', 'C001');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, AttendingDoctor) VALUES
 ('1005', '0008', 'C001', '2024-03-01 08:00:00.000', '2024-03-05 10:00:00.000', 'D1'),
 ('1006', '0008', 'C001', '2024-09-20 08:00:00.000', NULL, 'D1'),
 ('1007', '0003', 'C001', '2024-02-01 08:00:00.000', '2024-02-05 10:00:00.000', 'D1');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES
 ('5003B', '0002', 'C001', '2024-09-02 08:00:00.000', '2024-09-02 08:00:00.000'),
 ('5004B', '0002', 'C001', '2024-01-10 08:00:00.000', '2024-01-10 08:00:00.000'),
 ('5005B', '0008', 'C001', '2024-09-05 08:00:00.000', '2024-09-05 08:00:00.000'),
 ('5006B', '0008', 'C001', '2024-09-25 08:00:00.000', NULL);
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate, BillingDate, DueDate) VALUES
 ('1005', '0008', 'I', 'C001', '2024-03-01 08:00:00.000', '2024-03-05 10:00:00.000', '2024-03-05 00:00:00.000', '2024-04-04 00:00:00.000'),
 ('5003B', '0002', 'O', 'C001', '2024-09-02 08:00:00.000', '2024-09-02 08:00:00.000', '2024-09-02 00:00:00.000', '2024-10-02 00:00:00.000'),
 ('5004B', '0002', 'O', 'C001', '2024-01-10 08:00:00.000', '2024-01-10 08:00:00.000', '2024-01-10 00:00:00.000', '2024-02-09 00:00:00.000'),
 ('5005B', '0008', 'O', 'C001', '2024-09-05 08:00:00.000', '2024-09-05 08:00:00.000', '2024-09-05 00:00:00.000', '2024-10-05 00:00:00.000');
INSERT INTO Billing__tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, UserID, TransDate) VALUES
 (22, '1005', '0008', 'C5', 'LB', '', 2000, 'D', 'H', 'C001', 'E100', '2024-03-02 09:00:00.000'),
 (23, '1005', '0008', 'F5', 'PF', 'D1', 1000, 'P', 'F', 'C001', 'E100', '2024-03-02 10:00:00.000'),
 (24, '1005', '0008', 'OR9', 'CP', '', 1500, 'C', 'S', 'C001', 'E100', '2024-03-20 09:00:00.000'),
 (25, '1005', '0008', 'OR9', 'FP', 'D1', 300, 'P', 'S', 'C001', 'E100', '2024-03-20 09:00:00.000'),
 (26, '1005', '0008', 'INT20240501', 'IN', '', 20, 'D', 'I', 'C001', 'E100', '2024-05-01 09:00:00.000'),
 (27, '1005', '0008', 'OR9', 'FP', 'D1', 50, 'P', 'S', 'C001', 'E100', '2024-03-25 09:00:00.000'),
 (28, '1005', '0008', 'OR9', 'FP', 'D1', 30, 'P', 'S', 'C001', 'E100', '2024-07-10 09:00:00.000'),
 (29, '1005', '0008', 'OR7', 'FP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-02-10 09:00:00.000'),
 (30, '1005', '0008', 'OR5', 'FP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-02-10 09:00:00.000'),
 (34, '1005', '0008', 'F5R', 'RF', 'D1', 200, 'P', 'F', 'C001', 'E100', '2024-03-03 09:00:00.000'),
 (36, '1007', '0003', 'F7', 'PF', 'D1', 60, 'P', 'F', 'C001', 'E100', '2024-02-02 09:00:00.000'),
 (37, '1007', '0003', 'ORC1', 'FP', 'D1', 60, 'P', 'S', 'C001', 'E100', '2024-02-03 09:00:00.000');
UPDATE Billing__tbbilldailybillOld SET DisbursementType = 'AR' WHERE LineID IN (27, 28);
INSERT INTO Billing__tbbillopdailyoutOld (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, UserID, TransDate) VALUES
 (30, '5004B', '0002', 'C10', 'XR', '', 80, 'D', 'H', 'C001', 'E100', '2024-01-10 09:00:00.000'),
 (32, '5004B', '0002', 'F10', 'PF', 'D1', 40, 'P', 'F', 'C001', 'E100', '2024-01-10 09:00:00.000'),
 (33, '5004B', '0002', 'OR10', 'FP', 'D1', 40, 'P', 'S', 'C001', 'E100', '2024-01-10 10:00:00.000'),
 (35, '5004B', '0002', 'OR10B', 'OR', '', 100, 'C', 'C', 'C001', 'E100', '2024-01-11 09:00:00.000'),
 (31, '5004B', '0002', 'OR10', 'OR', '', 80, 'C', 'C', 'C001', 'E100', '2024-01-10 10:00:00.000');
INSERT INTO Billing__tbbilldailybill (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, UserID, TransDate) VALUES
 (9, '1005', '0008', 'C5L', 'LB', '', 300, 'D', 'H', 'C001', 'E100', '2024-08-20 09:00:00.000'),
 (10, '1005', '0008', 'OR9', 'CP', '', 200, 'C', 'S', 'C001', 'E100', '2024-09-01 09:00:00.000'),
 (11, '1005', '0008', 'OR9', 'FP', 'D1', 100, 'P', 'S', 'C001', 'E100', '2024-09-01 09:00:00.000'),
 (12, '1005', '0008', 'INT20240801', 'IN', '', 10, 'D', 'I', 'C001', 'E100', '2024-08-01 09:00:00.000'),
 (13, '1005', '0008', 'OR9', 'FP', 'D1', 20, 'P', 'S', 'C001', 'E100', '2024-04-15 09:00:00.000'),
 (14, '1005', '0008', 'OR9', 'FP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-09-02 09:00:00.000'),
 (15, '1005', '0008', 'OR7', 'FP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-02-12 09:00:00.000'),
 (16, '1005', '0008', 'OR5', 'FP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-02-12 09:00:00.000'),
 (17, '1005', '0008', 'F5S', 'RF', 'D1', 100, 'P', 'F', 'C001', 'E100', '2024-08-25 09:00:00.000'),
 (18, '1007', '0003', 'F7L', 'PF', 'D1', 20, 'P', 'F', 'C001', 'E100', '2024-09-10 09:00:00.000'),
 (19, '1007', '0003', 'ORC2', 'FP', 'D1', 20, 'P', 'S', 'C001', 'E100', '2024-09-10 10:00:00.000');
UPDATE Billing__tbbilldailybill SET DisbursementType = 'AR' WHERE LineID IN (13, 14);
INSERT INTO Billing__tbbillopdailyout (LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, UserID, TransDate) VALUES
 (4, '5003B', '0002', 'C8', 'XR', '', 120, 'D', 'H', 'C001', 'E100', '2024-09-02 09:00:00.000'),
 (6, '5004B', '0002', 'C10L', 'XR', '', 60, 'D', 'H', 'C001', 'E100', '2024-09-03 09:00:00.000'),
 (7, '5004B', '0002', 'F11', 'PF', 'D1', 30, 'P', 'F', 'C001', 'E100', '2024-09-03 09:00:00.000'),
 (8, '5004B', '0002', 'OR11', 'FP', 'D1', 30, 'P', 'S', 'C001', 'E100', '2024-09-03 10:00:00.000'),
 (5, '5005B', '0008', 'C9', 'XR', '', 150, 'D', 'H', 'C001', 'E100', '2024-09-05 09:00:00.000');
INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType) VALUES
 ('OR9', '2024-03-20 09:00:00.000', 3000, 'C001', 'CP');
INSERT INTO Billing__tbCashCollector (CollectorID, CollectorName) VALUES ('K1', 'DELA CRUZ');
INSERT INTO Billing__DoctorsLoyaltyTrans (DoctorID, IDNum, PatientType, HospitalPoints, Amount, TransDate) VALUES
 ('D1', '1001', 'I', 100, 0, '2024-06-08 00:00:00.000');
INSERT INTO Patient_Data__tbCardMaster (HospNum, CardType) VALUES ('0002', 'G');
INSERT INTO Billing__CardTransaction (CardNumber, HospNum, IDNum, Points, Amount, UserID, TransDate) VALUES
 ('0002', '0002', '1002', 100, 0, 'E100', '2024-04-05 00:00:00.000');
INSERT INTO Billing__tbZevaSOAFooter (IDNum, LineNo, Footer, UserID) VALUES ('1005', 1, 'PREPARED', 'E100'),
 ('5004B', 1, 'PREPARED', 'E100');
INSERT INTO Billing__tbCashORTender (RefNum, TenderType, TenderDate, ClearingDays, ChargePercent) VALUES
 ('OR7', 'CH', '2024-02-10 00:00:00.000', 3, 0), ('OR5', 'CD', '2024-02-10 00:00:00.000', 0, 2);
INSERT INTO Billing__tbbillPostedDisbDetail (DocNumber, LineTable, LineID, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES
 ('I240131CC', 'I', 99, 'D1', '1005', 0, 0, 0);
UPDATE Billing__tbZevaBSNum SET BSNum = 20, BSIPDNum = 20, BSOPDNum = 20;
INSERT INTO Billing__tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, PatientType, Total, UserID, Status) VALUES
 ('7', '2024-03-06 00:00:00.000', 'C001', 'I', 2500, 'E100', ''),
 ('6', '2024-08-11 00:00:00.000', 'C001', 'O', 300, 'E100', '');
INSERT INTO Billing__tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES
 ('7', '1005', 'C001', 'ACME CORP', 2000, 500, 2500), ('8', '1003', 'C001', 'ACME CORP', 500, 0, 500),
 ('6', '5002B', 'C001', 'ACME CORP', 300, 0, 300);
INSERT INTO Billing__tbZevaInvoiceOpenPair (IDNum, AccountNum, InvoiceNumber) VALUES
 ('1005', 'C001', '7'), ('5002B', 'C001', '6');
INSERT INTO Billing__tbZevaWorkUnpaidBills (EmployeeID, AccountNum, HospNum, IDNum, PxName, DcrDate, Amount, Include) VALUES
 ('E100', 'C001', '0008', '1005', 'GO, LUIS', '2024-03-05 10:00:00.000', 760, 'Y');
INSERT INTO Billing__tbZevaWorkUnpaidBillsRun (EmployeeID, AccountNum, AsOfDate) VALUES ('E100', 'C001', '2024-09-30 00:00:00.000');
)";

// The day everything below is run as of: after every line.
inline const QString kRunDay = QStringLiteral("09/30/2024");

// The housekeeping moves, each as its window sends it.
struct HousekeepingMove {
    const char *name;
    QList<std::pair<QString, QVariantList>> calls;
};
inline const QList<HousekeepingMove> &moves()
{
    static const QList<HousekeepingMove> all = {
        {"transfer of old transactions",
         {{QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient"), {"06/01/2024", "06/30/2024"}},
          {QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient"), {"06/01/2024", "06/30/2024"}}}},
        {"purging", {{QStringLiteral("Billing..sp_Zeva_Purging"), {kRunDay}}}},
        {"closing transfers",
         {{QStringLiteral("Billing..sp_ZEVA_ComputeCloseInPatients"), {kRunDay}},
          {QStringLiteral("Billing..sp_ZEVA_TransferCloseInPatients"), {kRunDay}},
          {QStringLiteral("Billing..sp_ZEVA_ComputeCloseOutPatients"), {kRunDay}},
          {QStringLiteral("Billing..sp_ZEVA_TransferCloseOutPatients"), {kRunDay}}}},
    };
    return all;
}

} // namespace testsupport
