-- Known rows of the company statement of unpaid bills as the preparing
-- procedure leaves them: three visits of user 1001 (one with a credit
-- balance) and one of another user, which must never show.
INSERT INTO Billing..tbZevaWorkCompanyUnpaidBills (EmployeeID, RowNo, HospNum, IDNum, PatientName, AccountNum, Company, AdmDate, DcrDate, HospitalBill, ProfFee, Medicare, Payment, Balance) VALUES ('1001', 1, '0001', '1001', 'DELA CRUZ, JUAN PEREZ', 'C001', 'ACME CORPORATION', '2020-01-05 08:00:00.000', '2020-01-10 14:30:00.000', 7749.50, 2000, 0, 6000, 3749.50)
GO
INSERT INTO Billing..tbZevaWorkCompanyUnpaidBills (EmployeeID, RowNo, HospNum, IDNum, PatientName, AccountNum, Company, AdmDate, DcrDate, HospitalBill, ProfFee, Medicare, Payment, Balance) VALUES ('1001', 2, '0002', '1002', 'ABAD, CARLOS', 'C001', 'ACME CORPORATION', '2020-02-01 08:00:00.000', '2020-02-03 10:00:00.000', 1000, 0, 0, 1250, -250)
GO
INSERT INTO Billing..tbZevaWorkCompanyUnpaidBills (EmployeeID, RowNo, HospNum, IDNum, PatientName, AccountNum, Company, AdmDate, DcrDate, HospitalBill, ProfFee, Medicare, Payment, Balance) VALUES ('1001', 3, '0003', 'P0003', 'BELLO, DINA', 'C001', 'ACME CORPORATION', '2020-01-20 08:00:00.000', '2020-01-20 11:00:00.000', 500.25, 0, 0, 0, 500.25)
GO
INSERT INTO Billing..tbZevaWorkCompanyUnpaidBills (EmployeeID, RowNo, HospNum, IDNum, PatientName, AccountNum, Company, AdmDate, DcrDate, HospitalBill, ProfFee, Medicare, Payment, Balance) VALUES ('2002', 1, '0009', '1009', 'OTHER, USER ROW', 'C001', 'ACME CORPORATION', '2020-01-01 08:00:00.000', '2020-01-02 08:00:00.000', 999, 0, 0, 0, 999)
GO
