#include "platform/memory.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void populate_memory(void* data, std::size_t bytes)
{
    if (!data || bytes == 0)
        return;
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = start & ~std::uintptr_t(page - 1);  // madvise takes whole pages
#ifdef MADV_POPULATE_WRITE
    madvise(reinterpret_cast<void*>(first), bytes + (start - first), MADV_POPULATE_WRITE);
#endif
    // Some kernels (in some virtual machines) still fault on the first write after
    // the call: one write a page settles it. Each byte is written back as it was.
    auto* bytes_of = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; i += page)
        bytes_of[i] = bytes_of[i];
}
