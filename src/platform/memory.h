#pragma once
#include <cstddef>

// Has every page of [data, data + bytes) backed and mapped now, in one go, instead of
// one page fault a page at the first use that matters (a frame, a grab): asked of the
// kernel in one call where it can (Linux 5.14 and later), then written to once a page,
// which is cheap for a page the call mapped and pays for one it did not. The contents
// are kept.
void populate_memory(void* data, std::size_t bytes);
