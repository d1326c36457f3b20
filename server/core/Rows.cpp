#include "server/Rows.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstdint>

namespace srv {

void adviseLargeBlock(void *p, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Smaller blocks hold too few whole large pages to matter.
    constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
    if (bytes < 2 * large)
        return;
    const std::uintptr_t from = (std::uintptr_t(p) + large - 1) & ~(large - 1);
    const std::uintptr_t to = (std::uintptr_t(p) + bytes) & ~(large - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE); // a hint: failure changes nothing
#else
    (void)p;
    (void)bytes;
#endif
}

} // namespace srv
