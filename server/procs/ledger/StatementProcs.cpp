// Procedures of the statement of account: the footer lines kept per visit,
// the RUV lines, the consolidation link shown in the caption and the listed
// statement lines. Amounts are sums of the visit's own lines.

#include "server/procs/ledger/LedgerProcs.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

// A visit's lines wherever they lie, read through its index.
QString lineTableOf(ProcContext &ctx, const QString &idNum)
{
    return store::allLinesTable(ctx, isInPatientNumber(idNum));
}

// sp_ZEVA_LoadSOAFooter '<IDNum>': one row of Footer1..10, UserName1..10 and
// UserID1..10; no row when the visit has no stored line.
void loadSoaFooter(ProcContext &ctx, const QVariantList &a)
{
    const ResultSet rs = ctx.query(QStringLiteral("SELECT LineNo, Footer, UserName, UserID FROM Billing__tbZevaSOAFooter "
                                                  "WHERE IDNum = ? ORDER BY LineNo"),
                                   {trimmed(a, 0)});
    ResultSet out;
    for (const char *prefix : {"Footer", "UserName", "UserID"})
        for (int i = 1; i <= 10; ++i)
            out.columns << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
    if (!rs.rows.empty()) {
        QVariantList row(30);
        for (const auto &r : rs.rows) {
            const int n = r[0].toInt();
            if (n < 1 || n > 10)
                continue;
            row[n - 1] = r[1];
            row[10 + n - 1] = r[2];
            row[20 + n - 1] = r[3];
        }
        out.rows.push_back(row);
    }
    ctx.addResult(out);
}

// sp_ZEVA_UpdateFooterNew '<IDNum>','<text>','<Emp>','<line 1..10>': stores
// one footer line and who saved it.
void updateFooterNew(ProcContext &ctx, const QVariantList &a)
{
    const QString emp = userArg(ctx, a, 2);
    // The statement's footer belongs to a visit on file.
    const QString idNum = requireVisit(ctx, trimmed(a, 0)).idNum;
    const auto line = parseInteger(a.value(3));
    if (!line || *line < 1 || *line > 10)
        fail(ctx, QStringLiteral("footer line '%1' is not 1 to 10").arg(text(a, 3)));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaSOAFooter (IDNum, LineNo, Footer, UserID, UserName, TransDate) "
                            "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (IDNum, LineNo) DO UPDATE SET "
                            "Footer = excluded.Footer, UserID = excluded.UserID, UserName = excluded.UserName, "
                            "TransDate = excluded.TransDate"),
             {idNum, *line, text(a, 1), emp, employeeName(ctx, emp), ctx.now()});
}

// spBilling_ComputeRUV_Footer '<IDNum>': one row per surgeon's or
// anaesthetist's fee of the visit: the fee as charged (Footer) and the
// procedure done as remarked when it was charged (RUVDescription).
void computeRuvFooter(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const ResultSet rs = ctx.query(
        QStringLiteral("SELECT l.RevenueID, l.Description, l.Amount, l.Remarks FROM %1 l "
                       "WHERE l.IDNum = ? AND l.LGRP = 'F' AND l.RevenueID IN ('SU', 'AN') ORDER BY l.TransDate, l.LineID")
            .arg(lineTableOf(ctx, idNum)),
        {idNum});
    ResultSet out;
    out.columns = {QStringLiteral("Footer"), QStringLiteral("RUVDescription")};
    for (const auto &r : rs.rows) {
        const QString role = str(r[0]) == QLatin1String("SU") ? QStringLiteral("SURGEON") : QStringLiteral("ANESTHESIOLOGIST");
        out.rows.push_back({QStringLiteral("%1 %2: %3").arg(role, str(r[1]), moneyText(moneyFromColumn(r[2]))),
                            str(r[3])});
    }
    ctx.addResult(out);
}

// sp_Billing_Search_OPDIdNum '<IDNum>', 1|2: the consultation consolidated
// into an admission (1), or the admission a consultation went into (2).
void searchOpdIdNum(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const auto kind = parseInteger(a.value(1));
    if (!kind || (*kind != 1 && *kind != 2))
        fail(ctx, QStringLiteral("search type '%1' is not 1 or 2").arg(text(a, 1)));
    ResultSet out;
    out.columns = {QStringLiteral("OPDIdnum")};
    QVariant v;
    if (*kind == 2)
        v = scalar(ctx, QStringLiteral("SELECT IDNum FROM Patient_Data__tbPatient WHERE OPDIdnum = ? LIMIT 1"), {idNum});
    else
        v = scalar(ctx, QStringLiteral("SELECT OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = ?"), {idNum});
    if (!str(v).isEmpty())
        out.rows.push_back({v});
    ctx.addResult(out);
}

// sp_ZEVA_RepStatementOfAccountViewing '<IDNum>', '<SortType>': the visit's
// lines with a running balance. SortType "R" orders by reference, "T" by
// department, anything else by date.
void repStatementViewing(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const QString sort = trimmed(a, 1).toUpper();
    QString order = QStringLiteral("l.TransDate, l.LineID");
    if (sort == QLatin1String("R"))
        order = QStringLiteral("l.RefNum, l.TransDate, l.LineID");
    else if (sort == QLatin1String("T"))
        order = QStringLiteral("l.RevenueID, l.TransDate, l.LineID");
    const ResultSet rs = ctx.query(
        QStringLiteral("SELECT l.TransDate, l.RefNum, l.RevenueID, l.ItemID, l.AccountNum, l.Description, l.Quantity, "
                       "l.NetAmount FROM %1 l WHERE l.IDNum = ? ORDER BY %2")
            .arg(lineTableOf(ctx, idNum), order),
        {idNum});
    ResultSet out;
    out.columns = {QStringLiteral("TransDate"), QStringLiteral("RefNum"), QStringLiteral("RevenueID"),
                   QStringLiteral("ItemID"), QStringLiteral("AccountNum"), QStringLiteral("Description"),
                   QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("Balance")};
    Money balance = 0;
    for (const auto &r : rs.rows) {
        const Money amount = moneyFromColumn(r[7]);
        balance += amount;
        out.rows.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], moneyValue(amount), moneyValue(balance)});
    }
    ctx.addResult(out);
}

// sp_ZEVA_LoadMultipleCompanies '<IDNum>': what each payer of a split visit
// owes (payerShares), in the places the stored split names them: the
// primary's hospital-bill and doctors'-fee part, then Account1 to Account5's;
// 0 for a place the split leaves empty. No row without a secondary payer.
void loadMultipleCompanyShares(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    QVariantList row(12, moneyValue(0));
    for (const QString &n : {QStringLiteral("Primary"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                             QStringLiteral("4"), QStringLiteral("5")})
        out.columns << QStringLiteral("ProfFee") + n << QStringLiteral("HospBill") + n;
    bool split = false;
    for (const PayerShare &p : payerShares(ctx, findVisit(ctx, trimmed(a, 0)))) {
        split = split || !p.primary;
        row[p.slot * 2] = moneyValue(p.fee);
        row[p.slot * 2 + 1] = moneyValue(p.hosp);
    }
    if (split)
        out.rows.push_back(row);
    ctx.addResult(out);
}

// sp_Zeva_RepUnpaidBills '<code>', '<I|O|A>', '<Emp>': the discharged
// receivable visits with a balance of one company (a payer code), of one
// business class, or of every account (empty code), for in-patients,
// out-patients or both; a visit split among payers once per payer asked
// for, with that payer's share (payerShares). A visit not yet discharged is
// in-house and on no statement. The rows are the user's own: that user's
// earlier rows are replaced.
void repUnpaidBills(ProcContext &ctx, const QVariantList &a)
{
    const QString code = trimmed(a, 0);
    const QString type = patientType(ctx, text(a, 1), QString());
    const QString emp = trimmed(a, 2);
    if (emp.isEmpty())
        fail(ctx, QStringLiteral("no user"));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkCompanyUnpaidBills WHERE EmployeeID = ?"), {emp});

    // A visit without a stored split is the one row of its own account:
    // its figures straight from its lines; a split visit's payers come from
    // payerShares.
    const QString select = QStringLiteral(
        "SELECT z.IDNum, z.HospNum, z.AccountNum, z.AdmissionDate, z.DcrDate, %1, c.Company, "
        "CASE WHEN %2 THEN 1 ELSE 0 END AS Split "
        "FROM Billing__tbZevaMaster z "
        "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = z.HospNum "
        "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = z.AccountNum "
        "WHERE coalesce((SELECT p.dcrdate FROM Patient_Data__tbPatient p WHERE p.IDNum = z.IDNum), "
        "(SELECT p.dcrdate FROM Patient_Data__tbOutPatient p WHERE p.IDNum = z.IDNum)) IS NOT NULL ")
                               .arg(fullNameSql(u"m"), splitVisitSql(u"z"));
    const QString order = QStringLiteral(" ORDER BY z.DcrDate, z.IDNum");
    QString account, classCode;
    ResultSet visits;
    if (code.isEmpty()) {
        visits = ctx.query(select + order);
    } else {
        const bool company =
            !scalar(ctx, QStringLiteral("SELECT 1 FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {code}).isNull();
        (company ? account : classCode) = code;
        visits = ctx.query(select
                               + (company ? QStringLiteral("AND (z.AccountNum = ? OR %1)")
                                          : QStringLiteral("AND (z.AccountNum IN (SELECT k.AccountNum FROM "
                                                           "Build_File__tbCoCompany k WHERE k.Class = ?) OR %1)"))
                                     .arg(splitVisitSql(u"z"))
                               + order,
                           {code});
    }
    int rowNo = 0;
    for (const auto &v : visits.rows) {
        const Visit visit = listedVisit(v.at(0), isInPatientNumber(str(v.at(0)).trimmed()), v.at(1), v.at(2));
        if ((type == QLatin1String("I") && !visit.inPatient) || (type == QLatin1String("O") && visit.inPatient))
            continue;
        auto add = [&](const QString &payer, const QString &company, Money hospital, Money fee, Money medicare,
                       Money payments, Money balance) {
            if (balance == 0)
                return;
            ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkCompanyUnpaidBills (EmployeeID, RowNo, HospNum, "
                                    "IDNum, PatientName, AccountNum, Company, AdmDate, DcrDate, HospitalBill, ProfFee, "
                                    "Medicare, Payment, Balance) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {emp, ++rowNo, v.at(1), visit.idNum, v.at(5), payer, company, v.at(3), v.at(4),
                      moneyValue(hospital), moneyValue(fee), moneyValue(medicare), moneyValue(payments),
                      moneyValue(balance)});
        };
        if (v.at(7).toInt() == 0) {
            const Figures f = visitFigures(ctx, visit);
            add(visit.accountNum, str(v.at(6)), f.hospitalBill, f.profFee, f.medicare, f.totalPayment, f.balance);
            continue;
        }
        for (const PayerShare &s : payersOf(ctx, visit, QString(), account, classCode))
            add(s.account, s.company, s.billedHosp, s.billedFee, s.medicare, s.payments, s.balance());
    }
}

} // namespace

void registerStatementProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadSOAFooter"), 1, 1, loadSoaFooter, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_UpdateFooterNew"), 4, 4, updateFooterNew, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("spBilling_ComputeRUV_Footer"), 1, 1, computeRuvFooter, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Billing_Search_OPDIdNum"), 2, 2, searchOpdIdNum, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_RepStatementOfAccountViewing"), 1, 2, repStatementViewing, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_RepUnpaidBills"), 2, 3, repUnpaidBills, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadMultipleCompanies"), 1, 1, loadMultipleCompanyShares, ProcAccess::ReadOnly);
}

} // namespace srv
