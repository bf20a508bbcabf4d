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

// The screen's rectangle in device pixels, as Qt's own grab takes it.
QRect screen_device_rect(const QScreen* screen);
