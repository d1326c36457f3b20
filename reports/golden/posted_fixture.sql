-- Postings of July 2024 on top of aging_fixture.sql, for the posted
-- transactions, the refund-voucher summary, the employees' medicines and
-- the transactions by revenue. Worked by hand (amounts as posted; a figure
-- is shown rounded half away from zero only once, after it is summed):
--
-- July 2024, both patient types, every department and user:
--   in-patient  07/01 00:00:00.000  2001 LB CBC   100.005  E100
--               07/05 08:00         2004 CP       777.77   E100 (aging fixture)
--               07/20 10:00         2001 RV       250.00   E200 voucher R00000006, type A
--               07/31 23:59:59.999  2002 RV       120.005  E100 voucher R00000008, type A
--               07/31 23:59:59.999  2001 LB UA    200.005  E200
--   out-patient 07/02 09:00         P3003 PH MED  250.125  E100
--               07/15 10:00         P3001 XR CXR  450.50   E200
--   outside: 06/30 23:59:59.999 (2002 LB 50.00), 08/01 00:00:00.000 (2001 LB
--   999.00; P3001 RV 75.25 voucher R00000007, type E).
--   Amounts 100.005 + 777.77 + 250.00 + 120.005 + 200.005 + 250.125 + 450.50
--   = 2,148.41 (the seven lines shown rounded would add to 2,148.43), which
--   mixes the payment with the charges; their net, charges and refunds less
--   the payment, 1,370.64 - 777.77 = 592.87, closes the list.
--   Per department: CP 777.77; LB 300.01; PH 250.125 -> 250.13;
--   RV 370.005 -> 370.01; XR 450.50.
--   In-patients, LB, section "H" (CBC is hematology, UA clinical
--   microscopy): 100.005 -> 100.01.
-- Refund vouchers of July, type A: R00000006 250.00 and R00000008 120.005
--   -> 120.01; total 370.005 -> 370.01.
-- Employees' medicines (drug departments, revenue group '2'; class "S"
--   exactly, so S002 of class "s" is left out; the 400.00 of laboratory on
--   2008 is no medicine), by year of discharge: S001 2023: 2010 300.00;
--   2024: 2008 1,500.25 + 2011 80.00 (posted 12/29/2023, discharged
--   01/03/2024) + P3003 250.125 = 1,830.375 -> 1,830.38; all years
--   2,130.375 -> 2,130.38.
-- Transactions by revenue, July, account C001 (2001, 2002): LB 300.01
--   (2001), RV 250.00 (2001) + 120.005 (2002) = 370.005 -> 370.01; all
--   670.015 -> 670.02. Class CORP adds C002: XR 450.50 (P3001); all
--   1,120.515 -> 1,120.52. Summary by group for C001: hospital charges
--   300.01, refunds 370.01; for class CORP: hospital charges 300.01 +
--   450.50 = 750.51, refunds 370.005 -> 370.01, all 1,120.52.
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, MedicareType) VALUES ('LB', 'LABORATORY', 'D', 'H', '3')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, MedicareType) VALUES ('PH', 'PHARMACY', 'D', 'H', '2')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, MedicareType) VALUES ('XR', 'X-RAY', 'D', 'H', '3')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, MedicareType) VALUES ('CP', 'PAYMENT', 'C', 'S', '')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, MedicareType) VALUES ('RV', 'REFUND', 'D', 'R', '')
GO
INSERT INTO Build_File..tbCoSection (SectionID, RevenueID, SectionName) VALUES ('H', 'LB', 'HEMATOLOGY')
GO
INSERT INTO Build_File..tbCoSection (SectionID, RevenueID, SectionName) VALUES ('C', 'LB', 'CLINICAL MICROSCOPY')
GO
INSERT INTO Build_File..tbCoExam (RevenueID, ItemID, Description, SectionID) VALUES ('LB', 'CBC', 'COMPLETE BLOOD COUNT', 'H')
GO
INSERT INTO Build_File..tbCoExam (RevenueID, ItemID, Description, SectionID) VALUES ('LB', 'UA', 'URINALYSIS', 'C')
GO
INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash) VALUES ('E200', 'CRUZ', 'LEA', NULL, '7', 'x')
GO
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('S', 'EMPLOYEES MEDICINES')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('S001', 'Employees Medicine Fund', 'S', 'E', 'A', 'Hospital Compound, Quezon City', 'HR HEAD')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Status, Address, Officer) VALUES ('S002', 'STAFF WELFARE FUND', 's', 'E', 'A', '', '')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, Town) VALUES ('0007', 'DELA CRUZ', 'JUAN', 'SY', NULL, NULL, 'Quezon City')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2008', '0007', 'S001', '03/01/2024', '03/05/2024', 'BRONCHITIS')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2009', '0006', 'S002', '03/01/2024', '03/04/2024', 'FEVER')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2010', '0007', 'S001', '12/08/2023', '12/12/2023', 'COLDS')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2011', '0007', 'S001', '12/28/2023', '01/03/2024', 'FLU')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3003', '0007', 'S001', '07/02/2024', '07/02/2024')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'C10AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 100.005, 'D', 'H', '', '07/01/2024 00:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'C11AR', 'LB', 'UA', 'URINALYSIS', 200.005, 'D', 'H', '', '07/31/2024 23:59:59.999', 'E200')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'C12AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 999, 'D', 'H', '', '08/01/2024 00:00:00.000', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'C13AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 50, 'D', 'H', '', '06/30/2024 23:59:59.999', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3001', '0003', 'C14AR', 'XR', 'CXR', 'CHEST X-RAY', 450.5, 'D', 'H', '', '07/15/2024 10:00', 'E200')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2008', '0007', 'C15AR', 'PH', 'MED', 'MEDICINES', 1500.25, 'D', 'H', '', '03/02/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2008', '0007', 'C16AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 400, 'D', 'H', '', '03/02/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2009', '0006', 'C17AR', 'PH', 'MED', 'MEDICINES', 999.99, 'D', 'H', '', '03/02/2024 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2010', '0007', 'C18AR', 'PH', 'MED', 'MEDICINES', 300, 'D', 'H', '', '12/10/2023 08:00', 'E100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2011', '0007', 'C20AR', 'PH', 'MED', 'MEDICINES', 80, 'D', 'H', '', '12/29/2023 08:00', 'E100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3003', '0007', 'C19AR', 'PH', 'MED', 'MEDICINES', 250.125, 'D', 'H', '', '07/02/2024 09:00', 'E100')
GO
INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate) VALUES ('R00000006', '2001', '0001', 250, 'A', '', 'C001', 0, 'MARIA SANTOS', 'SELF', 'E200', '07/20/2024 10:00')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2001', '0001', 'R00000006', 'RV', '', 'REFUND', 250, 'D', 'R', 'C001', '07/20/2024 10:00', 'E200')
GO
INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate) VALUES ('R00000007', 'P3001', '0003', 75.25, 'E', '', 'C002', 0, 'ANA LIM', 'SELF', 'E100', '08/01/2024 00:00:00.000')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('P3001', '0003', 'R00000007', 'RV', '', 'REFUND', 75.25, 'D', 'R', 'C002', '08/01/2024 00:00:00.000', 'E100')
GO
INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate) VALUES ('R00000008', '2002', '0002', 120.005, 'A', '', 'C001', 0, 'JOSE REYES', 'SELF', 'E100', '07/31/2024 23:59:59.999')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('2002', '0002', 'R00000008', 'RV', '', 'REFUND', 120.005, 'D', 'R', 'C001', '07/31/2024 23:59:59.999', 'E100')
GO
