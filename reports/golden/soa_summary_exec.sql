-- The rows of user 1001 as sp_ZEVA_LoadSOA leaves them.
EXEC Billing..sp_ZEVA_LoadSOA '1001','','Y','1001','Y'
GO
