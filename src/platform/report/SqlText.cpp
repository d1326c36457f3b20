/*
 * Turns a template's data command into its final SQL text. substituteCommand walks the
 * placeholders that placeholderPattern finds and fills in literals from sqlLiteral, the quoted
 * user code and object names checked by locationSqlName, copying the text between them unchanged.
 * It uses the indexes it looks up in the Template without testing them, so the command must have
 * passed the template parser's check first. rewriteLocation stands apart and only swaps the
 * database part of a location.
 */
#include "platform/report/SqlText.h"

#include "platform/report/Error.h"
#include "platform/report/Placeholders.h"
#include "platform/runtime/TextFunctions.h"

#include <QRegularExpression>

namespace report {

QString sqlQuote(const QString &text)
{
    return QLatin1Char('\'') + SqlQuote(text) + QLatin1Char('\'');
}

QString sqlLiteral(const Value &v, ParamType type)
{
    // Null is tested before the type, so a Boolean or number without a value gives NULL and not 0.
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (type) {
    case ParamType::Number:
    case ParamType::Currency: {
        const auto n = v.toNumber();
        if (!n)
            throw Error(QStringLiteral("Parameter value \"%1\" is not a number").arg(v.toString()));
        // The literal is rebuilt from the parsed number, so the value's own text never reaches the
        // command, where it would stand without quotes.
        return Value::number(*n).toString();
    }
    case ParamType::Boolean:
        return v.truthy() ? QStringLiteral("1") : QStringLiteral("0");
    case ParamType::Date: {
        const auto d = v.toDate();
        if (!d)
            throw Error(QStringLiteral("Parameter value \"%1\" is not a date").arg(v.toString()));
        // Midnight is written as a bare date, and milliseconds only when there are some: 5 March
        // 2024 14:30 gives '03/05/2024 14:30:00'.
        const QString fmt = d->time() == QTime(0, 0)
            ? QStringLiteral("MM/dd/yyyy")
            : (d->time().msec() ? QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz") : QStringLiteral("MM/dd/yyyy hh:mm:ss"));
        return sqlQuote(d->toString(fmt));
    }
    case ParamType::Text:
        break;
    }
    return sqlQuote(v.toString());
}

QString rewriteLocation(const QString &location, const QString &database)
{
    const int dot = location.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return location;
    return database + location.mid(dot);
}

QString locationSqlName(const QString &location)
{
    // Parts after the first may be empty, so "Billing..tbX" passes; a space fails even inside
    // brackets.
    static const QRegularExpression ok(QStringLiteral(R"(^[A-Za-z0-9_$#@\[\]]+(\.[A-Za-z0-9_$#@\[\]]*)*(;\d+)?$)"));
    if (!ok.match(location).hasMatch())
        throw Error(QStringLiteral("Invalid table location \"%1\"").arg(location));
    QString s = location;
    const int semi = s.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        s.truncate(semi); // the engine's procedure version suffix ";1"
    return s;
}

namespace {

// Whether the command goes on after a table's place without naming an
// alias: a clause, a join or the end of the table list follows.
bool aliasFollows(const QString &command, int at)
{
    static const QRegularExpression next(QStringLiteral(R"(^\s*(\w*))"));
    static const QStringList clauses = {
        QStringLiteral("where"), QStringLiteral("group"),     QStringLiteral("order"),  QStringLiteral("join"),
        QStringLiteral("inner"), QStringLiteral("left"),      QStringLiteral("right"),  QStringLiteral("full"),
        QStringLiteral("cross"), QStringLiteral("outer"),     QStringLiteral("on"),     QStringLiteral("union"),
        QStringLiteral("having"), QStringLiteral("except"),   QStringLiteral("intersect"), QStringLiteral("with"),
        QStringLiteral("option")};
    const QString word = next.match(command.mid(at, 64)).captured(1).toLower();
    // True means that an alias is there: after "{A} x" the word is "x", after "{A} AS x" it is
    // "as". Before a comma, a bracket or the end of the command the word is empty.
    return !word.isEmpty() && !clauses.contains(word);
}

} // namespace

const QRegularExpression &placeholderPattern()
{
    static const QRegularExpression ph(QStringLiteral(R"(\{([?@]?)([A-Za-z_][A-Za-z0-9_]*)(\.dayAfter)?\})"));
    return ph;
}

QString substituteCommand(const Template &t, const std::vector<QString> &locations,
                          const std::vector<Value> &params, const QString &user,
                          const std::vector<QString> &sources)
{
    QString out;
    int last = 0;
    auto it = placeholderPattern().globalMatch(t.command);
    while (it.hasNext()) {
        const auto m = it.next();
        out += t.command.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString kind = m.captured(1), name = m.captured(2);
        if (kind == QLatin1String("?")) {
            const int i = t.paramIndex(name);
            // params and t.params run in the same order, so one index gives both the value and its
            // type.
            const QString value = sqlLiteral(params[size_t(i)], t.params[size_t(i)].type);
            out += m.captured(3).isEmpty() ? value : QStringLiteral("DATEADD(day, 1, %1)").arg(value);
        } else if (kind == QLatin1String("@")) {
            out += sqlQuote(user);
        } else {
            const size_t table = size_t(t.tableIndex(name));
            const QString location = locationSqlName(locations[table]);
            if (table < sources.size() && !sources[table].isEmpty()) {
                out += sources[table];
                // With the location "Billing.dbo.tbX" and no alias in the command, a source
                // "(...)" becomes "(...) AS tbX".
                if (sources[table].startsWith(QLatin1Char('(')) && !aliasFollows(t.command, last))
                    out += QStringLiteral(" AS ") + location.mid(location.lastIndexOf(QLatin1Char('.')) + 1);
            } else {
                out += location;
            }
        }
    }
    out += t.command.mid(last);
    return out;
}

} // namespace report
