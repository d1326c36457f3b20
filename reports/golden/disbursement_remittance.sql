Billing..sp_Report_BankRemittance_Disk_Card '11/01/2026', '11/30/2026', '1001'
GO
