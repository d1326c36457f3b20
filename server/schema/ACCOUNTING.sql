-- ACCOUNTING: named by the hospital's setup; the program keeps no table in it.
-- Kept as a file so every database has one.
CREATE TABLE IF NOT EXISTS ACCOUNTING__tbSchemaInfo (
    Name TEXT COLLATE TSQL PRIMARY KEY,
    Value TEXT COLLATE TSQL
);
