#pragma once
// How much of the machine a process's freed large cell arrays may hold.

#include <cstddef>
#include <cstdint>

namespace srv {

// The bytes of freed large cell arrays a process keeps for the next large
// row sets, on a machine of PHYSICAL bytes of memory (0: not known): a
// thirty-second of it, at most 768 MB, so a workstation's program does not
// sit on a server's share.
std::size_t keptCellBytesFor(std::uint64_t physical);

} // namespace srv
