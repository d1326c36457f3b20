// Small records around an account: companies, a patient's contacts,
// endorsements with their counter, refund vouchers with theirs, the user's
// statement lines and the bill footers of an admission or consultation.
//
// A bill footer's in- or out-patient procedure is chosen on the trimmed,
// upper-cased number, as every other member chooses. A statement line's
// apostrophes become backquotes, as the statement prints them.

#include "dataaccess/ProcedureMembers.h"

namespace {

constexpr const char *S = "clsSearchProcedures";
constexpr const char *I = "clsInsertProcedures";
constexpr const char *U = "clsUpdateProcedures";
constexpr const char *D = "clsDeleteProcedures";
using T = Treatment;

// Makes a parameter list in the order given, with the same trimming and upper-casing for each
// name. It suits lists of plain codes and texts; a list that holds a number, a date or a value to
// be passed as it is has to be spelled out, as the endorsement list is.
std::vector<Param> allUpperTrim(std::initializer_list<const char *> names)
{
    std::vector<Param> p;
    for (const char *n : names)
        p.push_back({n, T::UpperTrim});
    return p;
}

// The 0 is the position of the argument that is tested. AdmissionNumber must therefore stay first
// in the parameter lists of the Bill_Footer rows.
const Choice kOut = {Choice::OutPatient, 0};
// The counterpart of kOut, for a number that is not an out-patient's. In the table a kIn row
// follows its kOut row with the same class, name and parameters; the procedure is what differs, so
// a change to one row usually belongs in both.
const Choice kIn = {Choice::Otherwise, 0};

// Arguments shared by the insert and the update of contacts. It is a macro because the compiler
// joins neighbouring string literals; the procedure name before it must end in a blank. The
// procedures take the values by position, so a changed order here reaches both commands.
#define ZEVA_CONTACTS                                                                                                  \
    "'<EmployerName>', '<EmployerAddress>', '<EmployerTelephoneNumber>', '<ContactName>', '<ContactAddress>', "      \
    "'<ContactTelephoneNumber>', '<ContactRelation>', '<BarangayCaptain>', '<SpouseName>' , '<SpouseAddress>', "     \
    "'<SpouseTelephoneNumber>', '<FatherName>', '<FatherAddress>', '<FatherTelephoneNumber>', '<MotherName>', "      \
    "'<MotherAddress>', '<MotherTelephoneNumber>', '<HospitalNumber>'"
// Arguments shared by the four commands that write a bill footer: the number, seven footer lines
// and seven user ids, by position. A placeholder has to be spelled exactly like its parameter in
// the footer list below.
#define ZEVA_FOOTER                                                                                                    \
    "'<AdmissionNumber>', '<Footer1>', '<Footer2>', '<Footer3>', '<Footer4>', '<Footer5>', '<Footer6>', "            \
    "'<Footer7>', '<UserID1>', '<UserID2>', '<UserID3>', '<UserID4>', '<UserID5>', '<UserID6>', '<UserID7>'"

} // namespace

// Builds the table on the first call and hands out the same one afterwards. The parameter lists
// are declared ahead of the table because its rows are made from them.
const std::vector<MemberSpec> &AccountRecordMembers()
{
    // Twelve values, one more than the update, which takes no CompanyID. The list is written out
    // because two values differ from the rest: ZipCode is trimmed but keeps its case, and
    // CompanyID goes through as passed.
    static const std::vector<Param> companyInsert = {
        {"AccountNumber", T::UpperTrim}, {"Company", T::UpperTrim}, {"Street", T::UpperTrim},
        {"Barangay", T::UpperTrim},      {"ZipCode", T::Trimmed},   {"Status", T::UpperTrim},
        {"BusinessClass", T::UpperTrim}, {"Phone", T::UpperTrim},   {"TIN", T::UpperTrim},
        {"VAT", T::UpperTrim},           {"Fax", T::UpperTrim},     {"CompanyID", T::Unchanged}};
    static const std::vector<Param> companyUpdate =
        allUpperTrim({"AccountNumber", "Company", "Street", "Barangay", "ZipCode", "Status", "BusinessClass", "Phone",
                      "TIN", "VAT", "Fax"});
    // The eighteen names match the placeholders of ZEVA_CONTACTS. HospitalNumber, which tells
    // whose contacts they are, comes last here and not first.
    static const std::vector<Param> contacts = allUpperTrim(
        {"EmployerName", "EmployerAddress", "EmployerTelephoneNumber", "ContactName", "ContactAddress",
         "ContactTelephoneNumber", "ContactRelation", "BarangayCaptain", "SpouseName", "SpouseAddress",
         "SpouseTelephoneNumber", "FatherName", "FatherAddress", "FatherTelephoneNumber", "MotherName",
         "MotherAddress", "MotherTelephoneNumber", "HospitalNumber"});
    // Makes fifteen parameters, 1 + 7 + 7, in the order of ZEVA_FOOTER. The lambda runs once, when
    // the static list is first needed.
    static const std::vector<Param> footer = [] {
        std::vector<Param> p = {{"AdmissionNumber", T::UpperTrim}};
        // Footer lines keep their case and are cut at 80. The nullptr fills the place of the
        // number format, which a text does not use.
        for (const char *n : {"Footer1", "Footer2", "Footer3", "Footer4", "Footer5", "Footer6", "Footer7"})
            p.push_back({n, T::Cut, nullptr, 80});
        for (const char *n : {"UserID1", "UserID2", "UserID3", "UserID4", "UserID5", "UserID6", "UserID7"})
            p.push_back({n, T::UpperTrim});
        return p;
    }();
    // Amount stands without quotes in the command, so it needs the number treatment; DateRange is
    // sent as the caller worded it. The date of the entry is missing here because the caller does
    // not supply it: the list below derives it.
    static const std::vector<Param> endorsement = {
        {"InvoiceNumber", T::UpperTrim}, {"PatientName", T::UpperTrim}, {"AdmissionNumber", T::UpperTrim},
        {"AccountNumber", T::UpperTrim}, {"Amount", T::Amount},         {"UserId", T::UpperTrim},
        {"DateRange", T::Unchanged}};
    // Fills <Today> in the endorsement insert. The -1 says that no argument is its source, unlike
    // a derived value that is worked out from the argument at a given position.
    static const std::vector<Derived> today = {{"Today", Derived::Today, -1}};

    // Reading a counter and raising it are separate members, so a caller that takes a number must
    // also run the update. With lastinvoicenum at 41, the S member Last_Endorsement_Number gives
    // 41 and the U member of that name leaves 42. Refund voucher numbers work the same way, except
    // that their search returns the whole row instead of one value.
    static const std::vector<MemberSpec> members = {
        {I, "Company", Shape::Write, companyInsert,
         "Billing..sp_Bui_Insert_Company '<AccountNumber>',  '<Company>', '<Street>', '<Barangay>', '<ZipCode>', "
         "'<Status>', '<BusinessClass>','<Phone>', '<TIN>', '<VAT>', '<Fax>', '<CompanyID>'"},
        {U, "Company_Details", Shape::Write, companyUpdate,
         "Billing..sp_Bui_Update_Company_Details '<AccountNumber>', '<Company>', '<Street>', '<Barangay>', "
         "'<ZipCode>', '<Status>', '<BusinessClass>', '<Phone>', '<TIN>', '<VAT>', '<Fax>'"},
        {I, "Contacts", Shape::Write, contacts, "Billing..sp_Zeva_Insert_Contacts_At_TbMaster2 " ZEVA_CONTACTS},
        {U, "Contacts", Shape::Write, contacts, "Billing..sp_Zeva_Update_Contacts_At_TbMaster2 " ZEVA_CONTACTS},

        {S, "Endorsement_Numbers", Shape::Rows, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_Zeva_Search_Patient_Endorsement '<AdmissionNumber>'"},
        {S, "Endorsement", Shape::Rows,
         {{"ReferenceNumber", T::UpperTrim}, {"AccountNumber", T::UpperTrim}, {"StartDate", T::Date},
          {"EndingDate", T::Date}, {"TableType", T::Unchanged}},
         "Billing..sp_zeva_search_endorsement '<ReferenceNumber>', '<AccountNumber>', '<StartDate>', '<EndingDate>', "
         "'<TableType>'"},
        {I, "Endorsement", Shape::Write, endorsement,
         "Billing..sp_Zeva_Insert_Endorsement '<InvoiceNumber>','<PatientName>',  '<AdmissionNumber>',"
         "'<AccountNumber>',  <Amount>, '<UserId>','<Today>', '<DateRange>'",
         nullptr, {}, today},
        {D, "Endorsement", Shape::Write, allUpperTrim({"ReferenceNumber", "AdmissionNumber", "AccountNumber"}),
         "Billing..sp_Zeva_Delete_Endorsement '<ReferenceNumber>', '<AdmissionNumber>', '<AccountNumber>'"},
        {S, "Last_Endorsement_Number", Shape::Value, {}, "select lastinvoicenum from billing..tbzevalastendorsementnumber",
         "lastinvoicenum", {}, {}, ValueKind::Amount},
        {U, "Last_Endorsement_Number", Shape::Write, {},
         "update billing..tbzevalastendorsementnumber set lastinvoicenum = lastinvoicenum + 1"},

        {S, "Refund_Vouchers_All", Shape::Rows, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_billing_search_refund_voucher_all '<AdmissionNumber>'"},
        {S, "Refund_Voucher", Shape::Rows, {{"RefundVoucherNumber", T::UpperTrim}},
         "Billing..sp_billing_search_refund_voucher '<RefundVoucherNumber>'"},
        {S, "Last_Refund_Voucher_Number", Shape::Rows, {}, "select * from Billing..tbbillrefundvouchernumber"},
        {U, "Last_Refund_Voucher_Number", Shape::Write, {},
         "update billing..tbbillrefundvouchernumber set lastrvnum = lastrvnum + 1"},

        {I, "SOA_Line", Shape::Write,
         {{"SOALine", T::Backquoted}, {"SOALineNumber", T::Integer}, {"UserId", T::Unchanged}},
         "Billing..sp_billing_soa_add_line '<SOALine>', <SOALineNumber>, '<UserId>'"},
        {D, "SOA_Lines", Shape::Write, {{"UserId", T::Unchanged}}, "Billing..sp_billing_soa_delete_lines '<UserId>'"},

        {S, "Bill_Footer", Shape::Rows, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_billing_search_outpatient_bill_footer '<AdmissionNumber>'", nullptr, kOut},
        {S, "Bill_Footer", Shape::Rows, {{"AdmissionNumber", T::UpperTrim}},
         "Billing..sp_billing_search_inpatient_bill_footer '<AdmissionNumber>'", nullptr, kIn},
        {I, "Bill_Footer", Shape::Write, footer, "Billing..sp_billing_insert_outpatient_bill_footer_new " ZEVA_FOOTER,
         nullptr, kOut},
        {I, "Bill_Footer", Shape::Write, footer, "Billing..sp_billing_insert_inpatient_bill_footer_new " ZEVA_FOOTER,
         nullptr, kIn},
        {U, "Bill_Footer", Shape::Write, footer, "Billing..sp_billing_update_outpatient_bill_footer_new " ZEVA_FOOTER,
         nullptr, kOut},
        {U, "Bill_Footer", Shape::Write, footer, "Billing..sp_billing_update_inpatient_bill_footer_new " ZEVA_FOOTER,
         nullptr, kIn},
    };
    return members;
}
