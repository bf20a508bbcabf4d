#pragma once
#include <QImage>
#include <QString>

// Largest logo side we are willing to decode; anything bigger is treated as unusable
// so that a huge file cannot exhaust memory at start-up.
constexpr int LOGO_MAX_SIDE = 8192;

// The logo is never shown larger than 130 px (the splash); it is decoded to at most
// twice that, so a large logo costs about what a small one does.
constexpr int LOGO_DECODE_SIDE = 260;

// Reads logo.png: only a regular file (a pipe or device would block start-up), at
// most LOGO_DECODE_SIDE a side; a missing, undecodable or oversized file gives a
// null image.
QImage load_logo_image(const QString& path);
