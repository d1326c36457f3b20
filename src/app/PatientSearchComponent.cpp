/*
 * Returns the program's PatientSearch when one is set, else a fallback built on first use and
 * pointed at the current shared connection on every call.
 */
#include "app/PatientSearchComponent.h"

#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"

clsPatientSearch &PatientSearchComponent()
{
    // Tested on every call, so a PatientSearch set later takes over from the fallback.
    if (PatientSearch)
        return *PatientSearch;
    static std::shared_ptr<clsPatientSearch> own;
    if (!own)
        own = std::make_shared<clsPatientSearch>();
    // The shared connection may have been replaced since the last call.
    auto c = SharedConnectionPtr();
    own->Admission->setConnection(c);
    own->PatientClass->setConnection(c);
    own->Patientmaster->setConnection(c);
    own->PatientClass->clsoutpatient->setConnection(c);
    return *own;
}
