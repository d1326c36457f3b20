#pragma once
// Seeded random sequences of the clerk's operations on a copy of the demo
// hospital, sent as the windows send them, with the data model's invariants
// checked after every step. A failing sequence is shrunk to the fewest steps
// that still fail. How to add an operation or an invariant: docs/opsequence.md.

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace opseq {

// One step as chosen: the operation's name and the values it picked from the
// state of the moment. Replaying a step sends its command text again with
// the same values (what the window reads while saving it reads again).
struct Step {
    QString op;
    QStringList args;
    QString text() const;
};

// What an operation sees: the connection, the random source (none while a
// recorded step is replayed) and a few readers.
class World {
public:
    World(db::Connection &c, QRandomGenerator *rng) : c(c), rng(rng) {}
    db::Connection &c;
    QRandomGenerator *rng;
    QString emp = QStringLiteral("1001");
    int serial = 0; // makes each step's own references unique
    // Violations reported already (invariant and subject): a run that goes on
    // after a failure reports each once.
    QSet<QString> *known = nullptr;
    // Every line number seen so far, per kind ("I|123"), with what the line
    // was: a number is never handed out twice. A run keeps one across its
    // steps; without it the world keeps its own.
    QHash<QString, QString> *lineNumbers = nullptr;
    QHash<QString, QString> ownLineNumbers;
    QHash<QString, QString> &linesSeen() { return lineNumbers ? *lineNumbers : ownLineNumbers; }
    // The payer rows of a visit as every report reads them (the server's
    // sp_ZEVA_LoadMultipleCompanies_Ver2); replaced only to show that a
    // wrong figure is caught.
    std::function<srv::ResultSet(World &, const QString &idNum)> reportedShares;
    // The figures taken just before a housekeeping step, compared after it
    // (housekeepingChangesNoFigure); unset otherwise.
    std::optional<QMap<QString, QString>> figuresBefore;
    // The step just taken, when the server took it (not refused): what a
    // check of that step alone reads (the split a split step stored).
    std::optional<Step> taken;
    // The account ledger as every report reads it (sp_Zeva_RepAccountLedger
    // START, START, every account); replaced only to show that a wrong
    // balance forward is caught.
    std::function<srv::ResultSet(World &, const QDate &start)> reportedLedger;

    // The first row set of a T-SQL command (empty when it gives none).
    srv::ResultSet query(const QString &tsql);
    // The first cell of it, '' when there is none.
    QString one(const QString &tsql);
    // Random pieces (only while choosing).
    int below(int n) { return n <= 0 ? 0 : int(rng->bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // A row of SET, or an empty list when SET is empty.
    QStringList anyRow(const srv::ResultSet &set);
    // Whole cents between LO and HI pesos.
    Currency money(int lo, int hi);
    QDate today() const;
};

struct Operation {
    QString name;
    int weight;
    // Picks the step's values from the current state; an empty list when the
    // state offers nothing to do (no step is taken).
    std::function<QStringList(World &)> choose;
    // Sends what the window sends, with those values. Throws when the server
    // refuses; what the window rolls back is rolled back.
    std::function<void(World &, const QStringList &)> send;
    // What the clerk does just before (a visit settled to the cent before a
    // housekeeping step, so the step has lines to move): sent first, before
    // the figures a housekeeping step is held to are taken. A refusal
    // refuses the step.
    std::function<void(World &, const QStringList &)> before = {};
};
const std::vector<Operation> &operations();
// The operation of that name, or null.
const Operation *findOperation(const QString &name);

// Adds to the demo hospital on C what the seams need and the demo seldom
// holds (SeamFixture.cpp): consultations its admissions can take in, carrying
// card, check and cash fee payments, paid exams, loyalty redemptions and a
// saved discount, some without a receivable record; visits split between two
// and three payers. Built through the operations themselves; a refusal
// throws.
void buildSeams(db::Connection &c);

struct Invariant {
    QString name;
    // A line per violation; empty when the invariant holds.
    std::function<QStringList(World &)> violations;
};
const std::vector<Invariant> &invariants();

// Housekeeping (purging, the closing transfers, the transfer of old
// transactions) changes no figure: the steps it is checked around, the
// figures it compares (per payer, as of past days and today: the aging,
// movement, summary of accounts, company balance and account ledger, and
// each unsplit visit's balance from its lines) and the check itself.
bool isHousekeeping(const QString &operation);
QMap<QString, QString> housekeepingFigures(World &w, const QList<QDate> &days = {});
QStringList housekeepingChangesNoFigure(World &w);

// The name of the check that a refused step changed nothing.
inline const QString RefusalChangesNothing = QStringLiteral("a refused operation changes nothing");

// Everything money-bearing a refusal must leave as it was, as one text.
QString fingerprint(World &w);

struct Failure {
    int step = -1;      // index of the failing step
    QString invariant;  // what failed
    QStringList details;
};

struct RunStats {
    int steps = 0, refused = 0;
    long long checks = 0; // invariant evaluations
    // Housekeeping steps taken and the lines they moved to the archive: a
    // run whose housekeeping moves nothing does not test it.
    int housekeeping = 0;
    long long moved = 0;
    QMap<QString, QPair<int, int>> byOperation; // taken, refused
    void add(const RunStats &o);
};

// The fixture's probes (SeamFixture.cpp): steps a clerk may take next on
// what it holds (a saved discount taken back alone), each tried at the start
// of every sequence after the fixture's check, in a transaction rolled back
// after every invariant is checked. The first failure; none when all hold.
// The database, its line numbers too, is left as it was, so a seed takes the
// same steps with the probes or without.
std::optional<Failure> probeSeams(db::Connection &c, RunStats *stats = nullptr);

// Runs STEPS in order on C, checking after each; stops at the first failure.
// With ONLY, failures of other invariants are passed over (a shrunk sequence
// keeps failing the way it did). SENT gets the commands of each step.
std::optional<Failure> replay(db::Connection &c, const std::vector<Step> &steps, RunStats *stats = nullptr,
                              QStringList *sent = nullptr, const QString &only = QString());
// Chooses and takes COUNT steps from SEED, appended to TAKEN. Stops at the
// first failure, or with ALL goes on and collects every new one.
std::optional<Failure> generate(db::Connection &c, quint32 seed, int count, std::vector<Step> &taken,
                                RunStats *stats = nullptr, std::vector<Failure> *all = nullptr);

// Delta debugging: the fewest steps of STEPS that still fail with the same
// invariant, each try replayed on a fresh database from OPEN; at most
// MAXTRIES replays and BUDGETMS milliseconds.
std::vector<Step> shrink(const std::vector<Step> &steps, const QString &invariant,
                         const std::function<std::shared_ptr<db::Connection>()> &open, int maxTries = 300,
                         qint64 budgetMs = 120000);

// The report of a failure: seed, invariant, details and the shrunk steps with
// the commands each sent.
QString report(quint32 seed, const Failure &failure, int takenSteps, const std::vector<Step> &shrunk,
               const std::function<std::shared_ptr<db::Connection>()> &open);

} // namespace opseq
