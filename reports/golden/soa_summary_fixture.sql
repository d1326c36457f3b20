-- Admission 1001 shared by two payers for the summarized statements: the
-- revenue file, the HMO's stored breakdown (MEDICARD HMO first, MAXICARE
-- second), the stored split (the HMO carries 2,000.00 of the bill and 500.00
-- of the fees), a footer line, and the working rows the preparing procedure
-- leaves for user 1001 and for user 2002 (whose rows must never show).
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES ('H002', 'MAXICARE HMO', 'HMO', 'H', 'A')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP, MedicareType) VALUES ('LB', 'LABORATORY', 'D', 'H', '3')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP, MedicareType) VALUES ('RM', 'ROOM AND BOARD', 'D', 'H', '1')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('MD', 'DOCTORS FEES', 'P', 'F')
GO
INSERT INTO Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, HMO2, Excess, Discount, DrCr, LGRP, Payment, MedicareType, PrimaryAccount, SecondaryAccount) VALUES ('1001', 'LB', 'CBC', 'LABORATORY', 4749.50, 500, 2000, 1000, 1249.50, 0, 'D', 'H', 0, 'NHIP', 'H001', 'H002')
GO
INSERT INTO Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, HMO2, Excess, Discount, DrCr, LGRP, Payment, MedicareType, PrimaryAccount, SecondaryAccount) VALUES ('1001', 'MD', 'D001', 'REYES, JOSE M.', 2000, 0, 500, 0, 1500, 0, 'P', 'F', 0, NULL, 'H001', NULL)
GO
INSERT INTO Billing..tbBillHMOChargesDetailed (IDNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, Excess, Discount, DrCr, LGRP, Payment) VALUES ('1001', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 4749.50, 500, 2000, 2249.50, 0, 'D', 'H', 0)
GO
INSERT INTO Billing..tbBillHMOChargesDetailed (IDNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, Excess, Discount, DrCr, LGRP, Payment) VALUES ('1001', 'RM', 'R101', 'ROOM 101', 3000, 0, 0, 3000, 0, 'D', 'H', 0)
GO
INSERT INTO Billing..tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, HospBill1, ProfFee1) VALUES ('1001', 'C001', 'H001', 2000, 500)
GO
INSERT INTO Billing..tbZevaSOAFooter (IDNum, LineNo, Footer, UserID) VALUES ('1001', 2, 'PLEASE SETTLE AT THE CASHIER', '1001')
GO
EXEC Billing..sp_ZEVA_LoadSOA '1002','','Y','2002'
GO
EXEC Billing..sp_ZEVA_LoadSOA '1001','','Y','1001'
GO
