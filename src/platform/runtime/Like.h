#pragma once
// The old runtime's Like operator: "*" any run of characters, "?" one
// character, "#" one digit, "[abc]" / "[a-z]" one character of the list,
// "[!abc]" one character not in it; "[*]" matches a literal "*". Case-
// sensitive by default (binary comparison). Patterns are often built from
// typed search texts, so no pattern is refused: an unclosed "[" stands for
// itself and a reversed range ("[Z-A]") holds no character.

#include <QString>

bool Like(const QString &text, const QString &pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);
