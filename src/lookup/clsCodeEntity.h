#pragma once
// A code and its name from a master file, loaded by code or picked through
// the look-up list (frmLookUpNew), unseen when the search text names one
// entry alone: the one look-up record of the subsystems. The rentals'
// clsDoctor and clsRevenue and the doctors' clsDocCategory are this with
// their own query and list.

#include "platform/db/Connection.h"
#include "platform/runtime/ProcCall.h"

#include <QString>
#include <cstdint>
#include <memory>

class clsCodeEntity {
public:
    virtual ~clsCodeEntity() = default;

    QString Status;
    QString code;
    QString Description;

    // Kept until the entity ends; the queries use the shared connection.
    void setActiveConnection(std::shared_ptr<db::Connection> connection) { m_connection = std::move(connection); }

protected:
    clsCodeEntity(std::int16_t lookupType, Statement (*loadQuery)(const QString &code), const char *codeColumn,
                  const char *nameColumn);
    // True when the entry is held (already held, or an empty code: the
    // entity is emptied); false when it is not on file or the read fails.
    bool load(const QString &Code);
    // True when an entry was picked and loaded; a cancelled list leaves the
    // entity as it was.
    bool search(const QString &SearchText);

private:
    void clear();

    std::int16_t m_lookupType;
    Statement (*m_loadQuery)(const QString &);
    const char *m_codeColumn;
    const char *m_nameColumn;
    std::shared_ptr<db::Connection> m_connection;
};
