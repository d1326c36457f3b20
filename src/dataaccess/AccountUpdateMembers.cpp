// Counters, discharges, recalls and single settings of an admission's
// account, the patient master file and the removal of a doctor's charge.
//
// Where a member chooses by the admission's form it tests the trimmed,
// upper-cased number, as every other member does. A day compared with a
// posting time runs from the day to before the next, so the last second
// of the day is not lost.

#include "dataaccess/ProcedureMembers.h"

namespace {

// Nearly the whole table belongs to this class; the class below has two members here,
// Revoke_Discharge_Notice and Doctor_Transaction.
constexpr const char *U = "clsUpdateProcedures";
constexpr const char *D = "clsDeleteProcedures";
using T = Treatment;

// Position 0 is the argument tested, so a list used with kOut and kIn must begin with
// AdmissionNumber.
const Choice kOut = {Choice::OutPatient, 0};
// Stands for the numbers kOut does not take. In the Account rows the pair decides between '2' for
// an out-patient and '1' for the rest.
const Choice kIn = {Choice::Otherwise, 0};

// Picks a row by a yes-or-no argument at the given position, counted from 0: flag(2) on the notice
// list below looks at CloseBill. Moving a parameter in such a list means changing this number too.
Choice flag(int arg) { return {Choice::Flag, arg}; }
// The row for when the flag is not set. It carries the same position as its flag row, so the two
// read as a pair.
Choice otherwise(int arg) { return {Choice::Otherwise, arg}; }

// Shared by the members that need nothing but the admission: the single out-patient discharge, the
// three recalls and the withdrawn discharge notice. cashBasis also starts from it. It is built
// when the program starts, so AccountUpdateMembers must not be called from the static initialiser
// of another source file, which might run earlier.
const std::vector<Param> kAdmission = {{"AdmissionNumber", T::UpperTrim}};
// Serves Account, which chooses by the number in first place, and the change of account on an
// admission's receivables, which has one command for both kinds of patient.
const std::vector<Param> kAdmissionAccount = {{"AdmissionNumber", T::UpperTrim}, {"AccountNumber", T::UpperTrim}};

} // namespace

// Builds the table once, on the first call. A row ties a class and member name to its parameters
// and command text; where a name has several rows, their Choice tells which one applies. Adding a
// parameter means adding its placeholder to the command of each of those rows.
const std::vector<MemberSpec> &AccountUpdateMembers()
{
    // MarkARDate appears in neither command text. It serves to choose the row, which sends '1'
    // when it is set and '2' when it is not, for in-patients and out-patients alike.
    static const std::vector<Param> flagged = {{"AdmissionNumber", T::UpperTrim}, {"MarkARDate", T::Unchanged}};
    // CloseBill chooses the row and is not sent. When it is set the clerk's name goes along;
    // otherwise the command carries '' in that place, so BillingClerk has no effect. The admission
    // number is trimmed here but keeps its case.
    static const std::vector<Param> notice = {
        {"AdmissionNumber", T::Trimmed}, {"BillingClerk", T::UpperTrim}, {"CloseBill", T::Unchanged}};
    // Clear chooses among three rows and is not sent. The row for Clear stands first and sends '3'
    // whatever the form of the number; without Clear an out-patient number sends '2' and another
    // one '1'. The order matters because a number with Clear set also fits one of the later rows.
    static const std::vector<Param> lastUpdated = {{"AdmissionNumber", T::UpperTrim}, {"Clear", T::Unchanged}};
    // Thirteen parameters: the admission number, nine whole numbers and three more. The list
    // starts as a copy, so adding to it leaves the shared kAdmission as it was.
    static const std::vector<Param> cashBasis = [] {
        std::vector<Param> p = kAdmission;
        // The mixed spelling is deliberate to keep: okeyNU, okeyAU and okeyRTS begin with a small
        // letter in the command's placeholders too, and the two must agree. These nine stand there
        // without quotes, hence the whole-number treatment.
        for (const char *n : {"OkeyLab", "OkeyXray", "OkeyUltra", "OkeyPT", "OkeyCT", "OkeyHS", "okeyNU", "okeyAU",
                              "okeyRTS"})
            p.push_back({n, T::Integer});
        // Remark comes between the whole numbers and the last two values because the procedure
        // takes its arguments by position.
        p.push_back({"Remark", T::Unchanged});
        p.push_back({"OkeyPH", T::Unchanged});
        p.push_back({"OkeyCS", T::Unchanged});
        return p;
    }();
    // BirthDate is handled as text and not as a date, so the caller settles its format.
    // SeniorCitizen is the one value without quotes in the command and is therefore turned into a
    // whole number.
    static const std::vector<Param> masterFile = {
        {"HospitalNumber", T::UpperTrim}, {"Street", T::UpperTrim},     {"Barangay", T::UpperTrim},
        {"ZipCode", T::UpperTrim},        {"Sex", T::UpperTrim},        {"BirthDate", T::UpperTrim},
        {"CivilStatus", T::UpperTrim},    {"Occupation", T::UpperTrim}, {"TelephoneNumber", T::UpperTrim},
        {"SSSGSISNumber", T::UpperTrim},  {"SeniorCitizen", T::Integer}};
    // One list and one row serve both kinds of patient, unlike Account, which needs a row for
    // each. The date and the amount get their own treatments; Amount goes into the command without
    // quotes.
    static const std::vector<Param> doctorLine = {
        {"AdmissionNumber", T::UpperTrim}, {"RevenueID", T::UpperTrim}, {"ItemID", T::UpperTrim},
        {"TransactionDate", T::Date},      {"ReferenceNumber", T::UpperTrim}, {"Amount", T::Amount},
        {"UserId", T::UpperTrim}};
    // Describes the nine arguments of Receivable_Summary, a member without a command. With no
    // placeholders to fill there is nothing to format, so the values are left as passed.
    static const std::vector<Param> receivableSummary = {
        {"AdmissionNumber", T::Unchanged}, {"Amount", T::Unchanged},          {"StartDate", T::Unchanged},
        {"TotalHospital", T::Unchanged},   {"TotalMedicare", T::Unchanged},   {"TotalProfessional", T::Unchanged},
        {"HospitalNumber", T::Unchanged},  {"AccountNumber", T::Unchanged},   {"PatientRcvNum", T::Unchanged}};

    // Two names can lead to one procedure: Charge_Slip_Last_Number and Billing_Charge_Slip_Number
    // both raise the last charge slip number, so a caller that runs both raises it twice. The
    // recalls share a procedure as well and differ in its last argument: '1' for receivables, '2'
    // for an out-patient, '3' for billing. Copying such a row without changing that digit would
    // recall the account to the wrong place.
    static const std::vector<MemberSpec> members = {
        {U, "Admission_Last_Number", Shape::Write,
         {{"HospitalNumber", T::Amount, "##########"}, {"OPDID", T::Amount, "##########"},
          {"UpdateType", T::Unchanged}},
         "Billing..sp_Zeva_Update_Admission_Last_Number <HospitalNumber>, <OPDID>, '<UpdateType>'"},
        {U, "Charge_Slip_Last_Number", Shape::Write, {}, "Billing..sp_billing_increment_lastchargeslipnumber "},
        {U, "Billing_Charge_Slip_Number", Shape::Write, {}, "Billing..sp_billing_increment_lastchargeslipnumber "},

        {U, "Outpatients_Discharge_Date", Shape::Write, {{"AdmissionDate", T::Date}},
         "Billing..sp_Zeva_Discharge_OutPatients '<AdmissionDate>'"},
        {U, "Outpatient_Discharge_Date", Shape::Write, kAdmission,
         "Billing..sp_Zeva_Discharge_OutPatient '<AdmissionNumber>'"},
        {U, "Discharge_And_Close_Account_Outpatients", Shape::Write, {{"AdmissionDate", T::Date}},
         "Billing..sp_Zeva_Discharge_and_Close_Account_Outpatients '<AdmissionDate>'"},
        {U, "Discharge_OutPatient", Shape::Write, flagged,
         "Billing..sp_billing_discharge_outpatient '<AdmissionNumber>','1'", nullptr, flag(1)},
        {U, "Discharge_OutPatient", Shape::Write, flagged,
         "Billing..sp_billing_discharge_outpatient '<AdmissionNumber>','2'", nullptr, otherwise(1)},
        {U, "Discharge_InPatient", Shape::Write, flagged,
         "Billing..sp_billing_discharge_Inpatient '<AdmissionNumber>','1'", nullptr, flag(1)},
        {U, "Discharge_InPatient", Shape::Write, flagged,
         "Billing..sp_billing_discharge_Inpatient '<AdmissionNumber>','2'", nullptr, otherwise(1)},
        {U, "Nurse_Discharge_Notice", Shape::Write, notice,
         "Billing..sp_Billing_Update_Nurse_Discharge_Notice '<AdmissionNumber>','<BillingClerk>','1'", nullptr,
         flag(2)},
        {U, "Nurse_Discharge_Notice", Shape::Write, notice,
         "Billing..sp_Billing_Update_Nurse_Discharge_Notice '<AdmissionNumber>','','1'", nullptr, otherwise(2)},
        {U, "Recall_InPatient_At_AR", Shape::Write, kAdmission, "Billing..sp_billing_recall_patient '<AdmissionNumber>','1'"},
        {U, "Recall_InPatient_At_Billing", Shape::Write, kAdmission,
         "Billing..sp_billing_recall_patient '<AdmissionNumber>','3'"},
        {U, "Recall_OutPatient", Shape::Write, kAdmission, "Billing..sp_billing_recall_patient '<AdmissionNumber>','2'"},
        {D, "Revoke_Discharge_Notice", Shape::Write, kAdmission,
         "delete Station..tbNurseDischargeNotice where idnum = '<AdmissionNumber>'"},

        {U, "Billing_Date", Shape::Write, {{"AdmissionNumber", T::Unchanged}, {"BillingDate", T::Date}},
         "Billing..sp_Zeva_Update_Billing_Date '<AdmissionNumber>', '<BillingDate>'"},
        {U, "All_Account_Number_Of_Admission_Receivable", Shape::Write, kAdmissionAccount,
         "Billing..sp_Zeva_Update_All_Receivable_Accounts '<AdmissionNumber>', '<AccountNumber>'"},
        {U, "Watcher_Rate", Shape::Write, {{"AdmissionNumber", T::UpperTrim}, {"WatcherRate", T::PlainNumber}},
         "Billing..sp_Billing_Update_WatcherRate '<AdmissionNumber>', '<WatcherRate>'"},
        {U, "Invoice_Status", Shape::Write,
         {{"AdmissionNumber", T::UpperTrim}, {"AccountNumber", T::UpperTrim}, {"Invoiced", T::Integer}},
         "Billing..sp_Zeva_Update_Invoice_Status '<AdmissionNumber>', '<AccountNumber>', <Invoiced>"},
        {U, "BlockList_Status", Shape::Write, {{"HospitalNumber", T::UpperTrim}, {"Status", T::UpperTrim}},
         "Billing..sp_Zeva_BlockList_Status '<HospitalNumber>', '<Status>'"},
        {U, "Credit_Limit", Shape::Write, {{"AdmissionNumber", T::UpperTrim}, {"CreditLimit", T::PlainNumber}},
         "Billing..sp_billing_update_creditlimit '<AdmissionNumber>', <CreditLimit>"},
        {U, "Account", Shape::Write, kAdmissionAccount,
         "Billing..sp_billing_update_account '<AdmissionNumber>', '<AccountNumber>', '2'", nullptr, kOut},
        {U, "Account", Shape::Write, kAdmissionAccount,
         "Billing..sp_billing_update_account '<AdmissionNumber>', '<AccountNumber>', '1'", nullptr, kIn},
        {U, "LastUpdatedAR", Shape::Write, lastUpdated, "Billing..sp_Zeva_Update_LastUpdatedAR '<AdmissionNumber>', '3'",
         nullptr, flag(1)},
        {U, "LastUpdatedAR", Shape::Write, lastUpdated, "Billing..sp_Zeva_Update_LastUpdatedAR '<AdmissionNumber>', '2'",
         nullptr, kOut},
        {U, "LastUpdatedAR", Shape::Write, lastUpdated, "Billing..sp_Zeva_Update_LastUpdatedAR '<AdmissionNumber>', '1'",
         nullptr, kIn},
        {U, "Make_Cash_Basis", Shape::Write, cashBasis,
         "Billing..sp_Billing_Make_Cash_Basis '<AdmissionNumber>', <OkeyLab>,  <OkeyXray>, <OkeyUltra>, <OkeyPT>, "
         "<OkeyCT>, <OkeyHS>, <okeyNU>, <okeyAU>,<okeyRTS>, '<Remark>',  <OkeyPH>, <OkeyCS>"},
        {U, "Outpatient_Number", Shape::Write, {{"AdmissionNumber", T::UpperTrim}, {"OPDNumber", T::UpperTrim}},
         "Billing..sp_Billing_Update_Outpatient_Number '<AdmissionNumber>', '<OPDNumber>'"},
        {U, "RoomRate", Shape::Write, {{"AdmissionNumber", T::UpperTrim}, {"RoomRate", T::PlainNumber}},
         "Billing..sp_Billing_Update_RoomRate '<AdmissionNumber>', '<RoomRate>'"},

        {U, "Master_File", Shape::Write, masterFile,
         "Billing..sp_zeva_update_tbmaster '<HospitalNumber>', '<Street>', '<Barangay>', '<ZipCode>', '<Sex>', "
         "'<BirthDate>', '<CivilStatus>', '<Occupation>', '<TelephoneNumber>', '<SSSGSISNumber>', <SeniorCitizen>"},
        {U, "Master_File2", Shape::Write,
         {{"HospitalNumber", T::UpperTrim}, {"Nationality", T::UpperTrim}, {"Religion", T::UpperTrim},
          {"BarangayCaptain", T::UpperTrim}},
         "Billing..sp_zeva_update_TbMaster2 '<HospitalNumber>', '<Nationality>', '<Religion>', '<BarangayCaptain>'"},
        {U, "Password", Shape::Write, {{"UserName", T::UpperTrim}, {"Password", T::Unchanged}},
         "update password..tbpasswordmain set password = '<Password>'where employeeid = '<UserName>'"},

        {U, "Recompute_Receivable_Summary", Shape::NoCommand, {{"AdmissionNumber", T::Unchanged}}},
        {U, "Total_Professional", Shape::NoCommand, {{"AdmissionNumber", T::Unchanged}}},
        {U, "Total_Medicare", Shape::NoCommand, {{"AdmissionNumber", T::Unchanged}}},
        {U, "Receivable_Summary", Shape::NoCommand, receivableSummary},

        // The store finds the visit's line table and takes back live lines only.
        {D, "Doctor_Transaction", Shape::Write, doctorLine,
         "Billing..sp_Zeva_Delete_Doctor_Line '<AdmissionNumber>', '<RevenueID>', '<ItemID>', '<TransactionDate>', "
         "'<ReferenceNumber>', <Amount>, '<UserId>'"},
    };
    // The table is constant and lasts until the program ends, so a caller may keep a reference to
    // a row.
    return members;
}
