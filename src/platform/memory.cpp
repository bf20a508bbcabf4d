#include "platform/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

QImage image_on_large_pages(QSize size, QImage::Format format)
{
    constexpr std::size_t large_page = std::size_t(2) << 20;
    const int depth = int(QImage::toPixelFormat(format).bitsPerPixel());
    const auto line = std::size_t((qint64(size.width()) * depth + 31) / 32 * 4);  // as Qt's own
    const std::size_t bytes = line * std::size_t(std::max(size.height(), 0));
    if (size.isEmpty() || bytes < large_page)
        return QImage(size, format);
    const std::size_t whole = (bytes + large_page - 1) / large_page * large_page;
    void* data = std::aligned_alloc(large_page, whole);
    if (!data)
        return QImage(size, format);
    madvise(data, whole, MADV_HUGEPAGE);  // only advice: small pages where there are no large
    return QImage(static_cast<uchar*>(data), size.width(), size.height(), qsizetype(line), format,
                  [](void* pixels) { std::free(pixels); }, data);
}

QImage& KeptImages::free_image(QSize size, QImage::Format format)
{
    for (QImage& kept : _kept)
        if (kept.size() == size && kept.format() == format && kept.isDetached())
            return kept;
    // A slot whose picture is still held elsewhere lets it go to its holder.
    QImage* slot = &_kept[0];
    for (QImage& kept : _kept)
        if (kept.isNull() || kept.isDetached())
            slot = &kept;
    *slot = image_on_large_pages(size, format);
    return *slot;
}
