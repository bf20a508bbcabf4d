#include "common/geometry.h"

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

QRect screen_device_rect(const QScreen* screen)
{
    const qreal dpr = screen->devicePixelRatio();
    const QRect logical = screen->geometry();
    return QRect(qRound(logical.x() * dpr), qRound(logical.y() * dpr),
                 qRound(logical.width() * dpr), qRound(logical.height() * dpr));
}
