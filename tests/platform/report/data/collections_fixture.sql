-- Official receipts for the collections golden test: two accounts, one
-- payor with an apostrophe, one without a payor, another user's receipt and
-- one outside the period (neither may show).
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, PaymentType, UserID) VALUES ('OR0001', '01/03/2024', 1500.25, 'C0002', 'O''BRIEN, MARY', 'OR', 'E001')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, PaymentType, UserID) VALUES ('OR0002', '01/04/2024', 0.10, 'C0001', 'DELA CRUZ, JUAN', 'OR', 'E001')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, PaymentType, UserID) VALUES ('OR0003', '01/05/2024', 0.20, 'C0001', NULL, 'OR', 'E001')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, PaymentType, UserID) VALUES ('OR0004', '01/31/2024 17:30:00', -25.5, 'C0002', 'O''BRIEN, MARY', 'OR', 'E001')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, PaymentType, UserID) VALUES ('OR0005', '01/10/2024', 999.99, 'C0001', 'OTHER USER', 'OR', 'E002')
GO
INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, PaymentType, UserID) VALUES ('OR0006', '02/01/2024', 77.00, 'C0001', 'NEXT MONTH', 'OR', 'E001')
