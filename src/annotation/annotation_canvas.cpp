#include "annotation/annotation_canvas.h"

#include "common/theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

AnnotationCanvas::AnnotationCanvas(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
}

void AnnotationCanvas::set_snip(const QPixmap& pixmap)
{
    // A grab that yielded nothing leaves the canvas without a snip: placeholder, no strokes.
    if (pixmap.isNull())
        _snip_pixmap.reset();
    else
        _snip_pixmap = pixmap;
    _annotations.clear();
    _current_stroke.reset();
    update();
}

void AnnotationCanvas::set_tool(Tool tool)
{
    _current_tool = tool;
    const bool drawing_tool = tool == TOOL_PEN || tool == TOOL_HIGHLIGHTER || tool == TOOL_ERASER;
    setCursor(drawing_tool ? Qt::CrossCursor : Qt::ArrowCursor);
}

void AnnotationCanvas::set_pen_color(const QColor& color)
{
    _pen_color = color;
}

void AnnotationCanvas::clear_annotations()
{
    _annotations.clear();
    _current_stroke.reset();
    update();
    emit annotation_changed();
}

void AnnotationCanvas::undo_last()
{
    if (_annotations.isEmpty())
        return;
    _annotations.removeLast();
    update();
    emit annotation_changed();
}

int AnnotationCanvas::stroke_count() const
{
    return _annotations.size();
}

void AnnotationCanvas::set_cached_painting(bool on)
{
    _cached_painting = on;
    update();
}

std::optional<Fit> AnnotationCanvas::_snip_fit() const
{
    if (!_snip_pixmap)
        return std::nullopt;
    return fit_snip(_snip_pixmap->size(), size());
}

std::optional<QPoint> AnnotationCanvas::_canvas_to_image(const QPoint& pos) const
{
    if (!_snip_pixmap)
        return std::nullopt;
    return canvas_to_image(pos, _snip_pixmap->size(), size());
}

void AnnotationCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto fit = _snip_fit();
    if (!_cached_painting || !fit)  // the finished-strokes layer carries its own fill
        p.fillRect(rect(), QColor(CREAM_CANVAS));
    if (!_snip_pixmap)
        _paint_placeholder(p);
    else if (fit)
        _paint_snip(p, *fit, event->region());
    p.end();
}

void AnnotationCanvas::_paint_finished(QPainter& p, const Fit& fit)
{
    p.drawPixmap(fit.rect.topLeft(), _snip_pixmap->scaled(fit.rect.size(), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
    p.save();
    p.translate(fit.rect.topLeft());
    p.scale(fit.scale, fit.scale);
    _draw_annotations(p);
    p.restore();
}

const QImage& AnnotationCanvas::_finished_layer(const Fit& fit)
{
    // Painted on a surface shaped like the window's own, at the canvas's place in it:
    // Qt clips lines against the whole surface, and a smaller one would round the
    // antialiased edges of strokes leaving the canvas differently.
    const qreal dpr = devicePixelRatioF();
    const QSize device_size = window()->size() * dpr;
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    if (_finished.size() != device_size || _finished.devicePixelRatio() != dpr ||
        _finished_offset != offset || _finished_canvas_size != size() ||
        _finished_snip_key != _snip_pixmap->cacheKey() || _finished_strokes != _annotations) {
        _finished = QImage(device_size, QImage::Format_RGB32);
        _finished.setDevicePixelRatio(dpr);
        QPainter p(&_finished);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(offset);
        p.setClipRect(rect());
        p.fillRect(rect(), QColor(CREAM_CANVAS));
        _paint_finished(p, fit);
        p.end();
        _finished_snip_key = _snip_pixmap->cacheKey();
        _finished_strokes = _annotations;
        _finished_offset = offset;
        _finished_canvas_size = size();
    }
    return _finished;
}

void AnnotationCanvas::_paint_snip(QPainter& p, const Fit& fit, const QRegion& dirty)
{
    if (_cached_painting) {
        const QImage& finished = _finished_layer(fit);
        const qreal dpr = finished.devicePixelRatio();
        const QRectF source(_finished_offset * dpr, size() * dpr);
        p.drawImage(QRectF(rect()), finished, source);
    } else {
        _paint_finished(p, fit);
    }
    if (_current_stroke && _current_stroke->points.size() > 1)
        _paint_live_stroke(p, fit, dirty);
}

// Canvas pixels until the transform; image pixels after it.
void AnnotationCanvas::_paint_live_stroke(QPainter& p, const Fit& fit, const QRegion& dirty)
{
    p.save();
    p.translate(fit.rect.topLeft());
    p.scale(fit.scale, fit.scale);
    if (_cached_painting) {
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
        _draw_stroke_path(p, _current_stroke->tool, _current_stroke->color,
                          _current_stroke->width, near_runs(_current_stroke->points, image_area));
    } else {
        _draw_stroke(p, *_current_stroke);
    }
    p.restore();
}

int AnnotationCanvas::_live_pen_width() const
{
    if (!_current_stroke)
        return 0;
    return _current_stroke->tool == TOOL_HIGHLIGHTER
               ? _current_stroke->width * HIGHLIGHTER_WIDTH_FACTOR
               : _current_stroke->width;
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

void AnnotationCanvas::_paint_placeholder(QPainter& p)
{
    const QRect inset = rect().adjusted(20, 20, -20, -20);
    p.setPen(QPen(QColor(OLIVE_SIENNA), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inset);
    p.setPen(QPen(QColor(OLIVE_SIENNA)));
    p.setFont(QFont("Segoe UI", 13));
    p.drawText(inset, Qt::AlignCenter,
               QStringLiteral("Sin captura\nHaga clic en Nuevo para capturar"));
}

void AnnotationCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || _current_tool == TOOL_NONE)
        return;
    const auto point = _canvas_to_image(event->pos());
    if (!point)
        return;
    _drawing = true;
    switch (_current_tool) {
    case TOOL_PEN:
        _current_stroke = Stroke{TOOL_PEN, _pen_color, _pen_width, {*point}};
        break;
    case TOOL_HIGHLIGHTER:
        _current_stroke = Stroke{TOOL_HIGHLIGHTER, HIGHLIGHTER_COLOR, _pen_width, {*point}};
        break;
    case TOOL_ERASER:
        _current_stroke = Stroke{TOOL_ERASER, QColor(0, 0, 0, 0), _eraser_width, {*point}};
        break;
    default:
        break;
    }
}

void AnnotationCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!_drawing || !_current_stroke)
        return;
    const auto point = _canvas_to_image(event->pos());
    if (point)
        _current_stroke->points.append(*point);
    if (!_cached_painting)
        update();
    else if (point && _current_stroke->points.size() > 1)
        update(_newest_segment_area());
}

QRegion AnnotationCanvas::_newest_segment_area() const
{
    // Only the newest segment, its cap and the join before it change.
    const QVector<QPoint>& points = _current_stroke->points;
    const int n = points.size();
    QRegion area(_segment_area(points[n - 2], points[n - 1], _live_pen_width()));
    // Qt draws a one-segment path with its own line rasterizer: once a second
    // segment joins, the first comes out slightly differently and is redrawn too.
    if (n == 3)
        area |= _segment_area(points[0], points[1], _live_pen_width());
    return area;
}

void AnnotationCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_drawing || !_current_stroke)
        return;
    if (_current_stroke->points.size() > 1)
        _annotations.append(*_current_stroke);
    _current_stroke.reset();
    _drawing = false;
    update();
    emit annotation_changed();
}
