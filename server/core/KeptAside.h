#pragma once
// Work kept beside a session for as long as it stays open (a report read's
// own thread and connection, used again by the next read).

#include <memory>

namespace srv {

class Session;

// SESSION's slot for it: null until set, released (before the session's
// own connection closes) when the session ends. nullptr where the session
// keeps nothing: PostgreSQL, whose server keeps its own pages warm.
std::shared_ptr<void> *keptAside(Session &session);

} // namespace srv
