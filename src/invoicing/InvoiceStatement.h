#pragma once
// The printed billing statement: which template prints it and the values it
// gets, by position. Issue and reprint build the list the same way, so a
// reprint prints what the issue printed.

#include <QDate>
#include <QString>
#include <QVariantList>

namespace invoicing {

struct StatementValues {
    QString client;          // ClientName
    bool businessClass = false;
    bool transmittal = false; // "Out-Patient Format" checked
    QString patientType;     // "I", "O" or "A"
    QString number;          // the plain statement number
    QString accountCode;     // trimmed
    QString accountName, address, officer, position;
    QString preparer, collectionHead, hospitalAddress;
    QDate issued;            // the date the number's year and month come from (client "RKQB")
};

struct StatementPrint {
    QString templateFile; // "\OriginalBillingStatement.rpt", relative to the report folder
    QVariantList params;
};

// The number as the statement shows it: "yyyy-m-nnnnnn" for client "RKQB",
// "IPD-n"/"OPD-n" for "HQTNB" (by the patient type), else the number.
QString printedNumber(const StatementValues &v);
// The endorsement reference: "<account>-n" for client "PZV", "IPD-n"/"OPD-n"
// for "HQTNB", else the number.
QString endorsementReference(const StatementValues &v);
// "IPD" for in-patients, else "OPD" (the series of client "HQTNB").
QString seriesOf(const QString &patientType);

// The statement as issued: the transmittal when "Out-Patient Format" is
// checked, the class template for a business class, the out-patient form
// for client "RKQB", else the standard template.
StatementPrint issuedStatement(const StatementValues &v);
// The reprint of an issued statement: the same list; a business class
// registered for endorsement reprinting prints its reprint template.
StatementPrint reprintedStatement(const StatementValues &v, bool endorsed);

// "I"/"O"/"A" of a stored patient type ("IPD" and "OPD" of client "HQTNB" too).
QString patientTypeOf(const QString &stored);

} // namespace invoicing
