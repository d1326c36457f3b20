-- Added to aging_fixture.sql and aging_options_fixture.sql for the
-- receivable movement templates and window, period 01/01/2024 - 06/30/2024:
-- a PhilHealth account (type 'P') that paid part of its deduction on 2002,
-- a payment on 2001 posted at the first instant after the period, a visit
-- discharged on the last day with a charge in its last milliseconds and a
-- PhilHealth deduction on a doctor's fee, an address for ACME with its zip
-- code, and a second company of the same name (C009).
--
-- Account C001, lines posted before 07/01/2024 00:00 (worked by hand):
--   2001 SANTOS   H 10,000.00  F 2,500.00  S 1,000.00 (the 500.00 of 07/01 left out)
--        balance 11,500.00, hospital bill 9,000.00
--   2002 REYES    H 5,000.50  M 1,000.25  S 600.00 by P001
--        balance 3,400.25 (all hospital); PhilHealth owes 1,000.25 - 600.00 = 400.25
--   2005 GARCIA   H 2,000.00  S 2,000.00: balance 0, in no list
--   2008 GARCIA   H 1,000.00  S 1,250.50: balance (250.50)
--   2011 DELA CRUZ H 300.00 (06/30 23:59:59.997)  F 700.00  M 200.00 on the fee
--        balance 800.00, hospital bill 300.00; PhilHealth owes 200.00
--   with fees:   debit (type 1) 11,500.00 + 3,400.25 + 800.00 = 15,700.25
--                credit (type 3) (250.50); both (type 2) 15,449.75
--   hospital:    debit (type 4) 9,000.00 + 3,400.25 + 300.00 = 12,700.25
--                credit (type 6) (250.50); both (type 5) 12,449.75
--   underpaid (type 7): 400.25 + 200.00 = 600.25
-- Account C009 (also "ACME CORPORATION"): 2010 H 800.00, debit 800.00.
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('P001', 'PHILHEALTH', 'CORP', 'P', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer, Housestreet, Barangay, ZipCode) VALUES ('C009', 'ACME CORPORATION', 'CORP', 'C', 'A', '', '', '22 Shaw Blvd.', 'Wack-Wack', '1555')
GO
UPDATE Build_File..tbCoCompany SET Housestreet = '1 Ayala Ave.', Barangay = 'San Lorenzo', ZipCode = '1223' WHERE AccountNum = 'C001'
GO
INSERT INTO Build_File..tbcoAddress (ZipCode, Town, Province) VALUES ('1223', 'Makati', 'Metro Manila')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town, ZipCode) VALUES ('0007', 'DELA CRUZ', 'JUAN', 'PEREZ', '4 Aurora Blvd.', 'Cubao', 'Quezon City', '1109')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town) VALUES ('0008', 'VILLA', 'ROSA', NULL, NULL, NULL, 'Mandaluyong')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2011', '0007', 'C001', '06/27/2024', '06/30/2024 18:00', 'FEVER')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2010', '0008', 'C009', '03/05/2024', '03/10/2024', 'COUGH')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2011', '0007', 'I', 'C001', '06/30/2024 18:00')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2010', '0008', 'I', 'C009', '03/10/2024')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'OR20', 'CP', '', 'PAYMENT', 500, 'C', 'S', '', '07/01/2024 00:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'OR21', 'CP', '', 'PHIC PAYMENT', 600, 'C', 'S', 'P001', '06/01/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2011', '0007', 'C20AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 300, 'D', 'H', '', '06/30/2024 23:59:59.997', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2011', '0007', 'C20AR', 'MD', 'D001', 'REYES, JOSE M.', 700, 'P', 'F', '', '06/30/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2011', '0007', 'PX20', 'PP', 'D001', 'PHIC', 200, 'P', 'M', '', '06/30/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2010', '0008', 'C21AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 800, 'D', 'H', '', '03/09/2024 08:00', 'E100')
GO
-- A company whose account number begins with a digit: the window takes the
-- name and address of the patient with that hospital number (0007).
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('0007', 'DELA CRUZ FAMILY', 'PERS', 'C', 'A', '', '')
GO
