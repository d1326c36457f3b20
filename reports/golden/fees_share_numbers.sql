-- The statements and the referral document of the golden files, as the
-- windows issue them on fees_share_fixture.sql: ER 00000001 all accounts
-- 05/01-05/10, 00000002 class CORP 05/11-05/20, 00000003 personal
-- 05/11-05/31; OB 00000001 all accounts in May; referral document 1 for
-- 05/01-05/15.
Billing..sp_ZEVA_UpdateERShareNumber '05/01/2024', '05/10/2024', '00000001', '', 'N'
GO
Billing..sp_ZEVA_UpdateERShareNumber '05/11/2024', '05/20/2024', '00000002', 'CORP', 'N'
GO
Billing..sp_ZEVA_UpdateERShareNumber '05/11/2024', '05/31/2024', '00000003', '', 'Y'
GO
Billing..sp_ZEVA_UpdateOBShareNumber '05/01/2024', '05/31/2024', '00000001', '', 'N'
GO
-- The clerk who posts the referral document is a user on file.
insert into password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) values ('1001', 'BAUTISTA', 'ROSA', '-')
GO
Billing..sp_ZEVA_PostDoctorsReferral '05/01/2024', '05/15/2024', '1001'
GO
