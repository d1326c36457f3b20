-- Patient_Data: the admission office's patient master, visits and settings.
-- Table names follow <Database>__<object>; see docs/data-model.md.

-- The hospital's single settings row, read at start-up.
CREATE TABLE IF NOT EXISTS Patient_Data__tbHospitalInfo (
    Company TEXT COLLATE TSQL,
    Address1 TEXT COLLATE TSQL,
    Address2 TEXT COLLATE TSQL,
    TinNo TEXT COLLATE TSQL,
    ContactNo TEXT COLLATE TSQL,
    FinanceOfficer TEXT COLLATE TSQL,
    MTSServerName TEXT COLLATE TSQL,
    -- Argon2id hash (libsodium crypto_pwhash_str) of the user-settings password.
    ReceivablePassword TEXT COLLATE TSQL,
    QMSHCLimit MONEY,
    ClientName TEXT COLLATE TSQL,
    isChargeUnusedPackageItems INTEGER,
    isHMOItemized INTEGER,
    isHMOTabular INTEGER,
    isLoyaltyCard INTEGER,
    isSOAColumnar INTEGER,
    ActivatePHICPNF INTEGER,
    isAllowManual INTEGER,
    -- Argon2id hashes of the supervisor codes (upper-cased before hashing, as
    -- their boxes read them): package editing, the maintenance runs, the exam
    -- commission run. NULL: no code is set and the window says so.
    ModifyPackagePassword TEXT COLLATE TSQL,
    MaintenancePassword TEXT COLLATE TSQL,
    CommissionPassword TEXT COLLATE TSQL
);

-- Patient master file.
CREATE TABLE IF NOT EXISTS Patient_Data__tbMaster (
    HospNum TEXT COLLATE TSQL PRIMARY KEY,
    LastName TEXT COLLATE TSQL,
    FirstName TEXT COLLATE TSQL,
    MiddleName TEXT COLLATE TSQL,
    Sex TEXT COLLATE TSQL,
    BirthDate DATETIME COLLATE TSQLDATE,
    Age INTEGER,
    CivilStatus TEXT COLLATE TSQL,
    Housestreet TEXT COLLATE TSQL,
    Street TEXT COLLATE TSQL,
    Barangay TEXT COLLATE TSQL,
    Town TEXT COLLATE TSQL,
    Province TEXT COLLATE TSQL,
    ZipCode TEXT COLLATE TSQL,
    TelNo TEXT COLLATE TSQL,
    SSS TEXT COLLATE TSQL,
    Occupation TEXT COLLATE TSQL,
    Nationality TEXT COLLATE TSQL,
    Religion TEXT COLLATE TSQL,
    BarangayCaptain TEXT COLLATE TSQL,
    EmployeeNo TEXT COLLATE TSQL,
    Spouse TEXT COLLATE TSQL,
    SpouseAddress TEXT COLLATE TSQL,
    SpouseTelNo TEXT COLLATE TSQL,
    Father TEXT COLLATE TSQL,
    FatherAddress TEXT COLLATE TSQL,
    FatherTelNo TEXT COLLATE TSQL,
    Mother TEXT COLLATE TSQL,
    MotherAddress TEXT COLLATE TSQL,
    MotherTelNo TEXT COLLATE TSQL,
    Employer TEXT COLLATE TSQL,
    EmployerAddress TEXT COLLATE TSQL,
    EmployerTelNo TEXT COLLATE TSQL,
    Contact TEXT COLLATE TSQL,
    ContactAddress TEXT COLLATE TSQL,
    ContactTelNo TEXT COLLATE TSQL,
    ContactRelation TEXT COLLATE TSQL,
    -- 'B' = blocklisted.
    PatientStatus TEXT COLLATE TSQL,
    -- Linked patient number.
    SeqNum TEXT COLLATE TSQL,
    SeniorCitizenID TEXT COLLATE TSQL,
    AccountNum TEXT COLLATE TSQL,
    UserID TEXT COLLATE TSQL,
    TransDate DATETIME COLLATE TSQLDATE
);
-- Name searches read the hospital number from the index too.
CREATE INDEX IF NOT EXISTS Patient_Data__tbMaster_Name
    ON Patient_Data__tbMaster (LastName, FirstName, MiddleName, HospNum);
-- The master-patient search by first or middle name alone, by sex (in name
-- order), by birth year[.month[.day]] and by birth date; the blocklist by status.
CREATE INDEX IF NOT EXISTS Patient_Data__tbMaster_FirstName ON Patient_Data__tbMaster (FirstName);
CREATE INDEX IF NOT EXISTS Patient_Data__tbMaster_MiddleName ON Patient_Data__tbMaster (MiddleName);
CREATE INDEX IF NOT EXISTS Patient_Data__tbMaster_Sex
    ON Patient_Data__tbMaster (Sex, LastName, FirstName, MiddleName, HospNum);
CREATE INDEX IF NOT EXISTS Patient_Data__tbMaster_BirthDate ON Patient_Data__tbMaster (BirthDate);
CREATE INDEX IF NOT EXISTS Patient_Data__tbMaster_Age ON Patient_Data__tbMaster (Age);
CREATE INDEX IF NOT EXISTS Patient_Data__tbMaster_Status ON Patient_Data__tbMaster (PatientStatus);
-- The civil-status, nationality and religion values in use (their searches).
CREATE INDEX IF NOT EXISTS Patient_Data__tbMaster_CivilStatus ON Patient_Data__tbMaster (CivilStatus);
CREATE INDEX IF NOT EXISTS Patient_Data__tbMaster_Nationality ON Patient_Data__tbMaster (Nationality);
CREATE INDEX IF NOT EXISTS Patient_Data__tbMaster_Religion ON Patient_Data__tbMaster (Religion);

-- Second part of the master record.
CREATE TABLE IF NOT EXISTS Patient_Data__tbmaster2 (
    hospnum TEXT COLLATE TSQL PRIMARY KEY,
    Nationality TEXT COLLATE TSQL,
    Religion TEXT COLLATE TSQL,
    BarangayCaptain TEXT COLLATE TSQL,
    EmployerName TEXT COLLATE TSQL,
    EmployerAddress TEXT COLLATE TSQL,
    EmployerTelNo TEXT COLLATE TSQL,
    ContactName TEXT COLLATE TSQL,
    ContactAddress TEXT COLLATE TSQL,
    ContactTelNo TEXT COLLATE TSQL,
    ContactRelation TEXT COLLATE TSQL,
    SpouseName TEXT COLLATE TSQL,
    SpouseAddress TEXT COLLATE TSQL,
    SpouseTelNo TEXT COLLATE TSQL,
    FatherName TEXT COLLATE TSQL,
    FatherAddress TEXT COLLATE TSQL,
    FatherTelNo TEXT COLLATE TSQL,
    MotherName TEXT COLLATE TSQL,
    MotherAddress TEXT COLLATE TSQL,
    MotherTelNo TEXT COLLATE TSQL
);

-- In-patient admissions (IDNum all digits).
CREATE TABLE IF NOT EXISTS Patient_Data__tbPatient (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    HospNum TEXT COLLATE TSQL NOT NULL,
    AccountNum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    AdmDate DATETIME COLLATE TSQLDATE,
    dcrdate DATETIME COLLATE TSQLDATE,
    BillingDate DATETIME COLLATE TSQLDATE,
    RoomID TEXT COLLATE TSQL,
    RoomRate MONEY,
    WatcherRate MONEY,
    AttendingDoctor TEXT COLLATE TSQL,
    AdmittingClerk TEXT COLLATE TSQL,
    billingclerk TEXT COLLATE TSQL,
    DischargeClerk TEXT COLLATE TSQL,
    Age INTEGER,
    isMultiple INTEGER,
    isPHIC INTEGER,
    BadDebt INTEGER,
    isAdjust INTEGER,
    ControlNum TEXT COLLATE TSQL,
    -- The consultation consolidated into this admission.
    OPDIdnum TEXT COLLATE TSQL,
    Diagnosis TEXT COLLATE TSQL,
    ardate DATETIME COLLATE TSQLDATE,
    lastupdatedar DATETIME COLLATE TSQLDATE
);
-- A patient's visits with the columns the search lists show, read from the index alone.
CREATE INDEX IF NOT EXISTS Patient_Data__tbPatient_HospNum
    ON Patient_Data__tbPatient (HospNum, AdmDate, IDNum, dcrdate, BillingDate, AccountNum);
CREATE INDEX IF NOT EXISTS Patient_Data__tbPatient_Account ON Patient_Data__tbPatient (AccountNum, dcrdate);
CREATE INDEX IF NOT EXISTS Patient_Data__tbPatient_dcrdate ON Patient_Data__tbPatient (dcrdate);
CREATE INDEX IF NOT EXISTS Patient_Data__tbPatient_OPDIdnum ON Patient_Data__tbPatient (OPDIdnum);
-- Admissions by the state of their bill (the closed- and open-bill counts).
CREATE INDEX IF NOT EXISTS Patient_Data__tbPatient_BillingDate ON Patient_Data__tbPatient (BillingDate, dcrdate);

-- Details of an admission.
CREATE TABLE IF NOT EXISTS Patient_Data__tbPatient2 (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    CreditLine MONEY,
    Remarks TEXT COLLATE TSQL,
    PackageID TEXT COLLATE TSQL,
    SeniorCitizen INTEGER,
    GuarantorName TEXT COLLATE TSQL,
    GuarantorAddress TEXT COLLATE TSQL,
    GuarantorTelNum TEXT COLLATE TSQL,
    GuarantorEmployer TEXT COLLATE TSQL,
    EmployerAddress TEXT COLLATE TSQL
);

-- Out-patient consultations (IDNum not all digits).
CREATE TABLE IF NOT EXISTS Patient_Data__tbOutPatient (
    IDNum TEXT COLLATE TSQL PRIMARY KEY,
    hospnum TEXT COLLATE TSQL NOT NULL,
    accountnum TEXT COLLATE TSQL,
    Company TEXT COLLATE TSQL,
    admdate DATETIME COLLATE TSQLDATE,
    dcrdate DATETIME COLLATE TSQLDATE,
    billingdate DATETIME COLLATE TSQLDATE,
    AttendingDoctor TEXT COLLATE TSQL,
    AdmittingClerk TEXT COLLATE TSQL,
    BillingClerk TEXT COLLATE TSQL,
    DischargeClerk TEXT COLLATE TSQL,
    Age INTEGER,
    isMultiple INTEGER,
    isPHIC INTEGER,
    BadDebt INTEGER,
    isAdjust INTEGER,
    ControlNum TEXT COLLATE TSQL,
    PackageID TEXT COLLATE TSQL,
    SeniorCitizen INTEGER,
    Remarks TEXT COLLATE TSQL,
    Findings TEXT COLLATE TSQL,
    GuarantorName TEXT COLLATE TSQL,
    GuarantorAddress TEXT COLLATE TSQL,
    GuarantorTelNum TEXT COLLATE TSQL,
    GuarantorEmployer TEXT COLLATE TSQL,
    EmployerAddress TEXT COLLATE TSQL,
    CreditLine MONEY,
    ardate DATETIME COLLATE TSQLDATE,
    lastupdatedar DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS Patient_Data__tbOutPatient_HospNum
    ON Patient_Data__tbOutPatient (hospnum, admdate, IDNum, dcrdate, billingdate, accountnum);
CREATE INDEX IF NOT EXISTS Patient_Data__tbOutPatient_Account ON Patient_Data__tbOutPatient (accountnum, dcrdate);
CREATE INDEX IF NOT EXISTS Patient_Data__tbOutPatient_dcrdate ON Patient_Data__tbOutPatient (dcrdate);

-- Guarantors (the billing component's picker).
CREATE TABLE IF NOT EXISTS Patient_Data__tbPatientGuarantor (
    GuarantorID TEXT COLLATE TSQL PRIMARY KEY,
    HospNum TEXT COLLATE TSQL,
    Name TEXT COLLATE TSQL,
    Address TEXT COLLATE TSQL,
    TelNo TEXT COLLATE TSQL,
    Employer TEXT COLLATE TSQL,
    EmployerAddress TEXT COLLATE TSQL
);

-- Loyalty cards; the card number is the holder's hospital number.
CREATE TABLE IF NOT EXISTS Patient_Data__tbCardMaster (
    HospNum TEXT COLLATE TSQL PRIMARY KEY,
    CardType TEXT COLLATE TSQL,
    IssueDate DATETIME COLLATE TSQLDATE,
    ExpiryDate DATETIME COLLATE TSQLDATE
);

-- Counters of the admission office's numbering procedures (one row).
CREATE TABLE IF NOT EXISTS Patient_Data__tbAdmLastNumber (
    HospNum INTEGER,
    OPDNum INTEGER,
    TempIDNum INTEGER,
    AdmissionNum INTEGER
);
INSERT INTO Patient_Data__tbAdmLastNumber (HospNum, OPDNum, TempIDNum, AdmissionNum)
    SELECT 0, 0, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM Patient_Data__tbAdmLastNumber);

-- Visits by their admission or consultation day (the monthly census).
CREATE INDEX IF NOT EXISTS Patient_Data__tbPatient_AdmDate ON Patient_Data__tbPatient (AdmDate);
CREATE INDEX IF NOT EXISTS Patient_Data__tbOutPatient_admdate ON Patient_Data__tbOutPatient (admdate);
-- Visits by discharge date in visit order: the aging reports total each
-- visit's lines in that order, with no sort of the lines.
CREATE INDEX IF NOT EXISTS Patient_Data__tbPatient_dcrdate_IDNum ON Patient_Data__tbPatient (dcrdate, IDNum);
CREATE INDEX IF NOT EXISTS Patient_Data__tbOutPatient_dcrdate_IDNum ON Patient_Data__tbOutPatient (dcrdate, IDNum);
-- The same order with the columns the aging lists of each visit: the
-- visits walked are read from the index alone (most are settled and never
-- listed). The embedded server's in-patient index holds the diagnosis too,
-- so a listed visit's row is not searched for it; PostgreSQL's leaves it
-- out, as an index entry there has a size limit and the diagnosis is free
-- text of any length.
DROP INDEX IF EXISTS Patient_Data__tbPatient_Aging; -- embedded only
CREATE INDEX IF NOT EXISTS Patient_Data__tbPatient_AgingListed ON Patient_Data__tbPatient (dcrdate, IDNum, HospNum, AccountNum, AdmDate, Diagnosis); -- embedded only
-- postgresql: CREATE INDEX IF NOT EXISTS Patient_Data__tbPatient_Aging ON Patient_Data__tbPatient (dcrdate, IDNum, HospNum, AccountNum, AdmDate);
CREATE INDEX IF NOT EXISTS Patient_Data__tbOutPatient_Aging ON Patient_Data__tbOutPatient (dcrdate, IDNum, hospnum, accountnum, admdate);
-- Admissions in the house on a day (not discharged before it, admitted by
-- its end): the day's room-and-board check.
CREATE INDEX IF NOT EXISTS Patient_Data__tbPatient_InHouse ON Patient_Data__tbPatient (dcrdate, AdmDate);
