-- Station: the nurse stations' discharge notices.
CREATE TABLE IF NOT EXISTS Station__tbNurseDischargeNotice (
    idnum TEXT COLLATE TSQL PRIMARY KEY,
    BillingClerk TEXT COLLATE TSQL,
    NoticeDate DATETIME COLLATE TSQLDATE,
    Status TEXT COLLATE TSQL
);
