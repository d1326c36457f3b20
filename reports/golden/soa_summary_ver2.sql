-- The rows of user 1001 as sp_ZEVA_LoadSOA_Ver2 leaves them.
EXEC Billing..sp_ZEVA_LoadSOA_Ver2 '1001','','Y','1001'
GO
