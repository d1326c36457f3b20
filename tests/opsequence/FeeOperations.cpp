// Doctors' fees and the employees' payroll: the disbursement window's card
// and check lists posted line by line, the payroll batch with its doctors'
// deductions, and the PhilHealth deduction of the data-access layer. Each
// sends what its window or caller sends, through the shared builder.

#include "tests/opsequence/Operations.h"

#include "dataaccess/clsInsertProcedures.h"
#include "employees/PayrollDeduction.h"
#include "fees/DisbursementCommands.h"
#include "platform/db/SharedConnection.h"

#include <stdexcept>

namespace opseq::ops {

namespace {

// --- the card and check lists -----------------------------------------------------

// An undisbursed card (check) fee payment and a period that holds it (its
// day, its month, or from it to today), of its patient kind; now and then a
// few rows struck off the list before posting. Values: card (1), from, to,
// out-patients (1), every how many rows one is struck off (0: none).
QStringList chooseCardCheckList(World &w)
{
    QStringList parts;
    for (const auto &[table, out] : {std::pair{"Billing..tbbilldailybill", "0"}, std::pair{"Billing..tbbilldailybillOld", "0"},
                                     std::pair{"Billing..tbbillopdailyout", "1"}, std::pair{"Billing..tbbillopdailyoutOld", "1"}})
        parts << QStringLiteral("select l.TransDate, case when t.TenderType = 'CD' then 1 else 0 end, %2 from %1 l join "
                                "Billing..tbCashORTender t on t.RefNum = l.RefNum where l.DrCr = 'P' and l.LGRP = 'S' "
                                "and l.DocNumber is null and coalesce(l.ItemID, '') <> '' and t.TenderType in ('CD', 'CH')")
                     .arg(QLatin1String(table), QLatin1String(out));
    const QStringList p = w.anyRow(w.query(parts.join(QStringLiteral(" union all "))));
    if (p.isEmpty())
        return {};
    const QDate day = QDate::fromString(p[0].left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return {};
    const QList<QStringList> periods{monthOf(w, p[0]), {mdy(day), mdy(day)}, {mdy(day), mdy(w.today())}};
    const QStringList period = periods.at(w.below(int(periods.size())));
    return {p[1], period[0], period[1], p[2], w.chance(20) ? QString::number(2 + w.below(3)) : QStringLiteral("0")};
}

void sendCardCheckList(World &w, const QStringList &a)
{
    const bool card = a[0] == QLatin1String("1");
    const bool out = a[3] == QLatin1String("1");
    const QString patient = out ? QStringLiteral("O") : QStringLiteral("I");
    // Generate: the list the clerk sees; struck-off rows leave it.
    QStringList lines;
    int row = 0;
    const int every = a[4].toInt();
    for (db::Recordset rs = w.c.execute(fees::feePaymentListCommand(card, a[1], a[2], out)); !rs.eof(); rs.moveNext()) {
        ++row;
        if (every > 0 && row % every == 0)
            continue;
        lines << rs.text(QStringLiteral("LineID")).trimmed();
    }
    if (lines.isEmpty())
        throw std::runtime_error("the window has no item to post");
    // The key's check and the posting in one transaction.
    w.c.transaction([&] {
        if (!w.c.execute(fees::postedKeyCommand(a[1], a[2], w.emp, fees::listTypeCode(card), patient)).eof())
            throw std::runtime_error("the window says the period was posted");
        w.c.execute(fees::listPostingCommand(card, a[1], a[2], w.emp, patient, lines));
    });
}

// --- the payroll batch --------------------------------------------------------------

// The payroll deduction of a period for the employees' accounts: a part of
// each listed account's hospital bill (now and then none), and now and then
// a doctor's deduction on one of them. Values: the period's day, payroll day
// ("15" or "30"), the part in percent, deduct a doctor (1).
QStringList choosePayroll(World &w)
{
    const QDate today = w.today();
    const bool second = w.chance(50);
    const QDate period(today.year(), today.month(), second ? std::min(30, today.daysInMonth()) : 15);
    return {mdy(period), second ? QStringLiteral("30") : QStringLiteral("15"), QString::number(w.below(101)),
            w.chance(50) ? QStringLiteral("1") : QStringLiteral("0")};
}

void sendPayroll(World &w, const QStringList &a)
{
    const QDate period = dayOf(a[0]);
    w.c.execute(employees::stageUnpaidAccountsCommand(period, QString(), w.emp));
    QList<QPair<QString, Currency>> hospital;
    QMap<QString, QList<QPair<QString, Currency>>> doctors;
    const int part = a[2].toInt();
    QStringList ids;
    for (db::Recordset rs = w.c.execute(employees::unpaidAccountsCommand(w.emp)); !rs.eof(); rs.moveNext()) {
        const Currency hb = Currency::fromVariant(rs.value(QStringLiteral("HB")));
        const QString id = rs.text(QStringLiteral("IDNum")).trimmed();
        hospital.append({id, Currency::fromRaw(std::max(hb, Currency()).raw() / 100 * part / 100 * 100)});
        ids << id;
    }
    if (a[3] == QLatin1String("1") && !ids.isEmpty()) {
        // The doctors' window of the first account with a doctor's fee left.
        for (const QString &id : std::as_const(ids)) {
            db::Recordset d = w.c.execute(employees::doctorsOfVisitCommand(id, w.emp));
            if (d.eof())
                continue;
            const Currency md = Currency::fromVariant(d.value(QStringLiteral("MD")));
            if (md <= Currency())
                continue;
            doctors[id].append({d.text(QStringLiteral("ItemID")), Currency::fromRaw(md.raw() / 100 * part / 100 * 100)});
            break;
        }
    }
    sendInOneTransaction(w, employees::payrollCommands(hospital, doctors, employees::payrollReference(period, a[1]), w.emp),
                         "the window has nothing to post");
}

// --- the PhilHealth deduction of the data-access layer ------------------------------

// A PhilHealth deduction ('PX') of part of a visit's hospital bill under a
// reference of its own, once per reference (now and then a reference the
// visit has, which is refused). Values: IDNum, amount, reference.
QStringList chooseMedicarePayment(World &w)
{
    const QStringList v = visitOrMergeable(w);
    if (v.isEmpty())
        return {};
    QString ref = QStringLiteral("QPX%1").arg(w.serial, 6, 10, QLatin1Char('0'));
    if (w.chance(10)) {
        const QString used = w.one(QStringLiteral("select max(RefNum) from ") + kLines + QStringLiteral(" l where IDNum = ")
                                   + q(v[0]) + QStringLiteral(" and RevenueID = 'PX'"));
        if (!used.trimmed().isEmpty())
            ref = used.trimmed();
    }
    return {v[0], partOf(w, sumOf(w, v[0], QStringLiteral("DrCr <> 'P'"))).toString(), ref};
}

void sendMedicarePayment(World &w, const QStringList &a)
{
    // The data-access classes run on the program's shared connection: this
    // step's, for the call.
    std::shared_ptr<db::Connection> &shared = SharedConnectionPtr();
    const std::shared_ptr<db::Connection> before = shared;
    shared = std::shared_ptr<db::Connection>(&w.c, [](db::Connection *) {});
    try {
        InsertProcedures().Write(QStringLiteral("Medicare_Payment"), {a[0], a[1], a[2]});
    } catch (...) {
        shared = before;
        throw;
    }
    shared = before;
}

} // namespace

std::vector<Operation> feeOperations()
{
    return {
        {QStringLiteral("cardCheckList"), 3, chooseCardCheckList, sendCardCheckList},
        {QStringLiteral("payroll"), 2, choosePayroll, sendPayroll},
        {QStringLiteral("medicarePayment"), 2, chooseMedicarePayment, sendMedicarePayment},
    };
}

} // namespace opseq::ops
