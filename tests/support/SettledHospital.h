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
 ('GS', 'SETTLEMENT', 'C', 'S'), ('GV', 'VAT', 'P', 'V'), ('GK', 'PACKAGE', 'D', 'K'), ('FP', 'DOCTORS PAYMENT', 'P', 'S');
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
 (511, '1001', '0001', 'GP', 'FP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-06-05 20:00:00.000');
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
 (490, '1002', '0002', 'GP', 'FP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-04-03 20:00:00.000');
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
 (531, '5001B', '0006', 'GP', 'FP', 'D1', 10, 'P', 'S', 'C001', 'E100', '2024-06-12 20:00:00.000');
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
