#pragma once
// The statements of a golden-test fixture file (reports/golden/*.sql, as
// rptexport --fixture reads them): split at its "GO" lines, comment lines
// left out. Qt Core only, so a server-level test can use it.

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace testsupport {

inline QStringList fixtureFileStatements(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QString &part :
         QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\\n\\s*GO\\s*\\n")))) {
        QStringList lines;
        for (const QString &l : part.split(QLatin1Char('\n')))
            if (!l.trimmed().startsWith(QLatin1String("--")) && l.trimmed() != QLatin1String("GO"))
                lines << l;
        const QString sql = lines.join(QLatin1Char('\n')).trimmed();
        if (!sql.isEmpty())
            out << sql;
    }
    return out;
}

} // namespace testsupport
