/*
 * Copies one row of the patient master file into a clsMaster. OpenMasterFile fetches the row
 * through SearchProcedures, then walks two tables that pair a text member with a column: kCore on
 * every successful read, kFull for the complete record. Text goes through upper, while the birth
 * date and the senior-citizen flag have conversions of their own. The row lives in a shared
 * recordset, so a guard closes it on the way out.
 */
#include "dataaccess/clsMaster.h"

#include "dataaccess/clsSearchProcedures.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextFunctions.h"

namespace {

QString upper(const SharedRecordset &rs, const char *column)
{
    return UpperTrim(rs.text(QString::fromLatin1(column)));
}

// "0" stands for no birth date, as the old empty date 01/01/1900 did.
QString birthDate(const SharedRecordset &rs)
{
    // Three outcomes: null gives "0", a value that converts to a date gives its DateText form, and
    // other content is passed on as trimmed text rather than dropped.
    const QVariant v = rs.value(QStringLiteral("BirthDate"));
    if (v.isNull())
        return QStringLiteral("0");
    const std::optional<QDateTime> dt = DateTimeFromVariant(v);
    const QString text = dt ? DateText(dt->date()) : v.toString().trimmed();
    return text == QLatin1String("01/01/1900") ? QStringLiteral("0") : text;
}

// A flag stored as a number (non-zero), "TRUE", "Y" or "YES".
bool flag(const SharedRecordset &rs, const char *column)
{
    // A number is tried first, so "0.00" is false and "2" is true; the words count when the text
    // is no number.
    const QString text = rs.text(QString::fromLatin1(column)).trimmed().toUpper();
    if (const std::optional<Decimal> n = ParseNumber(text))
        return !n->isZero();
    return text == QLatin1String("TRUE") || text == QLatin1String("Y") || text == QLatin1String("YES");
}

} // namespace

namespace {

// The pointer to member lets one loop fill the fields, so a further text field needs a table row
// and no new statement in OpenMasterFile.
struct Field {
    QString clsMaster::*field;
    const char *column;
};

// Numbers, names and address, read always.
const Field kCore[] = {
    {&clsMaster::HospitalNumber, "HospNum"}, {&clsMaster::LastName, "LastName"},
    {&clsMaster::FirstName, "FirstName"},    {&clsMaster::MiddleName, "MiddleName"},
    {&clsMaster::Housestreet, "Housestreet"}, {&clsMaster::Barangay, "Barangay"},
    {&clsMaster::Town, "Province"},
};

// The rest of the text fields, read for the full record.
const Field kFull[] = {
    {&clsMaster::Sex, "Sex"},
    {&clsMaster::Telephone, "TelNum"},
    {&clsMaster::Nationality, "Nationality"},
    {&clsMaster::Religion, "Religion"},
    {&clsMaster::Spouse, "Spouse"},
    {&clsMaster::EmployerName, "Employer"},
    {&clsMaster::EmployerAddress, "EmployerAddress"},
    {&clsMaster::EmployerTelNum, "EmployerTelNum"},
    {&clsMaster::ContactName, "ContactName"},
    {&clsMaster::ContactAddress, "ContactAddress"},
    {&clsMaster::ContactTelNum, "ContactTelNum"},
    {&clsMaster::ContactRelation, "ContactRelation"},
    {&clsMaster::BarangayCaptain, "BarangayCaptain"},
    {&clsMaster::SpouseName, "Spouse"},
    {&clsMaster::SpouseAddress, "SpouseAddress"},
    {&clsMaster::SpouseTelNum, "SpouseTelNum"},
    {&clsMaster::FatherName, "Father"},
    {&clsMaster::FatherAddress, "FatherAddress"},
    {&clsMaster::FatherTelNum, "FatherTelNum"},
    {&clsMaster::MotherName, "Mother"},
    {&clsMaster::MotherAddress, "MotherAddress"},
    {&clsMaster::MotherTelNum, "MotherTelNum"},
    {&clsMaster::SSSGSISNum, "SSSGSISNum"},
    {&clsMaster::CivilStatus, "CivilStatus"},
    {&clsMaster::PatientStatus, "PatientStatus"},
    {&clsMaster::Occupation, "Occupation"},
};

} // namespace

bool clsMaster::OpenMasterFile(const QString &ParamHospitalNumber, bool BasicInformationOnly)
{
    SharedRecordset &rs =
        SearchProcedures().Rows(QStringLiteral("Master_File"), {ParamHospitalNumber, QString(), 1});
    const CloseOnExit closing(rs);
    if (rs.recordCount() < 1) {
        // A record read earlier must not pass for this patient's.
        *this = clsMaster();
        return false;
    }
    for (const Field &f : kCore)
        this->*f.field = upper(rs, f.column);
    // On this path the members outside kCore still hold what an earlier call put there.
    if (BasicInformationOnly)
        return true;
    for (const Field &f : kFull)
        this->*f.field = upper(rs, f.column);
    SeniorCitizen = flag(rs, "SeniorCitizen");
    BirthDate = birthDate(rs);
    return true;
}
