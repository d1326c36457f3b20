/*
 * Keeps a by-hand reader scope open for the object's lifetime; the destructor sits here because
 * unique_ptr needs Unwatched complete.
 */
#include "platform/db/LinesByHand.h"

#include "server/core/LineWatch.h"

namespace db {

LinesByHand::LinesByHand(const char *)
    : m_scope(std::make_unique<srv::linewatch::Unwatched>(srv::linewatch::Reader::ByHand))
{
}

LinesByHand::~LinesByHand() = default;

} // namespace db
