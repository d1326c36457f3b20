// Registration, posting, receivable details, counters, discharges, recalls
// and single settings of a visit's account. Each runs as one step: what it
// names is checked first (patient, visit and its kind, company, room, user,
// date, amount) and bad input is refused with a message before anything is
// written. Postings add ledger lines and refresh the receivable record; a
// posted line is never changed. Working tables are the user's own rows.

#include "server/procs/dataaccess/DataAccessProcs.h"
#include "server/procs/rules/ReportDays.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/PostingWindow.h"

#include <QDate>

namespace srv::dataaccess {

namespace {

using store::fail;
using store::Money;
using store::trimmed;

// SQL must yield one number, normally a count(*). The first value of the first row decides, and a
// NULL there reads as 0 and so as "does not exist".
bool exists(ProcContext &ctx, const QString &sql, const QVariantList &params)
{
    // A null QVariant converts to 0, so the comparison needs no separate null test.
    return store::scalar(ctx, sql, params).toLongLong() > 0;
}

// Whether a line of TABLE or of its archive meets CONDITION: a settled
// visit's lines that purging or a closing transfer moved there still count.
bool lineExists(ProcContext &ctx, bool inPatient, const QString &condition, const QVariantList &params)
{
    // The first placeholder is replaced by itself, so the text still holds a %1 where
    // acrossArchive puts its table names. Both replacements happen in one arg() call, so a percent
    // mark inside CONDITION is not expanded a second time.
    const store::LineQuery q =
        store::acrossArchive(QStringLiteral("SELECT 1 AS found FROM %1 WHERE %2").arg(QStringLiteral("%1"), condition),
                             store::lineKind(inPatient), params);
    // The parameters must be the ones handed back with the rewritten text. The caller's own list
    // belongs to the statement as it stood before the archive was added.
    return exists(ctx, QStringLiteral("SELECT count(*) FROM (%1) s").arg(q.sql), q.params);
}

using store::visitTable;

// The visit, which must be of the kind the procedure serves.
store::Visit visitOfKind(ProcContext &ctx, const QVariantList &args, int i, bool inPatient)
{
    // Visit numbers are matched in upper case, so a number typed in small letters still finds its
    // visit. Callers go on with v.idNum, not with the raw argument.
    const store::Visit v = store::requireVisit(ctx, trimmed(args, i).toUpper());
    // The kind is taken from the visit that was found. An admission number given to an out-patient
    // procedure is refused here, before the procedure writes.
    if (v.inPatient != inPatient)
        fail(ctx, QStringLiteral("%1 is not an %2")
                            .arg(v.idNum, inPatient ? QStringLiteral("admission") : QStringLiteral("out-patient visit")));
    return v;
}

// Refuses an account that is not in the company file. An empty account is refused without a query.
// The text is compared as given: the callers trim it but, unlike visit numbers and revenue codes,
// do not raise it to upper case.
void requireAccount(ProcContext &ctx, const QString &account)
{
    if (account.isEmpty() ||
        !exists(ctx, QStringLiteral("SELECT count(*) FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account}))
        fail(ctx, QStringLiteral("account '%1' does not exist").arg(account));
}

// store::date gives a null value for a date left out. Procedures that cannot work without the day
// come through here, and the others call store::date directly and store the null.
QVariant requireDate(const ProcContext &ctx, const QVariantList &args, int i, const QString &what)
{
    const QVariant d = store::date(ctx, args, i, what);
    if (d.isNull())
        fail(ctx, QStringLiteral("the %1 is needed").arg(what));
    return d;
}

// The exclusive upper bound of a day, as ISO text. A DAY of 2024-03-31 10:15 gives "2024-04-01",
// so "TransDate < bound" takes in any time on 31 March and leaves out midnight of 1 April. A bound
// of 23:59:59 would lose the day's last fraction of a second.
QString nextDay(const QVariant &day)
{
    return reportdays::dayOf(day.toString()).addDays(1).toString(Qt::ISODate);
}

// A mode code of the procedure: one of ALLOWED.
QString modeArg(const ProcContext &ctx, const QVariantList &args, int i, const QStringList &allowed)
{
    // The comparison is case-sensitive. An empty argument passes only where ALLOWED itself holds
    // an empty string, as it does in blockListStatus.
    const QString mode = trimmed(args, i);
    if (!allowed.contains(mode))
        fail(ctx, QStringLiteral("unknown mode '%1' (%2)").arg(mode, allowed.join(QStringLiteral(", "))));
    return mode;
}

// ---- registration --------------------------------------------------------

void registerPatient(ProcContext &ctx, const QVariantList &args)
{
    // The hospital number is the key by which consultations, the block list and master file
    // changes find the patient later, so it must be present and unused.
    const QString hosp = trimmed(args, 0);
    if (hosp.isEmpty() || trimmed(args, 1).isEmpty())
        fail(ctx, QStringLiteral("the hospital number and the last name are needed"));
    if (exists(ctx, QStringLiteral("SELECT count(*) FROM Patient_Data__tbMaster WHERE HospNum = ?"), {hosp}))
        fail(ctx, QStringLiteral("hospital number %1 is already in use").arg(hosp));
    // The birth date may be left out and is then stored as NULL. A date that is given is read
    // before the insert.
    const QVariant birth = store::date(ctx, args, 8, QStringLiteral("birth date"));
    // An age left empty stays a null QVariant and is stored as NULL, so "unknown" remains distinct
    // from 0, which is a valid age for an infant. The accepted range is 0 to 150, both ends
    // included.
    QVariant age;
    if (!trimmed(args, 10).isEmpty()) {
        const std::optional<qint64> n = store::parseInteger(args.value(10));
        if (!n || *n < 0 || *n > 150)
            fail(ctx, QStringLiteral("the age must be a whole number of years, not '%1'").arg(trimmed(args, 10)));
        age = *n;
    }
    // The values are bound by position and must stay in the order of the column list. The birth
    // date (argument 8) and the age (argument 10) go in as converted above, and TransDate is the
    // time of registration, not an argument.
    ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, "
                            "Barangay, ZipCode, Sex, BirthDate, TelNo, Age, CivilStatus, SSS, TransDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {hosp, trimmed(args, 1), trimmed(args, 2), trimmed(args, 3), trimmed(args, 4), trimmed(args, 5),
              trimmed(args, 6), trimmed(args, 7), birth, trimmed(args, 9), age, trimmed(args, 11), trimmed(args, 12),
              ctx.now()});
}

// Adds an out-patient visit for a patient who is already in the master file. The checks run from
// patient to number to account to dates, and the insert comes last, so a refusal leaves no visit
// row behind.
void registerConsultation(ProcContext &ctx, const QVariantList &args)
{
    const QString hosp = trimmed(args, 0);
    const QString id = trimmed(args, 1).toUpper();
    if (!exists(ctx, QStringLiteral("SELECT count(*) FROM Patient_Data__tbMaster WHERE HospNum = ?"), {hosp}))
        fail(ctx, QStringLiteral("patient '%1' is not in the master file").arg(hosp));
    // The form of the number tells its kind here, as there is no visit row to ask yet. A number of
    // the in-patient form would later be looked for among the admissions.
    if (id.isEmpty() || store::isInPatientNumber(id))
        fail(ctx, QStringLiteral("'%1' is no out-patient number").arg(id));
    // The search covers the number as a visit, so a second registration is refused with a message
    // that names it.
    if (store::findVisit(ctx, id).found)
        fail(ctx, QStringLiteral("visit %1 is already registered").arg(id));
    // A consultation without an account is a personal one. The default goes through the same check
    // as a typed account, so the company file must hold a PERSONAL row for it to be accepted.
    const QString account = trimmed(args, 2).isEmpty() ? QStringLiteral("PERSONAL") : trimmed(args, 2);
    requireAccount(ctx, account);
    const QVariant admitted = requireDate(ctx, args, 3, QStringLiteral("consultation date"));
    const QVariant discharged = store::date(ctx, args, 4, QStringLiteral("discharge date"));
    // The dates are compared as text, which follows the calendar as long as both are in the same
    // year-first form. A discharge equal to the consultation is accepted, and an open visit has
    // none.
    if (!discharged.isNull() && discharged.toString() < admitted.toString())
        fail(ctx, QStringLiteral("the discharge is before the consultation"));
    ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {id, hosp, account, admitted, discharged});
}

// ---- postings -------------------------------------------------------------

struct ChargeLayout {
    bool inPatient;     // the kind of visit the procedure serves
    // Shifts what follows it: the user is argument 7 without a room and argument 8 with one.
    bool hasRoom;       // a room before the user
    // The day is always the last argument: 8 without a room, 9 with one.
    bool hasDate;       // a posting day after the user
};

// Charge posting: admission, reference, revenue code, item, quantity,
// amount, side ('D' hospital, 'C' credit, 'P' doctor), [room,] user[, day].
ProcFn postCharge(ChargeLayout layout)
{
    // The layout is captured by value, because the returned function is kept in the procedure
    // registry and runs long after postCharge has returned.
    return [layout](ProcContext &ctx, const QVariantList &args) {
        const store::Visit v = visitOfKind(ctx, args, 0, layout.inPatient);
        const QString refNum = trimmed(args, 1).toUpper();
        const QString revenueId = trimmed(args, 2).toUpper();
        if (refNum.isEmpty() || revenueId.isEmpty())
            fail(ctx, QStringLiteral("the reference number and the revenue code are needed"));
        const Money quantity = store::money(ctx, args, 4, QStringLiteral("quantity"));
        const Money amount = store::money(ctx, args, 5, QStringLiteral("amount"));
        // The quantity has to be positive, while the amount is refused only when it is 0. A
        // negative amount therefore passes, and the sign of a line is carried by its amount alone.
        if (quantity <= Money())
            fail(ctx, QStringLiteral("the quantity must be above 0"));
        if (amount == Money())
            fail(ctx, QStringLiteral("the amount is 0"));
        const QString drCr = trimmed(args, 6).toUpper();
        // The side is stored on the line and also goes into the choice of its ledger group below,
        // so anything but the three letters is stopped first.
        if (drCr != u"D" && drCr != u"C" && drCr != u"P")
            fail(ctx, QStringLiteral("unknown accounting side '%1' (D, C or P)").arg(drCr));
        const store::RevenueCode rev = store::findRevenueCode(ctx, revenueId);
        // visitLine starts the line from the visit, the code, the item and the side. The
        // assignments below fill in what this call supplies and override what it sets differently.
        store::LedgerLine line = store::visitLine(ctx, v, revenueId, trimmed(args, 3).toUpper(), drCr, rev);
        line.refNum = refNum;
        line.quantity = quantity;
        line.amount = amount;
        // The group is worked out from the code, the side and the code's own record, not taken
        // from the call. The account-status queries sort lines into charges, fees and credits by
        // this group.
        line.lgrp = store::ledgerGroup(ctx, revenueId, drCr, rev);
        // Arguments 0 to 6 are common to all layouts, and NEXT walks over the optional ones. With
        // room and day: 7 room, 8 user, 9 day, ten in all. With a day only: 7 user, 8 day, nine in
        // all. The argument counts at registration must agree with this.
        int next = 7;
        // A procedure without a room argument serves out-patients, whose lines carry the fixed
        // room OPD.
        line.roomId = layout.hasRoom ? trimmed(args, next++).toUpper() : QStringLiteral("OPD");
        line.userId = store::userArg(ctx, args, next++);
        // The line is stored without an account of its own. saveDetails counts such lines toward
        // whichever account it is asked for, so the charge still appears among the receivable
        // details.
        line.accountNum = QString();
        // A dated posting keeps the time of posting on the day named.
        if (layout.hasDate) {
            // The first ten characters are the day, and the rest comes from the clock. With a
            // posting day of 2024-05-02 and a clock of 2024-05-09 14:30:00.000 the line is dated
            // 2024-05-02 14:30:00.000. Lines posted one after another for the same day thus keep
            // their order.
            line.transDate = requireDate(ctx, args, next, QStringLiteral("posting date")).toString().left(10)
                + ctx.now().mid(10);
            // Only a date named by the caller is checked against the visit. An undated posting
            // keeps the date the line already has.
            store::requirePostingDate(ctx, v, line.transDate, QStringLiteral("posting date"));
        }
        // The line goes in before the receivable record is refreshed, so that the refresh can take
        // the new line into account.
        store::insertLine(ctx, v.inPatient, line);
        store::refreshReceivable(ctx, v.idNum, QVariant(), line.userId);
    };
}

// The day's room and board of an admission: one room line per day, only
// while the patient is admitted.
void postRoomAndBoard(ProcContext &ctx, const QVariantList &args)
{
    // Admissions only. The checks go from the call's own values to the room, the day, the stay and
    // finally the lines already posted, and the single insert follows when all of them hold.
    const store::Visit v = visitOfKind(ctx, args, 0, true);
    const QString user = store::userArg(ctx, args, 1);
    const Money amount = store::money(ctx, args, 2, QStringLiteral("amount"));
    if (amount <= Money())
        fail(ctx, QStringLiteral("the room rate must be above 0"));
    const QString room = trimmed(args, 3).toUpper();
    // The room is checked here because its code becomes both the item and the room of the line.
    if (!exists(ctx, QStringLiteral("SELECT count(*) FROM Build_File__tbCoRoom WHERE RoomID = ?"), {room}))
        fail(ctx, QStringLiteral("room '%1' does not exist").arg(room));
    const QVariant day = requireDate(ctx, args, 4, QStringLiteral("run date"));
    store::requirePostingDate(ctx, v, day, QStringLiteral("run date"));
    // FROM and TO enclose the day as a half-open range. A run date of 2024-05-02 gives 2024-05-02
    // up to, but not including, 2024-05-03. The stay and the duplicate check below both use the
    // same two bounds.
    const QString from = day.toString().left(10), to = nextDay(day);
    const ResultSet stay = ctx.query(QStringLiteral("SELECT AdmDate, dcrdate FROM Patient_Data__tbPatient WHERE IDNum = ?"),
                                     {v.idNum});
    const QString admitted = stay.rows.front().value(0).toString(), discharged = stay.rows.front().value(1).toString();
    // The stay has to touch the day. For 2024-05-02, an admission at 22:00 that evening counts,
    // and so does a discharge at 08:00 that morning, because "2024-05-02 08:00" sorts after
    // "2024-05-02". A discharge at 23:00 on 1 May sorts before it and is refused. An empty
    // discharge date means the patient is still in.
    if (admitted.isEmpty() || admitted >= to || (!discharged.isEmpty() && discharged < from))
        fail(ctx, QStringLiteral("admission %1 was not admitted on %2").arg(v.idNum, from));
    // The day's line may lie in the archive, moved there with the settled
    // visit: the day is charged still.
    if (lineExists(ctx, true,
                   QStringLiteral("IDNum = ? AND RevenueID = 'RM' AND TransDate >= ? AND TransDate < ?"), {v.idNum, from, to}))
        fail(ctx, QStringLiteral("admission %1 is already charged its room for %2").arg(v.idNum, from));
    const store::RevenueCode rev = store::findRevenueCode(ctx, QStringLiteral("RM"));
    store::LedgerLine line = store::visitLine(ctx, v, QStringLiteral("RM"), room, QStringLiteral("D"), rev);
    // The reference is derived from the day: 2024-05-02 becomes RB20240502. Removing the dashes
    // works on a copy, so FROM stays usable for the messages and the line's date.
    line.refNum = QStringLiteral("RB") + QString(from).remove(QLatin1Char('-'));
    line.amount = amount;
    line.lgrp = store::ledgerGroup(ctx, QStringLiteral("RM"), line.drCr, rev, QStringLiteral("H"));
    line.roomId = room;
    line.userId = user;
    // The line is dated to the last minute of its day. That places it after the day's other
    // charges and still below TO, so the duplicate check finds it when the same day is run again.
    line.transDate = from + QStringLiteral(" 23:59:00.000");
    store::insertLine(ctx, true, line);
    store::refreshReceivable(ctx, v.idNum, QVariant(), user);
}

// PhilHealth's deduction on the hospital bill, once per reference.
void postMedicarePayment(ProcContext &ctx, const QVariantList &args)
{
    // Serves admissions and consultations alike. The visit's kind then selects the ledger that is
    // searched for the reference and the one that receives the line.
    const store::Visit v = store::requireVisit(ctx, trimmed(args, 0).toUpper());
    // The amount is given as a positive figure. It is the credit side of the line that makes it a
    // deduction.
    const Money amount = store::money(ctx, args, 1, QStringLiteral("amount"));
    if (amount <= Money())
        fail(ctx, QStringLiteral("the amount must be above 0"));
    const QString ref = trimmed(args, 2).toUpper();
    if (ref.isEmpty())
        fail(ctx, QStringLiteral("a reference number is needed"));
    // The check is made for this visit, this reference and code PX together. The same reference
    // may be posted on another visit, and a line of another code with this reference does not
    // stand in the way. An archived posting counts as well.
    if (lineExists(ctx, v.inPatient, QStringLiteral("IDNum = ? AND RefNum = ? AND RevenueID = 'PX'"),
                   {v.idNum, ref}))
        fail(ctx, QStringLiteral("reference %1 is already posted on %2").arg(ref, v.idNum));
    const store::RevenueCode rev = store::findRevenueCode(ctx, QStringLiteral("PX"));
    store::LedgerLine line = store::visitLine(ctx, v, QStringLiteral("PX"), {}, QStringLiteral("C"), rev);
    line.refNum = ref;
    line.amount = amount;
    line.lgrp = store::ledgerGroup(ctx, QStringLiteral("PX"), line.drCr, rev, QStringLiteral("M"));
    // An admission's deduction belongs to no room. An out-patient line carries OPD, as in
    // postCharge.
    line.roomId = v.inPatient ? QString() : QStringLiteral("OPD");
    line.withoutUser = true; // the call names no user
    store::insertLine(ctx, v.inPatient, line);
    store::refreshReceivable(ctx, v.idNum, QVariant(), QString(), true);
}

// ---- receivable details ---------------------------------------------------

const QString kDetailColumns =
    QStringLiteral("IDNum, HospNum, AccountNum, RefNum, Description, Quantity, Amount, TransDate, Late");

// Adds a single detail by hand, marked as within the confinement (Late 0). It does not replace
// anything, but a later saveDetails(false) for the visit deletes all its Late 0 rows, this one
// included.
void insertReceivableDetail(ProcContext &ctx, const QVariantList &args)
{
    const store::Visit v = store::requireVisit(ctx, trimmed(args, 0).toUpper());
    const QString account = trimmed(args, 2);
    requireAccount(ctx, account);
    const Money quantity = store::money(ctx, args, 3, QStringLiteral("quantity"));
    const Money amount = store::money(ctx, args, 4, QStringLiteral("amount"));
    const QVariant day = requireDate(ctx, args, 5, QStringLiteral("transaction date"));
    // The visit and hospital numbers come from the visit that was found. Only account, reference,
    // description and figures are the caller's, and they are bound in the order of kDetailColumns.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaReceivableDetail (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)")
                 .arg(kDetailColumns),
             {v.idNum, v.hospNum, account, trimmed(args, 7), trimmed(args, 1), store::moneyValue(quantity),
              store::moneyValue(amount), day});
}

// The visit's lines charged to the account, up to the end of the discharge
// day (within the confinement) or after it (late): they replace the
// visit's details of that kind.
ProcFn saveDetails(bool late)
{
    // LATE is fixed when the procedure is registered. The two procedures share this body and
    // differ in the rows they delete, in the side of the cut they copy and in the flag they write.
    return [late](ProcContext &ctx, const QVariantList &args) {
        const store::Visit v = store::requireVisit(ctx, trimmed(args, 0).toUpper());
        const QString account = trimmed(args, 1);
        requireAccount(ctx, account);
        // The cut is the start of the day after the discharge day given in the call. For
        // 2024-05-02 it is 2024-05-03: a line of 2 May 23:59 is within the confinement, one of 3
        // May 00:00 is late. Since one side takes "<" and the other ">=", no line falls into both
        // kinds.
        const QString cut = nextDay(requireDate(ctx, args, 3, QStringLiteral("discharge date")));
        // The delete goes by visit and kind, not by account, so details saved earlier for another
        // account of the visit are replaced too. It runs before the insert, otherwise the fresh
        // rows would go with the old ones.
        ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaReceivableDetail WHERE IDNum = ? AND Late = ?"),
                 {v.idNum, late ? 1 : 0});
        // Lines moved to the archive are still the visit's and are copied too.
        const store::LineQuery lines = store::acrossArchive(
            // The kind as a number in the text: a bound value in a UNION is typed as text.
            QStringLiteral("SELECT l.IDNum, l.HospNum, ?, l.RefNum, l.Description, l.Quantity, l.NetAmount, l.TransDate, %3 "
                           "FROM %1 l WHERE l.IDNum = ? AND (l.AccountNum = ? OR coalesce(l.AccountNum, '') = '') "
                           "AND l.TransDate %2 ?")
                .arg(QStringLiteral("%1"), late ? QStringLiteral(">=") : QStringLiteral("<"),
                     late ? QStringLiteral("1") : QStringLiteral("0")),
            store::lineKind(v.inPatient), {account, v.idNum, account, cut});
        // The selected columns must line up with kDetailColumns. The first bound value is the
        // account, written in place of the line's own, so a line without an account is stored
        // under the one asked for. The parameters are those returned by acrossArchive, which match
        // its text.
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaReceivableDetail (%1) %2").arg(kDetailColumns, lines.sql),
                 lines.params);
    };
}

// Clears the visit's details of both kinds, late and within the confinement. The visit is not
// looked up, and a number without details deletes nothing and raises no error.
void deleteReceivableDetails(ProcContext &ctx, const QVariantList &args)
{
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaReceivableDetail WHERE IDNum = ?"), {trimmed(args, 0)});
}

// sp_Zeva_Delete_Doctor_Line '<IDNum>', '<RevenueID>', '<ItemID>',
// '<day>', '<RefNum>', <Amount>, '<UserID>'
// Takes back the live lines of the visit (in- or out-patient by its number)
// that match all of: the revenue and item codes, any moment of the day, the
// reference trimmed (none reads as ''), the amount and the user. An
// archived line is a settled visit's and stays. Returns one row, Deleted.
void deleteDoctorLine(ProcContext &ctx, const QVariantList &args)
{
    // The number alone decides which ledger is searched. The visit itself is not read, so only an
    // empty number is refused here.
    const QString idNum = trimmed(args, 0);
    if (idNum.isEmpty())
        fail(ctx, QStringLiteral("the admission number is empty"));
    const QDate day = store::requiredDay(ctx, args, 3, QStringLiteral("transaction date"));
    const Money amount = store::money(ctx, args, 5, QStringLiteral("amount"));
    // All conditions are joined by AND, and each line that meets them is removed, so two identical
    // postings go together. The day is again a half-open range, from its start up to the start of
    // the next day, which makes the time of posting irrelevant.
    const long long deleted = store::removeLiveLines(
        ctx, store::lineKind(store::isInPatientNumber(idNum)),
        QStringLiteral("IDNum = ? AND RevenueID = ? AND ItemID = ? AND TransDate >= ? AND TransDate < ? "
                       "AND trim(coalesce(RefNum, '')) = ? AND Amount = ? AND UserID = ?"),
        {idNum, store::text(args, 1), store::text(args, 2), reportdays::dayStart(day), reportdays::dayAfter(day),
         store::text(args, 4), store::moneyValue(amount), store::text(args, 6)});
    // A call that matches nothing is not an error. It returns 0, and the caller has to read the
    // count to know whether a line was taken back.
    ctx.addResult(store::oneRow({QStringLiteral("Deleted")}, {deleted}));
}

// ---- the user's working tables -------------------------------------------

ProcFn clearWorkTable(const char *table)
{
    // The table pointer is captured, not the text behind it, so it must stay valid as long as the
    // procedure is registered. The string literals used at registration do.
    return [table](ProcContext &ctx, const QVariantList &args) {
        // The table name comes from the registration and never from the call. Only the user is
        // taken from the arguments, and it is bound, so other users' rows are left alone.
        ctx.exec(QStringLiteral("DELETE FROM %1 WHERE EmployeeID = ?").arg(QLatin1String(table)),
                 {store::userArg(ctx, args, 0)});
    };
}

// Adds one row to the user's working table. The call has patient name, hospital number and account
// at 0 to 2, sixteen amounts at 3 to 18 and the user at 19, while the table row begins with the
// user.
void insertOpdServices(ProcContext &ctx, const QVariantList &args)
{
    QStringList columns;
    QVariantList values{store::userArg(ctx, args, 19), trimmed(args, 0), trimmed(args, 1), trimmed(args, 2)};
    // Columns count from 1 and arguments from 3: i = 0 reads argument 3 into Amount1, i = 15 reads
    // argument 18 into Amount16. Column and value are appended in the same pass, which keeps the
    // two lists in step.
    for (int i = 0; i < 16; ++i) {
        columns << QStringLiteral("Amount%1").arg(i + 1);
        values << store::moneyValue(store::money(ctx, args, 3 + i, QStringLiteral("amount %1").arg(i + 1)));
    }
    // One mark for each value, 4 fixed and 16 amounts, 20 in all. Taking the number from VALUES
    // keeps the statement right if a column is added to both lists.
    QStringList marks(values.size(), QStringLiteral("?"));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkOPDServices (EmployeeID, PatientName, HospNum, AccountNum, %1) "
                            "VALUES (%2)")
                 .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values);
}

// A discharge date and time typed apart, as one date-time ('' none).
QVariant dateAndTime(const ProcContext &ctx, const QVariantList &args, int dateArg, const QString &what)
{
    // The time is the argument right after the date. "2024-05-02" and "14:30" become "2024-05-02
    // 14:30". Without a time the trim leaves the bare date, and with both empty it leaves '',
    // which is read as no date.
    const QString text = (trimmed(args, dateArg) + QLatin1Char(' ') + trimmed(args, dateArg + 1)).trimmed();
    // store::date reads from an argument list, so the joined text is passed as a list of one with
    // index 0.
    return store::date(ctx, {text}, 0, what);
}

// Adds one row to the user's discharges summary and leaves earlier rows in place. A new summary
// starts with the procedure that clears this table for the user.
void insertDischargesSummary(ProcContext &ctx, const QVariantList &args)
{
    // The part is stored in the Class column and marks which part of the bill the row belongs to.
    const QString part = trimmed(args, 14).toUpper();
    if (part != u"A" && part != u"B")
        fail(ctx, QStringLiteral("the bill part must be A or B"));
    // The order of the values is that of the columns, not of the call: the user is argument 15 but
    // goes first, and the part is argument 14 but goes last. Each date takes two arguments, 10 and
    // 11 for the admission, 12 and 13 for the discharge.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaDischargesSummary (EmployeeID, IDNum, HospNum, PatientName, "
                            "AccountNum, Company, RefNum, Description, Amount1, Amount2, Remarks, AdmDate, DcrDate, Class) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {store::userArg(ctx, args, 15), trimmed(args, 0), trimmed(args, 1), trimmed(args, 2), trimmed(args, 3),
              trimmed(args, 4), trimmed(args, 5), trimmed(args, 6),
              store::moneyValue(store::money(ctx, args, 7, QStringLiteral("hospital bill"))),
              store::moneyValue(store::money(ctx, args, 8, QStringLiteral("medical fee"))), trimmed(args, 9),
              dateAndTime(ctx, args, 10, QStringLiteral("admission date")),
              dateAndTime(ctx, args, 12, QStringLiteral("discharge date")), part});
}

// The user's row of an admission's total bill, replaced.
void inpatientTotalBill(ProcContext &ctx, const QVariantList &args)
{
    // The admission must exist, and its own IDNum and HospNum go into the row, so neither depends
    // on how the caller typed them.
    const store::Visit v = visitOfKind(ctx, args, 0, true);
    const QString user = store::userArg(ctx, args, 14);
    // Reads one money argument into the form the table stores. WHAT is the name the amount goes by
    // if it is refused.
    const auto amount = [&](int i, const char *what) {
        return store::moneyValue(store::money(ctx, args, i, QLatin1String(what)));
    };
    // The key is admission and user together, so a colleague's row for the same admission stays.
    // Deleting first leaves this user with one row however often the bill is computed.
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbbillinpatienttotalbill WHERE IDNum = ? AND UserID = ?"), {v.idNum, user});
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbbillinpatienttotalbill (IDNum, PatientName, RoomID, AttendingDoctor, "
                            "Creditline, Balance, AccountNum, TotalDeposit, TotalPayment, Station, CreditMemoAndDeposit, "
                            "Remarks, AdmDate, HospNum, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {v.idNum, trimmed(args, 1), trimmed(args, 2), store::text(args, 3), amount(4, "credit line"),
              amount(5, "balance"), trimmed(args, 6), amount(7, "total deposit"), amount(8, "total payment"),
              trimmed(args, 9), amount(10, "credit memo and deposit"), trimmed(args, 11),
              store::date(ctx, args, 12, QStringLiteral("admission date")), v.hospNum, user});
}

// ---- counters ----------------------------------------------------------------

// The admission office's hospital and out-patient numbers: stored only
// forward, so a number another workstation already took is never given
// back. Type 'H' the hospital number, 'O' the out-patient number, 'B' both.
void updateAdmissionLastNumber(ProcContext &ctx, const QVariantList &args)
{
    // The type decides which arguments are read at all. With 'H' the out-patient number may hold
    // anything, and with 'O' the hospital number may.
    const QString type = modeArg(ctx, args, 2, {QStringLiteral("H"), QStringLiteral("O"), QStringLiteral("B")});
    // Only whole numbers from 0 up are taken, and the message repeats the text as it was typed.
    const auto number = [&](int i, const QString &what) {
        const std::optional<qint64> n = store::parseInteger(args.value(i));
        if (!n || *n < 0)
            fail(ctx, QStringLiteral("the %1 must be a whole number, not '%2'").arg(what, store::text(args, i)));
        return *n;
    };
    const auto store = [&](const char *column, qint64 n, const QString &what) {
        // Test and write are one statement, so no other workstation can move the counter between
        // them. With 100 stored, 101 changes one row and succeeds, while 100 changes none and is
        // refused. An empty counter counts as 0, so the first number must be at least 1. Requiring
        // exactly one changed row also refuses a table without a row.
        if (ctx.exec(QStringLiteral("UPDATE Patient_Data__tbAdmLastNumber SET %1 = ? WHERE coalesce(%1, 0) < ?")
                         .arg(QLatin1String(column)),
                     {n, n}) != 1)
            fail(ctx, QStringLiteral("%1 %2 is not after the last one").arg(what).arg(n));
    };
    // Type 'B' passes both tests, storing the hospital number first and the out-patient number
    // after it.
    if (type != u"O")
        store("HospNum", number(0, QStringLiteral("hospital number")), QStringLiteral("hospital number"));
    if (type != u"H")
        store("OPDNum", number(1, QStringLiteral("out-patient number")), QStringLiteral("out-patient number"));
}

// Advances the charge-slip counter by one and returns the number drawn.
void incrementChargeSlip(ProcContext &ctx, const QVariantList &)
{
    // An empty table gets its row at 0, so the first number drawn is 1.
    if (!exists(ctx, QStringLiteral("SELECT count(*) FROM Billing__tbBillChargeSlip"), {}))
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillChargeSlip (LastChargeSlipNumber) VALUES (0)"));
    // Increment and read are one statement, so the number returned is the one this call has just
    // written. Reading it with a separate query could return a number drawn by someone else.
    ResultSet r = ctx.query(QStringLiteral("UPDATE Billing__tbBillChargeSlip SET LastChargeSlipNumber = "
                                           "coalesce(LastChargeSlipNumber, 0) + 1 RETURNING LastChargeSlipNumber"));
    // The update has no WHERE clause and would advance every row. More than one row would leave it
    // open which number was drawn, so the call is refused.
    if (r.rows.size() != 1)
        fail(ctx,
             QStringLiteral("the charge-slip counter must be one row, not %1").arg(r.rows.size()));
    r.columns = {QStringLiteral("LastChargeSlipNumber")};
    ctx.addResult(std::move(r));
}

// ---- discharges and recalls ---------------------------------------------

// The consultations of a day still open end on the day they began; closing
// also closes their bill.
ProcFn dischargeConsultationsOfDay(bool close)
{
    // CLOSE is fixed at registration and only adds the billing date to the same update.
    return [close](ProcContext &ctx, const QVariantList &args) {
        const QVariant day = requireDate(ctx, args, 0, QStringLiteral("date"));
        // Each visit gets its own admdate as its end: a consultation begun at 09:20 is discharged
        // at 09:20 of that day. Visits that already have a discharge date are skipped, their
        // billing date included, so a second run for the day changes nothing.
        ctx.exec(QStringLiteral("UPDATE Patient_Data__tbOutPatient SET dcrdate = admdate%1 WHERE admdate >= ? "
                                "AND admdate < ? AND dcrdate IS NULL")
                     .arg(close ? QStringLiteral(", billingdate = admdate") : QString()),
                 {day.toString().left(10), nextDay(day)});
    };
}

// Shared by the procedures that discharge a single visit. The caller has already checked the kind
// of the visit.
void dischargeVisit(ProcContext &ctx, const store::Visit &v, bool markReceivable)
{
    // The time is read once, so the discharge and the receivable date are exactly equal when both
    // are stamped.
    const QString now = ctx.now();
    // The condition on dcrdate is the check itself: a visit that already has a discharge keeps it,
    // no row changes, and the call is refused. The parameter list must grow with the text, three
    // values with the receivable date and two without.
    if (ctx.exec(QStringLiteral("UPDATE %1 SET dcrdate = ?%2 WHERE IDNum = ? AND dcrdate IS NULL")
                     .arg(visitTable(v.inPatient), markReceivable ? QStringLiteral(", ardate = ?") : QString()),
                 markReceivable ? QVariantList{now, now, v.idNum} : QVariantList{now, v.idNum}) != 1)
        fail(ctx, QStringLiteral("%1 is already discharged").arg(v.idNum));
}

// Has no mode argument and stamps the discharge alone, like mode '2' of the procedures below.
void dischargeConsultation(ProcContext &ctx, const QVariantList &args)
{
    dischargeVisit(ctx, visitOfKind(ctx, args, 0, false), false);
}

// Mode '1' also stamps the receivable date, '2' does not.
ProcFn discharge(bool inPatient)
{
    // Here the mode says what to stamp and not which kind of visit is meant. The kind is fixed at
    // registration.
    return [inPatient](ProcContext &ctx, const QVariantList &args) {
        const QString mode = modeArg(ctx, args, 1, {QStringLiteral("1"), QStringLiteral("2")});
        dischargeVisit(ctx, visitOfKind(ctx, args, 0, inPatient), mode == u"1");
    };
}

// Records that a patient is about to leave, for the billing clerk named in the call. The
// admission's own row is not changed, so the discharge remains a separate step.
void nurseDischargeNotice(ProcContext &ctx, const QVariantList &args)
{
    const QString clerk = store::userArg(ctx, args, 1);
    const store::Visit v = visitOfKind(ctx, args, 0, true);
    // '1' is the only mode accepted. The call is made for its refusal, and the value is not used
    // further.
    modeArg(ctx, args, 2, {QStringLiteral("1")});
    if (exists(ctx, QStringLiteral("SELECT count(*) FROM Patient_Data__tbPatient WHERE IDNum = ? AND dcrdate IS NOT NULL"),
               {v.idNum}))
        fail(ctx, QStringLiteral("admission %1 is already discharged").arg(v.idNum));
    // There is one notice per admission. A repeated notice takes over the row with the new clerk
    // and time and sets its status back to 'P', whatever it was before.
    ctx.exec(QStringLiteral("INSERT INTO Station__tbNurseDischargeNotice (idnum, BillingClerk, NoticeDate, Status) "
                            "VALUES (?, ?, ?, 'P') ON CONFLICT (idnum) DO UPDATE SET BillingClerk = excluded.BillingClerk, "
                            "NoticeDate = excluded.NoticeDate, Status = excluded.Status"),
             {v.idNum, clerk, ctx.now()});
}

// '1' takes an admission back from receivables (its receivable date
// cleared), '3' reopens an admission's bill (discharge and billing dates
// cleared), '2' the same for a consultation.
void recallPatient(ProcContext &ctx, const QVariantList &args)
{
    const QString mode = modeArg(ctx, args, 1, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // Only mode '2' expects a consultation; '1' and '3' both need an admission.
    const store::Visit v = visitOfKind(ctx, args, 0, mode != u"2");
    // Mode '1' leaves the discharge and billing dates as they are and is no error when the
    // receivable date was already empty. The other two modes insist on a discharge to undo, and
    // they do not touch the receivable date.
    if (mode == u"1")
        ctx.exec(QStringLiteral("UPDATE Patient_Data__tbPatient SET ardate = NULL WHERE IDNum = ?"), {v.idNum});
    else if (ctx.exec(QStringLiteral("UPDATE %1 SET dcrdate = NULL, BillingDate = NULL WHERE IDNum = ? AND dcrdate IS NOT NULL")
                          .arg(visitTable(v.inPatient)),
                      {v.idNum}) != 1)
        fail(ctx, QStringLiteral("%1 is not discharged").arg(v.idNum));
}

// ---- settings of a visit's account -----------------------------------------

// Sets one column of the visit's row and of its receivable record.
void setOnVisit(ProcContext &ctx, const store::Visit &v, const char *visitColumn, const char *masterColumn,
                const QVariant &value)
{
    // The column name becomes part of the statement, so it must come from the code and never from
    // a call. The value is bound, and a null QVariant clears the column.
    ctx.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE IDNum = ?").arg(visitTable(v.inPatient), QLatin1String(visitColumn)),
             {value, v.idNum});
    // A null MASTERCOLUMN means the receivable record has no counterpart to this setting. With a
    // column given, a visit without a receivable record simply changes no row there.
    if (masterColumn)
        ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET %1 = ? WHERE IDNum = ?").arg(QLatin1String(masterColumn)),
                 {value, v.idNum});
}

// Works for both kinds of visit and writes the same date to the visit and to its receivable
// record. An empty date is refused, so clearing it is left to recallPatient.
void updateBillingDate(ProcContext &ctx, const QVariantList &args)
{
    const store::Visit v = store::requireVisit(ctx, trimmed(args, 0).toUpper());
    setOnVisit(ctx, v, "BillingDate", "BillingDate", requireDate(ctx, args, 1, QStringLiteral("billing date")));
}

ProcFn updateAccount(bool withMode)
{
    // Both forms change the account on the visit and on its receivable record. Ledger lines
    // already posted are not rewritten.
    return [withMode](ProcContext &ctx, const QVariantList &args) {
        const store::Visit v = store::requireVisit(ctx, trimmed(args, 0).toUpper());
        if (withMode) {
            const QString mode = modeArg(ctx, args, 2, {QStringLiteral("1"), QStringLiteral("2")});
            // Mode '1' stands for an admission and '2' for a consultation. Mode '2' with an
            // admission gives false against true, so the two differ and the call is refused.
            if ((mode == u"1") != v.inPatient)
                fail(ctx, QStringLiteral("mode %1 does not fit visit %2").arg(mode, v.idNum));
        }
        const QString account = trimmed(args, 1);
        requireAccount(ctx, account);
        setOnVisit(ctx, v, "AccountNum", "AccountNum", account);
    };
}

// A rate of an admission: a money amount, not below 0.
ProcFn updateRate(const char *column)
{
    // COLUMN serves as the column to set and as the name in the messages. The pointer is kept for
    // the life of the procedure, so it has to be a string literal.
    return [column](ProcContext &ctx, const QVariantList &args) {
        const store::Visit v = visitOfKind(ctx, args, 0, true);
        const Money rate = store::money(ctx, args, 1, QLatin1String(column));
        // A rate of 0 is accepted.
        if (rate < Money())
            fail(ctx, QStringLiteral("the %1 must not be below 0").arg(QLatin1String(column)));
        setOnVisit(ctx, v, column, nullptr, store::moneyValue(rate));
    };
}

// Does not go through setOnVisit, because an admission keeps its limit in a second table and the
// receivable record names the column CreditLimit instead of CreditLine.
void updateCreditLimit(ProcContext &ctx, const QVariantList &args)
{
    const store::Visit v = store::requireVisit(ctx, trimmed(args, 0).toUpper());
    const Money limit = store::money(ctx, args, 1, QStringLiteral("credit limit"));
    if (limit < Money())
        fail(ctx, QStringLiteral("the credit limit must not be below 0"));
    const QVariant value = store::moneyValue(limit);
    // The admission's row in the second table may not exist yet, so it is inserted or, on a known
    // IDNum, changed in that one column. A consultation holds the limit in its own row, which
    // requireVisit has already found.
    if (v.inPatient)
        ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbPatient2 (IDNum, CreditLine) VALUES (?, ?) "
                                "ON CONFLICT (IDNum) DO UPDATE SET CreditLine = excluded.CreditLine"),
                 {v.idNum, value});
    else
        ctx.exec(QStringLiteral("UPDATE Patient_Data__tbOutPatient SET CreditLine = ? WHERE IDNum = ?"), {value, v.idNum});
    // The receivable record takes the same value, so both places show one limit.
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET CreditLimit = ? WHERE IDNum = ?"), {value, v.idNum});
}

// 'B' blocklists the patient, '' takes the patient off the list.
void blockListStatus(ProcContext &ctx, const QVariantList &args)
{
    // The empty string in the list makes '' a valid mode. A small 'b' is refused.
    const QString status = modeArg(ctx, args, 1, {QStringLiteral("B"), QString()});
    // '' is stored as NULL, not as an empty text. The row count doubles as the check that the
    // hospital number exists, so no query is needed beforehand.
    if (ctx.exec(QStringLiteral("UPDATE Patient_Data__tbMaster SET PatientStatus = ? WHERE HospNum = ?"),
                 {status.isEmpty() ? QVariant() : QVariant(status), trimmed(args, 0)}) != 1)
        fail(ctx, QStringLiteral("patient '%1' is not in the master file").arg(trimmed(args, 0)));
}

// '1' / '2' stamp the receivable update of an admission / consultation, '3'
// clears it.
void updateLastUpdatedAR(ProcContext &ctx, const QVariantList &args)
{
    const QString mode = modeArg(ctx, args, 1, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    const store::Visit v = store::requireVisit(ctx, trimmed(args, 0).toUpper());
    // Clearing works for either kind of visit, so mode '3' skips the comparison. The two stamping
    // modes must fit the visit.
    if (mode != u"3" && (mode == u"1") != v.inPatient)
        fail(ctx, QStringLiteral("mode %1 does not fit visit %2").arg(mode, v.idNum));
    // For mode '3' the null value empties the column. The receivable record has no such column to
    // keep in step.
    setOnVisit(ctx, v, "lastupdatedar", nullptr, mode == u"3" ? QVariant() : QVariant(ctx.now()));
}

// Links the consultation merged into an admission ('' unlinks).
void updateOutpatientNumber(ProcContext &ctx, const QVariantList &args)
{
    // The link is stored on the admission's side alone, in OPDIdnum, and the two matching look-ups
    // read it in either direction. The consultation's row is not changed.
    const store::Visit v = visitOfKind(ctx, args, 0, true);
    const QString opd = trimmed(args, 1).toUpper();
    // The call is made for its refusals: the number must belong to a registered out-patient visit.
    // Its result is not needed, as OPD already holds the trimmed upper-case number.
    if (!opd.isEmpty())
        visitOfKind(ctx, args, 1, false);
    // Unlinking stores NULL, so an admission without a consultation does not match a search by an
    // empty number.
    setOnVisit(ctx, v, "OPDIdnum", nullptr, opd.isEmpty() ? QVariant() : QVariant(opd));
}

// Whether the account's share of a visit is invoiced: 0 no, 1 (or -1) yes.
void updateInvoiceStatus(ProcContext &ctx, const QVariantList &args)
{
    const store::Visit v = store::requireVisit(ctx, trimmed(args, 0).toUpper());
    const QString account = trimmed(args, 1);
    // The account must exist in the company file but need not be the one on the visit, since
    // several accounts can each bear a share of it.
    requireAccount(ctx, account);
    const std::optional<qint64> flag = store::parseInteger(args.value(2));
    if (!flag || (*flag != 0 && *flag != 1 && *flag != -1))
        fail(ctx, QStringLiteral("the invoice status must be 0 or 1, not '%1'").arg(store::text(args, 2)));
    // The key is visit and account together, so each account of a visit has its own status. A flag
    // of -1 is stored as 1, which leaves only 0 and 1 in the column.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaInvoiceStatus (IDNum, AccountNum, Invoiced) VALUES (?, ?, ?) "
                            "ON CONFLICT (IDNum, AccountNum) DO UPDATE SET Invoiced = excluded.Invoiced"),
             {v.idNum, account, *flag == 0 ? 0 : 1});
}

// The departments that may charge the visit on cash basis (flags 0 or
// not 0), with the remark.
void makeCashBasis(ProcContext &ctx, const QVariantList &args)
{
    const store::Visit v = store::requireVisit(ctx, trimmed(args, 0).toUpper());
    // The positions of the flags in the call. Argument 10 is missing because it is the remark,
    // which sits in the middle of the flags.
    static const int flags[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12};
    QVariantList values{v.idNum};
    // The order of this list is the order of the Okey columns below: argument 9 goes to OkeyRTS,
    // and the next one, argument 11, goes to OkeyPH.
    for (const int i : flags) {
        const std::optional<qint64> n = store::parseInteger(args.value(i));
        if (!n)
            fail(ctx, QStringLiteral("flag %1 must be a whole number, not '%2'").arg(i).arg(store::text(args, i)));
        // Any number but 0 counts as yes, so -1 is stored as 1.
        values << (*n != 0 ? 1 : 0);
    }
    // The remark is added after the flags because its column comes last: 1 number, 11 flags and 1
    // remark make the 13 values.
    values << store::text(args, 10);
    // An existing row is overwritten in full, remark included. A caller who wants to change one
    // department must send the other flags as they stand.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillCashBasis (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPT, OkeyCT, "
                            "OkeyHS, OkeyNU, OkeyAU, OkeyRTS, OkeyPH, OkeyCS, Remark) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (IDNum) DO UPDATE SET "
                            "OkeyLab = excluded.OkeyLab, OkeyXray = excluded.OkeyXray, OkeyUltra = excluded.OkeyUltra, "
                            "OkeyPT = excluded.OkeyPT, OkeyCT = excluded.OkeyCT, OkeyHS = excluded.OkeyHS, "
                            "OkeyNU = excluded.OkeyNU, OkeyAU = excluded.OkeyAU, OkeyRTS = excluded.OkeyRTS, "
                            "OkeyPH = excluded.OkeyPH, OkeyCS = excluded.OkeyCS, Remark = excluded.Remark"),
             values);
}

// Changes the patient's personal data, found by hospital number. The name is not among the
// columns.
void updateMasterFile(ProcContext &ctx, const QVariantList &args)
{
    const QVariant birth = store::date(ctx, args, 5, QStringLiteral("birth date"));
    // All nine columns are written on each call, so an argument left empty replaces what was
    // stored. The hospital number is argument 0 but is bound last, where the WHERE clause stands.
    // No changed row means the patient is unknown.
    if (ctx.exec(QStringLiteral("UPDATE Patient_Data__tbMaster SET Housestreet = ?, Barangay = ?, ZipCode = ?, Sex = ?, "
                                "BirthDate = ?, CivilStatus = ?, Occupation = ?, TelNo = ?, SSS = ? WHERE HospNum = ?"),
                 {trimmed(args, 1), trimmed(args, 2), trimmed(args, 3), trimmed(args, 4), birth, trimmed(args, 6),
                  trimmed(args, 7), trimmed(args, 8), trimmed(args, 9), trimmed(args, 0)}) != 1)
        fail(ctx, QStringLiteral("patient '%1' is not in the master file").arg(trimmed(args, 0)));
}

} // namespace

// Makes the functions above callable by name. It has to run before the first call that uses one of
// these names.
void registerAccountWriteProcedures()
{
    // One number serves as both the least and the most arguments, so a call must bring exactly
    // that many. The functions read their arguments by fixed position, so this number has to
    // change together with them.
    const auto write = [](const char *name, int args, ProcFn fn) {
        registerProcedure(QStringLiteral("Billing"), QString::fromLatin1(name), args, args, std::move(fn),
                          ProcAccess::Writes);
    };
    write("sp_Zeva_Manual_Register_To_TbMaster", 13, registerPatient);
    write("sp_Zeva_Manual_Register_To_tbOutpatient", 5, registerConsultation);
    // The flags are room kind by position: admission, room, posting day. The seven common
    // arguments and the user make 8, and a room or a day adds one each, which gives 9 or 10 in the
    // entries below.
    write("sp_Billing_Post_Outpatient_Charges", 8, postCharge({false, false, false}));
    write("sp_Billing_Post_Charges", 9, postCharge({true, true, false}));
    write("sp_Billing_Post_Outpatient_Charges_Specific_Date", 9,
          postCharge({false, false, true}));
    write("sp_Billing_Post_Charges_Specific_Date", 10,
          postCharge({true, true, true}));
    // Takes the same layout as the plain admission charge and so posts in exactly the same way.
    write("sp_Billing_Post_Charges_To_Stockcard", 9, postCharge({true, true, false}));
    write("sp_Billing_Post_Room_And_Board_Auto", 5, postRoomAndBoard);
    write("sp_Billing_Insert_Medicare_Payment", 3, postMedicarePayment);
    write("sp_Zeva_Insert_Receivable_Detail", 8, insertReceivableDetail);
    write("sp_Zeva_Save_Within_Confinement_Transactions_At_Receivable_Details", 5,
          saveDetails(false));
    write("sp_Zeva_Save_Late_Transactions_At_Receivable_Details", 5,
          saveDetails(true));
    write("sp_Zeva_Delete_Admission_Receivable_Details", 1, deleteReceivableDetails);
    write("sp_Zeva_Delete_Doctor_Line", 7, deleteDoctorLine);
    write("sp_Zeva_Insert_Summary_of_OPD_Services", 20, insertOpdServices);
    write("sp_Zeva_Delete_Summary_of_OPD_Services", 1,
          clearWorkTable("Billing__tbZevaWorkOPDServices"));
    write("sp_Zeva_Insert_Discharges_Summary", 16, insertDischargesSummary);
    write("sp_Zeva_Delete_tbZevaDischargesSummary", 1,
          clearWorkTable("Billing__tbZevaDischargesSummary"));
    write("sp_zeva_delete_receivable_discharges", 1,
          clearWorkTable("Billing__tbZevaWorkReceivableDischarges"));
    write("sp_Billing_Update_Inpatient_Total_Bill", 15, inpatientTotalBill);

    write("sp_Zeva_Update_Admission_Last_Number", 3, updateAdmissionLastNumber);
    write("sp_billing_increment_lastchargeslipnumber", 0, incrementChargeSlip);
    write("sp_Zeva_Discharge_OutPatients", 1, dischargeConsultationsOfDay(false));
    write("sp_Zeva_Discharge_and_Close_Account_Outpatients", 1,
          dischargeConsultationsOfDay(true));
    write("sp_Zeva_Discharge_OutPatient", 1, dischargeConsultation);
    write("sp_billing_discharge_outpatient", 2, discharge(false));
    write("sp_billing_discharge_Inpatient", 2, discharge(true));
    write("sp_Billing_Update_Nurse_Discharge_Notice", 3, nurseDischargeNotice);
    write("sp_billing_recall_patient", 2, recallPatient);
    write("sp_Zeva_Update_Billing_Date", 2, updateBillingDate);
    write("sp_Zeva_Update_All_Receivable_Accounts", 2, updateAccount(false));
    // The third argument is the mode, which is compared with the kind of the visit. The entry
    // above takes no mode and accepts either kind.
    write("sp_billing_update_account", 3, updateAccount(true));
    write("sp_Billing_Update_WatcherRate", 2, updateRate("WatcherRate"));
    write("sp_Billing_Update_RoomRate", 2, updateRate("RoomRate"));
    write("sp_billing_update_creditlimit", 2, updateCreditLimit);
    write("sp_Zeva_BlockList_Status", 2, blockListStatus);
    write("sp_Zeva_Update_LastUpdatedAR", 2, updateLastUpdatedAR);
    write("sp_Billing_Update_Outpatient_Number", 2, updateOutpatientNumber);
    write("sp_zeva_update_tbmaster", 11, updateMasterFile);
    write("sp_Zeva_Update_Invoice_Status", 3, updateInvoiceStatus);
    write("sp_Billing_Make_Cash_Basis", 13, makeCashBasis);
}

} // namespace srv::dataaccess
