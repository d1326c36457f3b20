-- radiology: the radiologists list.
CREATE TABLE IF NOT EXISTS radiology__tbRadiologist (
    code TEXT COLLATE TSQL PRIMARY KEY,
    Description TEXT COLLATE TSQL,
    DoctorID TEXT COLLATE TSQL
);
