-- Added to aging_fixture.sql for the daily charges: department names, a
-- correction, a line charged to another payer than its visit's, an
-- out-patient of ACME with a doctor's fee, and a charge to a visit that is
-- no receivable account (never listed).
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('XR', 'X-RAY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('MD', 'PROFESSIONAL FEE', 'P', 'F')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'C10AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', -2500.5, 'D', 'H', '', '06/17/2024 11:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'C11AR', 'XR', 'XR1', 'X-RAY', 1200, 'D', 'H', 'H001', '06/18/2024 14:30', 'E100')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3003', '0005', 'C001', '06/25/2024', '06/25/2024')
GO
INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) VALUES ('P3003', '0005', 'O', 'C001', '06/25/2024')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3003', '0005', 'C12AR', 'LB', 'UA', 'URINALYSIS', 2, 450.5, 'D', 'H', '', '06/25/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3003', '0005', 'C12AR', 'MD', 'D001', 'REYES, JOSE M.', 300, 'P', 'F', '', '06/25/2024 10:00', 'E100')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2008', '0006', 'C001', '06/19/2024', NULL, 'FEVER')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2008', '0006', 'C13AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 640, 'D', 'H', '', '06/20/2024 08:00', 'E100')
GO
