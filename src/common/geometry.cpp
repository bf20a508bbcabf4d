/*
 * Converts logical rectangles to device or picture pixels and builds polylines. scaled_rect keeps
 * fractions, while the functions that return a QRect round to whole pixels.
 */
#include "common/geometry.h"

#include <cmath>

#include <QScreen>

QRectF scaled_rect(const QRect& logical, qreal dpr)
{
    return QRectF(logical.x() * dpr, logical.y() * dpr, logical.width() * dpr,
                  logical.height() * dpr);
}

QPainterPath polyline_path(const QVector<QPoint>& points, const QPoint& origin)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first() - origin);
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points[i] - origin);
    return path;
}

QRect device_rect_of_screen(const QRect& geometry, qreal dpr)
{
    return QRect(geometry.topLeft(),
                 QSize(qRound(geometry.width() * dpr), qRound(geometry.height() * dpr)));
}

QRect screen_device_rect(const QScreen* screen)
{
    return device_rect_of_screen(screen->geometry(), screen->devicePixelRatio());
}

QRect screen_rect_in_picture(const QSize& picture, const QRect& desktop, const QRect& screen)
{
    if (desktop.isEmpty() || picture.isEmpty())
        return QRect();
    // A 3000x1500 picture of a 2000x1000 desktop gives 1.5, so a screen at logical (1000, 0)
    // starts at picture x 1500.
    const qreal scale = qreal(picture.width()) / desktop.width();
    // One scale for both sides, to within the rounding of the picture's height.
    if (std::abs(picture.height() - desktop.height() * scale) > 1.0)
        return QRect();
    // Measured from the desktop's corner, which has negative coordinates when a screen lies left
    // of or above the origin.
    const QPoint offset = screen.topLeft() - desktop.topLeft();
    return QRect(qRound(offset.x() * scale), qRound(offset.y() * scale),
                 qRound(screen.width() * scale), qRound(screen.height() * scale));
}
