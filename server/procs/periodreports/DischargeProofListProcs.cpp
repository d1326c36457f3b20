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
// Visits are found by discharge date and their lines by visit (both indexed).
// A visit with a stored split is one row per payer with the payer's share
// (payerShares): a secondary's credits are those posted under its account,
// the primary's the rest.
void dumpDischargeProofList(ProcContext &ctx, const QVariantList &args)
{
    const QString proc = QStringLiteral("Billing..DichargeProoflist_DumpData");
    const QVariant first = date(proc, args, 0, QStringLiteral("first day"));
    const QVariant last = date(proc, args, 1, QStringLiteral("last day"));
    const QString user = userArg(ctx, proc, args, 2);
    if (first.isNull() || last.isNull())
        fail(ctx, QStringLiteral("the days of the proof list are missing"));

    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkDischargeProofList WHERE EmployeeID = ?"), {user});
    for (const bool inPatient : {true, false}) {
        const QString visits = store::visitTable(inPatient);
        ctx.exec(QStringLiteral(
                     "INSERT INTO Billing__tbZevaWorkDischargeProofList (EmployeeID, ReportDate, HospNum, IDNum, "
                     "PatientName, AccountNum, Company, Class, Description, AdmDate, DcrDate, "
                     "Amount1, Amount2, Amount3, Amount4, Amount5, Amount6, Amount7) "
                     "SELECT ?, ?, p.HospNum, p.IDNum, "
                     "%4, "
                     "p.AccountNum, c.Company, c.Class, '%3', p.AdmDate, p.dcrdate, "
                     "coalesce(sum(CASE WHEN l.LGRP IN ('H', 'I') THEN l.NetAmount ELSE 0 END), 0), "
                     "coalesce(sum(CASE WHEN l.LGRP = 'F' THEN l.NetAmount ELSE 0 END), 0), "
                     "-coalesce(sum(CASE WHEN l.LGRP = 'M' THEN l.NetAmount ELSE 0 END), 0), "
                     "-coalesce(sum(CASE WHEN l.LGRP = 'D' THEN l.NetAmount ELSE 0 END), 0), "
                     "-coalesce(sum(CASE WHEN l.LGRP = 'A' THEN l.NetAmount ELSE 0 END), 0), "
                     "-coalesce(sum(CASE WHEN l.LGRP NOT IN ('H', 'I', 'F', 'M', 'D', 'A') THEN l.NetAmount ELSE 0 END), 0), "
                     "coalesce(sum(l.NetAmount), 0) "
                     "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                     "LEFT JOIN %2 l ON l.IDNum = p.IDNum "
                     "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
                     "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
                     "WHERE p.dcrdate >= ? AND p.dcrdate < ? AND %5 "
                     "GROUP BY p.HospNum, p.IDNum, m.LastName, m.FirstName, m.MiddleName, p.AccountNum, c.Company, "
                     "c.Class, p.AdmDate, p.dcrdate")
                     .arg(visits, lineTable(inPatient),
                          inPatient ? QStringLiteral("IN-PATIENT") : QStringLiteral("OUT-PATIENT"), fullNameSql(u"m"),
                          splitVisitSql(u"p", true)),
                 {user, dayStart(first), dayStart(first), nextDayStart(last)});

        const ResultSet split = ctx.query(
            QStringLiteral("SELECT p.IDNum, p.HospNum, %2, p.AccountNum, p.AdmDate, p.dcrdate "
                           "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                           "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
                           "WHERE p.dcrdate >= ? AND p.dcrdate < ? AND %3")
                .arg(visits, fullNameSql(u"m"), splitVisitSql(u"p")),
            {dayStart(first), nextDayStart(last)});
        for (const auto &v : split.rows) {
            const Visit visit = listedVisit(v.at(0), inPatient, v.at(1), v.at(3));
            // The discounts and adjustments per account they were posted under.
            QHash<QString, std::pair<Money, Money>> posted;
            std::pair<Money, Money> whole;
            for (const auto &l : ctx.query(QStringLiteral("SELECT LGRP, coalesce(AccountNum, ''), NetAmount FROM %1 "
                                                          "WHERE IDNum = ? AND LGRP IN ('D', 'A')")
                                               .arg(lineTable(inPatient)),
                                           {visit.idNum})
                                    .rows) {
                const bool discount = str(l.at(0)).trimmed().toUpper() == QLatin1String("D");
                const Money credit = Money() - moneyFromColumn(l.at(2));
                auto &a = posted[str(l.at(1)).trimmed().toUpper()];
                (discount ? a.first : a.second) += credit;
                (discount ? whole.first : whole.second) += credit;
            }
            const QList<PayerShare> payers = payerShares(ctx, visit);
            for (const PayerShare &s : payers) {
                std::pair<Money, Money> own = posted.value(s.account.trimmed().toUpper());
                if (s.primary) {
                    own = whole;
                    for (const PayerShare &o : payers)
                        if (!o.primary) {
                            own.first -= posted.value(o.account.trimmed().toUpper()).first;
                            own.second -= posted.value(o.account.trimmed().toUpper()).second;
                        }
                }
                ctx.exec(QStringLiteral(
                             "INSERT INTO Billing__tbZevaWorkDischargeProofList (EmployeeID, ReportDate, HospNum, IDNum, "
                             "PatientName, AccountNum, Company, Class, Description, AdmDate, DcrDate, "
                             "Amount1, Amount2, Amount3, Amount4, Amount5, Amount6, Amount7) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {user, dayStart(first), str(v.at(1)), visit.idNum, str(v.at(2)), s.account.trimmed(),
                          s.company.isEmpty() ? QVariant() : QVariant(s.company), s.businessClass,
                          inPatient ? QStringLiteral("IN-PATIENT") : QStringLiteral("OUT-PATIENT"), v.at(4), v.at(5),
                          moneyValue(s.billedHosp), moneyValue(s.billedFee), moneyValue(s.medicare),
                          moneyValue(own.first), moneyValue(own.second),
                          moneyValue(s.payments - own.first - own.second), moneyValue(s.balance())});
            }
        }
    }
}

} // namespace

void registerDischargeProofListProcs()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("DichargeProoflist_DumpData"), 3, 3,
                      dumpDischargeProofList);
}

} // namespace srv
