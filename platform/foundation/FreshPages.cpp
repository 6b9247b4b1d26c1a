/*
 * Asks the kernel to make a buffer's whole pages present in one request, for buffers of 64 KiB or
 * more.
 */
#include "platform/foundation/FreshPages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace dp {

void populatePages(void* data, qsizetype size)
{
    constexpr qsizetype kWorthIt = 64 * 1024;
    if (size < kWorthIt)
        return;
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // Only whole pages inside the buffer count: with 4096-byte pages, data at 0x1010 and size
    // 0x3000 give start 0x2000 and end 0x4000, which is two pages.
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + pageSize - 1) & ~(pageSize - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + static_cast<std::uintptr_t>(size)) & ~(pageSize - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

} // namespace dp
