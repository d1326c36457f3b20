-- Known data of the exam commission reports, in March 2024. Referring
-- doctors are the visits' attending doctors: Dr. Santos (D01) on 1001 and
-- 1003, Dr. Cruz (D02) on 1002 and consultation P2001; 1004 has none.
-- Fully paid: 1001 (X-ray, CT, paid to the centavo), 1003 (0.004 left,
-- nothing to the cent), P2001 (overpaid). Not paid: 1002 (0.01 left), 1004
-- (nothing paid), P3002 (its X-ray filed on the in-patient table, so its
-- own account shows no line at all). 1001 has an X-ray in April too.
-- Commission rate: 10% for X-ray, ultrasound and CT (the schema's rows).
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D01', 'SANTOS', 'ANA', 'M')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D02', 'CRUZ', 'PEDRO', 'A')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('XR', 'X-RAY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('US', 'ULTRASOUND', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('CT', 'CT-SCAN', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('CP', 'CASH PAYMENT', 'C', 'S')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000101', 'DELA CRUZ', 'JUAN', 'P')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000102', 'REYES', 'MARIA', 'L')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000103', 'SANTOS', 'PEDRO', 'M')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000104', 'GARCIA', 'LUZ', 'B')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000105', 'TAN', 'ROBERTO', 'C')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000106', 'LIM', 'ROSA', 'D')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AttendingDoctor) VALUES ('1001', '000101', 'D01')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AttendingDoctor) VALUES ('1002', '000102', 'D02')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AttendingDoctor) VALUES ('1003', '000103', 'D01')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AttendingDoctor) VALUES ('1004', '000105', '')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, AttendingDoctor) VALUES ('P2001', '000104', 'D02')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, AttendingDoctor) VALUES ('P3002', '000106', 'D02')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1001', '000101', 'X101', 'XR', 'XR01', 'CHEST PA', 500, 'D', 'H', '03/05/2024 09:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1001', '000101', 'X102', 'XR', 'XR02', 'SKULL AP', 750, 'D', 'H', '03/06/2024 10:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1001', '000101', 'C101', 'CT', 'CT01', 'CT BRAIN', 2000, 'D', 'H', '03/07/2024 11:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1001', '000101', 'OR101', 'CP', '', 'PAYMENT', 3250, 'C', 'S', '03/08/2024 15:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1001', '000101', 'X103', 'XR', 'XR01', 'CHEST PA', 500, 'D', 'H', '04/01/2024 09:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1001', '000101', 'OR102', 'CP', '', 'PAYMENT', 500, 'C', 'S', '04/01/2024 15:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1002', '000102', 'X201', 'XR', 'XR01', 'CHEST PA', 600, 'D', 'H', '03/10/2024 09:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1002', '000102', 'OR201', 'CP', '', 'PAYMENT', 599.99, 'C', 'S', '03/11/2024 15:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1003', '000103', 'U301', 'US', 'US01', 'WHOLE ABDOMEN', 1200, 'D', 'H', '03/12/2024 08:30')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1003', '000103', 'X301', 'XR', 'XR02', 'SKULL AP', 400, 'D', 'H', '03/15/2024 08:30')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1003', '000103', 'OR301', 'CP', '', 'PAYMENT', 1599.996, 'C', 'S', '03/16/2024 15:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('1004', '000105', 'X401', 'XR', 'XR01', 'CHEST PA', 800, 'D', 'H', '03/25/2024 09:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('P3002', '000106', 'X601', 'XR', 'XR01', 'CHEST PA', 100, 'D', 'H', '03/28/2024 09:00')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('P2001', '000104', 'X501', 'XR', 'XR01', 'CHEST PA', 333.35, 'D', 'H', '03/20/2024 10:00')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate) VALUES ('P2001', '000104', 'OR501', 'CP', '', 'PAYMENT', 400, 'C', 'S', '03/20/2024 11:00')
GO
