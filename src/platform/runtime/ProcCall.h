#pragma once
// A stored procedure's command text from its name and its values: the one
// place that quotes and formats what a window hands a procedure. Texts stand
// between apostrophes with theirs doubled (SqlQuote), amounts and numbers
// stand bare, dates in the month-first form the procedures read, NULL as the
// word. The text is the one the windows always sent, so the arguments are
// written apart by ", " unless the call names another separator, and a
// gap() keeps a layout of the system's own where it spaced a call unevenly.
//
//   ProcCall("Billing..sp_X", {idNum, amount, QDate(2026, 1, 31), ProcArg::null()})
//   -> Billing..sp_X 'A''1', 12.5, '01/31/2026', NULL

#include "platform/db/Command.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

// One value of a call, as it stands in the command text.
class ProcArg {
public:
    // A text: quoted, its apostrophes doubled; the empty text is ''.
    ProcArg(const QString &text);
    // An amount, bare and exact: plain decimal text, no grouping, no
    // trailing zeros ("1234.5", "-7", "0").
    ProcArg(Currency amount);
    // A whole number, bare.
    ProcArg(int number);
    ProcArg(qlonglong number);
    // A day: 'MM/dd/yyyy'; no date is ''.
    ProcArg(const QDate &day);
    // An instant: 'MM/dd/yyyy HH:mm:ss' (milliseconds dropped); none is ''.
    ProcArg(const QDateTime &instant);

    // An amount with exactly `places` decimals, rounded half away from
    // zero: bare (12.35) or as a quoted text ('12.35').
    static ProcArg amount(Currency amount, int places);
    static ProcArg amountText(Currency amount, int places = 2);
    // An amount as a quoted text, exact and plain as the bare form writes
    // it ('-1200', '12.5').
    static ProcArg exactText(Currency amount);
    // The word NULL.
    static ProcArg null();

    const QString &sql() const { return m_sql; }

private:
    struct Sql {};
    ProcArg(Sql, QString sql) : m_sql(std::move(sql)) {}
    QString m_sql;
};

// The name, the separator, the gaps and the tail hold the name, blanks and
// commas only: one carrying a value would be a call joined by hand that the
// builder's db::Command vouches for, so it is refused as it is built
// (std::invalid_argument).
class ProcCall {
public:
    // NAME as the call writes it ("Billing..sp_X"); one blank follows it
    // before the first value unless NAME already ends with blanks.
    explicit ProcCall(const QString &name, std::initializer_list<ProcArg> args = {},
                      const QString &separator = QStringLiteral(", "));

    // One more value, after the separator (or the gap given for it).
    ProcCall &arg(const ProcArg &value);
    // Another text before the next value only (the system's own uneven
    // spacing, kept as it was sent); before the first value it stands in
    // for the blank after the name, so gap("") runs the name into it.
    ProcCall &gap(const QString &between);
    // A text after the last value (a call the system always sent with a
    // trailing blank).
    ProcCall &tail(const QString &after);

    // A searcher's call as its window writes it, "##" where the typed
    // CRITERIA go: they are always a value, doubled inside quotes and given
    // quotes of their own outside them.
    static db::Command withCriteria(const QString &pattern, const QString &criteria);

    QString text() const { return m_text; }
    operator QString() const { return m_text; }
    // What the connection sends (db::Connection::execute).
    operator db::Command() const { return db::Command(db::Command::Built{}, m_text); }

private:
    QString m_text;
    QString m_separator;
    QString m_gap;
    bool m_gapSet = false;
    bool m_first = true;
};

// A save's calls in the order they are sent, each by the builder.
using ProcCalls = QList<ProcCall>;
// Their texts, in order (what a test compares, what the log shows).
QStringList texts(const ProcCalls &calls);

// A statement of the caller's own with its values kept apart: its fixed
// text is a string literal with a ? where each value goes (outside quotes),
// each value written by ProcArg's rule. The server reads each as one
// literal and binds it, so a value never becomes SQL, whatever it holds.
// A count of values that differs from the ?s is refused as it is built
// (std::invalid_argument).
//
//   Statement("Select * From Billing..tbZevaPromisory Where IDNum = ?", {idNum})
//   -> Select * From Billing..tbZevaPromisory Where IDNum = 'A''1'
class Statement {
public:
    Statement(db::Literal text, std::initializer_list<ProcArg> values);

    QString text() const { return m_text; }
    operator db::Command() const { return db::Command(db::Command::Built{}, m_text); }

private:
    QString m_text;
};
