#pragma once
// One doctor category (code and name) of the category file: loaded by code,
// or picked through the category look-up list (frmLookUpNew, kind 3), unseen
// when the search text names one category alone. The shared look-up record
// (lookup/clsCodeEntity) with the category query.

#include "lookup/clsCodeEntity.h"

#include <QString>

class clsDocCategory : private clsCodeEntity {
public:
    clsDocCategory();

    // Kept until the record ends; the query goes through the shared connection.
    using clsCodeEntity::setActiveConnection;

    QString code() const { return clsCodeEntity::code; }
    void setCode(const QString &value) { clsCodeEntity::code = value; }
    QString Description() const { return clsCodeEntity::Description; }
    void setDescription(const QString &value) { clsCodeEntity::Description = value; }

    // True when the category of that code is held (already held, or the
    // code is empty: the record is then cleared); false when the code is
    // not on file (the record is cleared) or the read fails.
    bool LoadDoctorCategory(const QString &CategoryCode) { return load(CategoryCode); }
    // A category code or the beginning of a category name ("" lists every
    // category); true when a category was chosen and loaded. A cancelled
    // list leaves the record as it was.
    bool SearchDoctorCategory(const QString &SearchText) { return search(SearchText); }

    static Statement loadQuery(const QString &CategoryCode);
};
