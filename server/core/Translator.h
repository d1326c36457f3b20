#pragma once
// T-SQL command text -> SQLite SQL. Every literal of the text becomes a bound
// parameter, so no value can change what a command does. Translations are
// keyed by the text's shape (literals stripped) and cached by the session.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace srv {

struct ProcEntry;

struct Token {
    enum Kind { Ident, QuotedIdent, String, Number, Op, End };
    Kind kind = End;
    QString text;     // identifier, operator, literal value (quotes removed)
    int literal = -1; // index among the literals of the text
};

// Splits T-SQL text; throws SqlError on an unclosed quote or a stray character.
std::vector<Token> tokenize(const QString &tsql);
// The text with every literal replaced by its kind: equal shapes translate alike.
QString shapeKey(const std::vector<Token> &tokens);
// shapeKey(tokenize(tsql)) and the literal tokens of tokenize(tsql), read in
// one pass without a text per word (a repeated command needs no more); false,
// with KEY and LITERALS unspecified, for a text only tokenize reads (a letter
// outside ASCII between the literals, a quote left open, a stray character).
// SPANS, when given, gets where each literal stands in the text.
struct LiteralSpan {
    qsizetype from = 0, to = 0; // its first character (a quote, N, a digit, a point); past its last
};
bool scanShape(const QString &tsql, QString &key, std::vector<Token> &literals,
               std::vector<LiteralSpan> *spans = nullptr);

// A text scanShape read, kept so that the next text of its shape is read by
// comparing the two: the words between the literals must be the same
// characters, each literal must start as the kept one does, and a literal
// written as before is taken as it was read then.
class ShapeMemo {
public:
    ShapeMemo() = default;
    ShapeMemo(const QString &text, std::vector<LiteralSpan> spans, std::vector<Token> literals);
    // True when TSQL has the kept text's shape read so, LITERALS then being
    // scanShape's literals of TSQL; false (LITERALS unspecified) when it
    // cannot tell: the text may still have that shape.
    bool read(const QString &tsql, std::vector<Token> &literals) const;
    const QString &text() const { return m_text; }

private:
    QString m_text;
    std::vector<LiteralSpan> m_spans;
    std::vector<Token> m_literals;
};

// How a literal is turned into the value bound for it.
enum class Coerce : unsigned char {
    None,     // texts as texts, numbers as numbers
    Text,     // a number written into a text column keeps its written form
    Integer,  // '1', ' 12 ' into integer/bit columns
    Number,   // ' 1500.5', '1,500.00' into decimal columns, compared with numbers
    Money,    // into money columns: exact, in range, kept to 0.0001 (else refused)
    Argument, // a procedure's argument: a decimal a double cannot carry stays its text
    DateTime, // "mm/dd/yyyy[ time]" into date-time columns -> stored ISO form; '' -> 1900-01-01
};

struct ParamSlot {
    int literal = -1;
    Coerce coerce = Coerce::None;
    bool negate = false; // a number written with a minus sign: its value is the literal's
    int call = -1;       // else the value of Compiled::calls[call], worked out before the statement
};

struct ProcArg {
    enum Kind { Literal, Null, Word } kind = Null;
    int literal = -1;
    bool negate = false;
    QString word;
};

// A registry function called on constants only, where the engine cannot call
// back into the program (PostgreSQL): run before its statement, its value bound.
struct ScalarCall {
    QString database, name;
    std::vector<ProcArg> args;
};

struct CompiledStatement {
    bool isCall = false;
    QString sql;                   // SQLite text with '?' parameters
    std::vector<ParamSlot> params; // in the order of the '?'
    QString database, procedure;   // a procedure call
    std::vector<ProcArg> args;
    // The registry entry of the call, found once per registry generation.
    mutable const ProcEntry *proc = nullptr;
    mutable quint64 procGeneration = 0;
};

struct Compiled {
    std::vector<CompiledStatement> statements;
    // Literals that shaped the translation (convert styles, ORDER BY
    // positions, aliases): the cached translation holds only for these values.
    std::vector<std::pair<int, QString>> fixed;
    // Scalar functions of the registry the SQL calls: (database, name).
    std::vector<std::pair<QString, QString>> functions;
    std::vector<ScalarCall> calls;
};

struct ColumnInfo {
    QString name;
    QString type; // declared type, upper case
    bool rowidKey = false;
};

struct TableInfo {
    QString name; // SQLite table name
    std::vector<ColumnInfo> columns;
    const ColumnInfo *column(const QString &name) const;
};

// Returns the table's description, or nullptr when there is no such table.
using SchemaLookup = std::function<const TableInfo *(const QString &sqliteTable)>;

// The engine the SQL is written for.
enum class Dialect { Sqlite, PostgreSql };

Compiled translate(const std::vector<Token> &tokens, const SchemaLookup &schema,
                   Dialect dialect = Dialect::Sqlite);

// The value bound for one literal (throws SqlError when it does not convert).
QVariant literalValue(const Token &literal, Coerce coerce, bool negate = false);
// The coercion a column's declared type asks for.
Coerce coercionFor(const QString &declaredType);

} // namespace srv
