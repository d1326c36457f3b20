#pragma once
// The program's own reads of the live line tables that no procedure makes
// yet. The server watches which statements read those tables (tests): a
// command sent while one of these is open may, and each names its reason
// (server/core/LineWatch.h). Each goes when its read moves to a procedure.

#include "server/core/LineWatch.h"

namespace db {

using LineReadByHand = srv::linewatch::Exception;
using LineReadsByHand = srv::linewatch::Excepted;

} // namespace db
