#pragma once
// The supervisor codes that unlock the commission run, the maintenance runs
// and package editing: each held as the Argon2id hash of its upper-cased
// text in the settings row, set by the administrator's tool. There is no
// built-in code: a database without one says so and how to set it.

#include <QString>

namespace supervisor {

enum class CodeCheck { Matches, NoneSet, Wrong };

// TYPED as the window reads it (already upper-cased), against STOREDHASH
// (empty: no code set), through the server's one password check.
CodeCheck checkCode(const QString &storedHash, const QString &typed);

// "No commission code is set, so the commission run cannot be started. ..."
// OWNER is the name the tool takes ("commission", "maintenance", "package"),
// WHAT what the code unlocks.
QString noCodeMessage(const QString &owner, const QString &what);
// "The code typed is not the commission code."
QString wrongCodeMessage(const QString &owner);

} // namespace supervisor
