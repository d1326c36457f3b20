// Procedures of the summarized statements: the working rows of one visit
// prepared for the user who prints (tbZevaWorkSOA, keyed by the user), and
// the small reads the summaries print beside them. Every amount is a sum of
// the visit's own lines; the HMO, PHIC and discount columns of a charge are
// the shares stored by the breakdown windows.

#include "server/procs/ledger/LedgerProcs.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QHash>
#include <QMap>

namespace srv {

namespace {

using namespace srv::store;

enum class Variant { WithHMO, NoHMO, PHIC, Blocks };

struct Stored {
    Money discount = 0, phic = 0, hmo = 0, hmo2 = 0, payment = 0;
};

struct Row {
    QString section, medicareType, revenueId, itemId, description, doctor, billPart, lgrp;
    Money amount = 0;
    Stored stored;
};

// The visit's lines the statement counts: 'N' (not complete) keeps those
// dated up to the discharge, but a merged visit's lines and the discounts
// count whatever their date: the bill counts them.
ResultSet readSoaLines(ProcContext &ctx, const Visit &visit, bool complete)
{
    const QString lines = store::allLinesTable(ctx, visit.inPatient);
    const QString visits = store::visitTable(visit.inPatient);
    QString sql = QStringLiteral("SELECT l.LGRP, l.BillPart, l.RevenueID, l.ItemID, l.Description, l.NetAmount, "
                                 "r.ItemName, r.MedicareType FROM %1 l "
                                 "LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                                 "WHERE l.IDNum = ?")
                      .arg(lines);
    if (!complete)
        sql += QStringLiteral(" AND (l.ConsolidatedFrom IS NOT NULL OR l.LGRP = 'D' OR NOT EXISTS (SELECT 1 FROM %1 v "
                              "WHERE v.IDNum = l.IDNum AND v.dcrdate IS NOT NULL AND l.TransDate > v.dcrdate))")
                   .arg(visits);
    sql += QStringLiteral(" ORDER BY l.TransDate, l.LineID");
    return ctx.query(sql, {visit.idNum});
}

// The stored shares of the breakdown, per department ("H|<revenue>") and
// per doctor ("F|<item>"); the HMO columns only on the forms that print
// them.
QHash<QString, Stored> readStoredShares(ProcContext &ctx, const QString &idNum, Variant variant)
{
    QHash<QString, Stored> stored;
    const ResultSet st = ctx.query(
        QStringLiteral("SELECT RevenueID, ItemID, LGRP, Discount, PHIC, HMO, HMO2, Payment "
                       "FROM Billing__tbBillHMOCharges WHERE IDNum = ?"),
        {idNum});
    for (const auto &r : st.rows) {
        const bool fee = str(r.at(2)).trimmed().toUpper() == QLatin1String("F");
        const QString key = fee ? QStringLiteral("F|") + str(r.at(1)).trimmed().toUpper()
                                : QStringLiteral("H|") + str(r.at(0)).trimmed().toUpper();
        Stored &s = stored[key];
        s.discount += moneyFromColumn(r.at(3));
        s.phic += moneyFromColumn(r.at(4));
        if (variant == Variant::WithHMO || variant == Variant::Blocks) {
            s.hmo += moneyFromColumn(r.at(5));
            s.hmo2 += moneyFromColumn(r.at(6));
        }
        s.payment += moneyFromColumn(r.at(7));
    }
    return stored;
}

// The lines gathered into the statement's rows: hospital departments first,
// then the doctors (one row of all fees for the executive plan), then the
// credits per kind.
QList<Row> gatherSoaRows(const ResultSet &rs, bool executive)
{
    QList<Row> rows;
    QHash<QString, int> at;
    auto rowFor = [&](const QString &key, const Row &init) -> Row & {
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.insert(key, int(rows.size()));
            rows << init;
        }
        return rows[*it];
    };
    static const char *creditNames[3] = {"PHIC / MEDICARE", "DISCOUNTS", "PAYMENTS AND ADJUSTMENTS"};
    for (const auto &r : rs.rows) {
        const QString lgrp = str(r.at(0)).trimmed().toUpper();
        const QString part = str(r.at(1));
        const Money net = moneyFromColumn(r.at(5));
        Row init;
        init.billPart = part;
        init.lgrp = lgrp;
        if (lgrp == QLatin1String("H") || lgrp == QLatin1String("I")) {
            init.section = QStringLiteral("H");
            init.revenueId = str(r.at(2)).trimmed();
            init.description = str(r.at(6)).trimmed().isEmpty() ? init.revenueId : str(r.at(6)).trimmed();
            init.medicareType = str(r.at(7)).trimmed();
            rowFor(QStringLiteral("H|") + init.revenueId.toUpper(), init).amount += net;
        } else if (lgrp == QLatin1String("F")) {
            init.section = QStringLiteral("F");
            if (executive) {
                init.revenueId = QStringLiteral("PF");
                init.description = QStringLiteral("PROFESSIONAL FEES");
                rowFor(QStringLiteral("F|"), init).amount += net;
            } else {
                init.revenueId = str(r.at(2)).trimmed();
                init.itemId = str(r.at(3)).trimmed();
                init.doctor = str(r.at(4)).trimmed();
                init.description = init.doctor;
                rowFor(QStringLiteral("F|") + init.itemId.toUpper(), init).amount += net;
            }
        } else if (lgrp == QLatin1String("V") || lgrp == QLatin1String("K")) {
            continue;
        } else {
            const int kind = lgrp == QLatin1String("M") ? 0 : lgrp == QLatin1String("D") ? 1 : 2;
            init.section = QStringLiteral("C");
            init.revenueId = QString::number(kind + 1);
            init.description = QString::fromLatin1(creditNames[kind]);
            init.lgrp = kind == 0 ? QStringLiteral("M") : kind == 1 ? QStringLiteral("D") : QStringLiteral("S");
            rowFor(QStringLiteral("C|") + QString::number(kind), init).amount -= net;
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) {
        static const QString order = QStringLiteral("HFC");
        return order.indexOf(x.section) < order.indexOf(y.section);
    });
    return rows;
}

// The user's working rows: the gathered rows with their stored shares and
// what is left over, then what each payer owes.
void writeSoaRows(ProcContext &ctx, const QString &emp, const Visit &visit, const QString &complete, bool executive,
                  Variant variant, const QList<Row> &rows, const QHash<QString, Stored> &stored)
{
    const QString insert = QStringLiteral(
        "INSERT INTO Billing__tbZevaWorkSOA (EmployeeID, IDNum, Complete, ExecutivePlan, Variant, RowNo, Section, "
        "MedicareType, RevenueID, ItemID, Description, DoctorName, BillPart, LGRP, Amount, Discount, PHIC, HMO, HMO2, "
        "Excess, Payment, Balance, AccountNum, Company, HospBill, ProfFee) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    static const char *variantNames[4] = {"HMO", "NOHMO", "PHIC", "VER2"};
    const QString variantName = QString::fromLatin1(variantNames[int(variant)]);
    int rowNo = 0;
    for (const Row &r : rows) {
        Stored s;
        if (r.section == QLatin1String("H"))
            s = stored.value(QStringLiteral("H|") + r.revenueId.toUpper());
        else if (r.section == QLatin1String("F") && !executive)
            s = stored.value(QStringLiteral("F|") + r.itemId.toUpper());
        const bool credit = r.section == QLatin1String("C");
        const Money excess = credit ? Money(0) : r.amount - s.discount - s.phic - s.hmo - s.hmo2 - s.payment;
        ctx.exec(insert, {emp, visit.idNum, complete, executive ? QStringLiteral("Y") : QStringLiteral("N"), variantName,
                          ++rowNo, r.section, r.medicareType, r.revenueId, r.itemId, r.description, r.doctor,
                          r.billPart, r.lgrp, moneyValue(r.amount), moneyValue(s.discount), moneyValue(s.phic),
                          moneyValue(s.hmo), moneyValue(s.hmo2), moneyValue(excess), moneyValue(s.payment),
                          moneyValue(credit ? -r.amount : r.amount), QVariant(), QVariant(), QVariant(), QVariant()});
    }
    for (const PayerShare &p : payerShares(ctx, visit))
        ctx.exec(insert, {emp, visit.idNum, complete, executive ? QStringLiteral("Y") : QStringLiteral("N"), variantName,
                          ++rowNo, QStringLiteral("S"), QVariant(), QVariant(), QVariant(),
                          p.primary ? QStringLiteral("PRIMARY") : QStringLiteral("SECONDARY"), QVariant(), QVariant(),
                          QVariant(), moneyValue(p.hosp + p.fee), 0, 0, 0, 0, 0, 0, 0, p.account, p.company,
                          moneyValue(p.hosp), moneyValue(p.fee)});
}

// sp_ZEVA_LoadSOA '<IDNum>','','<Y|N>','<Emp>'[,'Y'] and its _NoHMO, _PHIC
// and _Ver2 forms. Replaces the user's rows with the visit's statement:
// 'H' one row per department (revenue code) of the hospital bill, 'F' one
// per doctor (one row of all fees for the executive plan), 'C' the credits
// per kind (PHIC, discounts, payments and adjustments), 'S' what each payer
// owes. 'N' keeps the lines dated up to the discharge (a merged visit's
// lines and the discounts whatever their date); the payers' rows are always
// the whole visit's balance.
void loadSoa(ProcContext &ctx, const QVariantList &a, Variant variant)
{
    const QString idNum = trimmed(a, 0);
    const QString complete = trimmed(a, 2).toUpper();
    const QString emp = trimmed(a, 3);
    const bool executive = trimmed(a, 4).toUpper() == QLatin1String("Y");
    if (complete != QLatin1String("Y") && complete != QLatin1String("N"))
        fail(ctx, QStringLiteral("statement flag '%1' is not Y or N").arg(text(a, 2)));
    if (emp.isEmpty())
        fail(ctx, QStringLiteral("no user"));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkSOA WHERE EmployeeID = ?"), {emp});
    const Visit visit = findVisit(ctx, idNum);
    if (!visit.found)
        return;
    const ResultSet lines = readSoaLines(ctx, visit, complete == QLatin1String("Y"));
    const QHash<QString, Stored> stored = readStoredShares(ctx, visit.idNum, variant);
    writeSoaRows(ctx, emp, visit, complete, executive, variant, gatherSoaRows(lines, executive), stored);
}

// Billing_GetMedicareType '<IDNum>': the PHIC membership kind of the visit's
// stored breakdown (its first hospital line's MedicareType); no row when none.
void getMedicareType(ProcContext &ctx, const QVariantList &a)
{
    const ResultSet rs = ctx.query(QStringLiteral("SELECT MedicareType FROM Billing__tbBillHMOCharges WHERE IDNum = ? "
                                                  "AND MedicareType IS NOT NULL ORDER BY LineID LIMIT 1"),
                                   {trimmed(a, 0)});
    ResultSet out;
    out.columns = {QStringLiteral("MedicareType")};
    for (const auto &r : rs.rows)
        out.rows.push_back({r.at(0)});
    ctx.addResult(out);
}

// Billing_GetHMO2 '<IDNum>': the visit's second HMO: the secondary account of
// its stored breakdown (Company, AccountNum, hmo2 its share); no row when the
// breakdown names none.
void getHmo2(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const ResultSet rs = ctx.query(
        QStringLiteral("SELECT h.SecondaryAccount, c.Company, h.HMO2 FROM Billing__tbBillHMOCharges h "
                       "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = h.SecondaryAccount "
                       "WHERE h.IDNum = ? ORDER BY h.LineID"),
        {idNum});
    ResultSet out;
    out.columns = {QStringLiteral("Company"), QStringLiteral("AccountNum"), QStringLiteral("hmo2")};
    QString account, company;
    Money share = 0;
    for (const auto &r : rs.rows) {
        const QString acc = str(r.at(0)).trimmed();
        if (acc.isEmpty())
            continue;
        if (account.isEmpty()) {
            account = acc;
            company = str(r.at(1));
        }
        if (acc.compare(account, Qt::CaseInsensitive) == 0)
            share += moneyFromColumn(r.at(2));
    }
    if (!account.isEmpty())
        out.rows.push_back({company, account, moneyValue(share)});
    ctx.addResult(out);
}

// sp_Billing_GetPHICMemAddress '<IDNum>': the PHIC member's address kept with
// the visit's PHIC record (the patient's own address when the patient is the
// member); no row when the visit has no PHIC membership.
void getPhicMemAddress(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const bool in = isInPatientNumber(idNum);
    const ResultSet rs = ctx.query(
        QStringLiteral("SELECT trim(coalesce(m.Housestreet, '') || ' ' || coalesce(m.Barangay, '') || ' ' || "
                       "coalesce(m.Town, '') || ', ' || coalesce(m.Province, '')) FROM %1 v "
                       "JOIN Patient_Data__tbMaster m ON m.HospNum = v.HospNum WHERE v.IDNum = ? AND v.isPHIC = 1")
            .arg(store::visitTable(in)),
        {idNum});
    ResultSet out;
    out.columns = {QStringLiteral("MemAddress")};
    for (const auto &r : rs.rows)
        out.rows.push_back({r.at(0)});
    ctx.addResult(out);
}

} // namespace

void registerSummaryProcs()
{
    const QString db = QStringLiteral("Billing");
    auto loader = [](Variant v) {
        return [v](ProcContext &ctx, const QVariantList &a) { loadSoa(ctx, a, v); };
    };
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadSOA"), 4, 5, loader(Variant::WithHMO), ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadSOA_NoHMO"), 4, 4, loader(Variant::NoHMO), ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadSOA_PHIC"), 4, 4, loader(Variant::PHIC), ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadSOA_Ver2"), 4, 4, loader(Variant::Blocks), ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("Billing_GetMedicareType"), 1, 1, getMedicareType, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("Billing_GetHMO2"), 1, 1, getHmo2, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Billing_GetPHICMemAddress"), 1, 1, getPhicMemAddress, ProcAccess::ReadOnly);
}

} // namespace srv
