#pragma once
// On top of the partition fixture: departments, a Medicare line for the lab
// department, a discount on the lab and a doctor's payment and discount.

namespace breakdownfixture {

inline const char *kBreakdown = R"SQL(
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, Revenue, DrCr, LGRP, MedicareType) VALUES
 ('RM', 'ROOM', 'ROOM AND BOARD', 'D', 'H', '1'),
 ('LB', 'LABORATORY', 'LABORATORY', 'D', 'H', '3'),
 ('PX', 'PHIC HOSPITAL', 'PHIC HOSPITAL', 'C', 'M', '3'),
 ('MD', 'DOCTOR', 'DOCTORS FEE', 'P', 'F', NULL);
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES
 ('500001', '2001', 'PH1', 'PX', '', 'PHIC', 1200, 'C', 'M', 'P001', '2024-01-10 09:00:00.000', 'E100'),
 ('500001', '2001', 'OR2', 'FP', 'D001', 'PAYMENT', 400, 'P', 'S', '', '2024-01-10 09:00:00.000', 'E100'),
 ('500001', '2001', 'DS1', 'FD', 'D002', 'DISCOUNT', 0.25, 'P', 'D', '', '2024-01-10 09:00:00.000', 'E100');
INSERT INTO Billing__tbBillDiscountPerRevenue (IDNum, DiscountRefNum, DiscountCode, AccountNum, RevenueID, Gross, Discount) VALUES
 ('500001', 'DS0', 'SC', '', 'LB', 10000, 500);
)SQL";

// A second lab item with its own discount record per item, for the
// per-item breakdown.
inline const char *kItems = R"SQL(
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES
 ('500001', '2001', 'C4AR', 'LB', 'UA', 'URINALYSIS', 500, 'D', 'H', '', '2024-01-07 09:00:00.000', 'E100');
INSERT INTO Billing__tbBillDiscountedItems (IDNum, RevenueID, ItemID, Gross, Discount, DiscountRefNum, DiscountCode) VALUES
 ('500001', 'LB', 'CBC', 10000, 500, 'DS0', 'SC');
)SQL";

} // namespace breakdownfixture
