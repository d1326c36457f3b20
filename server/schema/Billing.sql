-- Billing: receivable accounts, the ledger line stores, receipts, invoices,
-- doctors' fees, working tables and counters. See docs/data-model.md.

-- ---------------------------------------------------------------- users
-- Login log; LogOutDate NULL marks the user's open row.
CREATE TABLE IF NOT EXISTS Billing__tbBilling_UserLogin (
    logsequence INTEGER,
    EmployeeID TEXT COLLATE TSQL,
    Remarks TEXT COLLATE TSQL,
    LoginDate DATETIME COLLATE TSQLDATE,
    LogOutDate DATETIME COLLATE TSQLDATE,
    Workstation TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbBilling_UserLogin_Employee
    ON Billing__tbBilling_UserLogin (EmployeeID, LogOutDate);
CREATE INDEX IF NOT EXISTS Billing__tbBilling_UserLogin_Seq
    ON Billing__tbBilling_UserLogin (logsequence);

-- Rights per user and form type ('1' cashier, '2' billing, '3' this program).
CREATE TABLE IF NOT EXISTS Billing__tbFinancialUserSettings (
    UserID TEXT COLLATE TSQL NOT NULL,
    FormType TEXT COLLATE TSQL NOT NULL,
    Verify INTEGER NOT NULL DEFAULT 0,
    Reports INTEGER NOT NULL DEFAULT 0,
    BuildFile INTEGER NOT NULL DEFAULT 0,
    Discharge INTEGER NOT NULL DEFAULT 0,
    Consolidate INTEGER NOT NULL DEFAULT 0,
    PartitionAccount INTEGER NOT NULL DEFAULT 0,
    UpdateAccount INTEGER NOT NULL DEFAULT 0,
    SOA INTEGER NOT NULL DEFAULT 0,
    UpdateBill INTEGER NOT NULL DEFAULT 0,
    AdjustBill INTEGER NOT NULL DEFAULT 0,
    ClearanceSlip INTEGER NOT NULL DEFAULT 0,
    ClearanceOverride INTEGER NOT NULL DEFAULT 0,
    HPBS INTEGER NOT NULL DEFAULT 0,
    RevokeHBPS INTEGER NOT NULL DEFAULT 0,
    PaymentRequest INTEGER NOT NULL DEFAULT 0,
    ComputeDiscount INTEGER NOT NULL DEFAULT 0,
    ORCancellation INTEGER NOT NULL DEFAULT 0,
    Refund INTEGER NOT NULL DEFAULT 0,
    ComputerizedOR INTEGER NOT NULL DEFAULT 0,
    ManualOR INTEGER NOT NULL DEFAULT 0,
    TemporaryOR INTEGER NOT NULL DEFAULT 0,
    MasterFile INTEGER NOT NULL DEFAULT 0,
    PatientLedger INTEGER NOT NULL DEFAULT 0,
    Allocation INTEGER NOT NULL DEFAULT 0,
    Blocklist INTEGER NOT NULL DEFAULT 0,
    ManualAR INTEGER NOT NULL DEFAULT 0,
    CIFile INTEGER NOT NULL DEFAULT 0,
    RecomputeBill INTEGER NOT NULL DEFAULT 0,
    Flag29 INTEGER NOT NULL DEFAULT 0,
    Flag30 INTEGER NOT NULL DEFAULT 0,
    Flag31 INTEGER NOT NULL DEFAULT 0,
    OpenLateCharge INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (UserID, FormType)
);

-- ---------------------------------------------------------------- counters
CREATE TABLE IF NOT EXISTS Billing__tbZevaBSNum (
    BSNum INTEGER, BSIPDNum INTEGER, BSOPDNum INTEGER
);
INSERT INTO Billing__tbZevaBSNum (BSNum, BSIPDNum, BSOPDNum)
    SELECT 0, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZevaBSNum);

CREATE TABLE IF NOT EXISTS Billing__tbZevaLastNumber (
    OBShareNum INTEGER, ERShareNum INTEGER, ControlNum INTEGER, CoMakerNum INTEGER
);
INSERT INTO Billing__tbZevaLastNumber (OBShareNum, ERShareNum, ControlNum, CoMakerNum)
    SELECT 0, 0, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZevaLastNumber);

-- The program inserts the row itself when the table is empty.
CREATE TABLE IF NOT EXISTS Billing__tbBillChargeSlip (
    LastChargeSlipNumber INTEGER
);

CREATE TABLE IF NOT EXISTS Billing__tbZEVALastRefNum (
    Refnum INTEGER
);
INSERT INTO Billing__tbZEVALastRefNum (Refnum)
    SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZEVALastRefNum);

CREATE TABLE IF NOT EXISTS Billing__tbBillRefundVoucherNumber (
    LastRVNum INTEGER
);
INSERT INTO Billing__tbBillRefundVoucherNumber (LastRVNum)
    SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM Billing__tbBillRefundVoucherNumber);

CREATE TABLE IF NOT EXISTS Billing__tbZevaCommissionNumber (
    LastCommissionNum INTEGER
);
INSERT INTO Billing__tbZevaCommissionNumber (LastCommissionNum)
    SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZevaCommissionNumber);

CREATE TABLE IF NOT EXISTS Billing__tbZevaLastCommissionNum (
    LastCommissionNum TEXT COLLATE TSQL
);
INSERT INTO Billing__tbZevaLastCommissionNum (LastCommissionNum)
    SELECT '0000000000' WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZevaLastCommissionNum);

CREATE TABLE IF NOT EXISTS Billing__tbzevalastendorsementnumber (
    lastinvoicenum INTEGER
);
INSERT INTO Billing__tbzevalastendorsementnumber (lastinvoicenum)
    SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM Billing__tbzevalastendorsementnumber);

-- Inserted positionally by the program ("values(1)"): exactly one column.
CREATE TABLE IF NOT EXISTS Billing__tbDoctorLastNum (
    DocNum INTEGER
);

-- ---------------------------------------------------------------- receivable record
CREATE TABLE IF NOT EXISTS Billing__tbZevaMaster (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    HospNum TEXT COLLATE TSQL NOT NULL,
    PatientType TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    AdmissionDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    BillingDate DATETIME COLLATE TSQLDATE,
    DueDate DATETIME COLLATE TSQLDATE,
    Age TEXT COLLATE TSQL,
    GuarantorName TEXT COLLATE TSQL,
    GuarantorAddress TEXT COLLATE TSQL,
    GuarantorEmployer TEXT COLLATE TSQL,
    GuarantorTelNum TEXT COLLATE TSQL,
    EmployerAddress TEXT COLLATE TSQL,
    CreditLimit MONEY,
    Card MONEY,
    "Check" MONEY,
    LOA MONEY,
    RegisteredBy TEXT COLLATE TSQL,
    RegisterDate DATETIME COLLATE TSQLDATE,
    -- '0' O.K., '1' D.A., '2' B.D.
    AccountStatus TEXT COLLATE TSQL,
    LastUpdateAR DATETIME COLLATE TSQLDATE,
    UserName TEXT COLLATE TSQL,
    ARClerk TEXT COLLATE TSQL,
    Remarks TEXT COLLATE TSQL,
    lateCharges INTEGER,
    isAdjust INTEGER,
    CIRemarks TEXT COLLATE TSQL,
    CIApprovedBy TEXT COLLATE TSQL,
    -- Cache of the ledger figures as of LastUpdateAR; the lines are the source.
    HospitalBill MONEY,
    ProfFee MONEY,
    Medicare MONEY,
    TotalPayment MONEY,
    Balance MONEY,
    BSNum TEXT COLLATE TSQL,
    BSCompany TEXT COLLATE TSQL,
    Zone TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaMaster_HospNum ON Billing__tbZevaMaster (HospNum);
CREATE INDEX IF NOT EXISTS Billing__tbZevaMaster_Account ON Billing__tbZevaMaster (AccountNum, DcrDate);

-- ---------------------------------------------------------------- ledger lines
CREATE TABLE IF NOT EXISTS Billing__tbbilldailybill (
    -- A line number is handed out once: never again after its line moved
    -- or was deleted (side records name lines by it).
    LineID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT COLLATE TSQL NOT NULL,
    HospNum TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL NOT NULL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Quantity MONEY,
    Amount MONEY NOT NULL,
    DrCr TEXT COLLATE TSQL NOT NULL,
    LGRP TEXT COLLATE TSQL NOT NULL,
    ARCode TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    RoomID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE NOT NULL,
    UserID TEXT COLLATE TSQL,
    TransCode TEXT COLLATE TSQL,
    PostingGroup TEXT COLLATE TSQL,
    Remarks TEXT COLLATE TSQL,
    PackageCode TEXT COLLATE TSQL,
    DisbursementType TEXT COLLATE TSQL,
    DisbursementDate DATETIME COLLATE TSQLDATE,
    ORDate DATETIME COLLATE TSQLDATE,
    WithholdingTax MONEY,
    WithholdingRate MONEY,
    VatDivisor MONEY,
    DocPostingDate DATETIME COLLATE TSQLDATE,
    DocNumber TEXT COLLATE TSQL,
    CommissionNum TEXT COLLATE TSQL,
    ShareNum TEXT COLLATE TSQL,
    ConsolidatedFrom TEXT COLLATE TSQL,
    {LineFigures}
);
-- A visit's lines by date, with what its balances add up: balance and
-- aging figures are summed from the index alone, never the wide rows.
DROP INDEX IF EXISTS Billing__tbbilldailybill_IDNum;
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybill_VisitAmounts ON Billing__tbbilldailybill (IDNum, TransDate, NetAmount, DrCr, LGRP);
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybill_RefNum ON Billing__tbbilldailybill (RefNum);
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybill_TransDate ON Billing__tbbilldailybill (TransDate);
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybill_Item ON Billing__tbbilldailybill (ItemID, TransDate);
-- Per patient (blocklist, patient ledgers) and per revenue code (revenue reports).
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybill_HospNum ON Billing__tbbilldailybill (HospNum);
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybill_Revenue ON Billing__tbbilldailybill (RevenueID, TransDate);

CREATE TABLE IF NOT EXISTS Billing__tbbillopdailyout (
    -- A line number is handed out once: never again after its line moved
    -- or was deleted (side records name lines by it).
    LineID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT COLLATE TSQL NOT NULL,
    HospNum TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL NOT NULL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Quantity MONEY,
    Amount MONEY NOT NULL,
    DrCr TEXT COLLATE TSQL NOT NULL,
    LGRP TEXT COLLATE TSQL NOT NULL,
    ARCode TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    RoomID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE NOT NULL,
    UserID TEXT COLLATE TSQL,
    TransCode TEXT COLLATE TSQL,
    PostingGroup TEXT COLLATE TSQL,
    Remarks TEXT COLLATE TSQL,
    PackageCode TEXT COLLATE TSQL,
    DisbursementType TEXT COLLATE TSQL,
    DisbursementDate DATETIME COLLATE TSQLDATE,
    ORDate DATETIME COLLATE TSQLDATE,
    WithholdingTax MONEY,
    WithholdingRate MONEY,
    VatDivisor MONEY,
    DocPostingDate DATETIME COLLATE TSQLDATE,
    DocNumber TEXT COLLATE TSQL,
    CommissionNum TEXT COLLATE TSQL,
    ShareNum TEXT COLLATE TSQL,
    ConsolidatedFrom TEXT COLLATE TSQL,
    {LineFigures}
);
-- A visit's lines by date, with what its balances add up: balance and
-- aging figures are summed from the index alone, never the wide rows.
DROP INDEX IF EXISTS Billing__tbbillopdailyout_IDNum;
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyout_VisitAmounts ON Billing__tbbillopdailyout (IDNum, TransDate, NetAmount, DrCr, LGRP);
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyout_RefNum ON Billing__tbbillopdailyout (RefNum);
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyout_TransDate ON Billing__tbbillopdailyout (TransDate);
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyout_Item ON Billing__tbbillopdailyout (ItemID, TransDate);
-- Per patient (blocklist, patient ledgers) and per revenue code (revenue reports).
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyout_HospNum ON Billing__tbbillopdailyout (HospNum);
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyout_Revenue ON Billing__tbbillopdailyout (RevenueID, TransDate);

-- ---------------------------------------------------------------- receipts
-- The cashier's official receipts. Status 'C' = cancelled.
CREATE TABLE IF NOT EXISTS Billing__tbCashORMaster (
    RefNum TEXT COLLATE TSQL PRIMARY KEY,
    Transdate DATETIME COLLATE TSQLDATE,
    Amount MONEY,
    AccountNum TEXT COLLATE TSQL,
    CompanyID TEXT COLLATE TSQL,
    CollectorID TEXT COLLATE TSQL,
    CheckNum TEXT COLLATE TSQL,
    PayorName TEXT COLLATE TSQL,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    -- 'CP' company payment, 'OR' patient payment, 'DP' deposit.
    PaymentType TEXT COLLATE TSQL,
    Status TEXT COLLATE TSQL,
    LumpSumAmount MONEY,
    UserID TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbCashORMaster_Account ON Billing__tbCashORMaster (AccountNum, Transdate);
CREATE INDEX IF NOT EXISTS Billing__tbCashORMaster_Transdate ON Billing__tbCashORMaster (Transdate);

-- Account-side counter lines ('AI') of an allocation.
CREATE TABLE IF NOT EXISTS Billing__tbZevaAllocation (
    AllocationID INTEGER PRIMARY KEY,
    ORNumber TEXT COLLATE TSQL NOT NULL,
    AccountNum TEXT COLLATE TSQL,
    CompanyID TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    Kind TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Amount MONEY NOT NULL,
    TransCode TEXT COLLATE TSQL,
    Remarks TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaAllocation_OR ON Billing__tbZevaAllocation (ORNumber);
CREATE INDEX IF NOT EXISTS Billing__tbZevaAllocation_IDNum ON Billing__tbZevaAllocation (IDNum);

CREATE TABLE IF NOT EXISTS Billing__tbZEVAARTransdate (
    refnum TEXT COLLATE TSQL PRIMARY KEY,
    Transdate DATETIME COLLATE TSQLDATE
);

CREATE TABLE IF NOT EXISTS Billing__tbCashCollector (
    CollectorID TEXT COLLATE TSQL PRIMARY KEY,
    CollectorName TEXT COLLATE TSQL,
    ShortName TEXT COLLATE TSQL,
    Status TEXT COLLATE TSQL,
    Area TEXT COLLATE TSQL
);

-- ---------------------------------------------------------------- payers' shares
CREATE TABLE IF NOT EXISTS Billing__tbZevaMultipleCompanyMaster (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    PrimaryAccount TEXT COLLATE TSQL,
    Account1 TEXT COLLATE TSQL, Account2 TEXT COLLATE TSQL, Account3 TEXT COLLATE TSQL,
    Account4 TEXT COLLATE TSQL, Account5 TEXT COLLATE TSQL,
    PrimaryAccountAmount MONEY,
    Account1Amount MONEY, Account2Amount MONEY, Account3Amount MONEY,
    Account4Amount MONEY, Account5Amount MONEY,
    HospBillPrimary MONEY,
    HospBill1 MONEY, HospBill2 MONEY, HospBill3 MONEY, HospBill4 MONEY, HospBill5 MONEY,
    ProfFeePrimary MONEY,
    ProfFee1 MONEY, ProfFee2 MONEY, ProfFee3 MONEY, ProfFee4 MONEY, ProfFee5 MONEY,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);

-- Part of a doctor's fee moved to another payer ("set to").
CREATE TABLE IF NOT EXISTS Billing__tbZevaPFPartition (
    IDNum TEXT COLLATE TSQL NOT NULL,
    ItemID TEXT COLLATE TSQL NOT NULL,
    AccountNum TEXT COLLATE TSQL NOT NULL,
    RevenueID TEXT COLLATE TSQL,
    PrimaryAccount TEXT COLLATE TSQL,
    Amount MONEY,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE,
    PRIMARY KEY (IDNum, ItemID, AccountNum)
);

-- Stored departmental breakdown of the HMO / PHIC shares.
CREATE TABLE IF NOT EXISTS Billing__tbBillHMOCharges (
    LineID INTEGER PRIMARY KEY,
    IDNum TEXT COLLATE TSQL NOT NULL,
    RevenueID TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Amount MONEY,
    PHIC MONEY,
    HMO MONEY,
    HMO2 MONEY,
    Excess MONEY,
    Discount MONEY,
    DrCr TEXT COLLATE TSQL,
    LGRP TEXT COLLATE TSQL,
    Payment MONEY,
    MedicareType TEXT COLLATE TSQL,
    PrimaryAccount TEXT COLLATE TSQL,
    SecondaryAccount TEXT COLLATE TSQL,
    PrimaryInCost MONEY,
    SecondaryInCost MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbBillHMOCharges_IDNum ON Billing__tbBillHMOCharges (IDNum);

CREATE TABLE IF NOT EXISTS Billing__tbBillHMOChargesDetailed (
    LineID INTEGER PRIMARY KEY,
    IDNum TEXT COLLATE TSQL NOT NULL,
    RevenueID TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Amount MONEY,
    PHIC MONEY,
    HMO MONEY,
    Excess MONEY,
    Discount MONEY,
    DrCr TEXT COLLATE TSQL,
    LGRP TEXT COLLATE TSQL,
    Payment MONEY,
    MedicareType TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbBillHMOChargesDetailed_IDNum ON Billing__tbBillHMOChargesDetailed (IDNum);

CREATE TABLE IF NOT EXISTS Billing__tbBillHMOSummary (
    IDNum TEXT COLLATE TSQL NOT NULL,
    RevenueID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Amount MONEY,
    PHIC MONEY,
    HMO MONEY,
    Excess MONEY,
    Discount MONEY,
    Payment MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbBillHMOSummary_IDNum ON Billing__tbBillHMOSummary (IDNum);

-- ---------------------------------------------------------------- invoices
CREATE TABLE IF NOT EXISTS Billing__tbZevaInvoiceMaster (
    InvoiceNumber TEXT COLLATE TSQL PRIMARY KEY,
    InvoiceDate DATETIME COLLATE TSQLDATE,
    Sender TEXT COLLATE TSQL,
    Officer TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    PatientType TEXT COLLATE TSQL,
    Total MONEY,
    UserID TEXT COLLATE TSQL,
    BeginningBalance MONEY,
    BalanceDate DATETIME COLLATE TSQLDATE,
    Receiver TEXT COLLATE TSQL,
    ReceivedDate TEXT COLLATE TSQL,
    SecondReceivedDate TEXT COLLATE TSQL,
    ReceiptText TEXT COLLATE TSQL,
    -- '' open, 'C' cancelled.
    Status TEXT COLLATE TSQL,
    CancelledBy TEXT COLLATE TSQL,
    CancelDate DATETIME COLLATE TSQLDATE,
    TransmittalRemarks TEXT COLLATE TSQL,
    Form3 TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaInvoiceMaster_Account ON Billing__tbZevaInvoiceMaster (AccountNum, InvoiceDate);

CREATE TABLE IF NOT EXISTS Billing__tbZevaInvoiceDetail (
    InvoiceNumber TEXT COLLATE TSQL NOT NULL,
    IDNum TEXT COLLATE TSQL NOT NULL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    HospBill MONEY,
    ProfFee MONEY,
    Amount MONEY,
    PRIMARY KEY (InvoiceNumber, IDNum)
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaInvoiceDetail_IDNum ON Billing__tbZevaInvoiceDetail (IDNum);
-- Each visit and account on at most one open invoice: the key is the guard
-- when two statements are stamped at once outside one transaction. A row
-- lives from the stamp until the invoice is cancelled; a detail without a
-- header counts as open. Filled once for databases made before the table
-- (where a pair was already on two open invoices, the earlier keeps it).
CREATE TABLE IF NOT EXISTS Billing__tbZevaInvoiceOpenPair (
    IDNum TEXT COLLATE TSQL NOT NULL,
    AccountNum TEXT COLLATE TSQL NOT NULL,
    InvoiceNumber TEXT COLLATE TSQL NOT NULL,
    PRIMARY KEY (IDNum, AccountNum)
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaInvoiceOpenPair_Invoice ON Billing__tbZevaInvoiceOpenPair (InvoiceNumber);
INSERT INTO Billing__tbZevaInvoiceOpenPair (IDNum, AccountNum, InvoiceNumber)
    SELECT d.IDNum, coalesce(d.AccountNum, ''), min(d.InvoiceNumber)
    FROM Billing__tbZevaInvoiceDetail d
    LEFT JOIN Billing__tbZevaInvoiceMaster m ON m.InvoiceNumber = d.InvoiceNumber
    WHERE coalesce(m.Status, '') <> 'C'
      AND NOT EXISTS (SELECT 1 FROM Billing__tbZevaInvoiceOpenPair p
                      WHERE p.IDNum = d.IDNum AND p.AccountNum = coalesce(d.AccountNum, ''))
    GROUP BY d.IDNum, coalesce(d.AccountNum, '');

CREATE TABLE IF NOT EXISTS Billing__tbEndorsementReprint (
    InvoiceNumber TEXT COLLATE TSQL NOT NULL,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__tbEndorsementReprint_Invoice ON Billing__tbEndorsementReprint (InvoiceNumber);

-- ---------------------------------------------------------------- discounts
CREATE TABLE IF NOT EXISTS Billing__tbBillDiscountType (
    DiscountCode TEXT COLLATE TSQL PRIMARY KEY,
    Description TEXT COLLATE TSQL,
    FormType TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL
);

CREATE TABLE IF NOT EXISTS Billing__tbBillDiscountRates (
    DiscountCode TEXT COLLATE TSQL NOT NULL,
    AccountNum TEXT COLLATE TSQL NOT NULL DEFAULT '',
    RevenueID TEXT COLLATE TSQL NOT NULL,
    Rate MONEY,
    -- 'Y' = discount on the gross less PHIC.
    LessPHIC TEXT COLLATE TSQL,
    PRIMARY KEY (DiscountCode, AccountNum, RevenueID)
);

CREATE TABLE IF NOT EXISTS Billing__tbBillDiscountDetails (
    IDNum TEXT COLLATE TSQL NOT NULL,
    DiscountCode TEXT COLLATE TSQL NOT NULL,
    Description TEXT COLLATE TSQL,
    Discount MONEY,
    Gross MONEY,
    DiscountRefNum TEXT COLLATE TSQL,
    PhilHealth MONEY,
    RevenueID TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Qualifier TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__tbBillDiscountDetails_IDNum ON Billing__tbBillDiscountDetails (IDNum, DiscountCode);

CREATE TABLE IF NOT EXISTS Billing__tbBillDiscountedItems (
    IDNum TEXT COLLATE TSQL NOT NULL,
    RevenueID TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Gross MONEY,
    Discount MONEY,
    LocationID TEXT COLLATE TSQL,
    DiscountRefNum TEXT COLLATE TSQL,
    DiscountCode TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbBillDiscountedItems_IDNum ON Billing__tbBillDiscountedItems (IDNum);

CREATE TABLE IF NOT EXISTS Billing__tbBillDiscountPerRevenue (
    IDNum TEXT COLLATE TSQL NOT NULL,
    DiscountRefNum TEXT COLLATE TSQL,
    DiscountCode TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    Gross MONEY,
    Discount MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbBillDiscountPerRevenue_IDNum ON Billing__tbBillDiscountPerRevenue (IDNum);

-- Per-item senior discount preparation (shared working data).
CREATE TABLE IF NOT EXISTS Billing__tbBillSeniorDiscountItems (
    IDNum TEXT COLLATE TSQL NOT NULL,
    DiscountCode TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Charges MONEY,
    PHIC MONEY,
    LocationID TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbBillSeniorDiscountItems_IDNum ON Billing__tbBillSeniorDiscountItems (IDNum);

-- ---------------------------------------------------------------- packages, special procedures
CREATE TABLE IF NOT EXISTS Billing__tbPackage_Transaction (
    LineID INTEGER PRIMARY KEY,
    IDNum TEXT COLLATE TSQL NOT NULL,
    -- 'I' item, 'S' summary, 'U' unused item.
    RowType TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Amount MONEY,
    Quantity MONEY,
    PackageCode TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Carried TEXT COLLATE TSQL,
    ChargeDate DATETIME COLLATE TSQLDATE,
    GroupCode TEXT COLLATE TSQL,
    Difference TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbPackage_Transaction_IDNum ON Billing__tbPackage_Transaction (IDNum);

CREATE TABLE IF NOT EXISTS Billing__tbZevaSpecialProcedure (
    IDNum TEXT COLLATE TSQL NOT NULL,
    RefNum TEXT COLLATE TSQL NOT NULL,
    RevenueID TEXT COLLATE TSQL NOT NULL,
    Specification TEXT COLLATE TSQL,
    Amount MONEY,
    RequestNum TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE,
    PRIMARY KEY (IDNum, RefNum, RevenueID)
);

-- ---------------------------------------------------------------- collections
CREATE TABLE IF NOT EXISTS Billing__tbZevaPromisory (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    PnNumber TEXT COLLATE TSQL,
    HospNum TEXT COLLATE TSQL,
    dcrDate DATETIME COLLATE TSQLDATE,
    Amount MONEY,
    DueDate DATETIME COLLATE TSQLDATE,
    PromisoryDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    InterestRate MONEY,
    deduction MONEY,
    HospBill MONEY,
    ProfFee MONEY,
    ARBalance MONEY,
    loa MONEY,
    MBF MONEY,
    CreditCard MONEY,
    ApprovedBy TEXT COLLATE TSQL,
    AdmittingStaff TEXT COLLATE TSQL,
    BillingStaff TEXT COLLATE TSQL,
    ReceivableStaff TEXT COLLATE TSQL,
    Collateral TEXT COLLATE TSQL,
    Terms TEXT COLLATE TSQL,
    CoMakerName1 TEXT COLLATE TSQL, CoMakerAddress1 TEXT COLLATE TSQL, CoMakerTel1 TEXT COLLATE TSQL,
    CoMakerName2 TEXT COLLATE TSQL, CoMakerAddress2 TEXT COLLATE TSQL, CoMakerTel2 TEXT COLLATE TSQL,
    MakerCode TEXT COLLATE TSQL,
    CoMakerCode TEXT COLLATE TSQL,
    CoMaker3 TEXT COLLATE TSQL,
    CoMaker4 TEXT COLLATE TSQL,
    CoMaker5 TEXT COLLATE TSQL,
    Additional1 TEXT COLLATE TSQL, Additional2 TEXT COLLATE TSQL, Additional3 TEXT COLLATE TSQL,
    Additional4 TEXT COLLATE TSQL, Additional5 TEXT COLLATE TSQL, Additional6 TEXT COLLATE TSQL,
    AdditionalValue1 TEXT COLLATE TSQL, AdditionalValue2 TEXT COLLATE TSQL, AdditionalValue3 TEXT COLLATE TSQL,
    AdditionalValue4 TEXT COLLATE TSQL, AdditionalValue5 TEXT COLLATE TSQL, AdditionalValue6 TEXT COLLATE TSQL,
    TCT INTEGER, RCM INTEGER, CHM INTEGER, PostDated INTEGER, Others INTEGER
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaCoMaker (
    code TEXT COLLATE TSQL PRIMARY KEY,
    LastName TEXT COLLATE TSQL,
    FirstName TEXT COLLATE TSQL,
    MiddleName TEXT COLLATE TSQL,
    Barangay TEXT COLLATE TSQL,
    ZipCode TEXT COLLATE TSQL,
    TelNo TEXT COLLATE TSQL,
    Relationship TEXT COLLATE TSQL,
    EmployerName TEXT COLLATE TSQL,
    EmployerAddress TEXT COLLATE TSQL,
    EmployerTelNo TEXT COLLATE TSQL,
    Remarks TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaCoMaker_Name ON Billing__tbZevaCoMaker (LastName);
CREATE INDEX IF NOT EXISTS Billing__tbZevaPromisory_CoMaker ON Billing__tbZevaPromisory (CoMakerCode);
CREATE INDEX IF NOT EXISTS Billing__tbZevaCoMaker_FullName ON Billing__tbZevaCoMaker (LastName, FirstName, MiddleName, code);

-- One notice per visit and kind (1 to 5).
CREATE TABLE IF NOT EXISTS Billing__tbZevaNotice (
    IDNum TEXT COLLATE TSQL NOT NULL,
    Kind TEXT COLLATE TSQL NOT NULL,
    Address1 TEXT COLLATE TSQL,
    Address2 TEXT COLLATE TSQL,
    PayeeName TEXT COLLATE TSQL,
    DueDate DATETIME COLLATE TSQLDATE,
    NoticeDate DATETIME COLLATE TSQLDATE,
    AmountDue MONEY,
    AsOfDate DATETIME COLLATE TSQLDATE,
    Settlement TEXT COLLATE TSQL,
    Interest MONEY,
    TotalAmount MONEY,
    TotalAsOfDate DATETIME COLLATE TSQLDATE,
    InterestStartDate DATETIME COLLATE TSQLDATE,
    InterestEndDate DATETIME COLLATE TSQLDATE,
    Doctor1 TEXT COLLATE TSQL, Doctor2 TEXT COLLATE TSQL, Doctor3 TEXT COLLATE TSQL,
    Doctor4 TEXT COLLATE TSQL, Doctor5 TEXT COLLATE TSQL,
    DoctorFee1 MONEY, DoctorFee2 MONEY, DoctorFee3 MONEY, DoctorFee4 MONEY, DoctorFee5 MONEY,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE,
    PRIMARY KEY (IDNum, Kind)
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaReminderDate (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    FirstReminderDate DATETIME COLLATE TSQLDATE,
    SecondReminderdate DATETIME COLLATE TSQLDATE
);

CREATE TABLE IF NOT EXISTS Billing__tbBillRefundVoucher (
    VoucherNum TEXT COLLATE TSQL PRIMARY KEY,
    IDNum TEXT COLLATE TSQL NOT NULL,
    HospNum TEXT COLLATE TSQL,
    RefundAmount MONEY,
    -- 'A' to 'H'.
    RefundType TEXT COLLATE TSQL,
    DoctorCode TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    WithholdingTax MONEY,
    Recipient TEXT COLLATE TSQL,
    Relationship TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__tbBillRefundVoucher_IDNum ON Billing__tbBillRefundVoucher (IDNum);
-- The refund report: an account's vouchers, or every voucher, over a period.
CREATE INDEX IF NOT EXISTS Billing__tbBillRefundVoucher_Account ON Billing__tbBillRefundVoucher (AccountNum, TransDate);
CREATE INDEX IF NOT EXISTS Billing__tbBillRefundVoucher_TransDate ON Billing__tbBillRefundVoucher (TransDate);

CREATE TABLE IF NOT EXISTS Billing__tbZevaLateChargesLog (
    IDNum TEXT COLLATE TSQL NOT NULL,
    EmployeeID TEXT COLLATE TSQL,
    Action TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaLateChargesLog_IDNum ON Billing__tbZevaLateChargesLog (IDNum);

-- One row per visit and footer line (1 to 10).
CREATE TABLE IF NOT EXISTS Billing__tbZevaSOAFooter (
    IDNum TEXT COLLATE TSQL NOT NULL,
    LineNo INTEGER NOT NULL,
    Footer TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL,
    UserName TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE,
    PRIMARY KEY (IDNum, LineNo)
);

-- Collection head, signatories and collectors (one row).
CREATE TABLE IF NOT EXISTS Billing__tbZevaInfo (
    CollectionHead TEXT COLLATE TSQL,
    Title TEXT COLLATE TSQL,
    HeadName TEXT COLLATE TSQL,
    Firstcollector TEXT COLLATE TSQL,
    SecondCollector TEXT COLLATE TSQL,
    ThirdCollector TEXT COLLATE TSQL,
    FourthCollector TEXT COLLATE TSQL,
    FifthCollector TEXT COLLATE TSQL
);
INSERT INTO Billing__tbZevaInfo (CollectionHead, Title, HeadName)
    SELECT '', '', '' WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZevaInfo);

CREATE TABLE IF NOT EXISTS Billing__tbBillHospitalOfficials (
    Owner TEXT COLLATE TSQL,
    OIC TEXT COLLATE TSQL,
    Accountant TEXT COLLATE TSQL,
    ARHead TEXT COLLATE TSQL,
    Attorney TEXT COLLATE TSQL
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaZoning (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    Zone TEXT COLLATE TSQL,
    DischargeDate DATETIME COLLATE TSQLDATE,
    HospitalBill MONEY,
    MedicalFee MONEY
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaDepartment (
    code TEXT COLLATE TSQL PRIMARY KEY,
    Description TEXT COLLATE TSQL
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaEmployeeAccount (
    AccountNum TEXT COLLATE TSQL PRIMARY KEY,
    DepartmentCode TEXT COLLATE TSQL
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaPostedSummaryLog (
    ReportDate DATETIME COLLATE TSQLDATE NOT NULL,
    AccountNum TEXT COLLATE TSQL NOT NULL DEFAULT '',
    SendDate DATETIME COLLATE TSQLDATE,
    Total MONEY,
    AgeCurrent MONEY,
    Age30Day MONEY,
    Age60Day MONEY,
    Age90Day MONEY,
    Age120Day MONEY,
    UserID TEXT COLLATE TSQL,
    UserName TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE,
    PRIMARY KEY (ReportDate, AccountNum)
);

-- The credit-and-collection figures per company account uploaded for the
-- quality-objective report: balance at the month's start, receivables and
-- collections of the month (collections negative, as posted).
CREATE TABLE IF NOT EXISTS Billing__tbZevaCreditAndCollectionReportForQMS (
    ReportMonth DATETIME COLLATE TSQLDATE NOT NULL,
    AccountNum TEXT COLLATE TSQL NOT NULL,
    AccountName TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    BeginningBalance MONEY,
    AR MONEY,
    Collection MONEY,
    PRIMARY KEY (ReportMonth, AccountNum)
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaSummaryOfAccounts_Remarks (
    ReportDate DATETIME COLLATE TSQLDATE PRIMARY KEY,
    Remarks TEXT COLLATE TSQL
);

-- ---------------------------------------------------------------- loyalty
CREATE TABLE IF NOT EXISTS Billing__CardTransaction (
    CardNumber TEXT COLLATE TSQL NOT NULL,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    Points MONEY,
    Amount MONEY,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__CardTransaction_Card ON Billing__CardTransaction (CardNumber);
-- A visit's redemptions go with its lines when they move (consolidation).
CREATE INDEX IF NOT EXISTS Billing__CardTransaction_IDNum ON Billing__CardTransaction (IDNum);

CREATE TABLE IF NOT EXISTS Billing__DoctorsLoyaltyTrans (
    DoctorID TEXT COLLATE TSQL NOT NULL,
    IDNum TEXT COLLATE TSQL,
    PatientType TEXT COLLATE TSQL,
    HospitalPoints MONEY,
    Amount MONEY,
    TransDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__DoctorsLoyaltyTrans_Doctor ON Billing__DoctorsLoyaltyTrans (DoctorID);
CREATE INDEX IF NOT EXISTS Billing__DoctorsLoyaltyTrans_IDNum ON Billing__DoctorsLoyaltyTrans (IDNum);

-- ---------------------------------------------------------------- doctors' fees
CREATE TABLE IF NOT EXISTS Billing__tbbillPostedDisbHeader (
    DocNumber TEXT COLLATE TSQL PRIMARY KEY,
    FromDate DATETIME COLLATE TSQLDATE,
    ToDate DATETIME COLLATE TSQLDATE,
    DoctorID TEXT COLLATE TSQL,
    CopyCode TEXT COLLATE TSQL,
    PatientCode TEXT COLLATE TSQL,
    TypeCode TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE,
    RemittanceDate DATETIME COLLATE TSQLDATE
);

CREATE TABLE IF NOT EXISTS Billing__tbbillPostedDisbDetail (
    DocNumber TEXT COLLATE TSQL NOT NULL,
    LineTable TEXT COLLATE TSQL,
    LineID INTEGER,
    DoctorID TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    Amount MONEY,
    WithholdingTax MONEY,
    NetAmount MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbbillPostedDisbDetail_Doc ON Billing__tbbillPostedDisbDetail (DocNumber);

CREATE TABLE IF NOT EXISTS Billing__tbZevaRemittanceLog (
    Transdate DATETIME COLLATE TSQLDATE,
    DocNum TEXT COLLATE TSQL,
    RemittanceDate TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaDoctorsPostingKey (
    FromDate DATETIME COLLATE TSQLDATE NOT NULL,
    ToDate DATETIME COLLATE TSQLDATE NOT NULL,
    UserId TEXT COLLATE TSQL,
    TypeCode TEXT COLLATE TSQL NOT NULL,
    PatientCode TEXT COLLATE TSQL NOT NULL,
    DatePosted DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaDoctorsPostingKey_Key
    ON Billing__tbZevaDoctorsPostingKey (FromDate, ToDate, TypeCode, PatientCode);

CREATE TABLE IF NOT EXISTS Billing__tbZevaMedicalFeeCollection (
    ControlNo TEXT COLLATE TSQL PRIMARY KEY,
    UserId TEXT COLLATE TSQL,
    StartDate DATETIME COLLATE TSQLDATE,
    EndDate DATETIME COLLATE TSQLDATE,
    DocCategory TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);

-- One row per referral document (DocNum: digits, no leading zeros); the
-- period is stored as dates, so the posted-period check never depends on a
-- workstation's date format.
CREATE TABLE IF NOT EXISTS Billing__tbDoctorsReferralHeader (
    DocNum TEXT COLLATE TSQL,
    EmployeeID TEXT COLLATE TSQL,
    StartDate DATETIME COLLATE TSQLDATE,
    EndDate DATETIME COLLATE TSQLDATE,
    TimeStamp DATETIME COLLATE TSQLDATE,
    -- 'P' posted, 'C' revoked.
    Status TEXT COLLATE TSQL
);

CREATE TABLE IF NOT EXISTS Billing__TbDoctorsReferral (
    DocNum TEXT COLLATE TSQL NOT NULL,
    DoctorID TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Amount MONEY,
    Discount MONEY,
    TransDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__TbDoctorsReferral_Doc ON Billing__TbDoctorsReferral (DocNum);

CREATE TABLE IF NOT EXISTS Billing__tbZevaCommission (
    CommissionNum TEXT COLLATE TSQL NOT NULL,
    StartDate DATETIME COLLATE TSQLDATE,
    EndingDate DATETIME COLLATE TSQLDATE,
    RunDate DATETIME COLLATE TSQLDATE,
    RevenueID TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    Amount MONEY,
    Commission MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaCommission_Num ON Billing__tbZevaCommission (CommissionNum);
-- The exam lines a commission-paid run paid, each once: a visit's later
-- exams of the code still earn theirs. Runs recorded before this table have
-- no rows here and keep their whole visits paid.
CREATE TABLE IF NOT EXISTS Billing__tbZevaCommissionLine (
    CommissionNum TEXT COLLATE TSQL NOT NULL,
    LineTable TEXT COLLATE TSQL NOT NULL,
    LineID INTEGER NOT NULL,
    IDNum TEXT COLLATE TSQL,
    PRIMARY KEY (LineTable, LineID)
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaCommissionLine_Num ON Billing__tbZevaCommissionLine (CommissionNum);

CREATE TABLE IF NOT EXISTS Billing__tbZevaExamCommission (
    CommissionNum TEXT COLLATE TSQL PRIMARY KEY,
    StartDate DATETIME COLLATE TSQLDATE,
    EndingDate DATETIME COLLATE TSQLDATE,
    Rundate DATETIME COLLATE TSQLDATE,
    runtime TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL
);

-- Fully paid admissions of a commission run, one row per admission and
-- user: each user's run keeps and clears only its own rows.
CREATE TABLE IF NOT EXISTS Billing__tbZevaReceivableVelmor (
    IDNum TEXT COLLATE TSQL,
    EmployeeID TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaReceivableVelmor_User ON Billing__tbZevaReceivableVelmor (EmployeeID, IDNum);

-- ER / OB share statements.
CREATE TABLE IF NOT EXISTS Billing__tbZevaShareStatement (
    ShareType TEXT COLLATE TSQL NOT NULL,
    ShareNum TEXT COLLATE TSQL NOT NULL,
    StatementDate DATETIME COLLATE TSQLDATE,
    AccountNum TEXT COLLATE TSQL,
    BeginDate DATETIME COLLATE TSQLDATE,
    EndDate DATETIME COLLATE TSQLDATE,
    Sender TEXT COLLATE TSQL,
    PRIMARY KEY (ShareType, ShareNum)
);

-- ---------------------------------------------------------------- rentals
CREATE TABLE IF NOT EXISTS Billing__tbCashassessment (
    LineID INTEGER PRIMARY KEY,
    Refnum TEXT COLLATE TSQL NOT NULL,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    Name TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL NOT NULL,
    PeriodDate DATETIME COLLATE TSQLDATE,
    Amount MONEY,
    Quantity MONEY,
    ORNumber TEXT COLLATE TSQL,
    -- '1' allocated, 'R' revoked.
    RecordStatus TEXT COLLATE TSQL,
    isPartial INTEGER,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__tbCashassessment_Ref ON Billing__tbCashassessment (Refnum, RevenueID);
CREATE INDEX IF NOT EXISTS Billing__tbCashassessment_Period ON Billing__tbCashassessment (PeriodDate);
CREATE INDEX IF NOT EXISTS Billing__tbCashassessment_Occupant ON Billing__tbCashassessment (HospNum, PeriodDate);

CREATE TABLE IF NOT EXISTS Billing__tbBillRentalAssessLog (
    ReportDate DATETIME COLLATE TSQLDATE,
    UserId TEXT COLLATE TSQL,
    AssessDate DATETIME COLLATE TSQLDATE
);
-- The batch assessment looks for an earlier one of the same month.
CREATE INDEX IF NOT EXISTS Billing__tbBillRentalAssessLog_ReportDate ON Billing__tbBillRentalAssessLog (ReportDate);

-- ---------------------------------------------------------------- logs of the data-access classes
CREATE TABLE IF NOT EXISTS Billing__tbbillautoroomlog (
    lastlog DATETIME COLLATE TSQLDATE
);
CREATE TABLE IF NOT EXISTS Billing__tbzevaautoreceivablelog (
    lastlog DATETIME COLLATE TSQLDATE
);
CREATE TABLE IF NOT EXISTS Billing__tbbillinpatienttotalbill (
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    RoomID TEXT COLLATE TSQL,
    AttendingDoctor TEXT COLLATE TSQL,
    Creditline MONEY,
    Balance MONEY,
    AccountNum TEXT COLLATE TSQL,
    TotalDeposit MONEY,
    TotalPayment MONEY,
    Station TEXT COLLATE TSQL,
    CreditMemoAndDeposit MONEY,
    Remarks TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL
);

-- Vendor table of the doctor window (named without a database).
CREATE TABLE IF NOT EXISTS Billing__VEND (
    VendorID TEXT COLLATE TSQL PRIMARY KEY,
    VendorName TEXT COLLATE TSQL,
    Address TEXT COLLATE TSQL,
    TIN TEXT COLLATE TSQL
);

-- ---------------------------------------------------------------- working tables keyed by the user
-- The filling procedure deletes the user's rows (EmployeeID) first; readers filter on it.
CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkSOA (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    IDNum TEXT COLLATE TSQL NOT NULL,
    Complete TEXT COLLATE TSQL,
    ExecutivePlan TEXT COLLATE TSQL,
    Variant TEXT COLLATE TSQL,
    RowNo INTEGER,
    Section TEXT COLLATE TSQL,
    MedicareType TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    DoctorName TEXT COLLATE TSQL,
    BillPart TEXT COLLATE TSQL,
    DrCr TEXT COLLATE TSQL,
    LGRP TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE,
    Amount MONEY,
    Discount MONEY,
    PHIC MONEY,
    HMO MONEY,
    HMO2 MONEY,
    Excess MONEY,
    Payment MONEY,
    Balance MONEY,
    -- Payers' rows (Section 'S'): the account, its name and its two shares.
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    HospBill MONEY,
    ProfFee MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkSOA_User ON Billing__tbZevaWorkSOA (EmployeeID, IDNum);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkBatchPayment (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    InvoiceNumber TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL NOT NULL,
    PatientType TEXT COLLATE TSQL,
    PxName TEXT COLLATE TSQL,
    HospFee MONEY,
    MedFee MONEY,
    FP MONEY,
    FD MONEY,
    ProfTax MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkBatchPayment_User ON Billing__tbZevaWorkBatchPayment (EmployeeID, IDNum);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkBatchDoctor (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    IDNum TEXT COLLATE TSQL NOT NULL,
    ItemID TEXT COLLATE TSQL NOT NULL,
    DoctorName TEXT COLLATE TSQL,
    MedFee MONEY,
    FP MONEY,
    FD MONEY,
    DiscPer MONEY,
    WTPer MONEY,
    ProfTax MONEY,
    NetAmount INTEGER
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkBatchDoctor_User ON Billing__tbZevaWorkBatchDoctor (EmployeeID, IDNum);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkUnpaidBills (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    AccountNum TEXT COLLATE TSQL,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL NOT NULL,
    PxName TEXT COLLATE TSQL,
    DcrDate DATETIME COLLATE TSQLDATE,
    Amount MONEY,
    Include TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkUnpaidBills_User ON Billing__tbZevaWorkUnpaidBills (EmployeeID);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkSalaryDeduction (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    IDNum TEXT COLLATE TSQL NOT NULL,
    HospNum TEXT COLLATE TSQL,
    PxName TEXT COLLATE TSQL,
    Employee TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    PeriodDate DATETIME COLLATE TSQLDATE,
    HB MONEY,
    MD MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkSalaryDeduction_User ON Billing__tbZevaWorkSalaryDeduction (EmployeeID);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkProfDeduction (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    IDNum TEXT COLLATE TSQL NOT NULL,
    ItemID TEXT COLLATE TSQL NOT NULL,
    DoctorName TEXT COLLATE TSQL,
    MD MONEY,
    Deduction MONEY,
    PRIMARY KEY (EmployeeID, IDNum, ItemID)
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkReceivableSchedule (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY,
    Amount13 MONEY, Amount14 MONEY, Amount15 MONEY, Amount16 MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkReceivableSchedule_User ON Billing__tbZevaWorkReceivableSchedule (EmployeeID);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkDischargeProofList (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY,
    Amount13 MONEY, Amount14 MONEY, Amount15 MONEY, Amount16 MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkDischargeProofList_User ON Billing__tbZevaWorkDischargeProofList (EmployeeID);

-- The comparative credit and collection report's rows, per user.
CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkCreditCollection (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    PeriodStart DATETIME COLLATE TSQLDATE,
    PeriodEnd DATETIME COLLATE TSQLDATE,
    PriorStart DATETIME COLLATE TSQLDATE,
    PriorEnd DATETIME COLLATE TSQLDATE,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    Classification TEXT COLLATE TSQL,
    Credit MONEY, Collection MONEY, PriorCredit MONEY, PriorCollection MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkCreditCollection_User ON Billing__tbZevaWorkCreditCollection (EmployeeID);

-- The fiscal aging breakdown's rows (one per open receivable visit), per user.
CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkARSummary (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    ReportDate DATETIME COLLATE TSQLDATE,
    CutOff INTEGER,
    IDNum TEXT COLLATE TSQL,
    HospNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    PatientType TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    Classification TEXT COLLATE TSQL,
    DcrDate DATETIME COLLATE TSQLDATE,
    YearNo INTEGER,
    Year0 MONEY, Year1 MONEY, Year2 MONEY, Year3 MONEY, Year4 MONEY, Balance MONEY,
    Label0 TEXT COLLATE TSQL, Label1 TEXT COLLATE TSQL, Label2 TEXT COLLATE TSQL,
    Label3 TEXT COLLATE TSQL, Label4 TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkARSummary_User ON Billing__tbZevaWorkARSummary (EmployeeID);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkSummaryBalance (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY,
    Amount13 MONEY, Amount14 MONEY, Amount15 MONEY, Amount16 MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkSummaryBalance_User ON Billing__tbZevaWorkSummaryBalance (EmployeeID);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkOPDServices (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY,
    Amount13 MONEY, Amount14 MONEY, Amount15 MONEY, Amount16 MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkOPDServices_User ON Billing__tbZevaWorkOPDServices (EmployeeID);

CREATE TABLE IF NOT EXISTS Billing__tbZevaDischargesSummary (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY,
    Amount13 MONEY, Amount14 MONEY, Amount15 MONEY, Amount16 MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaDischargesSummary_User ON Billing__tbZevaDischargesSummary (EmployeeID);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkReceivableDischarges (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY,
    Amount13 MONEY, Amount14 MONEY, Amount15 MONEY, Amount16 MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkReceivableDischarges_User ON Billing__tbZevaWorkReceivableDischarges (EmployeeID);

CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkSOALines (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    SOALineNumber INTEGER,
    SOALine TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkSOALines_User ON Billing__tbZevaWorkSOALines (EmployeeID);

-- Filled by sp_Zeva_RepUnpaidBills for the user who prints the company
-- statement of unpaid bills: one row per receivable visit with a balance.
CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkCompanyUnpaidBills (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    RowNo INTEGER,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    HospitalBill MONEY,
    ProfFee MONEY,
    Medicare MONEY,
    Payment MONEY,
    Balance MONEY
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaWorkCompanyUnpaidBills_User ON Billing__tbZevaWorkCompanyUnpaidBills (EmployeeID);

-- ---------------------------------------------------------------- shared report data (not keyed by user)

-- Filled by sp_Zeva_RepConsolidatedPatientsAR: one row per receivable
-- account of the patient; Bucket = aging class 0-5 of DcrDate; Amount1
-- HospitalBill, Amount2 ProfFee, Amount3 Medicare, Amount4 TotalPayment,
-- Amount5 Balance (figures of the visit's lines).
CREATE TABLE IF NOT EXISTS Billing__tbZevaRepConsolidatedAR (
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    DoctorName TEXT COLLATE TSQL,
    BankAccount TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaRepUnpaidBills (
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    DoctorName TEXT COLLATE TSQL,
    BankAccount TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaRepBankRemittance (
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    DoctorName TEXT COLLATE TSQL,
    BankAccount TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaRepAging (
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    DoctorName TEXT COLLATE TSQL,
    BankAccount TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY
);

CREATE TABLE IF NOT EXISTS Billing__tbZevaRepCreditCollection (
    RowNo INTEGER,
    ReportDate DATETIME COLLATE TSQLDATE,
    HospNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    Class TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    DoctorName TEXT COLLATE TSQL,
    BankAccount TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    DcrDate DATETIME COLLATE TSQLDATE,
    TransDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    Bucket INTEGER,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY,
    Amount5 MONEY, Amount6 MONEY, Amount7 MONEY, Amount8 MONEY,
    Amount9 MONEY, Amount10 MONEY, Amount11 MONEY, Amount12 MONEY
);

-- ---------------------------------------------------------------- department requests
-- Requests of the departments for a visit (orders not yet posted to the
-- ledger); Status 'P' pending, 'D' done, 'C' cancelled.
CREATE TABLE IF NOT EXISTS Billing__tbBillDepartmentRequest (
    RequestNum TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL NOT NULL,
    HospNum TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Quantity MONEY,
    Amount MONEY,
    RequestDate DATETIME COLLATE TSQLDATE,
    Status TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS Billing__tbBillDepartmentRequest_IDNum ON Billing__tbBillDepartmentRequest (IDNum, Status);

-- Promissory notes: the save draws the next PN number from this index.
CREATE INDEX IF NOT EXISTS Billing__tbZevaPromisory_PnNumber ON Billing__tbZevaPromisory (PnNumber);
-- ---------------------------------------------------------------- interest on unpaid bills
-- One row per user: the date the user's staged unpaid bills
-- (tbZevaWorkUnpaidBills) were taken; their interest counts up to that day,
-- so the list, its print and the posting agree.
CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkUnpaidBillsRun (
    EmployeeID TEXT COLLATE TSQL PRIMARY KEY,
    AccountNum TEXT COLLATE TSQL,
    AsOfDate DATETIME COLLATE TSQLDATE
);
-- One row per interest charge: the days it covered, up to the staging day
-- of its run. The next run counts from there, whatever posting date the
-- clerk gave the line (an earlier one must not bring the same days back).
CREATE TABLE IF NOT EXISTS Billing__tbZevaInterestCharged (
    IDNum TEXT COLLATE TSQL NOT NULL,
    RefNum TEXT COLLATE TSQL NOT NULL,
    ChargedFrom DATETIME COLLATE TSQLDATE,
    ChargedThrough DATETIME COLLATE TSQLDATE NOT NULL,
    Rate MONEY,
    Base MONEY,
    Interest MONEY,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE,
    PRIMARY KEY (IDNum, RefNum)
);
-- ---------------------------------------------------------------- invoicing
-- The patients a statement may bill are found by every account of a
-- visit's split, primary and secondary.
CREATE INDEX IF NOT EXISTS Billing__tbZevaMultipleCompanyMaster_Primary ON Billing__tbZevaMultipleCompanyMaster (PrimaryAccount);
CREATE INDEX IF NOT EXISTS Billing__tbZevaMultipleCompanyMaster_Account1 ON Billing__tbZevaMultipleCompanyMaster (Account1);
CREATE INDEX IF NOT EXISTS Billing__tbZevaMultipleCompanyMaster_Account2 ON Billing__tbZevaMultipleCompanyMaster (Account2);
CREATE INDEX IF NOT EXISTS Billing__tbZevaMultipleCompanyMaster_Account3 ON Billing__tbZevaMultipleCompanyMaster (Account3);
CREATE INDEX IF NOT EXISTS Billing__tbZevaMultipleCompanyMaster_Account4 ON Billing__tbZevaMultipleCompanyMaster (Account4);
CREATE INDEX IF NOT EXISTS Billing__tbZevaMultipleCompanyMaster_Account5 ON Billing__tbZevaMultipleCompanyMaster (Account5);
-- ---------------------------------------------------------------- doctors' fee disbursement
-- How the cashier was paid on a receipt, for the card and check
-- disbursement lists: 'CA' cash, 'CH' check, 'CD' card. A receipt without a
-- row is a check when it carries a check number, else cash.
CREATE TABLE IF NOT EXISTS Billing__tbCashORTender (
    RefNum TEXT COLLATE TSQL PRIMARY KEY,
    TenderType TEXT COLLATE TSQL NOT NULL,
    -- The check's date, or the day the card was charged.
    TenderDate DATETIME COLLATE TSQLDATE,
    ClearingDays INTEGER,
    -- What the bank keeps, in percent of the amount paid through it.
    ChargePercent MONEY,
    Remarks TEXT COLLATE TSQL
);
-- Posted disbursements by the ledger line they disbursed (unposting).
CREATE INDEX IF NOT EXISTS Billing__tbbillPostedDisbDetail_Line
    ON Billing__tbbillPostedDisbDetail (LineTable, LineID);
-- ---------------------------------------------------------------- referral discounts, share statements
CREATE INDEX IF NOT EXISTS Billing__tbDoctorsReferralHeader_Doc ON Billing__tbDoctorsReferralHeader (DocNum);
CREATE INDEX IF NOT EXISTS Billing__tbDoctorsReferralHeader_Period
    ON Billing__tbDoctorsReferralHeader (Status, StartDate);
-- The lines a share statement numbered, read back by its print.
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybill_ShareNum ON Billing__tbbilldailybill (ShareNum);
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyout_ShareNum ON Billing__tbbillopdailyout (ShareNum);
CREATE INDEX IF NOT EXISTS Billing__tbZevaShareStatement_Account ON Billing__tbZevaShareStatement (ShareType, AccountNum);
-- ---------------------------------------------------------------- fee-collection runs
-- The last control number a fee-collection run drew (numbers, so run 10
-- follows run 9); the save advances it inside its own write.
CREATE TABLE IF NOT EXISTS Billing__tbZevaMedicalFeeCollectionNum (
    LastControlNo INTEGER
);
INSERT INTO Billing__tbZevaMedicalFeeCollectionNum (LastControlNo)
    SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZevaMedicalFeeCollectionNum);

-- ---------------------------------------------------------------- receivable reports
-- The summary of accounts' payment cut-off: one row per company account and
-- user, filled by sp_ZEVA_SummaryOfAccounts_Balance_DumpTable.
CREATE TABLE IF NOT EXISTS Billing__tbZevaWorkSummaryOfAccounts (
    EmployeeID TEXT COLLATE TSQL NOT NULL,
    AccountNum TEXT COLLATE TSQL NOT NULL,
    Company TEXT COLLATE TSQL,
    ReportDate DATETIME COLLATE TSQLDATE,
    BeginningBalance MONEY,
    Payments MONEY,
    Balance MONEY,
    PRIMARY KEY (EmployeeID, AccountNum)
);
-- The transmittal reports list the statements of a period.
CREATE INDEX IF NOT EXISTS Billing__tbZevaInvoiceMaster_Date ON Billing__tbZevaInvoiceMaster (InvoiceDate);
-- ---------------------------------------------------------------- bank remittance
-- What the bank credits each doctor for the posted disbursements of the
-- period a user last prepared (one row per doctor and document), laid out by
-- the remittance templates. One table for every workstation, each user's
-- rows under their own code, so two users preparing at once never replace
-- or read each other's lines. Only working rows: it starts afresh with the
-- layout.
DROP TABLE IF EXISTS Billing__tbZevaBankRemittance;
CREATE TABLE IF NOT EXISTS Billing__tbZevaBankRemittance (
    UserID TEXT COLLATE TSQL NOT NULL,
    LineNo INTEGER NOT NULL,
    DocNumber TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    DoctorName TEXT COLLATE TSQL,
    NetAmount MONEY,
    Centavos INTEGER,
    PRIMARY KEY (UserID, LineNo)
);
-- Posted documents by their To date (remittance data, accounting reports).
CREATE INDEX IF NOT EXISTS Billing__tbbillPostedDisbHeader_To ON Billing__tbbillPostedDisbHeader (ToDate);

-- Special-procedure specifications by the day they were recorded (the period report).
CREATE INDEX IF NOT EXISTS Billing__tbZevaSpecialProcedure_TransDate ON Billing__tbZevaSpecialProcedure (TransDate);
-- Commission runs of a revenue by their period (the commission reports).
CREATE INDEX IF NOT EXISTS Billing__tbZevaCommission_Revenue ON Billing__tbZevaCommission (RevenueID, StartDate);
-- ---------------------------------------------------------------- transferred old transactions
-- The lines of settled visits moved out of the live ledger by the transfer
-- of old transactions, the closing transfers and purging; the same columns
-- as the line tables, kept whole, and still their visits': a visit's
-- figures as of any day sum them from the same index as the live lines.
CREATE TABLE IF NOT EXISTS Billing__tbbilldailybillOld (
    LineID INTEGER PRIMARY KEY,
    IDNum TEXT COLLATE TSQL NOT NULL,
    HospNum TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL NOT NULL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Quantity MONEY,
    Amount MONEY NOT NULL,
    DrCr TEXT COLLATE TSQL NOT NULL,
    LGRP TEXT COLLATE TSQL NOT NULL,
    ARCode TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    RoomID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE NOT NULL,
    UserID TEXT COLLATE TSQL,
    TransCode TEXT COLLATE TSQL,
    PostingGroup TEXT COLLATE TSQL,
    Remarks TEXT COLLATE TSQL,
    PackageCode TEXT COLLATE TSQL,
    DisbursementType TEXT COLLATE TSQL,
    DisbursementDate DATETIME COLLATE TSQLDATE,
    ORDate DATETIME COLLATE TSQLDATE,
    WithholdingTax MONEY,
    WithholdingRate MONEY,
    VatDivisor MONEY,
    DocPostingDate DATETIME COLLATE TSQLDATE,
    DocNumber TEXT COLLATE TSQL,
    CommissionNum TEXT COLLATE TSQL,
    ShareNum TEXT COLLATE TSQL,
    ConsolidatedFrom TEXT COLLATE TSQL,
    {LineFigures}
);
DROP INDEX IF EXISTS Billing__tbbilldailybillOld_IDNum;
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybillOld_VisitAmounts ON Billing__tbbilldailybillOld (IDNum, TransDate, NetAmount, DrCr, LGRP);
-- Period reports read the archive by posting date.
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybillOld_TransDate ON Billing__tbbilldailybillOld (TransDate);
-- A refund voucher's line is looked up by its number wherever it went.
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybillOld_RefNum ON Billing__tbbilldailybillOld (RefNum);
CREATE TABLE IF NOT EXISTS Billing__tbbillopdailyoutOld (
    LineID INTEGER PRIMARY KEY,
    IDNum TEXT COLLATE TSQL NOT NULL,
    HospNum TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    RevenueID TEXT COLLATE TSQL NOT NULL,
    ItemID TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Quantity MONEY,
    Amount MONEY NOT NULL,
    DrCr TEXT COLLATE TSQL NOT NULL,
    LGRP TEXT COLLATE TSQL NOT NULL,
    ARCode TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    RoomID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE NOT NULL,
    UserID TEXT COLLATE TSQL,
    TransCode TEXT COLLATE TSQL,
    PostingGroup TEXT COLLATE TSQL,
    Remarks TEXT COLLATE TSQL,
    PackageCode TEXT COLLATE TSQL,
    DisbursementType TEXT COLLATE TSQL,
    DisbursementDate DATETIME COLLATE TSQLDATE,
    ORDate DATETIME COLLATE TSQLDATE,
    WithholdingTax MONEY,
    WithholdingRate MONEY,
    VatDivisor MONEY,
    DocPostingDate DATETIME COLLATE TSQLDATE,
    DocNumber TEXT COLLATE TSQL,
    CommissionNum TEXT COLLATE TSQL,
    ShareNum TEXT COLLATE TSQL,
    ConsolidatedFrom TEXT COLLATE TSQL,
    {LineFigures}
);
DROP INDEX IF EXISTS Billing__tbbillopdailyoutOld_IDNum;
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyoutOld_VisitAmounts ON Billing__tbbillopdailyoutOld (IDNum, TransDate, NetAmount, DrCr, LGRP);
-- Period reports read the archive by posting date.
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyoutOld_TransDate ON Billing__tbbillopdailyoutOld (TransDate);
-- A refund voucher's line is looked up by its number wherever it went.
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyoutOld_RefNum ON Billing__tbbillopdailyoutOld (RefNum);
-- The windows read a visit's lines through these views (the doctor-payment
-- check, the lines a correction can take back, a doctor's revenue code):
-- its live lines and those housekeeping moved to the archive, which are
-- still its lines. Each half is searched through its own visit index.
-- Dropped first: a database made before keeps a view of the live lines.
DROP VIEW IF EXISTS Billing__BillingOthersSOA;
CREATE VIEW IF NOT EXISTS Billing__BillingOthersSOA AS
    SELECT LineID, RefNum, IDNum AS IDNUM, HospNum, RevenueID, ItemID, Description, Quantity,
           Amount, DrCr, LGRP AS Lgrp, AccountNum, TransDate, UserID, NetAmount, BillPart
    FROM Billing__tbbilldailybill
    UNION ALL
    SELECT LineID, RefNum, IDNum, HospNum, RevenueID, ItemID, Description, Quantity,
           Amount, DrCr, LGRP, AccountNum, TransDate, UserID, NetAmount, BillPart
    FROM Billing__tbbilldailybillOld;
DROP VIEW IF EXISTS Billing__OPBillingOthersSOA;
CREATE VIEW IF NOT EXISTS Billing__OPBillingOthersSOA AS
    SELECT LineID, RefNum, IDNum AS IDNUM, HospNum, RevenueID, ItemID, Description, Quantity,
           Amount, DrCr, LGRP AS Lgrp, AccountNum, TransDate, UserID, NetAmount, BillPart
    FROM Billing__tbbillopdailyout
    UNION ALL
    SELECT LineID, RefNum, IDNum, HospNum, RevenueID, ItemID, Description, Quantity,
           Amount, DrCr, LGRP, AccountNum, TransDate, UserID, NetAmount, BillPart
    FROM Billing__tbbillopdailyoutOld;
-- Collection documents of the procedure classes: one per admission and kind.
CREATE TABLE IF NOT EXISTS Billing__tbZevaAuctionLetter (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    PayeeName TEXT COLLATE TSQL,
    Address1 TEXT COLLATE TSQL,
    Address2 TEXT COLLATE TSQL,
    AuctionDate DATETIME COLLATE TSQLDATE,
    AuctionTime TEXT COLLATE TSQL,
    IssueDate DATETIME COLLATE TSQLDATE
);
CREATE TABLE IF NOT EXISTS Billing__tbZevaProNoteThirdNotice (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    Address1 TEXT COLLATE TSQL,
    Address2 TEXT COLLATE TSQL,
    Confinement TEXT COLLATE TSQL,
    Doctor1 TEXT COLLATE TSQL,
    Doctor2 TEXT COLLATE TSQL,
    Doctor3 TEXT COLLATE TSQL,
    Doctor4 TEXT COLLATE TSQL,
    Doctor5 TEXT COLLATE TSQL,
    DoctorFee1 MONEY,
    DoctorFee2 MONEY,
    DoctorFee3 MONEY,
    DoctorFee4 MONEY,
    DoctorFee5 MONEY,
    HospitalBill MONEY,
    HospitalBillAsOf DATETIME COLLATE TSQLDATE,
    Interest MONEY,
    InterestEndDate DATETIME COLLATE TSQLDATE,
    InterestStartDate DATETIME COLLATE TSQLDATE,
    TotalAccountDueAsOf DATETIME COLLATE TSQLDATE,
    NoticeDate TEXT COLLATE TSQL,
    FullName TEXT COLLATE TSQL
);
CREATE TABLE IF NOT EXISTS Billing__tbZevaProNoteSecondNotice (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    Address1 TEXT COLLATE TSQL,
    Address2 TEXT COLLATE TSQL,
    TotalOutstanding MONEY,
    AsOfDate TEXT COLLATE TSQL,
    Confinement TEXT COLLATE TSQL,
    DateRange TEXT COLLATE TSQL,
    DueDate TEXT COLLATE TSQL,
    Interest TEXT COLLATE TSQL,
    NoticeDate TEXT COLLATE TSQL,
    OutstandingAccount TEXT COLLATE TSQL,
    OutstandingAccountAsOf TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    PayeeName TEXT COLLATE TSQL,
    TotalOutstandingAccount TEXT COLLATE TSQL,
    TotalOutstandingAccountAsOf TEXT COLLATE TSQL
);
CREATE TABLE IF NOT EXISTS Billing__tbZevaProNoteFirstNotice (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    Address1 TEXT COLLATE TSQL,
    Address2 TEXT COLLATE TSQL,
    Amount MONEY,
    Confinement TEXT COLLATE TSQL,
    DueDate TEXT COLLATE TSQL,
    NoticeDate TEXT COLLATE TSQL,
    PatientName TEXT COLLATE TSQL,
    PayeeName TEXT COLLATE TSQL,
    Settlement TEXT COLLATE TSQL
);
CREATE TABLE IF NOT EXISTS Billing__tbZevaDemandLetter (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    PayeeName TEXT COLLATE TSQL,
    Address1 TEXT COLLATE TSQL,
    Address2 TEXT COLLATE TSQL,
    IssueDate DATETIME COLLATE TSQLDATE
);
CREATE TABLE IF NOT EXISTS Billing__tbZevaAbscondedLetter (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    PayeeName TEXT COLLATE TSQL,
    Address1 TEXT COLLATE TSQL,
    Address2 TEXT COLLATE TSQL,
    IssueDate DATETIME COLLATE TSQLDATE,
    PayWithin INTEGER
);
CREATE TABLE IF NOT EXISTS Billing__tbZevaPromissoryNoteRecord (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    AR TEXT COLLATE TSQL,
    Admitting TEXT COLLATE TSQL,
    Amount MONEY,
    ApprovedBy TEXT COLLATE TSQL,
    Billing TEXT COLLATE TSQL,
    Collateral TEXT COLLATE TSQL,
    CoMaker TEXT COLLATE TSQL,
    CoMakerAddress1 TEXT COLLATE TSQL,
    CoMakerAddress2 TEXT COLLATE TSQL,
    CoMakerTelNum TEXT COLLATE TSQL,
    Doctor1 TEXT COLLATE TSQL,
    Doctor2 TEXT COLLATE TSQL,
    Doctor3 TEXT COLLATE TSQL,
    Doctor4 TEXT COLLATE TSQL,
    Doctor5 TEXT COLLATE TSQL,
    Doctor6 TEXT COLLATE TSQL,
    Doctor7 TEXT COLLATE TSQL,
    Doctor8 TEXT COLLATE TSQL,
    DoctorFee1 TEXT COLLATE TSQL,
    DoctorFee2 TEXT COLLATE TSQL,
    DoctorFee3 TEXT COLLATE TSQL,
    DoctorFee4 TEXT COLLATE TSQL,
    DoctorFee5 TEXT COLLATE TSQL,
    DoctorFee6 TEXT COLLATE TSQL,
    DoctorFee7 TEXT COLLATE TSQL,
    DoctorFee8 TEXT COLLATE TSQL,
    DueDate DATETIME COLLATE TSQLDATE,
    HospitalBill MONEY,
    IssueDate DATETIME COLLATE TSQLDATE,
    Remarks TEXT COLLATE TSQL,
    ResponsibleParty TEXT COLLATE TSQL,
    RespAddress1 TEXT COLLATE TSQL,
    RespAddress2 TEXT COLLATE TSQL,
    RespTelNum TEXT COLLATE TSQL,
    TermOfPayment TEXT COLLATE TSQL,
    TotalBill MONEY
);
CREATE TABLE IF NOT EXISTS Billing__tbZevaChattel (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    Mortgagor TEXT COLLATE TSQL,
    Residence TEXT COLLATE TSQL,
    POAddress TEXT COLLATE TSQL,
    Make TEXT COLLATE TSQL,
    MotorNumber TEXT COLLATE TSQL,
    ChassisNumber TEXT COLLATE TSQL,
    PlateNumber TEXT COLLATE TSQL,
    Color TEXT COLLATE TSQL,
    DocumentNumber TEXT COLLATE TSQL,
    PageNumber TEXT COLLATE TSQL,
    BookNumber TEXT COLLATE TSQL,
    ResCertNumber TEXT COLLATE TSQL,
    ResCertIssuedIn TEXT COLLATE TSQL,
    ResCertIssuedOn DATETIME COLLATE TSQLDATE,
    Amount MONEY,
    ChattelDate DATETIME COLLATE TSQLDATE,
    Witness TEXT COLLATE TSQL
);
CREATE TABLE IF NOT EXISTS Billing__tbZevaMortgage (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    Mortgagor TEXT COLLATE TSQL,
    Address1 TEXT COLLATE TSQL,
    Address2 TEXT COLLATE TSQL,
    LandSite TEXT COLLATE TSQL,
    TaxNumber TEXT COLLATE TSQL,
    Amount MONEY,
    Period INTEGER,
    North TEXT COLLATE TSQL,
    South TEXT COLLATE TSQL,
    East TEXT COLLATE TSQL,
    West TEXT COLLATE TSQL,
    Kind TEXT COLLATE TSQL,
    Area TEXT COLLATE TSQL,
    MortgageDate DATETIME COLLATE TSQLDATE,
    CommTaxNum1 TEXT COLLATE TSQL,
    IssuedIn1 TEXT COLLATE TSQL,
    IssuedOn1 DATETIME COLLATE TSQLDATE,
    CommTaxNum2 TEXT COLLATE TSQL,
    IssuedIn2 TEXT COLLATE TSQL,
    IssuedOn2 DATETIME COLLATE TSQLDATE,
    Witness TEXT COLLATE TSQL,
    AckDate DATETIME COLLATE TSQLDATE,
    TitleNumber TEXT COLLATE TSQL,
    CaseNumber TEXT COLLATE TSQL,
    CADNumber TEXT COLLATE TSQL,
    Line1 TEXT COLLATE TSQL,
    Line2 TEXT COLLATE TSQL,
    Line3 TEXT COLLATE TSQL,
    Line4 TEXT COLLATE TSQL,
    Line5 TEXT COLLATE TSQL,
    Line6 TEXT COLLATE TSQL,
    Line7 TEXT COLLATE TSQL,
    Line8 TEXT COLLATE TSQL,
    Line9 TEXT COLLATE TSQL,
    Line10 TEXT COLLATE TSQL,
    Line11 TEXT COLLATE TSQL,
    Line12 TEXT COLLATE TSQL,
    Line13 TEXT COLLATE TSQL,
    Line14 TEXT COLLATE TSQL,
    Line15 TEXT COLLATE TSQL,
    LotNumber TEXT COLLATE TSQL,
    Line16 TEXT COLLATE TSQL
);
-- Endorsements: an invoice's admissions with the amount endorsed to the account.
CREATE TABLE IF NOT EXISTS Billing__tbZevaEndorsement (
    InvoiceNum TEXT COLLATE TSQL NOT NULL,
    PatientName TEXT COLLATE TSQL,
    IDNum TEXT COLLATE TSQL NOT NULL,
    AccountNum TEXT COLLATE TSQL NOT NULL,
    Amount MONEY,
    UserID TEXT COLLATE TSQL,
    EndorseDate DATETIME COLLATE TSQLDATE,
    DateRange TEXT COLLATE TSQL,
    PRIMARY KEY (InvoiceNum, IDNum, AccountNum)
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaEndorsement_IDNum ON Billing__tbZevaEndorsement (IDNum);
CREATE INDEX IF NOT EXISTS Billing__tbZevaEndorsement_Account ON Billing__tbZevaEndorsement (AccountNum, EndorseDate);
-- Receivable details: a visit's lines charged to an account, within the
-- confinement (Late 0) or after the discharge day (Late 1), or typed in.
CREATE TABLE IF NOT EXISTS Billing__tbZevaReceivableDetail (
    IDNum TEXT COLLATE TSQL NOT NULL,
    HospNum TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    RefNum TEXT COLLATE TSQL,
    Description TEXT COLLATE TSQL,
    Quantity MONEY,
    Amount MONEY,
    TransDate DATETIME COLLATE TSQLDATE,
    Late INTEGER
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaReceivableDetail_IDNum ON Billing__tbZevaReceivableDetail (IDNum, Late);
-- Whether an account's share of a visit is invoiced.
CREATE TABLE IF NOT EXISTS Billing__tbZevaInvoiceStatus (
    IDNum TEXT COLLATE TSQL NOT NULL,
    AccountNum TEXT COLLATE TSQL NOT NULL,
    Invoiced INTEGER,
    PRIMARY KEY (IDNum, AccountNum)
);
-- The departments that may charge a visit on cash basis.
CREATE TABLE IF NOT EXISTS Billing__tbBillCashBasis (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    OkeyLab INTEGER, OkeyXray INTEGER, OkeyUltra INTEGER, OkeyPT INTEGER, OkeyCT INTEGER, OkeyHS INTEGER,
    OkeyNU INTEGER, OkeyAU INTEGER, OkeyRTS INTEGER, OkeyPH INTEGER, OkeyCS INTEGER,
    Remark TEXT COLLATE TSQL
);
-- ---------------------------------------------------------------- doctors' commissions
-- The commission a referring doctor earns on an exam, as a fraction of the
-- exam's amount, by revenue code. A code without a row earns nothing.
CREATE TABLE IF NOT EXISTS Billing__tbZevaCommissionRate (
    RevenueID TEXT COLLATE TSQL PRIMARY KEY,
    Rate MONEY NOT NULL
);
INSERT INTO Billing__tbZevaCommissionRate (RevenueID, Rate)
    SELECT 'XR', 0.10 WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZevaCommissionRate WHERE RevenueID = 'XR');
INSERT INTO Billing__tbZevaCommissionRate (RevenueID, Rate)
    SELECT 'US', 0.10 WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZevaCommissionRate WHERE RevenueID = 'US');
INSERT INTO Billing__tbZevaCommissionRate (RevenueID, Rate)
    SELECT 'CT', 0.10 WHERE NOT EXISTS (SELECT 1 FROM Billing__tbZevaCommissionRate WHERE RevenueID = 'CT');
-- The lines an exam commission run tagged, by its number.
CREATE INDEX IF NOT EXISTS Billing__tbbilldailybill_Commission ON Billing__tbbilldailybill (CommissionNum);
CREATE INDEX IF NOT EXISTS Billing__tbbillopdailyout_Commission ON Billing__tbbillopdailyout (CommissionNum);
-- Commission paid: whether a visit's exams of a code were paid already.
CREATE INDEX IF NOT EXISTS Billing__tbZevaCommission_Visit ON Billing__tbZevaCommission (IDNum, RevenueID);
-- ---------------------------------------------------------------- line moves
-- Each line the one mover re-homed into the other kind's line table, with
-- its number before and after: a line's earlier number stays traceable, and
-- what a visit was posted after a move is told from what the move brought.
-- Tables: 'I' in-patient lines, 'O' out-patient lines.
CREATE TABLE IF NOT EXISTS Billing__tbZevaLineMove (
    MoveID INTEGER PRIMARY KEY,
    FromTable TEXT COLLATE TSQL NOT NULL,
    FromLineID INTEGER NOT NULL,
    FromIDNum TEXT COLLATE TSQL,
    ToTable TEXT COLLATE TSQL NOT NULL,
    ToLineID INTEGER NOT NULL,
    ToIDNum TEXT COLLATE TSQL,
    Operation TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Billing__tbZevaLineMove_To ON Billing__tbZevaLineMove (ToTable, ToLineID);
CREATE INDEX IF NOT EXISTS Billing__tbZevaLineMove_Visits ON Billing__tbZevaLineMove (ToIDNum, FromIDNum);
