// Batch allocation of a company receipt. ZEVA_DumpBatchInvoicePayment copies
// the invoice's visits with their open hospital-bill and doctors' fee
// balances into the user's working rows (tbZevaWorkBatchPayment, one row
// per visit, and tbZevaWorkBatchDoctor, one row per doctor with a fee
// balance); the fee split of each visit is kept there until
// BatchAllocationSaveProf posts it under the receipt. Every read filters on
// the employee code, so two users never see each other's invoice.
// The open amounts are the invoiced account's share of the visit (the
// ledger's payer rows), never the whole visit: on a visit split between
// payers a company's receipt must not take what another payer owes.

#include "server/procs/payments/BatchAllocationProcs.h"
#include "server/procs/payments/AllocationProcs.h"
#include "server/core/ProcSql.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/store/LedgerStore.h"

#include <QHash>

namespace srv {

namespace {

using namespace srv::store;

QString doctorName(ProcContext &ctx, const QString &doctor, const QString &posted)
{
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT LastName, FirstName, MiddleName FROM Build_File__tbCoDoctor WHERE DoctorID = ?"),
        {doctor});
    if (r.rows.empty())
        return posted;
    const auto &row = r.rows.front();
    return nameWithInitial(row.value(0), row.value(1), row.value(2));
}

struct Balances {
    Money hospital = 0;
    QList<QPair<QString, Money>> doctors; // doctor code, open fee (above 0), in code order
    QHash<QString, QString> descriptions;
};

// The open hospital bill and the open fee of each doctor of a visit, from its
// lines (IDNum index).
Balances visitBalances(ProcContext &ctx, const Visit &visit)
{
    Balances b;
    const ResultSet lines = ctx.query(
        QStringLiteral("SELECT BillPart, coalesce(ItemID, '') AS ItemID, sum(NetAmount) AS Net, "
                       "max(Description) AS Description FROM %1 l "
                       "GROUP BY BillPart, coalesce(ItemID, '') ORDER BY BillPart, coalesce(ItemID, '')")
            .arg(visitLines(visit).sql),
        visitLines(visit).params);
    for (const auto &r : lines.rows) {
        const Money net = moneyFromColumn(r.at(2));
        if (r.at(0).toString() != QLatin1String("P")) {
            b.hospital += net;
            continue;
        }
        const QString doctor = r.at(1).toString().trimmed();
        if (doctor.isEmpty() || net <= 0)
            continue;
        b.doctors.append({doctor, net});
        b.descriptions.insert(doctor, str(r.at(3)));
    }
    return b;
}

// The account's open share of a visit as the ledger's payer rows give it
// (account matched without regard to case). A single-payer visit has one
// row, its own account owing the whole balance; an account that is not a
// payer of the visit owes nothing.
QPair<Money, Money> accountShare(ProcContext &ctx, const Visit &visit, const QString &account)
{
    Money hosp = 0, fee = 0;
    for (const PayerShare &p : payerShares(ctx, visit))
        if (p.account.trimmed().compare(account.trimmed(), Qt::CaseInsensitive) == 0) {
            hosp += p.hosp;
            fee += p.fee;
        }
    return {hosp, fee};
}

// What the account may be paid for on the visit: the hospital bill is its
// hospital share; the doctors' open fees, in code order, are filled up to its
// fee share (a doctor past the share gets what is left, else is dropped).
Balances accountBalances(ProcContext &ctx, const Visit &visit, const QString &account)
{
    Balances b = visitBalances(ctx, visit);
    const QPair<Money, Money> share = accountShare(ctx, visit, account);
    b.hospital = share.first;
    Money left = std::max<Money>(share.second, 0);
    QList<QPair<QString, Money>> doctors;
    for (const auto &doctor : b.doctors) {
        const Money fee = std::min(doctor.second, left);
        if (fee <= 0)
            break;
        doctors.append({doctor.first, fee});
        left -= fee;
    }
    b.doctors = doctors;
    return b;
}

// ZEVA_CheckInvoiceNumber '<invoice>': Status, AccountNum, Company, CompanyID
// of the invoice; no row for an unknown one.
void checkInvoiceNumber(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out = ctx.query(
        QStringLiteral("SELECT coalesce(m.Status, '') AS Status, m.AccountNum AS AccountNum, c.Company AS Company, "
                       "coalesce(c.CompanyID, m.AccountNum) AS CompanyID "
                       "FROM Billing__tbZevaInvoiceMaster m "
                       "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = m.AccountNum "
                       "WHERE m.InvoiceNumber = ?"),
        {trimmed(a, 0)});
    out.columns = {QStringLiteral("Status"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                   QStringLiteral("CompanyID")};
    ctx.addResult(out);
}

// ZEVA_DumpBatchInvoicePayment '<invoice>', '<account>', '<employee>':
// replaces the user's working rows with the invoice's visits, each with the
// account's open share of it (accountBalances). Each visit starts with that
// fee share as the doctors' payment.
void dumpBatchInvoicePayment(ProcContext &ctx, const QVariantList &a)
{
    const QString invoice = trimmed(a, 0);
    const QString user = trimmed(a, 2);
    if (user.isEmpty())
        fail(ctx, QStringLiteral("the employee code is empty"));
    const ResultSet master = ctx.query(
        QStringLiteral("SELECT coalesce(Status, '') AS Status, coalesce(AccountNum, '') AS AccountNum "
                       "FROM Billing__tbZevaInvoiceMaster WHERE InvoiceNumber = ?"),
        {invoice});
    if (master.rows.empty())
        fail(ctx, QStringLiteral("invoice '%1' does not exist").arg(invoice));
    if (master.rows.front().value(0).toString().trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        fail(ctx, QStringLiteral("invoice '%1' is cancelled").arg(invoice));
    // The window sends the invoice's own account (read-only on screen); the
    // rows computed for another would show what another payer owes.
    const QString invoiceAccount = master.rows.front().value(1).toString().trimmed();
    const QString account = trimmed(a, 1).isEmpty() ? invoiceAccount : trimmed(a, 1);
    if (account.compare(invoiceAccount, Qt::CaseInsensitive) != 0)
        fail(ctx, QStringLiteral("account '%1' is not the account of invoice '%2' ('%3')")
                       .arg(account, invoice, invoiceAccount));

    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkBatchPayment WHERE EmployeeID = ?"), {user});
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkBatchDoctor WHERE EmployeeID = ?"), {user});
    const ResultSet details = ctx.query(
        QStringLiteral("SELECT IDNum FROM Billing__tbZevaInvoiceDetail WHERE InvoiceNumber = ? ORDER BY IDNum"),
        {invoice});
    for (const auto &d : details.rows) {
        const Visit visit = findVisit(ctx, d.at(0).toString().trimmed());
        if (!visit.found)
            continue;
        const Balances b = accountBalances(ctx, visit, account);
        Money fees = 0;
        for (const auto &doctor : b.doctors) {
            fees += doctor.second;
            ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkBatchDoctor (EmployeeID, IDNum, ItemID, "
                                    "DoctorName, MedFee, FP, FD, DiscPer, WTPer, ProfTax, NetAmount) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
                     {user, visit.idNum, doctor.first,
                      doctorName(ctx, doctor.first, b.descriptions.value(doctor.first)), moneyValue(doctor.second),
                      moneyValue(doctor.second)});
        }
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkBatchPayment (EmployeeID, InvoiceNumber, AccountNum, "
                                "HospNum, IDNum, PatientType, PxName, HospFee, MedFee, FP, FD, ProfTax) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                 {user, invoice, account, visit.hospNum, visit.idNum,
                  visit.inPatient ? QStringLiteral("I") : QStringLiteral("O"), patientFullName(ctx, visit.hospNum),
                  moneyValue(std::max<Money>(b.hospital, 0)), moneyValue(fees), moneyValue(fees)});
    }
}

// ZEVA_LoadBatchPatientListDetails '<employee>', '<A|I|O>': the user's
// working visits of the patient type (all for "A"), by name.
void loadBatchPatientListDetails(ProcContext &ctx, const QVariantList &a)
{
    const QString type = trimmed(a, 1).toUpper();
    const bool all = type != QLatin1String("I") && type != QLatin1String("O");
    ResultSet out = ctx.query(
        QStringLiteral("SELECT IDNum, PxName, HospFee, MedFee, FP, FD, ProfTax FROM Billing__tbZevaWorkBatchPayment "
                       "WHERE EmployeeID = ? AND (? = 1 OR PatientType = ?) ORDER BY PxName, IDNum"),
        {trimmed(a, 0), all ? 1 : 0, type});
    out.columns = {QStringLiteral("IDNum"), QStringLiteral("PxName"), QStringLiteral("HospFee"),
                   QStringLiteral("MedFee"), QStringLiteral("FP"),     QStringLiteral("FD"),
                   QStringLiteral("ProfTax")};
    ctx.addResult(out);
}

// ZEVA_LoadCPReceiptInfo '<receipt>': the receipt with its paying account
// and what is left of it; no row for an unknown receipt.
void loadCPReceiptInfo(ProcContext &ctx, const QVariantList &a)
{
    const QString refNum = trimmed(a, 0);
    ResultSet out;
    out.columns = {QStringLiteral("Status"),     QStringLiteral("AccountNum"),   QStringLiteral("Company"),
                   QStringLiteral("UnAllocatedamount"), QStringLiteral("TransDate"), QStringLiteral("ReceiptAmount")};
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT coalesce(r.Status, '') AS Status, coalesce(r.AccountNum, '') AS AccountNum, "
                       "coalesce(c.Company, r.PayorName) AS Company, r.Amount AS Amount, r.Transdate AS Transdate "
                       "FROM Billing__tbCashORMaster r "
                       "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = r.AccountNum WHERE r.RefNum = ?"),
        {refNum});
    if (!r.rows.empty()) {
        const auto &row = r.rows.front();
        const Money amount = moneyFromColumn(row.at(3));
        out.rows.push_back({row.at(0), row.at(1), row.at(2), moneyValue(amount - receiptAllocated(ctx, refNum)),
                            row.at(4), moneyValue(amount)});
    }
    ctx.addResult(out);
}

// ZEVA_LoadBatchDoctor '<employee>', '<IDNum>': the doctors of one working
// visit with their split.
void loadBatchDoctor(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out = ctx.query(
        QStringLiteral("SELECT ItemID, DoctorName, MedFee, FP, FD, DiscPer, WTPer, ProfTax, NetAmount "
                       "FROM Billing__tbZevaWorkBatchDoctor WHERE EmployeeID = ? AND IDNum = ? ORDER BY ItemID"),
        {trimmed(a, 0), trimmed(a, 1)});
    out.columns = {QStringLiteral("ItemID"), QStringLiteral("DoctorName"), QStringLiteral("MedFee"),
                   QStringLiteral("FP"),     QStringLiteral("FD"),         QStringLiteral("DiscPer"),
                   QStringLiteral("WTPer"),  QStringLiteral("ProfTax"),    QStringLiteral("NetAmount")};
    ctx.addResult(out);
}

// ZEVA_BatchUpdateProfDeduction '<employee>', '<IDNum>', '<doctor>', payment,
// discount, tax, discount %, tax %, net-of-discount flag: one doctor's split;
// the visit's working row gets the sums of its doctors.
void batchUpdateProfDeduction(ProcContext &ctx, const QVariantList &a)
{
    const QString user = trimmed(a, 0), idNum = trimmed(a, 1), doctor = trimmed(a, 2);
    const Money fp = money(ctx, a, 3, QStringLiteral("payment"));
    const Money fd = money(ctx, a, 4, QStringLiteral("discount"));
    const Money tax = money(ctx, a, 5, QStringLiteral("withholding tax"));
    const Money dPer = money(ctx, a, 6, QStringLiteral("discount percent"));
    const Money wPer = money(ctx, a, 7, QStringLiteral("withholding percent"));
    const int net = flag(ctx, a, 8, QStringLiteral("net of discount"));
    if (fp < 0 || fd < 0 || tax < 0 || dPer < 0 || wPer < 0)
        fail(ctx, QStringLiteral("the amounts of doctor '%1' may not be negative").arg(doctor));
    const QVariant fee = scalar(ctx,
                                QStringLiteral("SELECT MedFee FROM Billing__tbZevaWorkBatchDoctor "
                                               "WHERE EmployeeID = ? AND IDNum = ? AND ItemID = ?"),
                                {user, idNum, doctor});
    if (fee.isNull())
        fail(ctx, QStringLiteral("doctor '%1' is not among the fees of admission '%2'").arg(doctor, idNum));
    if (fp + fd + tax > moneyFromColumn(fee))
        fail(ctx, QStringLiteral("the payment, discount and tax of doctor '%1' are above the fee of %2")
                       .arg(doctor, moneyText(moneyFromColumn(fee))));
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaWorkBatchDoctor SET FP = ?, FD = ?, ProfTax = ?, DiscPer = ?, "
                            "WTPer = ?, NetAmount = ? WHERE EmployeeID = ? AND IDNum = ? AND ItemID = ?"),
             {moneyValue(fp), moneyValue(fd), moneyValue(tax), moneyValue(dPer), moneyValue(wPer), net, user, idNum,
              doctor});
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaWorkBatchPayment SET "
                            "FP = (SELECT coalesce(sum(d.FP), 0) FROM Billing__tbZevaWorkBatchDoctor d "
                            "WHERE d.EmployeeID = ? AND d.IDNum = ?), "
                            "FD = (SELECT coalesce(sum(d.FD), 0) FROM Billing__tbZevaWorkBatchDoctor d "
                            "WHERE d.EmployeeID = ? AND d.IDNum = ?), "
                            "ProfTax = (SELECT coalesce(sum(d.ProfTax), 0) FROM Billing__tbZevaWorkBatchDoctor d "
                            "WHERE d.EmployeeID = ? AND d.IDNum = ?) "
                            "WHERE EmployeeID = ? AND IDNum = ?"),
             {user, idNum, user, idNum, user, idNum, user, idNum});
}

// BatchAllocationSaveProf '<employee>', '<receipt>', '<A|I|O>': posts the
// doctors' payment ("FP"), discount ("FD") and withholding tax ("66") of
// every working visit of the type under the receipt, refreshes each visit's
// receivable record and then drops the posted working rows, so a second
// save cannot post them again. The receipt's payments may not pass its
// amount.
void batchAllocationSaveProf(ProcContext &ctx, const QVariantList &a)
{
    const QString user = userArg(ctx, a, 0);
    const QString refNum = trimmed(a, 1), type = trimmed(a, 2).toUpper();
    const bool all = type != QLatin1String("I") && type != QLatin1String("O");
    const ResultSet receipt = ctx.query(
        QStringLiteral("SELECT Amount, coalesce(Status, '') AS Status FROM Billing__tbCashORMaster WHERE RefNum = ?"),
        {refNum});
    if (receipt.rows.empty())
        fail(ctx, QStringLiteral("OR number '%1' does not exist").arg(refNum));
    if (receipt.rows.front().value(1).toString().trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        fail(ctx, QStringLiteral("OR number '%1' is cancelled").arg(refNum));

    const ResultSet visits = ctx.query(
        QStringLiteral("SELECT IDNum, coalesce(AccountNum, '') AS AccountNum, coalesce(HospFee, 0) AS HospFee "
                       "FROM Billing__tbZevaWorkBatchPayment "
                       "WHERE EmployeeID = ? AND (? = 1 OR PatientType = ?) ORDER BY PxName, IDNum"),
        {user, all ? 1 : 0, type});
    const QString now = ctx.now();
    for (const auto &v : visits.rows) {
        const Visit visit = findVisit(ctx, v.at(0).toString().trimmed());
        if (!visit.found)
            fail(ctx, QStringLiteral("Unknown admission number '%1'").arg(v.at(0).toString()));
        const QString account = v.at(1).toString().trimmed().isEmpty() ? visitAccount(ctx, visit)
                                                                        : v.at(1).toString().trimmed();
        const ResultSet doctors = ctx.query(
            QStringLiteral("SELECT ItemID, DoctorName, MedFee, FP, FD, ProfTax, WTPer "
                           "FROM Billing__tbZevaWorkBatchDoctor WHERE EmployeeID = ? AND IDNum = ? ORDER BY ItemID"),
            {user, visit.idNum});
        // The account's share is checked as it stands now: its hospital
        // lines of this batch are already posted, its fee lines not yet.
        Money claimed = 0;
        for (const auto &d : doctors.rows)
            claimed += moneyFromColumn(d.at(3)) + moneyFromColumn(d.at(4)) + moneyFromColumn(d.at(5));
        const QPair<Money, Money> share = accountShare(ctx, visit, account);
        if (claimed > 0 && claimed > share.second)
            fail(ctx, QStringLiteral("the doctors' payment, discount and tax of %1 on admission '%2' are above the "
                                      "open fees of %3 that account '%4' owes")
                           .arg(moneyText(claimed), visit.idNum, moneyText(std::max<Money>(share.second, 0)),
                                account));
        // A hospital share that was open at loading and is now overdrawn
        // by this receipt's lines takes what another payer owes.
        if (moneyFromColumn(v.at(2)) > 0 && share.first < 0
            && !scalar(ctx,
                       QStringLiteral("SELECT LineID FROM %1 l WHERE IDNum = ? AND RefNum = ? AND BillPart <> 'P' "
                                      "AND AccountNum = ? LIMIT 1")
                           .arg(allLinesTable(ctx, visit.inPatient)),
                       {visit.idNum, refNum, account})
                    .isNull())
            fail(ctx, QStringLiteral("OR number '%1' would take %2 more than the open hospital bill that account "
                                      "'%3' owes on admission '%4'")
                           .arg(refNum, moneyText(-share.first), account, visit.idNum));
        bool posted = false;
        for (const auto &d : doctors.rows) {
            const QString doctor = d.at(0).toString().trimmed();
            const Money fee = moneyFromColumn(d.at(2)), fp = moneyFromColumn(d.at(3)), fd = moneyFromColumn(d.at(4)),
                        tax = moneyFromColumn(d.at(5));
            if (fp < 0 || fd < 0 || tax < 0)
                fail(ctx, QStringLiteral("the amounts of doctor '%1' on admission '%2' are negative")
                               .arg(doctor, visit.idNum));
            if (fp + fd + tax > fee)
                fail(ctx, QStringLiteral("the payment, discount and tax of doctor '%1' on admission '%2' are above "
                                          "the fee of %3")
                               .arg(doctor, visit.idNum, moneyText(fee)));
            const struct {
                const char *kind, *code, *group, *lgrp;
                Money amount;
            } kinds[] = {{"FP", "MM506", "AR", "S", fp}, {"66", "MM504", "WT", "W", tax}, {"FD", "MM500", "DS", "D", fd}};
            for (const auto &k : kinds) {
                if (k.amount == 0)
                    continue;
                const QString kind = QString::fromLatin1(k.kind);
                const RevenueCode rev = findRevenueCode(ctx, kind);
                LedgerLine line = visitLine(ctx, visit, kind, doctor, QStringLiteral("P"), rev);
                line.refNum = refNum;
                line.amount = k.amount;
                line.lgrp = ledgerGroup(ctx, kind, line.drCr, rev, QString::fromLatin1(k.lgrp));
                line.accountNum = account;
                line.userId = user;
                line.postingGroup = QString::fromLatin1(k.group);
                line.disbursementType = QStringLiteral("AR");
                const qint64 id = insertLine(ctx, visit.inPatient, line);
                const bool payment = kind == QLatin1String("FP");
                stampLines(ctx, lineKind(visit.inPatient),
                           QStringLiteral("TransCode = ?, Remarks = ?, WithholdingTax = ?, WithholdingRate = ?, "
                                          "VatDivisor = 0"),
                           {QString::fromLatin1(k.code), QStringLiteral("P"), moneyValue(payment ? tax : 0),
                            payment && tax != 0 ? d.at(6).toVariant() : QVariant(0)},
                           QStringLiteral("LineID = ?"), {id});
                posted = true;
            }
            if (fp != 0)
                ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaAllocation (ORNumber, AccountNum, CompanyID, IDNum, "
                                        "Kind, ItemID, Amount, TransCode, Remarks, UserID, TransDate) "
                                        "VALUES (?, ?, ?, ?, 'FP', ?, ?, 'HA801', 'P', ?, ?)"),
                         {refNum, account, doctor, visit.idNum, doctor, moneyValue(fp + fd + tax), user, now});
        }
        if (posted)
            refreshReceivable(ctx, visit.idNum, QVariant(), user);
        ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkBatchDoctor WHERE EmployeeID = ? AND IDNum = ?"),
                 {user, visit.idNum});
        ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkBatchPayment WHERE EmployeeID = ? AND IDNum = ?"),
                 {user, visit.idNum});
    }
    const Money amount = moneyFromColumn(receipt.rows.front().value(0));
    const Money allocated = receiptAllocated(ctx, refNum);
    if (allocated > amount)
        fail(ctx, QStringLiteral("OR number '%1' of %2 would be allocated %3")
                       .arg(refNum, moneyText(amount), moneyText(allocated)));
}

} // namespace

void registerBatchAllocationProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("ZEVA_CheckInvoiceNumber"), 1, 1, checkInvoiceNumber, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("ZEVA_DumpBatchInvoicePayment"), 3, 3, dumpBatchInvoicePayment, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("ZEVA_LoadBatchPatientListDetails"), 2, 2, loadBatchPatientListDetails,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("ZEVA_LoadCPReceiptInfo"), 1, 1, loadCPReceiptInfo, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("ZEVA_LoadBatchDoctor"), 2, 2, loadBatchDoctor, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("ZEVA_BatchUpdateProfDeduction"), 9, 9, batchUpdateProfDeduction, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("BatchAllocationSaveProf"), 3, 3, batchAllocationSaveProf, ProcAccess::Writes);
}

} // namespace srv

// Deposits applied to doctors' fees. A deposit is the visit's 'DP' lines; what
// was applied of it is its 'AF' lines, so the deposit left is their
// difference, read from the visit's lines (IDNum index).

namespace srv {

namespace {

using namespace srv::store;

QString depositText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

struct VisitRow {
    QString idNum, hospNum, name;
    QVariant dcrDate;
    bool inPatient = false;
};

// sp_Zeva_LoadApplyToPF '<text>': admissions with a deposit left, found by
// admission number or by the patient's last name (", first name" narrows
// it): IDNum, HospNum, PatientName, dcrDate, Medical (open doctors' fees),
// DepositBalance, HospBill (open hospital bill). A name search reads at most
// the first 300 patients in name order.
void loadApplyToPF(ProcContext &ctx, const QVariantList &a)
{
    const QString search = trimmed(a, 0);
    ResultSet out;
    out.columns = {QStringLiteral("IDNum"),   QStringLiteral("HospNum"),        QStringLiteral("PatientName"),
                   QStringLiteral("dcrDate"), QStringLiteral("Medical"),        QStringLiteral("DepositBalance"),
                   QStringLiteral("HospBill")};
    if (search.isEmpty()) {
        ctx.addResult(out);
        return;
    }
    const QString nameOf = fullNameSql(u"m") + QStringLiteral(" AS PatientName");
    std::vector<VisitRow> visits;
    const auto addVisits = [&](const ResultSet &rows, bool inPatient) {
        for (const auto &r : rows.rows)
            visits.push_back({depositText(r.at(0)), depositText(r.at(1)), depositText(r.at(2)), r.at(3), inPatient});
    };
    for (const bool inPatient : {true, false}) {
        const QString table =
            store::visitTable(inPatient);
        addVisits(ctx.query(QStringLiteral("SELECT a.IDNum AS IDNum, a.HospNum AS HospNum, %1, a.dcrdate AS dcrDate "
                                           "FROM %2 a LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = a.HospNum "
                                           "WHERE a.IDNum = ?")
                                .arg(nameOf, table),
                            {search}),
                  inPatient);
    }
    if (visits.empty()) {
        QStringList where;
        QVariantList params;
        const int comma = search.indexOf(QLatin1Char(','));
        addPrefix(where, params, QStringLiteral("m.LastName"), (comma < 0 ? search : search.left(comma)).trimmed());
        if (comma >= 0)
            addPrefix(where, params, QStringLiteral("m.FirstName"), search.mid(comma + 1).trimmed());
        if (where.isEmpty()) {
            ctx.addResult(out);
            return;
        }
        const ResultSet patients =
            ctx.query(QStringLiteral("SELECT m.HospNum AS HospNum, %1 FROM Patient_Data__tbMaster m WHERE %2 "
                                     "ORDER BY m.LastName, m.FirstName, m.MiddleName, m.HospNum LIMIT 300")
                          .arg(nameOf, where.join(QStringLiteral(" AND "))),
                      params);
        for (const auto &p : patients.rows)
            for (const bool inPatient : {true, false}) {
                const ResultSet rows = ctx.query(
                    QStringLiteral("SELECT IDNum, HospNum, ? AS PatientName, dcrdate AS dcrDate FROM %1 "
                                   "WHERE HospNum = ? ORDER BY IDNum")
                        .arg(store::visitTable(inPatient)),
                    {p.at(1), p.at(0)});
                addVisits(rows, inPatient);
            }
    }
    for (const VisitRow &v : visits) {
        const ResultSet sums = ctx.query(
            QStringLiteral("SELECT coalesce(sum(CASE WHEN BillPart = 'P' THEN NetAmount ELSE 0 END), 0) AS Medical, "
                           "coalesce(sum(CASE WHEN RevenueID = 'DP' THEN Amount WHEN RevenueID = 'AF' THEN -Amount "
                           "ELSE 0 END), 0) AS Deposit, "
                           "coalesce(sum(CASE WHEN BillPart = 'H' THEN NetAmount ELSE 0 END), 0) AS HospBill "
                           "FROM %1 l")
                .arg(store::linesAcrossArchive(store::lineKind(v.inPatient), QStringLiteral("IDNum = ?"), {}).sql),
            {v.idNum, v.idNum});
        const auto &s = sums.rows.front();
        if (moneyFromColumn(s.at(1)) <= 0)
            continue;
        out.rows.push_back({v.idNum, v.hospNum, v.name, v.dcrDate, moneyValue(moneyFromColumn(s.at(0))),
                            moneyValue(moneyFromColumn(s.at(1))), moneyValue(moneyFromColumn(s.at(2)))});
    }
    ctx.addResult(out);
}

// sp_Zeva_LoadApplyToPF_Admission '<IDNum>': ItemID, DoctorName, Amount: each
// doctor's open fee on the visit, in doctor-code order.
void loadApplyToPFAdmission(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    out.columns = {QStringLiteral("ItemID"), QStringLiteral("DoctorName"), QStringLiteral("Amount")};
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (visit.found) {
        const ResultSet rows = ctx.query(
            QStringLiteral("SELECT l.ItemID AS ItemID, "
                           "CASE WHEN d.DoctorID IS NULL THEN max(l.Description) ELSE %2 END AS DoctorName, "
                           "sum(l.NetAmount) AS Amount FROM %1 l "
                           "LEFT JOIN Build_File__tbCoDoctor d ON d.DoctorID = l.ItemID "
                           "GROUP BY l.ItemID, d.DoctorID, d.LastName, d.FirstName ORDER BY l.ItemID")
                .arg(store::visitLines(visit, QStringLiteral(" AND BillPart = 'P' AND coalesce(ItemID, '') <> ''")).sql,
                     lastFirstSql(u"d")),
            store::visitLines(visit).params);
        for (const auto &r : rows.rows)
            if (moneyFromColumn(r.at(2)) > 0)
                out.rows.push_back({r.at(0), r.at(1), moneyValue(moneyFromColumn(r.at(2)))});
    }
    ctx.addResult(out);
}

} // namespace

void registerDepositProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_Zeva_LoadApplyToPF"), 1, 1, loadApplyToPF, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_LoadApplyToPF_Admission"), 1, 1, loadApplyToPFAdmission,
                      ProcAccess::ReadOnly);
}

} // namespace srv
