// Receivable-account procedures: the credit line, due date and guarantor a
// visit's receivable entry shows, the change of its payer, its zone, the
// account a charge slip is charged to, the credit-investigation remark and
// the ER findings of a consultation.

#include "server/procs/accounts/AccountsProcs.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

QVariant orNullText(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The name of a payer account: the company file's, "PERSONAL" for the
// patient's own hospital number, else what the visit row keeps.
QString accountName(ProcContext &ctx, const QString &account, const QString &hospNum, const QString &fallback)
{
    if (account.isEmpty())
        return fallback;
    const QVariant name =
        scalar(ctx, QStringLiteral("SELECT Company FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account});
    if (!name.isNull())
        return name.toString();
    if (!hospNum.isEmpty() && account.compare(hospNum, Qt::CaseInsensitive) == 0)
        return QStringLiteral("PERSONAL");
    return fallback;
}

bool isKnownAccount(ProcContext &ctx, const QString &account, const QString &hospNum)
{
    if (!hospNum.isEmpty() && account.compare(hospNum, Qt::CaseInsensitive) == 0)
        return true;
    return !scalar(ctx, QStringLiteral("SELECT 1 FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account})
                .isNull();
}

// ---------------------------------------------------------------------------
// spZeva_Search_CreditLimit '<IDNum>': the credit line of a registered visit
// (Creditline, Check, Card, loa); no row when the visit has no receivable entry.
void searchCreditLimit(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out = ctx.query(
        QStringLiteral("SELECT coalesce(CreditLimit, 0) AS Creditline, coalesce(\"Check\", 0) AS \"Check\", "
                       "coalesce(Card, 0) AS Card, coalesce(LOA, 0) AS loa FROM Billing__tbZevaMaster WHERE IDNum = ?"),
        {trimmed(a, 0)});
    out.columns = {QStringLiteral("Creditline"), QStringLiteral("Check"), QStringLiteral("Card"), QStringLiteral("loa")};
    ctx.addResult(out);
}

// sp_ZEVA_LoadDueDate '<IDNum>': always one row; DueDate NULL when none is kept.
void loadDueDate(ProcContext &ctx, const QVariantList &a)
{
    const QVariant due =
        scalar(ctx, QStringLiteral("SELECT DueDate FROM Billing__tbZevaMaster WHERE IDNum = ?"), {trimmed(a, 0)});
    ctx.addResult(oneRow({QStringLiteral("DueDate")}, {due}));
}

// sp_ZEVA_LoadOutPatientGuarantor '<IDNum>': the guarantor and payer of a
// consultation; the receivable entry's values win over the visit row's.
void loadOutPatientGuarantor(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    out.columns = {QStringLiteral("GuarantorName"),     QStringLiteral("GuarantorAddress"),
                   QStringLiteral("GuarantorTelNum"),   QStringLiteral("GuarantorEmployer"),
                   QStringLiteral("EmployerAddress"),   QStringLiteral("AccountNum"),
                   QStringLiteral("Company")};
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT o.hospnum AS HospNum, coalesce(nullif(z.AccountNum, ''), o.accountnum) AS AccountNum, "
                       "o.Company AS Company, "
                       "coalesce(nullif(z.GuarantorName, ''), o.GuarantorName) AS GuarantorName, "
                       "coalesce(nullif(z.GuarantorAddress, ''), o.GuarantorAddress) AS GuarantorAddress, "
                       "coalesce(nullif(z.GuarantorTelNum, ''), o.GuarantorTelNum) AS GuarantorTelNum, "
                       "coalesce(nullif(z.GuarantorEmployer, ''), o.GuarantorEmployer) AS GuarantorEmployer, "
                       "coalesce(nullif(z.EmployerAddress, ''), o.EmployerAddress) AS EmployerAddress "
                       "FROM Patient_Data__tbOutPatient o LEFT JOIN Billing__tbZevaMaster z ON z.IDNum = o.IDNum "
                       "WHERE o.IDNum = ?"),
        {trimmed(a, 0)});
    if (!r.rows.empty()) {
        const auto &row = r.rows.front();
        const QString account = row.at(1).toString().trimmed();
        out.rows.push_back({row.at(3), row.at(4), row.at(5), row.at(6), row.at(7), account,
                            accountName(ctx, account, row.at(0).toString().trimmed(), row.at(2).toString())});
    }
    ctx.addResult(out);
}

// sp_ZEVA_LoadAccountNumFromtbPatient '<IDNum>': the payer of an admission.
void loadAccountNumFromPatient(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    out.columns = {QStringLiteral("AccountNum"), QStringLiteral("Company")};
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT HospNum, AccountNum, Company FROM Patient_Data__tbPatient WHERE IDNum = ?"),
        {trimmed(a, 0)});
    if (!r.rows.empty()) {
        const auto &row = r.rows.front();
        const QString account = row.at(1).toString().trimmed();
        out.rows.push_back({account, accountName(ctx, account, row.at(0).toString().trimmed(), row.at(2).toString())});
    }
    ctx.addResult(out);
}

// ---------------------------------------------------------------------------
// sp_ZEVA_UpdateAccountNum '<IDNum>', '<account>', '<Emp>': the visit's payer
// (visit row and receivable entry). One row "Updated": 0 when the visit is
// not on file, so the caller can say that nothing changed.
void updateAccountNum(ProcContext &ctx, const QVariantList &a)
{
    const QString typed = trimmed(a, 1);
    if (typed.isEmpty())
        fail(ctx, QStringLiteral("the new account number is empty"));
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (!visit.found) {
        ctx.addResult(oneRow({QStringLiteral("Updated")}, {0}));
        return;
    }
    const QString hospNum = visit.hospNum.trimmed();
    if (!isKnownAccount(ctx, typed, hospNum))
        fail(ctx, QStringLiteral("account '%1' is not in the company file").arg(typed));
    // The code is matched without regard to the letter case; what is stored
    // is the code as the company file (or the patient's number) spells it,
    // so every report groups the payer's visits under one code.
    QString account = typed.compare(hospNum, Qt::CaseInsensitive) == 0
                          ? hospNum
                          : str(scalar(ctx, QStringLiteral("SELECT AccountNum FROM Build_File__tbCoCompany WHERE AccountNum = ?"),
                                       {typed}))
                                .trimmed();
    if (account.isEmpty())
        account = typed;
    const QString name = accountName(ctx, account, hospNum, QString());
    const auto before = statementClaims(ctx, visit);
    ctx.exec(visit.inPatient
                 ? QStringLiteral("UPDATE Patient_Data__tbPatient SET AccountNum = ?, Company = ? WHERE IDNum = ?")
                 : QStringLiteral("UPDATE Patient_Data__tbOutPatient SET accountnum = ?, Company = ? WHERE IDNum = ?"),
             {account, name, visit.idNum});
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET AccountNum = ? WHERE IDNum = ?"), {account, visit.idNum});
    requireOpenStatementsOwed(ctx, ctx.procedure(), visit, before);
    ctx.addResult(oneRow({QStringLiteral("Updated")}, {1}));
}

// sp_ZEVA_SaveZoning '<IDNum>', '<zone>', '<discharge date>', '<hospital bill>', '<medical fee>'
void saveZoning(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    const QString zone = trimmed(a, 1);
    if (zone.isEmpty())
        fail(ctx, QStringLiteral("the zone is empty"));
    const QVariant discharge = date(ctx, a, 2, QStringLiteral("discharge date"));
    const Money bill = money(ctx, a, 3, QStringLiteral("hospital bill"));
    const Money fee = money(ctx, a, 4, QStringLiteral("medical fee"));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaZoning (IDNum, Zone, DischargeDate, HospitalBill, MedicalFee) "
                            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (IDNum) DO UPDATE SET Zone = excluded.Zone, "
                            "DischargeDate = excluded.DischargeDate, HospitalBill = excluded.HospitalBill, "
                            "MedicalFee = excluded.MedicalFee"),
             {visit.idNum, zone, discharge, moneyValue(bill), moneyValue(fee)});
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET Zone = ? WHERE IDNum = ?"), {zone, visit.idNum});
}

// ---------------------------------------------------------------------------
// The first line of a charge slip in either line table: account and visit.
struct SlipLine {
    bool found = false;
    QString account;
    QString idNum;
};

SlipLine firstSlipLine(ProcContext &ctx, const QString &refNum)
{
    SlipLine s;
    for (const bool inPatient : {true, false}) {
        // The slip's first line through the RefNum index, then by its key,
        // wherever it lies.
        const QString table = allLinesTable(ctx, inPatient);
        const QVariant first =
            scalar(ctx, QStringLiteral("SELECT min(LineID) AS LineID FROM %1 l WHERE RefNum = ?").arg(table), {refNum});
        if (first.isNull())
            continue;
        const ResultSet r =
            ctx.query(QStringLiteral("SELECT AccountNum, IDNum FROM %1 l WHERE LineID = ?").arg(table), {first});
        if (!r.rows.empty()) {
            s.found = true;
            s.account = r.rows.front().at(0).toString().trimmed();
            s.idNum = r.rows.front().at(1).toString().trimmed();
            return s;
        }
    }
    return s;
}

// ZEVA_Load_ChargeslipAccount '<reference>': AccountNum, AccountName; no row
// for an unknown slip.
void loadChargeslipAccount(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    out.columns = {QStringLiteral("AccountNum"), QStringLiteral("AccountName")};
    const QString ref = trimmed(a, 0);
    const SlipLine line = ref.isEmpty() ? SlipLine() : firstSlipLine(ctx, ref);
    if (line.found) {
        const Visit visit = findVisit(ctx, line.idNum);
        const QString account = line.account.isEmpty() ? visitAccount(ctx, visit) : line.account;
        out.rows.push_back({account, accountName(ctx, account, visit.hospNum.trimmed(), QString())});
    }
    ctx.addResult(out);
}

// ZEVA_UpdateChargeslipAccount '<reference>', '<account>': charges every
// live line of the slip to the account (lines moved to the archive with a
// settled visit keep theirs: they never change again). The account of a
// line decides whose credit it is on a split visit, so the change is held
// against the open statements of every visit whose lines it changes, as
// any other change of payer. One row "LinesUpdated".
void updateChargeslipAccount(ProcContext &ctx, const QVariantList &a)
{
    const QString ref = trimmed(a, 0);
    const QString account = trimmed(a, 1);
    if (ref.isEmpty())
        fail(ctx, QStringLiteral("the reference number is empty"));
    if (account.isEmpty())
        fail(ctx, QStringLiteral("the new account number is empty"));
    const SlipLine line = firstSlipLine(ctx, ref);
    if (line.found && !isKnownAccount(ctx, account, findVisit(ctx, line.idNum).hospNum.trimmed()))
        fail(ctx, QStringLiteral("account '%1' is not in the company file").arg(account));
    QList<std::pair<Visit, QHash<QString, StatementClaim>>> visits;
    for (const bool inPatient : {true, false}) {
        const LineQuery slip = linesAcrossArchive(lineKind(inPatient), QStringLiteral("RefNum = ?"), {ref},
                                                  QStringLiteral("IDNum"));
        for (const auto &r :
             ctx.query(QStringLiteral("SELECT DISTINCT IDNum FROM %1 l ORDER BY IDNum").arg(slip.sql), slip.params).rows) {
            Visit visit;
            visit.found = true;
            visit.inPatient = inPatient;
            visit.idNum = str(r.at(0));
            visits.append({visit, statementClaims(ctx, visit)});
        }
    }
    long long n = 0;
    for (const bool inPatient : {true, false})
        n += chargeLiveSlipLines(ctx, lineKind(inPatient), ref, account);
    for (const auto &[visit, before] : visits)
        requireOpenStatementsOwed(ctx, QStringLiteral("charge slip '%1' moved to %2").arg(ref, account), visit, before);
    ctx.addResult(oneRow({QStringLiteral("LinesUpdated")}, {n}));
}

// ---------------------------------------------------------------------------
// sp_ZEVA_UpdateRemarks '<IDNum>', '<remark>', '<approver>': the remark of the
// visit, and on its receivable entry the credit-investigation remark and
// approver. An empty approver keeps the one on file.
void updateRemarks(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    const QString remark = text(a, 1);
    // The approver is a user's code, stored as it stands on file; none
    // keeps the one on file.
    const QString approver = trimmed(a, 2).isEmpty() ? QString() : requireUser(ctx, trimmed(a, 2));
    if (visit.inPatient)
        ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbPatient2 (IDNum, Remarks) VALUES (?, ?) "
                                "ON CONFLICT (IDNum) DO UPDATE SET Remarks = excluded.Remarks"),
                 {visit.idNum, remark});
    else
        ctx.exec(QStringLiteral("UPDATE Patient_Data__tbOutPatient SET Remarks = ? WHERE IDNum = ?"),
                 {remark, visit.idNum});
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET CIRemarks = ?, "
                            "CIApprovedBy = coalesce(?, CIApprovedBy) WHERE IDNum = ?"),
             {remark, orNullText(approver), visit.idNum});
}

// sp_ZEVA_LoadERFindings '<IDNum>': PxName, Findings of a consultation.
void loadERFindings(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    out.columns = {QStringLiteral("PxName"), QStringLiteral("Findings")};
    const ResultSet r = ctx.query(
        // No name (NULL) for a patient not on file, or on file without one.
        QStringLiteral("SELECT CASE WHEN m.LastName IS NULL AND m.FirstName IS NULL THEN NULL ELSE %1 END AS PxName, "
                       "o.Findings AS Findings FROM Patient_Data__tbOutPatient o "
                       "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = o.hospnum WHERE o.IDNum = ?")
            .arg(fullNameSql(u"m")),
        {trimmed(a, 0)});
    if (!r.rows.empty())
        out.rows.push_back({r.rows.front().at(0), r.rows.front().at(1)});
    ctx.addResult(out);
}

} // namespace

void registerAccountsProcs()
{
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("spZeva_Search_CreditLimit"), 1, 1, searchCreditLimit, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_LoadDueDate"), 1, 1, loadDueDate, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_LoadOutPatientGuarantor"), 1, 1, loadOutPatientGuarantor, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_LoadAccountNumFromtbPatient"), 1, 1, loadAccountNumFromPatient, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_UpdateAccountNum"), 3, 3, updateAccountNum, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_SaveZoning"), 5, 5, saveZoning, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("ZEVA_Load_ChargeslipAccount"), 1, 1, loadChargeslipAccount, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("ZEVA_UpdateChargeslipAccount"), 2, 2, updateChargeslipAccount, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_UpdateRemarks"), 3, 3, updateRemarks, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_LoadERFindings"), 1, 1, loadERFindings, ProcAccess::ReadOnly);
}

} // namespace srv
