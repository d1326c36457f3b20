// The ledger's figures of one visit, summed from its lines (see the data
// model: nothing here reads a cached total).

#include "server/procs/ledger/LedgerProcs.h"
#include "server/procs/rules/PayerShares.h"
#include "server/procs/shell/LineMover.h"
#include "server/procs/shell/ShellArgs.h"
#include "server/procs/shell/ShellStore.h"

#include <algorithm>

#include <QHash>
#include <QPair>

namespace srv {

namespace {

using namespace srv::shell;

// sp_ZEVA_LoadConfinementBill '<IDNum>' (and the _OutPatient form): one row
// of HospitalBill, Medicare, ProfFee, TotalPayment; no row for an unknown visit.
void loadConfinementBill(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("HospitalBill"), QStringLiteral("Medicare"), QStringLiteral("ProfFee"),
                   QStringLiteral("TotalPayment")};
    if (visit.found) {
        const Figures f = visitFigures(ctx, visit);
        out.rows.push_back({moneyValue(f.hospitalBill), moneyValue(f.medicare), moneyValue(f.profFee),
                            moneyValue(f.totalPayment)});
    }
    ctx.addResult(out);
}

// sp_ZEVA_LoadConfinementBill_AVMS '<visit>': the out-patient form with three columns.
void loadConfinementBillAvms(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("HospitalBill"), QStringLiteral("TotalPayment"), QStringLiteral("ProfFee")};
    if (visit.found) {
        const Figures f = visitFigures(ctx, visit);
        out.rows.push_back({moneyValue(f.hospitalBill), moneyValue(f.totalPayment), moneyValue(f.profFee)});
    }
    ctx.addResult(out);
}


// The payer's company: its name and business class.
void readCompany(ProcContext &ctx, shell::PayerShare &p)
{
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT Company, Class FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {p.account});
    if (r.rows.empty())
        return;
    p.company = str(r.rows.front().at(0));
    p.businessClass = str(r.rows.front().at(1)).trimmed();
}

} // namespace

shell::PayerStatement shell::newestOpenStatement(ProcContext &ctx, const QString &idNum, const QString &account)
{
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT m.InvoiceNumber, m.InvoiceDate FROM Billing__tbZevaInvoiceDetail d "
                       "JOIN Billing__tbZevaInvoiceMaster m ON m.InvoiceNumber = d.InvoiceNumber "
                       "WHERE d.IDNum = ? AND d.AccountNum = ? AND coalesce(m.Status, '') <> 'C' "
                       "ORDER BY m.InvoiceDate DESC, m.InvoiceNumber DESC LIMIT 1"),
        {idNum, account});
    if (r.rows.empty())
        return {};
    return {r.rows.front().at(0), r.rows.front().at(1)};
}

// The payers of a visit with their balances: a secondary payer owes its
// stored hospital-bill and fee shares less the credits posted under its
// account; the primary owes the rest, so the rows always add up to the
// visit's balance. Without a stored split the visit's own account is the one
// primary row.
QList<shell::PayerShare> shell::payerShares(ProcContext &ctx, const Visit &visit, const QString &before)
{
    QList<PayerShare> out;
    if (!visit.found)
        return out;
    // The visit's figures, and the credits per payer.
    PayerShare whole;
    QHash<QString, PayerShare> credits; // upper-cased account -> its credits
    QString sql = QStringLiteral("SELECT BillPart, LGRP, coalesce(AccountNum, ''), NetAmount FROM %1 WHERE IDNum = ?")
                      .arg(lineTable(visit.inPatient));
    QVariantList params{visit.idNum};
    if (!before.isEmpty()) {
        sql += QStringLiteral(" AND TransDate < ?");
        params << before;
    }
    const ResultSet lines = ctx.query(sql, params);
    for (const auto &r : lines.rows) {
        const bool fee = r.at(0).toString() == QLatin1String("P");
        const QString lgrp = r.at(1).toString().trimmed().toUpper();
        const Money net = moneyFromColumn(r.at(3));
        (fee ? whole.fee : whole.hosp) += net;
        if (lgrp == QLatin1String("H") || lgrp == QLatin1String("I")) {
            whole.billedHosp += net;
        } else if (lgrp == QLatin1String("F")) {
            whole.billedFee += net;
        } else {
            // A credit counts for the payer it was posted under and in the
            // visit's whole, which the primary keeps less the secondaries'.
            auto credit = [&](PayerShare &c) {
                (lgrp == QLatin1String("M") ? c.medicare : c.payments) -= net;
                if (!fee)
                    (lgrp == QLatin1String("M") ? c.medicareHosp : c.paymentsHosp) -= net;
                if (lgrp == QLatin1String("S"))
                    c.settled -= net;
            };
            PayerShare &c = credits[r.at(2).toString().trimmed().toUpper()];
            (fee ? c.fee : c.hosp) += net;
            credit(c);
            credit(whole);
        }
    }

    QList<PayerShare> secondaries;
    QString primary;
    const ResultSet split = ctx.query(
        QStringLiteral("SELECT PrimaryAccount, Account1, HospBill1, ProfFee1, Account2, HospBill2, ProfFee2, "
                       "Account3, HospBill3, ProfFee3, Account4, HospBill4, ProfFee4, Account5, HospBill5, ProfFee5 "
                       "FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = ?"),
        {visit.idNum});
    if (!split.rows.empty()) {
        const auto &r = split.rows.front();
        if (!str(r.at(0)).trimmed().isEmpty())
            primary = str(r.at(0)).trimmed();
        for (int i = 0; i < 5; ++i) {
            const QString account = str(r.at(1 + i * 3)).trimmed();
            if (account.isEmpty())
                continue;
            PayerShare p = credits.value(account.toUpper());
            p.account = account;
            p.billedHosp = moneyFromColumn(r.at(2 + i * 3));
            p.billedFee = moneyFromColumn(r.at(3 + i * 3));
            p.hosp += p.billedHosp;
            p.fee += p.billedFee;
            secondaries << p;
        }
    }
    PayerShare first = whole;
    first.primary = true;
    first.account = primary.isEmpty() ? visitAccount(ctx, visit) : primary;
    for (const PayerShare &p : secondaries) {
        first.hosp -= p.hosp;
        first.fee -= p.fee;
        first.billedHosp -= p.billedHosp;
        first.billedFee -= p.billedFee;
        first.medicare -= p.medicare;
        first.payments -= p.payments;
        first.medicareHosp -= p.medicareHosp;
        first.paymentsHosp -= p.paymentsHosp;
        first.settled -= p.settled;
    }
    out << first << secondaries;
    for (PayerShare &p : out)
        readCompany(ctx, p);
    return out;
}

QSet<QString> shell::splitVisits(ProcContext &ctx)
{
    QSet<QString> out;
    for (const auto &r : ctx.query(QStringLiteral("SELECT IDNum FROM Billing__tbZevaMultipleCompanyMaster")).rows)
        out.insert(str(r.at(0)).trimmed());
    return out;
}

QString shell::splitVisitSql(QStringView alias, bool without)
{
    // The split visits are few: a list of them lets the engine look each
    // visit up by its key instead of testing every visit of a period.
    if (!without)
        return QStringLiteral("%1.IDNum IN (SELECT mc.IDNum FROM Billing__tbZevaMultipleCompanyMaster mc)").arg(alias);
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM Billing__tbZevaMultipleCompanyMaster mc WHERE mc.IDNum = %1.IDNum)")
        .arg(alias);
}

shell::Visit shell::listedVisit(const QVariant &idNum, bool inPatient, const QVariant &hospNum, const QVariant &account)
{
    Visit visit;
    visit.found = true;
    visit.inPatient = inPatient;
    visit.idNum = str(idNum).trimmed();
    visit.hospNum = str(hospNum);
    visit.accountNum = str(account).trimmed();
    return visit;
}

QList<shell::PayerShare> shell::payersOf(ProcContext &ctx, const Visit &visit, const QString &before,
                                         const QString &code, const QString &classCode)
{
    QList<PayerShare> out;
    for (const PayerShare &s : payerShares(ctx, visit, before)) {
        if (!code.isEmpty() && s.account.compare(code, Qt::CaseInsensitive) != 0)
            continue;
        if (!classCode.isEmpty() && s.businessClass.compare(classCode.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        out << s;
    }
    return out;
}

QHash<QString, shell::StatementClaim> shell::statementClaims(ProcContext &ctx, const Visit &visit)
{
    QHash<QString, StatementClaim> out;
    if (!visit.found)
        return out;
    const ResultSet open = ctx.query(
        QStringLiteral("SELECT d.InvoiceNumber, coalesce(d.AccountNum, ''), d.Amount, m.InvoiceDate "
                       "FROM Billing__tbZevaInvoiceDetail d LEFT JOIN Billing__tbZevaInvoiceMaster m "
                       "ON m.InvoiceNumber = d.InvoiceNumber WHERE d.IDNum = ? AND coalesce(m.Status, '') <> 'C' "
                       "ORDER BY d.InvoiceNumber"),
        {visit.idNum});
    if (open.rows.empty())
        return out;
    for (const auto &r : open.rows) {
        const QString account = str(r.at(1)).trimmed();
        StatementClaim &c = out[account.toUpper()];
        c.account = account;
        c.statement = str(r.at(0)).trimmed();
        c.open += moneyFromColumn(r.at(2));
        // A stamp without its header has no date: nothing settled it. Lines
        // moved to the archive are still the visit's.
        if (!r.at(3).isNull()) {
            const QString settled = QStringLiteral("SELECT NetAmount FROM %1 WHERE IDNum = ? AND AccountNum = ? "
                                                   "AND LGRP NOT IN ('H', 'I', 'F') AND TransDate >= ?");
            const QString table = lineTable(visit.inPatient);
            c.open += moneyFromColumn(scalar(
                ctx,
                QStringLiteral("SELECT coalesce(sum(NetAmount), 0) FROM (%1 UNION ALL %2) s")
                    .arg(settled.arg(table), settled.arg(table + QStringLiteral("Old"))),
                {visit.idNum, r.at(1), r.at(3), visit.idNum, r.at(1), r.at(3)}));
        }
    }
    for (const PayerShare &p : payerShares(ctx, visit)) {
        const auto it = out.find(p.account.trimmed().toUpper());
        if (it != out.end())
            it->owed += p.hosp + p.fee;
    }
    return out;
}

void shell::requireOpenStatementsOwed(ProcContext &ctx, const QString &procedure, const Visit &visit,
                                      const QHash<QString, StatementClaim> &before)
{
    const QHash<QString, StatementClaim> after = statementClaims(ctx, visit);
    QList<StatementClaim> claims = after.values();
    std::sort(claims.begin(), claims.end(),
              [](const StatementClaim &x, const StatementClaim &y) { return x.statement < y.statement; });
    for (const StatementClaim &c : claims) {
        const auto was = before.constFind(c.account.toUpper());
        if (c.beyond() <= Money(0) || (was != before.cend() && c.beyond() <= was->beyond()))
            continue;
        throw SqlError(QStringLiteral("%1admission '%2' is on open statement '%3' of %4 for %5, which it would "
                                      "then owe %6; cancel that statement first")
                           .arg(procedure.isEmpty() ? QString() : procedure + QStringLiteral(": "),
                                visit.idNum.trimmed(), c.statement, c.account, moneyText(c.open),
                                moneyText(c.owed)));
    }
}

namespace {

// sp_ZEVA_LoadMultipleCompanies_Ver2 '<IDNum>': the payers of a visit with
// their balances (IsPrimary, AccountNum, Company, Amount, ProfFee, HospBill,
// Invoice), as payerShares gives them.
void loadMultipleCompanies(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("IsPrimary"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                   QStringLiteral("Amount"),    QStringLiteral("ProfFee"),    QStringLiteral("HospBill"),
                   QStringLiteral("Invoice")};
    for (const PayerShare &p : payerShares(ctx, visit))
        out.rows.push_back({p.primary ? 1 : 0, p.account, p.company, moneyValue(p.hosp + p.fee), moneyValue(p.fee),
                            moneyValue(p.hosp), str(newestOpenStatement(ctx, visit.idNum, p.account).number)});
    ctx.addResult(out);
}

// spZeva_SearchReceivableInfo '<IDNum>': the visit's receivable record with
// its remarks and adjustment flag read from the visit; no row when the visit
// is not a receivable account.
void searchReceivableInfo(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const bool in = isInPatientNumber(idNum);
    ResultSet out = ctx.query(
        in ? QStringLiteral("SELECT z.LastUpdateAR, z.UserName, z.ARClerk, z.AccountStatus, "
                            "coalesce(p2.Remarks, z.Remarks), z.lateCharges, coalesce(p.isAdjust, z.isAdjust) "
                            "FROM Billing__tbZevaMaster z "
                            "LEFT JOIN Patient_Data__tbPatient p ON p.IDNum = z.IDNum "
                            "LEFT JOIN Patient_Data__tbPatient2 p2 ON p2.IDNum = z.IDNum WHERE z.IDNum = ?")
           : QStringLiteral("SELECT z.LastUpdateAR, z.UserName, z.ARClerk, z.AccountStatus, "
                            "coalesce(o.Remarks, z.Remarks), z.lateCharges, coalesce(o.isAdjust, z.isAdjust) "
                            "FROM Billing__tbZevaMaster z "
                            "LEFT JOIN Patient_Data__tbOutPatient o ON o.IDNum = z.IDNum WHERE z.IDNum = ?"),
        {idNum});
    out.columns = {QStringLiteral("LastUpdateAR"), QStringLiteral("UserName"), QStringLiteral("ARClerk"),
                   QStringLiteral("AccountStatus"), QStringLiteral("Remarks"), QStringLiteral("lateCharges"),
                   QStringLiteral("isAdjust")};
    ctx.addResult(out);
}

// sp_Zeva_UpdateReceivableOtherInfo '<IDNum>','<0|1>': the late-charges flag.
void updateReceivableOtherInfo(ProcContext &ctx, const QVariantList &a)
{
    const int on = flag(QStringLiteral("Billing..sp_Zeva_UpdateReceivableOtherInfo"), a, 1,
                        QStringLiteral("late-charges flag"));
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET lateCharges = ? WHERE IDNum = ?"),
             {on, trimmed(a, 0)});
}

// Zeva_Save_LateChargesLog '<IDNum>', '<Emp>', '<OPEN|CLOSE>'
void saveLateChargesLog(ProcContext &ctx, const QVariantList &a)
{
    const QString user = userArg(ctx, QStringLiteral("Billing..Zeva_Save_LateChargesLog"), a, 1);
    const QString action = trimmed(a, 2).toUpper();
    if (action != QLatin1String("OPEN") && action != QLatin1String("CLOSE"))
        fail(ctx, QStringLiteral("the action must be OPEN or CLOSE, not '%1'").arg(trimmed(a, 2)));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaLateChargesLog (IDNum, EmployeeID, Action, TransDate) "
                            "VALUES (?, ?, ?, ?)"),
             {trimmed(a, 0), user, action, ctx.now()});
}

// sp_ZEVA_RecomputeInPatient / sp_ZEVA_RecomputeOutPatient '<IDNum>': the
// figures are sums of the lines, so recomputing rewrites the receivable
// record's cached totals from them (status and clerk stamp untouched).
void recompute(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (!visit.found)
        fail(QStringLiteral("Billing..sp_ZEVA_Recompute"),
             QStringLiteral("unknown admission number '%1'").arg(trimmed(a, 0)));
    const Figures f = visitFigures(ctx, visit);
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET HospitalBill = ?, ProfFee = ?, Medicare = ?, "
                            "TotalPayment = ?, Balance = ? WHERE IDNum = ?"),
             {moneyValue(f.hospitalBill), moneyValue(f.profFee), moneyValue(f.medicare),
              moneyValue(f.totalPayment), moneyValue(f.balance), visit.idNum});
}

QString consolidatedVisit(ProcContext &ctx, const QString &idNum)
{
    if (!isInPatientNumber(idNum))
        return QString();
    return str(scalar(ctx, QStringLiteral("SELECT OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = ?"), {idNum}))
        .trimmed();
}

// sp_Billing_CheckIfConsolidated '<IDNum>': a row when a consultation is
// consolidated into the admission.
void checkIfConsolidated(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    ResultSet out;
    out.columns = {QStringLiteral("IDNum"), QStringLiteral("OPDIdnum")};
    const QString opd = consolidatedVisit(ctx, idNum);
    if (!opd.isEmpty())
        out.rows.push_back({idNum, opd});
    ctx.addResult(out);
}

// sp_BILLING_UnConsolidate '<IDNum>', '<HospNum>', '<Emp>': moves the lines
// that came from the consolidated consultation back to it (the one mover:
// each with what is kept beside it, or refused) and clears the admission's
// link. Nothing consolidated is an error.
void unConsolidate(ProcContext &ctx, const QVariantList &a)
{
    const QString proc = QStringLiteral("Billing..sp_BILLING_UnConsolidate");
    const QString user = userArg(ctx, proc, a, 2);
    const QString idNum = trimmed(a, 0);
    const QString opd = consolidatedVisit(ctx, idNum);
    if (opd.isEmpty())
        fail(ctx, QStringLiteral("admission '%1' has no consolidated consultation").arg(idNum));
    LineMove move;
    move.procedure = proc;
    move.operation = QStringLiteral("unconsolidation");
    move.userId = user;
    move.fromInPatient = true;
    move.fromIdNum = idNum;
    move.condition = QStringLiteral("ConsolidatedFrom = ?");
    move.conditionParams = {opd};
    move.toIdNum = opd;
    moveLines(ctx, move);
    ctx.exec(QStringLiteral("UPDATE Patient_Data__tbPatient SET OPDIdnum = NULL WHERE IDNum = ?"), {idNum});
    refreshReceivable(ctx, idNum, QVariant(), user);
    refreshReceivable(ctx, opd, QVariant(), user);
}

// sp_ZEVA_ComputeCompleteHospitalBill / sp_ZEVA_ComputeCompleteMedicalFee
// '<IDNum>': the hospital-bill (fee) balance of the visit.
void computeCompletePart(ProcContext &ctx, const QVariantList &a, bool fee)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {fee ? QStringLiteral("MedicalFeeSummarized") : QStringLiteral("HospitalBillSummarized")};
    if (visit.found) {
        const QVariant sum = scalar(ctx,
                                    QStringLiteral("SELECT coalesce(sum(NetAmount), 0) FROM %1 "
                                                   "WHERE IDNum = ? AND BillPart = ?")
                                        .arg(lineTable(visit.inPatient)),
                                    {visit.idNum, fee ? QStringLiteral("P") : QStringLiteral("H")});
        out.rows.push_back({moneyValue(moneyFromColumn(sum))});
    }
    ctx.addResult(out);
}

} // namespace

void registerLedgerProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadConfinementBill"), 1, 1, loadConfinementBill, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadConfinementBill_OutPatient"), 1, 1, loadConfinementBill, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadConfinementBill_AVMS"), 1, 1, loadConfinementBillAvms, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadMultipleCompanies_Ver2"), 1, 1, loadMultipleCompanies, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("spZeva_SearchReceivableInfo"), 1, 1, searchReceivableInfo, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_UpdateReceivableOtherInfo"), 2, 2, updateReceivableOtherInfo);
    registerProcedure(db, QStringLiteral("Zeva_Save_LateChargesLog"), 3, 3, saveLateChargesLog);
    registerProcedure(db, QStringLiteral("sp_ZEVA_RecomputeInPatient"), 1, 1, recompute);
    registerProcedure(db, QStringLiteral("sp_ZEVA_RecomputeOutPatient"), 1, 1, recompute);
    registerProcedure(db, QStringLiteral("sp_Billing_CheckIfConsolidated"), 1, 1, checkIfConsolidated, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_BILLING_UnConsolidate"), 3, 3, unConsolidate);
    registerProcedure(db, QStringLiteral("sp_ZEVA_ComputeCompleteHospitalBill"), 1, 1,
                      [](ProcContext &ctx, const QVariantList &a) { computeCompletePart(ctx, a, false); },
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_ComputeCompleteMedicalFee"), 1, 1,
                      [](ProcContext &ctx, const QVariantList &a) { computeCompletePart(ctx, a, true); },
                      ProcAccess::ReadOnly);
    registerStatementProcs();
    registerSummaryProcs();
}

} // namespace srv
