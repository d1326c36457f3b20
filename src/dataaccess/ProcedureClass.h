#pragma once
// What the five procedure classes share: each runs its members, looked up
// by name in the member index, on its own shared record set.
//
//   SharedRecordset &rs = SearchProcedures().Rows("Accounts", {"", 3});
//   if (rs.recordCount() > 0) ...;
//   rs.close();
//
// Nothing is caught here: a refused command, a lost connection or opening
// a record set that is still open reaches the caller as db::Error.

#include "dataaccess/SharedRecordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

struct MemberSpec;

class ProcedureClass {
public:
    // A record-set function: the shared record set, open on the rows. An
    // unknown selector opens it on no rows and sends nothing.
    SharedRecordset &Rows(const QString &member, const QVariantList &args = {});
    // A value function: one column of the first row ("" or 0 without a
    // row). The record set is closed afterwards, also when the read fails.
    QVariant Value(const QString &member, const QVariantList &args = {});
    // A count function: the rows or a column of the first row (0 without a
    // row); closed afterwards, also when the read fails.
    double Count(const QString &member, const QVariantList &args = {});
    // A write procedure (or one that sends nothing).
    void Write(const QString &member, const QVariantList &args = {});

    // The record set this class runs its commands on.
    SharedRecordset &recordset() const { return m_recordset(); }
    const char *owner() const { return m_owner; }

protected:
    ProcedureClass(const char *owner, SharedRecordset &(*recordset)())
        : m_owner(owner), m_recordset(recordset) {}

private:
    const MemberSpec *choose(const QString &member, const QVariantList &args, int shapes,
                             QString *merged = nullptr) const;
    const char *m_owner;
    SharedRecordset &(*m_recordset)();
};

// The three writing classes also carry the old connection stub: it reads
// nothing, does nothing and answers false.
class WritingProcedureClass : public ProcedureClass {
public:
    bool EstablishedConnection(const QString &ServerName, const QString &Databasename) const;

protected:
    using ProcedureClass::ProcedureClass;
};
