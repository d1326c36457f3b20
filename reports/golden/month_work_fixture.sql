-- The working rows of two users: E200 prints May 2024 (and the fiscal
-- breakdown of 05/31/2024 without the cut-off) first; E100 then prints June
-- twice, the second run replacing only E100's rows. The templates read
-- E100's rows alone.
EXEC Billing..sp_Zeva_Load_CreditAndCollectionComparative '05/01/2024', '05/31/2024 23:59:59.99', 'E200'
GO
EXEC Billing..ZEVA_GenerateARSummaryReport '05/31/2024', 'E200', 0
GO
EXEC Billing..sp_Zeva_Load_CreditAndCollectionComparative '06/01/2024', '06/30/2024 23:59:59.99', 'E100'
GO
EXEC Billing..ZEVA_GenerateARSummaryReport '06/30/2024', 'E100', 1
GO
EXEC Billing..sp_Zeva_Load_CreditAndCollectionComparative '06/01/2024', '06/30/2024 23:59:59.99', 'E100'
GO
EXEC Billing..ZEVA_GenerateARSummaryReport '06/30/2024', 'E100', 1
GO
