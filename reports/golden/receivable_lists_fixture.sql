-- Promissory notes, company receipts and collectors' areas over the aging
-- fixture (aging_fixture.sql, loaded first): three notes dated in the first
-- half of 2024 and one of December 2023; receipts partly, fully and not at
-- all allocated, and a cancelled one; collectors of two towns, and one
-- visit zoned apart from its patient's town.
INSERT INTO Billing..tbZevaPromisory (IDNum, PnNumber, HospNum, Amount, PromisoryDate, DueDate, CoMakerName1) VALUES ('2001', '00000001', '0001', 5000, '06/21/2024', '07/21/2024', 'PEDRO SANTOS')
GO
INSERT INTO Billing..tbZevaPromisory (IDNum, PnNumber, HospNum, Amount, PromisoryDate, DueDate, CoMakerName1) VALUES ('2003', '00000002', '0003', 3000.5, '04/11/2024', '05/11/2024', 'RAMON LIM')
GO
INSERT INTO Billing..tbZevaPromisory (IDNum, PnNumber, HospNum, Amount, PromisoryDate, DueDate, CoMakerName1) VALUES ('P3002', '00000003', '0002', 800, '05/02/2024', '06/02/2024', NULL)
GO
INSERT INTO Billing..tbZevaPromisory (IDNum, PnNumber, HospNum, Amount, PromisoryDate, DueDate, CoMakerName1) VALUES ('2007', '00000004', '0001', 1000, '12/21/2023', '01/21/2024', 'PEDRO SANTOS')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CompanyID, CollectorID, CheckNum, PayorName, PaymentType, Status) VALUES ('OR1', '06/20/2024', 3000, 'C001', 'C001', 'K01', 'CHK-11', 'ACME CORPORATION', 'CP', '')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CompanyID, CollectorID, CheckNum, PayorName, PaymentType, Status) VALUES ('OR4', '07/05/2024', 777.77, 'H001', 'H001', 'K02', '', 'MEDICARD HMO', 'CP', '')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CompanyID, CollectorID, CheckNum, PayorName, PaymentType, Status) VALUES ('OR5', '02/15/2024', 2000, 'C001', 'C001', 'K01', 'CHK-05', 'ACME CORPORATION', 'CP', '')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CompanyID, CollectorID, CheckNum, PayorName, PaymentType, Status) VALUES ('OR9', '05/31/2024', 1500.25, 'C002', 'C002', 'K02', 'CHK-09', 'BETA TRADING', 'CP', '')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CompanyID, CollectorID, CheckNum, PayorName, PaymentType, Status) VALUES ('OR10', '06/01/2024', 500, 'C002', 'C002', 'K02', '', 'BETA TRADING', 'CP', 'C')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, HospNum, IDNum, PaymentType, Status) VALUES ('OR20', '06/25/2024', 250, 'PERSONAL', 'LIZA TAN', '0006', '2006', 'OR', '')
GO
INSERT INTO Billing..tbCashCollector (CollectorID, CollectorName, ShortName, Status, Area) VALUES ('K01', 'LUIS CRUZ', 'LUIS', 'Y', 'Manila')
GO
INSERT INTO Billing..tbCashCollector (CollectorID, CollectorName, ShortName, Status, Area) VALUES ('K02', 'NENA DIAZ', 'NENA', 'Y', 'Quezon City')
GO
UPDATE Billing..tbZevaMaster SET Zone = 'Manila' WHERE IDNum = '2002'
