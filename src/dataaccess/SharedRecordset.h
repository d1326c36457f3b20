#pragma once
// The two record sets the procedure classes share program-wide: search
// results on one, counts and writes on the other. Each is either closed or
// open on one result; opening an open one is refused, so a caller that
// forgot to close the previous result hears about it instead of reading
// stale rows.

#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

class SharedRecordset {
public:
    bool isOpen() const { return m_open; }

    // Sends the command on the program's connection and keeps its first row
    // set. Refused (db::Error, nothing sent) while open. A failed command
    // leaves the record set closed; so does a command that returns no rows
    // at all (a write).
    void open(const db::Command &command);
    // Open on an empty result without sending anything (an unknown choice).
    void openEmpty();
    // Closing a closed record set does nothing.
    void close();

    // These need an open record set (db::Error otherwise).
    long recordCount() const;
    bool eof() const;
    void moveFirst();
    void moveNext();
    QVariant value(const QString &column) const;
    // The column as text, NULL as "".
    QString text(const QString &column) const;
    // The rows themselves, e.g. for a list that copies them before the
    // opener closes the record set.
    const db::Recordset &rows() const;

private:
    void requireOpen() const;
    db::Recordset m_rows;
    bool m_open = false;
};

// Created on first use, alive for the whole run.
SharedRecordset &SearchRecordset();
SharedRecordset &ProcedureRecordset();
// Lets go of the search result (the account-status computation does at
// its end): the record set is closed, as a new one would be.
void ReleaseSearchRecordset();

// Closes a record set when the scope ends, whatever way it ends.
class CloseOnExit {
public:
    explicit CloseOnExit(SharedRecordset &rs) : m_rs(rs) {}
    ~CloseOnExit() { m_rs.close(); }
    CloseOnExit(const CloseOnExit &) = delete;
    CloseOnExit &operator=(const CloseOnExit &) = delete;

private:
    SharedRecordset &m_rs;
};
