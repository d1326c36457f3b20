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
    const QString text = rs.text(QString::fromLatin1(column)).trimmed().toUpper();
    if (const std::optional<Decimal> n = ParseNumber(text))
        return !n->isZero();
    return text == QLatin1String("TRUE") || text == QLatin1String("Y") || text == QLatin1String("YES");
}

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
    HospitalNumber = upper(rs, "HospNum");
    LastName = upper(rs, "LastName");
    FirstName = upper(rs, "FirstName");
    MiddleName = upper(rs, "MiddleName");
    Housestreet = upper(rs, "Housestreet");
    Barangay = upper(rs, "Barangay");
    Town = upper(rs, "Province");
    if (BasicInformationOnly)
        return true;
    Sex = upper(rs, "Sex");
    Telephone = upper(rs, "TelNum");
    SeniorCitizen = flag(rs, "SeniorCitizen");
    Nationality = upper(rs, "Nationality");
    Religion = upper(rs, "Religion");
    Spouse = upper(rs, "Spouse");
    EmployerName = upper(rs, "Employer");
    EmployerAddress = upper(rs, "EmployerAddress");
    EmployerTelNum = upper(rs, "EmployerTelNum");
    ContactName = upper(rs, "ContactName");
    ContactAddress = upper(rs, "ContactAddress");
    ContactTelNum = upper(rs, "ContactTelNum");
    ContactRelation = upper(rs, "ContactRelation");
    BarangayCaptain = upper(rs, "BarangayCaptain");
    SpouseName = upper(rs, "Spouse");
    SpouseAddress = upper(rs, "SpouseAddress");
    SpouseTelNum = upper(rs, "SpouseTelNum");
    FatherName = upper(rs, "Father");
    FatherAddress = upper(rs, "FatherAddress");
    FatherTelNum = upper(rs, "FatherTelNum");
    MotherName = upper(rs, "Mother");
    MotherAddress = upper(rs, "MotherAddress");
    MotherTelNum = upper(rs, "MotherTelNum");
    SSSGSISNum = upper(rs, "SSSGSISNum");
    CivilStatus = upper(rs, "CivilStatus");
    PatientStatus = upper(rs, "PatientStatus");
    BirthDate = birthDate(rs);
    Occupation = upper(rs, "Occupation");
    return true;
}
