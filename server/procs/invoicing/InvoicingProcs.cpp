// Billing statements (invoices) to companies and business classes. A
// statement bills each included visit for the invoiced account's share as
// the ledger's payer rows give it (payerShares); the share at billing is kept
// on the invoice's detail row, and the header's total is the exact sum of
// those rows. The program sends the stamps, the header and the extras of one
// statement in one transaction; each procedure refuses what would leave the
// statement inconsistent (a visit billed twice to the same account, a header
// without patients or with a total that is not their sum).

#include "server/procs/invoicing/InvoicingProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace srv {

namespace {

using namespace srv::store;


bool sameText(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

Money checkedAdd(const ProcContext &ctx, Money a, Money b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.raw(), b.raw(), &sum))
        fail(ctx, QStringLiteral("the amounts add up beyond the money range"));
    return sum;
}

// The invoice's status ('' open, 'C' cancelled); nothing when it does not exist.
std::optional<QString> invoiceStatus(ProcContext &ctx, const QString &invoice)
{
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT coalesce(Status, '') AS Status FROM Billing__tbZevaInvoiceMaster WHERE InvoiceNumber = ?"),
        {invoice});
    if (r.rows.empty())
        return std::nullopt;
    return r.rows.front().value(0).toString().trimmed().toUpper();
}

// An invoice that exists and is not cancelled, or the call is refused.
void requireOpenInvoice(ProcContext &ctx, const QString &invoice)
{
    const auto status = invoiceStatus(ctx, invoice);
    if (!status)
        fail(ctx, QStringLiteral("invoice '%1' does not exist").arg(invoice));
    if (*status == QLatin1String("C"))
        fail(ctx, QStringLiteral("invoice '%1' is cancelled").arg(invoice));
}

// The open invoice (not cancelled) that bills the visit to the account,
// other than EXCEPT; empty when none. A visit stamped on a statement whose
// header is not written yet counts as billed: the header may still follow.
QString openInvoiceOf(ProcContext &ctx, const QString &idNum, const QString &account, const QString &except = QString())
{
    return str(scalar(ctx,
                      QStringLiteral("SELECT d.InvoiceNumber FROM Billing__tbZevaInvoiceDetail d "
                                     "LEFT JOIN Billing__tbZevaInvoiceMaster m ON m.InvoiceNumber = d.InvoiceNumber "
                                     "WHERE d.IDNum = ? AND d.AccountNum = ? AND d.InvoiceNumber <> ? "
                                     "AND coalesce(m.Status, '') <> 'C' ORDER BY d.InvoiceNumber LIMIT 1"),
                      {idNum, account, except}))
        .trimmed();
}

bool onOpenInvoice(ProcContext &ctx, const QString &idNum, const QString &account)
{
    return !openInvoiceOf(ctx, idNum, account).isEmpty();
}

// The account's share of the visit (hospital bill, fees), as the ledger's
// payer rows give it; nothing when the account is no payer of the visit.
std::optional<PayerShare> shareOf(ProcContext &ctx, const Visit &visit, const QString &account)
{
    for (const PayerShare &p : payerShares(ctx, visit))
        if (sameText(p.account, account))
            return p;
    return std::nullopt;
}

QString className(ProcContext &ctx, const QString &account)
{
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT coalesce(b.Classification, c.Class, '') AS ClassName FROM Build_File__tbCoCompany c "
                       "LEFT JOIN Build_File__tbCoBusinessClass b ON b.Code = c.Class WHERE c.AccountNum = ?"),
        {account});
    return r.rows.empty() ? QString() : str(r.rows.front().value(0));
}

// The visits that may owe the account something: its receivables, its
// patients' visits discharged in the period, and the splits that name it.
QStringList candidateVisits(ProcContext &ctx, const QString &account, const QVariant &from, const QVariant &to)
{
    QStringList ids;
    QSet<QString> seen;
    auto add = [&](const ResultSet &r) {
        for (const auto &row : r.rows) {
            const QString id = str(row.value(0)).trimmed();
            if (!id.isEmpty() && !seen.contains(id)) {
                seen.insert(id);
                ids << id;
            }
        }
    };
    add(ctx.query(QStringLiteral("SELECT IDNum FROM Billing__tbZevaMaster WHERE AccountNum = ?"), {account}));
    const bool ranged = from.isValid() && to.isValid();
    for (const QString &table : {QStringLiteral("Patient_Data__tbPatient"), QStringLiteral("Patient_Data__tbOutPatient")})
        add(ranged ? ctx.query(QStringLiteral("SELECT IDNum FROM %1 WHERE AccountNum = ? AND dcrdate >= ? AND dcrdate < ?")
                                   .arg(table),
                               {account, from, to})
                   : ctx.query(QStringLiteral("SELECT IDNum FROM %1 WHERE AccountNum = ? AND dcrdate IS NOT NULL")
                                   .arg(table),
                               {account}));
    for (const QString &column : {QStringLiteral("PrimaryAccount"), QStringLiteral("Account1"), QStringLiteral("Account2"),
                                  QStringLiteral("Account3"), QStringLiteral("Account4"), QStringLiteral("Account5")})
        add(ctx.query(QStringLiteral("SELECT IDNum FROM Billing__tbZevaMultipleCompanyMaster WHERE %1 = ?").arg(column),
                      {account}));
    return ids;
}

// sp_ZEVA_LoadPatientsPerAccountNum_New '<company>', '<I|O|A>', '<from>',
// '<to>', '<business class>', '<exclude dates 0|1>': the discharged visits
// the company (or each company of the class) may bill, one row per visit and
// account: PatientName, IDNum, DcrDate, Amount (the account's share now),
// Company, Class; visits already on an open invoice of the account and
// visits owing the account nothing are left out.
void loadPatients(ProcContext &ctx, const QVariantList &a)
{
    const QString company = trimmed(a, 0);
    const QString type = patientType(ctx, text(a, 1), QString());
    const QString businessClass = trimmed(a, 4);
    const bool anyDate = flag(ctx, a, 5, QStringLiteral("exclusion flag")) == 1;
    QVariant from, to;
    if (!anyDate) {
        from = date(ctx, a, 2, QStringLiteral("start date"));
        const QVariant end = date(ctx, a, 3, QStringLiteral("end date"));
        if (from.isNull() || end.isNull())
            fail(ctx, QStringLiteral("the period needs a start and an end date"));
        from = reportdays::dayStartOf(from);
        to = reportdays::dayAfterOf(end); // the midnight after the last day
    }

    QStringList accounts;
    if (!company.isEmpty())
        accounts << company;
    else if (!businessClass.isEmpty())
        for (const auto &r : ctx.query(QStringLiteral("SELECT AccountNum FROM Build_File__tbCoCompany WHERE Class = ? "
                                                      "ORDER BY AccountNum"),
                                       {businessClass})
                                 .rows)
            accounts << str(r.value(0)).trimmed();

    struct Row {
        QString name, idNum, account;
        QVariantList values;
    };
    std::vector<Row> rows;
    for (const QString &account : accounts) {
        const QString cls = className(ctx, account);
        for (const QString &id : candidateVisits(ctx, account, from, to)) {
            const Visit visit = findVisit(ctx, id);
            if (!visit.found || (type == QLatin1String("I") && !visit.inPatient)
                || (type == QLatin1String("O") && visit.inPatient))
                continue;
            const QVariant discharged = scalar(
                ctx,
                QStringLiteral("SELECT dcrdate FROM %1 WHERE IDNum = ?")
                    .arg(store::visitTable(visit.inPatient)),
                {visit.idNum});
            if (discharged.isNull() || str(discharged).trimmed().isEmpty())
                continue;
            if (!anyDate && (str(discharged) < from.toString() || str(discharged) >= to.toString()))
                continue;
            const auto share = shareOf(ctx, visit, account);
            if (!share || share->hosp + share->fee <= 0 || onOpenInvoice(ctx, visit.idNum, account))
                continue;
            const QString name = patientFullName(ctx, visit.hospNum);
            rows.push_back({name, visit.idNum, account,
                            {name, visit.idNum, reportdays::dayText(discharged), moneyValue(share->hosp + share->fee),
                             share->company, cls}});
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) {
        const int c = x.name.compare(y.name, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        return x.idNum != y.idNum ? x.idNum < y.idNum : x.account < y.account;
    });
    ResultSet out;
    out.columns = {QStringLiteral("PatientName"), QStringLiteral("IDNum"), QStringLiteral("DcrDate"),
                   QStringLiteral("Amount"),      QStringLiteral("Company"), QStringLiteral("Class")};
    for (const Row &r : rows)
        out.rows.push_back(r.values);
    ctx.addResult(out);
}

// Takes the stamps of a statement number whose header was never written off
// its visits, so they can be billed again.
void clearUnissued(ProcContext &ctx, const QString &number)
{
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaInvoiceOpenPair WHERE InvoiceNumber = ?"), {number});
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET BSNum = NULL, BSCompany = NULL WHERE BSNum = ?"), {number});
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaInvoiceDetail WHERE InvoiceNumber = ?"), {number});
}

// sp_Zeva_UpdateBSNum '<IDNum>', '<statement>', '<company>'[, '<IPD|OPD>']:
// puts the visit on the statement for the payer the company text names
// (its name or account code; the primary payer first), with the payer's
// share now, and stamps the receivable record.
void stampAdmission(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    const QString bs = trimmed(a, 1);
    const QString company = trimmed(a, 2);
    if (bs.isEmpty())
        fail(ctx, QStringLiteral("the statement number is empty"));
    const QString series = a.size() > 3 ? trimmed(a, 3).toUpper() : QString();
    if (a.size() > 3 && series != QLatin1String("IPD") && series != QLatin1String("OPD"))
        fail(ctx, QStringLiteral("series '%1' is not IPD or OPD").arg(trimmed(a, 3)));
    // Only a number the counter has issued: any other would be drawn again
    // by a later issue and fail it.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
    const QString counter = series.isEmpty() ? QStringLiteral("BSNum")
                                             : (series == QLatin1String("IPD") ? QStringLiteral("BSIPDNum")
                                                                                : QStringLiteral("BSOPDNum"));
    const QVariant issued =
        scalar(ctx, QStringLiteral("SELECT %1 FROM Billing__tbZevaBSNum").arg(counter));
    if (!digits.match(bs).hasMatch() || bs.toLongLong() < 1 || issued.isNull() || bs.toLongLong() > issued.toLongLong())
        fail(ctx, QStringLiteral("'%1' is not a statement number the counter has issued").arg(bs.left(20)));
    if (invoiceStatus(ctx, bs))
        fail(ctx, QStringLiteral("statement '%1' is already issued").arg(bs));
    // The number written with other leading zeros is the same statement.
    for (int width = 1; width <= 8; ++width) {
        const QString other = QStringLiteral("%1").arg(bs.toLongLong(), width, 10, QLatin1Char('0'));
        if (other != bs && invoiceStatus(ctx, other))
            fail(ctx, QStringLiteral("statement '%1' is already issued").arg(other));
    }
    // A statement's stamps and header are written in one transaction, so
    // stamps of another number without their header were left by a caller
    // that never issued it: they bill nothing and are cleared.
    for (const auto &r : ctx.query(QStringLiteral("SELECT DISTINCT d.InvoiceNumber FROM Billing__tbZevaInvoiceDetail d "
                                                  "LEFT JOIN Billing__tbZevaInvoiceMaster m "
                                                  "ON m.InvoiceNumber = d.InvoiceNumber "
                                                  "WHERE m.InvoiceNumber IS NULL AND d.InvoiceNumber <> ?"),
                                   {bs})
                             .rows)
        clearUnissued(ctx, str(r.value(0)));

    std::optional<PayerShare> payer;
    for (const PayerShare &p : payerShares(ctx, visit))
        if (sameText(p.company, company) || sameText(p.account, company)) {
            payer = p;
            break;
        }
    if (!payer)
        fail(ctx, QStringLiteral("'%1' is not a payer of visit %2").arg(company, visit.idNum));
    const Money amount = payer->hosp + payer->fee;
    if (amount <= 0)
        fail(ctx, QStringLiteral("visit %1 owes %2 nothing").arg(visit.idNum, payer->account));
    if (onOpenInvoice(ctx, visit.idNum, payer->account))
        fail(ctx, QStringLiteral("visit %1 is already on an invoice of %2").arg(visit.idNum, payer->account));
    if (!scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbZevaInvoiceDetail WHERE InvoiceNumber = ? AND IDNum = ?"),
                {bs, visit.idNum})
             .isNull())
        fail(ctx, QStringLiteral("visit %1 is already on statement '%2'").arg(visit.idNum, bs));

    // The key over open pairs decides when two stamps race past the check.
    if (ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaInvoiceOpenPair (IDNum, AccountNum, InvoiceNumber) "
                                "VALUES (?, ?, ?) ON CONFLICT (IDNum, AccountNum) DO NOTHING"),
                 {visit.idNum, payer->account, bs})
        == 0)
        fail(ctx, QStringLiteral("visit %1 is already on an invoice of %2").arg(visit.idNum, payer->account));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, "
                            "HospBill, ProfFee, Amount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {bs, visit.idNum, payer->account, payer->company, moneyValue(payer->hosp), moneyValue(payer->fee),
              moneyValue(amount)});
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET BSNum = ?, BSCompany = ? WHERE IDNum = ?"),
             {bs, payer->company, visit.idNum});
}

// sp_ZEVA_UpdateInvoice '<statement>', '<sender>', '<officer>', '<account>',
// '<type>', total, '<employee>', '<beginning balance>', '<balance date>':
// records the statement's header once its patients are stamped. The total
// stored is the exact sum of the stamped shares; a total that differs from it
// by more than the cent rounding of the rows shown is refused (the list the
// user saw is out of date).
void saveHeader(ProcContext &ctx, const QVariantList &a)
{
    const QString bs = trimmed(a, 0);
    const QString account = trimmed(a, 3);
    const QString type = trimmed(a, 4).toUpper();
    if (bs.isEmpty())
        fail(ctx, QStringLiteral("the statement number is empty"));
    if (account.isEmpty())
        fail(ctx, QStringLiteral("the account code is empty"));
    static const QStringList types = {QStringLiteral("I"), QStringLiteral("O"), QStringLiteral("A"),
                                      QStringLiteral("IPD"), QStringLiteral("OPD")};
    if (!types.contains(type))
        fail(ctx, QStringLiteral("patient type '%1' is not I, O, A, IPD or OPD").arg(trimmed(a, 4)));
    const Money sent = money(ctx, a, 5, QStringLiteral("total"));
    const Money beginning = money(ctx, a, 7, QStringLiteral("beginning balance"));
    // What the account owed before the statement: whole cents, never below nothing.
    requireWholeCents(ctx, beginning, QStringLiteral("beginning balance"));
    if (beginning < 0)
        fail(ctx, QStringLiteral("the beginning balance %1 is negative").arg(moneyText(beginning)));
    const QVariant balanceDate = date(ctx, a, 8, QStringLiteral("balance date"));
    const QString user = userArg(ctx, a, 6);
    if (invoiceStatus(ctx, bs))
        fail(ctx, QStringLiteral("statement '%1' is already issued").arg(bs));

    // The accounts the statement may bill: the account itself, or every
    // company of the business class it names.
    QSet<QString> allowed{account.toUpper()};
    for (const auto &r : ctx.query(QStringLiteral("SELECT AccountNum FROM Build_File__tbCoCompany WHERE Class = ?"),
                                   {account})
                             .rows)
        allowed.insert(str(r.value(0)).trimmed().toUpper());
    const ResultSet details = ctx.query(
        QStringLiteral("SELECT IDNum, coalesce(AccountNum, '') AS AccountNum, Amount FROM Billing__tbZevaInvoiceDetail "
                       "WHERE InvoiceNumber = ?"),
        {bs});
    if (details.rows.empty())
        fail(ctx, QStringLiteral("no patient is stamped with statement '%1'").arg(bs));
    Money total = 0;
    for (const auto &d : details.rows) {
        const QString payer = str(d.value(1)).trimmed();
        if (!allowed.contains(payer.toUpper()))
            fail(ctx, QStringLiteral("visit %1 is billed to %2, not to %3").arg(str(d.value(0)), payer, account));
        const QString other = openInvoiceOf(ctx, str(d.value(0)).trimmed(), payer, bs);
        if (!other.isEmpty())
            fail(ctx, QStringLiteral("visit %1 is already on invoice '%2' of %3; cancel that invoice first")
                              .arg(str(d.value(0)).trimmed(), other, payer));
        total = checkedAdd(ctx, total, moneyFromColumn(d.value(2)));
    }
    // Each row shown may be rounded to the cent: half a cent per row.
    const Money tolerance = Money(details.rows.size()) * (kMoneyScale / 200);
    if (total - sent > tolerance || sent - total > tolerance)
        fail(ctx, QStringLiteral("the total sent, %1, is not the sum of the patients' shares, %2; search the "
                                     "patients again")
                          .arg(moneyText(sent), moneyText(total)));

    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, "
                            "AccountNum, PatientType, Total, UserID, BeginningBalance, BalanceDate, Status) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
             {bs, ctx.now(), text(a, 1).trimmed(), text(a, 2).trimmed(), account, type, moneyValue(total),
              user, moneyValue(beginning), balanceDate});
}

// sp_ZEVA_EndorsementReprint '<reference>': registers the statement for
// endorsement reprinting under its plain number (the part after the last
// "-" of a reference such as "C001-00000012" or "IPD-00000012").
void registerEndorsement(ProcContext &ctx, const QVariantList &a)
{
    const QString reference = trimmed(a, 0);
    const QString invoice = reference.mid(reference.lastIndexOf(QLatin1Char('-')) + 1).trimmed();
    if (invoice.isEmpty())
        fail(ctx, QStringLiteral("the reference '%1' holds no statement number").arg(reference));
    requireOpenInvoice(ctx, invoice);
    if (scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbEndorsementReprint WHERE InvoiceNumber = ?"), {invoice})
            .isNull())
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbEndorsementReprint (InvoiceNumber, UserID, TransDate) "
                                "VALUES (?, NULL, ?)"),
                 {invoice, ctx.now()});
}

// ZEVA_SaveTransmittalRemarks '<statement>', '<remarks>'
void saveRemarks(ProcContext &ctx, const QVariantList &a)
{
    const QString bs = trimmed(a, 0);
    requireOpenInvoice(ctx, bs);
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaInvoiceMaster SET TransmittalRemarks = ? WHERE InvoiceNumber = ?"),
             {text(a, 1), bs});
}

// sp_ZEVA_SaveBillingStatement_Form3 '<statement>', '<Y|N>': whether the
// out-patient statement includes the doctors' fees.
void saveForm3(ProcContext &ctx, const QVariantList &a)
{
    const QString bs = trimmed(a, 0);
    const QString pf = trimmed(a, 1).toUpper();
    if (pf != QLatin1String("Y") && pf != QLatin1String("N"))
        fail(ctx, QStringLiteral("the fee flag '%1' is not Y or N").arg(trimmed(a, 1)));
    requireOpenInvoice(ctx, bs);
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaInvoiceMaster SET Form3 = ? WHERE InvoiceNumber = ?"), {pf, bs});
}

// sp_ZEVA_LoadInvoices '<invoice number or account>': the invoice of that
// number, else the account's invoices, newest first; cancelled ones are
// left out. Nine columns, read by position.
void loadInvoices(ProcContext &ctx, const QVariantList &a)
{
    const QString key = trimmed(a, 0);
    const QString select = QStringLiteral(
        "SELECT InvoiceDate, InvoiceNumber, coalesce(Sender, '') AS Sender, coalesce(Receiver, '') AS Receiver, "
        "coalesce(AccountNum, '') AS AccountNum, coalesce(PatientType, '') AS PatientType, "
        "coalesce(ReceivedDate, '') AS ReceivedDate, coalesce(SecondReceivedDate, '') AS SecondReceivedDate, "
        "coalesce(ReceiptText, '') AS ReceiptText FROM Billing__tbZevaInvoiceMaster ");
    ResultSet found;
    if (!key.isEmpty()) {
        found = ctx.query(select + QStringLiteral("WHERE InvoiceNumber = ? AND coalesce(Status, '') <> 'C'"), {key});
        if (found.rows.empty())
            found = ctx.query(select + QStringLiteral("WHERE AccountNum = ? AND coalesce(Status, '') <> 'C' "
                                                      "ORDER BY InvoiceDate DESC, InvoiceNumber DESC"),
                              {key});
    }
    ResultSet out;
    out.columns = {QStringLiteral("InvoiceDate"),  QStringLiteral("InvoiceNumber"), QStringLiteral("Sender"),
                   QStringLiteral("Receiver"),     QStringLiteral("AccountNum"),    QStringLiteral("PatientType"),
                   QStringLiteral("ReceivedDate"), QStringLiteral("SecondReceivedDate"), QStringLiteral("ReceiptText")};
    for (auto row : found.rows) {
        row[0] = reportdays::dayText(row.value(0));
        out.rows.push_back(row);
    }
    ctx.addResult(out);
}

// spZeva_SaveReceivedInvoice '<invoice>', '<receiver>', '<received>',
// '<second date>', '<receipt text>': the receipt record, all four values;
// a date that is given must be a date.
void saveReceipt(ProcContext &ctx, const QVariantList &a)
{
    const QString invoice = trimmed(a, 0);
    requireOpenInvoice(ctx, invoice);
    date(ctx, a, 2, QStringLiteral("received date"));
    date(ctx, a, 3, QStringLiteral("second date"));
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaInvoiceMaster SET Receiver = ?, ReceivedDate = ?, "
                            "SecondReceivedDate = ?, ReceiptText = ? WHERE InvoiceNumber = ?"),
             {trimmed(a, 1), trimmed(a, 2), trimmed(a, 3), trimmed(a, 4), invoice});
}

// What was allocated against the invoice: the credits ('S' lines) posted
// on its visits under the billed account since the invoice date.
Money allocatedAgainst(ProcContext &ctx, const QString &invoice, const QVariant &invoiceDate)
{
    Money allocated = 0;
    const ResultSet details = ctx.query(
        QStringLiteral("SELECT IDNum, coalesce(AccountNum, '') AS AccountNum FROM Billing__tbZevaInvoiceDetail "
                       "WHERE InvoiceNumber = ?"),
        {invoice});
    for (const auto &d : details.rows) {
        const QString id = str(d.value(0)).trimmed();
        const Money credits = sumAcrossArchive(
            ctx, lineKind(isInPatientNumber(id)), QStringLiteral("l.NetAmount"),
            QStringLiteral("l.IDNum = ? AND l.TransDate >= ? AND l.LGRP = 'S' AND l.AccountNum = ?"),
            {id, invoiceDate, str(d.value(1)).trimmed()});
        allocated = checkedAdd(ctx, allocated, -credits);
    }
    return allocated;
}

// sp_ZEVA_CancelInvoiceMaster '<invoice>': marks the invoice cancelled and
// takes the statement stamp off its visits, so they can be billed again.
// The details stay as the record of what was billed. Refused: an unknown or
// already cancelled invoice, and one against which payments were allocated.
void cancelInvoice(ProcContext &ctx, const QVariantList &a)
{
    const QString invoice = trimmed(a, 0);
    if (!invoiceStatus(ctx, invoice)
        && !scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbZevaInvoiceDetail WHERE InvoiceNumber = ?"), {invoice})
                .isNull()) {
        clearUnissued(ctx, invoice); // stamps left without their header
        return;
    }
    requireOpenInvoice(ctx, invoice);
    const QVariant invoiceDate =
        scalar(ctx, QStringLiteral("SELECT InvoiceDate FROM Billing__tbZevaInvoiceMaster WHERE InvoiceNumber = ?"),
               {invoice});
    const Money allocated = allocatedAgainst(ctx, invoice, invoiceDate);
    if (allocated != 0)
        fail(ctx, QStringLiteral("invoice '%1' has %2 allocated against it; correct those allocations first")
                          .arg(invoice, moneyText(allocated)));
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaInvoiceMaster SET Status = 'C', CancelDate = ? WHERE InvoiceNumber = ?"),
             {ctx.now(), invoice});
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaInvoiceOpenPair WHERE InvoiceNumber = ?"), {invoice});
    for (const auto &d : ctx.query(QStringLiteral("SELECT IDNum FROM Billing__tbZevaInvoiceDetail WHERE InvoiceNumber = ?"),
                                   {invoice})
                             .rows)
        ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET BSNum = NULL, BSCompany = NULL "
                                "WHERE IDNum = ? AND BSNum = ?"),
                 {str(d.value(0)).trimmed(), invoice});
}

} // namespace

void registerInvoicingProcs()
{
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("sp_ZEVA_LoadPatientsPerAccountNum_New"), 6, 6, loadPatients,
                      ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_Zeva_UpdateBSNum"), 3, 4, stampAdmission, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_UpdateInvoice"), 9, 9, saveHeader, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_EndorsementReprint"), 1, 1, registerEndorsement, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("ZEVA_SaveTransmittalRemarks"), 2, 2, saveRemarks, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_SaveBillingStatement_Form3"), 2, 2, saveForm3, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_LoadInvoices"), 1, 1, loadInvoices, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("spZeva_SaveReceivedInvoice"), 5, 5, saveReceipt, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_CancelInvoiceMaster"), 1, 1, cancelInvoice, ProcAccess::Writes);
}

} // namespace srv
