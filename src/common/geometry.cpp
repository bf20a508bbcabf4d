#include "common/geometry.h"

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
