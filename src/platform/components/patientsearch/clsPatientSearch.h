#pragma once
// Patient-search component: in-patient admissions, out-patient visits and the
// patient master file, read from the embedded server. Open or load first,
// then read the members; a date member that is not valid means "none".

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <memory>

struct clsAccountInfo {
    QString AccountNumber;
    QString Company;
};

struct clsGuarantorInfo {
    QString GuarantorName;
    QString GuarantorAddress;
    QString GuarantorTelNumber;
    QString GuarantorEmployer;
};

struct clsRoomInfo {
    QString RoomId;
    QString RoomClassID; // rate letter "A".."H"
    Currency RoomRate;
};

struct clsAddressInfo {
    QString Housestreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString ZipCode;
};

struct clsCodeDescription {
    QString code;
    QString Description;
};

struct clsDoctorInfo {
    QString DoctorID;
    QString CompleteName; // "FIRST M. LAST"
};

struct clsSpouseInfo {
    QString SpouseName;
};
struct clsFatherInfo {
    QString FatherName;
};
struct clsMotherInfo {
    QString MotherName;
};

// One master-file patient (Patient_Data..tbMaster).
class clsPatient {
public:
    explicit clsPatient(std::shared_ptr<db::Connection> connection = {}) : m_connection(std::move(connection)) {}
    void setConnection(std::shared_ptr<db::Connection> c) { m_connection = std::move(c); }

    // True when the patient is on file; the members then hold the record.
    // Otherwise the members are cleared.
    bool LoadPatient(const QString &HospNum);
    // Stores the members under HospitalNumber (a new record when the number
    // is not on file). False without a hospital number.
    bool Update();

    QString HospitalNumber;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QDateTime BirthDate; // invalid = none
    QString Sex;         // "M", "F"
    QString BirthPlace;
    int Age = 0;
    QString SSSGSIS;
    QString TelNumber;
    clsAddressInfo Address;
    clsCodeDescription CivilStatus;
    clsCodeDescription Nationality;
    clsCodeDescription Religion;
    clsSpouseInfo Spouse;
    clsFatherInfo Father;
    clsMotherInfo Mother;
    clsAccountInfo Account;

private:
    void clear();
    std::shared_ptr<db::Connection> m_connection;
};

// The admission and visit objects share these members.
struct clsVisitInfo {
    clsAccountInfo Account;
    QDateTime AdmissionDate;
    QDateTime DischargeDate;
    QDateTime BillingDate;
    QString AdmittingClerk;
    QString BillingClerk;
    QString DischargeClerk;
    int Age = 0;
    Currency Creditline;
    // The attending doctor: AttendingDoctor1 of an admission, Doctor1 of a
    // consultation (both are filled).
    clsDoctorInfo AttendingDoctor1;
    clsDoctorInfo Doctor1;
};

// An in-patient admission (Patient_Data..tbPatient).
class clsAdmission : public clsVisitInfo {
public:
    explicit clsAdmission(std::shared_ptr<db::Connection> connection = {});
    void setConnection(std::shared_ptr<db::Connection> c);

    // True when the admission is on file (and belongs to HospNum when one is
    // given); then every member describes it and Patient holds its patient.
    bool OpenAdmission(const QString &IDNum, const QString &HospNum);

    clsGuarantorInfo Guarantor;
    clsRoomInfo Room;
    QString Remarks;
    clsPatient Patient;

private:
    std::shared_ptr<db::Connection> m_connection;
};

// An out-patient consultation (Patient_Data..tbOutPatient).
class clsOutPatientVisit : public clsVisitInfo {
public:
    explicit clsOutPatientVisit(std::shared_ptr<db::Connection> connection = {}) : m_connection(std::move(connection)) {}
    void setConnection(std::shared_ptr<db::Connection> c) { m_connection = std::move(c); }

    bool OpenOutPatient(const QString &IDNum);

    clsGuarantorInfo Guarantor;
    QString Remarks;

private:
    std::shared_ptr<db::Connection> m_connection;
};

class clsPatientClass {
public:
    explicit clsPatientClass(std::shared_ptr<db::Connection> connection = {});
    void setConnection(std::shared_ptr<db::Connection> c);

    // Runs a text command and hands back its row set.
    db::Recordset ExecuteCommand(const db::Command &command);

    std::shared_ptr<clsOutPatientVisit> clsoutpatient;

private:
    std::shared_ptr<db::Connection> m_connection;
};

class clsPatientSearch {
public:
    clsPatientSearch();
    virtual ~clsPatientSearch() = default;

    // Connects the component to the database named by the connection string
    // ("...;Data Source=<file>"): the program's shared connection when it
    // names the same file, else one of its own. False when the string names
    // no database or it cannot be opened; PatientClass and Admission are
    // ready only after true.
    virtual bool InitConnection(const QString &ConnectionString, const QString &MTSServerName);

    // True when the room code is on file; Room then holds it as filed.
    bool validateroom(const QString &RoomCode);

    std::shared_ptr<clsPatientClass> PatientClass;
    std::shared_ptr<clsAdmission> Admission;
    std::shared_ptr<clsPatient> Patientmaster;
    QString Room;

    std::shared_ptr<db::Connection> connection() const { return m_connection; }

private:
    std::shared_ptr<db::Connection> m_connection;
};

// The database file named by a connection string, or "" when none.
QString DataSourceOf(const QString &connectionString);
