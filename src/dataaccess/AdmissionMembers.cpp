// Search members on admissions, discharges and receivables: the admission
// lists of billing and receivables, a patient's confinements, the
// consultations and discharges of a day, room transfers, pending requests,
// discharge notices, and an admission's receivable summary, details, total
// and dates. (The two merge look-ups live with the account status.)
//
// A day's discharges run from the day to before the next one, so nothing
// discharged in the last second of a day is lost.

#include "dataaccess/ProcedureMembers.h"

namespace {
// All the rows below carry this class name, so the member name beside it is what tells them apart;
// a new row needs a name not yet used in this table.
constexpr const char *S = "clsSearchProcedures";
using T = Treatment;
} // namespace

// Builds the table on the first call and hands out the same one afterwards. A row ties a member
// name to its arguments and its command; no command runs here. Rows with Shape::Value also name
// the result column to read and its kind, as Receivable_Total does with receivabletotal and
// Amount. The two date look-ups join inpatients and outpatients with union all, so one admission
// number finds its date in whichever table holds it, and the number's placeholder stands twice in
// the command.
const std::vector<MemberSpec> &AdmissionMembers()
{
    // Each placeholder in a command must match an argument name in the same row. The procedures
    // take their arguments by position, so the order inside the command text decides what each one
    // receives. Adjacent literals are joined without a separator, so the blank before a closing
    // quote keeps two SQL words apart. With T::Date, 5 March 2024 becomes 03/05/2024, and the
    // discharge queries then take dcrdate from 03/05/2024 00:00 up to, but not including,
    // 03/06/2024 00:00. T::Unchanged leaves a text date just as the caller wrote it.
    static const std::vector<MemberSpec> members = {
        {S, "Other_Receivable_Accounts", Shape::Rows,
         {{"AdmissionNumber", T::UpperTrim}, {"CurrentAccount", T::UpperTrim}},
         "Billing..sp_Zeva_Search_Other_Receivable_Accounts '<AdmissionNumber>', '<CurrentAccount>'"},
        {S, "Outpatient_Admitted_On", Shape::Rows, {{"DischargeDate", T::Unchanged}},
         "Billing..sp_Zeva_Load_Outpatients_Specific_Date '<DischargeDate>'"},
        {S, "Receivables_Specific_Account_Number", Shape::Rows,
         {{"AccountNumber", T::UpperTrim}, {"StartDate", T::Date}, {"EndingDate", T::Date},
          {"TableType", T::Unchanged}},
         "Billing..sp_Zeva_Search_Receivables_Specific_Company '<AccountNumber>', '<StartDate>', '<EndingDate>', "
         "'<TableType>'"},
        {S, "Admission_Receivable", Shape::Rows,
         {{"SearchCriterion1", T::UpperTrim}, {"SearchCriterion2", T::UpperTrim}, {"SearchCriterion3", T::UpperTrim},
          {"SearchType", T::Unchanged}},
         "Billing..sp_Zeva_Search_Admission_Receivables '<SearchCriterion1>', '<SearchCriterion2>',"
         "'<SearchCriterion3>', '<SearchType>'"},
        {S, "Outpatients_Discharged_At_Date", Shape::Rows, {{"DischargeDate", T::Date}},
         "Select hospnum, idnum, admdate, dcrdate, billingdate, '' as roomid, accountnum from "
         "Patient_Data..tboutpatient tbOutpatient where dcrdate >= '<DischargeDate>' and "
         "dcrdate < dateadd(day, 1, '<DischargeDate>')"},
        {S, "Inpatients_Discharged_At_Date", Shape::Rows, {{"DischargeDate", T::Date}},
         "Select idnum from Patient_Data..tbpatient tbpatient where dcrdate >= '<DischargeDate>' and "
         "dcrdate < dateadd(day, 1, '<DischargeDate>')"},
        {S, "Automatic_Outpatient_Receivable_Log", Shape::Rows, {{"LastLog", T::Date}},
         "select * from billing..tbzevaautoreceivablelog where lastlog = '<LastLog>'"},
        {S, "Receivable_Summary", Shape::Rows,
         {{"AdmissionNumber", T::UpperTrim}, {"HospitalNumber", T::UpperTrim}, {"AccountNumber", T::UpperTrim},
          {"TableType", T::Trimmed}},
         "Billing..sp_Zeva_Search_tbZevaReceivable '<AdmissionNumber>', '<HospitalNumber>', '<AccountNumber>', "
         "'<TableType>'"},
        {S, "Receivable_Details", Shape::Rows,
         {{"AdmissionNumber", T::UpperTrim}, {"AccountCode", T::UpperTrim}, {"TableType", T::UpperTrim}},
         "Billing..sp_Zeva_Search_Receivable_Details '<AdmissionNumber>', '<AccountCode>', '<TableType>'"},
        {S, "Inpatients_Account_Status", Shape::Rows, {}, "Billing..sp_Billing_Show_Inpatient_Account_Status"},
        {S, "Room_Transfer", Shape::Rows, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_billing_searchroomtransfer '<AdmissionNumber>'"},
        {S, "Billing_Admissions", Shape::Rows,
         {{"SearchCriterion1", T::UpperTrim}, {"SearchCriterion2", T::UpperTrim}, {"TableType", T::Unchanged}},
         "Billing..sp_Billing_SearchAllAdmissions '<SearchCriterion1>', '<SearchCriterion2>', '<TableType>'"},
        {S, "Receivable_Admissions", Shape::Rows,
         {{"SearchCriterion1", T::UpperTrim}, {"SearchCriterion2", T::UpperTrim}, {"TableType", T::Unchanged}},
         "Billing..sp_Zeva_SearchAllAdmissions '<SearchCriterion1>', '<SearchCriterion2>', '<TableType>'"},
        {S, "List_of_AR_Confinements", Shape::Rows, {{"HospitalNumber", T::UpperTrim}},
         "Billing..sp_zeva_show_list_of_confinements '<HospitalNumber>'"},
        {S, "List_of_Billing_Confinements", Shape::Rows, {{"HospitalNumber", T::UpperTrim}},
         "Billing..sp_billing_show_list_of_confinements '<HospitalNumber>'"},
        {S, "Pending_Request", Shape::Rows, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_billing_searchpendingrequests_screen_only '<AdmissionNumber>'"},
        {S, "Discharge_Notice_Details", Shape::Rows, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_billing_searchinpatientdischargenotice '<AdmissionNumber>'"},
        {S, "Discharge_Notices", Shape::Rows, {}, "Billing..sp_billing_load_discharge_notices"},

        {S, "Receivable_Total", Shape::Value, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_Zeva_Search_Admission_Receivable_Total '<AdmissionNumber>'", "receivabletotal", {}, {},
         ValueKind::Amount},
        {S, "Receivable_Date", Shape::Value, {{"AdmissionNumber", T::UpperTrim}},
         "select ardate from patient_data..tbpatient where idnum = '<AdmissionNumber>' union all "
         "Select ardate from patient_data..tboutpatient where idnum = '<AdmissionNumber>'",
         "ardate", {}, {}, ValueKind::DateTime},
        {S, "Last_Updated_AR", Shape::Value, {{"AdmissionNumber", T::UpperTrim}},
         "select lastupdatedar from patient_data..tbpatient where idnum = '<AdmissionNumber>' union all "
         "Select lastupdatedar from patient_data..tboutpatient where idnum = '<AdmissionNumber>'",
         "LastUpdatedAR", {}, {}, ValueKind::DateTime},
    };
    // The vector is a function-local static, so the reference stays valid after the call and
    // callers need not copy the rows. It is const because all callers share the one table; a
    // change made through it would show up everywhere.
    return members;
}
