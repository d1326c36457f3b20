/*
 * Holds one array of SQL statements that testsupport::createDatabase() receives to fill a new
 * database before openAsProgram() opens it. The statements first write the user, the collection
 * head, the class and the companies, then the patients and their visits, and last the ledger rows.
 * The parts hang together by code: a ledger row and its master row point to a visit by IDNum, a
 * visit to its patient by HospNum and to its payer by AccountNum. The tests compare exact names,
 * numbers and sums from here, so a changed value must be followed through their expected results.
 */
#pragma once
// A fresh hospital for the invoicing tests: company C001 (business class
// CORP) with three admissions discharged in May 2024 that it owes
// 11,000.25 (a bill of 12,000.25 less a payment of 1,000), 4,500.00 (a
// split visit: HMO H001 carries 1,500.00 of its 6,000.00) and 3,000.50;
// one not yet discharged and one discharged in April, and an out-patient
// visit of 800.00; company C002 of the same class with one admission of
// 2,500.00.

#include "platform/db/Connection.h"
#include "tests/support/TestLooks.h"

#include <QString>
#include <QStringList>

namespace invoicingfixture {

// A comma outside the quotes ends a statement, while literals that follow each other without one
// are joined by the language, so a lost comma would silently merge two statements. Rows marked D
// and P add to a visit and the C row lowers it: 10,000 + 2,000.25 - 1,000 = 11,000.25 for 500001.
// With 4,500 and 3,000.50 the May statement of C001 comes to 18,500.75, and with the 2,500 of C002
// the class comes to 21,000.75. The last names are deliberately not in the order of the visit
// numbers: ABAD's 500002 sorts before SANTOS's 500001.
inline const char *const Fixture[] = {
    "INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash) "
    "VALUES ('1001', 'DIAZ', 'JUAN', 'MARCOS', '7', 'x')",
    "UPDATE Billing..tbZevaInfo SET CollectionHead = 'GARCIA, PEDRO', Title = 'CREDIT AND COLLECTION HEAD'",
    "INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('CORP', 'CORPORATE ACCOUNTS')",
    "INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Address, Officer, Position, Status) "
    "VALUES ('C001', 'Acme Corporation', 'CORP', 'C', '1 Ayala Avenue, Makati', 'Lopez, Ana', 'HR Manager', 'A')",
    "INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Address, Officer, Position, Status) "
    "VALUES ('C002', 'BETA TRADING', 'CORP', 'C', '5 Espana Blvd, Manila', 'CRUZ, BEN', 'TREASURER', 'A')",
    "INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) "
    "VALUES ('H001', 'MEDICARD HMO', 'HMO', 'H', 'A')",
    "INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES "
    "('0001', 'SANTOS', 'MARIA', 'CRUZ', 'F'), ('0002', 'ABAD', 'CARLOS', NULL, 'M'), "
    "('0003', 'VILLA', 'ROSA', 'LIM', 'F'), ('0004', 'CRUZ', 'BEN', NULL, 'M'), "
    "('0005', 'DUMA', 'LEO', NULL, 'M'), ('0006', 'ORTIZ', 'NINA', NULL, 'F'), ('0007', 'LIM', 'ANA', NULL, 'F')",
    "INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES "
    "('P0000007', '0007', 'C001', '2024-05-10 08:00:00.000', '2024-05-10 11:00:00.000')",
    "INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, "
    "LGRP, AccountNum, TransDate, UserID) VALUES "
    "('P0000007', '0007', 'C8AR', 'LB', 'XR', 'X-RAY', 800, 'D', 'H', '', '2024-05-10 09:00:00.000', '1001')",
    "INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES "
    "('500001', '0001', 'C001', '2024-05-01 08:00:00.000', '2024-05-04 10:00:00.000'), "
    "('500002', '0002', 'C001', '2024-05-02 08:00:00.000', '2024-05-06 15:30:00.000'), "
    "('500003', '0003', 'C001', '2024-05-03 08:00:00.000', '2024-05-07 09:00:00.000'), "
    "('500004', '0004', 'C002', '2024-05-03 08:00:00.000', '2024-05-08 09:00:00.000'), "
    "('500005', '0005', 'C001', '2024-05-20 08:00:00.000', NULL), "
    "('500006', '0006', 'C001', '2024-04-10 08:00:00.000', '2024-04-20 09:00:00.000')",
    "INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AccountStatus) VALUES "
    "('500001', '0001', 'I', 'C001', '0'), ('500002', '0002', 'I', 'C001', '0'), ('500003', '0003', 'I', 'C001', '0'), "
    "('500004', '0004', 'I', 'C002', '0'), ('500005', '0005', 'I', 'C001', '0'), ('500006', '0006', 'I', 'C001', '0')",
    "INSERT INTO Billing..tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, HospBill1, ProfFee1) "
    "VALUES ('500002', 'C001', 'H001', 1500, 0)",
    "INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, "
    "AccountNum, TransDate, UserID) VALUES "
    "('500001', '0001', 'C1AR', 'LB', 'CBC', 'LABORATORY', 10000, 'D', 'H', '', '2024-05-02 09:00:00.000', '1001'), "
    "('500001', '0001', 'C2AR', 'MD', 'D001', 'REYES, JOSE', 2000.25, 'P', 'F', '', '2024-05-03 09:00:00.000', '1001'), "
    "('500001', '0001', 'OR1', 'CP', '', 'PAYMENT', 1000, 'C', 'S', 'C001', '2024-05-05 09:00:00.000', '1001'), "
    "('500002', '0002', 'C3AR', 'RM', 'R101', 'ROOM', 6000, 'D', 'H', '', '2024-05-05 09:00:00.000', '1001'), "
    "('500003', '0003', 'C4AR', 'RM', 'R102', 'ROOM', 3000.5, 'D', 'H', '', '2024-05-06 09:00:00.000', '1001'), "
    "('500004', '0004', 'C5AR', 'RM', 'R103', 'ROOM', 2500, 'D', 'H', '', '2024-05-07 09:00:00.000', '1001'), "
    "('500005', '0005', 'C6AR', 'RM', 'R104', 'ROOM', 700, 'D', 'H', '', '2024-05-21 09:00:00.000', '1001'), "
    "('500006', '0006', 'C7AR', 'RM', 'R105', 'ROOM', 100, 'D', 'H', '', '2024-04-15 09:00:00.000', '1001')",
};

} // namespace invoicingfixture
