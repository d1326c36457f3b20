// The bank's remittance data: what each doctor is credited for the posted
// disbursements of a period, one row per doctor and document, in
// tbZevaBankRemittance for the remittance templates to lay out. Amounts are
// sums of the posted detail rows, which are the ledger's fee payments.

#include "server/procs/fees/BankRemittanceProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

struct Kind {
    const char *name;
    const char *patient; // "" any
    const char *type;
};
// The main tab's four patient groups, then the check and card tabs.
constexpr Kind kKinds[] = {{"sp_Report_BankRemittance_Disk", "I", "CC"},
                           {"sp_Report_BankRemittance_Disk_Cash", "C", "CA"},
                           {"sp_Report_BankRemittance_Disk_AR", "A", "AR"},
                           {"sp_Report_BankRemittance_Disk_OP", "O", "CC"},
                           {"sp_Report_BankRemittance_Disk_Check", "", "CH"},
                           {"sp_Report_BankRemittance_Disk_Card", "", "CD"}};

// The record holds 16 characters of account number in ISO-8859-1; the bank
// credits whatever account the field reads, so an account that would be cut
// or garbled refuses the whole file instead.
constexpr int kAccountWidth = 16;

void checkAccount(const ProcContext &ctx, const QString &doctor, const QString &name, const QString &account)
{
    const QString who =
        QStringLiteral("doctor %1%2").arg(doctor, name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name));
    QString problem;
    if (account.isEmpty())
        problem = QStringLiteral("has no bank account number");
    else if (account.size() > kAccountWidth)
        problem = QStringLiteral("has a bank account number of %1 characters (the bank file holds %2): '%3'")
                      .arg(account.size())
                      .arg(kAccountWidth)
                      .arg(account);
    else
        for (const QChar c : account)
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() > 0xFF) {
                problem = QStringLiteral("has a bank account number the bank file cannot hold: '%1'").arg(account);
                break;
            }
    if (!problem.isEmpty())
        fail(ctx, QStringLiteral("%1 %2; correct it in the doctors' file. No remittance data was prepared.")
                       .arg(who, problem));
}

// sp_Report_BankRemittance_Disk[_Cash|_AR|_OP|_Check|_Card] '<from>', '<to>'[, '<user>']:
// replaces the user's remittance rows by the period's posted documents of
// the kind (their To date in the period); other users' rows stay.
void prepare(ProcContext &ctx, const QVariantList &a, const Kind &k)
{
    const QVariant from = date(ctx, a, 0, QStringLiteral("From date"));
    const QVariant to = date(ctx, a, 1, QStringLiteral("To date"));
    if (from.isNull() || to.isNull())
        fail(ctx, QStringLiteral("the period needs both dates"));
    const QString user = trimmed(a, 2);
    const QString patient = QLatin1String(k.patient);
    const ResultSet rs = ctx.query(
        QStringLiteral("SELECT h.DocNumber, d.DoctorID, coalesce(doc.BankAccount, ''), "
                       "CASE WHEN doc.DoctorID IS NULL THEN '' ELSE %1 END, d.NetAmount "
                       "FROM Billing__tbbillPostedDisbHeader h "
                       "JOIN Billing__tbbillPostedDisbDetail d ON d.DocNumber = h.DocNumber "
                       "LEFT JOIN Build_File__tbCoDoctor doc ON doc.DoctorID = d.DoctorID "
                       "WHERE h.ToDate >= ? AND h.ToDate < ? AND h.TypeCode = ? AND (? = '' OR h.PatientCode = ?) "
                       "ORDER BY h.DocNumber, doc.LastName, doc.FirstName, d.DoctorID")
            .arg(lastFirstSql(u"doc")),
        {reportdays::dayStartOf(from), reportdays::dayAfterOf(to),
         QLatin1String(k.type), patient, patient});
    struct Line {
        QString doc, doctor, account, name;
        Money net = 0;
    };
    QList<Line> lines;
    for (const auto &r : rs.rows) {
        const QString doc = str(r.at(0)).trimmed(), doctor = str(r.at(1)).trimmed();
        if (lines.isEmpty() || lines.last().doc != doc || lines.last().doctor != doctor) {
            lines.append({doc, doctor, str(r.at(2)).trimmed(), str(r.at(3)).toUpper()});
        }
        lines.last().net += moneyFromColumn(r.at(4));
    }
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaBankRemittance WHERE UserID = ?"), {user});
    int n = 0;
    for (const Line &l : lines) {
        // The bank credits only what is owed; nothing to credit is no line.
        if (l.net.raw() <= 0)
            continue;
        checkAccount(ctx, l.doctor, l.name, l.account);
        // Whole centavos by the one rounding of amounts, as the reports print them.
        const Money cents = roundMoney(l.net);
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaBankRemittance (UserID, LineNo, DocNumber, DoctorID, "
                                "AccountNum, DoctorName, NetAmount, Centavos) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {user, ++n, l.doc, l.doctor, l.account, l.name, moneyValue(l.net), qint64(cents.raw() / 100)});
    }
}

} // namespace

void registerBankRemittanceProcs()
{
    const QString db = QStringLiteral("Billing");
    for (const Kind &k : kKinds)
        registerProcedure(db, QLatin1String(k.name), 2, 3,
                          [&k](ProcContext &c, const QVariantList &a) { prepare(c, a, k); }, ProcAccess::Writes);
}

} // namespace srv
