#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/LineTables.h"

#include "server/procs/store/PayerShares.h"
#include "server/procs/store/RefundLines.h"
#include "server/procs/rules/ReportDays.h"

namespace srv::store {

namespace {

// Refuses the visit's amounts (R, first column) when a sum of them could not
// be kept exactly (checkVisitExact).
void checkAmountsExact(const ResultSet &r, const QString &idNum);

// The user's code as it stands on file (the comparison ignores the letter
// case), or '' when EMPLOYEEID names no user.
QString userOnFile(ProcContext &ctx, const QString &employeeId)
{
    const QString code = employeeId.trimmed();
    if (code.isEmpty())
        return QString();
    return str(scalar(ctx, QStringLiteral("SELECT employeeid FROM password__tbpasswordmain WHERE employeeid = ?"),
                      {code}))
        .trimmed();
}

// Why a user code may not be stored as who did something: none given, or
// one that is not on file.
QString userProblem(const QString &employeeId)
{
    const QString code = employeeId.trimmed();
    if (code.isEmpty())
        return QStringLiteral("no user was given; nothing was stored");
    return QStringLiteral("user '%1' is not on file; nothing was stored").arg(code.left(20));
}

bool isSalaryDeduction(const QString &code)
{
    return code == QLatin1String("SD") || code == QLatin1String("SF");
}

// Every line is whole cents, whichever procedure posts it: a figure the
// server works out is rounded before it gets here, and one typed or sent
// finer than a cent is refused. Stored lines that hold part of a cent (an
// older system's, or written by hand) are taken back exactly: a finer
// amount passes where it leaves what the lines of its reference, code and
// item add to the bill whole cents again (their net: a credit takes back a
// debit). Before the line is written, lines that are whole cents already
// settle it (any finer amount beside them is refused); otherwise the net is
// read once it is written.
void checkWholeCents(ProcContext &ctx, bool inPatient, const LedgerLine &l, bool written)
{
    if (isWholeCents(l.amount))
        return;
    const Money held = sumAcrossArchive(
        ctx, lineKind(inPatient), QStringLiteral("CASE WHEN LGRP IN ('V', 'K') THEN Amount ELSE NetAmount END"),
        QStringLiteral("IDNum = ? AND coalesce(RefNum, '') = ? AND RevenueID = ? AND coalesce(ItemID, '') = ?"),
        {l.idNum, l.refNum.trimmed(), l.revenueId.trimmed(), l.itemId.trimmed()});
    if (written != isWholeCents(held))
        refuseLine(QStringLiteral("the amount %1 of the '%2' line under '%3' on admission '%4' is finer than a cent; "
                                  "the line was not posted")
                       .arg(shownAmount(l.amount), l.revenueId.trimmed(), l.refNum.trimmed(), l.idNum.trimmed()));
}

// Rules that hold before the line is written: texts, whole cents and
// refund lines.
void checkLineBefore(ProcContext &ctx, bool inPatient, const LedgerLine &l)
{
    for (const QString *t : {&l.idNum, &l.hospNum, &l.refNum, &l.revenueId, &l.itemId, &l.description, &l.drCr,
                             &l.lgrp, &l.arCode, &l.accountNum, &l.roomId, &l.userId, &l.postingGroup,
                             &l.packageCode, &l.disbursementType})
        if (t->contains(QChar(0)))
            refuseLine(QStringLiteral("a text of the line holds a NUL character; the line was not posted"));
    checkWholeCents(ctx, inPatient, l, false);
    const QString code = l.revenueId.trimmed().toUpper();
    if (isRefundLine(l.refNum, code, l.drCr)) {
        Visit visit;
        visit.found = true;
        visit.inPatient = inPatient;
        visit.idNum = l.idNum;
        checkRefundLine(ctx, visit, l.refNum, code, l.drCr.trimmed().toUpper(), l.itemId, l.amount);
    }
    if (isSalaryDeduction(code) && l.amount == Money(0))
        refuseLine(QStringLiteral("the salary deduction on admission '%1' has no amount").arg(l.idNum.trimmed()));
}

// A salary deduction, in any entry type, takes from the part of the bill its
// line lands in (the hospital bill, or its doctor's fee) at most what is
// left there; one that gives back (a cancellation) returns at most what
// stands deducted under the same code, reference and item. Read from the
// written line, so the ledger's one sign rule decides which way it goes.
void checkSalaryDeduction(ProcContext &ctx, bool inPatient, const LedgerLine &l, qint64 lineId)
{
    const QString table = lineTable(inPatient);
    const ResultSet written =
        ctx.query(QStringLiteral("SELECT NetAmount, BillPart, LGRP FROM %1 WHERE LineID = ?").arg(table), {lineId});
    const Money net = moneyFromColumn(written.rows.front().at(0));
    const bool fee = str(written.rows.front().at(1)).trimmed() == QLatin1String("P");
    const QString idNum = l.idNum.trimmed();
    if (net == Money(0))
        refuseLine(QStringLiteral("the salary deduction on admission '%1' is in ledger group %2, which counts in no "
                                  "figure")
                       .arg(idNum, str(written.rows.front().at(2)).trimmed()));
    if (net < Money(0)) {
        const QString doctor = l.itemId.trimmed();
        if (fee && doctor.isEmpty())
            refuseLine(QStringLiteral("a doctor's fee deduction names no doctor"));
        Visit visit;
        visit.inPatient = inPatient;
        visit.idNum = l.idNum;
        const Money left = fee ? openDoctorFee(ctx, visit, doctor) : openHospitalBill(ctx, visit);
        if (left < Money(0))
            refuseLine(QStringLiteral("the deduction %1 is more than the %2 left of %3 admission '%4'")
                           .arg(moneyText(-net), moneyText(left - net),
                                fee ? QStringLiteral("doctor %1's fee on").arg(doctor)
                                    : QStringLiteral("the hospital bill of"),
                                idNum));
        return;
    }
    const Money standing = sumAcrossArchive(
        ctx, lineKind(inPatient), QStringLiteral("NetAmount"),
        QStringLiteral("IDNum = ? AND RevenueID = ? AND coalesce(RefNum, '') = ? AND coalesce(ItemID, '') = ?"),
        {l.idNum, l.revenueId.trimmed(), l.refNum.trimmed(), l.itemId.trimmed()});
    if (standing > Money(0))
        refuseLine(QStringLiteral("the cancellation of %1 is more than the %2 posted on that line")
                       .arg(moneyText(net), moneyText(net - standing)));
}

// The discount type a reference was saved under: the type the discount
// window's saved details of the reference name (per line or per revenue),
// else a type's line posted under it; '' when none does (the doctors' lines
// of a payment allocation, under a receipt number).
QString typeOfReference(ProcContext &ctx, const QString &table, const QString &idNum, const QString &ref)
{
    const QVariant saved = scalar(
        ctx,
        QStringLiteral("SELECT min(DiscountCode) FROM (SELECT DiscountCode FROM Billing__tbBillDiscountDetails "
                       "WHERE IDNum = ? AND DiscountRefNum = ? UNION ALL SELECT DiscountCode FROM "
                       "Billing__tbBillDiscountPerRevenue WHERE IDNum = ? AND DiscountRefNum = ?) s"),
        {idNum, ref, idNum, ref});
    if (!str(saved).trimmed().isEmpty())
        return str(saved).trimmed().toUpper();
    return str(scalar(ctx,
                      QStringLiteral("SELECT min(l.RevenueID) FROM %1 l JOIN Billing__tbBillDiscountType t "
                                     "ON t.DiscountCode = l.RevenueID OR t.RevenueID = l.RevenueID "
                                     "WHERE l.IDNum = ? AND l.RefNum = ?")
                          .arg(table),
                      {idNum, ref}))
        .trimmed()
        .toUpper();
}

// One reference of a discount type holds the visit's discount of that type:
// a second beside it would be counted twice once either is taken back. A
// line that gives a discount (a credit) of a type of the discount file, or
// posted by the discount window, is refused while another reference of its
// type still holds lines, whichever procedure posts it. A doctors' line
// ('FD') is of the type of its reference (typeOfReference), and counts as
// that type's line under its own; memo lines (a doctor's VAT) add nothing.
// Under its own reference too a type holds one line: a second one beside
// a line of the type still standing there would leave the type's lines
// other than its last computed amount, so that one is taken back first.
// So would a debit of the type's code there (one that is no take-back: a
// take-back carries the negative of what it takes back).
void checkOneDiscountReference(ProcContext &ctx, bool inPatient, const LedgerLine &l, Money net, qint64 lineId,
                               bool ofDiscountType)
{
    const QString table = lineTable(inPatient);
    const bool debit = net > Money(0) && l.amount > Money(0)
                       && l.drCr.trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0
                       && l.revenueId.trimmed().compare(QLatin1String("FD"), Qt::CaseInsensitive) != 0;
    if (net >= Money(0) && !debit)
        return;
    const QString ref = l.refNum.trimmed();
    QString type = l.revenueId.trimmed().toUpper();
    if (type == QLatin1String("FD")) {
        type = ref.isEmpty() ? QString() : typeOfReference(ctx, table, l.idNum, ref);
        if (type.isEmpty())
            return;
    } else if (l.postingGroup != QLatin1String("DC") && !ofDiscountType) {
        return;
    }
    if (l.revenueId.trimmed().toUpper() == type) {
        const LineQuery same = acrossArchive(
            QStringLiteral("SELECT NetAmount FROM %1 WHERE IDNum = ? AND coalesce(RefNum, '') = ? AND RevenueID = ?"),
            lineKind(inPatient), {l.idNum, ref, l.revenueId.trimmed()}, QStringLiteral(" AND LineID <> ?"), {lineId});
        const Money standing = moneyFromColumn(
            scalar(ctx, QStringLiteral("SELECT coalesce(sum(NetAmount), 0) FROM (%1) s").arg(same.sql), same.params));
        if (debit) {
            if (standing != Money(0))
                refuseLine(QStringLiteral("discount reference '%1' holds %2 of type %3 on admission '%4'; a debit of "
                                          "%5 under it would leave the type's line unlike the discount computed: take "
                                          "the discount back and save it again")
                               .arg(ref, moneyFixed(-standing, 2, true), type, l.idNum.trimmed(),
                                    moneyFixed(net, 2, true)));
            return;
        }
        if (standing != Money(0))
            refuseLine(QStringLiteral("discount reference '%1' already holds %2 of type %3 on admission '%4'; take it "
                                      "back before posting a further %5 under it")
                           .arg(ref, moneyFixed(-standing, 2, true), type, l.idNum.trimmed(),
                                moneyFixed(-net, 2, true)));
    }
    // The other references holding the type: its own lines, or doctors'
    // lines under a reference of the type. Lines moved to the archive are
    // still the visit's and still hold their reference; each half reads the
    // visit's lines through its index.
    const LineQuery lines = acrossArchive(
        QStringLiteral("SELECT IDNum, RefNum, RevenueID, NetAmount FROM %1 WHERE IDNum = ?"), lineKind(inPatient), {l.idNum});
    const QVariant open = scalar(
        ctx,
        QStringLiteral("SELECT l.RefNum FROM (%1) l WHERE coalesce(l.RefNum, '') <> ? AND "
                       "(l.RevenueID = ? OR (l.RevenueID = 'FD' AND ("
                       "EXISTS (SELECT 1 FROM Billing__tbBillDiscountDetails d WHERE d.IDNum = l.IDNum "
                       "AND d.DiscountRefNum = l.RefNum AND d.DiscountCode = ?) OR "
                       "EXISTS (SELECT 1 FROM Billing__tbBillDiscountPerRevenue p WHERE p.IDNum = l.IDNum "
                       "AND p.DiscountRefNum = l.RefNum AND p.DiscountCode = ?) OR "
                       "EXISTS (SELECT 1 FROM (%1) t WHERE t.RefNum = l.RefNum AND t.RevenueID = ?)))) "
                       "GROUP BY l.RefNum HAVING sum(l.NetAmount) <> 0 ORDER BY l.RefNum LIMIT 1")
            .arg(lines.sql),
        lines.params + QVariantList{ref, type, type, type} + lines.params + QVariantList{type});
    if (!open.isNull())
        refuseLine(QStringLiteral("discount reference '%1' still holds a discount of type %2 on admission '%3'; take "
                                  "it back before posting under '%4'")
                       .arg(str(open).trimmed(), type, l.idNum.trimmed(), ref));
}

// A recorded interest charge's lines net to what it charged, or less once
// a correction took part of it back (charge entry lets the clerk type the
// amount it cancels), never below nothing and never above the charge: the
// interest start, the interest already charged and the mover read a charge
// that nets above 0 as holding the days its record covers. A line under the
// charge's reference that leaves its lines (archived ones included) outside
// those bounds is refused. Lines under a reference without a record (posted
// before charges were recorded, or by hand) hold no days and pass.
void checkInterestCharge(ProcContext &ctx, bool inPatient, const LedgerLine &l, Money net)
{
    if (l.lgrp.trimmed().compare(QLatin1String("I"), Qt::CaseInsensitive) != 0 || l.refNum.trimmed().isEmpty())
        return;
    const QString ref = l.refNum.trimmed();
    const ResultSet record = ctx.query(
        QStringLiteral("SELECT Interest FROM Billing__tbZevaInterestCharged WHERE IDNum = ? AND RefNum = ?"),
        {l.idNum, ref});
    if (record.rows.empty())
        return;
    const Money charged = moneyFromColumn(record.rows.front().at(0));
    const Money left = sumAcrossArchive(ctx, lineKind(inPatient), QStringLiteral("NetAmount"),
                                        QStringLiteral("IDNum = ? AND RefNum = ? AND LGRP = 'I'"), {l.idNum, ref});
    if (left >= Money(0) && left <= charged)
        return;
    const QString stood = moneyFixed(left - net, 2, true);
    refuseLine(QStringLiteral("interest charge '%1' on admission '%2' charged %3 and stands at %4; a line of %5 under "
                              "it would leave %6, %7; nothing was posted")
                   .arg(ref, l.idNum.trimmed(), moneyFixed(charged, 2, true), stood, moneyFixed(net, 2, true),
                        moneyFixed(left, 2, true),
                        left < Money(0) ? QStringLiteral("less than nothing: a correction takes back at most the %1 "
                                                         "that stands").arg(stood)
                                        : QStringLiteral("more than was charged: further interest is charged by the "
                                                         "interest run")));
}

} // namespace

qint64 insertLine(ProcContext &ctx, bool inPatient, const LedgerLine &l)
{
    checkLineBefore(ctx, inPatient, l);
    const QString table = lineTable(inPatient);
    auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    const ResultSet key = ctx.query(
        QStringLiteral("INSERT INTO %1 (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                       "Quantity, Amount, DrCr, LGRP, ARCode, AccountNum, RoomID, TransDate, UserID, "
                       "PostingGroup, PackageCode, DisbursementType, DisbursementDate, ORDate) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "coalesce((SELECT employeeid FROM password__tbpasswordmain WHERE employeeid = ?), ?), "
                       "?, ?, ?, ?, ?) RETURNING LineID, NetAmount")
            .arg(table),
             {l.idNum, l.hospNum, l.refNum, l.revenueId, l.itemId, l.description,
              moneyValue(l.quantity), moneyValue(l.amount), l.drCr, l.lgrp, l.arCode, l.accountNum,
              l.roomId, l.transDate.isNull() ? QVariant(ctx.now()) : l.transDate,
              // The user as on file, whatever the letter case typed; a code
              // not on file is refused below.
              l.userId.trimmed(), l.userId, orNull(l.postingGroup), orNull(l.packageCode),
              orNull(l.disbursementType), l.disbursementDate, l.orDate});
    const qint64 lineId = key.rows.front().front().toLongLong();
    checkWholeCents(ctx, inPatient, l, true);
    if (isSalaryDeduction(l.revenueId.trimmed().toUpper()))
        checkSalaryDeduction(ctx, inPatient, l, lineId);
    // The visit's amounts (those moved to the archive still add up with
    // it), whether the line's user is on file, whether the visit is on an
    // open statement and whether the line's code is of a discount type, in
    // one read: a plain charge costs no wait on the server more.
    const LineQuery visitAmounts = acrossArchive(
        QStringLiteral("SELECT Amount, (SELECT count(*) FROM password__tbpasswordmain WHERE employeeid = ?) AS Known, "
                       "%2 AS OnStatement, (SELECT count(*) FROM Billing__tbBillDiscountType WHERE DiscountCode = ? "
                       "OR RevenueID = ?) AS DiscountType FROM %1 WHERE IDNum = ?")
            .arg(QStringLiteral("%1"), openStatementCountSql()),
        lineKind(inPatient),
        {l.userId.trimmed(), l.idNum, l.revenueId.trimmed().toUpper(), l.revenueId.trimmed().toUpper(), l.idNum});
    const ResultSet amounts = ctx.query(visitAmounts.sql, visitAmounts.params);
    checkOneDiscountReference(ctx, inPatient, l, moneyFromColumn(key.rows.front().at(1)), lineId,
                              amounts.rows.front().at(3).toLongLong() > 0);
    checkInterestCharge(ctx, inPatient, l, moneyFromColumn(key.rows.front().at(1)));
    if (!l.withoutUser && (l.userId.trimmed().isEmpty() || amounts.rows.front().at(1).toLongLong() == 0))
        refuseLine(userProblem(l.userId));
    checkAmountsExact(amounts, l.idNum);
    // A line can take from a payer what its open statement bills it as much
    // as a change of the payers can: held against the statements alike. Most
    // visits are on none, and cost no read more; for the others the claims
    // from before the line are read leaving it out.
    Visit visit;
    visit.idNum = l.idNum;
    visit.inPatient = inPatient;
    visit.found = isInPatientNumber(l.idNum) == inPatient;
    if (visit.found && amounts.rows.front().at(2).toLongLong() > 0)
        requireOpenStatementsOwed(ctx, QString(), visit, statementClaims(ctx, visit, lineId));
    return lineId;
}

void checkVisitExact(ProcContext &ctx, bool inPatient, const QString &idNum)
{
    const LineQuery q = acrossArchive(QStringLiteral("SELECT Amount FROM %1 WHERE IDNum = ?"), lineKind(inPatient), {idNum});
    checkAmountsExact(ctx.query(q.sql, q.params), idNum);
}

namespace {

void checkAmountsExact(const ResultSet &r, const QString &idNum)
{
    // Every sum of the lines has at most as many decimals as the line with
    // the most (D); with 15 digits kept, it is exact while the sizes of the
    // lines add up to less than 10^(15 - D). R holds the visit's amounts in
    // its first column.
    int decimals = 0;
    Money sizes = 0;
    bool past = false; // the sizes passed the range itself
    for (const auto &row : r.rows) {
        const Money m = moneyFromColumn(row.at(0));
        for (int d = 4; d > decimals; --d) {
            static constexpr std::int64_t Unit[] = {10000, 1000, 100, 10, 1};
            if (m % Unit[d - 1] != 0) {
                decimals = d;
                break;
            }
        }
        const Money size = m < Money(0) ? -m : m;
        if (!past && size > Money(std::numeric_limits<std::int64_t>::max()) - sizes)
            past = true;
        else if (!past)
            sizes += size;
    }
    if (decimals == 0)
        return; // whole amounts: bound by the money range alone
    std::int64_t bound = 1; // 10^(15 - D) in ten-thousandths: 10^(19 - D)
    for (int i = 0; i < 19 - decimals; ++i)
        bound *= 10;
    if (!past && sizes < Money(bound))
        return;
    // The largest such figure, "99,999,999,999.9999" for four decimals.
    QString whole = QString(15 - decimals, QLatin1Char('9'));
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    throw SqlError(QStringLiteral("the lines of visit '%1' would add up to more than %2.%3, past which a figure with "
                                  "%4 decimals cannot be kept exactly; the line was not posted")
                       .arg(idNum.trimmed(), whole, QString(decimals, QLatin1Char('9')))
                       .arg(decimals));
}

} // namespace

// A settled visit's lines moved to the archive still count: a late charge
// is owed beside what the archive left of each part.
Money openHospitalBill(ProcContext &ctx, const Visit &visit)
{
    return sumAcrossArchive(ctx, lineKind(visit.inPatient), QStringLiteral("NetAmount"),
                            QStringLiteral("IDNum = ? AND BillPart = 'H'"), {visit.idNum});
}

Money openDoctorFee(ProcContext &ctx, const Visit &visit, const QString &doctor)
{
    return sumAcrossArchive(ctx, lineKind(visit.inPatient), QStringLiteral("NetAmount"),
                            QStringLiteral("IDNum = ? AND BillPart = 'P' AND ItemID = ?"), {visit.idNum, doctor});
}

Money openDoctorFees(ProcContext &ctx, const Visit &visit)
{
    return sumAcrossArchive(ctx, lineKind(visit.inPatient), QStringLiteral("NetAmount"),
                            QStringLiteral("IDNum = ? AND BillPart = 'P'"), {visit.idNum});
}

Figures visitFigures(ProcContext &ctx, const Visit &visit, const QString &before)
{
    // Lines purging or a closing transfer moved to the archive are still the visit's.
    const LineQuery q = before.isEmpty()
        ? acrossArchive(QStringLiteral("SELECT LGRP, NetAmount FROM %1 WHERE IDNum = ?"), lineKind(visit.inPatient),
                        {visit.idNum})
        : acrossArchive(QStringLiteral("SELECT LGRP, NetAmount FROM %1 WHERE IDNum = ? AND TransDate < ?"),
                        lineKind(visit.inPatient), {visit.idNum, before});
    const ResultSet r = ctx.query(q.sql, q.params);
    Figures f;
    for (const auto &row : r.rows)
        addToFigures(f, row.at(0), row.at(1));
    return f;
}

void addToFigures(Figures &f, const QVariant &lgrpColumn, const QVariant &netAmount)
{
    const QString lgrp = lgrpColumn.toString().trimmed().toUpper();
    const Money net = moneyFromColumn(netAmount);
    f.balance += net;
    if (lgrp == QLatin1String("H") || lgrp == QLatin1String("I"))
        f.hospitalBill += net;
    else if (lgrp == QLatin1String("F"))
        f.profFee += net;
    else if (lgrp == QLatin1String("M"))
        f.medicare -= net;
    else
        f.totalPayment -= net;
}

QString requireUser(ProcContext &ctx, const QString &procedure, const QString &employeeId)
{
    const QString code = userOnFile(ctx, employeeId);
    if (code.isEmpty())
        fail(procedure, userProblem(employeeId));
    return code;
}

QString requireUser(ProcContext &ctx, const QString &employeeId)
{
    return requireUser(ctx, ctx.procedure(), employeeId);
}

QString userArg(ProcContext &ctx, const QString &procedure, const QVariantList &args, int i)
{
    return requireUser(ctx, procedure, trimmed(args, i));
}

QString userArg(ProcContext &ctx, const QVariantList &args, int i)
{
    return userArg(ctx, ctx.procedure(), args, i);
}

QString nameWithInitial(const QVariant &last, const QVariant &first, const QVariant &middle)
{
    QString name = last.toString().trimmed();
    const QString given = first.toString().trimmed();
    const QString initial = middle.toString().trimmed().left(1);
    if (!given.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + given;
    if (!initial.isEmpty())
        name += QLatin1Char(' ') + initial + QLatin1Char('.');
    return name;
}

QString employeeName(ProcContext &ctx, const QString &employeeId)
{
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT lastname, firstname, middlename FROM password__tbpasswordmain WHERE employeeid = ?"),
        {employeeId});
    if (r.rows.empty())
        return QString();
    const auto &row = r.rows.front();
    return nameWithInitial(row.at(0), row.at(1), row.at(2));
}

void refreshReceivable(ProcContext &ctx, const QString &idNum, const QVariant &status,
                       const QString &employeeId, bool withoutUser)
{
    // Every posting ends here: one read brings the record's key, the user's
    // name and the visit's lines, those purging or a closing transfer moved
    // to the archive included (no row: no record).
    Visit visit;
    visit.inPatient = isInPatientNumber(idNum.trimmed());
    const LineQuery lines = acrossArchive(QStringLiteral("SELECT IDNum, LineID, LGRP, NetAmount FROM %1 WHERE IDNum = ?"),
                                          lineKind(visit.inPatient), {idNum});
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT m.IDNum, w.employeeid, w.lastname, w.firstname, w.middlename, l.LineID, l.LGRP, "
                       "l.NetAmount FROM Billing__tbZevaMaster m "
                       "LEFT JOIN password__tbpasswordmain w ON w.employeeid = ? "
                       "LEFT JOIN (%1) l ON l.IDNum = m.IDNum WHERE m.IDNum = ?")
            .arg(lines.sql),
        QVariantList{employeeId} + lines.params + QVariantList{idNum});
    if (r.rows.empty())
        return;
    const auto &head = r.rows.front();
    visit.idNum = head.at(0).toString();
    Figures f;
    if (isInPatientNumber(visit.idNum.trimmed()) == visit.inPatient) {
        for (const auto &row : r.rows)
            if (!row.at(5).isNull())
                addToFigures(f, row.at(6), row.at(7));
    } else {
        // The stored key is of the other kind than the number asked for
        // (they compare equal apart from case or width): its own lines count.
        visit.inPatient = !visit.inPatient;
        f = visitFigures(ctx, visit);
    }
    // The record names who posted last: a user on file (the read above
    // found them), or nobody where the procedure's call carries no user.
    if (!withoutUser && head.at(1).isNull())
        throw SqlError(userProblem(employeeId));
    const QString now = ctx.now();
    // The clerk's code as it stands on file, whatever the letter case sent.
    const QString clerk = head.at(1).isNull() ? employeeId : str(head.at(1)).trimmed();
    QString name = head.at(1).isNull() ? QString() : nameWithInitial(head.at(2), head.at(3), head.at(4));
    if (name.isEmpty())
        name = clerk;

    const QString code = status.isNull() ? QString() : status.toString().trimmed();
    const bool setStatus = code == QLatin1String("0") || code == QLatin1String("1") || code == QLatin1String("2");
    // The record and the visit's stamp together (one round trip on PostgreSQL).
    ctx.execAll(
        {{QStringLiteral("UPDATE Billing__tbZevaMaster SET HospitalBill = ?, ProfFee = ?, Medicare = ?, "
                         "TotalPayment = ?, Balance = ?, LastUpdateAR = ?, ARClerk = ?, UserName = ?, "
                         "AccountStatus = CASE WHEN ? = 1 THEN ? ELSE AccountStatus END WHERE IDNum = ?"),
          {moneyValue(f.hospitalBill), moneyValue(f.profFee), moneyValue(f.medicare), moneyValue(f.totalPayment),
           moneyValue(f.balance), now, clerk, name, setStatus ? 1 : 0, code, visit.idNum}},
         {visit.inPatient ? QStringLiteral("UPDATE Patient_Data__tbPatient SET lastupdatedar = ? WHERE IDNum = ?")
                          : QStringLiteral("UPDATE Patient_Data__tbOutPatient SET lastupdatedar = ? WHERE IDNum = ?"),
          {now, visit.idNum}}});
}

void saveReceivableEntry(ProcContext &ctx, const ReceivableEntry &e)
{
    const QString user = requireUser(ctx, e.userId);
    const Visit visit = findVisit(ctx, e.idNum);
    const QString now = ctx.now();
    const QVariant ageNumber = [&]() -> QVariant {
        bool ok = false;
        const int n = e.age.section(QLatin1Char(' '), 0, 0).toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    }();
    auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };

    // The account the record names is the visit's payer: a change of it is
    // held against the visit's open statements as any other payer change.
    QHash<QString, StatementClaim> payersBefore;
    if (visit.found) {
        if (!visit.hospNum.trimmed().isEmpty()
            && visit.hospNum.trimmed().compare(e.hospNum, Qt::CaseInsensitive) != 0)
            fail(ctx, QStringLiteral("admission '%1' belongs to hospital number '%2', not '%3'")
                           .arg(e.idNum, visit.hospNum.trimmed(), e.hospNum));
        payersBefore = statementClaims(ctx, visit);
        const QString sql = visit.inPatient
            ? QStringLiteral("UPDATE Patient_Data__tbPatient SET "
                             "AccountNum = coalesce(?, AccountNum), AdmDate = coalesce(?, AdmDate), "
                             "dcrdate = coalesce(?, dcrdate), BillingDate = coalesce(?, BillingDate) "
                             "WHERE IDNum = ?")
            : QStringLiteral("UPDATE Patient_Data__tbOutPatient SET "
                             "accountnum = coalesce(?, accountnum), admdate = coalesce(?, admdate), "
                             "dcrdate = coalesce(?, dcrdate), billingdate = coalesce(?, billingdate) "
                             "WHERE IDNum = ?");
        ctx.exec(sql, {orNull(e.accountNum), e.admissionDate, e.dcrDate, e.billingDate, visit.idNum});
    } else if (visit.inPatient) {
        ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, "
                                "dcrdate, BillingDate, Age, isMultiple, isPHIC, BadDebt, isAdjust) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
                 {e.idNum, e.hospNum, e.accountNum, e.admissionDate, e.dcrDate, e.billingDate, ageNumber});
        ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbPatient2 (IDNum) VALUES (?) "
                                "ON CONFLICT (IDNum) DO NOTHING"), {e.idNum});
    } else {
        ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, "
                                "dcrdate, billingdate, Age, isMultiple, isPHIC, BadDebt, isAdjust) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
                 {e.idNum, e.hospNum, e.accountNum, e.admissionDate, e.dcrDate, e.billingDate, ageNumber});
    }
    const QString idNum = visit.found ? visit.idNum : e.idNum;
    const bool inPatient = visit.found ? visit.inPatient : isInPatientNumber(e.idNum);

    if (e.full) {
        if (inPatient) {
            ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbPatient2 (IDNum, CreditLine) VALUES (?, ?) "
                                    "ON CONFLICT (IDNum) DO UPDATE SET CreditLine = excluded.CreditLine"),
                     {idNum, moneyValue(e.creditLimit)});
        } else {
            ctx.exec(QStringLiteral("UPDATE Patient_Data__tbOutPatient SET CreditLine = ? WHERE IDNum = ?"),
                     {moneyValue(e.creditLimit), idNum});
        }
    }

    const QVariant exists = scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbZevaMaster WHERE IDNum = ?"),
                                   {idNum});
    const QVariantList common = {e.hospNum,           inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                                 e.accountNum,        e.admissionDate,
                                 e.dcrDate,           e.billingDate,
                                 e.dueDate,           e.age,
                                 e.guarantorName,     e.guarantorAddress,
                                 e.guarantorEmployer, e.guarantorTelNum,
                                 e.employerAddress};
    if (exists.isNull()) {
        QVariantList params = common;
        params << idNum << user << now;
        if (e.full)
            params << moneyValue(e.creditLimit) << moneyValue(e.card) << moneyValue(e.check) << moneyValue(e.loa);
        else
            params << QVariant() << QVariant() << QVariant() << QVariant();
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaMaster (HospNum, PatientType, AccountNum, "
                                "AdmissionDate, DcrDate, BillingDate, DueDate, Age, GuarantorName, "
                                "GuarantorAddress, GuarantorEmployer, GuarantorTelNum, EmployerAddress, "
                                "IDNum, RegisteredBy, RegisterDate, CreditLimit, Card, \"Check\", LOA, "
                                "AccountStatus) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')"),
                 params);
    } else {
        QVariantList params = common;
        QString credit;
        if (e.full) {
            credit = QStringLiteral(", CreditLimit = ?, Card = ?, \"Check\" = ?, LOA = ?");
            params << moneyValue(e.creditLimit) << moneyValue(e.card) << moneyValue(e.check) << moneyValue(e.loa);
        }
        params << idNum;
        // Like the visit row, the record keeps an account and dates the call leaves empty.
        ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET HospNum = ?, PatientType = ?, "
                                "AccountNum = coalesce(nullif(?, ''), AccountNum), "
                                "AdmissionDate = coalesce(?, AdmissionDate), DcrDate = coalesce(?, DcrDate), "
                                "BillingDate = coalesce(?, BillingDate), DueDate = coalesce(?, DueDate), Age = ?, "
                                "GuarantorName = ?, GuarantorAddress = ?, GuarantorEmployer = ?, "
                                "GuarantorTelNum = ?, EmployerAddress = ?%1 WHERE IDNum = ?")
                     .arg(credit),
                 params);
    }
    if (visit.found)
        requireOpenStatementsOwed(ctx, ctx.procedure(), visit, payersBefore);
}

} // namespace srv::store
