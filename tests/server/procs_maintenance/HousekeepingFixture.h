#pragma once
// A small hospital for housekeeping: settled and open visits of the first
// quarter of 2024, one already split across the live lines and the
// archive, so every move has something to take and something to leave.

#include "tests/support/ServerSession.h"

namespace testsupport {

// In-patient visits discharged in the first quarter of 2024, by discharge:
// 1001 (3 lines), 1002, 1003, 1004, 1006 (2 lines each) are settled; 1005
// owes 50.00; 1007 was settled but has a payment of 04/02, after the
// period; 1008 had a charge archived by an earlier run and a payment of it
// live: settled across the two halves (1 line moves). 1009 is discharged
// in April. So the in-patient transfer of 01/01-03/31 moves 6 visits and
// 3 + 2 + 2 + 2 + 2 + 1 = 12 lines. Out-patients: P01 and P02 settled
// (2 lines each), P03 owes: 2 visits, 4 lines. Only 1001, 1002, 1004 and
// P01 are receivable accounts.
inline const char *const kHousekeepingFixture = R"(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('1001', '0001', 'C001', '2024-01-01 00:00:00.000', '2024-01-05 00:00:00.000'),
 ('1002', '0002', 'C001', '2024-01-01 00:00:00.000', '2024-01-06 00:00:00.000'),
 ('1003', '0003', 'C001', '2024-01-01 00:00:00.000', '2024-01-07 00:00:00.000'),
 ('1004', '0004', 'C001', '2024-01-01 00:00:00.000', '2024-02-01 00:00:00.000'),
 ('1005', '0005', 'C001', '2024-01-01 00:00:00.000', '2024-02-02 00:00:00.000'),
 ('1006', '0006', 'C001', '2024-01-01 00:00:00.000', '2024-02-03 00:00:00.000'),
 ('1007', '0007', 'C001', '2024-01-01 00:00:00.000', '2024-03-01 00:00:00.000'),
 ('1008', '0008', 'C001', '2024-01-01 00:00:00.000', '2024-03-31 23:59:59.997'),
 ('1009', '0009', 'C001', '2024-03-01 00:00:00.000', '2024-04-01 00:00:00.000');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES
 ('P01', '0011', 'C001', '2024-01-10 00:00:00.000', '2024-01-10 00:00:00.000'),
 ('P02', '0012', 'C001', '2024-01-11 00:00:00.000', '2024-01-11 00:00:00.000'),
 ('P03', '0013', 'C001', '2024-01-12 00:00:00.000', '2024-01-12 00:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES
 ('1001', '0001', 'I', 'C001', '2024-01-05 00:00:00.000'),
 ('1002', '0002', 'I', 'C001', '2024-01-06 00:00:00.000'),
 ('1004', '0004', 'I', 'C001', '2024-02-01 00:00:00.000'),
 ('P01', '0011', 'O', 'C001', '2024-01-10 00:00:00.000');
INSERT INTO Billing__tbbilldailybill (LineID, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) VALUES
 (1, '1001', '0001', 'C1', 'LB', 500.25, 'D', 'H', '2024-01-02 08:00:00.000'),
 (2, '1001', '0001', 'C1', 'XR', 100, 'D', 'H', '2024-01-02 08:00:00.000'),
 (3, '1001', '0001', 'OR1', 'OR', 600.25, 'C', 'C', '2024-01-05 09:00:00.000'),
 (4, '1002', '0002', 'C2', 'LB', 300, 'D', 'H', '2024-01-02 08:00:00.000'),
 (5, '1002', '0002', 'OR2', 'OR', 300, 'C', 'C', '2024-01-06 00:00:00.000'),
 (6, '1003', '0003', 'C3', 'LB', 0.01, 'D', 'H', '2024-01-02 08:00:00.000'),
 (7, '1003', '0003', 'OR3', 'OR', 0.01, 'C', 'C', '2024-01-07 00:00:00.000'),
 (8, '1004', '0004', 'C4', 'LB', 200, 'D', 'H', '2024-01-02 08:00:00.000'),
 (9, '1004', '0004', 'OR4', 'OR', 200, 'C', 'C', '2024-02-01 09:00:00.000'),
 (10, '1005', '0005', 'C5', 'LB', 200, 'D', 'H', '2024-01-02 08:00:00.000'),
 (11, '1005', '0005', 'OR5', 'OR', 150, 'C', 'C', '2024-02-02 09:00:00.000'),
 (12, '1006', '0006', 'C6', 'LB', 75.5, 'D', 'H', '2024-01-02 08:00:00.000'),
 (13, '1006', '0006', 'OR6', 'OR', 75.5, 'C', 'C', '2024-02-03 09:00:00.000'),
 (14, '1007', '0007', 'C7', 'LB', 90, 'D', 'H', '2024-01-02 08:00:00.000'),
 (15, '1007', '0007', 'OR7', 'OR', 90, 'C', 'C', '2024-04-02 00:00:00.000'),
 (17, '1008', '0008', 'OR8', 'OR', 40, 'C', 'C', '2024-03-31 23:59:59.997'),
 (18, '1009', '0009', 'C9', 'LB', 10, 'D', 'H', '2024-03-02 08:00:00.000'),
 (19, '1009', '0009', 'OR9', 'OR', 10, 'C', 'C', '2024-03-03 08:00:00.000');
INSERT INTO Billing__tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) VALUES
 (16, '1008', '0008', 'C8', 'LB', 40, 'D', 'H', '2024-01-02 08:00:00.000');
INSERT INTO Billing__tbbillopdailyout (LineID, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) VALUES
 (1, 'P01', '0011', 'C11', 'XR', 100, 'D', 'H', '2024-01-10 08:00:00.000'),
 (2, 'P01', '0011', 'OR11', 'OR', 100, 'C', 'C', '2024-01-10 09:00:00.000'),
 (3, 'P02', '0012', 'C12', 'XR', 100, 'D', 'H', '2024-01-11 08:00:00.000'),
 (4, 'P02', '0012', 'OR12', 'OR', 100, 'C', 'C', '2024-01-11 09:00:00.000'),
 (5, 'P03', '0013', 'C13', 'XR', 100, 'D', 'H', '2024-01-12 08:00:00.000');
)";

// Every line of both kinds, live and archived, by table: the whole state
// housekeeping may change, and nothing else.
inline QString housekeepingLines(ServerSession &s)
{
    QString out;
    for (const char *t : {"Billing__tbbilldailybill", "Billing__tbbilldailybillOld", "Billing__tbbillopdailyout",
                          "Billing__tbbillopdailyoutOld"})
        out += QLatin1String(t) + QLatin1Char(':')
               + s.rowsText(QStringLiteral("SELECT LineID, IDNum, Amount, DrCr FROM %1").arg(QLatin1String(t)))
               + QLatin1Char('\n');
    return out;
}

} // namespace testsupport
