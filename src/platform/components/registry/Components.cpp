/*
 * Creates components by program name and drops the shared ones. createObject looks for a creator
 * set through setCreator first and falls back to the built-in classes; both lookups lower-case the
 * name, so letter case does not matter.
 */
#include "platform/components/registry/Components.h"

#include "platform/db/SharedConnection.h"

#include <QHash>

namespace components {

namespace {
QHash<QString, Creator> &overrides()
{
    static QHash<QString, Creator> m;
    return m;
}

// The void pointer keeps the right deleter but no type check: CreateObject casts it statically, so
// the caller must ask for the class made here.
std::shared_ptr<void> builtIn(const QString &progId)
{
    const QString id = progId.toLower();
    if (id == LoginProgId.toLower())
        return std::make_shared<clsCurrentUser>();
    if (id == CodeSearchProgId.toLower())
        return std::make_shared<clsCodeSearch>();
    if (id == PatientSearchProgId.toLower())
        return std::make_shared<clsPatientSearch>();
    if (id == BillingProgId.toLower())
        return std::make_shared<clsBilling>();
    if (id == FileSystemProgId.toLower())
        return std::make_shared<FileSystemObject>();
    return nullptr;
}
} // namespace

std::shared_ptr<void> createObject(const QString &progId)
{
    const auto it = overrides().constFind(progId.toLower());
    std::shared_ptr<void> object = it != overrides().constEnd() ? (*it)() : builtIn(progId);
    if (!object)
        throw db::Error(QStringLiteral("ActiveX component can't create object: %1").arg(progId));
    return object;
}

Creator setCreator(const QString &progId, Creator creator)
{
    // Taking the old creator out first means an empty replacement leaves no entry, and
    // createObject falls back to builtIn.
    Creator old = overrides().take(progId.toLower());
    if (creator)
        overrides().insert(progId.toLower(), std::move(creator));
    return old;
}

void releaseAll()
{
    CurrentUser.reset();
    CodeSearch.reset();
    PatientSearch.reset();
    PatientClass.reset();
    Admission.reset();
    BillingServer.reset();
    FSO.reset();
    SharedConnectionPtr().reset();
}

} // namespace components
