// Look-ups in the code files: the paying companies of a multi-company
// admission, a doctor's fee items, the help searches of packages, exams and
// sections, and the professional-fee update of an exam.

#include "server/ProcRegistry.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Visits.h"
#include "server/procs/lookup/LookupProcs.h"
#include "server/procs/lookup/SearchText.h"

#include <QSet>
#include <utility>

#include <cmath>

namespace srv::lookup {

namespace {

ResultSet emptyResult(const QStringList &columns)
{
    ResultSet r;
    r.columns = columns;
    return r;
}

// The help searches take '1' (exact code) or '2' (list) as their first value.
int helpMode(const QVariantList &args)
{
    const QString mode = textArg(args, 0).trimmed();
    if (mode == QLatin1String("1"))
        return 1;
    if (mode == QLatin1String("2"))
        return 2;
    throw SqlError(QStringLiteral("unknown search mode '%1' (1 or 2)").arg(mode));
}

// Companies of an admission that has several payers: the primary account
// first, then the further accounts of its partition, each once.
void searchMultipleCompany(ProcContext &ctx, const QVariantList &args)
{
    const QString idNum = textArg(args, 0).trimmed();
    const QStringList columns = {QStringLiteral("Company"), QStringLiteral("code")};
    if (idNum.isEmpty()) {
        ctx.addResult(emptyResult(columns));
        return;
    }
    QStringList codes;
    const ResultSet part = ctx.query(
        QStringLiteral("SELECT PrimaryAccount, Account1, Account2, Account3, Account4, Account5 "
                       "FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = ?"),
        {idNum});
    if (!part.rows.empty()) {
        for (const QVariant &v : part.rows.front())
            codes << v.toString().trimmed();
    } else {
        // No partition saved yet: the visit's own payer is the one choice.
        const ResultSet visit = ctx.query(
            QStringLiteral("SELECT AccountNum FROM Patient_Data__tbPatient WHERE IDNum = ? "
                           "UNION ALL SELECT accountnum FROM Patient_Data__tbOutPatient WHERE IDNum = ?"),
            {idNum, idNum});
        for (const auto &row : visit.rows)
            codes << row.value(0).toString().trimmed();
    }
    ResultSet out = emptyResult(columns);
    QSet<QString> seen;
    for (const QString &code : codes) {
        if (code.isEmpty() || seen.contains(code.toUpper()))
            continue;
        seen.insert(code.toUpper());
        const ResultSet company = ctx.query(
            QStringLiteral("SELECT Company FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {code});
        QString name = company.rows.empty() ? QString() : company.rows.front().value(0).toString();
        if (name.isEmpty())
            name = code;
        out.rows.push_back({name, code});
    }
    ctx.addResult(std::move(out));
}

// A doctor's fee items whose description begins with the search text; the
// picker takes the item id from the third column.
void searchDoctorBill(ProcContext &ctx, const QVariantList &args)
{
    const long long doctor = intArg(args, 0, QStringLiteral("doctor id"));
    const QString text = textArg(args, 1).trimmed();
    QStringList where;
    QVariantList params;
    // The picker sends the doctor code as a whole number: match "0012" as 12.
    // Compared as text without its leading zeros, so no code that is not a
    // number is ever converted.
    where << QStringLiteral("(DoctorID = ? OR (ltrim(trim(DoctorID), '0') = ? AND trim(DoctorID) <> ''))");
    params << QString::number(doctor) << (doctor == 0 ? QStringLiteral("") : QString::number(doctor));
    if (!text.isEmpty()) {
        bool numeric = false;
        const long long id = text.toLongLong(&numeric);
        QStringList name;
        QVariantList nameParams;
        addPrefix(name, nameParams, QStringLiteral("Description"), text);
        if (numeric) {
            where << QStringLiteral("(DoctorBillID = ? OR (%1))").arg(name.join(QStringLiteral(" AND ")));
            params << id;
        } else {
            where << name;
        }
        params += nameParams;
    }
    ResultSet rows = ctx.query(
        QStringLiteral("SELECT Description, Amount, DoctorBillID FROM Build_File__tbCoDoctorBill "
                       "WHERE %1 ORDER BY Description, DoctorBillID")
            .arg(where.join(QStringLiteral(" AND "))),
        params);
    rows.columns = {QStringLiteral("Description"), QStringLiteral("Amount"),
                    QStringLiteral("DoctorBillID")};
    ctx.addResult(std::move(rows));
}

// Build_File..sp_ZEVA_DoctorList: the doctors' list of the code search, by
// name, each with the name a window writes for the doctor chosen
// (DoctorTitle, "DR. LAST, FIRST" as the fee lines store it).
void doctorList(ProcContext &ctx, const QVariantList &)
{
    ResultSet rows = ctx.query(QStringLiteral("SELECT d.DoctorID, d.LastName, d.FirstName, d.MiddleName, d.Specialty, %1 "
                                              "FROM Build_File__tbCoDoctor d ORDER BY d.LastName, d.FirstName, d.DoctorID")
                                   .arg(store::doctorTitleSql(u"d")));
    rows.columns = {QStringLiteral("DoctorID"),   QStringLiteral("LastName"),  QStringLiteral("FirstName"),
                    QStringLiteral("MiddleName"), QStringLiteral("Specialty"), QStringLiteral("DoctorTitle")};
    ctx.addResult(std::move(rows));
}

// Admission packages: '1' the package of that code, '2' every package for
// the patient's gender in description order (the window then moves to the
// first description that begins with the typed text).
void helpSearchAdmPackage(ProcContext &ctx, const QVariantList &args)
{
    const int mode = helpMode(args);
    const QString code = textArg(args, 1).trimmed();
    const QString gender = textArg(args, 2).trimmed();
    QStringList where;
    QVariantList params;
    if (mode == 1) {
        if (code.isEmpty()) {
            ctx.addResult(emptyResult({QStringLiteral("code"), QStringLiteral("Description"),
                                       QStringLiteral("RateF")}));
            return;
        }
        addEquals(where, params, QStringLiteral("p.PackageID"), code);
    }
    if (!gender.isEmpty()) {
        where << QStringLiteral("(p.Gender IS NULL OR trim(p.Gender) IN ('', 'A', 'B') OR p.Gender = ?)");
        params << gender;
    }
    const QString filter = where.isEmpty() ? QStringLiteral("1 = 1")
                                           : where.join(QStringLiteral(" AND "));
    if (mode == 1) {
        ResultSet rows = ctx.query(
            QStringLiteral("SELECT p.PackageID AS code, p.Package AS Description, p.RateF AS RateF "
                           "FROM Build_File__tbCoAdmPackage p WHERE %1 ORDER BY p.PackageID")
                .arg(filter),
            params);
        rows.columns = {QStringLiteral("code"), QStringLiteral("Description"), QStringLiteral("RateF")};
        ctx.addResult(std::move(rows));
        return;
    }
    ResultSet rows = ctx.query(
        QStringLiteral("SELECT p.PackageID AS code, p.Package AS Description "
                       "FROM Build_File__tbCoAdmPackage p WHERE %1 ORDER BY p.Package, p.PackageID")
            .arg(filter),
        params);
    rows.columns = {QStringLiteral("code"), QStringLiteral("Description")};
    ctx.addResult(std::move(rows));
}

const QStringList kExamColumns = {
    QStringLiteral("code"),  QStringLiteral("Description"), QStringLiteral("RateA"),
    QStringLiteral("RateB"), QStringLiteral("RateC"),       QStringLiteral("RateD"),
    QStringLiteral("RateE"), QStringLiteral("RateF"),       QStringLiteral("RateG"),
    QStringLiteral("RateH")};

// Exams of a revenue code with their rates: '1' one exam, '2' the list.
void helpSearchExams(ProcContext &ctx, const QVariantList &args)
{
    const int mode = helpMode(args);
    const QString revenue = textArg(args, 1).trimmed();
    const QString code = textArg(args, 2).trimmed();
    QStringList where;
    QVariantList params;
    if (!revenue.isEmpty())
        addEquals(where, params, QStringLiteral("RevenueID"), revenue);
    if (mode == 1) {
        if (code.isEmpty()) {
            ctx.addResult(emptyResult(kExamColumns));
            return;
        }
        addEquals(where, params, QStringLiteral("ItemID"), code);
    }
    ResultSet rows = ctx.query(
        QStringLiteral("SELECT ItemID, Description, RateA, RateB, RateC, RateD, RateE, RateF, "
                       "RateG, RateH FROM Build_File__tbCoExam WHERE %1 ORDER BY %2")
            .arg(where.isEmpty() ? QStringLiteral("1 = 1") : where.join(QStringLiteral(" AND ")),
                 mode == 1 ? QStringLiteral("RevenueID, ItemID")
                           : QStringLiteral("Description, ItemID")),
        params);
    rows.columns = kExamColumns;
    ctx.addResult(std::move(rows));
}

// Sections of a revenue code: '1' one section, '2' the list.
void helpSearchSection(ProcContext &ctx, const QVariantList &args)
{
    const int mode = helpMode(args);
    const QString section = textArg(args, 1).trimmed();
    const QString revenue = textArg(args, 2).trimmed();
    QStringList where;
    QVariantList params;
    if (!revenue.isEmpty())
        addEquals(where, params, QStringLiteral("RevenueID"), revenue);
    if (mode == 1) {
        if (section.isEmpty()) {
            ctx.addResult(emptyResult({QStringLiteral("code"), QStringLiteral("Description")}));
            return;
        }
        addEquals(where, params, QStringLiteral("SectionID"), section);
    }
    ResultSet rows = ctx.query(
        QStringLiteral("SELECT SectionID, SectionName FROM Build_File__tbCoSection WHERE %1 "
                       "ORDER BY %2")
            .arg(where.isEmpty() ? QStringLiteral("1 = 1") : where.join(QStringLiteral(" AND ")),
                 mode == 1 ? QStringLiteral("SectionID") : QStringLiteral("SectionName, SectionID")),
        params);
    rows.columns = {QStringLiteral("code"), QStringLiteral("Description")};
    ctx.addResult(std::move(rows));
}

// The five professional-fee amounts of one exam.
void updateProfFee(ProcContext &ctx, const QVariantList &args)
{
    const QString revenue = textArg(args, 0).trimmed();
    const QString exam = textArg(args, 1).trimmed();
    if (revenue.isEmpty() || exam.isEmpty())
        throw SqlError(QStringLiteral("revenue code and exam code are required"));
    QVariantList params;
    for (int i = 2; i < 7; ++i) {
        const QVariant &v = args.value(i);
        const MoneyParsed m = store::parseMoney(v);
        if (!m.ok())
            throw SqlError(moneyProblem(m.status, QStringLiteral("fee %1").arg(i - 1), v.toString()));
        params << moneyStored(m.value);
    }
    params << revenue << exam;
    const long long changed = ctx.exec(
        QStringLiteral("UPDATE Build_File__tbCoExam SET ProfFeeA = ?, ProfFeeB = ?, ProfFeeC = ?, "
                       "ProfFeeD = ?, ProfFeeE = ? WHERE RevenueID = ? AND ItemID = ?"),
        params);
    if (changed == 0)
        throw SqlError(QStringLiteral("no exam %1 under revenue code %2").arg(exam, revenue));
}

// radiology..spRadio_SearchRadiologists '<mode>', '<text>': the radiologists
// (code, Description) by name; a text keeps those whose code or name starts
// with it. The mode is accepted as callers send it ('0': the whole list).
void searchRadiologists(ProcContext &ctx, const QVariantList &args)
{
    const QString text = textArg(args, 1).trimmed();
    const QString select = QStringLiteral("SELECT code, Description FROM radiology__tbRadiologist ");
    const QString order = QStringLiteral(" ORDER BY Description, code");
    if (text.isEmpty()) {
        ctx.addResult(ctx.query(select + order));
        return;
    }
    QStringList code, name;
    QVariantList params;
    addPrefix(code, params, QStringLiteral("code"), text);
    addPrefix(name, params, QStringLiteral("Description"), text);
    ctx.addResult(ctx.query(select + QStringLiteral("WHERE (") + code.join(QStringLiteral(" AND ")) +
                                QStringLiteral(") OR (") + name.join(QStringLiteral(" AND ")) + QLatin1Char(')') + order,
                            params));
}

} // namespace

void registerCodeLookupProcedures()
{
    registerProcedure(QStringLiteral("radiology"), QStringLiteral("spRadio_SearchRadiologists"), 0, 2,
                      searchRadiologists, ProcAccess::ReadsOnce);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Zeva_SearchMultipleCompany"), 1, 1,
                      searchMultipleCompany, ProcAccess::ReadOnly);
    registerProcedure(QStringLiteral("Build_File"), QStringLiteral("sp_Bui_SearchDoctorBill"), 2, 2,
                      searchDoctorBill, ProcAccess::ReadsOnce);
    registerProcedure(QStringLiteral("Build_File"), QStringLiteral("sp_ZEVA_DoctorList"), 0, 0, doctorList,
                      ProcAccess::ReadsOnce);
    registerProcedure(QStringLiteral("Build_File"), QStringLiteral("Help_SearchAdmPackage"), 2, 3,
                      helpSearchAdmPackage, ProcAccess::ReadsOnce);
    registerProcedure(QStringLiteral("Build_File"), QStringLiteral("Help_SearchExams"), 3, 3,
                      helpSearchExams, ProcAccess::ReadsOnce);
    registerProcedure(QStringLiteral("Build_File"), QStringLiteral("Help_SearchSection"), 3, 3,
                      helpSearchSection, ProcAccess::ReadsOnce);
    registerProcedure(QStringLiteral("Build_File"), QStringLiteral("sp_Update_ProfFee"), 7, 7,
                      updateProfFee, ProcAccess::Writes);
}

} // namespace srv::lookup

void srv::registerLookupProcs()
{
    lookup::registerPatientSearchProcedures();
    lookup::registerCodeLookupProcedures();
}
