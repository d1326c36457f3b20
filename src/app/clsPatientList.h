#pragma once
// The login log's remarks, reached through the program-wide PatientList.

#include <QString>

class clsPatientList {
public:
    // Appends Remarks to the remarks of the user's open login row (the one
    // whose log-out date is empty). With no open row nothing is written.
    // Database errors reach the caller as db::Error.
    void Update_LogFile(const QString &EmployeeID, const QString &Remarks);
};

// The program-wide instance, created on first use: PatientList->Update_LogFile(...).
struct PatientListRef {
    clsPatientList *operator->() const;
    clsPatientList &operator*() const;
};
inline constexpr PatientListRef PatientList{};
