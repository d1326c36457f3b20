-- Added to the receivable fixture for the report-period window's reports:
-- a personal in-patient owing 5,500.00 and an HMO payment on a company
-- patient's bill (two payers on one visit).
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town) VALUES ('0007', 'DELA CRUZ', 'JUAN', 'PEREZ', '2 Aguinaldo St.', 'Poblacion', 'Makati')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2008', '0007', 'PERSONAL', '06/01/2024', '06/05/2024', 'ACUTE GASTRITIS')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2008', '0007', 'I', 'PERSONAL', '06/05/2024')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2008', '0007', 'C10AR', 'RM', 'R1', 'ROOM', 6000, 'D', 'H', '', '06/02/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2008', '0007', 'OR10', 'CP', '', 'PAYMENT', 500, 'C', 'S', '', '06/05/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2003', '0003', 'OR11', 'CP', '', 'HMO PAYMENT', 800, 'C', 'S', 'H001', '04/20/2024 08:00', 'E100')
GO
