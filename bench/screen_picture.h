#pragma once
// The picture the paint benchmarks draw on.
#include <QPixmap>

constexpr int SCREEN_W = 3840, SCREEN_H = 2160;

// An opaque 3840 x 2160 picture with detail everywhere, like a real screen grab.
const QPixmap& screen_picture();
