// Count members: pending requests, closed and open bills, the day's
// discharges, duplicate postings, receivables and hospital numbers.

#include "dataaccess/ProcedureMembers.h"

namespace {
// Owner half of the lookup key: MemberRows joins owner, a dot and name, so the count of
// receivables is found under "clsRetrieveCountProcedures.Receivable".
constexpr const char *C = "clsRetrieveCountProcedures";
using T = Treatment;
} // namespace

// ProcedureClass::Count runs these rows. A CountRows row returns the number of records; a
// CountColumn row returns RecCount from the first record, which is why only those rows name a
// column.
const std::vector<MemberSpec> &CountMembers()
{
    // Static, because MemberIndex keeps pointers to the elements. Parameters stand in the order
    // the caller passes them, and each name must match its <placeholder> exactly. Mode is not
    // passed: PatientMode works it out from argument 0, the admission number, giving 2 for an
    // out-patient number and 1 otherwise.
    static const std::vector<MemberSpec> members = {
        {C, "Pending_Request", Shape::CountRows, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_billing_searchpendingrequests_screen_only '<AdmissionNumber>'"},
        {C, "Admission_With_Closed_Bills", Shape::CountRows, {},
         "Billing..sp_Billing_Admissions_With_Closed_Bills"},
        {C, "Discharges_With_Open_Bills", Shape::CountRows, {},
         "Billing..sp_Billing_Discharges_With_Open_Bills"},
        {C, "Billing_Discharges_For_The_Day", Shape::CountColumn, {{"BillingDate", T::Date}},
         "Billing..sp_Billing_Discharges_For_The_Day_Count '<BillingDate>'", "RecCount"},
        {C, "Duplicate_Revenue_Center_Posting_In_Billing_Tables", Shape::CountColumn,
         {{"AdmissionNumber", T::UpperTrim}, {"RevenueCode", T::UpperTrim}},
         "Billing..sp_Search_For_Duplicate_Revenue_Center_Posting_In_Billing_Tables "
         "'<AdmissionNumber>','<RevenueCode>',<Mode>",
         "RecCount", {}, {{"Mode", Derived::PatientMode, 0}}},
        {C, "Duplicate_Exam_Posting_In_Billing_Tables", Shape::CountColumn,
         {{"AdmissionNumber", T::UpperTrim},
          {"ReferenceNumber", T::UpperTrim},
          {"RevenueCode", T::UpperTrim},
          {"ItemCode", T::Unchanged}},
         "Billing..sp_Search_For_Duplicate_Exam_Posting_In_Billing_Tables '<AdmissionNumber>', "
         "'<ReferenceNumber>', '<RevenueCode>', '<ItemCode>','<Mode>'",
         "RecCount", {}, {{"Mode", Derived::PatientMode, 0}}},
        {C, "Receivable", Shape::CountColumn, {{"HospitalNumber", T::UpperTrim}, {"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_Zeva_Search_Admission_Receivables '<HospitalNumber>', '<AdmissionNumber>','','99'",
         "RecCount"},
        {C, "Hospital_Number", Shape::CountRows, {{"HospitalNumber", T::UpperTrim}},
         "select hospnum from patient_data..tbmaster2 where hospnum = '<HospitalNumber>'"},
    };
    return members;
}
