#pragma once
// The log of a housekeeping run in pieces on the embedded server: the
// pieces' commits leave it, and the run copies it into the database between
// its pieces and after its last (server/core/Session.cpp).

#include <functional>

namespace srv {

class Session;

// Between the pieces of such a run (END: after its last): copies the
// pieces' log into the database once it has grown past its bound (at the
// end: whatever it holds), a checkpoint that takes no write lock, waits for
// no reader and, outside every piece, delays no piece's commit. STOP is
// asked every 50 ms meanwhile and breaks the copy off (the log keeps every
// commit; the copy is done again later); false then. The disk's own flush
// at the end of a copy is not broken off. Between pieces it also has the
// rest of the run keep its statements' undo pages in memory, not in
// temporary files (the connection's own store again once the run's last
// piece ends, or at its next statement of its own). Nothing on PostgreSQL.
bool tidyLog(Session &session, bool end, const std::function<bool()> &stop);

} // namespace srv
