#pragma once
#include <QImage>

// A QImage whose pages are all mapped at once. Touching a fresh screen-sized buffer
// page by page costs a fault per page (about 100 ms for 4K here); mapping them in
// one go takes a few. Falls back to an ordinary QImage.
QImage populated_image(const QSize& size, QImage::Format format);
