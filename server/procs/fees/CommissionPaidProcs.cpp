// Doctors' commission paid. A run takes, for one revenue code (and one item
// when given), the period's lines of the visits whose accounts are fully
// paid that no earlier run paid (tbZevaCommissionLine; a visit of a run
// recorded before lines were kept stays paid whole); it records one row per
// visit for its referring doctor (the visit's attending doctor): the amount
// and the commission, the sum of each line's commission at the code's rate
// to the cent, as the benefits list prints it, and one row per line paid. The run's number is
// drawn from the counter in the same step, so two workstations never share
// one, and the number and the run's date and time come back to the caller.
// Lines of settled visits moved to the archive are read there as well.

#include "server/procs/fees/CommissionPaidProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/PostingWindow.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>

namespace srv {

namespace {

using namespace srv::store;


// One visit's lines of the code in the period, for its doctor.
struct VisitAmount {
    QString doctor;
    Money amount, commission;
    QList<QPair<QString, qint64>> lines; // line table, LineID
};

// spZeva_GenerateDoctorsCommisionPaid '<start>','<end>','<number shown>','<revenue>','<item>'
void generateCommissionPaid(ProcContext &ctx, const QVariantList &a)
{
    const QVariant start = date(ctx, a, 0, QStringLiteral("start date"));
    const QVariant end = date(ctx, a, 1, QStringLiteral("ending date"));
    if (start.isNull() || end.isNull())
        fail(ctx, QStringLiteral("a start and an ending date are required"));
    const QDate from = reportdays::dayOf(start.toString());
    const QDate to = reportdays::dayOf(end.toString());
    if (to < from)
        fail(ctx, QStringLiteral("the ending date is before the start date"));
    // The run is dated by its end; the start only bounds what is read.
    requirePostingDate(ctx, to, QStringLiteral("ending date"));
    const QString revenue = trimmed(a, 3).toUpper();
    const QString item = trimmed(a, 4).toUpper();
    if (revenue.isEmpty())
        fail(ctx, QStringLiteral("a revenue code is required"));
    const QVariant rateValue =
        scalar(ctx, QStringLiteral("SELECT Rate FROM Billing__tbZevaCommissionRate WHERE RevenueID = ?"), {revenue});
    if (rateValue.isNull())
        fail(ctx, QStringLiteral("revenue code %1 earns no commission (it has no rate)").arg(revenue));
    const Money rate = moneyFromColumn(rateValue);

    const QString first = reportdays::dayStart(from);
    const QString after = reportdays::dayAfter(to);
    QMap<QString, VisitAmount> visits; // by admission number, in order
    const struct {
        const char *visits, *code;
    } tables[] = {{"Patient_Data__tbPatient", "I"}, {"Patient_Data__tbOutPatient", "O"}};
    for (const auto &t : tables) {
        QVariantList params{revenue, first, after};
        QString itemCondition;
        if (!item.isEmpty()) {
            itemCondition = QStringLiteral(" AND l.ItemID = ?");
            params << item;
        }
        params << QLatin1String(t.code) << revenue;
        // Settled visits moved to the archive keep their line numbers there,
        // so their exams are found (and known as paid) as before the move.
        const QString lines = periodLineTable(ctx, QLatin1String(t.code) == QLatin1String("I"), first);
        const ResultSet rs = ctx.query(
            QStringLiteral("SELECT l.IDNum, coalesce(v.AttendingDoctor, ''), l.NetAmount, l.LineID FROM %1 l "
                           "LEFT JOIN %2 v ON v.IDNum = l.IDNum "
                           "WHERE l.RevenueID = ? AND l.TransDate >= ? AND l.TransDate < ?%3 "
                           "AND NOT EXISTS (SELECT 1 FROM Billing__tbZevaCommissionLine p "
                           "WHERE p.LineTable = ? AND p.LineID = l.LineID) "
                           "AND NOT EXISTS (SELECT 1 FROM Billing__tbZevaCommission c "
                           "WHERE c.IDNum = l.IDNum AND c.RevenueID = ? AND NOT EXISTS "
                           "(SELECT 1 FROM Billing__tbZevaCommissionLine k WHERE k.CommissionNum = c.CommissionNum)) "
                           "ORDER BY l.LineID")
                .arg(lines, QLatin1String(t.visits), itemCondition),
            params);
        // Fully paid: the visit's lines add up to nothing owed, to the cent
        // (summed exactly, rounded by the one rule). Read once per visit.
        QHash<QString, bool> paid;
        for (const auto &row : rs.rows) {
            const QString idNum = row.at(0).toString();
            auto known = paid.constFind(idNum);
            if (known == paid.constEnd()) {
                Visit visit;
                visit.idNum = idNum;
                visit.inPatient = QLatin1String(t.code) == QLatin1String("I");
                known = paid.insert(idNum, roundMoney(visitFigures(ctx, visit).balance) <= Money());
            }
            if (!*known)
                continue;
            VisitAmount &v = visits[idNum];
            v.doctor = row.at(1).toString().trimmed();
            const Money amount = moneyFromColumn(row.at(2));
            v.amount += amount;
            // Each exam earns its own commission to the cent, as listed.
            v.commission += moneyScaled(amount, rate.raw(), kMoneyScale, 2);
            v.lines.append({QLatin1String(t.code), row.at(3).toLongLong()});
        }
    }
    if (visits.isEmpty())
        fail(ctx, QStringLiteral("no fully paid %1 exam from %2 to %3 is left to pay a commission on; "
                                       "nothing was generated")
                            .arg(revenue, from.toString(QStringLiteral("MM/dd/yyyy")),
                                 to.toString(QStringLiteral("MM/dd/yyyy"))));

    // The number: the counter moves first, so the row lock (or the write
    // lock) is held from the draw to the end of the run.
    if (ctx.exec(QStringLiteral("UPDATE Billing__tbZevaCommissionNumber "
                                "SET LastCommissionNum = coalesce(LastCommissionNum, 0) + 1")) == 0)
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaCommissionNumber (LastCommissionNum) VALUES (1)"));
    const qint64 drawn =
        scalar(ctx, QStringLiteral("SELECT LastCommissionNum FROM Billing__tbZevaCommissionNumber")).toLongLong();
    if (drawn > 99999999)
        fail(ctx, QStringLiteral("the commission numbers are used up (eight digits)"));
    const QString number = QString::number(drawn).rightJustified(8, QLatin1Char('0'));
    const QString runDate = ctx.now();
    for (auto it = visits.cbegin(); it != visits.cend(); ++it) {
        const Money commission = it->commission;
        for (const auto &[table, lineId] : it->lines)
            ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaCommissionLine (CommissionNum, LineTable, LineID, IDNum) "
                                    "VALUES (?, ?, ?, ?)"),
                     {number, table, lineId, it.key()});
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaCommission (CommissionNum, StartDate, EndingDate, RunDate, "
                                "RevenueID, ItemID, DoctorID, IDNum, Amount, Commission) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {number, first, reportdays::dayStart(to), runDate, revenue,
                  item.isEmpty() ? QVariant() : QVariant(item), it->doctor, it.key(), moneyValue(it->amount),
                  moneyValue(commission)});
    }
    const QDateTime run = reportdays::instantOf(runDate);
    ctx.addResult(oneRow({QStringLiteral("CommissionNum"), QStringLiteral("ReportDate"), QStringLiteral("ReportTime")},
                         {number, run.toString(QStringLiteral("MM/dd/yyyy")), run.toString(QStringLiteral("HH:mm:ss"))}));
}

} // namespace

void registerCommissionPaidProcs()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("spZeva_GenerateDoctorsCommisionPaid"), 5, 5,
                      generateCommissionPaid, ProcAccess::Writes);
}

} // namespace srv
