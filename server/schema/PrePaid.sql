-- PrePaid: prepaid package headers and the package postings to billing.
CREATE TABLE IF NOT EXISTS PrePaid__tbPackage (
    PackageId TEXT COLLATE TSQL PRIMARY KEY,
    Package TEXT COLLATE TSQL,
    Amount MONEY
);

CREATE TABLE IF NOT EXISTS PrePaid__tbBillingChargesAndDepartments (
    LineID INTEGER PRIMARY KEY,
    A1 TEXT COLLATE TSQL,
    A2 TEXT COLLATE TSQL,
    RequestNum TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Amount MONEY,
    DoctorID TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL,
    A8 TEXT COLLATE TSQL,
    A9 TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    PackageID TEXT COLLATE TSQL,
    Quantity INTEGER,
    TransDate DATETIME COLLATE TSQLDATE
);
