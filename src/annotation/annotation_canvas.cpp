#include "annotation/annotation_canvas.h"

#include "app/theme.h"

#include <QMouseEvent>
#include <QPainter>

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

void AnnotationCanvas::set_tool(int tool)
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

std::optional<Fit> AnnotationCanvas::_scaled_pixmap_rect() const
{
    if (!_snip_pixmap)
        return std::nullopt;
    return fit_snip(_snip_pixmap->size(), size());
}

std::optional<QPoint> AnnotationCanvas::_screen_to_image(const QPoint& pos) const
{
    if (!_snip_pixmap)
        return std::nullopt;
    return canvas_to_image(pos, _snip_pixmap->size(), size());
}

void AnnotationCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(CREAM_CANVAS));
    if (_snip_pixmap)
        _paint_snip(p);
    else
        _paint_placeholder(p);
    p.end();
}

const QPixmap& AnnotationCanvas::_scaled_snip(const QRect& target)
{
    if (_scaled_cache_key != _snip_pixmap->cacheKey() || _scaled_cache_target != target.size() ||
        _scaled_cache.isNull()) {
        _scaled_cache = _snip_pixmap->scaled(target.size(), Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
        _scaled_cache_key = _snip_pixmap->cacheKey();
        _scaled_cache_target = target.size();
    }
    return _scaled_cache;
}

// Canvas pixels until the transform; image pixels after it.
void AnnotationCanvas::_paint_snip(QPainter& p)
{
    const auto fit = _scaled_pixmap_rect();
    if (!fit)
        return;
    p.drawPixmap(fit->rect.topLeft(), _scaled_snip(fit->rect));

    p.save();
    p.translate(fit->rect.topLeft());
    p.scale(fit->scale, fit->scale);
    _draw_annotations(p);
    if (_current_stroke && _current_stroke->points.size() > 1)
        _draw_stroke(p, _current_stroke->tool, _current_stroke->color, _current_stroke->width,
                     _current_stroke->points);
    p.restore();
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
    const auto point = _screen_to_image(event->pos());
    if (!point)
        return;
    _drawing = true;
    switch (_current_tool) {
    case TOOL_PEN:
        _current_stroke = Stroke{TOOL_PEN, _pen_color, _pen_width, {*point}};
        break;
    case TOOL_HIGHLIGHTER:
        _current_stroke = Stroke{TOOL_HIGHLIGHTER, QColor(26, 74, 138, 80), _pen_width, {*point}};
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
    if (const auto point = _screen_to_image(event->pos()))
        _current_stroke->points.append(*point);
    update();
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
