-- Known data for the golden files of the verification prints: receipt
-- OR5001 of ACME allocated over an admission (hospital bill and a doctor's
-- fee with withholding tax) and a consultation; receipt OR5002 not yet
-- allocated; charge slip C7AR of two lines.
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('0001', 'DELA CRUZ', 'JUAN', 'PEREZ', 'M')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('0002', 'SANTOS', 'MARIA', 'CRUZ', 'F')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1001', '0001', 'C001', '2020-01-05 08:00:00.000', '2020-01-10 10:00:00.000')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P2001', '0002', 'C001', '2020-01-07 08:00:00.000', '2020-01-07 11:00:00.000')
GO
INSERT INTO Billing..tbCashCollector (CollectorID, CollectorName, Status) VALUES ('K01', 'DIAZ, JUAN', 'A')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, PayorName, PaymentType, Status, UserID) VALUES ('OR5001', '2020-02-03 09:00:00.000', 10000, 'C001', 'K01', 'ACME CORPORATION', 'CP', '', 'USER')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, PayorName, PaymentType, Status, UserID) VALUES ('OR5002', '2020-02-04 09:00:00.000', 2500.5, 'C001', 'K01', 'ACME CORPORATION', 'CP', '', 'USER')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'C7AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 650, 'D', 'H', '', '2020-01-06 09:00:00.000', 'USER')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'C7AR', 'LB', 'UA', 'URINALYSIS', 150.25, 'D', 'H', '', '2020-01-06 09:05:00.000', 'USER')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('1001', '0001', 'OR5001', 'CP', '', 'PAYMENT', 4000, 'C', 'S', 'C001', '2020-02-03 10:00:00.000', 'USER')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, WithholdingTax) VALUES ('1001', '0001', 'OR5001', 'FP', 'D001', 'REYES, JOSE M.', 1350, 'P', 'S', 'C001', '2020-02-03 10:01:00.000', 'USER', 150)
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P2001', '0002', 'OR5001', 'CP', '', 'PAYMENT', 2000.75, 'C', 'S', 'C001', '2020-02-03 10:05:00.000', 'USER')
GO
