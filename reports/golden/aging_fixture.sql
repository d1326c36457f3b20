-- Known data of the receivable report templates and windows, as of
-- 06/30/2024: in-patient and out-patient receivables of four company
-- accounts and a business class, aged 1 to 136 days from discharge, a paid-up
-- bill, a payment posted after the as-of date, professional fees, a PHIC
-- deduction, two statements (one ages the bill from its own date) and
-- remarks of one report date.
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A', '', '')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A', '1 Ayala Ave., Makati', 'JUAN LUNA')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('C002', 'BETA TRADING', 'CORP', 'C', 'A', '9 Ortigas Ave., Pasig', 'ROSA SY')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('H001', 'MEDICARD HMO', 'HMO', 'H', 'A', '5 Paseo, Makati', 'LEA TAN')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('E001', 'HOSPITAL EMPLOYEES', 'E', 'E', 'A', '', '')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('CORP', 'CORPORATE')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('HMO', 'HMO')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('E', 'EMPLOYEES')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('PERS', 'PERSONAL')
GO
INSERT INTO Build_File..tbCoSectionHead (code, Name, Title, Status) VALUES ('S01', 'ANA REYES', 'Credit and Collection Head', 'A')
GO
INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash) VALUES ('E100', 'BAUTISTA', 'ROSA', 'LIM', '7', 'x')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town) VALUES ('0001', 'SANTOS', 'MARIA', 'CRUZ', '5 Mabini St.', 'San Roque', 'Quezon City')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town) VALUES ('0002', 'REYES', 'JOSE', NULL, '8 Luna St.', 'Poblacion', 'Pasig')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town) VALUES ('0003', 'LIM', 'ANA', 'GO', NULL, NULL, 'Makati')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town) VALUES ('0004', 'O''BRIEN', 'MARY', NULL, '3 Rizal St.', NULL, 'Manila')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town) VALUES ('0005', 'GARCIA', 'PEDRO', 'LUNA', '7 Bonifacio St.', 'Sta. Cruz', 'Manila')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town) VALUES ('0006', 'TAN', 'LIZA', NULL, NULL, NULL, 'Taguig')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2001', '0001', 'C001', '06/15/2024', '06/20/2024', 'PNEUMONIA')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2002', '0002', 'C001', '05/10/2024', '05/15/2024', 'DENGUE FEVER')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2003', '0003', 'C002', '04/05/2024', '04/10/2024', 'APPENDICITIS')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2004', '0004', 'H001', '02/25/2024', '03/01/2024', 'FRACTURE, LEFT ARM')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2005', '0005', 'C001', '02/10/2024', '02/15/2024', 'GASTROENTERITIS')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2006', '0006', 'E001', '03/15/2024', '03/20/2024', 'HYPERTENSION')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2007', '0001', 'C001', '12/15/2023', '12/20/2023', 'ASTHMA')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3001', '0003', 'C002', '06/29/2024', '06/29/2024')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3002', '0002', 'PERSONAL', '05/01/2024', '05/01/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2001', '0001', 'I', 'C001', '06/20/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2002', '0002', 'I', 'C001', '05/15/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2003', '0003', 'I', 'C002', '04/10/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2004', '0004', 'I', 'H001', '03/01/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2005', '0005', 'I', 'C001', '02/15/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2006', '0006', 'I', 'E001', '03/20/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2007', '0001', 'I', 'C001', '12/20/2023')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('P3001', '0003', 'O', 'C002', '06/29/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('P3002', '0002', 'O', 'PERSONAL', '05/01/2024')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'C1AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 10000, 'D', 'H', '', '06/16/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'C1AR', 'MD', 'D001', 'REYES, JOSE M.', 2500, 'P', 'F', '', '06/16/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'OR1', 'CP', '', 'PAYMENT', 1000, 'C', 'S', '', '06/20/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'C2AR', 'RM', 'R1', 'ROOM', 5000.5, 'D', 'H', '', '05/12/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'PX1', 'PX', '', 'PHIC', 1000.25, 'C', 'M', '', '05/15/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2003', '0003', 'C3AR', 'OR', 'OR1', 'OPERATING ROOM', 3000, 'D', 'H', '', '04/06/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2003', '0003', 'C3AR', 'SU', 'D002', 'LIM, ANNA', 1000, 'P', 'F', '', '04/06/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2004', '0004', 'C4AR', 'XR', 'XR1', 'X-RAY', 7777.77, 'D', 'H', '', '02/26/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2004', '0004', 'OR4', 'CP', '', 'PAYMENT', 777.77, 'C', 'S', '', '07/05/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2005', '0005', 'C5AR', 'LB', 'UA', 'URINALYSIS', 2000, 'D', 'H', '', '02/11/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2005', '0005', 'OR5', 'CP', '', 'PAYMENT', 2000, 'C', 'S', '', '02/15/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2006', '0006', 'C6AR', 'PH', 'MED', 'MEDICINES', 1234.56, 'D', 'H', '', '03/16/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2007', '0001', 'C7AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 500, 'D', 'H', '', '12/16/2023 08:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3001', '0003', 'C8AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 850.25, 'D', 'H', '', '06/29/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3002', '0002', 'C9AR', 'XR', 'CXR', 'CHEST X-RAY', 300, 'D', 'H', '', '05/01/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, Status) VALUES ('00000001', '06/25/2024', 'ROSA L. BAUTISTA', 'JUAN LUNA', 'C001', 'I', 4000.25, 'E100', '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000001', '2002', 'C001', 'ACME CORPORATION', 4000.25, 0, 4000.25)
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, Status) VALUES ('00000002', '06/28/2024', 'ROSA L. BAUTISTA', 'ROSA SY', 'C002', 'O', 850.25, 'E100', '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000002', 'P3001', 'C002', 'BETA TRADING', 850.25, 0, 850.25)
GO
INSERT INTO Billing..tbZevaSummaryOfAccounts_Remarks (ReportDate, Remarks) VALUES ('06/28/2024', 'MONTH-END CLOSING')
GO
UPDATE Billing..tbZevaInfo SET CollectionHead = 'ANA REYES', Title = 'Credit and Collection Head', HeadName = 'LUIS TAN'
GO
