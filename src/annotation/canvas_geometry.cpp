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
    // The smaller ratio lets both sides fit: a 200x100 snip in a 400x400 canvas gets min(2, 4) =
    // 2, so 400x200 at (0, 100).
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
        // If only segment 3 is near, segments 2 to 4 are kept, as one subpath from points[2] to
        // points[5].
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

namespace {
// Which sides each handle moves: left, top, right, bottom.
constexpr bool HANDLE_SIDES[8][4] = {
    {true, true, false, false},  {false, true, false, false}, {false, true, true, false},
    {false, false, true, false}, {false, false, true, true},  {false, false, false, true},
    {true, false, false, true},  {true, false, false, false},
};
}  // namespace

QVector<QPoint> frame_handles(const QRect& frame)
{
    const int l = frame.left(), t = frame.top(), r = frame.left() + frame.width(),
              b = frame.top() + frame.height(), cx = l + frame.width() / 2, cy = t + frame.height() / 2;
    return {QPoint(l, t), QPoint(cx, t), QPoint(r, t), QPoint(r, cy),
            QPoint(r, b), QPoint(cx, b), QPoint(l, b), QPoint(l, cy)};
}

QRect frame_dragged(const QRect& frame, int handle, const QPoint& by, const QRect& within)
{
    if (handle < 0 || handle >= 8)
        return frame;
    // Sides as edges between pixels: right and bottom one past the last pixel.
    int l = frame.left(), t = frame.top(), r = l + frame.width(), b = t + frame.height();
    const int wl = within.left(), wt = within.top(), wr = wl + within.width(), wb = wt + within.height();
    const bool* sides = HANDLE_SIDES[handle];
    if (sides[0])
        l = std::clamp(l + by.x(), wl, r - 1);
    if (sides[1])
        t = std::clamp(t + by.y(), wt, b - 1);
    if (sides[2])
        r = std::clamp(r + by.x(), l + 1, wr);
    if (sides[3])
        b = std::clamp(b + by.y(), t + 1, wb);
    return QRect(l, t, r - l, b - t);
}

QRect frame_side_moved(const QRect& frame, int side, int by, const QRect& within)
{
    constexpr int HANDLE_OF_SIDE[4] = {7, 1, 3, 5};
    if (side < 0 || side >= 4)
        return frame;
    const QPoint step = side == 0 || side == 2 ? QPoint(by, 0) : QPoint(0, by);
    return frame_dragged(frame, HANDLE_OF_SIDE[side], step, within);
}

int nearest_side(const QRectF& frame, const QPointF& p)
{
    const double d[4] = {std::abs(p.x() - frame.left()), std::abs(p.y() - frame.top()),
                         std::abs(p.x() - frame.right()), std::abs(p.y() - frame.bottom())};
    return int(std::min_element(d, d + 4) - d);
}

QRect reframe_view(const QRect& frame, const QSize& picture_size)
{
    const int dx = std::max(64, frame.width() / 4), dy = std::max(64, frame.height() / 4);
    return frame.adjusted(-dx, -dy, dx, dy) & QRect(QPoint(0, 0), picture_size);
}

QFont canvas_note_font()
{
    return QFont(UI_FONT, 10);
}

void paint_canvas_note(QPainter& p, const QRect& area, const QString& text)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(FLAT_ACCENT_BG));
    p.drawRoundedRect(area, 6, 6);
    p.setPen(QColor(FLAT_BG));
    p.setFont(canvas_note_font());
    p.drawText(area, Qt::AlignCenter, text);
    p.restore();
}
