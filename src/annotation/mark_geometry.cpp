#include "annotation/mark_geometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

int shape_width(const QSize& snip)
{
    const int shorter = std::min(snip.width(), snip.height());
    // A shorter side of 1080 gives 4.5, which lround takes up to 5.
    return std::max(3, int(std::lround(shorter / 240.0)));
}

QPoint line_end(const QPoint& start, const QPoint& now, bool shift)
{
    if (!shift || now == start)
        return now;
    const QPointF d = now - start;
    const double length = std::hypot(d.x(), d.y());
    const double step = M_PI / 12;  // 15 degrees
    // A drag by (100,20) lies at 11.3 degrees and snaps to 15, which ends it at (99,26) after
    // rounding.
    const double angle = std::round(std::atan2(d.y(), d.x()) / step) * step;
    return start + QPoint(int(std::lround(length * std::cos(angle))),
                          int(std::lround(length * std::sin(angle))));
}

QPoint box_end(const QPoint& start, const QPoint& now, bool shift)
{
    if (!shift)
        return now;
    const QPoint d = now - start;
    const int side = std::max(std::abs(d.x()), std::abs(d.y()));
    // A drag by (-30,12) becomes (-30,30); a zero difference counts as positive.
    return start + QPoint(d.x() < 0 ? -side : side, d.y() < 0 ? -side : side);
}

QRect box_pixels(const QPoint& a, const QPoint& b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QPolygonF arrow_head(const QPointF& tail, const QPointF& tip, double width)
{
    const QLineF shaft(tip, tail);
    const double length = std::min(shaft.length(), 3.0 * width + 8.0);
    // Also keeps the division by the shaft's length below from dividing by zero.
    if (length <= 0)
        return {};
    const QPointF back = (tail - tip) / shaft.length();  // unit vector toward the tail
    const QPointF across(-back.y(), back.x());
    const QPointF base = tip + back * length;
    const double half = length * 0.55;
    // The tip comes first, then the two base corners; paint_arrow finds the base by that order.
    return QPolygonF({tip, base + across * half, base - across * half});
}

double distance_to_segment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double squared = QPointF::dotProduct(ab, ab);
    // t runs from 0 at a to 1 at b, and clamping keeps the nearest point on the segment. Equal
    // ends measure to a.
    const double t = squared > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / squared, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + ab * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

bool near_box_outline(const QPointF& p, const QRectF& box, double reach)
{
    const QRectF outer = box.adjusted(-reach, -reach, reach, reach);
    const QRectF inner = box.adjusted(reach, reach, -reach, -reach);
    // Once reach uses up half the box there is no inner part: 10 wide with reach 6 leaves -2, and
    // the whole inside counts.
    return outer.contains(p) && !(inner.isValid() && inner.contains(p));
}

bool near_ellipse_outline(const QPointF& p, const QRectF& box, double reach)
{
    const double a = box.width() / 2, b = box.height() / 2;
    // A flat ellipse would divide by zero below.
    if (a <= 0 || b <= 0)
        return near_box_outline(p, box, reach);
    const QPointF d = p - box.center();
    const double radial = std::hypot(d.x() / a, d.y() / b);  // 1 on the outline
    // An approximate distance, exact along the shorter axis.
    return std::abs(radial - 1.0) * std::min(a, b) <= reach;
}

QVector<QPoint> box_corners(const QPoint& a, const QPoint& b)
{
    return {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())};
}

QVector<QPoint> box_handles(const QPoint& a, const QPoint& b)
{
    const int mx = (a.x() + b.x()) / 2, my = (a.y() + b.y()) / 2;
    return box_corners(a, b) + QVector<QPoint>{QPoint(mx, a.y()), QPoint(b.x(), my), QPoint(mx, b.y()),
                                               QPoint(a.x(), my)};
}

QVector<QPoint> box_with_handle(const QPoint& a, const QPoint& b, int handle, const QPoint& p)
{
    switch (handle) {
    case 4:
        return {QPoint(a.x(), p.y()), b};
    case 5:
        return {a, QPoint(p.x(), b.y())};
    case 6:
        return {a, QPoint(b.x(), p.y())};
    case 7:
        return {QPoint(p.x(), a.y()), b};
    default:
        return box_with_corner(a, b, handle, p);
    }
}

QVector<QPoint> box_with_corner(const QPoint& a, const QPoint& b, int corner, const QPoint& p)
{
    switch (corner) {
    case 0:
        return {p, b};
    case 1:
        // Corner 3, at (a.x, b.y), stays put, and p is again corner 1 of the result, so the number
        // holds throughout a drag.
        return {QPoint(a.x(), p.y()), QPoint(p.x(), b.y())};
    case 2:
        return {a, p};
    case 3:
        return {QPoint(p.x(), a.y()), QPoint(b.x(), p.y())};
    default:
        return {a, b};
    }
}
