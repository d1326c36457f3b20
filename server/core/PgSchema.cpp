/*
 * Turns the embedded SQLite schema files into PostgreSQL scripts and keeps the schema's own
 * spelling of table and column names. convertSchema rewrites one file by pattern replacement and
 * adds triggers that fill integer keys; schemaScripts puts the helper functions ahead of the
 * converted files and gives each script a checksum, by which a session decides what still has to
 * run. parseNames reads the same files separately, in their SQLite form, for spelling and
 * tableColumns. Scripts and names are built on first use and then kept unchanged for the life of
 * the process.
 */
#include "server/core/PgSchema.h"

#include "server/core/SchemaResource.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace srv::pg {

namespace {

// The comparison the hospital's server used: case-insensitive, accents
// significant (ICU level 2); trailing blanks are ignored by bpchar itself.
// The helpers procedures and translated commands call by name.
const char *kHelpers = R"SQL(
CREATE COLLATION IF NOT EXISTS tsql (provider = icu, locale = 'und-u-ks-level2', deterministic = false);

-- The program's LIKE pattern ('%', '_', '[abc]', '[a-z]', '[^x]', escape) as a regular expression.
CREATE OR REPLACE FUNCTION tsql_like_regex(p text, esc text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    r text := '^';
    i int := 1;
    n int := length(p);
    c text;
    j int;
    body text;
BEGIN
    IF esc IS NOT NULL AND length(esc) <> 1 THEN
        RAISE EXCEPTION 'The ESCAPE text ''%'' of a LIKE pattern must be one character.', esc;
    END IF;
    WHILE i <= n LOOP
        c := substr(p, i, 1);
        IF esc IS NOT NULL AND c = esc AND i < n THEN
            i := i + 1;
            r := r || regexp_replace(substr(p, i, 1), '([^[:alnum:] ])', '\\\1');
        ELSIF c = '%' THEN
            r := r || '.*';
        ELSIF c = '_' THEN
            r := r || '.';
        ELSIF c = '[' AND strpos(substr(p, i + 2), ']') > 0 THEN
            j := strpos(substr(p, i + 2), ']') + 1;
            body := substr(p, i + 1, j - 1);
            r := r || '[' || replace(replace(body, '\', '\\'), '[', '\[') || ']';
            i := i + j;
        ELSE
            r := r || regexp_replace(c, '([^[:alnum:] ])', '\\\1');
        END IF;
        i := i + 1;
    END LOOP;
    RETURN r || '$';
END $$;

CREATE OR REPLACE FUNCTION tsql_like(v text, p text, esc text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
    SELECT lower(v COLLATE "default") ~ lower(tsql_like_regex(p COLLATE "default", esc) COLLATE "default")
$$;
CREATE OR REPLACE FUNCTION tsql_like(v text, p text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_like(v, p, NULL) $$;

-- Date parts by the T-SQL names and abbreviations.
CREATE OR REPLACE FUNCTION tsql_datepart_name(part text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
        WHEN lower(part) IN ('year', 'yy', 'yyyy') THEN 'year'
        WHEN lower(part) IN ('quarter', 'qq', 'q') THEN 'quarter'
        WHEN lower(part) IN ('month', 'mm', 'm') THEN 'month'
        WHEN lower(part) IN ('dayofyear', 'dy', 'y') THEN 'dayofyear'
        WHEN lower(part) IN ('day', 'dd', 'd') THEN 'day'
        WHEN lower(part) IN ('week', 'wk', 'ww') THEN 'week'
        WHEN lower(part) IN ('hour', 'hh') THEN 'hour'
        WHEN lower(part) IN ('minute', 'mi', 'n') THEN 'minute'
        WHEN lower(part) IN ('second', 'ss', 's') THEN 'second'
        WHEN lower(part) IN ('millisecond', 'ms') THEN 'millisecond'
    END
$$;

CREATE OR REPLACE FUNCTION datepart(part text, d timestamp) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE p text := tsql_datepart_name(part);
BEGIN
    IF p IS NULL THEN
        RAISE EXCEPTION 'Unknown date part ''%'' in datepart.', part;
    END IF;
    RETURN CASE p
        WHEN 'year' THEN extract(year FROM d)
        WHEN 'quarter' THEN extract(quarter FROM d)
        WHEN 'month' THEN extract(month FROM d)
        WHEN 'dayofyear' THEN extract(doy FROM d)
        WHEN 'day' THEN extract(day FROM d)
        WHEN 'week' THEN (extract(doy FROM d)::int + extract(dow FROM date_trunc('year', d))::int - 1) / 7 + 1
        WHEN 'hour' THEN extract(hour FROM d)
        WHEN 'minute' THEN extract(minute FROM d)
        WHEN 'second' THEN floor(extract(second FROM d))
        WHEN 'millisecond' THEN floor(extract(milliseconds FROM d))::bigint % 1000
    END;
END $$;

-- Boundaries crossed between two date-times; weeks start on Sunday.
CREATE OR REPLACE FUNCTION datediff(part text, a timestamp, b timestamp) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE p text := tsql_datepart_name(part);
BEGIN
    IF p IS NULL THEN
        RAISE EXCEPTION 'Unknown date part ''%'' in datediff.', part;
    END IF;
    RETURN CASE p
        WHEN 'year' THEN extract(year FROM b) - extract(year FROM a)
        WHEN 'quarter' THEN (extract(year FROM b) - extract(year FROM a)) * 4
                            + extract(quarter FROM b) - extract(quarter FROM a)
        WHEN 'month' THEN (extract(year FROM b) - extract(year FROM a)) * 12
                          + extract(month FROM b) - extract(month FROM a)
        WHEN 'day' THEN b::date - a::date
        WHEN 'dayofyear' THEN b::date - a::date
        WHEN 'week' THEN ((b::date - extract(dow FROM b)::int) - (a::date - extract(dow FROM a)::int)) / 7
        WHEN 'hour' THEN floor(extract(epoch FROM date_trunc('hour', b)) / 3600)
                         - floor(extract(epoch FROM date_trunc('hour', a)) / 3600)
        WHEN 'minute' THEN floor(extract(epoch FROM date_trunc('minute', b)) / 60)
                           - floor(extract(epoch FROM date_trunc('minute', a)) / 60)
        WHEN 'second' THEN floor(extract(epoch FROM date_trunc('second', b)))
                           - floor(extract(epoch FROM date_trunc('second', a)))
        WHEN 'millisecond' THEN floor(extract(epoch FROM b) * 1000) - floor(extract(epoch FROM a) * 1000)
    END;
END $$;

-- Month ends are kept (January 31 plus a month is the last of February).
CREATE OR REPLACE FUNCTION dateadd(part text, n bigint, d timestamp) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    p text := tsql_datepart_name(part);
    r timestamp;
BEGIN
    IF p IS NULL THEN
        RAISE EXCEPTION 'Unknown date part ''%'' in dateadd.', part;
    END IF;
    IF n < -2147483648 OR n > 2147483647 THEN
        RAISE EXCEPTION 'Arithmetic overflow error converting the value % to data type int in dateadd.', n;
    END IF;
    r := CASE p
        WHEN 'year' THEN d + make_interval(years => n::int)
        WHEN 'quarter' THEN d + make_interval(months => 3 * n::int)
        WHEN 'month' THEN d + make_interval(months => n::int)
        WHEN 'dayofyear' THEN d + make_interval(days => n::int)
        WHEN 'day' THEN d + make_interval(days => n::int)
        WHEN 'week' THEN d + make_interval(weeks => n::int)
        WHEN 'hour' THEN d + make_interval(hours => n::int)
        WHEN 'minute' THEN d + make_interval(mins => n::int)
        WHEN 'second' THEN d + make_interval(secs => n)
        WHEN 'millisecond' THEN d + make_interval(secs => n / 1000.0)
    END;
    IF r < '1753-01-01' OR r >= '10000-01-01' THEN
        RAISE EXCEPTION 'Adding a value to a ''datetime'' column caused an overflow.';
    END IF;
    RETURN r;
END $$;

-- The translator's helpers: T-SQL built-ins the commands use, by their names.
CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp LANGUAGE sql STABLE AS $$ SELECT localtimestamp(3) $$;
CREATE OR REPLACE FUNCTION tsql_datepart(part text, d timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$ SELECT datepart(part, d) $$;
CREATE OR REPLACE FUNCTION tsql_datediff(part text, a timestamp, b timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$ SELECT datediff(part, a, b) $$;
CREATE OR REPLACE FUNCTION tsql_dateadd(part text, n numeric, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT dateadd(part, trunc(n)::bigint, d) $$;

CREATE OR REPLACE FUNCTION tsql_left(v text, n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT left(v, n::int) $$;
CREATE OR REPLACE FUNCTION tsql_right(v text, n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT right(v, n::int) $$;
CREATE OR REPLACE FUNCTION len(v text) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT length(rtrim(v)) $$;
CREATE OR REPLACE FUNCTION replicate(v text, n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT repeat(v, n::int) $$;
CREATE OR REPLACE FUNCTION space(n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT repeat(' ', n::int) $$;
CREATE OR REPLACE FUNCTION charindex(f text, v text) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT strpos(lower(v COLLATE "default"), lower(f COLLATE "default")) $$;
CREATE OR REPLACE FUNCTION charindex(f text, v text, start numeric) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN strpos(lower(substr(v, greatest(start, 1)::int) COLLATE "default"), lower(f COLLATE "default")) = 0 THEN 0
          ELSE strpos(lower(substr(v, greatest(start, 1)::int) COLLATE "default"), lower(f COLLATE "default")) + greatest(start, 1)::bigint - 1 END $$;
CREATE OR REPLACE FUNCTION isnumeric(v text) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v COLLATE "default" ~ '^\s*[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?\s*$' THEN 1 ELSE 0 END $$;
CREATE OR REPLACE FUNCTION isnumeric(v numeric) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT 1::bigint $$;

-- convert/cast by target type, overloaded by the source's type.
CREATE OR REPLACE FUNCTION tsql_text(v text, style int) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION tsql_text(v bigint, style int) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
CREATE OR REPLACE FUNCTION tsql_text(v double precision, style int) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
-- An amount (four decimals kept) is written with two, as the hospital server writes money.
CREATE OR REPLACE FUNCTION tsql_text(v numeric, style int) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN scale(v) = 4 THEN round(v, 2)::text ELSE v::text END $$;
CREATE OR REPLACE FUNCTION tsql_text(v timestamp, style int) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE style
    WHEN 101 THEN to_char(v, 'MM/DD/YYYY')
    WHEN 103 THEN to_char(v, 'DD/MM/YYYY')
    WHEN 105 THEN to_char(v, 'DD-MM-YYYY')
    WHEN 108 THEN to_char(v, 'HH24:MI:SS')
    WHEN 112 THEN to_char(v, 'YYYYMMDD')
    WHEN 120 THEN to_char(v, 'YYYY-MM-DD HH24:MI:SS')
    WHEN 121 THEN to_char(v, 'YYYY-MM-DD HH24:MI:SS.MS')
    ELSE to_char(v, 'Mon FMDD YYYY FMHH12:MIAM') END $$;

CREATE OR REPLACE FUNCTION tsql_int(v bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION tsql_int(v numeric) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(v)::bigint $$;
CREATE OR REPLACE FUNCTION tsql_int(v double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(v)::bigint $$;
CREATE OR REPLACE FUNCTION tsql_int(v text) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT trim(v)::bigint $$;

-- Money: kept to the ten-thousandth, inside the money range, or an error.
CREATE OR REPLACE FUNCTION tsql_money(v numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF v < -922337203685477.5808 OR v > 922337203685477.5807 THEN
        RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type money.';
    END IF;
    RETURN round(v, 4);
END $$;
CREATE OR REPLACE FUNCTION tsql_money(v bigint) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_money(v::numeric) $$;
CREATE OR REPLACE FUNCTION tsql_money(v double precision) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_money(v::numeric) $$;
CREATE OR REPLACE FUNCTION tsql_money(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT tsql_money(replace(trim(v), ',', '')::numeric) $$;

CREATE OR REPLACE FUNCTION tsql_datetime(v timestamp, style int) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION tsql_datetime(v text, style int) RETURNS timestamp LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN trim(v) = '' THEN timestamp '1900-01-01'
               WHEN style IN (103, 105) THEN to_timestamp(trim(v), 'DD-MM-YYYY HH24:MI:SS')::timestamp
               ELSE trim(v)::timestamp END $$;

-- A date-time plus a number of days, as on the hospital server.
CREATE OR REPLACE FUNCTION tsql_add_days(d timestamp, n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT d + n * interval '1 day' $$;
CREATE OR REPLACE FUNCTION tsql_sub_days(d timestamp, n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT d - n * interval '1 day' $$;
DO $$ BEGIN
    CREATE OPERATOR + (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = tsql_add_days);
    CREATE OPERATOR - (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = tsql_sub_days);
EXCEPTION WHEN duplicate_function THEN NULL;
END $$;

-- replace() compares the server's way (case-insensitive).
CREATE OR REPLACE FUNCTION tsql_replace(v text, f text, r text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN f = '' THEN v ELSE regexp_replace(v COLLATE "default",
       regexp_replace(f COLLATE "default", '([^[:alnum:] ])', '\\\1', 'g'),
       replace(r COLLATE "default", '\', '\\'), 'gi') END $$;
)SQL";

// SHA-1 as hexadecimal text, used to notice that a script changed since a database last ran it.
QString checksum(const QByteArray &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex());
}

// What parseNames gathers in one pass over the schema files; both maps are keyed by lower-case
// names, the form in which PostgreSQL reports unquoted ones.
struct Parsed {
    // Tables and columns share this map, so a column whose lower-case form is already taken keeps
    // the spelling found first.
    QHash<QString, QString> spelling;
    // Each table's columns in declared order and in that table's own spelling, even where the
    // shared map holds another one.
    QHash<QString, QStringList> columns;
};

// Tables and their columns as the schema files spell them.
Parsed parseNames()
{
    Parsed p;
    // The body may hold no semicolon, and its last parenthesis must stand directly before the
    // statement's semicolon; a table written otherwise is not recorded.
    static const QRegularExpression table(
        QStringLiteral(R"(CREATE\s+TABLE\s+IF\s+NOT\s+EXISTS\s+(\w+)\s*\(([^;]*)\)\s*;)"),
        QRegularExpression::CaseInsensitiveOption);
    // A part counts as a column only when one of these type words follows its first word. A table
    // constraint such as PRIMARY KEY (a, b) does not fit and is passed over.
    static const QRegularExpression column(QStringLiteral(R"re(^\s*"?(\w+)"?\s+(TEXT|DATETIME|MONEY|INTEGER|REAL)\b)re"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The order of the files matters where two tables spell a column differently: with IDNum in an
    // earlier file and IdNum in a later one, the shared map answers IDNum for both.
    for (const SchemaFile &f : embeddedSchema()) {
        QString sql = QString::fromUtf8(f.sql);
        // Comments go first because a semicolon or comma inside one would break the matching
        // below. Statements behind the "-- postgresql:" marker vanish with them, so the names come
        // from the embedded server's form of the schema.
        sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
        for (auto it = table.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            const QString name = m.captured(1);
            p.spelling.insert(name.toLower(), name);
            QStringList cols;
            // Column definitions are separated by commas outside parentheses.
            QString body = m.captured(2);
            // Counts open parentheses, so that only commas between definitions split. In "Amount
            // MONEY CHECK (Amount IN (0, 1)), Note TEXT" the comma after 0 is met at depth 2 and
            // kept; the one before Note is met at depth 0 and ends the first part, giving Amount
            // and Note.
            int depth = 0;
            QString part;
            // Ends one definition: records it if it is a column, and empties the part in either
            // case so that a constraint's text does not run into the next definition.
            auto flush = [&] {
                const auto c = column.match(part);
                if (c.hasMatch()) {
                    cols << c.captured(1);
                    if (!p.spelling.contains(c.captured(1).toLower()))
                        p.spelling.insert(c.captured(1).toLower(), c.captured(1));
                }
                part.clear();
            };
            for (QChar ch : body) {
                if (ch == u'(')
                    ++depth;
                else if (ch == u')')
                    --depth;
                if (ch == u',' && depth == 0)
                    flush();
                else
                    part += ch;
            }
            // The last definition has no comma after it and would be lost without this call.
            flush();
            p.columns.insert(name.toLower(), cols);
        }
    }
    return p;
}

// The static is filled by the first caller, and the language makes other threads wait for it
// meanwhile. References into it stay valid because nothing changes it afterwards.
const Parsed &parsed()
{
    static const Parsed p = parseNames();
    return p;
}

} // namespace

// Works on text, not on a parsed statement, so the order of the steps carries the meaning: the
// markers are read before comments are stripped, the keys are found while the SQLite words still
// stand, and the triggers are appended after the replacements so that their own text is not
// rewritten.
QString convertSchema(const QString &sqlite)
{
    QString sql = sqlite;
    // A statement only the embedded server runs ends its line with
    // "-- embedded only"; one only PostgreSQL runs stands behind
    // "-- postgresql: ", a comment to the embedded server.
    static const QRegularExpression embeddedOnly(QStringLiteral(R"([^\n]*--\s*embedded only[^\n]*)"));
    static const QRegularExpression postgresOnly(QStringLiteral(R"(--\s*postgresql:)"));
    // Has to come before the general stripping of comments, which would remove the marker and
    // leave the statement standing. Whole lines are dropped, so a statement over several lines
    // needs the marker on each.
    sql.remove(embeddedOnly);
    // Removing just the marker uncovers the statement: "-- postgresql: CREATE INDEX ..." becomes "
    // CREATE INDEX ...". Done after the next step, the statement would already be gone as a
    // comment.
    sql.replace(postgresOnly, QString());
    sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    // Only TEXT with this collation becomes the case-insensitive type. A plain TEXT column stays
    // PostgreSQL's text, where case and trailing blanks count.
    static const QRegularExpression text(QStringLiteral(R"(\bTEXT\s+COLLATE\s+TSQL\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression date(QStringLiteral(R"(\bDATETIME\s+COLLATE\s+TSQLDATE\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Matched in capitals only, as are REAL and INTEGER below, so a column called Money keeps its
    // name. The schema files must therefore write these types in capitals; a lower-case one passes
    // through unchanged.
    static const QRegularExpression money(QStringLiteral(R"(\bMONEY\b)"));
    // PostgreSQL keeps generated columns stored.
    static const QRegularExpression virtualColumn(QStringLiteral(R"(\)\s*VIRTUAL\b)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression real(QStringLiteral(R"(\bREAL\b)"));
    static const QRegularExpression integer(QStringLiteral(R"(\bINTEGER\b)"));
    static const QRegularExpression view(QStringLiteral(R"(\bCREATE\s+VIEW\s+IF\s+NOT\s+EXISTS\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression table(QStringLiteral(R"(CREATE\s+TABLE\s+IF\s+NOT\s+EXISTS\s+(\w+)\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The second capture is filled only when AUTOINCREMENT follows, and that decides which of the
    // two triggers the table gets.
    static const QRegularExpression rowidKey(QStringLiteral(R"((\w+)\s+INTEGER\s+PRIMARY\s+KEY\b(\s+AUTOINCREMENT\b)?)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression autoIncrement(QStringLiteral(R"(\s+AUTOINCREMENT\b)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    // A key declared INTEGER PRIMARY KEY is filled with the next number when
    // left out, as the embedded server does (writers are serialised, so
    // max + 1 is safe); explicit keys keep working, unlike a sequence.
    // Declared AUTOINCREMENT, a number is never handed out twice: a sequence
    // remembers the highest ever used (also an explicit one), and a draw is
    // above it and above every key the table holds.
    QStringList triggers;
    // Runs before the replacements because it looks for INTEGER and AUTOINCREMENT, which they take
    // out of the text.
    for (auto it = table.globalMatch(sql); it.hasNext();) {
        const auto t = it.next();
        // The search for a key stops at this table's own semicolon. Without that bound, a table
        // with no integer key would pick up the key of the next table and get a trigger on a
        // column it does not have.
        const int end = sql.indexOf(QLatin1Char(';'), t.capturedEnd());
        const QString body = sql.mid(t.capturedEnd(), end - t.capturedEnd());
        const auto k = rowidKey.match(body);
        // A table with a text key or a key of several columns gets no trigger; its inserts must
        // supply the key themselves.
        if (!k.hasMatch())
            continue;
        // Lower case matches what PostgreSQL makes of the unquoted names in the CREATE TABLE, and
        // the function, trigger and sequence names are built from it.
        const QString tbl = t.captured(1).toLower(), col = k.captured(1).toLower();
        if (!k.captured(2).isEmpty()) {
            // For a table holding keys up to 7 and a new sequence, m is 7 and the next draw is 8;
            // for an empty one m is 0, and setval(1, false) makes the first draw 1, since a
            // sequence cannot stand at 0. Running the script again never lowers it: with 12 used
            // and 9 the highest key left, m is 12 and the next is 13. An explicit key of 20 then
            // moves the sequence to 20, while an explicit 5 leaves it alone.
            triggers << QStringLiteral(
                            "CREATE SEQUENCE IF NOT EXISTS %1_%2_seq;\n"
                            // A table made before starts past its highest key.
                            "SELECT setval('%1_%2_seq', greatest(m, 1), m > 0) FROM (SELECT greatest("
                            "(SELECT coalesce(max(%2), 0) FROM %1), "
                            "(SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM %1_%2_seq)) AS m) AS used;\n"
                            "CREATE OR REPLACE FUNCTION %1_key() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                            "BEGIN\n"
                            "    IF NEW.%2 IS NULL THEN\n"
                            "        SELECT greatest(nextval('%1_%2_seq'), coalesce(max(%2), 0) + 1) INTO NEW.%2 FROM %1;\n"
                            "        PERFORM setval('%1_%2_seq', NEW.%2);\n"
                            "    ELSIF NEW.%2 > 0 AND NEW.%2 > (SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM %1_%2_seq) THEN\n"
                            "        PERFORM setval('%1_%2_seq', NEW.%2);\n"
                            "    END IF;\n"
                            "    RETURN NEW;\n"
                            "END $$;\n"
                            "CREATE OR REPLACE TRIGGER %1_key BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION %1_key();\n")
                            .arg(tbl, col);
            // The plain form below creates a function and a trigger of the same names and would
            // replace the ones just written.
            continue;
        }
        // With keys 1, 2 and 5 the next is 6; once 5 is deleted it is 3, so a number can come back
        // here, unlike in the sequence form. An empty table starts at 1. The function must stay
        // volatile, which is the default: that lets it see the rows the same INSERT has already
        // added, so several rows in one statement get different numbers.
        triggers << QStringLiteral(
                        "CREATE OR REPLACE FUNCTION %1_key() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                        "BEGIN\n"
                        "    IF NEW.%2 IS NULL THEN\n"
                        "        SELECT coalesce(max(%2), 0) + 1 INTO NEW.%2 FROM %1;\n"
                        "    END IF;\n"
                        "    RETURN NEW;\n"
                        "END $$;\n"
                        "CREATE OR REPLACE TRIGGER %1_key BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION %1_key();\n")
                        .arg(tbl, col);
    }
    // SQLite's word has no meaning to PostgreSQL; the trigger made above does its work.
    sql.replace(autoIncrement, QString());
    // bpchar without a length takes text of any size and ignores trailing blanks when comparing.
    // The tsql collation comes from the helpers script, which therefore has to run before any
    // converted file.
    sql.replace(text, QStringLiteral("bpchar COLLATE tsql"));
    // Three decimals keep milliseconds, the precision of the stored form "yyyy-MM-dd
    // hh:mm:ss.zzz".
    sql.replace(date, QStringLiteral("timestamp(3)"));
    sql.replace(money, QStringLiteral("numeric(19,4)"));
    sql.replace(virtualColumn, QStringLiteral(") STORED"));
    // SQLite's REAL has eight bytes, while PostgreSQL's type of that name has four and would lose
    // digits.
    sql.replace(real, QStringLiteral("double precision"));
    // SQLite integers reach 64 bits and PostgreSQL's integer only 32. The word is replaced
    // wherever it stands in capitals, so a cast to INTEGER inside a view becomes bigint too.
    sql.replace(integer, QStringLiteral("bigint"));
    // PostgreSQL has no IF NOT EXISTS for views. Replacing means that a changed file brings its
    // views up to date when it runs again, whereas an existing table is left as it is by its
    // CREATE TABLE IF NOT EXISTS. PostgreSQL accepts such a replacement only if the view's
    // existing columns keep their names, types and order; new ones go at the end.
    sql.replace(view, QStringLiteral("CREATE OR REPLACE VIEW"));
    // The triggers stand last because they name tables that the text before them creates.
    return sql + u'\n' + triggers.join(u'\n');
}

// The order of the list is the order of running: ensureSchema in Postgres.cpp goes through it from
// the front and skips a script whose recorded checksum is the same.
const std::vector<Script> &schemaScripts()
{
    static const std::vector<Script> scripts = [] {
        std::vector<Script> out;
        const QByteArray helpers(kHelpers);
        out.push_back({QStringLiteral("postgresql-helpers"), QString::fromUtf8(helpers), checksum(helpers)});
        for (const SchemaFile &f : embeddedSchema()) {
            const QString sql = convertSchema(QString::fromUtf8(f.sql));
            // The checksum is taken of the converted text, not of the file. A changed rule in
            // convertSchema thus changes it as well, and the script runs again on databases that
            // already have it, so each statement must bear being run twice. The file's name is the
            // key of that record; a renamed file counts as a new script.
            out.push_back({QString::fromUtf8(f.name), sql, checksum(sql.toUtf8())});
        }
        return out;
    }();
    return scripts;
}

// Serves as the fallback for result columns whose names the statement itself does not spell, and
// for table names in error messages. Names that only a view declares are not in it.
const QHash<QString, QString> &spelling()
{
    return parsed().spelling;
}

// Holds tables only. A view or an unknown name gives an empty list through value(), and tableInfo
// in Postgres.cpp then keeps the column names as the database reports them.
const QHash<QString, QStringList> &tableColumns()
{
    return parsed().columns;
}

} // namespace srv::pg
