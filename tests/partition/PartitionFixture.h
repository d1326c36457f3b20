/*
 * Supplies the base rows that the partition tests and the picture programs start from: an SQL
 * script and a small database class that loads it. A caller creates a Database, calls fresh(), and
 * only then adds its own rows with the inherited exec(), because those rows refer to visits,
 * payers and doctors inserted here. The visit number ties the admission, billing status and ledger
 * rows together. The test's expected texts are worked out from these amounts, so a changed figure
 * here has to be followed there.
 */
#pragma once
// A fresh embedded database per test: admission 500001 (hospital bill
// 15,000.00, fees of two doctors 3,000.00 and 2,000.25, status '1'), a
// second patient's admission, active and inactive payers, collectors and
// receipts (one with its collector and account missing).

#include "app/AppGlobals.h"
#include "platform/db/SharedConnection.h"
#include "tests/support/FixtureDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace partitionfixture {

// The pointer is inline so that several sources can include this header without defining it twice.
// The hospital bill of 500001 is the two D/H lines, 10000 + 5000, and its doctors' fees are the
// two P/F lines, 3000 + 2000.25 = 5000.25. Hospital number 2001 is also the beginning of 200100,
// so a lookup by prefix would find both patients where an exact one finds one.
inline const char *kFixture = R"SQL(
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash) VALUES
 ('E100', 'BAUTISTA', 'ROSA', 'LIM', '7', 'x');
INSERT INTO Billing__tbBilling_UserLogin (logsequence, EmployeeID, Remarks, LoginDate, LogOutDate) VALUES
 (1, 'E100', 'Login;', '2024-05-01 08:00:00.000', NULL);
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES
 ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A'),
 ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A'),
 ('H001', 'MEDICARD HMO', 'HMO', 'H', 'A'),
 ('P001', 'PHILHEALTH', 'PHIC', 'P', 'A'),
 ('X001', 'CLOSED TRADING', 'CORP', 'C', 'I');
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES
 ('2001', 'SANTOS', 'MARIA', 'CRUZ', 'F'),
 ('200100', 'REYES', 'JOSE', NULL, 'M');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, BillingDate, isMultiple) VALUES
 ('500001', '2001', 'C001', '2024-01-05 08:00:00.000', '2024-01-10 14:30:00.000', '2024-01-10 15:00:00.000', 0),
 ('500002', '200100', 'PERSONAL', '2024-02-01 08:00:00.000', NULL, NULL, 0);
INSERT INTO Patient_Data__tbPatient2 (IDNum) VALUES ('500001'), ('500002');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AccountStatus) VALUES
 ('500001', '2001', 'I', 'C001', '1'),
 ('500002', '200100', 'I', 'PERSONAL', '0');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES
 ('500001', '2001', 'C1AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 10000, 'D', 'H', '', '2024-01-06 09:00:00.000', 'E100'),
 ('500001', '2001', 'C2AR', 'RM', 'R101', 'ROOM 101', 5000, 'D', 'H', '', '2024-01-10 08:00:00.000', 'E100'),
 ('500001', '2001', 'C3AR', 'MD', 'D001', 'REYES, JOSE M.', 3000, 'P', 'F', '', '2024-01-10 08:00:00.000', 'E100'),
 ('500001', '2001', 'C3AR', 'MD', 'D002', 'CRUZ, ANA B.', 2000.25, 'P', 'F', '', '2024-01-10 08:00:00.000', 'E100'),
 ('500001', '2001', 'OR1001', 'CP', '', 'PAYMENT', 3000, 'C', 'S', 'C001', '2024-01-12 09:00:00.000', 'E100'),
 ('500002', '200100', 'C9AR', 'RM', 'R202', 'ROOM 202', 800, 'D', 'H', '', '2024-02-02 08:00:00.000', 'E100');
INSERT INTO Billing__tbCashCollector (CollectorID, CollectorName, Status) VALUES
 ('K01', 'DIAZ, JUAN', 'A'), ('K02', 'LOPEZ, PEDRO', 'A');
INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, PayorName, PaymentType, Status, UserID) VALUES
 ('OR1001', '2024-01-12 09:00:00.000', 5000, 'C001', 'K01', 'ACME CORPORATION', 'CP', '', 'E100'),
 ('OR1002', NULL, 1200.5, NULL, NULL, NULL, 'OR', '', 'E100'),
 ('OR1003', '2024-01-15 09:00:00.000', 700, 'H001', 'K02', 'MEDICARD HMO', 'CP', 'C', 'E100');
)SQL";

// Adds nothing but the fixed name and script; exec() and rows() come from the base class.
class Database : public testsupport::FixtureDatabase {
public:
    // The base's name must be spelled out: this overload hides the one with two arguments, so an
    // unqualified call would not compile.
    void fresh() { FixtureDatabase::fresh(QStringLiteral("partition"), kFixture); }
};

} // namespace partitionfixture
