-- Refund vouchers on top of aging_fixture.sql, each with the ledger lines
-- its issue posts: a hospital-payment refund (2001), a doctor's refund with
-- tax withheld (2003: 1,000.00 less 100.00), a lithotripter refund on a
-- consultation posted late on the last day of June (P3001), a refund taken
-- back by a negated line (2002) and a Medicare refund of January (2007).
INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate) VALUES ('R00000001', '2001', '0001', 500, 'A', '', 'C001', 0, 'MARIA SANTOS', 'SELF', 'E100', '06/21/2024 10:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'R00000001', 'RV', '', 'REFUND', 500, 'D', 'R', 'C001', '06/21/2024 10:00', 'E100')
GO
INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate) VALUES ('R00000002', '2003', '0003', 900, 'D', 'D002', 'C002', 100, 'ANA LIM', 'SELF', 'E100', '05/02/2024 11:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2003', '0003', 'R00000002', 'RV', '', 'REFUND', 1000, 'D', 'R', 'C002', '05/02/2024 11:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2003', '0003', 'R00000002', 'FP', 'D002', 'LIM, ANNA', 900, 'P', 'S', 'C002', '05/02/2024 11:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2003', '0003', 'R00000002', 'WD', 'D002', 'LIM, ANNA', 100, 'P', 'W', 'C002', '05/02/2024 11:00', 'E100')
GO
INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate) VALUES ('R00000003', 'P3001', '0003', 250.75, 'E', '', 'C002', 0, 'ANA LIM', 'SELF', 'E100', '06/30/2024 15:00')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3001', '0003', 'R00000003', 'RV', '', 'REFUND', 250.75, 'D', 'R', 'C002', '06/30/2024 15:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3001', '0003', 'R00000003', 'CA', '', 'LITHOTRIPTER', -250.75, 'D', 'H', 'C002', '06/30/2024 15:00', 'E100')
GO
INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate) VALUES ('R00000004', '2002', '0002', 300, 'A', '', 'C001', 0, 'JOSE REYES', 'SELF', 'E100', '04/15/2024 09:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'R00000004', 'RV', '', 'REFUND', 300, 'D', 'R', 'C001', '04/15/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'R00000004', 'RV', '', 'REFUND', -300, 'D', 'R', 'C001', '04/15/2024 09:30', 'E100')
GO
INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate) VALUES ('R00000005', '2007', '0001', 120.5, 'B', '', 'C001', 0, 'MARIA SANTOS', 'SELF', 'E100', '01/10/2024 14:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2007', '0001', 'R00000005', '99', '', 'MEDICARE REFUND', 120.5, 'D', 'R', 'C001', '01/10/2024 14:00', 'E100')
GO
