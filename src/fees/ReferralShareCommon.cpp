#include "fees/ReferralShareCommon.h"

#include "platform/db/Connection.h"
#include "platform/runtime/ProcCall.h"

#include <QRegularExpression>

namespace fees {

QString ReportDate(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

QString ServerProblem(const std::exception &e) { return ServerProblem(QString::fromUtf8(e.what())); }

QString ServerProblem(const QString &message)
{
    static const QRegularExpression label(QStringLiteral("^[A-Za-z_]+\\.(dbo)?\\.[A-Za-z0-9_\\[\\]]+: "));
    QString text = message;
    // A refusal raised inside a nested call carries each name once.
    while (label.match(text).hasMatch())
        text.remove(label);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QString BusinessClassName(db::Connection &connection, const QString &code)
{
    if (code.trimmed().isEmpty())
        return QString();
    db::Recordset rs =
        connection.execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_GetBusinessClassName"), {code.trimmed()}));
    return rs.eof() ? QString() : rs.text(QStringLiteral("Classification"));
}

} // namespace fees
