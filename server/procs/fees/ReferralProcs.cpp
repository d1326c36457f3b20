// Doctors' referral discounts. A referral entry is what one referring
// physician's fee (revenue RF) of one visit adds in a period, with the
// doctor's discounts (P/D lines) posted on that visit in the same period;
// both are sums of the ledger lines. A period is posted once under a
// document number: the number, the header and the entries are written by
// one procedure, so they stand or fall together. The doctors' outstanding
// patient bills the same window prints are read here too.

#include "server/procs/fees/ReferralProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/core/Counters.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/PostingWindow.h"
#include "server/procs/store/ProcArgs.h"

#include <QDateTime>
#include <QMap>

namespace srv {

namespace {

using namespace srv::store;



struct Period {
    QString from;    // ISO, first day 00:00
    QString to;      // ISO, last day 00:00
    QString before;  // ISO, the day after the last day 00:00
    QString shownFrom, shownTo;
};

QDate isoDate(const QVariant &iso) { return reportdays::dayOf(iso.toString()); }

Period period(const ProcContext &ctx, const QVariantList &a)
{
    const QVariant f = date(ctx, a, 0, QStringLiteral("start date"));
    const QVariant t = date(ctx, a, 1, QStringLiteral("end date"));
    if (f.isNull() || t.isNull())
        fail(ctx, QStringLiteral("a start and an end date are required"));
    const QDate from = isoDate(f), to = isoDate(t);
    Period p;
    p.shownFrom = from.toString(QStringLiteral("MM/dd/yyyy"));
    p.shownTo = to.toString(QStringLiteral("MM/dd/yyyy"));
    if (to < from)
        fail(ctx, QStringLiteral("the end date %1 is before the start date %2").arg(p.shownTo, p.shownFrom));
    p.from = reportdays::dayStart(from);
    p.to = reportdays::dayStart(to);
    p.before = reportdays::dayAfter(to);
    return p;
}

// "007" and "7" name the same document; stored numbers have no leading zeros.
QString documentNumber(const ProcContext &ctx, const QString &typed)
{
    const QString t = typed.trimmed();
    bool ok = !t.isEmpty();
    for (const QChar c : t)
        ok = ok && c.isDigit();
    const qlonglong n = ok ? t.toLongLong(&ok) : 0;
    if (!ok || n <= 0)
        fail(ctx, QStringLiteral("'%1' is not a document number").arg(t));
    return QString::number(n);
}

struct Entry {
    QString doctor, idNum, firstDate;
    Money fee, discount;
};

// The period's entries, by doctor and visit.
QList<Entry> referralEntries(ProcContext &ctx, const Period &p)
{
    QMap<QPair<QString, QString>, Entry> byKey;
    // The visit's RF lines are found through the visit (coalesce keeps the
    // planner off the revenue and doctor indexes, which hold years of lines).
    for (const bool inPatient : {true, false}) {
        const QString t = allLinesTable(ctx, inPatient);
        const ResultSet rs = ctx.query(
            QStringLiteral("SELECT l.ItemID, l.IDNum, l.LGRP, l.NetAmount, l.TransDate FROM %1 l "
                           "WHERE l.TransDate >= ? AND l.TransDate < ? AND l.DrCr = 'P' "
                           "AND ((l.RevenueID = 'RF' AND l.LGRP = 'F') OR (l.LGRP = 'D' AND EXISTS ("
                           "SELECT 1 FROM %1 r WHERE r.IDNum = l.IDNum AND coalesce(r.ItemID, '') = l.ItemID "
                           "AND coalesce(r.RevenueID, '') = 'RF' AND r.LGRP = 'F' AND r.DrCr = 'P')))")
                .arg(t),
            {p.from, p.before});
        for (const auto &row : rs.rows) {
            const QString doctor = row.at(0).toString().trimmed(), idNum = row.at(1).toString().trimmed();
            Entry &e = byKey[{doctor, idNum}];
            e.doctor = doctor;
            e.idNum = idNum;
            const Money net = moneyFromColumn(row.at(3));
            if (row.at(2).toString().trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
                e.fee += net;
            else
                e.discount -= net;
            const QString when = row.at(4).toString();
            if (e.firstDate.isEmpty() || when < e.firstDate)
                e.firstDate = when;
        }
    }
    QList<Entry> out;
    for (const Entry &e : std::as_const(byKey))
        if (e.fee != Money() || e.discount != Money())
            out << e;
    return out;
}

// Posted documents whose period shares a day with P, lowest number first.
ResultSet postedOverlapping(ProcContext &ctx, const Period &p)
{
    ResultSet rs = ctx.query(QStringLiteral("SELECT DocNum, StartDate, EndDate FROM Billing__tbDoctorsReferralHeader "
                                            "WHERE Status = 'P' AND StartDate < ? AND EndDate >= ?"),
                             {p.before, p.from});
    rs.rows.stableSort([](RowView a, RowView b) {
        return a.at(0).toString().toLongLong() < b.at(0).toString().toLongLong();
    });
    rs.columns = QStringList{QStringLiteral("DocNum"), QStringLiteral("StartDate"), QStringLiteral("EndDate")};
    return rs;
}

QString shownDate(const QVariant &iso) { return isoDate(iso).toString(QStringLiteral("MM/dd/yyyy")); }

// Billing.dbo.[ZEVA_GetLastDocNum]: the counter row, or no row.
void lastDocNum(ProcContext &ctx, const QVariantList &)
{
    ResultSet rs = ctx.query(QStringLiteral("SELECT DocNum FROM Billing__tbDoctorLastNum LIMIT 1"));
    rs.columns = QStringList{QStringLiteral("DocNum")};
    ctx.addResult(std::move(rs));
}

// Billing.dbo.[ZEVA_CheckIfPosted] '<start>','<end>': one row per posted
// document whose period overlaps; revoked documents do not count.
void checkIfPosted(ProcContext &ctx, const QVariantList &a)
{
    ctx.addResult(postedOverlapping(ctx, period(ctx, a)));
}

// Billing..sp_ZEVA_PostDoctorsReferral '<start>', '<end>', '<employee>':
// posts the period's entries under the next document number and returns it.
void postReferral(ProcContext &ctx, const QVariantList &a)
{
    const Period p = period(ctx, a);
    // The document is dated by the period's end; the start only bounds
    // what is read.
    requirePostingDate(ctx, QVariant(p.to), QStringLiteral("end date"));
    const QString employee = userArg(ctx, a, 2);
    const ResultSet posted = postedOverlapping(ctx, p);
    if (!posted.rows.empty()) {
        const auto &d = posted.rows.front();
        fail(ctx, QStringLiteral("the period %1 to %2 is already posted under document number %3 (%4 to %5)")
                           .arg(p.shownFrom, p.shownTo, d.at(0).toString(), shownDate(d.at(1)), shownDate(d.at(2))));
    }
    const QList<Entry> entries = referralEntries(ctx, p);
    if (entries.isEmpty())
        fail(ctx, QStringLiteral("there are no doctors' referral discounts from %1 to %2; nothing was posted")
                           .arg(p.shownFrom, p.shownTo));
    // A number already on a header (a counter set back by hand) is passed over.
    QString number;
    do {
        number = QString::number(nextCounter(ctx, QStringLiteral("Billing__tbDoctorLastNum"), QStringLiteral("DocNum")));
    } while (!scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbDoctorsReferralHeader WHERE DocNum = ?"), {number})
                  .isNull());
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbDoctorsReferralHeader (DocNum, EmployeeID, StartDate, EndDate, "
                            "TimeStamp, Status) VALUES (?, ?, ?, ?, ?, 'P')"),
             {number, employee, p.from, p.to, ctx.now()});
    for (const Entry &e : entries)
        ctx.exec(QStringLiteral("INSERT INTO Billing__TbDoctorsReferral (DocNum, DoctorID, IDNum, RevenueID, ItemID, "
                                "Amount, Discount, TransDate) VALUES (?, ?, ?, 'RF', ?, ?, ?, ?)"),
                 {number, e.doctor, e.idNum, e.doctor, moneyValue(e.fee), moneyValue(e.discount), e.firstDate});
    ctx.addResult(oneRow({QStringLiteral("DocNum")}, {number}));
    ctx.setOutput(number);
}

// Billing..sp_ZEVA_RevokeDoctorsReferral '<document number>': marks the
// posted document revoked and removes its entries, so its period can be
// posted again.
void revokeReferral(ProcContext &ctx, const QVariantList &a)
{
    const QString number = documentNumber(ctx, text(a, 0));
    const QVariant status =
        scalar(ctx, QStringLiteral("SELECT Status FROM Billing__tbDoctorsReferralHeader WHERE DocNum = ?"), {number});
    if (status.isNull())
        fail(ctx, QStringLiteral("Document Number %1 does not exist.").arg(number));
    if (status.toString().trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        fail(ctx, QStringLiteral("Document Number %1 is already revoked.").arg(number));
    ctx.exec(QStringLiteral("UPDATE Billing__tbDoctorsReferralHeader SET Status = 'C' WHERE DocNum = ?"), {number});
    const long long removed = ctx.exec(QStringLiteral("DELETE FROM Billing__TbDoctorsReferral WHERE DocNum = ?"), {number});
    ctx.addResult(oneRow({QStringLiteral("DocNum"), QStringLiteral("Removed")}, {number, removed}));
}

QString patientName(ProcContext &ctx, const QString &idNum)
{
    const Visit visit = findVisit(ctx, idNum);
    return visit.found ? patientFullName(ctx, visit.hospNum) : QString();
}

// Billing..sp_ZEVA_RepDoctorsReferral '<start>', '<end>', '<document>': the
// rows the referral reports print. With a document number: that document's
// entries. Without: the entries of the posted documents over the period, or,
// while nothing of it is posted, the entries the ledger gives now.
void reportReferral(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    out.columns = QStringList{"DocNum",    "DoctorID", "DoctorName", "IDNum",   "PatientName",
                              "TransDate", "Amount",   "Discount",   "StartDate", "EndDate"};
    struct Row {
        QString doc, doctor, idNum, when, start, end;
        Money fee, discount;
    };
    QList<Row> rows;
    auto storedRows = [&](const QString &doc, const QVariant &start, const QVariant &end) {
        const ResultSet rs = ctx.query(QStringLiteral("SELECT DoctorID, IDNum, TransDate, Amount, Discount "
                                                      "FROM Billing__TbDoctorsReferral WHERE DocNum = ?"),
                                       {doc});
        for (const auto &r : rs.rows)
            rows << Row{doc, r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), start.toString(),
                        end.toString(), moneyFromColumn(r.at(3)), moneyFromColumn(r.at(4))};
    };
    const QString doc = trimmed(a, 2);
    if (!doc.isEmpty()) {
        const QString number = documentNumber(ctx, doc);
        const ResultSet h = ctx.query(
            QStringLiteral("SELECT StartDate, EndDate FROM Billing__tbDoctorsReferralHeader WHERE DocNum = ?"), {number});
        if (!h.rows.empty())
            storedRows(number, h.rows.front().at(0), h.rows.front().at(1));
    } else {
        const Period p = period(ctx, a);
        const ResultSet posted = postedOverlapping(ctx, p);
        for (const auto &d : posted.rows)
            storedRows(d.at(0).toString(), d.at(1), d.at(2));
        if (posted.rows.empty())
            for (const Entry &e : referralEntries(ctx, p))
                rows << Row{QString(), e.doctor, e.idNum, e.firstDate, p.from, p.to, e.fee, e.discount};
    }
    QHash<QString, QString> doctors, patients;
    for (const Row &r : std::as_const(rows)) {
        if (!doctors.contains(r.doctor))
            doctors.insert(r.doctor, doctorFullName(ctx, r.doctor));
        if (!patients.contains(r.idNum))
            patients.insert(r.idNum, patientName(ctx, r.idNum));
        out.rows.push_back({r.doc, r.doctor, doctors.value(r.doctor), r.idNum, patients.value(r.idNum), r.when,
                            moneyValue(r.fee), moneyValue(r.discount), r.start, r.end});
    }
    ctx.addResult(std::move(out));
}

// Billing..sp_ZEVA_RepDoctorsOutstandingBalance '<start>', '<end>', '<doctor|[ALL]>'
// (read-only): per doctor and visit with a fee dated in the period, what
// the doctor's fee lines ('P') of the visit leave unpaid at the end of it:
// Fees (the 'F' lines), Credits (payments, discounts, tax, PhilHealth) and
// Balance, their sum; visits with nothing left are left out.
void reportOutstanding(ProcContext &ctx, const QVariantList &a)
{
    const Period p = period(ctx, a);
    const QString doctor = trimmed(a, 2);
    const bool all = doctor.isEmpty() || doctor.compare(QLatin1String("[ALL]"), Qt::CaseInsensitive) == 0;
    struct Sums {
        Money fees, credits;
    };
    QMap<QPair<QString, QString>, Sums> byKey;
    for (const bool inPatient : {true, false}) {
        const QString t = allLinesTable(ctx, inPatient);
        QVariantList params{p.before, p.from, p.before};
        QString doctorCondition;
        if (!all) {
            doctorCondition = QStringLiteral(" AND l.ItemID = ?");
            params << doctor;
        }
        const ResultSet rs = ctx.query(
            QStringLiteral("SELECT l.ItemID, l.IDNum, l.LGRP, l.NetAmount FROM %1 l WHERE l.DrCr = 'P' AND l.TransDate < ? "
                           "AND l.IDNum IN (SELECT f.IDNum FROM %1 f WHERE f.LGRP = 'F' AND f.DrCr = 'P' "
                           "AND f.TransDate >= ? AND f.TransDate < ?)%2")
                .arg(t, doctorCondition),
            params);
        for (const auto &row : rs.rows) {
            Sums &s = byKey[{row.at(0).toString().trimmed(), row.at(1).toString().trimmed()}];
            const Money net = moneyFromColumn(row.at(3));
            if (row.at(2).toString().trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
                s.fees += net;
            else
                s.credits -= net;
        }
    }
    ResultSet out;
    out.columns = QStringList{"DoctorID", "DoctorName", "IDNum", "PatientName", "Fees", "Credits", "Balance"};
    QHash<QString, QString> doctors;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        const Money balance = it->fees - it->credits;
        if (balance == Money() || it.key().first.isEmpty())
            continue;
        if (!doctors.contains(it.key().first))
            doctors.insert(it.key().first, doctorFullName(ctx, it.key().first));
        out.rows.push_back({it.key().first, doctors.value(it.key().first), it.key().second,
                            patientName(ctx, it.key().second), moneyValue(it->fees), moneyValue(it->credits),
                            moneyValue(balance)});
    }
    ctx.addResult(std::move(out));
}

} // namespace

void registerReferralProcs()
{
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("ZEVA_GetLastDocNum"), 0, 0, lastDocNum, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("ZEVA_CheckIfPosted"), 2, 2, checkIfPosted, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_PostDoctorsReferral"), 3, 3, postReferral, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_RevokeDoctorsReferral"), 1, 1, revokeReferral, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_RepDoctorsReferral"), 3, 3, reportReferral, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_RepDoctorsOutstandingBalance"), 3, 3, reportOutstanding,
                      ProcAccess::ReadOnly);
}

} // namespace srv
