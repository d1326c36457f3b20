-- Added to aging_fixture.sql for the daily income reports, over the report
-- dates 07/08/2024 to 07/09/2024. Revenue codes, an in-patient 2101 and an
-- out-patient P3101 (neither need be a receivable account), and lines that
-- show the rules:
--   * a charge at the last millisecond of the ending day (in), one at the
--     next midnight and one at the last millisecond before the report date
--     (both out);
--   * an X-ray charged and cancelled the same day (sums to 0.00);
--   * a charge with a half cent, 333.325: printed 333.33;
--   * a discount with a half cent, SC 100.005 (printed 100.01), and a
--     doctor's discount FD 50.025 (printed 50.03): each line exact, each
--     printed figure and total rounded once, half away from zero;
--   * withheld tax: WT 25.005 on 2101 (printed 25.01) and 500.00 on P3101;
--   * a payment, which is never income.
--
-- Figures worked by hand (report dates 07/08 to 07/09, all patients):
--   gross by code: 28 5,000.00; LB 1,000.00 + 450.50 = 1,450.50;
--     MD 2,000.00; OC 333.325; XR 1,200.00 - 1,200.00 = 0.00;
--     in-patients 3,450.50, out-patients 5,333.325, total 8,783.825 (8,783.83).
--   discounts: SC 100.005 + FD 50.025 = 150.03; net 8,783.825 - 150.03 =
--     8,633.795 (8,633.80).
--   withheld: 25.005 + 500.00 = 525.005 (525.01); net of tax 8,633.795 -
--     525.005 = 8,108.79.
--   code 28 alone with the tax: gross 5,000.00, tax 500.00 (P3101's only),
--     net 4,500.00.
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('XR', 'X-RAY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('MD', 'PROFESSIONAL FEE', 'P', 'F')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('OC', 'OXYGEN CONSUMPTION', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('28', 'CLINIC RENTAL', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('SC', 'SENIOR CITIZEN DISCOUNT', 'C', 'D')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('FD', 'DOCTOR''S DISCOUNT', 'P', 'D')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('WT', 'WITHHOLDING TAX', 'C', 'W')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('CP', 'PAYMENT', 'C', 'S')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) VALUES ('2101', '0001', 'PERSONAL', '07/07/2024', NULL, 'PNEUMONIA')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES ('P3101', '0002', 'PERSONAL', '07/08/2024', '07/08/2024')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'C20AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 999, 'D', 'H', '', '07/07/2024 23:59:59.999', 'E100', 'HM801')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'C21AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 1000, 'D', 'H', '', '07/08/2024 08:00', 'E100', 'HM801')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'C21AR', 'MD', 'D001', 'REYES, JOSE M.', 1, 2000, 'P', 'F', '', '07/08/2024 10:00', 'E100', 'MM506')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'C23AR', 'XR', 'XR1', 'X-RAY', 1, 1200, 'D', 'H', '', '07/08/2024 09:00', 'E100', 'HM802')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'C23AR', 'XR', 'XR1', 'X-RAY', 1, -1200, 'D', 'H', '', '07/08/2024 11:00', 'E100', 'HM802')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'C22AR', 'LB', 'UA', 'URINALYSIS', 1, 450.5, 'D', 'H', '', '07/09/2024 23:59:59.999', 'E100', 'HM801')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'C24AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 700, 'D', 'H', '', '07/10/2024 00:00', 'E100', 'HM801')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'D1', 'SC', '', 'SENIOR CITIZEN DISCOUNT', 1, 100.005, 'C', 'D', '', '07/09/2024 12:00', 'E100', 'DS100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'D1', 'FD', 'D001', 'REYES, JOSE M.', 1, 50.025, 'P', 'D', '', '07/09/2024 12:00', 'E100', 'DS100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'OR21', 'WT', '', 'WITHHOLDING TAX', 1, 25.005, 'C', 'W', '', '07/09/2024 14:00', 'E100', 'WT100')
GO
INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('2101', '0001', 'OR21', 'CP', '', 'PAYMENT', 1, 500, 'C', 'S', '', '07/09/2024 14:00', 'E100', 'CP100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('P3101', '0002', 'C31AR', '28', 'RENT', 'CLINIC RENTAL, JULY', 1, 5000, 'D', 'H', '', '07/08/2024 09:00', 'E100', 'RN100')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('P3101', '0002', 'C32AR', 'OC', 'OX1', 'OXYGEN, PER HOUR', 2, 333.325, 'D', 'H', '', '07/08/2024 13:00', 'E100', 'HM803')
GO
INSERT INTO Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode) VALUES ('P3101', '0002', 'OR31', 'WT', '', 'WITHHOLDING TAX', 1, 500, 'C', 'W', '', '07/09/2024 15:00', 'E100', 'WT100')
GO
