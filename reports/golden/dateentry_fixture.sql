-- Known data of the date-range window's templates (transmitted statements,
-- transmittal aging, HMO ledger, allocated payments, radiologist list, KRN daily
-- charges). Report month: June 2024 (the aging from 05/01/2024).
--
-- Edges: a payment (OR101, 1,000.005) and an out-patient X-ray and reading fee
-- at 06/30/2024 23:59:59.999, the last millisecond of the end day (in); a payment
-- (OR102), an X-ray and a fee at 07/01/2024 00:00 (out); a statement stamped
-- 06/30 23:59:59.999 (in) and one 07/01 00:00 (out); a cancelled statement
-- (00000103) newer than the one that ages visit 2102; half cents on 1,000.005,
-- 2,500.255, 800.005, 250.125, 1,100.005.
--
-- Figures worked by hand (balances are sums of the visit's lines; a half cent
-- prints rounded away from zero):
-- * List of transmitted SOA, June: 00000102 (06/10, 2,000.50), 00000106 (06/12,
--   3,000.25), 00000104 (06/30 23:59:59.999, 1,100.005 -> 1,100.01); 00000101 is
--   May, 00000103 cancelled, 00000105 July. Total 6,100.755 -> 6,100.76;
--   hospital 1,500 + 2,300.25 + 800.005 = 4,600.255 -> 4,600.26; fees 1,500.50.
-- * Transmittal aging 05/01-06/30, cut-off 1 (lines before 07/01 00:00):
--   2101 = 1,500 + 500.50 - 1,000.005 - 250.125 = 750.37, SOA 06/10, 20 days;
--   2102 = 5,000 + 1,000 - 2,500.255 = 3,499.745, aged from 00000101 (05/20, 41
--   days: 30-59; 00000103 is cancelled and 00000105 after the end);
--   2103 = 2,000 + 700 + 300.25 = 3,000.25, SOA 06/12, 18 days;
--   P4101 = 800.005 + 300 = 1,100.005, SOA 06/30, 0 days.
--   Current 4,850.625 -> 4,850.63, 30-59 3,499.75, total 8,350.37; MEDICARD
--   1,100.005 + 3,499.745 = 4,599.75.
--   Without the cut-off: 2101 = 550.37 (OR102 counts), P4101 = 1,100.005 + 999 +
--   150 - 100.25 = 2,148.755; current 5,699.375 -> 5,699.38, total 9,199.12.
-- * HMO ledger, June: 00000106 / 2103 billed 3,000.25, balance 3,000.25;
--   00000104 / P4101 billed 1,100.005, charges 2,249.005 -> 2,249.01, credits
--   100.25, balance 2,148.755 -> 2,148.76. Totals 4,100.26, 5,249.26, 100.25,
--   5,149.01 (3,000.25 + 2,148.755 = 5,149.005).
-- * Allocated hospital-bill payments, June: OR101 1,000.005 -> 1,000.01 (ACME,
--   the last millisecond), OR103 2,500.255 -> 2,500.26 (MEDICARD), OR106 450.005
--   -> 450.01 (PERSONAL); OR102 is July, OR105 a fee payment. Total 3,950.265 ->
--   3,950.27.
-- * PF allocated payments, June: OR105 250.125 -> 250.13 (REYES, JOSE).
-- * Radiologist list, June, "XR": CRUZ, PAZ (R02): 2103 700.00; REYES, JOSE M.
--   (R01): 2101 500.50 and P4101 300.00 (the last millisecond; its 07/01 fee is
--   out) = 800.50. Total 1,500.50.
-- * ISIC charges, June (hospital charge lines; balance now = every line):
--   unpaid "1": 2101 X-ray 1,500.00 (balance 550.37), 2103 X-ray 2,000 + CBC
--   300.25 = 2,300.25, P4101 X-ray 800.005 -> 800.01 (the last millisecond;
--   the 07/01 X-ray is out); total 4,600.255 -> 4,600.26. Paid "0": 2104 CBC
--   450.005 -> 450.01 (paid by OR106, balance 0.00). All "2": 5,050.26.
--   By discharge date, June, "0": 2104 only (2102 left in May), 450.01.
-- * KRN daily charges, June, out-patients: P4101 X-ray 800.005 -> 800.01 and fee
--   300.00 = 1,100.005 -> 1,100.01; the 07/01 lines are out.
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A', '1 Ayala Ave., Makati', 'JUAN LUNA')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('H001', 'MEDICARD HMO', 'HMO', 'H', 'A', '5 Paseo, Makati', 'LEA TAN')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('H002', 'MAXICARE HMO', 'HMO', 'H', 'A', '8 Ayala Ave., Makati', 'RAUL CRUZ')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('CORP', 'CORPORATE')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('HMO', 'HMO')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('PERS', 'PERSONAL')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D001', 'REYES', 'JOSE', 'MARTIN')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D002', 'LIM', 'ANNA', NULL)
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D003', 'CRUZ', 'PAZ', NULL)
GO
INSERT INTO radiology..tbRadiologist (code, Description, DoctorID) VALUES ('R01', 'REYES, JOSE M.', 'D001')
GO
INSERT INTO radiology..tbRadiologist (code, Description, DoctorID) VALUES ('R02', 'CRUZ, PAZ', 'D003')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0001', 'SANTOS', 'MARIA', 'CRUZ')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0002', 'REYES', 'JOSE', NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0003', 'LIM', 'ANA', 'GO')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0004', 'GARCIA', 'PEDRO', 'LUNA')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2101', '0001', 'C001', '06/01/2024', '06/05/2024', 'PNEUMONIA')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2102', '0002', 'H001', '05/01/2024', '05/10/2024', 'DENGUE FEVER')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2103', '0004', 'H002', '06/10/2024', '06/12/2024', 'HEAD INJURY')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P4101', '0003', 'H001', '06/30/2024', '06/30/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2101', '0001', 'I', 'C001', '06/05/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2102', '0002', 'I', 'H001', '05/10/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2103', '0004', 'I', 'H002', '06/12/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('P4101', '0003', 'O', 'H001', '06/30/2024')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2101', '0001', 'C101AR', 'XR', 'XR1', 'CHEST X-RAY', 1500, 'D', 'H', '', '06/02/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2101', '0001', 'C101AR', 'MD', 'D001', 'REYES, JOSE M.', 500.5, 'P', 'F', '', '06/02/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2101', '0001', 'OR101', 'CP', '', 'PAYMENT', 1000.005, 'C', 'S', '', '06/30/2024 23:59:59.999', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2101', '0001', 'OR102', 'CP', '', 'PAYMENT', 200, 'C', 'S', '', '07/01/2024 00:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2101', '0001', 'OR105', 'FP', 'D001', 'REYES, JOSE M.', 250.125, 'P', 'S', '', '06/20/2024 14:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2102', '0002', 'C102AR', 'RM', 'RM1', 'ROOM', 5000, 'D', 'H', '', '05/02/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2102', '0002', 'C102AR', 'MD', 'D002', 'LIM, ANNA', 1000, 'P', 'F', '', '05/03/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2102', '0002', 'OR103', 'CP', '', 'PAYMENT', 2500.255, 'C', 'S', '', '06/15/2024 11:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2103', '0004', 'C103AR', 'XR', 'XR2', 'SKULL X-RAY', 2000, 'D', 'H', '', '06/11/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2103', '0004', 'C103AR', 'MD', 'D003', 'CRUZ, PAZ', 700, 'P', 'F', '', '06/11/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2103', '0004', 'C103AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 300.25, 'D', 'H', '', '06/11/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P4101', '0003', 'C104AR', 'XR', 'XR1', 'CHEST X-RAY', 800.005, 'D', 'H', '', '06/30/2024 23:59:59.999', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P4101', '0003', 'C104AR', 'MD', 'D001', 'REYES, JOSE M.', 300, 'P', 'F', '', '06/30/2024 23:59:59.999', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P4101', '0003', 'C105AR', 'XR', 'XR1', 'CHEST X-RAY', 999, 'D', 'H', '', '07/01/2024 00:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P4101', '0003', 'C105AR', 'MD', 'D001', 'REYES, JOSE M.', 150, 'P', 'F', '', '07/01/2024 00:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P4101', '0003', 'OR104', 'CP', '', 'PAYMENT', 100.25, 'C', 'S', '', '07/02/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, Status) VALUES ('00000101', '05/20/2024', 'ROSA L. BAUTISTA', 'LEA TAN', 'H001', 'I', 6000, 'E100', '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000101', '2102', 'H001', 'MEDICARD HMO', 5000, 1000, 6000)
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, Status) VALUES ('00000102', '06/10/2024', 'ROSA L. BAUTISTA', 'JUAN LUNA', 'C001', 'I', 2000.5, 'E100', '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000102', '2101', 'C001', 'ACME CORPORATION', 1500, 500.5, 2000.5)
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, Status) VALUES ('00000103', '06/20/2024', 'ROSA L. BAUTISTA', 'LEA TAN', 'H001', 'I', 3499.745, 'E100', 'C')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000103', '2102', 'H001', 'MEDICARD HMO', 2499.745, 1000, 3499.745)
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, Status) VALUES ('00000104', '06/30/2024 23:59:59.999', 'ROSA L. BAUTISTA', 'LEA TAN', 'H001', 'O', 1100.005, 'E100', '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000104', 'P4101', 'H001', 'MEDICARD HMO', 800.005, 300, 1100.005)
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, Status) VALUES ('00000105', '07/01/2024 00:00:00.000', 'ROSA L. BAUTISTA', 'LEA TAN', 'H001', 'I', 3499.745, 'E100', '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000105', '2102', 'H001', 'MEDICARD HMO', 2499.745, 1000, 3499.745)
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, Status) VALUES ('00000106', '06/12/2024', 'ROSA L. BAUTISTA', 'RAUL CRUZ', 'H002', 'I', 3000.25, 'E100', '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000106', '2103', 'H002', 'MAXICARE HMO', 2300.25, 700, 3000.25)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0005', 'DELA CRUZ', 'JUAN', NULL)
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2104', '0005', 'PERSONAL', '06/04/2024', '06/06/2024', 'FEVER')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2104', '0005', 'I', 'PERSONAL', '06/06/2024')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2104', '0005', 'C106AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 450.005, 'D', 'H', '', '06/05/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2104', '0005', 'OR106', 'CP', '', 'PAYMENT', 450.005, 'C', 'S', '', '06/06/2024 09:00', 'E100')
GO
