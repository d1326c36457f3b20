#pragma once
// The outside components of the program, created once at start-up by their
// program names and kept for the whole run.

#include "platform/components/billing/clsBilling.h"
#include "platform/components/codesearch/clsCodeSearch.h"
#include "platform/components/fso/FileSystemObject.h"
#include "platform/components/login/clsCurrentUser.h"
#include "platform/components/patientsearch/clsPatientSearch.h"

#include <functional>
#include <memory>

inline std::shared_ptr<clsCurrentUser> CurrentUser;
inline std::shared_ptr<clsCodeSearch> CodeSearch;
inline std::shared_ptr<clsPatientSearch> PatientSearch;
// PatientSearch's objects, kept after its InitConnection succeeded.
inline std::shared_ptr<clsPatientClass> PatientClass;
inline std::shared_ptr<clsAdmission> Admission;
inline std::shared_ptr<clsBilling> BillingServer;
inline std::shared_ptr<FileSystemObject> FSO;

namespace components {

// The program names the components are created by.
inline const QString LoginProgId = QStringLiteral("Nimbra_User.clsCurrentUser");
inline const QString CodeSearchProgId = QStringLiteral("Quellorin.clsCodeSearch");
inline const QString PatientSearchProgId = QStringLiteral("Vandrisel.clsPatientSearch");
inline const QString BillingProgId = QStringLiteral("prjOstrevan.clsBilling");
inline const QString FileSystemProgId = QStringLiteral("Scripting.FileSystemObject");

// Creates the component of a program name as std::shared_ptr<void>; throws
// db::Error naming it when none is known. Tests put stand-ins in place with
// setCreator (an empty creator restores the built-in one).
using Creator = std::function<std::shared_ptr<void>()>;
std::shared_ptr<void> createObject(const QString &progId);
Creator setCreator(const QString &progId, Creator creator);

template <typename T>
std::shared_ptr<T> CreateObject(const QString &progId)
{
    return std::static_pointer_cast<T>(createObject(progId));
}

// Drops every component (tests; the program keeps them to the end).
void releaseAll();

} // namespace components
