/*
 * Chooses the template for a billing statement and builds its parameter list from one
 * StatementValues. The lists are positional, so template and list must be chosen together;
 * issuedStatement does this, and reprintedStatement builds on it. Client codes change how the
 * number is written and, for one client, the order of the list.
 */
#include "invoicing/InvoiceStatement.h"

namespace invoicing {

namespace {

bool is(const QString &client, const char *code)
{
    return client == QLatin1String(code);
}

// Client "RKQB" prints the out-patient form of its statements.
bool form3(const StatementValues &v)
{
    return is(v.client, "RKQB") && v.patientType == QLatin1String("O");
}

QVariantList standardList(const StatementValues &v)
{
    // Client "PZV" gets its account code in front here and not in printedNumber: account "A10" and
    // number "55" give "A10-55".
    const QString number =
        is(v.client, "PZV") ? v.accountCode + QLatin1Char('-') + v.number : printedNumber(v);
    return {v.hospitalAddress, v.accountName.toUpper(), v.address,  v.officer,      v.position,
            v.preparer,        v.collectionHead,        number,     v.patientType, v.accountCode};
}

QVariantList form3List(const StatementValues &v)
{
    // Same values as standardList, but the last three run account code, number, patient type
    // instead of number, patient type, account code.
    return {v.hospitalAddress, v.accountName.toUpper(), v.address,       v.officer,        v.position,
            v.preparer,        v.collectionHead,        v.accountCode,   printedNumber(v), v.patientType};
}

QVariantList transmittalList(const StatementValues &v)
{
    return {v.accountCode, v.hospitalAddress, v.accountName.toUpper(), v.address,
            v.officer,     v.position,        v.number,                v.patientType};
}

} // namespace

QString seriesOf(const QString &patientType)
{
    // Any type other than "I", including "A", falls into the OPD series.
    return patientType == QLatin1String("I") ? QStringLiteral("IPD") : QStringLiteral("OPD");
}

QString printedNumber(const StatementValues &v)
{
    if (is(v.client, "RKQB"))
        return QStringLiteral("%1-%2-%3").arg(v.issued.year()).arg(v.issued.month()).arg(v.number);
    // The month has no leading zero: number "000123" issued in March 2024 gives "2024-3-000123".
    if (is(v.client, "HQTNB"))
        return seriesOf(v.patientType) + QLatin1Char('-') + v.number;
    return v.number;
}

QString endorsementReference(const StatementValues &v)
{
    if (is(v.client, "PZV"))
        return v.accountCode + QLatin1Char('-') + v.number;
    if (is(v.client, "HQTNB"))
        return seriesOf(v.patientType) + QLatin1Char('-') + v.number;
    return v.number;
}

StatementPrint issuedStatement(const StatementValues &v)
{
    // The transmittal is tested first, so it wins over the business class.
    if (v.transmittal)
        return {QStringLiteral("\\Transmittal_HMO.rpt"), transmittalList(v)};
    if (v.businessClass)
        return {QStringLiteral("\\OriginalBillingStatement_Class.rpt"), form3(v) ? form3List(v) : standardList(v)};
    if (form3(v))
        return {QStringLiteral("\\OriginalBillingStatement_Form3.rpt"), form3List(v)};
    return {QStringLiteral("\\OriginalBillingStatement.rpt"), standardList(v)};
}

StatementPrint reprintedStatement(const StatementValues &v, bool endorsed)
{
    // A business class prints its class template whatever the box says.
    StatementValues values = v;
    if (values.businessClass)
        values.transmittal = false;
    StatementPrint p = issuedStatement(values);
    // Only the template name changes; the parameters stay as issuedStatement built them.
    if (v.businessClass && endorsed)
        p.templateFile = QStringLiteral("\\OriginalBillingStatement_ClassReprint.rpt");
    return p;
}

QString patientTypeOf(const QString &stored)
{
    const QString t = stored.trimmed().toUpper();
    if (t == QLatin1String("IPD"))
        return QStringLiteral("I");
    if (t == QLatin1String("OPD"))
        return QStringLiteral("O");
    // Other values come back trimmed and upper-cased, so " i " becomes "I".
    return t;
}

} // namespace invoicing
