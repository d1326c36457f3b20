#pragma once
// The program has no built-in supervisor code: a fixture that opens a
// guarded window sets one. The hash is stored as the administrator's tool
// stores it (the upper-cased code), made once per code for the run, since an
// interactive Argon2id hash is slow to make.

#include "platform/db/ServerRules.h"

#include <QHash>
#include <QString>

namespace testsupport {

inline QString supervisorCodeHash(const QString &code)
{
    static QHash<QString, QString> made;
    auto it = made.find(code);
    if (it == made.end())
        it = made.insert(code, db::hashPassword(code.toUpper()));
    return *it;
}

} // namespace testsupport
