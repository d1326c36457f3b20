// Small records around an account: the barangay captain and the second
// part of a patient's master record, the hospital officials, companies,
// endorsements, the user's statement lines and the bill footers of a visit.
// Every write checks what it names (patient, visit, company, user) and
// refuses bad input with a message before anything is written; the
// searches only read.

#include "server/procs/dataaccess/DataAccessProcs.h"
#include "server/procs/rules/ReportDays.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QDate>
#include <QDateTime>

namespace srv::dataaccess {

namespace {

using store::fail;
using store::trimmed;

// SQL is expected to be a count; a null answer converts to 0 and so reads as not there.
bool exists(ProcContext &ctx, const QString &sql, const QVariantList &params)
{
    return store::scalar(ctx, sql, params).toLongLong() > 0;
}

// The patient's hospital number; refuses a blank or unknown one.
QString requirePatient(ProcContext &ctx, const QString &hospNum)
{
    // The blank check comes first so that a missing number gets its own message and not that of an
    // unknown patient. The number is handed back so that callers can check and keep it in one
    // statement.
    if (hospNum.isEmpty())
        fail(ctx, QStringLiteral("a hospital number is needed"));
    if (!exists(ctx, QStringLiteral("SELECT count(*) FROM Patient_Data__tbMaster WHERE HospNum = ?"), {hospNum}))
        fail(ctx, QStringLiteral("patient %1 is not in the master file").arg(hospNum));
    return hospNum;
}

// Sets COLUMNS of the patient's second master row, creating the row.
void setMaster2(ProcContext &ctx, const QString &hospNum, const QStringList &columns, const QVariantList &values)
{
    // Writes only the columns named: an existing row keeps its other values, and a new row gets
    // just these and the hospital number. For BarangayCaptain alone the text ends in DO UPDATE SET
    // BarangayCaptain = excluded.BarangayCaptain, where excluded is the row that could not be
    // inserted. The conflict clause needs a unique key on hospnum.
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = excluded.") + c;
    // One mark more than there are columns, for the hospital number in front. VALUES must hold one
    // entry for each column, in the same order, or the binding no longer fits the marks.
    QStringList marks(columns.size() + 1, QStringLiteral("?"));
    QVariantList params{hospNum};
    params += values;
    ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbmaster2 (hospnum, %1) VALUES (%2) "
                            "ON CONFLICT (hospnum) DO UPDATE SET %3")
                 .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                      sets.join(QStringLiteral(", "))),
             params);
}

// Takes COUNT arguments starting at FROM, trimmed, in their own order. Callers bind the list
// directly, so that order must be the order of the columns.
QVariantList texts(const QVariantList &args, int from, int count)
{
    QVariantList v;
    for (int i = from; i < from + count; ++i)
        v << trimmed(args, i);
    return v;
}

// Serves both the insert and the update procedure, because setMaster2 creates or changes the row
// as needed. A blank name is written as given and replaces the one on file.
void barangayCaptain(ProcContext &ctx, const QVariantList &args)
{
    const QString hosp = requirePatient(ctx, trimmed(args, 0));
    setMaster2(ctx, hosp, {QStringLiteral("BarangayCaptain")}, {trimmed(args, 1)});
}

// Does not check the patient first: an unknown number, or a patient without a second master row,
// gives an empty result and not a refusal.
void searchBarangayCaptain(ProcContext &ctx, const QVariantList &args)
{
    ResultSet r = ctx.query(QStringLiteral("SELECT hospnum AS HospNum, BarangayCaptain FROM Patient_Data__tbmaster2 "
                                           "WHERE hospnum = ?"),
                            {trimmed(args, 0)});
    r.columns = {QStringLiteral("HospNum"), QStringLiteral("BarangayCaptain")};
    ctx.addResult(std::move(r));
}

// These 17 names are matched by position to arguments 0 to 16 of contacts, so a name may not be
// moved or added without changing the procedure's arguments.
const QStringList kContactColumns = {
    "EmployerName", "EmployerAddress", "EmployerTelNo", "ContactName",   "ContactAddress", "ContactTelNo",
    "ContactRelation", "BarangayCaptain", "SpouseName", "SpouseAddress", "SpouseTelNo",    "FatherName",
    "FatherAddress", "FatherTelNo",   "MotherName",    "MotherAddress", "MotherTelNo"};

// The 18 contact values, the hospital number last.
void contacts(ProcContext &ctx, const QVariantList &args)
{
    // The number sits at index 17, behind the values, whereas the other master-record procedures
    // take it first.
    const QString hosp = requirePatient(ctx, trimmed(args, 17));
    setMaster2(ctx, hosp, kContactColumns, texts(args, 0, 17));
}

// Argument 0 is the patient and 1 to 3 are nationality, religion and barangay captain. The captain
// is the same column that barangayCaptain and contacts write, so whichever runs last decides its
// value.
void master2(ProcContext &ctx, const QVariantList &args)
{
    const QString hosp = requirePatient(ctx, trimmed(args, 0));
    setMaster2(ctx, hosp, {QStringLiteral("Nationality"), QStringLiteral("Religion"), QStringLiteral("BarangayCaptain")},
               texts(args, 1, 3));
}

// Used as the select list, the insert's column list and, split at the comma and blank, the
// result's headings. The separator has to stay exactly as it is, and the order has to match the
// update statement, which writes the names out.
const QString kOfficials = QStringLiteral("Owner, OIC, Accountant, ARHead, Attorney");

void searchOfficials(ProcContext &ctx, const QVariantList &)
{
    ResultSet r = ctx.query(QStringLiteral("SELECT %1 FROM Billing__tbBillHospitalOfficials").arg(kOfficials));
    r.columns = kOfficials.split(QStringLiteral(", "));
    ctx.addResult(std::move(r));
}

// The officials are one record: the insert writes it once, the update changes it.
ProcFn officials(bool insert)
{
    // The flag is captured by value, as the returned function runs long after officials has ended.
    // The table is looked at on each call, so the two procedures always act on its present state.
    return [insert](ProcContext &ctx, const QVariantList &args) {
        const bool recorded = exists(ctx, QStringLiteral("SELECT count(*) FROM Billing__tbBillHospitalOfficials"), {});
        if (insert && recorded)
            fail(ctx, QStringLiteral("the hospital officials are already recorded; change them instead"));
        if (!insert && !recorded)
            fail(ctx, QStringLiteral("no hospital officials are recorded yet"));
        const QVariantList values = texts(args, 0, 5);
        if (insert)
            ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillHospitalOfficials (%1) VALUES (?, ?, ?, ?, ?)")
                         .arg(kOfficials),
                     values);
        else
            ctx.exec(QStringLiteral("UPDATE Billing__tbBillHospitalOfficials SET Owner = ?, OIC = ?, Accountant = ?, "
                                    "ARHead = ?, Attorney = ?"),
                     values);
    };
}

// The order is that of the arguments of both company procedures. The update reads only the first
// eleven, so CompanyID is set when the account is made and not changed afterwards.
const QStringList kCompanyColumns = {"AccountNum", "Company", "Housestreet", "Barangay", "ZipCode", "Status",
                                     "Class",      "Phone",   "TIN",         "VAT",      "Fax",     "CompanyID"};

// A new payer account: its code and name are needed, a code in use is refused.
void insertCompany(ProcContext &ctx, const QVariantList &args)
{
    const QVariantList values = texts(args, 0, 12);
    if (values.at(0).toString().isEmpty() || values.at(1).toString().isEmpty())
        fail(ctx, QStringLiteral("the account code and the company name are needed"));
    // Checked after the blank test and before the insert, so a code in use brings a readable
    // message and the existing company is left as it is.
    if (exists(ctx, QStringLiteral("SELECT count(*) FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {values.at(0)}))
        fail(ctx, QStringLiteral("account %1 is already in use").arg(values.at(0).toString()));
    // The twelve marks take the arguments, and the type is fixed as 'C'. medicareUnderpayment
    // counts only payments by accounts of type 'P', so payments by a company added here never
    // lower that figure.
    ctx.exec(QStringLiteral("INSERT INTO Build_File__tbCoCompany (%1, AccountType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, 'C')")
                 .arg(kCompanyColumns.join(QStringLiteral(", "))),
             values);
}

void updateCompany(ProcContext &ctx, const QVariantList &args)
{
    const QVariantList values = texts(args, 0, 11);
    if (values.at(1).toString().isEmpty())
        fail(ctx, QStringLiteral("the company name is needed"));
    // Starts at 1 because the account code is the key and is not itself changed. Every other
    // column is written, so a blank argument clears what was there.
    QStringList sets;
    for (int i = 1; i < 11; ++i)
        sets << kCompanyColumns.at(i) + QStringLiteral(" = ?");
    // The ten new values come first and the code last, following the marks of SET and then WHERE.
    QVariantList params = values.mid(1);
    params << values.at(0);
    // The number of rows changed doubles as the check that the account exists, which spares a
    // query beforehand. With none changed, nothing was written and the call is refused.
    if (ctx.exec(QStringLiteral("UPDATE Build_File__tbCoCompany SET %1 WHERE AccountNum = ?").arg(sets.join(QStringLiteral(", "))),
                 params) != 1)
        fail(ctx, QStringLiteral("account %1 does not exist").arg(values.at(0).toString()));
}

// Endorsements: an invoice's admission and account with the amount endorsed.
const QString kEndorsementSelect = QStringLiteral(
    "SELECT InvoiceNum, PatientName, IDNum, AccountNum, Amount, UserID, EndorseDate, DateRange "
    "FROM Billing__tbZevaEndorsement");
// Same order as kEndorsementSelect, whose column names it replaces by position in addEndorsements.
const QStringList kEndorsementColumns = {"InvoiceNum", "PatientName", "IDNum",       "AccountNum",
                                         "Amount",     "UserID",      "EndorseDate", "DateRange"};

void insertEndorsement(ProcContext &ctx, const QVariantList &args)
{
    const QString invoice = trimmed(args, 0);
    if (invoice.isEmpty())
        fail(ctx, QStringLiteral("an invoice number is needed"));
    // From here on v.idNum is used in place of the raw argument, so the duplicate check and the
    // insert both work with the number of the visit that was found.
    const store::Visit v = store::requireVisit(ctx, trimmed(args, 2));
    const QString account = trimmed(args, 3);
    if (!exists(ctx, QStringLiteral("SELECT count(*) FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account}))
        fail(ctx, QStringLiteral("account '%1' does not exist").arg(account));
    const store::Money amount = store::money(ctx, args, 4, QStringLiteral("amount"));
    if (amount <= store::Money())
        fail(ctx, QStringLiteral("the amount endorsed must be above 0"));
    const QVariant day = store::date(ctx, args, 6, QStringLiteral("endorsement date"));
    if (day.isNull())
        fail(ctx, QStringLiteral("the endorsement date is needed"));
    // An endorsement is known by invoice, admission and account together. The same admission may
    // therefore stand on one invoice for two accounts, but not twice for the same one.
    if (exists(ctx, QStringLiteral("SELECT count(*) FROM Billing__tbZevaEndorsement WHERE InvoiceNum = ? AND IDNum = ? "
                                   "AND AccountNum = ?"),
               {invoice, v.idNum, account}))
        fail(ctx, QStringLiteral("admission %1 is already endorsed on %2").arg(v.idNum, invoice));
    // The user is checked by userArg while the parameter list is being built, which still happens
    // before the statement runs. The patient's name is stored as the caller gave it, not read from
    // the master file.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaEndorsement (InvoiceNum, PatientName, IDNum, AccountNum, Amount, "
                            "UserID, EndorseDate, DateRange) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {invoice, trimmed(args, 1), v.idNum, account, store::moneyValue(amount), store::userArg(ctx, args, 5), day,
              store::text(args, 7)});
}

void deleteEndorsement(ProcContext &ctx, const QVariantList &args)
{
    // Uses the same three-part key as the insert's duplicate check. A count of 0 means nothing
    // matched, and the caller is told so rather than left to think a row was removed.
    if (ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaEndorsement WHERE InvoiceNum = ? AND IDNum = ? AND AccountNum = ?"),
                 {trimmed(args, 0), trimmed(args, 1), trimmed(args, 2)}) == 0)
        fail(ctx, QStringLiteral("admission %1 is not endorsed on %2 for %3")
                            .arg(trimmed(args, 1), trimmed(args, 0), trimmed(args, 2)));
}

// WHERE is joined into the statement as text, so callers pass fixed conditions and put the
// searched values in PARAMS.
void addEndorsements(ProcContext &ctx, const QString &where, const QVariantList &params)
{
    ResultSet r = ctx.query(kEndorsementSelect + QStringLiteral(" WHERE ") + where +
                                QStringLiteral(" ORDER BY EndorseDate, InvoiceNum, IDNum"),
                            params);
    r.columns = kEndorsementColumns;
    ctx.addResult(std::move(r));
}

void endorsementsOfAdmission(ProcContext &ctx, const QVariantList &args)
{
    addEndorsements(ctx, QStringLiteral("IDNum = ?"), {trimmed(args, 0)});
}

// An invoice's (or every) endorsement of an account in a period, the whole
// last day included. The table type is not needed: the admission's number
// tells its kind.
void endorsementsOfAccount(ProcContext &ctx, const QVariantList &args)
{
    const QVariant start = store::date(ctx, args, 2, QStringLiteral("start date"));
    const QVariant end = store::date(ctx, args, 3, QStringLiteral("ending date"));
    if (start.isNull() || end.isNull())
        fail(ctx, QStringLiteral("both dates are needed"));
    // The first day after the period, compared with <. For an ending date of 2024-01-31 it is
    // 2024-02-01, so an endorsement stamped 2024-01-31 15:00 is still found.
    const QString after = reportdays::dayOf(end.toString()).addDays(1).toString(Qt::ISODate);
    QString where = QStringLiteral("AccountNum = ? AND EndorseDate >= ? AND EndorseDate < ?");
    QVariantList params{trimmed(args, 1), start.toString().left(10), after};
    // The invoice is optional, and its condition and value are both added last so that marks and
    // values stay in step.
    if (!trimmed(args, 0).isEmpty()) {
        where += QStringLiteral(" AND InvoiceNum = ?");
        params << trimmed(args, 0);
    }
    addEndorsements(ctx, where, params);
}

// An admission's refund vouchers, oldest first.
void refundVouchersOfAdmission(ProcContext &ctx, const QVariantList &args)
{
    ResultSet r = ctx.query(QStringLiteral("SELECT VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, "
                                           "AccountNum, WithholdingTax, Recipient, Relationship, UserID, TransDate "
                                           "FROM Billing__tbBillRefundVoucher WHERE IDNum = ? ORDER BY TransDate, VoucherNum"),
                            {trimmed(args, 0)});
    // Follows the select list above name by name; a column added to one has to be added to the
    // other at the same place.
    r.columns = {"VoucherNum", "IDNum", "HospNum", "RefundAmount", "RefundType", "DoctorCode",
                 "AccountNum", "WithholdingTax", "Recipient", "Relationship", "UserID", "TransDate"};
    ctx.addResult(std::move(r));
}

// The user's statement lines.
void addStatementLine(ProcContext &ctx, const QVariantList &args)
{
    // The result is an optional and has to be tested before it is read: a text that is not a whole
    // number gives none, and 0 could not stand for that since it is itself a whole number.
    const std::optional<qint64> n = store::parseInteger(args.value(1));
    if (!n)
        fail(ctx, QStringLiteral("the line number must be a whole number"));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkSOALines (EmployeeID, SOALineNumber, SOALine) VALUES (?, ?, ?)"),
             {store::userArg(ctx, args, 2), *n, store::text(args, 0)});
}

// Removes every line of the one user. The row count is not looked at, so clearing when there are
// no lines is not an error.
void deleteStatementLines(ProcContext &ctx, const QVariantList &args)
{
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkSOALines WHERE EmployeeID = ?"),
             {store::userArg(ctx, args, 0)});
}

// Bill footers: seven lines of a visit, each with the user who wrote it.
void searchFooter(ProcContext &ctx, const QVariantList &args)
{
    // Turns up to seven rows into one. Each CASE yields its text only on the row with its line
    // number and null on the rest, and max skips nulls, so it returns that one text. A line that
    // is not stored comes out null, and a visit with no footer gives no row.
    QStringList select{QStringLiteral("IDNum")};
    QStringList columns{QStringLiteral("IDNum")};
    for (int i = 1; i <= 7; ++i) {
        select << QStringLiteral("max(CASE WHEN LineNo = %1 THEN Footer END) AS Footer%1").arg(i);
        columns << QStringLiteral("Footer%1").arg(i);
    }
    // A second loop, so that all the footers come before all the users in the result: IDNum,
    // Footer1 to Footer7, then UserID1 to UserID7.
    for (int i = 1; i <= 7; ++i) {
        select << QStringLiteral("max(CASE WHEN LineNo = %1 THEN UserID END) AS UserID%1").arg(i);
        columns << QStringLiteral("UserID%1").arg(i);
    }
    ResultSet r = ctx.query(QStringLiteral("SELECT %1 FROM Billing__tbZevaSOAFooter WHERE IDNum = ? GROUP BY IDNum")
                                .arg(select.join(QStringLiteral(", "))),
                            {trimmed(args, 0)});
    r.columns = columns;
    ctx.addResult(std::move(r));
}

ProcFn writeFooter(bool inPatient, bool insert)
{
    return [=](ProcContext &ctx, const QVariantList &args) {
        // A line holding a text, or naming a user, names one on file.
        for (int i = 1; i <= 7; ++i)
            if (!trimmed(args, i).isEmpty() || !trimmed(args, 7 + i).isEmpty())
                store::userArg(ctx, args, 7 + i);
        // Finds the visit and its kind, which must be the one this procedure was made for: an
        // out-patient number given to the in-patient procedure is refused, although both kinds
        // share one footer table.
        const store::Visit v = store::requireVisit(ctx, trimmed(args, 0));
        if (v.inPatient != inPatient)
            fail(ctx, QStringLiteral("%1 is not an %2").arg(v.idNum, inPatient ? QStringLiteral("admission")
                                                                                     : QStringLiteral("out-patient visit")));
        const bool stored =
            exists(ctx, QStringLiteral("SELECT count(*) FROM Billing__tbZevaSOAFooter WHERE IDNum = ?"), {v.idNum});
        if (insert && stored)
            fail(ctx, QStringLiteral("%1 already has its bill footer; change it instead").arg(v.idNum));
        if (!insert && !stored)
            fail(ctx, QStringLiteral("%1 has no bill footer to change").arg(v.idNum));
        // An update replaces the seven lines as a whole instead of changing them one by one. It
        // comes after all the checks, so a refused call leaves the stored footer as it was.
        ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaSOAFooter WHERE IDNum = ? AND LineNo BETWEEN 1 AND 7"), {v.idNum});
        // Taken once before the loop, so the seven lines carry the same time.
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        // All seven lines are written, blank ones too, so even an empty footer counts as stored
        // and can afterwards only be changed, not inserted. A text longer than 80 characters is
        // cut to its first 80.
        for (int i = 1; i <= 7; ++i) {
            const QString user = trimmed(args, 7 + i);
            ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaSOAFooter (IDNum, LineNo, Footer, UserID, UserName, TransDate) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {v.idNum, i, store::text(args, i).left(80), user, store::employeeName(ctx, user), now});
        }
    };
}

} // namespace

// Several names share a function. The insert and update names of the master record do because
// setMaster2 handles both cases, and the two footer searches do because the visit's number alone
// finds the lines.
void registerRecordWriteProcedures()
{
    const auto read = [](const char *name, int args, ProcFn fn) {
        registerProcedure(QStringLiteral("Billing"), QString::fromLatin1(name), args, args, std::move(fn),
                          ProcAccess::ReadOnly);
    };
    // Differs from read only in the access value. Any function that calls ctx.exec has to be
    // registered through this one.
    const auto write = [](const char *name, int args, ProcFn fn) {
        registerProcedure(QStringLiteral("Billing"), QString::fromLatin1(name), args, args, std::move(fn),
                          ProcAccess::Writes);
    };
    read("sp_Zeva_Search_Barangay_Captain", 1, searchBarangayCaptain);
    write("sp_Zeva_Insert_Barangay_Captain", 2, barangayCaptain);
    write("sp_Zeva_Update_Barangay_Captain", 2, barangayCaptain);
    write("sp_Zeva_Insert_Contacts_At_TbMaster2", 18, contacts);
    write("sp_Zeva_Update_Contacts_At_TbMaster2", 18, contacts);
    write("sp_zeva_insert_TbMaster2", 4, master2);
    write("sp_zeva_update_TbMaster2", 4, master2);
    read("sp_Billing_Search_Hospital_Officials", 0, searchOfficials);
    write("sp_Billing_Insert_Hospital_Officials", 5, officials(true));
    write("sp_Billing_Update_Hospital_Officials", 5, officials(false));
    write("sp_Bui_Insert_Company", 12, insertCompany);
    write("sp_Bui_Update_Company_Details", 11, updateCompany);
    read("sp_Zeva_Search_Patient_Endorsement", 1, endorsementsOfAdmission);
    read("sp_zeva_search_endorsement", 5, endorsementsOfAccount);
    write("sp_Zeva_Insert_Endorsement", 8, insertEndorsement);
    write("sp_Zeva_Delete_Endorsement", 3, deleteEndorsement);
    read("sp_billing_search_refund_voucher_all", 1, refundVouchersOfAdmission);
    write("sp_billing_soa_add_line", 3, addStatementLine);
    write("sp_billing_soa_delete_lines", 1, deleteStatementLines);
    read("sp_billing_search_inpatient_bill_footer", 1, searchFooter);
    read("sp_billing_search_outpatient_bill_footer", 1, searchFooter);
    write("sp_billing_insert_inpatient_bill_footer_new", 15,
          writeFooter(true, true));
    write("sp_billing_insert_outpatient_bill_footer_new", 15,
          writeFooter(false, true));
    write("sp_billing_update_inpatient_bill_footer_new", 15,
          writeFooter(true, false));
    write("sp_billing_update_outpatient_bill_footer_new", 15,
          writeFooter(false, false));
}

} // namespace srv::dataaccess
