-- Added to aging_fixture.sql and collection_fixture.sql for the receipts'
-- list: a clinic-rental receipt settles assessment lines, never ledger lines.
-- Dr. Cruz's June assessment RA000001: rental 15,000.00 less 750.00 withheld,
-- 500.00 other charges, paid by OR120 of 06/25/2024 (14,750.00, all
-- allocated); its electricity line (1,200.00) is still open. A revoked line
-- of the same receipt number (status 'R') counts for nothing.
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, HospNum, IDNum, PaymentType, Status, UserID) VALUES ('OR120', '06/25/2024 10:00', 14750, 'PERSONAL', 'CL05', '', 'DR. CRUZ, ANA', '0D01R', '0D01B', 'RN', '', 'E100')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('RA000001', '0D01R', '0D01B', 'DR. CRUZ, ANA', '28', '06/30/2024', 15000, 1, 'OR120', '1', 0, 'E100', '06/01/2024 09:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('RA000001', '0D01R', '0D01B', 'DR. CRUZ, ANA', 'WT', '06/30/2024', -750, 1, 'OR120', '1', 0, 'E100', '06/01/2024 09:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('RA000001', '0D01R', '0D01B', 'DR. CRUZ, ANA', 'MC', '06/30/2024', 500, 1, 'OR120', '1', 0, 'E100', '06/01/2024 09:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('RA000001', '0D01R', '0D01B', 'DR. CRUZ, ANA', '13', '06/30/2024', 1200, 96, '', '', 1, 'E100', '06/01/2024 09:00')
GO
INSERT INTO Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) VALUES ('RA000001', '0D01R', '0D01B', 'DR. CRUZ, ANA', 'MC', '06/30/2024', 999, 1, 'OR120', 'R', 0, 'E100', '06/01/2024 09:00')
GO
