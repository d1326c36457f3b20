-- password: the users of the login component. No clear password is stored:
-- PasswordHash is an Argon2id string of libsodium's crypto_pwhash_str.
CREATE TABLE IF NOT EXISTS password__tbpasswordmain (
    employeeid TEXT COLLATE TSQL PRIMARY KEY,
    lastname TEXT COLLATE TSQL,
    firstname TEXT COLLATE TSQL,
    middlename TEXT COLLATE TSQL,
    Position TEXT COLLATE TSQL,
    -- '7' this program, '2' billing, '47' cashier, '00' every program.
    departmentid TEXT COLLATE TSQL,
    Department TEXT COLLATE TSQL,
    -- May open the user-settings window (rights of other users).
    CanEditUserSettings INTEGER NOT NULL DEFAULT 0,
    PasswordHash TEXT COLLATE TSQL NOT NULL,
    isActive INTEGER NOT NULL DEFAULT 1,
    CreatedDate DATETIME COLLATE TSQLDATE
);
CREATE INDEX IF NOT EXISTS password__tbpasswordmain_Name ON password__tbpasswordmain (lastname, firstname);

-- The log-in attempts that count: every failure, a refusal while the user
-- code is locked, and the success that ends a series of failures. The user
-- code as typed (also one nobody has), the time and the workstation; never
-- the password.
CREATE TABLE IF NOT EXISTS password__tbLoginAttempt (
    AttemptID INTEGER PRIMARY KEY,
    employeeid TEXT COLLATE TSQL NOT NULL,
    AttemptDate DATETIME COLLATE TSQLDATE NOT NULL,
    Workstation TEXT COLLATE TSQL,
    -- 'F' failed, 'L' refused while locked, 'S' logged in
    Outcome TEXT COLLATE TSQL NOT NULL
);
CREATE INDEX IF NOT EXISTS password__tbLoginAttempt_User ON password__tbLoginAttempt (employeeid, Outcome, AttemptID);
