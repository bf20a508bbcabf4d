#include "capture/overlay_geometry.h"

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>

QRect selection_rect(const std::optional<QPoint>& start, const std::optional<QPoint>& end)
{
    if (!start || !end)
        return QRect();
    const int x1 = start->x(), y1 = start->y(), x2 = end->x(), y2 = end->y();
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

QPoint dimension_label_origin(const QRect& r, const QSize& text_size)
{
    const int x = r.left() + r.width() / 2 - text_size.width() / 2;
    const int y = r.top() > 35 ? r.top() - 25 : r.bottom() + 7;
    return QPoint(x, y);
}

QRect grid_cell(const QPoint& pos, const QSize& screen_size)
{
    const int cw = screen_size.width() / 3;
    const int ch = screen_size.height() / 3;
    if (cw <= 0 || ch <= 0)
        return QRect();
    // Floor division; a pointer left of or above the screen cannot occur on the overlay.
    const int column = std::min(int(std::floor(double(pos.x()) / cw)), 2);
    const int row = std::min(int(std::floor(double(pos.y()) / ch)), 2);
    return QRect(column * cw, row * ch, cw, ch);
}

QRect fallback_region(const QPoint& pos)
{
    return QRect(pos.x() - 200, pos.y() - 150, 400, 300);
}

QRect outline_bounds(const QVector<QPoint>& points)
{
    if (points.isEmpty())
        return QRect();
    int min_x = points[0].x(), max_x = min_x, min_y = points[0].y(), max_y = min_y;
    for (const QPoint& p : points) {
        min_x = std::min(min_x, p.x());
        max_x = std::max(max_x, p.x());
        min_y = std::min(min_y, p.y());
        max_y = std::max(max_y, p.y());
    }
    return QRect(min_x, min_y, max_x - min_x, max_y - min_y);
}

QRect to_device_rect(const QRect& logical, qreal dpr)
{
    if (dpr == 1.0)
        return logical;
    const QRectF scaled(logical.x() * dpr, logical.y() * dpr, logical.width() * dpr,
                        logical.height() * dpr);
    return scaled.toAlignedRect();
}
