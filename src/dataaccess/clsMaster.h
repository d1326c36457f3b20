#pragma once
// One patient's master-file data (names, address, civil data, relatives,
// employer, contact person, status), filled from the master file by
// OpenMasterFile. Writes nothing.

#include <QString>

class clsMaster {
public:
    // Reads the patient with this hospital number (trimmed, upper-cased).
    // With BasicInformationOnly only the numbers, names and address are
    // read; the other fields keep their values. False, with every field
    // emptied, when no patient has the number. SearchRecordset must be
    // closed and is closed again afterwards, also when the read fails.
    bool OpenMasterFile(const QString &ParamHospitalNumber, bool BasicInformationOnly);

    QString HospitalNumber;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex;
    QString CivilStatus;
    QString Housestreet;
    QString Barangay;
    QString Town;
    QString BirthDate; // "0" when not on file
    QString Telephone;
    QString Nationality;
    QString Religion;
    QString Spouse;
    bool SeniorCitizen = false;
    QString EmployerName;
    QString EmployerAddress;
    QString EmployerTelNum;
    QString ContactName;
    QString ContactAddress;
    QString ContactTelNum;
    QString ContactRelation;
    QString BarangayCaptain;
    QString SpouseName;
    QString SpouseAddress;
    QString SpouseTelNum;
    QString FatherName;
    QString FatherAddress;
    QString FatherTelNum;
    QString MotherName;
    QString MotherAddress;
    QString MotherTelNum;
    QString SSSGSISNum;
    QString Occupation;
    QString PatientStatus;
};
