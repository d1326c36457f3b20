#pragma once
// Application errors raised by the program's classes to their callers.

#include <QString>
#include <cstdint>
#include <stdexcept>

// The base of application-defined error numbers (0x80040000).
constexpr std::int32_t ObjectErrorBase = static_cast<std::int32_t>(0x80040000u);

class AppError : public std::runtime_error {
public:
    AppError(std::int32_t number, const QString &source, const QString &description);
    std::int32_t number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    std::int32_t m_number;
    QString m_source;
    QString m_description;
};

// The program's text for an error number; it holds none of its own, so this
// is always "An unknown error has occurred!".
QString GetErrorText(std::int32_t number);
// Throws AppError with number ObjectErrorBase + number (wrapping as a signed
// 32-bit value), the source, and GetErrorText(number) as description.
[[noreturn]] void RaiseAppError(std::int32_t number, const QString &source);
