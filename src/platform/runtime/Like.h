#pragma once
// The old runtime's Like operator: "*" any run of characters, "?" one
// character, "#" one digit, "[abc]" / "[a-z]" one character of the list,
// "[!abc]" one character not in it; "[*]" matches a literal "*". Case-
// sensitive by default (binary comparison). A pattern with an unclosed "["
// throws std::invalid_argument.

#include <QString>

bool Like(const QString &text, const QString &pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);
