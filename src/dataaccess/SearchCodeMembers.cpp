// Search members on codes, users, counters and master data: the counters
// behind new numbers, the server date, commission runs, the billing code
// lists, the company, patient and address searches, users and doctors.

#include "dataaccess/ProcedureMembers.h"

namespace {

// First field of each row in the table below. TransactionMembers.cpp starts its rows with the same
// text, so both tables describe members of one class, and a new name has to be given in both files
// together. The unnamed namespace keeps the two constants of this name from clashing when the
// program is linked.
constexpr const char *S = "clsSearchProcedures";
using T = Treatment;

// The doctor list that Doctors and two forms of Doctor share.
#define ZEVA_DOCTOR_LIST                                                                          \
    "select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + "              \
    "isnull(middlename,'') as doctorname, doctorid from build_file..tbcodoctor tbcodoctor "

// One command serves six rows: UserID_Details hands back the rows themselves, and the five
// Password_ rows each take a single column from the same result. The placeholder is spelled
// exactly like the parameter name UserId in those six rows, so a rename has to be made here and in
// each of them. Because the text is shared, a change meant for one of them, say the department,
// reaches the other five too.
const char *const kPasswordSearch = "Billing..sp_zeva_search_password '<UserId>'";

} // namespace

// Each row pairs a member name with its parameters, the treatment each parameter gets, and a
// command whose <Name> marks are filled from the parameters of that row. With TableType 2 and
// RevenueCenter " lb ", Rates becomes Billing..sp_Load_Rates 2,'LB': the quotes belong to the
// command text, and UpperTrim trims and upper-cases the value. A mark must therefore match a
// parameter name in its row, letter for letter. A Value row also names the column its answer is
// read from, as Billing_Clerk does with BillingClerk; a Rows row needs none.
const std::vector<MemberSpec> &SearchCodeMembers()
{
    // Doctor has three rows, told apart by the parameter at index 2, counted from 0, which is
    // SearchType. The three lists keep the same names in the same order so that this index stays
    // right; a parameter put in front would shift it. Type 1 looks for one exact doctorid, type 2
    // for last names that start with the first criterion, type 3 for a start of both names: "Cruz"
    // with type 2 gives lastname like 'Cruz' + '%'. An empty criterion there leaves just '%',
    // which matches each last name that is not NULL. Type 4 fits none of the rows.
    static const std::vector<MemberSpec> members = {
        // Counters, server date and commission runs.
        {S, "Admission_Last_Number", Shape::Rows, {}, "Billing..sp_Zeva_Search_Admission_Last_Number"},
        {S, "Charge_Slip_Last_Number", Shape::Rows, {}, "Billing..sp_Billing_Get_LastChargeSlipNumber"},
        {S, "Company_Last_Number", Shape::Rows, {}, "Build_File..sp_Bui_Find_Company_Last_Number "},
        {S, "Server_Date", Shape::Rows, {}, "select getdate() as serverdate"},
        {S, "Commission_Last_Number", Shape::Rows, {}, "Billing..sp_zeva_search_lastcommissionnum"},
        {S, "Commission", Shape::Rows, {{"CommissionNumber", T::Unchanged}},
         "Billing..sp_zeva_search_commission_information '<CommissionNumber>'"},
        {S, "Commission_Covered_By_Date_Range", Shape::Rows,
         {{"StartDate", T::Date}, {"EndingDate", T::Date}, {"SearchType", T::Integer}},
         "Billing..sp_Zeva_Commission_Covered_By_Date_Range '<StartDate>', '<EndingDate>', <SearchType>"},

        // Billing code lists.
        {S, "Stations", Shape::Rows, {}, "Billing..sp_billing_load_stations "},
        {S, "Rates", Shape::Rows, {{"TableType", T::Integer}, {"RevenueCenter", T::UpperTrim}},
         "Billing..sp_Load_Rates <TableType>,'<RevenueCenter>'"},
        {S, "Rates_AR", Shape::Rows, {{"RevenueCenter", T::UpperTrim}},
         "Billing..sp_Zeva_Load_Rates '<RevenueCenter>'"},
        {S, "Revenue_Centers", Shape::Rows, {}, "Billing..sp_billing_load_tbcorevenuecode"},
        {S, "Revenue_Centers_Active", Shape::Rows, {}, "Billing..sp_Billing_Load_Active_Revenue_Centers"},
        {S, "Revenue_Center_Items", Shape::Rows,
         {{"RevenueID", T::UpperTrim}, {"ItemID", T::UpperTrim}, {"TableType", T::Integer}},
         "Billing..sp_display_revenue_center_item '<RevenueID>','<ItemID>', <TableType>"},
        {S, "Item_Status", Shape::Rows,
         {{"RevenueID", T::UpperTrim}, {"ItemID", T::UpperTrim}, {"TableType", T::Integer}},
         "Billing..sp_billing_see_exam_status '<RevenueID>','<ItemID>',<TableType>"},
        {S, "Rooms_Varying_Sort", Shape::Rows, {{"SearchType", T::Integer}},
         "Billing..sp_billing_load_rooms <SearchType>"},

        // Companies, patients and master-data searches.
        {S, "Accounts", Shape::Rows, {{"SearchCriterion", T::UpperTrim}, {"SearchType", T::Integer}},
         "Billing..sp_billing_searchcompany '<SearchCriterion>', <SearchType>"},
        {S, "Business_Class", Shape::Rows, {{"SearchCriterion", T::UpperTrim}, {"SearchType", T::Trimmed}},
         "Build_File..sp_Bui_Search_BusinessClass '<SearchCriterion>', '<SearchType>'"},
        {S, "HospitalNumber", Shape::Rows,
         {{"SearchCriterion1", T::UpperTrim},
          {"SearchCriterion2", T::UpperTrim},
          {"SearchCriterion3", T::UpperTrim},
          {"SearchType", T::Unchanged}},
         "Billing..sp_billing_searchhospnum '<SearchCriterion1>', '<SearchCriterion2>', "
         "'<SearchCriterion3>',<SearchType>"},
        {S, "ZipCode", Shape::Rows,
         {{"SearchCriterion1", T::UpperTrim}, {"SearchCriterion2", T::UpperTrim}, {"SearchType", T::Integer}},
         "Billing..sp_billing_searchzipcode '<SearchCriterion1>', '<SearchCriterion2>', <SearchType>"},
        {S, "CivilStatus", Shape::Rows, {{"SearchCriterion", T::UpperTrim}, {"SearchType", T::Unchanged}},
         "Billing..sp_zeva_searchcivilstatus '<SearchCriterion>', '<SearchType>'"},
        {S, "Nationality", Shape::Rows, {{"SearchCriterion", T::UpperTrim}, {"SearchType", T::Integer}},
         "Billing..sp_zeva_searchnationality '<SearchCriterion>', <SearchType>"},
        {S, "Religion", Shape::Rows, {{"SearchCriterion", T::UpperTrim}, {"SearchType", T::Integer}},
         "Billing..sp_zeva_searchreligion '<SearchCriterion>', <SearchType>"},
        {S, "Master_File", Shape::Rows,
         {{"SearchCriterion1", T::UpperTrim}, {"SearchCriterion2", T::UpperTrim}, {"TableType", T::Integer}},
         "Billing..sp_Zeva_SearchTbMaster '<SearchCriterion1>','<SearchCriterion2>',<TableType>"},

        // Users.
        {S, "Billing_User", Shape::Rows, {{"UserId", T::UpperTrim}, {"Password", T::UpperTrim}},
         "select employeeid, ltrim(rtrim(isnull(lastname,''))) + ', ' + ltrim(rtrim(isnull(firstname,''))) "
         "+ ' ' + ltrim(rtrim(isnull(middlename,''))) as patientname, ltrim(rtrim(isnull(lastname,''))) as "
         "lastname, ltrim(rtrim(isnull(firstname,''))) as firstname, "
         "ltrim(rtrim(left(isnull(middlename,''),1))) as middlename from password..tbpasswordmain where "
         "upper(ltrim(rtrim(employeeid))) = '<UserId>' And upper(ltriM(rtrim(Password))) = '<Password>' "
         "and (departmentid = '2' or departmentid = '00') "},
        {S, "UserId", Shape::Rows, {{"UserName", T::UpperTrim}, {"Password", T::UpperTrim}},
         "select employeeid from password..tbpasswordmain where upper(ltrim(rtrim(employeeid))) = "
         "'<UserName>' And upper(ltriM(rtrim(Password))) = '<Password>' and (departmentid = '2' or "
         "departmentid = '00') "},
        {S, "UserID_Details", Shape::Rows, {{"UserId", T::UpperTrim}}, kPasswordSearch},
        {S, "Password_Last_Name", Shape::Value, {{"UserId", T::UpperTrim}}, kPasswordSearch, "LastName"},
        {S, "Password_First_Name", Shape::Value, {{"UserId", T::UpperTrim}}, kPasswordSearch, "FirstName"},
        {S, "Password_Middle_Name", Shape::Value, {{"UserId", T::UpperTrim}}, kPasswordSearch, "MiddleName"},
        {S, "Password_Position", Shape::Value, {{"UserId", T::UpperTrim}}, kPasswordSearch, "Position"},
        {S, "Password_Department", Shape::Value, {{"UserId", T::UpperTrim}}, kPasswordSearch, "Department"},
        {S, "Billing_Clerk", Shape::Value, {{"AdmissionNumber", T::UpperTrim}},
         "Select billingclerk from Patient_Data..tbpatient where idnum = '<AdmissionNumber>'", "BillingClerk"},

        // Doctors: Doctor chooses its statement by SearchType.
        {S, "Doctors", Shape::Rows, {}, ZEVA_DOCTOR_LIST "order by lastname, firstname "},
        {S, "Doctor", Shape::Rows,
         {{"SearchCriterion1", T::UpperTrim}, {"SearchCriterion2", T::Unchanged}, {"SearchType", T::Integer}},
         "select isnull(lastname,'') as lastname, isnull(firstname,'') as firstname, "
         "isnull(middlename,'') as middlename from build_file..tbcodoctor tbcodoctor where doctorid = "
         "'<SearchCriterion1>'",
         nullptr, {Choice::Equals, 2, "1"}},
        {S, "Doctor", Shape::Rows,
         {{"SearchCriterion1", T::Trimmed}, {"SearchCriterion2", T::Unchanged}, {"SearchType", T::Integer}},
         ZEVA_DOCTOR_LIST "where lastname like '<SearchCriterion1>' + '%' order by lastname, firstname ",
         nullptr, {Choice::Equals, 2, "2"}},
        {S, "Doctor", Shape::Rows,
         {{"SearchCriterion1", T::Trimmed}, {"SearchCriterion2", T::UpperTrim}, {"SearchType", T::Integer}},
         ZEVA_DOCTOR_LIST "where lastname like '<SearchCriterion1>' + '%' and firstname like "
                          "'<SearchCriterion2>' + '%' order by lastname, firstname ",
         nullptr, {Choice::Equals, 2, "3"}},
    };
    // The table is built once, on the first call, and later calls return the same object, so
    // references to its rows hold for the rest of the run. In Billing_User and UserId the
    // statement trims and upper-cases the employeeid column itself, and so the parameter needs
    // UpperTrim as well: a stored "ab1 " is compared as AB1, and a value sent as "ab1" would
    // depend on the server's collation to match it.
    return members;
}
