// Allocation postings. A line kind is posted with its fixed entry type and
// ledger group; the allocated sum of a receipt may never pass its amount, so
// several saves against one receipt cannot allocate it twice.

#include "server/procs/payments/AllocationProcs.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/store/LedgerStore.h"

#include <QSet>

namespace srv {

namespace {

using namespace srv::store;

struct Kind {
    const char *code, *drCr, *lgrp;
};
constexpr Kind kKinds[] = {{"CP", "C", "S"}, {"CD", "C", "D"}, {"CO", "C", "D"}, {"WT", "C", "W"},
                           {"FP", "P", "S"}, {"66", "P", "W"}, {"FD", "P", "D"}};

// The receipt the allocation draws on: it exists and is not cancelled; its
// amount.
Money readReceipt(ProcContext &ctx, const QString &refNum)
{
    if (refNum.isEmpty())
        fail(ctx, QStringLiteral("the receipt number is empty"));
    const ResultSet receipt = ctx.query(
        QStringLiteral("SELECT Amount, coalesce(Status, '') FROM Billing__tbCashORMaster WHERE RefNum = ?"), {refNum});
    if (receipt.rows.empty())
        fail(ctx, QStringLiteral("OR number '%1' does not exist").arg(refNum));
    if (receipt.rows.front().value(1).toString().trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        fail(ctx, QStringLiteral("OR number '%1' is cancelled").arg(refNum));
    return moneyFromColumn(receipt.rows.front().value(0));
}

// Kind "AI": the account-side record of the line the same user last posted
// under the receipt (an earlier call posted it: read wherever it lies, the
// newest by its number, which the archive keeps).
void recordAccountSide(ProcContext &ctx, const QVariantList &a, const QString &refNum, const QString &user,
                       Money amount)
{
    const bool inPatient = trimmed(a, 0).toUpper() != QLatin1String("O");
    const LineQuery posted = linesAcrossArchive(lineKind(inPatient), QStringLiteral("RefNum = ? AND UserID = ?"),
                                                {refNum, user}, QStringLiteral("IDNum, RevenueID, LineID"));
    const ResultSet last = ctx.query(
        QStringLiteral("SELECT l.IDNum, l.RevenueID FROM %1 l ORDER BY l.LineID DESC LIMIT 1").arg(posted.sql),
        posted.params);
    if (last.rows.empty())
        fail(ctx, QStringLiteral("no line of OR number '%1' to counter").arg(refNum));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaAllocation (ORNumber, AccountNum, CompanyID, IDNum, Kind, "
                            "ItemID, Amount, TransCode, Remarks, UserID, TransDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {refNum, trimmed(a, 14), trimmed(a, 11), last.rows.front().value(0), last.rows.front().value(1),
              trimmed(a, 6).toUpper() == QLatin1String("P") ? QVariant(trimmed(a, 11)) : QVariant(),
              moneyValue(amount), trimmed(a, 7), text(a, 9), user, ctx.now()});
}

const Kind &allocationKind(ProcContext &ctx, const QString &kind)
{
    const Kind *k = nullptr;
    for (const Kind &candidate : kKinds)
        if (kind == QLatin1String(candidate.code))
            k = &candidate;
    if (!k)
        fail(ctx, QStringLiteral("'%1' is not an allocation line").arg(kind));
    return *k;
}

// What one allocation line is posted as.
struct Allocation {
    QString kind, refNum, user, drCr, lgrp, itemId, account;
    Money amount = 0;
    bool doctor = false;
    RevenueCode rev;
};

// The line itself, through the guarded insert, and the values kept beside it.
void postAllocationLine(ProcContext &ctx, const QVariantList &a, const Visit &visit, const Allocation &al)
{
    LedgerLine line = visitLine(ctx, visit, al.kind, al.itemId, al.drCr, al.rev);
    if (!trimmed(a, 2).isEmpty())
        line.hospNum = trimmed(a, 2);
    line.refNum = al.refNum;
    line.amount = al.amount;
    line.lgrp = al.lgrp;
    line.accountNum = al.account;
    line.userId = al.user;
    line.postingGroup = trimmed(a, 10);
    line.disbursementType = trimmed(a, 15);
    line.disbursementDate = date(ctx, a, 19, QStringLiteral("posting date"));
    const qint64 id = insertLine(ctx, visit.inPatient, line);
    stampLines(ctx, lineKind(visit.inPatient),
               QStringLiteral("TransCode = ?, Remarks = ?, WithholdingTax = ?, WithholdingRate = ?, VatDivisor = ?"),
               {trimmed(a, 7), text(a, 9), moneyValue(money(ctx, a, 16, QStringLiteral("withholding tax"))),
                moneyValue(money(ctx, a, 17, QStringLiteral("withholding rate"))),
                moneyValue(money(ctx, a, 18, QStringLiteral("VAT divisor")))},
               QStringLiteral("LineID = ?"), {id});
}

// A correction gives back at most what this receipt put on this visit
// under this kind (and doctor), wherever its lines went.
void checkCorrection(ProcContext &ctx, const Visit &visit, const Allocation &al)
{
    const Money left = sumAcrossArchive(
        ctx, lineKind(visit.inPatient), QStringLiteral("Amount"),
        QStringLiteral("IDNum = ? AND RefNum = ? AND RevenueID = ? AND coalesce(ItemID, '') = ?"),
        {visit.idNum, al.refNum, al.kind, al.itemId});
    if (left < 0)
        fail(ctx, QStringLiteral("the correction of %1 gives back more than OR number '%2' allocated to "
                                  "admission '%3'%4")
                       .arg(moneyText(-al.amount), al.refNum, visit.idNum,
                            al.doctor ? QStringLiteral(" for doctor '%1'").arg(al.itemId) : QString()));
}

// A payer pays only its own open share: a doctor's fee, or the hospital
// bill when the visit is split between payers.
void checkOpenShare(ProcContext &ctx, const Visit &visit, const Allocation &al)
{
    Money open = 0;
    bool limited = al.doctor;
    if (al.doctor) {
        open = accountDoctorFees(ctx, visit, al.account).value(al.itemId.toUpper());
    } else {
        const QList<PayerShare> shares = payerShares(ctx, visit);
        limited = shares.size() > 1;
        bool payer = false;
        for (const PayerShare &p : shares)
            if (p.account.trimmed().compare(al.account, Qt::CaseInsensitive) == 0) {
                open += p.hosp;
                payer = true;
            }
        if (limited && !payer)
            fail(ctx, QStringLiteral("account '%1' is not a payer of admission '%2'").arg(al.account, visit.idNum));
    }
    if (limited && open < 0)
        fail(ctx, QStringLiteral("OR number '%1' would take %2 more than the open %3 that account '%4' owes on "
                                  "admission '%5'")
                       .arg(al.refNum, moneyText(-open),
                            al.doctor ? QStringLiteral("fee of doctor '%1'").arg(al.itemId)
                                      : QStringLiteral("hospital bill"),
                            al.account, visit.idNum));
}

// The receipt's allocated sum stays between nothing and its amount.
void checkReceiptAllocated(ProcContext &ctx, const QString &refNum, Money receiptAmount)
{
    const Money allocated = receiptAllocated(ctx, refNum);
    if (allocated > receiptAmount)
        fail(ctx, QStringLiteral("OR number '%1' of %2 would be allocated %3")
                       .arg(refNum, moneyText(receiptAmount), moneyText(allocated)));
    if (allocated < 0)
        fail(ctx, QStringLiteral("the correction gives back more than OR number '%1' allocated").arg(refNum));
}

// sp_ZEVA_SaveAllocatedCharges: twenty values (patient type, admission,
// hospital number, kind, amount, user, bill part, transaction code, bill part,
// remark, posting group, payer or doctor, receipt, balance, account, fee
// option, withholding tax, rate, VAT divisor, posting date).
void saveAllocatedCharges(ProcContext &ctx, const QVariantList &a)
{
    Allocation al;
    al.kind = trimmed(a, 3).toUpper();
    al.refNum = trimmed(a, 12);
    al.user = userArg(ctx, a, 5);
    al.amount = money(ctx, a, 4, QStringLiteral("amount"));
    // Postings are whole cents: a finer amount would post a payment of 0.00.
    for (const auto &[value, what] : {std::pair{al.amount, QStringLiteral("amount")},
                                      std::pair{money(ctx, a, 16, QStringLiteral("withholding tax")),
                                                QStringLiteral("withholding tax")}})
        requireWholeCents(ctx, value, what);
    const Money receiptAmount = readReceipt(ctx, al.refNum);
    if (al.kind == QLatin1String("AI")) {
        recordAccountSide(ctx, a, al.refNum, al.user, al.amount);
        return;
    }

    const Kind &k = allocationKind(ctx, al.kind);
    const Visit visit = requireVisit(ctx, trimmed(a, 1));
    al.drCr = QString::fromLatin1(k.drCr);
    al.rev = findRevenueCode(ctx, al.kind);
    al.lgrp = ledgerGroup(ctx, al.kind, al.drCr, al.rev, QString::fromLatin1(k.lgrp));
    al.doctor = al.drCr == QLatin1String("P");
    al.itemId = al.doctor ? trimmed(a, 11) : QString();
    if (al.doctor && al.itemId.isEmpty())
        fail(ctx, QStringLiteral("the doctor code is empty"));
    al.account = trimmed(a, 14).isEmpty() ? visitAccount(ctx, visit) : trimmed(a, 14);
    if (al.doctor && al.amount > 0 && !accountDoctorFees(ctx, visit, QString()).contains(al.itemId.toUpper()))
        fail(ctx, QStringLiteral("doctor '%1' has no fee on admission '%2'").arg(al.itemId, visit.idNum));

    postAllocationLine(ctx, a, visit, al);
    if (al.amount < 0)
        checkCorrection(ctx, visit, al);
    else if (al.amount > 0)
        checkOpenShare(ctx, visit, al);
    if (al.lgrp == QLatin1String("S"))
        checkReceiptAllocated(ctx, al.refNum, receiptAmount);
    // The visit's receivable record follows its lines, as after every
    // posting: a caller that refreshes it before its last line (the batch
    // allocation refreshes after the payment, not after the discount and the
    // tax) leaves no stale figures.
    refreshReceivable(ctx, visit.idNum, QVariant(), al.user);
}

// sp_Zeva_InsertARTransdate '<OR>', '<mm/dd/yyyy or empty>'
void insertARTransdate(ProcContext &ctx, const QVariantList &a)
{
    // The posting date of a receipt on file, as the allocation draws on it.
    const QString refNum = trimmed(a, 0);
    readReceipt(ctx, refNum);
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZEVAARTransdate (refnum, Transdate) VALUES (?, ?) "
                            "ON CONFLICT (refnum) DO UPDATE SET Transdate = excluded.Transdate"),
             {refNum, date(ctx, a, 1, QStringLiteral("posting date"))});
}

// sp_ZEVA_LoadProfFees '<IDNum>'[, '<AccountNum>'] (read-only): ItemID,
// Reference, Amount: the doctors' fees still unpaid on the visit, one row
// per doctor in code order, only when above 0; with an account, the part of
// each that the account owes (accountDoctorFees). Reference is the doctor's
// name as the allocation grid shows it.
void loadProfFees(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    out.columns = {QStringLiteral("ItemID"), QStringLiteral("Reference"), QStringLiteral("Amount")};
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (visit.found) {
        const QHash<QString, Money> owed = accountDoctorFees(ctx, visit, trimmed(a, 1));
        const ResultSet rows = ctx.query(
            QStringLiteral("SELECT l.ItemID AS ItemID, "
                           "CASE WHEN d.DoctorID IS NULL THEN max(l.Description) ELSE %2 END "
                           "AS Reference FROM %1 l "
                           "LEFT JOIN Build_File__tbCoDoctor d ON d.DoctorID = l.ItemID "
                           "GROUP BY l.ItemID, d.DoctorID, d.LastName, d.FirstName ORDER BY l.ItemID")
                .arg(visitLines(visit, QStringLiteral(" AND BillPart = 'P' AND coalesce(ItemID, '') <> ''")).sql,
                     doctorTitleSql(u"d")),
            visitLines(visit).params);
        for (const auto &r : rows.rows) {
            const Money amount = owed.value(str(r.at(0)).trimmed().toUpper());
            if (amount > 0)
                out.rows.push_back({r.at(0), r.at(1), moneyValue(amount)});
        }
    }
    ctx.addResult(out);
}

} // namespace

QHash<QString, store::Money> accountDoctorFees(ProcContext &ctx, const store::Visit &visit, const QString &account)
{
    using namespace srv::store;
    QHash<QString, Money> open;          // doctor -> open fee of the visit
    QHash<QString, QHash<QString, Money>> paid; // doctor -> account -> credits (negative)
    QSet<QString> charged;
    const ResultSet lines = ctx.query(
        QStringLiteral("SELECT upper(ItemID) AS ItemID, upper(coalesce(AccountNum, '')) AS AccountNum, LGRP, "
                       "sum(NetAmount) AS Net FROM %1 l "
                       "GROUP BY upper(ItemID), upper(coalesce(AccountNum, '')), LGRP")
            .arg(visitLines(visit, QStringLiteral(" AND BillPart = 'P' AND coalesce(ItemID, '') <> ''")).sql),
        visitLines(visit).params);
    for (const auto &r : lines.rows) {
        const QString doctor = str(r.at(0)).trimmed();
        const Money net = moneyFromColumn(r.at(3));
        open[doctor] += net;
        // A fee line, or any charge the doctor was billed: a fee.
        const bool fee = str(r.at(2)).trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
        if (fee || net > 0)
            charged.insert(doctor);
        if (!fee)
            paid[doctor][str(r.at(1)).trimmed()] += net;
    }
    for (auto it = open.begin(); it != open.end();)
        it = charged.contains(it.key()) ? std::next(it) : open.erase(it);
    if (account.trimmed().isEmpty())
        return open;

    // The parts moved to secondary payers; the stored split names them too.
    QHash<QString, QHash<QString, Money>> moved; // doctor -> account -> part
    QSet<QString> secondaries;
    for (const auto &r : ctx.query(QStringLiteral("SELECT upper(ItemID), upper(AccountNum), Amount "
                                                  "FROM Billing__tbZevaPFPartition WHERE IDNum = ?"),
                                   {visit.idNum})
                             .rows) {
        moved[str(r.at(0)).trimmed()][str(r.at(1)).trimmed()] += moneyFromColumn(r.at(2));
        secondaries.insert(str(r.at(1)).trimmed());
    }
    QString primary = visitAccount(ctx, visit).trimmed().toUpper();
    const ResultSet split = ctx.query(QStringLiteral("SELECT PrimaryAccount, Account1, Account2, Account3, Account4, "
                                                     "Account5 FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = ?"),
                                      {visit.idNum});
    if (!split.rows.empty()) {
        if (!str(split.rows.front().at(0)).trimmed().isEmpty())
            primary = str(split.rows.front().at(0)).trimmed().toUpper();
        for (int i = 1; i <= 5; ++i)
            if (!str(split.rows.front().at(i)).trimmed().isEmpty())
                secondaries.insert(str(split.rows.front().at(i)).trimmed().toUpper());
    }
    secondaries.remove(primary);
    if (secondaries.isEmpty())
        return open; // one payer owes it all
    const QString payer = account.trimmed().toUpper();
    QHash<QString, Money> out;
    for (auto it = open.cbegin(); it != open.cend(); ++it) {
        const QString &doctor = it.key();
        const auto share = [&](const QString &acc) {
            return moved.value(doctor).value(acc) + paid.value(doctor).value(acc);
        };
        // An account outside the split owes nothing: what it paid is below 0.
        Money owed = share(payer);
        if (payer == primary) {
            owed = it.value();
            for (const QString &acc : secondaries)
                owed -= share(acc);
        }
        out.insert(doctor, owed);
    }
    return out;
}

store::Money receiptAllocated(ProcContext &ctx, const QString &refNum)
{
    // The lines of settled visits that purging or a closing transfer moved to
    // the archive took their part of the receipt as much as the live ones.
    QStringList parts;
    QVariantList params;
    for (const bool inPatient : {true, false}) {
        const store::LineQuery q =
            store::acrossArchive(QStringLiteral("SELECT Amount FROM %1 WHERE RefNum = ? AND LGRP = 'S'"),
                                 lineKind(inPatient), {refNum});
        parts << q.sql;
        params += q.params;
    }
    return moneyFromColumn(scalar(
        ctx, QStringLiteral("SELECT coalesce(sum(Amount), 0) FROM (%1) AS s").arg(parts.join(QStringLiteral(" UNION ALL "))),
        params));
}

void registerAllocationProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_SaveAllocatedCharges"), 20, 20, saveAllocatedCharges, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Zeva_InsertARTransdate"), 2, 2, insertARTransdate, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadProfFees"), 1, 2, loadProfFees, ProcAccess::ReadOnly);
}

} // namespace srv
