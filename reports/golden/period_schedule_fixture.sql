-- The per-patient schedule of the user E100 over the receivable fixture:
-- visits discharged in the first half of 2024, balances as of 06/30/2024.
EXEC Billing..sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current '01/01/2024', '06/30/2024', '06/30/2024', 'E100'
GO
