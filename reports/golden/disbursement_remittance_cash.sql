-- A posted cash patients' disbursement (patient group C, type CA) of the
-- period, and the remittance data prepared from it. Expected records:
--   D01 SANTOS: 1,000.00 - 100.00 tax + 234.565 = 1,134.565, rounded once to
--     the centavo half away from zero: 1,134.57 = 113457 centavos;
--   D02 CRUZ: 300.00 and a reversal of -300.00 = nothing to credit, no record;
--   C261201CA: To date 12/01, after the period: not read.
INSERT INTO Billing..tbbillPostedDisbHeader (DocNumber, FromDate, ToDate, PatientCode, TypeCode, UserID) VALUES ('C261130CA', '2026-11-01 00:00:00.000', '2026-11-30 00:00:00.000', 'C', 'CA', '1001')
GO
INSERT INTO Billing..tbbillPostedDisbHeader (DocNumber, FromDate, ToDate, PatientCode, TypeCode, UserID) VALUES ('C261201CA', '2026-12-01 00:00:00.000', '2026-12-01 00:00:00.000', 'C', 'CA', '1001')
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('C261130CA', 'D01', '5001', 1000, 100, 900)
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('C261130CA', 'D01', '5002', 234.565, 0, 234.565)
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('C261130CA', 'D02', '5002', 300, 0, 300)
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('C261130CA', 'D02', '5002', -300, 0, -300)
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('C261201CA', 'D02', '5002', 999, 0, 999)
GO
Billing..sp_Report_BankRemittance_Disk_Cash '11/01/2026', '11/30/2026', '1001'
GO
