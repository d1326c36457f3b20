#pragma once
// The supervisor codes that unlock the commission run, the maintenance runs
// and package editing: each held as the Argon2id hash of the code as its
// box compares it (the server's one rule: trimmed, upper-cased, at most
// codeLength() characters), set by the administrator's tool under the same
// rule. There is no built-in code: a database without one says so and how
// to set it.

#include <QString>

namespace supervisor {

enum class CodeCheck { Matches, NoneSet, Wrong };

// TYPED as the box holds it, against STOREDHASH (empty: no code set). What
// no box can type (empty once trimmed) never matches.
CodeCheck checkCode(const QString &storedHash, const QString &typed);
// The characters a code box holds.
int codeLength();

// "No commission code is set, so the commission run cannot be started. ..."
// naming the database the program has open. OWNER is the name the tool
// takes ("commission", "maintenance", "package"), WHAT what the code
// unlocks.
QString noCodeMessage(const QString &owner, const QString &what);
// "The code typed is not the commission code."
QString wrongCodeMessage(const QString &owner);

} // namespace supervisor
