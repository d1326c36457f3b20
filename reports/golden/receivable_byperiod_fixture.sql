-- Added to aging_fixture.sql for the date-range receivable reports: a
-- doctor's fee paid by O.R., a company's part payment, a self-pay payment,
-- a payment on an older bill inside the period and one posted before it.
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D001', 'REYES', 'JOSE', 'M')
GO
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D002', 'LIM', 'ANNA', NULL)
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'OR11', 'FP', 'D001', 'PAYMENT - PF', 500, 'P', 'S', '', '06/25/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2003', '0003', 'OR12', 'CP', '', 'PAYMENT', 1200.5, 'C', 'S', '', '05/20/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2003', '0003', 'OR12', 'FP', 'D002', 'PAYMENT - PF', 300, 'P', 'S', '', '05/20/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3002', '0002', 'OR13', 'CP', '', 'PAYMENT', 100, 'C', 'S', '', '05/02/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2007', '0001', 'OR14', 'CP', '', 'PAYMENT', 200, 'C', 'S', '', '01/10/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2007', '0001', 'OR10', 'CP', '', 'PAYMENT', 50, 'C', 'S', '', '12/28/2023 10:00', 'E100')
GO
