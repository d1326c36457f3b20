#include "platform/db/ServerProblem.h"

#include <QRegularExpression>

namespace db {

QString ServerProblem(const QString &message)
{
    static const QRegularExpression label(QStringLiteral("^[A-Za-z_]+\\.(dbo)?\\.[A-Za-z0-9_\\[\\]]+: "));
    QString text = message.trimmed();
    // A refusal raised inside a nested call carries each name once.
    while (label.match(text).hasMatch())
        text.remove(label);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QString ServerProblem(const std::exception &e) { return ServerProblem(QString::fromUtf8(e.what())); }

} // namespace db
