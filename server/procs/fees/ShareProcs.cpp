// ER and OB share statements. A statement numbers the period's lines of its
// share's revenue codes that no statement has numbered yet, for a scope of
// accounts (all, personal, or the companies of one business class); what it
// bills is the sum of those lines. The window draws the number, numbers the
// lines and records the statement in one transaction.

#include "server/procs/fees/ShareProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/PostingWindow.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"
#include "server/procs/store/LineWrites.h"

#include <QDate>
#include <QHash>

namespace srv {

namespace {

using namespace srv::store;

// The numbering, saving and loading handlers below are written once and take one of these, so the
// two shares differ only in the values held here. The type is stored beside each statement number,
// which lets an ER and an OB statement carry the same number without clashing.
struct ShareKind {
    QString type;          // "ER" / "OB", the statement record's ShareType
    QString label;         // how messages name it
    QStringList revenues;  // the revenue codes it bills
    // Written with the database prefix; bare() strips it before registration, so each name must
    // contain "..".
    QString numberProc, saveProc, loadProc;
};

// The registered handlers keep references to these entries, so the array must have static
// lifetime. The two revenue lists share no code: a line has a single ShareNum, and a code in both
// lists would go to whichever statement numbered it first.
const ShareKind Kinds[] = {
    {QStringLiteral("ER"), QStringLiteral("ER share"), {QStringLiteral("ER"), QStringLiteral("EE"), QStringLiteral("EF")},
     QStringLiteral("Billing..sp_ZEVA_UpdateERShareNumber"), QStringLiteral("Billing..sp_ZEVA_SaveERShare"),
     QStringLiteral("Billing..sp_ZEVA_LoadERShare")},
    {QStringLiteral("OB"), QStringLiteral("OB share"), {QStringLiteral("US"), QStringLiteral("SN")},
     QStringLiteral("Billing..sp_ZEVA_UpdateOBShareNumber"), QStringLiteral("Billing..sp_ZEVA_SaveOBShare"),
     QStringLiteral("Billing..sp_ZEVA_LoadOBShare")},
};

struct Range {
    // Lines are read from "from" up to but not including "before", so an entry at any hour of the
    // last day counts. For March 1 to March 31, "before" is April 1.
    QString from, to, before; // ISO: first day, last day, the day after
    QString shown;            // "mm/dd/yyyy to mm/dd/yyyy"
};

// Numbering and saving both read their first two arguments through here, so the recorded period
// follows the same rules as the one whose lines were numbered.
Range range(const ProcContext &ctx, const QVariantList &a)
{
    const QVariant f = date(ctx, a, 0, QStringLiteral("beginning date"));
    const QVariant t = date(ctx, a, 1, QStringLiteral("ending date"));
    if (f.isNull() || t.isNull())
        fail(ctx, QStringLiteral("a beginning and an ending date are required"));
    const QDate from = reportdays::dayOf(f.toString());
    const QDate to = reportdays::dayOf(t.toString());
    Range r;
    // Built ahead of the order check because that refusal quotes it.
    r.shown = from.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" to ") + to.toString(QStringLiteral("MM/dd/yyyy"));
    // Equal dates pass and give a one-day period.
    if (to < from)
        fail(ctx, QStringLiteral("the ending date is before the beginning date (%1)").arg(r.shown));
    r.from = reportdays::dayStart(from);
    r.to = reportdays::dayStart(to);
    r.before = reportdays::dayAfter(to);
    return r;
}

QString statementNumber(const ProcContext &ctx, const QVariantList &a, int i)
{
    const QString n = trimmed(a, i);
    // An empty text never enters the loop, so it has to start as false to be refused.
    bool digits = !n.isEmpty();
    for (const QChar c : n)
        digits = digits && c.isDigit();
    if (!digits)
        fail(ctx, QStringLiteral("'%1' is not a statement number").arg(n));
    // Returned as text, leading zeros kept, because ShareNum is compared as text: "00000007" and
    // "7" would be different numbers.
    return n;
}

// Builds the inside of an IN list: 3 gives "?, ?, ?". The caller must bind exactly that many
// values at that position.
QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

// sp_ZEVA_UpdateERShareNumber '<begin>', '<end>', '<number>', '<class>', '<Y|N>':
// numbers the period's unnumbered lines of the scope.
void numberShare(const ShareKind &k, ProcContext &ctx, const QVariantList &a)
{
    const Range r = range(ctx, a);
    // Dated by its end; the beginning only bounds what is read.
    requirePostingDate(ctx, QVariant(r.to), QStringLiteral("ending date"));
    const QString number = statementNumber(ctx, a, 2);
    const QString cls = trimmed(a, 3);
    const QString flag = trimmed(a, 4).toUpper();
    if (flag != QLatin1String("Y") && flag != QLatin1String("N"))
        fail(ctx, QStringLiteral("the personal flag '%1' is not Y or N").arg(flag));
    // Y means personal accounts only. N with a class means that class, and N without one means all
    // accounts.
    if (flag == QLatin1String("Y") && !cls.isEmpty())
        fail(ctx, QStringLiteral("a statement is for personal accounts or for one business class, not both"));
    // Without this check a mistyped class would match no company and be reported as a period with
    // nothing to bill.
    if (!cls.isEmpty()
        && scalar(ctx, QStringLiteral("SELECT 1 FROM Build_File__tbCoBusinessClass WHERE Code = ?"), {cls}).isNull())
        fail(ctx, QStringLiteral("business class code '%1' does not exist").arg(cls));
    // Looks for the record that saveShare writes, so lines must be numbered before the statement
    // is saved; the other order is refused here.
    if (!scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbZevaShareStatement WHERE ShareType = ? AND ShareNum = ?"),
                {k.type, number})
             .isNull())
        fail(ctx, QStringLiteral("%1 number %2 is already issued").arg(k.label, number));

    QHash<QString, QString> classOf; // account -> business class
    // Looks up each account once per call, however many lines it has. An account with no company
    // row is remembered with an empty class, which never matches the requested one.
    auto accountClass = [&](const QString &account) {
        auto it = classOf.constFind(account);
        if (it != classOf.constEnd())
            return *it;
        const QString c =
            scalar(ctx, QStringLiteral("SELECT Class FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account})
                .toString()
                .trimmed();
        classOf.insert(account, c);
        return c;
    };
    long long numbered = 0;
    for (const bool inPatient : {true, false}) {
        // Bound by position: the revenue codes first, then the two dates, as the question marks
        // stand in the query. For ER that is ER, EE, EF, from, before.
        QVariantList params;
        for (const QString &rev : k.revenues)
            params << rev;
        params << r.from << r.before;
        // The line's own account wins, then the visit's. The left join keeps lines whose visit row
        // is missing; with neither account they come back empty and are taken only by a statement
        // for all accounts.
        const ResultSet rs = ctx.query(
            QStringLiteral("SELECT l.LineID, coalesce(nullif(l.AccountNum, ''), v.AccountNum, '') AS Account "
                           "FROM %1 l LEFT JOIN %2 v ON v.IDNum = l.IDNum "
                           "WHERE l.RevenueID IN (%3) AND l.TransDate >= ? AND l.TransDate < ? "
                           "AND coalesce(l.ShareNum, '') = ''")
                .arg(periodLineTable(ctx, inPatient, r.from), visitTable(inPatient), placeholders(int(k.revenues.size()))),
            params);
        for (const auto &row : rs.rows) {
            const QString account = row.at(1).toString().trimmed();
            bool take = true;
            if (flag == QLatin1String("Y"))
                take = account.compare(QLatin1String("PERSONAL"), Qt::CaseInsensitive) == 0;
            else if (!cls.isEmpty())
                take = accountClass(account).compare(cls, Qt::CaseInsensitive) == 0;
            // Stamps the single line by its LineID and adds what stampLines returns, so the total
            // covers both the in-patient and out-patient passes.
            if (take)
                numbered += stampLines(ctx, lineKind(inPatient), QStringLiteral("ShareNum = ?"), {number},
                                       QStringLiteral("LineID = ?"), {row.at(0)});
        }
    }
    // Checked after both passes, since a period may have lines in only one of them.
    if (numbered == 0)
        fail(ctx, QStringLiteral("there is nothing to bill on an %1 statement from %2 for %3; nothing was numbered")
                       .arg(k.label, r.shown,
                            flag == QLatin1String("Y") ? QStringLiteral("personal accounts")
                            : cls.isEmpty()            ? QStringLiteral("all accounts")
                                                       : QStringLiteral("business class %1").arg(cls)));
}

// BILLING..sp_ZEVA_SaveERShare '<begin>', '<end>', '<number>', '<account>', '<user name>'
void saveShare(const ShareKind &k, ProcContext &ctx, const QVariantList &a)
{
    const Range r = range(ctx, a);
    // Dated by its end; the beginning only bounds what is read.
    requirePostingDate(ctx, QVariant(r.to), QStringLiteral("ending date"));
    const QString number = statementNumber(ctx, a, 2);
    if (!scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbZevaShareStatement WHERE ShareType = ? AND ShareNum = ?"),
                {k.type, number})
             .isNull())
        fail(ctx, QStringLiteral("%1 number %2 is already recorded").arg(k.label, number));
    // EndDate keeps the last day itself, not the day after, because loadShares shows it as the end
    // of the report. The fourth argument is stored as given, and a key that is not a number is
    // matched against it.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaShareStatement (ShareType, ShareNum, StatementDate, AccountNum, "
                            "BeginDate, EndDate, Sender) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {k.type, number, ctx.now(), trimmed(a, 3), r.from, r.to, trimmed(a, 4)});
}

QString shown(const QVariant &iso)
{
    // A missing date is shown as empty text instead of being parsed.
    return iso.isNull() ? QString()
                        : reportdays::dayOf(iso.toString()).toString(QStringLiteral("MM/dd/yyyy"));
}

// sp_ZEVA_LoadERShare '<key>': the statement of that number ("7" finds
// 00000007), or the statements of a business class.
void loadShares(const ShareKind &k, ProcContext &ctx, const QVariantList &a)
{
    const QString key = trimmed(a, 0);
    bool digits = !key.isEmpty();
    for (const QChar c : key)
        digits = digits && c.isDigit();
    const QString base = QStringLiteral("SELECT StatementDate, ShareNum, AccountNum, BeginDate, EndDate, Sender "
                                        "FROM Billing__tbZevaShareStatement WHERE ShareType = ? AND ");
    ResultSet rs;
    // A key made only of digits is searched as a statement number, never as a class. An empty key
    // is no number and goes to the class search.
    if (digits) {
        // Pads to eight places, so "7" becomes "00000007"; a key of eight or more digits is used
        // unchanged.
        const QString padded = key.size() >= 8 ? key : key.rightJustified(8, QLatin1Char('0'));
        rs = ctx.query(base + QStringLiteral("ShareNum = ?"), {k.type, padded});
    } else {
        rs = ctx.query(base + QStringLiteral("AccountNum = ? ORDER BY ShareNum"), {k.type, key});
    }
    ResultSet out;
    out.columns = QStringList{"ShareDate", "ShareNum", "AccountNum", "ReportStart", "ReportEnd", "Sender"};
    // Values are taken by position, so the order of the SELECT list and of the column names above
    // must change together.
    for (const auto &r : rs.rows)
        out.rows.push_back({shown(r.at(0)), r.at(1), r.at(2), shown(r.at(3)), shown(r.at(4)), r.at(5)});
    ctx.addResult(std::move(out));
}

// Billing..sp_ZEVA_GetBusinessClassName '<code>': Classification, '' when
// NULL; no row for a code that names no class.
void businessClassName(ProcContext &ctx, const QVariantList &a)
{
    ResultSet rs = ctx.query(
        QStringLiteral("SELECT coalesce(Classification, '') AS Classification FROM Build_File__tbCoBusinessClass "
                       "WHERE Code = ?"),
        {trimmed(a, 0)});
    rs.columns = QStringList{QStringLiteral("Classification")};
    ctx.addResult(std::move(rs));
}

// "Billing..sp_ZEVA_LoadERShare" becomes "sp_ZEVA_LoadERShare". With no ".." in the name, indexOf
// gives -1 and the first character would be cut off.
QString bare(const QString &qualified) { return qualified.mid(qualified.indexOf(QLatin1String("..")) + 2); }

} // namespace

void registerShareProcs()
{
    const QString b = QStringLiteral("Billing");
    // Must iterate by reference: the lambdas capture k by reference and run long after this loop,
    // so a copy would be gone by then.
    for (const ShareKind &k : Kinds) {
        registerProcedure(b, bare(k.numberProc), 5, 5,
                          [&k](ProcContext &ctx, const QVariantList &a) { numberShare(k, ctx, a); }, ProcAccess::Writes);
        registerProcedure(b, bare(k.saveProc), 5, 5,
                          [&k](ProcContext &ctx, const QVariantList &a) { saveShare(k, ctx, a); }, ProcAccess::Writes);
        registerProcedure(
            b, bare(k.loadProc), 1, 1, [&k](ProcContext &ctx, const QVariantList &a) { loadShares(k, ctx, a); },
            ProcAccess::ReadOnly);
    }
    registerProcedure(b, QStringLiteral("sp_ZEVA_GetBusinessClassName"), 1, 1, businessClassName, ProcAccess::ReadOnly);
}

} // namespace srv
