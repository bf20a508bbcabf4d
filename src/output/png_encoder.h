#pragma once
#include <QByteArray>
#include <QImage>

// A picture as PNG bytes, encoded by several cores at once: the rows are cut into
// bands, each band is filtered and deflated on its own thread, and the bands are
// joined into one zlib stream, written in IDAT chunks of PNG_IDAT_CHUNK_BYTES at
// most. Any decoder reads it as an ordinary
// PNG (8-bit RGBA, or RGB where the picture has no alpha channel; each row "Sub"
// filtered). `level` is zlib's (1 fastest, 9 smallest); `bands` 0 takes one a core.
// An empty QByteArray for a null picture.
constexpr int PNG_IDAT_CHUNK_BYTES = 1024 * 1024;
QByteArray encode_png(const QImage& image, int level, int bands = 0);

// How many bands a picture of `height` rows is cut into for `cores` cores: one a core,
// but never bands so thin that starting a thread for one costs more than it saves.
int png_band_count(int height, int cores);
