#pragma once
// What the server refused, in words a clerk reads: a procedure's refusal
// comes as "<Database>..<procedure>: <problem>" (a nested call puts each
// name in front once); a window shows the problem alone, under words of its
// own saying what did not happen.

#include <QString>
#include <exception>

namespace db {

// The refusal without the procedure names in front, its first letter
// upper-cased and ending in a full stop ("Billing..sp_X: the period ..."
// reads "The period ...").
QString ServerProblem(const QString &message);
QString ServerProblem(const std::exception &e);

} // namespace db
