#pragma once
// The program's one database connection. The login component opens it and
// hands out this same object as CurrentUser.SQLCONNECTION; code without
// windows reaches it here.

#include "platform/db/Connection.h"

#include <memory>

inline std::shared_ptr<db::Connection> &SharedConnectionPtr()
{
    static std::shared_ptr<db::Connection> connection;
    return connection;
}

// Throws db::Error when nobody has logged in yet.
inline db::Connection &SharedConnection()
{
    auto &c = SharedConnectionPtr();
    if (!c)
        throw db::Error(QStringLiteral("No database connection is open."));
    return *c;
}
