/*
 * Holds one code with its name and reloads it only when another code is asked for. The derived
 * class supplies the query and the two column names; a search goes through frmLookUpNew and then
 * the same load.
 */
#include "lookup/clsCodeEntity.h"

#include "lookup/frmLookUpNew.h"
#include "platform/db/SharedConnection.h"

#include <exception>

clsCodeEntity::clsCodeEntity(std::int16_t lookupType, Statement (*loadQuery)(const QString &), const char *codeColumn,
                             const char *nameColumn)
    : m_lookupType(lookupType), m_loadQuery(loadQuery), m_codeColumn(codeColumn), m_nameColumn(nameColumn)
{
}

void clsCodeEntity::clear()
{
    code.clear();
    Description.clear();
    Status.clear();
}

bool clsCodeEntity::load(const QString &Code)
{
    // The code already held costs no query.
    if (Code == code)
        return true;
    if (Code.isEmpty()) {
        clear();
        return true;
    }
    try {
        db::Recordset rs = SharedConnection().execute(m_loadQuery(Code.trimmed()));
        if (rs.eof()) {
            // Not on file empties the entity, while a failed query leaves the former entry in
            // place.
            clear();
            return false;
        }
        code = rs.text(QString::fromLatin1(m_codeColumn));
        Description = rs.text(QString::fromLatin1(m_nameColumn));
        return true;
    } catch (const std::exception &) {
        return false; // the caller sees no entry
    }
}

bool clsCodeEntity::search(const QString &SearchText)
{
    const QString chosen = forms::get<frmLookUpNew>().Choose(SearchText, m_lookupType);
    return !chosen.isEmpty() && load(chosen);
}
