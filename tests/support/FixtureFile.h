#pragma once
// The statements of a golden-test fixture file (reports/golden/*.sql, as
// rptexport --fixture reads them), split by the server's one splitter
// (server/ScriptBatches.h). Qt Core only, so a server-level test can use it.

#include "server/ScriptBatches.h"

#include <QFile>
#include <QStringList>

namespace testsupport {

inline QStringList fixtureFileStatements(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return srv::scriptBatches(QString::fromUtf8(f.readAll()));
}

} // namespace testsupport
