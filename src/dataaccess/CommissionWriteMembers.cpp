// The commission run's writes: its working table of fully paid admissions,
// the tagging of the period's exam lines, the run's record and the last
// commission number. The working table belongs to the user who runs: the
// user's employee code goes with every command that touches it, so one
// user's run never clears or tags another's admissions.

#include "dataaccess/ProcedureMembers.h"

namespace {
using T = Treatment;
const std::vector<Derived> kUser = {{"EmployeeCode", Derived::EmployeeCode, -1}};
} // namespace

const std::vector<MemberSpec> &CommissionWriteMembers()
{
    static const std::vector<MemberSpec> members = {
        {"clsInsertProcedures", "Commission", Shape::Write,
         {{"CommissionNumber", T::Unchanged}, {"StartDate", T::Date}, {"EndingDate", T::Date},
          {"CurrentDate", T::Unchanged}, {"CurrentTime", T::Unchanged}, {"RevenueID", T::Unchanged}},
         "Billing..sp_Zeva_Insert_Commission '<CommissionNumber>', '<StartDate>', '<EndingDate>', '<CurrentDate>', "
         "'<CurrentTime>','<RevenueID>'"},
        {"clsInsertProcedures", "TbZevaReceivableVelmor", Shape::Write, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_zeva_insert_to_tbzevaReceivableVelmor '<AdmissionNumber>', '<EmployeeCode>'", nullptr, {},
         kUser},
        {"clsDeleteProcedures", "TbZevaReceivableVelmor", Shape::Write, {},
         "Billing..sp_Zeva_Delete_tbZevaReceivableVelmor '<EmployeeCode>'", nullptr, {}, kUser},
        {"clsUpdateProcedures", "Commission_Last_Number", Shape::Write, {{"CommissionNumber", T::Unchanged}},
         "Billing..sp_Zeva_Update_LastCommissionNum '<CommissionNumber>'"},
        {"clsUpdateProcedures", "Transactions_To_Be_Given_Commission", Shape::Write,
         {{"StartDate", T::Date}, {"EndingDate", T::Date}, {"CommissionNumber", T::Unchanged},
          {"SearchType", T::Integer}},
         "Billing..sp_Zeva_Tag_Transactions_To_Be_Given_Commission '<StartDate>', '<EndingDate>', "
         "'<CommissionNumber>', <SearchType>, '<EmployeeCode>'",
         nullptr, {}, kUser},
    };
    return members;
}
