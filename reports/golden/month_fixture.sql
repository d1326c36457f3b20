-- Known data of the month window's templates, for June 2024 (start
-- 06/01/2024, end 06/30/2024; the fiscal year ends with the ending date).
--
-- Receivable visits (in-patients unless "P"; balance = sum of the lines up
-- to the end of 06/30/2024, fees included):
--   3001 ALPHA  discharged 06/30/2024 23:59:59.999 (the last millisecond of
--        June): 1,000.00 + fee D01 500.00 - paid 200.00 at 23:59:59.999 =
--        1,300.00; a charge of 100.00 at 07/01/2024 00:00 (next month)
--   3002 ALPHA  discharged 07/01/2024 00:00 (July): 700.00 charged 06/30
--   3003 BETA   12/20/2023: 2,000.00 + fee D02 800.00 - PHIC 300.00 -
--        paid 500.00 on 06/15/2024 = 2,000.00 (fiscal 2024, calendar 2023)
--   3004 ALPHA  06/30/2023 23:59:59.999: 1,500.00 + fee D01 250.00 - paid
--        250.00 on 05/10/2024 = 1,500.00 (the fiscal year before)
--   3005 ALPHA  07/01/2023 00:00: 900.00 (fiscal 2024, calendar 2023)
--   3006 PERSONAL 03/15/2019: 400.00 (oldest column)
--   3008 ALPHA  05/20/2024: 600.00 charged 05/18, paid 05/20 (fully paid)
--   3009 BETA   06/05/2024: 1,234.56 - PHIC 234.56 = 1,000.00
--   3011 GAMMA  04/15/2024: 3,000.00 (60-89 days)
--   3012 BETA   01/10/2022: 650.00
--   P3007 PERSONAL (out-patient) 06/10/2024: 350.50 + fee D02 120.25 -
--        paid 350.50 = 120.25
-- 3010 (06/12/2024, 5,000.00) is no receivable and is in no report.
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('CORP', 'CORPORATE')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('HMO', 'HMO')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('PERS', 'PERSONAL')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('C100', 'ALPHA CORP', 'CORP', 'C', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('C200', 'GAMMA INC', 'CORP', 'C', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('H100', 'BETA HMO', 'HMO', 'H', 'A', '', '')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D01', 'CRUZ', 'ANA', NULL)
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D02', 'DIAZ', 'BEN', NULL)
GO
INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash) VALUES ('E100', 'BAUTISTA', 'ROSA', NULL, '7', 'x')
GO
INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash) VALUES ('E200', 'LUNA', 'PAZ', NULL, '7', 'x')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0101', 'ABAD', 'LUIS', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0102', 'BRAVO', 'NINA', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0103', 'CASTRO', 'OWEN', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0104', 'DUMAS', 'PIA', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0105', 'ESTRADA', 'QUIN', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0106', 'FLORES', 'RIA', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0107', 'GOMEZ', 'SAM', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0108', 'HIZON', 'TINA', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0109', 'ILAGAN', 'UMA', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0110', 'JACINTO', 'VIC', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0111', 'KATIGBAK', 'WES', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0112', 'LOPEZ', 'XIA', NULL)
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3001', '0101', 'C100', '2024-06-28 08:00:00.000', '2024-06-30 23:59:59.999')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3002', '0102', 'C100', '2024-06-29 08:00:00.000', '2024-07-01 00:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3003', '0103', 'H100', '2023-12-15 08:00:00.000', '2023-12-20 10:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3004', '0104', 'C100', '2023-06-27 08:00:00.000', '2023-06-30 23:59:59.999')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3005', '0105', 'C100', '2023-06-28 08:00:00.000', '2023-07-01 00:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3006', '0106', 'PERSONAL', '2019-03-12 08:00:00.000', '2019-03-15 10:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3008', '0108', 'C100', '2024-05-17 08:00:00.000', '2024-05-20 10:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3009', '0109', 'H100', '2024-06-02 08:00:00.000', '2024-06-05 10:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3010', '0110', 'C100', '2024-06-10 08:00:00.000', '2024-06-12 10:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3011', '0111', 'C200', '2024-04-12 08:00:00.000', '2024-04-15 10:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('3012', '0112', 'H100', '2022-01-07 08:00:00.000', '2022-01-10 10:00:00.000')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3007', '0107', 'PERSONAL', '2024-06-10 08:00:00.000', '2024-06-10 11:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('3001', '0101', 'I', 'C100', '2024-06-30 23:59:59.999')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('3002', '0102', 'I', 'C100', '2024-07-01 00:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('3003', '0103', 'I', 'H100', '2023-12-20 10:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('3004', '0104', 'I', 'C100', '2023-06-30 23:59:59.999')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('3005', '0105', 'I', 'C100', '2023-07-01 00:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('3006', '0106', 'I', 'PERSONAL', '2019-03-15 10:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('3008', '0108', 'I', 'C100', '2024-05-20 10:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('3009', '0109', 'I', 'H100', '2024-06-05 10:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('3011', '0111', 'I', 'C200', '2024-04-15 10:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('3012', '0112', 'I', 'H100', '2022-01-10 10:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('P3007', '0107', 'O', 'PERSONAL', '2024-06-10 11:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3001', '0101', 'C1', 'LB', 'CBC', 'CBC', 1000, 'D', 'H', '', '2024-06-29 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3001', '0101', 'C1', 'MD', 'D01', 'CRUZ, ANA', 500, 'P', 'F', '', '2024-06-29 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3001', '0101', 'OR1', 'CP', '', 'PAYMENT', 200, 'C', 'S', '', '2024-06-30 23:59:59.999', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3001', '0101', 'C2', 'LB', 'FBS', 'FBS', 100, 'D', 'H', '', '2024-07-01 00:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3002', '0102', 'C3', 'RM', 'R1', 'ROOM', 700, 'D', 'H', '', '2024-06-30 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3003', '0103', 'C4', 'XR', 'XR1', 'X-RAY', 2000, 'D', 'H', '', '2023-12-18 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3003', '0103', 'C4', 'MD', 'D02', 'DIAZ, BEN', 800, 'P', 'F', '', '2023-12-18 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3003', '0103', 'PX1', 'PX', '', 'PHIC', 300, 'C', 'M', '', '2023-12-20 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3003', '0103', 'OR2', 'CP', '', 'PAYMENT', 500, 'C', 'S', '', '2024-06-15 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3004', '0104', 'C5', 'OR', 'OR1', 'OPERATING ROOM', 1500, 'D', 'H', '', '2023-06-29 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3004', '0104', 'C5', 'SU', 'D01', 'CRUZ, ANA', 250, 'P', 'F', '', '2023-06-29 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3004', '0104', 'OR3', 'CP', '', 'PAYMENT', 250, 'C', 'S', '', '2024-05-10 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3005', '0105', 'C6', 'LB', 'CBC', 'CBC', 900, 'D', 'H', '', '2023-06-30 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3006', '0106', 'C7', 'LB', 'CBC', 'CBC', 400, 'D', 'H', '', '2019-03-14 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3008', '0108', 'C8', 'LB', 'CBC', 'CBC', 600, 'D', 'H', '', '2024-05-18 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3008', '0108', 'OR4', 'CP', '', 'PAYMENT', 600, 'C', 'S', '', '2024-05-20 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3009', '0109', 'C9', 'PH', 'MED', 'MEDICINES', 1234.56, 'D', 'H', '', '2024-06-03 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3009', '0109', 'PX2', 'PX', '', 'PHIC', 234.56, 'C', 'M', '', '2024-06-05 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3010', '0110', 'C10', 'LB', 'CBC', 'CBC', 5000, 'D', 'H', '', '2024-06-11 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3011', '0111', 'C11', 'OR', 'OR1', 'OPERATING ROOM', 3000, 'D', 'H', '', '2024-04-14 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('3012', '0112', 'C12', 'LB', 'CBC', 'CBC', 650, 'D', 'H', '', '2022-01-09 10:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3007', '0107', 'C13', 'LB', 'CBC', 'CBC', 350.5, 'D', 'H', '', '2024-06-10 09:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3007', '0107', 'C13', 'MD', 'D02', 'DIAZ, BEN', 120.25, 'P', 'F', '', '2024-06-10 09:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3007', '0107', 'OR5', 'CP', '', 'PAYMENT', 350.5, 'C', 'S', '', '2024-06-10 10:00:00.000', 'E100')
GO
