/*
 * Builds and throws the program's own errors, moving each number into the application-defined
 * range.
 */
#include "app/modErrorHandling.h"

AppError::AppError(std::int32_t number, const QString &source, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_source(source), m_description(description)
{
}

QString GetErrorText(std::int32_t number)
{
    Q_UNUSED(number);
    return QStringLiteral("An unknown error has occurred!");
}

void RaiseAppError(std::int32_t number, const QString &source)
{
    // The sum is done unsigned, where wrapping is defined; a signed sum could overflow. Number 5
    // becomes 0x80040005.
    const auto raised = static_cast<std::int32_t>(static_cast<std::uint32_t>(ObjectErrorBase) + static_cast<std::uint32_t>(number));
    throw AppError(raised, source, GetErrorText(number));
}
