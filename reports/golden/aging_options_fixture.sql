-- Added to aging_fixture.sql for the aging options templates: an
-- overpaid company bill (a credit balance), a personal in-patient bill with
-- a doctor's fee and a partial payment, and an overpaid personal
-- consultation.
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2008', '0005', 'C001', '04/15/2024', '04/20/2024', 'FEVER')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2009', '0006', 'PERSONAL', '01/20/2024', '01/25/2024', 'ANEMIA')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3003', '0004', 'PERSONAL', '06/10/2024', '06/10/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2008', '0005', 'I', 'C001', '04/20/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('2009', '0006', 'I', 'PERSONAL', '01/25/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('P3003', '0004', 'O', 'PERSONAL', '06/10/2024')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2008', '0005', 'C10AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1000, 'D', 'H', '', '04/16/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2008', '0005', 'OR10', 'CP', '', 'PAYMENT', 1250.5, 'C', 'S', '', '04/20/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2009', '0006', 'C11AR', 'RM', 'R1', 'ROOM', 4200, 'D', 'H', '', '01/21/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2009', '0006', 'C11AR', 'MD', 'D001', 'REYES, JOSE M.', 1500, 'P', 'F', '', '01/21/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2009', '0006', 'OR11', 'CP', '', 'PAYMENT', 500, 'C', 'S', '', '01/25/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3003', '0004', 'C12AR', 'LB', 'UA', 'URINALYSIS', 120, 'D', 'H', '', '06/10/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3003', '0004', 'OR12', 'CP', '', 'PAYMENT', 200, 'C', 'S', '', '06/10/2024 09:00', 'E100')
GO
