-- Issued billing statements: company statement 00000012 (three patients,
-- a beginning balance), business-class statement 00000013 (two companies,
-- registered for endorsement reprinting), the out-patient statement 000014
-- of client RKQB with doctors' fees and the HMO transmittal 00000015.
INSERT INTO Build_File..tbCoBusinessClass (Code, Classification) VALUES ('CORP', 'CORPORATE ACCOUNTS')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Address, Officer, Position, Status) VALUES ('C001', 'ACME CORPORATION', 'CORP', 'C', '1 AYALA AVENUE, MAKATI', 'LOPEZ, ANA', 'HR MANAGER', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Address, Officer, Position, Status) VALUES ('C002', 'BETA TRADING', 'CORP', 'C', '5 ESPANA BLVD, MANILA', 'CRUZ, BEN', 'TREASURER', 'A')
GO
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, AccountType, Address, Officer, Position, Status) VALUES ('H001', 'MEDICARD HMO', 'HMO', 'H', '8 PASEO DE ROXAS, MAKATI', 'REYES, CARLA', 'CLAIMS HEAD', 'A')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('0001', 'SANTOS', 'MARIA', 'CRUZ', 'F')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('0002', 'ABAD', 'CARLOS', NULL, 'M')
GO
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('0003', 'VILLA', 'ROSA', 'LIM', 'F')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('500001', '0001', 'C001', '2024-05-01 08:00:00.000', '2024-05-04 10:00:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('500002', '0002', 'C001', '2024-05-02 08:00:00.000', '2024-05-06 15:30:00.000')
GO
INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('500003', '0003', 'C002', '2024-05-03 08:00:00.000', '2024-05-07 09:00:00.000')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('P0000004', '0003', 'H001', '2024-05-08 08:00:00.000', '2024-05-08 12:00:00.000')
GO
INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES ('P0000005', '0002', 'H001', '2024-05-09 08:00:00.000', '2024-05-09 11:00:00.000')
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, BeginningBalance, BalanceDate, Status) VALUES ('00000012', '2024-05-10 09:00:00.000', 'DIAZ, JUAN M.', 'LOPEZ, ANA', 'C001', 'I', 23501.25, '1001', 1500, '2024-04-30 00:00:00.000', '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000012', '500001', 'C001', 'ACME CORPORATION', 15000, 3000.25, 18000.25)
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000012', '500002', 'C001', 'ACME CORPORATION', 5001, 0, 5001)
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000012', 'P0000005', 'C001', 'ACME CORPORATION', 500, 0, 500)
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, BeginningBalance, Status) VALUES ('00000013', '2024-05-11 09:00:00.000', 'DIAZ, JUAN M.', '', 'CORP', 'A', 10750.5, '1001', 0, '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000013', '500003', 'C002', 'BETA TRADING', 8000, 2000.5, 10000.5)
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000013', '500001', 'C001', 'ACME CORPORATION', 750, 0, 750)
GO
INSERT INTO Billing..tbEndorsementReprint (InvoiceNumber, TransDate) VALUES ('00000013', '2024-05-11 09:00:00.000')
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, BeginningBalance, Status, Form3) VALUES ('000014', '2024-05-12 09:00:00.000', 'DIAZ, JUAN M.', 'REYES, CARLA', 'H001', 'O', 3450.75, '1001', 0, '', 'Y')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('000014', 'P0000004', 'H001', 'MEDICARD HMO', 2450.75, 1000, 3450.75)
GO
INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, PatientType, Total, UserID, BeginningBalance, Status) VALUES ('00000015', '2024-05-13 09:00:00.000', 'DIAZ, JUAN M.', 'REYES, CARLA', 'H001', 'O', 4201, '1001', 0, '')
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000015', 'P0000004', 'H001', 'MEDICARD HMO', 2450.75, 1000, 3450.75)
GO
INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, ProfFee, Amount) VALUES ('00000015', 'P0000005', 'H001', 'MEDICARD HMO', 750.25, 0, 750.25)
GO
