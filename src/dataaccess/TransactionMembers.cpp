// Search members on transactions and charges: an admission's lines for a
// statement, with the minimum data, per department, in a chosen order or in
// department order; the charges by encoder, reference, date or revenue
// centre; doctors' lines, duplicate postings, the Medicare under-payment,
// and the room-and-board log of a day.
//
// A selector picks the command; the admission's form picks the in-patient
// (1) or out-patient (2) code, the number always tested after trimming and
// upper-casing; for an admission with a merged consultation a consolidated
// command covers both.

#include "dataaccess/ProcedureMembers.h"

namespace {

// Has to stay the same text as the constant in SearchCodeMembers.cpp.
constexpr const char *S = "clsSearchProcedures";
using T = Treatment;

// A macro rather than a constant, because each row joins its own arguments to it as a neighbouring
// string literal; the space at the end keeps the procedure name apart from them. The last argument
// joins sort type and form: sort type 1 sends 1 for an in-patient and 2 for an out-patient, sort
// type 5 sends 3 and 4.
#define ZEVA_SOA_PRIORITY "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority "
// Carries both numbers and no code, so sort types 1 and 5 send the same text for a merged
// admission. With admission I100 and merged number O200 it ends in 'I100','O200'.
#define ZEVA_SOA_CONSOLIDATED                                                                                          \
    "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Detailed_Consolidated "                           \
    "'<AdmissionNumber>','<OPDNumber>'"
// Stops after a comma, so a row that uses it must add the final code: 2 for out-patient, 1 for
// in-patient, or 3, which only Transactions_Specific_Department adds. The row's parameters must
// include AdmissionNumber and RevenueID.
#define ZEVA_SPECIFIC_DEPARTMENT                                                                                       \
    "Billing..sp_Search_For_Patient_Transactions_Specific_Department '<AdmissionNumber>','<RevenueID>',"

// SortType picks the row and appears in none of the commands. It has to stay third, because
// sortType() tests it by position.
const std::vector<Param> kSoa = {{"AdmissionNumber", T::UpperTrim}, {"RevenueID", T::UpperTrim},
                                 {"SortType", T::Integer}};
// For the two consolidated statement rows. It differs from kSoa only in that the admission number
// enters the command as the caller gave it, with its spaces and letter case. The order is the
// same, so sortType() works on both lists.
const std::vector<Param> kSoaAsPassed = {{"AdmissionNumber", T::Unchanged}, {"RevenueID", T::UpperTrim},
                                         {"SortType", T::Integer}};
// Works out OPDNumber from the parameter at index 0. A row whose command contains <OPDNumber>
// needs this list, as no caller passes that value, and its first parameter must be
// AdmissionNumber.
const std::vector<Derived> kMerged = {{"OPDNumber", Derived::MergedNumber, 0}};

// Index 2 counts from 0, so this is the third parameter, SortType in kSoa and kSoaAsPassed. Sort
// types 1, 4 and 5 have rows; 2, for instance, fits none.
Choice sortType(const char *value) { return {Choice::Equals, 2, value}; }
// Looks at the admission number at index 0. It serves as a row's main choice, as in
// Transactions_Minimum_Data, or as an added condition beside sortType(). The kOut rows must stay
// ahead of the in-patient ones: the second row for sort type 4 tests no form at all, so it would
// fit an out-patient number too.
const Choice kOut = {Choice::OutPatient, 0};
// Also tests index 0. Where it is used, the row after it is the one for a merged admission, so
// swapping such a pair would let the wider row answer first.
const Choice kNotMerged = {Choice::NotMerged, 0};

// Builds the parameter list of the four Charges_ members, which differ only in the middle entry.
// SearchType thus stays at index 2, where their rows test it, and it only chooses the row: none of
// their commands contains it. The name passed as second must equal the mark in the command, so
// "TransactionDate" here fills <TransactionDate>.
std::vector<Param> charges(const char *second, Treatment treatment)
{
    return {{"AdmissionNumber", T::UpperTrim}, {second, treatment}, {"SearchType", T::Integer}};
}

} // namespace

// The parameter lists come before the table because the table is built from them on the first
// call. They are static as well, so later calls rebuild nothing.
const std::vector<MemberSpec> &TransactionMembers()
{
    // Unchanged sends the encoder as the caller wrote it. SearchType -1 picks the plain procedure
    // and 0 the one ending in _All; the reference and date members follow the same pattern.
    static const std::vector<Param> byEncoder = charges("Encoder", T::Unchanged);
    // The reference number keeps its spaces and case here, while Duplicate_Department_Posting and
    // Transaction_Given_Reference_Number trim and upper-case theirs.
    static const std::vector<Param> byReference = charges("ReferenceNumber", T::Unchanged);
    static const std::vector<Param> byDate = charges("TransactionDate", T::Date);
    // Serves seven rows, for SearchType -1, 0 to 4 and 100. The row for -1 takes only the
    // admission number, so RevenueID has no effect there.
    static const std::vector<Param> byRevenue = charges("RevenueID", T::UpperTrim);
    static const std::vector<Param> admission = {{"AdmissionNumber", T::UpperTrim}};
    // Used by the two unmerged rows of Transactions_Minimum_Data; its consolidated row takes the
    // treated number instead. A number passed as " i100 " thus reaches the server unaltered in the
    // first two and as I100 in the third.
    static const std::vector<Param> admissionAsPassed = {{"AdmissionNumber", T::Unchanged}};
    // For a merged admission the last row of Transactions_Specific_Department sends code 3 with
    // the admission number alone, so unlike the consolidated commands it needs no OPDNumber.
    static const std::vector<Param> department = {{"AdmissionNumber", T::UpperTrim}, {"RevenueID", T::UpperTrim}};
    // The rows using this list know two forms only: whatever is not an out-patient number falls to
    // Otherwise and sends code 1, merged or not.
    static const std::vector<Param> duplicate = {
        {"AdmissionNumber", T::UpperTrim}, {"ReferenceNumber", T::UpperTrim}, {"RevenueID", T::UpperTrim}};
    // Here the sort value does go into the command, as its last argument, instead of selecting a
    // row. Merged or not is the only choice between the two rows.
    static const std::vector<Param> varying = {{"AdmissionNumber", T::UpperTrim}, {"SortingType", T::Integer}};

    // Fields are given by position, so a row that needs the added condition at the end must spell
    // out those before it, even where they play no part: hence the empty braces, UpperTrimText and
    // false. As a trace, Transactions_For_SOA with sort type 5 and an unmerged in-patient number
    // fails the kOut row, fits the kNotMerged one and sends code 3; once merged, it passes on to
    // the consolidated row.
    static const std::vector<MemberSpec> members = {
        {S, "Medicare_UnderPayment_Total", Shape::Value,
         {{"AdmissionNumber", T::UpperTrim}, {"SearchType", T::Unchanged}},
         "Billing..sp_zeva_compute_medicare_underpayment '<AdmissionNumber>', '<SearchType>'",
         "medicareunderpayment", {}, {}, ValueKind::Amount},

        // Branch table A: statement of account by sort type.
        {S, "Transactions_For_SOA", Shape::Rows, kSoa, ZEVA_SOA_PRIORITY "'<AdmissionNumber>',2", nullptr,
         sortType("1"), {}, ValueKind::UpperTrimText, false, {kOut}},
        {S, "Transactions_For_SOA", Shape::Rows, kSoa, ZEVA_SOA_PRIORITY "'<AdmissionNumber>',1", nullptr,
         sortType("1"), {}, ValueKind::UpperTrimText, false, {kNotMerged}},
        {S, "Transactions_For_SOA", Shape::Rows, kSoaAsPassed, ZEVA_SOA_CONSOLIDATED, nullptr, sortType("1"),
         kMerged},
        {S, "Transactions_For_SOA", Shape::Rows, kSoa, ZEVA_SPECIFIC_DEPARTMENT "2", nullptr, sortType("4"), {},
         ValueKind::UpperTrimText, false, {kOut}},
        {S, "Transactions_For_SOA", Shape::Rows, kSoa, ZEVA_SPECIFIC_DEPARTMENT "1", nullptr, sortType("4")},
        {S, "Transactions_For_SOA", Shape::Rows, kSoa, ZEVA_SOA_PRIORITY "'<AdmissionNumber>',4", nullptr,
         sortType("5"), {}, ValueKind::UpperTrimText, false, {kOut}},
        {S, "Transactions_For_SOA", Shape::Rows, kSoa, ZEVA_SOA_PRIORITY "'<AdmissionNumber>',3", nullptr,
         sortType("5"), {}, ValueKind::UpperTrimText, false, {kNotMerged}},
        {S, "Transactions_For_SOA", Shape::Rows, kSoaAsPassed, ZEVA_SOA_CONSOLIDATED, nullptr, sortType("5"),
         kMerged},

        {S, "Doctor_Transactions", Shape::Rows, admission,
         "Billing..sp_Zeva_Search_Doctor_Transactions '<AdmissionNumber>'"},

        // Branch table B: charges by encoder, reference number, date.
        {S, "Charges_Under_Encoder", Shape::Rows, byEncoder,
         "Billing..sp_Zeva_List_All_Charges_Under_Encoder '<AdmissionNumber>', '<Encoder>'", nullptr,
         {Choice::Equals, 2, "-1"}},
        {S, "Charges_Under_Encoder", Shape::Rows, byEncoder,
         "Billing..sp_Zeva_List_All_Charges_Under_Encoder_All '<AdmissionNumber>', '<Encoder>'", nullptr,
         {Choice::Equals, 2, "0"}},
        {S, "Charges_Under_Reference_Number", Shape::Rows, byReference,
         "Billing..sp_Zeva_List_All_Charges_Under_Reference_Number '<AdmissionNumber>', '<ReferenceNumber>'",
         nullptr, {Choice::Equals, 2, "-1"}},
        {S, "Charges_Under_Reference_Number", Shape::Rows, byReference,
         "Billing..sp_Zeva_List_All_Charges_Under_Reference_Number_All '<AdmissionNumber>', '<ReferenceNumber>'",
         nullptr, {Choice::Equals, 2, "0"}},
        {S, "Charges_Under_Transaction_Date", Shape::Rows, byDate,
         "Billing..sp_Zeva_List_All_Charges_Under_Transaction_Date '<AdmissionNumber>', '<TransactionDate>'",
         nullptr, {Choice::Equals, 2, "-1"}},
        {S, "Charges_Under_Transaction_Date", Shape::Rows, byDate,
         "Billing..sp_Zeva_List_All_Charges_Under_Transaction_Date_All '<AdmissionNumber>', '<TransactionDate>'",
         nullptr, {Choice::Equals, 2, "0"}},

        // Branch table C: charges by revenue centre.
        {S, "Charges_Under_Revenue_Center", Shape::Rows, byRevenue,
         "Billing..sp_Zeva_List_All_Charges_Revenue_Center '<AdmissionNumber>'", nullptr, {Choice::Equals, 2, "-1"}},
        {S, "Charges_Under_Revenue_Center", Shape::Rows, byRevenue,
         "Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center_All '<AdmissionNumber>', '<RevenueID>'", nullptr,
         {Choice::Equals, 2, "0"}},
        {S, "Charges_Under_Revenue_Center", Shape::Rows, byRevenue,
         "Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center_Charges '<AdmissionNumber>', '<RevenueID>'",
         nullptr, {Choice::Equals, 2, "1"}},
        {S, "Charges_Under_Revenue_Center", Shape::Rows, byRevenue,
         "Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center_Credit '<AdmissionNumber>', '<RevenueID>'",
         nullptr, {Choice::Equals, 2, "2"}},
        {S, "Charges_Under_Revenue_Center", Shape::Rows, byRevenue,
         "Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center_Medicare '<AdmissionNumber>', '<RevenueID>'",
         nullptr, {Choice::Equals, 2, "3"}},
        {S, "Charges_Under_Revenue_Center", Shape::Rows, byRevenue,
         "Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center_ProfFee '<AdmissionNumber>', '<RevenueID>'",
         nullptr, {Choice::Equals, 2, "4"}},
        {S, "Charges_Under_Revenue_Center", Shape::Rows, byRevenue,
         "Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center '<AdmissionNumber>', '<RevenueID>'", nullptr,
         {Choice::Equals, 2, "100"}},

        // Branch table D: the in/out-patient members.
        {S, "Transactions_Minimum_Data", Shape::Rows, admissionAsPassed,
         "Billing..sp_transactions_with_doctor_related_entries '<AdmissionNumber>',2", nullptr, kOut},
        {S, "Transactions_Minimum_Data", Shape::Rows, admissionAsPassed,
         "Billing..sp_transactions_with_doctor_related_entries '<AdmissionNumber>',1", nullptr, kNotMerged},
        {S, "Transactions_Minimum_Data", Shape::Rows, admission,
         "Billing..sp_Transactions_With_Doctor_Related_Entries_Consolidated '<AdmissionNumber>', '<OPDNumber>'",
         nullptr, {Choice::Otherwise}, kMerged},
        {S, "Transactions_Specific_Department", Shape::Rows, department, ZEVA_SPECIFIC_DEPARTMENT "2", nullptr, kOut},
        {S, "Transactions_Specific_Department", Shape::Rows, department, ZEVA_SPECIFIC_DEPARTMENT "1", nullptr,
         kNotMerged},
        {S, "Transactions_Specific_Department", Shape::Rows, department, ZEVA_SPECIFIC_DEPARTMENT "3", nullptr,
         {Choice::Otherwise}},
        {S, "Transaction_Given_Reference_Number", Shape::Rows, {{"ReferenceNumber", T::UpperTrim}},
         "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Specific_RefNum '<ReferenceNumber>'"},
        {S, "Duplicate_Department_Posting", Shape::Rows, duplicate,
         "Billing..sp_Search_For_Duplicate_Deparment_Posting_In_Billing_Tables "
         "'<AdmissionNumber>','<ReferenceNumber>','<RevenueID>',2",
         nullptr, kOut},
        {S, "Duplicate_Department_Posting", Shape::Rows, duplicate,
         "Billing..sp_Search_For_Duplicate_Deparment_Posting_In_Billing_Tables "
         "'<AdmissionNumber>','<ReferenceNumber>','<RevenueID>',1",
         nullptr, {Choice::Otherwise}},
        {S, "Transactions_Order_By_Department", Shape::Rows, admission,
         "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Order_By_Department '<AdmissionNumber>',2",
         nullptr, kOut},
        {S, "Transactions_Order_By_Department", Shape::Rows, admission,
         "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Order_By_Department '<AdmissionNumber>',1",
         nullptr, {Choice::Otherwise}},

        {S, "Room_And_Board_Logs", Shape::Rows, {{"SearchDate", T::Date}},
         "select * from billing..tbbillautoroomlog where lastlog = '<SearchDate>'"},
        {S, "Patients_With_No_Room_Accomodation_Charges", Shape::Rows, {{"SearchDate", T::Date}},
         "Billing..sp_Billing_Find_No_Room_and_Board '<SearchDate>'"},

        // Branch table E: a chosen order, consolidated when merged.
        {S, "Transactions_Varying_Sort", Shape::Rows, varying,
         "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables '<AdmissionNumber>',<SortingType>", nullptr,
         kNotMerged},
        {S, "Transactions_Varying_Sort", Shape::Rows, varying,
         "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Varying_Sort_Consolidated "
         "'<AdmissionNumber>', '<OPDNumber>',<SortingType>",
         nullptr, {Choice::Otherwise}, kMerged},
    };
    return members;
}
