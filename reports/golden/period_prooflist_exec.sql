-- The proof list of 06/10/2024 for user E100, after an earlier dump of
-- 06/11/2024 that the new one replaces.
EXEC Billing..DichargeProoflist_DumpData '06/11/2024', '06/11/2024', 'E100'
GO
EXEC Billing..DichargeProoflist_DumpData '06/10/2024', '06/10/2024', 'E100'
GO
