// Collection notices: one stored notice per visit and kind, and the record
// of the first and second sendings that decides which notice is due next.
// Kinds: 1 first collection notice, 2 second, 3 third (and final notice),
// 4 demand letter, 5 reminder letter.

#include "server/procs/collections/NoteProcs.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

// Gives back argument i trimmed, as text rather than a number. loadNotice and updateNotice both
// take the kind through here, so a stored Kind and the one searched for have the same form.
QString kindOf(const ProcContext &ctx, const QVariantList &a, int i)
{
    const QString kind = trimmed(a, i);
    // The length test has to stand beside the range test because the comparison is by text: "10"
    // or "3x" sorts between "1" and "5" and would pass on range alone. An empty argument also
    // fails on length.
    if (kind.size() != 1 || kind < QLatin1String("1") || kind > QLatin1String("5"))
        fail(ctx, QStringLiteral("the notice kind must be 1 to 5, not '%1'").arg(kind));
    return kind;
}

// The doctor's name as the fee lines show it.
QString doctorName(int slot)
{
    // The slot number names both the joined table (d1 to d5) and the output column. A query using
    // this expression must join the doctor file under that same alias, as loadNotice does for kind
    // 3.
    const QString d = QStringLiteral("d%1").arg(slot);
    // An empty slot, or a code with no match in the doctor file, leaves the joined DoctorID null,
    // and the name comes back as an empty text instead of null.
    return QStringLiteral("CASE WHEN %1.DoctorID IS NULL THEN '' ELSE %2 END AS DoctorName%3")
        .arg(d, doctorTitleSql(d))
        .arg(slot);
}

// sp_ZEVA_LoadNotice '<IDNum>','<kind>' (read-only): the stored notice of
// the kind under the names that kind's window reads; no row when none.
void loadNotice(ProcContext &ctx, const QVariantList &a)
{
    const QString id = trimmed(a, 0);
    const QString kind = kindOf(ctx, a, 1);
    QString select;
    QString joins;
    // The branches differ only in which stored columns they pick and what they call them; the row
    // layout is the same for all kinds. The aliases are what the caller reads, so renaming one
    // breaks that kind's window.
    if (kind == QLatin1String("1") || kind == QLatin1String("5")) {
        select = QStringLiteral("n.Address1 AS Address1, n.Address2 AS Address2, n.PayeeName AS PayeeName, "
                                "n.AmountDue AS AmountDue, n.DueDate AS DueDate, n.NoticeDate AS NoticeDate, "
                                "n.Settlement AS Settlement");
    } else if (kind == QLatin1String("2")) {
        // Here AmountDue goes out as OutstandingAccount and AsOfDate as its date, while
        // TotalAmount and TotalAsOfDate carry the total with interest fields beside them. Kind 3
        // sends the same AmountDue as HospitalBill.
        select = QStringLiteral(
            "n.PayeeName AS PayeeName, n.Address1 AS Address1, n.Address2 AS Address2, n.DueDate AS DueDate, "
            "n.InterestStartDate AS StartDate, n.InterestEndDate AS EndDate, n.Interest AS Interest, "
            "n.NoticeDate AS NoticeDate, n.AmountDue AS OutstandingAccount, n.AsOfDate AS OutstandingAccountAsOf, "
            "n.TotalAmount AS TotalOutstandingAccount, n.TotalAsOfDate AS TotalOutstandingAccountAsOf");
    } else if (kind == QLatin1String("3")) {
        QStringList cols{QStringLiteral("n.PayeeName AS PayeeName"), QStringLiteral("n.Address1 AS Address1"),
                         QStringLiteral("n.Address2 AS Address2")};
        for (int i = 1; i <= 5; ++i)
            cols << QStringLiteral("n.Doctor%1 AS Doctor%1").arg(i);
        // Each slot needs its own join, since one notice can name five different doctors. They are
        // left joins so that a notice with unused slots still returns its row; an inner join would
        // drop it.
        for (int i = 1; i <= 5; ++i) {
            cols << doctorName(i);
            joins += QStringLiteral(" LEFT JOIN Build_File__tbCoDoctor d%1 ON d%1.DoctorID = n.Doctor%1").arg(i);
        }
        for (int i = 1; i <= 5; ++i)
            cols << QStringLiteral("n.DoctorFee%1 AS DoctorFee%1").arg(i);
        cols << QStringLiteral("n.AmountDue AS HospitalBill") << QStringLiteral("n.Interest AS Interest")
             << QStringLiteral("n.InterestStartDate AS InterestStartDate")
             << QStringLiteral("n.InterestEndDate AS InterestEndDate") << QStringLiteral("n.TotalAmount AS TotalAccountDue")
             << QStringLiteral("n.TotalAsOfDate AS TotalAccountDueAsOf") << QStringLiteral("n.DueDate AS DueDate")
             << QStringLiteral("n.NoticeDate AS NoticeDate");
        select = cols.join(QStringLiteral(", "));
    } else {
        select = QStringLiteral("n.Address1 AS Address1, n.Address2 AS Address2, n.IDNum AS IDNum, n.DueDate AS DueDate, "
                                "n.NoticeDate AS NoticeDate, n.PayeeName AS Addressee, n.Settlement AS Settlement");
    }
    // Only column lists and joins built from literals above go into the SQL text; the visit and
    // kind are bound. The visit is not looked up first, so an unknown number simply gives an empty
    // result.
    ctx.addResult(ctx.query(
        QStringLiteral("SELECT %1 FROM Billing__tbZevaNotice n%2 WHERE n.IDNum = ? AND n.Kind = ?").arg(select, joins),
        {id, kind}));
}

// sp_ZEVA_UpdateNotice: 26 values (kind, visit, addresses, payee, dates,
// amounts, five doctors and their fees, user). Saves the notice of the
// kind, replacing the one stored before.
void updateNotice(ProcContext &ctx, const QVariantList &a)
{
    const QString user = userArg(ctx, a, 25);
    const QString kind = kindOf(ctx, a, 0);
    const Visit visit = requireVisit(ctx, trimmed(a, 1));
    // The values must stay in the order of the names list below, because they are bound by
    // position. The caller sends kind then visit, but the row starts with visit then kind; from
    // the third value on, the order follows the arguments.
    QVariantList v{visit.idNum,
                   kind,
                   text(a, 2),
                   text(a, 3),
                   text(a, 4),
                   date(ctx, a, 5, QStringLiteral("due date")),
                   date(ctx, a, 6, QStringLiteral("notice date")),
                   moneyValue(money(ctx, a, 7, QStringLiteral("amount"))),
                   date(ctx, a, 8, QStringLiteral("as-of date")),
                   text(a, 9),
                   moneyValue(money(ctx, a, 10, QStringLiteral("interest"))),
                   moneyValue(money(ctx, a, 11, QStringLiteral("total amount"))),
                   date(ctx, a, 12, QStringLiteral("total-account as-of date")),
                   date(ctx, a, 13, QStringLiteral("interest start date")),
                   date(ctx, a, 14, QStringLiteral("interest end date"))};
    // Only the doctor codes are stored. Their names are looked up when the notice is loaded, so a
    // later change in the doctor file shows on an old notice.
    for (int i = 15; i <= 19; ++i)
        v << trimmed(a, i);
    // Argument 20 is the fee of doctor 1 and argument 24 that of doctor 5, so i - 19 gives the
    // slot number for the error text.
    for (int i = 20; i <= 24; ++i)
        v << moneyValue(money(ctx, a, i, QStringLiteral("doctor's fee %1").arg(i - 19)));
    v << user << ctx.now();
    const QStringList names{
        QStringLiteral("IDNum"),       QStringLiteral("Kind"),         QStringLiteral("Address1"),
        QStringLiteral("Address2"),    QStringLiteral("PayeeName"),    QStringLiteral("DueDate"),
        QStringLiteral("NoticeDate"),  QStringLiteral("AmountDue"),    QStringLiteral("AsOfDate"),
        QStringLiteral("Settlement"),  QStringLiteral("Interest"),     QStringLiteral("TotalAmount"),
        QStringLiteral("TotalAsOfDate"), QStringLiteral("InterestStartDate"), QStringLiteral("InterestEndDate"),
        QStringLiteral("Doctor1"),     QStringLiteral("Doctor2"),      QStringLiteral("Doctor3"),
        QStringLiteral("Doctor4"),     QStringLiteral("Doctor5"),      QStringLiteral("DoctorFee1"),
        QStringLiteral("DoctorFee2"),  QStringLiteral("DoctorFee3"),   QStringLiteral("DoctorFee4"),
        QStringLiteral("DoctorFee5"),  QStringLiteral("UserID"),       QStringLiteral("TransDate")};
    QStringList marks, sets;
    // The first two names, IDNum and Kind, are the conflict key and are left out of the update.
    // Every other column is overwritten, UserID and TransDate included, so the row tells who saved
    // last and when. For i = 2 the entry reads "Address1 = excluded.Address1".
    for (int i = 0; i < names.size(); ++i) {
        marks << QStringLiteral("?");
        if (i >= 2)
            sets << names.at(i) + QStringLiteral(" = excluded.") + names.at(i);
    }
    // Insert and replace are one statement, so no earlier check for a stored notice is needed. The
    // conflict target relies on a unique key over IDNum and Kind.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaNotice (%1) VALUES (%2) ON CONFLICT (IDNum, Kind) DO UPDATE SET %3")
                 .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), sets.join(QStringLiteral(", "))),
             v);
}

// sp_ZEVA_SearchReminderDate '<IDNum>' (read-only): the sending record,
// no row before anything was sent.
void searchReminderDate(ProcContext &ctx, const QVariantList &a)
{
    ctx.addResult(ctx.query(QStringLiteral("SELECT FirstReminderDate, SecondReminderdate FROM Billing__tbZevaReminderDate "
                                           "WHERE IDNum = ?"),
                            {trimmed(a, 0)}));
}

// sp_ZEVA_UpdateReminderDate '<IDNum>', 'A' | 'B': stamps the server's time
// as the first ('A') or second ('B') sending; sending again restamps it.
void updateReminderDate(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    const QString letter = trimmed(a, 1).toUpper();
    // The column name cannot be a bound parameter, so it is picked from two literals and the
    // letter sent never reaches the SQL text.
    QString column;
    if (letter == QLatin1String("A"))
        column = QStringLiteral("FirstReminderDate");
    else if (letter == QLatin1String("B"))
        column = QStringLiteral("SecondReminderdate");
    else
        fail(ctx, QStringLiteral("the sending must be 'A' (first) or 'B' (second), not '%1'").arg(letter));
    // Only the chosen column is written, so stamping the second sending leaves the first one's
    // time as it was. A 'B' is accepted even when no 'A' was recorded.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaReminderDate (IDNum, %1) VALUES (?, ?) "
                            "ON CONFLICT (IDNum) DO UPDATE SET %1 = excluded.%1")
                 .arg(column),
             {visit.idNum, ctx.now()});
}

} // namespace

void registerNoticeProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadNotice"), 2, 2, loadNotice, ProcAccess::ReadOnly);
    // The two counts are the fewest and most arguments accepted. Being equal, they fix the number
    // at 26, which updateNotice relies on when it reads positions 0 to 25.
    registerProcedure(db, QStringLiteral("sp_ZEVA_UpdateNotice"), 26, 26, updateNotice, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_SearchReminderDate"), 1, 1, searchReminderDate, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_UpdateReminderDate"), 2, 2, updateReminderDate, ProcAccess::Writes);
}

} // namespace srv
