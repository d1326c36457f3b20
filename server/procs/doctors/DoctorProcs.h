#pragma once
// Procedures of the doctors' master file: the doctor list and record, and
// a doctor's clinic-rental values.

namespace srv {
void registerDoctorProcs();
}
