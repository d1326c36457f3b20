#pragma once
// One doctor category (code and name) of the category file: loaded by code,
// or picked through the category look-up list (frmLookUpNew, kind 3), unseen
// when the search text names one category alone.

#include "platform/db/Connection.h"

#include <QString>
#include <memory>

class clsDocCategory {
public:
    clsDocCategory();

    // Kept until the record ends; the query goes through the shared connection.
    void setActiveConnection(std::shared_ptr<db::Connection> connection) { m_connection = std::move(connection); }

    QString code() const { return m_code; }
    void setCode(const QString &value) { m_code = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString &value) { m_description = value; }

    // True when the category of that code is held (already held, or the
    // code is empty: the record is then cleared); false when the code is
    // not on file (the record is cleared) or the read fails.
    bool LoadDoctorCategory(const QString &CategoryCode);
    // A category code or the beginning of a category name ("" lists every
    // category); true when a category was chosen and loaded. A cancelled
    // list leaves the record as it was.
    bool SearchDoctorCategory(const QString &SearchText);

private:
    void clear();

    std::shared_ptr<db::Connection> m_connection;
    QString m_code;
    QString m_description;
};
