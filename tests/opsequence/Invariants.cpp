// The data model's invariants (docs/data-model.md, "Invariants"), each one
// check that reads the stores through T-SQL, so it runs on both engines.

#include "tests/opsequence/OpSequence.h"

#include "platform/runtime/TextFunctions.h"

#include <QHash>
#include <algorithm>
#include <QSet>

namespace opseq {

namespace {

QString q(const QString &s) { return QLatin1Char('\'') + SqlQuote(s) + QLatin1Char('\''); }
Currency money(const QVariant &v) { return Currency::fromVariant(v.isNull() ? QVariant(0) : v); }
QString day(const QVariant &v) { return v.toString().left(10); }

// A line table with its archive, where purging and the transfers move the
// lines of settled visits keeping their numbers: the lines of a visit are
// read in both.
QString withArchive(const char *table)
{
    const QString columns = QStringLiteral("LineID, IDNum, LGRP, NetAmount, DocNumber, ConsolidatedFrom, RevenueID, "
                                           "AccountNum, TransDate");
    return QStringLiteral("(select %1 from %2 union all select %1 from %2Old)").arg(columns, QLatin1String(table));
}
const char *const kInLines = "Billing..tbbilldailybill";
const char *const kOutLines = "Billing..tbbillopdailyout";

// SUBQUERY (its %1 a line table with its archive) on the in-patient lines,
// BETWEEN, then on the out-patient lines.
QString onBothLineTables(const QString &subquery, const QString &between)
{
    return subquery.arg(withArchive(kInLines)) + between + subquery.arg(withArchive(kOutLines));
}

// Each receivable record's cached figures are the sums of its visit's lines.
QStringList cachedFigures(World &w)
{
    struct Sums {
        Currency hospital, fees, medicare, payments;
    };
    QHash<QString, Sums> lines;
    for (const char *table : {kInLines, kOutLines}) {
        const srv::ResultSet r = w.query(
            QStringLiteral("select l.IDNum, l.LGRP, sum(l.NetAmount) from %1 l group by l.IDNum, l.LGRP").arg(withArchive(table)));
        for (const auto &row : r.rows) {
            Sums &s = lines[row.at(0).toString().trimmed().toUpper()];
            const QString g = row.at(1).toString().trimmed().toUpper();
            const Currency n = money(row.at(2));
            if (g == QLatin1String("H") || g == QLatin1String("I"))
                s.hospital += n;
            else if (g == QLatin1String("F"))
                s.fees += n;
            else if (g == QLatin1String("M"))
                s.medicare -= n;
            else
                s.payments -= n;
        }
    }
    QStringList out;
    const srv::ResultSet m = w.query(QStringLiteral(
        "select IDNum, HospitalBill, ProfFee, Medicare, TotalPayment, Balance from Billing..tbZevaMaster"));
    for (const auto &row : m.rows) {
        const QString id = row.at(0).toString().trimmed();
        const Sums s = lines.value(id.toUpper());
        const Currency balance = s.hospital + s.fees - s.medicare - s.payments;
        const Currency cached[] = {money(row.at(1)), money(row.at(2)), money(row.at(3)), money(row.at(4)), money(row.at(5))};
        const Currency actual[] = {s.hospital, s.fees, s.medicare, s.payments, balance};
        for (int i = 0; i < 5; ++i)
            if (cached[i] != actual[i]) {
                out << QStringLiteral("%1: %2 cached %3, its lines %4")
                           .arg(id, m.columns.value(i + 1), cached[i].toString(), actual[i].toString());
                break;
            }
    }
    return out;
}

// A fee payment is disbursed at most once; every stamp on a line has its
// posting (a detail row under its document, with a header) and every detail
// row its stamped line.
QStringList disbursedOnce(World &w)
{
    QStringList out;
    const srv::ResultSet twice = w.query(QStringLiteral(
        "select LineTable, LineID, count(*) from Billing..tbbillPostedDisbDetail group by LineTable, LineID having count(*) > 1"));
    for (const auto &row : twice.rows)
        out << QStringLiteral("line %1 %2 on %3 disbursement details")
                   .arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString());
    QSet<QString> details, headers;
    for (const auto &row : w.query(QStringLiteral("select DocNumber from Billing..tbbillPostedDisbHeader")).rows)
        headers.insert(row.at(0).toString().trimmed());
    for (const auto &row : w.query(QStringLiteral("select DocNumber, LineTable, LineID from Billing..tbbillPostedDisbDetail")).rows) {
        const QString doc = row.at(0).toString().trimmed();
        details.insert(doc + QLatin1Char('|') + row.at(1).toString().trimmed() + QLatin1Char('|') + row.at(2).toString());
        if (!headers.contains(doc))
            out << QStringLiteral("detail of document %1 without its header").arg(doc);
    }
    QSet<QString> stamped;
    for (const auto &[table, code] : {std::pair{kInLines, "I"}, std::pair{kOutLines, "O"}}) {
        const srv::ResultSet r = w.query(QStringLiteral("select l.LineID, l.DocNumber, l.IDNum from %1 l where l.DocNumber is not null")
                                             .arg(withArchive(table)));
        for (const auto &row : r.rows) {
            const QString key = row.at(1).toString().trimmed() + QLatin1Char('|') + QLatin1String(code) + QLatin1Char('|')
                + row.at(0).toString();
            stamped.insert(key);
            if (!details.contains(key))
                out << QStringLiteral("line %1 %2 of %3 stamped %4 with no posting of it")
                           .arg(QLatin1String(code), row.at(0).toString(), row.at(2).toString(), row.at(1).toString());
        }
    }
    for (const QString &d : std::as_const(details))
        if (!stamped.contains(d))
            out << QStringLiteral("posted detail %1 whose line does not carry the stamp").arg(d);
    return out;
}

// An exam is paid a commission at most once: each paid mark stands on an
// exam line of the visit it names (its own or moved in from it), so a
// mark can neither stay behind when its line moves nor be handed to a new line.
QStringList commissionOnce(World &w)
{
    QStringList out;
    QHash<QString, QString> owners; // table|LineID -> IDNum and ConsolidatedFrom
    for (const auto &[table, code] : {std::pair{kInLines, "I"}, std::pair{kOutLines, "O"}}) {
        const srv::ResultSet r = w.query(
            QStringLiteral("select l.LineID, l.IDNum, l.ConsolidatedFrom from %1 l where l.LineID in "
                           "(select LineID from Billing..tbZevaCommissionLine where LineTable = '%2')")
                .arg(withArchive(table), QLatin1String(code)));
        for (const auto &row : r.rows)
            owners.insert(QLatin1String(code) + QLatin1Char('|') + row.at(0).toString(),
                          row.at(1).toString().trimmed().toUpper() + QLatin1Char('|')
                              + row.at(2).toString().trimmed().toUpper());
    }
    const srv::ResultSet marks =
        w.query(QStringLiteral("select CommissionNum, LineTable, LineID, IDNum from Billing..tbZevaCommissionLine"));
    for (const auto &row : marks.rows) {
        const QString key = row.at(1).toString().trimmed() + QLatin1Char('|') + row.at(2).toString();
        const QString visit = row.at(3).toString().trimmed().toUpper();
        const QStringList owner = owners.value(key).split(QLatin1Char('|'));
        if (!owners.contains(key))
            out << QStringLiteral("commission %1 marks line %2 of %3, which is gone")
                       .arg(row.at(0).toString(), key, visit);
        else if (owner.value(0) != visit && owner.value(1) != visit)
            out << QStringLiteral("commission %1 marks line %2 of %3, now a line of %4")
                       .arg(row.at(0).toString(), key, visit, owner.value(0));
    }
    return out;
}

// No day of a visit is charged interest twice: the charged periods of the
// charges recorded for one visit do not overlap. (Charges of a consultation
// and of its admission merged later each charged their own balance; their
// periods may overlap.)
QStringList interestOnce(World &w)
{
    struct Period {
        QString visit, ref, from, through;
    };
    QHash<QString, QList<Period>> byVisit;
    for (const auto &row : w.query(QStringLiteral(
             "select IDNum, RefNum, ChargedFrom, ChargedThrough from Billing..tbZevaInterestCharged")).rows) {
        const QString visit = row.at(0).toString().trimmed().toUpper();
        byVisit[visit].append({visit, row.at(1).toString().trimmed(), day(row.at(2)), day(row.at(3))});
    }
    QStringList out;
    for (auto it = byVisit.cbegin(); it != byVisit.cend(); ++it)
        for (qsizetype i = 0; i < it->size(); ++i)
            for (qsizetype k = i + 1; k < it->size(); ++k) {
                const Period &a = it->at(i), &b = it->at(k);
                if (a.from < b.through && b.from < a.through)
                    out << QStringLiteral("%1 %2 (%3 to %4) and %5 %6 (%7 to %8) charge the same days")
                               .arg(a.visit, a.ref, a.from, a.through, b.visit, b.ref, b.from, b.through);
            }
    return out;
}

// What a visit's open statements ask of a payer never exceeds what that payer
// owes on it now (its share, section 8): per visit and billed account, the
// open details' amounts less what the account settled on the visit since
// each statement (payments and the tax it withheld).
QStringList statementsWithinShares(World &w)
{
    QStringList out;
    // What the billed account settled on the visit since the statement, per table.
    const QString settled = QStringLiteral(
        "(select sum(l.NetAmount) from %1 l where l.IDNum = d.IDNum and l.AccountNum = d.AccountNum "
        "and l.LGRP not in ('H', 'I', 'F') and l.TransDate >= h.InvoiceDate)");
    const srv::ResultSet r = w.query(
        QStringLiteral("select d.IDNum, d.InvoiceNumber, d.AccountNum, d.Amount, ")
        + onBothLineTables(settled, QStringLiteral(", "))
        + QStringLiteral(" from Billing..tbZevaInvoiceDetail d join Billing..tbZevaInvoiceMaster h "
                         "on h.InvoiceNumber = d.InvoiceNumber where coalesce(h.Status, '') <> 'C'"));
    QHash<QString, Currency> open;
    QHash<QString, QStringList> numbers;
    for (const auto &row : r.rows) {
        const QString key = row.at(0).toString().trimmed() + QLatin1Char('|') + row.at(2).toString().trimmed().toUpper();
        open[key] += money(row.at(3)) + money(row.at(4)) + money(row.at(5));
        numbers[key] << row.at(1).toString().trimmed();
    }
    QHash<QString, QHash<QString, Currency>> shares; // visit -> account -> share
    for (auto it = open.cbegin(); it != open.cend(); ++it) {
        const QString id = it.key().section(QLatin1Char('|'), 0, 0);
        const QString account = it.key().section(QLatin1Char('|'), 1);
        if (!shares.contains(id)) {
            const srv::ResultSet s = w.query(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2 ") + q(id));
            const int acc = int(s.columns.indexOf(QStringLiteral("AccountNum")));
            const int amount = int(s.columns.indexOf(QStringLiteral("Amount")));
            QHash<QString, Currency> &mine = shares[id];
            for (const auto &row : s.rows)
                mine[row.at(acc).toString().trimmed().toUpper()] += money(row.at(amount));
        }
        const Currency owed = std::max(shares.value(id).value(account), Currency());
        if (it.value() > owed)
            out << QStringLiteral("%1: %2 open on statements %3 of %4, which owes %5")
                       .arg(id, it.value().toString(), numbers.value(it.key()).join(QLatin1Char(',')), account,
                            owed.toString());
    }
    return out;
}

// A discount type's lines on a visit add up to the amount its last save
// computed (the details): a merged visit's too, since a consultation's
// details go with its lines.
QStringList discountsAsComputed(World &w)
{
    QStringList out;
    const QString lines = QStringLiteral("(select sum(l.NetAmount) from %1 l where l.IDNum = d.IDNum "
                                         "and l.RevenueID = d.DiscountCode)");
    const srv::ResultSet r = w.query(
        QStringLiteral("select d.IDNum, d.DiscountCode, sum(d.Discount), max(")
        + onBothLineTables(lines, QStringLiteral("), max("))
        + QStringLiteral(") from Billing..tbBillDiscountDetails d "
                         "where d.RevenueID <> 'MD' group by d.IDNum, d.DiscountCode"));
    for (const auto &row : r.rows) {
        const Currency computed = money(row.at(2));
        const Currency posted = -(money(row.at(3)) + money(row.at(4)));
        if (posted != computed)
            out << QStringLiteral("%1 discount %2: computed %3, its lines %4")
                       .arg(row.at(0).toString().trimmed(), row.at(1).toString().trimmed(), computed.toString(),
                            posted.toString());
    }
    return out;
}

// What is saved beside a visit's lines stands on the visit that holds them:
// a discount's details (per line, per revenue, per item) on a visit that
// holds lines of its reference, wherever those lines are; a loyalty
// redemption on a visit that holds a credit of its programme (of its
// doctor, for the doctors' programme).
QStringList keptWithTheirLines(World &w)
{
    QStringList out;
    const QString lines = QStringLiteral(
        "(select IDNum, RefNum, RevenueID, ItemID from Billing..tbbilldailybill union all "
        "select IDNum, RefNum, RevenueID, ItemID from Billing..tbbilldailybillOld union all "
        "select IDNum, RefNum, RevenueID, ItemID from Billing..tbbillopdailyout union all "
        "select IDNum, RefNum, RevenueID, ItemID from Billing..tbbillopdailyoutOld)");
    const QString details = QStringLiteral(
        "(select IDNum, DiscountRefNum from Billing..tbBillDiscountDetails union "
        "select IDNum, DiscountRefNum from Billing..tbBillDiscountPerRevenue union "
        "select IDNum, DiscountRefNum from Billing..tbBillDiscountedItems)");
    auto key = [](const QVariant &v) { return v.toString().trimmed().toUpper(); };
    QHash<QString, QSet<QString>> holders; // reference -> visits with lines under it
    for (const auto &row : w.query(QStringLiteral("select distinct l.RefNum, l.IDNum from %1 l where l.RefNum in "
                                                  "(select DiscountRefNum from %2 d)")
                                       .arg(lines, details))
                               .rows)
        holders[key(row.at(0))].insert(key(row.at(1)));
    for (const auto &row : w.query(QStringLiteral("select distinct IDNum, DiscountRefNum from %1 d "
                                                  "where coalesce(DiscountRefNum, '') <> ''")
                                       .arg(details))
                               .rows) {
        const QString ref = key(row.at(1)), visit = key(row.at(0));
        if (holders.contains(ref) && !holders.value(ref).contains(visit))
            out << QStringLiteral("%1: discount details of reference %2, whose lines are on %3")
                       .arg(visit, ref, QStringList(holders.value(ref).values()).join(QLatin1Char(',')));
    }
    QSet<QString> credits; // visit|code|doctor ('' for the card)
    for (const auto &row : w.query(QStringLiteral("select distinct IDNum, RevenueID, ItemID from %1 l "
                                                  "where RevenueID in ('DL', 'JQ')")
                                       .arg(lines))
                               .rows) {
        const QString code = key(row.at(1));
        credits.insert(key(row.at(0)) + QLatin1Char('|') + code + QLatin1Char('|')
                       + (code == QLatin1String("DL") ? key(row.at(2)) : QString()));
    }
    const srv::ResultSet redeemed = w.query(QStringLiteral(
        "select IDNum, 'DL', DoctorID from Billing..DoctorsLoyaltyTrans where HospitalPoints < 0 union all "
        "select IDNum, 'JQ', '' from Billing..CardTransaction where Points < 0"));
    for (const auto &row : redeemed.rows) {
        const QString k = key(row.at(0)) + QLatin1Char('|') + key(row.at(1)) + QLatin1Char('|') + key(row.at(2));
        if (!credits.contains(k))
            out << QStringLiteral("%1: a %2 redemption%3 without its credit on the visit")
                       .arg(key(row.at(0)), key(row.at(1)),
                            key(row.at(2)).isEmpty() ? QString() : QStringLiteral(" of doctor ") + key(row.at(2)));
    }
    return out;
}

// The payer shares of a split visit add up to its balance.
QStringList sharesAddUp(World &w)
{
    QStringList out;
    const srv::ResultSet split = w.query(QStringLiteral(
        "select s.IDNum, (select sum(l.NetAmount) from Billing..tbbilldailybill l where l.IDNum = s.IDNum), "
        "(select sum(l.NetAmount) from Billing..tbbillopdailyout l where l.IDNum = s.IDNum) "
        "from Billing..tbZevaMultipleCompanyMaster s"));
    for (const auto &row : split.rows) {
        const QString id = row.at(0).toString().trimmed();
        const Currency balance = money(row.at(1)) + money(row.at(2));
        const srv::ResultSet shares = w.query(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2 ") + q(id));
        const int amount = int(shares.columns.indexOf(QStringLiteral("Amount")));
        const int hosp = int(shares.columns.indexOf(QStringLiteral("HospBill")));
        const int fee = int(shares.columns.indexOf(QStringLiteral("ProfFee")));
        Currency total;
        for (const auto &s : shares.rows) {
            total += money(s.at(amount));
            if (money(s.at(hosp)) + money(s.at(fee)) != money(s.at(amount)))
                out << QStringLiteral("%1: payer %2 owes %3, its hospital and fee shares make %4")
                           .arg(id, s.at(1).toString(), money(s.at(amount)).toString(),
                                (money(s.at(hosp)) + money(s.at(fee))).toString());
        }
        if (!shares.rows.empty() && total != balance)
            out << QStringLiteral("%1: payer shares %2, balance %3").arg(id, total.toString(), balance.toString());
    }
    return out;
}

// Every reference's lines add up to whole cents: per visit, reference, code
// and item, the lines' amounts (those in the archive too); and every share
// stored for a split is whole cents.
QStringList wholeCents(World &w)
{
    QStringList out;
    const auto whole = [](const Currency &c) { return c.raw() % 100 == 0; };
    for (const char *table : {kInLines, kOutLines}) {
        const srv::ResultSet r = w.query(
            QStringLiteral("select l.IDNum, l.RefNum, l.RevenueID, l.ItemID, sum(l.Amount) from (select IDNum, "
                           "coalesce(RefNum, '') as RefNum, RevenueID, coalesce(ItemID, '') as ItemID, Amount from %1 "
                           "union all select IDNum, coalesce(RefNum, ''), RevenueID, coalesce(ItemID, ''), Amount from "
                           "%1Old) l group by l.IDNum, l.RefNum, l.RevenueID, l.ItemID")
                .arg(QLatin1String(table)));
        for (const auto &row : r.rows)
            if (!whole(money(row.at(4))))
                out << QStringLiteral("%1: the '%2' lines under '%3' (item '%4') add up to %5")
                           .arg(row.at(0).toString().trimmed(), row.at(2).toString().trimmed(),
                                row.at(1).toString().trimmed(), row.at(3).toString().trimmed(),
                                money(row.at(4)).toString());
    }
    QStringList shares;
    for (const char *kind : {"HospBill", "ProfFee"}) {
        shares << QStringLiteral("%1Primary").arg(QLatin1String(kind));
        for (int i = 1; i <= 5; ++i)
            shares << QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(i);
    }
    shares << QStringLiteral("PrimaryAccountAmount");
    for (int i = 1; i <= 5; ++i)
        shares << QStringLiteral("Account%1Amount").arg(i);
    const srv::ResultSet split = w.query(QStringLiteral("select IDNum, %1 from Billing..tbZevaMultipleCompanyMaster")
                                             .arg(shares.join(QStringLiteral(", "))));
    for (const auto &row : split.rows)
        for (qsizetype i = 0; i < shares.size(); ++i)
            if (!whole(money(row.at(i + 1))))
                out << QStringLiteral("%1: split share %2 is %3")
                           .arg(row.at(0).toString().trimmed(), shares.at(i), money(row.at(i + 1)).toString());
    return out;
}

// An occupant has one line of a revenue code a month (those revoked or
// carried to a later line aside), and the month's rental once the batch of
// the month ran: a line counts for the month of an assessment begun in it
// (a balance re-assessed into a later month is its first month's).
QStringList rentalsOfTheMonth(World &w)
{
    QStringList out;
    const srv::ResultSet lines = w.query(QStringLiteral(
        "select Refnum, HospNum, RevenueID, PeriodDate, coalesce(RecordStatus, '') from Billing..tbCashassessment"));
    QHash<QString, QString> begun; // assessment -> its first month
    for (const auto &row : lines.rows) {
        const QString ref = row.at(0).toString().trimmed(), month = day(row.at(3)).left(7);
        if (!begun.contains(ref) || month < begun.value(ref))
            begun.insert(ref, month);
    }
    QHash<QString, QStringList> ofMonth; // occupant|code|month -> assessments
    for (const auto &row : lines.rows) {
        const QString ref = row.at(0).toString().trimmed(), month = day(row.at(3)).left(7);
        const QString status = row.at(4).toString().trimmed().toUpper();
        if (status == QLatin1String("R") || status == QLatin1String("F") || begun.value(ref) != month)
            continue;
        ofMonth[QStringList{row.at(1).toString().trimmed().toUpper(), row.at(2).toString().trimmed().toUpper(), month}
                    .join(QLatin1Char('|'))]
            << ref;
    }
    QStringList keys = ofMonth.keys();
    keys.sort();
    for (const QString &k : keys)
        if (ofMonth.value(k).size() > 1)
            out << QStringLiteral("%1: %2 lines of the month (%3)").arg(k).arg(ofMonth.value(k).size()).arg(
                ofMonth.value(k).join(QStringLiteral(", ")));
    const srv::ResultSet runs = w.query(QStringLiteral("select distinct ReportDate from Billing..tbBillRentalAssessLog"));
    const srv::ResultSet occupants =
        w.query(QStringLiteral("select DoctorID from Build_File..tbCoDoctor where GrossRental > 0"));
    QStringList months;
    for (const auto &r : runs.rows)
        if (!months.contains(day(r.at(0)).left(7)))
            months << day(r.at(0)).left(7);
    months.sort();
    for (const QString &month : months)
        for (const auto &d : occupants.rows) {
            const QString occupant = QLatin1Char('0') + d.at(0).toString().trimmed().toUpper() + QLatin1Char('R');
            if (!ofMonth.contains(QStringList{occupant, QStringLiteral("28"), month}.join(QLatin1Char('|'))))
                out << QStringLiteral("%1: no rental of %2, though the month's batch ran").arg(occupant, month);
        }
    return out;
}

} // namespace

const std::vector<Invariant> &invariants()
{
    static const std::vector<Invariant> all = {
        {QStringLiteral("cached receivable figures equal the lines"), cachedFigures},
        {QStringLiteral("a fee payment is disbursed once, every stamp has its posting"), disbursedOnce},
        {QStringLiteral("an exam is paid a commission once"), commissionOnce},
        {QStringLiteral("no day of a visit is charged interest twice"), interestOnce},
        {QStringLiteral("open statements never ask a payer for more than it owes"), statementsWithinShares},
        {QStringLiteral("a discount type's lines add up to its last computed amount"), discountsAsComputed},
        {QStringLiteral("the payer shares add up to the balance"), sharesAddUp},
        {QStringLiteral("discount details and loyalty redemptions stand with their lines"), keptWithTheirLines},
        {QStringLiteral("every reference's lines and every payer share are whole cents"), wholeCents},
        {QStringLiteral("an occupant has one line of a code a month, and its rental once the month's batch ran"),
         rentalsOfTheMonth},
        {QStringLiteral("a housekeeping step changes no figure"), housekeepingChangesNoFigure},
    };
    return all;
}

} // namespace opseq
