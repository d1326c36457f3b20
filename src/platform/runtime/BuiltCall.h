#pragma once
// A procedure call the program built by rule rather than by hand: ProcCall
// marks each text it makes, the data-access members mark the commands they
// fill from their table. While the engine watches (every test run), a
// command calling a procedure with values must be such a text.

#include <QString>

void MarkBuiltCall(const QString &text);
