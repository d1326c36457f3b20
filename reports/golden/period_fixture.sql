-- Known data of the period reports (June 2024): visits discharged on
-- 06/10, 06/11 and 06/12 with charges, fees, PHIC, payments (one after the
-- discharge day), an adjustment and discounts (senior citizen, employee);
-- a doubtful and a bad-debt account paid in June; company receipts partly
-- or not allocated, a cancelled receipt and a rental receipt; a special
-- procedure; laboratory and physical-therapy commission runs; a posted
-- and a revoked referral document; clinic-rental assessments of two doctors
-- with a paid, an open, a revoked and a carried line.
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A', '1 Ayala Ave., Makati', 'JUAN LUNA')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('H001', 'MEDICARD HMO', 'HMO', 'H', 'A', '5 Paseo, Makati', 'LEA TAN')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('E001', 'HOSPITAL EMPLOYEES', 'E', 'E', 'A', '', '')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('RM', 'ROOM AND BOARD', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('PT', 'PHYSICAL THERAPY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('MD', 'DOCTOR''S FEE', 'P', 'F')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('RF', 'REFERRAL FEE', 'P', 'F')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('PX', 'PHIC', 'C', 'M')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('CP', 'PAYMENT', 'C', 'S')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('FP', 'DOCTOR PAYMENT', 'P', 'S')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('CM', 'CREDIT MEMO', 'C', 'A')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('SC', 'SENIOR CITIZEN DISCOUNT', 'C', 'D')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('EM', 'EMPLOYEE DISCOUNT', 'C', 'D')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('FD', 'DOCTOR DISCOUNT', 'P', 'D')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('28', 'CLINIC RENTAL', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('13', 'ELECTRICITY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('WT', 'WITHHOLDING TAX', 'C', 'W')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('MC', 'MISCELLANEOUS', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('BB', 'BALANCE FORWARDED', 'D', 'H')
GO
INSERT INTO Billing..tbBillDiscountType (DiscountCode, Description, FormType, RevenueID) VALUES ('SC', 'SENIOR CITIZEN', '3', 'SC')
GO
INSERT INTO Billing..tbBillDiscountType (DiscountCode, Description, FormType, RevenueID) VALUES ('EM', 'EMPLOYEE', '3', 'EM')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D001', 'REYES', 'JOSE', 'M.')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D002', 'LIM', 'ANNA', NULL)
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D003', 'CRUZ', 'BEN', 'T.')
GO
INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash) VALUES ('E100', 'BAUTISTA', 'ROSA', 'LIM', '7', 'x')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Town) VALUES ('0001', 'SANTOS', 'MARIA', 'CRUZ', 'Quezon City')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Town) VALUES ('0002', 'REYES', 'JOSE', NULL, 'Pasig')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Town) VALUES ('0003', 'LIM', 'ANA', 'GO', 'Makati')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Town, SeniorCitizenID) VALUES ('0004', 'O''BRIEN', 'MARY', NULL, 'Manila', 'SC-2024-118')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Town) VALUES ('0005', 'GARCIA', 'PEDRO', 'LUNA', 'Manila')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Town, EmployeeNo) VALUES ('0006', 'TAN', 'LIZA', NULL, 'Taguig', 'EMP-0042')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('2001', '0001', 'C001', '06/08/2024 08:00', '06/10/2024 10:00')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('2002', '0002', 'PERSONAL', '06/09/2024 09:00', '06/11/2024 15:30')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('2003', '0004', 'PERSONAL', '06/10/2024 07:00', '06/12/2024 23:45')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('2004', '0005', 'H001', '05/01/2024 08:00', '05/05/2024 12:00')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('2005', '0006', 'E001', '06/14/2024 08:00', '06/16/2024 11:00')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('2006', '0003', 'C001', '06/29/2024 08:00', NULL)
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3001', '0003', 'C001', '06/10/2024 09:00', '06/10/2024 09:00')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3002', '0002', 'PERSONAL', '06/11/2024 13:00', '06/11/2024 13:00')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, AccountStatus) VALUES ('2001', '0001', 'I', 'C001', '06/10/2024 10:00', '0')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, AccountStatus) VALUES ('2002', '0002', 'I', 'PERSONAL', '06/11/2024 15:30', '1')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, AccountStatus) VALUES ('2003', '0004', 'I', 'PERSONAL', '06/12/2024 23:45', '0')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, AccountStatus) VALUES ('2004', '0005', 'I', 'H001', '05/05/2024 12:00', '2')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, AccountStatus) VALUES ('2005', '0006', 'I', 'E001', '06/16/2024 11:00', '0')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, AccountStatus) VALUES ('P3001', '0003', 'O', 'C001', '06/10/2024 09:00', '0')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, AccountStatus) VALUES ('P3002', '0002', 'O', 'PERSONAL', '06/11/2024 13:00', '0')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'C1AR', 'LB', 'BMA', 'BONE MARROW ASPIRATION', 10000, 'D', 'H', '', '06/08/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'C1AR', 'RF', 'D003', 'CRUZ, BEN T.', 500, 'P', 'F', '', '06/08/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'C2AR', 'MD', 'D001', 'REYES, JOSE M.', 2500, 'P', 'F', '', '06/09/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'PX1', 'PX', '', 'PHIC', 1000.25, 'C', 'M', '', '06/10/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'CM1', 'CM', '', 'CREDIT MEMO - ROOM RATE', 200, 'C', 'A', '', '06/10/2024 09:30', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'OR100', 'CP', '', 'PAYMENT', 3000, 'C', 'S', 'C001', '06/10/2024 09:45', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'OR101', 'FP', 'D001', 'REYES, JOSE M.', 1500, 'P', 'S', 'C001', '06/15/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'C3AR', 'RM', 'R1', 'ROOM', 4000.5, 'D', 'H', '', '06/10/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'C3AR', 'MD', 'D002', 'LIM, ANNA', 1500, 'P', 'F', '', '06/10/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'OR102', 'CP', '', 'PAYMENT', 1000, 'C', 'S', 'PERSONAL', '06/11/2024 15:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'OR103', 'CP', '', 'PAYMENT', 500, 'C', 'S', 'PERSONAL', '06/20/2024 11:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2003', '0004', 'C4AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 2000, 'D', 'H', '', '06/10/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2003', '0004', 'C4AR', 'MD', 'D001', 'REYES, JOSE M.', 1000, 'P', 'F', '', '06/10/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, PostingGroup) VALUES ('2003', '0004', 'DSC1', 'SC', '', 'SENIOR CITIZEN', 357.14, 'C', 'D', '', '06/12/2024 14:00', 'E100', 'DC')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, PostingGroup) VALUES ('2003', '0004', 'DSC1', 'FD', 'D001', 'REYES, JOSE M.', 200, 'P', 'D', '', '06/12/2024 14:00', 'E100', 'DC')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2004', '0005', 'C5AR', 'LB', 'UA', 'URINALYSIS', 2000, 'D', 'H', '', '05/02/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2004', '0005', 'OR104', 'CP', '', 'PAYMENT', 250, 'C', 'S', 'H001', '06/18/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2005', '0006', 'C6AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1500, 'D', 'H', '', '06/14/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2005', '0006', 'C6AR', 'MD', 'D002', 'LIM, ANNA', 800, 'P', 'F', '', '06/14/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, PostingGroup) VALUES ('2005', '0006', 'DEM1', 'EM', '', 'EMPLOYEE', 750, 'C', 'D', '', '06/16/2024 10:00', 'E100', 'DC')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, PostingGroup) VALUES ('2005', '0006', 'DEM1', 'FD', 'D002', 'LIM, ANNA', 400, 'P', 'D', '', '06/16/2024 10:00', 'E100', 'DC')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2006', '0003', 'C7AR', 'RM', 'R2', 'ROOM', 1200, 'D', 'H', '', '06/29/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3001', '0003', 'C8AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 850.25, 'D', 'H', '', '06/10/2024 09:10', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3001', '0003', 'C9AR', 'PT', 'PT1', 'THERAPY SESSION', 600, 'D', 'H', '', '06/10/2024 09:40', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3001', '0003', 'C9AR', 'RF', 'D003', 'CRUZ, BEN T.', 300, 'P', 'F', '', '06/10/2024 09:40', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3001', '0003', 'C9AR', 'PT', 'PT1', 'THERAPY SESSION (CORRECTION)', -100, 'D', 'H', '', '06/10/2024 09:50', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3002', '0002', 'C10AR', 'LB', 'UA', 'URINALYSIS', 300, 'D', 'H', '', '06/11/2024 13:10', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3002', '0002', 'OR105', 'CP', '', 'PAYMENT', 300, 'C', 'S', 'PERSONAL', '06/11/2024 13:30', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR100', '06/10/2024 09:40', 5000, 'C001', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR101', '06/15/2024 09:00', 1500, 'C001', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR102', '06/11/2024 14:50', 1000, 'PERSONAL', 'REYES, JOSE', '0002', '2002', 'OR', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR103', '06/20/2024 10:50', 800, 'PERSONAL', 'REYES, JOSE', '0002', '2002', 'OR', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR104', '06/18/2024 08:30', 1000, 'H001', 'MEDICARD HMO', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR105', '06/11/2024 13:20', 300, 'PERSONAL', 'REYES, JOSE', '0002', 'P3002', 'OR', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR106', '06/25/2024 16:00', 2500, 'C001', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR107', '06/26/2024 16:00', 999, 'C001', 'ACME CORPORATION', '', '', 'CP', 'C', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR108', '06/27/2024 16:00', 9500, '', 'REYES, JOSE M.', '0D001R', '0D001B', 'RN', '', 'E100')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR109', '07/02/2024 16:00', 700, 'C001', 'ACME CORPORATION', '', '', 'CP', '', 'E100')
GO
INSERT INTO Billing..tbZevaSpecialProcedure (IDNum, RefNum, RevenueID, Specification, Amount, RequestNum, UserID, TransDate) VALUES ('2001', 'C1AR', 'LB', 'BONE MARROW ASPIRATION, LEFT ILIAC CREST', 10000, 'RQ-77', 'E100', '06/09/2024 10:00')
GO
INSERT INTO Billing..tbZevaSpecialProcedure (IDNum, RefNum, RevenueID, Specification, Amount, RequestNum, UserID, TransDate) VALUES ('P3001', 'C9AR', 'PT', 'ULTRASOUND THERAPY, 3 SESSIONS', 600, '', 'E100', '06/10/2024 10:00')
GO
INSERT INTO Billing..tbZevaSpecialProcedure (IDNum, RefNum, RevenueID, Specification, Amount, RequestNum, UserID, TransDate) VALUES ('2004', 'C5AR', 'LB', 'OUTSIDE THE PERIOD', 2000, '', 'E100', '05/02/2024 10:00')
GO
INSERT INTO Billing..tbZevaCommission (CommissionNum, StartDate, EndingDate, RunDate, RevenueID, ItemID, DoctorID, IDNum, Amount, Commission) VALUES ('00000007', '06/01/2024', '06/15/2024', '06/16/2024', 'LB', '', 'D001', '2001', 10000, 500)
GO
INSERT INTO Billing..tbZevaCommission (CommissionNum, StartDate, EndingDate, RunDate, RevenueID, ItemID, DoctorID, IDNum, Amount, Commission) VALUES ('00000007', '06/01/2024', '06/15/2024', '06/16/2024', 'LB', '', 'D001', '2003', 2000, 100)
GO
INSERT INTO Billing..tbZevaCommission (CommissionNum, StartDate, EndingDate, RunDate, RevenueID, ItemID, DoctorID, IDNum, Amount, Commission) VALUES ('00000008', '06/01/2024', '06/15/2024', '06/16/2024', 'PT', '', 'D003', 'P3001', 500, 75.5)
GO
INSERT INTO Billing..tbZevaCommission (CommissionNum, StartDate, EndingDate, RunDate, RevenueID, ItemID, DoctorID, IDNum, Amount, Commission) VALUES ('00000009', '07/01/2024', '07/15/2024', '07/16/2024', 'PT', '', 'D003', 'P3001', 900, 99)
GO
INSERT INTO Billing..tbDoctorsReferralHeader (DocNum, EmployeeID, StartDate, EndDate, TimeStamp, Status) VALUES ('1', 'E100', '06/01/2024', '06/15/2024', '06/16/2024 08:00', 'P')
GO
INSERT INTO Billing..tbDoctorsReferralHeader (DocNum, EmployeeID, StartDate, EndDate, TimeStamp, Status) VALUES ('2', 'E100', '06/16/2024', '06/30/2024', '07/01/2024 08:00', 'C')
GO
INSERT INTO Billing..TbDoctorsReferral (DocNum, DoctorID, IDNum, RevenueID, ItemID, Amount, Discount, TransDate) VALUES ('1', 'D003', '2001', 'RF', 'D003', 500, 0, '06/08/2024 09:00')
GO
INSERT INTO Billing..TbDoctorsReferral (DocNum, DoctorID, IDNum, RevenueID, ItemID, Amount, Discount, TransDate) VALUES ('1', 'D003', 'P3001', 'RF', 'D003', 300, 30, '06/10/2024 09:40')
GO
INSERT INTO Billing..TbDoctorsReferral (DocNum, DoctorID, IDNum, RevenueID, ItemID, Amount, Discount, TransDate) VALUES ('2', 'D001', '2005', 'RF', 'D001', 999, 0, '06/20/2024 09:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('D0010524R', '0D001R', '0D001B', 'REYES, JOSE M.', '28', '05/31/2024', 10000, 1, '', '', 0, 'E100', '05/31/2024 08:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('D0010524R', '0D001R', '0D001B', 'REYES, JOSE M.', 'WT', '05/31/2024', -500, 1, '', '', 0, 'E100', '05/31/2024 08:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('D0010624R', '0D001R', '0D001B', 'REYES, JOSE M.', '28', '06/30/2024', 10000, 1, 'OR108', '1', 0, 'E100', '06/30/2024 08:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('D0010624R', '0D001R', '0D001B', 'REYES, JOSE M.', 'WT', '06/30/2024', -500, 1, 'OR108', '1', 0, 'E100', '06/30/2024 08:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('D0010624R', '0D001R', '0D001B', 'REYES, JOSE M.', '13', '06/30/2024', 1234.56, 480, '', '', 1, 'E100', '06/30/2024 08:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('D0020624R', '0D002R', '0D002B', 'LIM, ANNA', '28', '06/30/2024', 8000, 1, '', '', 0, 'E100', '06/30/2024 08:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('D0020624R', '0D002R', '0D002B', 'LIM, ANNA', 'MC', '06/30/2024', 350, 1, 'REVOKED', 'R', 0, 'E100', '06/30/2024 08:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('D0020524R', '0D002R', '0D002B', 'LIM, ANNA', '28', '05/31/2024', 8000, 1, '', 'F', 0, 'E100', '05/31/2024 08:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('D0020624R', '0D002R', '0D002B', 'LIM, ANNA', 'BB', '06/30/2024', 8000, 1, '', '', 0, 'E100', '06/30/2024 08:00')
GO
