-- Known data for the golden files of the main window's and the pickers'
-- reports: four patients (two blocklisted, one with an apostrophe), visits
-- with and without a payer account, ledger lines in both line tables,
-- promissory notes of two co-makers, guarantors, two commission runs and
-- doctors' fee disbursements over two quarters. Dates lie far in the past so
-- no figure depends on the day the test runs.
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('H001', 'MEDICARD HMO', 'HMO', 'H', 'A')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, TIN, WithHoldTax, Address) VALUES ('D001', 'REYES', 'JOSE', 'MARTIN', '123-456-789-000', 0.10, '8 Ayala Avenue, Makati')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, TIN, WithHoldTax, Address) VALUES ('D002', 'LIM', 'ANNA', NULL, '987-654-321-000', 0.15, NULL)
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town, PatientStatus) VALUES ('0001', 'DELA CRUZ', 'JUAN', 'PEREZ', '5 Mabini St.', 'San Roque', 'Quezon City', '')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town, PatientStatus) VALUES ('0002', 'O''BRIEN', 'MARY', NULL, NULL, NULL, 'Pasig', 'B')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town, PatientStatus) VALUES ('0003', 'SANTOS', 'PEDRO', 'LUNA', '12 Rizal Ave.', 'Poblacion', 'Manila', 'B')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town, PatientStatus) VALUES ('0004', 'GARCIA', 'ANA', NULL, NULL, NULL, NULL, NULL)
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1001', '0001', 'C001', '01/05/2020', '01/10/2020')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1002', '0001', 'PERSONAL', '03/01/2021', '03/04/2021')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1003', '0003', '', '06/01/2021', '06/02/2021')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('1004', '0004', NULL, '07/01/2021', NULL)
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P0001', '0001', 'H001', '02/02/2021', '02/02/2021')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('1001', '0001', 'I', 'C001', '01/05/2020', '01/10/2020')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('1002', '0001', 'I', 'PERSONAL', '03/01/2021', '03/04/2021')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('P0001', '0001', 'O', 'H001', '02/02/2021', '02/02/2021')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('1003', '0003', 'I', '', '06/01/2021', '06/02/2021')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('1004', '0004', 'I', NULL, '07/01/2021', NULL)
GO
-- Admission 1001: charges, a doctor's fee, payments and the doctor's withholding.
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1001', '0001', 'C1AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 5000, 'D', 'H', '01/06/2020 09:00:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1001', '0001', 'C2AR', 'RM', 'R101', 'ROOM 101', 3000, 'D', 'H', '01/10/2020 08:00:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1001', '0001', 'C2AR', 'MD', 'D001', 'REYES, JOSE M.', 2000, 'P', 'F', '01/10/2020 08:00:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1001', '0001', 'C1AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', -250.50, 'D', 'H', '01/11/2020 10:00:00', '1003')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1001', '0001', 'OR100', 'CP', '', 'PAYMENT', 4000, 'C', 'S', '02/01/2020 14:30:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1001', '0001', 'OR100', 'FP', 'D001', 'REYES, JOSE M.', 1800, 'P', 'S', '02/01/2020 14:30:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1001', '0001', 'OR100', '66', 'D001', 'REYES, JOSE M.', 200, 'P', 'W', '02/01/2020 14:30:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1002', '0001', 'C3AR', 'RM', 'R102', 'ROOM 102', 1500, 'D', 'H', '03/02/2021 08:00:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1002', '0001', 'PHIC1', 'PX', '', 'PHILHEALTH', 500, 'C', 'M', '03/04/2021 08:00:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1003', '0003', 'C4AR', 'LB', 'UA', 'URINALYSIS', 1200.50, 'D', 'H', '06/01/2021 10:00:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1003', '0003', 'SC1', 'CD', '', 'DISCOUNT', 200.25, 'C', 'D', '06/02/2021 10:00:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1004', '0004', 'C5AR', 'RM', 'R103', 'ROOM 103', 999.99, 'D', 'H', '07/01/2021 10:00:00', '1002')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('P0001', '0001', 'C6AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 750, 'D', 'H', '02/02/2021 11:00:00', '1002')
GO
-- Promissory notes: two under co-maker CM001, one under CM002.
INSERT INTO Billing..tbZevaCoMaker (code, LastName, FirstName, MiddleName, Barangay, TelNo, Relationship) VALUES ('CM001', 'BAUTISTA', 'ROSA', 'LOPEZ', 'San Roque', '555-0101', 'SISTER')
GO
INSERT INTO Billing..tbZevaCoMaker (code, LastName, FirstName, MiddleName, Barangay, TelNo, Relationship) VALUES ('CM002', 'TAN', 'LEO', NULL, NULL, NULL, 'FRIEND')
GO
INSERT INTO Billing..tbZevaPromisory (IDNum, PnNumber, HospNum, Amount, DueDate, PromisoryDate, CoMakerCode) VALUES ('1002', 'PN0001', '0001', 1000, '04/04/2021', '03/04/2021', 'CM001')
GO
INSERT INTO Billing..tbZevaPromisory (IDNum, PnNumber, HospNum, Amount, DueDate, PromisoryDate, CoMakerCode) VALUES ('1003', 'PN0002', '0003', 1000.25, '07/02/2021', '06/02/2021', 'CM001')
GO
INSERT INTO Billing..tbZevaPromisory (IDNum, PnNumber, HospNum, Amount, DueDate, PromisoryDate, CoMakerCode) VALUES ('1001', 'PN0003', '0001', 500, '03/01/2020', '02/01/2020', 'CM002')
GO
INSERT INTO Patient_Data..tbPatientGuarantor (GuarantorID, HospNum, Name, Address, TelNo, Employer) VALUES ('G001', '0001', 'DELA CRUZ, MARIA', '5 Mabini St., Quezon City', '555-0199', 'ACME CORPORATION')
GO
INSERT INTO Patient_Data..tbPatientGuarantor (GuarantorID, HospNum, Name, Address, TelNo, Employer) VALUES ('G002', '0003', 'SANTOS, LUIS', NULL, NULL, NULL)
GO
-- Commission runs: laboratory run 00000001 (two doctors), therapy run 00000002.
INSERT INTO Billing..tbZevaCommission (CommissionNum, StartDate, EndingDate, RunDate, RevenueID, ItemID, DoctorID, IDNum, Amount, Commission) VALUES ('00000001', '01/01/2024', '01/31/2024', '02/01/2024 10:15:00', 'LB', '', 'D001', '1001', 5000, 500)
GO
INSERT INTO Billing..tbZevaCommission (CommissionNum, StartDate, EndingDate, RunDate, RevenueID, ItemID, DoctorID, IDNum, Amount, Commission) VALUES ('00000001', '01/01/2024', '01/31/2024', '02/01/2024 10:15:00', 'LB', '', 'D001', 'P0001', 750, 75)
GO
INSERT INTO Billing..tbZevaCommission (CommissionNum, StartDate, EndingDate, RunDate, RevenueID, ItemID, DoctorID, IDNum, Amount, Commission) VALUES ('00000001', '01/01/2024', '01/31/2024', '02/01/2024 10:15:00', 'LB', '', 'D002', '1003', 1200.50, 120.05)
GO
INSERT INTO Billing..tbZevaCommission (CommissionNum, StartDate, EndingDate, RunDate, RevenueID, ItemID, DoctorID, IDNum, Amount, Commission) VALUES ('00000002', '01/01/2024', '01/31/2024', '02/01/2024 11:00:00', 'PT', '', 'D002', '1002', 1500, 150)
GO
-- Doctors' fee disbursements: three in the third quarter of 2024, one in the fourth.
INSERT INTO Billing..tbbillPostedDisbHeader (DocNumber, FromDate, ToDate, DoctorID, TransDate) VALUES ('DOC001', '07/01/2024', '07/15/2024', 'D001', '07/15/2024 16:00:00')
GO
INSERT INTO Billing..tbbillPostedDisbHeader (DocNumber, FromDate, ToDate, DoctorID, TransDate) VALUES ('DOC002', '08/01/2024', '08/20/2024', 'D001', '08/20/2024 16:00:00')
GO
INSERT INTO Billing..tbbillPostedDisbHeader (DocNumber, FromDate, ToDate, DoctorID, TransDate) VALUES ('DOC003', '09/01/2024', '09/30/2024', 'D002', '09/30/2024 16:00:00')
GO
INSERT INTO Billing..tbbillPostedDisbHeader (DocNumber, FromDate, ToDate, DoctorID, TransDate) VALUES ('DOC004', '10/01/2024', '10/01/2024', 'D001', '10/01/2024 09:00:00')
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, LineTable, LineID, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('DOC001', 'I', 3, 'D001', '1001', 2000, 200, 1800)
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, LineTable, LineID, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('DOC001', 'I', 9, 'D001', '1002', 1000.50, 100.05, 900.45)
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, LineTable, LineID, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('DOC002', 'I', 10, 'D001', '1003', 3000, 300, 2700)
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, LineTable, LineID, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('DOC003', 'O', 1, 'D002', 'P0001', 1500, 225, 1275)
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, LineTable, LineID, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('DOC004', 'I', 11, 'D001', '1004', 999, 99.90, 899.10)
GO
-- The consolidated receivables of patient 0001, as the main window prepares them.
Billing..sp_Zeva_RepConsolidatedPatientsAR '0001'
GO
