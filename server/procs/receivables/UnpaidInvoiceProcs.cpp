#include "server/procs/receivables/UnpaidInvoiceProcs.h"

#include "server/procs/store/PayerShares.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include "server/procs/rules/ReportDays.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace srv {

using namespace store;

namespace {

// sp_ZEVA_RepUnpaidBillsInvoice '<account>', '<invoice>': one row per visit
// of the account's statements not cancelled (of the one statement when a
// number is given) on which its billed payer still owes something: the
// amount billed and what that payer owes now, hospital bill and doctors'
// fees apart, summed from the visit's lines as the ledger's payer rows sum
// them. By statement date and number, then patient name.
void repUnpaidBillsInvoice(ProcContext &ctx, const QVariantList &args)
{
    const QString account = trimmed(args, 0);
    const QString invoice = trimmed(args, 1);
    ResultSet out;
    out.columns = {QStringLiteral("InvoiceNumber"), QStringLiteral("InvoiceDate"), QStringLiteral("AccountNum"),
                   QStringLiteral("Company"),       QStringLiteral("IDNum"),       QStringLiteral("HospNum"),
                   QStringLiteral("PatientName"),   QStringLiteral("DcrDate"),     QStringLiteral("Billed"),
                   QStringLiteral("HospitalBill"),  QStringLiteral("ProfFee"),     QStringLiteral("Balance")};
    if (account.isEmpty() && invoice.isEmpty()) {
        ctx.addResult(std::move(out));
        return;
    }
    const QString statements = QStringLiteral(
        "SELECT m.InvoiceNumber AS InvoiceNumber, m.InvoiceDate AS InvoiceDate, m.AccountNum AS AccountNum "
        "FROM Billing__tbZevaInvoiceMaster m WHERE coalesce(m.Status, '') <> 'C' AND ");
    const ResultSet masters = invoice.isEmpty()
        ? ctx.query(statements + QStringLiteral("m.AccountNum = ? ORDER BY m.InvoiceDate, m.InvoiceNumber"), {account})
        : ctx.query(statements + QStringLiteral("m.InvoiceNumber = ?"), {invoice});
    struct Row {
        QString name;
        QVariantList values;
    };
    for (const auto &m : masters.rows) {
        const QString number = str(m.at(0)).trimmed();
        const QString billedTo = str(m.at(2)).trimmed();
        const ResultSet details = ctx.query(
            QStringLiteral("SELECT d.IDNum AS IDNum, d.AccountNum AS AccountNum, d.Company AS Company, "
                           "d.Amount AS Amount FROM Billing__tbZevaInvoiceDetail d WHERE d.InvoiceNumber = ?"),
            {number});
        std::vector<Row> rows;
        for (const auto &d : details.rows) {
            // A class statement bills several companies: the account's own
            // visits only, unless the account is the one billed.
            const QString payer = str(d.at(1)).trimmed();
            if (!account.isEmpty() && billedTo.compare(account, Qt::CaseInsensitive) != 0
                && payer.compare(account, Qt::CaseInsensitive) != 0)
                continue;
            const Visit visit = findVisit(ctx, str(d.at(0)).trimmed());
            if (!visit.found)
                continue;
            Money hosp = 0, fee = 0;
            for (const PayerShare &s : payerShares(ctx, visit))
                if (s.account.trimmed().compare(payer, Qt::CaseInsensitive) == 0) {
                    hosp += s.hosp;
                    fee += s.fee;
                }
            if (hosp + fee == 0)
                continue;
            const ResultSet p = ctx.query(
                QStringLiteral("SELECT v.dcrdate AS DcrDate, %2 AS PatientName "
                               "FROM %1 v LEFT JOIN Patient_Data__tbMaster n ON n.HospNum = v.HospNum "
                               "WHERE v.IDNum = ?")
                    .arg(store::visitTable(visit.inPatient), fullNameSql(u"n")),
                {visit.idNum});
            const QVariantList &v = p.rows.empty() ? QVariantList{QVariant(), QVariant()} : p.rows.front();
            Row row;
            row.name = str(v.at(1)).toUpper();
            row.values = {number, m.at(1), payer, str(d.at(2)), visit.idNum, visit.hospNum, str(v.at(1)), v.at(0),
                          moneyValue(moneyFromColumn(d.at(3))), moneyValue(hosp), moneyValue(fee),
                          moneyValue(hosp + fee)};
            rows.push_back(std::move(row));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) {
            return x.name != y.name ? x.name < y.name : x.values.at(4).toString() < y.values.at(4).toString();
        });
        for (Row &r : rows)
            out.rows.push_back(std::move(r.values));
    }
    ctx.addResult(std::move(out));
}

// The detail rows of the statements sent from START to the end of END, not
// cancelled, each with the payer it billed (the detail's account, else the
// statement's). NEWEST keeps a visit's newest such statement per payer
// among those dated up to the end of END; HMO the statements to HMO
// accounts (type 'H'), ACCOUNT (when given) those to it.
// With each row the patient of its visit's receivable record: "LAST, FIRST",
// the patient type and the discharge date.
struct Statement {
    QString invoice, account, company, payer, idNum;
    QVariant date, billed;
    QVariant patientName, patientType, dcrDate;
};
std::vector<Statement> statementsSent(ProcContext &ctx, const QDate &start, const QDate &end, bool newest, bool hmo,
                                      const QString &account = QString())
{
    QString sql = QStringLiteral(
        "SELECT i.InvoiceNumber, i.InvoiceDate, i.AccountNum, c.Company, coalesce(d.AccountNum, ''), d.IDNum, "
        "d.Amount, %1, z.PatientType, z.DcrDate "
        "FROM Billing__tbZevaInvoiceMaster i JOIN Billing__tbZevaInvoiceDetail d ON d.InvoiceNumber = i.InvoiceNumber "
        "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = i.AccountNum "
        "LEFT JOIN Billing__tbZevaMaster z ON z.IDNum = d.IDNum "
        "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = z.HospNum "
        "WHERE i.InvoiceDate >= ? AND i.InvoiceDate < ? AND coalesce(i.Status, '') <> 'C'")
                      .arg(lastFirstSql(u"m"));
    QVariantList params{reportdays::dayStart(start), reportdays::dayAfter(end)};
    if (hmo)
        sql += QStringLiteral(" AND c.AccountType = 'H'");
    if (!account.isEmpty()) {
        sql += QStringLiteral(" AND i.AccountNum = ?");
        params << account;
    }
    if (newest) {
        sql += QStringLiteral(
            " AND NOT EXISTS (SELECT 1 FROM Billing__tbZevaInvoiceDetail d2 "
            "JOIN Billing__tbZevaInvoiceMaster i2 ON i2.InvoiceNumber = d2.InvoiceNumber "
            "WHERE d2.IDNum = d.IDNum AND coalesce(d2.AccountNum, '') = coalesce(d.AccountNum, '') "
            "AND coalesce(i2.Status, '') <> 'C' AND i2.InvoiceDate < ? "
            "AND (i2.InvoiceDate > i.InvoiceDate OR (i2.InvoiceDate = i.InvoiceDate AND i2.InvoiceNumber > i.InvoiceNumber)))");
        params << reportdays::dayAfter(end);
    }
    std::vector<Statement> out;
    for (const auto &r : ctx.query(sql, params).rows) {
        Statement s;
        s.invoice = str(r.at(0)).trimmed();
        s.date = r.at(1);
        s.account = str(r.at(2)).trimmed();
        s.company = str(r.at(3));
        s.payer = str(r.at(4)).trimmed();
        if (s.payer.isEmpty())
            s.payer = s.account;
        s.idNum = str(r.at(5)).trimmed();
        s.billed = r.at(6);
        s.patientName = r.at(7);
        s.patientType = r.at(8);
        s.dcrDate = r.at(9);
        out.push_back(std::move(s));
    }
    return out;
}

// What the payer a statement billed owes on its visit (payerShares), with
// BEFORE only the lines posted before it; nothing when it is no payer.
std::optional<PayerShare> billedShare(ProcContext &ctx, const Statement &s, const QString &before = QString())
{
    const Visit visit = findVisit(ctx, s.idNum);
    const QList<PayerShare> shares = payersOf(ctx, visit, before, s.payer);
    if (shares.isEmpty())
        return std::nullopt;
    return shares.front();
}

// sp_Zeva_RepTransmittalAging '<start>', '<end>', <cut-off 0|1>
// The receivable visits on a statement sent in the period, not cancelled,
// once per payer billed, from the newest such statement up to the end of
// the period: what that payer owes (with the cut-off only the lines posted
// up to the end of the period) and the whole days from the statement to
// the period's end. Payers who owe nothing are left out. By company,
// account, patient and visit.
void repTransmittalAging(ProcContext &ctx, const QVariantList &args)
{
    const QDate start = store::requiredDay(ctx, args, 0, QStringLiteral("start date"));
    const QDate end = store::requiredDay(ctx, args, 1, QStringLiteral("end date"));
    const bool cutOff = flag(ctx, args, 2, QStringLiteral("cut-off")) == 1;
    ResultSet out;
    out.columns = {QStringLiteral("IDNum"),       QStringLiteral("InvoiceNumber"), QStringLiteral("InvoiceDate"),
                   QStringLiteral("AccountNum"),  QStringLiteral("Company"),       QStringLiteral("PatientType"),
                   QStringLiteral("DcrDate"),     QStringLiteral("PatientName"),   QStringLiteral("Days"),
                   QStringLiteral("Balance")};
    struct Row {
        QString company, account, name, idNum;
        QVariantList values;
    };
    std::vector<Row> rows;
    for (const Statement &s : statementsSent(ctx, start, end, true, false)) {
        const auto share = billedShare(ctx, s, cutOff ? reportdays::dayAfter(end) : QString());
        if (!share || share->balance() == 0)
            continue;
        const qint64 days = reportdays::dayOf(s.date).daysTo(end);
        rows.push_back({s.company.toUpper(), s.account, str(s.patientName).toUpper(), s.idNum,
                        {s.idNum, s.invoice, s.date, s.account, s.company.isEmpty() ? QVariant() : QVariant(s.company),
                         s.patientType, s.dcrDate, s.patientName, days, moneyValue(share->balance())}});
    }
    std::sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) {
        return std::tie(x.company, x.account, x.name, x.idNum) < std::tie(y.company, y.account, y.name, y.idNum);
    });
    for (Row &r : rows)
        out.rows.push_back(std::move(r.values));
    ctx.addResult(std::move(out));
}

// sp_Zeva_RepTransmittedBalances '<start>', '<end>', '<account>'
// The HMO ledger: each visit on a statement sent in the period, not
// cancelled, to an HMO account (type 'H'; the one account when given), with
// what the statement billed and, of the payer it billed, its part of the
// charges and what it owes now (every line). Payers who owe nothing are
// left out. By company, account, statement date and number, visit.
void repTransmittedBalances(ProcContext &ctx, const QVariantList &args)
{
    const QDate start = store::requiredDay(ctx, args, 0, QStringLiteral("start date"));
    const QDate end = store::requiredDay(ctx, args, 1, QStringLiteral("end date"));
    ResultSet out;
    out.columns = {QStringLiteral("InvoiceNumber"), QStringLiteral("InvoiceDate"), QStringLiteral("AccountNum"),
                   QStringLiteral("Company"),       QStringLiteral("IDNum"),       QStringLiteral("Billed"),
                   QStringLiteral("PatientName"),   QStringLiteral("Charges"),     QStringLiteral("Balance")};
    struct Row {
        QString company, account, date, invoice, idNum;
        QVariantList values;
    };
    std::vector<Row> rows;
    for (const Statement &s : statementsSent(ctx, start, end, false, true, trimmed(args, 2))) {
        const auto share = billedShare(ctx, s);
        if (!share || share->balance() == 0)
            continue;
        rows.push_back({s.company.toUpper(), s.account, str(s.date), s.invoice, s.idNum,
                        {s.invoice, s.date, s.account, s.company, s.idNum, s.billed, s.patientName,
                         moneyValue(share->billedHosp + share->billedFee), moneyValue(share->balance())}});
    }
    std::sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) {
        return std::tie(x.company, x.account, x.date, x.invoice, x.idNum)
            < std::tie(y.company, y.account, y.date, y.invoice, y.idNum);
    });
    for (Row &r : rows)
        out.rows.push_back(std::move(r.values));
    ctx.addResult(std::move(out));
}

} // namespace

void registerUnpaidInvoiceProcs()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_ZEVA_RepUnpaidBillsInvoice"), 2, 2,
                      repUnpaidBillsInvoice, ProcAccess::ReadOnly);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Zeva_RepTransmittalAging"), 3, 3,
                      repTransmittalAging, ProcAccess::ReadOnly);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Zeva_RepTransmittedBalances"), 3, 3,
                      repTransmittedBalances, ProcAccess::ReadOnly);
}

} // namespace srv
