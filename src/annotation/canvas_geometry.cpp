#include "annotation/canvas_geometry.h"

#include "common/theme.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {
const QImage& checker_tile()
{
    static const QImage tile = [] {
        QImage t(2 * CHECKER_SQUARE, 2 * CHECKER_SQUARE, QImage::Format_RGB32);
        t.fill(QColor(CHECKER_LIGHT));
        QPainter p(&t);
        p.fillRect(0, 0, CHECKER_SQUARE, CHECKER_SQUARE, QColor(CHECKER_DARK));
        p.fillRect(CHECKER_SQUARE, CHECKER_SQUARE, CHECKER_SQUARE, CHECKER_SQUARE, QColor(CHECKER_DARK));
        return t;
    }();
    return tile;
}

}  // namespace

QBrush checker_brush(const QTransform& world, const QPoint& canvas_origin)
{
    QBrush brush(checker_tile());
    brush.setTransform(QTransform::fromTranslate(canvas_origin.x(), canvas_origin.y()) * world.inverted());
    return brush;
}

std::optional<Fit> fit_snip(const QSize& snip_size, const QSize& canvas_size)
{
    const int pw = snip_size.width(), ph = snip_size.height();
    const int cw = canvas_size.width(), ch = canvas_size.height();
    if (pw <= 0 || ph <= 0 || cw <= 0 || ch <= 0)
        return std::nullopt;
    const double scale = std::min(double(cw) / pw, double(ch) / ph);
    const int sw = int(pw * scale);
    const int sh = int(ph * scale);
    return Fit{QRect((cw - sw) / 2, (ch - sh) / 2, sw, sh), scale};
}

QRect picture_rect(const Fit& fit, const QSize& snip_size)
{
    return QRect(fit.rect.topLeft(), snip_size.scaled(fit.rect.size(), Qt::KeepAspectRatio));
}

QPointF image_to_canvas(const Fit& fit, const QPointF& image_point)
{
    return QPointF(fit.rect.topLeft()) + image_point * fit.scale;
}

Fit zoomed_fit(const QSize& snip_size, const QSize& canvas_size, double scale, const QPointF& origin)
{
    const QSize shown(int(std::lround(snip_size.width() * scale)), int(std::lround(snip_size.height() * scale)));
    auto place = [](double at, int length, int room) {
        if (length <= room)
            return (room - length) / 2;
        return int(std::lround(std::clamp(at, double(room - length), 0.0)));
    };
    return Fit{QRect(QPoint(place(origin.x(), shown.width(), canvas_size.width()),
                            place(origin.y(), shown.height(), canvas_size.height())),
                     shown),
               scale};
}

QPoint canvas_to_image(const Fit& fit, const QPoint& canvas_pos)
{
    const double x = (canvas_pos.x() - fit.rect.x()) / fit.scale;
    const double y = (canvas_pos.y() - fit.rect.y()) / fit.scale;
    return QPoint(int(x), int(y));  // int() truncates toward zero
}

std::optional<QPoint> canvas_to_image(const QPoint& canvas_pos, const QSize& snip_size,
                                      const QSize& canvas_size)
{
    const auto fit = fit_snip(snip_size, canvas_size);
    if (!fit || fit->scale <= 0)
        return std::nullopt;
    return canvas_to_image(*fit, canvas_pos);
}

QPainterPath near_runs(const QVector<QPoint>& points, const QRectF& area)
{
    const int segments = points.size() - 1;
    QVector<bool> near(qMax(segments, 0));
    for (int i = 0; i < segments; ++i) {
        // Half a pixel of thickness, so a straight vertical or horizontal segment counts.
        const QRectF box = QRectF(points[i], points[i + 1]).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
        near[i] = box.intersects(area);
    }
    QPainterPath path;
    bool in_run = false;
    for (int i = 0; i < segments; ++i) {
        const bool keep = near[i] || (i > 0 && near[i - 1]) || (i + 1 < segments && near[i + 1]);
        if (!keep) {
            in_run = false;
            continue;
        }
        if (!in_run)
            path.moveTo(points[i]);
        path.lineTo(points[i + 1]);
        in_run = true;
    }
    return path;
}
