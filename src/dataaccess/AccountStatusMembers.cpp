// The commands of the account-status computation and the two look-ups that
// link an admission with the out-patient visit merged into it.
//
// ComputeDebitCreditAndBalance: an out-patient number (trimmed and
// upper-cased before the test, as every member tests it) reads the
// out-patient lines; an admission without a merged visit its own lines;
// one with a merged visit both, numbers trimmed and upper-cased.

#include "dataaccess/ProcedureMembers.h"

namespace {
constexpr const char *A = "clsAccountStatus";
constexpr const char *S = "clsSearchProcedures";
using T = Treatment;
} // namespace

const std::vector<MemberSpec> &AccountStatusMembers()
{
    static const std::vector<MemberSpec> members = {
        {A, "ComputeDebitCreditAndBalance", Shape::Rows, {{"AdmissionNumber", T::Unchanged}},
         "Billing..sp_transactions_with_doctor_related_entries '<AdmissionNumber>',2", nullptr,
         {Choice::OutPatient, 0}},
        {A, "ComputeDebitCreditAndBalance", Shape::Rows, {{"AdmissionNumber", T::Unchanged}},
         "Billing..sp_transactions_with_doctor_related_entries '<AdmissionNumber>',1", nullptr,
         {Choice::NotMerged, 0}},
        {A, "ComputeDebitCreditAndBalance", Shape::Rows, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_Transactions_With_Doctor_Related_Entries_Consolidated '<AdmissionNumber>', '<OPDNumber>'",
         nullptr, {Choice::Otherwise}, {{"OPDNumber", Derived::MergedNumber, 0}}},

        {S, "Matching_IDNumber_In_Inpatient_Table", Shape::Value, {{"OPDNumber", T::UpperTrim}},
         "Billing..sp_Billing_Search_Matching_IDNumber_At_TbPatient '<OPDNumber>'", "IDNum"},
        {S, "Matching_OPDNumber_In_Inpatient_Table", Shape::Value, {{"IDNumber", T::UpperTrim}},
         "Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient '<IDNumber>'", "OPDIdnum", {}, {},
         ValueKind::UpperTrimText, true},
    };
    return members;
}
