-- Known data of the referral-discount and share-statement reports, in May
-- 2024. Emergency-room lines (ER, EE, EF) of four visits: 1001 (company
-- ACME, class CORP) with a correction, 1002 (personal) with one line
-- charged to ACME, 1003 (BETA, class CORP), consultation P2001 (an HMO);
-- ultrasound lines (US, SN) of 1001 and P2001. Referring physicians' fees
-- (RF) with discounts (FD): Dr. Santos on 1001 and 1003, Dr. Cruz on 1002;
-- a payment of 1,000.00 of Dr. Santos's fees on 1001.
-- Nothing is numbered or posted yet: fees_share_numbers.sql does that for
-- the golden files, the window tests do it through the windows.
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('CORP', 'CORPORATE ACCOUNTS')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('HMO', 'HMO ACCOUNTS')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('PERS', 'PERSONAL ACCOUNTS')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('C002', 'BETA TRADING INC.', 'CORP', 'C', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('H001', 'MEDICARD HMO', 'HMO', 'H', 'A')
GO
INSERT INTO Build_File..tbCoSectionHead (code, Name, Title) VALUES ('SH1', 'BAUTISTA, ROSA L.', 'CREDIT AND COLLECTION HEAD')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D01', 'SANTOS', 'ANA', 'M')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D02', 'CRUZ', 'PEDRO', 'A')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('ER', 'EMERGENCY ROOM', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('EE', 'EMERGENCY PHYSICIAN', 'P', 'F')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('EF', 'ER PROFESSIONAL FEE', 'P', 'F')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('US', 'ULTRASOUND', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('SN', 'SONOLOGIST', 'P', 'F')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('RF', 'REFERRING PHYSICIAN', 'P', 'F')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('MD', 'ATTENDING PHYSICIAN', 'P', 'F')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('FD', 'PROFESSIONAL FEE DISCOUNT', 'P', 'D')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('FP', 'PROFESSIONAL FEE PAYMENT', 'P', 'S')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('RM', 'ROOM AND BOARD', 'D', 'H')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000101', 'DELA CRUZ', 'JUAN', 'P')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000202', 'REYES', 'MARIA', 'L')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000303', 'SANTOS', 'PEDRO', 'M')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum) VALUES ('1001', '000101', 'C001')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum) VALUES ('1002', '000202', 'PERSONAL')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum) VALUES ('1003', '000303', 'C002')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) VALUES ('P2001', '000303', 'H001')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1001', '000101', 'C1AR', 'ER', 'ER001', 'EMERGENCY ROOM FEE', 800, 'D', 'H', '', '2024-05-03 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1001', '000101', 'C1AR', 'EF', 'D01', 'SANTOS, ANA M', 1500, 'P', 'F', '', '2024-05-03 09:05:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1001', '000101', 'C2AR', 'RM', '', 'ROOM AND BOARD', 3000, 'D', 'H', '', '2024-05-04 08:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1001', '000101', 'C3AR', 'US', 'US002', 'PELVIC ULTRASOUND', 1200.5, 'D', 'H', '', '2024-05-04 10:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1001', '000101', 'C3AR', 'SN', 'D02', 'CRUZ, PEDRO A', 500, 'P', 'F', '', '2024-05-04 10:05:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1001', '000101', 'C4AR', 'ER', 'ER001', 'EMERGENCY ROOM FEE - CORRECTION', -100, 'D', 'H', '', '2024-05-05 11:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1001', '000101', 'C5AR', 'RF', 'D01', 'SANTOS, ANA M', 2000, 'P', 'F', '', '2024-05-06 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1001', '000101', 'DC1', 'FD', 'D01', 'REFERRAL DISCOUNT', 200, 'P', 'D', '', '2024-05-07 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1002', '000202', 'C6AR', 'RF', 'D02', 'CRUZ, PEDRO A', 1500, 'P', 'F', '', '2024-05-08 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1002', '000202', 'C7AR', 'ER', 'ER001', 'EMERGENCY ROOM FEE', 800, 'D', 'H', '', '2024-05-12 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1002', '000202', 'C7AR', 'EE', 'D02', 'CRUZ, PEDRO A', 1000.25, 'P', 'F', '', '2024-05-12 09:05:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1002', '000202', 'C8AR', 'ER', 'ER002', 'ER SUPPLIES - CHARGED TO ACME', 400, 'D', 'H', 'C001', '2024-05-13 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1003', '000303', 'C9AR', 'ER', 'ER001', 'EMERGENCY ROOM FEE', 900, 'D', 'H', '', '2024-05-14 09:00:00.000')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('P2001', '000303', 'C10AR', 'ER', 'ER001', 'EMERGENCY ROOM FEE', 750, 'D', 'H', '', '2024-05-15 09:00:00.000')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('P2001', '000303', 'C11AR', 'US', 'US001', 'WHOLE ABDOMEN ULTRASOUND', 1500, 'D', 'H', '', '2024-05-16 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1002', '000202', 'DC2', 'FD', 'D02', 'REFERRAL DISCOUNT', 150.5, 'P', 'D', '', '2024-05-20 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1002', '000202', 'C12AR', 'ER', 'ER001', 'EMERGENCY ROOM FEE', 650, 'D', 'H', '', '2024-05-22 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1003', '000303', 'C13AR', 'RF', 'D01', 'SANTOS, ANA M', 1000, 'P', 'F', '', '2024-05-25 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('1001', '000101', 'OR9', 'FP', 'D01', 'PAYMENT - SANTOS, ANA M', 1000, 'P', 'S', 'C001', '2024-05-28 09:00:00.000')
GO
