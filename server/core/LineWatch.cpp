/*
 * Keeps one process-wide table map and one list of breaches, with two depth counters per thread
 * that say whether the watch is suspended there. A name spelled through marked() carries the run's
 * mark, and withoutStoreReads() later swaps each marked name for its archive, so a live table
 * still read by the result was named some other way. Breaches passed to report() pile up until
 * takeBreaches() empties the list; any left at exit turn the run into a failure.
 */
#include "server/core/LineWatch.h"

#include <QMutex>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace srv::linewatch {

namespace {

QMutex &lock()
{
    static QMutex m;
    return m;
}
QHash<QString, QString> &tables()
{
    static QHash<QString, QString> t;
    return t;
}
QStringList &breaches()
{
    static QStringList b;
    return b;
}
// Depths, not flags, so nested scopes end correctly; being per thread, a scope opened on one
// thread leaves statements on another watched.
thread_local int unwatchedDepth = 0;
thread_local int ownUnwatchedDepth = 0;
// This run's mark: a name nothing else in the program can know to write.
const QString &mark()
{
    // An SQL comment, so the engine skips it; drawn once, because marked() and withoutStoreReads()
    // must agree on it for the whole run.
    static const QString m = QStringLiteral("/*zeva-store-%1*/")
                                 .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    return m;
}

// A run that read a live table outside the store fails, whatever its tests
// made of the statement's error.
void failAtExit()
{
    const QStringList left = takeBreaches();
    if (left.isEmpty())
        return;
    std::fprintf(stderr, "Live line tables read outside the store in this run:\n");
    for (const QString &b : left)
        std::fprintf(stderr, "  %s\n", qPrintable(b));
    std::fflush(stderr);
    // Replaces the status the program was ending with by 3 and skips the remaining exit handlers,
    // hence the flush before it.
    _exit(3);
}

} // namespace

bool on()
{
    static const bool watching = qEnvironmentVariableIsSet("ZEVA_WATCH_LINE_READS");
    return watching;
}

void watchTables(const QHash<QString, QString> &liveToArchive)
{
    QMutexLocker l(&lock());
    for (auto it = liveToArchive.cbegin(); it != liveToArchive.cend(); ++it)
        tables().insert(it.key(), it.value());
}

const QHash<QString, QString> &watchedTables()
{
    return tables();
}

QString marked(const QString &table)
{
    return on() ? mark() + table : table;
}

QString withoutStoreReads(const QString &sql)
{
    if (!sql.contains(mark()))
        return sql;
    QString out = sql;
    for (auto it = tables().cbegin(); it != tables().cend(); ++it) {
        // Must come before the live name: with live L and archive L_A, replacing L first would
        // turn a marked L_A into L_A_A.
        out.replace(mark() + it.value(), it.value()); // the store's spelling of the archive
        out.replace(mark() + it.key(), it.value());
    }
    return out;
}

Unwatched::Unwatched(Reader who) : m_who(who)
{
    ++(m_who == Reader::Plant ? unwatchedDepth : ownUnwatchedDepth);
}
Unwatched::~Unwatched()
{
    --(m_who == Reader::Plant ? unwatchedDepth : ownUnwatchedDepth);
}
bool unwatched()
{
    return unwatchedDepth > 0;
}
bool ownStatementsUnwatched()
{
    return ownUnwatchedDepth > 0;
}
bool commandsOn()
{
    static const bool watching = qEnvironmentVariableIsSet("ZEVA_WATCH_COMMANDS");
    return watching;
}

void report(const QString &breach)
{
    std::fprintf(stderr, "%s\n", qPrintable(breach));
    QMutexLocker l(&lock());
    // The static's initialiser runs once, so the exit handler is registered at the first breach
    // and not again.
    static const bool registered = (std::atexit(failAtExit), true);
    (void)registered;
    breaches() << breach;
}

QStringList takeBreaches()
{
    QMutexLocker l(&lock());
    return std::exchange(breaches(), {});
}

} // namespace srv::linewatch
