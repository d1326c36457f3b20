-- Known data for the disbursement reports and the bank's remittance file:
-- the disbursement tests' small hospital (November 2026 fee payments by cash,
-- check and card; doctors D01 SANTOS, bank BA-001, and D02 CRUZ, BA-002).
-- Posted: the in-patient cash group, the AR group, the card and the check
-- payments of the period (DocNumbers I261130CC, A261130AR, I261130CD, I261130CH).
insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000101', 'DELA CRUZ', 'JUAN', 'P')
GO
insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000202', 'REYES', 'MARIA', 'L')
GO
insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('PERSONAL', 'PERSONAL', 'C')
GO
insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithHoldTax) values ('D01', 'SANTOS', 'ANA', 'BA-001', 10)
GO
insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount) values ('D02', 'CRUZ', 'PEDRO', 'BA-002')
GO
insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('MD', 'DOCTOR''S FEE', 'P', 'F')
GO
insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('FP', 'DOCTOR PAYMENT', 'P', 'S')
GO
insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('66', 'WITHHOLDING TAX', 'P', 'W')
GO
insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) values ('5001', '000101', 'PERSONAL')
GO
insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) values ('5002', '000202', 'PERSONAL')
GO
insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) values ('P7001', '000101', 'PERSONAL')
GO
insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5001', '000101', 'I', 'PERSONAL')
GO
insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CheckNum, PaymentType, Status) values ('OR1', '2026-11-05', 1333.33, 'PERSONAL', '', 'OR', '')
GO
insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CheckNum, PaymentType, Status) values ('OR2', '2026-11-06', 2000, 'PERSONAL', 'CHK100', 'OR', '')
GO
insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values ('OR3', '2026-11-07', 500, 'PERSONAL', 'OR', '')
GO
insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values ('OR4', '2026-11-08', 950, 'PERSONAL', 'OR', '')
GO
insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values ('OR5', '2026-12-01', 999, 'PERSONAL', 'OR', '')
GO
insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values ('OR6', '2026-11-09', 800, 'PERSONAL', 'OR', '')
GO
insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values ('OR7', '2026-11-20', 450, 'PERSONAL', 'OR', '')
GO
insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, ClearingDays, ChargePercent, Remarks) values ('OR1', 'CD', '2026-11-05', 3, 2.5, 'VISA')
GO
insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, ClearingDays, ChargePercent, Remarks) values ('OR5', 'CD', '2026-12-01', 3, 2.5, 'VISA')
GO
insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, ClearingDays, ChargePercent, Remarks) values ('OR7', 'CH', '2026-11-20', 2, 0, 'BPI 7788')
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) values ('5001', '000101', 'C1AR', 'MD', 'D01', 6000, 'P', 'F', 'PERSONAL', '2026-11-01 09:00:00.000')
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) values ('5001', '000101', 'C1AR', 'MD', 'D02', 2000, 'P', 'F', 'PERSONAL', '2026-11-01 09:00:00.000')
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) values ('5002', '000202', 'C2AR', 'MD', 'D02', 500, 'P', 'F', 'PERSONAL', '2026-11-01 09:00:00.000')
GO
insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) values ('P7001', '000101', 'C3AR', 'MD', 'D01', 800, 'P', 'F', 'PERSONAL', '2026-11-01 09:00:00.000')
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate, WithholdingTax, WithholdingRate) values ('5001', '000101', 'OR1', 'FP', 'D01', 1000, 'P', 'S', 'PERSONAL', '2026-11-05 10:00:00.000', 100, 10)
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) values ('5001', '000101', 'OR1', 'FP', 'D02', 333.33, 'P', 'S', 'PERSONAL', '2026-11-05 10:01:00.000')
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate, WithholdingTax, WithholdingRate) values ('5001', '000101', 'OR2', 'FP', 'D01', 2000, 'P', 'S', 'PERSONAL', '2026-11-06 10:00:00.000', 200, 10)
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) values ('5001', '000101', 'OR7', 'FP', 'D02', 450, 'P', 'S', 'PERSONAL', '2026-11-20 10:00:00.000')
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) values ('5002', '000202', 'OR3', 'FP', 'D02', 500, 'P', 'S', 'PERSONAL', '2026-11-07 10:00:00.000')
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate, DisbursementType) values ('5001', '000101', 'OR4', 'FP', 'D01', 700, 'P', 'S', 'PERSONAL', '2026-11-08 10:00:00.000', 'AR')
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) values ('5001', '000101', 'OR4', 'FP', 'D02', 250, 'P', 'S', 'PERSONAL', '2026-11-08 10:01:00.000')
GO
insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) values ('5001', '000101', 'OR5', 'FP', 'D01', 999, 'P', 'S', 'PERSONAL', '2026-12-01 10:00:00.000')
GO
insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) values ('P7001', '000101', 'OR6', 'FP', 'D01', 800, 'P', 'S', 'PERSONAL', '2026-11-09 10:00:00.000')
GO
insert into password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) values ('1001', 'BAUTISTA', 'ROSA', '-')
GO
Billing..sp_ZEVA_PostDisbursement '11/01/2026', '11/30/2026', '', '3', '1001', 'CC'
GO
Billing..sp_ZEVA_PostDisbursement_AR '11/01/2026', '11/30/2026', '', '3', '1001', 'AR'
GO
Billing..sp_ZEVA_Update_DocPostingDate_Card '11/01/2026', '11/30/2026', '1001', 'I', '4,5'
GO
Billing..sp_ZEVA_Update_DocPostingDate '11/01/2026', '11/30/2026', '1001', 'I', '6,7'
GO
UPDATE Billing..tbbillPostedDisbHeader SET RemittanceDate = '2026-12-02' WHERE DocNumber IN ('I261130CC', 'I261130CD')
GO
