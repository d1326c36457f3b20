// The per-patient receivable schedule (a working table for the user) and the
// transfer of settled old transactions into the archive line tables.

#include "server/procs/receivables/AgingBuckets.h"
#include "server/procs/receivables/ReportDays.h"
#include "server/procs/receivables/SettledArchive.h"
#include "server/procs/shell/ShellArgs.h"
#include "server/procs/shell/ShellStore.h"

#include <algorithm>
#include <vector>

namespace srv {

using namespace shell;
using namespace reportdays;

namespace {

// Billing..sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current '<start>', '<end>', '<cut-off>', '<Emp>'
// (and ..._CurrentDischarged): replaces the user's rows with one row per
// receivable visit discharged in the period: its figures from the lines
// posted up to the end of the cut-off day, and the balance in the aging
// class of its discharge as of the cut-off. The current schedule lists the
// visits still owing; the discharged one lists every visit of the period,
// settled ones too.
void loadSchedule(ProcContext &ctx, const QVariantList &args, const QString &proc, bool everyVisit)
{
    const QDate start = requiredDay(proc, args, 0, QStringLiteral("start date"));
    const QDate end = requiredDay(proc, args, 1, QStringLiteral("end date"));
    const QDate cutOff = requiredDay(proc, args, 2, QStringLiteral("cut-off date"));
    const QString emp = trimmed(args, 3);
    if (emp.isEmpty())
        fail(proc, QStringLiteral("no user"));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkReceivableSchedule WHERE EmployeeID = ?"), {emp});

    int rowNo = 0;
    for (const bool inPatient : {true, false}) {
        const QString visits = shell::visitTable(inPatient);
        const ResultSet r = ctx.query(
            QStringLiteral(
                "SELECT p.IDNum, p.HospNum, p.AccountNum, c.Company, c.Class, p.AdmDate, p.dcrdate, "
                "%3 AS PatientName, "
                "coalesce(sum(CASE WHEN l.LGRP IN ('H', 'I') THEN l.NetAmount ELSE 0 END), 0) AS HospitalBill, "
                "coalesce(sum(CASE WHEN l.LGRP = 'F' THEN l.NetAmount ELSE 0 END), 0) AS ProfFee, "
                "coalesce(-sum(CASE WHEN l.LGRP = 'M' THEN l.NetAmount ELSE 0 END), 0) AS Medicare, "
                "coalesce(-sum(CASE WHEN l.LGRP NOT IN ('H', 'I', 'F', 'M') THEN l.NetAmount ELSE 0 END), 0) AS Payments, "
                "coalesce(sum(l.NetAmount), 0) AS Balance "
                "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                "LEFT JOIN %2 l ON l.IDNum = p.IDNum AND l.TransDate < ? "
                "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
                "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
                "WHERE p.dcrdate >= ? AND p.dcrdate < ? "
                "GROUP BY p.IDNum, p.HospNum, p.AccountNum, c.Company, c.Class, p.AdmDate, p.dcrdate, "
                "m.LastName, m.FirstName, m.MiddleName")
                .arg(visits, lineTable(inPatient), fullNameSql(u"m")),
            {dayAfter(cutOff), dayStart(start), dayAfter(end)});
        for (const auto &v : r.rows) {
            const Money balance = moneyFromColumn(v.at(12));
            if (!everyVisit && balance == 0)
                continue;
            const auto bucket = aging::bucketOf(dayOf(v.at(6)), cutOff);
            QVariantList values{emp, ++rowNo, dayStart(cutOff), str(v.at(1)), str(v.at(0)), str(v.at(7)), str(v.at(2)),
                                str(v.at(3)), str(v.at(4)), v.at(5), v.at(6), int(bucket)};
            for (int i = 8; i <= 12; ++i)
                values << moneyValue(moneyFromColumn(v.at(i)));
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

// Billing..sp_Zeva_RepPeriodVisits '<start>', '<end>', '<cut-off 0|1>', '<A|M|X|P>'[, '<minimum>']:
// the receivable visits discharged in the period with their figures from
// the lines (posted up to the end of the period with the cut-off, all of
// them without): 'A' every visit still owing, 'M' those with a Medicare
// deduction, 'X' those whose lines name more than one payer, 'P' the
// personal (self-pay) accounts owing at least the minimum. Read-only.
void repPeriodVisits(ProcContext &ctx, const QVariantList &args)
{
    const QString proc = QStringLiteral("Billing..sp_Zeva_RepPeriodVisits");
    const QDate start = requiredDay(proc, args, 0, QStringLiteral("start date"));
    const QDate end = requiredDay(proc, args, 1, QStringLiteral("end date"));
    const bool cutOff = flag(proc, args, 2, QStringLiteral("with cut-off")) == 1;
    const QString kind = trimmed(args, 3).toUpper();
    if (kind != QLatin1String("A") && kind != QLatin1String("M") && kind != QLatin1String("X") && kind != QLatin1String("P"))
        fail(ctx, QStringLiteral("filter '%1' is not A, M, X or P").arg(kind));
    const Money minimum = money(proc, args, 4, QStringLiteral("minimum balance"));
    const QString bound = cutOff ? dayAfter(end) : noEnd();

    ResultSet out;
    out.columns = {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
                   QStringLiteral("PatientType"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                   QStringLiteral("Class"), QStringLiteral("AdmDate"), QStringLiteral("DcrDate"),
                   QStringLiteral("HospitalBill"), QStringLiteral("ProfFee"), QStringLiteral("Medicare"),
                   QStringLiteral("Payments"), QStringLiteral("Balance"), QStringLiteral("Payers")};
    std::vector<std::pair<QString, QVariantList>> rows;
    for (const bool inPatient : {true, false}) {
        const QString visits = shell::visitTable(inPatient);
        QString sql = QStringLiteral(
            "SELECT p.IDNum, p.HospNum, "
            "%3 AS PatientName, "
            "p.AccountNum, c.Company, c.Class, p.AdmDate, p.dcrdate, "
            "coalesce(sum(CASE WHEN l.LGRP IN ('H', 'I') THEN l.NetAmount ELSE 0 END), 0) AS HospitalBill, "
            "coalesce(sum(CASE WHEN l.LGRP = 'F' THEN l.NetAmount ELSE 0 END), 0) AS ProfFee, "
            "coalesce(-sum(CASE WHEN l.LGRP = 'M' THEN l.NetAmount ELSE 0 END), 0) AS Medicare, "
            "coalesce(-sum(CASE WHEN l.LGRP NOT IN ('H', 'I', 'F', 'M') THEN l.NetAmount ELSE 0 END), 0) AS Payments, "
            "coalesce(sum(l.NetAmount), 0) AS Balance, "
            "count(DISTINCT CASE WHEN coalesce(l.AccountNum, '') <> '' AND l.AccountNum <> p.AccountNum THEN l.AccountNum END) AS OtherPayers "
            "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
            "LEFT JOIN %2 l ON l.IDNum = p.IDNum AND l.TransDate < ? "
            "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
            "WHERE p.dcrdate >= ? AND p.dcrdate < ?")
                          .arg(visits, lineTable(inPatient), fullNameSql(u"m"));
        QVariantList params{bound, dayStart(start), dayAfter(end)};
        if (kind == QLatin1String("P")) {
            sql += QStringLiteral(" AND p.AccountNum = ?");
            params << QStringLiteral("PERSONAL");
        }
        sql += QStringLiteral(" GROUP BY p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, p.AccountNum, "
                              "c.Company, c.Class, p.AdmDate, p.dcrdate");
        const ResultSet r = ctx.query(sql, params);
        for (const auto &v : r.rows) {
            const Money medicare = moneyFromColumn(v.at(10));
            const Money balance = moneyFromColumn(v.at(12));
            const int payers = 1 + v.at(13).toInt();
            const bool keep = kind == QLatin1String("M") ? medicare != 0
                              : kind == QLatin1String("X") ? payers > 1 && balance != 0
                              : kind == QLatin1String("P") ? balance != 0 && balance >= minimum
                                                           : balance != 0;
            if (!keep)
                continue;
            QVariantList row{str(v.at(0)), str(v.at(1)), str(v.at(2)), inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                             str(v.at(3)), str(v.at(4)), str(v.at(5)), v.at(6), v.at(7)};
            for (int i = 8; i <= 12; ++i)
                row << moneyValue(moneyFromColumn(v.at(i)));
            row << payers;
            rows.emplace_back(str(v.at(3)).toUpper() + QChar(1) + str(v.at(2)).toUpper() + QChar(1) + str(v.at(0)),
                              std::move(row));
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    for (auto &r : rows)
        out.rows.push_back(std::move(r.second));
    ctx.addResult(std::move(out));
}

// Billing..sp_ZEVA_TransferTransactions_InPatient '<from>', '<to>' (and
// _OutPatient): moves every line of the visits discharged in the period
// that are settled (their lines add up to nothing) and have no line after
// the period, into the archive table of their kind.
void transferTransactions(ProcContext &ctx, const QVariantList &args, bool inPatient)
{
    const QString proc = inPatient ? QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient")
                                   : QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient");
    const QDate from = requiredDay(proc, args, 0, QStringLiteral("start date"));
    const QDate to = requiredDay(proc, args, 1, QStringLiteral("end date"));
    archiveSettledVisits(ctx, proc, QStringLiteral("transfer"), inPatient, from, to, false);
}

} // namespace

void registerPeriodReportProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current"), 4, 4,
                      [](ProcContext &ctx, const QVariantList &args) {
                          loadSchedule(ctx, args, QStringLiteral("Billing..sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current"),
                                       false);
                      });
    registerProcedure(db, QStringLiteral("sp_ZEVA_Load_ReceivableSchedule_Cutoff_CurrentDischarged"), 4, 4,
                      [](ProcContext &ctx, const QVariantList &args) {
                          loadSchedule(ctx, args,
                                       QStringLiteral("Billing..sp_ZEVA_Load_ReceivableSchedule_Cutoff_CurrentDischarged"),
                                       true);
                      });
    registerProcedure(db, QStringLiteral("sp_Zeva_RepPeriodVisits"), 4, 5, repPeriodVisits, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_TransferTransactions_InPatient"), 2, 2,
                      [](ProcContext &ctx, const QVariantList &args) { transferTransactions(ctx, args, true); });
    registerProcedure(db, QStringLiteral("sp_ZEVA_TransferTransactions_OutPatient"), 2, 2,
                      [](ProcContext &ctx, const QVariantList &args) { transferTransactions(ctx, args, false); });
}

} // namespace srv
