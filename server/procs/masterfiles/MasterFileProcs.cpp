// The small master files: collectors, section heads, the collection head,
// co-makers, the patient master details and the company file.

#include "server/ProcRegistry.h"
#include "server/core/Counters.h"
#include "server/core/TsqlValues.h"
#include "server/procs/store/LedgerStore.h"

#include <QDate>
#include <stdexcept>

namespace srv {

namespace {

// A missing argument and a NULL one both read as empty text, so callers can ask for an optional
// position without checking the list's length: sp_Zeva_Load_CoMakers called with no argument
// searches for "". The index must not be negative.
QString arg(const QVariantList &a, int i)
{
    return i < a.size() && !a.at(i).isNull() ? a.at(i).toString() : QString();
}

// A stored date-time as "MM/dd/yyyy"; "" for NULL or no date.
QString dateText(const QVariant &v)
{
    DateTime d;
    // The order matters: the year is looked at only after the text has parsed. A year up to 1900
    // counts as no date, so 1900-01-01 gives "" while 1901-01-01 gives "01/01/1901".
    if (v.isNull() || !parseDateTime(QStringView(v.toString()), d) || d.year <= 1900)
        return QString();
    return QDate(d.year, d.month, d.day).toString(QStringLiteral("MM/dd/yyyy"));
}

// Keeps the row's column positions and turns NULL into empty text, so a caller can still replace
// single columns by index afterwards, as loadPxProm does.
QVariantList texts(RowView row)
{
    QVariantList out;
    for (const QVariant &v : row)
        out << (v.isNull() ? QString() : v.toString());
    return out;
}

// A prefix as a range on an indexed TSQL column: every text that begins
// with PREFIX sorts at or after it and before it followed by the highest
// character.
void prefixRange(QStringList &where, QVariantList &params, const QString &column, const QString &prefix)
{
    where << QStringLiteral("%1 >= ?").arg(column) << QStringLiteral("%1 < ?").arg(column);
    // The two values follow the order of the two conditions just added, so a caller adding more
    // conditions must append their values in step. With "Sa" the range takes in "Santos" and stops
    // before "Sb". No LIKE is involved, so "%" or "_" in the prefix are ordinary characters.
    // COLUMN becomes part of the SQL text and must be a fixed name; only the prefix is bound.
    params << prefix << QVariant(prefix + QChar(0xFFFF));
}

// ---------------------------------------------------------------- collectors

void loadCollectors(ProcContext &ctx, const QVariantList &)
{
    // There is no filter on Status, so collectors marked "N" are listed too and can be set back to
    // "Y".
    ResultSet r = ctx.query(QStringLiteral(
        "SELECT CollectorID, coalesce(CollectorName, ''), coalesce(ShortName, ''), coalesce(Status, '') "
        "FROM Billing__tbCashCollector ORDER BY CollectorID"));
    // The coalesce expressions carry no column name of their own, so the names are set here by
    // position. A change to the select list needs the same change in this list.
    r.columns = {QStringLiteral("CollectorID"), QStringLiteral("CollectorName"), QStringLiteral("ShortName"),
                 QStringLiteral("Status")};
    ctx.addResult(r);
}

// Works as loadCollectors does, on the section heads: every status is listed, NULL texts come back
// empty and the result columns are named by position.
void loadSectionHeads(ProcContext &ctx, const QVariantList &)
{
    ResultSet r = ctx.query(QStringLiteral(
        "SELECT code, coalesce(Name, ''), coalesce(Title, ''), coalesce(Status, '') "
        "FROM Build_File__tbCoSectionHead ORDER BY code"));
    r.columns = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Title"), QStringLiteral("Status")};
    ctx.addResult(r);
}

// Code and name are required; the status is "Y" or "N".
void checkPerson(const ProcContext &ctx, const QVariantList &a)
{
    // Both update procedures share this argument order: 0 the code, 1 the name, 3 the status.
    // Position 2, the short name or the title, may be empty and is not checked. The callers write
    // straight after this check, so they rely on store::fail not returning.
    if (arg(a, 0).trimmed().isEmpty())
        store::fail(ctx, QStringLiteral("the code is empty"));
    if (arg(a, 1).trimmed().isEmpty())
        store::fail(ctx, QStringLiteral("the name is empty"));
    // The status is compared trimmed and in upper case, so " y " passes as "Y". The callers repeat
    // the same trimming when they store it; the two must stay alike, or a form accepted here would
    // be stored differently. The message quotes the text as it was sent.
    const QString status = arg(a, 3).trimmed().toUpper();
    if (status != QLatin1String("Y") && status != QLatin1String("N"))
        store::fail(ctx, QStringLiteral("status '%1' is not Y or N").arg(arg(a, 3)));
}

// One statement both creates and changes: a new CollectorID inserts a row, a known one has its
// name, short name and status overwritten. "excluded" stands for the row that could not be
// inserted. ON CONFLICT needs a unique key on CollectorID.
void updateCollectors(ProcContext &ctx, const QVariantList &a)
{
    checkPerson(ctx, a);
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbCashCollector (CollectorID, CollectorName, ShortName, Status) "
                            "VALUES (?, ?, ?, ?) ON CONFLICT (CollectorID) DO UPDATE SET "
                            "CollectorName = excluded.CollectorName, ShortName = excluded.ShortName, "
                            "Status = excluded.Status"),
             {arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3).trimmed().toUpper()});
}

// The same insert-or-overwrite as updateCollectors, keyed on code, with the title in the third
// position. It needs a unique key on code.
void updateSectionHeads(ProcContext &ctx, const QVariantList &a)
{
    checkPerson(ctx, a);
    ctx.exec(QStringLiteral("INSERT INTO Build_File__tbCoSectionHead (code, Name, Title, Status) "
                            "VALUES (?, ?, ?, ?) ON CONFLICT (code) DO UPDATE SET "
                            "Name = excluded.Name, Title = excluded.Title, Status = excluded.Status"),
             {arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3).trimmed().toUpper()});
}

// sp_ZEVA_UpdateZEVAInfo '<head>', '<title>': the one information row.
void updateZevaInfo(ProcContext &ctx, const QVariantList &a)
{
    // The update and the insert below bind the same two values in the same order, so they share
    // one list.
    const QVariantList v{arg(a, 0).trimmed(), arg(a, 1).trimmed()};
    // The update has no WHERE because the table is meant to hold a single row. A count of 0 means
    // the table is still empty, and only then is the row inserted; inserting without this test
    // would add a row at every save.
    if (ctx.exec(QStringLiteral("UPDATE Billing__tbZevaInfo SET CollectionHead = ?, Title = ?"), v) == 0)
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaInfo (CollectionHead, Title) VALUES (?, ?)"), v);
}

// ---------------------------------------------------------------- co-makers

const QString CoMakerColumns = QStringLiteral(
    "code, coalesce(LastName, ''), coalesce(FirstName, ''), coalesce(MiddleName, ''), coalesce(Barangay, ''), "
    "coalesce(ZipCode, ''), coalesce(TelNo, ''), coalesce(Relationship, ''), coalesce(EmployerName, ''), "
    "coalesce(EmployerAddress, ''), coalesce(EmployerTelNo, ''), coalesce(Remarks, '')");

// sp_Zeva_Load_CoMakers '<text>': the co-maker whose code is the text, then
// the first CoMakerListLimit whose last name begins with it, by name ('' :
// from the start of the file). The list is re-read at every keystroke, so it
// stays short; more letters narrow it.
constexpr int CoMakerListLimit = 500;
// The typed text may be a code or the start of a last name, so two queries are run and merged into
// one result. The row found by code comes first and does not count towards the limit, so up to 501
// rows can come back when code is unique.
void loadCoMakers(ProcContext &ctx, const QVariantList &a)
{
    const QString search = arg(a, 0).trimmed();
    ResultSet out;
    out.columns = {QStringLiteral("code"),     QStringLiteral("LastName"),        QStringLiteral("FirstName"),
                   QStringLiteral("MiddleName"), QStringLiteral("Barangay"),      QStringLiteral("ZipCode"),
                   QStringLiteral("TelNo"),    QStringLiteral("Relationship"),    QStringLiteral("Employer Name"),
                   QStringLiteral("Employer Address"), QStringLiteral("Employer Tel. No."),
                   QStringLiteral("Remarks")};
    // Remembers the co-maker already put out by code, so that the name list below does not show
    // the same one twice.
    QString byCode;
    if (!search.isEmpty()) {
        const ResultSet c = ctx.query(
            QStringLiteral("SELECT %1 FROM Billing__tbZevaCoMaker WHERE code = ?").arg(CoMakerColumns), {search});
        for (const auto &row : c.rows) {
            out.rows.push_back(texts(row));
            byCode = row.at(0).toString();
        }
    }
    QStringList where;
    QVariantList params;
    // With an empty search no condition is added and the list starts at the beginning of the file.
    if (!search.isEmpty())
        prefixRange(where, params, QStringLiteral("LastName"), search);
    // Ordering by code last keeps people of the same name in a fixed order, so the cut at the
    // limit falls in the same place at each reading. The limit goes in through a second arg call
    // because the first one, which fills several places at once, takes only strings.
    const ResultSet n = ctx.query(QStringLiteral("SELECT %1 FROM Billing__tbZevaCoMaker%2 "
                                                 "ORDER BY LastName, FirstName, MiddleName, code LIMIT %3")
                                      .arg(CoMakerColumns,
                                           where.isEmpty() ? QString()
                                                           : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
                                      .arg(CoMakerListLimit),
                                  params);
    for (const auto &row : n.rows)
        if (row.at(0).toString() != byCode)
            out.rows.push_back(texts(row));
    ctx.addResult(out);
}

// sp_ZEVA_CoMakerList: every co-maker for the co-maker picker, by name,
// each named as every person is ("LAST, FIRST MIDDLE").
void coMakerList(ProcContext &ctx, const QVariantList &)
{
    // Unlike loadCoMakers this reads the whole file without a limit. The alias given to
    // fullNameSql must match the table alias in the statement.
    ResultSet r = ctx.query(QStringLiteral("SELECT c.code, %1 FROM Billing__tbZevaCoMaker c "
                                           "ORDER BY c.LastName, c.FirstName, c.MiddleName, c.code")
                                .arg(store::fullNameSql(u"c")));
    r.columns = {QStringLiteral("code"), QStringLiteral("Name")};
    ctx.addResult(std::move(r));
}

// sp_Zeva_Load_PxProm '<code>': the visits whose promissory note the
// co-maker signed, newest first.
void loadPxProm(ProcContext &ctx, const QVariantList &a)
{
    const QString code = arg(a, 0).trimmed();
    // A visit is either in the in-patient or the out-patient table, so both are joined and
    // coalesce takes the dates from the one that has them, the in-patient table first. The left
    // joins keep a promissory note in the list even when its patient or visit record is missing.
    ResultSet r = ctx.query(
        QStringLiteral(
            "SELECT p.IDNum, %1, "
            "trim(coalesce(m.Housestreet, '') || ' ' || coalesce(m.Barangay, '') || ' ' || coalesce(m.Town, '') || ' ' "
            "|| coalesce(m.Province, '')), coalesce(m.TelNo, ''), "
            "coalesce(i.AdmDate, o.AdmDate), coalesce(i.dcrdate, o.dcrdate) "
            "FROM Billing__tbZevaPromisory p "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Patient_Data__tbPatient i ON i.IDNum = p.IDNum "
            "LEFT JOIN Patient_Data__tbOutPatient o ON o.IDNum = p.IDNum "
            "WHERE p.CoMakerCode = ? ORDER BY coalesce(i.AdmDate, o.AdmDate) DESC, p.IDNum")
            .arg(store::fullNameSql(u"m")),
        {code});
    ResultSet out;
    out.columns = {QStringLiteral("IDNUM"), QStringLiteral("PATIENT NAME"), QStringLiteral("ADDRESS"),
                   QStringLiteral("CONTACT NUMBER"), QStringLiteral("ADMISSION DATE"),
                   QStringLiteral("DISCHARGED DATE")};
    for (const auto &row : r.rows) {
        QVariantList v = texts(row);
        // The two dates are formatted from the original row, not from its text copy, so a NULL
        // reaches dateText as NULL. The indexes 4 and 5 are the admission and discharge dates of
        // the select list.
        for (int c : {4, 5})
            v[c] = dateText(row.at(c));
        // A name without any parts comes out as a lone comma; it is shown as empty instead.
        v[1] = v[1].toString() == QLatin1String(",") ? QString() : v[1];
        out.rows.push_back(v);
    }
    ctx.addResult(out);
}

// sp_Zeva_Save_CoMaker: 12 texts; code "NEW" creates the co-maker under the
// next number of the co-maker counter.
void saveCoMaker(ProcContext &ctx, const QVariantList &a)
{
    // The user code sits in the middle of the arguments, at position 7, which is why the list of
    // values below jumps from 6 to 8.
    const QString user = store::userArg(ctx, a, 7);
    if (arg(a, 1).trimmed().isEmpty() || arg(a, 2).trimmed().isEmpty())
        store::fail(ctx, QStringLiteral("the last and first names are required"));
    // Position 4 holds street and barangay as one text and is stored in the Barangay column.
    if (arg(a, 4).trimmed().isEmpty())
        store::fail(ctx, QStringLiteral("the street and barangay are required"));
    QString code = arg(a, 0).trimmed();
    if (code.isEmpty())
        store::fail(ctx, QStringLiteral("the code is empty"));
    // The order is that of the INSERT columns after code and also that of the UPDATE's SET list.
    // The insert puts the code in front and the update puts it at the end, for its WHERE; a new
    // field must be added at the same place in all three. Remarks is not among them, so an update
    // leaves it as it was.
    const QVariantList values{arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5), arg(a, 6),
                              arg(a, 8), arg(a, 9), arg(a, 10), arg(a, 11), user};
    if (code.compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0) {
        // Codes typed in earlier may already hold a number: skip those.
        for (int tries = 0;; ++tries) {
            // The number is padded with zeros to six digits: 42 becomes "000042". Six is a minimum
            // width, so 1234567 keeps its seven digits.
            code = QStringLiteral("%1").arg(nextCounter(ctx, QStringLiteral("Billing__tbZevaLastNumber"),
                                                        QStringLiteral("CoMakerNum")),
                                            6, 10, QLatin1Char('0'));
            if (ctx.query(QStringLiteral("SELECT code FROM Billing__tbZevaCoMaker WHERE code = ?"), {code})
                    .rows.empty())
                break;
            // Stops a search that would otherwise run on through a long block of taken codes. The
            // test comes after a taken code and tries starts at 0, so it fails when the 1002nd
            // number is taken too.
            if (tries > 1000)
                store::fail(ctx, QStringLiteral("no free co-maker code"));
        }
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaCoMaker (code, LastName, FirstName, MiddleName, "
                                "Barangay, ZipCode, TelNo, Relationship, EmployerName, EmployerAddress, "
                                "EmployerTelNo, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 QVariantList{code} + values);
        // Without this return a new co-maker would go on to the update below.
        return;
    }
    // An unknown code is an error here, not a new record as with the collectors: new co-makers
    // come in only through "NEW". The count of changed rows is what tells the two cases apart.
    if (ctx.exec(QStringLiteral("UPDATE Billing__tbZevaCoMaker SET LastName = ?, FirstName = ?, MiddleName = ?, "
                                "Barangay = ?, ZipCode = ?, TelNo = ?, Relationship = ?, EmployerName = ?, "
                                "EmployerAddress = ?, EmployerTelNo = ?, UserID = ? WHERE code = ?"),
                 values + QVariantList{code})
        == 0)
        store::fail(ctx, QStringLiteral("co-maker '%1' does not exist").arg(code));
}

// sp_Zeva_Delete_CoMaker '<code>': a co-maker that promissory notes still
// name stays, so the notes keep their guarantor.
void deleteCoMaker(ProcContext &ctx, const QVariantList &a)
{
    const QString code = arg(a, 0).trimmed();
    // "NEW" stands for a co-maker not saved yet, so there is no row to delete.
    if (code.isEmpty() || code.compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0)
        store::fail(ctx, QStringLiteral("no co-maker is selected"));
    // One note is enough to refuse, hence LIMIT 1. This must come before the delete, which does
    // not look at the notes itself.
    if (!ctx.query(QStringLiteral("SELECT IDNum FROM Billing__tbZevaPromisory WHERE CoMakerCode = ? LIMIT 1"), {code})
             .rows.empty())
        store::fail(ctx, QStringLiteral("co-maker '%1' signed promissory notes and cannot be deleted").arg(code));
    if (ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaCoMaker WHERE code = ?"), {code}) == 0)
        store::fail(ctx, QStringLiteral("co-maker '%1' does not exist").arg(code));
}

// ---------------------------------------------------------------- patient master details

QString civilStatusText(const QString &code)
{
    // The stored code is the index into this list: "2" gives "Married". A number outside 0 to 5,
    // or text that is no number, comes back unchanged, so a status stored as a word still shows.
    // The bound of 6 below must follow the length of the list.
    static const char *const names[] = {"Child", "Single", "Married", "Widow", "Separated", "Divorced"};
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok && n >= 0 && n < 6 ? QString::fromLatin1(names[n]) : code;
}

// The columns keep their NULLs here, apart from the joined town text; texts() is not used. An
// unknown hospital number gives a result with its columns and no rows, not an error.
void loadMasterFileInfo(ProcContext &ctx, const QVariantList &a)
{
    // Street is used only where Housestreet is NULL; an empty Housestreet counts as a value. The
    // province is added to the town only when there is one, so "Lipa" with "Batangas" gives "Lipa,
    // Batangas" and without a province just "Lipa". The loop below picks the birth date and civil
    // status by position, 3 and 7.
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT coalesce(Housestreet, Street), Barangay, "
                       "trim(coalesce(Town, '') || CASE WHEN coalesce(Province, '') = '' THEN '' ELSE ', ' || Province END), "
                       "BirthDate, TelNo, SSS, Sex, CivilStatus, Nationality, Religion, Occupation, BarangayCaptain, "
                       "EmployeeNo, PatientStatus, Spouse, SpouseAddress, SpouseTelNo, Father, FatherAddress, "
                       "FatherTelNo, Mother, MotherAddress, MotherTelNo, Employer, EmployerAddress, EmployerTelNo, "
                       "Contact, ContactAddress, ContactTelNo, ContactRelation, ZipCode "
                       "FROM Patient_Data__tbMaster WHERE HospNum = ?"),
        {arg(a, 0).trimmed()});
    ResultSet out;
    out.columns = QStringList{"Street",      "Barangay",      "Town",          "Birthdate",      "TelNo",
                              "SSS",         "Sex",           "CivilStatus",   "Nationality",    "Religion",
                              "Occupation",  "BarangayCaptain", "EmployeeNo",  "PatientStatus",  "Spouse",
                              "SpouseAddress", "SpouseTelNo", "Father",        "FatherAddress",  "FatherTelNo",
                              "Mother",      "MotherAddress", "MotherTelNo",   "Employer",       "EmployerAddress",
                              "EmployerTelNo", "Contact",     "ContactAddress", "ContactTelNo",  "ContactRelation",
                              "ZipCode"};
    for (const auto &row : r.rows) {
        QVariantList v = row;
        const QString birth = dateText(row.at(3));
        // A missing birth date goes out as NULL, not as empty text.
        v[3] = birth.isEmpty() ? QVariant() : QVariant(birth);
        // Without this test a NULL status would turn into empty text.
        if (!row.at(7).isNull())
            v[7] = civilStatusText(row.at(7).toString());
        out.rows.push_back(v);
    }
    ctx.addResult(out);
}

// sp_Zeva_Update_Master_File_Info: 27 texts (hospital number first).
void updateMasterFileInfo(ProcContext &ctx, const QVariantList &a)
{
    const QString hospNum = arg(a, 0).trimmed();
    // Stays NULL when the birth date is sent empty, so saving an empty field clears the stored
    // date.
    QVariant birth;
    if (!arg(a, 5).trimmed().isEmpty()) {
        DateTime d;
        // The text is checked before it is converted, so a bad date stops the save with a message
        // that quotes it.
        if (!parseDateTime(QStringView(arg(a, 5)), d))
            store::fail(ctx, QStringLiteral("birth date '%1' is not a date").arg(arg(a, 5)));
        birth = toStoredDateTime(arg(a, 5).trimmed());
    }
    const QString status = arg(a, 9).trimmed().toUpper();
    if (!status.isEmpty() && status != QLatin1String("B"))
        store::fail(ctx, QStringLiteral("status '%1' is not B or empty").arg(arg(a, 9)));
    // The values must follow the SET list below exactly. After these nine come positions 10 to 25,
    // the sixteen columns from Spouse to ContactRelation, then EmployeeNo and last the hospital
    // number for the WHERE: 27 values for 27 places. Every listed column is overwritten, so the
    // caller has to send the unchanged fields as well. Town, sex, civil status, nationality and
    // religion are shown by loadMasterFileInfo but not written here.
    QVariantList v{arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), birth, arg(a, 6), arg(a, 7), arg(a, 8), status};
    for (int i = 10; i < 26; ++i)
        v << arg(a, i);
    v << arg(a, 26) << hospNum;
    const long long n = ctx.exec(
        QStringLiteral("UPDATE Patient_Data__tbMaster SET Housestreet = ?, Barangay = ?, ZipCode = ?, TelNo = ?, "
                       "BirthDate = ?, SSS = ?, Occupation = ?, BarangayCaptain = ?, PatientStatus = ?, "
                       "Spouse = ?, SpouseAddress = ?, SpouseTelNo = ?, Father = ?, FatherAddress = ?, FatherTelNo = ?, "
                       "Mother = ?, MotherAddress = ?, MotherTelNo = ?, Employer = ?, EmployerAddress = ?, "
                       "EmployerTelNo = ?, Contact = ?, ContactAddress = ?, ContactTelNo = ?, ContactRelation = ?, "
                       "EmployeeNo = ? WHERE HospNum = ?"),
        v);
    // The procedure never creates a patient: no changed row means that the hospital number is
    // unknown.
    if (n == 0)
        store::fail(ctx, QStringLiteral("hospital number '%1' has no master record").arg(hospNum));
}

// ---------------------------------------------------------------- companies

// build_file..sp_bui_search_company '<code>', '<mode>': mode 1 lists every
// company by name, mode 2 gives the record of one.
void searchCompany(ProcContext &ctx, const QVariantList &a)
{
    const QString mode = arg(a, 1).trimmed();
    // Only "2" asks for a single record; any other mode, an empty one included, gives the full
    // list.
    if (mode == QLatin1String("2")) {
        // The left join keeps a company whose class is not on file, with a NULL Description. NULL
        // fields are passed on as they are, unlike in the list below.
        ResultSet r = ctx.query(
            QStringLiteral("SELECT c.AccountNum, c.Company, c.Class, b.Classification, c.Housestreet, c.Barangay, "
                           "c.ZipCode, c.Province, c.TIN, c.VAT, c.Phone, c.Fax, c.CardCode, c.EmployeeID, "
                           "c.ContactPerson, c.Position, c.Officer, c.CreditLimit, c.CompanyDiscount, c.Status "
                           "FROM Build_File__tbCoCompany c "
                           "LEFT JOIN Build_File__tbCoBusinessClass b ON b.Code = c.Class WHERE c.AccountNum = ?"),
            {arg(a, 0).trimmed()});
        r.columns = QStringList{"AccountNum", "Company", "Class",   "Description", "Housestreet",
                                "Barangay",   "ZipCode", "Province", "TIN",        "VAT",
                                "Phone",      "Fax",     "CardCode", "EmployeeID", "ContactPerson",
                                "Position",   "Officer", "CreditLimit", "CompanyDiscount", "Status"};
        ctx.addResult(r);
        return;
    }
    // The account number is selected twice, once as ID and once as Code. A class without a
    // classification shows its raw class code instead, and a company with neither shows empty
    // text.
    ResultSet r = ctx.query(QStringLiteral(
        "SELECT c.AccountNum, coalesce(c.Company, ''), c.AccountNum, coalesce(b.Classification, c.Class, ''), "
        "coalesce(c.Status, '') FROM Build_File__tbCoCompany c "
        "LEFT JOIN Build_File__tbCoBusinessClass b ON b.Code = c.Class ORDER BY c.Company, c.AccountNum"));
    r.columns = QStringList{"ID", "Company", "Code", "Business Class", "Status"};
    ctx.addResult(r);
}

} // namespace

// The procedures above are local to this file, so this registration is the way other code reaches
// them. The two numbers are the fewest and the most arguments: where they are equal, as with 12
// for saveCoMaker, the fixed positions in the handler count on it, and a new argument needs both
// raised. Procedures that change tables are marked Writes.
void registerMasterFileProcs()
{
    const QString billing = QStringLiteral("Billing");
    registerProcedure(billing, QStringLiteral("sp_Zeva_LoadCollectors"), 0, 0, loadCollectors, ProcAccess::ReadOnly);
    registerProcedure(billing, QStringLiteral("sp_Zeva_LoadSectionHeads"), 0, 0, loadSectionHeads, ProcAccess::ReadOnly);
    registerProcedure(billing, QStringLiteral("sp_ZEVA_UpdateCollectors"), 4, 4, updateCollectors, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("sp_ZEVA_UpdateSectionHeads"), 4, 4, updateSectionHeads, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("sp_ZEVA_UpdateZEVAInfo"), 2, 2, updateZevaInfo, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("sp_Zeva_Load_CoMakers"), 0, 1, loadCoMakers, ProcAccess::ReadOnly);
    registerProcedure(billing, QStringLiteral("sp_Zeva_Load_PxProm"), 1, 1, loadPxProm, ProcAccess::ReadOnly);
    registerProcedure(billing, QStringLiteral("sp_ZEVA_CoMakerList"), 0, 0, coMakerList, ProcAccess::ReadsOnce);
    registerProcedure(billing, QStringLiteral("sp_Zeva_Save_CoMaker"), 12, 12, saveCoMaker, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("sp_Zeva_Delete_CoMaker"), 1, 1, deleteCoMaker, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("sp_Zeva_Load_Master_File_Info"), 1, 1, loadMasterFileInfo, ProcAccess::ReadOnly);
    // Saving the master details is registered under Patient_Data, while loading them is under
    // Billing; a caller has to name the right database for each.
    registerProcedure(QStringLiteral("Patient_Data"), QStringLiteral("sp_Zeva_Update_Master_File_Info"), 27, 27,
                      updateMasterFileInfo, ProcAccess::Writes);
    registerProcedure(QStringLiteral("Build_File"), QStringLiteral("sp_bui_search_company"), 2, 2, searchCompany, ProcAccess::ReadOnly);
}

} // namespace srv
