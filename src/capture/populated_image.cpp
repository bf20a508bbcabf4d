/*
 * Backs a QImage with anonymous memory mapped up front, and ties the mapping's release to the
 * image's lifetime.
 */
#include "capture/populated_image.h"

#include <sys/mman.h>

namespace {
struct Mapping {
    void* address;
    size_t bytes;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->address, mapping->bytes);
    delete mapping;
}
}  // namespace

QImage populated_image(const QSize& size, QImage::Format format)
{
    const int depth = QImage(1, 1, format).depth();
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 12 bytes.
    const qsizetype stride = ((qsizetype(size.width()) * depth + 31) / 32) * 4;
    const size_t bytes = size_t(stride) * size_t(size.height());
    if (size.isEmpty() || bytes == 0)
        return QImage();
    void* address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (address == MAP_FAILED)
        return QImage(size, format);
    // The image calls unmap once its last sharing copy is gone.
    return QImage(static_cast<uchar*>(address), size.width(), size.height(), int(stride), format,
                  unmap, new Mapping{address, bytes});
}
