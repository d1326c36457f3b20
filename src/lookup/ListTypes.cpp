/*
 * Answers, for a numeric list type, how its grid is laid out, what its pan limit is and what a
 * pick in it does. The layouts are built once from a table of faces, while limits and picks sit in
 * fixed arrays. Each lookup scans its own table and takes the first match, so a code belongs in
 * one entry per table. The tables are independent: 900 has a pick but no layout, and 17 has a
 * limit but neither of the others. Each lookup therefore has its own answer for a code it does not
 * find.
 */
#include "lookup/ListTypes.h"

#include <algorithm>
#include <utility>

namespace {

using Align = ListLayout::Align;
using Width = ListLayout::Width;

// One face, grid fit over all its columns unless told otherwise.
struct Face {
    ListLayout l;
    // Takes the parts that each face must give. The count cols includes column 0, which has width
    // 0 in the table, so "Company Name?Acct. No.?" has two headings but cols is 3 and there are
    // three widths. Nothing here compares these numbers, so they must be kept in step by hand.
    Face(std::initializer_list<std::int16_t> codes, const char *title, const char *headers, int cols,
         std::initializer_list<int> widths, const char *alignment)
    {
        l.codes = codes;
        l.title = title;
        l.headers = headers;
        l.cols = cols;
        l.widths = widths;
        l.alignment = alignment;
        // The default counts all columns; fit() and sum() replace it with a smaller number.
        l.widthCols = cols;
    }
    // This and the methods after it change the face and return it, so calls can be chained inside
    // the table. A face that leaves one out keeps the ListLayout default for that setting.
    Face &single(const char *title) { l.singleTitle = title; return *this; }
    Face &format() { l.align = Align::Format; return *this; }
    Face &formatOnly() { l.align = Align::FormatOnly; return *this; }
    // Like sum(), this sets both the width mode and the number of columns it counts, so if both
    // were chained the later call would win.
    Face &fit(int k) { l.width = Width::Fit; l.widthCols = k; return *this; }
    Face &sum(int k) { l.width = Width::Sum; l.widthCols = k; return *this; }
    Face &boldCompany() { l.boldCompanyHeaders = true; return *this; }
    // The implicit conversion lets a chained Face stand directly in the braces of a ListLayout
    // vector, which receives a copy.
    operator ListLayout() const { return l; }
};

const char *const Companies = "List of Companies";
// Several faces share these heading strings. This one has nine headings, which with column 0 makes
// the 10 columns its faces state; adding a heading means changing cols, widths and alignment in
// each face that uses it.
const char *const Transactions = "Date?Dept.?Ref. No.?Amount?Code?Description?Qty.?Encoder?Room?";
const char *const AccountStatus =
    "Patient Name?Adm. No.?HNO?Adm. Date?Adm. Time?Room?Doctor?Payment?Balance?Acct. No.?Room Rate?";
const char *const PatientsBilled = "Patient Name?Billed?Disc. Date?Acct. #?Adm. No.?";

// Works in two steps: the table gives every face its common parts, then a loop adds the few
// settings that Face has no method for.
std::vector<ListLayout> buildLayouts()
{
    // One face can serve several codes that look the same. A null title means the table fixes no
    // title for that list. Alignment marks start at column 0, as the widths do, so the first mark
    // belongs to the column of width 0.
    std::vector<ListLayout> t = {
        // Names and codes.
        Face({29, 30000, 32001, 32003, 32006}, Companies, "Company Name?Acct. No.?", 3, {0, 4000, 1200}, "<|<|>")
            .boldCompany(),
        Face({1001, 7000, 7001, 7002, 14000, 14100, 20000, 20001}, Companies, "Company Name?Acct. No.?", 3,
             {0, 4000, 1200}, "<|<|>"),
        Face({1100, 1101, 12000, 13000, 30400, 30500, 32004}, Companies, "Company?Code?", 3, {0, 4000, 1400},
             "<|<|>"),
        Face({4000, 14200, 20002, 20003, 20004}, "List of Business Classes", "Name?Code?", 3, {0, 4000, 1000},
             "<|<|<"),
        // Its opener lists companies, as the aging window's company list does;
        // the pick is the account number (two companies may share a name).
        Face({20005}, Companies, "Name?Code?", 3, {0, 4000, 1000}, "<|<|<"),
        Face({8000, 18000}, "List of Doctors", "Doctor?Code?", 3, {0, 4000, 1200}, "<|<|>"),
        Face({22050}, "List of Revenue Centers", "Revenue Center?Code?", 3, {0, 4000, 1200}, "<|<|>"),
        Face({22100}, "List of Items", "Item Name?Code?", 3, {0, 4000, 1200}, "<|<|>"),
        Face({1103, 31003}, "List of Nationalities", "Nationality?Code?", 3, {0, 4000, 1400}, "<|<|>"),
        Face({1104, 31004}, "List of Religions", "Religion?Code?", 3, {0, 4000, 1400}, "<|<|>"),
        Face({1105, 31002}, "List of Civil Statuses", "Civil Status?Code?", 3, {0, 4000, 1400}, "<|<|>"),
        Face({1000}, "List of Zipcodes", "Province?Town?Zipcode?", 4, {0, 2000, 2000, 1200}, "<|<|<|>"),
        Face({1102, 31001}, "List of Zipcodes", "Town?Province?Code?", 4, {0, 3000, 3000, 2000}, "<|<|<|>"),
        Face({4001}, "List of Zip Codes", "Town?Province?Zipcode", 4, {0, 2000, 2000, 1200}, "<|<|<|>"),

        // Patients, admissions and rooms.
        Face({1}, "List of Inpatients' Room Confinement", "Room?Patient Name?Acct No.?Adm. No.?Hosp. No.?Adm. Date?",
             7, {0, 1000, 4000, 1000, 1100, 1100, 2400}, "<|>|<|>|>|>"),
        Face({2}, "List of Discharge Notices",
             "Name of Patient?Adm. No.?Sent By?Room?Date                     Time?Proc. By?", 7,
             {0, 4000, 1100, 2000, 1000, 2400, 1000}, "<|<|>|<|>|<|<")
            .single("Discharge Notice"),
        Face({3}, "Room Rates", "Room No.?Rate                    ?Class?Station?", 5, {0, 1000, 1400, 600, 2500},
             "<|>|>|^|<")
            .single("Room Rate"),
        Face({5}, "Patient Query Results", PatientsBilled, 6, {0, 4000, 1400, 1400, 1000, 1000}, "<|<|>|>|>|>"),
        Face({7}, "List of Inpatients", PatientsBilled, 6, {0, 4000, 1400, 1400, 1000, 1000}, "<|<|>|>|>|>"),
        Face({19, 26}, "List of Patients", "Patient Name?Billed?Disc. Date?Acct. #?Adm. #?", 6,
             {0, 4000, 1400, 1400, 1000, 1000}, "<|<|>|>|>|>"),
        Face({100}, "List of Inpatients", "Patient Name?Billed?Disc. Date?Acct. #?Adm. No.?Adm. Date?", 7,
             {0, 4000, 1200, 1200, 1000, 1000, 1200}, "<|<|>|>|>|>"),
        Face({101}, "List of Inpatients", PatientsBilled, 6, {0, 4000, 1200, 1200, 1000, 1000}, "<|<|>|>|>|>"),
        Face({3000}, "List of Inpatients", "A?B?C?D?E?F?G?", 7, {0, 4000, 1200, 1200, 1200, 1200, 1200}, ""),
        Face({6000, 7501}, "List of Admissions", "Name?Hosp. No.?Adm. Date? Disc. Date? Adm. Type? Adm. No?", 7,
             {0, 4000, 1200, 1200, 1200, 1400, 1200}, "<|<|>|<|<|<|>"),
        Face({10000, 32005}, "List of Admissions",
             "Name?Hosp. No.?Adm. Date? Disc. Date? Adm. Type? Adm. No?Acct. No.?", 8,
             {0, 4000, 1200, 1200, 1200, 1400, 1200, 1400}, "<|<|>|<|<|<|>|<"),
        Face({10500}, "List of Admission Receivables", "Name?Hosp.No.?Adm. No.?Company?Amount?", 6,
             {0, 4200, 1200, 1200, 1200, 1400}, "<|<|>|>|>"),
        Face({13500}, "List of Invoiced Patients", "Name?Adm.No?Amount?O.R. #?", 5, {0, 4000, 1200, 1000, 1400},
             "<|<|>|>|>"),
        Face({15000}, "List of Endorsement Numbers Issued", "Inv. Date?Inv. No.?Count?User?", 5,
             {0, 1200, 1600, 1000, 1400}, "<|>|>|>|>"),
        Face({21000}, "List of Patient's Confinement and Respective Balances",
             "Adm. Date?Disc. Date?Adm. No.?Account?Balance?", 6, {0, 1200, 1200, 1200, 1400, 1600}, "<|>|>|>|>|>"),
        Face({32000}, "List of Patients", "Last Name?First Name?Middle Name?Hosp. No.?", 5,
             {0, 2000, 2000, 2000, 1400}, "<|<|<|<|>"),
        Face({11}, "History of Room Accomodation", "Date?Time?Old?New?Old Room Rate?", 6,
             {0, 1500, 1000, 1000, 1000, 1400}, ">|>|>|>|>|>")
            .formatOnly(),

        // Transactions and account status.
        Face({4}, "Charge Slips with Reference #",
             "Ref. No.?Amount?Check #?Hosp. #?Adm. #?By?RBy?Date / Time?Dept.?Item?Description?", 12,
             {0, 1300, 1400, 1000, 1000, 1200, 700, 700, 2500, 1000, 1000, 5000}, "<|>|>|>|>|>|<|<|>|<|<|<")
            .single("Charge Slip with Reference #")
            .fit(9),
        Face({10, 23000}, nullptr, Transactions, 10, {0, 1400, 800, 1600, 1400, 600, 4000, 1000, 1000, 1000},
             "<|<|<|<|>|<|<|>|<|>")
            .format()
            .sum(7),
        Face({610}, nullptr, Transactions, 10, {0, 1400, 800, 1600, 1400, 600, 4000, 1000, 1000, 1000},
             "<|<|<|<|>|<|<|>|<|>")
            .format()
            .sum(7),
        Face({16}, "Patient's Statement of Account Sorted By Date", Transactions, 10,
             {0, 1200, 1000, 1000, 1500, 1000, 3400, 1000, 1000, 1000}, "<|<|<|<|>|<|<|>|<|>")
            .fit(7),
        Face({23100}, nullptr, "Date?Name?Adm.No.?Dept.?Description?Amount?Code?Qty.?Encoder?Room?", 11,
             {0, 1200, 3000, 1200, 800, 4000, 1200, 600, 1000, 1000, 1000}, "<|<|<|>|<|<|>|<|>|<|>")
            .format()
            .sum(7),
        Face({15}, nullptr, AccountStatus, 12, {0, 4000, 1000, 1000, 1400, 1400, 1200, 2000, 1200, 1200, 1200, 1200},
             "<|<|>|>|>|>|>|<|>|>|>|>")
            .fit(5),
        Face({80}, "Patients Account Status Sorted by Account Balance", AccountStatus, 12,
             {0, 4000, 1000, 1000, 1400, 1400, 1200, 3000, 1200, 1200, 1200, 1200}, "<|<|>|>|>|>|>|<|>|>|>|>")
            .sum(6),
        Face({69}, "List of Pending Requests", "Date?Ref. No.?Dept.?Item?Description?RBy?", 7,
             {0, 1800, 1200, 1200, 1200, 4000, 1000}, "<|<|>|>|>|>|<")
            .formatOnly(),
        Face({27000}, nullptr, "Acct. Code?Account?Trans. Date?Ref. No.?Description?Amount?", 7,
             {0, 1200, 3400, 1200, 1200, 3000, 1200}, "<|>|<|>|<|<|>"),
        Face({31000}, "Receivable Details", "Account?Trans. Date?Ref. No.?Description.?Amount?", 6,
             {0, 2400, 1200, 1200, 3500, 1200}, "<|<|<|<|<|>")
            .formatOnly(),
        // What stands of each posted line of a code, for the correction to
        // cancel; the pick is the document and item pair.
        Face({901}, "Posted Transactions", "Doc. Num?Item Code?Posted?Quantity?Amount?", 6,
             {0, 1600, 1400, 1300, 1000, 1500}, "<|<|<|<|>|>"),
    };
    // The comparison is with the whole code list, not with one code. If a second code were added
    // to the face for 3, 901 or 4, the match would fail without any message and the settings below
    // would be lost.
    for (ListLayout &l : t) {
        if (l.codes == std::vector<std::int16_t>{3})
            l.amountColumn2 = true;
        // Columns count from 0, and column 0 has no heading here, so 5 is the "Amount" column,
        // after Doc. Num, Item Code, Posted and Quantity.
        if (l.codes == std::vector<std::int16_t>{901})
            l.amountColumn = 5;
        if (l.codes == std::vector<std::int16_t>{4}) {
            l.keyInTitle = true;
            l.printCaption = true;
            l.headerHeight = 270;
        }
    }
    return t;
}

struct Pan {
    std::int16_t code;
    int limit;
};
// Only list types with a limit are named. An entry needs no face of its own: 17 stands here
// without one.
const Pan PanLimits[] = {
    {4, 7}, {15, 6}, {17, 6}, {80, 6}, {10, 4}, {16, 4}, {610, 4}, {23000, 4}, {23100, 4},
};

struct Pick {
    std::int16_t code;
    ListPick pick;
};
using K = ListPick::Kind;
// One shared value for the list types whose pick has the kind Close and needs no form, control or
// number.
const ListPick Closes{K::Close};
// A WriteBack entry names a form, one of its controls and a number. For 20005 the number 2 agrees
// with the "Code" column of its face, the account number, while 14200 has 1, where its face has
// the name. The form and control are plain strings, so the compiler will not notice if either is
// renamed.
const Pick Picks[] = {
    {14000, {K::WriteBack, "frmAgingOptions", "txtFirstCompany", 2}},
    {14200, {K::WriteBack, "frmAgingOptions", "txtClassification", 1}},
    {20005, {K::WriteBack, "frmMovementOptions", "txtFirstCompany", 2}},
    {900, {K::PickPair}},
    {901, {K::PickPair}},
    {20002, {K::PrintAging}},
    {20003, {K::PrintAgingSummary}},
    {10, Closes}, {11, Closes}, {15, Closes}, {16, Closes}, {28, Closes}, {69, Closes},
    {80, Closes}, {328, Closes}, {428, Closes}, {610, Closes}, {3000, Closes},
};

} // namespace

// The table is built on the first call and then kept for the life of the program. It is const and
// never rebuilt, so references and pointers into it stay valid.
const std::vector<ListLayout> &ListLayouts()
{
    static const std::vector<ListLayout> layouts = buildLayouts();
    return layouts;
}

// Searches the code list of each face in table order. The result points into the shared table, so
// the caller must not free it, and it is null for a code with no face, such as 900.
const ListLayout *FindListLayout(std::int16_t code)
{
    for (const ListLayout &l : ListLayouts())
        if (std::find(l.codes.begin(), l.codes.end(), code) != l.codes.end())
            return &l;
    return nullptr;
}

// A code without an entry gives -1, so a caller has to test for that before using the result as a
// limit. For example, 4 gives 7 and 5 gives -1.
int ListPanLimit(std::int16_t code)
{
    for (const Pan &p : PanLimits)
        if (p.code == code)
            return p.limit;
    return -1;
}

// Returns a copy. A code without an entry, such as 1001, gets a default ListPick, so the caller
// always has a value and no null to test for.
ListPick ListPickOf(std::int16_t code)
{
    for (const Pick &p : Picks)
        if (p.code == code)
            return p.pick;
    return {};
}

// Joins the codes of all three tables, so a code in the result may still have no layout: 900 comes
// only from the picks and 17 only from the limits.
std::vector<std::int16_t> KnownListTypes()
{
    std::vector<std::int16_t> out;
    for (const ListLayout &l : ListLayouts())
        out.insert(out.end(), l.codes.begin(), l.codes.end());
    for (const Pan &p : PanLimits)
        out.push_back(p.code);
    for (const Pick &p : Picks)
        out.push_back(p.code);
    // Sorting must come first, because unique() drops only equal neighbours. Code 10 is in all
    // three tables, so it is collected three times; sorting brings the copies together and the
    // next line leaves one.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
