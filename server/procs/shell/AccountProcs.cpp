// Account checks, code look-ups, signatories, the patient master record and
// the consolidated receivable of one patient.

#include "server/procs/rules/AgingBuckets.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/shell/ShellProcs.h"
#include "server/procs/store/LedgerStore.h"

#include <QDate>

namespace srv::shell {

using namespace srv::store;

namespace {

// sp_Zeva_GetAccountName '<code>': a payer account; callers also pass a
// business-class code or a hospital number (the patient as account holder).
void getAccountName(ProcContext &ctx, const QVariantList &a)
{
    const QString code = trimmed(a, 0);
    ResultSet out;
    out.columns = {QStringLiteral("AccountNum"), QStringLiteral("Status"), QStringLiteral("Company"),
                   QStringLiteral("Address"), QStringLiteral("Officer"), QStringLiteral("Position"),
                   QStringLiteral("Class"), QStringLiteral("AccountType")};
    // The address falls back to street, barangay and province when the Address column is null or
    // empty. Each part has its own coalesce because joining a null with || would make the whole
    // address null.
    const ResultSet c = ctx.query(
        QStringLiteral("SELECT AccountNum, Status, Company, "
                       "coalesce(nullif(Address, ''), trim(coalesce(Housestreet, '') || ' ' || coalesce(Barangay, '') "
                       "|| ' ' || coalesce(Province, ''))), Officer, Position, Class, AccountType "
                       "FROM Build_File__tbCoCompany WHERE AccountNum = ?"),
        {code});
    // The look-ups run in the order company, business class, patient, and the first hit ends the
    // search. A code that exists both as a company and as a hospital number is therefore answered
    // as the company.
    if (!c.rows.empty()) {
        QVariantList row;
        for (const auto &v : c.rows.front())
            row << str(v);
        out.rows.push_back(row);
    } else if (!code.isEmpty()) {
        const QVariant cls = scalar(
            ctx, QStringLiteral("SELECT Classification FROM Build_File__tbCoBusinessClass WHERE Code = ?"), {code});
        if (!cls.isNull()) {
            // A business class has no account of its own, so its code fills both AccountNum and
            // Class, and its Classification stands in the Company column. The values must keep the
            // order of the eight column names above.
            out.rows.push_back({code, QString(), str(cls), QString(), QString(), QString(), code, QString()});
        } else {
            const ResultSet p = ctx.query(
                QStringLiteral("SELECT %1, "
                               "trim(coalesce(m.Housestreet, '') || ' ' || coalesce(m.Barangay, '') || ' ' || "
                               "coalesce(m.Town, '') || ' ' || coalesce(m.Province, '')) "
                               "FROM Patient_Data__tbMaster m WHERE m.HospNum = ?")
                    .arg(fullNameSql(u"m")),
                {code});
            if (!p.rows.empty()) {
                const auto &r = p.rows.front();
                // The SQL trim clears only the ends, so simplified() closes the gaps that missing
                // parts leave inside: with only a street and a province, three blanks between them
                // become one. The patient's name goes in the Company column.
                out.rows.push_back({code, QString(), r.at(0).toString(), r.at(1).toString().simplified(), QString(),
                                    QString(), QString(), QString()});
            }
        }
    }
    // Added even when nothing matched, so the caller still receives the eight column names with no
    // row.
    ctx.addResult(out);
}

// sp_Zeva_GetCollectors: the five collectors printed on reports.
void getCollectors(ProcContext &ctx, const QVariantList &)
{
    ResultSet r = ctx.query(QStringLiteral(
        "SELECT coalesce(Firstcollector, '') AS Firstcollector, coalesce(SecondCollector, '') AS SecondCollector, "
        "coalesce(ThirdCollector, '') AS ThirdCollector, coalesce(FourthCollector, '') AS FourthCollector, "
        "coalesce(FifthCollector, '') AS FifthCollector FROM Billing__tbZevaInfo LIMIT 1"));
    // The names are set here in the order of the SELECT, so they do not depend on how the engine
    // reports its aliases. Without a row in the table the result stays empty, unlike getHeadInfo,
    // which adds a blank row.
    r.columns = {QStringLiteral("Firstcollector"), QStringLiteral("SecondCollector"),
                 QStringLiteral("ThirdCollector"), QStringLiteral("FourthCollector"),
                 QStringLiteral("FifthCollector")};
    ctx.addResult(r);
}

// sp_ZEVA_GetHeadInfo: the collection head; callers expect one filled row.
void getHeadInfo(ProcContext &ctx, const QVariantList &)
{
    ResultSet r = ctx.query(QStringLiteral(
        "SELECT coalesce(CollectionHead, ''), coalesce(Title, ''), coalesce(HeadName, '') "
        "FROM Billing__tbZevaInfo LIMIT 1"));
    // The selected expressions carry no alias, so the result gets its column names only here.
    r.columns = {QStringLiteral("CollectionHead"), QStringLiteral("Title"), QStringLiteral("HeadName")};
    if (r.rows.empty())
        r.rows.push_back({QString(), QString(), QString()});
    ctx.addResult(r);
}

// Patient_Data..sp_Adm_GetClerkName '<clerk code>'
void getClerkName(ProcContext &ctx, const QVariantList &a)
{
    const QString code = trimmed(a, 0);
    ResultSet out;
    out.columns = {QStringLiteral("employeeid"), QStringLiteral("employeename")};
    // The existence test comes first so that an unknown code gives no row at all, whatever
    // employeeName would return for it.
    if (!scalar(ctx, QStringLiteral("SELECT 1 FROM password__tbpasswordmain WHERE employeeid = ?"), {code})
             .isNull())
        out.rows.push_back({code, employeeName(ctx, code)});
    ctx.addResult(out);
}

// Patient_Data..sp_Adm_ValidateLastName '<name>': a row when the admission
// office already knows the name as a last or middle name.
void validateLastName(ProcContext &ctx, const QVariantList &a)
{
    const QString name = trimmed(a, 0);
    ResultSet out;
    out.columns = {QStringLiteral("Name")};
    if (!name.isEmpty()) {
        // The LIMIT applies to the whole union, so one match in either column is enough. The row
        // returned carries the stored text, not the argument.
        const QVariant known = scalar(ctx,
                                      QStringLiteral("SELECT LastName FROM Patient_Data__tbMaster WHERE LastName = ? "
                                                     "UNION ALL SELECT MiddleName FROM Patient_Data__tbMaster "
                                                     "WHERE MiddleName = ? LIMIT 1"),
                                      {name, name});
        if (!known.isNull())
            out.rows.push_back({known.toString()});
    }
    ctx.addResult(out);
}

// sp_ZEVA_UpdateMasterFile: 12 texts, insert or update of the patient master.
void updateMasterFile(ProcContext &ctx, const QVariantList &a)
{
    // The hospital number is the key that decides between update and insert below, so an empty one
    // is refused before anything is read or written.
    const QString hospNum = trimmed(a, 0);
    if (hospNum.isEmpty())
        fail(ctx, QStringLiteral("the hospital number is empty"));
    // Lower case is accepted and stored as upper case, and an empty sex is allowed. The message
    // quotes the argument as it was given.
    const QString sex = trimmed(a, 7).toUpper();
    if (!sex.isEmpty() && sex != QLatin1String("M") && sex != QLatin1String("F"))
        fail(ctx, QStringLiteral("sex '%1' is not M or F").arg(text(a, 7)));
    const QVariant birthDate = date(ctx, a, 8, QStringLiteral("birth date"));
    // Stays null unless a number is read, and null is then what gets stored, also over an age
    // already on record.
    QVariant age;
    if (!trimmed(a, 9).isEmpty()) {
        bool ok = false;
        // Only the text before the first blank counts: "34 years" gives 34, while "34years" does
        // not convert and leaves the age null.
        const int n = trimmed(a, 9).section(QLatin1Char(' '), 0, 0).toInt(&ok);
        if (ok)
            age = n;
    }
    const QString civil = trimmed(a, 10);
    const QString zip = trimmed(a, 6);
    // Both stay null when the zip code is empty or not in the address table; the two statements
    // below treat that differently.
    QVariant town, province;
    if (!zip.isEmpty()) {
        const ResultSet z = ctx.query(
            QStringLiteral("SELECT Town, Province FROM Build_File__tbcoAddress WHERE ZipCode = ? LIMIT 1"), {zip});
        if (!z.rows.empty()) {
            town = z.rows.front().at(0);
            province = z.rows.front().at(1);
        }
    }
    // The eleven values stand in the order of the columns from LastName to SSS, which the UPDATE
    // and the INSERT share. A change to this list has to be made in both statements, since the
    // parameters are bound by position.
    const QVariantList values{text(a, 1).trimmed(), text(a, 2).trimmed(), text(a, 3).trimmed(), text(a, 4),
                              text(a, 5), zip, sex, birthDate, age, civil, text(a, 11).trimmed()};
    const bool exists =
        !scalar(ctx, QStringLiteral("SELECT 1 FROM Patient_Data__tbMaster WHERE HospNum = ?"), {hospNum}).isNull();
    if (exists) {
        QVariantList params = values;
        // Town, province and the key of the WHERE clause follow the shared values, fourteen
        // parameters in all.
        params << town << province << hospNum;
        // The coalesce keeps the stored town and province when the zip code gave none. The other
        // columns are overwritten even by empty values, so a caller must pass the full record and
        // not just its changes.
        ctx.exec(QStringLiteral("UPDATE Patient_Data__tbMaster SET LastName = ?, FirstName = ?, MiddleName = ?, "
                                "Housestreet = ?, Barangay = ?, ZipCode = ?, Sex = ?, BirthDate = ?, Age = ?, "
                                "CivilStatus = ?, SSS = ?, Town = coalesce(?, Town), "
                                "Province = coalesce(?, Province) WHERE HospNum = ?"),
                 params);
    } else {
        // Fifteen parameters: the key, the eleven shared values, town, province and the time of
        // creation. TransDate is set only here, so an update leaves it alone. There is no old town
        // to keep, so an unknown zip code stores null.
        QVariantList params{hospNum};
        params << values << town << province << ctx.now();
        ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, "
                                "Housestreet, Barangay, ZipCode, Sex, BirthDate, Age, CivilStatus, SSS, Town, "
                                "Province, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 params);
    }
}

// sp_Zeva_BlockListOrRevokeBlocklisting '<HospNum>': switches the patient
// between blocklisted ('B') and not.
void blockList(ProcContext &ctx, const QVariantList &a)
{
    const QString hospNum = trimmed(a, 0);
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT coalesce(PatientStatus, '') FROM Patient_Data__tbMaster WHERE HospNum = ?"), {hospNum});
    // The first row is read right after this, so an unknown number must stop here.
    if (r.rows.empty())
        fail(ctx, QStringLiteral("Unknown hospital number '%1'").arg(hospNum));
    // The coalesce in the query makes a null status read as not blocked. The new value depends on
    // the stored one, so a second call with the same number undoes the first.
    const bool blocked = r.rows.front().at(0).toString() == QLatin1String("B");
    ctx.exec(QStringLiteral("UPDATE Patient_Data__tbMaster SET PatientStatus = ? WHERE HospNum = ?"),
             {blocked ? QStringLiteral("") : QStringLiteral("B"), hospNum});
}

// Gives the class number stored in the Bucket column. With today at 2024-03-31, a discharge on
// 2024-03-01 is 30 days old and gives 2. A discharge after today gives 0, as does a date that
// cannot be read.
int agingBucket(const QVariant &dcrDate, const QDate &today)
{
    // This must come before the parsing: classNumber gives 0 for a missing date, but a patient
    // still admitted has to count as current.
    if (dcrDate.isNull() || dcrDate.toString().trimmed().isEmpty())
        return 1; // not discharged: current
    const auto iso = parseDate(dcrDate);
    if (!iso || iso->isNull())
        return 0;
    return aging::classNumber(reportdays::dayOf(iso->toString()), today);
}

// sp_Zeva_RepConsolidatedPatientsAR '<HospNum>': one row per receivable
// account of the patient with its figures from the lines (shared data: the
// whole set is replaced).
void repConsolidatedAR(ProcContext &ctx, const QVariantList &a)
{
    const QString hospNum = trimmed(a, 0);
    // Removes the rows of every patient, not just this one, and does so before the visits are
    // read. A patient without visits therefore leaves the table empty.
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaRepConsolidatedAR"));
    // The time is taken once, so all rows carry the same ReportDate and are aged to that same day.
    const QString now = ctx.now();
    const QDate today = reportdays::dayOf(now);
    // The left joins keep a visit whose company or patient record is missing; its columns from
    // there are then null. The IDNum in the ordering settles visits with the same admission date,
    // so the row numbers come out in a steady order.
    const ResultSet visits = ctx.query(
        QStringLiteral("SELECT z.IDNum, z.AccountNum, c.Company, c.Class, z.AdmissionDate, z.DcrDate, %1, z.Remarks "
                       "FROM Billing__tbZevaMaster z "
                       "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = z.AccountNum "
                       "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = z.HospNum "
                       "WHERE z.HospNum = ? ORDER BY z.AdmissionDate, z.IDNum")
            .arg(fullNameSql(u"m")),
        {hospNum});
    int rowNo = 0;
    for (const auto &v : visits.rows) {
        Visit visit;
        visit.idNum = v.at(0).toString();
        // isInPatientNumber takes a number as it stands, and a blank at either end would make an
        // admission look like another kind of visit. Only the test uses the trimmed form; the
        // figures and the stored row keep the number as read.
        visit.inPatient = isInPatientNumber(visit.idNum.trimmed());
        const Figures f = visitFigures(ctx, visit);
        // The values follow the column list and not the SELECT above: the patient name, v.at(6),
        // comes before the account, v.at(1), and the remarks, v.at(7), come after the discharge
        // date. Amount1 to Amount5 hold hospital bill, professional fee, Medicare, total payment
        // and balance.
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaRepConsolidatedAR (RowNo, ReportDate, HospNum, IDNum, "
                                "PatientName, AccountNum, Company, Class, AdmDate, DcrDate, Remarks, Bucket, "
                                "Amount1, Amount2, Amount3, Amount4, Amount5) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {++rowNo, now, hospNum, visit.idNum, v.at(6), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5),
                  v.at(7), agingBucket(v.at(5), today), moneyValue(f.hospitalBill), moneyValue(f.profFee),
                  moneyValue(f.medicare), moneyValue(f.totalPayment), moneyValue(f.balance)});
    }
}

// sp_BILLING_RepListOfPendingRequest '<IDNum>': department requests of the
// visit not yet posted.
void pendingRequests(ProcContext &ctx, const QVariantList &a)
{
    ResultSet r = ctx.query(
        QStringLiteral("SELECT RequestNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount, RequestDate "
                       "FROM Billing__tbBillDepartmentRequest WHERE IDNum = ? AND Status = 'P' "
                       "ORDER BY RequestDate, RequestNum"),
        {trimmed(a, 0)});
    // These names must keep the order of the SELECT list, since they label the columns by
    // position.
    r.columns = {QStringLiteral("RequestNum"), QStringLiteral("IDNum"), QStringLiteral("RevenueID"),
                 QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Quantity"),
                 QStringLiteral("Amount"), QStringLiteral("RequestDate")};
    ctx.addResult(r);
}

// Billing.dbo.fnGetInvoiceNum('<IDNum>', '<AccountNum>'): the newest open
// invoice listing the visit for that account; '' when none.
QVariant fnGetInvoiceNum(ProcContext &ctx, const QVariantList &a)
{
    // The account on the invoice line decides; the account of the invoice itself is used only
    // where the line has none. A null status counts as open because of the coalesce, without which
    // the comparison would drop the row. Invoices of the same date are settled by the higher
    // number.
    const QVariant n = scalar(
        ctx,
        QStringLiteral("SELECT m.InvoiceNumber FROM Billing__tbZevaInvoiceDetail d "
                       "JOIN Billing__tbZevaInvoiceMaster m ON m.InvoiceNumber = d.InvoiceNumber "
                       "WHERE d.IDNum = ? AND coalesce(nullif(d.AccountNum, ''), m.AccountNum) = ? "
                       "AND coalesce(m.Status, '') <> 'C' "
                       "ORDER BY m.InvoiceDate DESC, m.InvoiceNumber DESC LIMIT 1"),
        {trimmed(a, 0), trimmed(a, 1)});
    // Turns the null of "no invoice" into an empty text, so the result is a text in both cases.
    return n.isNull() ? QVariant(QString()) : QVariant(n.toString());
}

} // namespace

// Makes the handlers above callable by database and name. The two counts match the arguments a
// handler reads, 12 for updateMasterFile with its indexes 0 to 11, so a new argument needs a
// change here too.
void registerLookupProcedures()
{
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("sp_Zeva_GetAccountName"), 1, 1, getAccountName, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_Zeva_GetCollectors"), 0, 0, getCollectors, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_GetHeadInfo"), 0, 0, getHeadInfo, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_UpdateMasterFile"), 12, 12, updateMasterFile, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_Zeva_BlockListOrRevokeBlocklisting"), 1, 1, blockList, ProcAccess::Writes);
    // Marked as writing although it is a report, because it refills a table and adds no result of
    // its own.
    registerProcedure(b, QStringLiteral("sp_Zeva_RepConsolidatedPatientsAR"), 1, 1, repConsolidatedAR, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_BILLING_RepListOfPendingRequest"), 1, 1, pendingRequests, ProcAccess::ReadOnly);
    registerFunction(b, QStringLiteral("fnGetInvoiceNum"), fnGetInvoiceNum);

    const QString p = QStringLiteral("Patient_Data");
    registerProcedure(p, QStringLiteral("sp_Adm_GetClerkName"), 1, 1, getClerkName, ProcAccess::ReadOnly);
    registerProcedure(p, QStringLiteral("sp_Adm_ValidateLastName"), 1, 1, validateLastName, ProcAccess::ReadOnly);
}

} // namespace srv::shell
