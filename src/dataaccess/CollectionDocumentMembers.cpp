// Collection documents kept per admission: the auction, demand and
// absconded letters, the first to third notices of a promissory note, the
// barangay captain and the hospital officials they name, and the
// promissory-note, chattel and land-mortgage records. Each kind has a
// search, an insert and an update; an insert and its update send the same
// record (a few updates leave out the issue date).

#include "dataaccess/ProcedureMembers.h"

namespace {

// The same member name recurs under these three classes: Auction_Letter is a search, an insert and
// an update. The class therefore has to be read together with the name.
constexpr const char *S = "clsSearchProcedures";
constexpr const char *I = "clsInsertProcedures";
constexpr const char *U = "clsUpdateProcedures";
using T = Treatment;

// Shared by the nine searches that look a document up by admission. It is built with the file's
// other globals and copied into the table on the first call of CollectionDocumentMembers, so that
// call must not come from another file's static initialisation.
const std::vector<Param> kAdmission = {{"AdmissionNumber", T::UpperTrim}};

// Letters: admission, payee, two address lines (as typed).
const std::vector<Param> kLetter = {{"AdmissionNumber", T::UpperTrim},
                                    {"PayeeName", T::Unchanged},
                                    {"Address1", T::Unchanged},
                                    {"Address2", T::Unchanged}};

// Copies the four letter arguments and appends the extra ones, leaving the shared kLetter
// untouched. With IssueDate alone the result has five arguments.
std::vector<Param> letterWith(std::initializer_list<Param> more)
{
    std::vector<Param> p = kLetter;
    p.insert(p.end(), more);
    return p;
}

// Gives the first count names one common treatment, in array order. The array must hold at least
// count names, as nothing checks it here. A count of 5 on kDoctors yields Doctor1 to Doctor5. Only
// the pointers are stored, so the names must outlive the list; string literals do.
std::vector<Param> numbered(const char *const *names, int count, Treatment t)
{
    std::vector<Param> p;
    for (int i = 0; i < count; ++i)
        p.push_back({names[i], t});
    return p;
}

// These texts must equal the placeholders in the macros below. The third notice takes the first
// five, the promissory note all eight.
const char *const kDoctors[] = {"Doctor1", "Doctor2", "Doctor3", "Doctor4", "Doctor5", "Doctor6", "Doctor7", "Doctor8"};
// Kept apart from the doctors' names because the commands list all names before all fees, and
// because the third notice treats the two groups differently.
const char *const kDoctorFees[] = {"DoctorFee1", "DoctorFee2", "DoctorFee3", "DoctorFee4",
                                   "DoctorFee5", "DoctorFee6", "DoctorFee7", "DoctorFee8"};
// The mortgage has a sixteenth line too, but its command puts the lot number before it, so Line16
// is added separately.
const char *const kLines[] = {"Line1", "Line2",  "Line3",  "Line4",  "Line5",  "Line6",  "Line7", "Line8",
                              "Line9", "Line10", "Line11", "Line12", "Line13", "Line14", "Line15"};

// Joins the parts in the order given, which lets a list mix hand-written arguments with numbered
// runs. In the calls below each inner brace pair is one part, so an extra or missing pair changes
// how the arguments are grouped.
std::vector<Param> concat(std::initializer_list<std::vector<Param>> parts)
{
    std::vector<Param> all;
    for (const std::vector<Param> &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The argument texts are macros because the compiler joins neighbouring literals, which lets an
// insert and its update share one text. The three notice macros start with a blank since the
// procedure name before them ends without one. All 22 arguments here stand in apostrophes, amounts
// included.
#define ZEVA_THIRD_NOTICE                                                                                              \
    " '<AdmissionNumber>', '<Address1>', '<Address2>', '<Confinement>',  '<Doctor1>', '<Doctor2>', '<Doctor3>', "     \
    "'<Doctor4>', '<Doctor5>', '<DoctorFee1>', '<DoctorFee2>', '<DoctorFee3>', '<DoctorFee4>', '<DoctorFee5>', "      \
    "'<HospitalBill>', '<HospitalBillAsOf>', '<Interest>', '<InterestEndDate>', '<InterestStartDate>', "             \
    "'<TotalAccountDueAsOf>', '<NoticeDate>', '<FullName>'"
// TotalOutstanding is the one argument without apostrophes, so its text must be a plain number:
// 1200.00 passes, 1,200.00 or an empty text raises db::Error. The closing bracket keeps its
// placeholder distinct from TotalOutstandingAccount, which begins with the same letters.
#define ZEVA_SECOND_NOTICE                                                                                             \
    " '<AdmissionNumber>', '<Address1>', '<Address2>', <TotalOutstanding>, '<AsOfDate>', '<Confinement>', "          \
    "'<DateRange>', '<DueDate>', '<Interest>', '<NoticeDate>', '<OutstandingAccount>', '<OutstandingAccountAsOf>', " \
    "'<PatientName>', '<PayeeName>', '<TotalOutstandingAccount>',  '<TotalOutstandingAccountAsOf>'"
// The addresses come before the admission number here, unlike in the other notices. Amount stands
// bare and so must read as a plain number.
#define ZEVA_FIRST_NOTICE                                                                                              \
    " '<Address1>', '<Address2>', '<AdmissionNumber>', <Amount>, '<Confinement>', '<DueDate>', '<NoticeDate>', "     \
    "'<PatientName>', '<PayeeName>', '<Settlement>'"
// This macro and the two after it start without a blank, so the procedure name in the row has to
// end with one. Amount, HospitalBill and TotalBill stand bare; the other 34 arguments are quoted,
// the doctors' fees among them.
#define ZEVA_PROMISSORY_NOTE                                                                                           \
    "'<AR>', '<Admitting>', <Amount>, '<ApprovedBy>', '<Billing>', '<Collateral>', '<CoMaker>',  "                   \
    "'<CoMakerAddress1>', '<CoMakerAddress2>', '<CoMakerTelNum>', '<Doctor1>', '<Doctor2>', '<Doctor3>', "           \
    "'<Doctor4>', '<Doctor5>', '<Doctor6>', '<Doctor7>', '<Doctor8>', '<DoctorFee1>', '<DoctorFee2>', "              \
    "'<DoctorFee3>', '<DoctorFee4>', '<DoctorFee5>', '<DoctorFee6>', '<DoctorFee7>', '<DoctorFee8>', '<DueDate>', "  \
    "<HospitalBill>, '<AdmissionNumber>', '<IssueDate>', '<Remarks>', '<ResponsibleParty>', '<RespAddress1>', "      \
    "'<RespAddress2>', '<RespTelNum>', '<TermOfPayment>', <TotalBill>"
// Amount alone stands bare among the 18 arguments, and its Amount treatment always yields digits
// with two decimals, with no grouping commas to upset the command.
#define ZEVA_CHATTEL                                                                                                   \
    "'<AdmissionNumber>', '<Mortgagor>', '<Residence>', '<POAddress>', '<Make>', '<MotorNumber>', "                  \
    "'<ChassisNumber>', '<PlateNumber>', '<Color>', '<DocumentNumber>', '<PageNumber>', '<BookNumber>', "            \
    "'<ResCertNumber>', '<ResCertIssuedIn>', '<ResCertIssuedOn>', <Amount>, '<ChattelDate>', '<Witness>'"
// Amount and Period stand bare. LotNumber sits between Line15 and Line16, an order that must stay
// as it is because the values are passed by position.
#define ZEVA_MORTGAGE                                                                                                  \
    "'<AdmissionNumber>', '<Mortgagor>', '<Address1>', '<Address2>', '<LandSite>', '<TaxNumber>', <Amount>, "        \
    "<Period>, '<North>', '<South>', '<East>', '<West>', '<Kind>', '<Area>', '<MortgageDate>', '<CommTaxNum1>', "    \
    "'<IssuedIn1>', '<IssuedOn1>', '<CommTaxNum2>', '<IssuedIn2>', '<IssuedOn2>', '<Witness>', '<AckDate>', "        \
    "'<TitleNumber>', '<CaseNumber>', '<CADNumber>', '<Line1>', '<Line2>', '<Line3>', '<Line4>', '<Line5>', "        \
    "'<Line6>', '<Line7>', '<Line8>', '<Line9>', '<Line10>', '<Line11>', '<Line12>', '<Line13>', '<Line14>', "       \
    "'<Line15>', '<LotNumber>', '<Line16>'"

} // namespace

// Builds the argument lists first and then the table that copies them, all once, on the first
// call. A new field for a document needs both an entry in its list and a placeholder in its
// command; where an insert and update share a macro, both commands change together.
const std::vector<MemberSpec> &CollectionDocumentMembers()
{
    // AuctionTime has no pattern of its own, so a value that reads as a time is written as
    // hh:mm:ss, for example 14:30:00.
    static const std::vector<Param> auctionInsert =
        letterWith({{"AuctionDate", T::Date}, {"AuctionTime", T::Time}, {"IssueDate", T::Date}});
    // No IssueDate, matching the update command, which has no placeholder for it; a stored issue
    // date is not sent again.
    static const std::vector<Param> auctionUpdate = letterWith({{"AuctionDate", T::Date}, {"AuctionTime", T::Time}});
    // Fees, bill and interest use Amount, so an empty box is sent as 0.00 while text that is no
    // number raises db::Error. NoticeDate is Unchanged, so text in it keeps the caller's own
    // wording instead of being rewritten as mm/dd/yyyy.
    static const std::vector<Param> third = concat(
        {{{"AdmissionNumber", T::UpperTrim}, {"Address1", T::Unchanged}, {"Address2", T::Unchanged},
          {"Confinement", T::Unchanged}},
         numbered(kDoctors, 5, T::Unchanged), numbered(kDoctorFees, 5, T::Amount),
         {{"HospitalBill", T::Amount}, {"HospitalBillAsOf", T::Date}, {"Interest", T::Amount},
          {"InterestEndDate", T::Date}, {"InterestStartDate", T::Date}, {"TotalAccountDueAsOf", T::Date},
          {"NoticeDate", T::Unchanged}, {"FullName", T::UpperTrim}}});
    // Dates and figures are only trimmed, so they go out in the form the caller wrote. An interest
    // of 1,250.00 keeps its comma, which is acceptable inside apostrophes; TotalOutstanding,
    // standing bare, may not have one.
    static const std::vector<Param> second = {
        {"AdmissionNumber", T::UpperTrim}, {"Address1", T::Trimmed},         {"Address2", T::Trimmed},
        {"TotalOutstanding", T::Trimmed},  {"AsOfDate", T::Trimmed},         {"Confinement", T::Trimmed},
        {"DateRange", T::Trimmed},         {"DueDate", T::Trimmed},          {"Interest", T::Trimmed},
        {"NoticeDate", T::Trimmed},        {"OutstandingAccount", T::Trimmed}, {"OutstandingAccountAsOf", T::Trimmed},
        {"PatientName", T::UpperTrim},     {"PayeeName", T::UpperTrim},      {"TotalOutstandingAccount", T::Trimmed},
        {"TotalOutstandingAccountAsOf", T::Trimmed}};
    // Amount is only trimmed, so the check for a number happens when it is placed in the command:
    // an empty amount is refused here, not turned into 0.00 as the Amount treatment would do.
    static const std::vector<Param> first = {
        {"Address1", T::UpperTrim}, {"Address2", T::UpperTrim},  {"AdmissionNumber", T::UpperTrim},
        {"Amount", T::Trimmed},     {"Confinement", T::UpperTrim}, {"DueDate", T::Trimmed},
        {"NoticeDate", T::Trimmed}, {"PatientName", T::Trimmed}, {"PayeeName", T::Trimmed},
        {"Settlement", T::Unchanged}};
    // Used by the insert alone; the matching update sends the plain four letter arguments.
    static const std::vector<Param> dostra = letterWith({{"IssueDate", T::Date}});
    // PayWithin is quoted in the command yet still checked as a 16-bit whole number: 15 becomes
    // '15', while 40000 raises db::Error before anything is sent.
    static const std::vector<Param> abscondedInsert = letterWith({{"IssueDate", T::Date}, {"PayWithin", T::Integer}});
    // PayWithin can be changed later, so it stays in the update although IssueDate does not.
    static const std::vector<Param> abscondedUpdate = letterWith({{"PayWithin", T::Integer}});
    // Keyed by hospital number, not by admission number like the letters.
    static const std::vector<Param> captain = {{"HospitalNumber", T::UpperTrim}, {"BarangayCaptain", T::UpperTrim}};
    // No key is sent, and the search for the officials takes no argument either.
    static const std::vector<Param> officials = {{"Owner", T::UpperTrim},
                                                 {"OIC", T::UpperTrim},
                                                 {"Accountant", T::UpperTrim},
                                                 {"ARHead", T::UpperTrim},
                                                 {"Attorney", T::UpperTrim}};
    // The fees are treated as text here, unlike in the third notice, so an empty fee is sent as ''
    // and not as 0.00. HospitalBill is passed unchanged into a bare position: the caller must
    // supply a plain number without surrounding blanks. Amount and TotalBill are formatted, so for
    // them an empty value becomes 0.00.
    static const std::vector<Param> note = concat(
        {{{"AR", T::UpperTrim}, {"Admitting", T::UpperTrim}, {"Amount", T::Amount}, {"ApprovedBy", T::UpperTrim},
          {"Billing", T::UpperTrim}, {"Collateral", T::UpperTrim}, {"CoMaker", T::UpperTrim},
          {"CoMakerAddress1", T::UpperTrim}, {"CoMakerAddress2", T::UpperTrim}, {"CoMakerTelNum", T::UpperTrim}},
         numbered(kDoctors, 8, T::UpperTrim), numbered(kDoctorFees, 8, T::UpperTrim),
         {{"DueDate", T::Date}, {"HospitalBill", T::Unchanged}, {"AdmissionNumber", T::UpperTrim},
          {"IssueDate", T::Date}, {"Remarks", T::UpperTrim}, {"ResponsibleParty", T::UpperTrim},
          {"RespAddress1", T::UpperTrim}, {"RespAddress2", T::UpperTrim}, {"RespTelNum", T::UpperTrim},
          {"TermOfPayment", T::UpperTrim}, {"TotalBill", T::Amount}}});
    // The document, page, book and plate numbers are text, so leading zeros survive: page 007
    // stays 007. The certificate date and the chattel date are rewritten as mm/dd/yyyy when they
    // read as dates.
    static const std::vector<Param> chattel = {
        {"AdmissionNumber", T::UpperTrim}, {"Mortgagor", T::UpperTrim},     {"Residence", T::UpperTrim},
        {"POAddress", T::UpperTrim},       {"Make", T::UpperTrim},          {"MotorNumber", T::UpperTrim},
        {"ChassisNumber", T::UpperTrim},   {"PlateNumber", T::UpperTrim},   {"Color", T::UpperTrim},
        {"DocumentNumber", T::UpperTrim},  {"PageNumber", T::UpperTrim},    {"BookNumber", T::UpperTrim},
        {"ResCertNumber", T::UpperTrim},   {"ResCertIssuedIn", T::UpperTrim}, {"ResCertIssuedOn", T::Date},
        {"Amount", T::Amount},             {"ChattelDate", T::Date},        {"Witness", T::UpperTrim}};
    // The numbered lines are Unchanged, so indentation and letter case reach the record as typed,
    // while the fields around them are trimmed and upper-cased. Period must be a whole number in
    // the 16-bit range, since it stands bare. The 26 leading arguments, 15 lines and two closing
    // ones make up the 43 placeholders of the macro.
    static const std::vector<Param> mortgage = concat(
        {{{"AdmissionNumber", T::UpperTrim}, {"Mortgagor", T::UpperTrim}, {"Address1", T::UpperTrim},
          {"Address2", T::UpperTrim}, {"LandSite", T::UpperTrim}, {"TaxNumber", T::UpperTrim}, {"Amount", T::Amount},
          {"Period", T::Integer}, {"North", T::UpperTrim}, {"South", T::UpperTrim}, {"East", T::UpperTrim},
          {"West", T::UpperTrim}, {"Kind", T::UpperTrim}, {"Area", T::UpperTrim}, {"MortgageDate", T::Date},
          {"CommTaxNum1", T::UpperTrim}, {"IssuedIn1", T::UpperTrim}, {"IssuedOn1", T::Date},
          {"CommTaxNum2", T::UpperTrim}, {"IssuedIn2", T::UpperTrim}, {"IssuedOn2", T::Date},
          {"Witness", T::UpperTrim}, {"AckDate", T::Date}, {"TitleNumber", T::UpperTrim},
          {"CaseNumber", T::UpperTrim}, {"CADNumber", T::UpperTrim}},
         numbered(kLines, 15, T::Unchanged), {{"LotNumber", T::UpperTrim}, {"Line16", T::Unchanged}}});

    // Searches come first, then each insert beside its update, which makes a difference between
    // the two easy to spot. Rows with Shape::Write name no result column. The lists are copied
    // into the rows, so one list can serve several of them.
    static const std::vector<MemberSpec> members = {
        {S, "Auction_Letter", Shape::Rows, kAdmission, "Billing..sp_zeva_search_auction_letter '<AdmissionNumber>'"},
        {S, "Third_Notice", Shape::Rows, kAdmission, "Billing..sp_Zeva_Search_ProNote_Third_Notice '<AdmissionNumber>'"},
        {S, "Second_Notice", Shape::Rows, kAdmission, "Billing..sp_zeva_search_pronote_second_notice '<AdmissionNumber>'"},
        {S, "First_Notice", Shape::Rows, kAdmission, "Billing..sp_zeva_search_pronote_first_notice '<AdmissionNumber>'"},
        {S, "Demand_Letter", Shape::Rows, kAdmission, "Billing..sp_zeva_search_demand_letter '<AdmissionNumber>'"},
        {S, "Absconded_Letter", Shape::Rows, kAdmission, "Billing..sp_zeva_search_Absconded_letter '<AdmissionNumber>'"},
        {S, "Barangay_Captain", Shape::Rows, {{"HospitalNumber", T::UpperTrim}},
         "Billing..sp_Zeva_Search_Barangay_Captain '<HospitalNumber>'"},
        {S, "Hospital_Officials", Shape::Rows, {}, "Billing..sp_Billing_Search_Hospital_Officials"},
        {S, "Promissory_Note", Shape::Rows, kAdmission, "Billing..sp_zeva_search_promissory_note '<AdmissionNumber>'"},
        {S, "Chattel", Shape::Rows, kAdmission, "Billing..sp_Zeva_Search_Chattel '<AdmissionNumber>'"},
        {S, "Mortgage", Shape::Rows, kAdmission, "Billing..sp_Zeva_Search_Mortgage '<AdmissionNumber>'"},

        {I, "Auction_Letter", Shape::Write, auctionInsert,
         "Billing..sp_zeva_insert_Auction_Letter '<AdmissionNumber>', '<PayeeName>', '<Address1>', '<Address2>', "
         "'<AuctionDate>', '<AuctionTime>', '<IssueDate>'"},
        {U, "Auction_Letter", Shape::Write, auctionUpdate,
         "Billing..sp_zeva_update_Auction_Letter '<AdmissionNumber>', '<PayeeName>', '<Address1>', '<Address2>', "
         "'<AuctionDate>', '<AuctionTime>'"},
        {I, "Third_Notice", Shape::Write, third, "Billing..sp_Zeva_Insert_ProNote_Third_Notice" ZEVA_THIRD_NOTICE},
        {U, "Third_Notice", Shape::Write, third, "Billing..sp_Zeva_Update_ProNote_Third_Notice" ZEVA_THIRD_NOTICE},
        {I, "Second_Notice", Shape::Write, second, "Billing..sp_zeva_insert_pronote_second_notice" ZEVA_SECOND_NOTICE},
        {U, "Second_Notice", Shape::Write, second, "BILLING..sp_zeva_update_pronote_second_notice" ZEVA_SECOND_NOTICE},
        {I, "First_Notice", Shape::Write, first, "Billing..sp_zeva_insert_pronote_first_notice" ZEVA_FIRST_NOTICE},
        {U, "First_Notice", Shape::Write, first, "Billing..sp_zeva_update_pronote_first_notice" ZEVA_FIRST_NOTICE},
        {I, "Demand_Letter", Shape::Write, kLetter,
         "Billing..sp_zeva_insert_demand_letter '<AdmissionNumber>', '<PayeeName>', '<Address1>', '<Address2>'"},
        {U, "Demand_Letter", Shape::Write, kLetter,
         "Billing..sp_zeva_update_demand_letter '<AdmissionNumber>', '<PayeeName>', '<Address1>', '<Address2>'"},
        {I, "Demand_Letter_Dostra", Shape::Write, dostra,
         "Billing..sp_zeva_insert_demand_letter_dostra '<AdmissionNumber>', '<PayeeName>', '<Address1>', "
         "'<Address2>', '<IssueDate>'"},
        {U, "Demand_Letter_Dostra", Shape::Write, kLetter,
         "Billing..sp_zeva_update_demand_letter_Dostra '<AdmissionNumber>', '<PayeeName>', '<Address1>', '<Address2>'"},
        {I, "Absconded_Letter", Shape::Write, abscondedInsert,
         "Billing..sp_zeva_insert_absconded_letter '<AdmissionNumber>', '<PayeeName>', '<Address1>', '<Address2>', "
         "'<IssueDate>', '<PayWithin>'"},
        {U, "Absconded_Letter", Shape::Write, abscondedUpdate,
         "Billing..sp_zeva_update_absconded_letter '<AdmissionNumber>', '<PayeeName>', '<Address1>', '<Address2>', "
         "'<PayWithin>'"},
        {I, "Barangay_Captain", Shape::Write, captain,
         "Billing..sp_Zeva_Insert_Barangay_Captain '<HospitalNumber>', '<BarangayCaptain>'"},
        {U, "Barangay_Captain", Shape::Write, captain,
         "Billing..sp_Zeva_Update_Barangay_Captain '<HospitalNumber>', '<BarangayCaptain>'"},
        {I, "Hospital_Officials", Shape::Write, officials,
         "Billing..sp_Billing_Insert_Hospital_Officials '<Owner>', '<OIC>', '<Accountant>', '<ARHead>', '<Attorney>'"},
        {U, "Hospital_Officials", Shape::Write, officials,
         "Billing..sp_Billing_Update_Hospital_Officials '<Owner>', '<OIC>', '<Accountant>', '<ARHead>', '<Attorney>'"},
        {I, "Promissory_Note", Shape::Write, note, "Billing..sp_Zeva_Insert_Promissory_Note " ZEVA_PROMISSORY_NOTE},
        {U, "Promissory_Note", Shape::Write, note, "Billing..sp_Zeva_Update_Promissory_Note " ZEVA_PROMISSORY_NOTE},
        {I, "Chattel", Shape::Write, chattel, "Billing..sp_zeva_Insert_Chattel " ZEVA_CHATTEL},
        {U, "Chattel", Shape::Write, chattel, "Billing..sp_zeva_Update_Chattel " ZEVA_CHATTEL},
        {I, "Mortgage", Shape::Write, mortgage, "Billing..sp_Zeva_Insert_Mortgage " ZEVA_MORTGAGE},
        {U, "Mortgage", Shape::Write, mortgage, "Billing..sp_Zeva_Update_Mortgage " ZEVA_MORTGAGE},
    };
    // The rows live until the program ends, so callers may keep the reference.
    return members;
}
