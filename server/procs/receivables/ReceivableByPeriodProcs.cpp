// The rows of the receivable reports over a date range: the receivable
// visits discharged in it with their figures, the payments posted in it, and
// the accounts' ledgers with the balance brought forward. Every figure is a
// sum of ledger lines; with the collectible of a month and what was paid on
// it, and the collectors' schedule. All only read.

#include "server/procs/store/PayerShares.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace srv {

using namespace store;
using namespace reportdays;

namespace {

const QString kName = fullNameSql(u"m");

// Which payer accounts a report covers: SELECTOR "PERSONAL" (or KIND 1) the
// self-pay accounts; another selector the companies of one business class
// (KIND 3) or that one account; no selector every company (KIND 2) or every
// account. COLUMN is the account the condition tests.
void accountScope(const QString &column, const QString &selector, int kind, QString &sql, QVariantList &params)
{
    if (kind == 1 || selector.compare(QLatin1String("PERSONAL"), Qt::CaseInsensitive) == 0) {
        sql += QStringLiteral(" AND %1 = ?").arg(column);
        params << QStringLiteral("PERSONAL");
    } else if (!selector.isEmpty() && kind == 3) {
        sql += QStringLiteral(" AND %1 IN (SELECT k.AccountNum FROM Build_File__tbCoCompany k WHERE k.Class = ?)").arg(column);
        params << selector;
    } else if (!selector.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(column);
        params << selector;
    } else if (kind == 2) {
        sql += QStringLiteral(" AND %1 <> ?").arg(column);
        params << QStringLiteral("PERSONAL");
    }
}

QString sortKey(std::initializer_list<QString> parts)
{
    QString k;
    for (const QString &p : parts)
        k += p.toUpper() + QChar(1);
    return k;
}

void addSorted(ProcContext &ctx, const QStringList &columns, std::vector<std::pair<QString, QVariantList>> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    ResultSet out;
    out.columns = columns;
    out.rows.reserve(rows.size());
    for (auto &r : rows)
        out.rows.push_back(std::move(r.second));
    ctx.addResult(std::move(out));
}

// Billing..sp_Zeva_RepReceivablesByPeriod '<start>', '<end>', '<selector>', <kind 1|2|3>, '<filter>'[, '<I|O|A>'[, <to this day 0|1>]]:
// one row per receivable visit discharged in the period, its figures from
// the lines posted up to the end of the period (with the last flag, every
// line posted to this day). Filter 'A' the visits still
// owing, 'H' those of HMO accounts still owing, 'U' company visits still
// owing that no statement (not cancelled) lists yet, 'C' every visit. A
// visit with a stored split is one row per payer in the scope, with the
// payer's share and how it comes about (payerShares); FirstPayer is 1 on
// the primary's row and on a visit's only row, so a count of visits counts
// a split visit once.
void repReceivables(ProcContext &ctx, const QVariantList &args)
{
    const QDate start = requiredDay(ctx, args, 0, QStringLiteral("beginning date"));
    const QDate end = requiredDay(ctx, args, 1, QStringLiteral("ending date"));
    const QString selector = trimmed(args, 2);
    const int kind = int(parseInteger(args.value(3)).value_or(3));
    const QString filter = trimmed(args, 4).toUpper();
    if (filter != QLatin1String("A") && filter != QLatin1String("H") && filter != QLatin1String("U")
        && filter != QLatin1String("C"))
        fail(ctx, QStringLiteral("filter '%1' is not A, H, U or C").arg(filter));
    const QString type = trimmed(args, 5).isEmpty() ? QStringLiteral("A") : trimmed(args, 5).toUpper();
    const bool toThisDay = args.size() > 6 && flag(ctx, args, 6, QStringLiteral("to-this-day flag")) == 1;
    const QString before = toThisDay ? noEnd() : dayAfter(end);

    std::vector<std::pair<QString, QVariantList>> rows;
    // The account types of the split visits' payers, read once an account.
    QHash<QString, QString> accountTypes;
    const auto accountTypeOf = [&](const QString &account) {
        const auto it = accountTypes.constFind(account);
        if (it != accountTypes.constEnd())
            return *it;
        const QString t = str(scalar(ctx, QStringLiteral("SELECT AccountType FROM Build_File__tbCoCompany WHERE AccountNum = ?"),
                                     {account}));
        accountTypes.insert(account, t);
        return t;
    };
    for (const bool inPatient : {true, false}) {
        if ((type == QLatin1String("I") && !inPatient) || (type == QLatin1String("O") && inPatient))
            continue;
        QString sql = QStringLiteral(
            "SELECT p.IDNum, p.HospNum, %2 AS PatientName, p.AccountNum, c.Company, c.Class, c.AccountType, "
            "p.AdmDate, p.dcrdate, "
            "coalesce(sum(CASE WHEN l.LGRP IN ('H', 'I') THEN l.NetAmount ELSE 0 END), 0) AS HospitalBill, "
            "coalesce(sum(CASE WHEN l.LGRP = 'F' THEN l.NetAmount ELSE 0 END), 0) AS ProfFee, "
            "coalesce(-sum(CASE WHEN l.LGRP = 'M' THEN l.NetAmount ELSE 0 END), 0) AS Medicare, "
            "coalesce(-sum(CASE WHEN l.LGRP NOT IN ('H', 'I', 'F', 'M') THEN l.NetAmount ELSE 0 END), 0) AS Payments, "
            "coalesce(sum(l.NetAmount), 0) AS Balance, "
            "coalesce(sum(CASE WHEN l.BillPart = 'H' THEN l.NetAmount ELSE 0 END), 0) AS HospitalBalance "
            "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
            "LEFT JOIN {lines} l ON l.IDNum = p.IDNum AND l.TransDate < ? "
            "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
            "WHERE p.dcrdate >= ? AND p.dcrdate < ?")
                          .arg(visitTable(inPatient), kName);
        QVariantList params{before, dayStart(start), dayAfter(end)};
        sql += QStringLiteral(" AND ") + splitVisitSql(u"p", true);
        accountScope(QStringLiteral("p.AccountNum"), selector, kind, sql, params);
        if (filter == QLatin1String("H")) {
            sql += QStringLiteral(" AND c.AccountType = ?");
            params << QStringLiteral("H");
        } else if (filter == QLatin1String("U")) {
            sql += QStringLiteral(" AND p.AccountNum <> ? AND NOT EXISTS (SELECT 1 FROM Billing__tbZevaInvoiceDetail d "
                                  "JOIN Billing__tbZevaInvoiceMaster i ON i.InvoiceNumber = d.InvoiceNumber "
                                  "WHERE d.IDNum = p.IDNum AND coalesce(i.Status, '') <> 'C')");
            params << QStringLiteral("PERSONAL");
        }
        sql += QStringLiteral(" GROUP BY p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, p.AccountNum, "
                              "c.Company, c.Class, c.AccountType, p.AdmDate, p.dcrdate");
        const ResultSet r = readVisitSums(ctx, inPatient, {sql, params, {0}, {9, 10, 11, 12, 13, 14}});
        for (const auto &v : r.rows) {
            const Money balance = moneyFromColumn(v.at(13));
            if (filter != QLatin1String("C") && balance == 0)
                continue;
            const Money hospitalBalance = moneyFromColumn(v.at(14));
            const QString company = str(v.at(4)).isEmpty() ? str(v.at(3)) : str(v.at(4));
            QVariantList row{str(v.at(0)), str(v.at(1)), str(v.at(2)), inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                             str(v.at(3)), company, str(v.at(5)), str(v.at(6)), v.at(7), v.at(8)};
            for (int i = 9; i <= 13; ++i)
                row << moneyValue(moneyFromColumn(v.at(i)));
            row << moneyValue(hospitalBalance) << moneyValue(balance - hospitalBalance) << 1;
            rows.emplace_back(sortKey({company, str(v.at(3)), str(v.at(2)), str(v.at(0))}), std::move(row));
        }
        // The split visits of the period: once per payer in the scope, with
        // the payer's share of the lines up to the end of the period.
        const ResultSet split = ctx.query(
            QStringLiteral("SELECT p.IDNum, p.HospNum, %2 AS PatientName, p.AccountNum, p.AdmDate, p.dcrdate "
                           "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                           "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
                           "WHERE p.dcrdate >= ? AND p.dcrdate < ? AND %3")
                .arg(visitTable(inPatient), kName, splitVisitSql(u"p")),
            {dayStart(start), dayAfter(end)});
        const bool personal = kind == 1 || selector.compare(QLatin1String("PERSONAL"), Qt::CaseInsensitive) == 0;
        for (const auto &v : split.rows) {
            const store::Visit visit = listedVisit(v.at(0), inPatient, v.at(1), v.at(3));
            const QList<PayerShare> payers =
                personal ? payersOf(ctx, visit, before, QStringLiteral("PERSONAL"))
                         : payersOf(ctx, visit, before, kind == 3 ? QString() : selector,
                                    kind == 3 ? selector : QString());
            for (const PayerShare &s : payers) {
                const QString account = s.account.trimmed();
                const bool isPersonal = account.compare(QLatin1String("PERSONAL"), Qt::CaseInsensitive) == 0;
                if (!personal && selector.isEmpty() && kind == 2 && isPersonal)
                    continue;
                if (filter != QLatin1String("C") && s.balance() == 0)
                    continue;
                const QString accountType = accountTypeOf(account);
                if (filter == QLatin1String("H") && accountType != QLatin1String("H"))
                    continue;
                if (filter == QLatin1String("U")
                    && (isPersonal || !newestOpenStatement(ctx, visit.idNum, account).number.isNull()))
                    continue;
                const QString company = s.company.isEmpty() ? account : s.company;
                QVariantList row{visit.idNum, str(v.at(1)), str(v.at(2)),
                                 inPatient ? QStringLiteral("I") : QStringLiteral("O"), account, company,
                                 s.businessClass, accountType, v.at(4), v.at(5),
                                 moneyValue(s.billedHosp), moneyValue(s.billedFee), moneyValue(s.medicare),
                                 moneyValue(s.payments), moneyValue(s.balance()), moneyValue(s.hosp),
                                 moneyValue(s.fee), s.primary ? 1 : 0};
                rows.emplace_back(sortKey({company, account, str(v.at(2)), visit.idNum}), std::move(row));
            }
        }
    }
    addSorted(ctx,
              {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
               QStringLiteral("PatientType"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
               QStringLiteral("Class"), QStringLiteral("AccountType"), QStringLiteral("AdmDate"),
               QStringLiteral("DcrDate"), QStringLiteral("HospitalBill"), QStringLiteral("ProfFee"),
               QStringLiteral("Medicare"), QStringLiteral("Payments"), QStringLiteral("Balance"),
               QStringLiteral("HospitalBalance"), QStringLiteral("FeeBalance"), QStringLiteral("FirstPayer")},
              rows);
}

// Billing..sp_Zeva_RepPaymentsByPeriod '<start>', '<end>', '<selector>', '<kind>'[, <hospital only 0|1>]:
// the payment lines (ledger group 'S') posted in the period, by paying
// account (the line's, else its visit's). Kind 'C' payments of companies,
// 'A' every payment on a receivable account, 'F' payments of doctors' fees.
// With the flag only the hospital-bill part counts.
void repPayments(ProcContext &ctx, const QVariantList &args)
{
    const QDate start = requiredDay(ctx, args, 0, QStringLiteral("beginning date"));
    const QDate end = requiredDay(ctx, args, 1, QStringLiteral("ending date"));
    const QString selector = trimmed(args, 2);
    const QString kind = trimmed(args, 3).toUpper();
    if (kind != QLatin1String("C") && kind != QLatin1String("A") && kind != QLatin1String("F"))
        fail(ctx, QStringLiteral("kind '%1' is not C, A or F").arg(kind));
    const bool hospitalOnly = args.size() > 4 && flag(ctx, args, 4, QStringLiteral("hospital-bill flag")) == 1;
    const bool fees = kind == QLatin1String("F");

    std::vector<std::pair<QString, QVariantList>> rows;
    for (const bool inPatient : {true, false}) {
        const QString payer = QStringLiteral("CASE WHEN coalesce(l.AccountNum, '') = '' THEN p.AccountNum ELSE l.AccountNum END");
        QString sql = QStringLiteral(
            "SELECT l.TransDate, l.RefNum, l.IDNum, l.HospNum, %3 AS PatientName, %4 AS Payer, c.Company, "
            "l.RevenueID, l.ItemID, CASE WHEN d.DoctorID IS NULL THEN l.Description ELSE %5 END AS DoctorName, "
            "l.BillPart, l.NetAmount, l.LineID "
            "FROM %2 l JOIN %1 p ON p.IDNum = l.IDNum "
            "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = %4 "
            "LEFT JOIN Build_File__tbCoDoctor d ON d.DoctorID = l.ItemID AND l.BillPart = 'P' "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
            "WHERE l.TransDate >= ? AND l.TransDate < ? AND l.LGRP = 'S'")
                          .arg(visitTable(inPatient), periodLineTable(ctx, inPatient, dayStart(start)), kName, payer,
                               lastFirstSql(u"d"));
        QVariantList params{dayStart(start), dayAfter(end)};
        accountScope(payer, selector, kind == QLatin1String("C") ? 2 : 0, sql, params);
        if (kind == QLatin1String("A"))
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM Billing__tbZevaMaster z WHERE z.IDNum = l.IDNum)");
        if (fees)
            sql += QStringLiteral(" AND l.BillPart = 'P'");
        else if (hospitalOnly)
            sql += QStringLiteral(" AND l.BillPart = 'H'");
        const ResultSet r = ctx.query(sql, params);
        for (const auto &v : r.rows) {
            const bool fee = str(v.at(10)) == QLatin1String("P");
            const Money paid = Money() - moneyFromColumn(v.at(11));
            const QString account = str(v.at(5));
            const QString company = str(v.at(6)).isEmpty() ? account : str(v.at(6));
            const QString doctor = fee ? str(v.at(8)) : QString();
            const QString doctorName = fee ? str(v.at(9)) : QString();
            QVariantList row{v.at(0), str(v.at(1)), str(v.at(2)), str(v.at(3)), str(v.at(4)),
                             inPatient ? QStringLiteral("I") : QStringLiteral("O"), account, company, str(v.at(7)),
                             doctor, doctorName, moneyValue(fee ? Money() : paid), moneyValue(fee ? paid : Money()),
                             moneyValue(paid)};
            const QString when = str(v.at(0)) + QChar(1) + QStringLiteral("%1").arg(v.at(12).toLongLong(), 12, 10, QLatin1Char('0'));
            rows.emplace_back(fees ? sortKey({doctorName, doctor, when}) : sortKey({company, account, when}), std::move(row));
        }
    }
    addSorted(ctx,
              {QStringLiteral("TransDate"), QStringLiteral("RefNum"), QStringLiteral("IDNum"), QStringLiteral("HospNum"),
               QStringLiteral("PatientName"), QStringLiteral("PatientType"), QStringLiteral("AccountNum"),
               QStringLiteral("Company"), QStringLiteral("RevenueID"), QStringLiteral("DoctorID"),
               QStringLiteral("DoctorName"), QStringLiteral("HospitalPaid"), QStringLiteral("FeePaid"),
               QStringLiteral("Amount")},
              rows);
}

struct LedgerArgs {
    QDate start;
    QDate end;
    QString account;
    QString businessClass;
    bool byDate = false;
};

LedgerArgs readLedgerArgs(ProcContext &ctx, const QVariantList &args)
{
    LedgerArgs a;
    a.start = requiredDay(ctx, args, 0, QStringLiteral("beginning date"));
    a.end = requiredDay(ctx, args, 1, QStringLiteral("ending date"));
    a.account = trimmed(args, 2);
    a.businessClass = trimmed(args, 3);
    a.byDate = trimmed(args, 4).toUpper() == QLatin1String("T");
    return a;
}

struct LedgerVisit {
    QVariantList head; // IDNum, HospNum, PatientName, PatientType, AccountNum, Company, AdmDate, DcrDate
    Money opening;
};

using LedgerRows = std::vector<std::pair<QString, QVariantList>>;

// One row of a visit's ledger (kind 0 the figure brought forward, 1 a line)
// with its key in the asked order.
void putLedgerRow(LedgerRows &rows, bool byDate, const LedgerVisit &visit, int rowKind, const QVariant &when,
                  const QString &ref, const QString &revenue, const QString &description, Money net, qint64 lineId)
{
    QVariantList row = visit.head;
    row << rowKind << when << ref << revenue << description << moneyValue(net > 0 ? net : Money())
        << moneyValue(net < 0 ? Money() - net : Money()) << moneyValue(net);
    const QString order = QStringLiteral("%1").arg(rowKind) + QChar(1) + str(when) + QChar(1)
        + QStringLiteral("%1").arg(lineId, 12, 10, QLatin1Char('0'));
    const QString key = byDate ? sortKey({visit.head.at(5).toString(), visit.head.at(4).toString(), order})
                               : sortKey({visit.head.at(5).toString(), visit.head.at(4).toString(),
                                          visit.head.at(2).toString(), visit.head.at(0).toString(), order});
    rows.emplace_back(key, std::move(row));
}

// The visits of one type and the condition for those in the asked scope.
struct LedgerScope {
    QString from;
    QString sql;
    QVariantList params;
};

LedgerScope ledgerScope(const LedgerArgs &a, bool inPatient)
{
    LedgerScope s;
    if (!a.businessClass.isEmpty())
        accountScope(QStringLiteral("p.AccountNum"), a.businessClass, 3, s.sql, s.params);
    else
        accountScope(QStringLiteral("p.AccountNum"), a.account, 0, s.sql, s.params);
    s.sql += QStringLiteral(" AND ") + splitVisitSql(u"p", true);
    s.from = QStringLiteral("FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                            "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
                            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum ")
                 .arg(visitTable(inPatient));
    return s;
}

// The visits without a stored split in the scope that bring something into
// the period or have lines in it; the lines the transfer of old
// transactions, purging or a closing transfer moved are still their
// visit's, so the archive is read with the live table, each through its
// visit index.
std::map<QString, LedgerVisit> readLedgerVisits(ProcContext &ctx, const LedgerArgs &a, const LedgerScope &scope,
                                                bool inPatient)
{
    const LineQuery opening = sumAcrossArchiveQuery(lineKind(inPatient), QStringLiteral("l.NetAmount"),
                                                    QStringLiteral("l.IDNum = p.IDNum AND l.TransDate < ?"),
                                                    {dayStart(a.start)});
    const LineQuery inPeriod = acrossArchive(
        QStringLiteral("SELECT 1 AS v FROM %1 l WHERE l.IDNum = p.IDNum AND l.TransDate >= ? AND l.TransDate < ?"),
        lineKind(inPatient), {dayStart(a.start), dayAfter(a.end)});
    QVariantList params = opening.params + inPeriod.params;
    params += scope.params;
    const ResultSet visits = ctx.query(
        QStringLiteral("SELECT p.IDNum, p.HospNum, %1 AS PatientName, p.AccountNum, c.Company, p.AdmDate, p.dcrdate, "
                       "%3 AS Opening, CASE WHEN EXISTS (%4) THEN 1 ELSE 0 END AS PeriodLines "
                       "%2 WHERE 1 = 1%5")
            .arg(kName, scope.from, opening.sql, inPeriod.sql, scope.sql),
        params);
    std::map<QString, LedgerVisit> byVisit;
    for (const auto &v : visits.rows) {
        const Money opening = moneyFromColumn(v.at(7));
        if (opening == 0 && v.at(8).toLongLong() == 0)
            continue;
        const QString company = str(v.at(4)).isEmpty() ? str(v.at(3)) : str(v.at(4));
        byVisit[str(v.at(0))] = LedgerVisit{{str(v.at(0)), str(v.at(1)), str(v.at(2)),
                                             inPatient ? QStringLiteral("I") : QStringLiteral("O"), str(v.at(3)),
                                             company, v.at(5), v.at(6)},
                                            opening};
    }
    return byVisit;
}

// The ledgers of the visits without a stored split: the figure brought
// forward, then the period's lines.
void addPlainLedgers(ProcContext &ctx, const LedgerArgs &a, const LedgerScope &scope, bool inPatient, LedgerRows &rows)
{
    const std::map<QString, LedgerVisit> byVisit = readLedgerVisits(ctx, a, scope, inPatient);
    const LineQuery lines = acrossArchive(
        QStringLiteral("SELECT l.IDNum, l.TransDate, l.RefNum, l.RevenueID, l.Description, l.NetAmount, l.LineID "
                       "FROM %1 l JOIN %2 p ON p.IDNum = l.IDNum WHERE l.TransDate >= ? AND l.TransDate < ?%3")
            .arg(QStringLiteral("%1"), visitTable(inPatient), scope.sql),
        lineKind(inPatient), QVariantList{dayStart(a.start), dayAfter(a.end)} + scope.params);
    const ResultSet periodLines = byVisit.empty() ? ResultSet() : ctx.query(lines.sql, lines.params);
    for (const auto &[id, visit] : byVisit)
        if (visit.opening != 0)
            putLedgerRow(rows, a.byDate, visit, 0, dayStart(a.start), QString(), QString(),
                         QStringLiteral("BALANCE FORWARD"), visit.opening, 0);
    for (const auto &v : periodLines.rows) {
        const auto it = byVisit.find(str(v.at(0)));
        if (it != byVisit.end())
            putLedgerRow(rows, a.byDate, it->second, 1, v.at(1), str(v.at(2)), str(v.at(3)), str(v.at(4)),
                         moneyFromColumn(v.at(5)), v.at(6).toLongLong());
    }
}

// The split visits (few): a ledger per payer in the scope.
void addSplitLedgers(ProcContext &ctx, const LedgerArgs &a, const LedgerScope &scope, bool inPatient, LedgerRows &rows)
{
    const LineQuery earlier = acrossArchive(
        QStringLiteral("SELECT 1 AS v FROM %1 l WHERE l.IDNum = p.IDNum AND l.TransDate < ?"), lineKind(inPatient),
        {dayStart(a.start)});
    const ResultSet split = ctx.query(QStringLiteral("SELECT p.IDNum, p.HospNum, %1 AS PatientName, p.AccountNum, "
                                                     "p.AdmDate, p.dcrdate, "
                                                     "CASE WHEN EXISTS (%3) THEN 1 ELSE 0 END AS Earlier "
                                                     "%2 WHERE %4")
                                          .arg(kName, scope.from, earlier.sql, splitVisitSql(u"p")),
                                      earlier.params);
    // Only a payer in the scope gets a ledger.
    const auto inScope = [&](const PayerShare &s) {
        return !a.businessClass.isEmpty()
            ? s.businessClass.compare(a.businessClass, Qt::CaseInsensitive) == 0
            : a.account.isEmpty() || s.account.trimmed().compare(a.account, Qt::CaseInsensitive) == 0;
    };
    // Their lines of the period, read once all are known to be wanted.
    std::optional<QHash<QString, QList<QVariantList>>> splitLines;
    for (const auto &v : split.rows) {
        const store::Visit visit = listedVisit(v.at(0), inPatient, v.at(1), v.at(3));
        const QList<PayerShare> opening = payerShares(ctx, visit, dayStart(a.start));
        if (std::none_of(opening.begin(), opening.end(), inScope))
            continue;
        if (!splitLines)
            splitLines = splitVisitLines(ctx, inPatient,
                                         QStringLiteral("l.TransDate, l.RefNum, l.RevenueID, l.Description, "
                                                        "l.NetAmount, l.LineID, l.LGRP, coalesce(l.AccountNum, '') AS Payer"),
                                         QStringLiteral("l.TransDate >= ? AND l.TransDate < ?"),
                                         {dayStart(a.start), dayAfter(a.end)});
        const QList<QVariantList> own = splitLines->value(visit.idNum);
        const bool hasEarlier = v.at(6).toLongLong() > 0;
        for (const PayerShare &s : opening) {
            const QString payer = s.account.trimmed();
            if (!inScope(s))
                continue;
            const QString company = s.company.isEmpty() ? payer : s.company;
            const LedgerVisit ledger{{visit.idNum, str(v.at(1)), str(v.at(2)),
                                      inPatient ? QStringLiteral("I") : QStringLiteral("O"), payer, company, v.at(4),
                                      v.at(5)},
                                     s.balance()};
            if (s.balance() != 0)
                putLedgerRow(rows, a.byDate, ledger, 0, dayStart(a.start), QString(), QString(),
                             hasEarlier ? QStringLiteral("BALANCE FORWARD") : QStringLiteral("SHARE OF BILL"),
                             s.balance(), 0);
            for (const auto &l : own) {
                if (linePayer(opening, str(l.at(6)), str(l.at(7))).compare(payer, Qt::CaseInsensitive) != 0)
                    continue;
                putLedgerRow(rows, a.byDate, ledger, 1, l.at(0), str(l.at(1)), str(l.at(2)), str(l.at(3)),
                             moneyFromColumn(l.at(4)), l.at(5).toLongLong());
            }
        }
    }
}

// Billing..sp_Zeva_RepAccountLedger '<start>', '<end>', '<account>', '<class>'[, '<A|T>']:
// the ledger of the receivable visits of one account, of the companies of
// one business class, or of every account: per visit a "BALANCE FORWARD"
// row with what its lines before the period add up to (when not nothing),
// then each line of the period. Visits with neither are left out. Order 'A' by account and
// admission, 'T' by account and transaction date. A visit with a stored
// split has a ledger per payer in the scope (payerShares): its figure
// brought forward is the payer's share at the start (on a visit with no
// line before the period, "SHARE OF BILL": the stored shares moved from
// the primary to the secondaries), a credit posted under a secondary's
// account is that payer's line and every other line the primary's, so each
// payer's ledger ends at its share at the end of the period.
void repAccountLedger(ProcContext &ctx, const QVariantList &args)
{
    const LedgerArgs a = readLedgerArgs(ctx, args);
    LedgerRows rows;
    for (const bool inPatient : {true, false}) {
        const LedgerScope scope = ledgerScope(a, inPatient);
        addPlainLedgers(ctx, a, scope, inPatient, rows);
        addSplitLedgers(ctx, a, scope, inPatient, rows);
    }
    addSorted(ctx,
              {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
               QStringLiteral("PatientType"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
               QStringLiteral("AdmDate"), QStringLiteral("DcrDate"), QStringLiteral("RowKind"),
               QStringLiteral("TransDate"), QStringLiteral("RefNum"), QStringLiteral("RevenueID"),
               QStringLiteral("Description"), QStringLiteral("Debit"), QStringLiteral("Credit"),
               QStringLiteral("Net")},
              rows);
}

// Billing..sp_Zeva_RepPerformanceCollection '<start>', '<end>': what the
// receivable visits discharged before the start owed at its first midnight
// (Collectible) and the payments ('S' lines) posted on them from then to the
// end of the end day (PaidNet, as posted: negative), per account. A visit
// with a stored split is a row per payer (with its IDNum): its share at the
// start and the payments that are its lines (linePayer).
void repPerformanceCollection(ProcContext &ctx, const QVariantList &args)
{
    const QDate start = requiredDay(ctx, args, 0, QStringLiteral("beginning date"));
    const QDate end = requiredDay(ctx, args, 1, QStringLiteral("ending date"));
    ResultSet out;
    out.columns = {QStringLiteral("IDNum"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                   QStringLiteral("Collectible"), QStringLiteral("PaidNet")};
    for (const bool inPatient : {true, false}) {
        // Each line table (the live one and its archive, which keeps the
        // lines of settled visits moved out of it) totalled per account, then
        // the two together.
        const LineQuery perTable = acrossArchive(
            QStringLiteral("SELECT p.AccountNum AS AccountNum, c.Company AS Company, "
                           "sum(CASE WHEN l.TransDate < ? THEN l.NetAmount ELSE 0 END) AS Collectible, "
                           "sum(CASE WHEN l.TransDate >= ? AND l.LGRP = 'S' THEN l.NetAmount ELSE 0 END) AS PaidNet "
                           "FROM %2 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                           "JOIN %1 l ON l.IDNum = p.IDNum AND l.TransDate < ? "
                           "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
                           "WHERE p.dcrdate < ? AND %3 GROUP BY p.AccountNum, c.Company")
                .arg(QStringLiteral("%1"), visitTable(inPatient), splitVisitSql(u"p", true)),
            lineKind(inPatient), {dayStart(start), dayStart(start), dayAfter(end), dayStart(start)});
        const ResultSet whole = ctx.query(
            QStringLiteral("SELECT t.AccountNum, t.Company, sum(t.Collectible), sum(t.PaidNet) FROM (%1) t "
                           "GROUP BY t.AccountNum, t.Company ORDER BY t.AccountNum, t.Company")
                .arg(perTable.sql),
            perTable.params);
        for (const auto &v : whole.rows)
            out.rows.push_back({QVariant(), str(v.at(0)), v.at(1), moneyValue(moneyFromColumn(v.at(2))),
                                moneyValue(moneyFromColumn(v.at(3)))});
        const ResultSet split = ctx.query(
            QStringLiteral("SELECT p.IDNum, p.HospNum, p.AccountNum FROM %1 p "
                           "JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum WHERE p.dcrdate < ? AND %2")
                .arg(visitTable(inPatient), splitVisitSql(u"p")),
            {dayStart(start)});
        // The payments of the period on the split visits, in one query.
        const QHash<QString, QList<QVariantList>> payments =
            split.rows.empty() ? QHash<QString, QList<QVariantList>>()
                               : splitVisitLines(ctx, inPatient, QStringLiteral("coalesce(l.AccountNum, '') AS Payer, l.NetAmount"),
                                                 QStringLiteral("l.LGRP = 'S' AND l.TransDate >= ? AND l.TransDate < ?"),
                                                 {dayStart(start), dayAfter(end)});
        for (const auto &v : split.rows) {
            const store::Visit visit = listedVisit(v.at(0), inPatient, v.at(1), v.at(2));
            const QList<PayerShare> payers = payerShares(ctx, visit, dayStart(start));
            QHash<QString, Money> paid;
            for (const auto &l : payments.value(visit.idNum))
                paid[linePayer(payers, QStringLiteral("S"), str(l.at(0))).toUpper()] += moneyFromColumn(l.at(1));
            for (const PayerShare &s : payers)
                out.rows.push_back({visit.idNum, s.account.trimmed(), s.company.isEmpty() ? QVariant() : QVariant(s.company),
                                    moneyValue(s.balance()), moneyValue(paid.value(s.account.trimmed().toUpper()))});
        }
    }
    ctx.addResult(std::move(out));
}

// Billing..sp_Zeva_RepCollectorsSchedule '<start>', '<end>', '<zone>', <balance limit>:
// the collectors' schedule: the receivable visits discharged in the period
// that still owe (more than nothing and at least the limit), with the zone
// stored with the visit (else the patient's town; an empty zone takes every
// zone), the patient's address and the collector of the zone. A visit with
// a stored split is a row per payer that owes, with its share.
void repCollectorsSchedule(ProcContext &ctx, const QVariantList &args)
{
    const QDate start = requiredDay(ctx, args, 0, QStringLiteral("beginning date"));
    const QDate end = requiredDay(ctx, args, 1, QStringLiteral("ending date"));
    const QString zone = trimmed(args, 2);
    const Money limit = money(ctx, args, 3, QStringLiteral("balance limit"));
    std::vector<std::pair<QString, QVariantList>> rows;
    QHash<QString, QVariant> collectors; // zone -> its collector, read once
    // The zone and, for a visit owed whole by its account, what it owes are
    // tested in the query; a split visit's payers are kept by their shares.
    const auto owes = [&](Money balance) { return balance > 0 && balance >= limit; };
    QVariantList params{dayStart(start), dayAfter(end)};
    QString zoneCondition;
    if (!zone.isEmpty()) {
        zoneCondition = QStringLiteral(" AND upper(CASE WHEN coalesce(z.Zone, '') <> '' THEN z.Zone "
                                       "ELSE coalesce(m.Town, '') END) = upper(?)");
        params << zone;
    }
    for (const bool inPatient : {true, false}) {
        const QString head = QStringLiteral(
            "SELECT p.IDNum, p.HospNum, p.AccountNum, c.Company, p.dcrdate, "
            "CASE WHEN coalesce(z.Zone, '') <> '' THEN z.Zone ELSE coalesce(m.Town, '') END AS Zone, "
            "m.LastName, m.FirstName, m.MiddleName, m.Housestreet, m.Barangay, %3 AS Balance "
            "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
            "WHERE p.dcrdate >= ? AND p.dcrdate < ? AND %2%4");
        const auto put = [&](const QVariantList &v, const QString &account, const QVariant &company, Money balance) {
            const QString visitZone = str(v.at(5));
            QVariantList row{str(v.at(0)), str(v.at(1)), account, company, v.at(4), visitZone};
            for (int i = 6; i <= 10; ++i)
                row << v.at(i);
            auto collector = collectors.constFind(visitZone);
            if (collector == collectors.constEnd())
                collector = collectors.insert(
                    visitZone, scalar(ctx, QStringLiteral("SELECT min(CollectorName) FROM Billing__tbCashCollector "
                                                          "WHERE Area = ?"),
                                      {visitZone}));
            row << moneyValue(balance) << *collector;
            rows.emplace_back(sortKey({visitZone, str(v.at(6)), str(v.at(7)), str(v.at(8)), str(v.at(0))}),
                              std::move(row));
        };
        const ResultSet whole = ctx.query(
            QStringLiteral("SELECT * FROM (%1) v WHERE v.Balance > 0 AND v.Balance >= ?")
                .arg(head.arg(visitTable(inPatient), splitVisitSql(u"p", true),
                              sumAcrossArchiveQuery(lineKind(inPatient), QStringLiteral("l.NetAmount"),
                                                    QStringLiteral("l.IDNum = p.IDNum"), {})
                                  .sql,
                              zoneCondition)),
            params + QVariantList{moneyValue(limit)});
        for (const auto &v : whole.rows)
            put(v, str(v.at(2)), v.at(3), moneyFromColumn(v.at(11)));
        const ResultSet split = ctx.query(
            head.arg(visitTable(inPatient), splitVisitSql(u"p"), QStringLiteral("0"), zoneCondition), params);
        for (const auto &v : split.rows)
            for (const PayerShare &s : payerShares(ctx, listedVisit(v.at(0), inPatient, v.at(1), v.at(2))))
                if (owes(s.balance()))
                    put(v, s.account.trimmed(), s.company.isEmpty() ? QVariant() : QVariant(s.company), s.balance());
    }
    addSorted(ctx,
              {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
               QStringLiteral("DcrDate"), QStringLiteral("Zone"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
               QStringLiteral("MiddleName"), QStringLiteral("Housestreet"), QStringLiteral("Barangay"),
               QStringLiteral("Balance"), QStringLiteral("CollectorName")},
              rows);
}

} // namespace

void registerReceivableByPeriodProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_Zeva_RepReceivablesByPeriod"), 5, 7, repReceivables, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_RepPaymentsByPeriod"), 4, 5, repPayments, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_RepAccountLedger"), 4, 5, repAccountLedger, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_RepPerformanceCollection"), 2, 2, repPerformanceCollection,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_RepCollectorsSchedule"), 4, 4, repCollectorsSchedule,
                      ProcAccess::ReadOnly);
}

} // namespace srv
