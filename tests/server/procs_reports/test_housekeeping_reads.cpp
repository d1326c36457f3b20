// Housekeeping changes no figure, held by behaviour over the registry:
// every procedure the server registers runs with representative arguments
// on a small hospital before and after each housekeeping move (the transfer
// of old transactions, purging, the closing transfers), and gives the same
// rows. One that writes runs inside a transaction undone after each run,
// and what it wrote (the rows it added and took away, a line the same in
// either half) is compared as well as what it answered. A procedure reading
// a visit's or a period's lines from the live table alone loses the moved
// lines and differs, however its text is spelt. The arguments are found by
// trying a few values per position (dates, a visit, a slip, an account, a
// flag) and keeping what gives the fullest answer, so a procedure
// registered tomorrow is held too; one taking a combination the search
// does not find has arguments of its own (ownArgs()), over records added
// for it beside the fixture.
// A run counts only when it reads lines of both halves: without the live
// lines, and without the archived ones, some run of it answers otherwise.
// What cannot be run so is listed below with its reason.

#include "server/ProcRegistry.h"
#include "server/Server.h"
#include "server/core/Registry.h"
#include "server/procs/store/ProcArgs.h"
#include "server/core/LineWatch.h"
#include "tests/support/ServerSession.h"
#include "tests/support/SettledHospital.h"
#include "tests/support/TestEngine.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <map>
#include <set>

namespace {

using testsupport::kRunDay;
using testsupport::moves;
using testsupport::kSettledHospital;
using testsupport::kWriterRecords;

// The values a position is tried with, in order of preference: nothing, the
// start and the end of a period, a visit, a charge slip of the visit, the
// account, a hospital number, a user, a doctor, a patient type or flag.
// "{from}", "{to}", "{visit}" and "{ref}" stand for the periods and visits
// each procedure is then run over.
const QStringList kTried = {QString(),           QStringLiteral("{from}"), QStringLiteral("{to}"),
                            QStringLiteral("{visit}"), QStringLiteral("{ref}"), QStringLiteral("C001"),
                            QStringLiteral("0001"), QStringLiteral("E100"), QStringLiteral("D1"),
                            QStringLiteral("A"),   QStringLiteral("I"),      QStringLiteral("O"),
                            QStringLiteral("1"),   QStringLiteral("0"),      QStringLiteral("2"),
                            QStringLiteral("99")};

// The periods: the year; June, wholly in the archive after the transfer;
// 06/01 to 06/10, whose end falls between 1001's 4,000.00 charged on 06/03
// and 06/04 and its payment of 06/20 (an as-of balance read from the live
// lines alone loses it once 1001 moves); from 06/15 into July, whose opening
// carries that 4,000.00 (a balance forward); September, after every settled
// visit.
const QList<std::pair<QString, QString>> kPeriods = {{QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")},
                                                     {QStringLiteral("06/01/2024"), QStringLiteral("06/30/2024")},
                                                     {QStringLiteral("06/01/2024"), QStringLiteral("06/10/2024")},
                                                     {QStringLiteral("06/15/2024"), QStringLiteral("07/31/2024")},
                                                     {QStringLiteral("09/01/2024"), QStringLiteral("09/30/2024")}};
// The visits, each with a charge slip of it, its hospital number and its
// kind: moved by housekeeping, archived and reopened (its slip C2 in the
// archive: lines in both halves from the start), an out-patient moved.
struct VisitArgs {
    QString visit, ref, hosp, kind;
};
const QList<VisitArgs> kVisits = {
    {QStringLiteral("1001"), QStringLiteral("C1"), QStringLiteral("0001"), QStringLiteral("I")},
    {QStringLiteral("1002"), QStringLiteral("C2"), QStringLiteral("0002"), QStringLiteral("I")},
    {QStringLiteral("5001B"), QStringLiteral("C6"), QStringLiteral("0006"), QStringLiteral("O")}};


const char *const kReaderRecords =
#include "housekeeping_reader_records.inc"
    ;

// Procedures by reason: each reason and the procedures (by name in lower
// case) it holds for.
using Listed = std::vector<std::pair<QString, QStringList>>;

std::map<QString, QString> byName(const Listed &listed)
{
    std::map<QString, QString> out;
    for (const auto &[reason, names] : listed)
        for (const QString &name : names)
            out[name] = reason;
    return out;
}

// The procedures not held to the rule here, with the reason.
const std::map<QString, QString> &notHeld()
{
    static const std::map<QString, QString> list = byName({
#include "housekeeping_not_held.inc"
    });
    return list;
}

// The procedures whose runs here read no line of one half or of either,
// with the reason. Each is checked to run and not to read both halves, so
// the list never outlives what it excuses.
const std::map<QString, QString> &readsNoLine()
{
    static const std::map<QString, QString> list = byName({
#include "housekeeping_no_line.inc"
#include "housekeeping_no_line_writers.inc"
    });
    return list;
}

// Arguments of its own, for a procedure the search cannot run (one taking
// a combination of values, or a record the search does not name): each
// list is run, instead of the search, over the periods and visits as the
// search's are; "{hosp}" and "{kind}" stand for the visit's hospital number
// and kind (I or O), and a visit's placeholder may stand inside a value.
const std::map<QString, QList<QStringList>> &ownArgs()
{
    static const std::map<QString, QList<QStringList>> list = [] {
        const std::vector<std::pair<const char *, std::vector<const char *>>> rows = {
#include "housekeeping_own_args.inc"
#include "housekeeping_own_args_readers.inc"
        };
        std::map<QString, QList<QStringList>> out;
        for (const auto &[name, args] : rows) {
            QStringList shape;
            for (const char *arg : args)
                shape << QString::fromUtf8(arg);
            out[QString::fromUtf8(name)] << shape;
        }
        return out;
    }();
    return list;
}

// Planted procedures, registered beside the server's, each a row: a
// live-only read of a period's income and of an account's balance forward,
// read-only; a visit's lines summed from the live table alone by a
// procedure that writes (one registered as if without its access), and the
// same lines copied into a work table; each caught. The same reads across
// both halves are held.
const std::map<QString, bool> &planted()
{
    static const std::map<QString, bool> caught = {
        {QStringLiteral("zz_PlantedLiveIncome"), true},
        {QStringLiteral("zz_PlantedLiveBalanceForward"), true},
        {QStringLiteral("zz_PlantedIncomeAcrossArchive"), false},
        {QStringLiteral("zz_PlantedWriterLiveVisit"), true},
        {QStringLiteral("zz_PlantedWorkTableLiveVisit"), true},
        {QStringLiteral("zz_PlantedWorkTableAcrossArchive"), false},
    };
    return caught;
}

void registerPlanted()
{
    using srv::ProcContext;
    // SQL's parameters: the period's first day and the day after its last,
    // or the first day alone (FROMONLY).
    const auto period = [](ProcContext &ctx, const QVariantList &a, const QString &sql, bool fromOnly = false) {
        const QDate from = srv::store::requiredDay(ctx, a, 0, QStringLiteral("start date"));
        const QDate to = srv::store::requiredDay(ctx, a, 1, QStringLiteral("end date"));
        QVariantList params{from.toString(Qt::ISODate)};
        if (!fromOnly)
            params << to.addDays(1).toString(Qt::ISODate);
        // A plant of this test, read past the engine's watch of the live
        // tables so it is the housekeeping comparison that catches it.
        const srv::linewatch::Unwatched planted;
        ctx.addResult(ctx.query(sql, params));
    };
    srv::registerProcedure(
        QStringLiteral("Billing"), QStringLiteral("zz_PlantedLiveIncome"), 2, 2,
        [period](ProcContext &ctx, const QVariantList &a) {
            period(ctx, a,
                   QStringLiteral("SELECT LGRP, sum(NetAmount) AS Net FROM Billing__tbbilldailybill "
                                  "WHERE TransDate >= ? AND TransDate < ? GROUP BY LGRP ORDER BY LGRP"));
        },
        srv::ProcAccess::ReadOnly);
    srv::registerProcedure(
        QStringLiteral("Billing"), QStringLiteral("zz_PlantedLiveBalanceForward"), 2, 2,
        [period](ProcContext &ctx, const QVariantList &a) {
            period(ctx, a,
                   QStringLiteral("SELECT sum(NetAmount) AS Forward, count(*) AS N FROM Billing__tbbilldailybill "
                                  "WHERE TransDate < ?"),
                   true);
        },
        srv::ProcAccess::ReadOnly);
    srv::registerProcedure(
        QStringLiteral("Billing"), QStringLiteral("zz_PlantedIncomeAcrossArchive"), 2, 2,
        [period](ProcContext &ctx, const QVariantList &a) {
            period(ctx, a,
                   QStringLiteral("SELECT LGRP, sum(NetAmount) AS Net FROM (SELECT LGRP, NetAmount, TransDate FROM "
                                  "Billing__tbbilldailybill UNION ALL SELECT LGRP, NetAmount, TransDate FROM "
                                  "Billing__tbbilldailybillOld) l WHERE TransDate >= ? AND TransDate < ? "
                                  "GROUP BY LGRP ORDER BY LGRP"));
        },
        srv::ProcAccess::ReadOnly);
    // A visit's lines, of the live table alone or of both halves (LINES).
    static const QString live = QStringLiteral("SELECT IDNum, NetAmount FROM Billing__tbbilldailybill");
    static const QString both = live + QStringLiteral(" UNION ALL SELECT IDNum, NetAmount FROM Billing__tbbilldailybillOld");
    const auto visitSum = [](ProcContext &ctx, const QVariantList &a, const QString &lines) {
        const QString visit = a.value(0).toString();
        if (visit.isEmpty())
            srv::store::fail(ctx, QStringLiteral("no visit"));
        // Past the engine's watch as the period plants above.
        const srv::linewatch::Unwatched planted;
        return ctx.query(QStringLiteral("SELECT count(*) AS N, coalesce(sum(NetAmount), 0) AS Balance FROM (%1) l "
                                        "WHERE IDNum = ?")
                             .arg(lines),
                         {visit});
    };
    srv::registerProcedure(
        QStringLiteral("Billing"), QStringLiteral("zz_PlantedWriterLiveVisit"), 1, 1,
        [visitSum](ProcContext &ctx, const QVariantList &a) { ctx.addResult(visitSum(ctx, a, live)); },
        srv::ProcAccess::Writes);
    // The work table a statement's window reads, filled as the statement's
    // loader fills its own.
    const auto workTable = [visitSum](ProcContext &ctx, const QVariantList &a, const QString &lines) {
        const srv::ResultSet sum = visitSum(ctx, a, lines);
        ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkSummaryOfAccounts WHERE EmployeeID = 'ZZ'"));
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkSummaryOfAccounts (EmployeeID, AccountNum, Payments, "
                                "Balance) VALUES ('ZZ', ?, ?, ?)"),
                 {a.value(0), sum.rows.front().at(0), sum.rows.front().at(1)});
    };
    srv::registerProcedure(
        QStringLiteral("Billing"), QStringLiteral("zz_PlantedWorkTableLiveVisit"), 1, 1,
        [workTable](ProcContext &ctx, const QVariantList &a) { workTable(ctx, a, live); }, srv::ProcAccess::Writes);
    srv::registerProcedure(
        QStringLiteral("Billing"), QStringLiteral("zz_PlantedWorkTableAcrossArchive"), 1, 1,
        [workTable](ProcContext &ctx, const QVariantList &a) { workTable(ctx, a, both); }, srv::ProcAccess::Writes);
}

// The day the program started: a run before midnight and its twin after it
// stamp two different days, both "today" (the fixtures are dated 2024).
const QDate kStartDay = QDate::currentDate();

// Today as the procedures stamp what they write, in the forms a cell holds:
// a stamp differs from one run to the next and is read as the day alone; a
// time of day in the cell after today's date (a run's report time) is its
// stamp too. Every day since the program started counts as today.
QString withoutToday(QString text)
{
    static const QRegularExpression stamp(QStringLiteral("(\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?)"));
    QStringList days;
    for (QDate d = kStartDay; d <= QDate::currentDate(); d = d.addDays(1))
        days << d.toString(Qt::ISODate) << d.toString(QStringLiteral("MM/dd/yyyy"));
    for (const QString &day : std::as_const(days)) {
        qsizetype at = 0;
        while ((at = text.indexOf(day, at)) >= 0) {
            qsizetype end = at + day.size();
            if (const auto m = stamp.match(text, end + 1, QRegularExpression::NormalMatch,
                                           QRegularExpression::AnchorAtOffsetMatchOption);
                m.hasMatch() && end < text.size() && (text.at(end) == u' ' || text.at(end) == u'T'))
                end = m.capturedEnd();
            text.replace(at, end - at, QStringLiteral("{today}"));
            at += 7;
        }
    }
    static const QRegularExpression timeAfterToday(
        QStringLiteral("\\{today\\}\\|\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?(?=\\||\\n|$)"));
    text.replace(timeAfterToday, QStringLiteral("{today}|{now}"));
    return text;
}

QString cellText(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// The tables of the database, each under its label: the line tables' two
// halves under one, so a line reads the same in either half.
class Tables {
public:
    // ON_POSTGRES: the engine S runs on (the search for arguments runs on
    // an embedded copy beside a PostgreSQL run).
    explicit Tables(srv::Session &s, bool onPostgres = testsupport::onPostgres()) : m_pg(onPostgres)
    {
        const QString list = m_pg
                                 ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema "
                                                  "= current_schema() AND table_type = 'BASE TABLE' ORDER BY 1")
                                 : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                                  "LIKE 'sqlite%' ORDER BY 1");
        QStringList parts;
        for (const auto &row : s.runQuery(list).rows) {
            const QString name = row.front().toString();
            m_of[labelOf(name)] << name;
            parts << QStringLiteral("SELECT '%1' AS T, count(*) AS N FROM %2").arg(labelOf(name), name);
        }
        m_rowCounts = parts.join(QStringLiteral(" UNION ALL "));
    }
    static QString labelOf(const QString &name)
    {
        QString label = name.toLower();
        if (label.endsWith(QLatin1String("old"))
            && (label.startsWith(QLatin1String("billing__tbbilldailybill"))
                || label.startsWith(QLatin1String("billing__tbbillopdailyout"))))
            label.chop(3);
        return label;
    }
    // The state the fixture left, which every run of the search for
    // arguments, and every first run of a writer, starts from (each is
    // undone): its signature, and the tables holding a row.
    void keepBase(srv::Session &s)
    {
        m_base = counts(s);
        for (const auto &row : testsupport::engineQuery(s, m_rowCounts).rows)
            if (row.at(1).toLongLong() > 0)
                m_held.insert(row.at(0).toString());
    }
    const std::map<QString, qint64> &base() const { return m_base; }
    bool heldRows(const QString &label) const { return m_held.count(label) > 0; }
    // The rows per label, as far as the transaction changed them: a count
    // of every table, or on PostgreSQL the rows the transaction added less
    // those it took away, from the server's own figures (a count of every
    // table is slow there).
    std::map<QString, qint64> counts(srv::Session &s) const
    {
        std::map<QString, qint64> out;
        if (m_pg) {
            // The figures pg_stat_xact_user_tables shows, asked of the
            // schema's tables alone: the view works out every column of
            // every table in the database, grouped over their indexes (2 ms
            // a call, most of the server's time in this test).
            static const QString figures = QStringLiteral(
                "SELECT c.relname, pg_stat_get_xact_tuples_inserted(c.oid) - pg_stat_get_xact_tuples_deleted(c.oid) "
                "FROM pg_class c WHERE c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
                "AND c.relkind IN ('r', 't', 'm', 'p')");
            for (const auto &row : testsupport::engineQuery(s, figures).rows)
                out[labelOf(row.at(0).toString())] += row.at(1).toLongLong();
            return out;
        }
        for (const auto &row : testsupport::engineQuery(s, m_rowCounts).rows)
            out[row.at(0).toString()] += row.at(1).toLongLong();
        return out;
    }
    // The rows of a label in the state every run starts from: each run is
    // undone, so they are read once until the test itself changes the data
    // (newState()).
    const QStringList &rowsBefore(srv::Session &s, const QString &label) const
    {
        auto it = m_before.find(label);
        if (it == m_before.end())
            it = m_before.emplace(label, rows(s, label)).first;
        return it->second;
    }
    // The counts of that state, on SQLite (on PostgreSQL the figures are the
    // transaction's so far, read each time).
    std::map<QString, qint64> countsBefore(srv::Session &s) const
    {
        if (m_pg)
            return counts(s);
        if (!m_countsBefore)
            m_countsBefore = counts(s);
        return *m_countsBefore;
    }
    // On SQLite the rows the connection has inserted, updated or deleted so
    // far (-1 on PostgreSQL): a run after which it reads the same changed
    // no row, so every count and row is as before it.
    qint64 changes(srv::Session &s) const
    {
        if (m_pg)
            return -1;
        return testsupport::engineQuery(s, QStringLiteral("SELECT total_changes()")).rows.front().at(0).toLongLong();
    }
    // The data changed (half the lines taken away, a move, a move undone).
    void newState() const
    {
        m_before.clear();
        m_countsBefore.reset();
    }
    // The rows of a label, as text, sorted.
    QStringList rows(srv::Session &s, const QString &label) const
    {
        QStringList out;
        for (const QString &name : m_of.at(label))
            for (const auto &row : testsupport::engineQuery(s, QStringLiteral("SELECT * FROM %1").arg(name)).rows) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << cellText(v);
                out << withoutToday(cells.join(u'|'));
            }
        out.sort();
        return out;
    }
    static bool isLines(const QString &label)
    {
        return label == QLatin1String("billing__tbbilldailybill") || label == QLatin1String("billing__tbbillopdailyout");
    }

private:
    bool m_pg;
    std::map<QString, QStringList> m_of;
    QString m_rowCounts;
    std::map<QString, qint64> m_base;
    std::set<QString> m_held;
    mutable std::map<QString, QStringList> m_before;
    mutable std::optional<std::map<QString, qint64>> m_countsBefore;
};

// The data the test changed itself is back as it was once this goes.
struct Undoing {
    const Tables &tables;
    ~Undoing() { tables.newState(); }
};

// What a writer wrote: per label watched, the rows it added ("+") and took
// away ("-"); of any other label, by how much its number changed. Without a
// watch (the first run, from the fixture's state) every table holding a row
// is read, and any other the run writes.
struct Snapshot {
    std::map<QString, qint64> counts;
    std::map<QString, QStringList> rows;
};

// BEFORE: taken before the call, in the state every run starts from.
Snapshot snapshot(srv::Session &s, const Tables &tables, const std::set<QString> *watched, bool before = false)
{
    Snapshot out;
    out.counts = before ? tables.countsBefore(s) : tables.counts(s);
    for (const auto &[label, n] : out.counts)
        if (watched ? watched->count(label) > 0 || Tables::isLines(label) : tables.heldRows(label))
            out.rows[label] = before ? tables.rowsBefore(s, label) : tables.rows(s, label);
    return out;
}

QStringList written(srv::Session &s, const Tables &tables, const Snapshot &before, const std::set<QString> *watched,
                    std::set<QString> *changed)
{
    Snapshot after = snapshot(s, tables, watched);
    const auto was = [&](const QString &label) { return before.counts.count(label) ? before.counts.at(label) : 0; };
    if (!watched)
        for (const auto &[label, n] : after.counts)
            if (n != was(label) && !after.rows.count(label))
                after.rows[label] = tables.rows(s, label);
    QStringList out;
    for (const auto &[label, n] : after.counts) {
        const bool dumped = before.rows.count(label) || after.rows.count(label);
        if (!dumped) {
            if (was(label) != n) {
                out << QStringLiteral("%1: changed by %2").arg(label).arg(n - was(label));
                if (changed)
                    changed->insert(label);
            }
            continue;
        }
        const QStringList empty;
        const QStringList &a = before.rows.count(label) ? before.rows.at(label) : empty;
        const QStringList &b = after.rows.count(label) ? after.rows.at(label) : empty;
        QStringList gone, added;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
        for (const QString &r : gone)
            out << label + QStringLiteral(" -") + r;
        for (const QString &r : added)
            out << label + QStringLiteral(" +") + r;
        if (changed && !(gone.isEmpty() && added.isEmpty()))
            changed->insert(label);
    }
    return out;
}

// Runs F inside a transaction of its own, or a savepoint of the one open,
// and undoes all it did.
template <typename F>
auto undone(srv::Session &s, F f)
{
    const bool outer = !s.inTransaction();
    if (outer)
        s.beginTransaction();
    else
        s.runScript(QStringLiteral("SAVEPOINT zz_held"));
    const auto undo = [&] {
        if (outer)
            s.rollback();
        else
            s.runScript(QStringLiteral("ROLLBACK TO SAVEPOINT zz_held; RELEASE SAVEPOINT zz_held"));
    };
    try {
        auto r = f();
        undo();
        return r;
    } catch (...) {
        undo();
        throw;
    }
}

// Runs F without LINES, one half of the lines the test takes away itself
// (kNoLive, kNoArchive), and undoes both.
template <typename F>
auto withoutHalf(srv::Session &s, const Tables &tables, const QString &lines, F f)
{
    const Undoing back{tables};
    return undone(s, [&] {
        tables.newState();
        {
            testsupport::engineScript(s, lines);
        }
        return f();
    });
}

// One call's outcome: its rows as text (each set's columns, then its rows
// sorted, so a read giving the same rows in another order reads the same),
// what it wrote, how much it says (cells neither empty nor zero, and rows
// written), or its refusal.
struct Outcome {
    bool ok = false;
    QString text;
    int said = 0;
};

// How a writer's writes are read: counted alone (while its arguments are
// sought), every table that holds a row, or the tables it was seen to write.
enum class Watch { Counts, Everything, Seen };

struct Target {
    QString procedure;
    bool writes = false;
    std::set<QString> *seen = nullptr;
    bool growing = false; // a table it is seen to write joins SEEN
};

Outcome callOnce(srv::Session &s, const QString &procedure, const QVariantList &args)
{
    Outcome o;
    try {
        const srv::ExecResult r = s.callProcedure(procedure, args);
        QStringList sets;
        for (const srv::ResultSet &set : r.sets) {
            QStringList rows;
            for (std::size_t i = 0; i < set.rows.size(); ++i) {
                QStringList cells;
                for (const QVariant &v : set.rows[i]) {
                    const QString t = cellText(v);
                    cells << t;
                    if (!v.isNull() && !t.trimmed().isEmpty() && t != QLatin1String("0"))
                        ++o.said;
                }
                rows << withoutToday(cells.join(u'|'));
            }
            rows.sort();
            sets << set.columns.join(u'|') + u'\n' + rows.join(u'\n');
        }
        if (r.output.isValid())
            sets << QStringLiteral("output ") + withoutToday(r.output.toString());
        o.ok = true;
        o.text = sets.join(QStringLiteral("\n--\n"));
    } catch (const srv::SqlError &e) {
        o.text = withoutToday(e.message());
    }
    return o;
}

// The cells of ROWS that say something (neither empty nor zero).
int saying(const QStringList &rows)
{
    int n = 0;
    for (const QString &row : rows)
        for (const QString &cell : row.split(u'|'))
            n += !cell.trimmed().isEmpty() && cell != QLatin1String("0") && cell != QLatin1String("NULL");
    return n;
}

Outcome run(srv::Session &s, const Tables &tables, const Target &t, const QVariantList &args, Watch watch)
{
    if (!t.writes)
        return callOnce(s, t.procedure, args);
    if (watch == Watch::Counts) {
        // The tables whose count changed, read after the call and again
        // once it is undone: what it says is what the rows added or taken
        // away say.
        std::map<QString, QStringList> after;
        Outcome o = undone(s, [&] {
            const qint64 was = tables.changes(s);
            Outcome call = callOnce(s, t.procedure, args);
            if (call.ok && (was < 0 || tables.changes(s) != was))
                for (const auto &[label, n] : tables.counts(s))
                    if (n != (tables.base().count(label) ? tables.base().at(label) : 0))
                        after[label] = tables.rows(s, label);
            return call;
        });
        for (const auto &[label, rows] : after) {
            const QStringList &was = tables.rowsBefore(s, label);
            QStringList changed;
            std::set_symmetric_difference(was.begin(), was.end(), rows.begin(), rows.end(), std::back_inserter(changed));
            o.said += saying(changed);
        }
        return o;
    }
    return undone(s, [&] {
        const std::set<QString> *watched = watch == Watch::Seen ? t.seen : nullptr;
        const qint64 was = tables.changes(s);
        const Snapshot before = snapshot(s, tables, watched, true);
        Outcome o = callOnce(s, t.procedure, args);
        const QStringList rows = was >= 0 && tables.changes(s) == was
                                     ? QStringList()
                                     : written(s, tables, before, watched, watch == Watch::Seen && !t.growing ? nullptr : t.seen);
        o.said += saying(rows);
        if (!rows.isEmpty())
            o.text += QStringLiteral("\n--\nwritten\n") + rows.join(u'\n');
        return o;
    });
}

// The placeholders of a visit: its number, a charge slip of it, its
// hospital number, its kind (I or O).
bool namesVisit(const QString &v)
{
    return v.contains(QLatin1String("{visit}")) || v.contains(QLatin1String("{ref}"))
           || v.contains(QLatin1String("{hosp}")) || v.contains(QLatin1String("{kind}"));
}

QVariantList substitute(const QStringList &shape, const std::pair<QString, QString> &period, const VisitArgs &visit)
{
    QVariantList out;
    for (QString v : shape) {
        if (v == QLatin1String("{from}"))
            v = period.first;
        else if (v == QLatin1String("{to}"))
            v = period.second;
        // A visit's placeholders may stand inside a value ("{ref}X", a slip
        // of its own).
        v.replace(QLatin1String("{visit}"), visit.visit)
            .replace(QLatin1String("{ref}"), visit.ref)
            .replace(QLatin1String("{hosp}"), visit.hosp)
            .replace(QLatin1String("{kind}"), visit.kind);
        out << v;
    }
    return out;
}

// Whether refusal MESSAGE names VALUE (what was tried): a value it names
// was not taken.
bool names(const QString &message, const QString &value)
{
    if (value.isEmpty())
        return false;
    return value.size() > 1 ? message.contains(value) : message.contains(u'\'' + value + u'\'');
}

// The choices a refusal offers: "(CA, AR, CC)" after what was refused,
// "G (gross) or N (net)", "is not Y or N", "must be OPEN or CLOSE" or
// "must be 1 to 5".
QStringList offered(const QString &refusal)
{
    static const QRegularExpression list(QStringLiteral("\\(([A-Z0-9]{1,4}(?:(?:, | or )[A-Z0-9]{1,4})+)\\)"));
    static const QRegularExpression named(QStringLiteral("\\b([A-Z0-9]{1,3}) \\([a-z]"));
    static const QRegularExpression said(
        QStringLiteral("(?:is not|must be) ([A-Z0-9]{1,6}(?:(?:, | or | to )[A-Z0-9]{1,6})+)\\b"));
    QStringList out;
    if (const auto m = list.match(refusal); m.hasMatch())
        out = m.captured(1).split(QRegularExpression(QStringLiteral(", | or ")));
    if (const auto m = said.match(refusal); m.hasMatch())
        out << m.captured(1).split(QRegularExpression(QStringLiteral(", | or | to ")));
    for (auto it = named.globalMatch(refusal); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The arguments of PROCEDURE that make it say the most, position by
// position, from a start that gives a period to each pair of positions in
// turn; a refusal that moves on to another argument counts as a step
// forward while nothing is taken yet, and the choices a refusal offers are
// tried too.
QStringList representative(srv::Session &s, const Tables &tables, const srv::ProcEntry &p, const Target &target,
                           QString *refusal = nullptr)
{
    const int count = p.maxArgs >= 0 ? p.maxArgs : p.minArgs + 2;
    const auto outcome = [&](const QStringList &sh) {
        return run(s, tables, target, substitute(sh, kPeriods.front(), kVisits.at(1)), Watch::Counts);
    };
    const auto better = [](const Outcome &o, const Outcome &best, bool stepping, const QString &value) {
        if (o.ok)
            return !best.ok || o.said > best.said;
        return stepping && !best.ok && o.text != best.text
               && !names(o.text, substitute({value}, kPeriods.front(), kVisits.at(1)).front().toString());
    };
    QStringList shape(count, QString());
    Outcome best = outcome(shape);
    for (int i = 0; i + 1 < count; ++i) {
        QStringList tried(count, QString());
        tried[i] = QStringLiteral("{from}");
        tried[i + 1] = QStringLiteral("{to}");
        const Outcome o = outcome(tried);
        if (better(o, best, true, QString())) {
            best = o;
            shape = tried;
        }
    }
    QStringList values = kTried;
    // Two dates taken are a period: its start first, its end last.
    const auto asPeriod = [](QStringList sh) {
        QList<int> dates;
        for (int i = 0; i < sh.size(); ++i)
            if (sh.at(i) == QLatin1String("{from}") || sh.at(i) == QLatin1String("{to}"))
                dates << i;
        if (dates.size() >= 2) {
            sh[dates.first()] = QStringLiteral("{from}");
            sh[dates.last()] = QStringLiteral("{to}");
        }
        return sh;
    };
    // A pass over every position; another while the last one changed
    // something (a value taken late may make an earlier one worth more).
    for (int pass = 0; pass < 3; ++pass) {
        const QStringList was = shape;
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < values.size(); ++k) {
                const QString value = values.at(k);
                if (value == shape.at(i))
                    continue;
                QStringList tried = shape;
                tried[i] = value;
                const Outcome o = outcome(tried);
                if (!o.ok)
                    for (const QString &choice : offered(o.text))
                        if (!values.contains(choice))
                            values << choice;
                if (better(o, best, pass == 0, value)) {
                    best = o;
                    shape = tried;
                }
            }
        }
        if (const QStringList period = asPeriod(shape); period != shape) {
            const Outcome o = outcome(period);
            // Taken when it says no less (a period's end moved to its start
            // may list nothing).
            if ((o.ok && o.said >= best.said) || !best.ok) {
                best = o;
                shape = period;
            }
        }
        if (shape == was)
            break;
    }
    if (!best.ok && refusal)
        *refusal = best.text;
    return best.ok ? shape : QStringList();
}

// The cells of TEXT at the places MASK names ("line:cell") read as "*".
QString masked(const QString &text, const std::set<std::pair<int, int>> &mask)
{
    if (mask.empty())
        return text;
    QStringList lines = text.split(u'\n');
    for (const auto &[line, cell] : mask)
        if (line >= 0 && line < lines.size()) {
            QStringList cells = lines.at(line).split(u'|');
            if (cell < cells.size())
                cells[cell] = QStringLiteral("*");
            lines[line] = cells.join(u'|');
        }
    return lines.join(u'\n');
}

// The places where two runs of the same call on the same data differ (a
// number drawn from a sequence the undoing does not give back); -1 lines
// when they differ in shape.
std::set<std::pair<int, int>> unsteady(const QString &a, const QString &b)
{
    std::set<std::pair<int, int>> out;
    const QStringList la = a.split(u'\n'), lb = b.split(u'\n');
    if (la.size() != lb.size())
        return {{-1, -1}};
    for (int i = 0; i < la.size(); ++i) {
        const QStringList ca = la.at(i).split(u'|'), cb = lb.at(i).split(u'|');
        if (ca.size() != cb.size())
            return {{-1, -1}};
        for (int j = 0; j < ca.size(); ++j)
            if (ca.at(j) != cb.at(j))
                out.insert({i, j});
    }
    return out;
}

// Whether a procedure of that name (in lower case) is registered, in any
// database.
bool registered(const QString &name)
{
    for (const srv::ProcEntry *p : srv::allProcedures())
        if (p->name.toLower() == name)
            return true;
    return false;
}

struct Case {
    QString procedure;
    QVariantList args;
    QString before;
    std::set<std::pair<int, int>> mask;
};

// What the runs of one procedure read: whether some run answers otherwise
// without the live lines, and without the archived ones.
struct Reach {
    bool live = false, archive = false;
};

// The lines a run is tried without: every live one; the archived credits,
// then the archived debits (the archive's visit nets to nothing, so without
// all of it a balance reads the same).
const QString kNoLive = QStringLiteral("DELETE FROM Billing__tbbilldailybill; DELETE FROM Billing__tbbillopdailyout");
const QStringList kNoArchive = {
    QStringLiteral("DELETE FROM Billing__tbbilldailybillOld WHERE DrCr = 'C'; "
                   "DELETE FROM Billing__tbbillopdailyoutOld WHERE DrCr = 'C'"),
    QStringLiteral("DELETE FROM Billing__tbbilldailybillOld WHERE DrCr <> 'C'; "
                   "DELETE FROM Billing__tbbillopdailyoutOld WHERE DrCr <> 'C'")};

} // namespace

class TestHousekeepingReads : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;
    std::unique_ptr<Tables> m_tables;
    QList<Case> m_cases;
    QStringList m_unrunnable;
    std::map<QString, std::set<QString>> m_seen; // the tables each writer was seen to write
    std::map<QString, Reach> m_reach;

    Target target(const QString &procedure)
    {
        const QString db = procedure.section(QStringLiteral(".."), 0, 0), name = procedure.section(QStringLiteral(".."), 1);
        const srv::ProcEntry *p = srv::findProcedure(db, name);
        const bool writes = p && p->access == srv::ProcAccess::Writes;
        return Target{procedure, writes, writes ? &m_seen[procedure] : nullptr};
    }
    QString outcome(const Case &c, Watch watch)
    {
        return masked(run(m_db.session(), *m_tables, target(c.procedure), c.args, watch).text, c.mask);
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        const QString fixture = QString::fromUtf8(kSettledHospital) + QString::fromUtf8(kWriterRecords)
                                + QString::fromUtf8(kReaderRecords);
        QVERIFY(m_db.open(QStringLiteral("housekeeping-reads.db"), fixture));
        registerPlanted();
        srv::Session &s = m_db.session();
        // The records the fixture's procedures add, and the cached figures
        // as the closing run leaves them.
        const auto prepare = [](srv::Session &on) {
            on.callProcedure(QStringLiteral("Billing..sp_BILLING_Consolidate"),
                                {QStringLiteral("1005"), QStringLiteral("5005B"), QString(), QStringLiteral("150"),
                                 QStringLiteral("E100")});
            // The doctor's receivable-patient payments of the second half year
            // disbursed, for their unposting.
            on.callProcedure(QStringLiteral("Billing..sp_ZEVA_PostDisbursement_AR"),
                                {QStringLiteral("07/01/2024"), QStringLiteral("12/31/2024"), QString(), QStringLiteral("1"),
                                 QStringLiteral("E100"), QStringLiteral("AR")});
            // E200's batch of invoice 7, for the batch allocation to post.
            on.callProcedure(QStringLiteral("Billing..ZEVA_DumpBatchInvoicePayment"),
                                {QStringLiteral("7"), QStringLiteral("C001"), QStringLiteral("E200")});
            // The cached figures as the closing run leaves them, so its
            // recomputation changes no figure the reads show.
            for (const char *p : {"Billing..sp_ZEVA_ComputeCloseInPatients", "Billing..sp_ZEVA_ComputeCloseOutPatients"})
                on.callProcedure(QString::fromLatin1(p), {kRunDay});
        };
        prepare(s);
        m_tables = std::make_unique<Tables>(s);
        m_tables->keepBase(s);
        // On PostgreSQL the search for arguments runs on an embedded copy of
        // the same hospital: its thousands of undone runs take minutes over
        // the wire, and the procedures answer alike on both engines (the
        // runs below, on PostgreSQL, hold what the search found).
        QTemporaryDir searchDir;
        std::unique_ptr<srv::Session> searchCopy;
        std::unique_ptr<Tables> searchTables;
        if (testsupport::onPostgres()) {
            QVERIFY(searchDir.isValid());
            searchCopy = srv::Session::open(searchDir.filePath(QStringLiteral("search.db")));
            QVERIFY(searchCopy);
            {
                testsupport::engineScript(*searchCopy, fixture);
            }
            prepare(*searchCopy);
            searchTables = std::make_unique<Tables>(*searchCopy, false);
            searchTables->keepBase(*searchCopy);
        }
        QElapsedTimer timer;
        timer.start();
        for (const srv::ProcEntry *p : srv::allProcedures()) {
            const QString name = p->database + QStringLiteral("..") + p->name;
            if (notHeld().count(p->name.toLower()))
                continue;
            // ZEVA_HELD_ONLY (a pattern) runs only the procedures it matches,
            // to look at a few (the lists' checks then fail).
            if (const QString only = qEnvironmentVariable("ZEVA_HELD_ONLY");
                !only.isEmpty() && !name.contains(QRegularExpression(only, QRegularExpression::CaseInsensitiveOption)))
                continue;
            const Target t = target(name);
            QList<QStringList> shapes;
            if (const auto own = ownArgs().find(p->name.toLower()); own != ownArgs().end()) {
                // Its own arguments: some list runs for some visit (another
                // may be refused on purpose, a refusal naming a figure), or
                // the procedure is reported with what it answered.
                QString refusal;
                bool ran = false;
                for (const QStringList &shape : own->second) {
                    const bool visited = std::any_of(shape.begin(), shape.end(), namesVisit);
                    for (const VisitArgs &visit : visited ? kVisits : kVisits.mid(0, 1)) {
                        const Outcome o = run(s, *m_tables, t, substitute(shape, kPeriods.front(), visit), Watch::Counts);
                        ran = ran || o.ok;
                        if (!o.ok)
                            refusal = o.text;
                    }
                    shapes << shape;
                }
                if (!ran) {
                    m_unrunnable << name + QStringLiteral(": ") + refusal;
                    continue;
                }
            } else {
                QString refusal;
                const QStringList shape = searchCopy ? representative(*searchCopy, *searchTables, *p, t, &refusal)
                                                     : representative(s, *m_tables, *p, t, &refusal);
                if (shape.isEmpty() && p->maxArgs != 0) {
                    m_unrunnable << name + QStringLiteral(": ") + refusal;
                    continue;
                }
                shapes << shape;
            }
            // A writer's first run reads every table that holds a row and
            // notes those it writes; later runs read those alone, and note
            // any other whose count changes. A run made before the last
            // table was noted is made again.
            Target growing = t;
            growing.growing = true;
            QList<Case> cases;
            QList<size_t> noted;
            QList<bool> probes; // the runs over the first period, which tell what the procedure reads
            for (const QStringList &shape : shapes) {
                if (qEnvironmentVariableIsSet("ZEVA_SHOW_SHAPES"))
                    qInfo("%s: %s", qPrintable(name), qPrintable(shape.join(u'|')));
                const bool dated = shape.contains(QStringLiteral("{from}")) || shape.contains(QStringLiteral("{to}"));
                const bool visited = std::any_of(shape.begin(), shape.end(), namesVisit);
                for (int pi = 0; pi < (dated ? kPeriods.size() : 1); ++pi)
                    for (const VisitArgs &visit : visited ? kVisits : kVisits.mid(0, 1)) {
                        Case c{name, substitute(shape, kPeriods.at(pi), visit), QString(), {}};
                        noted << (t.seen ? t.seen->size() : 0);
                        probes << (pi == 0);
                        c.before =
                            run(s, *m_tables, growing, c.args, cases.isEmpty() ? Watch::Everything : Watch::Seen).text;
                        cases << c;
                    }
            }
            // A writer seen to write nothing may rewrite stored figures with
            // the values they hold (a recomputation of cached totals): run
            // without each half, what it writes then is watched from here on,
            // so a move that changes those figures shows.
            const bool unseen = t.writes && t.seen->empty();
            if (unseen)
                for (int i = 0; i < cases.size(); ++i)
                    if (probes.at(i))
                        for (const QString &lines : QStringList{kNoLive} + kNoArchive)
                            withoutHalf(s, *m_tables, lines, [&] {
                                return run(s, *m_tables, growing, cases.at(i).args, Watch::Everything).text;
                            });
            Reach &reach = m_reach[name];
            for (int i = 0; i < cases.size(); ++i) {
                Case &c = cases[i];
                if (t.writes) {
                    if ((i > 0 || unseen) && noted.at(i) != t.seen->size())
                        c.before = outcome(c, Watch::Seen);
                    // A second run shows what differs from run to run.
                    c.mask = unsteady(c.before, outcome(c, Watch::Seen));
                    c.before = masked(c.before, c.mask);
                }
                // Whether the run reads each half: the archive holds lines
                // of the year's period and of the reopened visit alone.
                const auto without = [&](const QString &lines) {
                    return withoutHalf(s, *m_tables, lines, [&] { return outcome(c, Watch::Seen); }) != c.before;
                };
                if (probes.at(i)) {
                    reach.live = reach.live || without(kNoLive);
                    for (const QString &half : kNoArchive)
                        reach.archive = reach.archive || without(half);
                }
                m_cases << c;
            }
        }
        qInfo("%lld cases found and run in %lld ms", qint64(m_cases.size()), timer.elapsed());
    }

    // Every procedure the registry holds either runs here or is listed
    // with its reason; two runs of the same call on the same data agree.
    void everyProcedureRuns()
    {
        for (const QString &u : m_unrunnable)
            qWarning("refuses every argument tried: %s", qPrintable(u));
        QVERIFY2(m_unrunnable.isEmpty(),
                 "procedures refusing every argument tried: give each the arguments it takes in ownArgs() "
                 "(housekeeping_own_args*.inc), over records of its own in kWriterRecords or the readers' records "
                 "(housekeeping_reader_records.inc); notHeld() is only for a procedure this test cannot run by nature");
        QStringList unsteadyCalls;
        for (const Case &c : m_cases)
            if (c.mask.count({-1, -1}))
                unsteadyCalls << c.procedure + u' ' + QVariant(c.args).toStringList().join(u'/');
        QVERIFY2(unsteadyCalls.isEmpty(), qPrintable(QStringLiteral("runs that differ in shape from one to the next:\n")
                                                     + unsteadyCalls.join(u'\n')));
        // A listed procedure is a registered one: the list never outlives
        // what it excuses.
        for (const auto &[name, reason] : notHeld())
            QVERIFY2(registered(name) && !reason.isEmpty(), qPrintable(name));
        // So are the procedures given arguments of their own, each run
        // with them rather than left out.
        for (const auto &[name, shapes] : ownArgs())
            QVERIFY2(registered(name) && !notHeld().count(name) && !shapes.isEmpty(), qPrintable(name));
    }

    // A procedure counts as held only when its runs read lines of both
    // halves; one whose runs do not is listed with the reason, and a listed
    // one runs and indeed does not.
    void everyProcedureReadsBothHalves()
    {
        QStringList unheld, outlived;
        std::set<QString> ran;
        for (const auto &[name, reach] : m_reach) {
            ran.insert(name.section(QStringLiteral(".."), 1).toLower());
            const QString bare = name.section(QStringLiteral(".."), 1);
            if (planted().count(bare))
                continue;
            const bool listed = readsNoLine().count(bare.toLower()) > 0;
            if (!listed && !(reach.live && reach.archive))
                unheld << QStringLiteral("%1 (live %2, archive %3)").arg(name).arg(reach.live).arg(reach.archive);
            if (listed && reach.live && reach.archive)
                outlived << name;
            if (qEnvironmentVariableIsSet("ZEVA_SHOW_SHAPES") && reach.live && reach.archive)
                qInfo("held: %s", qPrintable(name));
        }
        for (const QString &u : unheld)
            qWarning("runs reading no line of one half: %s", qPrintable(u));
        for (const QString &o : outlived)
            qWarning("listed as reading no line of one half, but reading both: %s", qPrintable(o));
        QVERIFY2(unheld.isEmpty(),
                 "procedures whose runs read no line of one half: a new read procedure is run here until it reads "
                 "both halves. Give it arguments that reach lines in both (ownArgs(), housekeeping_own_args*.inc) "
                 "and, when the fixture has none, records in both halves (kWriterRecords, "
                 "housekeeping_reader_records.inc). readsNoLine() would exempt it from this check: it holds only "
                 "procedures that by their nature read no line of one half, each with its reason");
        QVERIFY2(outlived.isEmpty(), "procedures listed as reading no line of one half that read both");
        for (const auto &[name, reason] : readsNoLine())
            QVERIFY2(ran.count(name) && !reason.isEmpty(), qPrintable(name));
    }

    void housekeepingChangesNoRow_data()
    {
        QTest::addColumn<int>("move");
        for (int i = 0; i < moves().size(); ++i)
            QTest::newRow(moves().at(i).name) << i;
    }

    void housekeepingChangesNoRow()
    {
        QFETCH(int, move);
        srv::Session &s = m_db.session();
        const QString archived = QStringLiteral(
            "SELECT (SELECT count(*) FROM Billing__tbbilldailybillOld) + (SELECT count(*) FROM Billing__tbbillopdailyoutOld)");
        const int before = s.runQuery(archived).rows.front().at(0).toInt();
        s.beginTransaction();
        QStringList changed;
        std::set<QString> plantedSeen;
        int after = 0;
        // The rows before each run are those the move left, and after it
        // is undone the fixture's again.
        const Undoing back{*m_tables};
        try {
            for (const auto &[procedure, args] : moves().at(move).calls)
                s.callProcedure(procedure, args);
            m_tables->newState();
            after = s.runQuery(archived).rows.front().at(0).toInt();
            for (const Case &c : m_cases) {
                const QString now = outcome(c, Watch::Seen);
                const QString bare = c.procedure.section(QStringLiteral(".."), 1);
                const bool differs = now != c.before;
                if (planted().count(bare)) {
                    if (differs)
                        plantedSeen.insert(bare);
                    continue;
                }
                if (differs) {
                    changed << QStringLiteral("%1 %2").arg(c.procedure, QVariant(c.args).toStringList().join(u'/'));
                    qWarning("%s\n  before: %s\n  after:  %s", qPrintable(changed.last()), qPrintable(c.before.left(1200)),
                             qPrintable(now.left(1200)));
                }
            }
        } catch (...) {
            s.rollback();
            throw;
        }
        s.rollback();
        // The move moved lines: 1001's three and 5001B's two at least.
        QVERIFY2(after >= before + 5, qPrintable(QStringLiteral("%1 archived lines before, %2 after").arg(before).arg(after)));
        // The planted rows: a live-only read is caught on this fixture, by
        // the move or by reading no archived line; a read across both
        // halves is not.
        for (const auto &[name, caught] : planted()) {
            const Reach reach = m_reach[QStringLiteral("Billing..") + name];
            const bool seen = plantedSeen.count(name) > 0 || !reach.archive;
            QVERIFY2(seen == caught, qPrintable(name));
        }
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("rows changed by the %1:\n").arg(QLatin1String(moves().at(move).name))
                                               + changed.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestHousekeepingReads)
#include "test_housekeeping_reads.moc"
