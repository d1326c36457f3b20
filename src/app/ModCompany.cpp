/*
 * Turns a pressed key's code into the code the entry box should take, or 0 to swallow it. The
 * functions keep no state between calls; FilterKey alone also changes the caller's own variable.
 */
#include "app/ModCompany.h"

namespace {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27;
constexpr int Comma = ',', Blank = ' ', Apostrophe = '\'', BackTick = '`';
} // namespace

QString DigitChars()
{
    return QStringLiteral("1234567890");
}

QString LetterChars()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

int FilterKey(const QString &allowed, int &key)
{
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    // A QChar holds 16 bits, so a wider code is refused before the cast could cut it down to some
    // other character.
    if (key > 0 && key <= 0xFFFF && allowed.contains(QChar(char16_t(key))))
        return key;
    if (key == Backspace || key == Tab || key == Enter || key == Escape)
        return key;
    return 0;
}

int FilterNameKey(const QString &text, int key)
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

int UpperKeyAscii(int key)
{
    if (key >= 'a' && key <= 'z')
        return key - ('a' - 'A');
    if (key == Apostrophe)
        return BackTick;
    return key;
}
