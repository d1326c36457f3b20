#pragma once
// The fixture files of the referral and share tests, read from the source
// tree: reports/golden/fees_share_fixture.sql (the May 2024 hospital) and
// fees_share_numbers.sql (the statements and the referral document the
// golden files print).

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
    QStringList out;
    static const QRegularExpression go(QStringLiteral("^\\s*GO\\s*$"), QRegularExpression::MultilineOption);
    for (QString s : readText(relative).split(go)) {
        QStringList lines;
        for (const QString &l : s.split(QLatin1Char('\n')))
            if (!l.trimmed().startsWith(QLatin1String("--")))
                lines << l;
        s = lines.join(QLatin1Char('\n')).trimmed();
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

inline const QString Fixture = QStringLiteral("reports/golden/fees_share_fixture.sql");
inline const QString Numbers = QStringLiteral("reports/golden/fees_share_numbers.sql");

} // namespace sharefixture
