// Registration, posting and receivable-detail writes: a patient or a
// consultation registered by hand, charges, room and board and a Medicare
// payment posted, the receivable details and summaries filled and cleared,
// and the two run logs.
//
// The working tables belong to the user who fills them: the in-patient
// total-bill table is cleared of the user's own rows only.

#include "dataaccess/ProcedureMembers.h"

namespace {

// Owner of the insert rows. Summary_of_OPD_Services and Discharges_Summary exist under both owners
// with different arguments, so the owner is what tells them apart in the index.
constexpr const char *I = "clsInsertProcedures";
constexpr const char *D = "clsDeleteProcedures";
using T = Treatment;

// Applies when argument 0, the admission number, is an out-patient number once trimmed and
// upper-cased.
const Choice kOut = {Choice::OutPatient, 0};
// Matches any call that reaches it, so its row has to stand after the kOut row of the same member.
// ChooseMember takes the first row that applies; with the order reversed, out-patient charges
// would run the in-patient command.
const Choice kIn = {Choice::Otherwise, 0};
// Fills <EmployeeCode> from the signed-in user instead of from the call. The -1 stands for no
// argument; derivedValue does not read it for this kind.
const std::vector<Derived> kUser = {{"EmployeeCode", Derived::EmployeeCode, -1}};

// The nine parameters shared by the charge members. Only the accounting side and the user id
// differ in treatment: unchanged for the plain out-patient charge, trimmed and upper-cased for the
// others.
std::vector<Param> charge(Treatment side, Treatment user)
{
    // This is the order of the caller's arguments, not of the template, since BuildCommand finds
    // each value by name. RoomId is listed even for the out-patient commands, which have no
    // <RoomId>: it is accepted but not sent, so both rows of a member take the same arguments.
    return {{"AdmissionNumber", T::UpperTrim}, {"ReferenceNumber", T::UpperTrim}, {"RevenueCode", T::UpperTrim},
            {"ItemCode", T::UpperTrim},        {"Quantity", T::PlainNumber},     {"Amount", T::PlainNumber},
            {"AccountingSide", side},          {"RoomId", T::UpperTrim},         {"UserId", user}};
}

// Works on its own copy of the list and adds the date at the end, as argument 9, so the positions
// of the first nine stay the same.
std::vector<Param> withDate(std::vector<Param> p)
{
    p.push_back({"TransactionDate", T::Date});
    return p;
}

// Shared by the within-confinement and the late transaction members, which differ only in the
// table type: the first trims it, the second takes it unchanged.
std::vector<Param> confinement(Treatment tableType)
{
    return {{"AdmissionNumber", T::UpperTrim},
            {"AccountNumber", T::UpperTrim},
            {"HospitalNumber", T::UpperTrim},
            {"DischargeDate", T::Date},
            {"TableType", tableType}};
}

} // namespace

// Builds the parameter lists first, then the table that copies them. Each row has shape Write or
// NoCommand, so ProcedureClass::Write accepts it and the other methods refuse it. A new member
// needs one row here, or one per command if it chooses among several.
const std::vector<MemberSpec> &PostingWriteMembers()
{
    static const std::vector<Param> outCharge = charge(T::Unchanged, T::Unchanged);
    static const std::vector<Param> inCharge = charge(T::UpperTrim, T::UpperTrim);
    static const std::vector<Param> datedCharge = withDate(charge(T::UpperTrim, T::UpperTrim));
    // Twenty parameters: three texts at 0 to 2, sixteen numbers at 3 to 18 and the user id at 19.
    // Room is argument 3, for example, and ProfFee argument 18.
    static const std::vector<Param> opdServices = [] {
        std::vector<Param> p = {{"PatientName", T::UpperTrim}, {"HospitalNumber", T::UpperTrim},
                                {"AccountNumber", T::UpperTrim}};
        // The order of these names fixes the argument positions, so inserting one shifts those
        // behind it for every caller. Each name must also appear as a placeholder in the
        // Summary_of_OPD_Services template, or its value is dropped without an error.
        for (const char *n : {"Room", "Nursery", "Operating", "Delivery", "Recovery", "Xray", "Central", "Laboratory",
                              "Pharmacy", "Rehab", "Ultra", "Others", "Medicare", "Discount", "Payment", "ProfFee"})
            p.push_back({n, T::PlainNumber});
        p.push_back({"UserId", T::UpperTrim});
        return p;
    }();
    // Sixteen parameters counted from 0, so HospitalBillPart is argument 14. It has no placeholder
    // and serves only to select the row through partA and partB; adding a parameter in front of it
    // means changing the 14 in partA as well.
    static const std::vector<Param> discharges = {
        {"AdmissionNumber", T::UpperTrim}, {"HospitalNumber", T::UpperTrim}, {"PatientName", T::UpperTrim},
        {"AccountNumber", T::UpperTrim},   {"Company", T::UpperTrim},        {"ReferenceNumber", T::UpperTrim},
        {"Description", T::UpperTrim},     {"HospitalBill", T::Amount},      {"MedicalFee", T::Amount},
        {"Remarks", T::UpperTrim},         {"AdmissionDate", T::Unchanged},  {"AdmissionTime", T::Unchanged},
        {"DischargeDate", T::Unchanged},   {"DischargeTime", T::Unchanged},  {"HospitalBillPart", T::Unchanged},
        {"UserId", T::UpperTrim}};
    // Names are matched by case, so balance has to stay lower-case here as in the template.
    static const std::vector<Param> totalBill = {
        {"AdmissionNumber", T::UpperTrim}, {"PatientName", T::UpperTrim},  {"Room", T::UpperTrim},
        {"AttendingDoctor", T::Unchanged}, {"Creditline", T::Amount},      {"balance", T::PlainNumber},
        {"AccountNumber", T::UpperTrim},   {"TotalDeposit", T::PlainNumber}, {"TotalPayment", T::PlainNumber},
        {"Station", T::UpperTrim},         {"CreditMemoAndDeposit", T::Amount}, {"Remarks", T::UpperTrim},
        {"AdmDate", T::Date},              {"HospitalNumber", T::UpperTrim}, {"UserId", T::UpperTrim}};
    // Belongs to a member that sends nothing. The list still matters because ChooseMember counts
    // it: a call with other than eight arguments raises db::Error.
    static const std::vector<Param> receivableSummary = {
        {"HospitalNumber", T::Unchanged}, {"AdmissionNumber", T::Unchanged}, {"AdmissionDate", T::Unchanged},
        {"DischargeDate", T::Unchanged},  {"BillingDate", T::Unchanged},     {"RoomId", T::Unchanged},
        {"AccountNumber", T::Unchanged},  {"UserId", T::Unchanged}};
    // Selects row A when argument 14, HospitalBillPart, reads as true.
    static const Choice partA = {Choice::Flag, 14};
    // Takes what partA leaves, a null flag included, so its row has to come second. The 14 is not
    // read for Otherwise.
    static const Choice partB = {Choice::Otherwise, 14};

// One template for both parts, so the two rows cannot drift apart. The part is joined in by
// literal concatenation and therefore has to be a string literal: "A" puts 'A' between the
// discharge time and the user id.
#define ZEVA_DISCHARGES_SUMMARY(part)                                                                                  \
    "Billing..sp_Zeva_Insert_Discharges_Summary '<AdmissionNumber>', '<HospitalNumber>', '<PatientName>', "          \
    "'<AccountNumber>', '<Company>', '<ReferenceNumber>', '<Description>', <HospitalBill>, <MedicalFee>, "           \
    "'<Remarks>', '<AdmissionDate>' ,'<AdmissionTime>', '<DischargeDate>', '<DischargeTime>', '" part "', "         \
    "'<UserId>'"

    // A nullptr before a choice fills the column slot, which a write does not read; the {} before
    // kUser is a default choice, Always. The two rows of a member need parameter lists of equal
    // length, because ChooseMember checks the argument count against the first row only.
    static const std::vector<MemberSpec> members = {
        {I, "Manual_Registration_To_TbMaster", Shape::Write,
         {{"HospitalNumber", T::UpperTrim}, {"LastName", T::UpperTrim}, {"FirstName", T::UpperTrim},
          {"MiddleName", T::UpperTrim}, {"Housestreet", T::UpperTrim}, {"Barangay", T::UpperTrim},
          {"ZipCode", T::UpperTrim}, {"Sex", T::UpperTrim}, {"BirthDate", T::Unchanged},
          {"TelephoneNumber", T::Unchanged}, {"Age", T::Unchanged}, {"CivilStatus", T::UpperTrim},
          {"SSSGSISNumber", T::UpperTrim}},
         "Billing..sp_Zeva_Manual_Register_To_TbMaster '<HospitalNumber>','<LastName>',  '<FirstName>', "
         "'<MiddleName>', '<Housestreet>', '<Barangay>', '<ZipCode>', '<Sex>' ,'<BirthDate>', '<TelephoneNumber>', "
         "'<Age>', '<CivilStatus>', '<SSSGSISNumber>'"},
        {I, "Manual_Registration_To_TbOutpatient", Shape::Write,
         {{"HospitalNumber", T::UpperTrim}, {"AdmissionNumber", T::UpperTrim}, {"AccountNumber", T::UpperTrim},
          {"AdmissionDate", T::Date}, {"DischargeDate", T::Date}},
         "Billing..sp_Zeva_Manual_Register_To_tbOutpatient '<HospitalNumber>', '<AdmissionNumber>', "
         "'<AccountNumber>', '<AdmissionDate>', '<DischargeDate>'"},
        {I, "Master_File2", Shape::Write,
         {{"HospitalNumber", T::UpperTrim}, {"Nationality", T::UpperTrim}, {"Religion", T::UpperTrim},
          {"BarangayCaptain", T::UpperTrim}},
         "Billing..sp_zeva_insert_TbMaster2 '<HospitalNumber>', '<Nationality>', '<Religion>', '<BarangayCaptain>'"},

        {I, "Patient_Transaction", Shape::Write, outCharge,
         "Billing..sp_Billing_Post_Outpatient_Charges '<AdmissionNumber>', '<ReferenceNumber>','<RevenueCode>', "
         "'<ItemCode>', <Quantity>, <Amount>, '<AccountingSide>', '<UserId>'",
         nullptr, kOut},
        {I, "Patient_Transaction", Shape::Write, inCharge,
         "Billing..sp_Billing_Post_Charges '<AdmissionNumber>', '<ReferenceNumber>' , '<RevenueCode>','<ItemCode>', "
         "<Quantity>, '<Amount>','<AccountingSide>', '<RoomId>','<UserId>'",
         nullptr, kIn},
        {I, "Patient_Transaction_Specific_Date", Shape::Write, datedCharge,
         "Billing..sp_Billing_Post_Outpatient_Charges_Specific_Date '<AdmissionNumber>', '<ReferenceNumber>',"
         "'<RevenueCode>', '<ItemCode>', <Quantity>, <Amount>, '<AccountingSide>', '<UserId>', '<TransactionDate>'",
         nullptr, kOut},
        {I, "Patient_Transaction_Specific_Date", Shape::Write, datedCharge,
         "Billing..sp_Billing_Post_Charges_Specific_Date '<AdmissionNumber>', '<ReferenceNumber>' , '<RevenueCode>',"
         "'<ItemCode>', <Quantity>, '<Amount>','<AccountingSide>', '<RoomId>','<UserId>', '<TransactionDate>'",
         nullptr, kIn},
        {I, "Patient_Transaction_To_Stockcard", Shape::Write, inCharge,
         "Billing..sp_Billing_Post_Charges_To_Stockcard '<AdmissionNumber>', '<ReferenceNumber>' , '<RevenueCode>',"
         "'<ItemCode>', <Quantity>, '<Amount>','<AccountingSide>', '<RoomId>','<UserId>'"},
        {I, "Room_And_Board", Shape::Write,
         {{"AdmissionNumber", T::Unchanged}, {"UserId", T::Unchanged}, {"Amount", T::PlainNumber},
          {"RoomId", T::UpperTrim}, {"Rundate", T::Date}},
         "Billing..sp_Billing_Post_Room_And_Board_Auto '<AdmissionNumber>', '<UserId>', <Amount>, '<RoomId>', "
         "'<Rundate>'"},
        {I, "Medicare_Payment", Shape::Write,
         {{"AdmissionNumber", T::UpperTrim}, {"Amount", T::Amount}, {"ReferenceNumber", T::UpperTrim}},
         "Billing..sp_Billing_Insert_Medicare_Payment '<AdmissionNumber>', '<Amount>', '<ReferenceNumber>'"},

        {I, "Receivable_Detail", Shape::Write,
         {{"AdmissionNumber", T::UpperTrim}, {"Description", T::UpperTrim}, {"AccountNumber", T::UpperTrim},
          {"Quantity", T::PlainNumber}, {"Amount", T::Amount}, {"TransactionDate", T::Date},
          {"HospitalNumber", T::UpperTrim}, {"ReferenceNumber", T::UpperTrim}},
         "Billing..sp_Zeva_Insert_Receivable_Detail '<AdmissionNumber>', '<Description>', '<AccountNumber>', "
         "<Quantity>, <Amount>, '<TransactionDate>', '<HospitalNumber>', '<ReferenceNumber>'"},
        {I, "Within_Confinement_Transactions_At_Receivable_Details", Shape::Write, confinement(T::Trimmed),
         "Billing..sp_Zeva_Save_Within_Confinement_Transactions_At_Receivable_Details '<AdmissionNumber>', "
         "'<AccountNumber>', '<HospitalNumber>', '<DischargeDate>', '<TableType>'"},
        {I, "Late_Transactions_At_Receivable_Details", Shape::Write, confinement(T::Unchanged),
         "Billing..sp_Zeva_Save_Late_Transactions_At_Receivable_Details '<AdmissionNumber>', '<AccountNumber>', "
         "'<HospitalNumber>', '<DischargeDate>', '<TableType>'"},
        {I, "Summary_of_OPD_Services", Shape::Write, opdServices,
         "Billing..sp_Zeva_Insert_Summary_of_OPD_Services '<PatientName>', '<HospitalNumber>' , '<AccountNumber>' , "
         "<Room>, <Nursery>, <Operating>, <Delivery>, <Recovery>, <Xray>, <Central>, <Laboratory>, <Pharmacy>, "
         "<Rehab>, <Ultra>, <Others>, <Medicare>, <Discount>, <Payment>, <ProfFee>, '<UserId>'"},
        {I, "Discharges_Summary", Shape::Write, discharges, ZEVA_DISCHARGES_SUMMARY("A"), nullptr, partA},
        {I, "Discharges_Summary", Shape::Write, discharges, ZEVA_DISCHARGES_SUMMARY("B"), nullptr, partB},
        {I, "Inpatient_Total_Bill_To_Table", Shape::Write, totalBill,
         "Billing..sp_Billing_Update_Inpatient_Total_Bill '<AdmissionNumber>', '<PatientName>', '<Room>', "
         "'<AttendingDoctor>', '<Creditline>',  <balance>, '<AccountNumber>',  <TotalDeposit>, <TotalPayment>, "
         "'<Station>', '<CreditMemoAndDeposit>', '<Remarks>', '<AdmDate>', '<HospitalNumber>', '<UserId>'"},
        {I, "Receivable_Summary", Shape::NoCommand, receivableSummary},

        {I, "Automatic_Outpatient_Receivable_Posting_Log", Shape::Write, {{"LogDate", T::Date}},
         "insert into billing..tbzevaautoreceivablelog(lastlog) values ('<LogDate>')"},
        {I, "Room_Charging_Log", Shape::Write, {{"LogDate", T::Trimmed}},
         "insert into billing..tbbillautoroomlog(lastlog) values ('<LogDate>')"},

        {D, "Receivable_Discharges", Shape::Write, {{"UserId", T::UpperTrim}},
         "Billing..sp_zeva_delete_receivable_discharges '<UserId>'"},
        {D, "Summary_of_OPD_Services", Shape::Write, {{"UserId", T::UpperTrim}},
         "Billing..sp_Zeva_Delete_Summary_of_OPD_Services '<UserId>'"},
        {D, "Discharges_Summary", Shape::Write, {{"UserId", T::UpperTrim}},
         "Billing..sp_Zeva_Delete_tbZevaDischargesSummary '<UserId>'"},
        {D, "Admission_Receivable_Details", Shape::Write, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_Zeva_Delete_Admission_Receivable_Details '<AdmissionNumber>'"},
        {D, "Inpatient_Total_Bill_Table", Shape::Write, {},
         "delete billing..tbbillinpatienttotalbill where UserID = '<EmployeeCode>'", nullptr, {}, kUser},
        {D, "Admission_Receivable", Shape::NoCommand,
         {{"HospitalNumber", T::Unchanged}, {"AdmissionNumber", T::Unchanged}}},
    };
#undef ZEVA_DISCHARGES_SUMMARY
    return members;
}
