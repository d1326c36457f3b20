-- The runs the golden files print: X-ray run 0000000001 over March 2024
-- (the fully paid visits' X-rays), as the commission window records it.
UPDATE Billing..tbbilldailybill SET CommissionNum = '0000000001' WHERE RefNum IN ('X101', 'X102', 'X301')
GO
UPDATE Billing..tbbillopdailyout SET CommissionNum = '0000000001' WHERE RefNum = 'X501'
GO
INSERT INTO Billing..tbZevaExamCommission (CommissionNum, StartDate, EndingDate, Rundate, runtime, RevenueID) VALUES ('0000000001', '03/01/2024', '03/31/2024', '04/02/2024', '09:15 am', 'XR')
GO
UPDATE Billing..tbZevaLastCommissionNum SET LastCommissionNum = '0000000001'
GO
