#pragma once
// Key filters for the key-press handlers of entry boxes. Key codes are the
// character codes of the key pressed; 0 means the key is swallowed.

#include <QString>
#include <cstdint>

// "1234567890"
QString DigitChars();
// "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
QString LetterChars();
// a..z become A..Z (in `key` too); the key comes back when it is one of the
// allowed characters or Backspace, Tab, Enter or Esc, else 0.
std::int16_t FilterKey(const QString &allowed, std::int16_t &key);
// For a name typed "LAST, FIRST": in a blank box a comma or a blank is
// swallowed; otherwise a second comma is swallowed; other keys pass.
std::int16_t FilterNameKey(const QString &text, std::int16_t key);
// a..z become A..Z and an apostrophe a back-tick; other keys unchanged.
std::int16_t UpperKeyAscii(std::int16_t key);
