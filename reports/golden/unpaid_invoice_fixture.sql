-- Added to aging_fixture.sql for the unpaid bills per invoice: a second
-- statement of ACME CORPORATION with a bill partly paid before it and one
-- fully paid, and a cancelled one, which the report leaves out.
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, Status) VALUES ('00000003', '06/26/2024', 'ROSA L. BAUTISTA', 'JUAN LUNA', 'C001', 'I', 11500, 'E100', '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000003', '2001', 'C001', 'ACME CORPORATION', 9000, 2500, 11500)
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000003', '2005', 'C001', 'ACME CORPORATION', 2000, 0, 2000)
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, Status) VALUES ('00000004', '06/27/2024', 'ROSA L. BAUTISTA', 'JUAN LUNA', 'C001', 'I', 500, 'E100', 'C')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000004', '2007', 'C001', 'ACME CORPORATION', 500, 0, 500)
GO
