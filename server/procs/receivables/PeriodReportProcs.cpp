// The per-patient receivable schedule (a working table for the user) and the
// transfer of settled old transactions into the archive line tables.

#include "server/procs/store/PayerShares.h"
#include "server/procs/rules/AgingBuckets.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/receivables/SettledArchive.h"
#include "server/procs/store/PostingWindow.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <algorithm>
#include <array>
#include <vector>

namespace srv {

using namespace store;
using namespace reportdays;

namespace {

// A row's payer and its figures: hospital bill, fees, Medicare, payments
// and balance.
struct PayerRow {
    QString account, company, klass;
    std::array<Money, 5> figures{};
};

// The payer columns (account, company, class from AT on) and the five
// figures (from FIGURES on) of a visit's row as read.
PayerRow visitRow(const QVariantList &v, int at, int figures)
{
    PayerRow p{str(v.at(at)), str(v.at(at + 1)), str(v.at(at + 2)), {}};
    for (int i = 0; i < 5; ++i)
        p.figures[size_t(i)] = moneyFromColumn(v.at(figures + i));
    return p;
}

// Each payer of a split visit with its share as of BEFORE.
std::vector<PayerRow> payerRows(ProcContext &ctx, const store::Visit &visit, const QString &before)
{
    std::vector<PayerRow> out;
    for (const PayerShare &s : payerShares(ctx, visit, before))
        out.push_back({s.account.trimmed(), s.company, s.businessClass,
                       {s.billedHosp, s.billedFee, s.medicare, s.payments, s.balance()}});
    return out;
}

// Billing..sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current '<start>', '<end>', '<cut-off>', '<Emp>'
// (and ..._CurrentDischarged): replaces the user's rows with one row per
// receivable visit discharged in the period: its figures from the lines
// posted up to the end of the cut-off day, and the balance in the aging
// class of its discharge as of the cut-off. The current schedule lists the
// visits still owing; the discharged one lists every visit of the period,
// settled ones too. A visit with a stored split is one row per payer, with
// the payer's share.
void loadSchedule(ProcContext &ctx, const QVariantList &args, bool everyVisit)
{
    const QDate start = requiredDay(ctx, args, 0, QStringLiteral("start date"));
    const QDate end = requiredDay(ctx, args, 1, QStringLiteral("end date"));
    const QDate cutOff = requiredDay(ctx, args, 2, QStringLiteral("cut-off date"));
    const QString emp = trimmed(args, 3);
    if (emp.isEmpty())
        fail(ctx, QStringLiteral("no user"));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkReceivableSchedule WHERE EmployeeID = ?"), {emp});

    // Rows numbered by visit, on either engine and wherever the lines lie.
    int rowNo = 0;
    const QSet<QString> partitioned = splitVisits(ctx);
    for (const bool inPatient : {true, false}) {
        const QString visits = store::visitTable(inPatient);
        const ResultSet r = readVisitSums(
            ctx, inPatient,
            {QStringLiteral(
                "SELECT p.IDNum, p.HospNum, p.AccountNum, c.Company, c.Class, p.AdmDate, p.dcrdate, "
                "%2 AS PatientName, "
                "coalesce(sum(CASE WHEN l.LGRP IN ('H', 'I') THEN l.NetAmount ELSE 0 END), 0) AS HospitalBill, "
                "coalesce(sum(CASE WHEN l.LGRP = 'F' THEN l.NetAmount ELSE 0 END), 0) AS ProfFee, "
                "coalesce(-sum(CASE WHEN l.LGRP = 'M' THEN l.NetAmount ELSE 0 END), 0) AS Medicare, "
                "coalesce(-sum(CASE WHEN l.LGRP NOT IN ('H', 'I', 'F', 'M') THEN l.NetAmount ELSE 0 END), 0) AS Payments, "
                "coalesce(sum(l.NetAmount), 0) AS Balance "
                "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                "LEFT JOIN {lines} l ON l.IDNum = p.IDNum AND l.TransDate < ? "
                "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
                "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
                "WHERE p.dcrdate >= ? AND p.dcrdate < ? "
                "GROUP BY p.IDNum, p.HospNum, p.AccountNum, c.Company, c.Class, p.AdmDate, p.dcrdate, "
                "m.LastName, m.FirstName, m.MiddleName ORDER BY p.IDNum")
                 .arg(visits, fullNameSql(u"m")),
             {dayAfter(cutOff), dayStart(start), dayAfter(end)},
             {0},
             {8, 9, 10, 11, 12}});
        for (const auto &v : r.rows) {
            // The visit whole under its account, or a split visit once per
            // payer with the payer's share (payerShares).
            std::vector<PayerRow> payers;
            if (partitioned.contains(str(v.at(0)).trimmed()))
                payers = payerRows(ctx, listedVisit(v.at(0), inPatient, v.at(1), v.at(2)), dayAfter(cutOff));
            else
                payers.push_back(visitRow(v, 2, 8));
            for (const PayerRow &payer : payers) {
            const Money balance = payer.figures[4];
            if (!everyVisit && balance == 0)
                continue;
            const auto bucket = aging::bucketOf(dayOf(v.at(6)), cutOff);
            QVariantList values{emp, ++rowNo, dayStart(cutOff), str(v.at(1)), str(v.at(0)), str(v.at(7)), payer.account,
                                payer.company, payer.klass, v.at(5), v.at(6), int(bucket)};
            for (const Money m : payer.figures)
                values << moneyValue(m);
            for (const Money m : aging::spread(balance, bucket))
                values << moneyValue(m);
            ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkReceivableSchedule (EmployeeID, RowNo, ReportDate, "
                                    "HospNum, IDNum, PatientName, AccountNum, Company, Class, AdmDate, DcrDate, Bucket, "
                                    "Amount1, Amount2, Amount3, Amount4, Amount5, Amount6, Amount7, Amount8, Amount9, "
                                    "Amount10) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     values);
            }
        }
    }
}

// The payer accounts other than ACCOUNT that the lines of visit IDNUM
// posted before BOUND name, live and archived.
int otherPayers(ProcContext &ctx, bool inPatient, const QString &idNum, const QString &account, const QString &bound)
{
    const LineQuery lines = linesAcrossArchive(lineKind(inPatient), QStringLiteral("IDNum = ? AND TransDate < ?"),
                                               {idNum, bound}, QStringLiteral("AccountNum"));
    return scalar(ctx,
                  QStringLiteral("SELECT count(DISTINCT l.AccountNum) FROM %1 l "
                                 "WHERE coalesce(l.AccountNum, '') <> '' AND l.AccountNum <> ?")
                      .arg(lines.sql),
                  lines.params + QVariantList{account})
        .toInt();
}

// Billing..sp_Zeva_RepPeriodVisits '<start>', '<end>', '<cut-off 0|1>', '<A|M|X|P>'[, '<minimum>']:
// the receivable visits discharged in the period with their figures from
// the lines (posted up to the end of the period with the cut-off, all of
// them without): 'A' every visit still owing, 'M' those with a Medicare
// deduction, 'X' those whose lines name more than one payer, 'P' the
// personal (self-pay) accounts owing at least the minimum. In 'A' and 'P'
// a visit with a stored split is one row per payer (in 'P' its PERSONAL
// share), with the payer's share. Read-only.
void repPeriodVisits(ProcContext &ctx, const QVariantList &args)
{
    const QDate start = requiredDay(ctx, args, 0, QStringLiteral("start date"));
    const QDate end = requiredDay(ctx, args, 1, QStringLiteral("end date"));
    const bool cutOff = flag(ctx, args, 2, QStringLiteral("with cut-off")) == 1;
    const QString kind = trimmed(args, 3).toUpper();
    if (kind != QLatin1String("A") && kind != QLatin1String("M") && kind != QLatin1String("X") && kind != QLatin1String("P"))
        fail(ctx, QStringLiteral("filter '%1' is not A, M, X or P").arg(kind));
    const Money minimum = money(ctx, args, 4, QStringLiteral("minimum balance"));
    const QString bound = cutOff ? dayAfter(end) : noEnd();

    ResultSet out;
    out.columns = {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
                   QStringLiteral("PatientType"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                   QStringLiteral("Class"), QStringLiteral("AdmDate"), QStringLiteral("DcrDate"),
                   QStringLiteral("HospitalBill"), QStringLiteral("ProfFee"), QStringLiteral("Medicare"),
                   QStringLiteral("Payments"), QStringLiteral("Balance"), QStringLiteral("Payers")};
    std::vector<std::pair<QString, QVariantList>> rows;
    const QSet<QString> partitioned = splitVisits(ctx);
    for (const bool inPatient : {true, false}) {
        const QString visits = store::visitTable(inPatient);
        QString sql = QStringLiteral(
            "SELECT p.IDNum, p.HospNum, "
            "%2 AS PatientName, "
            "p.AccountNum, c.Company, c.Class, p.AdmDate, p.dcrdate, "
            "coalesce(sum(CASE WHEN l.LGRP IN ('H', 'I') THEN l.NetAmount ELSE 0 END), 0) AS HospitalBill, "
            "coalesce(sum(CASE WHEN l.LGRP = 'F' THEN l.NetAmount ELSE 0 END), 0) AS ProfFee, "
            "coalesce(-sum(CASE WHEN l.LGRP = 'M' THEN l.NetAmount ELSE 0 END), 0) AS Medicare, "
            "coalesce(-sum(CASE WHEN l.LGRP NOT IN ('H', 'I', 'F', 'M') THEN l.NetAmount ELSE 0 END), 0) AS Payments, "
            "coalesce(sum(l.NetAmount), 0) AS Balance, "
            "count(DISTINCT CASE WHEN coalesce(l.AccountNum, '') <> '' AND l.AccountNum <> p.AccountNum THEN l.AccountNum END) AS OtherPayers "
            "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
            "LEFT JOIN {lines} l ON l.IDNum = p.IDNum AND l.TransDate < ? "
            "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
            "WHERE p.dcrdate >= ? AND p.dcrdate < ?")
                          .arg(visits, fullNameSql(u"m"));
        QVariantList params{bound, dayStart(start), dayAfter(end)};
        if (kind == QLatin1String("P")) {
            sql += QStringLiteral(" AND (p.AccountNum = ? OR %1)").arg(splitVisitSql(u"p"));
            params << QStringLiteral("PERSONAL");
        }
        sql += QStringLiteral(" GROUP BY p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, p.AccountNum, "
                              "c.Company, c.Class, p.AdmDate, p.dcrdate");
        const VisitSums read{sql, params, {0}, {8, 9, 10, 11, 12}};
        const ArchivedVisitSums archived = archivedVisitSums(ctx, inPatient, read);
        const ProcContext::Query live = liveVisitSums(inPatient, read);
        ResultSet r = ctx.query(live.first, live.second);
        for (auto v : r.rows) {
            int payers = 1 + v.at(13).toInt();
            // The payers of a visit with archived lines are counted over
            // all of its lines (the two halves may name the same payer).
            if (archived.addTo(v))
                payers = 1 + otherPayers(ctx, inPatient, str(v.at(0)), str(v.at(3)), bound);
            // The lists by payer ('A', 'P') show a split visit once per
            // payer with its share; the Medicare and several-payer lists
            // are about the visit and show it whole.
            std::vector<PayerRow> entries;
            if ((kind == QLatin1String("A") || kind == QLatin1String("P")) && partitioned.contains(str(v.at(0)).trimmed())) {
                for (PayerRow &p : payerRows(ctx, listedVisit(v.at(0), inPatient, v.at(1), v.at(3)),
                                             cutOff ? bound : QString()))
                    if (kind == QLatin1String("A") || p.account.compare(QLatin1String("PERSONAL"), Qt::CaseInsensitive) == 0)
                        entries.push_back(std::move(p));
            } else {
                entries.push_back(visitRow(v, 3, 8));
            }
            for (const PayerRow &e : entries) {
                const Money medicare = e.figures[2];
                const Money balance = e.figures[4];
                const bool keep = kind == QLatin1String("M") ? medicare != 0
                                  : kind == QLatin1String("X") ? payers > 1 && balance != 0
                                  : kind == QLatin1String("P") ? balance != 0 && balance >= minimum
                                                               : balance != 0;
                if (!keep)
                    continue;
                QVariantList row{str(v.at(0)), str(v.at(1)), str(v.at(2)),
                                 inPatient ? QStringLiteral("I") : QStringLiteral("O"), e.account, e.company, e.klass,
                                 v.at(6), v.at(7)};
                for (const Money m : e.figures)
                    row << moneyValue(m);
                row << payers;
                rows.emplace_back(e.account.toUpper() + QChar(1) + str(v.at(2)).toUpper() + QChar(1) + str(v.at(0)),
                                  std::move(row));
            }
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    for (auto &r : rows)
        out.rows.push_back(std::move(r.second));
    ctx.addResult(std::move(out));
}

// Billing..sp_ZEVA_TransferTransactions_InPatient '<from>', '<to>'[, <visits>]
// (and _OutPatient): moves every line of the visits settled in the period
// (their lines add up to nothing, none after the period, and the discharge
// or the last line, whichever came later, in it) into the archive table of
// their kind. With <visits>, a piece: at most that many visits, the first
// by discharge (0: none, only counted), and with <after> (the `Next` of the
// piece before) going on past the visits that piece read. Answers one row:
// the visits (`Records`) and lines (`Lines`) moved, or for 0 those that
// would move, and `Next`, empty once every visit was read.
void transferTransactions(ProcContext &ctx, const QVariantList &args, bool inPatient)
{
    const QDate from = requiredDay(ctx, args, 0, QStringLiteral("start date"));
    const QDate to = requiredDay(ctx, args, 1, QStringLiteral("end date"));
    // Only the end is a posting date: a start far back (01/01/2000, say)
    // just takes in every settled visit up to the end.
    requirePostingDate(ctx, to, QStringLiteral("end date"));
    const qint64 limit = pieceLimit(ctx, args, 2);
    const QString after = pieceAfter(ctx, args, 3);
    const ArchivedVisits moved = archiveSettledVisits(ctx, inPatient, from, to, false, limit, after);
    ctx.addResult(oneRow({QStringLiteral("Records"), QStringLiteral("Lines"), QStringLiteral("Next")},
                         {moved.visits, moved.lines, moved.next}));
}

} // namespace

void registerPeriodReportProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current"), 4, 4,
                      [](ProcContext &ctx, const QVariantList &args) {
                          loadSchedule(ctx, args, false);
                      }, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_Load_ReceivableSchedule_Cutoff_CurrentDischarged"), 4, 4,
                      [](ProcContext &ctx, const QVariantList &args) {
                          loadSchedule(ctx, args, true);
                      }, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Zeva_RepPeriodVisits"), 4, 5, repPeriodVisits, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_TransferTransactions_InPatient"), 2, 4,
                      [](ProcContext &ctx, const QVariantList &args) { transferTransactions(ctx, args, true); }, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_TransferTransactions_OutPatient"), 2, 4,
                      [](ProcContext &ctx, const QVariantList &args) { transferTransactions(ctx, args, false); }, ProcAccess::Writes);
}

} // namespace srv
