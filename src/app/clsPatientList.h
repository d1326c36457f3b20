#pragma once
// The login log's remarks, reached through the program-wide PatientList.

#include <QString>

class clsPatientList {
public:
    // Appends Remarks to the remarks of the user's open login row (the one
    // whose log-out date is empty). With no open row nothing is written.
    // Database errors reach the caller as db::Error.
    void Update_LogFile(const QString &EmployeeID, const QString &Remarks);

    // Shows the patient name list (frmPatientList) for LastName and copies
    // the chosen patient into the four properties; true when one was chosen.
    // Defined with the window (library argui).
    bool SearchPatient(const QString &LastName);

    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString HospNum;
};

// The program-wide instance, created on first use: PatientList->Update_LogFile(...).
struct PatientListRef {
    clsPatientList *operator->() const;
    clsPatientList &operator*() const;
};
inline constexpr PatientListRef PatientList{};
