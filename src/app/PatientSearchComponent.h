#pragma once
// The patient-search component for windows that read visits through it.

class clsPatientSearch;

// The program's component, or one over the shared connection when start-up
// has not made it (tools, benchmarks and tests).
clsPatientSearch &PatientSearchComponent();
