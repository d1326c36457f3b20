#pragma once
// The one exception type of the report engine: a missing template, a syntax
// fault in it, an unknown subreport, a parameter of the wrong type, a data
// command the server refused, an export that could not be written.

#include <QString>
#include <stdexcept>

namespace report {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace report
