/*
 * Turns the text of one T-SQL command into SQL for SQLite or PostgreSQL in which values stand as
 * '?', with a list of slots that tells which literal fills which mark. tokenize cuts the text into
 * tokens and numbers the literals, and Parser walks the tokens by recursive descent, looks up
 * tables, procedures and functions as it meets them and writes the SQL while it reads. shapeKey
 * and scanShape give a key with marks in place of literals, and ShapeMemo reads the literals
 * straight from a text that repeats a known one. literalValue makes a value from a literal and the
 * conversion noted in its slot. These readers must agree on where tokens end and how literals are
 * numbered, or values would land in the wrong slots.
 */
#include "server/core/Translator.h"

#include "server/core/Money.h"

#include "server/Server.h"
#include "server/core/Registry.h"
#include "server/core/TsqlValues.h"

#include <QSet>
#include <cmath>
#include <array>
#include <cstring>
#include <string_view>

namespace srv {

// ---- tokens --------------------------------------------------------------

std::vector<Token> tokenize(const QString &s)
{
    // One pass over the text: the first character picks the branch, and the branch leaves i just
    // past what it read. The reserve is a guess of one token per four characters; a denser text
    // merely makes the vector grow.
    std::vector<Token> out;
    out.reserve(size_t(s.size() / 4) + 4);
    // Texts and numbers share one count, in the order they are written: in "WHERE a = 5 AND b =
    // 'x'" the 5 is literal 0 and 'x' is literal 1. Parameter slots refer to a literal by this
    // number, so scanShape and ShapeMemo::read have to count the same way.
    int literals = 0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto add = [&](Token::Kind k, QString text) {
        Token t;
        t.kind = k;
        t.text = std::move(text);
        if (k == Token::String || k == Token::Number)
            t.literal = literals++;
        out.push_back(std::move(t));
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The newline itself is left where it is; the next turn of the loop skips it as a
            // space.
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                throw SqlError(QStringLiteral("Missing end comment mark '*/'."));
            i = end + 2;
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'')) {
            // Steps over the N of N'...' and then over the opening quote. This branch has to come
            // before the one for names, because N is a letter too and would be read as a name
            // there.
            if (c != u'\'')
                ++i;
            ++i;
            // Most values hold no doubled quote: taken in one piece.
            const qsizetype close = s.indexOf(u'\'', i);
            // A quote followed by another quote stands for one quote inside the text, so it does
            // not end it. For 'O''Brien' the first quote found is the first of the pair, and the
            // loop below builds O'Brien from the start; for '' the quote found is the closing one
            // and the text is empty.
            if (close >= 0 && !(close + 1 < n && s[close + 1] == u'\'')) {
                add(Token::String, s.mid(i, close - i));
                i = close + 1;
                continue;
            }
            QString value;
            for (;;) {
                if (i >= n)
                    throw SqlError(QStringLiteral("Unclosed quotation mark after the character "
                                                  "string '%1'.")
                                       .arg(shownValue(value)));
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            add(Token::String, value);
        } else if (c == u'[') {
            const qsizetype end = s.indexOf(u']', i + 1);
            if (end < 0)
                throw SqlError(QStringLiteral("Unclosed bracket in a name."));
            // The name is kept without its brackets and marked as quoted. The parser tests
            // keywords on plain names alone, so [order] is a name while order starts a clause.
            add(Token::QuotedIdent, s.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            if (end < 0)
                throw SqlError(QStringLiteral("Unclosed quotation mark in a name."));
            add(Token::QuotedIdent, s.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            const qsizetype start = i;
            while (i < n && (s[i].isDigit() || s[i] == u'.'))
                ++i;
            // The 'e' belongs to the number only when a digit or a sign follows it. "2e-3" is one
            // token, while "5else" gives the number 5 and then the word else. A sign in front of
            // the number is not taken here: it stays an operator for the parser to join.
            if (i < n && (s[i] == u'e' || s[i] == u'E')
                && (i + 1 < n && (s[i + 1].isDigit() || s[i + 1] == u'-' || s[i + 1] == u'+'))) {
                i += 2;
                while (i < n && s[i].isDigit())
                    ++i;
            }
            add(Token::Number, s.mid(start, i - start));
        } else if (c.isLetter() || c == u'_' || c == u'@' || c == u'#') {
            const qsizetype start = i;
            ++i;
            // A '$' may stand inside a name but cannot start one, as the test that leads into this
            // branch does not list it. The classes in asciiClasses repeat the same rule.
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'@'
                             || s[i] == u'#' || s[i] == u'$'))
                ++i;
            add(Token::Ident, s.mid(start, i - start));
        } else {
            QString op;
            if (i + 1 < n) {
                // The operators of two characters are !=, <=, >=, <>, !< and !>. A lone '!' is not
                // in the list of single operators below, so it is refused as a syntax error.
                const char16_t a = c.unicode(), b = s[i + 1].unicode();
                const bool two = (b == u'=' && (a == u'!' || a == u'<' || a == u'>'))
                    || (a == u'<' && b == u'>') || (a == u'!' && (b == u'<' || b == u'>'));
                if (two)
                    op = s.mid(i, 2);
            }
            if (op.isEmpty() && !QStringLiteral("(),.;*+-/%=<>~&|^").contains(c))
                throw SqlError(QStringLiteral("Incorrect syntax near '%1'.").arg(c));
            if (op.isEmpty()) {
                // One shared text per operator character: no allocation per token.
                static const std::array<QString, 128> single = [] {
                    std::array<QString, 128> texts;
                    for (char ch : std::string_view("(),.;*+-/%=<>~&|^"))
                        texts[size_t(ch)] = QString(QChar::fromLatin1(ch));
                    return texts;
                }();
                // The index stays under 128: a character that is not one of the listed ASCII
                // operators was refused just above.
                op = single[c.unicode()];
            }
            add(Token::Op, op);
            i += op.size();
        }
    }
    // The list ends with an End token. The parser relies on it: it looks at the current token
    // without a bounds check and stops when it sees End.
    out.push_back(Token{});
    return out;
}

// Two commands that differ only in the values of their literals get the same key: "a = 5" and "a =
// 17" both end in the number mark. Names keep their spelling and case, and a quoted name has a
// mark of its own, since [order] and order are parsed differently. scanShape writes this key too,
// straight from the text; a change to the marks here must be made there as well.
QString shapeKey(const std::vector<Token> &tokens)
{
    // Sized once and written in place: this runs for every command.
    qsizetype size = 0;
    // Two units a token: a literal takes its two marks, a name or an operator takes a leading mark
    // and the closing one around its text.
    for (const Token &t : tokens)
        size += 2 + (t.literal >= 0 ? 0 : t.text.size());
    QString key(size, Qt::Uninitialized);
    QChar *out = key.data();
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Token::String: *out++ = u'\x01'; *out++ = u's'; continue;
        case Token::Number: *out++ = u'\x01'; *out++ = u'n'; continue;
        case Token::QuotedIdent: *out++ = u'\x02'; break;
        case Token::Ident: *out++ = u'\x03'; break;
        case Token::Op: *out++ = u'\x04'; break;
        case Token::End: continue;
        }
        const qsizetype n = t.text.size();
        std::copy_n(t.text.constData(), n, out);
        out += n;
        *out++ = u'\x05'; // ends the name: "a b" and "ab" differ
    }
    // The End token was counted with two units but writes none, so the key is cut to what was
    // really written.
    key.truncate(out - key.constData());
    return key;
}

namespace {

// tokenize's classes of the ASCII characters (scanShape leaves the rest to it).
enum : unsigned char { Space = 1, NameStart = 2, NamePart = 4, Digit = 8, Operator = 16 };
// The bits add up: a letter may both start and continue a name, while a digit can only continue
// one and also has the Digit bit. The table has to agree with the tests tokenize makes on QChar,
// or scanShape would build a different key for the same text.
constexpr std::array<unsigned char, 128> asciiClasses()
{
    std::array<unsigned char, 128> c{};
    for (char ch : std::string_view(" \t\n\v\f\r"))
        c[size_t(ch)] |= Space;
    for (int ch = 0; ch < 128; ++ch) {
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        const bool digit = ch >= '0' && ch <= '9';
        if (letter || ch == '_' || ch == '@' || ch == '#')
            c[size_t(ch)] |= NameStart;
        if (letter || digit || ch == '_' || ch == '@' || ch == '#' || ch == '$')
            c[size_t(ch)] |= NamePart;
        if (digit)
            c[size_t(ch)] |= Digit;
    }
    for (char ch : std::string_view("(),.;*+-/%=<>~&|^"))
        c[size_t(ch)] |= Operator;
    return c;
}
// Worked out at compile time, so the scan reads a ready table.
constexpr std::array<unsigned char, 128> kAscii = asciiClasses();

// The class of the character at I of P (N long): 0 past the end, Wide beyond ASCII.
constexpr unsigned Wide = 256;
// Past the end the answer is 0, which holds no class bit, so a loop such as "while the class is a
// digit" stops at the end of the text by itself. Wide is 256, above the bits an unsigned char can
// hold, so it cannot be mistaken for one of the classes.
inline unsigned classAt(const char16_t *p, qsizetype n, qsizetype i)
{
    return i >= n ? 0u : p[i] >= 0x80 ? Wide : kAscii[p[i]];
}

// VALUE = the N characters at FROM, written over VALUE's own memory when
// no one else holds it (the last command's literal): no allocation.
void assignText(QString &value, const char16_t *from, qsizetype n)
{
    // A text that someone else still shares, or one with too little room, is replaced instead of
    // written over, so the other holder keeps what it has.
    if (value.isDetached() && value.capacity() >= n) {
        value.resize(n);
        std::copy_n(from, n, reinterpret_cast<char16_t *>(value.data()));
    } else {
        value = QString(reinterpret_cast<const QChar *>(from), n);
    }
}

// The quoted text whose opening quote (or N before it) is at I, as tokenize
// reads it; I moves past the closing quote. False when it is left open.
bool readString(const QString &s, qsizetype &i, QString &value)
{
    // VALUE may be left half written when the answer is false. A caller then drops the whole
    // reading, as scanShape and ShapeMemo::read do by answering false themselves.
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    const qsizetype n = s.size();
    // One character for a plain opening quote, two for N and its quote. From here on i is the
    // start of the text not yet taken.
    i += p[i] == u'\'' ? 1 : 2;
    // Most values are short and hold no doubled quote: found by a plain loop
    // and made in one piece.
    qsizetype close = i;
    while (close < n && p[close] != u'\'')
        ++close;
    if (close >= n)
        return false;
    if (close + 1 >= n || p[close + 1] != u'\'') {
        assignText(value, p + i, close - i);
        i = close + 1;
        return true;
    }
    // Pieces are joined around the doubled quotes. For 'a''b' the first quote found is at 2 and
    // another follows: "a'" is added and i moves to 4. The next quote is at 5 with none after it,
    // so "b" is added and the value is a'b.
    value.clear();
    for (;;) {
        // indexOf gives -1 when no quote is left: the text was never closed.
        if (close < 0)
            return false;
        if (close + 1 >= n || p[close + 1] != u'\'') {
            value += QStringView(p + i, close - i);
            i = close + 1;
            return true;
        }
        value += QStringView(p + i, close + 1 - i); // one of the two quotes
        i = close + 2;
        close = s.indexOf(u'\'', i);
    }
}

// Moves I past the number starting there, as tokenize reads it; false where
// a character beyond ASCII might change that reading (left to tokenize).
bool readNumber(const char16_t *p, qsizetype n, qsizetype &i)
{
    if (classAt(p, n, i + 1) == Wide)
        return false; // tokenize may read a digit of another script
    // Digits and points are taken alike, as in tokenize. classAt gives 0 at the end, so that half
    // of the test needs no bound of its own.
    while (classAt(p, n, i) & Digit || (i < n && p[i] == u'.'))
        ++i;
    // Two characters are looked at: the one that ended the number, which QChar may take for a
    // digit of another script, and the one after it, which may be such a digit behind an 'e'.
    // ShapeMemo::read compares two characters past a literal because of this look ahead.
    if (classAt(p, n, i) == Wide || classAt(p, n, i + 1) == Wide)
        return false;
    const char16_t sign = i + 1 < n ? p[i + 1] : 0;
    // The same exponent rule as in tokenize: an 'e' counts when a digit or a sign follows it.
    if (i < n && (p[i] == u'e' || p[i] == u'E') && ((classAt(p, n, i + 1) & Digit) || sign == u'-' || sign == u'+')) {
        i += 2;
        while (classAt(p, n, i) & Digit)
            ++i;
        // The exponent's digits were ended by a character that QChar may still count as a digit.
        if (classAt(p, n, i) == Wide)
            return false;
    }
    return true;
}

} // namespace

// Does in one pass what tokenize and shapeKey do in two, without making a token for names and
// operators. It gives up with false on a character beyond ASCII outside quotes, brackets and
// comments, on something left open and on an unknown operator; tokenize then decides or words the
// error. After false, KEY and LITERALS hold parts of a reading and must not be used.
bool scanShape(const QString &s, QString &key, std::vector<Token> &literals, std::vector<LiteralSpan> *spans)
{
    literals.clear();
    literals.reserve(8);
    if (spans)
        spans->clear();
    const qsizetype n = s.size();
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    // A word of one character costs three in the key: room for the worst.
    key = QString(3 * n + 1, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(key.data());
    auto cls = [&](qsizetype i) { return classAt(p, n, i); };
    // The mark goes into the key, the text into LITERALS. The span covers the literal as it is
    // written, with its quotes and a leading N, because ShapeMemo compares raw text; the token's
    // text has the quotes taken off and doubled ones joined.
    auto literal = [&](Token::Kind kind, QString text, qsizetype from, qsizetype to) {
        *out++ = u'\x01';
        *out++ = kind == Token::String ? u's' : u'n';
        Token t;
        t.kind = kind;
        t.text = std::move(text);
        t.literal = int(literals.size());
        literals.push_back(std::move(t));
        if (spans)
            spans->push_back(LiteralSpan{from, to});
    };
    auto copy = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            *out++ = p[k];
    };
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = p[i];
        const unsigned here = cls(i);
        const char16_t next = i + 1 < n ? p[i + 1] : 0;
        // Whether such a character is a letter, a space or a digit is for QChar to say, so the
        // whole text is left to tokenize. Inside a quoted text, a bracketed name or a comment it
        // does no harm: those branches jump to the closing mark.
        if (here == Wide)
            return false;
        if (here & Space) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            while (i < n && p[i] != u'\n')
                ++i;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                return false;
            i = end + 2;
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && next == u'\'')) {
            const qsizetype start = i;
            QString value;
            if (!readString(s, i, value))
                return false;
            literal(Token::String, std::move(value), start, i);
        } else if (c == u'[' || c == u'"') {
            // The closing mark is the bracket or the quote that matches the opening one. What lies
            // between goes into the key unchanged, characters beyond ASCII included.
            const qsizetype end = s.indexOf(QChar(c == u'[' ? u']' : u'"'), i + 1);
            if (end < 0)
                return false;
            *out++ = u'\x02';
            copy(i + 1, end);
            *out++ = u'\x05';
            i = end + 1;
        } else if ((here & Digit) || (c == u'.' && (cls(i + 1) & (Digit | Wide)))) {
            // A point followed by a character beyond ASCII comes here as well, so that readNumber
            // can refuse it: tokenize might see a digit of another script there and start a
            // number.
            const qsizetype start = i;
            if (!readNumber(p, n, i))
                return false;
            literal(Token::Number, s.mid(start, i - start), start, i);
        } else if (here & NameStart) {
            *out++ = u'\x03';
            *out++ = c;
            // The first character is already in the key; the rest follows as it is read, without a
            // text of its own for the name.
            for (++i; i < n; ++i) {
                const unsigned k = cls(i);
                if (k == Wide)
                    return false;
                if (!(k & NamePart))
                    break;
                *out++ = p[i];
            }
            *out++ = u'\x05';
        } else {
            // The same pairs as in tokenize. They are tested before the class of the single
            // character, since '!' has no class but is good as the first half of a pair.
            const bool two = (next == u'=' && (c == u'!' || c == u'<' || c == u'>')) || (c == u'<' && next == u'>')
                || (c == u'!' && (next == u'<' || next == u'>'));
            if (!two && !(here & Operator))
                return false;
            *out++ = u'\x04';
            *out++ = c;
            if (two)
                *out++ = next;
            *out++ = u'\x05';
            i += two ? 2 : 1;
        }
    }
    // The key was made with room for the worst case and is cut to the part written.
    key.truncate(out - reinterpret_cast<const char16_t *>(key.constData()));
    return true;
}

// Keeps one text that scanShape has read, with the spans and literals from that reading. The two
// lists run in step, literal k standing at span k, and the spans rise through the text; read()
// depends on both.
ShapeMemo::ShapeMemo(const QString &text, std::vector<LiteralSpan> spans, std::vector<Token> literals)
    : m_text(text), m_spans(std::move(spans)), m_literals(std::move(literals))
{
}

// True when S has the same fixed text as the kept command, with a literal of the same kind at the
// same points. With "SELECT a FROM t WHERE b = 5" kept and 17 in place of the 5, the first 26
// characters are compared as one block and just the 17 is read. False says nothing about S being
// wrong, only that it has to be scanned in full; LITERALS may then be partly overwritten.
bool ShapeMemo::read(const QString &s, std::vector<Token> &literals) const
{
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    const char16_t *m = reinterpret_cast<const char16_t *>(m_text.constData());
    const qsizetype n = s.size(), kn = m_text.size();
    // The list's tokens are written over: a changed literal's text takes
    // the memory of the one read there last time.
    size_t used = 0;
    auto next = [&]() -> Token & {
        if (used == literals.size())
            literals.emplace_back();
        return literals[used++];
    };
    // Both positions stand at the same point of the command, each in its own text. They drift
    // apart as soon as a changed literal has another length.
    qsizetype at = 0, from = 0; // in S, in the kept text
    for (size_t k = 0; k <= m_spans.size(); ++k) {
        // A literal written as before: the stretch up to it, the literal and
        // the two characters after it (a number's reading looks one past its
        // end) the same, compared at once; it was read as it is now.
        if (k < m_spans.size() && m_spans[k].to + 2 <= kn) {
            // The two extra characters are compared but not stepped over: the next turn compares
            // them again as part of its own stretch. In "(1,2)" they are ",2" for the first
            // literal, so when the second literal changed, the first one fails this quick test and
            // goes the longer way below, with the same result.
            const qsizetype len = m_spans[k].to + 2 - from;
            if (len <= n - at && std::memcmp(p + at, m + from, size_t(len) * sizeof(char16_t)) == 0) {
                next() = m_literals[k];
                literals[used - 1].literal = int(k);
                at += m_spans[k].to - from;
                from = m_spans[k].to;
                continue;
            }
        }
        // The fixed stretch up to the next literal (or the end) as kept.
        const qsizetype fixedEnd = k < m_spans.size() ? m_spans[k].from : m_text.size();
        const qsizetype len = fixedEnd - from;
        // The length is tested first, so the comparison cannot run past the end of S.
        if (len > n - at || std::memcmp(p + at, m + from, size_t(len) * sizeof(char16_t)) != 0)
            return false;
        at += len;
        // The turn after the last literal checks the tail. Tokens left from a longer command read
        // earlier are cut off, and S has to end here too: text added behind the kept command makes
        // the answer false.
        if (k == m_spans.size()) {
            literals.resize(used);
            return at == n;
        }
        // The literal starts as the kept one does, so the word before it
        // ends where it did: a quote (or the same N before one), a digit, a
        // point before a digit.
        const Token &kept = m_literals[k];
        const char16_t first = m[fixedEnd];
        const qsizetype start = at;
        if (at >= n)
            return false;
        if (kept.kind == Token::String) {
            // A kept N'...' needs the same letter in the same case followed by a quote; a kept
            // '...' needs the quote itself.
            if (p[at] != first || (first != u'\'' && (at + 1 >= n || p[at + 1] != u'\'')))
                return false;
            const qsizetype keptLen = m_spans[k].to - m_spans[k].from;
            // The same text in the same place: the kept literal holds, when
            // its closing quote is not the first of a doubled one here.
            if (keptLen <= n - at && std::memcmp(p + at, m + fixedEnd, size_t(keptLen) * sizeof(char16_t)) == 0
                && (at + keptLen >= n || p[at + keptLen] != u'\'')) {
                next() = kept;
                at += keptLen;
            } else {
                Token &t = next();
                t.kind = Token::String;
                if (!readString(s, at, t.text))
                    return false;
            }
        } else {
            const bool digit = classAt(p, n, at) & Digit;
            // A kept number that starts with a point accepts nothing but a point and a digit, and
            // one that starts with a digit accepts a digit. Without this "a.5", a name and the
            // number .5, would match "a5", which is a single name.
            if (first == u'.' ? !(p[at] == u'.' && (classAt(p, n, at + 1) & Digit)) : !digit)
                return false;
            if (!readNumber(p, n, at))
                return false;
            // Written as before, so the kept token is copied; otherwise the digits go into the
            // token's old memory where that can be done.
            if (at - start == m_spans[k].to - m_spans[k].from
                && std::memcmp(p + start, m + fixedEnd, size_t(at - start) * sizeof(char16_t)) == 0) {
                next() = kept;
            } else {
                Token &t = next();
                t.kind = Token::Number;
                assignText(t.text, p + start, at - start);
            }
        }
        // The token may come from an earlier command, so its number is set on this path whichever
        // way the text was read.
        literals[used - 1].literal = int(k);
        from = m_spans[k].to;
    }
    // The turn with k equal to the number of spans returns in both of its cases; this line is for
    // the compiler.
    return false; // not reached
}

// ---- values --------------------------------------------------------------

Coerce coercionFor(const QString &type)
{
    // The declared type is matched by the words it contains, and the first match wins. Sizes play
    // no part: "nvarchar(50)" is Text, "decimal(12, 2)" is Number, "smalldatetime" is DateTime. A
    // type that matches nothing gives None, and literals for it are left as they were read.
    const QString t = type.toUpper();
    if (t.contains(u"DATE") || t.contains(u"TIME"))
        return Coerce::DateTime;
    if (t.contains(u"INT") || t.contains(u"BIT"))
        return Coerce::Integer;
    if (t.contains(u"MONEY"))
        return Coerce::Money;
    if (t.contains(u"DEC") || t.contains(u"NUM") || t.contains(u"REAL")
        || t.contains(u"FLOA") || t.contains(u"DOUB"))
        return Coerce::Number;
    if (t.contains(u"CHAR") || t.contains(u"TEXT") || t.contains(u"CLOB"))
        return Coerce::Text;
    return Coerce::None;
}

namespace {

// A decimal literal a double gives back as written: 15 significant digits.
bool exactInDouble(const QString &text)
{
    // Digits are counted from the first one that is not zero up to the exponent; the point is
    // passed over. "0.00120" counts three, 1, 2 and 0, and is exact. "1234567890.123456" counts
    // sixteen and is not.
    int digits = 0;
    bool leading = true;
    for (const QChar c : text) {
        if (c == u'e' || c == u'E')
            break;
        if (!c.isDigit())
            continue;
        leading = leading && c == u'0';
        if (!leading)
            ++digits;
    }
    return digits <= 15;
}

// A literal written into a money column: read exactly, refused when out of
// range, beyond four decimals or not held exactly; '' is 0 as before.
QVariant moneyLiteral(const Token &lit, bool negate)
{
    if (lit.kind != Token::Number && lit.text.trimmed().isEmpty())
        return 0LL;
    // The sign is joined to the digits before they are read, so the range check is made on the
    // signed amount and the error shows it as it was written.
    const QString written = negate ? u'-' + lit.text : lit.text;
    const MoneyParsed m = parseMoneyText(written, false);
    // Something that is no amount at all gets the wording of a failed conversion; an amount that
    // breaks a rule gets the message for that rule.
    if (m.status == MoneyRead::NotAmount)
        throw SqlError(QStringLiteral("Error converting data type varchar to numeric ('%1').")
                           .arg(shownValue(lit.text)));
    if (!m.ok())
        throw SqlError(moneyProblem(m.status, QStringLiteral("The amount"), written));
    return moneyStored(m.value);
}

} // namespace

// COERCE is what the parser noted in the literal's slot, from the column or the place the literal
// goes to. NEGATE is meant for numbers: the parser sets it when a minus stands directly before
// one, and apart from the money path a quoted text ignores it.
QVariant literalValue(const Token &lit, Coerce coerce, bool negate)
{
    QVariant v;
    if (coerce == Coerce::Money)
        return moneyLiteral(lit, negate);
    if (lit.kind == Token::Number) {
        // Going into a text, the number stays as the command wrote it: 007 remains "007" and 1.50
        // remains "1.50". Through a number the zeros would be lost.
        if (coerce == Coerce::Text)
            return negate ? QString(u'-' + lit.text) : lit.text;
        // A procedure argument has no declared type here, so a number with more digits than a
        // double holds is handed on as text, with its digits intact. 12345678901234567.89 would
        // otherwise be rounded before the procedure sees it.
        if (coerce == Coerce::Argument && !exactInDouble(lit.text))
            return negate ? QString(u'-' + lit.text) : lit.text;
        // What parseNumber does not take is tried as a double; one that is too large for it
        // becomes an error instead of infinity.
        if (!parseNumber(lit.text, v)) {
            bool ok = false;
            const double d = lit.text.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                throw SqlError(QStringLiteral("Arithmetic overflow error: the number %1 is out of the "
                                              "range of data type float.")
                                   .arg(shownValue(lit.text)));
            v = d;
        }
        if (coerce == Coerce::Integer && v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            // The bounds are 2 to the power 63 on both sides, neither included. Converting a
            // double outside the range of a 64-bit integer is undefined in C++, so the test has to
            // come before the cast.
            if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0))
                throw SqlError(QStringLiteral("Arithmetic overflow error converting the number %1 to "
                                              "data type int.")
                                   .arg(shownValue(lit.text)));
            // The cast drops the fraction towards zero: 2.9 becomes 2. The sign is applied further
            // down, so -2.9 becomes -2 and not -3.
            v = qlonglong(d);
        }
        if (coerce == Coerce::DateTime)
            throw SqlError(QStringLiteral("Conversion of the number %1 to a date-time is not "
                                          "supported.")
                               .arg(lit.text));
        // The digits carry no sign of their own, so the integer here is zero or more and its
        // negative fits the same type.
        if (negate)
            v = v.typeId() == QMetaType::LongLong ? QVariant(-v.toLongLong()) : QVariant(-v.toDouble());
        return v;
    }
    const QString &t = lit.text;
    switch (coerce) {
    case Coerce::None:
    case Coerce::Text:
    case Coerce::Argument:
    case Coerce::Money:
        return t;
    case Coerce::DateTime:
        return toStoredDateTime(t);
    case Coerce::Integer: {
        // An empty text counts as 0 and the words true and false as 1 and 0. Anything else has to
        // read as a whole number: a text holding a fraction is an error here, whereas the number
        // literal 12.7 is cut to 12 above.
        const QString s = t.trimmed();
        if (s.isEmpty())
            return 0LL;
        if (s.compare(u"true", Qt::CaseInsensitive) == 0)
            return 1LL;
        if (s.compare(u"false", Qt::CaseInsensitive) == 0)
            return 0LL;
        if (parseNumber(s, v) && v.typeId() == QMetaType::LongLong)
            return v;
        throw SqlError(QStringLiteral("Conversion failed when converting the varchar value '%1' "
                                      "to data type int.")
                           .arg(shownValue(t)));
    }
    case Coerce::Number:
        if (t.trimmed().isEmpty())
            return 0LL;
        if (parseNumber(t, v, true))
            return v;
        throw SqlError(QStringLiteral("Error converting data type varchar to numeric ('%1').").arg(shownValue(t)));
    }
    return t;
}

// Compares names without regard to case and gives nullptr when there is no such column. The
// pointer leads into this table's own list, so it is good as long as that list is not changed.
const ColumnInfo *TableInfo::column(const QString &n) const
{
    for (const ColumnInfo &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// ---- parser --------------------------------------------------------------

namespace {

// Words that isName refuses as a plain name. This is what keeps "FROM t WHERE" from taking WHERE
// as the alias of t. The entries are lower case because isName lowers the word before it looks; a
// name in brackets or double quotes is not checked against them.
const QSet<QString> &reserved()
{
    static const QSet<QString> words = {
        "from",   "where",   "group",  "order",    "having", "union",  "as",     "and",
        "or",     "not",     "like",   "in",       "is",     "between", "escape", "asc",
        "desc",   "when",    "then",   "else",     "end",    "join",   "left",   "right",
        "inner",  "outer",   "full",   "cross",    "on",     "set",    "values", "select",
        "into",   "null",    "top",    "distinct", "all",    "by",     "exists", "case",
        "insert", "update",  "delete", "with",     "option", "collate", "except", "intersect",
        "exec",   "execute", "output", "default",  "percent"};
    return words;
}

// Tested only on the first word of a statement. A command may also start with the bare name of a
// procedure, so without this list DROP or BEGIN would be looked up as a procedure and reported as
// one that was not found.
const QSet<QString> &unsupportedStatements()
{
    static const QSet<QString> words = {
        "create", "drop",   "alter",   "truncate", "declare", "set",      "if",
        "while",  "begin",  "commit",  "rollback", "save",    "with",     "grant",
        "revoke", "deny",   "use",     "print",    "return",  "merge",    "go",
        "raiserror", "dbcc", "backup", "restore",  "kill",    "shutdown", "open",
        "close",  "fetch",  "deallocate", "waitfor", "goto",  "break",    "continue",
        "bulk",   "reconfigure", "attach", "detach", "pragma", "vacuum", "replace"};
    return words;
}

// A double quote inside the name is doubled, so it cannot end the name early: a"b is written as
// "a""b".
QString quoteName(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// What a parsed expression tells the level above it. A default Info says that nothing is known,
// and an operator normally leaves that behind. slot is valid only while lone is true; it lets the
// caller set the conversion of the parameter once the column on the other side is known.
struct Info {
    bool lone = false;       // a single literal
    int slot = -1;           // its parameter slot
    bool column = false;     // a plain column reference
    Coerce kind = Coerce::None;
    bool text = false;       // always a text (or NULL): '+' joins it without a check per row
    bool date = false;       // a date-time column or conversion
};

// One entry of FROM, or the target of a write. A derived table is entered without a TableInfo,
// since the types of its columns are not worked out.
struct Scoped {
    QString alias;
    const TableInfo *table = nullptr;
};

// Writes SQL into m_sql while it reads, and the n-th '?' in m_sql belongs to the n-th entry of
// m_params. Many methods cut the end off m_sql and put it back wrapped in a call; that is allowed
// as long as each '?' appears once and in the same order. The tokens and the schema lookup are
// held by reference and must outlive the parser.
class Parser {
public:
    Parser(const std::vector<Token> &t, const SchemaLookup &schema, Compiled &out, Dialect dialect)
        : m_t(t), m_schema(schema), m_out(out), m_pg(dialect == Dialect::PostgreSql) {}

    // Reads leading semicolons, one statement, then semicolons up to the end. An empty command, or
    // one made of semicolons, gives no statement and no error. The SQL, the slots and the scope
    // are cleared before a statement because its parts add to them.
    void batch()
    {
        bool first = true;
        while (!at(Token::End)) {
            if (isOp(";")) {
                ++m_i;
                continue;
            }
            m_sql.clear();
            m_params.clear();
            m_scope.clear();
            CompiledStatement st;
            if (isKw("select")) {
                selectStatement();
            } else if (isKw("insert")) {
                insertStatement();
            } else if (isKw("update")) {
                updateStatement();
            } else if (isKw("delete")) {
                deleteStatement();
            } else if (isKw("exec") || isKw("execute")) {
                ++m_i;
                call(st);
            } else if (at(Token::Ident) && unsupportedStatements().contains(lower(cur().text))) {
                throw SqlError(QStringLiteral("Unsupported statement '%1'.").arg(cur().text.toUpper()));
            } else if ((at(Token::Ident) || at(Token::QuotedIdent)) && first) {
                // A name in the first position is a procedure call without EXEC, as in "spX 1,
                // 'a'".
                call(st);
            } else {
                syntaxError();
            }
            // A call carries its procedure and arguments in the statement itself and has no SQL
            // text.
            if (!st.isCall) {
                st.sql = m_sql;
                st.params = m_params;
            }
            if (!isOp(";") && !at(Token::End))
                syntaxError();
            m_out.statements.push_back(std::move(st));
            first = false;
            // One statement per command: a value whose apostrophe was not
            // doubled cannot append a statement of its own.
            while (acceptOp(";")) {
            }
            if (!at(Token::End))
                throw SqlError(QStringLiteral("One statement per command: the text after ';' "
                                              "is refused (near '%1').")
                                   .arg(shownValue(cur().text)));
        }
    }

private:
    const std::vector<Token> &m_t;
    const SchemaLookup &m_schema;
    Compiled &m_out;
    const bool m_pg; // PostgreSQL's words instead of SQLite's
    size_t m_i = 0;
    QString m_sql;
    // In step with the '?' marks of m_sql. Code that sets one of the two aside, as selectCore
    // does, has to set the other aside with it.
    std::vector<ParamSlot> m_params;
    // The target columns of INSERT ... SELECT, taken by the next select.
    const std::vector<const ColumnInfo *> *m_insertTargets = nullptr;
    // Tables met so far in the statement. Those of a subquery are added to the same list and stay
    // until the statement ends, so a name without a prefix may be found in more than one of them;
    // columnKind and columnIsText settle that in different ways.
    std::vector<Scoped> m_scope;

    // -- token helpers
    static QString lower(const QString &s) { return s.toLower(); }
    // Not bounds-checked: the list ends with End, and the code steps past a token only after it
    // has seen what it is. ahead() does stop at the last token, so looking further than the end
    // gives End.
    const Token &cur() const { return m_t[m_i]; }
    const Token &ahead(size_t k) const { return m_t[std::min(m_i + k, m_t.size() - 1)]; }
    bool at(Token::Kind k) const { return cur().kind == k; }
    // Matches plain words only, without regard to case: a quoted [from] is a name and not the
    // keyword.
    bool isKw(const char *kw, size_t k = 0) const
    {
        const Token &t = ahead(k);
        return t.kind == Token::Ident && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char *op, size_t k = 0) const
    {
        const Token &t = ahead(k);
        return t.kind == Token::Op && t.text == QLatin1String(op);
    }
    bool acceptKw(const char *kw)
    {
        if (!isKw(kw))
            return false;
        ++m_i;
        return true;
    }
    bool acceptOp(const char *op)
    {
        if (!isOp(op))
            return false;
        ++m_i;
        return true;
    }
    void expectKw(const char *kw)
    {
        if (!acceptKw(kw))
            syntaxError();
    }
    void expectOp(const char *op)
    {
        if (!acceptOp(op))
            syntaxError();
    }
    [[noreturn]] void syntaxError() const
    {
        const Token &t = cur();
        if (t.kind == Token::End)
            throw SqlError(QStringLiteral("Incorrect syntax near the end of the command."));
        throw SqlError(QStringLiteral("Incorrect syntax near '%1'.").arg(shownValue(t.text)));
    }
    [[noreturn]] static void unsupported(const QString &what)
    {
        throw SqlError(QStringLiteral("Unsupported construct: %1.").arg(what));
    }
    bool isName(size_t k = 0) const
    {
        const Token &t = ahead(k);
        return t.kind == Token::QuotedIdent
            || (t.kind == Token::Ident && !reserved().contains(lower(t.text)));
    }
    // Sets one space between pieces, but none after an opening bracket or before a closing one or
    // a comma. A piece cut out from a remembered size of m_sql may therefore start with that
    // space, which is why such pieces are trimmed before they are put back.
    void put(const QString &s)
    {
        if (!m_sql.isEmpty() && !m_sql.endsWith(u'(') && !m_sql.endsWith(u' ') && s != u")"
            && s != u",")
            m_sql += u' ';
        m_sql += s;
    }
    void putRaw(const QString &s) { m_sql += s; }
    // A name in the SQL: PostgreSQL's are the schema's in lower case (its
    // results get the program's spelling back from the command text).
    QString qn(const QString &name) const { return quoteName(m_pg ? name.toLower() : name); }
    QString textCollation() const { return m_pg ? QStringLiteral(" COLLATE tsql") : QStringLiteral(" COLLATE TSQL"); }
    // The SQL gets a mark and the slot gets the number of the literal, not its value, so the same
    // SQL serves other values in that place. The caller may set the conversion later through the
    // returned index.
    int bindLiteral(const Token &t, Coerce c = Coerce::None)
    {
        put(QStringLiteral("?"));
        m_params.push_back(ParamSlot{t.literal, c});
        return int(m_params.size()) - 1;
    }
    // For a literal whose text goes into the SQL itself: an alias, a column position, a convert
    // style, the size of a type. The SQL is then right only for commands with this same text
    // there, so the literal's number and text are recorded beside it.
    void fixLiteral(const Token &t) { m_out.fixed.emplace_back(t.literal, t.text); }

    // -- names
    // Reads name parts separated by dots; empty parts stay empty ("Billing..tbX").
    QStringList dottedName()
    {
        // "Billing..tbX" gives three parts with an empty one in the middle: at the second point
        // there is no name, so an empty text is added. A name has to come first, and reserved
        // words are taken as parts too. A trailing point leaves the last part empty, which the
        // callers have to refuse.
        QStringList parts;
        if (!(at(Token::Ident) || at(Token::QuotedIdent)))
            syntaxError();
        for (;;) {
            if (at(Token::Ident) || at(Token::QuotedIdent)) {
                parts << cur().text;
                ++m_i;
            } else {
                parts << QString();
            }
            if (!isOp("."))
                break;
            ++m_i;
        }
        return parts;
    }

    struct ObjectName {
        QString database, object, written;
    };

    // One part is an object, two are schema and object, three are database, schema and object. The
    // schema must be left out or be dbo, so "dbo.tbX" and "Billing..tbX" mean the same table while
    // "Billing.tbX" is refused as an unknown schema. The text as written is kept for error
    // messages.
    ObjectName objectName(const QStringList &parts) const
    {
        const QString written = parts.join(u'.');
        if (parts.size() > 3)
            unsupported(QStringLiteral("the four-part name '%1'").arg(written));
        if (parts.last().isEmpty())
            throw SqlError(QStringLiteral("Incorrect syntax near '%1'.").arg(written));
        if (parts.size() >= 2) {
            const QString &schema = parts[parts.size() - 2];
            if (!schema.isEmpty() && schema.compare(u"dbo", Qt::CaseInsensitive) != 0)
                throw SqlError(QStringLiteral("Unknown schema '%1' in '%2'.").arg(schema, written));
        }
        QString db = QStringLiteral("Billing");
        if (parts.size() == 3) {
            db = canonicalDatabase(parts[0]);
            if (db.isEmpty())
                throw SqlError(QStringLiteral("Unknown database '%1' in '%2'.").arg(parts[0], written));
        }
        return {db, parts.last(), written};
    }

    // The schema knows tables by database and name joined with two underscores. A missing table
    // ends the translation here, so callers get a pointer that is not null.
    const TableInfo *table(const ObjectName &name) const
    {
        const TableInfo *t = m_schema(name.database + QStringLiteral("__") + name.object);
        if (!t)
            throw SqlError(QStringLiteral("Invalid object name '%1'.").arg(name.written));
        return t;
    }

    // -- procedure call
    void call(CompiledStatement &st)
    {
        // Arguments are taken by position, and each has to be a literal, NULL or a bare word; a
        // procedure may also be called with none. The names stored in the statement are those of
        // the registry, not the spelling used in the command.
        const ObjectName name = objectName(dottedName());
        const ProcEntry *proc = findProcedure(name.database, name.object);
        if (!proc)
            throw SqlError(QStringLiteral("Could not find stored procedure '%1'.").arg(name.written));
        st.isCall = true;
        st.database = proc->database;
        st.procedure = proc->name;
        if (isOp(";") || at(Token::End))
            return;
        for (;;) {
            ProcArg a;
            const Token &t = cur();
            // A sign is accepted before a number only. It is kept apart as a flag, because the
            // argument refers to its literal by number and that literal holds the digits alone.
            if (isOp("-") || isOp("+")) {
                a.negate = t.text == u"-";
                ++m_i;
                if (!at(Token::Number))
                    syntaxError();
            }
            if (at(Token::String) || at(Token::Number)) {
                a.kind = ProcArg::Literal;
                a.literal = cur().literal;
                ++m_i;
            } else if (isKw("null")) {
                a.kind = ProcArg::Null;
                ++m_i;
            } else if (at(Token::Ident) && cur().text.startsWith(u'@')) {
                unsupported(QStringLiteral("named or variable argument '%1'").arg(cur().text));
            } else if (at(Token::Ident) || at(Token::QuotedIdent)) {
                a.kind = ProcArg::Word; // a bare word is a text
                a.word = cur().text;
                ++m_i;
            } else {
                syntaxError();
            }
            if (isKw("output") || isKw("out"))
                unsupported(QStringLiteral("OUTPUT argument in a text command"));
            st.args.push_back(a);
            if (isOp(";") || at(Token::End))
                return;
            expectOp(",");
        }
    }

    // -- statements
    void selectStatement()
    {
        // Only the outermost select's list fills the inserted columns.
        const std::vector<const ColumnInfo *> *targets = std::exchange(m_insertTargets, nullptr);
        int cores = 0;
        int topLiteral = -1;
        do {
            if (cores > 0) {
                put(QStringLiteral("UNION"));
                if (acceptKw("all"))
                    put(QStringLiteral("ALL"));
            }
            const int top = selectCore(targets);
            if (top >= 0)
                topLiteral = top;
            ++cores;
            // TOP turns into a LIMIT at the very end, which would cut the whole union and not the
            // one select it was written in.
            if (topLiteral >= 0 && cores > 1)
                unsupported(QStringLiteral("TOP inside UNION"));
        } while (acceptKw("union"));
        if (acceptKw("order")) {
            expectKw("by");
            put(QStringLiteral("ORDER BY"));
            orderList();
        }
        // "SELECT TOP 5 a FROM t ORDER BY a" becomes a select that ends in "ORDER BY ... LIMIT ?".
        // The mark is the last one of this select, so its slot is added after those of the ORDER
        // BY.
        if (topLiteral >= 0) {
            put(QStringLiteral("LIMIT"));
            put(QStringLiteral("?"));
            m_params.push_back(ParamSlot{topLiteral, Coerce::Integer});
        }
    }

    // Returns the literal index of TOP's count, or -1.
    int selectCore(const std::vector<const ColumnInfo *> *targets = nullptr)
    {
        // FROM is parsed before the select list although it is written after it: the list is
        // skipped, the tables are entered in the scope, then the parser goes back for the list.
        // Only then can columns in the list be typed, which decides whether '+' joins or adds.
        expectKw("select");
        put(QStringLiteral("SELECT"));
        if (acceptKw("distinct"))
            put(QStringLiteral("DISTINCT"));
        else
            acceptKw("all");
        int top = -1;
        if (acceptKw("top")) {
            const bool paren = acceptOp("(");
            if (!at(Token::Number))
                syntaxError();
            // Just the number of the literal is kept; the caller writes the mark for it once the
            // rest of the select is done.
            top = cur().literal;
            ++m_i;
            if (paren)
                expectOp(")");
            if (isKw("percent") || isKw("with"))
                unsupported(QStringLiteral("TOP ... %1").arg(cur().text.toUpper()));
        }
        // The select list comes before FROM, so its columns are typed later.
        const size_t listStart = m_i;
        skipSelectList();
        const size_t listEnd = m_i;
        // Everything written so far is set aside, including the outer statement when this is a
        // subquery. It is put back in front unchanged, so slot indexes the outer statement already
        // holds stay right.
        QString head = m_sql;
        std::vector<ParamSlot> headParams = m_params;
        m_sql.clear();
        m_params.clear();
        if (acceptKw("from")) {
            put(QStringLiteral("FROM"));
            fromClause();
        }
        QString from = m_sql;
        std::vector<ParamSlot> fromParams = m_params;
        const size_t afterFrom = m_i;
        // Now the list, with the tables known.
        m_sql = head;
        m_params = headParams;
        m_i = listStart;
        selectList(targets);
        // The list has to end exactly where the skip stopped. Something left over, as in "SELECT a
        // b c FROM t", is a syntax error.
        if (m_i != listEnd)
            syntaxError();
        m_i = afterFrom;
        if (!from.isEmpty())
            put(from);
        // The slots are joined in the order of the text, not of the parsing. For "SELECT a + 1
        // FROM t JOIN u ON u.b = 2" the 2 was read first, but its mark comes second, so the list's
        // slots go in before those of FROM.
        m_params.insert(m_params.end(), fromParams.begin(), fromParams.end());
        if (acceptKw("where")) {
            put(QStringLiteral("WHERE"));
            expr();
        }
        if (acceptKw("group")) {
            expectKw("by");
            put(QStringLiteral("GROUP BY"));
            exprList();
        }
        if (acceptKw("having")) {
            put(QStringLiteral("HAVING"));
            expr();
        }
        return top;
    }

    // Moves past the select list without emitting (parentheses balanced).
    void skipSelectList()
    {
        // Keywords count as the end of the list only outside brackets, so the FROM of a subquery
        // inside the list is passed over. A closing bracket at depth 0 belongs to the query around
        // this one and ends the list as well.
        int depth = 0;
        while (!at(Token::End)) {
            if (depth == 0
                && (isKw("from") || isKw("where") || isKw("group") || isKw("having")
                    || isKw("order") || isKw("union") || isOp(";") || isOp(")")))
                return;
            if (isOp("("))
                ++depth;
            else if (isOp(")"))
                --depth;
            ++m_i;
        }
    }

    // TARGETS: the columns an INSERT fills from this list; an expression
    // going into a money column is checked as in VALUES.
    void selectList(const std::vector<const ColumnInfo *> *targets = nullptr)
    {
        for (size_t k = 0;; ++k) {
            const qsizetype from = m_sql.size();
            // Has to run before the alias is written, because it wraps everything from the start
            // of the item: the AS would otherwise end up inside the call.
            const auto intoMoney = [&] {
                if (targets && k < targets->size())
                    checkMoney(from, (*targets)[k]->type);
            };
            if (acceptOp("*")) {
                put(QStringLiteral("*"));
            } else if (isName() && isOp(".", 1) && isOp("*", 2)) {
                put(qn(cur().text) + QStringLiteral(".*"));
                m_i += 3;
            } else if ((at(Token::Ident) || at(Token::QuotedIdent)) && isOp("=", 1)
                       && !isKw("null")) {
                // "alias = expression"
                const QString alias = cur().text;
                // "Total = a + b" is turned round into the expression followed by AS and the name.
                // A select list holds no comparisons of its own in T-SQL, so a name and '=' at the
                // start of an item can be read this way.
                m_i += 2;
                expr();
                intoMoney();
                put(QStringLiteral("AS ") + qn(alias));
            } else {
                expr();
                intoMoney();
                QString alias;
                if (acceptKw("as")) {
                    if (at(Token::String)) {
                        // The quoted alias becomes a name in the SQL, so the text of this literal
                        // is fixed for the SQL made here.
                        fixLiteral(cur());
                        alias = cur().text;
                        ++m_i;
                    } else if (at(Token::Ident) || at(Token::QuotedIdent)) {
                        alias = cur().text;
                        ++m_i;
                    } else {
                        syntaxError();
                    }
                } else if (isName()) {
                    alias = cur().text;
                    ++m_i;
                }
                if (!alias.isNull())
                    put(QStringLiteral("AS ") + qn(alias));
            }
            if (!acceptOp(","))
                break;
            putRaw(QStringLiteral(","));
        }
    }

    void fromClause()
    {
        // A table is entered in the scope before its ON condition is read, so the condition's
        // columns can be typed from it and from the tables to its left.
        tableRef();
        for (;;) {
            if (acceptOp(",")) {
                putRaw(QStringLiteral(","));
                tableRef();
                continue;
            }
            QString join;
            if (acceptKw("join")) {
                join = QStringLiteral("JOIN");
            } else if (acceptKw("inner")) {
                expectKw("join");
                join = QStringLiteral("JOIN");
            } else if (isKw("left") || isKw("right") || isKw("full")) {
                join = cur().text.toUpper();
                ++m_i;
                acceptKw("outer");
                expectKw("join");
                join += QStringLiteral(" JOIN");
            } else if (acceptKw("cross")) {
                expectKw("join");
                join = QStringLiteral("CROSS JOIN");
            } else {
                return;
            }
            put(join);
            tableRef();
            if (acceptKw("on")) {
                put(QStringLiteral("ON"));
                expr();
            }
        }
    }

    void tableHints()
    {
        // Hints such as WITH (NOLOCK) are read up to the closing bracket and dropped; nothing of
        // them reaches the SQL. Without WITH and a bracket after it nothing is taken.
        if (isKw("with") && isOp("(", 1)) {
            m_i += 2;
            while (!isOp(")")) {
                if (at(Token::End))
                    syntaxError();
                ++m_i;
            }
            ++m_i;
        }
    }

    void tableRef()
    {
        // A derived table needs an alias, as in T-SQL; it is the one name its columns can be
        // reached by.
        if (isOp("(") && isKw("select", 1)) {
            ++m_i;
            put(QStringLiteral("("));
            selectStatement();
            expectOp(")");
            putRaw(QStringLiteral(")"));
            acceptKw("as");
            if (!isName())
                syntaxError();
            put(QStringLiteral("AS ") + qn(cur().text));
            m_scope.push_back({cur().text, nullptr});
            ++m_i;
            return;
        }
        const ObjectName name = objectName(dottedName());
        const TableInfo *t = table(name);
        // Without an alias the name as written in the command serves as one, so that "tbX.Name"
        // still resolves although the table has a longer name in the SQL.
        QString alias = name.object;
        // Hints are accepted both before and after the alias, hence the second call below.
        tableHints();
        if (acceptKw("as")) {
            if (!isName())
                syntaxError();
            alias = cur().text;
            ++m_i;
        } else if (isName()) {
            alias = cur().text;
            ++m_i;
        }
        tableHints();
        put(qn(t->name) + QStringLiteral(" AS ") + qn(alias));
        m_scope.push_back({alias, t});
    }

    void orderList()
    {
        for (;;) {
            // A number standing alone is the position of a column in the select list. It must be
            // written into the SQL, since a bound value would be one constant for the whole result
            // and would sort nothing. A number that starts an expression goes to expr() and
            // becomes a parameter.
            if (at(Token::Number)
                && (isOp(",", 1) || isKw("asc", 1) || isKw("desc", 1) || isOp(";", 1)
                    || isOp(")", 1) || ahead(1).kind == Token::End)) {
                fixLiteral(cur()); // a column position, not a value
                put(cur().text);
                ++m_i;
            } else {
                expr();
            }
            if (acceptKw("asc"))
                put(QStringLiteral("ASC"));
            else if (acceptKw("desc"))
                put(QStringLiteral("DESC"));
            if (!acceptOp(","))
                return;
            putRaw(QStringLiteral(","));
        }
    }

    void insertStatement()
    {
        expectKw("insert");
        acceptKw("into");
        const ObjectName name = objectName(dottedName());
        const TableInfo *t = table(name);
        m_scope.push_back({name.object, t});
        std::vector<const ColumnInfo *> cols;
        if (isOp("(") && !isKw("select", 1)) {
            ++m_i;
            for (;;) {
                const QStringList parts = dottedName();
                const ColumnInfo *c = t->column(parts.last());
                if (!c)
                    throw SqlError(QStringLiteral("Invalid column name '%1' in '%2'.")
                                       .arg(parts.last(), name.written));
                cols.push_back(c);
                if (!acceptOp(","))
                    break;
            }
            expectOp(")");
        } else {
            // Positional: an integer key of its own is filled by the server,
            // as an identity column is.
            const int values = firstValueCount();
            // For a table of four columns with an integer key of its own, three values mean that
            // the key was left out, and it is dropped from the column list. With four values it
            // stays. INSERT ... SELECT counts as -1 here, so the full list is used.
            const bool skipKey = values >= 0 && values == int(t->columns.size()) - 1;
            for (const ColumnInfo &c : t->columns)
                if (!(skipKey && c.rowidKey))
                    cols.push_back(&c);
        }
        put(QStringLiteral("INSERT INTO ") + qn(t->name) + QStringLiteral(" ("));
        for (size_t k = 0; k < cols.size(); ++k)
            putRaw((k ? QStringLiteral(", ") : QString()) + qn(cols[k]->name));
        putRaw(QStringLiteral(")"));
        if (acceptKw("values")) {
            put(QStringLiteral("VALUES"));
            for (;;) {
                expectOp("(");
                put(QStringLiteral("("));
                for (size_t k = 0;; ++k) {
                    const qsizetype from = m_sql.size();
                    const Info v = expr();
                    // A single literal is converted before it is bound, by the kind of its column.
                    // The value of an expression is not known until the SQL runs, so for a money
                    // column the check is written around it. k starts again at 0 for each row of
                    // values.
                    if (v.lone && k < cols.size())
                        m_params[v.slot].coerce = coercionFor(cols[k]->type);
                    else if (k < cols.size())
                        checkMoney(from, cols[k]->type);
                    if (!acceptOp(","))
                        break;
                    putRaw(QStringLiteral(","));
                }
                expectOp(")");
                putRaw(QStringLiteral(")"));
                if (!acceptOp(","))
                    break;
                putRaw(QStringLiteral(","));
            }
        } else if (isKw("select")) {
            // Points at the local list above. selectStatement takes the pointer and clears it at
            // once, so subqueries inside the select do not see it.
            m_insertTargets = &cols;
            selectStatement();
            m_insertTargets = nullptr;
        } else if (acceptKw("default")) {
            expectKw("values");
            put(QStringLiteral("DEFAULT VALUES"));
        } else {
            syntaxError();
        }
    }

    // An expression written into a money column from FROM on goes through
    // tsql_money: in range, kept to 0.0001 and held exactly, or an error.
    void checkMoney(qsizetype from, const QString &type)
    {
        if (coercionFor(type) != Coerce::Money)
            return;
        // The expression is cut from the end of the SQL and put back inside the call. Its marks
        // keep their order, so the slots need no change.
        const QString e = m_sql.mid(from).trimmed();
        m_sql.truncate(from);
        put(QStringLiteral("tsql_money(") + e + u')');
    }

    // The number of values in the first VALUES list, -1 when none.
    int firstValueCount() const
    {
        // Looks ahead without moving the parser. Commas count at bracket depth 1 only: "VALUES (1,
        // f(2, 3), 4)" has two of them and gives 3. A list that is never closed gives -1, and the
        // error is left to the real reading.
        size_t k = m_i;
        if (!(m_t[k].kind == Token::Ident && m_t[k].text.compare(u"values", Qt::CaseInsensitive) == 0))
            return -1;
        ++k;
        if (!(m_t[k].kind == Token::Op && m_t[k].text == u"("))
            return -1;
        int depth = 0, count = 1;
        for (; m_t[k].kind != Token::End; ++k) {
            if (m_t[k].kind != Token::Op)
                continue;
            if (m_t[k].text == u"(")
                ++depth;
            else if (m_t[k].text == u")" && --depth == 0)
                return count;
            else if (m_t[k].text == u"," && depth == 1)
                ++count;
        }
        return -1;
    }

    void updateStatement()
    {
        expectKw("update");
        const ObjectName name = objectName(dottedName());
        const TableInfo *t = table(name);
        m_scope.push_back({name.object, t});
        tableHints();
        expectKw("set");
        put(QStringLiteral("UPDATE ") + qn(t->name) + QStringLiteral(" AS ")
             + qn(name.object) + QStringLiteral(" SET"));
        for (;;) {
            const QStringList parts = dottedName();
            const ColumnInfo *c = t->column(parts.last());
            if (!c)
                throw SqlError(QStringLiteral("Invalid column name '%1' in '%2'.")
                                   .arg(parts.last(), name.written));
            // The column is written bare even when the command puts a table name before it: SET
            // takes no prefix in SQLite or PostgreSQL.
            put(qn(c->name) + QStringLiteral(" ="));
            expectOp("=");
            // Measured after the '=', so a money check wraps the right side only.
            const qsizetype from = m_sql.size();
            const Info v = expr();
            if (v.lone)
                m_params[v.slot].coerce = coercionFor(c->type);
            else
                checkMoney(from, c->type);
            if (!acceptOp(","))
                break;
            putRaw(QStringLiteral(","));
        }
        if (isKw("from"))
            unsupported(QStringLiteral("UPDATE ... FROM"));
        if (acceptKw("where")) {
            put(QStringLiteral("WHERE"));
            expr();
        }
    }

    void deleteStatement()
    {
        expectKw("delete");
        acceptKw("from");
        const ObjectName name = objectName(dottedName());
        const TableInfo *t = table(name);
        m_scope.push_back({name.object, t});
        // A second FROM would bring in a join, which is refused rather than dropped: without it
        // the statement would delete other rows than the command asks for.
        if (isKw("from"))
            unsupported(QStringLiteral("DELETE ... FROM ... (a join)"));
        put(QStringLiteral("DELETE FROM ") + qn(t->name) + QStringLiteral(" AS ")
             + qn(name.object));
        if (acceptKw("where")) {
            put(QStringLiteral("WHERE"));
            expr();
        }
    }

    void exprList()
    {
        for (;;) {
            expr();
            if (!acceptOp(","))
                return;
            putRaw(QStringLiteral(","));
        }
    }

    // -- expressions
    Info expr()
    {
        // The binding order is in the calls: OR, then AND, NOT, comparisons, plus and minus, times
        // and divide, signs, and last a single item. A level that finds no operator hands up the
        // Info it got, which is how a lone literal is still known as one after passing through all
        // of them; an OR or AND resets it.
        Info left = andExpr();
        while (acceptKw("or")) {
            put(QStringLiteral("OR"));
            andExpr();
            left = Info();
        }
        return left;
    }

    Info andExpr()
    {
        Info left = notExpr();
        while (acceptKw("and")) {
            put(QStringLiteral("AND"));
            notExpr();
            left = Info();
        }
        return left;
    }

    Info notExpr()
    {
        if (acceptKw("not")) {
            put(QStringLiteral("NOT"));
            notExpr();
            return Info();
        }
        return predicate();
    }

    // A literal compared with a numeric column is read as a number.
    void coerceAgainst(const Info &column, const Info &value)
    {
        // Called with the sides both ways round, and acts where a column meets a single literal.
        // The slot gets Number even for an integer or money column: read as an integer, the 2.5 in
        // "a > 2.5" would be cut to 2, and a money reading would refuse more than four decimals.
        if (!column.column || !value.lone)
            return;
        if (column.kind == Coerce::Integer || column.kind == Coerce::Number || column.kind == Coerce::Money)
            m_params[value.slot].coerce = Coerce::Number;
        else if (m_pg && column.kind == Coerce::Text) // a number compared with a text column is its text
            m_params[value.slot].coerce = Coerce::Text;
    }

    // PostgreSQL compares a date-time only with a date-time: text made by
    // the command ('03/15/2022' + ' 23:59:59') is read as one, as the
    // hospital server does. The operand's SQL runs from AT to the end.
    void readAsDate(const Info &other, const Info &operand, qsizetype at)
    {
        // Acts only on text put together by an expression. A lone literal stays a bare parameter,
        // and a column or something already known as a date is left as it is.
        if (!m_pg || !other.date || !operand.text || operand.lone || operand.column || operand.date)
            return;
        const QString text = m_sql.mid(at).trimmed();
        m_sql.truncate(at);
        put(QStringLiteral("tsql_datetime(") + text + QStringLiteral(", NULL)"));
    }

    Info predicate()
    {
        // Marks where the left side begins, so it can be lifted out later and wrapped in a call.
        const qsizetype start = m_sql.size();
        const Info left = additive();
        static const QStringList comparisons = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
        if (at(Token::Op) && comparisons.contains(cur().text)) {
            // SQLite and PostgreSQL have no !< and !>, so "not less than" becomes >= and "not
            // greater than" becomes <=.
            QString op = cur().text;
            if (op == u"!=")
                op = QStringLiteral("<>");
            else if (op == u"!<")
                op = QStringLiteral(">=");
            else if (op == u"!>")
                op = QStringLiteral("<=");
            ++m_i;
            if (m_pg && left.text && !left.lone && !left.column && !left.date) {
                // The left side may be text to read as a date: decided once the right is known.
                const QString leftText = m_sql.mid(start).trimmed();
                // The left side is taken out and the right side is parsed in its place, then both
                // are written again in the order they came. The slots were filled left first, so
                // marks and slots still agree.
                m_sql.truncate(start);
                const qsizetype rightAt = m_sql.size();
                const Info right = additive();
                const QString rightText = m_sql.mid(rightAt).trimmed();
                m_sql.truncate(start);
                put(right.date ? QStringLiteral("tsql_datetime(") + leftText + QStringLiteral(", NULL)") : leftText);
                put(op);
                put(rightText);
                coerceAgainst(left, right);
                coerceAgainst(right, left);
                return Info();
            }
            put(op);
            const qsizetype rightAt = m_sql.size();
            const Info right = additive();
            readAsDate(left, right, rightAt);
            coerceAgainst(left, right);
            coerceAgainst(right, left);
            return Info();
        }
        // NOT is taken here only when LIKE, BETWEEN or IN follows, which needs the look one token
        // ahead; a NOT in front of a condition is handled by notExpr.
        const bool negated = isKw("not") && (isKw("like", 1) || isKw("between", 1) || isKw("in", 1));
        if (negated)
            ++m_i;
        if (m_pg && acceptKw("like")) { // no LIKE on a nondeterministic collation
            // "a NOT LIKE 'x%'" becomes NOT tsql_like(a, ?), with the ESCAPE character as a third
            // argument when there is one. The left side stays first, so the order of the marks
            // does not change.
            const QString value = m_sql.mid(start).trimmed();
            m_sql.truncate(start);
            put((negated ? QStringLiteral("NOT tsql_like(") : QStringLiteral("tsql_like(")) + value
                + QStringLiteral(","));
            additive();
            if (acceptKw("escape")) {
                putRaw(QStringLiteral(","));
                additive();
            }
            putRaw(QStringLiteral(")"));
            return Info();
        }
        if (acceptKw("like")) {
            put(negated ? QStringLiteral("NOT LIKE") : QStringLiteral("LIKE"));
            additive();
            if (acceptKw("escape")) {
                put(QStringLiteral("ESCAPE"));
                additive();
            }
            return Info();
        }
        if (acceptKw("between")) {
            put(negated ? QStringLiteral("NOT BETWEEN") : QStringLiteral("BETWEEN"));
            qsizetype at = m_sql.size();
            // The bounds are read with additive() and not expr(): the AND between them belongs to
            // BETWEEN, and expr() would take it as a logical one.
            Info bound = additive();
            readAsDate(left, bound, at);
            coerceAgainst(left, bound);
            expectKw("and");
            put(QStringLiteral("AND"));
            at = m_sql.size();
            bound = additive();
            readAsDate(left, bound, at);
            coerceAgainst(left, bound);
            return Info();
        }
        if (acceptKw("in")) {
            put(negated ? QStringLiteral("NOT IN") : QStringLiteral("IN"));
            expectOp("(");
            put(QStringLiteral("("));
            if (isKw("select")) {
                selectStatement();
            } else {
                for (;;) {
                    // Items of the list are compared with the left side one by one, so in "a IN
                    // ('1', '2')" both literals are read as numbers when a is a numeric column.
                    coerceAgainst(left, additive());
                    if (!acceptOp(","))
                        break;
                    putRaw(QStringLiteral(","));
                }
            }
            expectOp(")");
            putRaw(QStringLiteral(")"));
            return Info();
        }
        if (negated)
            syntaxError();
        if (acceptKw("is")) {
            put(QStringLiteral("IS"));
            if (acceptKw("not"))
                put(QStringLiteral("NOT"));
            expectKw("null");
            put(QStringLiteral("NULL"));
            return Info();
        }
        return left;
    }

    // T-SQL '+' joins texts and adds numbers. Where both sides are texts by
    // their making (quoted literals, text columns, text functions) it is a
    // plain '||'; otherwise it is decided on the values at run time.
    Info additive()
    {
        // Works from left to right, and what was built so far becomes the left side of the next
        // '+'. With b a text column, 'x' + b + 'y' gives ((? || "b") || ?). If one side is not
        // known to be text, the result is not either, and a further '+' is decided at run time
        // too.
        const qsizetype start = m_sql.size();
        Info left = multiplicative();
        bool minus = false;
        // A difference too large for a float is an overflow error, not infinity.
        auto checked = [&] {
            // Done once at the end of the chain, around everything written since start, and only
            // when a minus occurred in it.
            if (minus && !m_pg) { // PostgreSQL fails on overflow itself
                const QString text = m_sql.mid(start).trimmed();
                m_sql.truncate(start);
                put(QStringLiteral("tsql_finite(") + text + QStringLiteral(")"));
            }
        };
        for (;;) {
            if (acceptOp("+")) {
                const QString leftText = m_sql.mid(start).trimmed();
                m_sql.truncate(start);
                const Info right = multiplicative();
                const QString rightText = m_sql.mid(start).trimmed();
                m_sql.truncate(start);
                const bool text = left.text && right.text;
                if (text)
                    put(QStringLiteral("(") + leftText + QStringLiteral(" || ") + rightText
                        + QStringLiteral(")"));
                else if (m_pg) // decided by the operands' types
                    put(QStringLiteral("(") + leftText + QStringLiteral(" + ") + rightText + QStringLiteral(")"));
                else
                    put(QStringLiteral("tsql_add(") + leftText + QStringLiteral(", ") + rightText
                        + QStringLiteral(")"));
                left = Info();
                left.text = text;
            } else if (acceptOp("-")) {
                put(QStringLiteral("-"));
                multiplicative();
                left = Info();
                minus = true;
            } else {
                checked();
                return left;
            }
        }
    }

    // As on the hospital server, a zero divisor is a divide-by-zero error and
    // a product too large for a float an overflow error.
    Info multiplicative()
    {
        // On SQLite "a / b * 2" becomes tsql_finite("a" / tsql_divisor("b") * ?): the divisor is
        // wrapped as it is read, the whole chain once at its end.
        const qsizetype start = m_sql.size();
        Info left = unary();
        bool product = false;
        while (isOp("*") || isOp("/") || isOp("%") || isOp("&") || isOp("|") || isOp("^")) {
            const QString op = cur().text;
            put(op);
            ++m_i;
            if ((op == u"/" || op == u"%") && !m_pg) { // PostgreSQL refuses a zero divisor itself
                put(QStringLiteral("tsql_divisor("));
                unary();
                putRaw(QStringLiteral(")"));
            } else {
                unary();
            }
            product |= op == u"*" || op == u"/";
            left = Info();
        }
        if (product && !m_pg) {
            const QString text = m_sql.mid(start).trimmed();
            m_sql.truncate(start);
            put(QStringLiteral("tsql_finite(") + text + QStringLiteral(")"));
        }
        return left;
    }

    Info unary()
    {
        // "-5" is one literal, so a negative amount is checked as written.
        if (isOp("-") && m_t[m_i + 1].kind == Token::Number) {
            // Only the mark is written; the sign goes into the slot and literalValue applies it.
            // The result still counts as a lone literal, so it gets the conversion of its column.
            // Looking at the next token is in bounds because the current one is an operator and
            // End comes after it.
            ++m_i;
            const Info info = primary();
            m_params[info.slot].negate = true;
            return info;
        }
        if (acceptOp("-")) {
            // put() sets a space before this sign when another stands before it. Without that
            // space two signs in a row would read "--", which starts a comment in SQL.
            put(QStringLiteral("-"));
            unary();
            return Info();
        }
        if (acceptOp("+"))
            return unary();
        if (acceptOp("~")) {
            put(QStringLiteral("~"));
            unary();
            return Info();
        }
        return primary();
    }

    Info primary()
    {
        Info info;
        const Token &t = cur();
        if (t.kind == Token::String || t.kind == Token::Number) {
            info.lone = true;
            info.text = t.kind == Token::String;
            // How the value is converted is not known at this point; the caller sets it when the
            // literal turns out to meet a column.
            info.slot = bindLiteral(t);
            ++m_i;
            return info;
        }
        if (acceptKw("null")) {
            put(QStringLiteral("NULL"));
            return info;
        }
        // Nothing is told about what stands in brackets: a literal written as (5) is not lone, and
        // it is bound without the conversion of its column. Commas are allowed inside, and a
        // select makes it a subquery.
        if (isOp("(")) {
            ++m_i;
            put(QStringLiteral("("));
            if (isKw("select")) {
                selectStatement();
            } else {
                exprList();
            }
            expectOp(")");
            putRaw(QStringLiteral(")"));
            return info;
        }
        if (acceptKw("case")) {
            put(QStringLiteral("CASE"));
            // With no WHEN directly after CASE, an expression comes first and is compared with the
            // WHEN values.
            if (!isKw("when"))
                expr();
            while (acceptKw("when")) {
                put(QStringLiteral("WHEN"));
                expr();
                expectKw("then");
                put(QStringLiteral("THEN"));
                expr();
            }
            if (acceptKw("else")) {
                put(QStringLiteral("ELSE"));
                expr();
            }
            expectKw("end");
            put(QStringLiteral("END"));
            return info;
        }
        if (acceptKw("exists")) {
            expectOp("(");
            put(QStringLiteral("EXISTS ("));
            selectStatement();
            expectOp(")");
            putRaw(QStringLiteral(")"));
            return info;
        }
        // CAST names the value first and the type last, while tsql_convert wants the type first.
        // So the SQL of the value is cut out and written again behind the type: CAST(a AS
        // varchar(10)) gives (tsql_convert('varchar(10)',"a", NULL) COLLATE TSQL).
        if (isKw("cast") && isOp("(", 1)) {
            m_i += 2;
            put(QStringLiteral("(tsql_convert("));
            const qsizetype at = m_sql.size();
            expr();
            const QString value = m_sql.mid(at);
            m_sql.truncate(at);
            expectKw("as");
            const QString type = dataType();
            expectOp(")");
            if (m_pg) {
                // Takes back the opening of the call written above, since PostgreSQL gets a
                // different call for each type.
                m_sql.truncate(at - QStringLiteral("(tsql_convert(").size());
                put(pgConvert(type, value.trimmed(), QStringLiteral("NULL")));
            } else {
                putRaw(quoteText(type) + QStringLiteral(",") + value + QStringLiteral(", NULL)")
                        + collationFor(type) + QStringLiteral(")"));
            }
            info.text = isCharType(type);
            info.date = isDateType(type);
            return info;
        }
        if (isKw("convert") && isOp("(", 1)) {
            m_i += 2;
            const QString type = dataType();
            expectOp(",");
            const qsizetype from = m_sql.size();
            put(QStringLiteral("(tsql_convert(") + quoteText(type) + QStringLiteral(","));
            const qsizetype valueAt = m_sql.size();
            expr();
            const QString value = m_sql.mid(valueAt).trimmed();
            QString style = QStringLiteral("NULL");
            if (acceptOp(",")) {
                if (!at(Token::Number))
                    unsupported(QStringLiteral("a convert style that is not a number"));
                // The style is written into the SQL as it stands, so its literal is recorded as
                // fixed.
                fixLiteral(cur());
                style = cur().text;
                putRaw(QStringLiteral(", ") + cur().text);
                ++m_i;
            } else {
                putRaw(QStringLiteral(", NULL"));
            }
            expectOp(")");
            if (m_pg) {
                // Drops the call begun above and writes the value again in the PostgreSQL form.
                // The value appears once in it, so its marks still match the slots.
                m_sql.truncate(from);
                put(pgConvert(type, value, style));
            } else {
                putRaw(QStringLiteral(")") + collationFor(type) + QStringLiteral(")"));
            }
            info.text = isCharType(type);
            info.date = isDateType(type);
            return info;
        }
        if (t.kind == Token::Ident && t.text.startsWith(u'@'))
            unsupported(QStringLiteral("variable '%1'").arg(t.text));
        if ((isKw("left") || isKw("right")) && isOp("(", 1)) {
            // LEFT and RIGHT are reserved because of the joins, so isName would refuse them; with
            // a bracket after them they are the text functions.
            const QStringList name{cur().text};
            ++m_i;
            return functionCall(name);
        }
        if (!isName())
            syntaxError();
        const QStringList parts = dottedName();
        if (isOp("("))
            return functionCall(parts);
        // A column is written bare or with one prefix. Longer names and names with an empty part
        // are refused.
        if (parts.size() > 2 || parts.contains(QString()))
            unsupported(QStringLiteral("the column name '%1'").arg(parts.join(u'.')));
        if (parts.size() == 1 && parts[0].compare(u"current_timestamp", Qt::CaseInsensitive) == 0) {
            put(QStringLiteral("getdate()"));
            return info;
        }
        QString sql;
        for (const QString &p : parts)
            sql += (sql.isEmpty() ? QString() : QStringLiteral(".")) + qn(p);
        put(sql);
        info.column = true;
        // Kind and text come from two lookups: the kind steers how a literal beside the column is
        // read, while text has to be certain before '+' may become '||'.
        info.kind = columnKind(parts);
        info.text = columnIsText(parts);
        info.date = info.kind == Coerce::DateTime;
        return info;
    }

    // A column every table in scope that has it declares as text.
    bool columnIsText(const QStringList &parts) const
    {
        // Stricter than columnKind: every table in scope that has the column must declare it as
        // text, and a derived table that might supply it makes the answer false. A wrong yes would
        // join two numbers as texts instead of adding them; a no merely leaves the choice to run
        // time.
        bool found = false;
        for (const Scoped &s : m_scope) {
            if (parts.size() == 2 && s.alias.compare(parts[0], Qt::CaseInsensitive) != 0)
                continue;
            if (!s.table)
                return false; // a derived table: its columns' types are not known here
            if (const ColumnInfo *c = s.table->column(parts.last())) {
                if (coercionFor(c->type) != Coerce::Text)
                    return false;
                found = true;
            }
        }
        return found;
    }

    // convert/cast on PostgreSQL, decided by the target type: the helpers
    // (tsql_text, tsql_int, tsql_money, tsql_datetime) are overloaded by the
    // source's type.
    QString pgConvert(const QString &type, const QString &value, const QString &style) const
    {
        // "varchar(10)" is split into the base varchar and the size 10; without a bracket the size
        // is empty. The value is used once in whichever form is returned, which it must be: its
        // '?' marks have one slot each.
        const QString base = type.section(u'(', 0, 0);
        const QString size = type.contains(u'(') ? type.section(u'(', 1).chopped(1) : QString();
        if (isCharType(type)) {
            QString text = QStringLiteral("tsql_text(%1, %2)").arg(value, style);
            // Cut to the declared length, as a conversion to varchar(10) does. The size max, or
            // none, leaves the text whole.
            if (!size.isEmpty() && size != u"max")
                text = QStringLiteral("left(%1, %2)").arg(text, size);
            return u'(' + text + textCollation() + u')';
        }
        if (base.contains(u"int") || base == u"bit")
            return QStringLiteral("tsql_int(%1)").arg(value);
        if (base.contains(u"money"))
            return QStringLiteral("tsql_money(%1)").arg(value);
        // A decimal without a size has 18 digits and no decimals in T-SQL. PostgreSQL would keep
        // the decimals when no size is given, so the default is written out.
        if (base == u"decimal" || base == u"numeric")
            return QStringLiteral("CAST(%1 AS numeric(%2))").arg(value, size.isEmpty() ? QStringLiteral("18,0") : size);
        if (base == u"float" || base == u"real")
            return QStringLiteral("CAST(%1 AS double precision)").arg(value);
        // The time of day is taken off; the date-time types below keep it.
        if (base == u"date")
            return QStringLiteral("date_trunc('day', tsql_datetime(%1, %2))").arg(value, style);
        return QStringLiteral("tsql_datetime(%1, %2)").arg(value, style);
    }

    static bool isCharType(const QString &type) { return type.contains(u"char") || type == u"text"; }
    static bool isDateType(const QString &type) { return type.section(u'(', 0, 0).contains(u"date"); }

    Coerce columnKind(const QStringList &parts) const
    {
        // The first table in scope that has the column decides. Derived tables are passed over,
        // and a column found nowhere gives None, which leaves the literal beside it as written.
        for (const Scoped &s : m_scope) {
            if (!s.table)
                continue;
            if (parts.size() == 2 && s.alias.compare(parts[0], Qt::CaseInsensitive) != 0)
                continue;
            if (const ColumnInfo *c = s.table->column(parts.last()))
                return coercionFor(c->type);
        }
        return Coerce::None;
    }

    static QString quoteText(const QString &s)
    {
        QString q = s;
        q.replace(u'\'', QStringLiteral("''"));
        return u'\'' + q + u'\'';
    }

    QString collationFor(const QString &type) const
    {
        if (type.contains(u"char") || type == u"text")
            return textCollation();
        // On SQLite a date-time is stored as text and needs a collation of its own to compare
        // rightly; PostgreSQL has a real type for it. The texts returned start with a space, so
        // they can be appended directly.
        if (type.contains(u"date") && !m_pg)
            return QStringLiteral(" COLLATE TSQLDATE");
        return QString();
    }

    // "varchar", "Varchar(10)", "decimal(12, 2)", "int" -> lower case text
    QString dataType()
    {
        if (!at(Token::Ident) && !at(Token::QuotedIdent))
            syntaxError();
        // The type is brought to one form, "Decimal(12, 2)" to "decimal(12,2)", and the checks on
        // types further up rely on the lower case.
        QString type = cur().text.toLower();
        ++m_i;
        if (acceptOp("(")) {
            type += u'(';
            for (bool first = true; !isOp(")"); first = false) {
                if (!first)
                    expectOp(",");
                if (at(Token::Number)) {
                    // The size becomes part of the SQL, so varchar(10) and varchar(20) need SQL of
                    // their own although their shape is the same.
                    fixLiteral(cur());
                } else if (!isKw("max")) {
                    syntaxError();
                }
                type += (first ? QString() : QStringLiteral(",")) + cur().text.toLower();
                ++m_i;
            }
            ++m_i;
            type += u')';
        }
        static const QStringList known = {"varchar", "nvarchar", "char",     "nchar",   "text",
                                          "int",     "integer", "bigint",   "smallint", "tinyint",
                                          "bit",     "money",   "smallmoney", "decimal", "numeric",
                                          "float",   "real",    "datetime", "smalldatetime", "date"};
        if (!known.contains(type.section(u'(', 0, 0)))
            unsupported(QStringLiteral("the data type '%1'").arg(type));
        return type;
    }

    // True when every argument is a text by its making.
    bool args(int expected)
    {
        // EXPECTED is the count as T-SQL has it, -1 for a free number. The closing bracket is
        // taken and written here, so the caller writes just the opening one. An empty list does
        // not count as text.
        int count = 0;
        bool allText = true;
        if (!isOp(")")) {
            for (;;) {
                allText &= expr().text;
                ++count;
                if (!acceptOp(","))
                    break;
                putRaw(QStringLiteral(","));
            }
        }
        expectOp(")");
        putRaw(QStringLiteral(")"));
        if (expected >= 0 && count != expected)
            throw SqlError(QStringLiteral("The function takes %1 arguments, %2 given.")
                               .arg(expected)
                               .arg(count));
        return allText && count > 0;
    }

    // Arguments that are literals or NULL only, up to the closing ')' (taken);
    // anything else leaves the position where it was and answers false.
    bool constantArgs(std::vector<ProcArg> &out)
    {
        // The position is remembered because the arguments are read on trial: on false the caller
        // parses them again as expressions. OUT is to be used only after true.
        const size_t start = m_i;
        while (!isOp(")")) {
            ProcArg a;
            const bool negative = isOp("-") && ahead(1).kind == Token::Number;
            if (negative)
                ++m_i;
            if (at(Token::String) || at(Token::Number)) {
                a.kind = ProcArg::Literal;
                a.literal = cur().literal;
                a.negate = negative;
            } else if (!negative && isKw("null")) {
                a.kind = ProcArg::Null;
            } else {
                m_i = start;
                return false;
            }
            ++m_i;
            out.push_back(a);
            const bool more = acceptOp(",");
            // After a comma another argument has to come, without one the closing bracket. So "f(1
            // + 2)" and "f(1,)" both end the trial here.
            if (more ? isOp(")") : !isOp(")")) {
                m_i = start;
                out.clear();
                return false;
            }
        }
        ++m_i;
        return true;
    }

    Info functionCall(const QStringList &parts)
    {
        expectOp("(");
        Info info;
        if (parts.size() > 1) {
            // A name with points is one of the program's own functions; a plain name is a built-in
            // one and is looked up further down.
            const ObjectName name = objectName(parts);
            const FuncEntry *f = findFunction(name.database, name.object);
            if (!f)
                throw SqlError(QStringLiteral("Unknown function '%1'.").arg(name.written));
            if (m_pg) {
                std::vector<ProcArg> constants;
                if (constantArgs(constants)) {
                    // With constant arguments the call does not depend on a row, so it is noted
                    // apart and stands in the SQL as one '?'. Its slot has -1 for the literal and
                    // carries the index of the call instead.
                    m_out.calls.push_back(ScalarCall{f->database, f->name, std::move(constants)});
                    put(QStringLiteral("?"));
                    m_params.push_back(ParamSlot{-1, Coerce::None, false, int(m_out.calls.size()) - 1});
                    return info;
                }
            }
            // Records which function the SQL calls, under the registry's names. The number of
            // arguments is not checked at this point.
            m_out.functions.emplace_back(f->database, f->name);
            put(quoteName(sqlFunctionName(*f)) + QStringLiteral("("));
            args(-1);
            return info;
        }
        const QString name = parts[0].toLower();
        struct Simple {
            const char *tsql;
            const char *sql;
            int args;
            bool text; // yields a text compared the server's way
        };
        // T-SQL name, name in the SQL, number of arguments (-1 when it may vary) and whether the
        // result is a text. Names are matched in lower case, and a built-in function missing here
        // and from the cases below is refused as unknown.
        static const Simple simple[] = {
            {"isnull", "ifnull", 2, false},   {"coalesce", "coalesce", -1, false},
            {"nullif", "nullif", 2, false},   {"getdate", "getdate", 0, false},
            {"len", "len", 1, false},         {"charindex", "charindex", -1, false},
            {"abs", "abs", 1, false},         {"round", "round", -1, false},
            {"floor", "floor", 1, false},     {"ceiling", "ceil", 1, false},
            {"isnumeric", "isnumeric", 1, false}, {"power", "power", 2, false},
            {"sign", "sign", 1, false},
            {"ltrim", "ltrim", 1, true},      {"rtrim", "rtrim", 1, true},
            {"upper", "upper", 1, true},      {"lower", "lower", 1, true},
            {"left", "tsql_left", 2, true},   {"right", "tsql_right", 2, true},
            {"substring", "substr", 3, true}, {"replace", "replace", 3, true},
            {"replicate", "replicate", 2, true}, {"space", "space", 1, true},
        };
        for (const Simple &s : simple) {
            if (name != QLatin1String(s.tsql))
                continue;
            // The table holds the SQLite names. PostgreSQL has no ifnull, and coalesce with two
            // arguments does the same.
            QString fn = QString::fromLatin1(s.sql);
            if (m_pg && name == u"isnull")
                fn = QStringLiteral("coalesce");
            else if (m_pg && name == u"replace")
                fn = QStringLiteral("tsql_replace");
            // The extra bracket is for the collation that follows the call: UPPER(a) becomes
            // (upper("a") COLLATE TSQL), so whatever compares with it treats the result the way
            // the server does.
            if (s.text)
                put(QStringLiteral("(") + fn + QStringLiteral("("));
            else
                put(fn + QStringLiteral("("));
            const bool textArgs = args(s.args);
            if (s.text)
                putRaw(textCollation() + u')');
            // isnull/coalesce of texts is a text; the text functions always are.
            info.text = s.text || (textArgs && (name == u"isnull" || name == u"coalesce"));
            return info;
        }
        if (name == u"count" || name == u"sum" || name == u"max" || name == u"min" || name == u"avg") {
            put(name + QStringLiteral("("));
            if (acceptKw("distinct"))
                put(QStringLiteral("DISTINCT"));
            else
                acceptKw("all");
            if (name == u"count" && acceptOp("*")) {
                // The star is no expression, so args() cannot read it; the closing bracket is
                // written and taken here instead.
                putRaw(QStringLiteral("*)"));
                expectOp(")");
                return info;
            }
            args(1);
            return info;
        }
        if (name == u"year" || name == u"month" || name == u"day") {
            // YEAR(d) is written as tsql_datepart('year', d). args(1) counts the argument of the
            // command, not the part name added in front.
            put(QStringLiteral("tsql_datepart('") + name + QStringLiteral("',"));
            args(1);
            return info;
        }
        if (name == u"datediff" || name == u"dateadd" || name == u"datepart") {
            if (!at(Token::Ident))
                syntaxError();
            // The part is a bare word such as day and is passed as a quoted text. It is a name and
            // not a literal, so the shape key already tells commands with different parts apart
            // and nothing has to be recorded as fixed.
            const QString part = cur().text.toLower();
            ++m_i;
            expectOp(",");
            const bool add = name == u"dateadd";
            // DATEADD(day, 3, d) becomes (tsql_dateadd('day', ?, "d") COLLATE TSQLDATE) on SQLite.
            // The outer bracket is there for the collation, and the other two functions give no
            // date and go without it.
            put((add ? QStringLiteral("(") : QString()) + QStringLiteral("tsql_") + name
                 + QStringLiteral("(") + quoteText(part) + QStringLiteral(","));
            args(name == u"datepart" ? 1 : 2);
            if (add)
                putRaw(m_pg ? QStringLiteral(")") : QStringLiteral(" COLLATE TSQLDATE)"));
            return info;
        }
        throw SqlError(QStringLiteral("Unknown function '%1'.").arg(parts[0]));
    }
};

} // namespace

// TOKENS has to be a list from tokenize, with End as its last token and the literals numbered. A
// command that cannot be translated leaves through SqlError, so a caller gets a complete result or
// none. Literal values are not in the result except for those recorded as fixed.
Compiled translate(const std::vector<Token> &tokens, const SchemaLookup &schema, Dialect dialect)
{
    Compiled out;
    Parser(tokens, schema, out, dialect).batch();
    return out;
}

} // namespace srv
