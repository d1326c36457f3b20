-- The rows of user 1001 as sp_ZEVA_LoadSOA_NoHMO leaves them.
EXEC Billing..sp_ZEVA_LoadSOA_NoHMO '1001','','Y','1001'
GO
