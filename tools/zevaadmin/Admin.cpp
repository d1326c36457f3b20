#include "tools/zevaadmin/Admin.h"

#include "server/FileWriter.h"
#include "server/Server.h"
#include "server/core/Functions.h"
#include "server/core/LineWatch.h"
#include "server/core/OwnDatabase.h"
#include "server/core/Postgres.h"
#include "server/CsvText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <csignal>
#include <cstring>

#include <sys/prctl.h>

namespace admin {

namespace {

QString csvField(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    const QString t = v.typeId() == QMetaType::Double
        ? QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
        : v.toString();
    return srv::csvField(t, srv::CsvBlanks::Quote);
}

void writeCsv(const srv::ResultSet &set, QTextStream &out)
{
    QStringList header;
    for (const QString &c : set.columns)
        header << csvField(c);
    out << header.join(QLatin1Char(',')) << "\n";
    for (const auto &row : set.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << csvField(v);
        out << cells.join(QLatin1Char(',')) << "\n";
    }
}

// Opens an existing file without the program's schema step: the tools look,
// they do not change. A file not ours is refused before SQLite opens it
// read-write (that open would play back its journal, or checkpoint its log).
sqlite3 *openExisting(const QString &database, QTextStream &err)
{
    if (!databaseThere(database, err))
        return nullptr;
    try {
        srv::requireOwnDatabase(database);
    } catch (const srv::SqlError &e) {
        err << e.message() << "\n";
        return nullptr;
    }
    // A file this user may not write is only read, and nothing is left
    // beside it: without a log there, the file alone holds every change, so
    // it is read as it stands (SQLite would otherwise make a log and a
    // shared-memory file in the folder).
    QByteArray name = QFile::encodeName(database);
    int flags = SQLITE_OPEN_READWRITE;
    if (!srv::whyReadOnly(database).isEmpty()) {
        name = srv::readOnlyUri(database, !QFileInfo::exists(database + QStringLiteral("-wal")));
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK) {
        err << "Cannot open " << database << ": " << (db ? sqlite3_errmsg(db) : "out of memory") << "\n";
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 120000);
    return db;
}

} // namespace

bool databaseThere(const QString &database, QTextStream &err)
{
    if (!srv::isPostgresSetting(database)) {
        if (QFileInfo::exists(database))
            return true;
        err << "The database " << database << " does not exist.\n";
        return false;
    }
    try {
        srv::requirePostgresOurs(database);
        return true;
    } catch (const srv::SqlError &e) {
        err << e.message() << "\n";
        return false;
    }
}

int createDatabase(const QString &database, QTextStream &out, QTextStream &err)
{
    const bool postgres = srv::isPostgresSetting(database);
    const QString shown = postgres ? srv::settingWithoutPassword(database) : database;
    try {
        if (postgres ? srv::postgresHoldsOurs(database) : QFileInfo::exists(database)) {
            err << "The database " << shown << " is there already; nothing was changed.\n";
            return 1;
        }
        srv::Session::open(database);
    } catch (const srv::SqlError &e) {
        err << e.message() << "\n";
        return 1;
    }
    out << "The program's database was made in " << shown << ".\n";
    return 0;
}

QStringList splitCommands(const QString &text)
{
    QStringList commands;
    QString current;
    static const QRegularExpression goLine(QStringLiteral("^\\s*go\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    auto flush = [&] {
        if (!current.trimmed().isEmpty())
            commands << current.trimmed();
        current.clear();
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    QChar quote;          // inside '...', "..." or [...]
    bool block = false;   // inside /* ... */
    for (const QString &line : lines) {
        if (quote.isNull() && !block && goLine.match(line).hasMatch()) {
            flush();
            continue;
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
            if (block) {
                current += c;
                if (c == u'*' && next == u'/') {
                    current += next;
                    ++i;
                    block = false;
                }
            } else if (!quote.isNull()) {
                current += c;
                if (c == quote) {
                    if (next == quote && quote != u']') { // a doubled quote stays inside
                        current += next;
                        ++i;
                    } else {
                        quote = QChar();
                    }
                }
            } else if (c == u'-' && next == u'-') {
                break; // the rest of the line is a comment
            } else if (c == u'/' && next == u'*') {
                current += QStringLiteral("/*");
                ++i;
                block = true;
            } else if (c == u'\'' || c == u'"') {
                quote = c;
                current += c;
            } else if (c == u'[') {
                quote = QLatin1Char(']');
                current += c;
            } else if (c == u';') {
                flush();
            } else {
                current += c;
            }
        }
        current += QLatin1Char('\n');
    }
    flush();
    return commands;
}

namespace {

// The administrator's own statements: SQL as typed, a copy reading every
// table whole. Not the program's reads, so the tests' watch leaves them
// alone (what the procedures they call run is still watched).
class AdministratorsOwn : public srv::linewatch::Unwatched {
public:
    AdministratorsOwn() : Unwatched(srv::linewatch::Reader::Administrator) {}
};

} // namespace

int runCommands(const QString &database, const QString &text, QTextStream &out, QTextStream &err)
{
    if (!databaseThere(database, err))
        return 1;
    std::unique_ptr<srv::Session> session;
    try {
        session = srv::Session::open(database);
        session->setCommandTimeout(120000);
    } catch (const srv::SqlError &e) {
        err << e.message() << "\n";
        return 1;
    }
    bool firstSet = true;
    const AdministratorsOwn typed;
    const QStringList commands = splitCommands(text);
    for (int i = 0; i < commands.size(); ++i) {
        try {
            const srv::ExecResult r = session->execute(commands[i]);
            for (const srv::ResultSet &set : r.sets) {
                if (!firstSet)
                    out << "\n";
                firstSet = false;
                writeCsv(set, out);
            }
            if (r.sets.empty())
                err << "(" << r.rowsAffected << (r.rowsAffected == 1 ? " row" : " rows") << " affected)\n";
        } catch (const srv::SqlError &e) {
            out.flush();
            err << "Command " << (i + 1) << " failed: " << e.message() << "\n";
            return 1;
        }
    }
    return 0;
}

namespace {

// A role's name as a GRANT takes it.
QString quotedRole(const QString &role)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    return plain.match(role).hasMatch() ? role : u'"' + QString(role).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// What a role without the rights amcheck needs is told, once, instead of
// one refusal per index.
QString amcheckRightsMessage(const QString &role)
{
    return QStringLiteral(
               "The index check on PostgreSQL needs the amcheck extension and the right to run it, which role "
               "%1 does not have. Run zevaadmin check as a superuser, or have a superuser run once in this "
               "database:\n  CREATE EXTENSION IF NOT EXISTS amcheck;\n"
               "  GRANT EXECUTE ON FUNCTION bt_index_check(regclass, boolean) TO %2;")
        .arg(role, quotedRole(role));
}

// On PostgreSQL: every B-tree index checked against its table's order
// (amcheck, shipped with the server; created when missing, which needs the
// right to create extensions).
int checkPostgres(const QString &database, QTextStream &out, QTextStream &err)
{
    QStringList problems;
    if (!databaseThere(database, err))
        return 1;
    try {
        auto session = srv::Session::open(database);
        const QString role = session->runQuery(QStringLiteral("SELECT current_user AS r")).rows.front().front().toString();
        const bool installed =
            !session->runQuery(QStringLiteral("SELECT 1 AS x FROM pg_extension WHERE extname = 'amcheck'")).rows.empty();
        if (!installed) {
            try {
                session->runScript(QStringLiteral("CREATE EXTENSION IF NOT EXISTS amcheck"));
            } catch (const srv::SqlError &e) {
                err << "The amcheck extension the index check needs could not be created: " << e.message() << "\n";
                // A superuser lacks no right: what stopped the server is the answer.
                if (!session->runQuery(QStringLiteral("SELECT 1 AS x FROM pg_roles WHERE rolname = current_user "
                                                      "AND rolsuper")).rows.empty())
                    return 1;
                err << amcheckRightsMessage(role) << "\n";
                return 1;
            }
        }
        const srv::ResultSet allowed = session->runQuery(QStringLiteral(
            "SELECT has_function_privilege('bt_index_check(regclass, boolean)', 'EXECUTE') AS ok"));
        if (allowed.rows.empty() || !allowed.rows.front().front().toBool()) {
            err << amcheckRightsMessage(role) << "\n";
            return 1;
        }
        const srv::ResultSet indexes = session->runQuery(QStringLiteral(
            "SELECT c.relname AS name FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
            "JOIN pg_am a ON a.oid = c.relam WHERE a.amname = 'btree' AND pg_table_is_visible(c.oid)"));
        for (const auto &row : indexes.rows) {
            try {
                session->runQuery(QStringLiteral("SELECT bt_index_check(CAST(? AS regclass), true) AS ok"),
                                  {row.front()});
            } catch (const srv::SqlError &e) {
                // A right missing is no fault of the index: said once, and the check stops.
                if (e.message().contains(QLatin1String("permission denied"), Qt::CaseInsensitive)) {
                    err << e.message() << "\n" << amcheckRightsMessage(role) << "\n";
                    return 1;
                }
                problems << row.front().toString() + QStringLiteral(": ") + e.message();
            }
        }
    } catch (const srv::SqlError &e) {
        err << e.message() << "\n";
        return 1;
    }
    if (problems.isEmpty()) {
        out << "ok\n";
        return 0;
    }
    for (const QString &p : std::as_const(problems))
        out << p << "\n";
    return 1;
}

// On PostgreSQL: the server's own dump (custom format, pg_restore reads it),
// a consistent snapshot taken while the program goes on, into FILE; the
// failure, or nothing.
QString dumpPostgres(const QString &database, const QString &file)
{
    QProcess dump;
    // Ends with this process: a killed backup leaves no dump writing on.
    dump.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    dump.start(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--file=") + file,
                                           QStringLiteral("--dbname=") + database.trimmed()});
    if (!dump.waitForFinished(-1) || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0)
        return dump.error() == QProcess::FailedToStart
            ? QStringLiteral("pg_dump was not found (install the PostgreSQL client)")
            : QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
    return QString();
}

// SQLite's online backup of SOURCE into FILE (an empty file); the failure,
// or nothing.
QString copySqlite(sqlite3 *source, const QString &file)
{
    sqlite3 *dest = nullptr;
    QString failure;
    // The file is opened once, by the name it is given, and no journal is
    // made beside it: a copy that fails half-way is thrown away whole.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &dest, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(dest, "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK) {
        failure = QString::fromUtf8(sqlite3_errmsg(dest));
    } else if (sqlite3_backup *b = sqlite3_backup_init(dest, "main", source, "main")) {
        // One step copies every page in one read transaction: a consistent
        // snapshot, and in WAL mode the writers of the program go on.
        int rc;
        while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(100);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            failure = QString::fromUtf8(sqlite3_errstr(rc));
    } else {
        failure = QString::fromUtf8(sqlite3_errmsg(dest));
    }
    if (sqlite3_close(dest) != SQLITE_OK && failure.isEmpty())
        failure = QString::fromUtf8(sqlite3_errmsg(dest));
    return failure;
}

} // namespace

int checkIntegrity(const QString &database, QTextStream &out, QTextStream &err)
{
    if (srv::isPostgresSetting(database))
        return checkPostgres(database, out, err);
    sqlite3 *db = openExisting(database, err);
    if (!db)
        return 1;
    // Without the server's collations SQLite cannot read the indexes built on them.
    srv::installFunctions(db);
    QStringList problems;
    auto collect = [&](const char *sql, bool integrity) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            problems << QString::fromUtf8(sqlite3_errmsg(db));
            return;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cells;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cells << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            const QString line = cells.join(QLatin1Char(' '));
            if (!(integrity && line == u"ok"))
                problems << (integrity ? line : QStringLiteral("foreign key: ") + line);
        }
        if (rc != SQLITE_DONE)
            problems << QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    };
    collect("PRAGMA integrity_check", true);
    collect("PRAGMA foreign_key_check", false);
    sqlite3_close_v2(db);
    if (problems.isEmpty()) {
        out << "ok\n";
        return 0;
    }
    for (const QString &p : std::as_const(problems))
        out << p << "\n";
    return 1;
}

int backup(const QString &database, const QString &target, QTextStream &err)
{
    const bool postgres = srv::isPostgresSetting(database);
    // pg_dump copies any database: one not the program's is refused first,
    // as every other command refuses it, by a look that changes nothing (a
    // session would bring the schema up to date before the copy).
    if (postgres && !databaseThere(database, err))
        return 1;
    try {
        // Never over the database or its files, however the name reaches
        // them, and never over any file: written through the one writer,
        // owner-only, put in place when complete.
        srv::FileWriter out(target, {.ownerOnly = true,
                                     .replace = false,
                                     .database = postgres ? QString() : database,
                                     .what = QStringLiteral("the backup"),
                                     .clearEveryName = true});
        QString failure;
        if (postgres) {
            failure = dumpPostgres(database, out.scratchName());
        } else {
            sqlite3 *source = openExisting(database, err);
            if (!source)
                return 1;
            failure = copySqlite(source, out.scratchName());
            sqlite3_close_v2(source);
        }
        if (!failure.isEmpty()) {
            err << "The backup failed: " << failure << "\n";
            return 1;
        }
        out.commit();
    } catch (const srv::FileError &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}

namespace {

// A name as each engine takes it quoted: exactly as spelt ("Check" is a
// keyword on both; unquoted it breaks the statement).
QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

struct Table {
    QString name;      // as the engine spells it
    QStringList cols;  // writable columns, as spelt
};

// The tables of a database and their writable columns (generated columns
// are computed again), keyed by the lower-case name: SQLite keeps the
// schema's spelling, PostgreSQL folds unquoted names to lower case. On
// PostgreSQL only the schema's own tables, not the server's catalogs.
QMap<QString, Table> tablesOf(srv::Session &s)
{
    const bool pg = s.engine() == u"postgresql";
    const srv::ResultSet columns = s.runQuery(
        pg ? QStringLiteral("SELECT c.relname AS t, a.attname AS c FROM pg_class c JOIN pg_attribute a ON "
                            "a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = '' "
                            "WHERE c.relkind = 'r' AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE "
                            "nspname = current_schema()) AND c.relname <> 'zeva_schema_version' "
                            "ORDER BY c.relname, a.attnum")
           : QStringLiteral("SELECT m.name AS t, p.name AS c FROM sqlite_master AS m, pragma_table_xinfo(m.name) "
                            "AS p WHERE m.type = 'table' AND m.name <> 'zeva_schema_version' AND p.hidden = 0 "
                            "AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid"));
    QMap<QString, Table> tables;
    for (const auto &row : columns.rows) {
        Table &t = tables[row[0].toString().toLower()];
        t.name = row[0].toString();
        t.cols << row[1].toString();
    }
    return tables;
}

long long rowCount(srv::Session &s, const QString &table)
{
    const srv::ResultSet n = s.runQuery(QStringLiteral("SELECT count(*) AS n FROM %1").arg(quoted(table)));
    return n.rows.empty() ? 0 : n.rows.front().front().toLongLong();
}

// A cell as both engines give it back: numbers by value (an integer
// column's 0 is the same as a REAL 0.0), texts as they stand.
QString cellKey(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("\x01null");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// The rows of TABLE's COLS (as the session spells them), each as one key, sorted.
QStringList rowKeys(srv::Session &s, const QString &table, const QStringList &cols)
{
    QStringList quotedCols;
    for (const QString &c : cols)
        quotedCols << quoted(c);
    const srv::ResultSet rows =
        s.runQuery(QStringLiteral("SELECT %1 FROM %2").arg(quotedCols.join(QStringLiteral(", ")), quoted(table)));
    QStringList keys;
    for (const auto &row : rows.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << cellKey(v);
        keys << cells.join(QLatin1Char('\x02'));
    }
    keys.sort();
    return keys;
}

// The tables of TARGETS that the copy would fill (those the source has)
// and that hold any row beyond the first rows a new database's schema
// puts there (its counters at zero): a copy would delete or double them.
QStringList tablesHoldingRows(srv::Session &to, const QMap<QString, Table> &sources, const QMap<QString, Table> &targets)
{
    auto fresh = srv::Session::open(QStringLiteral(":memory:"));
    const QMap<QString, Table> seeded = tablesOf(*fresh);
    QStringList held;
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        if (!sources.contains(it.key()))
            continue;
        const long long rows = rowCount(to, it->name);
        if (rows == 0)
            continue;
        const auto seed = seeded.constFind(it.key());
        bool onlySeed = seed != seeded.cend() && rowCount(*fresh, seed->name) == rows;
        if (onlySeed) {
            QStringList cols;
            for (const QString &c : seed->cols) {
                const auto at = std::find_if(it->cols.begin(), it->cols.end(),
                                             [&](const QString &t) { return t.compare(c, Qt::CaseInsensitive) == 0; });
                if (at == it->cols.end()) {
                    onlySeed = false;
                    break;
                }
                cols << *at;
            }
            onlySeed = onlySeed && rowKeys(to, it->name, cols) == rowKeys(*fresh, seed->name, seed->cols);
        }
        if (!onlySeed)
            held << QStringLiteral("%1 (%2 %3)").arg(it->name).arg(rows).arg(rows == 1 ? QLatin1String("row") : QLatin1String("rows"));
    }
    return held;
}

[[noreturn]] void failTable(const QString &table, const QString &problem)
{
    throw srv::SqlError(QStringLiteral("table %1: %2").arg(table, problem));
}

// One table's rows, read from an embedded source in slices of its row
// numbers (a generated database of millions of lines does not fit in
// memory at once) and written many rows to a statement. Any failure stops
// the copy; at the end both sides must hold the same number of rows.
// Returns the rows copied.
long long copyTable(srv::Session &from, srv::Session &to, const Table &source, const Table &target)
{
    // Each source column goes to the target's column of that name; a column
    // the target lacks would be lost, so it stops the copy.
    QStringList readCols, writeCols;
    for (const QString &c : source.cols) {
        const auto at = std::find_if(target.cols.begin(), target.cols.end(),
                                     [&](const QString &t) { return t.compare(c, Qt::CaseInsensitive) == 0; });
        if (at == target.cols.end())
            failTable(target.name, QStringLiteral("the target has no column %1").arg(c));
        readCols << quoted(c);
        writeCols << quoted(*at);
    }
    const QString table = quoted(target.name);
    const QString list = writeCols.join(QStringLiteral(", "));
    const QString readList = readCols.join(QStringLiteral(", "));
    const qsizetype perInsert = std::max<qsizetype>(1, std::min<qsizetype>(500, 30000 / std::max<qsizetype>(1, writeCols.size())));
    QString row = QStringLiteral("(?");
    for (qsizetype i = 1; i < writeCols.size(); ++i)
        row += QStringLiteral(", ?");
    row += u')';
    // The rows' cells from the SKIPth on.
    auto insert = [&](const srv::Rows &rows, qsizetype skip) {
        size_t begin = 0;
        const size_t end = rows.size();
        while (begin < end) {
            const size_t n = std::min(end - begin, size_t(perInsert));
            QStringList values;
            QVariantList params;
            for (size_t r = begin; r < begin + n; ++r) {
                values << row;
                const srv::RowView cells = rows[r];
                for (qsizetype c = skip; c < cells.size(); ++c)
                    params << cells[c];
            }
            to.runQuery(QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, list, values.join(QStringLiteral(", "))),
                        params);
            begin += n;
        }
    };
    // The target's own rows (the rows its schema seeds, nothing else: see
    // tablesHoldingRows) give way to the source's, or the copy would hold both.
    to.runQuery(QStringLiteral("DELETE FROM %1").arg(table));
    const bool slices = from.engine() != u"postgresql";
    constexpr int Slice = 20000;
    long long copied = 0;
    qint64 last = std::numeric_limits<qint64>::min();
    for (;;) {
        srv::ResultSet rows =
            slices ? from.runQuery(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid LIMIT %3")
                                       .arg(readList, quoted(source.name))
                                       .arg(Slice),
                                   {last})
                   : from.runQuery(QStringLiteral("SELECT %1 FROM %2").arg(readList, quoted(source.name)));
        if (!rows.rows.empty()) {
            if (slices)
                last = rows.rows.back().front().toLongLong();
            insert(rows.rows, slices ? 1 : 0);
            copied += qsizetype(rows.rows.size());
        }
        if (!slices || rows.rows.size() < size_t(Slice))
            break;
    }
    const long long have = rowCount(from, source.name), got = rowCount(to, target.name);
    if (have != copied || got != copied)
        failTable(target.name, QStringLiteral("%1 rows in the source, %2 read, %3 in the copy").arg(have).arg(copied).arg(got));
    return copied;
}

} // namespace

// A SQLite table declared AUTOINCREMENT keeps in sqlite_sequence the
// highest number it ever handed out, also one whose row is gone (a line
// moved to the other line table): the copy's sequence starts past it too, so
// no number is handed out twice.
static void carryKeyCounters(srv::Session &from, srv::Session &to)
{
    srv::ResultSet counters;
    try {
        counters = from.runQuery(QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
    } catch (const srv::SqlError &) {
        return; // no AUTOINCREMENT table
    }
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_]+$"));
    const srv::ResultSet sequences =
        to.runQuery(QStringLiteral("SELECT sequencename FROM pg_sequences WHERE schemaname = current_schema()"));
    for (const auto &row : counters.rows) {
        const QString table = row.at(0).toString().toLower();
        const qint64 highest = row.at(1).toLongLong();
        for (const auto &s : sequences.rows) {
            const QString name = s.at(0).toString();
            if (!name.startsWith(table + QLatin1Char('_')) || !name.endsWith(QLatin1String("_seq"))
                || !plain.match(name).hasMatch() || name.mid(table.size() + 1).chopped(4).contains(QLatin1Char('_')))
                continue;
            const srv::ResultSet now = to.runQuery(
                QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM %1").arg(name));
            if (!now.rows.empty() && now.rows.front().at(0).toLongLong() < highest)
                to.runQuery(QStringLiteral("SELECT setval('%1', %2)").arg(name).arg(highest));
        }
    }
}

int copyDatabase(const QString &database, const QString &target, QTextStream &out, QTextStream &err)
{
    if (!databaseThere(database, err))
        return 1;
    try {
        const AdministratorsOwn wholeTables;
        auto from = srv::Session::open(database);
        auto to = srv::Session::open(target);
        const QMap<QString, Table> sources = tablesOf(*from);
        const QMap<QString, Table> targets = tablesOf(*to);
        // Every table of the source has its place in the target.
        for (auto it = sources.cbegin(); it != sources.cend(); ++it)
            if (!targets.contains(it.key()))
                throw srv::SqlError(QStringLiteral("the target has no table %1").arg(it->name));
        // A copy goes into a new database: one holding any row of its own in
        // a table the copy fills is refused whole, so nothing is lost or doubled.
        if (const QStringList held = tablesHoldingRows(*to, sources, targets); !held.isEmpty()) {
            constexpr qsizetype Named = 5;
            err << "The copy failed, nothing was written: the target database holds data already in "
                << held.size() << (held.size() == 1 ? " table: " : " tables: ")
                << held.mid(0, Named).join(QStringLiteral(", "));
            if (held.size() > Named)
                err << " and " << (held.size() - Named) << " more";
            err << ". Copy into a new, empty database.\n";
            return 1;
        }
        // The source is read in one snapshot, so the counts compared are
        // those of the rows read. A read transaction, not the write lock:
        // the program's saves on the source go on during the copy (they
        // are not in the copy).
        if (sources.isEmpty())
            throw srv::SqlError(QStringLiteral("the source holds no tables"));
        const bool pgSource = from->engine() == u"postgresql";
        from->runScript(pgSource ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                 : QStringLiteral("BEGIN"));
        auto endRead = [&] {
            try {
                from->runScript(QStringLiteral("ROLLBACK"));
            } catch (const srv::SqlError &) {
                // a read has nothing to undo
            }
        };
        try {
            from->runQuery(QStringLiteral("SELECT count(*) AS n FROM %1").arg(quoted(sources.first().name)));
            to->beginTransaction();
        } catch (...) {
            endRead();
            throw;
        }
        long long total = 0;
        QStringList notInSource;
        QString current;
        try {
            for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
                current = it->name;
                const auto source = sources.constFind(it.key());
                if (source == sources.cend())
                    notInSource << it->name; // a table newer than the source: left as the schema made it
                else
                    total += copyTable(*from, *to, *source, *it);
            }
            if (!pgSource && to->engine() == u"postgresql")
                carryKeyCounters(*from, *to);
            to->commit();
        } catch (const srv::SqlError &e) {
            to->rollback();
            endRead();
            // Which table stopped it: the engine's message rarely says.
            if (e.message().startsWith(QStringLiteral("table ")))
                throw;
            throw srv::SqlError(QStringLiteral("table %1: %2").arg(current, e.message()));
        } catch (...) {
            to->rollback();
            endRead();
            throw;
        }
        endRead();
        // Planned on what was copied: until its statistics are taken the
        // server guesses at every table, and a piece of a housekeeping move
        // was planned as scans of the whole line table.
        if (to->engine() == u"postgresql")
            to->runScript(QStringLiteral("ANALYZE"));
        out << "Copied " << total << " rows of " << (targets.size() - notInSource.size())
            << " tables; each table holds as many rows as in the source.\n";
        if (!notInSource.isEmpty())
            out << "Not in the source, left as the schema made them: " << notInSource.join(QStringLiteral(", ")) << "\n";
    } catch (const srv::SqlError &e) {
        err << "The copy failed, nothing was written: " << e.message() << "\n";
        return 1;
    }
    return 0;
}

} // namespace admin
