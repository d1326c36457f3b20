#pragma once
// Key filters for the key-press handlers of entry boxes. Key codes are the
// character codes of the key pressed (the KeyAscii of the window
// framework's key-press handlers); 0 means the key is swallowed.

#include <QString>

// "1234567890"
QString DigitChars();
// "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
QString LetterChars();
// a..z become A..Z (in `key` too); the key comes back when it is one of the
// allowed characters or Backspace, Tab, Enter or Esc, else 0.
int FilterKey(const QString &allowed, int &key);
// For a name typed "LAST, FIRST": in a blank box a comma or a blank is
// swallowed; otherwise a second comma is swallowed; other keys pass.
int FilterNameKey(const QString &text, int key);
// a..z become A..Z and an apostrophe a back-tick; other keys unchanged.
int UpperKeyAscii(int key);
