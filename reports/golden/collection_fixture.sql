-- The collections of the payment summary and the over-all collection
-- reports, added to aging_fixture.sql (whose settlement lines OR1 06/20,
-- OR4 07/05 and OR5 02/15/2024 count too).
--
-- Collection = the settlement lines (LGRP 'S', both line tables) posted in
-- the period, each counting -NetAmount; hospital column BillPart 'H', fees
-- column BillPart 'P'. Worked by hand, June 2024 (06/01 to 06/30):
--   in-patients  OR1 1,000.00 | OR101 deposit 5,000.00 | AP101 AF -1,500.50 (H)
--                and FP 1,500.50 (P) | OR102 2,500.25 (H) and 499.75 (P)
--                | OR103 300.00 (23:59:59.997 of 06/30) | OR104 750.00 and
--                correction -250.00 | SD0605 salary deduction 1,234.56
--   out-patient  OR107 850.25
--   left out     OR105 (07/01 00:00), OR106 (05/31 23:59:59.997), OR111's
--                line (07/02), OR4 (07/05), the SC discount line
--   hospital 9,884.56; fees 2,000.25; total 11,884.81
--   (without fees 9,884.56)
-- Currently confined (line posted before the discharge): AP101, OR101,
--   OR102 (13:59:59.997, discharge 14:00): hospital 5,999.75, fees
--   2,000.25, total 8,000.00.
-- Previously confined (posted at or after the discharge): OR1, OR103,
--   OR104 both, SD0605: hospital 3,034.56, total 3,034.56.
--   8,000.00 + 3,034.56 + out-patient 850.25 = 11,884.81.
-- By month, 01/01 to 06/30/2024: February 2,000.00 (OR5), May 4,000.25
--   (OR106), June 11,884.81: 17,885.06. By year from 01/01/2023: 2023
--   500.00 (OR108), 2024 17,885.06: 18,385.06.
-- The goldens run to 12/31/2024, so July counts too: OR105 99.99 (07/01
--   00:00), OR111 600.00 (07/02), OR4 777.77 (07/05) = 1,477.76 in 3 lines;
--   by month 17,885.06 + 1,477.76 = 19,362.82 (hospital 17,362.57, fees
--   2,000.25); by year 2024 19,362.82 in 16 lines, both years 19,862.82.
-- Payment summary, June, every account: the receipts dated in June and not
--   cancelled (OR109 is), allocated = their settlement lines up to 06/30:
--   OR1 1,000.00/1,000.00 | OR101 5,000.00/5,000.00 | OR102 3,000.00/3,000.00
--   | OR103 300.00/300.00 | OR104 1,000.00/500.00 | OR107 850.25/850.25
--   | OR110 2,222.22/0 | OR111 600.00/0 (allocated on 07/02)
--   receipts 13,972.47, allocated 10,650.25, unallocated 3,322.22.
--   Account C001 alone: OR1, OR110, OR111: 3,822.22, 1,000.00, 2,822.22.
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2010', '0005', 'PERSONAL', '06/25/2024 08:00', NULL, 'DENGUE FEVER')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2011', '0006', 'C002', '06/01/2024 08:00', '06/10/2024 14:00', 'TYPHOID FEVER')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2010', '0005', 'OR101', 'DP', '', 'DEPOSIT', 5000, 'C', 'S', '', '06/26/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2010', '0005', 'AP101', 'AF', '', 'DEPOSIT APPLIED', 1500.5, 'D', 'S', '', '06/28/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2010', '0005', 'AP101', 'FP', 'D001', 'REYES, JOSE M.', 1500.5, 'P', 'S', '', '06/28/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2010', '0005', 'SC101', 'SC', '', 'SENIOR CITIZEN DISCOUNT', 100, 'C', 'D', '', '06/27/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2011', '0006', 'OR102', 'CP', '', 'PAYMENT', 2500.25, 'C', 'S', 'C002', '06/10/2024 13:59:59.997', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2011', '0006', 'OR102', 'FP', 'D002', 'LIM, ANNA', 499.75, 'P', 'S', 'C002', '06/10/2024 13:59:59.997', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2011', '0006', 'OR103', 'CP', '', 'PAYMENT', 300, 'C', 'S', '', '06/30/2024 23:59:59.997', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2011', '0006', 'OR104', 'CP', '', 'PAYMENT', 750, 'C', 'S', 'C002', '06/15/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2011', '0006', 'OR104', 'CP', '', 'PAYMENT CORRECTION', -250, 'C', 'S', 'C002', '06/15/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2011', '0006', 'OR105', 'CP', '', 'PAYMENT', 99.99, 'C', 'S', 'C002', '07/01/2024 00:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'OR106', 'CP', '', 'PAYMENT', 4000.25, 'C', 'S', 'C001', '05/31/2024 23:59:59.997', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2006', '0006', 'SD0605', 'SD', '', 'SALARY DEDUCTION', 1234.56, 'C', 'S', '', '06/05/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'OR111', 'CP', '', 'PAYMENT', 600, 'C', 'S', 'C001', '07/02/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2007', '0001', 'OR108', 'CP', '', 'PAYMENT', 500, 'C', 'S', 'C001', '12/28/2023 08:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3001', '0003', 'OR107', 'CP', '', 'PAYMENT', 850.25, 'C', 'S', 'C002', '06/29/2024 15:00', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR1', '06/20/2024 10:00', 1000, 'C001', '', '1001', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR4', '07/05/2024 08:00', 777.77, 'H001', '', '', 'MEDICARD HMO', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR5', '02/15/2024 08:00', 2000, 'C001', '', '', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR101', '06/26/2024 09:00', 5000, '0005', '', '', 'GARCIA, PEDRO', '0005', '2010', 'DP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR102', '06/10/2024 13:30', 3000, 'C002', '', '2002', 'BETA TRADING', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR103', '06/30/2024 23:59:59.997', 300, '0006', '', '', 'TAN, LIZA', '0006', '2011', 'OR', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR104', '06/15/2024 07:30', 1000, 'C002', '', '2003', 'BETA TRADING', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR105', '07/01/2024 00:00', 99.99, 'C002', '', '', 'BETA TRADING', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR106', '05/31/2024 23:59:59.997', 4000.25, 'C001', '', '1002', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR107', '06/29/2024 15:00', 850.25, 'C002', '', '', 'BETA TRADING', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR108', '12/28/2023 08:00', 500, 'C001', '', '', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR109', '06/12/2024 10:00', 1200, 'C001', '', '', 'ACME CORPORATION', '', '', 'CP', 'C', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR110', '06/18/2024 11:00', 2222.22, 'C001', '', '1003', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR111', '06/28/2024 16:00', 600, 'C001', '', '1004', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
