#include "capture/overlay_geometry.h"

#include "common/geometry.h"
#include "common/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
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
    // A selection whose top is 36 puts the label at y = 11; at 35 it goes below the bottom edge
    // instead.
    const int y = r.top() > 35 ? r.top() - 25 : r.bottom() + 7;
    return QPoint(x, y);
}

QFont dimension_label_font()
{
    return QFont(UI_FONT, 12);
}

DimensionLabel dimension_label(const QRect& r, const QFontMetrics& metrics)
{
    const QString text = QStringLiteral("%1 x %2").arg(r.width()).arg(r.height());
    const QRect bounds = metrics.boundingRect(text);
    const int tw = bounds.width(), th = bounds.height();
    const QPoint origin = dimension_label_origin(r, QSize(tw, th));
    return {text, QRect(origin.x() - 5, origin.y() - 2, tw + 9, th + 5),
            QPoint(origin.x(), origin.y() + th - 2)};
}

QRect grid_cell(const QPoint& pos, const QSize& screen_size)
{
    const int cw = screen_size.width() / 3;
    const int ch = screen_size.height() / 3;
    // A screen under three pixels wide or high gives a zero cell size, which must not reach the
    // divisions below.
    if (cw <= 0 || ch <= 0)
        return QRect();
    // Thirds are rounded down: at width 1000 a cell is 333 wide, so x = 999 gives 3, and the cap
    // keeps it in the last column.
    const int column = std::min(floor_div(pos.x(), cw), 2);
    const int row = std::min(floor_div(pos.y(), ch), 2);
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

QRect device_selection(const QPointF& start, const QPointF& end, qreal dpr)
{
    // A pointer on device pixel p is reported at p / dpr: multiplying back and
    // rounding recovers p exactly, where rounding the logical position first would
    // add a column or row at fractional ratios.
    const QPoint a = (start * dpr).toPoint(), b = (end * dpr).toPoint();
    return selection_rect(a, b);
}

QRect to_device_rect(const QRect& logical, qreal dpr)
{
    if (dpr == 1.0)
        return logical;
    return scaled_rect(logical, dpr).toAlignedRect();
}

QBitmap outline_mask(const QVector<QPoint>& outline, qreal dpr, const QRect& cut)
{
    // Drawn in device pixels over the outline's whole bounding box, then cut exactly
    // as the snip is, so it always matches the snip's size.
    const QRect bounds = outline_bounds(outline);  // overlay coordinates
    const QRect device_box = to_device_rect(bounds, dpr);
    QPixmap source(device_box.size());
    source.fill(Qt::transparent);
    QPainter painter(&source);
    painter.setRenderHint(QPainter::Antialiasing);
    if (dpr != 1.0) {
        // The aligned box can start before the scaled outline: x = 1 at ratio 1.5 lies at 1.5, the
        // box at 1, so the drawing moves by 0.5. Translating before scaling keeps that shift in
        // device pixels.
        painter.translate(bounds.x() * dpr - device_box.x(), bounds.y() * dpr - device_box.y());
        painter.scale(dpr, dpr);
    }
    QPainterPath path = polyline_path(outline, bounds.topLeft());
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(path);
    painter.end();
    // cut is measured from the picture's corner but source begins at device_box's, hence the
    // shift.
    return source.copy(cut.translated(-device_box.topLeft())).mask();
}

QRect loupe_box(const QPointF& p, const QSize& overlay_size)
{
    constexpr int GAP = 24;                                  // from the pointer
    constexpr int SIDE = LOUPE_SPAN * LOUPE_ZOOM;            // the picture
    constexpr int BELOW = 22;                                // the place's line under it
    int x = int(p.x()) + GAP, y = int(p.y()) + GAP;
    if (x + SIDE > overlay_size.width())
        x = int(p.x()) - GAP - SIDE;
    if (y + SIDE + BELOW > overlay_size.height())
        y = int(p.y()) - GAP - SIDE - BELOW;
    return QRect(std::max(0, x), std::max(0, y), SIDE, SIDE);
}

QRect loupe_source(const QPointF& p, qreal dpr)
{
    // Rounded as a press there rounds a corner (device_selection).
    const QPoint centre = (p * dpr).toPoint();
    return QRect(centre - QPoint(LOUPE_SPAN / 2, LOUPE_SPAN / 2), QSize(LOUPE_SPAN, LOUPE_SPAN));
}
