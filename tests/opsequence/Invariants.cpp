// The data model's invariants (docs/data-model.md, "Invariants"), each one
// check that reads the stores through T-SQL, so it runs on both engines.

#include "tests/opsequence/OpSequence.h"

#include "platform/runtime/TextFunctions.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <tuple>
#include <vector>

namespace opseq {

namespace {

QString q(const QString &s) { return QLatin1Char('\'') + SqlQuote(s) + QLatin1Char('\''); }
Currency money(const QVariant &v) { return Currency::fromVariant(v.isNull() ? QVariant(0) : v); }
QString day(const QVariant &v) { return v.toString().left(10); }

// A line table with its archive, where purging and the transfers move the
// lines of settled visits keeping their numbers: the lines of a visit are
// read in both.
const QString kLineColumns = QStringLiteral("LineID, IDNum, LGRP, NetAmount, DocNumber, ConsolidatedFrom, RevenueID, "
                                            "AccountNum, TransDate");
const QString kShareColumns = QStringLiteral("IDNum, DrCr, LGRP, AccountNum, NetAmount");
QString withArchive(const char *table, const QString &columns = kLineColumns)
{
    return QStringLiteral("(select %1 from %2 union all select %1 from %2Old)").arg(columns, QLatin1String(table));
}
const char *const kInLines = "Billing..tbbilldailybill";
const char *const kOutLines = "Billing..tbbillopdailyout";

// SUM, a correlated sum whose %1 is a line table, over each line table and
// each archive apart, joined by BETWEEN: over their union SQLite read every
// line for each row asked about, past the tables' indexes.
QString eachLineTable(const QString &sum, const QString &between)
{
    QStringList parts;
    for (const char *table : {kInLines, kOutLines})
        parts << sum.arg(QLatin1String(table)) << sum.arg(QLatin1String(table) + QLatin1String("Old"));
    return parts.join(between);
}

// The four sums eachLineTable() gave, from ROW's cell FIRST on.
template <typename Row>
Currency fourSums(const Row &row, int first)
{
    Currency sum;
    for (int i = first; i < first + 4; ++i)
        sum += money(row.at(i));
    return sum;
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
// charges of one visit that stand do not overlap. A charge stands while its
// 'I' lines under its reference, live and archived, net above 0; one taken
// back covered no day (where interest starts reads it so), its record stays,
// and the same days may be charged again. (A consultation's charge moves to
// its admission only taken back.) Nor a date, nor interest already charged:
// below.
QStringList interestOnce(World &w)
{
    struct Period {
        QString visit, ref, from, through;
        Currency standing;
    };
    const QString lines = QStringLiteral("(select * from %1 i union all select * from %2 o)")
                              .arg(withArchive(kInLines, QStringLiteral("IDNum, RefNum, LGRP, NetAmount")),
                                   withArchive(kOutLines, QStringLiteral("IDNum, RefNum, LGRP, NetAmount")));
    QHash<QString, QList<Period>> byVisit;
    for (const auto &row : w.query(QStringLiteral(
             "select r.IDNum, r.RefNum, r.ChargedFrom, r.ChargedThrough, (select coalesce(sum(l.NetAmount), 0) from %1 l "
             "where l.IDNum = r.IDNum and l.RefNum = r.RefNum and l.LGRP = 'I') from Billing..tbZevaInterestCharged r")
                               .arg(lines)).rows) {
        const Currency standing = Currency::fromVariant(row.at(4));
        if (standing <= Currency())
            continue;
        const QString visit = row.at(0).toString().trimmed().toUpper();
        byVisit[visit].append({visit, row.at(1).toString().trimmed(), day(row.at(2)), day(row.at(3)), standing});
    }
    QStringList out;
    for (auto it = byVisit.cbegin(); it != byVisit.cend(); ++it)
        for (qsizetype i = 0; i < it->size(); ++i)
            for (qsizetype k = i + 1; k < it->size(); ++k) {
                const Period &a = it->at(i), &b = it->at(k);
                if (a.from < b.through && b.from < a.through)
                    out << QStringLiteral("%1 %2 (%3 to %4, standing %5) and %6 %7 (%8 to %9, standing %10) charge the "
                                          "same days; neither was taken back")
                               .arg(a.visit, a.ref, a.from, a.through, a.standing.toString(), b.visit, b.ref, b.from,
                                    b.through, b.standing.toString());
            }
    // One charge per visit and posting date: the interest lines under a
    // recorded charge's reference, live and archived, hold that charge, or
    // less once a correction took part or all of it back, never below
    // nothing. Two charges under one date net to more.
    for (const auto &row : w.query(QStringLiteral(
             "select r.IDNum, r.RefNum, r.Interest, (select coalesce(sum(l.NetAmount), 0) from %1 l "
             "where l.IDNum = r.IDNum and l.RefNum = r.RefNum and l.LGRP = 'I') from Billing..tbZevaInterestCharged r")
                               .arg(lines)).rows) {
        const Currency recorded = Currency::fromVariant(row.at(2)), standing = Currency::fromVariant(row.at(3));
        if (standing > recorded || standing < Currency())
            out << QStringLiteral("%1 %2: its interest lines net to %3, outside nothing to the %4 recorded charged")
                       .arg(row.at(0).toString().trimmed(), row.at(1).toString().trimmed(), standing.toString(),
                            recorded.toString());
    }
    // Never on interest already charged: a charge's base is the visit's
    // balance less its 'I' lines, live and archived, which is what its other
    // lines add up to. Checked while the charge is the visit's newest line
    // (nothing posted or brought in since; a move of lines out of it is
    // refused once interest came after them), on visits not split, while the
    // charge stands: one taken back charged nothing, and no longer holds the
    // lines it was computed over.
    for (const auto &[visits, table] : {std::pair{"Patient_Data..tbPatient", kInLines},
                                        std::pair{"Patient_Data..tbOutPatient", kOutLines}}) {
        const QString all = withArchive(table, QStringLiteral("LineID, IDNum, RefNum, LGRP, NetAmount"));
        for (const auto &row : w.query(QStringLiteral(
                 "select r.IDNum, r.RefNum, r.Base, (select coalesce(sum(l.NetAmount), 0) from %1 l where l.IDNum = r.IDNum "
                 "and l.LGRP <> 'I') from Billing..tbZevaInterestCharged r join %2 p on p.IDNum = r.IDNum "
                 "where r.Interest > 0 and r.IDNum not in (select IDNum from Billing..tbZevaMultipleCompanyMaster) "
                 "and (select coalesce(sum(l.NetAmount), 0) from %1 l where l.IDNum = r.IDNum and l.RefNum = r.RefNum "
                 "and l.LGRP = 'I') <> 0 "
                 "and (select max(l.LineID) from %1 l where l.IDNum = r.IDNum) = "
                 "(select max(l.LineID) from %1 l where l.IDNum = r.IDNum and l.RefNum = r.RefNum and l.LGRP = 'I')")
                                   .arg(all, QLatin1String(visits))).rows) {
            const Currency base = Currency::fromVariant(row.at(2)), others = Currency::fromVariant(row.at(3));
            if (base != others)
                out << QStringLiteral("%1 %2 was charged on a base of %3; its lines other than interest add up to %4")
                           .arg(row.at(0).toString().trimmed(), row.at(1).toString().trimmed(), base.toString(),
                                others.toString());
        }
    }
    return out;
}

// What each payer of a visit owes, worked from the visit's lines and its
// stored split alone (data-model.md, section 8), never read from the server:
// without a split row the visit's account owes the whole balance; with one,
// a secondary owes its stored hospital-bill and fee shares plus what the
// credit lines (every group but 'H', 'I', 'F') posted under its account add,
// each on the part (hospital bill or fee) its line is on; the primary owes
// the rest. Accounts are matched without regard to case.
struct WorkedShare {
    QString account; // as stored
    bool primary = false;
    Currency hosp, fee;
    Currency amount() const { return hosp + fee; }
};
QList<WorkedShare> workedShares(World &w, const QString &idNum)
{
    const QString id = q(idNum.trimmed());
    Currency hosp, fee;
    QHash<QString, std::pair<Currency, Currency>> credits; // upper-cased account -> hospital, fee
    const srv::ResultSet lines = w.query(
        QStringLiteral("select DrCr, LGRP, coalesce(AccountNum, ''), NetAmount from %1 l where l.IDNum = %2 "
                       "union all select DrCr, LGRP, coalesce(AccountNum, ''), NetAmount from %3 l where l.IDNum = %2")
            .arg(withArchive(kInLines, kShareColumns), id, withArchive(kOutLines, kShareColumns)));
    for (const auto &row : lines.rows) {
        const bool onFee = row.at(0).toString().trimmed().toUpper() == QLatin1String("P");
        const QString g = row.at(1).toString().trimmed().toUpper();
        const Currency net = money(row.at(3));
        (onFee ? fee : hosp) += net;
        if (g != QLatin1String("H") && g != QLatin1String("I") && g != QLatin1String("F")) {
            auto &c = credits[row.at(2).toString().trimmed().toUpper()];
            (onFee ? c.second : c.first) += net;
        }
    }
    QList<WorkedShare> out;
    WorkedShare first;
    first.primary = true;
    const srv::ResultSet split = w.query(
        QStringLiteral("select PrimaryAccount, Account1, HospBill1, ProfFee1, Account2, HospBill2, ProfFee2, Account3, "
                       "HospBill3, ProfFee3, Account4, HospBill4, ProfFee4, Account5, HospBill5, ProfFee5 "
                       "from Billing..tbZevaMultipleCompanyMaster where IDNum = %1").arg(id));
    QList<WorkedShare> secondaries;
    if (!split.rows.empty()) {
        const auto &r = split.rows.front();
        first.account = r.at(0).toString().trimmed();
        for (int i = 0; i < 5; ++i) {
            const QString account = r.at(1 + i * 3).toString().trimmed();
            if (account.isEmpty())
                continue;
            WorkedShare s;
            s.account = account;
            const auto c = credits.value(account.toUpper());
            s.hosp = money(r.at(2 + i * 3)) + c.first;
            s.fee = money(r.at(3 + i * 3)) + c.second;
            secondaries << s;
        }
    }
    if (first.account.isEmpty())
        first.account = w.one(QStringLiteral("select AccountNum from Billing..tbZevaMaster where IDNum = %1").arg(id)).trimmed();
    if (first.account.isEmpty())
        first.account = w.one(QStringLiteral("select AccountNum from Patient_Data..tbPatient where IDNum = %1 union all "
                                             "select AccountNum from Patient_Data..tbOutPatient where IDNum = %1").arg(id))
                            .trimmed();
    first.hosp = hosp;
    first.fee = fee;
    for (const WorkedShare &s : std::as_const(secondaries)) {
        first.hosp -= s.hosp;
        first.fee -= s.fee;
    }
    out << first << secondaries;
    return out;
}

// What ACCOUNT owes on the visit, of SHARES; 0 when it is no payer of it.
Currency shareOf(const QList<WorkedShare> &shares, const QString &account)
{
    for (const WorkedShare &s : shares)
        if (s.account.compare(account.trimmed(), Qt::CaseInsensitive) == 0)
            return s.amount();
    return Currency();
}

// What a visit's open statements ask of a payer never exceeds what that payer
// owes on it now (its share, section 8, worked from the lines): per visit and
// billed account, the open details' amounts less what the account settled on
// the visit since each statement (its credit lines of every group but 'H',
// 'I', 'F'). A detail whose header is missing is open.
QStringList statementsWithinShares(World &w)
{
    QStringList out;
    // What the billed account settled on the visit since the statement, per table.
    const QString settled = QStringLiteral(
        "(select sum(l.NetAmount) from %1 l where l.IDNum = d.IDNum and upper(coalesce(l.AccountNum, '')) = "
        "upper(d.AccountNum) and l.LGRP not in ('H', 'I', 'F') and l.TransDate >= h.InvoiceDate)");
    const srv::ResultSet r = w.query(
        QStringLiteral("select d.IDNum, d.InvoiceNumber, d.AccountNum, d.Amount, ")
        + eachLineTable(settled, QStringLiteral(", "))
        + QStringLiteral(" from Billing..tbZevaInvoiceDetail d left join Billing..tbZevaInvoiceMaster h "
                         "on h.InvoiceNumber = d.InvoiceNumber where coalesce(h.Status, '') <> 'C'"));
    QHash<QString, Currency> open;
    QHash<QString, QStringList> numbers;
    for (const auto &row : r.rows) {
        const QString key = row.at(0).toString().trimmed() + QLatin1Char('|') + row.at(2).toString().trimmed().toUpper();
        open[key] += money(row.at(3)) + fourSums(row, 4);
        numbers[key] << row.at(1).toString().trimmed();
    }
    QHash<QString, QList<WorkedShare>> shares;
    for (auto it = open.cbegin(); it != open.cend(); ++it) {
        const QString id = it.key().section(QLatin1Char('|'), 0, 0);
        const QString account = it.key().section(QLatin1Char('|'), 1);
        if (!shares.contains(id))
            shares.insert(id, workedShares(w, id));
        const Currency owed = std::max(shareOf(shares.value(id), account), Currency());
        if (it.value() > owed)
            out << QStringLiteral("%1: %2 open on statements %3 of %4, which owes %5")
                       .arg(id, it.value().toString(), numbers.value(it.key()).join(QLatin1Char(',')), account,
                            owed.toString());
    }
    return out;
}

// One open statement per visit and account: a visit's share is never billed
// to a payer on two statements not cancelled.
QStringList oneOpenStatement(World &w)
{
    QStringList out;
    const srv::ResultSet r = w.query(QStringLiteral(
        "select d.IDNum, upper(d.AccountNum), d.InvoiceNumber from Billing..tbZevaInvoiceDetail d "
        "left join Billing..tbZevaInvoiceMaster h on h.InvoiceNumber = d.InvoiceNumber "
        "where coalesce(h.Status, '') <> 'C'"));
    QHash<QString, QStringList> byPair;
    for (const auto &row : r.rows) {
        QStringList &numbers = byPair[row.at(0).toString().trimmed().toUpper() + QLatin1Char(' ')
                                      + row.at(1).toString().trimmed()];
        const QString number = row.at(2).toString().trimmed();
        if (!numbers.contains(number))
            numbers << number;
    }
    for (auto it = byPair.cbegin(); it != byPair.cend(); ++it)
        if (it->size() > 1) {
            QStringList sorted = *it;
            sorted.sort();
            out << QStringLiteral("%1: on open statements %2").arg(it.key(), sorted.join(QLatin1Char(',')));
        }
    out.sort();
    return out;
}

// A discount type's lines on a visit add up to the amount its last save
// computed: its details (a save per revenue) and its per-revenue summary (a
// save per item), doctors' rows aside. A merged visit's too, since a
// consultation's details go with its lines.
QStringList discountsAsComputed(World &w)
{
    QStringList out;
    const QString lines = QStringLiteral("max((select sum(l.NetAmount) from %1 l where l.IDNum = d.IDNum "
                                         "and l.RevenueID = d.DiscountCode))");
    const QString computed = QStringLiteral(
        "(select IDNum, DiscountCode, Discount from Billing..tbBillDiscountDetails where coalesce(RevenueID, '') <> 'MD' "
        "union all select IDNum, DiscountCode, Discount from Billing..tbBillDiscountPerRevenue "
        "where coalesce(RevenueID, '') <> 'MD')");
    const srv::ResultSet r = w.query(QStringLiteral("select d.IDNum, d.DiscountCode, sum(d.Discount), %1 from %2 d "
                                                    "group by d.IDNum, d.DiscountCode")
                                         .arg(eachLineTable(lines, QStringLiteral(", ")), computed));
    for (const auto &row : r.rows) {
        const Currency computedAmount = money(row.at(2));
        const Currency posted = -fourSums(row, 3);
        if (posted != computedAmount)
            out << QStringLiteral("%1 discount %2: computed %3, its lines %4")
                       .arg(row.at(0).toString().trimmed(), row.at(1).toString().trimmed(), computedAmount.toString(),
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

// Each payer's figures as every report reads them (the payer rows of
// sp_ZEVA_LoadMultipleCompanies_Ver2) are the ones worked from the lines and
// the stored split, on every split visit and every visit on an open
// statement: each payer's hospital-bill part, fee part and total, so they add
// up to the balance.
QStringList payerFigures(World &w)
{
    QStringList out;
    const srv::ResultSet visits = w.query(QStringLiteral(
        "select IDNum from Billing..tbZevaMultipleCompanyMaster union select d.IDNum from Billing..tbZevaInvoiceDetail d "
        "left join Billing..tbZevaInvoiceMaster h on h.InvoiceNumber = d.InvoiceNumber where coalesce(h.Status, '') <> 'C'"));
    QStringList ids;
    for (const auto &row : visits.rows)
        ids << row.at(0).toString().trimmed();
    ids.removeDuplicates();
    ids.sort();
    for (const QString &id : std::as_const(ids)) {
        const QList<WorkedShare> worked = workedShares(w, id);
        const srv::ResultSet shown = w.reportedShares ? w.reportedShares(w, id)
                                                      : w.query(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2 ") + q(id));
        const int acc = int(shown.columns.indexOf(QStringLiteral("AccountNum")));
        const int amount = int(shown.columns.indexOf(QStringLiteral("Amount")));
        const int hosp = int(shown.columns.indexOf(QStringLiteral("HospBill")));
        const int fee = int(shown.columns.indexOf(QStringLiteral("ProfFee")));
        if (acc < 0 || amount < 0 || hosp < 0 || fee < 0) {
            out << QStringLiteral("%1: the payer rows lack a column").arg(id);
            continue;
        }
        QStringList problems;
        QSet<QString> seen;
        for (const auto &row : shown.rows) {
            const QString account = row.at(acc).toString().trimmed();
            seen.insert(account.toUpper());
            const WorkedShare *mine = nullptr;
            for (const WorkedShare &s : worked)
                if (s.account.compare(account, Qt::CaseInsensitive) == 0)
                    mine = &s;
            if (!mine) {
                problems << QStringLiteral("%1 is shown owing %2 but is no payer").arg(account, money(row.at(amount)).toString());
                continue;
            }
            if (money(row.at(hosp)) != mine->hosp || money(row.at(fee)) != mine->fee || money(row.at(amount)) != mine->amount())
                problems << QStringLiteral("%1 shown %2 (hospital %3, fees %4), its share of the lines %5 (%6, %7)")
                                .arg(account, money(row.at(amount)).toString(), money(row.at(hosp)).toString(),
                                     money(row.at(fee)).toString(), mine->amount().toString(), mine->hosp.toString(),
                                     mine->fee.toString());
        }
        for (const WorkedShare &s : worked)
            if (!seen.contains(s.account.toUpper()))
                problems << QStringLiteral("payer %1 (owing %2) is not shown").arg(s.account, s.amount().toString());
        if (!problems.isEmpty())
            out << QStringLiteral("%1: %2").arg(id, problems.join(QStringLiteral("; ")));
    }
    return out;
}

// A line number is never handed out twice: in each kind (in-patient lines
// and their archive, out-patient lines and theirs) a number stands on one
// line at a time, and a number once seen always names the same line (what
// its posting wrote: visit, reference, code, item, amount, side, date,
// clerk), whether it moved to the archive or was moved away or deleted. A
// number that has left both tables (its line moved to the other kind or
// deleted) never stands on a line again, even one that looks the same: a
// consultation's lines moved back keep no number they had before.
QStringList lineNumbersOnce(World &w)
{
    static const QString gone = QStringLiteral("\x01gone\x01");
    QStringList out;
    QHash<QString, QString> &seen = w.linesSeen();
    QSet<QString> present;
    for (const auto &[table, kind] : {std::pair{kInLines, "I"}, std::pair{kOutLines, "O"}}) {
        const QString columns = QStringLiteral("LineID, IDNum, RefNum, RevenueID, ItemID, Amount, DrCr, TransDate, UserID");
        const srv::ResultSet r = w.query(QStringLiteral("select %1 from %2 union all select %1 from %2Old")
                                             .arg(columns, QLatin1String(table)));
        QSet<qint64> now;
        for (const auto &row : r.rows) {
            const qint64 number = row.at(0).toLongLong();
            const QString key = QLatin1String(kind) + QLatin1Char('|') + QString::number(number);
            QStringList parts;
            for (int i = 1; i < 9; ++i)
                parts << (i == 5 ? money(row.at(i)).toString() : row.at(i).toString().trimmed().toUpper());
            const QString what = parts.join(QLatin1Char(' '));
            if (now.contains(number))
                out << QStringLiteral("%1: number on two lines at once").arg(key);
            now.insert(number);
            present.insert(key);
            const auto it = seen.find(key);
            if (it == seen.end())
                seen.insert(key, what);
            else if (it->startsWith(gone)) {
                out << QStringLiteral("%1: handed out again after its line left (was %2, now %3)")
                           .arg(key, it->mid(gone.size()), what);
                *it = what;
            } else if (*it != what)
                out << QStringLiteral("%1: was %2, now %3").arg(key, *it, what);
        }
    }
    for (auto it = seen.begin(); it != seen.end(); ++it)
        if (!present.contains(it.key()) && !it->startsWith(gone))
            *it = gone + *it;
    // The mover's record tells what happened before the run too: a number a
    // line was moved away from stands on no line of that kind again, and no
    // later move brings a line to it.
    for (const auto &[table, kind] : {std::pair{kInLines, "I"}, std::pair{kOutLines, "O"}}) {
        const srv::ResultSet r = w.query(
            QStringLiteral("select v.FromLineID from Billing..tbZevaLineMove v where upper(v.FromTable) = '%1' and "
                           "(exists (select 1 from %2 l where l.LineID = v.FromLineID) or "
                           "exists (select 1 from %2Old l where l.LineID = v.FromLineID)) "
                           "union all select b.ToLineID from Billing..tbZevaLineMove a join Billing..tbZevaLineMove b "
                           "on upper(b.ToTable) = '%1' and upper(a.FromTable) = '%1' and b.ToLineID = a.FromLineID "
                           "and b.MoveID > a.MoveID")
                .arg(QLatin1String(kind), QLatin1String(table)));
        for (const auto &row : r.rows)
            out << QStringLiteral("%1|%2: handed out again after a move took its line away")
                       .arg(QLatin1String(kind), row.at(0).toString());
    }
    return out;
}

// A receipt is never allocated beyond its amount: Σ Amount of its payment
// lines ('S', live and archived, both kinds) lies between 0 and the receipt's
// Amount (section 7).
QStringList receiptsWithinAmount(World &w)
{
    QStringList out;
    const QString onReceipt = QStringLiteral("(select sum(l.Amount) from %1 l where l.RefNum = o.RefNum and l.LGRP = 'S')");
    const srv::ResultSet r = w.query(QStringLiteral("select o.RefNum, o.Amount, %1 from Billing..tbCashORMaster o")
                                         .arg(eachLineTable(onReceipt, QStringLiteral(", "))));
    for (const auto &row : r.rows) {
        const Currency allocated = fourSums(row, 2);
        const Currency amount = money(row.at(1));
        if (allocated > amount || allocated < Currency())
            out << QStringLiteral("receipt %1 of %2: %3 allocated")
                       .arg(row.at(0).toString().trimmed(), amount.toString(), allocated.toString());
    }
    return out;
}

// A clinic's withholding is taken off its rental only: per occupant and
// month, what the withholding lines take ("WT", negative) is never more than
// the rental lines ("28") hold; a line revoked or carried to a later one
// counts in neither (data-model.md, section 12).
QStringList withholdingWithinRental(World &w)
{
    QStringList out;
    QHash<QString, std::pair<Currency, Currency>> months; // occupant|yyyy-MM -> rental, withheld
    for (const auto &row : w.query(QStringLiteral(
             "select HospNum, PeriodDate, RevenueID, Amount from Billing..tbCashassessment where RevenueID in "
             "('28', 'WT') and coalesce(RecordStatus, '') not in ('R', 'F')")).rows) {
        auto &m = months[row.at(0).toString().trimmed().toUpper() + QLatin1Char('|') + day(row.at(1)).left(7)];
        (row.at(2).toString().trimmed() == QLatin1String("28") ? m.first : m.second) += money(row.at(3));
    }
    for (auto it = months.cbegin(); it != months.cend(); ++it)
        if (-it->second > it->first)
            out << QStringLiteral("%1: withholding %2 of a rental of %3")
                       .arg(it.key(), (-it->second).toString(), it->first.toString());
    out.sort();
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

// The account ledger brings forward what each visit's lines before its
// start add up to, live and archived (section 22): per receivable visit, its
// rows brought forward ("BALANCE FORWARD", one per payer of a split, "SHARE
// OF BILL" where nothing came before) add up to Σ NetAmount of its lines
// dated before the start. Taken from the first of this month and from the
// day after the last day on which an archived visit's lines so far add up
// to something (where a ledger reading live lines alone starts short).
QStringList balanceForward(World &w)
{
    QList<QDate> starts{QDate(w.today().year(), w.today().month(), 1)};
    {
        QHash<QString, Currency> sofar;
        QList<QDate> owing;
        const srv::ResultSet archived = w.query(QStringLiteral(
            "select IDNum, TransDate, NetAmount from Billing..tbbilldailybillOld union all "
            "select IDNum, TransDate, NetAmount from Billing..tbbillopdailyoutOld"));
        std::vector<std::tuple<QString, QString, Currency>> lines;
        for (const auto &row : archived.rows)
            lines.emplace_back(day(row.at(1)), row.at(0).toString().trimmed().toUpper(), money(row.at(2)));
        std::sort(lines.begin(), lines.end(), [](const auto &x, const auto &y) {
            return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
        });
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto &[d, visit, net] = lines[i];
            sofar[visit] += net;
            const bool lastOfDay = i + 1 == lines.size() || std::get<0>(lines[i + 1]) != d
                || std::get<1>(lines[i + 1]) != visit;
            if (lastOfDay && !sofar.value(visit).isZero())
                if (const QDate after = QDate::fromString(d, Qt::ISODate).addDays(1); after.isValid() && !owing.contains(after))
                    owing << after;
        }
        std::sort(owing.begin(), owing.end());
        if (const QDate d = owing.value(owing.size() - 1); d.isValid() && !starts.contains(d))
            starts << d;
    }
    QStringList out;
    for (const QDate &start : starts) {
        const QString from = q(start.toString(Qt::ISODate));
        QHash<QString, Currency> lines, shown;
        for (const auto &[visits, table] : {std::pair{"Patient_Data..tbPatient", kInLines},
                                            std::pair{"Patient_Data..tbOutPatient", kOutLines}})
            for (const auto &row : w.query(QStringLiteral("select l.IDNum, sum(l.NetAmount) from %1 l join %2 p on p.IDNum = "
                                                          "l.IDNum join Billing..tbZevaMaster z on z.IDNum = l.IDNum "
                                                          "where l.TransDate < %3 group by l.IDNum")
                                               .arg(withArchive(table), QLatin1String(visits), from))
                                       .rows)
                lines[row.at(0).toString().trimmed().toUpper()] += money(row.at(1));
        const srv::ResultSet ledger =
            w.reportedLedger ? w.reportedLedger(w, start)
                             : w.query(QStringLiteral("Billing..sp_Zeva_RepAccountLedger %1, %1, '', '', 'A'")
                                           .arg(q(start.toString(QStringLiteral("MM/dd/yyyy")))));
        const qsizetype id = ledger.columns.indexOf(QStringLiteral("IDNum"));
        const qsizetype kind = ledger.columns.indexOf(QStringLiteral("RowKind"));
        const qsizetype net = ledger.columns.indexOf(QStringLiteral("Net"));
        if (id < 0 || kind < 0 || net < 0)
            return {QStringLiteral("the account ledger has no IDNum, RowKind or Net column")};
        for (const auto &row : ledger.rows)
            if (row.at(kind).toInt() == 0)
                shown[row.at(id).toString().trimmed().toUpper()] += money(row.at(net));
        QSet<QString> visits;
        for (auto it = lines.cbegin(); it != lines.cend(); ++it)
            visits.insert(it.key());
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            visits.insert(it.key());
        QStringList sorted(visits.begin(), visits.end());
        sorted.sort();
        for (const QString &v : sorted)
            if (lines.value(v) != shown.value(v))
                out << QStringLiteral("%1: the account ledger from %2 brings forward %3, its lines before it add up to %4")
                           .arg(v, start.toString(QStringLiteral("MM/dd/yyyy")), shown.value(v).toString(),
                                lines.value(v).toString());
    }
    return out;
}

// On a split step the split stored divides the bill (section 8): no share
// below nothing, each secondary's hospital-bill and fee shares within the
// bill's two parts (Σ NetAmount of the visit's 'H', 'I' and of its 'F'
// lines, live and archived), the primary's the rest, and each payer's total
// its two shares. Later lines change the bill and leave the split as
// stored, so it is held on the step that stored it.
QStringList splitAsStored(World &w)
{
    static const QStringList splitSteps = {QStringLiteral("split"), QStringLiteral("splitUnrecorded"),
                                           QStringLiteral("halfCentSplit")};
    if (!w.taken || !splitSteps.contains(w.taken->op) || w.taken->args.isEmpty())
        return {};
    const QString id = w.taken->args.at(0).trimmed();
    const srv::ResultSet r = w.query(
        QStringLiteral("select HospBillPrimary, HospBill1, HospBill2, HospBill3, HospBill4, HospBill5, ProfFeePrimary, "
                       "ProfFee1, ProfFee2, ProfFee3, ProfFee4, ProfFee5, PrimaryAccountAmount, Account1Amount, "
                       "Account2Amount, Account3Amount, Account4Amount, Account5Amount "
                       "from Billing..tbZevaMultipleCompanyMaster where IDNum = %1").arg(q(id)));
    if (r.rows.empty())
        return {QStringLiteral("%1: a split step stored no split").arg(id)};
    const auto &row = r.rows.front();
    Currency hospital, fee;
    for (const char *table : {kInLines, kOutLines})
        for (const auto &l : w.query(QStringLiteral("select l.LGRP, sum(l.NetAmount) from %1 l where l.IDNum = %2 "
                                                    "group by l.LGRP").arg(withArchive(table), q(id))).rows) {
            const QString g = l.at(0).toString().trimmed().toUpper();
            if (g == QLatin1String("H") || g == QLatin1String("I"))
                hospital += money(l.at(1));
            else if (g == QLatin1String("F"))
                fee += money(l.at(1));
        }
    QStringList out;
    Currency hospitalTaken, feeTaken;
    for (int i = 0; i < 6; ++i) {
        const Currency h = money(row.at(i)), f = money(row.at(6 + i)), total = money(row.at(12 + i));
        const QString payer = i == 0 ? QStringLiteral("the primary") : QStringLiteral("partition %1").arg(i);
        if (h.isNegative() || f.isNegative())
            out << QStringLiteral("%1: %2 stored a share below nothing (%3, %4)").arg(id, payer, h.toString(), f.toString());
        if (total != h + f)
            out << QStringLiteral("%1: %2 stored a total of %3 for shares of %4 and %5")
                       .arg(id, payer, total.toString(), h.toString(), f.toString());
        if (i > 0) {
            hospitalTaken += h;
            feeTaken += f;
        }
    }
    if (hospitalTaken > hospital || feeTaken > fee)
        out << QStringLiteral("%1: the partitions stored %2 of a hospital bill of %3 and %4 of fees of %5")
                   .arg(id, hospitalTaken.toString(), hospital.toString(), feeTaken.toString(), fee.toString());
    if (money(row.at(0)) != hospital - hospitalTaken || money(row.at(6)) != fee - feeTaken)
        out << QStringLiteral("%1: the primary stored %2 and %3, the rest of the bill is %4 and %5")
                   .arg(id, money(row.at(0)).toString(), money(row.at(6)).toString(),
                        (hospital - hospitalTaken).toString(), (fee - feeTaken).toString());
    return out;
}

// A housekeeping step moves what it covers (section 22): after purging or
// a closing transfer as of a day, no live line is left of a receivable
// visit of the kinds it covers discharged by the end of that day whose
// lines, live and archived, add up to nothing and none of which is dated
// after it; after the transfer of old transactions over a period, of any
// visit discharged by its end so whose discharge or last line, whichever
// came later, lies in the period (a visit belongs to the period it was
// settled in). The visit settled just before the step is one.
QStringList housekeepingMovesSettled(World &w)
{
    if (!w.taken || !isHousekeeping(w.taken->op) || w.taken->args.size() < 2)
        return {};
    const QStringList &a = w.taken->args;
    const bool transfer = w.taken->op == QLatin1String("transferOld");
    const auto dayOf = [](const QString &mdy) { return QDate::fromString(mdy, QStringLiteral("MM/dd/yyyy")); };
    const QDate from = transfer ? dayOf(a[0]) : QDate(1900, 1, 1);
    const QDate end = dayOf(a[1]).addDays(1);
    const QString run = transfer ? QString() : a[0];
    QStringList out;
    for (const auto &[visits, table, kind] : {std::tuple{"Patient_Data..tbPatient", kInLines, "1"},
                                              std::tuple{"Patient_Data..tbOutPatient", kOutLines, "2"}}) {
        if (!transfer && run != QLatin1String("0") && run != QLatin1String(kind))
            continue;
        const QString all = withArchive(table, QStringLiteral("IDNum, NetAmount, TransDate"));
        const srv::ResultSet r = w.query(
            QStringLiteral("select p.IDNum, (select sum(l.NetAmount) from %1 l where l.IDNum = p.IDNum), "
                           "(select count(*) from %1 l where l.IDNum = p.IDNum and l.TransDate >= %4) "
                           "from %2 p where p.dcrdate < %4%5 and exists (select 1 from %6 l where l.IDNum = p.IDNum) "
                           "and (p.dcrdate >= %3 or exists (select 1 from %1 l where l.IDNum = p.IDNum "
                           "and l.TransDate >= %3)) order by p.IDNum")
                .arg(all, QLatin1String(visits), q(from.toString(Qt::ISODate)), q(end.toString(Qt::ISODate)),
                     transfer ? QString()
                              : QStringLiteral(" and exists (select 1 from Billing..tbZevaMaster z where z.IDNum = p.IDNum)"),
                     QLatin1String(table)));
        for (const auto &row : r.rows)
            if (money(row.at(1)).isZero() && row.at(2).toLongLong() == 0)
                out << QStringLiteral("%1: settled and discharged by %2, its lines are still live after %3(%4)")
                           .arg(row.at(0).toString().trimmed(), a[1], w.taken->op, a.mid(0, 2).join(QStringLiteral(", ")));
    }
    return out;
}

// A statement stamp names an open statement that lists the visit (section
// 10): a receivable record's BSNum is the number of a statement not
// cancelled (a detail without its header is open, as in 5) with a detail of
// the visit for the company of its BSCompany.
QStringList stampsOnOpenStatements(World &w)
{
    QSet<QString> listed; // number|visit|company
    for (const auto &row : w.query(QStringLiteral(
             "select d.InvoiceNumber, d.IDNum, d.Company from Billing..tbZevaInvoiceDetail d left join "
             "Billing..tbZevaInvoiceMaster h on h.InvoiceNumber = d.InvoiceNumber where coalesce(h.Status, '') <> 'C'")).rows)
        listed.insert(QStringList{row.at(0).toString().trimmed(), row.at(1).toString().trimmed().toUpper(),
                                  row.at(2).toString().trimmed().toUpper()}
                          .join(QLatin1Char('|')));
    QStringList out;
    for (const auto &row : w.query(QStringLiteral(
             "select IDNum, BSNum, BSCompany from Billing..tbZevaMaster where coalesce(BSNum, '') <> '' order by IDNum")).rows) {
        const QString visit = row.at(0).toString().trimmed(), number = row.at(1).toString().trimmed();
        const QString company = row.at(2).toString().trimmed();
        if (!listed.contains(QStringList{number, visit.toUpper(), company.toUpper()}.join(QLatin1Char('|'))))
            out << QStringLiteral("%1: stamped with statement %2 of %3, which is cancelled, missing or does not list it")
                       .arg(visit, number, company);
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
        {QStringLiteral("no day of a visit is charged interest twice, nor a date, nor interest already charged"), interestOnce},
        {QStringLiteral("open statements never ask a payer for more than it owes"), statementsWithinShares},
        {QStringLiteral("a discount type's lines add up to its last computed amount"), discountsAsComputed},
        {QStringLiteral("each payer's figures are its share of the lines"), payerFigures},
        {QStringLiteral("discount details and loyalty redemptions stand with their lines"), keptWithTheirLines},
        {QStringLiteral("a line number is never handed out twice"), lineNumbersOnce},
        {QStringLiteral("a receipt is never allocated beyond its amount"), receiptsWithinAmount},
        {QStringLiteral("one open statement per visit and account"), oneOpenStatement},
        {QStringLiteral("a clinic's withholding is never more than its rental"), withholdingWithinRental},
        {QStringLiteral("every reference's lines and every payer share are whole cents"), wholeCents},
        {QStringLiteral("an occupant has one line of a code a month, and its rental once the month's batch ran"),
         rentalsOfTheMonth},
        {QStringLiteral("a housekeeping step changes no figure"), housekeepingChangesNoFigure},
        {QStringLiteral("the account ledger brings forward each visit's lines before its start"), balanceForward},
        {QStringLiteral("a split step stores shares within the bill, the primary's the rest"), splitAsStored},
        {QStringLiteral("a statement stamp names an open statement that lists the visit"), stampsOnOpenStatements},
        {QStringLiteral("a housekeeping step moves every settled visit it covers"), housekeepingMovesSettled},
    };
    return all;
}

} // namespace opseq
