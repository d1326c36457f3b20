/*
 * Supplies one SQL script that extends the partition fixture with invoices, receipts, doctors,
 * patients and their bills. It is run with the database's exec() after fresh(), because its rows
 * refer to payers C001 and H001 and to admission 500001 without inserting them. IDNum ties a
 * visit's patient, master and bill rows together, InvoiceNumber ties an invoice to its visits, and
 * RefNum ties a receipt to the bill lines that use it. The script only inserts, so it belongs once
 * on each fresh database.
 */
#pragma once
// Company receipts spread over an invoice, and deposits applied to fees, on
// the partition fixture plus: invoice 00000123 of ACME (C001) listing
// admissions 600001 (bill 10,000, doctors D001 3,000 and D002 2,000), 600002
// (bill 5,000, D001 1,000) and consultation P7001 (bill 2,000, D003 500);
// a cancelled invoice, an invoice without patients, an HMO invoice; receipt
// OR9001 of ACME for 30,000, one of the HMO, a cancelled one and one with
// nothing left; admission 600004 with a deposit of 5,000 and fees of D001
// 3,000 and D002 2,500.

#include "../partition/PartitionFixture.h"

namespace batchfixture {

// Inpatient charges go to tbbilldailybill and those of consultation P7001 to tbbillopdailyout,
// with doctors' fees on lines of their own beside the hospital charges. Several cases rest on how
// rows match: 00000125 has no detail row, and OR9004 is used up because a payment line of 100
// under its number equals its whole amount. Status C marks 00000124 and OR9003 as cancelled. For
// admission 600004 the fees of 3000 + 2500 = 5500 exceed the deposit of 5000, so it cannot cover
// both doctors. Changing one amount means changing its counterpart too.
inline const char *kBatch = R"SQL(
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, departmentid, PasswordHash) VALUES
 ('E200', 'MENDOZA', 'LUIS', '7', 'x');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('CP', 'PAYMENT', 'C', 'S'), ('CD', 'DISCOUNT', 'C', 'D'), ('WT', 'WITHHOLDING TAX', 'C', 'W'),
 ('FP', 'DOCTOR PAYMENT', 'P', 'S'), ('FD', 'DOCTOR DISCOUNT', 'P', 'D'), ('66', 'DOCTOR WITHHOLDING', 'P', 'W'),
 ('AF', 'DEPOSIT APPLIED TO FEES', 'D', 'S'), ('DP', 'DEPOSIT', 'C', 'S'), ('MD', 'DOCTORS FEE', 'P', 'F'),
 ('LB', 'LABORATORY', 'D', 'H');
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES
 ('D001', 'REYES', 'JOSE', 'MARCOS'), ('D002', 'CRUZ', 'ANA', 'BELLO'), ('D003', 'LIM', 'TOMAS', NULL);
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES
 ('3001', 'DELA CRUZ', 'JUAN', NULL, 'M'), ('3002', 'GARCIA', 'ANA', NULL, 'F'),
 ('3003', 'TAN', 'LEO', NULL, 'M'), ('3004', 'VILLA', 'ROSA', NULL, 'F');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('600001', '3001', 'C001', '2024-03-01 08:00:00.000', '2024-03-05 10:00:00.000'),
 ('600002', '3002', 'C001', '2024-03-02 08:00:00.000', '2024-03-06 10:00:00.000'),
 ('600004', '3004', 'PERSONAL', '2024-04-01 08:00:00.000', '2024-04-03 10:00:00.000');
INSERT INTO Patient_Data__tbPatient2 (IDNum) VALUES ('600001'), ('600002'), ('600004');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES
 ('P7001', '3003', 'C001', '2024-03-03 08:00:00.000', '2024-03-03 12:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AccountStatus) VALUES
 ('600001', '3001', 'I', 'C001', '0'), ('600002', '3002', 'I', 'C001', '0'), ('P7001', '3003', 'O', 'C001', '0'),
 ('600004', '3004', 'I', 'PERSONAL', '0');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES
 ('600001', '3001', 'C11AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 10000, 'D', 'H', '', '2024-03-02 09:00:00.000', 'E100'),
 ('600001', '3001', 'C11AR', 'MD', 'D001', 'REYES, JOSE M.', 3000, 'P', 'F', '', '2024-03-02 09:00:00.000', 'E100'),
 ('600001', '3001', 'C11AR', 'MD', 'D002', 'CRUZ, ANA B.', 2000, 'P', 'F', '', '2024-03-02 09:00:00.000', 'E100'),
 ('600002', '3002', 'C12AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 5000, 'D', 'H', '', '2024-03-03 09:00:00.000', 'E100'),
 ('600002', '3002', 'C12AR', 'MD', 'D001', 'REYES, JOSE M.', 1000, 'P', 'F', '', '2024-03-03 09:00:00.000', 'E100'),
 ('600004', '3004', 'C14AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 8000, 'D', 'H', '', '2024-04-02 09:00:00.000', 'E100'),
 ('600004', '3004', 'C14AR', 'MD', 'D001', 'REYES, JOSE M.', 3000, 'P', 'F', '', '2024-04-02 09:00:00.000', 'E100'),
 ('600004', '3004', 'C14AR', 'MD', 'D002', 'CRUZ, ANA B.', 2500, 'P', 'F', '', '2024-04-02 09:00:00.000', 'E100'),
 ('600004', '3004', 'OR8001', 'DP', '', 'DEPOSIT', 5000, 'C', 'S', 'PERSONAL', '2024-04-01 09:00:00.000', 'E100'),
 ('500001', '2001', 'OR9004', 'CP', '', 'PAYMENT', 100, 'C', 'S', 'C001', '2024-03-10 09:00:00.000', 'E100');
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES
 ('P7001', '3003', 'C13AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 2000, 'D', 'H', '', '2024-03-03 09:00:00.000', 'E100'),
 ('P7001', '3003', 'C13AR', 'MD', 'D003', 'LIM, TOMAS', 500, 'P', 'F', '', '2024-03-03 09:00:00.000', 'E100');
INSERT INTO Billing__tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, PatientType, Status) VALUES
 ('00000123', '2024-03-10 00:00:00.000', 'C001', 'A', ''),
 ('00000124', '2024-03-11 00:00:00.000', 'C001', 'A', 'C'),
 ('00000125', '2024-03-12 00:00:00.000', 'C001', 'A', ''),
 ('00000126', '2024-03-12 00:00:00.000', 'H001', 'A', '');
INSERT INTO Billing__tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum) VALUES
 ('00000123', '600001', 'C001'), ('00000123', '600002', 'C001'), ('00000123', 'P7001', 'C001'),
 ('00000124', '600001', 'C001'), ('00000126', '500001', 'H001');
INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, PaymentType, Status, UserID) VALUES
 ('OR9001', '2024-03-15 09:00:00.000', 30000, 'C001', 'ACME CORPORATION', 'CP', '', 'E100'),
 ('OR9002', '2024-03-15 09:00:00.000', 1000, 'H001', 'MEDICARD HMO', 'CP', '', 'E100'),
 ('OR9003', '2024-03-15 09:00:00.000', 1000, 'C001', 'ACME CORPORATION', 'CP', 'C', 'E100'),
 ('OR9004', '2024-03-10 09:00:00.000', 100, 'C001', 'ACME CORPORATION', 'CP', '', 'E100'),
 ('OR8001', '2024-04-01 09:00:00.000', 5000, '3004', 'VILLA, ROSA', 'DP', '', 'E100');
)SQL";

} // namespace batchfixture
