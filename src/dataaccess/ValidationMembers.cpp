// The exam-lock question of the revenue-centre checks: the table type is
// worked out from the revenue code. The procedure is named without its
// database, so it runs in the connection's default one (Billing).

#include "dataaccess/ProcedureMembers.h"

const std::vector<MemberSpec> &ValidationMembers()
{
    static const std::vector<MemberSpec> members = {
        {"clsTransactionValidations", "ReturnExamLocking", Shape::Value,
         {{"strParamRevenueID", Treatment::UpperTrim}, {"strParamItemID", Treatment::UpperTrim}},
         "sp_billing_see_exam_status '<strParamRevenueID>','<strParamItemID>',<TableType>", "fixed", {},
         {{"TableType", Derived::ExamTableType, 0}}},
    };
    return members;
}
