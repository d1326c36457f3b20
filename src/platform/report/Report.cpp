/*
 * Keeps the changeable state of a report beside its shared, constant template: parameter values,
 * table locations and a tree of subreports. Values are converted to the declared parameter type
 * when they are set, so a wrong one throws at that point and not when the command is built.
 * dataCommand() finally combines the template with the current locations, values and user. Indexes
 * count from zero, while error messages count from one.
 */
#include "platform/report/Report.h"

#include "platform/report/Error.h"
#include "platform/report/SqlText.h"

#include <QRegularExpression>

namespace report {

Report::Report(std::shared_ptr<const Template> definition) : m_def(std::move(definition))
{
    // One slot per template parameter, all unset; the same index serves both lists, so their
    // lengths must stay equal.
    m_params.resize(m_def->params.size());
    for (const TableDef &t : m_def->tables)
        m_locations.push_back(t.location);
    // Each subreport builds its own subreports in the same way, down to templates that have none.
    for (const auto &s : m_def->subreports)
        m_subreports.push_back(std::make_unique<Report>(s));
}

std::unique_ptr<Report> Report::open(const QString &file)
{
    return std::make_unique<Report>(loadTemplate(file));
}

QString Report::parameterName(int index) const
{
    if (index < 0 || index >= parameterCount())
        throw Error(QStringLiteral("Report %1 has no parameter field %2").arg(name()).arg(index + 1));
    return m_def->params[size_t(index)].name;
}

ParamType Report::parameterType(int index) const
{
    // Called for its range check, which throws before the list is indexed.
    parameterName(index);
    return m_def->params[size_t(index)].type;
}

Value Report::convertParameter(const QVariant &value, ParamType type, const QString &field)
{
    // Null is accepted for every type and gives an empty value. The slot then still counts as set,
    // so hasParameterValue() returns true.
    if (!value.isValid() || value.isNull())
        return {};
    auto wrong = [&](const QString &what) -> Error {
        return Error(QStringLiteral("Parameter field %1 expects %2, not \"%3\"").arg(field, what, value.toString()));
    };
    const int id = value.typeId();
    const bool isText = id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
    const bool isDate = id == QMetaType::QDate || id == QMetaType::QDateTime;
    switch (type) {
    case ParamType::Text:
        // Dates go through Value so that their text has the form Value gives them, not QVariant's.
        if (isDate)
            return Value::text(Value::fromVariant(value).toString());
        if (id == QMetaType::QVariantList || id == QMetaType::QVariantMap || !value.canConvert<QString>())
            throw wrong(QStringLiteral("a text"));
        return Value::text(value.toString());
    case ParamType::Number:
    // Both types share one conversion; the result does not record which of them was declared.
    case ParamType::Currency: {
        if (isDate)
            throw wrong(QStringLiteral("a number"));
        // Handled ahead of the general conversion, so true gives the integer 1 and false 0.
        if (id == QMetaType::Bool)
            return Value::integer(value.toBool() ? 1 : 0);
        const Value v = Value::fromVariant(value);
        if (v.isNumber())
            return v;
        if (isText) {
            if (auto n = parseDecimal(value.toString()))
                return Value::number(*n);
        }
        throw wrong(QStringLiteral("a number"));
    }
    case ParamType::Date: {
        if (isDate)
            return Value::fromVariant(value);
        if (isText) {
            if (auto d = parseDateText(value.toString()))
                return Value::date(*d);
        }
        throw wrong(QStringLiteral("a date"));
    }
    case ParamType::Boolean: {
        if (id == QMetaType::Bool)
            return Value::boolean(value.toBool());
        if (isText) {
            // Case and outer blanks do not matter: " Yes " becomes "yes" and gives true. Text
            // outside the two word lists throws, so "2" is refused although the number 2 counts as
            // true below.
            const QString t = value.toString().trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("y") || t == QLatin1String("yes"))
                return Value::boolean(true);
            if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("n") || t == QLatin1String("no"))
                return Value::boolean(false);
            throw wrong(QStringLiteral("a Boolean"));
        }
        const Value v = Value::fromVariant(value);
        if (v.isNumber())
            return Value::boolean(v.raw() != 0);
        throw wrong(QStringLiteral("a Boolean"));
    }
    }
    // Each case above returns or throws, so only a type outside them gets here.
    return {};
}

void Report::setParameterValue(int index, const QVariant &value)
{
    // parameterName() checks the index before anything is indexed with it. If the conversion then
    // throws, the slot keeps its earlier value.
    const QString field = QStringLiteral("%1 (%2) of report %3").arg(parameterName(index)).arg(index + 1).arg(name());
    m_params[size_t(index)] = convertParameter(value, m_def->params[size_t(index)].type, field);
}

void Report::setParameterValue(const QString &field, const QVariant &value)
{
    const int i = m_def->paramIndex(field);
    if (i < 0)
        throw Error(QStringLiteral("Report %1 has no parameter field \"%2\"").arg(name(), field));
    setParameterValue(i, value);
}

void Report::setParameterValues(const QVariantList &values)
{
    // Values go by position. With five values for three parameters the last two are ignored; with
    // two values the third parameter stays as it was. A value that fails stops the loop, and those
    // before it remain set.
    const int n = std::min(int(values.size()), parameterCount());
    for (int i = 0; i < n; ++i)
        setParameterValue(i, values.at(i));
}

bool Report::hasParameterValue(int index) const
{
    parameterName(index);
    return m_params[size_t(index)].has_value();
}

Value Report::parameterValue(int index) const
{
    parameterName(index);
    // An unset parameter reads the same as one set to null; hasParameterValue() tells them apart.
    return m_params[size_t(index)].value_or(Value());
}

void Report::clearParameterValues()
{
    for (auto &p : m_params)
        p.reset();
}

QString Report::tableAlias(int index) const
{
    tableLocation(index);
    return m_def->tables[size_t(index)].alias;
}

QString Report::tableLocation(int index) const
{
    if (index < 0 || index >= tableCount())
        throw Error(QStringLiteral("Report %1 has no table %2").arg(name()).arg(index + 1));
    return m_locations[size_t(index)];
}

void Report::setTableLocation(int index, const QString &location)
{
    // Both checks run before the assignment, so a refused index or location leaves the old one in
    // place.
    tableLocation(index);
    locationSqlName(location); // refuses anything but a name
    m_locations[size_t(index)] = location;
}

void Report::setDatabase(const QString &database)
{
    static const QRegularExpression ok(QStringLiteral(R"(^[A-Za-z0-9_]+$)"));
    if (!ok.match(database).hasMatch())
        throw Error(QStringLiteral("Invalid database name \"%1\"").arg(database));
    // Rewrites the current locations, including those given through setTableLocation(). A location
    // set afterwards is stored as given, so the order of the two calls matters.
    for (QString &l : m_locations)
        l = rewriteLocation(l, database);
    // Each subreport passes the name on to its own, so the whole tree changes.
    for (auto &s : m_subreports)
        s->setDatabase(database);
}

QStringList Report::subreportNames() const
{
    QStringList out;
    for (const auto &s : m_subreports)
        out << s->name();
    return out;
}

const Report *Report::findSubreport(const QString &n) const
{
    // Looks at direct subreports only, ignoring case; when two names match, the first in template
    // order wins.
    for (const auto &s : m_subreports)
        if (s->name().compare(n, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

Report &Report::subreport(const QString &n)
{
    if (const Report *s = findSubreport(n))
        return const_cast<Report &>(*s);
    throw Error(QStringLiteral("Report %1 has no subreport named \"%2\"").arg(name(), n));
}

QPageLayout Report::pageLayout() const
{
    // A layout set on this report replaces the template's as a whole.
    return m_layout ? *m_layout : m_def->pageLayout();
}

QString Report::dataCommand() const
{
    if (m_def->command.isEmpty())
        return {};
    std::vector<Value> params;
    // Unset parameters are passed as empty values, not left out, so positions still match the
    // template's parameter list.
    for (const auto &p : m_params)
        params.push_back(p.value_or(Value()));
    return substituteCommand(*m_def, m_locations, params, m_user);
}

} // namespace report
