// The lines behind the account-status computation, and the two look-ups
// that link an admission with the consultation merged into it. Each only
// reads.
//
// A line comes back in the computation's terms: DrCr 'D' (a hospital
// charge or interest), 'C' (any other hospital line) or 'P' (the doctors'
// side), and a RevenueID that names its meaning where the computation
// looks for one: 'MD' a doctor's fee, 'MF' the Medicare share of a fee,
// 'SS' the Medicare share of the hospital bill, 'PY' a payment, 'PP' a
// deposit. Amount is signed so that every line moves the balance by its
// NetAmount: the computed debits are HospitalBill and ProfFee, the credits
// TotalPayment, the share Medicare and the balance Balance, to the cent. A
// code of the file that happens to spell one of those words goes out as ''
// (an ordinary line); LineRevenueID keeps it.

#include "server/procs/dataaccess/DataAccessProcs.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/LedgerStore.h"

namespace srv::dataaccess {

namespace {

using lookup::intArg;
using lookup::textArg;

const QStringList kLineColumns = {"IDNum", "RefNum", "TransDate", "DrCr", "RevenueID", "LineRevenueID",
                                  "Description", "Amount"};

QString linesOf(const QString &table)
{
    return QStringLiteral(
               "SELECT IDNum, RefNum, TransDate, "
               "CASE WHEN LGRP = 'F' THEN 'P' WHEN LGRP IN ('H','I') THEN 'D' WHEN DrCr = 'P' THEN 'P' "
               "ELSE 'C' END AS DrCr, "
               "CASE WHEN LGRP = 'F' THEN 'MD' "
               "WHEN LGRP = 'M' AND DrCr = 'P' THEN 'MF' "
               "WHEN LGRP = 'M' THEN 'SS' "
               "WHEN LGRP = 'S' AND DrCr <> 'P' AND upper(trim(RevenueID)) = 'DP' THEN 'PP' "
               "WHEN LGRP = 'S' AND DrCr <> 'P' THEN 'PY' "
               "WHEN upper(trim(coalesce(RevenueID, ''))) IN ('PY','PP','SS','MN','MP','MD','MF') THEN '' "
               "ELSE RevenueID END AS RevenueID, "
               "RevenueID AS LineRevenueID, Description, "
               "CASE WHEN LGRP IN ('F','H','I') THEN NetAmount ELSE -NetAmount END AS Amount, LineID "
               "FROM %1 l WHERE IDNum = ? AND LGRP NOT IN ('V','K')")
        .arg(table);
}

void addLines(ProcContext &ctx, const QString &sql, const QVariantList &params)
{
    ResultSet r = ctx.query(QStringLiteral("SELECT IDNum, RefNum, TransDate, DrCr, RevenueID, LineRevenueID, "
                                           "Description, Amount FROM (%1) AS v ORDER BY TransDate, LineID")
                                .arg(sql),
                            params);
    r.columns = kLineColumns;
    ctx.addResult(std::move(r));
}

// One visit's lines: mode 1 the admission's table, 2 the consultation's.
void transactionsWithDoctorEntries(ProcContext &ctx, const QVariantList &args)
{
    const long long mode = intArg(args, 1, QStringLiteral("patient mode"));
    if (mode != 1 && mode != 2)
        throw SqlError(QStringLiteral("unknown patient mode '%1' (1 or 2)").arg(mode));
    addLines(ctx,
             linesOf(store::allLinesTable(ctx, mode == 1)),
             {textArg(args, 0).trimmed()});
}

// An admission with its merged consultation: the admission's lines (the
// merged ones among them) and whatever the consultation still holds.
void transactionsWithDoctorEntriesConsolidated(ProcContext &ctx, const QVariantList &args)
{
    addLines(ctx,
             linesOf(store::allLinesTable(ctx, true)) + QStringLiteral(" UNION ALL ") +
                 linesOf(store::allLinesTable(ctx, false)),
             {textArg(args, 0).trimmed(), textArg(args, 1).trimmed()});
}

void matchingOPDNumber(ProcContext &ctx, const QVariantList &args)
{
    ResultSet r = ctx.query(QStringLiteral("SELECT IDNum, OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = ?"),
                            {textArg(args, 0).trimmed()});
    r.columns = {"IDNum", "OPDIdnum"};
    ctx.addResult(std::move(r));
}

void matchingIDNumber(ProcContext &ctx, const QVariantList &args)
{
    ResultSet r = ctx.query(QStringLiteral("SELECT IDNum, OPDIdnum FROM Patient_Data__tbPatient WHERE OPDIdnum = ?"),
                            {textArg(args, 0).trimmed()});
    r.columns = {"IDNum", "OPDIdnum"};
    ctx.addResult(std::move(r));
}

} // namespace

void registerAccountStatusProcedures()
{
    const auto read = [](const char *name, int minArgs, int maxArgs, ProcFn fn) {
        registerProcedure(QStringLiteral("Billing"), QString::fromLatin1(name), minArgs, maxArgs, std::move(fn),
                          ProcAccess::ReadOnly);
    };
    read("sp_transactions_with_doctor_related_entries", 2, 2, transactionsWithDoctorEntries);
    read("sp_Transactions_With_Doctor_Related_Entries_Consolidated", 2, 2, transactionsWithDoctorEntriesConsolidated);
    read("sp_Billing_Search_Matching_OPDNumber_At_TbPatient", 1, 1, matchingOPDNumber);
    read("sp_Billing_Search_Matching_IDNumber_At_TbPatient", 1, 1, matchingIDNumber);
}

} // namespace srv::dataaccess
