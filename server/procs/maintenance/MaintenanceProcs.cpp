// The maintenance runs. Each call is one transaction of the server (a
// savepoint inside the caller's): a failure part-way leaves every table as
// it was.
//
// - The batch assessment of a month's clinic rentals posts, per occupant (a
//   doctor with a gross rental on file), the month's lines of the batch's
//   codes the occupant lacks, under one new assessment: the gross rental
//   ('28') with its withholding tax ('WT', negative, the doctor's rate in
//   percent of the rental, rounded half away from zero to the cent; the two
//   go together, as they are allocated and revoked together) and the
//   monthly dues ('MC') when there are any; then a log row. An occupant has
//   a code's line for the month only by a line of an assessment begun in
//   the month: balances of earlier months re-assessed into it do not. So a
//   light bill or the dues entered by hand before the run leave the rental
//   to it, and a second run of the month (from any workstation: the check
//   is made inside the transaction that writes, and writers are serialised)
//   posts only what is still missing. The result names every occupant:
//   whom the run assessed, with the codes it posted, and whom it left out
//   and why. Amounts on the doctor file finer than a cent are refused,
//   naming the doctor: the one rule of every rental posting
//   (docs/data-model.md). Electricity needs a meter reading and is left to
//   the rental window.
// - Recomputing the receivables rewrites the cached figures of every
//   receivable record of the patient type from its ledger lines posted up to
//   the end of the run date, and stamps them as of that day. The closing
//   transfer that follows, and purging (both kinds at once), move the lines
//   of the settled receivable visits discharged by the run date with nothing
//   posted after it into the archive line tables (the zero accounts the
//   purging list shows); no figure of a live account changes.
// Each answers one row saying how many records it touched (`Records`) and,
// for the moves, how many lines went with them (`Lines`).

#include "server/procs/maintenance/MaintenanceProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/receivables/SettledArchive.h"
#include "server/procs/store/LineMover.h"
#include "server/procs/store/PostingWindow.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QDate>
#include <QMap>

namespace srv {

namespace {

using namespace srv::store;
using srv::reportdays::dayAfter;
using srv::reportdays::dayOf;
using srv::reportdays::dayStart;

QDate runDay(const ProcContext &ctx, const QVariantList &a)
{
    const QVariant day = date(ctx, a, 0, QStringLiteral("run date"));
    const QDate d = dayOf(day.toString());
    if (!d.isValid())
        fail(ctx, QStringLiteral("a run date is needed; nothing was changed"));
    requirePostingDate(ctx, d, QStringLiteral("run date"));
    return d;
}

// The next assessment number "RA" + six digits.
QString nextRefNum(ProcContext &ctx)
{
    const QString last = scalar(ctx, QStringLiteral("SELECT max(Refnum) FROM Billing__tbCashassessment "
                                                    "WHERE Refnum >= 'RA000000' AND Refnum <= 'RA999999'"))
                             .toString();
    if (last.isEmpty())
        return QStringLiteral("RA000001");
    bool ok = false;
    const qint64 n = last.trimmed().mid(2).toLongLong(&ok);
    if (!ok || n >= 999999)
        fail(ctx, QStringLiteral("the last assessment number '%1' has no next; nothing was assessed").arg(last));
    return QStringLiteral("RA%1").arg(n + 1, 6, 10, QLatin1Char('0'));
}

// Billing..sp_Cash_RentalCharging '<run date>','<user>'
void rentalCharging(ProcContext &ctx, const QVariantList &a)
{
    const QDate day = runDay(ctx, a);
    const QString user = userArg(ctx, a, 1);
    const QDate first(day.year(), day.month(), 1);
    const QVariantList month{dayStart(first), dayStart(first.addMonths(1))};

    const ResultSet occupants = ctx.query(
        QStringLiteral("SELECT d.DoctorID, %1, d.GrossRental, d.RentalWTax, d.MonthlyDues "
                       "FROM Build_File__tbCoDoctor d WHERE d.GrossRental > 0 ORDER BY d.DoctorID")
            .arg(doctorTitleSql(u"d")));
    const QString now = ctx.now();
    const QString monthName = first.toString(QStringLiteral("MM/yyyy"));
    ResultSet told;
    told.columns = {QStringLiteral("DoctorID"), QStringLiteral("Name"), QStringLiteral("RefNum"),
                    QStringLiteral("Posted"), QStringLiteral("Remarks")};
    bool anyAssessed = false;
    for (const auto &d : occupants.rows) {
        const QString doctor = d.at(0).toString().trimmed();
        const QString hospNum = u'0' + doctor + u'R';
        const QString name = d.at(1).toString();
        // The month's lines the occupant has (by hand or an earlier run),
        // per code: lines of an assessment begun in the month.
        QMap<QString, QString> has; // code -> assessment
        for (const auto &r : ctx.query(
                 QStringLiteral("SELECT c.RevenueID, min(c.Refnum) FROM Billing__tbCashassessment c WHERE c.HospNum = ? "
                                "AND c.PeriodDate >= ? AND c.PeriodDate < ? "
                                "AND coalesce(c.RecordStatus, '') NOT IN ('R', 'F') "
                                "AND NOT EXISTS (SELECT 1 FROM Billing__tbCashassessment e "
                                "WHERE e.Refnum = c.Refnum AND e.PeriodDate < ?) GROUP BY c.RevenueID"),
                 {hospNum, month.at(0), month.at(1), month.at(0)})
                 .rows)
            has.insert(str(r.at(0)).trimmed().toUpper(), str(r.at(1)).trimmed());
        QStringList found;
        for (auto it = has.cbegin(); it != has.cend(); ++it)
            found << QStringLiteral("%1 (%2)").arg(it.key(), it.value());
        const Money gross = moneyFromColumn(d.at(2));
        const Money rate = moneyFromColumn(d.at(3));
        const Money dues = moneyFromColumn(d.at(4));
        if (rate < Money() || rate > Money(100 * kMoneyScale))
            fail(ctx, QStringLiteral("doctor '%1' has a withholding rate of %2%, not between 0 and 100; nothing "
                                      "was assessed")
                           .arg(doctor, moneyText(rate)));
        for (const auto &[what, amount] : {std::pair{QStringLiteral("gross rental"), gross},
                                           std::pair{QStringLiteral("monthly dues"), dues}})
            if (!isWholeCents(amount))
                fail(ctx, QStringLiteral("doctor '%1' has a %2 of %3 on file, not in whole cents; nothing was "
                                          "assessed")
                               .arg(doctor, what, moneyText(amount)));
        const Money tax = moneyScaled(gross, rate.raw(), 100 * kMoneyScale);
        // One line per code per month: the rental with its withholding, the
        // dues, each where the occupant has none of the code yet.
        QList<std::pair<QString, Money>> lacking;
        if (!has.contains(QStringLiteral("28")) && !has.contains(QStringLiteral("WT"))) {
            lacking.append({QStringLiteral("28"), gross});
            if (tax != Money())
                lacking.append({QStringLiteral("WT"), -tax});
        }
        if (dues > Money() && !has.contains(QStringLiteral("MC")))
            lacking.append({QStringLiteral("MC"), dues});
        if (lacking.isEmpty()) {
            told.rows.push_back({doctor, name, QString(), QString(),
                                 QStringLiteral("already has the lines of %1: %2")
                                     .arg(monthName, found.join(QStringLiteral(", ")))});
            continue;
        }
        const QString ref = nextRefNum(ctx);
        QStringList posted;
        for (const auto &[revenue, amount] : lacking) {
            ctx.exec(QStringLiteral("INSERT INTO Billing__tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, "
                                    "PeriodDate, Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, 1, NULL, '', 0, ?, ?)"),
                     {ref, hospNum, u'0' + doctor + u'B', name, revenue, month.at(0), moneyValue(amount), user, now});
            posted << revenue;
        }
        told.rows.push_back({doctor, name, ref, posted.join(QStringLiteral(", ")),
                             found.isEmpty() ? QString()
                                             : QStringLiteral("already had %1").arg(found.join(QStringLiteral(", ")))});
        anyAssessed = true;
    }
    if (anyAssessed)
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillRentalAssessLog (ReportDate, UserId, AssessDate) "
                                "VALUES (?, ?, ?)"),
                 {dayStart(day), user, now});
    ctx.addResult(std::move(told));
}

// Billing..sp_ZEVA_ComputeClose{In,Out}Patients '<run date>': the records
// of the kind admitted by the end of the run date.
void computeClose(ProcContext &ctx, const QVariantList &a, bool inPatients)
{
    const QDate day = runDay(ctx, a);
    const QString end = dayAfter(day);
    const ResultSet records = ctx.query(
        QStringLiteral("SELECT IDNum FROM Billing__tbZevaMaster WHERE AdmissionDate IS NULL OR AdmissionDate < ? "
                       "ORDER BY IDNum"),
        {end});
    int count = 0;
    for (const auto &r : records.rows) {
        Visit visit;
        visit.idNum = r.at(0).toString().trimmed();
        visit.inPatient = isInPatientNumber(visit.idNum);
        if (visit.inPatient != inPatients)
            continue;
        const Figures f = visitFigures(ctx, visit, end);
        ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET HospitalBill = ?, ProfFee = ?, Medicare = ?, "
                                "TotalPayment = ?, Balance = ?, LastUpdateAR = ? WHERE IDNum = ?"),
                 {moneyValue(f.hospitalBill), moneyValue(f.profFee), moneyValue(f.medicare),
                  moneyValue(f.totalPayment), moneyValue(f.balance), dayStart(day), r.at(0)});
        ++count;
    }
    ctx.addResult(oneRow({QStringLiteral("Records")}, {count}));
}

void computeIn(ProcContext &ctx, const QVariantList &a) { computeClose(ctx, a, true); }
void computeOut(ProcContext &ctx, const QVariantList &a) { computeClose(ctx, a, false); }

// Billing..sp_ZEVA_TransferClose{In,Out}Patients '<run date>'[, <visits>] and
// Billing..sp_Zeva_Purging '<run date>'[, <visits>[, '<after>']] (both
// kinds, in-patients first). With <visits>, a piece of at most that many
// visits (0: none, only counted), each call its own transaction, going on
// after the `Next` of the piece before when given; `Next` is empty once
// every visit was read.
void moveSettled(ProcContext &ctx, const QVariantList &a, std::initializer_list<bool> kinds)
{
    const QDate day = runDay(ctx, a);
    qint64 limit = pieceLimit(ctx, a, 1);
    const QString after = pieceAfter(ctx, a, 2);
    // The count and the visits read are shared by both kinds: the second
    // takes what the first left, reading at least a chunk.
    qint64 reads = settledReadLimit(limit);
    ArchivedVisits all;
    for (const bool inPatient : kinds) {
        if (pastKind(after, inPatient))
            continue;
        const ArchivedVisits moved =
            archiveSettledVisits(ctx, inPatient, QDate(), day, true, limit, after, limit > 0 ? std::max<qint64>(reads, 0) : reads);
        all.visits += moved.visits;
        all.lines += moved.lines;
        all.next = moved.next;
        if (!moved.next.isEmpty())
            break;
        if (limit > 0) {
            limit -= moved.visits;
            reads -= moved.read;
        }
    }
    ctx.addResult(oneRow({QStringLiteral("Records"), QStringLiteral("Lines"), QStringLiteral("Next")},
                         {all.visits, all.lines, all.next}));
}

} // namespace

void registerMaintenanceProcs()
{
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("sp_Cash_RentalCharging"), 2, 2, rentalCharging, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_ComputeCloseInPatients"), 1, 1, computeIn, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_ComputeCloseOutPatients"), 1, 1, computeOut, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_TransferCloseInPatients"), 1, 3, [](ProcContext &ctx, const QVariantList &a) {
        moveSettled(ctx, a, {true});
    }, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_TransferCloseOutPatients"), 1, 3, [](ProcContext &ctx, const QVariantList &a) {
        moveSettled(ctx, a, {false});
    }, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_Zeva_Purging"), 1, 3, [](ProcContext &ctx, const QVariantList &a) {
        moveSettled(ctx, a, {true, false});
    }, ProcAccess::Writes);
}

} // namespace srv
