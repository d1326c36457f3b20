#include "SqlRules.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace sqlrules {

namespace {

using QRE = QRegularExpression;
constexpr auto CI = QRE::CaseInsensitiveOption;

// How far (in lines) a text may continue in the literals that follow.
constexpr int kFollowLines = 20;

// One run of adjacent string literals: its decoded text and, per character,
// the source line it came from.
struct Chunk {
    QString text;
    QList<int> lines;
    int beginOffset = 0; // in the source, at the first literal
    int endOffset = 0; // in the source, after the last literal
};

struct Lexed {
    QString code; // the source with comments and literals blanked (lines kept)
    QList<Chunk> chunks;
};

bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Decodes one escape sequence starting after the backslash at I; returns the
// character (or a null QChar for a line continuation) and advances I.
QChar unescape(const QString &s, int &i)
{
    const QChar c = s.at(i++);
    switch (c.unicode()) {
    case 'n': return QLatin1Char('\n');
    case 't': return QLatin1Char('\t');
    case 'r': return QLatin1Char('\r');
    case '0': return QChar(0);
    case '\n': return QChar();
    case 'x': {
        int v = 0;
        while (i < s.size() && QStringLiteral("0123456789abcdefABCDEF").contains(s.at(i)))
            v = v * 16 + QString(s.at(i++)).toInt(nullptr, 16);
        return QChar(v);
    }
    case 'u': {
        const int v = s.mid(i, 4).toInt(nullptr, 16);
        i += 4;
        return QChar(v);
    }
    default: return c; // \" \' \\ \?
    }
}

Lexed lex(const QString &s)
{
    Lexed out;
    out.code = s;
    int line = 1;
    int i = 0;
    bool lineStart = true;
    struct Lit {
        QString text;
        QList<int> lines;
        int begin, end;
    };
    QList<Lit> lits;
    auto blank = [&](int from, int to) {
        for (int k = from; k < to && k < out.code.size(); ++k)
            if (out.code[k] != QLatin1Char('\n'))
                out.code[k] = QLatin1Char(' ');
    };
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (lineStart && c.isSpace()) {
            ++i;
            continue;
        }
        if (lineStart && c == QLatin1Char('#')) {
            // A preprocessor line stays as code (an #include names what it uses).
            while (i < s.size() && s.at(i) != QLatin1Char('\n')) {
                if (s.at(i) == QLatin1Char('\\') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n')) {
                    ++line;
                    i += 2;
                    continue;
                }
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (s.mid(i, 2) == QLatin1String("//")) {
            const int start = i;
            while (i < s.size() && s.at(i) != QLatin1Char('\n'))
                ++i;
            blank(start, i);
            continue;
        }
        if (s.mid(i, 2) == QLatin1String("/*")) {
            const int start = i;
            const int close = s.indexOf(QLatin1String("*/"), i + 2);
            const int stop = close < 0 ? int(s.size()) : close + 2;
            line += s.mid(i, stop - i).count(QLatin1Char('\n'));
            i = stop;
            blank(start, i);
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // A digit separator stands inside a number (1'000, 0xFF'FF); a
            // prefix letter (u'x', L'x') opens a character.
            int run = i;
            while (run > 0 && identChar(s.at(run - 1)))
                --run;
            if (run < i && s.at(run).isDigit()) {
                ++i;
                continue;
            }
            const int start = i++;
            while (i < s.size() && s.at(i) != QLatin1Char('\'') && s.at(i) != QLatin1Char('\n'))
                i += s.at(i) == QLatin1Char('\\') ? 2 : 1;
            ++i;
            blank(start, i);
            continue;
        }
        if (c == QLatin1Char('"')) {
            Lit lit;
            lit.begin = i;
            const bool raw = i > 0 && s.at(i - 1) == QLatin1Char('R')
                && (i < 2 || !identChar(s.at(i - 2)) || QStringLiteral("uUL8").contains(s.at(i - 2)));
            if (raw) {
                const int open = s.indexOf(QLatin1Char('('), i + 1);
                const QString delim = QLatin1Char(')') + s.mid(i + 1, open - i - 1) + QLatin1Char('"');
                int close = s.indexOf(delim, open + 1);
                if (close < 0)
                    close = int(s.size());
                for (int k = open + 1; k < close; ++k) {
                    lit.text += s.at(k);
                    lit.lines << line;
                    if (s.at(k) == QLatin1Char('\n'))
                        ++line;
                }
                i = close + int(delim.size());
            } else {
                ++i;
                while (i < s.size() && s.at(i) != QLatin1Char('"') && s.at(i) != QLatin1Char('\n')) {
                    if (s.at(i) == QLatin1Char('\\') && i + 1 < s.size()) {
                        ++i;
                        const bool newline = s.at(i) == QLatin1Char('\n');
                        const QChar d = unescape(s, i);
                        if (newline) {
                            ++line;
                            continue;
                        }
                        lit.text += d;
                        lit.lines << line;
                        continue;
                    }
                    lit.text += s.at(i++);
                    lit.lines << line;
                }
                ++i;
            }
            lit.end = i;
            blank(lit.begin, lit.end);
            lits << lit;
            continue;
        }
        ++i;
    }
    // Literals with nothing but blanks and comments between them are one text.
    for (const Lit &l : lits) {
        const bool join = !out.chunks.isEmpty()
            && out.code.mid(out.chunks.last().endOffset, l.begin - out.chunks.last().endOffset)
                   .trimmed()
                   .isEmpty();
        if (!join) {
            out.chunks << Chunk{};
            out.chunks.last().beginOffset = l.begin;
        }
        Chunk &ch = out.chunks.last();
        ch.text += l.text;
        ch.lines += l.lines;
        ch.endOffset = l.end;
    }
    return out;
}

bool looksLikeSql(const QString &t)
{
    static const QRE upper(QStringLiteral(
        "\\b(SELECT|INSERT|UPDATE|DELETE|FROM|WHERE|JOIN|VALUES|SET|AND|OR|CASE|WHEN|ORDER BY|GROUP BY)\\b"));
    static const QRE lower(QStringLiteral("^\\s*(select|insert|update|delete|with)\\b"), CI);
    return t.contains(QLatin1Char('?')) || upper.match(t).hasMatch() || lower.match(t).hasMatch();
}

const QSet<QString> &sqlKeywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> w;
        for (const char *k : {"where", "order", "group", "having", "limit", "offset", "union", "except",
                              "intersect", "join", "left", "right", "inner", "outer", "full", "cross",
                              "natural", "on", "using", "window", "returning", "set", "values", "select",
                              "from", "and", "or", "not", "as"})
            w.insert(QString::fromLatin1(k));
        return w;
    }();
    return words;
}

// Words PostgreSQL reserves: a column with such a name is quoted on both engines.
const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> w;
        for (const char *k :
             {"all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "both", "case",
              "cast", "check", "collate", "column", "constraint", "create", "current_catalog", "current_date",
              "current_role", "current_time", "current_timestamp", "current_user", "default", "deferrable",
              "desc", "distinct", "do", "else", "end", "except", "false", "fetch", "for", "foreign", "from",
              "grant", "group", "having", "in", "initially", "intersect", "into", "lateral", "leading",
              "limit", "localtime", "localtimestamp", "not", "null", "offset", "on", "only", "or", "order",
              "placing", "primary", "references", "returning", "select", "session_user", "some",
              "symmetric", "table", "then", "to", "trailing", "true", "union", "unique", "user", "using",
              "variadic", "when", "where", "window", "with"})
            w.insert(QString::fromLatin1(k));
        return w;
    }();
    return words;
}

int lineAt(const QString &code, int offset)
{
    return int(code.left(offset).count(QLatin1Char('\n'))) + 1;
}

// Index of the parenthesis closing the one at OPEN (quoted SQL texts
// skipped), or -1; DEPTH carries an open count across texts.
int closingParen(const QString &t, int from, int &depth)
{
    bool quoted = false;
    for (int k = from; k < t.size(); ++k) {
        const QChar c = t.at(k);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('(')) {
            ++depth;
        } else if (!quoted && c == QLatin1Char(')')) {
            if (--depth == 0)
                return k;
        }
    }
    return -1;
}

// Where the statement holding OFFSET of CODE begins: after the ";" before
// it or the "{" that opens its block (a braced list inside it is passed).
int statementStart(const QString &code, int offset)
{
    int depth = 0;
    for (int k = offset - 1; k >= 0; --k) {
        const QChar c = code.at(k);
        if (c == QLatin1Char('}')) {
            ++depth;
        } else if (c == QLatin1Char('{')) {
            if (depth == 0)
                return k + 1;
            --depth;
        } else if (c == QLatin1Char(';') && depth == 0) {
            return k + 1;
        }
    }
    return 0;
}

// The violations of one file: each rule once a line, in line order.
struct Found {
    QString file;
    QList<Violation> list;
    void add(int line, const QString &rule, const QString &excerpt)
    {
        for (const Violation &v : list)
            if (v.line == line && v.rule == rule)
                return;
        list << Violation{file, line, rule, excerpt.simplified().left(120)};
    }
    QList<Violation> inLineOrder()
    {
        std::stable_sort(list.begin(), list.end(),
                         [](const Violation &a, const Violation &b) { return a.line < b.line; });
        return list;
    }
};

} // namespace

QString Violation::toString() const
{
    return QStringLiteral("%1:%2: %3: %4").arg(file).arg(line).arg(rule, excerpt);
}

QSet<QString> dateColumns(const QString &schemaDir)
{
    QSet<QString> names;
    static const QRE column(QStringLiteral("^\\s*\"?(\\w+)\"?\\s+(DATETIME|SMALLDATETIME|DATE|TIMESTAMP)\\b"),
                            CI | QRE::MultilineOption);
    const QDir dir(schemaDir);
    for (const QString &f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto it = column.globalMatch(text);
        while (it.hasNext())
            names.insert(it.next().captured(1).toLower());
    }
    return names;
}

QList<Violation> check(const QString &file, const QString &source, const QSet<QString> &dates)
{
    Found found{file, {}};
    const Lexed lx = lex(source);
    const auto add = [&found](int line, const QString &rule, const QString &excerpt) {
        found.add(line, rule, excerpt);
    };

    // ---- code: the procedure context only, no database error swallowed
    {
        struct CodeRule {
            const char *name;
            QRE re;
        };
        static const CodeRule rules[] = {
            {"raw SQLite call (use the procedure context)", QRE(QStringLiteral("\\bsqlite3\\w*"))},
            {"raw SQLite helper (use the procedure context)", QRE(QStringLiteral("\\bsq::\\w+"))},
            {"the connection handle (use the procedure context)",
             QRE(QStringLiteral("(\\.|->)\\s*db\\s*\\(\\s*\\)"))},
            {"SQLite header in a procedure",
             QRE(QStringLiteral("#\\s*include\\s*[<\"][^>\"]*(sqlite3\\.h|core/Sqlite\\.h)[>\"]"))},
        };
        for (const CodeRule &r : rules) {
            auto it = r.re.globalMatch(lx.code);
            while (it.hasNext()) {
                const auto m = it.next();
                add(lineAt(lx.code, int(m.capturedStart())), QString::fromLatin1(r.name), m.captured(0));
            }
        }
        // A catch that does not throw again carries on after a failed statement.
        static const QRE catchRe(QStringLiteral("\\bcatch\\s*\\([^)]*\\)\\s*\\{"));
        auto it = catchRe.globalMatch(lx.code);
        while (it.hasNext()) {
            const auto m = it.next();
            int depth = 1;
            int k = int(m.capturedEnd());
            const int bodyStart = k;
            for (; k < lx.code.size() && depth > 0; ++k) {
                if (lx.code.at(k) == QLatin1Char('{'))
                    ++depth;
                else if (lx.code.at(k) == QLatin1Char('}'))
                    --depth;
            }
            static const QRE rethrow(QStringLiteral("\\bthrow\\b|\\bfail\\s*\\("));
            if (!rethrow.match(lx.code.mid(bodyStart, k - bodyStart)).hasMatch())
                add(lineAt(lx.code, int(m.capturedStart())),
                    QStringLiteral("error caught and the procedure carries on"), m.captured(0));
        }
    }

    // A constant handed over as the whole condition of a built WHERE.
    {
        static const QRE constantWhere(QStringLiteral(
            "\\b\\w*(where|filter|condition)\\w*\\s*(<<|\\.isEmpty\\(\\)\\s*\\?)\\s*"
            "(QStringLiteral|QLatin1String|QString)\\s*\\(\\s*\"\\s*[01]\\s*\"\\s*\\)"),
            CI);
        auto it = constantWhere.globalMatch(source);
        while (it.hasNext()) {
            const auto m = it.next();
            add(lineAt(source, int(m.capturedStart())), QStringLiteral("constant as a condition (write 1 = 1)"),
                m.captured(0));
        }
    }

    // ---- SQL texts
    struct TextRule {
        const char *name;
        QRE re;
        bool always; // also in a text that does not look like SQL
    };
    static const TextRule textRules[] = {
        {"ifnull (use coalesce)", QRE(QStringLiteral("\\bifnull\\s*\\("), CI), true},
        {"rowid (use the declared key, INSERT ... RETURNING key)",
         QRE(QStringLiteral("\\b(_rowid_|rowid|last_insert_rowid)\\b"), CI), true},
        {"INSERT OR / REPLACE INTO (use ON CONFLICT)",
         QRE(QStringLiteral("\\bINSERT\\s+OR\\s+\\w+|\\bREPLACE\\s+INTO\\b"), CI), true},
        {"bare LIKE/GLOB (use tsql_like or the prefix helper)",
         QRE(QStringLiteral("\\b(LIKE|GLOB|REGEXP)\\b")), true},
        {"bare LIKE/GLOB (use tsql_like or the prefix helper)",
         QRE(QStringLiteral("\\b(like|glob|regexp)\\b\\s*[(?'%]"), CI), true},
        {"bare LIKE/GLOB (use tsql_like or the prefix helper)",
         QRE(QStringLiteral("\\b(like|glob|regexp)\\b"), CI), false},
        {"SQLite-only function", QRE(QStringLiteral("\\b(julianday|strftime|typeof|unixepoch)\\s*\\("), CI), true},
        {"SQLite-only function", QRE(QStringLiteral("\\b(date|datetime|time|total)\\s*\\("), CI), false},
    };
    static const QRE constantCondition(
        QStringLiteral("\\b(WHERE|AND|OR|ON|HAVING|NOT)\\s+[01]\\b(?!\\s*(=|<|>|!|\\+|-|\\*|/|%|\\|))"), CI);
    // A bound value as a whole condition: PostgreSQL wants a boolean there.
    static const QRE paramCondition(QStringLiteral(
        "\\bCASE\\s+WHEN\\s+(\\?|[01])\\s+THEN\\b|"
        "\\b(WHERE|AND|OR|HAVING)\\s+\\?\\s*($|\\)|\\b(AND|OR|ORDER|GROUP|LIMIT)\\b)"),
        CI);
    static const QRE betweenBefore(QStringLiteral("\\bBETWEEN\\s+\\S+\\s*$"), CI);
    static const QRE quotedName(QStringLiteral("\"([A-Za-z_]\\w*|%\\d)\"|`(\\w+|%\\d)`"));
    static const QRE substrRe(QStringLiteral("\\b(substr|substring)\\s*\\("), CI);
    static const QRE word(QStringLiteral("\\b(\\w+)\\b"));
    static const QRE emptyAfter(QStringLiteral("\\b(\\w+)\\s*(=|<>|!=)\\s*''"));
    static const QRE emptyBefore(QStringLiteral("''\\s*(=|<>|!=)\\s*(?:\\w+\\.)?(\\w+)\\b"));
    static const QRE fromParen(QStringLiteral("\\b(FROM|JOIN)\\s*\\("), CI);
    static const QRE fromParenUpper(QStringLiteral("\\b(FROM|JOIN)\\s*\\("));
    static const QRE subqueryStart(QStringLiteral("^\\s*(SELECT|VALUES|WITH|%\\d)"), CI);
    static const QRE aliasAfter(QStringLiteral("^\\s*(AS\\s+\\w|%\\d|(\\w+))"), CI);

    for (int ci = 0; ci < lx.chunks.size(); ++ci) {
        const Chunk &ch = lx.chunks.at(ci);
        const QString &t = ch.text;
        if (t.isEmpty())
            continue;
        const bool sql = looksLikeSql(t);
        auto lineOf = [&](qsizetype pos) { return ch.lines.value(int(std::min(pos, t.size() - 1)), 0); };

        for (const TextRule &r : textRules) {
            if (!r.always && !sql)
                continue;
            auto it = r.re.globalMatch(t);
            while (it.hasNext()) {
                const auto m = it.next();
                add(lineOf(m.capturedStart()), QString::fromLatin1(r.name), t.mid(m.capturedStart(), 40));
            }
        }

        // Conditions are real booleans: WHERE 1 = 1, never WHERE 1.
        {
            auto it = constantCondition.globalMatch(t);
            while (it.hasNext()) {
                const auto m = it.next();
                const bool upper = m.captured(1) == m.captured(1).toUpper();
                if (!sql && !upper)
                    continue;
                if (m.captured(1).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0
                    && betweenBefore.match(t.left(m.capturedStart())).hasMatch())
                    continue;
                add(lineOf(m.capturedStart()), QStringLiteral("constant as a condition (write 1 = 1)"),
                    m.captured(0));
            }
        }

        if (sql) {
            auto it = paramCondition.globalMatch(t);
            while (it.hasNext()) {
                const auto m = it.next();
                if (m.captured(2).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0
                    && betweenBefore.match(t.left(m.capturedStart())).hasMatch())
                    continue;
                add(lineOf(m.capturedStart()), QStringLiteral("constant as a condition (write ? = 1)"),
                    m.captured(0));
            }
        }

        // Date columns are dates: no substr on them, no comparison with ''.
        {
            auto it = substrRe.globalMatch(t);
            while (it.hasNext()) {
                const auto m = it.next();
                int depth = 1;
                int k = int(m.capturedEnd());
                for (; k < t.size(); ++k) {
                    const QChar c = t.at(k);
                    if (c == QLatin1Char('('))
                        ++depth;
                    else if (c == QLatin1Char(')') && --depth == 0)
                        break;
                    else if (c == QLatin1Char(',') && depth == 1)
                        break;
                }
                const QString arg = t.mid(m.capturedEnd(), k - m.capturedEnd());
                auto words = word.globalMatch(arg);
                while (words.hasNext()) {
                    if (dates.contains(words.next().captured(1).toLower())) {
                        add(lineOf(m.capturedStart()), QStringLiteral("substr on a date column (use datepart or a range)"),
                            t.mid(m.capturedStart(), 40));
                        break;
                    }
                }
            }
            for (const QRE *re : {&emptyAfter, &emptyBefore}) {
                auto e = re->globalMatch(t);
                while (e.hasNext()) {
                    const auto m = e.next();
                    const QString name = (re == &emptyAfter ? m.captured(1) : m.captured(2)).toLower();
                    if (dates.contains(name))
                        add(lineOf(m.capturedStart()), QStringLiteral("date column compared with ''"),
                            m.captured(0));
                }
            }
        }

        // Identifiers are not quoted (except words PostgreSQL reserves).
        if (sql) {
            auto it = quotedName.globalMatch(t);
            while (it.hasNext()) {
                const auto m = it.next();
                const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
                if (!reservedWords().contains(name.toLower()))
                    add(lineOf(m.capturedStart()), QStringLiteral("quoted identifier"), m.captured(0));
            }
        }

        // Every subquery in FROM has an alias.
        {
            auto it = (sql ? fromParen : fromParenUpper).globalMatch(t);
            while (it.hasNext()) {
                const auto m = it.next();
                if (t.left(m.capturedStart()).trimmed().endsWith(QLatin1String("DISTINCT"), Qt::CaseInsensitive))
                    continue;
                const int open = int(m.capturedEnd()) - 1;
                if (!subqueryStart.match(t.mid(open + 1)).hasMatch())
                    continue; // a parenthesised join
                // The closing parenthesis, here or in the texts that follow.
                int depth = 0;
                int at = closingParen(t, open, depth);
                int c = ci;
                const int startLine = lineOf(m.capturedStart());
                while (at < 0 && c + 1 < lx.chunks.size()
                       && lx.chunks.at(c + 1).lines.value(0) - startLine <= kFollowLines) {
                    ++c;
                    at = closingParen(lx.chunks.at(c).text, 0, depth);
                }
                if (at < 0)
                    continue; // built elsewhere: nothing to judge
                QString rest = lx.chunks.at(c).text.mid(at + 1);
                if (rest.trimmed().isEmpty() && c + 1 < lx.chunks.size()
                    && lx.chunks.at(c + 1).lines.value(0) - startLine <= kFollowLines)
                    rest = lx.chunks.at(c + 1).text;
                const auto a = aliasAfter.match(rest);
                const bool aliased = a.hasMatch()
                    && (a.captured(2).isEmpty() || !sqlKeywords().contains(a.captured(2).toLower()));
                if (!aliased)
                    add(startLine, QStringLiteral("subquery in FROM without an alias"),
                        t.mid(m.capturedStart(), 40));
            }
        }
    }
    return found.inLineOrder();
}

// The MONEY columns of the schema files, lower case.
static const QSet<QString> &moneyColumns()
{
    static const QSet<QString> names = [] {
        QSet<QString> n;
        static const QRE column(QStringLiteral("^\\s*\"?(\\w+)\"?\\s+(SMALL)?MONEY\\b"), CI | QRE::MultilineOption);
        const QDir dir(QStringLiteral(ZEVA_SOURCE_DIR "/server/schema"));
        for (const QString &f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            QFile file(dir.filePath(f));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            auto it = column.globalMatch(QString::fromUtf8(file.readAll()));
            while (it.hasNext())
                n.insert(it.next().captured(1).toLower());
        }
        return n;
    }();
    return names;
}

// ---- the house's rules, by their mechanism ------------------------------------
//
// Each rule below looks for what a slip does, not for one spelling of it:
// any conversion to a floating type, any last moment of a day, any date's
// parts taken out of a text, any file named to a writer, any procedure
// named in a refusal's text, any quoted list joined into a call. Where a
// place has a reason to do the thing, the test lists it with the reason.

namespace {

// Matches of RE over SOURCE that start in code (not in a comment or a
// literal); the literals themselves stay readable to the pattern.
template <typename F>
void inCodeWithLiterals(const QString &source, const Lexed &lx, const QRE &re, F &&hit)
{
    auto it = re.globalMatch(source);
    while (it.hasNext()) {
        const auto m = it.next();
        const int at = int(m.capturedStart());
        if (at < lx.code.size() && lx.code.at(at) == source.at(at))
            hit(m);
    }
}

void houseRules(Found &found, const QString &file, const QString &source, const Lexed &lx)
{
    const auto under = [&](const char *folder) { return file.startsWith(QLatin1String(folder)); };
    auto inCode = [&](const QRE &re, const QString &rule) {
        inCodeWithLiterals(source, lx, re, [&](const QRegularExpressionMatch &m) {
            found.add(lineAt(source, int(m.capturedStart())), rule, m.captured(0));
        });
    };

    // Money never passes through a floating type: in a procedure or a
    // window, every conversion to double or float is a breach, whatever it
    // converts (a MONEY column, a box's text, a Currency, a row's value by
    // index). Currency has no toDouble at all. The runtime (Numeric,
    // DateText's day counts) is the one place numbers become doubles.
    if ((under("server/procs/") || under("src/")) && !under("src/platform/runtime/")) {
        static const QRE floating(QStringLiteral(
            "\\bto(Double|Float)\\s*\\(|\\b(value|qvariant_cast|get|static_cast)\\s*<\\s*(double|float|qreal)\\s*>|"
            "\\bstd::sto(d|f|ld)\\s*\\(|\\b(strto(d|f|ld)|atof)\\s*\\(|\\bfromValue\\s*<\\s*(double|float)\\s*>"));
        inCode(floating, QStringLiteral("floating conversion (money never passes through a double: Currency, srv::Money)"));
    }

    // A day's end is the next midnight, and only ReportDays.h (dayAfter,
    // noEnd) writes one: no last moment of a day built any other way.
    if ((under("server/") || under("src/")) && !under("server/core/")
        && file != QLatin1String("server/procs/rules/ReportDays.h")) {
        static const QRE lastMoment(QStringLiteral(
            "\\bendOfDay\\s*\\(|"                                    // QDate::endOfDay
            "(\\bstartOfDay\\s*\\([^()]*\\)|\\bQTime\\s*\\(\\s*0\\s*,\\s*0\\s*(,\\s*0\\s*)*\\)\\s*\\)|\\baddDays\\s*\\([^()]*\\))"
            "\\s*\\.\\s*add(M|N)?Secs\\s*\\(\\s*-|"                 // a step back from a midnight
            "\\badd(M|N)?Secs\\s*\\(\\s*-\\s*1\\s*\\)|"                   // a tick back
            "\\baddSecs\\s*\\(\\s*8639\\d\\b|\\baddMSecs\\s*\\(\\s*8639\\d{4}\\b|" // the day's length less a tick
            "\\b8639\\d(\\d{3})?\\b|"
            "\\bQTime\\s*\\(\\s*23\\s*,\\s*59\\b"));
        const QString rule = QStringLiteral("day's end made by hand (a day ends at the next midnight: ReportDays.h)");
        // (A last moment in a procedure's text is the rule above; a window
        // hands the procedures the period's last day in the text they read.)
        inCode(lastMoment, rule);
    }

    // A date is read by the readers: DateText.h in the program, the
    // argument readers and ReportDays.h in the procedures. A date's parts
    // taken out of a text by position or separator and read as numbers, or
    // a text handed to QVariant to read as a date, is a reader of its own.
    static const QStringList readers = {QStringLiteral("src/platform/runtime/DateText.cpp"),
                                        QStringLiteral("server/procs/store/ProcArgs.cpp"),
                                        QStringLiteral("server/procs/rules/ReportDays.h"),
                                        QStringLiteral("server/procs/rules/ReportDays.cpp")};
    if ((under("src/") || under("server/")) && !under("server/core/") && !readers.contains(file)) {
        const QString rule = QStringLiteral("date read from a text's parts outside the readers (DateText.h, ProcArgs.h)");
        // A part of a text: by index, by capture, by separator or position.
        static const QString part = QStringLiteral(
            "(\\.\\s*(at|value|captured)\\s*\\(\\s*\\w+\\s*\\)|\\[\\s*\\w+\\s*\\]|"
            "\\.\\s*(section|mid|left|right|sliced|first|last)\\s*\\([^;]*?\\))\\s*\\.\\s*to(U)?Int\\s*\\(");
        // Built into a date.
        static const QRE built(QStringLiteral("\\bQDate\\s*(\\w+\\s*)?[({][^;]*?%1").arg(part));
        inCode(built, rule);
        // Read into a year, a month or a day.
        static const QRE named(QStringLiteral("\\b[\\w.]*(year|month|day|yyyy)\\w*\\s*=[^;=]*?%1").arg(part), CI);
        inCode(named, rule);
        // A date's parts found at its separators.
        static const QRE separated(QStringLiteral(
            "\\.\\s*(section|split)\\s*\\(\\s*(QLatin1Char\\s*\\(\\s*|QChar\\s*\\(\\s*|QStringLiteral\\s*\\(\\s*)?u?['\"][/-]['\"]"
            "[^;]*\\.\\s*to(U)?Int\\s*\\("));
        inCode(separated, rule);
        // A text made a variant to be read as a date.
        static const QRE variant(QStringLiteral(
            "\\bQVariant\\s*(\\(|\\{|::fromValue\\s*\\()[^;]*?(\\)|\\})\\s*\\.\\s*to(Date|DateTime)\\s*\\("));
        inCode(variant, rule);
    }

    // A file the program or zevaadmin writes goes through the one writer:
    // no file is named to anything that writes it (a PDF writer, a printer,
    // a copy, a rename, a link, an image's save).
    if (under("src/") || under("tools/zevaadmin/")) {
        const QString rule = QStringLiteral("file named to a writer outside the one writer (srv::FileWriter)");
        static const QRE named(QStringLiteral(
            "\\bQPdfWriter\\s*(\\w+\\s*)?[({]\\s*(?!&|[\\w.>-]*device\\s*\\()[^)}]|"          // a PDF writer on a name
            "\\bsetOutputFileName\\s*\\(\\s*(?!QString\\s*\\(\\s*\\)|\\{\\s*\\}|[\\w.>-]*scratchName\\s*\\()|"
            "\\bQFile\\s*::\\s*(copy|rename|link|resize)\\s*\\(|"
            "(\\.|->)\\s*(rename|link)\\s*\\(\\s*[^)\\s]|"                                // a QFile's, a QDir's
            "(?<![\\w.>])(::)?(rename|renameat2?|link|linkat|symlink|symlinkat|creat|truncate)\\s*\\(|"
            "\\bstd::filesystem::(copy|copy_file|rename|create_(hard|sym)link)\\b|"
            "(\\.|->)\\s*save\\s*\\(\\s*[^)\\s]"));                                           // an image's save
        inCode(named, rule);
    }

    // A refusal's procedure comes from the registry through the context:
    // no text of a procedure names one with its problem after a colon.
    if (under("server/procs/") && !under("server/procs/store/")) {
        static const QRE named(QStringLiteral("\\b\\w+\\.(dbo)?\\.\\w+\\s*:"), CI);
        for (const Chunk &ch : lx.chunks) {
            auto it = named.globalMatch(ch.text);
            while (it.hasNext()) {
                const auto m = it.next();
                found.add(ch.lines.value(int(m.capturedStart()), 0),
                          QStringLiteral("refusal text naming its procedure (fail(ctx, ...) names it from the registry)"),
                          ch.text.mid(m.capturedStart(), 50));
            }
        }
    }

    // A procedure call is written by ProcCall: values quoted into a list
    // and the list joined into a text is a call's argument list built by
    // hand, whatever the name it is joined to (a constant, a variable).
    if (under("src/") && file != QLatin1String("src/platform/runtime/ProcCall.cpp")) {
        static const QRE filled(QStringLiteral(
            "\\b(\\w+)\\s*(<<|\\+=|\\.\\s*(append|push_back|emplace_back|prepend)\\s*\\()[^;]*?\\b(SqlQuote|quoted|Quoted|q)\\s*\\("));
        QSet<QString> lists;
        auto f = filled.globalMatch(lx.code);
        while (f.hasNext())
            lists.insert(f.next().captured(1));
        for (const QString &name : std::as_const(lists)) {
            const QRE join(QStringLiteral("\\b%1\\s*\\.\\s*join\\s*\\(").arg(name));
            auto j = join.globalMatch(lx.code);
            while (j.hasNext()) {
                const auto m = j.next();
                found.add(lineAt(lx.code, int(m.capturedStart())),
                          QStringLiteral("procedure call built by hand (use ProcCall): quoted values joined"),
                          m.captured(0));
            }
        }
    }
}

} // namespace

QList<Violation> checkMechanics(const QString &file, const QString &source)
{
    Found found{file, {}};
    const Lexed lx = lex(source);
    const auto add = [&found](int line, const QString &rule, const QString &excerpt) {
        found.add(line, rule, excerpt);
    };
    auto inCode = [&](const QRE &re, const QString &rule) {
        auto it = re.globalMatch(lx.code);
        while (it.hasNext()) {
            const auto m = it.next();
            add(lineAt(lx.code, int(m.capturedStart())), rule, m.captured(0));
        }
    };
    // Over the whole text, comments and literals included.
    auto inSource = [&](const QRE &re, const QString &rule) {
        auto it = re.globalMatch(source);
        while (it.hasNext()) {
            const auto m = it.next();
            add(lineAt(source, int(m.capturedStart())), rule, m.captured(0));
        }
    };
    auto inTexts = [&](const QRE &re, const QString &rule) {
        for (const Chunk &ch : lx.chunks) {
            auto it = re.globalMatch(ch.text);
            while (it.hasNext()) {
                const auto m = it.next();
                add(ch.lines.value(int(m.capturedStart()), 0), rule, ch.text.mid(m.capturedStart(), 40));
            }
        }
    };
    const auto under = [&](const char *folder) { return file.startsWith(QLatin1String(folder)); };

    // A day is every instant before the next midnight: a procedure bounds it
    // with ReportDays.h, never with a last moment or a midnight of its own.
    if (under("server/procs/") && !file.endsWith(QLatin1String("/ReportDays.h"))) {
        static const QRE bound(QStringLiteral("\\b(23:59:59|00:00:00)\\b"));
        inTexts(bound, QStringLiteral("hand-made day bound (use ReportDays.h)"));
        // The same last moment built as a time of day.
        static const QRE lastMoment(QStringLiteral("\\bQTime\\s*\\(\\s*23\\s*,\\s*59\\b"));
        inCode(lastMoment, QStringLiteral("hand-made day bound (use ReportDays.h)"));
    }

    // A window's writes stand or fall together through the save helper.
    // (The demo builder writes through the server's session alone.)
    if (under("src/") && !under("src/platform/") && !under("src/demo/")) {
        static const QRE call(QStringLiteral(
            "(\\.|->)\\s*(transaction|(begin|commit|rollback)Trans(action)?)\\s*\\("));
        // The server's session reached through the connection.
        static const QRE session(QStringLiteral("\\bsession\\s*\\(\\s*\\)\\s*(\\.|->)\\s*(commit|rollback)\\s*\\("));
        static const QRE sql(QStringLiteral("\\b(BEGIN|COMMIT|ROLLBACK)\\s+TRAN"), CI);
        const QString rule = QStringLiteral("transaction outside the save helper (forms::SaveInTransaction)");
        inCode(call, rule);
        inCode(session, rule);
        inTexts(sql, rule);
    }

    // Dates are read by the readers: DateText.h in the program, the argument
    // readers and ReportDays.h in the procedures.
    static const QStringList readers = {QStringLiteral("src/platform/runtime/DateText.cpp"),
                                        QStringLiteral("server/procs/store/ProcArgs.cpp"),
                                        QStringLiteral("server/procs/rules/ReportDays.h"),
                                        QStringLiteral("server/procs/rules/ReportDays.cpp")};
    if ((under("src/") || under("server/")) && !readers.contains(file)) {
        static const QRE parse(QStringLiteral("\\bQ(Date|DateTime|Time)\\s*::\\s*fromString\\s*\\("));
        // A locale's reading of a text (QLocale::toDate), not a value's own
        // date (QVariant::toDate takes nothing).
        static const QRE locale(QStringLiteral("\\bto(Date|DateTime|Time)\\s*\\(\\s*[^)\\s]"));
        const QString rule = QStringLiteral("date parsed outside the readers (DateText.h, ProcArgs.h, ReportDays.h)");
        inCode(parse, rule);
        inCode(locale, rule);
        // The digits at fixed places of a text, read as numbers: a date (or
        // its year and month) read by hand.
        static const QRE byHand(QStringLiteral(
            "\\.\\s*(left|mid|right)\\s*\\(\\s*\\d+\\s*(,\\s*\\d+\\s*)?\\)\\s*\\.\\s*toInt\\s*\\("));
        inCode(byHand, QStringLiteral("date read by hand outside the readers (DateText.h, ProcArgs.h, ReportDays.h)"));
    }

    // One splitter of scripts at their GO lines: a line compared with "GO",
    // or a pattern splitting at it (a surname or a button's "Go" is none).
    if (file != QLatin1String("server/ScriptBatches.h")) {
        static const QRE compared(QStringLiteral(
            "(==|!=|compare\\s*\\()\\s*(QLatin1String|QStringLiteral|QString|u)?\\s*\\(?\\s*\"GO\"|"
            "\"GO\"\\s*\\)?\\s*(==|!=)"),
            CI);
        static const QRE pattern(QStringLiteral("\\\\\\\\s\\*GO\\\\\\\\s"), CI);
        for (const QRE *re : {&compared, &pattern}) {
            auto it = re->globalMatch(source);
            while (it.hasNext()) {
                const auto m = it.next();
                add(lineAt(source, int(m.capturedStart())), QStringLiteral("GO-batch splitter outside server/ScriptBatches.h"),
                    m.captured(0));
            }
        }
    }

    // A procedure call is written by ProcCall: a text that opens with a
    // procedure's name, joined in the same statement to values quoted by
    // SqlQuote or a quoting helper (q, quoted, Quoted, or a function of the
    // file that calls SqlQuote), to a list (join), to any value that is no
    // text of its own (a variable, a function's result) or filled by arg(),
    // is a call built by hand; so is a list of quoted values joined into
    // one text (the name then comes from a variable).
    if (under("src/") && file != QLatin1String("src/platform/runtime/ProcCall.cpp")) {
        // A name, or a place marker for one followed by a quoted value.
        static const QRE callText(QStringLiteral("^\\s*(exec\\s+)?(\\w+\\.\\.\\w+\\s*('|%\\d|$)|%1\\s+'%\\d)"), CI);
        static const QRE helper(QStringLiteral(
            "\\b(\\w+)\\s*(?:=\\s*\\[[^\\]]*\\]\\s*)?\\(\\s*(?:const\\s+QString\\s*&|int)\\s*\\w*\\s*\\)\\s*"
            "(?:->\\s*QString\\s*)?\\{[^{}]*\\bSqlQuote\\s*\\("));
        QStringList quoters = {QStringLiteral("SqlQuote"), QStringLiteral("quoted"), QStringLiteral("Quoted"),
                               QStringLiteral("q")};
        auto h = helper.globalMatch(source);
        while (h.hasNext())
            quoters << h.next().captured(1);
        const QRE splice(QStringLiteral("\\b(%1)\\s*\\(").arg(quoters.join(QLatin1Char('|'))));
        // What the name is joined to: "+ ..." up to the end of the operand
        // the text stands in, or ".arg(...)". Literals are blanks in the
        // code: "+ QStringLiteral(...)" or "+ u'x'" adds a text, "+ name"
        // or "+ f(...)" a value.
        static const QRE value(QStringLiteral(
            "\\.\\s*join\\s*\\(|\\+\\s*(?!(QStringLiteral|QLatin1String|QLatin1Char|QChar|QString|u)\\b)[A-Za-z_]"));
        static const QRE wrapped(QStringLiteral("\\b(QStringLiteral|QLatin1String|QString)\\s*\\(\\s*$"));
        const QString rule = QStringLiteral("procedure call built by hand (use ProcCall)");
        // A name that arrives from elsewhere (a parameter, a variable)
        // joined to " '", the text that opens the values, when a value
        // separator ("','", "', '") follows in the same statement.
        static const QRE valuesOpen(QStringLiteral("^\\s+'$"));
        static const QRE joinedBefore(
            QStringLiteral("\\+\\s*((QStringLiteral|QLatin1String|QString)\\s*\\(\\s*)?$"));
        static const QRE separator(QStringLiteral("^'\\s*,\\s*'$"));
        auto namedElsewhere = [&](qsizetype i, int end) {
            const Chunk &ch = lx.chunks.at(i);
            if (!valuesOpen.match(ch.text).hasMatch() || !joinedBefore.match(lx.code.left(ch.beginOffset)).hasMatch())
                return false;
            for (qsizetype n = i + 1; n < lx.chunks.size() && (end < 0 || lx.chunks.at(n).beginOffset < end); ++n)
                if (separator.match(lx.chunks.at(n).text).hasMatch())
                    return true;
            return false;
        };
        for (qsizetype i = 0; i < lx.chunks.size(); ++i) {
            const Chunk &ch = lx.chunks.at(i);
            const int end = int(lx.code.indexOf(QLatin1Char(';'), ch.endOffset));
            if (!callText.match(ch.text).hasMatch() && !namedElsewhere(i, end))
                continue;
            const int from = ch.endOffset;
            const QString rest = lx.code.mid(from, (end < 0 ? int(lx.code.size()) : end) - from);
            bool byHand = splice.match(rest).hasMatch();
            int k = 0;
            auto blanks = [&] {
                while (k < rest.size() && rest.at(k).isSpace())
                    ++k;
            };
            blanks();
            if (k < rest.size() && rest.at(k) == QLatin1Char(')')
                && wrapped.match(lx.code.left(ch.beginOffset)).hasMatch()) {
                ++k;
                blanks();
            }
            // A name built for ProcCall ("Billing..sp_X_" + kind) is its own.
            static const QRE procCallName(QStringLiteral(
                "\\bProcCall\\s*(\\w+\\s*)?\\(\\s*((QStringLiteral|QLatin1String|QString)\\s*\\(\\s*)?$"));
            if (procCallName.match(lx.code.left(ch.beginOffset)).hasMatch()) {
                // the name of a typed call
            } else if (rest.mid(k, 4) == QLatin1String(".arg")) {
                byHand = true;
            } else if (k < rest.size() && rest.at(k) == QLatin1Char('+')) {
                int depth = 0, e = k;
                for (; e < rest.size(); ++e) {
                    const QChar c = rest.at(e);
                    if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
                        ++depth;
                    else if ((c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) && --depth < 0)
                        break;
                    else if (c == QLatin1Char(',') && depth == 0)
                        break;
                }
                byHand |= value.match(rest.mid(k, e - k)).hasMatch();
            }
            if (byHand)
                add(ch.lines.value(0, 0), rule, ch.text.left(40));
        }
        // Quoted values joined into one text.
        static const QRE join(QStringLiteral("\\.\\s*join\\s*\\("));
        auto j = join.globalMatch(lx.code);
        while (j.hasNext()) {
            const auto m = j.next();
            const int start = statementStart(lx.code, int(m.capturedStart()));
            if (splice.match(lx.code.mid(start, m.capturedStart() - start)).hasMatch())
                add(lineAt(lx.code, int(m.capturedStart())), rule,
                    lx.code.mid(start, m.capturedEnd() - start).simplified().right(60));
        }
    }

    // The in-patient test of a visit number is the procedures' own, which
    // the windows ask through db::isInPatientNumber: a visit number put to
    // the old runtime's numeric test is a second spelling of it.
    if (under("src/")) {
        static const QRE numericVisit(
            QStringLiteral("\\bIsNumeric\\s*\\(\\s*(\\w+(\\.|->))*\\w*(idnum|admission)\\w*\\s*"
                           "(\\.\\s*trimmed\\s*\\(\\s*\\)\\s*)?\\)"),
            CI);
        inCode(numericVisit, QStringLiteral("in-patient test by hand (db::isInPatientNumber)"));
    }

    // One CSV quoter: a text tested for a comma and a quote together is one.
    if (file != QLatin1String("server/CsvText.h")) {
        static const QRE quoter(QStringLiteral(
            "contains\\s*\\(\\s*(QLatin1Char\\s*\\(\\s*)?u?','\\s*\\)?\\s*\\)\\s*\\|\\|\\s*[\\w.>-]*"
            "contains\\s*\\(\\s*(QLatin1Char\\s*\\(\\s*)?u?'\"'"));
        inSource(quoter, QStringLiteral("CSV quoter outside server/CsvText.h"));
    }

    // Money is srv::Money (Currency above the server, the report engine's
    // numbers): no second count of ten-thousandths, and a MONEY column is
    // never read through a double.
    if (file != QLatin1String("server/core/Money.h")) {
        static const QRE scale(QStringLiteral("\\b\\w*(Scale|SCALE)\\w*\\s*=\\s*10000\\b"));
        inCode(scale, QStringLiteral("second money scale (srv::Money, server/core/Money.h)"));
    }
    if (under("src/") || under("server/")) {
        static const QRE read(QStringLiteral(
            "\\bvalue\\s*\\(\\s*(?:QStringLiteral|QLatin1String)?\\s*\\(?\\s*\"(\\w+)\"\\s*\\)?\\s*\\)\\s*\\.\\s*toDouble\\s*\\("));
        auto it = read.globalMatch(source);
        while (it.hasNext()) {
            const auto m = it.next();
            if (moneyColumns().contains(m.captured(1).toLower()))
                add(lineAt(source, int(m.capturedStart())), QStringLiteral("money column read as a double (Currency::fromVariant)"),
                    m.captured(0));
        }
    }

    // One rule sets an item's text in its box for the screen, paper and the
    // PDF file: its shrinking and alignment are TextFit.h's.
    if (file != QLatin1String("src/platform/report/TextFit.h")) {
        static const QRE fit(QStringLiteral(
            "std::max\\s*\\(\\s*0\\.7\\s*,|Align::Right\\s*\\?\\s*Qt::AlignRight"));
        inCode(fit, QStringLiteral("fit, clip, align rule outside src/platform/report/TextFit.h"));
    }

    // A refusal states its procedure once, through its context: a fail()
    // handed anything but the context, a reader handed a name in a literal,
    // or a refusal helper of the file's own that joins a name to ": ",
    // names it by hand. The ledger store
    // (server/procs/store) is where the readers and look-ups that refuse in
    // the name they are handed live.
    if (under("server/procs/") && !under("server/procs/store/")) {
        const QString rule = QStringLiteral("procedure named by hand in a refusal (fail(ctx, ...))");
        static const QRE byHand(QStringLiteral("\\bfail\\s*\\(\\s*(?!ctx\\s*,|const\\b)[^;]{0,30}"));
        auto it = byHand.globalMatch(lx.code);
        while (it.hasNext()) {
            const auto m = it.next();
            add(lineAt(lx.code, int(m.capturedStart())), rule, m.captured(0).simplified());
        }
        // A reader or look-up of the store handed the name in a literal.
        static const QRE reader(QStringLiteral(
            "\\b(?:date|money|flag|requiredDay|requireWholeCents|patientType|(?:userArg|requireUser|requireVisit)"
            "\\s*\\(\\s*ctx\\s*,)\\s*\\(?\\s*QStringLiteral\\s*\\(\\s*\"\\w+\\.\\."));
        inSource(reader, rule);
        // The name kept in a local variable for the readers and refusals.
        static const QRE kept(QStringLiteral(
            "\\bconst\\s+QString\\s+\\w+\\s*=\\s*QStringLiteral\\s*\\(\\s*\"\\w+\\.\\.\\w+\"\\s*\\)\\s*;"));
        inSource(kept, rule);
        static const QRE joined(QStringLiteral(
            "\\bSqlError\\s*\\(\\s*[\\w.()]+\\s*\\+\\s*(QStringLiteral\\s*\\(\\s*|QLatin1String\\s*\\(\\s*)?\":\\s"));
        inSource(joined, rule);
    }

    // A file the program or zevaadmin writes goes through the one writer
    // (srv::FileWriter): nothing there opens a file for writing by its
    // name. The report engine hands libxlsxwriter the writer's scratch file.
    if (under("src/") || under("tools/zevaadmin/")) {
        static const QRE open(QStringLiteral(
            "\\bQSaveFile\\b|\\b(QIODevice|QFile)::(WriteOnly|ReadWrite|Append|Truncate)\\b|\\bO_(WRONLY|RDWR|CREAT|TRUNC)\\b|"
            "\\bfopen\\s*\\(|\\bofstream\\b"));
        const QString rule = QStringLiteral("file opened for writing by its name (srv::FileWriter)");
        inCode(open, rule);
        if (file != QLatin1String("src/platform/report/Export.cpp")) {
            static const QRE workbook(QStringLiteral("\\bworkbook_new\\s*\\("));
            inCode(workbook, rule);
        }
    }

    houseRules(found, file, source, lx);
    return found.inLineOrder();
}

// ---- writes of ledger lines -------------------------------------------------

namespace {

const QRE &lineTableName()
{
    static const QRE re(QStringLiteral("\\bBilling(?:__|\\.\\.|\\.dbo\\.)tbbill(?:dailybill|opdailyout)(?:Old)?\\b"), CI);
    return re;
}

// The expressions of the .arg(...) chain that follows a text at OFFSET.
QStringList argChain(const QString &source, const QString &code, int offset)
{
    QStringList args;
    int i = offset;
    auto skipBlank = [&] {
        while (i < code.size() && (code.at(i).isSpace() || code.at(i) == QLatin1Char(')')))
            ++i;
    };
    skipBlank();
    while (code.mid(i, 5) == QLatin1String(".arg(")) {
        i += 5;
        int depth = 1, start = i;
        for (; i < code.size() && depth > 0; ++i) {
            const QChar c = code.at(i);
            if (c == QLatin1Char('(') || c == QLatin1Char('{'))
                ++depth;
            else if (c == QLatin1Char(')') || c == QLatin1Char('}'))
                --depth;
            if (depth == 0 || (depth == 1 && c == QLatin1Char(','))) {
                args << source.mid(start, i - start).trimmed();
                start = i + 1;
            }
        }
        while (i < code.size() && code.at(i).isSpace())
            ++i;
    }
    return args;
}

// True when the expression names a ledger line table: it holds the name or
// calls lineTable, or its last identifier is bound in the file to one.
bool namesLineTable(const QString &source, const QString &expression)
{
    if (lineTableName().match(expression).hasMatch() || expression.contains(QLatin1String("lineTable(")))
        return true;
    static const QRE lastIdent(QStringLiteral("(\\w+)\\W*$"));
    const QString name = lastIdent.match(expression).captured(1);
    if (name.isEmpty())
        return false;
    const QString table = QStringLiteral("(?:lineTable\\(|Billing__tbbill(?:dailybill|opdailyout))");
    // "name = ... lineTable(...)" in one statement, or "name : { ...names }" (a range over the tables).
    const QRE bound(QStringLiteral("\\b%1\\b\\s*(?:=[^;]*?|:\\s*\\{[^}]*?)%2").arg(name, table), CI);
    if (bound.match(source).hasMatch())
        return true;
    // A member of a table of structures written with the names.
    static const QRE initialized(QStringLiteral("\\[\\s*\\]\\s*=\\s*\\{[^;]*Billing__tbbill(?:dailybill|opdailyout)"), CI);
    return expression.contains(QLatin1Char('.')) && initialized.match(source).hasMatch();
}

QString enclosingFunction(const QString &code, int offset)
{
    static const QRE head(QStringLiteral("^[A-Za-z_][\\w:<>,*& ]*?\\b(\\w+)\\s*\\([^;{}]*$"), QRE::MultilineOption);
    QString name;
    auto it = head.globalMatch(code.left(offset));
    while (it.hasNext()) {
        const auto m = it.next();
        static const QSet<QString> notFunctions{QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                                QStringLiteral("switch"), QStringLiteral("return")};
        if (!notFunctions.contains(m.captured(1)))
            name = m.captured(1);
    }
    return name;
}

} // namespace

QList<LineWrite> lineWrites(const QString &file, const QString &source)
{
    QList<LineWrite> out;
    const Lexed lx = lex(source);
    static const QRE insert(QStringLiteral("\\bINSERT\\s+INTO\\s+([\\w.%]+)"), CI);
    static const QRE update(QStringLiteral("\\bUPDATE\\s+([\\w.%]+)\\s+SET\\b(.*?)(?:\\bWHERE\\b|\\bFROM\\b|$)"),
                            CI | QRE::DotMatchesEverythingOption);
    static const QRE amountColumn(QStringLiteral("(?:^|,)\\s*(?:Amount|Quantity|NetAmount|DrCr|LGRP|IDNum)\\s*="), CI);
    static const QRE placeholder(QStringLiteral("%(\\d)"));
    for (const Chunk &ch : lx.chunks) {
        auto report = [&](const QRegularExpressionMatch &m, const QString &target) {
            bool line = lineTableName().match(target).hasMatch();
            const auto p = placeholder.match(target);
            if (!line && p.hasMatch()) {
                const QStringList args = argChain(source, lx.code, ch.endOffset);
                const int n = p.captured(1).toInt();
                line = n >= 1 && n <= args.size() && namesLineTable(source, args.at(n - 1));
            }
            if (line)
                out << LineWrite{file, ch.lines.value(int(m.capturedStart())), enclosingFunction(lx.code, ch.beginOffset),
                                 ch.text.mid(int(m.capturedStart())).simplified().left(100)};
        };
        auto ins = insert.globalMatch(ch.text);
        while (ins.hasNext()) {
            const auto m = ins.next();
            report(m, m.captured(1));
        }
        auto upd = update.globalMatch(ch.text);
        while (upd.hasNext()) {
            const auto m = upd.next();
            if (amountColumn.match(m.captured(2).simplified()).hasMatch())
                report(m, m.captured(1));
        }
    }
    return out;
}

QString LineWrite::toString() const
{
    return QStringLiteral("%1:%2: in %3: %4").arg(file).arg(line).arg(function, excerpt);
}

} // namespace sqlrules
