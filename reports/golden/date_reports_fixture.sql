-- Known data of the single-date reports, report day 03/15/2024 (golden
-- files of the date window's templates and tests/reports/additional/
-- test_date_reports.cpp).
--
-- Receipts (tbCashORMaster):
--   OR0999 03/14 23:59:59.999    100.00    ACME, company  day before: out
--   OR1001 03/15 00:00:00.000  10,000.00   ACME, company, check CHK-778
--   OR1002 03/15 10:30          1,500.005  SANTOS, patient, cash
--   OR1004 03/15 11:00            700.00   GARCIA, patient, CANCELLED
--   OR1006 03/15 14:00            500.00   GARCIA, deposit, cash
--   OR1003 03/15 23:59:59.999   2,000.005  REYES, patient, check: in
--   OR1005 03/16 00:00:00.001     999.00   ACME, company: out
-- Receipts of the day, valid: 10,000 + 1,500.005 + 500 + 2,000.005
--   = 14,000.01 (cash 2,000.005, check 12,000.005); each half cent
--   prints rounded up, the total is the exact sum rounded once.
--
-- Ledger lines of 03/15 (NetAmount, poster):
--   1001  OR1001 CP -6,000.00 H   OR1001 FP -2,500.00 P   OR1001 WT -300.00 H  (U01)
--   P2001 OR1002 CP -1,500.005 H  OR1002 CD -99.99 H                           (U02)
--   1002  OR1003 CP -2,000.005 H at 23:59:59.999                              (U02)
--   1003  OR1006 DP -500.00 H; C103AR XR +1,200.00 and -1,200.00; C104AR LB +850.25 (U02)
--   Not of the day: 1001 OR0999 CP -100.00 (03/14 23:59:59.999), OR1005 CP -999.00
--   (03/16 00:00:00.001).
-- Payment summary (groups S, D, W by receipt): hospital 6,000 + 1,500.005
--   + 2,000.005 + 500 = 10,000.01; fees 2,500.00; discounts 99.99; tax
--   300.00; all 12,900.00. Payments alone (S) 12,500.01.
-- Breakdown analysis / posted transactions: the day's net is 850.25
--   - 12,500.01 - 99.99 - 300.00 = -12,049.75 (U01 -8,800.00, U02 -3,249.75).
--
-- Balances at the end of 03/15 (lines up to 23:59:59.999):
--   1001 ACME  12,000 + 3,000 - 100 - 6,000 - 2,500 - 300 = 6,100.00
--   P2001 PERSONAL 1,800 - 1,500.005 - 99.99 = 200.005 (prints 200.01)
--   1004 PERSONAL, discharged 03/15 23:59:59.999: 250.50 + fee 1,000.00 = 1,250.50
--   1002 PERSONAL 2,000.005 - 2,000.005 = 0: fully paid by the last
--        millisecond's payment, so the one zero account
--   1005 PERSONAL, discharged 03/16 00:00: not yet; 1003 in the house.
-- Personal accounts with balances: P2001 200.005 + 1004 1,250.50 = 1,450.505
--   (prints 1,450.51; hospital 450.505, fees 1,000.00).
--
-- Posted aging summaries of 03/15 (the 02/29 one is another date):
--   C001 6,100.00 all current, sent 03/18 (3 days)
--   C002 3,000.00 = 1,000.005 + 999.995 + 500 + 300 + 200, sent 03/20 (5 days)
--   Average 4 days. Shares of C002: 1,000.005/3,000 = .333335 -> 33.33%,
--   .3333316 -> 33.33%, .1666.. -> 16.67%, 10.00%, .0666.. -> 6.67%.
--   All: 9,100.00; current 7,100.005 (7,100.01) /9,100 = .78022 -> 78.02%,
--   999.995 -> 10.99%, 500 -> 5.49%, 300 -> 3.30%, 200 -> 2.20%.
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('C002', 'BETA HEALTH PLAN', 'HMO', 'H', 'A')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('XR', 'X-RAY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('MD', 'ATTENDING PHYSICIAN', 'P', 'F')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('CP', 'PAYMENT', 'C', 'S')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('FP', 'DOCTOR''S FEE PAYMENT', 'P', 'S')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('WT', 'WITHHOLDING TAX', 'C', 'W')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('DP', 'DEPOSIT', 'C', 'S')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('CD', 'DISCOUNT', 'C', 'D')
GO
INSERT INTO Billing..tbCashCollector (CollectorID, CollectorName, Status) VALUES ('K01', 'DIAZ, JUAN', 'Y')
GO
INSERT INTO Billing..tbCashCollector (CollectorID, CollectorName, Status) VALUES ('K02', 'LIM, ROSA', 'Y')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0001', 'DELA CRUZ', 'JUAN', 'PEREZ')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0002', 'SANTOS', 'MARIA', 'CRUZ')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0003', 'REYES', 'ANA', 'LOPEZ')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0004', 'GARCIA', 'PEDRO', 'SY')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1001', '0001', 'C001', '2024-03-01 08:00:00.000', '2024-03-10 10:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('1001', '0001', 'I', 'C001', '2024-03-01 08:00:00.000', '2024-03-10 10:00:00.000')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P2001', '0002', 'PERSONAL', '2024-03-05 08:00:00.000', '2024-03-05 11:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('P2001', '0002', 'O', 'PERSONAL', '2024-03-05 08:00:00.000', '2024-03-05 11:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1002', '0003', 'PERSONAL', '2024-03-08 08:00:00.000', '2024-03-12 09:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('1002', '0003', 'I', 'PERSONAL', '2024-03-08 08:00:00.000', '2024-03-12 09:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1003', '0004', 'PERSONAL', '2024-03-14 08:00:00.000', NULL)
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1004', '0001', 'PERSONAL', '2024-03-13 08:00:00.000', '2024-03-15 23:59:59.999')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('1004', '0001', 'I', 'PERSONAL', '2024-03-13 08:00:00.000', '2024-03-15 23:59:59.999')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1005', '0002', 'PERSONAL', '2024-03-13 09:00:00.000', '2024-03-16 00:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('1005', '0002', 'I', 'PERSONAL', '2024-03-13 09:00:00.000', '2024-03-16 00:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'C100AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 12000, 'D', 'H', '', '2024-03-05 09:00:00.000', 'U02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'C101AR', 'MD', 'D001', 'REYES, JOSE M.', 3000, 'P', 'F', '', '2024-03-06 10:00:00.000', 'U02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR0999', 'CP', '', 'PAYMENT', 100, 'C', 'S', 'C001', '2024-03-14 23:59:59.999', 'U01')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR1001', 'CP', '', 'PAYMENT', 6000, 'C', 'S', 'C001', '2024-03-15 09:00:00.000', 'U01')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR1001', 'FP', 'D001', 'REYES, JOSE M.', 2500, 'P', 'S', 'C001', '2024-03-15 09:01:00.000', 'U01')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR1001', 'WT', '', 'WITHHOLDING TAX', 300, 'C', 'W', 'C001', '2024-03-15 09:02:00.000', 'U01')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR1005', 'CP', '', 'PAYMENT', 999, 'C', 'S', 'C001', '2024-03-16 00:00:00.001', 'U01')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1002', '0003', 'C102AR', 'LB', 'XM', 'CROSS MATCHING', 2000.005, 'D', 'H', '', '2024-03-11 08:00:00.000', 'U02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1002', '0003', 'OR1003', 'CP', '', 'PAYMENT', 2000.005, 'C', 'S', 'PERSONAL', '2024-03-15 23:59:59.999', 'U02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1003', '0004', 'C103AR', 'XR', 'CXR', 'CHEST X-RAY', 1200, 'D', 'H', '', '2024-03-15 08:00:00.000', 'U02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1003', '0004', 'C103AR', 'XR', 'CXR', 'CHEST X-RAY', -1200, 'D', 'H', '', '2024-03-15 08:10:00.000', 'U02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1003', '0004', 'C104AR', 'LB', 'FBS', 'FASTING BLOOD SUGAR', 850.25, 'D', 'H', '', '2024-03-15 08:30:00.000', 'U02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1003', '0004', 'OR1006', 'DP', '', 'DEPOSIT', 500, 'C', 'S', 'PERSONAL', '2024-03-15 14:01:00.000', 'U02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1004', '0001', 'C105AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 250.5, 'D', 'H', '', '2024-03-14 10:00:00.000', 'U02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1004', '0001', 'C106AR', 'MD', 'D001', 'REYES, JOSE M.', 1000, 'P', 'F', '', '2024-03-14 11:00:00.000', 'U02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1005', '0002', 'C107AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 400, 'D', 'H', '', '2024-03-14 12:00:00.000', 'U02')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2001', '0002', 'C200AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1800, 'D', 'H', '', '2024-03-05 09:00:00.000', 'U02')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2001', '0002', 'OR1002', 'CP', '', 'PAYMENT', 1500.005, 'C', 'S', 'PERSONAL', '2024-03-15 10:31:00.000', 'U02')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2001', '0002', 'OR1002', 'CD', '', 'DISCOUNT', 99.99, 'C', 'D', 'PERSONAL', '2024-03-15 10:32:00.000', 'U02')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR0999', '2024-03-14 23:59:59.999', 100, 'C001', 'K01', 'CHK-777', 'ACME CORPORATION', '', '', 'CP', '', 'CSH')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR1001', '2024-03-15 00:00:00.000', 10000, 'C001', 'K01', 'CHK-778', 'ACME CORPORATION', '', '', 'CP', NULL, 'CSH')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR1002', '2024-03-15 10:30:00.000', 1500.005, 'PERSONAL', 'K02', '', 'SANTOS, MARIA', '0002', 'P2001', 'OR', '', 'CSH')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR1004', '2024-03-15 11:00:00.000', 700, 'PERSONAL', 'K02', '', 'GARCIA, PEDRO', '0004', '1003', 'OR', 'C', 'CSH')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR1006', '2024-03-15 14:00:00.000', 500, 'PERSONAL', 'K02', '', 'GARCIA, PEDRO', '0004', '1003', 'DP', '', 'CSH')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR1003', '2024-03-15 23:59:59.999', 2000.005, 'PERSONAL', 'K01', 'BDO-1234', 'REYES, ANA', '0003', '1002', 'OR', '', 'CSH')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR1005', '2024-03-16 00:00:00.001', 999, 'C001', 'K01', 'CHK-779', 'ACME CORPORATION', '', '', 'CP', '', 'CSH')
GO
INSERT INTO Billing..tbZevaPostedSummaryLog (ReportDate, AccountNum, SendDate, Total, AgeCurrent, Age30Day, Age60Day, Age90Day, Age120Day, UserID, UserName, TransDate) VALUES ('2024-03-15 00:00:00.000', 'C001', '2024-03-18 00:00:00.000', 6100, 6100, 0, 0, 0, 0, 'U01', 'LIM, ROSA', '2024-03-18 09:00:00.000')
GO
INSERT INTO Billing..tbZevaPostedSummaryLog (ReportDate, AccountNum, SendDate, Total, AgeCurrent, Age30Day, Age60Day, Age90Day, Age120Day, UserID, UserName, TransDate) VALUES ('2024-03-15 00:00:00.000', 'C002', '2024-03-20 00:00:00.000', 3000, 1000.005, 999.995, 500, 300, 200, 'U01', 'LIM, ROSA', '2024-03-20 09:00:00.000')
GO
INSERT INTO Billing..tbZevaPostedSummaryLog (ReportDate, AccountNum, SendDate, Total, AgeCurrent, Age30Day, Age60Day, Age90Day, Age120Day, UserID, UserName, TransDate) VALUES ('2024-02-29 00:00:00.000', 'C001', '2024-03-01 00:00:00.000', 5000, 5000, 0, 0, 0, 0, 'U01', 'LIM, ROSA', '2024-03-01 09:00:00.000')
GO
UPDATE Billing..tbZevaInfo SET Firstcollector = 'JUAN DIAZ', SecondCollector = 'ROSA LIM', ThirdCollector = 'ANA CRUZ', FourthCollector = 'PEDRO SY', FifthCollector = NULL
GO
