#pragma once
// Small geometry shared by the overlay, the canvas and the main window.
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QVector>

class QScreen;

// a / b rounded toward minus infinity (b > 0), so negative positions land in the
// cell or half to their left, never in the one at zero.
constexpr int floor_div(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A logical rectangle in the device pixels of a surface with ratio dpr, unrounded.
QRectF scaled_rect(const QRect& logical, qreal dpr);

// The open polyline through points, shifted by -origin (the points' own space).
QPainterPath polyline_path(const QVector<QPoint>& points, const QPoint& origin = QPoint());

// A screen's rectangle in X11 root (device) pixels, from its logical geometry and
// ratio: Qt 5 keeps a screen's top-left in device pixels and scales only its size,
// so that screens of different ratios still meet edge to edge.
QRect device_rect_of_screen(const QRect& geometry, qreal dpr);

// The screen's rectangle in device pixels, as Qt's own grab takes it.
QRect screen_device_rect(const QScreen* screen);

// Where a screen (logical geometry) lies in a picture of the whole desktop, in the
// picture's pixels: the picture covers desktop (the union of every screen's logical
// geometry) at a scale of its own, its size over the desktop's. Empty when the
// picture's width and height do not give one scale (not a picture of this desktop).
QRect screen_rect_in_picture(const QSize& picture, const QRect& desktop, const QRect& screen);
