-- Known data for the doctors' fee reports and the fee-collection runs: two
-- doctors of two categories, three visits (an admission of a company, an
-- older admission with a corrected fee, a consultation), fees, a PhilHealth
-- share, VAT memo lines, payments with withholding tax and a discount by
-- two users, and one earlier fee-collection run.
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A')
GO
INSERT INTO Build_File..tbCoDocCategory (CategoryID, Category) VALUES ('1', 'SURGEON')
GO
INSERT INTO Build_File..tbCoDocCategory (CategoryID, Category) VALUES ('2', 'PEDIATRICIAN')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, CategoryID) VALUES ('D001', 'REYES', 'JOSE', 'MARTIN', '1')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, CategoryID) VALUES ('D002', 'LIM', 'ANNA', NULL, '2')
GO
INSERT INTO Build_File..tbCoSectionHead (code, Name, Title) VALUES ('S1', 'ANA REYES', 'Credit and Collection Head')
GO
INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, middlename, PasswordHash) VALUES ('1002', 'CRUZ', 'LINA', 'BAUTISTA', 'x')
GO
INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, middlename, PasswordHash) VALUES ('1003', 'TAN', 'MARK', NULL, 'x')
GO
UPDATE Billing..tbZevaInfo SET CollectionHead = 'ROSA BAUTISTA', Title = 'Collection Head'
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0001', 'DELA CRUZ', 'JUAN', 'PEREZ')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('0002', 'O''BRIEN', 'MARY', NULL)
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('2001', '0001', 'C001', '03/01/2024', '03/05/2024')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('2002', '0002', 'PERSONAL', '01/02/2024', '01/05/2024')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3001', '0002', 'PERSONAL', '03/10/2024', '03/10/2024')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2001', '0001', 'C9AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1500, 'D', 'H', '03/01/2024 09:00:00', '1002', '')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2001', '0001', 'C10AR', 'MD', 'D001', 'REYES, JOSE M.', 3000, 'P', 'F', '03/02/2024 10:00:00', '1002', '')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2001', '0001', 'C10AR', 'VT', 'D001', 'REYES, JOSE M.', 321.43, 'P', 'V', '03/02/2024 10:00:00', '1002', '')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2001', '0001', 'C11AR', 'SU', 'D002', 'LIM, ANNA', 5000, 'P', 'F', '03/03/2024 11:00:00', '1002', '')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2001', '0001', 'PHIC1', 'PP', 'D001', 'REYES, JOSE M.', 500, 'P', 'M', '03/05/2024 15:00:00', '1002', '')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2001', '0001', 'OR500', 'FP', 'D001', 'REYES, JOSE M.', 1800, 'P', 'S', '03/20/2024 14:30:00', '1002', 'C001')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2001', '0001', 'OR500', '66', 'D001', 'REYES, JOSE M.', 200, 'P', 'W', '03/20/2024 14:30:00', '1002', 'C001')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2001', '0001', 'DSC1', 'FD', 'D001', 'REYES, JOSE M.', 100, 'P', 'D', '03/20/2024 15:00:00', '1002', 'C001')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2001', '0001', 'OR501', 'FP', 'D002', 'LIM, ANNA', 2000.5, 'P', 'S', '03/21/2024 09:15:00', '1003', 'C001')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2002', '0002', 'C3AR', 'MD', 'D002', 'LIM, ANNA', 2500.25, 'P', 'F', '01/02/2024 08:00:00', '1003', '')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2002', '0002', 'C3AR', 'MD', 'D002', 'LIM, ANNA', -250.25, 'P', 'F', '01/03/2024 08:00:00', '1003', '')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('2002', '0002', 'OR400', 'FP', 'D002', 'LIM, ANNA', 500, 'P', 'S', '01/15/2024 10:00:00', '1003', 'PERSONAL')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('P3001', '0002', 'C12AR', 'MD', 'D001', 'REYES, JOSE M.', 1000, 'P', 'F', '03/10/2024 13:00:00', '1002', '')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID, AccountNum) VALUES ('P3001', '0002', 'OR502', 'FP', 'D001', 'REYES, JOSE M.', 1000, 'P', 'S', '03/10/2024 13:30:00', '1002', 'PERSONAL')
GO
INSERT INTO Billing..tbZevaMedicalFeeCollection (ControlNo, UserId, StartDate, EndDate, DocCategory, TransDate) VALUES ('1', '1002', '02/01/2024', '02/29/2024', '1', '03/01/2024 08:00:00')
GO
UPDATE Billing..tbZevaMedicalFeeCollectionNum SET LastControlNo = 1
GO
