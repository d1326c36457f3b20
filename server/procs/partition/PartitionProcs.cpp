// The partition of one visit among payers: the stored split
// (tbZevaMultipleCompanyMaster) and the doctors' fee shares moved to the
// secondary payers (tbZevaPFPartition, "set to" so a repeated save stores
// the same rows). Fee figures are sums of the visit's 'F' lines.

#include "server/procs/partition/PartitionProcs.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/store/LedgerStore.h"

#include <QSet>

#include <tuple>

namespace srv {

namespace {

using namespace srv::store;

// Used by the two saving procedures, which must not write rows for an admission that does not
// exist. The two loading ones call findVisit directly and answer an unknown admission with an
// empty result instead. Here, as in the checks further down, nothing follows fail() to stop the
// work, so the code depends on fail() not returning.
Visit needVisit(ProcContext &ctx, const QString &idNum)
{
    const Visit visit = findVisit(ctx, idNum);
    if (!visit.found)
        fail(ctx, QStringLiteral("unknown admission number '%1'").arg(idNum));
    return visit;
}

// The primary payer: the stored split's, else the visit's own account.
QString primaryAccount(ProcContext &ctx, const Visit &visit)
{
    // A visit without a stored split gives an empty text here, and so does a row whose
    // PrimaryAccount is blank; both fall through to the visit's own account. Callers therefore get
    // a usable primary before the first split is saved.
    const QString stored =
        str(scalar(ctx, QStringLiteral("SELECT PrimaryAccount FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = ?"),
                   {visit.idNum}))
            .trimmed();
    return stored.isEmpty() ? visitAccount(ctx, visit) : stored;
}

// One doctor's fee on the visit, summed over the fee lines. The amount is the whole fee, before
// any share is moved to a secondary payer.
struct DoctorFee {
    QString itemId, description, revenueId;
    Money amount = 0;
};

// The doctors' fees of a visit, one entry per doctor, in doctor-code order.
QList<DoctorFee> doctorFees(ProcContext &ctx, const Visit &visit)
{
    // Grouping by ItemID folds several fee lines of one doctor into one entry, so lines of 3000
    // and -500 give 2500. Description and RevenueID are each the greatest value among those lines
    // and need not come from the same line. The added filter is literal text without a
    // placeholder, which is why the parameters of the unfiltered visitLines call fit this
    // statement.
    const ResultSet rs = ctx.query(
        QStringLiteral("SELECT ItemID, max(Description) AS Description, max(RevenueID) AS RevenueID, "
                       "sum(NetAmount) AS Amount FROM %1 l "
                       "GROUP BY ItemID ORDER BY ItemID")
            .arg(visitLines(visit, QStringLiteral(" AND LGRP = 'F'")).sql),
        visitLines(visit).params);
    QList<DoctorFee> out;
    for (const auto &r : rs.rows) {
        DoctorFee d;
        d.itemId = str(r.at(0)).trimmed();
        d.description = str(r.at(1));
        d.revenueId = str(r.at(2));
        d.amount = moneyFromColumn(r.at(3));
        out << d;
    }
    return out;
}

// sp_ZEVA_LoadProfessionalFees '<IDNum>', '<AccountNum>': the doctors' fee
// lines one payer carries (Code, Description, Amount, RevenueID). A
// secondary payer carries the shares moved to it; the primary carries each
// doctor's fee less what was moved away.
void loadProfessionalFees(ProcContext &ctx, const QVariantList &a)
{
    // The columns are set before any check, so an unknown visit or a blank account still yields a
    // result of the expected shape, only without rows.
    ResultSet out;
    out.columns = {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Amount"),
                   QStringLiteral("RevenueID")};
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    const QString account = trimmed(a, 1);
    if (!visit.found || account.isEmpty()) {
        ctx.addResult(out);
        return;
    }
    const QList<DoctorFee> fees = doctorFees(ctx, visit);
    // Reads the moved shares of all payers, not just the requested one: the primary's figures need
    // everything that was moved away, whoever received it.
    const ResultSet moved = ctx.query(
        QStringLiteral("SELECT ItemID, AccountNum, Amount, RevenueID FROM Billing__tbZevaPFPartition "
                       "WHERE IDNum = ? ORDER BY ItemID"),
        {visit.idNum});
    // The primary has no rows of its own to list; its part is worked out as a remainder. That is
    // why the two cases below start from different lists, the fees for the primary and the moved
    // shares for a secondary.
    const bool isPrimary = account.compare(primaryAccount(ctx, visit), Qt::CaseInsensitive) == 0;
    if (isPrimary) {
        for (const DoctorFee &d : fees) {
            // With a fee of 5000 and shares of 1000 and 500 moved to two payers, the primary is
            // left with 3500. A doctor whose fee was moved completely comes to 0 and gets no row.
            Money rest = d.amount;
            for (const auto &r : moved.rows)
                if (str(r.at(0)).trimmed().compare(d.itemId, Qt::CaseInsensitive) == 0)
                    rest -= moneyFromColumn(r.at(2));
            if (rest != 0)
                out.rows.push_back({d.itemId, d.description, moneyValue(rest), d.revenueId});
        }
    } else {
        // A moved row holds only the doctor's code, so the description is looked up among the
        // ledger's fees. It stays empty when the visit no longer has a fee line for that doctor,
        // but the row is still listed.
        for (const auto &r : moved.rows) {
            if (str(r.at(1)).trimmed().compare(account, Qt::CaseInsensitive) != 0)
                continue;
            const Money amount = moneyFromColumn(r.at(2));
            if (amount == 0)
                continue;
            const QString item = str(r.at(0)).trimmed();
            QString description;
            for (const DoctorFee &d : fees)
                if (d.itemId.compare(item, Qt::CaseInsensitive) == 0)
                    description = d.description;
            out.rows.push_back({item, description, moneyValue(amount), str(r.at(3))});
        }
    }
    ctx.addResult(out);
}

// sp_ZEVA_MultipleCompany '<IDNum>', six accounts (primary first), six
// totals, '<Emp>', six hospital-bill shares, six fee shares: stores the
// split. Each secondary account must differ from the primary and from the
// others, no share may be negative, and fee shares of payers no longer in
// the split go back to the primary.
void multipleCompany(ProcContext &ctx, const QVariantList &a)
{
    // The user stands in the middle of the argument list: 0 is the visit, 1 to 6 the accounts, 7
    // to 12 the totals, 13 the user, 14 to 19 the hospital-bill shares and 20 to 25 the fee
    // shares.
    const QString user = userArg(ctx, a, 13);
    const Visit visit = needVisit(ctx, trimmed(a, 0));
    QStringList accounts;
    for (int i = 1; i <= 6; ++i)
        accounts << trimmed(a, i);
    if (accounts.at(0).isEmpty())
        fail(ctx, QStringLiteral("the primary account is missing"));
    // Index 0 is the primary payer and 1 to 5 are the secondaries in all three arrays, in step
    // with the accounts list. The loops that deal with secondaries only therefore start at 1.
    Money total[6], hosp[6], fee[6];
    for (int i = 0; i < 6; ++i) {
        total[i] = money(ctx, a, 7 + i, QStringLiteral("total %1").arg(i + 1));
        hosp[i] = money(ctx, a, 14 + i, QStringLiteral("hospital-bill share %1").arg(i + 1));
        fee[i] = money(ctx, a, 20 + i, QStringLiteral("fee share %1").arg(i + 1));
    }
    // Starts with the primary so that one lookup catches both a secondary repeating the primary
    // and two equal secondaries. Codes go in upper-cased, so 'ab1' and 'AB1' count as the same
    // account.
    QSet<QString> seen{accounts.at(0).toUpper()};
    bool anySecondary = false;
    for (int i = 1; i < 6; ++i) {
        const QString acc = accounts.at(i);
        // An empty slot is allowed, also between two filled ones, as long as it carries no
        // hospital-bill or fee share; such a share would belong to no payer.
        if (acc.isEmpty()) {
            if (fee[i] != 0 || hosp[i] != 0)
                fail(ctx, QStringLiteral("share %1 has amounts but no account").arg(i));
            continue;
        }
        if (seen.contains(acc.toUpper()))
            fail(ctx, QStringLiteral("account '%1' appears twice in the split").arg(acc));
        seen.insert(acc.toUpper());
        anySecondary = true;
    }
    // Runs over all six payers, the primary included, and before the first write, so a refused
    // share leaves the stored split as it was.
    for (int i = 0; i < 6; ++i) {
        if (total[i] < 0 || hosp[i] < 0 || fee[i] < 0)
            fail(ctx, QStringLiteral("the share of account '%1' is negative").arg(accounts.at(i)));
        // A share is what a statement asks of its payer and a payment
        // settles: in whole cents, or part of a cent would stay owing for
        // good.
        for (const auto &[amount, what] : {std::pair{total[i], "share"}, std::pair{hosp[i], "hospital-bill share"},
                                           std::pair{fee[i], "fee share"}})
            if (!isWholeCents(amount))
                fail(ctx, QStringLiteral("the %1 %2 of account '%3' is finer than a cent; nothing was saved")
                               .arg(QLatin1String(what), shownAmount(amount), accounts.at(i)));
    }
    // The shares divide the bill: together never more than it, the lines
    // moved to the archive with a settled visit included.
    const auto charged = [&](const char *groups) {
        // The groups are pasted into the SQL text rather than bound, so they must stay literals
        // written in this function, as in the two calls below. The admission number is bound.
        return sumAcrossArchive(ctx, lineKind(visit.inPatient), QStringLiteral("NetAmount"),
                                QStringLiteral("IDNum = ? AND LGRP IN (%1)").arg(QLatin1String(groups)), {visit.idNum});
    };
    const Money hospitalBill = charged("'H', 'I'"), feeBill = charged("'F'");
    // The limit is on the sums, not on each payer. With a hospital bill of 10000, shares of 6000
    // and 4000 pass and 6000 and 4001 are refused. Shares that add up to less than the bill are
    // accepted.
    Money sumTotal = 0, sumHosp = 0, sumFee = 0;
    for (int i = 0; i < 6; ++i) {
        sumTotal += total[i];
        sumHosp += hosp[i];
        sumFee += fee[i];
    }
    for (const auto &[sum, bill, what] : {std::tuple{sumHosp, hospitalBill, "hospital-bill shares"},
                                          std::tuple{sumFee, feeBill, "fee shares"},
                                          std::tuple{sumTotal, hospitalBill + feeBill, "shares"}})
        if (sum > bill)
            fail(ctx, QStringLiteral("the %1 of %2 are above the bill of %3 of admission '%4'")
                           .arg(QLatin1String(what), moneyText(sum), moneyText(bill), visit.idNum));

    // Has to be read before the split is overwritten: the check at the end of this function is
    // given this earlier state together with the visit, and read any later it would already
    // reflect the new split.
    const auto before = statementClaims(ctx, visit);
    // The order must follow the column list of the INSERT: visit, six accounts, six totals, six
    // hospital-bill shares, six fee shares, user and time, 27 values in all. It differs from the
    // order of the arguments, where the user comes before the hospital-bill shares.
    QVariantList values{visit.idNum};
    // Unused slots are stored as NULL. Since the update sets every account column, a payer dropped
    // from the split is also cleared from the existing row.
    for (const QString &acc : accounts)
        values << (acc.isEmpty() ? QVariant() : QVariant(acc));
    for (int i = 0; i < 6; ++i)
        values << moneyValue(total[i]);
    for (int i = 0; i < 6; ++i)
        values << moneyValue(hosp[i]);
    for (int i = 0; i < 6; ++i)
        values << moneyValue(fee[i]);
    values << user << ctx.now();
    // There is one row per visit. ON CONFLICT needs a unique key on IDNum, and a second save
    // replaces all the values of the first instead of adding to them.
    ctx.exec(QStringLiteral(
                 "INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Account2, "
                 "Account3, Account4, Account5, PrimaryAccountAmount, Account1Amount, Account2Amount, "
                 "Account3Amount, Account4Amount, Account5Amount, HospBillPrimary, HospBill1, HospBill2, HospBill3, "
                 "HospBill4, HospBill5, ProfFeePrimary, ProfFee1, ProfFee2, ProfFee3, ProfFee4, ProfFee5, UserID, "
                 "TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                 "ON CONFLICT (IDNum) DO UPDATE SET PrimaryAccount = excluded.PrimaryAccount, "
                 "Account1 = excluded.Account1, Account2 = excluded.Account2, Account3 = excluded.Account3, "
                 "Account4 = excluded.Account4, Account5 = excluded.Account5, "
                 "PrimaryAccountAmount = excluded.PrimaryAccountAmount, Account1Amount = excluded.Account1Amount, "
                 "Account2Amount = excluded.Account2Amount, Account3Amount = excluded.Account3Amount, "
                 "Account4Amount = excluded.Account4Amount, Account5Amount = excluded.Account5Amount, "
                 "HospBillPrimary = excluded.HospBillPrimary, HospBill1 = excluded.HospBill1, "
                 "HospBill2 = excluded.HospBill2, HospBill3 = excluded.HospBill3, HospBill4 = excluded.HospBill4, "
                 "HospBill5 = excluded.HospBill5, ProfFeePrimary = excluded.ProfFeePrimary, "
                 "ProfFee1 = excluded.ProfFee1, ProfFee2 = excluded.ProfFee2, ProfFee3 = excluded.ProfFee3, "
                 "ProfFee4 = excluded.ProfFee4, ProfFee5 = excluded.ProfFee5, UserID = excluded.UserID, "
                 "TransDate = excluded.TransDate"),
             values);
    // Written on every save, so the flag goes back to 0 when a new split names only the primary.
    ctx.exec(QStringLiteral("UPDATE %1 SET isMultiple = ? WHERE IDNum = ?")
                 .arg(store::visitTable(visit.inPatient)),
             {anySecondary ? 1 : 0, visit.idNum});
    // Fee shares of a payer that left the split return to the primary.
    const ResultSet moved = ctx.query(
        QStringLiteral("SELECT AccountNum FROM Billing__tbZevaPFPartition WHERE IDNum = ?"), {visit.idNum});
    // The comparison skips slot 0 on purpose: if a former secondary is now the primary, its rows
    // go as well, because the primary's part is the remainder and is not stored. A payer with
    // shares from several doctors appears several times here; the first DELETE removes all its
    // rows and the later ones find nothing. The DELETE takes the account as stored, untrimmed, so
    // that it matches the row.
    for (const auto &r : moved.rows) {
        const QString acc = str(r.at(0)).trimmed();
        bool kept = false;
        for (int i = 1; i < 6; ++i)
            kept = kept || (!accounts.at(i).isEmpty() && accounts.at(i).compare(acc, Qt::CaseInsensitive) == 0);
        if (!kept)
            ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaPFPartition WHERE IDNum = ? AND AccountNum = ?"),
                     {visit.idNum, str(r.at(0))});
    }
    // Comes last so that it sees the new split and the fee shares left after the clean-up above.
    requireOpenStatementsOwed(ctx, ctx.procedure(), visit, before);
}

// sp_ZEVA_UpdateAccountProfessionalFees '<IDNum>', '<doctor>', '<new account>',
// '<old account>', <amount>, '<Emp>' [, '<RevenueID>']: sets the part of a
// doctor's fee that the new account carries. An amount of 0, or the new
// account being the primary, stores the fee as the primary's again.
void updateAccountProfessionalFees(ProcContext &ctx, const QVariantList &a, bool withRevenue)
{
    // The arguments are checked before anything is read from the fee lines or written. Position 3,
    // the old account, is not used to find a row; it is only stored with the share.
    const QString user = userArg(ctx, a, 5);
    const Visit visit = needVisit(ctx, trimmed(a, 0));
    const QString item = trimmed(a, 1);
    const QString account = trimmed(a, 2);
    const Money amount = money(ctx, a, 4, QStringLiteral("amount"));
    if (item.isEmpty())
        fail(ctx, QStringLiteral("the doctor code is missing"));
    if (account.isEmpty())
        fail(ctx, QStringLiteral("the account is missing"));
    if (amount < 0)
        fail(ctx, QStringLiteral("the amount may not be negative"));
    const bool toPrimary = account.compare(primaryAccount(ctx, visit), Qt::CaseInsensitive) == 0;
    // An amount of 0 is stored as the absence of a row, which makes the primary's remainder grow
    // by what this account carried. Shares of the same doctor held by other accounts stay. The
    // return comes before the fee lookup, so a leftover share can be removed even when the doctor
    // no longer has a fee on the visit.
    if (amount == 0 || toPrimary) {
        ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaPFPartition WHERE IDNum = ? AND ItemID = ? AND AccountNum = ?"),
                 {visit.idNum, item, account});
        return;
    }
    DoctorFee doctor;
    bool found = false;
    // Looks the doctor up in the ledger's own fees, which supply the limit for the amount, the
    // code as the ledger spells it and the default revenue code.
    for (const DoctorFee &d : doctorFees(ctx, visit))
        if (d.itemId.compare(item, Qt::CaseInsensitive) == 0) {
            doctor = d;
            found = true;
        }
    if (!found)
        fail(ctx, QStringLiteral("doctor '%1' has no fee on admission '%2'").arg(item, visit.idNum));
    // Leaves out this account's present share because the new amount replaces it. With a fee of
    // 5000, 2000 held by others and this account going from 1000 to 3000, the check is 2000 + 3000
    // against 5000 and passes; counting the old 1000 too would wrongly refuse it.
    const Money others = moneyFromColumn(scalar(
        ctx,
        QStringLiteral("SELECT coalesce(sum(Amount), 0) FROM Billing__tbZevaPFPartition "
                       "WHERE IDNum = ? AND ItemID = ? AND AccountNum <> ?"),
        {visit.idNum, item, account}));
    if (others + amount > doctor.amount)
        fail(ctx, QStringLiteral("the fee moved for doctor '%1' exceeds the fee %2").arg(item, moneyText(doctor.amount)));
    // Position 6 exists only in the seven-value form, so withRevenue must be tested first. A blank
    // code there falls back to the one from the doctor's fee lines.
    const QString revenue = withRevenue && !trimmed(a, 6).isEmpty() ? trimmed(a, 6) : doctor.revenueId;
    // The key is visit, doctor and account, so one doctor's fee can be spread over several payers,
    // and saving the same amount twice leaves one row with that amount. The ledger's spelling of
    // the doctor code is stored, not the caller's.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaPFPartition (IDNum, ItemID, AccountNum, RevenueID, "
                            "PrimaryAccount, Amount, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                            "ON CONFLICT (IDNum, ItemID, AccountNum) DO UPDATE SET RevenueID = excluded.RevenueID, "
                            "PrimaryAccount = excluded.PrimaryAccount, Amount = excluded.Amount, "
                            "UserID = excluded.UserID, TransDate = excluded.TransDate"),
             {visit.idNum, doctor.itemId, account, revenue, trimmed(a, 3), moneyValue(amount), user, ctx.now()});
}

// sp_ZEVA_ComputeCompleteHospitalBill_NoDeductions /
// sp_ZEVA_ComputeConfinementMedicalFee_NoDeductions '<IDNum>': the visit's
// hospital charges (fees) before any payment, discount or Medicare.
void billWithoutDeductions(ProcContext &ctx, const QVariantList &a, bool fee)
{
    // An unknown visit gives the column heading without a row, while a known one gives exactly one
    // row. The fee flag picks both the column name and the ledger groups, so the two must be kept
    // in step.
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {fee ? QStringLiteral("MedicalFeeSummarized") : QStringLiteral("HospitalBillSummarized")};
    if (visit.found) {
        const Money sum = sumAcrossArchive(
            ctx, lineKind(visit.inPatient), QStringLiteral("l.NetAmount"),
            fee ? QStringLiteral("l.IDNum = ? AND l.LGRP = 'F'") : QStringLiteral("l.IDNum = ? AND l.LGRP IN ('H', 'I')"),
            {visit.idNum});
        out.rows.push_back({moneyValue(sum)});
    }
    ctx.addResult(out);
}

} // namespace

// Ties each procedure name to its function and to the number of values it takes. The functions
// read arguments by fixed position, so the bounds here must change together with those positions.
void registerPartitionProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadProfessionalFees"), 2, 2, loadProfessionalFees, ProcAccess::ReadOnly);
    // The 26 values are the visit, six accounts, six totals, the user, six hospital-bill shares
    // and six fee shares.
    registerProcedure(db, QStringLiteral("sp_ZEVA_MultipleCompany"), 26, 26, multipleCompany, ProcAccess::Writes);
    // The two names share one function and differ only in the revenue code: the six-value form
    // passes false, so position 6 is not read, and the _HQT form passes true.
    registerProcedure(db, QStringLiteral("sp_ZEVA_UpdateAccountProfessionalFees"), 6, 6,
                      [](ProcContext &ctx, const QVariantList &a) { updateAccountProfessionalFees(ctx, a, false); }, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_UpdateAccountProfessionalFees_HQT"), 7, 7,
                      [](ProcContext &ctx, const QVariantList &a) { updateAccountProfessionalFees(ctx, a, true); }, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_ComputeCompleteHospitalBill_NoDeductions"), 1, 1,
                      [](ProcContext &ctx, const QVariantList &a) { billWithoutDeductions(ctx, a, false); },
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_ComputeConfinementMedicalFee_NoDeductions"), 1, 1,
                      [](ProcContext &ctx, const QVariantList &a) { billWithoutDeductions(ctx, a, true); },
                      ProcAccess::ReadOnly);
    // Registers the HMO breakdown procedures too, so a caller of this function gets both groups
    // with one call.
    registerBreakdownProcs();
}

} // namespace srv
