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

// Of those, the bytes of the arrays freed last that stay as written (an
// eighth of the kept bytes): the next set writes their pages again at no
// cost, where a page handed back to the system costs a fault on its first
// write even when the system did not take it (on a virtual machine the
// host's).
std::size_t warmCellBytesFor(std::uint64_t physical);

} // namespace srv
