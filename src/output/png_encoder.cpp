#include "output/png_encoder.h"

#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <future>
#include <vector>
#include <zlib.h>

namespace {

// Below this, a band is not worth a thread of its own.
constexpr int MIN_BAND_ROWS = 64;
// Rows converted to bytes at a time within a band: small enough to stay in the cache.
constexpr int ROWS_A_STEP = 16;

// How the picture's pixels are written: as Qt lays out the bytes of `format`, which
// are the PNG's own for its colour type.
struct PixelLayout {
    QImage::Format format;
    int pixel_bytes;
    uchar colour_type;
};

PixelLayout pixel_layout(const QImage& image)
{
    if (image.hasAlphaChannel())
        return {QImage::Format_RGBA8888, 4, 6};  // straight alpha, as PNG keeps it
    return {QImage::Format_RGB888, 3, 2};
}

// One band's deflated rows, and the Adler-32 of its filtered bytes for the stream's end.
struct Band {
    bool ok = false;
    QByteArray deflated;
    uLong adler = 0;
    uLong raw_bytes = 0;
};

// The PNG "Sub" filter: each byte minus the same byte of the pixel to its left.
void filter_sub(const uchar* row, int row_bytes, int pixel_bytes, uchar* out)
{
    out[0] = 1;  // the filter's number, ahead of the row
    std::copy(row, row + pixel_bytes, out + 1);
    for (int i = pixel_bytes; i < row_bytes; ++i)
        out[1 + i] = uchar(row[i] - row[i - pixel_bytes]);
}

// Rows [first, first + count) of `image`, laid out as `layout`, filtered and deflated as raw
// deflate blocks; the last band ends the stream, the others end on a byte boundary
// so that the next band's blocks can follow them.
Band deflate_band(const QImage& image, PixelLayout layout, int first, int count, bool last,
                  int level)
{
    const int pixel_bytes = layout.pixel_bytes;
    const int row_bytes = image.width() * pixel_bytes;
    std::vector<uchar> filtered(std::size_t(row_bytes + 1) * ROWS_A_STEP);

    z_stream z{};
    Band band;
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return band;
    band.raw_bytes = uLong(row_bytes + 1) * uLong(count);
    band.deflated.resize(int(deflateBound(&z, band.raw_bytes)) + 16);
    band.adler = adler32(0, nullptr, 0);
    z.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
    z.avail_out = uInt(band.deflated.size());

    for (int y = first; y < first + count; y += ROWS_A_STEP) {
        const int rows = std::min(ROWS_A_STEP, first + count - y);
        // A view of the picture's own rows, converted a few at a time.
        const QImage view(image.constScanLine(y), image.width(), rows, image.bytesPerLine(),
                          image.format());
        const QImage bytes = view.convertToFormat(layout.format);
        for (int r = 0; r < rows; ++r)
            filter_sub(bytes.constScanLine(r), row_bytes, pixel_bytes,
                       filtered.data() + std::size_t(r) * std::size_t(row_bytes + 1));
        z.next_in = filtered.data();
        z.avail_in = uInt(rows * (row_bytes + 1));
        band.adler = adler32(band.adler, z.next_in, z.avail_in);
        const bool ends = y + rows == first + count;
        deflate(&z, ends ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH);
    }
    band.ok = z.avail_in == 0;  // all taken: the output had room for the worst case
    band.deflated.resize(int(z.total_out));
    deflateEnd(&z);
    return band;
}

void append_chunk(QByteArray& png, const char* type, const QByteArray& data)
{
    uchar length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(reinterpret_cast<const char*>(length), 4);
    const int start = png.size();
    png.append(type, 4);
    png.append(data);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + start),
                      uInt(png.size() - start));
    uchar crc_bytes[4];
    qToBigEndian(quint32(crc), crc_bytes);
    png.append(reinterpret_cast<const char*>(crc_bytes), 4);
}

QByteArray header_chunk_data(const QImage& image, PixelLayout layout)
{
    QByteArray data(13, '\0');
    auto* d = reinterpret_cast<uchar*>(data.data());
    qToBigEndian(quint32(image.width()), d);
    qToBigEndian(quint32(image.height()), d + 4);
    d[8] = 8;                   // bits a sample
    d[9] = layout.colour_type;  // compression, filtering, interlace stay 0
    return data;
}

// The zlib stream round the bands: its two-byte header, the bands, the Adler-32.
QByteArray zlib_stream(const std::vector<Band>& bands, int level)
{
    const int flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int cmf = 0x78;  // deflate, 32 KiB window
    int flg = flevel << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    QByteArray stream;
    int total = 6;
    for (const Band& band : bands)
        total += band.deflated.size();
    stream.reserve(total);
    stream.append(char(cmf)).append(char(flg));
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : bands) {
        stream.append(band.deflated);
        adler = adler32_combine(adler, band.adler, z_off_t(band.raw_bytes));
    }
    uchar adler_bytes[4];
    qToBigEndian(quint32(adler), adler_bytes);
    stream.append(reinterpret_cast<const char*>(adler_bytes), 4);
    return stream;
}

}  // namespace

int png_band_count(int height, int cores)
{
    return std::clamp(height / MIN_BAND_ROWS, 1, std::max(1, cores));
}

QByteArray encode_png(const QImage& image, int level, int bands)
{
    if (image.isNull())
        return QByteArray();
    const int count = bands > 0 ? std::min(bands, image.height())
                                : png_band_count(image.height(), QThread::idealThreadCount());
    const PixelLayout layout = pixel_layout(image);

    std::vector<std::future<Band>> others;
    auto rows_before = [&](int band) { return int(qint64(image.height()) * band / count); };
    for (int b = 1; b < count; ++b)
        others.push_back(std::async(std::launch::async, deflate_band, std::cref(image), layout,
                                    rows_before(b), rows_before(b + 1) - rows_before(b),
                                    b == count - 1, level));
    std::vector<Band> done;
    done.push_back(deflate_band(image, layout, 0, rows_before(1), count == 1, level));
    for (auto& band : others)
        done.push_back(band.get());
    if (!std::all_of(done.begin(), done.end(), [](const Band& band) { return band.ok; }))
        return QByteArray();  // zlib had no memory: no bytes rather than broken ones

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    append_chunk(png, "IHDR", header_chunk_data(image, layout));
    // The stream in pieces: strict readers (libpng among them) refuse or warn at one
    // IDAT chunk of hundreds of megabytes, and any number of IDAT chunks is one stream.
    const QByteArray stream = zlib_stream(done, level);
    for (int at = 0; at < stream.size(); at += PNG_IDAT_CHUNK_BYTES)
        append_chunk(png, "IDAT", stream.mid(at, PNG_IDAT_CHUNK_BYTES));
    append_chunk(png, "IEND", QByteArray());
    return png;
}
