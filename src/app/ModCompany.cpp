#include "app/ModCompany.h"

namespace {
constexpr std::int16_t Backspace = 8, Tab = 9, Enter = 13, Escape = 27;
constexpr std::int16_t Comma = ',', Blank = ' ', Apostrophe = '\'', BackTick = '`';
} // namespace

QString DigitChars()
{
    return QStringLiteral("1234567890");
}

QString LetterChars()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

std::int16_t FilterKey(const QString &allowed, std::int16_t &key)
{
    if (key >= 'a' && key <= 'z')
        key = static_cast<std::int16_t>(key - ('a' - 'A'));
    if (key > 0 && allowed.contains(QChar(char16_t(key))))
        return key;
    if (key == Backspace || key == Tab || key == Enter || key == Escape)
        return key;
    return 0;
}

std::int16_t FilterNameKey(const QString &text, std::int16_t key)
{
    if (!text.trimmed().isEmpty()) {
        if (key == Comma && text.contains(QLatin1Char(',')))
            return 0;
        return key;
    }
    if (key == Comma || key == Blank)
        return 0;
    return key;
}

std::int16_t UpperKeyAscii(std::int16_t key)
{
    if (key >= 'a' && key <= 'z')
        return static_cast<std::int16_t>(key - ('a' - 'A'));
    if (key == Apostrophe)
        return BackTick;
    return key;
}
