// Reading the screenshot portal's PNG on a 4K screen, as a capture does (into memory
// made ready beforehand), beside its floor: inflating the same picture's compressed
// data alone, which no PNG reader can skip. What lies between the two is the
// reader's own work (undoing the row filters, widening pixels to 32 bits).
#include "capture/portal_picture.h"
#include "platform/memory.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zlib.h>

namespace {

constexpr int SCREEN_W = 3840, SCREEN_H = 2160;

// A picture like a desktop's (flat areas, gradients, some detail) as the portal
// writes it: opaque, 8 bits a channel. Argument 1: with an alpha channel (GNOME's).
QString portal_png(bool alpha)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(alpha ? "rgba.png" : "rgb.png");
    if (QFile::exists(path))
        return path;
    QImage image(SCREEN_W, SCREEN_H, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < SCREEN_H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < SCREEN_W; ++x) {
            const bool text = y % 24 < 12 && x % 9 < 5 && (x / 300 + y / 200) % 3 == 0;
            line[x] = text ? qRgb(30, 30, 30) : qRgb(40 + x * 200 / SCREEN_W, 60, 90 + y * 150 / SCREEN_H);
        }
    }
    image.save(path);
    return path;
}

// The PNG's compressed picture data: every IDAT chunk's, in order.
QByteArray idat_of(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray png = file.readAll();
    QByteArray data;
    for (int at = 8; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const uchar*>(png.constData() + at);
        const int length = int(uint(p[0]) << 24 | uint(p[1]) << 16 | uint(p[2]) << 8 | p[3]);
        if (png.mid(at + 4, 4) == "IDAT")
            data += png.mid(at + 8, length);
        at += 12 + length;
    }
    return data;
}

void floor_inflate(benchmark::State& state)
{
    const QByteArray compressed = idat_of(portal_png(state.range(0)));
    // A filter byte a row, then the row's pixels.
    std::vector<uchar> rows(size_t(SCREEN_H) * (1 + SCREEN_W * (state.range(0) ? 4 : 3)));
    for (auto _ : state) {
        uLongf size = uLongf(rows.size());
        if (uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(compressed.constData()),
                       uLong(compressed.size())) != Z_OK)
            state.SkipWithError("not a zlib stream");
        benchmark::DoNotOptimize(rows.data());
    }
}

void read_portal_png(benchmark::State& state)
{
    const QString path = portal_png(state.range(0));
    const QSize screen(SCREEN_W, SCREEN_H);
    QImage ready = image_on_large_pages(screen, QImage::Format_RGB32);
    populate_memory(ready.bits(), size_t(ready.sizeInBytes()));
    for (auto _ : state) {
        ready = read_portal_picture(path, screen, std::move(ready));
        if (ready.size() != screen)
            state.SkipWithError("not read");
    }
}

}  // namespace

BENCHMARK(floor_inflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(read_portal_png)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
