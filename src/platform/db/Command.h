#pragma once
// What the connection sends: a command text that only these makers give.
//
//   conn.execute("SELECT Name FROM Billing..tbRoom");           // a literal, as written
//   conn.execute(ProcCall("Billing..sp_X", {idNum, amount}));  // a call, by the one builder
//   conn.execute(Statement("SELECT Name FROM Billing..tbRoom WHERE RoomID = ?", {room}));
//   conn.execute(db::HandWritten(sql));                         // any other text, named as such
//
// A text put together at run time (a QString joined or .arg()-filled) is no
// command until it is named: a call with values goes through ProcCall, a
// statement with values through Statement (its fixed text a literal), each
// value written by the one rule so that the server takes it as one literal
// and binds it; anything else says it is hand-written where it is sent, so
// a reader sees every text the program did not build by rule.

#include <QString>

#include <cstddef>

class ProcCall;
class Statement;

namespace db {

// A string literal, taken at compile time: a statement's fixed text
// (Statement), never a text put together at run time.
class Literal {
public:
    template <std::size_t N>
    consteval Literal(const char (&literal)[N]) : m_literal(literal), m_size(qsizetype(N) - 1)
    {
    }
    QString text() const { return QString::fromUtf8(m_literal, m_size); }

private:
    const char *m_literal;
    qsizetype m_size;
};

// A text sent as it was written by hand: a statement put together by the
// caller (a window's own SELECT with its values), a template's command read
// from its file, a test's or an administrator's own SQL.
class HandWritten {
public:
    explicit HandWritten(QString text) : m_text(std::move(text)) {}
    // A built call is a command of its own: named hand-written it would
    // hide that the builder made it.
    HandWritten(const ::ProcCall &) = delete;
    const QString &text() const { return m_text; }

private:
    friend class Command;
    QString m_text;
};

class Command {
public:
    // A string literal, taken at compile time: a text in a variable, joined
    // or filled, is not one.
    template <std::size_t N>
    consteval Command(const char (&literal)[N]) : m_literal(literal), m_size(qsizetype(N) - 1)
    {
    }
    Command(HandWritten written) : m_text(std::move(written.m_text)) {}

    QString text() const { return m_literal ? QString::fromUtf8(m_literal, m_size) : m_text; }

private:
    // The builders' texts (ProcCall's and Statement's conversions).
    friend class ::ProcCall;
    friend class ::Statement;
    struct Built {};
    Command(Built, QString text) : m_text(std::move(text)) {}

    const char *m_literal = nullptr;
    qsizetype m_size = 0;
    QString m_text;
};

} // namespace db
