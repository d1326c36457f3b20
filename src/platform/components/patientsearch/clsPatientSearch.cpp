/*
 * Loads patients, admissions and out-patient visits from the database into objects, and writes
 * patients back. InitConnection finds or opens the connection and hands the same one to the
 * patient, admission and visit objects, so it has to succeed before they load anything; without a
 * connection they throw db::Error. OpenAdmission and OpenOutPatient each read one visit with its
 * company and doctor joined in, and OpenAdmission goes on to the guarantor and the patient's
 * record. The helpers at the top turn nulls, codes and room types into the values the loaders
 * store.
 */
#include "platform/components/patientsearch/clsPatientSearch.h"
#include "platform/components/patientsearch/DataSource.h"

#include "platform/db/SharedConnection.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/ProcCall.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

QDateTime dateOf(const db::Recordset &rs, const QString &column)
{
    // A null and an unreadable date both come back as an invalid QDateTime, the same value that
    // clsPatient::Update writes back as null.
    if (rs.isNull(column))
        return {};
    return DateTimeFromVariant(rs.value(column)).value_or(QDateTime());
}

int intOf(const db::Recordset &rs, const QString &column)
{
    // A null number reads as 0, so an age that was never entered cannot be told from age 0.
    return rs.isNull(column) ? 0 : rs.value(column).toInt();
}

// The room file keeps a room type; rates are charged by class letter.
QString rateClassOf(const QString &roomType)
{
    const QString t = roomType.trimmed().toUpper();
    // A type that is already a class letter passes through: " c " gives "C", while "K" matches
    // nothing and ends at the default.
    if (t.size() == 1 && t[0] >= QLatin1Char('A') && t[0] <= QLatin1Char('H'))
        return t;
    if (t == QLatin1String("WARD"))
        return QStringLiteral("A");
    if (t == QLatin1String("SEMI-PRIVATE"))
        return QStringLiteral("B");
    if (t == QLatin1String("PRIVATE"))
        return QStringLiteral("C");
    if (t == QLatin1String("SUITE"))
        return QStringLiteral("D");
    if (t == QLatin1String("ICU"))
        return QStringLiteral("E");
    // Any type not named above, an empty one included, is charged as class "A", so a room always
    // has a rate class.
    return QStringLiteral("A");
}

QString civilStatusName(const QString &code)
{
    // The place in the array is the stored code: "2" gives "Married". The upper bound in the test
    // below has to grow with the array.
    static const char *names[] = {"Child", "Single", "Married", "Widow", "Separated", "Divorced"};
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 5 ? QString::fromLatin1(names[n]) : QString();
}

QString completeName(const db::Recordset &rs)
{
    // Reads the aliases DocFirst, DocMiddle and DocLast, so a query whose row comes here must name
    // the doctor's columns that way.
    QStringList parts;
    const QString first = rs.text(QStringLiteral("DocFirst")).trimmed();
    const QString middle = rs.text(QStringLiteral("DocMiddle")).trimmed();
    const QString last = rs.text(QStringLiteral("DocLast")).trimmed();
    if (!first.isEmpty())
        parts << first;
    if (!middle.isEmpty())
        parts << middle.left(1) + QLatin1Char('.');
    if (!last.isEmpty())
        parts << last;
    return parts.join(QLatin1Char(' '));
}

void fillDoctor(clsVisitInfo &visit, const db::Recordset &rs, const QString &column)
{
    // The visit keeps the doctor under two members, both filled from the same code and name.
    visit.AttendingDoctor1 = {rs.text(column), completeName(rs)};
    visit.Doctor1 = visit.AttendingDoctor1;
}

db::Connection &need(const std::shared_ptr<db::Connection> &c)
{
    // A missing connection becomes a db::Error, which callers can handle like any failed
    // statement, instead of a null dereference.
    if (!c)
        throw db::Error(QStringLiteral("The patient-search component has no connection."));
    return *c;
}

} // namespace

QString DataSourceOf(const QString &connectionString)
{
    // The key counts only at the start or after a ";", in any case, and its value runs to the next
    // ";". From "Provider=x; data source = C:\d\a.db ;User=y" comes "C:\d\a.db".
    static const QRegularExpression source(QStringLiteral("(?:^|;)\\s*Data Source\\s*=\\s*([^;]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = source.match(connectionString);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

bool DataSourceExists(const QString &source)
{
    // A PostgreSQL setting passes without asking the server, so opening it can still fail.
    return !source.isEmpty() && (db::isPostgresSetting(source) || QFileInfo::exists(source));
}

bool SameDataSource(const QString &a, const QString &b)
{
    // Settings are compared as text: the same server written in another way counts as a different
    // source.
    if (db::isPostgresSetting(a) || db::isPostgresSetting(b))
        return a.trimmed() == b.trimmed();
    // QFileInfo compares the places the paths lead to, so a relative and an absolute path to one
    // file are equal.
    return QFileInfo(a) == QFileInfo(b);
}

// --- clsPatient ------------------------------------------------------------

void clsPatient::clear()
{
    // The assignment resets every member, the connection too, so that is kept aside and given to
    // the fresh object.
    const auto c = m_connection;
    *this = clsPatient(c);
}

bool clsPatient::LoadPatient(const QString &HospNum)
{
    // Nationality and religion come from tbmaster2 when it has them, else from the main record.
    // The left joins keep a patient who has no second part or no company.
    db::Recordset rs = need(m_connection).execute(
        Statement("Select m.*, isnull(m2.Nationality, m.Nationality) as Nat, isnull(m2.Religion, m.Religion) "
                  "as Rel, c.Company as CompanyName From Patient_Data..tbMaster m Left Join "
                  "Patient_Data..tbmaster2 m2 On m2.hospnum = m.HospNum Left Join Build_File..tbCoCompany c "
                  "On c.AccountNum = m.AccountNum Where m.HospNum = ?", {HospNum.trimmed()}));
    // Cleared only after the query has run: if that throws, the former patient stays, and HospNum
    // may refer to this object's own HospitalNumber. An unknown number leaves the object empty.
    clear();
    if (rs.eof())
        return false;
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    LastName = rs.text(QStringLiteral("LastName"));
    FirstName = rs.text(QStringLiteral("FirstName"));
    MiddleName = rs.text(QStringLiteral("MiddleName"));
    BirthDate = dateOf(rs, QStringLiteral("BirthDate"));
    Sex = rs.text(QStringLiteral("Sex"));
    Age = intOf(rs, QStringLiteral("Age"));
    SSSGSIS = rs.text(QStringLiteral("SSS"));
    TelNumber = rs.text(QStringLiteral("TelNo"));
    Address.Housestreet = rs.text(QStringLiteral("Housestreet"));
    Address.Barangay = rs.text(QStringLiteral("Barangay"));
    Address.Town = rs.text(QStringLiteral("Town"));
    Address.Province = rs.text(QStringLiteral("Province"));
    Address.ZipCode = rs.text(QStringLiteral("ZipCode"));
    CivilStatus.code = rs.text(QStringLiteral("CivilStatus"));
    CivilStatus.Description = civilStatusName(CivilStatus.code);
    Nationality.code = rs.text(QStringLiteral("Nat"));
    // The record keeps the nationality as one text, which serves as code and description alike;
    // religion is treated the same way.
    Nationality.Description = Nationality.code;
    Religion.code = rs.text(QStringLiteral("Rel"));
    Religion.Description = Religion.code;
    Spouse.SpouseName = rs.text(QStringLiteral("Spouse"));
    Father.FatherName = rs.text(QStringLiteral("Father"));
    Mother.MotherName = rs.text(QStringLiteral("Mother"));
    Account.AccountNumber = rs.text(QStringLiteral("AccountNum"));
    Account.Company = rs.text(QStringLiteral("CompanyName"));
    return true;
}

bool clsPatient::Update()
{
    const QString hosp = HospitalNumber.trimmed();
    // Without a hospital number there is no row to write to, so nothing is sent to the database.
    if (hosp.isEmpty())
        return false;
    db::Connection &c = need(m_connection);
    const bool known =
        !c.execute(Statement("Select HospNum From Patient_Data..tbMaster Where HospNum = ?", {hosp})).eof();
    // A new patient first gets a row with only its number, so that the one Update below serves new
    // and known patients alike.
    if (!known)
        c.execute(Statement("Insert Into Patient_Data..tbMaster (HospNum) Values (?)", {hosp}));
    // The values are bound by position: a column added here needs its value at the same place in
    // the list, and the hospital number stays last for the Where.
    c.execute(Statement("Update Patient_Data..tbMaster Set LastName = ?, FirstName = ?, MiddleName = ?, Sex = ?, "
                        "BirthDate = ?, Age = ?, CivilStatus = ?, Housestreet = ?, Barangay = ?, Town = ?, "
                        "Province = ?, ZipCode = ?, SSS = ?, Nationality = ?, Religion = ?, "
                        "Spouse = ?, Father = ?, Mother = ?, AccountNum = ? Where HospNum = ?",
                        {LastName, FirstName, MiddleName, Sex, BirthDate.isValid() ? ProcArg(BirthDate) : ProcArg::null(),
                         Age, CivilStatus.code, Address.Housestreet, Address.Barangay, Address.Town,
                         Address.Province, Address.ZipCode, SSSGSIS, Nationality.code, Religion.code,
                         Spouse.SpouseName, Father.FatherName, Mother.MotherName, Account.AccountNumber, hosp}));
    // The second part of the record, when the patient has one, holds the
    // nationality and religion that LoadPatient reads first.
    c.execute(Statement("Update Patient_Data..tbmaster2 Set Nationality = ?, Religion = ? Where hospnum = ?",
                        {Nationality.code, Religion.code, hosp}));
    return true;
}

// --- clsAdmission ----------------------------------------------------------

clsAdmission::clsAdmission(std::shared_ptr<db::Connection> connection)
    : Patient(connection), m_connection(std::move(connection))
{
}

void clsAdmission::setConnection(std::shared_ptr<db::Connection> c)
{
    // Copied here and moved only in the next line. Patient needs it as well, since OpenAdmission
    // ends by loading the patient.
    m_connection = c;
    Patient.setConnection(std::move(c));
}

bool clsAdmission::OpenAdmission(const QString &IDNum, const QString &HospNum)
{
    // Left joins throughout, so an admission without a known company, doctor or room is still
    // found. The company file's name goes before the one written on the admission.
    db::Recordset rs = need(m_connection).execute(
        Statement("Select p.*, isnull(c.Company, p.Company) as CompanyName, r.RoomType, d.FirstName as "
                  "DocFirst, d.MiddleName as DocMiddle, d.LastName as DocLast, p2.Remarks as "
                  "AdmissionRemarks, p2.CreditLine as AdmissionCreditLine From Patient_Data..tbPatient p "
                  "Left Join Patient_Data..tbPatient2 p2 On p2.IDNum = p.IDNum Left Join "
                  "Build_File..tbCoCompany c On c.AccountNum = p.AccountNum Left Join Build_File..tbCoDoctor "
                  "d On d.DoctorID = p.AttendingDoctor Left Join Build_File..tbCoRoom r On r.RoomID = "
                  "p.RoomID Where p.IDNum = ?", {IDNum.trimmed()}));
    if (rs.eof())
        return false;
    const QString hosp = rs.text(QStringLiteral("HospNum"));
    // An empty HospNum skips this test; otherwise the admission must belong to that patient. Both
    // refusals come before the first assignment, so the admission loaded earlier stays untouched.
    if (!HospNum.trimmed().isEmpty() && hosp.trimmed() != HospNum.trimmed())
        return false;
    Account.AccountNumber = rs.text(QStringLiteral("AccountNum"));
    Account.Company = rs.text(QStringLiteral("CompanyName"));
    AdmissionDate = dateOf(rs, QStringLiteral("AdmDate"));
    DischargeDate = dateOf(rs, QStringLiteral("dcrdate"));
    BillingDate = dateOf(rs, QStringLiteral("BillingDate"));
    AdmittingClerk = rs.text(QStringLiteral("AdmittingClerk"));
    BillingClerk = rs.text(QStringLiteral("billingclerk"));
    DischargeClerk = rs.text(QStringLiteral("DischargeClerk"));
    Age = intOf(rs, QStringLiteral("Age"));
    Room.RoomId = rs.text(QStringLiteral("RoomID"));
    Room.RoomRate = Currency::fromVariant(rs.value(QStringLiteral("RoomRate")));
    // The class follows the type in the room file, while the rate above is the one stored with the
    // admission.
    Room.RoomClassID = rateClassOf(rs.text(QStringLiteral("RoomType")));
    // The admission's remark; admissions without one show their diagnosis.
    Remarks = rs.isNull(QStringLiteral("AdmissionRemarks")) ? rs.text(QStringLiteral("Diagnosis"))
                                                            : rs.text(QStringLiteral("AdmissionRemarks"));
    Creditline = Currency::fromVariant(rs.value(QStringLiteral("AdmissionCreditLine")));
    fillDoctor(*this, rs, QStringLiteral("AttendingDoctor"));

    // The guarantor of the admission: the one its receivable entry names,
    // else the admission's own, else the patient's guarantor on file.
    Guarantor = {};
    db::Recordset e = m_connection->execute(
        Statement("Select z.GuarantorName as ZName, z.GuarantorAddress as ZAddress, z.GuarantorTelNum as "
                  "ZTel, z.GuarantorEmployer as ZEmployer, p2.GuarantorName as PName, p2.GuarantorAddress as "
                  "PAddress, p2.GuarantorTelNum as PTel, p2.GuarantorEmployer as PEmployer From "
                  "Patient_Data..tbPatient p Left Join Billing..tbZevaMaster z On z.IDNum = p.IDNum Left "
                  "Join Patient_Data..tbPatient2 p2 On p2.IDNum = p.IDNum Where p.IDNum = ?", {IDNum.trimmed()}));
    // Each field falls back by itself, and blanks count as missing: the name may come from the
    // receivable entry and the telephone number from the admission.
    const auto firstOf = [&e](const char *a, const char *b) {
        const QString x = e.text(QString::fromLatin1(a));
        return x.trimmed().isEmpty() ? e.text(QString::fromLatin1(b)) : x;
    };
    if (!e.eof()) {
        Guarantor.GuarantorName = firstOf("ZName", "PName");
        Guarantor.GuarantorAddress = firstOf("ZAddress", "PAddress");
        Guarantor.GuarantorTelNumber = firstOf("ZTel", "PTel");
        Guarantor.GuarantorEmployer = firstOf("ZEmployer", "PEmployer");
    }
    // Only the name decides whether the patient's file is asked. If it has an entry, all four
    // fields are replaced together, so that they describe one person.
    if (Guarantor.GuarantorName.trimmed().isEmpty()) {
        db::Recordset g = m_connection->execute(
            Statement("Select top 1 * From Patient_Data..tbPatientGuarantor Where HospNum = ?", {hosp}));
        if (!g.eof()) {
            Guarantor.GuarantorName = g.text(QStringLiteral("Name"));
            Guarantor.GuarantorAddress = g.text(QStringLiteral("Address"));
            Guarantor.GuarantorTelNumber = g.text(QStringLiteral("TelNo"));
            Guarantor.GuarantorEmployer = g.text(QStringLiteral("Employer"));
        }
    }
    // The number comes from the admission's row, so it is right even if the caller gave none. The
    // result is not looked at: an admission whose patient has no master record still opens, with
    // Patient empty.
    Patient.LoadPatient(hosp);
    return true;
}

// --- clsOutPatientVisit ----------------------------------------------------

bool clsOutPatientVisit::OpenOutPatient(const QString &IDNum)
{
    // The visit's own row holds the guarantor, remarks and credit line, so one query is enough
    // where OpenAdmission needs more. The patient's record is not loaded here.
    db::Recordset rs = need(m_connection).execute(
        Statement("Select o.*, isnull(c.Company, o.Company) as CompanyName, d.FirstName as DocFirst, "
                  "d.MiddleName as DocMiddle, d.LastName as DocLast From Patient_Data..tbOutPatient o Left "
                  "Join Build_File..tbCoCompany c On c.AccountNum = o.accountnum Left Join "
                  "Build_File..tbCoDoctor d On d.DoctorID = o.AttendingDoctor Where o.IDNum = ?", {IDNum.trimmed()}));
    // Returns before any assignment, so an unknown number leaves the visit loaded earlier in
    // place.
    if (rs.eof())
        return false;
    Account.AccountNumber = rs.text(QStringLiteral("accountnum"));
    Account.Company = rs.text(QStringLiteral("CompanyName"));
    AdmissionDate = dateOf(rs, QStringLiteral("admdate"));
    DischargeDate = dateOf(rs, QStringLiteral("dcrdate"));
    BillingDate = dateOf(rs, QStringLiteral("billingdate"));
    AdmittingClerk = rs.text(QStringLiteral("AdmittingClerk"));
    BillingClerk = rs.text(QStringLiteral("BillingClerk"));
    DischargeClerk = rs.text(QStringLiteral("DischargeClerk"));
    Age = intOf(rs, QStringLiteral("Age"));
    Remarks = rs.text(QStringLiteral("Remarks"));
    Creditline = Currency::fromVariant(rs.value(QStringLiteral("CreditLine")));
    fillDoctor(*this, rs, QStringLiteral("AttendingDoctor"));
    Guarantor.GuarantorName = rs.text(QStringLiteral("GuarantorName"));
    Guarantor.GuarantorAddress = rs.text(QStringLiteral("GuarantorAddress"));
    Guarantor.GuarantorTelNumber = rs.text(QStringLiteral("GuarantorTelNum"));
    Guarantor.GuarantorEmployer = rs.text(QStringLiteral("GuarantorEmployer"));
    return true;
}

// --- clsPatientClass -------------------------------------------------------

clsPatientClass::clsPatientClass(std::shared_ptr<db::Connection> connection)
    : clsoutpatient(std::make_shared<clsOutPatientVisit>(connection)), m_connection(std::move(connection))
{
}

void clsPatientClass::setConnection(std::shared_ptr<db::Connection> c)
{
    m_connection = c;
    // The visit object keeps its own pointer; without this line it would go on using the former
    // connection.
    clsoutpatient->setConnection(std::move(c));
}

db::Recordset clsPatientClass::ExecuteCommand(const db::Command &command)
{
    // Throws db::Error while no connection has been set.
    return need(m_connection).execute(command);
}

// --- clsPatientSearch ------------------------------------------------------

clsPatientSearch::clsPatientSearch()
    : PatientClass(std::make_shared<clsPatientClass>()), Admission(std::make_shared<clsAdmission>()),
      Patientmaster(std::make_shared<clsPatient>())
{
}

bool clsPatientSearch::InitConnection(const QString &ConnectionString, const QString &MTSServerName)
{
    Q_UNUSED(MTSServerName) // the embedded server needs no application server
    const QString file = DataSourceOf(ConnectionString);
    // Also catches a connection string without a Data Source, for which the name is empty.
    if (!DataSourceExists(file))
        return false;
    std::shared_ptr<db::Connection> c;
    const auto &shared = SharedConnectionPtr();
    // When the program is already logged into the same database its connection is used again, so
    // the component's statements run on the one the rest of the program uses. A second one is
    // opened only for a different source.
    if (shared && SameDataSource(DataSourceOf(shared->connectionString()), file)) {
        c = shared;
    } else {
        try {
            c = db::Connection::open(file);
        } catch (const db::Error &) {
            // A failed opening is told by false, not by an exception, and the connection from an
            // earlier call stays in use.
            return false;
        }
    }
    // All holders are switched together and only after success; one left out would keep reading
    // from the former database.
    m_connection = c;
    PatientClass->setConnection(c);
    Admission->setConnection(c);
    Patientmaster->setConnection(c);
    return true;
}

bool clsPatientSearch::validateroom(const QString &RoomCode)
{
    const QString code = RoomCode.trimmed();
    if (code.isEmpty())
        return false;
    db::Recordset rs =
        need(m_connection).execute(Statement("Select RoomID From Build_File..tbCoRoom Where RoomID = ?", {code}));
    if (rs.eof())
        return false;
    // Takes the room number as the room file writes it, not as it was typed. When the check fails
    // Room keeps its former value.
    Room = rs.text(QStringLiteral("RoomID"));
    return true;
}
