-- Known data of the employees' report templates and windows: three
-- employees' accounts of class EMP (two admissions and a consultation), one
-- of class CON and a company account of class EMP that is no employees'
-- account. January 2026: salary deductions of the hospital bill and of
-- doctors' fees, one cancelled in part, a doctor's payment at 11:30 PM of
-- the last day, a discount (no payment), a deduction of December and one of
-- February (outside the month).
INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, middlename, PasswordHash) VALUES ('1001', 'CLERK', 'ANA', 'B', 'x')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('EMP', 'HOSPITAL EMPLOYEES')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('CON', 'CONTRACTUAL')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('PERS', 'PERSONAL')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('E001', 'AQUINO, ROSA', 'EMP', 'E', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('E002', 'BAUTISTA, LEO', 'EMP', 'E', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('E003', 'CASTRO, IDA', 'EMP', 'E', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('E004', 'DIAZ, NOEL', 'CON', 'E', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('C001', 'ACME CORP', 'EMP', 'C', 'A')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000101', 'AQUINO', 'ROSA', 'L')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000102', 'BAUTISTA', 'LEO', 'M')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000103', 'CASTRO', 'IDA', 'N')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000104', 'DIAZ', 'NOEL', 'O')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000105', 'ESPINO', 'JUAN', 'P')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('5001', '000101', 'E001', '2026-01-03 08:00:00.000', '2026-01-10 17:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('5001', '000101', 'I', 'E001', '2026-01-03 08:00:00.000', '2026-01-10 17:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('5002', '000102', 'E002', '2026-01-04 08:00:00.000', '2026-01-08 17:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('5002', '000102', 'I', 'E002', '2026-01-04 08:00:00.000', '2026-01-08 17:00:00.000')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P7003', '000103', 'E003', '2026-01-07 08:00:00.000', '2026-01-07 17:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('P7003', '000103', 'O', 'E003', '2026-01-07 08:00:00.000', '2026-01-07 17:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('5004', '000104', 'E004', '2026-01-06 08:00:00.000', '2026-01-09 17:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('5004', '000104', 'I', 'E004', '2026-01-06 08:00:00.000', '2026-01-09 17:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('5005', '000105', 'C001', '2026-01-02 08:00:00.000', '2026-01-05 17:00:00.000')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate) VALUES ('5005', '000105', 'I', 'C001', '2026-01-02 08:00:00.000', '2026-01-05 17:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5001', '000101', 'C1AR', 'RM', '', 'ROOM AND BOARD', 1, 5000, 'D', 'H', '1001', '2026-01-05 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5001', '000101', 'C1AR', 'MD', 'D01', 'SANTOS, ANA', 1, 2000, 'P', 'F', '1001', '2026-01-05 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5001', '000101', 'C1AR', 'MD', 'D02', 'REYES, JOSE', 1, 1000, 'P', 'F', '1001', '2026-01-05 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5001', '000101', 'PR1231', 'SD', '', 'SALARY DEDUCTION', 1, 250, 'C', 'S', '1001', '2025-12-31 23:59:59.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5001', '000101', 'PR0115', 'SD', '', 'SALARY DEDUCTION', 1, 1500, 'C', 'S', '1001', '2026-01-15 10:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5001', '000101', 'PR0115', 'SF', 'D01', 'SANTOS, ANA', 1, 500, 'P', 'S', '1001', '2026-01-15 10:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5001', '000101', 'EM0120', 'EM', '', 'EMPLOYEE DISCOUNT', 1, 200, 'C', 'D', '1001', '2026-01-20 11:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5001', '000101', 'PR0115', 'SD', '', 'SALARY DEDUCTION', 1, -200, 'C', 'S', '1001', '2026-01-25 14:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5001', '000101', 'PR0215', 'SD', '', 'SALARY DEDUCTION', 1, 1000, 'C', 'S', '1001', '2026-02-15 10:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5002', '000102', 'C2AR', 'RM', '', 'ROOM AND BOARD', 1, 3000.5, 'D', 'H', '1001', '2026-01-06 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5002', '000102', 'C2AR', 'MD', 'D01', 'SANTOS, ANA', 1, 1500, 'P', 'F', '1001', '2026-01-06 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5002', '000102', 'PR0115', 'SD', '', 'SALARY DEDUCTION', 1, 3000.5, 'C', 'S', '1001', '2026-01-15 10:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5002', '000102', 'OR5521', 'FP', 'D01', 'SANTOS, ANA', 1, 1000.25, 'P', 'S', '1001', '2026-01-31 23:30:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5004', '000104', 'C4AR', 'RM', '', 'ROOM AND BOARD', 1, 350, 'D', 'H', '1001', '2026-01-08 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5004', '000104', 'PR0120', 'SD', '', 'SALARY DEDUCTION', 1, 100, 'C', 'S', '1001', '2026-01-20 10:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5005', '000105', 'C5AR', 'RM', '', 'ROOM AND BOARD', 1, 700, 'D', 'H', '1001', '2026-01-03 09:00:00.000')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('5005', '000105', 'OR5500', 'CP', '', 'PAYMENT', 1, 700, 'C', 'S', '1001', '2026-01-15 10:00:00.000')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('P7003', '000103', 'C3AR', 'RM', '', 'ROOM AND BOARD', 1, 800, 'D', 'H', '1001', '2026-01-07 09:00:00.000')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('P7003', '000103', 'C3AR', 'MD', 'D02', 'REYES, JOSE', 1, 500, 'P', 'F', '1001', '2026-01-07 09:00:00.000')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, UserID, TransDate) VALUES ('P7003', '000103', 'PR0131', 'SD', '', 'SALARY DEDUCTION', 1, 300, 'C', 'S', '1001', '2026-01-31 10:00:00.000')
GO
