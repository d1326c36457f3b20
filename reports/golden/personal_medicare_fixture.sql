-- Added to the report-period fixture for the personal accounts of 5,000.00
-- and up: a personal admission with a Medicare deduction, its row adding up
-- as 30,565.00 + 38,000.00 - 19,041.00 - 11,462.00 = 38,062.00, and a
-- personal consultation owing 450.00, below the limit.
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town) VALUES ('0008', 'GARCIA', 'ELENA', 'CRUZ', '7 Rizal St.', 'San Roque', 'Marikina')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2009', '0008', 'PERSONAL', '06/10/2024', '06/20/2024', 'PNEUMONIA')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2009', '0008', 'I', 'PERSONAL', '06/20/2024')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2009', '0008', 'C20AR', 'RM', 'R1', 'ROOM', 30565, 'D', 'H', '', '06/11/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2009', '0008', 'C20AR', 'MD', 'D001', 'DR. REYES', 38000, 'P', 'F', '', '06/11/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2009', '0008', 'PX20', 'PX', '', 'PHILHEALTH', 19041, 'C', 'M', '', '06/20/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2009', '0008', 'OR20', 'CP', '', 'PAYMENT', 11462, 'C', 'S', '', '06/20/2024 10:00', 'E100')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3003', '0008', 'PERSONAL', '06/25/2024', '06/25/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('P3003', '0008', 'O', 'PERSONAL', '06/25/2024')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3003', '0008', 'C21AR', 'LB', 'CBC', 'CBC', 450, 'D', 'H', '', '06/25/2024 09:00', 'E100')
GO
