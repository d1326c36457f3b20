/*
 * Holds what a session does around a command whatever the engine: it finds the procedure a
 * compiled call names, turns the call's literals into arguments, checks them, paces the wait for a
 * lock and words the errors. What a procedure hands back stays in its context until handOver moves
 * it into the result. One lock wait keeps one "shown" flag, which noteLockWait sets and
 * endLockWait must get back, or the hook never hears that the wait ended. The tick is shared by
 * the process, while the mark that it is running belongs to each thread.
 */
#include "server/core/EngineCommon.h"

#include "server/LockWaitTick.h"
#include "server/core/TsqlValues.h"

#include <algorithm>
#include <iterator>

namespace srv::engine {

QString CollectingContext::now() const
{
    return nowText();
}

// Sets already in OUT stay in front of the new ones, and an output value there is replaced only
// when the procedure set a valid one.
void CollectingContext::handOver(ExecResult &out)
{
    if (out.sets.empty()) // most often: the sets move as they are
        out.sets.swap(m_results);
    for (ResultSet &r : m_results)
        out.sets.push_back(std::move(r));
    m_results.clear();
    if (m_output.isValid())
        out.output = m_output;
}

// The count is raised before the test, so the refusal comes before the statement runs; a first
// call with a count of 2 is refused as well.
void CollectingContext::aboutToRun(qsizetype count)
{
    m_statements += count;
    if (m_readsOnce && m_statements > 1)
        throw SqlError(QStringLiteral("it is registered to read with one statement and may not run a second."));
}

void lockWaitError(int waitedMs)
{
    // Whole seconds are divided as integers and others as a fraction: 30000 gives "30 seconds",
    // 1500 gives "1.5 seconds".
    const QString wait = waitedMs % 1000 == 0 ? QStringLiteral("%1 seconds").arg(waitedMs / 1000)
                                              : QStringLiteral("%1 seconds").arg(waitedMs / 1000.0);
    throw SqlError(QStringLiteral("The database is locked by another workstation and stayed locked "
                                  "past the wait time of %1; the command was not run. Try again "
                                  "when the other workstation has finished.")
                       .arg(wait));
}

SqlError timeoutError(int timeoutMs)
{
    return SqlError(QStringLiteral("Query timeout expired: the command ran longer than the "
                                   "command time-out of %1 seconds and was stopped.")
                        .arg(timeoutMs / 1000.0));
}

SqlError stoppedError()
{
    return SqlError(QStringLiteral("The command was stopped."));
}

SqlError readOnlyRefusal(const QString &sql)
{
    return SqlError(QStringLiteral("the procedure is declared read-only and may not change "
                                   "data: %1").arg(sql));
}

SqlError parameterCountError(long long expected, long long given, const QString &sql)
{
    return SqlError(QStringLiteral("The statement takes %1 parameters, %2 given: %3").arg(expected).arg(given).arg(sql));
}

SqlError procedureNotFound(const QString &database, const QString &name)
{
    return SqlError(QStringLiteral("Could not find stored procedure '%1..%2'.").arg(database, name));
}

void checkCanBegin(bool open)
{
    if (open)
        throw SqlError(QStringLiteral("A transaction is already open on this connection; "
                                      "transactions do not nest."));
}

void checkCanCommit(bool open, bool &inTx)
{
    // The session's flag can still be set when the engine has no transaction left; it is cleared
    // before the throw so that the two agree again.
    if (!open) {
        inTx = false;
        throw SqlError(QStringLiteral("No transaction is open to commit."));
    }
}

void checkCanRollBack(bool inTx)
{
    if (!inTx)
        throw SqlError(QStringLiteral("No transaction is open to roll back."));
}

int lockRetryDelay(int count, int busyMs, long long waited)
{
    // The pause grows with the looks and stays at 100 ms from the twelfth on.
    static constexpr int Delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    int delay = Delays[std::min<int>(count, int(std::size(Delays)) - 1)];
    // The last pause is cut to the time left: with a limit of 1000 ms and 980 waited, 100 becomes
    // 20. At or past the limit the result is still 1 ms, so ending the wait is up to the caller.
    if (busyMs >= 0)
        delay = int(std::min<long long>(delay, busyMs - waited));
    return std::max(delay, 1);
}

namespace {

LockWaitTick &lockWaitTick()
{
    static LockWaitTick tick = nullptr;
    return tick;
}

// Set while this thread's tick runs: the session that waits is inside a
// statement (SQLite: inside its busy handler) and may not run another.
thread_local bool t_inTick = false;

} // namespace

// Short waits pass unnoticed; a longer one shows the busy pointer.
void noteLockWait(bool &shown, long long waited)
{
    if (!shown && waited >= 100) {
        shown = true;
        if (LockWaitHook hook = lockWaitHookSet())
            hook(true);
    }
    // The tick is left out when it is already running on this thread, since a wait begun inside it
    // would otherwise call it again without end.
    LockWaitTick tick = lockWaitTick();
    if (!shown || !tick || t_inTick)
        return;
    t_inTick = true;
    try {
        tick(waited);
    } catch (...) {
        // The wait goes on: nothing may leave SQLite's busy handler by a throw.
    }
    // Reached after a throw too, as the catch above lets nothing through; left set, the mark would
    // make refuseInsideLockWait refuse every later command of this thread.
    t_inTick = false;
}

void refuseInsideLockWait()
{
    if (t_inTick)
        throw SqlError(QStringLiteral("The database is busy with a save of this workstation that waits for it; "
                                      "try again when that save is done."));
}

void endLockWait(bool &shown)
{
    // A wait too short to be shown sends no false to the hook, so each false follows a true.
    if (shown) {
        shown = false;
        if (LockWaitHook hook = lockWaitHookSet())
            hook(false);
    }
}

QString procedureLabel(const ProcEntry &entry)
{
    return entry.label.isEmpty() ? entry.database + QStringLiteral("..") + entry.name : entry.label;
}

// Arguments are short: a plain loop beats a call per argument.
static bool hasNul(const QString &s)
{
    const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
    return std::find(u, u + s.size(), u'\0') != u + s.size();
}

void checkArguments(const ProcEntry &entry, const QVariantList &args)
{
    // Text is looked at before the number of arguments, so a call wrong in both ways reports the
    // NUL. Positions in the message count from 1.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QVariant &v = args.at(i);
        // Read in place: a copy of every argument on every call costs more than the look.
        if (v.typeId() == QMetaType::QString && hasNul(*static_cast<const QString *>(v.constData())))
            throw SqlError(QStringLiteral("Procedure %1: argument %2 holds a NUL character; nothing was stored.")
                               .arg(procedureLabel(entry))
                               .arg(i + 1));
    }
    // A negative maxArgs means no upper limit. The message follows the same cases: "at least 2",
    // "3" when both limits are equal, or "2 to 4".
    if (args.size() >= entry.minArgs && (entry.maxArgs < 0 || args.size() <= entry.maxArgs))
        return;
    const QString range = entry.maxArgs < 0
        ? QStringLiteral("at least %1").arg(entry.minArgs)
        : (entry.minArgs == entry.maxArgs ? QString::number(entry.minArgs)
                                          : QStringLiteral("%1 to %2").arg(entry.minArgs).arg(entry.maxArgs));
    throw SqlError(QStringLiteral("Procedure %1 expects %2 arguments, %3 given.")
                       .arg(procedureLabel(entry), range)
                       .arg(args.size()));
}

SqlError procedureError(const ProcEntry &entry, const QString &message)
{
    // A message that already begins with the label is kept as it is, so an error passing through
    // here twice is not named twice.
    const QString name = procedureLabel(entry);
    return SqlError(message.startsWith(name) ? message : name + QStringLiteral(": ") + message);
}

QString currentFailure()
{
    // Throwing again lets the handlers sort the current exception by type; with none being handled
    // this would end the program. SqlError comes first because it is a std::exception too, and its
    // own text needs no conversion.
    try {
        throw;
    } catch (const SqlError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

engine::LiteralList literalTokens(const std::vector<Token> &tokens)
{
    // The list holds pointers into TOKENS, which must outlive it and not be changed meanwhile.
    LiteralList literals;
    for (const Token &t : tokens)
        if (t.literal >= 0)
            literals.push_back(&t);
    return literals;
}

const ProcEntry &calledProcedure(const CompiledStatement &st)
{
    // A lookup that found nothing is remembered as well, so a missing procedure is searched for
    // again only once the registry's generation has changed.
    if (st.procGeneration != procedureGeneration()) {
        st.proc = findProcedure(st.database, st.procedure);
        st.procGeneration = procedureGeneration();
    }
    if (!st.proc)
        throw procedureNotFound(st.database, st.procedure);
    return *st.proc;
}

void callArguments(const CompiledStatement &st, const engine::LiteralList &literals, QVariantList &args)
{
    args.clear();
    args.reserve(qsizetype(st.args.size()));
    // NULL becomes an invalid QVariant and a bare word its text. Only a literal is read from the
    // command at hand, which lets one cached translation serve calls with different values.
    for (const ProcArg &a : st.args) {
        switch (a.kind) {
        case ProcArg::Null: args << QVariant(); break;
        case ProcArg::Word: args << a.word; break;
        case ProcArg::Literal: args << literalValue(*literals[a.literal], Coerce::Argument, a.negate); break;
        }
    }
}

const CompiledStatement &procedureName(const Compiled &c, const QString &name)
{
    // The name is compiled like a command, so a text with arguments of its own, a second statement
    // or anything but a call is refused here.
    if (c.statements.size() != 1 || !c.statements.front().isCall || !c.statements.front().args.empty())
        throw SqlError(QStringLiteral("'%1' is not a procedure name.").arg(shownValue(name)));
    return c.statements.front();
}

bool sameFixedLiterals(const Compiled &c, const std::vector<Token> &tokens)
{
    // Fixed literals are those whose text the translation depends on: one kept with "10" at a
    // position does not hold for a command with "20" there. Other literals may differ freely.
    for (const auto &[literal, text] : c.fixed)
        for (const Token &t : tokens)
            if (t.literal == literal && t.text != text)
                return false;
    return true;
}

ValueKind valueKind(const QVariant &v)
{
    // Tested before the type, because a variant can have a type and still hold no value; it must
    // go out as NULL.
    if (v.isNull() || !v.isValid())
        return ValueKind::Null;
    switch (v.typeId()) {
    case QMetaType::Bool: return ValueKind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return ValueKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return ValueKind::Real;
    case QMetaType::QDate: return ValueKind::Date;
    case QMetaType::QDateTime: return ValueKind::DateTime;
    case QMetaType::QByteArray: return ValueKind::Bytes;
    // Types without a case of their own are sent as text.
    default: return ValueKind::Text;
    }
}

QString describe(const Compiled &c, const std::function<QString(const QString &)> &sqlOf)
{
    // A call shows only the number of its arguments, not their values.
    QStringList parts;
    for (const CompiledStatement &st : c.statements)
        parts << (st.isCall ? QStringLiteral("CALL %1..%2 (%3 arguments)")
                                  .arg(st.database, st.procedure)
                                  .arg(st.args.size())
                            : sqlOf(st.sql));
    return parts.join(QStringLiteral(";\n"));
}

} // namespace srv::engine

namespace srv {

void setLockWaitTick(LockWaitTick tick)
{
    // A null pointer turns the tick off; the hook for the busy pointer is kept apart and goes on
    // working.
    engine::lockWaitTick() = tick;
}

} // namespace srv
