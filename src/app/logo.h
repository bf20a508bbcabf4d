#pragma once
#include <QIcon>
#include <QImage>
#include <QString>

// Largest logo side we are willing to decode; anything bigger is treated as unusable
// so that a huge file cannot exhaust memory at start-up.
constexpr int LOGO_MAX_SIDE = 8192;

// The logo is never shown larger than 130 px (the splash); it is decoded to at most
// twice that, so a large logo costs about what a small one does.
constexpr int LOGO_DECODE_SIDE = 260;

// A 16-bit logo is decoded whole before it can be made smaller: one whose decoded
// pixels would take more than this many bytes is treated as unusable.
constexpr qint64 LOGO_MAX_WIDE_BYTES = 32 * 1024 * 1024;

// Reads logo.png: only a regular file (a pipe or device would block start-up), at
// most LOGO_DECODE_SIDE a side; a missing, undecodable or oversized file (by its
// header, before decoding) gives a null image.
QImage load_logo_image(const QString& path);

// The program's icon for its windows (what a task bar shows, _NET_WM_ICON on X11):
// the installed icon's pictures, built in, at every size the icon theme has.
QIcon program_icon();
