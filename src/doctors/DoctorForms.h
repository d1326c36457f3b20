#pragma once
// Makes the doctors' master-file windows known to the window registry by
// class name.
void registerDoctorForms();
