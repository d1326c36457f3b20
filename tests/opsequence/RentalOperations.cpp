// The clinic rentals beyond the month's batch run: a single assessment line
// of the individual assessment window (a rental, its withholding, the
// electricity, other charges) and a receipt allocated to an assessment's
// open lines (the payment window). Each sends what its window sends,
// through the shared builder (rentals/RentalCommands).

#include "tests/opsequence/Operations.h"

#include "rentals/RentalCommands.h"

#include <stdexcept>

namespace opseq::ops {

namespace {

// A doctor renting a clinic, a code and month, and an amount: a rental, an
// electricity line with its watts, other charges, or a withholding of part
// of the month's rental (now and then a cent more, which is refused); the
// month mostly this one, now and then an earlier or the next. Values:
// doctor, occupant's name, code, period, amount, watts.
QStringList chooseRentalEntry(World &w)
{
    const QStringList d = w.anyRow(w.query(QStringLiteral(
        "select DoctorID, LastName from Build_File..tbCoDoctor where GrossRental > 0")));
    if (d.isEmpty())
        return {};
    const QDate today = w.today();
    const int roll = w.below(100);
    const QDate month = roll < 60 ? today : roll < 90 ? today.addMonths(-1 - w.below(3)) : today.addMonths(1);
    const QDate period(month.year(), month.month(), std::min(month.daysInMonth(), 1 + w.below(28)));
    static const QStringList codes = {QStringLiteral("28"), QStringLiteral("28"), QStringLiteral("13"),
                                      QStringLiteral("MC"), QStringLiteral("WT"), QStringLiteral("WT")};
    const QString code = codes.at(w.below(int(codes.size())));
    QString watts;
    Currency amount;
    if (code == QLatin1String("28")) {
        amount = w.money(5000, 20000);
    } else if (code == QLatin1String("13")) {
        amount = w.money(300, 3000);
        watts = QString::number(100 + w.below(900));
    } else if (code == QLatin1String("MC")) {
        amount = w.money(100, 1000);
    } else {
        // What the month's rental leaves to withhold.
        const QDate first(month.year(), month.month(), 1);
        const Currency rental = Currency::fromVariant(w.one(
            QStringLiteral("select coalesce(sum(Amount), 0) from Billing..tbCashassessment where HospNum = %1 and "
                           "RevenueID = '28' and PeriodDate >= %2 and PeriodDate < %3 and coalesce(RecordStatus, '') "
                           "not in ('R', 'F')")
                .arg(q(QLatin1Char('0') + d[0] + QLatin1Char('R')), q(mdy(first)), q(mdy(first.addMonths(1))))));
        const Currency withheld = -Currency::fromVariant(w.one(
            QStringLiteral("select coalesce(sum(Amount), 0) from Billing..tbCashassessment where HospNum = %1 and "
                           "RevenueID = 'WT' and PeriodDate >= %2 and PeriodDate < %3 and coalesce(RecordStatus, '') "
                           "not in ('R', 'F')")
                .arg(q(QLatin1Char('0') + d[0] + QLatin1Char('R')), q(mdy(first)), q(mdy(first.addMonths(1))))));
        const Currency left = rental - withheld;
        if (left <= Currency())
            return {};
        amount = -(w.chance(15) ? left + Currency::fromRaw(100) : partOf(w, left / 10));
        if (amount.isZero())
            return {};
    }
    return {d[0], d[1], code, mdy(period), amount.toString(), watts};
}

void sendRentalEntry(World &w, const QStringList &a)
{
    const QDate period = dayOf(a[3]);
    rentals::Line l;
    l.hospNum = QLatin1Char('0') + a[0] + QLatin1Char('R');
    l.idNum = QLatin1Char('0') + a[0] + QLatin1Char('B');
    l.occupant = a[1];
    l.refNum = rentals::referenceNumber(a[0], period);
    l.revenue = a[2];
    l.period = period;
    l.amount = Currency::fromVariant(a[4]);
    l.quantity = Currency::fromVariant(a[5].isEmpty() ? QStringLiteral("0") : a[5]);
    w.c.transaction([&] { w.c.execute(rentals::saveCommand(QStringLiteral("Billing..sp_Zeva_SaveBill"), l, w.emp)); });
}

// An open line of an assessment (its rental takes the withholding along)
// and a rental receipt, mostly the occupant's own. Values: assessment, code,
// receipt.
QStringList chooseRentalPayment(World &w)
{
    const QStringList line = w.anyRow(w.query(QStringLiteral(
        "select Refnum, RevenueID, HospNum from Billing..tbCashassessment where coalesce(ORNumber, '') = '' and "
        "coalesce(RecordStatus, '') not in ('R', 'F') and RevenueID <> 'WT'")));
    if (line.isEmpty())
        return {};
    QStringList receipt;
    if (w.chance(80))
        receipt = w.anyRow(w.query(QStringLiteral("select RefNum from Billing..tbCashORMaster where PaymentType = 'RN' "
                                                  "and AccountNum = %1")
                                       .arg(q(line[2]))));
    if (receipt.isEmpty())
        receipt = w.anyRow(w.query(QStringLiteral("select RefNum from Billing..tbCashORMaster where PaymentType = 'RN'")));
    if (receipt.isEmpty())
        return {};
    return {line[0], line[1].trimmed(), receipt[0]};
}

void sendRentalPayment(World &w, const QStringList &a)
{
    // The window allocates only what is open and says so when nothing was.
    if (w.c.execute(rentals::paymentCommand(a[2], a[0], a[1])).rowsAffected() == 0)
        throw std::runtime_error("the window allocates nothing: the entry was paid or revoked meanwhile");
}

} // namespace

std::vector<Operation> rentalOperations()
{
    return {
        {QStringLiteral("rentalEntry"), 3, chooseRentalEntry, sendRentalEntry},
        {QStringLiteral("rentalPayment"), 2, chooseRentalPayment, sendRentalPayment},
    };
}

} // namespace opseq::ops
