#pragma once
// Work kept beside a connection for as long as it stays open (see
// srv::keptAside): a report read's own thread and connection.

#include <memory>

namespace db {

class Connection;

// CONN's slot, on CONN's own thread: null until set, released when CONN's
// session closes; nullptr where nothing can be kept (PostgreSQL).
std::shared_ptr<void> *keptAside(Connection &conn);

} // namespace db
