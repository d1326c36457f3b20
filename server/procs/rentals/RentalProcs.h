#pragma once
// Clinic-rental assessments: loading, posting, re-assessing.
namespace srv {
void registerRentalProcs();
}
