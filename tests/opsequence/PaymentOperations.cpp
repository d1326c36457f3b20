// The payment windows beyond a single allocation: the batch allocation of a
// company's receipt over its invoice, the correction of an allocation, a
// deposit applied to doctors' fees and the receipt-amount correction. Each
// sends what its window sends, through the window's own builder.

#include "tests/opsequence/Operations.h"

#include "payments/AllocationCalc.h"
#include "payments/BatchAllocationCalc.h"
#include "payments/ReceiptCommands.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"

#include <stdexcept>

namespace opseq::ops {

namespace {


// --- batch allocation ----------------------------------------------------------------

// An open invoice and a receipt of its account with something left to
// allocate; the patient type the list shows (all, or the kind of one of the
// invoice's visits), the header's discount and withholding percentages, and
// whether each patient's fee is split per doctor first (the fee split
// window; now and then with every doctor's payment typed as nothing, the
// hospital bill paid alone). Values: invoice, receipt, type, D%, W%, net of
// discount (1), split the fees (1, or 2: the fees left for later).
QStringList chooseBatchAllocation(World &w)
{
    // Mostly an invoice a visit of which still owes something.
    const QString invoices = QStringLiteral(
        "select h.InvoiceNumber, h.AccountNum, min(d.IDNum) from Billing..tbZevaInvoiceMaster h join "
        "Billing..tbZevaInvoiceDetail d on d.InvoiceNumber = h.InvoiceNumber where coalesce(h.Status, '') <> 'C' %1"
        "group by h.InvoiceNumber, h.AccountNum");
    QStringList inv;
    if (w.chance(80))
        inv = w.anyRow(w.query(invoices.arg(QStringLiteral(
            "and exists (select 1 from Billing..tbZevaMaster m where m.IDNum = d.IDNum and m.Balance > 0) "))));
    if (inv.isEmpty())
        inv = w.anyRow(w.query(invoices.arg(QString())));
    if (inv.isEmpty())
        return {};
    const QStringList receipt = w.anyRow(w.query(
        QStringLiteral("select o.RefNum from Billing..tbCashORMaster o where o.PaymentType = 'CP' and "
                       "coalesce(o.Status, '') <> 'C' and upper(o.AccountNum) = upper(%1) and o.Amount > coalesce((select "
                       "sum(l.Amount) from %2 l where l.RefNum = o.RefNum and l.LGRP = 'S'), 0)")
            .arg(q(inv[1]), kLines)));
    if (receipt.isEmpty())
        return {};
    const QString kind = inv[2].startsWith(QLatin1Char('P'), Qt::CaseInsensitive) ? QStringLiteral("O") : QStringLiteral("I");
    const QString type = w.chance(50) ? QStringLiteral("A") : kind;
    const QString d = w.chance(40) ? QStringLiteral("5") : QStringLiteral("0");
    const QString wt = w.chance(50) ? QStringLiteral("2") : QStringLiteral("0");
    const QString net = w.chance(50) ? QStringLiteral("1") : QStringLiteral("0");
    const int split = w.below(10);
    return {inv[0], receipt[0], type, d, wt, net,
            split < 3 ? QStringLiteral("1") : split < 7 ? QStringLiteral("2") : QStringLiteral("0")};
}

void sendBatchAllocation(World &w, const QStringList &a)
{
    const QString invoice = a[0], receipt = a[1], type = a[2], dPct = a[3], wPct = a[4];
    const bool net = a[5] == QLatin1String("1");
    // Load: the invoice, its patients staged for the clerk.
    db::Recordset inv = w.c.execute(ProcCall(QStringLiteral("Billing..ZEVA_CheckInvoiceNumber"), {invoice}));
    if (inv.eof() || inv.text(QStringLiteral("Status")).trimmed() == QLatin1String("C"))
        throw std::runtime_error("the window refuses a cancelled or unknown invoice");
    const QString account = inv.text(QStringLiteral("AccountNum")).trimmed();
    const QString companyId = inv.text(QStringLiteral("CompanyID"));
    w.c.execute(ProcCall(QStringLiteral("Billing..ZEVA_DumpBatchInvoicePayment"), {invoice, account, w.emp}));
    // The receipt: the company's, not cancelled, something left.
    db::Recordset rc = w.c.execute(ProcCall(QStringLiteral("Billing..ZEVA_LoadCPReceiptInfo"), {receipt}));
    if (rc.eof() || rc.text(QStringLiteral("Status")).trimmed() == QLatin1String("C")
        || rc.text(QStringLiteral("AccountNum")).trimmed() != account)
        throw std::runtime_error("the window refuses the receipt");
    const Currency unallocated = Currency::fromVariant(rc.value(QStringLiteral("UnAllocatedamount")));
    if (unallocated <= Currency())
        throw std::runtime_error("the window refuses a receipt with nothing left");
    // The fee split window, patient by patient, saves its doctors' split.
    const auto list = [&] {
        return w.c.execute(ProcCall(QStringLiteral("Billing..ZEVA_LoadBatchPatientListDetails"), {w.emp, type}));
    };
    if (a[6] == QLatin1String("1") || a[6] == QLatin1String("2")) {
        QStringList ids;
        for (db::Recordset rs = list(); !rs.eof(); rs.moveNext())
            ids << rs.text(QStringLiteral("IDNum"));
        for (const QString &id : std::as_const(ids)) {
            std::vector<payments::ProfRow> rows;
            for (db::Recordset d = w.c.execute(ProcCall(QStringLiteral("Billing..ZEVA_LoadBatchDoctor"), {w.emp, id}));
                 !d.eof(); d.moveNext())
                rows.push_back({d.text(QStringLiteral("ItemID")), d.text(QStringLiteral("DoctorName")),
                                AmountText(Currency::fromVariant(d.value(QStringLiteral("MedFee")))), QStringLiteral("0"),
                                QStringLiteral("0"), QString(), QString(), QString(), QString()});
            if (rows.empty())
                continue;
            payments::ProfSplitCalc::Apply(rows, dPct, wPct, net);
            if (a[6] == QLatin1String("2")) {
                // The clerk clears each doctor's percentages, payment and tax;
                // the window works the row again as it does after a cell.
                for (payments::ProfRow &r : rows)
                    r.dPct = r.wPct = r.pay = r.tax = QStringLiteral("0");
                payments::ProfSplitCalc::GetTotalDeduction(rows, net);
            }
            if (!payments::ProfSplitCalc::CheckDeductions(rows).isEmpty())
                throw std::runtime_error("the fee split window refuses the split");
            w.c.transaction([&] {
                for (const payments::ProfRow &r : rows)
                    w.c.execute(payments::ProfSplitCalc::SaveCommand(w.emp, id, r, net));
            });
        }
    }
    // The grid as loaded, the header's percentages applied.
    db::Recordset listed = list();
    std::vector<payments::BatchRow> rows = payments::BatchAllocationCalc::ListedRows(listed);
    payments::BatchAllocationCalc::Apply(rows, dPct, wPct, net);
    const payments::BatchTotals totals = payments::BatchAllocationCalc::GetTotal(rows, dPct, wPct, net);
    const QString refusal = payments::BatchAllocationCalc::Validate(rows, totals, unallocated);
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    payments::BatchHeader header;
    header.employeeCode = w.emp;
    header.companyId = companyId;
    header.receipt = receipt;
    header.account = account;
    header.patientType = type;
    sendInOneTransaction(w, payments::BatchAllocationCalc::Commands(rows, header), "nothing to allocate");
}

// --- correction of an allocation -----------------------------------------------------

// The allocation window in its correction mode ("A"): part of what a
// receipt allocated to a visit given back, its hospital-bill payment and now
// and then a doctor's payment of it. Values: IDNum, HospNum, receipt,
// account, hospital amount, doctor, doctor's amount.
QStringList chooseAllocationCorrection(World &w)
{
    const QStringList r = w.anyRow(w.query(
        QStringLiteral("select l.IDNum, l.RefNum, o.AccountNum, sum(l.Amount) from %1 l join Billing..tbCashORMaster o "
                       "on o.RefNum = l.RefNum where l.RevenueID = 'CP' group by l.IDNum, l.RefNum, o.AccountNum "
                       "having sum(l.Amount) > 0")
            .arg(kLines)));
    if (r.isEmpty())
        return {};
    const QString hosp = w.one(QStringLiteral("select HospNum from Billing..tbZevaMaster where IDNum = ") + q(r[0]));
    QStringList out = {r[0], hosp, r[1], r[2], partOf(w, Currency::fromVariant(r[3])).toString(), QString(), QString()};
    const QStringList fee = w.anyRow(w.query(
        QStringLiteral("select x.ItemID, sum(x.Amount) from (select ItemID, Amount from %1 l where l.IDNum = %2 and "
                       "l.RefNum = %3 and l.RevenueID = 'FP') x group by x.ItemID having sum(x.Amount) > 0")
            .arg(kLines, q(r[0]), q(r[1]))));
    if (!fee.isEmpty() && w.chance(50)) {
        out[5] = fee[0];
        out[6] = partOf(w, Currency::fromVariant(fee[1])).toString();
    }
    return out;
}

void sendAllocationCorrection(World &w, const QStringList &a)
{
    payments::AllocationInput in;
    in.formType = QStringLiteral("A");
    in.admissionNumber = a[0];
    in.hospNum = a[1];
    in.docNum = a[2];
    in.companyId = a[3];
    in.account = a[3];
    in.employeeCode = w.emp;
    in.rate = QStringLiteral("0");
    in.postingDate = mdy(w.today());
    in.accountBalance = sumOf(w, a[0], QString());
    // What the window shows as allocated to correct.
    const srv::ResultSet left = w.query(ProcCall(QStringLiteral("Billing..sp_ZEVA_SearchAllocatedPayments"), {a[2], QStringLiteral("A")}));
    const qsizetype amount = left.columns.indexOf(QStringLiteral("Amount"));
    in.remittance = left.rows.empty() || amount < 0 ? QStringLiteral("0")
                                                    : Currency::fromVariant(left.rows.front().at(amount)).toString();
    in.net = a[4];
    if (!a[5].isEmpty())
        in.lines.push_back({a[5], QString(), QStringLiteral("0.00"), QString(), a[6], QString(), QStringLiteral("0")});
    const payments::AllocationRefusal r = payments::AllocationCalc::post(w.c, in);
    if (!r.ok())
        throw std::runtime_error(r.message.toStdString());
}

// --- deposit applied to doctors' fees --------------------------------------------------

// A visit with a deposit left and a doctor's fee open: each doctor's
// payment a part of the fee (together within the deposit, or now and then
// beyond it, which the window refuses). Values: IDNum, HospNum, account,
// document, a part in percent per doctor.
QStringList chooseDepositApplication(World &w)
{
    const QStringList v = w.anyRow(w.query(
        QStringLiteral("select m.IDNum, m.HospNum, m.AccountNum from Billing..tbZevaMaster m where (select "
                       "coalesce(sum(case when RevenueID = 'DP' then Amount else -Amount end), 0) from %1 l where "
                       "l.IDNum = m.IDNum and l.RevenueID in ('DP', 'AF')) > 0")
            .arg(kLines)));
    if (v.isEmpty())
        return {};
    return {v[0], v[1], v[2], QStringLiteral("QD%1").arg(w.serial, 6, 10, QLatin1Char('0')),
            QString::number(w.chance(20) ? 100 : 10 + w.below(90))};
}

void sendDepositApplication(World &w, const QStringList &a)
{
    // The window opens on the visit's row of the list: its deposit left.
    const srv::ResultSet list = w.query(ProcCall(QStringLiteral("BILLING..sp_Zeva_LoadApplyToPF"), {a[0]}));
    const qsizetype id = list.columns.indexOf(QStringLiteral("IDNum"));
    const qsizetype dep = list.columns.indexOf(QStringLiteral("DepositBalance"));
    Currency deposit;
    for (const auto &row : list.rows)
        if (id >= 0 && dep >= 0 && row.at(id).toString().trimmed() == a[0].trimmed())
            deposit = Currency::fromVariant(row.at(dep));
    std::vector<payments::DepositLine> lines;
    for (db::Recordset rs = w.c.execute(ProcCall(QStringLiteral("BILLING..sp_Zeva_LoadApplyToPF_Admission"), {a[0]}));
         !rs.eof(); rs.moveNext()) {
        const Currency balance = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
        const Currency pay = Currency::fromRaw(balance.raw() / 100 * a[4].toInt() / 100 * 100);
        lines.push_back({rs.text(QStringLiteral("ItemID")), rs.text(QStringLiteral("DoctorName")), AmountText(balance),
                         AmountText(pay)});
    }
    const QString refusal = payments::DepositCalc::Check(lines, deposit, a[3]);
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    sendInOneTransaction(w, payments::DepositCalc::Commands(lines, a[0], a[1], a[2], a[3], w.emp),
                         "the window has no payment to apply");
}

// --- the receipt's amount corrected ----------------------------------------------------

// A receipt's amount typed anew, mostly of one that allocated something:
// to what it has allocated or a little above, now and then a cent below it
// (refused). Values: receipt, amount.
QStringList chooseReceiptAmount(World &w)
{
    const QString receipts = QStringLiteral(
        "select o.RefNum, o.Amount, coalesce((select sum(l.Amount) from %1 l where l.RefNum = o.RefNum "
        "and l.LGRP = 'S'), 0) as Allocated from Billing..tbCashORMaster o where coalesce(o.Status, '') <> 'C'")
                                 .arg(kLines);
    QStringList r;
    if (w.chance(80))
        r = w.anyRow(w.query(QStringLiteral("select * from (%1) x where x.Allocated > 0").arg(receipts)));
    if (r.isEmpty())
        r = w.anyRow(w.query(receipts));
    if (r.isEmpty())
        return {};
    const Currency allocated = Currency::fromVariant(r[2]);
    const int roll = w.below(100);
    const Currency amount = roll < 30   ? allocated
                            : roll < 70 ? allocated + w.money(0, 5000)
                                        : allocated - Currency::fromRaw(100); // a cent below
    return {r[0], amount.toString()};
}

void sendReceiptAmount(World &w, const QStringList &a)
{
    if (Currency::fromVariant(a[1]).isNegative())
        throw std::runtime_error("the window refuses a negative amount");
    w.c.execute(payments::lumpsumUpdateCommand(a[0], Currency::fromVariant(a[1])));
}

} // namespace

std::vector<Operation> paymentOperations()
{
    return {
        {QStringLiteral("batchAllocate"), 4, chooseBatchAllocation, sendBatchAllocation},
        {QStringLiteral("correctAllocation"), 3, chooseAllocationCorrection, sendAllocationCorrection},
        {QStringLiteral("applyDeposit"), 3, chooseDepositApplication, sendDepositApplication},
        {QStringLiteral("receiptAmount"), 2, chooseReceiptAmount, sendReceiptAmount},
    };
}

} // namespace opseq::ops
