#pragma once
// The fixture files of the referral and share tests, read from the source
// tree: reports/golden/fees_share_fixture.sql (the May 2024 hospital) and
// fees_share_numbers.sql (the statements and the referral document the
// golden files print).

#include "server/ScriptBatches.h"
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace sharefixture {

inline QString sourceFile(const QString &relative)
{
    return QStringLiteral(ZEVA_SOURCE_DIR "/") + relative;
}

inline QString readText(const QString &relative)
{
    QFile f(sourceFile(relative));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The statements of a fixture file (separated by lines holding only GO).
inline QStringList statements(const QString &relative)
{
    return srv::scriptBatches(readText(relative));
}

inline const QString Fixture = QStringLiteral("reports/golden/fees_share_fixture.sql");
inline const QString Numbers = QStringLiteral("reports/golden/fees_share_numbers.sql");

} // namespace sharefixture
