// The canvas on screen: the snip fitted into it, the finished marks kept on a layer
// that each change repaints only where it touched, the mark in progress, and the
// handles of a selected mark.
#include "annotation/annotation_canvas.h"

#include "common/theme.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {
// Half a handle's side, in canvas pixels.

}  // namespace

PaintContext AnnotationCanvas::_screen_context(const QPainter& p, const QPoint& canvas_origin,
                                               const Fit& fit) const
{
    PaintContext context;
    context.cleared = checker_brush(p.worldTransform(), canvas_origin);
    context.on_screen = true;
    context.scale = fit.scale;
    return context;
}

QRect AnnotationCanvas::_picture_rect(const Fit& fit) const
{
    return _zoom ? fit.rect : picture_rect(fit, _snip_pixmap->size());
}

// Canvas pixels.
void AnnotationCanvas::_draw_picture(QPainter& p, const Fit& fit, bool fresh)
{
    if (!_zoom) {
        if (fresh)
            p.drawPixmap(fit.rect.topLeft(), _snip_pixmap->scaled(fit.rect.size(), Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation));
        else
            p.drawPixmap(fit.rect.topLeft(), _scaled_snip(fit));
        return;
    }
    // Only what the canvas shows: the whole snip at 800 % would not fit in memory.
    // At its own size and larger each pixel stays sharp, to be judged as it is.
    const QRect shown = fit.rect & rect();
    if (shown.isEmpty())
        return;
    const QRectF source(QPointF(shown.topLeft() - fit.rect.topLeft()) / fit.scale, QSizeF(shown.size()) / fit.scale);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, fit.scale * devicePixelRatioF() < 1.0);
    p.drawPixmap(QRectF(shown), *_snip_pixmap, source);
    p.restore();
}

void AnnotationCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto fit = _snip_fit();
    if (!_cached_painting || !fit)  // the finished-marks layer carries its own fill
        p.fillRect(rect(), QColor(CREAM_CANVAS));
    if (const Reframing* r = _reframed())
        _paint_reframing(p, *r);
    else if (!_snip_pixmap)
        _paint_placeholder(p);
    else if (fit)
        _paint_snip(p, *fit, event->region());
    _paint_zoom_note(p);
    p.end();
}

const QPixmap& AnnotationCanvas::_scaled_snip(const Fit& fit)
{
    if (_scaled_key != _snip_pixmap->cacheKey() || _scaled_for != fit.rect.size()) {
        _scaled = _snip_pixmap->scaled(fit.rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        _scaled_key = _snip_pixmap->cacheKey();
        _scaled_for = fit.rect.size();
    }
    return _scaled;
}

// From scratch: the snip scaled again and every mark drawn, cut at the picture's edges.
void AnnotationCanvas::_paint_finished(QPainter& p, const Fit& fit)
{
    p.save();
    p.setClipRect(_picture_rect(fit));
    if (_snip_pixmap->hasAlphaChannel())
        p.fillRect(_picture_rect(fit), checker_brush(p.worldTransform(), QPoint()));
    _draw_picture(p, fit, true);
    p.translate(fit.rect.topLeft());
    p.scale(fit.scale, fit.scale);
    const PaintContext context = _screen_context(p, QPoint(), fit);
    for (const Stroke& stroke : _annotations)
        paint_mark(p, stroke, context);
    p.restore();
}

QRectF AnnotationCanvas::_image_area(const QRect& canvas_area) const
{
    const auto fit = _snip_fit();
    // As wide as _canvas_area's room round a mark, and a pixel for its rounding.
    const double room = (3 + HANDLE_HALF + 2) / fit->scale;
    return QRectF((canvas_area.x() - fit->rect.x()) / fit->scale, (canvas_area.y() - fit->rect.y()) / fit->scale,
                  canvas_area.width() / fit->scale, canvas_area.height() / fit->scale)
        .adjusted(-room, -room, room, room);
}

QRect AnnotationCanvas::_canvas_area(const QRectF& image_area) const
{
    const auto fit = _snip_fit();
    if (!fit || image_area.isNull())
        return fit ? QRect() : rect();
    const QRectF canvas(fit->rect.x() + image_area.x() * fit->scale,
                        fit->rect.y() + image_area.y() * fit->scale,
                        image_area.width() * fit->scale, image_area.height() * fit->scale);
    // Antialiasing, and a selected mark's handles.
    const int room = 3 + HANDLE_HALF + 1;
    return canvas.toAlignedRect().adjusted(-room, -room, room, room);
}

void AnnotationCanvas::_paint_snip(QPainter& p, const Fit& fit, const QRegion& dirty)
{
    if (_cached_painting) {
        const QImage& finished = _finished_layer();
        if (_lifted_from_under())
            _ready_under(*_lifted, dirty.boundingRect());
        const qreal dpr = finished.devicePixelRatio();
        const QRectF source(_finished_offset * dpr, size() * dpr);
        p.drawImage(QRectF(rect()), finished, source);
        if (_lifted) {  // the layer holds everything but the mark being dragged
            p.save();
            p.setClipRect(_picture_rect(fit));
            p.translate(fit.rect.topLeft());
            p.scale(fit.scale, fit.scale);
            paint_mark(p, _annotations[*_lifted], _screen_context(p, QPoint(), fit));
            p.restore();
            if (_lifted_from_under())
                p.drawImage(QRectF(rect()), _above, source);
        }
    } else {
        _paint_finished(p, fit);
    }
    if (_stroke() && _stroke()->points.size() > 1)
        _paint_live_stroke(p, fit, dirty);
    if (_selected && *_selected < _annotations.size())
        _paint_handles(p, fit);
    if (_typed())
        _paint_typing(p, fit);
}

// Canvas pixels until the transform; image pixels after it.
void AnnotationCanvas::_paint_live_stroke(QPainter& p, const Fit& fit, const QRegion& dirty)
{
    p.save();
    p.setClipRect(_picture_rect(fit), Qt::IntersectClip);
    p.translate(fit.rect.topLeft());
    p.scale(fit.scale, fit.scale);
    const PaintContext context = _screen_context(p, QPoint(), fit);
    const Stroke& stroke = *_stroke();
    if (_cached_painting && tool_row(stroke.tool).form == Form::Freehand) {
        // Within the repainted area, the stroke's far parts add nothing: draw the runs
        // of segments that come near it, each with one far segment either side so the
        // joins inside the area stay as they are.
        const int reach = int(std::ceil(_live_pen_width() * 0.75 + 3 / fit.scale)) + 1;
        const QRectF area = QRectF(dirty.boundingRect())
                                .translated(-fit.rect.topLeft())
                                .adjusted(0, 0, 1, 1);
        const QRectF image_area(area.x() / fit.scale - reach, area.y() / fit.scale - reach,
                                area.width() / fit.scale + 2 * reach,
                                area.height() / fit.scale + 2 * reach);
        paint_stroke_path(p, stroke.tool, stroke.color, stroke.width, near_runs(stroke.points, image_area),
                          context.cleared);
    } else {
        paint_mark(p, stroke, context);
    }
    p.restore();
}

// Canvas pixels: a handle keeps its size whatever the snip's scale.
void AnnotationCanvas::_paint_handles(QPainter& p, const Fit& fit)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // White squares ringed in the accent: they stand out on the mark and leave
    // what lies under them readable round their small centre.
    p.setPen(QPen(QColor(FLAT_ACCENT_BG), 1));
    p.setBrush(QColor(FLAT_BG));
    for (const QPoint& handle : mark_handles(_annotations[*_selected])) {
        const QPointF at = image_to_canvas(fit, handle);
        const QPoint centre = at.toPoint();
        p.drawRect(QRect(centre.x() - HANDLE_HALF, centre.y() - HANDLE_HALF, 2 * HANDLE_HALF,
                         2 * HANDLE_HALF));
    }
    p.restore();
}

int AnnotationCanvas::_live_pen_width() const
{
    const Stroke* stroke = _stroke();
    if (!stroke)
        return 0;
    return stroke->tool == TOOL_HIGHLIGHTER ? stroke->width * HIGHLIGHTER_WIDTH_FACTOR : stroke->width;
}

QRect AnnotationCanvas::_segment_area(const QPoint& a, const QPoint& b, int pen_width) const
{
    const auto fit = _snip_fit();
    if (!fit)
        return rect();
    // Half the pen, times the square root of two for square caps, plus antialiasing.
    const int reach = int(std::ceil(pen_width * fit->scale * 0.75)) + 3;
    auto to_widget = [&](const QPoint& q) {
        return QPoint(int(fit->rect.x() + q.x() * fit->scale), int(fit->rect.y() + q.y() * fit->scale));
    };
    return QRect(to_widget(a), to_widget(b)).normalized().adjusted(-reach, -reach, reach, reach);
}

QRegion AnnotationCanvas::_newest_segment_area() const
{
    // Only the newest segment, its cap and the join before it change.
    const QVector<QPoint>& points = _stroke()->points;
    const int n = points.size();
    QRegion area(_segment_area(points[n - 2], points[n - 1], _live_pen_width()));
    // Qt draws a one-segment path with its own line rasterizer: once a second
    // segment joins, the first comes out slightly differently and is redrawn too.
    if (n == 3)
        area |= _segment_area(points[0], points[1], _live_pen_width());
    return area;
}

void AnnotationCanvas::_paint_placeholder(QPainter& p)
{
    const QRect inset = rect().adjusted(20, 20, -20, -20);
    p.setPen(QPen(QColor(OLIVE_SIENNA), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inset);
    p.setPen(QPen(QColor(OLIVE_SIENNA)));
    p.setFont(QFont(UI_FONT, 13));
    p.drawText(inset, Qt::AlignCenter,
               QStringLiteral("Sin captura\nHaga clic en Nuevo para capturar"));
}
