#pragma once
// A read of the live ledger line tables the program still makes by hand,
// outside the server's store (its windows' own SQL). The engine's watch,
// on in every test run, refuses such reads; each one left is opened inside
// this scope, named with its reason, until the store takes it over. One is
// left, the data-access frame's removal of a doctor's line, and the objects
// hold that only it opens the scope (tests/layers/BuiltObjects.cpp): a
// window reads the lines through the store's read-only procedures over
// both halves (server/procs/charges/ChargeLineReads.cpp).

#include <memory>

namespace srv::linewatch {
class Unwatched;
}

namespace db {

class LinesByHand {
public:
    // WHY: what the read is for, for whoever takes it over.
    explicit LinesByHand(const char *why);
    ~LinesByHand();
    LinesByHand(const LinesByHand &) = delete;
    LinesByHand &operator=(const LinesByHand &) = delete;

private:
    std::unique_ptr<srv::linewatch::Unwatched> m_scope;
};

} // namespace db
