-- A posted out-patients' disbursement (patient group O, type CC) ending on
-- the last day of the period, beside an in-patient one of the same type
-- that the out-patient file must not read. Expected record: D01 SANTOS,
-- P7001's 800.00 less 80.00 tax = 720.00 = 72000 centavos, O261130CC.
INSERT INTO Billing..tbbillPostedDisbHeader (DocNumber, FromDate, ToDate, PatientCode, TypeCode, UserID) VALUES ('O261130CC', '2026-11-01 00:00:00.000', '2026-11-30 00:00:00.000', 'O', 'CC', '1001')
GO
INSERT INTO Billing..tbbillPostedDisbDetail (DocNumber, DoctorID, IDNum, Amount, WithholdingTax, NetAmount) VALUES ('O261130CC', 'D01', 'P7001', 800, 80, 720)
GO
Billing..sp_Report_BankRemittance_Disk_OP '11/01/2026', '11/30/2026', '1001'
GO
