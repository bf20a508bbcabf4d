#include "capture/portal_picture.h"

#include "common/geometry.h"
#include "platform/wayland_outputs.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QRect>
#include <QScreen>
#include <QUrl>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QString> portal_file_path(const QString& uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("file"))
        return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host != QLatin1String("localhost"))
        return std::nullopt;
    // The path as written, before QUrl would tidy "a/../b" into something else.
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\0')))
        return std::nullopt;
    const QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (steps.isEmpty() || steps.contains(QStringLiteral(".")) || steps.contains(QStringLiteral("..")))
        return std::nullopt;
    return path;
}

bool plausible_screen_picture(const QSize& picture, const QSize& layout)
{
    if (picture.isEmpty() || layout.isEmpty())
        return false;
    return qint64(picture.width()) <= 2 * qint64(layout.width()) &&
           qint64(picture.height()) <= 2 * qint64(layout.height());
}

QSize screens_layout_device_size()
{
    const QVector<WaylandOutput> outputs = wayland_outputs();
    QRect all;
    qreal scale = 1.0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        all |= screen->geometry();
        scale = std::max(scale, screen_pixel_ratio(outputs, screen));
    }
    return QSize(int(std::ceil(all.width() * scale)), int(std::ceil(all.height() * scale)));
}

namespace {
// An ARGB32 picture as RGB32 in its own memory: Qt converts in place only memory it
// owns, which memory made ready is not.
void make_opaque_in_place(QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] |= 0xff000000u;
    }
    picture.reinterpretAsFormat(QImage::Format_RGB32);
}
}  // namespace

QImage read_portal_picture(const QString& path, const QSize& layout, QImage into)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QImage();
    struct stat st;
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QImage();
    }
    QImageReader reader(&file);
    if (!plausible_screen_picture(reader.size(), layout))
        return QImage();  // a header that claims more than the screens: not decoded
    // Memory made ready fits any 32-bit picture of its size: it takes the header's
    // format (a desktop may give its picture with an alpha channel, or without).
    const QImage::Format given = reader.imageFormat();
    if (into.size() == reader.size() && into.depth() == 32 && into.format() != given &&
        QImage::toPixelFormat(given).bitsPerPixel() == 32)
        into.reinterpretAsFormat(given);
    if (!reader.read(&into))
        return QImage();
    // A picture of the screen is opaque: made so where it lies, not in a copy.
    if (into.format() == QImage::Format_ARGB32)
        make_opaque_in_place(into);
    return std::move(into).convertToFormat(QImage::Format_RGB32);
}

void remove_portal_file(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(QFile::encodeName(path).constData());
}

namespace {
// A part of picture (its pixels) that reads the picture's own memory and keeps it
// alive: no copy. Its pixels are the picture's, so a picture nobody changes only.
QImage picture_part(const QImage& picture, const QRect& part)
{
    auto* keeper = new QImage(picture);
    uchar* first = const_cast<uchar*>(keeper->constBits()) + qsizetype(part.y()) * keeper->bytesPerLine() +
                   qsizetype(part.x()) * keeper->depth() / 8;
    return QImage(first, part.width(), part.height(), keeper->bytesPerLine(), keeper->format(),
                  [](void* kept) { delete static_cast<QImage*>(kept); }, keeper);
}
}  // namespace

QImage screen_cut(const QImage& picture, const QRect& desktop, const QRect& screen, qreal dpr)
{
    const QSize device = device_rect_of_screen(screen, dpr).size();
    QRect shown = screen_rect_in_picture(picture.size(), desktop, screen);
    if (shown.isEmpty())
        shown = QRect(QPoint(0, 0), device);  // not our desktop: its top-left part
    if (!picture.rect().contains(shown))
        return picture;
    // Read where the picture shows the screen (a picture of whole bytes a pixel): a
    // copy of that part would cost a screen-sized allocation (at 4K some 90 ms of
    // page faults).
    const QImage part = picture.depth() % 8 == 0 ? picture_part(picture, shown) : picture.copy(shown);
    if (shown.size() == device)
        return part;
    return part.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPixmap portal_screen_picture(const QImage& desktop_picture, const QScreen* screen, qreal ratio)
{
    const qreal dpr = screen ? ratio : 1.0;
    QImage cut = screen ? screen_cut(desktop_picture, screen->virtualGeometry(), screen->geometry(), dpr)
                        : desktop_picture;
    // The ratio is given to the image, which owns its pixels alone, not to a pixmap
    // that shares them: that would copy them.
    QImage opaque = std::move(cut).convertToFormat(QImage::Format_RGB32);
    opaque.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(std::move(opaque));
}

QPixmap portal_screen_snip(const QImage& desktop_picture, const QScreen* screen, qreal ratio)
{
    const QPixmap picture = portal_screen_picture(desktop_picture, screen, ratio);
    // Of the whole picture, it is that memory; of a part, it would hold all of it.
    return picture.size() == desktop_picture.size() ? picture : picture.copy();
}
