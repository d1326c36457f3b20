-- The remittance data of the AR patients' posted disbursement A261130AR
-- (disbursement_fixture.sql): OR4's 700.00 to D01 SANTOS, posted without
-- withholding tax on the line (the tax is the line's, not the doctor's
-- rate), so 700.00 = 70000 centavos to account BA-001. The in-patient
-- documents of the period are not the AR file's.
Billing..sp_Report_BankRemittance_Disk_AR '11/01/2026', '11/30/2026', '1001'
GO
