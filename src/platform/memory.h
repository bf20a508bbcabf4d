#pragma once
#include <QImage>
#include <cstddef>

// Has every page of [data, data + bytes) backed and mapped now, in one go, instead of
// one page fault a page at the first use that matters (a frame, a grab): asked of the
// kernel in one call where it can (Linux 5.14 and later), then written to once a page,
// which is cheap for a page the call mapped and pays for one it did not. The contents
// are kept.
void populate_memory(void* data, std::size_t bytes);

// A blank image whose pixels sit on the kernel's 2 MiB pages where it has them to
// give, so that a fresh screen-sized picture costs a handful of page faults instead
// of thousands (at 4K some 100 ms, on a virtual machine). The pixels are not set.
QImage image_on_large_pages(QSize size, QImage::Format format);

// Pictures kept from one use to the next: fresh memory costs the kernel's zeroing of
// every page at each use (at 4K some 70 ms), kept memory nothing. Two, since the
// picture handed on last (to the clipboard) is still held while the next is made.
class KeptImages {
public:
    // A picture of size and format that nobody else holds, to be painted into in
    // place (a copy of it would be shared, and painting would copy it); its pixels
    // are not set. Kept memory where one fits and is free, else fresh.
    QImage& free_image(QSize size, QImage::Format format);

private:
    QImage _kept[2];
};
