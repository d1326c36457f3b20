/*
 * Builds the SQL text of procedure calls and statements by appending values that are already
 * rendered to fixed text. A ProcArg turns one value into its literal when it is constructed, and
 * ProcCall::arg and Statement copy that literal in without reading it again. Names, separators,
 * gaps and tails go through checked, which throws before they join the text. Order matters in a
 * chain: gap acts on the arg that follows it, while tail appends at once.
 */
#include "platform/runtime/ProcCall.h"

#include "platform/runtime/TextFunctions.h"

#include <stdexcept>
#include <string>

namespace {

// Doubling comes before wrapping, so the outer pair stays single: A'1 becomes 'A''1' and the empty
// text becomes ''.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + SqlQuote(text) + QLatin1Char('\'');
}

// A procedure's name as a call writes it: a dotted name, brackets allowed,
// "exec" before it, blanks around it.
bool isName(const QString &text)
{
    // Only the indexes move. The caller's text keeps its outer blanks and enters the call as
    // written. A tab is no blank here, so the loop below refuses it.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    qsizetype start = 0;
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    if (QStringView(text).mid(start).startsWith(QLatin1String("exec "), Qt::CaseInsensitive))
        start += 5;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = text.at(i);
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('[')
              || c == QLatin1Char(']')))
            return false;
    }
    // Empty and blank texts fail here, and so does "exec " alone: end stops at 4, start moves to
    // 5, and the loop never runs.
    return end > start;
}

// Text between or after the values: blanks and commas only.
bool isLayout(const QString &text)
{
    // The empty text passes, which is what lets gap("") and an empty separator through.
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char(','))
            return false;
    return true;
}

// A name or a layout carrying a value would be a call joined by hand that
// the builder's type vouches for: refused before anything is sent.
const QString &checked(const QString &text, bool ok, const char *what)
{
    if (!ok)
        throw std::invalid_argument(std::string("A procedure call's ") + what + " holds a value: \""
                                    + text.toStdString() + "\". Pass every value through ProcCall::arg.");
    // Hands back the same reference so that the check fits inside an initialiser; callers copy the
    // text while their argument is still alive.
    return text;
}

} // namespace

ProcArg::ProcArg(const QString &text) : m_sql(quoted(text)) {}

ProcArg::ProcArg(Currency amount) : m_sql(amount.toString()) {}

ProcArg::ProcArg(int number) : m_sql(QString::number(number)) {}

ProcArg::ProcArg(qlonglong number) : m_sql(QString::number(number)) {}

// An invalid date formats to the empty text, so quoting it gives ''.
ProcArg::ProcArg(const QDate &day) : m_sql(quoted(day.toString(QStringLiteral("MM/dd/yyyy")))) {}

ProcArg::ProcArg(const QDateTime &instant)
    : m_sql(quoted(instant.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"))))
{
}

ProcArg ProcArg::amount(Currency amount, int places)
{
    // The Sql tag picks the private constructor that stores the text as it stands; the public
    // QString constructor would put it in quotes.
    return ProcArg(Sql{}, amount.toText(places));
}

ProcArg ProcArg::amountText(Currency amount, int places)
{
    return ProcArg(Sql{}, quoted(amount.toText(places)));
}

ProcArg ProcArg::exactText(Currency amount)
{
    return ProcArg(Sql{}, quoted(amount.toString()));
}

ProcArg ProcArg::null()
{
    // Built through the tag as well, since ProcArg("NULL") as a text would send the four letters
    // in quotes.
    return ProcArg(Sql{}, QStringLiteral("NULL"));
}

ProcCall::ProcCall(const QString &name, std::initializer_list<ProcArg> args, const QString &separator)
    : m_text(checked(name, isName(name), "name")), m_separator(checked(separator, isLayout(separator), "separator"))
{
    for (const ProcArg &a : args)
        arg(a);
}

ProcCall &ProcCall::arg(const ProcArg &value)
{
    // Example with the value 5: the name "sp_X" gives "sp_X 5", "sp_X " gets no second blank, and
    // gap("") gives "sp_X5".
    if (m_first) {
        if (m_gapSet)
            m_text += m_gap;
        else if (!m_text.endsWith(QLatin1Char(' ')))
            m_text += QLatin1Char(' ');
        m_first = false;
    } else {
        // A gap replaces the separator, it is not added to it.
        m_text += m_gapSet ? m_gap : m_separator;
    }
    // Cleared after each value, so the next one falls back to m_separator unless gap is called
    // again.
    m_gapSet = false;
    m_text += value.sql();
    return *this;
}

ProcCall &ProcCall::gap(const QString &between)
{
    // The text waits here until the next arg. A second gap before that arg replaces the first, and
    // a gap with no arg after it never shows in the text.
    m_gap = checked(between, isLayout(between), "gap");
    m_gapSet = true;
    return *this;
}

ProcCall &ProcCall::tail(const QString &after)
{
    m_text += checked(after, isLayout(after), "tail");
    return *this;
}

db::Command ProcCall::withCriteria(const QString &pattern, const QString &criteria)
{
    QString out;
    bool inQuote = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A lone # is copied as text. With the criteria O'N, the pattern "sp_F '##', ##" gives
        // "sp_F 'O''N', 'O''N'".
        if (c == QLatin1Char('#') && i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('#')) {
            out += inQuote ? SqlQuote(criteria) : quoted(criteria);
            ++i;
            continue;
        }
        // A doubled apostrophe in the pattern flips the state twice and leaves it unchanged.
        // Apostrophes in the criteria are not counted, as the loop walks the pattern alone.
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        out += c;
    }
    return db::Command(db::Command::Built{}, out);
}

QStringList texts(const ProcCalls &calls)
{
    QStringList out;
    out.reserve(calls.size());
    for (const ProcCall &call : calls)
        out << call.text();
    return out;
}

Statement::Statement(db::Literal text, std::initializer_list<ProcArg> values)
{
    const QString pattern = text.text();
    const ProcArg *next = values.begin();
    // The null character means outside any quotes or brackets, the one state in which a ? takes a
    // value.
    QChar closing; // inside a quoted text, a quoted name or brackets: what ends it
    for (const QChar c : pattern) {
        if (!closing.isNull()) {
            // A doubled quote closes and opens again: the text goes on.
            if (c == closing)
                closing = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            closing = c;
        } else if (c == QLatin1Char('[')) {
            closing = QLatin1Char(']');
        } else if (c == QLatin1Char('?')) {
            if (next == values.end())
                throw std::invalid_argument("A statement has more places for values than values: \""
                                            + pattern.toStdString() + "\".");
            // The value goes straight to the output and is not scanned, so a ? or a quote inside
            // it cannot shift the places that follow.
            m_text += (next++)->sql();
            continue;
        }
        m_text += c;
    }
    // Values left over mean that text and list disagree; the constructor throws, so no Statement
    // exists to be sent.
    if (next != values.end())
        throw std::invalid_argument("A statement has more values than places for them: \"" + pattern.toStdString()
                                    + "\".");
}
