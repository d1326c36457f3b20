// The daily discharge proof list: the receivable visits discharged on the
// chosen days with their figures, summed from the visits' lines, in the
// user's rows of Billing..tbZevaWorkDischargeProofList. The template and its
// "SUMMARY" subreport read those rows; "ADJUSTMENT" reads the lines itself.

#include "server/procs/periodreports/DischargeProofListProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/store/ProcArgs.h"

#include <QDate>

namespace srv {

namespace {

using namespace srv::store;

QString dayStart(const QVariant &isoText) { return reportdays::dayStart(reportdays::dayOf(isoText)); }
QString nextDayStart(const QVariant &isoText) { return reportdays::dayAfter(reportdays::dayOf(isoText)); }

// DichargeProoflist_DumpData '<first day>', '<last day>', '<Emp>'
// Replaces the user's rows: one per receivable visit discharged from the
// first day to the end of the last, with ReportDate = the first day and
//   Amount1 hospital bill ('H','I'), Amount2 professional fees ('F'),
//   Amount3 Medicare ('M'), Amount4 discounts ('D'), Amount5 adjustments ('A'),
//   Amount6 payments (every other credit), Amount7 balance (all lines),
// so Amount1 + Amount2 - Amount3 - Amount4 - Amount5 - Amount6 = Amount7.
// Visits are found by discharge date and their lines by visit (both indexed),
// the lines moved to the archive counting as their visit's. A visit with a
// stored split is one row per payer with the payer's share (payerShares);
// its discounts and adjustments are each payer's lines (linePayer).
void dumpDischargeProofList(ProcContext &ctx, const QVariantList &args)
{
    const QVariant first = date(ctx, args, 0, QStringLiteral("first day"));
    const QVariant last = date(ctx, args, 1, QStringLiteral("last day"));
    const QString user = userArg(ctx, args, 2);
    if (first.isNull() || last.isNull())
        fail(ctx, QStringLiteral("the days of the proof list are missing"));

    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkDischargeProofList WHERE EmployeeID = ?"), {user});
    for (const bool inPatient : {true, false}) {
        const QString visits = store::visitTable(inPatient);
        // The figures of each visit from each line table (the live one and
        // the archive, which keeps a settled visit's lines after the transfer
        // of old transactions, purging or a closing transfer), each read
        // through its visit index, then added together.
        const LineQuery perTable = acrossArchive(
            QStringLiteral(
                "SELECT p.HospNum AS HospNum, p.IDNum AS IDNum, %3 AS PatientName, p.AccountNum AS AccountNum, "
                "c.Company AS Company, c.Class AS Class, p.AdmDate AS AdmDate, p.dcrdate AS DcrDate, "
                "coalesce(sum(CASE WHEN l.LGRP IN ('H', 'I') THEN l.NetAmount ELSE 0 END), 0) AS A1, "
                "coalesce(sum(CASE WHEN l.LGRP = 'F' THEN l.NetAmount ELSE 0 END), 0) AS A2, "
                "-coalesce(sum(CASE WHEN l.LGRP = 'M' THEN l.NetAmount ELSE 0 END), 0) AS A3, "
                "-coalesce(sum(CASE WHEN l.LGRP = 'D' THEN l.NetAmount ELSE 0 END), 0) AS A4, "
                "-coalesce(sum(CASE WHEN l.LGRP = 'A' THEN l.NetAmount ELSE 0 END), 0) AS A5, "
                "-coalesce(sum(CASE WHEN l.LGRP NOT IN ('H', 'I', 'F', 'M', 'D', 'A') THEN l.NetAmount ELSE 0 END), 0) AS A6, "
                "coalesce(sum(l.NetAmount), 0) AS A7 "
                "FROM %2 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                "LEFT JOIN %1 l ON l.IDNum = p.IDNum "
                "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
                "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
                "WHERE p.dcrdate >= ? AND p.dcrdate < ? AND %4 "
                "GROUP BY p.HospNum, p.IDNum, m.LastName, m.FirstName, m.MiddleName, p.AccountNum, c.Company, "
                "c.Class, p.AdmDate, p.dcrdate")
                .arg(QStringLiteral("%1"), visits, fullNameSql(u"m"), splitVisitSql(u"p", true)),
            lineKind(inPatient), {dayStart(first), nextDayStart(last)});
        ctx.exec(QStringLiteral(
                     "INSERT INTO Billing__tbZevaWorkDischargeProofList (EmployeeID, ReportDate, HospNum, IDNum, "
                     "PatientName, AccountNum, Company, Class, Description, AdmDate, DcrDate, "
                     "Amount1, Amount2, Amount3, Amount4, Amount5, Amount6, Amount7) "
                     "SELECT ?, ?, t.HospNum, t.IDNum, t.PatientName, t.AccountNum, t.Company, t.Class, '%2', "
                     "t.AdmDate, t.DcrDate, sum(t.A1), sum(t.A2), sum(t.A3), sum(t.A4), sum(t.A5), sum(t.A6), sum(t.A7) "
                     "FROM (%1) t GROUP BY t.HospNum, t.IDNum, t.PatientName, t.AccountNum, t.Company, t.Class, "
                     "t.AdmDate, t.DcrDate")
                     .arg(perTable.sql, inPatient ? QStringLiteral("IN-PATIENT") : QStringLiteral("OUT-PATIENT")),
                 QVariantList{user, dayStart(first)} + perTable.params);

        const ResultSet split = ctx.query(
            QStringLiteral("SELECT p.IDNum, p.HospNum, %2, p.AccountNum, p.AdmDate, p.dcrdate "
                           "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                           "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
                           "WHERE p.dcrdate >= ? AND p.dcrdate < ? AND %3")
                .arg(visits, fullNameSql(u"m"), splitVisitSql(u"p")),
            {dayStart(first), nextDayStart(last)});
        // The discounts and adjustments of those visits, in one query.
        const QHash<QString, QList<QVariantList>> credits =
            split.rows.empty()
                ? QHash<QString, QList<QVariantList>>()
                : splitVisitLines(ctx, inPatient, QStringLiteral("l.LGRP, coalesce(l.AccountNum, '') AS Payer, l.NetAmount"),
                                  QStringLiteral("l.LGRP IN ('D', 'A') AND l.IDNum IN (SELECT q.IDNum FROM %1 q "
                                                 "WHERE q.dcrdate >= ? AND q.dcrdate < ?)")
                                      .arg(visits),
                                  {dayStart(first), nextDayStart(last)});
        for (const auto &v : split.rows) {
            const Visit visit = listedVisit(v.at(0), inPatient, v.at(1), v.at(3));
            const QList<PayerShare> payers = payerShares(ctx, visit);
            // Each payer's discounts and adjustments: its lines by the store's rule.
            QHash<QString, std::pair<Money, Money>> own;
            for (const auto &l : credits.value(visit.idNum)) {
                const bool discount = str(l.at(0)).trimmed().toUpper() == QLatin1String("D");
                auto &a = own[linePayer(payers, str(l.at(0)), str(l.at(1))).toUpper()];
                (discount ? a.first : a.second) += Money() - moneyFromColumn(l.at(2));
            }
            for (const PayerShare &s : payers) {
                const std::pair<Money, Money> mine = own.value(s.account.trimmed().toUpper());
                ctx.exec(QStringLiteral(
                             "INSERT INTO Billing__tbZevaWorkDischargeProofList (EmployeeID, ReportDate, HospNum, IDNum, "
                             "PatientName, AccountNum, Company, Class, Description, AdmDate, DcrDate, "
                             "Amount1, Amount2, Amount3, Amount4, Amount5, Amount6, Amount7) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {user, dayStart(first), str(v.at(1)), visit.idNum, str(v.at(2)), s.account.trimmed(),
                          s.company.isEmpty() ? QVariant() : QVariant(s.company), s.businessClass,
                          inPatient ? QStringLiteral("IN-PATIENT") : QStringLiteral("OUT-PATIENT"), v.at(4), v.at(5),
                          moneyValue(s.billedHosp), moneyValue(s.billedFee), moneyValue(s.medicare),
                          moneyValue(mine.first), moneyValue(mine.second),
                          moneyValue(s.payments - mine.first - mine.second), moneyValue(s.balance())});
            }
        }
    }
}

} // namespace

void registerDischargeProofListProcs()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("DichargeProoflist_DumpData"), 3, 3,
                      dumpDischargeProofList, ProcAccess::Writes);
}

} // namespace srv
