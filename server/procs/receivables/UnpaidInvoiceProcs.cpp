#include "server/procs/receivables/UnpaidInvoiceProcs.h"

#include "server/procs/ledger/PayerShares.h"
#include "server/procs/shell/ShellArgs.h"
#include "server/procs/shell/ShellStore.h"

#include <algorithm>

namespace srv {

using namespace shell;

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
                    .arg(shell::visitTable(visit.inPatient), fullNameSql(u"n")),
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

} // namespace

void registerUnpaidInvoiceProcs()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_ZEVA_RepUnpaidBillsInvoice"), 2, 2,
                      repUnpaidBillsInvoice, ProcAccess::ReadOnly);
}

} // namespace srv
