-- Build_File: code files (companies, doctors, revenue codes, exams, rooms).

-- Payer accounts. AccountType: 'C' company, 'H' HMO, 'E' employees' account, 'P' PHIC.
CREATE TABLE IF NOT EXISTS Build_File__tbCoCompany (
    AccountNum TEXT COLLATE TSQL PRIMARY KEY,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    AccountType TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Housestreet TEXT COLLATE TSQL,
    Barangay TEXT COLLATE TSQL,
    ZipCode TEXT COLLATE TSQL,
    Province TEXT COLLATE TSQL,
    Address TEXT COLLATE TSQL,
    TIN TEXT COLLATE TSQL,
    VAT TEXT COLLATE TSQL,
    Phone TEXT COLLATE TSQL,
    Fax TEXT COLLATE TSQL,
    CardCode TEXT COLLATE TSQL,
    EmployeeID TEXT COLLATE TSQL,
    CompanyID TEXT COLLATE TSQL,
    ContactPerson TEXT COLLATE TSQL,
    Position TEXT COLLATE TSQL,
    Officer TEXT COLLATE TSQL,
    CreditLimit MONEY,
    CompanyDiscount MONEY,
    -- 'A' active.
    Status TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Build_File__tbCoCompany_Company ON Build_File__tbCoCompany (Company);
CREATE INDEX IF NOT EXISTS Build_File__tbCoCompany_Class ON Build_File__tbCoCompany (Class);

CREATE TABLE IF NOT EXISTS Build_File__tbCoBusinessClass (
    Code TEXT COLLATE TSQL PRIMARY KEY,
    Classification TEXT COLLATE TSQL
);

CREATE TABLE IF NOT EXISTS Build_File__tbcoAddress (
    ZipCode TEXT COLLATE TSQL,
    Town TEXT COLLATE TSQL,
    Province TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Build_File__tbcoAddress_Zip ON Build_File__tbcoAddress (ZipCode);

-- Doctors, with their clinic-rental values.
CREATE TABLE IF NOT EXISTS Build_File__tbCoDoctor (
    DoctorID TEXT COLLATE TSQL PRIMARY KEY,
    LastName TEXT COLLATE TSQL,
    FirstName TEXT COLLATE TSQL,
    MiddleName TEXT COLLATE TSQL,
    CategoryID TEXT COLLATE TSQL,
    Specialty TEXT COLLATE TSQL,
    LicenseNo TEXT COLLATE TSQL,
    TIN TEXT COLLATE TSQL,
    -- Withholding-tax rate as a fraction (0.10 = 10%).
    WithHoldTax MONEY,
    VatRegistered INTEGER,
    BankAccount TEXT COLLATE TSQL,
    Address TEXT COLLATE TSQL,
    TelNo TEXT COLLATE TSQL,
    Schedule TEXT COLLATE TSQL,
    VendorID TEXT COLLATE TSQL,
    Status TEXT COLLATE TSQL,
    GrossRental MONEY,
    LightBill MONEY,
    TelBill MONEY,
    WaterBill MONEY,
    Cable MONEY,
    RoomId TEXT COLLATE TSQL,
    RentalWTax MONEY,
    ElectricRate MONEY,
    RentalVAT MONEY,
    MonthlyDues MONEY,
    CCTV MONEY,
    GoodWill MONEY
);
CREATE INDEX IF NOT EXISTS Build_File__tbCoDoctor_Name ON Build_File__tbCoDoctor (LastName, FirstName);

CREATE TABLE IF NOT EXISTS Build_File__tbCoDocCategory (
    CategoryID TEXT COLLATE TSQL PRIMARY KEY,
    Category TEXT COLLATE TSQL
);

-- Doctors' fee items.
CREATE TABLE IF NOT EXISTS Build_File__tbCoDoctorBill (
    DoctorBillID INTEGER PRIMARY KEY,
    DoctorID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Amount MONEY
);

-- Revenue codes. DrCr 'D'/'C'/'P' and LGRP (ledger group) classify every
-- posted line (docs/data-model.md, section 3).
CREATE TABLE IF NOT EXISTS Build_File__tbCoRevenueCode (
    RevenueID TEXT COLLATE TSQL PRIMARY KEY,
    ItemName TEXT COLLATE TSQL,
    Revenue TEXT COLLATE TSQL,
    WithItems TEXT COLLATE TSQL,
    SearchInventory INTEGER,
    LocationID TEXT COLLATE TSQL,
    DrCr TEXT COLLATE TSQL,
    LGRP TEXT COLLATE TSQL,
    ARCode TEXT COLLATE TSQL,
    ARAdjustCode TEXT COLLATE TSQL,
    -- Department group of the breakdowns: '1' room, '2' drugs, '3' lab/x-ray, '4' OR, else other.
    MedicareType TEXT COLLATE TSQL,
    ReportOrder INTEGER,
    TableType INTEGER,
    isActive INTEGER
);

-- Exams and priced items of a revenue code.
CREATE TABLE IF NOT EXISTS Build_File__tbCoExam (
    RevenueID TEXT COLLATE TSQL NOT NULL,
    ItemID TEXT COLLATE TSQL NOT NULL,
    Description TEXT COLLATE TSQL,
    SectionID TEXT COLLATE TSQL,
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY,
    RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY,
    ProfFeeA MONEY, ProfFeeB MONEY, ProfFeeC MONEY, ProfFeeD MONEY, ProfFeeE MONEY,
    -- 'Y' = locked.
    fixed TEXT COLLATE TSQL,
    PRIMARY KEY (RevenueID, ItemID)
);
CREATE INDEX IF NOT EXISTS Build_File__tbCoExam_Description ON Build_File__tbCoExam (Description);

CREATE TABLE IF NOT EXISTS Build_File__tbCoSection (
    SectionID TEXT COLLATE TSQL NOT NULL,
    RevenueID TEXT COLLATE TSQL,
    SectionName TEXT COLLATE TSQL,
    PRIMARY KEY (SectionID, RevenueID)
);

CREATE TABLE IF NOT EXISTS Build_File__tbCoSectionHead (
    code TEXT COLLATE TSQL PRIMARY KEY,
    Name TEXT COLLATE TSQL,
    Title TEXT COLLATE TSQL,
    Status TEXT COLLATE TSQL
);

CREATE TABLE IF NOT EXISTS Build_File__tbCoRoom (
    RoomID TEXT COLLATE TSQL PRIMARY KEY,
    RoomRate MONEY,
    StationID TEXT COLLATE TSQL,
    RoomType TEXT COLLATE TSQL
);

-- Admission packages and their items.
CREATE TABLE IF NOT EXISTS Build_File__tbCoAdmPackage (
    PackageID TEXT COLLATE TSQL PRIMARY KEY,
    Package TEXT COLLATE TSQL,
    -- 'M', 'F' or '' (both).
    Gender TEXT COLLATE TSQL,
    RateF MONEY
);

CREATE TABLE IF NOT EXISTS Build_File__tbcoadmpackage_items (
    packageid TEXT COLLATE TSQL NOT NULL,
    RevenueID TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Amount MONEY,
    Quantity MONEY,
    GroupCode TEXT COLLATE TSQL,
    TotalGross MONEY
);
CREATE INDEX IF NOT EXISTS Build_File__tbcoadmpackage_items_Package ON Build_File__tbcoadmpackage_items (packageid);

-- Company-code counter (one row).
CREATE TABLE IF NOT EXISTS Build_File__tbCoCompanyLastNumber (
    LastNumber INTEGER
);
INSERT INTO Build_File__tbCoCompanyLastNumber (LastNumber)
    SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM Build_File__tbCoCompanyLastNumber);

-- Other revenue items of a section (fees and supplies it charges besides its
-- exams): the code-search component's other-revenue list.
CREATE TABLE IF NOT EXISTS Build_File__tbCoOtherRevenue (
    RevenueID TEXT COLLATE TSQL NOT NULL,
    ItemID TEXT COLLATE TSQL NOT NULL,
    OtherRevenue TEXT COLLATE TSQL,
    RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY,
    RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY,
    PRIMARY KEY (RevenueID, ItemID)
);
