#pragma once
// What Velquin does with the file a screenshot portal names: decide whether to
// believe the name, read it without blocking or exhausting memory, and remove it.
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <optional>

class QScreen;

// The local path a portal's "uri" names: only an absolute file:// URI without a
// host (or "localhost") and without "." or ".." steps; nothing otherwise.
std::optional<QString> portal_file_path(const QString& uri);

// Whether a picture of this size (device pixels) could be a picture of the screens,
// whose bounding rectangle is layout (device pixels at the highest scale): at most
// twice as wide and twice as high, room for a desktop that renders at scale 2.
bool plausible_screen_picture(const QSize& picture, const QSize& layout);

// The bounding rectangle of all screens, in device pixels at the highest scale (each
// screen's real one, as the desktop's outputs give it): the size of the portal's picture.
QSize screens_layout_device_size();

// Reads a picture the portal wrote: only a regular file, opened without blocking
// (a named pipe is refused, not waited on), its size read from the header and
// refused when not plausible for layout, before anything is decoded. A null image
// for anything else. Decoded into `into` when the picture has its size and 32 bits
// a pixel (memory made ready beforehand), into fresh memory otherwise; opaque.
QImage read_portal_picture(const QString& path, const QSize& layout, QImage into = QImage());

// Removes the portal's file, only when it is a regular file (never a folder, a
// pipe or a device that happens to carry the name).
void remove_portal_file(const QString& path);

// The part of the portal's picture that shows one screen (logical geometry, ratio
// dpr), in that screen's device pixels. The picture covers desktop (every screen's
// logical geometry together) at the largest scale among them: the screen is cut out
// where the picture shows it, and resampled only where its scale differs from the
// screen's. A picture that is not of this desktop gives the screen's device
// rectangle from its top-left corner, or the picture itself if it is smaller.
QImage screen_cut(const QImage& picture, const QRect& desktop, const QRect& screen, qreal dpr);

// One screen's frozen picture from the portal's picture of the whole desktop: its
// cut, opaque, in the pixels its output really has (ratio: device over logical
// pixels, 1.5 for an output at 1.5 where Qt would say 2).
// It may read the desktop picture's memory (and keep all of it): for an overlay,
// which lives as long as the picture.
QPixmap portal_screen_picture(const QImage& desktop_picture, const QScreen* screen, qreal ratio);

// The same picture as a snip, which outlives the desktop's picture: in memory of its
// own, holding only its own pixels.
QPixmap portal_screen_snip(const QImage& desktop_picture, const QScreen* screen, qreal ratio);
