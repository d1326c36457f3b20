// The collection documents kept per admission: auction, demand and
// absconded letters, the three notices of a promissory note, and the
// promissory-note, chattel and land-mortgage records. One table per kind,
// one row per admission. An insert refuses an admission that already has
// its document (the update changes it) and an update one that has none;
// an unknown admission, a date that is no date or an amount that is no
// amount is refused and nothing is written. The searches only read.

#include "server/procs/dataaccess/DataAccessProcs.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv::dataaccess {

namespace {

// Column kinds: 'T' text, 'D' date, 'A' amount, 'I' whole number.
struct DocumentTable {
    // Spliced into the SQL text as it stands, since a table name cannot be bound as a parameter.
    // It must stay a fixed literal from this source and never come from an argument.
    const char *table;
    // Completes the refusal messages of write, as in "admission X already has its demand letter",
    // so it is worded to fit after "its" and "no".
    const char *noun;
    // The order here is the order in which a search returns the columns, after IDNum. The letter
    // picks the branch of columnValue that checks and converts the argument.
    std::vector<std::pair<const char *, char>> columns; // beside the key IDNum
};

// A procedure: its name, its table, 'S' search, 'I' insert or 'U' update,
// and the columns its arguments fill, in order.
struct DocumentProc {
    const char *name;
    // Index into kTables, so it depends on the order of the entries there.
    int table;
    // Only 'S' and 'I' are tested for: registration takes whatever is not 'S' as a write, and
    // write takes whatever is not 'I' as an update.
    char mode;
    // The position in this list is the argument's position in the call, and the length is the
    // exact number of arguments. IDNum must be among them, but for a write it may stand anywhere.
    // A search uses only the length, because it reads its key from argument 0.
    std::vector<const char *> columns;
};

// Entries are found by position: kProcs refers to them as 0 to 8, so a new table goes at the end,
// and inserting or reordering means renumbering kProcs. IDNum is left out of the column lists
// because search and write add it themselves.
const std::vector<DocumentTable> kTables = {
    {"Billing__tbZevaAuctionLetter", "auction letter", {{"PayeeName", 'T'}, {"Address1", 'T'}, {"Address2", 'T'}, {"AuctionDate", 'D'}, {"AuctionTime", 'T'}, {"IssueDate", 'D'}}},
    {"Billing__tbZevaProNoteThirdNotice", "third notice", {{"Address1", 'T'}, {"Address2", 'T'}, {"Confinement", 'T'}, {"Doctor1", 'T'}, {"Doctor2", 'T'}, {"Doctor3", 'T'}, {"Doctor4", 'T'}, {"Doctor5", 'T'}, {"DoctorFee1", 'A'}, {"DoctorFee2", 'A'}, {"DoctorFee3", 'A'}, {"DoctorFee4", 'A'}, {"DoctorFee5", 'A'}, {"HospitalBill", 'A'}, {"HospitalBillAsOf", 'D'}, {"Interest", 'A'}, {"InterestEndDate", 'D'}, {"InterestStartDate", 'D'}, {"TotalAccountDueAsOf", 'D'}, {"NoticeDate", 'T'}, {"FullName", 'T'}}},
    {"Billing__tbZevaProNoteSecondNotice", "second notice", {{"Address1", 'T'}, {"Address2", 'T'}, {"TotalOutstanding", 'A'}, {"AsOfDate", 'T'}, {"Confinement", 'T'}, {"DateRange", 'T'}, {"DueDate", 'T'}, {"Interest", 'T'}, {"NoticeDate", 'T'}, {"OutstandingAccount", 'T'}, {"OutstandingAccountAsOf", 'T'}, {"PatientName", 'T'}, {"PayeeName", 'T'}, {"TotalOutstandingAccount", 'T'}, {"TotalOutstandingAccountAsOf", 'T'}}},
    {"Billing__tbZevaProNoteFirstNotice", "first notice", {{"Address1", 'T'}, {"Address2", 'T'}, {"Amount", 'A'}, {"Confinement", 'T'}, {"DueDate", 'T'}, {"NoticeDate", 'T'}, {"PatientName", 'T'}, {"PayeeName", 'T'}, {"Settlement", 'T'}}},
    {"Billing__tbZevaDemandLetter", "demand letter", {{"PayeeName", 'T'}, {"Address1", 'T'}, {"Address2", 'T'}, {"IssueDate", 'D'}}},
    {"Billing__tbZevaAbscondedLetter", "absconded letter", {{"PayeeName", 'T'}, {"Address1", 'T'}, {"Address2", 'T'}, {"IssueDate", 'D'}, {"PayWithin", 'I'}}},
    {"Billing__tbZevaPromissoryNoteRecord", "promissory note", {{"AR", 'T'}, {"Admitting", 'T'}, {"Amount", 'A'}, {"ApprovedBy", 'T'}, {"Billing", 'T'}, {"Collateral", 'T'}, {"CoMaker", 'T'}, {"CoMakerAddress1", 'T'}, {"CoMakerAddress2", 'T'}, {"CoMakerTelNum", 'T'}, {"Doctor1", 'T'}, {"Doctor2", 'T'}, {"Doctor3", 'T'}, {"Doctor4", 'T'}, {"Doctor5", 'T'}, {"Doctor6", 'T'}, {"Doctor7", 'T'}, {"Doctor8", 'T'}, {"DoctorFee1", 'T'}, {"DoctorFee2", 'T'}, {"DoctorFee3", 'T'}, {"DoctorFee4", 'T'}, {"DoctorFee5", 'T'}, {"DoctorFee6", 'T'}, {"DoctorFee7", 'T'}, {"DoctorFee8", 'T'}, {"DueDate", 'D'}, {"HospitalBill", 'A'}, {"IssueDate", 'D'}, {"Remarks", 'T'}, {"ResponsibleParty", 'T'}, {"RespAddress1", 'T'}, {"RespAddress2", 'T'}, {"RespTelNum", 'T'}, {"TermOfPayment", 'T'}, {"TotalBill", 'A'}}},
    {"Billing__tbZevaChattel", "chattel mortgage", {{"Mortgagor", 'T'}, {"Residence", 'T'}, {"POAddress", 'T'}, {"Make", 'T'}, {"MotorNumber", 'T'}, {"ChassisNumber", 'T'}, {"PlateNumber", 'T'}, {"Color", 'T'}, {"DocumentNumber", 'T'}, {"PageNumber", 'T'}, {"BookNumber", 'T'}, {"ResCertNumber", 'T'}, {"ResCertIssuedIn", 'T'}, {"ResCertIssuedOn", 'D'}, {"Amount", 'A'}, {"ChattelDate", 'D'}, {"Witness", 'T'}}},
    {"Billing__tbZevaMortgage", "land mortgage", {{"Mortgagor", 'T'}, {"Address1", 'T'}, {"Address2", 'T'}, {"LandSite", 'T'}, {"TaxNumber", 'T'}, {"Amount", 'A'}, {"Period", 'I'}, {"North", 'T'}, {"South", 'T'}, {"East", 'T'}, {"West", 'T'}, {"Kind", 'T'}, {"Area", 'T'}, {"MortgageDate", 'D'}, {"CommTaxNum1", 'T'}, {"IssuedIn1", 'T'}, {"IssuedOn1", 'D'}, {"CommTaxNum2", 'T'}, {"IssuedIn2", 'T'}, {"IssuedOn2", 'D'}, {"Witness", 'T'}, {"AckDate", 'D'}, {"TitleNumber", 'T'}, {"CaseNumber", 'T'}, {"CADNumber", 'T'}, {"Line1", 'T'}, {"Line2", 'T'}, {"Line3", 'T'}, {"Line4", 'T'}, {"Line5", 'T'}, {"Line6", 'T'}, {"Line7", 'T'}, {"Line8", 'T'}, {"Line9", 'T'}, {"Line10", 'T'}, {"Line11", 'T'}, {"Line12", 'T'}, {"Line13", 'T'}, {"Line14", 'T'}, {"Line15", 'T'}, {"LotNumber", 'T'}, {"Line16", 'T'}}},
};
// The column lists follow each procedure's own argument order, which can differ from the table's.
// They may also be shorter: sp_zeva_update_Auction_Letter has no IssueDate, so a change leaves the
// stored issue date alone. Reordering a list changes which argument fills which column, without
// any error when both are text.
const std::vector<DocumentProc> kProcs = {
    {"sp_zeva_search_auction_letter", 0, 'S', {"IDNum"}},
    {"sp_zeva_insert_Auction_Letter", 0, 'I', {"IDNum", "PayeeName", "Address1", "Address2", "AuctionDate", "AuctionTime", "IssueDate"}},
    {"sp_zeva_update_Auction_Letter", 0, 'U', {"IDNum", "PayeeName", "Address1", "Address2", "AuctionDate", "AuctionTime"}},
    {"sp_Zeva_Search_ProNote_Third_Notice", 1, 'S', {"IDNum"}},
    {"sp_Zeva_Insert_ProNote_Third_Notice", 1, 'I', {"IDNum", "Address1", "Address2", "Confinement", "Doctor1", "Doctor2", "Doctor3", "Doctor4", "Doctor5", "DoctorFee1", "DoctorFee2", "DoctorFee3", "DoctorFee4", "DoctorFee5", "HospitalBill", "HospitalBillAsOf", "Interest", "InterestEndDate", "InterestStartDate", "TotalAccountDueAsOf", "NoticeDate", "FullName"}},
    {"sp_Zeva_Update_ProNote_Third_Notice", 1, 'U', {"IDNum", "Address1", "Address2", "Confinement", "Doctor1", "Doctor2", "Doctor3", "Doctor4", "Doctor5", "DoctorFee1", "DoctorFee2", "DoctorFee3", "DoctorFee4", "DoctorFee5", "HospitalBill", "HospitalBillAsOf", "Interest", "InterestEndDate", "InterestStartDate", "TotalAccountDueAsOf", "NoticeDate", "FullName"}},
    {"sp_zeva_search_pronote_second_notice", 2, 'S', {"IDNum"}},
    {"sp_zeva_insert_pronote_second_notice", 2, 'I', {"IDNum", "Address1", "Address2", "TotalOutstanding", "AsOfDate", "Confinement", "DateRange", "DueDate", "Interest", "NoticeDate", "OutstandingAccount", "OutstandingAccountAsOf", "PatientName", "PayeeName", "TotalOutstandingAccount", "TotalOutstandingAccountAsOf"}},
    {"sp_zeva_update_pronote_second_notice", 2, 'U', {"IDNum", "Address1", "Address2", "TotalOutstanding", "AsOfDate", "Confinement", "DateRange", "DueDate", "Interest", "NoticeDate", "OutstandingAccount", "OutstandingAccountAsOf", "PatientName", "PayeeName", "TotalOutstandingAccount", "TotalOutstandingAccountAsOf"}},
    {"sp_zeva_search_pronote_first_notice", 3, 'S', {"IDNum"}},
    {"sp_zeva_insert_pronote_first_notice", 3, 'I', {"Address1", "Address2", "IDNum", "Amount", "Confinement", "DueDate", "NoticeDate", "PatientName", "PayeeName", "Settlement"}},
    {"sp_zeva_update_pronote_first_notice", 3, 'U', {"Address1", "Address2", "IDNum", "Amount", "Confinement", "DueDate", "NoticeDate", "PatientName", "PayeeName", "Settlement"}},
    {"sp_zeva_search_demand_letter", 4, 'S', {"IDNum"}},
    {"sp_zeva_insert_demand_letter", 4, 'I', {"IDNum", "PayeeName", "Address1", "Address2"}},
    {"sp_zeva_update_demand_letter", 4, 'U', {"IDNum", "PayeeName", "Address1", "Address2"}},
    {"sp_zeva_insert_demand_letter_dostra", 4, 'I', {"IDNum", "PayeeName", "Address1", "Address2", "IssueDate"}},
    {"sp_zeva_update_demand_letter_Dostra", 4, 'U', {"IDNum", "PayeeName", "Address1", "Address2"}},
    {"sp_zeva_search_Absconded_letter", 5, 'S', {"IDNum"}},
    {"sp_zeva_insert_absconded_letter", 5, 'I', {"IDNum", "PayeeName", "Address1", "Address2", "IssueDate", "PayWithin"}},
    {"sp_zeva_update_absconded_letter", 5, 'U', {"IDNum", "PayeeName", "Address1", "Address2", "PayWithin"}},
    {"sp_zeva_search_promissory_note", 6, 'S', {"IDNum"}},
    {"sp_Zeva_Insert_Promissory_Note", 6, 'I', {"AR", "Admitting", "Amount", "ApprovedBy", "Billing", "Collateral", "CoMaker", "CoMakerAddress1", "CoMakerAddress2", "CoMakerTelNum", "Doctor1", "Doctor2", "Doctor3", "Doctor4", "Doctor5", "Doctor6", "Doctor7", "Doctor8", "DoctorFee1", "DoctorFee2", "DoctorFee3", "DoctorFee4", "DoctorFee5", "DoctorFee6", "DoctorFee7", "DoctorFee8", "DueDate", "HospitalBill", "IDNum", "IssueDate", "Remarks", "ResponsibleParty", "RespAddress1", "RespAddress2", "RespTelNum", "TermOfPayment", "TotalBill"}},
    {"sp_Zeva_Update_Promissory_Note", 6, 'U', {"AR", "Admitting", "Amount", "ApprovedBy", "Billing", "Collateral", "CoMaker", "CoMakerAddress1", "CoMakerAddress2", "CoMakerTelNum", "Doctor1", "Doctor2", "Doctor3", "Doctor4", "Doctor5", "Doctor6", "Doctor7", "Doctor8", "DoctorFee1", "DoctorFee2", "DoctorFee3", "DoctorFee4", "DoctorFee5", "DoctorFee6", "DoctorFee7", "DoctorFee8", "DueDate", "HospitalBill", "IDNum", "IssueDate", "Remarks", "ResponsibleParty", "RespAddress1", "RespAddress2", "RespTelNum", "TermOfPayment", "TotalBill"}},
    {"sp_Zeva_Search_Chattel", 7, 'S', {"IDNum"}},
    {"sp_zeva_Insert_Chattel", 7, 'I', {"IDNum", "Mortgagor", "Residence", "POAddress", "Make", "MotorNumber", "ChassisNumber", "PlateNumber", "Color", "DocumentNumber", "PageNumber", "BookNumber", "ResCertNumber", "ResCertIssuedIn", "ResCertIssuedOn", "Amount", "ChattelDate", "Witness"}},
    {"sp_zeva_Update_Chattel", 7, 'U', {"IDNum", "Mortgagor", "Residence", "POAddress", "Make", "MotorNumber", "ChassisNumber", "PlateNumber", "Color", "DocumentNumber", "PageNumber", "BookNumber", "ResCertNumber", "ResCertIssuedIn", "ResCertIssuedOn", "Amount", "ChattelDate", "Witness"}},
    {"sp_Zeva_Search_Mortgage", 8, 'S', {"IDNum"}},
    {"sp_Zeva_Insert_Mortgage", 8, 'I', {"IDNum", "Mortgagor", "Address1", "Address2", "LandSite", "TaxNumber", "Amount", "Period", "North", "South", "East", "West", "Kind", "Area", "MortgageDate", "CommTaxNum1", "IssuedIn1", "IssuedOn1", "CommTaxNum2", "IssuedIn2", "IssuedOn2", "Witness", "AckDate", "TitleNumber", "CaseNumber", "CADNumber", "Line1", "Line2", "Line3", "Line4", "Line5", "Line6", "Line7", "Line8", "Line9", "Line10", "Line11", "Line12", "Line13", "Line14", "Line15", "LotNumber", "Line16"}},
    {"sp_Zeva_Update_Mortgage", 8, 'U', {"IDNum", "Mortgagor", "Address1", "Address2", "LandSite", "TaxNumber", "Amount", "Period", "North", "South", "East", "West", "Kind", "Area", "MortgageDate", "CommTaxNum1", "IssuedIn1", "IssuedOn1", "CommTaxNum2", "IssuedIn2", "IssuedOn2", "Witness", "AckDate", "TitleNumber", "CaseNumber", "CADNumber", "Line1", "Line2", "Line3", "Line4", "Line5", "Line6", "Line7", "Line8", "Line9", "Line10", "Line11", "Line12", "Line13", "Line14", "Line15", "LotNumber", "Line16"}},
};

// Finds the kind by an exact, case-sensitive match of the column name. IDNum never gets here, as
// write takes it out first.
char kindOf(const DocumentTable &t, const QString &column)
{
    for (const auto &[name, kind] : t.columns)
        if (column == QLatin1String(name))
            return kind;
    // A name missing from the table's list counts as text, so a date or amount misspelt in kProcs
    // would lose its check here.
    return 'T';
}

// An argument as its column stores it; refuses what is not of its kind.
QVariant columnValue(const ProcContext &ctx, const QVariantList &args, int i, const QString &column, char kind)
{
    // The column name is handed on as the label of the value, so that a refusal can say which
    // argument was wrong.
    switch (kind) {
    case 'D':
        // A null date is passed on as it is; unlike the procedures that need a period, nothing
        // here insists that a date be given.
        return store::date(ctx, args, i, column);
    case 'A':
        return store::moneyValue(store::money(ctx, args, i, column));
    case 'I': {
        // Tested before parsing, so that a blank argument is stored as 0 and not refused. An empty
        // PayWithin or Period therefore reads back as 0, not as null.
        if (store::trimmed(args, i).isEmpty())
            return 0;
        const std::optional<qint64> n = store::parseInteger(args.value(i));
        if (!n)
            store::fail(ctx, QStringLiteral("%1 must be a whole number, not '%2'").arg(column, store::text(args, i)));
        // Dereferencing is valid only because store::fail does not return when the parse gave
        // nothing.
        return *n;
    }
    // Shared by 'T' and any letter without a branch of its own: the text is stored without a
    // check.
    default:
        return store::text(args, i);
    }
}

// Looks the document up by its key alone, without requiring the visit to exist. An unknown
// admission and one without the document both give a result with columns but no rows.
void search(ProcContext &ctx, const DocumentTable &t, const QVariantList &args)
{
    QStringList columns{QStringLiteral("IDNum")};
    for (const auto &c : t.columns)
        columns << QString::fromLatin1(c.first);
    // Only names from kTables are formatted into the statement; the admission number is bound to
    // the placeholder.
    ResultSet r = ctx.query(QStringLiteral("SELECT %1 FROM %2 WHERE IDNum = ?")
                                .arg(columns.join(QStringLiteral(", ")), QLatin1String(t.table)),
                            {store::trimmed(args, 0)});
    // The same list built the SELECT, so names and values line up, and callers see the names spelt
    // as in kTables.
    r.columns = columns;
    ctx.addResult(std::move(r));
}

// Serves both inserts and updates. All arguments are converted first, then the visit and the
// existing row are checked, and only then does the single statement run, so a refusal at any
// earlier step leaves the table untouched.
void write(ProcContext &ctx, const DocumentProc &p, const DocumentTable &t, const QVariantList &args)
{
    QString visit;
    QStringList columns;
    QVariantList values;
    // columns and values grow together, one entry each per pass, so the value at a position always
    // belongs to the column at that position. The SQL built below relies on this.
    for (size_t i = 0; i < p.columns.size(); ++i) {
        const QString column = QString::fromLatin1(p.columns[i]);
        // The key is kept apart because its place varies: it is argument 0 for most procedures, 2
        // for the first notice and 28 for the promissory note.
        if (column == u"IDNum") {
            visit = store::trimmed(args, int(i)).toUpper();
            continue;
        }
        columns << column;
        // A bad value is refused here, before the admission is looked up, so a call with both
        // faults reports the value.
        values << columnValue(ctx, args, int(i), column, kindOf(t, column));
    }
    // From here on the key is v.idNum, the number as the visit record gives it, and not the typed
    // argument.
    const store::Visit v = store::requireVisit(ctx, visit);
    // Decides between the two refusals below: an insert needs no row yet, an update needs one.
    const bool exists = store::scalar(ctx, QStringLiteral("SELECT count(*) FROM %1 WHERE IDNum = ?").arg(QLatin1String(t.table)),
                                      {v.idNum})
                            .toLongLong() > 0;
    if (p.mode == 'I') {
        if (exists)
            store::fail(ctx, QStringLiteral("admission %1 already has its %2; change it instead")
                                       .arg(v.idNum, QLatin1String(t.noun)));
        // One placeholder more than there are columns, for IDNum. sp_zeva_insert_demand_letter
        // fills three columns and so gets four marks.
        QStringList marks(columns.size() + 1, QStringLiteral("?"));
        // IDNum is named first in the INSERT, so its value must come first too.
        values.prepend(v.idNum);
        // Columns the procedure does not take are not named and get the table's default. For the
        // demand letter the list is IDNum, PayeeName, Address1, Address2, with IssueDate left out.
        ctx.exec(QStringLiteral("INSERT INTO %1 (IDNum, %2) VALUES (%3)")
                     .arg(QLatin1String(t.table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values);
    } else {
        // Without this test the UPDATE would match no row and the call would seem to succeed,
        // since the count exec returns is not looked at.
        if (!exists)
            store::fail(ctx, QStringLiteral("admission %1 has no %2 to change").arg(v.idNum, QLatin1String(t.noun)));
        QStringList sets;
        for (const QString &c : std::as_const(columns))
            sets << c + QStringLiteral(" = ?");
        // The key goes last this time, because the placeholder in the WHERE clause follows those
        // of the SET list.
        values << v.idNum;
        // Columns outside the procedure's list keep their stored values.
        ctx.exec(QStringLiteral("UPDATE %1 SET %2 WHERE IDNum = ?").arg(QLatin1String(t.table), sets.join(QStringLiteral(", "))),
                 values);
    }
}

} // namespace

// Turns each kProcs entry into a registered procedure, so a new one needs only a table row there
// and no code here.
void registerDocumentProcedures()
{
    // Must loop by reference: the lambdas keep pointers to the entries of kProcs and kTables after
    // this function returns. Those vectors are constant and live as long as the program, whereas a
    // copy made in the loop would be gone.
    for (const DocumentProc &p : kProcs) {
        // at() throws on a table index out of range, so a wrong entry shows at registration and
        // not at the first call.
        const DocumentTable &t = kTables.at(size_t(p.table));
        // Given as both the minimum and the maximum, so no argument is optional.
        const int count = int(p.columns.size());
        // The access mode follows from this choice: searches are registered as read-only, inserts
        // and updates as writing. A search needs only its table, while a write also needs the
        // entry for its mode and argument order.
        if (p.mode == 'S')
            registerProcedure(QStringLiteral("Billing"), QString::fromLatin1(p.name), count, count,
                              [tp = &t](ProcContext &ctx, const QVariantList &args) { search(ctx, *tp, args); },
                              ProcAccess::ReadOnly);
        else
            registerProcedure(QStringLiteral("Billing"), QString::fromLatin1(p.name), count, count,
                              [pp = &p, tp = &t](ProcContext &ctx, const QVariantList &args) { write(ctx, *pp, *tp, args); },
                              ProcAccess::Writes);
    }
}

} // namespace srv::dataaccess
