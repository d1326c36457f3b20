#include "server/core/Sqlite.h"

#include "server/core/EngineCommon.h"
#include "server/core/Utf8.h"

#include <QDate>
#include <QDateTime>
#include <QAnyStringView>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cerrno>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace srv::sq {

QString programNames(QString message)
{
    static const QRegularExpression internal(QStringLiteral("\\b([A-Za-z_]+)__(\\w+)"));
    return message.replace(internal, QStringLiteral("\\1..\\2"));
}

void fail(sqlite3 *db, int rc)
{
    const int code = rc & 0xff;
    QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw SqlError(QStringLiteral("The database is locked by another workstation and stayed "
                                      "locked past the wait time (%1).")
                           .arg(detail));
    // A log or shared-memory file that cannot grow on a full disk is told
    // by SQLite as an I/O error; the system's reason says what it is.
    const int system = db ? sqlite3_system_errno(db) : 0;
    if (code == SQLITE_FULL || (code == SQLITE_IOERR && (system == ENOSPC || system == EDQUOT))) {
        const char *file = db ? sqlite3_db_filename(db, "main") : nullptr;
        throw SqlError(QStringLiteral("The disk that holds the database%1 is full (%2): the command was not carried "
                                      "out and nothing of it was saved. Free space on that disk, then try again.")
                           .arg(file && *file ? QLatin1Char(' ') + QString::fromUtf8(file) : QString(), detail));
    }
    if (code == SQLITE_READONLY)
        throw SqlError(QStringLiteral("The database can only be read (%1): nothing was saved. Give the program the "
                                      "right to write the database file and its folder, then start it again.")
                           .arg(detail));
    throw SqlError(programNames(detail));
}

// A short text of ASCII letters only (codes, numbers, names) is bound from
// the stack: no UTF-8 copy of its own on the heap. False for any other.
static bool bindAscii(sqlite3_stmt *stmt, int index, const QString &s, int &rc)
{
    constexpr qsizetype Room = 256;
    const qsizetype n = s.size();
    if (n > Room)
        return false;
    char bytes[Room];
    const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (u[i] >= 0x80)
            return false;
        bytes[i] = char(u[i]);
    }
    rc = sqlite3_bind_text(stmt, index, n > 0 ? bytes : "", int(n), SQLITE_TRANSIENT);
    return true;
}

KeptText bindKept(sqlite3_stmt *stmt, int index, const QVariant &v, std::string &keep, bool keepBound)
{
    if (v.metaType() != QMetaType::fromType<QString>())
        return KeptText::NotShort;
    return bindKept(stmt, index, *static_cast<const QString *>(v.constData()), keep, keepBound);
}

KeptText bindKept(sqlite3_stmt *stmt, int index, const QString &s, std::string &keep, bool keepBound)
{
    constexpr qsizetype Room = 256;
    const qsizetype n = s.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
    if (n > Room || std::any_of(u, u + n, [](char16_t c) { return c >= 0x80; }))
        return KeptText::NotShort;
    if (keepBound && size_t(n) == keep.size() && std::equal(u, u + n, keep.begin(), [](char16_t c, char k) { return c == char16_t(k); }))
        return KeptText::Same;
    keep.resize(size_t(n));
    std::copy(u, u + n, keep.begin());
    const int rc = sqlite3_bind_text(stmt, index, keep.data(), int(n), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        fail(sqlite3_db_handle(stmt), rc);
    return KeptText::Bound;
}

qsizetype bind(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    int rc = SQLITE_OK;
    qsizetype bytes = 0;
    switch (engine::valueKind(v)) {
    case engine::ValueKind::Null:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case engine::ValueKind::Bool:
        rc = sqlite3_bind_int64(stmt, index, v.toBool() ? 1 : 0);
        break;
    case engine::ValueKind::Integer:
        rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
        break;
    case engine::ValueKind::Real: {
        // Infinity in an amount would turn every sum over it into NULL.
        const double d = v.toDouble();
        if (!std::isfinite(d))
            throw SqlError(QStringLiteral("Arithmetic overflow error: %1 is not a finite number and "
                                          "cannot be stored.")
                               .arg(QString::number(d)));
        rc = sqlite3_bind_double(stmt, index, d);
        break;
    }
    case engine::ValueKind::Bytes: {
        const QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        bytes = b.size();
        break;
    }
    case engine::ValueKind::Date:
        rc = sqlite3_bind_text(stmt, index,
                               (v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"))
                                   .toUtf8()
                                   .constData(),
                               -1, SQLITE_TRANSIENT);
        break;
    case engine::ValueKind::DateTime: {
        const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8();
        rc = sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case engine::ValueKind::Text: {
        if (v.typeId() == QMetaType::QString) {
            const QString &s = *static_cast<const QString *>(v.constData());
            bytes = s.size();
            if (bindAscii(stmt, index, s, rc))
                break;
        }
        const QByteArray t = v.toString().toUtf8();
        rc = sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        bytes = t.size();
    }
    }
    if (rc != SQLITE_OK)
        fail(sqlite3_db_handle(stmt), rc);
    return bytes;
}

void keepBinding(QVariant &kept, const QVariant &v)
{
    // A text over a text: the string alone is assigned, not the value by
    // its type's table.
    const QMetaType text = QMetaType::fromType<QString>();
    if (kept.metaType() == text && v.metaType() == text) {
        *static_cast<QString *>(kept.data()) = *static_cast<const QString *>(v.constData());
        return;
    }
    kept = v;
}

bool sameBinding(const QVariant &a, const QVariant &b)
{
    const QMetaType type = a.metaType();
    if (type != b.metaType())
        return false;
    if (type == QMetaType::fromType<QString>()) {
        const QString &x = *static_cast<const QString *>(a.constData()), &y = *static_cast<const QString *>(b.constData());
        return x.size() == y.size() && x.isNull() == y.isNull()
            && std::memcmp(x.constData(), y.constData(), size_t(x.size()) * sizeof(QChar)) == 0;
    }
    if (type == QMetaType::fromType<qlonglong>())
        return *static_cast<const qlonglong *>(a.constData()) == *static_cast<const qlonglong *>(b.constData());
    return false;
}

// A cell that is not a text, read from its statement value: a blob stays
// bytes (as a function's argument it is read as a text, see value()).
static Cell nonTextCell(sqlite3_value *v, int type)
{
    switch (type) {
    case SQLITE_INTEGER:
        return Cell(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Cell(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return Cell(QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v))));
    default:
        return Cell();
    }
}

QVariant value(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return text(v);
    default:
        return QVariant();
    }
}

QString text(sqlite3_value *v)
{
    const char *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

void result(sqlite3_context *ctx, const QVariant &v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        sqlite3_result_int64(ctx, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        if (!std::isfinite(v.toDouble())) {
            sqlite3_result_error(ctx, "Arithmetic overflow error: the result is not a finite number.", -1);
            return;
        }
        sqlite3_result_double(ctx, v.toDouble());
        return;
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

void execScript(sqlite3 *db, const QString &sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        // A lock, a full disk: told as every command tells them.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR)
            fail(db, rc);
        throw SqlError(programNames(message));
    }
}

void upgradeAutoIncrementKeys(sqlite3 *db, const QString &schema)
{
    QString sql = schema;
    sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    static const QRegularExpression table(QStringLiteral(R"(CREATE\s+TABLE\s+IF\s+NOT\s+EXISTS\s+(\w+)\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression autoKey(QStringLiteral(R"(\bINTEGER\s+PRIMARY\s+KEY\s+AUTOINCREMENT\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto storedColumns = [db](const QString &name) {
        QStringList out;
        Stmt info(db, QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0"));
        for (const auto &row : info.run({name}).rows)
            out << row.front().toString();
        return out;
    };
    for (auto it = table.globalMatch(sql); it.hasNext();) {
        const auto t = it.next();
        const qsizetype end = sql.indexOf(QLatin1Char(';'), t.capturedEnd());
        const QString statement = sql.mid(t.capturedStart(), end - t.capturedStart());
        if (!autoKey.match(statement).hasMatch())
            continue;
        const QString name = t.captured(1);
        Stmt stored(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
        const ResultSet found = stored.run({name});
        if (found.rows.empty() || autoKey.match(found.rows.front().front().toString()).hasMatch())
            continue; // new (the schema makes it) or already brought forward
        Stmt views(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' AND instr(lower(sql), lower(?)) > 0"));
        for (const auto &row : views.run({name}).rows)
            execScript(db, QStringLiteral("DROP VIEW \"%1\"").arg(row.front().toString()));
        const QString fresh = name + QStringLiteral("__upgrade");
        QString create = statement;
        create.replace(t.capturedStart(1) - t.capturedStart(), name.size(), fresh);
        execScript(db, create);
        const QStringList had = storedColumns(name);
        QStringList kept;
        for (const QString &c : storedColumns(fresh))
            if (had.contains(c, Qt::CaseInsensitive))
                kept << c;
        const QString columns = kept.join(QStringLiteral(", "));
        // Copied with their numbers, in order: the table's sequence starts at the highest.
        execScript(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid; DROP TABLE %3; "
                                      "ALTER TABLE %1 RENAME TO %3")
                           .arg(fresh, columns, name));
    }
}

Stmt::Stmt(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc);
    if (!m_stmt)
        throw SqlError(QStringLiteral("Empty statement"));
}

Stmt::~Stmt()
{
    sqlite3_finalize(m_stmt);
}

ResultSet Stmt::run(const QVariantList &params, long long *changes)
{
    if (params.size() != sqlite3_bind_parameter_count(m_stmt))
        throw SqlError(QStringLiteral("The statement takes %1 parameters, %2 given")
                           .arg(sqlite3_bind_parameter_count(m_stmt))
                           .arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bind(m_stmt, i + 1, params[i]);
    ResultSet rows = collect(m_db, m_stmt);
    if (changes)
        *changes = sqlite3_changes(m_db);
    return rows;
}

// Reads the UTF-8 text S of N bytes into OUT (room for N units) as UTF-16,
// exactly as QString::fromUtf8 reads it, and gives its length. Characters of
// the Basic Multilingual Plane are read here, plain ASCII eight bytes at a
// time (names and codes are mostly ASCII, some with an accented letter);
// a text holding anything else (a character beyond it, bytes that are no
// UTF-8, a byte-order mark, which Qt drops at the start) is read whole by
// Qt's decoder.
static qsizetype readUtf8(QUtf8StringView s, char16_t *out)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s.data());
    const qsizetype n = s.size();
    qsizetype i = 0, o = 0;
    while (i < n) {
        std::uint64_t eight;
        if (i + 8 <= n && (std::memcpy(&eight, p + i, 8), (eight & 0x8080808080808080u) == 0)) {
            for (int k = 0; k < 8; ++k)
                out[o + k] = p[i + k];
            i += 8;
            o += 8;
            continue;
        }
        char32_t c = 0;
        const int len = utf8::decodeBmp(p + i, n - i, c);
        if (len == 0 || c == 0xFEFF) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QChar *to = reinterpret_cast<QChar *>(out);
            return utf8.appendToBuffer(to, QByteArrayView(s.data(), s.size())) - to;
        }
        out[o++] = char16_t(c);
        i += len;
    }
    return o;
}

// Whether the UTF-8 text HERE reads as TEXT. While HERE is ASCII its bytes
// and TEXT's units match one for one; from its first other byte on, Qt
// compares the two.
static bool readsAs(QUtf8StringView here, QStringView text)
{
    const qsizetype m = text.size();
    if (here.size() < m)
        return false; // UTF-16 is never longer
    const unsigned char *p = reinterpret_cast<const unsigned char *>(here.data());
    const char16_t *u = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < m; ++i) {
        if (p[i] >= 0x80)
            return QAnyStringView::equal(here, text);
        if (p[i] != u[i])
            return false;
    }
    // Every byte of TEXT's length was one unit: HERE is as long or longer.
    return here.size() == m;
}

ResultSet collect(sqlite3 *db, sqlite3_stmt *stmt, ColumnNames *known)
{
    // The connection's mutex is held while the rows are read, so a cell is
    // read from the statement's value without taking the mutex three times.
    struct Hold {
        sqlite3_mutex *m;
        explicit Hold(sqlite3_mutex *mutex) : m(mutex) { sqlite3_mutex_enter(m); }
        ~Hold() { sqlite3_mutex_leave(m); }
    } hold(sqlite3_db_mutex(db));
    ResultSet rows;
    auto step = [&] {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            try {
                fail(db, rc);
            } catch (...) {
                sqlite3_reset(stmt);
                throw;
            }
        }
        return rc == SQLITE_ROW;
    };
    // The columns are read after the first step: a statement kept prepared is
    // prepared again there when another connection changed the table.
    bool more = step();
    const int n = sqlite3_column_count(stmt);
    const int reprepares = known ? sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) : -1;
    if (known && known->reprepares == reprepares && known->names.size() == n) {
        rows.columns = known->names;
    } else {
        rows.columns.reserve(n);
        for (int i = 0; i < n; ++i)
            rows.columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
        if (known) {
            known->names = rows.columns;
            known->reprepares = reprepares;
        }
    }
    // The rows of the last run are a good guess at this run's.
    if (known && known->lastRows > 0)
        rows.rows.reserve(std::size_t(known->lastRows), known->lastRows * n);
    Rows &out = rows.rows;
    // A row's texts share one block: one allocation a row rather than one
    // a text (none when a small set freed before left its block). Each is a
    // string like any other (it copies itself before a change while another
    // holds the block).
    constexpr int Packable = 32;
    // Left unset: each slot is written before it is read (no clearing per run).
    std::array<sqlite3_value *, Packable> values;
    std::array<const char *, Packable> textAt;
    std::array<qsizetype, Packable> textSize;
    std::array<unsigned char, Packable> kinds;
    // A row's texts go into the current text block while it has room. A
    // set's first rows take blocks of their own size (or the thread's spare),
    // so a small set's texts hold no more memory than before; the rows after
    // them share blocks of a few thousand units, so a set of 30,000 rows
    // makes and frees some thousand blocks, not one a row. A block's holders are counted
    // into it once, when the next one is taken or the set ends (however it
    // ends): its texts hold uncounted shares till then, while a copy of one
    // (a cell as the one above) counts itself.
    constexpr qsizetype OwnBlockRows = 16, SharedBlockUnits = 2048;
    struct Block {
        QStringPrivate d;
        char16_t *at = nullptr;
        char16_t *end = nullptr;
        int holders = 0;
        void finish()
        {
            if (d.d && holders > 0) {
                d.d->ref_.fetchAndAddRelease(holders - 1); // the block's own share is one of them
                d.d = nullptr;
            }
            d = QStringPrivate(); // a block no text took is freed
            at = end = nullptr;
            holders = 0;
        }
        ~Block() { finish(); }
    } block;
    for (; more; more = step()) {
        // A text equal to the one above it shares its storage: long lists
        // repeat names, dates and codes row after row.
        const qsizetype above = out.empty() ? -1 : out.cellCount() - n;
        out.startRow(n);
        out.roomFor(n);
        auto sameAbove = [&](int i, QUtf8StringView here) -> const Cell * {
            const Cell &up = out.cellAt(above + i);
            if (!up.isText())
                return nullptr;
            return readsAs(here, up.textView()) ? &up : nullptr;
        };
        if (n > Packable) {
            for (int i = 0; i < n; ++i) {
                sqlite3_value *v = sqlite3_column_value(stmt, i);
                const int type = sqlite3_value_type(v);
                if (type != SQLITE_TEXT) {
                    out.addCell(nonTextCell(v, type));
                    continue;
                }
                const QUtf8StringView here(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
                const Cell *up = above < 0 ? nullptr : sameAbove(i, here);
                if (up)
                    out.addCell(*up);
                else
                    out.addCell(QString::fromUtf8(here));
            }
            continue;
        }
        // First the room the packed texts need, then the cells in order.
        enum : unsigned char { Other, Above, Packed, Own };
        qsizetype room = 0;
        for (int i = 0; i < n; ++i) {
            sqlite3_value *v = values[size_t(i)] = sqlite3_column_value(stmt, i);
            unsigned char &how = kinds[size_t(i)] = Other;
            if (sqlite3_value_type(v) != SQLITE_TEXT)
                continue;
            const QUtf8StringView here(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
            textAt[size_t(i)] = here.data();
            textSize[size_t(i)] = here.size();
            how = above >= 0 && sameAbove(i, here) ? Above : here.isEmpty() ? Own : Packed;
            if (how == Packed)
                room += here.size() + 1; // UTF-16 is never longer; and its terminating NUL
        }
        if (room > block.end - block.at) {
            block.finish();
            const bool ownBlock = out.size() <= std::size_t(OwnBlockRows);
            block.d = takeTextBlock(ownBlock ? room : std::max(room, SharedBlockUnits), above < 0);
            block.at = block.d.ptr;
            block.end = block.at + block.d.d->alloc;
        }
        for (int i = 0; i < n; ++i) {
            Cell *cell = out.nextCell();
            const unsigned char how = kinds[size_t(i)];
            if (how == Other) {
                new (cell) Cell(nonTextCell(values[size_t(i)], sqlite3_value_type(values[size_t(i)])));
                out.cellMade();
                continue;
            }
            const QUtf8StringView here(textAt[size_t(i)], textSize[size_t(i)]);
            switch (how) {
            case Above:
                new (cell) Cell(out.cellAt(above + i));
                break;
            case Packed: {
                char16_t *at = block.at;
                const qsizetype len = readUtf8(here, at);
                at[len] = 0;
                ++block.holders;
                new (cell) Cell(QString(QStringPrivate(block.d.d, at, len)));
                block.at = at + len + 1;
                break;
            }
            default:
                new (cell) Cell(QString::fromUtf8(here));
            }
            out.cellMade();
        }
    }
    if (known)
        known->lastRows = qsizetype(out.size());
    sqlite3_reset(stmt);
    return rows;
}

} // namespace srv::sq
