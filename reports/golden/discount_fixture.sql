-- Known data for the golden files of the discount form: a senior-citizen
-- discount of an admission saved line by line (two hospital lines and a
-- doctor's line), an employee discount of a consultation saved per item
-- (per-revenue summary), and a saved type of another admission that must
-- not show.
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, AccountType) VALUES ('PERSONAL', 'PERSONAL', 'C')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H')
GO
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) VALUES ('XR', 'X-RAY', 'D', 'H')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('0001', 'DELA CRUZ', 'JUAN', 'PEREZ', 'M')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID) VALUES ('1001', '0001', 'PERSONAL', '301')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID) VALUES ('1002', '0001', 'PERSONAL', '302')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) VALUES ('P2001', '0001', 'PERSONAL')
GO
INSERT INTO Billing..tbBillDiscountDetails (IDNum, DiscountCode, Description, Discount, Gross, DiscountRefNum, PhilHealth, RevenueID, AccountNum, Qualifier) VALUES ('1001', 'CF', 'LABORATORY', 150, 1000, 'D7', 250, 'LB', 'PERSONAL', '')
GO
INSERT INTO Billing..tbBillDiscountDetails (IDNum, DiscountCode, Description, Discount, Gross, DiscountRefNum, PhilHealth, RevenueID, AccountNum, Qualifier) VALUES ('1001', 'CF', 'X-RAY', 100.5, 502.5, 'D7', 0, 'XR', 'PERSONAL', '')
GO
INSERT INTO Billing..tbBillDiscountDetails (IDNum, DiscountCode, Description, Discount, Gross, DiscountRefNum, PhilHealth, RevenueID, AccountNum, Qualifier) VALUES ('1001', 'CF', 'DR. SANTOS, ANA', 400, 2000, 'D7', 0, 'MD', 'PERSONAL', '')
GO
INSERT INTO Billing..tbBillDiscountDetails (IDNum, DiscountCode, Description, Discount, Gross, DiscountRefNum, PhilHealth, RevenueID, AccountNum, Qualifier) VALUES ('1002', 'CF', 'LABORATORY', 99, 990, 'D8', 0, 'LB', 'PERSONAL', '')
GO
INSERT INTO Billing..tbBillDiscountDetails (IDNum, DiscountCode, Description, Discount, Gross, DiscountRefNum, PhilHealth, RevenueID, AccountNum, Qualifier) VALUES ('1001', 'EM', 'LABORATORY', 50, 1000, 'D6', 0, 'LB', 'PERSONAL', '')
GO
INSERT INTO Billing..tbBillDiscountPerRevenue (IDNum, DiscountRefNum, DiscountCode, AccountNum, RevenueID, Gross, Discount) VALUES ('P2001', 'D9', 'EM', 'PERSONAL', 'LB', 800, 80)
GO
