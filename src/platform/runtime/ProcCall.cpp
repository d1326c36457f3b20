#include "platform/runtime/ProcCall.h"

#include "platform/runtime/BuiltCall.h"
#include "platform/runtime/TextFunctions.h"
#include "server/core/LineWatch.h"

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + SqlQuote(text) + QLatin1Char('\'');
}

} // namespace

ProcArg::ProcArg(const QString &text) : m_sql(quoted(text)) {}

ProcArg::ProcArg(Currency amount) : m_sql(amount.toString()) {}

ProcArg::ProcArg(int number) : m_sql(QString::number(number)) {}

ProcArg::ProcArg(qlonglong number) : m_sql(QString::number(number)) {}

ProcArg::ProcArg(const QDate &day) : m_sql(quoted(day.toString(QStringLiteral("MM/dd/yyyy")))) {}

ProcArg::ProcArg(const QDateTime &instant)
    : m_sql(quoted(instant.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"))))
{
}

ProcArg ProcArg::amount(Currency amount, int places)
{
    return ProcArg(Sql{}, amount.toText(places));
}

ProcArg ProcArg::amountText(Currency amount, int places)
{
    return ProcArg(Sql{}, quoted(amount.toText(places)));
}

ProcArg ProcArg::exactText(Currency amount)
{
    return ProcArg(Sql{}, quoted(amount.toString()));
}

ProcArg ProcArg::null()
{
    return ProcArg(Sql{}, QStringLiteral("NULL"));
}

ProcCall::ProcCall(const QString &name, std::initializer_list<ProcArg> args, const QString &separator)
    : m_text(name), m_separator(separator)
{
    for (const ProcArg &a : args)
        arg(a);
}

ProcCall &ProcCall::arg(const ProcArg &value)
{
    if (m_first) {
        if (m_gapSet)
            m_text += m_gap;
        else if (!m_text.endsWith(QLatin1Char(' ')))
            m_text += QLatin1Char(' ');
        m_first = false;
    } else {
        m_text += m_gapSet ? m_gap : m_separator;
    }
    m_gapSet = false;
    m_text += value.sql();
    MarkBuiltCall(m_text);
    return *this;
}

ProcCall &ProcCall::gap(const QString &between)
{
    m_gap = between;
    m_gapSet = true;
    return *this;
}

ProcCall &ProcCall::tail(const QString &after)
{
    m_text += after;
    MarkBuiltCall(m_text);
    return *this;
}

QString ProcCall::withCriteria(const QString &pattern, const QString &criteria)
{
    QString out;
    bool inQuote = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('#') && i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('#')) {
            out += inQuote ? SqlQuote(criteria) : quoted(criteria);
            ++i;
            continue;
        }
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        out += c;
    }
    MarkBuiltCall(out);
    return out;
}

void MarkBuiltCall(const QString &text)
{
    srv::linewatch::builtCall(text);
}
