-- Refund vouchers of admission 1002 with the lines they posted, and the
-- unpaid bills staged for interest by user 1001 on 06/30/2021 (another
-- user's row never shows). User 1002 is on file (the voucher prints the
-- name); 1003 is not (it prints the code).
INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash) VALUES ('1002', 'SANTOS', 'ELENA', 'CRUZ', '7', 'x')
GO
INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate) VALUES ('R00000007', '1002', '0001', 900, 'D', 'D001', 'PERSONAL', 100, 'DELA CRUZ, MARIA', 'WIFE', '1002', '03/10/2021 10:00:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1002', '0001', 'R00000007', 'RV', '', 'REFUND', 1000, 'D', 'R', '03/10/2021 10:00:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1002', '0001', 'R00000007', 'FP', 'D001', 'REYES, JOSE M.', 900, 'P', 'S', '03/10/2021 10:00:00', '1002')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1002', '0001', 'R00000007', 'WD', 'D001', 'REYES, JOSE M.', 100, 'P', 'W', '03/10/2021 10:00:00', '1002')
GO
INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate) VALUES ('R00000008', '1002', '0001', 250.75, 'G', '', 'PERSONAL', 0, 'O''BRIEN, MARY', 'SELF', '1003', '03/11/2021 09:30:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1002', '0001', 'R00000008', 'RV', '', 'REFUND', 250.75, 'D', 'R', '03/11/2021 09:30:00', '1003')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, TransDate, UserID) VALUES ('1002', '0001', 'R00000008', 'DX', '', 'DOCTOR''S MEDICINES', -250.75, 'D', 'H', '03/11/2021 09:30:00', '1003')
GO
INSERT INTO Billing..tbZevaWorkUnpaidBillsRun (EmployeeID, AccountNum, AsOfDate) VALUES ('1001', 'C001', '06/30/2021')
GO
INSERT INTO Billing..tbZevaWorkUnpaidBills (EmployeeID, AccountNum, HospNum, IDNum, PxName, DcrDate, Amount, Include) VALUES ('1001', 'C001', '0001', '1001', 'DELA CRUZ, JUAN PEREZ', '01/10/2020', 3749.50, '')
GO
INSERT INTO Billing..tbZevaWorkUnpaidBills (EmployeeID, AccountNum, HospNum, IDNum, PxName, DcrDate, Amount, Include) VALUES ('1001', 'C001', '0003', '1003', 'SANTOS, PEDRO LUNA', '06/02/2021', 1000.25, '')
GO
INSERT INTO Billing..tbZevaWorkUnpaidBills (EmployeeID, AccountNum, HospNum, IDNum, PxName, DcrDate, Amount, Include) VALUES ('2002', 'C001', '0004', '1004', 'OTHER, USER ROW', '07/01/2021', 999.99, '')
GO
