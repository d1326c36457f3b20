#pragma once
// Makes the doctors' fee disbursement window known by class name.
void registerDisbursementForms();
