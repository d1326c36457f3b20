/*
 * Runs weighted random operations against a database and checks the data after each one. generate
 * and replay both begin with checkStart, then pass each step to takeStep, which fingerprints the
 * guarded tables, sends the step, compares fingerprints if it was refused and evaluates every
 * invariant. generate chooses with a World that has a random source and sends with one that has
 * none; both share one map of line numbers for the whole run. shrink replays ever shorter
 * candidates, and report replays the result once more to collect its commands.
 */
#include "tests/opsequence/OpSequence.h"
#include "tests/support/TestLooks.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace opseq {

// An operation pay with the values 12 and 5.00 reads pay("12", "5.00"). Quotes inside a value are
// not escaped, so this is for reading, not for parsing back.
QString Step::text() const
{
    QStringList quoted;
    for (const QString &a : args)
        quoted << QLatin1Char('"') + a + QLatin1Char('"');
    return op + QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

srv::ResultSet World::query(const QString &tsql)
{
    srv::ExecResult r = testsupport::query(c.session(), tsql);
    if (r.sets.empty())
        return {};
    return std::move(r.sets.front());
}

void RunStats::add(const RunStats &o)
{
    steps += o.steps;
    refused += o.refused;
    checks += o.checks;
    housekeeping += o.housekeeping;
    moved += o.moved;
    // An operation this map does not hold yet starts at a pair of zeros, so totals of runs that
    // took different operations can be added in any order.
    for (auto it = o.byOperation.cbegin(); it != o.byOperation.cend(); ++it) {
        byOperation[it.key()].first += it.value().first;
        byOperation[it.key()].second += it.value().second;
    }
}

QString World::one(const QString &tsql)
{
    const srv::ResultSet r = query(tsql);
    if (r.rows.empty() || r.rows.front().isEmpty())
        return QString();
    return r.rows.front().at(0).toString();
}

// Needs the random source when SET has rows. An empty set returns before anything is drawn, so it
// does not shift the later choices of a seed.
QStringList World::anyRow(const srv::ResultSet &set)
{
    if (set.rows.empty())
        return {};
    // Rows in a fixed order: PostgreSQL gives them in any order without
    // ORDER BY, and a seed must take the same steps on every run.
    std::vector<QStringList> rows;
    rows.reserve(set.rows.size());
    for (const auto &row : set.rows) {
        QStringList cells;
        for (qsizetype i = 0; i < row.size(); ++i)
            cells << row.at(i).toString();
        rows.push_back(cells);
    }
    // The cells are joined with a control character so that "a","bc" and "ab","c" do not compare
    // as the same row. Rows that still tie have the same text, so their order does not matter.
    std::sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        return a.join(QLatin1Char('\x1f')) < b.join(QLatin1Char('\x1f'));
    });
    return rows.at(size_t(below(int(rows.size()))));
}

// Both ends can come up: money(1, 2) draws 0 to 100 on top of 100 cents. The raw value has four
// decimals, hence the second factor of 100: 150 cents become raw 15000, which is 1.50. With HI
// below LO the draw is 0 and the result is LO.
Currency World::money(int lo, int hi)
{
    // Whole cents, so the sub-cent refusals of the server are not what is tested here.
    const qint64 cents = qint64(lo) * 100 + below((hi - lo) * 100 + 1);
    return Currency::fromRaw(cents * 100);
}

QDate World::today() const { return QDate::currentDate(); }

namespace {

// The stores a refusal must leave alone: the ledger, what is kept beside its
// lines, the payer records, the statements and the number counters. Work
// tables a window fills before it saves are not among them.
const char *const kGuardedTables[] = {
    "Billing..tbbilldailybill",        "Billing..tbbillopdailyout",          "Billing..tbZevaMaster",
    "Patient_Data..tbPatient",         "Patient_Data..tbOutPatient",         "Billing..tbZevaInvoiceMaster",
    "Billing..tbZevaInvoiceDetail",    "Billing..tbZevaInvoiceOpenPair",     "Billing..tbZevaBSNum",
    "Billing..tbZevaMultipleCompanyMaster", "Billing..tbZevaPFPartition",    "Billing..tbbillPostedDisbHeader",
    "Billing..tbbillPostedDisbDetail", "Billing..tbZevaDoctorsPostingKey",   "Billing..tbZevaCommission",
    "Billing..tbZevaCommissionLine",   "Billing..tbZevaCommissionNumber",    "Billing..tbZevaInterestCharged",
    "Billing..tbBillDiscountDetails",  "Billing..tbBillRefundVoucher",       "Billing..tbBillRefundVoucherNumber",
    "Billing..tbCashassessment",       "Billing..tbZevaAllocation",          "Billing..tbCashORMaster",
    "Billing..tbbilldailybillOld",     "Billing..tbbillopdailyoutOld",       "Billing..tbZevaLineMove",
    "Billing..tbZevaPostedSummaryLog", "Billing..tbBillRentalAssessLog",
    "Billing..tbBillDiscountPerRevenue", "Billing..tbBillDiscountedItems", "Billing..DoctorsLoyaltyTrans",
    "Billing..CardTransaction",
};

} // namespace

// Reads every guarded table in full and hashes it, so equal texts mean the same rows whatever
// order the server returned them in. takeStep compares two of them around a refused step.
QString fingerprint(World &w)
{
    QCryptographicHash all(QCryptographicHash::Sha1);
    for (const char *table : kGuardedTables) {
        const srv::ResultSet r = w.query(QStringLiteral("select * from ") + QLatin1String(table));
        // Rows in any order: the text of each, sorted.
        QStringList rows;
        rows.reserve(qsizetype(r.rows.size()));
        for (const auto &row : r.rows) {
            QStringList cells;
            // NULL gets a mark of its own, so a cell that changes between NULL and an empty string
            // changes the fingerprint.
            for (qsizetype i = 0; i < row.size(); ++i)
                cells << (row.at(i).isNull() ? QStringLiteral("\\N") : row.at(i).toString());
            rows << cells.join(QLatin1Char('\x1f'));
        }
        rows.sort();
        // The table's name separates its rows from the next table's. Without it, a row moved from
        // a ledger table to an empty archive listed right after it could hash the same.
        all.addData(QByteArray(table));
        all.addData(rows.join(QLatin1Char('\n')).toUtf8());
    }
    return QString::fromLatin1(all.result().toHex());
}

const Operation *findOperation(const QString &name)
{
    for (const Operation &op : operations())
        if (op.name == name)
            return &op;
    return nullptr;
}

namespace {

// The violations not reported before; all of them are known afterwards.
QStringList fresh(World &w, const QString &invariant, const QStringList &violations)
{
    // Without a set of known violations nothing is filtered, so the caller sees each one again
    // after every step.
    if (!w.known)
        return violations;
    QStringList out;
    // "visit 12: off by 5" is remembered under "visit 12", so a later "visit 12: off by 7" from
    // the same invariant is dropped. A text without a colon is its own subject. The key also holds
    // the invariant's name, so one subject can still be reported by two invariants.
    for (const QString &v : violations) {
        // The subject (the visit, the line), not the figures, which move on.
        const QString key = invariant + QLatin1Char('\n') + v.section(QLatin1Char(':'), 0, 0);
        if (!w.known->contains(key))
            out << v;
        w.known->insert(key);
    }
    return out;
}

// The lines in the archive, both kinds: what a housekeeping step moved.
long long archivedLines(World &w)
{
    return w.one(QStringLiteral("select (select count(*) from Billing..tbbilldailybillOld) + "
                                "(select count(*) from Billing..tbbillopdailyoutOld)"))
        .toLongLong();
}

// Sends one step; a refusal must leave the guarded stores as they were.
std::vector<Failure> takeStep(World &w, const Step &step, int index, RunStats *stats)
{
    const Operation *op = findOperation(step.op);
    // Returns before anything is counted, sent or checked, so an unknown name leaves the
    // statistics and the database alone.
    if (!op)
        return {Failure{index, QStringLiteral("unknown operation"), {step.op}}};
    std::vector<Failure> out;
    // The sequence's commands are its own texts, its checks its own looks;
    // what the procedures they call run stays watched.
    // Every step taken, for a developer following a run; at 2 with the
    // commands it sent.
    static const bool trace = qEnvironmentVariableIsSet("ZEVA_OPSEQ_TRACE");
    static const bool commands = qEnvironmentVariableIntValue("ZEVA_OPSEQ_TRACE") >= 2;
    if (trace)
        std::fprintf(stderr, "step %d: %s\n", index + 1, qPrintable(step.text()));
    QString before = fingerprint(w);
    // Cleared first so that after a refusal the invariants find no taken step, rather than the one
    // before it.
    w.taken.reset();
    if (commands)
        w.c.clearCommandLog();
    qsizetype printed = 0;
    // Prints only what the log gained since the last call. It runs after the preparation, after
    // the send and in the handler, and the mark in printed keeps a command from appearing twice.
    const auto sent = [&] {
        if (!commands)
            return;
        const auto &log = w.c.commandLog();
        for (qsizetype i = printed; i < qsizetype(log.size()); ++i)
            std::fprintf(stderr, "    %s%s\n", qPrintable(log[i].sql), log[i].ok ? "" : "   -- refused");
        printed = qsizetype(log.size());
    };
    const bool housekeeping = isHousekeeping(step.op);
    long long archivedBefore = 0;
    try {
        // What the clerk did just before is the state the step starts from:
        // the figures and the stores a refusal must leave are taken after it.
        if (op->before) {
            op->before(w, step.args);
            sent();
            // If the preparation itself is refused, this line is not reached and the comparison
            // below uses the fingerprint from before it. Once it succeeds, its changes belong to
            // the starting state.
            before = fingerprint(w);
        }
        if (housekeeping) {
            w.figuresBefore = housekeepingFigures(w);
            // Counted after the preparation, so that only lines moved by the step itself add to
            // the total.
            archivedBefore = archivedLines(w);
        }
        op->send(w, step.args);
        sent();
        // Reached only when the send did not throw, which is what lets an invariant treat a set
        // value as accepted by the server.
        w.taken = step;
        if (housekeeping && stats) {
            ++stats->housekeeping;
            stats->moved += archivedLines(w) - archivedBefore;
        }
    } catch (const std::exception &e) {
        sent();
        // A transaction left open by the refusal is undone before the fingerprint is taken;
        // otherwise its unfinished changes would count as data the refusal left behind.
        if (w.c.inTransaction())
            w.c.rollbackTrans();
        if (stats) {
            ++stats->refused;
            ++stats->byOperation[step.op].second;
        }
        // What the server said, for a developer tuning a chooser.
        static const bool verbose = qEnvironmentVariableIsSet("ZEVA_OPSEQ_VERBOSE");
        if (verbose)
            std::fprintf(stderr, "refused: %s: %s\n", qPrintable(step.text()), e.what());
        if (fingerprint(w) != before) {
            const QStringList v = fresh(w, RefusalChangesNothing,
                                        {QStringLiteral("%1 refused (\"%2\") but the data changed")
                                             .arg(step.op, QString::fromUtf8(e.what()))});
            if (!v.isEmpty())
                out.push_back(Failure{index, RefusalChangesNothing, v});
        }
    }
    // Refused steps count here too, so steps minus refused gives the accepted ones, in total and
    // per operation.
    if (stats) {
        ++stats->steps;
        ++stats->byOperation[step.op].first;
    }
    // The invariants are checked after a refusal as well, and one failure does not stop the rest.
    // The failures keep the order of the list, with a changed fingerprint ahead of them.
    for (const Invariant &inv : invariants()) {
        if (stats)
            ++stats->checks;
        const QStringList v = fresh(w, inv.name, inv.violations(w));
        if (!v.isEmpty())
            out.push_back(Failure{index, inv.name, v});
    }
    return out;
}

// Stops at the first broken invariant and gives it step -1, which report prints as step 0. The
// probes run only once all the invariants hold.
std::optional<Failure> checkStart(World &w, RunStats *stats)
{
    for (const Invariant &inv : invariants()) {
        if (stats)
            ++stats->checks;
        const QStringList v = inv.violations(w);
        if (!v.isEmpty())
            return Failure{-1, inv.name, v};
    }
    return probeSeams(w.c, stats);
}

} // namespace

std::optional<Failure> replay(db::Connection &c, const std::vector<Step> &steps, RunStats *stats, QStringList *sent,
                              const QString &only)
{
    // One World serves all the steps, with no random source: the values come from the recorded
    // steps, and no chooser may be called on it.
    World w(c, nullptr);
    QSet<QString> known;
    QHash<QString, QString> lines;
    w.lineNumbers = &lines;
    if (!only.isEmpty())
        w.known = &known;
    if (auto f = checkStart(w, stats))
        return f;
    for (int i = 0; i < int(steps.size()); ++i) {
        // generate numbers its steps the same way, so a full replay builds the same references. In
        // a shrunk sequence the steps move up and take the serial of their new place.
        w.serial = i;
        c.clearCommandLog();
        const std::vector<Failure> f = takeStep(w, steps[size_t(i)], i, stats);
        // Stored before the failures are looked at, so the commands of the failing step are
        // included.
        if (sent) {
            QStringList lines;
            for (const auto &e : c.commandLog())
                lines << QStringLiteral("    %1%2").arg(e.sql, e.ok ? QString() : QStringLiteral("   -- refused: ") + e.error);
            sent->append(lines.join(QLatin1Char('\n')));
        }
        for (const Failure &one : f)
            if (only.isEmpty() || one.invariant == only)
                return one;
    }
    return std::nullopt;
}

std::optional<Failure> generate(db::Connection &c, quint32 seed, int count, std::vector<Step> &taken, RunStats *stats,
                                std::vector<Failure> *all)
{
    QRandomGenerator rng(seed);
    World w(c, &rng);
    QHash<QString, QString> lines;
    w.lineNumbers = &lines;
    // Ends the run even when all failures are being collected, since steps taken from a broken
    // start would prove nothing.
    if (auto f = checkStart(w, stats)) {
        if (all)
            all->push_back(*f);
        return f;
    }
    QSet<QString> known;
    const auto &ops = operations();
    int total = 0;
    for (const Operation &op : ops)
        total += op.weight;
    int idle = 0;
    std::optional<Failure> first;
    // Steps already in TAKEN count towards COUNT and set the index and serial of the next one.
    while (int(taken.size()) < count) {
        // With weights 3, 2 and 5 the total is 10. A roll of 4 passes the first operation, leaving
        // 1, which is below 2, so the second is picked. An operation of weight 0 is passed over as
        // long as the total is positive.
        int roll = w.below(total);
        const Operation *op = &ops.front();
        for (const Operation &o : ops) {
            if (roll < o.weight) {
                op = &o;
                break;
            }
            roll -= o.weight;
        }
        w.serial = int(taken.size());
        QStringList args;
        try {
            args = op->choose(w);
        } catch (const std::exception &e) {
            // A chooser's own query failing is the test's fault, told as one.
            const Failure f{int(taken.size()), QStringLiteral("a chooser's query fails"),
                            {op->name + QStringLiteral(": ") + QString::fromUtf8(e.what())}};
            if (all)
                all->push_back(f);
            // This ends the run in both modes, but an earlier failure of the data is still the one
            // returned.
            return first ? first : f;
        }
        if (args.isEmpty()) {
            // Counts empty choices in a row: 1000 are allowed and the next one ends the run. Each
            // retry rolls again, so another operation can get its turn.
            if (++idle > 1000) {
                const Failure f{int(taken.size()), QStringLiteral("no operation finds anything to do"), {}};
                if (all)
                    all->push_back(f);
                return first ? first : f;
            }
            continue;
        }
        idle = 0;
        taken.push_back(Step{op->name, args});
        // Sent with no random source, exactly as a replay sends it.
        World send(c, nullptr);
        send.serial = w.serial;
        send.lineNumbers = &lines;
        if (all)
            send.known = &known;
        const std::vector<Failure> f = takeStep(send, taken.back(), int(taken.size()) - 1, stats);
        if (f.empty())
            continue;
        if (!first)
            first = f.front();
        // TAKEN now ends with the failing step, so it can be handed to shrink as it is.
        if (!all)
            return first;
        all->insert(all->end(), f.begin(), f.end());
    }
    return first;
}

std::vector<Step> shrink(const std::vector<Step> &steps, const QString &invariant,
                         const std::function<std::shared_ptr<db::Connection>()> &open, int maxTries, qint64 budgetMs)
{
    std::vector<Step> best = steps;
    int tries = 0;
    // A replay on PostgreSQL takes seconds: past the budget the shortest
    // sequence found so far is the answer.
    QElapsedTimer clock;
    clock.start();
    // Looked at between replays only, so a replay already running is finished even if it goes past
    // the budget.
    const auto spent = [&] { return tries >= maxTries || clock.elapsed() > budgetMs; };
    auto fails = [&](const std::vector<Step> &candidate) {
        ++tries;
        auto c = open();
        const auto f = replay(*c, candidate, nullptr, nullptr, invariant);
        return f.has_value();
    };
    size_t chunk = std::max<size_t>(1, best.size() / 2);
    while (!spent()) {
        bool dropped = false;
        // After a successful drop the index stays, because the following steps have slid into its
        // place. Otherwise it moves on by one chunk, and the last chunk may be shorter.
        for (size_t i = 0; i < best.size() && !spent();) {
            std::vector<Step> candidate;
            candidate.reserve(best.size());
            for (size_t k = 0; k < best.size(); ++k)
                if (k < i || k >= i + chunk)
                    candidate.push_back(best[k]);
            // The empty sequence is not tried, so at least one step is left of any input that had
            // one.
            if (!candidate.empty() && fails(candidate)) {
                best = std::move(candidate);
                dropped = true;
            } else {
                i += chunk;
            }
        }
        // With eight steps of which the third and sixth matter, chunks of 4 drop nothing, chunks
        // of 2 leave steps 3 to 6, and single steps leave 3 and 6. One more pass that drops
        // nothing ends the search. A pass that did drop something is repeated at the same size.
        if (chunk == 1 && !dropped)
            break;
        if (!dropped)
            chunk = std::max<size_t>(1, chunk / 2);
    }
    return best;
}

QString report(quint32 seed, const Failure &failure, int takenSteps, const std::vector<Step> &shrunk,
               const std::function<std::shared_ptr<db::Connection>()> &open)
{
    QStringList out;
    out << QStringLiteral("Operation sequence failed: seed %1, step %2 of %3: %4")
               .arg(seed)
               .arg(failure.step + 1)
               .arg(takenSteps)
               .arg(failure.invariant);
    for (const QString &d : failure.details.mid(0, 10))
        out << QStringLiteral("  ") + d;
    QStringList sent;
    auto c = open();
    // Held to the same invariant as the original failure. If it does not fail again, the report
    // says so and leaves out the second set of details.
    const auto again = replay(*c, shrunk, nullptr, &sent, failure.invariant);
    out << QStringLiteral("Shrunk to %1 step(s)%2:")
               .arg(shrunk.size())
               .arg(again ? QStringLiteral(" (fails: %1)").arg(again->invariant) : QStringLiteral(" (no longer fails)"));
    for (size_t i = 0; i < shrunk.size(); ++i) {
        out << QStringLiteral("  %1. %2").arg(i + 1).arg(shrunk[i].text());
        // The replay stops at its first matching failure, or before any step if the start fails,
        // so there may be fewer command texts than steps.
        if (i < size_t(sent.size()) && !sent[qsizetype(i)].isEmpty())
            out << sent[qsizetype(i)];
    }
    if (again)
        for (const QString &d : again->details.mid(0, 10))
            out << QStringLiteral("  => ") + d;
    return out.join(QLatin1Char('\n'));
}

} // namespace opseq
