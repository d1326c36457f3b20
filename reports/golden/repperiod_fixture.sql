-- Known data of the income, company-rebate and payment-per-OR reports,
-- period 06/01/2024 to 06/30/2024. Figures worked by hand from the lines:
--
-- Income (charge lines 'H', 'I', 'F' posted in the period, under the line's
-- payer, else the visit's account):
--   ACME CORPORATION (C001), in-patients
--     1001 SANTOS: hospital 1000.005 (LB) + 50 (interest) = 1050.005 -> 1,050.01;
--                  fees 3000; income 4050.005 -> 4,050.01 (PHIC, discounts and
--                  payments are no income)
--     1002 REYES:  hospital 500.005 (the last millisecond of 06/30) -> 500.01;
--                  the 250 of 05/31 23:59:59.997 and the 700 of 07/01 00:00
--                  are outside; fees 1000 - 200 (correction) = 800;
--                  income 1300.005 -> 1,300.01
--     company:     hospital 1550.01 (exact; the rounded lines would give
--                  1,550.02), fees 3800, income 5,350.01
--   ACME, out-patient P2001 TAN: 250.50 + 100 = 350.50
--   BETA INDUSTRIES (C002): 1004 GARCIA 1500; out-patient P2003 75.25 (the 80
--                  of 07/01 00:00 is outside)
--   CORP MUTUAL HMO (company code CORP, class HMO): 1003 LIM 800 + 400 = 1200;
--                  out-patient P2002 120
--   MEDICARD HMO (H001): 300, the line of 1004 charged to H001 itself
--   PERSONAL: 1005 O'BRIEN 999.99
--   in-patients: hospital 5150.00, fees 4200.00, income 9350.00
--   out-patients: hospital 445.75, fees 100.00, income 545.75
--   class CORP (companies C001 and C002, not the company CORP):
--                  ACME 1800.51 + 3900 = 5700.51, BETA 1575.25; 7275.76 in all
--   company CORP alone: 920 + 400 = 1320
--
-- Rebates (discount lines 'D' posted in the period under a company receipt,
-- 'CP'; the senior-citizen discount DSC1 and the discount under the
-- patient's receipt OR506 are none):
--   ACME: OR501 1001 100.005 (hospital) and 50 (fee), P2001 5.245 ->
--         hospital 105.25 (the rounded lines would give 105.26), fees 50, 155.25
--   BETA: OR502 15 (06/30 23:59:59.997); its 25 of 07/01 00:00 is outside
--   CORP: OR503 40
--   all:  hospital 160.25, fees 50.00, 210.25
--
-- Company receipts per OR (receipts 'CP', not cancelled, dated in the period;
-- every line posted under the receipt; allocated = its 'S' lines):
--   OR501 ACME 3000: hospital 2000 + 200.50, fee 500, discount 150.005 +
--         5.245 = 155.25, tax 20; allocated 2700.50, unallocated 299.50
--   OR502 BETA 1000 (dated 06/30 23:59:59.997): hospital 1000 (allocated on
--         07/01), discount 40; allocated 1000.00, unallocated 0.00
--   OR503 CORP 640: hospital 600, discount 40; unallocated 40
--   OR507 MEDICARD 1200: nothing allocated
--   (OR504 of 07/01 00:00, the cancelled OR505 and the patient's OR506 are
--   not listed)
--   all:  received 5840.00, hospital 3800.50, fees 500.00, discount 235.25,
--         tax 20.00, allocated 4300.50, unallocated 1539.50
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('C002', 'BETA INDUSTRIES', 'CORP', 'C', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('CORP', 'CORP MUTUAL HMO', 'HMO', 'H', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('H001', 'MEDICARD HMO', 'HMO', 'H', 'A', '', '')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('CORP', 'CORPORATE')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('HMO', 'HEALTH MAINTENANCE')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('RM', 'ROOM AND BOARD', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('IN', 'INTEREST', 'D', 'I')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('MD', 'DOCTOR''S FEE', 'P', 'F')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('PX', 'PHIC', 'C', 'M')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('CP', 'PAYMENT', 'C', 'S')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('FP', 'DOCTOR PAYMENT', 'P', 'S')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('CD', 'COMPANY DISCOUNT', 'C', 'D')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('FD', 'DOCTOR DISCOUNT', 'P', 'D')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('WT', 'WITHHOLDING TAX', 'C', 'W')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('SC', 'SENIOR CITIZEN DISCOUNT', 'C', 'D')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D001', 'REYES', 'JOSE', 'M.')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0001', 'SANTOS', 'MARIA', 'CRUZ')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0002', 'REYES', 'JOSE', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0003', 'LIM', 'ANA', 'GO')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0004', 'GARCIA', 'PEDRO', 'LUNA')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0005', 'O''BRIEN', 'MARY', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0006', 'TAN', 'LIZA', NULL)
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1001', '0001', 'C001', '06/02/2024 08:00', '06/05/2024 10:00')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1002', '0002', 'C001', '05/30/2024 08:00', '06/30/2024 20:00')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1003', '0003', 'CORP', '06/10/2024 08:00', '06/12/2024 10:00')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1004', '0004', 'C002', '06/14/2024 08:00', NULL)
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1005', '0005', 'PERSONAL', '06/20/2024 08:00', '06/22/2024 10:00')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P2001', '0006', 'C001', '06/15/2024 09:00', '06/15/2024 09:00')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P2002', '0003', 'CORP', '06/18/2024 09:00', '06/18/2024 09:00')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P2003', '0004', 'C002', '06/25/2024 09:00', '06/25/2024 09:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'C1AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', '1000.005', 'D', 'H', '', '06/02/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'C1AR', 'MD', 'D001', 'REYES, JOSE M.', 3000, 'P', 'F', '', '06/02/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'INT20240628', 'IN', '', 'INTEREST', 50, 'D', 'I', '', '06/28/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'PX1', 'PX', '', 'PHIC', 800, 'C', 'M', '', '06/05/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'DSC1', 'SC', '', 'SENIOR CITIZEN', 30, 'C', 'D', '', '06/05/2024 09:30', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR501', 'CP', '', 'PAYMENT', 2000, 'C', 'S', 'C001', '06/10/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR501', 'FP', 'D001', 'REYES, JOSE M.', 500, 'P', 'S', 'C001', '06/10/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR501', 'CD', '', 'COMPANY DISCOUNT', '100.005', 'C', 'D', 'C001', '06/10/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR501', 'FD', 'D001', 'REYES, JOSE M.', 50, 'P', 'D', 'C001', '06/10/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR501', 'WT', '', 'WITHHOLDING TAX', 20, 'C', 'W', 'C001', '06/10/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1002', '0002', 'C2AR', 'LB', 'UA', 'URINALYSIS', 250, 'D', 'H', '', '05/31/2024 23:59:59.997', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1002', '0002', 'C3AR', 'LB', 'UA', 'URINALYSIS', '500.005', 'D', 'H', '', '06/30/2024 23:59:59.997', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1002', '0002', 'C4AR', 'RM', 'R1', 'ROOM', 700, 'D', 'H', '', '07/01/2024 00:00:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1002', '0002', 'C3AR', 'MD', 'D001', 'REYES, JOSE M.', 1000, 'P', 'F', '', '06/30/2024 12:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1002', '0002', 'C3AR', 'MD', 'D001', 'REYES, JOSE M. (CORRECTION)', -200, 'P', 'F', '', '06/30/2024 13:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1003', '0003', 'C5AR', 'RM', 'R2', 'ROOM', 800, 'D', 'H', '', '06/10/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1003', '0003', 'C5AR', 'MD', 'D001', 'REYES, JOSE M.', 400, 'P', 'F', '', '06/10/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1003', '0003', 'OR503', 'CP', '', 'PAYMENT', 600, 'C', 'S', 'CORP', '06/15/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1003', '0003', 'OR503', 'CD', '', 'COMPANY DISCOUNT', 40, 'C', 'D', 'CORP', '06/15/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1004', '0004', 'C6AR', 'RM', 'R3', 'ROOM', 1500, 'D', 'H', '', '06/14/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1004', '0004', 'C7AR', 'LB', 'XR1', 'CHEST X-RAY', 300, 'D', 'H', 'H001', '06/15/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1004', '0004', 'OR502', 'CP', '', 'PAYMENT', 1000, 'C', 'S', 'C002', '07/01/2024 00:00:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1004', '0004', 'OR502', 'CD', '', 'COMPANY DISCOUNT', 25, 'C', 'D', 'C002', '07/01/2024 00:00:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1004', '0004', 'OR502', 'CD', '', 'COMPANY DISCOUNT', 15, 'C', 'D', 'C002', '06/30/2024 23:59:59.997', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1005', '0005', 'C8AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', '999.99', 'D', 'H', '', '06/20/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1005', '0005', 'OR506', 'CP', '', 'PAYMENT', 500, 'C', 'S', 'PERSONAL', '06/21/2024 08:30', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1005', '0005', 'OR506', 'CD', '', 'DISCOUNT', 10, 'C', 'D', 'PERSONAL', '06/21/2024 08:30', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2001', '0006', 'C9AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', '250.50', 'D', 'H', '', '06/15/2024 09:10', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2001', '0006', 'C9AR', 'MD', 'D001', 'REYES, JOSE M.', 100, 'P', 'F', '', '06/15/2024 09:10', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2001', '0006', 'OR501', 'CP', '', 'PAYMENT', '200.50', 'C', 'S', 'C001', '06/16/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2001', '0006', 'OR501', 'CD', '', 'COMPANY DISCOUNT', '5.245', 'C', 'D', 'C001', '06/16/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2002', '0003', 'C10AR', 'LB', 'UA', 'URINALYSIS', 120, 'D', 'H', '', '06/18/2024 09:10', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2003', '0004', 'C11AR', 'LB', 'UA', 'URINALYSIS', '75.25', 'D', 'H', '', '06/25/2024 09:10', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2003', '0004', 'C12AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 80, 'D', 'H', '', '07/01/2024 00:00:00', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR501', '06/10/2024 09:30', 3000, 'C001', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR502', '06/30/2024 23:59:59.997', 1000, 'C002', 'BETA INDUSTRIES', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR503', '06/15/2024 09:00', 640, 'CORP', 'CORP MUTUAL HMO', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR504', '07/01/2024 00:00:00', 700, 'C001', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR505', '06/20/2024 10:00', 900, 'C001', 'ACME CORPORATION', '', '', 'CP', 'C', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR506', '06/21/2024 08:00', 500, 'PERSONAL', 'O''BRIEN, MARY', '0005', '1005', 'OR', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR507', '06/05/2024 08:00', 1200, 'H001', 'MEDICARD HMO', '', '', 'CP', '', 'E100')
GO
